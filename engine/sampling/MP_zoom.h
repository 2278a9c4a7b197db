// Preview scaling: the preview size under a megapixel budget, scaling a rectangle of a 16-bit buffer
// into another size (copy, nearest, 14-bit bilinear, box average), the zoom weight table of the align
// sampler and the conversions of 16-bit buffers into ARGB8888 pictures.
//
// The scaling family shares one argument order: source, destination, dstW, dstH, destination pitch in
// pixels, source width (also its pitch), source height, and the source rectangle x0, y0, x1, y1
// (right and bottom exclusive). Null buffers or sizes below 1 write nothing. The MP_MT_ and pooled
// MP_UI_ conversion members drive the task pool and take the engine lock.
#pragma once

#include <cstdint>

constexpr int MP_ZOOMTABLE_SIZE = 65536;
// Weight of the second sample (0 .. 16384) for a 16-bit fraction between two samples.
extern int32_t MP_izoomtable[MP_ZOOMTABLE_SIZE];

// Picks the preview size and stores the factor as the engine's preview scaling factor.
void MP_UI_calcPreviewResolution(float* outW, float* outH, float* outFactor, float width, float height,
                                 float megapixels);

// Copy when the rectangle has the destination's size, bilinear when either ratio is below 2, box
// average otherwise.
void MP_UI_zoomPreviewPicture(const uint16_t* src, uint16_t* dst, float dstW, float dstH, float dstPitch,
                              float srcW, float srcH, float x0, float y0, float x1, float y1);
void MP_MT_zoomPreviewPicture(const uint16_t* src, uint16_t* dst, float dstW, float dstH, float dstPitch,
                              float srcW, float srcH, float x0, float y0, float x1, float y1);
// One picture of MP_MT_zoomPreviewPictures, with the arguments of MP_MT_zoomPreviewPicture.
struct MP_ZoomPicture
{
    const uint16_t* src;
    uint16_t* dst;
    float dstW, dstH, dstPitch, srcW, srcH, x0, y0, x1, y1;
};
// Several pictures scaled as MP_MT_zoomPreviewPicture scales each, on one fan-out of the pool: the
// pictures side by side, each by every runner (the frames of a bracket being prepared).
void MP_MT_zoomPreviewPictures(const MP_ZoomPicture* pictures, int count);
void MP_UI_zoomPreviewPictureSimple(const uint16_t* src, uint16_t* dst, float dstW, float dstH, float dstPitch,
                                    float srcW, float srcH, float x0, float y0, float x1, float y1);
void MP_UI_zoomPreviewPictureInterpolate(const uint16_t* src, uint16_t* dst, float dstW, float dstH,
                                         float dstPitch, float srcW, float srcH, float x0, float y0, float x1,
                                         float y1);
void MP_MT_zoomPreviewPictureInterpolate(const uint16_t* src, uint16_t* dst, float dstW, float dstH,
                                         float dstPitch, float srcW, float srcH, float x0, float y0, float x1,
                                         float y1);
void MP_UI_zoomPreviewPictureInterpolateLowQuantize(const uint16_t* src, uint16_t* dst, float dstW, float dstH,
                                                    float dstPitch, float srcW, float srcH, float x0, float y0,
                                                    float x1, float y1);
void MP_MT_zoomPreviewPictureInterpolateLowQuantize(const uint16_t* src, uint16_t* dst, float dstW, float dstH,
                                                    float dstPitch, float srcW, float srcH, float x0, float y0,
                                                    float x1, float y1);
// Signed one-channel (manual weight) map; boxes of 2 * hx + 1 by 2 * hy + 1 samples inside the image.
void MP_UI_zoomPreviewWeightmapInterpolateLowQuantize(const int16_t* src, int16_t* dst, float dstW, float dstH,
                                                      float dstPitch, float srcW, float srcH, float x0,
                                                      float y0, float x1, float y1);
// One-channel 16-bit bilinear scaling on the pool.
void MP_MT_zoomWeightBufferInterpolate(const uint16_t* src, uint16_t* dst, float dstW, float dstH,
                                       float dstPitch, float srcW, float srcH, float x0, float y0, float x1,
                                       float y1);
// Float RGB buffers: mean of a grid of bilinear samples per destination pixel.
void MP_UI_zoomPreviewPictureInterpolateQuantize(const float* src, float* dst, float dstW, float dstH,
                                                 float dstPitch, float srcW, float srcH, float x0, float y0,
                                                 float x1, float y1);

// Rebuilds MP_izoomtable for curve type 1 .. 6 (any other type fills 0); returns what printing its
// line returned.
int MP_UI_CalcZoomTable(int type);

// High byte of each sample, alpha 255.
void MP_UI_ConvertRGB48toARGB8888(int width, int height, const uint16_t* src, uint32_t* dst);
// The same for the rows [y0, y1) only, on the calling thread (src and dst are the whole pictures).
void MP_UI_ConvertRGB48toARGB8888Rows(int width, int y0, int y1, const uint16_t* src, uint32_t* dst);
// Copies a 16-bit RGB image (no overlap) row band by row band on the task pool.
void MP_UI_CopyRGB48(int width, int height, const uint16_t* src, uint16_t* dst);
// Rectangle of a 16-bit grey map to a tinted ARGB picture through a gamma table (uses MP_itemp_table).
// Scales run from 0 to 256 (256 keeps the channel). The rectangle is clipped to the source and to the
// destination of dstPitch by dstHeight pixels.
void MP_MT_ConvertGrey16toARGB8888(int width, int height, int x0, int y0, int x1, int y1, float gamma,
                                   int dstPitch, int dstHeight, const uint16_t* src, uint32_t* dst,
                                   int alphaFromValue, int redScale, int greenScale, int blueScale);
// False-colour maps of a one-channel 16-bit map (black-olive-red, or blue-black-red).
void MP_MT_ConvertRGB16toARGB8888_Hi(int width, int height, int x0, int y0, int x1, int y1, int dstPitch,
                                     int dstHeight, const uint16_t* src, uint32_t* dst, int alphaRamp);
void MP_MT_ConvertRGB16toARGB8888_HiLo(int width, int height, int x0, int y0, int x1, int y1, int dstPitch,
                                       int dstHeight, const uint16_t* src, uint32_t* dst, int alphaRamp);
