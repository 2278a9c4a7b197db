// The three edge enhancers against a reference written from their formulas (clipping or wrapping at
// every pixel, no split), over sizes, thread counts, loop steps and panorama modes; and their edge
// cases.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "filter_support.h"

namespace enhance_edge_test
{
using namespace ftest;

namespace
{
// Checks three edge enhancers against one direct implementation that branches on the kind.
// Reference derives radius and step, walks a clipped or wrapped window over an integer luminance
// plane, and turns the weighted contrast into a gain for all three channels. Params builds
// matching parameters for a kind, and GreyishNoise gives the colour-selective filter pixels it
// accepts. The later tests fix single properties, such as the smallest radius, a gain of one and
// the pixels the colour filter skips.
enum Kind
{
    Enhance,
    Colour,
    Artwork
};

const char* NameOf(Kind k)
{
    return k == Enhance  ? "MP_calcPixelEnhance"
           : k == Colour ? "MP_calcPixelColorEnhance"
                         : "MP_calcPixelArtworkEnhance";
}

Image Reference(Kind kind, const Image& src, int w, int h, const MP_Params* P, bool pano)
{
    int r = static_cast<int>(500.0f * P->p[0][0] * P->previewscalingfactor * P->unit_kernel_multiplier);
    // The step grows with the radius to limit the number of samples. The minimum of 1 keeps the
    // remainder in the next line from dividing by zero.
    const int s = std::max(1, P->loopstep + r / static_cast<int>(P->cpu_loopstep_mulitplier));
    // Rounds the radius down to a multiple of the step, so that rows counted from -R include the
    // centre: r = 7 with step 2 gives 6. A radius of 0 then becomes 1.
    r -= r % s;
    const int R = std::max(r, 1);
    const float Rf = static_cast<float>(R);
    // Artwork reaches the end of the weight table at distance R, the other two at R times the root
    // of 2. With R = 3 the offset (3, 0) is entry 65535 for Artwork and 32767 for the others.
    const float kw = kind == Artwork ? 65535.0f / (Rf * Rf) : 65535.0f / (Rf * (Rf * 2.0f));
    // The amount slider lowers the exponent, which lifts small contrasts: a full slider gives 0.5
    // for Colour and 0.001 for Artwork. The 0.001 keeps the exponent above zero, so that a
    // contrast of 0 still gives 0. Enhance uses a plain root instead.
    const float power = kind == Colour ? 1.0f - 0.5f * P->p[1][0] : 0.5f - 0.5f * P->p[1][0] + 0.001f;
    // Neighbours close to the reference luminance dominate: no difference counts 1000, the full
    // range about 1.
    auto B = [](int d) { return 1.0f / (static_cast<float>(std::abs(d)) * kInv + 0.001f); };
    auto A = [&](int d)
    {
        const float x = static_cast<float>(std::abs(d)) * kInv;
        const float a = kind == Enhance ? std::sqrt(x) : std::pow(x, power);
        // A brighter neighbour counts as negative, so a pixel darker than its surroundings is
        // darkened and a brighter one is lifted.
        return d > 0 ? -a : a;
    };
    std::vector<float> mask(65536);
    const float* c = P->p[3];
    // Only Enhance has a mask curve. Colour keeps its target colour in slots of the same p[3], so
    // those must not be read as a spline for it.
    if (kind == Enhance)
        MP_cubicSplineTable(0, 65536, mask.data(), c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5],
                            c[7], c[9], c[11]);
    std::vector<int> L(static_cast<size_t>(w) * h);
    const int wr = static_cast<int>(P->lumr * 16384.0f), wg = static_cast<int>(P->lumg * 16384.0f),
              wb = static_cast<int>(P->lumb * 16384.0f);
    for (size_t i = 0; i < L.size(); ++i)
        L[i] = (src[i * 3] * wr + src[i * 3 + 1] * wg + src[i * 3 + 2] * wb) >> 14;
    // The offset gives a black target a length above zero, so it can be normalised.
    const MP_float3 t = MP_normalize(P->p[3][2] + 0.001f, P->p[3][3] + 0.001f, P->p[3][4] + 0.001f);
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t at = static_cast<size_t>(y) * w + x;
            const int cl = L[at];
            int top = -R;
            if (y - R < 0)
            {
                if (pano)
                    top = -y;
                else
                    while (y + top < 0)
                        top += s;
            }
            const int bottom = std::min(R, h - 1 - y);
            // mode 0: sums of B and B A against ref; mode 1: sums of B and n B.
            auto window = [&](int ref, bool meanPass, float* S, float* T)
            {
                // Tells a window that hit no pixel from one whose sums happen to be small. A
                // stepped walk can miss all columns of a narrow image.
                bool any = false;
                *S = 0;
                *T = 0;
                for (int dy = top; dy <= bottom; dy += s)
                {
                    const int hw = P->lx[500 + dy];
                    for (int dx = -hw; dx <= hw; dx += s)
                    {
                        int col = x + dx;
                        if (pano)
                            col = ((col % w) + w) % w;
                        else if (col < 0 || col >= w)
                            continue;
                        const int n = L[static_cast<size_t>(y + dy) * w + col];
                        const int wi =
                            std::min(65535, static_cast<int>(static_cast<float>(dx * dx + dy * dy) * kw));
                        // A sample equal to ref adds to S but nothing to the contrast sum, so a
                        // uniform area ends with a contrast of 0 and a gain of 1.
                        const float wbv = MP_exp_table[wi] * B(n - ref);
                        *S += wbv;
                        *T += meanPass ? static_cast<float>(n) * wbv : wbv * A(n - ref);
                        any = true;
                    }
                }
                return any;
            };
            const unsigned short* px = &src[at * 3];
            unsigned short* o = &out[at * 3];
            const float v[3] = {px[0] * kInv, px[1] * kInv, px[2] * kInv};
            const float mag = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            float gain = 1.0f, S, T;
            if (kind == Enhance)
            {
                window(cl, false, &S, &T);
                // Nothing was weighted, so there is no mean to form. The sample is copied as it
                // is, without the trip through 0..1 that can lose a unit.
                if (!(S > 0))
                {
                    std::copy(px, px + 3, o);
                    continue;
                }
                const float D = T / S;
                // E is a gain independent of the pixel's brightness. U divides by its magnitude,
                // so the same contrast changes a dark pixel far more than a bright one.
                const float E = 1.3f * D + 1.0f, U = D * (5.0f / (mag + 0.001f)) + 1.0f;
                const float m = mask[cl], M = P->p[1][0], mu = P->p[2][0];
                // mu mixes the two gains, M fades the mix towards 1 and m does the same through
                // the mask. With m = M = 1, mu = 0 and D = 0.1 the gain is 1.13, and M = 0 or m =
                // 0 leaves 1.
                gain = (1.0f - m) + m * ((E * (1.0f - mu) + U * mu) * M + (1.0f - M));
            }
            else if (kind == Colour)
            {
                const float inv = 1.0f / (mag + 0.001f);
                // Compares directions of colour, not brightness: 1 means the same hue as the
                // target. The 0.001 in the length makes very dark pixels count as less similar.
                const float a =
                    1.0f - 0.333333f * (std::fabs(t.x - v[0] * inv) + std::fabs(t.y - v[1] * inv) +
                                        std::fabs(t.z - v[2] * inv));
                // The similarity is cut to 16-bit steps before the power, as with a table. The
                // high exponent makes the match narrow: 1 gives H = 1, and below about 0.909 H is
                // no longer positive.
                const float H =
                    (std::pow(static_cast<float>(static_cast<int>(a * 65535.0f)) * kInv, 24.0f) - 0.1f) /
                    0.9f;
                // No match: the pixel skips the window walk and is written back by plain
                // truncation.
                if (H <= 0)
                {
                    for (int ch = 0; ch < 3; ++ch)
                        o[ch] = static_cast<unsigned short>(static_cast<int>(v[ch] * 65535.0f));
                    continue;
                }
                const bool any = window(cl, false, &S, &T);
                // With no sample in the window the contrast is 0, which leaves the gain at 1.
                const float J = any ? T / (0.0001f + S) : 0.0f;
                const float mu = P->p[2][0];
                gain = (1.0f - H) + ((5.0f * J / (mag + 0.001f) + 1.0f) * mu + (1.0f + J) * (1.0f - mu)) * H;
            }
            else
            {
                // Artwork walks the window twice. The first pass finds the local mean luminance
                // around the pixel's own value, and the second measures contrast against that
                // mean.
                window(cl, true, &S, &T);
                if (!(S > 0))
                {
                    std::copy(px, px + 3, o);
                    continue;
                }
                const int a = static_cast<int>((T * kInv / S) * 65535.0f);
                // Overwrites S and T, so the mean has to be taken out first. S needs no second
                // check, because the same pixels are visited with the same spatial weights.
                window(a, false, &S, &T);
                gain = T / S + 1.0f;
            }
            for (int ch = 0; ch < 3; ++ch)
                o[ch] = Sample(v[ch] * gain);
        }
    return out;
}

ParamsPtr Params(Kind kind, float radius, float a, float b, int window)
{
    ParamsPtr P = MakeParams(window);
    P->p[0][0] = radius;
    P->p[1][0] = a;
    // Artwork has no third slider, so b is ignored for it.
    if (kind != Artwork)
        P->p[2][0] = b;
    if (kind == Enhance)
        SetCurve(P.get(), 3, kBumpy);
    if (kind == Colour)
    {
        // An equal amount of each channel makes neutral grey the colour to match, which suits
        // GreyishNoise.
        P->p[3][2] = 1.0f;
        P->p[3][3] = 1.0f;
        P->p[3][4] = 1.0f;
    }
    return P;
}

// A bright, nearly neutral noise image so that ColorEnhance matches part of it.
Image GreyishNoise(int w, int h, unsigned seed)
{
    Image img = Noise(w, h, seed);
    for (size_t i = 0; i < img.size(); i += 3)
    {
        // Saved before the loop, because its first pass overwrites img[i]. The three channels
        // share this base and differ by at most 2047. The largest value is 32767 + 30000 + 2047 =
        // 64814.
        const int base = img[i];
        for (int c = 0; c < 3; ++c)
            img[i + c] =
                static_cast<unsigned short>(std::min(65535, base / 2 + 30000 + (img[i + c] & 0x7ff)));
    }
    return img;
}

class EdgeEnhance : public FilterTest
{
};
} // namespace

TEST_F(EdgeEnhance, MatchesTheFormulasBitForBit)
{
    struct Case
    {
        Kind kind;
        float radius, a, b;
        int window, loopstep;
    };
    // The window column follows 500 times the radius at scale factors of 1: 0.006 gives 3, 0.01
    // gives 5 and 0.012 gives 6. Radius 0 goes with 1, the smallest radius used.
    const Case cases[] = {
        {Enhance, 0.006f, 0.6f, 0.1f, 3, 1}, {Enhance, 0.0f, 1.0f, 0.7f, 1, 1},
        {Enhance, 0.012f, 0.4f, 0.5f, 6, 2}, {Colour, 0.006f, 0.5f, 0.2f, 3, 1},
        {Colour, 0.0f, 1.0f, 0.9f, 1, 2},    {Artwork, 0.006f, 0.5f, 0, 3, 1},
        {Artwork, 0.0f, 1.0f, 0, 1, 1},      {Artwork, 0.01f, 0.2f, 0, 5, 2},
    };
    const int sizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {6, 6}, {23, 17}, {40, 70}};
    for (const Case& c : cases)
        for (const auto& size : sizes)
            for (int pano : {0, 1})
                for (int threads : {1, 3, 8})
                {
                    const int w = size[0], h = size[1];
                    MP_UI_SetPanoramaMode(pano);
                    MP_UI_SetIdealThreadCount(threads);
                    ParamsPtr P = Params(c.kind, c.radius, c.a, c.b, c.window);
                    // Has to be set before the filter and Reference run, since both derive step
                    // and radius from the same parameters.
                    P->loopstep = c.loopstep;
                    const Image src = GreyishNoise(w, h, static_cast<unsigned>(w + 5 * h));
                    Image in = src, out(src.size(), 1);
                    // in is a copy, so Reference below works on the original image whatever the
                    // filter does to its input.
                    ASSERT_EQ(RunKernel(NameOf(c.kind), in, out, w, h, P.get()), 0);
                    ASSERT_EQ(out, Reference(c.kind, src, w, h, P.get(), pano != 0))
                        << NameOf(c.kind) << " r " << c.radius << " " << w << "x" << h << " pano " << pano
                        << " threads " << threads << " step " << c.loopstep;
                }
}

TEST_F(EdgeEnhance, RadiusZeroUsesOneAndItsScale)
{
    for (Kind kind : {Enhance, Artwork})
    {
        ParamsPtr P = Params(kind, 0.0f, 0.5f, 0.5f, 1);
        Image src = Noise(4, 4), out(src.size());
        ASSERT_EQ(RunKernel(NameOf(kind), src, out, 4, 4, P.get()), 0);
        // The general scale for R = 1: 65535 / 2 for Enhance and 65535 / 1 for Artwork, which puts
        // the nearest neighbour on the last entry.
        const float kw = kind == Enhance ? 32767.5f : 65535.0f;
        // Offset (1, 0): (int)(1 * kw).
        EXPECT_FLOAT_EQ(localexp[500 * MP_LOCALEXP_SIDE + 501], MP_exp_table[static_cast<int>(kw)])
            << NameOf(kind);
    }
}

TEST_F(EdgeEnhance, EnhanceGainIsOneWithoutAmountMaskOrContrast)
{
    // M = 0, or a mask of 0, or a uniform image: every sample passes through the 0..1 conversion only.
    const Image noise = Noise(9, 7);
    const Image flat = Constant(9, 7, 40000, 30000, 20000);
    struct Case
    {
        const Image* image;
        float amount;
        const float (*curve)[12];
    };
    // Each row switches off one factor and leaves the others active: no amount, then no mask, then
    // no contrast at full amount and mask.
    const Case cases[] = {{&noise, 0.0f, &kBumpy}, {&noise, 0.8f, &kFlatZero}, {&flat, 1.0f, &kFlatOne}};
    for (const Case& c : cases)
    {
        ParamsPtr P = Params(Enhance, 0.006f, c.amount, 0.3f, 3);
        SetCurve(P.get(), 3, *c.curve);
        Image src = *c.image, out(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelEnhance", src, out, 9, 7, P.get()), 0);
        // Compared with the converted sample and not with src itself, because the conversion can
        // lose a unit even at a gain of 1.
        for (size_t i = 0; i < src.size(); ++i)
            ASSERT_EQ(out[i], Sample(src[i] * kInv)) << i;
    }
}

TEST_F(EdgeEnhance, ColorEnhanceMatchesNeutralPixelsOnly)
{
    // Dark grey at 0.01: a about 0.968, H about 0.40; pure red and black are written unchanged.
    const float v = 0.01f;
    const float mag = std::sqrt(3.0f * v * v);
    // The 0.001 matters at this brightness: 0.01 / 0.0183 is 0.546 instead of 0.577, and this gap
    // alone lowers the match of a perfectly neutral pixel.
    const float q = v / (mag + 0.001f);
    const MP_float3 t = MP_normalize(1.001f, 1.001f, 1.001f);
    const float a = 1.0f - 0.333333f * 3.0f * std::fabs(t.x - q);
    EXPECT_NEAR(a, 0.968f, 0.001f);
    EXPECT_NEAR((std::pow(a, 24.0f) - 0.1f) / 0.9f, 0.40f, 0.01f);

    ParamsPtr P = Params(Colour, 0.006f, 1.0f, 0.5f, 3);
    Image src = Noise(6, 5, 11);
    // Red differs from the grey direction by about 1.58 over the three channels, so a is about
    // 0.47 and H is negative. Black has no direction and ends near 0.42.
    const unsigned short red[3] = {65535, 0, 0};
    for (int c = 0; c < 3; ++c)
    {
        src[c] = red[c];
        src[3 + c] = 0;
    }
    Image out(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelColorEnhance", src, out, 6, 5, P.get()), 0);
    for (int c = 0; c < 3; ++c)
    {
        // Uses the plain truncation of the skipped pixels and not Sample, which the enhanced ones
        // go through.
        EXPECT_EQ(out[c], static_cast<unsigned short>(static_cast<int>(red[c] * kInv * 65535.0f)));
        EXPECT_EQ(out[3 + c], 0);
    }
}

TEST_F(EdgeEnhance, WindowWiderThanTheImageWritesEveryColumnOnce)
{
    // lx_max far beyond the width: all columns fall to the clipping loops.
    for (Kind kind : {Enhance, Colour, Artwork})
        for (int pano : {0, 1})
        {
            MP_UI_SetPanoramaMode(pano);
            ParamsPtr P = Params(kind, 0.04f, 0.6f, 0.3f, 20);
            // Confirms that the window really is wider than the image, without which the test
            // would prove nothing.
            ASSERT_GE(P->lx_max, 5);
            const Image src = GreyishNoise(5, 6, 9);
            Image in = src, out(src.size(), 1);
            ASSERT_EQ(RunKernel(NameOf(kind), in, out, 5, 6, P.get()), 0);
            // With panorama on, the wrapped walk meets the same column more than once and has to
            // count it each time, as the reference does.
            EXPECT_EQ(out, Reference(kind, src, 5, 6, P.get(), pano != 0))
                << NameOf(kind) << " pano " << pano;
        }
}
} // namespace enhance_edge_test
