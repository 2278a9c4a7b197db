// Image bloom and focus, both on the shared window walk.
//
// Bloom: every pixel receives a glow from the mean luminance of its (practically uniformly weighted)
// window, coloured by the pixel where it is bright, grey where it is dark, tinted against a colour
// temperature, squared and added in the share of the strength and the luminance mask.
// Focus: around a centre the image stays sharp; with the distance from it every pixel moves toward an
// edge-preserving mean of its window. The focus window is clipped at every edge, also in panorama mode.
//
// Both collect their result in the engine scratch buffer and copy it to the destination at the end, so
// src may equal dst; a run cancelled during the band phase leaves the destination as it was.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "filters/glow/MP_filter_glow.h"
#include "scheme/MP_filter_scheme.h"
#include "scheme/MP_filter_window.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_kernels.h"
#include "views/MP_painters.h"
#include "runtime/MP_enginelock.h"

using MP::kInv65535;

namespace
{
struct BloomVars
{
    MP::Window win;
    float u = 1.0f;
    float k = 0.0f;             // bloom strength
    float col[3] = {};          // bloom temperature colour
    float g = 1.0f;             // focus: size of the sharp zone
    float cx = 0.5f, cy = 0.5f; // focus: centre
    const unsigned short* src = nullptr;
    unsigned short* out = nullptr;
    unsigned short* plane = nullptr;
    MP::BloomPlaneVars planeVars;
};

TaskFuncParams TaskParams;
BloomVars TaskParamsV;

const BloomVars* Vars(const TaskFuncParams& tp)
{
    return static_cast<const BloomVars*>(tp.vars);
}

void OffsetRows(TaskFuncParams tp)
{
    MP::WeightRows(tp.y_start, tp.y_end, Vars(tp)->win.r, Vars(tp)->u,
                   static_cast<const MP_Params*>(tp.ptr_c));
}

// ---- bloom ----------------------------------------------------------------------------------------

struct BloomSums
{
    float S, SL;
};

struct BloomOp
{
    const BloomVars* v;
    float keep;    // 1 - k
    float tint[3]; // t_c

    BloomSums Start(size_t) const { return {0.0f, 0.0f}; }
    void Sample(BloomSums& s, int K, int M, size_t n) const
    {
        const float S = MP::SpatialRow(K)[M];
        s.S += S;
        s.SL += S * static_cast<float>(v->plane[n]);
    }
    void RowDone(BloomSums&, int, int) const {}
    void Finish(BloomSums& s, size_t at) const
    {
        const int Lc = v->plane[at];
        // A coarse step on a thin image can miss every sample: the window is then the pixel alone.
        const float J = s.S > 0.0f ? (kInv65535 / s.S) * s.SL : static_cast<float>(Lc) * kInv65535;
        const float K = MP_sqrt_table[Lc];
        const float N = K / (static_cast<float>(Lc) * kInv65535 + 0.001f);
        const float m = MP_temp2_table[Lc];
        const unsigned short* c = v->src + at * 3;
        unsigned short* o = v->out + at * 3;
        for (int ch = 0; ch < 3; ++ch)
        {
            const float sc = static_cast<float>(c[ch]) * kInv65535;
            const float a = (sc * N + (1.0f - K)) * J * tint[ch];
            const float x = sc * (1.0f - m) + (sc * keep + (1.7f * a) * a * v->k) * m;
            o[ch] = x > 1.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(x * 65535.0f));
        }
    }
};

// ---- focus ----------------------------------------------------------------------------------------

struct FocusSums
{
    const float* range;
    float W, R, G, B;
};

struct FocusOp
{
    const BloomVars* v;
    float invW, invH, sx, sy, gg;

    FocusSums Start(size_t at) const
    {
        return {MP_temp4_table + 65536 - v->plane[at], 0.0f, 0.0f, 0.0f, 0.0f};
    }
    void Sample(FocusSums& s, int K, int M, size_t n) const
    {
        const float a = MP::SpatialRow(K)[M] * s.range[v->plane[n]];
        const unsigned short* q = v->src + n * 3;
        s.W += a;
        s.R += a * static_cast<float>(q[0]);
        s.G += a * static_cast<float>(q[1]);
        s.B += a * static_cast<float>(q[2]);
    }
    void RowDone(FocusSums&, int, int) const {}
    void Finish(FocusSums& s, size_t at) const
    {
        const unsigned short* c = v->src + at * 3;
        unsigned short* o = v->out + at * 3;
        if (!(s.W > 0.0f))
        {
            o[0] = c[0];
            o[1] = c[1];
            o[2] = c[2];
            return;
        }
        const int w = v->win.width;
        const int x = static_cast<int>(at % static_cast<size_t>(w));
        const int y = static_cast<int>(at / static_cast<size_t>(w));
        const float dx = (static_cast<float>(x) * invW - v->cx) * sx;
        const float dy = (static_cast<float>(y) * invH - v->cy) * sy;
        const float den = dx * dx + dy * dy + gg;
        const float Q = gg * gg / (den * den);
        const float inv = 1.0f / s.W;
        const float mean[3] = {s.R * inv, s.G * inv, s.B * inv};
        for (int ch = 0; ch < 3; ++ch)
        {
            const float val = static_cast<float>(c[ch]) * Q + mean[ch] * (1.0f - Q);
            o[ch] = val >= 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(val));
        }
    }
};
} // namespace

void MP_TaskPre3_calcPixelImageBloom(TaskFuncParams tp)
{
    OffsetRows(tp);
}

void MP_TaskPre1_calcPixelImageBloom(TaskFuncParams tp)
{
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, static_cast<const MP_Params*>(tp.ptr_c)->p[3]);
}

void MP_Task_calcPixelImageBloomReduced_split(TaskFuncParams tp)
{
    const BloomVars* v = Vars(tp);
    BloomOp op{v, 1.0f - v->k, {}};
    const float mean = (v->col[0] + v->col[1] + v->col[2]) * 0.33333f;
    for (int ch = 0; ch < 3; ++ch)
        op.tint[ch] = mean + 1.0f - v->col[ch];
    MP::WalkRows(v->win, op, tp.y_start, tp.y_end);
}

void MP_TaskPre2_calcPixelFocus(TaskFuncParams tp)
{
    const BloomVars* v = Vars(tp);
    MP::WindowLumRows(v->src, v->plane, v->win.width, tp.y_start, tp.y_end,
                      MP::WindowLumWeights(static_cast<const MP_Params*>(tp.ptr_c)));
}

void MP_TaskPre3_calcPixelFocus(TaskFuncParams tp)
{
    OffsetRows(tp);
}

void MP_TaskPre1_calcPixelFocus(TaskFuncParams tp)
{
    MP::MirroredRangeSlice(MP_temp4_table, tp.y_start, tp.y_end,
                           [](int k) { return 1.0f / (static_cast<float>(k) * kInv65535 + 0.25f); });
}

void MP_Task_calcPixelFocusReduced_split(TaskFuncParams tp)
{
    const BloomVars* v = Vars(tp);
    const float fw = static_cast<float>(v->win.width), fh = static_cast<float>(v->win.height);
    const float m = std::min(fw, fh);
    FocusOp op{v, 1.0f / fw, 1.0f / fh, fw / m, fh / m, v->g * v->g};
    MP::WalkRows(v->win, op, tp.y_start, tp.y_end);
}

int MP_calcPixelImageBloom(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                           unsigned, unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    BloomVars& v = TaskParamsV;
    const MP::FilterRadius radius = MP::RadiusFromSlider(params, 500.0f);
    // Practically uniform weights: the table index (i^2 + j^2) / r^2 is 0, 1 or 2 inside the square.
    v.u = radius.clampedUp ? 1.0f : 1.0f / static_cast<float>(radius.r * radius.r);
    MP::LoadWindow(&v.win, params, w, h, radius.r, radius.step);
    if (!MP::FilterScratch(pixels * 8))
        return -1;
    // The colour map is had in every mode (its failure fails the run alike) but only filled, and so
    // only cleared, where the adaptive luminance reads it.
    const bool adaptive = MP_UI_GetAdaptiveLumPerPixelMode() > 0;
    unsigned short* colmap =
        adaptive ? MP::AllocColmap(w, h) : static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6));
    MP::WrapTable wrap;
    if (!colmap || !MP::BuildWindowWrap(&v.win, &wrap, MP::KernelPanorama()))
    {
        std::free(colmap);
        return -1;
    }
    const bool mapped = MP::FillColmapIfMode(src, colmap, w, h, 6, 6, params->p[0][0]);
    // The colour map may have borrowed the engine block; it only grows, so ask for it again.
    unsigned short* out = static_cast<unsigned short*>(MP_UpdateBuffer(pixels * 8));
    if (!out)
    {
        MP::FreeWrapTable(&wrap);
        std::free(colmap);
        return -1;
    }
    v.src = src;
    v.out = out;
    v.plane = out + 3 * pixels;
    v.k = 0.5f * MP::SliderRow(params, 1);
    const float T = MP::SliderRow(params, 2) * 15500.0f + 1000.0f;
    TaskParams.ptr_c = params;
    TaskParams.vars = &v;
    MP::RunWeightRows(MP_TaskPre3_calcPixelImageBloom, TaskParams, v.win.r);
    MP::RunLutSlices(MP_TaskPre1_calcPixelImageBloom, TaskParams);
    v.planeVars = {w, src, v.plane, mapped ? colmap : nullptr};
    TaskParams.vars = &v.planeVars;
    MP::RunOnePack(MP_TaskPre2_calcPixelBloom, TaskParams, h);
    TaskParams.vars = &v;
    MP_UI_GetRGBFromTemperatur(&v.col[0], &v.col[1], &v.col[2], T);
    MP::RunPacksBalanced(MP_Task_calcPixelImageBloomReduced_split, TaskParams, h, 1);
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        MP::CopyToDest(dst, out, pixels * 6);
    MP::FreeWrapTable(&wrap);
    std::free(colmap);
    return 0;
}

int MP_calcPixelFocus(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                      unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    BloomVars& v = TaskParamsV;
    const MP::WindowRadius radius = MP::SliderWindowRadius(params);
    v.g = 2.0f - std::fabs(1.99f * std::pow(1.0f - MP::SliderRow(params, 1), 0.33f));
    v.cx = MP::Slider(params->p[2][0]);
    v.cy = MP::Slider(params->p[2][1]);
    unsigned short* plane = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 2));
    unsigned short* out = plane ? static_cast<unsigned short*>(MP::FilterScratch(pixels * 6)) : nullptr;
    if (!plane || !out)
    {
        std::free(plane);
        return -1;
    }
    MP::LoadWindow(&v.win, params, w, h, radius.r, radius.step);
    v.u = radius.u;
    v.src = src;
    v.out = out;
    v.plane = plane;
    TaskParams.ptr_c = params;
    TaskParams.vars = &v;
    MP::RunOnePack(MP_TaskPre2_calcPixelFocus, TaskParams, h);
    MP::RunWeightRows(MP_TaskPre3_calcPixelFocus, TaskParams, v.win.r);
    MP::RunLutSlices(MP_TaskPre1_calcPixelFocus, TaskParams);
    MP::RunPacksBalanced(MP_Task_calcPixelFocusReduced_split, TaskParams, h, 1);
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        MP::CopyToDest(dst, out, pixels * 6);
    std::free(plane);
    return 0;
}
