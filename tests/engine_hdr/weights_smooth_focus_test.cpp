// Weight-map smoothing and the focus-stacking operators.
#include "weights_support.h"

#include <algorithm>
#include <string>

#include "sampling/MP_zoom.h"

using namespace wtest;

namespace
{
// Compares the smoothing kernel and the focus operators with reference results worked out in the
// tests themselves. The smoothing tests send a map through smooth and hold it against fixed
// numbers or against onePass, which can be chained when passes build on each other. The focus
// tests build a parameter block and an image, call run, and compare each stored 16-bit weight with
// a formula, a bound or an average of separately computed levels. Panorama mode is engine-wide
// state: a test that loops over it sets it before each call, and the base fixture puts it back to
// 0.
class WeightsSmooth : public WeightsTest
{
protected:
    // Source and destination are maps with one unsigned short per pixel, hence 2 and 2 as pixel
    // sizes, where the operators called through run read 6-byte pixels. Passing the same pointer
    // twice smooths in place.
    static int smooth(int w, int h, unsigned short* src, unsigned short* dst, float total, float passes)
    {
        // The kernel reads total and passes from p[0][0] and p[1][0], the slots that makeParams
        // calls radius and halo. The other three arguments stay the same for all smoothing tests.
        auto P = makeParams(total, passes, 0.5f, 0.5f, 1.0f);
        return MP_UI_executeKernel("MP_calcPixelHDRlinBlurHorVer", w, h, src, dst, 2, 2, P.get(), -1, 0.0f, 0.0f);
    }
};

// A constant map stays constant but loses a little to the integer shifts. With total 2 and one
// pass R is 2 and the factor is 65536 / 4 = 16384: four samples of 65535 sum to 262140, >> 8 gives
// 1023, and 16384 * 1023 >> 8 is 65472. The column step yields 65472 again. For 1000 the sum 4000
// becomes 15, which gives 960.
TEST_F(WeightsSmooth, ConstantMapsLoseTheFormulasRounding)
{
    struct Case
    {
        float total, passes;
        unsigned short in, out;
    } const cases[] = {{2.0f, 1.0f, 65535, 65472}, {2.0f, 1.0f, 1000, 960}, {1.0f, 1.0f, 65535, 65408},
                       {50.0f, 1.0f, 65535, 65459}}; // R = 50: 65497 after the rows, 65459 after the columns
    for (const Case& c : cases)
    {
        // 60 by 55 leaves room for R = 50, because the radius is limited to width - 1 = 59. The
        // fill of 7 differs from every expected value, so a pixel that was not written shows up.
        Map src(60 * 55, c.in), dst(60 * 55, 7);
        EXPECT_EQ(0, smooth(60, 55, src.data(), dst.data(), c.total, c.passes));
        for (unsigned short v : dst)
            ASSERT_EQ(c.out, v) << c.total << " " << c.in;
    }
}

// The running means written from the definition: 2R samples x - R + 1 .. x + R, edges clamped (or
// wrapped along rows in panorama mode), (h (sum >> 8)) >> 8.
Map onePass(const Map& in, int w, int h, int R, bool wrap)
{
    // R must be at least 1 here. The factor is cut to an integer before use, so for R = 50 it is
    // 655 rather than 655.36, and that is the larger part of the loss in the last constant case.
    const int div = 65536 / (2 * R);
    Map mid(in.size()), out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            int sum = 0;
            for (int k = x - R + 1; k <= x + R; ++k)
            {
                // In C++ the remainder of a negative k is negative or zero, so w is added before
                // the second remainder: k = -1 with w = 21 becomes 20.
                const int xx = wrap ? ((k % w) + w) % w : std::min(std::max(k, 0), w - 1);
                sum += in[static_cast<size_t>(y) * w + xx];
            }
            mid[static_cast<size_t>(y) * w + x] = static_cast<unsigned short>((div * (sum >> 8)) >> 8);
        }
    // The columns are averaged from the finished rows in mid, not from the input. This direction
    // clamps in both modes, as a panorama closes only from left to right.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            int sum = 0;
            for (int k = y - R + 1; k <= y + R; ++k)
                sum += mid[static_cast<size_t>(std::min(std::max(k, 0), h - 1)) * w + x];
            out[static_cast<size_t>(y) * w + x] = static_cast<unsigned short>((div * (sum >> 8)) >> 8);
        }
    return out;
}

TEST_F(WeightsSmooth, PassesFollowTheRunningMeanInPlaceAndApart)
{
    // Different, odd sizes make a mix-up of rows and columns visible. The height of 13 is also
    // below the radius of 20 used further down, so the column window runs past both ends of the
    // map.
    const int w = 21, h = 13;
    Map map(static_cast<size_t>(w) * h);
    // The factor is odd, so the 273 values are all different and neighbours lie far apart; a
    // window shifted by one sample changes the result.
    for (size_t i = 0; i < map.size(); ++i)
        map[i] = static_cast<unsigned short>((i * 7919u) % 65536u);
    for (int pano : {0, 1})
    {
        MP_UI_SetPanoramaMode(pano);
        // in place: pass 2 smooths pass 1
        Map inPlace = map;
        // Total is divided among the passes: 4 over 2 passes gives R = 2 for each of them, the
        // radius handed to onePass below.
        EXPECT_EQ(0, smooth(w, h, inPlace.data(), inPlace.data(), 4.0f, 2.0f));
        EXPECT_EQ(onePass(onePass(map, w, h, 2, pano), w, h, 2, pano), inPlace);
        // apart: every pass computes the same map again
        Map apart(map.size(), 0);
        Map src = map;
        EXPECT_EQ(0, smooth(w, h, src.data(), apart.data(), 4.0f, 2.0f));
        EXPECT_EQ(onePass(map, w, h, 2, pano), apart);
        // With separate buffers the source must come back unchanged; that is also why each pass
        // starts again from the same input.
        EXPECT_EQ(map, src);
        // a radius beyond the width is cut to width - 1
        Map wide = map;
        EXPECT_EQ(0, smooth(w, h, wide.data(), wide.data(), 40.0f, 1.0f));
        EXPECT_EQ(onePass(map, w, h, w - 1, pano), wide);
    }
}

// The window reaches R samples to the right but only R - 1 to the left. With R = 2 the last
// column, 15, averages columns 14 to 17. Wrapped, column 16 is the bright column 0 and the result
// is 16320; clamped, columns 16 and 17 repeat the dark column 15 and the result is 0.
TEST_F(WeightsSmooth, BrightColumnWrapsOnlyInPanoramaMode)
{
    const int w = 16, h = 4;
    Map map(w * h, 0);
    for (int y = 0; y < h; ++y)
        map[y * w] = 65535;
    for (int pano : {0, 1})
    {
        MP_UI_SetPanoramaMode(pano);
        Map m = map;
        EXPECT_EQ(0, smooth(w, h, m.data(), m.data(), 2.0f, 1.0f));
        if (pano)
            EXPECT_GT(m[w - 1], 0);
        else
            EXPECT_EQ(0, m[w - 1]);
    }
}

// Zero is also the return value of a run that did its work, so the untouched fill of 3 is what
// proves that nothing was done. The source holds 900, so a plain copy to the destination would be
// noticed too.
TEST_F(WeightsSmooth, NothingToDoLeavesTheMapAndReturnsZero)
{
    struct Case
    {
        int w;
        float total, passes;
    } const cases[] = {{8, 1.0f, 2.0f},          // R = 0
                       {8, 4.0f, 0.0f},          // no pass
                       {8, std::nanf(""), 1.0f}, // a broken slider
                       {8, 4.0f, -2.0f},
                       {1, 4.0f, 1.0f}}; // one column: no radius left after the limit to width - 1
    for (const Case& c : cases)
    {
        Map src(c.w * 5, 900), dst(c.w * 5, 3);
        EXPECT_EQ(0, smooth(c.w, 5, src.data(), dst.data(), c.total, c.passes));
        EXPECT_EQ(Map(c.w * 5, 3), dst);
    }
}

// Adds nothing to WeightsTest; it only gives the focus tests a suite name of their own.
class WeightsFocus : public WeightsTest
{
};

// At radius 0.75 the radius factor is 1, so the rows with that radius show the effect of the
// resolution alone. Four megapixels with power 0.45 divide the base 2 by 4^0.45, about 1.866,
// which gives about 1.07. The 100 by 100 row keeps its base, so small images do not get a raised
// threshold.
TEST_F(WeightsFocus, ThresholdByRadiusAndResolution)
{
    struct Case
    {
        int w, h;
        float base, power, radius, expected;
    } const cases[] = {
        {100, 100, 1.0f, 0.45f, 0.75f, 1.0f},
        {100, 100, 1.0f, 0.45f, 0.0f, 3.625f},
        {100, 100, 1.0f, 0.45f, 1.0f, 0.55f},
        {1000, 1000, 2.0f, 0.45f, 0.75f, 2.0f},                        // one megapixel: not scaled
        {2000, 2000, 2.0f, 0.45f, 0.75f, 2.0f / std::pow(4.0f, 0.45f)}, // four megapixels (mse)
        {2000, 2000, 2.0f, 0.0f, 0.75f, 2.0f},                         // lin ignores the resolution
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.expected, CalcThresholdByResolution(c.w, c.h, c.base, c.power, c.radius));
}

// Sharpness of the lin and mse members from their formulas on a small texture.
TEST_F(WeightsFocus, LinAndMseMembersFollowTheirFormulas)
{
    const int w = 11, h = 9;
    Image img = texture(w, h, 17);
    for (float radius : {0.0f, 0.06f})
    {
        auto P = makeParams(radius, 0.5f, 0.55f, 0.1f, 1.0f, 2);
        // The gain is the cube of twice the weight parameter: 0.55 gives 1.1 cubed, about 1.331.
        const float W = std::pow(1.1f, 3.0f);
        // Number of rows taken above and below the pixel. The width of the window does not follow
        // the radius: it is two columns to each side, from the half-width 2 passed to makeParams.
        const int r = radius == 0.0f ? 1 : 3;
        const float thrLin = CalcThresholdByResolution(w, h, 0.1f * 0.13f, 0.0f, radius);
        const float thrMse = CalcThresholdByResolution(w, h, 0.1f * 0.05f, 0.45f, radius);
        const Map lin = run("MP_calcPixelHDRfocusstacklin", w, h, img, P.get());
        const Map mse = run("MP_calcPixelHDRfocusstackmse", w, h, img, P.get());
        // The casts cut the factors to 4898, 9617 and 1867, which add up to 16382 and not 16384.
        // White therefore has a luminance of 65527, and rounding the factors instead would break
        // the exact comparison.
        const uint32_t kr = static_cast<uint32_t>(P->lumr * 16384.0f), kg = static_cast<uint32_t>(P->lumg * 16384.0f),
                       kb = static_cast<uint32_t>(P->lumb * 16384.0f);
        auto at = [&](int x, int y) {
            return &img[(static_cast<size_t>(std::min(std::max(y, 0), h - 1)) * w + std::min(std::max(x, 0), w - 1)) * 3];
        };
        auto L = [&](int x, int y) {
            const unsigned short* p = at(x, y);
            return static_cast<int>((p[0] * kr + p[1] * kg + p[2] * kb) >> 14);
        };
        // Sum of squared channel differences to the four direct neighbours. Coordinates are
        // clamped, so a neighbour outside the image is the pixel itself and adds 0. The order of
        // the neighbours is part of the reference, since float sums depend on it.
        auto A = [&](int x, int y) {
            float a = 0.0f;
            const int nb[4][2] = {{x + 1, y}, {x, y + 1}, {x, y - 1}, {x - 1, y}};
            for (auto& n : nb)
                for (int c = 0; c < 3; ++c)
                {
                    const float d = static_cast<float>(at(n[0], n[1])[c]) - static_cast<float>(at(x, y)[c]);
                    a += d * d;
                }
            return a;
        };
        // Sharpness below the threshold is stored as 1 and anything above 1 as 65535; 0.5 becomes
        // 0.5 * 65534 + 1 = 32768. Zero is not a possible result.
        auto enc = [](float I) {
            if (I < 0.0f)
                return static_cast<unsigned short>(1);
            if (I > 1.0f)
                return static_cast<unsigned short>(65535);
            return static_cast<unsigned short>(static_cast<int>(I * 65534.0f + 1.0f));
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                long long sum = 0;
                float S = 0.0f;
                int N = 0;
                // The window is cut at the border rather than clamped, so N counts only real
                // pixels: 15 inside the image for r = 1, but 2 rows of 3 columns, 6, in a corner.
                for (int dy = std::max(-r, -y); dy <= std::min(r, h - 1 - y); ++dy)
                {
                    int xs = std::max(x - 2, 0);
                    const int xe = std::min(x + 2, w - 1);
                    for (int xx = xs; xx <= xe; ++xx, ++N)
                        sum += L(xx, y + dy);
                    // Four columns are added to each other first and then to S, and what is left
                    // follows one by one. Of five columns, the fifth is added alone. Float
                    // addition is not associative, so a plain loop could differ in the last bit
                    // and fail the exact comparison.
                    for (; xs + 3 <= xe; xs += 4)
                        S += A(xs, y + dy) + A(xs + 1, y + dy) + A(xs + 2, y + dy) + A(xs + 3, y + dy);
                    for (; xs <= xe; ++xs)
                        S += A(xs, y + dy);
                }
                // Distance of the pixel's luminance from the window mean. Multiplying by N before
                // subtracting keeps this exact in integers; only the final scaling rounds.
                const float Glin = static_cast<float>(std::llabs(static_cast<long long>(L(x, y)) * N - sum)) *
                                   (kU / static_cast<float>(N));
                // N divides the root, not the sum under it, so this is not a root mean square.
                const float Gmse = std::sqrt(S * kU * kU) / static_cast<float>(N);
                ASSERT_EQ(enc(Glin * W - thrLin), lin[static_cast<size_t>(y) * w + x]) << x << "," << y;
                ASSERT_EQ(enc(Gmse * W - thrMse), mse[static_cast<size_t>(y) * w + x]) << x << "," << y;
            }
    }
}

// With threshold 0, a flat area has sharpness 0 and is stored as 1. Column 24 is the first white
// one and differs from its left neighbour. At quarter size the step lies at column 6 of 12, while
// the tested column 2 falls into column 0, well away from it.
TEST_F(WeightsFocus, FlatRegionsStoreOneAndStrongEdgesSaturate)
{
    // wide enough that the pyramid's quarter level still has a flat part
    const int w = 48, h = 10;
    Image img = flat(w, h, 20000, 20000, 20000);
    for (int y = 0; y < h; ++y)
        for (int x = 24; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                img[(y * w + x) * 3 + c] = 65535;
    for (const OpName& op : allOperators())
    {
        // Selection is by name, so a focus operator added to allOperators is tested here without
        // further changes.
        if (std::string(op.name).find("focusstack") == std::string::npos)
            continue;
        SCOPED_TRACE(op.name);
        auto P = makeParams(0.0f, 0.5f, 1.0f, 0.0f, 1.0f, 1); // threshold 0, W = 8
        const Map m = run(op.name, w, h, img, P.get());
        EXPECT_EQ(1, m[5 * w + 2]);   // inside the flat part
        EXPECT_GT(m[5 * w + 24], 1);  // at the edge
    }
}

// The expected map is rebuilt from the plain operator: run it at full, half and quarter size,
// enlarge the two small maps to full size, add all three and divide by 3. The division cuts off,
// so levels of 1, 1 and 3 give 1.
TEST_F(WeightsFocus, PyramidAveragesThreeLevelsWithIntegerDivision)
{
    const int w = 40, h = 28;
    Image img = texture(w, h, 23);
    for (const char* names : {"mse", "mce"})
    {
        const std::string base = std::string("MP_calcPixelHDRfocusstack") + names;
        const std::string pyramid = std::string("MP_calcPixelHDRfocusstackpyramid") + names;
        auto P = makeParams(0.0f, 0.5f, 0.3f, 0.0f, 1.0f, 1); // threshold 0: the same on every level
        const Map level0 = run(base.c_str(), w, h, img, P.get());
        // The sums need more than 16 bits: three weights of 65535 make 196605.
        std::vector<unsigned> acc(level0.begin(), level0.end());
        for (int k : {2, 4})
        {
            // 40 and 28 are both divisible by 4, so the levels are exactly 20 by 14 and 10 by 7
            // and no rounding of sizes enters the comparison.
            const int sw = w / k, sh = h / k;
            Image small(static_cast<size_t>(sw) * sh * 3);
            MP_MT_zoomPreviewPicture(img.data(), small.data(), sw, sh, sw, w, h, 0, 0, w, h);
            const Map m = run(base.c_str(), sw, sh, small, P.get());
            Map up(static_cast<size_t>(w) * h);
            MP_MT_zoomWeightBufferInterpolate(m.data(), up.data(), w, h, w, sw, sh, 0, 0, sw, sh);
            for (size_t i = 0; i < up.size(); ++i)
                acc[i] += up[i];
        }
        const Map pyr = run(pyramid.c_str(), w, h, img, P.get());
        for (size_t i = 0; i < pyr.size(); ++i)
            ASSERT_EQ(acc[i] / 3, pyr[i]) << names << " " << i;
    }
}
} // namespace
