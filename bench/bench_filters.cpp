// The merge's finishing steps on a 24-megapixel image (levels stretch, min-max denoise twice,
// sharpening) and the variance denoise, at 1 and 8 pool threads. Each step runs in place by name, as
// the merge runs it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "MP_calc.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"

namespace
{
const int kW = 6000, kH = 4000;

// The static flag lets the engine start once per process, with 8 threads, although every benchmark
// run comes through here; Step then sets the count for its own run.
void InitEngine()
{
    static bool done = false;
    if (!done)
    {
        MP_UI_Init("", 8);
        done = true;
    }
}

// Built on the first call and kept for the process. The fixed seed gives every benchmark the same
// noise, and callers share this one buffer, so Step works on a copy.
std::vector<unsigned short>& Picture()
{
    static std::vector<unsigned short> img;
    if (img.empty())
    {
        img.resize(static_cast<size_t>(kW) * kH * 3);
        std::mt19937 rng(3);
        std::uniform_int_distribution<int> noise(-800, 800);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    // At x = 3000, y = 2000, c = 1 this gives 20000 + 10000 + 1000 = 31000. The
                    // largest base is 39993 + 19995 + 2000 = 61988, so only the lower clamp takes
                    // effect, near the dark corner.
                    const int base = (x * 40000 / kW) + (y * 20000 / kH) + c * 1000;
                    img[(static_cast<size_t>(y) * kW + x) * 3 + c] =
                        static_cast<unsigned short>(std::min(65535, std::max(0, base + noise(rng))));
                }
    }
    return img;
}

// Zeroed by calloc, so a field not set here stays 0. The caller owns the block and must release it
// with std::free.
MP_Params* Block()
{
    MP_Params* P = static_cast<MP_Params*>(std::calloc(1, sizeof(MP_Params)));
    P->loopstep = 1;
    MP_UI_GetLuminanzConvRGB(&P->lumr, &P->lumg, &P->lumb);
    P->previewscalingfactor = 1.0f;
    P->kernel_exponent = 4.0f;
    P->cpu_loopstep_mulitplier = 0.65f * 17.5f;
    P->unit_kernel_multiplier = 1.0f;
    const float ones[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};
    std::memcpy(P->p[1], ones, sizeof(ones));
    std::memcpy(P->p[2], ones, sizeof(ones));
    return P;
}

// The setup runs after Block, so its values replace the defaults. Source and target are the same
// buffer, so from the second iteration on a step reads its own previous result.
void Step(benchmark::State& state, const char* name, void (*setup)(MP_Params*))
{
    InitEngine();
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(0)));
    std::vector<unsigned short> work = Picture();
    MP_Params* P = Block();
    setup(P);
    for (auto _ : state)
    {
        MP_UI_executeKernel(name, kW, kH, work.data(), work.data(), 6, 6, P, -1, 0.0f, 1.0f);
        benchmark::ClobberMemory();
    }
    // Each iteration counts 24 megapixels: 10 iterations in 2 s give 120 MP/s.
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
             const float mask[12] = {0.0f, 0.0f, 0.2f, 0.8f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 0.8f, 1.0f, 0.0f};
             // Replaces the ones in row 1 only; row 2 keeps them.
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
             MP_setKernelSuperquadricTable(10, P);
         });
}
} // namespace

// Arg is the thread count Step reads from range(0). Wall time is measured because the main
// thread's CPU time would leave out the pool's work.
BENCHMARK(BM_bwpoint)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeNoiseMinMax)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sharpen)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
// One iteration is fixed here, so the library does not repeat the step to fill its minimum time.
BENCHMARK(BM_DeNoiseVariance)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
