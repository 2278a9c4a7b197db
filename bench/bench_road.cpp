// The whole bracket road on a synthetic 3 x 24 MP bracket (6000 x 4000 at -2, 0 and +2 EV, 16-bit
// TIFF, written by halvero-sample on first use): halvero-road (load, preview and full-size merge,
// MP_calcPixelTMmeanlog, 16-bit TIFF) against enfuse and luminance-hdr-cli on the same files when
// they are installed. Each program runs as its own process on all cores; best of 3. The road's step
// times are reported as counters (milliseconds).
#include <algorithm>
#include <cstdio>
#include <vector>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace
{
// Compares complete program runs, from process start to exit, over one set of input files.
// EnsureBracket creates the inputs if needed, RunProgram starts a child process and collects its
// output, and the benchmark bodies hand the elapsed time to the framework themselves.
// BM_HalveroRoad also picks step times out of the program's log with StepTime, while the two peers
// share RunPeer and report only their total. BestOfThree must be applied to each registration,
// since the bodies rely on manual timing.
const char* const kFrames[] = {"sample_ev-2.tif", "sample_ev+0.tif", "sample_ev+2.tif"};

QString DataFolder()
{
    // The macro has to expand to a string literal, because it is joined with the one after it at
    // compile time.
    return QStringLiteral(HALVERO_BENCH_DATA_DIR "/bracket-6000x4000");
}

QString OutFolder()
{
    return QStringLiteral(HALVERO_BENCH_DATA_DIR "/out");
}

QStringList Frames()
{
    QStringList files;
    // The order is darkest to brightest by name and must match the exposure list given to
    // luminance-hdr-cli.
    for (const char* f : kFrames)
        files << QDir(DataFolder()).filePath(QString::fromLatin1(f));
    return files;
}

// Runs a program to its end; false when it could not start, crashed or failed.
bool RunProgram(const QString& program, const QStringList& args, QString* output)
{
    QProcess p;
    // Error output joins standard output, so one read returns the whole log for a failure message
    // or for StepTime.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // luminance-hdr-cli is a Qt GUI program underneath: without a display it needs the offscreen platform.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A platform already chosen in the environment is kept.
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    // Starting may take up to 30 seconds; once started, the program may run without a time limit.
    if (!p.waitForStarted(30000))
        return false;
    p.waitForFinished(-1);
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    else
        p.readAll();
    // Both tests are needed, as the exit code means nothing after a crash.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The bracket, made once.
bool EnsureBracket()
{
    // The result is kept for the life of the process, failure included, so a failed attempt is not
    // repeated by later benchmarks or repetitions. One missing frame is enough to have the whole
    // set written.
    static const bool ready = [] {
        bool all = true;
        for (const QString& f : Frames())
            all = all && QFile::exists(f);
        if (all)
            return true;
        std::printf("Writing the 3 x 24 MP bracket into %s ...\n", DataFolder().toLocal8Bit().constData());
        // Flushed so that the message shows before the long wait, even when output is buffered.
        std::fflush(stdout);
        QString log;
        const bool ok = RunProgram(QStringLiteral(HALVERO_SAMPLE_EXE),
                                   {QStringLiteral("--tiff"), QStringLiteral("--size"), QStringLiteral("6000x4000"),
                                    DataFolder()},
                                   &log);
        if (!ok)
            std::printf("halvero-sample failed:\n%s\n", log.toLocal8Bit().constData());
        return ok;
    }();
    // Outside the one-time block, so the output folder is made even when the frames already exist.
    QDir().mkpath(OutFolder());
    return ready;
}

double Minimum(const std::vector<double>& v)
{
    // The minimum of an empty range is its end, which must not be dereferenced.
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

// The time of a "%11.4f ms <step>" line of the road's output, -1 when missing.
double StepTime(const QString& log, const char* step)
{
    // A line "  123.4567 ms Whole road" yields 123.4567. The step name is escaped to match
    // literally and must run to the end of the line, so a longer name that starts the same does
    // not match. Group 1 is only the line start, hence captured(2) for the number.
    const QRegularExpression re(QStringLiteral("(^|\\n) *(\\d+\\.\\d{4}) ms ") +
                                QRegularExpression::escape(QString::fromLatin1(step)) + QStringLiteral("\\r?\\n"));
    const QRegularExpressionMatch m = re.match(log);
    return m.hasMatch() ? m.captured(2).toDouble() : -1.0;
}

void BM_HalveroRoad(benchmark::State& state)
{
    if (!EnsureBracket())
    {
        state.SkipWithError("the sample bracket could not be written");
        return;
    }
    const QStringList args = QStringList{QStringLiteral("--tonemap"), QStringLiteral("MP_calcPixelTMmeanlog"),
                                         QStringLiteral("-o"), QDir(OutFolder()).filePath(QStringLiteral("road.tiff"))} +
                             Frames();
    QString log;
    for (auto _ : state)
    {
        QElapsedTimer t;
        t.start();
        const bool ok = RunProgram(QStringLiteral(HALVERO_ROAD_EXE), args, &log);
        // The framework expects seconds: 2500000000 ns become 2.5. The figure includes starting
        // the process.
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) * 1e-9);
        if (!ok)
        {
            state.SkipWithError("halvero-road failed");
            std::printf("%s\n", log.toLocal8Bit().constData());
            return;
        }
    }
    const struct
    {
        const char* counter;
        const char* step;
    } steps[] = {{"load_ms", "Load, preparation and after-load steps"},
                 {"preview_pass_ms", "Merge, preview pass"},
                 {"full_pass_ms", "Merge, full-size pass"},
                 {"tonemap_ms", "MP_calcPixelTMmeanlog"},
                 {"save_ms", "Saving the 16-bit TIFF"},
                 {"road_ms", "Whole road"}};
    // Reached only after success, when log holds the output of the last run. A step missing from
    // it shows up as -1.
    for (const auto& s : steps)
        state.counters[s.counter] = StepTime(log, s.step);
}

void RunPeer(benchmark::State& state, const QString& program, const QStringList& args)
{
    // Looked up before the bracket is ensured, so a missing tool does not cause the large input
    // files to be written.
    if (QStandardPaths::findExecutable(program).isEmpty())
    {
        static QStringList noted;
        // The list is static because repetitions enter this function again; the note is printed
        // once per program.
        if (!noted.contains(program))
            std::printf("Note: %s is not installed; its comparison is skipped.\n", program.toLocal8Bit().constData());
        noted << program;
        state.SkipWithError("not installed");
        return;
    }
    if (!EnsureBracket())
    {
        state.SkipWithError("the sample bracket could not be written");
        return;
    }
    QString log;
    for (auto _ : state)
    {
        QElapsedTimer t;
        t.start();
        const bool ok = RunProgram(program, args, &log);
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) * 1e-9);
        if (!ok)
        {
            state.SkipWithError("the program failed");
            std::printf("%s\n", log.toLocal8Bit().constData());
            return;
        }
    }
}

void BM_Enfuse(benchmark::State& state)
{
    RunPeer(state, QStringLiteral("enfuse"),
            QStringList{QStringLiteral("-o"), QDir(OutFolder()).filePath(QStringLiteral("enfuse.tif"))} + Frames());
}

void BM_LuminanceHdrCli(benchmark::State& state)
{
    // The exposure values are paired with the files by position, so they follow the order of
    // Frames().
    RunPeer(state, QStringLiteral("luminance-hdr-cli"),
            QStringList{QStringLiteral("-e"), QStringLiteral("-2,0,2"), QStringLiteral("-o"),
                        QDir(OutFolder()).filePath(QStringLiteral("luminance-hdr.tif"))} +
                Frames());
}

void BestOfThree(benchmark::internal::Benchmark* b)
{
    // Each repetition enters the body anew for a single run, so "min" is taken over three process
    // runs. Counters are reduced separately, so the smallest step times may come from different
    // repetitions.
    b->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
    b->ComputeStatistics("min", Minimum)->ReportAggregatesOnly(true);
}
} // namespace

BENCHMARK(BM_HalveroRoad)->Apply(BestOfThree);
BENCHMARK(BM_Enfuse)->Apply(BestOfThree);
BENCHMARK(BM_LuminanceHdrCli)->Apply(BestOfThree);
