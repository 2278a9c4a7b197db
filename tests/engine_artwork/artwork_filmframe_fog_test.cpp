// Film frame and fog against references written from their formulas, and the cases that show them:
// no intensity, never brighter than the source; the fog band, a one-point line, dark and white pixels.
#include <cmath>

#include "artwork_tonelooks_support.h"
#include "sampling/MP_interpol.h"

namespace artwork_filmframe_fog_test
{
using namespace ftest;
using arttone::Pixel;

namespace
{
// Checks the film frame and fog drivers bit for bit against plain per-pixel versions of their
// formulas. The fixture fills the texture slots both effects choose from, after the engine start,
// and frees them before the engine stops. A test sets the parameters, runs the driver through
// RunNamed and computes the expected image with RefFilm or RefFog, which sample the same slots, so
// a slot replaced inside a test changes both sides alike. Since the images are compared exactly,
// the references must keep the order and grouping of their float operations.
class ArtFilmFog : public FilterTest
{
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        // The slot number is part of the pattern, so picking a wrong sheet changes the result:
        // texel (1, 0) of channel 0 is 337 % 256 = 81 in slot 300 and 82 in slot 301.
        for (int slot = 300; slot <= 329; ++slot)
            arttone::Put8(slot, 15, 11,
                          [slot](int x, int y, int c) { return (x * 37 + y * 23 + c * 61 + slot) % 256; });
        // Another size and another pattern, where neighbouring slots differ by 11 levels: texel
        // (0, 0) of channel 0 is 88 in slot 520 and 99 in slot 521.
        for (int slot = 520; slot <= 527; ++slot)
            arttone::Put8(slot, 9, 13,
                          [slot](int x, int y, int c)
                          { return (x * 19 + y * 47 + c * 3 + slot * 11) % 256; });
    }
    void TearDown() override
    {
        arttone::FreeSlots(300, 329);
        arttone::FreeSlots(520, 527);
        FilterTest::TearDown();
    }
};

// Both references read a sheet as 8-bit texels; the slot must have been filled first, as nothing
// is checked here.
const unsigned char* Texels(int slot)
{
    return static_cast<const unsigned char*>(MP_UI_GetTexturePointer(slot));
}

Image RefFilm(const Image& in, int W, int H, float type, float intensity)
{
    // The 0.05 keeps a product just below a whole number from being cut to the sheet before. Type
    // 0.5 gives 14.55 and so slot 314, type 1 gives 29.05 and slot 329.
    const int slot = 300 + static_cast<int>(29.0f * type + 0.05f);
    const int tx = MP_UI_GetTextureSizeX(slot), ty = MP_UI_GetTextureSizeY(slot);
    const float l = std::min(1.0f, std::max(0.0f, intensity));
    Image out(in.size());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            // The sheet is stretched over the whole picture: with 12 pixels across 15 texels, x =
            // 4 samples at 5.0. The two axes group their factors differently, which can change the
            // last bit, so do not make them alike.
            const MP_float3 t = MP_tex2D8intBilinear(tx, ty, Texels(slot),
                                                     static_cast<float>(x) * (static_cast<float>(tx) / W),
                                                     (static_cast<float>(y) / H) * static_cast<float>(ty));
            const float tc[3] = {t.x, t.y, t.z};
            const size_t at = (static_cast<size_t>(y) * W + x) * 3;
            for (int ch = 0; ch < 3; ++ch)
            {
                // A blend of the source and the source times the texel, cut to an integer and not
                // rounded. At intensity 0.7 and a texel of 0.5 the factor is 0.3 + 0.35 = 0.65.
                const float c = in[at + ch] * kInv;
                out[at + ch] = static_cast<unsigned short>(
                    static_cast<int>(((1.0f - l) * c + c * tc[ch] * l) * 65535.0f));
            }
        }
    return out;
}

struct Fog
{
    // The line is x0, y0, x1, y1 as fractions of the picture's width and height; type picks the
    // sheet, and structure says how strongly bright pixels hold the fog off.
    float type, breadth, density, structure;
    float line[4];
    float colour[3];
};

void SetFog(MP_Params* P, const Fog& f)
{
    Sliders(P, {f.type, f.breadth, f.density, f.structure});
    // The four line values fill the start of row 4; the colour begins at index 2 of row 5, not at
    // 0.
    std::memcpy(P->p[4], f.line, sizeof(f.line));
    P->p[5][2] = f.colour[0];
    P->p[5][3] = f.colour[1];
    P->p[5][4] = f.colour[2];
}

Image RefFog(const Image& in, int W, int H, const Fog& f, const MP_Params* P)
{
    const int slot = 520 + static_cast<int>(7.0f * f.type + 0.05f);
    const int tx = MP_UI_GetTextureSizeX(slot), ty = MP_UI_GetTextureSizeY(slot);
    // Breadth 1 gives 0, so r is 0 everywhere and the band has full weight. Breadth 0.5 gives 2,
    // so r is four times the distance and the band ends 0.25 from the line.
    const float c = 4.0f - 4.0f * f.breadth;
    const float dx = f.line[2] - f.line[0], dy = f.line[3] - f.line[1];
    float q = dx * dx + dy * dy;
    // Both ends at one point would divide 0 by 0. With the substitute, lambda is 0 and the
    // distance is taken to that point.
    if (q <= 0.0f)
        q = 0.001f;
    Image out(in.size());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            const float u = static_cast<float>(x) / W, v = static_cast<float>(y) / H;
            // Projection onto the line, not limited to 0..1, so the band runs on past both ends.
            // Distances are in fractions of the picture, not in pixels.
            const float lambda = (dx * u + dy * v - (f.line[0] * dx + f.line[1] * dy)) / q;
            const float ex = f.line[0] + lambda * dx - u, ey = f.line[1] + lambda * dy - v;
            const float r = 2.0f * c * std::sqrt(ex * ex + ey * ey);
            const float B = r > 1.0f ? 0.0f : 1.0f - r * r;
            const size_t at = (static_cast<size_t>(y) * W + x) * 3;
            const float L = (P->lumr * in[at] + P->lumg * in[at + 1] + P->lumb * in[at + 2]) * kInv;
            const float g = MP_tex2D8intBilinearSeemlessG(
                tx, ty, Texels(slot), x * (static_cast<float>(tx) / W), y * (static_cast<float>(ty) / H));
            // The pixel's own luminance thins the fog. A negative L or one above 1 can push alpha
            // outside 0..1, which is why the mix below is limited.
            const float alpha = B * f.density * (1.0f - L * f.structure) * g;
            for (int ch = 0; ch < 3; ++ch)
            {
                const float o = in[at + ch] * (1.0f - alpha) + f.colour[ch] * 65535.0f * alpha;
                // The limits come before the conversion, because a float outside the range of the
                // integer type has no defined result.
                out[at + ch] =
                    o < 0.0f ? 0 : (o > 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(o)));
            }
        }
    return out;
}

Image RunNamed(const char* name, const Image& in, int w, int h, MP_Params* P)
{
    // Works on a copy, so callers can still compare the result with the input they passed.
    Image src = in, dst(in.size(), 1);
    EXPECT_EQ(RunKernel(name, src, dst, w, h, P), 0) << name;
    return dst;
}

// Against the 15 x 11 film sheet, 12 x 5 shrinks the texture, 37 x 29 enlarges it, and 3 x 90 does
// one on each axis.
const int kShapes[][2] = {{1, 1}, {12, 5}, {37, 29}, {3, 90}};
} // namespace

TEST_F(ArtFilmFog, FilmFrameMatchesTheReference)
{
    for (const auto& shape : kShapes)
        for (int threads : {1, 4})
            for (float type : {0.0f, 0.5f, 1.0f})
                for (float intensity : {0.0f, 0.7f, 1.0f})
                {
                    MP_UI_SetIdealThreadCount(threads);
                    const int w = shape[0], h = shape[1];
                    const Image in = Noise(w, h, static_cast<unsigned>(w * 5 + h));
                    ParamsPtr P = MakeParams();
                    Sliders(P.get(), {type, intensity});
                    const Image out = RunNamed("MP_calcPixelStructureFilmframe", in, w, h, P.get());
                    EXPECT_EQ(out, RefFilm(in, w, h, type, intensity))
                        << w << "x" << h << " type " << type << " intensity " << intensity;
                    // The frame only darkens; without intensity only the round trip shows.
                    for (size_t i = 0; i < in.size(); ++i)
                    {
                        // Cutting to an integer can lose one level, so at intensity 0 the output
                        // may be in[i] or one less. The sum below is done in int and cannot wrap
                        // at 65535.
                        ASSERT_LE(out[i], in[i]) << i;
                        if (intensity == 0.0f)
                        {
                            ASSERT_GE(out[i] + 1, in[i]) << i;
                        }
                    }
                }
}

TEST_F(ArtFilmFog, FogMatchesTheReference)
{
    // In turn: a level line low in the picture, a slanted one, a line shrunk to a point with
    // structure 0, and breadth 1, where the line no longer matters.
    const Fog fogs[] = {
        {0.0f, 0.5f, 0.8f, 0.5f, {0.1f, 0.85f, 0.9f, 0.85f}, {0.9f, 0.9f, 0.9f}},
        {0.6f, 0.2f, 1.0f, 0.9f, {0.2f, 0.1f, 0.7f, 0.9f}, {0.2f, 0.5f, 1.0f}},
        {1.0f, 0.9f, 0.4f, 0.0f, {0.5f, 0.5f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.3f}},
        {0.3f, 1.0f, 0.7f, 0.3f, {0.0f, 0.0f, 1.0f, 0.0f}, {0.5f, 0.5f, 0.5f}},
    };
    for (const auto& shape : kShapes)
        for (int threads : {1, 3})
            for (const Fog& f : fogs)
            {
                MP_UI_SetIdealThreadCount(threads);
                const int w = shape[0], h = shape[1];
                const Image in = Noise(w, h, static_cast<unsigned>(w + 11 * h));
                ParamsPtr P = MakeParams();
                SetFog(P.get(), f);
                EXPECT_EQ(RunNamed("MP_calcPixelTiltFog", in, w, h, P.get()), RefFog(in, w, h, f, P.get()))
                    << w << "x" << h << " type " << f.type;
            }
}

TEST_F(ArtFilmFog, FogBandDarkAndWhitePixels)
{
    // An even fog sheet: every texel 200, so the sheet's green is the same everywhere.
    for (int slot = 520; slot <= 527; ++slot)
        arttone::Put8(slot, 8, 8, [](int, int, int) { return 200; });
    // A texel counts as its value times 256, so 200 becomes 51200 / 65535, about 0.781.
    const float g = 200.0f * 256.0f * kInv;
    const int w = 24, h = 18;

    // "Breite" 1: the band covers the whole picture with weight 1, whatever the line.
    {
        ParamsPtr P = MakeParams();
        const Fog f{0.0f, 1.0f, 1.0f, 0.5f, {0.1f, 0.1f, 0.2f, 0.15f}, {1.0f, 1.0f, 1.0f}};
        SetFog(P.get(), f);
        const Image out = RunNamed("MP_calcPixelTiltFog", Constant(w, h, 0, 0, 0), w, h, P.get());
        const unsigned short full = static_cast<unsigned short>(static_cast<int>(65535.0f * g));
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], full) << "a black pixel takes the full density, sample " << i;
    }
    // White takes only 1 - e of the density.
    {
        ParamsPtr P = MakeParams();
        const Fog f{0.0f, 1.0f, 1.0f, 0.3f, {0.1f, 0.1f, 0.2f, 0.15f}, {0.0f, 0.0f, 0.0f}};
        SetFog(P.get(), f);
        const Image out = RunNamed("MP_calcPixelTiltFog", Constant(w, h, 65535, 65535, 65535), w, h, P.get());
        // With weights adding up to about 1, alpha is 0.7 * 0.781 = 0.547, and black fog leaves
        // about 29695 of 65535.
        const float alpha = (1.0f - (P->lumr + P->lumg + P->lumb) * 65535.0f * kInv * 0.3f) * g;
        EXPECT_NEAR(out[0], 65535.0f * (1.0f - alpha), 1.0f);
        EXPECT_NEAR(1.0f - out[0] / 65535.0f, 0.7f * g, 1e-3f);
    }
    // A line with both ends at one point: a round patch about it, nothing far away.
    {
        ParamsPtr P = MakeParams();
        // The patch reaches 0.25 from the centre. Pixel (12, 9) lies exactly on the point and
        // rises to about 51400; the corners are more than 0.6 away, have weight 0 and keep 1000.
        const Fog f{0.0f, 0.5f, 1.0f, 0.0f, {0.5f, 0.5f, 0.5f, 0.5f}, {1.0f, 1.0f, 1.0f}};
        SetFog(P.get(), f);
        const Image in = Constant(w, h, 1000, 1000, 1000);
        const Image out = RunNamed("MP_calcPixelTiltFog", in, w, h, P.get());
        EXPECT_GT(Pixel(out, w, w / 2, h / 2)[0], 1000 + 30000) << "at the point";
        EXPECT_EQ(Pixel(out, w, 0, 0)[0], 1000) << "far from the point";
        EXPECT_EQ(Pixel(out, w, w - 1, h - 1)[0], 1000) << "far from the point";
    }
}

// Odd luminance weights (one negative) push the fog mix outside the sample range: it is limited, not
// wrapped round.
TEST_F(ArtFilmFog, FogClampsOddLuminanceWeights)
{
    for (int slot = 520; slot <= 527; ++slot)
        arttone::Put8(slot, 8, 8, [](int, int, int) { return 255; });
    ParamsPtr P = MakeParams();
    // For a pure green picture L is -1.5, so alpha is 2.5 * 0.996 = 2.49. Red mixes to about
    // 163200 and green to about -97700, one beyond each limit.
    P->lumr = 2.0f;
    P->lumg = -1.5f;
    P->lumb = 0.5f;
    const Fog f{0.0f, 1.0f, 1.0f, 1.0f, {0.1f, 0.1f, 0.9f, 0.9f}, {1.0f, 0.0f, 1.0f}};
    SetFog(P.get(), f);
    const Image in = Constant(4, 4, 0, 65535, 0);
    const Image out = RunNamed("MP_calcPixelTiltFog", in, 4, 4, P.get());
    EXPECT_EQ(out, RefFog(in, 4, 4, f, P.get()));
    EXPECT_EQ(out[0], 65535) << "red mixes above white";
    EXPECT_EQ(out[1], 0) << "green mixes below black";
}
} // namespace artwork_filmframe_fog_test
