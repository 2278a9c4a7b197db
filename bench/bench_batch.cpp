// The batch window's scan and previews of 40 brackets (120 JPEGs of 6000 x 3984 by halvero-sample,
// written once as one bracket and linked under 40 names) in groups of three, in a child process as the
// window runs them: each file decoded on a thread of its own in waves of three, taken over into a
// batch exposure (preview buffers only), the rows merged and pictured at preview size. Measured: the
// files per second and the child's peak memory at 40 and at 10 brackets. The peer, in the same run:
// ImageMagick's convert reducing the same files to the preview size, 8 at once. Targets: the scan
// within 1.2 x convert's wall time; peak(40) - peak(10) under 30 x 3 x 1.5 MB. The load average is
// printed around every run.
//
// bench_batch                     the comparison
// bench_batch --child FOLDER N    (internal) the scan of the first N brackets of the folder
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include "CBatchCalculation.h"
#include "CBatchFiles.h"
#include "CExposure.h"
#include "CExposureSeries.h"
#include "COptions.h"
#include "MP_calc.h"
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

double Load1()
{
    double l[3] = {0, 0, 0};
    return getloadavg(l, 3) > 0 ? l[0] : -1.0;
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

pid_t Spawn(const QStringList& command)
{
    std::vector<QByteArray> store;
    for (const QString& a : command)
        store.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& a : store)
        argv.push_back(a.data());
    argv.push_back(nullptr);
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

// The child: the first n brackets of the folder scanned as the window scans them.
int RunChild(const QString& folder, int brackets)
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
    gettimeofday(&t0, nullptr);
    for (int at = 0; at < files.size(); at += 3)
    {
        FIBITMAP* bitmaps[3] = {nullptr, nullptr, nullptr};
        std::vector<std::thread> wave;
        const int n = std::min(3, static_cast<int>(files.size()) - at);
        for (int i = 0; i < n; ++i)
            wave.emplace_back([&, i] { bitmaps[i] = BatchFiles::DecodeForBatch(files[at + i]); });
        for (std::thread& t : wave)
            t.join();
        auto* series = new CExposureSeries(CExposureSeries::SDetached{});
        rows.push_back(series);
        for (int i = 0; i < n; ++i)
        {
            auto* e = new CExposureBatch;
            if (bitmaps[i] && e->Load(files[at + i], bitmaps[i]) && e->Prepare(bitmaps[i], -1.0f))
                series->AddExposure(e);
            else
                delete e;
            if (bitmaps[i])
                FreeImage_Unload(bitmaps[i]);
            series->RemoveFullSizeBuffer();
        }
    }
    for (CExposureSeries* series : rows)
    {
        BatchCalc::Merge(*series, merge);
        BatchCalc::RenderPicture(*series, nullptr);
    }
    gettimeofday(&t1, nullptr);
    const double wall = Seconds(t1) - Seconds(t0);
    std::fprintf(stderr, "%d files in %.2f s: %.2f files/s\n", static_cast<int>(files.size()), wall,
                 files.size() / wall);
    for (CExposureSeries* series : rows)
        delete series;
    COptions::destroy();
    MP_UI_Release();
    return 0;
}

SRun Scan(int brackets)
{
    SRun r;
    r.loadBefore = Load1();
    timeval t0, t1;
    gettimeofday(&t0, nullptr);
    rusage ru{};
    const pid_t pid = Spawn({QCoreApplication::applicationFilePath(), QStringLiteral("--child"), BenchData(),
                             QString::number(brackets)});
    r.ok = pid > 0 && Wait(pid, &ru);
    gettimeofday(&t1, nullptr);
    r.loadAfter = Load1();
    r.wall = Seconds(t1) - Seconds(t0);
    r.peakMB = static_cast<double>(ru.ru_maxrss) / 1024.0;
    return r;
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
    r.loadBefore = Load1();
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
    r.loadAfter = Load1();
    r.wall = Seconds(t1) - Seconds(t0);
    return r;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    QStringList files;
    if (!EnsureBrackets(&files))
    {
        std::printf("The brackets could not be written.\n");
        return 1;
    }
    float pw = 0, ph = 0, factor = 0;
    MP_UI_calcPreviewResolution(&pw, &ph, &factor, 6000.0f, 3984.0f, 0.1f);
    const QString preview = QStringLiteral("%1x%2").arg(static_cast<int>(pw)).arg(static_cast<int>(ph));
    const SRun small = Scan(10);
    const SRun full = Scan(kBrackets);
    const SRun peer = Convert(files, preview);
    std::printf("scan of 10 brackets:  %7.2f s  peak %8.1f MB  (load %.1f -> %.1f)\n", small.wall, small.peakMB,
                small.loadBefore, small.loadAfter);
    std::printf("scan of %d brackets:  %7.2f s  peak %8.1f MB  %.2f files/s  (load %.1f -> %.1f)\n", kBrackets, full.wall,
                full.peakMB, 3.0 * kBrackets / full.wall, full.loadBefore, full.loadAfter);
    std::printf("convert to %s, 8 at once: %7.2f s  (load %.1f -> %.1f)\n", preview.toLocal8Bit().constData(),
                peer.wall, peer.loadBefore, peer.loadAfter);
    const double ratio = peer.wall > 0 ? full.wall / peer.wall : 0;
    const double growth = full.peakMB - small.peakMB, limit = 30.0 * 3 * 1.5;
    std::printf("time ratio %.2f (target <= 1.20): %s\n", ratio, ratio <= 1.2 ? "met" : "MISSED");
    std::printf("peak(40) - peak(10) = %.1f MB (target < %.1f MB): %s\n", growth, limit, growth < limit ? "met" : "MISSED");
    return small.ok && full.ok && peer.ok ? 0 : 1;
}
