// Channel levels by name: black and white points, gamma, gamma with S-curve, negative and the automatic
// black point per channel, against references written from their formulas on an all-levels ramp.
#include <algorithm>
#include <cmath>
#include <string>

#include "filter_support.h"
#include "kernels/MP_kernels.h"

using namespace ftest;

namespace
{
using ChannelMap = unsigned short (*)(int channel, unsigned short in);

// 256 x 256, level = 256 y + x in every channel; with `permuted` the green and blue channels hold the
// level reversed and shifted, so each channel's table is checked at every level independently.
Image Ramp(bool permuted)
{
    // Three interleaved samples per pixel, and 65536 pixels, so each channel holds each 16-bit
    // level exactly once.
    Image img(256 * 256 * 3);
    for (int i = 0; i < 65536; ++i)
    {
        img[i * 3 + 0] = static_cast<unsigned short>(i);
        img[i * 3 + 1] = static_cast<unsigned short>(permuted ? 65535 - i : i);
        // The mask wraps the shifted level instead of clamping it, which keeps the channel a
        // permutation of all levels: i = 53190 gives 65535 and i = 53191 gives 0.
        img[i * 3 + 2] = static_cast<unsigned short>(permuted ? (i + 12345) & 0xffff : i);
    }
    return img;
}

// Clamps and then truncates towards zero, so 256.99 becomes 256. The negated comparison also sends
// NaN to 0, and the upper test comes before the cast so that infinity or a huge power never
// reaches the conversion to int, where it would be undefined.
unsigned short Trunc65535(float v)
{
    if (!(v >= 0.0f))
        return 0;
    if (v >= 65535.0f)
        return 65535;
    return static_cast<unsigned short>(static_cast<int>(v));
}

// Runs `name` on both ramps at 1, 2 and 8 threads, apart and in place, and compares every sample with
// ref(channel, input).
template <class Ref>
void ExpectRampMatches(const char* name, void (*setup)(MP_Params*), Ref ref)
{
    for (bool permuted : {false, true})
    {
        const Image input = Ramp(permuted);
        Image expected(input.size());
        // Samples are interleaved, so the index modulo 3 is the channel that the reference has to
        // apply.
        for (size_t i = 0; i < input.size(); ++i)
            expected[i] = ref(static_cast<int>(i % 3), input[i]);
        for (int threads : {1, 2, 8})
        {
            MP_UI_SetIdealThreadCount(threads);
            // Kernels can write into their parameters, as ManualRGBpoint does with lummin and
            // lummax, so each run starts from a newly made block.
            ParamsPtr P = MakeParams();
            setup(P.get());
            // The destination starts at 4242, so a sample the kernel never wrote shows up as a
            // mismatch wherever the expected level is a different one.
            Image src = input, dst(input.size(), 4242);
            // A failed ASSERT returns from this helper only; the calling test carries on with its
            // next setting.
            ASSERT_EQ(RunKernel(name, src, dst, 256, 256, P.get()), 0);
            // Counts all mismatches but prints only the first three: bad++ is reached only when
            // the samples differ, so matching samples leave the count alone.
            size_t bad = 0;
            for (size_t i = 0; i < dst.size(); ++i)
                if (dst[i] != expected[i] && bad++ < 3)
                    ADD_FAILURE() << name << " threads " << threads << " sample " << i << " in "
                                  << input[i] << " got " << dst[i] << " want " << expected[i];
            EXPECT_EQ(bad, 0u) << name << " threads " << threads << " permuted " << permuted;
            // Source and destination are now the same buffer. A kernel that read a sample after
            // overwriting it would differ here from the separate run above.
            Image inPlace = input;
            ParamsPtr Q = MakeParams();
            setup(Q.get());
            ASSERT_EQ(RunKernel(name, inPlace, inPlace, 256, 256, Q.get()), 0);
            EXPECT_EQ(inPlace, dst) << name << " in place";
        }
    }
}

// The trip through kInv and back is not exact in single precision. For some levels the product
// lands just below the integer, and truncation then drops a whole level, as with 257, which
// becomes 256. Keep the order of the multiplications, since another grouping can round
// differently.
unsigned short Identity512(unsigned short in)
{
    return static_cast<unsigned short>(static_cast<int>(static_cast<float>(in) * kInv * 65535.0f));
}

class ChannelLevels : public FilterTest
{
};

const Driver kLevelDrivers[] = {
    {"MP_calcPixelManualRGBpoint", [](MP_Params* P) { Sliders(P, {0.2f, 0.7f, 0.4f, 0.1f, 0.9f, 0.5f}); }},
    {"MP_calcPixelGammaColor", [](MP_Params* P) { Sliders(P, {0.2f, 0.7f, 0.45f}); }},
    {"MP_calcPixelSigmoidColor", [](MP_Params* P) { Sliders(P, {0.2f, 0.7f, 0.45f, 0.1f, 0.9f, 0.6f}); }},
    {"MP_calcPixelNegative", [](MP_Params*) {}},
    {"MP_calcPixelWeighedRGB", [](MP_Params* P) { Sliders(P, {0.3f, 0.05f, 0.6f}); }},
};
} // namespace

TEST_F(ChannelLevels, EveryDriverGivesTheSameBytesOnEveryShapeAndThreadCount)
{
    // A lone pixel, one-pixel strips, a small odd square and two elongated shapes, which exercise
    // the splitting of rows and whatever remains at their ends.
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}, {3, 130}};
    ExpectSameBytesEverywhere(kLevelDrivers, shapes);
}

TEST_F(ChannelLevels, DefaultsLowerExactly512LevelsByOne)
{
    struct Case
    {
        const char* name;
        void (*setup)(MP_Params*);
    };
    // Both settings reduce to the identity before rounding. A gamma slider of 0.5 gives the
    // exponent 0.5 * 1.99 + 0.005 = 1, and the points 0 and 1 give black 0 and white 0.501 + 0.499
    // = 1, so only the loss in Identity512 is left.
    const Case cases[] = {
        {"MP_calcPixelGammaColor", [](MP_Params* P) { Sliders(P, {0.5f, 0.5f, 0.5f}); }},
        {"MP_calcPixelManualRGBpoint", [](MP_Params* P) { Sliders(P, {0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f}); }},
    };
    for (const Case& c : cases)
    {
        ExpectRampMatches(c.name, c.setup, [](int, unsigned short in) { return Identity512(in); });
        // This loop checks the reference rather than the kernel: a level may stay or fall by one,
        // and the number of falls is pinned. Together with the exact comparison above, that pins
        // the kernel too.
        int lower = 0;
        for (int i = 0; i < 65536; ++i)
        {
            const int out = Identity512(static_cast<unsigned short>(i));
            ASSERT_TRUE(out == i || out == i - 1) << i;
            lower += out != i;
        }
        EXPECT_EQ(lower, 512);
        EXPECT_EQ(Identity512(257), 256);
        EXPECT_EQ(Identity512(261), 260);
        EXPECT_EQ(Identity512(0), 0);
        EXPECT_EQ(Identity512(65535), 65535);
    }
}

TEST_F(ChannelLevels, GammaColorFollowsItsPowerTablePerChannel)
{
    // The 1.2 lies beyond the slider and makes the exponent negative, about -0.393. Powers of
    // levels below full scale then exceed 1 and level 0 gives infinity, so the whole channel is
    // expected at 65535.
    static const float settings[][3] = {{0.0f, 0.3f, 1.0f}, {0.8f, 0.5f, 0.1f}, {1.2f, -0.3f, 0.5f}};
    for (const auto& set : settings)
    {
        // The setup parameter is a plain function pointer, so its lambda cannot capture the loop
        // variable. A static can be used without capture, but it has to be set before
        // ExpectRampMatches calls the setup.
        static const float* cur;
        cur = set;
        ExpectRampMatches(
            "MP_calcPixelGammaColor", [](MP_Params* P) { Sliders(P, {cur[0], cur[1], cur[2]}); },
            [&](int c, unsigned short in)
            {
                // Maps slider 0 to the exponent 1.995, 0.5 to 1 and 1 to 0.005, so a higher slider
                // brightens.
                const float g = (1.0f - set[c]) * 1.99f + 0.005f;
                return Trunc65535(std::pow(static_cast<float>(in) * kInv, g) * 65535.0f);
            });
    }
    // Slider 1: every non-zero level goes near full scale, 0 stays.
    ParamsPtr P = MakeParams();
    // With the exponent 0.005, level 1 becomes (1 / 65535)^0.005, about 0.946 of full scale or
    // roughly 62000, which the two bounds below enclose. Green stays at the neutral exponent and
    // keeps its level 1.
    Sliders(P.get(), {1.0f, 0.5f, 0.5f});
    Image src = {0, 0, 0, 1, 1, 1}, dst(6);
    ASSERT_EQ(RunKernel("MP_calcPixelGammaColor", src, dst, 2, 1, P.get()), 0);
    EXPECT_EQ(dst[0], 0);
    EXPECT_GT(dst[3], 61000);
    EXPECT_LT(dst[3], 63000);
    EXPECT_EQ(dst[4], 1);
}

TEST_F(ChannelLevels, ManualRGBpointStepAndItsBlockHoldsTheBluePair)
{
    ExpectRampMatches(
        "MP_calcPixelManualRGBpoint", [](MP_Params* P) { Sliders(P, {1.0f, 0.0f, 0.3f, 0.6f, 0.1f, 0.9f}); },
        [](int c, unsigned short in)
        {
            const float pts[3][2] = {{1.0f, 0.0f}, {0.3f, 0.6f}, {0.1f, 0.9f}};
            // Black spans 0 to 0.499 and white 0.501 to 1, so for sliders between 0 and 1 the two
            // points never meet. The closest pair, 0.499 and 0.501, limits the slope k to about
            // 500.
            const float b = 0.499f * pts[c][0], w = 0.501f + 0.499f * pts[c][1];
            const float k = w - b > 0.0f ? 1.0f / (w - b) : 1.0f;
            const float v = (static_cast<float>(in) * kInv - b) * k;
            return v < 0.0f ? 0 : (v > 1.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(v * 65535.0f)));
        });
    // The red step at "Dunkelrot" 1, "Hellrot" 0.
    ParamsPtr P = MakeParams();
    // Black is 0.499 * 65535 = 32701.97 and white 0.501 * 65535 = 32833.04. Levels up to 32701 are
    // therefore 0, levels from 32834 are full scale, and the 132 levels from 32702 to 32833 lie on
    // the slope.
    Sliders(P.get(), {1.0f, 0.0f, 0.0f, 1.0f, 0.25f, 0.5f});
    Image src = Ramp(false), dst(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelManualRGBpoint", src, dst, 256, 256, P.get()), 0);
    int ramp = 0;
    for (int i = 0; i < 65536; ++i)
    {
        const unsigned short r = dst[i * 3];
        if (i <= 32701)
            ASSERT_EQ(r, 0) << i;
        else if (i >= 32834)
            ASSERT_EQ(r, 65535) << i;
        else
            ++ramp;
    }
    EXPECT_EQ(ramp, 132);
    // The parameter block is left with the points of the blue channel, from sliders 0.25 and 0.5;
    // red would have left 0.499 and 0.501. The comparison is exact, so the kernel's arithmetic has
    // to round like these expressions.
    EXPECT_EQ(P->lummin, 0.499f * 0.25f);
    EXPECT_EQ(P->lummax, 0.501f + 0.499f * 0.5f);
}

TEST_F(ChannelLevels, ManualRGBpointWithoutItsTablesFailsAndTouchesNothing)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.3f, 0.6f, 0.3f, 0.6f, 0.3f, 0.6f});
    // Marker values that the sliders cannot produce: 0.3 and 0.6 would give about 0.150 and 0.800.
    // An early write to either field is therefore noticed.
    P->lummin = 0.125f;
    P->lummax = 0.75f;
    Image src = Noise(6, 5), dst(src.size(), 999);
    const Image before = dst;
    // With the allocation failing, the kernel has to return -1 before its first write to the image
    // or to lummin and lummax. Moving those writes ahead of the table allocation would break this
    // test.
    MP::SetFilterAllocFailure(0);
    EXPECT_EQ(MP_calcPixelManualRGBpoint(6, 5, src.data(), dst.data(), 6, 6, P.get()), -1);
    EXPECT_EQ(dst, before);
    EXPECT_EQ(P->lummin, 0.125f);
    EXPECT_EQ(P->lummax, 0.75f);
}

TEST_F(ChannelLevels, NegativeTwiceIsTheInputAndSigmoidKeepsTheEnds)
{
    const Image input = Ramp(true);
    Image once(input.size()), twice(input.size());
    Image src = input;
    ParamsPtr P = MakeParams();
    ASSERT_EQ(RunKernel("MP_calcPixelNegative", src, once, 256, 256, P.get()), 0);
    // The round trip alone would also pass for a kernel that merely copies, so single samples are
    // compared with the true negative. The step 997 leaves remainder 1 modulo 3, so successive
    // checks move through the three channels.
    for (size_t i = 0; i < input.size(); i += 997)
        ASSERT_EQ(once[i], 65535 - input[i]);
    ASSERT_EQ(RunKernel("MP_calcPixelNegative", once, twice, 256, 256, P.get()), 0);
    EXPECT_EQ(twice, input);

    static const float settings[][6] = {{0.0f, 0.0f, 0.5f, 0.5f, 1.0f, 1.0f},
                                        {1.0f, 1.0f, 0.25f, 0.75f, 0.9f, 0.05f},
                                        {0.5f, 0.0f, 0.0f, 1.0f, 0.33f, 0.66f}};
    for (const auto& set : settings)
    {
        static const float* cur;
        cur = set;
        ExpectRampMatches(
            "MP_calcPixelSigmoidColor",
            [](MP_Params* Q) { Sliders(Q, {cur[0], cur[1], cur[2], cur[3], cur[4], cur[5]}); },
            [&](int c, unsigned short in)
            {
                // Each channel has a slider pair: the first sets a gamma from 1.5 down to 0.5, the
                // second a slope from 1 to 4.
                const float g = 1.5f - set[2 * c], s = 1.0f + 3.0f * set[2 * c + 1];
                // The logistic curve at v = 0 and v = 1. Subtracting s0 and dividing by s1 - s0
                // stretches the curve so that 0 and full scale stay fixed. The slope is at least
                // 1, which keeps the divisor at about 0.46 or more.
                const float s0 = 1.0f / (1.0f + std::exp(s)), s1 = 1.0f / (1.0f + std::exp(-s));
                const float v = std::pow(static_cast<float>(in) * kInv, g);
                const float S = 1.0f / (1.0f + std::exp(-s * (2.0f * v - 1.0f)));
                return Trunc65535((S - s0) / (s1 - s0) * 65535.0f);
            });
        ParamsPtr Q = MakeParams();
        Sliders(Q.get(), {set[0], set[1], set[2], set[3], set[4], set[5]});
        Image ends = {0, 0, 0, 65535, 65535, 65535}, out(6);
        ASSERT_EQ(RunKernel("MP_calcPixelSigmoidColor", ends, out, 2, 1, Q.get()), 0);
        EXPECT_EQ(out, (Image{0, 0, 0, 65535, 65535, 65535}));
    }
}

TEST_F(ChannelLevels, WeighedRGBFlatChannelsAndDefaultSpread)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.05f, 0.05f, 0.05f});
    // Red is 30000 throughout, so its black point is 29999 and the stretch gives 65535 / 35536,
    // about 1.84, which is stored as 1. Green has no level below 0 and stays 0, while blue is
    // already at full scale and stays there.
    Image flat = Constant(9, 7, 30000, 0, 65535), out(flat.size());
    ASSERT_EQ(RunKernel("MP_calcPixelWeighedRGB", flat, out, 9, 7, P.get()), 0);
    EXPECT_EQ(out, Constant(9, 7, 1, 0, 65535));

    // Default spread: at most 0.29 % of each channel's samples go to 0 (3 of 1200 here), and the
    // rest follows the stretch from the black point the histogram gives.
    const int w = 40, h = 30;
    const Image input = Noise(w, h, 99);
    for (int threads : {1, 8})
    {
        MP_UI_SetIdealThreadCount(threads);
        Image src = input, dst(input.size());
        ParamsPtr Q = MakeParams();
        Sliders(Q.get(), {0.05f, 0.05f, 0.05f});
        ASSERT_EQ(RunKernel("MP_calcPixelWeighedRGB", src, dst, w, h, Q.get()), 0);
        // About 0.0001 + 0.25 * 0.01118 = 0.002895, the share of samples that may be lost in each
        // channel.
        const float spread = 0.0001f + 0.25f * std::pow(0.05f, 1.5f);
        for (int c = 0; c < 3; ++c)
        {
            std::vector<unsigned short> ch;
            for (int i = 0; i < w * h; ++i)
                ch.push_back(input[i * 3 + c]);
            std::sort(ch.begin(), ch.end());
            // m samples may lie at or below the black point, which is the level just under the next one.
            int m = 0;
            // For 1200 samples, 3 / 1200 = 0.0025 still fits within the spread and 4 / 1200 =
            // 0.0033 does not, so m ends at 3. ch[3], the fourth smallest sample, is then the
            // first that must stay above black; samples equal to it survive as well, so fewer than
            // three may be lost.
            while (static_cast<float>(m + 1) * (1.0f / static_cast<float>(w * h)) <= spread)
                ++m;
            const float black = ch[m] > 0 ? static_cast<float>(ch[m] - 1) / 65535.0f : 0.0f;
            int zeros = 0;
            for (int i = 0; i < w * h; ++i)
            {
                const float v = (static_cast<float>(input[i * 3 + c]) * kInv - black) * (1.0f / (1.0f - black));
                ASSERT_EQ(dst[i * 3 + c], Sample(v)) << c << " " << i;
                zeros += dst[i * 3 + c] == 0;
            }
            EXPECT_LE(zeros, static_cast<int>(0.0029f * w * h)) << c;
        }
    }
}

TEST_F(ChannelLevels, WeighedRGBFailureAndCancelLeaveDestAsItWas)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.4f, 0.4f, 0.4f});
    Image src = Noise(8, 6), dst(src.size(), 321);
    const Image before = dst;
    MP::SetFilterAllocFailure(0);
    EXPECT_EQ(MP_calcPixelWeighedRGB(8, 6, src.data(), dst.data(), 6, 6, P.get()), -1);
    EXPECT_EQ(dst, before);
    // The simulated failure has to be switched off first, or the next call could stop on the
    // allocation and never show how it treats the cancel request.
    MP::SetFilterAllocFailure(-1);
    MP_UI_SetIsCalculatingCancelRequest(1);
    // A cancelled run returns 0 just like a finished one, so only the unchanged destination shows
    // that nothing was written.
    EXPECT_EQ(MP_calcPixelWeighedRGB(8, 6, src.data(), dst.data(), 6, 6, P.get()), 0);
    EXPECT_EQ(dst, before);
}

TEST_F(ChannelLevels, ProgressPostsForATallImageAtEightThreads)
{
    struct Case
    {
        const char* name;
        MP_KernelFunction* f;
        // Its length is also the expected number of posts; an empty list requires that the kernel
        // posts nothing.
        std::vector<float> at; // as fractions of the span
    };
    // 3074 rows at 8 threads: six packs, a post after pack 0 only.
    const float pack0 = static_cast<float>(MP::PackSliceEnd(0, 6, 8, 8, 3074)) / 3074.0f;
    const Case cases[] = {
        {"GammaColor", MP_calcPixelGammaColor, {pack0}},
        {"SigmoidColor", MP_calcPixelSigmoidColor, {pack0}},
        {"Negative", MP_calcPixelNegative, {pack0}},
        {"ManualRGBpoint", MP_calcPixelManualRGBpoint, {}},
        {"WeighedRGB", MP_calcPixelWeighedRGB, {0.5f, 1.0f}},
    };
    MP_UI_SetIdealThreadCount(8);
    for (const Case& c : cases)
    {
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {0.5f, 1.0f, 0.5f, 1.0f, 0.5f, 1.0f});
        Image src = Noise(1, 3074, 5), dst(src.size());
        MP::_category = 3;
        // Posts are scaled into this span: a fraction of 0.5 is reported as 0.25 + 0.5 * 0.5 = 0.5
        // and a fraction of 1 as 0.75.
        MP::_progressstart = 0.25f;
        MP::_progressdelta = 0.5f;
        // The record is shared between runs, so without clearing it the posts of the previous
        // kernel would be counted for this one.
        Posts().clear();
        MP_KernelFunction* f = c.f;
        ASSERT_EQ(f(1, 3074, src.data(), dst.data(), 6, 6, P.get()), 0);
        ASSERT_EQ(Posts().size(), c.at.size()) << c.name;
        for (size_t i = 0; i < c.at.size(); ++i)
        {
            EXPECT_EQ(Posts()[i].category, 3u);
            EXPECT_NEAR(Posts()[i].value, 0.25f + c.at[i] * 0.5f, 1e-6f) << c.name << " " << i;
        }
    }
}
