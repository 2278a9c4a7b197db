// Point colour filters on a 12 MP RGB16 image at 1 and 8 threads, run by name through the execution
// layer on the processor, each against an OpenCV peer doing comparable per-pixel work on the same
// picture at the same thread count, timed in as many rounds right after ours:
//   - temperature, balance and intensity (table filters) against the per-channel power curve
//     (convertTo CV_32F, cv::pow, back to CV_16U);
//   - the hue-sector palette against cvtColor RGB -> HSV_FULL and back on CV_32FC3;
//   - white balance against cv::transform with a 3 x 3 matrix on CV_16UC3;
// and the colour stages of the RAW adjustment's chain in its order (no peer);
// and the whole RAW adjustment (CalcRAWAdjustOnBuffer) against its own kernel calls made bare.
// Reported per run: ms per megapixel of both, the ratio (ours / OpenCV) and the 1-minute load
// average. Targets on 8 cores: table filters at least 2 x faster than the power curve, the palette
// within 2 x of the HSV round trip, white balance no slower than transform, 8 threads >= 5 x 1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "series/CExposureSeries.h"
#include "postprocessing/CPostProcessing.h"
#include "exposure/CRawModuleValueContainer.h"
#include "MP_calc.h"
#include "bench_engine.h"
#include "bench_rounds.h"
#include "kernels/MP_params.h"
#include "opencl/openclmanager.h"

namespace
{
constexpr int kW = 4000, kH = 3000;

const std::vector<unsigned short>& Picture()
{
    static std::vector<unsigned short> v;
    if (v.empty())
    {
        v.resize(static_cast<size_t>(kW) * kH * 3);
        uint32_t seed = 7;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    seed = seed * 1664525u + 1013904223u;
                    const float base = 0.5f + 0.35f * std::sin(x * 0.004f + 2.1f * c) * std::cos(y * 0.006f);
                    v[(static_cast<size_t>(y) * kW + x) * 3 + c] =
                        static_cast<unsigned short>(base * 60000.0f + static_cast<float>(seed >> 22));
                }
    }
    return v;
}

void FlatCurve(float* row)
{
    for (int i = 0; i < 6; ++i)
    {
        row[2 * i] = 0.2f * static_cast<float>(i);
        row[2 * i + 1] = 1.0f;
    }
}

// A clearly active setting of each filter (none of them neutral, so the dispatcher runs them).
void Rows(const char* name, MP_Params* P)
{
    std::memset(P, 0, sizeof(*P));
    P->loopstep = 1;
    P->previewscalingfactor = 1.0f;
    P->kernel_exponent = 4.0f;
    MP_UI_GetLuminanzConvRGB(&P->lumr, &P->lumg, &P->lumb);
    if (std::strcmp(name, "MP_calcPixelColorTemperature") == 0)
    {
        P->p[0][0] = 0.3f;
        FlatCurve(P->p[1]);
    }
    else if (std::strcmp(name, "MP_calcPixelColorBalance") == 0)
    {
        P->p[0][0] = 0.6f;
        P->p[1][0] = 0.45f;
        P->p[2][0] = 0.55f;
        FlatCurve(P->p[3]);
    }
    else if (std::strcmp(name, "MP_calcPixelColorIntensity") == 0)
    {
        P->p[0][0] = 0.7f;
        FlatCurve(P->p[1]);
    }
    else if (std::strcmp(name, "MP_calcPixelColorPalette") == 0)
    {
        for (int k = 0; k < 8; ++k)
            P->p[k][0] = (k % 2) ? 0.35f : 0.65f;
        FlatCurve(P->p[8]);
    }
    else if (std::strcmp(name, "MP_calcPixelWhitebalance") == 0)
    {
        P->p[0][2] = 0.55f;
        P->p[0][3] = 0.5f;
        P->p[0][4] = 0.42f;
        FlatCurve(P->p[1]);
    }
}

enum Peer
{
    kPowerCurve,
    kHsvRoundTrip,
    kTransform
};

void RunAgainst(benchmark::State& state, const char* name, Peer peer)
{
    bench::StartEngine();
    const int threads = static_cast<int>(state.range(0));
    MP_UI_SetIdealThreadCount(threads);
    cv::setNumThreads(threads);
    std::vector<unsigned short> src = Picture(), dst(src.size());
    const cv::Mat in16(kH, kW, CV_16UC3, src.data());
    cv::Mat in32;
    in16.convertTo(in32, CV_32F, 1.0 / 65535.0);
    const cv::Matx33f m(1.05f, 0.02f, 0.0f, 0.01f, 0.98f, 0.01f, 0.0f, 0.03f, 0.93f);
    cv::Mat a, b, out16;
    MP_Params P;
    const auto ourRound = [&]
    {
        Rows(name, &P);
        MP_UI_SetCalcForceMode(1);
        const double t = bench::Timed(
            [&]
            {
                OpenCLManager::getInstance()->executeKernel(
                    name, kW, kH, reinterpret_cast<float*>(src.data()), reinterpret_cast<float*>(dst.data()),
                    6, 6, &P, -1, 0.0f, 0.0f);
            });
        MP_UI_SetCalcForceMode(0);
        benchmark::DoNotOptimize(dst.data());
        return t;
    };
    const auto peerRound = [&]
    {
        const double t = bench::Timed(
            [&]
            {
                switch (peer)
                {
                case kPowerCurve:
                    in16.convertTo(a, CV_32F, 1.0 / 65535.0);
                    cv::pow(a, 0.8, b);
                    b.convertTo(out16, CV_16U, 65535.0);
                    break;
                case kHsvRoundTrip:
                    cv::cvtColor(in32, a, cv::COLOR_RGB2HSV_FULL);
                    cv::cvtColor(a, b, cv::COLOR_HSV2RGB_FULL);
                    break;
                case kTransform:
                    cv::transform(in16, out16, m);
                    break;
                }
            });
        benchmark::DoNotOptimize(out16.data);
        benchmark::DoNotOptimize(b.data);
        return t;
    };
    bench::OursThenPeer(state, static_cast<double>(kW) * kH / 1e6, ourRound, peerRound);
    cv::setNumThreads(-1);
}

void BM_ColorTemperature(benchmark::State& s)
{
    RunAgainst(s, "MP_calcPixelColorTemperature", kPowerCurve);
}
void BM_ColorBalance(benchmark::State& s)
{
    RunAgainst(s, "MP_calcPixelColorBalance", kPowerCurve);
}
void BM_ColorIntensity(benchmark::State& s)
{
    RunAgainst(s, "MP_calcPixelColorIntensity", kPowerCurve);
}
void BM_ColorPalette(benchmark::State& s)
{
    RunAgainst(s, "MP_calcPixelColorPalette", kHsvRoundTrip);
}
void BM_Whitebalance(benchmark::State& s)
{
    RunAgainst(s, "MP_calcPixelWhitebalance", kTransform);
}

// The colour stages of the RAW adjustment's chain, in its order, in place on one buffer: colour
// temperature, white balance, colour balance, colour intensity, palette, colour in highlights and
// shadows, each active. As in the chain, one parameter block is cleared once and every stage writes
// only its own cells. Timed: the six runs (the buffer is refilled from the picture between rounds).
void BM_RawColourStages(benchmark::State& state)
{
    bench::StartEngine();
    const int threads = static_cast<int>(state.range(0));
    MP_UI_SetIdealThreadCount(threads);
    const std::vector<unsigned short>& src = Picture();
    std::vector<unsigned short> buffer(src.size());
    MP_Params P;
    const auto chain = [&]
    {
        std::memset(&P, 0, sizeof P);
        P.previewscalingfactor = 1.0f;
        MP_UI_GetLuminanzConvRGB(&P.lumr, &P.lumg, &P.lumb);
        P.kernel_exponent = MP_UI_GetKernelExponent();
        P.loopstep = MP_UI_GetLoopstep();
        const auto run = [&](const char* name)
        {
            OpenCLManager::getInstance()->executeKernel(name, kW, kH, reinterpret_cast<float*>(buffer.data()),
                                                        reinterpret_cast<float*>(buffer.data()), 6, 6, &P, -1,
                                                        0.0f, 1.0f);
        };
        MP_UI_SetCalcForceMode(1);
        P.p[0][0] = 0.42f; // temperature
        FlatCurve(P.p[1]);
        run("MP_calcPixelColorTemperature");
        P.p[0][2] = 0.52f; // red, green, blue
        P.p[0][3] = 0.5f;
        P.p[0][4] = 0.47f;
        run("MP_calcPixelWhitebalance");
        P.p[0][0] = 0.5f + 0.5f * (0.6f - 0.5f); // cyan-red, magenta-green, yellow-blue
        P.p[1][0] = 0.5f + 0.5f * (0.45f - 0.5f);
        P.p[2][0] = 0.5f + 0.5f * (0.55f - 0.5f);
        run("MP_calcPixelColorBalance");
        P.p[0][0] = 0.65f; // intensity
        FlatCurve(P.p[1]);
        run("MP_calcPixelColorIntensity");
        const float palette[8] = {0.6f, 0.45f, 0.55f, 0.4f, 0.6f, 0.5f, 0.45f, 0.58f};
        for (int k = 0; k < 8; ++k)
            P.p[k][0] = palette[k];
        run("MP_calcPixelColorPalette");
        P.p[0][0] = 0.6f; // colour in highlights, in shadows
        P.p[1][0] = 0.4f;
        run("MP_calcPixelColorLightShadow");
        MP_UI_SetCalcForceMode(0);
    };
    buffer = src;
    chain(); // untimed: first touches
    double total = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        buffer = src;
        state.ResumeTiming();
        const double t = bench::Timed(chain);
        benchmark::DoNotOptimize(buffer.data());
        total += t;
        state.SetIterationTime(t);
    }
    state.counters["ms_per_MP"] = total / static_cast<double>(state.iterations()) /
                                  (static_cast<double>(kW) * kH / 1e6) * 1e3;
    state.counters["load1"] = bench::LoadAverage();
}
} // namespace

#define HALVERO_COLOUR_BENCH(fn)                                                                             \
    BENCHMARK(fn)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15)
HALVERO_COLOUR_BENCH(BM_ColorTemperature);
HALVERO_COLOUR_BENCH(BM_ColorBalance);
HALVERO_COLOUR_BENCH(BM_ColorIntensity);
HALVERO_COLOUR_BENCH(BM_ColorPalette);
HALVERO_COLOUR_BENCH(BM_Whitebalance);
HALVERO_COLOUR_BENCH(BM_RawColourStages);

// The RAW adjustment chain over 1 and 24 MP with the default record (no stage runs: what the chain
// costs on its own) and a typical one (noise, colour clouds, sharpening 0.3, clarity 0.2, aberration,
// temperature, lens 0.55), at 1 and 8 threads and on PoCL's processor device (mode 2). Against it, as
// the peer, the same kernel calls with the same cells made bare through the execution layer. Reported:
// ms per megapixel of both, the ratio (chain / bare; target at most 1.05; 0 for the default record,
// which calls no kernel), each stage's ms per megapixel (st<n>_<kernel>) and the 1-minute load average.
namespace
{
struct SBareCall
{
    std::string strName;
    MP_Params sParams;
};
std::vector<SBareCall> g_rawCalls;
std::vector<std::chrono::steady_clock::time_point> g_rawStamps;

bool RecordRawCall(const SPostProcessingCall& call)
{
    g_rawCalls.push_back({call.name, *call.params});
    return true;
}

bool StampRawCall(const SPostProcessingCall&)
{
    g_rawStamps.push_back(std::chrono::steady_clock::now());
    return true;
}

SRawModuleData RawRecord(bool typical)
{
    static const CRawModuleValueContainer tables(nullptr);
    SRawModuleData d = RawModuleDefaultData(tables);
    if (typical)
    {
        d.SetValue(SRawModuleData::eDENOISE_NOISE, 0.3f);
        d.SetValue(SRawModuleData::eDENOISE_COLORCLOUDS, 0.4f);
        d.SetValue(SRawModuleData::eDENOISE_SHARPEN, 0.3f);
        d.SetValue(SRawModuleData::eDETAIL_CLARITY, 0.2f);
        d.SetValue(SRawModuleData::eCOLOR_ABERRATION, 0.3f);
        d.SetValue(SRawModuleData::eWHITEBALANCE_TEMPERATURE, 0.42f);
        d.SetValue(SRawModuleData::eDISTORTION_LENS, 0.55f);
    }
    return d;
}

// range(0): 0 default, 1 typical record; range(1): megapixels; range(2): 1 or 8 threads, 0 PoCL.
void BM_RawAdjustChain(benchmark::State& state)
{
    bench::StartEngine();
    const bool typical = state.range(0) != 0;
    const int mp = static_cast<int>(state.range(1));
    const int threads = static_cast<int>(state.range(2));
    const unsigned w = mp == 1 ? 1224u : 6000u;
    const unsigned h = mp == 1 ? 817u : 4000u;
    const double mpx = static_cast<double>(w) * h / 1e6;
    const int mode = MP_UI_GetCalcMode(), force = MP_UI_GetCalcForceMode();
    // The chain runs without the kernel log; so does its peer.
    const int kernelLog = MP_UI_GetShowExexcuteKernelOutput();
    MP_UI_SetShowExexcuteKernelOutput(0);
    if (threads == 0)
    {
        if (!OpenCLManager::getInstance()->setUpCpuDevice())
        {
            MP_UI_SetShowExexcuteKernelOutput(kernelLog);
            state.SkipWithError("no OpenCL device");
            return;
        }
        MP_UI_SetCalcMode(2);
        MP_UI_SetCalcForceMode(2);
        MP_UI_SetIdealThreadCount(8);
    }
    else
    {
        MP_UI_SetCalcMode(1);
        MP_UI_SetCalcForceMode(1);
        MP_UI_SetIdealThreadCount(threads);
    }
    std::vector<unsigned short> src(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<unsigned short>((i * 2654435761u >> 7) & 0xFFFF) / 4 + 16000;
    std::vector<unsigned short> buffer = src;
    CExposureSeries series;
    series.m_uiWidth = w;
    series.m_uiHeight = h;
    const SRawModuleData d = RawRecord(typical);
    const auto chain = [&]
    {
        series.CalcRAWAdjustOnBuffer(d.sData, w, h, buffer.data(), buffer.data(), -1, 0.0f, 1.0f, 1.0f);
    };
    // The chain's calls, once, to make bare.
    g_rawCalls.clear();
    SetPostProcessingKernelHook(RecordRawCall);
    chain();
    SetPostProcessingKernelHook(nullptr);
    const std::vector<SBareCall> calls = g_rawCalls;
    const auto bare = [&]
    {
        for (const SBareCall& c : calls)
        {
            MP_Params P = c.sParams;
            OpenCLManager::getInstance()->executeKernel(c.strName.c_str(), w, h,
                                                        reinterpret_cast<float*>(buffer.data()),
                                                        reinterpret_cast<float*>(buffer.data()), 6, 6, &P, -1,
                                                        0.0f, 1.0f, true, true);
        }
    };
    const auto round = [&](auto side)
    {
        buffer = src;
        return bench::Timed(side);
    };
    bench::WarmUp([&] { return round(bare); }, 0.3);
    bench::WarmUp([&] { return round(chain); }, 0.3);
    std::vector<double> chainTimes, bareTimes;
    std::vector<double> stages(calls.size(), 0.0);
    for (auto _ : state)
    {
        buffer = src;
        g_rawStamps.clear();
        SetPostProcessingKernelHook(StampRawCall);
        const auto t0 = std::chrono::steady_clock::now();
        chain();
        const auto t1 = std::chrono::steady_clock::now();
        SetPostProcessingKernelHook(nullptr);
        const double t = std::chrono::duration<double>(t1 - t0).count();
        chainTimes.push_back(t);
        state.SetIterationTime(t);
        for (size_t i = 0; i < g_rawStamps.size() && i < stages.size(); ++i)
        {
            const auto end = i + 1 < g_rawStamps.size() ? g_rawStamps[i + 1] : t1;
            stages[i] += std::chrono::duration<double>(end - g_rawStamps[i]).count();
        }
        bareTimes.push_back(round(bare));
    }
    const double chainMedian = bench::Median(chainTimes), bareMedian = bench::Median(bareTimes);
    state.counters["ms_per_MP"] = chainMedian / mpx * 1e3;
    state.counters["bare_ms_per_MP"] = bareMedian / mpx * 1e3;
    // The default record runs no kernel: there is no peer to compare with.
    state.counters["ratio"] = !calls.empty() && bareMedian > 0.0 ? chainMedian / bareMedian : 0.0;
    for (size_t i = 0; i < stages.size(); ++i)
        state.counters["st" + std::to_string(i) + "_" + calls[i].strName.substr(12)] =
            stages[i] / static_cast<double>(state.iterations()) / mpx * 1e3;
    state.counters["load1"] = bench::LoadAverage();
    MP_UI_SetCalcMode(mode);
    MP_UI_SetCalcForceMode(force);
    MP_UI_SetShowExexcuteKernelOutput(kernelLog);
}
} // namespace

BENCHMARK(BM_RawAdjustChain)
    ->ArgsProduct({{0, 1}, {1, 24}, {1, 8, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
