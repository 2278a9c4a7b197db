// Tone curves: brightness/contrast/gamma under a mask, the gradation curve as a luminance gain, the
// tonal-zone sliders, the dynamic luminance chain, lights and shadows, the tilted gamma and the
// histogram equalisation.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kernels/MP_dispatch.h"
#include "scheme/MP_filter_scheme.h"
#include "sampling/MP_interpol.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_kernels.h"

namespace
{
using MP::kInv65535;
// 1 / 32767: a colour map sample of 32767 stands for a weight of 1.
constexpr float kInv32767 = 0.00003051851f;

// Shared with TaskParamsV by all the filters below, so their runs must not overlap.
TaskFuncParams TaskParams;

struct Vars
{
    int width;
    int height;
    float lumr, lumg, lumb;
    // TiltGamma also keeps the exponent of its table in e.
    float a, c, e;              // BasicTools: offset, contrast, exponent
    float l1, l0;               // LightShadow clip levels
    float el, es;               // LightShadow exponents
    float x1, y1, dx, dy, s, h; // TiltGamma line
    unsigned short* src;
    unsigned short* dst;
    // Multiplier for each 16-bit luminance, not an output level.
    float* gain;
    unsigned short* colmap; // null unless the luminance comes from the colour map
    // Both rows point into the MP_Params of the run, which must outlive the tasks that read them.
    const float* curveRow;
    const float* maskRow;
};
Vars TaskParamsV;

// Sets only what the filters have in common. The other fields keep the values of the previous run,
// so a filter has to set each one its tasks read, colmap included: after a run it may still point
// at a freed map.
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

// ---- GradationLagrange ----------------------------------------------------------------------------

void MP_TaskPre1_calcPixelGradationLagrange(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    float* gain = v->gain;
    MP::MaskTableSlice(tp.y_start, tp.y_end, gain, v->curveRow);
    for (int k = tp.y_start; k < tp.y_end; ++k)
        gain[k] = k == 0 ? 0.0f : gain[k] / (static_cast<float>(k) * kInv65535);
}

// Takes one gain from the pixel's luminance and applies it to all three channels, so their
// proportions hold until one of them is cut off at 65535.
void MP_Task_calcPixelGradationLagrangeReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float* gain = v->gain;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
        const unsigned short* s = v->src + row;
        unsigned short* d = v->dst + row;
        const unsigned short* cm = v->colmap ? v->colmap + row : nullptr;
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            const float R = s[0], G = s[1], B = s[2];
            int index;
            if (cm)
            {
                // The map replaces the fixed weights with three weights per pixel. The samples are
                // not normalised here, so the sum is already a 16-bit level; the mask keeps the
                // index inside the table.
                index = static_cast<int>((cm[0] * kInv32767) * R + (cm[1] * kInv32767) * G +
                                         (cm[2] * kInv32767) * B) &
                        0xffff;
                cm += 3;
            }
            else
                index = static_cast<int>(v->lumr * R + v->lumg * G + v->lumb * B) & 0xffff;
            const float g = gain[index];
            const float r = R * g, gg = G * g, b = B * g;
            // Gains above 1 can leave the sample range: 60000 * 1.2 = 72000 is stored as 65535.
            d[0] = r > 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(r));
            d[1] = gg > 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(gg));
            d[2] = b > 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(b));
        }
    }
}

// ---- AdjustLuminance ------------------------------------------------------------------------------

void MP_Task_calcPixelAdjustLuminanceReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float* gain = v->gain;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
        const unsigned short* s = v->src + row;
        unsigned short* d = v->dst + row;
        const unsigned short* cm = v->colmap ? v->colmap + row : nullptr;
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            const float r = s[0] * kInv65535, g = s[1] * kInv65535, b = s[2] * kInv65535;
            float L;
            if (cm)
            {
                L = (cm[0] * kInv32767) * r + (cm[1] * kInv32767) * g + (cm[2] * kInv32767) * b;
                cm += 3;
            }
            else
                L = v->lumr * r + v->lumg * g + v->lumb * b;
            const float G = gain[static_cast<int>(L * 65535.0f) & 0xffff];
            const float c[3] = {r * G, g * G, b * G};
            for (int i = 0; i < 3; ++i)
                d[i] = c[i] > 1.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(c[i] * 65535.0f));
        }
    }
}

// ---- BasicTools -----------------------------------------------------------------------------------

void MP_TaskPre1_calcPixelBasicTools(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    for (int k = tp.y_start; k < tp.y_end; ++k)
        MP_temp_table[k] = std::pow(static_cast<float>(k) * kInv65535, v->e);
}

// Fills the other shared table with the mask weight for each luminance level.
void MP_TaskPre2_calcPixelBasicTools(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, v->maskRow);
}

// Applies offset, contrast and then gamma to each channel, faded by a mask weight w that depends
// on the luminance of the whole pixel. Where w is 0 both blends return the input value.
void MP_Task_calcPixelBasicToolsReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float a = v->a, c = v->c;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
        const unsigned short* s = v->src + row;
        unsigned short* d = v->dst + row;
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            const float ch[3] = {s[0] * kInv65535, s[1] * kInv65535, s[2] * kInv65535};
            const float L = v->lumr * ch[0] + v->lumg * ch[1] + v->lumb * ch[2];
            const float w = MP_temp2_table[static_cast<int>(L * 65535.0f) & 0xffff];
            for (int i = 0; i < 3; ++i)
            {
                const float vv = ch[i];
                // Contrast turns about 0.5 after the offset is added. With a = 0.2, c = 1.5 and w
                // = 1, an input of 0.5 becomes (0.7 - 0.5) * 1.5 + 0.5 = 0.8.
                const float u = ((vv + a * w - 0.5f) * c + 0.5f) * w + vv * (1.0f - w);
                // u can leave 0..1 through offset or contrast, so it is limited before it becomes
                // a table index.
                const int q = u < 0.0f ? 0 : (u > 1.0f ? 65535 : static_cast<int>(u * 65535.0f));
                // The gamma result is mixed with the untouched sample, not with u. For w in 0..1
                // this lies between two values in 0..1, so it needs no limit of its own.
                d[i] = static_cast<unsigned short>(
                    static_cast<int>((vv * (1.0f - w) + w * MP_temp_table[q]) * 65535.0f));
            }
        }
    }
}

// ---- LightShadow ----------------------------------------------------------------------------------

void MP_TaskPre165535_calcPixelLightShadow(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float el2 = v->el * v->el;
    for (int k = tp.y_start; k < tp.y_end; ++k)
    {
        const float x = static_cast<float>(k) * kInv65535;
        MP_temp_table[k] = MP_clamp(std::pow(x, el2), 0.0f, 1.0f) * 65535.0f;
        // The base runs from 0.001 to 1, so entry 0 is above zero: with es = 0.5 it is about
        // 0.0316 * 65535 = 2072.
        MP_temp2_table[k] = MP_clamp(std::pow(x * 0.999f + 0.001f, v->es), 0.0f, 1.0f) * 65535.0f;
    }
}

// Clips by luminance, then mixes in the two curves by weights taken from the same D. The channels
// stay on the 0..65535 scale while D is in 0..1.
void MP_Task_calcPixelLightShadowReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
        const unsigned short* s = v->src + row;
        unsigned short* d = v->dst + row;
        const unsigned short* cm = v->colmap ? v->colmap + row : nullptr;
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            float ch[3] = {static_cast<float>(s[0]), static_cast<float>(s[1]), static_cast<float>(s[2])};
            float D;
            if (cm)
            {
                D = ((cm[0] * kInv32767) * ch[0] + (cm[1] * kInv32767) * ch[1] +
                     (cm[2] * kInv32767) * ch[2]) *
                    kInv65535;
                cm += 3;
            }
            else
                D = (v->lumr * ch[0] + v->lumg * ch[1] + v->lumb * ch[2]) * kInv65535;
            // Brings a pixel that is too bright down to luminance l1 with its colour kept: D = 0.9
            // and l1 = 0.8 scale it by 0.889. D is left as it was, so the weights below follow the
            // luminance before clipping.
            if (D > v->l1)
            {
                const float f = v->l1 / D;
                for (float& c : ch)
                    c *= f;
            }
            if (D < v->l0)
                ch[0] = ch[1] = ch[2] = 0.0f;
            // The first curve counts most in bright pixels, the second in dark ones. D = 1 takes
            // the first in full and none of the second, D = 0 none of the first and half of the
            // second, and D = 0.5 a quarter of each.
            const float D2 = D * D;
            const float K = (1.0f - D) * 0.5f;
            for (int i = 0; i < 3; ++i)
            {
                const float u = ch[i] * (1.0f - D2) + D2 * MP_temp_table[static_cast<int>(ch[i]) & 0xffff];
                // The second curve is looked up at u, the result of the first blend, so the order
                // of these two lines matters. For D = 0 and es = 0.5 a zero channel ends at 0.5 *
                // 2072 = 1036.
                const float out = (1.0f - K) * u + K * MP_temp2_table[static_cast<int>(u) & 0xffff];
                d[i] = static_cast<unsigned short>(static_cast<int>(out));
            }
        }
    }
}

// ---- TiltGamma ------------------------------------------------------------------------------------

void MP_TaskPre165535_calcPixelTiltGamma(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    for (int k = tp.y_start; k < tp.y_end; ++k)
        MP_itemp_table[k] =
            static_cast<int>(std::pow(static_cast<float>(std::max(1, k)) * kInv65535, v->e) * 65535.0f);
}

// Mixes the gamma curve in by the distance from a line: on the line the sample is unchanged, and
// the share grows with distance until it is full. Positions are fractions of width and height.
void MP_Task_calcPixelTiltGammaReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float stepX = 1.0f / static_cast<float>(v->width);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
        const unsigned short* s = v->src + row;
        unsigned short* d = v->dst + row;
        // y1 is already taken off here, whereas X below still needs x1 subtracted.
        const float Y = static_cast<float>(y) / static_cast<float>(v->height) - v->y1;
        float X = 0.0f;
        for (int x = 0; x < v->width; ++x, s += 3, d += 3, X += stepX)
        {
            // Projects the pixel onto the line; ex and ey are what is left over, the offset at
            // right angles to it. t is not limited to 0..1, so the line runs on past both of its
            // end points.
            const float t = ((X - v->x1) * v->dx + Y * v->dy) * v->s;
            const float ex = X - v->x1 - t * v->dx;
            const float ey = Y - t * v->dy;
            // The squared distance to the power h is the distance to the power 2h. At distance
            // 0.25, h = 0.5 gives 0.25 and a weight of 4096, while h = 1.5 gives 0.0156 and a
            // weight of 256.
            const float m = std::pow(ex * ex + ey * ey, v->h);
            const int wv = m > 1.0f ? 16384 : static_cast<int>(m * 16384.0f);
            // The two weights add up to 16384, which the shift by 14 divides out. The largest sum,
            // 16384 * 65535, still fits an int.
            const int ww = 16384 - wv;
            for (int i = 0; i < 3; ++i)
                d[i] = static_cast<unsigned short>((ww * s[i] + wv * MP_itemp_table[s[i]]) >> 14);
        }
    }
}
} // namespace

int MP_calcPixelGradationLagrange(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                  unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    // The gain table is scratch memory and is not freed here; the colour map belongs to this
    // function, which frees it on each way out.
    float* gain = static_cast<float*>(MP::FilterScratch(65536 * sizeof(float)));
    unsigned short* colmap =
        gain ? MP::AllocColmap(static_cast<int>(width), static_cast<int>(height)) : nullptr;
    if (!gain || !colmap)
    {
        std::free(colmap);
        return -1;
    }
    // The map is filled from src before the row tasks write dst, which matters when both are the
    // same image.
    const bool useMap =
        MP::FillColmapIfMode(src, colmap, static_cast<int>(width), static_cast<int>(height),
                             static_cast<int>(srcPixelBytes), static_cast<int>(dstPixelBytes), 0.25f);
    Bind(params, width, height, src, dst);
    TaskParamsV.gain = gain;
    TaskParamsV.curveRow = params->p[0];
    MP::RunLutSlices(MP_TaskPre1_calcPixelGradationLagrange, TaskParams);
    // Null selects the fixed weights in the row pass, and also replaces the pointer left by an
    // earlier run.
    TaskParamsV.colmap = useMap ? colmap : nullptr;
    MP::RunPacks(MP_Task_calcPixelGradationLagrangeReduced, TaskParams, static_cast<int>(height), 8);
    std::free(colmap);
    return 0;
}

int MP_calcPixelAdjustLuminance(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    float* gain = static_cast<float*>(MP::FilterScratch(65536 * sizeof(float)));
    unsigned short* colmap =
        gain ? MP::AllocColmap(static_cast<int>(width), static_cast<int>(height)) : nullptr;
    if (!gain || !colmap)
    {
        std::free(colmap);
        return -1;
    }
    const bool useMap =
        MP::FillColmapIfMode(src, colmap, static_cast<int>(width), static_cast<int>(height),
                             static_cast<int>(srcPixelBytes), static_cast<int>(dstPixelBytes), 0.25f);
    // Close to the positions i / 9 of the inner knots (0.112 against 0.1111, 0.889 against
    // 0.8889), so sliders at these values give nearly a straight line.
    static const float kDefaults[8] = {0.112f, 0.223f, 0.334f, 0.445f, 0.556f, 0.667f, 0.778f, 0.889f};
    float xs[10], ys[10];
    for (int i = 0; i < 10; ++i)
        xs[i] = static_cast<float>(i) / 9.0f;
    // The end points are fixed, so only the eight inner knots follow the sliders.
    ys[0] = 0.0f;
    ys[9] = 1.0f;
    for (int i = 0; i < 8; ++i)
        ys[i + 1] = (MP::SliderRow(params, i) - kDefaults[i]) + kDefaults[i];
    MP_CubicNPtSplineTable(65535, gain, 10, xs, ys, 0.0f, 1.0f);
    // From here the table turns from curve values into gains, as in the gradation filter; level 0
    // is set apart because it cannot be divided by.
    gain[0] = 0.0f;
    for (int k = 1; k < 65536; ++k)
        gain[k] = gain[k] / (static_cast<float>(k) * kInv65535);
    Bind(params, width, height, src, dst);
    TaskParamsV.gain = gain;
    TaskParamsV.colmap = useMap ? colmap : nullptr;
    MP::RunPacks(MP_Task_calcPixelAdjustLuminanceReduced, TaskParams, static_cast<int>(height), 8);
    std::free(colmap);
    return 0;
}

namespace MP
{
// Writes six x, y pairs, so row needs room for 12 floats. Intensity 0.5 makes f and e zero and
// gives the straight line; further from it compression pulls the inner points towards 0.5.
// Intensity 1 gives 0.36, 0.61, 0.79, 0.94 without compression and 0.52, 0.69, 0.71, 0.78 with
// compression 1.
void DynamicLuminanceCurve(float intensity, float compression, float* row)
{
    const float f = (intensity - 0.5f) * 2.0f;
    const float e = std::fabs(intensity - 0.5f) * 2.0f * compression;
    const float b1 = 0.2f + 0.16f * e, b2 = 0.4f + 0.08f * e, b3 = 0.6f - 0.08f * e, b4 = 0.8f - 0.16f * e;
    float y1, y2, y3, y4;
    if (f < 0.0f)
    {
        y1 = b1 + 0.15f * f;
        y2 = b2 + 0.24f * f;
        y3 = b3 + 0.26f * f;
        y4 = b4 + 0.19f * f;
    }
    else
    {
        y1 = b1 + 0.16f * f;
        y2 = b2 + 0.21f * f;
        y3 = b3 + 0.19f * f;
        y4 = b4 + 0.14f * f;
    }
    const float pts[12] = {0.0f, 0.0f, 0.2f, y1, 0.4f, y2, 0.6f, y3, 0.8f, y4, 1.0f, 1.0f};
    std::memcpy(row, pts, sizeof(pts));
}
} // namespace MP

// Runs the gradation curve into a separate image, stretches that image in place by its weighted
// points, and copies it to dst at the end.
int MP_calcPixelDynamicLuminance(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                 unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * dstPixelBytes;
    unsigned short* result = static_cast<unsigned short*>(MP::FilterMalloc(bytes));
    if (!result)
        return -1;
    // The stages run on a copy, because the curve overwrites row 0 and the stretch stores lummin
    // and lummax; the caller's params stay as they were.
    MP_Params local;
    std::memcpy(&local, params, sizeof(MP_Params));
    MP::DynamicLuminanceCurve(MP::SliderRow(params, 0), MP::SliderRow(params, 1), local.p[0]);
    if (MP_calcPixelGradationLagrange(width, height, src, result, srcPixelBytes, dstPixelBytes, &local) != 0)
    {
        // The result image holds nothing yet.
        std::free(result);
        return -1;
    }
    // Copying again drops the curve from row 0, so the second stage sees the caller's values
    // except for p[0][0].
    std::memcpy(&local, params, sizeof(MP_Params));
    local.p[0][0] = 0.0f;
    // Returns 0 even when it gets no histogram memory; the result image then holds the curve alone
    // and is still copied.
    MP_calcPixelWeighedBW(width, height, result, result, dstPixelBytes, dstPixelBytes, &local);
    // After a cancel the result image is incomplete: dest keeps its input.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, result, bytes);
    std::free(result);
    return 0;
}

int MP_calcPixelBasicTools(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                           unsigned, unsigned, MP_Params* params)
{
    // Slider 0.5 gives exponent 1, no change. Squaring from 1 upwards stretches the darkening
    // side: slider 0 gives 1.995 * 1.995 = 3.98, while slider 1 gives 0.005, never 0.
    float e = (1.0f - MP::SliderRow(params, 2)) * 1.99f + 0.005f;
    if (e >= 1.0f)
        e = e * e;
    Bind(params, width, height, src, dst);
    TaskParamsV.e = e;
    // Slider 0.5 is neutral for both: offset 0 here and contrast 1 below. Over 0..1 they span
    // -1..1 and 0..2.
    TaskParamsV.a = (MP::SliderRow(params, 0) - 0.5f) * 2.0f;
    TaskParamsV.c = MP::SliderRow(params, 1) * 2.0f;
    TaskParamsV.maskRow = params->p[3];
    MP::RunLutSlices(MP_TaskPre1_calcPixelBasicTools, TaskParams);
    MP::RunLutSlices(MP_TaskPre2_calcPixelBasicTools, TaskParams);
    MP::RunPacks(MP_Task_calcPixelBasicToolsReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}

int MP_calcPixelLightShadow(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                            unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    unsigned short* colmap = MP::AllocColmap(static_cast<int>(width), static_cast<int>(height));
    if (!colmap)
        return 0;
    const bool useMap =
        MP::FillColmapIfMode(src, colmap, static_cast<int>(width), static_cast<int>(height),
                             static_cast<int>(srcPixelBytes), static_cast<int>(dstPixelBytes), 0.25f);
    Bind(params, width, height, src, dst);
    // Both exponents run from 1.95 down to 0.05 and are 1 at slider 0.5. They must be set before
    // the table pass, while l1 and l0 are needed only by the rows.
    TaskParamsV.el = (1.0f - MP::SliderRow(params, 2)) * 1.9f + 0.05f;
    TaskParamsV.es = (1.0f - MP::SliderRow(params, 3)) * 1.9f + 0.05f;
    MP::RunLutSlices(MP_TaskPre165535_calcPixelLightShadow, TaskParams);
    // For sliders in 0..1 the upper level lies in 0.5..1 and the lower in 0..0.5, so they cannot
    // cross.
    TaskParamsV.l1 = MP::SliderRow(params, 0) * 0.5f + 0.5f;
    TaskParamsV.l0 = 0.5f * MP::SliderRow(params, 1);
    TaskParamsV.colmap = useMap ? colmap : nullptr;
    MP::RunPacks(MP_Task_calcPixelLightShadowReduced, TaskParams, static_cast<int>(height), 8);
    std::free(colmap);
    return 0;
}

int MP_calcPixelTiltGamma(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                          unsigned, MP_Params* params)
{
    // Slider 0.5 gives 1. Above 1 the exponent is cubed, so slider 0 reaches 1.9 * 1.9 * 1.9 =
    // 6.859.
    float f = (1.0f - MP::SliderRow(params, 0)) * 1.8f + 0.1f;
    if (f > 1.0f)
        f = f * f * f;
    Bind(params, width, height, src, dst);
    TaskParamsV.e = f;
    MP::RunLutSlices(MP_TaskPre165535_calcPixelTiltGamma, TaskParams);
    // Two points as x, y, x, y in fractions of the image; dx and dy are the step from the first to
    // the second.
    const float* line = params->p[2];
    TaskParamsV.x1 = line[0];
    TaskParamsV.y1 = line[1];
    TaskParamsV.dx = line[2] - line[0];
    TaskParamsV.dy = line[3] - line[1];
    const float len2 = TaskParamsV.dx * TaskParamsV.dx + TaskParamsV.dy * TaskParamsV.dy;
    // If the points coincide, dx and dy are 0 and the projection vanishes whatever s is, as long
    // as it is finite; the distance is then measured from that one point.
    TaskParamsV.s = len2 > 0.0f ? 1.0f / len2 : 999.99994f;
    TaskParamsV.h = (2.0f * MP::SliderRow(params, 1) + 1.0f) * 0.5f;
    MP::RunPacks(MP_Task_calcPixelTiltGammaReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}

// Builds a gradation curve from the luminance distribution and runs it through
// MP_calcPixelGradationLagrange. The curve replaces row 0 of the caller's params, so the slider is
// read first.
int MP_calcPixelHistogramEqualize(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                  unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const float s = MP::SliderRow(params, 0);
    static int H[16384];
    std::memset(H, 0, sizeof(H));
    const MP::LumWeights w = MP::QWeights(params, 16383.0f);
    // Every third pixel of every third row is enough for the distribution: about one pixel in nine
    // is counted.
    for (unsigned y = 0; y < height; y += 3)
        for (unsigned x = 0; x < width; x += 3)
        {
            const unsigned short* p = src + (static_cast<size_t>(y) * width + x) * 3;
            const int bin = (p[0] * w.r + p[1] * w.g + p[2] * w.b) >> 16;
            ++H[std::clamp(bin, 0, 16383)];
        }
    static int64_t C[16384];
    int64_t sum = 0;
    // Bins 0..9 and 16375..16383 are left out, so areas of pure black or white do not bend the
    // curve. C is filled only for the bins in between.
    for (int k = 10; k <= 16374; ++k)
    {
        sum += H[k];
        C[k] = sum;
    }
    const int64_t T = C[16374];
    float* row = params->p[0];
    if (T == 0)
    {
        // Nothing counted between the left-out bins: the curve has no points to follow.
        const float identity[12] = {0.0f, 0.0f, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f, 1.0f, 1.0f};
        std::memcpy(row, identity, sizeof(identity));
        params->p[1][0] = 0.0f;
        params->p[1][1] = 100.0f;
        if (src != dst)
            std::memmove(dst, src, static_cast<size_t>(width) * height * dstPixelBytes);
        return 0;
    }
    // Share of the counted pixels at bin k or below. The bins used lie at about 0.2, 0.4, 0.6 and
    // 0.8 of the range, and T is not 0 here.
    auto D = [&](int k) { return static_cast<float>(C[k]) / static_cast<float>(T); };
    // Each inner point moves from the straight line towards the measured share, the middle two
    // twice as strongly as the outer two. With s = 1 and D(3276) = 0.6 the first becomes 0.2 +
    // 0.35 * 0.4 = 0.34; s = 0 leaves the line straight.
    const float pts[12] = {0.0f, 0.0f,
                           0.2f, (0.2f - D(3276)) * (-0.35f * s) + 0.2f,
                           0.4f, (0.4f - D(6553)) * (-0.7f * s) + 0.4f,
                           0.6f, (0.6f - D(9830)) * (-0.7f * s) + 0.6f,
                           0.8f, (0.8f - D(13107)) * (-0.35f * s) + 0.8f,
                           1.0f, 1.0f};
    std::memcpy(row, pts, sizeof(pts));
    params->p[1][0] = 0.0f;
    params->p[1][1] = 100.0f;
    MP_calcPixelGradationLagrange(width, height, src, dst, srcPixelBytes, dstPixelBytes, params);
    return 0;
}
