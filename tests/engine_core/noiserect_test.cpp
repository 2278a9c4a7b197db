// Noise rectangles: search, estimate and view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MP_calc.h"
#include "hdr/MP_estimate.h"
#include "hdr/MP_noiserect.h"

namespace noiserect_test
{
namespace
{
using Image = std::vector<uint16_t>;

// Uniform image with three interleaved channels. Tests add single pixels to it, so the range of a
// cell is the difference between that pixel and v.
Image Grey(int w, int h, uint16_t v)
{
    return Image(static_cast<size_t>(w) * h * 3, v);
}

// Writes the same value to the three channels, so the pixel stays neutral grey.
void Set(Image& im, int w, int x, int y, uint16_t v)
{
    for (int c = 0; c < 3; ++c)
        im[(static_cast<size_t>(y) * w + x) * 3 + c] = v;
}

uint16_t At(const Image& im, int w, int x, int y, int c = 0)
{
    return im[(static_cast<size_t>(y) * w + x) * 3 + c];
}

// Runs the search and returns the text it printed. The rectangles themselves arrive in the
// NoiseGrid globals, which keep their contents until the next search or until a test sets them by
// hand.
std::string Search(int w, int h, const Image& im)
{
    testing::internal::CaptureStdout();
    MP_UI_FindBestDeNoiseRectangles(w, h, im.data());
    return testing::internal::GetCapturedStdout();
}

// Sets the thread count for one scope and puts the old one back on leaving it, also when a failed
// ASSERT returns early. The setting is global and would otherwise carry over into later tests.
struct ThreadCount
{
    // The old count is read in the initialiser, which runs before the body changes it.
    explicit ThreadCount(int n) : saved(MP_UI_GetIdealThreadCount()) { MP_UI_SetIdealThreadCount(n); }
    ~ThreadCount() { MP_UI_SetIdealThreadCount(saved); }
    int saved;
};
} // namespace

// 1000 x 800: cells of 20 from (0, 0), 49 x 39 of them, statistics over the 19 x 19 interior.
TEST(NoiseRectTest, GridOfCellsAndTheirInterior)
{
    const int w = 1000, h = 800;
    Image im = Grey(w, h, 30000);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Black lines on the cell borders act as a probe: if a window took in its first row or
            // column, its range would be about 30000 instead of 100 and the category would not be
            // 1.
            if (y % 20 == 0 || x % 20 == 0)
                Set(im, w, x, y, 0); // the cell's first row and column lie outside its window
            else if ((x + y) % 2)
                Set(im, w, x, y, 30100);
        }
    const std::string out = Search(w, h, im);
    EXPECT_EQ(NoiseGridam, 49 * 39);
    EXPECT_EQ(NoiseGridkmin, 1);
    for (int i = 0; i < NoiseGridam; ++i)
        ASSERT_EQ(NoiseGridk[i], 1) << i;
    // Bounds are stored as fractions of the image size, not as pixels. Cells run row by row: index
    // 48 is the last of the first row, at 48 * 20 = 960, and the last index begins at 38 * 20 =
    // 760.
    EXPECT_EQ(NoiseGridx1[0], 0.0f);
    EXPECT_EQ(NoiseGridx2[0], 20.0f / 1000.0f);
    EXPECT_EQ(NoiseGridy2[0], 20.0f / 800.0f);
    EXPECT_EQ(NoiseGridx1[48], 960.0f / 1000.0f);
    EXPECT_EQ(NoiseGridy1[NoiseGridam - 1], 760.0f / 800.0f);
    EXPECT_EQ(NoiseGridkspread, 0);
    EXPECT_NE(out.find("NoiseGridkspread: 0 - Count: 1911\r\n"), std::string::npos);
    EXPECT_NE(out.find(" ms Best Rectangles of 20x20 - Found: 1911 - Min.Category: 1\r\n"),
              std::string::npos);

    // The last pixel of a window counts: a range of 35535 there moves that cell to category 5.
    Set(im, w, 19, 19, 65535);
    Search(w, h, im);
    EXPECT_EQ(NoiseGridam, 49 * 39);
    EXPECT_EQ(NoiseGridk[0], 5);
    // The neighbouring cell keeps category 1, so the changed pixel counts for one window only.
    EXPECT_EQ(NoiseGridk[1], 1);
}

TEST(NoiseRectTest, UniformImageUsesTheCentralRectangle)
{
    // Cells without any variation are not stored, so the search falls back to one rectangle that
    // reaches 20 pixels to each side of the centre (500, 400).
    const Image im = Grey(1000, 800, 20000);
    Search(1000, 800, im);
    ASSERT_EQ(NoiseGridam, 1);
    EXPECT_EQ(NoiseGridk[0], 1);
    EXPECT_EQ(NoiseGridx1[0], 480.0f / 1000.0f);
    EXPECT_EQ(NoiseGridx2[0], 520.0f / 1000.0f);
    EXPECT_EQ(NoiseGridy1[0], 380.0f / 800.0f);
    EXPECT_EQ(NoiseGridy2[0], 420.0f / 800.0f);
    EXPECT_EQ(NoiseGridkmin, 1);
}

// 41 x 21 holds two cells with windows from (1, 1) and (1, 21).
TEST(NoiseRectTest, CategoryLimits)
{
    // Each case puts one brighter pixel into a flat image, so mean and range are known. The pairs
    // 6399 and 6400 stand on either side of the limit between categories 1 and 2.
    struct Case
    {
        uint16_t base, peak;
        int category; // 0: none
    };
    // base 3072 with one pixel 5000 higher: mean ((360 * 36 + 94) / 3 / 361) << 8 = 3072, range 5000.
    // base 1536 with one pixel 7000 higher: mean 1536, range 7000: too wide for 1, too dark for 2 and up.
    const Case cases[] = {{3072, 8072, 1},          {1536, 8536, 0},           {30000, 30000 + 6399, 1},
                          {30000, 30000 + 6400, 2}, {30000, 30000 + 13568, 3}, {64800, 65535, 0},
                          {40000, 40000 + 25000, 4}};
    for (const Case& c : cases)
    {
        Image im = Grey(41, 21, c.base);
        // (10, 10) lies in the window of the first cell. The second cell stays flat and is not
        // stored, so at most one rectangle comes from the grid.
        Set(im, 41, 10, 10, c.peak);
        Search(41, 21, im);
        if (c.category == 0)
        {
            // Nothing stored: the central fallback of category 1.
            ASSERT_EQ(NoiseGridam, 1) << c.base;
            EXPECT_EQ(NoiseGridx1[0], static_cast<float>(20 - 20) / 41.0f);
        }
        else
        {
            ASSERT_EQ(NoiseGridam, 1) << c.base;
            EXPECT_EQ(NoiseGridk[0], c.category) << c.base << " " << c.peak;
            EXPECT_EQ(NoiseGridx1[0], 0.0f);
            EXPECT_EQ(NoiseGridx2[0], 20.0f / 41.0f);
        }
    }
}

// 500 x 40: one row of 24 cells; 3 of category 2, 20 of category 3 and one flat cell.
TEST(NoiseRectTest, SpreadAndView)
{
    const int w = 500, h = 40;
    Image im = Grey(w, h, 30000);
    // A range of 7000 puts the first three cells in category 2 and 14000 puts the next twenty in
    // category 3. Cell 23 gets no peak and is missing from the result.
    for (int i = 0; i < 23; ++i)
        Set(im, w, i * 20 + 10, 10, i < 3 ? 30000 + 7000 : 30000 + 14000);
    const std::string out = Search(w, h, im);
    ASSERT_EQ(NoiseGridam, 23);
    EXPECT_EQ(NoiseGridkmin, 2);
    EXPECT_EQ(NoiseGridkspread, 1);
    // The printed counts are cumulative: 3 cells at the lowest category, then 23 once the next
    // category is included.
    EXPECT_NE(out.find("NoiseGridkspread: 0 - Count: 3\r\nNoiseGridkspread: 1 - Count: 23\r\n"),
              std::string::npos);

    Image view = im;
    testing::internal::CaptureStdout();
    MP_UI_ShowDeNoiseRectangles(w, h, view.data());
    const std::string line = testing::internal::GetCapturedStdout();
    EXPECT_NE(line.find(" ms MP_UI_ShowDeNoiseRectangles\r\n"), std::string::npos);
    // Luma is (r + 2g + b) / 4, and its distance from mid grey is cut to a quarter. Here -2767 >>
    // 2 rounds down to -692, giving 32075, so the shift must stay a shift and not become a
    // division.
    const uint16_t grey = static_cast<uint16_t>(32767 + ((((30000 + 2 * 30000 + 30000) >> 2) - 32767) >> 2));
    EXPECT_EQ(At(view, w, 200, 8), 30000);    // inside a category-3 rectangle
    EXPECT_EQ(At(view, w, 30, 8), 30000);     // inside a category-2 rectangle
    // The last cell ends at x = 480 and the row of cells at y = 20, so both remaining points lie
    // outside.
    EXPECT_EQ(At(view, w, 495, 8, 1), grey);  // outside every rectangle
    EXPECT_EQ(At(view, w, 250, 36, 2), grey); // below them
}

// A 40 x 30 image blurs with kernel size 0 (no blur), so the mask is the rectangle itself.
TEST(NoiseRectTest, ViewGreyAndOutline)
{
    const int w = 40, h = 30;
    Image im(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < im.size(); i += 3)
    {
        im[i] = 10000;
        im[i + 1] = 50000;
        im[i + 2] = 20000;
    }
    // The globals are filled by hand instead of by a search: one rectangle covering x from 10 to
    // 20 and y from 5 to 15.
    NoiseGridam = 1;
    NoiseGridk[0] = 1;
    NoiseGridkmin = 1;
    NoiseGridkspread = 0;
    NoiseGridx1[0] = 10.0f / 40.0f;
    NoiseGridx2[0] = 20.0f / 40.0f;
    NoiseGridy1[0] = 5.0f / 30.0f;
    NoiseGridy2[0] = 15.0f / 30.0f;
    // Luma is 130000 >> 2 = 32500, and -267 >> 2 = -67 gives 32700. The three channels of the
    // source differ, so grey, outline and untouched pixels can be told apart.
    const uint16_t grey = static_cast<uint16_t>(32767 + ((((10000 + 2 * 50000 + 20000) >> 2) - 32767) >> 2));
    std::vector<Image> results;
    // The view is drawn from a fresh copy with each thread count. The first result is checked
    // point by point and the others must equal it completely, so the split into threads may not
    // show in the image.
    for (int threads : {1, 2, 8})
    {
        ThreadCount tc(threads);
        Image view = im;
        testing::internal::CaptureStdout();
        MP_UI_ShowDeNoiseRectangles(w, h, view.data());
        testing::internal::GetCapturedStdout();
        results.push_back(view);
    }
    const Image& v = results[0];
    // (x, y, expected first channel)
    struct Pt
    {
        int x, y;
        int value; // -1 grey, -2 original
    };
    // The points step across each edge. On row 10, x = 7 is grey, 8 and 11 are outline and 12 is
    // original; on the right 22 is outline and 23 grey. The outline thus lies on both sides of the
    // left edge at 10.
    const Pt pts[] = {{0, 0, -1},      {15, 10, -2},  {12, 7, -2},    {8, 10, 53739},  {7, 10, -1},
                      {22, 10, 53739}, {23, 10, -1},  {15, 3, 53739}, {15, 2, -1},     {15, 17, 53739},
                      {15, 18, -1},    {9, 3, 53739}, {8, 3, -1},     {11, 10, 53739}, {12, 10, -2}};
    for (const Pt& p : pts)
    {
        const uint16_t want = p.value == -1 ? grey : p.value == -2 ? 10000 : static_cast<uint16_t>(p.value);
        EXPECT_EQ(At(v, w, p.x, p.y), want) << p.x << "," << p.y;
        // Grey and outline have the same value in each channel, so green is checked against the
        // same number. An original pixel has 50000 there and is left out.
        if (p.value == 53739 || p.value == -1)
        {
            EXPECT_EQ(At(v, w, p.x, p.y, 1), want) << p.x << "," << p.y;
        }
    }
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(results[2], results[0]);
}

TEST(NoiseRectTest, RectangleMeasureOfOnePixel)
{
    Image im = Grey(12, 12, 0);
    // The single pixel adds 100 in each of three channels, which is the 300 in the expected value;
    // the 150 is the divisor 5 x 30.
    Set(im, 12, 5, 5, 100);
    // Clipped bounds 1 .. 10 both ways: divisor ((10 - 1 - 2) - 2) x ((10 - 1 - 2) x 6 - 12) = 5 x 30.
    const float want = 10.0f * (16.0f * 300.0f * MP_EST_C3 * MP_EST_K65535 * MP_EST_KSIGMA / 150.0f);
    EXPECT_EQ(MP_CalcOptimizeDeNoiseValuePattern3x3(0, 10, 0, 10, 12, 12, 1, im.data()), want);
    EXPECT_EQ(MP_CalcOptimizeDeNoiseValuePattern3x3(0, 10, 0, 10, 12, 12, 0, im.data()), want);
    // Too few windows: 0, never inf or NaN.
    EXPECT_EQ(MP_CalcOptimizeDeNoiseValuePattern3x3(4, 8, 4, 8, 12, 12, 1, im.data()), 0.0f);
    // Reversed bounds must also end in 0 and not in a negative divisor.
    EXPECT_EQ(MP_CalcOptimizeDeNoiseValuePattern3x3(8, 4, 8, 4, 12, 12, 1, im.data()), 0.0f);
}

TEST(NoiseRectTest, EstimateWeighsTheFlatterCategories)
{
    // The rectangles are set by hand, each with one brighter pixel inside, so both give a nonzero
    // measure and the weighting can be checked on its own.
    const int w = 60, h = 40;
    Image im = Grey(w, h, 20000);
    Set(im, w, 10, 10, 20300);
    Set(im, w, 45, 30, 20900);
    NoiseGridam = 3;
    NoiseGridk[0] = 1;
    NoiseGridx1[0] = 0.0f;
    NoiseGridx2[0] = 20.0f / w;
    NoiseGridy1[0] = 0.0f;
    NoiseGridy2[0] = 20.0f / h;
    NoiseGridk[1] = 2;
    NoiseGridx1[1] = 30.0f / w;
    NoiseGridx2[1] = 59.0f / w;
    NoiseGridy1[1] = 20.0f / h;
    NoiseGridy2[1] = 39.0f / h;
    NoiseGridk[2] = 0; // not a rectangle any more: ignored
    NoiseGridx1[2] = 0.0f;
    NoiseGridx2[2] = 1.0f;
    NoiseGridy1[2] = 0.0f;
    NoiseGridy2[2] = 1.0f;
    NoiseGridv[2] = 123.0f;
    // The bounds go through the same fraction, product and truncation as the stored rectangles.
    // Writing 20 or 59 directly could differ by one pixel when the float product falls just below
    // the whole number.
    const float v0 = MP_CalcOptimizeDeNoiseValuePattern3x3(
        0, static_cast<int>(w * (20.0f / w)), 0, static_cast<int>(h * (20.0f / h)), w, h, 1, im.data());
    const float v1 = MP_CalcOptimizeDeNoiseValuePattern3x3(
        static_cast<int>(w * (30.0f / w)), static_cast<int>(w * (59.0f / w)),
        static_cast<int>(h * (20.0f / h)), static_cast<int>(h * (39.0f / h)), w, h, 1, im.data());
    ASSERT_GT(v0, 0.0f);
    ASSERT_GT(v1, 0.0f);
    // Category k weighs exp(7 - k): e^6 for category 1 and e^5 for category 2, so the flatter
    // rectangle counts about 2.7 times as much.
    const float e6 = std::exp(6.0f), e5 = std::exp(5.0f);
    const float g = (e6 * v0 + e5 * v1) / (e6 + e5);
    // The result is scaled by the square root of the area relative to 1050 x 1050 and then halved.
    // For 60 x 40 the root is about 0.047.
    const float want = std::sqrt(static_cast<float>(w) * static_cast<float>(h) / 1102500.0f) * g * 0.5f;
    for (int threads : {1, 8})
    {
        ThreadCount tc(threads);
        testing::internal::CaptureStdout();
        const float got = MP_MT_GetOptimizeDeNoiseValue(w, h, im.data(), 1);
        const std::string out = testing::internal::GetCapturedStdout();
        // Exact equality for one and for eight threads requires the sum to be formed in the same
        // order however the work is divided.
        EXPECT_EQ(got, want);
        EXPECT_EQ(NoiseGridv[0], v0);
        EXPECT_EQ(NoiseGridv[1], v1);
        EXPECT_NE(out.find("Estimate DeNoise (100%) - "), std::string::npos);
        EXPECT_EQ(out.find("( 33%)"), std::string::npos);
        EXPECT_NE(out.find(" ms Estimate DeNoise (All) - "), std::string::npos);
    }
}

TEST(NoiseRectTest, ThirdCopyFromTwoSizesUp)
{
    struct Case
    {
        int w, h;
        bool third;
    };
    // Area alone does not decide: 1049 x 1100 has more pixels than 1050 x 1051 and still gets no
    // third copy, and exactly 1050 x 1050 gets none either.
    const Case cases[] = {{1050, 1051, true}, {1050, 1050, false}, {1049, 1100, false}};
    for (const Case& c : cases)
    {
        const Image im = Grey(c.w, c.h, 25000);
        Search(c.w, c.h, im);
        testing::internal::CaptureStdout();
        const float g = MP_MT_GetOptimizeDeNoiseValue(c.w, c.h, im.data(), 2);
        const std::string out = testing::internal::GetCapturedStdout();
        // A flat image contains no noise, so the estimate is 0 whichever copies take part; only
        // the printed line tells the cases apart.
        EXPECT_EQ(g, 0.0f);
        EXPECT_EQ(out.find("Estimate DeNoise ( 33%) - ") != std::string::npos, c.third) << c.w << "x" << c.h;
    }
}

// Without a grid the whole-image estimate is used and the result clamps to 1.999.
TEST(NoiseRectTest, EstimateWithoutRectanglesAndItsClamp)
{
    const int w = 200, h = 150;
    Image im(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Set(im, w, x, y, ((x + y) % 2) ? 65535 : 0);
    // Earlier tests leave their rectangles in the globals, so the count must be cleared to reach
    // the path without a grid.
    NoiseGridam = 0;
    testing::internal::CaptureStdout();
    const float g = MP_MT_GetOptimizeDeNoiseValue(w, h, im.data(), 1);
    testing::internal::GetCapturedStdout();
    const float whole = MP_MT_CalcOptimizeDeNoiseValue(w, h, im.data(), 1, 3);
    const float area = std::sqrt(static_cast<float>(w) * static_cast<float>(h) / 1102500.0f);
    // The scaled whole-image estimate, cut at 1.999, is only a lower bound here, while the next
    // line checks the upper one. Together they pin the result to 1.999 once the scaled estimate
    // reaches that limit.
    EXPECT_GE(g, std::fmin(1.999f, area * whole * 0.5f));
    EXPECT_LE(g, 1.999f);
    EXPECT_TRUE(std::isfinite(g));
}
} // namespace noiserect_test
