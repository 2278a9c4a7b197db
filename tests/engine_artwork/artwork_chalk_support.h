// Small synthetic chalk papers for the chalk tests: 8-bit RGB texels (item size 3) in the paper slots
// 510..513, each with its own green pattern, freed again by the owner.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "MP_calc.h"

namespace arttest
{
constexpr int kPaperSlot = 510;

inline void RegisterPaper(int slot, int w, int h, unsigned seed)
{
    uint8_t* texels = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(w) * h * 3));
    for (int i = 0; i < w * h; ++i)
    {
        const unsigned v = (static_cast<unsigned>(i) * 2654435761u + seed * 40503u) >> 7;
        texels[3 * i] = static_cast<uint8_t>(v);
        texels[3 * i + 1] = static_cast<uint8_t>(96 + (v >> 8) % 160);
        texels[3 * i + 2] = static_cast<uint8_t>(v >> 16);
    }
    MP_UI_FreeTextureData(slot);
    MP_UI_SetTextureData(slot, w, h, texels, 3);
}

struct Papers
{
    Papers()
    {
        RegisterPaper(kPaperSlot + 0, 16, 12, 1);
        RegisterPaper(kPaperSlot + 1, 9, 14, 2);
        RegisterPaper(kPaperSlot + 2, 7, 7, 3);
        RegisterPaper(kPaperSlot + 3, 20, 5, 4);
    }
    ~Papers()
    {
        for (int i = 0; i < 4; ++i)
            MP_UI_FreeTextureData(kPaperSlot + i);
    }
    Papers(const Papers&) = delete;
    Papers& operator=(const Papers&) = delete;
};
} // namespace arttest
