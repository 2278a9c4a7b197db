// A slider move's re-render of a 1-megapixel preview: the steps the main window ran before (scale into
// the result buffer, run the stack, make the picture, two histograms) against the one render path
// that joins them under the engine lock; and the price of reading the document settings.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QSize>

#include <cstdlib>
#include <thread>
#include <vector>

#include "exposure/CExposure.h"
#include "postprocessing/CPostProcessing.h"
#include "postprocessing/CPostProcessingRender.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "bench_engine.h"
#include "bench_rounds.h"
#include "settings/CDocumentSettings.h"

namespace
{
// Three 16-bit channels at this size make 998,784 pixels, or about 6 MB of source data.
constexpr int kW = 1224, kH = 816; // 1 megapixel, the size of a preview

std::vector<unsigned short> Picture()
{
    // The cast widens the product before it is multiplied out, so the element count is computed in
    // size_t.
    std::vector<unsigned short> image(static_cast<size_t>(kW) * kH * 3);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
        {
            unsigned short* p = &image[(static_cast<size_t>(y) * kW + x) * 3];
            // The factors keep each ramp inside 16 bits: the largest values are 1223 * 53 = 64819,
            // 815 * 80 = 65200 and 2038 * 31 = 63178, so no channel wraps round to black.
            p[0] = static_cast<unsigned short>(x * 53);
            p[1] = static_cast<unsigned short>(y * 80);
            p[2] = static_cast<unsigned short>((x + y) * 31);
        }
    return image;
}

void Stack(CPostProcessing& pp)
{
    // A tone mapping and a sharpening: what a slider of a typical preset re-renders.
    const char* const kernels[] = {"MP_calcPixelTMmeanlog", "MP_calcPixelSharpen"};
    for (const char* k : kernels)
    {
        // Growing first and then filling the last element avoids a copy. The reference is used
        // only until the next pass resizes the list, which may move its elements.
        pp.m_vOperators.resize(pp.m_vOperators.size() + 1);
        SOperator& op = pp.m_vOperators.last();
        op.sKernel = QString::fromLatin1(k);
        op.bActive = true;
        for (int i = 0; i < 4; ++i)
        {
            SParameter p;
            p.pfValues[0] = 0.5f;
            op.vParameters.append(p);
        }
    }
}

void Counters(benchmark::State& state)
{
    // Called after the timed loop, so reading the load average costs the measurement nothing.
    state.counters["load1"] = bench::LoadAverage();
}

void BM_SliderRerender_Steps(benchmark::State& state)
{
    bench::StartEngine();
    std::vector<unsigned short> source = Picture();
    CPostProcessing pp;
    Stack(pp);
    const QSize size(kW, kH);
    CSampleBuffer result;
    for (auto _ : state)
    {
        // Each pass starts again from the untouched source. Without this the stack would run on
        // pixels the previous pass had already processed.
        result.Scale(source.data(), size, size);
        pp.Process(result, kW, kH, false);
        QImage image = CPostProcessing::CreatePixmap(result, true);
        QImage large = CPostProcessing::CreateHistogram(result, 300, 200, true, true, true, true, false);
        QImage small = CPostProcessing::CreateHistogram(result, 32, 28, true, true, true, true, false);
        benchmark::DoNotOptimize(image);
        benchmark::DoNotOptimize(large);
        benchmark::DoNotOptimize(small);
    }
    Counters(state);
}

void BM_SliderRerender_Render(benchmark::State& state)
{
    bench::StartEngine();
    std::vector<unsigned short> source = Picture();
    CPostProcessing pp;
    Stack(pp);
    CPostProcessingRender::SRequest request;
    // The request holds a bare pointer, so the source vector must outlive the loop and must not be
    // resized. Sizes and histogram sizes match those of the step-by-step benchmark, which keeps
    // the two times comparable.
    request.pSource = source.data();
    request.sourceSize = QSize(kW, kH);
    request.targetSize = QSize(kW, kH);
    request.histograms = {{QSize(300, 200)}, {QSize(32, 28)}};
    for (auto _ : state)
    {
        // The result is destroyed at the end of each pass, so releasing its pictures is part of
        // the time, as it is for the three images above.
        CPostProcessingRender::SResult r = CPostProcessingRender::Render(pp, request);
        benchmark::DoNotOptimize(r);
    }
    Counters(state);
}

void BM_SettingsSnapshot(benchmark::State& state)
{
    CDocumentSettings* settings = DocumentSettings();
    for (auto _ : state)
    {
        // The snapshot lives for one pass only, so taking it, reading through it and letting it go
        // are all timed.
        CDocumentSettings::Snapshot s = settings->Get();
        benchmark::DoNotOptimize(s->merge.fHDRDynamic);
    }
    Counters(state);
}

// The same read while another thread writes a new record all the time (a slider dragged).
void BM_SettingsSnapshotWhileWriting(benchmark::State& state)
{
    CDocumentSettings* settings = DocumentSettings();
    std::atomic<bool> stop{false};
    std::thread writer(
        [&]
        {
            SMergeSettings m;
            int n = 0;
            while (!stop.load())
            {
                // The value runs 0.01, 0.02 up to 0.99, then 0.00 at n = 100, so two writes in a
                // row never carry the same number.
                m.fHDRDynamic = static_cast<float>(++n % 100) / 100.0f;
                settings->SetMerge(m);
            }
        });
    for (auto _ : state)
    {
        CDocumentSettings::Snapshot s = settings->Get();
        benchmark::DoNotOptimize(s->merge.fHDRDynamic);
    }
    // The flag has to be set before the join, or the writer would loop on and the join would never
    // return. The join must come before the function ends, because the thread uses these locals by
    // reference.
    stop = true;
    writer.join();
    Counters(state);
}

void BM_SettingsMergeCopy(benchmark::State& state)
{
    CDocumentSettings* settings = DocumentSettings();
    for (auto _ : state)
    {
        // Here the caller gets a whole record of its own instead of a snapshot to read through.
        SMergeSettings m = settings->Merge();
        benchmark::DoNotOptimize(m);
    }
    Counters(state);
}
} // namespace

// Wall time is used because work on other threads would not show in the calling thread's CPU time.
BENCHMARK(BM_SliderRerender_Steps)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_SliderRerender_Render)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_SettingsSnapshot)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_SettingsSnapshotWhileWriting)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_SettingsMergeCopy)->Unit(benchmark::kNanosecond);
