// Hue, saturation and lightness by name: the masked rotation and offsets, and the change scaled by the
// closeness to a picked colour, against references written from their descriptions.
#include <cmath>
#include <string>

#include "hue_toning_support.h"
#include "kernels/MP_kernels.h"
#include "kernels/MP_registry.h"

using namespace htest;

namespace
{
// Checks two hue, saturation and value kernels against PixelRef closures, which take one pixel and
// write the expected one. HslRef and AdjustRef share one path: convert to Hsv, move hue,
// saturation and value, limit them, convert back and quantise. They differ in how the change is
// held back, by blending under a luminance mask in the first and by scaling the change itself with
// a closeness factor in the second. Rows written by AdjustRows must match what AdjustRef reads
// from the same Adjust. The closing tests cover progress posts and the registry's neutral rule.
class HslTest : public FilterTest
{
};

// Adds or removes one turn at most, which is enough for a hue in 0..360 moved by up to 180
// degrees: -30 gives 330 and 360 gives 0.
float Wrap(float h)
{
    return h < 0.0f ? h + 360.0f : (h >= 360.0f ? h - 360.0f : h);
}

PixelRef HslRef(float p0, float p1, float p2, const float (&curve)[12], float lumr = 0.299f,
                float lumg = 0.587f, float lumb = 0.114f)
{
    const std::vector<float> M = MaskTable(curve);
    return [=](unsigned short R, unsigned short G, unsigned short B, unsigned short* out)
    {
        const float c[3] = {R * kInv, G * kInv, B * kInv};
        const Hsv in = RefHsv(c[0], c[1], c[2]);
        // Sliders are offsets around 0.5: 0.5 adds nothing, 1 adds 1 and 0 takes 1 away.
        // Saturation is held at 0.001 or more, so even a grey counts as slightly coloured.
        const float S = std::min(1.0f, std::max(0.001f, in.s + (2.0f * p1 - 1.0f)));
        const float V = std::min(1.0f, std::max(0.0f, in.v + (2.0f * p2 - 1.0f)));
        float n[3] = {c[0], c[1], c[2]};
        RefRgb(Wrap(in.h + (p0 - 0.5f) * 360.0f), S, V, n);
        // The mask follows the luminance of the input, not of the changed colour, and the index is
        // limited because heavy weights can exceed the table.
        const float y = (lumr * c[0] + lumg * c[1] + lumb * c[2]) * 65535.0f;
        const float k = M[static_cast<size_t>(std::min(65535, static_cast<int>(y)))];
        for (int i = 0; i < 3; ++i)
            out[i] = Sample(c[i] * (1.0f - k) + n[i] * k);
    };
}

struct Adjust
{
    float turn = 0.5f, sat = 0.5f, val = 0.5f, tol = 0.5f;
    float pick[3] = {1.0f, 0.0f, 0.0f};
};

void AdjustRows(MP_Params* P, const Adjust& a)
{
    Sliders(P, {a.turn, a.sat, a.val, a.tol});
    P->p[4][2] = a.pick[0];
    P->p[4][3] = a.pick[1];
    P->p[4][4] = a.pick[2];
}

PixelRef AdjustRef(const Adjust& a)
{
    return [=](unsigned short R, unsigned short G, unsigned short B, unsigned short* out)
    {
        // A higher tolerance slider narrows the range of hues. Closeness reaches 0 at 360 * (1 -
        // tau) degrees from the pick: 162 for slider 0, about 27.6 for 0.5 and 18 for 1.
        const float tau = std::pow(a.tol, 0.1f) * 0.4f + 0.55f;
        const Hsv pick = RefHsv(a.pick[0], a.pick[1], a.pick[2]);
        const float c[3] = {R * kInv, G * kInv, B * kInv};
        const Hsv in = RefHsv(c[0], c[1], c[2]);
        const float apart = std::fabs(pick.h - in.h);
        // Takes the shorter way round the circle, so hues 350 and 10 are 20 degrees apart.
        const float dh = std::min(apart, 360.0f - apart);
        // The hue term is 1 at the picked hue; differences in saturation and value reduce the
        // product further, so only the exact pick gets the full change.
        const float s = std::max(0.0f, 1.0f - dh / 360.0f - tau) / (1.0f - tau) *
                        (1.0f - std::fabs(pick.s - in.s)) * (1.0f - std::fabs(pick.v - in.v));
        const float S = std::min(1.0f, std::max(0.001f, in.s + 2.0f * (2.0f * a.sat - 1.0f) * s * in.s));
        const float V = std::min(1.0f, std::max(0.0f, in.v + 0.25f * (2.0f * a.val - 1.0f) * s));
        float n[3] = {c[0], c[1], c[2]};
        RefRgb(Wrap(in.h + (a.turn - 0.5f) * 360.0f * s), S, V, n);
        for (int i = 0; i < 3; ++i)
            out[i] = Sample(n[i]);
    };
}

const Image kHslPixels = {0,     0,     0,     65535, 65535, 65535, 30000, 30000, 30000, 30,  30,    30,
                          50000, 10000, 10000, 50000, 40000, 10000, 10000, 50000, 10000, 0,   40000, 40000,
                          20000, 20000, 60000, 60000, 5000,  40000, 65535, 0,     1,     257, 261,   5};

const Driver kHslDrivers[] = {
    {"MP_calcPixelHSL",
     [](MP_Params* P)
     {
         Sliders(P, {0.7f, 0.35f, 0.6f});
         SetCurve(P, 3, kBumpy);
     }},
    {"MP_calcPixelAdjustHSL",
     [](MP_Params* P)
     {
         Adjust a;
         a.turn = 0.8f;
         a.sat = 0.3f;
         a.val = 0.7f;
         a.tol = 0.2f;
         a.pick[1] = 0.4f;
         AdjustRows(P, a);
     }},
};
} // namespace

TEST_F(HslTest, EveryDriverGivesTheSameBytesOnEveryShapeAndThreadCount)
{
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}, {3, 130}};
    ExpectSameBytesEverywhere(kHslDrivers, shapes);
}

TEST_F(HslTest, HslRotatesAndOffsetsUnderTheMask)
{
    struct Case
    {
        float p[3];
        const float* curve;
    };
    // The first case moves nothing under a full mask; the last moves everything under a zero mask
    // and must still return the input.
    const Case cases[] = {{{0.5f, 0.5f, 0.5f}, kFlatOne},  {{0.75f, 0.5f, 0.5f}, kFlatOne},
                          {{0.5f, 1.0f, 0.5f}, kBumpy},    {{0.5f, 0.0f, 1.0f}, kFlatOne},
                          {{0.1f, 0.7f, 0.3f}, kDiagonal}, {{0.9f, 0.2f, 0.8f}, kFlatZero}};
    for (const Case& c : cases)
    {
        // Case holds a plain pointer, but HslRef takes a reference to 12 floats; the cast is valid
        // only while each curve is an array of that size.
        const float(&curve)[12] = *reinterpret_cast<const float(*)[12]>(c.curve);
        ExpectPixels(
            "MP_calcPixelHSL",
            [&](MP_Params* P)
            {
                Sliders(P, {c.p[0], c.p[1], c.p[2]});
                SetCurve(P, 3, curve);
            },
            HslRef(c.p[0], c.p[1], c.p[2], curve), kHslPixels, "hue " + std::to_string(c.p[0]));
    }
    auto run = [](float p0, float p1, float p2, Image in)
    {
        return RunPixels(
            "MP_calcPixelHSL",
            [=](MP_Params* P)
            {
                Sliders(P, {p0, p1, p2});
                SetCurve(P, 3, kFlatOne);
            },
            in);
    };
    // Unchanged hue, saturation and value: greys lose 0.001 in green and blue.
    EXPECT_EQ(run(0.5f, 0.5f, 0.5f, {30000, 30000, 30000, 30, 30, 30}),
              (Image{30000, 29934, 29934, 30, 0, 0}));
    // Full value: every pixel reaches V' = 1; no saturation: greys but for the 0.001 floor.
    const Image bright = run(0.5f, 0.5f, 1.0f, Noise(6, 1, 3));
    for (size_t i = 0; i < bright.size(); i += 3)
        EXPECT_EQ(std::max(bright[i], std::max(bright[i + 1], bright[i + 2])), 65535);
    const Image grey = run(0.5f, 0.0f, 0.5f, Noise(6, 1, 4));
    for (size_t i = 0; i < grey.size(); i += 3)
    {
        EXPECT_NEAR(grey[i], grey[i + 1], 66);
        EXPECT_NEAR(grey[i], grey[i + 2], 66);
    }
}

// Weights summing above 1 (a direct caller's block): the mask index is held at the table's end
// instead of wrapping to its start.
TEST_F(HslTest, LuminanceAboveTheTableIsHeldAtItsEnd)
{
    const float tail[12] = {0.0f, 0.0f, 0.2f, 0.0f, 0.4f, 0.0f, 0.6f, 0.0f, 0.8f, 0.5f, 1.0f, 1.0f};
    ExpectPixels(
        "MP_calcPixelHSL",
        [&](MP_Params* P)
        {
            P->lumr = P->lumg = P->lumb = 0.9f;
            Sliders(P, {0.75f, 0.5f, 0.5f});
            SetCurve(P, 3, tail);
        },
        HslRef(0.75f, 0.5f, 0.5f, tail, 0.9f, 0.9f, 0.9f), kHslPixels, "heavy weights");
    // White: the luminance level is 2.7 * 65535; its low 16 bits would read another mask value.
    const std::vector<float> M = MaskTable(tail);
    const int wrapped = static_cast<int>(2.7f * 65535.0f) & 0xFFFF;
    // The level 2.7 * 65535 truncates to 176944, whose low 16 bits are 45872. The two entries must
    // differ clearly, or the check below could not tell a held index from a wrapped one.
    ASSERT_GT(std::fabs(M[65535] - M[static_cast<size_t>(wrapped)]), 0.1f);
    const Image out = RunPixels("MP_calcPixelHSL",
                                [&](MP_Params* P)
                                {
                                    P->lumr = P->lumg = P->lumb = 0.9f;
                                    // A value slider of 0 takes 1 from the value, so the changed
                                    // colour is black and the output shows 1 - M directly.
                                    Sliders(P, {0.5f, 0.5f, 0.0f});
                                    SetCurve(P, 3, tail);
                                },
                                {65535, 65535, 65535});
    const unsigned short want = Sample(65535 * kInv * (1.0f - M[65535]));
    EXPECT_EQ(out, (Image{want, want, want}));
}

TEST_F(HslTest, AdjustHslFollowsThePickedColour)
{
    Adjust base;
    Adjust turned = base;
    turned.turn = 0.75f;
    Adjust saturated = base;
    saturated.sat = 1.0f;
    Adjust wide = base;
    wide.tol = 0.0f;
    wide.turn = 0.75f;
    Adjust sharp = base;
    sharp.tol = 1.0f;
    sharp.val = 0.9f;
    Adjust black = base;
    black.pick[0] = 0.0f;
    black.turn = 0.2f;
    black.val = 1.0f;
    Adjust blue = base;
    blue.pick[0] = 0.1f;
    blue.pick[1] = 0.2f;
    blue.pick[2] = 0.9f;
    blue.sat = 0.1f;
    blue.tol = 0.3f;
    for (const Adjust& a : {base, turned, saturated, wide, sharp, black, blue})
        ExpectPixels(
            "MP_calcPixelAdjustHSL", [&](MP_Params* P) { AdjustRows(P, a); }, AdjustRef(a), kHslPixels,
            "turn " + std::to_string(a.turn) + " tol " + std::to_string(a.tol));

    auto run = [](const Adjust& a, Image in)
    {
        return RunPixels(
            "MP_calcPixelAdjustHSL", [&](MP_Params* P) { AdjustRows(P, a); }, in);
    };
    // Defaults leave hue, saturation and value: a grey comes out as (v, v - 66, v - 66).
    EXPECT_EQ(run(base, {30000, 30000, 30000, 30, 30, 30}), (Image{30000, 29934, 29934, 30, 0, 0}));
    const Image t = run(turned, {50000, 10000, 10000});
    EXPECT_EQ(t[0], 50000);
    // Closeness is 1 * 0.8 * 0.763 = 0.610, because the pixel's saturation is 0.8 and its value
    // 0.763 against 1 for the pick. The 90 degree turn shrinks to 54.9, and green rises to 10000 +
    // 40000 * 54.9 / 60.
    EXPECT_NEAR(t[1], 46621, 3);
    EXPECT_NEAR(t[2], 9999, 1);
    // Saturation would become 0.8 + 2 * 0.610 * 0.8, well above 1, and the limit removes green and
    // blue completely.
    EXPECT_EQ(run(saturated, {50000, 10000, 10000}), (Image{50000, 0, 0}));
    // A yellow 45 degrees from the pick: untouched at the default tolerance, turned at tolerance 0.
    const Image yellow = run(turned, {50000, 40000, 10000});
    // At the default slider the hue term is 0.875 - 0.923, below zero and held at 0.
    EXPECT_NEAR(yellow[0], 50000, 1);
    EXPECT_NEAR(yellow[1], 40000, 1);
    EXPECT_NEAR(yellow[2], 10000, 1);
    const Image y2 = run(wide, {50000, 40000, 10000});
    // At tolerance 0 closeness is 0.325 / 0.45 * 0.8 * 0.763 = 0.441, a turn of 39.7 degrees to
    // hue 84.7, past yellow, where red falls by 40000 * 24.7 / 60.
    EXPECT_NEAR(y2[0], 33551, 4);
    EXPECT_NEAR(y2[1], 50000, 1);
    EXPECT_NEAR(y2[2], 9999, 1);
}

TEST_F(HslTest, ProgressAfterEveryEighthPack)
{
    // 4608 rows, nine times eight blocks of 64, so that several progress posts are due in one run.
    const int h = 64 * 8 * 9;
    for (const Driver& d : kHslDrivers)
        EXPECT_EQ(PostsOfTallRun(d.name, d.setup, h), PackPosts(h, 8)) << d.name;
}

TEST_F(HslTest, NeutralHslIsNotNeededButAdjustAlwaysRuns)
{
    ParamsPtr P = MakeParams();
    // 0.4995 and 0.5008 still count as neutral; 0.502 in one slider alone does not. The full mask
    // shows that the sliders decide here.
    Sliders(P.get(), {0.5f, 0.4995f, 0.5008f});
    SetCurve(P.get(), 3, kFlatOne);
    EXPECT_EQ(MP_UI_isKernelExecutionNeeded("MP_calcPixelHSL", P.get()), 0);
    EXPECT_EQ(MP_UI_isKernelExecutionNeeded("MP_calcPixelAdjustHSL", P.get()), 1);
    ParamsPtr Q = CopyParams(P.get());
    Q->p[2][0] = 0.502f;
    EXPECT_EQ(MP_UI_isKernelExecutionNeeded("MP_calcPixelHSL", Q.get()), 1);
    Image src = Noise(5, 4, 1), dst(src.size(), 12345);
    ASSERT_EQ(MP_calcPixelHSL(5, 4, src.data(), dst.data(), 6, 6, P.get()), 0);
    EXPECT_NE(dst, Image(src.size(), 12345));
}
