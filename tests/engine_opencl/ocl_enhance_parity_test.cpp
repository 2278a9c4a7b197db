// The colour-cloud and banding device twins against their processor filters on the CPU device, on
// the whole image and in 500-row stripes, panorama on and off.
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

namespace ocl_enhance_parity_test
{
using ocltest::Captured;

namespace
{
using namespace ocltest;

class OclEnhanceParity : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(ocltest::DeviceReady()); }
    void TearDown() override { MP_UI_SetPanoramaMode(0); }
};

const unsigned kW = 37, kH = 1130; // three stripes: 500, 500 and 130 rows
} // namespace

TEST_F(OclEnhanceParity, CloudsAndBandingMeanBelowOneUnit)
{
    // The device computes the spatial weight, the range weight and the response power directly
    // instead of through tables (a few ulp each) and its mask is the coefficient form of the same
    // spline. The weighted means move by far less than a unit; a sample that lies on a truncation
    // edge comes out one unit apart (1 is the worst on this fixture, the mean about 0.007). A
    // response index u on its own truncation edge steps D by one table entry, a few units on a
    // strong colour: 4 leaves room for that and for other devices' exp and pow.
    struct Case
    {
        const char* name;
        float radius, strength;
    };
    const Case cases[] = {{"MP_calcPixelColorClouds", 0.004f, 0.5f},
                          {"MP_calcPixelColorClouds", 0.01f, 0.9f},
                          {"MP_calcPixelDeNoiseBanding", 0.004f, 0.5f},
                          {"MP_calcPixelDeNoiseBanding", 0.01f, 0.1f}};
    for (bool striped : {false, true})
        for (int pano : {0, 1})
            for (const Case& c : cases)
            {
                MP_UI_SetPanoramaMode(pano);
                MP_Params params = Block();
                params.p[0][0] = c.radius;
                params.p[1][0] = c.strength;
                Curve(&params, 2, 0.9f);
                const Difference d = Parity(c.name, params, kW, kH, striped);
                EXPECT_LT(d.mean, 1.0)
                    << c.name << " " << c.radius << " pano " << pano << " striped " << striped;
                EXPECT_LE(d.worst, 4)
                    << c.name << " " << c.radius << " pano " << pano << " striped " << striped;
            }
}
} // namespace ocl_enhance_parity_test
