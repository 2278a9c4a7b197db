// The eight-lane exponential: see MP_exp8.h.
#include "runtime/MP_exp8.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include <immintrin.h>

#include "runtime/MP_system.h"

namespace MP
{
namespace
{
// 2^(i/32) for i = 0..31 as the bits of doubles.
constexpr uint64_t kTable[32] = {
    0x3ff0000000000000, 0x3fefd9b0d3158574, 0x3fefb5586cf9890f, 0x3fef9301d0125b51, 0x3fef72b83c7d517b,
    0x3fef54873168b9aa, 0x3fef387a6e756238, 0x3fef1e9df51fdee1, 0x3fef06fe0a31b715, 0x3feef1a7373aa9cb,
    0x3feedea64c123422, 0x3feece086061892d, 0x3feebfdad5362a27, 0x3feeb42b569d4f82, 0x3feeab07dd485429,
    0x3feea47eb03a5585, 0x3feea09e667f3bcd, 0x3fee9f75e8ec5f74, 0x3feea11473eb0187, 0x3feea589994cce13,
    0x3feeace5422aa0db, 0x3feeb737b0cdc5e5, 0x3feec49182a3f090, 0x3feed503b23e255d, 0x3feee89f995ad3ad,
    0x3feeff76f2fb5e47, 0x3fef199bdd85529c, 0x3fef3720dcef9069, 0x3fef5818dcfba487, 0x3fef7c97337b9b5f,
    0x3fefa4afa2a490da, 0x3fefd0765b6e4540};
constexpr uint64_t kInvLn2N = 0x40471547652b82fe; // 32 / ln 2
constexpr uint64_t kShift = 0x4338000000000000;   // 1.5 * 2^52: adding it rounds to a whole number
constexpr uint64_t kC0 = 0x3ebc6af84b912394;      // the cubic of 2^(r/32)
constexpr uint64_t kC1 = 0x3f2ebfce50fac4f3;
constexpr uint64_t kC2 = 0x3f962e42ff0c52d6;

__attribute__((target("avx2,fma"))) inline __m256d constant(uint64_t bits)
{
    return _mm256_castsi256_pd(_mm256_set1_epi64x(static_cast<long long>(bits)));
}

// Four lanes, every one with |x| < 88.
__attribute__((target("avx2,fma"))) inline __m128 fourLanes(__m128 x)
{
    // Splits x * 32/ln 2 into a whole k and a rest r of at most about 1/2, so that e^x = 2^(k/32)
    // * 2^(r/32). For x = 1 the product is about 46.166, giving k = 46 and r = 0.166.
    const __m256d xd = _mm256_cvtps_pd(x);
    const __m256d invLn2N = constant(kInvLn2N);
    const __m256d shift = constant(kShift);
    const __m256d z = _mm256_fmadd_pd(invLn2N, xd, shift);
    // After the addition the low bits of z hold k itself, in two's complement when negative.
    const __m256i ki = _mm256_castpd_si256(z);
    const __m256d kd = _mm256_sub_pd(z, shift);
    // Fused, so the product is not rounded before kd comes off; a separate multiply could change
    // the last bits.
    const __m256d r = _mm256_fmsub_pd(invLn2N, xd, kd);
    // The table entries by plain loads, which beat the gather instruction on the processors at hand.
    alignas(32) uint64_t k[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(k), ki);
    long long e[4];
    for (int i = 0; i < 4; ++i)
        e[i] = static_cast<long long>(kTable[k[i] & 31]);
    const __m256i entries = _mm256_set_epi64x(e[3], e[2], e[1], e[0]);
    // Entry i has i << 47 already taken off, so adding k << 47 leaves only k's whole multiples of
    // 32, which land in the exponent from bit 52 on. For k = 46, i is 14 and the remaining 32 <<
    // 47 is 1 << 52, doubling 2^(14/32) to 2^(46/32).
    const __m256i t = _mm256_add_epi64(entries, _mm256_slli_epi64(ki, 47));
    const __m256d s = _mm256_castsi256_pd(t);
    const __m256d p = _mm256_fmadd_pd(r, constant(kC0), constant(kC1));
    const __m256d r2 = _mm256_mul_pd(r, r);
    // Sums 1 + C2*r + C1*r^2 + C0*r^3 in two halves; another grouping could round differently and
    // lose the match with the library.
    __m256d y = _mm256_fmadd_pd(r, constant(kC2), _mm256_set1_pd(1.0));
    y = _mm256_fmadd_pd(p, r2, y);
    return _mm256_cvtpd_ps(_mm256_mul_pd(y, s));
}

__attribute__((target("avx2,fma"))) void exp8(const float* in, float* out)
{
    const __m256 x = _mm256_loadu_ps(in);
    // The top bits of |x| from 88 on: the library's special cases.
    const __m256i top = _mm256_and_si256(_mm256_srli_epi32(_mm256_castps_si256(x), 20), _mm256_set1_epi32(0x7ff));
    // 88.0f is 0x42b00000, so its top bits are 0x42b, while 0x42a ends just below 88. Infinities
    // and NaN give 0x7f8 or more and are caught as well.
    const __m256i special = _mm256_cmpgt_epi32(top, _mm256_set1_epi32(0x42a));
    const __m256 y = _mm256_set_m128(fourLanes(_mm256_extractf128_ps(x, 1)), fourLanes(_mm256_castps256_ps128(x)));
    float in8[8];
    // Saved before out is written: with in and out the same, the special lanes would otherwise
    // find their arguments overwritten.
    _mm256_storeu_ps(in8, x);
    _mm256_storeu_ps(out, y);
    const int mask = _mm256_movemask_ps(_mm256_castsi256_ps(special));
    if (mask != 0)
        for (int i = 0; i < 8; ++i)
            if (mask & (1 << i))
                out[i] = std::exp(in8[i]);
}

bool sameAsLibrary()
{
    // Arguments spread over the range the cubic serves, and a few around its edges.
    float in[8], out[8];
    int n = 0;
    // Gathers arguments and answers true until the eighth fills the block, so a mismatch shows
    // only then.
    auto check = [&](float v) {
        in[n++] = v;
        if (n < 8)
            return true;
        n = 0;
        exp8(in, out);
        for (int i = 0; i < 8; ++i)
        {
            const float want = std::exp(in[i]);
            if (std::memcmp(&want, &out[i], sizeof want) != 0)
                return false;
        }
        return true;
    };
    for (int i = -65536; i < 65536; ++i)
        if (!check(static_cast<float>(i) * (88.0f / 65536.0f) + static_cast<float>(i & 7) * 1e-5f))
            return false;
    for (float v : {0.0f, -0.0f, 1e-30f, -1e-30f, 87.0f, -87.0f, 88.0f, 88.8f, -103.0f, -104.0f, 127.0f, -150.0f})
        if (!check(v))
            return false;
    // The twelve values above leave four in an unfinished block; four fillers complete it so that
    // they are compared too.
    while (n != 0)
        if (!check(0.5f))
            return false;
    return true;
}
} // namespace

bool Exp8Usable()
{
    static const bool usable = [] {
        __builtin_cpu_init();
        // The order matters: sameAsLibrary executes AVX2 and FMA instructions, so it may run only
        // after both processor checks have passed.
        return CpuHasAvx2() && __builtin_cpu_supports("fma") && sameAsLibrary();
    }();
    return usable;
}

void Exp8(const float* in, float* out)
{
    exp8(in, out);
}
} // namespace MP
