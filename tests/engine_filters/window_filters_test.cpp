// The windowed colour and smoothing filters case by case: neutral settings, the closed forms the
// formulas give on small fixtures, saturation, the photo reflector against a reference; and every
// driver by name on tiny shapes, with failed allocations, a cancel and the progress posts.
#include <cmath>
#include <string>

#include "filter_support.h"
#include "opencl/openclmanager.h"
#include "window_reference.h"

using namespace ftest;
using wref::Op;

namespace
{
// Parameters for a window of radius r. The slider gets half a unit extra, so that 500 * slider
// truncates to r even if the float falls slightly short, and the row half-widths are built for the
// same r.
ParamsPtr Block(int r, int loopstep = 1)
{
    ParamsPtr P = MakeParams();
    P->loopstep = loopstep;
    P->cpu_loopstep_mulitplier = 1000.0f;
    P->p[0][0] = (static_cast<float>(r) + 0.5f) / 500.0f;
    MP_setKernelSuperquadricTable(r, P.get());
    return P;
}

// Runs one filter on a copy of src and returns a separate output. That output starts at 31337
// everywhere, so a sample the filter fails to write stands out in the comparison.
Image Filtered(const char* name, const Image& src, int w, int h, MP_Params* P)
{
    Image in = src, out(src.size(), 31337);
    EXPECT_EQ(RunKernel(name, in, out, w, h, P), 0) << name;
    return out;
}

// A failed assertion stops this helper at the first bad sample but not the calling test, so what
// has to name the case.
void ExpectWithin(const Image& a, const Image& b, int units, const std::string& what)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_LE(std::abs(a[i] - b[i]), units) << what << " at " << i;
}

// Horizontal total variation of one channel: how much neighbouring pixels differ.
double Variation(const Image& img, int w, int h, int ch)
{
    double v = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 1; x < w; ++x)
            v += std::abs(img[(static_cast<size_t>(y) * w + x) * 3 + ch] -
                          img[(static_cast<size_t>(y) * w + x - 1) * 3 + ch]);
    return v;
}

void Put(Image& img, int w, int x, int y, unsigned short r, unsigned short g, unsigned short b)
{
    unsigned short* p = &img[(static_cast<size_t>(y) * w + x) * 3];
    p[0] = r, p[1] = g, p[2] = b;
}

// The photo reflector written out from its formulas, every pixel clipped or wrapped.
Image ReflectorReference(const Image& src, int w, int h, const MP_Params* P, bool pano)
{
    // The radius is limited to 1..50: a scaling factor of 0.2 with a multiplier of 1 gives 5,
    // while a multiplier of 10 at full size asks for 250 and gets 50.
    const int r =
        std::clamp(static_cast<int>(25.0f * P->previewscalingfactor * P->unit_kernel_multiplier), 1, 50);
    const float rho = static_cast<float>(r * r);
    // An odd function, with k(-j) = -k(j) and k(0) = 0, so a weighted sum measures the slope
    // across the pixel. For r = 5, rho is 25 and k(1) is exp(-0.04) / (25 * pi), about 0.0122.
    auto k = [rho](int j)
    {
        const float s = j > 0 ? 1.0f : (j < 0 ? -1.0f : 0.0f);
        return s * std::exp(-static_cast<float>(j * j) / rho) / (rho * 3.14159265358979f);
    };
    const std::vector<int> lum = wref::Plane(src, P);
    // The sliders turn into a direction around 0: 0.5 means no sideways part and 0.25 gives
    // -0.125. The constant 0.15 is the third component, so len cannot be 0.
    const float dx = (P->p[0][0] - 0.5f) * 0.5f, dy = 0.5f * (P->p[0][1] - 0.5f);
    const float len = std::sqrt(dx * dx + dy * dy + 0.15f * 0.15f);
    // The small addend keeps the division by m defined when all three light colours are 0.
    const float m = std::max(P->p[1][2], std::max(P->p[1][3], P->p[1][4])) + 0.001f;
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t at = static_cast<size_t>(y) * w + x;
            const float N = lum[at] * kInv;
            float Sx = 0, Ax = 0, Sy = 0, Ay = 0;
            // Rows are clipped at the top and bottom in both modes; pano changes only how columns
            // are treated.
            for (int i = -std::min(y, r); i <= std::min(r, h - 1 - y); ++i)
            {
                // Limits the half-width to the odd number at or just above r, so r = 50 reads at
                // most 51 columns to each side even if lx was built for a larger window.
                const int L = std::min<int>(P->lx[500 + i], r | 1);
                float Di = 0;
                int cols = 0;
                for (int j = -L; j <= L; ++j)
                {
                    if (!pano && (x + j < 0 || x + j >= w))
                        continue;
                    // Outside panorama mode the column is already in range here and the formula
                    // changes nothing.
                    const int col = ((x + j) % w + w) % w;
                    const float d = N - lum[static_cast<size_t>(y + i) * w + col] * kInv;
                    // The sums are floats and the result is compared for equality, so the order of
                    // these additions is part of the expectation.
                    Sx += d * k(j);
                    Ax += std::fabs(k(j));
                    Di += d;
                    ++cols;
                }
                // k(i) is the same for the whole row, so the row's differences are summed first
                // and weighted once; Ay counts the columns used to match.
                Sy += k(i) * Di;
                Ay += static_cast<float>(cols) * std::fabs(k(i));
            }
            // In an image one column wide only j = 0 remains, where k is 0. Ax is then 0 and the
            // undivided sum, also 0, is kept.
            const float gx = Ax > 0 ? Sx / Ax : Sx, gy = Ay > 0 ? Sy / Ay : Sy;
            // The cosine between the surface vector (gx, gy, 0.125) and the light (dx, dy, 0.15);
            // 0.015625 is 0.125 squared. On a flat area it reduces to 0.15 / len.
            const float cs =
                (gx * dx + gy * dy + 0.125f * 0.15f) / (std::sqrt(gx * gx + gy * gy + 0.015625f) * len);
            // The light is proportional to the pixel's own luminance N, which is why a black pixel
            // stays black whatever the direction.
            const float light = 0.95f * N * (std::pow(std::fabs(cs), 4.001f) * 3.0005f) * len;
            for (int ch = 0; ch < 3; ++ch)
                out[at * 3 + ch] = Sample(src[at * 3 + ch] * kInv + (P->p[1][2 + ch] / m) * light);
        }
    return out;
}

// Sets direction and colour, then builds the row table for radius 25, the size at full scale. A
// caller that works with another radius has to build its own table after this call, or this one
// overwrites it.
void ReflectorRows(MP_Params* P, float x, float y, float r, float g, float b)
{
    P->p[0][0] = x, P->p[0][1] = y;
    P->p[1][2] = r, P->p[1][3] = g, P->p[1][4] = b;
    MP_setKernelSuperquadricTable(25, P);
}

class WindowFilters : public FilterTest
{
};
} // namespace

TEST_F(WindowFilters, ImageSmoothMaskZeroIsTheSourceAndMaskOneOnOneLuminanceIsTheMean)
{
    const int w = 15, h = 11;
    const Image noise = Noise(w, h, 12);
    ParamsPtr P = Block(4);
    // A strength well above 0, so it is the mask curve at zero that must bring back the source
    // exactly.
    P->p[1][0] = 0.6f;
    SetCurve(P.get(), 2, kFlatZero);
    EXPECT_EQ(Filtered("MP_calcPixelImageSmooth", noise, w, h, P.get()), noise);
    // Colours of one Q14 luminance: the range and edge terms are those of equal, so the pixel takes the
    // spatially weighted mean of the colours.
    Image flat(noise.size());
    const int wr = static_cast<int>(P->lumr * 16384), wg = static_cast<int>(P->lumg * 16384),
              wb = static_cast<int>(P->lumb * 16384);
    for (size_t i = 0; i < flat.size(); i += 3)
    {
        const int R = 20000 + noise[i] / 3, B = 10000 + noise[i + 2] / 3;
        int G = 0;
        // Searches for the green value that makes the Q14 luminance exactly 30000. One step of G
        // adds wg / 16384, less than one level while lumg is below 1, so the search cannot jump
        // over the target.
        while (G < 65535 && ((R * wr + G * wg + B * wb) >> 14) < 30000)
            ++G;
        flat[i] = static_cast<unsigned short>(R), flat[i + 1] = static_cast<unsigned short>(G),
        flat[i + 2] = static_cast<unsigned short>(B);
        ASSERT_EQ(wref::Plane({flat[i], flat[i + 1], flat[i + 2]}, P.get())[0], 30000);
    }
    SetCurve(P.get(), 2, kFlatOne);
    const Image out = Filtered("MP_calcPixelImageSmooth", flat, w, h, P.get());
    const wref::Rule rule = wref::SliderRule(P.get());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            double W = 0, S[3] = {0, 0, 0};
            // Recomputes the expected mean in double precision over the same clipped window, with
            // the spatial weight alone. The comparison below allows one unit for the filter's own
            // rounding.
            wref::ForWindow(x, y, w, h, rule.r, rule.s, P.get(), false,
                            [&](int K, int M, size_t n)
                            {
                                const double a = wref::Spatial(K, M, rule.u);
                                W += a;
                                for (int c = 0; c < 3; ++c)
                                    S[c] += a * flat[n * 3 + c];
                            });
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(out[(static_cast<size_t>(y) * w + x) * 3 + c], S[c] / W, 1.0) << x << "," << y;
        }
}

TEST_F(WindowFilters, ChannelSmoothSharesZeroIsTheSourceAndShareOneTouchesOnlyItsChannel)
{
    const int w = 14, h = 9;
    const Image src = Noise(w, h, 2);
    ParamsPtr P = Block(3);
    // Row 0 stays the radius and the next three rows are the shares of red, green and blue. With
    // all shares at 0 the filter must return its input bit for bit.
    Sliders(P.get(), {P->p[0][0], 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(Filtered("MP_calcPixelChannelSmooth", src, w, h, P.get()), src);
    for (int ch = 0; ch < 3; ++ch)
    {
        Sliders(P.get(), {P->p[0][0], ch == 0 ? 1.0f : 0.0f, ch == 1 ? 1.0f : 0.0f, ch == 2 ? 1.0f : 0.0f});
        const Image out = Filtered("MP_calcPixelChannelSmooth", src, w, h, P.get());
        const Image ref = wref::Reference(wref::ChannelSmooth, src, w, h, P.get(), false);
        size_t moved = 0;
        for (size_t i = 0; i < src.size(); ++i)
        {
            if (static_cast<int>(i % 3) == ch)
            {
                ASSERT_EQ(out[i], ref[i]);
                // Counts changed samples, so that a filter which merely copies its input cannot
                // pass through the equalities alone.
                moved += out[i] != src[i];
            }
            else
                ASSERT_EQ(out[i], src[i]);
        }
        // The image has 378 samples, 126 per channel, so more than 94 of the 126 have to change.
        EXPECT_GT(moved, src.size() / 4);
    }
}

TEST_F(WindowFilters, AWindowTheStepMissesEntirelyKeepsThePixel)
{
    // r = 1 with a loop step of 3: the rows of the grid are -1 and 2, so row 0 of a one-column image
    // has no sample at all. Its window is then the centre alone: the pixel stays (instead of a mean
    // of 0, which would turn it black in the share of the smoothing).
    const int w = 1, h = 6;
    const Image src = Noise(w, h, 21);
    // Block supplies the loop step of 3; its slider and table are replaced next. A slider of 0 is
    // raised to radius 1, so the table is built for 1 rather than 0.
    ParamsPtr P = Block(0, 3);
    P->p[0][0] = 0.0f;
    MP_setKernelSuperquadricTable(1, P.get());
    Sliders(P.get(), {0.0f, 1.0f, 1.0f, 1.0f});
    SetCurve(P.get(), 2, kFlatOne);
    for (const char* name : {"MP_calcPixelChannelSmooth", "MP_calcPixelImageSmooth"})
    {
        const Image out = Filtered(name, src, w, h, P.get());
        // Looks at the first pixel alone, because row 0 is the one whose window has no sample.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(out[c], src[c], 1) << name;
    }
}

TEST_F(WindowFilters, ColourAndSkySmoothFollowTheReferenceDirection)
{
    const int w = 16, h = 12;
    struct Case
    {
        const char* name;
        float ref[3];
        unsigned short along[3]; // a colour in the reference direction: smoothed
    };
    const Case cases[] = {{"MP_calcPixelColorSmooth", {1.0f, 1.0f, 1.0f}, {30000, 30000, 30000}},
                          {"MP_calcPixelSkySmooth", {0.39f, 0.5f, 0.74f}, {21000, 27000, 40000}}};
    for (const Case& c : cases)
    {
        ParamsPtr P = Block(3);
        P->p[1][0] = 0.5f;
        P->p[2][2] = c.ref[0], P->p[2][3] = c.ref[1], P->p[2][4] = c.ref[2];
        // Noise of +-600 around the colour: along the direction the noise shrinks, on red it stays
        // within one level.
        const Image noise = Noise(w, h, 9);
        Image along(noise.size()), red(noise.size());
        for (size_t i = 0; i < noise.size(); ++i)
        {
            // noise % 1200 - 600 lies between -600 and 599, so adding it to colours from 21000 to
            // 40000 cannot leave the 16-bit range.
            along[i] = static_cast<unsigned short>(c.along[i % 3] + noise[i] % 1200 - 600);
            // Red varies between 50000 and 51199 while green and blue stay below 40, so every
            // pixel points almost straight along the red axis, far from both references.
            red[i] = static_cast<unsigned short>(i % 3 == 0 ? 50000 + noise[i] % 1200 : noise[i] % 40);
        }
        const Image smoothed = Filtered(c.name, along, w, h, P.get());
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_LT(Variation(smoothed, w, h, ch), 0.5 * Variation(along, w, h, ch)) << c.name;
        ExpectWithin(Filtered(c.name, red, w, h, P.get()), red, 1, c.name);
        // One level lost where w is negligible: 257 and 261 come back as 256 and 260.
        const Image levels = Constant(w, h, 60000, 257, 261);
        const Image back = Filtered(c.name, levels, w, h, P.get());
        EXPECT_EQ(back[1], 256) << c.name;
        EXPECT_EQ(back[2], 260) << c.name;
    }
    // The colour weights behind it: about 1 along the reference, tiny at right angles.
    auto weight = [](bool sky, float dist)
    {
        const int index = sky ? static_cast<int>((3.0f - dist) * 21845.0f)
                              : static_cast<int>((dist * -0.33333f + 1.0f) * 65535.0f);
        return std::pow(static_cast<float>(index & 0xFFFF) * kInv, 24.0f);
    };
    const float s = 0.57735f;
    EXPECT_GT(weight(false, 0.0f), 0.999f);
    // dist is 0.42265 + 2 * 0.57735 = 1.577, which gives a base of about 0.474; its 24th power is
    // near 2e-8.
    EXPECT_LT(weight(false, std::fabs(s - 1.0f) + s + s), 1e-7f); // white against pure red
    const MP_float3 sky = MP_normalize(0.391f, 0.501f, 0.741f);
    EXPECT_LT(weight(true, std::fabs(sky.x - 1.0f) + sky.y + sky.z), 1e-10f);
    // Shows that the two ways to form the index are interchangeable: their slopes, 0.33333 * 65535
    // and 21845, differ so little that the results are at most one apart up to dist 2.
    for (int i = 0; i <= 2000; ++i)
    {
        const float dist = static_cast<float>(i) * 0.001f;
        const int a = static_cast<int>((dist * -0.33333f + 1.0f) * 65535.0f);
        const int b = static_cast<int>((3.0f - dist) * 21845.0f);
        ASSERT_LE(std::abs(a - b), 1) << dist;
    }
}

TEST_F(WindowFilters, ColorContrastClosedForms)
{
    const int w = 18, h = 13;
    const Image src = Noise(w, h, 4);
    ParamsPtr P = Block(4);
    SetCurve(P.get(), 2, kFlatOne);
    // Strength 0.25 (display 0 %): each channel c' Y / (Y + 0.001).
    P->p[1][0] = 0.25f;
    const Image neutral = Filtered("MP_calcPixelColorContrast", src, w, h, P.get());
    const std::vector<int> lum = wref::Plane(src, P.get());
    for (size_t i = 0; i < src.size(); ++i)
    {
        const float Y = lum[i / 3] * kInv, c = src[i] * kInv;
        // The operations are grouped this way because the result is tested for equality. With Y =
        // c = 0.5 it gives 0.25 / 0.501 = 0.499, slightly below the input because of the 0.001.
        const float e = std::clamp((Y * c) * (1.0f / (0.001f + Y)), 0.0f, 1.0f);
        // The blend between source and result at full mask: the source's share is 65535 - 65535 =
        // 0, so only e remains, and the cast truncates.
        ASSERT_EQ(neutral[i], static_cast<int>(c * (65535.0f - 65535.0f) + e * 65535.0f)) << i;
    }
    // Below 0.25 the channels move toward their neighbourhood means, above it away from them.
    P->p[1][0] = 0.1f;
    const Image lower = Filtered("MP_calcPixelColorContrast", src, w, h, P.get());
    P->p[1][0] = 0.5f;
    const Image higher = Filtered("MP_calcPixelColorContrast", src, w, h, P.get());
    for (int ch = 0; ch < 3; ++ch)
    {
        // The neutral output, not the source, is the yardstick, because even strength 0.25 alters
        // the values a little. The factors 0.9 and 1.05 demand a clear change in each channel.
        EXPECT_LT(Variation(lower, w, h, ch), 0.9 * Variation(neutral, w, h, ch)) << ch;
        EXPECT_GT(Variation(higher, w, h, ch), 1.05 * Variation(neutral, w, h, ch)) << ch;
    }
    // Mask 0: the source within one unit.
    SetCurve(P.get(), 2, kFlatZero);
    ExpectWithin(Filtered("MP_calcPixelColorContrast", src, w, h, P.get()), src, 1, "mask 0");
}

TEST_F(WindowFilters, LocalWhitebalanceGains)
{
    const int w = 11, h = 9;
    ParamsPtr P = Block(3);
    // Strength 0: the source within one unit.
    P->p[1][0] = 0.0f;
    const Image noise = Noise(w, h, 6);
    ExpectWithin(Filtered("MP_calcPixelLocalWhitebalance", noise, w, h, P.get()), noise, 1, "lambda 0");
    // A reddish neighbourhood, nR = 1 and nG = nB = 0.5: red 1 - 0.556 lambda, green and blue
    // 1 + 0.361 lambda.
    P->p[1][0] = 1.0f;
    const float lambda = 0.45f;
    // 46341 is 32768 times the square root of 2, so the squares of the channels stand as 1 to 0.5.
    // With lambda 0.45 red should fall to about 34746 and green and blue rise to about 38091.
    const Image reddish = Constant(w, h, 46341, 32768, 32768);
    const Image out = Filtered("MP_calcPixelLocalWhitebalance", reddish, w, h, P.get());
    EXPECT_NEAR(out[0] / 46341.0, 1.0 - 0.556 * lambda, 0.002);
    EXPECT_NEAR(out[1] / 32768.0, 1.0 + 0.361 * lambda, 0.002);
    EXPECT_NEAR(out[2] / 32768.0, 1.0 + 0.361 * lambda, 0.002);
    // Loop step 2 never samples the centre: a white pixel in black surroundings sees means of 0, so
    // every gain is 1; in red surroundings its green and blue gains exceed 1 and saturate.
    ParamsPtr Q = Block(3, 2);
    Q->p[1][0] = 1.0f;
    for (bool redAround : {false, true})
    {
        Image img = redAround ? Constant(w, h, 50000, 0, 0) : Constant(w, h, 0, 0, 0);
        Put(img, w, 5, 4, 60000, 65535, 65000);
        const Image o = Filtered("MP_calcPixelLocalWhitebalance", img, w, h, Q.get());
        const unsigned short* c = &o[(4 * w + 5) * 3];
        if (!redAround)
        {
            EXPECT_NEAR(c[0], 60000, 1);
            EXPECT_NEAR(c[1], 65535, 1);
            EXPECT_NEAR(c[2], 65000, 1);
        }
        else
        {
            // Red is the dominant neighbour and is reduced, while blue's gain is enough to lift
            // 65000 to the upper limit.
            EXPECT_LT(c[0], 60000);
            EXPECT_EQ(c[1], 65535);
            EXPECT_EQ(c[2], 65535);
        }
    }
}

TEST_F(WindowFilters, ChromaticAberrationGreysFringesOnly)
{
    const int w = 40, h = 30;
    ParamsPtr P = Block(12);
    // Block set this row on the scale of 500, but this filter reads it on another one, where 0.4
    // means radius 12. The row and the table are therefore set again together.
    P->p[0][0] = 0.4f; // r = 12 at full size
    P->p[1][0] = 0.5f; // P = 10
    MP_setKernelSuperquadricTable(12, P.get());
    // "Schärfe" 0 and a uniform area keep the pixel exactly.
    const Image noise = Noise(w, h, 3);
    P->p[1][0] = 0.0f;
    EXPECT_EQ(Filtered("MP_calcPixelChromaticAberration", noise, w, h, P.get()), noise);
    P->p[1][0] = 0.5f;
    const Image uniform = Constant(w, h, 40000, 20000, 9000);
    EXPECT_EQ(Filtered("MP_calcPixelChromaticAberration", uniform, w, h, P.get()), uniform);
    for (int pano : {0, 1})
    {
        MP_UI_SetPanoramaMode(pano);
        EXPECT_EQ(Filtered("MP_calcPixelChromaticAberration", noise, w, h, P.get()),
                  wref::Reference(wref::ChromaticAberration, noise, w, h, P.get(), pano != 0));
    }
    MP_UI_SetPanoramaMode(0);
    // Two columns of equal luminance (red and blue swapped, lumr = lumb) at r = 1: the weighted mean
    // channel difference is half the difference; fully grey once a third of it reaches 0.02 + 1/P.
    ParamsPtr Q = Block(1);
    // Equal weights for red and blue let the two columns swap these channels without changing
    // their luminance, so colour is the one thing that differs.
    Q->lumr = 0.3f, Q->lumg = 0.4f, Q->lumb = 0.3f;
    Q->p[0][0] = 0.04f; // r = 1
    Q->p[1][0] = 0.5f;
    MP_setKernelSuperquadricTable(1, Q.get());
    const double threshold = 0.02 + 1.0 / 10.0; // (0.3333 / 65535) (delta / 2) at the turn
    // The two gaps lie on either side of the threshold 0.12: 22000 gives 0.3333 * 22000 / 65535 =
    // 0.112 and stays coloured, 24500 gives 0.125 and turns grey.
    for (int gap : {22000, 24500})
    {
        Image img(2 * 5 * 3);
        for (int y = 0; y < 5; ++y)
        {
            Put(img, 2, 0, y, static_cast<unsigned short>(10000 + gap), 30000, 10000);
            Put(img, 2, 1, y, 10000, 30000, static_cast<unsigned short>(10000 + gap));
        }
        const Image o = Filtered("MP_calcPixelChromaticAberration", img, 2, 5, Q.get());
        // Fully grey means that all three channels equal the pixel's own luminance, so this is the
        // value to compare with.
        const int Lc = wref::Plane(img, Q.get())[0];
        const double third = 0.3333 / 65535.0 * (2.0 * gap / 2.0);
        const bool grey = o[0] == Lc && o[1] == Lc && o[2] == Lc;
        EXPECT_EQ(grey, third >= threshold) << gap;
    }
}

TEST_F(WindowFilters, ReflectorAddsLightFromItsDirection)
{
    const int w = 21, h = 15;
    Image src = Noise(w, h, 14);
    Put(src, w, 4, 6, 0, 0, 0);
    for (int pano : {0, 1})
    {
        MP_UI_SetPanoramaMode(pano);
        ParamsPtr P = MakeParams();
        P->previewscalingfactor = 0.2f; // r = 5
        ReflectorRows(P.get(), 0.25f, 0.25f, 0.9f, 0.9f, 0.6f);
        // ReflectorRows has just built the table for radius 25, so it is built again for the
        // radius of 5 in use here.
        MP_setKernelSuperquadricTable(5, P.get());
        const Image out = Filtered("MP_calcPixelAddReflector", src, w, h, P.get());
        // Exact equality, in both modes, with the reference that clips or wraps every pixel one by
        // one.
        EXPECT_EQ(out, ReflectorReference(src, w, h, P.get(), pano != 0)) << pano;
        // A black pixel gets no light.
        EXPECT_EQ(out[(6 * w + 4) * 3], 0);
        // Black light: the source within one unit.
        ReflectorRows(P.get(), 0.25f, 0.25f, 0.0f, 0.0f, 0.0f);
        MP_setKernelSuperquadricTable(5, P.get());
        ExpectWithin(Filtered("MP_calcPixelAddReflector", src, w, h, P.get()), src, 1, "black light");
    }
    MP_UI_SetPanoramaMode(0);
    // Light from the front: mirroring the image mirrors the result (up to the summation order).
    ParamsPtr P = MakeParams();
    P->previewscalingfactor = 0.2f;
    Image mirrored(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                mirrored[(static_cast<size_t>(y) * w + (w - 1 - x)) * 3 + c] =
                    src[(static_cast<size_t>(y) * w + x) * 3 + c];
    // Returns the largest difference between the result at x and the mirrored image's result at w
    // - 1 - x. Mirroring flips the sign of gx.
    auto mirrorDiff = [&](float px)
    {
        ReflectorRows(P.get(), px, 0.5f, 1.0f, 1.0f, 1.0f);
        MP_setKernelSuperquadricTable(5, P.get());
        const Image a = Filtered("MP_calcPixelAddReflector", src, w, h, P.get());
        const Image b = Filtered("MP_calcPixelAddReflector", mirrored, w, h, P.get());
        int worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, std::abs(a[(static_cast<size_t>(y) * w + x) * 3 + c] -
                                                     b[(static_cast<size_t>(y) * w + (w - 1 - x)) * 3 + c]));
        return worst;
    };
    // At 0.5 dx is 0, so gx enters the cosine only through its square and the flipped sign has no
    // effect. One unit is left for float sums added in the opposite order.
    EXPECT_LE(mirrorDiff(0.5f), 1);
    // At 0.95 dx is 0.225, so gx * dx changes sign with the mirroring and the light must differ
    // clearly. Without this check a filter that ignores the direction would pass.
    EXPECT_GT(mirrorDiff(0.95f), 100);
}

TEST_F(WindowFilters, ReflectorRadiusIsLimitedToFifty)
{
    // A multiplier that asks for r = 250 and a window table built for it: r stays 50 and the rows read
    // are at most 51 wide (the reference cuts them there).
    const int w = 120, h = 8;
    const Image src = Noise(w, h, 1);
    ParamsPtr P = MakeParams();
    P->unit_kernel_multiplier = 10.0f;
    ReflectorRows(P.get(), 0.3f, 0.7f, 0.9f, 0.9f, 0.6f);
    MP_setKernelSuperquadricTable(250, P.get());
    ParamsPtr Q = CopyParams(P.get());
    // 25 * 2 is 50, so Q and P end at the same radius, light and kernel. What is left to differ is
    // the row table, built for 50 here and for 250 there.
    Q->unit_kernel_multiplier = 2.0f;
    MP_setKernelSuperquadricTable(50, Q.get());
    const Image wide = Filtered("MP_calcPixelAddReflector", src, w, h, P.get());
    EXPECT_EQ(wide, ReflectorReference(src, w, h, P.get(), false));
    EXPECT_NE(wide, Filtered("MP_calcPixelAddReflector", src, w, h, Q.get())); // other row shapes
    EXPECT_EQ(Filtered("MP_calcPixelAddReflector", src, w, h, Q.get()),
              ReflectorReference(src, w, h, Q.get(), false));
}

// ---- every driver ---------------------------------------------------------------------------------

namespace
{
// One entry per driver: its name and a setup that puts it on a small window with settings away
// from neutral, so a run visibly changes the image. Each setup ends by building the row table,
// which has to match the radius its sliders give.
const Driver kWindowDrivers[] = {
    {"MP_calcPixelImageSmooth",
     [](MP_Params* P)
     {
         // 500 * 0.006 is 3, the radius the table below is built for; the other entries with 0.006
         // in row 0 work the same way.
         Sliders(P, {0.006f, 0.4f});
         SetCurve(P, 2, kBumpy);
         MP_setKernelSuperquadricTable(3, P);
     }},
    {"MP_calcPixelChannelSmooth",
     [](MP_Params* P)
     {
         Sliders(P, {0.006f, 0.3f, 0.6f, 0.9f});
         MP_setKernelSuperquadricTable(3, P);
     }},
    {"MP_calcPixelColorSmooth",
     [](MP_Params* P)
     {
         Sliders(P, {0.006f, 0.5f});
         P->p[2][2] = 0.8f, P->p[2][3] = 0.7f, P->p[2][4] = 0.6f;
         MP_setKernelSuperquadricTable(3, P);
     }},
    {"MP_calcPixelSkySmooth",
     [](MP_Params* P)
     {
         Sliders(P, {0.006f, 0.5f});
         P->p[2][2] = 0.39f, P->p[2][3] = 0.5f, P->p[2][4] = 0.74f;
         MP_setKernelSuperquadricTable(3, P);
     }},
    {"MP_calcPixelColorContrast",
     [](MP_Params* P)
     {
         Sliders(P, {0.006f, 0.7f});
         SetCurve(P, 2, kBumpy);
         MP_setKernelSuperquadricTable(3, P);
     }},
    {"MP_calcPixelLocalWhitebalance",
     [](MP_Params* P)
     {
         Sliders(P, {0.006f, 0.8f});
         MP_setKernelSuperquadricTable(3, P);
     }},
    {"MP_calcPixelChromaticAberration",
     [](MP_Params* P)
     {
         // Row 0 has its own scale in this filter, so 0.1 stands here for the radius 3 of the
         // table.
         Sliders(P, {0.1f, 0.6f});
         MP_setKernelSuperquadricTable(3, P);
     }},
    {"MP_calcPixelAddReflector",
     [](MP_Params* P)
     {
         P->previewscalingfactor = 0.12f; // r = 3
         ReflectorRows(P, 0.3f, 0.2f, 0.9f, 0.9f, 0.6f);
         // Has to come after ReflectorRows, which leaves a table for radius 25 behind.
         MP_setKernelSuperquadricTable(3, P);
     }},
};

const Driver& DriverOf(const std::string& name)
{
    for (const Driver& d : kWindowDrivers)
        if (name == d.name)
            return d;
    // Static, so that the returned reference stays valid after an unknown name has been reported
    // as a failure.
    static const Driver none{"", nullptr};
    ADD_FAILURE() << name;
    return none;
}
} // namespace

TEST_F(WindowFilters, EveryDriverGivesTheSameBytesForEveryThreadCountInPlaceAndApart)
{
    // Most of these shapes are narrower or lower than a window of radius 3, so clipping at both
    // borders happens in the same pixel, and there are fewer rows than threads.
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}};
    ExpectSameBytesEverywhere(kWindowDrivers, shapes);
}

TEST_F(WindowFilters, FailedAllocationsLeaveDestUntouched)
{
    // Allocations in the order each driver takes them; the last of each list is the panorama wrap.
    struct Case
    {
        const char* name;
        int allocations;
    };
    const Case cases[] = {{"MP_calcPixelImageSmooth", 3},         {"MP_calcPixelChannelSmooth", 3},
                          {"MP_calcPixelColorSmooth", 3},         {"MP_calcPixelSkySmooth", 3},
                          {"MP_calcPixelColorContrast", 3},       {"MP_calcPixelLocalWhitebalance", 3},
                          {"MP_calcPixelChromaticAberration", 2}, {"MP_calcPixelAddReflector", 2}};
    // The wrap table is needed for panorama mode alone, so without this the last allocation in
    // each count would not take place.
    MP_UI_SetPanoramaMode(1);
    const int w = 9, h = 6;
    for (const Case& c : cases)
    {
        // at is the number of allocations that succeed before one fails. The extra round with at
        // equal to the count must succeed, which proves that the driver takes no further
        // allocation.
        for (int at = 0; at <= c.allocations; ++at)
        {
            ParamsPtr P = MakeParams();
            DriverOf(c.name).setup(P.get());
            Image src = Noise(w, h), dst(src.size(), 4242);
            const Image before = dst;
            Posts().clear();
            // Armed only after parameters and images exist, so the count starts with the driver's
            // own allocations.
            MP::SetFilterAllocFailure(at);
            const int result =
                MP_UI_executeKernel(c.name, w, h, src.data(), dst.data(), 6, 6, P.get(), 1, 0.0f, 1.0f);
            // In the last round the hook has not fired, so it must be disarmed or it would hit an
            // allocation of a later round.
            MP::SetFilterAllocFailure(-1);
            if (at < c.allocations)
            {
                // A failure has to be reported before anything becomes visible: the result is -1,
                // dest keeps its 4242 and no progress is posted.
                EXPECT_EQ(result, -1) << c.name << " allocation " << at;
                EXPECT_EQ(dst, before) << c.name << " allocation " << at;
                EXPECT_TRUE(Posts().empty()) << c.name;
            }
            else
            {
                EXPECT_EQ(result, 0) << c.name;
                EXPECT_NE(dst, before) << c.name;
            }
        }
    }
}

TEST_F(WindowFilters, EmptyImagesRunInPanoramaMode)
{
    MP_UI_SetPanoramaMode(1);
    for (const Driver& d : kWindowDrivers)
        for (const auto& wh : {std::pair<int, int>{0, 4}, {4, 0}})
        {
            ParamsPtr P = MakeParams();
            d.setup(P.get());
            // One element each, so the pointers are valid although the image is empty, and a stray
            // write to the first sample would replace the 6.
            Image src(1, 5), dst(1, 6);
            EXPECT_EQ(RunKernel(d.name, src, dst, wh.first, wh.second, P.get()), 0) << d.name;
            EXPECT_EQ(dst[0], 6) << d.name;
        }
}

TEST_F(WindowFilters, CancelAfterTheBandPhaseKeepsDestsInput)
{
    for (const Driver& d : kWindowDrivers)
    {
        if (std::string(d.name) == "MP_calcPixelAddReflector")
            continue; // writes dest directly
        ParamsPtr P = MakeParams();
        d.setup(P.get());
        // The buffer is filled with 0x5a bytes first, so a copy of contents the cancelled filter
        // had not written would show up in dst as 0x5a5a.
        unsigned short* scratch = static_cast<unsigned short*>(MP_UpdateBuffer(1 << 16));
        ASSERT_NE(scratch, nullptr);
        std::memset(scratch, 0x5a, 1 << 16);
        Image src = Noise(8, 5), dst(src.size(), 777);
        const Image before = dst;
        MP_UI_SetIsCalculatingCancelRequest(1);
        // A cancelled run still returns 0; dst keeping its 777 is what shows that the final copy
        // was skipped.
        EXPECT_EQ(RunKernel(d.name, src, dst, 8, 5, P.get()), 0) << d.name;
        MP_UI_SetIsCalculatingCancelRequest(0);
        EXPECT_EQ(dst, before) << d.name;
    }
}

TEST_F(WindowFilters, ProgressAfterEveryBand)
{
    // h = 3074 at 8 threads: six bands, a post after each, the last at the end of the span.
    MP_UI_SetIdealThreadCount(8);
    const int w = 3, h = 3074;
    for (const Driver& d : kWindowDrivers)
    {
        ParamsPtr P = MakeParams();
        d.setup(P.get());
        Image src = Noise(w, h), dst(src.size());
        Posts().clear();
        ASSERT_EQ(MP_UI_executeKernel(d.name, w, h, src.data(), dst.data(), 6, 6, P.get(), 7, 0.25f, 0.5f),
                  0);
        ASSERT_EQ(Posts().size(), 6u) << d.name;
        for (int j = 0; j < 6; ++j)
        {
            EXPECT_EQ(Posts()[j].category, 7u);
            // The last band uses h itself, which makes the final post exactly 1 * 0.5 + 0.25 =
            // 0.75 with no rounding of a computed end. The first band ends at row 512 and posts
            // about 0.333.
            const int end = j == 5 ? h : MP::PackSliceEnd(j, 6, 8, 8, h);
            EXPECT_EQ(Posts()[j].value, static_cast<float>(end) / static_cast<float>(h) * 0.5f + 0.25f)
                << d.name << j;
        }
    }
}

TEST_F(WindowFilters, ExecutionLayerSkipsNeutralSettingsAndRunsJustBesideThem)
{
    // One case per neutral rule: the strength row at 0 for the smoothing and the white balance, at
    // 0.25 for the colour contrast.
    struct Case
    {
        const char* name;
        float neutral, beside;
    };
    // The white balance uses 0.001 rather than 0, so the rule is also shown to cover values just
    // above zero. Each second number is close to neutral but must already run.
    const Case cases[] = {{"MP_calcPixelImageSmooth", 0.0f, 0.05f},
                          {"MP_calcPixelLocalWhitebalance", 0.001f, 0.05f},
                          {"MP_calcPixelColorContrast", 0.25f, 0.3f}};
    const int w = 12, h = 8;
    for (const Case& c : cases)
        for (bool neutral : {true, false})
        {
            ParamsPtr P = MakeParams();
            DriverOf(c.name).setup(P.get());
            // A full mask keeps the curve from hiding the effect, so the strength row alone
            // decides whether dst changes.
            SetCurve(P.get(), 2, kFlatOne);
            P->p[1][0] = neutral ? c.neutral : c.beside;
            Image src = Noise(w, h, 5), dst(src.size(), 999);
            const Image before = dst;
            // The layer takes float pointers, but the buffers hold 16-bit samples; the casts
            // change the pointer type and convert no data.
            OpenCLManager::getInstance()->executeKernel(c.name, w, h, reinterpret_cast<float*>(src.data()),
                                                        reinterpret_cast<float*>(dst.data()), 6, 6, P.get(),
                                                        -1, 0.0f, 0.0f);
            // Skipping means that dst is not written at all: it keeps 999 and does not even
            // receive a copy of the source.
            if (neutral)
                EXPECT_EQ(dst, before) << c.name;
            else
                EXPECT_NE(dst, before) << c.name;
        }
}
