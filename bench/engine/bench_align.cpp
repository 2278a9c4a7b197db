// Alignment on a 24 MP synthetic bracket: threshold bitmaps, every builder at the four quality rows in
// both resampling modes, the shift-rotate-zoom job, four exposures aligned at once on worker threads,
// and OpenCV's median-threshold shift search on the same data.
#include "bench_scene.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/photo.hpp>

#include "align/MP_align.h"
#include "MP_calc.h"
#include "align/MP_calc_hdr_mtb.h"

namespace
{
using bench::Hash;
using bench::Noise;
constexpr int kW = 6000, kH = 4000;

// Scene radiance at (x, y); gain sets the exposure, clipped like a sensor.
void Scene(float x, float y, float gain, unsigned short* px)
{
    // The weights add up to 1, so v stays within the range of Noise itself.
    const float v =
        0.5f * Noise(x, y, 14.0f, 1) + 0.3f * Noise(x, y, 61.0f, 2) + 0.2f * Noise(x, y, 300.0f, 3);
    // The cap at 1 keeps the largest sample at 65000, inside 16 bits. With v = 0.5, a gain of 1
    // gives g of about 0.5 and a pixel near (30000, 32500, 26000); a gain of 0.5 halves all three.
    const float g = std::min(1.0f, (0.05f + 0.9f * v) * gain);
    px[0] = (unsigned short)(g * 60000.0f);
    px[1] = (unsigned short)(g * 65000.0f);
    px[2] = (unsigned short)(g * 52000.0f);
}

// Both pictures hold three 16-bit samples per pixel; the reference holds one byte per pixel, the
// smoothed threshold bitmap of the master that is handed to every builder.
struct Bracket
{
    std::vector<unsigned short> master, exposure;
    std::vector<unsigned char> reference;
};

// The master at full exposure; the exposure one stop darker, moved by a small rotation, zoom, shift
// and a gentle local warp.
const Bracket& Data()
{
    // Built once, on the first call, and kept until the process ends. Each benchmark calls Data()
    // before its loop, so this cost stays out of the times.
    static Bracket* b = []
    {
        MP_UI_Init("", (int)std::thread::hardware_concurrency());
        Bracket* d = new Bracket;
        d->master.resize((size_t)kW * kH * 3);
        d->exposure.resize((size_t)kW * kH * 3);
        const float a = 0.15f * 3.14159265f / 180.0f, s = 1.002f, ca = std::cos(a), sa = std::sin(a);
        std::vector<std::thread> threads;
        // hardware_concurrency may return 0 when the count is unknown; one thread then fills
        // everything.
        const int n = std::max(1u, std::thread::hardware_concurrency());
        for (int t = 0; t < n; ++t)
            threads.emplace_back(
                [=]
                {
                    // Rows are dealt out in turn: with n = 8, thread 3 fills rows 3, 11, 19 and so
                    // on. No two threads write the same pixel, so no lock is needed.
                    for (int y = t; y < kH; y += n)
                        for (int x = 0; x < kW; ++x)
                        {
                            const size_t i = ((size_t)y * kW + x) * 3;
                            Scene((float)x, (float)y, 1.0f, &d->master[i]);
                            const float dx = x - kW * 0.5f, dy = y - kH * 0.5f;
                            // The mapping runs backwards, from a pixel of the exposure to the
                            // scene point it shows, so every pixel gets a value and no holes
                            // appear. The centre pixel (3000, 2000) maps to (3009, 1995), and the
                            // warp then moves it to about (3009.3, 1994.0). The second warp line
                            // already uses the shifted u.
                            float u = kW * 0.5f + (dx * ca + dy * sa) / s + 9.0f;
                            float v = kH * 0.5f + (-dx * sa + dy * ca) / s - 5.0f;
                            u += 1.0f * std::sin(v / 700.0f);
                            v += 1.0f * std::cos(u / 900.0f);
                            Scene(u, v, 0.5f, &d->exposure[i]);
                        }
                });
        // The bitmap below reads the finished master, so all rows must be written first.
        for (auto& t : threads)
            t.join();
        d->reference.resize((size_t)kW * kH);
        std::vector<unsigned char> scratch((size_t)kW * kH);
        MP_convertToMTB(d->master.data(), d->reference.data(), kW, kH, nullptr, nullptr, nullptr);
        // The smoothing leaves its result in the reference; scratch is only working space and is
        // dropped afterwards.
        MP_smoothMTB(2, kW, kH, d->reference.data(), scratch.data());
        return d;
    }();
    return *b;
}

void BM_BitmapBuild(benchmark::State& state)
{
    const Bracket& d = Data();
    std::vector<unsigned char> mtb((size_t)kW * kH);
    for (auto _ : state)
        MP_convertToMTB(d.exposure.data(), mtb.data(), kW, kH, nullptr, nullptr, nullptr);
}
BENCHMARK(BM_BitmapBuild)->Unit(benchmark::kMillisecond);

void BM_BitmapSmooth(benchmark::State& state)
{
    const Bracket& d = Data();
    std::vector<unsigned char> mtb((size_t)kW * kH), scratch((size_t)kW * kH);
    MP_convertToMTB(d.exposure.data(), mtb.data(), kW, kH, nullptr, nullptr, nullptr);
    // The bitmap is not rebuilt between passes, so from the second pass on the input has already
    // been smoothed.
    for (auto _ : state)
        MP_smoothMTB(2, kW, kH, mtb.data(), scratch.data());
}
BENCHMARK(BM_BitmapSmooth)->Unit(benchmark::kMillisecond);

// These values are passed as benchmark arguments and show up as numbers in the run names, so
// inserting an entry in the middle renumbers the runs after it.
enum Kind
{
    kShift,
    kRotate,
    kZoom,
    kDetail,
    kMicro,
    kJob28
};

// The builder changes img in place, while the master and reference are only read. The values
// written to the local variables are thrown away; the caller sees just the return code.
int RunBuilder(int kind, unsigned char* work, const Bracket& d, unsigned short* img, int interp)
{
    float c0 = 0, c1 = 0;
    int l, t, r, b;
    switch (kind)
    {
    case kShift:
        return MP_UI_buildAlignmentScroll(work, d.master.data(), img, kW, kH, &c0, 0.0f, 1.0f, &c1, &l, &t,
                                          &r, &b, d.reference.data());
    case kRotate:
        return MP_UI_buildAlignmentRotate(1, work, d.master.data(), img, kW, kH, interp, &c0, &c1, &l, &t, &r,
                                          &b, d.reference.data());
    case kZoom:
        return MP_UI_buildAlignmentZoom(1, work, d.master.data(), img, kW, kH, interp, &c0, &c1, &l, &t, &r,
                                        &b, d.reference.data());
    case kDetail:
        return MP_UI_buildAlignmentDetail(work, d.master.data(), img, kW, kH, interp, 0.5f, 1.0f, 0.9f, 64,
                                          &c0, &c1, d.reference.data());
    case kMicro:
        return MP_UI_buildAlignmentMicroDetail(work, d.master.data(), img, kW, kH, interp, &c0, &c1,
                                               d.reference.data());
    default:
    {
        // Job 28: shift twice, then rotation, then zoom, each from the previous result.
        RunBuilder(kShift, work, d, img, interp);
        RunBuilder(kShift, work, d, img, interp);
        RunBuilder(kRotate, work, d, img, interp);
        // Only the zoom's code is returned; those of the three steps before it are dropped.
        return RunBuilder(kZoom, work, d, img, interp);
    }
    }
}

// Arguments: builder kind, quality row, interpolation.
void BM_Builder(benchmark::State& state)
{
    const Bracket& d = Data();
    const int kind = (int)state.range(0);
    // This setting lives in the engine and not in the call, so it must be made before the builder
    // runs, and it stays in force until the next benchmark sets its own.
    MP_UI_SetAlignQualityValues((unsigned)state.range(1));
    const int interp = (int)state.range(2);
    std::vector<unsigned char> work((size_t)kW * kH * 8);
    std::vector<unsigned short> img(d.exposure.size());
    int code = 0;
    for (auto _ : state)
    {
        // The builder overwrites img, so each pass needs a fresh copy, or it would align a picture
        // that is already aligned. The 144 MB copy is kept out of the time.
        state.PauseTiming();
        std::memcpy(img.data(), d.exposure.data(), img.size() * 2);
        state.ResumeTiming();
        code = RunBuilder(kind, work.data(), d, img.data(), interp);
    }
    state.counters["code"] = code;
}
// The shift runs with interpolation 0 only, since its builder takes no such argument. The three
// products give 4 + 32 + 2 = 38 runs.
BENCHMARK(BM_Builder)
    ->ArgNames({"kind", "quality", "interp"})
    ->ArgsProduct({{kShift}, {0, 1, 2, 3}, {0}})
    ->ArgsProduct({{kRotate, kZoom, kDetail, kMicro}, {0, 1, 2, 3}, {0, 1}})
    ->ArgsProduct({{kJob28}, {1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Four exposures aligned at once, one worker thread and one work buffer each (job 28, quality 1).
void BM_FourAtOnce(benchmark::State& state)
{
    const Bracket& d = Data();
    MP_UI_SetAlignQualityValues(1);
    const int interp = (int)state.range(0);
    // Separate buffers let the threads run without locks; they share only the read-only bracket.
    // Together they take 4 * (192 + 144) MB, about 1.3 GB.
    std::vector<std::vector<unsigned char>> work(4, std::vector<unsigned char>((size_t)kW * kH * 8));
    std::vector<std::vector<unsigned short>> img(4, std::vector<unsigned short>(d.exposure.size()));
    for (auto _ : state)
    {
        state.PauseTiming();
        for (auto& i : img)
            std::memcpy(i.data(), d.exposure.data(), i.size() * 2);
        state.ResumeTiming();
        std::vector<std::thread> threads;
        // t is captured by value because the loop changes it while the threads are already
        // running.
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] { RunBuilder(kJob28, work[t].data(), d, img[t].data(), interp); });
        // Joining inside the pass makes its time end with the slowest thread, and keeps the next
        // pass from refilling pictures still in use.
        for (auto& t : threads)
            t.join();
    }
}
// The calling thread mostly waits in join, so its CPU time would say little; wall time is
// reported.
BENCHMARK(BM_FourAtOnce)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// OpenCV's median threshold bitmap shift search on the same bracket, as 8-bit grey images (the
// conversion is not timed).
void BM_OpenCV_AlignMTB_calculateShift(benchmark::State& state)
{
    const Bracket& d = Data();
    cv::Mat a(kH, kW, CV_8UC1), b(kH, kW, CV_8UC1);
    for (size_t i = 0; i < (size_t)kW * kH; ++i)
    {
        const unsigned short* m = &d.master[i * 3];
        const unsigned short* e = &d.exposure[i * 3];
        // The samples are summed as int, so three 16-bit values cannot overflow. For example
        // (30000, 32500, 26000) averages 29500, which becomes 115. Indexing straight through data
        // works because a newly created Mat stores its rows without gaps.
        a.data[i] = (unsigned char)(((m[0] + m[1] + m[2]) / 3) >> 8);
        b.data[i] = (unsigned char)(((e[0] + e[1] + e[2]) / 3) >> 8);
    }
    cv::Ptr<cv::AlignMTB> mtb = cv::createAlignMTB();
    cv::Point shift;
    for (auto _ : state)
        shift = mtb->calculateShift(a, b);
    // The shift is in whole pixels and comes from the last pass; the rotation, zoom and warp of
    // the exposure are not part of this search.
    state.counters["dx"] = shift.x;
    state.counters["dy"] = shift.y;
}
BENCHMARK(BM_OpenCV_AlignMTB_calculateShift)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
