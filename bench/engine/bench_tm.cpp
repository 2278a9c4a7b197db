// Throughput of the tone-mapping operators at their start settings and of the Retinex kernels, with
// OpenCV's tone mappers and Gaussian blur on the same image for comparison.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "MP_calc.h"
#include "tm/MP_calc_tm.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"

namespace
{
// Registers and runs speed measurements for the tone-mapping and Retinex kernels and their OpenCV
// counterparts at two picture sizes. The constructor of g_registrar enters every combination
// before main starts; the work happens later, when the framework calls the BM_ functions. These
// take their input from the picture cache, and the engine kernels also get a parameter block from
// startBlock, which they free at the end. Most of them report their speed through setRate, so
// engine and OpenCV figures share the unit Mpx/s.
struct Size
{
    const char* name;
    int w, h;
};
// 1224 x 816 is 998,784 pixels. The width limit of 2000 used further down tells the two sizes
// apart, so a new size has to fit that test as well.
const Size kSizes[] = {{"1MP", 1224, 816}, {"24MP", 6000, 4000}};

// One row of kOps. BM_Operator passes the last five numbers to startBlock, which puts them in
// p[0][0] to p[4][0] in this order.
struct OpDefaults
{
    const char* kernel;
    float specific; // specific kernel multiplier
    float radius, strength, compression, macro, micro;
};
// The operator descriptions' slider defaults.
const OpDefaults kOps[] = {
    {"MP_calcPixelTMmeanlog", 0.9f, 0.5f, 0.701f, 0.25f, 0.5f, 0.0f},
    {"MP_calcPixelTMmeandiff", 0.9f, 0.5f, 0.701f, 0.25f, 0.6f, 0.10f},
    {"MP_calcPixelTMlummeangrad", 0.9f, 0.5f, 0.401f, 0.25f, 0.5f, 0.0f},
    {"MP_calcPixelTMsigmoid", 1.0f, 0.5f, 0.701f, 0.25f, 0.4f, 0.0f},
    {"MP_calcPixelTMintense", 1.0f, 1.0f, 0.50f, 0.25f, 0.0f, 0.0f},
    {"MP_calcPixelTMfattal", 0.9f, 0.5f, 0.65f, 0.25f, 0.5f, 0.0f},
    {"MP_calcPixelTMgradlum", 0.9f, 0.5f, 0.601f, 0.25f, 0.5f, 0.0f},
    {"MP_calcPixelTMconstgradlum", 0.9f, 0.5f, 0.601f, 0.25f, 0.5f, 0.0f},
    {"MP_calcPixelTMmeanexp", 0.9f, 0.5f, 0.701f, 0.25f, 0.5f, 0.0f},
    {"MP_calcPixelTMmeanlin", 0.9f, 0.5f, 0.701f, 0.25f, 0.25f, 0.0f},
};

int threads()
{
    // hardware_concurrency may return 0 when the count is unknown; the maximum turns that into 1.
    static const int n = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<int>(n);
}

void initEngine()
{
    // Started by the first engine benchmark that runs and not at registration, so listing the
    // benchmarks or running only the OpenCV ones does not start the engine.
    static bool done = false;
    if (!done)
    {
        MP_UI_Init("", threads());
        done = true;
    }
}

// A merged-looking picture: smooth light falloff over three decades, a few bright windows, noise.
const std::vector<unsigned short>& picture(int w, int h)
{
    // Two slots, chosen by width alone: up to 2000 is slot 0, wider is slot 1. Two sizes on the
    // same side of the limit would share a slot, and the second would get the picture of the
    // first.
    static std::vector<std::vector<unsigned short>> cache(2);
    std::vector<unsigned short>& img = cache[w > 2000 ? 1 : 0];
    if (!img.empty())
        return img;
    img.resize(static_cast<size_t>(w) * h * 3);
    std::mt19937 rng(1);
    std::normal_distribution<float> noise(0.0f, 0.01f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float u = static_cast<float>(x) / w, v = static_cast<float>(y) / h;
            // Light falls from 1 at the top left to about 0.001 at the bottom right; in the middle
            // it is 10 to the power -1.5, about 0.032.
            float l = std::pow(10.0f, -3.0f * (0.5f * u + 0.5f * v));
            // The picture is cut into blocks of w / 8 by h / 6, and columns 1, 4 and 7 of the even
            // rows become windows. There 0.032 times 40 is 1.26, which is held at 1.
            if ((x / (w / 8)) % 3 == 1 && (y / (h / 6)) % 2 == 0)
                l = std::min(1.0f, l * 40.0f);
            const float c[3] = {l * (0.8f + 0.2f * u), l, l * (1.0f - 0.3f * v)};
            for (int k = 0; k < 3; ++k)
            {
                // Multiplying the noise by the light keeps it near one percent of the local
                // brightness, so dark areas are not drowned. The clamp keeps the conversion to 16
                // bits in range.
                const float s = std::clamp(c[k] + noise(rng) * l, 0.0f, 1.0f);
                img[(static_cast<size_t>(y) * w + x) * 3 + k] = static_cast<unsigned short>(s * 65535.0f);
            }
        }
    return img;
}

// The block as the processor run fills it at the engine's start settings.
MP_Params* startBlock(float specific, float p0, float p1, float p2, float p3, float p4)
{
    // calloc leaves every field not set below at zero. The caller owns the block and releases it
    // with std::free.
    auto* P = static_cast<MP_Params*>(std::calloc(1, sizeof(MP_Params)));
    P->loopstep = 1;
    P->lumr = 0.299f;
    P->lumg = 0.587f;
    P->lumb = 0.114f;
    P->previewscalingfactor = 1.0f;
    P->kernel_exponent = 4.0f;
    P->unit_kernel_multiplier = 0.5f; // calculation quality at start
    // With a specific factor of 0.9 this is 0.9 * 0.65 * 17.5 = 10.2375, with 1.0 it is 11.375.
    P->cpu_loopstep_mulitplier = specific * 0.65f * 17.5f;
    P->gpu_loopstep_mulitplier = P->cpu_loopstep_mulitplier;
    P->tmedgeprotectexp = 1.0f;
    P->tmedgeprotectmul = 0.0f;
    P->p[0][0] = p0;
    P->p[1][0] = p1;
    P->p[2][0] = p2;
    P->p[3][0] = p3;
    P->p[4][0] = p4;
    const float curve[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};
    std::copy(curve, curve + 12, P->p[5]);
    // p0 = 0.5 gives 250, which the multiplier 0.5 halves to a table size of 125. The Retinex runs
    // with p0 = 0 would reach 0 and are raised to 1. The call comes last because it is handed the
    // block with its settings already filled in.
    const int size = static_cast<int>(500.0f * p0 * P->previewscalingfactor);
    MP_setKernelSuperquadricTable(std::max(1, static_cast<int>(static_cast<float>(size) * P->unit_kernel_multiplier)),
                                  P);
    return P;
}

void setRate(benchmark::State& state, int w, int h)
{
    // kIsRate divides the value by the elapsed time, so two passes over 24 megapixels in 3 seconds
    // show 16 Mpx/s. It must be called after the loop, when the iteration count is final.
    state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(w) * h * 1e-6 * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}

void BM_Operator(benchmark::State& state, OpDefaults op, Size sz)
{
    initEngine();
    const std::vector<unsigned short>& src = picture(sz.w, sz.h);
    // A separate destination, because src is the cached picture that later benchmarks read again.
    std::vector<unsigned short> dst(src.size());
    MP_Params* P = startBlock(op.specific, op.radius, op.strength, op.compression, op.macro, op.micro);
    int r = static_cast<int>(500.0f * P->p[0][0] * P->previewscalingfactor * P->unit_kernel_multiplier);
    const int s = MP_calcLoopstep(P->loopstep, r, P);
    // Rounds the radius down to a multiple of the step: 125 with a step of 4 becomes 124. The
    // results r and s are only shown as counters, and the kernel call does not receive them.
    r = std::max(1, r - r % s);
    for (auto _ : state)
    {
        const int rc = MP_UI_executeKernel(op.kernel, sz.w, sz.h, const_cast<unsigned short*>(src.data()),
                                           dst.data(), 6, 6, P, -1, 0.0f, 0.0f);
        benchmark::DoNotOptimize(rc);
    }
    setRate(state, sz.w, sz.h);
    state.counters["r"] = r;
    state.counters["step"] = s;
    std::free(P);
}

void BM_Retinex(benchmark::State& state, const char* kernel, float p0, Size sz)
{
    initEngine();
    const std::vector<unsigned short>& src = picture(sz.w, sz.h);
    std::vector<unsigned short> dst(src.size());
    MP_Params* P = startBlock(1.0f, p0, 0.8f, 0.5f, 0.0f, 0.0f);
    // the core's timing lines would interleave with the report
    std::fflush(stdout);
    // Keeps a copy of standard output so that it can be restored after the loop. If /dev/null
    // cannot be opened, the output simply stays where it was.
    const int saved = dup(1);
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0)
        dup2(devnull, 1);
    for (auto _ : state)
    {
        const int rc = MP_UI_executeKernel(kernel, sz.w, sz.h, const_cast<unsigned short*>(src.data()),
                                           dst.data(), 6, 6, P, -1, 0.0f, 0.0f);
        benchmark::DoNotOptimize(rc);
    }
    // Flushed while descriptor 1 still points to /dev/null; otherwise lines buffered during the
    // loop would appear in the report after the restore.
    std::fflush(stdout);
    if (saved >= 0)
    {
        dup2(saved, 1);
        close(saved);
    }
    if (devnull >= 0)
        close(devnull);
    setRate(state, sz.w, sz.h);
    std::free(P);
}

// One scale of the Retinex smoothing on one float plane (rows, then columns), single-threaded.
void BM_RetinexScaleSmoothing(benchmark::State& state, Size sz)
{
    const int w = sz.w, h = sz.h;
    std::vector<float> in(static_cast<size_t>(w) * h), tmp(in.size());
    const std::vector<unsigned short>& src = picture(w, h);
    // Takes the green channel, scaled to a range from 1 to just under 257. BM_CvGaussianBlur127
    // fills its plane with the same formula, so both smooth equal data.
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = src[i * 3 + 1] / 256.0f + 1.0f;
    // Sized for the longer of a row and a column, so one buffer serves both passes: 2 * (6000 + 3)
    // = 12006 floats for the large picture.
    std::vector<float> scratch(2 * (std::max(w, h) + 3));
    MP_RX_Coefs c{};
    MP_RX_compute_coefs3(&c, 127.0f);
    for (auto _ : state)
    {
        for (int y = 0; y < h; ++y)
            MP_RX_gausssmooth(in.data() + static_cast<size_t>(y) * w, tmp.data() + static_cast<size_t>(y) * w, w, 1,
                              &c, scratch.data());
        // A column is read with a stride of w and a length of h. The result goes back into in, so
        // the next iteration smooths the smoothed plane, with the same number of samples to
        // process.
        for (int x = 0; x < w; ++x)
            MP_RX_gausssmooth(tmp.data() + x, in.data() + x, h, w, &c, scratch.data());
        benchmark::DoNotOptimize(in.data());
    }
    setRate(state, w, h);
}

void BM_CvGaussianBlur127(benchmark::State& state, Size sz, int cvThreads)
{
    cv::setNumThreads(cvThreads);
    const std::vector<unsigned short>& src = picture(sz.w, sz.h);
    cv::Mat plane(sz.h, sz.w, CV_32F), out;
    for (int y = 0; y < sz.h; ++y)
        for (int x = 0; x < sz.w; ++x)
            plane.at<float>(y, x) = src[(static_cast<size_t>(y) * sz.w + x) * 3 + 1] / 256.0f + 1.0f;
    for (auto _ : state)
    {
        // With an empty size OpenCV derives the kernel width from sigma; for a float plane and 127
        // that is 1017 taps.
        cv::GaussianBlur(plane, out, cv::Size(0, 0), 127.0, 127.0, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(out.data);
    }
    setRate(state, sz.w, sz.h);
    // A negative count restores OpenCV's default, so the single-thread setting does not carry over
    // to later benchmarks.
    cv::setNumThreads(-1);
}

cv::Mat floatPicture(Size sz)
{
    const std::vector<unsigned short>& src = picture(sz.w, sz.h);
    cv::Mat m(sz.h, sz.w, CV_32FC3);
    for (int y = 0; y < sz.h; ++y)
        for (int x = 0; x < sz.w; ++x)
        {
            const unsigned short* p = &src[(static_cast<size_t>(y) * sz.w + x) * 3];
            // OpenCV takes BGR
            m.at<cv::Vec3f>(y, x) = cv::Vec3f(p[2] / 65535.0f, p[1] / 65535.0f, p[0] / 65535.0f);
        }
    return m;
}

// Make is a callable that returns a new tone mapper. It is called inside the benchmark but before
// the timed loop, so creating the operator is not measured.
template <class Make>
void BM_CvTonemap(benchmark::State& state, Make make, Size sz)
{
    cv::setNumThreads(-1);
    const cv::Mat in = floatPicture(sz);
    cv::Mat out;
    auto tm = make();
    for (auto _ : state)
    {
        tm->process(in, out);
        benchmark::DoNotOptimize(out.data);
    }
    setRate(state, sz.w, sz.h);
}

// Being a static object, it does its work before main. It stands after kSizes and kOps because
// objects in one source file are initialised in order of declaration.
struct Registrar
{
    Registrar()
    {
        for (const Size& sz : kSizes)
        {
            // The large picture gets a single iteration in most of the benchmarks to bound the
            // running time; for the small one the framework chooses the count.
            const bool big = sz.w > 2000;
            for (const OpDefaults& op : kOps)
            {
                auto* b = benchmark::RegisterBenchmark((std::string(op.kernel) + "/" + sz.name).c_str(), BM_Operator,
                                                       op, sz);
                b->Unit(benchmark::kMillisecond)->UseRealTime();
                if (big)
                    b->Iterations(1);
            }
            for (const char* k : {"MP_calcPixelRetinex", "MP_calcPixelLumRetinex"})
                for (float p0 : {0.0f, 1.0f})
                {
                    auto* b = benchmark::RegisterBenchmark(
                        (std::string(k) + "/p0=" + (p0 > 0.0f ? "1" : "0") + "/" + sz.name).c_str(), BM_Retinex, k,
                        p0, sz);
                    b->Unit(benchmark::kMillisecond)->UseRealTime();
                    if (big)
                        b->Iterations(1);
                }
            auto* s = benchmark::RegisterBenchmark((std::string("RetinexScaleSmoothing/1thread/") + sz.name).c_str(),
                                                   BM_RetinexScaleSmoothing, sz);
            s->Unit(benchmark::kMillisecond)->UseRealTime();
            // The value 1 asks for one OpenCV thread, and 0 is passed on as -1, OpenCV's own
            // default count.
            for (int t : {1, 0})
            {
                auto* g = benchmark::RegisterBenchmark(
                    (std::string("cv::GaussianBlur/sigma127/") + (t == 1 ? "1thread/" : "allthreads/") + sz.name)
                        .c_str(),
                    BM_CvGaussianBlur127, sz, t == 1 ? 1 : -1);
                g->Unit(benchmark::kMillisecond)->UseRealTime();
                if (big)
                    g->Iterations(1);
            }
            auto reg = [&](const char* name, auto make) {
                // The inner lambda runs long after this constructor has returned, so it must hold
                // copies of make and sz; a reference to the loop variable would dangle.
                auto* b = benchmark::RegisterBenchmark((std::string(name) + "/" + sz.name).c_str(),
                                                       [make, sz](benchmark::State& st) { BM_CvTonemap(st, make, sz); });
                b->Unit(benchmark::kMillisecond)->UseRealTime();
                if (big)
                    b->Iterations(1);
            };
            reg("cv::TonemapReinhard", [] { return cv::createTonemapReinhard(); });
            reg("cv::TonemapDrago", [] { return cv::createTonemapDrago(); });
            reg("cv::TonemapMantiuk", [] { return cv::createTonemapMantiuk(); });
        }
    }
} g_registrar;
} // namespace
