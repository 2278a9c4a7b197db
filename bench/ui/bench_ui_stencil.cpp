// The stencil painter's rebuild of the retouched image on a 24-megapixel result with 200 stencils and
// the variation view on, as the window runs it after a stencil is let go (copy, stencils, variation,
// conversion, pixmap), against the same engine calls timed alone. Argument: threads. Reports both
// medians, their ratio (window / direct, which should stay within 1.15) and the 1-minute load average;
// compare the 1- and 8-thread rows for the speed-up (target at least 5 x).
#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "MP_calc.h"
#include "bench_rounds.h"
#include "bench_ui_app.h"
#include "hdr/MP_stencil.h"
#include "sampling/MP_zoom.h"
#include "windows/stencil/CStencilPainter.h"
#include "windows/stencil/CStencilView.h"

namespace
{
constexpr int kStencilBenchW = 6000, kStencilBenchH = 4000;

void BM_StencilRebuild(benchmark::State& state)
{
    bench::UiApp("bench_ui_stencil");
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(0)));
    const size_t pixels = static_cast<size_t>(kStencilBenchW) * kStencilBenchH;
    std::vector<unsigned short> image = bench::NoiseImage(kStencilBenchW, kStencilBenchH, 7);

    CStencilPainter painter(nullptr);
    CStencilLabel* view = painter.m_pStencilLabel;
    for (unsigned i = 0; i < kStencilSlots; ++i)
    {
        SStencilData d;
        d.bBestMatch = false;
        d.fRadiusRel = 0.009f + 0.0002f * static_cast<float>(i % 200);
        d.fDstPosRel = QPointF(0.05 + 0.9 * ((i * 37) % 200) / 200.0, 0.05 + 0.9 * ((i * 91) % 200) / 200.0);
        d.fSrcPosRel = QPointF(0.1 + 0.8 * ((i * 53) % 200) / 200.0, 0.1 + 0.8 * ((i * 17) % 200) / 200.0);
        view->SetStencilData(i, d);
    }
    painter.SetVariationEnabled(true);

    std::vector<unsigned short> work(pixels * 3);
    std::vector<std::uint32_t> display(pixels);
    const SStencilRawData raw = view->GetStencilRawData();
    const auto direct = [&]
    {
        MP_UI_CopyRGB48(kStencilBenchW, kStencilBenchH, image.data(), work.data());
        MP_UI_StencilCopyAll(static_cast<int>(raw.uiNumStencils), raw.fDstPosX, raw.fDstPosY, raw.fRadiusRel,
                             raw.fSrcPosX, raw.fSrcPosY, kStencilBenchW, kStencilBenchH, work.data(), image.data());
        MP_UI_StencilCalcVariationToBuffer(kStencilBenchW, kStencilBenchH, work.data(), work.data(), 0.5f);
        MP_UI_ConvertRGB48toARGB8888(kStencilBenchW, kStencilBenchH, work.data(), display.data());
    };
    const auto window = [&]
    {
        painter.OnCreatePixmap();
        benchmark::DoNotOptimize(painter.GetPixmap(0));
    };

    std::vector<double> windowS, directS;
    QTimer::singleShot(0, &painter,
                       [&]
                       {
                           bench::WindowAndDirectRounds(state, window, direct, windowS, directS);
                           painter.accept();
                       });
    painter.Show(image.data(), kStencilBenchW, kStencilBenchH);

    bench::ReportWindowAndDirect(state, windowS, directS);
}
} // namespace

BENCHMARK(BM_StencilRebuild)->Arg(1)->Arg(8)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();
