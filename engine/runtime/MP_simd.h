// Eight-lane float and int vectors (GCC's vector types) for the AVX2 forms of hot loops. Comparisons
// give lane masks (-1 or 0), a ? b : c picks by lane, and the arithmetic operators are the IEEE
// operations of the scalar forms (no contraction into fused operations), so a vector form written in
// the scalar form's order gives exactly its results. For functions built with
// __attribute__((target("avx2"))) only, chosen where MP::CpuHasAvx2() holds.
#pragma once

#include <cstring>

#include <immintrin.h>

#define MP_AVX2_INLINE __attribute__((always_inline, target("avx2"))) inline

namespace MP
{
namespace simd
{
typedef float F8 __attribute__((vector_size(32)));
typedef int I8 __attribute__((vector_size(32)));

MP_AVX2_INLINE F8 Splat(float x)
{
    return F8{x, x, x, x, x, x, x, x};
}

MP_AVX2_INLINE I8 SplatI(int x)
{
    return I8{x, x, x, x, x, x, x, x};
}

MP_AVX2_INLINE F8 Abs(F8 x)
{
    return reinterpret_cast<F8>(reinterpret_cast<I8>(x) & SplatI(0x7fffffff));
}

// The correctly rounded square root, as sqrtf gives it lane by lane.
MP_AVX2_INLINE F8 Sqrt(F8 x)
{
    return reinterpret_cast<F8>(_mm256_sqrt_ps(reinterpret_cast<__m256>(x)));
}

MP_AVX2_INLINE F8 Load(const float* p)
{
    F8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

MP_AVX2_INLINE void Store(float* p, F8 v)
{
    std::memcpy(p, &v, sizeof v);
}

// Whole-number part toward zero; lanes beyond the int range as the conversion gives them.
MP_AVX2_INLINE F8 Truncated(F8 x)
{
    return __builtin_convertvector(__builtin_convertvector(x, I8), F8);
}

// Sixteen lanes as two eight-lane registers worked in lockstep: two independent chains of the same
// operations keep the processor busy through long divide and root latencies. GCC's own 64-byte
// vectors would do, but without AVX-512 it takes their comparisons apart lane by lane.
struct F8x2
{
    F8 v[2];
};
struct I8x2
{
    I8 v[2];
};

#define MP_SIMD_PAIR_OP(T, R, op)                                                                            \
    MP_AVX2_INLINE R operator op(T a, T b)                                                                   \
    {                                                                                                        \
        return R{{a.v[0] op b.v[0], a.v[1] op b.v[1]}};                                                      \
    }                                                                                                        \
    MP_AVX2_INLINE R operator op(T a, float b)                                                               \
    {                                                                                                        \
        return R{{a.v[0] op b, a.v[1] op b}};                                                                \
    }                                                                                                        \
    MP_AVX2_INLINE R operator op(float a, T b)                                                               \
    {                                                                                                        \
        return R{{a op b.v[0], a op b.v[1]}};                                                                \
    }                                                                                                        \
    MP_AVX2_INLINE R operator op(T a, F8 b)                                                                  \
    {                                                                                                        \
        return R{{a.v[0] op b, a.v[1] op b}};                                                                \
    }                                                                                                        \
    MP_AVX2_INLINE R operator op(F8 a, T b)                                                                  \
    {                                                                                                        \
        return R{{a op b.v[0], a op b.v[1]}};                                                                \
    }
MP_SIMD_PAIR_OP(F8x2, F8x2, +)
MP_SIMD_PAIR_OP(F8x2, F8x2, -)
MP_SIMD_PAIR_OP(F8x2, F8x2, *)
MP_SIMD_PAIR_OP(F8x2, F8x2, /)
MP_SIMD_PAIR_OP(F8x2, I8x2, <)
MP_SIMD_PAIR_OP(F8x2, I8x2, <=)
MP_SIMD_PAIR_OP(F8x2, I8x2, >)
MP_SIMD_PAIR_OP(F8x2, I8x2, >=)
MP_SIMD_PAIR_OP(F8x2, I8x2, ==)
#undef MP_SIMD_PAIR_OP

MP_AVX2_INLINE F8x2& operator+=(F8x2& a, F8x2 b)
{
    a = a + b;
    return a;
}

MP_AVX2_INLINE I8x2 operator&(I8x2 a, I8x2 b)
{
    return I8x2{{a.v[0] & b.v[0], a.v[1] & b.v[1]}};
}

MP_AVX2_INLINE I8x2 operator|(I8x2 a, I8x2 b)
{
    return I8x2{{a.v[0] | b.v[0], a.v[1] | b.v[1]}};
}

MP_AVX2_INLINE I8x2 operator~(I8x2 a)
{
    return I8x2{{~a.v[0], ~a.v[1]}};
}

// Lane picks of a pair (a ? b : c does not overload).
MP_AVX2_INLINE F8x2 Select(I8x2 m, F8x2 a, F8x2 b)
{
    return F8x2{{m.v[0] ? a.v[0] : b.v[0], m.v[1] ? a.v[1] : b.v[1]}};
}

MP_AVX2_INLINE F8x2 Select(I8x2 m, float a, F8x2 b)
{
    return F8x2{{m.v[0] ? Splat(a) : b.v[0], m.v[1] ? Splat(a) : b.v[1]}};
}

MP_AVX2_INLINE F8x2 Select(I8x2 m, F8x2 a, float b)
{
    return F8x2{{m.v[0] ? a.v[0] : Splat(b), m.v[1] ? a.v[1] : Splat(b)}};
}

MP_AVX2_INLINE F8x2 Truncated(F8x2 x)
{
    return F8x2{{Truncated(x.v[0]), Truncated(x.v[1])}};
}

MP_AVX2_INLINE F8x2 Abs(F8x2 x)
{
    return F8x2{{Abs(x.v[0]), Abs(x.v[1])}};
}

MP_AVX2_INLINE F8x2 Sqrt(F8x2 x)
{
    return F8x2{{Sqrt(x.v[0]), Sqrt(x.v[1])}};
}

// Eight entries of a float table, one per lane, by plain loads: on the processors at hand they beat the
// gather instruction (slowed there by a microcode mitigation).
MP_AVX2_INLINE F8 Lookup(const float* table, I8 index)
{
    alignas(32) int at[8];
    alignas(32) float v[8];
    std::memcpy(at, &index, sizeof at);
    for (int i = 0; i < 8; ++i)
        v[i] = table[at[i]];
    return Load(v);
}

// A level from a float already scaled to 0..65535 by lane: 0 below 0 and for NaN, 65535 from 65535
// on, else truncated.
MP_AVX2_INLINE I8 Levels(F8 x)
{
    const I8 t = __builtin_convertvector(x, I8);
    return x >= 0.0f ? (x >= 65535.0f ? I8{} + 65535 : t) : I8{};
}

// Eight interleaved RGB16 pixels split into their channels' levels.
MP_AVX2_INLINE void LoadRgb16(const unsigned short* s, I8* c)
{
    // Words of the three loads that hold red, green and blue (-1: none).
    static constexpr signed char kPick[3][3][16] = {
        {{0, 1, 6, 7, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
         {-1, -1, -1, -1, -1, -1, 2, 3, 8, 9, 14, 15, -1, -1, -1, -1},
         {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 4, 5, 10, 11}},
        {{2, 3, 8, 9, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
         {-1, -1, -1, -1, -1, -1, 4, 5, 10, 11, -1, -1, -1, -1, -1, -1},
         {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 6, 7, 12, 13}},
        {{4, 5, 10, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
         {-1, -1, -1, -1, 0, 1, 6, 7, 12, 13, -1, -1, -1, -1, -1, -1},
         {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2, 3, 8, 9, 14, 15}}};
    __m128i v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 8 * i));
    for (int ch = 0; ch < 3; ++ch)
    {
        __m128i w = _mm_setzero_si128();
        for (int i = 0; i < 3; ++i)
            w = _mm_or_si128(
                w, _mm_shuffle_epi8(v[i], _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPick[ch][i]))));
        c[ch] = reinterpret_cast<I8>(_mm256_cvtepu16_epi32(w));
    }
}

// Eight interleaved RGB16 pixels split into their channels, each level times `scale`.
MP_AVX2_INLINE void LoadRgb16(const unsigned short* s, float scale, F8* c)
{
    I8 levels[3];
    LoadRgb16(s, levels);
    for (int ch = 0; ch < 3; ++ch)
        c[ch] = __builtin_convertvector(levels[ch], F8) * scale;
}

MP_AVX2_INLINE void LoadRgb16(const unsigned short* s, float scale, F8x2* c)
{
    F8 a[3], b[3];
    LoadRgb16(s, scale, a);
    LoadRgb16(s + 24, scale, b);
    for (int ch = 0; ch < 3; ++ch)
        c[ch] = F8x2{{a[ch], b[ch]}};
}

// Eight interleaved RGB16 pixels written from levels 0..65535 of their channels.
MP_AVX2_INLINE void StoreRgb16(unsigned short* d, I8 r, I8 g, I8 b)
{
    // Bytes of the red, green and blue words that go to each of the three stores (-1: none).
    static constexpr signed char kPut[3][3][16] = {
        {{0, 1, -1, -1, -1, -1, 2, 3, -1, -1, -1, -1, 4, 5, -1, -1},
         {-1, -1, 0, 1, -1, -1, -1, -1, 2, 3, -1, -1, -1, -1, 4, 5},
         {-1, -1, -1, -1, 0, 1, -1, -1, -1, -1, 2, 3, -1, -1, -1, -1}},
        {{-1, -1, 6, 7, -1, -1, -1, -1, 8, 9, -1, -1, -1, -1, 10, 11},
         {-1, -1, -1, -1, 6, 7, -1, -1, -1, -1, 8, 9, -1, -1, -1, -1},
         {4, 5, -1, -1, -1, -1, 6, 7, -1, -1, -1, -1, 8, 9, -1, -1}},
        {{-1, -1, -1, -1, 12, 13, -1, -1, -1, -1, 14, 15, -1, -1, -1, -1},
         {10, 11, -1, -1, -1, -1, 12, 13, -1, -1, -1, -1, 14, 15, -1, -1},
         {-1, -1, 10, 11, -1, -1, -1, -1, 12, 13, -1, -1, -1, -1, 14, 15}}};
    const I8 ch[3] = {r, g, b};
    __m128i w[3];
    for (int c = 0; c < 3; ++c)
    {
        const __m256i x = reinterpret_cast<__m256i>(ch[c]);
        w[c] = _mm_packus_epi32(_mm256_castsi256_si128(x), _mm256_extracti128_si256(x, 1));
    }
    for (int o = 0; o < 3; ++o)
    {
        __m128i out = _mm_setzero_si128();
        for (int c = 0; c < 3; ++c)
            out = _mm_or_si128(
                out, _mm_shuffle_epi8(w[c], _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPut[o][c]))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8 * o), out);
    }
}

// Eight pixels from levels scaled to 0..65535 as Levels takes them.
MP_AVX2_INLINE void StoreRgb16(unsigned short* d, F8 r, F8 g, F8 b)
{
    StoreRgb16(d, Levels(r), Levels(g), Levels(b));
}

// Sixteen pixels from levels scaled to 0..65535 as Levels takes them.
MP_AVX2_INLINE void StoreRgb16(unsigned short* d, F8x2 r, F8x2 g, F8x2 b)
{
    StoreRgb16(d, r.v[0], g.v[0], b.v[0]);
    StoreRgb16(d + 24, r.v[1], g.v[1], b.v[1]);
}
} // namespace simd
} // namespace MP
