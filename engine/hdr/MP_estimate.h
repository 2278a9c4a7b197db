// Automatic value estimators: one float per RGB16 image (noise, sharpness, brightness, colourfulness,
// contrast, detail) from which callers derive a suggested setting. Most measure the high-frequency
// energy of the channel sum s = R + G + B under a small zero-sum mask.
//
// Whenever a divisor of an estimate (or a factor of it) is 0 or below - images or rectangles too small
// to hold enough windows - the estimate is 0, never inf or NaN.
#pragma once

#include <cstdint>

// Single-precision constants shared with the noise rectangles.
constexpr float MP_EST_C3 = 0.33333f;           // channel average
constexpr float MP_EST_K65535 = 1.5259022e-05f; // 1 / 65535
constexpr float MP_EST_KSIGMA = 1.2533141f;     // sqrt(pi / 2)

// 10 x noise estimate over 3 x 3 windows at the given step (below 1 counts as 1).
float MP_UI_CalcOptimizeDeNoiseValue(int width, int height, const uint16_t* image, int step);
// MP_UI_CalcOptimizeDeNoiseValue of `count` pictures side by side on the task pool, one task a picture
// (each total is one running sum, so a picture is not split): values[k] is what the one-picture call
// gives for picture k. Takes the engine lock.
void MP_UI_CalcOptimizeDeNoiseValues(const int* widths, const int* heights, const uint16_t* const* images,
                                     int count, int step, float* values);
// Mean Laplacian magnitude; the divisor always counts windows at step 3.
float MP_UI_CalcOptimizeSharpenValue(int width, int height, int step, const uint16_t* image);
// Mean brightness 0 .. 1 over every second pixel of every second row.
float MP_UI_CalcOptimizeGammaValue(int width, int height, const uint16_t* image);
// Mean relative channel spread over every third pixel of every third row.
float MP_UI_CalcOptimizeColorValue(int width, int height, const uint16_t* image);
// Noise estimate on a copy reduced to at most 400000 pixels (in the scratch buffer); 0.01 without it.
float MP_UI_CalcOptimizeContrastValue(int width, int height, const uint16_t* image);
// The size of the contrast estimate's reduced copy: both sides times 0.95 until at most 400000 pixels.
void MP_ContrastReducedSize(int width, int height, int* W, int* H);
// Mean noise-mask magnitude per window; always prints its log line.
float MP_UI_CalcDetailValue(int width, int height, const uint16_t* image, int step);
// 10 x noise estimate on the task pool with a 3 x 3, 5 x 5 or 7 x 7 mask (anything else: 3 x 3).
// Takes the engine lock. The value does not depend on the pool's thread count.
float MP_MT_CalcOptimizeDeNoiseValue(int width, int height, const uint16_t* image, int step, int maskSize);

// Total of the last MP_MT_CalcOptimizeDeNoiseValue run, mask factor applied.
extern float VarianceSum;

struct TaskFuncParams;
// Tasks of MP_MT_CalcOptimizeDeNoiseValue over the row slice [y_start, y_end).
void MP_task3x3_CalcOptimizeDeNoiseValue(TaskFuncParams tp);
void MP_task5x5_CalcOptimizeDeNoiseValue(TaskFuncParams tp);
void MP_task7x7_CalcOptimizeDeNoiseValue(TaskFuncParams tp);
