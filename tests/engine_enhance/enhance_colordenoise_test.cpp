// Colour denoise and detail recovery against references written from their formulas, over sizes,
// thread counts and panorama modes; radius rounding, the strips, and the unchanged cases.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "filter_support.h"

using namespace ftest;

namespace
{
// Checks colour denoise and detail recovery against direct implementations that share one window
// walk. WindowOf derives radius, step and weight scale from the parameters, Plane makes the
// integer luminance, and Visit hands each weighted neighbour to the averaging code of
// ColorReference or RecoverReference. Colour denoise reads only src, whereas recovery reads the
// image before from src and the current result from dst, then overwrites dst. Exact equality is
// expected, so the references keep to a fixed order of float operations.
struct Window
{
    int R, step;
    float k;
};

// third selects the colour filter's window, a third of the size recovery gets from the same
// slider. Both conversions to whole numbers round down.
Window WindowOf(const MP_Params* P, bool third)
{
    float base = 50.0f * P->p[0][0];
    if (third)
        base = base / 3.0f;
    int r = static_cast<int>(base * P->previewscalingfactor * P->unit_kernel_multiplier);
    // The radius must be a multiple of the step of 4, so that a walk from -R passes through the
    // centre row.
    r -= r % 4;
    // A radius that rounds to 0 becomes 1 and is sampled at each pixel. The scale is the general
    // formula for R = 1: 65535 / 2.
    if (r < 1)
        return {1, 1, 32767.5f};
    // Spreads squared distances from 0 to 2 R * R over the weight table. With R = 4 the offset (4,
    // 0) lands on entry 32767 and (4, 4) on the last one, 65535.
    return {r, 4, 65535.0f / (2.0f * static_cast<float>(r) * static_cast<float>(r))};
}

std::vector<float> Mask(const MP_Params* P)
{
    std::vector<float> mask(65536);
    const float* c = P->p[2];
    // Even curve slots are the x values and odd ones the y values. The spline call takes them as
    // two groups.
    MP_cubicSplineTable(0, 65536, mask.data(), c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5], c[7],
                        c[9], c[11]);
    return mask;
}

std::vector<int> Plane(const Image& img, const MP_Params* P)
{
    // Each weight is truncated to 14 fractional bits, so the sum can be slightly below the float
    // luminance. With weights adding up to at most 1 the largest sum is 65535 * 16384, which still
    // fits an int.
    const int wr = static_cast<int>(P->lumr * 16384.0f), wg = static_cast<int>(P->lumg * 16384.0f),
              wb = static_cast<int>(P->lumb * 16384.0f);
    std::vector<int> L(img.size() / 3);
    for (size_t i = 0; i < L.size(); ++i)
        L[i] = (img[i * 3] * wr + img[i * 3 + 1] * wg + img[i * 3 + 2] * wb) >> 14;
    return L;
}

// f(weight, index) over the window of (x, y), clipping or wrapping at every pixel.
template <typename F>
void Visit(const Window& win, const MP_Params* P, int x, int y, int w, int h, bool pano, F f)
{
    // Clipping moves the first row down in whole steps, so the walk stays on the grid through the
    // centre: R = 8, step 4 and y = 3 go from -8 to 0. With panorama on it starts at the image's
    // first row, here -3, and continues with 1 and 5. Rows never wrap, only columns do.
    int top = -win.R;
    if (y - win.R < 0)
    {
        if (pano)
            top = -y;
        else
            while (y + top < 0)
                top += win.step;
    }
    const int bottom = std::min(win.R, h - 1 - y);
    for (int dy = top; dy <= bottom; dy += win.step)
    {
        // The half width comes from the kernel table, whose centre row is entry 500. It need not
        // be a multiple of the step, so the walk can pass over the centre column.
        const int hw = P->lx[500 + dy];
        for (int dx = -hw; dx <= hw; dx += win.step)
        {
            int col = x + dx;
            // The remainder of a negative number is negative, hence the second step: column -5 in
            // an image 3 wide gives -2, then 1.
            if (pano)
                col = ((col % w) + w) % w;
            else if (col < 0 || col >= w)
                continue;
            // Capped because the half width can exceed R, which puts corner offsets beyond the
            // distance the table is scaled for.
            const int wi = std::min(65535, static_cast<int>(static_cast<float>(dx * dx + dy * dy) * win.k));
            f(MP_exp_table[wi], static_cast<size_t>(y + dy) * w + col);
        }
    }
}

// Averages the neighbours' colours, favouring those of similar luminance, then gives that mean the
// pixel's own luminance. Colour noise is smoothed this way while brightness detail stays.
Image ColorReference(const Image& src, int w, int h, const MP_Params* P, bool pano)
{
    const Window win = WindowOf(P, true);
    const std::vector<float> mask = Mask(P);
    const std::vector<int> L = Plane(src, P);
    const float s = P->p[1][0];
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t at = static_cast<size_t>(y) * w + x;
            const int L0 = L[at];
            float W = 0, S[3] = {0, 0, 0};
            Visit(win, P, x, y, w, h, pano,
                  [&](float wt, size_t q)
                  {
                      // Equal luminance multiplies the weight by 1000 and the largest possible
                      // difference by about 1. The 0.001 prevents a division by zero.
                      const float om =
                          wt * (1.0f / (static_cast<float>(std::abs(L[q] - L0)) * kInv + 0.001f));
                      W += om;
                      for (int c = 0; c < 3; ++c)
                          S[c] += om * static_cast<float>(src[q * 3 + c]);
                  });
            float M[3];
            // A stepped walk can miss a narrow image: half width 5 and step 4 try offsets -5, -1
            // and 3, none of which hits a single column. The pixel's own colour then serves as the
            // mean.
            for (int c = 0; c < 3; ++c)
                M[c] = W > 0 ? S[c] * (1.0f / W) : static_cast<float>(src[at * 3 + c]);
            const float m = mask[L0];
            // Strength and mask are already part of this factor, so the blend below adds the mean
            // without weighting it again. The 0.001 covers a black mean.
            const float scale =
                static_cast<float>(L0) / (P->lumr * M[0] + P->lumg * M[1] + P->lumb * M[2] + 0.001f) * s * m;
            for (int c = 0; c < 3; ++c)
            {
                // With strength or mask at 0 this is the sample itself, in 16-bit units without a
                // trip through 0..1, so the result is exact.
                const float v = static_cast<float>(src[at * 3 + c]) * (1.0f - m * s) + M[c] * scale;
                // The luminance correction can push a saturated channel above the range, so it is
                // capped before the cast.
                out[at * 3 + c] = v > 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(v));
            }
        }
    return out;
}

Image RecoverReference(const Image& before, const Image& current, int w, int h, const MP_Params* P, bool pano)
{
    const Window win = WindowOf(P, false);
    const std::vector<float> mask = Mask(P);
    // Local activity is measured on the current result. The image before contributes only its
    // luminance at the pixel itself.
    const std::vector<int> L = Plane(current, P);
    const float s = P->p[1][0];
    Image out(current.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t at = static_cast<size_t>(y) * w + x;
            float c[3];
            for (int ch = 0; ch < 3; ++ch)
                c[ch] = current[at * 3 + ch] * kInv;
            // Summed from blue to red on purpose. Another order can round differently and break
            // the exact comparison.
            const float Lc = P->lumb * c[2] + (P->lumg * c[1] + P->lumr * c[0]);
            const int i0 = static_cast<int>(65535.0f * Lc);
            float W = 0, Wd = 0;
            Visit(win, P, x, y, w, h, pano,
                  [&](float wt, size_t q)
                  {
                      W += wt;
                      Wd += wt * static_cast<float>(std::abs(i0 - L[q]));
                  });
            // Four times the mean luminance difference, so a mean of 0.1 gives 0.4 and anything
            // from 0.25 up counts as full activity. An empty window counts as flat.
            const float a = W > 0 ? std::clamp((1.0f / W) * kInv * Wd * 4.0f, 0.0f, 1.0f) : 0.0f;
            const float Q = s * a;
            const float Lo = before[at * 3] * kInv * P->lumr + before[at * 3 + 1] * kInv * P->lumg +
                             before[at * 3 + 2] * kInv * P->lumb;
            // Tells how much brighter the pixel was before. With zero luminance the ratio would
            // divide by zero, so Lo is used alone.
            const float rho = Lc > 0 ? Lo / Lc : Lo;
            const float m = mask[i0];
            for (int ch = 0; ch < 3; ++ch)
            {
                // Moves the sample towards its value at the earlier luminance, more so for bright
                // samples. With c = 0.5, Q = 1 and a ratio of 1.2 it is 0.25 + 0.3 = 0.55, and a
                // ratio of 1 leaves c as it is. The limit of 1 keeps the later cast in range.
                const float V = std::min(1.0f, (1.0f - c[ch] * Q) * c[ch] + c[ch] * rho * (c[ch] * Q));
                out[at * 3 + ch] =
                    static_cast<unsigned short>(static_cast<int>((c[ch] * (1.0f - m) + V * m) * 65535.0f));
            }
        }
    return out;
}

// The image before processing, and a smoothed-and-shifted current result of it.
Image Smoothed(const Image& img, int w, int h)
{
    Image out(img.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
            {
                // The first column has no left neighbour and is averaged with itself.
                const int l = x > 0 ? img[(y * w + x - 1) * 3 + c] : img[(y * w + x) * 3 + c];
                // Averages, then darkens by a tenth in whole numbers: 1000 and 2000 give 1500,
                // then 1350.
                out[(y * w + x) * 3 + c] =
                    static_cast<unsigned short>((l + img[(y * w + x) * 3 + c]) / 2 * 9 / 10);
            }
    return out;
}

class ColourDenoise : public FilterTest
{
};
} // namespace

TEST_F(ColourDenoise, MatchesTheFormulasBitForBit)
{
    struct Case
    {
        bool recover;
        float radius, strength;
        int window;
    };
    // The radii come out as 4, 1 and 8 for each filter after rounding. The window values are the
    // unrounded radius or one more than the rounded one, so the kernel table reaches at least as
    // far as the sampling does.
    const Case cases[] = {{false, 0.3f, 1.0f, 5}, {false, 0.0f, 0.6f, 1}, {false, 0.5f, 0.4f, 9},
                          {true, 0.1f, 0.5f, 5},  {true, 0.0f, 1.0f, 1},  {true, 0.17f, 0.8f, 9}};
    // 70 rows are more than one band of 64, so the tallest image also crosses a band border on a
    // single thread.
    const int sizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {6, 6}, {23, 17}, {40, 70}};
    for (const Case& c : cases)
        for (const auto& size : sizes)
            for (int pano : {0, 1})
                for (int threads : {1, 3, 8})
                {
                    const int w = size[0], h = size[1];
                    MP_UI_SetPanoramaMode(pano);
                    MP_UI_SetIdealThreadCount(threads);
                    ParamsPtr P = MakeParams(c.window);
                    Sliders(P.get(), {c.radius, c.strength});
                    SetCurve(P.get(), 2, kBumpy);
                    const Image before = Noise(w, h, static_cast<unsigned>(w * 3 + h));
                    const std::string what = std::string(c.recover ? "Recover" : "Color") + " r " +
                                             std::to_string(c.radius) + " " + std::to_string(w) + "x" +
                                             std::to_string(h) + " pano " + std::to_string(pano) +
                                             " threads " + std::to_string(threads);
                    if (c.recover)
                    {
                        // Derived from the same noise, so that the two inputs relate like an image
                        // and its smoothed result.
                        const Image current = Smoothed(before, w, h);
                        Image src = before, dst = current;
                        ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseRecover", src, dst, w, h, P.get()), 0);
                        ASSERT_EQ(dst, RecoverReference(before, current, w, h, P.get(), pano != 0)) << what;
                    }
                    else
                    {
                        Image src = before, dst(before.size(), 5);
                        ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseColor", src, dst, w, h, P.get()), 0);
                        ASSERT_EQ(dst, ColorReference(before, w, h, P.get(), pano != 0)) << what;
                    }
                }
}

TEST_F(ColourDenoise, RadiusRoundsToMultiplesOfFour)
{
    // DeNoiseColor: 50 p / 3 = 3.x rounds to 0, R = 1 step 1; 4..7 gives R = 4 step 4 (weights with k
    // 65535 / 32: offset (4, 0) at entry 2047).
    struct Case
    {
        float p;
        int R;
        float k;
    };
    // The sliders give 3.5, 4.17 and 7.5 before rounding: just below the first multiple of four,
    // just above it, and just below the second.
    const Case cases[] = {{0.21f, 1, 32767.5f}, {0.25f, 4, 65535.0f / 32.0f}, {0.45f, 4, 65535.0f / 32.0f}};
    for (const Case& c : cases)
    {
        ParamsPtr P = MakeParams(4);
        Sliders(P.get(), {c.p, 1.0f});
        SetCurve(P.get(), 2, kFlatOne);
        EXPECT_EQ(WindowOf(P.get(), true).R, c.R) << c.p;
        Image src = Noise(9, 9), dst(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseColor", src, dst, 9, 9, P.get()), 0);
        // The filter leaves its spatial weights in the shared localexp table, centred at row and
        // column 500. This reads the offset (R, 0) and must come after the run that fills it.
        EXPECT_EQ(localexp[500 * MP_LOCALEXP_SIDE + 500 + c.R],
                  MP_exp_table[std::min(65535, static_cast<int>(static_cast<float>(c.R * c.R) * c.k))])
            << c.p;
        EXPECT_EQ(dst, ColorReference(src, 9, 9, P.get(), false)) << c.p;
    }
}

TEST_F(ColourDenoise, ColorStrengthOrMaskZeroLeavesThePixel)
{
    // Also with more threads than columns: strips of the narrow image stay empty.
    for (int threads : {1, 8})
        for (int zeroMask : {0, 1})
        {
            MP_UI_SetIdealThreadCount(threads);
            ParamsPtr P = MakeParams(5);
            // One of the two factors is zero at a time while the other is at full strength, so
            // each has to cancel the effect by itself.
            Sliders(P.get(), {0.3f, zeroMask ? 1.0f : 0.0f});
            SetCurve(P.get(), 2, zeroMask ? kFlatZero : kFlatOne);
            Image src = Noise(3, 40), dst(src.size());
            ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseColor", src, dst, 3, 40, P.get()), 0);
            EXPECT_EQ(dst, src) << threads << " " << zeroMask;
        }
}

TEST_F(ColourDenoise, RecoverKeepsFlatOrIdenticalImagesAndBlack)
{
    ParamsPtr P = MakeParams(5);
    Sliders(P.get(), {0.1f, 1.0f});
    SetCurve(P.get(), 2, kFlatOne);
    // src = dst: within one unit.
    Image same = Noise(12, 10);
    const Image before = same;
    // The same buffer serves as both inputs and as the output. The luminance ratio is then close
    // to 1, and what remains is rounding from the conversion to 0..1 and back.
    ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseRecover", same, same, 12, 10, P.get()), 0);
    for (size_t i = 0; i < same.size(); ++i)
        ASSERT_LE(std::abs(static_cast<int>(same[i]) - static_cast<int>(before[i])), 1) << i;
    // A flat current result: its float luminance and its Q14 plane differ by a few units, so the
    // activity is about 0.0002 instead of 0 and a pixel moves by at most a few units whatever the
    // image before.
    Image src = Noise(12, 10), flat = Constant(12, 10, 30000, 20000, 10000);
    const Image flatBefore = flat;
    ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseRecover", src, flat, 12, 10, P.get()), 0);
    EXPECT_EQ(flat, RecoverReference(src, flatBefore, 12, 10, P.get(), false));
    for (size_t i = 0; i < flat.size(); ++i)
        ASSERT_LE(std::abs(static_cast<int>(flat[i]) - static_cast<int>(flatBefore[i])), 4) << i;
    // A black current pixel stays black.
    Image cur = Noise(6, 6, 4);
    // Only this pixel is black and its neighbours are noise, so the activity is not zero. It stays
    // black because each term of the result is multiplied by the current sample.
    cur[0] = cur[1] = cur[2] = 0;
    Image old = Noise(6, 6, 5);
    ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseRecover", old, cur, 6, 6, P.get()), 0);
    EXPECT_EQ(cur[0], 0);
    EXPECT_EQ(cur[1], 0);
    EXPECT_EQ(cur[2], 0);
}

TEST_F(ColourDenoise, ColorProgressEveryFourthBandAtTheBandsEnd)
{
    MP_UI_SetIdealThreadCount(1);
    ParamsPtr P = MakeParams(1);
    // A radius of 0 keeps the window small. Only the posts matter here, not the pixels.
    Sliders(P.get(), {0.0f, 0.5f});
    SetCurve(P.get(), 2, kFlatOne);
    // 384 rows, one thread: 6 bands of 64 rows; posts after bands 0 and 4.
    Image src = Noise(2, 384), dst(src.size());
    ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelDeNoiseColor", 2, 384, src.data(), dst.data(), 6, 6, P.get(),
                                  3, 0.0f, 1.0f),
              0);
    ASSERT_EQ(Posts().size(), 2u);
    // The value is the share of rows finished when the band ends: band 0 ends at row 64 and band 4
    // at row 320.
    EXPECT_FLOAT_EQ(Posts()[0].value, 64.0f / 384.0f);
    EXPECT_FLOAT_EQ(Posts()[1].value, 320.0f / 384.0f);
}
