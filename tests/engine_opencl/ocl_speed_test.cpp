// The kernel speed table: the decision, the start counter in kernel.ini under a temporary home
// directory, and a real measurement on PoCL's CPU device.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "MP_calc.h"
#include "fresh_ini.h"
#include "kernels/MP_params.h"
#include "kernels/MP_registry.h"
#include "ocl_testutil.h"
#include "opencl/openclmanager.h"

using ocltest::Captured;

namespace
{
// Entry i here and entry i of kFlags belong to the same kernel, and WriteIni and the checks pair
// them by index alone. A kernel added, removed or moved in one list must change in the other too.
// One test also picks out index 13 by number.
const char* const kKeys[14] = {
    "forceCPU_MP_calcPixelReExposePicture",   "forceCPU_MP_calcPixelSyntheticExposePicture",
    "forceCPU_MP_calcPixelColorIntensity",    "forceCPU_MP_calcPixelDeNoiseMedian",
    "forceCPU_MP_calcPixelSharpen",           "forceCPU_MP_calcPixelColorSpaceConversion",
    "forceCPU_MP_calcPixelDeNoiseLumHD",      "forceCPU_MP_calcPixelHDLumSharpen",
    "forceCPU_MP_calcPixelHDRlumentropy",     "forceCPU_MP_calcPixelHDRlumrgb",
    "forceCPU_MP_calcPixelHDRlinear",         "forceCPU_MP_calcPixelHDRloglinear",
    "forceCPU_MP_calcPixelHDRquadriclinear",  "forceCPU_MP_calcPixelHDRsatlig"};
int* const kFlags[14] = {
    &forceCPU_MP_calcPixelReExposePicture,  &forceCPU_MP_calcPixelSyntheticExposePicture,
    &forceCPU_MP_calcPixelColorIntensity,   &forceCPU_MP_calcPixelDeNoiseMedian,
    &forceCPU_MP_calcPixelSharpen,          &forceCPU_MP_calcPixelColorSpaceConversion,
    &forceCPU_MP_calcPixelDeNoiseLumHD,     &forceCPU_MP_calcPixelHDLumSharpen,
    &forceCPU_MP_calcPixelHDRlumentropy,    &forceCPU_MP_calcPixelHDRlumrgb,
    &forceCPU_MP_calcPixelHDRlinear,        &forceCPU_MP_calcPixelHDRloglinear,
    &forceCPU_MP_calcPixelHDRquadriclinear, &forceCPU_MP_calcPixelHDRsatlig};

// Every test runs with HOME in a fresh temporary directory and puts the flags back to 0.
class KernelSpeed : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        const char* home = std::getenv("HOME");
        // An unset HOME is kept apart from an empty one, so TearDown can restore either state. The
        // value is copied into a std::string because the pointer from getenv may no longer hold
        // after the setenv below.
        m_hadHome = home != nullptr;
        if (home)
            m_oldHome = home;
        setenv("HOME", m_home.path().toLocal8Bit().constData(), 1);
        ResetFlags();
    }
    void TearDown() override
    {
        if (m_hadHome)
            setenv("HOME", m_oldHome.c_str(), 1);
        else
            unsetenv("HOME");
        ResetFlags();
        // These settings are global and outlive the fixture. The start-up test, for one, leaves
        // the pack size at 4096, which the next test would otherwise inherit.
        MP_UI_SetCalcForceMode(0);
        MP_UI_SetShowExexcuteKernelOutput(1);
        MP_UI_SetPixelPerKernelPack(8192);
    }
    static void ResetFlags()
    {
        // The counter is cleared apart from the loop because it is a count of starts, not one of
        // the fourteen flags.
        forceCPU_MP_loaded = 0;
        for (int* f : kFlags)
            *f = 0;
    }
    // Built from the temporary directory without asking the manager, so the path test compares two
    // separate derivations.
    QString IniPath() const { return m_home.path() + "/Lumivex Halvero Pro/kernel.ini"; }
    // Bit i of setFlags becomes the value of kKeys[i], so 0x3FFF sets all fourteen. QSettings
    // writes its pending values when it is destroyed, so the file is complete once this returns.
    void WriteIni(unsigned counter, int setFlags)
    {
        QDir().mkpath(m_home.path() + "/Lumivex Halvero Pro");
        QSettings s(IniPath(), QSettings::IniFormat);
        s.setValue("forceCPU_MP_loaded", counter);
        for (int i = 0; i < 14; ++i)
            s.setValue(kKeys[i], (setFlags >> i) & 1);
    }
    QVariant IniValue(const char* key) const { return FreshIniValue(IniPath(), QLatin1String(key)); }

    // gtest builds a new fixture object for each test, so no test sees another's kernel.ini. The
    // directory is removed with the object, after TearDown has put HOME back.
    QTemporaryDir m_home;
    std::string m_oldHome;
    bool m_hadHome = false;
};
} // namespace

TEST(KernelSpeedDecision, CpuWinsBelowTheSinglePrecisionThreshold)
{
    struct Case
    {
        double cpu, extra, device;
        bool cpuWins;
    };
    // The processor's time plus the extra is set against the device's: 0.5 + 0.47 gives 0.97 and
    // wins, 0.5 + 0.49 gives 0.99 and loses. 0.98 must still win: 0.98f is about 0.98000002, just
    // above the double 0.98, so a strict comparison with the float lets it through. 0 / 0 is NaN,
    // which compares false and leaves the kernel on the device.
    const Case cases[] = {
        {0.97, 0.0, 1.0, true},  {0.98, 0.0, 1.0, true},   {0.99, 0.0, 1.0, false},
        {0.0, 0.0, 0.0, false},  {0.5, 0.49, 1.0, false},  {0.5, 0.47, 1.0, true},
        {3.0, 0.0, 0.0, false}, // the device took no measurable time: the ratio is infinite
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenCLManager::kernelSpeedCpuWins(c.cpu, c.extra, c.device), c.cpuWins)
            << c.cpu << " + " << c.extra << " / " << c.device;
}

TEST_F(KernelSpeed, TablePathIsInTheUserDataFolder)
{
    EXPECT_EQ(OpenCLManager::kernelSpeedFilePath(), IniPath());
}

TEST_F(KernelSpeed, NoFileMeansMeasure)
{
    // False tells the caller to measure. The lookup must not create the file either.
    EXPECT_FALSE(OpenCLManager::getInstance()->kernelSpeedFromSettings());
    EXPECT_FALSE(QFile::exists(IniPath()));
}

TEST_F(KernelSpeed, CounterBelowTwentyLoadsFlagsAndAdvances)
{
    // Bits 0, 1, 3, 4, 6, 9, 11 and 13 are set, so a key list shifted by one place against the
    // flags fails the loop below.
    const int pattern = 0x2A5B; // a different bit for every other flag
    // 18 is the highest stored count that still loads. The advance to 19 must show both in the
    // global and in the file.
    WriteIni(18, pattern);
    ASSERT_TRUE(OpenCLManager::getInstance()->kernelSpeedFromSettings());
    EXPECT_EQ(forceCPU_MP_loaded, 19);
    EXPECT_EQ(IniValue("forceCPU_MP_loaded").toUInt(), 19u);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(*kFlags[i], (pattern >> i) & 1) << kKeys[i];
}

TEST_F(KernelSpeed, CounterNineteenMeasuresAgainAndLeavesTheFile)
{
    WriteIni(19, 0x3FFF);
    // Starting from 7 shows that the 0 expected below is really written. The file has every flag
    // set, so a flag loaded by mistake would show too.
    forceCPU_MP_loaded = 7;
    EXPECT_FALSE(OpenCLManager::getInstance()->kernelSpeedFromSettings());
    EXPECT_EQ(forceCPU_MP_loaded, 0);
    EXPECT_EQ(IniValue("forceCPU_MP_loaded").toUInt(), 19u);
    for (int* f : kFlags)
        EXPECT_EQ(*f, 0); // not loaded
}

TEST_F(KernelSpeed, ForeignCounterOrMissingKeysAreHandled)
{
    // A counter that is no number reads as 0; missing flag keys read as 0.
    QDir().mkpath(m_home.path() + "/Lumivex Halvero Pro");
    {
        // Written by hand because WriteIni always stores a numeric counter and all fourteen keys.
        // The enclosing block closes the file, so its bytes are on disk before the manager reads
        // it.
        QFile f(IniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("forceCPU_MP_loaded=abc\nforceCPU_MP_calcPixelSharpen=1\n");
    }
    ASSERT_TRUE(OpenCLManager::getInstance()->kernelSpeedFromSettings());
    EXPECT_EQ(forceCPU_MP_loaded, 1);
    EXPECT_EQ(forceCPU_MP_calcPixelSharpen, 1);
    EXPECT_EQ(forceCPU_MP_calcPixelDeNoiseMedian, 0);
    // A counter far beyond the cycle is due at once rather than never.
    WriteIni(4000000000u, 0);
    // 4000000000 does not fit a signed 32-bit int; wrapped, it would be -294967296 and pass as
    // below twenty. The comparison therefore has to treat it as the large number it is.
    EXPECT_FALSE(OpenCLManager::getInstance()->kernelSpeedFromSettings());
    EXPECT_EQ(forceCPU_MP_loaded, 0);
}

TEST_F(KernelSpeed, ToSettingsWritesCounterAndFourteenFlags)
{
    forceCPU_MP_loaded = 5;
    forceCPU_MP_calcPixelHDRsatlig = 1;
    OpenCLManager::getInstance()->kernelSpeedToSettings();
    ASSERT_TRUE(QFile::exists(IniPath()));
    EXPECT_EQ(IniValue("forceCPU_MP_loaded").toUInt(), 5u);
    for (int i = 0; i < 14; ++i)
    {
        ASSERT_TRUE(IniValue(kKeys[i]).isValid()) << kKeys[i];
        EXPECT_EQ(IniValue(kKeys[i]).toInt(), i == 13 ? 1 : 0) << kKeys[i];
    }
    // A key stored under a section would appear here as a child group, and the lookups by bare
    // name would miss it.
    QSettings s(IniPath(), QSettings::IniFormat);
    EXPECT_TRUE(s.childGroups().isEmpty()); // all keys at the top level
}

namespace
{
// Run right after a measurement (which costs seconds under the sanitizers, so it is done once).
void StoredFlagDecidesWhereTheKernelRunsAndDeviceStillMatches()
{
    // Needs the caller to have the device set up and the force mode at 0, since a forced mode
    // would hide the effect of the flags.
    OpenCLManager* m = OpenCLManager::getInstance();

    const unsigned w = 1000, h = 1000;
    std::vector<unsigned short> src(static_cast<size_t>(w) * h * 3);
    uint32_t seed = 9;
    for (unsigned short& s : src)
    {
        // A linear congruential step on wrapping unsigned arithmetic; the fixed seed gives the
        // same image each time. The upper 16 bits are taken because the low bits of such a
        // generator repeat after short periods.
        seed = seed * 1664525u + 1013904223u;
        s = static_cast<unsigned short>(seed >> 16);
    }
    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    params.loopstep = 1;
    params.previewscalingfactor = 1.0f;
    params.kernel_exponent = 1.0f;
    params.p[0][0] = 0.5f;
    params.p[1][0] = 0.7f;

    auto run = [&](const char* name, std::vector<unsigned short>& out)
    {
        // Each run gets its own copy of the source, so a kernel that writes to its input cannot
        // disturb the next run.
        std::vector<unsigned short> in = src;
        out.assign(src.size(), 0);
        return Captured(
            [&]
            {
                m->executeKernel(name, w, h, reinterpret_cast<float*>(in.data()),
                                 reinterpret_cast<float*>(out.data()), 6, 6, &params, -1, 0.0f, 0.0f);
            });
    };
    std::vector<unsigned short> a, b;
    // Only the flag changes between these two runs, so the path named in the log shows that the
    // flag alone moves the kernel.
    forceCPU_MP_calcPixelDeNoiseMedian = 1;
    EXPECT_NE(run("MP_calcPixelDeNoiseMedian", a).find("MP_calcPixelDeNoiseMedian/CPU/"), std::string::npos);
    forceCPU_MP_calcPixelDeNoiseMedian = 0;
    EXPECT_NE(run("MP_calcPixelDeNoiseMedian", b).find("MP_calcPixelDeNoiseMedian/OCL_CPU/"), std::string::npos);

    // After the measurement's 700 x 700 and 500 x 500 runs a whole-image device run is still right.
    forceCPU_MP_calcPixelReExposePicture = 0;
    std::vector<unsigned short> dev, cpu;
    EXPECT_NE(run("MP_calcPixelReExposePicture", dev).find("/OCL_CPU/"), std::string::npos);
    MP_UI_SetCalcForceMode(1);
    run("MP_calcPixelReExposePicture", cpu);
    MP_UI_SetCalcForceMode(0);
    ASSERT_EQ(dev.size(), cpu.size());
    size_t off = 0;
    // Counts the samples that differ by more than 1, so a failure reports one total instead of up
    // to three million lines.
    for (size_t i = 0; i < dev.size(); ++i)
        off += std::abs(static_cast<int>(dev[i]) - static_cast<int>(cpu[i])) > 1;
    EXPECT_EQ(off, 0u);
}
} // namespace

TEST_F(KernelSpeed, StartUpStepMeasuresOnPoclAndStoresTheTable)
{
    ASSERT_TRUE(ocltest::DeviceReady()); // fails, not skips, without a platform
    OpenCLManager* m = OpenCLManager::getInstance();
    // The pack size of 4096 and the loglinear flag of 1 are planted values that the step has to
    // overwrite; the checks below expect 8192 and 0.
    MP_UI_SetPixelPerKernelPack(4096);
    forceCPU_MP_calcPixelHDRloglinear = 1;
    const std::string log = Captured([&] { m->setUpKernelSpeeds(0); });

    for (const char* line :
         {"Checking kernel specific execution speeds\r\n", "Calulating GPU buffer copy time ...\r\n",
          "Time with Buffercopy: ", "Time without Buffercopy: ", "Time Buffercopy: ", "compareKernelSpeeds: ",
          "Calculating PixelPerKernelPack\r\n", "MaxPixelPerKernelPack: 8192\r\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    for (const char* name :
         {"MP_calcPixelReExposePicture --> ", "MP_calcPixelSyntheticExposePicture --> ",
          "MP_calcPixelDeNoiseMedian --> ", "MP_calcPixelSharpen --> ", "MP_calcPixelColorSpaceConversion --> ",
          "MP_calcPixelHDRlumentropy --> ", "MP_calcPixelHDRlumrgb --> ", "MP_calcPixelHDRlinear --> ",
          "MP_calcPixelHDRquadriclinear --> ", "MP_calcPixelHDRsatlig --> ", "MP_calcPixelDeNoiseLumHD --> "})
        EXPECT_EQ(ocltest::CountOccurrences(log, name), 1) << name;
    // This kernel is not timed, so its flag must end at 0 whatever it held before.
    EXPECT_EQ(log.find("MP_calcPixelHDRloglinear --> "), std::string::npos);
    EXPECT_EQ(ocltest::CountOccurrences(log, "_____________________________________________________________\r\n"),
              3);

    EXPECT_EQ(forceCPU_MP_calcPixelHDRloglinear, 0);
    // MP_calcPixelHDLumSharpen takes over the result of the DeNoiseLumHD measurement.
    EXPECT_EQ(forceCPU_MP_calcPixelHDLumSharpen, forceCPU_MP_calcPixelDeNoiseLumHD);
    // Measuring must leave no forced mode, silenced log or kept result behind for later runs.
    EXPECT_EQ(MP_UI_GetCalcForceMode(), 0);
    EXPECT_EQ(MP_UI_GetShowExexcuteKernelOutput(), 1);
    EXPECT_EQ(MP_UI_GetPixelPerKernelPack(), 8192);
    EXPECT_FALSE(m->hasKeptResult());

    ASSERT_TRUE(QFile::exists(IniPath()));
    EXPECT_EQ(IniValue("forceCPU_MP_loaded").toUInt(), 0u);
    for (int i = 0; i < 14; ++i)
    {
        ASSERT_TRUE(IniValue(kKeys[i]).isValid()) << kKeys[i];
        // Compared with the flags in memory rather than fixed values, since which side wins
        // depends on the machine.
        EXPECT_EQ(IniValue(kKeys[i]).toInt(), *kFlags[i]) << kKeys[i];
    }

    // The next start loads what was stored and measures nothing.
    ResetFlags();
    // With the flags cleared, this call acts as a new start: the stored counter goes from 0 to 1,
    // and the pack size is still reported although nothing is timed.
    const std::string second = Captured([&] { m->setUpKernelSpeeds(0); });
    EXPECT_EQ(second.find("Checking kernel specific"), std::string::npos);
    EXPECT_NE(second.find("MaxPixelPerKernelPack: 8192"), std::string::npos);
    EXPECT_EQ(IniValue("forceCPU_MP_loaded").toUInt(), 1u);

    // A failed device set-up leaves everything alone.
    MP_UI_SetPixelPerKernelPack(4096);
    // Empty output and the planted 4096 show that a negative set-up result ends the step before it
    // changes anything.
    EXPECT_EQ(Captured([&] { m->setUpKernelSpeeds(-1); }), "");
    EXPECT_EQ(MP_UI_GetPixelPerKernelPack(), 4096);

    StoredFlagDecidesWhereTheKernelRunsAndDeviceStillMatches();
}


// The timed runs print no log lines of their own, yet in a thousand checks another thread reading the
// log switch never finds it off (it used to be switched off and on around each check); the switch is
// on afterwards.
TEST_F(KernelSpeed, TimedRunsAreQuietWithoutSwitchingTheLogOffForOtherThreads)
{
    ASSERT_TRUE(ocltest::DeviceReady());
    OpenCLManager* m = OpenCLManager::getInstance();
    constexpr int kSide = 16;
    std::vector<unsigned short> src(kSide * kSide * 3, 20000), dst(src.size(), 0);
    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    params.p[0][0] = 0.4f;
    params.previewscalingfactor = 1.0f;
    MP_UI_SetShowExexcuteKernelOutput(1);
    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, switchedOff{0};
    // Nothing between here and the join may leave the test early, such as an ASSERT: destroying a
    // thread that is still joinable ends the whole process.
    std::thread reader(
        [&]
        {
            while (!done.load())
            {
                if (MP_UI_GetShowExexcuteKernelOutput() != 1)
                    ++switchedOff;
                ++reads;
            }
        });
    const std::string log = Captured(
        [&]
        {
            for (int round = 0; round < 1000; ++round)
                m->checkKernelSpeed("MP_calcPixelColorIntensity", kSide, kSide,
                                    reinterpret_cast<float*>(src.data()), reinterpret_cast<float*>(dst.data()), 6,
                                    6, &params, true, true, 0.0);
        });
    done = true;
    // The join comes before the counters are read, so the totals are final.
    reader.join();
    EXPECT_EQ(switchedOff.load(), 0) << "of " << reads.load() << " reads";
    // One result line per round proves that all thousand checks ran; the next check proves that
    // their runs printed no timing lines.
    EXPECT_EQ(ocltest::CountOccurrences(log, "MP_calcPixelColorIntensity --> "), 1000);
    EXPECT_EQ(log.find(" ms MP_calcPixelColorIntensity/"), std::string::npos);
    EXPECT_EQ(MP_UI_GetShowExexcuteKernelOutput(), 1);
}
