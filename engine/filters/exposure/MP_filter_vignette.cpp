// Position-dependent exposure: the vignette (darkening or lightening toward the borders around a
// centre, optionally tinted), the centre light (separate gammas for centre and borders) and the
// halftone dots, whose size follows the local brightness.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "filters/structures/MP_filter_structure.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"

namespace
{
using MP::kInv65535;
using MP::Q16;
using MP::ToSample;

TaskFuncParams TaskParams;

struct Vars
{
    int W, H;
    float cx, cy;  // centre
    float ax, ay;  // aspect scales of the two axes
    float c, D, s; // vignette strength, distance offset and mix
    float e;       // vignette falloff exponent
    float b;       // centre light: border value
    float tint[3];
    bool neutral;
    float lumr, lumg, lumb;
    const unsigned short* src;
    unsigned short* dst;
};
Vars TaskParamsV;

// Centre, aspect and axis scales shared by the vignette and the centre light.
void Geometry(Vars* v, const MP_Params* params, int aspectRow, int positionRow)
{
    const float W = static_cast<float>(v->W), H = static_cast<float>(v->H);
    const float M = std::min(W, H);
    const float a = MP::SliderRow(params, aspectRow);
    v->cx = MP::PresetPosition(params->p[positionRow][0]);
    v->cy = MP::PresetPosition(params->p[positionRow][1]);
    v->ax = (W / M) * (1.0f - a) + a;
    v->ay = (H / M) * (1.0f - a) + a;
}

inline float Dx(const Vars& v, int x)
{
    return ((1.0f / static_cast<float>(v.W)) * static_cast<float>(x) - v.cx) * v.ax;
}

inline float Dy(const Vars& v, int y)
{
    return ((1.0f / static_cast<float>(v.H)) * static_cast<float>(y) - v.cy) * v.ay;
}

void MP_TaskPre1_calcPixelVignette(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    for (int k = tp.y_start; k < tp.y_end; ++k)
        MP_temp_table[k] = powf(static_cast<float>(k) * kInv65535, v.e);
}

void MP_Task_calcPixelVignetteReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const float D2 = v.D * v.D;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v.W) * 3;
        const unsigned short* s = v.src + row;
        unsigned short* o = v.dst + row;
        const float dy = Dy(v, y);
        for (int x = 0; x < v.W; ++x, s += 3, o += 3)
        {
            const float dx = Dx(v, x);
            const float r = sqrtf(dx * dx + dy * dy + D2);
            const float F = MP_temp_table[r > 0.0f ? static_cast<int>(v.D / r * 65535.0f) : 0];
            const float J = std::clamp((F - 0.25f) * 2.0f, 0.0f, 1.0f);
            const float f = v.c > 0.0f ? v.s / F : v.s * F;
            const float X[3] = {static_cast<float>(std::max<int>(1, s[0])),
                                static_cast<float>(std::max<int>(1, s[1])),
                                static_cast<float>(std::max<int>(1, s[2]))};
            if (v.neutral)
            {
                for (int c = 0; c < 3; ++c)
                    o[c] = Q16(X[c] * (1.0f - v.s) + X[c] * f);
            }
            else
            {
                const float O = v.lumr * X[0] + v.lumg * X[1] + v.lumb * X[2];
                for (int c = 0; c < 3; ++c)
                    o[c] = Q16(X[c] * (1.0f - v.s) + (X[c] * J + v.tint[c] * O * (1.0f - J)) * f);
            }
        }
    }
}

void MP_Task_calcPixelCenterLightReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v.W) * 3;
        const unsigned short* s = v.src + row;
        unsigned short* o = v.dst + row;
        const float dy = Dy(v, y);
        for (int x = 0; x < v.W; ++x, s += 3, o += 3)
        {
            const float dx = Dx(v, x);
            const float A = 1.0f - (sqrtf(dx * dx + dy * dy) * 2.0f - 0.5f);
            float g;
            if (A > 0.5f)
                g = 1.0f - std::clamp(A - 0.5f, 0.0f, 1.0f) * v.c;
            else
            {
                const float t = std::clamp(0.5f - A, 0.0f, 1.0f) * v.b + 1.0f;
                g = t * t * t;
            }
            for (int c = 0; c < 3; ++c)
                o[c] = ToSample(powf(static_cast<float>(s[c]) * kInv65535, g));
        }
    }
}

void Bind(Vars* v, unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
          const MP_Params* params)
{
    v->W = static_cast<int>(width);
    v->H = static_cast<int>(height);
    v->lumr = params->lumr;
    v->lumg = params->lumg;
    v->lumb = params->lumb;
    v->src = src;
    v->dst = dst;
}
} // namespace

int MP_calcPixelVignette(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                         unsigned, MP_Params* params)
{
    Vars v{};
    Bind(&v, width, height, src, dst, params);
    Geometry(&v, params, 2, 3);
    const float p0 = MP::SliderRow(params, 0);
    const float sharp = 1.0f + 5.0f * MP::SliderRow(params, 1);
    const float d = p0 - 0.5f;
    v.c = (d > 0.0f ? 1.0f : (d < 0.0f ? -1.0f : 0.0f)) * std::fabs(d) * 3.9f;
    v.D = 2.0f - std::fabs(v.c);
    v.s = sqrtf(std::fabs(2.0f * v.c));
    v.e = 3.0f * sharp * sharp;
    for (int c = 0; c < 3; ++c)
        v.tint[c] = params->p[4][2 + c];
    v.neutral = v.tint[0] == v.tint[1] && v.tint[1] == v.tint[2];
    for (int c = 0; c < 3; ++c)
        v.tint[c] = MP::Slider(v.tint[c]);
    TaskParamsV = v;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunLutSlices(MP_TaskPre1_calcPixelVignette, TaskParams);
    MP::RunPacks(MP_Task_calcPixelVignetteReduced, TaskParams, v.H, 4);
    return 0;
}

int MP_calcPixelCenterLight(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                            unsigned, unsigned, MP_Params* params)
{
    Vars v{};
    Bind(&v, width, height, src, dst, params);
    Geometry(&v, params, 2, 3);
    v.c = 2.0f * MP::SliderRow(params, 0) - 1.0f;
    v.b = (1.0f - MP::SliderRow(params, 1)) * 2.0f - 1.0f;
    TaskParamsV = v;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunPacks(MP_Task_calcPixelCenterLightReduced, TaskParams, v.H, 4);
    return 0;
}

int MP_calcPixelHalftone(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                         unsigned dstPixelBytes, MP_Params* params)
{
    const int W = static_cast<int>(width), H = static_cast<int>(height);
    // The block is asked for as the filter always has, though the dots are drawn straight into dest.
    if (!MP::FilterScratch(static_cast<uint64_t>(W) * static_cast<uint64_t>(H) * std::max(6u, dstPixelBytes)))
        return 0;
    if (src != dst)
        std::memcpy(dst, src, static_cast<size_t>(W) * static_cast<size_t>(H) * 6);
    const MP::FilterProgress progress = MP::CurrentProgress();
    const float psf = params->previewscalingfactor;
    const float d = MP::SliderRow(params, 0) * 48.0f * psf + 2.0f;
    const int o = static_cast<int>(d + 0.05f);
    if (o < 1)
        return 0; // a pitch of 0 (a zero or negative preview scale) would never leave the cell loop
    const float sharp = 1.0f + MP::SliderRow(params, 2);
    const float q = sharp * sharp;
    const float in = MP::SliderRow(params, 1);
    // Means and dots read the source; in place that is the buffer being drawn into, so overlapping
    // dots darken twice there, as the chain has always drawn them.
    const unsigned short* img = src;
    int cellRow = 0;
    for (int t = -2 * o; t < H + 2 * o; t += 2 * o, ++cellRow)
    {
        const int u0 = (cellRow % 2 == 0) ? -o : -2 * o;
        for (int u = u0; u < W + 2 * o; u += 2 * o)
        {
            const int r0 = std::max(0, t - o), r1 = std::min(t + o, H - 1);
            const int c0 = std::max(0, u - o), c1 = std::min(u + o, W - 1);
            if (r1 < r0 || c1 < c0)
                continue;
            const int n = (r1 - r0 + 1) * (c1 - c0 + 1);
            int64_t sum = 0;
            for (int y = r0; y <= r1; ++y)
            {
                const unsigned short* p = img + (static_cast<size_t>(y) * W + c0) * 3;
                for (int x = c0; x <= c1; ++x, p += 3)
                    sum += (p[2] + p[0] + 2 * p[1]) >> 2;
            }
            const int m = static_cast<int>(sum / n);
            const float rho = d * 1.414f * powf(static_cast<float>(65535 - m) * kInv65535, q);
            if (!(rho > psf))
                continue;
            const int L = static_cast<int>(rho);
            const int K = static_cast<int>(rho * rho);
            const float h = (1.0f / (rho * rho)) * in * 16384.0f;
            const float base = (1.0f - in) * 16384.0f;
            for (int y = std::max(0, t - L); y <= std::min(t + L, H - 1); ++y)
            {
                unsigned short* p = dst + static_cast<size_t>(y) * W * 3;
                for (int x = std::max(0, u - L); x <= std::min(u + L, W - 1); ++x)
                {
                    const int r2 = (y - t) * (y - t) + (x - u) * (x - u);
                    if (r2 >= K)
                        continue;
                    const int k = static_cast<int>(static_cast<float>(r2) * h + base);
                    unsigned short* px = p + static_cast<size_t>(x) * 3;
                    for (int c = 0; c < 3; ++c)
                        px[c] = static_cast<unsigned short>(
                            (img[(static_cast<size_t>(y) * W + x) * 3 + c] * k) >> 14);
                }
            }
        }
        if ((t & 1023) == 0)
            C_AddMessage(progress.category,
                         static_cast<float>(t) / static_cast<float>(H) * progress.delta + progress.start);
    }
    return 0;
}
