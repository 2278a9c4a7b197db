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
} // namespace simd
} // namespace MP
