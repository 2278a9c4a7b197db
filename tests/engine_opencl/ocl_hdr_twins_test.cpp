// The six HDR weight twins against their processor forms on PoCL's CPU device, whole and in stripes,
// on the four-neighbour path and a general window with loop steps 1 and 2. Only the device's fast
// maths may differ: nearly every code within 1 % and a small mean difference.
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

namespace ocl_hdr_twins_test
{
using ocltest::Captured;

namespace
{
typedef std::vector<unsigned short> Buffer;

// Each name is both the kernel passed to executeKernel and the text Compare looks for in the log,
// so a spelling mistake here shows up as a failed log check.
const char* const kTwinNames[] = {"MP_calcPixelHDRlinear",        "MP_calcPixelHDRlumrgb",
                                  "MP_calcPixelHDRloglinear",     "MP_calcPixelHDRquadriclinear",
                                  "MP_calcPixelHDRsatlig",        "MP_calcPixelHDRlumentropy"};

// Soft gradients, hard edges, noise and a black patch.
Buffer Exposure(unsigned w, unsigned h)
{
    Buffer img((size_t)w * h * 3);
    uint32_t seed = 777;
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            for (unsigned c = 0; c < 3; ++c)
            {
                // A linear congruential step modulo 2^32. Only the top 8 bits are used below,
                // since the low bits of such a generator repeat after short periods.
                seed = seed * 1664525u + 1013904223u;
                // Channel c runs at c + 1 times the horizontal frequency, so the three channels
                // differ and the pixels have colour. The wave spans 0.10 to 0.80; the tile step
                // (0.15) and the noise (0.04) raise the peak to 0.99 at most.
                float v = 0.45f + 0.35f * std::sin(0.11f * x * (c + 1) + 0.07f * y);
                v += ((x / 13 + y / 9) % 2) ? 0.15f : 0.0f;
                v += (float)(seed >> 24) / 255.0f * 0.04f;
                // Four black rows, five columns wide, start at every 97th row. The 61-row image
                // gets one such patch and the 1200-row image 13, which spreads them over the
                // stripes.
                if (x < 5 && y % 97 < 4)
                    v = 0.0f;
                img[((size_t)y * w + x) * 3 + c] = (unsigned short)(std::min(v, 1.0f) * 65535.0f);
            }
    return img;
}

MP_Params Block(float radius, int loopstep)
{
    MP_Params p;
    std::memset(&p, 0, sizeof(p));
    p.loopstep = loopstep;
    p.previewscalingfactor = 1.0f;
    p.kernel_exponent = 4.0f;
    MP_UI_GetLuminanzConvRGB(&p.lumr, &p.lumg, &p.lumb);
    p.p[0][0] = radius;
    p.p[1][0] = 0.4f;
    p.p[2][0] = 0.55f;
    p.p[3][0] = 0.45f;
    p.p[5][0] = 0.9f;
    return p;
}

struct Outcome
{
    Buffer map;
    std::string log;
    uint64_t launches = 0;
};

Outcome Execute(const char* name, unsigned w, unsigned h, const Buffer& image, MP_Params params, int force)
{
    OpenCLManager* m = OpenCLManager::getInstance();
    MP_UI_SetCalcForceMode(force);
    // executeKernel takes a non-const pointer, so each run gets its own copy and the device and
    // the processor start from the same pixels.
    Buffer src = image;
    Outcome out;
    out.map.assign((size_t)w * h, 0);
    // The launch counter keeps running across calls, so only the difference belongs to this run.
    const uint64_t before = m->getLaunchCount();
    out.log = Captured([&] {
        // The buffers hold 16-bit samples despite the float pointers of the interface: 6 bytes per
        // input pixel (three channels) and 2 per output weight.
        m->executeKernel(name, w, h, reinterpret_cast<float*>(src.data()), reinterpret_cast<float*>(out.map.data()),
                         6, 2, &params, -1, 0.0f, 0.0f);
    });
    out.launches = m->getLaunchCount() - before;
    MP_UI_SetCalcForceMode(0);
    return out;
}

class OclHdrTwins : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ocltest::DeviceReady());
        // The striped test lowers this limit, so it is saved here and put back in TearDown for the
        // tests that follow.
        m_size2 = MP_UI_GetMaxMemAllocSize(2);
        MP_UI_SetIsCalculatingCancelRequest(0);
    }
    void TearDown() override
    {
        MP_UI_SetMaxMemAllocSize(2, m_size2);
        MP_UI_SetCalcForceMode(0);
    }

    // Runs all six twins with three shapes each, first on the device and then on the processor.
    // kind is the word the device log must show: "komplett" for a whole image, "zerlegt" for
    // stripes. It has to stay a void function because ASSERT_NE returns from it.
    void Compare(unsigned w, unsigned h, const char* kind)
    {
        const Buffer image = Exposure(w, h);
        struct Shape
        {
            float radius;
            int loopstep;
        } const shapes[] = {{0.01f, 1}, {0.1f, 1}, {0.1f, 2}};
        for (const char* name : kTwinNames)
            for (const Shape& s : shapes)
            {
                SCOPED_TRACE(name);
                // One number identifies the shape in a failure message: radius 0.01 with step 1
                // gives 2, radius 0.1 gives 11 with step 1 and 12 with step 2.
                SCOPED_TRACE(s.radius * 100 + s.loopstep);
                const Outcome device = Execute(name, w, h, image, Block(s.radius, s.loopstep), 0);
                const Outcome cpu = Execute(name, w, h, image, Block(s.radius, s.loopstep), 1);
                // the device ran: mode OCL_CPU, not the processor ("CPU")
                EXPECT_NE(std::string::npos, device.log.find(std::string(name) + "/OCL_CPU/" + kind)) << device.log;
                EXPECT_GE(device.launches, 1u);
                EXPECT_NE(std::string::npos, cpu.log.find(std::string(name) + "/CPU/")) << cpu.log;
                size_t close = 0;
                double total = 0.0;
                for (size_t i = 0; i < cpu.map.size(); ++i)
                {
                    const int diff = std::abs((int)device.map[i] - (int)cpu.map[i]);
                    // 655 is 1 % of 65535, rounded down.
                    close += diff <= 655;
                    total += diff;
                    ASSERT_NE(0, device.map[i]) << i; // every weight written, none 0
                }
                // For 97 x 61 = 5917 weights the bound is 5911.08, so at most 5 may lie further
                // off; for 24 x 1200 = 28800 at most 28.
                EXPECT_GE((double)close, 0.999 * (double)cpu.map.size());
                // the fixture gives the metric something to weigh: many different codes
                Buffer codes = cpu.map;
                // std::unique only merges neighbours that are equal, so the codes must be sorted
                // before it can count the distinct ones.
                std::sort(codes.begin(), codes.end());
                EXPECT_GT(std::unique(codes.begin(), codes.end()) - codes.begin(), 50);
                EXPECT_LE(total / (double)cpu.map.size(), 16.0);
            }
    }

    double m_size2 = 0.0;
};

TEST_F(OclHdrTwins, WholeImageMatchesTheProcessor)
{
    Compare(97, 61, "komplett");
}

TEST_F(OclHdrTwins, StripesMatchTheProcessor)
{
    // 1200 rows: a stripe fits the device limit, the whole image does not.
    const unsigned w = 24, h = 1200;
    // Counting 8 bytes per pixel (6 in, 2 out), the limit is 119,040 bytes, while all 1200 rows
    // would need 230,400.
    MP_UI_SetMaxMemAllocSize(2, 8.0 * w * 620);
    Compare(w, h, "zerlegt");
}
} // namespace
} // namespace ocl_hdr_twins_test
