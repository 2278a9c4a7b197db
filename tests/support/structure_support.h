// Effect textures made by the tests for the structure overlays: 8-bit and 16-bit slots filled with
// seeded noise, flat normal maps, ramps and a dust sheet, freed again by the fixture.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "MP_calc.h"

namespace stest
{
// Fills slot `id` with w x h texels of 8-bit RGB from fn(x, y, channel).
inline void Install8(int id, int w, int h, const std::function<int(int, int, int)>& fn)
{
    MP_UI_AllocTextureData(id, w, h, 3, 1);
    auto* t = static_cast<unsigned char*>(MP_UI_GetTexturePointer(id));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                t[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<unsigned char>(fn(x, y, c));
}

// The same with 16-bit RGB texels.
inline void Install16(int id, int w, int h, const std::function<int(int, int, int)>& fn)
{
    MP_UI_AllocTextureData(id, w, h, 6, 1);
    auto* t = static_cast<unsigned short*>(MP_UI_GetTexturePointer(id));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                t[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<unsigned short>(fn(x, y, c));
}

inline std::function<int(int, int, int)> Noise8(unsigned seed)
{
    return [seed](int x, int y, int c)
    {
        std::minstd_rand r(seed * 7919u + static_cast<unsigned>(y * 1031 + x * 3 + c + 1));
        r.discard(2);
        return static_cast<int>(r() % 256);
    };
}

inline std::function<int(int, int, int)> Noise16(unsigned seed)
{
    return [seed](int x, int y, int c)
    {
        std::minstd_rand r(seed * 7919u + static_cast<unsigned>(y * 1031 + x * 3 + c + 1));
        r.discard(2);
        return static_cast<int>(r() % 65536);
    };
}

// A dust sheet: background green 65535, dark specks in some tiles (tile rows without specks stay empty).
inline std::function<int(int, int, int)> DustSheet()
{
    return [](int x, int y, int c)
    {
        const int tile = (y / 128) * 4 + x / 128;
        const int lx = x % 128, ly = y % 128;
        const bool speck =
            (tile % 3 != 2) && ((lx - 64) * (lx - 64) + (ly - 50) * (ly - 50) < 400 + tile * 30);
        if (!speck)
            return 65535;
        return c == 1 ? 12000 + 1000 * tile + lx * 7 : 30000;
    };
}

// Every slot the periphery structures read, at the first id of each range (the "Typ" slider at 0).
struct SlotSet
{
    std::vector<int> ids;
    void Add8(int id, int w, int h, unsigned seed)
    {
        Install8(id, w, h, Noise8(seed));
        ids.push_back(id);
    }
    void Add16(int id, int w, int h, unsigned seed)
    {
        Install16(id, w, h, Noise16(seed));
        ids.push_back(id);
    }
    void AddDust(int id)
    {
        Install16(id, 512, 512, DustSheet());
        ids.push_back(id);
    }
    void FreeAll()
    {
        for (int id : ids)
            MP_UI_FreeTextureData(id);
        ids.clear();
    }
};

// Small textures at the first id of every structure range; `side` varies their size.
inline void InstallAllStructureSlots(SlotSet* s, int side)
{
    for (int id : {4, 11, 18, 25, 33, 46, 200, 240, 340, 400, 600, 720, 760, 281})
        s->Add8(id, side + (id % 5), side, static_cast<unsigned>(id));
    s->Add8(280, 24, 24, 280u);
    for (int id : {110, 140})
        s->Add16(id, side, side + 3, static_cast<unsigned>(id));
    s->AddDust(61);
}
} // namespace stest
