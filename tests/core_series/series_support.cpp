/*
 * Provides the engine start, the seeded exposures and the global reset that the series tests build
 * on. A global test environment starts the engine before the first test and releases it after the
 * last. MakeExposure fills buffers by formula and Pixels copies them out, so a test can compare
 * contents before and after an operation. Messages and LevelOf read the posts recorded by the
 * headless host, which ResetHost clears.
 */
#include "series_support.h"

#include <gtest/gtest.h>

#include <cstring>

#include "host/COptions.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "sanitizer/asan_options.h"

namespace SeriesTest
{
namespace
{
class CEngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { MP_UI_Init("", 2); }
    void TearDown() override { MP_UI_Release(); }
};

// Registered during static initialization, so it is in place before the tests run. GoogleTest
// takes ownership of the object, so it must not be deleted here.
const ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new CEngineEnvironment);
} // namespace

// Returns null when the buffers cannot be created. Otherwise the caller owns the exposure until a
// series takes it.
CExposure* MakeExposure(unsigned w, unsigned h, unsigned pw, unsigned ph, float luminance, int seed)
{
    CExposure* e = new CExposure();
    e->m_uiWidth = w;
    e->m_uiHeight = h;
    e->m_uiPreviewWidth = pw;
    e->m_uiPreviewHeight = ph;
    if (!e->CreateBuffer())
    {
        delete e;
        return nullptr;
    }
    // The factor 7919 is odd, so values repeat only after 65536 entries, and the 144 values of an
    // 8 x 6 image all differ. A misplaced pixel therefore shows. The seed shifts the pattern:
    // entry 0 is 39193 for seed 1.
    for (size_t i = 0; i < size_t(w) * h * 3; ++i)
        e->m_pusBuffer[i] = static_cast<unsigned short>((i * 7919u + unsigned(seed) * 104729u) & 0xFFFFu);
    for (size_t i = 0; i < size_t(pw) * ph * 3; ++i)
        e->m_pusPreviewBuffer[i] = static_cast<unsigned short>((i * 31u + unsigned(seed) * 977u) & 0xFFFFu);
    // Entry 0 is 37 for seed 1 and the next is 650, so tests that expect a cleared map start from
    // one that is not zero.
    for (size_t i = 0; i < size_t(w) * h; ++i)
        e->m_psManualWeightMap[i] = static_cast<short>((i * 613u + unsigned(seed) * 37u) & 0xFFFFu);
    e->m_bManualMapZero = false; // written here, as every writer of the map says
    for (size_t i = 0; i < size_t(pw) * ph; ++i)
        e->m_psPreviewManualWeightMap[i] = static_cast<short>(i * 3u + unsigned(seed));
    e->m_fAvgLuminance = luminance;
    // Only a name, such as img2.tif for seed 2. No file is written, and the toggle test relies on
    // a reload failing.
    e->m_strFileName = QStringLiteral("img%1.tif").arg(seed);
    return e;
}

// Needs all four buffers present and as large as the size fields say, since the ranges are read
// without checks. The size_t casts keep the products from overflowing in 32 bits.
SPixels Pixels(const CExposure* e)
{
    SPixels p;
    p.w = e->m_uiWidth;
    p.h = e->m_uiHeight;
    p.pw = e->m_uiPreviewWidth;
    p.ph = e->m_uiPreviewHeight;
    p.image.assign(e->m_pusBuffer, e->m_pusBuffer + size_t(p.w) * p.h * 3);
    p.manual.assign(e->m_psManualWeightMap, e->m_psManualWeightMap + size_t(p.w) * p.h);
    p.preview.assign(e->m_pusPreviewBuffer, e->m_pusPreviewBuffer + size_t(p.pw) * p.ph * 3);
    p.previewManual.assign(e->m_psPreviewManualWeightMap, e->m_psPreviewManualWeightMap + size_t(p.pw) * p.ph);
    return p;
}

QStringList Messages(int category)
{
    QStringList out;
    for (const SProgressPost& p : HeadlessHostServices()->Posts())
    {
        if (p.eKind == SProgressPost::Message && (category < 0 || p.iCategory == category))
            out << p.strText;
    }
    return out;
}

// Matches any part of the text, case-sensitively, so a short text may hit an earlier message than
// the one meant.
int LevelOf(const QString& text)
{
    for (const SProgressPost& p : HeadlessHostServices()->Posts())
    {
        if (p.eKind == SProgressPost::Message && p.strText.contains(text))
            return p.iLevel;
    }
    return -1;
}

// Every setting a test changes globally must be put back here, or it leaks into the tests that
// follow.
void ResetHost()
{
    HeadlessHostServices()->Clear();
    DocumentSettings()->SetRawDev(SRawDevSettings());
    SetHostServices(nullptr);
    COptions::getInstance()->m_bPreviewMode = true;
    COptions::getInstance()->m_bRealTimeMode = true;
    MP_UI_SetUseMultithreadingMode(1);
    MP_UI_SetBufferCompressionMode(0);
    MP_UI_SetCompressionLevel(1);
    // Static, so it would outlive the series of the test that set it and make later reserves fail.
    CExposureSeries::sm_bFailReserveForTesting = false;
}
} // namespace SeriesTest

// Impossible sizes are tested: the sanitizer hands back null for them as the plain allocator does.
extern "C" const char* __asan_default_options()
{
    // The macro must expand to a string literal, because the two adjacent literals are joined at
    // compile time. The leading colon separates the added option from those before it.
    return HALVERO_ASAN_DEFAULT_OPTIONS ":allocator_may_return_null=1";
}
