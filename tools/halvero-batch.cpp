// The batch window's run without a window: the rows given on the command line are loaded as the
// editor loads by default, merged, post-processed with the gallery's first preset or the one given
// (or merged to 32 bit) and saved into the target folder under free names, the last row first, as
// the window's run does it with the same settings, sample for sample. For users, tests (a run
// killed at any moment leaves every result name absent or complete) and the bench (a run of many
// brackets in a process of its own).
//
//   halvero-batch --target DIR --format EXT [--preset FILE|none] [--float] [--rss] [--stages] [--verbose]
//                 --row TITLE FILE... [--row ...]
//
// --rss prints the resident memory after each row to standard error ("row I: RSS N kB"); --stages the
// wall time at which each stage of a row begins and the row ends ("row I: STAGE at N ms").
// Every argument and every row's files are checked before the first row is merged; a row that fails
// in the run is named on standard error with its reason.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QVector>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "batch/CBatchFiles.h"
#include "batch/CBatchRun.h"
#include "exposure/CImageLoader.h"
#include "host/COptions.h"
#include "postprocessing/CPostProcessing.h"
#include "host/IHostServices.h"
#include "exposure/ImageFileGuard.h"
#include "host/CAppPaths.h"
#include "lib/road.h"
#include "lib/tool_console.h"
#include "lib/tool_files.h"
#include "MP_calc.h"
#include "opencl/openclmanager.h"
#include "runtime/MP_system.h"
#include "settings/CDocumentSettings.h"
#include "settings/SafeFiles.h"
#include "sanitizer/leak_check.h"

namespace
{
const char* const kBatchUsage =
    "Usage: halvero-batch --target DIR --format EXT [options] --row TITLE FILE... [--row TITLE FILE...]\n"
    "Merges each row's files as one bracket and saves the result into DIR under a free name\n"
    "(TITLE.EXT, else TITLE_0.EXT, ...), the last row first. By default the result is the batch\n"
    "window's for the same files: loaded as the editor loads by default (noise reduction, alignment\n"
    "that crops the border the frames no longer share), merged as the merge dock starts and\n"
    "post-processed with the gallery's first preset (Natural).\n"
    "\n"
    "  --target DIR      the folder the results go to (it must exist)\n"
    "  --format EXT      the results' format, with or without the dot: tif, jpg, tiff, png, jp2, hdr,\n"
    "                    exr, tif32 or pfm; with --float hdr, exr, tif32 or pfm\n"
    "  --preset FILE     another look: post-process every result with this preset (.ini) instead\n"
    "  --preset none     no post-processing: the merge is the result's look\n"
    "  --float           merge to 32-bit float results without tone mapping\n"
    "  --rss             print the resident memory after each row (standard error)\n"
    "  --stages          print when each stage of each row begins (standard error)\n"
    "  --verbose         print the engine's log lines as well (by default: each file written and\n"
    "                    every failure with its reason)\n"
    "  --row TITLE FILE...  a bracket of 1 to 33 image files; its result is named after TITLE\n"
    "  -h, --help        this text\n"
    "\n"
    "Exit status: 0 when every row was written, 1 for a wrong argument or file (nothing merged),\n"
    "3 when a row failed (each one named on standard error with its reason).\n";

// The most frames a bracket may have, as the editor loads them.
constexpr int kMaxBracketFrames = 33;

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

// A path as the terminal shows it: the name's own bytes.
QByteArray BatchToolShown(const QString& path)
{
    return ImageGuard::EncodeFileName(path);
}

int BatchToolUsage(const QString& why)
{
    std::fprintf(stderr, "halvero-batch: %s\n(see halvero-batch --help)\n", ImageGuard::EncodeFileName(why).constData());
    return 1;
}

// A problem of a row's files, told before anything is merged.
void BatchToolRowProblem(int row, const QString& title, const QString& what)
{
    std::fprintf(stderr, "halvero-batch: row %d (%s): %s\n", row, BatchToolShown(title).constData(),
                 BatchToolShown(what).constData());
}

// The format's extension with its dot as the writers take it, when it is one the mode offers.
QString BatchToolFormat(const QString& given, int hdrMode, QString* offered)
{
    const QString wanted = given.startsWith(QLatin1Char('.')) ? given.toLower() : QLatin1Char('.') + given.toLower();
    QString found;
    for (const BatchFiles::SOutputFormat& f : BatchFiles::OutputFormats(hdrMode))
    {
        const QString extension = QString::fromLatin1(f.pExtension);
        *offered += (offered->isEmpty() ? QString() : QStringLiteral(", ")) + extension.mid(1);
        if (extension.compare(wanted, Qt::CaseInsensitive) == 0)
            found = extension;
    }
    return found;
}

// The host of the run: keeps the errors posted while a row is worked on (the calculation's and the
// loader's, a file that did not load), which the failure line of a row that fails before its save
// repeats. Notes of steps that went on (an alignment that gained nothing) are no part of a failure.
class CBatchToolHost : public CHeadlessHostServices
{
public:
    void AddMessage(int category, const QString& text, int level, float progress) override
    {
        if (level >= 1 && !text.isEmpty())
            Keep(text, level >= 2);
        CHeadlessHostServices::AddMessage(category, text, level, progress);
    }
    void Keep(const QString& text, bool error)
    {
        QMutexLocker lock(&m_mutex);
        if (!m_listRow.contains({text, error}))
            m_listRow.append({text, error});
    }
    // The errors kept since the last call, and the run's reason where it was posted as a note (the
    // calculation posts its own message so), in the order they came.
    QStringList TakeRow(const QString& reason = QString())
    {
        QMutexLocker lock(&m_mutex);
        QStringList row;
        for (const QPair<QString, bool>& kept : m_listRow)
            if ((kept.second || kept.first == reason) && !row.contains(kept.first))
                row << kept.first;
        m_listRow.clear();
        return row;
    }

private:
    QMutex m_mutex;
    QVector<QPair<QString, bool>> m_listRow;
};

// The absolute form of a frame's path, by its own bytes: a name that is no UTF-8 keeps them.
QString BatchToolAbsolute(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')))
        return path;
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd))
        return QFileInfo(path).absoluteFilePath();
    return ImageGuard::DecodeFileName(QByteArray(cwd)) + QLatin1Char('/') + path;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << ImageGuard::DecodeFileName(QByteArray(argv[i]));
    for (const QString& a : arguments)
        if (a == QLatin1String("-h") || a == QLatin1String("--help"))
        {
            ToolConsole::Print("%s", kBatchUsage);
            return 0;
        }
    // The engine's start-up lines only when asked for: the console is set before the engine starts.
    ToolConsole::Begin(ToolConsole::AsksVerbose(QStringList{QString()} + arguments));
    MP_UI_Init("", MP::UsableProcessorCount());
    BatchRun::SJob job;
    QString preset, format;
    bool reportRss = false, reportStages = false, presetGiven = false;
    int result = 0;
    for (int i = 0; i < arguments.size() && result == 0; ++i)
    {
        const QString& a = arguments[i];
        const bool more = i + 1 < arguments.size();
        const bool takesValue = a == QLatin1String("--target") || a == QLatin1String("--format") ||
                                a == QLatin1String("--preset") || a == QLatin1String("--row");
        if (takesValue && !more)
            result = BatchToolUsage(a + QStringLiteral(" needs a value"));
        else if (a == QLatin1String("--target"))
            job.strTarget = arguments[++i];
        else if (a == QLatin1String("--format"))
            format = arguments[++i];
        else if (a == QLatin1String("--preset"))
        {
            preset = arguments[++i];
            presetGiven = true;
        }
        else if (a == QLatin1String("--verbose"))
            continue;
        else if (a == QLatin1String("--float"))
            job.iHDRMode = 1;
        else if (a == QLatin1String("--rss"))
            reportRss = true;
        else if (a == QLatin1String("--stages"))
            reportStages = true;
        else if (a == QLatin1String("--row"))
        {
            BatchRun::SRow row;
            row.strTitle = arguments[++i];
            row.bChecked = true;
            while (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1String("--")))
            {
                SExposure e;
                e.strFilePath = BatchToolAbsolute(arguments[++i]);
                row.files.append(e);
            }
            job.rows.append(row);
        }
        else
            result = BatchToolUsage(QStringLiteral("unknown argument ") + a);
    }
    if (result == 0 && job.strTarget.isEmpty())
        result = BatchToolUsage(QStringLiteral("no target folder given (--target DIR)"));
    if (result == 0 && format.isEmpty())
        result = BatchToolUsage(QStringLiteral("no format given (--format EXT)"));
    if (result == 0 && job.rows.isEmpty())
        result = BatchToolUsage(QStringLiteral("no row given (--row TITLE FILE...)"));
    if (result == 0)
    {
        QString offered;
        job.strExtension = BatchToolFormat(format, job.iHDRMode, &offered);
        if (job.strExtension.isEmpty())
            result = BatchToolUsage(QStringLiteral("unknown format %1 for %2 results; one of %3")
                                        .arg(format, job.iHDRMode ? QStringLiteral("32-bit") : QStringLiteral("tone-mapped"),
                                             offered));
    }
    // The target before any frame is looked into: an existing folder this process may write into, none
    // of the frames. Said in one line.
    QStringList frames;
    for (int i = 0; i < job.rows.size() && result == 0; ++i)
        for (const SExposure& e : job.rows[i].files)
            frames << e.strFilePath;
    int targetFolder = -1;
    if (result == 0)
    {
        const QString refused = ToolFiles::OutputsRefusal(
            {{QStringLiteral("--target"), job.strTarget, ToolFiles::EOutput::Folder, QStringLiteral("into the target folder "),
              QString()}},
            frames);
        if (!refused.isEmpty())
        {
            std::fprintf(stderr, "halvero-batch: %s\n", BatchToolShown(refused).constData());
            result = 1;
        }
        else if (ImageGuard::EncodeFileName(job.strTarget) != QFile::encodeName(job.strTarget))
        {
            // A folder name that is no UTF-8 has no text form the file functions could encode again:
            // the run writes through this process's handle of the folder instead.
            targetFolder = ::open(ImageGuard::EncodeFileName(job.strTarget).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (targetFolder < 0)
                result = BatchToolUsage(QStringLiteral("the target folder %1: %2")
                                            .arg(job.strTarget, QString::fromLocal8Bit(std::strerror(errno))));
        }
    }
    // Every row's files, all told at once; nothing is merged while one is wrong.
    if (result == 0)
    {
        bool wrong = false;
        for (int i = 0; i < job.rows.size(); ++i)
        {
            const BatchRun::SRow& row = job.rows[i];
            if (row.files.isEmpty())
            {
                BatchToolRowProblem(i, row.strTitle, QStringLiteral("no files"));
                wrong = true;
                continue;
            }
            if (row.files.size() > kMaxBracketFrames)
            {
                BatchToolRowProblem(i, row.strTitle, QStringLiteral("%1 files; a bracket has at most %2")
                                                         .arg(row.files.size())
                                                         .arg(kMaxBracketFrames));
                wrong = true;
                continue;
            }
            for (const SExposure& e : row.files)
            {
                QString problem = ToolFiles::InputProblem(e.strFilePath);
                if (problem.isEmpty() && ReadableImageFormat(e.strFilePath) == FIF_UNKNOWN)
                    problem = QStringLiteral("not an image file of a known format");
                if (!problem.isEmpty())
                {
                    BatchToolRowProblem(i, row.strTitle, e.strFilePath + QStringLiteral(": ") + problem);
                    wrong = true;
                }
            }
        }
        if (wrong)
            result = 1;
    }
    // The look: the gallery's first preset unless another is given; none for 32-bit results.
    if (result == 0 && presetGiven && preset.isEmpty())
        result = BatchToolUsage(QStringLiteral("--preset needs a preset file or none"));
    if (result == 0 && (job.iHDRMode != 0 || preset == QLatin1String("none")))
        preset.clear();
    else if (result == 0 && !presetGiven)
    {
        const QStringList factory = CAppPaths::FactoryPresetFiles();
        if (factory.isEmpty())
            result = BatchToolUsage(QStringLiteral("no factory preset in %1 for the default look; give one with "
                                                   "--preset FILE, or --preset none")
                                        .arg(CAppPaths::FactoryPresetFolder()));
        else
            preset = CAppPaths::FactoryPresetFolder() + factory.first();
    }
    if (result == 0 && !preset.isEmpty())
    {
        const QString problem = ToolFiles::InputProblem(preset);
        if (!problem.isEmpty())
            result = BatchToolUsage(QStringLiteral("the preset %1: %2").arg(preset, problem));
    }
    if (result == 0)
    {
        // The merge the road runs by default: the entropy weights, integral fusion.
        job.merge.strKernelName = QStringLiteral("MP_calcPixelFastHDRentropy");
        const float params[5] = {0.01f, 0.5f, 0.0f, 0.5f, 0.5f};
        for (int r = 0; r < 5; ++r)
            job.merge.afParameters[static_cast<size_t>(r) * SMergeSettings::kParameterColumns] = params[r];
        job.merge.iFusionIndex = 1;
        DocumentSettings()->SetMerge(job.merge);
        // The loading the editor starts with, as the road's --editor-defaults has it.
        Road::SOptions loading;
        loading.bEditorDefaults = true;
        DocumentSettings()->SetRawDev(Road::AfterLoadSettings(loading));
        BatchRun::TakeDocumentSettings(&job, false);
        if (!preset.isEmpty())
        {
            job.pPreset = std::make_shared<CPostProcessing>();
            job.pPreset->SetSettingsPath(preset);
            if (!job.pPreset->FromSettings())
                result = BatchToolUsage(QStringLiteral("the preset %1 could not be read").arg(preset));
        }
    }
    if (result == 0)
    {
        const QString shownTarget = job.strTarget;
        if (targetFolder >= 0)
            job.strTarget = QStringLiteral("/proc/self/fd/%1").arg(targetFolder);
        CBatchToolHost host;
        IHostServices* const formerHost = HostServices();
        SetHostServices(&host);
        SafeFiles::SetReporter([&host](const QString& text) { host.Keep(text, true); });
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
        // The stage the row in hand is in: a row that fails at its save is told by the run alone.
        BatchCalc::EStage rowStage = BatchCalc::eStageLoad;
        hooks.stage = [&](int i, BatchCalc::EStage stage)
        {
            rowStage = stage;
            if (stage == BatchCalc::eStageLoad)
                host.TakeRow();
            if (reportStages)
            {
                static const char* const names[] = {"load", "merge", "post-processing", "save"};
                std::fprintf(stderr, "row %d: %s at %lld ms\n", i, names[stage], static_cast<long long>(clock.elapsed()));
            }
        };
        hooks.rowFailed = [&](int i, const QString& reason)
        {
            // The run's reason of a failed save names the user's file with the system's reason; what
            // the writer posted meanwhile names its hidden temporary, which the user never sees.
            QStringList why = host.TakeRow(reason);
            if (rowStage == BatchCalc::eStageSave && !reason.isEmpty())
                why.clear();
            if (!reason.isEmpty() && !why.contains(reason))
                why.prepend(reason);
            if (why.isEmpty())
                why << QStringLiteral("no result");
            QString text = why.join(QStringLiteral("; "));
            // The folder's own name where the run wrote through its handle.
            if (targetFolder >= 0)
                text.replace(job.strTarget, shownTarget);
            BatchToolRowProblem(i, job.rows[i].strTitle, QStringLiteral("failed: ") + text);
        };
        hooks.rowWritten = [&](int, const QString& path)
        {
            QString shown = path;
            if (targetFolder >= 0)
                shown.replace(job.strTarget, shownTarget);
            ToolConsole::Print("halvero-batch: wrote %s\n", BatchToolShown(shown).constData());
        };
        BatchRun::SSummary summary;
        const int written = BatchRun::Run(job, hooks, &summary);
        SafeFiles::SetReporter(nullptr);
        SetHostServices(formerHost);
        ToolConsole::Print("halvero-batch: %d of %d written\n", written, static_cast<int>(job.rows.size()));
        if (written != job.rows.size())
            std::fprintf(stderr, "halvero-batch: %d of %d rows failed\n", summary.iFailed,
                         static_cast<int>(job.rows.size()));
        result = written == job.rows.size() ? 0 : 3;
    }
    if (targetFolder >= 0)
        ::close(targetFolder);
    OpenCLManager::destroy();
    COptions::destroy();
    MP_UI_Release();
    CheckLeaksNow();
    return result;
}
