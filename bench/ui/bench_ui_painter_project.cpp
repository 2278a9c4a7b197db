// The selective painter's share of a project at 24 megapixels: four painted masks and one composite
// picture saved and loaded through the project's commit, with buffer compression off and at level 1,
// per byte beside the series' own files saved in the same run; pigz -1 over the same mask bytes; and the
// window opened on a 24-megapixel result up to its first frame, with the process's peak memory.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include <sys/resource.h>

#include "series/CExposureSeries.h"
#include "project/CProjectFile.h"
#include "project/IProject.h"
#include "MP_calc.h"
#include "bench_rounds.h"
#include "bench_series.h"
#include "bench_ui_app.h"
#include "windows/selectivepainter/masks/CSePa_ImageContainer.h"
#include "windows/selectivepainter/masks/CSePa_MaskContainer.h"
#include "windows/selectivepainter/masks/CSePa_MaskDescription.h"
#include "windows/selectivepainter/CSelectivePainter.h"

namespace bench_ui_painter_project
{
// The project save with the painter as its one participant.
CProjectFile::SSave PainterSave(CSelectivePainter* window)
{
    CProjectFile::SSave request;
    request.vecParticipants = {window};
    return request;
}

const int kWidth = 6000;
const int kHeight = 4000;

qint64 FolderBytes(const QString& folder)
{
    qint64 bytes = 0;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files))
        bytes += info.size();
    return bytes;
}

// A window over a 24-megapixel picture with four standard masks painted (smooth ramps with a little
// noise, as a brush leaves them) and the first composite picture filled; nothing else is registered as
// a project participant but the window (and, for the series' share, the series).
struct SPainterFixture
{
    SPainterFixture()
    {
        bench::UiApp("bench_ui_painter_project");
        picture = bench::NoiseImage(kWidth, kHeight, 99u);
        window = std::make_unique<CSelectivePainter>(nullptr);
        const Helper::SImageMetric image(picture.data(), Helper::CSize(kWidth, kHeight));
        window->HandInImages(image, image);
        if (!window->Init())
            std::abort();
        std::uint32_t seed = 7u;
        for (unsigned i = 0; i < 4; ++i)
        {
            CSePa_MaskBuffer* m = window->m_pMaskContainer->AccessMask(
                CSePa_MaskDescription(CSePa_MaskDescription::eSTANDARD, i));
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                {
                    seed = seed * 1664525u + 1013904223u;
                    const int ramp = std::max(0, std::min(65535, (x - 1500 * int(i)) * 40));
                    m->Data()[size_t(y) * kWidth + x] = static_cast<unsigned short>(ramp ^ ((seed >> 28) & 3));
                }
            m->SetOccupied(true);
        }
        CSePa_ImageBuffer* composite = window->m_pImageContainer->AccessCompositeImage(0);
        std::copy(picture.begin(), picture.end(), composite->Data());
        composite->SetOccupied(true);
        project = dir.filePath(QStringLiteral("Painter.lumivexProject"));
    }
    QTemporaryDir dir;
    QString project;
    std::vector<unsigned short> picture;
    std::unique_ptr<CSelectivePainter> window;
};

SPainterFixture& Fixture()
{
    static SPainterFixture f;
    return f;
}

void Configure(int compress)
{
    MP_UI_SetBufferCompressionMode(compress);
    MP_UI_SetCompressionLevel(1);
}

// range(0): compression off (0) or at level 1.
void BM_PainterSave(benchmark::State& state)
{
    SPainterFixture& f = Fixture();
    Configure(int(state.range(0)));
    double ms = 0.0;
    for (auto _ : state)
    {
        const double t = MP_UI_GetActualTime();
        if (CProjectFile::Save(f.project, CProjectFile::SSave()) != CProjectFile::ESave::Saved)
            state.SkipWithError("save failed");
        ms += MP_UI_CalcTimeDifference(t);
    }
    // Bytes held in memory that the save writes: 4 masks and one picture.
    const double raw = 4.0 * kWidth * kHeight * 2 + double(kWidth) * kHeight * 6;
    state.counters["ns_per_raw_byte"] = ms * 1e6 / (raw * double(state.iterations()));
    state.counters["file_bytes"] = double(FolderBytes(CProjectFile::DataFolderOf(f.project) + "/SelectivePainter"));
    state.counters["load_avg"] = bench::LoadAverage();
}

void BM_PainterLoad(benchmark::State& state)
{
    SPainterFixture& f = Fixture();
    Configure(int(state.range(0)));
    CProjectFile::Save(f.project, CProjectFile::SSave());
    double ms = 0.0;
    for (auto _ : state)
    {
        QSettings settings(f.project, QSettings::IniFormat);
        const double t = MP_UI_GetActualTime();
        const bool complete = f.window->LoadProject(settings, CProjectFile::DataFolderOf(f.project));
        ms += MP_UI_CalcTimeDifference(t);
        if (!complete || !f.window->m_pMaskContainer->IsCreated())
            state.SkipWithError("load failed");
    }
    const double raw = 4.0 * kWidth * kHeight * 2 + double(kWidth) * kHeight * 6;
    state.counters["ns_per_raw_byte"] = ms * 1e6 / (raw * double(state.iterations()));
    state.counters["load_avg"] = bench::LoadAverage();
}

// The series' own files of the same run: five 24-megapixel exposures, saved with the same settings.
void BM_SeriesSave(benchmark::State& state)
{
    bench::UiApp("bench_ui_painter_project");
    Configure(int(state.range(0)));
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("Series.lumivexProject"));
    auto series = std::make_unique<CExposureSeries>();
    bench::FillSeries(*series, kWidth, kHeight, 5, 777u);
    // Runs before the painter's fixture exists: the series is the save's only participant.
    double ms = 0.0;
    for (auto _ : state)
    {
        const double t = MP_UI_GetActualTime();
        if (CProjectFile::Save(project, CProjectFile::SSave()) != CProjectFile::ESave::Saved)
            state.SkipWithError("save failed");
        ms += MP_UI_CalcTimeDifference(t);
    }
    const double raw = 5.0 * kWidth * kHeight * 6;
    state.counters["ns_per_raw_byte"] = ms * 1e6 / (raw * double(state.iterations()));
    state.counters["load_avg"] = bench::LoadAverage();
}

void BM_PigzMasks(benchmark::State& state)
{
    SPainterFixture& f = Fixture();
    Configure(0);
    CProjectFile::Save(f.project, CProjectFile::SSave());
    const QString folder = CProjectFile::DataFolderOf(f.project) + "/SelectivePainter";
    QString files;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files))
        files += QStringLiteral(" '") + folder + QLatin1Char('/') + name + QLatin1Char('\'');
    const QByteArray cmd = (QStringLiteral("pigz -1 -c") + files + QStringLiteral(" > /dev/null")).toLocal8Bit();
    for (auto _ : state)
        if (std::system(cmd.constData()) != 0)
            state.SkipWithError("pigz");
    const double raw = 4.0 * kWidth * kHeight * 2 + double(kWidth) * kHeight * 6;
    state.counters["raw_bytes"] = raw;
    state.counters["load_avg"] = bench::LoadAverage();
}

// The window opened on a 24-megapixel result up to its first frame (shown and painted once), and the
// process's peak resident memory in bytes a pixel of the result.
void BM_OpenToFirstFrame(benchmark::State& state)
{
    bench::UiApp("bench_ui_painter_project");
    std::vector<unsigned short> picture = bench::NoiseImage(kWidth, kHeight, 5u);
    const Helper::SImageMetric image(picture.data(), Helper::CSize(kWidth, kHeight));
    struct rusage before;
    getrusage(RUSAGE_SELF, &before);
    for (auto _ : state)
    {
        CSelectivePainter window(nullptr);
        window.HandInImages(image, image);
        if (!window.Init())
            state.SkipWithError("the painter did not start");
        window.show();
        window.repaint();
        QCoreApplication::processEvents();
        window.hide();
        window.Exit();
        window.Clear();
    }
    struct rusage after;
    getrusage(RUSAGE_SELF, &after);
    state.counters["peak_rss_bytes_per_pixel"] = double(after.ru_maxrss) * 1024.0 / (double(kWidth) * kHeight);
    state.counters["load_avg"] = bench::LoadAverage();
}
} // namespace bench_ui_painter_project

using namespace bench_ui_painter_project;

// In this order: the peak is read before the other benches' pictures exist, and the series is saved
// before the painter's fixture joins the project's participants.
BENCHMARK(BM_OpenToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_SeriesSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_PainterSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PainterLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PigzMasks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
