// The compare dock's whole update (bar and split view rendered, the window repainted) from two 24 MP
// buffers at the docked size 312 x 312 and at 1600 x 1000, against its 16 ms budget of one display
// frame; and the sequence player's picture (two of 33 exposures blended by their weights) at
// 1536 x 864, against its 50 ms picture interval. No peer: each reports the median milliseconds, the
// share of its budget and the 1-minute load average.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "document/CDocument.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "MP_calc.h"
#include "bench_rounds.h"
#include "docks/compare/CCompareDockWidget.h"
#include "docks/compare/ICompareDockHost.h"
#include "windows/viewers/CSequencePlayer.h"

namespace
{
QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_ui_compare";
    static char* argv[] = {name, nullptr};
    static QApplication* app = []
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        MP_UI_Init("", static_cast<int>(std::thread::hardware_concurrency()));
        return a;
    }();
    return *app;
}

// Two 6000 x 4000 buffers of a diagonal ramp, the master and the merged image of the HDR stage.
class CHost : public ICompareDockHost
{
public:
    static constexpr int kW = 6000, kH = 4000;
    CHost() : m_a(size_t(kW) * kH * 3), m_b(size_t(kW) * kH * 3)
    {
        for (size_t i = 0; i < m_a.size(); ++i)
        {
            m_a[i] = static_cast<unsigned short>((i * 7) & 0xFFFF);
            m_b[i] = static_cast<unsigned short>((i * 13) & 0xFFFF);
        }
    }
    unsigned short* Answer(std::vector<unsigned short>& v, int* w, int* h) const
    {
        *w = kW;
        *h = kH;
        return v.data();
    }
    unsigned short* GetActualMasterBuffer(int* w, int* h) const override { return Answer(m_a, w, h); }
    unsigned short* GetActualHDRBuffer(int* w, int* h) const override { return Answer(m_b, w, h); }
    unsigned short* GetActualPPBuffer(int* w, int* h) const override { return Answer(m_b, w, h); }
    bool IsHDRStage() const override { return true; }
    bool IsHDRGammaViewOn() const override { return true; }

    mutable std::vector<unsigned short> m_a, m_b;
};

void Report(benchmark::State& state, const std::vector<double>& times, double budgetMs)
{
    const double ms = bench::Median(times) * 1e3;
    state.counters["ms"] = ms;
    state.counters["share_of_budget"] = ms / budgetMs;
    state.counters["load1"] = bench::LoadAverage();
}

void BM_CompareDockUpdate(benchmark::State& state)
{
    App();
    static CHost host;
    CCompareDockWidget dock(nullptr);
    dock.SetHost(&host);
    dock.show();
    dock.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QCoreApplication::processEvents();
    // With marking on: the costliest render mode.
    dock.m_bLuminanceEnabled = true;
    bench::WarmUp([&] { dock.Update(); }, 0.3);
    std::vector<double> times;
    for (auto _ : state)
    {
        const double t = bench::Timed([&] { dock.Update(); });
        times.push_back(t);
        state.SetIterationTime(t);
    }
    Report(state, times, 16.0);
}
BENCHMARK(BM_CompareDockUpdate)
    ->Args({312, 312})
    ->Args({1600, 1000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

template <typename T> T* Filled(size_t n, T v)
{
    T* p = static_cast<T*>(std::malloc(n * sizeof(T)));
    for (size_t i = 0; i < n; ++i)
        p[i] = v;
    return p;
}

void BM_SequencePicture(benchmark::State& state)
{
    App();
    constexpr int kW = 1536, kH = 864, kCount = 33;
    auto series = std::make_unique<CExposureSeries>();
    series->m_uiWidth = series->m_uiPreviewWidth = kW;
    series->m_uiHeight = series->m_uiPreviewHeight = kH;
    const size_t n = size_t(kW) * kH;
    for (int i = 0; i < kCount; ++i)
    {
        auto* e = new CExposure;
        e->m_uiWidth = e->m_uiPreviewWidth = kW;
        e->m_uiHeight = e->m_uiPreviewHeight = kH;
        e->m_pusBuffer = Filled<unsigned short>(n * 3, static_cast<unsigned short>(1900 * i));
        e->m_pusPreviewBuffer = Filled<unsigned short>(n * 3, static_cast<unsigned short>(1900 * i));
        e->m_pusWeightMap = Filled<unsigned short>(n, 40000);
        e->m_pusPreviewWeightMap = Filled<unsigned short>(n, 40000);
        e->m_psManualWeightMap = Filled<short>(n, 0);
        e->m_psPreviewManualWeightMap = Filled<short>(n, 0);
        series->m_vecExposures.append(e);
    }
    CDocument document;
    document.AdoptSeries(series.get());
    {
        CSequencePlayer player(nullptr);
        player.setDocument(&document);
        player.m_Metric.Init(kCount);
        player.m_PlayParam.Init(kCount);
        // The picture label at the size of the frame plus its border, the player itself not shown.
        player.m_pImageLabel->resize(kW + 6, kH + 6);
        float pos = 0.0f;
        auto frame = [&]
        {
            pos = pos < 1.0f ? pos + 0.013f : 0.0f;
            player.m_PlayParam.m_fPosRel = pos;
            player.m_Metric.Update(pos);
            player.m_pImageLabel->Update();
        };
        bench::WarmUp(frame, 0.3);
        std::vector<double> times;
        for (auto _ : state)
        {
            const double t = bench::Timed(frame);
            times.push_back(t);
            state.SetIterationTime(t);
        }
        Report(state, times, 50.0);
    }
    document.TakeSeries();
}
BENCHMARK(BM_SequencePicture)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
