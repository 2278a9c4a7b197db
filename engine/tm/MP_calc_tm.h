// Tone mapping: the ten local operators, the multiscale Retinex kernels, the curves every operator
// wraps around its own formula, and the frame helpers they share.
#pragma once

#include <cstddef>

#include "runtime/kernelthreads.h"

#include "kernels/MP_kernels.h"
#include "kernels/MP_params.h"

#define MP_MAX_TM_KERNELSIZE 500
#define MP_TM_DAMPBRIGHTNESS 0.7f

// The 16-bit-to-float factor (the float nearest to 1/65535).
#define MP_TM_INV65535 1.5259022e-05f

// The twelve kernels are declared in MP_kernels.h: 0 when done (also after a cancel), -1 when a
// working buffer was missing.

// Frame helpers.
// Fills the luminance picture (16 bits per pixel) from an RGB16 source; the colour map is read in
// adaptive luminance mode only.
void MP_calcPixelTMlumpic(int width, int height, unsigned short* src, unsigned short* lum, unsigned short* colmap,
                          MP_Params* params);
// Fills localexp for -r <= dy <= r and |dx| <= max(r, halfWidth) (halfWidth capped at 500), so every
// column offset a window row can reach has its weight by the same formula.
void MP_calcPixelTMkernelexptable(int r, float factor, int halfWidth = 0);

// Runs worker over the rows in bands of about 64 x MP_idealThreadCount rows and waits after each band;
// with report, posts start + (rows done / height) x span of the running kernel's progress context.
void MP_calcTMrowbands(TaskFunc worker, TaskFuncParams& tp, int height, bool report);

// Retinex cores; they report progress themselves and return 0, or -1 when their working memory is
// missing (nothing is computed then).
int MP_MultiscaleRetinex(unsigned short* src, unsigned short* out, int width, int height, int channels,
                         int scales, float dynamic, float progressStart, float progressDelta, int category);
int MP_MultiscaleLumRetinex(unsigned short* src, unsigned short* out, int width, int height, int channels,
                            int scales, float scaleFactor, float dynamic, float progressStart, float progressDelta,
                            int category, MP_Params* params, unsigned short* colmap);

// Retinex helpers.
struct MP_RX_Coefs
{
    float B, b0, b1, b2, b3;
};
void MP_RX_compute_coefs3(MP_RX_Coefs* c, float sigma);
// Smooths one line of n samples at the given sample step from in to out (in may equal out);
// w is scratch of at least 2 * (n + 3) floats.
void MP_RX_gausssmooth(const float* in, float* out, int n, int step, const MP_RX_Coefs* c, float* w);
void MP_RX_retinex_scales_distribution(float* scales, int nscales, int largestScale);
extern float RetinexScales[16];

// Curves: three floats, red, green, blue.
struct MP_TMrgb
{
    float r, g, b;
};

MP_TMrgb MP_calcTMtonecompressionfromtable(MP_TMrgb c, float y, float strength);
void MP_calcTMtonecompressionfromtable_Pointer(const float* src, float* dst, float y, float strength);
MP_TMrgb MP_calcTMdampdark(MP_TMrgb cb, MP_TMrgb ce, float lr, float lg, float lb, float k, float y);
void MP_calcTMdampdark_Pointer(const float* cb, float* ce, float lr, float lg, float lb, float k, float y);
MP_TMrgb MP_calcTMedgeprotect_table(MP_TMrgb cb, MP_TMrgb ce, float d, float a);

namespace MP
{
// Test seam: asked before each working-memory allocation of the tone-mapping and Retinex kernels;
// returning true makes that allocation fail.
enum class TMBuffer
{
    ColourMap,
    LuminancePicture,
    Scratch,
    PanoramaColumns,
    RetinexImage,
    RetinexPlanes,
    RetinexLines
};
typedef bool (*TMAllocFailHook)(TMBuffer what);
void SetTMAllocFailHook(TMAllocFailHook hook);
// malloc, or null when the hook refuses it.
void* TMAlloc(size_t bytes, TMBuffer what);
// MP_UpdateBuffer, or null when the hook refuses it.
void* TMScratch(unsigned long long bytes);
// The progress context the dispatcher holds for the running kernel.
ProgressContext TMProgress();
} // namespace MP
