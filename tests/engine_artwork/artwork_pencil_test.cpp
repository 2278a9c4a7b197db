// Pencil, colour-pencil and comic drawing: bit for bit against the reference walks over shapes,
// radii, thread counts and panorama modes, their tables, radius rules and the drawings' edge cases.
#include <cmath>
#include <limits>
#include <string>

#include "artwork_pencil_support.h"
#include "filters/artwork/MP_filter_pencil.h"

namespace artwork_pencil_test
{
using namespace ftest;

namespace
{
class ArtworkPencil : public FilterTest
{
};

// lx as the dispatcher fills it for the registered size, radius max(1, (int)size).
ParamsPtr PencilParams(float psf, float lineWidth = 0.75f, float hardness = 0.5f,
                       const float (&mask)[12] = kBumpy)
{
    ParamsPtr P = MakeParams(std::max(1, static_cast<int>(25.0f * psf)));
    P->previewscalingfactor = psf;
    Sliders(P.get(), {lineWidth, hardness});
    SetCurve(P.get(), 2, mask);
    return P;
}

ParamsPtr ComicParams(float radius, float line = 0.2f, float solar = 0.15f, float steps = 0.48f)
{
    ParamsPtr P = MakeParams(std::max(1, static_cast<int>(50.0f * radius)));
    Sliders(P.get(), {radius, line, solar, steps});
    P->p[4][2] = 0.1f;
    P->p[4][3] = 0.3f;
    P->p[4][4] = 0.05f;
    return P;
}

struct Shape
{
    int w, h;
};
// 5 x 9 and 9 x 40 at radius 6 are no wider than twice lx_max: the edge stretches meet or overlap.
constexpr Shape kShapes[] = {{37, 29}, {9, 40}, {5, 9}, {1, 7}, {64, 3}};
} // namespace

TEST_F(ArtworkPencil, PencilAndColourPencilEqualTheTestedWalkBitForBit)
{
    for (bool colour : {false, true})
        for (float psf : {0.04f, 0.25f})
            for (const Shape& s : kShapes)
                for (int pano : {0, 1})
                    for (int threads : {1, 3})
                    {
                        MP_UI_SetPanoramaMode(pano);
                        MP_UI_SetIdealThreadCount(threads);
                        ParamsPtr P = PencilParams(psf, 0.6f, 0.3f);
                        const Image src = Noise(s.w, s.h, static_cast<unsigned>(s.w * 7 + s.h));
                        Image in = src, out(src.size(), 99);
                        const char* name =
                            colour ? "MP_calcPixelColorPencilPaint" : "MP_calcPixelPencilPaint";
                        ASSERT_EQ(RunKernel(name, in, out, s.w, s.h, P.get()), 0);
                        const int R = MP::PencilRadius(P.get());
                        EXPECT_EQ(out, arttest::Pencil(colour, src, s.w, s.h, P.get(), pano != 0, R))
                            << name << " " << s.w << "x" << s.h << " psf " << psf << " pano " << pano
                            << " threads " << threads;
                    }
}

TEST_F(ArtworkPencil, DifferenceAndLineTablesHoldTheirPowers)
{
    ParamsPtr P = PencilParams(0.1f, 0.3f, 0.8f);
    Image src = Noise(6, 4), dst(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelPencilPaint", src, dst, 6, 4, P.get()), 0);
    const float e = (1.0f - (0.16f * 0.3f + 0.74f)) + 0.001f;
    const float kappa = (1.0f - 0.8f) * 0.5f + 0.4f;
    for (int i : {0, 1, 2, 511, 32768, 65534, 65535})
    {
        const float d = std::pow(static_cast<float>(i) * 1.5259022e-5f, e);
        EXPECT_EQ(MP_temp_table[65536 + i], d) << i;
        EXPECT_EQ(MP_temp_table[65535 - i], d) << i;
        EXPECT_EQ(MP_temp3_table[i], std::pow(static_cast<float>(i) * 1.5259022e-5f, kappa)) << i;
    }
}

TEST_F(ArtworkPencil, RadiusRules)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float psf, ukm, slider;
        int pencil, comic;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 0.5f, 25, 25}, {0.05f, 1.0f, 0.5f, 2, 1},      {0.07f, 1.0f, 0.01f, 2, 1},
        {0.2f, 0.5f, 1.0f, 2, 5},   {1.0f, 1.0f, 2.0f, 25, 50},     {1.0f, 1.0f, nan, 25, 1},
        {nan, 1.0f, 0.5f, 2, 1},    {100.0f, 1.0f, 1.0f, 500, 500},
    };
    for (const Case& c : cases)
    {
        ParamsPtr P = MakeParams();
        P->previewscalingfactor = c.psf;
        P->unit_kernel_multiplier = c.ukm;
        P->p[0][0] = c.slider;
        EXPECT_EQ(MP::PencilRadius(P.get()), c.pencil) << c.psf << " " << c.slider;
        EXPECT_EQ(MP::ComicRadius(P.get()), c.comic) << c.psf << " " << c.slider;
    }
}

TEST_F(ArtworkPencil, FlatPictureIsPaperWhereTheMaskIsOneAndTheSourceWhereItIsZero)
{
    const Image flat = Constant(7, 6, 20000, 41000, 900);
    struct Case
    {
        const char* name;
        const float (&mask)[12];
        bool source;
    };
    const Case cases[] = {{"MP_calcPixelPencilPaint", kFlatOne, false},
                          {"MP_calcPixelColorPencilPaint", kFlatOne, false},
                          {"MP_calcPixelPencilPaint", kFlatZero, true},
                          {"MP_calcPixelColorPencilPaint", kFlatZero, true}};
    for (const Case& c : cases)
        for (int pano : {0, 1})
        {
            MP_UI_SetPanoramaMode(pano);
            ParamsPtr P = PencilParams(0.2f, 0.75f, 0.5f, c.mask);
            Image in = flat, out(flat.size());
            ASSERT_EQ(RunKernel(c.name, in, out, 7, 6, P.get()), 0);
            for (size_t i = 0; i < out.size(); ++i)
            {
                // The colour pencil takes the source through 1/65535 and back: 512 levels come out one lower.
                const unsigned short expect = !c.source ? 65535
                                                        : (std::string(c.name) == "MP_calcPixelPencilPaint"
                                                               ? flat[i]
                                                               : static_cast<unsigned short>(static_cast<int>(
                                                                     flat[i] * 1.5259022e-5f * 65535.0f)));
                ASSERT_EQ(out[i], expect) << c.name << " at " << i;
            }
        }
}

TEST_F(ArtworkPencil, ABrightDotOnDarkPaperIsDrawnAndItsNeighboursStayPaper)
{
    const int w = 9, h = 9;
    Image src = Constant(w, h, 2000, 2000, 2000);
    const size_t centre = (4 * w + 4) * 3;
    src[centre] = src[centre + 1] = src[centre + 2] = 60000;
    // The pencil draws the dot dark; the colour pencil draws it in its own (bright) colour on white.
    struct Case
    {
        const char* name;
        unsigned short below;
    };
    for (const Case& c :
         {Case{"MP_calcPixelPencilPaint", 30000}, Case{"MP_calcPixelColorPencilPaint", 62000}})
    {
        ParamsPtr P = PencilParams(0.1f, 0.75f, 0.5f, kFlatOne); // R = 2, windows of 3 and 5 pixels
        Image in = src, out(src.size());
        ASSERT_EQ(RunKernel(c.name, in, out, w, h, P.get()), 0);
        EXPECT_LT(out[centre], c.below) << c.name;
        for (int y = 3; y <= 5; ++y)
            for (int x = 3; x <= 5; ++x)
            {
                if (x != 4 || y != 4)
                {
                    EXPECT_EQ(out[(y * w + x) * 3], 65535) << c.name << " " << x << "," << y;
                }
            }
    }
}

TEST_F(ArtworkPencil, PanoramaEdgesSeeEachOther)
{
    // A bright left column on a dark picture: only with the wrap does it see the dark right edge.
    const int w = 12, h = 5;
    Image src = Constant(w, h, 100, 100, 100);
    for (int y = 0; y < h; ++y)
        for (int c = 0; c < 3; ++c)
            src[(y * w) * 3 + c] = 50000;
    for (int pano : {0, 1})
    {
        MP_UI_SetPanoramaMode(pano);
        ParamsPtr P = PencilParams(0.1f, 1.0f, 0.5f, kFlatOne);
        ParamsPtr Q = ComicParams(0.1f, 1.0f);
        Image in = src, pencil(src.size()), comic(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelPencilPaint", in, pencil, w, h, P.get()), 0);
        in = src;
        ASSERT_EQ(RunKernel("MP_calcPixelComicPaint", in, comic, w, h, Q.get()), 0);
        const Image plainPencil =
            arttest::Pencil(false, src, w, h, P.get(), false, MP::PencilRadius(P.get()));
        const Image plainComic = arttest::Comic(src, w, h, Q.get(), false, MP::ComicRadius(Q.get()));
        const size_t left = (2 * w) * 3;
        EXPECT_EQ(pencil[left] != plainPencil[left], pano == 1) << "pencil pano " << pano;
        EXPECT_EQ(comic[left] != plainComic[left], pano == 1) << "comic pano " << pano;
    }
}

TEST_F(ArtworkPencil, ComicEqualsTheTestedWalkBitForBit)
{
    for (float radius : {0.02f, 0.06f, 0.13f})
        for (const Shape& s : kShapes)
            for (int pano : {0, 1})
                for (int threads : {1, 3})
                {
                    MP_UI_SetPanoramaMode(pano);
                    MP_UI_SetIdealThreadCount(threads);
                    ParamsPtr P = ComicParams(radius, 0.7f, 0.6f, 0.3f);
                    const Image src = Noise(s.w, s.h, static_cast<unsigned>(s.w + 3 * s.h));
                    Image in = src, out(src.size(), 7);
                    ASSERT_EQ(RunKernel("MP_calcPixelComicPaint", in, out, s.w, s.h, P.get()), 0);
                    EXPECT_EQ(out,
                              arttest::Comic(src, s.w, s.h, P.get(), pano != 0, MP::ComicRadius(P.get())))
                        << s.w << "x" << s.h << " radius " << radius << " pano " << pano << " threads "
                        << threads;
                }
}

TEST_F(ArtworkPencil, ComicOnAFlatPictureDrawsNoInkAndKeepsBrightnessOrderWithoutSolarisation)
{
    const int w = 6, h = 5;
    const Image flat = Constant(w, h, 30000, 12000, 5000);
    ParamsPtr P = ComicParams(0.04f, 0.5f, 0.0f, 0.48f);
    P->p[4][2] = P->p[4][3] = P->p[4][4] = 1.0f; // white ink would show anywhere it were drawn
    Image in = flat, out(flat.size());
    ASSERT_EQ(RunKernel("MP_calcPixelComicPaint", in, out, w, h, P.get()), 0);
    // p2 = 0: the solarisation curve is the identity.
    for (int i : {0, 1, 1000, 40000, 65535})
        EXPECT_EQ(MP_temp4_table[i], std::fmod(static_cast<float>(i) * 1.5259022e-5f, 2.0f)) << i;
    // No ink: each pixel is log2(1 + solarised mean colour) times the posterisation factor.
    const int c = (30000 * static_cast<int>(0.299f * 16384) + 12000 * static_cast<int>(0.587f * 16384) +
                   5000 * static_cast<int>(0.114f * 16384)) >>
                  14;
    const float x = c * 1.5259022e-5f;
    const MP_float3 u = MP_normalize(30000 * 1.5259022e-5f, 12000 * 1.5259022e-5f, 5000 * 1.5259022e-5f);
    const float k = std::max(u.x, std::max(u.y, u.z));
    const float step = (-0.3f * 0.48f + 0.3f) * 0.99f + 0.005f;
    const float Q = std::max(0.001f, x - std::fmod(x, step)) / std::max(0.001f, x);
    const float m[3] = {u.x * (x / k), u.y * (x / k), u.z * (x / k)};
    for (int ch = 0; ch < 3; ++ch)
    {
        const float lg =
            std::log(static_cast<int>(m[ch] * 65535.0f) * 1.5259022e-5f + 1.0f) * (1.0f / std::log(2.0f));
        const unsigned short expect = arttest::Clamp16(lg * (65535.0f * Q));
        for (int p = 0; p < w * h; ++p)
            ASSERT_EQ(out[p * 3 + ch], expect) << "channel " << ch << " pixel " << p;
    }
}
} // namespace artwork_pencil_test
