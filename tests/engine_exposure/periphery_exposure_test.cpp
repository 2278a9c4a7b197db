// Motion-blur reduction, vignette, centre light and halftone against their formulas, pixel by pixel;
// the buffer rotation the structure overlays turn their pictures with.
#include <algorithm>
#include <cmath>

#include "filters/enhance/MP_filter_dirsharpen.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_interpol.h"
#include "sampling/MP_rotate.h"
#include "filter_support.h"

using namespace ftest;

namespace
{
// Checks the rotation, motion-blur, vignette, centre light and halftone code against slow
// per-pixel versions written out here. Each reference takes the source picture and either the
// kernel's MP_Params or the same plain settings, and the results are mostly compared exactly, so
// the order of the float operations and the truncations in the references are part of what is
// tested. Other tests pin values that can be worked out by hand: neutral settings, a quarter turn,
// a dot centre, failed allocation. Thread count and panorama mode are set through global calls
// before the kernel runs.
class PeripheryExposure : public FilterTest
{
};

// Computes just entry k of the curve table, as filling 65536 entries for each pixel would be slow.
// The table is static to keep 256 KB off the stack; entries other than k aren't valid after a
// call.
float Mask(const float* row, int k)
{
    static float table[65536];
    MP_cubicSplineTable(k, k + 1, table, row[0], row[2], row[4], row[6], row[8], row[10], row[1], row[3],
                        row[5], row[7], row[9], row[11]);
    return table[k];
}

// ---- rotation ------------------------------------------------------------------------------------

Image RotateReference(const Image& src, int w, int h, bool seamless, float angle, float twirl, float zoom,
                      float cxRel, float cyRel)
{
    static float T[65536];
    for (int i = 0; i < 65536; ++i)
        T[i] = sinf(static_cast<float>(i) * (1.0f / 65535.0f) * 2.0f * 3.1415927f);
    const float offset = (angle - 0.75f) * 2.0f * 3.1415927f;
    const float twist = (1.0f - twirl - 0.5f) * 0.01f;
    const float scale = (1.0f / (1.0f + zoom)) * 0.9995f;
    const float cx = w * cxRel, cy = h * cyRel;
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float dx = x - cx, dy = y - cy;
            const float r = sqrtf(dx * dx + dy * dy) * scale;
            // 10430.378 is 65536 / (2 * pi), so a full turn spans the table. The mask wraps
            // negative angles and angles beyond one turn: -1 becomes 65535.
            const int k = static_cast<int>((twist * r + (atan2f(dy, dx) + offset)) * 10430.378f) & 0xFFFF;
            const float sx = cx - T[k] * r;
            // A quarter of the table further on, the sine table yields the cosine. Sine for x and
            // cosine for y are what make offset 0 a quarter turn: a pixel at (4, 0) from the
            // centre reads the source about 4 rows below the centre.
            const float sy = T[(k + 16384) & 0xFFFF] * r + cy;
            MP_float3 c{0, 0, 0};
            if (seamless)
                c = MP_tex2D16intBilinearSeemless(w, h, src.data(), sx, sy);
            else if (sx >= 0 && sx < w && sy >= 0 && sy < h)
                c = MP_tex2D16intBilinear(w, h, src.data(), sx, sy);
            unsigned short* o = &out[(static_cast<size_t>(y) * w + x) * 3];
            o[0] = static_cast<unsigned short>(static_cast<int>(65535.0f * c.x));
            o[1] = static_cast<unsigned short>(static_cast<int>(65535.0f * c.y));
            o[2] = static_cast<unsigned short>(static_cast<int>(65535.0f * c.z));
        }
    return out;
}

TEST_F(PeripheryExposure, RotateBufferMatchesItsFormulaEverywhere)
{
    struct Case
    {
        int w, h;
        int seamless;
        float angle, twirl, zoom, cx, cy;
    };
    const Case cases[] = {
        {9, 9, 0, 0.75f, 0.5f, 0.0f, 0.5f, 0.5f},  {13, 6, 0, 0.75f, 0.5f, 0.0f, 0.5f, 0.5f},
        {13, 6, 1, 0.75f, 0.5f, 0.0f, 0.5f, 0.5f}, {7, 11, 1, 0.3f, 0.0f, 0.4f, 0.3f, 0.6f},
        {1, 1, 0, 0.1f, 0.5f, 0.0f, 0.5f, 0.5f},   {64, 3, 0, 0.62f, 0.0f, 0.0f, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        for (int threads : {1, 2, 8})
        {
            MP_UI_SetIdealThreadCount(threads);
            const Image src = Noise(c.w, c.h, 3);
            const Image expected =
                RotateReference(src, c.w, c.h, c.seamless, c.angle, c.twirl, c.zoom, c.cx, c.cy);
            Image dst(src.size(), 7);
            ASSERT_EQ(MP_UI_RotateBuffer(c.w, c.h, src.data(), dst.data(), c.seamless, c.angle, c.twirl,
                                         c.zoom, c.cx, c.cy),
                      0);
            EXPECT_EQ(dst, expected) << c.w << "x" << c.h << " threads " << threads;
            // Source and destination are the same buffer here. The result must equal the one with
            // separate buffers, so no pixel may be read after it was overwritten.
            Image inPlace = src;
            ASSERT_EQ(MP_UI_RotateBuffer(c.w, c.h, inPlace.data(), inPlace.data(), c.seamless, c.angle,
                                         c.twirl, c.zoom, c.cx, c.cy),
                      0);
            EXPECT_EQ(inPlace, expected) << "in place";
        }
}

TEST_F(PeripheryExposure, RotateBufferQuarterTurnCornersAndFailure)
{
    // A smooth ramp turned a quarter: the pixel at (dx, dy) from the centre shows the source at
    // (-dy, dx) (times 0.9995).
    const int n = 21;
    Image ramp(static_cast<size_t>(n) * n * 3);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            for (int c = 0; c < 3; ++c)
                ramp[(static_cast<size_t>(y) * n + x) * 3 + c] =
                    static_cast<unsigned short>(1000 + 900 * x + 30 * y);
    Image turned(ramp.size());
    ASSERT_EQ(MP_UI_RotateBuffer(n, n, ramp.data(), turned.data(), 0, 0.75f, 0.5f, 0.0f, 0.5f, 0.5f), 0);
    const float c = n * 0.5f;
    // Three border pixels are left out, since a turned edge sample lies next to the source border,
    // where the interpolation has no full set of neighbours.
    for (int y = 3; y < n - 3; ++y)
        for (int x = 3; x < n - 3; ++x)
        {
            const float sx = c - (y - c) * 0.9995f, sy = c + (x - c) * 0.9995f;
            const float expected = 1000 + 900 * sx + 30 * sy;
            // The tolerance covers the table's angle step: 1/65536 of a turn moves a sample 10
            // pixels from the centre by about 0.001 column, or 0.9 levels on a ramp of 900 per
            // column.
            EXPECT_NEAR(turned[(static_cast<size_t>(y) * n + x) * 3], expected, 3.0f) << x << "," << y;
        }

    // Not square: the corners of a quarter turn fall outside the source and stay black; seamless
    // wraps them from the opposite edges instead.
    const int w = 16, h = 6;
    const Image bright = Constant(w, h, 40000, 30000, 20000);
    Image out(bright.size());
    ASSERT_EQ(MP_UI_RotateBuffer(w, h, bright.data(), out.data(), 0, 0.75f, 0.5f, 0.0f, 0.5f, 0.5f), 0);
    // Pixel (0, 0) lies at (-8, -3) from the centre (8, 3), so it reads the source near (11, -5),
    // above the picture.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[(static_cast<size_t>(h - 1) * w + w - 1) * 3], 0);
    EXPECT_NE(out[(static_cast<size_t>(h / 2) * w + w / 2) * 3], 0);
    ASSERT_EQ(MP_UI_RotateBuffer(w, h, bright.data(), out.data(), 1, 0.75f, 0.5f, 0.0f, 0.5f, 0.5f), 0);
    for (size_t i = 0; i < out.size(); i += 3)
        ASSERT_NE(out[i], 0) << "pixel " << i / 3;

    // No temporary image: -1 and the destination as it was.
    Image dst(bright.size(), 77);
    // The failure setting stays in force until it is set back to -1, which has to happen before
    // anything else here needs memory.
    MP::SetFilterAllocFailure(0);
    EXPECT_EQ(MP_UI_RotateBuffer(w, h, bright.data(), dst.data(), 0, 0.6f, 0.5f, 0.0f, 0.5f, 0.5f), -1);
    MP::SetFilterAllocFailure(-1);
    EXPECT_EQ(dst, Image(bright.size(), 77));
}

// ---- motion-blur reduction ------------------------------------------------------------------------

Image DirSharpenReference(const Image& src, int w, int h, const MP_Params* P, bool pano)
{
    const float X1 = P->p[1][0] * w, Y1 = P->p[1][1] * h, X2 = P->p[1][2] * w, Y2 = P->p[1][3] * h;
    const float dx = X2 - X1, dy = Y2 - Y1;
    const int l = static_cast<int>(sqrtf((dx / 4) * (dx / 4) + (dy / 4) * (dy / 4)));
    // Up to l = 1000 the base is 0 and the step is 1. It becomes 2 at l = 1256, where the eighth
    // root of 256 is 2.
    const int step =
        std::max(1, static_cast<int>(powf(std::max(static_cast<float>(l - 1000), 0.0f), 0.125f)));
    // At least 1, so equal end points give one sample at the pixel instead of a division by zero
    // in add.
    const int len = std::max(1, std::min(l, static_cast<int>(500 * P->previewscalingfactor)));
    const float add = static_cast<float>(step) / len;
    const float t = P->p[0][0];
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Starting an eighth of the line before the pixel and covering a quarter in total puts
            // the pixel in the middle of the segment.
            float px = x - dx * 0.125f, py = y - dy * 0.125f;
            int sum[3] = {0, 0, 0};
            for (int k = 0; k * step < len; ++k)
            {
                int u = static_cast<int>(px);
                const int v = std::clamp(static_cast<int>(py), 0, h - 1);
                // Columns wrap in panorama mode but rows are clamped in both modes. One width is
                // enough for the wrap, because with end points in 0..1 a sample lies at most an
                // eighth of the width away.
                if (pano)
                    u = u < 0 ? u + w : (u >= w ? u - w : u);
                else
                    u = std::clamp(u, 0, w - 1);
                for (int c = 0; c < 3; ++c)
                    sum[c] += src[(static_cast<size_t>(v) * w + u) * 3 + c];
                px += dx / 4 * add;
                py += dy / 4 * add;
            }
            const size_t at = (static_cast<size_t>(y) * w + x) * 3;
            const float X[3] = {src[at] * kInv, src[at + 1] * kInv, src[at + 2] * kInv};
            const float m =
                Mask(P->p[2],
                     static_cast<int>(65535 * (P->lumr * X[0] + P->lumg * X[1] + P->lumb * X[2])) & 0xFFFF);
            for (int c = 0; c < 3; ++c)
            {
                // The sum covers about len / step samples and add is step / len, so the product is
                // their mean, scaled to 0..1.
                const float M = sum[c] * (add * kInv);
                const int idx = std::min(65535, static_cast<int>(std::fabs(M - X[c]) * 65535));
                // An exponent below 1 enlarges small differences: 0.1 becomes about 0.22. The
                // pixel moves away from the mean by this amount, so S can leave 0..1 and relies on
                // the clipping in Sample.
                const float r = powf(idx * kInv, 0.65f);
                const float S = M >= X[c] ? X[c] - r : X[c] + r;
                out[at + c] = Sample(X[c] * (1 - m) + (S * t + X[c] * (1 - t)) * m);
            }
        }
    return out;
}

TEST_F(PeripheryExposure, DirSharpenMatchesTheFormulaOnEveryShape)
{
    struct Case
    {
        int w, h;
        float line[4];
        float psf;
    };
    // The third line runs from right to left, which makes dx negative. The one-pixel-wide and
    // one-pixel-high images force the clamping or wrapping of samples along one axis.
    const Case cases[] = {
        {40, 30, {0.4f, 0.55f, 0.6f, 0.45f}, 1.0f}, {33, 9, {0.0f, 0.2f, 1.0f, 0.9f}, 1.0f},
        {60, 5, {0.9f, 0.5f, 0.1f, 0.4f}, 0.05f},   {1, 7, {0.4f, 0.1f, 0.6f, 0.9f}, 1.0f},
        {7, 1, {0.1f, 0.0f, 0.9f, 1.0f}, 1.0f},
    };
    for (const Case& c : cases)
        for (int pano : {0, 1})
            for (int threads : {1, 2, 8})
            {
                MP_UI_SetIdealThreadCount(threads);
                MP_UI_SetPanoramaMode(pano);
                ParamsPtr P = MakeParams();
                P->previewscalingfactor = c.psf;
                Sliders(P.get(), {0.8f});
                std::memcpy(P->p[1], c.line, sizeof(c.line));
                SetCurve(P.get(), 2, kBumpy);
                Image src = Noise(c.w, c.h, 11), dst(src.size());
                ASSERT_EQ(RunKernel("MP_calcPixelDirSharpen", src, dst, c.w, c.h, P.get()), 0);
                EXPECT_EQ(dst, DirSharpenReference(src, c.w, c.h, P.get(), pano != 0))
                    << c.w << "x" << c.h << " pano " << pano << " threads " << threads;
            }
}

TEST_F(PeripheryExposure, DirSharpenSegmentSampling)
{
    ParamsPtr P = MakeParams();
    const float line[4] = {0.4f, 0.55f, 0.6f, 0.45f};
    std::memcpy(P->p[1], line, sizeof(line));
    MP::DirSharpenLine s = MP::DirSharpenSegment(4000, 3000, P.get());
    EXPECT_FLOAT_EQ(s.dx, 800.0f);
    EXPECT_NEAR(s.dy, -300.0f, 1e-3);
    // A quarter of the line is (200, -75), whose length is 213.6 and truncates to 213.
    EXPECT_EQ(s.l, 213);
    EXPECT_EQ(s.step, 1);
    EXPECT_EQ(s.len, 213);
    EXPECT_EQ(s.samples, 213);
    EXPECT_FLOAT_EQ(s.dx * 0.125f, 100.0f); // the first sample at (x - 100, y + 37.5)
    EXPECT_NEAR(s.dy * 0.125f, -37.5f, 1e-4);

    const float longLine[4] = {0.2f, 0.5f, 0.8f, 0.5f}; // 2400 pixels: a segment of 600
    std::memcpy(P->p[1], longLine, sizeof(longLine));
    s = MP::DirSharpenSegment(4000, 3000, P.get());
    EXPECT_EQ(s.l, 600);
    // The length is capped at 500 * previewscalingfactor, so the 600 pixels of the segment are
    // covered by 500 samples and add is 1 / 500.
    EXPECT_EQ(s.len, 500);
    EXPECT_FLOAT_EQ(s.add, 0.002f);
    EXPECT_EQ(s.samples, 500);

    // End points outside 0..1 are taken at the border.
    const float wild[4] = {-3.0f, NAN, 7.0f, 0.5f};
    std::memcpy(P->p[1], wild, sizeof(wild));
    s = MP::DirSharpenSegment(100, 100, P.get());
    // The negative and the NaN coordinate both become 0, and 7.0 becomes 1.0, the full width of
    // 100.
    EXPECT_FLOAT_EQ(s.X1, 0.0f);
    EXPECT_FLOAT_EQ(s.Y1, 0.0f);
    EXPECT_FLOAT_EQ(s.X2, 100.0f);
}

TEST_F(PeripheryExposure, DirSharpenNeutralSettingsAndDarkPixel)
{
    const int w = 12, h = 8;
    const Image src = Noise(w, h, 5);
    struct Neutral
    {
        float strength;
        // A pointer to the whole array keeps its length of 12 in the type, so that *c.mask can be
        // passed on as a curve.
        const float (*mask)[12];
        float line[4];
    };
    const Neutral cases[] = {
        {1.0f, &kFlatOne, {0.3f, 0.3f, 0.3f, 0.3f}}, // equal end points: one sample at the pixel
        {0.0f, &kFlatOne, {0.1f, 0.2f, 0.9f, 0.7f}},
        {1.0f, &kFlatZero, {0.1f, 0.2f, 0.9f, 0.7f}},
    };
    for (const Neutral& c : cases)
    {
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {c.strength});
        std::memcpy(P->p[1], c.line, sizeof(c.line));
        SetCurve(P.get(), 2, *c.mask);
        Image in = src, dst(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelDirSharpen", in, dst, w, h, P.get()), 0);
        // The way to 0..1 and back ends in a truncation, so a sample may come out one lower but
        // not higher.
        for (size_t i = 0; i < src.size(); ++i)
            ASSERT_TRUE(dst[i] == src[i] || dst[i] == src[i] - 1) << i << ": " << src[i] << " -> " << dst[i];
    }

    // A dark pixel among bright ones goes to 0, never wraps to a large value.
    Image row = Constant(9, 1, 19660, 19660, 19660);
    for (int c = 0; c < 3; ++c)
        row[4 * 3 + c] = 6553;
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {1.0f});
    const float line[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    std::memcpy(P->p[1], line, sizeof(line));
    SetCurve(P.get(), 2, kFlatOne);
    Image dst(row.size());
    // The line spans 9 pixels, so l is 2 and pixel 4 averages columns 2 and 4: (0.3 + 0.1) / 2 =
    // 0.2. The difference of 0.1 becomes 0.22, and 0.1 - 0.22 is negative, which must be clipped
    // to 0. Samples 12 and 13 belong to that pixel.
    ASSERT_EQ(RunKernel("MP_calcPixelDirSharpen", row, dst, 9, 1, P.get()), 0);
    EXPECT_EQ(dst[12], 0);
    EXPECT_EQ(dst[13], 0);
}

// ---- vignette and centre light --------------------------------------------------------------------

struct Geo
{
    float cx, cy, ax, ay;
};
// Yields the centre as fractions of the image and a scale for each axis. Aspect 1 gives scales of
// 1, so distances follow the image's proportions and the shape is an ellipse; aspect 0 measures
// both axes by the shorter side and gives a circle. For 17x9 and aspect 0.4, ax is 1.889 * 0.6 +
// 0.4 = 1.533.
Geo GeometryOf(const MP_Params* P, int w, int h)
{
    const float M = std::min<float>(w, h), a = P->p[2][0];
    return {P->p[3][0], P->p[3][1], (w / M) * (1 - a) + a, (h / M) * (1 - a) + a};
}

// Darkens or brightens by a falloff F that is 1 at the centre and drops outwards. At the centre f
// equals s, so the two parts of the sum add up to the unchanged pixel.
Image VignetteReference(const Image& src, int w, int h, const MP_Params* P)
{
    const Geo g = GeometryOf(P, w, h);
    const float p0 = P->p[0][0];
    // The exponent rises steeply with the slider: 0 gives 3, 0.2 gives 12 and 0.6 gives 48, so the
    // falloff gets ever narrower.
    const float e = 3 * (1 + 5 * P->p[1][0]) * (1 + 5 * P->p[1][0]);
    const float sgn = p0 > 0.5f ? 1.0f : (p0 < 0.5f ? -1.0f : 0.0f);
    const float c = sgn * std::fabs(p0 - 0.5f) * 3.9f;
    // For slider values in 0..1, c stays within -1.95 to 1.95, which keeps D at 0.05 or more. At
    // intensity 0.5 c and s are 0 and the whole effect drops out.
    const float D = 2 - std::fabs(c), s = sqrtf(std::fabs(2 * c));
    const float t[3] = {P->p[4][2], P->p[4][3], P->p[4][4]};
    const bool neutral = t[0] == t[1] && t[1] == t[2];
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float dx = ((1.0f / w) * x - g.cx) * g.ax, dy = ((1.0f / h) * y - g.cy) * g.ay;
            const float r = sqrtf(dx * dx + dy * dy + D * D);
            // D / r is cut to a whole step of 1/65535 before the power; without this step the
            // reference would differ from the kernel in the last digits.
            const float F = powf((r > 0 ? static_cast<int>(D / r * 65535) : 0) * kInv, e);
            // The pixel keeps its own colour where F is 0.75 or more, takes the tint scaled by its
            // luminance where F is 0.25 or less, and blends in between.
            const float J = std::clamp((F - 0.25f) * 2, 0.0f, 1.0f);
            // A positive c divides by F and brightens outwards, any other multiplies by F and
            // darkens. At intensity 0.1, s is 1.77, so v turns negative once F falls below about
            // 0.43 and is clipped to 0 below.
            const float f = c > 0 ? s / F : s * F;
            const size_t at = (static_cast<size_t>(y) * w + x) * 3;
            float X[3];
            // Zero samples are lifted to 1, so even a neutral setting returns 1 for them.
            for (int k = 0; k < 3; ++k)
                X[k] = static_cast<float>(std::max<int>(1, src[at + k]));
            const float O = P->lumr * X[0] + P->lumg * X[1] + P->lumb * X[2];
            for (int k = 0; k < 3; ++k)
            {
                const float v = neutral ? X[k] * (1 - s) + X[k] * f
                                        : X[k] * (1 - s) + (X[k] * J + t[k] * O * (1 - J)) * f;
                out[at + k] =
                    v < 0 ? 0 : (v > 65535 ? 65535 : static_cast<unsigned short>(static_cast<int>(v)));
            }
        }
    return out;
}

// Applies a power to each sample, with an exponent that depends on the distance from the centre.
// Below 1 it brightens, above 1 it darkens.
Image CenterLightReference(const Image& src, int w, int h, const MP_Params* P)
{
    const Geo g = GeometryOf(P, w, h);
    const float c = 2 * P->p[0][0] - 1, b = (1 - P->p[1][0]) * 2 - 1;
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float dx = ((1.0f / w) * x - g.cx) * g.ax, dy = ((1.0f / h) * y - g.cy) * g.ay;
            const float A = 1 - (sqrtf(dx * dx + dy * dy) * 2 - 0.5f);
            const float border = std::clamp(0.5f - A, 0.0f, 1.0f) * b + 1;
            // A falls from 1.5 at the centre to 0.5 at distance 0.5, where both branches give an
            // exponent of 1 and meet without a jump. Inside it runs linearly to 1 - c; outside it
            // reaches (1 + b) cubed at distance 1, for instance 1.8 cubed = 5.83 for b = 0.8.
            const float g2 = A > 0.5f ? 1 - std::clamp(A - 0.5f, 0.0f, 1.0f) * c : border * border * border;
            const size_t at = (static_cast<size_t>(y) * w + x) * 3;
            for (int k = 0; k < 3; ++k)
                out[at + k] = Sample(powf(src[at + k] * kInv, g2));
        }
    return out;
}

// The tint goes into columns 2 to 4 of row 4, where VignetteReference reads it; the centre takes
// the first two columns of row 3.
void SetVignette(MP_Params* P, float intensity, float sharp, float aspect, float px, float py, float r,
                 float g, float b)
{
    Sliders(P, {intensity, sharp, aspect});
    P->p[3][0] = px;
    P->p[3][1] = py;
    P->p[4][2] = r;
    P->p[4][3] = g;
    P->p[4][4] = b;
}

TEST_F(PeripheryExposure, VignetteAndCenterLightMatchTheFormula)
{
    // The 1x1 image holds just three samples, which is why the loop that zeroes the first six also
    // checks the size.
    const int shapes[][2] = {{1, 1}, {17, 9}, {8, 21}, {70, 4}};
    for (const auto& sh : shapes)
        for (int threads : {1, 2, 8})
        {
            MP_UI_SetIdealThreadCount(threads);
            const int w = sh[0], h = sh[1];
            Image src = Noise(w, h, 21);
            for (int k = 0; k < 6 && k < static_cast<int>(src.size()); ++k)
                src[k] = 0; // zero samples count as 1
            struct V
            {
                float i, s, a, px, py, r, g, b;
            };
            // A tinted brightening off centre, a darkening with a white tint, and a brightening
            // with a grey tint, which has to take the same untinted path as white.
            for (const V& v :
                 {V{0.9f, 0.2f, 0.4f, 0.3f, 0.6f, 1, 0.6f, 0.2f}, V{0.1f, 0.6f, 1.0f, 0.5f, 0.5f, 1, 1, 1},
                  V{0.7f, 0.0f, 0.0f, 0.8f, 0.2f, 0.2f, 0.2f, 0.2f}})
            {
                ParamsPtr P = MakeParams();
                SetVignette(P.get(), v.i, v.s, v.a, v.px, v.py, v.r, v.g, v.b);
                Image dst(src.size());
                ASSERT_EQ(RunKernel("MP_calcPixelVignette", src, dst, w, h, P.get()), 0);
                EXPECT_EQ(dst, VignetteReference(src, w, h, P.get()))
                    << w << "x" << h << " threads " << threads;
            }
            // The second slider is 1 - c, so 0.9 brightens the centre and darkens the border, and
            // 0.2 does the reverse.
            for (const float c : {0.9f, 0.2f})
            {
                ParamsPtr P = MakeParams();
                Sliders(P.get(), {c, 1.0f - c, 0.3f});
                P->p[3][0] = 0.35f;
                P->p[3][1] = 0.6f;
                Image dst(src.size());
                ASSERT_EQ(RunKernel("MP_calcPixelCenterLight", src, dst, w, h, P.get()), 0);
                EXPECT_EQ(dst, CenterLightReference(src, w, h, P.get())) << w << "x" << h;
            }
        }
}

TEST_F(PeripheryExposure, VignetteAndCenterLightNeutralSettings)
{
    const int w = 15, h = 10;
    Image src = Noise(w, h, 8);
    src[0] = 0;
    // Intensity 0.5: every pixel stays, a zero sample comes out as 1.
    ParamsPtr P = MakeParams();
    SetVignette(P.get(), 0.5f, 0.4f, 0.3f, 0.2f, 0.7f, 1, 0.3f, 0.5f);
    Image dst(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelVignette", src, dst, w, h, P.get()), 0);
    EXPECT_EQ(dst[0], 1);
    // Starts after the forced zero. The comparison holds only while the noise contains no zero of
    // its own, since that would come out as 1.
    for (size_t i = 1; i < src.size(); ++i)
        ASSERT_EQ(dst[i], src[i]) << i;

    // A grey tint is no tint: the same as white.
    ParamsPtr grey = MakeParams(), white = MakeParams();
    SetVignette(grey.get(), 0.9f, 0.3f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
    SetVignette(white.get(), 0.9f, 0.3f, 0.5f, 0.5f, 0.5f, 1, 1, 1);
    Image a(src.size()), b(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelVignette", src, a, w, h, grey.get()), 0);
    ASSERT_EQ(RunKernel("MP_calcPixelVignette", src, b, w, h, white.get()), 0);
    EXPECT_EQ(a, b);

    // Centre light with both sliders at 0.5: unchanged up to truncation.
    ParamsPtr C = MakeParams();
    Sliders(C.get(), {0.5f, 0.5f, 0.5f});
    C->p[3][0] = 0.5f;
    C->p[3][1] = 0.5f;
    ASSERT_EQ(RunKernel("MP_calcPixelCenterLight", src, dst, w, h, C.get()), 0);
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_LE(std::abs(dst[i] - src[i]), 1) << i;

    // At the centre itself the exponent is 1 - c.
    ParamsPtr D = MakeParams();
    Sliders(D.get(), {0.8f, 0.5f, 0.5f});
    // The centre is placed on pixel (7, 4), so the distance there is 0 and A is 1.5. Slider 0.8
    // gives c = 0.6 and an exponent of 0.4.
    D->p[3][0] = 7.0f / 15.0f;
    D->p[3][1] = 4.0f / 10.0f;
    ASSERT_EQ(RunKernel("MP_calcPixelCenterLight", src, dst, w, h, D.get()), 0);
    const size_t at = (4 * w + 7) * 3;
    EXPECT_EQ(dst[at], Sample(powf(src[at] * kInv, 1.0f - 0.6f)));
}

// ---- halftone -----------------------------------------------------------------------------------

// Draws into `img` reading `from` (the same buffer when run in place).
void HalftoneReference(const Image& input, Image* img, bool inPlace, int w, int h, float size,
                       float intensity, float sharp, float psf)
{
    *img = input;
    const Image copy = input;
    // In place, this refers to the picture being drawn, so a cell also sees the dots already set
    // and overlapping dots multiply. Otherwise the untouched copy is read and a later dot replaces
    // an earlier one where they overlap. The order of the cells thus shapes the result in both
    // modes.
    const Image& from = inPlace ? *img : copy;
    const float d = size * 48 * psf + 2;
    const int o = static_cast<int>(d + 0.05f);
    const float q = (1 + sharp) * (1 + sharp);
    int row = 0;
    // Rows and columns are 2 * o apart, and every second row is shifted by o. Starting outside the
    // image and ending beyond it catches dots whose centre is outside but whose edge reaches in.
    for (int t = -2 * o; t < h + 2 * o; t += 2 * o, ++row)
        for (int u = row % 2 == 0 ? -o : -2 * o; u < w + 2 * o; u += 2 * o)
        {
            const int r0 = std::max(0, t - o), r1 = std::min(t + o, h - 1);
            const int c0 = std::max(0, u - o), c1 = std::min(u + o, w - 1);
            const int n = (r1 - r0 + 1) * (c1 - c0 + 1);
            // A cell with no pixel inside the image is skipped before its count n is used as a
            // divisor.
            if (r1 < r0 || c1 < c0)
                continue;
            long long sum = 0;
            for (int y = r0; y <= r1; ++y)
                for (int x = c0; x <= c1; ++x)
                {
                    const unsigned short* p = &from[(static_cast<size_t>(y) * w + x) * 3];
                    sum += (p[2] + p[0] + 2 * p[1]) >> 2;
                }
            const int m = static_cast<int>(sum / n);
            // White gives a radius of 0 and so no dot. The slider raises the exponent q from 1 to
            // 4, which shrinks the dots of brighter cells most.
            const float rho = d * 1.414f * powf((65535 - m) * kInv, q);
            // Written as a negated comparison so that a NaN radius is skipped too.
            if (!(rho > psf))
                continue;
            const int L = static_cast<int>(rho), K = static_cast<int>(rho * rho);
            const float hh = (1 / (rho * rho)) * intensity * 16384;
            for (int y = std::max(0, t - L); y <= std::min(t + L, h - 1); ++y)
                for (int x = std::max(0, u - L); x <= std::min(u + L, w - 1); ++x)
                {
                    const int r2 = (y - t) * (y - t) + (x - u) * (x - u);
                    if (r2 >= K)
                        continue;
                    // A factor in 14 fractional bits: 1 - intensity at the centre, rising with the
                    // squared distance towards 1 at the edge of the dot.
                    const int k = static_cast<int>(r2 * hh + (1 - intensity) * 16384);
                    for (int c = 0; c < 3; ++c)
                    {
                        const size_t at = (static_cast<size_t>(y) * w + x) * 3 + c;
                        (*img)[at] = static_cast<unsigned short>((from[at] * k) >> 14);
                    }
                }
        }
}

TEST_F(PeripheryExposure, HalftoneDotsMatchTheFormulaApartAndInPlace)
{
    const int shapes[][2] = {{23, 17}, {5, 40}, {1, 1}};
    struct S
    {
        float size, intensity, sharp, psf;
    };
    for (const auto& sh : shapes)
        for (const S& s : {S{0.0f, 0.7f, 0.5f, 1.0f}, S{0.1f, 1.0f, 0.0f, 1.0f}, S{0.05f, 0.4f, 1.0f, 0.5f}})
        {
            const int w = sh[0], h = sh[1];
            Image input = Noise(w, h, 4);
            // Dividing by 3 keeps samples at 21845 or less, and the dots grow large enough to
            // overlap, where drawing apart and in place differ.
            for (auto& v : input)
                v = static_cast<unsigned short>(v / 3); // dark enough for large dots
            ParamsPtr P = MakeParams();
            P->previewscalingfactor = s.psf;
            Sliders(P.get(), {s.size, s.intensity, s.sharp});
            Image apart(input.size(), 3), src = input;
            ASSERT_EQ(RunKernel("MP_calcPixelHalftone", src, apart, w, h, P.get()), 0);
            Image expected;
            HalftoneReference(input, &expected, false, w, h, s.size, s.intensity, s.sharp, s.psf);
            EXPECT_EQ(apart, expected) << w << "x" << h << " size " << s.size;
            Image inPlace = input;
            ASSERT_EQ(RunKernel("MP_calcPixelHalftone", inPlace, inPlace, w, h, P.get()), 0);
            HalftoneReference(input, &expected, true, w, h, s.size, s.intensity, s.sharp, s.psf);
            EXPECT_EQ(inPlace, expected) << w << "x" << h << " in place";
        }
}

TEST_F(PeripheryExposure, HalftonePitchWhiteImageAndBadSize)
{
    // Size 0 at full scale: pitch 4; on a dark image the dots have radius 2.828.
    const int w = 12, h = 12;
    const Image grey = Constant(w, h, 100, 100, 100);
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.0f, 1.0f, 0.0f});
    Image dst(grey.size()), src = grey;
    ASSERT_EQ(RunKernel("MP_calcPixelHalftone", src, dst, w, h, P.get()), 0);
    // Cell row t = 0 (the second row of cells) has centres at u = -4, 0, 4, 8, ...
    auto at = [&](int x, int y) { return dst[(static_cast<size_t>(y) * w + x) * 3]; };
    // Distance 0 and intensity 1 give a factor of 0.
    EXPECT_EQ(at(4, 0), 0); // a dot centre: darkest
    // r^2 = 4 from the centres (4, 0) and (8, 0), with rho^2 = 8: a factor of one half.
    EXPECT_EQ(at(6, 0), 50);
    // White cells have a radius of 0, so no dot is drawn and the picture must come back unchanged.
    const Image white = Constant(w, h, 65535, 65535, 65535);
    src = white;
    ASSERT_EQ(RunKernel("MP_calcPixelHalftone", src, dst, w, h, P.get()), 0);
    EXPECT_EQ(dst, white);

    // A negative or NaN size is taken as 0, never a pitch of 0.
    for (float bad : {-3.0f, NAN})
    {
        ParamsPtr B = MakeParams();
        Sliders(B.get(), {bad, 1.0f, 0.0f});
        Image a = grey, b(grey.size());
        ASSERT_EQ(RunKernel("MP_calcPixelHalftone", a, b, w, h, B.get()), 0);
        Image expected;
        // The reference is given size 0 directly rather than the bad value, as it has no limit of
        // its own: -3 would make d = -142.
        HalftoneReference(grey, &expected, false, w, h, 0.0f, 1.0f, 0.0f, 1.0f);
        EXPECT_EQ(b, expected);
    }
}
} // namespace
