// What the tests of the bolt, lens, aurora, rainbow, reflection, stars and moon filters share: the
// engine generator written out independently, the 16-bit round trip and a small moon picture.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "filter_support.h"

namespace lighttest
{
// The engine generator: seed = seed * 214013 + 2531011, draws (seed >> 16) & 0x7FFF.
struct Lcg
{
    uint32_t state;
    explicit Lcg(uint32_t seed) : state(seed) {}
    int Next()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFFu);
    }
};

// A level to 0..1 and back, truncated (512 of the levels come back one lower).
inline unsigned short RoundTrip(unsigned short level)
{
    return static_cast<unsigned short>(static_cast<int>(static_cast<float>(level) * ftest::kInv * 65535.0f));
}

// A value in 0..1 as the filters store it: 65535 above 1, 0 below 0, else truncated.
inline unsigned short Store(float v)
{
    if (!(v >= 0.0f))
        return 0;
    if (v > 1.0f)
        return 65535;
    return static_cast<unsigned short>(static_cast<int>(v * 65535.0f));
}

// A w x h picture whose samples run through all levels (sample i holds level (i * step) % 65536).
inline ftest::Image Ramp(int w, int h, int step = 1)
{
    ftest::Image img(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < img.size(); ++i)
        img[i] = static_cast<unsigned short>((i * static_cast<size_t>(step)) % 65536);
    return img;
}

constexpr int kMoonTexW = 16;
constexpr int kMoonTexH = 12;

// Texel (x, y) of the synthetic moon: a bright picture with some structure.
inline unsigned char MoonTexel(int x, int y, int c)
{
    return static_cast<unsigned char>(120 + (x * 7 + y * 5 + c * 40) % 136);
}

// Registers the synthetic 8-bit moon in slot 1 (three bytes per texel), replacing what is there.
inline void SetMoonTexture()
{
    MP_UI_AllocTextureData(1, kMoonTexW, kMoonTexH, 3, 0);
    unsigned char* t = static_cast<unsigned char*>(MP_UI_GetTexturePointer(1));
    for (int y = 0; y < kMoonTexH; ++y)
        for (int x = 0; x < kMoonTexW; ++x)
            for (int c = 0; c < 3; ++c)
                t[(y * kMoonTexW + x) * 3 + c] = MoonTexel(x, y, c);
}
} // namespace lighttest
