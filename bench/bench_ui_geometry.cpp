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
#include "kit/SGeometryData.h"
#include "views/MP_views.h"
#include "windows/CGeometryPainter.h"
#include "windows/IResultImageHost.h"

namespace
{
// Times a mouse move through the real widget and the bare view renderer in alternation on the same
// picture. BM_GeometryCanvasMove sets up the application, the host with its image and the painter,
// then runs the measuring loop from a timer callback inside the event loop. That callback closes
// the painter, which ends the outer loop and lets the results be reported. The host only borrows
// the image, so the image is declared first and outlives both host and painter.
constexpr int kGeometryBenchW = 6000, kGeometryBenchH = 4000;

QApplication& GeometryBenchApp()
{
    // QApplication keeps references to argc and argv, so they are static and last as long as the
    // application object.
    static int argc = 1;
    static char name[] = "bench_ui_geometry";
    static char* argv[] = {name, nullptr};
    // Has to be set before the QApplication is constructed, because the platform plugin is chosen
    // there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    static bool engine = false;
    if (!engine)
    {
        MP_UI_Init("", 8);
        engine = true;
    }
    return *app;
}

class CGeometryBenchHost : public IResultImageHost
{
public:
    explicit CGeometryBenchHost(std::vector<unsigned short>* image) : m_pImage(image) {}
    // The size is fixed and not taken from the vector, which must therefore hold 6000 * 4000 * 3
    // values.
    unsigned short* GetActualResultBuffer(int* width, int* height) const override
    {
        *width = kGeometryBenchW;
        *height = kGeometryBenchH;
        return m_pImage->data();
    }

private:
    std::vector<unsigned short>* m_pImage;
};

void BM_GeometryCanvasMove(benchmark::State& state)
{
    GeometryBenchApp();
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(0)));
    std::vector<unsigned short> image(static_cast<size_t>(kGeometryBenchW) * kGeometryBenchH * 3);
    std::uint32_t seed = 11;
    for (unsigned short& v : image)
    {
        seed = seed * 1664525u + 1013904223u;
        // The top 12 bits of the seed add 0 to 4095, so values lie between 20000 and 24095.
        v = static_cast<unsigned short>(20000 + (seed >> 20));
    }
    CGeometryBenchHost host(&image);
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
        // The offset runs from -20 to 19 and then starts over, so two moves in a row never land on
        // the same point.
        const QPoint at = canvas->GetImageFrame().center() + QPoint((step++ % 40) - 20, 0);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(canvas->mapToGlobal(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // sendEvent returns only after the canvas has handled the move, so the handler's work
        // falls inside the timed call.
        QCoreApplication::sendEvent(canvas, &move);
    };
    const auto direct = [&]
    {
        const int vw = canvas->contentsRect().width() - 10, vh = canvas->contentsRect().height() - 10;
        // The size stays the same between calls, so only the first one allocates.
        view.resize(static_cast<size_t>(vw) * vh);
        MP_UI_previewGeometryViewGeometries(vw, vh, view.data(), kGeometryBenchW, kGeometryBenchH, image.data());
    };

    std::vector<double> windowS, directS;
    int rendersBefore = 0;
    // With a zero delay the callback waits for the event loop, which first turns after show()
    // below; the painter is thus visible when measuring begins.
    QTimer::singleShot(0, &painter,
                       [&]
                       {
                           painter.Update();
                           // Read after Update(), so that its render does not count as one caused
                           // by a mouse move.
                           rendersBefore = canvas->m_iRenders;
                           bench::WarmUp(window, 0.5);
                           bench::WarmUp(direct, 0.5);
                           for (auto _ : state)
                           {
                               // Both sides run in each iteration, so a change in machine load
                               // tends to affect them alike.
                               windowS.push_back(bench::Timed(window));
                               directS.push_back(bench::Timed(direct));
                           }
                           painter.accept();
                       });
    painter.show();
    // Sleeps until events arrive instead of spinning, and ends once accept() has hidden the
    // painter.
    while (painter.isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Without a render the window times would cover event handling alone and the ratio would mean
    // nothing.
    if (canvas->m_iRenders <= rendersBefore)
        state.SkipWithError("the canvas did not render on a mouse move");

    const double wm = bench::Median(windowS) * 1000.0, dm = bench::Median(directS) * 1000.0;
    double load[1] = {0.0};
    getloadavg(load, 1);
    state.counters["window_ms"] = wm;
    state.counters["direct_ms"] = dm;
    state.counters["ratio"] = dm > 0.0 ? wm / dm : 0.0;
    state.counters["load1"] = load[0];
}
} // namespace

BENCHMARK(BM_GeometryCanvasMove)->Arg(1)->Arg(8)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
