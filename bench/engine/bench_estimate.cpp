// Noise estimate of a 24-megapixel RGB16 image (plain at step 2, on the pool with the 3 x 3 mask)
// against one plain summing pass over the same buffer, and four de-ghost detections of 2-megapixel
// previews running at once (one thread each, as the exposure series runs them), each with one moved
// object.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "MP_calc.h"
#include "hdr/MP_calc_hdr_deghost.h"
#include "hdr/MP_estimate.h"

namespace
{
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

std::vector<uint16_t> Textured(int w, int h, uint32_t seed)
{
    std::vector<uint16_t> image(static_cast<size_t>(w) * h * 3);
    uint32_t s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
            {
                s = s * 1664525u + 1013904223u;
                image[(static_cast<size_t>(y) * w + x) * 3 + c] =
                    static_cast<uint16_t>((x * 7 + y * 3) % 50000 + (s >> 22));
            }
    return image;
}

std::vector<uint16_t>& Image()
{
    static std::vector<uint16_t> image = Textured(kWidth, kHeight, 1);
    return image;
}

void BM_PlainSum(benchmark::State& state)
{
    const std::vector<uint16_t>& im = Image();
    for (auto _ : state)
    {
        uint64_t sum = 0;
        for (uint16_t v : im)
            sum += v;
        benchmark::DoNotOptimize(sum);
    }
}

void BM_DeNoiseStep(benchmark::State& state)
{
    MP_UI_SetShowExexcuteKernelOutput(0);
    const int step = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(MP_UI_CalcOptimizeDeNoiseValue(kWidth, kHeight, Image().data(), step));
}

// Arguments: threads, step.
void BM_PoolDeNoise3x3(benchmark::State& state)
{
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(0)));
    MP_UI_SetAnimMode(1); // quiet
    for (auto _ : state)
        benchmark::DoNotOptimize(MP_MT_CalcOptimizeDeNoiseValue(kWidth, kHeight, Image().data(),
                                                                static_cast<int>(state.range(1)), 3));
    MP_UI_SetAnimMode(0);
}

// Four 1632 x 1224 exposures against one master, one thread per detection. Argument: local mode.
void BM_DeGhostFourAtOnce(benchmark::State& state)
{
    const int wp = 1632, hp = 1224, W = 6528, H = 4896;
    MP_UI_SetDeGhostLocalMode(static_cast<int>(state.range(0)));
    MP_UI_SetPreviewScalingFactor(0.25f);
    static std::vector<uint16_t> master = Textured(wp, hp, 7);
    // Each shot is the master with one 200 x 200 area of other content (the moving object).
    static std::vector<std::vector<uint16_t>> shots = [&]
    {
        std::vector<std::vector<uint16_t>> v(4, master);
        const std::vector<uint16_t> other = Textured(wp, hp, 8);
        for (int i = 0; i < 4; ++i)
            for (int y = 100 + i * 250; y < 300 + i * 250; ++y)
                for (int x = 200 + i * 300; x < 400 + i * 300; ++x)
                    for (int c = 0; c < 3; ++c)
                    {
                        const size_t k = (static_cast<size_t>(y) * wp + x) * 3 + c;
                        v[i][k] = static_cast<uint16_t>(65535 - other[k]);
                    }
        return v;
    }();
    std::vector<uint8_t> ref(static_cast<size_t>(wp) * hp);
    if (state.range(0))
        MP_convertToDeGhostMTBlocal(master.data(), ref.data(), wp, hp, nullptr, nullptr);
    else
        MP_convertToDeGhostMTB(master.data(), ref.data(), wp, hp, nullptr, nullptr);
    std::vector<std::vector<int16_t>> pm(4, std::vector<int16_t>(static_cast<size_t>(wp) * hp));
    std::vector<std::vector<int16_t>> fm(4, std::vector<int16_t>(static_cast<size_t>(W) * H));
    for (auto _ : state)
    {
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back(
                [&, i] {
                    MP_CalcDeGhost(wp, hp, W, H, shots[i].data(), ref.data(), 1.0f, pm[i].data(),
                                   fm[i].data());
                });
        for (auto& t : threads)
            t.join();
    }
}
} // namespace

BENCHMARK(BM_PlainSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeNoiseStep)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PoolDeNoise3x3)
    ->Args({1, 1})
    ->Args({8, 1})
    ->Args({1, 2})
    ->Args({8, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DeGhostFourAtOnce)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
