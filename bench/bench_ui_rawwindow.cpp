// The RAW adjustment window's round trip: from a control's release to the shown pixmap, on a 1 MP
// preview and on one thumbnail, against the bare adjustment chain on the same buffer with the same
// record. The window may add at most 10 % plus one event-loop turn. Reported per run: ms of both,
// the ratio (window / bare) and the 1-minute load average; and the GUI-thread pieces of one refresh
// (update, showing the result, painting, the histogram) on their own.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include <stdlib.h>

#include "CExposure.h"
#include "CExposureSeries.h"
#include "MP_calc.h"
#include "windows/CRawModule.h"
#include "windows/CRawModuleControls.h"
#include "windows/CRawModuleImage.h"
#include "windows/CRawModuleParts.h"
#include "windows/CRawModuleWidgets.h"

namespace
{
// Measures the window from inside its own modal loop. A benchmark builds an SFixture, which starts
// the offscreen application and points the global series at two synthetic exposures, then passes
// its measuring loop to InsideShow, which runs it from a timer while Show() is processing events
// and closes the dialog afterwards. WaitIdle turns the asynchronous recalculation into a span that
// a stopwatch can bracket. The times are summed by hand and published as counters, because the
// library's own figure covers the window and the bare chain together.
QApplication& App()
{
    // QApplication keeps references to argc and argv for its whole life, so these have to outlive
    // the call.
    static int argc = 1;
    static char name[] = "bench_ui_rawwindow";
    static char* argv[] = {name, nullptr};
    // Runs on the first call only; later fixtures share the same application, which is not
    // deleted.
    static QApplication* app = []
    {
        // The platform plugin is chosen in the QApplication constructor, so the variable has to be
        // set before it.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        MP_UI_Init("", 8);
        return a;
    }();
    return *app;
}

double LoadAverage()
{
    double load[1] = {0.0};
    // getloadavg returns the number of samples it filled in; -1 marks a failure, which 0.0 could
    // not, being a valid load.
    return getloadavg(load, 1) == 1 ? load[0] : -1.0;
}

unsigned short* Picture(unsigned w, unsigned h, int shift)
{
    // Six bytes per pixel: three channels of 16 bits. The buffer is not freed here; it goes to the
    // exposure that receives the pointer.
    auto* p = static_cast<unsigned short*>(std::malloc(static_cast<size_t>(w) * h * 6));
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
        {
            unsigned short* px = p + (static_cast<size_t>(y) * w + x) * 3;
            // A ramp from left to right: x = 577 of 1155 gives 32739. The product stays below 2^32
            // at these sizes, so it does not wrap.
            px[0] = static_cast<unsigned short>((x * 65535u) / w);
            px[1] = static_cast<unsigned short>((y * 65535u) / h);
            // Wraps at 16 bits, which gives a busy pattern, and the shift makes the two exposures
            // differ: the last pixel has x * y = 998210, which is 15170 after the mask, or 24170
            // with shift 1.
            px[2] = static_cast<unsigned short>((static_cast<unsigned>(shift) * 9000u + x * y) & 0xFFFF);
        }
    return p;
}

// A series of two exposures with 1 MP previews, and the window over it.
struct SFixture
{
    SFixture()
    {
        // Widgets need an existing QApplication, so this comes before the window is built.
        App();
        for (int i = 0; i < 2; ++i)
        {
            auto* e = new CExposure();
            e->m_bMaster = i == 0;
            e->m_strFileName = QStringLiteral("bench_%1.tif").arg(i);
            e->m_uiPreviewWidth = kW;
            e->m_uiPreviewHeight = kH;
            e->m_pusPreviewBuffer = Picture(kW, kH, i);
            e->m_uiWidth = kW;
            e->m_uiHeight = kH;
            // A second allocation, not the preview pointer again: the exposure holds two separate
            // buffers even though both sizes are equal here.
            e->m_pusBuffer = Picture(kW, kH, i);
            series.m_vecExposures.append(e);
        }
        // Set before the window is built and cleared only after it is gone, so the pointer is
        // valid for the window's whole life.
        g_pExposureSeries = &series;
        window = std::make_unique<CRawModule>(nullptr);
    }
    ~SFixture()
    {
        // The window has to go first. Left to the member destructors, it would be destroyed after
        // this body, when the exposures it shows are already deleted.
        window.reset();
        g_pExposureSeries = nullptr;
        for (CExposure* e : series.m_vecExposures)
            delete e;
        // The series' own destructor runs after this body and must not find pointers to deleted
        // exposures.
        series.m_vecExposures.clear();
    }
    // 1155 x 866 is 1,000,230 pixels, the 1 MP of the measurement.
    static constexpr unsigned kW = 1155;
    static constexpr unsigned kH = 866;
    CExposureSeries series;
    std::unique_ptr<CRawModule> window;
};

bool Busy(CRawModule* w)
{
    // The thread pointer alone is not enough: an image can still be marked for calculation while
    // no thread exists.
    if (CRawModuleLabel::g_pCalcThread || w->m_pImage->NeedsCalc())
        return true;
    for (int i = 0; i < w->m_pExposureSeries->GetNumExposures(); ++i)
        if (w->m_pExposureSeries->Exposure(i)->NeedsCalc())
            return true;
    return false;
}

// Busy is tested before each sleep, so an idle window returns at once. While work is pending, an
// event has to arrive after it ends, or the loop would go on sleeping.
void WaitIdle(CRawModule* w)
{
    // Sleeps between events as the window's own loop does (a spinning loop would take a core from
    // the chain's workers).
    while (Busy(w))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Runs body inside the window's modal showing.
void InsideShow(SFixture& f, const std::function<void(CRawModule*)>& body)
{
    CRawModule* w = f.window.get();
    // Queued before Show() because that call blocks; the timer fires once the modal loop runs. The
    // lambda holds its own copy of body, and what body captures by reference stays alive because
    // the caller is still waiting in Show().
    QTimer::singleShot(0, w,
                       [w, body]
                       {
                           // Lets the calculations started by opening the window finish, so they
                           // do not count towards the first iteration.
                           WaitIdle(w);
                           body(w);
                           // Ends the modal loop, which lets Show() return to the benchmark.
                           w->done(QDialog::Rejected);
                       });
    w->Show();
}

void BM_ControlReleaseToPreview(benchmark::State& state)
{
    SFixture f;
    double windowMs = 0.0;
    double bareMs = 0.0;
    InsideShow(f,
               [&](CRawModule* w)
               {
                   // The preview only: the strip's thumbnails stay out of the measurement.
                   w->m_pExposureSeries->hide();
                   CRawModuleSlider* slider = w->m_pControls->m_aSliders[0];
                   // The bare chain writes here and not into the preview, so each iteration starts
                   // from the same source pixels.
                   std::vector<unsigned short> target(static_cast<size_t>(SFixture::kW) * SFixture::kH * 3);
                   float v = 0.2f;
                   for (auto _ : state)
                   {
                       // The value changes every time, so there is a real adjustment to compute.
                       // Ten iterations go from 0.25 to about 0.70; the return to 0.2 matters only
                       // for longer runs.
                       v = v > 0.8f ? 0.2f : v + 0.05f;
                       // Moved before the clock starts: the measured span begins with the release,
                       // not with the drag.
                       slider->SetValueFloat(v, true);
                       QElapsedTimer t;
                       t.start();
                       emit slider->SigControlFinished();
                       WaitIdle(w);
                       windowMs += static_cast<double>(t.nsecsElapsed()) / 1e6;
                       t.restart();
                       // Takes the window's record after the release has been handled, so both
                       // sides compute with the same settings.
                       g_pExposureSeries->CalcRAWAdjustOnBuffer(
                           w->m_sData.sData, SFixture::kW, SFixture::kH,
                           g_pExposureSeries->m_vecExposures[0]->m_pusPreviewBuffer, target.data(), -1, 0.0f,
                           1.0f, 1.0f);
                       bareMs += static_cast<double>(t.nsecsElapsed()) / 1e6;
                   }
               });
    const double n = static_cast<double>(state.iterations());
    state.counters["window_ms"] = windowMs / n;
    state.counters["bare_ms"] = bareMs / n;
    state.counters["ratio"] = bareMs > 0 ? windowMs / bareMs : 0.0;
    state.counters["load"] = LoadAverage();
}
BENCHMARK(BM_ControlReleaseToPreview)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_OneThumbnail(benchmark::State& state)
{
    SFixture f;
    double windowMs = 0.0;
    double bareMs = 0.0;
    InsideShow(f,
               [&](CRawModule* w)
               {
                   CRawModuleExposureLabel* thumb = w->m_pExposureSeries->Exposure(1)->m_pLabel;
                   unsigned tw = 0;
                   unsigned th = 0;
                   // Asks the series for the reduced size of a 1155 x 866 picture; the buffer and
                   // the bare run below both use it.
                   CExposureSeries::CalcRAWAdjustMinimumSize(SFixture::kW, SFixture::kH, &tw, &th);
                   std::vector<unsigned short> buffer(static_cast<size_t>(tw) * th * 3);
                   float v = 0.2f;
                   for (auto _ : state)
                   {
                       v = v > 0.8f ? 0.2f : v + 0.05f;
                       // Written straight into the record without touching a slider, so only the
                       // thumbnail below is asked to refresh.
                       w->m_sData.SetValue(SRawModuleData::eEXPOSE_CONTRAST, v);
                       QElapsedTimer t;
                       t.start();
                       thumb->Update(true, w->m_sData);
                       WaitIdle(w);
                       windowMs += static_cast<double>(t.nsecsElapsed()) / 1e6;
                       t.restart();
                       g_pExposureSeries->CalcRAWAdjustOnBuffer(w->m_sData.sData, tw, th, buffer.data(),
                                                                buffer.data(), -1, 0.0f, 1.0f, 1.0f);
                       bareMs += static_cast<double>(t.nsecsElapsed()) / 1e6;
                   }
               });
    const double n = static_cast<double>(state.iterations());
    state.counters["window_ms"] = windowMs / n;
    state.counters["bare_ms"] = bareMs / n;
    state.counters["ratio"] = bareMs > 0 ? windowMs / bareMs : 0.0;
    state.counters["load"] = LoadAverage();
}
BENCHMARK(BM_OneThumbnail)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
void BM_GuiPieces(benchmark::State& state)
{
    SFixture f;
    double upd = 0, show = 0, paint = 0, conv = 0;
    InsideShow(f,
               [&](CRawModule* w)
               {
                   w->m_pExposureSeries->hide();
                   for (auto _ : state)
                   {
                       QElapsedTimer t;
                       t.start();
                       // No WaitIdle follows: this is only the time the call holds the GUI thread,
                       // not any calculation that continues behind it.
                       w->Update(4);
                       upd += t.nsecsElapsed() / 1e6;
                       t.restart();
                       w->m_pImage->ShowCalcImage();
                       show += t.nsecsElapsed() / 1e6;
                       t.restart();
                       // repaint() paints before it returns, whereas update() would only queue the
                       // painting and leave nothing to time.
                       w->m_pImage->repaint();
                       paint += t.nsecsElapsed() / 1e6;
                       t.restart();
                       w->m_pTopControls->UpdateHistogramm(
                           SRawModuleImageParam(g_pExposureSeries->m_vecExposures[0]->m_pusPreviewBuffer,
                                                QSize(SFixture::kW, SFixture::kH)));
                       conv += t.nsecsElapsed() / 1e6;
                   }
               });
    const double n = static_cast<double>(state.iterations());
    state.counters["update"] = upd / n;
    state.counters["show"] = show / n;
    state.counters["paint"] = paint / n;
    // conv holds the histogram's time.
    state.counters["hist"] = conv / n;
}
BENCHMARK(BM_GuiPieces)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
} // namespace
