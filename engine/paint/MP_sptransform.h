// The geometric tasks of the selective painter's buffers: a 16-bit buffer of one or three samples a
// pixel is cropped, mirrored, flipped or turned by 90 degrees into a second buffer that the caller has
// sized for the result. All samples of a pixel move together.
#pragma once

#include <cstdint>

enum MP_SP_TRANSFORM
{
    MP_SP_CROP = 0,
    MP_SP_MIRROR = 1,      // left and right exchanged
    MP_SP_FLIP = 2,        // top and bottom exchanged
    MP_SP_ROTATE_LEFT = 3, // 90 degrees counter-clockwise
    MP_SP_ROTATE_RIGHT = 4 // 90 degrees clockwise
};

// src is srcWidth x srcHeight, dst dstWidth x dstHeight (rows without gaps, `channels` samples a pixel,
// 1 or 3). The crop copies the dstWidth x dstHeight pixels from column left, row top of the source.
// Returns 0 when done, -2 for a null buffer, -7 when the sizes do not fit the task (the destination is
// then untouched). Holds the engine lock and runs on the task pool.
int MP_UI_SPTransformBuffer(int task, const uint16_t* src, int srcWidth, int srcHeight, int channels,
                            uint16_t* dst, int dstWidth, int dstHeight, int left, int top);

// Whether the sizes fit the task (the test MP_UI_SPTransformBuffer makes before it writes).
bool MP_SPTransformFits(int task, int srcWidth, int srcHeight, int dstWidth, int dstHeight, int left,
                        int top);

// Sets count samples to 0 on the task pool (a blank buffer kept at its size).
void MP_UI_SPClearBuffer(uint16_t* dst, uint64_t count);
