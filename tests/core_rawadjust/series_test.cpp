// Developing a whole series, and the chain on the real kernels at several thread counts and on the
// OpenCL device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "COptions.h"
#include "CExposureSeries.h"
#include "MP_calc.h"
#include "opencl/openclmanager.h"
#include "rawadjust_support.h"
#include "sampling/MP_zoom.h"

using namespace RawAdjustTest;
using V = SRawModuleData;

namespace
{
CExposure* MakeExposure(unsigned w, unsigned h, unsigned pw, unsigned ph, int seed)
{
    auto* e = new CExposure();
    e->m_uiWidth = w;
    e->m_uiHeight = h;
    e->m_uiPreviewWidth = pw;
    e->m_uiPreviewHeight = ph;
    if (!e->CreateBuffer())
    {
        delete e;
        return nullptr;
    }
    const std::vector<unsigned short> p = TestPicture(w, h);
    for (size_t i = 0; i < p.size(); ++i)
        e->m_pusBuffer[i] = static_cast<unsigned short>(p[i] / (seed + 1));
    std::fill(e->m_pusPreviewBuffer, e->m_pusPreviewBuffer + size_t(pw) * ph * 3, 7);
    return e;
}

// The typical record of a developed photograph.
SRawModuleData Typical()
{
    SRawModuleData d = Defaults();
    d.SetValue(V::eDENOISE_NOISE, 0.3f);
    d.SetValue(V::eDENOISE_COLORCLOUDS, 0.4f);
    d.SetValue(V::eDENOISE_SHARPEN, 0.3f);
    d.SetValue(V::eDETAIL_CLARITY, 0.2f);
    d.SetValue(V::eCOLOR_ABERRATION, 0.3f);
    d.SetValue(V::eWHITEBALANCE_TEMPERATURE, 0.42f);
    d.SetValue(V::eDISTORTION_LENS, 0.55f);
    return d;
}

std::vector<unsigned short> Develop(const SRawModuleData& d, unsigned w, unsigned h)
{
    CExposureSeries series;
    series.m_uiWidth = w;
    series.m_uiHeight = h;
    std::vector<unsigned short> buffer = TestPicture(w, h);
    testing::internal::CaptureStdout();
    series.CalcRAWAdjustOnBuffer(d.sData, w, h, buffer.data(), buffer.data(), -1, 0.0f, 1.0f, 1.0f);
    testing::internal::GetCapturedStdout();
    return buffer;
}
} // namespace

TEST(RawDevelopSeries, RealExposuresInPlaceThenSynthetics)
{
    CCountingHost host;
    const bool previewMode = COptions::getInstance()->m_bPreviewMode;
    COptions::getInstance()->m_bPreviewMode = true;
    CExposureSeries series;
    series.m_uiWidth = 48;
    series.m_uiHeight = 32;
    series.m_uiPreviewWidth = 24;
    series.m_uiPreviewHeight = 16;
    CExposure* real[3];
    for (int i = 0; i < 3; ++i)
    {
        real[i] = MakeExposure(48, 32, 24, 16, i);
        series.m_vecExposures.append(real[i]);
    }
    real[1]->m_bMaster = true;
    series.m_pMaster = real[1];
    CExposure* synth[2];
    for (int i = 0; i < 2; ++i)
    {
        synth[i] = MakeExposure(48, 32, 24, 16, 5);
        synth[i]->m_bSynthetic = true;
        synth[i]->m_fExposureValue = i == 0 ? 0.3f : 0.7f;
        series.m_vecExposures.insert(i == 0 ? 1 : 3, synth[i]);
    }
    const std::vector<unsigned short> original(real[0]->m_pusBuffer, real[0]->m_pusBuffer + 48 * 32 * 3);
    const SRawModuleData d = Typical();
    CCallRecorder recorder(true);
    testing::internal::CaptureStdout();
    series.CalcRAWAdjust(d.sData);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(series.m_iRawAdjustCalls, 1);

    QStringList titles;
    QVector<float> progress;
    for (const SProgressPost& p : host.Posts())
    {
        if (p.eKind == SProgressPost::Title)
            titles << p.strText;
        if (p.eKind == SProgressPost::Progress && p.iCategory == 22)
            progress << p.fProgress;
    }
    EXPECT_EQ(titles, (QStringList{"RAW-Entwicklung 1/3", "RAW-Entwicklung 1/3", "RAW-Entwicklung 2/3",
                                   "RAW-Entwicklung 2/3", "RAW-Entwicklung 3/3", "RAW-Entwicklung 3/3"}));
    ASSERT_EQ(progress.size(), 3);
    EXPECT_FLOAT_EQ(progress[2], 1.0f);
    EXPECT_NE(out.find("RAW-Adjust 3/3: "), std::string::npos);
    // Only the real exposures ran the chain: eight stages each, on their full-size buffers.
    const std::vector<SCall> calls = recorder.Calls();
    ASSERT_EQ(calls.size(), 24u);
    EXPECT_EQ(calls[0].uiWidth, 48u);
    EXPECT_EQ(calls[8].iCategory, 22);
    EXPECT_NEAR(calls[8].fStart, 1.0f / 3.0f, 1e-6f);
    // The first exposure is the chain's result on its own, its preview rescaled from it.
    CExposureSeries alone;
    alone.m_uiWidth = 48;
    alone.m_uiHeight = 32;
    std::vector<unsigned short> expected = original;
    testing::internal::CaptureStdout();
    alone.CalcRAWAdjustOnBuffer(d.sData, 48, 32, expected.data(), expected.data(), -1, 0, 1, 1);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), real[0]->m_pusBuffer));
    std::vector<unsigned short> preview(24 * 16 * 3);
    MP_MT_zoomPreviewPicture(real[0]->m_pusBuffer, preview.data(), 24, 16, 24, 48, 32, 0, 0, 48, 32);
    EXPECT_TRUE(std::equal(preview.begin(), preview.end(), real[0]->m_pusPreviewBuffer));
    // The synthetic exposures were rebuilt from the developed master.
    for (int i = 0; i < 2; ++i)
    {
        CExposure reference;
        ASSERT_TRUE(reference.Synthetic(real[1], synth[i]->m_fExposureValue, true));
        EXPECT_TRUE(std::equal(reference.m_pusPreviewBuffer, reference.m_pusPreviewBuffer + 24 * 16 * 3,
                               synth[i]->m_pusPreviewBuffer))
            << i;
    }
    COptions::getInstance()->m_bPreviewMode = previewMode;
}

TEST(RawDevelopSeries, EmptySeriesAndExposureWithoutBuffer)
{
    CCountingHost host;
    CExposureSeries series;
    CCallRecorder recorder(false);
    series.CalcRAWAdjust(Typical().sData);
    EXPECT_TRUE(recorder.Calls().empty());
    auto* e = new CExposure(); // counted, not developed
    series.m_vecExposures.append(e);
    testing::internal::CaptureStdout();
    series.CalcRAWAdjust(Typical().sData);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(recorder.Calls().empty());
    EXPECT_TRUE(host.Posts().size() >= 3);
}

TEST(RawRealKernels, OneResultAtEveryThreadCount)
{
    const int threads = MP_UI_GetIdealThreadCount();
    const SRawModuleData d = Typical();
    MP_UI_SetIdealThreadCount(1);
    const std::vector<unsigned short> one = Develop(d, 256, 256);
    EXPECT_NE(one, TestPicture(256, 256));
    for (int n : {2, 8})
    {
        MP_UI_SetIdealThreadCount(n);
        EXPECT_EQ(Develop(d, 256, 256), one) << n << " threads";
    }
    MP_UI_SetIdealThreadCount(threads);
}

TEST(RawRealKernels, DeviceTwinsAgreeWithTheProcessor)
{
    if (!OpenCLManager::getInstance()->setUpCpuDevice())
    {
        const char* ci = std::getenv("CI");
        if (ci && std::strcmp(ci, "true") == 0)
            FAIL() << "no OpenCL platform in CI";
        GTEST_SKIP() << "no OpenCL platform";
    }
    const SRawModuleData d = Typical();
    const int mode = MP_UI_GetCalcMode();
    const int force = MP_UI_GetCalcForceMode();
    MP_UI_SetCalcMode(1);
    MP_UI_SetCalcForceMode(1);
    const std::vector<unsigned short> cpu = Develop(d, 256, 256);
    MP_UI_SetCalcMode(2);
    MP_UI_SetCalcForceMode(2);
    const std::vector<unsigned short> device = Develop(d, 256, 256);
    MP_UI_SetCalcMode(mode);
    MP_UI_SetCalcForceMode(force);
    // The device computes in its own float order and precision: every sample within 1/64 of the full
    // range, on average within 1/1024. The aberration twin differs most (worst about 900, mean about 37
    // on this picture); the other stages stay within 40.
    int worst = 0;
    double sum = 0.0;
    for (size_t i = 0; i < cpu.size(); ++i)
    {
        const int d = std::abs(int(cpu[i]) - int(device[i]));
        worst = std::max(worst, d);
        sum += d;
    }
    const double mean = sum / static_cast<double>(cpu.size());
    std::printf("device difference: worst %d, mean %.2f\n", worst, mean);
    EXPECT_LE(worst, 1024);
    EXPECT_LE(mean, 64.0);
    EXPECT_NE(device, TestPicture(256, 256));
}
