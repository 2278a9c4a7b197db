// The engine a filter bench runs on, started once, a parameter block for its kernels and the synthetic
// 16-bit RGB pictures the filter benches feed it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "MP_calc.h"
#include "kernels/MP_params.h"

namespace bench
{
// Starts the engine with eight threads on the first call; later calls do nothing.
inline void StartEngine()
{
    static bool started = false;
    if (!started)
    {
        MP_UI_Init("", 8);
        started = true;
    }
}

// A zeroed parameter block with the fields the execution layer fills for every kernel, on the C heap
// (std::free it).
inline MP_Params* NewParams()
{
    MP_Params* P = static_cast<MP_Params*>(std::calloc(1, sizeof(MP_Params)));
    P->loopstep = 1;
    MP_UI_GetLuminanzConvRGB(&P->lumr, &P->lumg, &P->lumb);
    P->previewscalingfactor = 1.0f;
    P->kernel_exponent = 4.0f;
    P->cpu_loopstep_mulitplier = 0.65f * 17.5f;
    P->unit_kernel_multiplier = 1.0f;
    return P;
}

// A diagonal ramp across the picture, each channel a little brighter than the one before, with uniform
// noise of +-800 from a fixed seed.
inline std::vector<unsigned short> NoisyRamp(int w, int h)
{
    std::vector<unsigned short> img(static_cast<size_t>(w) * h * 3);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> noise(-800, 800);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
            {
                const int base = (x * 40000 / w) + (y * 20000 / h) + c * 1000;
                img[(static_cast<size_t>(y) * w + x) * 3 + c] =
                    static_cast<unsigned short>(std::min(65535, std::max(0, base + noise(rng))));
            }
    return img;
}

// Waves for WavyPicture: a sample of channel c at (x, y) is
//   offset + amplitude * sin(x * fx + xPhase * c) * cos(y * fy - yPhase * c)
// of 60000, plus the top bits of a linear congruential sequence from seed shifted right by noiseShift.
struct SWaves
{
    uint32_t seed;
    float offset, amplitude, fx, fy;
    int noiseShift;
    float xPhase = 1.0f, yPhase = 0.0f;
};

// A smooth wavy picture with sensor-like noise, the same for the same waves.
inline std::vector<unsigned short> WavyPicture(int w, int h, const SWaves& waves)
{
    std::vector<unsigned short> v(static_cast<size_t>(w) * h * 3);
    uint32_t seed = waves.seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
            {
                seed = seed * 1664525u + 1013904223u;
                const float across = std::sin(x * waves.fx + waves.xPhase * c);
                const float down = std::cos(y * waves.fy - waves.yPhase * c);
                const float base = waves.offset + waves.amplitude * across * down;
                const float noise = static_cast<float>(seed >> waves.noiseShift);
                v[(static_cast<size_t>(y) * w + x) * 3 + c] =
                    static_cast<unsigned short>(base * 60000.0f + noise);
            }
    return v;
}
} // namespace bench
