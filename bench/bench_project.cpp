// Project storage: save and load of a seven-exposure 24-megapixel series with buffer compression off,
// at level 1 and at level 5, against pigz -1 and gzip -1 over the same raw image buffers.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>
#include <memory>

#include "CExposureSeries.h"
#include "MP_calc.h"

namespace
{
// Measures how long a large exposure series takes to save and to load, with shell compressors as
// the yardstick. One shared SFixture builds the series in memory and writes its raw buffers into a
// temporary folder; the save and load benchmarks work on the series, the external ones on the raw
// files. Compression settings are global engine state, so the project benchmarks call Configure
// after Fixture, whose first call starts the engine.
const unsigned kWidth = 6000;
const unsigned kHeight = 4000;
const int kCount = 7;

struct SFixture
{
    SFixture()
    {
        MP_UI_Init("", QThread::idealThreadCount());
        data = dir.filePath("data");
        QDir().mkpath(data);
        series.reset(new CExposureSeries());
        for (int i = 0; i < kCount; ++i)
        {
            CExposure* e = new CExposure();
            e->m_uiWidth = kWidth;
            e->m_uiHeight = kHeight;
            e->m_uiPreviewWidth = kWidth / 8;
            e->m_uiPreviewHeight = kHeight / 8;
            // CreateBuffer takes no arguments, so the sizes are put into the object first.
            e->CreateBuffer();
            // A smooth picture with sensor-like noise in the low bits.
            unsigned seed = 12345u + unsigned(i);
            for (unsigned y = 0; y < kHeight; ++y)
            {
                unsigned short* row = e->m_pusBuffer + size_t(y) * kWidth * 3;
                for (unsigned x = 0; x < kWidth; ++x)
                {
                    seed = seed * 1664525u + 1013904223u;
                    const unsigned base = (x * 9 + y * 5) * unsigned(i + 1);
                    // For i = 1, x = 100, y = 200 the base is (900 + 1000) * 2 = 3800, so channel
                    // 1 gets 7800 plus noise of 0 to 63. Larger sums wrap at 65536: 73986 becomes
                    // 8450.
                    for (unsigned c = 0; c < 3; ++c)
                        row[x * 3 + c] = static_cast<unsigned short>((base + c * 4000 + ((seed >> (8 + c * 3)) & 63)) & 0xFFFF);
                }
            }
            e->m_fAvgLuminance = 0.1f * float(i + 1);
            series->AddExposure(e);
        }
        series->SetMaster(series->m_vecExposures[kCount / 2]);
        // The raw buffers for the external compressors.
        for (int i = 0; i < kCount; ++i)
        {
            const QString path = dir.filePath(QStringLiteral("raw%1.dat").arg(i));
            CExposureSeries::WriteDataBuffer(reinterpret_cast<const char*>(series->m_vecExposures[i]->m_pusBuffer),
                                             qint64(kWidth) * kHeight * 6, path, false);
            // The leading space and the quotes let the list be appended straight to a command,
            // each path as one argument.
            rawFiles += QStringLiteral(" '") + path + QStringLiteral("'");
        }
    }
    QTemporaryDir dir;
    QString data;
    QString rawFiles;
    std::unique_ptr<CExposureSeries> series;
};

SFixture& Fixture()
{
    // Built on the first call, which the benchmarks make before their timed loops, and kept until
    // the program ends, when the temporary folder is removed.
    static SFixture f;
    return f;
}

// range(0): -1 compression off, else the level.
void Configure(int level)
{
    // Level 5 gives mode 1 and level 5; -1 gives mode 0, with 1 passed as the level so that no
    // negative value reaches the engine.
    MP_UI_SetBufferCompressionMode(level >= 0 ? 1 : 0);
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
    // The project is saved again under the current setting, untimed, so that the load reads data
    // written at the level being measured. The inner block ends the QSettings object, which writes
    // the INI file out before the loop opens it.
    Configure(int(state.range(0)));
    {
        QSettings settings(f.dir.filePath("p.ini"), QSettings::IniFormat);
        settings.setValue("SaveMode", 1);
        f.series->SaveProject(settings, f.data);
    }
    for (auto _ : state)
    {
        QSettings settings(f.dir.filePath("p.ini"), QSettings::IniFormat);
        // Created and destroyed within the iteration, so freeing the loaded series is part of the
        // time.
        CExposureSeries loaded;
        loaded.LoadProject(settings, f.data);
    }
}

void BM_External(benchmark::State& state, const char* tool)
{
    SFixture& f = Fixture();
    const QByteArray cmd = (QString::fromLatin1(tool) + f.rawFiles + QStringLiteral(" > /dev/null")).toLocal8Bit();
    for (auto _ : state)
    {
        // The shell handles the quotes and the redirection. A non-zero status, as when the tool is
        // not installed, marks the benchmark as failed with the command as its message.
        if (std::system(cmd.constData()) != 0)
            state.SkipWithError(tool);
    }
}
} // namespace

BENCHMARK(BM_SaveProject)->Arg(-1)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_LoadProject)->Arg(-1)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// Wall-clock time matters here because the compressor works in a child process, whose CPU time is
// not that of the benchmark thread.
BENCHMARK_CAPTURE(BM_External, pigz_1, "pigz -1 -c")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_External, gzip_1, "gzip -1 -c")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
