// The benchmark window's five kernel mixes, headless: each phase's tick as the window times it, against
// the same kernel calls (names and parameter blocks recorded from a tick) timed directly. Arguments:
// phase (0 tone mapping .. 4 sketch), calculation mode (1 processor, 2 PoCL's processor device) and
// threads. Reports the window's median tick time, the direct calls' median, their ratio (window /
// direct, which should stay within 5 %), the rate the window's page shows (the strip's 2560-px width,
// 2.56 times the panel's throughput), the panel's true megapixels per second and the 1-minute load
// average.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "postprocessing/CPostProcessing.h"
#include "MP_calc.h"
#include "bench_rounds.h"
#include "bench_ui_app.h"
#include "kernels/MP_params.h"
#include "kit/CKitClock.h"
#include "opencl/openclmanager.h"
#include "windows/info/HDRBenchmarkWindow.h"

namespace
{
double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct SCall
{
    std::string sName;
    MP_Params params;
};
std::vector<SCall> g_recorded;

bool Record(const SPostProcessingCall& call)
{
    SCall c;
    c.sName = call.name;
    std::memcpy(&c.params, call.params, sizeof(MP_Params));
    g_recorded.push_back(c);
    return true;
}

void BM_Phase(benchmark::State& state)
{
    bench::UiApp("bench_ui_benchmark");
    const int phase = static_cast<int>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(2)));
    if (mode == 2 && !OpenCLManager::getInstance()->setUpCpuDevice())
    {
        state.SkipWithError("no OpenCL platform");
        return;
    }
    MP_UI_SetCalcMode(mode);
    MP_UI_SetCalcForceMode(mode == 1 ? 0 : mode);
    MP_UI_SetShowExexcuteKernelOutput(0);
    GUI::CKitClock::SetSource(NowMs);

    HDRBenchmarkWindow w(nullptr);
    w.m_TestImage = QImage(QStringLiteral(":/images/Benchmark1.png"));
    const double at = phase * 7500.0 + 3000.0;
    const auto tick = [&w, at]
    {
        w.m_dStartTime = GUI::CKitClock::Now() - at;
        w.calcView();
    };
    // One recorded tick gives the direct side its calls.
    g_recorded.clear();
    SetPostProcessingKernelHook(Record);
    tick();
    SetPostProcessingKernelHook(nullptr);
    const std::vector<SCall> calls = g_recorded;
    std::vector<unsigned short> panel(w.m_pImageBuffer, w.m_pImageBuffer + 512 * 512 * 3);
    const auto direct = [&calls, &panel, &w]
    {
        // The tick's settings, as the window sets them.
        MP_UI_SetCalculationQuality(0.25f);
        MP_UI_SetKernelSampleRate(0.45f);
        MP_UI_SetKernelExponent(3.5f);
        MP_UI_SetAdaptiveLumPerPixelMode(0);
        MP_UI_SetShowExexcuteKernelOutput(0);
        std::memcpy(w.m_pImageBuffer, panel.data(), panel.size() * sizeof(unsigned short));
        const double t0 = NowMs();
        for (const SCall& c : calls)
        {
            MP_Params block = c.params;
            RunPostProcessingKernel(c.sName.c_str(), 512, 512, w.m_pImageBuffer, w.m_pImageBuffer, &block, -1,
                                    0.0f, 0.0f, true, true);
        }
        return NowMs() - t0;
    };
    bench::WarmUp([&] { tick(); }, 0.5);

    std::vector<double> windowMs, directMs;
    for (auto _ : state)
    {
        const float before = w.m_fPhaseTime[phase];
        tick();
        windowMs.push_back(w.m_fPhaseTime[phase] - before);
        directMs.push_back(direct());
    }
    GUI::CKitClock::SetSource({});
    MP_UI_SetShowExexcuteKernelOutput(1);

    const double wm = bench::Median(windowMs), dm = bench::Median(directMs);
    state.counters["window_ms"] = wm;
    state.counters["direct_ms"] = dm;
    state.counters["ratio"] = dm > 0.0 ? wm / dm : 0.0;
    state.counters["rate"] = HDRBenchmarkWindow::PhaseRate(1.0f, static_cast<float>(wm));
    state.counters["true_mpps"] = wm > 0.0 ? 512.0 * 512.0 / (wm * 1000.0) : 0.0;
    state.counters["kernels"] = static_cast<double>(calls.size());
    state.counters["load1"] = bench::LoadAverage();
}

void Args(benchmark::internal::Benchmark* b)
{
    for (int phase = 0; phase < 5; ++phase)
    {
        for (int threads : {1, 8})
            b->Args({phase, 1, threads});
        b->Args({phase, 2, 8});
    }
}
} // namespace

BENCHMARK(BM_Phase)->Apply(Args)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
