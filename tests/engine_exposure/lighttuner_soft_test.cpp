// The light tuner and the soft family against references written from their formulas.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "filter_support.h"
#include "filters/exposure/MP_filter_lighttuner.h"
#include "filters/exposure/MP_filter_soft.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_blur.h"

using namespace ftest;

namespace
{
// Fixture for the light tuner, which reads its image from the source buffer.
class LightTuner : public FilterTest
{
};
// Fixture for the four soft filters, whose tests pass the image in the destination buffer.
class Soft : public FilterTest
{
};

// Treats luminance as a height field: it estimates the slopes Gx and Gy over the window, takes the
// cosine between the surface normal and the light direction, and scales the three channels by a
// power of it.
Image LightTunerReference(const Image& src, int w, int h, const MP_Params* P, bool pano)
{
    int r = static_cast<int>(50.0f * P->p[0][0] * P->previewscalingfactor * P->unit_kernel_multiplier);
    r = std::clamp(r, 1, 50);
    const float t = static_cast<float>(r * r);
    // Room for offsets -(r + 1) to r + 1, stored at j + r + 1, because a window row can be one
    // pixel wider than r. For r = 1 that makes five entries.
    std::vector<float> k(2 * r + 3), ka(2 * r + 3);
    for (int j = -(r + 1); j <= r + 1; ++j)
    {
        // The sign makes the kernel odd, with 0 in the middle, so weighted differences add up to a
        // slope. The absolute values in ka serve as the divisor.
        const float sg = j > 0 ? 1.0f : (j < 0 ? -1.0f : 0.0f);
        k[j + r + 1] = (sg / (t * 3.1415927f)) * std::exp(-static_cast<float>(j * j) / t);
        ka[j + r + 1] = std::fabs(k[j + r + 1]);
    }
    // Exponent from the sharpness slider: 0.5 gives 1.001. The 0.001 keeps it above zero when the
    // slider is at 0.
    const float e = P->p[1][0] + P->p[1][0] + 0.001f;
    // Slider position 0.5, 0.5 puts the light straight above. The fixed lz = 0.1 keeps the length
    // of the vector, and so the divisor below, away from zero.
    const float lx = (P->p[2][0] - 0.5f) * 0.5f, ly = 0.5f * (P->p[2][1] - 0.5f), lz = 0.1f;
    const float norm = std::sqrt(lx * lx + ly * ly + lz * lz);
    const int wr = static_cast<int>(P->lumr * 16384), wg = static_cast<int>(P->lumg * 16384),
              wb = static_cast<int>(P->lumb * 16384);
    std::vector<float> plane(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < plane.size(); ++i)
        plane[i] =
            static_cast<float>((src[i * 3] * wr + src[i * 3 + 1] * wg + src[i * 3 + 2] * wb) >> 14) * kInv;
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float c = plane[static_cast<size_t>(y) * w + x];
            float Gx = 0, Ax = 0, Gy = 0, Ay = 0;
            // Rows are clipped in both modes; panorama wraps columns only.
            const int top = y - r < 0 ? -y : -r, bottom = y + r < h - 1 ? r : h - 1 - y;
            for (int dy = top; dy <= bottom; ++dy)
            {
                // The cap at r + 1 keeps the index into k and ka inside the tables whatever the
                // shape table holds.
                const int hw = std::min<int>(P->lx[500 + dy], r + 1);
                float D = 0;
                int n = 0;
                for (int dx = -hw; dx <= hw; ++dx)
                {
                    int col = x + dx;
                    if (pano)
                        col = (col % w + w) % w;
                    else if (col < 0 || col >= w)
                        continue;
                    // The difference is centre minus neighbour, so a flat area gives exact zeros.
                    const float d = c - plane[static_cast<size_t>(y + dy) * w + col];
                    Gx += d * k[dx + r + 1];
                    Ax += ka[dx + r + 1];
                    D += d;
                    ++n;
                }
                // The vertical weight is the same along a row, so it is applied once to the row
                // sum D. The divisor counts it n times, once per pixel that was really inside the
                // image.
                Gy += D * k[dy + r + 1];
                Ay += static_cast<float>(n) * ka[dy + r + 1];
            }
            // Ax stays 0 when the middle column is the only one, as in an image one pixel wide
            // without panorama, and Ay stays 0 for a single row. The slope is then left at 0
            // instead of dividing.
            if (Ax > 0)
                Gx /= Ax;
            if (Ay > 0)
                Gy /= Ay;
            // Cosine between the normal (Gx, Gy, 1) and the light. With no slope it is lz / norm:
            // 1 for a centred light, about 0.8165 for sliders at 0.4.
            const float cs = (lx * Gx + ly * Gy + lz) / (std::sqrt(Gy * Gy + Gx * Gx + 1.0f) * norm);
            // The cosine is cut to 16 bits before the power is taken, and this step has to match
            // for equal results. The absolute value treats negative cosines like positive ones,
            // and the cap catches rounding just above 1.
            const int idx = std::min(65535, static_cast<int>(std::fabs(cs) * 65535.0f));
            // The second factor lifts the brightest case above 1, up to 1 + e / 2.
            const float f = std::pow(static_cast<float>(idx) * kInv, e) * (e * 0.5f + 1.0f);
            for (int i = 0; i < 3; ++i)
            {
                const float v = src[(static_cast<size_t>(y) * w + x) * 3 + i] * f;
                out[(static_cast<size_t>(y) * w + x) * 3 + i] =
                    v > 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(v));
            }
        }
    return out;
}

// Overlay blend of pixel brightness A with layer value b. A layer of 0.5 returns A from both
// branches: A = 0.25 gives 2 * 0.25 * 0.5 = 0.25, and A = 0.75 gives 1 - 2 * 0.25 * 0.5 = 0.75.
float Overlay(float A, float b)
{
    return A < 0.5f ? 2.0f * A * b : 1.0f - 2.0f * (1.0f - A) * (1.0f - b);
}

// Truncates to a sample with both ends saturated. Negative values and NaN fail both comparisons
// and give 0.
unsigned short Scaled(float v)
{
    return v > 65535.0f ? 65535 : (v > 0.0f ? static_cast<unsigned short>(static_cast<int>(v)) : 0);
}

// which: 0 contrast, 1 detail, 2 contour, 3 border light. The colour map (contrast and detail) only
// in adaptive-luminance mode.
Image SoftReference(int which, const Image& img, int w, int h, const MP_Params* P, bool pano)
{
    // Stays empty for contour and border light, or when the mode is off; cm is then null and the
    // fixed weights apply. The function reads the global mode itself, so a test must call it while
    // the mode it means is set.
    std::vector<unsigned short> cmap;
    if (which < 2 && MP_UI_GetAdaptiveLumPerPixelMode() > 0)
    {
        cmap.assign(img.size(), 0);
        Image copy = img;
        MP_calcTMcalcColmap(copy.data(), cmap.data(), w, h, 6, 6, P->p[0][0]);
    }
    const unsigned short* cm = cmap.empty() ? nullptr : cmap.data();
    const float p1 = P->p[1][0];
    // Slider 0.5 is neutral in the four filters. The ranges are -1 to 1 for detail, -3 to 3 for
    // contour and -4 to 4 for contrast and border light.
    const float s = which == 1 ? p1 * 2.0f - 1.0f : (which == 2 ? p1 * 6.0f - 3.0f : p1 * 8.0f - 4.0f);
    // Border light keeps its mask curve in slot 6, because slots 2 to 5 hold its four edge
    // sliders.
    const float* m = P->p[which == 3 ? 6 : 2];
    std::vector<float> mask(65536);
    MP_cubicSplineTable(0, 65536, mask.data(), m[0], m[2], m[4], m[6], m[8], m[10], m[1], m[3], m[5], m[7],
                        m[9], m[11]);
    const int wr = static_cast<int>(P->lumr * 16384), wg = static_cast<int>(P->lumg * 16384),
              wb = static_cast<int>(P->lumb * 16384);
    // Layer values use 0 to 32767, half the sample range, so that they fit a signed 16-bit blur.
    std::vector<int16_t> layer(static_cast<size_t>(w) * h);
    auto Y = [&](int x, int y)
    {
        const unsigned short* p = &img[(static_cast<size_t>(y) * w + x) * 3];
        return (p[0] + 2 * p[1] + p[2]) >> 2;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const unsigned short* p = &img[i * 3];
            int v = 0;
            if (which == 0 || which == 1)
            {
                const unsigned short* c = cm ? cm + i * 3 : nullptr;
                // Both forms give half the luminance. The map products are halved before they are
                // added, so that the sum has room in an int; a white pixel whose shares add up to
                // 32768 still ends at 32767 or just below.
                const int H = c ? (((c[0] * p[0]) >> 1) + ((c[1] * p[1]) >> 1) + ((c[2] * p[2]) >> 1)) >> 15
                                : (wr * p[0] + wg * p[1] + wb * p[2]) >> 15;
                // Negative contrast inverts the layer here, and the gain then uses only the
                // absolute strength.
                v = which == 0 && s < 0 ? 32767 - H : H;
            }
            else if (which == 2)
            {
                // Signed differences to the neighbours in a 7 x 7 window, clipped at the image
                // edges. Only the sign of the mean is used, and the integer division turns a mean
                // smaller than one unit into 0. A 1 x 1 image has no neighbours, hence the test of
                // n.
                int sum = 0, n = 0;
                for (int yy = std::max(0, y - 3); yy <= std::min(h - 1, y + 3); ++yy)
                    for (int xx = std::max(0, x - 3); xx <= std::min(w - 1, x + 3); ++xx)
                        if (xx != x || yy != y)
                        {
                            sum += Y(x, y) - Y(xx, yy);
                            ++n;
                        }
                const int mean = n ? sum / n : 0;
                const int g = mean > 0 ? 16383 : (mean < 0 ? -16383 : 0);
                // Three levels result: 32767, 16384 and 1 for s >= 0, and 0, 16383 and 32766 for
                // negative s, where the order is reversed.
                v = s >= 0 ? 16384 + g : 16383 - g;
            }
            else
            {
                // Turns an edge brightness into a layer value, inverted for negative strength:
                // 0.75 gives 24575, or 8192 when inverted.
                auto E = [&](float value)
                {
                    const int e = static_cast<int>(value * 32767.0f);
                    return s < 0 ? 32767 - e : e;
                };
                // The order decides the corners and thin images: top and bottom win over the
                // sides, a single row takes the top value, and in a single column the right edge
                // wins over the left.
                if (y == 0)
                    v = E(1.0f - P->p[4][0]);
                else if (y == h - 1)
                    v = E(1.0f - P->p[5][0]);
                else if (x == w - 1)
                    v = E(1.0f - P->p[3][0]);
                else if (x == 0)
                    v = E(1.0f - P->p[2][0]);
                else
                    v = 16384;
            }
            layer[i] = static_cast<int16_t>(v);
        }
    // The blur size scales with the longer side of the image.
    const float M = static_cast<float>(std::max(w, h)), p0 = P->p[0][0];
    const float half =
        which == 0
            ? p0 * 0.25f * M * 0.5f
            : (which == 1 ? M * (p0 * 0.25f + 0.01f) * 0.5f
                          : (which == 2 ? M * (0.05f + p0 * 0.05f) * 0.5f : M * (p0 * 0.25f + 0.05f) * 0.5f));
    // Halving, truncating and doubling keeps the size even. Contrast with p0 = 0.3 on a 30 x 70
    // image has half = 2.625 and so R = 4.
    const int R = 2 * static_cast<int>(half);
    EXPECT_EQ(R, MP::SoftBlurSize(which, p0, w, h));
    // Border light is blurred without wrapping even in panorama mode, as its left and right edges
    // are separate lights. Both calls are engine blurs working in place, so this reference tests
    // the layer and the gain, not the blur itself.
    if (pano && which != 3)
    {
        ParamsPtr B = MakeParams();
        B->p[0][0] = static_cast<float>(R);
        B->p[1][0] = 2.0f;
        MP_BlurSignedShortBufferNoClip(w, h, layer.data(), layer.data(), 2, 2, B.get());
    }
    else
        MP_MT_BlurSignedShortBufferKernelSize(R, 2, w, h, layer.data(), layer.data(), 2, 2);
    const float as = std::fabs(s);
    Image out(img.size());
    for (size_t i = 0; i < layer.size(); ++i)
    {
        const unsigned short* p = &img[i * 3];
        unsigned short* o = &out[i * 3];
        const float R0 = p[0], G0 = p[1], B0 = p[2];
        // Brings the layer back to 0..1, where the neutral 16384 is about 0.5.
        const float b = layer[i] * 0.00003051851f;
        if (which == 0)
        {
            const float k32 = 0.00003051851f;
            const float A =
                cm ? (cm[i * 3] * k32 * R0 + cm[i * 3 + 1] * k32 * G0 + cm[i * 3 + 2] * k32 * B0) * kInv
                   : (R0 * P->lumr + G0 * P->lumg + B0 * P->lumb) * kInv;
            const float mm = mask[std::min(65535, static_cast<int>(A * 65535.0f))];
            // Since |s| can reach 4, the term 1 - as may be negative, and the line below floors
            // the gain at 0. The 0.001 guards the division for black pixels.
            const float E = (1.0f - as) + Overlay(A, b) * as / (0.001f + A);
            const float k = (1.0f - mm) + mm * std::max(E, 0.0f);
            o[0] = Scaled(R0 * k), o[1] = Scaled(G0 * k), o[2] = Scaled(B0 * k);
        }
        else if (which == 1)
        {
            const float k32 = 0.00003051851f;
            // Here L stays in sample units, so it indexes the mask directly and is multiplied by
            // kInv only inside the square root.
            const float L = cm ? cm[i * 3] * k32 * R0 + cm[i * 3 + 1] * k32 * G0 + cm[i * 3 + 2] * k32 * B0
                               : R0 * P->lumr + G0 * P->lumg + B0 * P->lumb;
            const float mm = mask[std::min(65535, static_cast<int>(L))];
            // The gain has no floor of its own: a strongly negative s can drive it below zero, and
            // Scaled then returns 0.
            const float k = (1.0f - mm) + ((1.0f - s) + std::sqrt(L * kInv / (b + 0.001f)) * s) * mm;
            o[0] = Scaled(R0 * k), o[1] = Scaled(G0 * k), o[2] = Scaled(B0 * k);
        }
        else if (which == 2)
        {
            const float x[3] = {R0 * kInv, G0 * kInv, B0 * kInv};
            const float A = (x[0] + x[1] + x[1] + x[2]) * 0.25f;
            const float mm = mask[std::min(65535, static_cast<int>(A * 65535.0f))];
            const float g = std::max((1.0f - as) + Overlay(A, b) / (A + 0.001f) * as, 0.0f);
            // The boosted value is capped at 1 before the mask blends it, so the untouched share
            // of the pixel is not cut along with it.
            for (int c = 0; c < 3; ++c)
                o[c] = Sample(x[c] * (1.0f - mm) + std::min(1.0f, g * x[c]) * mm);
        }
        else
        {
            // Border light uses the plain channel average, not the luminance weights.
            const float A = (R0 + G0 + B0) * 0.33333f * kInv;
            const float mm = mask[std::min(65535, static_cast<int>(A * 65535.0f))];
            const float g = (1.0f - as) + Overlay(A, b) / (A + 0.001f) * as;
            const float k = (1.0f - mm) + mm * std::max(g, 0.0f);
            o[0] = Scaled(R0 * k), o[1] = Scaled(G0 * k), o[2] = Scaled(B0 * k);
        }
    }
    return out;
}

// The order must match the which argument of SoftReference, as the tests use one index for both.
const char* const kSoftNames[4] = {"MP_calcPixelSoftContrast", "MP_calcPixelSoftDetail",
                                   "MP_calcPixelSoftContour", "MP_calcPixelSoftBorderlight"};
} // namespace

// Exact comparison in both edge modes with 1, 2 and 8 threads, so a result that depends on how
// rows are divided among threads would fail.
TEST_F(LightTuner, SlopesOverTheWindowAgainstTheFormula)
{
    struct Case
    {
        int w, h;
        float radius;
        float px, py;
    };
    // Odd and even radii (the window of an even one reaches r + 1), images smaller than the window.
    const Case cases[] = {{23, 70, 0.06f, 0.4f, 0.4f}, {30, 9, 0.08f, 0.9f, 0.2f},
                          {7, 1, 0.1f, 0.3f, 0.7f},    {1, 7, 0.1f, 0.5f, 0.5f},
                          {5, 5, 0.0f, 0.1f, 0.9f},    {64, 3, 1.0f, 0.6f, 0.45f}};
    for (const Case& c : cases)
        for (int pano : {0, 1})
            for (int threads : {1, 2, 8})
            {
                MP_UI_SetIdealThreadCount(threads);
                MP_UI_SetPanoramaMode(pano);
                // The argument is the slider radius in pixels: 0.06 gives 3 and 1.0 gives 50.
                ParamsPtr P = MakeParams(static_cast<int>(50.0f * c.radius));
                Sliders(P.get(), {c.radius, 0.7f, c.px});
                // The light position is a pair in slot 2, and its second coordinate is set
                // separately from the slider list.
                P->p[2][1] = c.py;
                Image src = Noise(c.w, c.h), dst(src.size());
                ASSERT_EQ(RunKernel("MP_calcPixelLightTuner", src, dst, c.w, c.h, P.get()), 0);
                EXPECT_EQ(dst, LightTunerReference(src, c.w, c.h, P.get(), pano != 0))
                    << c.w << "x" << c.h << " r " << c.radius << " pano " << pano << " threads " << threads;
            }
}

// Without slopes the gain depends on the light direction alone. The filter also runs in place
// here, with one image as source and destination.
TEST_F(LightTuner, UniformImageScaledByTheLightAlone)
{
    ParamsPtr P = MakeParams(25);
    Sliders(P.get(), {0.5f, 0.5f, 0.5f});
    P->p[2][1] = 0.5f;
    Image img = Constant(9, 6, 1000, 2000, 30000);
    ASSERT_EQ(RunKernel("MP_calcPixelLightTuner", img, img, 9, 6, P.get()), 0);
    // Light at the centre: (1 + e / 2) = 1.5005 at sharpness 0.5.
    const float f = 1.5005f;
    EXPECT_EQ(img, Constant(9, 6, static_cast<unsigned short>(1000 * f),
                            static_cast<unsigned short>(2000 * f), static_cast<unsigned short>(30000 * f)));
    // The default position: about 1.2249.
    P->p[2][0] = 0.4f;
    P->p[2][1] = 0.4f;
    Image def = Constant(9, 6, 10000, 10000, 60000);
    ASSERT_EQ(RunKernel("MP_calcPixelLightTuner", def, def, 9, 6, P.get()), 0);
    EXPECT_NEAR(def[0], 12249, 2);
    EXPECT_EQ(def[2], 65535) << "saturates, never wraps";
}

TEST_F(LightTuner, OneRowHasNoVerticalSlope)
{
    ParamsPtr P = MakeParams(5);
    Sliders(P.get(), {0.1f, 0.5f, 0.3f});
    Image src = Noise(40, 1);
    Image a(src.size()), b(src.size());
    // The two vertical positions, 0.1 and 0.9, give ly = -0.2 and 0.2, mirror images of the same
    // length.
    P->p[2][1] = 0.1f;
    ASSERT_EQ(RunKernel("MP_calcPixelLightTuner", src, a, 40, 1, P.get()), 0);
    // With Gy = 0 the vertical light component only enters through |l|: the same |l| gives the same result.
    P->p[2][1] = 0.9f;
    ASSERT_EQ(RunKernel("MP_calcPixelLightTuner", src, b, 40, 1, P.get()), 0);
    EXPECT_EQ(a, b);
}

// Checks the radius and kernel helpers directly. At radius 1 the kernel is exp(-1) / pi, negated
// on the left and zero in the middle.
TEST_F(LightTuner, RadiusSliderAtZeroGivesRadiusOne)
{
    ParamsPtr P = MakeParams();
    P->p[0][0] = 0.0f;
    EXPECT_EQ(MP::LightTunerRadius(P.get()), 1);
    EXPECT_FLOAT_EQ(MP::LightTunerKernel(1, 1), std::exp(-1.0f) / 3.1415927f);
    EXPECT_FLOAT_EQ(MP::LightTunerKernel(-1, 1), -std::exp(-1.0f) / 3.1415927f);
    EXPECT_EQ(MP::LightTunerKernel(0, 1), 0.0f);
    // Scaling factors above 1 cannot push the radius beyond the kernel table.
    P->p[0][0] = 1.0f;
    P->unit_kernel_multiplier = 3.0f;
    EXPECT_EQ(MP::LightTunerRadius(P.get()), MP::kLightTunerMaxRadius);
    // Converting NaN to int is undefined in C++, so the function has to settle this case while the
    // value is still a float.
    P->p[0][0] = std::nanf("");
    EXPECT_EQ(MP::LightTunerRadius(P.get()), 1);
}

// Fills the shared weight table with a wrong value between two equal runs. They agree only if the
// filter rewrites the entries it reads or does not depend on them.
TEST_F(LightTuner, NothingLeftInTheWeightTableChangesTheResult)
{
    ParamsPtr P = MakeParams(4);
    Sliders(P.get(), {0.08f, 0.3f, 0.7f});
    Image src = Noise(20, 12), a(src.size()), b(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelLightTuner", src, a, 20, 12, P.get()), 0);
    std::fill(localexp, localexp + 2 * MP_LOCALEXP_SIDE, 1234.5f);
    ASSERT_EQ(RunKernel("MP_calcPixelLightTuner", src, b, 20, 12, P.get()), 0);
    EXPECT_EQ(a, b);
}

TEST_F(Soft, EachAgainstItsLayerBlurAndGain)
{
    struct Case
    {
        int w, h;
        float p0, p1;
    };
    const Case cases[] = {{30, 70, 0.3f, 0.8f},
                          {30, 20, 0.1f, 0.2f},
                          {7, 1, 0.9f, 0.6f},
                          {1, 7, 0.5f, 0.1f},
                          {64, 3, 0.75f, 0.375f}};
    // Slider values on both sides of 0.5 cover the normal and the inverted layers, and 0.375 gives
    // |s| = 1 for contrast and border light, where the 1 - as term vanishes.
    for (int which = 0; which < 4; ++which)
        for (const Case& c : cases)
            for (int pano : {0, 1})
                for (int threads : {1, 8})
                {
                    MP_UI_SetIdealThreadCount(threads);
                    MP_UI_SetPanoramaMode(pano);
                    ParamsPtr P = MakeParams();
                    Sliders(P.get(), {c.p0, c.p1, 0.1f, 0.7f, 0.3f, 0.95f});
                    // Has to follow Sliders: for the first three filters the curve replaces the
                    // values just written from slot 2 on, while border light keeps them as edge
                    // sliders.
                    SetCurve(P.get(), which == 3 ? 6 : 2, c.p1 < 0.5f ? kBumpy : kFlatOne);
                    const Image input = Noise(c.w, c.h);
                    // The picture goes into dst and src is filled with ones, so a filter that took
                    // its pixels from src would fail.
                    Image src(input.size(), 1), dst = input;
                    ASSERT_EQ(RunKernel(kSoftNames[which], src, dst, c.w, c.h, P.get()), 0);
                    EXPECT_EQ(dst, SoftReference(which, input, c.w, c.h, P.get(), pano != 0))
                        << kSoftNames[which] << " " << c.w << "x" << c.h << " pano " << pano << " threads "
                        << threads;
                }
}

TEST_F(Soft, ContrastAndDetailTakeTheirLuminanceFromTheColourMap)
{
    MP_UI_SetAdaptiveLumPerPixelMode(0x101);
    for (int which = 0; which < 2; ++which)
        for (int threads : {1, 8})
        {
            MP_UI_SetIdealThreadCount(threads);
            ParamsPtr P = MakeParams();
            Sliders(P.get(), {0.3f, 0.2f});
            SetCurve(P.get(), 2, kBumpy);
            const Image input = Noise(30, 70);
            Image img = input;
            ASSERT_EQ(RunKernel(kSoftNames[which], img, img, 30, 70, P.get()), 0);
            EXPECT_EQ(img, SoftReference(which, input, 30, 70, P.get(), false)) << kSoftNames[which];
            // With the mode off, SoftReference falls back to the fixed weights, which must give
            // another image. The mode is switched on again for the next pass of the loop.
            MP_UI_SetAdaptiveLumPerPixelMode(0);
            EXPECT_NE(img, SoftReference(which, input, 30, 70, P.get(), false))
                << "the map changes the result";
            MP_UI_SetAdaptiveLumPerPixelMode(0x101);
        }
    MP_UI_SetAdaptiveLumPerPixelMode(0);
}

// Slider 0.5 makes s = 0, so the layer drops out of the gain and the gain is 1. Contour alone
// converts to 0..1 and back, which can cost a unit.
TEST_F(Soft, NeutralStrengthLeavesTheImage)
{
    for (int which = 0; which < 4; ++which)
    {
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {0.6f, 0.5f, 0.1f, 0.9f, 0.2f, 0.7f});
        SetCurve(P.get(), which == 3 ? 6 : 2, kFlatOne);
        const Image input = Noise(25, 18);
        Image img = input;
        ASSERT_EQ(RunKernel(kSoftNames[which], img, img, 25, 18, P.get()), 0);
        if (which == 2)
            for (size_t i = 0; i < img.size(); ++i)
                ASSERT_NEAR(img[i], input[i], 1) << "contour at s = 0, within one unit";
        else
            EXPECT_EQ(img, input) << kSoftNames[which];
    }
}

// Compares single pixels with the gain computed from known layer values, which is possible because
// nothing is blurred: 9 * 0.05 * 0.5 = 0.225 truncates to 0.
TEST_F(Soft, BorderlightEdgeValuesUnblurred)
{
    // Blur size 0 (p0 = 0 on a 9-pixel image): the gain shows the layer values themselves.
    auto gainAt = [](float A, float b, float s)
    {
        const float as = std::fabs(s);
        return (1.0f - as) + Overlay(A, b) / (A + 0.001f) * as;
    };
    struct Case
    {
        float strength, edge;
        int edgeValue, interiorValue;
    };
    // The second strength, 0.05, gives s = -3.6 and inverts the edges: 32767 - 16383 = 16384, and
    // for edge 0.25, 32767 - 24575 = 8192. Interior pixels stay at 16384 whatever the sign.
    const Case cases[] = {
        {0.6f, 0.5f, 16383, 16384}, {0.05f, 0.5f, 16384, 16384}, {0.05f, 0.25f, 8192, 16384}};
    for (const Case& c : cases)
    {
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {0.0f, c.strength, c.edge, c.edge, c.edge, c.edge});
        SetCurve(P.get(), 6, kFlatOne);
        ASSERT_EQ(MP::SoftBlurSize(3, 0.0f, 9, 9), 0);
        Image img = Constant(9, 9, 20000, 20000, 20000);
        ASSERT_EQ(RunKernel("MP_calcPixelSoftBorderlight", img, img, 9, 9, P.get()), 0);
        const float s = c.strength * 8.0f - 4.0f;
        const float A = 60000.0f * 0.33333f * kInv;
        const unsigned short edge =
            Scaled(20000.0f * std::max(gainAt(A, c.edgeValue * 0.00003051851f, s), 0.0f));
        const unsigned short inside =
            Scaled(20000.0f * std::max(gainAt(A, c.interiorValue * 0.00003051851f, s), 0.0f));
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
            {
                const bool border = x == 0 || y == 0 || x == 8 || y == 8;
                ASSERT_EQ(img[(y * 9 + x) * 3], border ? edge : inside)
                    << x << "," << y << " edge " << c.edge;
            }
    }
    // One row: the top value everywhere.
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.0f, 0.9f, 0.1f, 0.2f, 0.8f, 0.3f});
    SetCurve(P.get(), 6, kFlatOne);
    Image row = Constant(6, 1, 30000, 30000, 30000);
    ASSERT_EQ(RunKernel("MP_calcPixelSoftBorderlight", row, row, 6, 1, P.get()), 0);
    const float s = 0.9f * 8.0f - 4.0f;
    const float A = 90000.0f * 0.33333f * kInv;
    // The top slider is the fifth value in the list, 0.8, and the strength is positive, so the
    // layer is 6553 without inversion.
    const int top = static_cast<int>((1.0f - 0.8f) * 32767.0f);
    const unsigned short v = Scaled(30000.0f * std::max(gainAt(A, top * 0.00003051851f, s), 0.0f));
    EXPECT_EQ(row, Constant(6, 1, v, v, v));
}

// At slider 0, s = -1 and the gain is 2 - sqrt(L / b), apart from the small 0.001. It turns
// negative once the pixel exceeds four times the blurred layer, and the sample must then stop at
// 0.
TEST_F(Soft, DetailAtZeroTakesABrightPointToBlackNotWrapped)
{
    ParamsPtr P = MakeParams();
    // Smoothing at its default: the point is far brighter than four times its blurred surroundings.
    Sliders(P.get(), {0.4f, 0.0f});
    SetCurve(P.get(), 2, kFlatOne);
    Image img = Constant(41, 41, 500, 500, 500);
    // Row 20, column 20, the middle of the 41 x 41 image, three samples per pixel.
    const size_t centre = (20 * 41 + 20) * 3;
    std::fill_n(&img[centre], 3, 65000);
    ASSERT_EQ(RunKernel("MP_calcPixelSoftDetail", img, img, 41, 41, P.get()), 0);
    EXPECT_EQ(img[centre], 0);
    EXPECT_EQ(img[centre + 1], 0);
    EXPECT_EQ(img[centre + 2], 0);
}

TEST_F(Soft, ContourOfAUniformImageIsNeutral)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.5f, 0.9f});
    SetCurve(P.get(), 2, kFlatOne);
    // Neutral layer 16384: the overlay gives the pixel back up to the conversion and the 0.001.
    Image img = Constant(12, 10, 40000, 40000, 40000);
    ASSERT_EQ(RunKernel("MP_calcPixelSoftContour", img, img, 12, 10, P.get()), 0);
    // Equality with the reference allows for the small shift left by the layer rounding and the
    // 0.001; the loop below adds that no border or channel may differ from the rest.
    const Image ref = SoftReference(2, Constant(12, 10, 40000, 40000, 40000), 12, 10, P.get(), false);
    EXPECT_EQ(img, ref);
    for (unsigned short v : img)
        EXPECT_EQ(v, img[0]);
}
