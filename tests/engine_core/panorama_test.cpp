// Panorama view: where the camera looks, the seam of the map, the poles and views of any size.
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "MP_calc.h"
#include "views/MP_panorama.h"

namespace
{
const int kSrcW = 256, kSrcH = 128;

// Red carries the column, green the row of each map pixel.
std::vector<uint16_t> CoordinateMap()
{
    std::vector<uint16_t> m(static_cast<size_t>(kSrcW) * kSrcH * 3);
    for (int y = 0; y < kSrcH; ++y)
        for (int x = 0; x < kSrcW; ++x)
        {
            uint16_t* p = &m[(static_cast<size_t>(y) * kSrcW + x) * 3];
            p[0] = static_cast<uint16_t>(x << 8);
            p[1] = static_cast<uint16_t>(y << 8);
            p[2] = 0x8000;
        }
    return m;
}

int Red(uint32_t p)
{
    return (p >> 16) & 0xFF;
}
int Green(uint32_t p)
{
    return (p >> 8) & 0xFF;
}

// The exact source position of view pixel (c, r), straight from the camera model.
void Exact(int viewW, int viewH, float yaw, float pitch, float zoom, int c, int r, float* u, float* v)
{
    auto rot = [&](float x, float y, float z, float* o)
    {
        o[0] = std::cos(yaw) * x + std::sin(pitch) * std::sin(yaw) * y - std::cos(pitch) * std::sin(yaw) * z;
        o[1] = -std::cos(pitch) * y - std::sin(pitch) * z;
        o[2] = std::sin(yaw) * x - std::sin(pitch) * std::cos(yaw) * y + std::cos(pitch) * std::cos(yaw) * z;
    };
    float tl[3], tr[3], bl[3], br[3];
    rot(-1 / zoom, -0.5f / zoom, 0.7f, tl);
    rot(1 / zoom, -0.5f / zoom, 0.7f, tr);
    rot(-1 / zoom, 0.5f / zoom, 0.7f, bl);
    rot(1 / zoom, 0.5f / zoom, 0.7f, br);
    const float a = static_cast<float>(r) / viewH, b = static_cast<float>(c) / viewW;
    float d[3];
    for (int k = 0; k < 3; ++k)
    {
        const float left = tl[k] + (bl[k] - tl[k]) * a, right = tr[k] + (br[k] - tr[k]) * a;
        d[k] = left + (right - left) * b;
    }
    const float lon = std::atan2(d[2], d[0]);
    const float lat = std::asin(d[1] / std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
    *u = kSrcW * (0.5f - lon / (2.0f * 3.1415927f));
    *v = kSrcH * (0.5f - lat / 3.1415927f);
}

int WrapDistance(int a, int b)
{
    const int d = std::abs(a - b) % kSrcW;
    return std::min(d, kSrcW - d);
}
} // namespace

TEST(Panorama, StraightAheadLooksAtAQuarterOfTheMapUpright)
{
    const auto map = CoordinateMap();
    const int w = 64, h = 32;
    std::vector<uint32_t> view(static_cast<size_t>(w) * h, 0);
    MP_MT_CalcPanoramaView(w, h, w, kSrcW, kSrcH, map.data(), 0.0f, 0.0f, 1.0f, view.data());
    const uint32_t centre = view[16 * w + 32];
    EXPECT_NEAR(Red(centre), kSrcW / 4, 1);
    EXPECT_NEAR(Green(centre), kSrcH / 2, 1);
    EXPECT_LT(Green(view[2 * w + 32]), Green(centre));  // up is up
    EXPECT_GT(Green(view[29 * w + 32]), Green(centre));
    EXPECT_LT(Red(view[16 * w + 2]), Red(centre));      // left is towards column 0
    EXPECT_GT(Red(view[16 * w + 61]), Red(centre));
}

TEST(Panorama, EveryPixelFollowsTheCameraAcrossTheSeamAndAtThePole)
{
    const auto map = CoordinateMap();
    struct Case
    {
        int w, h;
        float yaw, pitch, zoom;
    };
    const Case cases[] = {
        {96, 48, 1.5707964f, 0.0f, 1.0f},    // the centre on the map's left and right edge
        {96, 48, 1.5707964f, 0.4f, 2.0f},
        {64, 32, 0.3f, -1.5707963f, 1.0f},   // straight up
        {70, 45, 2.0f, 0.2f, 1.5f},          // a size the viewer never makes: clipped blocks
    };
    for (const Case& c : cases)
    {
        const int pitchPx = c.w + 5;
        std::vector<uint32_t> view(static_cast<size_t>(pitchPx) * c.h, 0);
        MP_MT_CalcPanoramaView(c.w, c.h, pitchPx, kSrcW, kSrcH, map.data(), c.yaw, c.pitch, c.zoom, view.data());
        int worst = 0;
        for (int r = 0; r < c.h; ++r)
        {
            for (int x = 0; x < c.w; ++x)
            {
                const uint32_t p = view[static_cast<size_t>(r) * pitchPx + x];
                ASSERT_EQ(p >> 24, 0xFFu) << x << "," << r; // every pixel drawn
                float u, v;
                Exact(c.w, c.h, c.yaw, c.pitch, c.zoom, x, r, &u, &v);
                // Near a pole the longitude turns fast and linear steps within a block drift from it:
                // columns are compared only for views that look sideways.
                if (std::fabs(c.pitch) < 1.0f && v > 16.0f && v < kSrcH - 16.0f)
                    worst = std::max(worst, WrapDistance(Red(p), static_cast<int>(std::floor(u)) & (kSrcW - 1)));
                EXPECT_NEAR(Green(p), v, 5.0f) << x << "," << r;
            }
            for (int x = c.w; x < pitchPx; ++x)
                ASSERT_EQ(view[static_cast<size_t>(r) * pitchPx + x], 0u); // nothing past the width
        }
        EXPECT_LE(worst, 5) << c.yaw << " " << c.pitch; // linear steps inside a block; a seam would be half the map off
    }
    // Straight up the centre shows the map's top rows.
    std::vector<uint32_t> up(64 * 32, 0);
    MP_MT_CalcPanoramaView(64, 32, 64, kSrcW, kSrcH, map.data(), 0.0f, -1.5707963f, 1.0f, up.data());
    EXPECT_LE(Green(up[16 * 64 + 32]), 1);
}

TEST(Panorama, BlockSizeAndRefusedInput)
{
    EXPECT_EQ(MP::PanoramaBlockSize(1600), 32);
    EXPECT_EQ(MP::PanoramaBlockSize(1568), 16);
    const auto map = CoordinateMap();
    std::vector<uint32_t> view(16 * 8, 7u);
    MP_MT_CalcPanoramaView(16, 8, 16, kSrcW, kSrcH, nullptr, 0.f, 0.f, 1.f, view.data());
    MP_MT_CalcPanoramaView(0, 8, 16, kSrcW, kSrcH, map.data(), 0.f, 0.f, 1.f, view.data());
    MP_MT_CalcPanoramaView(16, 8, 16, kSrcW, kSrcH, map.data(), 0.f, 0.f, 0.f, view.data());
    MP_MT_CalcPanoramaView(16, 8, 16, kSrcW, kSrcH, map.data(), NAN, 0.f, 1.f, view.data());
    for (uint32_t p : view)
        ASSERT_EQ(p, 7u);
}
