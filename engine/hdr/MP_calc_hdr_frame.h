// Automatic weight maps of the merge: what the weight operators share (radius and loop step,
// window half-widths, weight encoding, luminance, the spatial table) and the test seam for their
// working memory. The operators themselves are declared in MP_kernels.h.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "kernels/MP_params.h"

#define MP_HDR_MUL 65534.0f
#define MP_HDR_ADD 1.0f
#define MP_MAX_HDR_KERNELSIZE 50
#define HDR_WEIGHT_POWER 3.0f
#define MP_HDR_INV65535 1.5259022e-05f

// Radius r (1..500) after rounding to the loop step t, and the spatial scale s (1 / r^2, 1 for r = 1).
struct MP_HDRRadius
{
    int r;
    int t;
    float s;
};

// p[0][0] as a radius fraction: not finite or negative counts as 0.
float MP_HDRradiusFraction(const MP_Params* params);
MP_HDRRadius MP_HDRcalcRadius(MP_Params* params);

// Half-width of window row dy, read from lx and limited to 0..500.
inline int MP_HDRhalfWidth(const MP_Params* params, int dy)
{
    int v = params->lx[MP_MAX_KERNEL_HEIGHT + dy];
    return v < 0 ? 0 : (v > MP_MAX_KERNEL_HEIGHT ? MP_MAX_KERNEL_HEIGHT : v);
}

// Widest half-width of the rows -r..r (at least r).
int MP_HDRwidestHalfWidth(const MP_Params* params, int r);

// localexp[500 + dy][500 + dx] = MP_exp_table[min(trunc((dx^2 + dy^2) * s), 65535)] for |dy| <= r and
// |dx| <= the widest half-width in use.
void MP_HDRfillSpatialTable(const MP_Params* params, int r, float s);

// Weight code: 65535 above 1, 1 at or below 0 and for a NaN, else trunc(w * 65534 + 1).
inline unsigned short MP_HDRencode(float w)
{
    if (w > 1.0f)
        return 65535;
    if (!(w > 0.0f))
        return 1;
    return static_cast<unsigned short>(static_cast<int>(w * MP_HDR_MUL + MP_HDR_ADD));
}

// Luminance weights scaled by K (16384 or 16383) and truncated.
struct MP_HDRlumK
{
    uint32_t r, g, b;
};
MP_HDRlumK MP_HDRlumWeights(const MP_Params* params, float k);
inline int MP_HDRlum(const MP_HDRlumK& k, const unsigned short* px)
{
    uint32_t v = (px[0] * k.r + px[1] * k.g + px[2] * k.b) >> 14;
    return v > 65535u ? 65535 : static_cast<int>(v);
}

// Contrast threshold of the focus-stacking operators.
float CalcThresholdByResolution(int width, int height, float base, float power, float radiusFraction);

namespace MP
{
// Test seam: asked before each working-memory request of the weight operators and the smoothing;
// returning true makes that request fail.
enum class HDRBuffer
{
    Scratch,  // the engine scratch block
    Heap,     // an operator's own heap block
};
typedef bool (*HDRAllocFailHook)(HDRBuffer what);
void SetHDRAllocFailHook(HDRAllocFailHook hook);
void* HDRScratch(unsigned long long bytes);
void* HDRAlloc(size_t bytes);
} // namespace MP

// Calls f(index, dy, dx) for every sample of the window of (x, y): rows max(-r, -y)..min(r, h - 1 - y)
// and columns max(-l, -x)..min(l, w - 1 - x) of each row (l from lx), both in steps of `step`,
// starting at the lower bound; the window is cut at the border.
template <class F>
inline void MP_HDRforWindow(const MP_Params* params, int w, int h, int x, int y, int r, int step, F&& f)
{
    const int y1 = (-r > -y) ? -r : -y;
    const int y2 = (r < h - 1 - y) ? r : h - 1 - y;
    for (int dy = y1; dy <= y2; dy += step)
    {
        const int l = MP_HDRhalfWidth(params, dy);
        const int x1 = (-l > -x) ? -l : -x;
        const int x2 = (l < w - 1 - x) ? l : w - 1 - x;
        const size_t row = static_cast<size_t>(y + dy) * static_cast<size_t>(w) + static_cast<size_t>(x);
        for (int dx = x1; dx <= x2; dx += step)
            f(row + dx, dy, dx);
    }
}

// Row sums of a float plane over the window of (x, y) at step 1, four samples at a time from the
// plane of four-pixel sums where four fit.
inline float MP_HDRwindowSum4(const MP_Params* params, const float* plane, const float* sums4, int w, int h,
                              int x, int y, int r)
{
    float S = 0.0f;
    const int y1 = (-r > -y) ? -r : -y;
    const int y2 = (r < h - 1 - y) ? r : h - 1 - y;
    for (int dy = y1; dy <= y2; ++dy)
    {
        const int l = MP_HDRhalfWidth(params, dy);
        int xs = (x - l > 0) ? x - l : 0;
        const int xe = (x + l < w - 1) ? x + l : w - 1;
        const size_t row = static_cast<size_t>(y + dy) * static_cast<size_t>(w);
        for (; xs + 3 <= xe; xs += 4)
            S += sums4[row + xs];
        for (; xs <= xe; ++xs)
            S += plane[row + xs];
    }
    return S;
}

// Four-pixel sums of one row of a float plane, for x < w - 3.
inline void MP_HDRrowSums4(const float* plane, float* sums4, int w, int y)
{
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int x = 0; x + 3 < w; ++x)
        sums4[row + x] = plane[row + x] + plane[row + x + 1] + plane[row + x + 2] + plane[row + x + 3];
}
