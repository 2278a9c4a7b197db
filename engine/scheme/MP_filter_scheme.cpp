// The shared filter helpers. Slice arithmetic is single precision and truncates toward zero, so the
// cuts are the same on every machine for the same thread count.
#include <cstring>
#include "scheme/MP_filter_scheme.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"
#include "runtime/MP_enginelock.h"
#include "runtime/MP_finalrows.h"

namespace MP
{
namespace
{
std::atomic<int> g_failAt{-1};

bool TakeFailure()
{
    int at = g_failAt.load(std::memory_order_relaxed);
    while (at >= 0)
    {
        if (g_failAt.compare_exchange_weak(at, at - 1, std::memory_order_relaxed))
            return at == 0;
    }
    return false;
}
} // namespace

int FilterThreads()
{
    return std::max(1, MP_idealThreadCount.load(std::memory_order_relaxed));
}

void* FilterMalloc(size_t bytes)
{
    if (TakeFailure())
        return nullptr;
    return std::malloc(bytes ? bytes : 1);
}

void* FilterScratch(uint64_t bytes)
{
    if (TakeFailure())
        return nullptr;
    return MP_UpdateBuffer(bytes ? bytes : 1);
}

void SetFilterAllocFailure(int index)
{
    g_failAt.store(index < 0 ? -1 : index, std::memory_order_relaxed);
}

float Slider(float v)
{
    if (!(v >= 0.0f))
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

int WindowHalfWidth(const MP_Params* params, int dy)
{
    if (dy < -500 || dy > 500)
        return 0;
    return std::clamp<int>(params->lx[500 + dy], 0, 500);
}

int WindowMax(const MP_Params* params)
{
    return std::clamp<int>(params->lx_max, 0, 500);
}

int OnePackEnd(int i, int n, int h)
{
    return std::min(h,
                    static_cast<int>(static_cast<float>(i) * static_cast<float>(h) / static_cast<float>(n)));
}

void RunOnePack(TaskFunc func, TaskFuncParams& tp, int h, bool submitEmpty)
{
    if (!submitEmpty)
    {
        RunRowSlices(func, tp, h);
        return;
    }
    const int n = FilterThreads();
    int start = 0;
    for (int i = 1; i <= n; ++i)
    {
        const int end = std::max(start, OnePackEnd(i, n, h));
        tp.y_start = start;
        tp.y_end = end;
        C_AddTask(func, tp);
        start = end;
    }
    C_WaitTasks();
}

int PackCount(int n, int h)
{
    return std::max(1, static_cast<int>(static_cast<float>(h) / static_cast<float>(n * 64)));
}

int PackSliceEnd(int j, int P, int k, int n, int h)
{
    if (j == P - 1 && k == n)
        return h;
    const float fh = static_cast<float>(h);
    const float base = (static_cast<float>(j) / static_cast<float>(P)) * fh;
    return std::min(h,
                    static_cast<int>(
                        static_cast<float>(k) * fh / (static_cast<float>(n) * static_cast<float>(P)) + base));
}

FilterProgress CurrentProgress()
{
    return {_category, _progressstart, _progressdelta};
}

namespace
{
// RunPacks and RunPacksBalanced hand each slice's rows on while a FinalRowsScope is open.
// The pass's function and the open FinalRowsScope's, for the tasks of one pass (set by the driving
// thread before it submits them, read by the tasks until its wait returns).
struct SFinalRowsPass
{
    TaskFunc func = nullptr;
    TaskFunc panoramaFunc = nullptr;
    FinalRowsFunc rows = nullptr;
    void* context = nullptr;
};
SFinalRowsPass g_sFinalRowsPass;

void FinalRowsTask(TaskFuncParams tp)
{
    g_sFinalRowsPass.func(tp);
    g_sFinalRowsPass.rows(g_sFinalRowsPass.context, tp.y_start, tp.y_end);
}

void FinalRowsPanoramaTask(TaskFuncParams tp)
{
    g_sFinalRowsPass.panoramaFunc(tp);
    g_sFinalRowsPass.rows(g_sFinalRowsPass.context, tp.y_start, tp.y_end);
}

// The pass's functions, wrapped to hand their rows on while a FinalRowsScope is open.
void WrapForFinalRows(TaskFunc* func, TaskFunc* panoramaFunc)
{
    void* context = nullptr;
    const FinalRowsFunc rows = OpenFinalRows(&context);
    if (!rows)
        return;
    g_sFinalRowsPass = {*func, *panoramaFunc, rows, context};
    *func = FinalRowsTask;
    if (*panoramaFunc)
        *panoramaFunc = FinalRowsPanoramaTask;
}
} // namespace

void RunPacks(TaskFunc func, TaskFuncParams& tp, int h, int interval, TaskFunc panoramaFunc)
{
    RunPacks(func, tp, h, interval, CurrentProgress(), panoramaFunc);
}

void RunPacks(TaskFunc func, TaskFuncParams& tp, int h, int interval, const FilterProgress& progress,
              TaskFunc panoramaFunc)
{
    WrapForFinalRows(&func, &panoramaFunc);
    const int n = FilterThreads();
    const int P = PackCount(n, h);
    int start = 0;
    for (int j = 0; j < P; ++j)
    {
        for (int k = 1; k <= n; ++k)
        {
            const int end = PackSliceEnd(j, P, k, n, h);
            if (end <= start)
                continue;
            tp.y_start = start;
            tp.y_end = end;
            const bool pano = panoramaFunc && MP::KernelPanorama();
            C_AddTask(pano ? panoramaFunc : func, tp);
            start = end;
        }
        C_WaitTasks();
        if (interval > 0 && h > 0 && j % interval == 0)
            C_AddMessage(progress.category,
                         static_cast<float>(start) / static_cast<float>(h) * progress.delta + progress.start);
    }
}

void RunPacksBalanced(TaskFunc func, TaskFuncParams& tp, int h, int interval)
{
    TaskFunc noPanorama = nullptr;
    WrapForFinalRows(&func, &noPanorama);
    const int n = FilterThreads();
    const int P = PackCount(n, h);
    const FilterProgress progress = CurrentProgress();
    int start = 0;
    for (int j = 0; j < P; ++j)
    {
        const int end = std::max(start, PackSliceEnd(j, P, n, n, h));
        RunBandRowsShared(func, tp, start, end, n);
        start = end;
        if (interval > 0 && h > 0 && j % interval == 0)
            C_AddMessage(progress.category,
                         static_cast<float>(start) / static_cast<float>(h) * progress.delta + progress.start);
    }
}

namespace
{
// Copies [ptr_b, ptr_b + n) to [ptr_a, ptr_c) with n = ptr_c - ptr_a: byte counts do not fit the
// record's int fields.
void CopyPart(TaskFuncParams tp)
{
    unsigned char* d = static_cast<unsigned char*>(tp.ptr_a);
    std::memcpy(d, tp.ptr_b, static_cast<size_t>(static_cast<unsigned char*>(tp.ptr_c) - d));
}
} // namespace

void CopyToDest(void* dst, const void* src, size_t bytes)
{
    // Below a few megabytes the tasks cost more than they save.
    constexpr size_t kPart = size_t{1} << 21;
    const size_t parts = std::min<size_t>(static_cast<size_t>(FilterThreads()), bytes / kPart);
    if (parts < 2 || dst == src)
    {
        // memcpy takes no null pointer, not even for zero bytes.
        if (dst != src && bytes > 0)
            std::memcpy(dst, src, bytes);
        return;
    }
    unsigned char* d = static_cast<unsigned char*>(dst);
    const unsigned char* s = static_cast<const unsigned char*>(src);
    size_t at = 0;
    for (size_t i = 0; i < parts; ++i)
    {
        // Parts end on 64-byte lines, so no two tasks write into one line.
        const size_t end = i + 1 == parts ? bytes : (bytes / parts * (i + 1)) & ~size_t{63};
        TaskFuncParams tp;
        tp.ptr_a = d + at;
        tp.ptr_b = const_cast<unsigned char*>(s + at);
        tp.ptr_c = d + end;
        CKernelThreads::AddTask(CopyPart, tp);
        at = end;
    }
    C_WaitTasks();
}

void RunLutSlices(TaskFunc func, TaskFuncParams& tp)
{
    RunTableSlices(func, tp);
}

int WeightSliceEnd(int j, int n, int r)
{
    return std::min(
        r,
        static_cast<int>(static_cast<float>(j) * static_cast<float>(2 * r + 1) / static_cast<float>(n)) - r);
}

void RunWeightRows(TaskFunc func, TaskFuncParams& tp, int r)
{
    const int n = FilterThreads();
    // A slice is submitted when its end lies beyond the end of the one before (the first: beyond -r),
    // and takes the rows after that end: the rows of two tasks never meet, so no row of the shared
    // table is written by two threads at once (writing the same values, but still a data race).
    int covered = -r;
    int start = -r;
    for (int j = 1; j <= n; ++j)
    {
        const int end = WeightSliceEnd(j, n, r);
        if (end <= covered)
            continue;
        tp.y_start = start;
        tp.y_end = end; // included
        C_AddTask(func, tp);
        covered = end;
        start = end + 1;
    }
    C_WaitTasks();
    // One thread and r = 0 give no slice above its start: the single row still has to be written.
    if (r == 0)
    {
        tp.y_start = 0;
        tp.y_end = 0;
        C_AddTask(func, tp);
        C_WaitTasks();
    }
}

LumWeights QWeights(const MP_Params* params, float scale)
{
    return {static_cast<int>(params->lumr * scale), static_cast<int>(params->lumg * scale),
            static_cast<int>(params->lumb * scale)};
}

void LumPlaneRows(const unsigned short* src, unsigned short* plane, int width, int y0, int y1,
                  const LumWeights& w, const unsigned short* colmap)
{
    for (int y = y0; y < y1; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(width);
        const unsigned short* s = src + row * 3;
        unsigned short* out = plane + row;
        if (colmap)
        {
            const unsigned short* c = colmap + row * 3;
            for (int x = 0; x < width; ++x, s += 3, c += 3)
                out[x] = static_cast<unsigned short>((s[0] * c[0] + s[1] * c[1] + s[2] * c[2]) >> 15);
        }
        else
        {
            for (int x = 0; x < width; ++x, s += 3)
                out[x] = static_cast<unsigned short>((s[0] * w.r + s[1] * w.g + s[2] * w.b) >> 14);
        }
    }
}

unsigned short* AllocColmap(int width, int height)
{
    // The colour map writes nothing for a mode without share bits, so the filters would read
    // whatever the heap held: start from zeros.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3 * sizeof(unsigned short);
    unsigned short* map = static_cast<unsigned short*>(FilterMalloc(bytes));
    if (map)
        std::memset(map, 0, bytes);
    return map;
}

bool FillColmapIfMode(unsigned short* src, unsigned short* colmap, int width, int height, int srcPixelBytes,
                      int dstPixelBytes, float factor)
{
    if (!colmap || MP_UI_GetAdaptiveLumPerPixelMode() <= 0)
        return false;
    MP_calcTMcalcColmap(src, colmap, width, height, srcPixelBytes, dstPixelBytes, factor);
    return true;
}

void MaskTableSlice(int first, int end, float* table, const float* row)
{
    MP_cubicSplineTable(first, end, table, row[0], row[2], row[4], row[6], row[8], row[10], row[1], row[3],
                        row[5], row[7], row[9], row[11]);
}

FilterRadius RadiusFromSlider(MP_Params* params, float base)
{
    FilterRadius out{};
    int r = static_cast<int>(base * SliderRow(params, 0) * params->previewscalingfactor *
                             params->unit_kernel_multiplier);
    r = std::clamp(r, 0, 500);
    int s = MP_calcLoopstep(params->loopstep, r, params);
    if (s < 1)
        s = 1;
    r -= r % s;
    out.step = s;
    out.clampedUp = r < 1;
    out.r = r < 1 ? 1 : r;
    return out;
}

void WeightRows(int dyFirst, int dyLast, int r, float k, const MP_Params* params)
{
    for (int dy = std::max(dyFirst, -500); dy <= std::min(dyLast, 500); ++dy)
    {
        const int reach = std::min(500, std::max(r, WindowHalfWidth(params, dy)));
        float* row = localexp + static_cast<size_t>(dy + 500) * MP_LOCALEXP_SIDE + 500;
        for (int dx = -reach; dx <= reach; ++dx)
        {
            const int i = static_cast<int>(static_cast<float>(dx * dx + dy * dy) * k);
            row[dx] = MP_exp_table[std::min(65535, i)];
        }
    }
}

void WindowRowsAt(int y, int height, int r, int s, bool panorama, int* top, int* bottom)
{
    int t = -r;
    if (y - r < 0)
    {
        if (panorama)
            t = -y;
        else
            while (y + t < 0)
                t += s;
    }
    *top = t;
    *bottom = std::min(r, height - 1 - y);
}

bool BuildWrapTable(WrapTable* table, int width, int reach)
{
    reach = std::max(reach, width);
    const size_t count = static_cast<size_t>(width) + 2 * static_cast<size_t>(reach);
    int* base = static_cast<int*>(FilterMalloc(count * sizeof(int)));
    table->base = base;
    table->reach = reach;
    table->at = nullptr;
    if (!base)
        return false;
    for (size_t i = 0; i < count; ++i)
    {
        const long long x = static_cast<long long>(i) - reach;
        base[i] = static_cast<int>(((x % width) + width) % width);
    }
    table->at = base + reach;
    return true;
}

void FreeWrapTable(WrapTable* table)
{
    std::free(table->base);
    table->base = nullptr;
    table->at = nullptr;
}
} // namespace MP
