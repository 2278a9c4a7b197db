// The engine's task pool and the slicing rules of its drivers. Slice arithmetic is single precision
// and truncates toward zero, so the slices are the same on every machine for the same thread count.
#include "runtime/kernelthreads.h"
#include "runtime/MP_finalrows.h"
#include "runtime/MP_system.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <QVarLengthArray>

#include "MP_calc.h"

namespace
{
using CKernelTaskList = QVarLengthArray<CKernelTask, 256>;

// The tasks submitted since the last wait, started in this order. Written by the driver only, under
// the pool's lock. Built on first use (never destroyed: workers may still look at it while the
// process exits).
CKernelTaskList& TaskList()
{
    static CKernelTaskList* const list = new CKernelTaskList();
    return *list;
}
} // namespace

std::ptrdiff_t CKernelTaskListView::size() const
{
    return TaskList().size();
}

std::ptrdiff_t CKernelTaskListView::capacity() const
{
    return TaskList().capacity();
}

namespace
{
inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// How long a worker, and a waiting driver, look for work before they sleep. Drivers hand out wave
// after wave a few microseconds apart; waking a sleeping thread costs far more than that.
constexpr std::chrono::microseconds kSpin{100};

// Spins until `ready` holds or kSpin has passed; returns whether it holds.
template <class Ready> bool SpinFor(Ready ready)
{
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (;;)
    {
        for (int i = 0; i < 64; ++i)
        {
            if (ready())
                return true;
            CpuRelax();
        }
        if (std::chrono::steady_clock::now() >= until)
            return false;
    }
}

// A lock for the task list's few instructions of work. Threads that meet it taken spin rather than
// sleep: a sleep on a contended mutex costs a system call and a wake-up, which is more than a wave's
// start is allowed to take when seven workers reach for its first task at once.
class SpinLock
{
public:
    void lock()
    {
        for (;;)
        {
            if (!m_taken.exchange(true, std::memory_order_acquire))
                return;
            while (m_taken.load(std::memory_order_relaxed))
                CpuRelax();
        }
    }
    void unlock() { m_taken.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_taken{false};
};

// The workers and the state of the current wave. The list itself is TaskList(),
// appended to and read under m_listLock; the counters mirror it for threads that spin without the
// lock. m_mutex serves only the two sleeps: workers waiting for work, the driver for the wave's end.
class Pool
{
public:
    static Pool& Get()
    {
        // Never destroyed: workers may still be spinning on it while the process exits.
        static Pool* const pool = new Pool();
        return *pool;
    }

    void Add(TaskFunc func, const TaskFuncParams& params)
    {
        {
            std::lock_guard<SpinLock> lock(m_listLock);
            auto& list = m_list;
            if (list.size() == list.capacity())
                list.reserve(list.capacity() * 2);
            list.append(CKernelTask{func, params});
            m_added.store(static_cast<int>(list.size()), std::memory_order_seq_cst);
        }
        // A worker counts itself asleep before it looks at m_added for the last time, so either it sees
        // the new task or this sees it.
        if (m_sleepers.load(std::memory_order_seq_cst) > 0)
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_work.notify_one();
        }
    }

    void Wait()
    {
        while (RunOne())
        {
        }
        const auto allDone = [this]
        { return m_finished.load(std::memory_order_acquire) == m_added.load(std::memory_order_acquire); };
        if (!SpinFor(allDone))
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_driverWaiting = true;
            m_done.wait(lock, allDone);
            m_driverWaiting = false;
        }
        // Emptying keeps the capacity.
        std::lock_guard<SpinLock> lock(m_listLock);
        m_list.clear();
        m_added.store(0, std::memory_order_relaxed);
        m_claimed.store(0, std::memory_order_relaxed);
        m_finished.store(0, std::memory_order_relaxed);
    }

private:
    Pool()
    {
        // One runner per processor the process may use (its affinity and CPU quota, not the machine's
        // count): the workers and the driver, which runs tasks while it waits.
        const int workers = std::max(1, MP::UsableProcessorCount() - 1);
        for (int i = 0; i < workers; ++i)
            std::thread([this] { WorkerLoop(); }).detach();
    }

    // Starts the next queued task on this thread; false when none is left to start.
    bool RunOne()
    {
        CKernelTask task;
        {
            std::lock_guard<SpinLock> lock(m_listLock);
            const int next = m_claimed.load(std::memory_order_relaxed);
            if (next >= m_added.load(std::memory_order_relaxed))
                return false;
            task = m_list[next];
            m_claimed.store(next + 1, std::memory_order_relaxed);
        }
        task.func(task.params);
        const int finished = m_finished.fetch_add(1, std::memory_order_acq_rel) + 1;
        if (finished == m_added.load(std::memory_order_acquire))
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_driverWaiting)
                m_done.notify_one();
        }
        return true;
    }

    bool Queued() const
    {
        return m_claimed.load(std::memory_order_relaxed) < m_added.load(std::memory_order_acquire);
    }

    void WorkerLoop()
    {
        for (;;)
        {
            if (SpinFor([this] { return Queued(); }) && RunOne())
                continue;
            std::unique_lock<std::mutex> lock(m_mutex);
            m_sleepers.fetch_add(1, std::memory_order_seq_cst);
            m_work.wait(lock,
                        [this] {
                            return m_claimed.load(std::memory_order_seq_cst) <
                                   m_added.load(std::memory_order_seq_cst);
                        });
            m_sleepers.fetch_sub(1, std::memory_order_relaxed);
            lock.unlock();
            RunOne();
        }
    }

    CKernelTaskList& m_list = TaskList();
    SpinLock m_listLock;
    std::mutex m_mutex;
    std::condition_variable m_work; // a task was queued while workers sleep
    std::condition_variable m_done; // the last task of the wave finished while the driver sleeps
    std::atomic<int> m_added{0};    // tasks in the list
    std::atomic<int> m_claimed{0};  // tasks started
    std::atomic<int> m_finished{0}; // tasks finished
    std::atomic<int> m_sleepers{0}; // workers asleep on m_work
    bool m_driverWaiting = false;   // the driver asleep on m_done
};
} // namespace

void CKernelThreads::AddTask(TaskFunc func, TaskFuncParams params)
{
    Pool::Get().Add(func, params);
}

void CKernelThreads::WaitTasks()
{
    Pool::Get().Wait();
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

namespace
{
// The rows of one band and the function they are handed to.
struct SharedRows
{
    TaskFunc func;
    TaskFuncParams params; // the driver's own record; only the rows change
    std::atomic<int> next;
    int end;
    int grain;
};

void SharedRowsTask(TaskFuncParams tp)
{
    SharedRows& s = *static_cast<SharedRows*>(tp.ptr_a);
    TaskFuncParams own = s.params;
    for (int y = s.next.fetch_add(s.grain, std::memory_order_relaxed); y < s.end;
         y = s.next.fetch_add(s.grain, std::memory_order_relaxed))
    {
        own.y_start = y;
        own.y_end = std::min(s.end, y + s.grain);
        s.func(own);
    }
}
} // namespace

void RunBandRowsShared(TaskFunc func, const TaskFuncParams& tp, int start, int end, int tasks)
{
    if (end <= start)
        return;
    tasks = std::max(1, tasks);
    SharedRows shared;
    shared.func = func;
    shared.params = tp;
    shared.next.store(start, std::memory_order_relaxed);
    shared.end = end;
    // About eight claims per task: enough to even out the tasks, few enough that the counter is not
    // contended.
    shared.grain = std::max(1, (end - start) / (8 * tasks));
    TaskFuncParams own = tp;
    own.ptr_a = &shared;
    for (int k = 0; k < std::min(tasks, end - start); ++k)
        C_AddTask(SharedRowsTask, own);
    C_WaitTasks();
}

namespace
{
struct SPicturePiece
{
    int picture;
    int y0;
    int y1;
};

// The pieces of one RunPictureRows call and the next one to take.
struct SPictureRows
{
    PictureRowsFunc func;
    void* context;
    std::vector<SPicturePiece> pieces;
    std::atomic<size_t> next{0};
};

void PictureRowsTask(TaskFuncParams tp)
{
    SPictureRows& s = *static_cast<SPictureRows*>(tp.ptr_a);
    for (size_t k = s.next.fetch_add(1, std::memory_order_relaxed); k < s.pieces.size();
         k = s.next.fetch_add(1, std::memory_order_relaxed))
        s.func(s.context, s.pieces[k].picture, s.pieces[k].y0, s.pieces[k].y1);
}
} // namespace

void RunPictureRows(PictureRowsFunc func, void* context, const int* heights, int pictures, int grain)
{
    if (!func || !heights || pictures <= 0)
        return;
    grain = std::max(1, grain);
    SPictureRows shared;
    shared.func = func;
    shared.context = context;
    int longest = 0;
    for (int k = 0; k < pictures; ++k)
        longest = std::max(longest, heights[k]);
    for (int y = 0; y < longest; y += grain)
        for (int k = 0; k < pictures; ++k)
            if (y < heights[k])
                shared.pieces.push_back({k, y, std::min(heights[k], y + grain)});
    if (shared.pieces.empty())
        return;
    TaskFuncParams tp;
    tp.ptr_a = &shared;
    const int tasks =
        static_cast<int>(std::min<size_t>(static_cast<size_t>(SliceCount()), shared.pieces.size()));
    for (int k = 0; k < tasks; ++k)
        C_AddTask(PictureRowsTask, tp);
    C_WaitTasks();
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

namespace
{
// Read and written only by the thread that drives the pool, under the engine lock.
FinalRowsFunc g_pFinalRowsFunc = nullptr;
void* g_pFinalRowsContext = nullptr;
} // namespace

FinalRowsScope::FinalRowsScope(FinalRowsFunc func, void* context)
    : m_pSavedFunc(g_pFinalRowsFunc), m_pSavedContext(g_pFinalRowsContext)
{
    g_pFinalRowsFunc = func;
    g_pFinalRowsContext = context;
}

FinalRowsScope::~FinalRowsScope()
{
    g_pFinalRowsFunc = m_pSavedFunc;
    g_pFinalRowsContext = m_pSavedContext;
}

FinalRowsFunc OpenFinalRows(void** context)
{
    *context = g_pFinalRowsContext;
    return g_pFinalRowsFunc;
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
