// Shared by the geometry filter tests: the 14-bit bilinear fetch and the sine tables written out again
// from their definitions, a glass-pane normal map for texture slot 2, and a runner that compares a
// filter's output with a per-pixel reference at 1, 2 and 8 threads.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "filter_support.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_interpol.h"

namespace gtest_geo
{
using namespace ftest;

// 14-bit bilinear fetch: integer parts clamped, right and lower neighbours clamped, vertical pass
// first, each pass shifted right by 14.
inline void Fetch14(const Image& img, int w, int h, float sx, float sy, unsigned short* o)
{
    int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
    const int fx = static_cast<int>((sx - static_cast<float>(x0)) * 16384.0f);
    const int fy = static_cast<int>((sy - static_cast<float>(y0)) * 16384.0f);
    x0 = std::clamp(x0, 0, w - 1);
    y0 = std::clamp(y0, 0, h - 1);
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    auto at = [&](int x, int y, int c) { return static_cast<int>(img[(static_cast<size_t>(y) * w + x) * 3 + c]); };
    for (int c = 0; c < 3; ++c)
    {
        const int l = (fy * at(x0, y1, c) + (16384 - fy) * at(x0, y0, c)) >> 14;
        const int r = (fy * at(x1, y1, c) + (16384 - fy) * at(x1, y0, c)) >> 14;
        o[c] = static_cast<unsigned short>((fx * r + (16384 - fx) * l) >> 14);
    }
}

// Fetch when 0 <= sx < w and 0 <= sy < h, else black.
inline void FetchOrBlack(const Image& img, int w, int h, float sx, float sy, unsigned short* o)
{
    if (sx >= 0.0f && sx < static_cast<float>(w) && sy >= 0.0f && sy < static_cast<float>(h))
        Fetch14(img, w, h, sx, sy, o);
    else
        o[0] = o[1] = o[2] = 0;
}

// Rotate's table (2 pi / 65535 per entry) and the one of Horizon and Twirl (i / 65535 * 2 * pi).
inline const std::vector<float>& RotateSine()
{
    static const std::vector<float> t = []
    {
        std::vector<float> s(65536);
        for (int i = 0; i < 65536; ++i)
            s[i] = sinf(static_cast<float>(i) * 9.5875264e-5f);
        return s;
    }();
    return t;
}

inline const std::vector<float>& HorizonSine()
{
    static const std::vector<float> t = []
    {
        std::vector<float> s(65536);
        for (int i = 0; i < 65536; ++i)
            s[i] = sinf(static_cast<float>(i) * 1.5259022e-5f * 2.0f * 3.1415927f);
        return s;
    }();
    return t;
}

// Table index of an angle: truncated, low 16 bits.
inline int Index16(float theta)
{
    return static_cast<int>(theta * 10430.378f) & 0xFFFF;
}

// A small RGB16 normal map in the glass-pane slot: sinusoids in red and blue, green flat.
inline void FillGlassTexture(int tw = 37, int th = 29)
{
    MP_UI_AllocTextureData(2, tw, th, 6, 0);
    unsigned short* t = static_cast<unsigned short*>(MP_UI_GetTexturePointer(2));
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
        {
            unsigned short* p = t + (static_cast<size_t>(y) * tw + x) * 3;
            p[0] = static_cast<unsigned short>(32767.5 + 30000.0 * std::sin(x * 2.0 * M_PI / tw * 2.0));
            p[1] = 32768;
            p[2] = static_cast<unsigned short>(32767.5 + 30000.0 * std::cos(y * 2.0 * M_PI / th * 3.0));
        }
}

using PixelRef = std::function<void(int x, int y, unsigned short* out)>;

// The whole expected image from a per-pixel reference.
inline Image Expected(int w, int h, const PixelRef& ref)
{
    Image e(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ref(x, y, &e[(static_cast<size_t>(y) * w + x) * 3]);
    return e;
}

// Runs `name` on a copy of `input` at 1, 2 and 8 threads; every sample must equal `expected`.
inline void ExpectFilter(const char* name, const std::function<void(MP_Params*)>& setup, const Image& input,
                         int w, int h, const Image& expected, const std::string& what = "")
{
    for (int threads : {1, 2, 8})
    {
        MP_UI_SetIdealThreadCount(threads);
        ParamsPtr P = MakeParams();
        setup(P.get());
        Image src = input, dst(input.size(), 4321);
        ASSERT_EQ(RunKernel(name, src, dst, w, h, P.get()), 0) << name;
        int bad = 0;
        for (size_t i = 0; i < dst.size(); ++i)
            if (dst[i] != expected[i] && bad++ < 4)
                ADD_FAILURE() << name << " " << what << " threads " << threads << " pixel (" << (i / 3) % w << ", "
                              << (i / 3) / w << ") channel " << i % 3 << ": got " << dst[i] << " want "
                              << expected[i];
        EXPECT_EQ(bad, 0) << name << " " << what << " threads " << threads;
    }
    MP_UI_SetIdealThreadCount(1);
}

inline const unsigned short* At(const Image& img, int w, int x, int y)
{
    return &img[(static_cast<size_t>(y) * w + x) * 3];
}

// A ramp whose red channel is 60 x column and green 60 x row: a fetch position can be read back.
inline Image Ramp(int w, int h)
{
    Image img(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            unsigned short* p = &img[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = static_cast<unsigned short>(std::min(65535, 60 * x));
            p[1] = static_cast<unsigned short>(std::min(65535, 60 * y));
            p[2] = 30000;
        }
    return img;
}
} // namespace gtest_geo
