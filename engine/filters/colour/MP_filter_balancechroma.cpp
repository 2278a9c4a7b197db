// Chroma balancing: the stronger channels of a pixel are pulled down repeatedly while its luminance is
// kept, then a contrast curve that keeps the channel sum spreads them again; the result is blended with
// the input through a luminance mask.
#include <cmath>
#include <cstdint>

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_kernels.h"

namespace
{
using MP::kInv65535;

// Reduces and then re-expands the differences between a pixel's channels in two phases that share
// one static record. The entry point fills TaskParamsV from the preset, a table phase turns every
// 16-bit level into a curve value and a mask weight, and a row phase reads both tables for each
// pixel. The tables must be complete before the first row task starts. Record and tables are
// shared state, so two runs must not overlap.
TaskFuncParams TaskParams;

struct Vars
{
    int width;
    float lumr, lumg, lumb;
    float s;    // strength
    int passes; // 1..20
    float E;    // curve exponent
    float norm; // 1 / (ln 2)^E
    const float* maskRow;
    unsigned short* src;
    unsigned short* dst;
};
Vars TaskParamsV;

// Truncates to a table index, so 0.5 gives 32767; the negated test sends NaN to 0 along with the
// negatives.
inline int LumIndex(float y)
{
    if (!(y >= 0.0f))
        return 0;
    if (y >= 1.0f)
        return 65535;
    const int i = static_cast<int>(y * 65535.0f);
    return i > 65535 ? 65535 : i;
}

void MP_TaskPre1_calcPixelBalanceChroma(TaskFuncParams tp)
{
    // log(1 + x) runs from 0 to ln 2, so the factor norm brings the curve back to exactly 0..1
    // whatever the exponent.
    const Vars* v = static_cast<const Vars*>(tp.vars);
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp_table[i] = std::pow(std::log(1.0f + static_cast<float>(i) * kInv65535), v->E) * v->norm;
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, v->maskRow);
}

void MP_Task_calcPixelBalanceChromaReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float lr = v->lumr, lg = v->lumg, lb = v->lumb, s = v->s;
    const int N = v->passes;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
        const unsigned short* src = v->src + row;
        unsigned short* d = v->dst + row;
        for (int x = 0; x < v->width; ++x, src += 3, d += 3)
        {
            // The whole pixel is read before any of it is written, so dst may be the same image as
            // src.
            const float in[3] = {src[0] * kInv65535, src[1] * kInv65535, src[2] * kInv65535};
            const float L0 = lr * in[0] + lg * in[1] + lb * in[2];
            // Fades the effect in for dark pixels: luminance 0.02 gives weight 0.3, and from 1/15
            // upwards it is 1.
            const float vw = 15.0f * L0 < 1.0f ? 15.0f * L0 : 1.0f;
            float c[3] = {in[0], in[1], in[2]};
            for (int it = 0; it < N; ++it)
            {
                const float Ls = lr * c[0] + lg * c[1] + lb * c[2];
                float q[3];
                // Squaring makes the strong channels lose most; the 0.001 keeps the divisor of G
                // above zero for black. With c = 0.8, 0.4, 0.2, Ls = 0.5 and s = 0.1, G is about
                // 0.107 and n becomes 0.732, 0.383, 0.196.
                for (int ch = 0; ch < 3; ++ch)
                    q[ch] = c[ch] * c[ch] + 0.001f;
                const float G = s * std::sqrt((1.0f - Ls) / (q[0] * q[0] + q[1] * q[1] + q[2] * q[2]));
                float n[3];
                for (int ch = 0; ch < 3; ++ch)
                {
                    n[ch] = c[ch] - q[ch] * G;
                    // The negated comparison catches NaN as well, and the floor keeps the divisor
                    // of D from reaching zero.
                    if (!(n[ch] >= 0.001f))
                        n[ch] = 0.001f;
                }
                // D scales n back to luminance Ls times vw; the remaining 1 - vw comes from c, so
                // the pass keeps Ls unless a channel is cut at 1.
                const float D = vw * Ls / (lr * n[0] + lg * n[1] + lb * n[2]);
                for (int ch = 0; ch < 3; ++ch)
                {
                    const float next = c[ch] * (1.0f - vw) + n[ch] * D;
                    c[ch] = next < 1.0f ? next : 1.0f;
                }
            }
            float t[3];
            for (int ch = 0; ch < 3; ++ch)
                t[ch] = MP_temp_table[LumIndex(c[ch])];
            const float tsum = t[0] + t[1] + t[2];
            // Restores the channel sum the curve changed; an all-zero pixel has no sum to divide
            // by and takes 1.
            const float F = tsum > 0.0f ? (c[0] + c[1] + c[2]) / tsum : 1.0f;
            // The mask is looked up by the input's luminance, not by that of the balanced colour.
            const float k = MP_temp2_table[LumIndex(L0)];
            for (int ch = 0; ch < 3; ++ch)
            {
                float m = t[ch] * F;
                m = m < 1.0f ? m : 1.0f;
                d[ch] = MP::ToSample(in[ch] * (1.0f - k) + m * k);
            }
        }
    }
}
} // namespace

int MP_calcPixelBalanceChroma(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                              unsigned, unsigned, MP_Params* params)
{
    // The scratch block is asked for first, as every run of this filter does; without it nothing runs.
    const int rows = static_cast<int>(height) < 0 ? 0 : static_cast<int>(height);
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(rows) * 2;
    if (!MP::FilterScratch(bytes))
        return -1;
    TaskParamsV.width = static_cast<int>(width);
    TaskParamsV.lumr = params->lumr;
    TaskParamsV.lumg = params->lumg;
    TaskParamsV.lumb = params->lumb;
    const float strength = params->p[0][0];
    TaskParamsV.s = 0.1f * (std::isnan(strength) ? 0.0f : strength);
    // The pass count comes from a preset: limited to 1..20.
    const int N = static_cast<int>(0.1f + 19.0f * MP::SliderRow(params, 1)) + 1;
    // The 0.1 guards the truncation against rounding: a slider at 0 gives 1 pass, 0.5 gives 10 and
    // 1 gives 20.
    TaskParamsV.passes = N;
    // Strength 0 gives exponent 1.25; strength 1 with 20 passes gives 2.75, so more reduction is
    // answered by a steeper curve.
    const float E = (TaskParamsV.s * 1.5f * static_cast<float>(N) / 20.0f + 0.5f - 0.375f) * 10.0f;
    TaskParamsV.E = E;
    TaskParamsV.norm = 1.0f / std::pow(std::log(2.0f), E);
    TaskParamsV.maskRow = params->p[2];
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunLutSlices(MP_TaskPre1_calcPixelBalanceChroma, TaskParams);
    MP::RunPacks(MP_Task_calcPixelBalanceChromaReduced, TaskParams, static_cast<int>(height), 1);
    return 0;
}
