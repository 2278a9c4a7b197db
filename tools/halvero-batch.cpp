// The batch window's run without a window: the rows given on the command line are merged,
// post-processed with a preset (or merged to 32 bit) and saved into the target folder under free
// names, the last row first, exactly as the window's run does it. For tests (a run killed at any
// moment leaves every result name absent or complete) and the bench (a run of many brackets in a
// process of its own).
//
//   halvero-batch --target DIR --format EXT [--preset FILE] [--float] [--rss] [--stages] --row TITLE FILE... [--row ...]
//
// --rss prints the resident memory after each row to standard error ("row I: RSS N kB"); --stages the
// wall time at which each stage of a row begins and the row ends ("row I: STAGE at N ms").
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <memory>

#include <unistd.h>

#include "batch/CBatchRun.h"
#include "host/COptions.h"
#include "postprocessing/CPostProcessing.h"
#include "host/IHostServices.h"
#include "exposure/ImageFileGuard.h"
#include "MP_calc.h"
#include "opencl/openclmanager.h"
#include "runtime/MP_system.h"
#include "settings/CDocumentSettings.h"
#include "sanitizer/leak_check.h"

namespace
{
// The resident memory of this process, from /proc/self/statm (-1 when it cannot be read).
long BatchToolResidentKb()
{
    long pages = -1, resident = -1;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return -1;
    const bool read = std::fscanf(f, "%ld %ld", &pages, &resident) == 2;
    std::fclose(f);
    return read ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

int BatchToolUsage(const char* why)
{
    std::fprintf(stderr, "halvero-batch: %s\nusage: halvero-batch --target DIR --format EXT [--preset FILE] [--float] [--rss] "
                         "--row TITLE FILE... [--row TITLE FILE...]\n",
                 why);
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MP_UI_Init("", MP::UsableProcessorCount());
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << ImageGuard::DecodeFileName(QByteArray(argv[i]));
    BatchRun::SJob job;
    QString preset;
    bool reportRss = false, reportStages = false;
    int result = 0;
    for (int i = 0; i < arguments.size() && result == 0; ++i)
    {
        const QString& a = arguments[i];
        const bool more = i + 1 < arguments.size();
        if (a == QLatin1String("--target") && more)
            job.strTarget = arguments[++i];
        else if (a == QLatin1String("--format") && more)
            job.strExtension = arguments[++i];
        else if (a == QLatin1String("--preset") && more)
            preset = arguments[++i];
        else if (a == QLatin1String("--float"))
            job.iHDRMode = 1;
        else if (a == QLatin1String("--rss"))
            reportRss = true;
        else if (a == QLatin1String("--stages"))
            reportStages = true;
        else if (a == QLatin1String("--row") && more)
        {
            BatchRun::SRow row;
            row.strTitle = arguments[++i];
            row.bChecked = true;
            while (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1String("--")))
            {
                SExposure e;
                e.strFilePath = QFileInfo(arguments[++i]).absoluteFilePath();
                row.files.append(e);
            }
            if (row.files.isEmpty())
                result = BatchToolUsage("a row without files");
            job.rows.append(row);
        }
        else
            result = BatchToolUsage("unknown or incomplete argument");
    }
    if (result == 0 && (job.strTarget.isEmpty() || job.strExtension.isEmpty() || job.rows.isEmpty()))
        result = BatchToolUsage("target, format and rows are needed");
    if (result == 0)
    {
        // The merge the road runs by default: the entropy weights, integral fusion.
        job.merge.strKernelName = QStringLiteral("MP_calcPixelFastHDRentropy");
        const float params[5] = {0.01f, 0.5f, 0.0f, 0.5f, 0.5f};
        for (int r = 0; r < 5; ++r)
            job.merge.afParameters[static_cast<size_t>(r) * SMergeSettings::kParameterColumns] = params[r];
        job.merge.iFusionIndex = 1;
        DocumentSettings()->SetMerge(job.merge);
        job.settings = DocumentSettings()->Get();
        if (!preset.isEmpty())
        {
            job.pPreset = std::make_shared<CPostProcessing>();
            job.pPreset->SetSettingsPath(preset);
            if (!job.pPreset->FromSettings())
                result = BatchToolUsage("the preset could not be read");
        }
    }
    if (result == 0)
    {
        COptions::getInstance()->m_bPreviewMode = false;
        BatchRun::SHooks hooks;
        QElapsedTimer clock;
        clock.start();
        hooks.rowDone = [&](int i)
        {
            if (reportStages)
                std::fprintf(stderr, "row %d: done at %lld ms\n", i, static_cast<long long>(clock.elapsed()));
            if (reportRss)
                std::fprintf(stderr, "row %d: RSS %ld kB\n", i, BatchToolResidentKb());
        };
        if (reportStages)
            hooks.stage = [&](int i, BatchCalc::EStage stage)
            {
                static const char* const names[] = {"load", "merge", "post-processing", "save"};
                std::fprintf(stderr, "row %d: %s at %lld ms\n", i, names[stage], static_cast<long long>(clock.elapsed()));
            };
        const int written = BatchRun::Run(job, hooks);
        std::printf("halvero-batch: %d of %d written\n", written, static_cast<int>(job.rows.size()));
        result = written == job.rows.size() ? 0 : 3;
    }
    OpenCLManager::destroy();
    COptions::destroy();
    MP_UI_Release();
    CheckLeaksNow();
    return result;
}
