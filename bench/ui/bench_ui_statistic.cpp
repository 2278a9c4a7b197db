// Counting one usage (the whole "statistic.ini", 81 keys, rewritten) against a bare QSettings write of
// the same 81 keys, on tmpfs and on the disk of the current folder (run from the build folder); once
// from one thread and once from four threads counting at the same time (time per count of all four).
// Rounds of both sides alternate. Reports the median microseconds per write of both sides, their ratio
// (ours / peer) and the 1-minute load average.
#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "services/HDRStatistic.h"
#include "bench_rounds.h"

namespace
{
QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_ui_statistic";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

enum EPlace
{
    eTmpfs,
    eBuildDisk
};

std::unique_ptr<QTemporaryDir> Folder(EPlace place)
{
    const QString base = place == eTmpfs ? QStringLiteral("/dev/shm") : QDir::currentPath();
    return std::make_unique<QTemporaryDir>(base + QStringLiteral("/halvero-statistic-XXXXXX"));
}

const char* const kNames[] = {"m_iImagesSaved", "m_iProjectsSaved", "m_iHighestPPCalcTime", "m_iExifViewed"};

// One bare write of the header and the 75 counters, one of them changed, as the statistics write them.
double PeerWrite(const QString& file, int round)
{
    return bench::Timed(
        [&]
        {
            QSettings settings(file, QSettings::IniFormat);
            settings.setValue(QStringLiteral("Title"),
                              QStringLiteral("This values are generated for support and debug purposes."));
            settings.setValue(QStringLiteral("VERSION_FAMILY"), QStringLiteral("Lumivex Halvero"));
            settings.setValue(QStringLiteral("VERSION"), 300);
            settings.setValue(QStringLiteral("VERSION_MAJOR"), 1);
            settings.setValue(QStringLiteral("VERSION_MINOR"), 15);
            settings.setValue(QStringLiteral("VERSION_BUILD"), 2593);
            const QStringList keys = HDRStatistic::Keys();
            for (int k = 0; k < keys.size(); ++k)
                settings.setValue(keys.at(k), k == 7 ? round : k);
        });
}

void BM_CountUsage(benchmark::State& state)
{
    App();
    const EPlace place = static_cast<EPlace>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const auto folder = Folder(place);
    if (!folder->isValid())
    {
        state.SkipWithError("no folder");
        return;
    }
    HDRStatistic statistic(folder->path() + QLatin1Char('/'));
    const QString peerFile = folder->path() + QStringLiteral("/peer.ini");
    constexpr int kPerThread = 25;

    // Ours: one count from one thread, or kPerThread counts from each of the threads at once; seconds
    // per count.
    const auto ours = [&]
    {
        if (threads == 1)
            return bench::Timed([&] { statistic.HandleValue(QLatin1String(kNames[0]), 1); });
        const double seconds = bench::Timed(
            [&]
            {
                std::vector<std::thread> workers;
                for (int t = 0; t < threads; ++t)
                    workers.emplace_back(
                        [&statistic, t]
                        {
                            for (int i = 0; i < kPerThread; ++i)
                                statistic.HandleValue(QLatin1String(kNames[t % 4]), i);
                        });
                for (std::thread& worker : workers)
                    worker.join();
            });
        return seconds / (threads * kPerThread);
    };
    int round = 0;
    const auto peer = [&] { return PeerWrite(peerFile, ++round); };

    // Rounds of both sides in turn: a write's cost follows the disk's and the machine's load, which
    // drift over seconds; interleaved, both sides see the same.
    bench::WarmUp(peer, 0.3);
    bench::WarmUp(ours, 0.3);
    std::vector<double> oursTimes, peerTimes;
    bench::AlternateRounds(state, ours, peer, oursTimes, peerTimes);
    const double oursMedian = bench::Median(oursTimes), peerMedian = bench::Median(peerTimes);
    state.counters["us_per_write"] = oursMedian * 1e6;
    state.counters["peer_us_per_write"] = peerMedian * 1e6;
    state.counters["ratio"] = peerMedian > 0.0 ? oursMedian / peerMedian : 0.0;
    state.counters["load1"] = bench::LoadAverage();
}
// Arguments: place (0 tmpfs, 1 the disk of the current folder), threads counting at once.
BENCHMARK(BM_CountUsage)
    ->ArgNames({"place", "threads"})
    ->Args({eTmpfs, 1})
    ->Args({eTmpfs, 4})
    ->Args({eBuildDisk, 1})
    ->Args({eBuildDisk, 4})
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);
} // namespace
