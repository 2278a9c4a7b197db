// Shared by the filter tests: engine start, a fixture that resets the engine switches, a recording
// progress sink, parameter blocks as the dispatcher's caller fills them, and small images.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MP_calc.h"
#include "kernels/MP_dispatch.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_params.h"
#include "engine_test_support.h"
#include "runtime/kernelthreads.h"

namespace ftest
{
using testsupport::Image;
using testsupport::InitEngineOnce;
using testsupport::Post;
using testsupport::Posts;
using testsupport::RecordPost;
constexpr float kInv = 0.000015259022f;

class FilterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitEngineOnce();
        Reset();
        MP::SetProgressSink(RecordPost);
    }
    void TearDown() override
    {
        MP::SetProgressSink(nullptr);
        Reset();
    }
    static void Reset()
    {
        MP_UI_SetIdealThreadCount(1);
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetAdaptiveLumPerPixelMode(0);
        MP_UI_SetIsCalculatingCancelRequest(0);
        MP::SetFilterAllocFailure(-1);
        MP::_category = -1;
        MP::_progressstart = 0.0f;
        MP::_progressdelta = 0.0f;
        Posts().clear();
    }
};

struct ParamsDeleter
{
    void operator()(MP_Params* p) const { std::free(p); }
};
using ParamsPtr = std::unique_ptr<MP_Params, ParamsDeleter>;

// A zeroed block as the processor path fills it; lx for the radius max(1, (int)(size)).
inline ParamsPtr MakeParams(int windowRadius = 1)
{
    ParamsPtr P(static_cast<MP_Params*>(std::calloc(1, sizeof(MP_Params))));
    P->loopstep = 1;
    P->lumr = 0.299f;
    P->lumg = 0.587f;
    P->lumb = 0.114f;
    P->previewscalingfactor = 1.0f;
    P->kernel_exponent = 4.0f;
    P->cpu_loopstep_mulitplier = 0.65f * 17.5f;
    P->unit_kernel_multiplier = 1.0f;
    MP_setKernelSuperquadricTable(std::max(1, windowRadius), P.get());
    return P;
}

inline ParamsPtr CopyParams(const MP_Params* from)
{
    ParamsPtr P(static_cast<MP_Params*>(std::malloc(sizeof(MP_Params))));
    std::memcpy(P.get(), from, sizeof(MP_Params));
    return P;
}

inline void SetCurve(MP_Params* P, int row, const float (&pts)[12])
{
    std::memcpy(P->p[row], pts, sizeof(pts));
}

constexpr float kFlatOne[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};
constexpr float kFlatZero[12] = {0.0f, 0.0f, 0.2f, 0.0f, 0.4f, 0.0f, 0.6f, 0.0f, 0.8f, 0.0f, 1.0f, 0.0f};
constexpr float kDiagonal[12] = {0.0f, 0.0f, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f, 1.0f, 1.0f};
constexpr float kBumpy[12] = {0.0f, 0.1f, 0.2f, 0.6f, 0.4f, 0.9f, 0.6f, 1.0f, 0.8f, 0.5f, 1.0f, 0.3f};

inline Image Noise(int w, int h, unsigned seed = 7)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(0, 65535);
    Image img(static_cast<size_t>(w) * h * 3);
    for (auto& v : img)
        v = static_cast<unsigned short>(d(rng));
    return img;
}

// Sixteen pixels that reach the edge branches of hue and saturation formulas: black, near black, white,
// the primaries, two channels tied above the third, dark near-greys in every order, greys off by one.
inline const Image& EdgeColourPixels()
{
    static const Image pixels = {0,     0,     0,     1,   1,   1,     65535, 65535, 65535, 65535, 0,   0,
                                 0,     65535, 0,     0,   0,   65535, 40000, 40000, 100,   40000, 100, 40000,
                                 100,   40000, 40000, 300, 200, 100,   100,   300,   200,   200,   100, 300,
                                 65535, 65534, 0,     12,  0,   11,    30000, 29999, 30001, 2,     1,   0};
    return pixels;
}

inline Image Constant(int w, int h, unsigned short r, unsigned short g, unsigned short b)
{
    return testsupport::FlatImage(w, h, r, g, b);
}

inline int RunKernel(const char* name, Image& src, Image& dst, int w, int h, MP_Params* P)
{
    return MP_UI_executeKernel(name, static_cast<unsigned>(w), static_cast<unsigned>(h), src.data(),
                               dst.data(), 6, 6, P, -1, 0.0f, 0.0f);
}

inline unsigned short Sample(float x)
{
    if (x < 0.0f)
        return 0;
    if (x > 1.0f)
        return 65535;
    return static_cast<unsigned short>(static_cast<int>(x * 65535.0f));
}

// A filter run by name with its parameter set-up.
struct Driver
{
    const char* name;
    void (*setup)(MP_Params*);
};

inline void Sliders(MP_Params* P, std::initializer_list<float> values)
{
    int row = 0;
    for (float v : values)
        P->p[row++][0] = v;
}

// Every driver on every shape, panorama off and on, at 1, 2 and 8 threads, in place and apart: the
// bytes must not change with any of them, and the source must stay as it was.
template <size_t N, size_t S>
void ExpectSameBytesEverywhere(const Driver (&drivers)[N], const int (&shapes)[S][2])
{
    for (const Driver& d : drivers)
        for (const auto& shape : shapes)
            for (int pano : {0, 1})
            {
                const int w = shape[0], h = shape[1];
                MP_UI_SetPanoramaMode(pano);
                const Image input = Noise(w, h, static_cast<unsigned>(w * 31 + h));
                Image reference;
                for (int threads : {1, 2, 8})
                {
                    MP_UI_SetIdealThreadCount(threads);
                    ParamsPtr P = MakeParams();
                    d.setup(P.get());
                    ParamsPtr Q = CopyParams(P.get());
                    Image src = input, dst(input.size(), 12345);
                    ASSERT_EQ(RunKernel(d.name, src, dst, w, h, P.get()), 0) << d.name;
                    EXPECT_EQ(src, input) << d.name << " wrote its source";
                    Image inPlace = input;
                    ASSERT_EQ(RunKernel(d.name, inPlace, inPlace, w, h, Q.get()), 0) << d.name;
                    const std::string what = std::string(d.name) + " " + std::to_string(w) + "x" +
                                             std::to_string(h) + " pano " + std::to_string(pano) +
                                             " threads " + std::to_string(threads);
                    EXPECT_EQ(inPlace, dst) << what << ": in place";
                    if (reference.empty())
                        reference = dst;
                    else
                        EXPECT_EQ(dst, reference) << what;
                }
            }
}
} // namespace ftest
