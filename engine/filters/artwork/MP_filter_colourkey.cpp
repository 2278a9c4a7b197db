// Colour key: "Sin City" keeps the colours near a picked key hue (boosted, with their channel sum
// kept) and renders the rest through a grey tone curve; the inverse greys the key colours and keeps
// the others. Each pixel is read and written once, so source and destination may be one buffer.
#include <algorithm>
#include <cmath>

#include "filters/artwork/MP_filter_tonelooks.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_kernels.h"

namespace
{
using MP::kInv65535;

// Both filters share this block and TaskParamsV. Run fills them before it queues any task, and the
// tasks only read the settings through them, so they describe a single run at a time.
TaskFuncParams TaskParams;

struct Vars
{
    int W;
    float kr, kg, kb; // key colour
    // The boost lowers mid values more than high ones, which widens the gaps between channels.
    // With e = 3, an input of 1 gives 1, while 0.5 gives (0.4055 / 0.6931)^3, about 0.2.
    float e, k;       // boost curve: ln(x + 1)^e * k
    const float* curve;
    const unsigned short* src;
    unsigned short* dst;
};
Vars TaskParamsV;

// The boost curve normalised to 1 at white: 1 / ln(2)^3 in single precision.
const float kBoostNorm = static_cast<float>(1.0 / (std::log(2.0) * std::log(2.0) * std::log(2.0)));

// Here y_start and y_end count table entries, not image rows. One slice fills the same range of
// both tables: the grey tone curve in MP_temp_table and the channel boost in MP_temp2_table.
void KeyTables(const TaskFuncParams& tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp_table, v.curve);
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp2_table[i] = std::pow(std::log(static_cast<float>(i) * kInv65535 + 1.0f), v.e) * v.k;
}

void MP_TaskPre1_calcPixelSinCity(TaskFuncParams tp)
{
    KeyTables(tp);
}

void MP_TaskPre1_calcPixelInvSinCity(TaskFuncParams tp)
{
    KeyTables(tp);
}

// Both filters run this body and differ only in how the distance to the key becomes weights. It
// reads the two tables, so every slice of KeyTables must be done first.
template <bool Inverse> void KeyRows(const TaskFuncParams& tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const MP_Params* P = static_cast<const MP_Params*>(tp.ptr_c);
    const float lr = P->lumr, lg = P->lumg, lb = P->lumb;
    // The offset keeps a black key from having zero length. Pixels get the same offset below, so a
    // pixel equal to the key has distance 0, and black counts as neutral grey.
    const MP_float3 key = MP_normalize(v.kr + 0.001f, v.kg + 0.001f, v.kb + 0.001f);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v.W) * 3;
        const unsigned short* s = v.src + row;
        unsigned short* d = v.dst + row;
        for (int x = 0; x < v.W; ++x, s += 3, d += 3)
        {
            const float cr = s[0] * kInv65535, cg = s[1] * kInv65535, cb = s[2] * kInv65535;
            const float A = MP_temp_table[MP::LowIndex16((lr * cr + lg * cg + lb * cb) * 65535.0f)];
            const float Br = MP_temp2_table[MP::LowIndex16(cr * 65535.0f)];
            const float Bg = MP_temp2_table[MP::LowIndex16(cg * 65535.0f)];
            const float Bb = MP_temp2_table[MP::LowIndex16(cb * 65535.0f)];
            const float boost = Br + Bg + Bb;
            // Scales the boosted channels back to the original channel sum: (0.5, 0.25, 0) becomes
            // about (0.64, 0.11, 0), still 0.75 in all. A black pixel has no boost to divide by
            // and takes 1. The clamp to 1 below can still lower the sum of bright colours.
            const float sc = boost > 0.0f ? (cr + cg + cb) / boost : 1.0f;
            const float Kr = std::min(1.0f, Br * sc), Kg = std::min(1.0f, Bg * sc),
                        Kb = std::min(1.0f, Bb * sc);
            const MP_float3 n = MP_normalize(cr + 0.001f, cg + 0.001f, cb + 0.001f);
            const float dist = std::fabs(key.x - n.x) + std::fabs(key.y - n.y) + std::fabs(key.z - n.z);
            float keep, grey; // weights of the kept colour and of the grey
            if (!Inverse)
            {
                // Three squarings make the eighth power, so colour fades quickly away from the
                // key: distance 0 keeps everything, 0.3 keeps about 0.43 and 2 almost nothing.
                float w = 1.0f - dist * 0.333333f;
                w *= w;
                w *= w;
                w *= w;
                keep = w;
                grey = 1.0f - w;
            }
            else
            {
                // Distances up to 0.5 make q zero or less and turn fully grey. Beyond that the
                // grey falls with a fourth power: distance 1 gives q = 0.2 and 0.8^4, about 0.41
                // grey and 0.59 colour.
                const float q = dist * 0.333333f * 1.2f - 0.2f;
                float G = 1.0f;
                if (!(q < 0.0f))
                {
                    const float o = 1.0f - q;
                    const float o2 = o * o;
                    G = o2 * o2;
                }
                keep = 1.0f - G;
                grey = G;
            }
            d[0] = MP::ToSample(Kr * keep + A * grey);
            d[1] = MP::ToSample(Kg * keep + A * grey);
            d[2] = MP::ToSample(Kb * keep + A * grey);
        }
    }
}

void MP_Task_calcPixelSinCityReduced(TaskFuncParams tp)
{
    KeyRows<false>(tp);
}

void MP_Task_calcPixelInvSinCityReduced(TaskFuncParams tp)
{
    KeyRows<true>(tp);
}

int Run(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, MP_Params* params,
        TaskFunc tables, TaskFunc rows)
{
    TaskParamsV.W = static_cast<int>(width);
    // The exponent and kBoostNorm belong together: the constant is the inverse cube of ln 2, so
    // another exponent needs another constant for white to stay at 1.
    TaskParamsV.e = 3.0f;
    TaskParamsV.k = kBoostNorm;
    TaskParamsV.curve = params->p[0];
    TaskParamsV.kr = params->p[1][2];
    TaskParamsV.kg = params->p[1][3];
    TaskParamsV.kb = params->p[1][4];
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunLutSlices(tables, TaskParams);
    MP::RunPacks(rows, TaskParams, static_cast<int>(height), 8);
    return 0;
}
} // namespace

int MP_calcPixelSinCity(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                        unsigned, MP_Params* params)
{
    return Run(width, height, src, dst, params, MP_TaskPre1_calcPixelSinCity,
               MP_Task_calcPixelSinCityReduced);
}

int MP_calcPixelInvSinCity(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                           unsigned, unsigned, MP_Params* params)
{
    return Run(width, height, src, dst, params, MP_TaskPre1_calcPixelInvSinCity,
               MP_Task_calcPixelInvSinCityReduced);
}
