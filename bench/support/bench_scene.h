// Value noise shared by the benches that render their own synthetic scenes.
#pragma once

#include <cmath>
#include <cstdint>

namespace bench
{
// A repeatable pseudo-random value in 0..1 for a lattice point.
inline float Hash(int x, int y, uint32_t seed)
{
    uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (float)(h & 0xffffff) / 16777215.0f;
}

// Smoothly interpolated lattice noise with the given cell size, 0..1.
inline float Noise(float x, float y, float cell, uint32_t seed)
{
    const float u = x / cell, v = y / cell;
    const float fu = std::floor(u), fv = std::floor(v);
    const int ix = (int)fu, iy = (int)fv;
    float tx = u - fu, ty = v - fv;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
}
} // namespace bench
