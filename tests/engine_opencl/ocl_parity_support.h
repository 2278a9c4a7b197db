// What the device-twin parity tests share: a fixture with ramps, noise and black and white blocks, a
// neutral parameter block, and one kernel run on the device against the processor, whole or in
// 500-row stripes, with the difference between the two.
#pragma once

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

namespace ocltest
{
typedef std::vector<unsigned short> Image;

// Smooth ramps with noise, a block of black and a block of white, so that windows see edges and flat
// areas.
inline Image Fixture(unsigned w, unsigned h)
{
    Image image(static_cast<size_t>(w) * h * 3);
    uint32_t seed = 4711;
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            for (unsigned c = 0; c < 3; ++c)
            {
                seed = seed * 1664525u + 1013904223u;
                int v = 9000 + static_cast<int>((x * 700 + y * 40 + c * 5000) % 40000) +
                        static_cast<int>(seed >> 21);
                if ((y / 50) % 4 == 1 && x < w / 3)
                    v = 0;
                if ((y / 50) % 4 == 3 && x > 2 * w / 3)
                    v = 65535;
                image[(static_cast<size_t>(y) * w + x) * 3 + c] =
                    static_cast<unsigned short>(std::min(v, 65535));
            }
    return image;
}

inline MP_Params Block()
{
    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    params.loopstep = 1;
    params.previewscalingfactor = 1.0f;
    params.kernel_exponent = 4.0f;
    MP_UI_GetLuminanzConvRGB(&params.lumr, &params.lumg, &params.lumb);
    return params;
}

inline void Curve(MP_Params* params, int row, float level)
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

inline Outcome Run(const char* name, unsigned w, unsigned h, MP_Params params, int forceMode)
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
inline Difference Parity(const char* name, const MP_Params& params, unsigned w, unsigned h, bool striped)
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
} // namespace ocltest
