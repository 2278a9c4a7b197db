// Highlights, fog and bleach bypass: rolling bright pixels toward a log curve, pulling highlights down
// under a blurred mask, the fog chain (weighted points, light and shadow, local contrast) and the
// bleach bypass S-curve with its grey mixed in under a mask.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "filters/exposure/MP_filter_highlights.h"
#include "filters/exposure/MP_filter_colmap.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_blur.h"
#include "runtime/MP_enginelock.h"

namespace
{
using MP::kInv65535;

// Shared by the filters of this file together with TaskParamsV, so they must not run at the same
// time.
TaskFuncParams TaskParams;

struct Vars
{
    int width;
    int height;
    float lumr, lumg, lumb;
    // The exponent and the factor that makes the log curve end at 1 for a full sample.
    float e, norm;   // HighlightProtect curve
    float strength;  // HighlightProtect f, HighlightRecover s, BleachBypass d
    float q;         // HighlightRecover mask exponent
    float curve[12]; // BleachBypass S-curve points
    const float* maskRow;
    unsigned short* src;
    unsigned short* dst;
    unsigned short* mask;   // HighlightRecover mask plane
    unsigned short* colmap; // null unless the luminance comes from the colour map
};
Vars TaskParamsV;

// Sets the image, the buffers and the luminance weights. Curve, strength, mask and colour map
// fields keep their old values, so a filter has to set those it uses itself.
void Bind(MP_Params* params, unsigned width, unsigned height, unsigned short* src, unsigned short* dst)
{
    TaskParamsV.width = static_cast<int>(width);
    TaskParamsV.height = static_cast<int>(height);
    TaskParamsV.lumr = params->lumr;
    TaskParamsV.lumg = params->lumg;
    TaskParamsV.lumb = params->lumb;
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
}

// A value in 0..1 as a sample by truncation, limited so that odd preset values cannot overflow.
inline unsigned short Unit(float x)
{
    return MP::ToSample(x);
}

inline unsigned short Clamp16(float v)
{
    // The negated test sends NaN to 0 along with negative values. What remains is truncated, not
    // rounded.
    if (!(v > 0.0f))
        return 0;
    return v > 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(v));
}

// ---- HighlightProtect -----------------------------------------------------------------------------

void MP_TaskPre1_calcPixelHighlightProtect(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    // With a positive exponent the curve runs from 0 at black to 1 at full, since norm cancels
    // log(2)^e.
    for (int k = tp.y_start; k < tp.y_end; ++k)
        MP_temp_table[k] = std::pow(std::log(static_cast<float>(k) * kInv65535 + 1.0f), v->e) * v->norm;
}

// Mixes two results per pixel: the pixel scaled by a common factor A, and the log curve applied to
// each channel. Luminance cubed decides between them, so dark pixels stay almost unchanged.
void MP_Task_calcPixelHighlightProtect(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float f = v->strength;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
        const unsigned short* s = v->src + row;
        unsigned short* d = v->dst + row;
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            const float h = s[0] * kInv65535, l = s[1] * kInv65535, m = s[2] * kInv65535;
            const float t = v->lumr * h + v->lumg * l + v->lumb * m;
            // Black would divide by t = 0 below, and with weights adding up to 1 pure white would
            // make B zero. Both are passed through as they are.
            if (!(t > 0.0f && t < 1.0f))
            {
                d[0] = Unit(h);
                d[1] = Unit(l);
                d[2] = Unit(m);
                continue;
            }
            // The strength acts through the cube of luminance: at t = 0.5 only an eighth of f
            // applies.
            const float a = f * t * t * t;
            // B is the total distance of the channels from white. Used as weights, these distances
            // favour the darker channels, so A lowers saturated colours. For 0.9, 0.5, 0.1 the
            // weighted mean is about 0.287 instead of 0.5; a grey pixel gives A = 1 when the
            // luminance weights add up to 1.
            const float B = (1.0f - h) + (1.0f - l) + (1.0f - m);
            const float A =
                (1.0f - a) + a * ((1.0f - h) / B * h + (1.0f - l) / B * l + (1.0f - m) / B * m) / t;
            const float u = MP_temp_table[static_cast<int>(h * 65535.0f)];
            const float w = MP_temp_table[static_cast<int>(l * 65535.0f)];
            const float z = MP_temp_table[static_cast<int>(m * 65535.0f)];
            // C rescales the three curve values so that they add up to h + l + m again, before the
            // limit at 1. A zero sum has nothing to scale and uses 1.
            const float sum = u + w + z;
            const float C = sum > 0.0f ? (h + l + m) / sum : 1.0f;
            // The share of the log curve: 0.125 at t = 0.5 and close to 1 near white.
            const float o = t * t * t;
            d[0] = Unit(h * A * (1.0f - o) + std::min(1.0f, C * u) * o);
            d[1] = Unit(l * A * (1.0f - o) + std::min(1.0f, C * w) * o);
            d[2] = Unit(m * A * (1.0f - o) + std::min(1.0f, C * z) * o);
        }
    }
}

// ---- HighlightRecover -----------------------------------------------------------------------------

void MP_TaskPre1_calcPixelHighlightRecover(TaskFuncParams tp)
{
    // Fills two tables: the mask value of a luminance, x to the power q, and the darkened version
    // of a sample, x squared. The square takes 32768 to 16384.
    const Vars* v = static_cast<const Vars*>(tp.vars);
    for (int k = tp.y_start; k < tp.y_end; ++k)
    {
        const float x = static_cast<float>(k) * kInv65535;
        // Limited to a sample: the mask plane holds 16 bits.
        MP_itemp_table[k] = Clamp16(std::pow(x, v->q) * 65535.0f);
        MP_itemp2_table[k] = static_cast<int>(x * x * 65535.0f);
    }
}

void MP_TaskPre2_calcPixelHighlightRecover(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const MP::LumWeights w = MP::QWeights(static_cast<const MP_Params*>(tp.ptr_c), 16384.0f);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width);
        // The mask is read from the working image, not from the source, so each iteration responds
        // to what the previous one left.
        const unsigned short* s = v->dst + row * 3;
        unsigned short* out = v->mask + row;
        const unsigned short* c = v->colmap ? v->colmap + row * 3 : nullptr;
        for (int x = 0; x < v->width; ++x, s += 3)
        {
            int L;
            if (c)
            {
                // The colour map supplies separate Q15 weights for every pixel in place of the
                // fixed Q14 luminance weights.
                L = (s[0] * c[0] + s[1] * c[1] + s[2] * c[2]) >> 15;
                c += 3;
            }
            else
                L = (s[0] * w.r + s[1] * w.g + s[2] * w.b) >> 14;
            out[x] = static_cast<unsigned short>(MP_itemp_table[L & 0xffff]);
        }
    }
}

void MP_TaskLayer_calcPixelHighlightRecoverReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    // The strength in Q14, limited so that the conversion is defined and the product with the mask
    // fits 64 bits. NaN fails the comparison and gives 0.
    const float sq = v->strength * 16384.0f;
    const int64_t s14 = sq > -1.0e9f ? static_cast<int64_t>(std::min(sq, 1.0e9f)) : 0;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width);
        unsigned short* p = v->dst + row * 3;
        const unsigned short* mask = v->mask + row;
        for (int x = 0; x < v->width; ++x, p += 3)
        {
            // The share of the squared value in Q14: strength 1 under a full mask gives 16383. w
            // is the rest, and falls below 0 for strengths well above 1.
            const int64_t e = (s14 * mask[x]) >> 16;
            const int64_t w = 16384 - e;
            // A second weight, looked up from the pixel's brightness with green counted twice. It
            // is read before the loop below overwrites the samples in place.
            const int64_t vv = static_cast<int64_t>(MP_sqrt_table[(p[0] + 2 * p[1] + p[2]) >> 2] * 16384.0f);
            const int64_t a = 16384 - vv;
            for (int i = 0; i < 3; ++i)
            {
                const int64_t c = p[i];
                // The inner mix goes toward the squared value, the outer one fades that in by vv.
                // For c = 32768 with e = 8192 and vv = 8192, the inner mix gives 24576 and the
                // result is 28672.
                const int64_t out = (a * c + vv * ((w * c + e * MP_itemp2_table[c]) >> 14)) >> 14;
                p[i] = static_cast<unsigned short>(std::clamp<int64_t>(out, 0, 65535));
            }
        }
    }
}

// ---- BleachBypass ---------------------------------------------------------------------------------

void MP_TaskPre1_calcPixelBleachBypass(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    // The S-curve is turned into a gain by dividing each entry by its own position, so the pixel
    // task only multiplies. Entry 0 is divided by 1/65535 to avoid a division by zero.
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp_table, v->curve);
    for (int k = tp.y_start; k < tp.y_end; ++k)
        MP_temp_table[k] /= k == 0 ? kInv65535 : static_cast<float>(k) * kInv65535;
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, v->maskRow);
}

void MP_Task_calcPixelBleachBypassReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float d = v->strength;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
        const unsigned short* s = v->src + row;
        unsigned short* o = v->dst + row;
        for (int x = 0; x < v->width; ++x, s += 3, o += 3)
        {
            const float X[3] = {static_cast<float>(s[0]), static_cast<float>(s[1]), static_cast<float>(s[2])};
            const float L = v->lumr * X[0] + v->lumg * X[1] + v->lumb * X[2];
            // Weights that do not add up to 1 must not leave the tables.
            const int k = L > 0.0f ? std::min(65535, static_cast<int>(std::min(L, 65535.0f))) : 0;
            // Gain and mask are both looked up by luminance. One gain for three channels keeps
            // their ratios, until a channel reaches the limit of 65535.
            const float t = MP_temp_table[k], u = MP_temp2_table[k];
            float Xb[3];
            for (int i = 0; i < 3; ++i)
                Xb[i] = std::min(65535.0f, X[i] * t);
            // The grey is the luminance of the pixel after the curve, already multiplied by d.
            // With d = 1 it replaces the colour completely, with d = 0 it drops out.
            const float grey = (v->lumr * Xb[0] + v->lumg * Xb[1] + v->lumb * Xb[2]) * d;
            // u fades the result in: at 0 the source sample is kept, at 1 the bleached one is
            // taken.
            for (int i = 0; i < 3; ++i)
                o[i] = Clamp16(X[i] * (1.0f - u) + (Xb[i] * (1.0f - d) + grey) * u);
        }
    }
}
} // namespace

namespace MP
{
void ReduceFogMaskCurve(float* row)
{
    // Six x, y pairs, symmetric about 0.5: zero at black and white, and 0.8 at both 0.4 and 0.6.
    // The caller's row needs room for twelve floats.
    const float pts[12] = {0.0f, 0.0f, 0.2f, 0.5f, 0.4f, 0.8f, 0.6f, 0.8f, 0.8f, 0.5f, 1.0f, 0.0f};
    std::memcpy(row, pts, sizeof(pts));
}

int HighlightProtectPasses(float slider)
{
    // Gives 1 to 10 passes; a slider of 0.5 gives 5.
    return static_cast<int>(9.0f * Slider(slider) + 1.0f);
}
} // namespace MP

int MP_calcPixelHighlightProtect(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                 unsigned, unsigned, MP_Params* params)
{
    const int n = MP::HighlightProtectPasses(params->p[0][0]);
    // More passes lower g and thus the exponent, so a single pass of many is milder. With p[2][0]
    // = 1, one pass gives e of about 3.14 and ten passes about 1.93.
    float g = std::sqrt(static_cast<float>(20 - n) / 20.0f) * 0.45f * params->p[2][0] + 0.25f;
    if (g < 0.5f)
        g *= 0.25f;
    // The two branches meet at 1.25 where g is 0.5. Smaller values were just multiplied by 0.25,
    // so they fall in the second branch and change e more slowly: g = 0.25 gives e = 0.625.
    const float e = g >= 0.5f ? (g - 0.375f) * 10.0f : g * 10.0f;
    Bind(params, width, height, src, dst);
    TaskParamsV.e = e;
    TaskParamsV.norm = 1.0f / std::pow(std::log(2.0f), e);
    TaskParamsV.strength = params->p[1][0];
    MP::RunLutSlices(MP_TaskPre1_calcPixelHighlightProtect, TaskParams);
    // The table is the same for all passes, so it is built once before the loop. Working in place
    // is possible because a pixel's three samples are read before any is written.
    for (int pass = 0; pass < n; ++pass)
    {
        // Every pass after the first works on the result of the one before.
        TaskParamsV.src = pass == 0 ? src : dst;
        MP::RunPacks(MP_Task_calcPixelHighlightProtect, TaskParams, static_cast<int>(height), 0);
    }
    return 0;
}

int MP_calcPixelHighlightRecover(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                 unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const float s = params->p[0][0];
    const float b = params->p[1][0] * params->p[1][0] * 0.15f + 0.001f;
    const size_t pixels = static_cast<size_t>(width) * height;
    unsigned short* mask = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 2));
    unsigned short* colmap = mask ? MP::TakeColmap(w, h) : nullptr;
    // Allocations are chained, so a failure leaves the later pointers null and free can take them.
    // The mask and the colour map are freed here, the scratch image is not.
    unsigned short* work = colmap ? static_cast<unsigned short*>(MP::FilterScratch(pixels * 6)) : nullptr;
    if (!mask || !colmap || !work)
    {
        std::free(colmap);
        std::free(mask);
        return -1;
    }
    const MP::FilterProgress progress = MP::CurrentProgress();
    Bind(params, width, height, src, work);
    TaskParamsV.q = params->p[2][0] + 1.0f;
    TaskParamsV.strength = s;
    MP::RunLutSlices(MP_TaskPre1_calcPixelHighlightRecover, TaskParams);
    // The iterations change this copy, so src stays intact for the colour map and dst is not
    // touched until the end.
    std::memcpy(work, src, pixels * 6);
    // The colour map comes from the source, which the iterations leave alone: one fill serves all four.
    const bool useMap = MP::FillColmapIfMode(src, colmap, w, h, static_cast<int>(srcPixelBytes),
                                             static_cast<int>(dstPixelBytes), s);
    const float longer = static_cast<float>(std::max(w, h));
    // The blur caps its radius at the image; only keep the conversion defined for odd preset values.
    const float half = longer * b * 0.5f;
    // Doubling after truncation makes the size even: a longer side of 5000 with a slider of 0
    // gives half = 2.5 and K = 4. NaN or a negative value gives 0.
    const int K = half > 0.0f ? 2 * static_cast<int>(std::min(half, 1.0e6f)) : 0;
    // An iteration builds the mask from the working image, blurs it, then darkens the image under
    // it. The order matters, as the last step overwrites the pixels the mask is made from.
    for (int i = 0; i < 4; ++i)
    {
        Bind(params, width, height, src, work);
        TaskParamsV.mask = mask;
        TaskParamsV.colmap = useMap ? colmap : nullptr;
        MP::RunPacks(MP_TaskPre2_calcPixelHighlightRecover, TaskParams, h, 0);
        // A failed blur leaves the mask as it is.
        if (MP::KernelPanorama())
        {
            static MP_Params block;
            std::memset(&block, 0, sizeof(block));
            block.p[0][0] = static_cast<float>(K);
            block.p[1][0] = 2.0f;
            MP_BlurUnsignedShortBufferNoClip(w, h, mask, mask, 2, 2, &block);
        }
        else
            MP_MT_BlurUnsignedShortBufferKernelSize(K, 2, w, h, mask, mask, 2, 2);
        MP::RunPacks(MP_TaskLayer_calcPixelHighlightRecoverReduced, TaskParams, h, 0);
        // A quarter of the progress range is reported after each of the four iterations.
        C_AddMessage(progress.category, static_cast<float>(i + 1) * progress.delta * 0.25f + progress.start);
    }
    // Rows of dropped tasks hold another operation's data: a cancelled run leaves dest as it was.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, work, pixels * 6);
    std::free(colmap);
    std::free(mask);
    return 0;
}

int MP_calcPixelReduceFog(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                          unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const float s = params->p[0][0];
    const size_t bytes = static_cast<size_t>(width) * height * dstPixelBytes;
    // Allocated before the progress values are touched, so a failed call leaves them as they were.
    unsigned short* result = static_cast<unsigned short*>(MP::FilterMalloc(bytes));
    if (!result)
        return -1;
    // The chained filters read their settings from the same parameter slots, so the slots are
    // rewritten before each call. Doing that in a copy keeps the caller's block unchanged.
    static MP_Params local;
    std::memcpy(&local, params, sizeof(MP_Params));
    // Each of the three steps gets a third of the range, and the start moves on by that third
    // after a step. The globals are not set back at the end.
    MP::_progressdelta /= 3.0f;

    // The first step reads the source and writes to result; the later ones work on result in
    // place, so their order must stay.
    local.p[0][0] = 0.25f * s;
    MP_calcPixelWeighedBW(width, height, src, result, srcPixelBytes, dstPixelBytes, &local);

    MP::_progressstart += MP::_progressdelta;
    local.p[0][0] = 1.0f;
    local.p[1][0] = 0.0f;
    // Falls from 0.5 at s = 0 to 0 at s = 1.
    local.p[2][0] = 0.5f - 0.5f * s;
    local.p[3][0] = 0.5f;
    MP_calcPixelLightShadow(width, height, result, result, dstPixelBytes, dstPixelBytes, &local);

    MP::_progressstart += MP::_progressdelta;
    // Below this strength local contrast is left out, but the progress start still advances
    // afterwards.
    if (s >= 0.001f)
    {
        local.p[0][0] = 0.5f;
        const float radius = 250.0f * local.previewscalingfactor * local.unit_kernel_multiplier;
        // The kernel table is set up before the local contrast call. The radius follows the
        // preview scale and is capped at 501; NaN and negative values give 0.
        MP_setKernelSuperquadricTable(radius > 0.0f ? static_cast<int>(std::min(radius, 501.0f)) : 0, &local);
        local.p[1][0] = 0.25f + 0.5f * s;
        // Replaces the whole curve row, including the value the light and shadow step had in its
        // first slot.
        MP::ReduceFogMaskCurve(local.p[2]);
        MP_calcPixelLocalContrast(width, height, result, result, dstPixelBytes, dstPixelBytes, &local);
    }

    MP::_progressstart += MP::_progressdelta;
    // After a cancel the result image is incomplete: dest keeps its input.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, result, bytes);
    std::free(result);
    return 0;
}

int MP_calcPixelBleachBypass(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                             unsigned, unsigned, MP_Params* params)
{
    const float k = 1.0f + params->p[0][0];
    const float a = std::pow(0.2f, k), b = std::pow(0.4f, k);
    // The upper half mirrors the lower one, which makes the S shape. p[0][0] = 0 gives k = 1 and a
    // straight line, while 1 gives k = 2 with the points 0.04, 0.16, 0.84 and 0.96.
    const float curve[12] = {0.0f, 0.0f, 0.2f, a, 0.4f, b, 0.6f, 1.0f - b, 0.8f, 1.0f - a, 1.0f, 1.0f};
    Bind(params, width, height, src, dst);
    // Copied into the shared block before the table tasks start, since they read the curve from
    // there.
    std::memcpy(TaskParamsV.curve, curve, sizeof(curve));
    TaskParamsV.maskRow = params->p[2];
    TaskParamsV.strength = params->p[1][0];
    MP::RunLutSlices(MP_TaskPre1_calcPixelBleachBypass, TaskParams);
    MP::RunPacks(MP_Task_calcPixelBleachBypassReduced, TaskParams, static_cast<int>(height), 4);
    return 0;
}
