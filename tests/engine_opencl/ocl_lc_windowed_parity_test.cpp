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
#include "ocl_parity_support.h"
#include "ocl_testutil.h"
#include "opencl/openclmanager.h"

namespace ocl_lc_windowed_parity_test
{
using ocltest::Captured;

namespace
{
using namespace ocltest;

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
} // namespace ocl_lc_windowed_parity_test
