// Tone curves: exact pixels from the curve formulas, the chains through the real drivers, the
// histogram equalisation's rows and its empty histogram, colour-map mode.
#include <algorithm>
#include <cmath>

#include "filters/exposure/MP_filter_curves.h"
#include "kernels/MP_kernels.h"
#include "filter_support.h"

using namespace ftest;

namespace
{
// Checks the tone curve filters on small images, exactly where the formula can be rebuilt here and
// within a tolerance elsewhere. Gain and Scaled reproduce one gradation pixel; the combined
// filters are replayed by calling the single drivers by hand with copied parameter blocks. The
// block can be output as well as input: the histogram equalisation writes its curve over the
// strength it was given, so it matters whether a copy is taken before or after a run. Thread
// count, allocation failure and colour-map mode are set by global calls ahead of the run they
// affect.
class FilterCurves : public FilterTest
{
};

// curve(k) / (k / 65535) of a six-point row, 0 at k = 0.
float Gain(const float* row, int k)
{
    // Black has no ratio, since k / 65535 would be a division by zero.
    if (k == 0)
        return 0.0f;
    // Static to keep 256 KB off the stack. Each call fills entry k alone, so other entries may be
    // left over from another curve and must not be read.
    static float table[65536];
    MP_cubicSplineTable(k, k + 1, table, row[0], row[2], row[4], row[6], row[8], row[10], row[1], row[3],
                        row[5], row[7], row[9], row[11]);
    return table[k] / (static_cast<float>(k) * kInv);
}

// Limits before narrowing, since a larger value would wrap in 16 bits: 60000 at gain 1.5 is 90000
// and becomes 65535, 20000 becomes 30000.
unsigned short Scaled(unsigned short c, float g)
{
    const float v = c * g;
    return v > 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(v));
}
} // namespace

TEST_F(FilterCurves, GradationOnTheDiagonalKeepsGainNearOneAndBlackBlack)
{
    ParamsPtr P = MakeParams();
    SetCurve(P.get(), 0, kDiagonal);
    Image src = Noise(16, 8);
    src[0] = src[1] = src[2] = 0;
    Image dst(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelGradationLagrange", src, dst, 16, 8, P.get()), 0);
    EXPECT_EQ(dst[0], 0);
    EXPECT_EQ(dst[1], 0);
    for (size_t i = 0; i < src.size(); i += 3)
    {
        // One gain, looked up by the truncated luminance, serves all three channels; the mask
        // keeps the index inside the 65536 entries.
        const int idx =
            static_cast<int>(P->lumr * src[i] + P->lumg * src[i + 1] + P->lumb * src[i + 2]) & 0xffff;
        const float g = Gain(kDiagonal, idx);
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(dst[i + c], Scaled(src[i + c], g)) << i;
        // Near black the division by a small k magnifies tiny curve errors, so closeness to 1 is
        // asked for only above 2000.
        if (idx > 2000)
        {
            EXPECT_NEAR(g, 1.0f, 0.02f);
        }
    }
}

TEST_F(FilterCurves, GradationStopsSaturatedChannelsAt65535)
{
    ParamsPtr P = MakeParams();
    const float lift[12] = {0.0f, 0.0f, 0.2f, 0.5f, 0.4f, 0.8f, 0.6f, 0.95f, 0.8f, 1.0f, 1.0f, 1.0f};
    SetCurve(P.get(), 0, lift);
    Image src = {60000, 20000, 3000}, dst(3);
    ASSERT_EQ(RunKernel("MP_calcPixelGradationLagrange", src, dst, 1, 1, P.get()), 0);
    const int idx = static_cast<int>(P->lumr * 60000.0f + P->lumg * 20000.0f + P->lumb * 3000.0f) & 0xffff;
    const float g = Gain(lift, idx);
    // Precondition of the test: without a red value past the limit the clamp would not be reached.
    // Green and blue must keep the plain gain, so the channels are limited separately.
    ASSERT_GT(60000.0f * g, 65535.0f);
    EXPECT_EQ(dst[0], 65535);
    EXPECT_EQ(dst[1], Scaled(20000, g));
    EXPECT_EQ(dst[2], Scaled(3000, g));
}

TEST_F(FilterCurves, BasicToolsAtTheDefaultsIsTheIdentityWhateverTheMask)
{
    for (const float* mask : {kBumpy, kFlatOne, kFlatZero})
    {
        ParamsPtr P = MakeParams();
        P->p[0][0] = P->p[1][0] = P->p[2][0] = 0.5f;
        std::memcpy(P->p[3], mask, 12 * sizeof(float));
        Image src = Noise(32, 4), dst(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelBasicTools", src, dst, 32, 4, P.get()), 0);
        // Truncation may cost one unit, but no sample may rise. The sum is computed as int, so
        // 65535 + 1 does not wrap to 0.
        for (size_t i = 0; i < src.size(); ++i)
            ASSERT_TRUE(dst[i] == src[i] || dst[i] + 1 == src[i]) << i << ": " << src[i] << " -> " << dst[i];
    }
}

TEST_F(FilterCurves, LightShadowAtTheDefaultsLiftsBlackTo32)
{
    ParamsPtr P = MakeParams();
    P->p[0][0] = 1.0f;
    P->p[1][0] = 0.0f;
    P->p[2][0] = 0.5f;
    P->p[3][0] = 0.5f;
    Image src = {0, 0, 0, 1000, 1000, 1000}, dst(6);
    ASSERT_EQ(RunKernel("MP_calcPixelLightShadow", src, dst, 2, 1, P.get()), 0);
    // The formula below at v = 0 with K = 0.49: 0.49 * 65.535 = 32.1, cut to 32.
    EXPECT_EQ(dst[0], 32);
    EXPECT_EQ(dst[2], 32);
    // v + K (65.535 - 0.001 v) with the lights curve the identity: about 1000 + 0.49 * 64.5.
    EXPECT_NEAR(dst[3], 1000 + 0.49 * 64.5, 2.0);
}

TEST_F(FilterCurves, TiltGammaKeepsThePixelsOnTheLine)
{
    ParamsPtr P = MakeParams();
    P->p[0][0] = 0.9f;
    P->p[1][0] = 0.5f;
    const float line[4] = {0.0f, 0.0f, 1.0f, 0.0f}; // along the top row
    std::memcpy(P->p[2], line, sizeof(line));
    Image src = Noise(12, 6), dst(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelTiltGamma", src, dst, 12, 6, P.get()), 0);
    for (int i = 0; i < 12 * 3; ++i)
        EXPECT_EQ(dst[i], src[i]) << i;
    int changed = 0;
    // Starts at row 5, the last one and farthest from the line; more than 12 of its 36 samples
    // have to change.
    for (size_t i = 12 * 3 * 5; i < src.size(); ++i)
        changed += dst[i] != src[i];
    EXPECT_GT(changed, 12);
}

TEST_F(FilterCurves, AdjustLuminanceAtTheDefaultsIsNearlyTheIdentity)
{
    ParamsPtr P = MakeParams();
    // Eight points about a ninth apart, each at roughly its own position on the diagonal.
    const float d[8] = {0.112f, 0.223f, 0.334f, 0.445f, 0.556f, 0.667f, 0.778f, 0.889f};
    for (int i = 0; i < 8; ++i)
        P->p[i][0] = d[i];
    Image src = Noise(32, 4), dst(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelAdjustLuminance", src, dst, 32, 4, P.get()), 0);
    // One percent plus two units: 302 at 30000, but only 2 at black.
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_NEAR(dst[i], src[i], 0.01 * src[i] + 2) << i;
}

TEST_F(FilterCurves, DynamicLuminanceEqualsGradationThenWeighedPointsByHand)
{
    for (float intensity : {0.5f, 0.2f, 0.85f})
    {
        MP_UI_SetIdealThreadCount(2);
        ParamsPtr P = MakeParams();
        P->p[0][0] = intensity;
        P->p[1][0] = 0.6f;
        const int w = 20, h = 9;
        Image src = Noise(w, h), dst(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelDynamicLuminance", src, dst, w, h, P.get()), 0);

        ParamsPtr G = CopyParams(P.get());
        const float f = (intensity - 0.5f) * 2.0f;
        const float e = std::fabs(intensity - 0.5f) * 2.0f * 0.6f;
        // The y of the curve's second point. Intensity 0.5 leaves it at 0.2; 0.2 gives f = -0.6, e
        // = 0.36 and y1 = 0.1676; 0.85 gives f = 0.7, e = 0.42 and y1 = 0.3792.
        const float y1 = 0.2f + 0.16f * e + (f < 0 ? 0.15f : 0.16f) * f;
        float row[12];
        MP::DynamicLuminanceCurve(intensity, 0.6f, row);
        EXPECT_EQ(row[3], y1);
        std::memcpy(G->p[0], row, sizeof(row));
        Image mid(src.size());
        ASSERT_EQ(MP_calcPixelGradationLagrange(w, h, src.data(), mid.data(), 6, 6, G.get()), 0);
        ParamsPtr B = CopyParams(P.get());
        // Row 0 means something else to each stage: a curve for the gradation, the spread for the
        // weighted points. Hence a separate copy for each, and the second stage runs in place on
        // the first one's output.
        B->p[0][0] = 0.0f;
        ASSERT_EQ(MP_calcPixelWeighedBW(w, h, mid.data(), mid.data(), 6, 6, B.get()), 0);
        EXPECT_EQ(dst, mid) << intensity;
        EXPECT_EQ(P->p[0][0], intensity) << "the caller's block is left alone";
    }
}

TEST_F(FilterCurves, DynamicLuminanceReportsOverTheWholeSpan)
{
    ParamsPtr P = MakeParams();
    P->p[0][0] = 0.7f;
    Image src = Noise(10, 4), dst(src.size());
    ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelDynamicLuminance", 10, 4, src.data(), dst.data(), 6, 6,
                                  P.get(), 3, 0.1f, 0.5f),
              0);
    // Gradation: pack 0 at its end (the whole span); weighted points: half and end.
    ASSERT_EQ(Posts().size(), 3u);
    // Start 0.1 and span 0.5: both stages report over the full span, so the values run 0.6, 0.35,
    // 0.6 and step back in between.
    EXPECT_EQ(Posts()[0].value, 1.0f * 0.5f + 0.1f);
    EXPECT_EQ(Posts()[1].value, 0.5f * 0.5f + 0.1f);
    EXPECT_EQ(Posts()[2].value, 0.1f + 0.5f);
}

TEST_F(FilterCurves, HistogramEqualizeWritesItsCurveAndRunsTheGradation)
{
    ParamsPtr P = MakeParams();
    P->p[0][0] = 0.5f;
    const int w = 30, h = 30;
    Image src = Noise(w, h), dst(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelHistogramEqualize", src, dst, w, h, P.get()), 0);
    EXPECT_EQ(P->p[1][0], 0.0f);
    EXPECT_EQ(P->p[1][1], 100.0f);
    const float xs[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(P->p[0][2 * i], xs[i]);
    EXPECT_EQ(P->p[0][1], 0.0f);
    EXPECT_EQ(P->p[0][11], 1.0f);
    // The histogram of every ninth pixel, bins 10 .. 16374: D at the four inner points.
    int H[16384] = {};
    // Scaling by 16383 and shifting by 16 turns 16-bit luminance into 14-bit bins: 65535 lands in
    // 16382, inside H.
    const int wr = static_cast<int>(P->lumr * 16383), wg = static_cast<int>(P->lumg * 16383),
              wb = static_cast<int>(P->lumb * 16383);
    for (int y = 0; y < h; y += 3)
        for (int x = 0; x < w; x += 3)
        {
            const unsigned short* p = &src[(static_cast<size_t>(y) * w + x) * 3];
            ++H[(p[0] * wr + p[1] * wg + p[2] * wb) >> 16];
        }
    long long C = 0, T = 0;
    for (int k = 10; k <= 16374; ++k)
        T += H[k];
    long long C3276 = 0;
    // 3276 is 0.2 * 16384 rounded down, the bin of the first inner point.
    for (int k = 10; k <= 3276; ++k)
        C3276 += H[k];
    C = C3276;
    // Strength is the literal 0.5 because the run has replaced p[0][0] with the curve's first x.
    // If 40 % of the counts lie at or below the bin, y is (0.2 - 0.4) * -0.175 + 0.2 = 0.235.
    EXPECT_EQ(P->p[0][3], (0.2f - static_cast<float>(C) / static_cast<float>(T)) * (-0.35f * 0.5f) + 0.2f);
    // The result is the gradation filter's with that curve.
    Image again(src.size());
    // Copied after the run, when row 0 already holds the finished curve.
    ParamsPtr G = CopyParams(P.get());
    ASSERT_EQ(MP_calcPixelGradationLagrange(w, h, src.data(), again.data(), 6, 6, G.get()), 0);
    EXPECT_EQ(dst, again);
}

TEST_F(FilterCurves, HistogramEqualizeWithStrengthZeroWritesTheDiagonal)
{
    ParamsPtr P = MakeParams();
    P->p[0][0] = 0.0f;
    Image src = Noise(9, 9), dst(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelHistogramEqualize", src, dst, 9, 9, P.get()), 0);
    // A strength of 0 cancels the histogram term and leaves y = x at every point.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(P->p[0][i], kDiagonal[i]) << i;
}

TEST_F(FilterCurves, HistogramEqualizeWithAnEmptyHistogramLeavesTheImage)
{
    // Every sampled luminance falls into the left-out lowest bins.
    Image src = Constant(7, 7, 20, 20, 20);
    // Sampled columns are multiples of 3 and this is pixel 5 of row 0. It also makes the image
    // uneven, so a result that is merely flat would be noticed.
    src[3 * 5] = 9000; // not on a sampled position
    const Image input = src;
    for (bool inPlace : {false, true})
    {
        ParamsPtr P = MakeParams();
        P->p[0][0] = 1.0f;
        // The separate destination starts as all ones, so the filter passes only if it copies the
        // input across.
        Image a = input, b(input.size(), 1);
        Image& dst = inPlace ? a : b;
        ASSERT_EQ(RunKernel("MP_calcPixelHistogramEqualize", a, dst, 7, 7, P.get()), 0);
        EXPECT_EQ(dst, input);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(P->p[0][i], kDiagonal[i]);
        EXPECT_EQ(P->p[1][1], 100.0f);
    }
}

TEST_F(FilterCurves, GradationFailureFailsTheDynamicLuminance)
{
    ParamsPtr P = MakeParams();
    P->p[0][0] = 0.8f;
    // Filled with 5 to show that a failed first stage leaves the destination unwritten.
    Image src = Noise(6, 6), dst(src.size(), 5);
    const Image before = dst;
    MP::SetFilterAllocFailure(1); // the gradation's gain table
    EXPECT_EQ(RunKernel("MP_calcPixelDynamicLuminance", src, dst, 6, 6, P.get()), -1);
    EXPECT_EQ(dst, before);
}

TEST_F(FilterCurves, ColourMapModeTakesTheLuminanceFromTheMap)
{
    // Same bytes in place and apart and for 1 and 8 threads with the map; a result of its own.
    for (const char* name : {"MP_calcPixelGradationLagrange", "MP_calcPixelAdjustLuminance",
                             "MP_calcPixelLightShadow", "MP_calcPixelDynamicLuminance"})
    {
        const int w = 24, h = 10;
        const Image input = Noise(w, h, 3);
        Image plain;
        {
            ParamsPtr P = MakeParams();
            SetCurve(P.get(), 0, kBumpy);
            // Has to follow SetCurve, which fills the same row 0. The mapped runs below repeat
            // these values, so the mode is the only difference.
            P->p[0][0] = 0.8f;
            P->p[1][0] = 0.4f;
            P->p[2][0] = 0.3f;
            Image src = input;
            plain.resize(input.size());
            ASSERT_EQ(RunKernel(name, src, plain, w, h, P.get()), 0);
        }
        MP_UI_SetAdaptiveLumPerPixelMode(0x100);
        Image reference;
        for (int threads : {1, 8})
        {
            MP_UI_SetIdealThreadCount(threads);
            ParamsPtr P = MakeParams();
            SetCurve(P.get(), 0, kBumpy);
            P->p[0][0] = 0.8f;
            P->p[1][0] = 0.4f;
            P->p[2][0] = 0.3f;
            // Copied before the first run, so that the in-place run starts from the same
            // parameters whatever the filter writes into its block.
            ParamsPtr Q = CopyParams(P.get());
            Image src = input, dst(input.size());
            ASSERT_EQ(RunKernel(name, src, dst, w, h, P.get()), 0);
            Image inPlace = input;
            ASSERT_EQ(RunKernel(name, inPlace, inPlace, w, h, Q.get()), 0);
            EXPECT_EQ(inPlace, dst) << name;
            if (reference.empty())
                reference = dst;
            EXPECT_EQ(dst, reference) << name << " " << threads;
        }
        // Proves that the map has an effect; the equalities above would also hold if the mode were
        // ignored.
        EXPECT_NE(reference, plain) << name;
        // The next filter's plain image is made at the top of the loop and needs the mode off
        // again.
        MP_UI_SetAdaptiveLumPerPixelMode(0);
        MP_UI_SetIdealThreadCount(1);
    }
}
