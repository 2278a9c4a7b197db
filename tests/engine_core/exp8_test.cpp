// The eight-lane exponential against the library's expf, bit for bit: arguments spread over the whole
// range the cubic serves, the edges of that range, the lanes handed back to the library (overflow,
// underflow, infinities, NaN) mixed with ordinary ones, and results that are subnormal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "runtime/MP_exp8.h"
#include "runtime/MP_system.h"

namespace
{
uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Runs the arguments through Exp8 eight at a time (the last group padded) and compares every lane.
void ExpectLibraryBits(const std::vector<float>& args)
{
    for (size_t at = 0; at < args.size(); at += 8)
    {
        float in[8], out[8];
        for (int i = 0; i < 8; ++i)
            in[i] = at + i < args.size() ? args[at + i] : 1.0f;
        MP::Exp8(in, out);
        for (int i = 0; i < 8; ++i)
        {
            const float want = std::exp(in[i]);
            if (std::isnan(want))
                EXPECT_TRUE(std::isnan(out[i])) << in[i];
            else
                ASSERT_EQ(Bits(out[i]), Bits(want)) << std::hexfloat << in[i];
        }
    }
}
} // namespace

TEST(Exp8, SameBitsAsTheLibrary)
{
    if (!MP::Exp8Usable())
        GTEST_SKIP() << "no AVX2 and FMA, or a library exponential of its own";
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Edges: zeros, the smallest numbers, either side of 88 (where the library's own handling starts),
    // the overflow and underflow limits, subnormal results, infinities and NaN among ordinary lanes.
    std::vector<float> args = {0.0f,        -0.0f,       1e-45f,      -1e-45f,      1e-38f,     0.5f,
                               -0.5f,       1.0f,        -1.0f,       87.99999f,    -87.99999f, 88.0f,
                               -88.0f,      88.72283f,   88.72284f,   89.0f,        -87.33655f, -87.5f,
                               -100.0f,     -103.97208f, -103.97209f, -104.0f,      -150.0f,    inf,
                               -inf,        nan,         2.0f,        -5.0f,        5.0f,       0.346574f,
                               0.0108304f,  -0.0108304f, 1000.0f,     -1000.0f,     42.0f,      3.4e38f};
    ExpectLibraryBits(args);
    // Every 4097th float pattern up to |x| of 88, positive and negative: about half a million arguments.
    args.clear();
    for (uint32_t u = 0; u < 0x42b00000u; u += 4097)
    {
        float f;
        std::memcpy(&f, &u, sizeof f);
        args.push_back(f);
        args.push_back(-f);
    }
    ExpectLibraryBits(args);
}
