// Box blur and preview scaling on a 24-megapixel RGB16 image, next to OpenCV's box filter and resize
// on the same data in the same run. Times are wall-clock (the pool works on other threads).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <thread>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "sampling/MP_blur.h"
#include "MP_calc.h"
#include "sampling/MP_zoom.h"

namespace
{
// At 6000 x 4000 x 3 samples of two bytes, each copy of the image takes 144 MB, and the benchmarks
// that copy it hold that on top of the shared original.
constexpr int kW = 6000;
constexpr int kH = 4000;

// Built on the first call and then shared by all benchmarks in the process. It is const because
// they must all start from the same data, so a benchmark that writes in place takes its own copy.
const std::vector<uint16_t>& sourceImage()
{
    static const std::vector<uint16_t> img = [] {
        std::vector<uint16_t> v(static_cast<size_t>(kW) * kH * 3);
        uint32_t s = 12345;
        for (uint16_t& e : v)
        {
            // The unsigned arithmetic wraps modulo 2^32, and the fixed seed gives the same noise
            // in every run. The sample comes from the upper 16 bits because the low bits of such a
            // generator repeat after short periods.
            s = s * 1664525u + 1013904223u;
            e = static_cast<uint16_t>(s >> 16);
        }
        return v;
    }();
    return img;
}

// The namespace-scope object runs its constructor during static initialisation, so the thread
// count is set before the first benchmark starts.
struct PoolSetup
{
    PoolSetup()
    {
        // hardware_concurrency() may return 0 when the count is unknown; one thread is used then.
        const unsigned n = std::thread::hardware_concurrency();
        MP_UI_SetIdealThreadCount(n > 0 ? static_cast<int>(n) : 1);
    }
} poolSetup;

// The flags multiply the passes by the iterations, divide by the time and invert the result, which
// gives seconds per pass: 3 passes over 10 iterations in 6 s show 6 / 30 = 0.2 s.
void setPassCounter(benchmark::State& state, int passes)
{
    state.counters["per_pass"] = benchmark::Counter(static_cast<double>(passes),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void BM_PoolBlur3(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    std::vector<uint16_t> img = sourceImage();
    for (auto _ : state)
    {
        // Source and destination are the same buffer, so each iteration blurs the result of the
        // one before it. The full copy was made before the timed loop.
        const int rc = MP_MT_BlurUnsignedShort3BufferKernelSize(k, n, kW, kH, img.data(), img.data(), 6, 6);
        benchmark::DoNotOptimize(rc);
    }
    setPassCounter(state, n);
}

// The same radius and pass count with OpenCV's box filter (edge pixels replicated).
void BM_OpenCvBlur(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    // Integer division: k = 300 in 3 passes gives r = 100 and a box 201 wide, while k = 3 in 2
    // passes gives r = 1. The smallest pair, 3 / 3, still leaves r = 1.
    const int r = k / n;
    std::vector<uint16_t> img = sourceImage();
    // The Mat only wraps the vector's memory, so img must outlive it and must not be resized.
    cv::Mat m(kH, kW, CV_16UC3, img.data());
    for (auto _ : state)
    {
        for (int i = 0; i < n; ++i)
            cv::blur(m, m, cv::Size(2 * r + 1, 2 * r + 1), cv::Point(-1, -1), cv::BORDER_REPLICATE);
        benchmark::ClobberMemory();
    }
    setPassCounter(state, n);
}

void blurArgs(benchmark::internal::Benchmark* b)
{
    for (int k : {3, 30, 300})
        for (int n : {1, 2, 3})
            b->Args({k, n});
}

struct PreviewSize
{
    int w, h;
};

PreviewSize previewSize(int mode)
{
    if (mode == 0)
    {
        float w = 0, h = 0, f = 0;
        MP_UI_calcPreviewResolution(&w, &h, &f, kW, kH, 2.0f);
        return {static_cast<int>(w), static_cast<int>(h)};
    }
    // The cast drops the fraction: 6000 / 1.5 = 4000 and 4000 / 1.5 = 2666.67, so the target is
    // 4000 x 2666.
    return {static_cast<int>(kW / 1.5f), static_cast<int>(kH / 1.5f)};
}

// Mode 0: to about 2 MP (box path); mode 1: reduction by 1.5 (bilinear path).
void BM_PoolZoom(benchmark::State& state)
{
    const PreviewSize p = previewSize(static_cast<int>(state.range(0)));
    const std::vector<uint16_t>& src = sourceImage();
    std::vector<uint16_t> dst(static_cast<size_t>(p.w) * p.h * 3);
    for (auto _ : state)
    {
        MP_MT_zoomPreviewPicture(src.data(), dst.data(), p.w, p.h, p.w, kW, kH, 0, 0, kW, kH);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(p.w) + "x" + std::to_string(p.h));
}

// INTER_AREA for the 2 MP preview, INTER_LINEAR for the reduction by 1.5.
void BM_OpenCvResize(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    const PreviewSize p = previewSize(mode);
    std::vector<uint16_t> src = sourceImage();
    cv::Mat m(kH, kW, CV_16UC3, src.data());
    // Already has the size and type that resize produces, so no allocation falls into the timed
    // loop.
    cv::Mat out(p.h, p.w, CV_16UC3);
    for (auto _ : state)
    {
        cv::resize(m, out, cv::Size(p.w, p.h), 0, 0, mode == 0 ? cv::INTER_AREA : cv::INTER_LINEAR);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(p.w) + "x" + std::to_string(p.h) + (mode == 0 ? " area" : " linear"));
}
} // namespace

BENCHMARK(BM_PoolBlur3)->Apply(blurArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCvBlur)->Apply(blurArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PoolZoom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCvResize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
