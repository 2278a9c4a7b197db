// Channel operations and frame calibration: every entry point against its formula evaluated in the
// test (bit for bit, at 1, 2 and 8 pool threads), the edge values, the dark frame's flag bits, border
// rules, reciprocal and passes, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "MP_calc.h"
#include "engine_test_support.h"
#include "scheme/MP_filter_scheme.h"
#include "views/MP_stats.h"

namespace channelops_test
{
namespace
{
using testsupport::FlatImage;
using testsupport::Image;

// 1/65535, which maps 16-bit samples to 0..1. The references multiply by it instead of dividing,
// because results are compared bit for bit and a division could round the last bit differently.
constexpr float kInv = 1.5259022e-05f;

// Sets the pool's thread count for one scope. The destructor restores the old count, also when a
// failed ASSERT returns from the test early, so later tests do not inherit it.
class ThreadCount
{
public:
    explicit ThreadCount(int n) : m_saved(MP_UI_GetIdealThreadCount()) { MP_UI_SetIdealThreadCount(n); }
    ~ThreadCount() { MP_UI_SetIdealThreadCount(m_saved); }

private:
    int m_saved;
};

// Samples from a linear congruential generator, lo and hi both included. The image depends on
// nothing but the arguments, so two calls with the same seed give equal images; the difference
// test relies on that. The lowest 8 bits of the state are dropped because they repeat with a short
// period.
Image RandomImage(int w, int h, uint32_t seed, int lo = 0, int hi = 65535)
{
    Image img(static_cast<size_t>(w) * h * 3);
    for (auto& v : img)
    {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<unsigned short>(lo + (seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
    }
    return img;
}

// Float to 16-bit as the references expect it: clamp, then truncate, not round. Store(0.5f) is
// 32767, from 32767.5. A NaN fails both comparisons and becomes 0.
unsigned short Store(float v)
{
    if (v > 1.0f)
        return 65535;
    return v > 0.0f ? static_cast<unsigned short>(static_cast<int>(v * 65535.0f)) : 0;
}

// The luminance weights are global state that several operations read and some tests overwrite.
// Saving, fixing and restoring them around each test keeps the expected values independent of test
// order.
struct ChannelOpsTest : ::testing::Test
{
    void SetUp() override
    {
        testsupport::InitEngineOnce();
        MP_UI_GetLuminanzConvRGB(&saved[0], &saved[1], &saved[2]);
        MP_UI_SetLuminanzConvRGB(0.2125f, 0.7154f, 0.0721f);
    }
    void TearDown() override { MP_UI_SetLuminanzConvRGB(saved[0], saved[1], saved[2]); }
    float saved[3];
};

// Runs op on a copy of img at 1, 2 and 8 threads and expects want each time.
template <class Op> void ExpectThreaded(const Image& img, const Image& want, Op op)
{
    for (int threads : {1, 2, 8})
    {
        ThreadCount tc(threads);
        // The operations work in place, so each thread count needs a fresh copy; otherwise the
        // second run would process the first run's output.
        Image out = img;
        op(out);
        EXPECT_EQ(out, want) << threads << " threads";
    }
}

// ---- channel conversions ------------------------------------------------------------------------------

TEST_F(ChannelOpsTest, GreyFromWeightsOrOneChannel)
{
    const int w = 13, h = 9;
    const Image img = RandomImage(w, h, 3);
    float wt[3];
    MP_UI_GetLuminanzConvRGB(&wt[0], &wt[1], &wt[2]);
    Image lum = img, red = img, green = img, blue = img;
    for (size_t i = 0; i < img.size(); i += 3)
    {
        // The brackets fix the order of the float additions. Another order can round differently
        // and shift the truncated result by one.
        const float g = (img[i] * wt[0] + img[i + 1] * wt[1]) + img[i + 2] * wt[2];
        // Rounding may carry the weighted sum of a near-white pixel past 65535, which would not
        // fit the 16-bit cast, hence the limit.
        lum[i] = lum[i + 1] = lum[i + 2] = static_cast<unsigned short>(std::min(65535.0f, g));
        // The copies start as the image itself, so just the two other channels need writing; the
        // chosen channel already holds its value.
        red[i + 1] = red[i + 2] = img[i];
        green[i] = green[i + 2] = img[i + 1];
        blue[i] = blue[i + 1] = img[i + 2];
    }
    ExpectThreaded(img, lum, [&](Image& o) { MP_UI_ChannelConvertLuminance(o.data(), w, h); });
    ExpectThreaded(img, red, [&](Image& o) { MP_UI_ChannelConvertRedLuminance(o.data(), w, h); });
    ExpectThreaded(img, green, [&](Image& o) { MP_UI_ChannelConvertGreenLuminance(o.data(), w, h); });
    ExpectThreaded(img, blue, [&](Image& o) { MP_UI_ChannelConvertBlueLuminance(o.data(), w, h); });
}

TEST_F(ChannelOpsTest, ColourMap)
{
    const int w = 11, h = 7;
    Image img = RandomImage(w, h, 4);
    // A random image is unlikely to contain a pure black pixel, and black takes the branch without
    // a division.
    img[0] = img[1] = img[2] = 0; // black
    Image want = img;
    for (size_t i = 0; i < img.size(); i += 3)
    {
        const float R = img[i], G = img[i + 1], B = img[i + 2];
        // Squared length of the pixel taken as a vector. Scaling by 65535 / sqrt(q) keeps the
        // colour direction and drops the brightness. A grey pixel gives 65535 / sqrt(3) = 37836.6,
        // cut to 37836, and black, which has no direction, is expected to give that same grey.
        const float q = R * R + G * G + B * B;
        for (int c = 0; c < 3; ++c)
            want[i + c] =
                q > 0.0f ? static_cast<unsigned short>(img[i + c] * (65535.0f / std::sqrt(q))) : 37836;
    }
    ASSERT_EQ(want[0], 37836);
    ExpectThreaded(img, want, [&](Image& o) { MP_UI_ChannelConvertColorMap(o.data(), w, h); });
}

TEST_F(ChannelOpsTest, SignedDifference)
{
    const int w = 17, h = 10;
    const Image a = RandomImage(w, h, 5);
    const Image b = RandomImage(w, h, 6);
    for (float amount : {0.0f, 0.5f, 1.0f})
    {
        // Exponent of the curve applied to the size of the difference: 1 at amount 0, 0.625 at 0.5
        // and 0.25 at 1. A smaller exponent lifts small differences more strongly.
        const float power = 1.0f - 0.75f * amount;
        std::vector<int> T(65536);
        for (int i = 0; i < 65536; ++i)
            T[i] = static_cast<int>(std::pow(i * kInv, power) * 65535.0f);
        if (amount == 0.0f)
        {
            // With exponent 1 the table should be the identity, but the float product is truncated
            // and may land one off.
            for (int i = 0; i < 65536; ++i)
                ASSERT_LE(std::abs(T[i] - i), 1) << i;
        }
        Image want = a;
        for (size_t i = 0; i < a.size(); ++i)
        {
            // The second image minus the one being converted, from -65535 to 65535. The table
            // holds magnitudes, so negative differences look up -d and get their sign back
            // afterwards.
            const int d = b[i] - a[i];
            const int e = d < 0 ? -T[-d] : T[d];
            // Halving and adding 32767 places "no difference" at mid-grey. The shift rounds
            // towards minus infinity: -65535 becomes -32768, and adding 32767 gives -1, so the
            // lower limit of 0 is needed. The positive end, 65535, gives 32767 + 32767 = 65534.
            want[i] = static_cast<unsigned short>(std::max(0, (e >> 1) + 32767));
        }
        ExpectThreaded(a, want,
                       [&](Image& o) { MP_UI_ChannelConvertDifference(o.data(), b.data(), w, h, amount); });
    }
    // Equal images, the largest positive and negative differences.
    Image same = RandomImage(4, 3, 8);
    // The same size and seed produce the same image again, so every difference is 0.
    MP_UI_ChannelConvertDifference(same.data(), RandomImage(4, 3, 8).data(), 4, 3, 0.4f);
    EXPECT_EQ(same, FlatImage(4, 3, 32767, 32767, 32767));
    // Red rises by the full range and gives 65534, green falls by the full range and gives 0, and
    // blue is equal and gives 32767.
    Image lo = FlatImage(2, 2, 0, 65535, 0);
    MP_UI_ChannelConvertDifference(lo.data(), FlatImage(2, 2, 65535, 0, 0).data(), 2, 2, 1.0f);
    EXPECT_EQ(lo, FlatImage(2, 2, 65534, 0, 32767));
    // A missing image leaves the difference undone.
    Image keep = RandomImage(4, 3, 9);
    const Image before = keep;
    MP_UI_ChannelConvertDifference(keep.data(), nullptr, 4, 3, 0.5f);
    EXPECT_EQ(keep, before);
}

// ---- luminance-transfer blends ---------------------------------------------------------------------

void ReferenceHsv(const float s[3], const float t[3], float n[3])
{
    // Takes hue and saturation from s and the value from the green of t, then converts back to RGB
    // in n. All inputs are scaled to 0..1.
    const float M = std::max({s[0], s[1], s[2]}), m = std::min({s[0], s[1], s[2]});
    // A grey source has no chroma. The small substitute keeps the hue divisions below defined.
    float C = M - m;
    if (C <= 0.0f)
        C = 0.001f;
    float h = 0.0f, S = 0.0f;
    if (M != 0.0f)
    {
        S = C / M;
        // Hue in degrees, offset by which channel is largest. For the source 60000, 30000, 15000
        // red is the maximum and C is 45000 in sample units, so h = 60 * 15000 / 45000 = 20 and S
        // = 45000 / 60000 = 0.75.
        h = s[0] == M ? 60.0f * ((s[1] - s[2]) / C)
                      : (s[1] == M ? 60.0f * ((s[2] - s[0]) / C + 2.0f) : 60.0f * ((s[0] - s[1]) / C + 4.0f));
        // With red largest and blue above green the hue comes out negative, so it is turned once
        // round the circle.
        if (h < 0.0f)
            h += 360.0f;
    }
    // The substitute chroma can exceed a very small maximum and push S above 1, so both ends are
    // limited.
    S = std::clamp(S, 0.001f, 1.0f);
    h = std::fmod(h, 360.0f);
    const float V = std::clamp(t[1], 0.0f, 1.0f);
    // Splits the hue into one of six 60 degree sectors, i, and the position f inside it. The
    // sector picks the table row that says which channel gets V, p, q or u.
    const float i = std::floor(h * 0.016666666f);
    const float f = h * 0.016666666f - i;
    const float p = V * (1 - S), q = V * (1 - S * f), u = V * (1 - S * (1 - f));
    const float table[6][3] = {{V, u, p}, {q, V, p}, {p, V, u}, {p, q, V}, {u, p, V}, {V, p, q}};
    for (int c = 0; c < 3; ++c)
        n[c] = table[static_cast<int>(i) % 6][c];
}

// Recolours the target with the source, then mixes the result with the target by amount. Types 1
// to 4 multiply the source by the ratio of a target brightness to a source brightness and differ
// in the measure: target green over the source mean, target green over a weighted sum, squared
// vector lengths, vector lengths. type must be 0 to 4, since n is filled for those values alone.
Image ReferenceBlend(const Image& src, const Image& tgt, int type, float amount)
{
    Image out = tgt;
    for (size_t i = 0; i < src.size(); i += 3)
    {
        float s[3], t[3], n[3];
        for (int c = 0; c < 3; ++c)
        {
            s[c] = src[i + c] * kInv;
            t[c] = tgt[i + c] * kInv;
        }
        // Done before the channel loop because the HSV route yields all three channels at once.
        if (type == 0)
            ReferenceHsv(s, t, n);
        for (int c = 0; c < 3; ++c)
        {
            // The 0.001 floors keep the divisors away from zero. A black source still gives 0
            // here, as s[c] is a factor.
            if (type == 1)
                n[c] = s[c] * std::max(0.001f, t[1]) / std::max(0.001f, (s[0] + s[1] + s[2]) / 3.0f);
            else if (type == 2)
                n[c] = s[c] * std::max(0.001f, t[1]) /
                       std::max(0.001f, 0.2126f * s[0] + 0.7152f * s[1] + 0.0722f * s[2]);
            else if (type == 3)
                n[c] = s[c] * (t[0] * t[0] + t[1] * t[1] + t[2] * t[2]) /
                       std::max(0.001f, s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
            else if (type == 4)
                n[c] = s[c] * std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]) /
                       std::max(0.001f, std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]));
            out[i + c] = Store(n[c] * amount + t[c] * (1.0f - amount));
        }
    }
    return out;
}

TEST_F(ChannelOpsTest, LuminanceTransferBlends)
{
    const int w = 12, h = 9;
    Image src = RandomImage(w, h, 10);
    Image tgt = RandomImage(w, h, 11);
    // Black and grey sources, a black target.
    for (int c = 0; c < 3; ++c)
    {
        // Pixel 0 gets a black source, pixel 1 a grey source and pixel 2 a black target, so the
        // floors and the zero-chroma case are all reached.
        src[c] = 0;
        src[3 + c] = 30000;
        tgt[6 + c] = 0;
    }
    for (int type = 0; type <= 4; ++type)
        for (float amount : {1.0f, 0.35f})
        {
            SCOPED_TRACE(::testing::Message() << "type " << type << " amount " << amount);
            const Image want = ReferenceBlend(src, tgt, type, amount);
            ExpectThreaded(tgt, want,
                           [&](Image& o) { MP_UI_HslBlend(w, h, src.data(), o.data(), type, amount); });
            // Type 0 is left out because it takes its value from the target, so a black source
            // turns into a near-grey at the target's green. Below amount 1 the target would be
            // mixed in and the sum would not be 0.
            if (type >= 1 && amount == 1.0f)
            {
                Image out = tgt;
                MP_UI_HslBlend(w, h, src.data(), out.data(), type, amount);
                EXPECT_EQ(out[0] + out[1] + out[2], 0) << "a black source stays black";
            }
        }
    // Type 0: hue and saturation of the source, value of the target's green.
    {
        // V = 40000, S = 0.75 and hue 20 lie in sector 0 with f = 1/3. That gives p = 40000 * 0.25
        // = 10000 and u = 40000 * (1 - 0.75 * 2/3) = 20000, so about 40000, 20000, 10000 is
        // expected. The target's red and blue play no part.
        Image out = FlatImage(1, 1, 1000, 40000, 60000);
        MP_UI_HslBlend(1, 1, FlatImage(1, 1, 60000, 30000, 15000).data(), out.data(), 0, 1.0f);
        EXPECT_NEAR(out[0], 40000, 1);                                  // value: the target's green
        EXPECT_NEAR(out[2] / static_cast<float>(out[0]), 0.25f, 1e-4f); // saturation 0.75
        EXPECT_NEAR((out[1] - out[2]) / static_cast<float>(out[0] - out[2]), 1.0f / 3, 1e-3f); // hue 20
    }
    // Types outside 0 .. 4 change nothing.
    for (int type : {-1, 5})
    {
        Image out = tgt;
        MP_UI_HslBlend(w, h, src.data(), out.data(), type, 1.0f);
        EXPECT_EQ(out, tgt);
    }
}

// ---- grey conversion ----------------------------------------------------------------------------------

TEST_F(ChannelOpsTest, GreyConversionThroughTheFilterWheel)
{
    // Channel weights at the six stops of the wheel, in hue order. Positions between two stops
    // blend their rows linearly.
    const float wheel[6][3] = {{1, 0.1f, 0.1f}, {1, 1, 0.1f},    {0.1f, 1, 0.1f},
                               {0.1f, 1, 1},    {0.1f, 0.1f, 1}, {1, 0.1f, 1}};
    const int w = 9, h = 8;
    const Image src = RandomImage(w, h, 12);
    struct Case
    {
        float position, strength;
        int k0;
        float f; // where on the wheel the position lands
    };
    // k0 and f are written out by hand, so the reference does not repeat the wrapping it is meant
    // to check: 7.25 - 6 = 1.25 gives stop 1 and f 0.25, and -0.5 + 6 = 5.5 gives stop 5 and f
    // 0.5.
    const Case cases[] = {
        {0.0f, 1.0f, 0, 0.0f},   {0.0f, 0.0f, 0, 0.0f},   {2.5f, 0.8f, 2, 0.5f},
        {5.75f, 1.0f, 5, 0.75f}, {7.25f, 1.0f, 1, 0.25f}, // the wheel repeats
        {-1.0f, 1.0f, 5, 0.0f}, // below stop 0: magenta, not an index before the wheel
        {-0.5f, 1.0f, 5, 0.5f}, // halfway from magenta back to red
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "position " << c.position << " strength " << c.strength);
        // The stop after the last one is the first, so 5.75 blends magenta with red.
        const int k1 = (c.k0 + 1) % 6;
        float wt[3];
        // Strength fades the filter towards 0.5 in all channels. As the grey value is divided by
        // the sum of the weights, strength 0 amounts to the plain mean of the channels.
        for (int ch = 0; ch < 3; ++ch)
            wt[ch] =
                ((1 - c.f) * wheel[c.k0][ch] + c.f * wheel[k1][ch]) * c.strength + (1 - c.strength) * 0.5f;
        // Checks on the reference itself: at a stop with full strength the weights must be exactly
        // the wheel's row, with no rounding left over from the blend.
        if (c.position == 0.0f && c.strength == 1.0f)
        {
            ASSERT_TRUE(wt[0] == 1.0f && wt[1] == 0.1f && wt[2] == 0.1f);
        }
        if (c.strength == 0.0f)
        {
            ASSERT_TRUE(wt[0] == 0.5f && wt[1] == 0.5f && wt[2] == 0.5f);
        }
        Image want(src.size());
        for (size_t i = 0; i < src.size(); i += 3)
        {
            const float g =
                (src[i] * wt[0] + src[i + 1] * wt[1] + src[i + 2] * wt[2]) / (wt[0] + wt[1] + wt[2]);
            want[i] = want[i + 1] = want[i + 2] = static_cast<unsigned short>(std::clamp(g, 0.0f, 65535.0f));
        }
        const Image before = src;
        // The output starts as zeros and not as the source, so pixels the conversion failed to
        // write would show up.
        ExpectThreaded(Image(src.size(), 0), want,
                       [&](Image& o)
                       { MP_UI_calcGreyConversion(src.data(), o.data(), w, h, c.position, c.strength); });
        EXPECT_EQ(src, before);
    }
}

// ---- luminance weights from an image ----------------------------------------------------------------

void ExpectWeights(float r, float g, float b, float tol)
{
    // Reads the global weights back and compares them. A tolerance of 0 demands exact equality.
    float w[3];
    MP_UI_GetLuminanzConvRGB(&w[0], &w[1], &w[2]);
    EXPECT_NEAR(w[0], r, tol);
    EXPECT_NEAR(w[1], g, tol);
    EXPECT_NEAR(w[2], b, tol);
}

// The weights from the sums, as the estimate derives them.
void WeightsFromSums(const float sum[4], float out[3])
{
    // sum[0] is the total sample weight and sum[1] to sum[3] are the weighted channel sums. With
    // no weight at all the means stay 0, and the final check then returns equal weights.
    float m[3] = {0, 0, 0};
    if (sum[0] > 0)
        for (int c = 0; c < 3; ++c)
            m[c] = sum[c + 1] / sum[0];
    const float b = std::max(0.001f, m[0] + m[1] + m[2]);
    float v[3] = {m[0] / b, m[1] / b, m[2] / b};
    // Drives the weights apart: the power 1.01 shrinks small values relatively more than large
    // ones, and dividing by the sum restores the total. It stops once a weight is at or below 0.2.
    // Equal weights never move, so the limit of 100 rounds is what ends the loop for a grey image.
    for (int round = 0; round < 100 && v[0] > 0.2f && v[1] > 0.2f && v[2] > 0.2f; ++round)
    {
        for (float& x : v)
            x = std::pow(x, 1.01f);
        const float s = std::max(0.001f, v[0] + v[1] + v[2]);
        for (float& x : v)
            x /= s;
    }
    // Rounding can leave the sum slightly above 1, which the check below would reject, so it is
    // divided out first.
    const float hsum = v[0] + v[1] + v[2];
    if (hsum > 1)
        for (float& x : v)
            x /= hsum;
    const float s = v[0] + v[1] + v[2];
    // A sum outside the range from 0.95 to 1 means the estimate has failed, as with the all-zero
    // means, and equal weights are used instead.
    for (int c = 0; c < 3; ++c)
        out[c] = (s > 0.95f && s <= 1.0f) ? v[c] : 0.33333334f;
}

TEST_F(ChannelOpsTest, LuminanceWeightsFromAnImage)
{
    const Image grey = FlatImage(20, 14, 30000, 30000, 30000);
    for (int threaded : {0, 1})
        for (int threads : {1, 3, 8})
        {
            ThreadCount tc(threads);
            // Unequal weights are set before the call, so equal ones afterwards must come from the
            // estimate and cannot be left over.
            MP_UI_SetLuminanzConvRGB(0.2f, 0.7f, 0.1f);
            MP_UI_SetLuminanceRGBFromBuffer(grey.data(), 20, 14, threaded);
            ExpectWeights(1.0f / 3, 1.0f / 3, 1.0f / 3, 1e-6f);
        }
    MP_UI_SetLuminanzConvRGB(0.2f, 0.7f, 0.1f);
    MP_UI_SetLuminanceRGBFromBuffer(nullptr, 20, 14, 1);
    float w[3];
    MP_UI_GetLuminanzConvRGB(&w[0], &w[1], &w[2]);
    EXPECT_EQ(w[0], 0.33333334f);
    EXPECT_EQ(w[1], 0.33333334f);
    EXPECT_EQ(w[2], 0.33333334f);

    // A coloured image: the calling thread samples every fourth pixel of every fourth row, one
    // pool slice every second of every second.
    const int iw = 23, ih = 18;
    // Keeping the samples between 5000 and 50000 avoids pixels near black and white, whose weight
    // in the sums is close to 0.
    const Image img = RandomImage(iw, ih, 13, 5000, 50000);
    for (int stride : {4, 2})
    {
        float sum[4] = {0, 0, 0, 0};
        for (int y = 0; y < ih; y += stride)
            for (int x = 0; x < iw; x += stride)
            {
                const unsigned short* p = &img[(static_cast<size_t>(y) * iw + x) * 3];
                const float r = p[0] * kInv, g = p[1] * kInv, b = p[2] * kInv;
                // A pixel counts most when its channels sum to 1.5, mid brightness, and not at all
                // when it is black or white. Three channels at 0.5 give 1.5; three at 0.1 give 1.5
                // - 1.2 = 0.3.
                const float a = 1.5f - std::fabs(r + g + b - 1.5f);
                sum[0] += a;
                sum[1] += a * r;
                sum[2] += a * g;
                sum[3] += a * b;
            }
        float want[3];
        WeightsFromSums(sum, want);
        // One thread, because the reference adds its samples in a single run over the image and
        // float sums depend on the order of addition.
        ThreadCount tc(1);
        MP_UI_SetLuminanceRGBFromBuffer(img.data(), iw, ih, stride == 2 ? 1 : 0);
        // The expected weights are divided by their sum once more, and the result must match
        // exactly.
        const float s = want[0] + want[1] + want[2];
        ExpectWeights(want[0] / s, want[1] / s, want[2] / s, 0.0f);
    }
}

// ---- flat frames ---------------------------------------------------------------------------------------

TEST_F(ChannelOpsTest, FlatFrame)
{
    const int w = 16, h = 12;
    const Image img = RandomImage(w, h, 14);
    // A uniform grey flat frame changes nothing, up to the last unit.
    for (float amount : {0.0f, 0.5f, 1.0f})
    {
        Image out = img;
        // The calibration prints a line on each call. Capturing it keeps the test log readable.
        testing::internal::CaptureStdout();
        MP_UI_CalibrateFlatFrame(out.data(), FlatImage(w, h, 20000, 20000, 20000).data(), w, h, amount);
        testing::internal::GetCapturedStdout();
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_LE(std::abs(out[i] - img[i]), 1) << "amount " << amount << " sample " << i;
    }
    // A vignetted flat frame against the formula.
    Image flat(img.size());
    // Brightest at the centre, losing 1500 per step of horizontal plus vertical distance, with
    // green and blue 800 and 1600 lower. The darkest corner is 14 steps away: 50000 - 21000 - 1600
    // = 27400, so nothing wraps below zero.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                flat[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<unsigned short>(
                    50000 - 1500 * (std::abs(x - w / 2) + std::abs(y - h / 2)) - 800 * c);
    flat[0] = flat[1] = flat[2] = 10; // below 0.001
    // Must follow the change to pixel 0, since the average has to cover the same flat frame that
    // is passed to the calibration.
    const float A = MP_UI_GetAverageLuminanceFull(flat.data(), w, h);
    for (float amount : {0.0f, 0.6f, 1.0f})
    {
        Image want = img;
        for (size_t i = 0; i < img.size(); i += 3)
        {
            const float f = flat[i] * kInv * 0.33333334f + flat[i + 1] * kInv * 0.33333334f +
                            flat[i + 2] * kInv * 0.33333334f;
            const float F = f < 0.001f ? 1.001f : f + 1.0f;
            // amount moves the gain from (A + 1) / (f + 1), a weak correction, to A / f, the full
            // one. With A = 0.6 and f = 0.3 the gain is 1.23 at amount 0 and 2 at amount 1. The
            // floor of 1.001 for F keeps the divisor at about 0.001 or more when amount is 1.
            const float k = (A + 1.0f - amount) / (F - amount);
            for (int c = 0; c < 3; ++c)
                want[i + c] = Store(img[i + c] * kInv * k);
        }
        testing::internal::CaptureStdout();
        ExpectThreaded(img, want,
                       [&](Image& o) { MP_UI_CalibrateFlatFrame(o.data(), flat.data(), w, h, amount); });
        testing::internal::GetCapturedStdout();
    }
    testing::internal::CaptureStdout();
    Image out = img;
    MP_UI_CalibrateFlatFrame(out.data(), flat.data(), w, h, 0.5f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "MP_UI_CalibrateFlatFrame: 0.500000 \r\n");

    // Per channel.
    float a[3];
    MP_UI_GetAverageRGBFull(flat.data(), &a[0], &a[1], &a[2], w, h);
    Image want = img;
    // Here each channel has its own average and its own divisor, and there is no amount. The 0.001
    // floor again covers the nearly black pixel 0.
    for (size_t i = 0; i < img.size(); i += 3)
        for (int c = 0; c < 3; ++c)
            want[i + c] = Store(img[i + c] * kInv * a[c] / std::max(0.001f, flat[i + c] * kInv));
    ExpectThreaded(img, want,
                   [&](Image& o) { MP_UI_CalibrateFlatFrameColored(o.data(), flat.data(), w, h); });
}

// ---- dark frame -----------------------------------------------------------------------------------------

// The repair written out from its rules.
struct DarkReference
{
    int w, h;
    // One entry per pixel. Bits 0 to 2 say which of its own channels are hot in the dark frame;
    // bits 4 to 6 say that the pixel is to be repaired.
    std::vector<int> flags;

    DarkReference(const Image& dark, int w_, int h_, int sigma)
        : w(w_), h(h_), flags(static_cast<size_t>(w_) * h_)
    {
        // Coordinates outside the frame are moved to the nearest edge, so a border pixel stands in
        // for its own missing neighbour. A sample equal to sigma is not hot.
        auto hot = [&](int x, int y)
        {
            x = std::clamp(x, 0, w - 1);
            y = std::clamp(y, 0, h - 1);
            const unsigned short* p = &dark[(static_cast<size_t>(y) * w + x) * 3];
            return (p[0] > sigma) | (p[1] > sigma) << 1 | (p[2] > sigma) << 2;
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const int own = hot(x, y);
                const int nb = hot(x, y - 1) | hot(x, y + 1) | hot(x - 1, y) | hot(x + 1, y);
                // A pixel's own hot channels all lead to 0x10, while hot neighbours set 0x10, 0x20
                // or 0x40 by channel. An inner pixel hot in green alone gets 0x02 | 0x10 = 0x12.
                // Pass treats the three upper bits alike.
                flags[static_cast<size_t>(y) * w + x] =
                    own | ((own || (nb & 1)) ? 0x10 : 0) | ((nb & 2) ? 0x20 : 0) | ((nb & 4) ? 0x40 : 0);
            }
    }

    // One repair pass. It reads from in and writes to out, so a pixel repaired earlier in the pass
    // does not influence its neighbours.
    Image Pass(const Image& in, int s) const
    {
        float wt[3];
        MP_UI_GetLuminanzConvRGB(&wt[0], &wt[1], &wt[2]);
        Image out = in;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const size_t i = static_cast<size_t>(y) * w + x;
                if (!(flags[i] & 0x70))
                    continue;
                // The window as a list of pixels, border rows repeated for s = 1.
                std::vector<std::pair<int, int>> win;
                if (s == 1)
                {
                    // In the first and last column the radius 1 window is two columns by three
                    // rows, six entries. With a width of 1 both column numbers are 0, so the
                    // single column is counted twice.
                    const int cols0 = x == 0 ? 0 : (x == w - 1 ? w - 2 : x - 1);
                    const int cols1 = x == 0 ? std::min(1, w - 1) : (x == w - 1 ? w - 1 : x + 1);
                    for (int dy = -1; dy <= 1; ++dy)
                    {
                        // Above the first and below the last row the edge row is taken again and
                        // so counts double in the average.
                        const int yy = std::clamp(y + dy, 0, h - 1);
                        if (x == 0 || x == w - 1)
                        {
                            win.push_back({cols0, yy});
                            win.push_back({cols1, yy});
                        }
                        else
                            for (int xx = x - 1; xx <= x + 1; ++xx)
                                win.push_back({xx, yy});
                    }
                }
                else
                {
                    // Other radii clip the window at the image edges instead of repeating rows. A
                    // negative radius acts as 0 and leaves the pixel itself.
                    const int r = std::max(0, s);
                    for (int yy = std::max(0, y - r); yy <= std::min(h - 1, y + r); ++yy)
                        for (int xx = std::max(0, x - r); xx <= std::min(w - 1, x + r); ++xx)
                            win.push_back({xx, yy});
                }
                // Depends on the column alone: pixels in the top and bottom rows also use the
                // reciprocal division below.
                const bool interior = s == 1 && x != 0 && x != w - 1;
                int avg[3];
                for (int c = 0; c < 3; ++c)
                {
                    long long good = 0, all = 0;
                    int n = 0;
                    for (auto [xx, yy] : win)
                    {
                        const size_t j = static_cast<size_t>(yy) * w + xx;
                        all += in[j * 3 + c];
                        // Samples are left out per channel, so a pixel hot in red still
                        // contributes its green and blue.
                        if (!(flags[j] & (1 << c)))
                        {
                            good += in[j * 3 + c];
                            ++n;
                        }
                    }
                    // If the whole window is hot in this channel there is nothing good to average,
                    // so all samples are used.
                    if (n == 0)
                        avg[c] = static_cast<int>(all / static_cast<long long>(win.size()));
                    else if (interior)
                        avg[c] = static_cast<int>(((good >> 4) * (16384 / n)) >> 10);
                    else
                        avg[c] = static_cast<int>(good / n);
                }
                // Brightness of the pixel on a 14-bit scale, using the global luminance weights.
                // White comes to 16382 with the fixture's weights, so E stays below 16384 and both
                // factors of the blend are positive.
                const long long E =
                    (static_cast<int>(wt[1] * 16384) * static_cast<long long>(in[i * 3 + 1]) +
                     static_cast<int>(wt[0] * 16384) * static_cast<long long>(in[i * 3]) +
                     static_cast<int>(wt[2] * 16384) * static_cast<long long>(in[i * 3 + 2])) >>
                    16;
                // A dark pixel is replaced almost entirely by the average, a bright one mostly
                // keeps its value. All three channels are blended, including those that are not
                // hot.
                for (int c = 0; c < 3; ++c)
                    out[i * 3 + c] =
                        static_cast<unsigned short>((avg[c] * (16384 - E) + in[i * 3 + c] * E) >> 14);
            }
        return out;
    }

    Image Run(Image img, int iterations, int s) const
    {
        // Zero or negative counts still make one pass. The flags come from the dark frame and stay
        // the same, while each pass works on the result of the one before.
        const int passes = iterations <= 0 ? 1 : iterations;
        for (int p = 0; p < passes; ++p)
            img = Pass(img, s);
        return img;
    }
};

// A dark frame with scattered hot samples, some in clusters and at the borders.
Image HotFrame(int w, int h, uint32_t seed)
{
    // The background stays at or below 900, under the sigma of 1000 that the tests use. About one
    // sample in nine, not one pixel in nine, is raised to between 5000 and 9095.
    Image dark = RandomImage(w, h, seed, 0, 900);
    for (size_t i = 0; i < dark.size(); ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        if ((seed >> 16) % 9 == 0)
            dark[i] = static_cast<unsigned short>(5000 + (seed >> 20));
    }
    return dark;
}

TEST_F(ChannelOpsTest, DarkFrameMatchesItsRules)
{
    // A single pixel, a single column, a width where both columns are borders, and a size with a
    // real interior, so each window shape is reached.
    const int sizes[][2] = {{1, 1}, {1, 5}, {2, 3}, {15, 11}};
    for (const auto& sz : sizes)
    {
        const int w = sz[0], h = sz[1];
        const Image img = RandomImage(w, h, 20 + w);
        const Image dark = HotFrame(w, h, 30 + h);
        const DarkReference ref(dark, w, h, 1000);
        for (int s : {0, 1, 2, 3})
            for (int iterations : {0, 1, 2, 3})
            {
                SCOPED_TRACE(::testing::Message()
                             << w << "x" << h << " s " << s << " iterations " << iterations);
                const Image want = ref.Run(img, iterations, s);
                testing::internal::CaptureStdout();
                ExpectThreaded(img, want,
                               [&](Image& o) {
                                   MP_UI_CalibrateDarkFrame(iterations, o.data(), dark.data(), w, h, s, 1000);
                               });
                // The line shows s as it was passed but the number of passes actually made, so 0
                // iterations is printed as 1. It is expected three times, once per thread count.
                const std::string line = "MP_UI_CalibrateDarkFrame: s=" + std::to_string(s) +
                                         ", It=" + std::to_string(iterations <= 0 ? 1 : iterations) +
                                         ", sigma=1000 \r\n";
                EXPECT_EQ(testing::internal::GetCapturedStdout(), line + line + line);
            }
    }
}

TEST_F(ChannelOpsTest, DarkFrameFlagsBordersAndReciprocal)
{
    const int w = 6, h = 5;
    // All samples at or below sigma: every pixel copied.
    {
        // The dark samples equal sigma exactly, which pins down the strict comparison: with "at
        // least" instead of "greater than" the whole image would be repaired.
        const Image img = RandomImage(w, h, 40);
        Image out = img;
        testing::internal::CaptureStdout();
        MP_UI_CalibrateDarkFrame(2, out.data(), FlatImage(w, h, 1000, 1000, 1000).data(), w, h, 1, 1000);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, img);
    }
    // A neighbour hot in one channel flags the pixel with 0x10, 0x20 or 0x40: it is repaired, while
    // the diagonal pixel is not flagged and keeps its value.
    for (int c = 0; c < 3; ++c)
    {
        Image img = FlatImage(w, h, 20000, 20000, 20000);
        // For c = 0 the window of pixel (2, 2) has eight good red samples, two of 60000 and six of
        // 20000, which average 30000. E is 7124, so red becomes (30000 * 9260 + 60000 * 7124) >>
        // 14 = 43044. Pixel (3, 1) has no hot direct neighbour and keeps 60000.
        img[(2 * w + 2) * 3 + 0] = 60000; // the pixel above the hot one, brighter in red
        img[(1 * w + 3) * 3 + 0] = 60000; // a diagonal neighbour of the hot one
        Image dark = FlatImage(w, h, 0, 0, 0);
        dark[(3 * w + 2) * 3 + c] = 5000;
        Image out = img;
        testing::internal::CaptureStdout();
        MP_UI_CalibrateDarkFrame(1, out.data(), dark.data(), w, h, 1, 1000);
        testing::internal::GetCapturedStdout();
        EXPECT_LT(out[(2 * w + 2) * 3], 60000) << "channel " << c;
        EXPECT_EQ(out[(1 * w + 3) * 3], 60000) << "channel " << c;
        EXPECT_EQ(out, DarkReference(dark, w, h, 1000).Run(img, 1, 1));
    }
    // The last column hot in red in all three rows of the window: the six-pixel average.
    {
        // Low sample values keep E small, so the average dominates the result and an error in it
        // is visible.
        Image img = RandomImage(w, h, 41, 100, 3000);
        Image dark = FlatImage(w, h, 0, 0, 0);
        // Both columns that the last pixel's window covers are hot, so no good red sample remains
        // and the average over all six is expected.
        for (int y = 0; y < h; ++y)
            for (int x = w - 2; x < w; ++x)
                dark[(static_cast<size_t>(y) * w + x) * 3] = 9000;
        long long six = 0;
        for (int y = 1; y <= 3; ++y)
            for (int x = w - 2; x < w; ++x)
                six += img[(static_cast<size_t>(y) * w + x) * 3];
        const size_t i = (2 * static_cast<size_t>(w) + w - 1) * 3;
        float wt[3];
        MP_UI_GetLuminanzConvRGB(&wt[0], &wt[1], &wt[2]);
        const long long E = (static_cast<int>(wt[1] * 16384) * static_cast<long long>(img[i + 1]) +
                             static_cast<int>(wt[0] * 16384) * static_cast<long long>(img[i]) +
                             static_cast<int>(wt[2] * 16384) * static_cast<long long>(img[i + 2])) >>
                            16;
        Image out = img;
        testing::internal::CaptureStdout();
        MP_UI_CalibrateDarkFrame(1, out.data(), dark.data(), w, h, 1, 1000);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(out[i], ((six / 6) * (16384 - E) + img[i] * E) >> 14);
    }
    // Interior: seven good pixels divided through the reciprocal table, which here differs from a
    // plain division.
    {
        Image img = FlatImage(w, h, 0, 0, 0);
        // Green values of the 3 by 3 window around pixel (2, 2). The centre and one corner are
        // hot, which leaves seven samples of 65535.
        const int values[9] = {65535, 65535, 65535, 65535, 100, 65535, 65535, 65535, 65535};
        for (int k = 0; k < 9; ++k)
            img[((1 + k / 3) * static_cast<size_t>(w) + 1 + k % 3) * 3 + 1] =
                static_cast<unsigned short>(values[k]);
        Image dark = FlatImage(w, h, 0, 0, 0);
        dark[(2 * w + 2) * 3 + 1] = 9000; // the centre, hot in green
        dark[(1 * w + 1) * 3 + 1] = 9000; // and one corner of its window
        const long long good = 65535LL * 7;
        // 458745 >> 4 = 28671, times 16384 / 7 = 2340, shifted by 10 gives 65517, against 65535
        // from a plain division. The ASSERT below makes sure the example really tells the two
        // apart.
        const int viaTable = static_cast<int>(((good >> 4) * (16384 / 7)) >> 10);
        ASSERT_NE(viaTable, static_cast<int>(good / 7));
        Image out = img;
        testing::internal::CaptureStdout();
        MP_UI_CalibrateDarkFrame(1, out.data(), dark.data(), w, h, 1, 1000);
        testing::internal::GetCapturedStdout();
        const size_t i = (2 * static_cast<size_t>(w) + 2) * 3;
        float wt[3];
        MP_UI_GetLuminanzConvRGB(&wt[0], &wt[1], &wt[2]);
        // Red and blue are 0 throughout, so just the green term remains: 11721 * 100 >> 16 = 17.
        const long long E = (static_cast<int>(wt[1] * 16384) * 100LL) >> 16;
        EXPECT_EQ(out[i + 1], (viaTable * (16384 - E) + 100 * E) >> 14);
    }
}

TEST_F(ChannelOpsTest, DarkFrameRefusals)
{
    const int w = 7, h = 6;
    const Image img = RandomImage(w, h, 50);
    const Image dark = HotFrame(w, h, 51);
    // A negative radius acts as 0: the window is the pixel itself, and nothing changes.
    for (int s : {-1, -5, 0})
    {
        Image out = img;
        testing::internal::CaptureStdout();
        MP_UI_CalibrateDarkFrame(2, out.data(), dark.data(), w, h, s, 1000);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "MP_UI_CalibrateDarkFrame: s=" + std::to_string(s) + ", It=2, sigma=1000 \r\n");
        EXPECT_EQ(out, img);
    }
    // Either buffer missing: the image stays as it was, the line is still printed.
    for (int failing : {0, 1})
    {
        Image out = img;
        MP::SetFilterAllocFailure(failing);
        testing::internal::CaptureStdout();
        MP_UI_CalibrateDarkFrame(1, out.data(), dark.data(), w, h, 1, 1000);
        const std::string line = testing::internal::GetCapturedStdout();
        MP::SetFilterAllocFailure(-1);
        EXPECT_EQ(out, img);
        EXPECT_EQ(line, "MP_UI_CalibrateDarkFrame: s=1, It=1, sigma=1000 \r\n");
    }
}
} // namespace
} // namespace channelops_test
