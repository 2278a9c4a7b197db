// 3 x 3 sharpening and averaging against the formulas, pixel by pixel.
#include <algorithm>
#include <cmath>
#include <vector>

#include "kernels/MP_kernels.h"
#include "filter_support.h"

namespace filter_sharpen_test
{
using namespace ftest;

namespace
{
class FilterSharpen : public FilterTest
{
};

// Asks for the one-entry range k to k + 1 of the curve and reads it back. The row holds twelve
// floats; its even entries are passed first, then its odd ones.
float Mask(const float* row, int k)
{
    // Static because 65536 floats take 256 KB, too much to put on the stack at every pixel. The
    // buffer is shared between calls, so the helper must be called from one thread at a time.
    static float table[65536];
    MP_cubicSplineTable(k, k + 1, table, row[0], row[2], row[4], row[6], row[8], row[10], row[1], row[3],
                        row[5], row[7], row[9], row[11]);
    return table[k];
}

// Sharpen of one image, written from the formulas (plane in Q14, window clamped or wrapped).
Image SharpenReference(const Image& src, int w, int h, float d, const float* mask, bool pano,
                       const MP_Params* P)
{
    // The weights are cut to whole Q14 steps, not rounded: 0.3 becomes 4915, not 4915.2. The
    // comparison is exact, so the cut has to be repeated here.
    const int wr = static_cast<int>(P->lumr * 16384), wg = static_cast<int>(P->lumg * 16384),
              wb = static_cast<int>(P->lumb * 16384);
    std::vector<int> plane(static_cast<size_t>(w) * h);
    // With weights that sum to at most 16384 the largest total is 65535 * 16384 = 1073725440,
    // which still fits a signed 32-bit int.
    for (size_t i = 0; i < plane.size(); ++i)
        plane[i] = (src[i * 3] * wr + src[i * 3 + 1] * wg + src[i * 3 + 2] * wb) >> 14;
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Start values at the opposite ends let the first sample replace both. The window
            // includes the centre, so mn <= c <= mx holds afterwards.
            int mx = 0, mn = 65535;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const int yy = std::clamp(y + dy, 0, h - 1);
                    // Panorama wraps columns while rows stay clamped in both modes. Adding w keeps
                    // the left operand of % from going negative: x = 0, dx = -1, w = 9 gives
                    // column 8.
                    const int xx = pano ? (x + dx + w) % w : std::clamp(x + dx, 0, w - 1);
                    mx = std::max(mx, plane[yy * w + xx]);
                    mn = std::min(mn, plane[yy * w + xx]);
                }
            const int c = plane[y * w + x];
            const float m = Mask(mask, c);
            const size_t at = (static_cast<size_t>(y) * w + x) * 3;
            for (int ch = 0; ch < 3; ++ch)
            {
                const float v = src[at + ch] * kInv;
                // A flat window skips the gain and keeps e = v, so the blend below mixes the
                // sample with itself.
                float e = v;
                if (mx - mn > 0)
                {
                    // With c at 0 the minimum is 0 too, so the gain below would be 0/0. The
                    // channel is written as 0 directly, and the mask plays no part.
                    if (c == 0)
                    {
                        out[at + ch] = 0;
                        continue;
                    }
                    // The factor is 20 / 65535, so the stretch fades in with local contrast: a
                    // range of 1000 gives a = 0.305, and from 3277 upwards a stays at 1.
                    const float a = std::min(1.0f, (mx - mn) * 0.00030518044f);
                    // Gain of a stretch between half the minimum and half the maximum plus 32768.
                    // For mn = 10000, mx = 20000, c = 15000 it is 10000 / (0.22889 * 37768), about
                    // 1.157. As mx >= mn, the second factor is at least 32768.
                    const float g = static_cast<float>(c - (mn >> 1)) /
                                    ((c * kInv) * static_cast<float>((mx >> 1) + 32768 - (mn >> 1)));
                    e = v * ((g * a + (1.0f - a)) * d + (1.0f - d));
                }
                out[at + ch] = Sample(v * (1.0f - m) + e * m);
            }
        }
    return out;
}
} // namespace

TEST_F(FilterSharpen, SharpenFollowsTheStretchWithAndWithoutPanorama)
{
    // Nine columns; and 29, whose columns 1 .. 24 go eight at a time where the processor can, with a
    // flat window and the black pixel inside those blocks and four columns left over.
    for (const int w : {9, 29})
    {
        const int h = 5;
        Image src = Noise(w, h, 11);
        // A black pixel in a bright window (0/0 gain) and a flat corner (and a flat window inside).
        src[3 * 4] = src[3 * 4 + 1] = src[3 * 4 + 2] = 0;
        // Non-panorama windows at the bottom right corner see just columns w - 2 and w - 1 of rows
        // 3 and 4, all equal. Under wrapping that corner also reads column 0, so columns 5 to 7
        // supply a window around (6, 4) that is flat in both modes.
        std::vector<int> flat = {w - 2, w - 1};
        if (w > 9)
            flat.insert(flat.end(), {5, 6, 7});
        for (int x : flat)
            for (int y : {3, 4})
                for (int c = 0; c < 3; ++c)
                    src[(static_cast<size_t>(y) * w + x) * 3 + c] = 30000;
        // A flat window of luminance 0 whose samples are not all 0: flat comes before black.
        if (w > 9)
            for (int x = 13; x < 16; ++x)
                for (int y : {0, 1})
                {
                    unsigned short* p = &src[(static_cast<size_t>(y) * w + x) * 3];
                    // A red sample of 3 gives luminance 3 * wr >> 14, which is 0 for any wr up to
                    // 5461.
                    p[0] = 3;
                    p[1] = p[2] = 0;
                }
        for (int pano : {0, 1})
            for (float d : {0.0f, 0.4f, 1.0f})
            {
                MP_UI_SetPanoramaMode(pano);
                ParamsPtr P = MakeParams();
                P->p[0][0] = d;
                SetCurve(P.get(), 1, kBumpy);
                // The second run below overwrites in, so the reference is computed from src, and
                // each combination starts from a fresh copy.
                Image in = src, dst(src.size());
                ASSERT_EQ(RunKernel("MP_calcPixelSharpen", in, dst, w, h, P.get()), 0);
                EXPECT_EQ(dst, SharpenReference(src, w, h, d, kBumpy, pano != 0, P.get()))
                    << w << " " << pano << " " << d;
                EXPECT_EQ(dst[12], 0) << "0/0 pixel";
                if (w > 9)
                {
                    EXPECT_NE(dst[14 * 3], 0) << "flat window of luminance 0";
                }
                // In place, as the merge runs it.
                ASSERT_EQ(RunKernel("MP_calcPixelSharpen", in, in, w, h, P.get()), 0);
                EXPECT_EQ(in, dst) << w << " " << pano << " " << d;
            }
    }
}

TEST_F(FilterSharpen, SharpenEdgeCases)
{
    // Nine equal values: v (1 - m) + v m. Mask 0: the samples only go through the conversion.
    Image flat = Constant(3, 3, 12345, 23456, 3456), dst(flat.size());
    ParamsPtr P = MakeParams();
    P->p[0][0] = 1.0f;
    SetCurve(P.get(), 1, kBumpy);
    ASSERT_EQ(RunKernel("MP_calcPixelSharpen", flat, dst, 3, 3, P.get()), 0);
    // The same Q14 sum as the plane in SharpenReference, because it selects the mask entry.
    const int L = (12345 * static_cast<int>(P->lumr * 16384) + 23456 * static_cast<int>(P->lumg * 16384) +
                   3456 * static_cast<int>(P->lumb * 16384)) >>
                  14;
    const float m = Mask(kBumpy, L);
    EXPECT_EQ(dst[0], Sample(12345 * kInv * (1.0f - m) + 12345 * kInv * m));
    EXPECT_EQ(dst[1], Sample(23456 * kInv * (1.0f - m) + 23456 * kInv * m));

    Image noise = Noise(6, 6);
    SetCurve(P.get(), 1, kFlatZero);
    Image out(noise.size());
    ASSERT_EQ(RunKernel("MP_calcPixelSharpen", noise, out, 6, 6, P.get()), 0);
    // The factors 1 and 0 are written out to mirror v (1 - m) + e m at m = 0.
    for (size_t i = 0; i < noise.size(); ++i)
        ASSERT_EQ(out[i], Sample(noise[i] * kInv * 1.0f + (noise[i] * kInv) * 0.0f)) << i;
}

TEST_F(FilterSharpen, PanoramaColumnZeroReadsTheLastColumn)
{
    // Only the last column differs between the two images: column 0 changes with it in panorama mode.
    const int w = 6, h = 3;
    Image a = Constant(w, h, 20000, 20000, 20000), b = a;
    for (int y = 0; y < h; ++y)
        for (int c = 0; c < 3; ++c)
            b[(static_cast<size_t>(y) * w + w - 1) * 3 + c] = 60000;
    for (int pano : {0, 1})
    {
        MP_UI_SetPanoramaMode(pano);
        ParamsPtr P = MakeParams();
        // Full strength with a mask of 1 lets any change in the window reach the output undiluted.
        P->p[0][0] = 1.0f;
        SetCurve(P.get(), 1, kFlatOne);
        Image da(a.size()), db(b.size());
        ASSERT_EQ(RunKernel("MP_calcPixelSharpen", a, da, w, h, P.get()), 0);
        ASSERT_EQ(RunKernel("MP_calcPixelSharpen", b, db, w, h, P.get()), 0);
        // Without wrapping, the window of column 0 reads columns 0 and 1, equal in both images.
        // With wrapping it also reads column 5, where b holds 60000, so the window is no longer
        // flat.
        EXPECT_EQ(da[0] != db[0], pano == 1) << pano;
    }
}

TEST_F(FilterSharpen, DeNoiseAverageKeepsAUniformArea)
{
    for (float s : {0.0f, 0.1f, 1.0f})
    {
        ParamsPtr P = MakeParams();
        P->p[0][0] = s;
        SetCurve(P.get(), 1, kFlatOne);
        Image src = Constant(5, 4, 40000, 1234, 65535), dst(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseAverage", src, dst, 5, 4, P.get()), 0);
        // Centre and mean are equal here, so any weighting returns the sample, but the float sum
        // may fall just below it and be cut to one less. A result above the source is not
        // accepted.
        for (size_t i = 0; i < src.size(); ++i)
            ASSERT_TRUE(dst[i] == src[i] || dst[i] + 1 == src[i]) << s << " " << i;
    }
}

TEST_F(FilterSharpen, DeNoiseAverageOfOnePixelFromTheFormulas)
{
    // 3 x 3 image, centre pixel; mask 1 everywhere.
    Image src = Noise(3, 3, 5), dst(src.size());
    ParamsPtr P = MakeParams();
    const float s = 0.3f;
    P->p[0][0] = s;
    SetCurve(P.get(), 1, kFlatOne);
    ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseAverage", src, dst, 3, 3, P.get()), 0);
    const unsigned short* p = &src[4 * 3];
    const float v[3] = {p[0] * kInv, p[1] * kInv, p[2] * kInv};
    const int Lc = static_cast<int>((P->lumr * v[0] + P->lumg * v[1] + P->lumb * v[2]) * 65535.0f);
    // Neighbours use weights scaled by 16383 and a shift by 14, while the centre luminance above
    // is computed in float. Equal pixels can therefore differ slightly in luminance, and the
    // reference has to copy both roundings.
    const int tr = static_cast<int>(P->lumr * 16383), tg = static_cast<int>(P->lumg * 16383),
              tb = static_cast<int>(P->lumb * 16383);
    float sum = 0.0f;
    int S[3] = {0, 0, 0};
    for (int i = 0; i < 9; ++i)
    {
        const unsigned short* n = &src[i * 3];
        for (int c = 0; c < 3; ++c)
            S[c] += n[c];
        // The centre counts towards the colour sums but not towards the differences.
        if (i == 4)
            continue;
        const int Ln = (n[0] * tr + n[1] * tg + n[2] * tb) >> 14;
        // The 0.005 keeps the exponent above 0 even at strength 0; pow(0, 0) would be 1 and count
        // identical pixels as fully different.
        sum += std::pow(std::abs(Lc - Ln) * kInv, s + 0.005f);
    }
    // Eight terms of at most 1 divided by 9 keep a below 0.89, so the mean has some share in the
    // result. The constant below is 1 / (9 * 65535): a sum of 90000 becomes 0.1526, the mean 10000
    // on the 0..1 scale.
    const float a = sum * 0.11111111f;
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(dst[4 * 3 + c],
                  Sample(v[c] * 0.0f + (v[c] * a + S[c] * ((1.0f - a) * 1.69544694e-6f)) * 1.0f));
}

TEST_F(FilterSharpen, SubFiltersWithZeroStrengthPassSamplesThrough)
{
    Image src = Noise(7, 5);
    for (int pano : {0, 1})
    {
        MP_UI_SetPanoramaMode(pano);
        ParamsPtr P = MakeParams();
        P->p[0][0] = 0.0f; // c = 0 / g = 0
        P->p[1][0] = 0.7f;
        Image in = src, dst(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelSubSharpen", in, dst, 7, 5, P.get()), 0);
        EXPECT_EQ(dst, src);
        ASSERT_EQ(RunKernel("MP_calcPixelSubDeNoiseAverage", in, dst, 7, 5, P.get()), 0);
        EXPECT_EQ(dst, src);
        P->p[0][0] = 0.8f;
        P->p[1][0] = 0.0f; // f = 0
        ASSERT_EQ(RunKernel("MP_calcPixelSubDeNoiseAverage", in, dst, 7, 5, P.get()), 0);
        EXPECT_EQ(dst, src);
    }
}

TEST_F(FilterSharpen, SubSharpenOnAFlatWindow)
{
    // hi - lo = 0.5: gain (1 - c) + c h / (h + 0.001), with h the pixel's luminance on 0..1.
    const unsigned short g = 30000;
    Image src = Constant(3, 3, g, g, g), dst(src.size());
    ParamsPtr P = MakeParams();
    const float c = 0.6f;
    P->p[0][0] = c;
    P->p[1][0] = 0.0f;
    ASSERT_EQ(RunKernel("MP_calcPixelSubSharpen", src, dst, 3, 3, P.get()), 0);
    const int hq = (g * static_cast<int>(P->lumr * 16384) + g * static_cast<int>(P->lumg * 16384) +
                    g * static_cast<int>(P->lumb * 16384)) >>
                   14;
    // 16384 * 4.656684e-10 equals 0.5 / 65535, so lo is half the pixel's luminance on 0..1, about
    // 0.229 here.
    const float lo = static_cast<float>(16384 * hq) * 4.656684e-10f;
    const float hi = static_cast<float>(16384 * hq) * 4.656684e-10f + 0.5f;
    const float hk = hq * kInv;
    // (hk - lo) / (hi - lo) comes to hk, about 0.458. The gain is then 0.4 + 0.6 * 0.458 / 0.459,
    // about 0.9987, which turns 30000 into roughly 29960.
    const float gain = (1.0f - c) + c * (hk - lo) / ((hi - lo) * (hk + 0.001f));
    EXPECT_LT(gain, 1.0f);
    EXPECT_EQ(dst[0], static_cast<unsigned short>(static_cast<int>(g * gain)));
}

TEST_F(FilterSharpen, SubDeNoiseAverageNeedsNoMoreThanItsIntegers)
{
    // Nine full-scale samples times a Q14 weight exceed 32 bits: the mean must still be right.
    Image src = Constant(3, 3, 65535, 65535, 65535), dst(src.size());
    ParamsPtr P = MakeParams();
    P->p[0][0] = 1.0f;
    P->p[1][0] = 1.0f;
    ASSERT_EQ(RunKernel("MP_calcPixelSubDeNoiseAverage", src, dst, 3, 3, P.get()), 0);
    // The slack of 35 covers truncated weights. A 32-bit wrap would miss by far: 589815 * 16384
    // leaves 1073594368 after wrapping, a mean near 7281.
    for (unsigned short s : dst)
        EXPECT_GE(s, 65500);
}
} // namespace filter_sharpen_test
