// Fusion of rendered brackets into the 16-bit result and the float bitmap, against the fusion's
// formulas written out here in single precision; sigmoid, picture, statistics, band concurrency on
// real threads, allocation failures and the latitude optimiser.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "MP_calc.h"
#include "hdr/MP_calc_hdr_fusion.h"
#include "runtime/MP_system.h"
#include "sampling/MP_interpol.h"
#include "kernels/MP_params.h"
#include "views/MP_stats.h"
#include "fusion_bracket.h"

using namespace fusiontest;

namespace
{
// These globals keep accumulating over calls, so a test resets them before the run it measures.
// The start values equal those of StatsRef, which lets an untouched EVmin2 compare equal to 1e10f
// and an untouched EVmax to 1e-8f.
void ResetStats()
{
    EVmin = 1e10f;
    EVmin2 = 1e10f;
    EVmax = 1e-8f;
}

// Reference for the three running statistics. Values must be added in the order the fusion visits
// them, because the second minimum depends on the sequence and not only on the set of values.
struct StatsRef
{
    float lo = 1e10f, lo2 = 1e10f, hi = 1e-8f;
    void add(float s)
    {
        if (s > hi)
            hi = s;
        // Zero and negative values take no part in the minima, and they cannot raise hi either,
        // since it starts above 0.
        if (s > 0.0f)
        {
            if (s < lo)
                lo = s;
            // lo is updated first, so a new minimum fails s > lo and is never taken as the second
            // one. The minimum it replaced is not moved down into lo2 either; only a later value
            // strictly between lo and lo2 gets there.
            if (s < lo2 && s > lo)
                lo2 = s;
        }
    }
};

class Fusion : public ::testing::Test
{
protected:
    // Multiplier, metric, flag, table and statistics are process-wide, so each test starts from
    // the same values here. Multiplier 0 selects the discrete path until a test sets another one.
    void SetUp() override
    {
        MP_UI_Init("", 2);
        NeutralManualTable();
        ResetStats();
        MP_UI_SetIsHDRLuminanceBalanceNeeded(0);
        MP_UI_SetIntegralHDRMultiplier(0.0f);
        MP_UI_SetIntegralHDRFusionMetric(0);
        MP::SetFusionAllocFailHook(nullptr);
    }
    // The failure hook and the changed table entries would otherwise stay in force for tests
    // outside this fixture.
    void TearDown() override
    {
        MP::SetFusionAllocFailHook(nullptr);
        NeutralManualTable();
    }
};

// Combined 16-bit weight of exposure i at pixel p.
int Weight16(const Bracket& b, int i, int p)
{
    // The floor of 32 keeps each weight positive, so the sum that Discrete16 divides by is never 0
    // when there is an exposure. A map weight of 10 with a T value of 5 gives 20 and is raised to
    // 32.
    return std::max(32, b.wmap[i][p] + 2 * T(b.mmap[i][p]));
}

// Linear fused value of a pixel, 16-bit discrete rule.
void Discrete16(const Bracket& b, int p, float* v)
{
    int32_t sum = 0;
    for (int i = 0; i < b.v; ++i)
        sum += Weight16(b, i, p);
    // Reciprocal of the weight sum in 30-bit fixed point, truncated. The reference has to lose the
    // same bits as the fusion, because the results are compared for equality.
    const int32_t r = (1 << 30) / sum;
    v[0] = v[1] = v[2] = 0.0f;
    for (int i = 0; i < b.v; ++i)
    {
        // The shifts leave each exposure's share in units of 1/8192, and 2^-29 then maps a full
        // 16-bit sample at full share to about 1. With weights 32 and 20000, r is 53601; the
        // shares are (26800 * 16) >> 15 = 13 and (26800 * 10000) >> 15 = 8178, together 8191 of
        // 8192.
        const float f =
            static_cast<float>(((r >> 1) * (Weight16(b, i, p) >> 1)) >> 15) * std::ldexp(1.0f, -29);
        for (int c = 0; c < 3; ++c)
            v[c] += static_cast<float>(b.img[i][3 * p + c]) * f;
    }
}

// Weighted mean of the exposures, where each weight is the combined 16-bit weight times the
// closed-form metric of that exposure's colour.
void Metric16(const Bracket& b, int p, int metric, float* v)
{
    float su = 0.0f, s[3] = {0.0f, 0.0f, 0.0f};
    v[0] = v[1] = v[2] = 0.0f;
    for (int i = 0; i < b.v; ++i)
    {
        float x[3];
        for (int c = 0; c < 3; ++c)
            x[c] = static_cast<float>(b.img[i][3 * p + c]) * kNorm;
        float mu;
        // A metric without a closed form leaves v at the zeros set above, so the pixel goes into
        // the sigmoid as linear 0.
        if (!ClosedRef(metric, x[0], x[1], x[2], &mu))
            return;
        const float u = static_cast<float>(Weight16(b, i, p)) * mu;
        su += u;
        for (int c = 0; c < 3; ++c)
            s[c] += u * x[c];
    }
    // Samples can drive every metric value to 0. The raw sums are returned then, which avoids 0 /
    // 0.
    for (int c = 0; c < 3; ++c)
        v[c] = su > 0.0f ? s[c] / su : s[c];
}

// Knots through the exposures, splines through the knots, metric weights along them.
void IntegralRef(int metric, int v, int n, const float* w, const float (*x)[3], float* out)
{
    // Two knots more than exposures: the exposures sit at 1/(v+1) to v/(v+1), with an extra knot
    // at each end. For v = 3 the knots are 0, 0.25, 0.5, 0.75 and 1.
    std::vector<float> knots(v + 2), kw(v + 2), kc[3];
    for (int c = 0; c < 3; ++c)
        kc[c].resize(v + 2);
    for (int j = 0; j <= v + 1; ++j)
        knots[j] = static_cast<float>(j) / static_cast<float>(v + 1);
    // The end knots carry no weight, so the weight curve runs down to 0 on both sides of the
    // bracket.
    kw[0] = 0.0f;
    kw[v + 1] = 0.0f;
    float f = 0.0f;
    for (int i = 0; i < v; ++i)
    {
        kw[i + 1] = w[i];
        f = std::max(f, w[i]);
    }
    // Scaling makes the largest knot weight 1. The floor of 0.001 keeps the division defined when
    // all weights are 0, which Weight32 allows.
    f = std::max(f, 0.001f);
    for (float& k : kw)
        k = k / f;
    for (int c = 0; c < 3; ++c)
    {
        // The colour beyond the darker end is the square of the first exposure's sample, and
        // beyond the other end the square root of the last one's. For samples in 0 to 1 this
        // extends the range both ways: 0.25 gives 0.0625 and 0.5.
        kc[c][0] = x[0][c] * x[0][c];
        for (int i = 0; i < v; ++i)
            kc[c][i + 1] = x[i][c];
        kc[c][v + 1] = std::sqrt(x[v - 1][c]);
    }
    // n counts intervals, so the tables hold n + 1 samples and the sum below includes both ends.
    std::vector<float> tw(n + 2), tc[3];
    MP_CubicNPtSplineTable(n + 1, tw.data(), v + 2, knots.data(), kw.data(), 0.0f, 1.0f);
    for (int c = 0; c < 3; ++c)
    {
        tc[c].resize(n + 2);
        MP_CubicNPtSplineTable(n + 1, tc[c].data(), v + 2, knots.data(), kc[c].data(), 0.0f, 1.0f);
    }
    float sm = 0.0f, s[3] = {0.0f, 0.0f, 0.0f};
    for (int e = 0; e <= n; ++e)
    {
        // The metric is taken from the interpolated colour at each sample, not interpolated
        // between the exposures' metric values.
        const float m = MetricRef(metric, tc[0][e], tc[1][e], tc[2][e]) * tw[e];
        sm += m;
        for (int c = 0; c < 3; ++c)
            s[c] += m * tc[c][e];
    }
    // With a metric that weighs nothing, sm stays 0 and the zero sums are returned undivided.
    for (int c = 0; c < 3; ++c)
        out[c] = sm > 0.0f ? s[c] / sm : s[c];
}

// Brings the 16-bit weights, with their floor of 32 already applied, and the samples to float
// before the spline reference. Integral paths in 16 and 32 bit thus share IntegralRef and differ
// in the weights and in the cap on n.
void Integral16(const Bracket& b, int p, int metric, int n, float* v)
{
    std::vector<float> w(b.v);
    std::vector<float[3]> x(b.v);
    for (int i = 0; i < b.v; ++i)
    {
        w[i] = static_cast<float>(Weight16(b, i, p)) * kNorm;
        for (int c = 0; c < 3; ++c)
            x[i][c] = static_cast<float>(b.img[i][3 * p + c]) * kNorm;
    }
    IntegralRef(metric, b.v, n, w.data(), x.data(), v);
}

// The caller states which path the fusion should take, since the references do not derive it from
// the settings. In these tests multiplier 0 goes with Discrete, 1 with Metric and values such as
// 0.5, 2, 4 or 31 with Integral; a single exposure is Discrete under any multiplier.
enum class Path
{
    Discrete,
    Metric,
    Integral
};

// Builds the whole expected picture: linear value per pixel by the chosen path, then the sigmoid,
// then the 16-bit store. n matters only for Integral and metric only for the other two-step paths;
// st may be null when the statistics are not of interest.
std::vector<uint16_t> Expected16(const Bracket& b, Path path, int metric, int n, StatsRef* st)
{
    const Sig sg = SigmoidRef(b.data.hdrdynamic);
    std::vector<uint16_t> out(b.result.size());
    for (int p = 0; p < b.w * b.h; ++p)
    {
        // With no exposures the linear value stays 0, which still passes through the sigmoid and
        // still counts in the statistics.
        float v[3] = {0.0f, 0.0f, 0.0f};
        if (b.v > 0)
        {
            if (path == Path::Discrete)
                Discrete16(b, p, v);
            else if (path == Path::Metric)
                Metric16(b, p, metric, v);
            else
                Integral16(b, p, metric, n, v);
        }
        for (int c = 0; c < 3; ++c)
        {
            const float S = SRef(sg, v[c]);
            // Statistics see the sigmoid value before Store16 rescales and rounds it, channel by
            // channel in r, g, b order.
            if (st)
                st->add(S);
            out[3 * p + c] = Store16(sg, S);
        }
    }
    return out;
}

// --- 32-bit reference -----------------------------------------------------------------------

float Weight32(const Bracket& b, int i, int p)
{
    // Unlike Weight16 the floor here is 0, so an exposure can drop out altogether. A map weight of
    // 100 with a T value of -30000 gives 100 - 60000, which becomes 0.
    return std::max(0.0f, static_cast<float>(b.wmap[i][p] + 2 * T(b.mmap[i][p])) * kNorm) * 1.0f;
}

// First-pass linear value (before the brightness blend) of a pixel.
void Linear32(const Bracket& b, int p, Path path, int metric, int n, float* v)
{
    v[0] = v[1] = v[2] = 0.0f;
    if (b.v == 0)
        return;
    std::vector<float> w(b.v);
    float sum = 0.0f;
    for (int i = 0; i < b.v; ++i)
    {
        w[i] = Weight32(b, i, p);
        sum += w[i];
    }
    // All weights may be 0 in 32 bit. A reciprocal of 0 then makes the discrete result 0 rather
    // than NaN.
    const float r = sum > 0.0f ? 1.0f / sum : 0.0f;
    std::vector<float[3]> x(b.v);
    for (int i = 0; i < b.v; ++i)
        for (int c = 0; c < 3; ++c)
            x[i][c] = static_cast<float>(b.img[i][3 * p + c]) * kNorm;
    // One exposure takes the plain sum here whatever path was passed. Expected16 has no such rule,
    // so its callers must pass Discrete for a single exposure.
    if (path == Path::Discrete || b.v == 1)
    {
        for (int i = 0; i < b.v; ++i)
            for (int c = 0; c < 3; ++c)
                v[c] += x[i][c] * (w[i] * r);
    }
    else if (path == Path::Metric)
    {
        float su = 0.0f, s[3] = {0.0f, 0.0f, 0.0f};
        for (int i = 0; i < b.v; ++i)
        {
            const float u = MetricRef(metric, x[i][0], x[i][1], x[i][2]) * w[i];
            su += u;
            for (int c = 0; c < 3; ++c)
                s[c] += u * x[i][c];
        }
        for (int c = 0; c < 3; ++c)
            v[c] = su > 0.0f ? s[c] / su : s[c];
    }
    else
    {
        IntegralRef(metric, b.v, n, w.data(), x.data(), v);
    }
}

// Both passes over the whole image; mask is the suppression mask per pixel (0 where none).
std::vector<float> Expected32(const Bracket& b, Path path, int metric, int n, float gamma,
                              const uint16_t* ref, const std::vector<int16_t>& mask)
{
    const Sig sg = SigmoidRef(b.data.hdrdynamic);
    std::vector<float> out(b.result.size());
    // The range is gathered over the pixel means and not over single channels, so channels may lie
    // outside lo to hi in the second pass.
    float lo = 100000.0f, hi = 0.0f;
    for (int p = 0; p < b.w * b.h; ++p)
    {
        float v[3];
        Linear32(b, p, path, metric, n, v);
        const float sumv = v[0] + v[1] + v[2];
        // The blend needs a reference picture and a positive fused sum, because lambda divides by
        // that sum. A null ref also means that mask is never read and may be empty.
        if (ref != nullptr && sumv > 0.0f)
        {
            const float beta = static_cast<float>(mask[p]) / 16383.0f;
            const float lambda =
                (static_cast<float>(ref[3 * p]) / 65535.0f + static_cast<float>(ref[3 * p + 1]) / 65535.0f +
                 static_cast<float>(ref[3 * p + 2]) / 65535.0f) /
                sumv;
            // lambda is the gain that would give the pixel the reference's brightness, and beta
            // says how far to go there. With lambda = 2 and beta = 0.5 the gain is 1.5; beta 0
            // leaves the pixel as it is, and above 1 the full lambda applies without overshoot.
            const float gain = beta > 1.0f ? lambda : lambda * beta + (1.0f - beta);
            for (float& c : v)
                c *= gain;
        }
        float S[3];
        for (int c = 0; c < 3; ++c)
            S[c] = out[3 * p + c] = SRef(sg, v[c]);
        const float mean = (S[0] + S[1] + S[2]) / 3.0f;
        lo = std::min(lo, mean);
        hi = std::max(hi, mean);
    }
    // This reference needs hi above lo. Flat pictures are therefore checked against literal zeros
    // in their own test.
    const float scale = 1.0f / (hi - lo);
    // Clamping comes before the power because a negative base with a fractional gamma gives NaN.
    // With lo = 0.2 and hi = 0.7, a channel at 0.1 becomes -0.2 and then 0, while one at 0.8
    // becomes 1.2 and is not cut off.
    for (float& s : out)
        s = std::pow(std::max(0.0f, (s - lo) * scale), gamma);
    return out;
}

// Owns the FreeImage bitmap, while a bracket's hdrbitmap only borrows the pointer. It must outlive
// the fusion call and be passed by reference, as a copy would unload the same bitmap twice.
struct Bitmap
{
    FIBITMAP* bm;
    // The fill of 7 is a marker: after a refused call, every sample must still hold it.
    Bitmap(int w, int h, float fill = 7.0f) : bm(FreeImage_AllocateT(FIT_RGBF, w, h))
    {
        for (int y = 0; y < h; ++y)
        {
            float* row = reinterpret_cast<float*>(FreeImage_GetScanLine(bm, y));
            std::fill(row, row + 3 * w, fill);
        }
    }
    ~Bitmap() { FreeImage_Unload(bm); }
    // Image row y (top first).
    const float* row(int y, int h) const
    {
        // FreeImage keeps the bottom scanline first, hence the flip. h has to be the bitmap's own
        // height.
        return reinterpret_cast<const float*>(FreeImage_GetScanLine(bm, h - 1 - y));
    }
};

// Compares exactly, without tolerance. The fatal assertion ends only this helper, so the calling
// test goes on after a mismatch.
void ExpectBitmap(const Bitmap& bm, const Bracket& b, const std::vector<float>& expected)
{
    for (int y = 0; y < b.h; ++y)
    {
        const float* row = bm.row(y, b.h);
        for (int x = 0; x < 3 * b.w; ++x)
            ASSERT_EQ(row[x], expected[static_cast<size_t>(y) * b.w * 3 + x])
                << "row " << y << " sample " << x;
    }
}

// Truncates the product and then caps it. Five exposures at 4.0 give 7 * 4 = 28; 33 at 31.0 give
// 1085, which the 16-bit cap of 1120 lets through and the 32-bit cap of 1056 cuts.
int IntegralN(int v, float multiplier, int cap)
{
    return std::min(static_cast<int>(static_cast<float>(v + 2) * multiplier), cap);
}
} // namespace

TEST(FusionSigmoid, CoefficientsOfTheDynamicsParameter)
{
    // The listed values lie on a = 0.1 + 1.4 * |p - 0.5| and b = 1.732 - 1.722 * p. For p = 0.25
    // that is 0.1 + 0.35 = 0.45 and 1.732 - 0.4305 = 1.3015.
    struct Case
    {
        float p, a, b;
    } cases[] = {{0.5f, 0.1f, 0.871f}, {0.0f, 0.8f, 1.732f}, {1.0f, 0.8f, 0.01f}, {0.25f, 0.45f, 1.3015f}};
    for (const Case& c : cases)
    {
        float a, b, low, high;
        MP_calcHDRSigmoidCoefficients(&a, &b, &low, &high, c.p);
        EXPECT_NEAR(a, c.a, 1e-6f) << c.p;
        EXPECT_NEAR(b, c.b, 1e-6f) << c.p;
        const Sig s = SigmoidRef(c.p);
        // Exact equality matters beyond this test: SigmoidRef feeds the bit-for-bit comparisons of
        // the fusion tests, so a last-digit difference here would show up there as wrong pixels.
        EXPECT_EQ(a, s.a);
        EXPECT_EQ(b, s.b);
        EXPECT_EQ(low, s.low);
        EXPECT_EQ(high, s.high);
        // The sigmoid is normalised by high - low, which has to be positive.
        EXPECT_LT(low, high);
    }
}

TEST(FusionSigmoid, CurvePictureColumns)
{
    const int w = 255, h = 150;
    const float p = 0.3f;
    MP_UI_SetBackgroundColor(0x123456);
    std::vector<uint32_t> pic(w * h, 0);
    ASSERT_EQ(MP_UI_argb_paintHDRsigmoidCurve(pic.data(), w, h, w, p), 0);
    const Sig s = SigmoidRef(p);
    // Five grid lines each way at the quarter positions, truncated to whole pixels and dotted on
    // even coordinates. A width of 255 puts the vertical ones at x = 0, 63, 127, 190 and 254.
    auto isGrid = [&](int x, int y)
    {
        for (int i = 0; i <= 4; ++i)
        {
            if (y == (int)(h - 1 - i * (h - 1) * 0.25) && x % 2 == 0)
                return true;
            if (x == (int)(i * (w - 1) * 0.25) && y % 2 == 0)
                return true;
        }
        return false;
    };
    for (int x : {0, 1, 63, 100, 127, 128, 200, 253, 254})
    {
        // The width maps to the sigmoid's input range of -5 to 5, so column 0 is -5, column 127 is
        // 0 and column 254 is 5.
        const float t = (float)x / (float)(w - 1) * 10.0f - 5.0f;
        const float sv = 1.0f / (s.b * std::exp(-s.a * t) + 1.0f);
        const float hh = (sv - s.low) / (s.high - s.low) * (float)h;
        // First filled row of the column. The curve height is normalised by low and high, so it
        // reaches the full picture height at the right edge, where the limit keeps the row index
        // at 0 or above.
        const int top = std::max(0, h - (int)hh);
        // The grey ramp divides by w and not by w - 1, so the last column stays below 255.
        const uint32_t g = (uint32_t)(int)((float)x / (float)w * 255.0f);
        const uint32_t grey = 0xFF000000u | g << 16 | g << 8 | g;
        for (int y = top; y < h; ++y)
            ASSERT_EQ(pic[y * w + x], grey) << x << "," << y;
        // Grid and background show only above the curve; the filled part below covers the grid
        // lines.
        for (int y = 0; y < top; ++y)
            ASSERT_EQ(pic[y * w + x], isGrid(x, y) ? 0xFF808080u : 0xFF123456u) << x << "," << y;
    }
    EXPECT_EQ(MP_UI_argb_paintHDRsigmoidCurve(nullptr, w, h, w, p), -2);
}

TEST_F(Fusion, DiscreteBracketsOfThreeFiveAndNineExposures)
{
    for (int v : {3, 5, 9})
    {
        Bracket b = Render(13, 7, v);
        StatsRef st;
        const auto expected = Expected16(b, Path::Discrete, 0, 0, &st);
        ResetStats();
        ASSERT_EQ(MP_UI_calcHDRfusionIntegral(&b.data, 0, b.h), 0);
        EXPECT_EQ(b.result, expected) << v;
        EXPECT_EQ(EVmin, st.lo);
        EXPECT_EQ(EVmin2, st.lo2);
        EXPECT_EQ(EVmax, st.hi);
        EXPECT_EQ(MP_UI_GetIsHDRLuminanceBalanceNeeded(), 0);
    }
}

TEST_F(Fusion, OneExposureIsDiscreteWhateverMultiplierAndMetric)
{
    // These multipliers select the discrete, metric and integral paths for larger brackets, so the
    // loop shows that the exposure count takes precedence.
    for (float m : {0.0f, 1.0f, 4.0f, 31.0f})
    {
        MP_UI_SetIntegralHDRMultiplier(m);
        MP_UI_SetIntegralHDRFusionMetric(3);
        Bracket b = Render(9, 5, 1);
        const auto expected = Expected16(b, Path::Discrete, 0, 0, nullptr);
        ASSERT_EQ(MP_UI_calcHDRfusionIntegral(&b.data, 0, b.h), 0);
        EXPECT_EQ(b.result, expected) << m;
    }
}

TEST_F(Fusion, MetricWeightedClosedForms)
{
    MP_UI_SetIntegralHDRMultiplier(1.0f);
    // The range goes one past the closed forms 0 to 6 on either side, so -1 and 7 exercise a
    // metric that weighs nothing.
    for (int metric = -1; metric <= 7; ++metric)
    {
        MP_UI_SetIntegralHDRFusionMetric(metric);
        Bracket b = Render(11, 6, 5);
        b.data.hdrdynamic = 0.35f;
        const auto expected = Expected16(b, Path::Metric, metric, 0, nullptr);
        ASSERT_EQ(MP_UI_calcHDRfusionIntegral(&b.data, 0, b.h), 0);
        EXPECT_EQ(b.result, expected) << metric;
        if (metric < 0 || metric > 6)
        {
            // Checks literal zeros as well, so the outcome does not rest on the reference alone.
            EXPECT_EQ(b.result, std::vector<uint16_t>(b.result.size(), 0)) << metric;
        }
    }
}

TEST_F(Fusion, IntegralSampleCounts)
{
    struct Case
    {
        int v;
        float multiplier;
        int metric;
        int n;
        int w, h;
    } cases[] = {
        {3, 0.5f, 0, 2, 5, 3},      // trunc(5 x 0.5)
        {5, 4.0f, 3, 28, 5, 3},     // trunc(7 x 4)
        {33, 31.0f, 6, 1085, 3, 1}, // below the cap of 1120
        {9, 8.0f, 7, 88, 3, 2},     // a metric without weight: every sample weighs 0
    };
    for (const Case& c : cases)
    {
        // Ties the written-out n to the formula, so a wrong table entry fails here and not as a
        // picture mismatch.
        ASSERT_EQ(IntegralN(c.v, c.multiplier, 1120), c.n);
        MP_UI_SetIntegralHDRMultiplier(c.multiplier);
        MP_UI_SetIntegralHDRFusionMetric(c.metric);
        Bracket b = Render(c.w, c.h, c.v);
        const auto expected = Expected16(b, Path::Integral, c.metric, c.n, nullptr);
        ASSERT_EQ(MP_UI_calcHDRfusionIntegral(&b.data, 0, b.h), 0);
        EXPECT_EQ(b.result, expected) << c.v << " x " << c.multiplier;
        if (c.metric == 7)
        {
            EXPECT_EQ(b.result, std::vector<uint16_t>(b.result.size(), 0));
        }
    }
}

TEST_F(Fusion, EmptyBracketStoresZeroAndCountsTheSigmoidFloor)
{
    Bracket b = Render(4, 3, 2);
    // Each of the two exposures loses a different map, which leaves no complete one, and the call
    // still succeeds.
    b.data.weightmap[1] = nullptr; // exposure 1 no longer complete
    b.data.manualweightmap[0] = nullptr;
    ASSERT_EQ(MP_UI_calcHDRfusionIntegral(&b.data, 0, b.h), 0);
    EXPECT_EQ(b.result, std::vector<uint16_t>(b.result.size(), 0));
    const Sig s = SigmoidRef(0.5f);
    // A linear 0 maps to the sigmoid's low value in every channel. Minimum and maximum are then
    // equal, and the second minimum keeps its start value because an equal value does not qualify.
    EXPECT_EQ(EVmin, s.low);
    EXPECT_EQ(EVmax, s.low);
    EXPECT_EQ(EVmin2, 1e10f);
    EXPECT_EQ(MP_UI_calcHDRDynamik(&b.data, nullptr, nullptr), 1.0);
}

TEST_F(Fusion, ClampedWeightsAndTheLuminanceBalanceFlag)
{
    // Manual weights 100 and -100 map to +5 and -3000; 0 stays neutral.
    MP_mwtemp_table[100 + 32768] = 5;
    MP_mwtemp_table[-100 + 32768] = -3000;
    struct Case
    {
        // The flag follows the manual weight and not the clamp. Row 1 is clamped with a manual
        // weight and raises it, row 2 is clamped without one and does not, row 3 gives 5000 - 6000
        // and is clamped to 32, and row 4 gives 5000 + 10 without clamping and still raises it.
        uint16_t a0, a1;
        int16_t m0, m1;
        bool flag;
    } cases[] = {
        {10, 20000, 100, 0, true}, // 10 + 10 < 32: clamped to 32, still raises the flag
        {10, 20000, 0, 0, false},  // clamped without any manual weight
        {5000, 20000, -100, 0, true},
        {30000, 5000, 0, 100, true},
    };
    for (const Case& c : cases)
    {
        // Cleared per case so that a flag raised by the previous row cannot satisfy this one.
        MP_UI_SetIsHDRLuminanceBalanceNeeded(0);
        Bracket b = Render(1, 1, 2);
        b.wmap[0][0] = c.a0;
        b.wmap[1][0] = c.a1;
        b.mmap[0][0] = c.m0;
        b.mmap[1][0] = c.m1;
        const auto expected = Expected16(b, Path::Discrete, 0, 0, nullptr);
        ASSERT_EQ(MP_UI_calcHDRfusionIntegral(&b.data, 0, 1), 0);
        EXPECT_EQ(b.result, expected);
        EXPECT_EQ(MP_UI_GetIsHDRLuminanceBalanceNeeded(), c.flag ? 1 : 0) << c.a0 << " " << c.m0;
    }
    // Weight 32 for the clamped exposure: its share is 32 / (32 + 20000).
    Bracket b = Render(1, 1, 2);
    b.wmap[0][0] = 10;
    b.wmap[1][0] = 20000;
    b.mmap[0][0] = 100;
    // Checks the reference weight itself; the fusion is not called for this bracket.
    EXPECT_EQ(Weight16(b, 0, 0), 32);
}

TEST_F(Fusion, StatisticsFollowTheUpdateRule)
{
    // One exposure, one pixel: S falls with the sample, so the channel order sets the sequence.
    struct Case
    {
        // With the sigmoid 1 / (1 + b * exp(-a * t)) a larger sample gives a larger S. Row 1 sets
        // the minimum at 50000, lowers it at 20000 and takes 40000 as second minimum. Row 2 finds
        // no second one, since its last two are equal. Row 3 takes 50000 as second minimum before
        // 10000 lowers the first. Row 4 has three equal values.
        uint16_t r, g, b;
    } cases[] = {{50000, 20000, 40000}, {50000, 20000, 20000}, {20000, 50000, 10000}, {0, 0, 0}};
    for (const Case& c : cases)
    {
        Bracket b = Render(1, 1, 1);
        b.img[0] = {c.r, c.g, c.b};
        StatsRef st;
        Expected16(b, Path::Discrete, 0, 0, &st);
        ResetStats();
        ASSERT_EQ(MP_UI_calcHDRfusionIntegral(&b.data, 0, 1), 0);
        EXPECT_EQ(EVmin, st.lo);
        EXPECT_EQ(EVmin2, st.lo2);
        EXPECT_EQ(EVmax, st.hi);
    }
    // Lower then equal: the equal value never becomes the second minimum.
    StatsRef st;
    // 0.5 is the minimum until 0.3 replaces it, and it is dropped rather than kept as second
    // minimum.
    st.add(0.5f);
    st.add(0.3f);
    EXPECT_EQ(st.lo, 0.3f);
    EXPECT_EQ(st.lo2, 1e10f);
}

TEST_F(Fusion, DynamicRangeRatio)
{
    ResetStats();
    float b = -1, c = -1;
    // The ratio is read from the global statistics, so a null record is accepted. Right after a
    // reset the maximum is below the minimum, and the answer is 1.
    EXPECT_EQ(MP_UI_calcHDRDynamik(nullptr, &b, &c), 1.0);
    EVmin = EVmax = 0.4f;
    EXPECT_EQ(MP_UI_calcHDRDynamik(nullptr, &b, &c), 1.0);
    EXPECT_TRUE(std::isfinite(b) && std::isfinite(c));
    EVmin = 0.2f;
    EVmin2 = 0.3f;
    EVmax = 0.9f;
    // Second minimum and maximum are scaled to the range above the minimum, raised to 1.39 and
    // divided. Here 0.1 / 0.7 gives about 0.067 against 1, a ratio near 14.95. The floats are
    // widened before subtracting, which the exact comparison depends on.
    const double k = 1.0 / ((double)0.9f - (double)0.2f);
    const double eb = std::pow(((double)0.3f - (double)0.2f) * k, 1.39);
    const double ec = std::pow(((double)0.9f - (double)0.2f) * k, 1.39);
    EXPECT_EQ(MP_UI_calcHDRDynamik(nullptr, &b, &c), ec / eb);
    EXPECT_EQ(b, (float)eb);
    EXPECT_EQ(c, (float)ec);
}

// Bands on 32 real threads: each band owns its buffers and merges its statistics under one lock.
TEST_F(Fusion, BandsOnThirtyTwoThreadsMatchOneBand)
{
    // 256 rows divide evenly into the 64 bands of four rows and the 256 bands of one row used
    // below.
    Bracket b = Render(24, 256, 5);
    MP_UI_SetIntegralHDRFusionMetric(3);
    for (float m : {0.0f, 1.0f, 4.0f})
    {
        MP_UI_SetIntegralHDRMultiplier(m);
        ResetStats();
        ASSERT_EQ(MP_UI_calcHDRfusionIntegral(&b.data, 0, b.h), 0);
        const std::vector<uint16_t> one = b.result;
        const float s[3] = {EVmin, EVmin2, EVmax};

        // The marker value exposes any row that no band has written, since the single-band result
        // would otherwise still be in place.
        std::fill(b.result.begin(), b.result.end(), 0xABCD);
        ResetStats();
        const int bands = m >= 1.0f ? 256 : 64;
        // Each batch of up to 32 threads is joined before the next starts, which also ends all use
        // of b before its result is compared or refilled.
        for (int batch = 0; batch < bands; batch += 32)
        {
            std::vector<std::thread> jobs;
            for (int n = batch; n < batch + 32 && n < bands; ++n)
            {
                // The end of a band is computed like the start of the next one, so the bands cover
                // every row once with no gap or overlap.
                const int y0 = b.h * n / bands, y1 = b.h * (n + 1) / bands;
                jobs.emplace_back([&b, y0, y1] { MP_UI_calcHDRfusionIntegral(&b.data, y0, y1); });
            }
            for (auto& j : jobs)
                j.join();
        }
        EXPECT_EQ(b.result, one) << m;
        EXPECT_EQ(EVmin, s[0]) << m;
        // The second minimum is the delicate one: it has to come out the same in whatever order
        // the bands merge.
        EXPECT_EQ(EVmin2, s[1]) << m;
        EXPECT_EQ(EVmax, s[2]) << m;
        // Makes sure a second minimum was found, as two untouched start values would compare equal
        // too.
        EXPECT_LT(EVmin2, 1e10f);
    }
}

// The eight-lane form of the 16-bit fusion against the pixel-by-pixel form: every path, widths around
// the lane count, black and white samples, clamped weights and manual weights in some lanes only; the
// result, the statistics and the luminance-balance flag are the same bit for bit.
TEST_F(Fusion, EightLanesMatchOneAtATime)
{
    if (!MP::CpuHasAvx2())
        GTEST_SKIP() << "no AVX2 on this processor";
    MP_mwtemp_table[7 + 32768] = 900;
    MP_mwtemp_table[-9 + 32768] = -4000;
    struct Case
    {
        int w, h, v;
        float multiplier;
        int metric;
        float dynamic;
        bool manual;
    } cases[] = {
        {1, 3, 3, 1.0f, 3, 0.5f, false},  // narrower than a lane group: only the single pixels
        {7, 2, 3, 1.0f, 0, 0.2f, true},   // 21 samples: two groups of eight and five single ones
        {8, 2, 2, 1.0f, 1, 0.8f, false},
        {9, 3, 5, 1.0f, 2, 0.35f, true},
        {17, 2, 3, 1.0f, 4, 0.5f, true},
        {23, 2, 4, 1.0f, 5, 0.65f, false},
        {16, 3, 3, 1.0f, 6, 0.5f, true},
        {13, 2, 3, 1.0f, 9, 0.5f, false}, // a metric without weight
        {11, 2, 3, 0.0f, 3, 0.5f, true},  // discrete
        {10, 2, 3, 2.0f, 3, 0.5f, false}, // integral
        {9, 2, 1, 1.0f, 3, 0.5f, false},  // one exposure
    };
    for (const Case& c : cases)
    {
        MP_UI_SetIntegralHDRMultiplier(c.multiplier);
        MP_UI_SetIntegralHDRFusionMetric(c.metric);
        Bracket b = Render(c.w, c.h, c.v);
        b.data.hdrdynamic = c.dynamic;
        const int n = c.w * c.h;
        // Edge samples and weights in a few pixels.
        for (int i = 0; i < c.v; ++i)
        {
            // Red of the first pixel is black, green of the last one is full scale, and the middle
            // pixel has map weight 0 and so reaches the floor of 32 unless a manual weight lifts
            // it.
            b.img[i][0] = 0;
            b.img[i][3 * (n - 1) + 1] = 65535;
            b.wmap[i][n / 2] = 0;
            // Each exposure gets its manual weight at a different pixel and with alternating sign,
            // so lanes of one group need different treatment.
            if (c.manual)
                b.mmap[i][(3 + i) % n] = i % 2 ? 7 : -9;
        }
        std::vector<uint16_t> results[2];
        float stats[2][3];
        int flags[2];
        for (int eight = 0; eight < 2; ++eight)
        {
            MP::SetFusionEightLanes(eight != 0);
            // Statistics, flag and picture are reset before both runs; otherwise the second could
            // pass on what the first left behind.
            ResetStats();
            MP_UI_SetIsHDRLuminanceBalanceNeeded(0);
            std::fill(b.result.begin(), b.result.end(), 0xABCD);
            ASSERT_EQ(MP_UI_calcHDRfusionIntegral(&b.data, 0, b.h), 0);
            results[eight] = b.result;
            stats[eight][0] = EVmin;
            stats[eight][1] = EVmin2;
            stats[eight][2] = EVmax;
            flags[eight] = MP_UI_GetIsHDRLuminanceBalanceNeeded();
        }
        // The switch is global, so the eight-lane form is turned on again before other tests run.
        MP::SetFusionEightLanes(true);
        const std::string what = std::to_string(c.w) + " x " + std::to_string(c.v) + " metric " +
                                 std::to_string(c.metric) + " multiplier " + std::to_string(c.multiplier);
        EXPECT_EQ(results[1], results[0]) << what;
        // Compares bit patterns, which is stricter than float equality: 0 and -0 would differ.
        EXPECT_EQ(std::memcmp(stats[1], stats[0], sizeof stats[0]), 0) << what;
        EXPECT_EQ(flags[1], flags[0]) << what;
        EXPECT_EQ(flags[1], c.manual ? 1 : 0) << what;
        // Of the cases above only the first, one pixel wide, meets this condition. The reference
        // therefore anchors that result, and the others rest on the two forms agreeing.
        if (c.metric == 3 && c.multiplier == 1.0f && c.v > 1 && !c.manual)
        {
            // The pixel-by-pixel form is the reference formula's.
            EXPECT_EQ(results[1], Expected16(b, Path::Metric, c.metric, 0, nullptr)) << what;
        }
    }
}

TEST_F(Fusion, AllocationFailureLeavesTheResultAlone)
{
    // Static, so that the lambda can read it without a capture and still convert to a plain
    // function pointer.
    static MP::FusionBuffer refused;
    for (MP::FusionBuffer what : {MP::FusionBuffer::Work, MP::FusionBuffer::Row})
    {
        refused = what;
        // Returning true makes the allocation of that buffer fail.
        MP::SetFusionAllocFailHook([](MP::FusionBuffer w, size_t) { return w == refused; });
        Bracket b = Render(6, 4, 3);
        EXPECT_EQ(MP_UI_calcHDRfusionIntegral(&b.data, 0, b.h), -1);
        EXPECT_EQ(MP_UI_calcHDRfusion(&b.data, 0, b.h), -1);
        // A failed call must leave both the marker pattern in the picture and the global
        // statistics untouched.
        EXPECT_EQ(b.result, std::vector<uint16_t>(b.result.size(), 0xABCD));
        EXPECT_EQ(EVmax, 1e-8f);
    }
    MP::SetFusionAllocFailHook(nullptr);
    Bracket b = Render(6, 4, 3);
    b.data.hdrpicture = nullptr;
    EXPECT_EQ(MP_UI_calcHDRfusionIntegral(&b.data, 0, b.h), -1);
}

TEST_F(Fusion, IntegerVariantMatchesItsArithmetic)
{
    Bracket b = Render(10, 6, 3);
    const Sig sg = SigmoidRef(0.5f);
    std::vector<uint16_t> expected(b.result.size());
    for (int p = 0; p < b.w * b.h; ++p)
    {
        int32_t sum = 0;
        for (int i = 0; i < b.v; ++i)
            sum += Weight16(b, i, p);
        const int32_t r = (1 << 30) / sum;
        for (int c = 0; c < 3; ++c)
        {
            int32_t acc = 0;
            // Sums in integers, where Discrete16 adds floats, so the rounding can differ and a
            // separate expectation is needed. Shares add up to at most 8192, which keeps the sum
            // below 2^29 and inside int32.
            for (int i = 0; i < b.v; ++i)
                acc += (((r >> 1) * (Weight16(b, i, p) >> 1)) >> 15) * b.img[i][3 * p + c];
            // The factor is 10 * 2^-29: it turns the sum into 0 to 10, and subtracting 5 gives the
            // sigmoid's input range of -5 to 5.
            const float S = 1.0f / (1.0f + sg.b * std::exp(-sg.a * ((float)acc * 1.8626451e-8f - 5.0f)));
            expected[3 * p + c] = Store16(sg, S);
        }
    }
    ASSERT_EQ(MP_UI_calcHDRfusion(&b.data, 0, b.h), 0);
    EXPECT_EQ(b.result, expected);
}

// --- 32-bit fusion -------------------------------------------------------------------------------

TEST_F(Fusion, FloatBitmapAllPaths)
{
    MP_UI_SetHDRGammaValue(1.0f / 2.2f);
    // Read back after setting, so the reference uses the same float exponent as the fusion.
    const float gamma = MP_UI_GetHDRGammaValue();
    struct Case
    {
        int v;
        float multiplier;
        int metric;
        Path path;
        int n;
        int w, h;
    } cases[] = {
        {3, 0.0f, 0, Path::Discrete, 0, 9, 5},      {5, 0.0f, 0, Path::Discrete, 0, 9, 5},
        {9, 0.0f, 0, Path::Discrete, 0, 9, 5},      {5, 1.0f, 4, Path::Metric, 0, 9, 5},
        {9, 1.0f, 6, Path::Metric, 0, 9, 5},        {5, 4.0f, 3, Path::Integral, 28, 6, 3},
        {33, 31.0f, 1, Path::Integral, 1056, 3, 2}, // capped at 1056 in 32 bit
    };
    for (const Case& c : cases)
    {
        // n is 0 in the rows that take no samples, and the comparison is then of the formula with
        // itself. Only the integral rows are really checked here.
        ASSERT_EQ(IntegralN(c.v, c.multiplier, 1056), c.n == 0 ? IntegralN(c.v, c.multiplier, 1056) : c.n);
        MP_UI_SetIntegralHDRMultiplier(c.multiplier);
        MP_UI_SetIntegralHDRFusionMetric(c.metric);
        Bracket b = Render(c.w, c.h, c.v);
        b.data.hdrdynamic = 0.6f;
        Bitmap bm(b.w, b.h);
        b.data.hdrbitmap = bm.bm;
        const auto expected = Expected32(b, c.path, c.metric, c.n, gamma, nullptr, {});
        ResetStats();
        ASSERT_EQ(MP_UI_calcHDRfusionIntegralf32toFiBitmap(&b.data, 0, b.h, 4), 0);
        ExpectBitmap(bm, b, expected);
        EXPECT_EQ(EVmax, 1e-8f); // the statistics are left alone
        // Rows run top first in the record, bottom first in the bitmap: the brightest row is scanline 0.
        EXPECT_GT(bm.row(b.h - 1, b.h)[0], bm.row(0, b.h)[0]);
    }
}

TEST_F(Fusion, FloatBitmapBrightnessBlendUnderAUniformMask)
{
    MP_UI_SetHDRGammaValue(1.0f);
    // Every exposure's manual weight maps to t; the mask is the sum of (-t) >> 1, uniform, so the blur
    // keeps it.
    for (int16_t t : {-20000, -4000, 0})
    {
        MP_mwtemp_table[-50 + 32768] = t;
        Bracket b = Render(8, 6, 3);
        for (auto& m : b.mmap)
            std::fill(m.begin(), m.end(), int16_t(-50));
        // Raises the map weights so that the strongest suppression leaves them positive: at least
        // 45000 - 40000 = 5000 for t = -20000. Otherwise the pixels would fuse to 0 and no blend
        // would take place.
        for (auto& w : b.wmap)
            for (auto& a : w)
                a = static_cast<uint16_t>(std::min(65535, a + 45000));
        std::vector<uint16_t> ref(b.result.size());
        // Keeps bits 16 to 31 of the product, which gives scattered but repeatable reference
        // samples.
        for (size_t i = 0; i < ref.size(); ++i)
            ref[i] = static_cast<uint16_t>((i * 2654435761u) >> 16);
        b.data.masterpicture = ref.data();
        Bitmap bm(b.w, b.h);
        b.data.hdrbitmap = bm.bm;
        // Three exposures add up: t = -20000 gives 30000, above 16383, so the reference brightness
        // applies in full. t = -4000 gives 6000 and a beta of about 0.37, and t = 0 gives no blend
        // at all.
        const int neg = 3 * ((-t) >> 1);
        const std::vector<int16_t> mask(b.w * b.h, static_cast<int16_t>(std::min(neg, 32767)));
        const auto expected = Expected32(b, Path::Discrete, 0, 0, 1.0f, ref.data(), mask);
        ASSERT_EQ(MP_UI_calcHDRfusionIntegralf32toFiBitmap(&b.data, 0, b.h, 4), 0);
        ExpectBitmap(bm, b, expected);
    }
}

TEST_F(Fusion, FloatBitmapZeroWeightsAndFlatBrackets)
{
    // Pixel 0: every combined weight below 0 weighs 0 and fuses to 0.
    MP_mwtemp_table[-1 + 32768] = -30000;
    Bracket b = Render(3, 1, 2);
    b.mmap[0][0] = -1;
    b.mmap[1][0] = -1;
    // 100 - 60000 is below 0 in both exposures, so the weight sum of this pixel is 0. Its sigmoid
    // value is the lowest possible and sets lo, which maps it to exactly 0.
    b.wmap[0][0] = 100;
    b.wmap[1][0] = 100;
    Bitmap bm(b.w, b.h);
    b.data.hdrbitmap = bm.bm;
    ASSERT_EQ(MP_UI_calcHDRfusionIntegralf32toFiBitmap(&b.data, 0, b.h, 4), 0);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(bm.row(0, 1)[c], 0.0f);
    // The other pixels keep their weights, so the picture as a whole is not blank.
    EXPECT_GT(bm.row(0, 1)[3 * 2], 0.0f);

    // hi = lo: an empty bracket and a flat one give 0 everywhere, never inf or NaN.
    for (int flat = 0; flat < 2; ++flat)
    {
        Bracket f = Render(4, 3, 2);
        // Pass 0 takes away both pictures and leaves no exposure. Pass 1 gives all samples one
        // value, so every pixel fuses to the same mean whatever its weights.
        if (flat)
        {
            for (auto& im : f.img)
                std::fill(im.begin(), im.end(), uint16_t(30000));
        }
        else
        {
            f.data.picture[0] = nullptr;
            f.data.picture[1] = nullptr;
        }
        Bitmap fb(f.w, f.h);
        f.data.hdrbitmap = fb.bm;
        ASSERT_EQ(MP_UI_calcHDRfusionIntegralf32toFiBitmap(&f.data, 0, f.h, 4), 0);
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < 3 * f.w; ++x)
                ASSERT_EQ(fb.row(y, f.h)[x], 0.0f);
        ASSERT_EQ(MP_UI_calcHDRfusionf64toFiBitmap(&f.data, 0, f.h, 4), 0);
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < 3 * f.w; ++x)
                ASSERT_EQ(fb.row(y, f.h)[x], 0.0f);
    }
}

TEST_F(Fusion, FloatBitmapRefusesWithoutItsBuffers)
{
    static MP::FusionBuffer refused;
    for (MP::FusionBuffer what : {MP::FusionBuffer::Work, MP::FusionBuffer::Row, MP::FusionBuffer::Mask})
    {
        refused = what;
        MP::SetFusionAllocFailHook([](MP::FusionBuffer w, size_t) { return w == refused; });
        Bracket b = Render(5, 4, 3);
        Bitmap bm(b.w, b.h);
        b.data.hdrbitmap = bm.bm;
        EXPECT_EQ(MP_UI_calcHDRfusionIntegralf32toFiBitmap(&b.data, 0, b.h, 4), -1);
        // The double variant is held to the refusal only for the Row and Mask buffers.
        if (what != MP::FusionBuffer::Work)
        {
            EXPECT_EQ(MP_UI_calcHDRfusionf64toFiBitmap(&b.data, 0, b.h, 4), -1);
        }
        // The marker fill has to survive, so nothing may be written to the bitmap before the
        // buffers have been obtained.
        for (int y = 0; y < b.h; ++y)
            for (int x = 0; x < 3 * b.w; ++x)
                ASSERT_EQ(bm.row(y, b.h)[x], 7.0f);
    }
    MP::SetFusionAllocFailHook(nullptr);
    Bracket b = Render(5, 4, 3);
    EXPECT_EQ(MP_UI_calcHDRfusionIntegralf32toFiBitmap(&b.data, 0, b.h, 4), -1); // no bitmap
    // 4 x 4 against a bracket of 5 x 4: one differing dimension is enough for a refusal.
    Bitmap wrong(4, 4);
    b.data.hdrbitmap = wrong.bm;
    EXPECT_EQ(MP_UI_calcHDRfusionIntegralf32toFiBitmap(&b.data, 0, b.h, 4), -1); // wrong size
}

TEST_F(Fusion, DoublePrecisionVariantDiscrete)
{
    for (float gamma : {2.0f, 0.45f})
    {
        MP_UI_SetHDRGammaValue(gamma);
        Bracket b = Render(7, 4, 5);
        Bitmap bm(b.w, b.h);
        b.data.hdrbitmap = bm.bm;
        const Sig sg = SigmoidRef(0.5f);
        std::vector<double> s(b.result.size());
        double lo = 1e9, hi = 0.0;
        for (int p = 0; p < b.w * b.h; ++p)
        {
            double w[33], sum = 0.0;
            for (int i = 0; i < b.v; ++i)
            {
                // This variant uses the map weight alone, without the manual one, and its floor is
                // 1 / 65535.
                const int c = b.wmap[i][p];
                w[i] = c < 1 ? 1.0 / 65535.0 : c / 65535.0;
                sum += w[i];
            }
            for (int c = 0; c < 3; ++c)
            {
                double v = 0.0;
                for (int i = 0; i < b.v; ++i)
                    v += b.img[i][3 * p + c] / 65535.0 * (w[i] * (1.0 / sum));
                const double S = 1.0 / (1.0 + (double)sg.b * std::exp(-(double)sg.a * (10.0 * v - 5.0)));
                s[3 * p + c] = S;
                // The range here comes from single channel values, unlike the pixel means in
                // Expected32.
                lo = std::min(lo, S);
                hi = std::max(hi, S);
            }
        }
        ASSERT_EQ(MP_UI_calcHDRfusionf64toFiBitmap(&b.data, 0, b.h, 4), 0);
        for (int y = 0; y < b.h; ++y)
            for (int x = 0; x < 3 * b.w; ++x)
            {
                // The first-pass value is rounded to float while lo and hi stay in double, so the
                // darkest sample can end up slightly below lo. The maximum with 0 stops pow from
                // returning NaN for gamma 0.45.
                const double first = (float)s[(size_t)y * b.w * 3 + x];
                const float got = bm.row(y, b.h)[x];
                ASSERT_FALSE(std::isnan(got));
                EXPECT_FLOAT_EQ(got, (float)std::pow(std::max(0.0, (first - lo) / (hi - lo)), (double)gamma));
            }
    }
}

// --- latitude optimiser ------------------------------------------------------------------------

TEST_F(Fusion, ReExposeCurve)
{
    std::vector<uint16_t> px = {0, 1, 1000, 32768, 50000, 65534, 65535, 12345, 54321};
    std::vector<uint16_t> out(px.size());
    MP_Params p;
    std::memset(&p, 0, sizeof(p));
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.8f;
    ASSERT_EQ(MP_calcOptimizeReExposePicture(3, 1, px.data(), out.data(), 6, 6, &p), 0);
    // The exponent is 0.7^1.3 over 1^1.3, about 0.63. Being below 1 it brightens: 32768 becomes
    // roughly 42,400, while 0 and 65535 stay where they are.
    const float g = std::pow(1.0f - 0.8f + 0.5f, 1.3f) / std::pow(1.0f - 0.5f + 0.5f, 1.3f);
    for (size_t i = 0; i < px.size(); ++i)
        EXPECT_EQ(out[i], (uint16_t)(std::pow((float)px[i] * (1.0f / 65535.0f), g) * 65535.0f)) << px[i];

    MP::SetFusionAllocFailHook([](MP::FusionBuffer w, size_t)
                               { return w == MP::FusionBuffer::ReExposeTable; });
    // Source and destination are the same buffer here, so a refusal after a partial write would
    // show in the input.
    std::vector<uint16_t> same = px;
    EXPECT_EQ(MP_calcOptimizeReExposePicture(3, 1, same.data(), same.data(), 6, 6, &p), -1);
    EXPECT_EQ(same, px);
}

namespace
{
std::vector<size_t> g_proxyBytes;
int g_tables = 0;
bool g_refuseProxy = false;
// Serves as an observer as well as a failure hook. It records the size of each proxy request and
// counts the re-exposure tables, and it refuses only proxies, and only when told to. The state is
// global because the hook is a plain function.
bool CountingHook(MP::FusionBuffer w, size_t bytes)
{
    if (w == MP::FusionBuffer::Proxy)
    {
        g_proxyBytes.push_back(bytes);
        return g_refuseProxy;
    }
    if (w == MP::FusionBuffer::ReExposeTable)
        ++g_tables;
    return false;
}
} // namespace

TEST_F(Fusion, OptimiserProbesAProxy)
{
    const int pw = 7, ph = 7, fw = 14, fh = 14;
    std::vector<uint16_t> preview(pw * ph * 3), full(fw * fh * 3);
    for (size_t i = 0; i < preview.size(); ++i)
        preview[i] = static_cast<uint16_t>(8000 + 300 * (i % 17));
    for (size_t i = 0; i < full.size(); ++i)
        full[i] = static_cast<uint16_t>(8000 + 200 * (i % 23));
    // Copies to compare against, since the optimiser works in place: full is passed as both source
    // and destination.
    const auto preview0 = preview, full0 = full;
    MP::SetFusionAllocFailHook(CountingHook);

    // Already on target: nothing is allocated or changed.
    g_proxyBytes.clear();
    g_tables = 0;
    // The current luminance is an argument, so 0.3 is taken as given whatever the preview holds.
    // The target is only 0.0005 away, which counts as reached.
    EXPECT_EQ(
        MP_UI_OptimizeSingleExpose(fw, fh, pw, ph, full.data(), full.data(), 0.3f, 0.3005f, preview.data()),
        0);
    EXPECT_EQ(preview, preview0);
    EXPECT_EQ(full, full0);
    EXPECT_TRUE(g_proxyBytes.empty());

    // A proxy that cannot be allocated: -1, nothing changed.
    g_refuseProxy = true;
    EXPECT_EQ(
        MP_UI_OptimizeSingleExpose(fw, fh, pw, ph, full.data(), full.data(), 0.2f, 0.5f, preview.data()), -1);
    EXPECT_EQ(preview, preview0);
    EXPECT_EQ(full, full0);
    g_refuseProxy = false;

    // Brighten: 7 x 7 gives a 2 x 2 proxy, at most seven probes, then full and preview re-exposed.
    g_proxyBytes.clear();
    g_tables = 0;
    // Measured from the preview this time, because the search has to start from its real
    // brightness.
    const float current = MP_UI_GetAverageLuminanceFull(preview.data(), pw, ph);
    ASSERT_EQ(
        MP_UI_OptimizeSingleExpose(fw, fh, pw, ph, full.data(), full.data(), current, 0.6f, preview.data()),
        0);
    ASSERT_EQ(g_proxyBytes.size(), 2u);
    // 2 x 2 pixels with three 16-bit channels make 24 bytes.
    EXPECT_EQ(g_proxyBytes[0], 2u * 2u * 3u * sizeof(uint16_t));
    // Each re-exposure asks for one table, so the count is the number of probes plus one for the
    // full picture and one for the preview. The lower bound of 3 means at least one probe was
    // made.
    EXPECT_LE(g_tables, 7 + 2);
    EXPECT_GE(g_tables, 3);
    // Checks only the direction of the change, not how near the result comes to the target of 0.6.
    EXPECT_GT(MP_UI_GetAverageLuminanceFull(preview.data(), pw, ph), current);
    EXPECT_GT(MP_UI_GetAverageLuminanceFull(full.data(), fw, fh),
              MP_UI_GetAverageLuminanceFull(full0.data(), fw, fh));
}
