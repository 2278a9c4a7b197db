// The family information and the update check at start-up, against our own baselines (no peer does
// this work):
// - BM_SiblingScan: reading and ordering 200 version inis against a bare QSettings read of the same
//   five keys of each file (target: within 1.2 x);
// - BM_WindowWithSilentServer: the main window's construction with "updateserver" naming a local port
//   that accepts and never answers, against the check off (target: within 1.05 x: nothing waits for
//   the network). Ten rounds of each, in turn.
// Both report the medians, their ratio (ours / baseline) and the 1-minute load average.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "host/CAppPaths.h"
#include "services/CDialogAnswerer.h"
#include "bench_rounds.h"
#include "mainwindow/family/HDRFamilyInfo.h"
#include "mainwindow/HDRMainWindow.h"

namespace
{
// Creates the process's one QApplication at the first call and hands the same object back
// afterwards; it is never deleted. argc, name and argv are static because QApplication keeps
// references to them for its whole life. The platform variable must be set before the constructor,
// which picks the platform plugin, so no display is needed.
QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_ui_family";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Takes both lists in seconds and reports milliseconds: medians of 0.012 and 0.010 give 12, 10 and
// a ratio of 1.2. A baseline median of zero gives the ratio 0 instead of a division by zero.
void Report(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& base)
{
    const double oursMedian = bench::Median(ours), baseMedian = bench::Median(base);
    state.counters["ms"] = oursMedian * 1e3;
    state.counters["baseline_ms"] = baseMedian * 1e3;
    state.counters["ratio"] = baseMedian > 0.0 ? oursMedian / baseMedian : 0.0;
    state.counters["load1"] = bench::LoadAverage();
}

void BM_SiblingScan(benchmark::State& state)
{
    QTemporaryDir folder;
    if (!folder.isValid())
    {
        state.SkipWithError("no folder");
        return;
    }
    const QString programs = folder.path() + QStringLiteral("/programs");
    QDir().mkpath(programs);
    for (int i = 0; i < 200; ++i)
    {
        // Padded to three digits ("Sibling 007"), so that sorting by file name is also sorting by
        // number.
        const QString name = QStringLiteral("Sibling %1").arg(i, 3, 10, QLatin1Char('0'));
        QFile file(folder.path() + QLatin1Char('/') + name + QStringLiteral(".ini"));
        if (!file.open(QIODevice::WriteOnly))
            continue;
        // The values repeat, so the ordering meets many equal families and versions: i = 14 gets
        // family 2147483647 (the largest signed 32-bit value) and version 4, i = 15 gets family 2
        // and version 0.
        file.write(("Application=id." + name + "\nPath=" + programs + "\nDisplay_Name=" + name +
                    "\nVersion_Family=" + QString::number(i % 7 == 0 ? 2147483647 : i % 13) +
                    "\nVersion_Version=" + QString::number(i % 5) + "\n")
                       .toUtf8());
        // Opening for writing is enough to create an empty file of the sibling's name in the
        // folder its "Path" entry names.
        QFile program(programs + QLatin1Char('/') + name);
        program.open(QIODevice::WriteOnly);
    }
    const QString path = folder.path();
    const auto ours = [&]
    {
        return bench::Timed(
            [&]
            {
                const auto listed = FamilyInfo::OrderSiblings(FamilyInfo::ReadVersionInis(path));
                benchmark::DoNotOptimize(listed.size());
            });
    };
    const auto base = [&]
    {
        return bench::Timed(
            [&]
            {
                // The sum uses all five values of each file, and DoNotOptimize keeps it alive, so
                // the reads cannot be dropped as unused.
                qint64 sum = 0;
                for (const QFileInfo& info : QDir(path).entryInfoList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name))
                {
                    QSettings settings(info.filePath(), QSettings::IniFormat);
                    sum += settings.value(QStringLiteral("Application")).toString().size() +
                           settings.value(QStringLiteral("Path")).toString().size() +
                           settings.value(QStringLiteral("Display_Name")).toString().size() +
                           settings.value(QStringLiteral("Version_Family")).toLongLong() +
                           settings.value(QStringLiteral("Version_Version")).toLongLong();
                }
                benchmark::DoNotOptimize(sum);
            });
    };
    // Both sides run before the first recorded round, so the first access to the new files counts
    // for neither.
    bench::WarmUp(base, 0.3);
    bench::WarmUp(ours, 0.3);
    std::vector<double> oursTimes, baseTimes;
    for (auto _ : state)
    {
        const double t = ours();
        oursTimes.push_back(t);
        // Only our time goes to the framework, as UseManualTime requires; the baseline's shows up
        // in Report's counters alone. Running the two in turn spreads a change in machine load
        // over both.
        state.SetIterationTime(t);
        baseTimes.push_back(base());
    }
    Report(state, oursTimes, baseTimes);
}
BENCHMARK(BM_SiblingScan)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_WindowWithSilentServer(benchmark::State& state)
{
    App();
    QTemporaryDir home, install;
    QTcpServer silent;
    // Port 0 lets the system choose a free port; build() reads it back through serverPort().
    if (!home.isValid() || !install.isValid() || !silent.listen(QHostAddress::LocalHost, 0))
    {
        state.SkipWithError("no folders or no port");
        return;
    }
    // Accepted and kept, never answered.
    std::vector<QTcpSocket*> kept;
    // One signal may stand for several connections, so the loop drains the queue until it returns
    // null. It runs only while events are processed.
    QObject::connect(&silent, &QTcpServer::newConnection,
                     [&]
                     {
                         while (QTcpSocket* socket = silent.nextPendingConnection())
                             kept.push_back(socket);
                     });
    // Read before the setters below replace them: the factory data is copied from the previous
    // installation, and both paths are put back at the end.
    const QString previousHome = CAppPaths::HomeFolder();
    const QString previousInstall = CAppPaths::InstallationFolder();
    // The build's factory data (the presets are required), the link ini our own.
    QDir().mkpath(install.path() + QStringLiteral("/settings"));
    const QDir factory(previousInstall + QStringLiteral("/settings"));
    for (const QString& name : factory.entryList(QDir::Files))
        if (name != QLatin1String("link_lumivex.ini"))
            QFile::copy(factory.filePath(name), install.path() + QStringLiteral("/settings/") + name);
    for (const char* folder : {"addons", "images", "textures"})
        QFile::link(previousInstall + QLatin1Char('/') + QLatin1String(folder),
                    install.path() + QLatin1Char('/') + QLatin1String(folder));
    CAppPaths::SetHomeFolder(home.path());
    CAppPaths::SetInstallationFolder(install.path());
    CDialogAnswerer::SetBoxAnswerer([](QMessageBox*) { return 0; });
    const QString linkIni = install.path() + QStringLiteral("/settings/link_lumivex.ini");
    QDir().mkpath(install.path() + QStringLiteral("/settings"));
    const auto build = [&](bool withServer)
    {
        {
            // The inner block matters: QSettings writes its changes out when destroyed, so the ini
            // is on disk before the window is built.
            QSettings link(linkIni, QSettings::IniFormat);
            link.setValue(QStringLiteral("updateserver"),
                          withServer ? QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()) : QString());
        }
        // The window is owned inside the timed lambda, so its destruction is measured too, along
        // with one pass over the pending events.
        const double seconds = bench::Timed(
            [&]
            {
                auto window = std::make_unique<HDRMainWindow>(-1, QString(), QStringLiteral("Linux (x64 Client)"));
                QCoreApplication::processEvents();
                benchmark::DoNotOptimize(window.get());
            });
        // Outside the timing: handles events still pending, such as a connection to the local
        // server, so that they do not fall into the next build's figure.
        QCoreApplication::processEvents();
        return seconds;
    };
    std::vector<double> oursTimes, baseTimes;
    // One unrecorded build of each kind keeps one-time start-up costs out of the first round.
    build(false);
    build(true);
    for (auto _ : state)
    {
        const double t = build(true);
        oursTimes.push_back(t);
        state.SetIterationTime(t);
        baseTimes.push_back(build(false));
    }
    Report(state, oursTimes, baseTimes);
    // The answerer and both folders are process-wide and would outlive this benchmark. The early
    // return above comes before they are changed, so it has nothing to restore.
    CDialogAnswerer::SetBoxAnswerer(nullptr);
    CAppPaths::SetHomeFolder(previousHome);
    CAppPaths::SetInstallationFolder(previousInstall);
    // The sockets are children of the server; deleted here, while it still exists, they leave its
    // child list and are not deleted twice.
    for (QTcpSocket* socket : kept)
        delete socket;
}
BENCHMARK(BM_WindowWithSilentServer)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
} // namespace
