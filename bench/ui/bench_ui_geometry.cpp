// The geometry painter's canvas on a 24-megapixel result in a window of 80 % of 1920 x 1080: one mouse
// move over the canvas (hover tests of all slots, the view rendered anew, the window repainted) against
// the engine's view renderer alone at the same view size. Argument: threads. Reports both medians,
// their ratio (window / direct, which should stay within 1.2) and the 1-minute load average.
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "MP_calc.h"
#include "bench_rounds.h"
#include "bench_ui_app.h"
#include "kit/crop/SGeometryData.h"
#include "views/MP_views.h"
#include "windows/geometry/CGeometryPainter.h"
#include "windows/IResultImageHost.h"

namespace
{
constexpr int kGeometryBenchW = 6000, kGeometryBenchH = 4000;

void BM_GeometryCanvasMove(benchmark::State& state)
{
    bench::UiApp("bench_ui_geometry");
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(0)));
    std::vector<unsigned short> image = bench::NoiseImage(kGeometryBenchW, kGeometryBenchH, 11);
    bench::CBenchResultHost host(&image, kGeometryBenchW, kGeometryBenchH);
    CGeometryPainter painter(nullptr);
    painter.SetHost(&host);
    painter.m_iWidth = 1536;
    painter.m_iHeight = 864;
    painter.setFixedSize(1536, 864);
    CGeometryLabel* canvas = painter.m_pGeometryLabel;
    for (int i = 0; i < 8; ++i)
        canvas->AddGeometry(i % 2 == 0);

    std::vector<std::uint32_t> view;
    int step = 0;
    const auto window = [&]
    {
        const QPoint at = canvas->GetImageFrame().center() + QPoint((step++ % 40) - 20, 0);
        bench::SendMouse(canvas, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    };
    const auto direct = [&]
    {
        const int vw = canvas->contentsRect().width() - 10, vh = canvas->contentsRect().height() - 10;
        view.resize(static_cast<size_t>(vw) * vh);
        MP_UI_previewGeometryViewGeometries(vw, vh, view.data(), kGeometryBenchW, kGeometryBenchH, image.data());
    };

    std::vector<double> windowS, directS;
    int rendersBefore = 0;
    QTimer::singleShot(0, &painter,
                       [&]
                       {
                           painter.Update();
                           rendersBefore = canvas->m_iRenders;
                           bench::WindowAndDirectRounds(state, window, direct, windowS, directS);
                           painter.accept();
                       });
    painter.show();
    while (painter.isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (canvas->m_iRenders <= rendersBefore)
        state.SkipWithError("the canvas did not render on a mouse move");

    bench::ReportWindowAndDirect(state, windowS, directS);
}
} // namespace

BENCHMARK(BM_GeometryCanvasMove)->Arg(1)->Arg(8)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
