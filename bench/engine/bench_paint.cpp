// The selective painter's engine at 24 megapixels (6000 x 4000).
//
// Target: the effects run over the whole image with OriginalBlend alone on a random mask, at 1 and 8
// threads, within 1.5 x of the same masked blend of two CV_16UC3 pictures in OpenCV (the mask widened
// to three channels and its complement made before the timing, so OpenCV's part is the blend itself:
// two weighted products and their sum), timed right after ours with the same thread count. Beside it,
// ImageMagick's "convert source hdr mask -composite" less a run that reads the same three files and
// writes one (two composites a run, from clones, so that the composite stands out from the file
// work).
//
// Reported without a target: the brush at radius 100 and 510 in both shapes, a colour pick (the first
// with the work picture to build, then with it cached), and the flood fill beside cv::floodFill on the
// same mask. Every figure is printed with the one-minute load average.
#include <benchmark/benchmark.h>

#include <FreeImage.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "MP_calc.h"
#include "bench_rounds.h"
#include "paint/MP_paint.h"

namespace
{
constexpr int kW = 6000, kH = 4000;
constexpr double kMP = kW * static_cast<double>(kH) / 1e6;
const char* const kSourceTif = "/tmp/halvero_bench_paint_source.tif";
const char* const kHdrTif = "/tmp/halvero_bench_paint_hdr.tif";
const char* const kMaskTif = "/tmp/halvero_bench_paint_mask.tif";
const char* const kOutTif = "/tmp/halvero_bench_paint_out.tif";

using Image = std::vector<unsigned short>;

void InitEngine()
{
    static bool done = false;
    if (!done)
    {
        MP_UI_Init("", 8);
        MP_UI_SetShowExexcuteKernelOutput(0);
        done = true;
    }
}

// A scene with smooth gradients, a few hard edges and noise, so the brush finds edges to stop at.
Image MakePicture(unsigned seed)
{
    Image img(static_cast<size_t>(kW) * kH * 3);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> noise(-600, 600);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
        {
            const bool block = ((x / 700) + (y / 500)) % 3 == 0;
            for (int c = 0; c < 3; ++c)
            {
                const int base = x * 40000 / kW + y * 15000 / kH + c * 2000 + (block ? 9000 : 0);
                img[(static_cast<size_t>(y) * kW + x) * 3 + c] =
                    static_cast<unsigned short>(std::clamp(base + noise(rng), 0, 65535));
            }
        }
    return img;
}

const Image& Source()
{
    static const Image img = MakePicture(1);
    return img;
}
const Image& Hdr()
{
    static const Image img = MakePicture(2);
    return img;
}
const std::vector<unsigned short>& RandomMask()
{
    static std::vector<unsigned short> m;
    if (m.empty())
    {
        m.resize(static_cast<size_t>(kW) * kH);
        std::mt19937 rng(3);
        for (auto& v : m)
            v = static_cast<unsigned short>(rng() & 0xFFFF);
    }
    return m;
}

void SaveTiff(const char* path, const unsigned short* data, int channels)
{
    FIBITMAP* bm = FreeImage_AllocateT(channels == 3 ? FIT_RGB16 : FIT_UINT16, kW, kH);
    for (int y = 0; y < kH; ++y)
    {
        auto* row = reinterpret_cast<uint16_t*>(FreeImage_GetScanLine(bm, kH - 1 - y));
        std::copy(data + static_cast<size_t>(y) * kW * channels, data + static_cast<size_t>(y + 1) * kW * channels, row);
    }
    FreeImage_Save(FIF_TIFF, bm, path, TIFF_NONE);
    FreeImage_Unload(bm);
}

// ---- the effects run against OpenCV -----------------------------------------------------------------------

void BM_OriginalBlendVsOpenCV(benchmark::State& state)
{
    InitEngine();
    const int threads = static_cast<int>(state.range(0));
    MP_UI_SetIdealThreadCount(threads);
    cv::setNumThreads(threads);
    const Image& source = Source();
    const Image& hdr = Hdr();
    const auto& mask = RandomMask();
    Image result(source.size());

    MP_SP_DATA d;
    d.iImageWidth = d.iMaskWidth = kW;
    d.iImageHeight = d.iMaskHeight = kH;
    d.pSourceImage = source.data();
    d.pHDRImage = hdr.data();
    d.pResultImage = result.data();
    d.apStandardMask[0] = mask.data();
    d.aiStandardActive[0] = 1;
    d.afStandardIntensity[0] = 1.0f;

    const cv::Mat src(kH, kW, CV_16UC3, const_cast<unsigned short*>(source.data()));
    const cv::Mat unprocessed(kH, kW, CV_16UC3, const_cast<unsigned short*>(hdr.data()));
    const cv::Mat m1(kH, kW, CV_16UC1, const_cast<unsigned short*>(mask.data()));
    cv::Mat w3, inv3, a, b, dst;
    cv::merge(std::vector<cv::Mat>{m1, m1, m1}, w3);
    cv::subtract(cv::Scalar::all(65535), w3, inv3);

    auto ours = [&] { return bench::Timed([&] { benchmark::DoNotOptimize(MP_UI_CalcSPEffects(&d)); }); };
    auto peer = [&] {
        return bench::Timed([&] {
            cv::multiply(src, inv3, a, 1.0 / 65535.0);
            cv::multiply(unprocessed, w3, b, 1.0 / 65535.0);
            cv::add(a, b, dst);
        });
    };
    bench::OursThenPeer(state, kMP, ours, peer);
    bench::Record("OriginalBlend x" + std::to_string(threads), state.counters["ms_per_MP"] * kMP);
    bench::Record("OpenCV blend x" + std::to_string(threads), state.counters["cv_ms_per_MP"] * kMP);
}
BENCHMARK(BM_OriginalBlendVsOpenCV)->Arg(1)->Arg(8)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

double RunConvert(const std::string& args)
{
    const std::string cmd = "convert " + args + " " + kOutTif + " > /dev/null 2>&1";
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = std::system(cmd.c_str());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return rc == 0 ? ms : -1.0;
}

void BM_ImageMagickComposite(benchmark::State& state)
{
    if (std::system("command -v convert > /dev/null 2>&1") != 0)
    {
        state.SkipWithError("ImageMagick not installed");
        for (auto _ : state)
        {
        }
        return;
    }
    static bool saved = false;
    if (!saved)
    {
        SaveTiff(kSourceTif, Source().data(), 3);
        SaveTiff(kHdrTif, Hdr().data(), 3);
        SaveTiff(kMaskTif, RandomMask().data(), 1);
        saved = true;
    }
    // Reading and writing 24-megapixel TIFFs takes seconds, more than the composite: one process reads
    // the three files once and composites them kRepeats times from clones, against one that reads the
    // same files and writes the source; the difference over kRepeats is one composite. (Debian's
    // ImageMagick policy keeps pixel caches of this size on disk, and allows no more than two clones.)
    constexpr int kRepeats = 2;
    const std::string files = std::string(kSourceTif) + " " + kHdrTif + " " + kMaskTif;
    std::string composites;
    for (int i = 0; i < kRepeats; ++i)
        composites += " \\( -clone 0-2 -composite \\)";
    double total = 0.0;
    int runs = 0;
    for (auto _ : state)
    {
        const double io = RunConvert(files + " -delete 1--1 -depth 16");
        const double composite = RunConvert(files + composites + " -delete 0--2 -depth 16");
        if (io < 0 || composite < 0)
        {
            state.SkipWithError("convert failed");
            break;
        }
        total += (composite - io) / kRepeats;
        ++runs;
    }
    if (runs > 0)
        bench::Record("ImageMagick composite", total / runs);
}
BENCHMARK(BM_ImageMagickComposite)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- reported figures --------------------------------------------------------------------------------------

void BM_Brush(benchmark::State& state)
{
    InitEngine();
    MP_UI_SetIdealThreadCount(8);
    const int radius = static_cast<int>(state.range(0));
    const int type = static_cast<int>(state.range(1));
    const float size = static_cast<float>(radius) / 510.0f + 0.0001f;
    const Image& source = Source();
    int i = 0;
    double total = 0.0;
    for (auto _ : state)
    {
        // The edge-detect value alternates, so every dab also rebuilds the edge table.
        const double s = bench::Timed([&] {
            MP_UI_CalcSPBrush(type, 2000 + 37 * i, 1500 + 11 * i, kW, kH, source.data(), size, 0.9f,
                              i % 2 ? 0.5f : 0.6f, 0.3f);
        });
        state.SetIterationTime(s);
        total += s;
        ++i;
    }
    bench::Record(std::string("brush ") + (type == 1 ? "rays" : "region") + " r" + std::to_string(radius) +
                      " x8",
                  total / i * 1e3);
}
BENCHMARK(BM_Brush)
    ->Args({100, 1})
    ->Args({100, 2})
    ->Args({510, 1})
    ->Args({510, 2})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_Pick(benchmark::State& state)
{
    InitEngine();
    MP_UI_SetIdealThreadCount(8);
    const Image& source = Source();
    std::vector<unsigned short> mask(static_cast<size_t>(kW) * kH, 0);
    MP_UI_ReleaseCreateMaskBuffer();
    const double first = bench::Timed(
        [&] { MP_UI_CreateMaskAtPos(1, 0, 3000, 2000, kW, kH, 0.3f, mask.data(), source.data()); });
    double total = 0.0;
    int runs = 0;
    for (auto _ : state)
    {
        const double s = bench::Timed(
            [&] { MP_UI_CreateMaskAtPos(1, 0, 1000 + runs, 900, kW, kH, 0.3f, mask.data(), source.data()); });
        state.SetIterationTime(s);
        total += s;
        ++runs;
    }
    bench::Record("pick colour, work picture built x8", first * 1e3);
    bench::Record("pick colour, cached x8", total / runs * 1e3);
}
BENCHMARK(BM_Pick)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FillVsFloodFill(benchmark::State& state)
{
    InitEngine();
    MP_UI_SetIdealThreadCount(8);
    cv::setNumThreads(8);
    // 30 % walls at random: one large maze-like region around the seed.
    std::vector<unsigned short> walls(static_cast<size_t>(kW) * kH);
    std::mt19937 rng(9);
    for (auto& v : walls)
        v = rng() % 100 < 30 ? 60000 : static_cast<unsigned short>(rng() % 20000);
    walls[static_cast<size_t>(2000) * kW + 3000] = 100;
    const unsigned level = 30000;
    // cv::floodFill takes no 16-bit pictures: it fills a float copy of the same mask.
    cv::Mat wallsF;
    cv::Mat(kH, kW, CV_16UC1, walls.data()).convertTo(wallsF, CV_32F);
    std::vector<unsigned short> mask;
    cv::Mat m;
    double ours = 0.0, peer = 0.0;
    int runs = 0;
    for (auto _ : state)
    {
        mask = walls;
        const double s = bench::Timed([&] { MP_UI_FillMaskAtPos(3000, 2000, kW, kH, mask.data(), level + 192); });
        state.SetIterationTime(s);
        ours += s;
        wallsF.copyTo(m);
        const float seed = m.at<float>(2000, 3000);
        peer += bench::Timed([&] {
            cv::floodFill(m, cv::Point(3000, 2000), cv::Scalar(level), nullptr, cv::Scalar(seed),
                          cv::Scalar(static_cast<double>(level) - 1.0 - seed), 4 | cv::FLOODFILL_FIXED_RANGE);
        });
        ++runs;
    }
    bench::Record("fill x8", ours / runs * 1e3);
    bench::Record("cv::floodFill", peer / runs * 1e3);
}
BENCHMARK(BM_FillVsFloodFill)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

struct Report
{
    Report() { bench::Figures(); }
    ~Report()
    {
        const auto& f = bench::Figures();
        std::printf("\n%-40s %10s %8s %7s\n", "step", "ms", "ms/MP", "load1");
        for (const auto& [name, fig] : f)
            std::printf("%-40s %10.1f %8.2f %7.2f\n", name.c_str(), fig.ms, fig.ms / kMP, fig.load);
        for (const char* t : {"1", "8"})
        {
            const auto ours = f.find(std::string("OriginalBlend x") + t), cv = f.find(std::string("OpenCV blend x") + t);
            if (ours != f.end() && cv != f.end())
                std::printf("OriginalBlend x%s: this / OpenCV = %.2f (target <= 1.5)\n", t,
                            ours->second.ms / cv->second.ms);
        }
        const auto im = f.find("ImageMagick composite"), ours = f.find("OriginalBlend x8");
        if (im != f.end() && ours != f.end())
            std::printf("OriginalBlend x8: this / ImageMagick composite = %.3f\n", ours->second.ms / im->second.ms);
        const auto fill = f.find("fill x8"), flood = f.find("cv::floodFill");
        if (fill != f.end() && flood != f.end())
            std::printf("fill: this / cv::floodFill = %.2f\n", fill->second.ms / flood->second.ms);
    }
} g_report;
} // namespace
