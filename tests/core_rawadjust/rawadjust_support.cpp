/*
 * Runs the engine for the whole test program and records the kernel calls the adjustment chain
 * makes. A recorder installs a hook; for each call the hook stores a copy of the parameters
 * together with the engine's state at that moment, and the tests read the list back. List and run
 * flag are shared by the process, so one recorder may exist at a time. The rest supplies default
 * records, a temporary home folder, a counting host and a reproducible picture.
 */
#include "rawadjust_support.h"

#include <QDir>

#include <cmath>
#include <mutex>

#include "host/CAppPaths.h"
#include "MP_calc.h"
#include "runtime/MP_enginelock.h"

namespace RawAdjustTest
{
namespace
{
class CEngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { MP_UI_Init("", 2); }
    void TearDown() override { MP_UI_Release(); }
};

// Registered during static initialization, before the tests start. GoogleTest takes ownership of
// the environment, so it is not deleted here.
const ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new CEngineEnvironment);

std::mutex g_mutex;
std::vector<SCall> g_calls;
bool g_run = false;

bool Record(const SPostProcessingCall& call)
{
    SCall c;
    c.strName = call.name;
    // A full copy, because the chain goes on writing to the same block for its next stage.
    c.sParams = *call.params;
    c.iCategory = call.category;
    c.fStart = call.start;
    c.fSpan = call.span;
    c.uiWidth = call.width;
    c.uiHeight = call.height;
    c.iPanorama = MP::KernelPanorama() ? 1 : 0;
    c.iKernelLog = MP::KernelOutput();
    c.iPanoramaSetting = MP_UI_GetPanoramaMode();
    c.iKernelLogSetting = MP_UI_GetShowExexcuteKernelOutput();
    std::lock_guard<std::mutex> lock(g_mutex);
    g_calls.push_back(c);
    // The answer tells the engine whether to run the kernel after recording it.
    return g_run;
}
} // namespace

const CRawModuleValueContainer& Tables()
{
    // Built on first use and then shared, so its construction does not depend on the order of
    // static initialization.
    static CRawModuleValueContainer container(nullptr);
    return container;
}

SRawModuleData Defaults()
{
    return RawModuleDefaultData(Tables());
}

void CHomeFixture::SetUp()
{
    ASSERT_TRUE(m_home.isValid());
    CAppPaths::SetHomeFolder(m_home.path());
    Tables();
}

void CHomeFixture::TearDown()
{
    CAppPaths::SetHomeFolder(QString());
}

QString CHomeFixture::ProfileDir() const
{
    return m_home.path() + QStringLiteral("/Halvero Series/Camera Profiles/");
}

CCountingHost::CCountingHost()
{
    SetHostServices(this);
}

CCountingHost::~CCountingHost()
{
    SetHostServices(nullptr);
}

void CCountingHost::SetLuminanceRGBBySliderValues()
{
    ++m_iLuminanceCalls;
    CHeadlessHostServices::SetLuminanceRGBBySliderValues();
}

CCallRecorder::CCallRecorder(bool run)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_calls.clear();
    g_run = run;
    // Installed last, once the list is empty and the run flag is set.
    SetPostProcessingKernelHook(Record);
}

CCallRecorder::~CCallRecorder()
{
    SetPostProcessingKernelHook(nullptr);
}

std::vector<SCall> CCallRecorder::Calls() const
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_calls;
}

std::vector<std::string> CCallRecorder::Names() const
{
    std::vector<std::string> names;
    for (const SCall& c : Calls())
        names.push_back(c.strName);
    return names;
}

std::vector<unsigned short> TestPicture(unsigned w, unsigned h)
{
    std::vector<unsigned short> p(static_cast<size_t>(w) * h * 3);
    for (unsigned y = 0; y < h; ++y)
    {
        for (unsigned x = 0; x < w; ++x)
        {
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            const float fx = static_cast<float>(x) / static_cast<float>(w);
            const float fy = static_cast<float>(y) / static_cast<float>(h);
            const float tex =
                0.08f * std::sin(static_cast<float>(x * 7 + y * 3)) + 0.05f * std::cos(0.9f * y);
            const float r = 0.15f + 0.6f * fx + tex;
            const float g = 0.2f + 0.5f * fy + 0.5f * tex;
            const float b = 0.1f + 0.4f * (1.0f - fx) * fy + tex;
            // Blue can fall to 0.1 - 0.13 = -0.03, and converting a negative float to unsigned
            // short is undefined, hence the clamp. The fraction is cut off: 0.5 gives 32767.
            const auto q = [](float v)
            { return static_cast<unsigned short>(MP_clamp(v, 0.0f, 1.0f) * 65535.0f); };
            p[i] = q(r);
            p[i + 1] = q(g);
            p[i + 2] = q(b);
        }
    }
    return p;
}
} // namespace RawAdjustTest
