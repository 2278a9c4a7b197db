// Colour temperature and time of day by name against references written from their formulas, with the
// grey, mask and hour cases.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "filter_support.h"
#include "kernels/MP_kernels.h"
#include "views/MP_painters.h"
#include "views/MP_stats.h"

using namespace ftest;

namespace
{
class TemperatureDaytime : public FilterTest
{
};

// Both drivers use an uneven mask in row 1, so that the result depends on the luminance of each
// pixel and not on the slider alone.
const Driver kTempDrivers[] = {
    {"MP_calcPixelColorTemperature",
     [](MP_Params* P)
     {
         Sliders(P, {0.7f});
         SetCurve(P, 1, kBumpy);
     }},
    {"MP_calcPixelDaytime",
     [](MP_Params* P)
     {
         Sliders(P, {0.3f});
         SetCurve(P, 1, kBumpy);
     }},
};

// A negative lum keeps the weights that MakeParams set; otherwise all three weights get the same
// value. The output starts filled with 9, so pixels left unwritten can be noticed.
Image RunWith(const char* name, float slider, const float (&mask)[12], const Image& input, int w, int h,
              float lum = -1.0f)
{
    ParamsPtr P = MakeParams();
    P->p[0][0] = slider;
    SetCurve(P.get(), 1, mask);
    if (lum >= 0.0f)
        P->lumr = P->lumg = P->lumb = lum;
    Image src = input, dst(input.size(), 9);
    EXPECT_EQ(RunKernel(name, src, dst, w, h, P.get()), 0);
    return dst;
}

// Turns the slider into one exponent per channel and blends the powered value with the original by
// a mask looked up at the pixel's luminance.
Image TemperatureRef(float t, const float (&mask)[12], const Image& in, float lr, float lg, float lb)
{
    const float P0 = 0.35385185f;
    float A, B, C;
    // At the split x is 0, so both branches meet at exponents of 1. The divisors are the lengths
    // of the two sides, which add up to 1.
    if (static_cast<double>(t) < 0.353851852)
    {
        const float x = P0 - t;
        A = 1.0f + 0.4f * x / P0, B = 1.0f + 0.05f * x / P0, C = 1.0f - 0.3f * x / P0;
    }
    else
    {
        const float x = t - P0;
        A = 1.0f - 0.7f * x / 0.64614815f, B = 1.0f - 0.12f * x / 0.64614815f, C = 1.0f + 0.6f * x / 0.64614815f;
    }
    // Each exponent is corrected by the deviations of the other two. At t = 0, A, B and C are 1.4,
    // 1.05 and 0.7, which gives 1.525, 1.0 and 0.525.
    float e[3] = {A - 0.5f * (std::fabs(1 - B) - std::fabs(1 - C)), B - 0.5f * (std::fabs(1 - A) - std::fabs(1 - C)),
                  C - 0.5f * (std::fabs(1 - A) - std::fabs(1 - B))};
    // For t from 0 to 1 the exponents stay well inside this range; the limit matters only outside
    // it.
    for (float& v : e)
        v = std::min(4.0f, std::max(0.0f, v));
    std::vector<float> M(65536);
    // The mask holds x and y alternately, while the spline takes the six x first and then the six
    // y.
    MP_cubicSplineTable(0, 65536, M.data(), mask[0], mask[2], mask[4], mask[6], mask[8], mask[10], mask[1],
                        mask[3], mask[5], mask[7], mask[9], mask[11]);
    Image out(in.size());
    for (size_t i = 0; i < in.size(); i += 3)
    {
        const float x[3] = {in[i] * kInv, in[i + 1] * kInv, in[i + 2] * kInv};
        const float l = (lr * x[0] + lg * x[1] + lb * x[2]) * 65535.0f;
        // Weights of 0.9 each take a white pixel to 2.7 times 65535, so the index has to be held
        // at the last entry.
        const float m = M[std::min(65535, static_cast<int>(l))];
        for (int c = 0; c < 3; ++c)
            out[i + c] = Sample(x[c] * (1 - m) + m * std::pow(static_cast<float>(in[i + c]) * kInv, e[c]));
    }
    return out;
}

// What one slider position yields: the temperature in kelvin, the brightness exponent, the colour
// of that temperature, and the channel gains, where 16384 stands for 1.
struct DayLight
{
    float K, h;
    float t[3];
    int gain[3];
};

// Interpolates two hourly tables with 25 entries. It does not limit p, so callers must stay within
// 0 to 1.
DayLight Light(float p)
{
    static const float L[25] = {0, 0.08f, 0.15f, 0.3f, 0.55f, 0.7f, 0.8f, 0.86f, 0.92f, 0.95f, 0.98f, 1.01f, 1,
                                0.98f, 0.95f, 0.91f, 0.86f, 0.8f, 0.7f, 0.55f, 0.3f, 0.15f, 0.08f, 0, 0};
    static const float T[25] = {0.25f, 0.25f, 0.26f, 0.28f, 0.32f, 0.38f, 0.43f, 0.42f, 0.41f,
                                0.38f, 0.36f, 0.3538f, 0.3538f, 0.36f, 0.38f, 0.41f, 0.43f, 0.45f,
                                0.35f, 0.31f, 0.28f, 0.26f, 0.25f, 0.25f, 0.25f};
    DayLight d{};
    // At p = 1 this gives 23.9976, so i + 1 is 24, the last entry.
    const float x = 24.0f * p * 0.9999f;
    const int i = static_cast<int>(x);
    const float e = x - i;
    const float Lh = (1 - e) * L[i] + e * L[i + 1];
    // Without light the value is 1.995, squared to about 3.98, a strong darkening. At the table's
    // peak of 1.01 it is about 0.99, which is below 1 and therefore not squared.
    d.h = (1.0f - 0.5f * Lh) * 1.99f + 0.005f;
    if (d.h >= 1.0f)
        d.h *= d.h;
    d.K = ((1 - e) * T[i] + e * T[i + 1]) * 15500.0f + 1000.0f;
    MP_UI_GetRGBFromTemperatur(&d.t[0], &d.t[1], &d.t[2], d.K);
    const int mq = static_cast<int>((d.t[0] + d.t[1] + d.t[2]) / 3.0f * 16384.0f);
    // A channel above the mean gets a gain below 1 and the reverse. The three add up to about 3 *
    // 16384, so the overall level hardly moves.
    for (int c = 0; c < 3; ++c)
        d.gain[c] = mq + 16384 - static_cast<int>(d.t[c] * 16384.0f);
    return d;
}

Image DaytimeRef(float p, const float (&mask)[12], const Image& in, int w, int h)
{
    const DayLight d = Light(p);
    const float a = MP_UI_GetAverageLuminance(in.data(), static_cast<float>(w), static_cast<float>(h));
    // An average of 0.5 gives exponent 1. Brighter pictures are darkened, up to 1.85, and darker
    // ones lifted, down to 0.15.
    const float g = (a - 0.5f) * 1.7f + 1.0f;
    // Cut to 4898, 9617 and 1867, which add up to 16382 and not 16384, so a full white gives a
    // luminance of 65527.
    const int lr = static_cast<int>(0.299f * 16384.0f), lg = static_cast<int>(0.587f * 16384.0f),
              lb = static_cast<int>(0.114f * 16384.0f);
    Image out(in.size());
    for (size_t i = 0; i < in.size(); i += 3)
    {
        int c1[3], c2[3];
        for (int c = 0; c < 3; ++c)
        {
            c1[c] = static_cast<int>(65535.0f * std::pow(static_cast<float>(in[i + c]) * kInv, g));
            // A gain above 16384 can pass the 16-bit range: 65535 with a gain of 19389 gives
            // 77554, which is cut to 65535.
            c2[c] = std::min(65535, std::max(0, (d.gain[c] * c1[c]) >> 14));
        }
        // The mask follows the luminance before the colour gains, so c1 is used and not c2.
        const int L = (lr * c1[0] + lg * c1[1] + lb * c1[2]) >> 14;
        const float xl = static_cast<float>(L) * kInv;
        const int wq = static_cast<int>(32767.0f * MP_cubicSpline(1, xl, mask[0], mask[2], mask[4], mask[6], mask[8],
                                                                  mask[10], mask[1], mask[3], mask[5], mask[7],
                                                                  mask[9], mask[11]));
        for (int c = 0; c < 3; ++c)
        {
            const float xc = static_cast<float>(c2[c]) * kInv;
            const int curve = static_cast<int>(65535.0f * std::pow(xc, d.h));
            // With a mask of 0 this is (32767 * c1) >> 15, one or two levels below c1. The sum is
            // at most 32767 * 65535 = 2147385345, which still fits a 32-bit int.
            out[i + c] = static_cast<unsigned short>((wq * curve + (32767 - wq) * c1[c]) >> 15);
        }
    }
    return out;
}
} // namespace

TEST_F(TemperatureDaytime, EveryDriverGivesTheSameBytesOnEveryShapeAndThreadCount)
{
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}, {3, 130}};
    ExpectSameBytesEverywhere(kTempDrivers, shapes);
}

TEST_F(TemperatureDaytime, TemperatureFollowsItsThreeCurvesBackToBack)
{
    const Image input = Noise(31, 9, 17);
    // 0.3 comes last on purpose of order: it returns to the lower branch right after 1.0 used the
    // upper one, so values left over from the call before would show.
    for (float t : {0.0f, 0.2f, 0.353851852f, 0.5f, 1.0f, 0.3f})
        for (int threads : {1, 8})
        {
            MP_UI_SetIdealThreadCount(threads);
            EXPECT_EQ(RunWith("MP_calcPixelColorTemperature", t, kBumpy, input, 31, 9),
                      TemperatureRef(t, kBumpy, input, 0.299f, 0.587f, 0.114f))
                << t << " threads " << threads;
        }
    // Weights summing above 1 index the mask table at its end.
    EXPECT_EQ(RunWith("MP_calcPixelColorTemperature", 0.8f, kBumpy, input, 31, 9, 0.9f),
              TemperatureRef(0.8f, kBumpy, input, 0.9f, 0.9f, 0.9f));
}

TEST_F(TemperatureDaytime, TemperatureDefaultMaskZeroAndColdGrey)
{
    const Image input = Noise(16, 16, 4);
    // The expected picture is the input after the trip through float and back, since the cut to an
    // integer may land one level lower.
    Image identity(input.size());
    for (size_t i = 0; i < input.size(); ++i)
        identity[i] = static_cast<unsigned short>(static_cast<int>(input[i] * kInv * 65535.0f));
    // Exponents 1 under a partial mask: x (1 - m) + m x may round one level below x.
    const Image neutral = RunWith("MP_calcPixelColorTemperature", 0.353851852f, kBumpy, input, 16, 16);
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR(neutral[i], identity[i], 1) << i;
    // A mask of 0 takes the powered value out altogether, whatever the exponents are.
    for (float t : {0.0f, 0.6f, 1.0f})
        EXPECT_EQ(RunWith("MP_calcPixelColorTemperature", t, kFlatZero, input, 16, 16), identity) << t;
    // Half grey under the exponents 1.525, 1.0 and 0.525: the first channel falls, the second
    // stays and the third rises.
    EXPECT_EQ(RunWith("MP_calcPixelColorTemperature", 0.0f, kFlatOne, Image{32768, 32768, 32768}, 1, 1),
              (Image{22772, 32768, 45544}));
}

TEST_F(TemperatureDaytime, DaytimeFollowsTheHourTablesInIntegers)
{
    // Hour 0 as written down for it: 4875 K, the Q14 gains and the brightness exponent.
    const DayLight zero = Light(0.0f);
    EXPECT_FLOAT_EQ(zero.K, 4875.0f);
    EXPECT_EQ(zero.gain[0], 13119);
    EXPECT_EQ(zero.gain[1], 16642);
    EXPECT_EQ(zero.gain[2], 19389);
    EXPECT_NEAR(zero.h, 3.98f, 0.001f);

    const Image input = Noise(27, 13, 77);
    for (float p : {0.0f, 0.25f, 0.5f, 0.65f, 0.9f, 1.0f})
        for (int threads : {1, 2, 8})
        {
            MP_UI_SetIdealThreadCount(threads);
            EXPECT_EQ(RunWith("MP_calcPixelDaytime", p, kBumpy, input, 27, 13), DaytimeRef(p, kBumpy, input, 27, 13))
                << p << " threads " << threads;
        }
    // The last hour uses entries 23 and 24, which hold midnight's values; beyond the slider and NaN
    // stay inside the day.
    const Image midnight = RunWith("MP_calcPixelDaytime", 0.0f, kBumpy, input, 27, 13);
    EXPECT_EQ(RunWith("MP_calcPixelDaytime", 1.0f, kBumpy, input, 27, 13), midnight);
    // Compared with the midnight picture and not with DaytimeRef, because Light would read entry
    // 167 of its tables for a slider of 7.
    EXPECT_EQ(RunWith("MP_calcPixelDaytime", 7.0f, kBumpy, input, 27, 13), midnight);
    EXPECT_EQ(RunWith("MP_calcPixelDaytime", std::nanf(""), kBumpy, input, 27, 13), midnight);
    // Luminance weights summing above 1: the mask index stays in the table (the end of the curve).
    const Image heavy = RunWith("MP_calcPixelDaytime", 0.4f, kFlatOne, Constant(2, 2, 65535, 65535, 65535), 2, 2, 0.9f);
    EXPECT_EQ(heavy, RunWith("MP_calcPixelDaytime", 0.4f, kFlatOne, Constant(2, 2, 65535, 65535, 65535), 2, 2));
}

TEST_F(TemperatureDaytime, DaytimeMaskZeroKeepsTheAverageLuminanceCurve)
{
    // White and black pictures give the extreme exponents; on a noisy one the curve shows.
    for (int kind = 0; kind < 3; ++kind)
    {
        // White, black and noise in turn. The first two pin the ends of the exponent range, and
        // the tolerance of 0.01 leaves room for an average that is not exactly 1 or 0.
        const Image input = kind == 0 ? Constant(8, 8, 65535, 65535, 65535)
                                      : (kind == 1 ? Constant(8, 8, 0, 0, 0) : Noise(8, 8, 3));
        const float a = MP_UI_GetAverageLuminance(input.data(), 8.0f, 8.0f);
        const float g = (a - 0.5f) * 1.7f + 1.0f;
        if (kind == 0)
        {
            EXPECT_NEAR(g, 1.85f, 0.01f);
        }
        if (kind == 1)
        {
            EXPECT_NEAR(g, 0.15f, 0.01f);
        }
        const Image out = RunWith("MP_calcPixelDaytime", 0.3f, kFlatZero, input, 8, 8);
        for (size_t i = 0; i < input.size(); ++i)
        {
            const int c1 = static_cast<int>(65535.0f * std::pow(static_cast<float>(input[i]) * kInv, g));
            // What is left of the blend at mask 0, including its small loss, so the comparison can
            // be exact.
            ASSERT_EQ(out[i], (32767 * c1) >> 15) << i;
        }
    }
}
