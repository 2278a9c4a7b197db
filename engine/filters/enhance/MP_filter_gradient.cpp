// Gradient-steered filters. GradientSoften and GradientHDSharpen measure the local luminance gradient
// (inverted for the softening), render a contrast-lowered or contrast-raised copy with the local
// contrast filter and blend it in by the gradient, so that only flat areas are smoothed or only edges
// sharpened. GradientSharpen sharpens every pixel against the mean of the image sampled along and
// across the gradient of a blurred luminance plane.
#include "filters/enhance/MP_filter_gradient.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_blur.h"
#include "sampling/MP_interpol.h"

using MP::GradientVars;
using MP::kInv65535;

namespace
{
// Row 0 holds the signed weights and row 1 their magnitudes. The pointer is centred, so it is
// indexed by offsets from -(R + 1) to R + 1.
inline const float* WeightRow(int row)
{
    return localexp + static_cast<size_t>(row) * MP_LOCALEXP_SIDE + MP::kGradientRowCentre;
}

// Measures the luminance slope around a pixel in x and y by weighting differences with the sign of
// their offset, so a ramp adds up while a pattern symmetric about the pixel cancels. The result
// goes through the gamma table into the gradient plane. Needs FillGradientWeightRows, the table
// and the luminance plane to be ready.
template <bool Inverted> void GradientRows(TaskFuncParams tp)
{
    const GradientVars* v = static_cast<const GradientVars*>(tp.vars);
    const MP_Params* params = static_cast<const MP_Params*>(tp.ptr_c);
    const int w = v->width, h = v->height;
    const int R = std::clamp(v->radius, 1, 50);
    const float* a = WeightRow(0);
    const float* absA = WeightRow(1);
    int half[101];
    for (int dy = -R; dy <= R; ++dy)
        half[dy + 50] = std::min(MP::WindowHalfWidth(params, dy), R + 1); // inside the weight rows
    const float lr = params->lumr, lg = params->lumg, lb = params->lumb;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const int top = std::max(-R, -y), bottom = std::min(R, h - 1 - y);
        for (int x = 0; x < w; ++x)
        {
            const size_t at = static_cast<size_t>(y) * w + x;
            const unsigned short* px = v->src + at * 3;
            const float C = lr * (px[0] * kInv65535) + lg * (px[1] * kInv65535) + lb * (px[2] * kInv65535);
            float Sx = 0.0f, Sy = 0.0f, Nx = 0.0f, Ny = 0.0f;
            for (int dy = top; dy <= bottom; ++dy)
            {
                const int hw = half[dy + 50];
                const int left = std::max(-hw, -x), right = std::min(hw, w - 1 - x);
                const float* row = v->lumPlane + static_cast<size_t>(y + dy) * w + x;
                const float ay = a[dy], aay = absA[dy];
                for (int dx = left; dx <= right; ++dx)
                {
                    const float d = C - row[dx];
                    Sx += d * a[dx];
                    Sy += d * ay;
                    Nx += absA[dx];
                    Ny += aay;
                }
            }
            // Normalised by the weights that fell inside the image, so borders are not weakened. A
            // ramp of 0.1 per pixel with R = 1 and half widths of 1 gives |gx| = 5 * 0.1 = 0.5. If
            // the window has a single column, Nx is 0 and so is Sx.
            const float gx = Nx > 0.0f ? 5.0f * Sx / Nx : Sx;
            const float gy = Ny > 0.0f ? 5.0f * Sy / Ny : Sy;
            const float D = std::fabs(gx) + std::fabs(gy);
            // The sum of both slopes saturates at 1, which keeps the table index in 0..65535.
            // Inversion happens before the gamma, so flat areas get the full value in the
            // softening.
            int i;
            if (Inverted)
                i = D > 1.0f ? 0 : static_cast<int>((1.0f - D) * 65535.0f);
            else
                i = D > 1.0f ? 65535 : static_cast<int>(D * 65535.0f);
            v->gradient[at] = static_cast<unsigned short>(static_cast<int>(MP_temp_table[i] * 65535.0f));
        }
    }
}
} // namespace

namespace MP
{
// Writes the two weight rows into the first rows of localexp, overwriting what another filter left
// there, so it has to run after any such use and before the gradient tasks. The weight is R / (|d|
// + 1): for R = 4 it is 2 at distance 1 and 0.8 at distance 4. The centre is 0 because it has no
// direction.
void FillGradientWeightRows(int radius)
{
    const int R = std::clamp(radius, 1, 50);
    float* a = localexp + kGradientRowCentre;
    float* absA = localexp + MP_LOCALEXP_SIDE + kGradientRowCentre;
    for (int d = -(R + 1); d <= R + 1; ++d)
    {
        const float mag = static_cast<float>(R) / static_cast<float>(std::abs(d) + 1);
        a[d] = d == 0 ? 0.0f : (d > 0 ? mag : -mag);
        absA[d] = d == 0 ? 0.0f : mag;
    }
}
} // namespace MP

// Reads nothing but gamma from the settings, which is why it may run before the sizes and buffers
// are set.
void MP_TaskPre1_calcPixelGradient(TaskFuncParams tp)
{
    const GradientVars* v = static_cast<const GradientVars*>(tp.vars);
    const int end = std::min(tp.y_end, 65536);
    for (int i = tp.y_start; i < end; ++i)
        MP_temp_table[i] = std::pow(static_cast<float>(i) * kInv65535, v->gamma);
}

void MP_TaskPre2_calcPixelGradient(TaskFuncParams tp)
{
    const GradientVars* v = static_cast<const GradientVars*>(tp.vars);
    const MP::LumWeights q = MP::QWeights(static_cast<const MP_Params*>(tp.ptr_c), 16384.0f);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * v->width;
        const unsigned short* s = v->src + row * 3;
        float* out = v->lumPlane + row;
        // The weights are scaled by 16384, and the shift by 14 takes that factor out again.
        for (int x = 0; x < v->width; ++x, s += 3)
            out[x] = static_cast<float>((s[0] * q.r + s[1] * q.g + s[2] * q.b) >> 14) * kInv65535;
    }
}

void MP_Task_calcPixelCalcGradient(TaskFuncParams tp)
{
    GradientRows<false>(tp);
}

void MP_Task_calcPixelCalcInvertedGradient(TaskFuncParams tp)
{
    GradientRows<true>(tp);
}

namespace
{
TaskFuncParams TaskParams;
GradientVars GradientParamsV;

// Settings of the final blend. The strength and the blend factors are integers in which 16384
// stands for 1.
struct BlendVars
{
    int width;
    int e; // (int)(16384 s)
    const unsigned short* src;
    const unsigned short* contrast;
    const unsigned short* gradient;
    unsigned short* dst;
};
BlendVars BlendParamsV;

void MP_Taskblend_calcPixelGradientReduced(TaskFuncParams tp)
{
    const BlendVars* v = static_cast<const BlendVars*>(tp.vars);
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < v->width; ++x)
        {
            const size_t at = static_cast<size_t>(y) * v->width + x;
            // The gradient is cut to 14 bits before the product so that it fits an int. A gradient
            // of 32768 with e = 8192 gives 8192 * 8192 >> 14 = 4096, a quarter of the contrast
            // copy. A gradient of 0 returns the source unchanged.
            const int alpha = ((v->gradient[at] >> 2) * v->e) >> 14;
            for (int c = 0; c < 3; ++c)
                v->dst[at * 3 + c] = static_cast<unsigned short>(
                    (v->src[at * 3 + c] * (16384 - alpha) + v->contrast[at * 3 + c] * alpha) >> 14);
        }
}

struct ParamsFree
{
    void operator()(MP_Params* p) const { std::free(p); }
};

// GradientSoften (inverted gradient, contrast lowered) and GradientHDSharpen (plain, raised).
int RunGradientBlend(bool soften, unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                     unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    float maskRow[MP_MAX_PARAMETERSETS];
    // The mask row is set aside because the nested call expects it in row 2, not in row 4.
    std::memcpy(maskRow, params->p[4], sizeof(maskRow));
    float* lumPlane = static_cast<float*>(MP::FilterMalloc(pixels * sizeof(float)));
    // Each allocation is tried only if the one before it succeeded. These buffers carry data
    // across steps, so they are allocated separately and not taken from scratch memory.
    unsigned short* gradient =
        lumPlane ? static_cast<unsigned short*>(MP::FilterMalloc(pixels * 2)) : nullptr;
    unsigned short* contrast =
        gradient ? static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6)) : nullptr;
    // The whole block is restored after the local contrast call borrows it.
    std::unique_ptr<MP_Params, ParamsFree> saved(static_cast<MP_Params*>(std::malloc(sizeof(MP_Params))));
    if (!lumPlane || !gradient || !contrast || !saved)
    {
        std::free(lumPlane);
        std::free(gradient);
        std::free(contrast);
        return -1;
    }
    const float konturen = MP::SliderRow(params, 1);
    const float g = 0.75f * (soften ? konturen : 1.0f - konturen);
    std::memset(&GradientParamsV, 0, sizeof(GradientParamsV));
    // Squaring g gives finer control at the low end: a slider at 0.5 gives g = 0.375 and a gamma
    // of about 0.56. The 0.001 keeps gamma above zero, so the table entry for 0 stays 0 and does
    // not become pow(0, 0) = 1.
    GradientParamsV.gamma = g * g * 4.0f + 0.001f;
    std::memcpy(saved.get(), params, sizeof(MP_Params));
    TaskParams.ptr_c = params;
    TaskParams.vars = &GradientParamsV;
    MP::RunLutSlices(MP_TaskPre1_calcPixelGradient, TaskParams);

    // Row 0 is read here, before p[0][0] is overwritten for the nested call. The limit of 50
    // matches the half-width array in GradientRows.
    const int R = std::clamp(static_cast<int>(50.0f * MP::SliderRow(params, 0) *
                                              params->previewscalingfactor * params->unit_kernel_multiplier),
                             1, 50);
    GradientParamsV.width = w;
    GradientParamsV.height = h;
    GradientParamsV.radius = R;
    GradientParamsV.src = src;
    GradientParamsV.lumPlane = lumPlane;
    GradientParamsV.gradient = gradient;
    MP::RunOnePack(MP_TaskPre2_calcPixelGradient, TaskParams, h);
    MP::FillGradientWeightRows(R);

    // The gradient pass reports over the first half of the span; the start is then moved on so
    // that later steps report over the second half.
    MP::_progressdelta *= 0.5f;
    MP::RunPacks(soften ? MP_Task_calcPixelCalcInvertedGradient : MP_Task_calcPixelCalcGradient, TaskParams,
                 h, 1);
    MP::_progressstart += MP::_progressdelta;
    // The gradient plane is complete and nothing below reads the luminance plane, so its memory is
    // released before the local contrast runs.
    std::free(lumPlane);

    // From here to the restore the block holds the settings of the nested filter: a fixed radius
    // slider, contrast at 0 for softening or 1 for sharpening, and the mask row. No slider of this
    // filter may be read in between.
    params->p[0][0] = 0.1f;
    MP_setKernelSuperquadricTable(
        static_cast<int>(50.0f * params->previewscalingfactor * params->unit_kernel_multiplier), params);
    params->p[1][0] = soften ? 0.0f : 1.0f;
    std::memcpy(params->p[2], maskRow, sizeof(maskRow));
    const int contrastResult =
        MP_calcPixelLocalContrast(width, height, src, contrast, srcPixelBytes, dstPixelBytes, params);
    std::memcpy(params, saved.get(), sizeof(MP_Params));
    // Without its buffers the local contrast wrote nothing: blending its image would put garbage in dest.
    if (contrastResult != 0)
    {
        std::free(gradient);
        std::free(contrast);
        return -1;
    }

    // Row 2 held the mask row during the nested call, so the strength can be read only now that
    // the block is restored.
    BlendParamsV = {w, static_cast<int>(16384.0f * MP::SliderRow(params, 2)), src, contrast, gradient, dst};
    TaskParams.ptr_c = params;
    TaskParams.vars = &BlendParamsV;
    MP::RunPacks(MP_Taskblend_calcPixelGradientReduced, TaskParams, h, 0);
    std::free(gradient);
    std::free(contrast);
    return 0;
}

// ---- GradientSharpen --------------------------------------------------------------------------------

struct SharpenVars
{
    int width;
    int height;
    int r;       // path radius
    float k;     // strength
    float damp;  // luminance damping d
    float rough; // roughness weighting q
    float keep;  // colour keeping
    float lumr, lumg, lumb;
    MP::LumWeights q14;
    const unsigned short* src;
    unsigned short* plane;   // P
    unsigned short* blurred; // B
    unsigned short* out;     // U
};
SharpenVars SharpenParamsV;

void MP_TaskPre2_calcPixelGradientSharpen(TaskFuncParams tp)
{
    const SharpenVars* v = static_cast<const SharpenVars*>(tp.vars);
    MP::LumPlaneRows(v->src, v->plane, v->width, tp.y_start, tp.y_end, v->q14, nullptr);
}

// Sharpens a pixel against the mean of a cross of samples laid along and across the gradient, then
// scales the change by roughness and luminance damping and finally restores the source colour as
// far as asked. It writes to a separate image, as neighbours still read the source.
void MP_Task_calcPixelGradientSharpenReduced(TaskFuncParams tp)
{
    const SharpenVars* v = static_cast<const SharpenVars*>(tp.vars);
    const int w = v->width, h = v->height;
    const int hw = std::max(1, v->r / 2);
    const float lr = v->lumr, lg = v->lumg, lb = v->lumb;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t at = static_cast<size_t>(y) * w + x;
            const unsigned short* px = v->src + at * 3;
            const float c[3] = {px[0] * kInv65535, px[1] * kInv65535, px[2] * kInv65535};
            // Gradient on the blurred plane.
            const int top = std::max(-hw, -y), bottom = std::min(hw, h - 1 - y);
            const int left = std::max(-hw, -x), right = std::min(hw, w - 1 - x);
            const int J = v->blurred[at];
            long long Gx = 0, Gy = 0;
            for (int dy = top; dy <= bottom; ++dy)
            {
                const unsigned short* row = v->blurred + static_cast<size_t>(y + dy) * w + x;
                for (int dx = left; dx <= right; ++dx)
                {
                    const int d = J - row[dx];
                    // The signs make the vector point towards the brighter side: on a ramp rising
                    // to the right both halves of the window add positive amounts.
                    Gx += dx < 0 ? d : (dx > 0 ? -d : 0);
                    Gy += dy < 0 ? d : (dy > 0 ? -d : 0);
                }
            }
            const int count = (bottom - top + 1) * (right - left + 1);
            // Dividing by the pixel count makes the length independent of window size and of
            // clipping at the borders. For r = 10, k = 2 and a ramp of 100 units per pixel, Gx is
            // 33000 over 121 pixels and gx about 16.6, so the path spans 33 pixels.
            const float F = 0.0030518044f / static_cast<float>(count) * static_cast<float>(v->r) * v->k;
            const float gx = static_cast<float>(Gx) * F, gy = static_cast<float>(Gy) * F;
            // The number of steps is the square root of the path length, so long paths are sampled
            // sparsely: 33 pixels give z = 5. The minimum of 1 keeps the division by z valid on
            // flat ground, where all samples fall on the pixel itself and nothing is sharpened.
            const int z = std::max(1, static_cast<int>(std::sqrt(
                                          std::sqrt((2.0f * gx) * (2.0f * gx) + (2.0f * gy) * (2.0f * gy)))));
            // Path samples along and across the gradient.
            int A[3] = {0, 0, 0};
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float zf = static_cast<float>(z);
            // Path points are clamped to the image before the fetch: the fetch's own clamping keeps
            // the fraction of a point outside, which would extrapolate beyond the sample range.
            const float maxX = static_cast<float>(w - 1), maxY = static_cast<float>(h - 1);
            for (int i = 0; i <= z; ++i)
            {
                const float t = static_cast<float>(i) / zf;
                MP_tex2D16intBilinearAddToInt(w, h, v->src, &A[0], &A[1], &A[2],
                                              std::clamp(fx - gx + 2.0f * gx * t, 0.0f, maxX),
                                              std::clamp(fy - gy + 2.0f * gy * t, 0.0f, maxY));
                // The second path runs along (gy, -gx), at right angles to the first and equally
                // long.
                MP_tex2D16intBilinearAddToInt(w, h, v->src, &A[0], &A[1], &A[2],
                                              std::clamp(fx - gy + 2.0f * gy * t, 0.0f, maxX),
                                              std::clamp(fy + gx - 2.0f * gx * t, 0.0f, maxY));
            }
            // Both paths include their end points, so there are 2 * (z + 1) samples.
            const float pathScale = kInv65535 / static_cast<float>(2 * z + 2);
            // Roughness of the 5 x 5 neighbourhood.
            const int P0 = v->plane[at];
            long long rho = 0;
            int n5 = 0;
            for (int dy = std::max(-2, -y); dy <= std::min(2, h - 1 - y); ++dy)
                for (int dx = std::max(-2, -x); dx <= std::min(2, w - 1 - x); ++dx)
                {
                    rho +=
                        std::abs(P0 - static_cast<int>(v->plane[at + static_cast<ptrdiff_t>(dy) * w + dx]));
                    ++n5;
                }
            // With q = 0 the factor is 1 everywhere; with q = 1 it is the root of the mean
            // difference, so smooth areas are hardly sharpened. A mean difference of 0.04 gives
            // 0.2 at q = 1 and 0.6 at q = 0.5. The centre is counted in n5, so the division is
            // valid.
            const float wr =
                (std::sqrt(static_cast<float>(rho) / static_cast<float>(n5) * kInv65535) - 1.0f) * v->rough +
                1.0f;
            float t[3], u[3];
            for (int ch = 0; ch < 3; ++ch)
            {
                const float m = static_cast<float>(A[ch]) * pathScale;
                // Moves the pixel away from the path mean by k times their difference, scaled by
                // wr.
                t[ch] = c[ch] * (1.0f - wr) + (c[ch] - (m - c[ch]) * v->k) * wr;
            }
            float e =
                1.0f - std::fabs(lr * t[0] + lg * t[1] + lb * t[2] - static_cast<float>(P0) * kInv65535);
            // The cube makes the factor fall quickly as the luminance change grows: a change of
            // 0.1 gives 0.729 at full damping and 0.86 at half. With damping at 0 the factor is 1.
            e = e * e * e * v->damp + (1.0f - v->damp);
            for (int ch = 0; ch < 3; ++ch)
                u[ch] = c[ch] * (1.0f - e) + t[ch] * e;
            // Black has no colour direction, so it falls back to the unit grey.
            float n[3] = {0.57734996f, 0.57734996f, 0.57734996f};
            const float len2 = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
            if (len2 > 0.0f)
            {
                const float len = std::sqrt(len2);
                for (int ch = 0; ch < 3; ++ch)
                    n[ch] = c[ch] / len;
            }
            // l is the luminance of the unit colour direction, and dividing by it makes n * W
            // carry the sharpened luminance in the source's hue. The floor avoids a division by
            // zero. keep mixes this with the freely sharpened colour.
            float l = lr * n[0] + lg * n[1] + lb * n[2];
            if (l <= 0.0f)
                l = 0.001f;
            const float W = (lr * u[0] + lg * u[1] + lb * u[2]) / l * v->keep;
            unsigned short* o = v->out + at * 3;
            for (int ch = 0; ch < 3; ++ch)
                o[ch] = MP::ToSample(n[ch] * W + u[ch] * (1.0f - v->keep));
        }
}
} // namespace

int MP_calcPixelGradientSoften(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                               unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    return RunGradientBlend(true, width, height, src, dst, srcPixelBytes, dstPixelBytes, params);
}

int MP_calcPixelGradientHDSharpen(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                  unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    return RunGradientBlend(false, width, height, src, dst, srcPixelBytes, dstPixelBytes, params);
}

int MP_calcPixelGradientSharpen(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                unsigned, unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    // The reference names the static block, so the tasks see what is set here; assigning an empty
    // value first clears the pointers of the previous run.
    SharpenVars& v = SharpenParamsV;
    v = SharpenVars{};
    v.width = w;
    v.height = h;
    v.r = static_cast<int>(MP::SliderRow(params, 0) * 24.0f * params->previewscalingfactor) + 1;
    v.r = std::clamp(v.r, 1, 50);
    v.k = std::sqrt(MP::SliderRow(params, 1)) * 4.0f;
    // The slider counts in whole percent of three quarters of the width: width 1000 with a slider
    // of 0.105 gives 10 % of 750, a kernel of 75. The kernel is at least 3.
    const int K =
        std::max(3, static_cast<int>(static_cast<float>(width) * 0.75f *
                                     static_cast<float>(static_cast<int>(MP::SliderRow(params, 2) * 100.0f)) /
                                     100.0f));
    v.damp = MP::SliderRow(params, 3);
    v.rough = MP::SliderRow(params, 4);
    v.keep = MP::SliderRow(params, 5);
    v.lumr = params->lumr;
    v.lumg = params->lumg;
    v.lumb = params->lumb;
    v.q14 = MP::QWeights(params, 16384.0f);
    v.src = src;
    v.plane = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 2));
    v.blurred = v.plane ? static_cast<unsigned short*>(MP::FilterMalloc(pixels * 2)) : nullptr;
    // The output comes from scratch memory, so unlike the two planes it is not freed on any exit.
    v.out = v.blurred ? static_cast<unsigned short*>(MP::FilterScratch(pixels * 6)) : nullptr;
    if (!v.plane || !v.blurred || !v.out)
    {
        std::free(v.plane);
        std::free(v.blurred);
        return -1;
    }
    TaskParams.ptr_c = params;
    TaskParams.vars = &v;
    MP::RunOnePack(MP_TaskPre2_calcPixelGradientSharpen, TaskParams, h);
    // The blur works in place, so it gets a copy and P stays unblurred.
    std::memcpy(v.blurred, v.plane, pixels * 2);
    // The blur takes memory of its own; without it the gradient would come from the unblurred plane.
    if (MP_MT_BlurUnsignedShortBufferKernelSize(K, 3, w, h, v.blurred, v.blurred, 2, 2) != 0)
    {
        std::free(v.plane);
        std::free(v.blurred);
        return -1;
    }
    // The blur may have borrowed the engine block; it only grows, so ask for it again.
    v.out = static_cast<unsigned short*>(MP_UpdateBuffer(pixels * 6));
    MP::RunPacks(MP_Task_calcPixelGradientSharpenReduced, TaskParams, h, 1);
    // Rows of dropped tasks hold another operation's data: a cancelled run leaves dest as it was.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, v.out, pixels * 6);
    std::free(v.plane);
    std::free(v.blurred);
    return 0;
}
