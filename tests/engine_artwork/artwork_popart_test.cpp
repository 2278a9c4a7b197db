// Psychedelic and pop-art colouring against references written from their formulas, and the hue
// turns, tiles and steps that show their arithmetic.
#include <cmath>
#include <vector>

#include "artwork_tonelooks_support.h"

namespace artwork_popart_test
{
using namespace ftest;
using arttone::HueDistance;
using arttone::HueOf;
using arttone::Pixel;
using arttone::StaircaseFactor;

namespace
{
class ArtPopart : public FilterTest
{
};

std::vector<float> CurveTable(const float* c)
{
    std::vector<float> t(65536);
    MP_cubicSplineTable(0, 65536, t.data(), c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5], c[7], c[9],
                        c[11]);
    return t;
}

// Six-sector HSV back to RGB as both operators do it (the caller divides or multiplies into sectors).
bool Sector(float hs, float V, float S, float* o)
{
    const float fl = std::floor(hs);
    if (!(fl >= 0.0f && fl <= 5.0f))
        return false;
    const float f = hs - fl;
    const float p = V * (1.0f - S), q = V * (1.0f - S * f), t = V * (1.0f - S * (1.0f - f));
    const float table[6][3] = {{V, t, p}, {q, V, p}, {p, V, t}, {p, q, V}, {t, p, V}, {V, p, q}};
    for (int c = 0; c < 3; ++c)
        o[c] = table[static_cast<int>(fl)][c];
    return true;
}

struct Hsv
{
    float h, s, v;
};

Hsv ToHsv(float r, float g, float b)
{
    const float V = std::max(r, std::max(g, b));
    float d = V - std::min(r, std::min(g, b));
    if (!(d > 0.0f))
        d = 0.001f;
    if (V == 0.0f)
        return {0.0f, 0.0f, 0.0f};
    float h;
    if (r == V)
        h = (g - b) / d;
    else if (g == V)
        h = (b - r) / d + 2.0f;
    else
        h = (r - g) / d + 4.0f;
    h *= 60.0f;
    if (h < 0.0f)
        h += 360.0f;
    return {h, d / V, std::min(1.0f, std::max(0.0f, V))};
}

float Wrap(float h)
{
    while (h >= 360.0f)
        h -= 360.0f;
    while (h < 0.0f)
        h += 360.0f;
    return h;
}

Image RefPsycho(const Image& in, const MP_Params* P)
{
    const std::vector<float> mask = CurveTable(P->p[3]);
    const float turn = (P->p[0][0] - 0.5f) * 360.0f, dS = 2.0f * P->p[1][0] - 1.0f,
                delta = 10.0f * P->p[2][0];
    Image out(in.size());
    for (size_t i = 0; i < in.size(); i += 3)
    {
        const float c[3] = {in[i] * kInv, in[i + 1] * kInv, in[i + 2] * kInv};
        const Hsv hsv = ToHsv(c[0], c[1], c[2]);
        const float w = P->lumr * c[0] + P->lumg * c[1] + P->lumb * c[2];
        const float H = Wrap((w - 0.5f) * delta * 360.0f + turn + hsv.h);
        const float S = std::min(1.0f, std::max(0.001f, hsv.s + dS));
        float n[3] = {c[0], c[1], c[2]};
        Sector(H / 60.0f, hsv.v, S, n);
        const float k = mask[static_cast<int>(w * 65535.0f) & 0xFFFF];
        for (int ch = 0; ch < 3; ++ch)
            out[i + ch] = Sample(c[ch] * (1.0f - k) + n[ch] * k);
    }
    return out;
}

Image RefPopart(const Image& in, int w, int h, const MP_Params* P)
{
    const int n = static_cast<int>(std::min(1.0f, std::max(0.0f, P->p[0][0])) * 9.01f + 1.0f);
    const float turn = P->p[1][0] - 0.5f, dS = 2.0f * P->p[2][0] - 1.0f, delta = 1.0f + 10.0f * P->p[3][0];
    const float q = (-0.5f * P->p[4][0] + 0.5f) * 0.99f + 0.005f;
    Image out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            int X = x * n, Y = y * n, tx = 0, ty = 0;
            for (int k = 1; k <= 9; ++k)
            {
                tx += k * w <= X;
                ty += k * h <= Y;
            }
            const int E = tx + n * ty;
            while (X > w)
                X -= w;
            while (Y > h)
                Y -= h;
            // At whole-pixel positions the wrapping bilinear fetch is the pixel itself.
            const unsigned short* s = Pixel(in, w, X % w, Y % h);
            const float r = s[0] * kInv, g = s[1] * kInv, b = s[2] * kInv;
            const Hsv hsv = ToHsv(r, g, b);
            const float H =
                Wrap((((1.0f / static_cast<float>(n * n)) * delta * 0.8f * static_cast<float>(E)) - 0.4f) *
                         360.0f +
                     360.0f * turn + hsv.h);
            const float S = std::min(1.0f, std::max(0.001f, hsv.s + dS));
            float o[3] = {r, g, b};
            Sector(H * 0.016666666f, hsv.v, S, o);
            const float t = StaircaseFactor(
                static_cast<int>((r * P->lumr + g * P->lumg + b * P->lumb) * 65535.0f) & 0xFFFF, q);
            unsigned short* d = out.data() + (static_cast<size_t>(y) * w + x) * 3;
            for (int c = 0; c < 3; ++c)
                d[c] = Sample(o[c] * t);
        }
    return out;
}

Image RunNamed(const char* name, const Image& in, int w, int h, MP_Params* P)
{
    Image src = in, dst(in.size(), 1);
    EXPECT_EQ(RunKernel(name, src, dst, w, h, P), 0) << name;
    return dst;
}

const int kShapes[][2] = {{1, 1}, {7, 5}, {33, 21}, {2, 90}};
} // namespace

TEST_F(ArtPopart, PsychoMatchesTheReference)
{
    const struct
    {
        float hue, sat, spread;
        const float* mask;
    } settings[] = {{0.5f, 0.5f, 0.25f, kFlatOne},
                    {0.1f, 0.9f, 0.7f, kBumpy},
                    {0.8f, 0.0f, 1.0f, kDiagonal},
                    {0.5f, 0.5f, 0.0f, kFlatZero}};
    for (const auto& shape : kShapes)
        for (int threads : {1, 4})
            for (const auto& s : settings)
            {
                MP_UI_SetIdealThreadCount(threads);
                const int w = shape[0], h = shape[1];
                const Image in = Noise(w, h, static_cast<unsigned>(3 * w + h));
                ParamsPtr P = MakeParams();
                Sliders(P.get(), {s.hue, s.sat, s.spread});
                std::memcpy(P->p[3], s.mask, 12 * sizeof(float));
                EXPECT_EQ(RunNamed("MP_calcPixelPsycho", in, w, h, P.get()), RefPsycho(in, P.get()))
                    << w << "x" << h << " threads " << threads << " spread " << s.spread;
            }
}

// With no colour distance and the other sliders neutral only the round trip through HSV shows: an
// exact grey reads hue 0 and saturation 0.001 / V, so it loses 0.001 in green and blue.
TEST_F(ArtPopart, PsychoNeutralKeepsColoursAndTintsGreysSlightly)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.5f, 0.5f, 0.0f});
    SetCurve(P.get(), 3, kFlatOne);
    const int greys[] = {0, 1, 30, 65, 66, 67, 1000, 32768, 65535};
    for (int v : greys)
    {
        const auto u = static_cast<unsigned short>(v);
        const Image out = RunNamed("MP_calcPixelPsycho", Constant(1, 1, u, u, u), 1, 1, P.get());
        EXPECT_LE(out[0], v) << v;
        EXPECT_GE(out[0], v - 1) << v;
        EXPECT_EQ(out[1], out[2]) << v;
        EXPECT_NEAR(out[1], std::max(0, v - 66), 1) << v;
    }
    const Image colour = {40000, 20000, 10000, 1234, 50000, 64000};
    const Image out = RunNamed("MP_calcPixelPsycho", colour, 2, 1, P.get());
    for (size_t i = 0; i < colour.size(); ++i)
        EXPECT_NEAR(out[i], colour[i], 2) << i;
}

TEST_F(ArtPopart, PopartMatchesTheReference)
{
    const float settings[][5] = {{0.12f, 0.5f, 0.5f, 0.0f, 1.0f},
                                 {0.0f, 0.3f, 0.8f, 0.4f, 0.6f},
                                 {1.0f, 0.9f, 0.1f, 1.0f, 0.0f},
                                 {0.45f, 0.5f, 0.5f, 0.7f, 0.3f}};
    for (const auto& shape : kShapes)
        for (int threads : {1, 8})
            for (int pano : {0, 1})
                for (const auto& s : settings)
                {
                    MP_UI_SetIdealThreadCount(threads);
                    MP_UI_SetPanoramaMode(pano);
                    const int w = shape[0], h = shape[1];
                    const Image in = Noise(w, h, static_cast<unsigned>(w * h + 5));
                    ParamsPtr P = MakeParams();
                    Sliders(P.get(), {s[0], s[1], s[2], s[3], s[4]});
                    // In place: the tiles read pixels other than their own.
                    Image inPlace = in;
                    ASSERT_EQ(RunKernel("MP_calcPixelPopart", inPlace, inPlace, w, h, P.get()), 0);
                    EXPECT_EQ(inPlace, RefPopart(in, w, h, P.get()))
                        << w << "x" << h << " threads " << threads << " tiles slider " << s[0];
                }
}

// One tile: the hue turns by -144 degrees plus the "Farbton" turn (0 at 0.5, +180 at 1).
TEST_F(ArtPopart, OneTileTurnsTheHue)
{
    const struct
    {
        float hueSlider, turn;
    } cases[] = {{0.5f, -144.0f}, {1.0f, 36.0f}, {0.0f, -324.0f}};
    const Image red = Constant(4, 3, 60000, 6000, 6000);
    const float hue0 = HueOf(60000, 6000, 6000);
    for (const auto& c : cases)
    {
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {0.0f, c.hueSlider, 0.5f, 0.0f, 1.0f});
        const Image out = RunNamed("MP_calcPixelPopart", red, 4, 3, P.get());
        for (size_t i = 0; i < out.size(); i += 3)
            EXPECT_LT(HueDistance(HueOf(out[i], out[i + 1], out[i + 2]), hue0 + c.turn + 360.0f), 0.5f)
                << "turn " << c.turn;
    }
}

// Ten tiles a side: every tile shows the whole picture shrunk, turned by its own index 0..99.
TEST_F(ArtPopart, TenByTenTilesEachWithItsOwnHue)
{
    const int w = 20, h = 20;
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {1.0f, 0.5f, 0.5f, 0.0f, 1.0f});
    const Image out = RunNamed("MP_calcPixelPopart", Constant(w, h, 60000, 0, 0), w, h, P.get());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int E = std::min(9, x / 2) + 10 * std::min(9, y / 2);
            const unsigned short* p = Pixel(out, w, x, y);
            const float expected = (0.008f * static_cast<float>(E) - 0.4f) * 360.0f + 360.0f;
            EXPECT_LT(HueDistance(HueOf(p[0], p[1], p[2]), expected), 0.5f) << "tile " << E;
        }
}

// "Abstufungen" sets the posterise step: 0.005 at the right end (about 200 steps), 0.5 at the left (2).
TEST_F(ArtPopart, PopartStepTable)
{
    const struct
    {
        float slider, step;
    } cases[] = {{1.0f, 0.005f}, {0.0f, 0.5f}};
    for (const auto& c : cases)
    {
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {0.0f, 0.5f, 0.5f, 0.0f, c.slider});
        RunNamed("MP_calcPixelPopart", Constant(2, 2, 100, 200, 300), 2, 2, P.get());
        const float q = (-0.5f * c.slider + 0.5f) * 0.99f + 0.005f;
        EXPECT_NEAR(q, c.step, 1e-6f);
        EXPECT_EQ(MP_temp_table[0], 0.0f);
        for (int i = 1; i < 65536; ++i)
            ASSERT_EQ(MP_temp_table[i], StaircaseFactor(i, q)) << i;
    }
}
} // namespace artwork_popart_test
