// Synthetic exposures for the alignment tests. Every image is rendered directly from a continuous
// scene at transformed coordinates, so the tests never depend on the engine's own resampling.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "align/MP_calc_hdr_mtb.h"

namespace alignfix
{
using Image = std::vector<unsigned short>;

inline float Hash(int x, int y, uint32_t seed)
{
    uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (float)(h & 0xffffff) / 16777215.0f;
}

// Smooth value noise: bilinear interpolation of hashed lattice values with a smoothstep fade.
inline double Noise(double x, double y, double cell, uint32_t seed)
{
    const double u = x / cell, v = y / cell;
    const double fu = std::floor(u), fv = std::floor(v);
    const int ix = (int)fu, iy = (int)fv;
    double tx = u - fu, ty = v - fv;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const double c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
}

// The scene: two octaves of value noise, grey with a slight tint, in 0.1 .. 0.9 of full scale.
inline void Scene(double x, double y, unsigned short* px)
{
    const double v = 0.65 * Noise(x, y, 9.0, 1) + 0.35 * Noise(x, y, 23.0, 2);
    const double g = 0.1 + 0.8 * v;
    px[0] = (unsigned short)(g * 60000.0);
    px[1] = (unsigned short)(g * 62000.0);
    px[2] = (unsigned short)(g * 58000.0);
}

// Renders the scene at map(x, y) for every pixel.
inline Image Render(int w, int h, const std::function<void(double, double, double&, double&)>& map)
{
    Image img((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            double u, v;
            map(x, y, u, v);
            Scene(u, v, &img[((size_t)y * w + x) * 3]);
        }
    return img;
}

inline Image Master(int w, int h)
{
    return Render(w, h,
                  [](double x, double y, double& u, double& v)
                  {
                      u = x;
                      v = y;
                  });
}

inline Image Uniform(int w, int h, unsigned short value)
{
    return Image((size_t)w * h * 3, value);
}

// The reference bitmap as the exposure series builds it: four levels, smoothed with size 2.
inline std::vector<unsigned char> ReferenceMtb(const Image& master, int w, int h)
{
    std::vector<unsigned char> mtb((size_t)w * h), scratch((size_t)w * h);
    MP_convertToMTB(master.data(), mtb.data(), w, h, nullptr, nullptr, nullptr);
    MP_smoothMTB(2, w, h, mtb.data(), scratch.data());
    return mtb;
}

// Mean absolute difference of the green channel over the rectangle [x0, x1) x [y0, y1).
inline double MeanDiff(const Image& a, const Image& b, int w, int x0, int y0, int x1, int y1)
{
    double s = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const size_t i = ((size_t)y * w + x) * 3 + 1;
            s += std::fabs((double)a[i] - (double)b[i]);
        }
    return s / ((double)(x1 - x0) * (y1 - y0));
}
} // namespace alignfix
