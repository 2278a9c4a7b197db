// Automatic de-ghosting of a synthetic 3 x 24 MP bracket (-1, 0, +1 EV, preview 1500 x 1000) in
// which a textured disc moves between the frames: reference bitmap, detection on worker threads and
// the smoothing of the full-size and preview maps, at the slider's default strength and at both ends.
#include "bench_scene.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>

#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "MP_calc.h"

namespace
{
using bench::Hash;
constexpr unsigned kW = 6000, kH = 4000, kPW = 1500, kPH = 1000;

// Radiance at (x, y) in full-size pixels: a coarse pattern with fine grain, and a brighter textured
// disc of radius 400 centred at (cx, cy).
float Scene(float x, float y, float cx, float cy)
{
    const float dx = x - cx, dy = y - cy;
    if (dx * dx + dy * dy < 400.0f * 400.0f)
        return 0.35f + 0.1f * Hash((int)(x / 8), (int)(y / 8), 7);
    return 0.1f + 0.15f * Hash((int)(x / 40), (int)(y / 40), 1) + 0.05f * Hash((int)x, (int)y, 2);
}

void Render(CExposure* e, float cx, float cy, float gain)
{
    auto fill = [&](unsigned short* buf, unsigned w, unsigned h, float scale)
    {
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x)
            {
                const float v = std::min(1.0f, Scene(x * scale, y * scale, cx, cy) * gain);
                unsigned short* p = buf + ((size_t)y * w + x) * 3;
                p[0] = p[1] = p[2] = (unsigned short)(v * 65535.0f);
            }
    };
    fill(e->m_pusBuffer, kW, kH, 1.0f);
    fill(e->m_pusPreviewBuffer, kPW, kPH, (float)kW / kPW);
}

CExposureSeries& Bracket()
{
    static CExposureSeries* series = []
    {
        MP_UI_Init("", std::max(1u, std::thread::hardware_concurrency()));
        MP_UI_SetShowExexcuteKernelOutput(0);
        MP_UI_SetPreviewScalingFactor((float)kPW / kW);
        auto* s = new CExposureSeries();
        s->m_uiWidth = kW;
        s->m_uiHeight = kH;
        s->m_uiPreviewWidth = kPW;
        s->m_uiPreviewHeight = kPH;
        const float gains[3] = {0.5f, 1.0f, 2.0f};
        const float centres[3][2] = {{1500, 2000}, {3000, 2000}, {4500, 2000}};
        for (int i = 0; i < 3; ++i)
        {
            auto* e = new CExposure();
            e->m_uiWidth = kW;
            e->m_uiHeight = kH;
            e->m_uiPreviewWidth = kPW;
            e->m_uiPreviewHeight = kPH;
            e->CreateBuffer();
            Render(e, centres[i][0], centres[i][1], gains[i]);
            e->m_bMaster = i == 1;
            s->m_vecExposures.append(e);
        }
        s->m_pMaster = s->m_vecExposures[1];
        return s;
    }();
    return *series;
}

void BM_CalcDeGhostWeights(benchmark::State& state)
{
    CExposureSeries& s = Bracket();
    const float strength = state.range(0) / 99.0f; // slider positions 0..99;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (CExposure* e : s.m_vecExposures)
        {
            std::fill(e->m_psManualWeightMap, e->m_psManualWeightMap + (size_t)kW * kH, short(0));
            std::fill(e->m_psPreviewManualWeightMap, e->m_psPreviewManualWeightMap + (size_t)kPW * kPH,
                      short(0));
        }
        state.ResumeTiming();
        s.CalcDeGhostWeights(strength);
    }
    long painted = 0;
    for (CExposure* e : s.m_vecExposures)
        painted += std::count_if(e->m_psManualWeightMap, e->m_psManualWeightMap + (size_t)kW * kH,
                                 [](short v) { return v < 0; });
    state.counters["painted_MP"] = painted / 1e6;
}
BENCHMARK(BM_CalcDeGhostWeights)->Arg(49)->Arg(0)->Arg(99)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
