// The three grains against references written from their formulas: the position hash, the linear
// congruential generators with their fixed seed and reseed counts, octaves and grain stamps.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "filter_support.h"
#include "filters/exposure/MP_filter_grain.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_blur.h"
#include "sampling/MP_zoom.h"

using namespace ftest;

namespace
{
// Fixture for tests that run a kernel and compare its image bit for bit with a reference computed
// here. Because the match is exact, the references have to repeat the order of float operations,
// truncations and generator draws. A reference first builds a noise layer, then hands it to Apply,
// which does the masking and mixing.
class Grain : public FilterTest
{
protected:
    // Textures live in numbered slots outside the fixture, so they are freed here for the whole
    // range that AnalogGrainSlot spans, 900 to 917. Otherwise a later test could pick up an
    // earlier test's texture.
    void TearDown() override
    {
        for (int slot = 900; slot <= 917; ++slot)
            MP_UI_FreeTextureData(slot);
        FilterTest::TearDown();
    }
};

// Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The output is bits 16 to
// 30 of the state, so it lies in 0..32767; state 0 becomes 2531011 and yields 38.
struct Lcg
{
    uint32_t state;
    int Next()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 32767u);
    }
    // Advances the generator passed in by two draws and returns the new seed; the object it is
    // called on is not changed, so the caller must store the result.
    uint32_t Reseed(Lcg& from)
    {
        // The two declarators are evaluated from left to right, so the first draw becomes the high
        // half. Putting both calls into one sum would leave their order unspecified.
        const uint32_t a = static_cast<uint32_t>(from.Next()), b = static_cast<uint32_t>(from.Next());
        return (a << 16) + b;
    }
};

// Engine generator after seeding, and the array generators' seeds.
std::vector<uint32_t> Seeds(int count, int reseeds, uint32_t* engine)
{
    Lcg e{305419896u};
    std::vector<uint32_t> seeds(count);
    for (int k = 0; k < count; ++k)
    {
        // Each generator costs the engine two draws, and the extra reseeding below runs on the
        // generator alone. The final engine state therefore depends on count, not on reseeds.
        Lcg g{e.Reseed(e)};
        for (int i = 0; i < reseeds; ++i)
            g.state = g.Reseed(g);
        seeds[k] = g.state;
    }
    *engine = e.state;
    return seeds;
}

// Turns a curve row of six x, y pairs into a table with one weight per 16-bit luminance, where
// 16384 stands for 1.0. The spline call wants the six x values first and then the six y values,
// hence the split indices.
std::vector<int> MaskQ14(const float* m)
{
    std::vector<float> t(65536);
    MP_cubicSplineTable(0, 65536, t.data(), m[0], m[2], m[4], m[6], m[8], m[10], m[1], m[3], m[5], m[7], m[9],
                        m[11]);
    std::vector<int> q(65536);
    for (int i = 0; i < 65536; ++i)
        q[i] = static_cast<int>(t[i] * 16384.0f);
    return q;
}

// The output rule with grain per sample.
template <typename GrainOf>
Image Apply(const Image& src, const MP_Params* P, const std::vector<int>& mask, GrainOf grainOf)
{
    // With weights that add up to 1, the factor 16383 keeps the luminance index of white at 65531
    // or below, inside the table.
    const int wr = static_cast<int>(P->lumr * 16383), wg = static_cast<int>(P->lumg * 16383),
              wb = static_cast<int>(P->lumb * 16383);
    Image out(src.size());
    for (size_t i = 0; i < src.size() / 3; ++i)
    {
        const unsigned short* s = &src[i * 3];
        const int m = mask[((wr * s[0] + wg * s[1] + wb * s[2]) >> 14) & 0xffff];
        for (int c = 0; c < 3; ++c)
        {
            // The noisy value is clamped before the mix, so a weight in 0..16384 keeps the sum
            // within int and the result within 16 bits. With m = 8192, s = 1000 and t = 3000 the
            // output is 2000; with m = 0 it is exactly s.
            const int t = std::clamp(s[c] + grainOf(i, c), 0, 65535);
            out[i * 3 + c] = static_cast<unsigned short>((m * t + (16384 - m) * s[c]) >> 14);
        }
    }
    return out;
}

// Builds one signed noise layer from the position hash, blurs it to the grain size and adds it
// through the mask. MP_randXY depends on the engine seed, so the seed must be the one the kernel
// ran with.
Image AddGrainReference(const Image& src, int w, int h, const MP_Params* P, bool pano)
{
    const float M = static_cast<float>(std::max(w, h));
    // The amplitude grows with the longer side relative to 4000 pixels. Amount 0.6 at 70 pixels
    // gives 344.04 + 1, cut to 345; amount 0 still leaves 1, and the cap keeps the layer within
    // int16_t.
    const int A = std::min(32767, static_cast<int>(P->p[0][0] * 32766.0f * M / 4000.0f + 1.0f));
    std::vector<int16_t> layer(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            layer[static_cast<size_t>(y) * w + x] =
                static_cast<int16_t>(((MP_randXY(x, y) * 2 * A) >> 15) - A);
    // Size 0.05 at 4000 pixels gives 4.8 - 1 = 3.8, hence three passes; small images end at the
    // lower bound of 1 with a single pass.
    const float G = std::max(P->p[1][0] * 0.05f * M * 0.48f - 1.0f, 1.0f);
    const int passes = G >= 3.0f ? 3 : (G >= 2.0f ? 2 : 1);
    // The panorama blur reads size and pass count from parameter rows and receives G with its
    // fraction, while the other blur takes the truncated integer. Both work in place on the layer.
    if (pano)
    {
        ParamsPtr B = MakeParams();
        B->p[0][0] = G;
        B->p[1][0] = static_cast<float>(passes);
        MP_BlurSignedShortBufferNoClip(w, h, layer.data(), layer.data(), 2, 2, B.get());
    }
    else
        MP_MT_BlurSignedShortBufferKernelSize(static_cast<int>(G), passes, w, h, layer.data(), layer.data(),
                                              2, 2);
    // The channel argument is ignored: one layer value serves all three samples of a pixel, so the
    // added grain is grey.
    return Apply(src, P, MaskQ14(P->p[2]), [&](size_t i, int) { return static_cast<int>(layer[i]); });
}

// Builds noise from the coarsest octave to full size in a single map: add noise at the current
// size, enlarge to the next size, repeat. It also returns the engine state that the kernel should
// leave behind.
Image FractalReference(const Image& src, int w, int h, const MP_Params* P, uint32_t* engine)
{
    const std::vector<uint32_t> seeds =
        Seeds(8, static_cast<int>(1000.0f * std::clamp(P->p[1][0], 0.0f, 1.0f)), engine);
    const int K = static_cast<int>(std::clamp(P->p[2][0], 0.0f, 1.0f) * 50.0f);
    const int A0 = std::min(32767, static_cast<int>(std::pow(P->p[0][0], 0.75f) * 32766.0f + 1.0f));
    // More octaves add up to more noise, so the amplitude of each is divided by 1 + sqrt(K); K = 3
    // divides by about 2.73.
    const int A = static_cast<int>(static_cast<float>(A0) / (1.0f + std::sqrt(static_cast<float>(K))));
    std::vector<uint16_t> map(static_cast<size_t>(w) * h, 32639), zoom(map.size() * 3);
    for (int k = 0; k <= K; ++k)
    {
        // Octave k works at 1/(d + 1) of the image size, and the last one has d = 0. For w = 41
        // and K = 3 the widths are 10, 13, 20 and 41.
        const int d = K - k, r = w / (d + 1), u = h / (d + 1);
        // Sizes only grow with k, so empty octaves come first, while the map is still flat at
        // 32639; skipping the zoom as well loses nothing. A 3 pixel wide image with K = 10 skips
        // the first eight octaves.
        if (r == 0 || u == 0)
            continue;
        for (int j = 0; j < 8; ++j)
        {
            // The generator starts again from the same seed in each octave, and each of the eight
            // row bands has its own. The result therefore does not depend on how many threads
            // share the bands.
            Lcg g{seeds[j]};
            // A band starts where the previous one ends because both use the same truncated
            // product, so rows are neither missed nor done twice. With u = 3, bands 2, 5 and 7 get
            // one row each and the others are empty.
            const int first =
                std::max(0, static_cast<int>(static_cast<float>(j) * 0.125f * static_cast<float>(u)));
            const int end =
                std::min(u, static_cast<int>(static_cast<float>(j + 1) * 0.125f * static_cast<float>(u)));
            for (int y = first; y < end; ++y)
                for (int x = 0; x < r; ++x)
                {
                    // The map is packed to the current octave's width r, not to w.
                    uint16_t& e = map[static_cast<size_t>(y) * r + x];
                    // The noise runs from -A to just below A: with A = 100, a draw of 16384 adds
                    // 0. The clamp keeps the running sum from wrapping in 16 bits.
                    e = static_cast<uint16_t>(std::clamp(e + ((g.Next() * A) >> 14) - A, 0, 65535));
                }
        }
        if (k < K)
        {
            // Dividing by d gives the size that the next octave computes as its r and u, so the
            // enlarged map fits the next pass exactly. Here k < K, so d is at least 1.
            const int t = w / d, v = h / d;
            MP_MT_zoomWeightBufferInterpolate(map.data(), zoom.data(), t, v, t, r, u, 0, 0, r, u);
            std::copy(zoom.begin(), zoom.begin() + static_cast<size_t>(t) * v, map.begin());
        }
    }
    return Apply(src, P, MaskQ14(P->p[3]), [&](size_t i, int) { return map[i] - 32639; });
}

// Stamps the texture, with random offset and strength, on a grid of cells for each of seven
// planes, then sums the planes per pixel and weights the sum per channel.
Image AnalogReference(const Image& src, int w, int h, const MP_Params* P, const Image& tex, int texW,
                      int texH)
{
    const float s = std::sqrt(P->p[1][0]);
    const float amount = s / 7.0f;
    const float g0 = 10.0f * std::pow(P->p[2][0], 1.5f) * P->previewscalingfactor + 1.0f;
    // Only the ratio of the colour weights counts: 0.5, 0.25, 0.125 become 1, 0.5, 0.25. Three
    // zeros have no largest value to divide by, so they mean equal weights.
    float cw[3] = {P->p[5][2], P->p[5][3], P->p[5][4]};
    if (cw[0] == 0 && cw[1] == 0 && cw[2] == 0)
        cw[0] = cw[1] = cw[2] = 1.0f;
    else
    {
        const float l = std::max(cw[0], std::max(cw[1], cw[2]));
        for (float& c : cw)
            c /= l;
    }
    uint32_t engine;
    // Strength and pattern row both set the reseed count, and each product is truncated on its
    // own: strength 0.6 and row 0.2 give 195 + 200 = 395.
    const std::vector<uint32_t> seeds =
        Seeds(7, static_cast<int>(s * 253.0f) + static_cast<int>(P->p[3][0] * 1000.0f), &engine);
    std::vector<uint16_t> planes(static_cast<size_t>(w) * h * 7, 32639);
    for (int k = 0; k < 7; ++k)
    {
        float g = g0;
        // The radius shrinks towards 1 from plane to plane: a start of 11 gives 10 for plane 0,
        // 9.1 for plane 1 and about 5.8 for plane 6.
        for (int i = 0; i <= k; ++i)
            g = g * 0.9f + 0.1f;
        Lcg rng{seeds[k]};
        // Cells are 2g wide and start at -g, so stamps also cover the borders. The generator is
        // consumed row by row; swapping the loops would hand each stamp different draws.
        for (float y0 = -g; y0 < static_cast<float>(h) + g; y0 += 2.0f * g)
            for (float x0 = -g; x0 < static_cast<float>(w) + g; x0 += 2.0f * g)
            {
                // The draws are used in this order for x offset, y offset and strength.
                // Subtracting 16383 centres them, so a stamp moves by up to about g and may
                // lighten or darken.
                const int a1 = rng.Next(), a2 = rng.Next(), a3 = rng.Next();
                const float cx = static_cast<float>(a1 - 16383) * (g / 16384.0f) + x0;
                const float cy = static_cast<float>(a2 - 16383) * (g / 16384.0f) + y0;
                const int a = static_cast<int>(static_cast<float>(a3 - 16383) *
                                               (amount / 16384.0f * kInv * 32639.0f) * 16384.0f);
                for (int row = static_cast<int>(cy - g); row <= static_cast<int>(cy + g); ++row)
                    for (int col = static_cast<int>(cx - g); col <= static_cast<int>(cx + g); ++col)
                    {
                        // The stamp centre lands on the middle of the texture, which is read
                        // mirrored: col = cx - g maps to texW, and the clamp below brings that
                        // back to texW - 1.
                        int tx = static_cast<int>((cx - static_cast<float>(col)) *
                                                      ((1.0f / g) * static_cast<float>(texW) * 0.5f) +
                                                  static_cast<float>(texW) * 0.5f);
                        int ty = static_cast<int>((cy - static_cast<float>(row)) *
                                                      (static_cast<float>(texH) * 0.5f * (1.0f / g)) +
                                                  static_cast<float>(texH) * 0.5f);
                        tx = std::clamp(tx, 0, texW - 1);
                        ty = std::clamp(ty, 0, texH - 1);
                        // The % operator keeps the sign of a negative row, so h is added and the
                        // remainder taken again: row -3 with h = 5 gives 2. Stamps that leave one
                        // edge come back at the opposite one.
                        const int pr = ((row % h) + h) % h, pc = ((col % w) + w) % w;
                        uint16_t& e = planes[(static_cast<size_t>(pr) * w + pc) * 7 + k];
                        // Only the second channel of the texture is read.
                        const int texel = tex[(static_cast<size_t>(ty) * texW + tx) * 3 + 1];
                        e = static_cast<uint16_t>(e +
                                                  static_cast<int>((static_cast<int64_t>(a) * texel) >> 14));
                    }
            }
    }
    const int q[3] = {static_cast<int>(cw[0] * 16384.0f), static_cast<int>(cw[1] * 16384.0f),
                      static_cast<int>(cw[2] * 16384.0f)};
    return Apply(src, P, MaskQ14(P->p[4]),
                 [&](size_t i, int c)
                 {
                     // This is -7 * 32639, the neutral level of the seven planes, so a pixel
                     // without stamps gets no grain.
                     int D = -228473;
                     for (int k = 0; k < 7; ++k)
                         D += planes[i * 7 + k];
                     return (q[c] * D) >> 14;
                 });
}

// Fills a slot with a repeatable pattern and returns a copy for the reference. The slot takes 6
// bytes per pixel, three 16-bit samples, which matches the byte count copied; it must be allocated
// before its pointer is fetched.
Image MakeTexture(int slot, int texW, int texH)
{
    Image tex(static_cast<size_t>(texW) * texH * 3);
    for (size_t i = 0; i < tex.size(); ++i)
        tex[i] = static_cast<unsigned short>((i * 2654435761u) >> 16);
    MP_UI_AllocTextureData(slot, texW, texH, 6, 0);
    std::memcpy(MP_UI_GetTexturePointer(slot), tex.data(), tex.size() * 2);
    return tex;
}
} // namespace

TEST_F(Grain, AddGrainIsTheBlurredPositionHashUnderTheMask)
{
    struct Case
    {
        int w, h;
        float amount, size;
    };
    const Case cases[] = {{30, 70, 0.6f, 0.1f}, {30, 20, 0.0f, 0.9f}, {7, 1, 1.0f, 0.5f},
                          {1, 7, 0.3f, 1.0f},   {64, 3, 0.8f, 0.3f},  {4000, 2, 1.0f, 0.02f}};
    for (const Case& c : cases)
        for (int pano : {0, 1})
            for (int threads : {1, 8})
            {
                MP_UI_SetIdealThreadCount(threads);
                MP_UI_SetPanoramaMode(pano);
                // Set anew for each run because the reference hashes positions after the kernel
                // has finished. A kernel that moved the seed would also spoil the image
                // comparison.
                MP_UI_SetRandomSeed(-123457);
                ParamsPtr P = MakeParams();
                Sliders(P.get(), {c.amount, c.size});
                SetCurve(P.get(), 2, c.amount == 0.6f ? kBumpy : kFlatOne);
                Image src = Noise(c.w, c.h), dst(src.size());
                ASSERT_EQ(RunKernel("MP_calcPixelAddGrain", src, dst, c.w, c.h, P.get()), 0);
                EXPECT_EQ(dst, AddGrainReference(src, c.w, c.h, P.get(), pano != 0))
                    << c.w << "x" << c.h << " pano " << pano << " threads " << threads;
                EXPECT_EQ(MP_UI_GetRandomSeed(), -123457) << "AddGrain changes no generator";
            }
    EXPECT_EQ(MP::AddGrainAmplitude(0.0f, 300, 200), 1);
    EXPECT_EQ(MP::AddGrainAmplitude(1.0f, 4000, 3), 32767);
}

TEST_F(Grain, AddGrainFollowsTheEngineSeed)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.7f, 0.05f});
    SetCurve(P.get(), 2, kFlatOne);
    // A flat image in the middle of the range, so differences between runs can only come from the
    // grain.
    const Image src = Constant(20, 15, 30000, 30000, 30000);
    auto run = [&](int seed)
    {
        MP_UI_SetRandomSeed(seed);
        Image img = src;
        EXPECT_EQ(RunKernel("MP_calcPixelAddGrain", img, img, 20, 15, P.get()), 0);
        return img;
    };
    const Image a = run(17), b = run(17), c = run(18);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a, src);
}

TEST_F(Grain, FractalGrainOctavesFromEightFixedGenerators)
{
    struct Case
    {
        int w, h;
        float octaves, pattern;
    };
    // K = 0, K = 3 and K = 10; the last image is narrower than K + 1, so its coarse octaves are empty.
    const Case cases[] = {{30, 70, 0.01f, 0.3f},
                          {41, 29, 0.07f, 0.0f},
                          {3, 40, 0.2f, 1.0f},
                          {64, 3, 0.07f, 0.5f},
                          {1, 1, 0.5f, 0.2f}};
    for (const Case& c : cases)
        for (int threads : {1, 2, 8})
        {
            MP_UI_SetIdealThreadCount(threads);
            // An arbitrary start value: the kernel reseeds the engine from its fixed constant, so
            // the state checked after the run does not depend on it.
            MP_UI_SetRandomSeed(99);
            ParamsPtr P = MakeParams();
            Sliders(P.get(), {0.6f, c.pattern, c.octaves});
            SetCurve(P.get(), 3, c.octaves == 0.07f ? kBumpy : kFlatOne);
            Image src = Noise(c.w, c.h), dst(src.size());
            ASSERT_EQ(RunKernel("MP_calcPixelFractalGrain", src, dst, c.w, c.h, P.get()), 0);
            uint32_t engine = 0;
            EXPECT_EQ(dst, FractalReference(src, c.w, c.h, P.get(), &engine))
                << c.w << "x" << c.h << " K " << MP::FractalGrainOctaves(c.octaves) << " threads " << threads;
            EXPECT_EQ(static_cast<uint32_t>(MP_UI_GetRandomSeed()), engine);
        }
    // A pattern row far beyond 1 reseeds as often as 1 does, no more.
    {
        ParamsPtr P = MakeParams(), Q = MakeParams();
        // The row has to be clamped before the conversion to int, since 1000 * 1e9 does not fit.
        Sliders(P.get(), {0.5f, 1e9f, 0.05f});
        Sliders(Q.get(), {0.5f, 1.0f, 0.05f});
        Image src = Noise(12, 9), a(src.size()), b(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelFractalGrain", src, a, 12, 9, P.get()), 0);
        ASSERT_EQ(RunKernel("MP_calcPixelFractalGrain", src, b, 12, 9, Q.get()), 0);
        EXPECT_EQ(a, b);
    }
    EXPECT_EQ(MP::FractalGrainOctaves(0.019f), 0);
    EXPECT_EQ(MP::FractalGrainOctaves(1e9f), 50);
    EXPECT_EQ(MP::FractalGrainBaseAmplitude(1.0f), 32767);
}

TEST_F(Grain, FractalGrainReportsTheStepEndBeforeItsPacks)
{
    ParamsPtr P = MakeParams();
    // Octave row 0 means K = 0, so there is a single octave, and two posts are expected in all,
    // both at the end of the span.
    Sliders(P.get(), {0.5f, 0.5f, 0.0f});
    Image src = Noise(10, 6), dst(src.size());
    ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelFractalGrain", 10, 6, src.data(), dst.data(), 6, 6, P.get(), 3,
                                  0.2f, 0.5f),
              0);
    ASSERT_EQ(Posts().size(), 2u);
    EXPECT_EQ(Posts()[0].value, 0.2f + 0.5f);
    // Written in this order of operations because the posted floats are compared for equality.
    EXPECT_EQ(Posts()[1].value, 1.0f * 0.5f + 0.2f);
}

TEST_F(Grain, AnalogGrainStampsTheTextureIntoSevenPlanes)
{
    struct Case
    {
        int w, h;
        float slot, size;
    };
    // The small images are narrower than three grain sizes: stamps wrap more than once.
    const Case cases[] = {{40, 70, 0.0f, 0.4f},
                          {5, 5, 1.0f, 1.0f},
                          {7, 1, 0.5f, 0.8f},
                          {1, 7, 0.3f, 0.0f},
                          {64, 3, 0.9f, 0.6f}};
    for (const Case& c : cases)
        for (int threads : {1, 2, 8})
        {
            MP_UI_SetIdealThreadCount(threads);
            const int slot = MP::AnalogGrainSlot(c.slot);
            // The texture width follows the slot, 16 for slot 900 and 18 for slot 917, and differs
            // from the height, so swapped dimensions or a wrong slot would show in the image.
            const Image tex = MakeTexture(slot, 16 + slot % 5, 12);
            ParamsPtr P = MakeParams();
            Sliders(P.get(), {c.slot, 0.6f, c.size, 0.2f});
            SetCurve(P.get(), 4, c.size == 0.4f ? kBumpy : kFlatOne);
            P->p[5][2] = 0.5f;
            P->p[5][3] = 0.25f;
            P->p[5][4] = 0.125f;
            Image src = Noise(c.w, c.h), dst(src.size());
            ASSERT_EQ(RunKernel("MP_calcPixelAnalogGrain", src, dst, c.w, c.h, P.get()), 0);
            EXPECT_EQ(dst, AnalogReference(src, c.w, c.h, P.get(), tex, 16 + slot % 5, 12))
                << c.w << "x" << c.h << " slot " << slot << " threads " << threads;
        }
    EXPECT_EQ(MP::AnalogGrainSlot(0.0f), 900);
    EXPECT_EQ(MP::AnalogGrainSlot(1.0f), 917);
    EXPECT_EQ(MP::AnalogGrainSlot(50.0f), 917);
    EXPECT_EQ(MP::AnalogGrainSlot(std::nanf("")), 900);
}

TEST_F(Grain, AnalogGrainColourWeightsRelativeToTheLargest)
{
    MakeTexture(900, 20, 20);
    auto run = [](float r, float g, float b)
    {
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {0.0f, 0.8f, 0.5f, 0.1f});
        SetCurve(P.get(), 4, kFlatOne);
        P->p[5][2] = r;
        P->p[5][3] = g;
        P->p[5][4] = b;
        Image img = Constant(16, 12, 30000, 30000, 30000);
        EXPECT_EQ(RunKernel("MP_calcPixelAnalogGrain", img, img, 16, 12, P.get()), 0);
        return img;
    };
    EXPECT_EQ(run(0, 0, 0), run(1, 1, 1)) << "no colour: grey grain";
    // All weights are powers of two, so dividing by the largest is exact and the two runs can be
    // compared sample for sample.
    const Image half = run(0.5f, 0.25f, 0.125f);
    EXPECT_EQ(half, run(1.0f, 0.5f, 0.25f));
    EXPECT_NE(half, run(1, 1, 1));
    // Identical twice: the generators are reseeded from the fixed value on every run.
    MP_UI_SetRandomSeed(5);
    EXPECT_EQ(half, run(0.5f, 0.25f, 0.125f));
}

TEST_F(Grain, AnalogGrainRefusesAnEmptyOrEightBitSlot)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.0f, 0.5f, 0.5f});
    // The target starts at 8, so a refused call that wrote anything would fail the final
    // comparison.
    Image src = Noise(6, 4), dst(src.size(), 8);
    const Image before = dst;
    MP_UI_FreeTextureData(900);
    EXPECT_EQ(RunKernel("MP_calcPixelAnalogGrain", src, dst, 6, 4, P.get()), -1);
    // The slot now exists, but with 3 bytes per pixel instead of the 6 used in MakeTexture.
    MP_UI_AllocTextureData(900, 8, 8, 3, 0);
    EXPECT_EQ(RunKernel("MP_calcPixelAnalogGrain", src, dst, 6, 4, P.get()), -1);
    EXPECT_EQ(dst, before);
}

TEST_F(Grain, MaskAtZeroLeavesEverySample)
{
    MakeTexture(917, 10, 10);
    const struct
    {
        const char* name;
        int maskRow;
    } grains[] = {
        {"MP_calcPixelAddGrain", 2}, {"MP_calcPixelFractalGrain", 3}, {"MP_calcPixelAnalogGrain", 4}};
    for (const auto& g : grains)
    {
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {0.0f, 1.0f, 0.3f, 0.5f});
        // Row 0 at 1 means full amplitude for the first two kernels, while for the analog grain it
        // selects slot 917, filled above.
        P->p[0][0] = 1.0f;
        // Must follow Sliders, which writes the first four rows and so would overwrite the start
        // of the curve for the mask in row 2 or 3.
        SetCurve(P.get(), g.maskRow, kFlatZero);
        const Image src = Noise(15, 11);
        Image img = src;
        ASSERT_EQ(RunKernel(g.name, img, img, 15, 11, P.get()), 0) << g.name;
        EXPECT_EQ(img, src) << g.name;
    }
}
