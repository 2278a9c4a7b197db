// Neon light and soft RGB contrast against references written from their formulas, on the engine's
// own box blurs; and their neutral and flat cases.
#include <cmath>
#include <cstring>
#include <vector>

#include "glow_support.h"
#include "sampling/MP_blur.h"

using namespace gtestglow;

namespace
{
// Checks two pixel kernels, neon light and soft RGB contrast, by running them through RunKernel
// and comparing whole images with references computed here. Each reference builds one or more
// 16-bit layers, blurs them through BlurLayer with the engine's blur, then combines them with the
// source per pixel. Images must match exactly, so float evaluation order and truncation in the
// references are part of what is tested. The formula tests run in both panorama modes, and the
// mode chosen for the kernel must also be the one passed to the reference. Neutral and flat inputs
// then check results that can be worked out by hand.
class Neon : public GlowTest
{
};

// About 1/32767, which brings a blurred int16 layer back to the range 0 to 1.
constexpr float kInv32767 = 3.051851e-5f;

// Blurs the layer in place, with the blur call that belongs to the mode. ASSERT_EQ returns from
// this helper only, so after a failed blur the calling reference still runs to its end, with the
// test already marked as failed.
void BlurLayer(std::vector<int16_t>& layer, int K, int w, int h, bool pano)
{
    if (!pano)
    {
        ASSERT_EQ(MP_MT_BlurSignedShortBufferKernelSize(K, 2, w, h, layer.data(), layer.data(), 2, 2), 0);
        return;
    }
    // The panorama blur takes its settings from a parameter block, so K and 2 are stored there
    // instead of being passed as arguments.
    ParamsPtr B = MakeParams();
    B->p[0][0] = static_cast<float>(K);
    B->p[1][0] = 2.0f;
    ASSERT_EQ(MP_BlurSignedShortBufferNoClip(w, h, layer.data(), layer.data(), 2, 2, B.get()), 0);
}

Image NeonReference(const Image& src, int w, int h, float strength, float softness, float darken,
                    const float (&col)[3], bool pano)
{
    // The exponent is 1 at darken 0, which leaves values unchanged, and grows with the square: 0.1
    // gives 1.1 and 0.9 gives 9.1.
    const float D = darken * darken * 10.0f + 1.0f;
    const MP_float3 ref = MP_normalize(col[0] + 0.001f, col[1] + 0.001f, col[2] + 0.001f);
    const size_t N = static_cast<size_t>(w) * h;
    std::vector<int16_t> mask(N);
    for (size_t i = 0; i < N; ++i)
    {
        float s[3];
        // The 0.001 keeps the length above zero for a black pixel, which would otherwise divide by
        // zero below; black then counts as grey.
        for (int c = 0; c < 3; ++c)
            s[c] = static_cast<float>(src[i * 3 + c]) * kInv + 0.001f;
        const float n = 1.0f / std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
        // Both colours have unit length, so brightness hardly matters; the distance is the largest
        // difference in one channel.
        const float d =
            std::max({std::fabs(ref.x - s[0] * n), std::fabs(ref.y - s[1] * n), std::fabs(ref.z - s[2] * n)});
        const float t = (1.0f - d) - 0.4f;
        // A distance above 0.6 leaves the mask at the zero it was created with.
        if (t < 0.0f)
            continue;
        const float t1 = t / 0.6f;
        // The fourth power narrows the glow to close colours: distance 0 gives 1, distance 0.3
        // gives 0.5 and then 0.0625, stored as roughly 2047.
        const float v = ((t1 * t1) * t1) * t1;
        mask[i] = v > 1.0f ? 32767 : static_cast<int16_t>(static_cast<int>(v * 32767.0f));
    }
    // For 48x32 at softness 0.5 this is 48 * 0.075 * 0.48 - 1 = 0.728, raised to 2; a side of 1000
    // would give 35.
    const float T =
        std::max(static_cast<float>(std::max(w, h)) * (0.1f * softness + 0.025f) * 0.48f - 1.0f, 2.0f);
    BlurLayer(mask, static_cast<int>(T), w, h, pano);
    Image out(src.size());
    const float k = 5.0f * strength;
    for (size_t i = 0; i < N; ++i)
    {
        const float o = (kInv32767 * k) * static_cast<float>(mask[i]);
        for (int c = 0; c < 3; ++c)
        {
            // The glow is added to the darkened source, so the sum can pass 1 and needs the clamp
            // below: a full mask at strength 0.5 adds 2.5 times the colour.
            const float v = col[c] * o + std::pow(static_cast<float>(src[i * 3 + c]) * kInv, D);
            out[i * 3 + c] = v > 1.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(v * 65535.0f));
        }
    }
    return out;
}

// A picture with red-ish, green and grey regions.
Image Regions(int w, int h)
{
    Image img(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            unsigned short* p = img.data() + (static_cast<size_t>(y) * w + x) * 3;
            // Integer division makes three columns and two rows; the top row holds zones 0, 1, 2
            // and the bottom row 1, 2, 0.
            const int zone = (x * 3 / w + y * 2 / h) % 3;
            // Stays below 3000, so no sum or difference below leaves the 16-bit range.
            const unsigned short jitter = static_cast<unsigned short>((x * 131 + y * 71) % 3000);
            if (zone == 0)
                p[0] = 60000 - jitter, p[1] = 9000 + jitter, p[2] = 12000;
            else if (zone == 1)
                p[0] = 2000, p[1] = 50000 - jitter, p[2] = 3000 + jitter;
            else
                p[0] = p[1] = p[2] = static_cast<unsigned short>(30000 + jitter);
        }
    return img;
}

TEST_F(Neon, NeonLightMatchesItsFormula)
{
    const struct
    {
        int w, h;
        float strength, softness, darken;
        float col[3];
    } cases[] = {
        {48, 32, 0.5f, 0.5f, 0.1f, {1.0f, 0.2f, 0.2f}},
        {31, 45, 1.0f, 1.0f, 0.6f, {0.1f, 0.9f, 0.3f}},
        {6, 4, 0.8f, 0.0f, 0.3f, {1.0f, 0.2f, 0.2f}},   // blur size held at 2
        {40, 30, 0.0f, 0.5f, 0.9f, {1.0f, 0.2f, 0.2f}}, // strength 0: the darkened image
    };
    for (const auto& c : cases)
        for (int pano : {0, 1})
        {
            MP_UI_SetPanoramaMode(pano);
            ParamsPtr P = MakeParams();
            Sliders(P.get(), {c.strength, c.softness, c.darken});
            std::memcpy(&P->p[3][2], c.col, sizeof(c.col));
            const Image input = Regions(c.w, c.h);
            Image src = input, dst(input.size());
            ASSERT_EQ(RunKernel("MP_calcPixelNeonLight", src, dst, c.w, c.h, P.get()), 0);
            EXPECT_EQ(dst, NeonReference(input, c.w, c.h, c.strength, c.softness, c.darken, c.col, pano != 0))
                << c.w << "x" << c.h << " pano " << pano;
            // At strength 0 the glow term vanishes, so the output can also be checked without the
            // reference or its blur.
            if (c.strength != 0.0f)
                continue;
            for (size_t i = 0; i < dst.size(); ++i)
                ASSERT_EQ(dst[i], static_cast<unsigned short>(
                                      static_cast<int>(std::pow(static_cast<float>(input[i]) * kInv,
                                                                c.darken * c.darken * 10.0f + 1.0f) *
                                                       65535.0f)));
        }
}

TEST_F(Neon, NeonLightNeutralAndOffColourCases)
{
    // Strength and darkening 0: the source within one level.
    {
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {0.0f, 0.5f, 0.0f});
        const Image input = Noise(20, 20);
        Image img = input;
        ASSERT_EQ(RunKernel("MP_calcPixelNeonLight", img, img, 20, 20, P.get()), 0);
        // The operands promote to int, so the difference is signed. Truncation can drop a value to
        // the level below, hence the margin of one.
        for (size_t i = 0; i < img.size(); ++i)
            ASSERT_LE(input[i] - img[i], 1);
    }
    // Pure green against the default red glow adds nothing: only the darkening shows.
    {
        ParamsPtr P = MakeParams(), Q = MakeParams();
        Sliders(P.get(), {1.0f, 0.5f, 0.1f});
        Sliders(Q.get(), {0.0f, 0.5f, 0.1f});
        // Against this colour, normalised to about (0.96, 0.19, 0.19), pure green is about 0.96
        // away, beyond the 0.6 limit. The mask is zero everywhere, so strength 1 and strength 0
        // must agree.
        for (MP_Params* B : {P.get(), Q.get()})
        {
            B->p[3][2] = 1.0f;
            B->p[3][3] = 0.2f;
            B->p[3][4] = 0.2f;
        }
        const Image input = Constant(16, 12, 0, 65535, 0);
        Image a = input, b = input;
        ASSERT_EQ(RunKernel("MP_calcPixelNeonLight", a, a, 16, 12, P.get()), 0);
        ASSERT_EQ(RunKernel("MP_calcPixelNeonLight", b, b, 16, 12, Q.get()), 0);
        EXPECT_EQ(a, b);
    }
}

Image SoftReference(const Image& src, int w, int h, float smooth, float glow, const float (&curve)[12],
                    bool pano)
{
    const size_t N = static_cast<size_t>(w) * h;
    std::vector<int16_t> planes[3];
    for (int c = 0; c < 3; ++c)
    {
        planes[c].resize(N);
        // Halving fits the sample into int16: 65535 becomes 32767.
        for (size_t i = 0; i < N; ++i)
            planes[c][i] = static_cast<int16_t>(src[i * 3 + c] >> 1);
        // Truncating before doubling keeps K even: 48x32 at smooth 0.5 gives 0.42 and so K = 0,
        // while a side of 400 would give 3.5 and K = 6.
        const int K =
            2 * static_cast<int>(static_cast<float>(std::max(w, h)) * (0.025f * smooth + 0.005f) * 0.5f);
        BlurLayer(planes[c], K, w, h, pano);
    }
    std::vector<float> mask(65536);
    // The curve holds interleaved pairs; the spline takes the six first values, then the six
    // second ones.
    MP_cubicSplineTable(0, 65536, mask.data(), curve[0], curve[2], curve[4], curve[6], curve[8], curve[10],
                        curve[1], curve[3], curve[5], curve[7], curve[9], curve[11]);
    const float l = std::fabs(2.0f * glow);
    Image out(src.size());
    for (size_t i = 0; i < N; ++i)
    {
        float s[3];
        for (int c = 0; c < 3; ++c)
            s[c] = static_cast<float>(src[i * 3 + c]) * kInv;
        // White reaches index 65528, because the weights add up to 0.9999; the mask keeps the
        // index inside the table.
        const float C = mask[static_cast<int>(((s[0] + s[1]) + s[2]) * 0.3333f * 65535.0f) & 0xFFFF];
        for (int c = 0; c < 3; ++c)
        {
            const float b = static_cast<float>(planes[c][i]) * kInv32767;
            // Overlay of the source with its blurred layer: 0.25 over 0.25 gives 0.125, and 0.75
            // over 0.75 gives 0.875.
            const float o = s[c] < 0.5f ? 2.0f * s[c] * b : (1.0f - s[c]) * -2.0f * (1.0f - b) + 1.0f;
            // The overlay becomes a gain on the source, mixed with a gain of 1 by l. Glow above
            // 0.5 makes l exceed 1, which can push the gain below zero, so the next step clamps
            // it.
            const float G = (o / (s[c] + 0.001f)) * l + (1.0f - l);
            const float E = std::min(1.0f, std::max(0.0f, G) * s[c]);
            out[i * 3 + c] =
                static_cast<unsigned short>(static_cast<int>((s[c] * (1.0f - C) + E * C) * 65535.0f));
        }
    }
    return out;
}

TEST_F(Neon, SoftRGBContrastMatchesItsFormulaAndReadsItsSource)
{
    const struct
    {
        int w, h;
        float smooth, glow;
        const float* curve;
    } cases[] = {
        {48, 32, 0.5f, 0.5f, kFlatOne},
        {33, 50, 1.0f, 1.0f, kBumpy},
        {7, 5, 0.0f, 0.8f, kDiagonal},
    };
    for (const auto& c : cases)
        for (int pano : {0, 1})
        {
            MP_UI_SetPanoramaMode(pano);
            ParamsPtr P = MakeParams();
            Sliders(P.get(), {c.smooth, c.glow});
            std::memcpy(P->p[2], c.curve, 12 * sizeof(float));
            const Image input = Regions(c.w, c.h);
            // dest starts with other content: the result comes from src all the same.
            Image src = input, dst = Noise(c.w, c.h, 77);
            ASSERT_EQ(RunKernel("MP_calcPixelSoftRGBContrast", src, dst, c.w, c.h, P.get()), 0);
            // The reference takes an array of exactly 12 floats, while the case holds only a
            // pointer.
            float curve[12];
            std::memcpy(curve, c.curve, sizeof(curve));
            EXPECT_EQ(dst, SoftReference(input, c.w, c.h, c.smooth, c.glow, curve, pano != 0))
                << c.w << "x" << c.h;
            EXPECT_EQ(src, input);
        }
}

TEST_F(Neon, SoftRGBContrastNeutralAndFlat)
{
    {
        ParamsPtr P = MakeParams();
        // Glow 0 makes l zero and the gain 1, so the effect equals the source even where the mask
        // is full.
        Sliders(P.get(), {0.5f, 0.0f});
        SetCurve(P.get(), 2, kFlatOne);
        const Image input = Noise(20, 14);
        Image img = input;
        ASSERT_EQ(RunKernel("MP_calcPixelSoftRGBContrast", img, img, 20, 14, P.get()), 0);
        for (size_t i = 0; i < img.size(); ++i)
            ASSERT_LE(std::abs(input[i] - img[i]), 1);
    }
    // Flat greys with l = 1 and a full mask: shadows darken, highlights brighten.
    const struct
    {
        // For 16384 the overlay of 0.25 with itself is 0.125; divided by 0.251 and multiplied by
        // 0.25 it gives 0.1245. For 49151, 0.875 / 0.751 * 0.75 gives 0.874.
        unsigned short level;
        float expect;
    } flats[] = {{16384, 0.1245f}, {49151, 0.874f}};
    for (const auto& f : flats)
    {
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {0.5f, 0.5f});
        SetCurve(P.get(), 2, kFlatOne);
        Image img = Constant(18, 12, f.level, f.level, f.level);
        ASSERT_EQ(RunKernel("MP_calcPixelSoftRGBContrast", img, img, 18, 12, P.get()), 0);
        for (unsigned short v : img)
            ASSERT_NEAR(static_cast<float>(v) * kInv, f.expect, 0.001f);
    }
}
} // namespace
