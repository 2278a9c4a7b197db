// Exposure filters on a 12-megapixel image at 1 and 8 pool threads, each in place by name: the soft
// contrast and detail at weak and strong smoothing and the highlight recovery at the smallest and the
// largest mask blur (box blurs: each pair should cost about the same), the light tuner at radius 25,
// and the three grains (the fractal grain with 25 octaves against one). No other tool does the same
// operations, so the figures stand on their own; each carries the load average of the machine.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "MP_calc.h"
#include "bench_engine.h"
#include "bench_rounds.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"

namespace
{
const int kW = 4000, kH = 3000;

void InitEngine()
{
    static bool done = false;
    if (!done)
    {
        MP_UI_Init("", 8);
        // A grain picture for the analog grain; the program's own pictures are not needed here.
        const int tw = 512, th = 512;
        MP_UI_AllocTextureData(900, tw, th, 6, 0);
        unsigned short* t = static_cast<unsigned short*>(MP_UI_GetTexturePointer(900));
        std::mt19937 rng(11);
        for (int i = 0; i < tw * th * 3; ++i)
            t[i] = static_cast<unsigned short>(rng() & 0xffff);
        done = true;
    }
}

std::vector<unsigned short>& Picture()
{
    static std::vector<unsigned short> img;
    if (img.empty())
    {
        img = bench::NoisyRamp(kW, kH);
    }
    return img;
}

MP_Params* Block()
{
    MP_Params* P = bench::NewParams();
    const float ones[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};
    for (int row = 2; row <= 6; ++row)
        std::memcpy(P->p[row], ones, sizeof(ones));
    return P;
}

void Step(benchmark::State& state, const char* name, void (*setup)(MP_Params*, float), float value)
{
    InitEngine();
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(0)));
    std::vector<unsigned short> work = Picture();
    MP_Params* P = Block();
    setup(P, value);
    for (auto _ : state)
    {
        MP_UI_executeKernel(name, kW, kH, work.data(), work.data(), 6, 6, P, -1, 0.0f, 1.0f);
        benchmark::ClobberMemory();
    }
    state.counters["MP/s"] =
        benchmark::Counter(static_cast<double>(kW) * kH / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    if (const double load = bench::LoadAverage(); load >= 0.0)
        state.counters["load1"] = load;
    std::free(P);
}

void BM_SoftContrast(benchmark::State& state)
{
    Step(
        state, "MP_calcPixelSoftContrast",
        [](MP_Params* P, float v)
        {
            P->p[0][0] = v;
            P->p[1][0] = 0.375f;
        },
        static_cast<float>(state.range(1)) / 10.0f);
}
void BM_SoftDetail(benchmark::State& state)
{
    Step(
        state, "MP_calcPixelSoftDetail",
        [](MP_Params* P, float v)
        {
            P->p[0][0] = v;
            P->p[1][0] = 0.75f;
        },
        static_cast<float>(state.range(1)) / 10.0f);
}
void BM_HighlightRecover(benchmark::State& state)
{
    Step(
        state, "MP_calcPixelHighlightRecover",
        [](MP_Params* P, float v)
        {
            P->p[0][0] = 0.7f;
            P->p[1][0] = v;
            P->p[2][0] = 0.5f;
        },
        static_cast<float>(state.range(1)));
}
void BM_LightTuner(benchmark::State& state)
{
    Step(
        state, "MP_calcPixelLightTuner",
        [](MP_Params* P, float)
        {
            P->p[0][0] = 0.5f;
            P->p[1][0] = 0.5f;
            P->p[2][0] = 0.4f;
            P->p[2][1] = 0.4f;
            MP_setKernelSuperquadricTable(25, P);
        },
        0.0f);
}
void BM_AddGrain(benchmark::State& state)
{
    Step(
        state, "MP_calcPixelAddGrain",
        [](MP_Params* P, float)
        {
            P->p[0][0] = 0.5f;
            P->p[1][0] = 0.1f;
        },
        0.0f);
}
void BM_FractalGrain(benchmark::State& state)
{
    Step(
        state, "MP_calcPixelFractalGrain",
        [](MP_Params* P, float octaves)
        {
            P->p[0][0] = 0.5f;
            P->p[1][0] = 0.3f;
            P->p[2][0] = octaves / 50.0f;
        },
        static_cast<float>(state.range(1)));
}
void BM_AnalogGrain(benchmark::State& state)
{
    Step(
        state, "MP_calcPixelAnalogGrain",
        [](MP_Params* P, float)
        {
            P->p[0][0] = 0.0f;
            P->p[1][0] = 0.5f;
            P->p[2][0] = 0.5f;
            P->p[3][0] = 0.2f;
        },
        0.0f);
}
} // namespace

// Second argument: smoothing slider x 10, mask blur slider, octave count.
BENCHMARK(BM_SoftContrast)
    ->Args({1, 1})
    ->Args({1, 10})
    ->Args({8, 1})
    ->Args({8, 10})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SoftDetail)
    ->Args({1, 1})
    ->Args({1, 10})
    ->Args({8, 1})
    ->Args({8, 10})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_HighlightRecover)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({8, 0})
    ->Args({8, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LightTuner)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_AddGrain)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FractalGrain)
    ->Args({1, 0})
    ->Args({1, 25})
    ->Args({8, 0})
    ->Args({8, 25})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_AnalogGrain)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
