// The engine's task pool and the slicing rules of its drivers. Slice arithmetic is single precision
// and truncates toward zero, so the slices are the same on every machine for the same thread count.
#include "runtime/kernelthreads.h"

#include <algorithm>
#include <atomic>

#include <QtConcurrent/QtConcurrentRun>

#include "MP_calc.h"

QVarLengthArray<QFuture<void>, 256> CKernelThreads::s_FutureList;

void CKernelThreads::AddTask(TaskFunc func, TaskFuncParams params)
{
    if (s_FutureList.size() == s_FutureList.capacity())
        s_FutureList.reserve(s_FutureList.capacity() * 2);
    s_FutureList.append(QtConcurrent::run(func, params));
}

void CKernelThreads::WaitTasks()
{
    for (QFuture<void>& future : s_FutureList)
        future.waitForFinished();
    // Emptying keeps the capacity.
    s_FutureList.clear();
}

void C_AddTask(TaskFunc func, TaskFuncParams params)
{
    if (MP_UI_GetIsCalculatingCancelRequest() != 0)
        return;
    CKernelThreads::AddTask(func, params);
}

void C_WaitTasks()
{
    CKernelThreads::WaitTasks();
}

namespace
{
std::atomic<MP::ProgressSink> g_progressSink{nullptr};
}

void C_AddMessage(int category, float progress)
{
    if (category >= 0)
    {
        MP::ProgressSink sink = g_progressSink.load(std::memory_order_acquire);
        if (sink)
            sink(static_cast<unsigned int>(category), progress);
    }
    MP_UI_SetGlobalCalculationProgress(progress);
}

namespace MP
{
void SetProgressSink(ProgressSink sink)
{
    g_progressSink.store(sink, std::memory_order_release);
}

ProgressSink GetProgressSink()
{
    return g_progressSink.load(std::memory_order_acquire);
}

static int SliceCount()
{
    return std::max(1, MP_UI_GetIdealThreadCount());
}

void RunRowSlices(TaskFunc func, TaskFuncParams& tp, int h)
{
    const int n = SliceCount();
    int start = 0;
    for (int i = 1; i <= n; ++i)
    {
        const int end = std::min(h, static_cast<int>(static_cast<float>(i) * static_cast<float>(h) /
                                                     static_cast<float>(n)));
        if (end > start)
        {
            tp.y_start = start;
            tp.y_end = end;
            C_AddTask(func, tp);
            start = end;
        }
    }
    C_WaitTasks();
}

void RunBands(TaskFunc func, TaskFuncParams& tp, int h, ProgressCadence cadence, const ProgressContext* progress)
{
    const int n = SliceCount();
    const int c = n;
    const int bands = std::max(1, static_cast<int>(static_cast<float>(h) / static_cast<float>(64 * n)));
    const float fh = static_cast<float>(h);
    int start = 0;
    for (int b = 0; b < bands; ++b)
    {
        const float base = (static_cast<float>(b) / static_cast<float>(bands)) * fh;
        int bandEnd = start;
        for (int j = 1; j <= c; ++j)
        {
            int end = std::min(
                h, static_cast<int>(static_cast<float>(j) * fh /
                                        (static_cast<float>(c) * static_cast<float>(bands)) +
                                    base));
            // The single-precision sum can land just below h (385 rows on one thread give
            // 384.99997), which would leave the last row unprocessed: the last slice closes the image.
            if (b == bands - 1 && j == c)
                end = h;
            if (end > start)
            {
                tp.y_start = start;
                tp.y_end = end;
                C_AddTask(func, tp);
                start = end;
                bandEnd = end;
            }
        }
        C_WaitTasks();
        if (cadence != ProgressCadence::None && progress && h > 0 && b % static_cast<int>(cadence) == 0)
        {
            const float value =
                progress->start + (static_cast<float>(bandEnd) / fh) * progress->delta;
            C_AddMessage(progress->category, value);
        }
    }
}

void RunTableSlices(TaskFunc func, TaskFuncParams& tp)
{
    const int n = SliceCount();
    int start = 0;
    for (int i = 1; i <= n; ++i)
    {
        const int end = std::min(65536, static_cast<int>(static_cast<float>(i) * 65536.0f /
                                                         static_cast<float>(n)));
        tp.y_start = start;
        tp.y_end = end;
        C_AddTask(func, tp);
        start = end;
    }
    C_WaitTasks();
}

void RunColumnSlices(TaskFunc func, TaskFuncParams& tp, int h)
{
    const int n = SliceCount();
    tp.y_start = 0;
    tp.y_end = h;
    tp.slice_count = n;
    for (int k = 0; k < n; ++k)
    {
        tp.slice_index = k;
        C_AddTask(func, tp);
    }
    C_WaitTasks();
}

void ColumnSliceRange(int w, int sliceIndex, int sliceCount, int* first, int* last)
{
    if (sliceCount < 1)
        sliceCount = 1;
    const long long a = static_cast<long long>(sliceIndex) * w / sliceCount;
    const long long b = static_cast<long long>(sliceIndex + 1) * w / sliceCount;
    *first = static_cast<int>(std::clamp<long long>(a, 0, w));
    *last = static_cast<int>(std::clamp<long long>(b, 0, w));
}
} // namespace MP
