// The stencil painter's fixture: a 16-bit noisy grey picture with a few dark dust discs on it, made
// here, and the checks on it.
#pragma once

#include <QPointF>

#include <cmath>
#include <cstdint>
#include <vector>

namespace StencilTest
{
struct SDust
{
    double x, y, radius; // relative; the radius relative to the shorter side
};

struct SPicture
{
    int w = 0, h = 0;
    std::vector<unsigned short> pixels;
    std::vector<SDust> dust;

    const unsigned short* Data() const { return pixels.data(); }
    unsigned short* Data() { return pixels.data(); }
    // The mean of the first channel over the disc (inner) or the ring from 1.5 to 2.5 radii (outer).
    double Mean(const SDust& d, bool ring, const std::vector<unsigned short>* other = nullptr) const
    {
        const std::vector<unsigned short>& p = other ? *other : pixels;
        const double s = std::min(w, h), cx = d.x * w, cy = d.y * h, r = d.radius * s;
        double sum = 0;
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const double dist = std::hypot(x - cx, y - cy);
                if (ring ? (dist >= 1.5 * r && dist <= 2.5 * r) : dist <= 0.6 * r)
                {
                    sum += p[(static_cast<size_t>(y) * w + x) * 3];
                    ++n;
                }
            }
        return n ? sum / n : 0.0;
    }
};

// Grey 30000 with noise of +-600, dark discs (6000) at the dust places.
inline SPicture MakePicture(int w, int h, std::vector<SDust> dust = {{0.3, 0.4, 0.02}, {0.7, 0.6, 0.015}})
{
    SPicture p;
    p.w = w;
    p.h = h;
    p.dust = dust;
    p.pixels.resize(static_cast<size_t>(w) * h * 3);
    std::uint32_t seed = 12345;
    const double s = std::min(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            seed = seed * 1664525u + 1013904223u;
            int v = 30000 + static_cast<int>((seed >> 16) % 1201) - 600;
            for (const SDust& d : dust)
                if (std::hypot(x - d.x * w, y - d.y * h) <= d.radius * s)
                    v = 6000 + (v - 30000) / 4;
            unsigned short* px = &p.pixels[(static_cast<size_t>(y) * w + x) * 3];
            px[0] = px[1] = px[2] = static_cast<unsigned short>(v);
        }
    return p;
}
} // namespace StencilTest
