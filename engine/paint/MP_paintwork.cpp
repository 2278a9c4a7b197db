// Slicing, allocations and the diagnostic switch of the paint family.
#include "paint/MP_paintwork.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "MP_calc.h"
#include "paint/MP_paintdata.h"
#include "runtime/MP_enginelock.h"

namespace
{
// Counts the allocations that still succeed before the failing one; -1 means the hook is off.
std::atomic<int> g_failAt{-1};
} // namespace

namespace MP
{
void SetPaintAllocFailure(int index)
{
    g_failAt.store(index < 0 ? -1 : index, std::memory_order_relaxed);
}

namespace paint
{
void RunSlices(TaskFunc func, TaskFuncParams& tp, int start, int end)
{
    const int n = std::max(1, MP_UI_GetIdealThreadCount());
    const float length = static_cast<float>(end - start);
    int first = start;
    for (int k = 1; k <= n; ++k)
    {
        // The cast truncates, so slices may differ in length: 10 rows from 0 in 4 slices end at 2,
        // 5, 7 and 10.
        const int last = std::min(end, static_cast<int>(static_cast<float>(k) * length / static_cast<float>(n) +
                                                        static_cast<float>(start)));
        // With more slices than rows some ends repeat. Skipping those keeps first in place, so the
        // next slice that advances starts where the last task ended.
        if (last > first)
        {
            tp.y_start = first;
            tp.y_end = last;
            C_AddTask(func, tp);
            first = last;
        }
    }
    C_WaitTasks();
}

bool TakeFailure()
{
    int at = g_failAt.load(std::memory_order_relaxed);
    while (at >= 0)
    {
        // A failed exchange reloads at and tries again, so concurrent allocations each take their
        // own count. Index 2 goes 2, 1, 0 over two successes; the third call stores -1 and fails,
        // once.
        if (g_failAt.compare_exchange_weak(at, at == 0 ? -1 : at - 1, std::memory_order_relaxed))
            return at == 0;
    }
    return false;
}

void* Malloc(size_t bytes)
{
    if (TakeFailure())
        return nullptr;
    // A request for 0 bytes becomes 1, because malloc(0) may return null and callers would take
    // that for a failure.
    return std::malloc(bytes ? bytes : 1);
}

void* Calloc(size_t bytes)
{
    if (TakeFailure())
        return nullptr;
    return std::calloc(bytes ? bytes : 1, 1);
}

void* Scratch(uint64_t bytes)
{
    if (TakeFailure())
        return nullptr;
    return MP_UpdateBuffer(bytes ? bytes : 1);
}

bool Verbose()
{
    return MP::KernelOutput() != 0;
}

bool VerboseExactly1()
{
    return MP::KernelOutput() == 1;
}
} // namespace paint
} // namespace MP
