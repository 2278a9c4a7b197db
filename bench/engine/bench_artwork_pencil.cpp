// The pencil drawing through the execution layer on the processor: as the benchmark window's sketch
// phase runs it (a 512 x 512 panel in place, calculation quality 0.25, kernel exponent 3.5, line
// strength 0.75, hardness and mask curve at a fixed moment of the phase), calls per second at 1 and
// 8 threads; and on a 12 MP picture at quality 0.5 (window radius 12) at 1 and 8 threads, each
// iteration also running OpenCV's pencil sketch on the same picture as 8-bit at the same thread count.
// Reported: calls per second, ms per megapixel of both, the ratio (ours / OpenCV) and the 1-minute
// load average. Target on 8 cores: at 12 MP, 8 threads at least 5 x faster than 1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/photo.hpp>

#include "MP_calc.h"
#include "bench_engine.h"
#include "bench_rounds.h"
#include "kernels/MP_params.h"
#include "opencl/openclmanager.h"

namespace
{
std::vector<unsigned short> Picture(int w, int h)
{
    return bench::WavyPicture(w, h, {7u, 0.5f, 0.35f, 0.02f, 0.017f, 21});
}

// The sketch phase's rows at t = 33000 ms into the run (s(f) = sin(f t)).
void SketchRows(MP_Params* P)
{
    std::memset(P, 0, sizeof(*P));
    P->loopstep = 1;
    P->previewscalingfactor = 1.0f;
    P->kernel_exponent = 3.5f;
    MP_UI_GetLuminanzConvRGB(&P->lumr, &P->lumg, &P->lumb);
    const double t = 33000.0;
    P->p[0][0] = 0.75f;
    P->p[1][0] = static_cast<float>(0.5 + 0.25 * std::sin(0.0027 * t));
    for (int i = 0; i < 6; ++i)
    {
        P->p[2][2 * i] = 0.2f * static_cast<float>(i);
        P->p[2][2 * i + 1] = static_cast<float>(0.5 + 0.5 * std::sin((0.0011 + 0.0002 * i) * t));
    }
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

int RunPencil(std::vector<unsigned short>& src, std::vector<unsigned short>& dst, int w, int h, MP_Params* P)
{
    MP_UI_SetCalcForceMode(1);
    const int rc = OpenCLManager::getInstance()->executeKernel(
        "MP_calcPixelPencilPaint", w, h, reinterpret_cast<float*>(src.data()),
        reinterpret_cast<float*>(dst.data()), 6, 6, P, -1, 0.0f, 0.0f);
    MP_UI_SetCalcForceMode(0);
    return rc;
}

// Argument: thread count.
void BM_SketchPanel(benchmark::State& state)
{
    bench::StartEngine();
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(0)));
    const float savedQuality = MP_UI_GetCalculationQuality();
    MP_UI_SetCalculationQuality(0.25f);
    const int w = 512, h = 512;
    std::vector<unsigned short> panel = Picture(w, h);
    MP_Params P;
    double total = 0.0;
    for (auto _ : state)
    {
        SketchRows(&P);
        const auto t0 = std::chrono::steady_clock::now();
        RunPencil(panel, panel, w, h, &P);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(panel.data());
        total += Seconds(t0, t1);
        state.SetIterationTime(Seconds(t0, t1));
    }
    state.counters["calls_per_s"] = total > 0.0 ? static_cast<double>(state.iterations()) / total : 0.0;
    state.counters["load1"] = bench::LoadAverage();
    MP_UI_SetCalculationQuality(savedQuality);
}

// Argument: thread count (ours and OpenCV's).
void BM_Pencil12MP(benchmark::State& state)
{
    bench::StartEngine();
    const int threads = static_cast<int>(state.range(0));
    MP_UI_SetIdealThreadCount(threads);
    cv::setNumThreads(threads);
    const float savedQuality = MP_UI_GetCalculationQuality();
    MP_UI_SetCalculationQuality(0.5f);
    const int w = 4000, h = 3000;
    std::vector<unsigned short> src = Picture(w, h), dst(src.size());
    cv::Mat in(h, w, CV_8UC3), grey, colour;
    for (size_t i = 0; i < src.size(); ++i)
        in.data[i] = static_cast<unsigned char>(src[i] >> 8);
    MP_Params P;
    double ours = 0.0, peer = 0.0;
    for (auto _ : state)
    {
        SketchRows(&P);
        const auto t0 = std::chrono::steady_clock::now();
        RunPencil(src, dst, w, h, &P);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(dst.data());
        const auto t2 = std::chrono::steady_clock::now();
        cv::pencilSketch(in, grey, colour);
        const auto t3 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(grey.data);
        ours += Seconds(t0, t1);
        peer += Seconds(t2, t3);
        state.SetIterationTime(Seconds(t0, t1));
    }
    const double mp = static_cast<double>(w) * h / 1e6;
    const double n = static_cast<double>(state.iterations());
    state.counters["calls_per_s"] = ours > 0.0 ? n / ours : 0.0;
    state.counters["ms_per_MP"] = ours / n / mp * 1e3;
    state.counters["cv_ms_per_MP"] = peer / n / mp * 1e3;
    state.counters["ratio"] = peer > 0.0 ? ours / peer : 0.0;
    state.counters["load1"] = bench::LoadAverage();
    MP_UI_SetCalculationQuality(savedQuality);
    cv::setNumThreads(-1);
}
} // namespace

BENCHMARK(BM_SketchPanel)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_Pencil12MP)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
