// Comparison view, luminance bar, sequence blend and film strip: exact pixels at chosen positions.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "MP_calc.h"
#include "views/MP_compare.h"

namespace compare_views_test
{
namespace
{
typedef std::vector<uint16_t> Image;

// Three interleaved 16-bit channels per pixel, all holding v, so the upper byte of v is the grey
// level a plain draw is expected to show: 0x4000 gives 0x40.
Image Uniform(int w, int h, uint16_t v)
{
    return Image(static_cast<size_t>(w) * h * 3, v);
}

// Opaque ARGB with equal channels. g must stay within 0 .. 255, because a larger value would spill
// into the neighbouring channel.
uint32_t Grey(uint32_t g)
{
    return 0xFF000000u | (g << 16) | (g << 8) | g;
}

// Two crossing diagonals with a period of 4. Even rows hit columns 0 and 2 of each group of four,
// row 1 hits column 1 and row 3 hits column 3. For c < r the difference is negative, yet & 3 still
// gives the right remainder: c = 0, r = 1 yields 3.
bool Hatched(int c, int r)
{
    return ((c - r) & 3) == 0 || ((c + r) & 3) == 2;
}

// A 40 x 30 image in a 60 x 30 view: letterbox columns 10 .. 49, all rows.
const int kViewW = 60, kViewH = 30, kImgW = 40, kImgH = 30, kLeft = 10, kRight = 50;

// Image A is drawn as grey 0x40 and image B as grey 0xC0, so a single pixel tells which image was
// painted there.
struct Compare : testing::Test
{
    void SetUp() override
    {
        // No draw call takes the background as an argument, so it is set before each test. The
        // blend and radar tests further down set other colours.
        MP_UI_SetBackgroundColor(0x102030);
        a = Uniform(kImgW, kImgH, 0x4000);
        b = Uniform(kImgW, kImgH, 0xC000);
        // Zero has no alpha, while the expected colours are all opaque, so a pixel the call
        // skipped cannot pass by chance.
        view.assign(static_cast<size_t>(kViewW) * kViewH, 0);
    }
    // The order here differs from the engine call: type and swap come early because tests vary
    // them most, while the call takes swap, type and colour last. The return value is the engine's
    // status, 1 when it has drawn.
    int Draw(float x0, float y0, float x1, float y1, int type = 0, float low = 0.f, float high = 1.f, int swap = 0,
             int gammaA = 0, int gammaB = 0, int colour = 1)
    {
        return MP_UI_previewCompareViewLumMode(kViewW, kViewH, view.data(), kImgW, kImgH, a.data(), x0, y0, x1, y1,
                                               low, high, b.data(), gammaA, gammaB, swap, type, colour);
    }
    // Coordinates are those of the view, so image column 0 is found at c = kLeft.
    uint32_t At(int c, int r) const { return view[static_cast<size_t>(r) * kViewW + c]; }
    Image a, b;
    std::vector<uint32_t> view;
};

TEST_F(Compare, LetterboxFractionsAndBackground)
{
    // Start values outside the range 0 .. 1 make an output that was not written show up.
    float l = -1, t = -1, r = -1, bo = -1;
    EXPECT_EQ(MP_UI_previewCompareViewCalcValues(kViewW, kViewH, kImgW, kImgH, &l, &t, &r, &bo), 1);
    // The image fits at its own size, leaving 60 - 40 = 20 columns, ten on each side. The right
    // fraction marks the column after the last image column, 50, not 49.
    EXPECT_FLOAT_EQ(l, 10.f / 60.f);
    EXPECT_FLOAT_EQ(r, 50.f / 60.f);
    EXPECT_FLOAT_EQ(t, 0.f);
    EXPECT_FLOAT_EQ(bo, 1.f);
    EXPECT_EQ(MP_UI_previewCompareViewCalcValues(kViewW, kViewH, kImgW, kImgH, nullptr, nullptr, nullptr, nullptr), 1);
    ASSERT_EQ(Draw(0.5f, 0.f, 0.5f, 1.f), 1);
    EXPECT_EQ(At(0, 5), 0xFF102030u);
    EXPECT_EQ(At(59, 29), 0xFF102030u);
}

TEST_F(Compare, VerticalSplitShowsAUpToAndIncludingTheSplitColumn)
{
    // Points given bottom first are ordered before use.
    ASSERT_EQ(Draw(0.5f, 1.f, 0.5f, 0.f), 1);
    // Positions scale by the last column index, 39, and are truncated: 19.5 becomes 19, so view
    // column 29 is the last of A and column 30 the first of B.
    const int split = kLeft + static_cast<int>(39 * 0.5f);
    for (int r = 0; r < kViewH; ++r)
        for (int c = kLeft; c < kRight; ++c)
            ASSERT_EQ(At(c, r), Grey(c <= split ? 0x40 : 0xC0)) << c << "," << r;
}

TEST_F(Compare, HorizontalSplitShowsAAboveAndBAfterItsFirstColumnBelow)
{
    // The end points differ slightly, but 29 * 0.5 and 29 * 0.505 both truncate to row 14, so the
    // engine gets a line without height, for which the slanted interpolation would have no usable
    // divisor.
    ASSERT_EQ(Draw(0.1f, 0.5f, 0.9f, 0.505f), 1);
    const int rowA = static_cast<int>(29 * 0.5f);
    for (int r = 0; r < kViewH; ++r)
        for (int c = kLeft; c < kRight; ++c)
            ASSERT_EQ(At(c, r), Grey(r < rowA || c == kLeft ? 0x40 : 0xC0)) << c << "," << r;
}

TEST_F(Compare, SlantedSplitFollowsTheLineAndExtendsIt)
{
    ASSERT_EQ(Draw(0.25f, 0.25f, 0.75f, 0.75f), 1);
    // The end points become rows 7 and 21 and columns 19 and 39.
    const int rowA = static_cast<int>(29 * 0.25f), rowB = static_cast<int>(29 * 0.75f);
    const int colA = kLeft + static_cast<int>(39 * 0.25f), colB = kLeft + static_cast<int>(39 * 0.75f);
    for (int r = 0; r < kViewH; ++r)
    {
        // The divisor is one less than the row distance, here 13, so the end column 39 is already
        // reached at row 20. Rows outside the two points give t below 0 or above 1, which extends
        // the line.
        const float t = static_cast<float>(r - rowA) / static_cast<float>(rowB - rowA - 1);
        int split = static_cast<int>((1.f - t) * colA + t * colB);
        // Without the clamp the extended line leaves the picture: row 0 gives column 8, raised to
        // 10, and row 29 gives column 52, lowered to 49.
        split = std::min(kRight - 1, std::max(kLeft, split));
        for (int c = kLeft; c < kRight; ++c)
            ASSERT_EQ(At(c, r), Grey(c <= split ? 0x40 : 0xC0)) << c << "," << r;
    }
}

TEST_F(Compare, InsideRangeHatchesEveryPixel)
{
    // Type 2 marks values inside low .. high. With 0 .. 1 that covers both images, so the hatch
    // alone decides which pixels are inverted.
    ASSERT_EQ(Draw(0.5f, 0.f, 0.5f, 1.f, 2, 0.f, 1.f), 1);
    const int split = kLeft + 19;
    for (int r = 0; r < kViewH; ++r)
        for (int c = kLeft; c < kRight; ++c)
        {
            const uint32_t g = c <= split ? 0x40 : 0xC0;
            ASSERT_EQ(At(c, r), Grey(Hatched(c, r) ? 255 - g : g)) << c << "," << r;
        }
}

TEST_F(Compare, OutsideRangeHatchesOnlyBlackAndWhite)
{
    // 1 and 65534 show the same 8-bit grey as 0 and 65535. They prove that marking compares the
    // 16-bit samples and not the displayed levels.
    const uint16_t values[5] = {0, 1, 32768, 65534, 65535};
    for (int i = 0; i < kImgW * kImgH; ++i)
        for (int k = 0; k < 3; ++k)
            a[static_cast<size_t>(i) * 3 + k] = values[(i / 3) % 5];
    // The split at the right edge: image A everywhere.
    ASSERT_EQ(Draw(1.f, 0.f, 1.f, 1.f, 3, 0.f, 1.f), 1);
    for (int r = 0; r < kViewH; ++r)
        for (int c = kLeft; c < kRight; ++c)
        {
            // Repeats the fill above: runs of three equal pixels counted through the image in
            // reading order, with the letterbox offset removed from c.
            const uint16_t v = values[((r * kImgW + (c - kLeft)) / 3) % 5];
            const uint32_t g = v >> 8;
            const bool marked = v == 0 || v == 65535;
            ASSERT_EQ(At(c, r), Grey(marked && Hatched(c, r) ? 255 - g : g)) << c << "," << r;
        }
}

TEST_F(Compare, SwapMovesEachImageWithItsOwnGamma)
{
    // The gamma value is engine state that MP_itemp_table is read under, so it has to be set
    // before both the draw and the table lookup below.
    MP_UI_SetHDRGammaValue(0.5f);
    ASSERT_EQ(Draw(0.5f, 0.f, 0.5f, 1.f, 0, 0.f, 1.f, /*swap*/ 1, /*gammaA*/ 1, /*gammaB*/ 0), 1);
    const uint32_t aWithGamma = static_cast<uint32_t>(MP_itemp_table[0x4000]) >> 8;
    // Guards the test itself: if the table left 0x4000 unchanged, the check on the right-hand side
    // could not tell whether gamma was applied.
    EXPECT_NE(aWithGamma, 0x40u);
    EXPECT_EQ(At(kLeft, 3), Grey(0xC0));          // B on the left, plain
    EXPECT_EQ(At(kRight - 1, 3), Grey(aWithGamma)); // A on the right, through the gamma table
    // The fixture does not reset gamma, so it is put back to 1.0 here to keep 0.5 out of later
    // tests.
    MP_UI_SetHDRGammaValue(1.0f);
}

TEST_F(Compare, GreyscaleAveragesAndColourKeepsChannels)
{
    for (size_t i = 0; i < a.size(); i += 3)
    {
        a[i] = 0x1000;
        a[i + 1] = 0x5000;
        a[i + 2] = 0xF100;
    }
    ASSERT_EQ(Draw(1.f, 0.f, 1.f, 1.f, 0, 0.f, 1.f, 0, 0, 0, /*colour*/ 0), 1);
    // The bytes are 16, 80 and 241; their sum 337 divided by 3 truncates to 112.
    EXPECT_EQ(At(20, 7), Grey((0x10 + 0x50 + 0xF1) / 3));
    ASSERT_EQ(Draw(1.f, 0.f, 1.f, 1.f, 0, 0.f, 1.f, 0, 0, 0, /*colour*/ 1), 1);
    EXPECT_EQ(At(20, 7), 0xFF1050F1u);
}

TEST_F(Compare, BandMaskMarksItsBands)
{
    // Four bands, only band 1 (16384 .. 32767) marked: 0x4000 is in it, 0xC000 is not.
    ASSERT_EQ(MP_UI_previewCompareView(kViewW, kViewH, view.data(), kImgW, kImgH, a.data(), 0.5f, 0.f, 0.5f, 1.f,
                                       b.data(), 0, 0, 0, 4, 0x2, 1),
              1);
    // Four bands of 16384 values each: 0x4000 is exactly the lower edge of band 1, and mask 0x2
    // has only bit 1 set. This also pins the edge to the band above it.
    EXPECT_EQ(At(kLeft + 3, 1), Grey(255 - 0x40)); // hatch position: c - r = 12
    EXPECT_EQ(At(kLeft + 4, 1), Grey(0x40));
    // 0xC000 opens band 3, whose mask bit is clear, so a position on the hatch keeps its plain
    // grey.
    EXPECT_EQ(At(kRight - 2, 0), Grey(0xC0)); // hatch position, not marked
}

TEST_F(Compare, NullBuffersAndEmptySizesDrawNothing)
{
    // A fill value that no draw would produce, so a single write before the refusal would be
    // noticed.
    view.assign(view.size(), 7u);
    EXPECT_EQ(MP_UI_previewCompareViewLumMode(kViewW, kViewH, view.data(), kImgW, kImgH, nullptr, 0.5f, 0.f, 0.5f,
                                              1.f, 0.f, 1.f, b.data(), 0, 0, 0, 0, 1),
              0);
    EXPECT_EQ(MP_UI_previewCompareViewLumMode(kViewW, 0, view.data(), kImgW, kImgH, a.data(), 0.5f, 0.f, 0.5f, 1.f,
                                              0.f, 1.f, b.data(), 0, 0, 0, 0, 1),
              0);
    EXPECT_EQ(MP_UI_previewCompareViewLumMode(kViewW, kViewH, view.data(), 0, kImgH, a.data(), 0.5f, 0.f, 0.5f, 1.f,
                                              0.f, 1.f, b.data(), 0, 0, 0, 0, 1),
              0);
    for (uint32_t p : view)
        ASSERT_EQ(p, 7u);
}

TEST(CompareBar, FlatRampWithDashedTicks)
{
    const int w = 100, h = 12;
    std::vector<uint32_t> bar(static_cast<size_t>(w) * h, 0);
    ASSERT_EQ(MP_UI_previewCompareViewBarLumMode(w, h, bar.data(), 0, 2, 0.3f, 0.6f), 1);
    // The flat ramp is A / 4 + 63. It runs from 63 at the left to 126 at the last column, where A
    // = 99 * 255 / 100 = 252.
    EXPECT_EQ(bar[0], Grey(63));
    EXPECT_EQ(bar[w - 1], Grey(126));
    const int ticks[10] = {9, 18, 27, 36, 45, 54, 63, 72, 81, 90};
    // Above the largest grey, so the first tick passes the falling-order check.
    uint32_t lastTickGrey = 256;
    for (int x = 0; x < w; ++x)
    {
        const int A = x * 255 / w;
        const bool tick = std::find(std::begin(ticks), std::end(ticks), x) != std::end(ticks);
        for (int y = 0; y < h; ++y)
        {
            // The fourth argument, 2, shifts the hatch down by that many rows, and the pattern
            // repeats after 6.
            const int ph = (2 + y) % 6;
            const bool hatch = ph == x % 6 || ph == 5 - ((x + 1) % 6);
            // Ticks appear only between the hatch lines, which makes them dashed. Column 9 has A =
            // 22: row 0 has phase 2 and shows the tick, (303 - 22) >> 1 = 140, while row 1 has
            // phase 3, a hatch position, and shows the ramp, 68.
            const uint32_t g = tick && !hatch ? static_cast<uint32_t>((303 - A) >> 1) : static_cast<uint32_t>(A / 4 + 63);
            ASSERT_EQ(bar[static_cast<size_t>(y) * w + x], Grey(g)) << x << "," << y;
        }
        if (tick)
        {
            EXPECT_LT(static_cast<uint32_t>((303 - A) >> 1), lastTickGrey);
            lastTickGrey = static_cast<uint32_t>((303 - A) >> 1);
        }
    }
}

TEST(CompareBar, MarkedLevelsAreHatched)
{
    const int w = 256, h = 6;
    std::vector<uint32_t> bar(static_cast<size_t>(w) * h, 0);
    ASSERT_EQ(MP_UI_previewCompareViewBarLumMode(w, h, bar.data(), 2, 0, 0.2f, 0.6f), 1);
    // The bounds come to levels 51 and 153.
    const int lo = static_cast<int>(0.2f * 255.f), hi = static_cast<int>(0.6f * 255.f);
    // The columns sit around both bounds. At this width column x has level x - 1, so column 52 is
    // exactly 51 and stays unmarked, while column 154 is exactly 153 and is marked: the lower
    // bound is exclusive, the upper one inclusive.
    for (int x : {40, 51, 52, 100, 153, 154, 200})
        for (int y = 0; y < h; ++y)
        {
            const int A = x * 255 / w;
            const bool hatch = y % 6 == x % 6 || y % 6 == 5 - ((x + 1) % 6);
            const bool marked = lo < A && A <= hi;
            // The hatch pulls a level towards the middle, into 79 .. 175, so it shows on dark and
            // bright parts. Column 100 has level 99 and its hatch pixels become (99 * 176 + 156 *
            // 80) >> 8 = 116.
            const uint32_t g = hatch && marked ? static_cast<uint32_t>((A * 176 + (255 - A) * 80) >> 8)
                                               : static_cast<uint32_t>(A);
            ASSERT_EQ(bar[static_cast<size_t>(y) * w + x], Grey(g)) << x << "," << y;
        }
    EXPECT_EQ(MP_UI_previewCompareViewBarLumMode(0, h, bar.data(), 2, 0, 0.2f, 0.6f), 0);
    EXPECT_EQ(MP_UI_previewCompareViewBarLumMode(w, h, nullptr, 2, 0, 0.2f, 0.6f), 0);
}

// The 8 x 6 sources go into a 16 x 12 output. Both are uniform, so expected values do not depend
// on how the scaling samples them.
struct Blend : testing::Test
{
    static const int kW = 8, kH = 6;
    Image a = Uniform(kW, kH, 0x3000), b = Uniform(kW, kH, 0xA000);
    std::vector<uint16_t> wa = std::vector<uint16_t>(kW * kH, 65535), wb = std::vector<uint16_t>(kW * kH, 65535);
    std::vector<int16_t> ma = std::vector<int16_t>(kW * kH, 0), mb = std::vector<int16_t>(kW * kH, 0);
    std::vector<uint32_t> out = std::vector<uint32_t>(16 * 12, 0);
    int Run(float blend, float overlay, int mode, int blendMode)
    {
        return MP_UI_previewSequenceBlend(kW, kH, a.data(), wa.data(), ma.data(), b.data(), blend, overlay, wb.data(),
                                          mb.data(), 16, 12, out.data(), mode, blendMode);
    }
};

TEST_F(Blend, HardCutAtHalf)
{
    // Blend mode 0 mixes nothing: just below 0.5 the output is the first image, from 0.5 on the
    // second.
    ASSERT_EQ(Run(0.49f, 0.f, 1, 0), 0);
    EXPECT_EQ(out[5], Grey(0x30));
    ASSERT_EQ(Run(0.5f, 0.f, 1, 0), 0);
    EXPECT_EQ(out[5], Grey(0xA0));
}

TEST_F(Blend, WeightedAndPlainPixelsFollowTheIntegerFormulas)
{
    MP_UI_SetBackgroundColor(0x204061);
    const int64_t wgt = 65535 + 2 * MP_mwtemp_table[32768];
    // Both factors are truncated: f = 64 and g = 127. Their counterparts are 256 - f and 256 - g,
    // so the shifts by 8 and 16 divide exactly by the sum of the weights.
    const int64_t f = static_cast<int>(0.25f * 256.f), g = static_cast<int>(0.5f * 255.f);
    // (64 * 40960 + 192 * 12288) >> 8 = 19456, or 0x4C00, the 16-bit value before any overlay.
    const int64_t blended = (f * 0xA000 + (256 - f) * 0x3000) >> 8;
    // Both images have the same weight, so the mix cancels f and this equals wgt >> 8.
    const int64_t mixed = (f * wgt + (256 - f) * wgt) >> 16;
    // Mode 2: left half plain over the checkerboard, right half weighted.
    ASSERT_EQ(Run(0.25f, 0.5f, 2, 1), 0);
    const int64_t w = mixed * 3 >> 1;
    // The cap is needed because the weight can exceed 256 and push the result past one byte.
    const int64_t weighted = std::min<int64_t>(255, (g * ((blended * w) >> 8) + (256 - g) * blended) >> 16);
    EXPECT_EQ(out[13], Grey(static_cast<uint32_t>(weighted)));
    const int64_t hw = std::min<int64_t>(255, mixed);
    auto plain = [&](int64_t bg)
    {
        // The background is an 8-bit channel, so it is multiplied by 256 to match the 16-bit
        // blend. Since hw ends at 255, at least 1/256 of the background remains.
        const int64_t composite = (blended * hw + bg * 256 * (256 - hw)) >> 8;
        return static_cast<uint32_t>(std::min<int64_t>(255, (g * composite + (256 - g) * blended) >> 16));
    };
    // Column 2, row 0: a light square (red 0x20, green 0x40, blue 0x61 with the lowest bit cleared).
    EXPECT_EQ(out[2], 0xFF000000u | plain(0x20) << 16 | plain(0x40) << 8 | plain(0x60));
    // Column 2, row 8: bit 3 of the row only, a dark square (half the background).
    EXPECT_EQ(out[8 * 16 + 2], 0xFF000000u | plain(0x10) << 16 | plain(0x20) << 8 | plain(0x30));
}

TEST_F(Blend, NullBufferAndUnknownMode)
{
    // One missing input among valid ones is enough for -2.
    EXPECT_EQ(MP_UI_previewSequenceBlend(kW, kH, a.data(), wa.data(), nullptr, b.data(), 0.5f, 0.f, wb.data(),
                                         mb.data(), 16, 12, out.data(), 1, 1),
              -2);
    // An unknown mode still reports 0, so only an untouched output shows that nothing was painted.
    out.assign(out.size(), 9u);
    EXPECT_EQ(Run(0.5f, 0.f, 3, 1), 0);
    for (uint32_t p : out)
        ASSERT_EQ(p, 9u);
}

TEST(Timeline, SixThumbnailsOfTenFramesAndSprocketBands)
{
    const int fw = 160, fh = 120, sw = 500, sh = 60;
    std::vector<Image> frames;
    std::vector<const uint16_t*> ptrs;
    for (int k = 0; k < 10; ++k)
        frames.push_back(Uniform(fw, fh, static_cast<uint16_t>((k + 1) * 0x1000)));
    for (const Image& f : frames)
        ptrs.push_back(f.data());
    std::vector<uint32_t> strip(static_cast<size_t>(sw) * sh, 0);
    ASSERT_EQ(MP_UI_previewSequenceTimeline(fw, fh, sw, sh, 10, ptrs.data(), strip.data(), 0), 0);
    auto at = [&](int x, int y) { return strip[static_cast<size_t>(y) * sw + x]; };
    // A thumbnail is 160 * 60 / 120 = 80 wide and six fit into 500. The 20 columns left over make
    // five gaps of 4, hence a step of 84.
    const int starts[6] = {0, 84, 168, 252, 336, 420};
    // Thumbnail i shows frame i * 10 / 6, truncated: 10 / 6 gives 1 and 40 / 6 gives 6.
    const int shown[6] = {0, 1, 3, 5, 6, 8};
    for (int i = 0; i < 6; ++i)
    {
        const uint32_t g = static_cast<uint32_t>((shown[i] + 1) * 0x10);
        // Row 30 is mid-height, clear of the sprocket bands. The first and last columns of each
        // thumbnail are checked to pin its width.
        EXPECT_EQ(at(starts[i], 30), Grey(g)) << i;
        EXPECT_EQ(at(starts[i] + 79, 30), Grey(g)) << i;
    }
    EXPECT_EQ(at(82, 30), Grey(0x2E)); // between thumbnails
    EXPECT_EQ(at(2, 4), Grey(0x10));   // sprocket hole shows the picture
    EXPECT_EQ(at(0, 4), Grey(0x2E));
    EXPECT_EQ(at(2, 1), Grey(0x2E));
    EXPECT_EQ(at(3, sh - 5), Grey(0x10));
    EXPECT_EQ(at(6, sh - 5), Grey(0x2E));
    EXPECT_EQ(at(2, 7), Grey(0x10));
}

TEST(Timeline, InterpolationBlendsNeighbouringFrames)
{
    const int fw = 16, fh = 12, sw = 200, sh = 18;
    Image f0 = Uniform(fw, fh, 0x1000), f1 = Uniform(fw, fh, 0x9000);
    const uint16_t* ptrs[2] = {f0.data(), f1.data()};
    std::vector<uint32_t> strip(static_cast<size_t>(sw) * sh, 0);
    ASSERT_EQ(MP_UI_previewSequenceTimeline(fw, fh, sw, sh, 2, ptrs, strip.data(), 1), 0);
    // thumbW 24, eight thumbnails; the last, at x = 176, blends with p = 176 / 200.
    const float p = 176.f / 200.f;
    // 0.88 * 256 truncates to 225, so the mix is (4096 * 31 + 36864 * 225) >> 8 = 0x8080 and the
    // grey is 0x80.
    const int w = static_cast<int>(p * 256.f);
    const uint32_t v = static_cast<uint32_t>((0x1000 * (256 - w) + 0x9000 * w) >> 8) >> 8;
    EXPECT_EQ(strip[9 * sw + 180], Grey(v));
    EXPECT_EQ(strip[9 * sw + 5], Grey(0x10)); // p = 0: frame 0 alone
}

TEST(Timeline, DegenerateSizes)
{
    // 4 * 20 / 1000 truncates to 0. The width has to be raised to 1, or counting the thumbnails
    // would divide by zero.
    Image f = Uniform(4, 1000, 0x5000); // thumbnail width computed as 0
    const uint16_t* ptrs[1] = {f.data()};
    std::vector<uint32_t> strip(30 * 20, 0);
    ASSERT_EQ(MP_UI_previewSequenceTimeline(4, 1000, 30, 20, 1, ptrs, strip.data(), 0), 0);
    EXPECT_EQ(strip[10 * 30 + 0], Grey(0x50));
    EXPECT_EQ(strip[10 * 30 + 1], Grey(0x50)); // thumbnail 1 of 30 one-pixel ones
    strip.assign(strip.size(), 5u);
    // Empty sizes count as success with nothing to draw, while the missing output below is an
    // error, -1.
    EXPECT_EQ(MP_UI_previewSequenceTimeline(0, 1000, 30, 20, 1, ptrs, strip.data(), 0), 0);
    EXPECT_EQ(MP_UI_previewSequenceTimeline(4, 1000, 30, 0, 1, ptrs, strip.data(), 0), 0);
    EXPECT_EQ(MP_UI_previewSequenceTimeline(4, 1000, 30, 20, 1, ptrs, nullptr, 0), -1);
    for (uint32_t p : strip)
        ASSERT_EQ(p, 5u);
}
} // namespace

namespace
{
// Averages each colour channel on its own, rounding down, so no carry crosses into the next
// channel. The result is opaque whatever alpha the inputs have.
uint32_t Half(uint32_t p, uint32_t c)
{
    uint32_t out = 0xFF000000u;
    for (int s = 0; s < 24; s += 8)
        out |= ((((p >> s) & 0xFFu) + ((c >> s) & 0xFFu)) >> 1) << s;
    return out;
}

// Red carries the column, green the row.
Image Coordinates(int w, int h, uint16_t blue)
{
    Image im(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint16_t* p = &im[(static_cast<size_t>(y) * w + x) * 3];
            // The index goes into the upper byte, so a drawn pixel directly names its source
            // column and row. This holds for sizes up to 256.
            p[0] = static_cast<uint16_t>(x << 8);
            p[1] = static_cast<uint16_t>(y << 8);
            p[2] = blue;
        }
    return im;
}
} // namespace

TEST(Radar, ClearAndBothWindowModes)
{
    MP_UI_SetBackgroundColor(0x204080);
    // The pitch counts pixels and exceeds the width, so columns 20 .. 23 of each row must stay as
    // they were.
    const int w = 20, h = 10, pitch = 24;
    std::vector<uint32_t> pic(static_cast<size_t>(pitch) * h, 0);
    ASSERT_EQ(MP_UI_argb_clearRadarCompare(pic.data(), w, h, pitch), 0);
    const uint32_t line = static_cast<uint32_t>(MP_UI_GetLineColor(2)) & 0xFFFFFFu;
    EXPECT_EQ(pic[3 * pitch + 4], 0xFF204080u);
    // Column 10 is the middle of the width, where the dividing line is mixed half and half with
    // the background.
    EXPECT_EQ(pic[3 * pitch + 10], Half(0xFF204080u, line));
    EXPECT_EQ(pic[3 * pitch + 21], 0u); // past the width

    // Blue tells the images apart: 0x11 for a and 0x22 for b.
    const Image a = Coordinates(100, 50, 0x1100), b = Coordinates(100, 50, 0x2200);
    // Full-width window centred at column 50, row 25: starts at 40, 20.
    ASSERT_EQ(MP_UI_argb_paintRadarCompare(pic.data(), w, h, pitch, 100, 50, 0.5f, 0.5f, a.data(), b.data(), 0, 0),
              0);
    // Window start plus position: column 40 + 4 = 44 and row 20 + 3 = 23.
    EXPECT_EQ(pic[3 * pitch + 4], 0xFF000000u | (44u << 16) | (23u << 8) | 0x11u);
    EXPECT_EQ(pic[3 * pitch + 15], 0xFF000000u | (55u << 16) | (23u << 8) | 0x22u);
    EXPECT_EQ(pic[0 * pitch + 4], 0xFF000000u | (22u << 16) | (10u << 8) | 0x08u); // outer row at half
    // Mode 1: both halves show the window starting at 50 - 5.
    ASSERT_EQ(MP_UI_argb_paintRadarCompare(pic.data(), w, h, pitch, 100, 50, 0.5f, 0.5f, a.data(), b.data(), 1, 0),
              0);
    EXPECT_EQ(pic[3 * pitch + 4], 0xFF000000u | (49u << 16) | (23u << 8) | 0x11u);
    // Column 14 is position 4 of the right half, so it shows the same source column, 49, as
    // position 4 on the left, but from b.
    EXPECT_EQ(pic[3 * pitch + 14], 0xFF000000u | (49u << 16) | (23u << 8) | 0x22u);
    // Near the image's corner the window is moved inside.
    ASSERT_EQ(MP_UI_argb_paintRadarCompare(pic.data(), w, h, pitch, 100, 50, 0.0f, 1.0f, a.data(), b.data(), 0, 1),
              0);
    // The window start is limited to column 0 and row 50 - 10 = 40, so row 5 of the radar shows
    // image row 45.
    EXPECT_EQ(pic[5 * pitch + 5], 0xFF000000u | (5u << 16) | (45u << 8) | 0x11u);
    const uint32_t border = 0xFF000000u | (static_cast<uint32_t>(MP_UI_GetLineColor(3)) & 0xFFFFFFu);
    // With the last argument set to 1, the corner shows the border colour in place of the
    // half-bright picture.
    EXPECT_EQ(pic[0], border);
    EXPECT_EQ(MP_UI_argb_paintRadarCompare(nullptr, w, h, pitch, 100, 50, 0.5f, 0.5f, a.data(), b.data(), 0, 0), -2);
    EXPECT_EQ(MP_UI_argb_clearRadarCompare(nullptr, w, h, pitch), -2);
}
} // namespace compare_views_test
