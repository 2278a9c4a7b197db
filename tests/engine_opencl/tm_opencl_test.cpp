// The tone-mapping and Retinex kernels have no device twins: with the CPU device set up, a run through
// the execution layer falls back to the processor and gives the processor's bytes.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MP_calc.h"
#include "kernels/MP_params.h"
#include "ocl_testutil.h"
#include "opencl/openclmanager.h"

namespace
{
typedef std::vector<unsigned short> Image;

Image TmNoise(unsigned width, unsigned height, uint32_t seed)
{
    Image image(static_cast<size_t>(width) * height * 3);
    for (unsigned short& s : image)
    {
        // The fixed seed makes the picture the same in each run, so a failure can be reproduced.
        seed = seed * 1664525u + 1013904223u;
        s = static_cast<unsigned short>(seed >> 16);
    }
    return image;
}

MP_Params TmParams()
{
    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    params.loopstep = 1;
    // The three luminance weights add up to 1.
    params.lumr = 0.299f;
    params.lumg = 0.587f;
    params.lumb = 0.114f;
    params.previewscalingfactor = 1.0f;
    params.kernel_exponent = 4.0f;
    params.p[0][0] = 0.02f;
    params.p[1][0] = 0.7f;
    params.p[2][0] = 0.25f;
    const float curve[12] = {0.0f, 0.2f, 0.2f, 0.5f, 0.4f, 0.9f, 0.6f, 1.0f, 0.8f, 0.9f, 1.0f, 0.8f};
    std::memcpy(params.p[5], curve, sizeof(curve));
    return params;
}

float* AsFloat(Image& image)
{
    // Only the pointer type changes; the samples stay 16-bit integers, and no conversion takes
    // place.
    return reinterpret_cast<float*>(image.data());
}

const char* const kTmKernels[] = {
    "MP_calcPixelTMmeandiff", "MP_calcPixelTMmeanlog",     "MP_calcPixelTMmeanlin", "MP_calcPixelTMmeanexp",
    "MP_calcPixelTMfattal",   "MP_calcPixelTMgradlum",     "MP_calcPixelTMconstgradlum",
    "MP_calcPixelTMsigmoid",  "MP_calcPixelTMlummeangrad", "MP_calcPixelTMintense",
    "MP_calcPixelRetinex",    "MP_calcPixelLumRetinex",
};
} // namespace

TEST(TmOnDevice, EveryKernelFallsBackToTheProcessorWithTheSameBytes)
{
    // Without a working device the fallback would prove nothing, as the processor would be the
    // only choice.
    ASSERT_TRUE(ocltest::DeviceReady());
    MP_UI_SetCalcForceMode(0);
    // Clears a cancel request that an earlier test may have left in the global state.
    MP_UI_SetIsCalculatingCancelRequest(0);
    OpenCLManager* m = OpenCLManager::getInstance();
    const unsigned w = 40, h = 30;
    const Image src = TmNoise(w, h, 9);
    for (const char* name : kTmKernels)
    {
        SCOPED_TRACE(name);
        // mode 2 offered
        Image in = src, onDevice(src.size(), 7);
        // The block is passed by non-const pointer, so each run gets a fresh one.
        MP_Params p2 = TmParams();
        // A value other than the expected 0, so a call that never assigns the result fails the
        // check.
        int result = -9;
        const std::string log = ocltest::Captured([&] {
            result = m->executeKernel(name, w, h, AsFloat(in), AsFloat(onDevice), 6, 6, &p2, -1, 0.0f, 0.0f);
        });
        EXPECT_EQ(0, result);
        EXPECT_NE(std::string::npos, log.find(std::string(name) + "/CPU/")) << log;
        EXPECT_EQ(std::string::npos, log.find("OCL_CPU")) << log;

        // mode 1 forced
        Image in1 = src, onCpu(src.size(), 7);
        MP_Params p1 = TmParams();
        MP_UI_SetCalcForceMode(1);
        ocltest::Captured([&] {
            m->executeKernel(name, w, h, AsFloat(in1), AsFloat(onCpu), 6, 6, &p1, -1, 0.0f, 0.0f);
        });
        // Must be back at 0 before the next kernel, or its first run would be forced onto the
        // processor and would no longer test the fallback.
        MP_UI_SetCalcForceMode(0);
        EXPECT_EQ(onCpu, onDevice);
        // Rules out that both runs agree merely because they copied the input.
        EXPECT_NE(src, onCpu);
    }
}
