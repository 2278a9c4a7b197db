// OpenCL on PoCL's CPU device against the processor path, 24 megapixels RGB16:
// - each stage twin on the device and on the processor in the same run (counter "cpu/ocl"),
// - a stripe run against the whole-image run of the same kernel,
// - a two-kernel chain kept on the device against two whole runs with transfers.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "MP_calc.h"
#include "kernels/MP_params.h"
#include "opencl/openclmanager.h"

namespace
{
const unsigned kWidth = 6000, kHeight = 4000;

struct Fixture
{
    std::vector<unsigned short> src, dst;
    bool ready = false;
};

Fixture& Shared()
{
    static Fixture f = []
    {
        Fixture x;
        MP_UI_Init("", 8);
        MP_UI_SetShowExexcuteKernelOutput(0);
        std::fflush(stdout);
        x.ready = OpenCLManager::getInstance()->setUpDevice() == 0;
        x.src.resize((size_t)kWidth * kHeight * 3);
        uint32_t seed = 1;
        for (unsigned short& s : x.src)
        {
            seed = seed * 1664525u + 1013904223u;
            s = (unsigned short)(seed >> 16);
        }
        x.dst = x.src;
        return x;
    }();
    return f;
}

MP_Params StageParams(int kernel)
{
    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    params.loopstep = 1;
    params.previewscalingfactor = 1.0f;
    params.kernel_exponent = 4.0f;
    MP_UI_GetLuminanzConvRGB(&params.lumr, &params.lumg, &params.lumb);
    if (kernel == 0)
    {
        const float toXyz[9] = {0.436f, 0.385f, 0.143f, 0.222f, 0.717f, 0.061f, 0.014f, 0.097f, 0.714f};
        const float toRgb[9] = {3.134f, -1.617f, -0.491f, -0.979f, 1.916f, 0.033f, 0.072f, -0.229f, 1.405f};
        std::memcpy(params.p[3], toXyz, sizeof(toXyz));
        std::memcpy(params.p[4], toRgb, sizeof(toRgb));
    }
    else if (kernel == 1)
    {
        params.p[0][0] = 0.5f;
        params.p[1][0] = 0.8f;
    }
    else
        params.p[0][0] = 0.7f;
    return params;
}

const char* const kStageKernels[3] = {"MP_calcPixelColorSpaceConversion", "MP_calcPixelReExposePicture",
                                      "MP_calcPixelSyntheticExposePicture"};

double Milliseconds(const char* name, MP_Params params, int force, bool upload = true, bool readBack = true)
{
    Fixture& f = Shared();
    MP_UI_SetCalcForceMode(force);
    const auto t0 = std::chrono::steady_clock::now();
    OpenCLManager::getInstance()->executeKernel(name, kWidth, kHeight, reinterpret_cast<float*>(f.src.data()),
                                                reinterpret_cast<float*>(f.dst.data()), 6, 6, &params, -1,
                                                0.0f, 0.0f, upload, readBack);
    const auto t1 = std::chrono::steady_clock::now();
    MP_UI_SetCalcForceMode(0);
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// Device time is the measured time; the processor's time of the same call is a counter beside it.
void BM_StageTwin(benchmark::State& state)
{
    Fixture& f = Shared();
    if (!f.ready)
    {
        state.SkipWithError("no OpenCL device");
        return;
    }
    const int kernel = (int)state.range(0);
    const MP_Params params = StageParams(kernel);
    Milliseconds(kStageKernels[kernel], params, 0); // builds the device's work-group function
    double cpu = 0.0, ocl = 0.0;
    for (auto _ : state)
    {
        const double d = Milliseconds(kStageKernels[kernel], params, 0);
        cpu += Milliseconds(kStageKernels[kernel], params, 1);
        ocl += d;
        state.SetIterationTime(d / 1000.0);
    }
    state.SetLabel(kStageKernels[kernel]);
    state.counters["cpu_ms"] = cpu / (double)state.iterations();
    state.counters["ocl_ms"] = ocl / (double)state.iterations();
    state.counters["cpu/ocl"] = cpu / ocl;
}
BENCHMARK(BM_StageTwin)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Whole run against stripes of 500 rows (the device size set so that only a stripe fits).
void BM_WholeVersusStripes(benchmark::State& state)
{
    Fixture& f = Shared();
    if (!f.ready)
    {
        state.SkipWithError("no OpenCL device");
        return;
    }
    const bool stripes = state.range(0) != 0;
    const double size = MP_UI_GetMaxMemAllocSize(2);
    if (stripes)
        MP_UI_SetMaxMemAllocSize(2, 12.0 * kWidth * 600);
    const MP_Params params = StageParams(1);
    Milliseconds(kStageKernels[1], params, 0);
    for (auto _ : state)
        state.SetIterationTime(Milliseconds(kStageKernels[1], params, 0) / 1000.0);
    state.SetLabel(stripes ? "stripes" : "whole");
    MP_UI_SetMaxMemAllocSize(2, size);
}
BENCHMARK(BM_WholeVersusStripes)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Re-exposure then colour-space conversion: kept on the device between the two, or two whole runs.
void BM_Chain(benchmark::State& state)
{
    Fixture& f = Shared();
    if (!f.ready)
    {
        state.SkipWithError("no OpenCL device");
        return;
    }
    const bool kept = state.range(0) != 0;
    const MP_Params first = StageParams(1), second = StageParams(0);
    Milliseconds(kStageKernels[1], first, 0);
    Milliseconds(kStageKernels[0], second, 0);
    for (auto _ : state)
    {
        double ms = Milliseconds(kStageKernels[1], first, 0, true, !kept);
        ms += Milliseconds(kStageKernels[0], second, 0, !kept, true);
        state.SetIterationTime(ms / 1000.0);
    }
    state.SetLabel(kept ? "kept on the device" : "two whole runs");
}
BENCHMARK(BM_Chain)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
