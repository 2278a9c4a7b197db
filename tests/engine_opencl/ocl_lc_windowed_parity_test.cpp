// The windowed device twins (local contrast, median, HD luminance denoise and sharpening) against
// their processor filters on the CPU device, on the whole image and in 500-row stripes.
#include <algorithm>
#include <cmath>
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

using ocltest::Captured;

namespace
{
typedef std::vector<unsigned short> Image;

// Smooth ramps with noise, a block of black and a block of white, so that windows see edges and flat
// areas.
Image Fixture(unsigned w, unsigned h)
{
    Image image(static_cast<size_t>(w) * h * 3);
    uint32_t seed = 4711;
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            for (unsigned c = 0; c < 3; ++c)
            {
                seed = seed * 1664525u + 1013904223u;
                int v = 9000 + static_cast<int>((x * 700 + y * 40 + c * 5000) % 40000) + static_cast<int>(seed >> 21);
                if ((y / 50) % 4 == 1 && x < w / 3)
                    v = 0;
                if ((y / 50) % 4 == 3 && x > 2 * w / 3)
                    v = 65535;
                image[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<unsigned short>(std::min(v, 65535));
            }
    return image;
}

MP_Params Block()
{
    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    params.loopstep = 1;
    params.previewscalingfactor = 1.0f;
    params.kernel_exponent = 4.0f;
    MP_UI_GetLuminanzConvRGB(&params.lumr, &params.lumg, &params.lumb);
    return params;
}

void Curve(MP_Params* params, int row, float level)
{
    for (int i = 0; i < 6; ++i)
    {
        params->p[row][2 * i] = 0.2f * static_cast<float>(i);
        params->p[row][2 * i + 1] = level;
    }
}

struct Outcome
{
    Image image;
    std::string log;
    uint64_t launches = 0;
};

Outcome Run(const char* name, unsigned w, unsigned h, MP_Params params, int forceMode)
{
    OpenCLManager* m = OpenCLManager::getInstance();
    MP_UI_SetCalcForceMode(forceMode);
    Outcome out;
    Image src = Fixture(w, h);
    out.image.assign(src.size(), 7);
    const uint64_t before = m->getLaunchCount();
    out.log = Captured(
        [&]
        {
            m->executeKernel(name, w, h, reinterpret_cast<float*>(src.data()),
                             reinterpret_cast<float*>(out.image.data()), 6, 6, &params, -1, 0.0f, 0.0f);
        });
    out.launches = m->getLaunchCount() - before;
    MP_UI_SetCalcForceMode(0);
    return out;
}

struct Difference
{
    double mean;
    int worst;
};

// Device against processor, whole image (striped = false) or in stripes of 500 rows.
Difference Parity(const char* name, const MP_Params& params, unsigned w, unsigned h, bool striped)
{
    const double saved = MP_UI_GetMaxMemAllocSize(2);
    if (striped) // room for a stripe and its overlap rows, not for the image
        MP_UI_SetMaxMemAllocSize(2, 12.0 * w * 700);
    const Outcome device = Run(name, w, h, params, 0);
    MP_UI_SetMaxMemAllocSize(2, saved);
    const Outcome cpu = Run(name, w, h, params, 1);
    const std::string kind = striped ? "/OCL_CPU/zerlegt" : "/OCL_CPU/komplett";
    EXPECT_NE(std::string::npos, device.log.find(std::string(" ms ") + name + kind)) << device.log;
    EXPECT_GE(device.launches, striped ? 2u : 1u);
    EXPECT_NE(std::string::npos, cpu.log.find(std::string(" ms ") + name + "/CPU/komplett")) << cpu.log;
    EXPECT_EQ(0u, cpu.launches);
    Difference d{0.0, 0};
    for (size_t i = 0; i < cpu.image.size(); ++i)
    {
        const int e = std::abs(static_cast<int>(device.image[i]) - static_cast<int>(cpu.image[i]));
        d.mean += e;
        d.worst = std::max(d.worst, e);
    }
    d.mean /= static_cast<double>(cpu.image.size());
    return d;
}

class OclWindowedParity : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(ocltest::DeviceReady()); }
};

const unsigned kW = 37, kH = 1130; // three stripes: 500, 500 and 130 rows
} // namespace

TEST_F(OclWindowedParity, MedianWithinOneUnitWithTheMaskAtOne)
{
    // The device computes in normalised floats; the median itself is exact on both sides.
    for (bool striped : {false, true})
        for (int pano : {0, 1})
            for (float wm : {0.3f, 0.5f, 1.0f}) // at 0 the registry skips the filter
            {
                MP_UI_SetPanoramaMode(pano);
                MP_Params params = Block();
                params.p[0][0] = wm;
                Curve(&params, 1, 1.0f);
                const Difference d = Parity("MP_calcPixelDeNoiseMedian", params, kW, kH, striped);
                EXPECT_LE(d.worst, 1) << wm << " pano " << pano << " striped " << striped;
            }
    MP_UI_SetPanoramaMode(0);
}

TEST_F(OclWindowedParity, LocalContrastMeanBelowOneUnit)
{
    // The device computes the spatial and range weights and the power law directly instead of through
    // tables (a few ulp each), and its mask is the coefficient form of the same spline. Those ulps
    // shift the average by far less than a unit; where the pixel saturates or the factor is large
    // (strength 1: s = 3.75) a one-ulp change of g moves a 16-bit sample by up to a few units (5 on
    // this fixture).
    for (bool striped : {false, true})
        for (float strength : {0.4f, 1.0f})
        {
            MP_Params params = Block();
            params.p[0][0] = 0.02f;
            params.p[1][0] = strength;
            Curve(&params, 2, 0.8f);
            const Difference d = Parity("MP_calcPixelLocalContrast", params, kW, kH, striped);
            EXPECT_LT(d.mean, 1.0) << strength << " striped " << striped;
            EXPECT_LE(d.worst, 8) << strength << " striped " << striped;
        }
}

TEST_F(OclWindowedParity, LumHDAndSharpenMeanBelowOneUnit)
{
    // The device weighs a candidate by its unquantised patch distance: the processor's index drops up
    // to 1/65535 of it, which changes a weight by at most a factor exp(2 d / (65535 h^2)); with the
    // strengths here the averages move by a fraction of a unit on average, the sharpening multiplies
    // that by 2.2. At edges where only a few candidates weigh (weak strength, h^2 near 7e-5) one weight
    // can change by several per cent: 9 units for the denoise, 11 for the sharpening on this fixture;
    // 16 leaves room for other devices' exp.
    struct Case
    {
        const char* name;
        float s, q;
    };
    const Case cases[] = {{"MP_calcPixelDeNoiseLumHD", 0.3f, 0.223f},
                          {"MP_calcPixelDeNoiseLumHD", 0.8f, 0.0f},
                          {"MP_calcPixelHDLumSharpen", 0.5f, 0.223f},
                          {"MP_calcPixelHDLumSharpen", 0.9f, 0.1f}};
    for (bool striped : {false, true})
        for (const Case& c : cases)
        {
            MP_Params params = Block();
            params.p[0][0] = c.s;
            params.p[1][0] = c.q;
            Curve(&params, 2, 1.0f);
            const Difference d = Parity(c.name, params, kW, kH, striped);
            EXPECT_LT(d.mean, 1.0) << c.name << " " << c.s << " striped " << striped;
            EXPECT_LE(d.worst, 16) << c.name << " " << c.s << " striped " << striped;
        }
}
