// The 16-colour palette in cells and the motif and flag overlays by name. The motif and flag slots are
// filled with small synthetic 8-bit pictures here.
#include <cmath>
#include <cstring>
#include <string>

#include "hue_toning_support.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_interpol.h"
#include "structure_support.h"

using namespace htest;

namespace
{
// Compares the palette-cell kernel and three picture overlay kernels with references computed
// here. C64Ref averages cells and looks up the nearest of sixteen colours, while OverlayRef maps
// each image pixel to a texel and blends the two. The overlays read global texture slots, so a
// test must install a picture before the run, and the first slider decides which slot is used. The
// remaining tests check slot choice, progress posts, and that refused or cancelled runs leave the
// destination alone. Tear-down frees the slots before the base class finishes.
class MotifTest : public FilterTest
{
protected:
    void TearDown() override
    {
        // Covers the slots these tests fill. A test that installs a picture elsewhere must add its
        // slot here, or the picture stays in the global table for later tests.
        for (int id : {360, 361, 375, 391, 420, 421, 429, 480, 481, 497})
            MP_UI_FreeTextureData(id);
        FilterTest::TearDown();
    }
};

// The order matters: equal distances are settled in favour of the lower index, so moving entries
// would change the results of the tie checks.
const int kPalette[16][3] = {{0, 0, 0},       {255, 255, 255}, {104, 55, 43},  {112, 164, 178},
                             {111, 61, 134},  {88, 141, 67},   {53, 40, 121},  {184, 199, 111},
                             {111, 79, 37},   {67, 57, 0},     {154, 103, 89}, {68, 68, 68},
                             {108, 108, 108}, {154, 210, 132}, {108, 94, 181}, {149, 149, 149}};

// The cell reduction written from its description: 2d x d cells, integer means reduced to 8 bits, the
// first entry of the smallest squared distance.
Image C64Ref(const Image& in, int w, int h, int d)
{
    Image out(in.size());
    for (int y0 = 0; y0 < h; y0 += d)
        for (int x0 = 0; x0 < w; x0 += 2 * d)
        {
            // Cells at the right and bottom edges are cut to the image, and the mean divides by
            // the pixels really inside, which is at least one.
            const int y1 = std::min(h, y0 + d), x1 = std::min(w, x0 + 2 * d);
            long sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += in[(static_cast<size_t>(y) * w + x) * 3 + c];
            const long n = static_cast<long>(x1 - x0) * (y1 - y0);
            int best = 0;
            // Larger than any possible distance, 3 * 255 * 255 = 195075, so entry 0 is accepted
            // first and best is always set by a real comparison.
            long bestDist = 134217727;
            for (int i = 0; i < 16; ++i)
            {
                long dist = 0;
                for (int c = 0; c < 3; ++c)
                {
                    // The mean is truncated first and only then reduced to 8 bits. A mean of 32767
                    // becomes 127, whereas 32768 becomes 128.
                    const long delta = ((sum[c] / n) >> 8) - kPalette[i][c];
                    dist += delta * delta;
                }
                // A strict comparison keeps the earlier entry when two are equally near.
                if (dist < bestDist)
                {
                    bestDist = dist;
                    best = i;
                }
            }
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    for (int c = 0; c < 3; ++c)
                        out[(static_cast<size_t>(y) * w + x) * 3 + c] =
                            static_cast<unsigned short>(kPalette[best][c] * 256);
        }
    return out;
}

// A flat 8-bit picture of one colour.
void Flat8(int id, int w, int h, int r, int g, int b)
{
    stest::Install8(id, w, h, [=](int, int, int c) { return c == 0 ? r : (c == 1 ? g : b); });
}

// Selects the blend as well as the mapping. Cover crops the picture around its centre to keep its
// proportions and multiplies it with the image; Stretch maps the whole picture onto the image and
// mixes it in without multiplying.
enum class Fit
{
    Cover,
    Stretch,
};

// The overlay written from its description, sampling with the engine's wrap-around fetch.
Image OverlayRef(const Image& in, int w, int h, int id, float k, Fit fit)
{
    const int tw = MP_UI_GetTextureSizeX(id), th = MP_UI_GetTextureSizeY(id);
    const auto* tex = static_cast<const uint8_t*>(MP_UI_GetTexturePointer(id));
    const float a = static_cast<float>(w) / h, b = static_cast<float>(tw) / th;
    // The axis on which the picture is too long is cropped. A 16 x 16 image has a = 1 and an 8 x 4
    // picture b = 2, so sx = 0.5 shows half the columns and sy = 1 shows all the rows.
    const float sx = a >= b ? 1.0f : a / b, sy = a >= b ? b / a : 1.0f;
    Image out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float tx, ty;
            if (fit == Fit::Cover)
            {
                tx = ((static_cast<float>(x) / w - 0.5f) * sx + 0.5f) * tw;
                ty = ((static_cast<float>(y) / h - 0.5f) * sy + 0.5f) * th;
            }
            else
            {
                // The results are compared byte for byte, so the order of these float products
                // matters: regrouping them could round differently and move a sample.
                tx = (1.0f / w) * 1.0f * tw * x;
                ty = (1.0f / h) * 1.0f * th * y;
            }
            const MP_float3 T = MP_tex2D8intBilinearSeemless(tw, th, tex, tx, ty);
            const float t[3] = {T.x, T.y, T.z};
            for (int c = 0; c < 3; ++c)
            {
                const size_t i = (static_cast<size_t>(y) * w + x) * 3 + c;
                const float xc = in[i] * kInv;
                // With image 0.5, texel 0.4 and k = 0.5, Cover gives 0.1 + 0.25 = 0.35 and Stretch
                // 0.2 + 0.25 = 0.45. Over white the two nearly agree, so noise images are needed
                // to tell them apart.
                out[i] =
                    Sample(fit == Fit::Cover ? xc * t[c] * k + xc * (1.0f - k) : k * t[c] + xc * (1.0f - k));
            }
        }
    return out;
}

// The overlays have their first slider at 0, which picks the first slot of each range: 480, 420
// and 360. Those slots must hold 8-bit pictures before this table is run.
const Driver kMotifDrivers[] = {
    {"MP_calcPixelC64", [](MP_Params* P) { Sliders(P, {0.2222f}); }},
    {"MP_calcPixelHWMotiv",
     [](MP_Params* P) {
         Sliders(P, {0.0f, 0.6f});
     }},
    {"MP_calcPixelMotiv",
     [](MP_Params* P) {
         Sliders(P, {0.0f, 0.8f});
     }},
    {"MP_calcPixelFlags",
     [](MP_Params* P) {
         Sliders(P, {0.0f, 0.4f});
     }},
};
} // namespace

TEST_F(MotifTest, EveryDriverGivesTheSameBytesOnEveryShapeAndThreadCount)
{
    stest::Install8(480, 9, 5, stest::Noise8(1));
    stest::Install8(420, 4, 7, stest::Noise8(2));
    stest::Install8(360, 6, 4, stest::Noise8(3));
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}, {3, 130}};
    ExpectSameBytesEverywhere(kMotifDrivers, shapes);
}

TEST_F(MotifTest, C64FillsCellsWithTheNearestPaletteEntry)
{
    struct Case
    {
        float raster;
        int d;
    };
    // Values from presets are limited to the slider: NaN and below 0 give cells of 2 x 1, above 1 of
    // 20 x 10.
    const Case cases[] = {{0.0f, 1}, {0.2222f, 3}, {0.5f, 5}, {1.0f, 10}, {NAN, 1}, {-4.0f, 1}, {7.0f, 10}};
    // At the largest cell, 20 x 10, the 40 x 20 image divides evenly, 23 x 17 leaves narrow cells
    // at both edges, and the last two shapes are smaller than one cell.
    const int shapes[][2] = {{23, 17}, {40, 20}, {1, 5}, {3, 1}};
    for (const Case& c : cases)
        for (const auto& s : shapes)
        {
            const int w = s[0], h = s[1];
            const Image in = Noise(w, h, static_cast<unsigned>(w + h));
            ParamsPtr P = MakeParams();
            Sliders(P.get(), {c.raster});
            Image src = in, dst(in.size(), 3);
            ASSERT_EQ(RunKernel("MP_calcPixelC64", src, dst, w, h, P.get()), 0);
            EXPECT_EQ(dst, C64Ref(in, w, h, c.d)) << "raster " << c.raster << " " << w << "x" << h;
        }

    // Runs one flat colour in place and returns the result. A green of 0 means a grey of level v,
    // and b is then ignored, so a colour without green cannot be asked for this way.
    auto cell = [](unsigned short v, unsigned short g = 0, unsigned short b = 0)
    {
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {0.2222f});
        Image img = g ? Constant(7, 4, v, g, b) : Constant(7, 4, v, v, v);
        EXPECT_EQ(RunKernel("MP_calcPixelC64", img, img, 7, 4, P.get()), 0);
        return img;
    };
    EXPECT_EQ(cell(65535), Constant(7, 4, 65280, 65280, 65280));    // white is 255 * 256
    EXPECT_EQ(cell(32768), Constant(7, 4, 27648, 27648, 27648));    // 128: entry 12 (1200) beats 15 (1323)
    EXPECT_EQ(cell(88 * 256), Constant(7, 4, 17408, 17408, 17408)); // 88: a tie of 11 and 12 goes to 11
    // Both distances are 4644: 36 + 2304 + 2304 to entry 0, and 3844 + 400 + 400 to entry 11.
    // Entry 0 comes first and wins.
    EXPECT_EQ(cell(6 * 256, 48 * 256, 48 * 256), Constant(7, 4, 0, 0, 0)); // (6, 48, 48): 0 and 11 tie
    // Both distances are 11842: 7056 + 25 + 4761 to entry 5, and 2401 + 9216 + 225 to entry 6. The
    // result is entry 5 times 256.
    EXPECT_EQ(cell(4 * 256, 136 * 256, 136 * 256), Constant(7, 4, 22528, 36096, 17152)); // 5 and 6 tie

    // Cell shapes: a 2 x 1 cell of black and white has mean 127 (grey 12); at 20 x 10 the whole 20 x 10
    // block averages, and the narrower border cells average on their own.
    Image stripes(static_cast<size_t>(4) * 2 * 3);
    // The index runs through both rows of the 4 x 2 image. As the width is even, each row starts
    // black, and every 2 x 1 cell holds one black and one white pixel.
    for (int x = 0; x < 8; ++x)
        for (int c = 0; c < 3; ++c)
            stripes[static_cast<size_t>(x) * 3 + c] = (x % 2) ? 65535 : 0;
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.0f});
    Image out(stripes.size());
    ASSERT_EQ(RunKernel("MP_calcPixelC64", stripes, out, 4, 2, P.get()), 0);
    EXPECT_EQ(out, Constant(4, 2, 27648, 27648, 27648));
    // Only the corner left over by the 20 x 10 grid, columns 20 to 22 and rows 10 to 11, is made
    // white. Averaging it over a full cell's 200 pixels would darken it to nearly black.
    Image big = Constant(23, 12, 0, 0, 0);
    for (int y = 10; y < 12; ++y)
        for (int x = 20; x < 23; ++x)
            for (int c = 0; c < 3; ++c)
                big[(static_cast<size_t>(y) * 23 + x) * 3 + c] = 65535;
    Sliders(P.get(), {1.0f});
    Image bigOut(big.size());
    ASSERT_EQ(RunKernel("MP_calcPixelC64", big, bigOut, 23, 12, P.get()), 0);
    EXPECT_EQ(bigOut, C64Ref(big, 23, 12, 10));
    EXPECT_EQ(bigOut[(static_cast<size_t>(11) * 23 + 22) * 3], 65280); // the 3 x 2 corner cell is white
    // Pixel (19, 9) is the last one of the full first cell, so it must stay black right beside the
    // white corner.
    EXPECT_EQ(bigOut[(static_cast<size_t>(9) * 23 + 19) * 3], 0);
}

TEST_F(MotifTest, C64ReportsOnlyAtRowsThatAreMultiplesOf1024)
{
    const int h = 4608;
    const std::vector<float> d1 = PostsOfTallRun(
        "MP_calcPixelC64", [](MP_Params* P) { Sliders(P, {0.0f}); }, h);
    // With cells one row high, every row is a cell start, so rows 1024, 2048, 3072 and 4096
    // report. Row 0 does not, although it is a multiple as well.
    ASSERT_EQ(d1.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(d1[static_cast<size_t>(i)], 1024.0f * (i + 1) / h * 0.8f + 0.1f);
    const std::vector<float> d3 = PostsOfTallRun(
        "MP_calcPixelC64", [](MP_Params* P) { Sliders(P, {0.2222f}); }, h);
    // Cells three rows high start at multiples of 3. The first start that is also a multiple of
    // 1024 is 3072, and the next, 6144, lies beyond the 4608 rows.
    ASSERT_EQ(d3.size(), 1u);
    EXPECT_FLOAT_EQ(d3[0], 3072.0f / h * 0.8f + 0.1f);
}

TEST_F(MotifTest, TypPicksTheSlotAtEachEndOfItsRange)
{
    struct Case
    {
        const char* name;
        int first, last;
    };
    const Case cases[] = {
        {"MP_calcPixelHWMotiv", 480, 497}, {"MP_calcPixelMotiv", 420, 429}, {"MP_calcPixelFlags", 360, 391}};
    for (const Case& c : cases)
    {
        // Only the two ends of the range are filled here, in clearly different colours, so the
        // output tells which end was read.
        Flat8(c.first, 3, 3, 200, 100, 50);
        Flat8(c.last, 3, 3, 10, 20, 30);
        // Slider 0 and below (NaN too) give the first slot, 1 and above the last.
        const std::pair<float, int> picks[] = {
            {0.0f, c.first}, {NAN, c.first}, {-2.0f, c.first}, {1.0f, c.last}, {9.0f, c.last}};
        for (const auto& pick : picks)
        {
            const int expect = pick.second;
            const Image white = Constant(4, 3, 65535, 65535, 65535);
            ParamsPtr P = MakeParams();
            Sliders(P.get(), {pick.first, 1.0f});
            Image src = white, dst(white.size());
            ASSERT_EQ(RunKernel(c.name, src, dst, 4, 3, P.get()), 0) << c.name;
            static const int kFirst[3] = {200, 100, 50}, kLast[3] = {10, 20, 30};
            const int* col = expect == c.first ? kFirst : kLast;
            // A flat picture at intensity 1 over white: the picture's levels, component * 256 (the
            // multiply by a white of just below 1 may truncate one level lower).
            for (size_t i = 0; i < dst.size(); i += 3)
                for (int k = 0; k < 3; ++k)
                    ASSERT_NEAR(dst[i + k], col[k] * 256, 1) << c.name << " typ " << pick.first;
        }
    }
}

TEST_F(MotifTest, MotifsCoverTheImageAndFlagsStretch)
{
    stest::Install8(480, 8, 4, stest::Noise8(5)); // wider than the images below
    stest::Install8(420, 3, 9, stest::Noise8(6)); // taller
    stest::Install8(360, 8, 3, stest::Noise8(7));
    struct Case
    {
        const char* name;
        int id;
        Fit fit;
    };
    const Case cases[] = {{"MP_calcPixelHWMotiv", 480, Fit::Cover},
                          {"MP_calcPixelMotiv", 420, Fit::Cover},
                          {"MP_calcPixelFlags", 360, Fit::Stretch}};
    // For both motifs these shapes reach both crop directions. Against the 8 x 4 picture (ratio
    // 2), 30 x 7 crops rows and the others crop columns; against the 3 x 9 one (ratio 1/3), only 5
    // x 21 crops columns.
    const int shapes[][2] = {{16, 16}, {30, 7}, {5, 21}};
    for (const Case& c : cases)
        for (float k : {0.0f, 0.25f, 1.0f})
            for (const auto& s : shapes)
            {
                const int w = s[0], h = s[1];
                const Image in = Noise(w, h, 9);
                // The reference does not depend on threads, so comparing it at 1 and at 8 also
                // shows that splitting the rows leaves the mapping unchanged.
                for (int threads : {1, 8})
                {
                    MP_UI_SetIdealThreadCount(threads);
                    ParamsPtr P = MakeParams();
                    Sliders(P.get(), {0.0f, k});
                    Image src = in, dst(in.size(), 5);
                    ASSERT_EQ(RunKernel(c.name, src, dst, w, h, P.get()), 0);
                    EXPECT_EQ(dst, OverlayRef(in, w, h, c.id, k, c.fit))
                        << c.name << " k " << k << " " << w << "x" << h;
                }
            }

    // Cover fitting keeps the picture's shape: on a square image the 8 x 4 motif shows its middle half
    // of columns, so pixel (0, 0) reads texel (2, 0) exactly; the flag reads texel (0, 0).
    const auto* t480 = static_cast<const uint8_t*>(MP_UI_GetTexturePointer(480));
    const auto* t360 = static_cast<const uint8_t*>(MP_UI_GetTexturePointer(360));
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.0f, 1.0f});
    Image white = Constant(16, 16, 65535, 65535, 65535), out(white.size());
    ASSERT_EQ(RunKernel("MP_calcPixelHWMotiv", white, out, 16, 16, P.get()), 0);
    // Texel (2, 0) starts at byte 2 * 3 in a row of three bytes a texel. The motif is multiplied
    // by the white image, hence the tolerance of one level.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(out[static_cast<size_t>(c)], t480[2 * 3 + c] * 256, 1) << c;
    ASSERT_EQ(RunKernel("MP_calcPixelFlags", white, out, 16, 16, P.get()), 0);
    // Exact here, because at intensity 1 the stretched flag is written without being multiplied by
    // the image.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(out[static_cast<size_t>(c)], t360[c] * 256) << c;
    // At intensity 0 the image comes back through the 0..1 trip (257 -> 256).
    Sliders(P.get(), {0.0f, 0.0f});
    Image ramp = {257, 261, 65535, 0, 1, 30000}, back(6);
    for (const char* name : {"MP_calcPixelHWMotiv", "MP_calcPixelMotiv", "MP_calcPixelFlags"})
    {
        ASSERT_EQ(RunKernel(name, ramp, back, 2, 1, P.get()), 0);
        EXPECT_EQ(back, (Image{256, 260, 65535, 0, 1, 30000})) << name;
    }
}

// The steps share one destination and build on each other: an empty slot, a 16-bit picture, a
// refused scratch block, a cancelled run, then a normal one. Each must meet only its own obstacle,
// so the earlier one is removed first. The final run has to change dst, which shows that the
// earlier steps stopped for their stated reason.
TEST_F(MotifTest, MissingPictureFailedScratchAndCancelLeaveDestAsItWas)
{
    struct Case
    {
        const char* name;
        MP_KernelFunction* f;
        int slot;
    };
    const Case cases[] = {{"HWMotiv", MP_calcPixelHWMotiv, 480},
                          {"Motiv", MP_calcPixelMotiv, 420},
                          {"Flags", MP_calcPixelFlags, 360}};
    for (const Case& c : cases)
    {
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {0.0f, 0.5f});
        Image src = Noise(6, 5, 2), dst(src.size(), 4321);
        const Image before = dst;
        // Empty slot.
        MP_UI_FreeTextureData(c.slot);
        EXPECT_EQ(c.f(6, 5, src.data(), dst.data(), 6, 6, P.get()), -1) << c.name;
        EXPECT_EQ(dst, before) << c.name;
        // A 16-bit picture in the slot is not read as 8-bit texels.
        stest::Install16(c.slot, 4, 4, stest::Noise16(1));
        EXPECT_EQ(c.f(6, 5, src.data(), dst.data(), 6, 6, P.get()), -1) << c.name;
        EXPECT_EQ(dst, before) << c.name;
        // No scratch block.
        stest::Install8(c.slot, 4, 4, stest::Noise8(1));
        MP::SetFilterAllocFailure(0);
        EXPECT_EQ(c.f(6, 5, src.data(), dst.data(), 6, 6, P.get()), -1) << c.name;
        EXPECT_EQ(dst, before) << c.name;
        // Must be switched off before the cancelled run, which would otherwise return -1 for the
        // missing scratch block instead of 0.
        MP::SetFilterAllocFailure(-1);
        // Cancelled: the rows were dropped, so nothing is copied.
        MP_UI_SetIsCalculatingCancelRequest(1);
        EXPECT_EQ(c.f(6, 5, src.data(), dst.data(), 6, 6, P.get()), 0) << c.name;
        EXPECT_EQ(dst, before) << c.name;
        MP_UI_SetIsCalculatingCancelRequest(0);
        // And the same call runs.
        EXPECT_EQ(c.f(6, 5, src.data(), dst.data(), 6, 6, P.get()), 0) << c.name;
        EXPECT_NE(dst, before) << c.name;
    }
}

TEST_F(MotifTest, MotifsReportAfterEveryFourthPack)
{
    // Without these pictures the overlays would return -1 before processing any rows, so there
    // would be no progress to compare.
    stest::Install8(480, 5, 5, stest::Noise8(1));
    stest::Install8(420, 5, 5, stest::Noise8(2));
    stest::Install8(360, 5, 5, stest::Noise8(3));
    // 4608 rows make nine packs of 512, which is enough for an interval of 4 to come round more
    // than once.
    const int h = 64 * 8 * 9;
    for (const char* name : {"MP_calcPixelHWMotiv", "MP_calcPixelMotiv", "MP_calcPixelFlags"})
        EXPECT_EQ(PostsOfTallRun(
                      name,
                      [](MP_Params* P) {
                          Sliders(P, {0.0f, 0.5f});
                      },
                      h),
                  PackPosts(h, 4))
            << name;
}
