// Colour map of the adaptive-luminance mode and the bilinear line samplers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "sampling/MP_blur.h"
#include "MP_calc.h"
#include "kernels/MP_kernelhelpers.h"
#include "sampling/MP_zoom.h"

namespace
{
// The shares of one pixel for power q, straight from the formula.
void Shares(const unsigned short* in, int q, unsigned short* out)
{
    float c[3];
    for (int i = 0; i < 3; ++i)
    {
        // The small offset keeps the sum above zero: a black pixel has 0.001 in each channel and
        // gets three equal shares instead of a division by zero.
        const float v = in[i] * 1.5259022e-05f + 0.001f;
        c[i] = v;
        for (int k = 1; k < q; ++k)
            c[i] *= v;
    }
    // The shares add up to at most 32767. Each one is cut to an integer, so the sum can fall
    // slightly short: equal channels give 10922 each, 32766 together.
    const float k = 32767.0f / (c[0] + c[1] + c[2]);
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<unsigned short>(static_cast<int>(c[i] * k));
}

// A fixed pattern without random numbers. Neighbouring channels of a pixel differ by 7919 modulo
// 65536, so swapped channels or a shifted pixel change the result.
std::vector<unsigned short> ColourMapPattern(int w, int h)
{
    std::vector<unsigned short> img(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < img.size(); ++i)
        img[i] = static_cast<unsigned short>((i * 7919u + (i / 3) * 104729u) % 65536u);
    return img;
}

// Keeps the adaptive mode and the thread count as they were on construction and puts them back
// when the scope ends, also when an assertion leaves the test early. Create it before changing
// either setting.
struct EngineSwitches
{
    EngineSwitches() : mode(MP_UI_GetAdaptiveLumPerPixelMode()), threads(MP_UI_GetIdealThreadCount()) {}
    ~EngineSwitches()
    {
        MP_UI_SetAdaptiveLumPerPixelMode(mode);
        MP_UI_SetIdealThreadCount(threads);
    }
    int mode;
    int threads;
};
} // namespace

// Equal channels stay equal under any power, so each share is 32767 / 3 = 10922.33, cut to 10922.
// Grey 0 is the case that depends on the offset in the formula.
TEST(HelpersColmap, GreyPixelsShareEquallyForEveryPower)
{
    for (unsigned short grey : {0, 1, 1000, 32768, 65535})
    {
        for (int bit : {0x100, 0x200, 0x400, 0x800})
        {
            const unsigned short in[3] = {grey, grey, grey};
            // Three different starting values, none of them the expected one, so a channel that
            // was not written is noticed.
            unsigned short out[3] = {1, 2, 3};
            EXPECT_TRUE(MP::ColmapShares(in, out, bit));
            EXPECT_EQ(out[0], 10922) << grey << " " << bit;
            EXPECT_EQ(out[1], 10922) << grey << " " << bit;
            EXPECT_EQ(out[2], 10922) << grey << " " << bit;
        }
    }
}

TEST(HelpersColmap, HighestSetPowerBitWins)
{
    // Strongly unequal channels make the powers easy to tell apart: the first share is about
    // 25,160 for q = 1 and about 30,860 for q = 2.
    const unsigned short in[3] = {50000, 12000, 3000};
    struct Case
    {
        int mode;
        int q;
    };
    // The bits 0x100, 0x200, 0x400 and 0x800 stand for the powers 1 to 4. If several are set the
    // highest counts, so 0x300, which is 0x100 with 0x200, gives 2. Other bits such as 0x20 do not
    // affect the choice.
    const Case cases[] = {{0x100, 1}, {0x200, 2},         {0x400, 3},
                          {0x800, 4}, {0x100 | 0x400, 3}, {0x100 | 0x200 | 0x800 | 0x20, 4},
                          {0x300, 2}};
    for (const Case& c : cases)
    {
        unsigned short expected[3];
        Shares(in, c.q, expected);
        unsigned short out[3] = {0, 0, 0};
        EXPECT_TRUE(MP::ColmapShares(in, out, c.mode));
        EXPECT_EQ(std::vector<unsigned short>(out, out + 3),
                  std::vector<unsigned short>(expected, expected + 3))
            << std::hex << c.mode;
    }
    unsigned short out[3] = {7, 8, 9};
    // Without a power bit the function returns false and must leave the output alone.
    EXPECT_FALSE(MP::ColmapShares(in, out, 0x20 | 0x1000 | 0x80));
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[1], 8);
    EXPECT_EQ(out[2], 9);
}

TEST(HelpersColmap, MapIsBlurredWithPassesAndRadiusFromTheModeBits)
{
    // Has to come before the first change of mode or thread count in the loops below.
    EngineSwitches restore;
    const int w = 12;
    const int h = 10;
    struct Case
    {
        int mode;
        float scale;
        int q;      // 0: no power bit, the map keeps the destination's contents
        int passes; // 0x20 -> 2, 0x40 -> 3, 0x80 -> 4
        float factor;
    };
    // The highest pass bit wins, so 0x20 with 0x80 means 4 passes. The radius factor is 0.2 by
    // default, 0.05 with 0x1000 alone, and 0.1 once 0x2000 is set, whether or not 0x1000 is set
    // too.
    const Case cases[] = {
        {0x100, 0.25f, 1, 1, 0.2f},
        {0x200 | 0x20, 0.9f, 2, 2, 0.2f},
        {0x400 | 0x40 | 0x1000, 1.0f, 3, 3, 0.05f},
        {0x800 | 0x80 | 0x1000 | 0x2000, 0.7f, 4, 4, 0.1f},
        {0x100 | 0x20 | 0x80, 0.0f, 1, 4, 0.2f},
        {0x20 | 0x2000, 0.5f, 0, 2, 0.1f},
    };
    const std::vector<unsigned short> src = ColourMapPattern(w, h);
    for (const Case& c : cases)
    {
        // Starts from the same 3000 as the map under test. In the case without a power bit no
        // shares are written, and both sides blur this fill.
        std::vector<unsigned short> expected(src.size(), 3000);
        for (int i = 0; i < w * h && c.q > 0; ++i)
            Shares(&src[i * 3], c.q, &expected[i * 3]);
        // The kernel size is a fraction of the height, cut to an integer and then raised to at
        // least the number of passes. The second case gives 10 * (0.2 * 0.9) = 1.8, cut to 1 and
        // raised to 2.
        int kernelSize = static_cast<int>(static_cast<float>(h) * (c.factor * c.scale));
        if (kernelSize < c.passes)
            kernelSize = c.passes;
        // The reference uses the engine's own blur, in place. The test therefore checks the
        // shares, the kernel size and the pass count, not the blur itself.
        MP_MT_BlurUnsignedShort3BufferKernelSize(kernelSize, c.passes, w, h, expected.data(), expected.data(),
                                                 6, 6);
        // The map must be the same for each thread count, so dividing the work may not change a
        // single value.
        for (int threads : {1, 2, 8})
        {
            MP_UI_SetIdealThreadCount(threads);
            MP_UI_SetAdaptiveLumPerPixelMode(c.mode);
            std::vector<unsigned short> map(src.size(), 3000);
            std::vector<unsigned short> in = src;
            MP_calcTMcalcColmap(in.data(), map.data(), w, h, 6, 6, c.scale);
            EXPECT_EQ(in, src);
            EXPECT_EQ(map, expected) << std::hex << c.mode << std::dec << " threads " << threads;
        }
    }
}

namespace
{
// Installs a linear zoom table (weight = fraction * 16384) for the line sampler
// tests.
struct LinearZoomTable
{
    // The table is global and used by the samplers, so it is copied in the initialiser before the
    // loop overwrites it; the destructor writes the copy back. Entry 32768 becomes 8192, half of
    // the full weight 16384.
    LinearZoomTable() : saved(MP_izoomtable, MP_izoomtable + MP_ZOOMTABLE_SIZE)
    {
        for (int i = 0; i < MP_ZOOMTABLE_SIZE; ++i)
            MP_izoomtable[i] = static_cast<int32_t>((static_cast<int64_t>(i) * 16384) / 65535);
    }
    ~LinearZoomTable() { std::copy(saved.begin(), saved.end(), MP_izoomtable); }
    std::vector<int32_t> saved;
};

// Turns the fraction of a coordinate into a weight from the table: 1.3 has the fraction 0.3, index
// 19660 and weight 4915. Valid for the linear table only while a LinearZoomTable exists.
int Weight(float v)
{
    const int iv = static_cast<int>(v);
    return MP_izoomtable[static_cast<uint16_t>(static_cast<int>((v - static_cast<float>(iv)) * 65535.0))];
}

// One output pixel from the bilinear formula with clamped indices.
void Expected(const std::vector<unsigned short>& img, int w, int h, float x, float y, unsigned short* out)
{
    auto clampi = [](int v, int n) { return v < 0 ? 0 : (v > n - 1 ? n - 1 : v); };
    // The second index is taken from the clamped first one. For y = 7 in an image of 4 rows both
    // are 3, and blending a row with itself returns it unchanged whatever the weight.
    const int y0 = clampi(static_cast<int>(y), h);
    const int y1 = std::min(y0 + 1, h - 1);
    const int x0 = clampi(static_cast<int>(x), w);
    const int x1 = std::min(x0 + 1, w - 1);
    const int wy = Weight(y);
    const int wx = Weight(x);
    for (int ch = 0; ch < 3; ++ch)
    {
        // Blends vertically first, then horizontally, and each step drops its remainder in the
        // shift by 14 bits (16384 = 1 << 14). Another order could differ by one, and the
        // comparisons are exact.
        const int left =
            (wy * img[(y1 * w + x0) * 3 + ch] + (16384 - wy) * img[(y0 * w + x0) * 3 + ch]) >> 14;
        const int right =
            (wy * img[(y1 * w + x1) * 3 + ch] + (16384 - wy) * img[(y0 * w + x1) * 3 + ch]) >> 14;
        out[ch] = static_cast<unsigned short>((wx * right + (16384 - wx) * left) >> 14);
    }
}
} // namespace

TEST(HelpersLineSampler, BilinearAlongTheRowWithClampedAndClippedEdges)
{
    LinearZoomTable table;
    const int w = 5;
    const int h = 4;
    const std::vector<unsigned short> img = ColourMapPattern(w, h);
    struct Case
    {
        float x;
        float dx;
        float y;
    };
    // Besides plain fractions the list includes a step of 2.5 that leaves the image on the right
    // after two pixels, and y = 7, below the last row.
    const Case cases[] = {{0.0f, 1.0f, 0.0f},  {0.5f, 0.75f, 1.3f}, {1.2f, 0.9f, 2.99f},
                          {3.5f, 1.0f, 0.25f}, {2.0f, 2.5f, 3.6f},  {0.3f, 0.4f, 7.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.dx << " " << c.y);
        std::vector<unsigned short> out(w * 3, 11), clipped(w * 3, 11);
        // The samplers take a pointer to non-const data, although the image serves only as input
        // here.
        MP_line2D16intAlignToUShort(w, h, const_cast<unsigned short*>(img.data()), out.data(), c.x, c.dx,
                                    c.y);
        MP_lineclip2D16intAlignToUShort(w, h, const_cast<unsigned short*>(img.data()), clipped.data(), c.x,
                                        c.dx, c.y);
        // The position is advanced by repeated addition. Computing c.x + i * c.dx could round
        // differently for steps like 0.4 and select another table entry.
        float x = c.x;
        for (int i = 0; i < w; ++i, x += c.dx)
        {
            unsigned short e[3];
            Expected(img, w, h, x, c.y, e);
            EXPECT_EQ(out[i * 3], e[0]) << i;
            EXPECT_EQ(out[i * 3 + 1], e[1]) << i;
            EXPECT_EQ(out[i * 3 + 2], e[2]) << i;
            // The clipping variant decides by the truncated column: in a width of 5, x = 4.5 is
            // still written as column 4, while x = 7 leaves the fill of 11.
            const bool inside = static_cast<int>(x) <= w - 1;
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_EQ(clipped[i * 3 + ch], inside ? e[ch] : 11) << i;
        }
    }
}

// Sampling starts at x = 4, one past the last column of 4. The plain variant repeats column 3,
// with 4000, 4100 and 4200 in its channels, while the clipping variant writes nothing and keeps
// its 77.
TEST(HelpersLineSampler, BeyondTheRightEdgeRepeatsTheLastColumn)
{
    LinearZoomTable table;
    const int w = 4;
    const int h = 2;
    std::vector<unsigned short> img(w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int ch = 0; ch < 3; ++ch)
                img[(y * w + x) * 3 + ch] = static_cast<unsigned short>(1000 * (x + 1) + 100 * ch);
    std::vector<unsigned short> out(w * 3, 0), clipped(w * 3, 77);
    MP_line2D16intAlignToUShort(w, h, img.data(), out.data(), 4.0f, 1.5f, 0.0f);
    MP_lineclip2D16intAlignToUShort(w, h, img.data(), clipped.data(), 4.0f, 1.5f, 0.0f);
    for (int i = 0; i < w; ++i)
        for (int ch = 0; ch < 3; ++ch)
        {
            EXPECT_EQ(out[i * 3 + ch], img[(w - 1) * 3 + ch]) << i;
            EXPECT_EQ(clipped[i * 3 + ch], 77) << i;
        }
    // Left of the image the clipping variant writes nothing either.
    std::vector<unsigned short> left(w * 3, 77);
    // The positions are -3.5, -2.5, -1.5 and -0.5. Conversion to int cuts toward zero, so the
    // first three give negative columns and are skipped, and the last one is the first to be
    // written.
    MP_lineclip2D16intAlignToUShort(w, h, img.data(), left.data(), -3.5f, 1.0f, 0.0f);
    for (int ch = 0; ch < 3; ++ch)
    {
        EXPECT_EQ(left[0 * 3 + ch], 77);
        EXPECT_EQ(left[1 * 3 + ch], 77);
        EXPECT_EQ(left[2 * 3 + ch], 77);
        EXPECT_NE(left[3 * 3 + ch], 77); // x = -0.5 truncates to column 0
    }
}
