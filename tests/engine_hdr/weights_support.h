// Shared fixtures of the weight-operator tests: engine start, a parameter block as the merge fills it,
// small images and the weight code written from its definition.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "MP_calc.h"
#include "hdr/MP_calc_hdr_frame.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "engine_test_support.h"

namespace wtest
{
using testsupport::Image;
using Map = std::vector<unsigned short>;
// Gives the weight tests a common starting state and one way to call an operator. WeightsTest
// starts the engine once and resets its global switches around each test. A test then builds a
// parameter block with makeParams and an image with texture or flat, and passes both to run, which
// calls the dispatcher by name and returns the weight map. code is the reference for turning a
// float weight into its stored value, and allOperators lets a test loop over the operators.
constexpr float kU = 1.5259022e-05f;

// The block comes from calloc, so it has to go back through free; the default deleter of
// unique_ptr would use delete on it, which is undefined.
struct ParamsDeleter
{
    void operator()(MP_Params* p) const { std::free(p); }
};
using ParamsPtr = std::unique_ptr<MP_Params, ParamsDeleter>;

// A cleared block with a square window of half-width `halfWidth` in every row (lx), loop step 1.
inline ParamsPtr makeParams(float radius, float halo, float weight, float daynight, float lumexp,
                            int halfWidth = 500)
{
    // Zeroed memory means that every field not set below is 0, p[4][0] among them.
    ParamsPtr P(static_cast<MP_Params*>(std::calloc(1, sizeof(MP_Params))));
    P->loopstep = 1;
    P->lumr = 0.299f;
    P->lumg = 0.587f;
    P->lumb = 0.114f;
    P->previewscalingfactor = 1.0f;
    P->unit_kernel_multiplier = 1.0f;
    P->cpu_loopstep_mulitplier = 100000.0f; // the step stays the block's loopstep
    P->gpu_loopstep_mulitplier = 100000.0f;
    P->p[0][0] = radius;
    P->p[1][0] = halo;
    P->p[2][0] = weight;
    P->p[3][0] = daynight;
    P->p[5][0] = lumexp;
    // The bound is inclusive: there is one entry for the centre row and MP_MAX_KERNEL_HEIGHT for
    // each side. The cast requires halfWidth to fit into 16 signed bits.
    for (int i = 0; i <= 2 * MP_MAX_KERNEL_HEIGHT; ++i)
        P->lx[i] = static_cast<int16_t>(halfWidth);
    return P;
}

// Stored weights run from 1 to 65535, so 0 never comes out: 0.5 gives 32768 and 1.0 gives 65535.
// NaN has to be caught first, because it fails both comparisons and converting it to int is
// undefined.
inline unsigned short code(float w)
{
    if (std::isnan(w) || w <= 0.0f)
        return 1;
    if (w > 1.0f)
        return 65535;
    return static_cast<unsigned short>(static_cast<int>(w * 65534.0f + 1.0f));
}

// Smooth texture with a few hard edges and a black patch.
inline Image texture(int w, int h, unsigned seed = 3)
{
    Image img(static_cast<size_t>(w) * h * 3);
    // The sequence depends only on the seed, so the same arguments give the same image in each
    // run. Unsigned arithmetic wraps by definition, which the generator relies on.
    uint32_t s = seed * 2654435761u + 1u;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
            {
                s = s * 1664525u + 1013904223u;
                const float base = 0.5f + 0.4f * std::sin(0.07f * x * (c + 1) + 0.05f * y);
                // Tiles of 17 by 11 pixels alternate in brightness. An image of 11 by 9 lies
                // within one tile, so its only hard edge is the border of the black patch.
                const float edge = ((x / 17 + y / 11) % 2) ? 0.25f : 0.0f;
                // The top 12 bits give noise below 0.05. The wave adds 0.07 to 0.63 and the tile
                // up to 0.25, so the sum stays below 1.
                float v = base * 0.7f + edge + (static_cast<float>(s >> 20) / 4096.0f) * 0.05f;
                if (x < 6 && y < 5)
                    v = 0.0f;
                img[(static_cast<size_t>(y) * w + x) * 3 + c] =
                    static_cast<unsigned short>(std::min(1.0f, v) * 65535.0f);
            }
    return img;
}

inline constexpr auto& flat = testsupport::FlatImage;

// Ties the name used by the dispatcher to the function itself, so that a test can call an operator
// either way.
struct OpName
{
    const char* name;
    MP_KernelFunction* fn;
    bool window; // has a radius and a four-neighbour path
};

// The list is built on the first call and lives until the program ends, so references to its
// entries stay valid. Tests that loop over the operators cover exactly what is entered here.
inline const std::vector<OpName>& allOperators()
{
    static const std::vector<OpName> ops = {
        {"MP_calcPixelHDRlumentropy", MP_calcPixelHDRlumentropy, true},
        {"MP_calcPixelHDRlinear", MP_calcPixelHDRlinear, true},
        {"MP_calcPixelHDRlumrgb", MP_calcPixelHDRlumrgb, true},
        {"MP_calcPixelHDRloglinear", MP_calcPixelHDRloglinear, true},
        {"MP_calcPixelHDRquadriclinear", MP_calcPixelHDRquadriclinear, true},
        {"MP_calcPixelHDRsatlig", MP_calcPixelHDRsatlig, true},
        {"MP_calcPixelHDRdetail", MP_calcPixelHDRdetail, true},
        {"MP_calcPixelHDRrgbdetail", MP_calcPixelHDRrgbdetail, true},
        {"MP_calcPixelFastHDRentropy", MP_calcPixelFastHDRentropy, false},
        {"MP_calcPixelFastHDRmaxentropy", MP_calcPixelFastHDRmaxentropy, false},
        {"MP_calcPixelFastHDRabsdist", MP_calcPixelFastHDRabsdist, false},
        {"MP_calcPixelFastHDRrgbabsdist", MP_calcPixelFastHDRrgbabsdist, false},
        {"MP_calcPixelFastHDRdistance", MP_calcPixelFastHDRdistance, false},
        {"MP_calcPixelFastHDRrgrbgb", MP_calcPixelFastHDRrgrbgb, false},
        {"MP_calcPixelHDRaverage", MP_calcPixelHDRaverage, false},
        {"MP_calcPixelHDRfocusstacklin", MP_calcPixelHDRfocusstacklin, true},
        {"MP_calcPixelHDRfocusstacklum", MP_calcPixelHDRfocusstacklum, true},
        {"MP_calcPixelHDRfocusstackrgb", MP_calcPixelHDRfocusstackrgb, true},
        {"MP_calcPixelHDRfocusstackvar", MP_calcPixelHDRfocusstackvar, true},
        {"MP_calcPixelHDRfocusstackmse", MP_calcPixelHDRfocusstackmse, true},
        {"MP_calcPixelHDRfocusstackmce", MP_calcPixelHDRfocusstackmce, true},
        {"MP_calcPixelHDRfocusstackpyramidmse", MP_calcPixelHDRfocusstackpyramidmse, true},
        {"MP_calcPixelHDRfocusstackpyramidmce", MP_calcPixelHDRfocusstackpyramidmce, true},
    };
    return ops;
}

class WeightsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs before each test, but the engine is to be started once per process; the
        // static flag outlives the fixture objects.
        static bool started = false;
        if (!started)
        {
            MP_UI_Init("", 1);
            started = true;
        }
        MP_UI_SetIdealThreadCount(1);
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetIsCalculatingCancelRequest(0);
        MP::SetHDRAllocFailHook(nullptr);
    }
    // GoogleTest calls this even after a fatal assertion in the test body, so a test that stops
    // halfway does not pass its panorama mode or failure hook on to other suites.
    void TearDown() override
    {
        MP::SetHDRAllocFailHook(nullptr);
        MP_UI_SetIdealThreadCount(1);
        MP_UI_SetPanoramaMode(0);
    }

    // Without a status pointer a result other than 0 is reported as a failure; with one, the
    // caller judges the result. The expectation is not fatal, so the map is returned in both
    // cases.
    static Map run(const char* name, int w, int h, Image& src, MP_Params* P, int* status = nullptr)
    {
        // Weights encoded as in code are never 0, so a 0 left in the map marks a pixel that was
        // not written.
        Map dst(static_cast<size_t>(w) * h, 0);
        const int r = MP_UI_executeKernel(name, w, h, src.data(), dst.data(), 6, 2, P, -1, 0.0f, 0.0f);
        if (status)
            *status = r;
        else
            EXPECT_EQ(0, r) << name;
        return dst;
    }
};
} // namespace wtest
