// Windowed filters on a 12 MP image at 1, 2 and 8 threads: local contrast at its default radius through
// the execution layer on the processor (the application's window and loop step), HD luminance denoise
// at the default and the finest quality, HD luminance sharpening and the median; OpenCV's bilateral
// filter (as many samples per pixel as the local contrast window), colour non-local means (8-bit,
// template 5, search 7) and 3 x 3 median at the same thread counts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include "MP_calc.h"
#include "bench_engine.h"
#include "kernels/MP_dispatch.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_params.h"
#include "kernels/MP_registry.h"
#include "opencl/openclmanager.h"

namespace
{
// All benchmarks here filter the same 16-bit picture, so their times can be compared. The engine's
// filters go through RunByName, which takes its parameters from Block() and calls either the
// execution layer or the processor dispatcher. The OpenCV benchmarks set their own thread count,
// convert the picture before the timed loop where the filter needs another format, and reset the
// count at the end. LocalContrastSamples links the two sides by sizing the bilateral window. The
// first call of Image16() also initialises the engine, so Block() and the kernels come after it.
constexpr int kW = 4000, kH = 3000;

// Built on first use and then shared by reference. The vector is never freed, so it stays valid
// until the process ends; callers must not write to it.
const std::vector<unsigned short>& Image16()
{
    static std::vector<unsigned short>* img = []
    {
        MP_UI_Init("", 8);
        auto* v =
            new std::vector<unsigned short>(bench::WavyPicture(kW, kH, {99u, 0.5f, 0.3f, 0.01f, 0.013f, 22}));
        return v;
    }();
    return *img;
}

// Returns one static block, cleared and refilled on each call, so a later call overwrites what an
// earlier pointer sees. Rows 0 to 3 get the six pairs (0, 1), (0.2, 1) up to (1, 1).
MP_Params* Block()
{
    static MP_Params params;
    std::memset(&params, 0, sizeof(params));
    params.loopstep = 1;
    params.previewscalingfactor = 1.0f;
    params.kernel_exponent = 4.0f;
    MP_UI_GetLuminanzConvRGB(&params.lumr, &params.lumg, &params.lumb);
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 6; ++i)
        {
            params.p[row][2 * i] = 0.2f * static_cast<float>(i);
            params.p[row][2 * i + 1] = 1.0f;
        }
    return &params;
}

void RunByName(benchmark::State& state, const char* name, float p0, float p1, bool executionLayer)
{
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(0)));
    std::vector<unsigned short> src = Image16(), dst(src.size());
    for (auto _ : state)
    {
        // Refilled for each iteration, so nothing a run leaves in the shared block reaches the
        // next. p0 and p1 then replace the first value of rows 0 and 1.
        MP_Params* P = Block();
        P->p[0][0] = p0;
        P->p[1][0] = p1;
        if (executionLayer)
        {
            // The mode is global, so it returns to 0 after the call and does not leak into other
            // benchmarks.
            MP_UI_SetCalcForceMode(1);
            OpenCLManager::getInstance()->executeKernel(name, kW, kH, reinterpret_cast<float*>(src.data()),
                                                        reinterpret_cast<float*>(dst.data()), 6, 6, P, -1, 0.0f,
                                                        0.0f);
            MP_UI_SetCalcForceMode(0);
        }
        else
        {
            MP_UI_executeKernel(name, kW, kH, src.data(), dst.data(), 6, 6, P, -1, 0.0f, 0.0f);
        }
        benchmark::DoNotOptimize(dst.data());
    }
}

void BM_LocalContrast(benchmark::State& state)
{
    RunByName(state, "MP_calcPixelLocalContrast", 0.5f, 0.5f, true);
}
void BM_LumHDDefault(benchmark::State& state)
{
    RunByName(state, "MP_calcPixelDeNoiseLumHD", 0.3f, 0.223f, false);
}
void BM_LumHDFinest(benchmark::State& state)
{
    RunByName(state, "MP_calcPixelDeNoiseLumHD", 0.3f, 1.0f, false);
}
void BM_HDLumSharpen(benchmark::State& state)
{
    RunByName(state, "MP_calcPixelHDLumSharpen", 0.5f, 0.223f, false);
}
void BM_Median(benchmark::State& state)
{
    RunByName(state, "MP_calcPixelDeNoiseMedian", 0.5f, 0.0f, false);
}

// Samples per pixel of the local contrast window at the default radius with the execution layer's
// loop step.
int LocalContrastSamples()
{
    MP_Params* P = Block();
    const int r0 = 250;
    const int m = static_cast<int>(MP_UI_getSpecificKernelMultiplier("MP_calcPixelLocalContrast") *
                                   MP_UI_GetKernelSampleRate() * 17.5f);
    const int d = 1 + r0 / (m > 0 ? m : 1);
    // Rounds the radius down to a multiple of d so that dy lands on 0. With m = 50, d = 1 + 250 /
    // 50 = 6 and r = 250 - 4 = 246, which gives 83 rows.
    const int r = r0 - r0 % d;
    // Block() has just cleared P, so this must run before lx is read.
    MP_setKernelSuperquadricTable(r0, P);
    int n = 0;
    for (int dy = -r; dy <= r; dy += d)
        n += 2 * (P->lx[500 + dy] / d) + 1;
    return n;
}

cv::Mat Mat8()
{
    const std::vector<unsigned short>& src = Image16();
    cv::Mat m(kH, kW, CV_8UC3);
    // Keeps the high byte: 65535 becomes 255, and 255 becomes 0. The flat index works because a
    // newly allocated Mat has no gaps between rows.
    for (size_t i = 0; i < src.size(); ++i)
        m.data[i] = static_cast<unsigned char>(src[i] >> 8);
    return m;
}

void BM_OpenCvBilateral(benchmark::State& state)
{
    cv::setNumThreads(static_cast<int>(state.range(0)));
    const std::vector<unsigned short>& src = Image16();
    cv::Mat in(kH, kW, CV_32FC3), out;
    // bilateralFilter takes 8-bit or float input, not 16-bit. Scaled to 0..1, the colour sigma of
    // 0.1 means a tenth of full range.
    for (size_t i = 0; i < src.size(); ++i)
        reinterpret_cast<float*>(in.data)[i] = src[i] * MP::kInv65535;
    // A disc with as many samples as the local contrast window.
    const int samples = LocalContrastSamples();
    // Solves samples = pi * d * d / 4 for d, then makes it odd so the window has a centre pixel:
    // 400 samples give 22.57, cut to 22, then 23.
    const int diameter = std::max(3, static_cast<int>(std::sqrt(4.0 * samples / 3.14159265)) | 1);
    state.counters["samples"] = samples;
    for (auto _ : state)
    {
        cv::bilateralFilter(in, out, diameter, 0.1, diameter / 2.0);
        benchmark::DoNotOptimize(out.data);
    }
    cv::setNumThreads(-1);
}

void BM_OpenCvNlMeans(benchmark::State& state)
{
    cv::setNumThreads(static_cast<int>(state.range(0)));
    const cv::Mat in = Mat8();
    cv::Mat out;
    for (auto _ : state)
    {
        cv::fastNlMeansDenoisingColored(in, out, 3.0f, 3.0f, 5, 7);
        benchmark::DoNotOptimize(out.data);
    }
    cv::setNumThreads(-1);
}

void BM_OpenCvMedian(benchmark::State& state)
{
    cv::setNumThreads(static_cast<int>(state.range(0)));
    const std::vector<unsigned short>& src = Image16();
    // Wraps the shared picture without copying; the const_cast holds only while the filter writes
    // to out alone.
    cv::Mat in(kH, kW, CV_16UC3, const_cast<unsigned short*>(src.data())), out;
    for (auto _ : state)
    {
        cv::medianBlur(in, out, 3);
        benchmark::DoNotOptimize(out.data);
    }
    cv::setNumThreads(-1);
}

void Threads(benchmark::internal::Benchmark* b)
{
    for (int n : {1, 2, 8})
        b->Arg(n);
}

} // namespace

// Wall-clock time is needed because the CPU time of the calling thread would miss work done on
// other threads.
BENCHMARK(BM_LocalContrast)->Apply(Threads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCvBilateral)->Apply(Threads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LumHDDefault)->Apply(Threads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LumHDFinest)->Apply(Threads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCvNlMeans)->Apply(Threads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HDLumSharpen)->Apply(Threads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Median)->Apply(Threads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCvMedian)->Apply(Threads)->Unit(benchmark::kMillisecond)->UseRealTime();
