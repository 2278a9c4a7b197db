/*
 * Gives the exposure tests an engine started ahead of the first test, a log of kernel runs,
 * generated bitmaps and files, and a host put back to its defaults. The log and its run flag are
 * globals behind one mutex, and the recorder object is just the scope that installs and removes
 * the hook. Two recorders alive together would therefore share one list, and the first destroyed
 * would unhook both.
 */
#include "exposure_support.h"

#include <QFile>
#include <QMutex>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstring>

#include "host/COptions.h"
#include "exposure/ExposureKernels.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "sanitizer/asan_options.h"

namespace ExposureTest
{
namespace
{
QMutex g_mutex;
std::vector<SRun> g_runs;
bool g_run = true;

bool Record(const char* name, unsigned width, unsigned height, const MP_Params* params)
{
    QMutexLocker lock(&g_mutex);
    SRun r;
    r.name = name;
    r.width = width;
    r.height = height;
    std::memcpy(&r.params, params, sizeof(MP_Params));
    r.forceMode = MP_UI_GetCalcForceMode();
    r.panorama = MP::KernelPanorama() ? 1 : 0;
    r.panoramaSetting = MP_UI_GetPanoramaMode();
    r.log = MP_UI_GetShowExexcuteKernelOutput();
    g_runs.push_back(r);
    // The answer to the hook's caller: false makes it skip the kernel, yet the run has been logged
    // by then.
    return g_run;
}

class CEngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { MP_UI_Init("", 2); }
    void TearDown() override { MP_UI_Release(); }
};

// Registered during static initialisation, so it is in place before the tests run; googletest owns
// the object and deletes it.
const ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new CEngineEnvironment);
} // namespace

CKernelRecorder::CKernelRecorder(bool run)
{
    QMutexLocker lock(&g_mutex);
    g_runs.clear();
    g_run = run;
    SetExposureKernelHook(Record);
}

CKernelRecorder::~CKernelRecorder()
{
    SetExposureKernelHook(nullptr);
}

std::vector<SRun> CKernelRecorder::runs() const
{
    QMutexLocker lock(&g_mutex);
    return g_runs;
}

std::vector<std::string> CKernelRecorder::names() const
{
    std::vector<std::string> n;
    // runs() takes and releases the lock itself; holding g_mutex here as well would deadlock,
    // since QMutex is not recursive by default.
    for (const SRun& r : runs())
        n.push_back(r.name);
    return n;
}

FIBITMAP* MakeRGB24(unsigned w, unsigned h, unsigned char (*value)(unsigned, unsigned, unsigned))
{
    FIBITMAP* b = FreeImage_Allocate(static_cast<int>(w), static_cast<int>(h), 24);
    for (unsigned y = 0; y < h; ++y)
    {
        BYTE* line = FreeImage_GetScanLine(b, static_cast<int>(h - 1 - y));
        for (unsigned x = 0; x < w; ++x)
        {
            line[x * 3 + FI_RGBA_RED] = value(x, y, 0);
            line[x * 3 + FI_RGBA_GREEN] = value(x, y, 1);
            line[x * 3 + FI_RGBA_BLUE] = value(x, y, 2);
        }
    }
    return b;
}

bool WriteJpeg(const QString& path, unsigned w, unsigned h, int seed)
{
    FIBITMAP* b = FreeImage_Allocate(static_cast<int>(w), static_cast<int>(h), 24);
    for (unsigned y = 0; y < h; ++y)
    {
        BYTE* line = FreeImage_GetScanLine(b, static_cast<int>(y));
        for (unsigned x = 0; x < w; ++x)
        {
            // The seed shifts the ramp so that files differ; the cast wraps past 255: w = 120,
            // seed = 2, x = 119 gives 257, stored as 1.
            line[x * 3 + 0] = static_cast<BYTE>((x + seed) * 255 / (w ? w : 1));
            line[x * 3 + 1] = static_cast<BYTE>(y * 255 / (h ? h : 1));
            line[x * 3 + 2] = static_cast<BYTE>((x + y + seed) & 255);
        }
    }
    const bool ok = FreeImage_Save(FIF_JPEG, b, QFile::encodeName(path).constData(), 90);
    FreeImage_Unload(b);
    return ok;
}

bool ExifTool(const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral("exiftool"),
            QStringList() << QStringLiteral("-q") << QStringLiteral("-overwrite_original") << arguments);
    // Waits up to ten minutes; a program that cannot be started also ends up as false.
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void ResetHost()
{
    HeadlessHostServices()->Clear();
    DocumentSettings()->SetRawDev(SRawDevSettings());
    SetHostServices(nullptr);
    // The options are a singleton, so a value changed by one test would carry over into the next.
    COptions::getInstance()->m_bPreviewMode = true;
    COptions::getInstance()->m_bRealTimeMode = true;
}
} // namespace ExposureTest

// The out-of-memory paths are tested with impossible sizes: the sanitizer hands back null for them
// as the plain allocator does, instead of ending the run.
extern "C" const char* __asan_default_options()
{
    return HALVERO_ASAN_DEFAULT_OPTIONS ":allocator_may_return_null=1";
}
