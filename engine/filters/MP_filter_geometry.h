// What the geometry filters share: the sine table read at 10430.378 steps per radian (65536 / 2 pi)
// with its index cut to the low 16 bits, the inside test of a source position, and the casts of
// positions and angles to table indices that must not overflow on values a preset could carry.
#pragma once

#include <cmath>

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
} // namespace geo
} // namespace MP
