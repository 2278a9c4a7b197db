// Variance, min-max and iterative denoise against references written from the formulas; the split
// window pass against a pass that clips every pixel, also on images narrower than the window.
#include <algorithm>
#include <cmath>

#include "filters/enhance/MP_filter_denoise.h"
#include "kernels/MP_kernels.h"
#include "filter_support.h"

namespace filter_denoise_test
{
using namespace ftest;

namespace
{
class FilterDenoise : public FilterTest
{
};

// Evaluates the curve at the one entry k, which must lie in 0 .. 65535. The table is static to
// keep 256 KB off the stack, and calls share it, so nothing but entry k may be read after a call.
float Mask(const float* row, int k)
{
    static float table[65536];
    MP_cubicSplineTable(k, k + 1, table, row[0], row[2], row[4], row[6], row[8], row[10], row[1], row[3],
                        row[5], row[7], row[9], row[11]);
    return table[k];
}

// Same fixed-point luminance as a kernel's plane: truncated 14-bit weights, then a shift by 14. A
// red sample of 1 with green and blue 0 comes out as 0 as long as the red weight is below 1.
std::vector<int> Plane(const Image& src, const MP_Params* P)
{
    const int wr = static_cast<int>(P->lumr * 16384), wg = static_cast<int>(P->lumg * 16384),
              wb = static_cast<int>(P->lumb * 16384);
    std::vector<int> plane(src.size() / 3);
    for (size_t i = 0; i < plane.size(); ++i)
        plane[i] = (src[i * 3] * wr + src[i * 3 + 1] * wg + src[i * 3 + 2] * wb) >> 14;
    return plane;
}

// Every pixel with its window clipped to the image (or wrapped in panorama mode), step 1.
Image VarianceReference(const Image& src, int w, int h, const MP_Params* P, bool pano)
{
    // The slider times 50, truncated: 0.06 gives 3 and 0.05 gives int(2.5) = 2 with both scale
    // factors 1. The next line raises 0 to 1, so k has no division by zero.
    const int r = static_cast<int>(50.0f * P->p[0][0] * P->previewscalingfactor * P->unit_kernel_multiplier);
    const int R = std::max(r, 1);
    const float k = 65535.0f / (2.0f * R * R);
    // Keeps the exponent between 0.001 and 1. At exactly 0, pow(0, 0) would be 1 and equal pixels
    // would count as full contrast.
    const float e = P->p[1][0] * 0.999f + 0.001f;
    const std::vector<int> plane = Plane(src, P);
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int L0 = plane[y * w + x];
            float sw = 0, sc = 0, s3[3] = {0, 0, 0};
            for (int dy = -R; dy <= R; ++dy)
            {
                // Rows are clipped in both modes; panorama wrapping concerns columns alone.
                if (y + dy < 0 || y + dy >= h)
                    continue;
                const int hw = P->lx[500 + dy];
                for (int dx = -hw; dx <= hw; ++dx)
                {
                    int xx = x + dx;
                    if (pano)
                        xx = ((xx % w) + w) % w;
                    else if (xx < 0 || xx >= w)
                        continue;
                    const int L1 = plane[(y + dy) * w + xx];
                    const float ad = std::abs(L1 - L0) * kInv;
                    // The index is capped because the caller's row table may be wider than R: at R
                    // = 2 an offset of 4 columns would give 131070.
                    const float W = MP_exp_table[std::min(
                        65535, static_cast<int>(static_cast<float>(dx * dx + dy * dy) * k))];
                    // Equal luminance gives a factor of 1 / 0.05 = 20, a full-range difference
                    // about 0.95, so similar pixels dominate the mean.
                    const float om = W * (1.0f / (ad + 0.05f));
                    sw += om;
                    sc += om * std::pow(ad, e);
                    const unsigned short* q = &src[(static_cast<size_t>(y + dy) * w + xx) * 3];
                    for (int c = 0; c < 3; ++c)
                        s3[c] += om * q[c];
                }
            }
            // No guard is needed: the step is 1, so the centre pixel is in its own window with a
            // factor of 20 and sw stays above 0.
            const float inv = 1.0f / sw;
            // Weighted mean of the luminance differences after the power, used as a measure of
            // contrast. The pixel keeps the share C and the window mean gets 1 - C, so flat areas
            // are smoothed and edges are kept.
            const float C = inv * sc;
            const float f = inv * (1.0f - C);
            const float m = Mask(P->p[2], L0);
            for (int c = 0; c < 3; ++c)
            {
                const float s = src[(static_cast<size_t>(y) * w + x) * 3 + c];
                out[(static_cast<size_t>(y) * w + x) * 3 + c] =
                    static_cast<unsigned short>(static_cast<int>(s * (1.0f - m) + (s3[c] * f + s * C) * m));
            }
        }
    return out;
}

// One min-max pass with strength V and the mask row.
Image MinMaxReference(const Image& src, int w, int h, const MP_Params* P, float V, const float* mask,
                      bool pano)
{
    const std::vector<int> plane = Plane(src, P);
    // Both rise with V: d reduces how strongly the spread counts as an edge, b is the share of the
    // correction that is applied. At V = 0, b is 0 and the gain is 1.
    const float d = std::pow(V, 4.0f), b = std::pow(V, 0.25f);
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            int mx = 0, mn = 65535, sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    // Rows repeat the edge in both modes, columns repeat it or wrap, so the sum
                    // always has nine values, as the factor 0.111111 below expects. Adding w once
                    // is enough for the wrap because dx is at least -1.
                    const int yy = std::clamp(y + dy, 0, h - 1);
                    const int xx = pano ? (x + dx + w) % w : std::clamp(x + dx, 0, w - 1);
                    const int L = plane[yy * w + xx];
                    mx = std::max(mx, L);
                    mn = std::min(mn, L);
                    sum += L;
                }
            const int L0 = plane[y * w + x];
            float g = 1.0f;
            // A pixel of luminance 0 or a window without spread keeps a gain of 1. Otherwise the
            // quotient on a black pixel would divide by 0.001 alone.
            if (L0 != 0 && mx != mn)
            {
                // Spread of the window, amplified 11 times at d = 0 and once at d = 1, and capped
                // at 1. At 1 the window counts as an edge and the pixel is kept.
                const float H = std::min(1.0f, (mx - mn) * kInv * ((1.0f - d) * 10.0f + 1.0f));
                const float T = 0.111111f / (L0 + 0.001f);
                // sum * T is the window mean over the pixel's luminance. With b = 1, H = 0.25 and
                // a quotient of 1.2 the gain is 0.9 + 0.25 = 1.15.
                g = 1.0f - b + (static_cast<float>(sum) * T * (1.0f - H) + H) * b;
            }
            const float m = Mask(mask, L0);
            // The same gain applies to all channels. The product is limited to 0 .. 65535 before
            // the conversion, which would otherwise wrap.
            for (int c = 0; c < 3; ++c)
            {
                const float v = src[(static_cast<size_t>(y) * w + x) * 3 + c] * (1.0f - m + m * g);
                out[(static_cast<size_t>(y) * w + x) * 3 + c] =
                    v < 0 ? 0 : (v > 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(v)));
            }
        }
    return out;
}

// Slider 0 is the radius, slider 1 the exponent and row 2 the mask. The row window is given
// separately and need not match the radius.
ParamsPtr VarianceParams(float radius, float sharp, int windowRadius)
{
    ParamsPtr P = MakeParams(windowRadius);
    P->p[0][0] = radius;
    P->p[1][0] = sharp;
    SetCurve(P.get(), 2, kBumpy);
    return P;
}
} // namespace

TEST_F(FilterDenoise, VarianceSplitPassEqualsTheClippedReference)
{
    struct Case
    {
        int w, h;
        float radius;
        int windowRadius; // the caller's lx, odd half-widths can reach beyond R
    };
    // Several windows are wider than their image, so left and right clipping meet in one row. The
    // last case has radius 2 with a window of radius 4 and so reaches beyond R.
    const Case cases[] = {{17, 9, 0.06f, 3}, {5, 6, 0.1f, 5}, {3, 4, 0.04f, 2},
                          {1, 5, 0.02f, 1},  {9, 3, 0.0f, 1}, {24, 7, 0.05f, 4}};
    for (const Case& c : cases)
        for (int pano : {0, 1})
            for (int threads : {1, 3})
            {
                MP_UI_SetPanoramaMode(pano);
                MP_UI_SetIdealThreadCount(threads);
                ParamsPtr P = VarianceParams(c.radius, 0.3f, c.windowRadius);
                // One seed for all runs of a case: the result must not depend on the thread count.
                Image src = Noise(c.w, c.h, 9), dst(src.size());
                ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseVariance", src, dst, c.w, c.h, P.get()), 0);
                EXPECT_EQ(dst, VarianceReference(src, c.w, c.h, P.get(), pano != 0))
                    << c.w << "x" << c.h << " pano " << pano << " threads " << threads;
            }
}

TEST_F(FilterDenoise, VarianceRadiusZeroUsesRadiusOne)
{
    ParamsPtr P = VarianceParams(0.0f, 0.25f, 1);
    Image src = Noise(6, 6), dst(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseVariance", src, dst, 6, 6, P.get()), 0);
    // k = 65535 / 2 = 32767.5
    EXPECT_EQ(localexp[500 * 1001 + 501], MP_exp_table[32767]);
    EXPECT_EQ(localexp[501 * 1001 + 501], MP_exp_table[65535]);
    EXPECT_EQ(localexp[499 * 1001 + 500], MP_exp_table[32767]);
}

TEST_F(FilterDenoise, VarianceKeepsAConstantImageUpToOneUnit)
{
    ParamsPtr P = VarianceParams(0.1f, 0.25f, 5);
    // A mask of 1 replaces the uneven curve, so the full filter result is what gets compared.
    SetCurve(P.get(), 2, kFlatOne);
    Image src = Constant(11, 7, 65535, 30001, 1), dst(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseVariance", src, dst, 11, 7, P.get()), 0);
    // The mean of equal samples can fall just below their value and lose one unit when truncated,
    // but it must not rise. The three channels cover both ends of the range.
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_TRUE(dst[i] == src[i] || dst[i] + 1 == src[i]) << i << ": " << dst[i];
}

TEST_F(FilterDenoise, VarianceReportsAfterEveryPack)
{
    // Fixes the thread count, on which the number of packs and therefore of posts depends.
    MP_UI_SetIdealThreadCount(2);
    ParamsPtr P = VarianceParams(0.02f, 0.25f, 1);
    const int w = 4, h = 300; // 2 packs of 2 slices
    Image src = Noise(w, h), dst(src.size());
    ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelDeNoiseVariance", w, h, src.data(), dst.data(), 6, 6, P.get(),
                                  4, 0.0f, 1.0f),
              0);
    ASSERT_EQ(Posts().size(), 2u);
    EXPECT_EQ(Posts()[1].value, 1.0f);
}

TEST_F(FilterDenoise, MinMaxFollowsTheRuleWithAndWithoutPanorama)
{
    // Eight columns; and 29, whose columns 1 .. 24 go eight at a time where the processor can, with the
    // planted pixels inside those blocks and four columns left over.
    for (const int w : {8, 29})
    {
        const int h = 5;
        Image src = Noise(w, h, 21);
        // Equal plane values around one corner and a pixel of luminance 0 whose samples are not all 0.
        for (int y = 3; y < 5; ++y)
            for (int x = 5; x < 8; ++x)
                for (int c = 0; c < 3; ++c)
                    src[(static_cast<size_t>(y) * w + x) * 3 + c] = 20000;
        // Luminance truncates to 0 while the red sample is 1, so a gain other than 1 could show in
        // the output.
        src[(1 * w + 1) * 3] = 1;
        src[(1 * w + 1) * 3 + 1] = 0;
        src[(1 * w + 1) * 3 + 2] = 0;
        // Inside the blocks: a pixel of luminance 0 in a window of small spread, where the stretch
        // would be far from 1.
        if (w > 8)
            for (int y = 1; y < 4; ++y)
                for (int x = 10; x < 13; ++x)
                {
                    // The window around (11, 2) has one grey corner of 400, so it is not flat and
                    // only the rule for luminance 0 keeps its centre. Without that rule the
                    // quotient would be about 400 * 111 = 44000.
                    unsigned short* px = &src[(static_cast<size_t>(y) * w + x) * 3];
                    const unsigned short level = y == 3 && x == 12 ? 400 : 0;
                    px[0] = std::max<unsigned short>(level, 1);
                    px[1] = px[2] = level;
                }
        for (int pano : {0, 1})
            for (float p : {0.0f, 0.3f, 1.0f})
            {
                MP_UI_SetPanoramaMode(pano);
                ParamsPtr P = MakeParams();
                P->p[0][0] = p;
                SetCurve(P.get(), 1, kBumpy);
                // A fresh copy for each run, because the in-place run below overwrites it.
                Image in = src, dst(src.size());
                ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseMinMax", in, dst, w, h, P.get()), 0);
                // The kernel's strength for the slider: 0 stays 0, 0.3 gives about 0.73 and 1
                // gives 0.99.
                const float V = std::pow(p, 0.25f) * 0.99f;
                EXPECT_EQ(dst, MinMaxReference(src, w, h, P.get(), V, kBumpy, pano != 0))
                    << w << " " << pano << " " << p;
                // Kept pixels: luminance 0, and the flat corner (with a mask of 1 at their luminance or not).
                EXPECT_EQ(dst[(1 * w + 1) * 3], 1);
                if (w > 8)
                {
                    EXPECT_EQ(dst[(2 * w + 11) * 3], 1);
                }
                // In place, as the merge runs it.
                ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseMinMax", in, in, w, h, P.get()), 0);
                // Each pixel reads the rows above and below, so a kernel that reads back its own
                // finished rows would differ here.
                EXPECT_EQ(in, dst) << w << " " << pano << " " << p;
            }
    }
}

TEST_F(FilterDenoise, MinMaxWithStrengthZeroAndMaskOneLeavesTheImage)
{
    ParamsPtr P = MakeParams();
    // Strength 0 makes b = 0 and the gain 1, so even a full mask changes nothing.
    P->p[0][0] = 0.0f;
    SetCurve(P.get(), 1, kFlatOne);
    Image src = Noise(9, 7), dst(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseMinMax", src, dst, 9, 7, P.get()), 0);
    EXPECT_EQ(dst, src);
    // Now the strength is 1 but the window has no spread, so the gain is 1 for a different reason.
    Image flat = Constant(4, 4, 100, 50000, 7), out(flat.size());
    P->p[0][0] = 1.0f;
    ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseMinMax", flat, out, 4, 4, P.get()), 0);
    EXPECT_EQ(out, flat);
}

TEST_F(FilterDenoise, MinMaxPanoramaColumnZeroUsesTheLastColumn)
{
    const int w = 5, h = 3;
    Image a = Constant(w, h, 30000, 30000, 30000), b = a;
    // Column 0 sees columns 0 and 1, and column 4 only by wrapping. The images differ in column 4
    // alone, so different results at pixel 0 prove the wrap.
    a[3 * 2] = 31000; // a small bump at (2, 0), b keeps the column w-1 differing
    b[3 * 2] = 31000;
    for (int y = 0; y < h; ++y)
        for (int c = 0; c < 3; ++c)
            b[(static_cast<size_t>(y) * w + w - 1) * 3 + c] = 30500;
    for (int pano : {0, 1})
    {
        MP_UI_SetPanoramaMode(pano);
        ParamsPtr P = MakeParams();
        P->p[0][0] = 0.8f;
        SetCurve(P.get(), 1, kFlatOne);
        Image da(a.size()), db(b.size());
        ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseMinMax", a, da, w, h, P.get()), 0);
        ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseMinMax", b, db, w, h, P.get()), 0);
        EXPECT_EQ(da[0] != db[0], pano == 1) << pano;
    }
}

TEST_F(FilterDenoise, IterativePassesAndStrengths)
{
    EXPECT_EQ(MP::DeNoiseIterativePasses(0.0f), 1);
    EXPECT_EQ(MP::DeNoiseIterativePasses(1.0f), 10);
    // int(0.334 * 9 + 1.01) = int(4.016) = 4.
    EXPECT_EQ(MP::DeNoiseIterativePasses(0.334f), 4);
    EXPECT_EQ(MP::DeNoiseIterativePasses(5.0f), 10); // from a preset
    const float S = 0.99f * 0.6f;
    EXPECT_EQ(MP::DeNoiseIterativeStrength(0.6f, 0, 4), S);
    // The strength falls by S / 4 with each of the four passes: 0.594 in the first, 0.1485 in the
    // last, so it does not reach 0.
    EXPECT_EQ(MP::DeNoiseIterativeStrength(0.6f, 3, 4), S - 3.0f * S / 4.0f);
}

TEST_F(FilterDenoise, IterativeEqualsVarianceThenItsMinMaxPasses)
{
    // Declared outside the loop, since the progress checks after it use the posts of the last run.
    std::vector<Post> p;
    for (int pano : {0, 1})
    {
        MP_UI_SetPanoramaMode(pano);
        MP_UI_SetIdealThreadCount(2);
        Posts().clear();
        const int w = 13, h = 8;
        ParamsPtr P = MakeParams(3);
        // The sliders give radius 3, four min-max passes and strength 0.7; here the mask is in row
        // 3.
        P->p[0][0] = 0.06f;
        P->p[1][0] = 0.334f;
        P->p[2][0] = 0.7f;
        SetCurve(P.get(), 3, kBumpy);
        Image src = Noise(w, h, 4), dst(src.size());
        ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelDeNoiseIterative", w, h, src.data(), dst.data(), 6, 6,
                                      P.get(), 1, 0.2f, 0.6f),
                  0);
        p = Posts();
        // The variance pass with the strength as its exponent and the mask of row 3.
        ParamsPtr V = CopyParams(P.get());
        // The variance kernel reads its exponent from row 1 and its mask from row 2, so the values
        // are moved there in a copy and P stays intact for the min-max passes.
        V->p[1][0] = P->p[2][0];
        std::memcpy(V->p[2], P->p[3], sizeof(V->p[2]));
        Image A(src.size());
        ASSERT_EQ(MP_calcPixelDeNoiseVariance(w, h, src.data(), A.data(), 6, 6, V.get()), 0);
        // Each pass takes the result of the one before, so the order of the falling strengths
        // matters.
        for (int i = 0; i < 4; ++i)
            A = MinMaxReference(A, w, h, P.get(), MP::DeNoiseIterativeStrength(0.7f, i, 4), kBumpy,
                                pano != 0);
        // The final trip to unit scale and back truncates and lowers some samples by one; without
        // it the comparison would fail on those values.
        for (unsigned short& s : A)
            s = static_cast<unsigned short>(static_cast<int>(s * kInv * 65535.0f));
        EXPECT_EQ(dst, A) << pano;
    }
    // Progress: the variance pass in the first half, then one post per min-max pass, the last at the end.
    ASSERT_GE(p.size(), 5u);
    // Four min-max posts follow the last variance post, so that one is fifth from the end. With
    // start 0.2 and length 0.6 the half is at 0.5 and the end at 0.8. The sums are written out
    // because the comparison is exact.
    EXPECT_EQ(p[p.size() - 5].value, 0.2f + 0.3f); // variance pass ends at the half
    EXPECT_EQ(p.back().value, 1.0f * 0.3f + (0.2f + 0.3f));
    EXPECT_EQ(MP::_progressstart, 0.2f) << "restored for the caller";
}

TEST_F(FilterDenoise, IterativeWithZeroMaskOnlyLowersTheConvertedValues)
{
    // All 65536 sample values; with a mask of 0 only the final conversion changes anything.
    Image src(21846 * 3, 0);
    for (int k = 0; k < 65536; ++k)
        src[k] = static_cast<unsigned short>(k);
    ParamsPtr P = MakeParams(1);
    P->p[0][0] = 0.0f;
    P->p[1][0] = 0.0f;
    P->p[2][0] = 0.5f;
    // With m = 0 the variance pass returns its input, and the single min-max pass has a factor of
    // exactly 1.
    SetCurve(P.get(), 3, kFlatZero);
    Image dst(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseIterative", src, dst, 21846, 1, P.get()), 0);
    int changed = 0, first = -1;
    for (int k = 0; k < 65536; ++k)
        if (dst[k] != k)
        {
            // A changed sample may drop by one unit and no more. The count of 512 and the first
            // value 257 pin the single-precision rounding, so a reordered or more precise
            // conversion would show here.
            ASSERT_EQ(dst[k], k - 1) << k;
            if (first < 0)
                first = k;
            ++changed;
        }
    EXPECT_EQ(changed, 512);
    EXPECT_EQ(first, 257);
}
} // namespace filter_denoise_test
