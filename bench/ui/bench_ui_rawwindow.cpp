// The RAW adjustment window's round trip: from a control's release to the painted pixmap, on a 1 MP
// preview and on one thumbnail, against the bare adjustment chain on the same buffer with the same
// record, with 1 and 8 engine threads. The window may add at most 10 % plus one event-loop turn.
// The window's clock stops when the window's repaint that painted the new pixmap has been flushed (the
// pixmap is on the screen); loop_ms reports when that repaint's caller returned to the event loop (the
// window's bookkeeping after the picture is shown included), for comparison with earlier figures.
// Reported per run (medians of the iterations): ms of both, the ratio (window / bare), the event-loop turn (a
// queued call from a sleeping thread to the GUI thread), the budget (1.1 x bare + turn), the window's excess
// over it (negative: within) and the 1-minute load average; what waking the engine's sleeping workers costs
// on this machine (a wave of 0.1 ms tasks, one per engine thread: its length and the queuing); and the
// GUI-thread pieces of one refresh (update, showing the result, painting, the histogram) on their own.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <stdlib.h>

#include "host/CAppPaths.h"
#include "document/CDocument.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "MP_calc.h"
#include "bench_rounds.h"
#include "runtime/MP_enginelock.h"
#include "runtime/kernelthreads.h"
#include "sampling/MP_zoom.h"
#include "windows/raw/CRawModule.h"
#include "windows/raw/CRawModuleControls.h"
#include "windows/raw/CRawModuleImage.h"
#include "windows/raw/CRawModuleParts.h"
#include "windows/raw/CRawModuleWidgets.h"

namespace
{
// Notes the end of every window repaint (painting and flushing to the screen) for the paint counter.
class CPaintCounter;
CPaintCounter* g_pWatchedPaints = nullptr;
void NoteRepaintFlushed(CPaintCounter* counter);

class CBenchApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        const bool repaint = event->type() == QEvent::UpdateRequest;
        const bool handled = QApplication::notify(receiver, event);
        if (repaint && g_pWatchedPaints)
            NoteRepaintFlushed(g_pWatchedPaints);
        return handled;
    }
};

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_ui_rawwindow";
    static char* argv[] = {name, nullptr};
    static QApplication* app = []
    {
        // A full-HD screen: the window and its preview at the size most users see.
        static QTemporaryDir screens;
        const QString config = screens.path() + QStringLiteral("/screens.json");
        QFile file(config);
        if (file.open(QIODevice::WriteOnly))
            file.write(R"({"screens": [{"name": "hd", "x": 0, "y": 0, "width": 1920, "height": 1080,
                           "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
        auto* a = new CBenchApplication(argc, argv);
        MP_UI_Init("", 8);
        // The camera profile the window writes goes to a folder of the bench's own.
        static QTemporaryDir home;
        CAppPaths::SetHomeFolder(home.path());
        return a;
    }();
    return *app;
}

unsigned short* Picture(unsigned w, unsigned h, int shift)
{
    auto* p = static_cast<unsigned short*>(std::malloc(static_cast<size_t>(w) * h * 6));
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
        {
            unsigned short* px = p + (static_cast<size_t>(y) * w + x) * 3;
            px[0] = static_cast<unsigned short>((x * 65535u) / w);
            px[1] = static_cast<unsigned short>((y * 65535u) / h);
            px[2] = static_cast<unsigned short>((static_cast<unsigned>(shift) * 9000u + x * y) & 0xFFFF);
        }
    return p;
}

// A series of two exposures with 1 MP previews, and the window over it.
struct SFixture
{
    SFixture()
    {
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
            e->m_pusBuffer = Picture(kW, kH, i);
            series.m_vecExposures.append(e);
        }
        document.AdoptSeries(&series);
        window = std::make_unique<CRawModule>(nullptr);
        window->setDocument(&document);
    }
    ~SFixture()
    {
        window.reset();
        document.TakeSeries();
        for (CExposure* e : series.m_vecExposures)
            delete e;
        series.m_vecExposures.clear();
    }
    static constexpr unsigned kW = 1155;
    static constexpr unsigned kH = 866;
    CExposureSeries series;
    // The window's document; it shows the fixture's series, which the fixture keeps owning.
    CDocument document;
    std::unique_ptr<CRawModule> window;
};

bool Busy(CRawModule* w)
{
    if (CRawModuleLabel::g_pCalcThread || w->m_pImage->NeedsCalc())
        return true;
    for (int i = 0; i < w->m_pExposureSeries->GetNumExposures(); ++i)
        if (w->m_pExposureSeries->Exposure(i)->NeedsCalc())
            return true;
    return false;
}

void WaitIdle(CRawModule* w)
{
    // Sleeps between events as the window's own loop does (a spinning loop would take a core from
    // the chain's workers).
    while (Busy(w))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Notes the pixmap each paint of a label showed and when the repaint holding that paint was flushed
// to the screen; and, as earlier versions of this bench stopped the clock, when that repaint's caller
// had returned to the event loop (a marker posted from the paint arrives then).
class CPaintCounter : public QObject
{
public:
    explicit CPaintCounter(QLabel* w) : m_pLabel(w)
    {
        w->installEventFilter(this);
        g_pWatchedPaints = this;
    }
    ~CPaintCounter() override
    {
        g_pWatchedPaints = nullptr;
        m_pLabel->removeEventFilter(this);
    }
    bool PaintedCurrent() const
    {
        return m_iShownKey == m_pLabel->pixmap().cacheKey() && m_iReturnedKey == m_iShownKey;
    }
    std::chrono::steady_clock::time_point ShownAt() const { return m_tShown; }
    std::chrono::steady_clock::time_point ReturnedAt() const { return m_tReturned; }
    void Flushed()
    {
        if (!m_bPaintPending)
            return;
        m_bPaintPending = false;
        m_iShownKey = m_iPaintedKey;
        m_tShown = std::chrono::steady_clock::now();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_pLabel && e->type() == QEvent::Paint)
        {
            m_iPaintedKey = m_pLabel->pixmap().cacheKey();
            m_bPaintPending = true;
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return false;
    }
    void customEvent(QEvent* e) override
    {
        if (e->type() == QEvent::User)
        {
            m_iReturnedKey = m_iPaintedKey;
            m_tReturned = std::chrono::steady_clock::now();
        }
    }

private:
    QLabel* m_pLabel;
    qint64 m_iPaintedKey = 0;
    qint64 m_iShownKey = 0;
    qint64 m_iReturnedKey = 0;
    bool m_bPaintPending = false;
    std::chrono::steady_clock::time_point m_tShown;
    std::chrono::steady_clock::time_point m_tReturned;
};

void NoteRepaintFlushed(CPaintCounter* counter)
{
    counter->Flushed();
}

// Until the calculation has ended and the label has shown the pixmap it holds now.
void WaitPainted(CRawModule* w, const CPaintCounter& paints)
{
    WaitIdle(w);
    while (!paints.PaintedCurrent())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// One turn of the event loop as the window's calculation meets it: a sleeping thread is woken, posts
// a queued call to the GUI thread and the loop, asleep meanwhile, runs it. Median of 15, in ms.
double EventLoopTurnMs()
{
    std::mutex mutex;
    std::condition_variable cv;
    bool go = false;
    bool quit = false;
    std::chrono::steady_clock::time_point posted;
    bool arrived = false;
    QObject receiver;
    std::thread poster(
        [&]
        {
            std::unique_lock<std::mutex> lock(mutex);
            for (;;)
            {
                cv.wait(lock, [&] { return go || quit; });
                if (quit)
                    return;
                go = false;
                posted = std::chrono::steady_clock::now();
                QMetaObject::invokeMethod(
                    &receiver, [&] { arrived = true; }, Qt::QueuedConnection);
            }
        });
    std::vector<double> turns;
    for (int i = 0; i < 15; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        arrived = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            go = true;
        }
        cv.notify_one();
        while (!arrived)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        std::lock_guard<std::mutex> lock(mutex);
        turns.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - posted).count());
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        quit = true;
    }
    cv.notify_one();
    poster.join();
    std::sort(turns.begin(), turns.end());
    return turns[turns.size() / 2];
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A task of 0.1 ms of work.
void BusyTenthOfAMillisecond(TaskFuncParams)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(100);
    while (std::chrono::steady_clock::now() < until)
    {
    }
}

// What starting the engine's workers costs a paint or a chain after a pause (the workers asleep):
// one wave of as many 0.1 ms tasks as there are engine threads, from the first task queued to the
// wave's end (0.1 ms where the workers start at once), and the queuing alone (waking the sleepers).
// Medians of 15, in ms.
void PoolWave(double* waveMs, double* queueMs)
{
    const int n = MP_UI_GetIdealThreadCount();
    std::vector<double> wave;
    std::vector<double> queue;
    for (int i = 0; i < 15; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        MP::EngineLock lock;
        const auto start = std::chrono::steady_clock::now();
        for (int t = 0; t < n; ++t)
            CKernelThreads::AddTask(BusyTenthOfAMillisecond, TaskFuncParams());
        const auto queued = std::chrono::steady_clock::now();
        CKernelThreads::WaitTasks();
        const auto done = std::chrono::steady_clock::now();
        wave.push_back(std::chrono::duration<double, std::milli>(done - start).count());
        queue.push_back(std::chrono::duration<double, std::milli>(queued - start).count());
    }
    *waveMs = Median(wave);
    *queueMs = Median(queue);
}

// Medians: on a shared machine a few runs meet a descheduled thread, which says nothing of the window.
void Report(benchmark::State& state, const std::vector<double>& window, const std::vector<double>& bare,
            const std::vector<double>& loop)
{
    const double turn = EventLoopTurnMs();
    const double w = Median(window);
    const double b = Median(bare);
    state.counters["threads"] = static_cast<double>(MP_UI_GetIdealThreadCount());
    state.counters["window_ms"] = w;
    state.counters["bare_ms"] = b;
    state.counters["ratio"] = b > 0 ? w / b : 0.0;
    state.counters["turn_ms"] = turn;
    state.counters["budget_ms"] = 1.1 * b + turn;
    state.counters["excess_ms"] = w - (1.1 * b + turn);
    state.counters["load"] = bench::LoadAverage();
    state.counters["loop_ms"] = Median(loop);
    double wave = 0.0;
    double queue = 0.0;
    PoolWave(&wave, &queue);
    state.counters["wave_ms"] = wave;
    state.counters["queue_ms"] = queue;
}

// Runs body inside the window's modal showing.
void InsideShow(SFixture& f, const std::function<void(CRawModule*)>& body)
{
    CRawModule* w = f.window.get();
    QTimer::singleShot(0, w,
                       [w, body]
                       {
                           WaitIdle(w);
                           body(w);
                           w->done(QDialog::Rejected);
                       });
    w->Show();
}

void BM_ControlReleaseToPreview(benchmark::State& state)
{
    SFixture f;
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(0)));
    std::vector<double> windowMs;
    std::vector<double> bareMs;
    std::vector<double> loopMs;
    InsideShow(f,
               [&](CRawModule* w)
               {
                   // The preview only: the strip's thumbnails stay out of the measurement.
                   w->m_pExposureSeries->hide();
                   CPaintCounter paints(w->m_pImage);
                   CRawModuleSlider* slider = w->m_pControls->m_aSliders[0];
                   std::vector<unsigned short> target(static_cast<size_t>(SFixture::kW) * SFixture::kH * 3);
                   float v = 0.2f;
                   for (auto _ : state)
                   {
                       v = v > 0.8f ? 0.2f : v + 0.05f;
                       slider->SetValueFloat(v, true);
                       // A pause as between two moves of the user's hand: the threads are asleep.
                       std::this_thread::sleep_for(std::chrono::milliseconds(5));
                       QElapsedTimer t;
                       t.start();
                       const auto released = std::chrono::steady_clock::now();
                       emit slider->SigControlFinished();
                       WaitPainted(w, paints);
                       windowMs.push_back(
                           std::chrono::duration<double, std::milli>(paints.ShownAt() - released).count());
                       loopMs.push_back(
                           std::chrono::duration<double, std::milli>(paints.ReturnedAt() - released).count());
                       std::this_thread::sleep_for(std::chrono::milliseconds(5));
                       t.restart();
                       f.series.CalcRAWAdjustOnBuffer(w->m_sData.sData, SFixture::kW, SFixture::kH,
                                                      f.series.m_vecExposures[0]->m_pusPreviewBuffer, target.data(),
                                                      -1, 0.0f, 1.0f, 1.0f);
                       bareMs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
                   }
               });
    Report(state, windowMs, bareMs, loopMs);
    MP_UI_SetIdealThreadCount(8);
}
BENCHMARK(BM_ControlReleaseToPreview)
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseRealTime();

void BM_OneThumbnail(benchmark::State& state)
{
    SFixture f;
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(0)));
    std::vector<double> windowMs;
    std::vector<double> bareMs;
    std::vector<double> loopMs;
    std::vector<double> reduceMs;
    InsideShow(f,
               [&](CRawModule* w)
               {
                   CRawModuleExposureLabel* thumb = w->m_pExposureSeries->Exposure(1)->m_pLabel;
                   CPaintCounter paints(thumb);
                   unsigned tw = 0;
                   unsigned th = 0;
                   CExposureSeries::CalcRAWAdjustMinimumSize(SFixture::kW, SFixture::kH, &tw, &th);
                   std::vector<unsigned short> buffer(static_cast<size_t>(tw) * th * 3);
                   float v = 0.2f;
                   for (auto _ : state)
                   {
                       v = v > 0.8f ? 0.2f : v + 0.05f;
                       w->m_sData.SetValue(SRawModuleData::eEXPOSE_CONTRAST, v);
                       std::this_thread::sleep_for(std::chrono::milliseconds(5));
                       QElapsedTimer t;
                       t.start();
                       const auto released = std::chrono::steady_clock::now();
                       thumb->Update(true, w->m_sData);
                       WaitPainted(w, paints);
                       windowMs.push_back(
                           std::chrono::duration<double, std::milli>(paints.ShownAt() - released).count());
                       loopMs.push_back(
                           std::chrono::duration<double, std::milli>(paints.ReturnedAt() - released).count());
                       std::this_thread::sleep_for(std::chrono::milliseconds(5));
                       t.restart();
                       // The reduction a thumbnail makes once for its exposure (the window keeps it),
                       // reported on its own; the bare side is the chain in place on the reduced buffer.
                       MP_MT_zoomPreviewPicture(
                           f.series.m_vecExposures[1]->m_pusPreviewBuffer, buffer.data(),
                           static_cast<float>(tw), static_cast<float>(th), static_cast<float>(tw),
                           static_cast<float>(SFixture::kW), static_cast<float>(SFixture::kH), 0.0f, 0.0f,
                           static_cast<float>(SFixture::kW), static_cast<float>(SFixture::kH));
                       reduceMs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
                       // The chain starts as the window's does, with the pool's workers asleep (right
                       // after the reduction they would still be spinning and take the first wave at once).
                       std::this_thread::sleep_for(std::chrono::milliseconds(5));
                       t.restart();
                       f.series.CalcRAWAdjustOnBuffer(w->m_sData.sData, tw, th, buffer.data(), buffer.data(), -1, 0.0f,
                                                      1.0f, 1.0f);
                       bareMs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
                   }
               });
    Report(state, windowMs, bareMs, loopMs);
    state.counters["reduce_ms"] = Median(reduceMs);
    MP_UI_SetIdealThreadCount(8);
}
BENCHMARK(BM_OneThumbnail)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();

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
                       w->Update(4);
                       upd += t.nsecsElapsed() / 1e6;
                       t.restart();
                       w->m_pImage->ShowCalcImage();
                       show += t.nsecsElapsed() / 1e6;
                       t.restart();
                       w->m_pImage->repaint();
                       paint += t.nsecsElapsed() / 1e6;
                       t.restart();
                       w->m_pTopControls->UpdateHistogramm(
                           SRawModuleImageParam(f.series.m_vecExposures[0]->m_pusPreviewBuffer,
                                                QSize(SFixture::kW, SFixture::kH)));
                       conv += t.nsecsElapsed() / 1e6;
                   }
               });
    const double n = static_cast<double>(state.iterations());
    state.counters["update"] = upd / n;
    state.counters["show"] = show / n;
    state.counters["paint"] = paint / n;
    state.counters["hist"] = conv / n;
}
BENCHMARK(BM_GuiPieces)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
} // namespace
