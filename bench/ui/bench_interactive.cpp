// The editor's answer to a hand's move: the real main window offscreen with a sample bracket loaded,
// driven by real input events, timed from the event to the repaint that put the new picture on the
// screen having been flushed (the preview's pictureShown signal comes before that paint). Each action
// runs a number of rounds; the median and the worst round (the slowest: the longest time, the fewest
// pictures a second) are printed with the load average before and after.
//
//   bench_interactive [--case 6x3|6x7|24x3]... [--rounds N] [--threads N] [--timing] [--slider]
//   bench_interactive --start [--case ...] [--rounds N] [--threads N] [--splash-off] [--editor PATH]...
//
// The slider: one step is the handle pressed, moved by a step and let go, timed from the release; a
// drag is the handle pressed and moved by 20 steps, one move every 30 ms, through the window system's
// input path (as a mouse gives them; moves that fall due while the window is busy arrive as one, at the
// latest position), then let go. The merges run on the document's worker and their pictures arrive
// through the event loop: each clock runs to the flushed repaint of the picture made with the value
// asked for. For the drag it reports the pictures a second, the
// time from the last move to the picture of the last value, older values shown after newer ones, and
// the longest event-loop stall (the longest single event the GUI thread handled while the drag ran).
// The merge-dock sliders merge when let go, so a handle drag is one merge; the pictures a second of
// a run of merges are measured with the wheel: 20 notches, one every 30 ms, on the slider that has
// the keyboard focus (each notch a value change that merges), wheel events posted to the window as
// the window system hands them over, with the same figures as the drag, from the last notch.
// --slider runs only the slider's measures (the step, the drag and the wheel run).
// The same drag on a post-processing slider (a one-operator tone-mapping stack): its pictures render off
// the GUI thread and arrive after the moves, so its clock runs to the flushed picture of the last value
// after the release, and the stall counts the deliveries up to it.
//
// --start times the program's own start instead: the editor is started as a process with a fresh
// home folder and runtime folder of its own (XDG_RUNTIME_DIR: its single-instance channel is not the
// user's), the factory add-on installed at that start, as on a new machine, and the bracket as
// arguments; its timing lines give the start-up time, the window's show after the splash, the
// preview's first paint with the merged picture and the bracket's load steps (decoding, preparation
// and after-load steps, before the merge). --splash-off lets the window show at once (no 2.5-s
// splash wait). With --threads N the process may use N processors (its affinity). --editor PATH
// (repeatable) starts that build instead; with two or more the rounds take them in turn and each
// gets its own figures (old and new code in the same minutes). The peer is luminance-hdr-cli merging
// the same bracket at full size (its whole run, on the same processors), set against our start minus
// the splash wait.
//
// The engine starts as the program starts it, with the processor threads the bench may use (or N;
// with 1 the series' jobs run one at a time as well).
//
// --timing keeps the engine's timing lines of every merge on standard output, and names the longest
// event of each stall figure's worst round (its type and receiver), so a stall can be traced.
//
// The brackets are written by halvero-sample into the bench data folder on first use. Peers, at the
// slider, where installed: luminance-hdr-cli and enfuse, each as a whole process run (start, reading
// the frames, merging, writing the result) over the same bracket scaled to the preview size. These are
// not like for like (our figure is a re-merge inside a running program): they say what a user of
// those tools waits for the same picture.
#include <QApplication>
#include "document/CDocument.h"
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QMetaEnum>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>

#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <mutex>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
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
#include "postprocessing/CPostProcessing.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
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

// What the preview showed: when it was handed the picture (pictureShown), the merge parameter the
// picture was made with, the picture's key, and when the repaint that painted it had been flushed to
// the screen (-1: not yet, or never, when a newer picture replaced it first).
struct SShown
{
    double ms;
    float value;
    qint64 key;
    double flushedMs;
};

class CRecorder;
CRecorder* g_pRecorder = nullptr;

// HDRApplication as the program runs it, noting two things around the events it handles: the end of
// every window repaint (painted and flushed to the screen), and how long each event the GUI thread
// handled from its loop took (its longest stall).
class CBenchApplication : public HDRApplication
{
public:
    using HDRApplication::HDRApplication;
    bool notify(QObject* receiver, QEvent* event) override;

    double m_dLongestEventMs = 0.0; // since the last reset
    QString m_strLongestEvent;      // with --timing: its type and receiver
    int m_iDepth = 0;
    void ResetLongestEvent()
    {
        m_dLongestEventMs = 0.0;
        m_strLongestEvent.clear();
    }
};

class CRecorder : public QObject
{
public:
    CRecorder(HDRMainWindow* w) : m_pWindow(w), m_pLabel(w->m_pImagePreview->m_pPreviewLabel)
    {
        connect(w->m_pImagePreview, &HDRImagePreview::pictureShown, this, [this] { Note(); });
        m_pLabel->installEventFilter(this);
        g_pRecorder = this;
    }
    ~CRecorder() override
    {
        g_pRecorder = nullptr;
        m_pLabel->removeEventFilter(this);
    }
    void Note()
    {
        const CExposureSeries* s = m_pWindow->Document()->Series();
        const float value = m_valueSource ? m_valueSource()
                                          : (s && m_iRow >= 0 ? s->m_fParameters[m_iRow][0] : 0.0f);
        m_shown.push_back({NowMs(), value, m_pLabel->pixmap().cacheKey(), -1.0});
    }
    // A window repaint has been painted and flushed: the picture its label paint showed is on the
    // screen now.
    void Flushed()
    {
        if (!m_bPaintPending)
            return;
        m_bPaintPending = false;
        const double now = NowMs();
        m_flushes.push_back(now);
        for (SShown& s : m_shown)
            if (s.flushedMs < 0.0 && s.key == m_iPaintedKey)
                s.flushedMs = now;
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_pLabel && e->type() == QEvent::Paint)
        {
            m_iPaintedKey = m_pLabel->pixmap().cacheKey();
            m_bPaintPending = true;
        }
        return false;
    }

    HDRMainWindow* m_pWindow;
    QLabel* m_pLabel;
    int m_iRow = -1; // the merge parameter row recorded with each picture
    // Where the value of a picture comes from when it is not a merge parameter's (a queued render's).
    std::function<float()> m_valueSource;
    std::vector<SShown> m_shown;
    std::vector<double> m_flushes; // repaints of the preview flushed to the screen
    qint64 m_iPaintedKey = 0;
    bool m_bPaintPending = false;
};

bool CBenchApplication::notify(QObject* receiver, QEvent* event)
{
    const bool repaint = event->type() == QEvent::UpdateRequest;
    const bool top = m_iDepth == 0;
    const double t0 = top ? NowMs() : 0.0;
    // The receiver may be gone after its event: what names it is taken before.
    const int type = event->type();
    const char* receiverClass = top && g_timing && receiver ? receiver->metaObject()->className() : nullptr;
    const QString receiverName = receiverClass ? receiver->objectName() : QString();
    ++m_iDepth;
    const bool handled = HDRApplication::notify(receiver, event);
    --m_iDepth;
    if (top && NowMs() - t0 > m_dLongestEventMs)
    {
        m_dLongestEventMs = NowMs() - t0;
        if (receiverClass)
        {
            const char* name = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
            m_strLongestEvent = QStringLiteral("%1 (%2) to %3 \"%4\"")
                                    .arg(QString::fromLatin1(name ? name : "?"))
                                    .arg(type)
                                    .arg(QString::fromLatin1(receiverClass), receiverName);
        }
    }
    if (repaint && g_pRecorder)
        g_pRecorder->Flushed();
    return handled;
}

CBenchApplication* BenchApp()
{
    return static_cast<CBenchApplication*>(QCoreApplication::instance());
}

struct SStats
{
    // For rates the worst round is the lowest.
    explicit SStats(bool higherIsBetter = false) : m_bHigherIsBetter(higherIsBetter) {}
    std::vector<double> v;
    bool m_bHigherIsBetter;
    QString m_strWorstNote; // with --timing: what the worst round's figure came from
    void Add(double x, const QString& note = QString())
    {
        if (!note.isEmpty() && (v.empty() || (m_bHigherIsBetter ? x < Worst() : x > Worst())))
            m_strWorstNote = note;
        v.push_back(x);
    }
    double Median() const
    {
        if (v.empty())
            return -1.0;
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        const size_t n = s.size();
        return n % 2 ? s[n / 2] : 0.5 * (s[n / 2 - 1] + s[n / 2]);
    }
    // The slowest round.
    double Worst() const
    {
        if (v.empty())
            return -1.0;
        return m_bHigherIsBetter ? *std::min_element(v.begin(), v.end())
                                 : *std::max_element(v.begin(), v.end());
    }
};

void Print(const char* what, const SStats& s, const char* unit = "ms")
{
    std::printf("  %-44s median %8.1f %s   worst %8.1f %s   (%zu rounds)\n", what, s.Median(), unit,
                s.Worst(), unit, s.v.size());
    if (!s.m_strWorstNote.isEmpty())
        std::printf("      the worst round's longest event: %s\n", qPrintable(s.m_strWorstNote));
    std::fflush(stdout);
}

// Runs the action, which returns the moment its clock starts (before its last event), and waits for
// the first picture after it whose repaint was flushed and that `wanted` accepts (any when empty).
// Returns the ms from the clock's start to that flush (0 when it was on the screen before), -1 when
// none came.
double TimeToFlushedPicture(CRecorder& r, const std::function<double()>& act,
                            const std::function<bool(const SShown&)>& wanted = {}, double timeoutMs = 60000.0)
{
    const size_t before = r.m_shown.size();
    const double t0 = act();
    auto found = [&]() -> const SShown*
    {
        for (size_t i = before; i < r.m_shown.size(); ++i)
            if (r.m_shown[i].flushedMs >= 0.0 && (!wanted || wanted(r.m_shown[i])))
                return &r.m_shown[i];
        return nullptr;
    };
    Spin(timeoutMs, [&] { return found() != nullptr; });
    const SShown* s = found();
    if (!s)
        return -1.0;
    const double t1 = s->flushedMs;
    // Whatever the action still queued (a second picture, a repaint) runs before the next round.
    Spin(30.0);
    return std::max(0.0, t1 - t0);
}

// The same for the next flushed repaint of the preview (a zoom shows the same picture anew).
double TimeToFlush(CRecorder& r, const std::function<double()>& act, double timeoutMs = 60000.0)
{
    const size_t before = r.m_flushes.size();
    const double t0 = act();
    Spin(timeoutMs, [&] { return r.m_flushes.size() > before; });
    if (r.m_flushes.size() <= before)
        return -1.0;
    const double t1 = r.m_flushes[before];
    Spin(30.0);
    return t1 - t0;
}

double Clicked(QAbstractButton* button)
{
    const double t = NowMs();
    QTest::mouseClick(button, Qt::LeftButton);
    return t;
}

// The slider's handle where the bar shows `value`, in the bar's coordinates.
QRect HandleRect(QSlider* bar, int value)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.tickPosition = bar->tickPosition();
    opt.tickInterval = bar->tickInterval();
    opt.upsideDown = bar->orientation() == Qt::Horizontal
                         ? (bar->invertedAppearance() != (opt.direction == Qt::RightToLeft))
                         : !bar->invertedAppearance();
    opt.direction = bar->layoutDirection();
    opt.sliderPosition = value;
    opt.sliderValue = value;
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    if (bar->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, bar);
}

// A hand on the slider's handle: mouse events through the window system's input path, at points of the
// bar mapped into its window.
class CHandleHand
{
public:
    explicit CHandleHand(QSlider* bar) : m_pBar(bar), m_pWindow(bar->window()->windowHandle()) {}
    bool Usable() const { return m_pWindow != nullptr; }
    // Presses on the handle's centre where it stands now.
    void Press()
    {
        m_iStart = m_pBar->value();
        m_press = HandleRect(m_pBar, m_iStart).center();
        m_at = m_press;
        QTest::mousePress(m_pWindow, Qt::LeftButton, Qt::NoModifier, ToWindow(m_at));
    }
    // Moves the pressed handle to where the bar shows `value`.
    void MoveTo(int value)
    {
        m_at = m_press + (HandleRect(m_pBar, value).center() - HandleRect(m_pBar, m_iStart).center());
        QTest::mouseMove(m_pWindow, ToWindow(m_at));
    }
    void Release() { QTest::mouseRelease(m_pWindow, Qt::LeftButton, Qt::NoModifier, ToWindow(m_at)); }

private:
    QPoint ToWindow(QPoint p) const { return m_pBar->mapTo(m_pBar->window(), p); }

    QSlider* m_pBar;
    QWindow* m_pWindow;
    int m_iStart = 0;
    QPoint m_press, m_at;
};

// The value step of one move of the hand: the bar's single step, or as many as make the handle move by
// at least a pixel.
int MoveStep(QSlider* bar)
{
    const int step = std::max(1, bar->singleStep());
    for (int k = step; k <= bar->maximum() - bar->minimum(); k += step)
    {
        const int from = bar->minimum();
        if (HandleRect(bar, from + k).center() != HandleRect(bar, from).center())
            return k;
    }
    return step;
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

// The bracket scaled to `size` as JPEG files in `scratch` (the peers' input), with each frame's exposure
// value; false when a frame cannot be read or written.
bool ScaledBracket(const QStringList& files, int frames, QSize size, const QString& scratch,
                   QStringList* scaled, QStringList* evs)
{
    for (int i = 0; i < files.size(); ++i)
    {
        const QString out = QDir(scratch).filePath(QStringLiteral("peer_%1.jpg").arg(i));
        QImage image(files[i]);
        if (image.isNull() || !image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(out, "JPG", 95))
            return false;
        *scaled << out;
        // The sample files name their exposure ("sample_ev-2.jpg"); they list in name order, not by it.
        const QString ev = QFileInfo(files[i]).completeBaseName().section(QStringLiteral("_ev"), 1);
        bool named = false;
        const int value = ev.toInt(&named);
        *evs << QString::number(named ? value : (frames == 7 ? i - 3 : 2 * (i - 1)));
    }
    return true;
}

// The median of three whole runs of a peer program (start, reading, merging, writing); -1 when it is
// not installed or fails. With `cpus` it runs on those processors only.
double PeerRunMs(const char* program, const QStringList& arguments, const QString& cpus = QString())
{
    const QString peer = QStandardPaths::findExecutable(QString::fromLatin1(program));
    if (peer.isEmpty())
        return -1.0;
    SStats runs;
    for (int round = 0; round < 3; ++round)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        const double t0 = NowMs();
        if (cpus.isEmpty())
            p.start(peer, arguments);
        else
            p.start(QStringLiteral("taskset"), QStringList{QStringLiteral("-c"), cpus, peer} + arguments);
        if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        {
            std::printf("  peer run of %s failed: %s\n", program, p.readAll().right(2000).constData());
            return -1.0;
        }
        runs.Add(NowMs() - t0);
    }
    return runs.Median();
}

double LuminanceHdrRunMs(const QStringList& scaled, const QStringList& evs, const QString& scratch,
                         const QString& cpus = QString())
{
    return PeerRunMs("luminance-hdr-cli",
                     QStringList{QStringLiteral("-e"), evs.join(QLatin1Char(',')), QStringLiteral("-s"),
                                 QDir(scratch).filePath(QStringLiteral("peer.exr"))} +
                         scaled,
                     cpus);
}

double EnfuseRunMs(const QStringList& scaled, const QString& scratch)
{
    return PeerRunMs("enfuse",
                     QStringList{QStringLiteral("-o"), QDir(scratch).filePath(QStringLiteral("enfuse.tif"))} +
                         scaled);
}

// One round of a drag, once the picture of its last value reached the screen: the pictures on screen
// a second from the drag's start to that picture, the time from the last move to it, older values
// shown after newer ones (in the order the pictures reached the screen) and the longest event-loop
// stall up to it.
struct SDragRound
{
    double rate = 0.0;
    double last = -1.0;
    int backwards = 0;
    double stall = 0.0;
    QString stallEvent; // with --timing
};

// Waits for the flushed picture of `finalValue` among the pictures shown since `first` and evaluates
// the drag that began at `begin`, its last move at `lastEvent`, in the direction `dir`.
SDragRound FinishDrag(CRecorder& rec, size_t first, double begin, double lastEvent, float finalValue, int dir)
{
    auto lastShown = [&]() -> const SShown*
    {
        for (size_t i = first; i < rec.m_shown.size(); ++i)
            if (std::fabs(rec.m_shown[i].value - finalValue) < 1e-6f && rec.m_shown[i].flushedMs >= 0.0)
                return &rec.m_shown[i];
        return nullptr;
    };
    Spin(60000.0, [&] { return lastShown() != nullptr; });
    SDragRound round;
    // The moves and the deliveries up to the last value's picture.
    round.stall = BenchApp()->m_dLongestEventMs;
    round.stallEvent = BenchApp()->m_strLongestEvent;
    Spin(100.0);
    const SShown* final = lastShown();
    const double shownLast = final ? final->flushedMs : -1.0;
    std::vector<const SShown*> onScreen;
    for (size_t i = first; i < rec.m_shown.size(); ++i)
        if (rec.m_shown[i].flushedMs >= 0.0 && (shownLast < 0.0 || rec.m_shown[i].flushedMs <= shownLast))
            onScreen.push_back(&rec.m_shown[i]);
    std::stable_sort(onScreen.begin(), onScreen.end(),
                     [](const SShown* a, const SShown* b) { return a->flushedMs < b->flushedMs; });
    for (size_t i = 1; i < onScreen.size(); ++i)
        if ((onScreen[i]->value - onScreen[i - 1]->value) * static_cast<float>(dir) < 0.0f)
            ++round.backwards;
    const double total = (shownLast > 0.0 ? shownLast : NowMs()) - begin;
    round.rate = total > 0.0 ? 1000.0 * static_cast<double>(onScreen.size()) / total : 0.0;
    round.last = shownLast > 0.0 ? std::max(0.0, shownLast - lastEvent) : -1.0;
    return round;
}

// The value each main picture of the post-processing drag was rendered with: the tone mapper's second
// parameter as its main-size call saw it (on the render queue's worker), in the order the renders
// ran; the document delivers them in that order.
struct SRenderedValues
{
    std::mutex mutex;
    std::deque<float> values;
    int mainWidth = 0;
};
SRenderedValues* g_pRendered = nullptr;

bool NoteRenderedValue(const SPostProcessingCall& call)
{
    SRenderedValues* r = g_pRendered;
    if (r && call.params && std::strcmp(call.name, "MP_calcPixelTMfattal") == 0 &&
        static_cast<int>(call.width) == r->mainWidth)
    {
        std::lock_guard<std::mutex> guard(r->mutex);
        r->values.push_back(call.params->p[1][0]);
    }
    return true;
}

// A post-processing slider dragged like the merge slider: the stage entered with a one-operator stack
// (the tone mapper), its second slider pressed, moved by 20 steps (one move every 30 ms) and let go. The
// pictures render on the document's queue and arrive after the moves: the clock stops at the flushed
// repaint of the picture of the last value, which comes after the release.
void PostProcessingDrag(HDRMainWindow* w, CRecorder& rec, int rounds)
{
    CDocument* document = w->Document();
    w->postProcessing();
    Spin(60000.0, [&] { return document->CurrentPostProcessing() != nullptr; });
    HDRPostProcessingDockWidget* dock = w->m_pPostProcessingDockWidget;
    if (!dock)
    {
        std::printf("  no post-processing dock\n");
        return;
    }
    dock->show();
    dock->raise();
    if (!dock->m_pExpertModeButton->isChecked())
        QTest::mouseClick(dock->m_pExpertModeButton, Qt::LeftButton);
    int index = -1;
    for (int i = 0; i < dock->m_vOperators.size() && index < 0; ++i)
        if (dock->m_vOperators.at(i).sKernel == QLatin1String("MP_calcPixelTMfattal"))
            index = i;
    if (index < 0)
    {
        std::printf("  no tone mapper in the catalogue\n");
        return;
    }
    // The tone mapper: five sliders, the masking curve, the layer blend.
    static CPostProcessing stack;
    stack.m_vOperators.clear();
    stack.m_vOperators.append(dock->m_vOperators.at(index));
    SOperator& op = stack.m_vOperators.last();
    op.bActive = true;
    const auto add = [&op](int kind, std::initializer_list<float> values)
    {
        op.vParameters.resize(op.vParameters.size() + 1);
        SParameter& p = op.vParameters.last();
        p.eType = kind;
        std::fill(std::begin(p.pfValues), std::end(p.pfValues), 0.0f);
        std::copy(values.begin(), values.end(), p.pfValues);
    };
    for (float v : {0.0f, 0.501f, 0.25f, 0.0f, 0.0f})
        add(0, {v});
    add(2, {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f});
    add(5, {0.0f, 100.0f});
    w->updatePostProcessing(&stack, nullptr);
    Spin(60000.0, [&] { return document->CurrentPostProcessing() == &stack; });
    Spin(300.0);
    if (document->CurrentPostProcessing() != &stack || dock->m_aParameterSets[index].m_aSliders.isEmpty())
    {
        std::printf("  the post-processing stack did not apply\n");
        return;
    }
    if (dock->m_aParameterSets[index].m_aSliders.size() < 2)
    {
        std::printf("  the tone mapper's page has no second slider\n");
        return;
    }
    HDRSlider* slider = dock->m_aParameterSets[index].m_aSliders[1];
    QSlider* bar = slider->Bar();
    CHandleHand hand(bar);
    if (!hand.Usable() || !bar->isVisible())
    {
        std::printf("  the post-processing slider is not shown\n");
        return;
    }
    const int step = MoveStep(bar);

    SRenderedValues rendered;
    rendered.mainWidth = document->SeriesSize().width();
    g_pRendered = &rendered;
    SetPostProcessingKernelHook(NoteRenderedValue);
    // The picture being delivered is the oldest value not yet delivered.
    rec.m_valueSource = [&rendered]
    {
        std::lock_guard<std::mutex> guard(rendered.mutex);
        return rendered.values.empty() ? -1.0f : rendered.values.front();
    };
    const QMetaObject::Connection delivered = QObject::connect(
        document, &CDocument::renderFinished, &rec,
        [&rendered](quint64, CDocument::ETarget target, const CPostProcessingRender::SResult&)
        {
            std::lock_guard<std::mutex> guard(rendered.mutex);
            if (target == CDocument::ETarget::Main && !rendered.values.empty())
                rendered.values.pop_front();
        });

    SStats rate(true), last, inversions, stall, renders;
    const int span = bar->maximum() - bar->minimum();
    const int steps = std::min(20, span / std::max(1, step));
    for (int r = 0; r < std::max(3, rounds); ++r)
    {
        const int dir = r % 2 ? -1 : 1;
        const int from = dir > 0 ? bar->minimum() + span / 4 : bar->minimum() + span / 4 + steps * step;
        bar->setValue(from);
        // Its picture first (a value step away from the last round's).
        Spin(60000.0, [&] { return !rec.m_shown.empty() && rec.m_shown.back().flushedMs >= 0.0 &&
                                   std::fabs(rec.m_shown.back().value - slider->GetValueF()) < 1e-6f; });
        Spin(100.0);
        const size_t first = rec.m_shown.size();
        const int rendersBefore = document->QueuedRendersRun();
        BenchApp()->ResetLongestEvent();
        const double begin = NowMs();
        hand.Press();
        int sent = 0;
        double lastEvent = begin;
        while (sent < steps)
        {
            const int due = std::min(steps, static_cast<int>((NowMs() - begin) / 30.0) + 1);
            if (due > sent)
            {
                sent = due;
                lastEvent = NowMs();
                hand.MoveTo(from + dir * sent * step);
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(500);
        }
        hand.Release();
        const SDragRound round = FinishDrag(rec, first, begin, lastEvent, slider->GetValueF(), dir);
        rate.Add(round.rate);
        last.Add(round.last);
        inversions.Add(round.backwards);
        stall.Add(round.stall, round.stallEvent);
        renders.Add(document->QueuedRendersRun() - rendersBefore);
    }
    QObject::disconnect(delivered);
    rec.m_valueSource = nullptr;
    SetPostProcessingKernelHook(nullptr);
    g_pRendered = nullptr;
    std::printf("  (post-processing %d-step drag: the tone mapper's second slider, the handle moved by %d value steps a move)\n", steps,
                step);
    Print("pp drag: pictures on screen a second", rate, "/s");
    Print("pp drag: last move to last value on screen", last);
    Print("pp drag: older value shown after newer", inversions, "  ");
    Print("pp drag: longest event-loop stall", stall);
    Print("pp drag: renders run (main and tile)", renders, "  ");
}

void RunCase(const SCase& c, int rounds, bool sliderOnly)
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
    Spin(120000.0, [&] { return !rec.m_shown.empty() && rec.m_shown.front().flushedMs >= 0.0; });
    CExposureSeries* s = w->Document()->Series();
    if (rec.m_shown.empty() || rec.m_shown.front().flushedMs < 0.0 || !s)
    {
        std::printf("  the bracket did not load\n");
        return;
    }
    Spin(300.0);
    std::printf("  load to first picture on the screen: %.0f ms; preview %u x %u\n",
                rec.m_shown.front().flushedMs - t0, s->m_uiPreviewWidth, s->m_uiPreviewHeight);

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
    CHandleHand hand(bar);
    if (!hand.Usable())
    {
        std::printf("  the slider's window has no window-system window\n");
        return;
    }
    const int step = MoveStep(bar);
    // The picture of the value the slider shows now.
    auto showsCurrent = [&](const SShown& p) { return p.value == slider->GetValueF(); };
    // Puts the bar at `value` (as a program would) and waits for its picture.
    auto settleAt = [&](int value)
    {
        // The bar there already: no merge, and no picture to wait for.
        if (bar->value() == value)
        {
            Spin(50.0);
            return;
        }
        TimeToFlushedPicture(
            rec,
            [&]
            {
                bar->setValue(value);
                return NowMs();
            },
            showsCurrent, 30000.0);
        Spin(50.0);
    };

    // One step: the handle pressed, moved by a step and let go; from the release to the picture of the
    // new value on the screen.
    SStats release;
    const int start = std::clamp(bar->value(), bar->minimum(), bar->maximum() - step);
    settleAt(start);
    for (int r = 0; r < rounds; ++r)
    {
        const int target = r % 2 ? start : start + step;
        release.Add(TimeToFlushedPicture(
            rec,
            [&]
            {
                hand.Press();
                hand.MoveTo(target);
                const double t = NowMs();
                hand.Release();
                return t;
            },
            showsCurrent));
    }
    Print("slider step, release to picture on screen", release);

    // A drag: the handle pressed and moved by 20 steps, one move every 30 ms, then let go. Moves that
    // fall due while the window is busy are delivered as one when it takes input again.
    SStats rate(true), last, inversions, stall, delivered(true);
    for (int r = 0; r < std::max(3, rounds / 2); ++r)
    {
        const int dir = r % 2 ? -1 : 1;
        // Start where 20 steps fit in the range.
        settleAt(dir > 0 ? bar->minimum() : bar->maximum());
        const size_t first = rec.m_shown.size();
        BenchApp()->ResetLongestEvent();
        const double begin = NowMs();
        hand.Press();
        int sent = 0;
        double lastEvent = begin;
        int moves = 0;
        while (sent < 20)
        {
            const int due = std::min(20, static_cast<int>((NowMs() - begin) / 30.0) + 1);
            if (due > sent)
            {
                // The moves due while the window was busy arrive as one, at the latest position, as a
                // window system merges pointer motion.
                sent = due;
                ++moves;
                lastEvent = NowMs();
                hand.MoveTo(std::clamp(bar->minimum() + (dir > 0 ? 0 : bar->maximum() - bar->minimum()) +
                                           dir * sent * step,
                                       bar->minimum(), bar->maximum()));
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(500);
        }
        delivered.Add(moves);
        hand.Release();
        const SDragRound round = FinishDrag(rec, first, begin, lastEvent, slider->GetValueF(), dir);
        rate.Add(round.rate);
        last.Add(round.last);
        inversions.Add(round.backwards);
        stall.Add(round.stall, round.stallEvent);
    }
    std::printf(
        "  (20-step drag: the handle moved by %d value steps a move, mouse events through the window)\n",
        step);
    Print("20-step drag: pictures on screen a second", rate, "/s");
    Print("20-step drag: last move to last value on screen", last);
    Print("20-step drag: older value shown after newer", inversions, "  ");
    Print("20-step drag: longest event-loop stall", stall);
    Print("20-step drag: moves the window took in", delivered, "  ");

    // The wheel on the focused slider: 20 notches, one every 30 ms, each a value step that merges.
    // The events go to the window as the window system hands them over, which finds the bar under
    // the pointer; notches that fall due while the window is busy wait in the queue, as a window
    // system's do.
    {
        SStats rate(true), last, inversions, stall;
        QApplication::setActiveWindow(bar->window());
        bar->setFocus(Qt::OtherFocusReason);
        Spin(50.0);
        QWindow* window = bar->window()->windowHandle();
        if (!window || !bar->hasFocus())
            std::printf("  the slider takes no focus: no wheel run\n");
        const QPoint local = bar->mapTo(bar->window(), bar->rect().center());
        const QPoint global = bar->mapToGlobal(bar->rect().center());
        const int notches = std::min(20, (bar->maximum() - bar->minimum()) / std::max(1, bar->singleStep()));
        for (int r = 0; r < std::max(3, rounds / 2) && window && bar->hasFocus(); ++r)
        {
            const int dir = r % 2 ? -1 : 1;
            const int from = dir > 0 ? bar->minimum() : bar->minimum() + notches * bar->singleStep();
            settleAt(from);
            const size_t first = rec.m_shown.size();
            BenchApp()->ResetLongestEvent();
            const double begin = NowMs();
            int sent = 0;
            double lastEvent = begin;
            while (sent < notches)
            {
                const int due = std::min(notches, static_cast<int>((NowMs() - begin) / 30.0) + 1);
                for (; sent < due; ++sent)
                {
                    lastEvent = NowMs();
                    QCoreApplication::postEvent(
                        window, new QWheelEvent(QPointF(local), QPointF(global), QPoint(), QPoint(0, 120 * dir),
                                                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
                }
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                QThread::usleep(500);
            }
            const int target = from + dir * notches * bar->singleStep();
            Spin(10000.0, [&] { return bar->value() == target; });
            if (bar->value() != target)
            {
                std::printf("  the wheel did not turn the slider (at %d, not %d)\n", bar->value(), target);
                break;
            }
            const SDragRound round = FinishDrag(rec, first, begin, lastEvent, slider->GetValueF(), dir);
            rate.Add(round.rate);
            last.Add(round.last);
            inversions.Add(round.backwards);
            stall.Add(round.stall, round.stallEvent);
        }
        std::printf("  (%d wheel notches on the focused slider, one value step each, one every 30 ms)\n", notches);
        Print("wheel: pictures on screen a second", rate, "/s");
        Print("wheel: last notch to last value on screen", last);
        Print("wheel: older value shown after newer", inversions, "  ");
        Print("wheel: longest event-loop stall", stall);
    }
    if (sliderOnly)
    {
        std::printf("  load average after: %s\n", qPrintable(LoadAverage()));
        std::fflush(stdout);
        return;
    }

    // The merge method: the next and back, clicked in the list.
    SStats methodChange;
    QListWidget* list = dock->m_pOperatorListWidget;
    const int row0 = list->currentRow();
    const int row1 = row0 + 1 < list->count() ? row0 + 1 : row0 - 1;
    rec.m_iRow = -1;
    for (int r = 0; r < rounds; ++r)
    {
        QListWidgetItem* item = list->item(r % 2 ? row0 : row1);
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        methodChange.Add(TimeToFlushedPicture(rec,
                                              [&]
                                              {
                                                  const double t = NowMs();
                                                  QTest::mouseClick(list->viewport(), Qt::LeftButton,
                                                                    Qt::NoModifier, at);
                                                  return t;
                                              }));
    }
    Print("method change", methodChange);

    // The exposure dock's weight preset: the next entry and back by keys.
    SStats preset;
    QComboBox* presets = w->m_pExposureSeriesDock->m_pPresetComboBox;
    const bool down = presets->currentIndex() + 1 < presets->count();
    for (int r = 0; r < rounds; ++r)
    {
        const Qt::Key key = (r % 2 == 0) == down ? Qt::Key_Down : Qt::Key_Up;
        preset.Add(TimeToFlushedPicture(rec,
                                        [&]
                                        {
                                            const double t = NowMs();
                                            QTest::keyClick(presets, key);
                                            return t;
                                        }));
    }
    Print("weight preset change", preset);

    // The preview-mode toggle: the full-size merge and back.
    QPushButton* mode = w->m_pImagePreview->m_pPreviewModeButton;
    if (mode && mode->isVisible())
    {
        SStats toFull, toPreview;
        for (int r = 0; r < std::max(2, rounds / 2); ++r)
        {
            toFull.Add(TimeToFlushedPicture(rec, [&] { return Clicked(mode); }));
            toPreview.Add(TimeToFlushedPicture(rec, [&] { return Clicked(mode); }));
        }
        Print("preview mode off (full-size merge)", toFull);
        Print("preview mode on", toPreview);
    }

    // Zoom to 100 % and back to the fitted view, to the preview's next repaint on the screen.
    SStats zoomIn, zoomOut;
    for (int r = 0; r < rounds; ++r)
    {
        zoomIn.Add(TimeToFlush(rec, [&] { return Clicked(w->m_pImagePreview->m_pActualSizeButton); }));
        zoomOut.Add(TimeToFlush(rec, [&] { return Clicked(w->m_pImagePreview->m_pFitButton); }));
    }
    Print("zoom 100 %", zoomIn);
    Print("zoom back to fit", zoomOut);

    PostProcessingDrag(w.get(), rec, rounds);

    QTemporaryDir scratch;
    QStringList scaled, evs;
    const QSize previewSize(static_cast<int>(s->m_uiPreviewWidth), static_cast<int>(s->m_uiPreviewHeight));
    if (!ScaledBracket(files, c.frames, previewSize, scratch.path(), &scaled, &evs))
        std::printf("  peers: the bracket could not be scaled for them\n");
    else
    {
        // Not like for like: a whole process against a re-merge inside the running editor.
        const double luminance = LuminanceHdrRunMs(scaled, evs, scratch.path());
        if (luminance < 0.0)
            std::printf("  peer: luminance-hdr-cli not installed (or failed)\n");
        else
            std::printf(
                "  peer, not like for like: luminance-hdr-cli as a whole process (start, read, merge, write "
                "EXR) on the preview-size frames %.1f ms; our slider release / that = %.3f\n",
                luminance, release.Median() / luminance);
        const double enfuse = EnfuseRunMs(scaled, scratch.path());
        if (enfuse < 0.0)
            std::printf("  peer: enfuse not installed (or failed)\n");
        else
            std::printf(
                "  peer, not like for like: enfuse as a whole process (start, read, fuse, write TIFF) on "
                "the same preview-size frames %.1f ms; our slider release / that = %.3f\n",
                enfuse, release.Median() / enfuse);
    }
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

// The milliseconds after `label` ("Startup-Time: 6689 ms"), -1 when the output has none.
double LabelledMs(const QByteArray& out, const char* label)
{
    const qsizetype at = out.indexOf(label);
    if (at < 0)
        return -1.0;
    const qsizetype from = at + static_cast<qsizetype>(std::strlen(label));
    const qsizetype end = out.indexOf(" ms", from);
    return end < 0 ? -1.0 : out.mid(from, end - from).trimmed().toDouble();
}

// An engine timing line's milliseconds ("   812.3 ms <step>"), -1 when the output has none.
double EngineLineMs(const QByteArray& out, const char* step)
{
    const QByteArray tail = QByteArray(" ms ") + step;
    const qsizetype at = out.indexOf(tail);
    if (at < 0)
        return -1.0;
    qsizetype begin = out.lastIndexOf('\n', at);
    begin = begin < 0 ? 0 : begin + 1;
    return out.mid(begin, at - begin).trimmed().toDouble();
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

// One build's figures of the start.
struct SStartFigures
{
    SStats startup, init, shown, picture, afterSplash, withoutWait, opening, loadSteps;
};

void RunStart(const SCase& c, int rounds, int threads, bool splashOff, const QStringList& editors)
{
    QStringList files;
    if (!EnsureBracket(c, &files))
    {
        std::printf("%s: cannot write the bracket\n", c.name);
        return;
    }
    const QString cpus = ProcessorList(threads);
    const int splashMs = splashOff ? 0 : 2500;
    std::printf("\n=== start with %s: %d x %d, %d frames; processors %s; splash %d ms; load average %s ===\n",
                c.name, c.width, c.height, c.frames, qPrintable(cpus), splashMs, qPrintable(LoadAverage()));
    std::fflush(stdout);
    std::vector<SStartFigures> figures(static_cast<size_t>(editors.size()));
    QStringList loads;
    for (int r = 0; r < rounds; ++r)
        for (int k = 0; k < editors.size(); ++k)
        {
            // A home and a runtime folder of its own: the single-instance channel lives in the runtime
            // folder, and the user's running editor must neither answer nor be asked.
            QTemporaryDir home, runtime;
            QFile::setPermissions(runtime.path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("HOME"), home.path());
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("HALVERO_TEST_QUIT_AFTER_SHOW_MS"), QStringLiteral("1500"));
            if (splashOff)
                env.insert(QStringLiteral("HALVERO_TEST_SPLASH_MS"), QStringLiteral("0"));
            env.remove(QStringLiteral("HALVERO_TEST_NO_FACTORY_ADDON"));
            p.setProcessEnvironment(env);
            p.start(QStringLiteral("taskset"), QStringList{QStringLiteral("-c"), cpus, editors[k]} + files);
            if (!p.waitForFinished(600000) || p.exitCode() != 0)
            {
                std::printf("  the editor %s failed: %s\n", qPrintable(editors[k]),
                            p.readAll().right(2000).constData());
                return;
            }
            const QByteArray out = p.readAll();
            QFile log(home.path() + QStringLiteral("/Lumivex Halvero Pro/startup.log"));
            const QByteArray logged = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
            const double s = LabelledMs(out, "Startup-Time: ");
            const double w = StartLineMs(out, "Window shown");
            const double pic = StartLineMs(out, "Picture shown");
            if (s < 0.0 || w < 0.0 || pic < 0.0)
            {
                std::printf("  timing lines missing:\n%s\n", out.right(2000).constData());
                return;
            }
            SStartFigures& f = figures[static_cast<size_t>(k)];
            f.startup.Add(s);
            f.init.Add(StartLineMs(logged, "MainWindow Init"));
            f.shown.Add(w);
            f.picture.Add(pic);
            f.afterSplash.Add(pic - w);
            f.withoutWait.Add(pic - splashMs);
            f.opening.Add(LabelledMs(logged, "InterpretReceivedMessage: "));
            f.loadSteps.Add(EngineLineMs(logged, "AddSeries: load, preparation and after-load steps"));
            loads << LoadAverage().section(QLatin1Char(' '), 0, 0);
        }
    for (int k = 0; k < editors.size(); ++k)
    {
        const SStartFigures& f = figures[static_cast<size_t>(k)];
        if (editors.size() > 1)
            std::printf("  -- %s\n", qPrintable(editors[k]));
        Print("Startup-Time (construction and bracket)", f.startup);
        Print("MainWindow Init (without the bracket)", f.init);
        Print("bracket opened (InterpretReceivedMessage)", f.opening);
        Print("its load steps (before the merge)", f.loadSteps);
        Print("window shown, from the start", f.shown);
        Print("merged picture shown, from the start", f.picture);
        Print("merged picture after the splash closed", f.afterSplash);
    }
    std::printf("  load average (1 min) after each start: %s\n", qPrintable(loads.join(QLatin1Char(' '))));
    QTemporaryDir scratch;
    QStringList full, evs;
    if (ScaledBracket(files, c.frames, QImage(files.first()).size(), scratch.path(), &full, &evs))
    {
        const double peer = LuminanceHdrRunMs(full, evs, scratch.path(), cpus);
        if (peer < 0.0)
            std::printf("  peer: luminance-hdr-cli not installed (or failed); no peer figure\n");
        else
            for (int k = 0; k < editors.size(); ++k)
                std::printf("  peer: luminance-hdr-cli whole run at full size %.1f ms; start to picture without "
                            "the splash wait, ours / peer = %.3f%s%s\n",
                            peer, figures[static_cast<size_t>(k)].withoutWait.Median() / peer,
                            editors.size() > 1 ? " for " : "", editors.size() > 1 ? qPrintable(editors[k]) : "");
    }
    std::printf("  load average after: %s\n", qPrintable(LoadAverage()));
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_clock.start();
    CBenchApplication app(argc, argv, QString());
    QTemporaryDir home;
    CAppPaths::SetHomeFolder(home.path());
    int rounds = 10;
    int threads = QThread::idealThreadCount();
    QStringList only, editors;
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
        else if (args[i] == QLatin1String("--editor"))
            editors << args[++i];
    }
    if (editors.isEmpty())
        editors << QStringLiteral(HALVERO_EDITOR_EXE);
    const bool splashOff = args.contains(QStringLiteral("--splash-off"));
    const bool sliderOnly = args.contains(QStringLiteral("--slider"));
    if (start)
    {
        std::printf("bench_interactive --start: load average %s at start\n", qPrintable(LoadAverage()));
        for (const SCase& c : kCases)
            if (only.isEmpty() ? c.frames == 7 : only.contains(QLatin1String(c.name)))
                RunStart(c, rounds, threads, splashOff, editors);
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
            RunCase(c, rounds, sliderOnly);
    CAppPaths::SetHomeFolder(QString());
    return 0;
}
