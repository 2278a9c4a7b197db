// Undo points: writing a point of a five-exposure 24-megapixel document (the project with buffer
// compression and multithreading on, as the editor forces them, plus preview, thumbnail and time stamp
// in the same commit) against a plain project save of the same document; and the preview's fit of the
// 24-megapixel result into 640 x 480 against ImageMagick's convert on the same pixels. The load
// average is reported with each figure.
//   target: BM_SaveUndo <= 1.05 x BM_SaveProject; BM_UndoFit <= 0.5 x BM_ConvertFit
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "series/CExposureSeries.h"
#include "project/CProjectFile.h"
#include "project/CUndoPoint.h"
#include "MP_calc.h"
#include "bench_rounds.h"
#include "bench_series.h"

namespace bench_undo_point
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
const int kBackground = 0x353535;

struct SFixture : bench::SSeriesFixture
{
    SFixture() : SSeriesFixture(kWidth, kHeight, kCount, 555u)
    {
        project = dir.filePath("Bench.lumivexProject");
        result = series->m_vecExposures[kCount / 2]->m_pusBuffer;
        // The same pixels for convert, as a 16-bit PPM (big-endian samples).
        ppm = dir.filePath("result.ppm");
        QFile f(ppm);
        if (f.open(QIODevice::WriteOnly))
        {
            f.write(QByteArray("P6\n") + QByteArray::number(kWidth) + ' ' + QByteArray::number(kHeight) + "\n65535\n");
            std::vector<unsigned char> row(size_t(kWidth) * 6);
            for (unsigned y = 0; y < kHeight; ++y)
            {
                const unsigned short* src = result + size_t(y) * kWidth * 3;
                for (size_t i = 0; i < size_t(kWidth) * 3; ++i)
                {
                    row[2 * i] = static_cast<unsigned char>(src[i] >> 8);
                    row[2 * i + 1] = static_cast<unsigned char>(src[i] & 0xff);
                }
                f.write(reinterpret_cast<const char*>(row.data()), qint64(row.size()));
            }
        }
    }
    QString project;
    QString ppm;
    const unsigned short* result = nullptr;
};

SFixture& Fixture()
{
    static SFixture f;
    return f;
}

void Configure()
{
    MP_UI_SetBufferCompressionMode(1);
    MP_UI_SetCompressionLevel(1);
    MP_UI_SetUseMultithreadingMode(1);
}

void BM_SaveProject(benchmark::State& state)
{
    SFixture& f = Fixture();
    Configure();
    for (auto _ : state)
    {
        if (CProjectFile::Save(f.project, SeriesSave(f.series.get())) != CProjectFile::ESave::Saved)
            state.SkipWithError("save failed");
    }
    state.counters["load_avg"] = bench::LoadAverage();
}

void BM_SaveUndo(benchmark::State& state)
{
    SFixture& f = Fixture();
    Configure();
    const QString folder = CUndoPoint::Folder(f.dir.path(), 0);
    for (auto _ : state)
    {
        const CUndoPoint::SPictures pictures =
            CUndoPoint::MakePictures(f.result, int(kWidth), int(kHeight), 640, 480, kBackground, QStringLiteral("now"));
        if (CUndoPoint::Save(folder, SeriesSave(f.series.get()), pictures) != CProjectFile::ESave::Saved)
            state.SkipWithError("undo save failed");
    }
    state.counters["load_avg"] = bench::LoadAverage();
}

void BM_UndoFit(benchmark::State& state)
{
    SFixture& f = Fixture();
    std::vector<unsigned short> preview;
    for (auto _ : state)
    {
        if (!CUndoPoint::Compose(f.result, int(kWidth), int(kHeight), 640, 480, kBackground, &preview))
            state.SkipWithError("compose failed");
        benchmark::DoNotOptimize(preview.data());
    }
    state.counters["load_avg"] = bench::LoadAverage();
}

void BM_ConvertFit(benchmark::State& state)
{
    SFixture& f = Fixture();
    const QByteArray cmd = (QStringLiteral("convert '") + f.ppm +
                            QStringLiteral("' -resize 640x480 -background '#353535' -gravity center -extent 640x480 '") +
                            f.dir.filePath("fit.ppm") + QStringLiteral("'"))
                               .toLocal8Bit();
    for (auto _ : state)
    {
        if (std::system(cmd.constData()) != 0)
            state.SkipWithError("convert failed");
    }
    state.counters["load_avg"] = bench::LoadAverage();
}
} // namespace bench_undo_point

using namespace bench_undo_point;

BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SaveUndo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_UndoFit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ConvertFit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
