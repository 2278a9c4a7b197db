// The crop window's preview on a 24-megapixel result in a window of 80 % of 1920 x 1080: one mouse move
// of a dragged side handle (the selection edited, the preview rendered anew) against the engine's crop
// view renderer alone, called as the window calls it (frame pass and selection pass) at the same view
// size. Argument: threads. Reports both medians, their ratio (window / direct, which should stay within
// 1.2) and the 1-minute load average.
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "MP_calc.h"
#include "bench_rounds.h"
#include "views/MP_views.h"
#include "windows/CCropLabel.h"
#include "windows/CCropWindow.h"
#include "windows/IResultImageHost.h"

namespace
{
constexpr int kCropBenchW = 6000, kCropBenchH = 4000;

QApplication& CropBenchApp()
{
    static int argc = 1;
    static char name[] = "bench_ui_crop";
    static char* argv[] = {name, nullptr};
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

class CCropBenchHost : public IResultImageHost
{
public:
    explicit CCropBenchHost(std::vector<unsigned short>* image) : m_pImage(image) {}
    unsigned short* GetActualResultBuffer(int* width, int* height) const override
    {
        *width = kCropBenchW;
        *height = kCropBenchH;
        return m_pImage->data();
    }

private:
    std::vector<unsigned short>* m_pImage;
};

void CropBenchMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent ev(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &ev);
}

void BM_CropPreviewMove(benchmark::State& state)
{
    CropBenchApp();
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(0)));
    std::vector<unsigned short> image(static_cast<size_t>(kCropBenchW) * kCropBenchH * 3);
    std::uint32_t seed = 5;
    for (unsigned short& v : image)
    {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<unsigned short>(20000 + (seed >> 20));
    }
    CCropBenchHost host(&image);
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
        CropBenchMouse(label, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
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
                           window.Update(1);
                           grab = label->m_pSelection->m_pHandles[6]->GetPos();
                           CropBenchMouse(label, QEvent::MouseMove, grab, Qt::NoButton, Qt::NoButton);
                           CropBenchMouse(label, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
                           rendersBefore = window.m_iRenderCount;
                           bench::WarmUp(windowSide, 0.5);
                           bench::WarmUp(direct, 0.5);
                           for (auto _ : state)
                           {
                               windowS.push_back(bench::Timed(windowSide));
                               directS.push_back(bench::Timed(direct));
                           }
                           CropBenchMouse(label, QEvent::MouseButtonRelease, grab, Qt::LeftButton, Qt::NoButton);
                           window.close();
                       });
    window.show();
    while (window.isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (window.m_iRenderCount <= rendersBefore)
        state.SkipWithError("the preview did not render on a handle move");

    const double wm = bench::Median(windowS) * 1000.0, dm = bench::Median(directS) * 1000.0;
    double load[1] = {0.0};
    getloadavg(load, 1);
    state.counters["window_ms"] = wm;
    state.counters["direct_ms"] = dm;
    state.counters["ratio"] = dm > 0.0 ? wm / dm : 0.0;
    state.counters["load1"] = load[0];
}
} // namespace

BENCHMARK(BM_CropPreviewMove)->Arg(1)->Arg(8)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
