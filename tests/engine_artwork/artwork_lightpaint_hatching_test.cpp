// Light drawing and hatching against references written from their formulas.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "filter_support.h"
#include "artwork_sprites.h"

namespace artwork_lightpaint_hatching_test
{
using namespace ftest;

namespace
{
size_t At(int x, int y, int w)
{
    return (static_cast<size_t>(y) * w + x) * 3;
}

struct LightPaintCase
{
    // p0 sets the gain, p1 the edge threshold, p2 the colouring of the edges, p4 the share of the
    // source and psf the preview scale. p3 is left out because the reference holds for p3 = 0.
    float p0, p1, p2, p4, psf;
};

// One glow scale (p3 = 0): edges, one weighted add, the blend.
Image RefLightPaintOneScale(const Image& src, int w, int h, const LightPaintCase& c)
{
    const float t = 0.95f * c.p1;
    // Mean of the three channels, with coordinates held inside the picture. A gradient at the
    // border therefore compares with the repeated edge pixel, and a picture one column wide has no
    // horizontal gradient at all.
    auto q = [&](int x, int y)
    {
        x = std::min(std::max(x, 0), w - 1);
        y = std::min(std::max(y, 0), h - 1);
        const size_t i = At(x, y, w);
        return static_cast<float>(src[i] + src[i + 1] + src[i + 2]) * kInv / 3.0f;
    };
    const float weight = 0.3f * std::pow(c.psf, 0.85f);
    const float e = (1.0f - c.p2) * 2.0f - 1.0f, gain = 6.0f * c.p0, g = c.p4;
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float gx = (q(x - 1, y - 1) - q(x + 1, y - 1)) + 3.0f * (q(x - 1, y) - q(x + 1, y)) +
                             (q(x - 1, y + 1) - q(x + 1, y + 1));
            const float gy = (q(x - 1, y - 1) + 3.0f * q(x, y - 1) + q(x + 1, y - 1)) -
                             (q(x - 1, y + 1) + 3.0f * q(x, y + 1) + q(x + 1, y + 1));
            // Stretches the range from t to 1 onto 0 to 1: p1 = 0.25 gives t = 0.2375, and a
            // gradient of 0.5 becomes 0.2625 / 0.7625 = 0.344. As t stops at 0.95, the divisor
            // does not reach 0.
            const float m = std::min(1.0f, std::max(0.0f, (std::sqrt(gx * gx + gy * gy) - t) / (1.0f - t)));
            const size_t i = At(x, y, w);
            float a[3];
            for (int ch = 0; ch < 3; ++ch)
            {
                // The edge colour and the weighted glow are each cut to a whole number. Joining
                // the two products would keep fractions that are dropped here and could shift the
                // final sample.
                const int E = static_cast<int>(static_cast<float>(src[i + ch]) * m);
                const int A = std::min(65535, static_cast<int>(static_cast<float>(E) * weight));
                a[ch] = static_cast<float>(A) * kInv;
            }
            // e runs from 1 at p2 = 0 to -1 at p2 = 1. With e = -1 an edge of (0.3, 0, 0) gives
            // about (0.5, -0.1, -0.1) before the gain, which is why the blend needs a lower limit
            // too.
            const float grey = (a[0] + a[1] + a[2]) * 0.3333f * e;
            for (int ch = 0; ch < 3; ++ch)
            {
                const float s = static_cast<float>(src[i + ch]) * kInv;
                const float v = std::min(1.0f, g * s + (a[ch] * (1.0f - e) + grey) * gain);
                out[i + ch] = v < 0.0f ? 0 : static_cast<unsigned short>(static_cast<int>(v * 65535.0f));
            }
        }
    return out;
}

ParamsPtr LightPaintParams(const LightPaintCase& c, float p3)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {c.p0, c.p1, c.p2, p3, c.p4});
    P->previewscalingfactor = c.psf;
    return P;
}

// A picture of soft ramps: every gradient stays far below the highest threshold.
Image SoftRamps(int w, int h)
{
    Image img(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int ch = 0; ch < 3; ++ch)
                img[At(x, y, w) + ch] = static_cast<unsigned short>(20000 + 150 * x + 90 * y + 5000 * ch);
    return img;
}

struct HatchingCase
{
    float p0, p1, p2, p3, psf;
};

// Hatching written out: batches, two-phase bands of min(4, threads), strokes in index order.
Image RefHatching(Image img, int w, int h, const HatchingCase& c, int threads)
{
    atest::Lcg rng(0x12345678u);
    const int n = static_cast<int>(static_cast<float>(h + w) * 250.0f * (0.01f + 0.99f * c.p0));
    const float slant = (c.p2 - 0.5f) * 4.0f;
    // The number of bands decides which strokes have to wait for the second phase and so the order
    // of painting. The expected picture thus depends on the thread count, and 4 and 8 threads give
    // the same one.
    const int bands = std::min(4, threads);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    std::vector<float> X, Y, O, L;
    std::vector<int> todo;
    auto pixel = [&](int x, int y) { return &img[At(x, y, w)]; };
    auto draw = [&](int j)
    {
        const int y0 = static_cast<int>(Y[j]);
        const int y1 = y0 + static_cast<int>(2.0f * L[j]);
        // Strokes outside the picture or without opacity end here. Their random numbers were taken
        // before, so leaving them out does not shift the values of later strokes.
        if (!(y0 < h && y1 >= 0) || !(O[j] > 0.0f))
            return;
        // The colour comes from the middle of the stroke, moved into the picture if needed. It is
        // copied before the first blend, because the stroke may paint over that very pixel, and it
        // includes whatever earlier strokes left there.
        const int cx = std::min(w - 1, std::max(0, static_cast<int>(slant * L[j] + X[j])));
        const int cy = std::min(h - 1, std::max(0, static_cast<int>(L[j] + Y[j])));
        const int colour[3] = {pixel(cx, cy)[0], pixel(cx, cy)[1], pixel(cx, cy)[2]};
        // s counts from the stroke's own start even where that lies above the picture, so slant
        // and fade are right at the first visible row.
        for (int s = 0; y0 + s < std::min(y1, h); ++s)
        {
            const int y = y0 + s;
            const float p = X[j] + static_cast<float>(s) * slant;
            const int ix = static_cast<int>(p);
            if (y < 0 || ix < 0 || ix >= w)
                continue;
            float t = static_cast<float>(s) / (2.0f * L[j]);
            // Opacity climbs to its peak at 80 % of the length and falls to 0 at the end: 0.4
            // gives 0.5, 0.8 gives 1 and 0.9 gives 0.5 again.
            t = t < 0.8f ? t * 1.25f : (t - 0.8f) * -5.0f + 1.0f;
            const float D = (1.0f - (p - static_cast<float>(ix))) * O[j] * t;
            auto blend = [&](unsigned short* px, int a)
            {
                // The two weights add up to 16383, but the shift divides by 16384, so even a = 0
                // darkens a little: 65535 becomes 65531. A stroke of zero opacity must therefore
                // return before it gets here, or the picture would not stay as it was.
                for (int ch = 0; ch < 3; ++ch)
                    px[ch] = static_cast<unsigned short>((px[ch] * (16383 - a) + colour[ch] * a) >> 14);
            };
            blend(pixel(ix, y), static_cast<int>(D * 16383.0f));
            // D already contains opacity and fade, and both are applied again here. At p = 10.25
            // with O = 0.4 and t = 1 the left column gets 0.3 and the right one 0.7 * 0.4 = 0.28.
            if (ix + 1 < w)
                blend(pixel(ix + 1, y), static_cast<int>((1.0f - D) * O[j] * t * 16383.0f));
        }
    };
    auto phase = [&](int first, int end)
    {
        for (size_t j = 0; j < todo.size(); ++j)
        {
            if (!todo[j])
                continue;
            const int y0 = static_cast<int>(Y[j]);
            const int y1 = y0 + static_cast<int>(2.0f * L[j]);
            // Takes strokes that lie wholly inside the range, in index order. The mark is cleared
            // when one is drawn, so the second phase does not paint it again.
            if (y0 >= first && y1 < end)
            {
                todo[j] = 0;
                draw(static_cast<int>(j));
            }
        }
    };
    for (int i = 0; i < n; i += 65536)
    {
        // The last batch ends at n - 1, which leaves out the final stroke. For 67,500 strokes the
        // first batch has 65,536 and the second runs from 65,536 to 67,499, that is 1,963 strokes.
        const int end = i + 65536 < n ? i + 65536 : n - 1;
        const float o = static_cast<float>(end - i + 1);
        const int count = end - i;
        X.assign(count, 0.0f);
        Y = O = L = X;
        todo.assign(count, 1);
        for (int j = 0; j < count; ++j)
        {
            // Each stroke takes three random numbers, in the order column, opacity, length.
            // Another order would give other strokes. The row comes from the index instead, so a
            // batch runs evenly from above the picture to below it.
            X[j] = (rng.R15() * 1.2f - 0.1f) * fw;
            Y[j] = (static_cast<float>(j) / o * 1.4f - 0.2f) * fh;
            O[j] = rng.R15() * 0.4f * (1.0f - (1.0f - c.p3));
            L[j] = std::max(1.0f, std::sqrt(c.psf) * (std::pow(fh, 0.6f) * (0.01f + 0.99f * c.p1)) *
                                      (rng.R15() * 0.5f + 0.5f));
        }
        // First phase: with 30 rows and four bands the borders are 0, 7, 15, 22 and 30. Strokes
        // that cross one, or start above the picture, are left for the wide range that follows,
        // and both phases end before the next batch begins.
        for (int b = 0; b < bands; ++b)
            phase(std::max(0, static_cast<int>(static_cast<float>(b) * fh / static_cast<float>(bands))),
                  std::min(h, static_cast<int>(fh * static_cast<float>(b + 1) / static_cast<float>(bands))));
        phase(-h, 2 * h);
    }
    return img;
}

ParamsPtr HatchingParams(const HatchingCase& c)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {c.p0, c.p1, c.p2, c.p3});
    P->previewscalingfactor = c.psf;
    return P;
}
} // namespace

using LightPaint = FilterTest;
using Hatching = FilterTest;

TEST_F(LightPaint, OneScaleMatchesTheFormulaAtEveryThreadCount)
{
    // p2 0.5 keeps the edge colours, 0 greys them, 1 doubles their spread; tall pictures give several
    // blend packs, each split into column classes.
    const LightPaintCase cases[] = {{0.75f, 0.25f, 0.5f, 0.0f, 1.0f},
                                    {0.75f, 0.0f, 0.0f, 0.3f, 0.5f},
                                    {0.5f, 0.1f, 1.0f, 0.2f, 1.0f},
                                    {1.0f, 0.6f, 0.3f, 0.0f, 0.8f}};
    const int shapes[][2] = {{13, 9}, {37, 140}, {1, 5}};
    for (const auto& shape : shapes)
        for (const LightPaintCase& c : cases)
        {
            const int w = shape[0], h = shape[1];
            const Image src = Noise(w, h, static_cast<unsigned>(w + 3 * h));
            // Worked out once for all thread counts, because unlike hatching this filter has to
            // give the same bytes with any of them.
            const Image expected = RefLightPaintOneScale(src, w, h, c);
            for (int threads : {1, 2, 3, 8})
            {
                MP_UI_SetIdealThreadCount(threads);
                ParamsPtr P = LightPaintParams(c, 0.0f);
                Image in = src, dst(src.size(), 9);
                ASSERT_EQ(RunKernel("MP_calcPixelLightPaint", in, dst, w, h, P.get()), 0);
                EXPECT_EQ(dst, expected) << w << "x" << h << " p2 " << c.p2 << " threads " << threads;
            }
            if (c.p2 == 0.0f && c.p4 == 0.0f)
            {
                for (size_t i = 0; i < expected.size(); i += 3)
                    ASSERT_TRUE(expected[i] == expected[i + 1] && expected[i] == expected[i + 2]);
            }
        }
}

TEST_F(LightPaint, NoGlowGivesTheWeightedSourceWhateverTheScales)
{
    const int w = 23, h = 17;
    struct Case
    {
        Image src;
        float p0, p1, p4;
    };
    // Gain 0 with the full source; a threshold above every gradient of soft ramps with gain 1.
    const Case cases[] = {{Noise(w, h), 0.0f, 0.3f, 1.0f}, {SoftRamps(w, h), 1.0f, 1.0f, 0.6f}};
    for (const Case& c : cases)
        for (float p3 : {0.0f, 0.5f, 1.0f})
        {
            ParamsPtr P = MakeParams();
            Sliders(P.get(), {c.p0, c.p1, 0.3f, p3, c.p4});
            Image in = c.src, dst(c.src.size(), 1);
            ASSERT_EQ(RunKernel("MP_calcPixelLightPaint", in, dst, w, h, P.get()), 0);
            // Without glow only p4 times the source is left. The number of scales then has nothing
            // to add up, so one expectation serves the three values of p3.
            for (size_t i = 0; i < dst.size(); ++i)
                ASSERT_EQ(dst[i], Sample(std::min(1.0f, c.p4 * (static_cast<float>(c.src[i]) * kInv))))
                    << "p0 " << c.p0 << " p3 " << p3 << " at " << i;
        }
}

TEST_F(LightPaint, ProgressAfterEdgesEachScaleAndTheBlend)
{
    MP_UI_SetIdealThreadCount(2);
    ParamsPtr P = LightPaintParams({0.75f, 0.25f, 0.5f, 0.0f, 1.0f}, 0.23f); // three scales
    Image src = Noise(12, 8), dst(src.size());
    ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelLightPaint", 12, 8, src.data(), dst.data(), 6, 6, P.get(), 3,
                                  0.2f, 0.5f),
              0);
    // As fractions of the span these are 0.25, 0.417, 0.583, 0.75 and 1. The three scales share
    // the half between the edges and the blend.
    const float expected[] = {0.2f + 0.25f * 0.5f, 0.2f + (0.5f / 3.0f + 0.25f) * 0.5f,
                              0.2f + (0.5f * 2.0f / 3.0f + 0.25f) * 0.5f, 0.2f + 0.75f * 0.5f, 0.2f + 0.5f};
    ASSERT_EQ(Posts().size(), 5u);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(Posts()[i].category, 3u);
        EXPECT_FLOAT_EQ(Posts()[i].value, expected[i]) << i;
    }
}

TEST_F(Hatching, MatchesTheTwoPhaseReference)
{
    // Slant -2 and +2 columns a row; wide, tall and low pictures, so strokes cross band borders and
    // the picture's edges.
    const HatchingCase cases[] = {
        {0.495f, 0.7f, 0.28f, 0.5f, 1.0f}, {0.2f, 1.0f, 0.0f, 1.0f, 0.6f}, {0.8f, 0.3f, 1.0f, 0.8f, 1.0f}};
    // A stroke covers at least two rows, and a picture 3 rows high cut into four bands has none
    // that holds one. With 4 or 8 threads the 64 x 3 picture is therefore painted by the second
    // phase alone.
    const int shapes[][2] = {{40, 30}, {9, 70}, {64, 3}};
    for (const auto& shape : shapes)
        for (const HatchingCase& c : cases)
        {
            const int w = shape[0], h = shape[1];
            const Image src = Noise(w, h, static_cast<unsigned>(5 * w + h));
            for (int threads : {1, 2, 4, 8})
            {
                MP_UI_SetIdealThreadCount(threads);
                ParamsPtr P = HatchingParams(c);
                Image in = src, dst(src.size(), 3);
                ASSERT_EQ(RunKernel("MP_calcPixelHatching", in, dst, w, h, P.get()), 0);
                EXPECT_EQ(dst, RefHatching(src, w, h, c, threads))
                    << w << "x" << h << " p0 " << c.p0 << " threads " << threads;
            }
        }
}

TEST_F(Hatching, StrokesBeyondOneBatchMatchTheReference)
{
    // 67,500 strokes: a full batch of 65,536 and a second one whose last stroke stays undrawn.
    const int w = 200, h = 70;
    const HatchingCase c{1.0f, 0.5f, 0.6f, 0.6f, 1.0f};
    const Image src = Noise(w, h, 12);
    for (int threads : {1, 8})
    {
        MP_UI_SetIdealThreadCount(threads);
        ParamsPtr P = HatchingParams(c);
        Image dst = src;
        ASSERT_EQ(RunKernel("MP_calcPixelHatching", dst, dst, w, h, P.get()), 0);
        EXPECT_EQ(dst, RefHatching(src, w, h, c, threads)) << "threads " << threads;
    }
}

TEST_F(Hatching, StrokesReachTheLastRowAndTheLastStrokeIsNotDrawn)
{
    const int w = 30, h = 20;
    const HatchingCase c{0.3f, 0.7f, 0.28f, 1.0f, 1.0f};
    ParamsPtr P = HatchingParams(c);
    const Image src = Noise(w, h, 4);
    Image dst = src;
    ASSERT_EQ(RunKernel("MP_calcPixelHatching", dst, dst, w, h, P.get()), 0);
    // A stroke of the first phase must end before its band does, so it gets no further than row h
    // - 2. Paint in the last row proves that the second phase ran.
    bool lastRowDrawn = false;
    for (int x = 0; x < w; ++x)
        for (int ch = 0; ch < 3; ++ch)
            lastRowDrawn |= dst[At(x, h - 1, w) + ch] != src[At(x, h - 1, w) + ch];
    EXPECT_TRUE(lastRowDrawn);
    // Three draws for each of the strokes 0 .. n - 2, none for the last.
    const int n = static_cast<int>(static_cast<float>(h + w) * 250.0f * (0.01f + 0.99f * c.p0));
    atest::Lcg rng(0x12345678u);
    for (int i = 0; i < 3 * (n - 1); ++i)
        rng.Next();
    EXPECT_EQ(static_cast<uint32_t>(MP_UI_GetRandomSeed()), rng.state);
}

TEST_F(Hatching, ZeroIntensityLeavesThePictureAndRunsRepeatAfterOtherDraws)
{
    const int w = 21, h = 15;
    const Image src = Noise(w, h, 8);
    {
        ParamsPtr P = HatchingParams({0.6f, 0.7f, 0.28f, 0.0f, 1.0f});
        Image in = src, dst(src.size(), 5);
        ASSERT_EQ(RunKernel("MP_calcPixelHatching", in, dst, w, h, P.get()), 0);
        EXPECT_EQ(dst, src);
    }
    ParamsPtr P = HatchingParams({0.6f, 0.7f, 0.4f, 0.7f, 1.0f});
    Image first = src;
    ASSERT_EQ(RunKernel("MP_calcPixelHatching", first, first, w, h, P.get()), 0);
    EXPECT_NE(first, src);
    // Another filter's draws and a stray seed in between change nothing.
    MP_UI_SetRandomSeed(987654);
    ParamsPtr R = MakeParams();
    Sliders(R.get(), {0.5f, 0.5f, 0.5f, 0.5f});
    Image other = src;
    ASSERT_EQ(RunKernel("MP_calcPixelRain", other, other, w, h, R.get()), 0);
    Image second = src;
    ASSERT_EQ(RunKernel("MP_calcPixelHatching", second, second, w, h, P.get()), 0);
    // Holds only if the kernel sets its own seed at the start of a run instead of going on from
    // the state it finds.
    EXPECT_EQ(second, first);
}
} // namespace artwork_lightpaint_hatching_test
