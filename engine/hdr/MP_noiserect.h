// Noise rectangles: the image is cut into square cells, the cells smooth enough to show noise rather
// than structure are kept with a flatness category (1 = flattest), the noise is measured in each and
// the values are averaged with weights that favour the flattest categories. A view marks the chosen
// rectangles on an image. The estimate and the view read the grid the last search left.
#pragma once

#include <cstdint>

constexpr int MP_NOISEGRID_CAPACITY = 3000;

extern int NoiseGridam;
extern int NoiseGridk[MP_NOISEGRID_CAPACITY];
extern float NoiseGridx1[MP_NOISEGRID_CAPACITY];
extern float NoiseGridx2[MP_NOISEGRID_CAPACITY];
extern float NoiseGridy1[MP_NOISEGRID_CAPACITY];
extern float NoiseGridy2[MP_NOISEGRID_CAPACITY];
extern float NoiseGridv[MP_NOISEGRID_CAPACITY];
extern int NoiseGridkmin;
extern int NoiseGridkspread;

// Fills the noise grid from the image.
void MP_UI_FindBestDeNoiseRectangles(int width, int height, const uint16_t* image);
// De-noise value 0 .. 1.999 from the rectangles of the grid (whole-image estimate without any).
// Takes the engine lock.
float MP_MT_GetOptimizeDeNoiseValue(int width, int height, const uint16_t* image, int step);
// 10 x sigma of the 3 x 3 noise mask over the rectangle [x0, x1) x [y0, y1) (clipped one pixel inside
// the image); 0 when the rectangle holds too few windows.
float MP_CalcOptimizeDeNoiseValuePattern3x3(int x0, int x1, int y0, int y1, int width, int height, int step,
                                            const uint16_t* image);
// Greys the image outside the rectangles of the chosen categories and outlines them. Takes the engine
// lock.
void MP_UI_ShowDeNoiseRectangles(int width, int height, uint16_t* image);

struct TaskFuncParams;
void MP_MT_CalcOptimizeDeNoiseValuePattern3x3(TaskFuncParams tp);
void MP_task1_ShowDeNoiseRectangles(TaskFuncParams tp);
void MP_task2_ShowDeNoiseRectangles(TaskFuncParams tp);
