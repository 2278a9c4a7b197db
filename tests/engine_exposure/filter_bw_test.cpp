// Black and white points: the levels table, the manual and weighted points, the percentile curve.
#include <algorithm>
#include <cmath>

#include "filters/exposure/MP_filter_bw.h"
#include "kernels/MP_kernels.h"
#include "filter_support.h"

using namespace ftest;

namespace
{
class FilterBW : public FilterTest
{
};

unsigned short Level(int k, float lummin, float lummax)
{
    const float d = lummax - lummin;
    const float scale = d > 0.0f ? 1.0f / d : 1.0f;
    return Sample((static_cast<float>(k) * kInv - lummin) * scale);
}

// All 65536 sample values, as 21846 pixels (the last one padded with 0).
Image AllSamples()
{
    Image img(21846 * 3, 0);
    for (int k = 0; k < 65536; ++k)
        img[k] = static_cast<unsigned short>(k);
    return img;
}
} // namespace

TEST_F(FilterBW, LevelsStretchEverySampleByTheTable)
{
    const float ranges[][2] = {{0.0f, 1.0f}, {0.2f, 0.6f}, {0.5f, 0.5f}, {0.3f, 0.0f}, {0.75f, 0.25f}};
    for (const auto& range : ranges)
    {
        MP_UI_SetIdealThreadCount(3);
        ParamsPtr P = MakeParams();
        P->lummin = range[0];
        P->lummax = range[1];
        Image src = AllSamples(), dst(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelbwpoint", src, dst, 21846, 1, P.get()), 0);
        for (int k = 0; k < 65536; ++k)
            ASSERT_EQ(dst[k], Level(k, range[0], range[1])) << k << " in " << range[0] << ".." << range[1];
    }
    // Equal points: the shifted identity, clamped.
    EXPECT_EQ(Level(0, 0.5f, 0.5f), 0);
    EXPECT_EQ(Level(65535, 0.5f, 0.5f),
              static_cast<unsigned short>(static_cast<int>((65535 * kInv - 0.5f) * 65535.0f)));
}

TEST_F(FilterBW, LevelsMapTheExtremesToBlackAndWhite)
{
    // A grey ramp whose darkest and brightest luminances become 0 and 65535.
    Image src = {4000, 4000, 4000, 30000, 30000, 30000, 50000, 50000, 50000};
    ParamsPtr P = MakeParams();
    P->lumr = P->lumg = P->lumb = 1.0f / 3.0f;
    P->lummin = 4000 * kInv;
    P->lummax = 50000 * kInv;
    Image dst(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelbwpoint", src, dst, 3, 1, P.get()), 0);
    EXPECT_EQ(dst[0], 0);
    EXPECT_GE(dst[6], 65534); // one unit of the single-precision reciprocal
    EXPECT_EQ(dst[3], Level(30000, P->lummin, P->lummax));
}

TEST_F(FilterBW, ManualPointsAtTheDefaultsAreTheIdentityUpToTruncation)
{
    ParamsPtr P = MakeParams();
    P->p[0][0] = 0.0f;
    P->p[1][0] = 1.0f;
    P->lummin = 0.7f; // overwritten by the sliders
    Image src = AllSamples(), dst(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelmanualbwpoint", src, dst, 21846, 1, P.get()), 0);
    EXPECT_EQ(P->lummin, 0.0f);
    EXPECT_EQ(P->lummax, 0.499f * 1.0f + 0.501f);
    int lowered = 0;
    for (int k = 0; k < 65536; ++k)
    {
        ASSERT_TRUE(dst[k] == k || dst[k] == k - 1) << k;
        lowered += dst[k] != k;
        ASSERT_EQ(dst[k], Level(k, 0.0f, P->lummax));
    }
    EXPECT_LT(lowered, 65536 / 8);
}

TEST_F(FilterBW, ManualPointsWrittenIntoTheCallersBlockEvenWithoutScratch)
{
    ParamsPtr P = MakeParams();
    P->p[0][0] = 0.4f;
    P->p[1][0] = 2.0f; // from a preset: limited to 1
    Image src = Noise(4, 4), dst(src.size(), 3);
    const Image before = dst;
    MP::SetFilterAllocFailure(0);
    EXPECT_EQ(RunKernel("MP_calcPixelmanualbwpoint", src, dst, 4, 4, P.get()), 0);
    EXPECT_EQ(P->lummin, 0.4f * 0.499f);
    EXPECT_EQ(P->lummax, 0.499f * 1.0f + 0.501f);
    EXPECT_EQ(dst, before);
}

TEST_F(FilterBW, WeighedSlicesAreAlwaysEightEighths)
{
    const int expected[8] = {0, 1, 1, 2, 3, 3, 4, 5};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(MP::WeighedBWSliceEnd(i, 5), expected[i]) << i;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(MP::WeighedBWSliceEnd(i, 1), i == 7 ? 1 : 0);
}

TEST_F(FilterBW, WeighedPointsAtSpreadZero)
{
    // 3000 samples: two at 100, three at 60000, the rest at 30000. At most 0.1 % (3 samples) at or
    // below black: black is the level just under 30000. Fewer than 0.025 % above white: 60000.
    const int w = 40, h = 25;
    Image src = Constant(w, h, 30000, 30000, 30000);
    src[0] = 100;
    src[1] = 100;
    src[2] = 60000;
    src[3] = 60000;
    src[4] = 60000;
    MP_UI_SetIdealThreadCount(3);
    ParamsPtr P = MakeParams();
    P->p[0][0] = 0.0f;
    Image dst(src.size());
    ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelWeighedBW", w, h, src.data(), dst.data(), 6, 6, P.get(), 2,
                                  0.2f, 0.4f),
              0);
    EXPECT_EQ(P->lummin, 29999 * kInv);
    EXPECT_EQ(P->lummax, 60000 * kInv);
    EXPECT_EQ(dst[0], 0);
    EXPECT_EQ(dst[5], Level(30000, 29999 * kInv, 60000 * kInv));
    EXPECT_EQ(dst[2], Level(60000, 29999 * kInv, 60000 * kInv));
    ASSERT_EQ(Posts().size(), 2u);
    EXPECT_EQ(Posts()[0].category, 2u);
    EXPECT_EQ(Posts()[0].value, 0.5f * 0.4f + 0.2f);
    EXPECT_EQ(Posts()[1].value, 0.2f + 0.4f);
}

TEST_F(FilterBW, WeighedPointsWithFullSpread)
{
    // 10 x 10 pixels, 300 samples; m = 0.251. Black: the last level with at most 25.1 % at or below
    // it; white: the first level above which fewer than 6.275 % lie.
    static uint64_t C[65536];
    for (int k = 0; k < 65536; ++k)
        C[k] = k < 1000 ? 0 : (k < 20000 ? 60 : (k < 40000 ? 90 : 300));
    float black = -1.0f, white = -1.0f;
    MP::WeighedBWPoints(C, 10, 10, 1.0f, &black, &white);
    EXPECT_EQ(black, 19999 * kInv);
    EXPECT_EQ(white, 40000 * kInv);
    // Spread 0 on the same counts: nothing at or below 0.1 % beyond level 999.
    MP::WeighedBWPoints(C, 10, 10, 0.0f, &black, &white);
    EXPECT_EQ(black, 999 * kInv);
    EXPECT_EQ(white, 40000 * kInv);
}

TEST_F(FilterBW, PercentPointsOnAConstantImage)
{
    // Defaults: T1 = 0, so black is bin 0; mid and white both at the image's own bin.
    const unsigned short g = 20000;
    Image src = Constant(6, 4, g, g, g), dst(src.size());
    ParamsPtr P = MakeParams();
    P->p[0][0] = 0.0f;
    P->p[1][0] = 0.5f;
    P->p[2][0] = 1.0f;
    ASSERT_EQ(RunKernel("MP_calcPixelpercentbwpoint", src, dst, 6, 4, P.get()), 0);
    const int wr = static_cast<int>(P->lumr * 16383), wg = static_cast<int>(P->lumg * 16383),
              wb = static_cast<int>(P->lumb * 16383);
    const int bin = (g * wr + g * wg + g * wb) >> 14;
    const float Lw = bin / 65536.0f;
    const float v = g * kInv;
    const float L = P->lumr * v + P->lumg * v + P->lumb * v;
    ASSERT_GE(L, Lw);
    const float e = Lw - L;
    const float t = (1.0f - e * e) * 0.5f + 0.5f;
    EXPECT_EQ(dst[0], Sample(v * (t / (L + 0.001f))));
    EXPECT_EQ(dst[0], dst[dst.size() - 1]);
}
