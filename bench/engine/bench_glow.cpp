// Glow filters on a 12 MP image at 1 and 8 threads: image bloom, focus and bokeh blur at their
// catalogue defaults by name, and the Kirlian glow phase by phase as its timing lines split it
// (contrast reduction, tables with the luminance plane, gradient, gradient smoothing, random field,
// streaks, glow normalisation, merge). The load average stands beside every figure, with the process
// CPU time per run ("cpu_ms", every thread) and that over the wall-clock time ("busy", the threads that
// actually ran at once): on a loaded machine the wall-clock scaling says little about the work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <time.h>

#include "MP_calc.h"
#include "bench_engine.h"
#include "bench_rounds.h"
#include "scheme/MP_filter_scheme.h"
#include "filters/glow/MP_kirlian.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_params.h"

namespace
{
constexpr int kW = 4000, kH = 3000;
constexpr size_t kPixels = static_cast<size_t>(kW) * kH;

const std::vector<unsigned short>& Image16()
{
    static std::vector<unsigned short>* img = []
    {
        MP_UI_Init("", 8);
        auto* v = new std::vector<unsigned short>(
            bench::WavyPicture(kW, kH, {7u, 0.45f, 0.35f, 0.007f, 0.011f, 22}));
        // A synthetic disc aperture for the bokeh.
        const int n = 64;
        MP_UI_AllocTextureData(68, n, n, 6, 0);
        unsigned short* t = static_cast<unsigned short*>(MP_UI_GetTexturePointer(68));
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
            {
                const float d = std::hypot(x - 31.5f, y - 31.5f);
                t[(y * n + x) * 3 + 1] = d < 27.0f ? 0xFF00 : 0;
            }
        return v;
    }();
    return *img;
}

MP_Params* Block(int radius)
{
    static MP_Params params;
    std::memset(&params, 0, sizeof(params));
    params.loopstep = 1;
    params.previewscalingfactor = 1.0f;
    params.unit_kernel_multiplier = 1.0f;
    params.cpu_loopstep_mulitplier = 0.65f * 17.5f;
    params.kernel_exponent = 4.0f;
    MP_UI_GetLuminanzConvRGB(&params.lumr, &params.lumg, &params.lumb);
    for (int row = 0; row < 10; ++row)
        for (int i = 0; i < 6; ++i)
        {
            params.p[row][2 * i] = 0.2f * static_cast<float>(i);
            params.p[row][2 * i + 1] = 1.0f;
        }
    MP_setKernelSuperquadricTable(radius, &params);
    return &params;
}

double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double WallMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// CPU and wall-clock time at the start of the timed loop.
struct Clocks
{
    double cpu = CpuMs(), wall = WallMs();
};

void Report(benchmark::State& state, const Clocks& start)
{
    state.counters["load1"] = bench::LoadAverage();
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    const double cpu = (CpuMs() - start.cpu) / n, wall = (WallMs() - start.wall) / n;
    state.counters["cpu_ms"] = cpu;
    state.counters["busy"] = wall > 0.0 ? cpu / wall : 0.0;
}

void ByName(benchmark::State& state, const char* name, int radius, std::initializer_list<float> sliders)
{
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(0)));
    std::vector<unsigned short> src = Image16(), dst(src.size());
    auto run = [&]
    {
        MP_Params* P = Block(radius);
        int row = 0;
        for (float v : sliders)
            P->p[row++][0] = v;
        MP_UI_executeKernel(name, kW, kH, src.data(), dst.data(), 6, 6, P, -1, 0.0f, 0.0f);
    };
    // One untimed run first: the engine's working image is allocated and its pages touched on first use.
    run();
    const Clocks start;
    for (auto _ : state)
    {
        run();
        benchmark::DoNotOptimize(dst.data());
    }
    Report(state, start);
}

void BM_ImageBloom(benchmark::State& state)
{
    ByName(state, "MP_calcPixelImageBloom", 250, {0.5f, 0.5f, 0.387097f});
}
void BM_Focus(benchmark::State& state)
{
    ByName(state, "MP_calcPixelFocus", 375, {0.75f, 0.5f});
}
void BM_BokehBlur(benchmark::State& state)
{
    ByName(state, "MP_calcPixelBokehBlur", 256, {0.0f, 0.5f, 0.5f, 0.25f, 0.5f, 0.5f});
}

// The Kirlian glow's phases, each timed alone on the state the phases before it leave.
enum Phase
{
    Reduce,
    Tables,
    Gradient,
    Smooth,
    Random,
    Streaks,
    Normalize,
    Merge
};

void BM_KirlianPhase(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    const Phase phase = static_cast<Phase>(state.range(1));
    MP_UI_SetIdealThreadCount(threads);
    std::vector<unsigned short> src = Image16(), reduced(src.size()), field(kPixels * 3), dst(src.size());
    std::vector<float> lum(kPixels);
    std::vector<int16_t> random(kPixels * 2);
    std::vector<int64_t> glow(kPixels * 3);
    MP_Params* P = Block(25);
    const float sliders[] = {0.4f, 0.5f, 0.35f, 1.0f, 1.0f, 0.5f, 0.0f};
    for (int i = 0; i < 7; ++i)
        P->p[i][0] = sliders[i];
    P->p[7][2] = P->p[7][3] = P->p[7][4] = 1.0f;
    static MP_Params pre;
    static MP::KirlianVars v;
    TaskFuncParams tp;
    tp.ptr_c = P;
    tp.vars = &v;
    auto run = [&](Phase p)
    {
        switch (p)
        {
        case Reduce:
            std::memcpy(&pre, P, sizeof(pre));
            pre.p[0][0] = 0.2f;
            pre.p[1][0] = 0.0f;
            MP::MP_pre_calcPixelKirlianLocalContrast(kW, kH, src.data(), reduced.data(), 6, 6, &pre);
            break;
        case Tables:
            v.width = kW;
            v.height = kH;
            v.image = reduced.data();
            v.lum = lum.data();
            v.field = field.data();
            MP::RunOnePack(MP_TaskPre2_calcPixelKirlian, tp, kH);
            MP::KirlianTables(&v, P, MP::KirlianRadius(P));
            break;
        case Gradient:
            MP::RunPacks(MP_Task_calcPixelKirlianData, tp, kH, 0);
            break;
        case Smooth:
            MP::KirlianSmoothGradient(field.data(), kW, kH, P);
            break;
        case Random:
            MP::KirlianRandomField(random.data(), kPixels);
            break;
        case Streaks:
            std::memset(glow.data(), 0, glow.size() * sizeof(int64_t));
            v.I0 = 0.35f * 2.0f * 0.006f + 0.001f;
            v.q = 0.989f + 0.01f * std::sqrt(0.5f);
            v.base = -1.0f;
            v.tint[0] = v.tint[1] = v.tint[2] = 0.57735f;
            v.random = random.data();
            v.glow = glow.data();
            MP::KirlianStreakPhase(MP_Task_calcPixelKirlianStreaks, tp, kH, 8, threads, 1);
            break;
        case Normalize:
            v.glowFactor = MP::KirlianGlowFactor(glow.data(), kPixels, 0.35f, 12.0f, 1.0f);
            break;
        case Merge:
            v.strength = 1.0f;
            v.imageWidth = kW;
            v.imageHeight = kH;
            v.dst = dst.data();
            MP::RunOnePack(MP_Task_calcPixelKirlianMergeAdditiveReduced, tp, kH);
            break;
        }
    };
    for (int p = Reduce; p < phase; ++p)
        run(static_cast<Phase>(p));
    const Clocks start;
    for (auto _ : state)
    {
        run(phase);
        benchmark::DoNotOptimize(dst.data());
    }
    Report(state, start);
}

void Threads(benchmark::internal::Benchmark* b)
{
    for (int n : {1, 8})
        b->Arg(n);
}

void PhaseThreads(benchmark::internal::Benchmark* b)
{
    for (int phase = Reduce; phase <= Merge; ++phase)
        for (int n : {1, 8})
            b->Args({n, phase});
}
} // namespace

BENCHMARK(BM_ImageBloom)->Apply(Threads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Focus)->Apply(Threads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BokehBlur)->Apply(Threads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KirlianPhase)->Apply(PhaseThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
