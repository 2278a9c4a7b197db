// What the interface language costs the start: the options' language choice (read "language.ini", load
// and check the catalogue) for each shipped catalogue, against the same choice with no catalogue
// installed (German source texts, nothing loaded). The catalogues are the build's ("translations"
// beside bin/, written by lrelease; run from the build folder's bench/). Reports the median
// milliseconds of both sides, what the catalogue adds (wanted: under 20 ms) and the 1-minute load
// average. A second benchmark times the catalogue's load alone.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/CAppPaths.h"
#include "host/COptions.h"
#include "bench_rounds.h"

namespace
{
QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_ui_translations";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

// One language choice as the start makes it, from a fresh options object.
double Choose()
{
    return bench::Timed(
        []
        {
            COptions::destroy();
            COptions::getInstance()->init();
        });
}

void Catalogue(benchmark::State& state, const char* locale)
{
    App();
    const QString build = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
    if (!QFile::exists(build + QStringLiteral("/translations/hdrhalvero_") + QLatin1String(locale) +
                       QStringLiteral(".qm")))
    {
        state.SkipWithError("no compiled catalogues beside bin/ (build halvero_factory_data)");
        return;
    }
    QTemporaryDir home;
    QTemporaryDir empty;
    CAppPaths::SetHomeFolder(home.path());
    CAppPaths::MakeUserDataFolder();
    {
        QSettings ini(CAppPaths::UserDataFolder() + QStringLiteral("/language.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("locale"), QLatin1String(locale));
    }
    const auto ours = [&]
    {
        CAppPaths::SetInstallationFolder(build);
        return Choose();
    };
    const auto peer = [&]
    {
        CAppPaths::SetInstallationFolder(empty.path());
        return Choose();
    };
    // The choice prints its "Selected Locale" line each round: standard output is muted meanwhile.
    std::fflush(stdout);
    const int console = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    bench::WarmUp(ours, 0.2);
    std::vector<double> oursTimes, peerTimes;
    bench::AlternateRounds(state, ours, peer, oursTimes, peerTimes);
    std::fflush(stdout);
    dup2(console, STDOUT_FILENO);
    close(console);
    close(null);
    const double o = bench::Median(oursTimes) * 1000.0;
    const double p = bench::Median(peerTimes) * 1000.0;
    state.counters["catalogue_ms"] = o;
    state.counters["none_ms"] = p;
    state.counters["added_ms"] = o - p;
    state.counters["load1"] = bench::LoadAverage();
    COptions::destroy();
    CAppPaths::SetInstallationFolder(QString());
    CAppPaths::SetHomeFolder(QString());
}

// The catalogue's load alone, as the choice makes it (file lookup, read, check of the program name).
void LoadOnly(benchmark::State& state, const char* locale)
{
    App();
    const QString folder =
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../translations")).absolutePath();
    std::vector<double> times;
    for (auto _ : state)
    {
        const double t = bench::Timed(
            [&]
            {
                QTranslator translator;
                translator.load(QStringLiteral("hdrhalvero_") + QLatin1String(locale), folder);
                benchmark::DoNotOptimize(translator.translate("Program", "VERSION_NAME LUMIVEX"));
            });
        times.push_back(t);
        state.SetIterationTime(t);
    }
    state.counters["load_ms"] = bench::Median(times) * 1000.0;
}
} // namespace

BENCHMARK_CAPTURE(LoadOnly, de_DE, "de_DE")->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadOnly, en_GB, "en_GB")->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadOnly, fr_FR, "fr_FR")->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Catalogue, de_DE, "de_DE")->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Catalogue, en_GB, "en_GB")->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Catalogue, fr_FR, "fr_FR")->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
