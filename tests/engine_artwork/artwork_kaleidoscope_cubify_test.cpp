// Kaleidoscope and cubes against references written from their formulas: the turn passes with the
// 16-bit sine table and the wrapped sampler, and the cube rows drawn from a small synthetic sheet.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "filter_support.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_interpol.h"

namespace artwork_kaleidoscope_cubify_test
{
using namespace ftest;

namespace
{
// Index of a pixel's first sample; callers add 0 to 2 for the channel. The cast comes before the
// multiplication so that the product is formed in size_t. At(2, 1, 10) is (10 + 2) * 3 = 36.
size_t At(int x, int y, int w)
{
    return (static_cast<size_t>(y) * w + x) * 3;
}

struct KaleCase
{
    float corners, twist, zoom, contrast, cx, cy;
};

int Corners(float p0)
{
    return static_cast<int>(13.0f * p0 + 3.05f + 0.001f);
}

// One pass: every pixel samples the picture at a turned, shrunken offset from the centre and keeps
// the brighter of that sample and its own. The result goes to a separate image, because reading
// pixels already written in this pass would change later samples.
Image RefPass(const Image& src, int w, int h, const KaleCase& c, float psf)
{
    const int K = Corners(c.corners);
    // Reduces to (-1/4 - 1/K) of a full turn. The sine and cosine below add the quarter turn back,
    // since -sin(a) and cos(a) are the cosine and sine of a + 90 degrees. The net turn is -1/K, so
    // -60 degrees for K 6.
    const float A = (1.0f - (0.5f / static_cast<float>(K) * 2.0f + 0.5f) - 0.75f) * 2.0f * 3.1415927f;
    // Extra turn in radians per pixel of scaled radius. A twist of 0.5 gives 0, a pure turn; 0.9
    // gives -0.4 * 0.0007 = -0.00028 at a preview factor of 1.
    const float tau = (1.0f - c.twist - 0.5f) * 0.0007f / psf;
    // Zoom 0 gives 1 and zoom 1 gives 2. The radius is divided by it, so at full zoom a pixel
    // samples at about half its distance from the centre.
    const float Z = powf(c.zoom, 1.8f) + 1.0f;
    const float cx = static_cast<float>(w) * c.cx, cy = static_cast<float>(h) * c.cy;
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
            const float r = sqrtf(dx * dx + dy * dy) * (1.0f / Z * 0.9995f);
            // The angle becomes a step count with 65536 steps to the turn, truncated toward zero.
            // The mask below wraps negative counts as well, -1 becoming 65535, and adding 16384, a
            // quarter turn, makes the sine a cosine. The factor back to radians is 2 pi / 65535
            // and not / 65536; byte equality depends on keeping the two apart.
            const int k = static_cast<int>((atan2f(dy, dx) + A + tau * r) * 10430.378f);
            const float sx = cx - r * sinf(static_cast<float>(k & 0xffff) * 9.5875264e-5f);
            const float sy = cy + r * sinf(static_cast<float>((k + 16384) & 0xffff) * 9.5875264e-5f);
            int s[3];
            MP_tex2D16intBilinearSeemlessToInt(w, h, src.data(), &s[0], &s[1], &s[2], sx, sy);
            for (int ch = 0; ch < 3; ++ch)
                out[At(x, y, w) + ch] =
                    static_cast<unsigned short>(std::max<int>(src[At(x, y, w) + ch], s[ch]));
        }
    return out;
}

// Each pass reads the result of the one before, so the turns add up: K 6 runs five passes. The
// closing black and white step then takes its first parameter from the contrast, 0.5 becoming
// 0.505, in a copy, which leaves the caller's block as it was for the checks that follow.
Image RefKaleidoscope(const Image& src, int w, int h, const KaleCase& c, const MP_Params* P)
{
    Image cur = src;
    for (int i = 0; i < Corners(c.corners) - 1; ++i)
        cur = RefPass(cur, w, h, c, P->previewscalingfactor);
    ParamsPtr Q = CopyParams(P);
    Q->p[0][0] = 0.99f * c.contrast + 0.01f;
    Image out(cur.size());
    MP_calcPixelWeighedBW(w, h, cur.data(), out.data(), 6, 6, Q.get());
    return out;
}

// The four sliders fill the first column of rows 0 to 3; the centre goes to row 4 as fractions of
// width and height, which RefPass multiplies out to pixels.
void SetKale(MP_Params* P, const KaleCase& c)
{
    Sliders(P, {c.corners, c.twist, c.zoom, c.contrast});
    P->p[4][0] = c.cx;
    P->p[4][1] = c.cy;
}

class KaleidoskopTest : public FilterTest
{
};

TEST_F(KaleidoskopTest, MatchesTheTurnPassReference)
{
    const KaleCase cases[] = {
        {0.25f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f}, // defaults: K 6, a pure turn at 0.9995 of the radius
        {0.0f, 0.9f, 1.0f, 0.0f, 0.3f, 0.7f},  // K 3, twist, double zoom
        {0.4f, 0.1f, 0.4f, 1.0f, 0.0f, 1.0f},  // centre in a corner: wrapped samples
    };
    const int shapes[][2] = {{23, 17}, {5, 31}};
    for (const auto& c : cases)
        for (const auto& sh : shapes)
            for (int threads : {1, 3})
            {
                MP_UI_SetIdealThreadCount(threads);
                const int w = sh[0], h = sh[1];
                ParamsPtr P = MakeParams();
                SetKale(P.get(), c);
                // Known bounds, set so that a write into the caller's block shows up after the
                // run. The reference copies the same block, so both sides run the closing step
                // with them.
                P->lummin = 0.25f;
                P->lummax = 0.75f;
                const ParamsPtr before = CopyParams(P.get());
                Image src = Noise(w, h, static_cast<unsigned>(w * h)), dst(src.size());
                ASSERT_EQ(RunKernel("MP_calcPixelKaleidoskop", src, dst, w, h, P.get()), 0);
                // The spread ran on a private copy of the block.
                EXPECT_EQ(P->lummin, 0.25f);
                EXPECT_EQ(P->lummax, 0.75f);
                EXPECT_EQ(P->p[0][0], before->p[0][0]);
                EXPECT_EQ(dst, RefKaleidoscope(src, w, h, c, P.get()))
                    << w << "x" << h << " K " << Corners(c.corners);
            }
}

TEST_F(KaleidoskopTest, CornerCountsPassesAndProgress)
{
    const float sliders[] = {0.0f, 0.25f, 1.0f};
    const int expected[] = {3, 6, 16};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Corners(sliders[i]), expected[i]);
        // The list is emptied on each round because the exact number of posts is checked below.
        Posts().clear();
        const int w = 12, h = 9;
        ParamsPtr P = MakeParams();
        SetKale(P.get(), {sliders[i], 0.5f, 0.0f, 0.5f, 0.5f, 0.5f});
        Image src = Noise(w, h, 1), dst(src.size());
        ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelKaleidoskop", w, h, src.data(), dst.data(), 6, 6, P.get(),
                                      2, 0.0f, 1.0f),
                  0);
        const int K = expected[i];
        // An assertion rather than an expectation, since the lines below index the list. K 6 gives
        // seven posts: five passes rising from 0.1333 to 0.6667, then 0.9 and 1.0.
        ASSERT_EQ(Posts().size(), static_cast<size_t>(K - 1 + 2));
        for (int p = 0; p < K - 1; ++p)
            EXPECT_FLOAT_EQ(Posts()[p].value, static_cast<float>(p + 1) * 0.8f / static_cast<float>(K));
        EXPECT_FLOAT_EQ(Posts()[K - 1].value, 0.9f);
        EXPECT_FLOAT_EQ(Posts()[K].value, 1.0f);
    }
}

// ---- cubes ---------------------------------------------------------------------------------------------

constexpr int kCubeSlot = 3;

// A 64 x 512 sheet: texel (x, y) with a transparent frame column and row in every cell.
void InstallCubeSheet(int w = 64, int h = 512, int itemSize = 6)
{
    MP_UI_AllocTextureData(kCubeSlot, w, h, itemSize, 0);
    unsigned short* t = static_cast<unsigned short*>(MP_UI_GetTexturePointer(kCubeSlot));
    // A texel written below takes three 16-bit samples, 6 bytes. With any other item size the
    // sheet stays unfilled, as writing it would overrun the smaller texels.
    if (!t || itemSize != 6)
        return;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Red 0 marks a clear texel, while green and blue are never 0. For x up to 63 all
            // values fit 16 bits: red peaks at 38900, green at 54100, and blue falls to 8835. The
            // clear rows count from the top of the sheet, not of each 64-row cell, so cells of
            // different sizes have them at different heights.
            unsigned short* p = t + (static_cast<size_t>(y) * w + x) * 3;
            const bool clear = (x % 7 == 0) || (y % 5 == 0);
            p[0] = clear ? 0 : static_cast<unsigned short>(20000 + 300 * x);
            p[1] = static_cast<unsigned short>(10000 + 700 * (y % 64));
            p[2] = static_cast<unsigned short>(65535 - 900 * x);
        }
}

struct CubeCase
{
    float size, transparency, border;
};

// Paints the cubes into a black layer row by row, then blends that layer with the source through a
// mask looked up by brightness. Where cubes overlap, the later one overwrites with its opaque
// texels, so the order of rows and columns is part of the result.
Image RefCubes(const Image& src, int W, int H, const CubeCase& c, const float* curve)
{
    const unsigned short* sheet = static_cast<const unsigned short*>(MP_UI_GetTexturePointer(kCubeSlot));
    const int sw = MP_UI_GetTextureSizeX(kCubeSlot);
    // h runs from 1 to 8 and picks the 64-row cell of the sheet; m is half the side of a cube.
    // Size 0.43 and border 0.125 give h 4 and m 1 + 8 + 1 = 10: cubes 20 x 20 in rows 16 apart.
    // The largest, m 25, takes 50 texels each way and still fits a cell.
    const int h = static_cast<int>(7.0f * c.size + 1.0f);
    const int m = static_cast<int>(8.0f * c.border + 0.05f) + 2 * h + 1;
    Image layer(src.size(), 0);
    for (int r = 0;; ++r)
    {
        // Rows start above the picture and step by less than a cube's height, so neighbours
        // overlap by h lines. With h 1 and m 3 they start at -9, -4, 1, 6. Odd rows shift right by
        // m, half a cube, as in brickwork.
        const int yr = -3 * m + r * (2 * m - h);
        const int F = r % 2 ? m : 0;
        for (int cc = 0; 2 * m * cc < W + 2 * m; ++cc)
        {
            const int left = F - 3 * m + 2 * m * cc;
            auto tex = [&](int x, int y)
            { return sheet + (static_cast<size_t>(64 * (h - 1) + y - yr) * sw + (x - left)) * 3; };
            // The average takes in just the pixels that lie inside the picture and under opaque
            // texels, so a cube cut by the edge is coloured by its visible part. The division
            // truncates to a whole level.
            int64_t sum[3] = {0, 0, 0}, n = 0;
            for (int y = std::max(0, yr); y < std::min(H, yr + 2 * m); ++y)
                for (int x = std::max(0, left); x < std::min(W, left + 2 * m); ++x)
                    if (tex(x, y)[0] != 0)
                    {
                        for (int ch = 0; ch < 3; ++ch)
                            sum[ch] += src[At(x, y, W) + ch];
                        ++n;
                    }
            // Cubes wholly outside the picture, such as those in the first row, have no pixels;
            // skipping them avoids a division by zero.
            if (n == 0)
                continue;
            for (int y = std::max(0, yr); y < std::min(H, yr + 2 * m); ++y)
                for (int x = std::max(0, left); x < std::min(W, left + 2 * m); ++x)
                    if (tex(x, y)[0] != 0)
                        for (int ch = 0; ch < 3; ++ch)
                        {
                            // Transparency 1 keeps the pixel, 0 uses the flat average. The texel
                            // then scales it by 1.5 / 65535: 43690 leaves the level unchanged, and
                            // brighter texels lighten it, which is why the result is capped.
                            const float v = static_cast<float>(src[At(x, y, W) + ch]) * c.transparency +
                                            (1.0f - c.transparency) * static_cast<float>(sum[ch] / n);
                            const float o = v * static_cast<float>(tex(x, y)[ch]) * 1.5f / 65535.0f;
                            layer[At(x, y, W) + ch] =
                                static_cast<unsigned short>(std::min(65535, static_cast<int>(o)));
                        }
        }
        if (!((r + 1) * (2 * m - h) < H + 4 * m))
            break;
    }
    std::vector<float> T(65536);
    // The curve holds alternating pairs, while the table function takes the six even entries first
    // and then the six odd ones.
    MP_cubicSplineTable(0, 65536, T.data(), curve[0], curve[2], curve[4], curve[6], curve[8], curve[10],
                        curve[1], curve[3], curve[5], curve[7], curve[9], curve[11]);
    Image out(src.size());
    for (size_t i = 0; i < src.size(); i += 3)
    {
        // The factor is slightly under a third, so white looks up entry 65534 and not 65535.
        const float v =
            T[static_cast<int>(static_cast<float>(src[i] + src[i + 1] + src[i + 2]) * 0.33333f) & 0xffff];
        for (int ch = 0; ch < 3; ++ch)
        {
            // A mask of 0 gives the source and 1 the layer, which is black wherever no opaque
            // texel fell.
            const float o =
                (static_cast<float>(src[i + ch]) * (1.0f - v) + static_cast<float>(layer[i + ch]) * v) * kInv;
            out[i + ch] = o > 1.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(o * 65535.0f));
        }
    }
    return out;
}

class CubifyTest : public FilterTest
{
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        InstallCubeSheet();
    }
    void TearDown() override
    {
        MP_UI_FreeTextureData(kCubeSlot);
        FilterTest::TearDown();
    }
};

TEST_F(CubifyTest, MatchesTheCubeRowReference)
{
    const CubeCase cases[] = {
        {0.0f, 0.0f, 0.0f}, // h 1, m 3: 6 x 6 cubes, rows 5 apart, flat averages
        {0.0f, 1.0f, 0.0f}, // the picture shaded through the sprites
        {0.43f, 0.3f, 0.125f},
        {1.0f, 0.6f, 1.0f}, // h 8, m 25
    };
    // The 4 x 50 picture is narrower than the smallest cube, 6 pixels, so every cube seen in it is
    // cut at a side.
    const int shapes[][2] = {{31, 23}, {70, 9}, {4, 50}};
    for (const auto& c : cases)
        for (const auto& sh : shapes)
            for (int threads : {1, 2})
            {
                MP_UI_SetIdealThreadCount(threads);
                const int w = sh[0], h = sh[1];
                ParamsPtr P = MakeParams();
                Sliders(P.get(), {c.size, c.transparency, c.border});
                SetCurve(P.get(), 3, kBumpy);
                Image src = Noise(w, h, 13), dst(src.size());
                ASSERT_EQ(RunKernel("MP_calcPixelCubify", src, dst, w, h, P.get()), 0);
                EXPECT_EQ(dst, RefCubes(src, w, h, c, kBumpy)) << w << "x" << h << " size " << c.size;
            }
}

TEST_F(CubifyTest, FullMaskShowsTheLayerWithTransparentTexelsBlack)
{
    // Mask 1: the output is the layer. Size 0, border 0: cubes 6 x 6 at rows 5 apart; a texel with red
    // 0 leaves the layer at 0.
    const int w = 18, h = 14;
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.0f, 1.0f, 0.0f});
    SetCurve(P.get(), 3, kFlatOne);
    Image src = Constant(w, h, 30000, 30000, 30000), dst(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelCubify", src, dst, w, h, P.get()), 0);
    EXPECT_EQ(dst, RefCubes(src, w, h, {0.0f, 1.0f, 0.0f}, kFlatOne));
    // Most pixels lie under an opaque texel of some cube.
    int opaque = 0;
    // Green tells covered pixels from bare ones: the sheet's green is at least 10000, so a level
    // of 30000 under an opaque texel comes out at 6866 or more.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (dst[At(x, y, w) + 1] != 0)
                ++opaque;
    EXPECT_GT(opaque, w * h / 2);
}

TEST_F(CubifyTest, RefusesSheetsTooSmallOrNotSixteenBit)
{
    const int w = 10, h = 10;
    struct Sheet
    {
        int w, h, item;
        float size;
    };
    // In order: one row short of a 64-row cell; five columns where the smallest cube needs six;
    // 447 rows where the cell for size 1 starts at row 448; and 3 bytes per texel. The fill of 99
    // in dst reveals any write before the refusal.
    const Sheet bad[] = {{64, 63, 6, 0.0f}, {5, 512, 6, 0.0f}, {64, 447, 6, 1.0f}, {64, 512, 3, 0.0f}};
    for (const Sheet& s : bad)
    {
        MP_UI_FreeTextureData(kCubeSlot);
        InstallCubeSheet(s.w, s.h, s.item);
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {s.size, 0.0f, 0.0f});
        Image src = Noise(w, h, 1), dst(src.size(), 99);
        EXPECT_EQ(RunKernel("MP_calcPixelCubify", src, dst, w, h, P.get()), -1) << s.w << "x" << s.h;
        EXPECT_EQ(dst, Image(src.size(), 99));
    }
    MP_UI_FreeTextureData(kCubeSlot);
    ParamsPtr P = MakeParams();
    Image src = Noise(w, h, 1), dst(src.size(), 99);
    EXPECT_EQ(RunKernel("MP_calcPixelCubify", src, dst, w, h, P.get()), -1);
}

void KaleSetup(MP_Params* P)
{
    SetKale(P, {0.1f, 0.3f, 0.2f, 0.6f, 0.4f, 0.6f});
}
// Gives h 2 and m 2 + 4 + 1 = 7, so cubes of 14 x 14 in rows 12 apart.
void CubeSetup(MP_Params* P)
{
    Sliders(P, {0.2f, 0.4f, 0.3f});
    SetCurve(P, 3, kBumpy);
}

TEST_F(CubifyTest, BothFiltersGiveTheSameBytesEverywhereAndFailCleanly)
{
    const Driver drivers[] = {{"MP_calcPixelKaleidoskop", KaleSetup}, {"MP_calcPixelCubify", CubeSetup}};
    const int shapes[][2] = {{1, 1}, {12, 5}, {37, 29}, {3, 70}};
    ExpectSameBytesEverywhere(drivers, shapes);
    for (const Driver& d : drivers)
        for (int fail : {0, 1})
        {
            ParamsPtr P = MakeParams();
            d.setup(P.get());
            Image src = Noise(9, 7, 2), dst(src.size(), 5);
            MP::SetFilterAllocFailure(fail);
            const int rc = RunKernel(d.name, src, dst, 9, 7, P.get());
            // Reset before the checks, so that the forced failure does not carry over into later
            // runs.
            MP::SetFilterAllocFailure(-1);
            // The kaleidoscope has to fail at both settings; for the cubes the outcome is checked
            // for setting 0 alone.
            if (fail == 0 || std::string(d.name) == "MP_calcPixelKaleidoskop")
            {
                EXPECT_EQ(rc, -1) << d.name << " failing allocation " << fail;
                EXPECT_EQ(dst, Image(src.size(), 5)) << d.name;
            }
        }
    // Kaleidoscope cancelled after its passes: dest untouched.
    ParamsPtr P = MakeParams();
    KaleSetup(P.get());
    Image src = Noise(9, 7, 2), dst(src.size(), 5);
    MP_UI_SetIsCalculatingCancelRequest(1);
    EXPECT_EQ(RunKernel("MP_calcPixelKaleidoskop", src, dst, 9, 7, P.get()), 0);
    MP_UI_SetIsCalculatingCancelRequest(0);
    EXPECT_EQ(dst, Image(src.size(), 5));
}
} // namespace

namespace
{
// The cube fixture is needed here because its sheet is in place for MP_calcPixelCubify; a size of
// 1 reads the cell that starts at row 448.
TEST_F(CubifyTest, PresetRowsOutOfRangeOrNaNAreHeldToTheSliderRange)
{
    // Every slider row NaN reads as 0, far above 1 as 1, below 0 as 0: same bytes as the clamped values.
    for (int slot = 540; slot < 543; ++slot)
        MP_UI_AllocTextureData(slot, 384, 384, 6, 0);
    const struct
    {
        const char* name;
        int sliders;
    } filters[] = {{"MP_calcPixelTiltShift", 3},   {"MP_calcPixelWaveDistort", 5},
                   {"MP_calcPixelKaleidoskop", 4}, {"MP_calcPixelFotoMosaik", 3},
                   {"MP_calcPixelThemeMosaik", 3}, {"MP_calcPixelCubify", 3},
                   {"MP_calcPixelPolygonize", 7}};
    const int w = 19, h = 13;
    const Image src = Noise(w, h, 4);
    for (const auto& f : filters)
        for (float wild : {NAN, 1.0e9f, -3.0f})
        {
            const char* name = f.name;
            ParamsPtr P = MakeParams(), Q = MakeParams();
            for (int row = 0; row < f.sliders; ++row)
            {
                P->p[row][0] = wild;
                // NaN compares false with 1 and so falls to 0 together with -3, while 1.0e9 gives
                // 1. Rows past the slider count stay alike in both blocks, so the two runs differ
                // in the sliders only.
                Q->p[row][0] = wild > 1.0f ? 1.0f : 0.0f;
            }
            Image a = src, b = src, outA(src.size()), outB(src.size());
            ASSERT_EQ(RunKernel(name, a, outA, w, h, P.get()), 0) << name << " " << wild;
            ASSERT_EQ(RunKernel(name, b, outB, w, h, Q.get()), 0) << name;
            EXPECT_EQ(outA, outB) << name << " " << wild;
        }
    for (int slot = 540; slot < 543; ++slot)
        MP_UI_FreeTextureData(slot);
}
} // namespace
} // namespace artwork_kaleidoscope_cubify_test
