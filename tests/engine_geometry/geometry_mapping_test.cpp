// Rotation, horizon, perspective, keystone, frame and airbag against references written from their
// formulas (pixel by pixel, bit-exact, over a table of settings), and the cases that show what each
// mapping does to a picture: identity or 1/0.9995 at the defaults, black bands, zoom, shrinking.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "filters/geometry/MP_filter_geometry.h"
#include "runtime/MP_system.h"
#include "geometry_support.h"

using namespace gtest_geo;

namespace
{
class GeometryMapping : public FilterTest
{
};

struct Setting
{
    float p[6][2];
};

// Writes slider (p[i][0]) and position (p[i][0], p[i][1]) rows.
void Apply(MP_Params* P, const Setting& s)
{
    for (int i = 0; i < 6; ++i)
    {
        P->p[i][0] = s.p[i][0];
        P->p[i][1] = s.p[i][1];
    }
}

// Rotate (twist) or Horizon (no twist) from its formula.
PixelRef TurnRef(const Image& in, int w, int h, const Setting& s, bool rotate, float psf = 1.0f)
{
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    float alpha, twist = 0.0f, q, cx, cy;
    if (rotate)
    {
        alpha = (1.0f - s.p[0][0] - 0.75f) * 2.0f * 3.1415927f;
        twist = (1.0f - s.p[1][0] - 0.5f) * 0.01f / psf;
        q = (1.0f / (1.0f + s.p[2][0])) * 0.9995f;
        cx = W * s.p[3][0];
        cy = H * s.p[3][1];
    }
    else
    {
        alpha = ((s.p[0][0] - 0.5f) / -18.0f + 1.0f + 0.5f - 0.75f) * 2.0f * 3.1415927f;
        q = (1.0f / (1.0f + s.p[1][0])) * 0.9995f;
        cx = W * s.p[2][0];
        cy = H * s.p[2][1];
    }
    const std::vector<float>& T = rotate ? RotateSine() : HorizonSine();
    return [&in, w, h, alpha, twist, q, cx, cy, rotate, &T](int x, int y, unsigned short* o)
    {
        float dx = -cx;
        for (int i = 0; i < x; ++i)
            dx += 1.0f;
        const float dy = static_cast<float>(y) - cy;
        const float r = sqrtf(dx * dx + dy * dy) * q;
        float theta = atan2f(dy, dx) + alpha;
        if (rotate)
            theta += twist * r;
        const int k = Index16(theta);
        FetchOrBlack(in, w, h, cx - T[k] * r, T[(k + 16384) & 0xFFFF] * r + cy, o);
    };
}

PixelRef PerspectiveRef(const Image& in, int w, int h, const Setting& s)
{
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float kv = -(s.p[0][0] - 0.5f), kh = -(s.p[1][0] - 0.5f), sc = 1.0f / (s.p[2][0] + 1.0f);
    const float cx = W * s.p[3][0], cy = H * s.p[3][1];
    return [&in, w, h, W, H, kv, kh, sc, cx, cy](int x, int y, unsigned short* o)
    {
        const float y1 = (static_cast<float>(y) - cy) * sc + cy;
        const float ty = logf((1.0f / H) * kv * (y1 - cy) + 1.0f);
        const float y2 = y1 - (y1 - cy) * ty;
        const float e = y2 - cy;
        const float x1 = (static_cast<float>(x) - cx) * sc + cx;
        const float x2 = x1 - (x1 - cx) * ty;
        const float tx = logf((1.0f / W) * kh * (x2 - cx) + 1.0f);
        const float sx = x2 - (x2 - cx) * tx;
        if (sx >= 0.0f && sx < W)
            FetchOrBlack(in, w, h, sx, y2 - tx * e, o);
        else
            o[0] = o[1] = o[2] = 0;
    };
}

PixelRef TrapezRef(const Image& in, int w, int h, const Setting& s)
{
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float kb = (s.p[0][0] - 0.5f) * 2.0f, ka = (s.p[1][0] - 0.5f) * 2.0f;
    const float sh = (s.p[2][0] - 0.5f) * 2.0f, sv = (s.p[3][0] - 0.5f) * 2.0f;
    return [&in, w, h, W, H, kb, ka, sh, sv](int x, int y, unsigned short* o)
    {
        float X = static_cast<float>(x), Y = static_cast<float>(y);
        if (kb < 0.0f)
        {
            const float y0 = Y;
            Y = (2.0f / (2.0f - y0 / H) - 1.0f) * (-kb) * H + (1.0f + kb) * y0;
            const float m = (1.0f - Y / H) * ((-kb) * (W * 0.25f));
            X = X * ((W - m - m) / W) + m;
        }
        else if (kb > 0.0f)
        {
            const float y0 = Y;
            Y = (1.0f - (2.0f / (1.0f + y0 / H) - 1.0f)) * kb * H + (1.0f - kb) * y0;
            const float m = (Y / H) * ((W * 0.25f) * kb);
            X = X * ((W - m - m) / W) + m;
        }
        if (ka < 0.0f)
        {
            const float X2 = (2.0f / (2.0f - X / W) - 1.0f) * (-ka) * W + (1.0f + ka) * X;
            const float n = (1.0f - X2 / W) * ((-ka) * (H * 0.25f));
            Y = Y * ((H - n - n) / H) + n;
            X = X2;
        }
        else if (ka > 0.0f)
        {
            const float X2 = (1.0f - (2.0f / (1.0f + X / W) - 1.0f)) * ka * W + (1.0f - ka) * X;
            const float n = (X2 / W) * ((H * 0.25f) * ka);
            Y = Y * ((H - n - n) / H) + n;
            X = X2;
        }
        if (sh < 0.0f)
            Y = H - (H - Y) * (1.0f + 0.5f * sh);
        else if (sh > 0.0f)
            Y = Y * (1.0f - 0.5f * sh);
        if (sv < 0.0f)
            X = W - (W - X) * (1.0f + 0.5f * sv);
        else if (sv > 0.0f)
            X = X * (1.0f - 0.5f * sv);
        FetchOrBlack(in, w, h, X, Y, o);
    };
}

PixelRef AddFrameRef(const Image& in, int w, int h, const Setting& s)
{
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float q = (1.0f / (0.5f + s.p[0][0] * 0.5f)) * 0.9995f;
    const float cx = W * s.p[1][0], cy = H * s.p[1][1];
    return [&in, w, h, W, H, q, cx, cy](int x, int y, unsigned short* o)
    {
        const float sy = (static_cast<float>(y) - cy) * q + cy;
        const float sx = (static_cast<float>(x) - cx) * q + cx;
        if (sy >= 0.0f && sy < H && sx >= 0.0f && sx < W)
            Fetch14(in, w, h, sx, sy, o);
        else
            o[0] = o[1] = o[2] = 0;
    };
}

PixelRef AirbagRef(const Image& in, int w, int h, const Setting& s)
{
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float e = 1.0f + s.p[0][0] * 0.5f, iz = 1.0f / (s.p[1][0] + 1.0f);
    auto T = std::make_shared<std::vector<float>>(65536);
    for (int i = 0; i < 65536; ++i)
        (*T)[i] = powf(2.0f * static_cast<float>(i) * 1.5259022e-5f, e) * iz;
    const float cxa = W * s.p[2][0], cya = H * s.p[2][1];
    return [&in, w, h, W, H, T, cxa, cya](int x, int y, unsigned short* o)
    {
        const float dy = (static_cast<float>(y) - cya) * (1.0f / H);
        const float dx = (static_cast<float>(x) - cxa) * (1.0f / W);
        const float rho = sqrtf(dx * dx + dy * dy);
        const float f = (*T)[static_cast<int>(32767.0f * rho) & 0xFFFF] / (rho + 0.0001f);
        const float sx = dx * f * W + cxa;
        if (sx >= 0.0f && sx < W)
            FetchOrBlack(in, w, h, sx, dy * f * H + cya, o);
        else
            o[0] = o[1] = o[2] = 0;
    };
}

using RefMaker = PixelRef (*)(const Image&, int, int, const Setting&);

PixelRef RotateRef(const Image& in, int w, int h, const Setting& s)
{
    return TurnRef(in, w, h, s, true);
}
PixelRef HorizonRef(const Image& in, int w, int h, const Setting& s)
{
    return TurnRef(in, w, h, s, false);
}

void ExpectSetting(const char* name, RefMaker ref, const Setting& s, int w, int h, const std::string& what)
{
    const Image input = Noise(w, h, static_cast<unsigned>(w * 7 + h));
    const Image expected = Expected(w, h, ref(input, w, h, s));
    ExpectFilter(name, [&s](MP_Params* P) { Apply(P, s); }, input, w, h, expected, what);
}

int CountBlack(const Image& img)
{
    int n = 0;
    for (size_t i = 0; i < img.size(); i += 3)
        n += img[i] == 0 && img[i + 1] == 0 && img[i + 2] == 0;
    return n;
}

Image RunMappingFilter(const char* name, const Image& input, int w, int h, const Setting& s)
{
    ParamsPtr P = MakeParams();
    Apply(P.get(), s);
    Image src = input, dst(input.size(), 1);
    EXPECT_EQ(RunKernel(name, src, dst, w, h, P.get()), 0);
    return dst;
}
} // namespace

TEST_F(GeometryMapping, EveryMappingMatchesItsFormulaBitForBit)
{
    struct Case
    {
        const char* name;
        RefMaker ref;
        Setting s;
        const char* what;
    };
    const Case cases[] = {
        {"MP_calcPixelRotate", RotateRef, {{{0.5f}, {0.5f}, {0.0f}, {0.5f, 0.5f}}}, "defaults"},
        {"MP_calcPixelRotate", RotateRef, {{{0.3f}, {0.7f}, {0.4f}, {0.3f, 0.6f}}}, "turn, twist, zoom, centre"},
        {"MP_calcPixelRotate", RotateRef, {{{0.95f}, {0.1f}, {1.0f}, {0.9f, 0.1f}}}, "negative angles"},
        {"MP_calcPixelRotate", RotateRef, {{{0.25f}, {0.5f}, {0.0f}, {0.5f, 0.5f}}}, "+90"},
        {"MP_calcPixelHorizon", HorizonRef, {{{0.5f}, {0.0f}, {0.5f, 0.5f}}}, "defaults"},
        {"MP_calcPixelHorizon", HorizonRef, {{{0.0f}, {0.3f}, {0.2f, 0.7f}}}, "-600'"},
        {"MP_calcPixelHorizon", HorizonRef, {{{1.0f}, {1.0f}, {0.5f, 0.5f}}}, "+600', 200 %"},
        {"MP_calcPixelPerspective", PerspectiveRef, {{{0.9f}, {0.2f}, {0.0f}, {0.5f, 0.5f}}}, "both strengths"},
        {"MP_calcPixelPerspective", PerspectiveRef, {{{0.0f}, {1.0f}, {0.5f}, {0.3f, 0.8f}}}, "ends, zoom"},
        {"MP_calcPixelTrapez", TrapezRef, {{{0.0f}, {1.0f}, {0.2f}, {0.9f}}}, "all stages one way"},
        {"MP_calcPixelTrapez", TrapezRef, {{{0.8f}, {0.3f}, {0.8f}, {0.1f}}}, "all stages other way"},
        {"MP_calcPixelAddFrame", AddFrameRef, {{{0.9f}, {0.5f, 0.5f}}}, "default 90 %"},
        {"MP_calcPixelAddFrame", AddFrameRef, {{{0.0f}, {0.8f, 0.2f}}}, "50 %, off centre"},
        {"MP_calcPixelAirbag", AirbagRef, {{{0.25f}, {0.0f}, {0.5f, 0.5f}}}, "defaults"},
        {"MP_calcPixelAirbag", AirbagRef, {{{1.0f}, {0.6f}, {0.0f, 1.0f}}}, "corner centre"},
    };
    for (const Case& c : cases)
        for (const auto& size : {std::pair<int, int>{23, 17}, std::pair<int, int>{40, 20}})
            ExpectSetting(c.name, c.ref, c.s, size.first, size.second, c.what);
}

// The turns take the table index from a quick arctangent wherever its error bound cannot change the
// truncated index: a bound that is too tight would move single pixels by one table step, so check it
// against atan2f over every pixel offset of a large image, with fractional centres and both signs.
TEST(GeometryQuickAngle, StaysWithinItsBoundOfAtan2f)
{
    float worst = 0.0f;
    for (float frac : {0.0f, 0.37f, 0.5f, 0.8125f})
        for (int iy = -400; iy <= 400; iy += 1)
            for (int ix = -400; ix <= 400; ix += 1)
            {
                const float dy = static_cast<float>(iy) - frac, dx = static_cast<float>(ix) + frac * 0.5f;
                if (dx == 0.0f || dy == 0.0f)
                    continue;
                worst = std::max(worst, std::fabs(MP::geo::AtanQuick(dy, dx) - atan2f(dy, dx)));
            }
    for (float big : {3000.0f, 12000.0f, 40000.0f})
        for (int i = 1; i < 2000; ++i)
        {
            const float t = static_cast<float>(i) * 0.0031f;
            for (float sy : {1.0f, -1.0f})
                for (float sx : {1.0f, -1.0f})
                {
                    const float dy = sy * big * std::sin(t) + 0.25f, dx = sx * big * std::cos(t) - 0.75f;
                    worst = std::max(worst, std::fabs(MP::geo::AtanQuick(dy, dx) - atan2f(dy, dx)));
                }
        }
    EXPECT_LT(worst, MP::geo::kAtanBound * 0.5f);
}

// The eight-position fetch of the turns gives what the one-position fetch gives, lane by lane: at the
// last column and row (no right or lower neighbour), just inside and just outside every edge, on
// negative zero, NaN and infinities, and at fractions that truncate to the last weight step.
TEST(GeometryFetch, EightPositionsAtOnceMatchOneAtATime)
{
    if (!MP::CpuHasAvx2())
        GTEST_SKIP() << "the eight-position fetch needs AVX2";
    const int w = 7, h = 5;
    Image img = Noise(w, h, 11);
    const float below = std::nextafter(0.0f, -1.0f), inf = INFINITY, nan = NAN;
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const std::vector<std::pair<float, float>> cases = {{0.0f, 0.0f},
                                                        {-0.0f, -0.0f},
                                                        {W - 1.0f, H - 1.0f},
                                                        {std::nextafter(W, 0.0f), std::nextafter(H, 0.0f)},
                                                        {W, 0.0f},
                                                        {0.0f, H},
                                                        {below, 1.0f},
                                                        {1.0f, below},
                                                        {nan, 1.0f},
                                                        {1.0f, nan},
                                                        {inf, 1.0f},
                                                        {-inf, 2.0f},
                                                        {2.99999f, 3.99999f},
                                                        {5.5f, 0.25f},
                                                        {W - 1.0f + 0.75f, 2.5f},
                                                        {3.0f, H - 1.0f + 0.5f},
                                                        {1e9f, 1.0f},
                                                        {0.00006f, 0.00003f},
                                                        {6.0001f, 4.9999f},
                                                        {3.5f, 2.5f},
                                                        {1.0f / 3.0f, 2.0f / 3.0f},
                                                        {4.123f, 1.987f},
                                                        {0.5f, 4.0f},
                                                        {6.5f, 4.5f}};
    for (size_t start = 0; start + 8 <= cases.size(); start += 4)
    {
        float sx[8], sy[8];
        for (int l = 0; l < 8; ++l)
        {
            sx[l] = cases[start + static_cast<size_t>(l)].first;
            sy[l] = cases[start + static_cast<size_t>(l)].second;
        }
        uint16_t eight[24], one[24];
        std::fill(eight, eight + 24, 7);
        MP::geo::FetchEight(w, h, img.data(), sx, sy, eight);
        for (int l = 0; l < 8; ++l)
            MP::geo::FetchOrBlack(w, h, img.data(), sx[l], sy[l], one + 3 * l);
        for (int i = 0; i < 24; ++i)
            EXPECT_EQ(eight[i], one[i])
                << "position (" << sx[i / 3] << ", " << sy[i / 3] << ") channel " << i % 3;
    }
}

// Large enough that many pixels sit close to a table step, so the quick index and its exact fallback are
// both exercised; off-centre, twisted, zoomed, and with centres on the image border.
TEST_F(GeometryMapping, TurnsMatchTheirFormulaOnALargerImage)
{
    const int w = 257, h = 131;
    const Setting settings[] = {{{{0.55f}, {0.5f}, {0.25f}, {0.5f, 0.5f}}},
                                {{{0.13f}, {0.93f}, {0.6f}, {0.31f, 0.77f}}},
                                {{{0.8f}, {0.02f}, {0.0f}, {0.0f, 1.0f}}}};
    for (const Setting& s : settings)
        ExpectSetting("MP_calcPixelRotate", RotateRef, s, w, h, "larger image");
    ExpectSetting("MP_calcPixelHorizon", HorizonRef, {{{0.1f}, {0.2f}, {1.0f, 0.0f}}}, w, h, "larger image");
}

TEST_F(GeometryMapping, RotateAndHorizonAtTheirDefaultsEnlargeAboutTheCentre)
{
    // On a ramp the fetched column is red / 60: 0.9995 of the distance from the centre, within the
    // table's angle steps and the fetch's truncation.
    const int w = 41, h = 21;
    const Image ramp = Ramp(w, h);
    for (const char* name : {"MP_calcPixelRotate", "MP_calcPixelHorizon"})
    {
        const bool rotate = std::string(name) == "MP_calcPixelRotate";
        const Setting s = rotate ? Setting{{{0.5f}, {0.5f}, {0.0f}, {0.5f, 0.5f}}}
                                 : Setting{{{0.5f}, {0.0f}, {0.5f, 0.5f}}};
        const Image out = RunMappingFilter(name, ramp, w, h, s);
        EXPECT_EQ(CountBlack(out), 0) << name;
        for (int x = 0; x < w; ++x)
        {
            const float want = 20.5f + (static_cast<float>(x) - 20.5f) * 0.9995f;
            EXPECT_NEAR(At(out, w, x, 10)[0] / 60.0f, want, 0.05f) << name << " x " << x;
        }
        EXPECT_NEAR(At(out, w, 0, 10)[0], 60.0f * 0.01025f, 2.0f) << name << " the edge comes from inside";
    }
}

TEST_F(GeometryMapping, RotateByQuarterTurnsLeavesBlackBandsOnAWideImage)
{
    const int w = 40, h = 20;
    const Image flat = Constant(w, h, 40000, 30000, 20000);
    for (float slider : {0.25f, 0.75f})
    {
        const Image out =
            RunMappingFilter("MP_calcPixelRotate", flat, w, h, {{{slider}, {0.5f}, {0.0f}, {0.5f, 0.5f}}});
        for (int y = 0; y < h; ++y)
        {
            // The turned picture is 20 columns wide about column 20: bands of about ten columns.
            for (int x : {0, 5, 8, 32, 35, 39})
                EXPECT_EQ(At(out, w, x, y)[0], 0) << slider << " (" << x << ", " << y << ")";
            for (int x : {12, 20, 27})
                EXPECT_EQ(At(out, w, x, y)[1], 30000) << slider << " (" << x << ", " << y << ")";
        }
    }
}

TEST_F(GeometryMapping, RotateZoomOfTwoHalvesTheSampledDistances)
{
    const int w = 41, h = 21;
    const Image out =
        RunMappingFilter("MP_calcPixelRotate", Ramp(w, h), w, h, {{{0.5f}, {0.5f}, {1.0f}, {0.5f, 0.5f}}});
    EXPECT_EQ(CountBlack(out), 0);
    for (int x : {0, 10, 30, 40})
        EXPECT_NEAR(At(out, w, x, 10)[0] / 60.0f, 20.5f + (x - 20.5f) * 0.5f * 0.9995f, 0.05f) << x;
}

TEST_F(GeometryMapping, OnePixelImageSamplesItselfAndPositionsBeyondItAreBlack)
{
    const Image one = {1000, 2000, 3000};
    EXPECT_EQ(RunMappingFilter("MP_calcPixelRotate", one, 1, 1, {{{0.5f}, {0.5f}, {0.0f}, {0.5f, 0.5f}}}),
              one);
    EXPECT_EQ(RunMappingFilter("MP_calcPixelHorizon", one, 1, 1, {{{0.5f}, {0.0f}, {0.5f, 0.5f}}}), one);
    // Half a turn about the far corner reads at about (1.9995, 1.9995).
    EXPECT_EQ(RunMappingFilter("MP_calcPixelRotate", one, 1, 1, {{{0.0f}, {0.5f}, {0.0f}, {1.0f, 1.0f}}}),
              Image(3, 0));
    EXPECT_EQ(
        RunMappingFilter("MP_calcPixelPerspective", one, 1, 1, {{{0.5f}, {0.5f}, {0.0f}, {0.5f, 0.5f}}}),
        one);
    EXPECT_EQ(RunMappingFilter("MP_calcPixelTrapez", one, 1, 1, {{{0.5f}, {0.5f}, {0.5f}, {0.5f}}}), one);
}

TEST_F(GeometryMapping, PerspectiveAndTrapezAtTheirDefaultsCopyExactly)
{
    for (const auto& size : {std::pair<int, int>{23, 17}, std::pair<int, int>{64, 3}, std::pair<int, int>{7, 40}})
    {
        const int w = size.first, h = size.second;
        const Image input = Noise(w, h, 11);
        EXPECT_EQ(RunMappingFilter("MP_calcPixelPerspective", input, w, h,
                                   {{{0.5f}, {0.5f}, {0.0f}, {0.5f, 0.5f}}}),
                  input);
        EXPECT_EQ(RunMappingFilter("MP_calcPixelTrapez", input, w, h, {{{0.5f}, {0.5f}, {0.5f}, {0.5f}}}),
                  input);
    }
}

TEST_F(GeometryMapping, TrapezAtFullFirstSliderSqueezesTheBottomRowToTheMiddleHalf)
{
    const int w = 41, h = 21;
    const Image ramp = Ramp(w, h);
    const Image out = RunMappingFilter("MP_calcPixelTrapez", ramp, w, h, {{{1.0f}, {0.5f}, {0.5f}, {0.5f}}});
    for (int x = 0; x < w; ++x)
        EXPECT_EQ(At(out, w, x, 0)[0], At(ramp, w, x, 0)[0]) << "top row, x " << x;
    const float left = At(out, w, 0, h - 1)[0] / 60.0f, right = At(out, w, w - 1, h - 1)[0] / 60.0f;
    EXPECT_NEAR(left, w / 4.0f * (1.0f - 1.0f / (2.0f * h)), 0.2f);
    EXPECT_NEAR(right - left, (w - 1) / 2.0f, 0.6f);
}

TEST_F(GeometryMapping, AddFrameShrinksAboutItsCentre)
{
    const int w = 41, h = 21;
    const Image flat = Constant(w, h, 50000, 40000, 30000);
    // 90 %: a thin black frame on every side.
    Image out = RunMappingFilter("MP_calcPixelAddFrame", flat, w, h, {{{0.9f}, {0.5f, 0.5f}}});
    for (int x = 0; x < w; ++x)
        EXPECT_EQ(At(out, w, x, 0)[0], 0) << x;
    for (int y = 0; y < h; ++y)
    {
        EXPECT_EQ(At(out, w, 0, y)[0], 0) << y;
        EXPECT_EQ(At(out, w, w - 1, y)[0], 0) << y;
    }
    EXPECT_EQ(At(out, w, 20, 10)[1], 40000);
    // About 5 % of the way to each edge: some 10 % of the area.
    EXPECT_NEAR(CountBlack(out) / static_cast<double>(w * h), 1.0 - 0.95 * 0.95 / (0.9995 * 0.9995), 0.03);
    // Centre (0, 0) at 50 %: the picture sits top left, the frame lies right and bottom only.
    out = RunMappingFilter("MP_calcPixelAddFrame", flat, w, h, {{{0.0f}, {0.0f, 0.0f}}});
    EXPECT_EQ(At(out, w, 0, 0)[0], 50000);
    EXPECT_EQ(At(out, w, 19, 9)[0], 50000);
    EXPECT_EQ(At(out, w, 21, 0)[0], 0);
    EXPECT_EQ(At(out, w, 0, 11)[0], 0);
    EXPECT_EQ(At(out, w, w - 1, h - 1)[0], 0);
}

TEST_F(GeometryMapping, AirbagIdentityZoomAndBulge)
{
    const int w = 40, h = 20;
    const Image ramp = Ramp(w, h);
    // "Verzerrung" 0, zoom 1: the picture up to the radial quantisation.
    Image out = RunMappingFilter("MP_calcPixelAirbag", ramp, w, h, {{{0.0f}, {0.0f}, {0.5f, 0.5f}}});
    for (size_t i = 0; i < out.size(); i += 3)
    {
        EXPECT_NEAR(out[i], ramp[i], 3) << "pixel " << i / 3;
        EXPECT_NEAR(out[i + 1], ramp[i + 1], 3) << "pixel " << i / 3;
    }
    // Zoom 200 %: every source radius halved, no black pixel even with the centre in a corner.
    out = RunMappingFilter("MP_calcPixelAirbag", Constant(w, h, 9, 9, 9), w, h,
                           {{{0.5f}, {1.0f}, {0.0f, 0.0f}}});
    EXPECT_EQ(CountBlack(out), 0);
    // "Verzerrung" 100 %: radius 0.25 (column 30 of 40 about column 20) samples radius 0.125.
    out = RunMappingFilter("MP_calcPixelAirbag", ramp, w, h, {{{1.0f}, {0.0f}, {0.5f, 0.5f}}});
    EXPECT_NEAR(At(out, w, 30, 10)[0] / 60.0f, 25.0f, 0.02f);
    EXPECT_EQ(At(out, w, 20, 10)[0], At(ramp, w, 20, 10)[0]) << "the centre samples itself";
}
