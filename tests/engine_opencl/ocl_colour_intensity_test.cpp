// The colour intensity device twin on the CPU device, whole and in 500-row stripes, against the
// processor filter with a non-trivial mask and strength. The device evaluates the curve and the mask
// directly where the processor reads tables at quantised values, so the two differ by a few levels.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MP_calc.h"
#include "kernels/MP_params.h"
#include "ocl_testutil.h"
#include "opencl/openclmanager.h"

namespace ocl_colour_intensity_test
{
using ocltest::Captured;

namespace
{
typedef std::vector<unsigned short> Image;
const char* const kName = "MP_calcPixelColorIntensity";
const unsigned kW = 29, kH = 1130; // three stripes: 500, 500 and 130 rows

Image Fixture()
{
    Image image(static_cast<size_t>(kW) * kH * 3);
    uint32_t seed = 4711;
    for (auto& v : image)
    {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<unsigned short>(seed >> 16);
    }
    return image;
}

MP_Params Block(float strength)
{
    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    params.loopstep = 1;
    params.previewscalingfactor = 1.0f;
    params.kernel_exponent = 4.0f;
    MP_UI_GetLuminanzConvRGB(&params.lumr, &params.lumg, &params.lumb);
    params.p[0][0] = strength;
    const float mask[12] = {0.0f, 0.2f, 0.2f, 0.9f, 0.4f, 0.6f, 0.6f, 1.0f, 0.8f, 0.4f, 1.0f, 0.8f};
    std::memcpy(params.p[1], mask, sizeof(mask));
    return params;
}

struct Outcome
{
    Image image;
    std::string log;
    uint64_t launches = 0;
};

Outcome Execute(const Image& input, MP_Params* params, int forceMode, bool striped)
{
    OpenCLManager* m = OpenCLManager::getInstance();
    const double saved = MP_UI_GetMaxMemAllocSize(2);
    if (striped) // room for a stripe, not for the image
        MP_UI_SetMaxMemAllocSize(2, 12.0 * kW * 700);
    MP_UI_SetCalcForceMode(forceMode);
    Outcome out;
    Image src = input;
    out.image.assign(src.size(), 7);
    const uint64_t before = m->getLaunchCount();
    out.log = Captured(
        [&]
        {
            m->executeKernel(kName, kW, kH, reinterpret_cast<float*>(src.data()),
                             reinterpret_cast<float*>(out.image.data()), 6, 6, params, -1, 0.0f, 0.0f);
        });
    out.launches = m->getLaunchCount() - before;
    MP_UI_SetCalcForceMode(0);
    MP_UI_SetMaxMemAllocSize(2, saved);
    return out;
}

class OclColourIntensity : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(ocltest::DeviceReady()); }
};
} // namespace

TEST_F(OclColourIntensity, DeviceAgreesWithTheProcessorWholeAndInStripes)
{
    const Image input = Fixture();
    for (float strength : {0.8f, 0.3f})
    {
        MP_Params cpuParams = Block(strength);
        const Outcome cpu = Execute(input, &cpuParams, 1, false);
        EXPECT_EQ(0u, cpu.launches);
        EXPECT_NE(cpu.image, input);
        for (bool striped : {false, true})
        {
            MP_Params params = Block(strength);
            const Outcome device = Execute(input, &params, 0, striped);
            const std::string kind = striped ? "/OCL_CPU/zerlegt" : "/OCL_CPU/komplett";
            EXPECT_NE(std::string::npos, device.log.find(std::string(" ms ") + kName + kind)) << device.log;
            EXPECT_GE(device.launches, striped ? 2u : 1u);
            double sum = 0.0;
            int worst = 0;
            for (size_t i = 0; i < input.size(); ++i)
            {
                const int d = std::abs(static_cast<int>(device.image[i]) - static_cast<int>(cpu.image[i]));
                sum += d;
                worst = std::max(worst, d);
            }
            const double mean = sum / static_cast<double>(input.size());
            // The processor's table index is the lifted sample truncated to a level, so its F lies up to
            // one level below the exact curve; the sum-preserving factor spreads that error over the
            // three channels, where the curve's slope (below 4 at P = 4.25) scales it: up to 3 levels,
            // measured 3 at both strengths, plus one for the device's relaxed log and pow. The mask's
            // spline, read at the unquantised luminance, moves it by far less than a level.
            EXPECT_LT(mean, 1.0) << "strength " << strength << " striped " << striped;
            EXPECT_LE(worst, 4) << "strength " << strength << " striped " << striped;
        }
    }
}
} // namespace ocl_colour_intensity_test
