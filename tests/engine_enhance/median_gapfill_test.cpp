// Median and gap-fill denoise against their per-pixel formulas, borders and panorama wrap, passes and
// progress.
#include <algorithm>
#include <array>

#include "filter_support.h"

using namespace ftest;

namespace
{
// Rebuilds the median and gap-fill results pixel by pixel in plain code and expects the kernels,
// called by name, to return exactly the same integers. Window9 gathers one channel's 3 x 3
// neighbourhood, MedianOf reduces it, and MedianReference and GapfillPass turn a source image into
// the expected one. The comparisons allow no tolerance, so regrouping a float expression here can
// already break a test. Panorama mode is set by a global call before the kernel runs, and the same
// choice goes to the reference as wrap.
class MedianFilter : public FilterTest
{
};

// The nine values of channel c around (x, y): rows clamped, columns clamped or wrapped.
std::array<int, 9> Window9(const Image& img, int w, int h, int x, int y, int c, bool wrap)
{
    std::array<int, 9> v{};
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const int yy = std::clamp(y + dy, 0, h - 1);
            // Adding w first keeps the left operand of % from going negative: with w = 6, x = 0,
            // dx = -1 it is 5 % 6 = 5, the last column.
            const int xx = wrap ? (x + dx + w) % w : std::clamp(x + dx, 0, w - 1);
            v[n++] = img[(static_cast<size_t>(yy) * w + xx) * 3 + c];
        }
    return v;
}

// Takes the array by value because nth_element reorders it; GapfillPass still needs its own
// window.
int MedianOf(std::array<int, 9> v)
{
    std::nth_element(v.begin(), v.begin() + 4, v.end());
    return v[4];
}

// DeNoiseMedian with a mask at 1: out = (int)(m w + x (1 - w)).
Image MedianReference(const Image& src, int w, int h, float wm, bool wrap)
{
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
            {
                const size_t at = (static_cast<size_t>(y) * w + x) * 3 + c;
                const float m = static_cast<float>(MedianOf(Window9(src, w, h, x, y, c, wrap)));
                // The cast cuts the fraction off: m = 100, x = 50, wm = 0.35 give 67.5 and so 67.
                out[at] = static_cast<unsigned short>(static_cast<int>(m * wm + src[at] * (1.0f - wm)));
            }
    return out;
}

// One gap-fill pass with the mask at 1.
Image GapfillPass(const Image& src, int w, int h, float t, float s, const MP_Params* P, bool wrap)
{
    const float f = kInv;
    // Weights in 14-bit fixed point, undone by the >> 14 below. 65535 * 16384 is about 1.07e9, so
    // the weighted sum fits an int while the weights add up to 1.
    const int wr = static_cast<int>(P->lumr * 16384), wg = static_cast<int>(P->lumg * 16384),
              wb = static_cast<int>(P->lumb * 16384);
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t at = (static_cast<size_t>(y) * w + x) * 3;
            const float c[3] = {src[at] * f, src[at + 1] * f, src[at + 2] * f};
            // The centre goes through floats and the window through integers, so d can be slightly
            // above 0 even on a flat area.
            const int Lc = static_cast<int>((P->lumr * c[0] + P->lumg * c[1] + P->lumb * c[2]) * 65535.0f);
            const auto R = Window9(src, w, h, x, y, 0, wrap), G = Window9(src, w, h, x, y, 1, wrap),
                       B = Window9(src, w, h, x, y, 2, wrap);
            int d = 0;
            for (int k = 0; k < 9; ++k)
                d = std::max(d, std::abs(((R[k] * wr + G[k] * wg + B[k] * wb) >> 14) - Lc));
            const float z = d * f;
            // Half-open band: t = 0.05 treats differences from 0.0125 up to but not including
            // 0.05; t = 0.5 starts at 0.02. With t = 0 nothing qualifies, since z < 0 cannot hold.
            const bool treat = std::min(0.02f, t * 0.25f) <= z && z < t;
            for (int ch = 0; ch < 3; ++ch)
            {
                // An untreated pixel still makes the trip to 0..1 and back, so truncation can
                // change it.
                float o = c[ch];
                if (treat)
                {
                    const auto win = Window9(src, w, h, x, y, ch, wrap);
                    int sum = 0;
                    for (int v : win)
                        sum += v;
                    // s is the share of the mean (the factor is 1/9), the rest goes to the median.
                    // Luminance decides whether to treat, but each channel is filtered from its
                    // own window.
                    o = sum * (s * f * 0.11111111f) + MedianOf(win) * (1.0f - s) * f;
                }
                out[at + ch] = static_cast<unsigned short>(std::min(65535, static_cast<int>(o * 65535.0f)));
            }
        }
    return out;
}

// Row 0 holds the weight and row 1 the mask curve; the flat curve gives the mask of 1 that
// MedianReference assumes.
ParamsPtr MedianParams(float w)
{
    ParamsPtr P = MakeParams();
    P->p[0][0] = w;
    SetCurve(P.get(), 1, kFlatOne);
    return P;
}
} // namespace

TEST_F(MedianFilter, WeightZeroKeepsTheImageAndWeightOneTakesTheMedian)
{
    const Image src = Noise(13, 9);
    for (int pano : {0, 1})
        for (float wm : {0.0f, 0.35f, 1.0f})
        {
            MP_UI_SetPanoramaMode(pano);
            ParamsPtr P = MedianParams(wm);
            Image in = src, out(src.size());
            ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseMedian", in, out, 13, 9, P.get()), 0);
            EXPECT_EQ(out, MedianReference(src, 13, 9, wm, pano != 0)) << wm << " pano " << pano;
            // Checked without the reference: m * 0 + x * 1 is exact in float for 16-bit samples.
            if (wm == 0.0f)
            {
                EXPECT_EQ(out, src);
            }
        }
}

TEST_F(MedianFilter, HotPixelAndOnePixelLineAreRemoved)
{
    Image img = Constant(9, 9, 1000, 2000, 3000);
    img[(4 * 9 + 4) * 3 + 0] = 65535; // hot pixel
    // Row 1 matters: a window there, or in rows 0 and 2, holds the line three times out of nine,
    // so the median drops it. In row 0 the clamped row would count twice, six of nine, and the
    // line would survive.
    for (int x = 0; x < 9; ++x)       // a one-pixel line in row 1
        img[(1 * 9 + x) * 3 + 1] = 60000;
    ParamsPtr P = MedianParams(1.0f);
    Image out(img.size());
    ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseMedian", img, out, 9, 9, P.get()), 0);
    EXPECT_EQ(out, Constant(9, 9, 1000, 2000, 3000));
}

TEST_F(MedianFilter, ThinImagesRepeatTheirOwnRowOrColumn)
{
    // A 1-pixel-wide column: each window holds the pixel three times and its two vertical
    // neighbours three times each.
    for (const auto& shape : {std::array<int, 2>{1, 6}, std::array<int, 2>{6, 1}})
    {
        const Image src = Noise(shape[0], shape[1], 5);
        ParamsPtr P = MedianParams(1.0f);
        Image in = src, out(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseMedian", in, out, shape[0], shape[1], P.get()), 0);
        EXPECT_EQ(out, MedianReference(src, shape[0], shape[1], 1.0f, false));
    }
    const Image one = Constant(1, 1, 7, 8, 9);
    Image in = one, out(3);
    ParamsPtr P = MedianParams(1.0f);
    ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseMedian", in, out, 1, 1, P.get()), 0);
    EXPECT_EQ(out, one);
}

TEST_F(MedianFilter, PanoramaSeesTheRightEdgeAndKeepsRowsClamped)
{
    // Column 0 between a bright last column and a bright column 1: the median is bright only when
    // column w - 1 is its left neighbour.
    const int w = 6, h = 3;
    Image img = Constant(w, h, 100, 100, 100);
    for (int y = 0; y < h; ++y)
        for (int x : {1, w - 1})
            for (int c = 0; c < 3; ++c)
                img[(static_cast<size_t>(y) * w + x) * 3 + c] = 50000;
    ParamsPtr P = MedianParams(1.0f);
    for (int pano : {0, 1})
    {
        MP_UI_SetPanoramaMode(pano);
        Image in = img, out(img.size());
        ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseMedian", in, out, w, h, P.get()), 0);
        // Clamped, the window covers columns 0, 0, 1 and has three bright values of nine; wrapped,
        // it covers 5, 0, 1 and has six.
        EXPECT_EQ(out[0], pano ? 50000 : 100) << pano;
        EXPECT_EQ(out, MedianReference(img, w, h, 1.0f, pano != 0));
    }
}

TEST_F(MedianFilter, MaskCurveBlendsByLuminanceAndPostsEveryEighthPack)
{
    // A single thread, so that the progress posts checked at the end come in a fixed order.
    MP_UI_SetIdealThreadCount(1);
    const int w = 4, h = 64 * 9;
    const Image src = Noise(w, h, 11);
    ParamsPtr P = MakeParams();
    P->p[0][0] = 0.6f;
    SetCurve(P.get(), 1, kDiagonal);
    Image in = src, out(src.size());
    ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelDeNoiseMedian", w, h, in.data(), out.data(), 6, 6, P.get(), 3, 0.5f,
                                  0.25f),
              0);
    std::vector<float> table(65536);
    // A curve row interleaves x and y, while this call takes the six x values first and then the
    // six y values.
    MP_cubicSplineTable(0, 65536, table.data(), kDiagonal[0], kDiagonal[2], kDiagonal[4], kDiagonal[6], kDiagonal[8],
                        kDiagonal[10], kDiagonal[1], kDiagonal[3], kDiagonal[5], kDiagonal[7], kDiagonal[9],
                        kDiagonal[11]);
    // 37 shares no factor with the pack height of 64, so the sampled rows fall at different places
    // within their packs.
    for (int y = 0; y < h; y += 37)
        for (int x = 0; x < w; ++x)
        {
            const size_t at = (static_cast<size_t>(y) * w + x) * 3;
            const float own[3] = {float(src[at]), float(src[at + 1]), float(src[at + 2])};
            const float L = P->lumr * own[0] + P->lumg * own[1] + P->lumb * own[2];
            const float a = table[static_cast<int>(L) & 0xFFFF];
            for (int c = 0; c < 3; ++c)
            {
                const float m = static_cast<float>(MedianOf(Window9(src, w, h, x, y, c, false)));
                const float v = m * 0.6f + own[c] * (1.0f - 0.6f);
                // The weight comes first, then the mask: own 1000, median 2000 give v = 1600, and
                // a = 0.5 gives 1300. From a = 1 upwards v is taken as it is.
                const float o = a < 1.0f ? v * a + own[c] * (1.0f - a) : v;
                EXPECT_EQ(out[at + c], static_cast<int>(o)) << x << "," << y;
            }
        }
    // Nine packs of 64 rows: posts after packs 0 and 8.
    ASSERT_EQ(Posts().size(), 2u);
    EXPECT_EQ(Posts()[0].value, 64.0f / h * 0.25f + 0.5f);
    EXPECT_EQ(Posts()[1].value, 1.0f * 0.25f + 0.5f);
}

TEST_F(MedianFilter, GapfillPassesThresholdsAndSmoothing)
{
    const int w = 11, h = 8;
    // Gentle noise around a mid grey, so that the band catches some pixels and not others.
    Image src = Constant(w, h, 30000, 30000, 30000);
    std::mt19937 rng(3);
    // The cast to int comes before the subtraction, as unsigned arithmetic would wrap. Samples lie
    // in 28500..31499, at most 2999 or about 0.046 of the range apart.
    for (auto& v : src)
        v = static_cast<unsigned short>(v + static_cast<int>(rng() % 3000) - 1500);
    // T, iter and S go into rows 0, 1 and 2. The pass count is written by hand, so the kernel's
    // own conversion of iter is tested: 0 still means one pass, 0.3 three, 1 ten.
    struct Case
    {
        float T, iter, S;
        int passes;
    };
    const Case cases[] = {{0.0f, 0.3f, 0.5f, 3}, {0.05f, 0.0f, 0.0f, 1}, {0.05f, 0.0f, 1.0f, 1},
                          {0.08f, 1.0f, 0.7f, 10}, {0.04f, 0.3f, 0.3f, 3}};
    for (int pano : {0, 1})
        for (const Case& c : cases)
        {
            MP_UI_SetPanoramaMode(pano);
            ParamsPtr P = MakeParams();
            P->p[0][0] = c.T;
            P->p[1][0] = c.iter;
            P->p[2][0] = c.S;
            SetCurve(P.get(), 3, kFlatOne);
            Image expect = src;
            for (int j = 0; j < c.passes; ++j)
            {
                // Threshold and smoothing fade linearly, and each pass reads the previous one's
                // output: T = 0.04 in three passes runs at 0.04, 0.0267 and 0.0133.
                const float k = static_cast<float>(c.passes - j);
                expect = GapfillPass(expect, w, h, c.T * k / c.passes, c.S * k / c.passes, P.get(), pano != 0);
            }
            Posts().clear();
            Image in = src, out(src.size());
            ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelDeNoiseGapfill", w, h, in.data(), out.data(), 6, 6, P.get(),
                                          2, 0.0f, 1.0f),
                      0);
            EXPECT_EQ(out, expect) << c.T << " " << c.iter << " " << c.S << " pano " << pano;
            ASSERT_EQ(Posts().size(), static_cast<size_t>(c.passes));
            EXPECT_EQ(Posts().back().value, 1.0f);
            if (c.T == 0.0f) // nothing treated: only the trip through 0..1
            {
                // Three passes must give the value of a single trip, so repeated passes may not
                // wear the samples down.
                for (size_t i = 0; i < src.size(); ++i)
                    ASSERT_EQ(out[i], static_cast<int>(src[i] * kInv * 65535.0f));
            }
        }
}

TEST_F(MedianFilter, GapfillPureMedianAndPureMean)
{
    // One treated pixel: a 3 x 3 block where only the centre differs slightly.
    const int w = 3, h = 3;
    Image src = Constant(w, h, 20000, 20000, 20000);
    // The corner is what gets the centre treated: the green offset of 300 alone is about 0.005,
    // below the lower limit of 0.02 that T = 0.5 gives.
    const unsigned short corner[3] = {23000, 23000, 23000};
    for (int c = 0; c < 3; ++c)
        src[c] = corner[c]; // pixel (0, 0)
    src[(4) * 3 + 1] = 20300;
    for (float S : {0.0f, 1.0f})
    {
        ParamsPtr P = MakeParams();
        P->p[0][0] = 0.5f;
        P->p[2][0] = S;
        SetCurve(P.get(), 3, kFlatOne);
        Image in = src, out(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseGapfill", in, out, w, h, P.get()), 0);
        // The centre's green: window values 20300 once, 23000 (corner) once, the rest 20000.
        const int mean = (20300 + 23000 + 7 * 20000);
        const float f = kInv;
        // The variable mean holds the sum, 183300; a ninth of it is 20366.67. The median is 20000,
        // as seven of the nine values are.
        const float expect = S == 0.0f ? 20000 * f : mean * (1.0f * f * 0.11111111f);
        EXPECT_EQ(out[4 * 3 + 1], static_cast<int>(expect * 65535.0f)) << S;
    }
}
