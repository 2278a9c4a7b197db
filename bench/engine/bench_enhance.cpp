// Enhance filters on a 12 MP image at 1 and 8 threads, each at its defaults (DeNoiseHD also at the
// finest quality, KernelSharpen also at the largest PSF), against OpenCV at the same thread count:
// colour non-local means (8-bit, template 5, search 7), the bilateral filter (float RGB, as many
// samples per pixel as ColorClouds visits at radius 1.0) and a 3 x 3 erosion. ColorClouds at radius
// 1.0 and DeNoiseBanding also run through the execution layer on the OpenCL CPU device and on the
// processor. Each figure carries the one-minute load average in its counters: compare ratios from one
// run only.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include "MP_calc.h"
#include "bench_engine.h"
#include "bench_rounds.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_params.h"
#include "kernels/MP_registry.h"
#include "opencl/openclmanager.h"

namespace
{
constexpr int kW = 4000, kH = 3000;

// The first call initialises the engine and builds the picture; later calls return the same one.
// The vector is never deleted, so references to it stay valid until the process ends. Block's
// callers fetch the picture first, so MP_UI_Init has run before a block is filled.
const std::vector<unsigned short>& Image16()
{
    static std::vector<unsigned short>* img = []
    {
        MP_UI_Init("", 8);
        auto* v = new std::vector<unsigned short>(
            bench::WavyPicture(kW, kH, {4711u, 0.5f, 0.3f, 0.011f, 0.017f, 22}));
        return v;
    }();
    return *img;
}

// A negative load value adds no counter, so the column is then missing rather than wrong.
void Load(benchmark::State& state)
{
    if (const double load = bench::LoadAverage(); load >= 0.0)
        state.counters["load1"] = load;
}

// A block as the execution layer fills it for the kernel's radius, with the operator's defaults.
MP_Params* Block(const char* name, std::initializer_list<float> sliders, int splineRow)
{
    // One static block serves every call: the returned pointer stays valid, but the next call
    // overwrites what it points to. Two blocks can't be held at once, nor may two threads call
    // this together.
    static MP_Params params;
    std::memset(&params, 0, sizeof(params));
    params.loopstep = 1;
    params.previewscalingfactor = 1.0f;
    params.kernel_exponent = 4.0f;
    MP_UI_GetLuminanzConvRGB(&params.lumr, &params.lumg, &params.lumb);
    // Sliders go into column 0 of successive rows: {0.7, 0.6, 0.1} sets p[0][0], p[1][0] and
    // p[2][0]. The other entries stay zero from the memset.
    int row = 0;
    for (float v : sliders)
        params.p[row++][0] = v;
    // Writes six x, y pairs, with x from 0 to 1 in steps of 0.2 and y = 1, which is a flat curve.
    // The row must lie after the last slider's row, since the curve also writes column 0; a
    // negative row means no curve.
    if (splineRow >= 0)
        for (int i = 0; i < 6; ++i)
        {
            params.p[splineRow][2 * i] = 0.2f * static_cast<float>(i);
            params.p[splineRow][2 * i + 1] = 1.0f;
        }
    params.unit_kernel_multiplier = 1.0f;
    const float m = MP_UI_getSpecificKernelMultiplier(name) * MP_UI_GetKernelSampleRate() * 17.5f;
    params.cpu_loopstep_mulitplier = m;
    params.gpu_loopstep_mulitplier = m;
    // Comes last because the kernel size is computed from the block, whose sliders and multipliers
    // must be set by then. The size passed on is at least 1.
    MP_setKernelSuperquadricTable(std::max(1, MP_UI_getKernelSize(name, &params)), &params);
    return &params;
}

// The initializer_list doesn't own its values, and copying a Filter doesn't copy them. The
// temporary built in FILTER_BENCH lives until Run returns, but a Filter kept longer would refer to
// dead storage.
struct Filter
{
    const char* name;
    std::initializer_list<float> sliders;
    int splineRow;
};

// Calls the kernel directly, without OpenCLManager. The block is refilled in each iteration, so
// nothing a kernel leaves in it carries over; that refill counts towards the measured time.
void Run(benchmark::State& state, const Filter& f)
{
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(0)));
    std::vector<unsigned short> src = Image16(), dst(src.size());
    for (auto _ : state)
    {
        MP_Params* P = Block(f.name, f.sliders, f.splineRow);
        MP_UI_executeKernel(f.name, kW, kH, src.data(), dst.data(), 6, 6, P, -1, 0.0f, 0.0f);
        benchmark::DoNotOptimize(dst.data());
    }
    Load(state);
}

// Through the execution layer: forceMode 0 takes the OpenCL CPU device (mode 2), 1 the processor.
void RunLayer(benchmark::State& state, const char* name, float radius, int forceMode)
{
    MP_UI_SetIdealThreadCount(8);
    std::vector<unsigned short> src = Image16(), dst(src.size());
    OpenCLManager* m = OpenCLManager::getInstance();
    // Only the device run needs this check. Returning before the loop reports the benchmark as an
    // error instead of timing something else.
    if (forceMode == 0 && m->setUpDevice() != 0)
    {
        state.SkipWithError("no OpenCL device");
        return;
    }
    for (auto _ : state)
    {
        MP_Params* P = Block(name, {radius, 0.5f}, 2);
        // The force mode is global, so it is set just around the call and put back to 0
        // afterwards; otherwise later benchmarks would inherit it.
        MP_UI_SetCalcForceMode(forceMode);
        // The casts only satisfy the float* parameters; both buffers hold 16-bit samples.
        m->executeKernel(name, kW, kH, reinterpret_cast<float*>(src.data()), reinterpret_cast<float*>(dst.data()),
                         6, 6, P, -1, 0.0f, 0.0f);
        MP_UI_SetCalcForceMode(0);
        benchmark::DoNotOptimize(dst.data());
    }
    Load(state);
}

// Variadic because the preprocessor splits arguments at the commas inside braces; __VA_ARGS__
// joins them again. The id is pasted into the function name, so it must be unique: Erode defines
// and registers BM_Erode.
#define FILTER_BENCH(id, ...)                                                                                \
    void BM_##id(benchmark::State& state)                                                                    \
    {                                                                                                        \
        Run(state, Filter{__VA_ARGS__});                                                                     \
    }                                                                                                        \
    BENCHMARK(BM_##id)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()

FILTER_BENCH(Enhance, "MP_calcPixelEnhance", {0.7f, 0.6f, 0.1f}, 3);
FILTER_BENCH(ColorEnhance, "MP_calcPixelColorEnhance", {0.7f, 0.5f, 0.2f}, -1);
FILTER_BENCH(ArtworkEnhance, "MP_calcPixelArtworkEnhance", {0.5f, 0.5f}, -1);
FILTER_BENCH(ColorClouds, "MP_calcPixelColorClouds", {0.5f, 0.5f}, 2);
FILTER_BENCH(ColorCloudsRadius1, "MP_calcPixelColorClouds", {1.0f, 0.5f}, 2);
FILTER_BENCH(DeNoiseBanding, "MP_calcPixelDeNoiseBanding", {1.0f, 0.5f}, 2);
FILTER_BENCH(DeNoiseFlatten, "MP_calcPixelDeNoiseFlatten", {1.0f, 0.75f}, 2);
FILTER_BENCH(DeNoiseColor, "MP_calcPixelDeNoiseColor", {1.0f, 1.0f}, 2);
FILTER_BENCH(DeNoiseRecover, "MP_calcPixelDeNoiseRecover", {1.0f, 0.5f}, 2);
FILTER_BENCH(DeNoiseHD, "MP_calcPixelDeNoiseHD", {0.3f, 0.223f}, 2);
FILTER_BENCH(DeNoiseHDFinest, "MP_calcPixelDeNoiseHD", {0.3f, 1.0f}, 2);
FILTER_BENCH(HDSharpen, "MP_calcPixelHDSharpen", {0.5f, 0.223f}, 2);
// Four sliders take rows 0 to 3, so the curve moves to row 4.
FILTER_BENCH(GradientHDSharpen, "MP_calcPixelGradientHDSharpen", {0.125f, 0.5f, 0.75f, 0.223f}, 4);
FILTER_BENCH(GradientSoften, "MP_calcPixelGradientSoften", {0.125f, 0.5f, 0.75f, 0.223f}, 4);
FILTER_BENCH(GradientSharpen, "MP_calcPixelGradientSharpen", {0.3f, 0.5f, 0.1f, 0.5f, 0.5f, 0.5f}, -1);
FILTER_BENCH(Erode, "MP_calcPixelErode", {0.112f, 0.75f}, 2);
FILTER_BENCH(Dilate, "MP_calcPixelDilate", {0.112f, 0.75f}, 2);
FILTER_BENCH(Doppler, "MP_calcPixelDoppler", {0.223f, 0.3f}, 2);
FILTER_BENCH(KernelSharpen, "MP_calcPixelKernelSharpen", {0.3f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, -1);
FILTER_BENCH(KernelSharpenLargest, "MP_calcPixelKernelSharpen", {1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, -1);

// Samples per pixel that ColorClouds visits at radius 1.0 with the execution layer's loop step.
int CloudSamples()
{
    MP_Params* P = Block("MP_calcPixelColorClouds", {1.0f, 0.5f}, 2);
    int r = 500;
    // A step of at least 1 keeps the remainder and the divisions below defined and lets the loop
    // advance.
    const int s = std::max(1, MP_calcLoopstep(P->loopstep, r, P));
    // Cuts r to a multiple of the step so that the rows lie evenly around dy = 0. With a step of
    // 35, 500 becomes 490 and the loop visits 29 rows.
    r -= r % s;
    int n = 0;
    // dy stays within -500 to 500, so the lx index runs from 0 to 1000 at most. Each row adds the
    // steps that fit into its half width on both sides, plus the centre: a half width of 100 at
    // step 35 gives 2 * 2 + 1 = 5.
    for (int dy = -r; dy <= r; dy += s)
        n += 2 * (P->lx[500 + dy] / s) + 1;
    return n;
}

void BM_OpenCvBilateral(benchmark::State& state)
{
    cv::setNumThreads(static_cast<int>(state.range(0)));
    const std::vector<unsigned short>& src = Image16();
    cv::Mat in(kH, kW, CV_32FC3), out;
    // A flat index works because a freshly allocated Mat has no padding between rows.
    for (size_t i = 0; i < src.size(); ++i)
        reinterpret_cast<float*>(in.data)[i] = src[i] * MP::kInv65535;
    const int samples = CloudSamples();
    // Solves pi * d^2 / 4 = samples for d, then makes it odd so that the disc has a centre pixel:
    // 550 samples give 26.46, cut to 26 and raised to 27.
    const int diameter = std::max(3, static_cast<int>(std::sqrt(4.0 * samples / 3.14159265)) | 1);
    state.counters["samples"] = samples;
    for (auto _ : state)
    {
        cv::bilateralFilter(in, out, diameter, 0.1, diameter / 2.0);
        benchmark::DoNotOptimize(out.data);
    }
    // OpenCV's thread count is global too; a negative value restores its default for whatever runs
    // next.
    cv::setNumThreads(-1);
    Load(state);
}
BENCHMARK(BM_OpenCvBilateral)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenCvNlMeans(benchmark::State& state)
{
    cv::setNumThreads(static_cast<int>(state.range(0)));
    const std::vector<unsigned short>& src = Image16();
    cv::Mat in(kH, kW, CV_8UC3), out;
    // The colour non-local means needs 8-bit input, so the high byte of each sample is kept: 65535
    // becomes 255.
    for (size_t i = 0; i < src.size(); ++i)
        in.data[i] = static_cast<unsigned char>(src[i] >> 8);
    for (auto _ : state)
    {
        cv::fastNlMeansDenoisingColored(in, out, 3.0f, 3.0f, 5, 7);
        benchmark::DoNotOptimize(out.data);
    }
    cv::setNumThreads(-1);
    Load(state);
}
BENCHMARK(BM_OpenCvNlMeans)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenCvErode(benchmark::State& state)
{
    cv::setNumThreads(static_cast<int>(state.range(0)));
    const std::vector<unsigned short>& src = Image16();
    // Wraps the shared picture without copying. The const_cast is only there for the constructor;
    // erode writes to out, and using in as the destination would change the input of all later
    // benchmarks.
    cv::Mat in(kH, kW, CV_16UC3, const_cast<unsigned short*>(src.data())), out;
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3));
    for (auto _ : state)
    {
        cv::erode(in, out, kernel);
        benchmark::DoNotOptimize(out.data);
    }
    cv::setNumThreads(-1);
    Load(state);
}
BENCHMARK(BM_OpenCvErode)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The benchmark argument is the force mode here, not a thread count; RunLayer fixes the threads at
// 8.
void BM_ColorCloudsDevice(benchmark::State& state)
{
    RunLayer(state, "MP_calcPixelColorClouds", 1.0f, static_cast<int>(state.range(0)));
}
void BM_DeNoiseBandingDevice(benchmark::State& state)
{
    RunLayer(state, "MP_calcPixelDeNoiseBanding", 1.0f, static_cast<int>(state.range(0)));
}
// Argument: 0 the OpenCL CPU device, 1 the processor filter (both through the execution layer).
BENCHMARK(BM_ColorCloudsDevice)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_DeNoiseBandingDevice)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
} // namespace
