// Fusion of an aligned bracket into the 16-bit merge result or a 32-bit float bitmap, through the
// adjustable output sigmoid; the dynamic-range ratio of the last merge and the single-exposure
// latitude optimiser.
//
// The 16-bit fusion runs on the series' worker threads over disjoint row bands (up to 32 at once):
// it takes no engine lock and uses no shared scratch. The 32-bit fusion blurs its mask on the task
// pool and holds the engine lock for its whole run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hdr/MP_hdrdata.h"
#include "kernels/MP_params.h"

// Fusion statistics of the running merge. The series resets them to 1e10, 1e10 and 1e-8 before a
// merge; the 16-bit fusion lowers and raises them.
extern float EVmin;
extern float EVmin2;
extern float EVmax;

constexpr float MP_HDR_EVMIN_RESET = 1e10f;
constexpr float MP_HDR_EVMAX_RESET = 1e-8f;

// Metric weight of a normalised colour (true square root); 0 for metrics outside 0 .. 6.
float MP_calcHDRfusionMetricValue(int metric, float r, float g, float b);
// Output sigmoid S(v) = 1 / (1 + offset * exp(-slope * (10 v - 5))) with its values at 0 and 1.
void MP_calcHDRSigmoidCoefficients(float* slope, float* offset, float* low, float* high, float parameter);
// The sigmoid as a grey ramp over a dashed grid; 0, or -2 for a null buffer.
int MP_UI_argb_paintHDRsigmoidCurve(uint32_t* buffer, int width, int height, int pitch, float parameter);
// Dynamic-range ratio of the last merge from the fusion statistics; the record is not read.
double MP_UI_calcHDRDynamik(MP_HDR_DATA* data, float* b, float* c);

// Rows y0 .. y1-1 into hdrpicture. 0, or -1 when hdrpicture is null or a work buffer cannot be
// allocated (hdrpicture untouched then).
int MP_UI_calcHDRfusionIntegral(MP_HDR_DATA* data, int y0, int y1);
// Rows y0 .. y1-1 into hdrbitmap (FIT_RGBF, width x height). 0, or -1 when the bitmap is missing or
// unfit or a work buffer cannot be allocated (bitmap untouched then).
int MP_UI_calcHDRfusionIntegralf32toFiBitmap(MP_HDR_DATA* data, int y0, int y1, int category);

// Integer-only discrete fusion into hdrpicture; 0 or -1 as MP_UI_calcHDRfusionIntegral.
int MP_UI_calcHDRfusion(MP_HDR_DATA* data, int y0, int y1);
// Discrete fusion in double precision into hdrbitmap; prints the extremes and the contrast.
int MP_UI_calcHDRfusionf64toFiBitmap(MP_HDR_DATA* data, int y0, int y1, int category);

// Re-exposes 3-sample pixels through the curve of p[0][0] and p[1][0]; src may equal dst; the pixel
// strides are ignored. 0, or -1 when the table cannot be allocated.
int MP_calcOptimizeReExposePicture(int width, int height, uint16_t* src, uint16_t* dst, int srcPixelBytes,
                                   int dstPixelBytes, MP_Params* p);
// Re-exposes full and preview so that the average luminance approaches target. fullAgain is not
// read. 0, or -1 when a work buffer cannot be allocated (both buffers unchanged).
int MP_UI_OptimizeSingleExpose(int fullWidth, int fullHeight, int previewWidth, int previewHeight,
                               uint16_t* full, uint16_t* fullAgain, float current, float target,
                               uint16_t* preview);

namespace MP
{
// Allocations of the fusion and weight-map functions, for tests that make one of them fail.
enum class FusionBuffer
{
    Work,
    Row,
    Mask,
    ReExposeTable,
    Proxy,
    WeightRow
};
typedef bool (*FusionAllocFailHook)(FusionBuffer what, size_t bytes);
void SetFusionAllocFailHook(FusionAllocFailHook hook);
// malloc, or null when the hook refuses it.
void* FusionAlloc(size_t bytes, FusionBuffer what);
// Whether the 16-bit fusion and the weight normalisation may work eight pixels at a time where the
// processor has AVX2 (default yes); the results are the same either way, and tests compare the two.
void SetFusionEightLanes(bool allowed);
bool FusionEightLanes();
} // namespace MP
