// Measurements over whole images (averages, extremes, percentiles, white value) and the histogram
// view. Plain functions on the caller's thread (MP_UI_GetAverageLuminances on the task pool); they keep
// no state.
#pragma once

#include <cstdint>

// Average red, green and blue (0..255) of the border bands of an ARGB picture (pitch = width).
void MP_UI_GetBorderColorFromBuffer(int width, int height, const uint32_t* pixels, unsigned char* red,
                                    unsigned char* green, unsigned char* blue);

float MP_UI_GetAverageLuminance(const uint16_t* image, float width, float height);
// The average luminance of several pictures (images[k] of widths[k] x heights[k]), each the value
// MP_UI_GetAverageLuminance gives, bit for bit, measured side by side on one fan-out of the task pool;
// holds the engine lock.
void MP_UI_GetAverageLuminances(const uint16_t* const* images, const float* widths, const float* heights,
                                int count, float* averages);
float MP_UI_GetAverageLuminanceFull(const uint16_t* image, float width, float height);
// MP_UI_GetAverageLuminanceFull of several pictures side by side on the task pool, one picture per
// runner (each walk keeps its order, so each value is the one-picture value bit for bit); holds the
// engine lock.
void MP_UI_GetAverageLuminancesFull(const uint16_t* const* images, const float* widths, const float* heights,
                                    int count, float* averages);
void MP_UI_GetAverageRGBFull(const uint16_t* image, float* red, float* green, float* blue, float width,
                             float height);

void MP_UI_GetMinMaxLuminance(const uint16_t* image, float* minValue, float* maxValue, float width,
                              float height);
void MP_UI_GetMinMaxLuminanceNoBlack(const uint16_t* image, float* minValue, float* maxValue, float width,
                                     float height);
void MP_UI_GetMinMaxLuminancePercent(const uint16_t* image, float* minValue, float* maxValue, float fraction,
                                     float width, float height);
void MP_UI_EstimateMinMaxLuminance(const uint16_t* image, float* minValue, float* maxValue, float width,
                                   float height);
float MP_GetMinLuminance(const float* image, float width, float height);
float MP_GetMaxLuminance(const float* image, float width, float height);

float MP_UI_GetAverageLuminanceDistance(const uint16_t* image, float width, float height, float reference);

void MP_UI_CalcHistogramPercentil(const uint16_t* image, int width, int height, float* percentil1,
                                  float* percentil2, float* percentil3, float fraction1, float fraction2,
                                  float fraction3);

void MP_GetWhiteValueFromPicture(const uint16_t* image, float* red, float* green, float* blue, float width,
                                 float height);
void MP_UI_GetWhiteValue(const uint16_t* image, float* red, float* green, float* blue, float temperature,
                         float width, float height);

// Draws the histogram of the image into an ARGB view bins wide and viewHeight high.
// 0 drawn, -1 out of memory, -2 null view or null image, -7 an empty view.
int MP_UI_calcHistogram(const uint16_t* image, uint32_t* view, int pitch, int imageWidth, int imageHeight,
                        int bins, int viewHeight, int luminance, int red, int green, int blue, int cumulative,
                        int gridMode);
