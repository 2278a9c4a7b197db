// The editor's answer to a hand's move: the real main window offscreen with a sample bracket loaded,
// driven by real input events, timed from the event to the preview holding the new picture (its
// pictureShown signal, or the label's next paint for a zoom). Each action runs a number of rounds;
// the median and the worst are printed with the load average before and after.
//
//   bench_interactive [--case 6x3|6x7|24x3]... [--rounds N] [--threads N] [--timing]
//   bench_interactive --start [--case ...] [--rounds N] [--threads N]
//
// --start times the program's own start instead: the editor is started as a process with a fresh
// home and runtime folder (the factory add-on installed at that start, as on a new machine) and the
// bracket as arguments, and its timing lines give the start-up time, the window's show after the
// splash and the preview's first paint with the merged picture. With --threads N the process may use
// N processors (its affinity). The peer is luminance-hdr-cli merging the same bracket at full size
// (its whole run, on the same processors), set against our start minus the splash wait.
//
// The engine starts as the program starts it, with the processor threads the bench may use (or N;
// with 1 the series' jobs run one at a time as well).
//
// --timing keeps the engine's timing lines of every merge on standard output.
//
// The brackets are written by halvero-sample into the bench data folder on first use. When
// luminance-hdr-cli is installed, the same bracket scaled to the preview size is merged by it as a
// whole run, and the ratio ours / peer is printed for the slider release.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "host/CAppPaths.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "MP_calc.h"
#include "app/HDRApplication.h"
#include "kit/HDRProgressThread.h"
#include "docks/exposure/HDRExposureDockWidget.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "kit/HDRSlider.h"
#include "mainwindow/HDRMainWindow.h"
#include "kit/GUIBaseWidgets.h"
#include "preview/HDRImagePreview.h"
#include "preview/HDRPreviewLabel.h"
#include "runtime/kernelthreads.h"

namespace
{
struct SCase
{
    const char* name;
    int width;
    int height;
    int frames;
};
const SCase kCases[] = {{"6x3", 3000, 2000, 3}, {"6x7", 3000, 2000, 7}, {"24x3", 6000, 4000, 3}};

QElapsedTimer g_clock;
bool g_timing = false;

double NowMs()
{
    return static_cast<double>(g_clock.nsecsElapsed()) / 1e6;
}

QString LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readLine()).section(QLatin1Char(' '), 0, 2);
}

// Runs the event loop for up to `ms`, or until `done` holds.
void Spin(double ms, const std::function<bool()>& done = {})
{
    const double end = NowMs() + ms;
    while (NowMs() < end)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (done && done())
            return;
        QThread::usleep(200);
    }
}

// What the preview showed: when, and the merge parameter the picture was made with.
struct SShown
{
    double ms;
    float value;
};

class CRecorder : public QObject
{
public:
    CRecorder(HDRMainWindow* w) : m_pWindow(w)
    {
        connect(w->m_pImagePreview, &HDRImagePreview::pictureShown, this, [this] { Note(); });
        w->m_pImagePreview->m_pPreviewLabel->installEventFilter(this);
    }
    void Note()
    {
        const CExposureSeries* s = m_pWindow->m_pExposureSeries;
        m_shown.push_back({NowMs(), s && m_iRow >= 0 ? s->m_fParameters[m_iRow][0] : 0.0f});
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            m_paints.push_back(NowMs());
        return false;
    }

    HDRMainWindow* m_pWindow;
    int m_iRow = -1; // the merge parameter row recorded with each picture
    std::vector<SShown> m_shown;
    std::vector<double> m_paints;
};

struct SStats
{
    std::vector<double> v;
    void Add(double x) { v.push_back(x); }
    double Median() const
    {
        if (v.empty())
            return -1.0;
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        const size_t n = s.size();
        return n % 2 ? s[n / 2] : 0.5 * (s[n / 2 - 1] + s[n / 2]);
    }
    double Worst() const { return v.empty() ? -1.0 : *std::max_element(v.begin(), v.end()); }
};

void Print(const char* what, const SStats& s, const char* unit = "ms")
{
    std::printf("  %-38s median %8.1f %s   worst %8.1f %s   (%zu rounds)\n", what, s.Median(), unit, s.Worst(),
                unit, s.v.size());
    std::fflush(stdout);
}

// Times one action: from its events to the next picture (or the label's next paint).
double TimeToPicture(CRecorder& r, const std::function<void()>& act, bool paint = false,
                     double timeoutMs = 60000.0)
{
    const size_t before = paint ? r.m_paints.size() : r.m_shown.size();
    const double t0 = NowMs();
    act();
    auto arrived = [&] { return (paint ? r.m_paints.size() : r.m_shown.size()) > before; };
    Spin(timeoutMs, arrived);
    if (!arrived())
        return -1.0;
    const double t1 = paint ? r.m_paints[before] : r.m_shown[before].ms;
    // Whatever the action still queued (a second picture, a repaint) runs before the next round.
    Spin(30.0);
    return t1 - t0;
}

// The groove position of a bar where a click sets `value` (the bar jumps to where it is let go).
bool GroovePoint(QSlider* bar, int value, QPoint* at)
{
    const int span = bar->maximum() - bar->minimum() + 2;
    for (int x = 0; x < bar->width(); ++x)
    {
        const float v = static_cast<float>(bar->minimum() - 1) +
                        static_cast<float>(span) * static_cast<float>(x) / static_cast<float>(bar->width());
        if (static_cast<int>(v) == value)
        {
            *at = QPoint(x, bar->height() / 2);
            return true;
        }
    }
    return false;
}

bool ClickBarTo(QSlider* bar, int value)
{
    QPoint at;
    if (!GroovePoint(bar, value, &at))
        return false;
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

void WheelNotch(QWidget* w, int notches)
{
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent ev(pos, QPointF(w->mapToGlobal(pos.toPoint())), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &ev);
}

bool EnsureBracket(const SCase& c, QStringList* files)
{
    const QString dir =
        QStringLiteral(HALVERO_BENCH_DATA_DIR "/interactive-%1x%2-%3").arg(c.width).arg(c.height).arg(c.frames);
    QDir d(dir);
    QStringList names = d.entryList({QStringLiteral("sample_*.jpg")}, QDir::Files, QDir::Name);
    if (names.size() != c.frames)
    {
        std::printf("writing the %s bracket into %s ...\n", c.name, qPrintable(dir));
        std::fflush(stdout);
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(HALVERO_SAMPLE_EXE),
                {QStringLiteral("--size"), QStringLiteral("%1x%2").arg(c.width).arg(c.height), QStringLiteral("--frames"),
                 QString::number(c.frames), dir});
        if (!p.waitForFinished(600000) || p.exitCode() != 0)
            return false;
        names = d.entryList({QStringLiteral("sample_*.jpg")}, QDir::Files, QDir::Name);
    }
    files->clear();
    for (const QString& n : names)
        files->append(d.filePath(n));
    return files->size() == c.frames;
}

// The peer's whole run over the bracket scaled to the preview size; -1 when it is not installed.
// With `cpus` it runs on those processors only.
double PeerRunMs(const QStringList& files, int frames, QSize size, const QString& scratch,
                 const QString& cpus = QString())
{
    const QString peer = QStandardPaths::findExecutable(QStringLiteral("luminance-hdr-cli"));
    if (peer.isEmpty())
        return -1.0;
    QStringList scaled;
    QStringList evs;
    for (int i = 0; i < files.size(); ++i)
    {
        const QString out = QDir(scratch).filePath(QStringLiteral("peer_%1.jpg").arg(i));
        QImage image(files[i]);
        if (image.isNull() || !image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(out, "JPG", 95))
            return -1.0;
        scaled << out;
        // The sample files name their exposure ("sample_ev-2.jpg"); they list in name order, not by it.
        const QString ev = QFileInfo(files[i]).completeBaseName().section(QStringLiteral("_ev"), 1);
        bool named = false;
        const int value = ev.toInt(&named);
        evs << QString::number(named ? value : (frames == 7 ? i - 3 : 2 * (i - 1)));
    }
    SStats runs;
    for (int round = 0; round < 3; ++round)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        const double t0 = NowMs();
        const QStringList arguments = QStringList{QStringLiteral("-e"), evs.join(QLatin1Char(',')),
                                                  QStringLiteral("-s"), QDir(scratch).filePath(QStringLiteral("peer.exr"))} +
                                      scaled;
        if (cpus.isEmpty())
            p.start(peer, arguments);
        else
            p.start(QStringLiteral("taskset"), QStringList{QStringLiteral("-c"), cpus, peer} + arguments);
        if (!p.waitForFinished(600000) || p.exitCode() != 0)
        {
            std::printf("  peer run failed: %s\n", p.readAll().constData());
            return -1.0;
        }
        runs.Add(NowMs() - t0);
    }
    return runs.Median();
}

void RunCase(const SCase& c, int rounds)
{
    QStringList files;
    if (!EnsureBracket(c, &files))
    {
        std::printf("%s: cannot write the bracket\n", c.name);
        return;
    }
    std::printf("\n=== %s: %d x %d, %d frames; load average %s; series jobs %s ===\n", c.name, c.width,
                c.height, c.frames, qPrintable(LoadAverage()), MP_UI_GetUseMultithreadingMode() ? "parallel" : "one at a time");
    std::fflush(stdout);

    COptions::getInstance()->m_bPreviewMode = true;
    COptions::getInstance()->m_bRealTimeMode = true;
    auto w = std::make_unique<HDRMainWindow>(-1, QString(), QStringLiteral("Linux (x64 Client)"));
    // The window's options decide the engine's timing lines; the bench asks for them or not.
    MP_UI_SetShowExexcuteKernelOutput(g_timing ? 1 : 0);
    w->resize(1600, 1000);
    w->show();
    QApplication::setActiveWindow(w.get());
    Spin(200.0);
    CRecorder rec(w.get());

    const double t0 = NowMs();
    w->loadExposureLatitude(files);
    Spin(120000.0, [&] { return !rec.m_shown.empty(); });
    CExposureSeries* s = w->m_pExposureSeries;
    if (rec.m_shown.empty() || !s)
    {
        std::printf("  the bracket did not load\n");
        return;
    }
    Spin(300.0);
    std::printf("  load to first picture: %.0f ms; preview %u x %u\n", rec.m_shown.front().ms - t0,
                s->m_uiPreviewWidth, s->m_uiPreviewHeight);

    HDROperatorDockWidget* dock = w->m_pHDROperatorDock;
    const int method = dock->GetCurrentHDRAlgorithmIndex();
    HDRSlider* slider = nullptr;
    for (int pos = 0; pos < 5 && !slider; ++pos)
    {
        HDRSlider* candidate = dock->m_pppParameterSliders[method][pos];
        if (candidate && candidate->isVisible())
        {
            slider = candidate;
            rec.m_iRow = pos;
        }
    }
    if (!slider)
    {
        std::printf("  no merge slider shown\n");
        return;
    }
    QSlider* bar = slider->Bar();
    const int step = std::max(1, bar->singleStep());

    // A slider moved by one step and let go (a groove click: press and release).
    SStats release;
    const int start = bar->value();
    for (int r = 0; r < rounds; ++r)
    {
        const int target = std::clamp(r % 2 ? start : start + step, bar->minimum(), bar->maximum());
        release.Add(TimeToPicture(rec, [&] { ClickBarTo(bar, target); }));
    }
    Print("slider step, release to picture", release);

    // A quick run of 20 wheel notches, one every 30 ms: the notches due are delivered whenever the
    // window takes input again, as a window system queues them while the window is busy.
    SStats rate, last, inversions;
    bar->setFocus(Qt::OtherFocusReason);
    const bool wheel = bar->hasFocus();
    for (int r = 0; r < std::max(3, rounds / 2); ++r)
    {
        const int dir = r % 2 ? -1 : 1;
        // Start where 20 steps fit in the range.
        ClickBarTo(bar, dir > 0 ? bar->minimum() : bar->maximum());
        Spin(50.0);
        const size_t first = rec.m_shown.size();
        const double begin = NowMs();
        int sent = 0;
        double lastEvent = begin;
        while (sent < 20)
        {
            const int due = std::min(20, static_cast<int>((NowMs() - begin) / 30.0) + 1);
            for (; sent < due; ++sent)
            {
                lastEvent = NowMs();
                if (wheel)
                    WheelNotch(bar, dir);
                else
                    ClickBarTo(bar, std::clamp(bar->value() + dir * step, bar->minimum(), bar->maximum()));
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(500);
        }
        const float finalValue = slider->GetValueF();
        Spin(30000.0, [&] { return rec.m_shown.size() > first && rec.m_shown.back().value == finalValue; });
        Spin(100.0);
        double shownLast = -1.0;
        int backwards = 0;
        for (size_t i = first; i < rec.m_shown.size(); ++i)
        {
            if (i > first && (rec.m_shown[i].value - rec.m_shown[i - 1].value) * static_cast<float>(dir) < 0.0f)
                ++backwards;
            if (shownLast < 0.0 && rec.m_shown[i].value == finalValue)
                shownLast = rec.m_shown[i].ms;
        }
        const size_t pictures = rec.m_shown.size() - first;
        const double span = (shownLast > 0.0 ? shownLast : NowMs()) - begin;
        rate.Add(span > 0.0 ? 1000.0 * static_cast<double>(pictures) / span : 0.0);
        last.Add(shownLast > 0.0 ? shownLast - lastEvent : -1.0);
        inversions.Add(backwards);
    }
    std::printf("  (20 steps by %s)\n", wheel ? "wheel notches" : "groove clicks");
    Print("20-step run: pictures per second", rate, "/s");
    Print("20-step run: last event to last value", last);
    Print("20-step run: older value after newer", inversions, "  ");

    // The merge method: the next and back, clicked in the list.
    SStats methodChange;
    QListWidget* list = dock->m_pOperatorListWidget;
    const int row0 = list->currentRow();
    const int row1 = row0 + 1 < list->count() ? row0 + 1 : row0 - 1;
    for (int r = 0; r < rounds; ++r)
    {
        QListWidgetItem* item = list->item(r % 2 ? row0 : row1);
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        methodChange.Add(TimeToPicture(rec, [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at); }));
    }
    Print("method change", methodChange);
    rec.m_iRow = -1;

    // The exposure dock's weight preset: the next entry and back by keys.
    SStats preset;
    QComboBox* presets = w->m_pExposureSeriesDock->m_pPresetComboBox;
    const bool down = presets->currentIndex() + 1 < presets->count();
    for (int r = 0; r < rounds; ++r)
    {
        const Qt::Key key = (r % 2 == 0) == down ? Qt::Key_Down : Qt::Key_Up;
        preset.Add(TimeToPicture(rec, [&] { QTest::keyClick(presets, key); }));
    }
    Print("weight preset change", preset);

    // The preview-mode toggle: the full-size merge and back.
    QPushButton* mode = w->m_pImagePreview->m_pPreviewModeButton;
    if (mode && mode->isVisible())
    {
        SStats toFull, toPreview;
        for (int r = 0; r < std::max(2, rounds / 2); ++r)
        {
            toFull.Add(TimeToPicture(rec, [&] { QTest::mouseClick(mode, Qt::LeftButton); }));
            toPreview.Add(TimeToPicture(rec, [&] { QTest::mouseClick(mode, Qt::LeftButton); }));
        }
        Print("preview mode off (full-size merge)", toFull);
        Print("preview mode on", toPreview);
    }

    // Zoom to 100 % and back to the fitted view, to the label's next paint.
    SStats zoomIn, zoomOut;
    for (int r = 0; r < rounds; ++r)
    {
        zoomIn.Add(TimeToPicture(rec, [&] { QTest::mouseClick(w->m_pImagePreview->m_pActualSizeButton, Qt::LeftButton); }, true));
        zoomOut.Add(TimeToPicture(rec, [&] { QTest::mouseClick(w->m_pImagePreview->m_pFitButton, Qt::LeftButton); }, true));
    }
    Print("zoom 100 %", zoomIn);
    Print("zoom back to fit", zoomOut);

    QTemporaryDir scratch;
    const double peer = PeerRunMs(files, c.frames, QSize(static_cast<int>(s->m_uiPreviewWidth),
                                                          static_cast<int>(s->m_uiPreviewHeight)),
                                  scratch.path());
    if (peer < 0.0)
        std::printf("  peer: luminance-hdr-cli not installed (or failed); no peer figure\n");
    else
        std::printf("  peer: luminance-hdr-cli whole run at preview size %.1f ms; slider release ours/peer = %.3f\n",
                    peer, release.Median() / peer);
    std::printf("  load average after: %s\n", qPrintable(LoadAverage()));
    std::fflush(stdout);
    // The window goes without closing: closing would ask whether to save the changed document.
}
// A timing line's milliseconds ("<ms> ms - <step>"), -1 when the output has none.
double StartLineMs(const QByteArray& out, const char* step)
{
    const QByteArray tail = QByteArray(" ms - ") + step + '\n';
    const qsizetype at = out.indexOf(tail);
    if (at < 0)
        return -1.0;
    qsizetype begin = out.lastIndexOf('\n', at);
    begin = begin < 0 ? 0 : begin + 1;
    return out.mid(begin, at - begin).trimmed().toDouble();
}

double StartupTimeMs(const QByteArray& out)
{
    const qsizetype at = out.indexOf("Startup-Time: ");
    if (at < 0)
        return -1.0;
    const qsizetype end = out.indexOf(" ms", at);
    return out.mid(at + 14, end - at - 14).toDouble();
}

// The processors the bench may use, the first `threads` of them for the started program.
QString ProcessorList(int threads)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return QString();
    QStringList cpus;
    for (int c = 0; c < CPU_SETSIZE && cpus.size() < threads; ++c)
        if (CPU_ISSET(c, &set))
            cpus << QString::number(c);
    return cpus.join(QLatin1Char(','));
}

void RunStart(const SCase& c, int rounds, int threads)
{
    QStringList files;
    if (!EnsureBracket(c, &files))
    {
        std::printf("%s: cannot write the bracket\n", c.name);
        return;
    }
    const QString cpus = ProcessorList(threads);
    std::printf("\n=== start with %s: %d x %d, %d frames; processors %s; load average %s ===\n", c.name, c.width,
                c.height, c.frames, qPrintable(cpus), qPrintable(LoadAverage()));
    std::fflush(stdout);
    SStats startup, init, shown, picture, afterSplash, withoutWait;
    for (int r = 0; r < rounds; ++r)
    {
        // A home and a runtime folder of the run's own: the started editor neither reads the user's
        // settings nor hands its bracket to an editor the user has running (whose socket lies in the
        // user's runtime folder).
        QTemporaryDir home, runtime;
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HALVERO_TEST_QUIT_AFTER_SHOW_MS"), QStringLiteral("1500"));
        env.remove(QStringLiteral("HALVERO_TEST_NO_FACTORY_ADDON"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("taskset"), QStringList{QStringLiteral("-c"), cpus, QStringLiteral(HALVERO_EDITOR_EXE)} +
                                               files);
        if (!p.waitForFinished(600000) || p.exitCode() != 0)
        {
            std::printf("  the editor failed: %s\n", p.readAll().right(2000).constData());
            return;
        }
        const QByteArray out = p.readAll();
        QFile log(home.path() + QStringLiteral("/Lumivex Halvero Pro/startup.log"));
        const QByteArray logged = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
        const double s = StartupTimeMs(out);
        const double w = StartLineMs(out, "Window shown");
        const double pic = StartLineMs(out, "Picture shown");
        if (s < 0.0 || w < 0.0 || pic < 0.0)
        {
            std::printf("  timing lines missing:\n%s\n", out.right(2000).constData());
            return;
        }
        startup.Add(s);
        init.Add(StartLineMs(logged, "MainWindow Init"));
        shown.Add(w);
        picture.Add(pic);
        afterSplash.Add(pic - w);
        withoutWait.Add(pic - 2500.0);
    }
    Print("Startup-Time (construction and bracket)", startup);
    Print("MainWindow Init (without the bracket)", init);
    Print("window shown, from the start", shown);
    Print("merged picture shown, from the start", picture);
    Print("merged picture after the splash closed", afterSplash);
    QTemporaryDir scratch;
    QImage first(files.first());
    const double peer = PeerRunMs(files, c.frames, first.size(), scratch.path(), cpus);
    if (peer < 0.0)
        std::printf("  peer: luminance-hdr-cli not installed (or failed); no peer figure\n");
    else
        std::printf("  peer: luminance-hdr-cli whole run at full size %.1f ms; start to picture without the "
                    "2.5 s splash wait ours/peer = %.3f\n",
                    peer, withoutWait.Median() / peer);
    std::printf("  load average after: %s\n", qPrintable(LoadAverage()));
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_clock.start();
    HDRApplication app(argc, argv, QString());
    QTemporaryDir home;
    CAppPaths::SetHomeFolder(home.path());
    int rounds = 10;
    int threads = QThread::idealThreadCount();
    QStringList only;
    g_timing = QCoreApplication::arguments().contains(QStringLiteral("--timing"));
    const bool start = QCoreApplication::arguments().contains(QStringLiteral("--start"));
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
    {
        if (args[i] == QLatin1String("--rounds"))
            rounds = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--case"))
            only << args[++i];
        else if (args[i] == QLatin1String("--threads"))
            threads = std::max(1, args[++i].toInt());
    }
    if (start)
    {
        std::printf("bench_interactive --start: load average %s at start\n", qPrintable(LoadAverage()));
        for (const SCase& c : kCases)
            if (only.isEmpty() ? c.frames == 7 : only.contains(QLatin1String(c.name)))
                RunStart(c, rounds, threads);
        CAppPaths::SetHomeFolder(QString());
        return 0;
    }
    MP_UI_Init("", threads);
    if (threads == 1)
        MP_UI_SetUseMultithreadingMode(0);
    MP::SetProgressSink(HDRProgressSink);
    std::printf("bench_interactive: load average %s at start; %d engine threads\n", qPrintable(LoadAverage()),
                MP_UI_GetIdealThreadCount());
    for (const SCase& c : kCases)
        if (only.isEmpty() || only.contains(QLatin1String(c.name)))
            RunCase(c, rounds);
    CAppPaths::SetHomeFolder(QString());
    return 0;
}
