// Device probe, set-up and program build on PoCL's CPU device.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MP_calc.h"
#include "ocl_testutil.h"
#include "opencl/openclmanager.h"

using ocltest::Captured;

namespace
{
// The device twins written so far; each later twin adds its name here with its parity test.
const std::vector<std::string> kTwins = {
    "MP_calcPixelChromaticAberration",
    "MP_calcPixelColorClouds",
    "MP_calcPixelColorIntensity",
    "MP_calcPixelColorSpaceConversion",
    "MP_calcPixelDeNoiseBanding",
    "MP_calcPixelDeNoiseLumHD",
    "MP_calcPixelDeNoiseMedian",
    "MP_calcPixelHDLumSharpen",
    "MP_calcPixelHDRlinear",
    "MP_calcPixelHDRloglinear",
    "MP_calcPixelHDRlumentropy",
    "MP_calcPixelHDRlumrgb",
    "MP_calcPixelHDRquadriclinear",
    "MP_calcPixelHDRsatlig",
    "MP_calcPixelLocalContrast",
    "MP_calcPixelReExposePicture",
    "MP_calcPixelRotate",
    "MP_calcPixelSyntheticExposePicture",
    "MP_calcPixelbwpoint",
};

// Both readers below set this flag, so a test can tell an init that failed after asking for the
// source from one that failed before reaching it.
bool g_readerCalled = false;
bool MissingSource(QByteArray*)
{
    g_readerCalled = true;
    return false;
}
// Returns true with text that cannot compile, so the failure has to come from the program build
// and not from the reading step.
bool BrokenSource(QByteArray* text)
{
    g_readerCalled = true;
    *text = "__kernel void MP_calcPixelBroken(const uint sizex) { this is not OpenCL C; }\n";
    return true;
}
} // namespace

TEST(OclDevice, SetUpChoosesPoclCpuDeviceAndStoresItsAllocationLimit)
{
    // The pointer is fetched only after destroy(), so set-up is tested on a new manager and not on
    // one that an earlier test left initialised.
    OpenCLManager::destroy();
    OpenCLManager* m = OpenCLManager::getInstance();
    OpenCLManager::setKernelSourceReader(nullptr);
    // Starts from a forced mode so that the 0 expected after set-up shows that setUpDevice()
    // cleared it.
    MP_UI_SetCalcForceMode(1);
    int result = -1;
    const std::string out = Captured([&] { result = m->setUpDevice(); });
    ASSERT_EQ(0, result) << out;
    EXPECT_NE(std::string::npos, out.find("libOpenCL.so.1 loaded"));
    EXPECT_NE(std::string::npos, out.find("Initializing OpenCL: CPU"));
    EXPECT_NE(std::string::npos, out.find("OpenCL init successful"));
    EXPECT_EQ(0, MP_UI_GetCalcForceMode());
    EXPECT_EQ(2, MP_UI_GetCalcMode());
    EXPECT_EQ(0.0, MP_UI_GetMaxMemAllocSize(3));

    // These two checks are fatal because the query below calls through the function pointer with
    // this device.
    ASSERT_NE(nullptr, m->device(2));
    ASSERT_NE(nullptr, ocltest::Extra().getDeviceInfo);
    cl_ulong maxAlloc = 0;
    ASSERT_EQ(0, ocltest::Extra().getDeviceInfo(m->device(2), CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(maxAlloc),
                                                &maxAlloc, nullptr));
    // The stored limit is 131072 bytes below what the device reports: a report of 1073741824 is
    // stored as 1073610752.
    EXPECT_EQ((double)maxAlloc - 131072.0, MP_UI_GetMaxMemAllocSize(2));
    EXPECT_FALSE(m->m_sOpenCLVersion.isEmpty());
    EXPECT_NE(nullptr, m->cpu_context);
    EXPECT_NE(nullptr, m->cpu_queue);
    EXPECT_EQ(nullptr, m->gpu_context);
}

TEST(OclDevice, ProbeOfAMissingGpuLeavesItsSizeZero)
{
    ASSERT_TRUE(ocltest::DeviceReady());
    OpenCLManager* m = OpenCLManager::getInstance();
    // A non-zero size is planted first; otherwise the 0 expected below could simply be left over
    // from set-up.
    MP_UI_SetMaxMemAllocSize(3, 12345.0);
    int result = 0;
    const std::string out = Captured([&] { result = m->setMaxMemAllocSize(3); });
    EXPECT_EQ(-1, result);
    EXPECT_EQ(0.0, MP_UI_GetMaxMemAllocSize(3));
    // 4 is the value of CL_DEVICE_TYPE_GPU, so the log shows which type the probe asked for.
    EXPECT_NE(std::string::npos, out.find("Device Type: 4"));
}

TEST(OclDevice, ProgramHoldsExactlyTheTwinsWrittenSoFar)
{
    ASSERT_TRUE(ocltest::DeviceReady());
    OpenCLManager* m = OpenCLManager::getInstance();
    std::vector<std::string> names = ocltest::KernelNames(m->cpu_program);
    // The program may list its kernels in any order, so they are sorted before comparing. kTwins
    // must therefore stay in byte order, where capitals come before small letters:
    // MP_calcPixelbwpoint is last. A missing and a surplus kernel both fail the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(kTwins, names);

    // Left out by the host's switches or never written: creating them fails.
    for (const char* name : {"MP_calcPixelSharpen", "MP_calcPixelHDRaverage"})
    {
        // Preset to success, so the check below passes only if the failed creation writes an error
        // code.
        cl_int err = CL_SUCCESS;
        cl_kernel kernel = ocltest::Extra().createKernel(m->cpu_program, name, &err);
        EXPECT_EQ(nullptr, kernel) << name;
        EXPECT_NE(CL_SUCCESS, err) << name;
        if (kernel)
            ocltest::Extra().releaseKernel(kernel);
    }
}

TEST(OclDevice, DefinitionLinesPutTheLastSwitchFirst)
{
    const QByteArray lines = OpenCLManager::kernelDefinitionLines();
    // The count notices a switch added or lost in the middle, which the checks of the first and
    // last lines cannot see.
    EXPECT_EQ(37, lines.count("#define "));
    EXPECT_TRUE(
        lines.startsWith("#define CL_DISABLE_PixelEnhance \r\n#define CL_DISABLE_PixelColorEnhance \r\n"));
    EXPECT_TRUE(lines.endsWith("#define CL_DISABLE_PixelRadialBlur \r\n#define CL_COMPILE_ALG_HDR \r\n"));
}

// A source that does not build or cannot be read makes init fail on the CPU device as well.
TEST(OclDevice, InitFailsForMissingOrBrokenSource)
{
    ASSERT_TRUE(ocltest::DeviceReady());
    OpenCLManager* m = OpenCLManager::getInstance();

    g_readerCalled = false;
    OpenCLManager::setKernelSourceReader(&MissingSource);
    int result = 0;
    std::string out = Captured([&] { result = m->init(2); });
    EXPECT_TRUE(g_readerCalled);
    EXPECT_EQ(-1, result);
    EXPECT_NE(std::string::npos, out.find("ERROR checkErr: MP_calc.cl (-1)\r\n")) << out;

    // Cleared again, or the true left by the first reader would satisfy the next check.
    g_readerCalled = false;
    OpenCLManager::setKernelSourceReader(&BrokenSource);
    out = Captured([&] { result = m->init(2); });
    EXPECT_TRUE(g_readerCalled);
    EXPECT_EQ(-1, result);
    // -11 is CL_BUILD_PROGRAM_FAILURE: the source was read and the compiler rejected it.
    EXPECT_NE(std::string::npos, out.find("ERROR checkBuildErr: clBuildProgram (-11)\r\n")) << out;
    EXPECT_NE(std::string::npos, out.find("error")) << out; // the compiler's log follows

    // Going back to the null reader shows that init can succeed after two failures, and leaves a
    // built program for the tests that follow.
    OpenCLManager::setKernelSourceReader(nullptr);
    out = Captured([&] { result = m->init(2); });
    EXPECT_EQ(0, result) << out;
}

TEST(OclDevice, InitRefusesAModeWhoseSizeIsZero)
{
    ASSERT_TRUE(ocltest::DeviceReady());
    // Without a new manager the context and program from DeviceReady() could still be set, and the
    // null checks below would say nothing about init.
    OpenCLManager::destroy();
    OpenCLManager* m = OpenCLManager::getInstance();
    const double size = MP_UI_GetMaxMemAllocSize(2);
    MP_UI_SetMaxMemAllocSize(2, 0.0);
    int result = 0;
    Captured([&] { result = m->init(2); });
    EXPECT_EQ(-1, result);
    EXPECT_EQ(nullptr, m->cpu_context);
    EXPECT_EQ(nullptr, m->cpu_program);
    // The size is kept outside the manager and later tests need it. The checks above are
    // non-fatal, so this line is reached even when one of them fails.
    MP_UI_SetMaxMemAllocSize(2, size);
}
