// Throughput of the merge's weight maps on a 24 MP exposure: every operator at the default radius
// (the four-neighbour path) and at Radius 0.5, focus stacking at its default at start quality 0.5 and
// at 1.0, the map smoothing at two radii, and the six device twins on the CPU device against the
// processor. Figures are ms per megapixel.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "MP_calc.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_blur.h"
#include "opencl/openclmanager.h"

namespace
{
// Benchmarks are registered while static objects are initialised, and each body times its engine
// calls with a steady clock and reports the mean as ms/MP. Operator runs go through OpenCLManager
// with a fresh parameter block per iteration, while the smoothing runs call the blur functions
// directly on synthetic maps. The bodies start the engine themselves before using it. Calculation
// quality and force mode are engine-wide settings, so runKernel sets both before its loop.
const int kW = 6000, kH = 4000;
// 6000 * 4000 / 1e6 = 24, the divisor that turns a time per call into a time per megapixel.
const double kMP = kW * (double)kH / 1e6;

// Built on the first call and shared by every operator run, so its 144 MB (24 million pixels of
// three 16-bit samples) are filled once and outside the timed spans.
std::vector<unsigned short>& exposure()
{
    static std::vector<unsigned short> img = [] {
        std::vector<unsigned short> v((size_t)kW * kH * 3);
        uint32_t s = 99;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    // Unsigned wrap-around from a fixed seed gives the same grain in every run,
                    // which keeps figures comparable.
                    s = s * 1664525u + 1013904223u;
                    // The sine has a different frequency per channel, the 300 x 200 tiles add hard
                    // edges of +-0.1, and the grain adds up to 0.05. The sum stays within about
                    // 0.1..0.95, so the clamp below is only a guard before the cast.
                    const float f = 0.5f + 0.3f * std::sin(0.013f * x * (c + 1) + 0.011f * y) +
                                    ((x / 300 + y / 200) % 2 ? 0.1f : -0.1f) + (float)(s >> 24) / 255.0f * 0.05f;
                    v[((size_t)y * kW + x) * 3 + c] = (unsigned short)(std::min(std::max(f, 0.0f), 1.0f) * 65535.0f);
                }
        return v;
    }();
    return img;
}

void start()
{
    static bool done = false;
    if (!done)
    {
        // hardware_concurrency may return 0 when the count is unknown, so at least one thread is
        // requested.
        MP_UI_Init("", std::max(1u, std::thread::hardware_concurrency()));
        MP_UI_SetShowExexcuteKernelOutput(0);
        done = true;
    }
}

// Reads the loop step and luminance weights from the engine, so callers run start() first. Only
// the radius varies between operators; the other entries are the same for all of them.
MP_Params block(float radius)
{
    MP_Params p;
    // Entries not set below must reach the kernel as 0 and not as leftover stack contents.
    std::memset(&p, 0, sizeof(p));
    p.loopstep = MP_UI_GetLoopstep();
    p.previewscalingfactor = 1.0f;
    p.kernel_exponent = 4.0f;
    MP_UI_GetLuminanzConvRGB(&p.lumr, &p.lumg, &p.lumb);
    p.p[0][0] = radius;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.5f;
    p.p[4][0] = 0.25f;
    p.p[5][0] = 1.0f;
    return p;
}

// Runs the kernel as the merge does, through the execution layer; force 1 = processor, 0 = device.
void runKernel(benchmark::State& state, const char* name, float radius, float quality, int force)
{
    start();
    MP_UI_SetCalculationQuality(quality);
    MP_UI_SetCalcForceMode(force);
    std::vector<unsigned short>& src = exposure();
    std::vector<unsigned short> dst((size_t)kW * kH);
    OpenCLManager* m = OpenCLManager::getInstance();
    double ms = 0.0;
    for (auto _ : state)
    {
        // Rebuilt each iteration because the kernel gets a non-const pointer, and before the clock
        // starts so that it is not timed.
        MP_Params p = block(radius);
        const auto t0 = std::chrono::steady_clock::now();
        // The float casts only satisfy the signature: the source holds three 16-bit samples per
        // pixel (6 bytes) and the destination one (2 bytes).
        m->executeKernel(name, kW, kH, reinterpret_cast<float*>(src.data()), reinterpret_cast<float*>(dst.data()), 6,
                         2, &p, -1, 0.0f, 0.0f);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(dst.data());
    }
    // With 480 ms summed over 2 iterations, a call takes 240 ms, which is 10 ms/MP.
    state.counters["ms/MP"] = ms / static_cast<double>(state.iterations()) / kMP;
    // The mode outlives this run, so it is put back for whatever benchmark follows.
    MP_UI_SetCalcForceMode(0);
}

const char* const kWeightOps[] = {
    "MP_calcPixelHDRlumentropy",  "MP_calcPixelHDRlinear",         "MP_calcPixelHDRlumrgb",
    "MP_calcPixelHDRloglinear",   "MP_calcPixelHDRquadriclinear",  "MP_calcPixelHDRsatlig",
    "MP_calcPixelHDRdetail",      "MP_calcPixelHDRrgbdetail",      "MP_calcPixelFastHDRentropy",
    "MP_calcPixelFastHDRmaxentropy", "MP_calcPixelFastHDRabsdist", "MP_calcPixelFastHDRrgbabsdist",
    "MP_calcPixelFastHDRdistance", "MP_calcPixelFastHDRrgrbgb",     "MP_calcPixelHDRaverage"};
const char* const kFocusOps[] = {
    "MP_calcPixelHDRfocusstacklin", "MP_calcPixelHDRfocusstacklum", "MP_calcPixelHDRfocusstackrgb",
    "MP_calcPixelHDRfocusstackvar", "MP_calcPixelHDRfocusstackmse", "MP_calcPixelHDRfocusstackmce",
    "MP_calcPixelHDRfocusstackpyramidmse", "MP_calcPixelHDRfocusstackpyramidmce"};
// Each name is also in kWeightOps, so its device figure has a processor figure at the same radius
// and quality to stand beside.
const char* const kTwins[] = {"MP_calcPixelHDRlinear",    "MP_calcPixelHDRlumrgb",        "MP_calcPixelHDRloglinear",
                              "MP_calcPixelHDRquadriclinear", "MP_calcPixelHDRsatlig", "MP_calcPixelHDRlumentropy"};

// The map is both source and destination, so a second iteration starts from the result of the
// first.
void smooth(benchmark::State& state, float R)
{
    start();
    std::vector<unsigned short> map((size_t)kW * kH);
    // Multiplicative hashing keeps bits 16 to 31 of the product, so neighbours differ widely:
    // index 1 gives 40503 and index 2 gives 15470.
    for (size_t i = 0; i < map.size(); ++i)
        map[i] = (unsigned short)(i * 2654435761u >> 16);
    double ms = 0.0;
    for (auto _ : state)
    {
        MP_Params p = block(0.0f);
        p.p[0][0] = R;
        p.p[1][0] = 1.0f;
        const auto t0 = std::chrono::steady_clock::now();
        MP_calcPixelHDRlinBlurHorVer(kW, kH, map.data(), map.data(), 2, 2, &p);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["ms/MP"] = ms / static_cast<double>(state.iterations()) / kMP;
}

// The merge's smoothing of three maps at the road's size (K 1090, 2 passes): one map after another
// through the engine scratch image, or all of them in place side by side.
void smoothMaps(benchmark::State& state, bool sideBySide)
{
    start();
    const int K = 1090, n = 2;
    std::vector<std::vector<unsigned short>> maps(3, std::vector<unsigned short>((size_t)kW * kH));
    uint16_t* list[3];
    for (int m = 0; m < 3; ++m)
    {
        // Map m is the same sequence shifted by 977 * m entries, so the three maps differ.
        for (size_t i = 0; i < maps[m].size(); ++i)
            maps[m][i] = (unsigned short)((i + 977 * m) * 2654435761u >> 16);
        list[m] = maps[m].data();
    }
    double ms = 0.0;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        if (sideBySide)
            MP_MT_BlurUnsignedShortMapsInPlace(K, n, kW, kH, list, 3);
        else
            for (uint16_t* map : list)
                MP_MT_BlurUnsignedShortBufferKernelSizeNoAlloc(K, n, kW, kH, map, map, 2, 2);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        // Runs after the clock is read, so its cost stays out of the figure for both variants.
        MP_ClearBuffer();
    }
    state.counters["ms/MP"] = ms / static_cast<double>(state.iterations()) / kMP;
}

// The lambdas run long after this returns, so they capture op, q and R by value; op points to a
// string literal, which stays valid. Wall time is used because the engine may work on other
// threads.
int registerAll()
{
    for (const char* op : kWeightOps)
    {
        benchmark::RegisterBenchmark((std::string(op) + "/default").c_str(),
                                     [op](benchmark::State& s) { runKernel(s, op, 0.01f, 1.0f, 1); })
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
        benchmark::RegisterBenchmark((std::string(op) + "/radius0.5").c_str(),
                                     [op](benchmark::State& s) { runKernel(s, op, 0.5f, 1.0f, 1); })
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    }
    for (const char* op : kFocusOps)
        for (float q : {0.5f, 1.0f})
            benchmark::RegisterBenchmark((std::string(op) + "/default/quality" + (q == 0.5f ? "0.5" : "1.0")).c_str(),
                                         [op, q](benchmark::State& s) { runKernel(s, op, 0.75f, q, 1); })
                ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    for (float R : {2.0f, 50.0f})
        benchmark::RegisterBenchmark((std::string("MP_calcPixelHDRlinBlurHorVer/R") + std::to_string((int)R)).c_str(),
                                     [R](benchmark::State& s) { smooth(s, R); })
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
    benchmark::RegisterBenchmark("WeightMaps3/OneByOne", [](benchmark::State& s) { smoothMaps(s, false); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(5);
    benchmark::RegisterBenchmark("WeightMaps3/SideBySideInPlace",
                                 [](benchmark::State& s) { smoothMaps(s, true); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(5);
    for (const char* op : kTwins)
    {
        benchmark::RegisterBenchmark((std::string(op) + "/default/device").c_str(),
                                     [op](benchmark::State& s) {
                                         start();
                                         // Set up in the body, after start(), so only a selected
                                         // device benchmark touches the device; without one it is
                                         // skipped before runKernel.
                                         if (OpenCLManager::getInstance()->setUpDevice() != 0)
                                         {
                                             s.SkipWithError("no OpenCL device");
                                             return;
                                         }
                                         runKernel(s, op, 0.01f, 1.0f, 0);
                                     })
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
    }
    return 0;
}
// Initialising this constant is what makes the registrations happen before main runs.
const int registered = registerAll();
} // namespace
