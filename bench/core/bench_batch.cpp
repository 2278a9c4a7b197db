// The batch window's work on 40 brackets (120 JPEGs of 6000 x 3984 by halvero-sample, written once as
// one bracket and linked under 40 names), each part in a child process, with the load average printed
// around every run.
//
// The scan: the files in groups of three as the window scans them, each decoded on a thread of its
// own in waves of three that also make the exposure's pixels (16-bit conversion and preview); the
// GUI thread's take-over makes the exposure from them; the rows are merged and pictured at preview
// size. Measured: files per second, the take-over's time per file on the GUI thread (and the same
// with the pixels made at the take-over, as before), the child's peak memory at 40 and at 10
// brackets. The peer: ImageMagick's convert reducing the same files to the preview size, 8 at once.
// Targets: the scan within 1.2 x convert's wall time; peak(40) - peak(10) under 30 x 3 x 1.5 MB.
//
// The run: halvero-batch (the window's run without the window) with preset P and JPEG out, and in the
// float mode with EXR out, over 40 and over 10 brackets. The peer: halvero-road --editor-defaults
// --preset P -o x.jpg (and --float x.exr) on the bracket, three times. Targets: the per-bracket time within 1.1 x the
// road's; the peak within 1.25 x the road's one-bracket peak; peak(40) - peak(10) under 30 x 3 x
// 1.5 MB; the resident memory after each row within 32 MB of the first row's.
//
// bench_batch                            the comparisons
// bench_batch --scan-only, --run-only    one of the two
// bench_batch --float-only [N]           the float mode's run only, over N brackets (default 40) and a
//                                        quarter of them (for quicker rounds while working on it)
// bench_batch --child FOLDER N [--gui]   (internal) the scan of the first N brackets of the folder;
//                                        --gui: the pixels are made at the take-over
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include "batch/CBatchCalculation.h"
#include "batch/CBatchFiles.h"
#include "exposure/CBatchPixels.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "MP_calc.h"
#include "bench_rounds.h"
#include "sampling/MP_zoom.h"

extern char** environ;

namespace
{
constexpr int kBrackets = 40;
const char* const kFrames[] = {"ev-2", "ev+0", "ev+2"};

QString BenchData()
{
    return QStringLiteral(HALVERO_BENCH_DATA_DIR) + QStringLiteral("/batch");
}

double Seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

struct SRun
{
    bool ok = false;
    double wall = 0, peakMB = 0, loadBefore = 0, loadAfter = 0;
};

// A command's words as the C library's argument vector; the words live in `store`.
std::vector<char*> ArgumentVector(const QStringList& command, std::vector<QByteArray>* store)
{
    store->clear();
    for (const QString& a : command)
        store->push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& a : *store)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

pid_t Spawn(const QStringList& command)
{
    std::vector<QByteArray> store;
    std::vector<char*> argv = ArgumentVector(command, &store);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

bool Wait(pid_t pid, rusage* ru)
{
    int status = 0;
    pid_t done;
    do
        done = wait4(pid, &status, 0, ru);
    while (done < 0 && errno == EINTR);
    return done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The bracket written once, linked under kBrackets names ("bNN_ev-2.jpg" ...).
bool EnsureBrackets(QStringList* files)
{
    const QString folder = BenchData();
    const QString source = folder + QStringLiteral("/source");
    QDir().mkpath(folder);
    if (!QFile::exists(source + QStringLiteral("/s_ev+2.jpg")))
    {
        std::printf("Writing the 6000 x 3984 bracket into %s ...\n", source.toLocal8Bit().constData());
        std::fflush(stdout);
        rusage ru{};
        const pid_t pid = Spawn({QStringLiteral(HALVERO_SAMPLE_EXE), QStringLiteral("--size"),
                                 QStringLiteral("6000x3984"), QStringLiteral("--name"), QStringLiteral("s"), source});
        if (pid < 0 || !Wait(pid, &ru))
            return false;
    }
    for (int b = 0; b < kBrackets; ++b)
        for (const char* f : kFrames)
        {
            const QString link = folder + QStringLiteral("/b%1_%2.jpg").arg(b, 2, 10, QLatin1Char('0')).arg(QLatin1String(f));
            const QString target = source + QStringLiteral("/s_%1.jpg").arg(QLatin1String(f));
            if (!QFile::exists(link) && !QFile::link(target, link))
                return false;
            files->append(link);
        }
    return true;
}

// The child: the first n brackets of the folder scanned as the window scans them. onGui: the
// exposure's pixels are made at the take-over (the former way) instead of on the load threads.
int RunChild(const QString& folder, int brackets, bool onGui)
{
    MP_UI_Init("", QThread::idealThreadCount());
    COptions::getInstance()->m_bPreviewMode = true;
    QStringList files = BatchFiles::ScanFolder(folder, false);
    while (files.size() > brackets * 3)
        files.removeFirst();
    SMergeSettings merge;
    merge.strKernelName = QStringLiteral("MP_calcPixelFastHDRentropy");
    const float params[5] = {0.01f, 0.5f, 0.0f, 0.5f, 0.5f};
    for (int r = 0; r < 5; ++r)
        merge.afParameters[static_cast<size_t>(r) * SMergeSettings::kParameterColumns] = params[r];
    std::vector<CExposureSeries*> rows;
    timeval t0, t1;
    double takeOver = 0;
    gettimeofday(&t0, nullptr);
    for (int at = 0; at < files.size(); at += 3)
    {
        FIBITMAP* bitmaps[3] = {nullptr, nullptr, nullptr};
        std::unique_ptr<SBatchPixels> pixels[3];
        std::vector<std::thread> wave;
        const int n = std::min(3, static_cast<int>(files.size()) - at);
        for (int i = 0; i < n; ++i)
            wave.emplace_back(
                [&, i]
                {
                    bitmaps[i] = BatchFiles::DecodeForBatch(files[at + i]);
                    if (!bitmaps[i] || onGui)
                        return;
                    pixels[i] = std::make_unique<SBatchPixels>();
                    if (!BatchPixels::Prepare(bitmaps[i], false, pixels[i].get()))
                        pixels[i].reset();
                });
        for (std::thread& t : wave)
            t.join();
        timeval g0, g1;
        gettimeofday(&g0, nullptr);
        auto* series = new CExposureSeries(CExposureSeries::SDetached{});
        rows.push_back(series);
        for (int i = 0; i < n; ++i)
        {
            auto* e = new CExposureBatch;
            const bool loaded = bitmaps[i] && e->Load(files[at + i], bitmaps[i]);
            const bool prepared = loaded && (pixels[i] && BatchPixels::Fits(*e, *pixels[i]) ? BatchPixels::Adopt(*e, *pixels[i])
                                                                               : e->Prepare(bitmaps[i], -1.0f));
            if (prepared)
                series->AddExposure(e);
            else
                delete e;
            if (bitmaps[i])
                FreeImage_Unload(bitmaps[i]);
            series->RemoveFullSizeBuffer();
        }
        gettimeofday(&g1, nullptr);
        takeOver += Seconds(g1) - Seconds(g0);
    }
    for (CExposureSeries* series : rows)
    {
        BatchCalc::Merge(*series, merge);
        BatchCalc::RenderPicture(*series, nullptr);
    }
    gettimeofday(&t1, nullptr);
    const double wall = Seconds(t1) - Seconds(t0);
    // Read by the parent: the take-over's milliseconds per file.
    std::fprintf(stderr, "%d files in %.2f s: %.2f files/s\ntake-over %.1f ms per file\n",
                 static_cast<int>(files.size()), wall, files.size() / wall, 1000.0 * takeOver / files.size());
    for (CExposureSeries* series : rows)
        delete series;
    COptions::destroy();
    MP_UI_Release();
    return 0;
}

struct SChild
{
    SRun run;
    QString log;
};

// Runs a program with its standard error into a file; the child's own peak memory from wait4.
SChild RunLogged(const QStringList& command)
{
    SChild c;
    const QString log = BenchData() + QStringLiteral("/child.log");
    std::vector<QByteArray> store;
    std::vector<char*> argv = ArgumentVector(command, &store);
    const QByteArray logName = QFile::encodeName(log);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, logName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    c.run.loadBefore = bench::LoadAverage();
    timeval t0, t1;
    gettimeofday(&t0, nullptr);
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    rusage ru{};
    c.run.ok = spawned && Wait(pid, &ru);
    gettimeofday(&t1, nullptr);
    c.run.loadAfter = bench::LoadAverage();
    c.run.wall = Seconds(t1) - Seconds(t0);
    c.run.peakMB = static_cast<double>(ru.ru_maxrss) / 1024.0;
    QFile f(log);
    if (f.open(QIODevice::ReadOnly))
        c.log = QString::fromLocal8Bit(f.readAll());
    return c;
}

double LoggedNumber(const QString& log, const QString& pattern)
{
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(log);
    return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
}

SChild Scan(int brackets, bool onGui)
{
    QStringList command{QCoreApplication::applicationFilePath(), QStringLiteral("--child"), BenchData(),
                        QString::number(brackets)};
    if (onGui)
        command << QStringLiteral("--gui");
    return RunLogged(command);
}

// convert reducing every file to the batch's preview size, 8 processes at once.
SRun Convert(const QStringList& files, const QString& size)
{
    SRun r;
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        return r;
    const QString out = BenchData() + QStringLiteral("/out");
    QDir().mkpath(out);
    r.loadBefore = bench::LoadAverage();
    timeval t0, t1;
    gettimeofday(&t0, nullptr);
    std::vector<pid_t> running;
    r.ok = true;
    for (int i = 0; i <= files.size(); ++i)
    {
        while (!running.empty() && (running.size() >= 8 || i == files.size()))
        {
            rusage ru{};
            r.ok = Wait(running.front(), &ru) && r.ok;
            running.erase(running.begin());
        }
        if (i == files.size())
            break;
        const pid_t pid = Spawn({convert, files[i], QStringLiteral("-resize"), size + QLatin1Char('!'),
                                 out + QStringLiteral("/%1.ppm").arg(i)});
        r.ok = r.ok && pid > 0;
        if (pid > 0)
            running.push_back(pid);
    }
    gettimeofday(&t1, nullptr);
    r.loadAfter = bench::LoadAverage();
    r.wall = Seconds(t1) - Seconds(t0);
    return r;
}

QString Preset()
{
    return QStringLiteral(HALVERO_FACTORY_SETTINGS_DIR "/lumivexpp_v3_01_natural_balanced.ini");
}

// halvero-batch over the first n brackets into a fresh folder, reporting the resident memory after
// each row.
SChild BatchRun(const QStringList& files, int brackets, bool floatMode)
{
    const QString out = BenchData() + QStringLiteral("/run");
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    QStringList command{QStringLiteral(HALVERO_BATCH_EXE), QStringLiteral("--target"), out, QStringLiteral("--rss")};
    if (floatMode)
        command << QStringLiteral("--float") << QStringLiteral("--format") << QStringLiteral(".exr");
    else
        command << QStringLiteral("--format") << QStringLiteral(".jpg") << QStringLiteral("--preset") << Preset();
    for (int b = 0; b < brackets; ++b)
        command << QStringLiteral("--row") << QStringLiteral("b%1").arg(b, 2, 10, QLatin1Char('0')) << files[b * 3]
                << files[b * 3 + 1] << files[b * 3 + 2];
    return RunLogged(command);
}

// The road on one bracket, three times: the mean wall time and the highest peak.
SRun Road(const QStringList& files, bool floatMode)
{
    SRun r;
    r.ok = true;
    r.loadBefore = bench::LoadAverage();
    const QString out = BenchData() + QStringLiteral("/run");
    QDir().mkpath(out);
    for (int k = 0; k < 3; ++k)
    {
        // Loaded as the batch loads: the editor's default loading.
        QStringList command{QStringLiteral(HALVERO_ROAD_EXE), QStringLiteral("--editor-defaults")};
        if (floatMode)
            command << QStringLiteral("--float") << out + QStringLiteral("/road.exr");
        else
            command << QStringLiteral("--preset") << Preset() << QStringLiteral("-o") << out + QStringLiteral("/road.jpg");
        command << files[0] << files[1] << files[2];
        const SChild c = RunLogged(command);
        r.ok = r.ok && c.run.ok;
        r.wall += c.run.wall / 3.0;
        r.peakMB = std::max(r.peakMB, c.run.peakMB);
    }
    r.loadAfter = bench::LoadAverage();
    return r;
}

// The resident memory after each row, as halvero-batch reports it, in MB.
std::vector<double> RowRss(const QString& log)
{
    std::vector<double> rss;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("row \\d+: RSS (\\d+) kB")).globalMatch(log);
    while (it.hasNext())
        rss.push_back(it.next().captured(1).toDouble() / 1024.0);
    return rss;
}

const char* Met(bool met)
{
    return met ? "met" : "MISSED";
}

void CompareRun(const QStringList& files, bool floatMode, int brackets = kBrackets)
{
    const char* mode = floatMode ? "float (EXR)" : "preset P (JPEG)";
    const int few = brackets == kBrackets ? 10 : std::max(1, brackets / 4);
    const SRun road = Road(files, floatMode);
    const SChild ten = BatchRun(files, few, floatMode);
    const SChild forty = BatchRun(files, brackets, floatMode);
    const std::vector<double> rss = RowRss(forty.log);
    double drift = 0;
    for (double r : rss)
        drift = std::max(drift, std::fabs(r - (rss.empty() ? 0 : rss.front())));
    const double perBracket = forty.run.wall / brackets;
    const double marginal = brackets > few ? (forty.run.wall - ten.run.wall) / (brackets - few) : 0.0;
    std::printf("\nrun, %s:\n", mode);
    std::printf("  road, one bracket (mean of 3):  %7.2f s  peak %8.1f MB  (load %.1f -> %.1f)\n", road.wall,
                road.peakMB, road.loadBefore, road.loadAfter);
    std::printf("  batch, %d brackets:            %7.2f s  peak %8.1f MB  (load %.1f -> %.1f)\n", few, ten.run.wall,
                ten.run.peakMB, ten.run.loadBefore, ten.run.loadAfter);
    std::printf("  batch, %d brackets:            %7.2f s  peak %8.1f MB  (load %.1f -> %.1f)\n", brackets,
                forty.run.wall, forty.run.peakMB, forty.run.loadBefore, forty.run.loadAfter);
    const double ratio = road.wall > 0 ? perBracket / road.wall : 0;
    std::printf("  per bracket %.2f s (marginal %.2f s) against the road's %.2f s: ratio %.2f (target <= 1.10): %s\n",
                perBracket, marginal, road.wall, ratio, Met(ratio > 0 && ratio <= 1.1));
    const double peakRatio = road.peakMB > 0 ? forty.run.peakMB / road.peakMB : 0;
    std::printf("  peak ratio %.2f (target <= 1.25): %s\n", peakRatio, Met(peakRatio > 0 && peakRatio <= 1.25));
    const double growth = forty.run.peakMB - ten.run.peakMB, limit = 30.0 * 3 * 1.5;
    std::printf("  peak(%d) - peak(%d) = %.1f MB (target < %.1f MB): %s\n", brackets, few, growth, limit, Met(growth < limit));
    std::printf("  RSS after each row: first %.1f MB, largest distance from it %.1f MB over %d rows (target <= 32 MB): %s\n",
                rss.empty() ? 0.0 : rss.front(), drift, static_cast<int>(rss.size()),
                Met(static_cast<int>(rss.size()) == brackets && drift <= 32.0));
    if (!road.ok || !ten.run.ok || !forty.run.ok)
        std::printf("  A child failed:\n%s\n", forty.log.right(2000).toLocal8Bit().constData());
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--child") == 0)
        return RunChild(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), argc == 5 && std::strcmp(argv[4], "--gui") == 0);
    QStringList files;
    if (!EnsureBrackets(&files))
    {
        std::printf("The brackets could not be written.\n");
        return 1;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--float-only") == 0)
    {
        const int brackets = argc >= 3 ? std::atoi(argv[2]) : kBrackets;
        if (brackets < 1 || brackets > kBrackets)
        {
            std::printf("--float-only takes 1 to %d brackets.\n", kBrackets);
            return 1;
        }
        CompareRun(files, true, brackets);
        return 0;
    }
    const bool scan = argc < 2 || std::strcmp(argv[1], "--run-only") != 0;
    const bool run = argc < 2 || std::strcmp(argv[1], "--scan-only") != 0;
    bool ok = true;
    if (scan)
    {
        float pw = 0, ph = 0, factor = 0;
        MP_UI_calcPreviewResolution(&pw, &ph, &factor, 6000.0f, 3984.0f, 0.1f);
        const QString preview = QStringLiteral("%1x%2").arg(static_cast<int>(pw)).arg(static_cast<int>(ph));
        const SChild small = Scan(10, false);
        const SChild full = Scan(kBrackets, false);
        const SChild former = Scan(kBrackets, true);
        const SRun peer = Convert(files, preview);
        std::printf("scan of 10 brackets:  %7.2f s  peak %8.1f MB  (load %.1f -> %.1f)\n", small.run.wall,
                    small.run.peakMB, small.run.loadBefore, small.run.loadAfter);
        std::printf("scan of %d brackets:  %7.2f s  peak %8.1f MB  %.2f files/s  take-over %.1f ms/file on the GUI "
                    "thread  (load %.1f -> %.1f)\n",
                    kBrackets, full.run.wall, full.run.peakMB, 3.0 * kBrackets / full.run.wall,
                    LoggedNumber(full.log, QStringLiteral("take-over ([0-9.]+) ms")), full.run.loadBefore,
                    full.run.loadAfter);
        std::printf("  the same with the pixels made at the take-over: %7.2f s  peak %8.1f MB  %.2f files/s  "
                    "take-over %.1f ms/file  (load %.1f -> %.1f)\n",
                    former.run.wall, former.run.peakMB, 3.0 * kBrackets / former.run.wall,
                    LoggedNumber(former.log, QStringLiteral("take-over ([0-9.]+) ms")), former.run.loadBefore,
                    former.run.loadAfter);
        std::printf("convert to %s, 8 at once: %7.2f s  (load %.1f -> %.1f)\n", preview.toLocal8Bit().constData(),
                    peer.wall, peer.loadBefore, peer.loadAfter);
        const double ratio = peer.wall > 0 ? full.run.wall / peer.wall : 0;
        const double growth = full.run.peakMB - small.run.peakMB, limit = 30.0 * 3 * 1.5;
        std::printf("time ratio %.2f (target <= 1.20): %s\n", ratio, Met(ratio <= 1.2));
        std::printf("peak(40) - peak(10) = %.1f MB (target < %.1f MB): %s\n", growth, limit, Met(growth < limit));
        ok = small.run.ok && full.run.ok && former.run.ok && peer.ok;
    }
    if (run)
    {
        CompareRun(files, false);
        CompareRun(files, true);
    }
    return ok ? 0 : 1;
}
