#include "road.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <FreeImage.h>

#include "series/CExposureSeries.h"
#include "project/CProjectFile.h"
#include "exposure/CImageLoader.h"
#include "host/COptions.h"
#include "postprocessing/CPostProcessing.h"
#include "io/CResultWriter.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "exposure/ImageFileGuard.h"
#include "MP_calc.h"
#include "kernels/MP_params.h"
#include "kernels/MP_registry.h"
#include "opencl/openclmanager.h"
#include "runtime/MP_enginelock.h"
#include "lib/tool_console.h"
#include "lib/tool_files.h"

namespace Road
{
namespace
{
const char* const kUsageHead =
    "Usage: halvero-road [options] FILE...\n"
    "Loads the image files as one bracket, merges it and writes the result.\n"
    "\n"
    "  --method KERNEL          merge method (default MP_calcPixelFastHDRentropy)\n"
    "  --param ROW=VALUE        merge parameter row 0..9, relative value 0..1\n"
    "                           (defaults 0.01, 0.5, 0, 0.5, 0.5 for rows 0..4)\n"
    "  --fusion discrete|integral  fusion mode (default integral)\n"
    "  --metric 0..6            fusion metric of the integral fusion (default 0)\n"
    "  --tonemap KERNEL         tone-map the merged image with the operator's default sliders;\n"
    "                           KERNEL is one of:\n";
// The tone-mapping operators' names follow, one per line.
const char* const kUsageTail =
    "  --preset FILE.ini        run a post-processing preset over the (tone-mapped) result\n"
    "  -o OUT.tiff              write the result; the extension picks the format:\n"
    "                           .tiff .png .ppm .jp2 16-bit, .tif .pn8 .jpg 8-bit,\n"
    "                           .tif32 .exr .hdr .pfm 32-bit float\n"
    "  --float OUT.exr          write the float fusion of the full-size bracket\n"
    "                           (.exr, .hdr, .tif32 or .pfm)\n"
    "  --project FILE           write the merged series as a project (FILE.lumivexProject and its\n"
    "                           data folder)\n"
    "                           Every output is checked before anything is read: one that cannot\n"
    "                           be written, is one of the input files or names the file another\n"
    "                           output writes is refused with its reason.\n"
    "  --opencl                 run the kernels on the OpenCL CPU device\n"
    "  --align                  align the bracket after loading\n"
    "  --deghost                compute de-ghosting weights after loading\n"
    "  --optimize               optimise the exposures after loading\n"
    "  --editor-defaults        load as the editor does by default: the RAW development window's\n"
    "                           defaults (noise reduction; alignment that crops the border the\n"
    "                           frames no longer share); without it nothing runs after loading\n"
    "                           but what --align, --deghost and --optimize ask for\n"
    "  --verbose                print the engine's log lines and the progress texts as well\n"
    "                           (by default: the series, the step times, each file written and\n"
    "                           every failure with its reason)\n"
    "  -h, --help               this text\n";

const SToneMapper kToneMappers[] = {
    {"MP_calcPixelTMmeanlog", {0.5f, 0.701f, 0.25f, 0.5f, 0.0f}},
    {"MP_calcPixelTMmeandiff", {0.5f, 0.701f, 0.25f, 0.6f, 0.10f}},
    {"MP_calcPixelTMlummeangrad", {0.5f, 0.401f, 0.25f, 0.5f, 0.0f}},
    {"MP_calcPixelTMsigmoid", {0.5f, 0.701f, 0.25f, 0.4f, 0.0f}},
    {"MP_calcPixelTMintense", {1.0f, 0.50f, 0.25f, 0.0f, 0.0f}},
    {"MP_calcPixelTMfattal", {0.5f, 0.65f, 0.25f, 0.5f, 0.0f}},
    {"MP_calcPixelTMgradlum", {0.5f, 0.601f, 0.25f, 0.5f, 0.0f}},
    {"MP_calcPixelTMconstgradlum", {0.5f, 0.601f, 0.25f, 0.5f, 0.0f}},
    {"MP_calcPixelTMmeanexp", {0.5f, 0.701f, 0.25f, 0.5f, 0.0f}},
    {"MP_calcPixelTMmeanlin", {0.5f, 0.701f, 0.25f, 0.25f, 0.0f}},
};

// The names of the tone-mapping operators, joined by the separator.
QString ToneMapperNames(const char* separator)
{
    QStringList names;
    for (const SToneMapper& t : kToneMappers)
        names << QLatin1String(t.name);
    return names.join(QLatin1String(separator));
}

volatile std::sig_atomic_t g_interrupted = 0;

// SIGINT during the post-processing: the engine's cancel request ends the chain between operators.
void OnInterrupt(int)
{
    g_interrupted = 1;
    MP_UI_SetIsCalculatingCancelRequest(1);
}

int Fail(const char* format, const QString& what = QString())
{
    std::fprintf(stderr, "halvero-road: ");
    std::fprintf(stderr, format, what.toLocal8Bit().constData());
    std::fprintf(stderr, "\n");
    return 1;
}

// A result the writer could not write: the file and the system's reason, in one line.
int WriteFailed(const QString& path)
{
    const MP::SFileCheck why = CResultWriter::LastFailure();
    return Fail("cannot write %s", why.Ok() ? path : path + QStringLiteral(": ") + ToolFiles::Reason(why));
}

void Step(double ms, const char* name)
{
    ToolConsole::Print("%11.4f ms %s\n", ms, name);
}

// A file the run wrote, as the user reads it.
void Wrote(const QString& path)
{
    ToolConsole::Print("halvero-road: wrote %s\n", QFile::encodeName(path).constData());
}

// A whole number in [low, high], nothing else.
bool ParseInt(const QString& text, int low, int high, int* value)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high)
        return false;
    *value = v;
    return true;
}

bool ParseUnit(const QString& text, float* value)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0.0 || v > 1.0)
        return false;
    *value = static_cast<float>(v);
    return true;
}

bool HasSuffix(const QString& path, std::initializer_list<const char*> suffixes)
{
    const QString s = QFileInfo(path).suffix().toLower();
    for (const char* x : suffixes)
        if (s == QLatin1String(x))
            return true;
    return false;
}

// Merge methods: the weight kernels the dispatcher runs (6 bytes in, 2 out) and the detail-removal
// operators the merge runs itself. Whole names only.
bool IsMergeMethod(const QByteArray& name)
{
    const MP::KernelRow* row = MP::FindKernelRow(name.constData());
    if (!row)
        return false;
    if (row->marks & MP::M_DR)
        return true;
    // The horizontal/vertical blur of the weight maps shares the family but is no weight operator.
    return row->subsystem == 3 && row->kernel != nullptr && name != "MP_calcPixelHDRlinBlurHorVer";
}

} // namespace

const char* UsageText()
{
    static const QByteArray text =
        QByteArray(kUsageHead) + "                             " +
        ToneMapperNames("\n                             ").toLatin1() + '\n' + kUsageTail;
    return text.constData();
}

int ParseArguments(const QStringList& args, SOptions* o)
{
    bool filesOnly = false;
    for (int i = 1; i < args.size(); ++i)
    {
        const QString& a = args[i];
        if (filesOnly || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-"))
        {
            o->listFiles << a;
            continue;
        }
        if (a == QLatin1String("--"))
        {
            filesOnly = true;
            continue;
        }
        if (a == QLatin1String("-h") || a == QLatin1String("--help"))
        {
            ToolConsole::Print("%s", UsageText());
            return 2;
        }
        if (a == QLatin1String("--verbose"))
            o->bVerbose = true;
        else if (a == QLatin1String("--opencl"))
            o->bOpenCL = true;
        else if (a == QLatin1String("--align"))
            o->bAlign = true;
        else if (a == QLatin1String("--deghost"))
            o->bDeGhost = true;
        else if (a == QLatin1String("--optimize"))
            o->bOptimize = true;
        else if (a == QLatin1String("--editor-defaults"))
            o->bEditorDefaults = true;
        else
        {
            static const char* const withValue[] = {"--method", "--param", "--fusion", "--metric",
                                                    "--tonemap", "--preset", "-o", "--float", "--project"};
            bool known = false;
            for (const char* w : withValue)
                known = known || a == QLatin1String(w);
            if (!known)
                return Fail("unknown option %s (see --help)", a);
            if (i + 1 >= args.size())
                return Fail("%s needs a value", a);
            const QString v = args[++i];
            if (a == QLatin1String("--method"))
            {
                if (!IsMergeMethod(v.toLatin1()))
                    return Fail("unknown merge method %s", v);
                o->strMethod = v;
            }
            else if (a == QLatin1String("--param"))
            {
                const int eq = v.indexOf(QLatin1Char('='));
                int row = -1;
                float value = 0.0f;
                if (eq < 0 || !ParseInt(v.left(eq), 0, 9, &row) || !ParseUnit(v.mid(eq + 1), &value))
                    return Fail("--param takes ROW=VALUE with ROW 0..9 and VALUE 0..1, not %s", v);
                o->fParams[row] = value;
            }
            else if (a == QLatin1String("--fusion"))
            {
                if (v == QLatin1String("integral"))
                    o->bIntegral = true;
                else if (v == QLatin1String("discrete"))
                    o->bIntegral = false;
                else
                    return Fail("--fusion takes discrete or integral, not %s", v);
            }
            else if (a == QLatin1String("--metric"))
            {
                if (!ParseInt(v, 0, 6, &o->iMetric))
                    return Fail("--metric takes a whole number 0..6, not %s", v);
            }
            else if (a == QLatin1String("--tonemap"))
            {
                o->pToneMapper = nullptr;
                for (const SToneMapper& t : kToneMappers)
                    if (v == QLatin1String(t.name))
                        o->pToneMapper = &t;
                if (!o->pToneMapper)
                    return Fail("%s", QStringLiteral("unknown tone-mapping operator %1; one of %2")
                                          .arg(v, ToneMapperNames(", ")));
            }
            else if (a == QLatin1String("--project"))
            {
                if (!v.endsWith(CProjectFile::Extension(), Qt::CaseSensitive))
                    return Fail("--project takes a name ending in .lumivexProject, not %s", v);
                o->strProject = v;
            }
            else if (a == QLatin1String("--preset"))
            {
                const QByteArray name = QFile::encodeName(v);
                struct stat st;
                if (!HasSuffix(v, {"ini"}) || stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
                    access(name.constData(), R_OK) != 0)
                    return Fail("--preset takes a readable preset file (.ini), not %s", v);
                o->strPreset = v;
            }
            else if (a == QLatin1String("-o"))
            {
                if (CResultWriter::FindRow(v) == CResultWriter::eRowNone)
                    return Fail("-o takes a name ending in .tiff, .tif, .png, .pn8, .jpg, .jp2, .ppm, .tif32, "
                                ".exr, .hdr or .pfm, not %s",
                                v);
                o->strOut = v;
            }
            else
            {
                const CResultWriter::ERow row = CResultWriter::FindRow(v);
                if (row != CResultWriter::eRowExr && row != CResultWriter::eRowHdr &&
                    row != CResultWriter::eRowTif32 && row != CResultWriter::eRowPfm)
                    return Fail("--float takes a name ending in .exr, .hdr, .tif32 or .pfm, not %s", v);
                o->strFloatOut = v;
            }
        }
    }
    if (o->listFiles.isEmpty())
        return Fail("no image files given (see --help)");
    for (const QString& f : o->listFiles)
    {
        // By the name's own bytes: a name that is no UTF-8 must still open.
        const QString problem = ToolFiles::InputProblem(f);
        if (!problem.isEmpty())
            return Fail("%s", QStringLiteral("cannot read %1: %2").arg(f, problem));
    }
    // Every output before anything is read: one that cannot be written, that would replace an input
    // (the road would read a frame it had destroyed before) or that another output of the run would
    // overwrite ends the run here. The writer's name counts: ".pn8" writes ".png", ".tif32" ".tif".
    QVector<ToolFiles::SOutput> outputs;
    const auto addImage = [&outputs](const char* option, const QString& path)
    {
        if (path.isEmpty())
            return;
        const QString disk = CResultWriter::DiskPath(path, CResultWriter::FindRow(path));
        outputs.append({QLatin1String(option), disk, ToolFiles::EOutput::File, QString(), path});
    };
    addImage("-o", o->strOut);
    addImage("--float", o->strFloatOut);
    if (!o->strProject.isEmpty())
    {
        const QString option = QStringLiteral("--project");
        outputs.append({option, o->strProject, ToolFiles::EOutput::ProjectFile, QStringLiteral("the project "), QString()});
        outputs.append({option, CProjectFile::DataFolderOf(o->strProject), ToolFiles::EOutput::DataFolder,
                        QStringLiteral("the project's data folder "), QString()});
        outputs.append({option, CProjectLock::LockPath(o->strProject), ToolFiles::EOutput::LockFile,
                        QStringLiteral("the project's lock file "), QString()});
    }
    const QString refused = ToolFiles::OutputsRefusal(outputs, o->listFiles);
    if (!refused.isEmpty())
        return Fail("%s", refused);
    // The header of every input, as the loader reads it first (no picture is decoded): each file that
    // is no image, or whose header the loader would refuse, is named before the bracket is loaded.
    bool refusedInput = false;
    for (const QString& f : o->listFiles)
    {
        const FREE_IMAGE_FORMAT fif = ReadableImageFormat(f);
        const QString problem = fif == FIF_UNKNOWN ? QStringLiteral("not an image file of a known format")
                                                   : ImageGuard::CheckImageFile(f, fif).strReason;
        if (!problem.isEmpty())
            refusedInput = Fail("%s", QStringLiteral("cannot read %1: %2").arg(f, problem)) != 0;
    }
    if (refusedInput)
        return 1;
    return 0;
}

namespace
{
// The headless host with the merge settings of the command line; prints the progress texts with the
// time since the start (verbose; else the errors alone, on standard error: the engine's warnings,
// such as an alignment that found nothing to improve, are progress notes) and keeps the marks the
// step summary needs.
class CRoadHost : public CHeadlessHostServices
{
public:
    CRoadHost(double start, bool verbose) : m_dStart(start), m_bVerbose(verbose) {}

    void AddMessage(int category, const QString& text, int level, float progress) override
    {
        if (category == 3 && m_dMergeMessage < 0.0)
            m_dMergeMessage = Now();
        if (!text.isEmpty())
        {
            static const char* const levels[] = {"", "warning: ", "error: "};
            const char* prefix = level >= 0 && level <= 2 ? levels[level] : "";
            QMutexLocker lock(&m_printMutex);
            // A failed write (the writer's category 4, the project's 9) the road names itself, with
            // the file and the reason, in one line.
            if (m_bVerbose)
                ToolConsole::Print("  [%9.1f ms] %s%s\n", Now(), prefix, text.toUtf8().constData());
            else if (level >= 2 && category != 4 && category != 9)
                std::fprintf(stderr, "halvero-road: %s%s\n", prefix, text.toUtf8().constData());
        }
        CHeadlessHostServices::AddMessage(category, text, level, progress);
    }
    void OpenCategory(int category, bool closeSet) override
    {
        if (category == 3 && m_dMergeStart < 0.0)
            m_dMergeStart = Now();
        CHeadlessHostServices::OpenCategory(category, closeSet);
    }
    void SetTitle(const QString& title) override
    {
        if (m_bVerbose)
        {
            QMutexLocker lock(&m_printMutex);
            ToolConsole::Print("  [%9.1f ms] == %s ==\n", Now(), title.toUtf8().constData());
        }
        CHeadlessHostServices::SetTitle(title);
    }
    // The catalogue is the post-processing operators this build's engine runs.
    bool IsKernelInCatalogue(const QString& kernel) override { return CPostProcessing::IsPostProcessingKernel(kernel); }

    double Now() const { return MP_UI_CalcTimeDifference(m_dStart); }
    // Times (ms since the start) of the merge's start and of its first message, which opens its
    // reporting (full-size) pass; -1 when not seen.
    double m_dMergeStart = -1.0;
    double m_dMergeMessage = -1.0;

private:
    double m_dStart;
    bool m_bVerbose;
    QMutex m_printMutex;
};


} // namespace

SRawDevSettings AfterLoadSettings(const SOptions& o)
{
    const SRawDevSettings d = SRawDevSettings::WindowDefaults();
    SRawDevSettings s = o.bEditorDefaults ? d : SRawDevSettings();
    if (o.bAlign)
    {
        s.bAlignmentGroup = true;
        s.iAlignQuality = d.iAlignQuality;
        s.bAlignmentDisplacement = d.bAlignmentDisplacement;
        s.bAlignmentRotate = d.bAlignmentRotate;
        s.bAlignmentZoom = d.bAlignmentZoom;
        s.bAlignmentDetail = d.bAlignmentDetail;
        s.bAlignmentMicroDetails = d.bAlignmentMicroDetails;
        s.bAlignmentAutoCrop = d.bAlignmentAutoCrop;
        s.iAlignmentInterpolation = d.iAlignmentInterpolation;
        s.bAlignmentGenetic = d.bAlignmentGenetic;
        s.fAlignmentAccuracy = d.fAlignmentAccuracy;
        s.fAlignmentSearchRadius = d.fAlignmentSearchRadius;
    }
    if (o.bDeGhost)
    {
        s.bDeGhostGroup = true;
        s.bDeGhostLocal = d.bDeGhostLocal;
        s.iDeGhostLocalMethod = d.iDeGhostLocalMethod;
        s.fDeGhostBlend = d.fDeGhostBlend;
        s.fDeGhostSharpness = d.fDeGhostSharpness;
    }
    if (o.bOptimize)
    {
        s.bOptimizeGroup = true;
        s.bOptimizeExposure = true;
        s.bOptimizeDarkGrey = d.bOptimizeDarkGrey;
        s.bOptimizeLights = d.bOptimizeLights;
    }
    return s;
}

namespace
{
// The OpenCL CPU device (calculation mode 2) for every kernel that may run on a device.
bool SetUpOpenCL()
{
    if (!OpenCLManager::getInstance()->setUpCpuDevice())
        return false;
    MP_UI_SetCalcMode(2);
    MP_UI_SetCalcForceMode(2);
    return true;
}

QString ExposureTimeText(float seconds)
{
    if (seconds <= 0.0f)
        return QStringLiteral("-");
    if (seconds < 1.0f)
        return QStringLiteral("1/%1 s").arg(1.0 / seconds, 0, 'g', 4);
    return QStringLiteral("%1 s").arg(seconds, 0, 'g', 4);
}

void PrintSeries(CExposureSeries& series)
{
    // The exposure time comes with the EXIF data, which the series reads for its master only; the
    // others are parsed here from the file's header (no pixels decoded).
    for (CExposure* e : series.m_vecExposures)
    {
        if (e->m_bSynthetic || e->m_bExifLoaded)
            continue;
        const FREE_IMAGE_FORMAT fif = ReadableImageFormat(e->m_strFilePath);
        FIBITMAP* header =
            fif == FIF_UNKNOWN ? nullptr : ImageGuard::DecodeImageFile(e->m_strFilePath, fif, FIF_LOAD_NOPIXELS);
        if (header)
        {
            e->ParseExif(header);
            FreeImage_Unload(header);
        }
        e->m_bExifLoaded = true;
    }
    // Nothing loaded: the series has no size to show.
    if (series.m_vecExposures.isEmpty())
        return;
    ToolConsole::Print("Series: %u x %u, preview %u x %u, %d exposures\n", series.m_uiWidth, series.m_uiHeight,
                       series.m_uiPreviewWidth, series.m_uiPreviewHeight,
                       static_cast<int>(series.m_vecExposures.size()));
    for (const CExposure* e : series.m_vecExposures)
    {
        const QString name = e->m_bSynthetic ? QStringLiteral("(synthetic %1)").arg(e->m_fExposureValue)
                                             : e->m_strFileName;
        ToolConsole::Print("  %-32s luminance %.4f  exposure time %-10s %s\n", name.toUtf8().constData(),
                           static_cast<double>(e->m_fAvgLuminance),
                           ExposureTimeText(e->m_fExposureTime).toUtf8().constData(), e->m_bMaster ? "master" : "");
    }
}

// The master exposure's file: the metadata source of every saved image.
QString MasterPath(const CExposureSeries& series)
{
    return series.m_pMaster ? series.m_pMaster->m_strFilePath : QString();
}

int RunRoad(const SOptions& o, CRoadHost* host)
{
    const double total = MP_UI_GetActualTime();
    // The preset first: operators this build does not run are skipped (the reader names each one);
    // a preset left without any fails before the merge.
    CPostProcessing preset;
    if (!o.strPreset.isEmpty())
    {
        preset.SetSettingsPath(o.strPreset);
        const bool whole = preset.FromSettings();
        // Empty, binary, UTF-16 files and texts without operator sections all read as an empty stack.
        if (preset.m_vOperators.isEmpty())
            return Fail("no post-processing operators in %s", o.strPreset);
        if (!whole)
            std::fprintf(stderr, "halvero-road: warning: %s\n",
                         QStringLiteral("the preset %1 names operators this build does not run; the other %2 run "
                                        "without them")
                             .arg(o.strPreset)
                             .arg(preset.m_vOperators.size())
                             .toUtf8()
                             .constData());
    }
    CExposureSeries series;
    series.m_strKernelName = o.strMethod;
    std::memset(series.m_fParameters, 0, sizeof series.m_fParameters);
    for (int row = 0; row < 10; ++row)
        series.m_fParameters[row][0] = o.fParams[row];

    QVector<SExposure> entries;
    for (const QString& f : o.listFiles)
    {
        SExposure e;
        e.strFilePath = f;
        entries.append(e);
    }
    // Without a float image or a project nothing reads the full-size frames after the merge: it gives
    // them back as its fusion goes (the result then never sits beside all of them).
    series.m_bFullSizeFramesLastRead = o.strFloatOut.isEmpty() && o.strProject.isEmpty();
    double t = MP_UI_GetActualTime();
    series.AddSeries(entries);
    const double road = MP_UI_CalcTimeDifference(t);
    PrintSeries(series);
    if (series.m_vecExposures.isEmpty())
        return Fail("no image could be loaded");
    int loaded = 0;
    for (const CExposure* e : series.m_vecExposures)
        loaded += e->m_bSynthetic ? 0 : 1;
    if (loaded < o.listFiles.size())
        return Fail("%s", QStringLiteral("only %1 of %2 files could be loaded").arg(loaded).arg(o.listFiles.size()));
    if (!series.m_pusBuffer || series.m_uiWidth == 0 || series.m_uiHeight == 0 || host->m_dMergeStart < 0.0)
        return Fail("the bracket was not merged");

    // Up to the merge: loading, preparation and the after-load steps; then the preview pass until the
    // merge's first message, which opens the full-size pass.
    const double mergeStart = host->m_dMergeStart;
    const double fullStart = host->m_dMergeMessage >= mergeStart ? host->m_dMergeMessage : mergeStart;
    Step(mergeStart, "Load, preparation and after-load steps");
    Step(fullStart - mergeStart, "Merge, preview pass");
    Step(road - fullStart, "Merge, full-size pass");
    Step(road, "AddSeries in all");

    const unsigned w = series.m_uiWidth, h = series.m_uiHeight;
    if (!o.strFloatOut.isEmpty())
    {
        // The writer fuses this series' full-size exposures into the float image.
        t = MP_UI_GetActualTime();
        const bool ok = CResultWriter::SaveImageFile(o.strFloatOut, series.m_pusBuffer, 100, true,
                                                     static_cast<int>(w), static_cast<int>(h), MasterPath(series),
                                                     nullptr, 0, &series);
        Step(MP_UI_CalcTimeDifference(t), "Float fusion and saving the float image");
        if (!ok)
            return WriteFailed(o.strFloatOut);
        Wrote(o.strFloatOut);
    }

    if (!o.strProject.isEmpty())
    {
        t = MP_UI_GetActualTime();
        QString failed, problem;
        CProjectFile::SSave request;
        request.vecParticipants = {&series};
        const CProjectFile::ESave saved = CProjectFile::Save(o.strProject, request, &failed, &problem);
        Step(MP_UI_CalcTimeDifference(t), "Saving the project");
        if (saved != CProjectFile::ESave::Saved)
        {
            // The project, then the file of it that failed (when another) and the reason.
            QString what = o.strProject;
            if (!failed.isEmpty() && failed != o.strProject)
                what += QStringLiteral(": ") + failed;
            if (!problem.isEmpty())
                what += QStringLiteral(": ") + problem;
            return Fail("cannot write the project %s", what);
        }
        Wrote(o.strProject);
    }

    // The exposures' full-size buffers have done their work (merge and float fusion): tone mapping,
    // the preset and the saving need the result only. (Without a float image or a project the merge
    // has freed them already.)
    series.FreeExposuresFullSizeData();

    if (o.pToneMapper)
    {
        MP_Params params;
        std::memset(&params, 0, sizeof params);
        params.loopstep = MP_UI_GetLoopstep();
        params.previewscalingfactor = 1.0f;
        params.kernel_exponent = MP_UI_GetKernelExponent();
        MP_UI_GetLuminanzConvRGB(&params.lumr, &params.lumg, &params.lumb);
        params.tmedgeprotectexp = MP_UI_GetTMEdgeProtectExponent();
        params.tmedgeprotectmul = MP_UI_GetTMEdgeProtectExponentSlider();
        for (int row = 0; row < 5; ++row)
            params.p[row][0] = o.pToneMapper->sliders[row];
        // The masking curve at its default: flat at 1, the operator everywhere.
        const float mask[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};
        std::memcpy(params.p[5], mask, sizeof mask);
        t = MP_UI_GetActualTime();
        const int status = OpenCLManager::getInstance()->executeKernel(
            o.pToneMapper->name, w, h, reinterpret_cast<float*>(series.m_pusBuffer),
            reinterpret_cast<float*>(series.m_pusBuffer), 6, 6, &params, -1, 0.0f, 1.0f);
        Step(MP_UI_CalcTimeDifference(t), o.pToneMapper->name);
        if (status != 0)
            return Fail("tone mapping with %s failed", QString::fromLatin1(o.pToneMapper->name));
    }

    if (!o.strPreset.isEmpty())
    {
        preset.SetAccordingExposureSeries(&series);
        t = MP_UI_GetActualTime();
        // The run's own result buffer; the engine is the road's from the filling to the copy out.
        MP::EngineLock lock;
        const QSize size(static_cast<int>(w), static_cast<int>(h));
        CSampleBuffer result;
        if (!result.Scale(series.m_pusBuffer, size, size))
            return Fail("not enough memory for the preset's result");
        // An interrupt (Ctrl+C) stops the chain after the operator that runs.
        g_interrupted = 0;
        struct sigaction cancel = {}, former = {};
        cancel.sa_handler = OnInterrupt;
        sigemptyset(&cancel.sa_mask);
        sigaction(SIGINT, &cancel, &former);
        preset.Process(result, w, h, false);
        sigaction(SIGINT, &former, nullptr);
        if (g_interrupted)
        {
            Fail("the post-processing preset %s was interrupted", o.strPreset);
            return 130;
        }
        std::memcpy(series.m_pusBuffer, result.Data(), static_cast<size_t>(w) * h * 3 * sizeof(unsigned short));
        Step(MP_UI_CalcTimeDifference(t), "Post-processing preset");
    }

    if (!o.strOut.isEmpty())
    {
        t = MP_UI_GetActualTime();
        // The master's output resolution goes with its metadata.
        const bool ok = CResultWriter::SaveImageFile(o.strOut, series.m_pusBuffer, 100, false, static_cast<int>(w),
                                                     static_cast<int>(h), MasterPath(series), nullptr, 0, &series);
        Step(MP_UI_CalcTimeDifference(t), "Saving the result");
        if (!ok)
            return WriteFailed(o.strOut);
        Wrote(o.strOut);
    }
    Step(MP_UI_CalcTimeDifference(total), "Whole road");
    return 0;
}
} // namespace

int Run(const SOptions& o)
{
    const double start = MP_UI_GetActualTime();
    CRoadHost host(start, o.bVerbose);
    // What the run changes, as it was before.
    const CDocumentSettings::Snapshot formerSettings = DocumentSettings()->Get();
    IHostServices* const formerHost = HostServices();
    const bool formerPreviewMode = COptions::getInstance()->m_bPreviewMode.load();
    // The settings a merge dock and the RAW development window would write.
    SMergeSettings merge;
    merge.iFusionIndex = o.bIntegral ? 1 : 0;
    merge.iFusionMetricIndex = o.iMetric;
    DocumentSettings()->SetMerge(merge);
    DocumentSettings()->SetRawDev(AfterLoadSettings(o));
    SetHostServices(&host);
    // Both passes: the preview pass and the full-size pass.
    COptions::getInstance()->m_bPreviewMode = false;
    // A write past the file size limit fails and is told, instead of ending the road.
    MP::IgnoreFileSizeSignal();
    int result = 0;
    if (o.bOpenCL && !SetUpOpenCL())
        result = Fail("no OpenCL CPU device could be set up");
    if (result == 0)
        result = RunRoad(o, &host);
    SetHostServices(formerHost);
    COptions::getInstance()->m_bPreviewMode = formerPreviewMode;
    DocumentSettings()->Set(*formerSettings);
    return result;
}
} // namespace Road
