// Automatic value estimators.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "MP_calc.h"
#include "hdr/MP_estimate.h"

namespace estimate_test
{
namespace
{
// Checks the automatic estimators for noise, sharpness, contrast, colour, gamma and detail on
// small synthetic 16-bit RGB images. Helpers build flat or noisy images and set single pixels, and
// two guard types change engine settings for a scope and restore them. Where an image is simple
// enough, the expected value is worked out by hand with the constants below and compared exactly;
// random noise is compared within a tolerance. The pooled estimators must also give identical
// results for different thread counts.
const float c3 = 0.33333f;
// About 1 / 65535, bringing 16-bit samples to the range 0 to 1. It is kept as a fixed literal,
// like the others, because a recomputed value could differ in the last bit and break the exact
// comparisons.
const float k65535 = 1.5259022e-05f;
// The square root of pi / 2, which turns the mean absolute value of Gaussian noise into its
// standard deviation.
const float kSigma = 1.2533141f;

using Image = std::vector<uint16_t>;

// Samples are interleaved as r, g, b, row after row without padding, so an image holds w x h x 3
// values.
Image Flat(int w, int h, uint16_t r, uint16_t g, uint16_t b)
{
    Image im(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < im.size(); i += 3)
    {
        im[i] = r;
        im[i + 1] = g;
        im[i + 2] = b;
    }
    return im;
}

// Draws each channel independently around mid-scale. Values are limited before the cast, since
// 65536 would otherwise wrap to 0 and put a false black sample into the noise. The seed is fixed,
// so a run can be repeated.
Image Noisy(int w, int h, float sigma, unsigned seed)
{
    Image im(static_cast<size_t>(w) * h * 3);
    std::mt19937 gen(seed);
    std::normal_distribution<float> n(32768.0f, sigma);
    for (auto& s : im)
        s = static_cast<uint16_t>(std::lround(std::fmin(65535.0f, std::fmax(0.0f, n(gen)))));
    return im;
}

void SetPixel(Image& im, int w, int x, int y, uint16_t v)
{
    for (int c = 0; c < 3; ++c)
        im[(static_cast<size_t>(y) * w + x) * 3 + c] = v;
}

// Sets the thread count for one scope. The old count is read in the initialiser, before the body
// overwrites it, and the destructor puts it back even when a failed ASSERT leaves the test early.
struct ThreadCount
{
    explicit ThreadCount(int n) : saved(MP_UI_GetIdealThreadCount()) { MP_UI_SetIdealThreadCount(n); }
    ~ThreadCount() { MP_UI_SetIdealThreadCount(saved); }
    int saved;
};

// Does the same for the two log switches, reading both old values before either is changed.
struct LogSettings
{
    LogSettings(int show, int anim) : show0(MP_UI_GetShowExexcuteKernelOutput()), anim0(MP_UI_GetAnimMode())
    {
        MP_UI_SetShowExexcuteKernelOutput(show);
        MP_UI_SetAnimMode(anim);
    }
    ~LogSettings()
    {
        MP_UI_SetShowExexcuteKernelOutput(show0);
        MP_UI_SetAnimMode(anim0);
    }
    int show0, anim0;
};
} // namespace

TEST(EstimateTest, FlatImagesMeasureNoStructure)
{
    // The channels differ strongly but do not change from pixel to pixel, so estimators of local
    // change must give 0. Colour and gamma are left out because they respond to the level itself
    // and have their own tests.
    const Image im = Flat(40, 30, 1234, 40000, 65535);
    EXPECT_EQ(MP_UI_CalcOptimizeDeNoiseValue(40, 30, im.data(), 1), 0.0f);
    EXPECT_EQ(MP_UI_CalcOptimizeDeNoiseValue(40, 30, im.data(), 2), 0.0f);
    EXPECT_EQ(MP_UI_CalcOptimizeSharpenValue(40, 30, 3, im.data()), 0.0f);
    EXPECT_EQ(MP_UI_CalcOptimizeContrastValue(40, 30, im.data()), 0.0f);
    EXPECT_EQ(MP_UI_CalcDetailValue(40, 30, im.data(), 1), 0.0f);
    for (int mask : {3, 5, 7})
        EXPECT_EQ(MP_MT_CalcOptimizeDeNoiseValue(40, 30, im.data(), 1, mask), 0.0f) << mask;
}

// One lit pixel whose every window lies inside the grid: T = Σ|coefficients| x s.
TEST(EstimateTest, SinglePixelGivesTheMaskSumOverTheDivisor)
{
    Image im = Flat(6, 5, 0, 0, 0);
    SetPixel(im, 6, 2, 2, 100);
    // 16 is the sum of the absolute mask coefficients and 300 the lit pixel's three channels of
    // 100 each, so t is 4800.
    const float t = 16.0f * 300.0f;
    // The divisor is (4 x 6 - 12) x (3 - 2) = 12, where 4 and 3 are the width and height without a
    // one-pixel border. The result is about 0.0255.
    const float expected = 10.0f * (t * c3 * k65535 * kSigma / static_cast<float>((4 * 6 - 12) * (3 - 2)));
    EXPECT_EQ(MP_UI_CalcOptimizeDeNoiseValue(6, 5, im.data(), 1), expected);
    EXPECT_EQ(MP_UI_CalcOptimizeDeNoiseValue(6, 5, im.data(), 0), expected); // step below 1 counts as 1

    struct Case
    {
        int mask, size, at, absSum;
        float factor;
    };
    const Case cases[] = {
        {3, 10, 4, 16, 1.0f}, {5, 12, 5, 48, 0.6f}, {7, 14, 7, 112, 0.32f}, {4, 10, 4, 16, 1.0f}}; // 4: 3 x 3
    for (const Case& c : cases)
    {
        Image p = Flat(c.size, c.size, 0, 0, 0);
        SetPixel(p, c.size, c.at, c.at, 100);
        // The sum of absolute responses, weighted per mask: 4800 for 3 x 3, 48 x 300 x 0.6 = 8640
        // for 5 x 5 and 112 x 300 x 0.32 = 10752 for 7 x 7.
        const float variance = static_cast<float>(c.absSum * 300) * c.factor;
        // The pool version takes 6 off each side for every mask size: 10 gives 12 x 2 = 24, 12
        // gives 24 x 4 = 96 and 14 gives 36 x 6 = 216.
        const int div = ((c.size - 6) * 6 - 12) * ((c.size - 6) - 2);
        const float want = 10.0f * (variance * c3 * k65535 * kSigma / static_cast<float>(div));
        for (int threads : {1, 2, 8})
        {
            ThreadCount tc(threads);
            EXPECT_EQ(MP_MT_CalcOptimizeDeNoiseValue(c.size, c.size, p.data(), 1, c.mask), want)
                << "mask " << c.mask << " threads " << threads;
            // The pool call leaves its weighted sum in this global, so it has to be read before
            // another call replaces it.
            EXPECT_EQ(VarianceSum, variance);
        }
    }
}

TEST(EstimateTest, ColourOfGreyAndRedSamples)
{
    // A 3 x 3 image holds one sample (row 0, column 0) and the divisor 9 / 9 = 1.
    struct Case
    {
        uint16_t r, g, b;
        float approx;
    };
    const Case cases[] = {{1, 1, 1, 2.997f},
                          {10, 10, 10, 0.3f},
                          {1000, 1000, 1000, 0.003f},
                          {65535, 65535, 65535, 4.6e-05f},
                          {0, 0, 0, 0.0f},
                          {65535, 0, 0, 3.99999f}};
    for (const Case& c : cases)
    {
        const Image im = Flat(3, 3, c.r, c.g, c.b);
        // Grey does not measure as 0, because 0.33333 is slightly less than a third and the mean
        // is then truncated. For (10, 10, 10) l is 9.9999 and m is 9, so d is 3 and the sample
        // about 0.3.
        const float l = static_cast<float>(c.r + c.g + c.b) * c3;
        const int m = static_cast<int>(l);
        const int d = std::abs(m - c.r) + std::abs(m - c.g) + std::abs(m - c.b);
        // The 0.001 keeps black, where l is 0, from dividing 0 by 0.
        const float sample = static_cast<float>(d) / (l + 0.001f);
        // Checks the test's own arithmetic against hand-worked numbers; the added 1e-6 gives the
        // black case, with an expected 0, some tolerance.
        EXPECT_NEAR(sample, c.approx, c.approx * 1e-3f + 1e-6f) << c.r;
        EXPECT_EQ(MP_UI_CalcOptimizeColorValue(3, 3, im.data()), c3 * sample / 1.0f) << c.r;
    }
}

TEST(EstimateTest, GammaOfWhite)
{
    const Image im = Flat(4, 2, 65535, 65535, 65535);
    // Rows 0 and columns 0, 2: two samples; divisor (2 * (4 / 2)) / 2 = 2.
    const float sum = 196605.0f + 196605.0f;
    const float want = sum * c3 * k65535 / 2.0f;
    EXPECT_EQ(MP_UI_CalcOptimizeGammaValue(4, 2, im.data()), want);
    // White stays just below 1 because the channel factor is 0.33333 and not a full third.
    EXPECT_NEAR(want, 0.99999f, 1e-5f);
}

TEST(EstimateTest, ContrastReducedCopySize)
{
    struct Case
    {
        int w, h, W, H;
    };
    // Both sides shrink by the same factor, and an image that is already small enough, such as 600
    // x 600, keeps its size.
    const Case cases[] = {{1000, 1000, 630, 630}, {4000, 3000, 699, 524}, {600, 600, 600, 600}};
    for (const Case& c : cases)
    {
        int W = 0, H = 0;
        MP_ContrastReducedSize(c.w, c.h, &W, &H);
        EXPECT_EQ(W, c.W) << c.w;
        EXPECT_EQ(H, c.H) << c.h;
    }
    // Nine reductions from 1000 x 1000 follow the float arithmetic.
    float s = 1000.0f;
    // Multiplied step by step rather than with a power, so that each step rounds as in a repeated
    // reduction; the result of about 630.2 is then truncated.
    for (int i = 0; i < 9; ++i)
        s *= 0.95f;
    EXPECT_EQ(static_cast<int>(s), 630);
}

// Images too small for the divisors give 0 from every estimator, never inf or NaN.
TEST(EstimateTest, TinyImagesGiveZero)
{
    const int sizes[][2] = {{1, 1}, {2, 9}, {9, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {1, 5}};
    for (const auto& sz : sizes)
    {
        const int w = sz[0], h = sz[1];
        // Noise rather than a flat image, so that a 0 below comes from the size limits and not
        // from missing structure.
        const Image im = Noisy(w, h, 8000.0f, 7);
        // The checks below pick entries by position: 0 is noise with step 1, 3 gamma, 4 colour, 6
        // detail and 7 the pool with the 3 x 3 mask. Reordering this list means changing them too.
        const float values[] = {MP_UI_CalcOptimizeDeNoiseValue(w, h, im.data(), 1),
                                MP_UI_CalcOptimizeDeNoiseValue(w, h, im.data(), 2),
                                MP_UI_CalcOptimizeSharpenValue(w, h, 3, im.data()),
                                MP_UI_CalcOptimizeGammaValue(w, h, im.data()),
                                MP_UI_CalcOptimizeColorValue(w, h, im.data()),
                                MP_UI_CalcOptimizeContrastValue(w, h, im.data()),
                                MP_UI_CalcDetailValue(w, h, im.data(), 1),
                                MP_MT_CalcOptimizeDeNoiseValue(w, h, im.data(), 1, 3),
                                MP_MT_CalcOptimizeDeNoiseValue(w, h, im.data(), 1, 7)};
        for (float v : values)
            EXPECT_TRUE(std::isfinite(v) && v >= 0.0f) << w << "x" << h;
        if (w < 3 || h < 3)
        {
            EXPECT_EQ(values[0], 0.0f);
            EXPECT_EQ(values[6], 0.0f);
        }
        // 5 x 5 is the smallest square that passes: (3 x 6 - 12) x (3 - 2) = 6.
        if (w <= 4 || h <= 4) // (w - 2) * 6 - 12 or (h - 2) - 2 is 0 or below
        {
            EXPECT_EQ(values[0], 0.0f) << w << "x" << h;
        }
        if (w <= 8 || h <= 8) // the pool divisor needs (w - 6) * 6 > 12 and h - 6 > 2
        {
            EXPECT_EQ(values[7], 0.0f) << w << "x" << h;
        }
        // Integer division makes width 1 give 0 here, whatever the height, so 1 x 5 is caught as
        // well as 1 x 1.
        if (h * (w / 2) < 2) // the divisor height * (width / 2) / 2 is 0
        {
            EXPECT_EQ(values[3], 0.0f) << w << "x" << h;
        }
        // The colour divisor is the pixel count over 9 in integers; 3 x 3 just reaches 1.
        if (w * h < 9)
        {
            EXPECT_EQ(values[4], 0.0f) << w << "x" << h;
        }
    }
}

// Several pictures side by side on the pool (the frames of a load): each value bit for bit the one the
// one-picture call gives, whatever the thread count; a missing or too small picture gives 0.
TEST(EstimateTest, NoiseOfPicturesSideBySideIsEachPictureAlone)
{
    const int ideal = MP_UI_GetIdealThreadCount();
    const int widths[] = {61, 2, 128, 33, 40};
    const int heights[] = {47, 9, 5, 90, 40};
    std::vector<Image> images;
    std::vector<const uint16_t*> pictures;
    for (int k = 0; k < 5; ++k)
    {
        // Strength and seed differ per picture, so values written to the wrong place would show.
        images.push_back(Noisy(widths[k], heights[k], 600.0f + 400.0f * static_cast<float>(k), 20u + k));
        // The stored pointers stay valid while the outer vector grows, because moving an inner
        // vector keeps its sample buffer. The last picture is passed as null to stand for a
        // missing one.
        pictures.push_back(k == 4 ? nullptr : images.back().data());
    }
    for (int step : {1, 2})
        for (int threads : {1, 3})
        {
            MP_UI_SetIdealThreadCount(threads);
            // Starts at -1, which no estimate returns here, so an entry left unwritten cannot pass
            // for a 0.
            float values[5] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
            MP_UI_CalcOptimizeDeNoiseValues(widths, heights, pictures.data(), 5, step, values);
            for (int k = 0; k < 5; ++k)
                EXPECT_EQ(values[k], MP_UI_CalcOptimizeDeNoiseValue(widths[k], heights[k], pictures[k], step))
                    << "picture " << k << ", step " << step << ", " << threads << " threads";
            // Without this, the equality above would also hold if both calls returned 0 for
            // everything.
            EXPECT_GT(values[0], 0.0f);
            EXPECT_EQ(values[1], 0.0f);
            EXPECT_EQ(values[4], 0.0f);
        }
    MP_UI_SetIdealThreadCount(ideal);
}

// Independent Gaussian noise of sigma per channel: E|mask| over s gives back 10 sigma / (sqrt 3 x 65535).
TEST(EstimateTest, GaussianNoiseIsMeasured)
{
    const Image one = Noisy(1000, 1000, 500.0f, 11);
    const Image two = Noisy(1000, 1000, 1000.0f, 12);
    // Averaging three independent channels divides sigma by sqrt(3), so this is 5000 / (1.732 x
    // 65535), about 0.044.
    const float want = 10.0f * 500.0f / (std::sqrt(3.0f) * 65535.0f);
    for (int step : {1, 2})
    {
        const float v1 = MP_UI_CalcOptimizeDeNoiseValue(1000, 1000, one.data(), step);
        const float v2 = MP_UI_CalcOptimizeDeNoiseValue(1000, 1000, two.data(), step);
        EXPECT_NEAR(v1, want, 0.03f * want) << step;
        // Doubling the noise doubles the value; 0.06 of want is the same 3 percent relative
        // tolerance as above.
        EXPECT_NEAR(v2, 2.0f * want, 0.06f * want) << step;
    }
    for (int step : {1, 2, 3})
    {
        // Negative means no value yet. The single-thread run sets the reference, and the runs with
        // 2 and 8 threads must match it exactly, not just within the tolerance.
        float first = -1.0f;
        for (int threads : {1, 2, 8})
        {
            ThreadCount tc(threads);
            const float v = MP_MT_CalcOptimizeDeNoiseValue(1000, 1000, one.data(), step, 3);
            if (first < 0.0f)
            {
                first = v;
                EXPECT_NEAR(v, want, 0.03f * want) << step;
            }
            EXPECT_EQ(v, first) << "step " << step << " threads " << threads;
        }
    }
}

TEST(EstimateTest, LogLinesFollowTheSwitches)
{
    // A flat image gives noise and detail values of exactly 0, so their log text is predictable.
    // The searches begin at " ms" because the time printed before it varies.
    const Image im = Flat(8, 8, 100, 100, 100);
    struct Case
    {
        int show, anim;
        bool plain, pool;
    };
    // The plain estimators print only with show on and animation off, while the pool version
    // ignores show and is silenced by animation alone.
    const Case cases[] = {
        {1, 0, true, true}, {0, 0, false, true}, {1, 1, false, false}, {0, 1, false, false}};
    for (const Case& c : cases)
    {
        LogSettings ls(c.show, c.anim);
        testing::internal::CaptureStdout();
        MP_UI_CalcOptimizeDeNoiseValue(8, 8, im.data(), 1);
        MP_UI_CalcOptimizeGammaValue(8, 8, im.data());
        MP_MT_CalcOptimizeDeNoiseValue(8, 8, im.data(), 1, 5);
        MP_UI_CalcDetailValue(8, 8, im.data(), 1);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find(" ms Estimate DeNoise - 0.000000\r\n") != std::string::npos, c.plain);
        EXPECT_EQ(out.find(" ms Estimate Gamma - ") != std::string::npos, c.plain);
        EXPECT_EQ(out.find(" ms Estimate DeNoise (5x5) - 0.000000\r\n") != std::string::npos, c.pool);
        // The detail line is expected in all four cases, whatever the switches say.
        EXPECT_NE(out.find(" ms MP_UI_CalcDetailValue - 0.000000 L:"), std::string::npos);
    }
}
} // namespace estimate_test
