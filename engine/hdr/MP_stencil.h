// Stencil retouch: cloning source discs onto defects with a soft edge, the automatic source search and
// the variation view in which dust and scratches stand out.
#pragma once

#include <cstdint>

#include "runtime/kernelthreads.h"

// Stencil records hold at most this many stencils; counts from outside are clamped to it.
const int MP_STENCIL_MAX = 200;
// Result slots of the source search, one per search task.
const int MP_STENCIL_SLOTS = 32;
extern float stencil_bestx[MP_STENCIL_SLOTS];
extern float stencil_besty[MP_STENCIL_SLOTS];
extern float stencil_bestdist[MP_STENCIL_SLOTS];

// Blends the source disc around (srcX, srcY) onto the destination disc around (dstX, dstY), the
// weight falling from 1 at the centre to 0 at the rim; only pixels where both discs lie inside the
// image. Positions are fractions of the size, the radius a fraction of the shorter side. 0, or -2 for
// a null image.
int MP_UI_StencilCopy(int width, int height, uint16_t* dst, const uint16_t* src, float dstX, float dstY, float radius,
                      float srcX, float srcY);
// Applies stencils 0 .. count - 1 in order (count clamped to 0 .. 200); a stencil with a position
// outside 0 .. 1 or a value that is not a number is skipped.
void MP_UI_StencilCopyAll(int count, const float* dstX, const float* dstY, const float* radius, const float* srcX,
                          const float* srcY, int width, int height, uint16_t* dst, const uint16_t* src);
// Sets the mask bytes of the disc around (x, y) to 1, clipped to the image. 0, or -2 for a null mask.
int MP_StencilSetForbidden(int width, int height, uint8_t* mask, float x, float y, float radius);
// One search task: candidate columns slice_index, + slice_count, ... in rows y_start .. y_end - 1;
// writes result slot slice_index.
void MP_task_StencilFindBestMatch(TaskFuncParams tp);
// The source position whose surroundings best match stencil `index`'s destination surroundings, clear
// of every stencil. 0 found (results as fractions of the working size); -1 allocation failed
// (results -1); -2 a null pointer or index outside 0 .. count - 1 (nothing written); -3 destination
// outside 0 .. 1 (results -1), no allowed position (results negative) or cancelled (results -1).
int MP_MT_StencilFindBestMatch(int count, int index, const float* dstX, const float* dstY, const float* radius,
                               int width, int height, const uint16_t* image, float* resultX, float* resultY,
                               float scale);
// The variation view of src into dst (may be the same): local root-mean-square luminance change
// through a response curve, mixed over the image, then a levels stretch.
void MP_UI_StencilCalcVariationToBuffer(int width, int height, const uint16_t* src, uint16_t* dst, float intensity);
// The curve exponent and the mix (out of 256) of the variation view at an intensity.
float MP_StencilVariationExponent(float intensity);
int MP_StencilVariationMix(float intensity);

// Plots a circle of radius min(width, height) * 0.5 * size around (x * width, y * height) in the colour
// (red, green, blue) * 256; with dash > 1 only the first half of every dash period of points is drawn.
void MP_paintCircle(int dash, int width, int height, uint16_t* image, int red, int green, float x, float y,
                    float size, int blue);
// Draws every stencil: an arrow from the source circle's rim to the destination circle's rim, a dashed
// green source circle and a white destination circle, each with a black shadow one pixel down-right.
// The two unnamed floats are not read.
void MP_UI_StencilPaint2BufferAll(int count, const float* dstX, const float* dstY, const float* radius,
                                  const float* srcX, const float* srcY, float unusedA, float unusedB, int width,
                                  int height, uint16_t* image);
