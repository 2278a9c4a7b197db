// What the geometry filters share: the sine table read at 10430.378 steps per radian (65536 / 2 pi)
// with its index cut to the low 16 bits, the inside test of a source position, and the casts of
// positions and angles to table indices that must not overflow on values a preset could carry.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace MP
{
namespace geo
{
constexpr float kStepsPerRadian = 10430.378f;

// The low 16 bits of (int)v; a value beyond the int range (or NaN) reads entry 0.
inline int Low16(float v)
{
    if (!(std::fabs(v) < 2147483520.0f))
        return 0;
    return static_cast<int>(v) & 0xFFFF;
}

// Sine-table index of an angle in radians; the cosine sits 16384 entries further on.
inline int SineIndex(float theta)
{
    return Low16(theta * kStepsPerRadian);
}

inline int CosineIndex(int sineIndex)
{
    return (sineIndex + 16384) & 0xFFFF;
}

// A source position that may be fetched: 0 <= sx < W and 0 <= sy < H (NaN is outside).
inline bool Inside(float sx, float sy, float W, float H)
{
    return sx >= 0.0f && sx < W && sy >= 0.0f && sy < H;
}

// (int)v limited to lo..hi; NaN gives lo.
inline int TruncClamp(float v, int lo, int hi)
{
    if (!(v >= static_cast<float>(lo)))
        return lo;
    if (v >= static_cast<float>(hi))
        return hi;
    return static_cast<int>(v);
}

// A value from a preset that carries arithmetic but no range: NaN and infinities count as 0.
inline float Finite(float v)
{
    return std::isfinite(v) ? v : 0.0f;
}

// The 14-bit bilinear fetch of MP_tex2D16intBilinearToUShort (same arithmetic, vertical pass first, each
// pass shifted right by 14), inlined for a position the caller has proven inside: 0 <= sx < W and
// 0 <= sy < H, so only the right and lower neighbours need their clamp.
inline void FetchInside(int W, int H, const uint16_t* src, float sx, float sy, uint16_t* o)
{
    const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
    const int fx = static_cast<int>((sx - static_cast<float>(ix)) * 16384.0f);
    const int fy = static_cast<int>((sy - static_cast<float>(iy)) * 16384.0f);
    const ptrdiff_t stride = static_cast<ptrdiff_t>(W) * 3;
    const uint16_t* r0 = src + iy * stride + ix * 3;
    const ptrdiff_t down = iy + 1 < H ? stride : 0;
    const ptrdiff_t right = ix + 1 < W ? 3 : 0;
    const uint16_t* r1 = r0 + down;
    for (int c = 0; c < 3; ++c)
    {
        const int col0 = (fy * static_cast<int>(r1[c]) + (16384 - fy) * static_cast<int>(r0[c])) >> 14;
        const int col1 =
            (fy * static_cast<int>(r1[right + c]) + (16384 - fy) * static_cast<int>(r0[right + c])) >> 14;
        o[c] = static_cast<uint16_t>((fx * col1 + (16384 - fx) * col0) >> 14);
    }
}

inline void FetchOrBlack(int W, int H, const uint16_t* src, float sx, float sy, uint16_t* o)
{
    if (Inside(sx, sy, static_cast<float>(W), static_cast<float>(H)))
        FetchInside(W, H, src, sx, sy, o);
    else
        o[0] = o[1] = o[2] = 0;
}

// atan2(dy, dx) within kAtanBound of what atan2f returns, written without branches so that a row of them
// vectorises: the quotient of the smaller and larger magnitude in a polynomial fitted to atan(z) / z on
// 0..1, folded into the quadrant. Only for dx and dy both non-zero (the axes carry signed zeros).
constexpr float kAtanBound = 2.0e-6f;

inline float AtanQuick(float dy, float dx)
{
    const float ax = std::fabs(dx), ay = std::fabs(dy);
    const float z = (ax < ay ? ax : ay) / (ax < ay ? ay : ax);
    const float s = z * z;
    float p = -0.0039602592f;
    p = p * s + 0.021509262f;
    p = p * s - 0.055381709f;
    p = p * s + 0.096016573f;
    p = p * s - 0.13892042f;
    p = p * s + 0.19943081f;
    p = p * s - 0.33329538f;
    p = p * s + 0.99999925f;
    // Every candidate computed, then selected: a select of values vectorises, a conditional operation
    // (which might raise a floating-point flag) does not.
    const float a0 = z * p;
    const float a0r = 1.5707964f - a0;
    const float a1 = ay > ax ? a0r : a0;
    const float a1r = 3.1415927f - a1;
    const float a2 = dx < 0.0f ? a1r : a1;
    const float a2n = -a2;
    return dy < 0.0f ? a2n : a2;
}
} // namespace geo
} // namespace MP
