// Windowed smoothing and colour filters on a 12 MP image (colour contrast also on a 512 x 512 panel)
// at 1 and 8 threads, through the execution layer on the processor at their default rows (the
// application's window and loop step). Each iteration also runs OpenCV's bilateral filter (CV_32FC3)
// at the same thread count on the same picture: a disc with as many samples per pixel as the filter's
// window, diameter 25 against the chromatic aberration correction at r = 12. Reported per run:
// ms per megapixel of both, the ratio (ours / OpenCV) and the 1-minute load average.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "MP_calc.h"
#include "bench_engine.h"
#include "bench_rounds.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_params.h"
#include "opencl/openclmanager.h"

namespace
{
std::vector<unsigned short> Picture(int w, int h)
{
    return bench::WavyPicture(w, h, {99u, 0.5f, 0.3f, 0.01f, 0.013f, 22});
}

// Default rows of each filter (the mask curves flat at 1).
void Defaults(const char* name, MP_Params* P)
{
    std::memset(P, 0, sizeof(*P));
    P->loopstep = 1;
    P->previewscalingfactor = 1.0f;
    P->kernel_exponent = 4.0f;
    MP_UI_GetLuminanzConvRGB(&P->lumr, &P->lumg, &P->lumb);
    for (int i = 0; i < 6; ++i)
    {
        P->p[2][2 * i] = 0.2f * static_cast<float>(i);
        P->p[2][2 * i + 1] = 1.0f;
    }
    if (std::strcmp(name, "MP_calcPixelChromaticAberration") == 0)
    {
        P->p[0][0] = 0.4f;
        P->p[1][0] = 0.5f;
    }
    else
    {
        P->p[0][0] = 0.5f;
        P->p[1][0] = std::strcmp(name, "MP_calcPixelImageSmooth") == 0 ? 0.25f : 0.5f;
    }
}

// Samples per pixel of the window the processor filter walks, from the block the layer filled.
int WindowSamples(const char* name, MP_Params* P)
{
    int r, s;
    if (std::strcmp(name, "MP_calcPixelChromaticAberration") == 0)
    {
        r = std::max(
            1, static_cast<int>(30.0f * P->p[0][0] * P->previewscalingfactor * P->unit_kernel_multiplier));
        s = 1;
    }
    else
    {
        const MP::FilterRadius fr = MP::RadiusFromSlider(P, 500.0f);
        r = fr.r;
        s = std::max(1, fr.step);
    }
    int n = 0;
    for (int K = -r; K <= r; K += s)
        n += 2 * MP::WindowHalfWidth(P, K) / s + 1;
    return n;
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

void RunAgainstBilateral(benchmark::State& state, const char* name, int w, int h, float quality)
{
    bench::StartEngine();
    const int threads = static_cast<int>(state.range(0));
    MP_UI_SetIdealThreadCount(threads);
    cv::setNumThreads(threads);
    const float savedQuality = MP_UI_GetCalculationQuality();
    if (quality > 0.0f)
        MP_UI_SetCalculationQuality(quality);
    std::vector<unsigned short> src = Picture(w, h), dst(src.size());
    cv::Mat in(h, w, CV_32FC3), out;
    for (size_t i = 0; i < src.size(); ++i)
        reinterpret_cast<float*>(in.data)[i] = src[i] * MP::kInv65535;
    MP_Params P;
    int samples = 0;
    double ours = 0.0, peer = 0.0;
    for (auto _ : state)
    {
        Defaults(name, &P);
        MP_UI_SetCalcForceMode(1);
        const auto t0 = std::chrono::steady_clock::now();
        OpenCLManager::getInstance()->executeKernel(name, w, h, reinterpret_cast<float*>(src.data()),
                                                    reinterpret_cast<float*>(dst.data()), 6, 6, &P, -1, 0.0f,
                                                    0.0f);
        const auto t1 = std::chrono::steady_clock::now();
        MP_UI_SetCalcForceMode(0);
        benchmark::DoNotOptimize(dst.data());
        if (samples == 0)
            samples = WindowSamples(name, &P);
        const int diameter = std::strcmp(name, "MP_calcPixelChromaticAberration") == 0
                                 ? 25
                                 : std::max(3, static_cast<int>(std::sqrt(4.0 * samples / 3.14159265)) | 1);
        const auto t2 = std::chrono::steady_clock::now();
        cv::bilateralFilter(in, out, diameter, 0.1, diameter / 2.0);
        const auto t3 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(out.data);
        ours += Seconds(t0, t1);
        peer += Seconds(t2, t3);
        state.SetIterationTime(Seconds(t0, t1));
    }
    const double mp = static_cast<double>(w) * h / 1e6;
    const double n = static_cast<double>(state.iterations());
    state.counters["samples"] = samples;
    state.counters["ms_per_MP"] = ours / n / mp * 1e3;
    state.counters["cv_ms_per_MP"] = peer / n / mp * 1e3;
    state.counters["ratio"] = peer > 0.0 ? ours / peer : 0.0;
    state.counters["load1"] = bench::LoadAverage();
    MP_UI_SetCalculationQuality(savedQuality);
    cv::setNumThreads(-1);
}

void BM_ImageSmooth(benchmark::State& state)
{
    RunAgainstBilateral(state, "MP_calcPixelImageSmooth", 4000, 3000, 0.0f);
}
void BM_ColorContrast(benchmark::State& state)
{
    RunAgainstBilateral(state, "MP_calcPixelColorContrast", 4000, 3000, 0.0f);
}
void BM_ColorContrastPanel(benchmark::State& state)
{
    RunAgainstBilateral(state, "MP_calcPixelColorContrast", 512, 512, 0.0f);
}
// Full calculation quality, so that the default row gives r = 12.
void BM_ChromaticAberration(benchmark::State& state)
{
    RunAgainstBilateral(state, "MP_calcPixelChromaticAberration", 4000, 3000, 1.0f);
}
} // namespace

BENCHMARK(BM_ImageSmooth)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_ColorContrast)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_ColorContrastPanel)
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_ChromaticAberration)
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);
