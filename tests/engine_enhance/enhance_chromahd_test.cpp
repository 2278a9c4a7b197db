// HD chrominance denoise and sharpening against a non-local-means reference written from the formula
// (clipped diamonds, squared patch distance, per-channel weights), over sizes, qualities and thread
// counts; quality tables, strength 0, mask 0 and progress.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "filter_support.h"

using namespace ftest;

namespace
{
// Checks the two HD chroma filters against a slow, direct implementation that visits the whole
// image for each pixel. ShapeOf turns the quality slider into patch radius K and search radius L,
// and Reference compares patches, averages the candidates per channel and blends the mean with the
// pixel through the mask curve. Textured supplies images whose patches are alike enough to get
// useful weights. The remaining tests use inputs with a known answer and count the progress posts.
struct Shape
{
    int q, K, L;
};

Shape ShapeOf(float slider)
{
    // The 0.1 keeps a product just below a whole number from dropping a level: 0.333 * 9 = 2.997
    // still gives 3. A slider of 0.5 gives 4.6, so q 4, K 2 and L 5.
    const int q = static_cast<int>(slider * 9.0f + 0.1f);
    return {q, q < 2 ? 1 : 2, q + 1};
}

// The results are compared for equality, so the order of the float operations is part of the
// reference. Regrouping a sum or product can change the last bit and fail the test.
Image Reference(bool sharpen, const Image& src, int w, int h, const MP_Params* P)
{
    const float t = P->p[0][0], s = P->previewscalingfactor;
    // The small constant keeps the filter width above zero at strength 0, where W would otherwise
    // divide by zero. At scale 1 the bracket is 1, so t = 0.3 gives about 0.27 * 0.09 = 0.0243. A
    // scale above 1 would take the root of a negative number.
    const float hh = 0.000001f + 0.27f * t * t * s * (1.0f - std::pow(1.0f - s, 0.5f));
    const Shape sh = ShapeOf(P->p[1][0]);
    const int K = sh.K, L = sh.L;
    std::vector<float> mask(65536);
    // Quality 0: K 1, L 1; 0.223: q 2, K 2, L 3; 1: L 10.
    const float* c = P->p[2];
    // The curve is stored as x, y pairs. The spline call wants the six even slots first and then
    // the six odd ones.
    MP_cubicSplineTable(0, 65536, mask.data(), c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5], c[7],
                        c[9], c[11]);
    auto X = [&](int u, int v, int ch)
    { return static_cast<float>(src[(static_cast<size_t>(v) * w + u) * 3 + ch]) * kInv; };
    auto g = [](int dx, int dy) { return std::exp(-static_cast<float>(dx * dx + dy * dy) / (1.0f * 1.0f)); };
    // i is the mean squared patch distance scaled to 0..65535, and the weight falls with its
    // square. Distance 0 gives 1, and a distance equal to hh gives exp(-1), about 0.37.
    auto W = [&](int i)
    {
        const float fi = static_cast<float>(i);
        return std::exp(-(fi * (fi * kInv)) * kInv / (hh * hh));
    };
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // The patch is clipped once, around the pixel being filtered, and the candidates use
            // the same offsets. At x = 0 with K = 2 only dx 0 to 2 remain.
            const int kx0 = std::max(0, x - K) - x, kx1 = std::min(w - 1, x + K) - x;
            const int ky0 = std::max(0, y - K) - y, ky1 = std::min(h - 1, y + K) - y;
            auto patch = [&](auto f)
            {
                for (int dy = ky0; dy <= ky1; ++dy)
                    for (int dx = kx0; dx <= kx1; ++dx)
                        if (std::abs(dx) + std::abs(dy) <= K)
                            f(dx, dy);
            };
            // Sum of the weights left after clipping, so that a cut patch at the border gives a
            // distance on the same scale as a full one.
            float G = 0;
            patch([&](int dx, int dy) { G += g(dx, dy); });
            float sw[3] = {0, 0, 0}, sx[3] = {0, 0, 0};
            for (int v = 0; v < h; ++v)
                for (int u = 0; u < w; ++u)
                {
                    // A candidate within the diamond whose patch (same offsets) lies inside the image.
                    if (std::abs(u - x) + std::abs(v - y) > L || u + kx0 < 0 || u + kx1 >= w || v + ky0 < 0 ||
                        v + ky1 >= h)
                        continue;
                    // Each channel compares its own samples, so the same candidate can count much
                    // in red and little in blue.
                    for (int ch = 0; ch < 3; ++ch)
                    {
                        float S = 0;
                        patch(
                            [&](int dx, int dy)
                            {
                                const float d = X(u + dx, v + dy, ch) - X(x + dx, y + dy, ch);
                                S += g(dx, dy) * (d * d);
                            });
                        // Truncated to a whole step as a table lookup would do. The cap covers a
                        // quotient that rounds above 1.
                        const float wc = W(std::min(65535, static_cast<int>(65535.0f * S / G)));
                        sw[ch] += wc;
                        sx[ch] += wc * X(u, v, ch);
                    }
                }
            // The mask is looked up by the luminance of the unfiltered pixel. The bit mask keeps
            // the index inside the 65536 entries.
            const float m = mask[static_cast<int>(65535.0f * (P->lumr * X(x, y, 0) + P->lumg * X(x, y, 1) +
                                                              P->lumb * X(x, y, 2))) &
                                 0xFFFF];
            for (int ch = 0; ch < 3; ++ch)
            {
                // No check for zero is needed: the pixel itself is always a candidate with
                // distance 0 and weight 1.
                const float N = sx[ch] / sw[ch], xc = X(x, y, ch);
                // Sharpening mirrors the mean at the pixel. With x = 0.5, N = 0.4 and m = 1
                // denoise writes 0.4 and sharpening 0.6.
                out[(static_cast<size_t>(y) * w + x) * 3 + ch] =
                    Sample(sharpen ? xc * (1.0f - m) + (2.0f * xc - N) * m : xc * (1.0f - m) + N * m);
            }
        }
    return out;
}

// Smooth gradients with mild noise: patches resemble each other enough for weights to matter.
Image Textured(int w, int h, unsigned seed)
{
    Image img = Noise(w, h, seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
            {
                unsigned short& v = img[(static_cast<size_t>(y) * w + x) * 3 + c];
                // Only the low ten bits of the noise stay, on top of the ramps. The largest image,
                // 17x13, peaks at 20000 + 11200 + 3600 + 8000 + 1023 = 43823, so the cast does not
                // overflow.
                v = static_cast<unsigned short>(20000 + x * 700 + y * 300 + c * 4000 + (v & 0x3ff));
            }
    return img;
}

class ChromaHD : public FilterTest
{
};
} // namespace

TEST_F(ChromaHD, MatchesTheFormulasBitForBit)
{
    struct Case
    {
        bool sharpen;
        float t, q;
    };
    // The quality values reach q 2, 0, 4 and 9, which covers both patch radii and search radii
    // from 1 to 10.
    const Case cases[] = {{false, 0.3f, 0.223f},
                          {false, 0.9f, 0.0f},
                          {true, 0.5f, 0.223f},
                          {true, 0.8f, 0.5f},
                          {false, 0.6f, 1.0f}};
    const int sizes[][2] = {{1, 1}, {1, 6}, {6, 1}, {2, 3}, {5, 5}, {17, 13}};
    for (const Case& c : cases)
        for (const auto& size : sizes)
            for (int threads : {1, 3, 8})
            {
                const int w = size[0], h = size[1];
                MP_UI_SetIdealThreadCount(threads);
                ParamsPtr P = MakeParams();
                Sliders(P.get(), {c.t, c.q});
                SetCurve(P.get(), 2, kBumpy);
                const Image src = Textured(w, h, static_cast<unsigned>(w * 5 + h));
                // The fill value makes a sample that no thread wrote stand out.
                Image in = src, out(src.size(), 4);
                const char* name = c.sharpen ? "MP_calcPixelHDSharpen" : "MP_calcPixelDeNoiseHD";
                ASSERT_EQ(RunKernel(name, in, out, w, h, P.get()), 0);
                ASSERT_EQ(out, Reference(c.sharpen, src, w, h, P.get()))
                    << name << " t " << c.t << " q " << c.q << " " << w << "x" << h << " threads " << threads;
            }
}

TEST_F(ChromaHD, StrengthZeroAveragesOnlyIdenticalPatches)
{
    // Noise: no other patch matches exactly, so at strength 0 each pixel is its own mean and only
    // the 0..1 round trip remains.
    ParamsPtr P = MakeParams();
    // hh is about 0.000001 here. Even index 1 gives an exponent near -233, which is zero in float,
    // so only a distance below one table step counts.
    Sliders(P.get(), {0.0f, 0.0f});
    SetCurve(P.get(), 2, kFlatOne);
    Image src = Noise(9, 7, 21), out(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseHD", src, out, 9, 7, P.get()), 0);
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(out[i], Sample(src[i] * kInv)) << i;
}

TEST_F(ChromaHD, MaskZeroIsTheFloatRoundTrip)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.9f, 0.3f});
    SetCurve(P.get(), 2, kFlatZero);
    Image src = Constant(4, 4, 257, 258, 65535), out(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelHDSharpen", src, out, 4, 4, P.get()), 0);
    // 257 scaled to 0..1 and back lands just under 257 and is truncated, while 258 survives. The
    // image is uniform, so the first pixel stands for the others.
    EXPECT_EQ(out[0], 256);
    EXPECT_EQ(out[1], 258);
    EXPECT_EQ(out[2], 65535);
}

TEST_F(ChromaHD, ProgressEveryFourthPackUpToQualityFour)
{
    MP_UI_SetIdealThreadCount(1);
    // 100 rows, one thread: 6 packs of about 16 rows.
    for (auto qc : {std::pair<float, size_t>{0.223f, 2u}, {1.0f, 6u}})
    {
        // 0.223 is quality 2 and posts at packs 0 and 4, so 2 posts. 1.0 is quality 9 and posts at
        // each of the 6 packs.
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {0.3f, qc.first});
        SetCurve(P.get(), 2, kFlatOne);
        Image src = Noise(2, 100), out(src.size());
        // Cleared for each quality, so that posts from the previous run are not counted.
        Posts().clear();
        ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelDeNoiseHD", 2, 100, src.data(), out.data(), 6, 6, P.get(),
                                      5, 0.0f, 1.0f),
                  0);
        EXPECT_EQ(Posts().size(), qc.second) << qc.first;
    }
}
