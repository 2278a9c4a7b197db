// Fan-out properties of the task pool: which slices the drivers submit, that every wait covers all of
// its tasks, the cancel convention and the progress cadence of band drivers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "MP_calc.h"
#include "runtime/MP_system.h"
#include "runtime/kernelthreads.h"

namespace
{
using Slice = std::pair<int, int>;

// What the tasks of one fan-out saw; reset by each test.
struct Recorder
{
    std::mutex mutex;
    std::vector<Slice> slices;
    std::vector<TaskFuncParams> records;
    std::atomic<int> rowsDone{0};

    void Reset()
    {
        std::lock_guard<std::mutex> lock(mutex);
        slices.clear();
        records.clear();
        rowsDone = 0;
    }

    std::vector<Slice> Sorted()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<Slice> s = slices;
        std::sort(s.begin(), s.end());
        return s;
    }
};

Recorder g_rec;

void RecordTask(TaskFuncParams p)
{
    {
        std::lock_guard<std::mutex> lock(g_rec.mutex);
        g_rec.slices.emplace_back(p.y_start, p.y_end);
        g_rec.records.push_back(p);
    }
    g_rec.rowsDone += p.y_end - p.y_start;
}

// Expected row slices: end = min(h, trunc(float(i) * float(h) / float(n))), empty ones skipped.
std::vector<Slice> ExpectedRowSlices(int h, int n)
{
    std::vector<Slice> out;
    int start = 0;
    for (int i = 1; i <= n; ++i)
    {
        const float e = static_cast<float>(i) * static_cast<float>(h) / static_cast<float>(n);
        const int end = std::min(h, static_cast<int>(e));
        if (end > start)
        {
            out.emplace_back(start, end);
            start = end;
        }
    }
    return out;
}

// Expected band slices, grouped by band.
std::vector<std::vector<Slice>> ExpectedBands(int h, int n)
{
    const int bands = std::max(1, static_cast<int>(static_cast<float>(h) / static_cast<float>(64 * n)));
    std::vector<std::vector<Slice>> out(bands);
    int start = 0;
    for (int b = 0; b < bands; ++b)
    {
        const float base = (static_cast<float>(b) / static_cast<float>(bands)) * static_cast<float>(h);
        for (int j = 1; j <= n; ++j)
        {
            const float q = static_cast<float>(j) * static_cast<float>(h) /
                            (static_cast<float>(n) * static_cast<float>(bands));
            int end = std::min(h, static_cast<int>(q + base));
            // The float sum can fall just short of h (385 rows, one thread: 384.99997); the last
            // slice always closes the image.
            if (b == bands - 1 && j == n)
                end = h;
            if (end > start)
            {
                out[b].emplace_back(start, end);
                start = end;
            }
        }
    }
    return out;
}

void ExpectCoversOnce(const std::vector<Slice>& sorted, int h)
{
    int next = 0;
    for (const Slice& s : sorted)
    {
        EXPECT_EQ(s.first, next);
        EXPECT_GT(s.second, s.first);
        next = s.second;
    }
    EXPECT_EQ(next, h);
}

class TaskPool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_UI_Init("", 4);
        MP_UI_ResetGlobalCalculationProgress();
        g_rec.Reset();
    }

    void TearDown() override
    {
        MP_UI_SetIsCalculatingCancelRequest(0);
        MP::SetProgressSink(nullptr);
        MP_UI_SetShowExexcuteKernelOutput(0);
        MP_UI_Release();
    }

    TaskFuncParams tp;
};

struct RowCase
{
    int h;
    int n;
};

TEST_F(TaskPool, RowSlicesFollowTheRuleAndCoverEveryRowOnce)
{
    const RowCase cases[] = {
        {0, 4},    // nothing to do: no task, the wait returns at once
        {3, 8},    // fewer rows than slices: empty slices are skipped
        {1, 8},    // a single row
        {1000, 1}, // one task in all
        {1000, 3}, // slice ends truncate
        {7, 3},
        {4097, 7},
        {65537, 24},
    };
    for (const RowCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "h=" << c.h << " n=" << c.n);
        g_rec.Reset();
        MP_UI_SetIdealThreadCount(c.n);
        tp.y_start = 123; // a stale value from an earlier driver must not leak into the first slice
        MP::RunRowSlices(RecordTask, tp, c.h);
        EXPECT_EQ(g_rec.rowsDone.load(), c.h); // the wait covered every task
        EXPECT_EQ(g_rec.Sorted(), ExpectedRowSlices(c.h, c.n));
        ExpectCoversOnce(g_rec.Sorted(), c.h);
        EXPECT_LE(g_rec.Sorted().size(), static_cast<size_t>(c.n));
        EXPECT_EQ(CKernelThreads::s_FutureList.size(), 0);
    }
}

TEST_F(TaskPool, RowSlicesHandTheDriversRecordToEveryTask)
{
    MP_UI_SetIdealThreadCount(3);
    int shared = 0;
    tp.ptr_a = &shared;
    tp.x_start = 5;
    tp.x_end = 9;
    MP::RunRowSlices(RecordTask, tp, 30);
    ASSERT_EQ(g_rec.records.size(), 3u);
    for (const TaskFuncParams& r : g_rec.records)
    {
        EXPECT_EQ(r.ptr_a, &shared);
        EXPECT_EQ(r.x_start, 5);
        EXPECT_EQ(r.x_end, 9);
    }
}

struct BandCase
{
    int h;
    int n;
};

TEST_F(TaskPool, BandsFollowTheRuleAndWaitAfterEachBand)
{
    const BandCase cases[] = {
        {0, 4},       // nothing to do
        {10, 4},      // fewer rows than one band: a single band
        {1000, 1},    // one task per band
        {64 * 4 * 5 + 37, 4},
        {3000, 3},
        {24000, 8},
        {385, 1},     // the formula's last end truncates to 384: the last row must still be covered
        {3074, 8},
    };
    for (const BandCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "h=" << c.h << " n=" << c.n);
        g_rec.Reset();
        MP_UI_SetIdealThreadCount(c.n);

        // The sink runs after each band's wait, so every row of the band is done by then.
        static std::vector<int> rowsAtReport;
        static std::vector<float> reported;
        rowsAtReport.clear();
        reported.clear();
        MP::SetProgressSink([](unsigned int, float v) {
            rowsAtReport.push_back(g_rec.rowsDone.load());
            reported.push_back(v);
        });
        const MP::ProgressContext progress{3, 0.0f, 1.0f};
        MP::RunBands(RecordTask, tp, c.h, MP::ProgressCadence::EveryBand, &progress);

        const std::vector<std::vector<Slice>> bands = ExpectedBands(c.h, c.n);
        std::vector<Slice> all;
        for (const auto& b : bands)
        {
            EXPECT_LE(b.size(), static_cast<size_t>(c.n));
            all.insert(all.end(), b.begin(), b.end());
        }
        EXPECT_EQ(g_rec.Sorted(), all);
        ExpectCoversOnce(g_rec.Sorted(), c.h);
        if (c.h == 0)
            continue;
        ASSERT_EQ(rowsAtReport.size(), bands.size());
        for (size_t b = 0; b < bands.size(); ++b)
            EXPECT_EQ(rowsAtReport[b], bands[b].back().second) << "band " << b;
    }
}

// A band whose rows the tasks take a few at a time: every row is handed out once, each claim carries the
// driver's record, and an empty or reversed band runs nothing.
TEST_F(TaskPool, SharedBandRowsAreEachHandedOutOnce)
{
    struct Case
    {
        int start, end, tasks;
    };
    for (const Case c :
         {Case{5, 1005, 8}, Case{0, 3, 8}, Case{7, 8, 4}, Case{10, 10, 8}, Case{20, 10, 8}, Case{0, 64, 1}})
    {
        SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end) + " on " +
                     std::to_string(c.tasks));
        g_rec.Reset();
        tp.ptr_c = &g_rec;
        MP::RunBandRowsShared(RecordTask, tp, c.start, c.end, c.tasks);
        const std::vector<Slice> got = g_rec.Sorted();
        int next = c.start;
        for (const Slice& s : got)
        {
            EXPECT_EQ(s.first, next);
            EXPECT_GT(s.second, s.first);
            next = s.second;
        }
        EXPECT_EQ(next, std::max(c.start, c.end));
        EXPECT_EQ(g_rec.rowsDone.load(), std::max(0, c.end - c.start));
        for (const TaskFuncParams& r : g_rec.records)
            EXPECT_EQ(r.ptr_c, &g_rec);
    }
}

TEST_F(TaskPool, BandSlicesAreAbout64Rows)
{
    MP_UI_SetIdealThreadCount(4);
    MP::RunBands(RecordTask, tp, 64 * 4 * 10);
    for (const Slice& s : g_rec.Sorted())
        EXPECT_EQ(s.second - s.first, 64);
}

struct CadenceCase
{
    MP::ProgressCadence cadence;
    std::vector<int> reportingBands;
};

TEST_F(TaskPool, BandProgressCadence)
{
    // n = 2, h = 2 * 64 * 17 rows: 17 bands of 128 rows.
    const int n = 2;
    const int h = 2 * 64 * 17;
    const CadenceCase cases[] = {
        {MP::ProgressCadence::None, {}},
        {MP::ProgressCadence::EveryBand, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {MP::ProgressCadence::Every4, {0, 4, 8, 12, 16}},
        {MP::ProgressCadence::Every8, {0, 8, 16}},
    };
    const MP::ProgressContext progress{5, 0.25f, 0.5f};
    const std::vector<std::vector<Slice>> bands = ExpectedBands(h, n);
    ASSERT_EQ(bands.size(), 17u);
    for (const CadenceCase& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.cadence));
        MP_UI_SetIdealThreadCount(n);
        MP_UI_ResetGlobalCalculationProgress();
        static std::vector<std::pair<unsigned int, float>> posts;
        posts.clear();
        MP::SetProgressSink([](unsigned int cat, float v) { posts.emplace_back(cat, v); });
        MP::RunBands(RecordTask, tp, h, c.cadence, &progress);

        std::vector<std::pair<unsigned int, float>> expected;
        for (int b : c.reportingBands)
        {
            const float end = static_cast<float>(bands[b].back().second);
            expected.emplace_back(5u, 0.25f + (end / static_cast<float>(h)) * 0.5f);
        }
        EXPECT_EQ(posts, expected);
        const float last = expected.empty() ? 0.0f : expected.back().second;
        EXPECT_EQ(MP_UI_GetGlobalCalculationProgress(), last);
    }
}

TEST_F(TaskPool, NegativeProgressCategoryOnlyRaisesTheGlobalValue)
{
    MP_UI_SetIdealThreadCount(2);
    static int posts = 0;
    posts = 0;
    MP::SetProgressSink([](unsigned int, float) { ++posts; });
    const MP::ProgressContext progress{-1, 0.0f, 0.8f};
    MP::RunBands(RecordTask, tp, 1000, MP::ProgressCadence::EveryBand, &progress);
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(MP_UI_GetGlobalCalculationProgress(), 0.8f);
}

TEST_F(TaskPool, TableSlicesEndAtExactly65536)
{
    for (int n : {1, 2, 3, 7, 24, 100})
    {
        SCOPED_TRACE(n);
        g_rec.Reset();
        MP_UI_SetIdealThreadCount(n);
        MP::RunTableSlices(RecordTask, tp);
        std::vector<Slice> expected;
        int start = 0;
        for (int i = 1; i <= n; ++i)
        {
            const int end =
                std::min(65536, static_cast<int>(static_cast<float>(i) * 65536.0f / static_cast<float>(n)));
            expected.emplace_back(start, end);
            start = end;
        }
        EXPECT_EQ(expected.back().second, 65536);
        EXPECT_EQ(g_rec.Sorted(), expected);
        EXPECT_EQ(g_rec.rowsDone.load(), 65536);
    }
}

TEST_F(TaskPool, ColumnSlicesNumberTheirTasks)
{
    MP_UI_SetIdealThreadCount(5);
    MP::RunColumnSlices(RecordTask, tp, 17);
    ASSERT_EQ(g_rec.records.size(), 5u);
    std::vector<int> indices;
    for (const TaskFuncParams& r : g_rec.records)
    {
        EXPECT_EQ(r.slice_count, 5);
        EXPECT_EQ(r.y_start, 0);
        EXPECT_EQ(r.y_end, 17);
        indices.push_back(r.slice_index);
    }
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3, 4}));
}

struct ColumnCase
{
    int w;
    int n;
};

TEST_F(TaskPool, ColumnRangesSplitTheWidthInIntegerArithmetic)
{
    const ColumnCase cases[] = {{10, 3}, {2, 4}, {1, 1}, {0, 3}, {7919, 8}, {2000000000, 7}};
    for (const ColumnCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "w=" << c.w << " n=" << c.n);
        int next = 0;
        for (int k = 0; k < c.n; ++k)
        {
            int first = -1;
            int last = -1;
            MP::ColumnSliceRange(c.w, k, c.n, &first, &last);
            EXPECT_EQ(first, static_cast<int>(static_cast<long long>(k) * c.w / c.n));
            EXPECT_EQ(last, static_cast<int>(static_cast<long long>(k + 1) * c.w / c.n));
            EXPECT_EQ(first, next);
            next = last;
        }
        EXPECT_EQ(next, c.w);
    }
}

void SlowTask(TaskFuncParams p)
{
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    g_rec.rowsDone += p.y_end - p.y_start;
}

TEST_F(TaskPool, MoreThan256TasksBeforeOneWaitGrowTheListAndAreAllWaitedFor)
{
    EXPECT_GE(CKernelThreads::s_FutureList.capacity(), 256);
    for (int i = 0; i < 300; ++i)
    {
        tp.y_start = i;
        tp.y_end = i + 1;
        C_AddTask(SlowTask, tp);
    }
    EXPECT_EQ(CKernelThreads::s_FutureList.size(), 300);
    EXPECT_GE(CKernelThreads::s_FutureList.capacity(), 512);
    C_WaitTasks();
    EXPECT_EQ(g_rec.rowsDone.load(), 300);
    EXPECT_EQ(CKernelThreads::s_FutureList.size(), 0);
    // Emptying keeps the capacity.
    EXPECT_GE(CKernelThreads::s_FutureList.capacity(), 512);
}

TEST_F(TaskPool, CancelRequestDropsNewTasksAndDriversStillReturn)
{
    MP_UI_SetIdealThreadCount(4);
    MP_UI_SetIsCalculatingCancelRequest(1);
    MP::RunRowSlices(RecordTask, tp, 100);
    MP::RunBands(RecordTask, tp, 5000);
    MP::RunTableSlices(RecordTask, tp);
    MP::RunColumnSlices(RecordTask, tp, 100);
    C_AddTask(RecordTask, tp);
    EXPECT_EQ(CKernelThreads::s_FutureList.size(), 0);
    C_WaitTasks();
    EXPECT_TRUE(g_rec.Sorted().empty());

    // Once the request is withdrawn the pool runs tasks again.
    MP_UI_SetIsCalculatingCancelRequest(0);
    MP::RunRowSlices(RecordTask, tp, 100);
    EXPECT_EQ(g_rec.rowsDone.load(), 100);
}

TEST_F(TaskPool, TasksSubmittedBeforeACancelRunToTheirEnd)
{
    for (int i = 0; i < 8; ++i)
    {
        tp.y_start = i;
        tp.y_end = i + 1;
        C_AddTask(SlowTask, tp);
    }
    MP_UI_SetIsCalculatingCancelRequest(1);
    C_AddTask(SlowTask, tp);
    C_WaitTasks();
    EXPECT_EQ(g_rec.rowsDone.load(), 8);
}

// Tasks of one wave that only finish once all of them have started: they finish only if the pool
// runs that many side by side. Gives up after ten seconds so that a pool too small fails instead of
// hanging.
struct Rendezvous
{
    std::atomic<int> arrived{0};
    std::atomic<int> met{0};
    int expected = 0;
};

void MeetTask(TaskFuncParams p)
{
    Rendezvous* r = static_cast<Rendezvous*>(p.ptr_a);
    r->arrived.fetch_add(1);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (r->arrived.load() < r->expected && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    if (r->arrived.load() >= r->expected)
        r->met.fetch_add(1);
}

TEST_F(TaskPool, OneTaskPerProcessorThreadRunsSideBySideAlsoAfterTheWorkersFellAsleep)
{
    // One runner per processor the process may use: the workers and this thread.
    const int threads = std::max(2, MP::UsableProcessorCount());
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        // Long enough for idle workers to stop looking for work and sleep.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Rendezvous r;
        r.expected = threads;
        tp.ptr_a = &r;
        for (int i = 0; i < threads; ++i)
            C_AddTask(MeetTask, tp);
        C_WaitTasks();
        EXPECT_EQ(r.met.load(), threads);
    }
}

// The same per-row work gives the same image whatever the slice count.
struct RowImage
{
    std::vector<uint16_t> pixels;
    int width = 0;
};

void InvertRows(TaskFuncParams p)
{
    RowImage* img = static_cast<RowImage*>(p.ptr_a);
    for (int y = p.y_start; y < p.y_end; ++y)
        for (int x = 0; x < img->width * 3; ++x)
        {
            uint16_t& s = img->pixels[static_cast<size_t>(y) * img->width * 3 + x];
            s = static_cast<uint16_t>(65535 - s + y);
        }
}

TEST_F(TaskPool, ResultsAreIdenticalFor1_2And8Threads)
{
    std::vector<std::vector<uint16_t>> results;
    for (int n : {1, 2, 8})
    {
        MP_UI_SetIdealThreadCount(n);
        RowImage img;
        img.width = 33;
        img.pixels.resize(33 * 3 * 301);
        for (size_t i = 0; i < img.pixels.size(); ++i)
            img.pixels[i] = static_cast<uint16_t>(i * 7919u);
        tp.ptr_a = &img;
        MP::RunBands(InvertRows, tp, 301);
        MP::RunRowSlices(InvertRows, tp, 301);
        results.push_back(img.pixels);
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], results[2]);
}

TEST(ProgressMessages, CategoriesFromZeroArePostedAndAllRaiseTheGlobalValue)
{
    static std::vector<std::pair<unsigned int, float>> posts;
    posts.clear();
    MP::SetProgressSink([](unsigned int cat, float v) { posts.emplace_back(cat, v); });
    MP_UI_ResetGlobalCalculationProgress();

    C_AddMessage(-1, 0.2f);
    EXPECT_TRUE(posts.empty());
    EXPECT_EQ(MP_UI_GetGlobalCalculationProgress(), 0.2f);

    C_AddMessage(0, 0.5f);
    C_AddMessage(7, 0.3f); // posted as given; the global value does not fall
    EXPECT_EQ(posts, (std::vector<std::pair<unsigned int, float>>{{0u, 0.5f}, {7u, 0.3f}}));
    EXPECT_EQ(MP_UI_GetGlobalCalculationProgress(), 0.5f);

    // Without a sink only the global value moves.
    MP::SetProgressSink(nullptr);
    C_AddMessage(2, 0.9f);
    EXPECT_EQ(posts.size(), 2u);
    EXPECT_EQ(MP_UI_GetGlobalCalculationProgress(), 0.9f);
    MP_UI_ResetGlobalCalculationProgress();
}
} // namespace
