// Colour clouds, banding and flattening against a reference written from their formulas, pixel by
// pixel with clipping (or wrapping) at every pixel, over sizes, thread counts and panorama modes; and
// their edge cases.
#include <algorithm>
#include <cmath>
#include <vector>

#include "filter_support.h"

namespace enhance_splitdenoise_test
{
using namespace ftest;

namespace
{
// Selects the kernel under test and, in the reference, its base radius, its response exponent and
// how the result is put together.
enum Kind
{
    Clouds,
    Banding,
    Flatten
};

const char* NameOf(Kind k)
{
    return k == Clouds    ? "MP_calcPixelColorClouds"
           : k == Banding ? "MP_calcPixelDeNoiseBanding"
                          : "MP_calcPixelDeNoiseFlatten";
}

unsigned short Trunc16(float v)
{
    // The cap comes before the narrowing, which would otherwise wrap: 70000 would become 4464.
    // Fractions are cut off, not rounded.
    return v > 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(v));
}

// One window walk gathers two sets of sums: plain counts for Flatten, and weighted means for
// Clouds and Banding. The branches after the walk turn them into the pixel.
Image Reference(Kind kind, const Image& src, int w, int h, const MP_Params* P, bool pano)
{
    const float base = kind == Flatten ? 50.0f : 500.0f;
    // With both scale factors 1, a slider of 0.006 gives radius 3 for Clouds and Banding; Flatten
    // needs 0.06 for the same radius.
    int r = static_cast<int>(base * P->p[0][0] * P->previewscalingfactor * P->unit_kernel_multiplier);
    // The step grows with the radius, so large windows are sampled more sparsely; it is at least 1
    // so that the loops advance.
    const int s = std::max(1, P->loopstep + r / static_cast<int>(P->cpu_loopstep_mulitplier));
    // The radius is cut to a multiple of the step so that the rows include the centre: radius 5 at
    // step 2 becomes 4 and visits -4, -2, 0, 2, 4. A radius of 0 is raised to 1 afterwards, so at
    // step 2 it visits rows -1 and 1 without the centre.
    r -= r % s;
    const int R = std::max(r, 1);
    // Scales a squared distance to an index of the exponential table. For R = 3 the factor is
    // 65535 / 18, so an offset of 3 lands at 32767, half way through the table.
    const float k = 65535.0f / (static_cast<float>(R) * (2.0f * static_cast<float>(R)));
    const float st = P->p[1][0];
    std::vector<float> mask(65536);
    const float* c = P->p[2];
    MP_cubicSplineTable(0, 65536, mask.data(), c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5], c[7],
                        c[9], c[11]);
    std::vector<int> L(static_cast<size_t>(w) * h);
    const int wr = static_cast<int>(P->lumr * 16384.0f), wg = static_cast<int>(P->lumg * 16384.0f),
              wb = static_cast<int>(P->lumb * 16384.0f);
    for (size_t i = 0; i < L.size(); ++i)
        L[i] = (src[i * 3] * wr + src[i * 3 + 1] * wg + src[i * 3 + 2] * wb) >> 14;
    // Maps a table index to 0 .. 1, with 0 staying 0 because each exponent is positive. Clouds
    // squares the power instead of doubling the exponent, since the two forms can round
    // differently.
    auto response = [&](int i)
    {
        const float x = static_cast<float>(i) * kInv;
        if (kind == Clouds)
        {
            const float p = std::pow(x, 1.95f * st + 0.05f);
            return p * p;
        }
        return std::pow(x, kind == Banding ? 1.45f * st + 0.05f : 1.49f * st + 0.01f);
    };
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t at = static_cast<size_t>(y) * w + x;
            const int L0 = L[at];
            // At the upper edge panorama mode starts exactly on row 0, while the normal mode moves
            // down in whole steps and keeps its grid. For y = 1, R = 4, s = 2 the first offset is
            // -1 in panorama mode and 0 otherwise. With a step of 1 both agree.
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
            float W = 0, D = 0, S[3] = {0, 0, 0};
            long long n = 0, sl = 0, sd = 0;
            for (int dy = top; dy <= bottom; dy += s)
            {
                // Half-width of the window in this row; the table is centred on entry 500, so dy
                // must stay within 500. Columns start at -hw, so an odd half-width at step 2
                // passes over column 0: -3, -1, 1, 3.
                const int hw = P->lx[500 + dy];
                for (int dx = -hw; dx <= hw; dx += s)
                {
                    int col = x + dx;
                    // A window wider than the image meets the same column several times, and each
                    // visit counts.
                    if (pano)
                        col = ((col % w) + w) % w;
                    else if (col < 0 || col >= w)
                        continue;
                    const size_t q = static_cast<size_t>(y + dy) * w + col;
                    const int d = std::abs(L0 - L[q]);
                    n += 1;
                    sl += L[q];
                    sd += d;
                    // The cap is needed because the row table can reach beyond R, where the scaled
                    // distance would run past the last entry.
                    const int wi =
                        std::min(65535, static_cast<int>(static_cast<float>(dx * dx + dy * dy) * k));
                    // Nearness in space times nearness in luminance. An equal neighbour gets a
                    // factor of 1 / 0.01 = 100, one at the far end of the range about 0.99.
                    const float om =
                        MP_exp_table[wi] * (1.0f / (static_cast<float>(d) * kInv + 10.0f * 0.001f));
                    W += om;
                    D += om * static_cast<float>(d);
                    for (int ch = 0; ch < 3; ++ch)
                        S[ch] += om * static_cast<float>(src[q * 3 + ch]);
                }
            }
            const float m = mask[L0];
            const unsigned short* px = &src[at * 3];
            unsigned short* o = &out[at * 3];
            if (kind == Flatten)
            {
                // No sample can be in reach when the steps pass over the image; the pixel is then
                // copied, which also avoids dividing by n = 0.
                if (n == 0)
                {
                    std::copy(px, px + 3, o);
                    continue;
                }
                const float per = kInv / static_cast<float>(n);
                const float E = static_cast<float>(sl) * per;
                // 1048560 is 16 * 65535, so the index is 16 times the mean difference in 16-bit
                // units: a mean of 100 gives about 1600, and from 4096 on the index is capped.
                const int C = std::min(65535, static_cast<int>(static_cast<float>(sd) * per * 1048560.0f));
                const float G = response(C);
                // A small G moves the pixel to the window's mean luminance, a G near 1 keeps it,
                // and a mask of 0 gives a factor of 1. The 0.001 prevents a division by zero on
                // black. One factor serves all three channels.
                const float f =
                    1.0f - m + m * (E / (static_cast<float>(L0) * kInv + 0.001f) * (1.0f - G) + G);
                for (int ch = 0; ch < 3; ++ch)
                    o[ch] = Trunc16(static_cast<float>(px[ch]) * f);
                continue;
            }
            // The pixel itself stands in for the mean when nothing was sampled. That happens for a
            // one-row image with radius 0 and step 2 outside panorama mode: the first offset moves
            // from -1 to 1, past the last row.
            float M[3] = {static_cast<float>(px[0]), static_cast<float>(px[1]), static_cast<float>(px[2])};
            int u = 0;
            if (W > 0.0f)
            {
                const float v = 1.0f / W;
                for (int ch = 0; ch < 3; ++ch)
                    M[ch] = v * S[ch];
                // 32 times the weighted mean difference, so the index is capped once that mean
                // reaches about 2048.
                u = std::min(65535, static_cast<int>(D * v * 32.0f));
            }
            const float Dr = response(u);
            if (kind == Clouds)
            {
                float E[3];
                for (int ch = 0; ch < 3; ++ch)
                    E[ch] = (1.0f - Dr) * M[ch] + Dr * static_cast<float>(px[ch]);
                // Scales the mixed colour back to the pixel's plane luminance, so the colour is
                // smoothed while the brightness is kept. The mask is already folded in, and 0.001
                // guards against a black mixture.
                const float Y =
                    static_cast<float>(L0) / (P->lumr * E[0] + P->lumg * E[1] + P->lumb * E[2] + 0.001f) * m;
                for (int ch = 0; ch < 3; ++ch)
                    o[ch] = Trunc16(static_cast<float>(px[ch]) * (1.0f - m) + E[ch] * Y);
            }
            else
            {
                // Banding blends the samples directly and does not restore the luminance: the
                // original keeps 1 - m + m * Dr and the mean gets the rest.
                for (int ch = 0; ch < 3; ++ch)
                    o[ch] =
                        Trunc16(static_cast<float>(px[ch]) * (1.0f - m + m * Dr) + M[ch] * ((1.0f - Dr) * m));
            }
        }
    return out;
}

class SplitDenoise : public FilterTest
{
};

// The window radius is passed apart from the slider, so a caller has to choose the two to match:
// Banding at 0.004 means radius 2 and window 2.
ParamsPtr Params(Kind kind, float radius, float strength, const float (&curve)[12], int window)
{
    ParamsPtr P = MakeParams(window);
    P->p[0][0] = radius;
    P->p[1][0] = strength;
    SetCurve(P.get(), 2, curve);
    (void)kind;
    return P;
}
} // namespace

TEST_F(SplitDenoise, MatchesTheFormulasBitForBit)
{
    struct Case
    {
        Kind kind;
        float radius, strength;
        int window; // the caller's row-window radius
        int loopstep;
    };
    const Case cases[] = {
        {Clouds, 0.006f, 0.5f, 3, 1},  {Clouds, 0.0f, 0.9f, 1, 1},  {Clouds, 0.012f, 0.2f, 6, 2},
        {Banding, 0.006f, 0.5f, 3, 1}, {Banding, 0.0f, 0.0f, 1, 2}, {Banding, 0.008f, 1.0f, 5, 1},
        {Flatten, 0.06f, 0.75f, 3, 1}, {Flatten, 0.0f, 0.3f, 1, 1}, {Flatten, 0.1f, 1.0f, 5, 2},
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
                    ParamsPtr P = Params(c.kind, c.radius, c.strength, kBumpy, c.window);
                    // A loop step of 2 brings in the sparse grid, where the two panorama modes
                    // also treat the top rows differently.
                    P->loopstep = c.loopstep;
                    const Image src = Noise(w, h, static_cast<unsigned>(w + 7 * h));
                    // Prefilled with 1, so that pixels the kernel skips do not match by chance of
                    // an empty buffer.
                    Image in = src, out(src.size(), 1);
                    ASSERT_EQ(MP_UI_executeKernel(NameOf(c.kind), w, h, in.data(), out.data(), 6, 6, P.get(),
                                                  -1, 0.0f, 0.0f),
                              0);
                    const Image want = Reference(c.kind, src, w, h, P.get(), pano != 0);
                    ASSERT_EQ(out, want) << NameOf(c.kind) << " r " << c.radius << " " << w << "x" << h
                                         << " pano " << pano << " threads " << threads;
                }
}

TEST_F(SplitDenoise, RadiusZeroUsesOneAndTheScaleForOne)
{
    // Radius 0 on a 3 x 1 image with the window of radius 1: each pixel sees its neighbours at
    // weight exp(-32767 / 65535) and itself at weight 1.
    ParamsPtr P = Params(Banding, 0.0f, 1.0f, kFlatOne, 1);
    Image src = {10000, 10000, 10000, 30000, 30000, 30000, 10000, 10000, 10000};
    Image out(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseBanding", src, out, 3, 1, P.get()), 0);
    EXPECT_EQ(out, Reference(Banding, src, 3, 1, P.get(), false));
    // Rules out a kernel and a reference that both just copy the image.
    EXPECT_NE(out, src);
    EXPECT_FLOAT_EQ(localexp[500 * MP_LOCALEXP_SIDE + 501], MP_exp_table[32767]);
}

TEST_F(SplitDenoise, ConstantImageKeepsItsValues)
{
    // Banding within the truncation of the single-precision mean; ColorClouds scales by its plane
    // luminance (Q14, truncated) over the float luminance, Flatten by E / (E + 0.001): nothing else.
    for (Kind kind : {Clouds, Banding, Flatten})
    {
        // The same slider gives radius 5 for Clouds and Banding, but int(0.5) = 0 and so radius 1
        // for Flatten.
        ParamsPtr P = Params(kind, 0.01f, 0.6f, kFlatOne, 5);
        Image src = Constant(12, 9, 20000, 31000, 9000), out(src.size());
        ASSERT_EQ(RunKernel(NameOf(kind), src, out, 12, 9, P.get()), 0);
        const int L =
            (20000 * static_cast<int>(P->lumr * 16384.0f) + 31000 * static_cast<int>(P->lumg * 16384.0f) +
             9000 * static_cast<int>(P->lumb * 16384.0f)) >>
            14;
        const float E = static_cast<float>(L) * kInv;
        const float floatLum = P->lumr * 20000.0f + P->lumg * 31000.0f + P->lumb * 9000.0f + 0.001f;
        // With no differences in the window the response is 0 and only these quotients remain. For
        // L = 26000, E is about 0.397 and the Flatten gain about 0.9975.
        const float gain = kind == Flatten  ? E / (E + 0.001f)
                           : kind == Clouds ? static_cast<float>(L) / floatLum
                                            : 1.0f;
        for (size_t i = 0; i < src.size(); ++i)
            EXPECT_LE(std::abs(static_cast<float>(out[i]) - static_cast<float>(src[i]) * gain), 1.0f)
                << NameOf(kind) << " " << i;
    }
}

TEST_F(SplitDenoise, CloudsNeverExceedTheRangeAndFlattenClampsAtZeroLuminance)
{
    // Dark pixels of a strong colour beside bright ones: a large luminance quotient.
    Image src = Noise(10, 8, 3);
    // Six samples are two pixels, so every second pixel becomes pure red.
    for (size_t i = 0; i < src.size(); i += 6)
    {
        src[i] = 65535;
        src[i + 1] = 0;
        src[i + 2] = 0;
    }
    ParamsPtr P = Params(Clouds, 0.006f, 0.0f, kFlatOne, 3);
    Image out(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelColorClouds", src, out, 10, 8, P.get()), 0);
    EXPECT_EQ(out, Reference(Clouds, src, 10, 8, P.get(), false));

    // Plane luminance 0 (no blue weight) under a bright blue channel among dim grey neighbours: the
    // gain is about 19 and the channel is clamped.
    Image flat = Constant(5, 5, 2000, 2000, 2000);
    flat[12 * 3 + 0] = 0;
    flat[12 * 3 + 1] = 0;
    flat[12 * 3 + 2] = 60000;
    ParamsPtr Q = Params(Flatten, 0.04f, 1.0f, kFlatOne, 2);
    // Without a blue weight the centre pixel has plane luminance 0, and the quotient divides by
    // 0.001 alone. Red and green are 0 and stay 0 whatever the gain.
    Q->lumb = 0.0f;
    Image fout(flat.size());
    ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseFlatten", flat, fout, 5, 5, Q.get()), 0);
    EXPECT_EQ(fout, Reference(Flatten, flat, 5, 5, Q.get(), false));
    EXPECT_EQ(fout[12 * 3 + 2], 65535);
    EXPECT_EQ(fout[12 * 3 + 0], 0);
}

TEST_F(SplitDenoise, BandingExponentFollowsTheStrength)
{
    ParamsPtr P = Params(Banding, 0.004f, 0.0f, kFlatOne, 2);
    Image src = Noise(4, 4), out(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseBanding", src, out, 4, 4, P.get()), 0);
    // The kernel leaves its response table behind, so it is read after the run. The second run
    // reuses the same parameters with a new strength and shows that the table is rebuilt: the
    // exponent goes from 0.05 to 1.5.
    EXPECT_FLOAT_EQ(MP_temp_table[30000], std::pow(30000 * kInv, 0.05f));
    P->p[1][0] = 1.0f;
    ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseBanding", src, out, 4, 4, P.get()), 0);
    EXPECT_FLOAT_EQ(MP_temp_table[30000], std::pow(30000 * kInv, 1.5f));
}

TEST_F(SplitDenoise, PanoramaColumnZeroSeesTheRightEdge)
{
    Image src = Constant(12, 3, 20000, 20000, 20000);
    for (int y = 0; y < 3; ++y)
        for (int c = 0; c < 3; ++c)
            src[(y * 12 + 11) * 3 + c] = 21000;
    for (int pano : {0, 1})
    {
        MP_UI_SetPanoramaMode(pano);
        ParamsPtr P = Params(Banding, 0.004f, 0.5f, kFlatOne, 2);
        Image out(src.size());
        // The checks below read column 1. At radius 2 it reaches column -1, which is the brighter
        // column 11 in panorama mode and outside the image otherwise.
        ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseBanding", src, out, 12, 3, P.get()), 0);
        if (pano)
            EXPECT_GT(out[3], 20000);
        else
            EXPECT_LE(out[3], 20000);
    }
}

TEST_F(SplitDenoise, ProgressAfterEveryPack)
{
    // The number of packs depends on the thread count, so it is fixed before the run.
    MP_UI_SetIdealThreadCount(1);
    ParamsPtr P = Params(Flatten, 0.04f, 0.5f, kFlatOne, 2);
    // 200 rows, one thread: 3 packs.
    Image src = Noise(4, 200), out(src.size());
    ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelDeNoiseFlatten", 4, 200, src.data(), out.data(), 6, 6, P.get(),
                                  2, 0.0f, 1.0f),
              0);
    ASSERT_EQ(Posts().size(), 3u);
    // 200 / 3 truncates to 66 rows for the first pack; the last post stands for all 200.
    EXPECT_FLOAT_EQ(Posts()[0].value, 66.0f / 200.0f);
    EXPECT_FLOAT_EQ(Posts()[2].value, 1.0f);
}
} // namespace enhance_splitdenoise_test
