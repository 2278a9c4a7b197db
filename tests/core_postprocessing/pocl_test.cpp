// The chain on PoCL's CPU device: with the computed transfer flags the image stays on the device
// between device kernels, and the result has the bytes of a run that transfers around every call.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "MP_calc.h"
#include "opencl/openclmanager.h"
#include "pp_support.h"

using namespace PPTest;

namespace
{
// Stays true once a call has seen a kept result, as the result need not be there at the first or
// last kernel.
bool g_sawKept = false;

// Looks at the device as each kernel is about to run. Returning true lets the kernel run, which
// the comparison of the bytes needs.
bool NoteKept(const SPostProcessingCall&)
{
    g_sawKept = g_sawKept || OpenCLManager::getInstance()->hasKeptResult();
    return true;
}

bool SetUpDevice()
{
    return OpenCLManager::getInstance()->setUpCpuDevice();
}

// Refills the shared buffer before the run, so both runs start from the same gradient, and returns
// a copy of its 64 * 48 * 3 = 9216 values, which the next run would overwrite.
std::vector<unsigned short> RunOnDevice(CPostProcessing& pp, bool always)
{
    SetPostProcessingAlwaysTransfer(always);
    InitGradientBuffer(64, 48, false);
    pp.Process(Samples(), 64, 48, false);
    // The switch is global; it goes back to the computed flags for whatever runs next.
    SetPostProcessingAlwaysTransfer(false);
    const unsigned short* b = Samples().Data();
    return std::vector<unsigned short>(b, b + 64 * 48 * 3);
}
} // namespace

TEST(PostProcessingDevice, KeptChainGivesTheBytesOfFullTransfers)
{
    if (!SetUpDevice())
    {
        const char* ci = std::getenv("CI");
        // A CI run without a device fails here, so that the test cannot drop out unnoticed;
        // elsewhere it is skipped.
        if (ci && std::strcmp(ci, "true") == 0)
            FAIL() << "no OpenCL platform in CI";
        GTEST_SKIP() << "no OpenCL platform";
    }
    CHostScope scope;
    // CHostScope does not restore these two modes, so the test saves them and sets them back
    // itself.
    const int mode = MP_UI_GetCalcMode();
    const int force = MP_UI_GetCalcForceMode();
    MP_UI_SetCalcMode(2);
    MP_UI_SetCalcForceMode(2);
    MP_UI_SetAdaptiveLumPerPixelMode(0);
    CPostProcessing pp;
    AddOperator(pp, "MP_calcPixelLocalContrast", {0.5f, 0.5f});
    AddOperator(pp, "MP_calcPixelDeNoiseMedian", {0.5f});
    AddOperator(pp, "MP_calcPixelHDLumSharpen", {0.5f, 0.5f});
    AddOperator(pp, "MP_calcPixelColorIntensity", {0.9f});
    const std::vector<unsigned short> always = RunOnDevice(pp, true);
    // Cleared after the reference run and before the hook goes in, so what it shows comes from the
    // second run.
    g_sawKept = false;
    SetPostProcessingKernelHook(NoteKept);
    const std::vector<unsigned short> computed = RunOnDevice(pp, false);
    SetPostProcessingKernelHook(nullptr);
    EXPECT_TRUE(g_sawKept);
    // The kept image must be gone from the device once the run has ended.
    EXPECT_FALSE(OpenCLManager::getInstance()->hasKeptResult());
    EXPECT_EQ(computed, always);
    // Two runs that both left the image as it was would also be equal; this rules that out.
    EXPECT_NE(computed, Gradient(64, 48));
    MP_UI_SetCalcMode(mode);
    MP_UI_SetCalcForceMode(force);
}
