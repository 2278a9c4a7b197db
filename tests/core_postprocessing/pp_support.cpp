/*
 * Gives the tests an engine, a host and a way to watch a run. A global test environment starts the
 * engine before the first test and releases it after the last. CCallRecorder clears the shared
 * call list and installs Record as the kernel hook; Record then copies the state of each call
 * under one mutex, from which the tests read it. CHostScope puts its own host in place and undoes
 * the global settings when it ends, so it has to outlive the runs that use it. The operators and
 * gradients are the input for those runs.
 */
#include "pp_support.h"

#include <QMutex>

#include <gtest/gtest.h>

#include <cstring>

#include "MP_calc.h"
#include "runtime/MP_enginelock.h"

namespace PPTest
{
namespace
{
// Guards the three variables below, which the hook and the test may use from different threads.
QMutex g_mutex;
std::vector<SCall> g_calls;
bool g_run = false;
int g_cancelAfter = 0;

// The hook: stores one call and returns whether its kernel is to run.
bool Record(const SPostProcessingCall& call)
{
    QMutexLocker lock(&g_mutex);
    SCall c;
    c.name = call.name;
    c.width = call.width;
    c.height = call.height;
    c.category = call.category;
    c.start = call.start;
    c.span = call.span;
    c.upload = call.upload;
    c.readBack = call.readBack;
    c.srcIsDst = call.src == call.dst;
    // The rows are copied by value, so the record does not depend on the life of the run's
    // parameter block.
    for (int r = 0; r < MP_MAX_PARAMETER; ++r)
        std::memcpy(c.rows[r], call.params->p[r], sizeof(c.rows[r]));
    c.lummin = call.params->lummin;
    c.lummax = call.params->lummax;
    c.depthW = call.params->depthmapwidth;
    c.depthH = call.params->depthmapheight;
    c.depthSet = call.params->depthmap != nullptr;
    c.panorama = MP::KernelPanorama() ? 1 : 0;
    c.panoramaSetting = MP_UI_GetPanoramaMode();
    c.log = MP::KernelOutput();
    c.poi = MP_UI_GetPOIAllowMode();
    c.calculating = MP_UI_GetIsCalculatingMode();
    c.adaptive = MP_UI_GetAdaptiveLumPerPixelMode();
    g_calls.push_back(c);
    // Equality raises the request once: with cancelAfter 2 it comes as the second call is
    // recorded, and later calls do not repeat it.
    if (g_cancelAfter > 0 && static_cast<int>(g_calls.size()) == g_cancelAfter)
        MP_UI_SetIsCalculatingCancelRequest(1);
    return g_run;
}

class CEngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { MP_UI_Init("", 2); }
    void TearDown() override
    {
        MP_UI_Release();
    }
};

// Initialised before main, so the environment is registered by the time the tests start.
// GoogleTest takes ownership of the object.
const ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new CEngineEnvironment);
} // namespace

// Resets the shared state before the hook goes in. Two recorders at a time would share one list
// and one hook.
CCallRecorder::CCallRecorder(bool run, int cancelAfter)
{
    QMutexLocker lock(&g_mutex);
    g_calls.clear();
    g_run = run;
    g_cancelAfter = cancelAfter;
    SetPostProcessingKernelHook(Record);
}

CCallRecorder::~CCallRecorder()
{
    SetPostProcessingKernelHook(nullptr);
}

// Returns a copy taken under the lock, so the caller can walk it while a run still records.
std::vector<SCall> CCallRecorder::calls() const
{
    QMutexLocker lock(&g_mutex);
    return g_calls;
}

std::vector<std::string> CCallRecorder::names() const
{
    std::vector<std::string> out;
    for (const SCall& c : calls())
        out.push_back(c.name);
    return out;
}

// The services point to this object's own member, which is why the destructor takes them out again
// before the host is destroyed.
CHostScope::CHostScope()
{
    SetHostServices(&host);
    DocumentSettings()->SetFilmType(SFilmTypeSettings());
}

// Sets fixed defaults, not the values found at the start: a test that needs another mode kept has
// to save it itself.
CHostScope::~CHostScope()
{
    SetHostServices(nullptr);
    DocumentSettings()->SetFilmType(SFilmTypeSettings());
    MP_UI_SetTonemappingMultipleMode(0);
    MP_UI_SetTM3dIterations(0);
    MP_UI_SetAdaptiveLumPerPixelMode(0);
    MP_UI_SetFilmTypeAfterPPMode(0);
    MP_UI_SetIsCalculatingCancelRequest(0);
    SetPostProcessingAllocator(nullptr);
    SetPostProcessingAlwaysTransfer(false);
}

// The reference holds until the next call: growing the list may move the operators, so finish
// changing one before adding another.
SOperator& AddOperator(CPostProcessing& pp, const char* kernel, std::initializer_list<float> firstValues)
{
    pp.m_vOperators.resize(pp.m_vOperators.size() + 1);
    SOperator& op = pp.m_vOperators.last();
    op.sKernel = QString::fromLatin1(kernel);
    op.sName = op.sKernel;
    op.bActive = true;
    for (float v : firstValues)
    {
        op.vParameters.resize(op.vParameters.size() + 1);
        op.vParameters.last().eType = 0;
        op.vParameters.last().pfValues[0] = v;
    }
    return op;
}

// Rises from 0 to 65535 along x, shifted per row and channel; the mask wraps what goes beyond. For
// w 64, x 63, y 1 and c 0 the sum 65535 + 977 = 66512 becomes 976. A width of 1 divides by 1
// instead of 0.
std::vector<unsigned short> Gradient(int w, int h)
{
    std::vector<unsigned short> image(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                image[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<unsigned short>(
                    (x * 65535 / (w > 1 ? w - 1 : 1) + y * 977 + c * 4099) & 0xFFFF);
    return image;
}

// One buffer for the whole process, made on first use; a test that needs known content fills it
// first.
CSampleBuffer& Samples()
{
    static CSampleBuffer samples;
    return samples;
}

// Scales to the same size. A failed ASSERT leaves this function alone: the failure is recorded and
// the caller goes on. The preview flag has no effect.
void InitGradientBuffer(int w, int h, bool preview)
{
    Q_UNUSED(preview);
    std::vector<unsigned short> image = Gradient(w, h);
    ASSERT_TRUE(Samples().Scale(image.data(), QSize(w, h), QSize(w, h)));
}
} // namespace PPTest
