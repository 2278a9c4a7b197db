// What the paint family's files share: the slice rule of their drivers, their allocations (which a
// test can make fail), value clamps for what arrives from outside, and the diagnostic switch.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "paint/MP_paintdata.h"
#include "runtime/kernelthreads.h"

namespace MP
{
namespace paint
{
// Cuts [start, end) into MP_idealThreadCount slices, slice k (1..n) ending at
// min(end, (int)(k x (end - start) / n + start)) in float arithmetic; one task per non-empty slice
// (tp.y_start / y_end set), then one wait.
void RunSlices(TaskFunc func, TaskFuncParams& tp, int start, int end);

// malloc, calloc and the engine scratch buffer, each failing on request of SetPaintAllocFailure.
void* Malloc(size_t bytes);
void* Calloc(size_t bytes);
void* Scratch(uint64_t bytes);
// One allocation counted by the failure hook; true when it is the one to fail.
bool TakeFailure();

// A fraction from outside: 0..1, non-finite values 0.
inline float Fraction(float v)
{
    if (!(v >= 0.0f))
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}
// A finite value limited to [lo, hi] (callers have rejected non-finite ones).
inline float Limit(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// The float nearest 1/65535: a 16-bit sample times this is its value in 0..1.
constexpr float kInv = 0.000015259022f;

// A value in 0..1 as a sample: 0 below 0 (and for NaN), 65535 above 1, else truncated.
inline unsigned short StoreUnit(float x)
{
    if (!(x >= 0.0f))
        return 0;
    if (x > 1.0f)
        return 65535;
    return static_cast<unsigned short>(static_cast<int>(x * 65535.0f));
}

// Whether the effects run takes the slot: mask, active flag exactly 1, a finite intensity above 0,
// finite parameters and, for a texture slot, an engine texture of 8-bit RGB texels at its index, for a
// composite slot its picture.
bool TextureSlotRuns(const MP_SP_DATA* d, int slot);
bool CompositeSlotRuns(const MP_SP_DATA* d, int slot);

// Kernel output switch: any non-zero value, or exactly 1 for the lines that ask for it.
bool Verbose();
bool VerboseExactly1();
} // namespace paint
} // namespace MP
