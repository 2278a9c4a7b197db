// The rotation device twin on the CPU device in calculation mode 2, through the execution layer on the
// whole image, against the processor filter. The processor reads sine and cosine from its table
// (angle steps of 1/10430 radian, a table built over 65535 steps and read over 65536) and fetches with
// 14-bit fractions; the device takes exact trigonometry and a float fetch. On a smooth ramp (60 levels
// a pixel at most) the position difference, below 0.02 pixel here, stays under a level, so the two
// agree within 2 units per sample. Only where a source position lies on the edge of the image can one
// side fetch and the other give black: those pixels lie on the edge of the turned frame and are counted.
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

namespace ocl_rotate_parity_test
{
using ocltest::Captured;

namespace
{
typedef std::vector<unsigned short> Image;
const char* const kName = "MP_calcPixelRotate";
const unsigned kW = 71, kH = 47;

Image Ramp()
{
    Image image(static_cast<size_t>(kW) * kH * 3);
    for (unsigned y = 0; y < kH; ++y)
        for (unsigned x = 0; x < kW; ++x)
        {
            unsigned short* p = &image[(static_cast<size_t>(y) * kW + x) * 3];
            p[0] = static_cast<unsigned short>(2000 + 40 * x + 30 * y);
            p[1] = static_cast<unsigned short>(50000 - 45 * y);
            p[2] = static_cast<unsigned short>(20000 + 25 * x - 20 * y + 3000);
        }
    return image;
}

struct Outcome
{
    Image image;
    std::string log;
    uint64_t launches = 0;
};

Outcome Execute(const Image& input, MP_Params params, int forceMode)
{
    OpenCLManager* m = OpenCLManager::getInstance();
    MP_UI_SetCalcForceMode(forceMode);
    Outcome out;
    Image src = input;
    out.image.assign(src.size(), 7);
    const uint64_t before = m->getLaunchCount();
    out.log = Captured(
        [&]
        {
            m->executeKernel(kName, kW, kH, reinterpret_cast<float*>(src.data()),
                             reinterpret_cast<float*>(out.image.data()), 6, 6, &params, -1, 0.0f, 0.0f);
        });
    out.launches = m->getLaunchCount() - before;
    MP_UI_SetCalcForceMode(0);
    return out;
}

bool Black(const Image& img, size_t pixel)
{
    return img[pixel * 3] == 0 && img[pixel * 3 + 1] == 0 && img[pixel * 3 + 2] == 0;
}

class OclRotateParity : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(ocltest::DeviceReady()); }
};
} // namespace

TEST_F(OclRotateParity, DeviceAgreesWithTheProcessorOnTheWholeImage)
{
    struct Case
    {
        float angle, twist, zoom, cx, cy;
        // Pixels allowed to be black on one side only: none on PoCL (measured), a few for another
        // device's sine and cosine.
        int edgePixels;
    };
    const Case cases[] = {
        {0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0},   // the defaults: 1/0.9995 about the centre
        {0.3f, 0.5f, 0.2f, 0.45f, 0.55f, 3}, // turned and zoomed off centre
        {0.9f, 0.6f, 0.0f, 0.5f, 0.4f, 3},   // with twist: a negative angle wraps in the table
        {0.25f, 0.5f, 0.0f, 0.5f, 0.5f, 3},  // a quarter turn: black bands on a wide image
    };
    const Image input = Ramp();
    for (const Case& c : cases)
    {
        MP_Params params = ocltest::Block();
        params.p[0][0] = c.angle;
        params.p[1][0] = c.twist;
        params.p[2][0] = c.zoom;
        params.p[3][0] = c.cx;
        params.p[3][1] = c.cy;
        const Outcome cpu = Execute(input, params, 1);
        EXPECT_EQ(0u, cpu.launches);
        EXPECT_NE(std::string::npos, cpu.log.find(std::string(" ms ") + kName + "/CPU/komplett")) << cpu.log;
        const Outcome device = Execute(input, params, 0);
        EXPECT_NE(std::string::npos, device.log.find(std::string(" ms ") + kName + "/OCL_CPU/komplett"))
            << device.log;
        EXPECT_GE(device.launches, 1u);

        int edge = 0, worst = 0, blackBoth = 0;
        for (size_t i = 0; i < static_cast<size_t>(kW) * kH; ++i)
        {
            const bool a = Black(cpu.image, i), b = Black(device.image, i);
            if (a != b)
            {
                ++edge;
                continue;
            }
            blackBoth += a;
            for (int ch = 0; ch < 3; ++ch)
                worst = std::max(worst, std::abs(static_cast<int>(cpu.image[i * 3 + ch]) -
                                                 static_cast<int>(device.image[i * 3 + ch])));
        }
        const std::string what = "angle " + std::to_string(c.angle) + " twist " + std::to_string(c.twist);
        EXPECT_LE(worst, 2) << what;
        EXPECT_LE(edge, c.edgePixels) << what;
        if (c.angle == 0.25f)
        {
            EXPECT_GT(blackBoth, static_cast<int>(kH) * 20) << "the bands are there on both sides";
        }
    }
}
} // namespace ocl_rotate_parity_test
