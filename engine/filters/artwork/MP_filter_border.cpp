// Frame: a border of one colour, equally thick on all four sides (the width is a share of the longer
// side), whose inner corners are square or rounded along a superellipse and fade steeply into the
// picture. Each pixel is read and written once, so source and destination may be one buffer.
#include <algorithm>
#include <cmath>

#include "filters/artwork/MP_filter_tonelooks.h"
#include "kernels/MP_kernels.h"

namespace
{
using MP::kInv65535;

TaskFuncParams TaskParams;

struct Vars
{
    int W, H;
    float q;          // corner exponent
    float w;          // frame width
    float cr, cg, cb; // frame colour, 0..1
    const unsigned short* src;
    unsigned short* dst;
};
Vars TaskParamsV;

void MP_TaskPre1_calcPixelBorder(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp_table[i] = std::pow(static_cast<float>(i) * kInv65535, v.q);
}

void MP_Task_calcPixelBorderReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const float W = static_cast<float>(v.W), H = static_cast<float>(v.H);
    const float M = std::min(W, H);
    const float invH = 1.0f / H, invW = 1.0f / W;
    const float rowFrame = v.w * W / M, colFrame = v.w * H / M;
    const float fr = v.cr * 65535.0f, fg = v.cg * 65535.0f, fb = v.cb * 65535.0f;
    const unsigned short frameR = MP::ClampLevel(fr), frameG = MP::ClampLevel(fg),
                         frameB = MP::ClampLevel(fb);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v.W) * 3;
        const unsigned short* s = v.src + row;
        unsigned short* d = v.dst + row;
        const float by = 0.5f - std::fabs(invH * (H - 1.0f - static_cast<float>(y)) - 0.5f) - rowFrame;
        const bool wholeRow = !(by >= 0.0f && by <= 1.0f);
        const float ty = wholeRow ? 0.0f : std::pow(by, v.q);
        for (int x = 0; x < v.W; ++x, s += 3, d += 3)
        {
            const float bx = 0.5f - std::fabs(invW * (W - 1.0f - static_cast<float>(x)) - 0.5f) - colFrame;
            if (wholeRow || !(bx >= 0.0f && bx <= 1.0f))
            {
                d[0] = frameR;
                d[1] = frameG;
                d[2] = frameB;
                continue;
            }
            if (v.q <= 0.1f)
            {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                continue;
            }
            const float t = ty + MP_temp_table[static_cast<int>(bx * 65535.0f)];
            float p;
            if (t < 0.0f)
                p = 0.0f;
            else if (t > 1.0f)
                p = 1.0f;
            else
            {
                p = t * t;
                p *= p;
                p *= p;
            }
            const float o = 1.0f - p;
            const unsigned short r = s[0], g = s[1], b = s[2];
            d[0] = MP::ClampLevel(static_cast<float>(r) * p + fr * o);
            d[1] = MP::ClampLevel(static_cast<float>(g) * p + fg * o);
            d[2] = MP::ClampLevel(static_cast<float>(b) * p + fb * o);
        }
    }
}

// A colour component of a preset limited to 0..1 (NaN counts as 0): it is stored as a sample.
inline float Component(float c)
{
    return MP::Slider(c);
}
} // namespace

int MP_calcPixelBorder(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                       unsigned, MP_Params* params)
{
    Vars& v = TaskParamsV;
    v.W = static_cast<int>(width);
    v.H = static_cast<int>(height);
    // NaN in the two sliders would leave every pixel undecided; it counts as 0 like elsewhere.
    const float round = std::isnan(params->p[0][0]) ? 0.0f : params->p[0][0];
    const float breadth = std::isnan(params->p[1][0]) ? 0.0f : params->p[1][0];
    v.q = 0.25f * round + 0.1f;
    v.w = breadth * 0.32f + 0.001f;
    v.cr = Component(params->p[2][2]);
    v.cg = Component(params->p[2][3]);
    v.cb = Component(params->p[2][4]);
    v.src = src;
    v.dst = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunLutSlices(MP_TaskPre1_calcPixelBorder, TaskParams);
    MP::RunPacks(MP_Task_calcPixelBorderReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}
