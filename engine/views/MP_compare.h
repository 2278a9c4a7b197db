// Renderers of the comparison dock (two images split by a line, a luminance range cross-hatched, the
// luminance bar under the view) and of the sequence player (weighted blend of two frames, film-strip
// timeline). All draw ARGB8888 pictures; the compare view and the blend fan out on the task pool.
#pragma once

#include <cstdint>

// The letterbox of the image in the view as fractions of the view (each output may be null). 1.
int MP_UI_previewCompareViewCalcValues(int viewW, int viewH, int imgW, int imgH, float* left, float* top,
                                       float* right, float* bottom);
// Image A left of (and on) the split line through (x0, y0)-(x1, y1), image B right of it; luminances
// in the marked range are cross-hatched. markType 0 none, 1 bands around low and high, 2 inside,
// 3 outside the range. 1, or 0 when a buffer is null, a size is below 1 or the row table cannot be had.
int MP_UI_previewCompareViewLumMode(int viewW, int viewH, uint32_t* dst, int imgW, int imgH, const uint16_t* imageA,
                                    float x0, float y0, float x1, float y1, float low, float high,
                                    const uint16_t* imageB, int gammaA, int gammaB, int swap, int markType,
                                    int colour);
// As above, marking the luminance bands of bandMask: the range cut into bandCount equal parts.
int MP_UI_previewCompareView(int viewW, int viewH, uint32_t* dst, int imgW, int imgH, const uint16_t* imageA,
                             float x0, float y0, float x1, float y1, const uint16_t* imageB, int gammaA, int gammaB,
                             int swap, int bandCount, int bandMask, int colour);
// The luminance bar: a grey ramp with ten ticks, the marked levels hatched diagonally. 1, or 0 when the
// destination is null or a size is not positive.
int MP_UI_previewCompareViewBarLumMode(int barW, int barH, uint32_t* dst, int markType, int hatchPhase, float low,
                                       float high);
// Two sequence frames blended by `blend`, shown by their weights (mode 1), over a checkerboard by
// opacity (mode 0) or half and half (mode 2). 0, or -2 when a buffer is null.
int MP_UI_previewSequenceBlend(int srcW, int srcH, const uint16_t* imageA, const uint16_t* autoWeightsA,
                               const int16_t* manualWeightsA, const uint16_t* imageB, float blend, float overlay,
                               const uint16_t* autoWeightsB, const int16_t* manualWeightsB, int dstW, int dstH,
                               uint32_t* dst, int mode, int blendMode);
// The film strip: thumbnails of the frames spread over the strip between sprocket bands. 0, or -1 when
// a working buffer cannot be had or a buffer is null.
int MP_UI_previewSequenceTimeline(int srcW, int srcH, int stripW, int stripH, int frameCount,
                                  const uint16_t* const* frames, uint32_t* dst, int interpolate);
// The radar comparison: background with a mixed centre line; then image A left and image B right of
// the centre around the relative position (x, y), one shared half-width window in mode 1, one
// full-width window otherwise. 0, or -2 for a null buffer.
int MP_UI_argb_clearRadarCompare(uint32_t* dst, int width, int height, int pitch);
int MP_UI_argb_paintRadarCompare(uint32_t* dst, int width, int height, int pitch, int imgW, int imgH, float x,
                                 float y, const uint16_t* imageA, const uint16_t* imageB, int mode, int frame);
