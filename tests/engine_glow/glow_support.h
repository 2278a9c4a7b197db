// Shared by the glow tests: synthetic aperture pictures in the bokeh slots and the glow filters with
// settings that exercise every phase.
#pragma once

#include <cmath>

#include "filter_support.h"
#include "filters/glow/MP_filter_glow.h"

namespace gtestglow
{
using namespace ftest;

// Builds the inputs the glow tests share. The fixture writes synthetic aperture pictures into four
// fixed texture slots before each test, and a table pairs each filter name with a callback that
// fills its parameters. A test takes a driver from the table and runs its filter while the slots
// are filled, so apertures and failure switch are shared global state that the fixture resets.
enum class Shape
{
    Disc,
    Hexagon
};

// A 64 x 64 RGB16 aperture in the slot: intensity 255 inside the shape (high byte of green), a soft
// rim of lower intensities, black outside; red and blue carry noise the filters must ignore.
inline void PutAperture(int slot, Shape shape, int size = 64)
{
    // Six bytes a pixel, three 16-bit channels; the slot must be allocated before its pointer is
    // fetched.
    MP_UI_AllocTextureData(slot, size, size, 6, 0);
    unsigned short* t = static_cast<unsigned short*>(MP_UI_GetTexturePointer(slot));
    // For size 64 the centre is 31.5, between the middle pixels, and R is 26.88.
    const float c = 0.5f * static_cast<float>(size - 1), R = 0.42f * static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float dx = static_cast<float>(x) - c, dy = static_cast<float>(y) - c;
            float d;
            if (shape == Shape::Disc)
                d = std::sqrt(dx * dx + dy * dy);
            else
            {
                const float ax = std::fabs(dx), ay = std::fabs(dy);
                // Distance to a regular hexagon with flat top and bottom: corners lie at R on the
                // x axis, flat edges at R / 1.1547, about 23.3 rows from the centre.
                d = std::max(ay * 1.1547f, ax * 0.8660f * 1.1547f + ay * 0.5f * 1.1547f);
            }
            // The rim is one pixel wide: d = 26.88 gives 1, d = 27.38 gives 0.5 (level 127), d =
            // 27.88 gives 0.
            const float edge = std::clamp(R - d + 1.0f, 0.0f, 1.0f);
            const int level = static_cast<int>(edge * 255.0f);
            unsigned short* p = t + (y * size + x) * 3;
            p[0] = static_cast<unsigned short>((x * 7919 + y * 104729) & 0xFFFF);
            // The low byte holds the column, so green is not exactly zero outside the shape; only
            // its high byte is.
            p[1] = static_cast<unsigned short>((level << 8) | (x & 0xFF));
            p[2] = static_cast<unsigned short>((x * 31 + y * 17) & 0xFFFF);
        }
}

inline void PutDefaultApertures()
{
    PutAperture(68, Shape::Disc);
    PutAperture(69, Shape::Hexagon);
    PutAperture(660, Shape::Hexagon);
    PutAperture(661, Shape::Disc);
}

class GlowTest : public FilterTest
{
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        PutDefaultApertures();
        // The switch outlives a single test, so it is cleared here and again in TearDown, which
        // runs even after a failed assertion.
        MP::SetGlowBlurFailure(false);
    }
    void TearDown() override
    {
        MP::SetGlowBlurFailure(false);
        FilterTest::TearDown();
    }
};

// The glow filters by name with settings off their neutral points.
inline const Driver kGlowDrivers[] = {
    {"MP_calcPixelGaussSmooth", [](MP_Params* P) { Sliders(P, {0.5f}); }},
    {"MP_calcPixelGaussAura",
     [](MP_Params* P) {
         Sliders(P, {0.6f, 0.7f, 0.4f});
     }},
    {"MP_calcPixelImageBloom",
     [](MP_Params* P)
     {
         Sliders(P, {0.008f, 0.8f, 0.3f});
         SetCurve(P, 3, kBumpy);
         MP_setKernelSuperquadricTable(4, P);
     }},
    {"MP_calcPixelNeonLight",
     [](MP_Params* P)
     {
         Sliders(P, {0.7f, 0.4f, 0.3f});
         P->p[3][2] = 1.0f;
         P->p[3][3] = 0.2f;
         P->p[3][4] = 0.2f;
     }},
    {"MP_calcPixelSoftRGBContrast",
     [](MP_Params* P)
     {
         Sliders(P, {0.6f, 0.7f});
         SetCurve(P, 2, kBumpy);
     }},
    {"MP_calcPixelFocus",
     [](MP_Params* P)
     {
         Sliders(P, {0.006f, 0.4f});
         P->p[2][0] = 0.3f;
         P->p[2][1] = 0.6f;
         MP_setKernelSuperquadricTable(3, P);
     }},
    {"MP_calcPixelBokehBlur",
     [](MP_Params* P) {
         Sliders(P, {0.0f, 0.9f, 0.3f, 0.4f, 0.3f, 0.8f});
     }},
    {"MP_calcPixelBokehLight",
     [](MP_Params* P) {
         Sliders(P, {0.0f, 0.9f, 0.6f, 0.6f, 0.6f, 0.5f});
     }},
    {"MP_calcPixelKirlian",
     [](MP_Params* P)
     {
         Sliders(P, {0.5f, 0.5f, 0.35f, 0.7f, 0.8f, 0.7f, 0.3f});
         P->p[7][2] = 1.0f;
         P->p[7][3] = 0.6f;
         P->p[7][4] = 0.3f;
         P->previewscalingfactor = 0.08f;
         // Radius 2 is 25 x 0.08, the rule KirlianParams uses; change it together with the preview
         // scale.
         MP_setKernelSuperquadricTable(2, P);
     }},
    {"MP_calcPixelSoftKirlian",
     [](MP_Params* P)
     {
         // Cohesion 0.9 gives t = (0.9 - 0.5) x 2 = 0.8; at 0.5 the walk would stay on its start
         // pixel.
         Sliders(P, {0.2f, 0.5f, 0.9f});
         P->previewscalingfactor = 0.08f;
         MP_setKernelSuperquadricTable(2, P);
     }},
    {"MP_calcPixelFluidKirlian",
     [](MP_Params* P)
     {
         // Length 0.7 gives trunc(sqrt(0.08) x 0.7 x 100) = 19 samples; length 0 would return the
         // source.
         Sliders(P, {0.2f, 0.7f, 0.95f});
         P->previewscalingfactor = 0.08f;
         MP_setKernelSuperquadricTable(2, P);
     }},
};
} // namespace gtestglow
