// The streak machinery of the Kirlian glow and soft focus, liquify, fire and smoke: the local-contrast
// pre-pass, the float luminance plane, the offset weight tables, the gradient field and its smoothing,
// the random vector field, the streak phase with its column interleave, the Kirlian streak task, the
// glow normalisation, the merges back into the image and the transposition of an image.
//
// Every task reads an MP::KirlianVars through TaskFuncParams::vars and the parameter block through
// ptr_c; streak and gather tasks get their task index and count in slice_index / slice_count.
//
// Deposits (glow, smoke density) are 64-bit fixed-point sums of kDepositUnit added atomically, so a
// deposit buffer is the same at any thread count and from run to run whatever order the streaks of a
// band take. The value of a cell is DepositValue(cell).
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/kernelthreads.h"

struct MP_Params;

namespace MP
{
// Largest radius of the gradient window; its rows may be one wider than the radius.
constexpr int kKirlianMaxRadius = 50;
constexpr int kKirlianReach = kKirlianMaxRadius + 1;
// Frames up to this size on both sides walk in 32767-scaled fixed point.
constexpr int kKirlianFixedLimit = 32766;
// One deposit unit: 2^-40.
constexpr double kDepositScale = 1099511627776.0;

inline bool KirlianFixedFrame(int W, int H)
{
    return W <= kKirlianFixedLimit && H <= kKirlianFixedLimit;
}
// The fixed-point form of a position or velocity, and the pixel of a fixed-point position (an
// arithmetic shift: a whole position x of 1..32767 lands on pixel x - 1).
inline int64_t KirlianFixed(float v)
{
    return static_cast<int64_t>(static_cast<double>(v) * 32767.0);
}
inline int64_t KirlianFixedPixel(int64_t p)
{
    return p >> 15;
}

inline void DepositAdd(int64_t* cell, float value)
{
    __atomic_fetch_add(cell, static_cast<int64_t>(static_cast<double>(value) * kDepositScale),
                       __ATOMIC_RELAXED);
}
inline float DepositValue(int64_t cell)
{
    return static_cast<float>(static_cast<double>(cell) / kDepositScale);
}

struct KirlianVars
{
    int width = 0;  // frame width W (transposed frames: the image height)
    int height = 0; // frame height H
    int R = 1;      // gradient window radius
    // Offset weights of the gradient window at [kKirlianReach + k], k = -reach..reach.
    float A[2 * kKirlianReach + 1] = {};
    float B[2 * kKirlianReach + 1] = {};
    int16_t lx[2 * kKirlianReach + 1] = {}; // half-width of gradient row j at [kKirlianReach + j]

    // streaks
    float I0 = 0.0f;       // start intensity
    float q = 0.0f;        // decay factor
    float cohesion = 0.0f; // C
    float base = 0.0f;     // base (Kirlian) or wind (fire, smoke)
    float unrest = 0.0f;   // U
    float tint[3] = {};

    // gather walks
    int len = 1;
    float t = 0.0f;

    // merges
    float strength = 0.0f;   // S
    float glowFactor = 0.0f; // normalisation factor of the glow
    float smoke[3] = {};

    const unsigned short* image = nullptr; // the RGB16 image the plane, gradient and streak colours come from
    const unsigned short* src = nullptr;   // merges and gathers: the source image
    unsigned short* dst = nullptr;         // merges and transpositions: the image written
    const unsigned short* copy = nullptr;  // transpositions: the copy read
    float* lum = nullptr;                  // float luminance plane
    unsigned short* field = nullptr;       // gradient field: gx, c, gy per pixel
    const int16_t* random = nullptr;       // random vector field: vx, vy per pixel
    int64_t* glow = nullptr;               // 3 deposit cells per pixel
    int64_t* density = nullptr;            // 1 deposit cell per pixel
    float* gather = nullptr;               // 3 floats per pixel
    int imageWidth = 0;                    // merges and transpositions: the image in normal layout
    int imageHeight = 0;
};

// R = max(1, (int)(25 psf ukm)), at most kKirlianMaxRadius.
int KirlianRadius(const MP_Params* params);
// A and B for the radius, out to the widest row of the block's window (each row's half-width is
// limited to R + 1 and copied into vars->lx).
void KirlianTables(KirlianVars* vars, const MP_Params* params, int R);
// The maximum streak length: multiplications of I0 by q before it drops below 0.0001, at most 5000.
int KirlianMaxLength(float I0, float q);

// The local-contrast reduction of the source into `dst` (a different buffer), with the caller's
// private block (rows as the drivers set them); its window rows are filled here for its own radius.
// -1 when its luminance plane cannot be had (dst unwritten).
int MP_pre_calcPixelKirlianLocalContrast(unsigned width, unsigned height, unsigned short* src,
                                         unsigned short* dst, unsigned srcPixelBytes, unsigned dstPixelBytes,
                                         MP_Params* params);

// Gradient smoothing with s = (int)(25 p[0][0] sqrt(psf)): five box passes over gx and gy.
// -1 when the blur has no memory.
int KirlianSmoothGradient(unsigned short* field, int width, int height, const MP_Params* params);
// The random vector field from the seed 0x12345678, row by row, vx then vy per pixel.
void KirlianRandomField(int16_t* field, size_t pixels);
// The streak phase over a frame of H rows: max(1, (int)(H / (rowsPerBand n))) bands; each non-empty band
// goes to taskCount tasks with the band's rows, slice_index 0, indexStep, 2 indexStep, ... and
// slice_count taskCount * indexStep; a wait and a progress post (end / H) after every band.
void KirlianStreakPhase(TaskFunc func, TaskFuncParams& tp, int H, int rowsPerBand, int taskCount,
                        int indexStep);
// The normalisation factor of 3 * pixels glow cells: (K g^2 (1 + psf) + 0.25) / max, or 0 when the
// glow is empty.
float KirlianGlowFactor(const int64_t* glow, size_t pixels, float g, float K, float psf);
// In-place transposition through a copy (allocated here): forward writes element (x, y) of the
// width x height image to x * height + y, back reverses it. False (image untouched) without memory.
bool KirlianTranspose(unsigned short* image, int width, int height, bool forward);
// A timing line: printf of the format with the milliseconds since *stamp first; *stamp is reset.
void KirlianTiming(double* stamp, const char* format);
void KirlianTimingValue(double* stamp, const char* format, float value);
} // namespace MP

void MP_TaskPre2_calcPixelKirlian(TaskFuncParams tp);
void MP_Task_calcPixelKirlianData(TaskFuncParams tp);
void MP_Task_calcPixelKirlianStreaks(TaskFuncParams tp);
void MP_Task_calcPixelKirlianMergeAdditiveReduced(TaskFuncParams tp);
void MP_Task_calcPixelKirlianMergeAlpha(TaskFuncParams tp);
void MP_Task_calcPixelKirlianMergeAlphaReduced(TaskFuncParams tp);
void MP_Task_calcPixelKirlianMergeDarkenReduced(TaskFuncParams tp);
void MP_Task_calcPixelSoftKirlianMergeReduced(TaskFuncParams tp);
void MP_Task_calcPixelFluidKirlianMergeReduced(TaskFuncParams tp);
void MP_TaskRotate1_calcPixelFluidKirlian(TaskFuncParams tp);
void MP_TaskRotate2_calcPixelFluidKirlian(TaskFuncParams tp);
