// The whole bracket road against its peers, each program a process of its own on all cores:
// halvero-road (load, preview and full-size merge, MP_calcPixelTMmeanlog, 16-bit LZW TIFF), enfuse -o
// and luminance-hdr-cli on the same files. Brackets: 3 x 24 MP (6000 x 3984) written by halvero-sample
// as JPEG and as 16-bit TIFF on first use. Every program runs three times; the best wall time counts,
// with its CPU time and the peak memory of the process (wait4's resource use of that child), and the
// load average around the runs. The last benchmark prints the ratios, the road's step shares and the
// scaling figures: time per megapixel per frame at 3, 5 and 9 frames (12 MP) and at 12, 24 and 48 MP
// (3 frames), against the 3 x 12 MP figure. The 5- and 9-frame brackets repeat the three frames
// under new names.
//
// bench_road --benchmark_filter=Peers    the peer comparison only
// bench_road --benchmark_filter=Scaling  the scaling runs only
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <benchmark/benchmark.h>

#include "bench_rounds.h"

// Each benchmark passes through the same chain: Bracket supplies the input files, BestOfThree
// starts the program through RunMeasured, and the best run is stored in g_results under a key such
// as "road/jpg". RunMeasured also captures the child's output, from which StepTime later reads the
// road's own step times. BM_Summary measures nothing and depends on g_results having been filled
// in the same process, so it has to run after the others. A failed or skipped benchmark stores no
// entry, and the summary leaves out the lines that need it.
extern char** environ;

namespace
{
// Base names without extension, in the order the frames are passed to the programs. EnsureSample
// looks for exactly these names, so a mismatch with what halvero-sample writes would have the
// bracket written again on every call.
const char* const kFrames[] = {"sample_ev-2", "sample_ev+0", "sample_ev+2"};
// Exposure values for luminance-hdr-cli, index for index with kFrames; reordering one array alone
// would give frames the wrong exposure.
const char* const kEv[] = {"-2", "0", "2"};

QString BenchData()
{
    return QStringLiteral(HALVERO_BENCH_DATA_DIR);
}

// Holds the run log and the programs' result pictures. RunMeasured creates it before each start,
// so callers only build paths in it.
QString OutFolder()
{
    return QDir(BenchData()).filePath(QStringLiteral("out"));
}

struct SMeasure
{
    // Stays false on every early return, so a program that was not found or could not be started
    // counts as failed, with an empty log.
    bool ok = false;
    double wall = 0, cpu = 0, peakMB = 0;
    double loadBefore = 0, loadAfter = 0;
    QString log;
};

double Seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// Runs the program with stdout and stderr into the log file; the child's own resource use from wait4.
SMeasure RunMeasured(const QString& program, const QStringList& args)
{
    SMeasure m;
    // The executables given by absolute path are used as they stand; a bare name such as "enfuse"
    // is looked up in PATH, because posix_spawn below does no search of its own.
    const QString exe = QFileInfo(program).isAbsolute() ? program : QStandardPaths::findExecutable(program);
    if (exe.isEmpty())
        return m;
    QDir().mkpath(OutFolder());
    // One log file serves every run and is truncated at each start, so its text has to be read
    // into m.log before the next program runs.
    const QByteArray logPath = QFile::encodeName(QDir(OutFolder()).filePath(QStringLiteral("run.log")));
    // Owns the bytes argv points into, so it must outlive the posix_spawn call. The first entry is
    // the program itself, as argv[0].
    std::vector<QByteArray> store;
    store.push_back(QFile::encodeName(exe));
    for (const QString& a : args)
        store.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& a : store)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // luminance-hdr-cli is a Qt GUI program underneath: without a display it needs the offscreen platform.
    std::vector<QByteArray> envStore;
    // A platform already set in the caller's environment is kept; the offscreen one is added only
    // when there is none, so the child never gets two entries for the variable.
    bool hasPlatform = false;
    for (char** e = environ; *e; ++e)
    {
        envStore.emplace_back(*e);
        hasPlatform = hasPlatform || envStore.back().startsWith("QT_QPA_PLATFORM=");
    }
    if (!hasPlatform)
        envStore.emplace_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (QByteArray& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added: descriptor 1 has to be the log already when 2
    // is made a copy of it. Both streams then share one file offset and do not overwrite each
    // other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // Both load readings lie outside the two clock readings, so reading the load adds nothing to
    // the wall time.
    m.loadBefore = bench::LoadAverage();
    timeval t0, t1;
    gettimeofday(&t0, nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return m;
    int status = 0;
    rusage ru{};
    pid_t done;
    // A signal can interrupt the wait before the child ends; only that case is retried. wait4
    // fills ru for this one child, so earlier runs do not add to its CPU time or peak memory.
    do
        done = wait4(pid, &status, 0, &ru);
    while (done < 0 && errno == EINTR);
    gettimeofday(&t1, nullptr);
    m.loadAfter = bench::LoadAverage();
    m.wall = Seconds(t1) - Seconds(t0);
    // User and system time summed over the child's threads, so it can exceed the wall time: four
    // cores busy for 2 s give about 8 s.
    m.cpu = Seconds(ru.ru_utime) + Seconds(ru.ru_stime);
    m.peakMB = static_cast<double>(ru.ru_maxrss) / 1024.0; // kilobytes on Linux
    // A child ended by a signal fails WIFEXITED and so counts as failed, as does any nonzero exit
    // code.
    m.ok = done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    QFile log(QString::fromLocal8Bit(logPath));
    if (log.open(QIODevice::ReadOnly))
        m.log = QString::fromLocal8Bit(log.readAll());
    return m;
}

// halvero-sample's bracket of the given size in the folder, written once.
bool EnsureSample(const QString& folder, const QString& size, bool tiff)
{
    const QString ext = tiff ? QStringLiteral(".tif") : QStringLiteral(".jpg");
    bool all = true;
    // One missing frame is enough to have the whole bracket written again. Only existence is
    // checked, not size or content.
    for (const char* f : kFrames)
        all = all && QFile::exists(QDir(folder).filePath(QString::fromLatin1(f) + ext));
    if (all)
        return true;
    std::printf("Writing the %s %s bracket into %s ...\n", size.toLocal8Bit().constData(),
                tiff ? "TIFF" : "JPEG", folder.toLocal8Bit().constData());
    std::fflush(stdout);
    QStringList args;
    if (tiff)
        args << QStringLiteral("--tiff");
    args << QStringLiteral("--size") << size << folder;
    const SMeasure m = RunMeasured(QStringLiteral(HALVERO_SAMPLE_EXE), args);
    if (!m.ok)
        std::printf("halvero-sample failed:\n%s\n", m.log.toLocal8Bit().constData());
    return m.ok;
}

// The bracket's files: the three frames, repeated under new names up to the count.
QStringList Bracket(const QString& size, bool tiff, int count)
{
    // Size and format are part of the folder name, as in "bracket-6000x3984-tif", so brackets
    // never mix. The 3-, 5- and 9-frame scaling runs share one folder and its three frames.
    const QString base = QDir(BenchData())
                             .filePath(QStringLiteral("bracket-%1-%2")
                                           .arg(size, tiff ? QStringLiteral("tif") : QStringLiteral("jpg")));
    if (!EnsureSample(base, size, tiff))
        return {};
    const QString ext = tiff ? QStringLiteral(".tif") : QStringLiteral(".jpg");
    QStringList files;
    for (int i = 0; i < count; ++i)
    {
        const QString frame = QDir(base).filePath(QString::fromLatin1(kFrames[i % 3]) + ext);
        if (i < 3)
        {
            files << frame;
            continue;
        }
        // The index keeps the names distinct: i = 3 gives "repeat3_sample_ev-2.jpg" and i = 8
        // gives "repeat8_sample_ev+2.jpg".
        const QString copy = QDir(base).filePath(
            QStringLiteral("repeat%1_%2").arg(i).arg(QString::fromLatin1(kFrames[i % 3])) + ext);
        // A repeat left by an earlier run is reused; otherwise a link to the frame is tried first
        // and a full copy only if that fails. An empty list tells the caller to skip.
        if (!QFile::exists(copy) && !QFile::link(frame, copy) && !QFile::copy(frame, copy))
            return {};
        files << copy;
    }
    return files;
}

struct SBest
{
    // The whole measure of the fastest run, log included, so step times read from it belong to the
    // same run as its wall time.
    SMeasure best;
    double peakMB = 0; // the highest of the runs
    double loadMax = 0;
    int runs = 0;
};
// Filled by BestOfThree and read by the benchmarks and BM_Summary. Readers that cannot be sure of
// an entry use find, since operator[] would insert an empty one.
std::map<std::string, SBest> g_results;

// Three runs; the best wall time, the highest peak and load.
bool BestOfThree(benchmark::State& state, const std::string& key, const QString& program,
                 const QStringList& args)
{
    SBest b;
    for (int i = 0; i < 3; ++i)
    {
        const SMeasure m = RunMeasured(program, args);
        if (!m.ok)
        {
            std::printf("%s failed:\n%s\n", program.toLocal8Bit().constData(),
                        m.log.right(4000).toLocal8Bit().constData());
            // One failed run drops the whole result, and nothing is stored under the key. The
            // caller must then leave its state loop, as the benchmark library requires after
            // SkipWithError.
            state.SkipWithError("the program failed");
            return false;
        }
        // The first run is always taken, because the default wall time of 0 would otherwise beat
        // every real one. With 5.2, 4.8 and 5.0 s the second run is kept.
        if (b.runs == 0 || m.wall < b.best.wall)
            b.best = m;
        b.peakMB = std::max(b.peakMB, m.peakMB);
        b.loadMax = std::max({b.loadMax, m.loadBefore, m.loadAfter});
        ++b.runs;
    }
    // The three runs form a single iteration, and the library is given only the best time.
    state.SetIterationTime(b.best.wall);
    state.counters["wall_s"] = b.best.wall;
    state.counters["cpu_s"] = b.best.cpu;
    state.counters["peak_MB"] = b.peakMB;
    state.counters["load1"] = b.loadMax;
    g_results[key] = b;
    return true;
}

// The time of a "%11.4f ms <step>" line of the road's output, -1 when missing.
double StepTime(const QString& log, const char* step)
{
    // The step must fill the rest of its line, so a longer line that merely begins with the same
    // words does not match. The text is escaped to be taken literally, and the number needs
    // exactly four decimals.
    const QRegularExpression re(QStringLiteral("(^|\\n) *(\\d+\\.\\d{4}) ms ") +
                                QRegularExpression::escape(QString::fromLatin1(step)) +
                                QStringLiteral("\\r?\\n"));
    const QRegularExpressionMatch m = re.match(log);
    return m.hasMatch() ? m.captured(2).toDouble() : -1.0;
}

const struct
{
    // The counter is the short name shown in the results; the step must equal the road's printed
    // text, or StepTime finds nothing and returns -1.
    const char* counter;
    const char* step;
} kSteps[] = {{"load", "Load, preparation and after-load steps"},
              {"preview_pass", "Merge, preview pass"},
              {"full_pass", "Merge, full-size pass"},
              {"tonemap", "MP_calcPixelTMmeanlog"},
              {"save", "Saving the result"}};

QStringList RoadArgs(const QStringList& files, const QString& out)
{
    return QStringList{QStringLiteral("--tonemap"), QStringLiteral("MP_calcPixelTMmeanlog"),
                       QStringLiteral("-o"), QDir(OutFolder()).filePath(out)} +
           files;
}

// Part of the g_results keys as well as of the printed text, so storing and looking up go through
// this one function.
const char* Format(int tiff)
{
    return tiff ? "tif16" : "jpg";
}

void BM_Peers_Road(benchmark::State& state)
{
    const bool tiff = state.range(0) != 0;
    const QStringList files = Bracket(QStringLiteral("6000x3984"), tiff, 3);
    if (files.isEmpty())
        return state.SkipWithError("the sample bracket could not be written");
    for (auto _ : state)
        if (!BestOfThree(state, std::string("road/") + Format(tiff), QStringLiteral(HALVERO_ROAD_EXE),
                         RoadArgs(files, QStringLiteral("road.tiff"))))
            return;
    // The entry exists here, because a failed run has already returned from the loop.
    const SBest& b = g_results[std::string("road/") + Format(tiff)];
    const double whole = StepTime(b.best.log, "Whole road");
    // Both times are in milliseconds, so the share is a plain ratio: 2500 of 10000 gives 0.25.
    // Without a whole time every share is -1.
    for (const auto& s : kSteps)
        state.counters[std::string(s.counter) + "_share"] =
            whole > 0 ? StepTime(b.best.log, s.step) / whole : -1.0;
}

void RunPeer(benchmark::State& state, const char* name, const QString& program, const QStringList& extra,
             const QString& out)
{
    const bool tiff = state.range(0) != 0;
    // Checked before Bracket, so a missing program does not cause large sample files to be written
    // for nothing.
    if (QStandardPaths::findExecutable(program).isEmpty())
    {
        std::printf("Note: %s is not installed; its comparison is skipped.\n",
                    program.toLocal8Bit().constData());
        return state.SkipWithError("not installed");
    }
    const QStringList files = Bracket(QStringLiteral("6000x3984"), tiff, 3);
    if (files.isEmpty())
        return state.SkipWithError("the sample bracket could not be written");
    for (auto _ : state)
        if (!BestOfThree(state, std::string(name) + "/" + Format(tiff), program,
                         extra + QStringList{QStringLiteral("-o"), QDir(OutFolder()).filePath(out)} + files))
            return;
}

void BM_Peers_Enfuse(benchmark::State& state)
{
    RunPeer(state, "enfuse", QStringLiteral("enfuse"), {}, QStringLiteral("enfuse.tif"));
}

void BM_Peers_LuminanceHdrCli(benchmark::State& state)
{
    // Builds "-2,0,2", matching the order in which Bracket lists the three frames.
    QStringList ev{QStringLiteral("-e"), QStringLiteral("%1,%2,%3").arg(kEv[0], kEv[1], kEv[2])};
    RunPeer(state, "luminance-hdr-cli", QStringLiteral("luminance-hdr-cli"), ev,
            QStringLiteral("luminance-hdr.tif"));
}

// Frames x megapixels of the scaling runs: (count, size).
const struct
{
    int frames;
    const char* size;
    // Has to agree with the size text beside it, since the per-megapixel figures divide by it:
    // 4243 x 2828 is 12.0, 6000 x 3984 is 23.9 and 8485 x 5657 is 48.0.
    double megapixels;
} kScaling[] = {{3, "4243x2828", 4243.0 * 2828 / 1e6},
                {5, "4243x2828", 4243.0 * 2828 / 1e6},
                {9, "4243x2828", 4243.0 * 2828 / 1e6},
                {3, "6000x3984", 6000.0 * 3984 / 1e6},
                {3, "8485x5657", 8485.0 * 5657 / 1e6}};

std::string ScalingKey(int i)
{
    // Frame count and size together make the key unique, as in "scaling/5x4243x2828".
    return std::string("scaling/") + std::to_string(kScaling[i].frames) + "x" + kScaling[i].size;
}

void BM_Scaling_Road(benchmark::State& state)
{
    const int i = static_cast<int>(state.range(0));
    const QStringList files = Bracket(QString::fromLatin1(kScaling[i].size), false, kScaling[i].frames);
    if (files.isEmpty())
        return state.SkipWithError("the sample bracket could not be written");
    for (auto _ : state)
        if (!BestOfThree(state, ScalingKey(i), QStringLiteral(HALVERO_ROAD_EXE),
                         RoadArgs(files, QStringLiteral("scaling.tiff"))))
            return;
    const SBest& b = g_results[ScalingKey(i)];
    // Wall time spread over all the input pixels: 2.4 s for three 12 MP frames is 2400 / 36, about
    // 67 ms.
    state.counters["ms_per_MP_frame"] = b.best.wall * 1000.0 / (kScaling[i].megapixels * kScaling[i].frames);
    state.counters["MB_per_MP_frame"] = b.peakMB / (kScaling[i].megapixels * kScaling[i].frames);
}

// Every ratio is a divided by b, so below 1 means a needed less: 3 s against 6 s prints 0.50. If
// either result is absent, no line is printed.
void PrintRatio(const char* what, const std::string& a, const std::string& b)
{
    auto ia = g_results.find(a), ib = g_results.find(b);
    if (ia == g_results.end() || ib == g_results.end())
        return;
    std::printf(
        "  %-28s wall %.2f (%.2f s / %.2f s)  cpu %.2f  peak memory %.2f (%.0f MB / %.0f MB)  load <= %.1f\n",
        what, ia->second.best.wall / ib->second.best.wall, ia->second.best.wall, ib->second.best.wall,
        ia->second.best.cpu / ib->second.best.cpu, ia->second.peakMB / ib->second.peakMB, ia->second.peakMB,
        ib->second.peakMB, std::max(ia->second.loadMax, ib->second.loadMax));
}

// Prints what the runs before it found; measures nothing itself.
void BM_Summary(benchmark::State& state)
{
    // Manual timing expects a time for each iteration, so zero is reported.
    for (auto _ : state)
        state.SetIterationTime(0.0);
    std::printf("\n== Road summary: %u cores; figures under the load average shown ==\n",
                std::thread::hardware_concurrency());
    for (int tiff = 0; tiff < 2; ++tiff)
    {
        const std::string road = std::string("road/") + Format(tiff);
        PrintRatio((std::string("road/enfuse ") + Format(tiff)).c_str(), road,
                   std::string("enfuse/") + Format(tiff));
        PrintRatio((std::string("road/luminance-hdr ") + Format(tiff)).c_str(), road,
                   std::string("luminance-hdr-cli/") + Format(tiff));
        auto r = g_results.find(road);
        if (r == g_results.end())
            continue;
        const double whole = StepTime(r->second.best.log, "Whole road");
        std::printf("  road steps %-6s", Format(tiff));
        for (const auto& s : kSteps)
        {
            const double t = StepTime(r->second.best.log, s.step);
            // The road reports milliseconds; the line shows seconds and the percentage of the
            // whole road.
            std::printf("  %s %.2f s (%.0f %%)", s.counter, t / 1000.0, whole > 0 ? 100.0 * t / whole : -1.0);
        }
        std::printf("\n");
    }
    // Row 0, three frames of 12 MP, is the reference. If it has no result, the other rows still
    // print, with a factor of 0.00.
    const auto base = g_results.find(ScalingKey(0));
    for (int i = 0; i < static_cast<int>(sizeof kScaling / sizeof kScaling[0]); ++i)
    {
        const auto it = g_results.find(ScalingKey(i));
        if (it == g_results.end())
            continue;
        const double units = kScaling[i].megapixels * kScaling[i].frames;
        const double perUnit = it->second.best.wall * 1000.0 / units;
        const double basePerUnit = base != g_results.end() ? base->second.best.wall * 1000.0 /
                                                                 (kScaling[0].megapixels * kScaling[0].frames)
                                                           : 0;
        std::printf(
            "  scaling %d x %-10s %.1f ms per MP per frame (x%.2f of 3 x 12 MP)  %.1f MB per MP per frame  "
            "peak %.0f MB  load <= %.1f\n",
            kScaling[i].frames, kScaling[i].size, perUnit, basePerUnit > 0 ? perUnit / basePerUnit : 0.0,
            it->second.peakMB / units, it->second.peakMB, it->second.loadMax);
    }
    std::fflush(stdout);
}

void Once(benchmark::internal::Benchmark* b)
{
    // BestOfThree already repeats the program, so the library is held to one iteration; manual
    // time makes the value from SetIterationTime the one that counts.
    b->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
}
} // namespace

BENCHMARK(BM_Peers_Road)->Arg(0)->Arg(1)->Apply(Once);
BENCHMARK(BM_Peers_Enfuse)->Arg(0)->Arg(1)->Apply(Once);
BENCHMARK(BM_Peers_LuminanceHdrCli)->Arg(0)->Arg(1)->Apply(Once);
// The range includes both ends and indexes kScaling directly, so it must change when rows are
// added or removed.
BENCHMARK(BM_Scaling_Road)->DenseRange(0, 4)->Apply(Once);
// Registered last because benchmarks run in registration order and this one reads what the others
// stored. A filter such as Peers does not match its name, so the summary is then not printed.
BENCHMARK(BM_Summary)->Apply(Once);
