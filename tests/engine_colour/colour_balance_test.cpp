// Colour balance by name: opposed-colour exponents, channel exchange, white balance from a picked
// colour and the red-eye pull, against references written from their formulas.
#include <cmath>
#include <string>

#include "filter_support.h"
#include "kernels/MP_kernels.h"

using namespace ftest;

namespace
{
class ColourBalance : public FilterTest
{
};

const Driver kBalanceDrivers[] = {
    {"MP_calcPixelColorBalance", [](MP_Params* P) { Sliders(P, {0.8f, 0.3f, 0.55f}); }},
    {"MP_calcPixelColorExchange", [](MP_Params* P) { Sliders(P, {0.3f, 0.6f, 0.45f}); }},
    {"MP_calcPixelWhitebalance",
     [](MP_Params* P)
     {
         // This kernel takes the picked red, green and blue from entries 2 to 4 of the first row,
         // so they are written directly instead of through Sliders.
         P->p[0][2] = 0.9f;
         P->p[0][3] = 0.6f;
         P->p[0][4] = 0.3f;
     }},
    {"MP_calcPixelRedEyes", [](MP_Params* P) { Sliders(P, {0.8f}); }},
};

// Runs `name` on a random image and on a few fixed pixels at 1, 2 and 8 threads and compares every
// pixel with ref(R, G, B, out).
template <class Setup, class Ref>
void ExpectPixels(const char* name, Setup setup, Ref ref, const Image& extra = {})
{
    // The fixed pixels go in front and the same number of samples is cut from the end, which keeps
    // the size at 37 * 29 * 3. The length of extra has to be a multiple of 3, or the noise behind
    // it would shift into other channels.
    Image input = Noise(37, 29, 3);
    input.insert(input.begin(), extra.begin(), extra.end());
    input.resize(input.size() - extra.size());
    const int w = 37, h = 29;
    for (int threads : {1, 2, 8})
    {
        MP_UI_SetIdealThreadCount(threads);
        ParamsPtr P = MakeParams();
        setup(P.get());
        Image src = input, dst(input.size(), 1);
        ASSERT_EQ(RunKernel(name, src, dst, w, h, P.get()), 0);
        int bad = 0;
        for (size_t i = 0; i < input.size(); i += 3)
        {
            unsigned short want[3];
            // The reference gets the whole pixel because exchange and red-eye mix channels, so a
            // single sample does not determine its result.
            ref(input[i], input[i + 1], input[i + 2], want);
            for (int c = 0; c < 3; ++c)
                if (dst[i + c] != want[c] && bad++ < 3)
                    ADD_FAILURE() << name << " pixel " << i / 3 << " (" << input[i] << ", " << input[i + 1]
                                  << ", " << input[i + 2] << ") channel " << c << " got " << dst[i + c]
                                  << " want " << want[c];
        }
        EXPECT_EQ(bad, 0) << name << " threads " << threads;
    }
}

// Clamps to the 16-bit range and truncates, so 32767.9 becomes 32767. There is no branch for NaN,
// so a reference must pass a real number.
unsigned short T(float v)
{
    return v < 0.0f ? 0 : (v >= 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(v)));
}

// The balance exponents from their sliders, written out from the formula.
void BalanceExponents(const float s[3], float e[3])
{
    // g is the exponent of each channel by itself and a its distance from the neutral 1. Each
    // channel is then corrected by half the difference between the distances of the other two.
    // Sliders 1, 0.5, 0.5 give g = 0.005, 1, 1 and a = 0.995, 0, 0, so green and blue both become
    // 1 - 0.4975 = 0.5025. Red at 0 has the same distance and shifts them equally.
    float g[3], a[3];
    for (int c = 0; c < 3; ++c)
    {
        g[c] = (1.0f - s[c]) * 1.99f + 0.005f;
        a[c] = std::fabs(1.0f - g[c]);
    }
    e[0] = g[0] - 0.5f * (a[1] - a[2]);
    e[1] = g[1] - 0.5f * (a[0] - a[2]);
    e[2] = g[2] - 0.5f * (a[0] - a[1]);
    // Without the limits, a red slider of -2 would give exponents of 5.975 for red and -1.4875 for
    // the others. They become 4 and 0, and an exponent of 0 sends each level, even 0, to full
    // scale.
    for (int c = 0; c < 3; ++c)
        e[c] = std::min(4.0f, std::max(0.0f, e[c]));
}
} // namespace

TEST_F(ColourBalance, EveryDriverGivesTheSameBytesOnEveryShapeAndThreadCount)
{
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}, {3, 130}};
    ExpectSameBytesEverywhere(kBalanceDrivers, shapes);
}

TEST_F(ColourBalance, BalanceExponentsFromOpposedSliders)
{
    struct Case
    {
        float s[3];
        // A negative entry means that no approximate value is checked. It cannot be mistaken for a
        // result, as the exponents are clamped to 0 and above; the kernel is still compared with
        // the reference for such a case.
        float approx[3];
    };
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f}, {1.0f, 1.0f, 1.0f}},
        {{1.0f, 0.5f, 0.5f}, {0.005f, 0.5025f, 0.5025f}},
        {{0.0f, 0.5f, 0.5f}, {1.995f, 0.5025f, 0.5025f}},
        {{0.9f, 0.2f, 0.6f}, {-1.0f, -1.0f, -1.0f}},
        {{-2.0f, 0.5f, 0.5f}, {4.0f, -1.0f, -1.0f}}, // beyond the slider: clamped to 4
    };
    for (const Case& c : cases)
    {
        float e[3];
        BalanceExponents(c.s, e);
        for (int i = 0; i < 3; ++i)
            if (c.approx[i] >= 0.0f)
            {
                // Guards the reference itself against hand-worked exponents, so that an error in
                // BalanceExponents does not go unnoticed behind the comparison with the kernel.
                EXPECT_NEAR(e[i], c.approx[i], 1e-5f) << c.s[0] << " channel " << i;
            }
        static const float* cur;
        cur = c.s;
        ExpectPixels(
            "MP_calcPixelColorBalance", [](MP_Params* P) { Sliders(P, {cur[0], cur[1], cur[2]}); },
            [&](unsigned short R, unsigned short G, unsigned short B, unsigned short* out)
            {
                const unsigned short in[3] = {R, G, B};
                for (int i = 0; i < 3; ++i)
                    out[i] = T(std::pow(static_cast<float>(in[i]) * kInv, e[i]) * 65535.0f);
            },
            Image{257, 261, 0, 65535, 0, 65535, 1, 1, 1});
    }
    // Defaults: the identity up to 512 levels one lower.
    ParamsPtr P = MakeParams();
    // All three distances from 1 are zero here, so the corrections vanish and each exponent is 1.
    // What remains is the rounding loss, seen below in 257 and 261.
    Sliders(P.get(), {0.5f, 0.5f, 0.5f});
    Image src = {257, 261, 65535, 0, 32768, 1000}, dst(6);
    ASSERT_EQ(RunKernel("MP_calcPixelColorBalance", src, dst, 2, 1, P.get()), 0);
    EXPECT_EQ(dst, (Image{256, 260, 65535, 0, 32768, 1000}));
}

TEST_F(ColourBalance, ExchangeMixesPairsInOrder)
{
    // The settings include no exchange, a full and a half exchange of one pair, and a mix of all
    // three. The last one, 0, 1, 1, rotates the channels: r, g, b becomes b, r, g.
    static const float settings[][3] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f},
                                        {0.3f, 0.7f, 0.2f}, {0.0f, 1.0f, 1.0f}};
    for (const auto& set : settings)
    {
        static const float* cur;
        cur = set;
        ExpectPixels(
            "MP_calcPixelColorExchange", [](MP_Params* P) { Sliders(P, {cur[0], cur[1], cur[2]}); },
            [&](unsigned short r, unsigned short g, unsigned short b, unsigned short* out)
            {
                const float c = set[0], d = set[1], e = set[2];
                const float R = r, G = g, B = b;
                // Red and green are mixed first, then blue with the new red, then the new green
                // with the new blue. Each step reads the result of the one before, so changing the
                // order changes the picture. Values stay in float until the final truncation.
                const float R1 = (1 - c) * R + c * G, G1 = (1 - c) * G + c * R;
                const float B1 = (1 - d) * B + d * R1;
                // Uses the original B rather than B1. With B1, a full exchange at d = 1 would
                // return red to itself instead of swapping it with blue.
                out[0] = T((1 - d) * R1 + d * B);
                out[1] = T((1 - e) * G1 + e * B1);
                out[2] = T((1 - e) * B1 + e * G1);
            });
    }
    ParamsPtr P = MakeParams();
    Image src = Noise(6, 4, 12), dst(src.size());
    Sliders(P.get(), {1.0f, 0.0f, 0.0f});
    ASSERT_EQ(RunKernel("MP_calcPixelColorExchange", src, dst, 6, 4, P.get()), 0);
    for (size_t i = 0; i < src.size(); i += 3)
    {
        EXPECT_EQ(dst[i], src[i + 1]);
        EXPECT_EQ(dst[i + 1], src[i]);
        EXPECT_EQ(dst[i + 2], src[i + 2]);
    }
    Sliders(P.get(), {0.5f, 0.0f, 0.0f});
    ASSERT_EQ(RunKernel("MP_calcPixelColorExchange", src, dst, 6, 4, P.get()), 0);
    for (size_t i = 0; i < src.size(); i += 3)
    {
        // The integer division drops a half, hence the tolerance of 1. Red and green must still
        // agree exactly, since both are the same half-and-half mix.
        const int mean = (src[i] + src[i + 1]) / 2;
        EXPECT_NEAR(dst[i], mean, 1);
        EXPECT_EQ(dst[i], dst[i + 1]);
    }
    Sliders(P.get(), {0.0f, 0.0f, 0.0f});
    ASSERT_EQ(RunKernel("MP_calcPixelColorExchange", src, dst, 6, 4, P.get()), 0);
    // The mix works on levels directly, without scaling by kInv, so zero sliders return the input
    // exactly, unlike the defaults of the colour balance.
    EXPECT_EQ(dst, src);
}

TEST_F(ColourBalance, WhitebalanceGainsFromThePickedColour)
{
    static const float picks[][3] = {{1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {0.9f, 0.6f, 0.3f}, {0.2f, 0.8f, 1.0f}};
    for (const auto& pick : picks)
    {
        static const float* cur;
        cur = pick;
        ExpectPixels(
            "MP_calcPixelWhitebalance",
            [](MP_Params* P)
            {
                P->p[0][2] = cur[0];
                P->p[0][3] = cur[1];
                P->p[0][4] = cur[2];
            },
            [&](unsigned short r, unsigned short g, unsigned short b, unsigned short* out)
            {
                // The pick's mean plus 1, less the channel's own value and squared, is the gain.
                // For 0.9, 0.6, 0.3, m is about 1.6 and the gains are about 0.49, 1 and 1.69: a
                // channel above the mean is lowered and one below it raised.
                const float m = (pick[0] + pick[1] + pick[2]) * 0.33333f + 1.0f;
                const unsigned short in[3] = {r, g, b};
                for (int i = 0; i < 3; ++i)
                    out[i] = Sample(static_cast<float>(in[i]) * kInv * ((m - pick[i]) * (m - pick[i])));
            },
            Image{65535, 32768, 1000, 257, 0, 65535});
    }
    ParamsPtr P = MakeParams();
    // A white pick is not quite neutral because 0.33333 falls short of a third: m is 1.99999 and
    // the gain about 0.99998. 65535 then becomes 65533.7 and is stored as 65533.
    P->p[0][2] = P->p[0][3] = P->p[0][4] = 1.0f;
    Image src = {65535, 32768, 1000}, dst(3);
    ASSERT_EQ(RunKernel("MP_calcPixelWhitebalance", src, dst, 1, 1, P.get()), 0);
    EXPECT_EQ(dst, (Image{65533, 32767, 999}));
    // A black pick gives m = 1 and a gain of exactly 1, so only the loss through kInv is left,
    // which turns 257 into 256 and 261 into 260.
    P->p[0][2] = P->p[0][3] = P->p[0][4] = 0.0f;
    Image ramp = {257, 261, 0, 65535, 32768, 1000};
    Image out(6);
    ASSERT_EQ(RunKernel("MP_calcPixelWhitebalance", ramp, out, 2, 1, P.get()), 0);
    EXPECT_EQ(out, (Image{256, 260, 0, 65535, 32768, 1000}));
}

// Every 16-bit level in every channel (the vector path takes four pixels at a time, the row's rest
// one by one), against the formula, gains above and below 1.
TEST_F(ColourBalance, WhitebalanceEveryLevelAsTheFormula)
{
    const int w = 256, h = 256;
    Image ramp(static_cast<size_t>(w) * h * 3);
    // The offset of about a third of the range gives the three channels of a pixel different
    // levels, 0, 21845 and 43690 in the first one, while each channel still runs through all
    // 65536. A mix-up of channels therefore changes the result.
    for (int i = 0; i < w * h; ++i)
        for (int c = 0; c < 3; ++c)
            ramp[static_cast<size_t>(i) * 3 + c] = static_cast<unsigned short>((i + 21845 * c) % 65536);
    static const float picks[][3] = {{0.9f, 0.6f, 0.3f}, {0.2f, 0.8f, 1.0f}};
    for (const auto& pick : picks)
    {
        ParamsPtr P = MakeParams();
        P->p[0][2] = pick[0];
        P->p[0][3] = pick[1];
        P->p[0][4] = pick[2];
        Image out(ramp.size());
        ASSERT_EQ(RunKernel("MP_calcPixelWhitebalance", ramp, out, w, h, P.get()), 0);
        const float m = (pick[0] + pick[1] + pick[2]) * 0.33333f + 1.0f;
        int bad = 0;
        for (size_t i = 0; i < ramp.size(); ++i)
        {
            const int c = static_cast<int>(i % 3);
            const unsigned short want =
                Sample(static_cast<float>(ramp[i]) * kInv * ((m - pick[c]) * (m - pick[c])));
            if (out[i] != want && bad++ < 3)
                ADD_FAILURE() << "sample " << i << " level " << ramp[i] << " got " << out[i] << " want " << want;
        }
        EXPECT_EQ(bad, 0);
    }
}

TEST_F(ColourBalance, RedEyesPullsStrongRedsOnly)
{
    for (float k : {0.0f, 0.5f, 0.8f, 1.0f})
    {
        static float cur;
        cur = k;
        ExpectPixels(
            "MP_calcPixelRedEyes", [](MP_Params* P) { Sliders(P, {cur}); },
            [&](unsigned short r, unsigned short g, unsigned short b, unsigned short* out)
            {
                // The ratio of red to the mean of green and blue that a pixel must exceed: 5 at
                // slider 0, 2.5 at 0.5 and 0 at 1.
                const float t = (1.0f - k) * 5.0f;
                const float R = r;
                const float a = (static_cast<float>(g) + static_cast<float>(b)) * 0.5f;
                // The substitute 0.001 only avoids a division by zero in the ratio. The target of
                // the pull remains a, so a pure red goes to 0.
                const float ratio = R / (a > 0.0f ? a : 0.001f);
                float v = R;
                if (ratio > t)
                {
                    // The pull grows by 0.75 per unit of ratio above the threshold and is complete
                    // once m passes 1. With the slider at 0.5, red 30000 over a mean of 10000 has
                    // ratio 3, so m = 0.375 and red becomes 18750 + 3750 = 22500.
                    const float m = (ratio - t) * 0.75f;
                    v = m > 1.0f ? a : R * (1.0f - m) + m * a;
                }
                out[0] = T(v);
                out[1] = g;
                out[2] = b;
            },
            Image{60000, 1000, 2000, 30000, 0, 0, 500, 500, 500});
    }
    ParamsPtr P = MakeParams();
    // Thresholds of 1 and more (slider at most 0.8 gives just under 1 in single precision).
    for (float k : {0.0f, 0.5f, 0.75f})
    {
        Sliders(P.get(), {k});
        // Pure reds, even at level 1, have ratios far beyond the threshold and drop to 0. Greys
        // have ratio 1, below the thresholds 5, 2.5 and 1.25 used here, and must come back
        // unchanged.
        Image src = {40000, 0, 0, 1, 0, 0, 1234, 1234, 1234, 65535, 65535, 65535}, dst(12);
        ASSERT_EQ(RunKernel("MP_calcPixelRedEyes", src, dst, 4, 1, P.get()), 0);
        EXPECT_EQ(dst, (Image{0, 0, 0, 0, 0, 0, 1234, 1234, 1234, 65535, 65535, 65535})) << k;
    }
}
