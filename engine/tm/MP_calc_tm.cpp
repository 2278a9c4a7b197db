// Tone mapping frame: the curves around every operator, the luminance picture and the spatial table.
#include "tm/MP_calc_tm.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "runtime/MP_system.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"
#include "load/MP_stage.h"

namespace
{
// The job record of the two frame helpers below. The luminance picture sets the pictures, size and
// weights, the spatial table sets r, halfWidth and factor; each leaves the other's fields as they
// were.
struct TMFrameVars
{
    int width;
    int height;
    int r;
    int halfWidth;
    float factor;
    unsigned short* src;
    unsigned short* lum;
    unsigned short* colmap;
    int lumr16, lumg16, lumb16;
};

TaskFuncParams TaskParams;
// Tasks reach this one record through TaskParams.vars, so it must not change while any of them
// runs.
TMFrameVars TaskParamsV;

// Atomic because reducedWorker allocates inside its tasks, so several threads can read the hook at
// once.
std::atomic<MP::TMAllocFailHook> g_allocFailHook{nullptr};
} // namespace

namespace MP
{
void SetTMAllocFailHook(TMAllocFailHook hook)
{
    g_allocFailHook.store(hook);
}

void* TMAlloc(size_t bytes, TMBuffer what)
{
    // Loaded once, so that the test and the call see the same pointer even if the hook is cleared
    // in between.
    TMAllocFailHook hook = g_allocFailHook.load();
    if (hook && hook(what))
        return nullptr;
    return MP::AdviseHugePages(std::malloc(bytes), bytes);
}

// runOperator takes one buffer this way per run and, unlike those from TMAlloc, does not free it.
void* TMScratch(unsigned long long bytes)
{
    TMAllocFailHook hook = g_allocFailHook.load();
    if (hook && hook(TMBuffer::Scratch))
        return nullptr;
    return MP_UpdateBuffer(bytes);
}

ProgressContext TMProgress()
{
    ProgressContext c;
    c.category = _category;
    c.start = _progressstart;
    c.delta = _progressdelta;
    return c;
}
} // namespace MP

// ---- curves ----

MP_TMrgb MP_calcTMtonecompressionfromtable(MP_TMrgb c, float y, float strength)
{
    // The blend starts at y = 1 - v and is complete at y = 1. Strength 0.5 gives v = 0.505, a
    // start at 0.495 and, for y = 0.7475, t = 0.5. The 0.01 keeps the divisor above zero at
    // strength 0.
    const float v = 0.99f * strength + 0.01f;
    float t = y - (1.0f - v);
    // The negated test also returns the colour unchanged when y is NaN.
    if (!(t > 0.0f))
        return c;
    t = t / v;
    const float u = 1.0f - t;
    MP_TMrgb o;
    // The index is not limited here: each channel has to lie in 0..1, where 1.0 reads entry 65535.
    o.r = u * c.r + t * MP_litemp_table[static_cast<int>(c.r * 65535.0f)];
    o.g = u * c.g + t * MP_litemp_table[static_cast<int>(c.g * 65535.0f)];
    o.b = u * c.b + t * MP_litemp_table[static_cast<int>(c.b * 65535.0f)];
    return o;
}

void MP_calcTMtonecompressionfromtable_Pointer(const float* src, float* dst, float y, float strength)
{
    const float v = 0.99f * strength + 0.01f;
    float t = y - (1.0f - v);
    if (!(t > 0.0f))
    {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
        return;
    }
    t = t / v;
    const float u = 1.0f - t;
    for (int i = 0; i < 3; ++i)
        dst[i] = u * src[i] + t * MP_litemp_table[static_cast<int>(src[i] * 65535.0f)];
}

MP_TMrgb MP_calcTMdampdark(MP_TMrgb cb, MP_TMrgb ce, float lr, float lg, float lb, float k, float y)
{
    float a = ce.r * lr + ce.g * lg + ce.b * lb;
    if (a < 0.0f)
        a = 0.0f;
    else if (a > 1.0f)
        a = 1.0f;
    const float u = (0.5f - y) * 2.0f;
    // h is 1 at both ends of the luminance range and 0 in the middle, so black and white pixels
    // alike fall back to cb; y = 0.25 gives 0.5 to the sixth, about 0.016.
    const float h = u * u * u * u * u * u;
    // wb and we add up to 1. At y = 0.5 with a = 1 and k = 0.7 the result is 0.7 of cb and 0.3 of
    // ce.
    const float wb = h + k * a * (1.0f - h);
    const float we = (1.0f - k * a) * (1.0f - h);
    MP_TMrgb o;
    o.r = wb * cb.r + we * ce.r;
    o.g = wb * cb.g + we * ce.g;
    o.b = wb * cb.b + we * ce.b;
    return o;
}

void MP_calcTMdampdark_Pointer(const float* cb, float* ce, float lr, float lg, float lb, float k, float y)
{
    // Has to be taken before the loop below, which overwrites ce channel by channel.
    float a = ce[0] * lr + ce[1] * lg + ce[2] * lb;
    if (a < 0.0f)
        a = 0.0f;
    else if (a > 1.0f)
        a = 1.0f;
    const float u = (0.5f - y) * 2.0f;
    const float h = u * u * u * u * u * u;
    const float wb = h + k * a * (1.0f - h);
    const float we = (1.0f - k * a) * (1.0f - h);
    for (int i = 0; i < 3; ++i)
        ce[i] = wb * cb[i] + we * ce[i];
}

MP_TMrgb MP_calcTMedgeprotect_table(MP_TMrgb cb, MP_TMrgb ce, float d, float a)
{
    // e is the share of ce in the result, and 0 returns cb: d = 0.1 with a = 0.5 reads entry 3276.
    const float e = MP_eptemp_table[static_cast<unsigned short>(static_cast<int>(d * a * 65535.0f))];
    const float f = 1.0f - e;
    MP_TMrgb o;
    o.r = f * cb.r + e * ce.r;
    o.g = f * cb.g + e * ce.g;
    o.b = f * cb.b + e * ce.b;
    return o;
}

// ---- luminance picture ----

static void MP_Task_calcPixelTMlumtab(TaskFuncParams tp)
{
    const TMFrameVars& v = *static_cast<const TMFrameVars*>(tp.vars);
    const long long w = v.width;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v.src + static_cast<long long>(y) * w * 3;
        unsigned short* l = v.lum + static_cast<long long>(y) * w;
        if (MP_UI_GetAdaptiveLumPerPixelMode() > 0)
        {
            const unsigned short* m = v.colmap + static_cast<long long>(y) * w * 3;
            for (long long x = 0; x < w; ++x)
            {
                // The colour map holds weights with 32768 as one. While the three sum to no more
                // than that, the total peaks at 65535 * 32768 = 2147450880, just inside int32_t.
                const int32_t yv = (static_cast<int32_t>(m[3 * x]) * s[3 * x] +
                                    static_cast<int32_t>(m[3 * x + 1]) * s[3 * x + 1] +
                                    static_cast<int32_t>(m[3 * x + 2]) * s[3 * x + 2]) >>
                                   15;
                l[x] = static_cast<unsigned short>(yv);
            }
        }
        else
        {
            for (long long x = 0; x < w; ++x)
            {
                const int32_t yv =
                    (v.lumr16 * s[3 * x] + v.lumg16 * s[3 * x + 1] + v.lumb16 * s[3 * x + 2]) >> 14;
                l[x] = static_cast<unsigned short>(yv);
            }
        }
    }
}

void MP_calcPixelTMlumpic(int width, int height, unsigned short* src, unsigned short* lum, unsigned short* colmap,
                          MP_Params* params)
{
    TaskParamsV.width = width;
    TaskParamsV.height = height;
    TaskParamsV.src = src;
    TaskParamsV.lum = lum;
    TaskParamsV.colmap = colmap;
    TaskParamsV.lumr16 = static_cast<int>(params->lumr * 16384.0f);
    TaskParamsV.lumg16 = static_cast<int>(params->lumg * 16384.0f);
    TaskParamsV.lumb16 = static_cast<int>(params->lumb * 16384.0f);
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunRowSlices(MP_Task_calcPixelTMlumtab, TaskParams, height);
}

// ---- spatial table ----

static void MP_Task_calcPixelTMkernelexptable(TaskFuncParams tp)
{
    const TMFrameVars& v = *static_cast<const TMFrameVars*>(tp.vars);
    const int hw = v.halfWidth;
    // y_end is the last row itself here, not one past it as in the luminance task.
    for (int dy = tp.y_start; dy <= tp.y_end; ++dy)
    {
        float* row = localexp + (dy + 500) * 1001 + 500;
        for (int dx = -hw; dx <= hw; ++dx)
        {
            int idx = static_cast<int>(static_cast<float>(dx * dx + dy * dy) * v.factor);
            if (idx > 65535)
                idx = 65535;
            row[dx] = MP_exp_table[idx];
        }
    }
}

void MP_calcPixelTMkernelexptable(int r, float factor, int halfWidth)
{
    // Held until after C_WaitTasks, because localexp and the two task records are shared by every
    // caller.
    MP::EngineLock lock;
    MP::ProbeEngineLock("MP_calcPixelTMkernelexptable");
    r = std::clamp(r, 0, MP_MAX_TM_KERNELSIZE);
    TaskParamsV.r = r;
    // Never less than r, so the default of 0 still fills columns -r..r.
    TaskParamsV.halfWidth = std::max(r, std::min(halfWidth, MP_MAX_TM_KERNELSIZE));
    TaskParamsV.factor = factor;
    TaskParams.vars = &TaskParamsV;
    const int n = std::max(1, MP_UI_GetIdealThreadCount());
    // A slice goes out when its end lies beyond the end of the one before (the first: beyond -r) and
    // takes the rows after that end, so that no table row is written by two tasks at once.
    int covered = -r;
    int begin = -r;
    for (int i = 1; i <= n; ++i)
    {
        // With r = 2 and n = 2 the ends are 0 and 2, giving rows -2..0 and 1..2. With more threads
        // than rows some ends repeat, and the test below skips those.
        const int end = std::min(r, static_cast<int>(static_cast<float>(i) * static_cast<float>(2 * r + 1) /
                                                     static_cast<float>(n)) -
                                        r);
        if (end > covered)
        {
            TaskParams.y_start = begin;
            TaskParams.y_end = end;
            C_AddTask(MP_Task_calcPixelTMkernelexptable, TaskParams);
            covered = end;
            begin = end + 1;
        }
    }
    // For r = 0 no end can exceed covered, so the loop sends nothing and the single centre row
    // goes out here.
    if (r == 0)
    {
        TaskParams.y_start = 0;
        TaskParams.y_end = 0;
        C_AddTask(MP_Task_calcPixelTMkernelexptable, TaskParams);
    }
    C_WaitTasks();
}
