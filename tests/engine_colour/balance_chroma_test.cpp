// Chroma balancing by name: the repeated pull of the stronger channels, the sum-keeping curve and the
// mask, against a reference written from the description; pass counts from presets; the scratch
// request.
#include <cmath>
#include <string>

#include "hue_toning_support.h"
#include "kernels/MP_kernels.h"

using namespace htest;

namespace
{
// Checks the chroma balancing kernel against a float reference that repeats its passes, applies a
// curve and mixes the result with the input through a mask. ChromaRef builds its tables once and
// returns a per-pixel function, which ExpectPixels compares with the kernel's output for a small
// set of colours. Further tests cover image shapes and thread counts, neutral colours, progress
// posts and a refused scratch block.
class BalanceChroma : public FilterTest
{
};

// N is the finished pass count, not the slider value. The returned lambda captures by value, so it
// owns copies of both tables and stays usable after this function ends.
PixelRef ChromaRef(float strength, int N, const float (&curve)[12], float lr = 0.299f, float lg = 0.587f,
                   float lb = 0.114f)
{
    const float s = 0.1f * strength;
    const float E = (s * 1.5f * static_cast<float>(N) / 20.0f + 0.5f - 0.375f) * 10.0f;
    // Dividing by ln(2)^E, the value at input 1, makes the table run from 0 to about 1 whatever
    // the exponent is.
    const float norm = 1.0f / std::pow(std::log(2.0f), E);
    std::vector<float> T(65536);
    for (int i = 0; i < 65536; ++i)
        T[static_cast<size_t>(i)] = std::pow(std::log(1.0f + i * kInv), E) * norm;
    const std::vector<float> M = MaskTable(curve);
    return [=](unsigned short R, unsigned short G, unsigned short B, unsigned short* out)
    {
        const float in[3] = {R * kInv, G * kInv, B * kInv};
        const float L0 = lr * in[0] + lg * in[1] + lb * in[2];
        // Fades the passes out in the dark: below a luminance of 1/15 only part of the change
        // applies. A luminance of 0.02 gives v = 0.3, and black gives 0, so it keeps its value.
        const float v = std::min(1.0f, 15.0f * L0);
        float c[3] = {in[0], in[1], in[2]};
        for (int it = 0; it < N; ++it)
        {
            const float Ls = lr * c[0] + lg * c[1] + lb * c[2];
            float q[3], n[3];
            for (int k = 0; k < 3; ++k)
                q[k] = c[k] * c[k] + 0.001f;
            // The 0.001 added to each q keeps the divisor above zero, even for black. Because q
            // grows with the square, a channel at 0.8 is pulled about 16 times as hard as one at
            // 0.2.
            const float Gs = s * std::sqrt((1.0f - Ls) / (q[0] * q[0] + q[1] * q[1] + q[2] * q[2]));
            for (int k = 0; k < 3; ++k)
            {
                n[k] = c[k] - q[k] * Gs;
                // Written as a negated comparison so that NaN is caught too. Weights summing above
                // 1 can make 1 - Ls negative and its root NaN; the channel then becomes 0.001.
                if (!(n[k] >= 0.001f))
                    n[k] = 0.001f;
            }
            // Rescales the pulled channels to the luminance Ls they had before the pass, so the
            // weighted sum holds until a channel is cut at 1.
            const float D = v * Ls / (lr * n[0] + lg * n[1] + lb * n[2]);
            for (int k = 0; k < 3; ++k)
                c[k] = std::min(1.0f, c[k] * (1.0f - v) + n[k] * D);
        }
        float t[3];
        for (int k = 0; k < 3; ++k)
            t[k] = T[static_cast<size_t>(static_cast<int>(c[k] * 65535.0f))];
        const float ts = t[0] + t[1] + t[2];
        // Restores the channel sum that the curve changed. For black all three table values are 0,
        // and the factor 1 avoids 0 / 0.
        const float F = ts > 0.0f ? (c[0] + c[1] + c[2]) / ts : 1.0f;
        const float k = M[static_cast<size_t>(std::min(65535, static_cast<int>(L0 * 65535.0f)))];
        for (int i = 0; i < 3; ++i)
            out[i] = Sample(in[i] * (1.0f - k) + std::min(1.0f, t[i] * F) * k);
    };
}

// Eight pixels. The sixth and the last have luminances below 1/15, so they take the partial blend
// with v of about 0.23 and 0.05.
const Image kChromaPixels = {0,     0,     0,     65535, 65535, 65535, 30000, 30000,
                             30000, 50000, 10000, 10000, 10000, 50000, 10000, 2000,
                             100,   3000,  60000, 60000, 5000,  257,   261,   5};

const Driver kChromaDrivers[] = {
    {"MP_calcPixelBalanceChroma",
     [](MP_Params* P)
     {
         Sliders(P, {0.8f, 0.3f});
         SetCurve(P, 2, kBumpy);
     }},
};
} // namespace

TEST_F(BalanceChroma, GivesTheSameBytesOnEveryShapeAndThreadCount)
{
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}, {3, 130}};
    ExpectSameBytesEverywhere(kChromaDrivers, shapes);
}

TEST_F(BalanceChroma, MatchesTheIteratedPullAndTheCurve)
{
    struct Case
    {
        float strength, passes;
        int N;
        const float* curve;
    };
    // Pass counts from presets are limited to the slider: NaN and below 0 give 1 pass, above 1 give 20.
    const Case cases[] = {
        {0.5f, 0.49f, 10, kFlatOne}, {0.0f, 0.49f, 10, kFlatOne}, {1.0f, 0.0f, 1, kFlatOne},
        {1.0f, 1.0f, 20, kBumpy},    {0.3f, 0.7f, 14, kDiagonal}, {1.0f, NAN, 1, kFlatOne},
        {1.0f, -3.0f, 1, kFlatOne},  {1.0f, 4.0f, 20, kFlatOne},
    };
    for (const Case& c : cases)
    {
        // The table stores plain pointers, so the array type that ChromaRef and SetCurve are given
        // is restored here. Each pointer must lead to twelve floats.
        const float(&curve)[12] = *reinterpret_cast<const float(*)[12]>(c.curve);
        ExpectPixels(
            "MP_calcPixelBalanceChroma",
            [&](MP_Params* P)
            {
                Sliders(P, {c.strength, c.passes});
                SetCurve(P, 2, curve);
            },
            ChromaRef(c.strength, c.N, curve), kChromaPixels,
            "strength " + std::to_string(c.strength) + " passes " + std::to_string(c.passes));
    }
    // The defaults give ten passes and the exponent 1.625.
    EXPECT_EQ(static_cast<int>(0.1f + 19.0f * 0.49f) + 1, 10);
    EXPECT_FLOAT_EQ((0.05f * 1.5f * 10.0f / 20.0f + 0.5f - 0.375f) * 10.0f, 1.625f);
}

// Weights summing above 1 (a direct caller's block): the mask index is held at the table's end.
TEST_F(BalanceChroma, LuminanceAboveTheTableIsHeldAtItsEnd)
{
    ExpectPixels(
        "MP_calcPixelBalanceChroma",
        [](MP_Params* P)
        {
            P->lumr = P->lumg = P->lumb = 0.9f;
            Sliders(P, {0.6f, 0.2f});
            SetCurve(P, 2, kBumpy);
        },
        ChromaRef(0.6f, 4, kBumpy, 0.9f, 0.9f, 0.9f), kChromaPixels, "heavy weights");
}

TEST_F(BalanceChroma, GreysBlackAndWhiteStay)
{
    auto run = [](float strength, Image in)
    {
        return RunPixels(
            "MP_calcPixelBalanceChroma",
            [=](MP_Params* P)
            {
                Sliders(P, {strength, 0.49f});
                SetCurve(P, 2, kFlatOne);
            },
            in);
    };
    // Strength 0: a grey comes back up to truncation, a colour changes slightly (the curve still acts).
    const Image in = {30000, 30000, 30000, 1234, 1234, 1234, 50000, 10000, 10000};
    // With strength 0 the pull vanishes but the exponent is still 1.25. Equal channels get their
    // value back through the sum factor, while unequal ones change their ratios.
    const Image out = run(0.0f, in);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(out[i], in[i], 2) << i;
    EXPECT_NE(Image(out.begin() + 6, out.end()), Image(in.begin() + 6, in.end()));
    EXPECT_NEAR(out[6], 50000, 2000);
    for (float s : {0.0f, 0.5f, 1.0f})
        EXPECT_EQ(run(s, {0, 0, 0, 65535, 65535, 65535}), (Image{0, 0, 0, 65535, 65535, 65535})) << s;
}

TEST_F(BalanceChroma, ProgressAfterEveryPack)
{
    // 4608 rows make nine packs of 512, and the interval of 1 expects a post from each.
    const int h = 64 * 8 * 9;
    EXPECT_EQ(PostsOfTallRun(kChromaDrivers[0].name, kChromaDrivers[0].setup, h), PackPosts(h, 1));
}

TEST_F(BalanceChroma, FailingScratchRequestLeavesDestAsItWas)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.5f, 0.49f});
    SetCurve(P.get(), 2, kFlatOne);
    Image src = Noise(8, 6), dst(src.size(), 321);
    const Image before = dst;
    MP::SetFilterAllocFailure(0);
    EXPECT_EQ(MP_calcPixelBalanceChroma(8, 6, src.data(), dst.data(), 6, 6, P.get()), -1);
    EXPECT_EQ(dst, before);
    // The same call then succeeds, so the refusal above came from the hook and left nothing behind
    // that blocks a later run.
    MP::SetFilterAllocFailure(-1);
    EXPECT_EQ(MP_calcPixelBalanceChroma(8, 6, src.data(), dst.data(), 6, 6, P.get()), 0);
    EXPECT_NE(dst, before);
}
