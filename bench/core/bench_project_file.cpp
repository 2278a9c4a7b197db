// Project files: saving and opening a five-exposure 24-megapixel project through the all-or-nothing
// commit, with buffer compression off and at level 1; the commit's share of a save is reported as a
// counter; zstd -1 and pigz -1 run over the same raw image buffers in the same run as the peers.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "series/CExposureSeries.h"
#include "project/CProjectFile.h"
#include "MP_calc.h"
#include "bench_rounds.h"
#include "bench_series.h"

namespace bench_project_file
{
// A save request with the series as its participant.
CProjectFile::SSave SeriesSave(CExposureSeries* series)
{
    CProjectFile::SSave request;
    request.vecParticipants = {series};
    return request;
}

const unsigned kWidth = 6000;
const unsigned kHeight = 4000;
const int kCount = 5;

struct SFixture : bench::SSeriesFixture
{
    SFixture() : SSeriesFixture(kWidth, kHeight, kCount, 777u)
    {
        project = dir.filePath("Bench.lumivexProject");
        rawFiles = bench::WriteRawBuffers(*series, dir);
    }
    QString project;
    QString rawFiles;
};

SFixture& Fixture()
{
    static SFixture f;
    return f;
}

// range(0): 0 compression off, 1 at level 1.
void Configure(int compress)
{
    MP_UI_SetBufferCompressionMode(compress);
    MP_UI_SetCompressionLevel(1);
}

void BM_SaveProjectFile(benchmark::State& state)
{
    SFixture& f = Fixture();
    Configure(int(state.range(0)));
    double commit = 0.0, total = 0.0;
    for (auto _ : state)
    {
        const double t = MP_UI_GetActualTime();
        if (CProjectFile::Save(f.project, SeriesSave(f.series.get())) != CProjectFile::ESave::Saved)
            state.SkipWithError("save failed");
        total += MP_UI_CalcTimeDifference(t);
        commit += CProjectCommit::LastCommitMilliseconds();
    }
    state.counters["commit_share"] = total > 0.0 ? commit / total : 0.0;
    state.counters["load_avg"] = bench::LoadAverage();
}

void BM_OpenProjectFile(benchmark::State& state)
{
    SFixture& f = Fixture();
    Configure(int(state.range(0)));
    CProjectFile::Save(f.project, SeriesSave(f.series.get()));
    for (auto _ : state)
    {
        if (CProjectFile::Check(f.project).eResult != CProjectFile::ECheck::Ok)
            state.SkipWithError("check failed");
        CExposureSeries* loaded = nullptr;
        if (!CProjectFile::Load(f.project, &loaded))
            state.SkipWithError("load incomplete");
        delete loaded;
    }
    state.counters["load_avg"] = bench::LoadAverage();
}

void BM_Peer(benchmark::State& state, const char* tool)
{
    SFixture& f = Fixture();
    const QByteArray cmd = (QString::fromLatin1(tool) + f.rawFiles + QStringLiteral(" > /dev/null")).toLocal8Bit();
    for (auto _ : state)
    {
        if (std::system(cmd.constData()) != 0)
            state.SkipWithError(tool);
    }
    state.counters["load_avg"] = bench::LoadAverage();
}
} // namespace bench_project_file

using namespace bench_project_file;

BENCHMARK(BM_SaveProjectFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenProjectFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_Peer, zstd_1, "zstd -1 -q -c")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_Peer, pigz_1, "pigz -1 -c")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
