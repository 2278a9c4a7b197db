// Stencil retouch. The search compares only a ring just inside and outside the destination disc, so the
// chosen source fits the defect's surroundings rather than the defect; candidate columns are spread over
// up to 32 pool tasks by stride, and a candidate's sum stops as soon as it cannot win.
#include "hdr/MP_stencil.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "MP_calc.h"
#include "kernels/MP_kernels.h"
#include "kernels/MP_params.h"
#include "runtime/MP_enginelock.h"
#include "runtime/MP_simd.h"
#include "runtime/MP_system.h"
#include "sampling/MP_zoom.h"
#include "views/MP_painters.h"
#include "views/MP_stats.h"

float stencil_bestx[MP_STENCIL_SLOTS];
float stencil_besty[MP_STENCIL_SLOTS];
float stencil_bestdist[MP_STENCIL_SLOTS];

namespace
{
struct StencilVars
{
    int width, height;
    float dstX, dstY, radius;
    const uint16_t* image;
    const uint8_t* mask;
    // variation view: the curve's exponent
    float exponent;
};
StencilVars TaskParamsV;

inline bool Inside01(float v)
{
    return v >= 0.0f && v <= 1.0f; // false for NaN
}

// Offsets dx, dy of a disc clipped so that both centres' pixels stay inside [0, n).
inline void ClipRange(int r, int c0, int c1, int n, int* lo, int* hi)
{
    *lo = std::max(-r, std::max(-c0, -c1));
    *hi = std::min(r, std::min(n - 1 - c0, n - 1 - c1));
}

// trunc(v) of a float that may be far outside int, kept within +-2^30.
inline int TruncClamped(float v)
{
    return static_cast<int>(std::max(-1073741824.0f, std::min(1073741824.0f, v)));
}
} // namespace

namespace
{
// Stencil i of a copy-all run, or one stencil of a single copy.
struct StencilCopyJob
{
    int count;
    const float *dstX, *dstY, *radius, *srcX, *srcY;
    int width, height;
    uint16_t* dst;
    const uint16_t* src;
};
StencilCopyJob StencilCopyAllParams;

// The pixels dx0 .. dx1 of one disc row, eight at a time with the pixel form's operations (a pixel
// outside the disc blends with weight 0, which keeps it); returns where it stopped. Only for a source
// that is another image than the destination.
__attribute__((target("avx2"))) int StencilCopyEight(uint16_t* d, const uint16_t* s, int dx0, int dx1, int dy,
                                                     float f, float g)
{
    using namespace MP::simd;
    const I8 lane = {0, 1, 2, 3, 4, 5, 6, 7};
    const I8 full = SplatI(4096);
    int dx = dx0;
    for (; dx + 7 <= dx1; dx += 8)
    {
        const I8 x = SplatI(dx) + lane;
        const F8 A = __builtin_convertvector(x * x + dy * dy, F8);
        const F8 ag = A * g;
        const I8 inside = A < f;
        const I8 b = inside & __builtin_convertvector((1.0f - ag * ag * ag) * 4096.0f, I8);
        I8 dc[3], sc[3];
        LoadRgb16(d + dx * 3, dc);
        LoadRgb16(s + dx * 3, sc);
        for (int c = 0; c < 3; ++c)
            dc[c] = (dc[c] * (full - b) + sc[c] * b) >> 12;
        StoreRgb16(d + dx * 3, dc[0], dc[1], dc[2]);
    }
    return dx;
}

// Blends one stencil's disc, only its destination rows in [rowLo, rowHi). Every pixel is written from
// the source image and its own earlier value, so row bands are independent of each other. `eight`
// only where the source is another image.
void StencilCopyRows(int width, int height, uint16_t* dst, const uint16_t* src, float dstX, float dstY, float radius,
                     float srcX, float srcY, int rowLo, int rowHi, bool eight)
{
    const float R = static_cast<float>(std::min(width, height)) * radius;
    const int r = TruncClamped(R);
    float g = 999999.9f, f = 1.0000001e-6f;
    if (R > 0.0f)
    {
        g = 1.0f / (R * R);
        f = R * R;
    }
    const int dcx = TruncClamped(dstX * static_cast<float>(width)), dcy = TruncClamped(dstY * static_cast<float>(height));
    const int scx = TruncClamped(srcX * static_cast<float>(width)), scy = TruncClamped(srcY * static_cast<float>(height));
    int x0, x1, y0, y1;
    ClipRange(r, dcx, scx, width, &x0, &x1);
    ClipRange(r, dcy, scy, height, &y0, &y1);
    y0 = std::max(y0, rowLo - dcy);
    y1 = std::min(y1, rowHi - 1 - dcy);
    for (int dy = y0; dy <= y1; ++dy)
        for (int dx = eight ? StencilCopyEight(dst + (static_cast<size_t>(dcy + dy) * width + dcx) * 3,
                                               src + (static_cast<size_t>(scy + dy) * width + scx) * 3, x0, x1,
                                               dy, f, g)
                            : x0;
             dx <= x1; ++dx)
        {
            const float A = static_cast<float>(dx * dx + dy * dy);
            if (!(A < f))
                continue;
            const float ag = A * g;
            const int b = static_cast<int>((1.0f - ag * ag * ag) * 4096.0f);
            uint16_t* d = dst + (static_cast<size_t>(dcy + dy) * width + (dcx + dx)) * 3;
            const uint16_t* s = src + (static_cast<size_t>(scy + dy) * width + (scx + dx)) * 3;
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint16_t>((d[c] * (4096 - b) + s[c] * b) >> 12);
        }
}

bool StencilUsable(const StencilCopyJob& j, int i)
{
    return Inside01(j.dstX[i]) && Inside01(j.dstY[i]) && Inside01(j.srcX[i]) && Inside01(j.srcY[i]) &&
           std::isfinite(j.radius[i]);
}

void MP_task_StencilCopyAllRows(TaskFuncParams tp)
{
    const StencilCopyJob& j = *static_cast<const StencilCopyJob*>(tp.vars);
    const bool eight = MP::CpuHasAvx2();
    for (int i = 0; i < j.count; ++i)
        if (StencilUsable(j, i))
            StencilCopyRows(j.width, j.height, j.dst, j.src, j.dstX[i], j.dstY[i], j.radius[i], j.srcX[i], j.srcY[i],
                            tp.y_start, tp.y_end, eight);
}
} // namespace

int MP_UI_StencilCopy(int width, int height, uint16_t* dst, const uint16_t* src, float dstX, float dstY, float radius,
                      float srcX, float srcY)
{
    if (!dst || !src)
        return -2;
    if (width < 1 || height < 1)
        return 0;
    StencilCopyRows(width, height, dst, src, dstX, dstY, radius, srcX, srcY, 0, height, false);
    return 0;
}

void MP_UI_StencilCopyAll(int count, const float* dstX, const float* dstY, const float* radius, const float* srcX,
                          const float* srcY, int width, int height, uint16_t* dst, const uint16_t* src)
{
    if (!dstX || !dstY || !radius || !srcX || !srcY || !dst || !src || count <= 0 || width < 1 || height < 1)
        return;
    count = std::min(count, MP_STENCIL_MAX);
    const StencilCopyJob job{count, dstX, dstY, radius, srcX, srcY, width, height, dst, src};
    const size_t bytes = static_cast<size_t>(width) * height * 3 * sizeof(uint16_t);
    const char *d0 = reinterpret_cast<const char*>(dst), *s0 = reinterpret_cast<const char*>(src);
    if (d0 < s0 + bytes && s0 < d0 + bytes)
    {
        // Copying within one image: later stencils read what earlier ones wrote anywhere in it.
        for (int i = 0; i < count; ++i)
            if (StencilUsable(job, i))
                StencilCopyRows(width, height, dst, src, dstX[i], dstY[i], radius[i], srcX[i], srcY[i], 0, height,
                                false);
        return;
    }
    MP::EngineLock lock;
    StencilCopyAllParams = job;
    TaskFuncParams tp;
    tp.vars = &StencilCopyAllParams;
    // The discs crowd some rows and miss others: the tasks take small row bands until none is left
    // rather than one fixed slice each.
    MP::RunBandRowsShared(MP_task_StencilCopyAllRows, tp, 0, height,
                          std::max(1, static_cast<int>(MP_idealThreadCount)));
}

int MP_StencilSetForbidden(int width, int height, uint8_t* mask, float x, float y, float radius)
{
    if (!mask)
        return -2;
    if (width < 1 || height < 1 || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius))
        return 0;
    const float R = static_cast<float>(std::min(width, height)) * radius;
    const int r = TruncClamped(R);
    const float e = R > 0.0f ? R * R : 1.0000001e-6f;
    const int cx = TruncClamped(x * static_cast<float>(width)), cy = TruncClamped(y * static_cast<float>(height));
    int x0, x1, y0, y1;
    ClipRange(r, cx, cx, width, &x0, &x1);
    ClipRange(r, cy, cy, height, &y0, &y1);
    for (int dy = y0; dy <= y1; ++dy)
    {
        const float rest = e - static_cast<float>(dy) * static_cast<float>(dy);
        uint8_t* row = mask + static_cast<size_t>(cy + dy) * width + cx;
        for (int dx = x0; dx <= x1; ++dx)
            if (static_cast<float>(dx) * static_cast<float>(dx) < rest)
                row[dx] = 1;
    }
    return 0;
}

void MP_task_StencilFindBestMatch(TaskFuncParams tp)
{
    const StencilVars& v = *static_cast<const StencilVars*>(tp.vars);
    const int slot = tp.slice_index;
    const int W = v.width, H = v.height;
    const float R = static_cast<float>(std::min(W, H)) * v.radius;
    const int r = static_cast<int>(R);
    const int n = static_cast<int>(std::max(1.0f, static_cast<float>(std::min(W, H)) * v.radius * 1.5707964f));
    stencil_bestx[slot] = -1.0f / static_cast<float>(W);
    stencil_besty[slot] = -1.0f / static_cast<float>(H);
    stencil_bestdist[slot] = 1.0f;
    // Per ray: sample 0 as (dx, dy) from the centre, then the sample offsets into the image relative
    // to sample 0, and whether the ray lies inside around the destination.
    std::vector<int> rays;
    try
    {
        rays.assign(static_cast<size_t>(n) * 32, 0);
    }
    catch (const std::bad_alloc&)
    {
        return;
    }
    const int dcx = static_cast<int>(v.dstX * static_cast<float>(W));
    const int dcy = static_cast<int>(v.dstY * static_cast<float>(H));
    for (int i = 0; i < n; ++i)
    {
        int* ray = &rays[static_cast<size_t>(i) * 32];
        const float angle = static_cast<float>(i) / static_cast<float>(n) * 6.2831855f;
        int ox[5], oy[5];
        bool destInside = true;
        for (int j = 0; j < 5; ++j)
        {
            const float t = R * 0.95f * static_cast<float>(j) * 0.25f + R * 1.05f * static_cast<float>(4 - j) * 0.25f;
            ox[j] = static_cast<int>(std::sin(angle) * t);
            oy[j] = static_cast<int>(t * std::cos(angle));
            const int px = dcx + ox[j], py = dcy + oy[j];
            destInside = destInside && px >= 0 && px < W && py >= 0 && py < H;
        }
        ray[0] = ox[0];
        ray[1] = oy[0];
        for (int j = 0; j < 5; ++j)
            ray[2 + j] = ((oy[j] - oy[0]) * W + (ox[j] - ox[0])) * 3;
        ray[7] = destInside ? 1 : 0;
    }
    float best = 15.0f * static_cast<float>(n) * 65535.0f;
    int bestX = -1, bestY = -1;
    const int first = tp.slice_index, stride = std::max(1, tp.slice_count);
    for (int y = std::max(tp.y_start, r); y < tp.y_end && y + r < H; ++y)
        for (int x = first; x < W; x += stride)
        {
            if (x - r < 0 || x + r >= W || v.mask[static_cast<size_t>(y) * W + x])
                continue;
            float sum = 0.0f;
            for (int i = 0; i < n && sum < best; ++i)
            {
                const int* ray = &rays[static_cast<size_t>(i) * 32];
                if (!ray[7])
                    continue;
                const int cx0 = x + ray[0], cy0 = y + ray[1];
                if (cx0 < 0 || cx0 >= W || cy0 < 0 || cy0 >= H)
                    continue;
                const uint16_t* a = v.image + (static_cast<size_t>(dcy + ray[1]) * W + (dcx + ray[0])) * 3;
                const uint16_t* b = v.image + (static_cast<size_t>(cy0) * W + cx0) * 3;
                int raySum = 0;
                for (int j = 0; j < 5; ++j)
                {
                    const uint16_t* pa = a + ray[2 + j];
                    const uint16_t* pb = b + ray[2 + j];
                    raySum += std::abs(pa[0] - pb[0]) + std::abs(pa[1] - pb[1]) + std::abs(pa[2] - pb[2]);
                }
                sum += static_cast<float>(raySum);
            }
            if (sum < best)
            {
                best = sum;
                bestX = x;
                bestY = y;
            }
        }
    stencil_bestx[slot] = static_cast<float>(bestX) / static_cast<float>(W);
    stencil_besty[slot] = static_cast<float>(bestY) / static_cast<float>(H);
    stencil_bestdist[slot] = best / static_cast<float>(n) * (1.0f / 65535.0f) / 3.0f / 5.0f;
}

int MP_MT_StencilFindBestMatch(int count, int index, const float* dstX, const float* dstY, const float* radius,
                               int width, int height, const uint16_t* image, float* resultX, float* resultY,
                               float scale)
{
    const double t0 = MP_UI_GetActualTime();
    float error = 1.0f;
    auto finish = [&](int result)
    {
        std::printf("%6.2f ms - MP_StencilFindBestMatch - ME: %8.6f\n", MP_UI_CalcTimeDifference(t0), error);
        std::fflush(stdout);
        return result;
    };
    count = std::max(0, std::min(count, MP_STENCIL_MAX));
    if (!dstX || !dstY || !radius || !resultX || !resultY || !image || index < 0 || index >= count)
        return finish(-2);
    if (!Inside01(dstX[index]) || !Inside01(dstY[index]) || !std::isfinite(radius[index]) || width < 1 ||
        height < 1)
    {
        *resultX = *resultY = -1.0f;
        return finish(-3);
    }
    MP::EngineLock lock;
    float fw = static_cast<float>(width), fh = static_cast<float>(height);
    if (scale < 1.0f)
    {
        const float limit = static_cast<float>(width) * static_cast<float>(height) * (0.75f * std::max(0.0f, scale) + 0.25f);
        while (fw * fh > limit)
        {
            fw *= 0.99f;
            fh *= 0.99f;
        }
    }
    const int w = std::max(1, static_cast<int>(fw)), h = std::max(1, static_cast<int>(fh));
    const size_t pixels = static_cast<size_t>(w) * h;
    // At full scale the search reads the caller's image directly: it is only read, and a copy of a
    // large image would cost more than a small search.
    const bool reduce = scale < 1.0f;
    // The working copy and the mask live in the engine's scratch block, which stays between calls: a
    // recalculation runs one search per stencil, and fresh blocks of a large picture cost more in page
    // faults than the search itself.
    const size_t workBytes = reduce ? (pixels * 6 + 63) & ~static_cast<size_t>(63) : 0;
    char* scratch = static_cast<char*>(MP_UpdateBuffer(workBytes + pixels));
    if (!scratch)
    {
        *resultX = *resultY = -1.0f;
        return finish(-1);
    }
    uint16_t* work = reduce ? reinterpret_cast<uint16_t*>(scratch) : nullptr;
    uint8_t* mask = reinterpret_cast<uint8_t*>(scratch + workBytes);
    if (reduce)
        MP_MT_zoomPreviewPicture(image, work, fw, fh, static_cast<float>(w), static_cast<float>(width),
                                 static_cast<float>(height), 0.0f, 0.0f, static_cast<float>(width),
                                 static_cast<float>(height));
    std::memset(mask, 0, pixels);
    const float onePixel = 1.0f / static_cast<float>(std::min(width, height));
    for (int i = 0; i < count; ++i)
        if (std::isfinite(dstX[i]) && std::isfinite(dstY[i]) && std::isfinite(radius[i]))
            MP_StencilSetForbidden(w, h, mask, dstX[i], dstY[i], radius[i] + radius[index] + onePixel);

    // Every slot starts as "not found", so slots of dropped tasks never report an earlier search.
    for (int s = 0; s < MP_STENCIL_SLOTS; ++s)
    {
        stencil_bestx[s] = -1.0f / static_cast<float>(w);
        stencil_besty[s] = -1.0f / static_cast<float>(h);
        stencil_bestdist[s] = 1.0f;
    }
    // A disc whose square cannot fit has no candidate at all; the ray table is never sized for it.
    const float R = static_cast<float>(std::min(w, h)) * radius[index];
    const bool fits = R < static_cast<float>(std::min(w, h)) && 2 * static_cast<int>(R) + 1 <= std::min(w, h);
    int result = -3;
    if (fits)
    {
        TaskParamsV = StencilVars{};
        TaskParamsV.width = w;
        TaskParamsV.height = h;
        TaskParamsV.dstX = dstX[index];
        TaskParamsV.dstY = dstY[index];
        TaskParamsV.radius = radius[index];
        TaskParamsV.image = reduce ? work : image;
        TaskParamsV.mask = mask;
        const int n = std::max(1, std::min(static_cast<int>(MP_idealThreadCount), MP_STENCIL_SLOTS));
        for (int s = 0; s < n; ++s)
        {
            TaskFuncParams tp;
            tp.y_start = 0;
            tp.y_end = h;
            tp.slice_index = s;
            tp.slice_count = n;
            tp.vars = &TaskParamsV;
            C_AddTask(MP_task_StencilFindBestMatch, tp);
        }
        C_WaitTasks();
        if (MP_UI_GetIsCalculatingCancelRequest() != 0)
        {
            *resultX = *resultY = -1.0f;
            return finish(-3);
        }
        int bestSlot = 0;
        for (int s = 1; s < n; ++s)
            if (stencil_bestdist[s] < stencil_bestdist[bestSlot])
                bestSlot = s;
        *resultX = stencil_bestx[bestSlot];
        *resultY = stencil_besty[bestSlot];
        error = stencil_bestdist[bestSlot];
        result = (*resultX < 0.0f || *resultY < 0.0f) ? -3 : 0;
    }
    else
    {
        *resultX = -1.0f / static_cast<float>(w);
        *resultY = -1.0f / static_cast<float>(h);
    }
    return finish(result);
}

float MP_StencilVariationExponent(float intensity)
{
    return 2.0f * (0.8f - 0.5f * intensity);
}

int MP_StencilVariationMix(float intensity)
{
    return static_cast<int>(256.0f * (0.96f + 0.04f * intensity));
}

namespace
{
// The variation view streams every task's row band through its stages in a few rows of the task's own,
// so the work stays in the cache and no plane of the whole picture is written or read again:
//   L  luminance (r + 2g + b) / 8 of a source row, blurred across (box of 2r + 1, r = 3)
//   M  L blurred down, then across again (the blur's second pass)
//   P  M blurred down
// and the view from P's 3 x 3 neighbourhood. Every box rounds as ((S >> 8) * (65536 / (2r + 1))) >> 8 of
// the window sum S over clamped indices, so a row is the same whichever task makes it.
constexpr int kVarRing = 8;  // rows of L and M kept: a window needs 2r + 1 <= 7
constexpr int kVarPRing = 4; // rows of P kept: the view needs 3
constexpr int kVarEdge = 7;  // L rows on either side of a band edge that both bands read
constexpr int kVarMaxTasks = 64;

// The first row of band b of n over h rows.
inline int VarBandStart(int b, int n, int h)
{
    return static_cast<int>(static_cast<int64_t>(b) * h / n);
}

struct VariationVars
{
    int width, height, stride; // stride: samples per scratch row
    int r, c;                  // box radius and factor
    int tasks, bands; // a few bands per task, taken in turn: a task that loses its processor for a
                      // while holds up no fixed share of the picture
    const uint16_t* src;
    uint16_t* dst;
    int16_t* edges;  // per inner band edge e (1 .. bands - 1): L rows edge - 7 .. edge + 6
    int16_t* taskMem; // per task: rings of L, M and P, one row, one row of 32-bit sums
    size_t taskRows;  // scratch rows per task
    int d;            // mix out of 256
    float *rowMin, *rowMax;
};
VariationVars VariationParams;
std::atomic<int> VariationNextBand{0};

inline int16_t VarRound(int32_t sum, int c)
{
    return static_cast<int16_t>(((sum >> 8) * c) >> 8);
}

// out[x] = the box over in[x - r .. x + r], indices clamped to the row.
void VarBoxAcross(const VariationVars& v, const int16_t* in, int16_t* out, int32_t* acc)
{
    const int w = v.width, r = v.r;
    for (int x = 0; x < w; ++x)
        acc[x] = 0;
    for (int k = -r; k <= r; ++k)
    {
        const int lo = std::min(w, std::max(0, -k)), hi = std::max(0, std::min(w, w - k));
        for (int x = 0; x < lo; ++x)
            acc[x] += in[0];
        for (int x = lo; x < hi; ++x)
            acc[x] += in[x + k];
        for (int x = std::max(lo, hi); x < w; ++x)
            acc[x] += in[w - 1];
    }
    for (int x = 0; x < w; ++x)
        out[x] = VarRound(acc[x], v.c);
}

// out[x] = the box over the 2r + 1 rows given (already clamped).
void VarBoxDown(const VariationVars& v, const int16_t* const* rows, int16_t* out, int32_t* acc)
{
    const int w = v.width;
    for (int x = 0; x < w; ++x)
        acc[x] = rows[0][x];
    for (int k = 1; k <= 2 * v.r; ++k)
    {
        const int16_t* row = rows[k];
        for (int x = 0; x < w; ++x)
            acc[x] += row[x];
    }
    for (int x = 0; x < w; ++x)
        out[x] = VarRound(acc[x], v.c);
}

// Stage L of source row y into out.
void VarLRow(const VariationVars& v, int y, int16_t* lum, int16_t* out, int32_t* acc)
{
    const uint16_t* p = v.src + static_cast<size_t>(y) * v.width * 3;
    for (int x = 0; x < v.width; ++x, p += 3)
        lum[x] = static_cast<int16_t>((p[0] + p[2] + 2 * p[1]) >> 3);
    VarBoxAcross(v, lum, out, acc);
}

// Where L row y of a band edge is kept: edge e holds the rows edge - 7 .. edge + 6.
int16_t* VarEdgeRow(const VariationVars& v, int e, int y)
{
    const int edge = VarBandStart(e, v.bands, v.height);
    return v.edges + (static_cast<size_t>(e - 1) * 2 * kVarEdge + (y - (edge - kVarEdge))) * v.stride;
}

// First wave: the L rows around every inner band edge, read from the source before any band writes
// (in place, a band's last rows and its neighbour's first rows are read by both).
void MP_task_StencilVariationEdges(TaskFuncParams tp)
{
    const VariationVars& v = *static_cast<const VariationVars*>(tp.vars);
    int16_t* mem = v.taskMem + static_cast<size_t>(tp.slice_index) * v.taskRows * v.stride;
    int32_t* acc = reinterpret_cast<int32_t*>(mem + 2 * v.stride);
    for (int e = tp.slice_index + 1; e < v.bands; e += v.tasks)
    {
        const int edge = VarBandStart(e, v.bands, v.height);
        for (int y = std::max(0, edge - kVarEdge); y < std::min(v.height, edge + kVarEdge); ++y)
            VarLRow(v, y, mem, VarEdgeRow(v, e, y), acc);
    }
}

// The view of pixel x: the root-mean-square change of its eight neighbours in P (indices clamped),
// through the curve, mixed over the source pixel.
inline void VarViewPixel(const int16_t* const* rows, int W, int x, const uint16_t* s, uint16_t* o, int d)
{
    const int cols[3] = {std::max(0, x - 1), x, std::min(W - 1, x + 1)};
    const float l = rows[1][x];
    float sum = 0.0f;
    for (int ky = 0; ky < 3; ++ky)
        for (int kx = 0; kx < 3; ++kx)
        {
            if (ky == 1 && kx == 1)
                continue;
            const float diff = l - static_cast<float>(rows[ky][cols[kx]]);
            sum += diff * diff * 1.1642243e-10f;
        }
    const float value = std::sqrt(sum) * 65535.0f;
    const int k = std::min(65535, std::max(0, static_cast<int>(value)));
    const int T = static_cast<int>(MP_temp_table[k]);
    for (int c = 0; c < 3; ++c)
        o[x * 3 + c] = static_cast<uint16_t>((T * d + s[x * 3 + c] * (256 - d)) >> 8);
}

// The same for pixels x0 .. x1 - 1, none at either end of the row, eight at a time with the pixel
// form's operations in its order; returns where it stopped.
__attribute__((target("avx2"))) int VarViewEight(const int16_t* const* rows, const uint16_t* s, uint16_t* o, int x0,
                                                 int x1, int d)
{
    using namespace MP::simd;
    const F8 weight = Splat(1.1642243e-10f);
    const I8 mixT = SplatI(d), mixS = SplatI(256 - d);
    int x = x0;
    for (; x + 8 <= x1; x += 8)
    {
        F8 n[3][3];
        for (int ky = 0; ky < 3; ++ky)
            for (int kx = 0; kx < 3; ++kx)
            {
                const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[ky] + x + kx - 1));
                n[ky][kx] = __builtin_convertvector(reinterpret_cast<I8>(_mm256_cvtepi16_epi32(w)), F8);
            }
        const F8 l = n[1][1];
        F8 sum = Splat(0.0f);
        for (int ky = 0; ky < 3; ++ky)
            for (int kx = 0; kx < 3; ++kx)
            {
                if (ky == 1 && kx == 1)
                    continue;
                const F8 diff = l - n[ky][kx];
                sum = sum + diff * diff * weight;
            }
        const F8 value = Sqrt(sum) * 65535.0f;
        I8 k = __builtin_convertvector(value, I8);
        k = k < 0 ? SplatI(0) : k;
        k = k > 65535 ? SplatI(65535) : k;
        const __m256 t = _mm256_i32gather_ps(MP_temp_table, reinterpret_cast<__m256i>(k), 4);
        const I8 T = __builtin_convertvector(reinterpret_cast<F8>(t), I8);
        I8 c[3];
        LoadRgb16(s + x * 3, c);
        for (int ch = 0; ch < 3; ++ch)
            c[ch] = (T * mixT + c[ch] * mixS) >> 8;
        StoreRgb16(o + x * 3, c[0], c[1], c[2]);
    }
    return x;
}

// Band b (rows y0 .. y1 - 1) in the task memory mem.
void VarBand(const VariationVars& v, int b, int16_t* mem)
{
    const int W = v.width, H = v.height, r = v.r;
    const int y0 = VarBandStart(b, v.bands, H), y1 = VarBandStart(b + 1, v.bands, H);
    if (y1 <= y0)
        return;
    const size_t st = v.stride;
    int32_t* acc = reinterpret_cast<int32_t*>(mem);      // 2 rows
    int16_t* row = mem + 2 * st;                          // 1 row
    int16_t* ringL = mem + 3 * st;                        // kVarRing rows
    int16_t* ringM = ringL + kVarRing * st;               // kVarRing rows
    int16_t* ringP = ringM + kVarRing * st;               // kVarPRing rows
    auto L = [&](int y) { return ringL + static_cast<size_t>(y % kVarRing) * st; };
    auto M = [&](int y) { return ringM + static_cast<size_t>(y % kVarRing) * st; };
    auto P = [&](int y) { return ringP + static_cast<size_t>(y % kVarPRing) * st; };
    auto clampRow = [H](int y) { return std::max(0, std::min(H - 1, y)); };

    // The first rows each stage needs, and how far each has got.
    const int firstP = std::max(0, y0 - 1);
    const int firstM = std::max(0, firstP - r);
    const int firstL = std::max(0, firstM - r);
    int lastL = firstL - 1, lastM = firstM - 1, lastP = firstP - 1;
    const int16_t* window[7];
    auto makeL = [&](int upTo)
    {
        for (; lastL < upTo; ++lastL)
        {
            const int y = lastL + 1;
            if (b > 0 && y < y0 + kVarEdge && y >= y0 - kVarEdge)
                std::memcpy(L(y), VarEdgeRow(v, b, y), static_cast<size_t>(W) * sizeof(int16_t));
            else if (b + 1 < v.bands && y >= y1 - kVarEdge && y < y1 + kVarEdge)
                std::memcpy(L(y), VarEdgeRow(v, b + 1, y), static_cast<size_t>(W) * sizeof(int16_t));
            else
                VarLRow(v, y, row, L(y), acc);
        }
    };
    auto makeM = [&](int upTo)
    {
        for (; lastM < upTo; ++lastM)
        {
            const int y = lastM + 1;
            makeL(clampRow(y + r));
            for (int k = -r; k <= r; ++k)
                window[k + r] = L(clampRow(y + k));
            VarBoxDown(v, window, row, acc);
            VarBoxAcross(v, row, M(y), acc);
        }
    };
    auto makeP = [&](int upTo)
    {
        for (; lastP < upTo; ++lastP)
        {
            const int y = lastP + 1;
            makeM(clampRow(y + r));
            for (int k = -r; k <= r; ++k)
                window[k + r] = M(clampRow(y + k));
            VarBoxDown(v, window, P(y), acc);
        }
    };

    const bool eight = W >= 3 && MP::CpuHasAvx2();
    for (int y = y0; y < y1; ++y)
    {
        makeP(clampRow(y + 1));
        const int16_t* rows[3] = {P(clampRow(y - 1)), P(y), P(clampRow(y + 1))};
        const uint16_t* sp = v.src + static_cast<size_t>(y) * W * 3;
        uint16_t* o = v.dst + static_cast<size_t>(y) * W * 3;
        int x = 0;
        if (eight)
        {
            VarViewPixel(rows, W, 0, sp, o, v.d);
            x = VarViewEight(rows, sp, o, 1, W - 1, v.d);
        }
        for (; x < W; ++x)
            VarViewPixel(rows, W, x, sp, o, v.d);
        // The levels stretch needs the extremes of the whole view; each row's are taken while the row
        // is still in the cache.
        MP_UI_GetMinMaxLuminance(o, &v.rowMin[y], &v.rowMax[y], static_cast<float>(W), 1.0f);
    }
}

void MP_task_StencilVariationBands(TaskFuncParams tp)
{
    const VariationVars& v = *static_cast<const VariationVars*>(tp.vars);
    int16_t* mem = v.taskMem + static_cast<size_t>(tp.slice_index) * v.taskRows * v.stride;
    for (int b = VariationNextBand.fetch_add(1); b < v.bands; b = VariationNextBand.fetch_add(1))
        VarBand(v, b, mem);
}

void MP_TaskPre1_StencilCalcVariationToBuffer(TaskFuncParams tp)
{
    const StencilVars& v = *static_cast<const StencilVars*>(tp.vars);
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp_table[i] = powf(static_cast<float>(i) * (1.0f / 65535.0f), v.exponent) * 65535.0f;
}
} // namespace

void MP_UI_StencilCalcVariationToBuffer(int width, int height, const uint16_t* src, uint16_t* dst, float intensity)
{
    if (!src || !dst || width < 1 || height < 1)
        return;
    MP::EngineLock lock;
    const int tasks = std::max(1, std::min({static_cast<int>(MP_idealThreadCount), height, kVarMaxTasks}));
    // Bands of at least 16 rows where the picture allows, up to four per task.
    const int bands = std::min(height, std::max(tasks, std::min(4 * tasks, height / 16)));
    // The tasks' rows, the band edges' rows and the rows' extremes live in the engine's scratch block,
    // which stays between calls. Rows start on 64-byte boundaries.
    const size_t stride = (static_cast<size_t>(width) + 31) & ~static_cast<size_t>(31);
    const size_t taskRows = 3 + 2 * kVarRing + kVarPRing;
    const size_t extremeBytes = (static_cast<size_t>(height) * 2 * sizeof(float) + 63) & ~static_cast<size_t>(63);
    const size_t rows = static_cast<size_t>(bands - 1) * 2 * kVarEdge + static_cast<size_t>(tasks) * taskRows;
    char* scratch = static_cast<char*>(MP_UpdateBuffer(extremeBytes + rows * stride * sizeof(int16_t)));
    MP_Params* params = static_cast<MP_Params*>(std::calloc(1, sizeof(MP_Params)));
    if (!scratch || !params)
    {
        std::free(params);
        return;
    }
    float* rowMin = reinterpret_cast<float*>(scratch);
    float* rowMax = rowMin + height;
    int16_t* edges = reinterpret_cast<int16_t*>(scratch + extremeBytes);

    TaskParamsV = StencilVars{};
    TaskParamsV.exponent = MP_StencilVariationExponent(intensity);
    TaskFuncParams table;
    table.vars = &TaskParamsV;
    MP::RunTableSlices(MP_TaskPre1_StencilCalcVariationToBuffer, table);

    VariationVars& v = VariationParams;
    v = VariationVars{};
    v.width = width;
    v.height = height;
    v.stride = static_cast<int>(stride);
    // Kernel 6 in 2 passes, the radius clipped to the width as the plain blur does.
    v.r = std::min(3, width - 1);
    v.c = 65536 / (2 * v.r + 1);
    v.tasks = tasks;
    v.bands = bands;
    v.src = src;
    v.dst = dst;
    v.edges = edges;
    v.taskMem = edges + static_cast<size_t>(bands - 1) * 2 * kVarEdge * stride;
    v.taskRows = taskRows;
    v.d = MP_StencilVariationMix(intensity);
    v.rowMin = rowMin;
    v.rowMax = rowMax;
    TaskFuncParams tp;
    tp.vars = &VariationParams;
    for (int s = 0; s < std::min(tasks, bands - 1); ++s)
    {
        tp.slice_index = s;
        C_AddTask(MP_task_StencilVariationEdges, tp);
    }
    C_WaitTasks();
    VariationNextBand.store(0);
    for (int s = 0; s < tasks; ++s)
    {
        tp.slice_index = s;
        C_AddTask(MP_task_StencilVariationBands, tp);
    }
    C_WaitTasks();
    if (MP_UI_GetIsCalculatingCancelRequest() != 0)
    {
        // Rows of dropped tasks hold no extremes.
        std::free(params);
        return;
    }
    float lo = rowMin[0], hi = rowMax[0];
    for (int y = 1; y < height; ++y)
    {
        lo = std::min(lo, rowMin[y]);
        hi = std::max(hi, rowMax[y]);
    }

    MP_UI_GetLuminanzConvRGB(&params->lumr, &params->lumg, &params->lumb);
    params->loopstep = MP_UI_GetLoopstep();
    params->kernel_exponent = MP_UI_GetKernelExponent();
    params->previewscalingfactor = 1.0f;
    params->lummin = lo;
    params->lummax = hi;
    params->p[0][0] = 0.0f;
    params->p[0][1] = 100.0f;
    MP_calcPixelautomaticbwpoint(static_cast<unsigned>(width), static_cast<unsigned>(height), dst, dst, 6, 6, params);
    std::free(params);
}

void MP_paintCircle(int dash, int width, int height, uint16_t* image, int red, int green, float x, float y,
                    float size, int blue)
{
    if (!image || width < 1 || height < 1 || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(size))
        return;
    const float minSide = static_cast<float>(std::min(width, height));
    const float radius = minSide * 0.5f * size;
    // A circle far larger than the image would plot points that all fall outside; bound the count.
    const float points = std::min(2.0f * 3.1415927f * size * minSide * 0.5f + 1.0f, 4194304.0f);
    const int n = std::max(0, static_cast<int>(points));
    const int period = std::max(1, dash);
    const float cx = x * static_cast<float>(width), cy = y * static_cast<float>(height);
    for (int i = 0; i < n; ++i)
    {
        if (i % period > (period >> 1))
            continue;
        const float a = static_cast<float>(i) / static_cast<float>(n) * 2.0f * 3.1415927f;
        const int px = static_cast<int>(cx + std::cos(a) * radius);
        const int py = static_cast<int>(cy + std::sin(a) * radius);
        if (px < 0 || px >= width || py < 0 || py >= height)
            continue;
        uint16_t* p = image + (static_cast<size_t>(py) * width + px) * 3;
        p[0] = static_cast<uint16_t>(red * 256);
        p[1] = static_cast<uint16_t>(green * 256);
        p[2] = static_cast<uint16_t>(blue * 256);
    }
}

void MP_UI_StencilPaint2BufferAll(int count, const float* dstX, const float* dstY, const float* radius,
                                  const float* srcX, const float* srcY, float unusedA, float unusedB, int width,
                                  int height, uint16_t* image)
{
    (void)unusedA;
    (void)unusedB;
    if (!dstX || !dstY || !radius || !srcX || !srcY || !image || width < 1 || height < 1)
        return;
    count = std::max(0, std::min(count, MP_STENCIL_MAX));
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    const float minSide = static_cast<float>(std::min(width, height));
    for (int i = 0; i < count; ++i)
    {
        if (!Inside01(dstX[i]) || !Inside01(dstY[i]) || !Inside01(srcX[i]) || !Inside01(srcY[i]) ||
            !std::isfinite(radius[i]))
            continue;
        const float R = minSide * radius[i];
        const float sx = srcX[i] * fw, sy = srcY[i] * fh, dx = dstX[i] * fw, dy = dstY[i] * fh;
        const float vx = dx - sx, vy = dy - sy;
        const float len = std::sqrt(vx * vx + vy * vy);
        if (len > 2.0f * R)
        {
            const float ux = vx / len, uy = vy / len;
            const float ax = sx + ux * R, ay = sy + uy * R, bx = dx - ux * R, by = dy - uy * R;
            MP_lineToBuffer(image, width, height, 65535, 65535, 65535, ax, ay, bx, by);
            const float head = 0.01f * minSide;
            if (len - 2.0f * R > head)
                for (float turn : {0.6108653f, -0.6108653f})
                {
                    const float c = std::cos(turn), s = std::sin(turn);
                    const float hx = -(ux * c - uy * s) * head, hy = -(ux * s + uy * c) * head;
                    MP_lineToBuffer(image, width, height, 65535, 65535, 65535, bx, by, bx + hx, by + hy);
                }
        }
        const float size = 2.0f * radius[i];
        MP_paintCircle(9, width, height, image, 0, 0, srcX[i] + 1.0f / fw, srcY[i] + 1.0f / fh, size, 0);
        MP_paintCircle(9, width, height, image, 0, 255, srcX[i], srcY[i], size, 0);
        MP_paintCircle(0, width, height, image, 0, 0, dstX[i] + 1.0f / fw, dstY[i] + 1.0f / fh, size, 0);
        MP_paintCircle(0, width, height, image, 255, 255, dstX[i], dstY[i], size, 255);
    }
}
