// Shared by the tests of the tone looks, colour key, frame and overlay filters: synthetic effect
// textures in the slots these filters read, and small conversions of the references.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>

#include "filter_support.h"

namespace arttone
{
using ftest::Image;

// An 8-bit RGB picture (three bytes a texel) in the slot, each texel from fill(x, y, channel).
inline void Put8(int slot, int tw, int th, const std::function<int(int, int, int)>& fill)
{
    MP_UI_AllocTextureData(slot, tw, th, 3, 1);
    auto* t = static_cast<unsigned char*>(MP_UI_GetTexturePointer(slot));
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
            for (int c = 0; c < 3; ++c)
                t[(y * tw + x) * 3 + c] = static_cast<unsigned char>(fill(x, y, c) & 0xFF);
}

// A varied 8-bit picture: bright and dark patches in every channel.
inline void PutPattern8(int slot, int tw = 13, int th = 11)
{
    Put8(slot, tw, th, [](int x, int y, int c) { return (x * 53 + y * 29 + c * 71 + x * y * 7) % 256; });
}

// A 16-bit picture (six bytes a texel) in the slot: the format these filters do not read.
inline void Put16(int slot, int tw, int th)
{
    MP_UI_AllocTextureData(slot, tw, th, 6, 1);
    auto* t = static_cast<unsigned short*>(MP_UI_GetTexturePointer(slot));
    for (int i = 0; i < tw * th * 3; ++i)
        t[i] = static_cast<unsigned short>(i * 977);
}

// The slots every texture filter of this family reads, filled with small pictures.
inline void PutAllOverlayTextures()
{
    for (int slot = 300; slot <= 329; ++slot)
        PutPattern8(slot, 17, 12);
    for (int slot = 520; slot <= 527; ++slot)
        PutPattern8(slot, 9, 14);
    for (int slot = 630; slot <= 639; ++slot)
        PutPattern8(slot, 16, 16);
    for (int slot = 680; slot <= 689; ++slot)
        PutPattern8(slot, 12, 10);
}

inline void FreeSlots(int first, int last)
{
    for (int slot = first; slot <= last; ++slot)
        MP_UI_FreeTextureData(slot);
}

inline const unsigned short* Pixel(const Image& img, int w, int x, int y)
{
    return img.data() + (static_cast<size_t>(y) * w + x) * 3;
}

// Hue in degrees of an RGB colour (0 for greys), for checks of how far a filter turned it.
inline float HueOf(float r, float g, float b)
{
    const float mx = std::max(r, std::max(g, b)), mn = std::min(r, std::min(g, b));
    const float d = mx - mn;
    if (d <= 0.0f)
        return 0.0f;
    float h;
    if (mx == r)
        h = (g - b) / d;
    else if (mx == g)
        h = (b - r) / d + 2.0f;
    else
        h = (r - g) / d + 4.0f;
    h *= 60.0f;
    return h < 0.0f ? h + 360.0f : h;
}

// The posterise factor of luminance index i for the step q, from its formula.
inline float StaircaseFactor(int i, float q)
{
    if (i == 0)
        return 0.0f;
    const float x = static_cast<float>(i) * ftest::kInv;
    return ((x - std::fmod(x, q)) / x) * 0.99f + 0.005f;
}

// The smaller distance of two hues on the circle.
inline float HueDistance(float a, float b)
{
    const float d = std::fabs(a - b);
    return std::min(d, 360.0f - d);
}
} // namespace arttone
