// Rotation, warp and perspective on a 12-megapixel RGB16 image and on the 512 x 512 panel of the
// benchmark window, at 1 and 8 threads, next to OpenCV's warpAffine (INTER_LINEAR, the same turn and
// zoom) and warpPerspective on CV_16UC3 in the same run, at OpenCV's own thread count. Times are
// wall-clock (the pool works on other threads); "per_MP" is the time per megapixel, "vs_opencv" our
// median round time over OpenCV's (median of five runs taken right after ours) and "load" the one-minute load
// average when the figure was taken, to read both against. On a loaded machine the wall-clock figures
// say little about the work: "cpu_ms" is the process CPU time per run (every thread), and "busy" that
// over the wall-clock time, the number of threads that actually ran at once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <time.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "MP_calc.h"
#include "bench_rounds.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "kernels/MP_params.h"

namespace
{
struct Size
{
    int w, h;
};
constexpr Size kSizes[2] = {{4000, 3000}, {512, 512}};

// The benchmark window's rotation: angle, twist and zoom near the middle of their swing.
constexpr float kAngle = 0.55f, kTwist = 0.5f, kZoom = 0.25f;

const std::vector<uint16_t>& sourceImage(int which)
{
    static std::vector<uint16_t> images[2];
    std::vector<uint16_t>& v = images[which];
    if (v.empty())
    {
        const Size s = kSizes[which];
        v.resize(static_cast<size_t>(s.w) * s.h * 3);
        uint32_t seed = 777;
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    seed = seed * 1664525u + 1013904223u;
                    v[(static_cast<size_t>(y) * s.w + x) * 3 + c] =
                        static_cast<uint16_t>((x * 11 + y * 7 + c * 9000) % 50000 + (seed >> 22));
                }
    }
    return v;
}

MP_Params* block()
{
    // The engine starts on first use, inside main: its start runs a pass on the task pool.
    static MP_Params* p = [] {
        MP_UI_Init("", 1);
        MP_Params* q = static_cast<MP_Params*>(std::calloc(1, sizeof(MP_Params)));
        q->loopstep = 1;
        q->previewscalingfactor = 1.0f;
        q->unit_kernel_multiplier = 1.0f;
        MP_UI_GetLuminanzConvRGB(&q->lumr, &q->lumg, &q->lumb);
        return q;
    }();
    return p;
}

// Megapixels a second inverted: the time per megapixel.
void report(benchmark::State& state, const Size& s)
{
    const double mp = static_cast<double>(s.w) * s.h / 1e6;
    state.counters["per_MP"] = benchmark::Counter(mp, benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
    state.counters["load"] = bench::LoadAverage();
    state.SetLabel(std::to_string(s.w) + "x" + std::to_string(s.h));
}

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double msSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The OpenCV counterpart of a filter on the same image, median of five, in ms.
double openCvMs(int kind, int sizeIndex, int sign);

// range(0): size index, range(1): threads.
// compareWith: 0 warpAffine, 1 warpPerspective, -1 no counterpart (the ratio is ours / OpenCV's).
void runKernel(benchmark::State& state, const char* name, void (*setup)(MP_Params*), int compareWith, int sign = 0)
{
    const Size s = kSizes[state.range(0)];
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(1)));
    std::vector<uint16_t> src = sourceImage(static_cast<int>(state.range(0)));
    std::vector<uint16_t> dst(src.size());
    MP_Params* p = block();
    std::memset(p->p, 0, sizeof(p->p));
    setup(p);
    // One untimed run first: the engine's working image is allocated and its pages touched on first use,
    // which on this machine's virtual memory costs more than a whole 12 MP turn.
    MP_UI_executeKernel(name, s.w, s.h, src.data(), dst.data(), 6, 6, p, -1, 0.0f, 0.0f);
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = cpuMs();
    std::vector<double> rounds;
    for (auto _ : state)
    {
        const auto r0 = std::chrono::steady_clock::now();
        const int rc = MP_UI_executeKernel(name, s.w, s.h, src.data(), dst.data(), 6, 6, p, -1, 0.0f, 0.0f);
        benchmark::DoNotOptimize(rc);
        rounds.push_back(msSince(r0));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = (cpuMs() - c0) / n;
    state.counters["busy"] = state.counters["cpu_ms"] / (msSince(t0) / n);
    report(state, s);
    if (compareWith >= 0)
        state.counters["vs_opencv"] =
            bench::Median(rounds) / openCvMs(compareWith, static_cast<int>(state.range(0)), sign);
}

void BM_Rotate(benchmark::State& state)
{
    runKernel(state, "MP_calcPixelRotate",
              [](MP_Params* p)
              {
                  p->p[0][0] = kAngle;
                  p->p[1][0] = kTwist;
                  p->p[2][0] = kZoom;
                  p->p[3][0] = 0.5f;
                  p->p[3][1] = 0.5f;
              },
              0);
}

void BM_Warp(benchmark::State& state)
{
    runKernel(state, "MP_calcPixelWarp",
              [](MP_Params* p)
              {
                  p->p[0][0] = 0.5f;
                  p->p[1][0] = 0.8f;
                  p->p[2][0] = 0.5f;
                  p->p[2][1] = 0.5f;
                  const float curve[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};
                  std::memcpy(p->p[3], curve, sizeof(curve));
              },
              -1);
}

// range(2): 0 for -50 %, 1 for +50 % on both axes.
void BM_Perspective(benchmark::State& state)
{
    static float strength;
    strength = state.range(2) == 0 ? 0.25f : 0.75f;
    runKernel(state, "MP_calcPixelPerspective",
              [](MP_Params* p)
              {
                  p->p[0][0] = strength;
                  p->p[1][0] = strength;
                  p->p[3][0] = 0.5f;
                  p->p[3][1] = 0.5f;
              },
              1, static_cast<int>(state.range(2)));
}

// The same turn and zoom as an affine map from destination to source (WARP_INVERSE_MAP).
cv::Mat affineMap(const Size& s)
{
    const double angle = (1.0 - kAngle - 0.75) * 2.0 * M_PI + M_PI / 2.0;
    const double q = 0.9995 / (1.0 + kZoom), cx = s.w * 0.5, cy = s.h * 0.5;
    const double c = std::cos(angle) * q, n = std::sin(angle) * q;
    return (cv::Mat_<double>(2, 3) << c, -n, cx - c * cx + n * cy, n, c, cy - n * cx - c * cy);
}

// A keystone of about the strength of the perspective filter at -50 % (sign 0) or +50 % (sign 1).
cv::Mat perspectiveMap(const Size& s, int sign)
{
    const float d = (sign == 0 ? -0.1f : 0.1f) * static_cast<float>(s.w);
    const float w = static_cast<float>(s.w), h = static_cast<float>(s.h);
    const cv::Point2f from[4] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
    const cv::Point2f to[4] = {{d, 0.0f}, {w - d, 0.0f}, {w, h}, {0.0f, h}};
    return cv::getPerspectiveTransform(from, to);
}

void runOpenCv(int kind, const cv::Mat& in, cv::Mat& out, const Size& s, int sign)
{
    if (kind == 0)
        cv::warpAffine(in, out, affineMap(s), in.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                       cv::BORDER_CONSTANT);
    else
        cv::warpPerspective(in, out, perspectiveMap(s, sign), in.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT);
}

double openCvMs(int kind, int sizeIndex, int sign)
{
    const Size s = kSizes[sizeIndex];
    std::vector<uint16_t> src = sourceImage(sizeIndex);
    cv::Mat in(s.h, s.w, CV_16UC3, src.data()), out(s.h, s.w, CV_16UC3);
    std::vector<double> rounds;
    for (int i = 0; i < 5; ++i)
    {
        const auto t0 = std::chrono::steady_clock::now();
        runOpenCv(kind, in, out, s, sign);
        rounds.push_back(msSince(t0));
    }
    return bench::Median(rounds);
}

// range(0): size index, range(2): sign of the perspective.
void BM_OpenCv(benchmark::State& state, int kind)
{
    const Size s = kSizes[state.range(0)];
    std::vector<uint16_t> src = sourceImage(static_cast<int>(state.range(0)));
    cv::Mat in(s.h, s.w, CV_16UC3, src.data()), out(s.h, s.w, CV_16UC3);
    for (auto _ : state)
    {
        runOpenCv(kind, in, out, s, static_cast<int>(state.range(2)));
        benchmark::ClobberMemory();
    }
    report(state, s);
}

void BM_OpenCvWarpAffine(benchmark::State& state)
{
    BM_OpenCv(state, 0);
}

void BM_OpenCvWarpPerspective(benchmark::State& state)
{
    BM_OpenCv(state, 1);
}

void poolArgs(benchmark::internal::Benchmark* b)
{
    for (int size : {0, 1})
        for (int threads : {1, 8})
            b->Args({size, threads});
}

void perspectiveArgs(benchmark::internal::Benchmark* b)
{
    for (int size : {0, 1})
        for (int threads : {1, 8})
            for (int sign : {0, 1})
                b->Args({size, threads, sign});
}

void openCvArgs(benchmark::internal::Benchmark* b)
{
    for (int size : {0, 1})
        b->Args({size, 0, 0})->Args({size, 0, 1});
}
} // namespace

BENCHMARK(BM_Rotate)->Apply(poolArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCvWarpAffine)->Args({0, 0, 0})->Args({1, 0, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Perspective)->Apply(perspectiveArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCvWarpPerspective)->Apply(openCvArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Warp)->Apply(poolArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
