// The synthetic street scene that the sample bracket and the editor's own test pictures show: a bright
// sky with a sun and clouds, house fronts with bricks and windows, and a dark cobbled street in shadow.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace SampleScene
{
struct SRgb
{
    float r, g, b;
};

inline uint32_t Hash(int32_t a, int32_t b, uint32_t seed)
{
    uint32_t h = static_cast<uint32_t>(a) * 0x8da6b343u ^ static_cast<uint32_t>(b) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

inline float Hash01(int32_t a, int32_t b, uint32_t seed)
{
    return static_cast<float>(Hash(a, b, seed) >> 8) * (1.0f / 16777216.0f);
}

// Smooth value noise in 0..1 over a grid of the given cell size.
inline float ValueNoise(float x, float y, float cell, uint32_t seed)
{
    const float gx = x / cell, gy = y / cell;
    const int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
    float fx = gx - static_cast<float>(ix), fy = gy - static_cast<float>(iy);
    fx = fx * fx * (3.0f - 2.0f * fx);
    fy = fy * fy * (3.0f - 2.0f * fy);
    const float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
    const float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Linear scene radiance at (x, y), in units of the image height (y downwards, 0..1).
inline SRgb Scene(float x, float y, float aspect)
{
    const float grain = 0.92f + 0.16f * ValueNoise(x, y, 0.004f, 7);
    // House fronts: blocks of hashed width and height along the street.
    const float blockWidth = 0.17f;
    const int block = static_cast<int>(std::floor(x / blockWidth + 0.3f));
    const float roof = 0.16f + 0.3f * Hash01(block, 0, 1);
    const float street = 0.8f;
    if (y < roof)
    {
        // Sky: brighter towards the top, soft clouds, a sun with its glow.
        float base = 1.6f + 1.4f * (1.0f - y / roof);
        const float cloud = ValueNoise(x + 0.3f * y, y * 2.5f, 0.08f, 3) * 0.7f + ValueNoise(x, y, 0.02f, 4) * 0.3f;
        const float c = std::max(0.0f, cloud - 0.45f) * 2.2f;
        const float dx = x - 0.78f * aspect, dy = y - 0.09f;
        const float d2 = dx * dx + dy * dy;
        const float sun = d2 < 0.0012f ? 40.0f : 5.0f * std::exp(-d2 / 0.004f);
        base += sun;
        return {base * (0.72f + 0.28f * c) + c * 1.2f, base * (0.84f + 0.16f * c) + c * 1.2f, base + c * 1.2f};
    }
    if (y < street)
    {
        // A house front: its own colour, brick courses, a grid of windows, the lower part in shadow.
        const float hue = Hash01(block, 1, 2);
        SRgb wall = {0.55f + 0.25f * hue, 0.42f + 0.15f * (1.0f - hue), 0.30f + 0.2f * Hash01(block, 2, 2)};
        const float course = 0.012f;
        const float cy = y / course;
        const int row = static_cast<int>(std::floor(cy));
        const float bx = x / (2.2f * course) + (row & 1) * 0.5f;
        const bool mortar = cy - std::floor(cy) < 0.14f || bx - std::floor(bx) < 0.06f;
        float f = mortar ? 0.55f : 0.85f + 0.3f * Hash01(static_cast<int>(std::floor(bx)), row, 5);
        const float wx = x / 0.045f, wy = (y - roof) / 0.07f;
        const float fx = wx - std::floor(wx), fy = wy - std::floor(wy);
        SRgb c = {wall.r * f, wall.g * f, wall.b * f};
        if (wy > 0.4f && fx > 0.22f && fx < 0.78f && fy > 0.2f && fy < 0.8f)
        {
            // Window: dark glass, some lit from inside, a frame line across.
            const bool lit = Hash01(static_cast<int>(std::floor(wx)), static_cast<int>(std::floor(wy)), 9) > 0.75f;
            const bool bar = std::fabs(fx - 0.5f) < 0.03f || std::fabs(fy - 0.5f) < 0.03f;
            c = bar ? SRgb{0.25f, 0.25f, 0.25f} : (lit ? SRgb{2.2f, 1.8f, 1.0f} : SRgb{0.03f, 0.035f, 0.05f});
        }
        // The shadow of the houses across the street climbs the lower fronts.
        const float shadowLine = 0.55f + 0.08f * std::sin(x * 3.0f);
        const float light = y > shadowLine ? 0.12f : 1.0f;
        // Sunlit side of each block slightly brighter; the gaps between blocks dark.
        const float inBlock = x / blockWidth + 0.3f - static_cast<float>(block);
        const float side = inBlock < 0.04f ? 0.2f : 1.0f;
        const float k = light * side * grain;
        return {c.r * k, c.g * k, c.b * k};
    }
    // The street: cobbles in deep shadow with a lighter kerb line.
    const float cell = 0.018f;
    const float u = x / cell + 0.5f * (static_cast<int>(std::floor(y / cell)) & 1), v = y / cell;
    const float fu = u - std::floor(u), fv = v - std::floor(v);
    const float joint = (fu < 0.1f || fv < 0.1f) ? 0.4f : 1.0f;
    const float stone = 0.6f + 0.8f * Hash01(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)), 11);
    const float kerb = y < street + 0.012f ? 4.0f : 1.0f;
    const float k = 0.03f * joint * stone * kerb * grain;
    return {k, k * 0.95f, k * 0.9f};
}
} // namespace SampleScene
