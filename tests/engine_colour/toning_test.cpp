// Sepia, bleaching tint, colour mix, colour filter and the blend with the unprocessed image by name,
// against references written from their formulas (Q14 integer arithmetic bit for bit).
#include <cmath>
#include <cstdint>
#include <string>

#include "hue_toning_support.h"
#include "kernels/MP_kernels.h"
#include "kernels/MP_registry.h"

using namespace htest;

namespace
{
// Runs the colour kernels by name on small images and compares each output sample with a reference
// computed in the test from the same parameters. A setup function fills a parameter block,
// RunPixels, ExpectPixels or RunKernel runs the kernel, and a lambda or loop recomputes the
// expected pixel. Further tests vary image shape, thread count and panorama mode, check how often
// progress is posted, and check when a kernel is reported as needed. The original blend has its
// own loops because its destination is also an input, so a copy of that image must be kept for the
// reference.
class Toning : public FilterTest
{
};

// Stores a colour in columns 2 to 4 of a parameter row. The setups here use row 1, also for sepia,
// whose mask curve sits in row 0.
void Colour(MP_Params* P, int row, float r, float g, float b)
{
    P->p[row][2] = r;
    P->p[row][3] = g;
    P->p[row][4] = b;
}

// The order matters: the progress test picks these setups by index 0 to 3 and pairs each with a
// kernel name written out there. A new entry belongs at the end, or those indices must move with
// it.
const Driver kToningDrivers[] = {
    {"MP_calcPixelSepia",
     [](MP_Params* P)
     {
         SetCurve(P, 0, kBumpy);
         Colour(P, 1, 0.9f, 0.8f, 0.6f);
     }},
    {"MP_calcPixelColorTint",
     [](MP_Params* P)
     {
         // The strength goes to row 0 and the mask curve to row 1, the reverse of sepia, which has
         // no slider and keeps its curve in row 0.
         Sliders(P, {0.6f});
         SetCurve(P, 1, kBumpy);
     }},
    {"MP_calcPixelColorMix",
     [](MP_Params* P)
     {
         Sliders(P, {0.7f});
         Colour(P, 1, 0.9f, 0.7f, 0.3f);
     }},
    {"MP_calcPixelColorFilter",
     [](MP_Params* P) {
         // The order is hue, intensity, decolour, as in the filter test below.
         Sliders(P, {0.37f, 0.4f, 0.3f});
     }},
};

struct Lum
{
    // These sum to 1 as floats, but truncated to Q14 they give 16382 of 16384, so white has
    // luminance 65527 and not 65535.
    float r = 0.299f, g = 0.587f, b = 0.114f;
};

// Sepia in Q14, from its description; 64-bit products and a clamp at both ends.
PixelRef SepiaRef(const float (&curve)[12], float cr, float cg, float cb, Lum lum = {})
{
    const std::vector<float> M = MaskTable(curve);
    const float a = (cr + cg + cb) / 3.0f;
    // Each factor is the channel's distance from the colour's mean, plus 1, so a grey colour gives
    // 16383 three times. For (3, -2, 0.5) the mean is 0.5 and the factors are 57340, -24574 and
    // 16383; 57340 times a bright luminance no longer fits a signed 32-bit integer.
    const int64_t k[3] = {static_cast<int>((cr - a + 1.0f) * 16383.0f),
                          static_cast<int>((cg - a + 1.0f) * 16383.0f),
                          static_cast<int>((cb - a + 1.0f) * 16383.0f)};
    const int64_t w[3] = {static_cast<int>(lum.r * 16384.0f), static_cast<int>(lum.g * 16384.0f),
                          static_cast<int>(lum.b * 16384.0f)};
    // The mask table and both arrays are captured by copy, since the returned function is called
    // after these locals are gone.
    return [M, k, w](unsigned short R, unsigned short G, unsigned short B, unsigned short* out)
    {
        const int64_t in[3] = {R, G, B};
        // The cap protects the table lookup. The default weights cannot pass 65527, but weights of
        // 0.9 each would give 176937 for white.
        const int64_t L = std::min<int64_t>(65535, (w[0] * R + w[1] * G + w[2] * B) >> 14);
        const int64_t m = static_cast<int>(M[L] * 16384.0f);
        for (int c = 0; c < 3; ++c)
        {
            // The toned value is shifted down before it is multiplied by the mask, so there are
            // two truncations. Merging them into one shift could change the last bit, and the
            // comparison is exact.
            const int64_t v = (in[c] * (16384 - m) + m * ((k[c] * L) >> 14)) >> 14;
            out[c] = static_cast<unsigned short>(std::max<int64_t>(0, std::min<int64_t>(65535, v)));
        }
    };
}

// Six RGB pixels: black, white, a mid grey, pure red, a blue with green at 1, and a very dark one.
// Black matters for the colour filter, which divides by the pixel's mean.
const Image kEdgePixels = {0,     0, 0, 65535, 65535, 65535, 30000, 30000, 30000,
                           65535, 0, 0, 0,     1,     65535, 257,   261,   5};
} // namespace

TEST_F(Toning, EveryDriverGivesTheSameBytesOnEveryShapeAndThreadCount)
{
    // Width comes first. Several shapes have fewer rows than the largest thread count used below,
    // 8, so there is not a row for each thread.
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}, {3, 130}};
    ExpectSameBytesEverywhere(kToningDrivers, shapes);
}

// The blend reads the image so far from the destination: apart means a different destination, so the
// sweep runs with two images and compares the thread counts.
TEST_F(Toning, OriginalBlendGivesTheSameBytesOnEveryShapeAndThreadCount)
{
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}, {3, 130}};
    for (const auto& shape : shapes)
        for (int pano : {0, 1})
        {
            const int w = shape[0], h = shape[1];
            MP_UI_SetPanoramaMode(pano);
            const Image original = Noise(w, h, 11), sofar = Noise(w, h, 12);
            Image reference;
            for (int threads : {1, 2, 8})
            {
                MP_UI_SetIdealThreadCount(threads);
                ParamsPtr P = MakeParams();
                Sliders(P.get(), {0.8f});
                SetCurve(P.get(), 1, kBumpy);
                // Fresh copies for each run: the kernel overwrites dst, and a second run on the
                // result would blend twice.
                Image src = original, dst = sofar;
                ASSERT_EQ(RunKernel("MP_calcPixelOriginalBlend", src, dst, w, h, P.get()), 0);
                EXPECT_EQ(src, original);
                // The run with one thread comes first and becomes the reference for 2 and 8
                // threads. It is declared inside the panorama loop, so the two modes are not
                // compared with each other.
                if (reference.empty())
                    reference = dst;
                else
                    EXPECT_EQ(dst, reference) << w << "x" << h << " pano " << pano << " threads " << threads;
            }
        }
}

TEST_F(Toning, SepiaIsTheQ14BlendTowardTheTonedLuminance)
{
    struct Case
    {
        const char* what;
        const float* curve;
        float colour[3];
    };
    const Case cases[] = {
        {"mask 0", kFlatZero, {0.9f, 0.8f, 0.6f}},
        {"mask 1, default colour", kFlatOne, {0.9f, 0.8f, 0.6f}},
        {"mask 1, grey colour", kFlatOne, {0.4f, 0.4f, 0.4f}},
        {"bumpy mask, green colour", kBumpy, {0.3f, 0.9f, 0.2f}},
        // A photo style may pass a colour beyond 0..1: channels are held within the sample range.
        {"colour beyond 0..1", kFlatOne, {3.0f, -2.0f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        // The case table holds the curve as a plain pointer, while the helpers take a reference to
        // an array of 12 floats. The cast restores that type, so any curve added to the table must
        // have exactly 12 values.
        const float(&curve)[12] = *reinterpret_cast<const float(*)[12]>(c.curve);
        ExpectPixels(
            "MP_calcPixelSepia",
            [&](MP_Params* P)
            {
                SetCurve(P, 0, curve);
                Colour(P, 1, c.colour[0], c.colour[1], c.colour[2]);
            },
            SepiaRef(curve, c.colour[0], c.colour[1], c.colour[2]), kEdgePixels, c.what);
    }

    // Mask 0 is the source exactly.
    auto mask0 = [](MP_Params* P)
    {
        SetCurve(P, 0, kFlatZero);
        Colour(P, 1, 0.9f, 0.8f, 0.6f);
    };
    const Image noise = Noise(9, 1, 4);
    // Equality can be exact because a mask of 0 leaves (in * 16384) >> 14, which returns the input
    // without loss.
    EXPECT_EQ(RunPixels("MP_calcPixelSepia", mask0, noise), noise);

    // The default colour's factors are 18567, 16929 and 13652 (16383, not 16384): a grey of 30000 has
    // Q14 luminance 29996 (weights 4898 + 9617 + 1867 = 16382) and becomes (33992, 30993, 24994); white
    // saturates red and green and keeps blue at 54600.
    auto mask1 = [](MP_Params* P)
    {
        SetCurve(P, 0, kFlatOne);
        Colour(P, 1, 0.9f, 0.8f, 0.6f);
    };
    EXPECT_EQ(RunPixels("MP_calcPixelSepia", mask1, {30000, 30000, 30000, 65535, 65535, 65535}),
              (Image{33992, 30993, 24994, 65535, 65535, 54600}));
    // A grey colour: (16383 L) >> 14 in every channel; L = 29996 gives 29994, L = 30673 gives 30671.
    auto grey = [](MP_Params* P)
    {
        SetCurve(P, 0, kFlatOne);
        Colour(P, 1, 0.5f, 0.5f, 0.5f);
    };
    EXPECT_EQ(RunPixels("MP_calcPixelSepia", grey, {30000, 30000, 30000, 1000, 50000, 9000}),
              (Image{29994, 29994, 29994, 30671, 30671, 30671}));
}

TEST_F(Toning, ColorTintBleachesTowardWhite)
{
    struct Case
    {
        float beta;
        const float* curve;
    };
    const Case cases[] = {{1.0f, kFlatOne}, {0.0f, kFlatOne}, {0.4f, kBumpy}, {0.7f, kDiagonal}};
    for (const Case& c : cases)
    {
        const float(&curve)[12] = *reinterpret_cast<const float(*)[12]>(c.curve);
        const std::vector<float> M = MaskTable(curve);
        const int w[3] = {static_cast<int>(0.299f * 16384.0f), static_cast<int>(0.587f * 16384.0f),
                          static_cast<int>(0.114f * 16384.0f)};
        ExpectPixels(
            "MP_calcPixelColorTint",
            [&](MP_Params* P)
            {
                Sliders(P, {c.beta});
                SetCurve(P, 1, curve);
            },
            [&](unsigned short R, unsigned short G, unsigned short B, unsigned short* out)
            {
                // No cap is needed on this index, since the default Q14 weights reach at most
                // 65527.
                const float m = M[(w[0] * R + w[1] * G + w[2] * B) >> 14];
                // Together with the added term this is in + m * beta * (65535 - in). With mask 1
                // and beta 0.4, a sample of 30000 becomes 18000 + 26214 = 44214.
                const float factor = (1.0f - m) + m * (1.0f - c.beta);
                const float add = (c.beta * 65535.0f) * m;
                const unsigned short in[3] = {R, G, B};
                for (int i = 0; i < 3; ++i)
                    out[i] = Level(static_cast<float>(in[i]) * factor + add);
            },
            kEdgePixels, std::to_string(c.beta));
    }
    // At full strength and mask 1 the factor is 0 and the added term 65535, so the input drops
    // out. At strength 0, further down, the factor is 1 and nothing is added, so the input returns
    // unchanged.
    const Image noise = Noise(7, 1, 8);
    EXPECT_EQ(RunPixels(
                  "MP_calcPixelColorTint",
                  [](MP_Params* P)
                  {
                      Sliders(P, {1.0f});
                      SetCurve(P, 1, kFlatOne);
                  },
                  noise),
              Image(noise.size(), 65535));
    EXPECT_EQ(RunPixels(
                  "MP_calcPixelColorTint",
                  [](MP_Params* P)
                  {
                      Sliders(P, {0.0f});
                      SetCurve(P, 1, kFlatOne);
                  },
                  noise),
              noise);
}

TEST_F(Toning, ColorMixMatchesThePixelLuminance)
{
    struct Case
    {
        float s;
        float colour[3];
    };
    // Strength 1 drops the source pixel and leaves only the scaled colour; strength 0 must ignore
    // the colour. The bluish colour has lambda 0.4096, so its blue is about 2.44 times the
    // luminance and passes the top of the range for white.
    const Case cases[] = {{1.0f, {0.0f, 0.0f, 0.0f}},
                          {0.5f, {0.9f, 0.7f, 0.3f}},
                          {1.0f, {0.2f, 0.4f, 1.0f}},
                          {0.0f, {1.0f, 0.0f, 0.0f}}};
    for (const Case& c : cases)
        ExpectPixels(
            "MP_calcPixelColorMix",
            [&](MP_Params* P)
            {
                Sliders(P, {c.s});
                Colour(P, 1, c.colour[0], c.colour[1], c.colour[2]);
            },
            [&](unsigned short R, unsigned short G, unsigned short B, unsigned short* out)
            {
                float col[3] = {c.colour[0], c.colour[1], c.colour[2]};
                // A colour of length zero has no direction to scale, so it is replaced by equal
                // channels of 1/sqrt(3).
                if (col[0] * col[0] + col[1] * col[1] + col[2] * col[2] <= 0.0f)
                    col[0] = col[1] = col[2] = 0.57734996f;
                // Dividing by the colour's own luminance makes the result match the pixel's. The
                // added 0.001 keeps the divisor above zero for very dark colours and costs a
                // little brightness.
                const float lambda = 0.299f * col[0] + 0.587f * col[1] + 0.114f * col[2] + 0.001f;
                const float k = (1.0f / lambda) * c.s;
                const float x[3] = {R * kInv, G * kInv, B * kInv};
                const float Y = 0.299f * x[0] + 0.587f * x[1] + 0.114f * x[2];
                for (int i = 0; i < 3; ++i)
                    out[i] = Sample(x[i] * (1.0f - c.s) + col[i] * (k * Y));
            },
            kEdgePixels, std::to_string(c.s));

    // A black colour acts as the neutral one: at strength 1 every pixel is a grey just below its
    // luminance Y (Y / (Y-weight sum + 0.001 / 0.57735)).
    const Image in = {60000, 20000, 5000, 1000, 50000, 30000};
    const Image out = RunPixels(
        "MP_calcPixelColorMix",
        [](MP_Params* P)
        {
            Sliders(P, {1.0f});
            Colour(P, 1, 0.0f, 0.0f, 0.0f);
        },
        in);
    for (size_t i = 0; i < in.size(); i += 3)
    {
        // For the first pixel Y is 30250 and the expected grey about 30198, between the bounds
        // 30159 and 30250.
        const float Y = 0.299f * in[i] + 0.587f * in[i + 1] + 0.114f * in[i + 2];
        EXPECT_EQ(out[i], out[i + 1]);
        EXPECT_EQ(out[i], out[i + 2]);
        EXPECT_LT(out[i], Y);
        EXPECT_GT(out[i], Y * 0.997f);
    }
}

TEST_F(Toning, ColorFilterSeesThroughTheSectorColour)
{
    // Red, yellow, green, cyan, blue and magenta in wheel order, with 0.1 in place of 0.
    // Neighbours in the table are blended, and the last one wraps to the first.
    static const float kSector[6][3] = {{1, 0.1f, 0.1f}, {1, 1, 0.1f},    {0.1f, 1, 0.1f},
                                        {0.1f, 1, 1},    {0.1f, 0.1f, 1}, {1, 0.1f, 1}};
    struct Case
    {
        float hue, intensity, decolour;
        float approx[3]; // the filter weights, written out
    };
    const Case cases[] = {
        {0.0f, 0.25f, 0.0f, {1.0f, 0.1f, 0.1f}}, // hue 0 at intensity 0.25: the pure red filter
        {0.0f, 0.25f, 1.0f, {1.0f, 0.1f, 0.1f}},
        {0.0f, 0.3f, 0.0f, {1.1f, 0.02f, 0.02f}},  // default intensity
        {1.0f, 0.3f, 0.0f, {1.1f, 0.02f, 0.02f}},  // the right end of the wheel is red again
        {0.25f, 0.25f, 0.5f, {0.55f, 1.0f, 0.1f}}, // h = 1.5: halfway yellow to green
        {0.5f, 0.0f, 0.2f, {0.5f, 0.5f, 0.5f}},    // intensity 0: a neutral filter
        {0.6f, 0.5f, 0.0f, {-0.3f, 0.42f, 1.5f}},  // h = 3.6, e = 2: cyan toward blue, exaggerated
        // A style's hue left of the wheel: the sector counted from its end (-1.5: magenta toward red).
        {-0.25f, 0.25f, 0.0f, {1.0f, 0.1f, 0.55f}},
    };
    for (const Case& c : cases)
    {
        const float h = 6.0f * c.hue;
        // The cast truncates towards zero, while d below uses floor. For hue -0.25, h is -1.5,
        // whole is -1, the sectors are 5 and 0, and d is 0.5: halfway from magenta to red. Using
        // floor here as well would pick blue and magenta. Adding 6 is needed because -1 % 6 is -1
        // in C++.
        const int whole = static_cast<int>(h);
        const int k = (whole % 6 + 6) % 6, k2 = ((whole + 1) % 6 + 6) % 6;
        const float d = h - std::floor(h), e = 4.0f * c.intensity;
        float f[3];
        for (int i = 0; i < 3; ++i)
        {
            // Intensity stretches the weights away from 0.5. For hue 0.6 the blend of cyan and
            // blue is (0.1, 0.46, 1); with e = 2 it is doubled and 0.5 subtracted, giving (-0.3,
            // 0.42, 1.5).
            f[i] = ((1.0f - d) * kSector[k][i] + d * kSector[k2][i]) * e + (1.0f - e) * 0.5f;
            EXPECT_NEAR(f[i], c.approx[i], 1e-5f) << c.hue << " weight " << i;
        }
        ExpectPixels(
            "MP_calcPixelColorFilter",
            [&](MP_Params* P) {
                Sliders(P, {c.hue, c.intensity, c.decolour});
            },
            [&](unsigned short R, unsigned short G, unsigned short B, unsigned short* out)
            {
                const float S = f[0] + f[1] + f[2];
                // Dividing by the sum of the weights lets a grey pixel keep its level. A sum of
                // zero or less skips the division.
                const float n = S > 0.0f ? 1.0f / S : 1.0f;
                const float q = 1.0f - c.decolour;
                const float in[3] = {static_cast<float>(R), static_cast<float>(G), static_cast<float>(B)};
                // Only the top is held here. With a red weight of -0.3 and a sum of 1.62, pure red
                // gives t of about -12136, which goes on into Level.
                const float t = std::min(65535.0f, (f[0] * in[0] + f[1] * in[1] + f[2] * in[2]) * n);
                // The floor avoids 0 / 0 for black, where t is 0 and the result stays 0.
                const float mu = std::max(0.001f, (in[0] + in[1] + in[2]) * 0.33333f);
                for (int i = 0; i < 3; ++i)
                    out[i] = Level(in[i] * (t / mu * q) + t * (1.0f - q));
            },
            kEdgePixels, "hue " + std::to_string(c.hue));
    }
    auto run = [](float hue, float intensity, float decolour, Image in)
    {
        return RunPixels(
            "MP_calcPixelColorFilter",
            [=](MP_Params* P) {
                Sliders(P, {hue, intensity, decolour});
            },
            in);
    };
    // The weights 1, 0.1 and 0.1 sum to 1.2, so t = 6000 / 1.2 = 5000. The mean is about 20000, so
    // without decolouring green is scaled by 0.25 to 15000; with full decolouring each channel
    // becomes t.
    EXPECT_EQ(run(0.0f, 0.25f, 0.0f, {0, 60000, 0}), (Image{0, 15000, 0}));
    EXPECT_EQ(run(0.0f, 0.25f, 1.0f, {0, 60000, 0}), (Image{5000, 5000, 5000}));
    const Image noise = Noise(11, 1, 2);
    EXPECT_EQ(run(1.0f, 0.3f, 0.2f, noise), run(0.0f, 0.3f, 0.2f, noise));
}

TEST_F(Toning, OriginalBlendPullsTowardOrPushesAwayFromTheOriginal)
{
    const int w = 13, h = 9;
    const Image original = Noise(w, h, 21), sofar = Noise(w, h, 22);
    struct Case
    {
        float slider;
        const float* curve;
    };
    const Case cases[] = {
        {0.5f, kFlatOne}, {1.0f, kFlatOne}, {0.0f, kFlatOne}, {0.8f, kBumpy}, {0.2f, kDiagonal}};
    for (const Case& c : cases)
    {
        const float(&curve)[12] = *reinterpret_cast<const float(*)[12]>(c.curve);
        const std::vector<float> M = MaskTable(curve);
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {c.slider});
        SetCurve(P.get(), 1, curve);
        Image src = original, dst = sofar;
        ASSERT_EQ(RunKernel("MP_calcPixelOriginalBlend", src, dst, w, h, P.get()), 0);
        // Maps the slider to -1..1. At 0.5 the image so far stays, at 1 the original replaces it,
        // and at 0 the result is 2 * sofar - original, pushed away from the original by the full
        // difference.
        const float b = 2.0f * c.slider - 1.0f;
        for (size_t i = 0; i < dst.size(); i += 3)
        {
            const float cur[3] = {static_cast<float>(sofar[i]), static_cast<float>(sofar[i + 1]),
                                  static_cast<float>(sofar[i + 2])};
            // The mask is looked up from the image so far, not from the original, and the
            // luminance is a float sum truncated to an index, unlike the Q14 sum of sepia and
            // tint.
            const float m = M[static_cast<int>(0.299f * cur[0] + 0.587f * cur[1] + 0.114f * cur[2])];
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(dst[i + k],
                          Level(cur[k] * (1.0f - m) + (original[i + k] * b + cur[k] * (1.0f - b)) * m))
                    << c.slider << " pixel " << i / 3;
        }
        if (c.curve == kFlatOne && c.slider == 1.0f)
        {
            EXPECT_EQ(dst, original);
        }
        if (c.curve == kFlatOne && c.slider == 0.5f)
        {
            for (size_t i = 0; i < dst.size(); ++i)
                ASSERT_NEAR(dst[i], sofar[i], 1);
        }
        if (c.curve == kFlatOne && c.slider == 0.0f)
        {
            // The samples are promoted to int, so the difference can go below 0 or above 65535
            // before the clamp.
            for (size_t i = 0; i < dst.size(); ++i)
                ASSERT_NEAR(dst[i], std::clamp(2 * sofar[i] - original[i], 0, 65535), 1);
        }
    }
}

// Luminance weights summing above 1 (a direct caller's block) keep the table index in range: the
// luminance level is held at 65535.
TEST_F(Toning, LuminanceAboveTheTableIsHeldAtItsEnd)
{
    Lum heavy{0.9f, 0.9f, 0.9f};
    auto heavyBlock = [&](MP_Params* P)
    {
        P->lumr = heavy.r;
        P->lumg = heavy.g;
        P->lumb = heavy.b;
    };
    ExpectPixels(
        "MP_calcPixelSepia",
        [&](MP_Params* P)
        {
            heavyBlock(P);
            SetCurve(P, 0, kBumpy);
            Colour(P, 1, 0.9f, 0.8f, 0.6f);
        },
        SepiaRef(kBumpy, 0.9f, 0.8f, 0.6f, heavy), kEdgePixels, "heavy weights");
    const std::vector<float> M = MaskTable(kBumpy);
    // With these weights both greys lie above the table, 40000 giving a level of 107995, so the
    // expected values below need only the last mask entry.
    const Image in = {65535, 65535, 65535, 40000, 40000, 40000};
    const Image tint = RunPixels(
        "MP_calcPixelColorTint",
        [&](MP_Params* P)
        {
            heavyBlock(P);
            Sliders(P, {0.5f});
            SetCurve(P, 1, kBumpy);
        },
        in);
    for (size_t i = 0; i < in.size(); ++i)
    {
        const float m = M[65535];
        EXPECT_EQ(tint[i], Level(in[i] * ((1.0f - m) + m * 0.5f) + 0.5f * 65535.0f * m));
    }
    ParamsPtr P = MakeParams();
    heavyBlock(P.get());
    Sliders(P.get(), {1.0f});
    SetCurve(P.get(), 1, kBumpy);
    Image original = {100, 200, 300, 100, 200, 300}, sofar = in;
    ASSERT_EQ(RunKernel("MP_calcPixelOriginalBlend", original, sofar, 2, 1, P.get()), 0);
    // Slider 1 gives the original a share of m and the earlier image 1 - m. The earlier image is
    // read from in, because sofar now holds the result.
    for (size_t i = 0; i < in.size(); ++i)
        EXPECT_EQ(sofar[i], Level(in[i] * (1.0f - M[65535]) + original[i] * M[65535]));
}

TEST_F(Toning, ProgressAfterEveryEighthOrFourthPack)
{
    // Nine packs run past the eighth, so the interval of 8 is reached, and the filter's interval
    // of 4 is reached twice.
    const int h = 64 * 8 * 9; // nine packs at 8 threads
    EXPECT_EQ(PostsOfTallRun("MP_calcPixelSepia", kToningDrivers[0].setup, h), PackPosts(h, 8));
    EXPECT_EQ(PostsOfTallRun("MP_calcPixelColorTint", kToningDrivers[1].setup, h), PackPosts(h, 8));
    EXPECT_EQ(PostsOfTallRun("MP_calcPixelColorMix", kToningDrivers[2].setup, h), PackPosts(h, 8));
    EXPECT_EQ(PostsOfTallRun("MP_calcPixelColorFilter", kToningDrivers[3].setup, h), PackPosts(h, 4));
    EXPECT_EQ(PostsOfTallRun(
                  "MP_calcPixelOriginalBlend", [](MP_Params* P) { Sliders(P, {0.7f}); }, h),
              PackPosts(h, 8));
}

TEST_F(Toning, NeutralTintAndMixAreNotNeededButDirectCallsRun)
{
    struct Case
    {
        const char* name;
        MP_KernelFunction* f;
        float neutral, needed;
    };
    // The neutral tint is small but not zero, so the test requires a tolerance there: 0.0005
    // counts as neutral and 0.01 does not. For the mix, 0.0001 must already count as needed.
    const Case cases[] = {{"MP_calcPixelColorTint", MP_calcPixelColorTint, 0.0005f, 0.01f},
                          {"MP_calcPixelColorMix", MP_calcPixelColorMix, 0.0f, 0.0001f}};
    for (const Case& c : cases)
    {
        ParamsPtr P = MakeParams();
        if (c.f == MP_calcPixelColorTint)
            SetCurve(P.get(), 1, kFlatOne);
        else
            Colour(P.get(), 1, 0.9f, 0.2f, 0.1f);
        P->p[0][0] = c.neutral;
        EXPECT_EQ(MP_UI_isKernelExecutionNeeded(c.name, P.get()), 0) << c.name;
        P->p[0][0] = c.needed;
        EXPECT_EQ(MP_UI_isKernelExecutionNeeded(c.name, P.get()), 1) << c.name;
        // Back to the neutral value, so that the direct call runs with the setting for which the
        // query answered 0.
        P->p[0][0] = c.neutral;
        // The destination starts with a marker value; a kernel that returned 0 without writing
        // would leave it intact and fail the last check.
        Image src = Noise(5, 4, 1), dst(src.size(), 12345);
        ASSERT_EQ(c.f(5, 4, src.data(), dst.data(), 6, 6, P.get()), 0);
        EXPECT_NE(dst, Image(src.size(), 12345)) << c.name;
    }
}
