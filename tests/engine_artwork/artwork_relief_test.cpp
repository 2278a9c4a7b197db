// Wax, plastic film and soft relief: bit for bit against the reference relief, the flat-picture
// responses, the wax plane with large red weights, the radius limit, the slope kernel and direct calls.
#include <cmath>
#include <cstring>
#include <limits>

#include "artwork_pencil_support.h"
#include "filters/artwork/MP_filter_relief.h"
#include "kernels/MP_kernels.h"

namespace artwork_relief_test
{
using namespace ftest;
using arttest::Relief;

namespace
{
class ArtworkRelief : public FilterTest
{
};

// lx as the dispatcher fills it for the registered size 50 p0 psf.
ParamsPtr ReliefParams(Relief kind, float radius, float sharp, float lx, float ly)
{
    // A radius slider of 0.12 gives size 6; the lower limit of 1 covers sliders below 0.02.
    ParamsPtr P = MakeParams(std::max(1, static_cast<int>(50.0f * radius)));
    P->p[0][0] = radius;
    P->p[1][0] = sharp;
    // Soft relief keeps its light position in slot 4, because slot 2 holds its blur; the other two
    // kinds have the light in slot 2.
    if (kind == Relief::Soft)
    {
        P->p[2][0] = 0.0f; // no blur on pictures below 2000 pixels
        P->p[3][0] = 0.6f;
        P->p[4][0] = lx;
        P->p[4][1] = ly;
        P->p[5][2] = 0.47f;
        P->p[5][3] = 0.33f;
        P->p[5][4] = 0.16f;
    }
    else
    {
        P->p[2][0] = lx;
        P->p[2][1] = ly;
    }
    return P;
}

const char* NameOf(Relief kind)
{
    return kind == Relief::Wax        ? "MP_calcPixelWaxPaint"
           : kind == Relief::Plastics ? "MP_calcPixelPlastics"
                                      : "MP_calcPixelSoftRelief";
}

// Builds the height plane for the kind, then runs the reference relief over it. The radius comes
// from MP::ReliefRadius itself, so a wrong radius there would not show in these comparisons;
// RadiusIsHeldToTheSlopeTables checks it against fixed numbers.
Image Expected(Relief kind, const Image& src, int w, int h, const MP_Params* P, bool pano)
{
    // Only the soft plane needs the picture's size, since its blur reaches across rows and
    // columns.
    const std::vector<float> plane = kind == Relief::Wax        ? arttest::WaxPlane(src, P)
                                     : kind == Relief::Plastics ? arttest::FilmPlane(src, P)
                                                                : arttest::SoftPlane(src, w, h, P);
    return arttest::ReliefOf(kind, src, plane, w, h, P, pano, MP::ReliefRadius(P));
}

struct Shape
{
    int w, h;
};
// With radius 6 several of these are narrower or lower than the window, down to a single column,
// so the edge handling is reached from both sides at once.
constexpr Shape kShapes[] = {{37, 23}, {9, 30}, {5, 9}, {1, 7}, {64, 3}};
} // namespace

TEST_F(ArtworkRelief, EveryReliefEqualsTheTestedWalkBitForBit)
{
    for (Relief kind : {Relief::Wax, Relief::Plastics, Relief::Soft})
        for (float radius : {0.02f, 0.12f})
            for (const Shape& s : kShapes)
                for (int pano : {0, 1})
                    for (int threads : {1, 3})
                    {
                        // Panorama mode and thread count are global settings, so they are set
                        // before each run. The expected image depends on the first but not on the
                        // second.
                        MP_UI_SetPanoramaMode(pano);
                        MP_UI_SetIdealThreadCount(threads);
                        ParamsPtr P = ReliefParams(kind, radius, 0.35f, 0.2f, 0.7f);
                        const Image src = Noise(s.w, s.h, static_cast<unsigned>(s.w * 5 + s.h));
                        // The output starts at 3, so pixels left unwritten show up as differences.
                        Image in = src, out(src.size(), 3);
                        ASSERT_EQ(RunKernel(NameOf(kind), in, out, s.w, s.h, P.get()), 0);
                        EXPECT_EQ(out, Expected(kind, src, s.w, s.h, P.get(), pano != 0))
                            << NameOf(kind) << " " << s.w << "x" << s.h << " radius " << radius << " pano "
                            << pano << " threads " << threads;
                    }
}

TEST_F(ArtworkRelief, SoftReliefBlursItsPlaneWrappingOnEveryEdge)
{
    // 2000 pixels along the long side make the smallest blur radius 1; the stripe reaches the edges,
    // so a clamped blur would differ from the wrapped one.
    const int w = 2000, h = 3;
    // The white stripe covers columns 0 to 3 only. With wrapping it also brightens the plane at
    // the right edge, where noise lies.
    Image src = Noise(w, h, 11);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 3; ++c)
                src[(y * w + x) * 3 + c] = 65535;
    // Both a blur setting of 0 and one slightly above it are compared.
    for (float glaze : {0.0f, 0.01f})
    {
        ParamsPtr P = ReliefParams(Relief::Soft, 0.02f, 0.5f, 0.3f, 0.6f);
        P->p[2][0] = glaze;
        Image in = src, out(src.size());
        ASSERT_EQ(RunKernel(NameOf(Relief::Soft), in, out, w, h, P.get()), 0);
        EXPECT_EQ(out, Expected(Relief::Soft, src, w, h, P.get(), false)) << "glaze " << glaze;
    }
}

TEST_F(ArtworkRelief, FlatPictureTakesTheLightResponseOfAFlatSlope)
{
    const Image flat = Constant(8, 6, 40000, 20000, 65535);
    // Light response for table index i: a = i / 65535 raised to e, times 1 + e / 2. For i = 37836
    // and e = 1.001 this is 0.577 * 1.5005 = 0.8658.
    auto S = [](int i, float e) { return std::pow(i * 1.5259022e-5f, e) * (e * 0.5f + 1.0f); };
    // Light (0.4, 0.4): s = trunc(0.1 / |(-0.1, -0.1, 0.1)| * 65535) = 37836.
    {
        ParamsPtr P = ReliefParams(Relief::Wax, 0.1f, 0.5f, 0.4f, 0.4f);
        Image in = flat, out(flat.size());
        ASSERT_EQ(RunKernel("MP_calcPixelWaxPaint", in, out, 8, 6, P.get()), 0);
        const float k = S(37836, 2.0f * 0.5f + 0.001f);
        EXPECT_NEAR(k, 0.8658f, 0.0001f);
        // On a flat picture the slope is the same everywhere, so one factor k serves each channel:
        // 40000 becomes about 34632.
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], std::min(65535, static_cast<int>(flat[i] * k))) << i;
    }
    // Light straight down: a = 1 and the factor 1 + 0.5 e.
    {
        ParamsPtr P = ReliefParams(Relief::Wax, 0.1f, 0.3f, 0.5f, 0.5f);
        Image in = flat, out(flat.size());
        ASSERT_EQ(RunKernel("MP_calcPixelWaxPaint", in, out, 8, 6, P.get()), 0);
        const float e = 2.0f * 0.3f + 0.001f;
        // With e = 0.601 the factor is 1.3005: 40000 rises to about 52020, while 65535 would pass
        // the range and is limited.
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], std::min(65535, static_cast<int>(flat[i] * (1.0f + 0.5f * e)))) << i;
    }
    // The film lifts every channel to at least the response.
    {
        ParamsPtr P = ReliefParams(Relief::Plastics, 0.1f, 0.6f, 0.75f, 0.25f);
        Image in = flat, out(flat.size());
        ASSERT_EQ(RunKernel("MP_calcPixelPlastics", in, out, 8, 6, P.get()), 0);
        const float lx = 0.25f, ly = -0.25f;
        // The light offset (0.25, -0.25) gives 0.1 / 0.3674 = 0.272, so s = 17836 and the floor is
        // about 21977. The channel at 20000 therefore has to rise.
        const int s = static_cast<int>(0.1f / std::sqrt(lx * lx + ly * ly + 0.01f) * 65535.0f);
        const int floor = static_cast<int>(S(s, 2.0f * 0.6f + 0.001f) * 65535.0f);
        for (size_t i = 0; i < out.size(); ++i)
        {
            ASSERT_GE(out[i], floor) << i;
            // A channel may end at most one level below its source.
            ASSERT_GE(out[i] + 1, flat[i]) << i;
        }
    }
}

TEST_F(ArtworkRelief, SoftReliefWithoutToningIsTheShadedColour)
{
    const Image src = Noise(11, 9, 4);
    ParamsPtr P = ReliefParams(Relief::Soft, 0.06f, 0.5f, 0.3f, 0.45f);
    // Slot 3 is the toning strength; at 0 the toning step has no effect on the colour.
    P->p[3][0] = 0.0f;
    Image in = src, out(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelSoftRelief", in, out, 11, 9, P.get()), 0);
    // The shaded colour alone: the wax rule on the blurred half luminance with F = 40.
    const Image expect = Expected(Relief::Soft, src, 11, 9, P.get(), false);
    EXPECT_EQ(out, expect);
    // Q differs from P in the toning slot alone, so a changed picture can only come from that
    // setting.
    ParamsPtr Q = CopyParams(P.get());
    Q->p[3][0] = 0.5f;
    Image toned(src.size());
    in = src;
    ASSERT_EQ(RunKernel("MP_calcPixelSoftRelief", in, toned, 11, 9, Q.get()), 0);
    // Guards the test itself: if the kernel ignored the slot, the comparison above could still
    // pass.
    EXPECT_NE(toned, out);
}

TEST_F(ArtworkRelief, WaxPlaneKeepsLargeRedWeightsInRange)
{
    // (R + G + B) * (int)(16384 * 0.9) passes 2^31 on bright pixels.
    const int w = 13, h = 7;
    Image src = Noise(w, h, 8);
    // Three channels of at least 60000 times 14745 make about 2.65e9, above 2^31 = 2.15e9. The
    // other half stays noise, so ordinary sums are tested in the same run.
    for (size_t i = 0; i < src.size() / 2; ++i)
        src[i] = static_cast<unsigned short>(60000 + i % 5000);
    ParamsPtr P = ReliefParams(Relief::Wax, 0.04f, 0.5f, 0.3f, 0.3f);
    P->lumr = 0.9f;
    P->lumg = 0.05f;
    P->lumb = 0.05f;
    Image in = src, out(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelWaxPaint", in, out, w, h, P.get()), 0);
    EXPECT_EQ(out, Expected(Relief::Wax, src, w, h, P.get(), false));
}

TEST_F(ArtworkRelief, RadiusIsHeldToTheSlopeTables)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float slider, psf;
        int r;
    };
    // The slider times psf times 50 is held to 1 .. 50: 0.01 asks for half a pixel and gets 1,
    // slider 1 with psf 2 asks for 100 and gets 50. NaN compares false with any number, so the
    // limit has to send it to 1 explicitly or by the order of its comparisons.
    const Case cases[] = {{0.5f, 1.0f, 25}, {0.01f, 1.0f, 1}, {0.0f, 1.0f, 1}, {1.0f, 2.0f, 50},
                          {3.0f, 1.0f, 50}, {nan, 1.0f, 1},   {-1.0f, 1.0f, 1}};
    for (const Case& c : cases)
    {
        ParamsPtr P = MakeParams();
        P->p[0][0] = c.slider;
        P->previewscalingfactor = c.psf;
        EXPECT_EQ(MP::ReliefRadius(P.get()), c.r) << c.slider << " " << c.psf;
    }
    // A window table built for radius 100 (a caller handing a larger radius on): the relief reads the
    // offsets -50..50 only, and the slope kernel beyond the radius is 0.
    for (Relief kind : {Relief::Wax, Relief::Plastics, Relief::Soft})
    {
        ParamsPtr P = ReliefParams(kind, 1.0f, 0.4f, 0.2f, 0.3f);
        P->previewscalingfactor = 2.0f;
        MP_setKernelSuperquadricTable(100, P.get());
        // At 120 pixels wide, the window of 101 columns fits inside a row.
        const Image src = Noise(120, 3, 9);
        Image in = src, out(src.size());
        ASSERT_EQ(RunKernel(NameOf(kind), in, out, 120, 3, P.get()), 0);
        EXPECT_EQ(out, Expected(kind, src, 120, 3, P.get(), false)) << NameOf(kind);
    }
    // The runs above leave slopes for radius 50 in the global table, so a run with radius 3 has to
    // come right before the table is read.
    ParamsPtr P = ReliefParams(Relief::Wax, 0.06f, 0.4f, 0.2f, 0.3f);
    Image src = Noise(5, 5), out(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelWaxPaint", src, out, 5, 5, P.get()), 0);
    for (int k = -50; k <= 50; ++k)
    {
        // The slope weight is r / (|k| + 1) with the sign of k: for r = 3, offset 1 gives 1.5, -2
        // gives -1 and 3 gives 0.75. The middle and offsets beyond 3 are 0.
        const float K =
            std::abs(k) > 3 || k == 0 ? 0.0f : (k < 0 ? -3.0f : 3.0f) / static_cast<float>(std::abs(k) + 1);
        EXPECT_EQ(localexp[k + 50], K) << k;
        // A second table starting at index 1001 holds the same weights without their sign.
        EXPECT_EQ(localexp[1001 + k + 50], std::fabs(K)) << k;
    }
}

TEST_F(ArtworkRelief, DirectCallWithAPrivateBlockLeavesTheBlockAlone)
{
    // As a painting operator finishes its picture: in place, its own copy of the block.
    MP_UI_SetIdealThreadCount(2);
    ParamsPtr P = ReliefParams(Relief::Wax, 0.1f, 0.5f, 0.35f, 0.65f);
    // Taken before the call, so that values the kernel might store in its parameter block show up
    // in the byte comparison.
    ParamsPtr before = CopyParams(P.get());
    const Image src = Noise(21, 17, 12);
    Image picture = src;
    // Source and destination are the same buffer, so the expected picture below is built from src,
    // which the call does not touch.
    ASSERT_EQ(MP_calcPixelWaxPaint(21, 17, picture.data(), picture.data(), 6, 6, P.get()), 0);
    EXPECT_EQ(std::memcmp(P.get(), before.get(), sizeof(MP_Params)), 0);
    EXPECT_EQ(picture, Expected(Relief::Wax, src, 21, 17, P.get(), false));
}
} // namespace artwork_relief_test
