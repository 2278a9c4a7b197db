// Gaussian smoothing and aura against references written from their formulas, and the bloom's
// luminance plane.
#include <cmath>
#include <cstring>

#include "filters/glow/MP_filter_glow.h"
#include "glow_support.h"
#include "sampling/MP_blur.h"
#include "views/MP_stats.h"

using namespace gtestglow;

namespace
{
// Checks Gaussian smoothing and aura for exact equality with references built on the box blur, and
// the bloom's luminance plane against numbers worked out by hand. Blurred gives the blurred copy
// that both references start from; AuraReference then darkens, screens and stretches. Radii come
// from tables rather than from the formula, so the references do not depend on the kernels' own
// radius. The bloom test calls the band task directly with a hand-filled parameter block instead
// of running a kernel by name.
class Gauss : public GlowTest
{
};

// The working copy: four box passes of r / 4 (none when that is 0).
Image Blurred(const Image& src, int w, int h, int r)
{
    Image work = src;
    // The division is on integers, so radii 0 to 3 leave the copy untouched.
    if (r / 4 > 0)
    {
        EXPECT_EQ(MP_MT_BlurUnsignedShort3BufferKernelSize(r, 4, w, h, work.data(), work.data(), 6, 6), 0);
    }
    return work;
}

// Radii by hand: (int)(p^1.3 M 0.48) with M the shorter side.
const struct
{
    int w, h;
    float p;
    // For 40 x 30 at p = 0.5: 0.5^1.3 is about 0.406, times 30 and 0.48 gives 5.8, cut to 5, and
    // each pass then has radius 5 / 4 = 1.
    int r;
} kRadii[] = {
    {40, 30, 0.0f, 0}, {40, 30, 0.3f, 3},  // below 4: no pass
    {40, 30, 0.5f, 5}, {30, 40, 1.0f, 14}, // passes of 1 and 3
    {17, 64, 0.8f, 6}, {9, 9, 1.0f, 4},
};

TEST_F(Gauss, SmoothIsFourBoxPassesOfAQuarterRadius)
{
    for (const auto& c : kRadii)
        for (int threads : {1, 3})
        {
            MP_UI_SetIdealThreadCount(threads);
            ParamsPtr P = MakeParams();
            Sliders(P.get(), {c.p});
            const Image input = Noise(c.w, c.h, 9);
            Image src = input, dst(input.size());
            ASSERT_EQ(RunKernel("MP_calcPixelGaussSmooth", src, dst, c.w, c.h, P.get()), 0);
            const Image work = Blurred(input, c.w, c.h, c.r);
            // The result is not simply the blurred copy: the trip through float ends in a
            // truncation that can lower a sample by one, so the expectation repeats it.
            for (size_t i = 0; i < dst.size(); ++i)
                ASSERT_EQ(dst[i], static_cast<unsigned short>(
                                      static_cast<int>(static_cast<float>(work[i]) * kInv * 65535.0f)))
                    << c.w << "x" << c.h << " p " << c.p << " at " << i;
        }
}

TEST_F(Gauss, SmoothWithoutPassLowers512LevelsByOne)
{
    // Every level once in each channel.
    Image src(256 * 256 * 3), dst(src.size());
    for (int i = 0; i < 65536; ++i)
        src[i * 3] = src[i * 3 + 1] = src[i * 3 + 2] = static_cast<unsigned short>(i);
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.0f});
    ASSERT_EQ(RunKernel("MP_calcPixelGaussSmooth", src, dst, 256, 256, P.get()), 0);
    int lower = 0;
    for (size_t i = 0; i < src.size(); ++i)
    {
        ASSERT_LE(src[i] - dst[i], 1);
        lower += src[i] != dst[i];
    }
    // 512 of the 65536 levels in each of three channels makes 1536 samples. The exact count pins
    // the truncation; rounding to nearest would change it.
    EXPECT_EQ(lower, 3 * 512);
}

Image AuraReference(const Image& input, int w, int h, int r, float c, float gamma, float* lummin,
                    float* lummax)
{
    const Image work = Blurred(input, w, h, r);
    Image blend(input.size());
    for (size_t i = 0; i < input.size(); ++i)
    {
        const float a = std::pow(static_cast<float>(input[i]) * kInv, gamma);
        // This is 1 - (1 - a)(1 - b) with b the blurred sample. The next line mixes it in by c: 0
        // leaves the darkened image alone, 1 gives the full screen.
        const float screen = 1.0f - (1.0f - a) * (static_cast<float>(work[i]) * -kInv + 1.0f);
        blend[i] = Sample((screen - a) * c + a);
    }
    // Luminance limits are measured on the blend after it has gone back to 16 bits, so the stretch
    // below must start from those same stored samples.
    MP_UI_GetMinMaxLuminance(blend.data(), lummin, lummax, static_cast<float>(w), static_cast<float>(h));
    // A uniform image has no range to stretch, and the factor 1 avoids a division by zero.
    const float f = *lummax - *lummin > 0.0f ? 1.0f / (*lummax - *lummin) : 1.0f;
    Image out(input.size());
    for (size_t i = 0; i < input.size(); ++i)
        out[i] = Sample((static_cast<float>(blend[i]) * kInv - *lummin) * f);
    return out;
}

TEST_F(Gauss, AuraScreensTheBlurOverTheDarkenedImageAndStretches)
{
    const struct
    {
        int w, h;
        float p0, intensity, darken;
        int r;
        bool flat;
    } cases[] = {
        {40, 30, 0.5f, 0.6f, 0.4f, 5, false},
        {30, 40, 1.0f, 1.0f, 0.0f, 14, false}, // plain screen of image and blur
        {23, 19, 0.8f, 0.0f, 0.7f, 6, false},  // the darkened image alone, stretched
        {16, 12, 0.9f, 0.5f, 0.2f, 4, true},   // uniform: min = max, factor 1
    };
    for (const auto& c : cases)
    {
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {c.p0, c.intensity, c.darken});
        // Scales the darkening slider: gamma is darken * 3 + 1, so 0.4 gives 2.2 and 0 gives 1,
        // which leaves the image as it is.
        P->p[5][7] = 3.0f;
        const Image input = c.flat ? Constant(c.w, c.h, 30000, 31000, 29000) : Noise(c.w, c.h, 2);
        Image src = input;
        ASSERT_EQ(RunKernel("MP_calcPixelGaussAura", src, src, c.w, c.h, P.get()), 0);
        float lo = 0.0f, hi = 0.0f;
        // Intensity and darkening are taken from the case table because the run has zeroed the
        // parameter rows by now.
        const Image expect =
            AuraReference(input, c.w, c.h, c.r, c.intensity, c.darken * 3.0f + 1.0f, &lo, &hi);
        EXPECT_EQ(src, expect) << c.w << "x" << c.h;
        EXPECT_EQ(P->lummin, lo);
        EXPECT_EQ(P->lummax, hi);
        if (c.flat)
        {
            EXPECT_EQ(lo, hi);
        }
        // The rows it was handed are cleared.
        for (int row = 0; row < MP_MAX_PARAMETER; ++row)
            for (int k = 0; k < MP_MAX_PARAMETERSETS; ++k)
                ASSERT_EQ(P->p[row][k], 0.0f) << row << "," << k;
    }
}

TEST_F(Gauss, BloomPlaneWeights)
{
    ParamsPtr P = MakeParams();
    P->lumr = 0.299f;
    P->lumg = 0.587f;
    // As 14-bit fractions the weights truncate to 4898, 9617 and 1867. They add up to 16382, not
    // 16384, so white comes out as 65527 instead of 65535.
    P->lumb = 0.114f;
    // A unit of 16384 in one channel shows that channel's Q14 weight.
    const Image src = {16384, 0, 0, 0, 16384, 0, 0, 0, 16384, 65535, 65535, 65535};
    // The last pixel's weights add up to 32768, exactly one after the shift by 15, so white stays
    // 65535. The first is 32768 * 16384 >> 15 = 16384.
    const Image colmap = {32768, 0, 0, 0, 16384, 0, 0, 0, 65535, 10923, 10923, 10922};
    std::vector<unsigned short> plane(4);
    MP::BloomPlaneVars v;
    v.width = 4;
    v.src = src.data();
    v.plane = plane.data();
    v.colmap = colmap.data();
    TaskFuncParams tp;
    tp.vars = &v;
    tp.ptr_c = P.get();
    // One band of a single row, four pixels wide.
    tp.y_start = 0;
    tp.y_end = 1;
    MP_TaskPre2_calcPixelBloom(tp);
    EXPECT_EQ(plane, (std::vector<unsigned short>{4898, 9617, 1867, (65535 * 16382) >> 14}));
    // Adaptive luminance: (colour map . pixel) >> 15, low 16 bits.
    MP_UI_SetAdaptiveLumPerPixelMode(1);
    MP_TaskPre2_calcPixelBloom(tp);
    EXPECT_EQ(plane, (std::vector<unsigned short>{16384, 8192, 32767, 65535}));
}
} // namespace
