// What one fan-out on the task pool costs: a trivial per-pixel pass over a 24-megapixel 16-bit RGB
// image, run as a plain loop, split over plain threads, and handed to the pool as row slices and as
// bands. The argument is the slice (thread) count.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#include "MP_calc.h"
#include "runtime/kernelthreads.h"

namespace
{
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

std::vector<uint16_t>& Image()
{
    static std::vector<uint16_t> image(static_cast<size_t>(kWidth) * kHeight * 3, 1234);
    return image;
}

// The per-pixel work: invert every sample of rows [y0, y1).
inline void InvertRows(uint16_t* pixels, int y0, int y1)
{
    uint16_t* p = pixels + static_cast<size_t>(y0) * kWidth * 3;
    uint16_t* end = pixels + static_cast<size_t>(y1) * kWidth * 3;
    for (; p < end; ++p)
        *p = static_cast<uint16_t>(65535 - *p);
}

void InvertTask(TaskFuncParams p)
{
    InvertRows(static_cast<uint16_t*>(p.ptr_a), p.y_start, p.y_end);
}

void EmptyTask(TaskFuncParams) {}

void BM_PlainLoop(benchmark::State& state)
{
    uint16_t* pixels = Image().data();
    for (auto _ : state)
    {
        InvertRows(pixels, 0, kHeight);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 6);
}

// The split a driver would write by hand: n threads started and joined per pass.
void BM_PlainThreads(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    uint16_t* pixels = Image().data();
    std::vector<std::thread> threads;
    for (auto _ : state)
    {
        threads.clear();
        for (int i = 0; i < n; ++i)
        {
            const int y0 = static_cast<int>(static_cast<int64_t>(i) * kHeight / n);
            const int y1 = static_cast<int>(static_cast<int64_t>(i + 1) * kHeight / n);
            threads.emplace_back(InvertRows, pixels, y0, y1);
        }
        for (std::thread& t : threads)
            t.join();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 6);
}

void BM_PoolRowSlices(benchmark::State& state)
{
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(0)));
    TaskFuncParams tp;
    tp.ptr_a = Image().data();
    for (auto _ : state)
    {
        MP::RunRowSlices(InvertTask, tp, kHeight);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 6);
}

void BM_PoolBands(benchmark::State& state)
{
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(0)));
    TaskFuncParams tp;
    tp.ptr_a = Image().data();
    for (auto _ : state)
    {
        MP::RunBands(InvertTask, tp, kHeight);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 6);
}

// The bare cost of submitting n tasks and waiting for them.
void BM_PoolFanOutOnly(benchmark::State& state)
{
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(0)));
    TaskFuncParams tp;
    for (auto _ : state)
        MP::RunRowSlices(EmptyTask, tp, kHeight);
}

// On a shared machine the fastest repetition is the fairest figure of what a pass costs.
double Fastest(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

void ThreadCounts(benchmark::internal::Benchmark* b)
{
    b->ComputeStatistics("min", Fastest);
    const int hw = static_cast<int>(std::thread::hardware_concurrency());
    for (int n : {1, 2, 4, 8})
        b->Arg(n);
    if (hw > 8)
        b->Arg(hw);
    b->UseRealTime()->Unit(benchmark::kMillisecond);
}
} // namespace

BENCHMARK(BM_PlainLoop)->ComputeStatistics("min", Fastest)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainThreads)->Apply(ThreadCounts);
BENCHMARK(BM_PoolRowSlices)->Apply(ThreadCounts);
BENCHMARK(BM_PoolBands)->Apply(ThreadCounts);
BENCHMARK(BM_PoolFanOutOnly)->Apply(ThreadCounts)->Unit(benchmark::kMicrosecond);
