// Device twins against their processor kernels on ramps, noise, black and white. The colour-space
// conversion uses the same Q10 integers on both sides and must match exactly; the two power curves
// run on the device's fast power function and must stay within 3 units of 65535.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MP_calc.h"
#include "kernels/MP_params.h"
#include "load/MP_stage.h"
#include "ocl_testutil.h"
#include "opencl/openclmanager.h"

namespace ocl_parity_test
{
using ocltest::Captured;

namespace
{
typedef std::vector<unsigned short> Image;
const unsigned kWidth = 67, kHeight = 37; // no multiple of any local width

// Rows cycle through a ramp (each channel shifted), noise, black and white.
Image Fixture()
{
    Image image((size_t)kWidth * kHeight * 3);
    uint32_t seed = 12345;
    for (unsigned y = 0; y < kHeight; ++y)
        for (unsigned x = 0; x < kWidth; ++x)
            for (unsigned c = 0; c < 3; ++c)
            {
                unsigned short& s = image[((size_t)y * kWidth + x) * 3 + c];
                switch (y % 4)
                {
                case 0:
                    // Column 0 gives 0 and column 66 gives 65535 in the first channel. Each
                    // further channel is 20 columns ahead, so the second peaks at x = 46 and wraps
                    // to 0 at x = 47. The largest product, 66 * 65535, fits easily in 32 bits.
                    s = (unsigned short)(((x + 20 * c) % kWidth) * 65535u / (kWidth - 1));
                    break;
                case 1:
                    // The seed advances only on noise rows and starts from a constant, so every
                    // call of Fixture returns the same image. The upper 16 bits are taken because
                    // the low ones repeat quickly.
                    seed = seed * 1664525u + 1013904223u;
                    s = (unsigned short)(seed >> 16);
                    break;
                case 2:
                    s = 0;
                    break;
                default:
                    s = 65535;
                }
            }
    return image;
}

MP_Params Block()
{
    MP_Params params;
    // Everything a test doesn't set stays zero; each test then fills only the parameter rows its
    // kernel needs.
    std::memset(&params, 0, sizeof(params));
    params.loopstep = 1;
    params.previewscalingfactor = 1.0f;
    params.kernel_exponent = 4.0f;
    MP_UI_GetLuminanzConvRGB(&params.lumr, &params.lumg, &params.lumb);
    return params;
}

struct Outcome
{
    Image image;
    std::string log;
    uint64_t launches = 0;
};

// Runs one kernel on a fresh fixture. forceMode 0 leaves the choice open, which Parity expects to
// fall on the device, and 1 forces the processor. params is passed by value, so a run can't alter
// the caller's block.
Outcome Run(const char* name, MP_Params params, int forceMode)
{
    OpenCLManager* m = OpenCLManager::getInstance();
    MP_UI_SetCalcForceMode(forceMode);
    Outcome out;
    Image src = Fixture();
    // The start value is 7, not 0, so an unwritten sample shows even where the right result is
    // black: the difference of 7 is above the 3 units allowed.
    out.image.assign(src.size(), 7);
    const uint64_t before = m->getLaunchCount();
    out.log = Captured(
        [&]
        {
            // Both sides use 6 bytes per pixel, three 16-bit samples, whatever the pointer type
            // says.
            m->executeKernel(name, kWidth, kHeight, reinterpret_cast<float*>(src.data()),
                             reinterpret_cast<float*>(out.image.data()), 6, 6, &params, -1, 0.0f, 0.0f);
        });
    out.launches = m->getLaunchCount() - before;
    // Back to the unforced mode, so the setting doesn't reach the next run.
    MP_UI_SetCalcForceMode(0);
    return out;
}

// Both images must have the same size, as only the length of a bounds the loop. Two empty images
// give 0.
int MaxDifference(const Image& a, const Image& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs((int)a[i] - (int)b[i]));
    return worst;
}

// Runs the twin on the device and on the processor; returns the largest difference of a sample.
int Parity(const char* name, const MP_Params& params)
{
    const Outcome device = Run(name, params, 0);
    const Outcome cpu = Run(name, params, 1);
    // The log has to name the device mode; otherwise a silent fall back to the processor would
    // compare the processor with itself and pass. EXPECT is used throughout because ASSERT doesn't
    // compile in a function that returns a value.
    EXPECT_NE(std::string::npos, device.log.find(std::string(" ms ") + name + "/OCL_CPU/komplett"))
        << device.log;
    EXPECT_GE(device.launches, 1u);
    EXPECT_NE(std::string::npos, cpu.log.find(std::string(" ms ") + name + "/CPU/komplett")) << cpu.log;
    // The opposite check: the forced processor run must not have launched anything on the device.
    EXPECT_EQ(0u, cpu.launches);
    return MaxDifference(device.image, cpu.image);
}

class OclParity : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(ocltest::DeviceReady()); }
};
} // namespace

TEST_F(OclParity, ColorSpaceConversionIsExact)
{
    struct Matrices
    {
        const char* what;
        float toXyz[9];
        float toRgb[9];
    };
    std::vector<Matrices> cases;
    // Six source matrices are each paired with the same target matrix, index 0.
    for (int k : {0, 1, 2, 15, 16, 22})
    {
        Matrices m{"working space", {}, {}};
        std::memcpy(m.toXyz, ColorSpacesRGBXYZ[k], sizeof(m.toXyz));
        std::memcpy(m.toRgb, ColorSpacesXYZRGB[0], sizeof(m.toRgb));
        cases.push_back(m);
    }
    // Each row adds up to 9, so white goes far beyond full scale and both sides must clamp alike
    // at the top.
    cases.push_back({"saturating", {3, 3, 3, 3, 3, 3, 3, 3, 3}, {3, 3, 3, 3, 3, 3, 3, 3, 3}});
    // The first matrix is the identity and the second turns white negative in all three channels,
    // with sums between -0.5 and -1, so this case tests the clamp at zero.
    cases.push_back({"negative", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {-1, 0.5f, 0, 0, -1, 0, 0.25f, 0, -1}});
    for (const Matrices& m : cases)
    {
        MP_Params params = Block();
        // The kernel takes its matrices from the first nine floats of rows 3 and 4.
        std::memcpy(params.p[3], m.toXyz, sizeof(m.toXyz));
        std::memcpy(params.p[4], m.toRgb, sizeof(m.toRgb));
        EXPECT_EQ(0, Parity("MP_calcPixelColorSpaceConversion", params)) << m.what;
    }
}

TEST_F(OclParity, ReExposureWithinThreeUnits)
{
    // Covers equal values, changes in both directions and the extreme step from 1 to 0.
    const float pairs[][2] = {{0.5f, 0.5f}, {0.5f, 1.0f}, {0.3f, 0.8f}, {0.9f, 0.1f}, {1.0f, 0.0f}};
    for (const auto& pair : pairs)
    {
        MP_Params params = Block();
        params.p[0][0] = pair[0];
        params.p[1][0] = pair[1];
        EXPECT_LE(Parity("MP_calcPixelReExposePicture", params), 3) << pair[0] << " -> " << pair[1];
    }
}

TEST_F(OclParity, SyntheticExposureWithinThreeUnits)
{
    // Takes in both ends of the range, and 0.5 next to 0.51 so that a change of formula at the
    // midpoint would be tried on both sides.
    for (float v : {0.0f, 0.2f, 0.5f, 0.51f, 0.8f, 1.0f})
    {
        MP_Params params = Block();
        params.p[0][0] = v;
        EXPECT_LE(Parity("MP_calcPixelSyntheticExposePicture", params), 3) << v;
    }
}
} // namespace ocl_parity_test
