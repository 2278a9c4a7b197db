// Local contrast, local contour and veiling glare: the split main passes against a plain reference
// that clips (or wraps) every pixel, and the closed-form cases.
#include <cmath>

#include "filters/exposure/MP_filter_localcontrast.h"
#include "filter_support.h"

using namespace ftest;

namespace
{
// Selects the kernel name, the strength formula and the output formula. The window and the weights
// in Reference are the same for the three kinds.
enum Kind
{
    Contrast,
    Contour,
    Veiling
};

const char* NameOf(Kind k)
{
    return k == Contrast ? "MP_calcPixelLocalContrast" : (k == Contour ? "MP_calcPixelLocalContour"
                                                                        : "MP_calcPixelVeilingGlare");
}

// Maps the strength slider to the factor s. The neutral positions differ: 0.25 for contrast (range
// -1.25 to 3.75), 0.5 for contour (-1.5 to 1.5) and 0 for veiling glare, which takes the slider
// unchanged.
float StrengthOf(Kind k, float slider)
{
    return k == Contrast ? (slider - 0.25f) * 5.0f : (k == Contour ? (slider - 0.5f) * 3.0f : slider);
}

// Tabulates the mask over the 65536 luminance values. The curve holds six interleaved pairs, and
// the spline call takes the even entries first and the odd ones after them.
std::vector<float> MaskTable(const float (&c)[12])
{
    std::vector<float> t(65536);
    MP_cubicSplineTable(0, 65536, t.data(), c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5], c[7], c[9],
                        c[11]);
    return t;
}

// The filter written out pixel by pixel: window of the radius and step of the slider, every column
// clipped (or wrapped), weights straight from their formulas.
Image Reference(Kind kind, const Image& src, int w, int h, const MP_Params* P, const float (&curve)[12], bool pano,
                const std::vector<int>* plane = nullptr)
{
    // The radius is truncated and then cut to a multiple of d, so that steps of d from -r land on
    // 0 and on r: r = 6 with d = 3 visits -6, -3, 0, 3 and 6. The floor of 1 below keeps the
    // division in k defined.
    int r = static_cast<int>(500.0f * P->p[0][0] * P->previewscalingfactor * P->unit_kernel_multiplier);
    const int d = P->loopstep + r / static_cast<int>(P->cpu_loopstep_mulitplier);
    r -= r % d;
    if (r < 1)
        r = 1;
    // Scales a squared distance to an index into MP_exp_table: r squared maps to 32767.5 and twice
    // that to 65535.
    const float k = 65535.0f / (static_cast<float>(r) * (2.0f * static_cast<float>(r)));
    const float s = StrengthOf(kind, P->p[1][0]);
    const std::vector<float> mask = MaskTable(curve);
    // Weights with 14 fraction bits, truncated. While they add up to at most 16384, the weighted
    // sum stays within 65535 * 16384, about 1.07e9, which fits an int, and the shifted result is a
    // valid mask index.
    const int wr = static_cast<int>(P->lumr * 16384), wg = static_cast<int>(P->lumg * 16384),
              wb = static_cast<int>(P->lumb * 16384);
    std::vector<int> lum(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < lum.size(); ++i)
        lum[i] = (src[i * 3] * wr + src[i * 3 + 1] * wg + src[i * 3 + 2] * wb) >> 14;
    // A supplied plane replaces the luminance for the mask, the range weight and the mean, while
    // the channel values still come from src.
    if (plane)
        lum = *plane;
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int c = lum[static_cast<size_t>(y) * w + x];
            // Above the image the two modes start differently. With y = 2, r = 6 and d = 3,
            // panorama mode starts at -2 and visits -2, 1, 4, missing offset 0, while the other
            // mode steps -6, -3, 0 and starts at 0, keeping the original grid.
            int top = -r;
            if (y - r < 0)
            {
                if (pano)
                    top = -y;
                else
                    while (y + top < 0)
                        top += d;
            }
            const int bottom = std::min(r, h - 1 - y);
            float S = 0, T = 0, SR = 0, SG = 0, SB = 0;
            for (int dy = top; dy <= bottom; dy += d)
            {
                // Half width of this window row, from the kernel shape table whose middle entry,
                // 500, belongs to dy = 0.
                const int hw = P->lx[500 + dy];
                int left = -hw;
                if (!pano)
                    while (x + left < 0)
                        left += d;
                // Panorama mode leaves both ends unclipped because the column is wrapped below.
                // Otherwise the left end moves inwards in whole steps and the right end is cut at
                // the last column.
                const int right = pano ? hw : std::min(hw, w - 1 - x);
                for (int dx = left; dx <= right; dx += d)
                {
                    // The second modulo handles negative remainders and windows wider than the
                    // image: x = 0, dx = -5, w = 3 gives -2, then 1. Without panorama the column
                    // is already in range and passes through unchanged.
                    const int col = ((x + dx) % w + w) % w;
                    const int U = lum[static_cast<size_t>(y + dy) * w + col];
                    const int i = std::min(65535, static_cast<int>(static_cast<float>(dx * dx + dy * dy) * k));
                    // Distance weight times range weight. The 0.01 bounds the range weight at 100
                    // for equal luminance and prevents a division by zero.
                    const float wt = MP_exp_table[i] * (1.0f / (std::abs(U - c) * kInv + 0.01f));
                    T += wt;
                    // S collects luminance for contrast and contour; SR, SG and SB collect the
                    // channels for veiling glare. They share the divisor T.
                    S += static_cast<float>(U) * wt;
                    const unsigned short* q = &src[(static_cast<size_t>(y + dy) * w + col) * 3];
                    SR += q[0] * wt;
                    SG += q[1] * wt;
                    SB += q[2] * wt;
                }
            }
            const size_t at = (static_cast<size_t>(y) * w + x) * 3;
            const float m = mask[c];
            for (int ch = 0; ch < 3; ++ch)
            {
                const float v = src[at + ch];
                if (kind == Contrast)
                {
                    const float J = static_cast<float>(c), mu = S / T;
                    // Truncation makes a difference below one unit count as zero, so rounding
                    // noise in S / T on a flat area gives O = 0.
                    const int i = std::abs(static_cast<int>(J - mu));
                    const float xi = i * kInv;
                    const float O = (s * 65535.0f) * std::pow(xi, 4.0f * static_cast<float>(i) * kInv + 1.0f);
                    // A positive s pushes the pixel away from the local mean, a negative one pulls
                    // it towards the mean.
                    const float L = mu > J ? J - O : J + O;
                    // The 65.536 keeps the ratio defined at J = 0, and the floor at 0 stops a
                    // large O from giving a negative gain.
                    const float g = std::max(0.0f, (1.0f - m) + L / (J + 65.536f) * m);
                    out[at + ch] = v * g > 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(v * g));
                }
                else if (kind == Contour)
                {
                    const float e = c * kInv + (-kInv * S) / T;
                    // Algebraically this is |e| * 20s. The longer form can round differently in
                    // float, which matters because the results are compared for equality.
                    const float q = 1.0f - (1.0f - std::fabs(e) * (s * 20.0f));
                    const float xv = v * kInv;
                    // The gain grows with the sample itself, xv + q * xv * xv, so dark samples
                    // change little; the clamp applies before the mask blends.
                    const float yv = std::clamp(xv * q * xv + xv, 0.0f, 1.0f);
                    out[at + ch] = static_cast<unsigned short>(static_cast<int>((xv * (1.0f - m) + yv * m) * 65535.0f));
                }
                else
                {
                    const float mu = (ch == 0 ? SR : ch == 1 ? SG : SB) * (1.0f / T);
                    // The exponent falls from 1 at s = 0 to 0.5 at s = 1, which enlarges small
                    // differences from the channel mean most. The blend with s below returns v
                    // itself at s = 0.
                    const float e = 1.0f - 0.5f * s;
                    const float Z = mu > v ? v - 65535.0f * std::pow(static_cast<int>(mu - v) * kInv, e)
                                           : v + 65535.0f * std::pow(static_cast<int>(v - mu) * kInv, e);
                    const float a = std::clamp(s * Z + (1.0f - s) * v, 0.0f, 65535.0f);
                    out[at + ch] = static_cast<unsigned short>(static_cast<int>(v * (1.0f - m) + a * m));
                }
            }
        }
    return out;
}

// Builds the parameters for one run. The radius slider and lxRadius must describe the same window,
// since the reference takes r from the slider but the row widths from the table: 0.008 goes with 4
// and 0.01 with 5 when the scaling factors are 1.
ParamsPtr LcParams(float radius, float strength, int lxRadius, const float (&curve)[12], int loopstep = 1)
{
    ParamsPtr P = MakeParams();
    P->loopstep = loopstep;
    P->p[0][0] = radius;
    P->p[1][0] = strength;
    SetCurve(P.get(), 2, curve);
    MP_setKernelSuperquadricTable(lxRadius, P.get());
    return P;
}

// Fixture for the three local contrast filters. It adds nothing to FilterTest, but some tests
// below count on panorama mode being off when they start.
class LocalContrastFilter : public FilterTest
{
};
} // namespace

// Requires exact equality, so the reference has to follow the filter's truncations and float
// rounding, not just its mathematics.
TEST_F(LocalContrastFilter, SplitPassesEqualAReferenceThatClipsEveryPixel)
{
    struct Case
    {
        int w, h;
        float radius;
        int lxRadius, loopstep;
    };
    // Interior pixels (wide images), images not wider than 2 x lx_max, and a loop step above 1.
    const Case cases[] = {{40, 12, 0.008f, 4, 1}, {9, 7, 0.008f, 4, 1},  {3, 5, 0.01f, 5, 1},
                          {24, 10, 0.01f, 5, 2},  {1, 6, 0.006f, 3, 1}, {30, 9, 0.012f, 6, 3},
                          {8, 6, 0.0f, 1, 1}}; // radius slider at 0: r = 1, k = 32767.5
    for (Kind kind : {Contrast, Contour, Veiling})
        for (const Case& c : cases)
            for (int pano : {0, 1})
            {
                MP_UI_SetPanoramaMode(pano);
                MP_UI_SetIdealThreadCount(2);
                const Image src = Noise(c.w, c.h, static_cast<unsigned>(c.w + 7 * c.h));
                ParamsPtr P = LcParams(c.radius, kind == Contrast ? 0.7f : 0.8f, c.lxRadius, kBumpy, c.loopstep);
                // The filter runs on a copy, so the reference below reads an untouched source.
                Image in = src, out(src.size());
                ASSERT_EQ(RunKernel(NameOf(kind), in, out, c.w, c.h, P.get()), 0);
                EXPECT_EQ(out, Reference(kind, src, c.w, c.h, P.get(), kBumpy, pano != 0))
                    << NameOf(kind) << " " << c.w << "x" << c.h << " step " << c.loopstep << " pano " << pano;
            }
}

// On a flat image only the 65.536 in the divisor changes the sample, so strength 0.9 has no
// effect. For 1000 the factor is 1000 / 1065.536, about 0.938.
TEST_F(LocalContrastFilter, UniformImageScalesByTheLuminanceRatio)
{
    // c = 32768 on a grey image: mu = J, O = 0, the factor c / (c + 65.536) = 0.998004.
    for (unsigned short v : {32768, 0, 1000})
    {
        const Image src = Constant(7, 6, v, v, v);
        ParamsPtr P = LcParams(0.008f, 0.9f, 4, kFlatOne);
        Image in = src, out(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelLocalContrast", in, out, 7, 6, P.get()), 0);
        const float J = static_cast<float>(v);
        // Same expression as the gain in Reference with m = 1 and L = J, so that it rounds alike.
        // It takes J as v itself, which needs the three integer weights to add up to 16384.
        const float g = (1.0f - 1.0f) + J / (J + 65.536f) * 1.0f;
        for (unsigned short o : out)
            ASSERT_EQ(o, static_cast<int>(v * g)) << v;
        if (v == 32768)
        {
            EXPECT_NEAR(g, 0.998004f, 1e-6f);
        }
        if (v == 0)
        {
            EXPECT_EQ(out, src);
        }
    }
}

// Slider 0.25 gives s = 0 and so O = 0: neighbours no longer matter, but the result is still not
// the identity because J / (J + 65.536) remains.
TEST_F(LocalContrastFilter, NeutralStrengthScalesAnyImageTheSameWay)
{
    const Image src = Noise(10, 8, 21);
    ParamsPtr P = LcParams(0.008f, 0.25f, 4, kFlatOne);
    Image in = src, out(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelLocalContrast", in, out, 10, 8, P.get()), 0);
    const int wr = static_cast<int>(P->lumr * 16384), wg = static_cast<int>(P->lumg * 16384),
              wb = static_cast<int>(P->lumb * 16384);
    for (size_t i = 0; i < src.size(); i += 3)
    {
        const float J = static_cast<float>((src[i] * wr + src[i + 1] * wg + src[i + 2] * wb) >> 14);
        const float g = J / (J + 65.536f);
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(out[i + c], static_cast<int>(src[i + c] * g));
    }
}

// The slider at its top gives s = 3.75. The bright centre lies above its local mean, so L rises
// past the 16-bit range, where a bare conversion to unsigned short would wrap to a dark value.
TEST_F(LocalContrastFilter, LargeStrengthSaturatesInsteadOfWrapping)
{
    Image src = Constant(7, 7, 2000, 2000, 2000);
    // Row 3, column 3 of a 7 pixel wide image, three samples per pixel.
    const size_t centre = (3 * 7 + 3) * 3;
    src[centre] = 60000;
    src[centre + 1] = 64000;
    src[centre + 2] = 58000;
    ParamsPtr P = LcParams(0.008f, 1.0f, 4, kFlatOne);
    Image in = src, out(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelLocalContrast", in, out, 7, 7, P.get()), 0);
    EXPECT_EQ(out[centre], 65535);
    EXPECT_EQ(out[centre + 1], 65535);
    EXPECT_EQ(out[centre + 2], 65535);
}

// With m = 0 the gain of contrast is 1 and veiling glare returns v, so equality is exact. Contour
// is left out of that part because it scales to 0..1 and back with truncation, which can lose a
// unit.
TEST_F(LocalContrastFilter, MaskAtZeroLeavesEverySampleAndNeutralSlidersStayWithinOneUnit)
{
    const Image src = Noise(12, 9, 4);
    for (Kind kind : {Contrast, Veiling})
    {
        ParamsPtr P = LcParams(0.008f, 0.9f, 4, kFlatZero);
        Image in = src, out(src.size());
        ASSERT_EQ(RunKernel(NameOf(kind), in, out, 12, 9, P.get()), 0);
        EXPECT_EQ(out, src) << NameOf(kind);
    }
    // LocalContour at 0.5, VeilingGlare at 0, and LocalContour on a uniform image.
    struct Case
    {
        Kind kind;
        float strength;
        bool uniform;
    };
    // Contour has no effect either at s = 0 or where luminance equals its mean, so the third case
    // keeps a strong slider and makes the image uniform instead.
    for (const Case& c : {Case{Contour, 0.5f, false}, Case{Veiling, 0.0f, false}, Case{Contour, 0.9f, true}})
    {
        const Image in0 = c.uniform ? Constant(12, 9, 40000, 20000, 300) : src;
        ParamsPtr P = LcParams(0.008f, c.strength, 4, kFlatOne);
        Image in = in0, out(in0.size());
        ASSERT_EQ(RunKernel(NameOf(c.kind), in, out, 12, 9, P.get()), 0);
        for (size_t i = 0; i < in0.size(); ++i)
            ASSERT_LE(std::abs(out[i] - in0[i]), 1) << NameOf(c.kind) << " at " << i;
    }
}

// Looks at the range weight table that a run leaves in MP_temp4_table. Entry 65536 + n belongs to
// the luminance difference n.
TEST_F(LocalContrastFilter, RangeWeightIsSymmetricAndEqualLuminanceWeighsOneHundred)
{
    for (Kind kind : {Contrast, Contour, Veiling})
    {
        // Cleared before each kind, so values left by the previous filter cannot satisfy the
        // checks.
        std::fill(MP_temp4_table, MP_temp4_table + 131072, 0.0f);
        const Image src = Noise(4, 4);
        ParamsPtr P = LcParams(0.008f, 0.7f, 4, kFlatOne);
        Image in = src, out(src.size());
        ASSERT_EQ(RunKernel(NameOf(kind), in, out, 4, 4, P.get()), 0);
        const float oneStep = 1.0f / (1.0f * kInv + 0.01f);
        EXPECT_EQ(MP_temp4_table[65536 + 1], oneStep);
        EXPECT_EQ(MP_temp4_table[65536 - 1], oneStep);
        EXPECT_EQ(MP_temp4_table[65536], 100.0f);
        // These are the differences -65535 and 65535, the largest that 16-bit luminance can give.
        EXPECT_EQ(MP_temp4_table[1], MP_temp4_table[131071]);
    }
}

TEST_F(LocalContrastFilter, PanoramaColumnZeroAveragesTheRightEdgeAndTheTopWindowStartsAtRowZero)
{
    // Dark image with a bright right edge: column 0 darkens against it only in panorama mode.
    const int w = 20, h = 8;
    Image src = Constant(w, h, 20000, 20000, 20000);
    for (int y = 0; y < h; ++y)
        for (int c = 0; c < 3; ++c)
            src[(static_cast<size_t>(y) * w + w - 1) * 3 + c] = 60000;
    ParamsPtr P = LcParams(0.008f, 1.0f, 4, kFlatOne);
    Image flat(src.size()), pano(src.size()), in = src;
    // This run has to come before the mode is switched on. The window of column 0 then sees only
    // 20000, while with wrapping it also reaches column 19, the mean rises above J and the pixel
    // is pushed down.
    ASSERT_EQ(RunKernel("MP_calcPixelLocalContrast", in, flat, w, h, P.get()), 0);
    MP_UI_SetPanoramaMode(1);
    ASSERT_EQ(RunKernel("MP_calcPixelLocalContrast", in, pano, w, h, P.get()), 0);
    EXPECT_LT(pano[0], flat[0]);
    EXPECT_EQ(flat[3], flat[0]); // column 1 without panorama is as column 0
    // With a step of 3 the top offset in panorama mode is -y itself, without it a whole number of steps.
    ParamsPtr Q = LcParams(0.018f, 0.9f, 9, kBumpy, 3);
    const Image noise = Noise(w, h, 9);
    for (int p : {0, 1})
    {
        MP_UI_SetPanoramaMode(p);
        Image a = noise, out(noise.size());
        ASSERT_EQ(RunKernel("MP_calcPixelLocalContrast", a, out, w, h, Q.get()), 0);
        EXPECT_EQ(out, Reference(Contrast, noise, w, h, Q.get(), kBumpy, p != 0)) << p;
    }
}

// Checks that the mode swaps only the luminance plane: the reference gets a plane built from the
// map and otherwise runs unchanged.
TEST_F(LocalContrastFilter, ColourMapModeTakesTheLuminanceFromTheMap)
{
    const int w = 10, h = 8;
    const Image src = Noise(w, h, 17);
    ParamsPtr P = LcParams(0.008f, 0.8f, 4, kFlatOne);
    Image in = src, plain(src.size()), mapped(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelLocalContrast", in, plain, w, h, P.get()), 0);
    MP_UI_SetAdaptiveLumPerPixelMode(0x101); // first-power colour shares
    ASSERT_EQ(RunKernel("MP_calcPixelLocalContrast", in, mapped, w, h, P.get()), 0);
    EXPECT_NE(plain, mapped);
    // The map made by the engine's own colour-map function; the plane is then (R cR + G cG + B cB) >> 15.
    std::vector<unsigned short> map(src.size());
    Image copy = src;
    MP_calcTMcalcColmap(copy.data(), map.data(), w, h, 6, 6, P->p[0][0]);
    std::vector<int> lum(static_cast<size_t>(w) * h);
    // The shares carry 15 fraction bits. If a pixel's shares add up to at most 32768, the sum is
    // at most 2147450880, just inside the int range.
    for (size_t i = 0; i < lum.size(); ++i)
        lum[i] = (src[i * 3] * map[i * 3] + src[i * 3 + 1] * map[i * 3 + 1] + src[i * 3 + 2] * map[i * 3 + 2]) >> 15;
    EXPECT_EQ(mapped, Reference(Contrast, src, w, h, P.get(), kFlatOne, false, &lum));
    // The mode is set globally, not through P, so it is put back for the tests that follow.
    MP_UI_SetAdaptiveLumPerPixelMode(0);
}

TEST_F(LocalContrastFilter, ExportedTasksRunByAnotherCallerMatchTheDriver)
{
    // A caller that submits the exported tasks itself, with the test-every-pixel main task.
    const int w = 15, h = 9;
    const Image src = Noise(w, h, 8);
    ParamsPtr P = LcParams(0.01f, 0.8f, 5, kBumpy);
    Image in = src, byDriver(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelLocalContrast", in, byDriver, w, h, P.get()), 0);

    // One luminance value per pixel, not three. The buffers, v and P are referred to by pointer
    // and must outlive the passes below.
    std::vector<unsigned short> plane(static_cast<size_t>(w) * h);
    Image out(src.size());
    MP::LocalContrastVars v{};
    v.width = w;
    v.height = h;
    const MP::FilterRadius fr = MP::RadiusFromSlider(P.get(), 500.0f);
    v.radius = fr.r;
    v.step = fr.step;
    v.k = 65535.0f / (static_cast<float>(fr.r) * (2.0f * static_cast<float>(fr.r)));
    // Must equal StrengthOf(Contrast, 0.8f), 2.75, because here the caller and not the driver
    // converts the slider.
    v.strength = (0.8f - 0.25f) * 5.0f;
    v.src = in.data();
    v.dst = out.data();
    v.plane = plane.data();
    TaskFuncParams tp;
    tp.ptr_c = P.get();
    tp.vars = &v;
    // The three preparation passes run before the main pass. Rows are counted by h for the first
    // and the last, and by the radius for the weights.
    MP::RunOnePack(MP_TaskPre2_calcPixelLocalContrast, tp, h);
    MP::RunWeightRows(MP_TaskPre3_calcPixelLocalContrast, tp, fr.r);
    MP::RunLutSlices(MP_TaskPre1_calcPixelLocalContrast, tp);
    MP::RunPacks(MP_Task_calcPixelLocalContrastReduced, tp, h, 0);
    EXPECT_EQ(out, byDriver);
}
