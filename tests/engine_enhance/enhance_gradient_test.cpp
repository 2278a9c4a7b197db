// Gradient softening, HD gradient sharpening and gradient sharpening against references written from
// their formulas (the local contrast copy and the blur taken from the engine as the filters take
// them), over sizes and thread counts; flat areas, edges, the borrowed parameter block, progress and
// the failed inner call.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "filter_support.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_blur.h"
#include "sampling/MP_interpol.h"

using namespace ftest;

namespace
{
// The slider scales a maximum of 50 by both multipliers, and the result is truncated before the
// clamp to 1..50. With multipliers of 1, a slider of 0.125 gives 6.25 and so 6, while a slider of
// 0 still gives a radius of 1, so GradientPlane has a window to sum over.
int GradientRadius(const MP_Params* P)
{
    return std::clamp(
        static_cast<int>(50.0f * P->p[0][0] * P->previewscalingfactor * P->unit_kernel_multiplier), 1, 50);
}

// Returns one 16-bit weight per pixel, which BlendReference turns into its alpha. Inverted (the
// softening case) the weight is high where the picture is flat; otherwise it is high on edges. The
// float operations and truncations are part of the expected result, because the test compares
// exactly.
std::vector<unsigned short> GradientPlane(bool inverted, const Image& src, int w, int h, const MP_Params* P)
{
    const int R = GradientRadius(P);
    // The contour slider runs in opposite directions for the two filters. A k of 0.5 gives gamma =
    // 0.375 * 0.375 * 4 + 0.001 = 0.5635; the 0.001 keeps the exponent above 0 when k is 0.
    const float k = inverted ? P->p[1][0] : 1.0f - P->p[1][0];
    const float gamma = (0.75f * k) * (0.75f * k) * 4.0f + 0.001f;
    const int wr = static_cast<int>(P->lumr * 16384.0f), wg = static_cast<int>(P->lumg * 16384.0f),
              wb = static_cast<int>(P->lumb * 16384.0f);
    std::vector<float> L(static_cast<size_t>(w) * h);
    // Neighbours use this truncated 14-bit fixed-point luminance, while the centre value C below
    // is computed in float. The two can differ slightly even for the same pixel, so replacing one
    // by the other changes low bits.
    for (size_t i = 0; i < L.size(); ++i)
        L[i] = static_cast<float>((src[i * 3] * wr + src[i * 3 + 1] * wg + src[i * 3 + 2] * wb) >> 14) * kInv;
    // Signed weight that falls off with distance and is 0 on the centre line. For R = 6, offsets
    // 1, 2 and -1 give 3, 2 and -3. Opposite offsets cancel over a flat area when the window is
    // not cut by the border.
    auto a = [R](int d)
    { return d == 0 ? 0.0f : (d > 0 ? 1.0f : -1.0f) * (static_cast<float>(R) / (std::abs(d) + 1)); };
    std::vector<unsigned short> out(L.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t at = static_cast<size_t>(y) * w + x;
            const float C = P->lumr * (src[at * 3] * kInv) + P->lumg * (src[at * 3 + 1] * kInv) +
                            P->lumb * (src[at * 3 + 2] * kInv);
            float Sx = 0, Sy = 0, Nx = 0, Ny = 0;
            for (int dy = std::max(-R, -y); dy <= std::min(R, h - 1 - y); ++dy)
            {
                // The half width of each window row comes from the block's table, centred at index
                // 500, so the block must hold the table for this radius before the call. Rows and
                // columns outside the image are dropped, not mirrored or repeated.
                const int hw = P->lx[500 + dy];
                for (int dx = std::max(-hw, -x); dx <= std::min(hw, w - 1 - x); ++dx)
                {
                    const float d = C - L[static_cast<size_t>(y + dy) * w + x + dx];
                    Sx += d * a(dx);
                    Sy += d * a(dy);
                    Nx += std::fabs(a(dx));
                    Ny += std::fabs(a(dy));
                }
            }
            // Dividing by the summed absolute weights makes the result independent of R as a
            // factor and of how much of the window was clipped. When the sum is 0, as in an image
            // one pixel wide, the numerator is 0 too and the division is skipped.
            const float gx = Nx > 0 ? 5.0f * Sx / Nx : Sx, gy = Ny > 0 ? 5.0f * Sy / Ny : Sy;
            const float D = std::fabs(gx) + std::fabs(gy);
            // Anything above 1 is saturated before the conversion, so the index stays in 16 bits.
            // D = 0.25 gives 16383, or 49151 when inverted.
            int i = inverted ? (D > 1 ? 0 : static_cast<int>((1.0f - D) * 65535.0f))
                             : (D > 1 ? 65535 : static_cast<int>(D * 65535.0f));
            out[at] = static_cast<unsigned short>(
                static_cast<int>(std::pow(static_cast<float>(i) * kInv, gamma) * 65535.0f));
        }
    return out;
}

// Runs the engine's local contrast with the settings the blend filters use for their inner call.
// All changes go to a private copy of the block, so P still holds the table and sliders that
// GradientPlane needs.
Image ContrastCopy(bool soften, const Image& src, int w, int h, const MP_Params* P)
{
    ParamsPtr Q = CopyParams(P);
    Q->p[0][0] = 0.1f;
    // The inner call needs a table for its own radius, not the one belonging to the gradient. It
    // has to be rebuilt on the copy before the call below.
    MP_setKernelSuperquadricTable(
        static_cast<int>(50.0f * Q->previewscalingfactor * Q->unit_kernel_multiplier), Q.get());
    Q->p[1][0] = soften ? 0.0f : 1.0f;
    // The blend filters carry their curve in row 4, whereas the inner filter is handed it in row
    // 2. The whole row is copied, and row 3 stays as the caller set it.
    std::memcpy(Q->p[2], P->p[4], sizeof(Q->p[2]));
    Image in = src, out(src.size());
    EXPECT_EQ(MP_calcPixelLocalContrast(w, h, in.data(), out.data(), 6, 6, Q.get()), 0);
    return out;
}

// Mixes source and contrast copy per pixel, with the gradient plane times the strength as alpha.
// The soften flag also selects the inverted plane.
Image BlendReference(bool soften, const Image& src, int w, int h, const MP_Params* P)
{
    const std::vector<unsigned short> g = GradientPlane(soften, src, w, h, P);
    const Image con = ContrastCopy(soften, src, w, h, P);
    const int e = static_cast<int>(16384.0f * P->p[2][0]);
    Image out(src.size());
    for (size_t i = 0; i < g.size(); ++i)
    {
        // The plane is cut from 16 to 14 bits, so alpha peaks at 16383 even at strength 1 and a
        // trace of the source remains. With strength 0.75, e is 12288 and a plane value of 65535
        // gives alpha 12287.
        const int alpha = ((g[i] >> 2) * e) >> 14;
        for (int c = 0; c < 3; ++c)
            out[i * 3 + c] = static_cast<unsigned short>(
                (src[i * 3 + c] * (16384 - alpha) + con[i * 3 + c] * alpha) >> 14);
    }
    return out;
}

// The table radius passed to MakeParams follows the slider and is at least 1, in line with
// GradientRadius. Row 4 receives the curve that ContrastCopy moves to row 2.
ParamsPtr BlendParams(float radius, float konturen, float strength)
{
    ParamsPtr P = MakeParams(std::max(1, static_cast<int>(50.0f * radius)));
    Sliders(P.get(), {radius, konturen, strength, 0.223f});
    SetCurve(P.get(), 4, kBumpy);
    return P;
}

// Works in stages per pixel: a gradient from blurred luminance, a colour mean along two crossing
// lines, a push away from that mean, two limiters, and finally a mix back towards the source
// colour direction.
Image SharpenReference(const Image& src, int w, int h, const MP_Params* P)
{
    const int r = static_cast<int>(P->p[0][0] * 24.0f * P->previewscalingfactor) + 1;
    const float k = std::sqrt(P->p[1][0]) * 4.0f;
    // The percentage is truncated to a whole number first, and the size never drops below 3. For w
    // = 25 and a slider of 0.1 the product is 1.875, so 3 is used.
    const int K =
        std::max(3, static_cast<int>(static_cast<float>(w) * 0.75f *
                                     static_cast<float>(static_cast<int>(P->p[2][0] * 100.0f)) / 100.0f));
    const float d = P->p[3][0], q = P->p[4][0], kappa = P->p[5][0];
    const int wr = static_cast<int>(P->lumr * 16384.0f), wg = static_cast<int>(P->lumg * 16384.0f),
              wb = static_cast<int>(P->lumb * 16384.0f);
    std::vector<uint16_t> Pl(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < Pl.size(); ++i)
        Pl[i] = static_cast<uint16_t>((src[i * 3] * wr + src[i * 3 + 1] * wg + src[i * 3 + 2] * wb) >> 14);
    // The blur runs in place on a copy because the unblurred plane is still needed for the local
    // activity and for the luminance limiter.
    std::vector<uint16_t> B = Pl;
    EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(K, 3, w, h, B.data(), B.data(), 2, 2), 0);
    const int hw = std::max(1, r / 2);
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t at = static_cast<size_t>(y) * w + x;
            float c[3];
            for (int ch = 0; ch < 3; ++ch)
                c[ch] = src[at * 3 + ch] * kInv;
            long long Gx = 0, Gy = 0;
            int count = 0;
            for (int dy = std::max(-hw, -y); dy <= std::min(hw, h - 1 - y); ++dy)
                for (int dx = std::max(-hw, -x); dx <= std::min(hw, w - 1 - x); ++dx)
                {
                    const int diff = B[at] - B[at + static_cast<ptrdiff_t>(dy) * w + dx];
                    // Both sides add up to right minus left, and below minus above, so the vector
                    // points towards the brighter side. The centre row and column add nothing but
                    // still count in the divisor.
                    Gx += dx < 0 ? diff : dx > 0 ? -diff : 0;
                    Gy += dy < 0 ? diff : dy > 0 ? -diff : 0;
                    ++count;
                }
            const float F = 0.0030518044f / static_cast<float>(count) * static_cast<float>(r) * k;
            const float gx = Gx * F, gy = Gy * F;
            // The step count is the square root of the line length 2|g|. For gx = 8 and gy = 0 the
            // length is 16, so z = 4 and each line gets 5 samples. The minimum of 1 keeps t from
            // dividing by zero.
            const int z = std::max(
                1, static_cast<int>(std::sqrt(std::sqrt((2 * gx) * (2 * gx) + (2 * gy) * (2 * gy)))));
            int A[3] = {0, 0, 0};
            for (int i = 0; i <= z; ++i)
            {
                const float t = static_cast<float>(i) / static_cast<float>(z);
                const float mx = static_cast<float>(w - 1), my = static_cast<float>(h - 1);
                // The first line runs along the gradient from -g to +g; the second is the same
                // line turned by a right angle. Both add into the same three sums, and positions
                // are clamped to the image.
                MP_tex2D16intBilinearAddToInt(w, h, src.data(), &A[0], &A[1], &A[2],
                                              std::clamp(x - gx + 2.0f * gx * t, 0.0f, mx),
                                              std::clamp(y - gy + 2.0f * gy * t, 0.0f, my));
                MP_tex2D16intBilinearAddToInt(w, h, src.data(), &A[0], &A[1], &A[2],
                                              std::clamp(x - gy + 2.0f * gy * t, 0.0f, mx),
                                              std::clamp(y + gx - 2.0f * gx * t, 0.0f, my));
            }
            long long rho = 0;
            int n5 = 0;
            for (int dy = std::max(-2, -y); dy <= std::min(2, h - 1 - y); ++dy)
                for (int dx = std::max(-2, -x); dx <= std::min(2, w - 1 - x); ++dx, ++n5)
                    rho += std::abs(Pl[at] - Pl[at + static_cast<ptrdiff_t>(dy) * w + dx]);
            // Interpolates between 1 and the root of the mean 5x5 difference. With q = 0 the
            // sharpening has full weight everywhere; with q = 1 it fades out in smooth areas.
            const float wr2 =
                (std::sqrt(static_cast<float>(rho) / static_cast<float>(n5) * kInv) - 1.0f) * q + 1.0f;
            float t[3], u[3];
            for (int ch = 0; ch < 3; ++ch)
            {
                // Two lines of z + 1 samples make 2z + 2 values. The next line moves the pixel
                // away from their mean: with k = 2, a pixel of 0.5 and a mean of 0.4 give 0.7.
                const float m = A[ch] * (kInv / static_cast<float>(2 * z + 2));
                t[ch] = c[ch] * (1.0f - wr2) + (c[ch] - (m - c[ch]) * k) * wr2;
            }
            // Limits large luminance changes. With d = 1 a change of 0.2 leaves 0.8 cubed, or
            // 0.512, of the sharpened colour; with d = 0 e is 1 and nothing is held back.
            float e = 1.0f - std::fabs(P->lumr * t[0] + P->lumg * t[1] + P->lumb * t[2] - Pl[at] * kInv);
            e = e * e * e * d + (1.0f - d);
            for (int ch = 0; ch < 3; ++ch)
                u[ch] = c[ch] * (1.0f - e) + t[ch] * e;
            // Black has no colour direction, so the grey diagonal stands in and the division by a
            // zero length is avoided.
            float n[3] = {0.57734996f, 0.57734996f, 0.57734996f};
            const float len2 = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
            if (len2 > 0)
                for (int ch = 0; ch < 3; ++ch)
                    n[ch] = c[ch] / std::sqrt(len2);
            float l = P->lumr * n[0] + P->lumg * n[1] + P->lumb * n[2];
            if (l <= 0)
                l = 0.001f;
            // Scales the source direction until its luminance equals that of the sharpened colour,
            // weighted by kappa. A kappa of 1 keeps the source's channel ratios, a kappa of 0
            // keeps u as it is.
            const float W = (P->lumr * u[0] + P->lumg * u[1] + P->lumb * u[2]) / l * kappa;
            for (int ch = 0; ch < 3; ++ch)
                out[at * 3 + ch] = Sample(n[ch] * W + u[ch] * (1.0f - kappa));
        }
    return out;
}

class Gradient : public FilterTest
{
};
} // namespace

TEST_F(Gradient, SoftenAndHDSharpenMatchTheFormulasBitForBit)
{
    struct Case
    {
        bool soften;
        float radius, konturen, strength;
    };
    // The last case has radius 0 and reaches the lower clamp of GradientRadius. The 1-pixel sizes
    // below reach the zero divisor guards, and the small ones clip the window on both sides.
    const Case cases[] = {{true, 0.125f, 0.5f, 0.75f},
                          {true, 0.04f, 0.9f, 1.0f},
                          {false, 0.125f, 0.5f, 0.75f},
                          {false, 0.06f, 0.2f, 0.4f},
                          {true, 0.0f, 0.5f, 0.5f}};
    const int sizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {7, 7}, {30, 21}};
    for (const Case& c : cases)
        for (const auto& size : sizes)
            for (int threads : {1, 3, 8})
            {
                const int w = size[0], h = size[1];
                MP_UI_SetIdealThreadCount(threads);
                ParamsPtr P = BlendParams(c.radius, c.konturen, c.strength);
                const Image src = Noise(w, h, static_cast<unsigned>(w * 13 + h));
                // The output starts at 9 so that a pixel left unwritten shows up as a mismatch,
                // and the reference reads src, not the buffer handed to the kernel.
                Image in = src, out(src.size(), 9);
                const char* name = c.soften ? "MP_calcPixelGradientSoften" : "MP_calcPixelGradientHDSharpen";
                ASSERT_EQ(RunKernel(name, in, out, w, h, P.get()), 0);
                ASSERT_EQ(out, BlendReference(c.soften, src, w, h, P.get()))
                    << name << " r " << c.radius << " " << w << "x" << h << " threads " << threads;
            }
}

TEST_F(Gradient, StrengthZeroFlatAreasAndEdges)
{
    const int w = 24, h = 24;
    for (bool soften : {true, false})
    {
        const char* name = soften ? "MP_calcPixelGradientSoften" : "MP_calcPixelGradientHDSharpen";
        // Strength 0: the source exactly.
        {
            ParamsPtr P = BlendParams(0.06f, 0.5f, 0.0f);
            Image src = Noise(w, h), out(src.size());
            ASSERT_EQ(RunKernel(name, src, out, w, h, P.get()), 0);
            EXPECT_EQ(out, src) << name;
        }
        // A flat image: HDSharpen unchanged; Soften takes the contrast copy with the full alpha.
        {
            const float s = 0.6f;
            ParamsPtr P = BlendParams(0.06f, 0.5f, s);
            Image src = Constant(w, h, 30000, 20000, 10000), out(src.size());
            const Image con = ContrastCopy(soften, src, w, h, P.get());
            ASSERT_EQ(RunKernel(name, src, out, w, h, P.get()), 0);
            // At s = 0.6 this is 16383 * 9830 >> 14 = 9829. The centre pixel is checked because
            // its window lies inside the image, where the signed weights cancel.
            const int alpha = (16383 * static_cast<int>(16384 * s)) >> 14;
            const size_t at = (12 * w + 12) * 3;
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(out[at + c],
                          soften ? (src[at + c] * (16384 - alpha) + con[at + c] * alpha) >> 14 : src[at + c])
                    << name;
        }
        // A hard vertical edge: Soften keeps the source there, HDSharpen blends the copy by s.
        {
            const float s = 0.8f;
            ParamsPtr P = BlendParams(0.06f, 0.5f, s);
            Image src = Constant(w, h, 2000, 2000, 2000);
            for (int y = 0; y < h; ++y)
                for (int x = w / 2; x < w; ++x)
                    for (int c = 0; c < 3; ++c)
                        src[(y * w + x) * 3 + c] = 60000;
            Image out(src.size());
            const Image con = ContrastCopy(soften, src, w, h, P.get());
            ASSERT_EQ(RunKernel(name, src, out, w, h, P.get()), 0);
            // The first bright pixel right of the edge. The left half of its window differs by
            // about 0.885, so the gradient is about 5 * 0.885 / 2 = 2.2 and saturates.
            const size_t at = (12 * w + w / 2) * 3;
            const int alpha = soften ? 0 : (16383 * static_cast<int>(16384 * s)) >> 14;
            EXPECT_EQ(out[at], (src[at] * (16384 - alpha) + con[at] * alpha) >> 14) << name;
        }
    }
}

TEST_F(Gradient, BlockRestoredAndProgressSplitInHalves)
{
    MP_UI_SetIdealThreadCount(1);
    ParamsPtr P = BlendParams(0.06f, 0.5f, 0.7f);
    const ParamsPtr before = CopyParams(P.get());
    // 200 rows, one thread: 3 gradient packs in the first half, the local contrast in the second.
    Image src = Noise(6, 200), out(src.size());
    ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelGradientSoften", 6, 200, src.data(), out.data(), 6, 6, P.get(),
                                  4, 0.0f, 1.0f),
              0);
    EXPECT_EQ(std::memcmp(P.get(), before.get(), sizeof(MP_Params)), 0);
    // A fatal check, since the lines below index the first three posts and the loop needs at least
    // one more.
    ASSERT_GE(Posts().size(), 4u);
    EXPECT_FLOAT_EQ(Posts()[0].value, 66.0f / 200.0f * 0.5f);
    EXPECT_FLOAT_EQ(Posts()[2].value, 0.5f);
    for (size_t i = 3; i < Posts().size(); ++i)
        EXPECT_GT(Posts()[i].value, 0.5f);
    EXPECT_FLOAT_EQ(Posts().back().value, 1.0f);
}

TEST_F(Gradient, FailedLocalContrastLeavesDestAndBlock)
{
    // Float plane, gradient plane and contrast image are the driver's; the fourth allocation is the
    // local contrast's luminance plane.
    for (const char* name : {"MP_calcPixelGradientSoften", "MP_calcPixelGradientHDSharpen"})
    {
        ParamsPtr P = BlendParams(0.06f, 0.5f, 0.7f);
        const ParamsPtr before = CopyParams(P.get());
        Image src = Noise(8, 8), dst(src.size(), 321);
        const Image untouched = dst;
        // Three allocations succeed and the next one fails. The check after the run is an EXPECT,
        // so the reset to -1 is reached even when it does not hold; an ASSERT would leave the
        // failure armed.
        MP::SetFilterAllocFailure(3);
        EXPECT_EQ(RunKernel(name, src, dst, 8, 8, P.get()), -1) << name;
        MP::SetFilterAllocFailure(-1);
        EXPECT_EQ(dst, untouched) << name;
        EXPECT_EQ(std::memcmp(P.get(), before.get(), sizeof(MP_Params)), 0) << name;
    }
}

TEST_F(Gradient, SharpenMatchesTheFormulasAndKeepsFlatAreas)
{
    const int sizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {3, 3}, {25, 19}};
    for (const auto& size : sizes)
        for (int threads : {1, 3, 8})
        {
            const int w = size[0], h = size[1];
            MP_UI_SetIdealThreadCount(threads);
            ParamsPtr P = MakeParams();
            // The last three sliders are all above 0, so the activity weight, the luminance
            // limiter and the colour direction mix all take part in the comparison.
            Sliders(P.get(), {0.3f, 0.5f, 0.1f, 0.6f, 0.4f, 0.5f});
            const Image src = Noise(w, h, static_cast<unsigned>(w + h));
            Image in = src, out(src.size(), 2);
            ASSERT_EQ(RunKernel("MP_calcPixelGradientSharpen", in, out, w, h, P.get()), 0);
            ASSERT_EQ(out, SharpenReference(src, w, h, P.get())) << w << "x" << h << " threads " << threads;
        }
    // Flat: the path mean is the pixel, so only the 0..1 conversion remains.
    ParamsPtr P = MakeParams();
    // With rows 3 to 5 at 0, both wr2 and e are 1 and kappa is 0, which leaves the plain push away
    // from the mean at its strongest, k = 4.
    Sliders(P.get(), {0.5f, 1.0f, 0.2f, 0.0f, 0.0f, 0.0f});
    Image flat = Constant(10, 8, 40000, 30000, 20000), out(flat.size());
    ASSERT_EQ(RunKernel("MP_calcPixelGradientSharpen", flat, out, 10, 8, P.get()), 0);
    for (size_t i = 0; i < flat.size(); ++i)
        ASSERT_EQ(out[i], Sample(flat[i] * kInv)) << i;
}
