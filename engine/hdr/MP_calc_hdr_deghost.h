// De-ghosting: three-level de-ghost bitmaps (0 dark, 1 bright, 2 uncertain) compared tile by tile
// against the master's, ghost tiles painted as negative manual weights, and the luminance balance that
// pulls the merged result toward the master where such weights were painted.
#pragma once

#include <cstdint>

struct MP_HDR_DATA;
struct TaskFuncParams;

// Global bitmap from the 45 % and 55 % luminance percentiles; low/high (optional) receive them (0 .. 1).
void MP_convertToDeGhostMTB(const uint16_t* image, uint8_t* bitmap, int W, int H, float* low, float* high);
// Local bitmap from each pixel's diamond neighbourhood under the engine's local method (0 .. 3; any
// other value acts as 0); low/high (optional) receive 0.45 and 0.55.
void MP_convertToDeGhostMTBlocal(const uint16_t* image, uint8_t* bitmap, int W, int H, float* low,
                                 float* high);
// Detects the ghost areas of one exposure at preview size against the master's bitmap and paints them
// into both manual maps (strokes of shape 0, the brush setting is neither read nor written).
// 1 painted, 0 not, -1 no memory for the bitmap.
int MP_CalcDeGhost(int Wp, int Hp, int W, int H, const uint16_t* preview, const uint8_t* reference,
                   float strength, int16_t* previewMap, int16_t* fullMap);
// Luminance balance of data->hdrpicture toward data->masterpicture. 0, or -1 (nothing changed) when
// an image is missing or the sum map cannot be had. Takes the engine lock.
int MP_CalcDeGhostLuminanceBalance(MP_HDR_DATA* data, int W, int H);
// Motion visualisation of rows [firstRow, endRow) into data->hdrpicture.
void MP_UI_calcMotionMap(MP_HDR_DATA* data, int firstRow, int endRow);

void MP_task_CalcDeGhostSumManualWeights(TaskFuncParams tp);
void MP_task_CalcDeGhostLuminanceBalance(TaskFuncParams tp);
