// HD luminance denoise and sharpening against a reference that clips every pixel, the quality table,
// the closed-form cases, column blocks and their progress posts.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "filter_support.h"

namespace lumhd_test
{
using namespace ftest;

namespace
{
// Selects the final blend in Reference; the patch weights are computed the same way for both.
enum Mode
{
    Denoise,
    Sharpen
};

// Interleaved floats on the 0..1 scale, with the luminance stored beside the colours so that
// patches can be compared without recomputing it. lum does no bounds check: callers clamp the
// coordinates or limit their loops first.
struct Rgbl
{
    std::vector<float> v; // R, G, B, Lum per pixel
    float lum(int w, int x, int y) const { return v[(static_cast<size_t>(y) * w + x) * 4 + 3]; }
};

Rgbl MakeRgbl(const Image& src, const MP_Params* P)
{
    Rgbl r;
    r.v.resize(src.size() / 3 * 4);
    for (size_t i = 0; i < src.size() / 3; ++i)
    {
        const float R = src[i * 3] * kInv, G = src[i * 3 + 1] * kInv, B = src[i * 3 + 2] * kInv;
        r.v[i * 4] = R;
        r.v[i * 4 + 1] = G;
        r.v[i * 4 + 2] = B;
        // Luminance is summed in float here, not in Q14 integers as in the 3 x 3 filters.
        r.v[i * 4 + 3] = P->lumr * R + P->lumg * G + P->lumb * B;
    }
    return r;
}

// Filter width h from strength s and preview scale f. At s = 0.9 and f = 1 it is 0.81 * 0.09 +
// 0.000001, about 0.0729. The last term keeps h above 0, since Reference divides by its square. A
// scale above 1 would make pow return NaN.
float StrengthH(float s, float f)
{
    return (1.0f - std::pow(1.0f - f, 0.5f)) * (s * s * f * 0.09f) + 0.000001f;
}

// What a kernel and its quality are expected to select: K is the patch radius, L the search
// radius, and both areas are diamonds. maskRow is the parameter row that holds the mask curve.
struct FilterSetup
{
    int K, L;
    Mode mode;
    bool classTest;
    int maskRow;
};

// Every pixel through the clipped steps; the patch weights are scaled by 65535 over their clipped sum,
// the form the unclipped path uses. The class test applies where no clipping can occur.
Image Reference(const Image& src, int w, int h, const MP_Params* P, const FilterSetup& sp)
{
    const float hh = StrengthH(P->p[0][0], P->previewscalingfactor);
    std::vector<float> sim(65536), mask(65536);
    const float c = kInv;
    for (int i = 0; i < 65536; ++i)
    {
        const float x = static_cast<float>(i);
        // Weight for a mean squared luminance difference, indexed on a 0..65535 scale: exp(-(x /
        // 65535)^2 / h^2). Entry 0 is 1; with h = 0.0729 the weight has dropped to about 0.37 near
        // entry 4778. At the smallest h, entry 1 already underflows to 0.
        sim[i] = std::exp(-(x * (x * c)) * c * (1.0f / (hh * hh)));
    }
    const float* row = P->p[sp.maskRow];
    MP_cubicSplineTable(0, 65536, mask.data(), row[0], row[2], row[4], row[6], row[8], row[10], row[1], row[3],
                        row[5], row[7], row[9], row[11]);
    const Rgbl R = MakeRgbl(src, P);
    // Class map: range and mean of the radius-2 diamond, coordinates clamped.
    std::vector<int> range(static_cast<size_t>(w) * h), mean(range.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Start values outside the sample range, so the first sample sets both.
            int lo = 1 << 30, hi = -1, sum = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (std::abs(dx) + std::abs(dy) <= 2)
                    {
                        const int s = static_cast<int>(
                            R.lum(w, std::clamp(x + dx, 0, w - 1), std::clamp(y + dy, 0, h - 1)) * 65535.0f);
                        lo = std::min(lo, s);
                        hi = std::max(hi, s);
                        sum += s;
                    }
            range[static_cast<size_t>(y) * w + x] = hi - lo;
            // The diamond has 1 + 3 + 5 + 3 + 1 = 13 positions. Clamping repeats border pixels
            // instead of dropping them, so the divisor is 13 at the edges as well.
            mean[static_cast<size_t>(y) * w + x] = sum / 13;
        }
    // Class tolerance in 16-bit units, which grows with the filter width: h = 0.0729 gives 0.0929
    // * 65535, about 6088. The 0.02 keeps it at 1310 or more at zero strength.
    const int tau = static_cast<int>((hh + 0.02f) * 65535.0f);
    const int K = sp.K, L = sp.L;
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Patch limits as offsets from the pixel, cut at the image border. With K = 2, row 0
            // gets 0 to 2 and the last row gets -2 to 0.
            const int Ky0 = std::max(0, y - K) - y, Ky1 = std::min(h - 1, y + K) - y;
            const int Kx0 = std::max(0, x - K) - x, Kx1 = std::min(w - 1, x + K) - x;
            std::vector<int> pdx, pdy;
            std::vector<float> g;
            float gs = 0.0f;
            for (int dy = -K; dy <= K; ++dy)
                for (int dx = -K; dx <= K; ++dx)
                    if (std::abs(dx) + std::abs(dy) <= K && dy >= Ky0 && dy <= Ky1 && dx >= Kx0 && dx <= Kx1)
                    {
                        pdx.push_back(dx);
                        pdy.push_back(dy);
                        // Gaussian weight by distance: 1 at the centre, 0.368 for a direct
                        // neighbour, 0.135 for a diagonal one.
                        g.push_back(std::exp(-static_cast<float>(dx * dx + dy * dy) / (1.0f * 1.0f)));
                        gs += g.back();
                    }
            // Dividing by the sum of the offsets that remain makes a cut patch weigh as much as a
            // full one. The factor 65535 turns the weighted mean directly into an index for sim.
            const float scale = 65535.0f / gs;
            for (float& gi : g)
                gi *= scale;
            // True where the patches of all candidates lie inside the image, so nothing is cut.
            // For K = 2, L = 3 and a width of 36 these are columns 5 to 30.
            const bool interior = x - L - K >= 0 && x + K + L <= w - 1 && y - L - K >= 0 && y + K + L <= h - 1;
            const size_t me = static_cast<size_t>(y) * w + x;
            float sw = 0, sr = 0, sg = 0, sb = 0;
            // Keeps the candidate within L rows and its patch, cut to the same shape as the
            // pixel's own, inside the image. The bounds reduce to max(y - L, -Ky0) and min(y + L,
            // h - 1 - Ky1), so lum is not asked for a row outside the image.
            for (int cy = std::max(0, y + Ky0 - L) - Ky0; cy <= std::min(h - 1, y + Ky1 + L) - Ky1; ++cy)
            {
                // The column reach shrinks by one per row away from the centre, which makes the
                // search area a diamond. The row bounds above keep r at 0 or more.
                const int r = L - std::abs(cy - y);
                for (int cx = std::max(0, x + Kx0 - r) - Kx0; cx <= std::min(w - 1, x + Kx1 + r) - Kx1; ++cx)
                {
                    const size_t them = static_cast<size_t>(cy) * w + cx;
                    // Candidates of another class are skipped before the costly patch comparison.
                    // The pixel itself has differences of 0, below any tau, so it still
                    // contributes.
                    if (sp.classTest && interior &&
                        (std::abs(range[me] - range[them]) >= tau || std::abs(mean[me] - mean[them]) >= tau))
                        continue;
                    float d = 0.0f;
                    for (size_t o = 0; o < g.size(); ++o)
                    {
                        const float D = R.lum(w, cx + pdx[o], cy + pdy[o]) - R.lum(w, x + pdx[o], y + pdy[o]);
                        d += g[o] * (D * D);
                    }
                    // The weights sum to about 65535 and squared differences are at most 1, so d
                    // belongs in the table; the min catches a sum that rounding pushes past the
                    // last entry.
                    const float wt = sim[std::min(65535, static_cast<int>(d))];
                    sw += wt;
                    sr += wt * R.v[them * 4];
                    sg += wt * R.v[them * 4 + 1];
                    sb += wt * R.v[them * 4 + 2];
                }
            }
            const float* C = &R.v[me * 4];
            // Picks the curve entry by the pixel's own luminance; the & 0xFFFF keeps the index
            // within the 65536 entries.
            const float mu = mask[static_cast<int>(C[3] * 65535.0f) & 0xFFFF];
            // The pixel is among its own candidates with d = 0 and weight 1, so sw is at least 1
            // and the division is defined.
            const float A[3] = {sr / sw, sg / sw, sb / sw};
            for (int ch = 0; ch < 3; ++ch)
            {
                if (sp.mode == Sharpen)
                {
                    // Together these two steps give C + 1.2 (C - A). For C = 0.6 and A = 0.5, E is
                    // 0.7 and S is 0.72. The two-step form is kept because the results are
                    // compared bit for bit.
                    const float E = 2.0f * C[ch] - A[ch];
                    const float S = E + 0.2f * (E - C[ch]);
                    // S can leave 0..1, unlike the denoise blend of two values inside that range,
                    // so this branch goes through Sample for the conversion.
                    out[me * 3 + ch] = Sample(C[ch] * (1.0f - mu) + S * mu);
                }
                else
                {
                    // The product is truncated, not rounded, so some unchanged samples come out
                    // one lower, for example 257 as 256.
                    out[me * 3 + ch] =
                        static_cast<unsigned short>(static_cast<int>(65535.0f * (A[ch] * mu + C[ch] * (1.0f - mu))));
                }
            }
        }
    return out;
}

// Strength goes into row 0 and quality into row 1. The mask row varies because the IterHD kernel
// reads its curve from row 3 and the others from row 2. Taking the curve as a reference to twelve
// floats makes the compiler reject a shorter one.
ParamsPtr HdParams(float s, float q, int maskRow, const float (&curve)[12])
{
    ParamsPtr P = MakeParams();
    P->p[0][0] = s;
    P->p[1][0] = q;
    SetCurve(P.get(), maskRow, curve);
    return P;
}

// Noise over a smooth ramp, so that patches are similar enough to weigh.
Image Textured(int w, int h, unsigned seed)
{
    Image img(static_cast<size_t>(w) * h * 3);
    // The output of mt19937 is fixed by the C++ standard, so a seed gives the same image on every
    // run and platform.
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                img[(static_cast<size_t>(y) * w + x) * 3 + c] =
                    static_cast<unsigned short>(20000 + 900 * x + 500 * y + 3000 * c + static_cast<int>(rng() % 2500));
    return img;
}

class LumHDFilter : public FilterTest
{
};
} // namespace

TEST_F(LumHDFilter, QualityPicksPatchAndSearchRadiiAndEveryPathMatchesTheReference)
{
    struct Case
    {
        const char* name;
        float q;
        FilterSetup setup;
    };
    // The setup column states the radii that each quality must select, and a kernel choosing
    // others would weigh different pixels and miss the reference. For the HD kernels quality 0
    // means patch 1 and search 1, 0.223 means 2 and 3, and 1 means 2 and 10. The UHD kernels start
    // at a search radius of 11, and IterHD keeps patch radius 1 throughout.
    const Case cases[] = {
        {"MP_calcPixelDeNoiseLumHD", 0.0f, {1, 1, Denoise, false, 2}},
        {"MP_calcPixelDeNoiseLumHD", 1.0f, {2, 10, Denoise, false, 2}},
        {"MP_calcPixelDeNoiseLumHD", 0.223f, {2, 3, Denoise, false, 2}},
        {"MP_calcPixelDeNoiseLumClassHD", 0.223f, {2, 3, Denoise, true, 2}},
        {"MP_calcPixelDeNoiseLumClassHD", 0.5f, {2, 5, Denoise, true, 2}},
        {"MP_calcPixelDeNoiseLumUHD", 0.5f, {2, 15, Denoise, false, 2}},
        {"MP_calcPixelDeNoiseLumUHD", 0.0f, {2, 11, Denoise, false, 2}},
        {"MP_calcPixelDeNoiseLumIterHD", 0.223f, {1, 3, Denoise, false, 3}},
        {"MP_calcPixelDeNoiseLumIterHD", 1.0f, {1, 10, Denoise, false, 3}},
        {"MP_calcPixelHDLumSharpen", 0.223f, {2, 3, Sharpen, false, 2}},
        {"MP_calcPixelHDLumSharpen", 0.1f, {1, 2, Sharpen, false, 2}},
        {"MP_calcPixelUHDLumSharpen", 0.5f, {2, 15, Sharpen, false, 2}},
    };
    // Wide enough for interior pixels at every search radius here, and a narrow one that has none.
    for (const Case& c : cases)
        for (const auto& shape : {std::array<int, 2>{36, 33}, std::array<int, 2>{7, 5}})
        {
            MP_UI_SetIdealThreadCount(3);
            const int w = shape[0], h = shape[1];
            const Image src = Textured(w, h, static_cast<unsigned>(w));
            ParamsPtr P = HdParams(0.9f, c.q, c.setup.maskRow, kBumpy);
            Image in = src, out(src.size());
            ASSERT_EQ(RunKernel(c.name, in, out, w, h, P.get()), 0);
            // Exact equality on floats holds only while Reference adds and multiplies in the same
            // order as the kernel, so its expressions should not be rearranged.
            EXPECT_EQ(out, Reference(src, w, h, P.get(), c.setup)) << c.name << " q " << c.q << " " << w << "x" << h;
        }
}

TEST_F(LumHDFilter, DenoiseInPlaceMatchesTheReferenceForEveryRunOfColumns)
{
    // The interior columns of a task are worked eight at a time where the processor allows, the rest one
    // at a time: widths and thread counts that leave runs of every length modulo eight, at the load's
    // qualities (patch radius 1 with search radius 2, patch radius 2 with 3 and 5), in place as the load
    // runs it.
    const struct
    {
        float q;
        FilterSetup setup;
    } qualities[] = {{0.112f, {1, 2, Denoise, false, 2}},
                     {0.223f, {2, 3, Denoise, false, 2}},
                     {0.445f, {2, 5, Denoise, false, 2}}};
    for (const auto& quality : qualities)
        for (int w : {29, 67})
            for (int threads : {1, 2, 5})
            {
                SCOPED_TRACE(testing::Message() << "q " << quality.q << ", " << w << " wide, " << threads
                                                << " threads");
                MP_UI_SetIdealThreadCount(threads);
                const int h = 23;
                const Image src = Textured(w, h, static_cast<unsigned>(w + threads));
                ParamsPtr P = HdParams(0.8f, quality.q, 2, kBumpy);
                // image is both source and destination, and src stays untouched for the reference.
                // If the kernel read pixels it had already written, later columns and rows would
                // differ.
                Image image = src;
                ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseLumHD", image, image, w, h, P.get()), 0);
                EXPECT_EQ(image, Reference(src, w, h, P.get(), quality.setup));
            }
}

TEST_F(LumHDFilter, ClassVariantAtLowQualityEqualsTheBasicFilter)
{
    const Image src = Textured(30, 24, 2);
    // Both qualities lie below 0.223, the lowest one for which the table above expects a class
    // test, so the two kernels must agree byte for byte.
    for (float q : {0.0f, 0.12f})
    {
        ParamsPtr P = HdParams(0.9f, q, 2, kBumpy);
        Image in = src, a(src.size()), b(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseLumHD", in, a, 30, 24, P.get()), 0);
        ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseLumClassHD", in, b, 30, 24, P.get()), 0);
        EXPECT_EQ(a, b) << q;
    }
}

TEST_F(LumHDFilter, MaskAtZeroAndSinglePixelGiveTheRgblRoundTrip)
{
    // Every 16-bit value once: (int)(65535 * (v / 65535 in single precision)).
    const int w = 256, h = 256;
    Image src(static_cast<size_t>(w) * h * 3);
    // 256 * 256 pixels hold the values 0 to 65535 in ascending order, so lower is filled in
    // ascending order as well and its first entries are the smallest values affected.
    for (size_t i = 0; i < src.size() / 3; ++i)
        src[i * 3] = src[i * 3 + 1] = src[i * 3 + 2] = static_cast<unsigned short>(i);
    ParamsPtr P = HdParams(0.5f, 0.0f, 2, kFlatZero);
    Image in = src, out(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseLumHD", in, out, w, h, P.get()), 0);
    std::vector<int> lower;
    for (size_t i = 0; i < src.size(); i += 3)
    {
        // A mask of 0 removes the averaged term, which leaves just the conversion to float and
        // back.
        ASSERT_EQ(out[i], static_cast<int>(65535.0f * (src[i] * kInv)));
        if (out[i] != src[i])
        {
            ASSERT_EQ(out[i] + 1, src[i]);
            lower.push_back(src[i]);
        }
    }
    // Pins the exact number of values that lose one in the conversion, so a change of rounding in
    // either direction is noticed.
    ASSERT_EQ(lower.size(), 512u);
    EXPECT_EQ(lower[0], 257);
    EXPECT_EQ(lower[1], 261);
    EXPECT_EQ(lower[2], 265);
    // One pixel: the only candidate is itself, for every variant and any mask.
    for (const char* name : {"MP_calcPixelDeNoiseLumHD", "MP_calcPixelDeNoiseLumUHD", "MP_calcPixelDeNoiseLumIterHD",
                             "MP_calcPixelDeNoiseLumClassHD", "MP_calcPixelHDLumSharpen", "MP_calcPixelUHDLumSharpen"})
        for (unsigned short v : {257, 1000, 65535})
        {
            ParamsPtr Q = HdParams(0.5f, 1.0f, 2, kFlatOne);
            // Both possible mask rows get the curve, because this loop runs IterHD, which reads
            // row 3, alongside kernels that read row 2.
            SetCurve(Q.get(), 3, kFlatOne);
            Image one = Constant(1, 1, v, v, v), o(3);
            ASSERT_EQ(RunKernel(name, one, o, 1, 1, Q.get()), 0);
            // With itself as the sole candidate the average equals the pixel, so C - A is 0 and
            // sharpening adds nothing either.
            EXPECT_EQ(o[0], static_cast<int>(65535.0f * (v * kInv))) << name << " " << v;
        }
}

TEST_F(LumHDFilter, ZeroStrengthOrScaleAveragesOnlyIdenticalPatches)
{
    // h = 0.000001: a flat area of exactly equal luminance is still averaged over its colours, and a
    // lone pixel whose patch no other candidate shares keeps its value.
    EXPECT_EQ(StrengthH(0.0f, 1.0f), 0.000001f);
    EXPECT_EQ(StrengthH(0.7f, 0.0f), 0.000001f);
    const int w = 9, h = 9;
    Image src = Constant(w, h, 30000, 30000, 30000);
    // Two colours of the same luminance in a checker: equal patches, different colours.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x + y) % 2)
            {
                unsigned short* p = &src[(static_cast<size_t>(y) * w + x) * 3];
                // For red and green weights in the ratio 299 to 587 the changes cancel: 587 *
                // 0.299 and 299 * 0.587 are both 175.513. The patches stay equal while the colours
                // differ, so averaging shows in the result.
                p[0] = 30000 + 587;
                p[1] = 30000 - 299;
            }
    src[(4 * w + 4) * 3 + 2] = 60000; // a lone bright pixel
    for (bool scaleZero : {false, true})
        for (const char* name : {"MP_calcPixelDeNoiseLumHD", "MP_calcPixelHDLumSharpen"})
        {
            ParamsPtr P = HdParams(scaleZero ? 0.7f : 0.0f, 0.0f, 2, kFlatOne);
            // A scale of 0 gives the same h of 0.000001 at strength 0.7 as strength 0 gives at the
            // default scale, so both routes are checked against the same behaviour.
            if (scaleZero)
                P->previewscalingfactor = 0.0f;
            Image in = src, out(src.size());
            ASSERT_EQ(RunKernel(name, in, out, w, h, P.get()), 0);
            const bool sharpen = std::string(name) == "MP_calcPixelHDLumSharpen";
            EXPECT_EQ(out, Reference(src, w, h, P.get(), {1, 1, sharpen ? Sharpen : Denoise, false, 2})) << name;
            // No other pixel has blue at 60000, so no other patch matches this one and its average
            // is the pixel itself, for both kernels.
            EXPECT_EQ(out[(4 * w + 4) * 3 + 2], static_cast<int>(65535.0f * (60000 * kInv))) << name;
        }
}

TEST_F(LumHDFilter, SharpenRaisesByOnePointTwoTimesTheDifferenceAndClips)
{
    // A pixel in a flat surround, mask at 1: C + 1.2 (C - A), A the patch-weighted average; clipped
    // at both ends.
    const int w = 5, h = 5;
    // Two centres above and two below the surround of 30000; in each pair one stays within range
    // and the other must clip.
    for (unsigned short centre : {40000, 64000, 8000, 600})
    {
        Image src = Constant(w, h, 30000, 30000, 30000);
        for (int c = 0; c < 3; ++c)
            src[(2 * w + 2) * 3 + c] = centre;
        ParamsPtr P = HdParams(1.0f, 0.0f, 2, kFlatOne);
        Image in = src, out(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelHDLumSharpen", in, out, w, h, P.get()), 0);
        EXPECT_EQ(out, Reference(src, w, h, P.get(), {1, 1, Sharpen, false, 2}));
        const int got = out[(2 * w + 2) * 3];
        // To clip, 64000 needs A at least 1280 below it, as 1535 / 1.2 is about 1279; 600 needs A
        // at least 500 above it. The neighbours pull A that far although the centre itself has
        // weight 1.
        if (centre == 64000)
            EXPECT_EQ(got, 65535);
        else if (centre == 600)
            EXPECT_EQ(got, 0);
        else if (centre == 40000)
            EXPECT_GT(got, 40000);
        else
            EXPECT_LT(got, 8000);
    }
}

TEST_F(LumHDFilter, ColumnBlocksPostAfterEveryBlock)
{
    struct Case
    {
        const char* name;
        int threads, width, blocks;
    };
    // The counts follow width / (64 * threads) in whole numbers, with a minimum of 1, and five
    // times as many for the UHD and IterHD denoise once the quotient reaches 1. So 130 columns on
    // one thread give 2 blocks for sharpening and 10 for IterHD, while 127 columns on two threads
    // stay in one block.
    const Case cases[] = {
        {"MP_calcPixelDeNoiseLumHD", 2, 127, 1},     {"MP_calcPixelDeNoiseLumUHD", 2, 127, 1},
        {"MP_calcPixelDeNoiseLumUHD", 2, 128, 5},    {"MP_calcPixelDeNoiseLumIterHD", 1, 64, 5},
        {"MP_calcPixelDeNoiseLumIterHD", 1, 130, 10}, {"MP_calcPixelDeNoiseLumHD", 1, 200, 3},
        {"MP_calcPixelHDLumSharpen", 1, 130, 2},     {"MP_calcPixelUHDLumSharpen", 2, 128, 1},
        {"MP_calcPixelDeNoiseLumHD", 8, 3, 1},
    };
    for (const Case& c : cases)
    {
        MP_UI_SetIdealThreadCount(c.threads);
        const Image src = Noise(c.width, 2, 5);
        ParamsPtr P = HdParams(0.5f, 0.0f, 2, kFlatOne);
        SetCurve(P.get(), 3, kFlatOne);
        // Posts collect across runs, so the list is emptied before each one to make the count
        // below belong to this case.
        Posts().clear();
        Image in = src, out(src.size());
        ASSERT_EQ(MP_UI_executeKernel(c.name, c.width, 2, in.data(), out.data(), 6, 6, P.get(), 4, 0.2f, 0.5f), 0);
        ASSERT_EQ(Posts().size(), static_cast<size_t>(c.blocks)) << c.name << " " << c.width;
        // Posts advance in equal steps from the start value 0.2 over a span of 0.5: five blocks
        // give 0.3, 0.4, 0.5, 0.6 and 0.7.
        for (int b = 0; b < c.blocks; ++b)
            EXPECT_EQ(Posts()[b].value, 0.2f + static_cast<float>(b + 1) / static_cast<float>(c.blocks) * 0.5f);
    }
}

TEST_F(LumHDFilter, FramesSideBySideGetTheSamplesEachGetsAlone)
{
    // Five frames of one size, each with its own strength, quality (patch radius 1 and 2, search radius
    // 1 to 10) and mask curve, worked up to 1, 2, 3 or all 5 at once at 1, 3 and 8 threads, in place (as
    // the load runs them) and into other images: every sample as the one-frame form gives it.
    const int w = 41, h = 29;
    // The curve is held as a pointer to the whole array, so that its length is still known when it
    // is passed on to HdParams.
    struct SFrame
    {
        float s, q;
        const float (*curve)[12];
    };
    const SFrame setups[] = {
        {0.9f, 0.112f, &kBumpy}, {0.4f, 0.445f, &kFlatOne}, {1.0f, 0.0f, &kDiagonal},
        {0.7f, 1.0f, &kBumpy},   {0.2f, 0.223f, &kFlatOne},
    };
    const int count = static_cast<int>(sizeof setups / sizeof setups[0]);
    std::vector<Image> sources, alone;
    std::vector<ParamsPtr> blocks;
    for (int k = 0; k < count; ++k)
    {
        sources.push_back(Textured(w, h, 11u + static_cast<unsigned>(k)));
        blocks.push_back(HdParams(setups[k].s, setups[k].q, 2, *setups[k].curve));
        Image in = sources.back(), out(in.size());
        ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseLumHD", in, out, w, h, blocks.back().get()), 0);
        // Makes sure the filter really changes the frame; otherwise the in-place comparison below
        // could pass on images that were not processed at all.
        ASSERT_NE(out, sources.back()) << k;
        alone.push_back(out);
    }
    for (int threads : {1, 3, 8})
        for (int atOnce : {1, 2, 3, count})
            for (bool inPlace : {true, false})
            {
                SCOPED_TRACE(testing::Message() << threads << " threads, " << atOnce << " at once, in place "
                                                << inPlace);
                MP_UI_SetIdealThreadCount(threads);
                // Fresh copies for each combination, since an in-place run overwrites its sources.
                std::vector<Image> in = sources, out(static_cast<size_t>(count), Image(sources[0].size()));
                // Owns the parameter blocks that frames points to, so it has to live until the
                // call returns. Each frame has its own strength and curve, and mixing them up
                // between frames would show in the samples.
                std::vector<ParamsPtr> copies;
                std::vector<MP_KernelFrame> frames;
                for (int k = 0; k < count; ++k)
                {
                    copies.push_back(CopyParams(blocks[static_cast<size_t>(k)].get()));
                    unsigned short* src = in[static_cast<size_t>(k)].data();
                    frames.push_back({src, inPlace ? src : out[static_cast<size_t>(k)].data(), copies.back().get()});
                }
                // atOnce limits how many frames are worked together, while count is the number to
                // finish. With 2 at once the five frames cannot divide evenly, which covers a last
                // group that is not full.
                ASSERT_EQ(MP_UI_executeKernelFrames("MP_calcPixelDeNoiseLumHD", w, h, frames.data(), count, atOnce,
                                                    6, 6, -1, 0.0f, 0.0f),
                          0);
                for (int k = 0; k < count; ++k)
                {
                    const size_t i = static_cast<size_t>(k);
                    EXPECT_EQ(inPlace ? in[i] : out[i], alone[i]) << "frame " << k;
                    if (!inPlace)
                    {
                        // When the destination is apart, the source must come back unchanged.
                        EXPECT_EQ(in[i], sources[i]) << "frame " << k;
                    }
                }
            }
}

TEST_F(LumHDFilter, FramesSideBySideTakeWhatMemoryGivesAndPostProgressToTheEnd)
{
    // The working memory of a further frame cannot be had: fewer frames go side by side, with the same
    // samples. Without the first frame's memory the run fails as the one-frame form does. The progress
    // posts climb to the end of the range once over all frames.
    const int w = 37, h = 23, count = 4;
    std::vector<Image> sources, alone;
    // All four frames point to this one parameter block, so the kernel must not alter it in a way
    // that affects another frame.
    ParamsPtr P = HdParams(0.8f, 0.112f, 2, kBumpy);
    for (int k = 0; k < count; ++k)
    {
        sources.push_back(Textured(w, h, 40u + static_cast<unsigned>(k)));
        Image in = sources.back(), out(in.size());
        ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseLumHD", in, out, w, h, P.get()), 0);
        alone.push_back(out);
    }
    MP_UI_SetIdealThreadCount(3);
    // Allocations: the scratch block, then each further frame's tables and plane.
    for (int failing : {1, 2, 3, 5})
    {
        SCOPED_TRACE(testing::Message() << "allocation " << failing << " fails");
        // Every failing index starts again from unfiltered images, because the frames are
        // processed in place.
        std::vector<Image> images = sources;
        std::vector<MP_KernelFrame> frames;
        for (Image& image : images)
            frames.push_back({image.data(), image.data(), P.get()});
        Posts().clear();
        MP::SetFilterAllocFailure(failing);
        // A failed allocation from index 1 on is not an error: the call still returns 0, and the
        // samples must equal those of the one-frame runs.
        ASSERT_EQ(MP_UI_executeKernelFrames("MP_calcPixelDeNoiseLumHD", w, h, frames.data(), count, count, 6, 6, 4,
                                            0.25f, 0.5f),
                  0);
        MP::SetFilterAllocFailure(-1);
        EXPECT_EQ(images, alone);
        ASSERT_FALSE(Posts().empty());
        float last = 0.0f;
        for (const auto& post : Posts())
        {
            EXPECT_EQ(post.category, 4u);
            // Posts may repeat a value but not fall back, even though several frames advance
            // together.
            EXPECT_GE(post.value, last);
            last = post.value;
        }
        // The range starts at 0.25 and spans 0.5, so the last post has to land on 0.75 however
        // many frames went side by side.
        EXPECT_FLOAT_EQ(last, 0.75f);
    }
    std::vector<Image> images = sources;
    std::vector<MP_KernelFrame> frames;
    for (Image& image : images)
        frames.push_back({image.data(), image.data(), P.get()});
    // Index 0 is the scratch block, which even a single frame cannot do without, so the whole call
    // returns -1.
    MP::SetFilterAllocFailure(0);
    EXPECT_EQ(MP_UI_executeKernelFrames("MP_calcPixelDeNoiseLumHD", w, h, frames.data(), count, count, 6, 6, -1,
                                        0.0f, 0.0f),
              -1);
    // The failure setting is global, so it is switched off before the next test allocates.
    MP::SetFilterAllocFailure(-1);
}
} // namespace lumhd_test
