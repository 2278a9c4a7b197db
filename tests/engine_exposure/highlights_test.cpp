// Highlight protection and recovery, fog reduction and bleach bypass against references written from
// their formulas (and, for the fog chain, against its three steps run by hand).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "filter_support.h"
#include "filters/exposure/MP_filter_highlights.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_blur.h"

using namespace ftest;

namespace
{
// Groups the tests on the shared fixture and adds no state. The references below are compared bit
// for bit with kernel output, so the order of float operations and the places where values are
// truncated are part of what they check.
class Highlights : public FilterTest
{
};

// Converts a unit value to 16 bits by truncation, so 0.5 becomes 32767. The negated comparison
// also sends NaN to 0, which a plain x < 0 would let through to the integer conversion.
unsigned short Unit(float x)
{
    if (!(x >= 0.0f))
        return 0;
    return x > 1.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(x * 65535.0f));
}

// Repeats one per-pixel step n times on its own 16-bit output, so the rounding of each pass feeds
// the next. Keeping float values between passes would give other results.
Image ProtectReference(const Image& src, const MP_Params* P)
{
    // The clamp bounds the count to 1..10; a slider value of 0.45 gives 5.05, cut to 5.
    const int n = static_cast<int>(9.0f * std::clamp(P->p[0][0], 0.0f, 1.0f) + 1.0f);
    float g = std::sqrt(static_cast<float>(20 - n) / 20.0f) * 0.45f * P->p[2][0] + 0.25f;
    if (g < 0.5f)
        g *= 0.25f;
    // The two branches meet at e = 1.25: just below 0.5, g has been cut to 0.125 and is multiplied
    // by 10, while g = 0.5 gives 0.125 * 10 as well.
    const float e = g >= 0.5f ? (g - 0.375f) * 10.0f : g * 10.0f;
    // Scales the curve to end at 1 for white, where the logarithm is log(2).
    const float norm = 1.0f / std::pow(std::log(2.0f), e);
    std::vector<float> curve(65536);
    for (int k = 0; k < 65536; ++k)
        curve[k] = std::pow(std::log(static_cast<float>(k) * kInv + 1.0f), e) * norm;
    const float f = P->p[1][0];
    Image cur = src;
    for (int pass = 0; pass < n; ++pass)
    {
        Image next(cur.size());
        for (size_t i = 0; i < cur.size(); i += 3)
        {
            const float h = cur[i] * kInv, l = cur[i + 1] * kInv, m = cur[i + 2] * kInv;
            const float t = P->lumr * h + P->lumg * l + P->lumb * m;
            // Black and white pass through unchanged. This also keeps the divisions below defined:
            // t = 0 would divide by zero in A, and B is zero when all three channels are 1.
            if (t <= 0.0f || t >= 1.0f)
            {
                next[i] = Unit(h);
                next[i + 1] = Unit(l);
                next[i + 2] = Unit(m);
                continue;
            }
            const float a = f * t * t * t;
            const float B = (1.0f - h) + (1.0f - l) + (1.0f - m);
            // Each channel is weighted by its distance from 1, so a clipped one counts for
            // nothing: 1, 0.5, 0.5 average to 0.5. The ratio of this average to t scales the
            // pixel, with a share a that grows with brightness.
            const float A =
                (1.0f - a) + a * ((1.0f - h) / B * h + (1.0f - l) / B * l + (1.0f - m) / B * m) / t;
            const float u = curve[static_cast<int>(h * 65535.0f)], v = curve[static_cast<int>(l * 65535.0f)],
                        w = curve[static_cast<int>(m * 65535.0f)];
            // Rescales the curve values so that the three add up to the same sum as the input
            // channels, before the limit to 1 below. A zero sum falls back to 1 instead of
            // dividing by it.
            const float C = u + v + w > 0.0f ? (h + l + m) / (u + v + w) : 1.0f;
            const float o = t * t * t;
            // The weight o is t cubed, so dark pixels mostly take the scaled value and bright ones
            // the curve value.
            next[i] = Unit(h * A * (1.0f - o) + std::min(1.0f, C * u) * o);
            next[i + 1] = Unit(l * A * (1.0f - o) + std::min(1.0f, C * v) * o);
            next[i + 2] = Unit(m * A * (1.0f - o) + std::min(1.0f, C * w) * o);
        }
        cur = next;
    }
    return cur;
}

// In four rounds, makes a blurred brightness mask and pulls bright samples towards their square.
// Each round takes its mask from the image the previous round left.
Image RecoverReference(const Image& src, int w, int h, const MP_Params* P, bool pano)
{
    const float s = P->p[0][0];
    const float b = P->p[1][0] * P->p[1][0] * 0.15f + 0.001f;
    const float q = P->p[2][0] + 1.0f;
    std::vector<int> t1(65536), t2(65536);
    for (int k = 0; k < 65536; ++k)
    {
        const float x = static_cast<float>(k) * kInv;
        // Slider row 2 sets the exponent, 1 at row value 0 and 2 at 1; a higher one confines the
        // mask more to the highlights.
        t1[k] = std::min(65535, static_cast<int>(std::pow(x, q) * 65535.0f));
        t2[k] = static_cast<int>(x * x * 65535.0f);
    }
    // Halving, truncating and doubling makes the kernel size even. With the blur slider at 0, b is
    // 0.001 and K stays 0 until the longer side reaches about 2000; at slider 1, 70 pixels give
    // 5.285, cut to 5, so K = 10.
    const int K = 2 * static_cast<int>(static_cast<float>(std::max(w, h)) * b * 0.5f);
    const int wr = static_cast<int>(P->lumr * 16384), wg = static_cast<int>(P->lumg * 16384),
              wb = static_cast<int>(P->lumb * 16384);
    Image work = src;
    std::vector<unsigned short> cmap;
    if (MP_UI_GetAdaptiveLumPerPixelMode() > 0)
    {
        // The map is made once from the source image, not again from the partly recovered one in
        // each round.
        cmap.assign(src.size(), 0);
        Image copy = src;
        MP_calcTMcalcColmap(copy.data(), cmap.data(), w, h, 6, 6, s);
    }
    std::vector<uint16_t> mask(static_cast<size_t>(w) * h);
    for (int it = 0; it < 4; ++it)
    {
        for (size_t i = 0; i < mask.size(); ++i)
        {
            const unsigned short* p = &work[i * 3];
            // Map weights differ per pixel and channel and count 32768 as one, hence the shift by
            // 15 instead of 14.
            const int L = cmap.empty()
                              ? (p[0] * wr + p[1] * wg + p[2] * wb) >> 14
                              : (p[0] * cmap[i * 3] + p[1] * cmap[i * 3 + 1] + p[2] * cmap[i * 3 + 2]) >> 15;
            mask[i] = static_cast<uint16_t>(t1[L & 0xffff]);
        }
        if (pano)
        {
            ParamsPtr B = MakeParams();
            B->p[0][0] = static_cast<float>(K);
            B->p[1][0] = 2.0f;
            MP_BlurUnsignedShortBufferNoClip(w, h, mask.data(), mask.data(), 2, 2, B.get());
        }
        else
            MP_MT_BlurUnsignedShortBufferKernelSize(K, 2, w, h, mask.data(), mask.data(), 2, 2);
        for (size_t i = 0; i < mask.size(); ++i)
        {
            unsigned short* p = &work[i * 3];
            // Combines the strength, where 16384 is 1, with the 16-bit mask: strength 0.8 under a
            // full mask gives 13107 * 65535 >> 16 = 13106.
            const int e = (static_cast<int>(s * 16384.0f) * mask[i]) >> 16;
            const int ww = 16384 - e;
            // Taken from the pixel's current brightness before the loop overwrites its channels,
            // so all three use the same weight.
            const int v = static_cast<int>(MP_sqrt_table[(p[0] + 2 * p[1] + p[2]) >> 2] * 16384.0f);
            const int a = 16384 - v;
            // Inner blend: sample and its square by e. Outer blend: that result and the sample by
            // v. The square of a unit value is no larger than the value itself, so the pull is
            // towards darker.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<unsigned short>((a * p[c] + v * ((ww * p[c] + e * t2[p[c]]) >> 14)) >> 14);
        }
    }
    return work;
}

// Applies a contrast curve as a gain on luminance, mixes the result with its own grey, then blends
// with the source through the mask.
Image BleachReference(const Image& src, const MP_Params* P)
{
    const float k = 1.0f + P->p[0][0], d = P->p[1][0];
    // The curve points are symmetric around the middle. Strength 1 gives k = 2 and maps 0.2, 0.4,
    // 0.6, 0.8 to 0.04, 0.16, 0.84, 0.96.
    const float a = std::pow(0.2f, k), b = std::pow(0.4f, k);
    std::vector<float> gain(65536), mask(65536);
    MP_cubicSplineTable(0, 65536, gain.data(), 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 0.0f, a, b, 1.0f - b,
                        1.0f - a, 1.0f);
    // Turns the curve into output divided by input, so that one factor scales all three channels
    // and their ratios survive until clipping. Entry 0 uses the next input step to avoid dividing
    // by zero.
    for (int i = 0; i < 65536; ++i)
        gain[i] /= i == 0 ? kInv : static_cast<float>(i) * kInv;
    const float* m = P->p[2];
    MP_cubicSplineTable(0, 65536, mask.data(), m[0], m[2], m[4], m[6], m[8], m[10], m[1], m[3], m[5], m[7],
                        m[9], m[11]);
    Image out(src.size());
    for (size_t i = 0; i < src.size(); i += 3)
    {
        const float X[3] = {static_cast<float>(src[i]), static_cast<float>(src[i + 1]),
                            static_cast<float>(src[i + 2])};
        const int idx = std::min(65535, static_cast<int>(P->lumr * X[0] + P->lumg * X[1] + P->lumb * X[2]));
        const float t = gain[idx], u = mask[idx];
        float Xb[3];
        // Clipping comes before the grey is computed, so the grey is that of the clipped colour.
        for (int c = 0; c < 3; ++c)
            Xb[c] = std::min(65535.0f, X[c] * t);
        const float grey = (P->lumr * Xb[0] + P->lumg * Xb[1] + P->lumb * Xb[2]) * d;
        for (int c = 0; c < 3; ++c)
        {
            const float v = X[c] * (1.0f - u) + (Xb[c] * (1.0f - d) + grey) * u;
            out[i + c] = v > 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(v));
        }
    }
    return out;
}
} // namespace

TEST_F(Highlights, ProtectRunsTenPassesEachOnThePreviousResult)
{
    // These values give ten, one and five passes. With slider 0.7 in row 2 they also reach both
    // exponent branches: one pass ends above g = 0.5, ten passes below it.
    for (float p0 : {1.0f, 0.0f, 0.45f})
        for (int threads : {1, 2, 8})
        {
            MP_UI_SetIdealThreadCount(threads);
            ParamsPtr P = MakeParams();
            Sliders(P.get(), {p0, 0.9f, 0.7f});
            const int w = 11, h = 70;
            Image src = Noise(w, h), dst(src.size(), 1);
            ASSERT_EQ(RunKernel("MP_calcPixelHighlightProtect", src, dst, w, h, P.get()), 0);
            EXPECT_EQ(dst, ProtectReference(src, P.get())) << p0 << " threads " << threads;
        }
    EXPECT_EQ(MP::HighlightProtectPasses(1.0f), 10);
    EXPECT_EQ(MP::HighlightProtectPasses(0.0f), 1);
    // Preset values beyond the slider keep the loop at 1 .. 10 passes.
    EXPECT_EQ(MP::HighlightProtectPasses(1e9f), 10);
    EXPECT_EQ(MP::HighlightProtectPasses(-3.0f), 1);
    // A NaN must end at one pass as well; converting it to int directly would be undefined.
    EXPECT_EQ(MP::HighlightProtectPasses(std::nanf("")), 1);
}

TEST_F(Highlights, ProtectLeavesWhiteAndBlack)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {1.0f, 1.0f, 1.0f});
    Image img = {65535, 65535, 65535, 0, 0, 0, 65535, 65535, 65535, 0, 0, 0};
    const Image before = img;
    ASSERT_EQ(RunKernel("MP_calcPixelHighlightProtect", img, img, 2, 2, P.get()), 0);
    EXPECT_EQ(img, before);
}

TEST_F(Highlights, RecoverWithoutBlurBelow2000PixelsAndWithIt)
{
    struct Case
    {
        int w, h;
        float blur;
    };
    // The first two sizes give K = 0, the others 10 and 4.
    const Case cases[] = {{30, 20, 0.0f}, {1, 9, 0.0f}, {40, 70, 1.0f}, {64, 3, 0.7f}};
    for (const Case& c : cases)
        for (int pano : {0, 1})
            for (int threads : {1, 2, 8})
            {
                MP_UI_SetIdealThreadCount(threads);
                MP_UI_SetPanoramaMode(pano);
                ParamsPtr P = MakeParams();
                Sliders(P.get(), {0.8f, c.blur, 0.4f});
                Image src = Noise(c.w, c.h), dst(src.size(), 9);
                ASSERT_EQ(RunKernel("MP_calcPixelHighlightRecover", src, dst, c.w, c.h, P.get()), 0);
                EXPECT_EQ(dst, RecoverReference(src, c.w, c.h, P.get(), pano != 0))
                    << c.w << "x" << c.h << " pano " << pano << " threads " << threads;
            }
}

TEST_F(Highlights, RecoverTakesItsMaskLuminanceFromTheColourMap)
{
    MP_UI_SetAdaptiveLumPerPixelMode(0x101);
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.6f, 0.5f, 0.3f});
    Image src = Noise(30, 40), dst(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelHighlightRecover", src, dst, 30, 40, P.get()), 0);
    EXPECT_EQ(dst, RecoverReference(src, 30, 40, P.get(), false));
    // The reference reads this mode itself, so it has to be switched off before the second call;
    // that call then uses the fixed luminance weights.
    MP_UI_SetAdaptiveLumPerPixelMode(0);
    EXPECT_NE(dst, RecoverReference(src, 30, 40, P.get(), false)) << "the map changes the result";
}

TEST_F(Highlights, RecoverReportsAQuarterOfTheSpanPerIteration)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.5f, 0.2f, 0.1f});
    Image src = Noise(8, 5), dst(src.size());
    ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelHighlightRecover", 8, 5, src.data(), dst.data(), 6, 6, P.get(),
                                  2, 0.1f, 0.4f),
              0);
    ASSERT_EQ(Posts().size(), 4u);
    // With start 0.1 and span 0.4 the posts are about 0.2, 0.3, 0.4 and 0.5. The expression keeps
    // one fixed order of operations because the floats must match exactly.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Posts()[i].value, static_cast<float>(i + 1) * 0.4f * 0.25f + 0.1f);
}

TEST_F(Highlights, ReduceFogIsItsThreeStepsRunByHandEachInAThirdOfTheSpan)
{
    // The value 0.0005 lies below the 0.001 limit of the third step, so both sides must leave that
    // step out.
    for (float s : {0.6f, 0.0005f, 1.0f})
    {
        MP_UI_SetIdealThreadCount(2);
        ParamsPtr P = MakeParams();
        P->p[0][0] = s;
        const int w = 23, h = 17;
        Image src = Noise(w, h), dst(src.size(), 5);
        Posts().clear();
        ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelReduceFog", w, h, src.data(), dst.data(), 6, 6, P.get(), 4,
                                      0.1f, 0.9f),
                  0);
        // Copied before the list is cleared, because the steps run by hand post to the same list.
        const std::vector<Post> chainPosts = Posts();
        Posts().clear();

        const float third = 0.9f / 3.0f;
        Image mid(src.size());
        // The steps change rows on a copy, so P still holds the slider value for the check at the
        // end.
        ParamsPtr L = CopyParams(P.get());
        L->p[0][0] = 0.25f * s;
        ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelWeighedBW", w, h, src.data(), mid.data(), 6, 6, L.get(), 4,
                                      0.1f, third),
                  0);
        L->p[0][0] = 1.0f;
        L->p[1][0] = 0.0f;
        L->p[2][0] = 0.5f - 0.5f * s;
        L->p[3][0] = 0.5f;
        // Steps two and three work in place on the previous result, each starting where the span
        // of the one before ends.
        ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelLightShadow", w, h, mid.data(), mid.data(), 6, 6, L.get(),
                                      4, 0.1f + third, third),
                  0);
        if (s >= 0.001f)
        {
            L->p[0][0] = 0.5f;
            MP_setKernelSuperquadricTable(250, L.get());
            L->p[1][0] = 0.25f + 0.5f * s;
            // Pairs of x and y: the mask is 0 at black and white and 0.8 at 0.4 and 0.6, so local
            // contrast acts on the midtones.
            const float mask[12] = {0.0f, 0.0f, 0.2f, 0.5f, 0.4f, 0.8f, 0.6f, 0.8f, 0.8f, 0.5f, 1.0f, 0.0f};
            SetCurve(L.get(), 2, mask);
            ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelLocalContrast", w, h, mid.data(), mid.data(), 6, 6,
                                          L.get(), 4, 0.1f + third + third, third),
                      0);
        }
        EXPECT_EQ(dst, mid) << s;
        ASSERT_EQ(chainPosts.size(), Posts().size()) << s;
        for (size_t i = 0; i < chainPosts.size(); ++i)
            EXPECT_EQ(chainPosts[i].value, Posts()[i].value) << s << " post " << i;
        EXPECT_EQ(P->p[0][0], s) << "the caller's rows are left alone";
    }
}

TEST_F(Highlights, BleachBypassMixesBoostedChannelsAndTheirGrey)
{
    for (float d : {0.0f, 0.5f, 1.0f})
        for (float strength : {0.25f, 0.9f})
            for (int threads : {1, 8})
            {
                MP_UI_SetIdealThreadCount(threads);
                ParamsPtr P = MakeParams();
                Sliders(P.get(), {strength, d});
                // The grey check below needs d = 1 with the flat curve: a mask weight under one
                // would leave part of the source colour in the pixel.
                SetCurve(P.get(), 2, d == 0.5f ? kBumpy : kFlatOne);
                const int w = 19, h = 70;
                Image src = Noise(w, h), dst(src.size());
                ASSERT_EQ(RunKernel("MP_calcPixelBleachBypass", src, dst, w, h, P.get()), 0);
                EXPECT_EQ(dst, BleachReference(src, P.get())) << d << " " << strength;
                if (d == 1.0f)
                    for (size_t i = 0; i < dst.size(); i += 3)
                    {
                        ASSERT_EQ(dst[i], dst[i + 1]) << "full desaturation gives grey";
                        ASSERT_EQ(dst[i], dst[i + 2]);
                    }
            }
}

TEST_F(Highlights, BleachBypassOutsideTheMaskLeavesThePixels)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.8f, 0.3f});
    // With weight 0 the blend reduces to the source value times 1, which a float holds exactly for
    // 16-bit samples, so equality can be demanded.
    SetCurve(P.get(), 2, kFlatZero);
    Image src = Noise(9, 9), dst(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelBleachBypass", src, dst, 9, 9, P.get()), 0);
    EXPECT_EQ(dst, src);
}
