// Shared by the tests of the stroke, particle and pattern filters (light drawing, hatching, rain,
// bubble-tea, soap and air bubbles, snow, ornament, Mandelbrot): the engine generator written out
// again, and small synthetic sprite pictures for the bubble slots and the snow sheet.
#pragma once

#include <cstdint>
#include <vector>

#include "MP_calc.h"

namespace atest
{
// The engine's linear congruential generator, independent of the engine's own state.
struct Lcg
{
    uint32_t state;
    explicit Lcg(uint32_t seed) : state(seed) {}
    int Next()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7fffu);
    }
    float R15() { return static_cast<float>(Next() & 0x7fff) * (1.0f / 32768.0f); }
};

constexpr int kBubbleSlot = 40;
constexpr int kSnowSlot = 32;

// Fills a 16-bit slot with a pattern of its own per slot: texel (x, y) channel c.
inline void FillSlot16(int slot, int w, int h, uint32_t salt)
{
    MP_UI_AllocTextureData(slot, w, h, 6, 0);
    unsigned short* t = static_cast<unsigned short*>(MP_UI_GetTexturePointer(slot));
    if (!t)
        return;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
            {
                const uint32_t v =
                    (static_cast<uint32_t>(x * 2654435761u) ^ static_cast<uint32_t>(y * 40503u) ^
                     (salt * 7919u + static_cast<uint32_t>(c) * 104729u)) %
                    65536u;
                t[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<unsigned short>(v);
            }
}

// Six bubble sprites of tw x th texels in slots 40..45.
inline void InstallBubbleSprites(int tw = 16, int th = 16)
{
    for (int i = 0; i < 6; ++i)
        FillSlot16(kBubbleSlot + i, tw, th, 11u + static_cast<uint32_t>(i));
}

// A 576 x 640 snow sheet of 64 x 64 cells (or another size, to see it refused).
inline void InstallSnowSheet(int w = 576, int h = 640, int itemSize = 6)
{
    if (itemSize == 6)
    {
        FillSlot16(kSnowSlot, w, h, 97u);
        return;
    }
    MP_UI_AllocTextureData(kSnowSlot, w, h, itemSize, 0);
}

inline void FreeSpriteSlots()
{
    MP_UI_FreeTextureData(kSnowSlot);
    for (int i = 0; i < 6; ++i)
        MP_UI_FreeTextureData(kBubbleSlot + i);
}
} // namespace atest
