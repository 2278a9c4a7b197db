// Bilinear picture scaling: exact values where the arithmetic is exact (a copy at the picture's own
// size, a two-fold enlargement, the repeated border), the covered pixels and the clip, and the same
// pixels from the AVX2 form and the scalar form in any number of row bands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "runtime/MP_system.h"
#include "sampling/MP_scalepicture.h"

namespace scalepicture_test
{
namespace
{
constexpr uint32_t kUntouched = 0x5a5a5a5au;

struct SPicture
{
    int w;
    int h;
    std::vector<uint32_t> px;
};

SPicture Random(int w, int h, uint32_t seed)
{
    SPicture p{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
    for (uint32_t& v : p.px)
    {
        seed = seed * 1664525u + 1013904223u;
        v = seed;
    }
    return p;
}

MP::SPictureScale Job(const SPicture& src, std::vector<uint32_t>& dst, int dw, int dh, double x, double y,
                      double w, double h)
{
    dst.assign(static_cast<size_t>(dw) * dh, kUntouched);
    MP::SPictureScale s;
    s.src = src.px.data();
    s.srcW = src.w;
    s.srcH = src.h;
    s.srcStride = src.w;
    s.dst = dst.data();
    s.dstW = dw;
    s.dstH = dh;
    s.dstStride = dw;
    s.x = x;
    s.y = y;
    s.w = w;
    s.h = h;
    s.clipX1 = dw;
    s.clipY1 = dh;
    return s;
}

uint8_t Channel(uint32_t v, int c)
{
    return static_cast<uint8_t>(v >> (8 * c));
}
} // namespace

TEST(ScalePicture, PictureAtItsOwnSizeIsCopiedAndTheRestIsLeftAlone)
{
    const SPicture src = Random(13, 7, 1);
    std::vector<uint32_t> dst;
    MP::SPictureScale s = Job(src, dst, 20, 12, 4.0, 3.0, 13.0, 7.0);
    for (MP::EScalePath path : {MP::EScalePath::Fastest, MP::EScalePath::Scalar})
    {
        std::fill(dst.begin(), dst.end(), kUntouched);
        MP::ScalePicture(s, 1, path);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x)
            {
                const bool inside = x >= 4 && x < 17 && y >= 3 && y < 10;
                ASSERT_EQ(dst[y * 20 + x], inside ? src.px[(y - 3) * 13 + x - 4] : kUntouched)
                    << x << "," << y;
            }
    }
}

TEST(ScalePicture, TwofoldEnlargementBlendsAQuarterAndThreeQuartersAndRepeatsTheBorder)
{
    // Two by two pixels over four by four: the centres sample at -0.25, 0.25, 0.75 and 1.25.
    const SPicture src{2, 2, {0xff000000u, 0xff0000ffu, 0xff00ff00u, 0xffff0000u}};
    std::vector<uint32_t> dst;
    MP::SPictureScale s = Job(src, dst, 4, 4, 0.0, 0.0, 4.0, 4.0);
    MP::ScalePicture(s, 1, MP::EScalePath::Scalar);
    // Weights along an axis: the first sample alone, 3/4 and 1/4, 1/4 and 3/4, the last alone.
    const int w[4] = {0, 64, 192, 256};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 4; ++c)
            {
                const int tl = Channel(src.px[0], c), tr = Channel(src.px[1], c);
                const int bl = Channel(src.px[2], c), br = Channel(src.px[3], c);
                const int top = ((tl * (256 - w[y]) + bl * w[y]) >> 1);
                const int bottom = ((tr * (256 - w[y]) + br * w[y]) >> 1);
                const int want = (top * (256 - w[x]) + bottom * w[x] + (1 << 14)) >> 15;
                ASSERT_EQ(Channel(dst[y * 4 + x], c), want) << x << "," << y << " channel " << c;
            }
    // The corners repeat the picture's corners.
    EXPECT_EQ(dst[0], src.px[0]);
    EXPECT_EQ(dst[15], src.px[3]);
}

TEST(ScalePicture, CoversThePixelsWhoseCentresLieInTheRectangleAndInsideTheClip)
{
    const SPicture src = Random(9, 6, 2);
    std::vector<uint32_t> dst;
    // Left edge 2.5: the centre 2.5 is inside; right edge 12.5: the centre 12.5 is not; rows 1 to 7
    // (centres 1.5 to 7.5 within 1.4 .. 7.6). The clip cuts the first row and the last column.
    MP::SPictureScale s = Job(src, dst, 16, 10, 2.5, 1.4, 10.0, 6.2);
    s.clipY0 = 2;
    s.clipX1 = 11;
    int top = 0, bottom = 0;
    MP::PictureScaleRows(s, &top, &bottom);
    EXPECT_EQ(top, 2);
    EXPECT_EQ(bottom, 8);
    MP::ScalePicture(s, 1);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(dst[y * 16 + x] != kUntouched, x >= 2 && x < 11 && y >= 2 && y < 8) << x << "," << y;
    // Nothing to draw: an empty rectangle, a clip outside, no buffer.
    for (auto broken :
         {+[](MP::SPictureScale& j) { j.w = 0.0; }, +[](MP::SPictureScale& j) { j.clipX0 = 40; },
          +[](MP::SPictureScale& j) { j.src = nullptr; }})
    {
        MP::SPictureScale b = Job(src, dst, 16, 10, 2.5, 1.4, 10.0, 6.2);
        broken(b);
        MP::ScalePicture(b, 4);
        EXPECT_EQ(std::count(dst.begin(), dst.end(), kUntouched), 160);
    }
}

TEST(ScalePicture, BandsAndTheAvx2FormGiveTheScalarPixels)
{
    // Sharp random pixels, so that any difference in a weight or a sample shows.
    const SPicture src = Random(331, 217, 3);
    const int dw = 403, dh = 289;
    // Reductions and enlargements with fractional edges, the picture inside the view or cut by it.
    struct SCase
    {
        double scale;
        double cx;
        double cy;
    };
    const SCase cases[] = {{0.37, 0.5, 0.5},  {0.83, 0.2, 0.7},  {1.0, 0.5, 0.5}, {1.37, 0.31, 0.62},
                           {2.5, 0.93, 0.07}, {4.1, 0.05, 0.88}, {9.3, 0.5, 0.5}, {1.03, 0.77, 0.4}};
    const int saved = MP_UI_GetIdealThreadCount();
    for (const SCase& c : cases)
    {
        const double w = src.w * c.scale, h = src.h * c.scale;
        const double x = 0.5 * dw - c.cx * w + 0.3, y = 0.5 * dh - c.cy * h + 0.45;
        std::vector<uint32_t> want;
        MP::SPictureScale s = Job(src, want, dw, dh, x, y, w, h);
        s.clipX0 = 3;
        s.clipY0 = 3;
        s.clipX1 = dw - 3;
        s.clipY1 = dh - 3;
        MP::ScalePicture(s, 1, MP::EScalePath::Scalar);
        std::vector<uint32_t> got(want.size());
        s.dst = got.data();
        for (MP::EScalePath path : {MP::EScalePath::Fastest, MP::EScalePath::Scalar})
            for (int bands : {1, 3, 8, 64})
            {
                std::fill(got.begin(), got.end(), kUntouched);
                MP_UI_SetIdealThreadCount(bands > 8 ? 8 : bands);
                {
                    MP::EngineLock lock;
                    MP::ScalePicture(s, bands, path);
                }
                EXPECT_TRUE(got == want) << "scale " << c.scale << ", bands " << bands << ", scalar "
                                         << (path == MP::EScalePath::Scalar) << ", avx2 " << MP::CpuHasAvx2();
            }
    }
    MP_UI_SetIdealThreadCount(saved);
}
} // namespace scalepicture_test
