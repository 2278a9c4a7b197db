// Shared pieces of the weight operators.
#include "hdr/MP_calc_hdr_frame.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "MP_calc.h"
#include "kernels/MP_kernelhelpers.h"
#include "runtime/MP_enginelock.h"
#include "runtime/MP_system.h"

namespace
{
std::atomic<MP::HDRAllocFailHook> g_hdrAllocFailHook{nullptr};
}

namespace MP
{
void SetHDRAllocFailHook(HDRAllocFailHook hook)
{
    g_hdrAllocFailHook.store(hook);
}

void* HDRScratch(unsigned long long bytes)
{
    // Loaded once into a local so that the null test and the call use the same pointer even if the
    // hook is replaced in between.
    HDRAllocFailHook hook = g_hdrAllocFailHook.load();
    if (hook && hook(HDRBuffer::Scratch))
        return nullptr;
    return MP_UpdateBuffer(bytes);
}

void* HDRAlloc(size_t bytes)
{
    HDRAllocFailHook hook = g_hdrAllocFailHook.load();
    if (hook && hook(HDRBuffer::Heap))
        return nullptr;
    return AdviseHugePages(std::malloc(bytes), bytes);
}
} // namespace MP

float MP_HDRradiusFraction(const MP_Params* params)
{
    float f = params->p[0][0];
    // Presets and projects can carry anything here.
    if (!std::isfinite(f) || f < 0.0f)
        f = 0.0f;
    return f;
}

MP_HDRRadius MP_HDRcalcRadius(MP_Params* params)
{
    float f = static_cast<float>(MP_MAX_HDR_KERNELSIZE) * MP_HDRradiusFraction(params) *
              params->previewscalingfactor * params->unit_kernel_multiplier;
    // The negated comparison is also true for a NaN, so the cast to int below gets a value it can
    // represent.
    if (!(f >= 0.0f))
        f = 0.0f;
    if (f > static_cast<float>(MP_MAX_KERNEL_HEIGHT))
        f = static_cast<float>(MP_MAX_KERNEL_HEIGHT);
    const int r0 = static_cast<int>(f);
    int t = MP_calcLoopstep(params->loopstep, r0, params);
    if (t < 1)
        t = 1;
    MP_HDRRadius out;
    out.t = t;
    // Rounds down to a multiple of the loop step, so that steps of t from -r land on the centre:
    // r0 = 17 and t = 4 give 16. With r0 below t this is 0, and the branch below makes it radius
    // 1.
    out.r = r0 - (r0 % t);
    if (out.r <= 0)
    {
        out.r = 1;
        out.s = 1.0f;
    }
    else
        out.s = 1.0f / static_cast<float>(out.r * out.r);
    return out;
}

int MP_HDRwidestHalfWidth(const MP_Params* params, int r)
{
    int widest = r;
    for (int dy = -r; dy <= r; ++dy)
        widest = std::max(widest, MP_HDRhalfWidth(params, dy));
    return std::min(widest, MP_MAX_KERNEL_HEIGHT);
}

void MP_HDRfillSpatialTable(const MP_Params* params, int r, float s)
{
    MP::EngineLock lock;
    MP::ProbeEngineLock("MP_HDRfillSpatialTable");
    const int hw = MP_HDRwidestHalfWidth(params, r);
    for (int dy = -r; dy <= r; ++dy)
    {
        // Points at the centre column, so dx may be negative. hw is at most MP_MAX_KERNEL_HEIGHT,
        // which keeps row[-hw] from reaching before column 0.
        float* row = localexp + static_cast<size_t>(MP_MAX_KERNEL_HEIGHT + dy) * MP_LOCALEXP_SIDE + MP_MAX_KERNEL_HEIGHT;
        for (int dx = -hw; dx <= hw; ++dx)
        {
            const int idx = std::min(static_cast<int>(static_cast<float>(dx * dx + dy * dy) * s), 65535);
            row[dx] = MP_exp_table[idx];
        }
    }
}

MP_HDRlumK MP_HDRlumWeights(const MP_Params* params, float k)
{
    auto w = [k](float l) -> uint32_t {
        float v = l * k;
        if (!(v > 0.0f))
            return 0u;
        // The cap lets MP_HDRlum add three products in 32 bits: 3 * 65535 * 16384 is about 3.22e9,
        // below 2^32.
        return static_cast<uint32_t>(std::min(v, 16384.0f));
    };
    return {w(params->lumr), w(params->lumg), w(params->lumb)};
}

float CalcThresholdByResolution(int width, int height, float base, float power, float radiusFraction)
{
    const float m = static_cast<float>(static_cast<long long>(width) * height) / 1000000.0f;
    // Up to one megapixel the base stays as given; 4 megapixels with power 0.5 halve it.
    if (m > 1.0f)
        base = base / powf(m, power);
    if (radiusFraction > 0.75f)
        return (1.0f + 1.8f * (0.75f - radiusFraction)) * base;
    // Both slopes give the factor 1 at a fraction of 0.75, so the threshold has no jump there; a
    // fraction of 0 gives 3.625 times the base.
    return (1.0f + 3.5f * (0.75f - radiusFraction)) * base;
}
