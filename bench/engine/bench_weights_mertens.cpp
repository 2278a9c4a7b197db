// OpenCV's exposure fusion (Mertens) on a 5 x 24 MP bracket, for comparison with the weight maps.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/photo.hpp>

#include <chrono>
#include <cmath>
#include <vector>

namespace
{
// Builds five synthetic 8-bit exposures of one wavy scene, then times only the fusion call, so
// neither the rendering nor the creation of the merger counts. The merger and the output image are
// made once, ahead of the loop.
void mertens(benchmark::State& state)
{
    const int w = 6000, h = 4000;
    std::vector<cv::Mat> bracket;
    for (int e = 0; e < 5; ++e)
    {
        cv::Mat m(h, w, CV_8UC3);
        // One stop between neighbours: e = 0 gives 0.25, e = 2 gives 1 and e = 4 gives 4.
        const float gain = std::pow(2.0f, (float)(e - 2));
        for (int y = 0; y < h; ++y)
        {
            unsigned char* row = m.ptr<unsigned char>(y);
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    // Before the gain the value lies in 0.05..0.55, so the brightest exposure
                    // reaches 2.2 and clips to 255 below.
                    const float f = (0.3f + 0.25f * std::sin(0.013f * x * (c + 1) + 0.011f * y)) * gain;
                    row[3 * x + c] = (unsigned char)(std::fmin(f, 1.0f) * 255.0f);
                }
        }
        bracket.push_back(m);
    }
    cv::Ptr<cv::MergeMertens> merge = cv::createMergeMertens();
    cv::Mat out;
    double ms = 0.0;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        merge->process(bracket, out);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    // per megapixel of the 24 MP result (five exposures weighed and fused)
    state.counters["ms/MP"] = ms / static_cast<double>(state.iterations()) / 24.0;
}
BENCHMARK(mertens)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
} // namespace
