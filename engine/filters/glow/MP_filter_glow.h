// Pieces the glow and soft-focus filters share: the luminance plane of the bloom (also run by the
// photo styles through the bloom), and the box blurs of the glow layers with their failure seam.
#pragma once

#include <cstdint>

#include "runtime/kernelthreads.h"

struct MP_Params;

namespace MP
{
// What the bloom plane task reads: rows of `src` (RGB16, `width` pixels a row) into `plane`, through the
// colour map in adaptive-luminance mode.
struct BloomPlaneVars
{
    int width = 0;
    const unsigned short* src = nullptr;
    unsigned short* plane = nullptr;
    const unsigned short* colmap = nullptr;
};

// Box blurs of the glow layers. 0 done; -1 the blur could not get its working memory (the buffer is
// then as it was before the call). A signed layer is wrapped around horizontally in panorama mode.
int GlowBlurRGB(int kernelSize, int passes, int width, int height, uint16_t* image);
int GlowBlurRB(int kernelSize, int passes, int width, int height, uint16_t* image);
int GlowBlurLayer(int kernelSize, int passes, int width, int height, int16_t* layer, bool panorama);

// Test seam: while set, every glow blur reports -1 without blurring.
void SetGlowBlurFailure(bool fail);
} // namespace MP

// Plane task of the bloom: tp.vars is an MP::BloomPlaneVars, tp.ptr_c the parameter block.
void MP_TaskPre2_calcPixelBloom(TaskFuncParams tp);

// The aperture mask of the bokeh filters from the turned RGB16 aperture (tw x th texels): the high
// byte of green, point-mirrored, then th left and th right extents (first and last column of
// intensity 9 or more; tw and 0 for a row without one).
void MP_prepare_calcPixelBokehBlur(const unsigned short* turned, unsigned char* mask, int tw, int th);
void MP_prepare_calcPixelBokehLight(const unsigned short* turned, unsigned char* mask, int tw, int th);
