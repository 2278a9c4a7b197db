// Project storage: save and load of a seven-exposure 24-megapixel series with buffer compression off,
// at level 1 and at level 5, against pigz -1 and gzip -1 over the same raw image buffers.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

#include "series/CExposureSeries.h"
#include "MP_calc.h"
#include "bench_series.h"

namespace
{
// Times saving and loading a project, with external compressors run over the series' raw buffers
// for comparison. One fixture, built on first use, holds the series, the data folder and the raw
// files for all the benchmarks. The compression settings are set through global calls, so the save
// and load benchmarks configure them before touching the project.
const unsigned kWidth = 6000;
const unsigned kHeight = 4000;
const int kCount = 7;

struct SFixture : bench::SSeriesFixture
{
    // The base class is constructed first, so the series and the temporary folder already exist
    // when the body uses them.
    SFixture() : SSeriesFixture(kWidth, kHeight, kCount, 12345u)
    {
        data = dir.filePath("data");
        QDir().mkpath(data);
        rawFiles = bench::WriteRawBuffers(*series, dir);
    }
    QString data;
    QString rawFiles;
};

SFixture& Fixture()
{
    static SFixture f;
    return f;
}

// range(0): -1 compression off, else the level.
void Configure(int level)
{
    MP_UI_SetBufferCompressionMode(level >= 0 ? 1 : 0);
    // With compression off (-1) the level is still set to a valid 1; an argument of 5 gives mode
    // 1, level 5.
    MP_UI_SetCompressionLevel(level >= 0 ? level : 1);
}

void BM_SaveProject(benchmark::State& state)
{
    SFixture& f = Fixture();
    Configure(int(state.range(0)));
    for (auto _ : state)
    {
        QSettings settings(f.dir.filePath("p.ini"), QSettings::IniFormat);
        settings.setValue("SaveMode", 1);
        f.series->SaveProject(settings, f.data);
    }
}

void BM_LoadProject(benchmark::State& state)
{
    SFixture& f = Fixture();
    Configure(int(state.range(0)));
    {
        QSettings settings(f.dir.filePath("p.ini"), QSettings::IniFormat);
        settings.setValue("SaveMode", 1);
        f.series->SaveProject(settings, f.data);
    }
    for (auto _ : state)
    {
        QSettings settings(f.dir.filePath("p.ini"), QSettings::IniFormat);
        // A fresh series for each round; its destruction counts towards the measured time.
        CExposureSeries loaded;
        loaded.LoadProject(settings, f.data);
    }
}

void BM_External(benchmark::State& state, const char* tool)
{
    SFixture& f = Fixture();
    // No space is added after the tool's text, so the file list has to begin with one. Output is
    // discarded, leaving disk writes out of the comparison.
    const QByteArray cmd = (QString::fromLatin1(tool) + f.rawFiles + QStringLiteral(" > /dev/null")).toLocal8Bit();
    for (auto _ : state)
    {
        if (std::system(cmd.constData()) != 0)
            state.SkipWithError(tool);
    }
}
} // namespace

BENCHMARK(BM_SaveProject)->Arg(-1)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_LoadProject)->Arg(-1)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_External, pigz_1, "pigz -1 -c")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_External, gzip_1, "gzip -1 -c")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
