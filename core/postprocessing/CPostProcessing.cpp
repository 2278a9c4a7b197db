/*
 * Keeps a post-processing preset (a list of operators with their parameter rows), reads and writes
 * it as a settings file, and runs it in place over a buffer of three 16-bit samples per pixel.
 * Loading checks the file's form, limits and value ranges before an operator can compute with
 * them. A run takes the engine lock, then passes the buffer through the optimiser's noise step,
 * the active operators, the structure blend, the optimiser's other steps and the grey scale, with
 * the film type before or after them. Kernel calls go through RunPostProcessingKernel, whose
 * upload and read-back flags say when the picture has to move between host memory and the device.
 * The hook, the transfer switch and the allocator are process-wide; the optimiser's estimate is
 * kept in the preset for the last run.
 */
#include "postprocessing/CPostProcessing.h"
#include "io/CTextureLoader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "hdr/MP_estimate.h"
#include "kernels/MP_registry.h"
#include "opencl/openclmanager.h"
#include "runtime/MP_enginelock.h"
#include "sampling/MP_zoom.h"
#include "views/MP_stats.h"
#include "settings/CSettingsFile.h"
#include "settings/SafeFiles.h"
#include "settings/ShownNames.h"

namespace
{
// Process-wide settings, atomic because they may be set while another thread runs a preset. A null
// hook means every call goes straight to the kernel manager, a null allocator means std::malloc.
std::atomic<PostProcessingKernelHook> g_hook{nullptr};
std::atomic<bool> g_alwaysTransfer{false};
std::atomic<PostProcessingAllocator> g_allocator{nullptr};

// Kernels that a run inserts around an operator's own. The transfer decisions ask about these same
// names, so a kernel swapped in one place has to be swapped in both.
const char* const kLocalContrast = "MP_calcPixelLocalContrast";
const char* const kBWPoint = "MP_calcPixelbwpoint";

// Written into every preset file.
const int kVersionMajor = 1;
const int kVersionMinor = 15;
const int kVersionBuild = 2593;
const int kVersionFamily = 12;
// The longest preset file read (a full stack stays far below).
const qint64 kMaxPresetBytes = qint64(16) << 20;

// Tells whether the engine runs this kernel on the CPU. The run uses the answer for the kernel's
// neighbours: a CPU kernel needs the picture in host memory before it and leaves it there after.
bool ForcesCPU(const char* name)
{
    return MP_UI_checkKernelForcesCPU(name) == 1;
}

bool ForcesCPU(const QString& name)
{
    // The byte array is named so that it outlives the call; constData() points into it.
    const QByteArray n = name.toLatin1();
    return ForcesCPU(n.constData());
}

void ClearRows(MP_Params* params)
{
    // Clears the rows alone. The scaling factor, luminance weights and loop settings that
    // BaseParams put into the block stay, so one block can serve several kernels in turn.
    std::memset(params->p, 0, sizeof(params->p));
}

void SetSpline(float* row, const float (&points)[12])
{
    // The row receives six points as x, y pairs. Because points is a reference to an array, sizeof
    // gives all 12 floats and not the size of a pointer.
    std::memcpy(row, points, sizeof(points));
}

// Six points at x = 0, 0.2 ... 1, all with y = 1: a curve that weighs every x alike.
const float kFlatSpline[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};

// Copies the operator's parameters into the rows; a stack never feeds more than the block's ten.
void CopyRows(const SOperator& op, MP_Params* params)
{
    // Rows past the operator's own count keep what they held, so the caller decides whether the
    // block has to be cleared first.
    const int n = std::min<int>(op.vParameters.size(), MP_MAX_PARAMETER);
    for (int k = 0; k < n; ++k)
        std::memcpy(params->p[k], op.vParameters[k].pfValues, sizeof(params->p[k]));
}

// 0..1, NaN to 0: values that size a loop.
float Unit(float v)
{
    // Written as a negated test because any comparison with NaN is false: NaN lands here together
    // with zero and the negatives.
    if (!(v > 0.0f))
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

// value x 1000 truncated toward zero as unsigned 32-bit: below 0 and NaN give 0, the top saturates.
uint32_t EncodeValue(float value)
{
    // Thousandths are the file's unit: 0.5 becomes 500, and 0.0004 becomes 0 because the fraction
    // is cut off.
    const float scaled = value * 1000.0f;
    if (!(scaled > 0.0f))
        return 0u;
    // The limit is 2^32, which a float holds exactly. Converting a float of that size or more to
    // uint32_t is undefined, so the test has to come before the cast.
    if (scaled >= 4294967296.0f)
        return 4294967295u;
    return static_cast<uint32_t>(scaled);
}

void LogLine(bool log, const char* text)
{
    if (!log)
        return;
    // Flushed line by line, so that a log sent to a pipe or file shows how far a run has come
    // while it is still running.
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// Static, so the pointer a parameter block takes to it stays valid for as long as a kernel may
// read it.
const uint16_t kBlackPixel[3] = {0, 0, 0};

// The structure assistant's working memory of one run: the picture the operators start from and the
// four class masks the engine detects in it. Freed with the run.
struct SStructureScratch
{
    // Both blocks are released with std::free, so they must come from AllocateRunMemory. planes is
    // one block holding the four masks one after the other, pixels samples each.
    uint16_t* input = nullptr;
    int16_t* planes = nullptr;
    size_t pixels = 0;
    SStructureScratch() = default;
    // Not copyable: two objects with the same pointers would free them twice.
    SStructureScratch(const SStructureScratch&) = delete;
    SStructureScratch& operator=(const SStructureScratch&) = delete;
    ~SStructureScratch()
    {
        std::free(input);
        std::free(planes);
    }
    // k runs from 0 to 3. With 100 x 50 pixels a mask has 5000 samples, and mask 2 starts at
    // sample 10000.
    int16_t* Plane(int k) const { return planes + static_cast<size_t>(k) * pixels; }
};

void* AllocateRunMemory(size_t bytes)
{
    // Loaded once into a local, so the test and the call see the same function even if another
    // thread changes the allocator in between. A replacement must return memory that std::free
    // accepts, since the owners release it that way.
    PostProcessingAllocator allocator = g_allocator.load();
    return allocator ? allocator(bytes) : std::malloc(bytes);
}
} // namespace

int ParameterKindValueCount(int kind)
{
    // Indexed by the parameter's kind. A kind outside 0 to 6 gives 0, on which FromSettings drops
    // the parameter and ClampParameter zeroes all its values.
    static const int counts[7] = {1, 2, 12, 5, 4, 2, MP_MAX_PARAMETERSETS};
    return kind >= 0 && kind < 7 ? counts[kind] : 0;
}

void SetPostProcessingKernelHook(PostProcessingKernelHook hook)
{
    g_hook.store(hook);
}

void SetPostProcessingAlwaysTransfer(bool always)
{
    g_alwaysTransfer.store(always);
}

void SetPostProcessingAllocator(PostProcessingAllocator allocator)
{
    g_allocator.store(allocator);
}

// The single way from this code to a kernel. Returns -2 without a buffer or size, 0 when the hook
// took the call over, otherwise the manager's result. src and dst may be the same buffer, which is
// how the operators work in place.
int RunPostProcessingKernel(const char* name, unsigned int width, unsigned int height, uint16_t* src,
                            uint16_t* dst, MP_Params* params, int category, float start, float span,
                            bool upload, bool readBack)
{
    if (!src || !dst || width == 0 || height == 0)
        return -2;
    // Comes before the hook, so the hook sees the flags the kernel would really get. With both
    // forced, host memory is brought up to date after each kernel and no step relies on a picture
    // left on the device.
    if (g_alwaysTransfer.load())
    {
        upload = true;
        readBack = true;
    }
    PostProcessingKernelHook hook = g_hook.load();
    if (hook)
    {
        const SPostProcessingCall call{name,     width, height, src,    dst,     params,
                                       category, start, span,   upload, readBack};
        // A hook that returns true has only looked on and the kernel runs as usual; false means
        // the kernel is not run.
        if (!hook(call))
            return 0;
    }
    // The casts fit the manager's parameter type alone; the buffers still hold 16-bit samples and
    // must not be read as floats.
    return OpenCLManager::getInstance()->executeKernel(name, width, height, reinterpret_cast<float*>(src),
                                                       reinterpret_cast<float*>(dst), 6, 6, params, category,
                                                       start, span, upload, readBack);
}

// ---------------------------------------------------------------------------------------------------
// The preset and its file

CPostProcessing::CPostProcessing() = default;
CPostProcessing::~CPostProcessing() = default;

// Stores the structure assistant's settings for the next run; a type outside 1 to 10 leaves it off
// there. v0 goes to the detection, v1 to v4 are the values of the four classes, and r0 to r3 are
// used just when flag asks for the detection to be shown.
void CPostProcessing::SetStructureData(int type, float v0, float v1, float v2, float v3, float v4, bool flag,
                                       int r0, int r1, int r2, int r3)
{
    m_iStructureType = type;
    m_fStructureValues[0] = v0;
    m_fStructureValues[1] = v1;
    m_fStructureValues[2] = v2;
    m_fStructureValues[3] = v3;
    m_fStructureValues[4] = v4;
    m_bStructureFlag = flag;
    m_iStructureRecoverTypes[0] = r0;
    m_iStructureRecoverTypes[1] = r1;
    m_iStructureRecoverTypes[2] = r2;
    m_iStructureRecoverTypes[3] = r3;
}

// Writes the preset so that FromSettings reads the same stack back: numbered operator groups, in
// each of them numbered parameter groups, and in those an array of values in thousandths.
void CPostProcessing::ToSettings(bool asUserPreset)
{
    CSettingsFile settingsFile(m_sSettingsPath);
    QSettings& settings = *settingsFile;
    // Emptied first, or operators of a longer stack saved here before would follow the new ones
    // and be loaded with them.
    settings.clear();
    // A preset that is not yet the user's gets the current time and the category "user" in the
    // file. A preset that already is one keeps its stamp when saved again. The members themselves
    // are not changed.
    const bool restamp = asUserPreset && m_sCategory != QLatin1String("user");
    settings.setValue(QStringLiteral("TimeStamp"), restamp
                                                       ? static_cast<uint>(QDateTime::currentSecsSinceEpoch())
                                                       : static_cast<uint>(m_uiTimeStamp));
    settings.setValue(QStringLiteral("DisplayName"), m_sDisplayName);
    settings.setValue(QStringLiteral("Category"), restamp ? QStringLiteral("user") : m_sCategory);
    settings.setValue(QStringLiteral("SearchTag"), m_sSearchTag);
    settings.setValue(QStringLiteral("VersionMajor"), kVersionMajor);
    settings.setValue(QStringLiteral("VersionMinor"), kVersionMinor);
    settings.setValue(QStringLiteral("VersionBuild"), kVersionBuild);
    settings.setValue(QStringLiteral("VersionFamily"), kVersionFamily);
    for (int i = 0; i < m_vOperators.size(); ++i)
    {
        const SOperator& op = m_vOperators[i];
        // Six digits with leading zeros make the order of the names as text the order of the
        // numbers, which the reader's sort relies on.
        settings.beginGroup(QString::asprintf("Operator_%06i", i));
        settings.setValue(QStringLiteral("Kernel"), op.sKernel);
        settings.setValue(QStringLiteral("eType"), op.eType);
        settings.setValue(QStringLiteral("bActive"), op.bActive);
        settings.setValue(QStringLiteral("iprecalcSmooth"), op.iprecalcSmooth);
        settings.setValue(QStringLiteral("bReadBWPoint"), op.bReadBWPoint);
        settings.setValue(QStringLiteral("bCalcBW"), op.bCalcBW);
        settings.setValue(QStringLiteral("bCalcGradation"), op.bCalcGradation);
        for (int k = 0; k < op.vParameters.size(); ++k)
        {
            const SParameter& param = op.vParameters[k];
            settings.beginGroup(QStringLiteral("Parameter_%1").arg(k));
            settings.setValue(QStringLiteral("eType"), param.eType);
            // The array ends after its last value that is not zero. {0.5, 0, 0.25, 0, ...} gives
            // size 3, with entries for the indices 0 and 2 only; the reader starts from zeros and
            // so finds the one at index 1 without an entry.
            int size = 0;
            for (int j = 0; j < MP_MAX_PARAMETERSETS; ++j)
                if (param.pfValues[j] != 0.0f)
                    size = j + 1;
            settings.beginWriteArray(QStringLiteral("pfValues"), size);
            for (int j = 0; j < size; ++j)
            {
                if (param.pfValues[j] == 0.0f)
                    continue;
                settings.setArrayIndex(j);
                settings.setValue(QStringLiteral("uiValue"),
                                  static_cast<uint>(EncodeValue(param.pfValues[j])));
            }
            settings.endArray();
            settings.endGroup();
        }
        settings.endGroup();
    }
    settingsFile.Save();
}

void CPostProcessing::ToSettings(const QString& path, bool asUserPreset)
{
    // The path is lent to the member for this one call, so saving a copy elsewhere does not move
    // the preset from its own file.
    const QString former = m_sSettingsPath;
    m_sSettingsPath = path;
    ToSettings(asUserPreset);
    m_sSettingsPath = former;
}

bool CPostProcessing::IsPostProcessingKernel(const QString& kernel)
{
    // A kernel name is looked up as a C string, which ends at the first NUL: a name with more text
    // after one would otherwise pass as the shorter kernel's.
    if (kernel.isEmpty() || kernel.contains(QChar(0)))
        return false;
    const QByteArray name = kernel.toLatin1();
    // The name must have a row in the engine's table, and the row must have a kernel behind it.
    const MP::KernelRow* row = MP::FindKernelRow(name.constData());
    // Tone mapping (4) and the filter families (11 to 15) post-process; the merge's, the RAW
    // development's and the dispatcher's own rows do not belong in a preset.
    return row && row->kernel != nullptr && (row->subsystem == 4 || (row->subsystem >= 11 && row->subsystem <= 15));
}

QString CPostProcessing::NoOperatorsText(const QString& path)
{
    return tr("Keine Nachbearbeitungsoperatoren in %1").arg(ShownNames::Path(path));
}

// Brings one parameter into the form the kernels expect: values beyond the kind's count are zero,
// the others lie within 0 to 1. Kind 5 differs: a whole blend mode up to kMaxBlendMode, then a
// value up to 100.
void CPostProcessing::ClampParameter(SParameter& param)
{
    const int count = ParameterKindValueCount(param.eType);
    for (int j = 0; j < MP_MAX_PARAMETERSETS; ++j)
    {
        float& v = param.pfValues[j];
        if (j >= count)
        {
            v = 0.0f;
            continue;
        }
        float top = 1.0f;
        if (param.eType == 5)
            top = j == 0 ? static_cast<float>(kMaxBlendMode) : 100.0f;
        // NaN fails the comparison and becomes 0 like a negative value; with std::min or
        // std::clamp alone it could get through.
        v = v > 0.0f ? std::min(v, top) : 0.0f;
        // A mode is a whole number, so 2.7 becomes 2. Reading multiplies by 0.001f, which lies
        // slightly above a thousandth, so a stored 3000 comes out at 3 or just over and is not
        // floored to 2.
        if (param.eType == 5 && j == 0)
            v = std::floor(v);
    }
}

// Loads the preset at m_sSettingsPath, replacing the stack or, with m_bAppendOnLoad, adding to it.
// Returns false when an operator was passed over or a limit refused the file. Other faults, such
// as an unreadable file or a gap in the numbering, are told through warn and leave the result
// true.
bool CPostProcessing::FromSettings()
{
    IHostServices* host = HostServices();
    const QString shown = ShownNames::Path(m_sSettingsPath);
    // One line per fault, on standard output and as a warning of the post-processing.
    auto warn = [&](const QString& text) {
        const QString line = shown + QStringLiteral(": ") + text;
        std::printf("Preset %s\n", line.toUtf8().constData());
        std::fflush(stdout);
        host->AddMessage(5, line, 1, -1.0f);
    };

    // Only a regular text file of sensible length is read: a FIFO or device would block, and the
    // settings class holds the whole file in memory.
    bool readable = true;
    QByteArray raw;
    const QFileInfo info(m_sSettingsPath);
    // exists() follows a link, so a link to nothing needs the second test to be reported. A path
    // with nothing at it gives no warning here and goes on with empty content.
    if (info.exists() || info.isSymLink())
    {
        if (!info.isFile())
        {
            warn(info.isDir() ? tr("ist ein Ordner, keine Presetdatei") : tr("ist keine gewöhnliche Datei"));
            readable = false;
        }
        else if (info.size() > kMaxPresetBytes)
        {
            warn(tr("ist mit %1 Bytes zu groß für eine Presetdatei").arg(info.size()));
            readable = false;
        }
        else
        {
            // The one reader: a file swapped for a FIFO after the look above is not waited on.
            QString problem;
            // A failed read is a fault only if it comes with a text; without one the content just
            // stays empty.
            if (!SafeFiles::Read(m_sSettingsPath, kMaxPresetBytes, &raw, &problem) && !problem.isEmpty())
            {
                warn(problem);
                readable = false;
            }
            // Either byte order mark counts, and without a mark the pattern of plain letters in
            // little-endian UTF-16: "[G" is stored as 5B 00 47 00, with NULs at the places 1 and
            // 3.
            if (raw.startsWith("\xFF\xFE") || raw.startsWith("\xFE\xFF") ||
                (raw.size() >= 4 && raw[1] == '\0' && raw[3] == '\0' && raw[0] != '\0'))
            {
                warn(tr("ist in UTF-16 geschrieben; Presetdateien sind 8-Bit-Text"));
                readable = false;
            }
        }
    }
    // A value line ending in a backslash continues on the next line: a section header there is
    // taken into the value and the operator it opens is lost.
    if (readable)
    {
        const QList<QByteArray> lines = raw.split('\n');
        // Looks at pairs of lines, so the last line, which has no next one, is not examined.
        for (int n = 0; n + 1 < lines.size(); ++n)
        {
            // Lines from a Windows file still carry their carriage return, which would hide a
            // backslash before it.
            const QByteArray line = lines[n].endsWith('\r') ? lines[n].chopped(1) : lines[n];
            // Pairs of backslashes are escaped backslashes; only an odd count leaves one that
            // joins the lines. "a\\" ends normally, "a\" and "a\\\" take the next line in.
            int slashes = 0;
            while (slashes < line.size() && line[line.size() - 1 - slashes] == '\\')
                ++slashes;
            const QByteArray next = lines[n + 1].trimmed();
            if (slashes % 2 == 1 && next.startsWith('[') && line.contains('='))
                warn(tr("Zeile %1 endet mit einem Backslash; der Abschnitt %2 der nächsten Zeile wird als Teil ihres "
                        "Werts gelesen und fällt weg")
                         .arg(n + 1)
                         .arg(QString::fromUtf8(next)));
        }
    }

    // An unreadable file is swapped for an empty path instead of ending the load here, so the code
    // below still runs and, when not appending, the former stack is cleared rather than left
    // standing under the new path.
    CSettingsFile settingsFile(readable ? m_sSettingsPath : QString(), CSettingsFile::eRead);
    QSettings& settings = *settingsFile;
    bool result = true;
    // When appending, the preset keeps its own name, category, time stamp and search tag; just the
    // file's operators are taken.
    if (!m_bAppendOnLoad)
    {
        m_vOperators.clear();
        m_uiTimeStamp = settings.value(QStringLiteral("TimeStamp"), 0u).toUInt();
        m_sDisplayName = settings.value(QStringLiteral("DisplayName")).toString();
        m_sCategory = settings.value(QStringLiteral("Category")).toString();
        m_sSearchTag.clear();
        m_sSearchTagTranslated.clear();
        // Key names can differ in case between files, so the search tag is looked for among all
        // keys with the case ignored. The first match is used, and its translation is kept beside
        // the original.
        const QStringList keys = settings.childKeys();
        for (const QString& key : keys)
        {
            if (key.compare(QLatin1String("searchtag"), Qt::CaseInsensitive) == 0)
            {
                m_sSearchTag = settings.value(key).toString();
                const QByteArray source = m_sSearchTag.toUtf8();
                m_sSearchTagTranslated = QCoreApplication::translate("PPPresetCategory", source.constData());
                break;
            }
        }
    }

    // The operator groups in name order, read up to the first gap in their numbering; sections of
    // other names (notes a user added) are not operators and are passed over.
    QStringList groups;
    for (const QString& g : settings.childGroups())
    {
        if (g.startsWith(QLatin1String("Operator_")))
            groups.append(g);
    }
    groups.sort();
    int numbered = 0;
    // Counts the groups whose number equals their position. With 000000, 000001 and 000003 it
    // stops at 2, and the third group is named in the warning and left out.
    while (numbered < groups.size() && groups[numbered] == QString::asprintf("Operator_%06i", numbered))
        ++numbered;
    if (numbered < groups.size())
        warn(tr("die Nummerierung der Operatoren springt bei %1 (erwartet %2); nicht gelesen: %3")
                 .arg(groups[numbered], QString::asprintf("Operator_%06i", numbered),
                      groups.mid(numbered).join(QStringLiteral(", "))));
    groups = groups.mid(0, numbered);
    // A file beyond what a preset may hold is refused whole: a render of hundreds of operators runs
    // for minutes, and one of thousands of parameters has rows no kernel reads.
    const int before = m_vOperators.size();
    // When appending, the operators already present count toward the limit. The check comes before
    // the first one is added, so a refusal leaves them as they were.
    if (before + numbered > kMaxOperators)
    {
        warn(before == 0 ? tr("%1 Operatoren; ein Preset hat höchstens %2; das Preset wird nicht geladen")
                               .arg(numbered)
                               .arg(kMaxOperators)
                         : tr("%1 Operatoren zu den vorhandenen %2; ein Preset hat höchstens %3; nichts wird angefügt")
                               .arg(numbered)
                               .arg(before)
                               .arg(kMaxOperators));
        return false;
    }
    // A pass of its own over all groups before one operator is built: a file refused for its last
    // operator must not leave the earlier ones in the stack.
    for (const QString& group : groups)
    {
        settings.beginGroup(group);
        const QStringList paramGroups = settings.childGroups();
        settings.endGroup();
        int parameters = 0;
        // Lets the count reach kMaxParameters + 1, which is enough to tell a group with too many
        // parameters without counting them all.
        while (parameters <= kMaxParameters && paramGroups.contains(QStringLiteral("Parameter_%1").arg(parameters)))
            ++parameters;
        if (parameters > kMaxParameters)
        {
            warn(tr("%1: mehr als %2 Parameter; ein Operator hat höchstens %2; das Preset wird nicht geladen")
                     .arg(group)
                     .arg(kMaxParameters));
            return false;
        }
    }
    for (int i = 0; i < groups.size(); ++i)
    {
        settings.beginGroup(groups[i]);
        const QString kernel = settings.value(QStringLiteral("Kernel")).toString();
        // A name with a NUL would run as the kernel named by its part before the NUL.
        if (kernel.contains(QChar(0)))
        {
            warn(tr("%1: der Kernelname enthält ein NUL-Zeichen; der Operator wird übergangen").arg(groups[i]));
            result = false;
            // Every way out of the loop body has to close the group first; otherwise the next
            // beginGroup would nest inside this one and find nothing.
            settings.endGroup();
            continue;
        }
        // The host decides which kernels it knows. An unknown one costs its own operator, not the
        // whole preset: the others are loaded and the result tells of the loss.
        if (!host->IsKernelInCatalogue(kernel))
        {
            std::printf("Missing Effect: %s\n", kernel.toUtf8().constData());
            std::fflush(stdout);
            host->AddMessage(5, shown + QStringLiteral(": ") +
                                    tr("%1: der Operator %2 ist kein bekannter Nachbearbeitungsoperator und wird "
                                       "übergangen")
                                        .arg(groups[i], kernel),
                             1, -1.0f);
            result = false;
            settings.endGroup();
            continue;
        }
        // Built in place: the record holds room for 256 parameters.
        m_vOperators.resize(m_vOperators.size() + 1);
        // A reference into the vector, valid until the next resize. Nothing may add to
        // m_vOperators while this operator is being filled.
        SOperator& op = m_vOperators.last();
        op.sKernel = kernel;
        // Made from the kernel's name alone, so two operators with the same kernel carry the same
        // id; it does not tell them apart.
        op.uiId = static_cast<unsigned int>(qHash(kernel));
        // Values from the file are forced into range here, so later code can use them without a
        // check: the type lies in 0 to 6 and the smoothing flag is 0 or 1.
        op.eType = std::clamp(settings.value(QStringLiteral("eType"), 0).toInt(), 0, 6);
        op.bActive = settings.value(QStringLiteral("bActive"), false).toBool();
        op.iprecalcSmooth = settings.value(QStringLiteral("iprecalcSmooth"), 0).toInt() > 0 ? 1 : 0;
        op.bReadBWPoint = settings.value(QStringLiteral("bReadBWPoint"), false).toBool();
        op.bCalcBW = settings.value(QStringLiteral("bCalcBW"), false).toBool();
        op.bCalcGradation = settings.value(QStringLiteral("bCalcGradation"), false).toBool();

        // Parameter groups carry their index without leading zeros: taken in number order (as text
        // "Parameter_10" would sort before "Parameter_2"), up to the first missing index.
        const QStringList paramGroups = settings.childGroups();
        for (int k = 0; k < paramGroups.size() && k < kMaxParameters; ++k)
        {
            const QString group = QStringLiteral("Parameter_%1").arg(k);
            if (!paramGroups.contains(group))
                break;
            settings.beginGroup(group);
            const int kind = settings.value(QStringLiteral("eType"), 0).toInt();
            const int count = ParameterKindValueCount(kind);
            if (count > 0)
            {
                op.vParameters.resize(op.vParameters.size() + 1);
                SParameter& param = op.vParameters.last();
                param.eType = kind;
                // Zeros first, because entries missing from the file stand for zero.
                std::memset(param.pfValues, 0, sizeof(param.pfValues));
                const int stored = settings.beginReadArray(QStringLiteral("pfValues"));
                // The size written in the file is not taken at its word: at most the kind's count
                // is read, and a negative size reads nothing.
                const int limit = std::max(0, std::min(stored, count));
                for (int j = 0; j < limit; ++j)
                {
                    settings.setArrayIndex(j);
                    // The writer leaves zeros out, so a missing entry inside the array is normal
                    // and keeps its 0.
                    if (!settings.contains(QStringLiteral("uiValue")))
                        continue;
                    bool ok = false;
                    const uint value = settings.value(QStringLiteral("uiValue")).toUInt(&ok);
                    // The way back from EncodeValue: 500 gives 0.5. Text that is no unsigned
                    // number leaves the value 0.
                    if (ok)
                        param.pfValues[j] = static_cast<float>(value) * 0.001f;
                }
                settings.endArray();
                // Every value within its kind's range before any operator computes with it.
                ClampParameter(param);
            }
            settings.endGroup();
        }
        settings.endGroup();
    }
    return result;
}

bool CPostProcessing::FromSettings(const QString& path)
{
    // Adds the file's operators to the present stack. Path and append mode are lent for the call
    // and put back whatever the result, so a later plain FromSettings reads the preset's own file
    // again.
    const QString former = m_sSettingsPath;
    const bool formerAppend = m_bAppendOnLoad;
    m_sSettingsPath = path;
    m_bAppendOnLoad = true;
    const bool result = FromSettings();
    m_sSettingsPath = former;
    m_bAppendOnLoad = formerAppend;
    return result;
}

// The category of the user's own presets; the factory ones name theirs in their files.
static const char* const kUserCategory = QT_TRANSLATE_NOOP("PPPresetCategory", "user");

namespace
{
// Endings that make another form of one word in the shipped languages: German adjective and noun
// endings ("Farbtreu", "Farbtreue"), French gender and number ("fidèle", "fidèles", "original",
// "originaux"), English plurals and the adjective of a noun ("nature", "natural"). Kept to these so
// that a different word on the same stem ("Naturally", "Surrealism", "Künstler") stays different.
constexpr const char* kWordEndings[] = {"e", "em", "en", "er", "es", "s", "x", "al", "aux"};
// The shortest stem the endings are taken from: below it, "User" and "Uses" would be one word.
constexpr int kShortestStem = 4;

bool IsWordEnding(QStringView rest)
{
    // No rest at all counts as an ending, so a bare stem matches its inflected forms.
    if (rest.isEmpty())
        return true;
    for (const char* ending : kWordEndings)
        if (rest == QLatin1String(ending))
            return true;
    return false;
}

// Two words are one when they are equal or one stem with an ending each (case ignored).
bool SameWord(const QString& a, const QString& b)
{
    const QString x = a.toCaseFolded();
    const QString y = b.toCaseFolded();
    if (x == y)
        return true;
    int common = 0;
    // The common start is the longest stem the two words can share; the rest of each word after it
    // has to be an ending.
    while (common < x.size() && common < y.size() && x.at(common) == y.at(common))
        ++common;
    // Shorter stems are tried too, since the endings may begin alike. "original" and "originaux"
    // share "origina", which leaves "l" and "ux"; one letter less leaves "al" and "aux", and both
    // are in the list.
    for (int stem = common; stem >= kShortestStem; --stem)
        if (IsWordEnding(QStringView(x).mid(stem)) && IsWordEnding(QStringView(y).mid(stem)))
            return true;
    return false;
}

// The words of a text: its runs of letters and digits.
QStringList Words(const QString& text)
{
    QStringList words;
    QString word;
    for (const QChar c : text)
    {
        if (c.isLetterOrNumber())
            word += c;
        else if (!word.isEmpty())
            words << std::exchange(word, QString());
    }
    // A text that ends in a letter has no separator to close its last word.
    if (!word.isEmpty())
        words << word;
    return words;
}

// Whether the name holds the category's words, one after the other, in some form of each.
bool NameHoldsCategory(const QString& name, const QString& category)
{
    const QStringList want = Words(category);
    const QStringList have = Words(name);
    // A category without letters or digits has no words, and the loop below would find its empty
    // list in every name.
    if (want.isEmpty())
        return false;
    // Tries the category's words at each position of the name. The bound keeps at + n inside the
    // list, and a name with fewer words than the category is never tried.
    for (int at = 0; at + want.size() <= have.size(); ++at)
    {
        int n = 0;
        while (n < want.size() && SameWord(have.at(at + n), want.at(n)))
            ++n;
        if (n == want.size())
            return true;
    }
    return false;
}
} // namespace

// A name the user chose is shown as typed; a factory name is the key into the translations and
// comes back unchanged when there is none.
QString CPostProcessing::GetDisplayName() const
{
    if (m_sCategory == QLatin1String(kUserCategory))
        return m_sDisplayName;
    const QByteArray source = m_sDisplayName.toUtf8();
    return QCoreApplication::translate("PPPreset", source.constData());
}

QString CPostProcessing::GetDisplayNameWithCategory() const
{
    if (m_sCategory.isEmpty())
        return GetDisplayName();
    // Translated before the comparison, because the factory name it is compared with is translated
    // as well; the words have to be in one language to match.
    const QByteArray source = m_sCategory.toUtf8();
    const QString category = QCoreApplication::translate("PPPresetCategory", source.constData());
    const QString name = GetDisplayName();
    // A name that holds its category's word ("Natürlich klar" in "Natürlich", "Dramatic surreal" in
    // "Surreal", "Farbtreu hell" in "Farbtreue") says it once, wherever the language puts the word
    // and in whichever form.
    if (NameHoldsCategory(name, category))
        return name;
    return category + QLatin1Char(' ') + name;
}

// ---------------------------------------------------------------------------------------------------
// Sample buffers and their pictures

CSampleBuffer::~CSampleBuffer()
{
    std::free(m_pData);
}

// Fills the buffer with the source scaled toward targetSize. On false the former samples and size
// stay usable. The source needs three samples per pixel for its whole size.
bool CSampleBuffer::Scale(const unsigned short* source, const QSize& sourceSize, const QSize& targetSize)
{
    if (!source || sourceSize.width() < 1 || sourceSize.height() < 1)
        return false;
    MP::EngineLock lock;
    const double t0 = MP_UI_GetActualTime();
    int w = targetSize.width();
    int h = targetSize.height();
    // The wanted size goes in and the size to use comes out in the same variables, which is why
    // they are tested after the call.
    IExposure::GetScaledSize(w, h, static_cast<unsigned int>(sourceSize.width()),
                             static_cast<unsigned int>(sourceSize.height()));
    if (w < 1 || h < 1)
        return false;
    // A buffer of the same size is written over, so repeated previews do not allocate.
    if (!m_pData || m_Size != QSize(w, h))
    {
        // The new buffer first: when there is no memory the former one and its size stay.
        const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 3u * sizeof(unsigned short);
        PostProcessingAllocator allocator = g_allocator.load();
        unsigned short* fresh =
            static_cast<unsigned short*>(allocator ? allocator(bytes) : std::malloc(bytes));
        if (!fresh)
        {
            HostServices()->ShowCriticalError(
                QCoreApplication::translate("IExposure", "Kritischer Fehler"),
                QCoreApplication::translate("IExposure",
                                            "Es steht nicht genug Arbeitsspeicher zur Verfügung."));
            return false;
        }
        std::free(m_pData);
        m_pData = fresh;
    }
    MP_MT_zoomPreviewPicture(const_cast<unsigned short*>(source), m_pData, static_cast<float>(w),
                             static_cast<float>(h), static_cast<float>(w), static_cast<float>(sourceSize.width()),
                             static_cast<float>(sourceSize.height()), 0.0f, 0.0f,
                             static_cast<float>(sourceSize.width()), static_cast<float>(sourceSize.height()));
    if (MP::KernelOutput() == 1)
    {
        std::printf("CPostProcessing::InitBuffer - PreScale: %f\n", MP_UI_CalcTimeDifference(t0));
        std::fflush(stdout);
    }
    // Set after the new samples are in place; m_Size must describe m_pData, since later calls
    // compare against it to decide on reuse.
    m_Size = QSize(w, h);
    return true;
}

// Takes an unscaled copy of the source, which must be tightly packed and must not overlap this
// buffer. Without memory it returns false, shows no message and keeps the former content.
bool CSampleBuffer::Assign(const unsigned short* source, const QSize& size)
{
    if (!source || size.width() < 1 || size.height() < 1)
        return false;
    // Widened before multiplying: 50000 x 40000 pixels take 12,000,000,000 bytes, far past the
    // range of int.
    const size_t bytes =
        static_cast<size_t>(size.width()) * static_cast<size_t>(size.height()) * 3u * sizeof(unsigned short);
    if (!m_pData || m_Size != size)
    {
        PostProcessingAllocator allocator = g_allocator.load();
        unsigned short* fresh =
            static_cast<unsigned short*>(allocator ? allocator(bytes) : std::malloc(bytes));
        if (!fresh)
            return false;
        std::free(m_pData);
        m_pData = fresh;
    }
    std::memcpy(m_pData, source, bytes);
    m_Size = size;
    return true;
}

// Turns the samples into a picture and gives the colour to put around it. The colour goes to
// border (three bytes) or, when that is null, to the shared background colour; if no picture can
// be made, neither is touched.
QImage CPostProcessing::CreatePixmap(const CSampleBuffer& samples, bool sampleBorder, unsigned char* border)
{
    const QSize size = samples.Size();
    if (!samples.Data() || size.width() < 1 || size.height() < 1)
        return QImage();
    const unsigned int w = static_cast<unsigned int>(size.width());
    const unsigned int h = static_cast<unsigned int>(size.height());
    QImage pixmap = IExposure::CreatePicture(samples.Data(), w, h, w, h);
    if (pixmap.isNull())
        return pixmap;
    // The fixed dark grey holds unless the colour is to be taken from the picture itself.
    unsigned char colour[3] = {46, 46, 46};
    if (sampleBorder)
        MP_UI_GetBorderColorFromBuffer(pixmap.width(), pixmap.height(),
                                       reinterpret_cast<const uint32_t*>(pixmap.constBits()), &colour[0],
                                       &colour[1], &colour[2]);
    std::memcpy(border ? border : IExposure::sm_pbBackgroundColor, colour, sizeof(colour));
    return pixmap;
}

QImage CPostProcessing::CreateHistogram(const CSampleBuffer& samples, int width, int height, bool luminance,
                                        bool red, bool green, bool blue, bool cumulative)
{
    const QSize size = samples.Size();
    if (!samples.Data() || size.width() < 1 || size.height() < 1)
        return QImage();
    return IExposure::CreateHistogramPicture(samples.Data(), static_cast<unsigned int>(size.width()),
                                             static_cast<unsigned int>(size.height()),
                                             static_cast<unsigned int>(width), static_cast<unsigned int>(height),
                                             luminance, red, green, blue, cumulative);
}

// ---------------------------------------------------------------------------------------------------
// The run

void CPostProcessing::SetProcessData()
{
    // The document's film settings are copied once at the start of a run, so both the early and
    // the late film step work from the same values.
    const SFilmTypeSettings film = DocumentSettings()->FilmType();
    m_iFilmTyp = film.iType;
    m_fFilmTypIntensity = film.fIntensity;
    m_fFilmTypGraining = film.fGraining;
    std::memcpy(m_afFilmRecord, film.afRecord, sizeof(m_afFilmRecord));
}

// Gives every kernel call the same starting block: all zero except the engine's settings and the
// scale, worked out from the full picture's size and the size being processed.
void CPostProcessing::BaseParams(MP_Params* params, unsigned int fullWidth, unsigned int fullHeight, int w,
                                 int h) const
{
    std::memset(params, 0, sizeof(MP_Params));
    params->previewscalingfactor = MP_UI_GetPreviewScalingFactorFromResolution(
        static_cast<int>(fullWidth), static_cast<int>(fullHeight), w, h);
    MP_UI_GetLuminanzConvRGB(&params->lumr, &params->lumg, &params->lumb);
    params->kernel_exponent = MP_UI_GetKernelExponent();
    params->loopstep = MP_UI_GetLoopstep();
}

bool CPostProcessing::IsMainKernelNeeded(const SOperator& op) const
{
    // Asks the engine with the operator's rows alone in a zeroed block. The neighbour searches and
    // the run itself ask in this same way, so both sides of a transfer get the same answer.
    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    CopyRows(op, &params);
    const QByteArray name = op.sKernel.toLatin1();
    return MP_UI_isKernelExecutionNeeded(name.constData(), &params) != 0;
}

// Finds the step that takes the picture after operator index and tells whether it reads host
// memory; this is the read-back flag of the step before it. Inactive operators and main kernels
// that need no execution are passed over.
bool CPostProcessing::IsNextKernelCPU(unsigned int index) const
{
    for (int i = static_cast<int>(index) + 1; i < m_vOperators.size(); ++i)
    {
        const SOperator& op = m_vOperators[i];
        if (!op.bActive)
            continue;
        // The tests follow the order in which an operator's steps run: smoothing, main kernel,
        // black and white point. The first one that will run decides.
        if (op.iprecalcSmooth > 0)
            return ForcesCPU(kLocalContrast);
        if (IsMainKernelNeeded(op))
            return ForcesCPU(op.sKernel);
        if (op.bCalcBW)
            return ForcesCPU(kBWPoint);
    }
    // Nothing follows, so the picture has to come back to host memory for the code after the
    // chain.
    return true;
}

// The mirror of IsNextKernelCPU: finds the last step before operator index, testing each
// operator's steps in reverse. The answer is the upload flag of the step that follows.
bool CPostProcessing::IsLastKernelCPU(unsigned int index) const
{
    const int last = std::min<int>(static_cast<int>(index), m_vOperators.size());
    for (int i = last - 1; i >= 0; --i)
    {
        const SOperator& op = m_vOperators[i];
        if (!op.bActive)
            continue;
        if (op.bCalcBW)
            return ForcesCPU(kBWPoint);
        if (IsMainKernelNeeded(op))
            return ForcesCPU(op.sKernel);
        if (op.iprecalcSmooth > 0)
            return ForcesCPU(kLocalContrast);
    }
    // Nothing ran before, so the picture is still in host memory and must be uploaded.
    return true;
}

// Runs an operator's own kernel, for some kernels as a series of passes with changed rows. start
// and span are its part of the progress from 0 to 1. In a series, upload belongs to the first pass
// and readBack to the last; params is left changed.
void CPostProcessing::RunMainKernel(const SOperator& op, MP_Params* params, uint16_t* buffer, uint16_t* copy,
                                    int w, int h, bool preview, float start, float span, bool upload,
                                    bool readBack)
{
    const QByteArray nameBytes = op.sKernel.toLatin1();
    const char* name = nameBytes.constData();
    const unsigned int uw = static_cast<unsigned int>(w);
    const unsigned int uh = static_cast<unsigned int>(h);
    const int category = preview ? -1 : 5;
    // Reports no progress in a preview. The result goes to buffer in every case; src differs from
    // it just for the blend with the original.
    auto call = [&](const char* kernel, float at, float length, bool up, bool back, uint16_t* src)
    {
        RunPostProcessingKernel(kernel, uw, uh, src, buffer, params, category, preview ? 0.0f : at,
                                preview ? 0.0f : length, up, back);
    };

    if (MP_UI_checkKernelIsTonemapping(name))
    {
        const int M = std::max(0, std::min(2, MP_UI_GetTonemappingMultipleMode()));
        const int T = std::max(0, MP_UI_GetTM3dIterations());
        // The span is shared out in equal steps. With T = 2 and M = 1 there are 25: the first pass
        // takes 19, the extra pass begins at 19, and the sharpen and denoise pairs begin at 20 and
        // 22.
        const int steps = 2 * T + 21;
        const float step = span / static_cast<float>(steps);
        // Read before the extra passes set both rows to zero; the sharpening rounds further down
        // still need it.
        const float mx = std::max(params->p[3][0], params->p[4][0]);
        if (M > 0)
        {
            // Lowers the first pass's value when extra passes follow. 0 and 1 stay as they are,
            // 0.5 becomes about 0.33.
            const float x = params->p[1][0];
            params->p[1][0] = x * (1.0f - x) + x * std::pow(x, 2.71f);
        }
        call(name, start, static_cast<float>(20 - M) * step, upload, T == 0 && M == 0 && readBack, buffer);
        // An engine-wide mode, switched off for the extra passes and put back after them; the
        // run's engine lock keeps other runs from seeing it changed. If it was on, each later pass
        // uploads and reads back.
        const int A = MP_UI_GetAdaptiveLumPerPixelMode();
        MP_UI_SetAdaptiveLumPerPixelMode(0);
        const bool a = A != 0;
        for (int k = 0; k < M; ++k)
        {
            params->p[0][0] = 0.0f;
            // Each extra pass moves the value halfway toward 0.5: about 0.33 becomes 0.41, then
            // 0.46.
            params->p[1][0] = 0.5f * params->p[1][0] + 0.25f;
            params->p[3][0] = 0.0f;
            params->p[4][0] = 0.0f;
            call(name, start + static_cast<float>(20 - M + k) * step, step, a,
                 a || (readBack && k == M - 1 && T == 0), buffer);
        }
        MP_UI_SetAdaptiveLumPerPixelMode(A);
        if (T > 0)
        {
            // The rounds' second row grows evenly up to T / D. For T = 2, D is 3.4 and the rounds
            // get about 0.29 and 0.59.
            const float D = static_cast<float>(T) * ((static_cast<float>(T) - 2.0f) / -18.0f + 1.7f);
            for (int j = 1; j <= T; ++j)
            {
                params->p[0][0] = mx;
                params->p[1][0] = static_cast<float>(j) / D;
                call("MP_calcPixelSubSharpen", start + static_cast<float>(18 + 2 * j) * step, step, a, a,
                     buffer);
                call("MP_calcPixelSubDeNoiseAverage", start + static_cast<float>(19 + 2 * j) * step, step, a,
                     a, buffer);
            }
            // Sets no rows of its own: the closing sharpening runs with those of the last round.
            call("MP_calcPixelSubSharpen", start + static_cast<float>(steps) * step, step, a, readBack || a,
                 buffer);
        }
        return;
    }
    if (MP_UI_checkKernelIsOriginalBlend(name))
    {
        // Without the copy the blend has nothing to blend with: the operator sits this run out.
        if (copy)
            call(name, start, span, upload, readBack, copy);
        return;
    }
    const bool lumHD = op.sKernel == QLatin1String("MP_calcPixelDeNoiseLumHD");
    const bool lumClass = op.sKernel == QLatin1String("MP_calcPixelDeNoiseLumClassHD");
    const bool lumUHD = op.sKernel == QLatin1String("MP_calcPixelDeNoiseLumUHD");
    // In a full run these three take two passes, a strong one over three quarters of the span and
    // a weaker one over the rest. A preview makes do with the single call at the end.
    if (!preview && (lumHD || lumClass || lumUHD))
    {
        MP_Params kept;
        std::memcpy(&kept, params, sizeof(MP_Params));
        // Not read back here and not uploaded below: between the two passes the picture stays
        // where the first left it.
        call(name, start, 0.75f * span, upload, false, buffer);
        // The block is handed out as a writable pointer, so the second pass starts from the saved
        // copy.
        std::memcpy(params, &kept, sizeof(MP_Params));
        params->p[0][0] *= 0.33333f;
        // The second row is changed differently for the two families: 0.4 becomes 0.55 for the UHD
        // kernel, whose second pass runs the HD kernel, and 0.2 for the others.
        if (lumUHD)
            params->p[1][0] = 0.75f * params->p[1][0] + 0.25f;
        else
            params->p[1][0] *= 0.5f;
        call(lumUHD ? "MP_calcPixelDeNoiseLumHD" : name, start + 0.75f * span, 0.25f * span, false, readBack,
             buffer);
        return;
    }
    if (!preview && op.sKernel == QLatin1String("MP_calcPixelDeNoiseLumIterHD"))
    {
        MP_Params kept;
        std::memcpy(&kept, params, sizeof(MP_Params));
        // Strength and iteration share size the loop: held to 0..1 whatever the file said.
        const float s = Unit(params->p[0][0]);
        const float b = params->p[1][0];
        // The most passes allowed: 1 for a third row of 0, 100 for 0.5 and 200 for 1.
        const int n = static_cast<int>(199.0f * Unit(params->p[2][0]) + 1.0f);
        int I = 1;
        for (int j = 1; j <= n; ++j)
        {
            if (s * std::pow(0.9659f, static_cast<float>(j - 1)) > 0.001f)
                I = j;
            else
                break;
        }
        for (int j = 1; j <= I; ++j)
        {
            // Restored for each pass, so the powers apply to the operator's values and do not pile
            // up on those of the pass before.
            std::memcpy(params, &kept, sizeof(MP_Params));
            params->p[0][0] = s * std::pow(0.9659f, static_cast<float>(j - 1));
            params->p[1][0] = b * std::pow(0.5f, static_cast<float>(j - 1));
            const float at = start + static_cast<float>(j) * span / static_cast<float>(I + 1);
            call(name, at, span / static_cast<float>(I + 1), upload && j == 1, readBack && j == I, buffer);
            HostServices()->AddProgress(5, at);
        }
        return;
    }
    call(name, start, span, upload, readBack, buffer);
}

// Applies the film record as a chain of kernels on the buffer. Each stage mixes its entries with
// the neutral value by the intensity and is left out when the result is practically neutral. Each
// clears the rows first, since the stage before may have filled more of them.
void CPostProcessing::ProcessFilmType(unsigned int fullWidth, unsigned int fullHeight, bool preview,
                                      unsigned short* buffer, QSize size)
{
    Q_UNUSED(preview);
    if (m_iFilmTyp < 1 || !buffer || size.width() < 1 || size.height() < 1)
        return;
    const int w = size.width();
    const int h = size.height();
    const float* F = m_afFilmRecord;
    const float I = m_fFilmTypIntensity;
    const float G = m_fFilmTypGraining;
    MP_Params params;
    BaseParams(&params, fullWidth, fullHeight, w, h);
    auto run = [&](const char* name)
    {
        // Uploads and reads back on every call, so the stages do not depend on each other and the
        // code around them finds the picture in host memory.
        RunPostProcessingKernel(name, static_cast<unsigned int>(w), static_cast<unsigned int>(h), buffer,
                                buffer, &params, -1, 0.0f, 0.0f, true, true);
    };

    ClearRows(&params);
    const float H = I * F[16];
    if (H > 0.005f)
    {
        // Spreads six rows around the middle. H = 0.5 gives m = 0.25 and the rows 0.25, 0.45,
        // 0.75, 0.30, 0.25, 0.25.
        const float m = (1.0f - H) / 2.0f;
        const float rows[6] = {m, m + 0.4f * H, m + H, m + 0.1f * H, m, m};
        for (int r = 0; r < 6; ++r)
            params.p[r][0] = rows[r];
        run("MP_calcPixelHueExpose");
    }

    ClearRows(&params);
    bool palette = false;
    for (int r = 0; r < 8; ++r)
    {
        const float x = I * (F[8 + r] - 0.5f);
        // The power needs a positive base, so the sign is taken off and put back. It strengthens
        // small shifts: an x of 0.1 gives 0.68 instead of 0.6. One row off 0.5 is enough to run
        // the kernel with all eight.
        const float c = MP_sign(x) * std::pow(std::fabs(x), 0.75f) + 0.5f;
        params.p[r][0] = c;
        if (std::fabs(c - 0.5f) >= 0.001f)
            palette = true;
    }
    if (palette)
        run("MP_calcPixelColorPalette");

    ClearRows(&params);
    const float A = I * F[0];
    if (std::fabs(A) >= 0.001f)
    {
        // A curve with fixed ends. A = 0.1 moves 0.2 to 0.1, 0.4 to 0.35, 0.6 to 0.65 and 0.8 to
        // 0.9, which steepens the middle; a negative A flattens it.
        const float spline[12] = {
            0.0f, 0.0f,     0.2f, 0.2f - A, 0.4f, 0.4f - 0.5f * A, 0.6f, 0.6f + 0.5f * A,
            0.8f, 0.8f + A, 1.0f, 1.0f};
        SetSpline(params.p[0], spline);
        run("MP_calcPixelGradationLagrange");
    }

    ClearRows(&params);
    // Mixes the entry with the neutral 0.5: intensity 0.4 and an entry of 1 give 0.7, and
    // intensity 0 gives exactly 0.5, so the stage drops out.
    const float B = I * F[1] + (1.0f - I) / 2.0f;
    const float C = I * F[2] + (1.0f - I) / 2.0f;
    if (std::fabs(B - 0.5f) >= 0.001f || std::fabs(C - 0.5f) >= 0.001f)
    {
        params.p[0][0] = B;
        params.p[1][0] = C;
        params.p[2][0] = 0.5f;
        SetSpline(params.p[3], kFlatSpline);
        run("MP_calcPixelBasicTools");
    }

    ClearRows(&params);
    const float S = I * F[3];
    if (std::fabs(S) >= 0.001f)
    {
        params.p[0][0] = std::fabs(S);
        SetSpline(params.p[1], kFlatSpline);
        // The sign picks the kernel and the size is the strength: below zero the picture is
        // smoothed, above it sharpened.
        run(S < 0.0f ? "MP_calcPixelDeNoiseAverage" : "MP_calcPixelSharpen");
    }

    ClearRows(&params);
    const float E = I * F[4] + (1.0f - I) / 2.0f;
    if (std::fabs(E - 0.5f) >= 0.001f)
    {
        params.p[0][0] = E;
        SetSpline(params.p[1], kFlatSpline);
        run("MP_calcPixelColorIntensity");
    }

    ClearRows(&params);
    // Here 0.36 is the neutral value instead of 0.5, so the mix and the test below both use it.
    const float K = I * F[5] + 0.36f * (1.0f - I);
    if (std::fabs(K - 0.36f) >= 0.001f)
    {
        params.p[0][0] = K;
        SetSpline(params.p[1], kFlatSpline);
        run("MP_calcPixelColorTemperature");
    }

    ClearRows(&params);
    // The grain has its own strength and does not follow the film intensity. Its curve falls from
    // 1 to 0.31 along x.
    if (std::fabs(G) >= 0.001f)
    {
        params.p[0][0] = G;
        params.p[1][0] = F[7];
        const float grain[12] = {0.0f, 1.0f, 0.2f, 0.8f, 0.4f, 0.65f, 0.6f, 0.52f, 0.8f, 0.41f, 1.0f, 0.31f};
        SetSpline(params.p[2], grain);
        run("MP_calcPixelAddGrain");
    }
}

void CPostProcessing::ProcessGreyScale(unsigned int fullWidth, unsigned int fullHeight, unsigned short* buffer,
                                       QSize size)
{
    const float strength = m_fGreyScaleSaturation;
    // The negated comparison also turns away NaN, which would otherwise reach every row.
    if (!(strength >= 0.001f) || !buffer || size.width() < 1 || size.height() < 1)
        return;
    MP_Params params;
    BaseParams(&params, fullWidth, fullHeight, size.width(), size.height());
    ClearRows(&params);
    // The mixer's six hues (red, yellow, green, cyan, blue, magenta) count more the nearer they lie to
    // the filter's hue: at 100 % twice as much at the hue, nothing opposite it.
    const float hue = std::clamp(m_fGreyScaleColor, 0.0f, 1.0f);
    const float gain = 3.0f * std::min(strength, 1.0f);
    for (int k = 0; k < 6; ++k)
    {
        // The cosine makes the hue a circle, so hues near 0 and near 1 are neighbours without
        // further code. At full strength and hue 0 the rows are 2, 1.25, 0, 0, 0 and 1.25;
        // std::max holds back the weights that would go below zero.
        const float weight = 1.0f + gain * std::cos(6.2831853f * (static_cast<float>(k) / 6.0f - hue));
        params.p[k][0] = 0.5f * std::max(weight, 0.0f);
    }
    RunPostProcessingKernel("MP_calcPixelGreyscale", static_cast<unsigned int>(size.width()),
                            static_cast<unsigned int>(size.height()), buffer, buffer, &params, -1, 0.0f, 0.0f,
                            true, true);
}

namespace
{
// The optimiser's working memory of one pass: the pass's input (for the opacity) and one picture a
// filter runs in. Freed with the pass.
struct SOptimizerScratch
{
    uint16_t* input = nullptr;
    uint16_t* work = nullptr;
    SOptimizerScratch() = default;
    SOptimizerScratch(const SOptimizerScratch&) = delete;
    SOptimizerScratch& operator=(const SOptimizerScratch&) = delete;
    ~SOptimizerScratch()
    {
        std::free(input);
        std::free(work);
    }
    // To be called once per object, since a second call would lose the first blocks. If just one
    // of the two succeeds it returns false and the destructor still frees that one.
    bool Allocate(size_t bytes)
    {
        input = static_cast<uint16_t*>(AllocateRunMemory(bytes));
        work = static_cast<uint16_t*>(AllocateRunMemory(bytes));
        return input && work;
    }
};

float Clamp01(float v)
{
    // std::clamp passes NaN through, so everything that is not finite is made 0 first.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// The optimum of each aspect as a slider value, from the engine's estimate of the picture:
// noise reduction grows with the noise; tonal value lifts a dark picture and lowers a bright one
// around the neutral 0.5; clarity, colour dynamics and sharpness are the more wanted the flatter,
// greyer and softer the picture is.
float OptimalDenoise(float estimate)
{
    // An estimate of 0.1 gives 0.25; from 0.4 on the slider is at its end.
    return Clamp01(2.5f * estimate);
}
float OptimalGamma(float brightness)
{
    // Brightness 0.2 gives 0.65 and 0.8 gives 0.35. Brightness within 0 to 1 moves the value no
    // further than 0.25 to 0.75.
    return Clamp01(0.5f + 0.5f * (0.5f - brightness));
}
float OptimalContrast(float estimate)
{
    // 0.6 at an estimate of 0, half of that at 0.1, and on toward zero. The next two have the same
    // form and reach their half at 0.5 and 0.2.
    return Clamp01(0.6f / (1.0f + 10.0f * std::max(estimate, 0.0f)));
}
float OptimalColor(float spread)
{
    return Clamp01(0.6f / (1.0f + 2.0f * std::max(spread, 0.0f)));
}
float OptimalSharpen(float laplacian)
{
    return Clamp01(0.6f / (1.0f + 5.0f * std::max(laplacian, 0.0f)));
}
} // namespace

void CPostProcessing::RunOptimizerFilter(int aspect, float amount, unsigned int fullWidth,
                                         unsigned int fullHeight, unsigned short* buffer,
                                         unsigned short* scratch, int w, int h)
{
    MP_Params params;
    BaseParams(&params, fullWidth, fullHeight, w, h);
    ClearRows(&params);
    const unsigned int uw = static_cast<unsigned int>(w);
    const unsigned int uh = static_cast<unsigned int>(h);
    // Handled before the test for a zero amount: here the amount is the kernel's own setting, and
    // 0 is the darkest value, not "off". For the same reason nothing is blended.
    if (aspect == SOptimizerSettings::eGamma)
    {
        // The channels' gamma: 0.5 leaves the picture, above it brightens, below it darkens.
        for (int c = 0; c < 3; ++c)
            params.p[c][0] = amount;
        RunPostProcessingKernel("MP_calcPixelGammaColor", uw, uh, buffer, buffer, &params, -1, 0.0f, 0.0f, true,
                                true);
        return;
    }
    if (!(amount > 0.0f))
        return;
    const char* kernel = nullptr;
    switch (aspect)
    {
    case SOptimizerSettings::eDenoise:
        kernel = "MP_calcPixelDeNoiseAverage";
        // The filters run at a fixed strength; the amount acts in the blend further down.
        params.p[0][0] = 0.5f;
        SetSpline(params.p[1], kFlatSpline);
        break;
    case SOptimizerSettings::eContrast:
        kernel = kLocalContrast;
        params.p[0][0] = 0.05f;
        params.p[1][0] = 0.5f;
        SetSpline(params.p[2], kFlatSpline);
        params.p[3][1] = 100.0f;
        break;
    case SOptimizerSettings::eColor:
        kernel = "MP_calcPixelColorIntensity";
        params.p[0][0] = 0.75f;
        SetSpline(params.p[1], kFlatSpline);
        break;
    default:
        kernel = "MP_calcPixelSharpen";
        params.p[0][0] = 0.5f;
        SetSpline(params.p[1], kFlatSpline);
        break;
    }
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 3u * sizeof(uint16_t);
    // The filter works on the copy, because the blend needs the unfiltered picture still in
    // buffer. The blend leaves its result in scratch, from where it is copied back.
    std::memcpy(scratch, buffer, bytes);
    RunPostProcessingKernel(kernel, uw, uh, scratch, scratch, &params, -1, 0.0f, 0.0f, true, true);
    // The filter's full effect, kept by the amount.
    MP_blendBufferIntensity(buffer, scratch, w, h, std::min(amount, 1.0f));
    std::memcpy(buffer, scratch, bytes);
}

// The optimiser's noise step, run before the operators so that they do not amplify the noise.
// Without memory the picture stays as it is.
void CPostProcessing::ProcessOptimizerPass1(unsigned int fullWidth, unsigned int fullHeight,
                                            unsigned short* buffer, QSize size)
{
    const SOptimizerSettings& o = m_Optimizer;
    const int w = size.width(), h = size.height();
    if (!o.AnyOn() || !buffer || w < 3 || h < 3)
        return;
    const float optimal = OptimalDenoise(MP_UI_CalcOptimizeDeNoiseValue(w, h, buffer, 2));
    // The estimate is kept even when noise reduction is switched off, as long as one aspect is on;
    // the switch governs the filter alone.
    m_OptimizerEstimate.bValid = true;
    m_OptimizerEstimate.afOptimal[SOptimizerSettings::eDenoise] = optimal;
    if (!o.abOn[SOptimizerSettings::eDenoise])
        return;
    SOptimizerScratch scratch;
    if (!scratch.Allocate(static_cast<size_t>(w) * static_cast<size_t>(h) * 3u * sizeof(uint16_t)))
        return;
    std::memcpy(scratch.input, buffer, static_cast<size_t>(w) * static_cast<size_t>(h) * 3u * sizeof(uint16_t));
    // The user's trend shifts the optimum: 0.25 with a trend of -0.3 is held at 0, and the filter
    // then does nothing.
    RunOptimizerFilter(SOptimizerSettings::eDenoise, Clamp01(optimal + o.afTrend[SOptimizerSettings::eDenoise]),
                       fullWidth, fullHeight, buffer, scratch.work, w, h);
    // The opacity weighs the whole pass against its input, in addition to the filter's own amount.
    MP_blendBufferIntensity(scratch.input, buffer, w, h, Clamp01(o.fOpacity));
}

void CPostProcessing::ProcessOptimizerPass2(unsigned int fullWidth, unsigned int fullHeight,
                                            unsigned short* buffer, QSize size)
{
    const SOptimizerSettings& o = m_Optimizer;
    const int w = size.width(), h = size.height();
    if (!o.AnyOn() || !buffer || w < 3 || h < 3)
        return;
    float* optimal = m_OptimizerEstimate.afOptimal;
    // All four estimates are taken before the first filter runs, so none of them depends on which
    // other aspects are on.
    optimal[SOptimizerSettings::eSharpen] = OptimalSharpen(MP_UI_CalcOptimizeSharpenValue(w, h, 3, buffer));
    optimal[SOptimizerSettings::eColor] = OptimalColor(MP_UI_CalcOptimizeColorValue(w, h, buffer));
    optimal[SOptimizerSettings::eContrast] = OptimalContrast(MP_UI_CalcOptimizeContrastValue(w, h, buffer));
    optimal[SOptimizerSettings::eGamma] = OptimalGamma(MP_UI_CalcOptimizeGammaValue(w, h, buffer));
    m_OptimizerEstimate.bValid = true;
    bool any = false;
    // Counts on the aspects of this pass being numbered from eGamma up to kAspects; noise
    // reduction belongs to the first pass. A new aspect also needs a place in the list below.
    for (int a = SOptimizerSettings::eGamma; a < SOptimizerSettings::kAspects; ++a)
        any = any || o.abOn[a];
    if (!any)
        return;
    SOptimizerScratch scratch;
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 3u * sizeof(uint16_t);
    if (!scratch.Allocate(bytes))
        return;
    std::memcpy(scratch.input, buffer, bytes);
    // Tonal value first, sharpness last (it would sharpen what the others change).
    for (int a : {SOptimizerSettings::eGamma, SOptimizerSettings::eContrast, SOptimizerSettings::eColor,
                  SOptimizerSettings::eSharpen})
        if (o.abOn[a])
            RunOptimizerFilter(a, Clamp01(optimal[a] + o.afTrend[a]), fullWidth, fullHeight, buffer, scratch.work, w,
                               h);
    MP_blendBufferIntensity(scratch.input, buffer, w, h, Clamp01(o.fOpacity));
}

// Runs the whole preset over the samples in place. A full run also reports progress, can be
// cancelled and clears the changed mark; a preview does none of this.
void CPostProcessing::Process(CSampleBuffer& samples, unsigned int fullWidth, unsigned int fullHeight,
                              bool preview)
{
    // The filters read the effect textures: a load in progress ends first. One run at a time: the
    // engine's modes and scratch tables are shared by every preset.
    TextureLoader::WaitForLoad();
    MP::EngineLock lock;
    IHostServices* host = HostServices();
    const bool full = !preview;
    const int timing = MP::KernelOutput();
    const bool log = full && timing != 0 && MP_UI_GetAnimMode() != 1;

    MP_UI_SetPOIAllowMode(full ? 1 : 0);
    if (full)
    {
        LogLine(log, "BEGIN");
        MP_ClearBuffer();
        MP_UI_SetIsCalculatingMode(1);
        MP_UI_SetIsCalculatingCancelRequest(0);
        // Escape pressed before this run is no request to end it.
        MP_UI_SetKeyPressedMode(0);
        // A batch row's series is no document: the main window hears nothing of it.
        if (!m_pAccordingExposureSeries || !m_pAccordingExposureSeries->IsDetached())
        {
            host->FitToScreenOnFirstCalculation();
            host->NotifyChanged();
        }
    }
    SetProcessData();

    uint16_t* buffer = samples.Data();
    const QSize size = samples.Size();
    const int w = size.width();
    const int h = size.height();
    const bool haveImage = buffer && w > 0 && h > 0;
    // A picture under 500 pixels is no panorama: its edges stay apart for this run, while the
    // setting other threads read keeps its value.
    const MP::PanoramaScope edges(w < 500 || h < 500 ? MP::EPanoramaEdges::Apart : MP::EPanoramaEdges::Setting);
    const double t0 = MP_UI_GetActualTime();

    // Taken before the film type and the optimiser, so the blend with the original goes back to
    // the picture as it came in. Without memory it stays null and RunMainKernel leaves the blend
    // out.
    uint16_t* copy = nullptr;
    if (haveImage)
    {
        bool needCopy = false;
        for (const SOperator& op : m_vOperators)
        {
            const QByteArray name = op.sKernel.toLatin1();
            if (op.bActive && MP_UI_checkKernelIsOriginalBlend(name.constData()))
                needCopy = true;
        }
        if (needCopy)
        {
            const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 3u * sizeof(uint16_t);
            PostProcessingAllocator allocator = g_allocator.load();
            copy = static_cast<uint16_t*>(allocator ? allocator(bytes) : std::malloc(bytes));
            if (copy)
                std::memcpy(copy, buffer, bytes);
        }
    }

    host->SetLuminanceRGBBySliderValues();
    // The same mode is asked again after the operators, where any other value than 0 runs the film
    // type; so it is applied on one side of the chain.
    if (MP_UI_GetFilmTypeAfterPPMode() == 0)
    {
        LogLine(log, "Prcoess Filmtype (Pre) --------------------------------------------");
        ProcessFilmType(fullWidth, fullHeight, preview, buffer, size);
    }
    // Reset on every run, so with the optimiser off no estimate of an earlier picture is left
    // over.
    m_OptimizerEstimate = SOptimizerEstimate();
    if (haveImage)
        ProcessOptimizerPass1(fullWidth, fullHeight, buffer, size);
    // A scene type of the structure assistant: its classes are found in the picture the operators
    // start from (without memory for them the run goes on without the assistant).
    SStructureScratch structure;
    if (haveImage && m_iStructureType >= 1 && m_iStructureType <= 10)
    {
        structure.pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
        structure.input = static_cast<uint16_t*>(AllocateRunMemory(structure.pixels * 3u * sizeof(uint16_t)));
        structure.planes = static_cast<int16_t*>(AllocateRunMemory(structure.pixels * 4u * sizeof(int16_t)));
        if (structure.input && structure.planes)
        {
            // The operators overwrite buffer, so the detection works on a copy, which is also what
            // the blend after the chain mixes back in.
            std::memcpy(structure.input, buffer, structure.pixels * 3u * sizeof(uint16_t));
            MP_calcStructureDetection(m_iStructureType, structure.input, nullptr, w, h, structure.Plane(0),
                                      structure.Plane(1), structure.Plane(2), structure.Plane(3),
                                      m_fStructureValues[0]);
        }
        else
        {
            // Both are given up if one is missing. The pointers must be nulled, as the destructor
            // frees them again and the blend after the chain tests them.
            std::free(structure.input);
            std::free(structure.planes);
            structure.input = nullptr;
            structure.planes = nullptr;
        }
    }
    LogLine(log, "Post-Processing ---------------------------------------------------");

    int active = 0;
    for (const SOperator& op : m_vOperators)
        if (op.bActive)
            ++active;
    // At least 1, so a preset without active operators does not divide by zero.
    const float N = static_cast<float>(std::max(1, active));
    int count = 0;
    const int category = full ? 5 : -1;
    for (int i = 0; haveImage && i < m_vOperators.size(); ++i)
    {
        const SOperator& op = m_vOperators[i];
        if (!op.bActive)
            continue;
        // A long chain stops between operators when the user cancels (Escape, an interrupt).
        if (full && MP_UI_GetKeyPressedMode() == 1)
            MP_UI_SetIsCalculatingCancelRequest(1);
        // Leaves the loop with the effects so far in the buffer; the steps after the loop still
        // run, and the request is dealt with at the end.
        if (full && MP_UI_GetIsCalculatingCancelRequest() != 0)
            break;
        const QByteArray nameBytes = op.sKernel.toLatin1();
        const char* name = nameBytes.constData();
        const unsigned int ui = static_cast<unsigned int>(i);
        const int g = MP_UI_getKernelGeometryIndex(name);
        MP_Params params;
        BaseParams(&params, fullWidth, fullHeight, w, h);
        if (op.bReadBWPoint)
            MP_UI_GetMinMaxLuminance(buffer, &params.lummin, &params.lummax, static_cast<float>(w),
                                     static_cast<float>(h));
        // Only steers the transfers around the main kernel; RunMainKernel is called in either
        // case.
        const bool mainNeeded = IsMainKernelNeeded(op);
        const bool prePass = op.iprecalcSmooth > 0;
        float frac = 0.0f;
        if (prePass)
        {
            ClearRows(&params);
            params.p[0][0] = 0.05f;
            params.p[1][0] = 0.0f;
            const float spline[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 0.8f, 1.0f, 1.0f};
            SetSpline(params.p[2], spline);
            params.p[3][0] = 0.0f;
            // g counts from 1, with 0 for none, so g - 1 is the index of the parameter whose
            // second value the smoothing takes over. The bound covers a preset that stored fewer
            // parameters.
            if (g > 0)
                params.p[3][1] = g - 1 < op.vParameters.size() ? op.vParameters[g - 1].pfValues[1] : 0.0f;
            else
                params.p[3][1] = 100.0f;
            const bool up = IsLastKernelCPU(ui);
            // Asks about the step that really comes next: the main kernel if it will run, else the
            // black and white point, else the next operator.
            const bool back =
                mainNeeded ? ForcesCPU(name) : (op.bCalcBW ? ForcesCPU(kBWPoint) : IsNextKernelCPU(ui));
            RunPostProcessingKernel(kLocalContrast, static_cast<unsigned int>(w),
                                    static_cast<unsigned int>(h), buffer, buffer, &params, category,
                                    full ? static_cast<float>(count) / N : 0.0f, full ? 0.5f / N : 0.0f, up,
                                    back);
            frac = 0.5f;
        }
        // After the smoothing, because both kernels share the block and this writes the operator's
        // rows over the smoothing's.
        CopyRows(op, &params);
        // Each active operator owns 1 / N of the progress, and smoothing takes the first half of
        // it. The second of four operators with smoothing starts it at 0.25 and its main kernel at
        // 0.375, with a span of 0.125.
        const float start = (static_cast<float>(count) + frac) / N;
        const float span = (1.0f - frac) / N;
        if (full)
            host->AddMessage(5, op.sName.isEmpty() ? op.sKernel : op.sName, 0, start);

        // The series' depth map, or one black pixel: a kernel never gets an empty map.
        const CExposureSeries* series = m_pAccordingExposureSeries;
        // The map is borrowed, not copied: the series must keep it unchanged until the run is
        // over.
        if (series && series->m_pDepthMap && series->m_iDepthMapWidth > 0 && series->m_iDepthMapHeight > 0)
        {
            params.depthmapwidth = series->m_iDepthMapWidth;
            params.depthmapheight = series->m_iDepthMapHeight;
            params.depthmap = series->m_pDepthMap;
        }
        else
        {
            params.depthmapwidth = 1;
            params.depthmapheight = 1;
            params.depthmap = const_cast<uint16_t*>(kBlackPixel);
        }
        // The step before is this operator's own smoothing if it has one, else the last step of an
        // earlier operator; likewise for the step after in the next line.
        const bool U = prePass ? ForcesCPU(kLocalContrast) : IsLastKernelCPU(ui);
        const bool R = op.bCalcBW ? ForcesCPU(kBWPoint) : IsNextKernelCPU(ui);
        RunMainKernel(op, &params, buffer, copy, w, h, preview, start, span, U, R);

        if (op.bCalcBW)
        {
            ClearRows(&params);
            // Measured after the main kernel, so the limits are those of the picture the black and
            // white point kernel gets.
            MP_UI_GetMinMaxLuminance(buffer, &params.lummin, &params.lummax, static_cast<float>(w),
                                     static_cast<float>(h));
            const bool up =
                mainNeeded ? ForcesCPU(name) : (prePass ? ForcesCPU(kLocalContrast) : IsLastKernelCPU(ui));
            RunPostProcessingKernel(kBWPoint, static_cast<unsigned int>(w), static_cast<unsigned int>(h),
                                    buffer, buffer, &params, -1, 0.0f, 0.0f, up, IsNextKernelCPU(ui));
        }
        ++count;
        if (full)
            host->AddProgress(5, static_cast<float>(count) / N);
    }
    if (full)
        host->AddProgress(5, 1.0f);
    // Each class keeps the operators' effect by its value (0: the picture they started from); with
    // the detection shown, the classes in their colours instead.
    if (structure.input && structure.planes)
    {
        const float* v = m_fStructureValues;
        if (m_bStructureFlag)
            MP_showStructureDetection(structure.input, buffer, w, h, structure.Plane(0), structure.Plane(1),
                                      structure.Plane(2), structure.Plane(3), v[1], v[2], v[3], v[4],
                                      m_iStructureRecoverTypes[0], m_iStructureRecoverTypes[1],
                                      m_iStructureRecoverTypes[2], m_iStructureRecoverTypes[3]);
        else
            MP_blendStructureDetection(structure.input, buffer, w, h, structure.Plane(0), structure.Plane(1),
                                       structure.Plane(2), structure.Plane(3), v[1], v[2], v[3], v[4]);
    }
    if (haveImage)
        ProcessOptimizerPass2(fullWidth, fullHeight, buffer, size);
    if (haveImage)
        ProcessGreyScale(fullWidth, fullHeight, buffer, size);
    if (MP_UI_GetFilmTypeAfterPPMode() != 0)
    {
        LogLine(log, "Prcoess Filmtype (Post) -------------------------------------------");
        ProcessFilmType(fullWidth, fullHeight, preview, buffer, size);
    }
    std::free(copy);
    // A preview does not clear the mark, since the full picture has not been computed with the
    // present settings.
    if (full)
        m_bChanged = false;
    LogLine(log, "END");
    const double elapsed = MP_UI_CalcTimeDifference(t0);
    if (timing == 1)
    {
        std::printf("%11.4f ms Process()\n", elapsed);
        std::fflush(stdout);
    }
    host->HandleStatistic(QStringLiteral("m_iHighestPPCalcTime"),
                          static_cast<double>(static_cast<int>(elapsed)));
    if (full)
    {
        // The order counts: the request is looked at before it is cleared, and a cancelled run
        // empties the engine's buffer and tells the host to update.
        MP_UI_SetIsCalculatingMode(0);
        if (MP_UI_GetIsCalculatingCancelRequest() == 1)
        {
            MP_ClearBuffer();
            host->NotifyChanged();
        }
        MP_UI_SetIsCalculatingCancelRequest(0);
    }
    MP_UI_SetPOIAllowMode(0);
}

// The default catalogue is the post-processing operators' own.
bool IHostServices::IsKernelInCatalogue(const QString& kernel)
{
    // FromSettings asks the host and not the class directly, so a host that overrides this decides
    // for itself which operators a preset may load.
    return CPostProcessing::IsPostProcessingKernel(kernel);
}
