// The crop window's preview on a 24-megapixel result in a window of 80 % of 1920 x 1080: one mouse move
// of a dragged side handle (the selection edited, the preview rendered anew) against the engine's crop
// view renderer alone, called as the window calls it (frame pass and selection pass) at the same view
// size. The window is measured once it is exposed, so that each move also paints the preview (the
// scaled picture over the window's background), as on screen. Argument: threads. Reports both medians,
// their ratio (window / direct, which should stay within 1.2) and the 1-minute load average.
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "MP_calc.h"
#include "bench_rounds.h"
#include "bench_ui_app.h"
#include "views/MP_views.h"
#include "windows/CCropLabel.h"
#include "windows/CCropWindow.h"
#include "windows/IResultImageHost.h"

namespace
{
constexpr int kCropBenchW = 6000, kCropBenchH = 4000;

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
    const auto windowSide = [&]
    {
        const QPoint at = grab + QPoint(40 + (step++ % 40), 0);
        bench::SendMouse(label, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    };
    const auto direct = [&]
    {
        const int vw = label->width(), vh = label->height();
        view.resize(static_cast<size_t>(vw) * vh);
        float l = 0.0f, t = 0.0f, r = 0.0f, b = 0.0f;
        MP_UI_previewCropView(vw, vh, view.data(), kCropBenchW, kCropBenchH, image.data(), 0.0f, 0.0f, 1.0f, 1.0f,
                              &l, &t, &r, &b);
        MP_UI_previewCropView(vw, vh, view.data(), kCropBenchW, kCropBenchH, image.data(), 0.1f, 0.0f, 1.0f, 1.0f,
                              nullptr, nullptr, nullptr, nullptr);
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
}
} // namespace

BENCHMARK(BM_CropPreviewMove)->Arg(1)->Arg(8)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
