// Merge of a synthetic 5 x 24 MP bracket: weight normalisation plus the 16-bit fusion in the series'
// row bands on up to 32 threads (discrete, metric-weighted, integral), the 32-bit fusion, and OpenCV's
// exposure fusion on the same bracket. An external enfuse is timed when one is installed.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/photo.hpp>

#include <FreeImage.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "MP_calc.h"
#include "hdr/MP_calc_hdr_fusion.h"
#include "hdr/MP_calc_hdr_weights.h"

namespace
{
constexpr int kW = 6000, kH = 4000, kV = 5;

// Owns every buffer of the synthetic series. The data member holds raw pointers into these
// vectors, so none of them may be resized or reassigned once TheBracket has filled it in.
struct Bracket
{
    std::vector<std::vector<uint16_t>> img, wmap;
    std::vector<std::vector<int16_t>> mmap;
    std::vector<uint16_t> result;
    MP_HDR_DATA data;
    std::vector<std::string> tiffs;
};

Bracket& TheBracket()
{
    // The initialiser runs once, on the first call, and the object is never deleted. The
    // benchmarks call this before their timed loops, so engine start, image synthesis and TIFF
    // writing stay out of the figures.
    static Bracket* b = []
    {
        MP_UI_Init("", static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
        std::fill(MP_mwtemp_table, MP_mwtemp_table + MP_TABLE_SIZE, int16_t(0));
        auto* br = new Bracket;
        const int n = kW * kH;
        br->img.assign(kV, std::vector<uint16_t>(static_cast<size_t>(n) * 3));
        br->wmap.assign(kV, std::vector<uint16_t>(n));
        br->mmap.assign(kV, std::vector<int16_t>(n, 0));
        // Gamma 2.2 encoding table of the clipped linear value.
        std::vector<uint16_t> enc(65536);
        // One pow per 16-bit code instead of one for each of the 360 million samples (24 million
        // pixels, 3 channels, 5 exposures). A linear value of one half, index 32767, encodes to
        // about 47,800.
        for (int i = 0; i < 65536; ++i)
            enc[i] = static_cast<uint16_t>(std::pow(i / 65535.0, 1.0 / 2.2) * 65535.0);
        for (int i = 0; i < kV; ++i)
        {
            // The exposures lie two stops apart, from -4 to +4 stops, which gives gains of 1/16,
            // 1/4, 1, 4 and 16.
            const double gain = std::exp2(-4.0 + 2.0 * i);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                {
                    const size_t p = static_cast<size_t>(y) * kW + x;
                    // A scene of about 12 stops: a horizontal ramp with a ripple and coloured bands.
                    const double base = std::exp2(-9.0 + 12.0 * x / kW + 0.5 * std::sin(y * 0.01));
                    const double chan[3] = {1.0, 0.8 + 0.2 * std::sin(x * 0.003),
                                            0.6 + 0.3 * std::cos(y * 0.002)};
                    int sum = 0;
                    for (int c = 0; c < 3; ++c)
                    {
                        // Clipping imitates an overexposed sensor and keeps the table index at
                        // 65535 or below. Near the right edge the base is about 8: at gain 1/4
                        // that gives 2 and clips in the first channel, while at gain 1/16 it gives
                        // 0.5 and survives. So only the darkest exposure holds detail there.
                        const double lin = std::min(1.0, base * chan[c] * gain);
                        const uint16_t s = enc[static_cast<int>(lin * 65535.0)];
                        br->img[i][3 * p + c] = s;
                        sum += s;
                    }
                    const double m = sum / (3.0 * 65535.0);
                    // A parabola over the mean brightness m that favours mid-tones: m = 0.5 gives
                    // 65535, m = 0.25 gives 49151, and black or white gives 1. Adding 1 after
                    // scaling by 65534 keeps every weight above zero and still within 16 bits.
                    br->wmap[i][p] = static_cast<uint16_t>(
                        static_cast<int>((1.0 - (2 * m - 1) * (2 * m - 1)) * 65534) + 1);
                }
        }
        br->result.assign(static_cast<size_t>(n) * 3, 0);
        // Clears the fields that are not set below, among them hdrbitmap, which stays null until
        // BM_Fusion32 lends it a bitmap.
        std::memset(&br->data, 0, sizeof(br->data));
        br->data.width = kW;
        br->data.height = kH;
        for (int i = 0; i < kV; ++i)
        {
            br->data.picture[i] = br->img[i].data();
            br->data.weightmap[i] = br->wmap[i].data();
            br->data.manualweightmap[i] = br->mmap[i].data();
        }
        br->data.hdrpicture = br->result.data();
        br->data.hdrdynamic = 0.5f;
        br->data.previewscalingfactor = 1.0f;
        // The same bracket as 16-bit TIFFs for external tools.
        for (int i = 0; i < kV; ++i)
        {
            FIBITMAP* bm = FreeImage_AllocateT(FIT_RGB16, kW, kH);
            for (int y = 0; y < kH; ++y)
            {
                // FreeImage keeps its scanlines bottom-up, so image row 0 goes to scanline 3999.
                auto* row = reinterpret_cast<uint16_t*>(FreeImage_GetScanLine(bm, kH - 1 - y));
                std::copy(br->img[i].begin() + static_cast<size_t>(y) * kW * 3,
                          br->img[i].begin() + static_cast<size_t>(y + 1) * kW * 3, row);
            }
            const std::string path = "/tmp/halvero_bench_bracket_" + std::to_string(i) + ".tif";
            FreeImage_Save(FIF_TIFF, bm, path.c_str(), TIFF_NONE);
            FreeImage_Unload(bm);
            br->tiffs.push_back(path);
        }
        return br;
    }();
    return *b;
}

std::map<std::string, double>& Times()
{
    static auto* t = new std::map<std::string, double>; // outlives the report at exit
    return *t;
}

// A name recorded again replaces its earlier figure, so under repetitions the last one is
// reported.
void Record(const std::string& name, double ms)
{
    Times()[name] = ms;
}

// Row bands y = trunc(height * n / count), at most 32 jobs at once.
template <class F> void RunBands(int count, F f)
{
    // Each band ends with the same formula the next one starts with, so truncation leaves no gap
    // and no overlap: with 256 bands the first two cover rows 0 to 15 and 15 to 31, ends excluded.
    // The lambda copies n because the loop goes on changing it. All threads of a batch are joined
    // before the next batch starts, and before the function returns.
    for (int batch = 0; batch < count; batch += 32)
    {
        std::vector<std::thread> jobs;
        for (int n = batch; n < std::min(count, batch + 32); ++n)
            jobs.emplace_back(
                [=]
                {
                    f(static_cast<int>(static_cast<int64_t>(kH) * n / count),
                      static_cast<int>(static_cast<int64_t>(kH) * (n + 1) / count));
                });
        for (auto& j : jobs)
            j.join();
    }
}

void BM_NormalizeFusion16(benchmark::State& state)
{
    Bracket& b = TheBracket();
    const float multiplier = static_cast<float>(state.range(0));
    // These settings belong to the engine and not to the bracket, so they outlast this benchmark;
    // each benchmark that depends on the multiplier sets it itself.
    MP_UI_SetIntegralHDRMultiplier(multiplier);
    MP_UI_SetIntegralHDRFusionMetric(3);
    MP_UI_SetHDRNormalizeMode(0);
    double total = 0.0;
    int runs = 0;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        // RunBands returns only when all its threads have joined, so the fusion starts on
        // completely normalised weights. Starting and joining the threads is part of the measured
        // time.
        RunBands(32, [&](int y0, int y1) { MP_UI_normalizeWeightmaps(&b.data, y0, y1, 1); });
        // A multiplier of 1 or more cuts the image into 256 bands of 15 or 16 rows, run in eight
        // batches; 0 uses 64 bands of 62 or 63 rows in two batches.
        RunBands(multiplier >= 1.0f ? 256 : 64,
                 [&](int y0, int y1) { MP_UI_calcHDRfusionIntegral(&b.data, y0, y1); });
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
    }
    Record("normalise + fusion16 x" + std::to_string(state.range(0)), total / runs);
}
BENCHMARK(BM_NormalizeFusion16)
    ->Arg(0)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
// Registered apart from the others so that this multiplier runs one iteration instead of two.
BENCHMARK(BM_NormalizeFusion16)->Arg(31)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_Fusion32(benchmark::State& state)
{
    Bracket& b = TheBracket();
    MP_UI_SetIntegralHDRMultiplier(0.0f);
    FIBITMAP* bm = FreeImage_AllocateT(FIT_RGBF, kW, kH);
    b.data.hdrbitmap = bm;
    double total = 0.0;
    int runs = 0;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        // One call covers all rows, in contrast to the row bands of the 16-bit fusion.
        MP_UI_calcHDRfusionIntegralf32toFiBitmap(&b.data, 0, kH, 4);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
    }
    // The bracket is shared by all benchmarks, so the pointer is cleared before the bitmap is
    // freed; otherwise it would dangle.
    b.data.hdrbitmap = nullptr;
    FreeImage_Unload(bm);
    Record("fusion32 discrete", total / runs);
}
BENCHMARK(BM_Fusion32)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_MergeMertens(benchmark::State& state)
{
    Bracket& b = TheBracket();
    std::vector<cv::Mat> images;
    for (int i = 0; i < kV; ++i)
    {
        cv::Mat m(kH, kW, CV_8UC3);
        // Keeps the high byte of each sample, so 65535 becomes 255 and 47,800 becomes 186. The
        // single index across all rows works because a freshly allocated cv::Mat has no padding
        // between rows.
        for (size_t p = 0; p < static_cast<size_t>(kW) * kH * 3; ++p)
            m.data[p] = static_cast<uint8_t>(b.img[i][p] >> 8);
        images.push_back(m);
    }
    cv::setNumThreads(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    auto merge = cv::createMergeMertens();
    double total = 0.0;
    int runs = 0;
    for (auto _ : state)
    {
        // A new, empty result for each iteration, so allocating the output counts towards the
        // merge time.
        cv::Mat out;
        const auto t0 = std::chrono::steady_clock::now();
        merge->process(images, out);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
        benchmark::DoNotOptimize(out.data);
    }
    Record("OpenCV MergeMertens", total / runs);
}
BENCHMARK(BM_MergeMertens)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_Enfuse(benchmark::State& state)
{
    Bracket& b = TheBracket();
    if (std::system("command -v enfuse > /dev/null 2>&1") != 0)
    {
        // After this call the loop below does no iterations. Returning before Record leaves enfuse
        // out of Times, which makes the report print "skipped" in its column.
        state.SkipWithError("enfuse not installed");
        for (auto _ : state)
        {
        }
        return;
    }
    std::string cmd = "enfuse -o /tmp/halvero_bench_enfuse.tif";
    // The inputs are appended from darkest to brightest. The figure for enfuse also includes
    // starting the process, reading the five TIFFs and writing the result, whereas the other
    // merges work in memory.
    for (const auto& t : b.tiffs)
        cmd += " " + t;
    cmd += " > /dev/null 2>&1";
    double total = 0.0;
    int runs = 0;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        if (std::system(cmd.c_str()) != 0)
            state.SkipWithError("enfuse failed");
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
    }
    Record("enfuse", total / runs);
}
BENCHMARK(BM_Enfuse)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Printed after the run: every timing and its ratio to the external merges.
struct Report
{
    // Runs when static objects are destroyed, after main has returned and every benchmark has
    // recorded its time. Rows come out in name order, since the map is sorted.
    ~Report()
    {
        const auto& t = Times();
        std::printf("\n%-32s %12s %14s %10s\n", "merge", "ms", "Mertens/this", "enfuse/this");
        const auto mertens = t.find("OpenCV MergeMertens");
        const auto enfuse = t.find("enfuse");
        for (const auto& [name, ms] : t)
        {
            std::printf("%-32s %12.1f", name.c_str(), ms);
            // A ratio above 1 means this row is faster: 3000 ms for Mertens against 150 ms here
            // prints 20.00, and the Mertens row itself prints 1.00. When a filter left the
            // reference benchmark out, there is nothing to divide and a placeholder is printed.
            if (mertens != t.end())
                std::printf(" %14.2f", mertens->second / ms);
            else
                std::printf(" %14s", "-");
            if (enfuse != t.end())
                std::printf(" %10.2f\n", enfuse->second / ms);
            else
                std::printf(" %10s\n", "skipped");
        }
    }
} g_report;
} // namespace
