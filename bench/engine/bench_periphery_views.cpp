// The comparison view and the sequence blend of a 24-megapixel image into 1920 x 1080, the 1600 x 800
// panorama view of a 24-megapixel map (targets: within 16 ms each on all cores), and the stencil source
// search on 24 megapixels at radius 0.01 and 0.03, scale 1 and 0.5, on 1 and 8 pool threads (target:
// 8 threads at least 5 times faster than 1). Every figure carries the one-minute load average taken
// beside it as the counter "load". Also the whole kernel speed measurement, which delays a first start.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "MP_calc.h"
#include "bench_engine.h"
#include "bench_rounds.h"
#include "hdr/MP_stencil.h"
#include "opencl/openclmanager.h"
#include "views/MP_compare.h"
#include "views/MP_panorama.h"

namespace
{
const int kW = 6000, kH = 4000, kViewW = 1920, kViewH = 1080;

// Smooth gradients with a little grain, like a photograph.
const std::vector<uint16_t>& Picture(uint32_t seed)
{
    static std::vector<uint16_t> pictures[2];
    std::vector<uint16_t>& v = pictures[seed & 1];
    if (v.empty())
    {
        v.resize(static_cast<size_t>(kW) * kH * 3);
        uint32_t s = 12345 + seed;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    s = s * 1664525u + 1013904223u;
                    const uint32_t base = (static_cast<uint32_t>(x) * (9u + seed) + static_cast<uint32_t>(y) * (7u + c)) % 65024u;
                    v[(static_cast<size_t>(y) * kW + x) * 3 + c] = static_cast<uint16_t>(base + (s >> 23));
                }
    }
    return v;
}

void Finish(benchmark::State& state)
{
    state.counters["load"] = bench::LoadAverage();
}

void BM_CompareView(benchmark::State& state)
{
    bench::StartEngine();
    MP_UI_SetIdealThreadCount(8);
    const auto& a = Picture(0);
    const auto& b = Picture(1);
    std::vector<uint32_t> view(static_cast<size_t>(kViewW) * kViewH);
    for (auto _ : state)
    {
        MP_UI_previewCompareViewLumMode(kViewW, kViewH, view.data(), kW, kH, a.data(), 0.4f, 0.0f, 0.6f, 1.0f, 0.2f,
                                        0.8f, b.data(), 1, 0, 0, 2, 1);
        benchmark::DoNotOptimize(view.data());
    }
    Finish(state);
}

void BM_SequenceBlend(benchmark::State& state)
{
    bench::StartEngine();
    MP_UI_SetIdealThreadCount(8);
    const auto& a = Picture(0);
    const auto& b = Picture(1);
    std::vector<uint16_t> weights(static_cast<size_t>(kW) * kH, 40000);
    std::vector<int16_t> manual(static_cast<size_t>(kW) * kH, 0);
    std::vector<uint32_t> view(static_cast<size_t>(kViewW) * kViewH);
    for (auto _ : state)
    {
        MP_UI_previewSequenceBlend(kW, kH, a.data(), weights.data(), manual.data(), b.data(), 0.3f, 0.5f,
                                   weights.data(), manual.data(), kViewW, kViewH, view.data(), 1, 1);
        benchmark::DoNotOptimize(view.data());
    }
    Finish(state);
}

void BM_PanoramaView(benchmark::State& state)
{
    bench::StartEngine();
    MP_UI_SetIdealThreadCount(8);
    const auto& map = Picture(0);
    std::vector<uint32_t> view(1600u * 800u);
    float yaw = 0.0f;
    for (auto _ : state)
    {
        MP_MT_CalcPanoramaView(1600, 800, 1600, kW, kH, map.data(), yaw, 0.3f, 1.0f, view.data());
        yaw += 0.05f;
        benchmark::DoNotOptimize(view.data());
    }
    Finish(state);
}

// Arguments: threads, radius in thousandths, scale in hundredths.
void BM_StencilSearch(benchmark::State& state)
{
    bench::StartEngine();
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(0)));
    const float radius = static_cast<float>(state.range(1)) / 1000.0f;
    const float scale = static_cast<float>(state.range(2)) / 100.0f;
    const auto& img = Picture(0);
    const float dx[2] = {0.3f, 0.7f}, dy[2] = {0.4f, 0.6f}, r[2] = {radius, radius};
    float x = 0.0f, y = 0.0f;
    // Each search prints its timing line; keep the report readable.
    std::fflush(stdout);
    const int saved = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0)
        dup2(null, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(MP_MT_StencilFindBestMatch(2, 0, dx, dy, r, kW, kH, img.data(), &x, &y, scale));
    std::fflush(stdout);
    if (saved >= 0)
    {
        dup2(saved, 1);
        close(saved);
    }
    if (null >= 0)
        close(null);
    Finish(state);
}
// The whole kernel speed measurement of a first start (and of every 20th), on whatever device the
// set-up finds (PoCL's CPU device with OCL_ICD_VENDORS=/etc/OpenCL/vendors/pocl.icd).
void BM_KernelSpeedTable(benchmark::State& state)
{
    bench::StartEngine();
    MP_UI_SetIdealThreadCount(8);
    OpenCLManager* m = OpenCLManager::getInstance();
    if (m->setUpDevice() != 0)
    {
        state.SkipWithError("no OpenCL device");
        return;
    }
    for (auto _ : state)
        m->compareKernelSpeeds();
    Finish(state);
}
} // namespace

BENCHMARK(BM_KernelSpeedTable)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequenceBlend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanoramaView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StencilSearch)
    ->ArgsProduct({{1, 8}, {10, 30}, {100, 50}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
