// Hue shift, hue exposure and HSL at non-neutral rows on a 12 MP RGB16 image and on the 512 x 512
// panel, at 1 and 8 threads, through the processor dispatcher. The same run times as many rounds of
// OpenCV's HSV round trip, after ours, at the same thread count on the same picture: 16-bit to
// CV_32FC3, RGB to HSV_FULL and back, and back to 16 bits. Reported per run: ms per megapixel of
// both, the ratio (ours / OpenCV) and the 1-minute load average. Targets on 8 cores: hue shift within
// 2 x of the round trip, 8 threads at least 5 x faster than 1.
#include <benchmark/benchmark.h>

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
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_params.h"

namespace
{
std::vector<unsigned short> Picture(int w, int h)
{
    return bench::WavyPicture(w, h, {77u, 0.5f, 0.4f, 0.007f, 0.011f, 22, 2.1f, 1.0f});
}

// Non-neutral rows: every sector slider away from the middle; HSL with a flat mask.
void Rows(const char* name, MP_Params* P)
{
    std::memset(P, 0, sizeof(*P));
    P->loopstep = 1;
    P->previewscalingfactor = 1.0f;
    MP_UI_GetLuminanzConvRGB(&P->lumr, &P->lumg, &P->lumb);
    const float six[6] = {0.62f, 0.41f, 0.7f, 0.35f, 0.58f, 0.45f};
    for (int k = 0; k < 6; ++k)
        P->p[k][0] = six[k];
    if (std::strcmp(name, "MP_calcPixelHSL") == 0)
    {
        P->p[0][0] = 0.6f;
        P->p[1][0] = 0.55f;
        P->p[2][0] = 0.45f;
        for (int i = 0; i < 6; ++i)
        {
            P->p[3][2 * i] = 0.2f * static_cast<float>(i);
            P->p[3][2 * i + 1] = 1.0f;
        }
    }
}

void RunAgainstHsvRoundTrip(benchmark::State& state, const char* name, int w, int h)
{
    bench::StartEngine();
    const int threads = static_cast<int>(state.range(0));
    MP_UI_SetIdealThreadCount(threads);
    cv::setNumThreads(threads);
    std::vector<unsigned short> src = Picture(w, h), dst(src.size());
    cv::Mat in16(h, w, CV_16UC3, src.data()), f32, hsv, back, out16;
    MP_Params P;
    const auto ourRound = [&]
    {
        Rows(name, &P);
        const double t = bench::Timed(
            [&]
            {
                MP_UI_executeKernel(name, static_cast<unsigned>(w), static_cast<unsigned>(h), src.data(),
                                    dst.data(), 6, 6, &P, -1, 0.0f, 0.0f);
            });
        benchmark::DoNotOptimize(dst.data());
        return t;
    };
    const auto peerRound = [&]
    {
        const double t = bench::Timed(
            [&]
            {
                in16.convertTo(f32, CV_32FC3, 1.0 / 65535.0);
                cv::cvtColor(f32, hsv, cv::COLOR_RGB2HSV_FULL);
                cv::cvtColor(hsv, back, cv::COLOR_HSV2RGB_FULL);
                back.convertTo(out16, CV_16UC3, 65535.0);
            });
        benchmark::DoNotOptimize(out16.data);
        return t;
    };
    bench::OursThenPeer(state, static_cast<double>(w) * h / 1e6, ourRound, peerRound);
    cv::setNumThreads(-1);
}

void BM_HueShift(benchmark::State& state)
{
    RunAgainstHsvRoundTrip(state, "MP_calcPixelHueShift", 4000, 3000);
}
void BM_HueShiftPanel(benchmark::State& state)
{
    RunAgainstHsvRoundTrip(state, "MP_calcPixelHueShift", 512, 512);
}
void BM_HueExpose(benchmark::State& state)
{
    RunAgainstHsvRoundTrip(state, "MP_calcPixelHueExpose", 4000, 3000);
}
void BM_HueExposePanel(benchmark::State& state)
{
    RunAgainstHsvRoundTrip(state, "MP_calcPixelHueExpose", 512, 512);
}
void BM_HSL(benchmark::State& state)
{
    RunAgainstHsvRoundTrip(state, "MP_calcPixelHSL", 4000, 3000);
}
void BM_HSLPanel(benchmark::State& state)
{
    RunAgainstHsvRoundTrip(state, "MP_calcPixelHSL", 512, 512);
}
} // namespace

BENCHMARK(BM_HueShift)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_HueShiftPanel)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_HueExpose)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_HueExposePanel)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_HSL)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_HSLPanel)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
