// Exposure optimisation after loading on a synthetic 3 x 24 MP bracket (-2, 0, +2 EV of one scene,
// preview about 1 MP), de-ghosting and alignment off: OptimizeLatitudeExpose alone, and the whole
// after-load step with only the optimisation group on (it also recomputes the synthetic exposures).
// The images are restored outside the timed region before every iteration.
#include "bench_scene.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "series/CExposureSeries.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "sampling/MP_zoom.h"

namespace
{
using bench::Hash;
using bench::Noise;
// Renders the bracket once, on first use, and keeps untouched copies of its pixels beside the live
// series. Both benchmarks share that one Bracket: before each timed call, with the clock paused,
// Restore copies the pixels back and sets the process-wide settings again, so no iteration starts
// from the result of the one before.
constexpr unsigned kW = 6000, kH = 4000, kPW = 1224, kPH = 816;

struct Bracket
{
    // The live series, which the timed calls work on; full[k] and preview[k] hold the original
    // pixels of its exposure k.
    CExposureSeries series;
    std::vector<std::vector<unsigned short>> full, preview;
};

Bracket& Data()
{
    static Bracket* b = []
    {
        MP_UI_Init("", (int)std::thread::hardware_concurrency());
        Bracket* d = new Bracket;
        // Linear factors for the exposure steps: 2^-2 = 0.25, 2^0 = 1 and 2^2 = 4.
        const float gains[] = {0.25f, 1.0f, 4.0f};
        for (int k = 0; k < 3; ++k)
        {
            auto* e = new CExposure();
            e->m_uiWidth = kW;
            e->m_uiHeight = kH;
            e->m_uiPreviewWidth = kPW;
            e->m_uiPreviewHeight = kPH;
            // The sizes above have to be set first, since the buffers filled below are created
            // here. Without them there is nothing to measure, hence the abort.
            if (!e->CreateBuffer())
                std::abort();
            // hardware_concurrency() may return 0, which would leave no thread to render and a row
            // step of 0.
            const int n = std::max(1u, std::thread::hardware_concurrency());
            std::vector<std::thread> threads;
            for (int t = 0; t < n; ++t)
                threads.emplace_back(
                    [=]
                    {
                        // Each thread takes every n-th row, so no two write the same pixel and no
                        // lock is needed: with n = 8, thread 3 renders rows 3, 11, 19 and so on.
                        for (unsigned y = t; y < kH; y += n)
                            for (unsigned x = 0; x < kW; ++x)
                            {
                                const float v = 0.5f * Noise(x, y, 14.0f, 1) + 0.3f * Noise(x, y, 61.0f, 2) +
                                                0.2f * Noise(x, y, 300.0f, 3);
                                // For v = 0.5 the scene value is 0.275, which gives 0.069, 0.275
                                // and, clipped from 1.1, 1.0 in the three frames. The bright frame
                                // thus loses highlights that the darker ones keep.
                                const float g = std::min(1.0f, (0.05f + 0.9f * v * v) * gains[k]);
                                unsigned short* p = e->m_pusBuffer + ((size_t)y * kW + x) * 3;
                                p[0] = (unsigned short)(g * 60000.0f);
                                p[1] = (unsigned short)(g * 65000.0f);
                                p[2] = (unsigned short)(g * 52000.0f);
                            }
                    });
            for (auto& t : threads)
                t.join();
            // Reduced from the finished full-size pixels, so it has to wait for the joins above.
            MP_UI_zoomPreviewPicture(e->m_pusBuffer, e->m_pusPreviewBuffer, kPW, kPH, kPW, kW, kH, 0, 0, kW,
                                     kH);
            e->m_strFilePath = QStringLiteral("/bench/exposure%1.tif").arg(k);
            e->m_bMaster = k == 1;
            d->series.m_vecExposures.append(e);
            d->full.emplace_back(e->m_pusBuffer, e->m_pusBuffer + (size_t)kW * kH * 3);
            d->preview.emplace_back(e->m_pusPreviewBuffer, e->m_pusPreviewBuffer + (size_t)kPW * kPH * 3);
        }
        // The same exposure that got m_bMaster in the loop; the flag and this pointer have to
        // agree.
        d->series.m_pMaster = d->series.m_vecExposures[1];
        d->series.m_uiWidth = kW;
        d->series.m_uiHeight = kH;
        d->series.m_uiPreviewWidth = kPW;
        d->series.m_uiPreviewHeight = kPH;
        return d;
    }();
    return *b;
}

void Restore(Bracket& d)
{
    for (int k = 0; k < 3; ++k)
    {
        CExposure* e = d.series.m_vecExposures[k];
        // size() counts 16-bit values, hence the factor 2: 72,000,000 values are 144,000,000
        // bytes. The live buffers must still have their original size.
        std::memcpy(e->m_pusBuffer, d.full[k].data(), d.full[k].size() * 2);
        std::memcpy(e->m_pusPreviewBuffer, d.preview[k].data(), d.preview[k].size() * 2);
    }
    // Only the exposure optimisation group is on.
    HeadlessHostServices()->Clear();
    SRawDevSettings raw;
    raw.bOptimizeGroup = true;
    raw.bOptimizeExposure = true;
    DocumentSettings()->SetRawDev(raw);
}

void BM_OptimizeLatitudeExpose(benchmark::State& state)
{
    Bracket& d = Data();
    for (auto _ : state)
    {
        state.PauseTiming();
        Restore(d);
        state.ResumeTiming();
        d.series.OptimizeLatitudeExpose();
    }
}
BENCHMARK(BM_OptimizeLatitudeExpose)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_AfterLoadOptimisationOnly(benchmark::State& state)
{
    // Fetched before the loop, so rendering the bracket on first use is not timed.
    Bracket& d = Data();
    for (auto _ : state)
    {
        state.PauseTiming();
        Restore(d);
        state.ResumeTiming();
        d.series.AlignAndOptimizeFromDialog(nullptr, true);
    }
}
BENCHMARK(BM_AfterLoadOptimisationOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
} // namespace
