// Fire and smoke, strung together from the Kirlian streak machinery.
//
// Both reduce the local contrast of the picture, take its smoothed gradient field and start rising
// streaks at its high-contrast pixels. Fire deposits coloured light that fades toward the flame tint
// and lays it over the picture with two alpha merges (sharp, then softened into an aura); smoke
// deposits a density that grows along the streak, is driven by a swirl field of fixed eddies, and
// darkens the picture toward the smoke colour.
//
// The streaks run on a transposed frame (W = image height, H = image width). The transposed source is
// a buffer of the operator's own: the caller's source is only read, and nothing has to be turned back.
#include "filters/artwork/MP_filter_fire.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_blur.h"

using MP::FireSmokeVars;
using MP::kInv65535;

namespace
{
TaskFuncParams TaskParams;
FireSmokeVars TaskParamsV;

const FireSmokeVars* Vars(const TaskFuncParams& tp)
{
    return static_cast<const FireSmokeVars*>(static_cast<const MP::KirlianVars*>(tp.vars));
}

float SafeScale(const MP_Params* params)
{
    const float ps = params->previewscalingfactor;
    return ps > 0.0001f ? ps : 0.0001f;
}

// A float size rule as an int, held to 0..limit (a wild scale factor must not overflow the cast).
int SizeOf(float v, int limit)
{
    if (!(v > 0.0f))
        return 0;
    return v >= static_cast<float>(limit) ? limit : static_cast<int>(v);
}

// Multiplications of I0 by q before the intensity drops below 0.0001, at most H.
int StreakMax(float I0, float q, int H)
{
    if (!(I0 >= 0.0001f))
        return 0;
    int L = 0;
    float I = I0;
    while (L < H)
    {
        I *= q;
        if (!(I >= 0.0001f))
            break;
        ++L;
    }
    return L;
}

// The fire's per-step increment of one gradient component, in pixels.
inline float FireStep(unsigned short g, float C)
{
    return (static_cast<float>(g) - 32767.0f) * C * kInv65535;
}

// The pre-scaled form of a step: trunc(step 32767) + 32767 as a 16-bit value.
unsigned short PreScaled(float step)
{
    return static_cast<unsigned short>(std::clamp<int64_t>(MP::KirlianFixed(step) + 32767, 0, 65535));
}

// The deposit cells as floats (times factor) in the same memory, for the float blurs, and back. Float
// i takes bytes 4i..4i+3, which hold no cell still to be read; going back runs from the end for the
// same reason.
float* CellsToFloats(int64_t* cells, size_t count, float factor)
{
    unsigned char* bytes = reinterpret_cast<unsigned char*>(cells);
    for (size_t i = 0; i < count; ++i)
    {
        int64_t cell;
        std::memcpy(&cell, bytes + i * 8, 8);
        const float v = MP::DepositValue(cell) * factor;
        std::memcpy(bytes + i * 4, &v, 4);
    }
    return reinterpret_cast<float*>(cells);
}

void FloatsToCells(int64_t* cells, size_t count)
{
    unsigned char* bytes = reinterpret_cast<unsigned char*>(cells);
    for (size_t i = count; i-- > 0;)
    {
        float v;
        std::memcpy(&v, bytes + i * 4, 4);
        const double d = std::clamp(static_cast<double>(v) * MP::kDepositScale, 0.0, 9.0e18);
        const int64_t cell = d > 0.0 ? static_cast<int64_t>(d) : 0; // NaN counts as 0
        std::memcpy(bytes + i * 8, &cell, 8);
    }
}

// What a run holds; everything is freed on every way out.
struct Work
{
    MP_Params* block = nullptr;
    unsigned short* reduced = nullptr;
    unsigned short* field = nullptr;
    int64_t* cells = nullptr;
    unsigned short* turned = nullptr;
    unsigned short* turnedField = nullptr;
    float* table = nullptr;
    ~Work()
    {
        std::free(block);
        std::free(reduced);
        std::free(field);
        std::free(cells);
        std::free(turned);
        std::free(turnedField);
        std::free(table);
    }
};

// The flat mask and the rows of the pre-pass in the private block.
void PrePassRows(MP_Params* block)
{
    block->p[0][0] = 0.2f;
    block->p[1][0] = 0.0f;
    const float flat[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};
    std::memcpy(block->p[2], flat, sizeof(flat));
}

// Pre-pass, luminance plane, offset tables and gradient field (image layout), with their timing
// lines; `cellsPerPixel` deposit cells per pixel are allocated beside the field. -1 when a buffer
// cannot be had (the pre-pass without its plane included: streaking an unwritten image would be noise).
int Prologue(Work& k, MP_Params* params, unsigned short* src, int w, int h, size_t cellsPerPixel,
             double* stamp)
{
    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    k.block = static_cast<MP_Params*>(MP::FilterMalloc(sizeof(MP_Params)));
    if (!k.block)
        return -1;
    std::memcpy(k.block, params, sizeof(MP_Params));
    PrePassRows(k.block);
    k.reduced = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6));
    if (!k.reduced)
        return -1;
    if (MP::MP_pre_calcPixelKirlianLocalContrast(static_cast<unsigned>(w), static_cast<unsigned>(h), src,
                                                 k.reduced, 6, 6, k.block) != 0)
        return -1;
    MP::KirlianTiming(stamp, "%8.2f ms reduce LocalContrast\r\n");

    FireSmokeVars& v = TaskParamsV;
    v = FireSmokeVars();
    v.lum = static_cast<float*>(MP::FilterScratch(pixels * 4));
    if (!v.lum)
        return -1;
    k.field = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6));
    if (!k.field)
        return -1;
    k.cells = static_cast<int64_t*>(MP::FilterMalloc(pixels * cellsPerPixel * sizeof(int64_t)));
    if (!k.cells)
        return -1;
    v.width = w;
    v.height = h;
    v.image = k.reduced;
    v.field = k.field;
    TaskParams.ptr_c = params;
    TaskParams.vars = static_cast<MP::KirlianVars*>(&v);
    MP::RunOnePack(MP_TaskPre2_calcPixelKirlian, TaskParams, h);
    MP::KirlianTables(&v, params, MP::KirlianRadius(params));
    MP::KirlianTiming(stamp, "%8.2f ms create tables\r\n");
    MP::RunPacks(MP_Task_calcPixelKirlianData, TaskParams, h, 0);
    std::free(k.reduced);
    k.reduced = nullptr;
    v.image = nullptr;
    v.lum = nullptr;
    MP::KirlianTiming(stamp, "%8.2f ms create gradient data\r\n");
    return 0;
}

// Transposes an RGB16-shaped buffer of w x h pixels into `out` (x, y to x h + y) on the pool.
void TurnInto(const unsigned short* in, unsigned short* out, int w, int h)
{
    FireSmokeVars& v = TaskParamsV;
    v.imageWidth = w;
    v.imageHeight = h;
    v.copy = in;
    v.dst = out;
    MP::RunOnePack(MP_TaskRotate1_calcPixelFluidKirlian, TaskParams, h);
    v.copy = nullptr;
    v.dst = nullptr;
}
} // namespace

namespace MP
{
void SmokeEddyFrequencies(int span, float e, int reseeds, float f[6])
{
    static const float c[6] = {5.71f, 3.64f, 9.43f, 9.93f, 5.37f, 21.43f};
    const float omega = 1.0f / static_cast<float>(std::max(1, span)) * 3.14159265f * e;
    MP_UI_SetRandomSeed(0x12345678);
    for (int i = 0; i < reseeds; ++i)
    {
        const int a = MP_rand();
        const int b = MP_rand();
        MP_UI_SetRandomSeed(((a & 0x7fff) << 16) + (b & 0x7fff));
    }
    for (int k = 0; k < 6; ++k)
        f[k] = (1.5f + static_cast<float>(MP_rand() % 32767) / 32767.0f) * c[k] * omega;
}

void SmokeEddyEntry(int i, const float f[6], float out[6])
{
    const float x = static_cast<float>(i);
    out[0] = -std::sin(x * f[0]);
    out[1] = std::cos(x * f[1]);
    out[2] = std::sin(x * f[2]);
    out[3] = std::cos(x * f[3]);
    out[4] = std::sin(x * f[4]);
    out[5] = std::cos(x * f[5]);
}
} // namespace MP

void MP_Task_calcPixelFireStreaks(TaskFuncParams tp)
{
    const FireSmokeVars* v = Vars(tp);
    const int W = v->width, H = v->height;
    const int L = StreakMax(v->I0, v->q, H);
    if (L == 0 || tp.slice_count < 1)
        return;
    const float Q = std::sqrt(std::sqrt(static_cast<float>(W) * static_cast<float>(H)));
    const bool fixed = MP::KirlianFixedFrame(W, H);
    const float C = v->cohesion;
    for (int row = tp.y_start; row < tp.y_end; ++row)
        for (int col = tp.slice_index; col < W; col += tp.slice_count)
        {
            const size_t at = static_cast<size_t>(row) * W + static_cast<size_t>(col);
            const unsigned short* g = v->field + at * 3;
            const float len = (std::fabs(static_cast<float>(g[1]) * kInv65535 - 0.5f) * 2.0f - 0.005f) * Q *
                              static_cast<float>(H);
            if (!(len >= 1.0f))
                continue;
            const float M = std::min(static_cast<float>(L), len);
            const int n = static_cast<int>(M);
            float c[3], step[3];
            const unsigned short* px = v->image + at * 3;
            for (int ch = 0; ch < 3; ++ch)
            {
                c[ch] = static_cast<float>(px[ch]) * kInv65535;
                step[ch] = (v->tint[ch] - c[ch]) / M;
            }
            float I = v->I0;
            // The start pixel of the frame is image pixel (row, col): its unscaled component 0.
            const unsigned short g0 =
                v->startField[(static_cast<size_t>(col) * H + static_cast<size_t>(row)) * 3];
            const float b = static_cast<float>(g0) * kInv65535 - 0.5f + v->base;
            auto deposit = [&](int pu, int pv)
            {
                const size_t cell = static_cast<size_t>(pv) * W + static_cast<size_t>(pu);
                int64_t* out = v->glow + cell * 3;
                for (int ch = 0; ch < 3; ++ch)
                    MP::DepositAdd(out + ch, c[ch] * I);
                I *= v->q;
                for (int ch = 0; ch < 3; ++ch)
                    c[ch] += step[ch];
                return v->field + cell * 3;
            };
            if (fixed)
            {
                int64_t u = MP::KirlianFixed(static_cast<float>(col)),
                        w = MP::KirlianFixed(static_cast<float>(row));
                int64_t a = MP::KirlianFixed(-0.8f), bb = MP::KirlianFixed(b);
                for (int k = 0;;)
                {
                    const unsigned short* gg = deposit(static_cast<int>(MP::KirlianFixedPixel(u)),
                                                       static_cast<int>(MP::KirlianFixedPixel(w)));
                    if (++k >= n)
                        break;
                    a += static_cast<int64_t>(gg[2]) - 32767;
                    u += a;
                    const int64_t pu = MP::KirlianFixedPixel(u);
                    if (pu < 0 || pu >= W)
                        break;
                    bb += static_cast<int64_t>(gg[0]) - 32767;
                    w += bb;
                    const int64_t pv = MP::KirlianFixedPixel(w);
                    if (pv < 0 || pv >= H)
                        break;
                }
            }
            else
            {
                float u = static_cast<float>(col), w = static_cast<float>(row), a = -0.8f, bb = b;
                for (int k = 0;;)
                {
                    const unsigned short* gg = deposit(static_cast<int>(u), static_cast<int>(w));
                    if (++k >= n)
                        break;
                    a += FireStep(gg[2], C);
                    u += a;
                    if (!(u >= 0.0f && u < static_cast<float>(W)))
                        break;
                    bb += FireStep(gg[0], C);
                    w += bb;
                    if (!(w >= 0.0f && w < static_cast<float>(H)))
                        break;
                }
            }
        }
}

void MP_Task_calcPixelSmokeStreaks(TaskFuncParams tp)
{
    const FireSmokeVars* v = Vars(tp);
    const int W = v->width, H = v->height;
    const int L = StreakMax(v->I0, v->q, H);
    if (L == 0 || tp.slice_count < 1)
        return;
    const float Q = std::sqrt(std::sqrt(static_cast<float>(W) * static_cast<float>(H)));
    // The even rows of the frame, whatever row the band starts on: the start pattern (and so the
    // picture) must not depend on how many bands the thread count makes.
    for (int row = tp.y_start + (tp.y_start & 1); row < tp.y_end; row += 2)
        for (int col = tp.slice_index; col < W; col += tp.slice_count)
        {
            const size_t at = static_cast<size_t>(row) * W + static_cast<size_t>(col);
            const unsigned short* g = v->field + at * 3;
            const float len = (std::fabs(static_cast<float>(g[1]) * kInv65535 - 0.5f) * 2.0f - 0.001f) * Q *
                              static_cast<float>(H);
            if (!(len >= 1.0f))
                continue;
            const float M = std::min(static_cast<float>(L), len);
            const int n = static_cast<int>(M);
            if (n == 0)
                continue;
            const float fstep = 1.0f / M;
            float u = static_cast<float>(col) + 0.5f, w = static_cast<float>(row) + 0.5f;
            if (!(u < static_cast<float>(W) && w < static_cast<float>(H)))
                continue;
            float a = -0.8f, b = static_cast<float>(g[0]) * kInv65535 - 0.5f + v->base;
            float f = 0.0f, I = v->I0;
            for (int k = 0;;)
            {
                const size_t cell =
                    static_cast<size_t>(static_cast<int>(w)) * W + static_cast<size_t>(static_cast<int>(u));
                MP::DepositAdd(v->density + cell, f * I);
                const float* F = v->swirl + cell * 4;
                I *= v->q;
                if (++k >= n)
                    break;
                const float z = f * f;
                a = 0.998f * (a + F[1] + F[3] * z * z) - 0.008f * (1.0f - z);
                u += a;
                if (!(u >= 0.0f && u < static_cast<float>(W)))
                    break;
                b = 0.998f * (b + F[0] + F[2] * z * z);
                w += b;
                if (!(w >= 0.0f && w < static_cast<float>(H)))
                    break;
                f += fstep;
            }
        }
}

int MP_calcPixelFire(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                     unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    const float ps = SafeScale(params);
    double stamp = MP_UI_GetActualTime();
    Work k;
    if (Prologue(k, params, src, w, h, 3, &stamp) != 0)
        return -1;
    FireSmokeVars& v = TaskParamsV;

    // The random vector field: the flames do not read it, but it leaves the generator where the
    // Kirlian glow leaves it.
    int16_t* random = static_cast<int16_t*>(MP::FilterScratch(pixels * 4));
    if (!random)
        return -1;
    if (MP::KirlianSmoothGradient(k.field, w, h, params) != 0)
        return -1;
    MP::KirlianTiming(&stamp, "%8.2f ms smooth gradient data\r\n");
    MP::KirlianRandomField(random, pixels);
    MP::KirlianTiming(&stamp, "%8.2f ms create random vector field\r\n");

    const float p1 = MP::SliderRow(params, 1), p2 = MP::SliderRow(params, 2), p3 = MP::SliderRow(params, 3);
    const float C = 0.1f * (MP::SliderRow(params, 5) + 0.1f);
    k.turned = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6));
    if (!k.turned)
        return -1;
    k.turnedField = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6));
    if (!k.turnedField)
        return -1;
    TurnInto(src, k.turned, w, h);
    TurnInto(k.field, k.turnedField, w, h);
    if (MP::KirlianFixedFrame(h, w))
        for (size_t i = 0; i < pixels; ++i)
        {
            unsigned short* g = k.turnedField + i * 3;
            const unsigned short g0 = g[0], g2 = g[2];
            g[0] = PreScaled(FireStep(g0, C));
            g[2] = PreScaled(FireStep(g2, C));
        }
    MP::KirlianTiming(&stamp, "%8.2f ms Rotate Buffer\r\n");

    std::memset(k.cells, 0, pixels * 3 * sizeof(int64_t));
    v.width = h;
    v.height = w;
    v.I0 = p2 / std::sqrt(ps) * 2.0f * 0.006f + 0.001f;
    v.q = 0.989f + 0.01f * std::sqrt(p1) * std::sqrt(ps);
    v.cohesion = C;
    v.base = 1.5f * (2.0f * MP::SliderRow(params, 4) - 1.0f);
    const float r = MP::Slider(params->p[7][2]), g = MP::Slider(params->p[7][3]),
                b = MP::Slider(params->p[7][4]);
    const float norm = std::sqrt(std::max(r * r + g * g + b * b, 0.001f));
    v.tint[0] = r / norm;
    v.tint[1] = g / norm;
    v.tint[2] = b / norm;
    v.image = k.turned;
    v.field = k.turnedField;
    v.startField = k.field;
    v.glow = k.cells;
    MP::KirlianStreakPhase(MP_Task_calcPixelFireStreaks, TaskParams, w, 8, MP::FilterThreads(), 1);
    MP::KirlianTiming(&stamp, "%8.2f ms calc streaks\r\n");
    // The caller's source was never turned: nothing to turn back.
    MP::KirlianTiming(&stamp, "%8.2f ms rotate Back\r\n");

    const float factor = MP::KirlianGlowFactor(k.cells, pixels, p2, 10.0f, params->previewscalingfactor);
    MP::KirlianTimingValue(&stamp, "%8.2f ms normalize glow - %f\r\n", factor);

    // With an aura the sharp merge goes to the operator's own buffer and the softened merge lays the
    // aura over it into dst, so dst is written once, after everything that can fail.
    const int B = SizeOf(static_cast<float>(w + h) * 0.2f * std::sqrt(ps), 1 << 24);
    v.imageWidth = w;
    v.imageHeight = h;
    v.src = src;
    v.glowFactor = factor;
    v.strength = 1.0f - 0.5f * p3;
    v.dst = B > 0 ? k.turned : dst;
    MP::RunOnePack(MP_Task_calcPixelKirlianMergeAlpha, TaskParams, h);
    MP::KirlianTiming(&stamp, "%8.2f ms merge base\r\n");
    if (B > 0)
    {
        float* soft = CellsToFloats(k.cells, pixels * 3, factor);
        if (MP_MT_BlurFloat3BufferKernelSize(B, 5, h, w, soft, soft, 12, 12) != 0)
            return -1;
        FloatsToCells(k.cells, pixels * 3);
        MP::KirlianTiming(&stamp, "%8.2f ms soften\r\n");
        v.glowFactor = 1.0f;
        v.strength = 2.0f * p3;
        v.src = k.turned;
        v.dst = dst;
        MP::RunOnePack(MP_Task_calcPixelKirlianMergeAlphaReduced, TaskParams, h);
        MP::KirlianTiming(&stamp, "%8.2f ms merge\r\n");
    }
    return 0;
}

int MP_calcPixelSmoke(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                      unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    const float ps = SafeScale(params);
    double stamp = MP_UI_GetActualTime();
    Work k;
    if (Prologue(k, params, src, w, h, 1, &stamp) != 0)
        return -1;
    FireSmokeVars& v = TaskParamsV;

    float* swirl = static_cast<float*>(MP::FilterScratch(pixels * 16));
    if (!swirl)
        return -1;
    if (MP::KirlianSmoothGradient(k.field, w, h, params) != 0)
        return -1;
    MP::KirlianTiming(&stamp, "%8.2f ms smooth gradient data\r\n");

    const float p2 = MP::SliderRow(params, 2);
    const float coh = 0.2f * (MP::SliderRow(params, 4) + 0.1f);
    const float e = MP::SliderRow(params, 5) + 0.1f;
    float f[6];
    MP::SmokeEddyFrequencies(w + h, e, static_cast<int>(MP::SliderRow(params, 6) * 100.0f + 9.0f), f);
    // Without memory for the table the same entries are computed where they are needed.
    const size_t span = static_cast<size_t>(w) + static_cast<size_t>(h);
    k.table = static_cast<float*>(MP::FilterMalloc(span * 6 * sizeof(float)));
    if (k.table)
        for (size_t i = 0; i < span; ++i)
            MP::SmokeEddyEntry(static_cast<int>(i), f, k.table + i * 6);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const unsigned short* g = k.field + (static_cast<size_t>(y) * w + x) * 3;
            float e1[6], e2[6];
            const float* t1 = e1;
            const float* t2 = e2;
            if (k.table)
            {
                t1 = k.table + static_cast<size_t>(x + y) * 6;
                t2 = k.table + static_cast<size_t>(h - y + x) * 6;
            }
            else
            {
                MP::SmokeEddyEntry(x + y, f, e1);
                MP::SmokeEddyEntry(h - y + x, f, e2);
            }
            float* out = swirl + (static_cast<size_t>(x) * h + y) * 4;
            out[0] = (static_cast<float>(g[0]) * kInv65535 - 0.5f) * coh;
            out[1] = (static_cast<float>(g[2]) * kInv65535 - 0.5f) * coh;
            out[2] = (t1[0] + t2[1] + t2[2]) * 0.333f * e * 1.4f;
            out[3] = ((t2[3] + t1[4] + t1[5]) * 0.333f - 0.2f) * e * 1.4f;
        }
    std::free(k.table);
    k.table = nullptr;
    MP::KirlianTiming(&stamp, "%8.2f ms create alldata vector field\r\n");

    // Smoke streaks read no colour: only the gradient field is turned.
    k.turnedField = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6));
    if (!k.turnedField)
        return -1;
    TurnInto(k.field, k.turnedField, w, h);
    std::free(k.field);
    k.field = nullptr;
    MP::KirlianTiming(&stamp, "%8.2f ms Rotate Buffer\r\n");

    std::memset(k.cells, 0, pixels * sizeof(int64_t));
    v.width = h;
    v.height = w;
    const float d = 1.2f * p2;
    v.I0 = d * d / std::sqrt(ps) * 2.0f * 0.006f + 0.001f;
    v.q = 0.989f + 0.01f * 0.70710677f * std::sqrt(ps);
    v.base = 1.5f * (2.0f * MP::SliderRow(params, 3) - 1.0f);
    v.field = k.turnedField;
    v.swirl = swirl;
    v.density = k.cells;
    MP::KirlianStreakPhase(MP_Task_calcPixelSmokeStreaks, TaskParams, w, 8, MP::FilterThreads(), 2);
    MP::KirlianTiming(&stamp, "%8.2f ms calc streaks\r\n");
    MP::KirlianTiming(&stamp, "%8.2f ms rotate Back\r\n");

    const int s = SizeOf(25.0f * MP::SliderRow(params, 0) * std::sqrt(ps), 1 << 24);
    float* density = CellsToFloats(k.cells, pixels, 1.0f);
    if (MP_BlurFloatBufferKernelSize(2 * s + 6, 3, h, w, density, density, 4, 4) != 0)
        return -1;
    FloatsToCells(k.cells, pixels);
    MP::KirlianTiming(&stamp, "%8.2f ms soften\r\n");

    v.imageWidth = w;
    v.imageHeight = h;
    v.src = src;
    v.dst = dst;
    for (int ch = 0; ch < 3; ++ch)
        v.smoke[ch] = MP::Slider(params->p[7][2 + ch]);
    MP::RunOnePack(MP_Task_calcPixelKirlianMergeDarkenReduced, TaskParams, h);
    MP::KirlianTiming(&stamp, "%8.2f ms merge\r\n");
    return 0;
}
