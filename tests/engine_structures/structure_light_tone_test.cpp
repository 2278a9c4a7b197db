// Light, glow, firework and spot structures, toning, double exposure and dust: the HSV recolouring,
// the placement of a picture, the seeded randomness and each overlay against its formula.
#include <algorithm>
#include <cmath>
#include <string>

#include "filters/structures/MP_filter_structure.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_interpol.h"
#include "sampling/MP_rotate.h"
#include "sampling/MP_zoom.h"
#include "views/MP_stats.h"
#include "filter_support.h"
#include "structure_support.h"

using namespace ftest;

namespace
{
// Runs the light, tone, double exposure, dust, glow, firework and spot kernels on small generated
// images with generated textures. Four of them have a reference written out as plain loops, and
// the kernel's output must equal it bit for bit, on one thread and on eight; the rest are checked
// through properties such as which pixels light up. A test first installs texels in numbered
// slots, then fills a parameter block, runs the kernel by name and compares. The slots are shared
// by the whole process, so the fixture empties them after each test.
class StructureLightTone : public FilterTest
{
protected:
    void TearDown() override
    {
        // Sweeps the slot ids 0 to 1023 instead of keeping a list of what a test installed, so a
        // new test needs no cleanup of its own. A texture left behind could otherwise be picked up
        // by a later test.
        for (int id = 0; id < 1024; ++id)
            if (MP_UI_GetTexturePointer(id))
                MP_UI_FreeTextureData(id);
        FilterTest::TearDown();
    }
};

// Evaluates the mask curve of a parameter row at one position. The row stores six points as
// alternating pairs, while the spline call wants the six even entries first and then the six odd
// ones.
float Mask(const float* row, int k)
{
    // Static because 65536 floats are a heavy load for the stack. The entry read is written by the
    // call just before it, so nothing carries over between calls, but the shared table rules out
    // calling this from several threads.
    static float table[65536];
    // Asks for the range k to k + 1 alone, which spares building the full table for each pixel.
    // The index k must lie in 0..65535, which callers ensure by casting to unsigned short.
    MP_cubicSplineTable(k, k + 1, table, row[0], row[2], row[4], row[6], row[8], row[10], row[1], row[3],
                        row[5], row[7], row[9], row[11]);
    return table[k];
}

TEST_F(StructureLightTone, HsvRecolouring)
{
    // Pure red turned by 120 degrees is pure green; black stays black; no shift keeps a colour.
    float r = 1, g = 0, b = 0;
    MP::HsvRecolour(&r, &g, &b, 120.0f, 0.0f, true);
    EXPECT_NEAR(r, 0.0f, 1e-6);
    EXPECT_NEAR(g, 1.0f, 1e-6);
    EXPECT_NEAR(b, 0.0f, 1e-6);
    r = g = b = 0;
    // Black has neither hue nor saturation, so even a shift of 200 degrees with raised saturation
    // must not tint it.
    MP::HsvRecolour(&r, &g, &b, 200.0f, 0.7f, true);
    EXPECT_EQ(r + g + b, 0.0f);
    r = 0.6f, g = 0.3f, b = 0.1f;
    // With blending off and both shifts zero this is a plain trip to HSV and back, so a mixed
    // colour must survive it.
    MP::HsvRecolour(&r, &g, &b, 0.0f, 0.0f, false);
    EXPECT_NEAR(r, 0.6f, 1e-6);
    EXPECT_NEAR(g, 0.3f, 1e-6);
    EXPECT_NEAR(b, 0.1f, 1e-6);
    // Blue turned back by 300 degrees wraps once to red.
    r = 0, g = 0, b = 0.5f;
    // Blue has hue 240 and the shift passed is -240, which lands on 0, red; the value 0.5 moves to
    // the red channel unchanged.
    MP::HsvRecolour(&r, &g, &b, -360.0f + 120.0f, 0.0f, false);
    EXPECT_NEAR(r, 0.5f, 1e-6);
    EXPECT_NEAR(g, 0.0f, 1e-6);

    // More saturation, blended back by the brightness of the input: a light grey keeps most of itself.
    const float in[3] = {0.7f, 0.6f, 0.5f};
    // Two copies of the same colour, one recoloured without and one with the brightness blend, so
    // that the blend can be checked against the plain result.
    float plain[3] = {in[0], in[1], in[2]}, blended[3] = {in[0], in[1], in[2]};
    MP::HsvRecolour(&plain[0], &plain[1], &plain[2], 0.0f, 0.5f, false);
    MP::HsvRecolour(&blended[0], &blended[1], &blended[2], 0.0f, 0.5f, true);
    // The brightness here is 1.8 x 0.33333, about 0.6, so the blended colour is 0.4 of the
    // recoloured one and 0.6 of the input.
    const float N = (in[0] + in[1] + in[2]) * 0.33333f;
    for (int c = 0; c < 3; ++c)
        EXPECT_FLOAT_EQ(blended[c], plain[c] * (1 - N) + in[c] * N);
    // S = 0.2 / 0.7, raised by 0.5; V = 0.7, hue 30 degrees: sector 0 (V, t, p).
    const float S2 = 0.2f / 0.7f + 0.5f, f = 30.0f * 0.016666666f;
    // With S2 about 0.786 and f = 0.5 the expected colour is V = 0.7, t = (1 - 0.5 x 0.786) x 0.7
    // = 0.425 and p = (1 - 0.786) x 0.7 = 0.15.
    EXPECT_NEAR(plain[0], 0.7f, 1e-6);
    EXPECT_NEAR(plain[1], (1 - (1 - f) * S2) * 0.7f, 1e-5);
    EXPECT_NEAR(plain[2], (1 - S2) * 0.7f, 1e-5);
}

// ---- light ---------------------------------------------------------------------------------------

Image LightStructure(const Image& src, int W, int H, const MP_Params* P, int tw, int th,
                     const unsigned short* tex)
{
    Image out(src.size());
    // The hue slider becomes -180 to 180 degrees and the saturation slider -1 to 1, both neutral
    // at 0.5. The test's 0.7 and 0.8 give 72 degrees and 0.6.
    const float a = P->p[1][0], phi = 360 * (P->p[2][0] - 0.5f), sigma = 2 * P->p[3][0] - 1;
    const float x = P->p[4][0], y = P->p[4][1];
    for (int i = 0; i < H; ++i)
        for (int j = 0; j < W; ++j)
        {
            // The image sees a window half as wide and half as high as the texture, moved by the
            // position. For x = 0.3 the window runs from 0.35 to 0.85 of the width. The two axes
            // round differently, a precomputed step against a division, and the result is compared
            // exactly, so they must not be rewritten to one form.
            const float tx = (j * (0.5f / W) + 0.5f * (1 - x)) * tw,
                        ty = (static_cast<float>(i) / H * 0.5f + 0.5f * (1 - y)) * th;
            // Clamping repeats the border texels when a position slider pushes the window past the
            // texture.
            MP_float3 t = MP_tex2D16intBilinear(tw, th, tex, std::clamp(tx, 0.0f, tw - 1.0f),
                                                std::clamp(ty, 0.0f, th - 1.0f));
            MP::HsvRecolour(&t.x, &t.y, &t.z, phi, sigma, true);
            const size_t at = (static_cast<size_t>(i) * W + j) * 3;
            const float R = src[at] * kInv, G = src[at + 1] * kInv, B = src[at + 2] * kInv;
            // The curve of row 5 is looked up at the luminance of the source pixel, before any
            // light is added.
            const float U = Mask(P->p[5], static_cast<unsigned short>(static_cast<int>(
                                              (P->lumr * R + P->lumg * G + P->lumb * B) * 65535)));
            // Light is added, not mixed, so an intensity of 0 leaves the source colour whatever
            // the texture holds.
            out[at] = Sample(R + U * a * t.x);
            out[at + 1] = Sample(G + U * a * t.y);
            out[at + 2] = Sample(B + U * a * t.z);
        }
    return out;
}

// Repeats the closing stretch of the light structure: measure the luminance range of the image,
// store it in the block, then stretch in place. The range must be stored first because the stretch
// is handed the same block. The function returns void since ASSERT_EQ cannot be used in a function
// with a result; a failure there leaves this helper, not the test.
void Stretch(Image* img, int W, int H, MP_Params* P)
{
    float lo = 0, hi = 0;
    MP_UI_GetMinMaxLuminance(img->data(), &lo, &hi, static_cast<float>(W), static_cast<float>(H));
    P->lummin = lo;
    P->lummax = hi;
    ASSERT_EQ(MP_calcPixelautomaticbwpoint(W, H, img->data(), img->data(), 6, 6, P), 0);
}

TEST_F(StructureLightTone, LightAddsTheRecolouredTextureThenStretches)
{
    // Neither texture is square, so swapped width and height would show.
    const int texSizes[][2] = {{16, 20}, {33, 9}};
    for (const auto& ts : texSizes)
        for (float intensity : {0.0f, 0.6f})
            for (int threads : {1, 8})
            {
                MP_UI_SetIdealThreadCount(threads);
                stest::Install16(110, ts[0], ts[1], stest::Noise16(4));
                const int W = 14, H = 9;
                ParamsPtr P = MakeParams();
                Sliders(P.get(), {0.0f, intensity, 0.7f, 0.8f});
                P->p[4][0] = 0.3f, P->p[4][1] = 0.6f;
                SetCurve(P.get(), 5, kBumpy);
                // Copied before the run, because the kernel clears the parameter rows of the block
                // it is given and the reference still needs the slider values.
                ParamsPtr ref = CopyParams(P.get());
                Image src = Noise(W, H, 2), dst(src.size());
                Image dark = src;
                for (auto& v : dark)
                    v = static_cast<unsigned short>(v / 2 + 1000); // leaves room for the stretch
                // The darkened source reaches at most 65535 / 2 + 1000 = 33767.
                ASSERT_EQ(RunKernel("MP_calcPixelStructureLight", dark, dst, W, H, P.get()), 0);
                Image expected =
                    LightStructure(dark, W, H, ref.get(), ts[0], ts[1],
                                   static_cast<const unsigned short*>(MP_UI_GetTexturePointer(110)));
                // The reference has used its sliders by now. The stretch has to see cleared rows,
                // as the caller's block shows them after the kernel, or leftover slider values
                // could take part in it.
                std::memset(ref->p, 0, sizeof(ref->p));
                Stretch(&expected, W, H, ref.get());
                EXPECT_EQ(dst, expected) << "intensity " << intensity << " threads " << threads;
                // The caller's block: rows cleared, the luminance range of the structure's result.
                for (int r = 0; r < MP_MAX_PARAMETER; ++r)
                    for (int k = 0; k < MP_MAX_PARAMETERSETS; ++k)
                        ASSERT_EQ(P->p[r][k], 0.0f);
                // The range was measured on the lit image before stretching, so equality here also
                // confirms the order of the two steps.
                EXPECT_EQ(P->lummin, ref->lummin);
                EXPECT_EQ(P->lummax, ref->lummax);
                // Rules out an empty range, with which the two comparisons above would say little.
                EXPECT_GT(P->lummax, P->lummin);
            }
}

// ---- glow, firework, spot ------------------------------------------------------------------------

void SetGlow(MP_Params* P, float size, float x, float y)
{
    // The list fills the first column of the rows from row 0 on, so size is row 1. The position
    // follows in row 6 and the mask curve in row 7.
    Sliders(P, {0.0f, size, 0.6f, 0.75f, 0.3f, 0.8f});
    P->p[6][0] = x, P->p[6][1] = y;
    SetCurve(P, 7, kFlatOne);
}

void SetFirework(MP_Params* P, float size, float x, float y, float chance)
{
    // The chance slider takes row 6 here, which moves the position to row 7; the glow keeps its
    // position in row 6.
    Sliders(P, {0.0f, size, 0.3f, 0.5f, 0.6f, 0.7f, chance});
    P->p[7][0] = x, P->p[7][1] = y;
}

// Centres the spot and sets its light colour, which sits in columns 2 to 4 of row 6, not in the
// first column like the sliders.
void SetSpot(MP_Params* P, float size, float intensity, float r, float g, float b)
{
    Sliders(P, {0.0f, size, 0.6f, intensity, 0.3f});
    P->p[5][0] = 0.5f, P->p[5][1] = 0.5f;
    P->p[6][2] = r, P->p[6][3] = g, P->p[6][4] = b;
}

TEST_F(StructureLightTone, PicturesFarOutsideOrWithoutLightLeaveTheImage)
{
    stest::Install8(600, 20, 20, [](int, int, int) { return 255; });
    stest::Install8(720, 24, 24, [](int, int, int) { return 255; });
    stest::Install8(760, 600, 600, [](int, int, int) { return 255; });
    const int W = 30, H = 20;
    const Image src = Noise(W, H, 8);
    // One unit of difference is allowed for the trip through float and back. An ASSERT in this
    // lambda ends the lambda alone, so a failure for one kernel does not stop the next one from
    // running.
    auto within1 = [&](const Image& out, const char* what)
    {
        for (size_t i = 0; i < src.size(); ++i)
            ASSERT_LE(std::abs(out[i] - src[i]), 1) << what << " " << i;
    };
    ParamsPtr G = MakeParams();
    // Positions are fractions of the image, 0.5 being the middle, so 40 and -30 put the picture
    // many image sizes away.
    SetGlow(G.get(), 0.5f, 40.0f, -30.0f);
    Image in = src, out(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelStructureGlow", in, out, W, H, G.get()), 0);
    within1(out, "glow");
    ParamsPtr F = MakeParams();
    SetFirework(F.get(), 0.5f, -50.0f, 60.0f, 0.3f);
    ASSERT_EQ(RunKernel("MP_calcPixelStructureFirework", in, out, W, H, F.get()), 0);
    within1(out, "firework");
    // Two independent ways to have no light: half intensity with a black colour, and zero
    // intensity with a white one. Each must be enough by itself.
    for (auto spot : {std::array<float, 4>{0.5f, 0, 0, 0}, std::array<float, 4>{0.0f, 1, 1, 1}})
    {
        ParamsPtr S = MakeParams();
        SetSpot(S.get(), 0.5f, spot[0], spot[1], spot[2], spot[3]);
        ASSERT_EQ(RunKernel("MP_calcPixelStructureSpot", in, out, W, H, S.get()), 0);
        within1(out, "spot");
    }
}

TEST_F(StructureLightTone, SpotAtSizeZeroCoversOnePercentOfTheLongerSide)
{
    // k = 200 x 0.01 / 1174: the canvas spans columns 99..101 and rows 49..51 around (100, 50); only
    // the texel strictly inside the canvas (column 100, row 50) is read.
    stest::Install8(760, 600, 600, [](int, int, int) { return 255; });
    const int W = 200, H = 100;
    ParamsPtr S = MakeParams();
    SetSpot(S.get(), 0.0f, 1.0f, 1, 1, 1);
    // On a black image each nonzero sample is light from the spot, so the loop below can demand
    // exact zeros elsewhere.
    Image black = Constant(W, H, 0, 0, 0), out(black.size());
    ASSERT_EQ(RunKernel("MP_calcPixelStructureSpot", black, out, W, H, S.get()), 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            const unsigned short v = out[(static_cast<size_t>(y) * W + x) * 3];
            if (x == 100 && y == 50)
                EXPECT_GT(v, 60000);
            else
                ASSERT_EQ(v, 0) << x << "," << y;
        }
}

TEST_F(StructureLightTone, SpotPictureLargerThanItsCanvasIsCut)
{
    // A picture wider than 1099 texels would start left of the canvas: the part outside is left out.
    stest::Install8(760, 1200, 1100, [](int x, int y, int) { return (x + y) % 256; });
    ParamsPtr S = MakeParams();
    SetSpot(S.get(), 0.6f, 1.0f, 1, 1, 1);
    const Image src = Noise(40, 30, 3);
    Image in = src, out(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelStructureSpot", in, out, 40, 30, S.get()), 0);
    // Checks that the oversized picture is accepted and still lights something; the pixel values
    // themselves are not compared.
    EXPECT_NE(out, src);
}

TEST_F(StructureLightTone, GlowAndFireworkAtSizeZeroCoverOnePercentOfTheLongerSide)
{
    // Two rows keep the blurs at size 0. On 200 x 2 the picture spans 2 pixels around (100, 1): only
    // column 100 of row 1 lies strictly inside it. The firework without "Zufall" moves its reads by
    // 0.00015 texels at most, so it lights the same single pixel.
    stest::Install8(600, 20, 20, [](int, int, int) { return 255; });
    stest::Install8(720, 20, 20, [](int, int, int) { return 255; });
    const int W = 200, H = 2;
    ParamsPtr G = MakeParams(), F = MakeParams();
    SetGlow(G.get(), 0.0f, 0.5f, 0.5f);
    SetFirework(F.get(), 0.0f, 0.5f, 0.5f, 0.0f);
    // Both kernels share the one check, since at size 0 on this image each is expected to light
    // the same pixel. One percent of 200 columns gives the 2 pixels of the span.
    for (auto [name, P] : {std::pair{"MP_calcPixelStructureGlow", G.get()},
                           std::pair{"MP_calcPixelStructureFirework", F.get()}})
    {
        Image black = Constant(W, H, 0, 0, 0), out(black.size());
        ASSERT_EQ(RunKernel(name, black, out, W, H, P), 0) << name;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                const unsigned short v = out[(static_cast<size_t>(y) * W + x) * 3 + 1];
                if (x == 100 && y == 1)
                    EXPECT_GT(v, 20000) << name;
                else
                    ASSERT_EQ(v, 0) << name << " " << x << "," << y;
            }
    }
}

TEST_F(StructureLightTone, FireworkIsSeededAndGlowIsRepeatable)
{
    stest::Install8(720, 24, 24, stest::Noise8(9));
    stest::Install8(600, 20, 20, stest::Noise8(4));
    const int W = 40, H = 30;
    const Image src = Noise(W, H, 3);
    for (float chance : {0.0f, 0.25f})
    {
        ParamsPtr F = MakeParams();
        SetFirework(F.get(), 0.8f, 0.5f, 0.5f, chance);
        Image a = src, b = src;
        // The caller's seed and the thread count differ between the two runs, yet the results must
        // match: the sparks may depend on neither. Both runs work in place on fresh copies of the
        // source.
        MP_UI_SetRandomSeed(1);
        ASSERT_EQ(RunKernel("MP_calcPixelStructureFirework", a, a, W, H, F.get()), 0);
        MP_UI_SetRandomSeed(98765);
        MP_UI_SetIdealThreadCount(4);
        ASSERT_EQ(RunKernel("MP_calcPixelStructureFirework", b, b, W, H, F.get()), 0);
        EXPECT_EQ(a, b) << chance;
        // Without this the equality above would also hold for a kernel that does nothing.
        EXPECT_NE(a, src);
    }
    // The jitter changes the picture's reads: other sparks with another "Zufall".
    ParamsPtr F1 = MakeParams(), F2 = MakeParams();
    // The two blocks differ in the chance slider alone, so a difference in the output comes from
    // it.
    SetFirework(F1.get(), 0.8f, 0.5f, 0.5f, 0.0f);
    SetFirework(F2.get(), 0.8f, 0.5f, 0.5f, 0.6f);
    Image a = src, b = src;
    ASSERT_EQ(RunKernel("MP_calcPixelStructureFirework", a, a, W, H, F1.get()), 0);
    ASSERT_EQ(RunKernel("MP_calcPixelStructureFirework", b, b, W, H, F2.get()), 0);
    EXPECT_NE(a, b);
    // The glow adds light only.
    ParamsPtr G = MakeParams();
    SetGlow(G.get(), 0.3f, 0.5f, 0.5f);
    Image g = src;
    ASSERT_EQ(RunKernel("MP_calcPixelStructureGlow", g, g, W, H, G.get()), 0);
    // The sum g + 1 is formed in int, so it cannot wrap at 65535. It forgives one unit lost in
    // rounding.
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_GE(g[i] + 1, src[i]) << i;
    EXPECT_NE(g, src);
}

// ---- tone ----------------------------------------------------------------------------------------

Image ToneReference(const Image& src, int W, int H, const MP_Params* P, int tw, int th,
                    const unsigned short* slot)
{
    const float w = P->p[2][0];
    Image turned(static_cast<size_t>(tw) * th * 3);
    // The picture is turned as a whole first and sampled afterwards, so the reference interpolates
    // twice. EXPECT_EQ is used since ASSERT_EQ does not compile in a function that returns a
    // value.
    EXPECT_EQ(MP_UI_RotateBuffer(tw, th, slot, turned.data(), 0, 1 - w, 0.5f, 0, 0.5f, 0.5f), 0);
    // Size of the centred window read from the turned picture, repeating every 0.25 of the turn
    // slider. At turn 0.5 the inner term is 0 and z = 0.95; at 0.375 it is 0.5 and z = 0.95 -
    // 0.425 = 0.525. The narrower window between quarter turns keeps the reads away from the
    // picture's turned corners.
    const float z = (0.5f - std::fabs(0.5f - 4 * std::fmod(std::fabs(0.5f - w), 0.25f))) * (-0.85f) + 0.95f;
    const float a = P->p[1][0], phi = 360 * (P->p[3][0] - 0.5f), sigma = 2 * P->p[4][0] - 1;
    const float e = P->p[5][0], h = P->p[6][0];
    auto lum = [&](const float* c) { return P->lumr * c[0] + P->lumg * c[1] + P->lumb * c[2]; };
    Image out(src.size());
    for (int i = 0; i < H; ++i)
        for (int j = 0; j < W; ++j)
        {
            // The window is centred: z = 0.525 reads from 0.2375 to 0.7625 of each side.
            MP_float3 t = MP_tex2D16intBilinear(tw, th, turned.data(),
                                                (static_cast<float>(j) / W * z + 0.5f * (1 - z)) * tw,
                                                (static_cast<float>(i) / H * z + 0.5f * (1 - z)) * th);
            MP::HsvRecolour(&t.x, &t.y, &t.z, phi, sigma, false);
            const size_t at = (static_cast<size_t>(i) * W + j) * 3;
            const float v[3] = {src[at] * kInv, src[at + 1] * kInv, src[at + 2] * kInv};
            const float Y = lum(v);
            const float u[3] = {t.x * Y, t.y * Y, t.z * Y};
            const float X = lum(u);
            // Scales the tinted colour back to the luminance Y of the pixel, so mixing it in by
            // the share a changes colour but not brightness. A black texel gives X = 0 and would
            // divide by zero, hence the plain factor a.
            const float s = X <= 0 ? a : Y / X * a;
            float q[3];
            for (int c = 0; c < 3; ++c)
                q[c] = v[c] * (1 - a) + u[c] * s;
            // The small offset keeps the division below defined for a black pixel. The same 0.001
            // is added to the colour when it is scaled by m.
            const float Lq = lum(q) + 0.001f;
            // Pulls the luminance towards 0.5, by e below the middle and by h from 0.5 on. For Lq
            // = 0.3 and e = 0.2 the target is 0.8 x 0.3 + 0.1 = 0.34, so m is about 1.13.
            const float m =
                Lq < 0.5f ? ((1 - e) * Lq + 0.5f * e) * 0.999f / Lq : ((1 - h) * Lq + 0.5f * h) * 0.999f / Lq;
            // The mask looks at the source luminance, not at the toned one, and then blends
            // between source and toned pixel.
            const float M = Mask(P->p[7], static_cast<unsigned short>(static_cast<int>(Y * 65535)));
            for (int c = 0; c < 3; ++c)
                out[at + c] = Sample(v[c] * (1 - M) + (0.001f + q[c]) * m * M);
        }
    return out;
}

TEST_F(StructureLightTone, ToneFollowsItsFormulaAtEveryTurn)
{
    struct Case
    {
        float intensity, turn, shadows, highlights;
    };
    const int texSizes[][2] = {{12, 12}, {20, 14}};
    // The chosen turns cover the narrowest window, a quarter-turn position and an odd position
    // with zero intensity, where the tint drops out but the tonal scaling remains.
    for (const auto& ts : texSizes)
        for (const Case& c :
             {Case{0.6f, 0.375f, 0.2f, 0.3f}, Case{0.8f, 0.5f, 0.9f, 0.0f}, Case{0.0f, 0.1f, 0.0f, 0.0f}})
            for (int threads : {1, 8})
            {
                MP_UI_SetIdealThreadCount(threads);
                stest::Install16(140, ts[0], ts[1], stest::Noise16(6));
                const int W = 15, H = 11;
                ParamsPtr P = MakeParams();
                Sliders(P.get(), {0.0f, c.intensity, c.turn, 0.6f, 0.7f, c.shadows, c.highlights});
                SetCurve(P.get(), 7, kBumpy);
                const Image src = Noise(W, H, 5);
                Image in = src, out(src.size());
                ASSERT_EQ(RunKernel("MP_calcPixelStructureTone", in, out, W, H, P.get()), 0);
                EXPECT_EQ(out,
                          ToneReference(src, W, H, P.get(), ts[0], ts[1],
                                        static_cast<const unsigned short*>(MP_UI_GetTexturePointer(140))))
                    << "turn " << c.turn << " threads " << threads;
                // The same run with source and destination in one buffer must not differ, so the
                // kernel may not read a pixel it has already overwritten.
                Image inPlace = src;
                ASSERT_EQ(RunKernel("MP_calcPixelStructureTone", inPlace, inPlace, W, H, P.get()), 0);
                EXPECT_EQ(inPlace, out);
            }
}

// ---- double exposure -----------------------------------------------------------------------------

Image DoubleReference(const Image& src, int W, int H, const MP_Params* P, int tw, int th,
                      const unsigned char* tex)
{
    // The blend share stops at 0.75, so a quarter of the image remains at full intensity. The
    // contrast k runs from 0 to 2 and is neutral at slider 0.5; the test's 0.7 gives 1.4.
    const float a = 0.75f * P->p[1][0], k = 2 * P->p[2][0], sigma = 2 * P->p[3][0] - 1;
    const float x = P->p[4][0], y = P->p[4][1];
    Image out(src.size());
    for (int i = 0; i < H; ++i)
        for (int j = 0; j < W; ++j)
        {
            // As with the light, half of the texture spans the image; a position of 0.5 reads its
            // middle, from 0.25 to 0.75.
            MP_float3 c = MP_tex2D8intBilinear(tw, th, tex, ((1.0f / W) * 0.5f * j + (1 - x) * 0.5f) * tw,
                                               (static_cast<float>(i) / H * 0.5f + (1 - y) * 0.5f) * th);
            MP::HsvRecolour(&c.x, &c.y, &c.z, 0, sigma, false);
            const size_t at = (static_cast<size_t>(i) * W + j) * 3;
            const float v[3] = {src[at] * kInv, src[at + 1] * kInv, src[at + 2] * kInv};
            const float K = Mask(P->p[5], static_cast<unsigned short>(static_cast<int>(
                                              (P->lumr * v[0] + P->lumg * v[1] + P->lumb * v[2]) * 65535)));
            const float pc[3] = {c.x, c.y, c.z};
            for (int ch = 0; ch < 3; ++ch)
            {
                // Contrast turns around 0.5 and can leave the range: 0.9 at k = 1.4 becomes 1.06.
                // The clamp comes after the blend and before the mask, and moving it would change
                // results.
                const float b = std::clamp(v[ch] * (1 - a) + ((pc[ch] - 0.5f) * k + 0.5f) * a, 0.0f, 1.0f);
                out[at + ch] = Sample(v[ch] * (1 - K) + b * K);
            }
        }
    return out;
}

TEST_F(StructureLightTone, DoubleExposureBlendsThePictureOrTheImageItself)
{
    const int W = 17, H = 12;
    const Image src = Noise(W, H, 14);
    stest::Install8(280, 24, 24, stest::Noise8(1));
    stest::Install8(291, 30, 20, stest::Noise8(2));
    for (float typ : {0.0f, 1.0f})
        for (int threads : {1, 8})
        {
            MP_UI_SetIdealThreadCount(threads);
            const int id = typ == 0.0f ? 280 : 291;
            ParamsPtr P = MakeParams();
            Sliders(P.get(), {typ, 0.6f, 0.7f, 0.3f});
            P->p[4][0] = 0.5f, P->p[4][1] = 0.5f;
            SetCurve(P.get(), 5, kBumpy);
            // Sizes are taken from the slot, so the reference uses the texture actually installed
            // for this type.
            const int tw = MP_UI_GetTextureSizeX(id), th = MP_UI_GetTextureSizeY(id);
            Image in = src, out(src.size());
            ASSERT_EQ(RunKernel("MP_calcPixelStructureDouble", in, out, W, H, P.get()), 0);
            if (id == 280)
            {
                // The first type rewrites its slot with the image shrunk into it (high bytes).
                Image small(static_cast<size_t>(tw) * th * 3);
                MP_MT_zoomPreviewPicture(src.data(), small.data(), tw, th, tw, W, H, 0, 0, W, H);
                const auto* slot = static_cast<const unsigned char*>(MP_UI_GetTexturePointer(280));
                // The slot holds 8-bit texels, so the shrunk 16-bit image is stored without its
                // low byte; 30000 becomes 117.
                for (size_t i = 0; i < small.size(); ++i)
                    ASSERT_EQ(slot[i], small[i] >> 8) << i;
            }
            // The slot must be read after the run: for the first type the reference has to sample
            // the rewritten texels, not the noise installed at the start.
            EXPECT_EQ(out, DoubleReference(src, W, H, P.get(), tw, th,
                                           static_cast<const unsigned char*>(MP_UI_GetTexturePointer(id))))
                << "type " << typ << " threads " << threads;
        }
}

// ---- dust ----------------------------------------------------------------------------------------

Image DustReference(const Image& src, int W, int H, const MP_Params* P, int tw, const unsigned short* tex)
{
    // Starts from a copy, since pixels no particle touches keep their value and overlapping
    // particles build on one another.
    Image out = src;
    // Gives 1 to 128 particles; a density of 0.3 gives 1 + 38.1, cut to 39.
    const int N = static_cast<int>(1 + 127 * P->p[1][0]);
    // Edge length of a particle in pixels, a fifth of the longer side at full size. For 60 x 40 at
    // 0.5 it is 60 x 0.5 / 640 x 128 = 6.
    const int n = static_cast<int>(static_cast<float>(std::max(W, H)) * P->p[2][0] / 640 * 128);
    const float f = 2 * P->p[3][0] - 1;
    const int z = static_cast<int>(P->p[4][0] * 1000);
    const float x = P->p[5][0], y = P->p[5][1];
    // A fixed starting seed makes the particles repeatable; the chance slider then picks the
    // sequence by how many reseeds follow.
    MP_UI_SetRandomSeed(305419896);
    for (int i = 0; i < z; ++i)
    {
        // Two 15-bit draws make the next seed, the first in the high half. The order of the draws
        // matters, so they must not be swapped.
        const int r1 = MP_rand(), r2 = MP_rand();
        MP_UI_SetRandomSeed(((r1 & 0x7fff) << 16) + (r2 & 0x7fff));
    }
    auto green = [&](int c, int r) { return tex[(static_cast<size_t>(r) * tw + c) * 3 + 1]; };
    // Marks, for each of the 16 tiles in a 4 x 4 sheet, the texel rows that hold dust, meaning
    // green at or below 64999. The right and lower neighbours count too because bilinear reads mix
    // them in; the checks against 127 keep the search inside the tile.
    bool flag[16][128];
    for (int t = 0; t < 16; ++t)
        for (int r = 0; r < 128; ++r)
        {
            flag[t][r] = false;
            const int bx = 128 * (t % 4), by = 128 * (t / 4);
            for (int c = 0; c < 128; ++c)
                if (green(bx + c, by + r) <= 64999 || (c < 127 && green(bx + c + 1, by + r) <= 64999) ||
                    (r < 127 && green(bx + c, by + r + 1) <= 64999))
                    flag[t][r] = true;
        }
    std::vector<int> cols(N), rows(N);
    // Column and row are drawn in turn for each particle, so both must stay in this one loop;
    // drawing the columns first would give other positions.
    for (int p = 0; p < N; ++p)
    {
        // The draw spans 0 to W and the position shifts it, so a sum of up to 2W needs one
        // subtraction to wrap. With W = 60 and x = 0.97, a draw of 30 gives 88.2, cut to 88 and
        // wrapped to 28.
        cols[p] = static_cast<int>(static_cast<float>(MP_rand() & 0x7fff) / 32767 * W + x * W);
        if (cols[p] >= W)
            cols[p] -= W;
        rows[p] = static_cast<int>(static_cast<float>(MP_rand() & 0x7fff) / 32767 * H + y * H);
        if (rows[p] >= H)
            rows[p] -= H;
    }
    // Size 0 leaves the image alone, and the division by n below would have no meaning.
    if (n == 0)
        return out;
    // Texels per pixel; a particle of 6 pixels steps through its 128-texel tile by 21.33.
    const float D = 128.0f / n;
    for (int p = 0; p < N; ++p)
    {
        // Particles take the tiles in turn, so particle 16 shows tile 0 again.
        const int t = p % 16;
        for (int k = 0; k < n; ++k)
        {
            const int row = rows[p] - (n >> 1) + k;
            if (row < 0 || row >= H || !flag[t][static_cast<int>(k * D)])
                continue;
            for (int m = 0; m < n; ++m)
            {
                const int col = cols[p] - (n >> 1) + m;
                if (col < 0 || col >= W)
                    continue;
                // The column is m x D while the row divides by n first. The two can round
                // differently, and the comparison with the kernel is exact.
                const int T = MP_tex2D16intBilinearGreenToInt(
                    tw, tw, tex, 128 * (t % 4) + m * D, 128 * (t / 4) + static_cast<float>(k) / n * 128);
                // Above 64999 the sheet counts as blank and the pixel keeps its value.
                if (T > 64999)
                    continue;
                for (int c = 0; c < 3; ++c)
                {
                    unsigned short& s = out[(static_cast<size_t>(row) * W + col) * 3 + c];
                    if (f >= 0)
                    {
                        // Dark dust in fixed point with 1024 as one. At f = 0.8, C is 819; a texel
                        // T = 32768 gives I = 409 + 205 = 614, so a sample of 10000 falls to 5996.
                        const int C = static_cast<int>(f * 1024), I = ((T * C) >> 16) + 1024 - C;
                        s = static_cast<unsigned short>((s * I) >> 10);
                    }
                    else
                    {
                        const int C = static_cast<int>(f * -1024);
                        // Light dust adds the darkness of the texel. With C = 819, T = 0 and a
                        // sample of 10000 the sum is 59985 + 2001 = 61986; brighter samples would
                        // pass 65535 and are capped, since the cast would wrap.
                        s = static_cast<unsigned short>(
                            std::min(65535, (((s + 65000 - T) * C) >> 10) + ((s * (1024 - C)) >> 10)));
                    }
                }
            }
        }
    }
    return out;
}

void SetDust(MP_Params* P, float density, float size, float intensity, float chance, float x, float y)
{
    Sliders(P, {0.0f, density, size, intensity, chance});
    P->p[5][0] = x, P->p[5][1] = y;
}

TEST_F(StructureLightTone, DustFollowsItsSeededParticles)
{
    stest::Install16(61, 512, 512, stest::DustSheet());
    const auto* tex = static_cast<const unsigned short*>(MP_UI_GetTexturePointer(61));
    struct Case
    {
        int W, H;
        float density, size, intensity, chance, x, y;
    };
    // Many particles (tiles reused from particle 16 on), light and dark dust, particles cut at the
    // borders (position near the far edges), a single row.
    const Case cases[] = {
        {60, 40, 0.3f, 0.5f, 0.9f, 0.5f, 0.5f, 0.5f},
        {60, 40, 1.0f, 0.3f, 0.1f, 0.01f, 0.97f, 0.95f},
        {33, 70, 0.2f, 1.0f, 0.0f, 0.0f, 0.2f, 0.6f},
        {80, 1, 0.5f, 0.4f, 1.0f, 0.3f, 0.5f, 0.0f},
    };
    for (const Case& c : cases)
        for (int threads : {1, 8})
        {
            MP_UI_SetIdealThreadCount(threads);
            ParamsPtr P = MakeParams();
            SetDust(P.get(), c.density, c.size, c.intensity, c.chance, c.x, c.y);
            const Image src = Noise(c.W, c.H, 17);
            Image in = src, out(src.size());
            ASSERT_EQ(RunKernel("MP_calcPixelStructureDust", in, out, c.W, c.H, P.get()), 0);
            const Image expected = DustReference(src, c.W, c.H, P.get(), 512, tex);
            EXPECT_EQ(out, expected) << c.W << "x" << c.H << " threads " << threads;
            // Guards against settings whose particles all miss the image, where kernel and
            // reference would agree on doing nothing.
            EXPECT_NE(expected, src);
            Image inPlace = src;
            ASSERT_EQ(RunKernel("MP_calcPixelStructureDust", inPlace, inPlace, c.W, c.H, P.get()), 0);
            EXPECT_EQ(inPlace, expected);
        }
}

TEST_F(StructureLightTone, DustNeutralSettingsAndSmallSheets)
{
    stest::Install16(61, 512, 512, stest::DustSheet());
    const int W = 50, H = 30;
    const Image src = Noise(W, H, 2);
    // Size 0 gives particles of no pixels. Intensity 0.5 gives f = 0, so C = 0, the factor is 1024
    // and the shift by 10 returns each sample exactly.
    for (auto [size, intensity] : {std::pair{0.0f, 0.9f}, std::pair{0.5f, 0.5f}})
    {
        ParamsPtr P = MakeParams();
        SetDust(P.get(), 1.0f, size, intensity, 0.2f, 0.5f, 0.5f);
        Image in = src, out(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelStructureDust", in, out, W, H, P.get()), 0);
        EXPECT_EQ(out, src) << size << " " << intensity;
    }
    // The tile table reads a 512 x 512 sheet: a smaller one is refused, dest untouched.
    stest::Install16(61, 256, 512, stest::DustSheet());
    ParamsPtr P = MakeParams();
    SetDust(P.get(), 0.5f, 0.5f, 0.9f, 0.2f, 0.5f, 0.5f);
    // The destination is filled with 3, so a write made before the refusal would show.
    Image in = src, out(src.size(), 3);
    EXPECT_EQ(RunKernel("MP_calcPixelStructureDust", in, out, W, H, P.get()), -1);
    EXPECT_EQ(out, Image(src.size(), 3));
    // Counts from beyond the sliders stay within 1..128 particles and 0..1000 reseeds.
    stest::Install16(61, 512, 512, stest::DustSheet());
    ParamsPtr Big = MakeParams(), One = MakeParams();
    // The huge values must act as sliders at 1.0, which stand for 128 particles and 1000 reseeds;
    // the two runs therefore have to match.
    SetDust(Big.get(), 1e9f, 0.3f, 0.9f, 1e9f, 0.5f, 0.5f);
    SetDust(One.get(), 1.0f, 0.3f, 0.9f, 1.0f, 0.5f, 0.5f);
    Image a = src, b = src;
    ASSERT_EQ(RunKernel("MP_calcPixelStructureDust", a, a, W, H, Big.get()), 0);
    ASSERT_EQ(RunKernel("MP_calcPixelStructureDust", b, b, W, H, One.get()), 0);
    EXPECT_EQ(a, b);
}
} // namespace
