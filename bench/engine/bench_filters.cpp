// The merge's finishing steps on a 24-megapixel image (levels stretch, min-max denoise twice,
// sharpening) and the variance denoise, at 1 and 8 pool threads. Each step runs in place by name, as
// the merge runs it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "MP_calc.h"
#include "bench_engine.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"

namespace
{
const int kW = 6000, kH = 4000;

// Built on the first call and kept for the rest of the process. Step takes a copy, because the
// filters overwrite the buffer they are given and a later benchmark must start from the same
// pixels.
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
    // Six x, y pairs with y = 1 at every x from 0 to 1, so the curves in rows 1 and 2 are flat
    // unless a setup replaces them.
    const float ones[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};
    std::memcpy(P->p[1], ones, sizeof(ones));
    std::memcpy(P->p[2], ones, sizeof(ones));
    return P;
}

// The setup runs after Block, so it can override the flat curves, as BM_Sharpen does with row 1.
// It is a plain function pointer, so the lambdas passed in cannot capture anything.
void Step(benchmark::State& state, const char* name, void (*setup)(MP_Params*))
{
    bench::StartEngine();
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(0)));
    std::vector<unsigned short> work = Picture();
    MP_Params* P = Block();
    setup(P);
    for (auto _ : state)
    {
        // Source and destination are the same buffer, so from the second iteration on the filter
        // works on its own previous result.
        MP_UI_executeKernel(name, kW, kH, work.data(), work.data(), 6, 6, P, -1, 0.0f, 1.0f);
        benchmark::ClobberMemory();
    }
    // Each iteration counts as 24 megapixels; a run of 48 ms, for example, is shown as 500 MP/s.
    state.counters["MP/s"] =
        benchmark::Counter(static_cast<double>(kW) * kH / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    std::free(P);
}

void BM_bwpoint(benchmark::State& state)
{
    Step(state, "MP_calcPixelbwpoint",
         [](MP_Params* P)
         {
             P->lummin = 0.02f;
             P->lummax = 0.95f;
         });
}
void BM_DeNoiseMinMax(benchmark::State& state)
{
    Step(state, "MP_calcPixelDeNoiseMinMax", [](MP_Params* P) { P->p[0][0] = 0.05f; });
}
void BM_Sharpen(benchmark::State& state)
{
    Step(state, "MP_calcPixelSharpen",
         [](MP_Params* P)
         {
             P->p[0][0] = 0.4f;
             // The mask curve climbs from 0 at x = 0 to 1 between 0.4 and 0.6, then falls back to
             // 0 at x = 1.
             const float mask[12] = {0.0f, 0.0f, 0.2f, 0.8f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 0.8f, 1.0f, 0.0f};
             std::memcpy(P->p[1], mask, sizeof(mask));
         });
}
void BM_DeNoiseVariance(benchmark::State& state)
{
    // The slider default: radius 10, the caller's window for it.
    Step(state, "MP_calcPixelDeNoiseVariance",
         [](MP_Params* P)
         {
             P->p[0][0] = 0.2f;
             P->p[1][0] = 0.25f;
             // The table for radius 10 is built here in the setup, so its cost stays outside the
             // timed loop.
             MP_setKernelSuperquadricTable(10, P);
         });
}
} // namespace

BENCHMARK(BM_bwpoint)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeNoiseMinMax)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sharpen)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeNoiseVariance)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
