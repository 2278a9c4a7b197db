// Shared by the selective-painting tests: the engine start, a fixture that resets the switches the
// paint family reads, the small pictures the tests paint on, and a PNG writer for looking at results.
#pragma once

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "MP_calc.h"
#include "engine_test_support.h"
#include "paint/MP_paint.h"

namespace ptest
{
using Image = std::vector<unsigned short>;
using Mask = std::vector<unsigned short>;

class PaintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::InitEngineOnce();
        Reset();
    }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        MP_UI_SetIdealThreadCount(1);
        MP_UI_SetShowExexcuteKernelOutput(0);
        MP_UI_SetIsCalculatingCancelRequest(0);
        MP::SetPaintAllocFailure(-1);
    }
};

inline Image Flat(int w, int h, unsigned short r, unsigned short g, unsigned short b)
{
    return testsupport::FlatImage(w, h, r, g, b);
}

inline void Set(Image& img, int w, int x, int y, unsigned short r, unsigned short g, unsigned short b)
{
    unsigned short* p = img.data() + (static_cast<size_t>(y) * w + x) * 3;
    p[0] = r;
    p[1] = g;
    p[2] = b;
}

// Black left of column `edge`, white from it on.
inline Image BlackWhite(int w, int h, int edge)
{
    Image img = Flat(w, h, 0, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = edge; x < w; ++x)
            Set(img, w, x, y, 65535, 65535, 65535);
    return img;
}

// Vertical stripes of `width` columns, alternating two grey levels.
inline Image Stripes(int w, int h, int width, unsigned short a, unsigned short b)
{
    Image img(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const unsigned short v = (x / width) % 2 ? b : a;
            Set(img, w, x, y, v, v, v);
        }
    return img;
}

// Noise in every channel, seeded.
inline Image Noise(int w, int h, unsigned seed, int lo = 0, int hi = 65535)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(lo, hi);
    Image img(static_cast<size_t>(w) * h * 3);
    for (auto& v : img)
        v = static_cast<unsigned short>(d(rng));
    return img;
}

inline Mask NoiseMask(int w, int h, unsigned seed, int lo = 0, int hi = 65535)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(lo, hi);
    Mask m(static_cast<size_t>(w) * h);
    for (auto& v : m)
        v = static_cast<unsigned short>(d(rng));
    return m;
}

// Colour chart: the top half six saturated colour patches of patch x patch pixels side by side, the
// bottom half the same patches at half brightness.
constexpr unsigned short kChartColours[6][3] = {{60000, 12000, 8000},  {10000, 50000, 14000},
                                                {9000, 16000, 58000},  {56000, 52000, 10000},
                                                {12000, 48000, 52000}, {50000, 50000, 50000}};
inline Image ColourChart(int patch)
{
    const int w = patch * 6, h = patch * 2;
    Image img(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const unsigned short* c = kChartColours[x / patch];
            const int div = y < patch ? 1 : 2;
            Set(img, w, x, y, c[0] / div, c[1] / div, c[2] / div);
        }
    return img;
}

// Where pictures for looking at go: $HALVERO_PAINT_PICTURES, else paint-pictures/ below the working
// folder.
inline std::string PictureDir()
{
    const char* env = std::getenv("HALVERO_PAINT_PICTURES");
    std::filesystem::path dir = env && *env ? std::filesystem::path(env) : std::filesystem::path("paint-pictures");
    std::filesystem::create_directories(dir);
    return dir.string();
}

// An RGB16 image (channels 3) or a grey 16-bit plane (channels 1) as an 8-bit PNG.
inline void WritePng(const std::string& name, const unsigned short* data, int w, int h, int channels)
{
    FIBITMAP* bm = FreeImage_Allocate(w, h, 24);
    ASSERT_NE(bm, nullptr);
    for (int y = 0; y < h; ++y)
    {
        BYTE* row = FreeImage_GetScanLine(bm, h - 1 - y);
        for (int x = 0; x < w; ++x)
        {
            const unsigned short* p = data + (static_cast<size_t>(y) * w + x) * channels;
            row[x * 3 + FI_RGBA_RED] = static_cast<BYTE>(p[0] >> 8);
            row[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>(p[channels == 3 ? 1 : 0] >> 8);
            row[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>(p[channels == 3 ? 2 : 0] >> 8);
        }
    }
    const std::string path = PictureDir() + "/" + name + ".png";
    EXPECT_TRUE(FreeImage_Save(FIF_PNG, bm, path.c_str(), 0)) << path;
    FreeImage_Unload(bm);
}

// Index of the first difference, or -1.
template <class V> long FirstDifference(const V& a, const V& b)
{
    if (a.size() != b.size())
        return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return static_cast<long>(i);
    return -1;
}
} // namespace ptest
