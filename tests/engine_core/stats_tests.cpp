// Luminance statistics and the histogram view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "MP_calc.h"
#include "views/MP_painters.h"
#include "views/MP_stats.h"

namespace stats_tests
{
namespace
{
const float kW[3] = {0.2125f, 0.7154f, 0.0721f};

struct StatsTest : ::testing::Test
{
    void SetUp() override { MP_UI_SetLuminanzConvRGB(kW[0], kW[1], kW[2]); }
};

std::vector<uint16_t> Image(int w, int h, uint16_t r, uint16_t g, uint16_t b)
{
    std::vector<uint16_t> v(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < v.size(); i += 3)
    {
        v[i] = r;
        v[i + 1] = g;
        v[i + 2] = b;
    }
    return v;
}

void SetPixel(std::vector<uint16_t>& img, int w, int x, int y, uint16_t r, uint16_t g, uint16_t b)
{
    uint16_t* p = &img[(static_cast<size_t>(y) * w + x) * 3];
    p[0] = r;
    p[1] = g;
    p[2] = b;
}

// The weights as the statistics read them after the setter normalised them.
void Weights(float* w)
{
    MP_UI_GetLuminanzConvRGB(&w[0], &w[1], &w[2]);
}

int32_t L8(int r, int g, int b)
{
    float w[3];
    Weights(w);
    return (static_cast<int32_t>(w[0] * 256.0f) * r + static_cast<int32_t>(w[1] * 256.0f) * g +
            static_cast<int32_t>(w[2] * 256.0f) * b) >>
           8;
}

int32_t L14(int r, int g, int b)
{
    float w[3];
    Weights(w);
    return static_cast<int32_t>(w[0] * 16384.0f) * r + static_cast<int32_t>(w[1] * 16384.0f) * g +
           static_cast<int32_t>(w[2] * 16384.0f) * b;
}
} // namespace

TEST_F(StatsTest, SampledAverageLuminanceDividesByWholeGroupsOfFour)
{
    EXPECT_EQ(L8(65535, 65535, 65535), 65279);
    const float one = 65279.0f * 1.52587890625e-05f;
    struct Case
    {
        int w, h;
        float expected;
    } cases[] = {
        {4, 4, one},                                   // one sample, one group
        {8, 4, one},                                   // two samples, two groups
        {10, 10, 1.0f},                                // 9 samples over 4 groups, clamped
        {3, 3, one},                                   // under 4: divided by the one sample taken
        {2, 9, one},                                   // 3 samples, 3 taken
    };
    for (const Case& c : cases)
    {
        const std::vector<uint16_t> img = Image(c.w, c.h, 65535, 65535, 65535);
        EXPECT_FLOAT_EQ(MP_UI_GetAverageLuminance(img.data(), static_cast<float>(c.w), static_cast<float>(c.h)),
                        c.expected)
            << c.w << "x" << c.h;
    }
    EXPECT_NEAR(MP_UI_GetAverageLuminance(Image(4, 4, 65535, 65535, 65535).data(), 4, 4), 0.99609f, 2e-5f);
    EXPECT_EQ(MP_UI_GetAverageLuminance(nullptr, 4, 4), 0.0f);
    EXPECT_EQ(MP_UI_GetAverageLuminance(Image(4, 4, 1, 1, 1).data(), 0, 4), 0.0f);
}

TEST_F(StatsTest, SampledAverageReadsOnlyEveryFourthPixel)
{
    // Only (0,0) and (4,0) of an 8 x 4 image are sampled; the rest is noise that must not count.
    std::vector<uint16_t> img = Image(8, 4, 65535, 65535, 65535);
    SetPixel(img, 8, 0, 0, 1000, 2000, 3000);
    SetPixel(img, 8, 4, 0, 40000, 30000, 20000);
    const int32_t rowSum = L8(1000, 2000, 3000) + L8(40000, 30000, 20000);
    const float expected = static_cast<float>(rowSum) * 1.52587890625e-05f / 2.0f;
    EXPECT_FLOAT_EQ(MP_UI_GetAverageLuminance(img.data(), 8, 4), expected);
}

TEST_F(StatsTest, FullAverageAndAverageColour)
{
    std::vector<uint16_t> img = Image(5, 3, 0, 0, 0);
    SetPixel(img, 5, 4, 2, 65535, 32768, 0); // the remainder pixel of its row
    float w[3];
    Weights(w);
    const float sum = w[0] * 65535.0f + w[1] * 32768.0f;
    EXPECT_FLOAT_EQ(MP_UI_GetAverageLuminanceFull(img.data(), 5, 3), sum * 1.5259022e-05f / 15.0f);
    float r, g, b;
    MP_UI_GetAverageRGBFull(img.data(), &r, &g, &b, 5, 3);
    EXPECT_FLOAT_EQ(r, 65535.0f * 1.5259022e-05f / 15.0f);
    EXPECT_FLOAT_EQ(g, 32768.0f * 1.5259022e-05f / 15.0f);
    EXPECT_EQ(b, 0.0f);
    MP_UI_GetAverageRGBFull(nullptr, &r, &g, &b, 5, 3);
    EXPECT_EQ(r + g + b, 0.0f);
    EXPECT_EQ(MP_UI_GetAverageLuminanceFull(nullptr, 5, 3), 0.0f);
}

TEST_F(StatsTest, MinMaxFamily)
{
    const float scale = 1073725440.0f;
    float mn = -1, mx = -1;
    MP_UI_GetMinMaxLuminance(Image(3, 3, 0, 0, 0).data(), &mn, &mx, 3, 3);
    EXPECT_EQ(mn, 0.0f);
    EXPECT_EQ(mx, 0.0f);
    MP_UI_GetMinMaxLuminance(nullptr, &mn, &mx, 3, 3);
    EXPECT_FLOAT_EQ(mn, 2147483647.0f / scale);
    EXPECT_NEAR(mn, 2.00003f, 1e-5f);
    EXPECT_EQ(mx, 0.0f);
    MP_UI_GetMinMaxLuminance(Image(3, 3, 0, 0, 0).data(), &mn, &mx, 3, 0);
    EXPECT_NEAR(mn, 2.00003f, 1e-5f);

    // black, dark blue, mid grey, pure red
    std::vector<uint16_t> img = Image(4, 1, 0, 0, 0);
    SetPixel(img, 4, 1, 0, 0, 0, 3000);
    SetPixel(img, 4, 2, 0, 30000, 30000, 30000);
    SetPixel(img, 4, 3, 0, 65535, 0, 0);
    const float lBlue = static_cast<float>(L14(0, 0, 3000));
    const float lGrey = static_cast<float>(L14(30000, 30000, 30000));
    const float lRed = static_cast<float>(L14(65535, 0, 0));

    MP_UI_GetMinMaxLuminance(img.data(), &mn, &mx, 4, 1);
    EXPECT_EQ(mn, 0.0f);
    EXPECT_FLOAT_EQ(mx, std::max(lGrey, lRed) / scale);

    MP_UI_GetMinMaxLuminanceNoBlack(img.data(), &mn, &mx, 4, 1);
    EXPECT_FLOAT_EQ(mn, lBlue / scale);

    // A cut of 0.1 of full scale keeps only the grey for the minimum; the maximum keeps values up to 0.9.
    MP_UI_GetMinMaxLuminancePercent(img.data(), &mn, &mx, 0.1f, 4, 1);
    EXPECT_FLOAT_EQ(mn, std::min(lGrey, lRed) / scale);
    EXPECT_FLOAT_EQ(mx, std::max(lGrey, lRed) / scale);

    MP_UI_EstimateMinMaxLuminance(img.data(), &mn, &mx, 4, 1);
    EXPECT_EQ(mn, 0.0f);
    EXPECT_FLOAT_EQ(mx, 90000.0f / 196605.0f);
    MP_UI_EstimateMinMaxLuminance(img.data(), nullptr, nullptr, 4, 1); // outputs are optional
}

// The walk goes eight pixels at a time where the processor can: the extremes count wherever they lie,
// in any lane of a group of eight and in the pixels after the last whole group.
TEST_F(StatsTest, MinMaxFindsTheExtremesAtEveryPosition)
{
    const float scale = 1073725440.0f;
    const int w = 13, h = 7; // 91 pixels: eleven groups of eight and three more
    std::vector<uint16_t> base = Image(w, h, 0, 0, 0);
    uint32_t seed = 3;
    for (uint16_t& v : base)
    {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<uint16_t>(20000 + (seed >> 20)); // 20000 .. 24095
    }
    for (int at : {0, 5, 7, 8, 45, 87, 88, 90})
    {
        SCOPED_TRACE(at);
        std::vector<uint16_t> img = base;
        const int lowAt = at, highAt = (at + 44) % (w * h);
        SetPixel(img, w, lowAt % w, lowAt / w, 3, 2, 1);
        SetPixel(img, w, highAt % w, highAt / w, 65535, 65000, 64000);
        int32_t lo = 2147483647, hi = 0;
        for (size_t i = 0; i < img.size(); i += 3)
        {
            lo = std::min(lo, L14(img[i], img[i + 1], img[i + 2]));
            hi = std::max(hi, L14(img[i], img[i + 1], img[i + 2]));
        }
        ASSERT_EQ(lo, L14(3, 2, 1));
        ASSERT_EQ(hi, L14(65535, 65000, 64000));
        float mn = -1, mx = -1;
        MP_UI_GetMinMaxLuminance(img.data(), &mn, &mx, w, h);
        EXPECT_EQ(mn, static_cast<float>(lo) / scale);
        EXPECT_EQ(mx, static_cast<float>(hi) / scale);
    }
}

TEST_F(StatsTest, FloatImageMinMax)
{
    const float img[6] = {0.5f, 0.5f, 0.5f, 2.0f, 0.0f, 1.0f};
    float w[3];
    Weights(w);
    const float a = w[0] * 0.5f + w[1] * 0.5f + w[2] * 0.5f;
    const float b = w[0] * 2.0f + w[1] * 0.0f + w[2] * 1.0f;
    ASSERT_NE(a, b);
    EXPECT_EQ(MP_GetMinLuminance(img, 2, 1), std::min(a, b));
    EXPECT_EQ(MP_GetMaxLuminance(img, 2, 1), std::max(a, b));
    EXPECT_EQ(MP_GetMinLuminance(nullptr, 2, 1), 1e8f);
    EXPECT_EQ(MP_GetMaxLuminance(img, 2, 0), 0.0f);
}

TEST_F(StatsTest, LuminanceDistance)
{
    float w[3];
    Weights(w);
    const float l = (w[0] * 20000.0f + w[1] * 20000.0f + w[2] * 20000.0f) * 1.5259022e-05f;
    const float d = 0.75f - l;
    // 8 x 8: four samples over four groups; 2 x 2: one sample (the small-image case).
    EXPECT_FLOAT_EQ(MP_UI_GetAverageLuminanceDistance(Image(8, 8, 20000, 20000, 20000).data(), 8, 8, 0.75f),
                    std::sqrt(4.0f * d * d / 4.0f));
    EXPECT_FLOAT_EQ(MP_UI_GetAverageLuminanceDistance(Image(2, 2, 20000, 20000, 20000).data(), 2, 2, 0.75f),
                    std::sqrt(d * d));
    EXPECT_EQ(MP_UI_GetAverageLuminanceDistance(nullptr, 2, 2, 0.75f), 0.0f);
    EXPECT_EQ(MP_UI_GetAverageLuminanceDistance(Image(2, 2, 1, 1, 1).data(), 0, 0, 0.75f), 0.0f);
}

TEST_F(StatsTest, Percentiles)
{
    // 2 black and 2 white pixels.
    std::vector<uint16_t> img = Image(2, 2, 0, 0, 0);
    SetPixel(img, 2, 1, 0, 65535, 65535, 65535);
    SetPixel(img, 2, 1, 1, 65535, 65535, 65535);
    const float whiteBin = static_cast<float>(L14(65535, 65535, 65535) >> 16) / 16384.0f;
    float p1 = -1, p2 = -1, p3 = -1;
    MP_UI_CalcHistogramPercentil(img.data(), 2, 2, &p1, &p2, &p3, 0.0f, 0.75f, 1.5f);
    EXPECT_EQ(p1, 1.0f / 16384.0f); // reached at bin 0, taken at bin 1
    EXPECT_EQ(p2, whiteBin);
    EXPECT_EQ(p3, 0.0f); // never reached
    MP_UI_CalcHistogramPercentil(img.data(), 2, 2, &p1, nullptr, nullptr, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(p1, 1.0f / 16384.0f);
}

TEST_F(StatsTest, WhiteValueFromPicture)
{
    // Left half black, right half white: the samples at columns 0 and 4 split evenly.
    std::vector<uint16_t> img = Image(8, 8, 0, 0, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            SetPixel(img, 8, x, y, 65535, 65535, 65535);
    float r, g, b;
    MP_GetWhiteValueFromPicture(img.data(), &r, &g, &b, 8, 8);
    const float expected = 2.0f * 65535.0f * 1.5259022e-05f / 4.0f;
    EXPECT_FLOAT_EQ(r, expected);
    EXPECT_FLOAT_EQ(g, expected);
    EXPECT_FLOAT_EQ(b, expected);
    EXPECT_NEAR(r, 0.5f, 1e-6f);

    // Nothing sampled: neutral, never NaN.
    for (const uint16_t* data : {static_cast<const uint16_t*>(nullptr), static_cast<const uint16_t*>(img.data())})
    {
        MP_GetWhiteValueFromPicture(data, &r, &g, &b, data ? 0.0f : 8.0f, 8);
        EXPECT_EQ(r, 1.0f);
        EXPECT_EQ(g, 1.0f);
        EXPECT_EQ(b, 1.0f);
        MP_UI_GetWhiteValue(data, &r, &g, &b, -1.0f, data ? 0.0f : 8.0f, 8);
        EXPECT_EQ(r, 1.0f);
        EXPECT_EQ(g, 1.0f);
        EXPECT_EQ(b, 1.0f);
    }
}

TEST_F(StatsTest, WhiteValueByTemperatureOrPicture)
{
    const std::vector<uint16_t> img = Image(4, 4, 32768, 16384, 65535);
    float r, g, b, tr, tg, tb;
    MP_UI_GetWhiteValue(img.data(), &r, &g, &b, -1.0f, 4, 4);
    const float a[3] = {32768.0f * 1.5259022e-05f, 16384.0f * 1.5259022e-05f, 65535.0f * 1.5259022e-05f};
    EXPECT_EQ(r, static_cast<float>(static_cast<double>(a[0]) * a[0]));
    EXPECT_EQ(g, static_cast<float>(static_cast<double>(a[1]) * a[1]));
    EXPECT_EQ(b, static_cast<float>(static_cast<double>(a[2]) * a[2]));
    for (float kelvin : {6500.0f, 2000.0f, 0.0f})
    {
        MP_UI_GetWhiteValue(img.data(), &r, &g, &b, kelvin, 4, 4);
        MP_UI_GetRGBFromTemperatur(&tr, &tg, &tb, kelvin);
        EXPECT_EQ(r, tr);
        EXPECT_EQ(g, tg);
        EXPECT_EQ(b, tb);
    }
}

TEST_F(StatsTest, BorderColourBands)
{
    // Band pixels that are sampled hold the colour (10, 20, 30); every other pixel is white, so any
    // sample outside the bands or off the 4-pixel grid would show.
    struct Case
    {
        int w, h, rows, cols;
    } cases[] = {{1600, 1200, 10, 10}, {100, 50, 2, 4}, {25, 300, 10, 1}};
    for (const Case& c : cases)
    {
        std::vector<uint32_t> view(static_cast<size_t>(c.w) * c.h, 0xFFFFFFFFu);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
            {
                const bool rowBand = (y < c.rows || y >= c.h - c.rows) && x % 4 == 0;
                const bool colBand = (x < c.cols || x >= c.w - c.cols) && y % 4 == 0;
                if (rowBand || colBand)
                    view[static_cast<size_t>(y) * c.w + x] = 0xFF0A141Eu;
            }
        unsigned char r = 0, g = 0, b = 0;
        MP_UI_GetBorderColorFromBuffer(c.w, c.h, view.data(), &r, &g, &b);
        EXPECT_EQ(r, 10) << c.w << "x" << c.h;
        EXPECT_EQ(g, 20);
        EXPECT_EQ(b, 30);
    }
}

TEST_F(StatsTest, BorderColourWithoutSamplesIsTheBackground)
{
    const int saved = MP_UI_GetBackgroundColor();
    MP_UI_SetBackgroundColor(0x123456);
    std::vector<uint32_t> view(24 * 24, 0xFFFFFFFFu);
    for (const uint32_t* data : {static_cast<const uint32_t*>(nullptr), static_cast<const uint32_t*>(view.data())})
    {
        unsigned char r = 0, g = 0, b = 0;
        MP_UI_GetBorderColorFromBuffer(24, 24, data, &r, &g, &b);
        EXPECT_EQ(r, 0x12);
        EXPECT_EQ(g, 0x34);
        EXPECT_EQ(b, 0x56);
    }
    MP_UI_GetBorderColorFromBuffer(24, 24, view.data(), nullptr, nullptr, nullptr);
    MP_UI_SetBackgroundColor(saved);
}

namespace
{
const uint32_t kBack = 0xFF202020u;
const uint32_t kGridGrey = 0xFF606060u;

struct HistogramTest : ::testing::Test
{
    // Weights whose 8-bit forms sum to 256, so a grey's luminance bin equals its colour bin.
    void SetUp() override { MP_UI_SetLuminanzConvRGB(0.25f, 0.5f, 0.25f); }
    void TearDown() override { MP_UI_SetLuminanzConvRGB(kW[0], kW[1], kW[2]); }
};

uint32_t Grey(int v)
{
    return 0xFF000000u | static_cast<uint32_t>(v) * 0x010101u;
}

int Shade(int i, int bins)
{
    return static_cast<int>(static_cast<float>(i) / static_cast<float>(bins) * 255.0);
}

// 16 sampled greys, one in the middle of each of 16 bins (sampled row 0); further sampled rows black.
std::vector<uint16_t> FlatImage(int rows)
{
    std::vector<uint16_t> img = Image(64, rows, 0, 0, 0);
    for (int k = 0; k < 16; ++k)
    {
        const uint16_t v = static_cast<uint16_t>(k * 4096 + 2048);
        SetPixel(img, 64, 4 * k, 0, v, v, v);
    }
    return img;
}
} // namespace

TEST_F(HistogramTest, NullViewAndNullImage)
{
    std::vector<uint16_t> img = Image(8, 8, 1000, 1000, 1000);
    EXPECT_EQ(MP_UI_calcHistogram(img.data(), nullptr, 50, 8, 8, 50, 50, 1, 1, 1, 1, 0, 1), -2);
    std::vector<uint32_t> empty(4, 7u);
    EXPECT_EQ(MP_UI_calcHistogram(img.data(), empty.data(), 2, 8, 8, 0, 2, 1, 1, 1, 1, 0, 1), -7);
    EXPECT_EQ(MP_UI_calcHistogram(img.data(), empty.data(), 2, 8, 8, 2, 0, 1, 1, 1, 1, 0, 1), -7);
    EXPECT_EQ(empty, std::vector<uint32_t>(4, 7u));

    // Without an image the empty frame is drawn: background 32 and the dotted grid in grey 96.
    const int bins = 50, h = 50; // grid steps 10 and 10
    for (int gridMode : {0, 1})
    {
        std::vector<uint32_t> view(bins * h, 0u);
        EXPECT_EQ(MP_UI_calcHistogram(nullptr, view.data(), bins, 8, 8, bins, h, 1, 1, 1, 1, 0, gridMode), -2);
        auto at = [&](int x, int y) { return view[y * bins + x]; };
        EXPECT_EQ(at(1, 48), kBack);
        EXPECT_EQ(at(2, 49), kGridGrey); // bottom line, every 2nd pixel
        EXPECT_EQ(at(3, 49), kBack);
        EXPECT_EQ(at(0, 2), kGridGrey); // column 0, every 2nd row
        EXPECT_EQ(at(0, 3), kBack);
        EXPECT_EQ(at(4, 39), gridMode == 1 ? kGridGrey : kBack); // inner line
        EXPECT_EQ(at(10, 4), gridMode == 1 ? kGridGrey : kBack);
        EXPECT_EQ(at(11, 4), kBack);
    }
}

TEST_F(HistogramTest, TinyViewsDrawEachGridLineOnce)
{
    for (int size : {1, 2, 4})
    {
        std::vector<uint32_t> view(size * size, 0u);
        const std::vector<uint16_t> img = Image(8, 8, 30000, 30000, 30000);
        EXPECT_EQ(MP_UI_calcHistogram(img.data(), view.data(), size, 8, 8, size, size, 1, 1, 1, 1, 0, 1), 0);
        EXPECT_EQ(MP_UI_calcHistogram(nullptr, view.data(), size, 8, 8, size, size, 1, 1, 1, 1, 0, 1), -2);
        EXPECT_EQ(view[(size - 1) * size], kGridGrey); // bottom-left corner
    }
}

TEST_F(HistogramTest, GreyBarsFillTheirColumnsWithTheColumnShade)
{
    // Each of the 16 bins holds one sample of every histogram: flat, all tops at row 0; the four curves
    // lie on row 1 (the -0.9 offset), the white luminance curve drawn last. Extra black samples overshoot
    // bin 0, which the scale leaves out.
    for (int rows : {4, 8})
    {
        const std::vector<uint16_t> img = FlatImage(rows);
        const int bins = 16, h = 20;
        std::vector<uint32_t> view(bins * h, 0u);
        ASSERT_EQ(MP_UI_calcHistogram(img.data(), view.data(), bins, 64, rows, bins, h, 1, 1, 1, 1, 0, 0), 0);
        auto at = [&](int x, int y) { return view[y * bins + x]; };
        for (int x : {1, 5, 9, 14})
        {
            EXPECT_EQ(at(x, 0), Grey(Shade(x, bins))) << x; // no coloured rows above the luminance bar
            EXPECT_EQ(at(x, 1), 0xFFFFFFFFu) << x;
            EXPECT_EQ(at(x, 10), Grey(Shade(x, bins))) << x;
        }
        EXPECT_EQ(at(5, 19), Grey(Shade(5, bins))); // odd column: no grid dot
        EXPECT_EQ(at(4, 19), kGridGrey);
        EXPECT_EQ(at(15, 1), Grey(Shade(15, bins))); // no curve starts at the last bin
        EXPECT_EQ(at(15, 2), kGridGrey);             // column bins - 1 is a grid line
        // With 17 samples in bin 0 the first curve starts far above the view and its points (no more
        // than the view has rows) all fall outside: column 0 keeps its bar of shade 0.
        EXPECT_EQ(at(0, 1), rows == 4 ? 0xFFFFFFFFu : Grey(0));
    }
}

TEST_F(HistogramTest, ColourBarsAddTheShadeAboveTheLuminanceBar)
{
    // Pure red: red in bin 15 (left out of the scale), luminance 0.25 in bin 3, green and blue in bin 0.
    const std::vector<uint16_t> img = Image(64, 4, 65535, 0, 0);
    const int bins = 16, h = 20;
    std::vector<uint32_t> view(bins * h, 0u);
    ASSERT_EQ(MP_UI_calcHistogram(img.data(), view.data(), bins, 64, 4, bins, h, 1, 1, 1, 1, 0, 0), 0);
    auto at = [&](int x, int y) { return view[y * bins + x]; };
    EXPECT_EQ(at(15, 5), 0xFFFF2020u); // 32 + shade 239 capped at 255 in red only
    EXPECT_EQ(at(15, 6), kGridGrey);   // column bins - 1 is a grid line
    EXPECT_EQ(at(3, 10), 0xFFFFFFFFu); // the luminance curve falls through column 3
    EXPECT_EQ(at(4, 10), kBack);
    EXPECT_EQ(at(7, 10), kBack);
}

TEST_F(HistogramTest, CumulativeMode)
{
    const std::vector<uint16_t> img = FlatImage(4);
    const int bins = 16, h = 20;
    std::vector<uint32_t> view(bins * h, 0u);
    ASSERT_EQ(MP_UI_calcHistogram(img.data(), view.data(), bins, 64, 4, bins, h, 1, 0, 0, 0, 1, 0), 0);
    auto at = [&](int x, int y) { return view[y * bins + x]; };
    // Column 5 counts 6 of a scale of 15: top 20 - trunc(6 / 15 * 20) = 12; its curve point at row 12.
    EXPECT_EQ(at(5, 11), kBack);
    EXPECT_EQ(at(5, 12), 0xFFFFFFFFu);
    EXPECT_EQ(at(5, 13), Grey(Shade(5, bins)));
}

TEST_F(HistogramTest, SmoothingRadiusFollowsTheBinCount)
{
    // A grey image fills one bin c; smoothing with radius m spreads it evenly over c - m .. c + m. The
    // luminance curve climbs in column c - m - 1 and falls in column c + m; the columns beyond stay
    // empty. 300 bins take the integer binning (m = 2), 16384 bins the float binning (m = 109).
    struct Case
    {
        int bins, h, centre, m;
    } cases[] = {{300, 100, 150, 2}, {16384, 10, 8192, 109}};
    const std::vector<uint16_t> img = Image(16, 16, 32768, 32768, 32768);
    for (const Case& c : cases)
    {
        std::vector<uint32_t> view(static_cast<size_t>(c.bins) * c.h, 0u);
        ASSERT_EQ(MP_UI_calcHistogram(img.data(), view.data(), c.bins, 16, 16, c.bins, c.h, 1, 0, 0, 0, 0, 0), 0);
        const int y = c.h / 2 + 1;
        auto at = [&](int x) { return view[static_cast<size_t>(y) * c.bins + x]; };
        EXPECT_EQ(at(c.centre - c.m - 2), kBack) << c.bins;
        EXPECT_EQ(at(c.centre - c.m - 1), 0xFFFFFFFFu) << c.bins;
        for (int x : {c.centre - c.m, c.centre, c.centre + c.m - 1})
            EXPECT_EQ(at(x), Grey(Shade(x, c.bins))) << c.bins << ": " << x;
        EXPECT_EQ(at(c.centre + c.m), 0xFFFFFFFFu) << c.bins;
        EXPECT_EQ(at(c.centre + c.m + 1), kBack) << c.bins;
    }
}
} // namespace stats_tests
