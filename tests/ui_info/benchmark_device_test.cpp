// The benchmark for real: its kernels run on the processor (mode 1) and through PoCL's processor
// device (mode 2) on the built-in strip, one tick per phase on the real clock moved to that phase.
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <cstring>

#include "benchmark_support.h"
#include "info_support.h"
#include "opencl/openclmanager.h"

namespace
{
using BenchmarkDevice = InfoHome;

// The unprocessed panel at column x0 as the run copies it.
std::vector<unsigned short> Unprocessed(const QImage& strip, int x0)
{
    std::vector<unsigned short> out(512 * 512 * 3, 0);
    const QImage rgb = strip.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
        {
            const QRgb c = rgb.pixel(x0 + x, y);
            unsigned short* o = &out[(static_cast<size_t>(y) * 512 + x) * 3];
            o[0] = static_cast<unsigned short>(qRed(c) << 8);
            o[1] = static_cast<unsigned short>(qGreen(c) << 8);
            o[2] = static_cast<unsigned short>(qBlue(c) << 8);
        }
    return out;
}

void RunEachPhase()
{
    const int force = MP_UI_GetCalcForceMode();
    const float quality = MP_UI_GetCalculationQuality();
    const float rate = MP_UI_GetKernelSampleRate();
    const float exponent = MP_UI_GetKernelExponent();
    const int adaptive = MP_UI_GetAdaptiveLumPerPixelMode();
    HDRBenchmarkWindow w(nullptr);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_FALSE(w.m_TestImage.isNull());
    ASSERT_EQ(w.m_TestImage.size(), QSize(2560, 512));
    // The strip's five panels differ.
    for (int k = 1; k < 5; ++k)
        EXPECT_NE(w.m_TestImage.copy(512 * (k - 1), 0, 512, 512), w.m_TestImage.copy(512 * k, 0, 512, 512)) << k;
    ASSERT_NE(w.m_pTimer, nullptr);
    w.m_pTimer->stop();

    for (int k = 0; k < 6; ++k)
    {
        // Phase k's start lies 100 ms back on the real clock.
        w.m_dStartTime = GUI::CKitClock::Now() - (k * 7500.0 + 100.0);
        const float ticks = k < 5 ? w.m_fPhaseTicks[k] : 0.0f;
        const int x0 = static_cast<int>(w.m_fScrollPos);
        w.calcView();
        const int read = k < 5 ? x0 : static_cast<int>(w.m_fScrollPos);
        const std::vector<unsigned short> before = Unprocessed(w.m_TestImage, read);
        EXPECT_NE(std::memcmp(before.data(), w.m_pImageBuffer, before.size() * sizeof(unsigned short)), 0)
            << "phase " << k << " left its panel unprocessed";
        if (k < 5)
        {
            EXPECT_EQ(w.m_fPhaseTicks[k], ticks + 1.0f) << k;
            EXPECT_GT(w.m_fPhaseTime[k], 0.0f) << k;
        }
    }
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(MP_UI_GetCalculationQuality(), quality);
    EXPECT_EQ(MP_UI_GetKernelSampleRate(), rate);
    EXPECT_EQ(MP_UI_GetKernelExponent(), exponent);
    EXPECT_EQ(MP_UI_GetAdaptiveLumPerPixelMode(), adaptive);
    // The dispatcher picks the device per call (the calculation mode is its choice); what it is forced
    // to stays.
    EXPECT_EQ(MP_UI_GetCalcForceMode(), force);
    EXPECT_EQ(MP_UI_GetShowExexcuteKernelOutput(), 1);
}
} // namespace

TEST_F(BenchmarkDevice, ProcessorRunsEveryPhase)
{
    const int mode = MP_UI_GetCalcMode();
    MP_UI_SetCalcMode(1);
    RunEachPhase();
    MP_UI_SetCalcMode(mode);
}

TEST_F(BenchmarkDevice, PoclDeviceRunsEveryPhase)
{
    if (!OpenCLManager::getInstance()->setUpCpuDevice())
    {
        const char* ci = std::getenv("CI");
        if (ci && std::strcmp(ci, "true") == 0)
            FAIL() << "no OpenCL platform in CI";
        GTEST_SKIP() << "no OpenCL platform";
    }
    const int mode = MP_UI_GetCalcMode();
    const int force = MP_UI_GetCalcForceMode();
    MP_UI_SetCalcMode(2);
    MP_UI_SetCalcForceMode(2);
    RunEachPhase();
    MP_UI_SetCalcMode(mode);
    MP_UI_SetCalcForceMode(force);
}
