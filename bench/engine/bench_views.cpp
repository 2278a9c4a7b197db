// Preview rendering of a 6000 x 4000 image into a 1920 x 1080 view on the calling thread.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "MP_calc.h"
#include "views/MP_views.h"

namespace
{
const int kSrcW = 6000, kSrcH = 4000, kDstW = 1920, kDstH = 1080;

// A photo-like source: smooth gradients over the full range with a little grain. (Pure noise makes
// the gamma lookups miss the cache on every pixel, which no photograph does.)
const std::vector<uint16_t>& Source()
{
    static const std::vector<uint16_t> src = [] {
        std::vector<uint16_t> v(static_cast<size_t>(kSrcW) * kSrcH * 3);
        uint32_t s = 12345;
        for (int y = 0; y < kSrcH; ++y)
            for (int x = 0; x < kSrcW; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    s = s * 1664525u + 1013904223u;
                    const uint32_t base = (static_cast<uint32_t>(x) * 10u + static_cast<uint32_t>(y) * (7u + c)) % 65024u;
                    v[(static_cast<size_t>(y) * kSrcW + x) * 3 + c] = static_cast<uint16_t>(base + (s >> 23));
                }
        return v;
    }();
    return src;
}

void Run(benchmark::State& state, int limits, int gamma)
{
    const std::vector<uint16_t>& src = Source();
    std::vector<uint32_t> dst(static_cast<size_t>(kDstW) * kDstH);
    MP_UI_SetLimitPixelMode(limits);
    MP_UI_SetHDRGammaValue(2.2f);
    for (auto _ : state)
    {
        MP_UI_previewColor(src.data(), dst.data(), gamma, kDstW, kDstH, kDstW, kSrcW, static_cast<float>(kSrcH), 0,
                           0, kSrcW, kSrcH);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    MP_UI_SetLimitPixelMode(0);
}

void BM_PreviewPlain(benchmark::State& state)
{
    Run(state, 0, 0);
}
void BM_PreviewGamma(benchmark::State& state)
{
    Run(state, 0, 1);
}
void BM_PreviewLimits(benchmark::State& state)
{
    Run(state, 1, 0);
}
} // namespace

BENCHMARK(BM_PreviewPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewGamma)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewLimits)->Unit(benchmark::kMillisecond);
