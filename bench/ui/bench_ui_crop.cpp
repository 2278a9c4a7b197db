// The crop window's preview on a 24-megapixel result in a window of 80 % of 1920 x 1080: one mouse move
// of a dragged side handle (the selection edited, the preview rendered anew) against the engine's crop
// view renderer alone, called as the window calls it (frame pass and selection pass) at the same view
// size (the label's inside its margin). The window is measured once it is exposed, so that each move
// also paints the preview (what the move changed of the picture, over the window's background), as on
// screen. Argument: threads. Reports both medians, their ratio (window / direct, which should stay
// within 1.2) and the 1-minute load average; besides, the medians of the process's processor time per
// round (all threads) and their ratio, which a machine loaded by other work distorts far less.
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "MP_calc.h"
#include "bench_rounds.h"
#include "bench_ui_app.h"
#include "views/MP_views.h"
#include "windows/crop/CCropLabel.h"
#include "windows/crop/CCropWindow.h"
#include "windows/IResultImageHost.h"

namespace
{
constexpr int kCropBenchW = 6000, kCropBenchH = 4000;

double CropBenchProcessorSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// The median of the last n entries.
double CropBenchMedianOfLast(const std::vector<double>& v, size_t n)
{
    return bench::Median(std::vector<double>(v.end() - static_cast<std::ptrdiff_t>(std::min(n, v.size())), v.end()));
}

void BM_CropPreviewMove(benchmark::State& state)
{
    bench::UiApp("bench_ui_crop");
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(0)));
    std::vector<unsigned short> image = bench::NoiseImage(kCropBenchW, kCropBenchH, 5);
    bench::CBenchResultHost host(&image, kCropBenchW, kCropBenchH);
    CCropWindow window(nullptr, CCropWindow::eMODE_SERIES);
    window.SetHost(&host);
    window.m_iWidth = 1536;
    window.m_iHeight = 864;
    window.setFixedSize(1536, 864);
    CCropLabel* label = window.m_pLabel;

    std::vector<std::uint32_t> view;
    QPoint grab;
    int step = 0;
    std::vector<double> windowCpu, directCpu;
    const auto windowSide = [&]
    {
        const double t0 = CropBenchProcessorSeconds();
        const QPoint at = grab + QPoint(40 + (step++ % 40), 0);
        bench::SendMouse(label, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        windowCpu.push_back(CropBenchProcessorSeconds() - t0);
    };
    const auto direct = [&]
    {
        const double t0 = CropBenchProcessorSeconds();
        const int vw = label->width() - 2 * CCropLabel::iMARGIN, vh = label->height() - 2 * CCropLabel::iMARGIN;
        view.resize(static_cast<size_t>(vw) * vh);
        float l = 0.0f, t = 0.0f, r = 0.0f, b = 0.0f;
        MP_UI_previewCropView(vw, vh, view.data(), kCropBenchW, kCropBenchH, image.data(), 0.0f, 0.0f, 1.0f, 1.0f,
                              &l, &t, &r, &b);
        MP_UI_previewCropView(vw, vh, view.data(), kCropBenchW, kCropBenchH, image.data(), 0.1f, 0.0f, 1.0f, 1.0f,
                              nullptr, nullptr, nullptr, nullptr);
        directCpu.push_back(CropBenchProcessorSeconds() - t0);
    };

    std::vector<double> windowS, directS;
    int rendersBefore = 0;
    QTimer::singleShot(0, &window,
                       [&]
                       {
                           // Measured once the window is on screen: each move then paints as well.
                           while (!window.windowHandle() || !window.windowHandle()->isExposed())
                               QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                           window.Update(1);
                           grab = label->m_pSelection->m_pHandles[6]->GetPos();
                           bench::SendMouse(label, QEvent::MouseMove, grab, Qt::NoButton, Qt::NoButton);
                           bench::SendMouse(label, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
                           rendersBefore = window.m_iRenderCount;
                           bench::WindowAndDirectRounds(state, windowSide, direct, windowS, directS);
                           bench::SendMouse(label, QEvent::MouseButtonRelease, grab, Qt::LeftButton, Qt::NoButton);
                           window.close();
                       });
    window.show();
    while (window.isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (window.m_iRenderCount <= rendersBefore)
        state.SkipWithError("the preview did not render on a handle move");

    bench::ReportWindowAndDirect(state, windowS, directS);
    // The timed rounds are the last ones of each side (the warm-up rounds come first).
    const double wc = CropBenchMedianOfLast(windowCpu, windowS.size()) * 1000.0;
    const double dc = CropBenchMedianOfLast(directCpu, directS.size()) * 1000.0;
    state.counters["window_cpu_ms"] = wc;
    state.counters["direct_cpu_ms"] = dc;
    state.counters["cpu_ratio"] = dc > 0.0 ? wc / dc : 0.0;
}
} // namespace

BENCHMARK(BM_CropPreviewMove)->Arg(1)->Arg(8)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
