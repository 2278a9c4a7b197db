// One dab of a selective-painter stroke on a 24-megapixel (6000 x 4000) post-processing result, as
// the painting view runs it: a mouse move in add mode with a draw block open, brush size 200 (radius
// 100), edge detect and softness 0.5, the view fitted at 1500 x 1000 (display scale 0.25). Timed from
// the move event to its return, which holds the brush generation, the stamp on the mask, the partial
// render of the mask picture and the synchronous repaint of the brush squares. Target: median and
// 95th percentile within one frame (16 ms) at 8 threads. No peer paints an edge-following brush.
//
// Reported beside it: the stroke's end (the release: the whole image rendered with one standard
// slot), and the brush generation alone (the painter's share without the stamp and the view). Every figure is
// printed with the one-minute load average.
#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "MP_calc.h"
#include "bench_rounds.h"
#include "bench_ui_app.h"
#include "windows/selectivepainter/CSePa_Image.h"
#include "windows/selectivepainter/masks/CSePa_MaskContainer.h"
#include "windows/selectivepainter/masks/CSePa_MaskDescription.h"
#include "windows/selectivepainter/CSePa_Painter.h"
#include "windows/selectivepainter/CSelectivePainter.h"
#include "windows/selectivepainter/masks/SSePa_Param.h"

namespace
{
constexpr int kPaintBenchW = 6000, kPaintBenchH = 4000;

// Sky over ground with a horizon and a few blocks: edges for the brush to stop at.
std::vector<unsigned short> PaintBenchPicture()
{
    std::vector<unsigned short> p(static_cast<size_t>(kPaintBenchW) * kPaintBenchH * 3);
    std::uint32_t seed = 11;
    for (int y = 0; y < kPaintBenchH; ++y)
        for (int x = 0; x < kPaintBenchW; ++x)
        {
            seed = seed * 1664525u + 1013904223u;
            const bool ground = y > kPaintBenchH / 2 + (x / 300 % 2) * 200;
            const int base = ground ? 14000 : 42000;
            for (int c = 0; c < 3; ++c)
                p[(static_cast<size_t>(y) * kPaintBenchW + x) * 3 + c] =
                    static_cast<unsigned short>(base + c * 3000 + static_cast<int>(seed >> 24) * 8);
        }
    return p;
}

void PaintBenchMove(QWidget* w, const QPoint& pos, Qt::MouseButtons buttons)
{
    bench::SendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, buttons);
}

void PaintBenchPress(QWidget* w, const QPoint& pos)
{
    bench::SendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
}

void PaintBenchRelease(QWidget* w, const QPoint& pos)
{
    bench::SendMouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

void BM_PaintDab(benchmark::State& state)
{
    bench::UiApp("bench_ui_paint");
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(0)));
    std::vector<unsigned short> picture = PaintBenchPicture();
    const Helper::SImageMetric image(picture.data(), Helper::CSize(kPaintBenchW, kPaintBenchH));

    CSelectivePainter window(nullptr);
    window.HandInImages(image, image);
    if (!window.Init())
    {
        state.SkipWithError("the painter did not start");
        return;
    }
    const CSePa_MaskDescription kind(CSePa_MaskDescription::eSTANDARD, CSePa_MaskDescription::eEXPOSE_POS);
    window.m_pMaskContainer->OnSelectMask(kind);
    window.m_pMaskContainer->GetSelectedMaskParam()->bActive = true;
    CSePa_PaintParam* param = window.AccessPaintParam();
    param->Init(1.0f);
    param->SetBrushSizeRel(198.0f / 1022.0f);
    param->SetEdgeDetectRel(0.5f);
    param->SetSoftnessRel(0.5f);
    window.m_pPainter->SetActive(CSePa_Painter::eADD);

    CSePa_Image* view = window.GetImageView();
    view->setParent(nullptr);
    view->setFixedSize(1500, 1000);
    view->show();
    QCoreApplication::processEvents();
    window.Update(1);

    std::vector<double> dabs, ends, brushes;
    int step = 0;
    const QPoint start(200, 300);
    const auto dab = [&]
    {
        // 8 view pixels a dab (32 image pixels), back and forth across the horizon.
        ++step;
        const int x = 100 + (step * 8) % 1300;
        PaintBenchMove(view, QPoint(x, 450 + (step % 40) * 2), Qt::LeftButton);
    };
    PaintBenchMove(view, start, Qt::NoButton);
    PaintBenchPress(view, start);
    bench::WarmUp(dab, 0.5);
    // Beside each dab: the painter's brush alone at the same place, without the view (its stamp is
    // skipped, the place being taken by the dab's).
    const auto brush = [&]
    {
        const Helper::CPoint at = view->GetBrushPosition();
        window.m_pPainter->GenerateBrush(at, view->GetImagePos(at));
        window.m_pPainter->CommitBrush();
    };
    for (auto _ : state)
    {
        dabs.push_back(bench::Timed(dab));
        brushes.push_back(bench::Timed(brush));
    }
    ends.push_back(bench::Timed([&] { PaintBenchRelease(view, start); }));
    for (int i = 0; i < 4; ++i)
    {
        PaintBenchPress(view, start);
        for (int k = 0; k < 3; ++k)
            dab();
        ends.push_back(bench::Timed([&] { PaintBenchRelease(view, start); }));
    }

    std::vector<double> sorted = dabs;
    std::sort(sorted.begin(), sorted.end());
    const double p95 = sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    state.counters["dab_median_ms"] = bench::Median(dabs) * 1000.0;
    state.counters["dab_p95_ms"] = p95 * 1000.0;
    state.counters["brush_median_ms"] = bench::Median(brushes) * 1000.0;
    state.counters["stroke_end_ms"] = bench::Median(ends) * 1000.0;
    state.counters["display_scale"] = view->GetDisplayScale();
    state.counters["load1"] = bench::LoadAverage();
    view->hide();
}
} // namespace

BENCHMARK(BM_PaintDab)->Arg(8)->Arg(1)->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();
