// What the geometry filters share: the sine table read at 10430.378 steps per radian (65536 / 2 pi)
// with its index cut to the low 16 bits, the inside test of a source position, and the casts of
// positions and angles to table indices that must not overflow on values a preset could carry.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <immintrin.h>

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

// Whether FetchEight may address the image with 32-bit sample offsets.
inline bool FitsFetchEight(int W, int H)
{
    return static_cast<int64_t>(W) * H * 3 + 3 <= INT32_MAX;
}

// FetchOrBlack for eight positions (sx[l], sy[l]) into o + 3 l, with AVX2: lane by lane the same inside
// test, the same truncations and the same integer arithmetic, so the same samples. Only where
// MP::CpuHasAvx2() holds, on an image for which FitsFetchEight holds. Each neighbour's three samples come
// from two 32-bit loads (samples 0 and 1, samples 1 and 2), which never read beyond the pixel.
__attribute__((target("avx2"))) inline void FetchEight(int W, int H, const uint16_t* src, const float* sx,
                                                       const float* sy, uint16_t* o)
{
    const __m256 zero = _mm256_setzero_ps();
    const __m256 x0 = _mm256_loadu_ps(sx), y0 = _mm256_loadu_ps(sy);
    const __m256 inside =
        _mm256_and_ps(_mm256_and_ps(_mm256_cmp_ps(x0, zero, _CMP_GE_OQ),
                                    _mm256_cmp_ps(x0, _mm256_set1_ps(static_cast<float>(W)), _CMP_LT_OQ)),
                      _mm256_and_ps(_mm256_cmp_ps(y0, zero, _CMP_GE_OQ),
                                    _mm256_cmp_ps(y0, _mm256_set1_ps(static_cast<float>(H)), _CMP_LT_OQ)));
    // Lanes outside fetch the first pixel and are blackened at the end.
    const __m256 x = _mm256_and_ps(inside, x0), y = _mm256_and_ps(inside, y0);
    const __m256i ix = _mm256_cvttps_epi32(x), iy = _mm256_cvttps_epi32(y);
    const __m256 scale = _mm256_set1_ps(16384.0f);
    const __m256i fx = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(x, _mm256_cvtepi32_ps(ix)), scale));
    const __m256i fy = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(y, _mm256_cvtepi32_ps(iy)), scale));
    const __m256i one = _mm256_set1_epi32(1), stride = _mm256_set1_epi32(3 * W);
    const __m256i right = _mm256_and_si256(
        _mm256_cmpgt_epi32(_mm256_set1_epi32(W), _mm256_add_epi32(ix, one)), _mm256_set1_epi32(3));
    const __m256i down =
        _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(H), _mm256_add_epi32(iy, one)), stride);
    const __m256i a =
        _mm256_add_epi32(_mm256_mullo_epi32(iy, stride), _mm256_mullo_epi32(ix, _mm256_set1_epi32(3)));
    const __m256i at[4] = {a, _mm256_add_epi32(a, right), _mm256_add_epi32(a, down),
                           _mm256_add_epi32(_mm256_add_epi32(a, down), right)};
    __m256i n[4][3]; // neighbour (upper left, upper right, lower left, lower right), channel
    // The lower pair's 16 bytes from its left pixel on stay inside the image but for the last two pixels.
    const __m256i lowerLeft = at[2];
    const __m256i last = _mm256_set1_epi32(3 * W * H - 8);
    if (_mm256_movemask_epi8(_mm256_cmpgt_epi32(lowerLeft, last)) == 0)
    {
        // Both pixels of a pair from one 16-byte load per lane, the lanes' words turned into rows of
        // samples; a pair without a right neighbour (the last column) takes its left pixel twice.
        const __m256i alone = _mm256_cmpeq_epi32(right, _mm256_setzero_si256());
        for (int pair = 0; pair < 2; ++pair)
        {
            alignas(32) int at32[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(at32), at[2 * pair]);
            __m128i r[8];
            for (int l = 0; l < 8; ++l)
                r[l] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at32[l]));
            const __m128i a0 = _mm_unpacklo_epi16(r[0], r[1]), a1 = _mm_unpackhi_epi16(r[0], r[1]);
            const __m128i a2 = _mm_unpacklo_epi16(r[2], r[3]), a3 = _mm_unpackhi_epi16(r[2], r[3]);
            const __m128i a4 = _mm_unpacklo_epi16(r[4], r[5]), a5 = _mm_unpackhi_epi16(r[4], r[5]);
            const __m128i a6 = _mm_unpacklo_epi16(r[6], r[7]), a7 = _mm_unpackhi_epi16(r[6], r[7]);
            const __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
            const __m128i b2 = _mm_unpacklo_epi32(a1, a3);
            const __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
            const __m128i b6 = _mm_unpacklo_epi32(a5, a7);
            // Word j of every lane: samples 0 to 2 of the left pixel, 3 to 5 of the right one.
            const __m128i t[6] = {_mm_unpacklo_epi64(b0, b4), _mm_unpackhi_epi64(b0, b4),
                                  _mm_unpacklo_epi64(b1, b5), _mm_unpackhi_epi64(b1, b5),
                                  _mm_unpacklo_epi64(b2, b6), _mm_unpackhi_epi64(b2, b6)};
            for (int c = 0; c < 3; ++c)
            {
                const __m256i left = _mm256_cvtepu16_epi32(t[c]);
                n[2 * pair][c] = left;
                n[2 * pair + 1][c] = _mm256_blendv_epi8(_mm256_cvtepu16_epi32(t[3 + c]), left, alone);
            }
        }
    }
    else
    {
        const __m256i low = _mm256_set1_epi32(0xFFFF);
        for (int k = 0; k < 4; ++k)
        {
            // Plain loads by lane: on the processors at hand they beat the gather instruction.
            alignas(32) int at32[8];
            alignas(32) int32_t first32[8], second32[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(at32), at[k]);
            for (int l = 0; l < 8; ++l)
            {
                std::memcpy(&first32[l], src + at32[l], 4);
                std::memcpy(&second32[l], src + at32[l] + 1, 4);
            }
            const __m256i first = _mm256_load_si256(reinterpret_cast<const __m256i*>(first32));
            const __m256i second = _mm256_load_si256(reinterpret_cast<const __m256i*>(second32));
            n[k][0] = _mm256_and_si256(first, low);
            n[k][1] = _mm256_srli_epi32(first, 16);
            n[k][2] = _mm256_srli_epi32(second, 16);
        }
    }
    const __m256i full = _mm256_set1_epi32(16384);
    const __m256i gy = _mm256_sub_epi32(full, fy), gx = _mm256_sub_epi32(full, fx);
    const __m256i keep = _mm256_castps_si256(inside);
    alignas(32) int out[3][8];
    for (int c = 0; c < 3; ++c)
    {
        const __m256i col0 = _mm256_srai_epi32(
            _mm256_add_epi32(_mm256_mullo_epi32(fy, n[2][c]), _mm256_mullo_epi32(gy, n[0][c])), 14);
        const __m256i col1 = _mm256_srai_epi32(
            _mm256_add_epi32(_mm256_mullo_epi32(fy, n[3][c]), _mm256_mullo_epi32(gy, n[1][c])), 14);
        const __m256i v = _mm256_srai_epi32(
            _mm256_add_epi32(_mm256_mullo_epi32(fx, col1), _mm256_mullo_epi32(gx, col0)), 14);
        _mm256_store_si256(reinterpret_cast<__m256i*>(out[c]), _mm256_and_si256(keep, v));
    }
    for (int l = 0; l < 8; ++l)
    {
        o[3 * l] = static_cast<uint16_t>(out[0][l]);
        o[3 * l + 1] = static_cast<uint16_t>(out[1][l]);
        o[3 * l + 2] = static_cast<uint16_t>(out[2][l]);
    }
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
