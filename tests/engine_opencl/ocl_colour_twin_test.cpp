// The chromatic aberration device twin on the CPU device, through the execution layer, whole and in
// 500-row stripes: against a host model of the device formula (its spatial weight differs from the
// processor filter's by design), and against the processor filter where both must agree.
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

namespace ocl_colour_twin_test
{
using ocltest::Captured;

namespace
{
typedef std::vector<unsigned short> Image;
const char* const kName = "MP_calcPixelChromaticAberration";

// Noisy colour ramps with a hard vertical edge whose red channel is shifted two columns right and
// whose blue channel two columns left: coloured fringes on both sides of the edge.
Image Fixture(unsigned w, unsigned h)
{
    Image image(static_cast<size_t>(w) * h * 3);
    uint32_t seed = 99;
    const int edge = static_cast<int>(w) / 2;
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            for (unsigned c = 0; c < 3; ++c)
            {
                seed = seed * 1664525u + 1013904223u;
                const int shift = c == 0 ? 2 : (c == 2 ? -2 : 0);
                const bool bright = static_cast<int>(x) >= edge + shift;
                const int v = (bright ? 50000 : 8000) + static_cast<int>((y * 13 + c * 700) % 3000) +
                              static_cast<int>(seed >> 22);
                image[(static_cast<size_t>(y) * w + x) * 3 + c] =
                    static_cast<unsigned short>(std::min(v, 65535));
            }
    return image;
}

MP_Params Block(float sharpness)
{
    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    params.loopstep = 1;
    params.previewscalingfactor = 1.0f;
    params.kernel_exponent = 4.0f;
    MP_UI_GetLuminanzConvRGB(&params.lumr, &params.lumg, &params.lumb);
    params.p[0][0] = 0.4f; // the default: r = 12 times the calculation quality
    params.p[1][0] = sharpness;
    return params;
}

struct Outcome
{
    Image image;
    std::string log;
    uint64_t launches = 0;
};

Outcome Execute(const Image& input, unsigned w, unsigned h, MP_Params* params, int forceMode, bool striped)
{
    OpenCLManager* m = OpenCLManager::getInstance();
    const double saved = MP_UI_GetMaxMemAllocSize(2);
    if (striped) // room for a stripe and its overlap rows, not for the image
        MP_UI_SetMaxMemAllocSize(2, 12.0 * w * 700);
    MP_UI_SetCalcForceMode(forceMode);
    Outcome out;
    Image src = input;
    out.image.assign(src.size(), 7);
    const uint64_t before = m->getLaunchCount();
    out.log = Captured(
        [&]
        {
            m->executeKernel(kName, w, h, reinterpret_cast<float*>(src.data()),
                             reinterpret_cast<float*>(out.image.data()), 6, 6, params, -1, 0.0f, 0.0f);
        });
    out.launches = m->getLaunchCount() - before;
    MP_UI_SetCalcForceMode(0);
    MP_UI_SetMaxMemAllocSize(2, saved);
    return out;
}

// The device formula on the host, with the block as the execution layer filled it.
Image Model(const Image& src, unsigned w, unsigned h, const MP_Params& params, bool pano)
{
    const int W = static_cast<int>(w), H = static_cast<int>(h);
    const int r = std::max(1, static_cast<int>(30.0f * params.p[0][0] * params.previewscalingfactor *
                                               params.unit_kernel_multiplier));
    const float inv2 = 1.0f / (static_cast<float>(r) * static_cast<float>(r));
    const float power = 20.0f * params.p[1][0];
    auto at = [&](int x, int y, int c) { return src[(static_cast<size_t>(y) * w + x) * 3 + c] / 65535.0f; };
    auto lum = [&](int x, int y)
    { return params.lumr * at(x, y, 0) + params.lumg * at(x, y, 1) + params.lumb * at(x, y, 2); };
    Image out(src.size());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            const float lc = lum(x, y);
            float D = 0, Wt = 0;
            for (int dy = std::max(-r, -y); dy <= std::min(r, H - 1 - y); ++dy)
            {
                const int hw = params.lx[500 + dy];
                for (int dx = -hw; dx <= hw; ++dx)
                {
                    if (!pano && (x + dx < 0 || x + dx >= W))
                        continue;
                    const int col = ((x + dx) % W + W) % W;
                    const float wt = std::exp(-static_cast<float>(dx * dx + dy * dy) * inv2) /
                                     (std::fabs(lc - lum(col, y + dy)) + 0.05f);
                    float d = 0;
                    for (int c = 0; c < 3; ++c)
                        d += std::fabs(at(x, y, c) - at(col, y + dy, c));
                    D += wt * d;
                    Wt += wt;
                }
            }
            const float v = std::clamp((0.3333f * D / Wt - 0.02f) * power, 0.0f, 1.0f);
            for (int c = 0; c < 3; ++c)
            {
                const size_t i = (static_cast<size_t>(y) * w + x) * 3 + c;
                out[i] = static_cast<unsigned short>(
                    static_cast<int>(std::clamp(src[i] * (1.0f - v) + lc * 65535.0f * v, 0.0f, 65535.0f)));
            }
        }
    return out;
}

int Worst(const Image& a, const Image& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
    return worst;
}

// Spread of the channels (max - min) of one pixel.
int Spread(const Image& img, unsigned w, unsigned x, unsigned y)
{
    const unsigned short* p = &img[(static_cast<size_t>(y) * w + x) * 3];
    return std::max(p[0], std::max(p[1], p[2])) - std::min(p[0], std::min(p[1], p[2]));
}

// The fringe columns (two on each side of the edge) lose at least a fifth of their colour spread in
// every row; a column away from the edge keeps its pixels.
void ExpectFringesGreyed(const Image& in, const Image& out, unsigned w, unsigned h, const char* what)
{
    for (unsigned y = 0; y < h; ++y)
    {
        for (unsigned x = w / 2 - 2; x < w / 2 + 2; ++x)
            ASSERT_LT(Spread(out, w, x, y), 0.8 * Spread(in, w, x, y)) << what << " " << x << "," << y;
        for (unsigned c = 0; c < 3; ++c)
            ASSERT_EQ(out[(static_cast<size_t>(y) * w + 2) * 3 + c],
                      in[(static_cast<size_t>(y) * w + 2) * 3 + c]);
    }
}

class OclColourTwin : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(ocltest::DeviceReady()); }
    void TearDown() override { MP_UI_SetPanoramaMode(0); }
};

const unsigned kW = 37, kH = 1130; // three stripes: 500, 500 and 130 rows
} // namespace

TEST_F(OclColourTwin, DeviceEqualsTheModelOfItsFormulaWholeAndInStripes)
{
    // The device's exp and fused multiply-adds differ from the host's by a few ulp; v is amplified
    // by P = 10, so a sample can move by one unit more across a truncation: two units at most.
    const Image input = Fixture(kW, kH);
    for (bool striped : {false, true})
        for (int pano : {0, 1})
        {
            MP_UI_SetPanoramaMode(pano);
            MP_Params params = Block(0.5f);
            const Outcome device = Execute(input, kW, kH, &params, 0, striped);
            const std::string kind = striped ? "/OCL_CPU/zerlegt" : "/OCL_CPU/komplett";
            EXPECT_NE(std::string::npos, device.log.find(std::string(" ms ") + kName + kind)) << device.log;
            EXPECT_GE(device.launches, striped ? 2u : 1u);
            // The block as the layer filled it (lx, multipliers, panorama flag).
            EXPECT_LE(Worst(device.image, Model(input, kW, kH, params, pano != 0)), 2)
                << "striped " << striped << " pano " << pano;
        }
}

TEST_F(OclColourTwin, DeviceAndProcessorAgreeWhereTheyMustAndBothGreyTheFringes)
{
    const Image input = Fixture(kW, kH);
    // "Schärfe" 0: both keep every sample.
    MP_Params zero = Block(0.0f);
    const Outcome d0 = Execute(input, kW, kH, &zero, 0, false);
    EXPECT_EQ(d0.image, input);
    EXPECT_GE(d0.launches, 1u);
    MP_Params zeroCpu = Block(0.0f);
    const Outcome c0 = Execute(input, kW, kH, &zeroCpu, 1, false);
    EXPECT_EQ(0u, c0.launches);
    EXPECT_EQ(c0.image, input);
    // A uniform area: both keep it.
    const Image uniform(static_cast<size_t>(kW) * kH * 3, 23456);
    MP_Params u1 = Block(0.8f), u2 = Block(0.8f);
    EXPECT_EQ(Execute(uniform, kW, kH, &u1, 0, false).image, uniform);
    EXPECT_EQ(Execute(uniform, kW, kH, &u2, 1, false).image, uniform);
    // The fringes of the shifted edge: both move them toward grey.
    MP_Params g1 = Block(0.5f), g2 = Block(0.5f);
    const Outcome device = Execute(input, kW, kH, &g1, 0, false);
    const Outcome cpu = Execute(input, kW, kH, &g2, 1, false);
    EXPECT_NE(std::string::npos, cpu.log.find(std::string(" ms ") + kName + "/CPU/komplett")) << cpu.log;
    ExpectFringesGreyed(input, device.image, kW, kH, "device");
    ExpectFringesGreyed(input, cpu.image, kW, kH, "processor");
}
} // namespace ocl_colour_twin_test
