// Image bloom and focus against a plain reference of the window walk (every pixel with its edge
// tests), over sizes, radii, loop steps, thread counts and panorama modes.
#include <cmath>
#include <cstring>
#include <vector>

#include "glow_support.h"
#include "views/MP_painters.h"

using namespace gtestglow;

namespace
{
// Compares the image bloom and focus kernels with references that walk the whole window for every
// pixel. WalkOf derives radius and step, Window visits the samples, Spatial weighs them, and
// BloomReference and FocusReference turn the sums into a picture. The match has to be exact, so
// the order of the float operations in the references matters. Panorama, adaptive luminance and
// thread count are set through calls before a kernel runs, while everything else travels in
// MP_Params.
class BloomFocus : public GlowTest
{
};

// The window of one run: r is the radius, s the distance between samples in both directions, and u
// turns a squared distance into an index of the exponential table.
struct Walk
{
    int r, s;
    float u;
};

// Radius and step as the window rule gives them; the bloom's weight factor is 1 / r^2.
Walk WalkOf(const MP_Params* P, bool bloom)
{
    int r = static_cast<int>(500.0f * P->p[0][0] * P->previewscalingfactor * P->unit_kernel_multiplier);
    // The step grows with the radius, so large windows are sampled more coarsely.
    const int s = P->loopstep + r / static_cast<int>(P->cpu_loopstep_mulitplier);
    // Cuts the radius to a multiple of the step, so that a walk from -r also meets 0 and +r: r =
    // 12 with s = 5 becomes 10.
    r -= r % s;
    // Reached when the step is larger than the radius or the radius is 0. The factors are those of
    // r = 1: 1 / 1^2 for the bloom and 65535 / 2 for focus.
    if (r < 1)
        return {1, s, bloom ? 1.0f : 32767.5f};
    const float fr = static_cast<float>(r);
    return {r, s, bloom ? 1.0f / static_cast<float>(r * r) : 65535.0f / (fr * (2.0f * fr))};
}

// Luminance in 14-bit fixed point. Each weight is cut on its own, so white can come out a little
// lower: 0.299, 0.587 and 0.114 become 4898, 9617 and 1867, together 16382 of 16384, and 65535
// gives 65527.
std::vector<unsigned short> Plane(const Image& src, const MP_Params* P)
{
    const int wr = static_cast<int>(P->lumr * 16384.0f), wg = static_cast<int>(P->lumg * 16384.0f),
              wb = static_cast<int>(P->lumb * 16384.0f);
    std::vector<unsigned short> plane(src.size() / 3);
    for (size_t i = 0; i < plane.size(); ++i)
        plane[i] =
            static_cast<unsigned short>((src[i * 3] * wr + src[i * 3 + 1] * wg + src[i * 3 + 2] * wb) >> 14);
    return plane;
}

// Visits the samples of the window of (x, y) in walk order: f(K, M, index).
template <class F> void Window(const MP_Params* P, const Walk& wk, int w, int h, int x, int y, bool pano, F f)
{
    int K0 = -wk.r;
    if (y - wk.r < 0)
    {
        // At the top border the two modes start differently. Panorama begins at row 0 exactly,
        // while the plain walk moves in by whole steps and keeps its grid. With y = 1, r = 4 and s
        // = 2 panorama visits offsets -1, 1, 3 and the plain walk 0, 2, 4.
        if (pano)
            K0 = -y;
        else
            while (y + K0 < 0)
                K0 += wk.s;
    }
    const int K1 = std::min(wk.r, h - 1 - y);
    for (int K = K0; K <= K1; K += wk.s)
    {
        // Half the width of the window in this row; entry 500 of lx belongs to the row of the
        // pixel itself.
        const int L = P->lx[500 + K];
        int M0 = -L;
        int M1 = L;
        if (!pano)
        {
            // Moves in by whole steps, so the columns keep the same grid as in the middle of the
            // picture.
            while (x + M0 < 0)
                M0 += wk.s;
            M1 = std::min(L, w - 1 - x);
        }
        for (int M = M0; M <= M1; M += wk.s)
        {
            // The second modulo handles negative columns, and windows wider than the picture wrap
            // more than once: x = 0, M = -3 and w = 24 give column 21.
            const int col = pano ? ((x + M) % w + w) % w : x + M;
            f(K, M, static_cast<size_t>(y + K) * w + col);
        }
    }
}

// Weight by distance, read from the exponential table; the index is capped at the last entry. With
// the bloom's factor, samples closer than r share entry 0, while focus reaches entry 32767 at
// distance r.
float Spatial(int K, int M, float u)
{
    return MP_exp_table[std::min(65535, static_cast<int>(static_cast<float>(K * K + M * M) * u))];
}

// Bloom from the weighted mean luminance around each pixel, tinted by a colour temperature and
// mixed in by strength and mask.
Image BloomReference(const Image& src, int w, int h, const MP_Params* P, bool pano, bool colourMap = false)
{
    const Walk wk = WalkOf(P, true);
    std::vector<unsigned short> plane = Plane(src, P);
    if (colourMap)
    {
        // Adaptive luminance: the plane weighs each pixel by the colour map.
        Image in = src, map(src.size());
        MP_calcTMcalcColmap(in.data(), map.data(), w, h, 6, 6, P->p[0][0]);
        for (size_t i = 0; i < plane.size(); ++i)
            plane[i] =
                static_cast<unsigned short>((map[i * 3] * src[i * 3] + map[i * 3 + 1] * src[i * 3 + 1] +
                                             map[i * 3 + 2] * src[i * 3 + 2]) >>
                                            15);
    }
    std::vector<float> mask(65536);
    // The curve keeps its six points as pairs, but the spline takes the six even entries first and
    // then the six odd ones.
    const float* c = P->p[3];
    MP_cubicSplineTable(0, 65536, mask.data(), c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5], c[7],
                        c[9], c[11]);
    float col[3];
    // The slider spans 1000 to 16500 K; 0.387097 is 7000 K.
    MP_UI_GetRGBFromTemperatur(&col[0], &col[1], &col[2], P->p[2][0] * 15500.0f + 1000.0f);
    const float k = 0.5f * P->p[1][0];
    float tint[3];
    for (int ch = 0; ch < 3; ++ch)
        tint[ch] = (col[0] + col[1] + col[2]) * 0.33333f + 1.0f - col[ch];
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float S = 0.0f, SL = 0.0f;
            Window(P, wk, w, h, x, y, pano,
                   [&](int K, int M, size_t n)
                   {
                       const float s = Spatial(K, M, wk.u);
                       S += s;
                       SL += s * static_cast<float>(plane[n]);
                   });
            const size_t at = static_cast<size_t>(y) * w + x;
            const int Lc = plane[at];
            // The neighbourhood mean, scaled by kInv.
            const float J = (kInv / S) * SL;
            const float Kq = MP_sqrt_table[Lc];
            // Scales the pixel so that its luminance moves to the table's value Kq. The 0.001
            // keeps the division defined for black.
            const float N = Kq / (static_cast<float>(Lc) * kInv + 0.001f);
            const float m = mask[Lc];
            for (int ch = 0; ch < 3; ++ch)
            {
                const float sc = static_cast<float>(src[at * 3 + ch]) * kInv;
                const float a = (sc * N + (1.0f - Kq)) * J * tint[ch];
                // The mask blends between the source and the bloomed value, in which k, at most
                // 0.5, trades the source against the squared glow.
                const float o = sc * (1.0f - m) + (sc * (1.0f - k) + (1.7f * a) * a * k) * m;
                out[at * 3 + ch] =
                    o > 1.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(o * 65535.0f));
            }
        }
    return out;
}

// An edge-preserving average, faded into the sharp source around a chosen centre.
Image FocusReference(const Image& src, int w, int h, const MP_Params* P)
{
    const Walk wk = WalkOf(P, false);
    const std::vector<unsigned short> plane = Plane(src, P);
    // Size of the sharp zone: the slider at 0 gives 0.01, at 0.5 about 0.42 and at 1 gives 2. It
    // doesn't reach 0, so den below stays positive.
    const float g = 2.0f - std::fabs(1.99f * std::pow(1.0f - P->p[1][0], 0.33f));
    const float fw = static_cast<float>(w), fh = static_cast<float>(h), m = std::min(fw, fh);
    auto range = [](int d)
    {
        // Folds negative differences onto 0 and up, so -1 counts like 0 and -65535 like 65534. The
        // weight falls from 4 for equal luminance to 0.8 for the largest difference.
        const int k = d >= 0 ? d : -d - 1;
        return 1.0f / (static_cast<float>(k) * kInv + 0.25f);
    };
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t at = static_cast<size_t>(y) * w + x;
            float W = 0.0f, S[3] = {0.0f, 0.0f, 0.0f};
            Window(P, wk, w, h, x, y, false,
                   [&](int K, int M, size_t n)
                   {
                       const float a = Spatial(K, M, wk.u) * range(plane[n] - plane[at]);
                       W += a;
                       for (int ch = 0; ch < 3; ++ch)
                           S[ch] += a * static_cast<float>(src[n * 3 + ch]);
                   });
            // Distances are measured in units of the shorter side, which makes the sharp zone a
            // circle in pixels on any format.
            const float dx = (static_cast<float>(x) * (1.0f / fw) - P->p[2][0]) * (fw / m);
            const float dy = (static_cast<float>(y) * (1.0f / fh) - P->p[2][1]) * (fh / m);
            const float gg = g * g, den = dx * dx + dy * dy + gg;
            // Share of the source: 1 at the centre and 1/4 at distance g, since the denominator is
            // then (2 g^2)^2.
            const float Q = gg * gg / (den * den);
            const float inv = 1.0f / W;
            for (int ch = 0; ch < 3; ++ch)
                out[at * 3 + ch] = static_cast<unsigned short>(
                    static_cast<int>(static_cast<float>(src[at * 3 + ch]) * Q + S[ch] * inv * (1.0f - Q)));
        }
    return out;
}

// 500 * p0 gives radii of 4, 12, 0, 25 and 150 before scaling: a window that fits the picture,
// several that reach beyond it, and one that falls back to r = 1.
const struct
{
    int w, h;
    float p0;
} kWindows[] = {{24, 17, 0.008f}, {41, 9, 0.024f}, {13, 30, 0.001f}, {30, 22, 0.05f}, {160, 120, 0.3f}};

TEST_F(BloomFocus, BloomMatchesTheWalkReference)
{
    const struct
    {
        float strength, temperature;
        // A pointer to the whole array keeps its length of 12.
        const float (*mask)[12];
    } settings[] = {{0.5f, 0.387097f, &kFlatOne}, {1.0f, 1.0f, &kBumpy}, {0.8f, 0.0f, &kDiagonal}};
    for (const auto& win : kWindows)
        for (const auto& st : settings)
            for (int pano : {0, 1})
                for (int threads : {1, 3})
                {
                    MP_UI_SetPanoramaMode(pano);
                    MP_UI_SetIdealThreadCount(threads);
                    ParamsPtr P = MakeParams(static_cast<int>(500.0f * win.p0));
                    Sliders(P.get(), {win.p0, st.strength, st.temperature});
                    SetCurve(P.get(), 3, *st.mask);
                    const Image input = Noise(win.w, win.h, 13);
                    Image src = input, dst(input.size());
                    ASSERT_EQ(RunKernel("MP_calcPixelImageBloom", src, dst, win.w, win.h, P.get()), 0);
                    ASSERT_EQ(dst, BloomReference(input, win.w, win.h, P.get(), pano != 0))
                        << win.w << "x" << win.h << " r " << win.p0 << " pano " << pano << " threads "
                        << threads;
                }
}

// The plane is built from the colour map instead of the fixed luminance weights.
TEST_F(BloomFocus, BloomInAdaptiveLuminanceModeWeighsByTheColourMap)
{
    MP_UI_SetAdaptiveLumPerPixelMode(1);
    for (const auto& win : kWindows)
    {
        ParamsPtr P = MakeParams(static_cast<int>(500.0f * win.p0));
        Sliders(P.get(), {win.p0, 0.9f, 0.6f});
        SetCurve(P.get(), 3, kBumpy);
        const Image input = Noise(win.w, win.h, 19);
        Image src = input, dst(input.size());
        ASSERT_EQ(RunKernel("MP_calcPixelImageBloom", src, dst, win.w, win.h, P.get()), 0);
        const Image expect = BloomReference(input, win.w, win.h, P.get(), false, true);
        ASSERT_EQ(dst, expect) << win.w << "x" << win.h;
        // The two planes must lead to different pictures, otherwise a kernel that ignored the mode
        // would pass as well.
        EXPECT_NE(expect, BloomReference(input, win.w, win.h, P.get(), false, false));
    }
}

TEST_F(BloomFocus, BloomEdgeCases)
{
    ParamsPtr base = MakeParams(4);
    // Strength 0 or a zero mask: the source within one level.
    for (int which : {0, 1})
    {
        ParamsPtr P = CopyParams(base.get());
        Sliders(P.get(), {0.008f, which == 0 ? 0.0f : 1.0f, 0.5f});
        SetCurve(P.get(), 3, which == 0 ? kFlatOne : kFlatZero);
        const Image input = Noise(20, 15);
        Image img = input;
        // Source and destination are the same picture here, so this also covers running in place.
        ASSERT_EQ(RunKernel("MP_calcPixelImageBloom", img, img, 20, 15, P.get()), 0);
        for (size_t i = 0; i < img.size(); ++i)
            ASSERT_LE(input[i] - img[i], 1);
    }
    // A black pixel among bright ones glows: 1.7 k m (J t)^2, with J the neighbourhood mean.
    {
        ParamsPtr P = CopyParams(base.get());
        Sliders(P.get(), {0.008f, 1.0f, 1.0f}); // T = 16500 K
        SetCurve(P.get(), 3, kFlatOne);
        Image img = Constant(9, 9, 50000, 50000, 50000);
        // The black pixel is the middle of 9 x 9, so its window of radius 4 just fits and no
        // border rule applies.
        img[(4 * 9 + 4) * 3] = img[(4 * 9 + 4) * 3 + 1] = img[(4 * 9 + 4) * 3 + 2] = 0;
        const Image input = img;
        ASSERT_EQ(RunKernel("MP_calcPixelImageBloom", img, img, 9, 9, P.get()), 0);
        float col[3];
        MP_UI_GetRGBFromTemperatur(&col[0], &col[1], &col[2], 16500.0f);
        const std::vector<unsigned short> plane = Plane(input, P.get());
        float S = 0.0f, SL = 0.0f;
        Window(P.get(), WalkOf(P.get(), true), 9, 9, 4, 4, false,
               [&](int K, int M, size_t n)
               {
                   // The factor is 1 / r^2 for the radius of 4.
                   const float s = Spatial(K, M, 1.0f / 16.0f);
                   S += s;
                   SL += s * static_cast<float>(plane[n]);
               });
        const float J = (kInv / S) * SL;
        // Makes sure there is a bright neighbourhood, so the values compared below aren't
        // trivially black.
        ASSERT_GT(J, 0.5f);
        for (int ch = 0; ch < 3; ++ch)
        {
            const float t = (col[0] + col[1] + col[2]) * 0.33333f + 1.0f - col[ch];
            // With a black source only the glow term is left: a = J * t, with k = 0.5 at full
            // strength and a mask of 1.
            const float a = J * t;
            EXPECT_EQ(img[(4 * 9 + 4) * 3 + ch],
                      static_cast<unsigned short>(static_cast<int>((1.7f * a) * a * 0.5f * 65535.0f)));
        }
        // Bright pixels with the full strength saturate.
        EXPECT_EQ(img[0], 65535);
    }
}

// The run without panorama is compared with the reference and kept; the run with it has to give
// the very same picture.
TEST_F(BloomFocus, FocusMatchesTheWalkReferenceAndIgnoresPanorama)
{
    const struct
    {
        float radius, cx, cy;
    } settings[] = {{0.5f, 0.5f, 0.5f}, {0.0f, 0.3f, 0.7f}, {1.0f, 0.9f, 0.1f}};
    for (const auto& win : kWindows)
        for (const auto& st : settings)
            for (int threads : {1, 3})
            {
                MP_UI_SetIdealThreadCount(threads);
                const Image input = Noise(win.w, win.h, 17);
                Image first;
                for (int pano : {0, 1})
                {
                    MP_UI_SetPanoramaMode(pano);
                    ParamsPtr P = MakeParams(static_cast<int>(500.0f * win.p0));
                    Sliders(P.get(), {win.p0, st.radius});
                    P->p[2][0] = st.cx;
                    P->p[2][1] = st.cy;
                    Image src = input, dst(input.size());
                    ASSERT_EQ(RunKernel("MP_calcPixelFocus", src, dst, win.w, win.h, P.get()), 0);
                    if (first.empty())
                    {
                        ASSERT_EQ(dst, FocusReference(input, win.w, win.h, P.get()))
                            << win.w << "x" << win.h << " radius " << st.radius << " threads " << threads;
                        first = dst;
                    }
                    else
                    {
                        ASSERT_EQ(dst, first) << "panorama wrapped";
                    }
                }
            }
}

// Column 20 of 40 and row 10 of 20 lie exactly on the centre (0.5, 0.5), so Q is 1 for any zone
// size and the blurred part has weight 0.
TEST_F(BloomFocus, FocusCentreStaysSharp)
{
    // The centre pixel keeps its value exactly; far from a small sharp zone the pixels blur.
    for (float radius : {0.0f, 0.5f, 1.0f})
    {
        ParamsPtr P = MakeParams(10);
        Sliders(P.get(), {0.02f, radius});
        P->p[2][0] = 0.5f;
        P->p[2][1] = 0.5f;
        const Image input = Noise(40, 20, 6);
        Image img = input;
        ASSERT_EQ(RunKernel("MP_calcPixelFocus", img, img, 40, 20, P.get()), 0);
        const size_t centre = (10 * 40 + 20) * 3;
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_EQ(img[centre + ch], input[centre + ch]) << radius;
    }
}
} // namespace
