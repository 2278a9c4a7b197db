// Hue, saturation and lightness: one rotation and two offsets in HSV for every pixel under a luminance
// mask, or scaled pixel by pixel by the closeness to a picked colour.
#include <cmath>

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_kernels.h"

namespace
{
using MP::kInv65535;

// Both filters use this one argument block and variable set. Bind turns the three sliders into
// offsets, the entry point adds its mask or picked colour, and the band task converts each pixel
// to HSV, shifts it and converts it back. Runs must not overlap, and Bind has to come before the
// tasks start.
TaskFuncParams TaskParams;

struct Vars
{
    int width;
    float lumr, lumg, lumb;
    float turn; // hue rotation in degrees
    float dS, dV;
    float tau;     // AdjustHSL tolerance
    float pick[3]; // AdjustHSL picked colour
    const float* maskRow;
    unsigned short* src;
    unsigned short* dst;
};
Vars TaskParamsV;

inline float Raw(float v)
{
    return std::isnan(v) ? 0.0f : v;
}

inline float Clamp(float v, float lo, float hi)
{
    // NaN falls to the lower bound.
    if (!(v >= lo))
        return lo;
    return v > hi ? hi : v;
}

// NaN and negatives read entry 0. Values from 1 up are caught before the cast, so the index stays
// within 0 to 65535.
inline int LumIndex(float y)
{
    if (!(y >= 0.0f))
        return 0;
    if (y >= 1.0f)
        return 65535;
    const int i = static_cast<int>(y * 65535.0f);
    return i > 65535 ? 65535 : i;
}

inline size_t RowStart(const Vars* v, int y)
{
    return static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
}

using MP::Hsv;
using MP::ToHsv;

// Back to RGB; a hue outside 0..360 (or NaN) leaves (r, g, b) as they are.
inline void FromHsv(float H, float S, float V, float* rgb)
{
    // Splits the hue into a 60 degree sector and the position inside it: 90 gives sector 1 and f =
    // 0.5. A hue of exactly 360 would be sector 6 and rejected, so callers wrap first and preload
    // rgb with the source colour.
    const float hh = H / 60.0f;
    const float fi = std::floor(hh);
    if (!(fi >= 0.0f && fi <= 5.0f))
        return;
    const int i = static_cast<int>(fi);
    const float f = hh - fi;
    const float p = V * (1.0f - S), q = V * (1.0f - S * f), t = V * (1.0f - S * (1.0f - f));
    MP::SectorRgb(i, V, p, q, t, rgb);
}

// Corrects by one turn only: 300 + 90 = 390 becomes 30. A hue further out stays out of range, and
// FromHsv then keeps the source colour.
inline float WrapHue(float h)
{
    if (h < 0.0f)
        return h + 360.0f;
    if (h >= 360.0f)
        return h - 360.0f;
    return h;
}

// ---- HSL ------------------------------------------------------------------------------------------

void MP_TaskPre1_calcPixelHSL(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, v->maskRow);
}

void MP_Task_calcPixelHSLReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v->src + RowStart(v, y);
        unsigned short* d = v->dst + RowStart(v, y);
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            const float c[3] = {s[0] * kInv65535, s[1] * kInv65535, s[2] * kInv65535};
            const Hsv in = ToHsv(c[0], c[1], c[2]);
            const float S = Clamp(in.s + v->dS, 0.001f, 1.0f);
            const float V = Clamp(in.v + v->dV, 0.0f, 1.0f);
            const float H = WrapHue(in.h + v->turn);
            // Starting from the source gives a defined result when FromHsv leaves the array alone.
            float n[3] = {c[0], c[1], c[2]};
            FromHsv(H, S, V, n);
            // The mask is read at the luminance before the change, so the shift cannot move a
            // pixel in or out of it.
            const float k = MP_temp2_table[LumIndex(v->lumr * c[0] + v->lumg * c[1] + v->lumb * c[2])];
            for (int ch = 0; ch < 3; ++ch)
                d[ch] = MP::ToSample(c[ch] * (1.0f - k) + n[ch] * k);
        }
    }
}

// ---- AdjustHSL ------------------------------------------------------------------------------------

void MP_Task_calcPixelAdjustHSLReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const Hsv pick = ToHsv(v->pick[0], v->pick[1], v->pick[2]);
    const float tau = v->tau;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v->src + RowStart(v, y);
        unsigned short* d = v->dst + RowStart(v, y);
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            const float c[3] = {s[0] * kInv65535, s[1] * kInv65535, s[2] * kInv65535};
            const Hsv in = ToHsv(c[0], c[1], c[2]);
            // Hue is a circle, so the shorter way round counts: 350 and 10 are 340 apart directly
            // but 20 across zero.
            const float apart = std::fabs(pick.h - in.h);
            const float dh = apart < 360.0f - apart ? apart : 360.0f - apart;
            // With tau = 0.95 only hues less than 18 degrees away stay above zero; with 0.55 the
            // limit is 162 degrees.
            float near = 1.0f - dh / 360.0f - tau;
            if (!(near > 0.0f))
                near = 0.0f;
            // Dividing by 1 - tau brings an exact hue match back to 1. At tau = 0.95 a distance of
            // 9 degrees gives 0.025 / 0.05 = 0.5, which differences in saturation and value reduce
            // further.
            const float sim =
                near / (1.0f - tau) * (1.0f - std::fabs(pick.s - in.s)) * (1.0f - std::fabs(pick.v - in.v));
            // The change is also proportional to the pixel's own saturation, so near-grey pixels
            // gain hardly any colour.
            const float S = Clamp(in.s + 2.0f * v->dS * sim * in.s, 0.001f, 1.0f);
            const float V = Clamp(in.v + 0.25f * v->dV * sim, 0.0f, 1.0f);
            const float H = WrapHue(in.h + v->turn * sim);
            float n[3] = {c[0], c[1], c[2]};
            FromHsv(H, S, V, n);
            for (int ch = 0; ch < 3; ++ch)
                d[ch] = MP::ToSample(n[ch]);
        }
    }
}

void Bind(MP_Params* params, unsigned width, unsigned short* src, unsigned short* dst)
{
    TaskParamsV.width = static_cast<int>(width);
    TaskParamsV.lumr = params->lumr;
    TaskParamsV.lumg = params->lumg;
    TaskParamsV.lumb = params->lumb;
    // A slider at 0.5 is neutral for all three: the rotation runs from -180 to 180 degrees and
    // both offsets from -1 to 1 as the slider goes from 0 to 1.
    TaskParamsV.turn = (Raw(params->p[0][0]) - 0.5f) * 360.0f;
    TaskParamsV.dS = 2.0f * Raw(params->p[1][0]) - 1.0f;
    TaskParamsV.dV = 2.0f * Raw(params->p[2][0]) - 1.0f;
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
}
} // namespace

int MP_calcPixelHSL(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                    unsigned, MP_Params* params)
{
    Bind(params, width, src, dst);
    TaskParamsV.maskRow = params->p[3];
    MP::RunLutSlices(MP_TaskPre1_calcPixelHSL, TaskParams);
    MP::RunPacksBalanced(MP_Task_calcPixelHSLReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}

int MP_calcPixelAdjustHSL(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                          unsigned, MP_Params* params)
{
    Bind(params, width, src, dst);
    // Runs from 0.55 at slider 0 to 0.95 at 1, so a higher slider narrows the hue range. The small
    // exponent makes it rise early: 0.001 already gives about 0.75. Staying below 1 keeps the
    // division by 1 - tau defined.
    TaskParamsV.tau = std::pow(Raw(params->p[3][0]), 0.1f) * 0.4f + 0.55f;
    for (int c = 0; c < 3; ++c)
        TaskParamsV.pick[c] = Raw(params->p[4][2 + c]);
    MP::RunPacksBalanced(MP_Task_calcPixelAdjustHSLReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}
