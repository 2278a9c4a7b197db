// Weight brushes and the brush cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "sampling/MP_blur.h"
#include "MP_calc.h"
#include "hdr/MP_calc_hdr_brush.h"
#include "kernels/MP_params.h"

namespace brush_test
{
namespace
{
using Map = std::vector<int16_t>;

// Sets the brush shape for one scope. The old mode is read in the initialiser list before the
// constructor body overwrites it, and the destructor puts it back even when a failed ASSERT leaves
// the test early.
struct Shape
{
    explicit Shape(int v) : saved(MP_UI_GetBrushTypeMode()) { MP_UI_SetBrushTypeMode(v); }
    ~Shape() { MP_UI_SetBrushTypeMode(saved); }
    int saved;
};

// The same guard for panorama mode, so the wrapped pass of a loop cannot leak its setting into
// later tests.
struct Panorama
{
    explicit Panorama(int v) : saved(MP_UI_GetPainterPanoramaMode()) { MP_UI_SetPainterPanoramaMode(v); }
    ~Panorama() { MP_UI_SetPainterPanoramaMode(saved); }
    int saved;
};

class BrushTest : public testing::Test
{
protected:
    // Runs once for the suite, not before each test. A test that calls MP_UI_Release therefore has
    // to call MP_UI_Init again before it ends.
    static void SetUpTestSuite() { MP_UI_Init("", 2); }
};

int16_t At(const Map& m, int w, int x, int y)
{
    return m[static_cast<size_t>(y) * w + x];
}

// Limits to the symmetric range of a weight, so -32768 is not a possible result.
int32_t Clamp(int32_t v)
{
    return std::clamp(v, -32767, 32767);
}
} // namespace

TEST_F(BrushTest, SoftDiscAmounts)
{
    Shape shape(0);
    const int w = 40, h = 40;
    Map m(w * h, 0);
    MP_UI_BrushPaint(w, h, m.data(), 20.0f, 20.0f, 10.0f, 1.0f);
    // The full amount at the centre is 100 x k. In single precision that lands just under 32767,
    // and the cut to an integer leaves 32766.
    EXPECT_EQ(At(m, w, 20, 20), 32766);
    EXPECT_EQ(At(m, w, 30, 20), 0);
    EXPECT_EQ(At(m, w, 20, 10), 0);
    // (ri^2 - dy^2 - dx^2) x k with k = 1 / 100 x 32767 in single precision.
    const float k = 1.0f / (10.0f * 10.0f) * 32767.0f;
    // This pixel has dx = 3 and dy = -4, so 75 x 327.67 = 24575.25, which is cut to 24575.
    EXPECT_EQ(At(m, w, 23, 16), static_cast<int32_t>(static_cast<float>(100 - 16 - 9) * k));
    EXPECT_EQ(At(m, w, 31, 20), 0); // outside the disc
    MP_UI_BrushPaint(w, h, m.data(), 20.0f, 20.0f, 10.0f, 1.0f);
    // A second stroke would add up to 65532; the sum stops at 32767 instead of wrapping round.
    EXPECT_EQ(At(m, w, 20, 20), 32767);

    Map r(w * h, 0);
    MP_UI_BrushPaint(w, h, r.data(), 20.0f, 20.0f, 10.5f, 1.0f);
    // The falloff uses the whole radius 10 above the line and the exact 10.5 below it: 100 /
    // 110.25 x 32767 = 29720.6, cut to 29720.
    EXPECT_EQ(At(r, w, 20, 20), 29720);

    // Strength 3 acts as 1; -1 twice goes down to -32767.
    Map a(w * h, 0), b(w * h, 0);
    MP_UI_BrushPaint(w, h, a.data(), 20.0f, 20.0f, 10.0f, 3.0f);
    MP_UI_BrushPaint(w, h, b.data(), 20.0f, 20.0f, 10.0f, 1.0f);
    EXPECT_EQ(a, b);
    Map n(w * h, 0);
    MP_UI_BrushPaint(w, h, n.data(), 20.0f, 20.0f, 10.0f, -1.0f);
    EXPECT_EQ(At(n, w, 20, 20), -32766);
    MP_UI_BrushPaint(w, h, n.data(), 20.0f, 20.0f, 10.0f, -1.0f);
    EXPECT_EQ(At(n, w, 20, 20), -32767);

    // Radius 0: the single centre pixel gains 0.
    Map z(w * h, 5);
    // The map starts at 5 so that a write of 0 would show up as well as a gain.
    MP_UI_BrushPaint(w, h, z.data(), 20.0f, 20.0f, 0.0f, 1.0f);
    EXPECT_EQ(z, Map(w * h, 5));
}

// The walk of a box inside the map and the clipped walk at an edge give the same samples.
TEST_F(BrushTest, EdgesAndTheFastWalk)
{
    Shape shape(0);
    const int w = 30, h = 30;
    Map inside(w * h, 100), edge(w * h, 100), left(w * h, 100);
    MP_UI_BrushPaint(w, h, inside.data(), 10.0f, 15.0f, 10.0f, 0.7f); // box columns 0 .. 20
    MP_UI_BrushPaint(w, h, edge.data(), 9.0f, 15.0f, 10.0f, 0.7f);    // column -1: clipped
    // The second centre lies one column further left, so column x here must match column x + 1
    // there. The loop ends one column early to keep x + 1 inside the map.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x + 1 < w; ++x)
            ASSERT_EQ(At(edge, w, x, y), At(inside, w, x + 1, y)) << x << "," << y;

    // Centred one pixel left of the map: the visible half is painted.
    MP_UI_BrushPaint(w, h, left.data(), -1.0f, 15.0f, 10.0f, 0.7f);
    // Centre -1 against centre 10 is a shift of 11 columns, so column 0 is compared with column
    // 11.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x + 11 < w; ++x)
            ASSERT_EQ(At(left, w, x, y), At(inside, w, x + 11, y)) << x << "," << y;
    // Proves that paint really arrived, since two untouched maps would pass the loop above. One
    // pixel from the centre the gain is 0.99 x 0.7 x 32767, about 22700.
    EXPECT_GT(At(left, w, 0, 15), 100);

    // More than ri outside: nothing.
    for (float x : {-11.0f, -20.0f, 41.0f})
    {
        Map far(w * h, 100);
        MP_UI_BrushPaint(w, h, far.data(), x, 15.0f, 10.0f, 1.0f);
        EXPECT_EQ(far, Map(w * h, 100)) << x;
    }
    MP_UI_BrushPaint(w, h, nullptr, 10.0f, 10.0f, 5.0f, 1.0f); // null map: returns
}

TEST_F(BrushTest, ShapesAtChosenPixels)
{
    const int w = 41, h = 41;
    const float radius = 16.0f, s = 0.5f;
    const int c = 20, ri = 16;
    // Rows 12 and 28. The triangles of shapes 6 and 7 are half as high as the square is wide, with
    // the top row included and the bottom row excluded.
    const int top = c - (ri >> 1), bottom = c + (ri >> 1);
    // Linear falloff with distance m: 16383 at m = 0, 7167 at m = 9 and 0 at m = 16. What counts
    // as distance depends on the shape.
    auto pyr = [&](int m)
    { return static_cast<int32_t>((1.0f - static_cast<float>(m) / radius) * s * 32767.0f); };
    // The constant gain of the shapes without falloff: 0.125 x 32767, cut to 4095.
    const int32_t flat = static_cast<int32_t>(s * 0.25f * 32767.0f);
    struct Pt
    {
        int shape, x, y;
        int32_t delta;
    };
    // The distance is max(|dx|, |dy|) for shape 1 and |dx| + |dy| for shape 3, which has half the
    // amount. Shape 4 fits max(|dx|, 2|dy|) and shape 8 fits max(|dx|, 8|dy|), with 5 and 9 as
    // their transposes. For example, shape 4 at (2, 7) gives pyr(14). Shape 6 is one pixel wide at
    // its top row and widens downwards; shape 7 narrows downwards.
    const Pt pts[] = {
        {1, c, c, pyr(0)},
        {1, c + 5, c - 9, pyr(9)},
        {1, c + 16, c + 16, pyr(16)},
        {2, c - 16, c + 16, flat},
        {2, c + 17, c, 0},
        {3, c + 3, c - 4, static_cast<int32_t>((1.0f - 7.0f / 16.0f) * s * 0.5f * 32767.0f)},
        {3, c + 8, c + 8, 0},
        {4, c + 10, c + 3, pyr(10)},
        {4, c + 2, c + 7, pyr(14)},
        {4, c, c + 9, 0},
        {5, c + 3, c + 10, pyr(10)},
        {5, c + 9, c, 0},
        {6, c, top, flat},
        {6, c + 1, top, 0},
        {6, c + 7, bottom - 1, flat},
        {6, c, bottom, 0},
        {7, c, bottom - 1, flat},
        {7, c + 2, bottom - 1, 0},
        {7, c + 1, bottom - 1, flat},
        {7, c + 8, top, flat},
        {8, c + 12, c + 2, pyr(16)},
        {8, c + 3, c + 1, pyr(8)},
        {8, c, c + 3, 0},
        {9, c + 2, c + 12, pyr(16)},
        {9, c + 3, c, 0},
    };
    for (const Pt& p : pts)
    {
        // The guard lives for one table row, and each row gets a fresh map, so strokes of
        // different shapes do not add up.
        Shape shape(p.shape);
        Map m(w * h, 1000);
        MP_UI_BrushPaint(w, h, m.data(), static_cast<float>(c), static_cast<float>(c), radius, s);
        EXPECT_EQ(At(m, w, p.x, p.y), Clamp(1000 + p.delta))
            << "shape " << p.shape << " at " << p.x << "," << p.y;
    }
    // A shape outside 0 .. 9 changes nothing anywhere.
    for (int bad : {-1, 10, 99})
    {
        Shape shape(bad);
        // Starting at 1000 rather than 0 makes a clearing by MP_UI_BrushFlat visible.
        Map m(w * h, 1000);
        MP_UI_BrushPaint(w, h, m.data(), 20.0f, 20.0f, 10.0f, 1.0f);
        MP_UI_BrushSmooth(w, h, m.data(), 20.0f, 20.0f, 10.0f);
        MP_UI_BrushFlat(w, h, m.data(), 20.0f, 20.0f, 10.0f);
        EXPECT_EQ(m, Map(w * h, 1000)) << bad;
    }
}

TEST_F(BrushTest, FlatBrushClearsTheFootprint)
{
    const int w = 41, h = 41;
    struct Pt
    {
        int shape, x, y;
        bool cleared;
    };
    // The rim belongs to the disc here: (30, 20) is exactly 10 away and is cleared, although the
    // soft brush adds 0 there. (28, 28) has 64 + 64 = 128 > 100 and stays. The diamond of shape 3
    // leaves its tip at distance 10 alone, while shape 4 includes (30, 25), where 2 x 5 = 10.
    const Pt pts[] = {{0, 20, 20, true}, {0, 30, 20, true},  {0, 28, 28, false}, {0, 31, 20, false},
                      {1, 30, 30, true}, {3, 25, 20, true},  {3, 30, 20, false}, {4, 20, 26, false},
                      {4, 30, 25, true}, {8, 20, 22, false}, {9, 21, 30, true}};
    for (const Pt& p : pts)
    {
        Shape shape(p.shape);
        Map m(w * h, -500);
        MP_UI_BrushFlat(w, h, m.data(), 20.0f, 20.0f, 10.0f);
        EXPECT_EQ(At(m, w, p.x, p.y), p.cleared ? 0 : -500) << p.shape << " " << p.x << "," << p.y;
    }
}

// Smoothing blends toward the patch blurred with radius 35, whose columns wrap in panorama mode.
TEST_F(BrushTest, SmoothingBlendsTowardTheBlurredPatch)
{
    Shape shape(0);
    const int w = 60, h = 50;
    // The left strip of 20000 stands far above the rest, which is below 3000. The stroke sits near
    // the right edge, so the strip enters its blur just when columns wrap, and the two modes need
    // different results.
    Map base(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            base[static_cast<size_t>(y) * w + x] =
                static_cast<int16_t>(x < 10 ? 20000 : (x * 37 + y * 11) % 3000);
    const float x0 = 55.0f, y0 = 25.0f, radius = 6.0f;
    // The patch is the stroke's box plus a margin of 35 on each side, as wide as the blur radius.
    // Here n = 82, with columns 14 .. 95 and rows -16 .. 65, so it runs past the 60 x 50 map on
    // three sides.
    const int ri = 6, n = 2 * ri + 70, px = 55 - ri - 35, py = 25 - ri - 35;
    for (int wrap : {0, 1})
    {
        Panorama pano(wrap);
        Map m = base;
        MP_UI_BrushSmooth(w, h, m.data(), x0, y0, radius);
        // Expected: the patch taken as described, blurred, blended with t = (ri^2 - dy^2 - dx^2) / r^2.
        std::vector<int16_t> patch(static_cast<size_t>(n) * n);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
            {
                // Rows repeat the edge row in both modes; just the columns wrap. Column 60 becomes
                // 0 with wrap and 59 without.
                const int mr = std::clamp(py + r, 0, h - 1);
                const int mc = wrap ? ((px + c) % w + w) % w : std::clamp(px + c, 0, w - 1);
                patch[static_cast<size_t>(r) * n + c] = base[static_cast<size_t>(mr) * w + mc];
            }
        auto block = std::make_unique<MP_Params>();
        block->p[0][0] = 35.0f;
        block->p[1][0] = 1.0f;
        ASSERT_EQ(MP_BlurSignedShortBuffer(n, n, patch.data(), patch.data(), 2, 2, block.get()), 0);
        Map want = base;
        // The ends are exclusive and also stop before the last map row and column. At dy = 0 the
        // columns are 49 .. 58, so column 59 keeps its value although the disc covers it.
        for (int row = 25 - ri; row < std::min(25 + ri, h - 1); ++row)
        {
            const int dy = row - 25;
            const int u = static_cast<int>(std::sqrt(static_cast<double>(ri * ri - dy * dy)));
            for (int col = std::max(0, 55 - u); col < std::min(55 + u, w - 1); ++col)
            {
                const int dx = col - 55;
                // The weight is 1 at the centre, which takes the blurred value outright, and falls
                // towards the rim: dx = 3, dy = 0 gives 27 / 36 = 0.75.
                const float t = static_cast<float>(ri * ri - dy * dy - dx * dx) / (radius * radius);
                const float blurred = patch[static_cast<size_t>(row - py) * n + (col - px)];
                int16_t& s = want[static_cast<size_t>(row) * w + col];
                s = static_cast<int16_t>(
                    static_cast<int32_t>(static_cast<float>(s) * (1.0f - t) + blurred * t));
            }
        }
        EXPECT_EQ(m, want) << "panorama " << wrap;
        EXPECT_NE(m, base);
    }
}

TEST_F(BrushTest, CursorImage)
{
    Shape shape(0);
    MP_UI_BrushGenerateToBuffer(129, 129, 10, 20, 30, 8.0f);
    ASSERT_NE(MP_Brush_buffer, nullptr);
    // The first colour argument goes to bits 16 .. 23, the second to bits 8 .. 15 and the third to
    // the low byte. The top byte holds the opacity.
    const uint32_t colour = 30u + 20u * 256u + 10u * 65536u;
    EXPECT_EQ(MP_Brush_buffer[64 * 129 + 64], colour + 248u * 16777216u);
    EXPECT_EQ(MP_Brush_buffer[0], 0u); // corner outside the disc

    // The same request returns at once: a marked pixel survives; a new opacity rebuilds.
    MP_Brush_buffer[1] = 12345u;
    MP_UI_BrushGenerateToBuffer(129, 129, 10, 20, 30, 8.0f);
    EXPECT_EQ(MP_Brush_buffer[1], 12345u);
    MP_UI_BrushGenerateToBuffer(129, 129, 10, 20, 30, 9.0f);
    EXPECT_EQ(MP_Brush_buffer[1], 0u);
    // Opacity 8 gave 248, which is 8 x 31. The same factor at 9 would be 279, more than a byte
    // holds, so the value stops at 255.
    EXPECT_EQ(MP_Brush_buffer[64 * 129 + 64], colour + 255u * 16777216u);

    // Shapes 1 and 2 at the centre and the square ramp at a chosen pixel.
    {
        Shape s1(1);
        MP_UI_BrushGenerateToBuffer(129, 129, 0, 0, 255, 2.0f);
        EXPECT_EQ(MP_Brush_buffer[64 * 129 + 64] >> 24, 64u);
        // The pixel is 7 columns and 20 rows from the centre and the larger offset counts: 0.6875
        // x 32 = 22, times opacity 2 is 44.
        const uint32_t a = static_cast<uint32_t>(static_cast<int>((1.0f - 20.0f / 64.0f) * 32.0f) * 2);
        EXPECT_EQ(MP_Brush_buffer[(64 - 20) * 129 + 64 + 7] >> 24, a);
        EXPECT_EQ(MP_Brush_buffer[(64 - 20) * 129 + 64 + 7] & 0xFFFFFFu, 255u);
    }
    {
        Shape s2(2);
        // Size, colour and opacity repeat the previous call, so the changed shape alone has to
        // cause the rebuild.
        MP_UI_BrushGenerateToBuffer(129, 129, 0, 0, 255, 2.0f);
        EXPECT_EQ(MP_Brush_buffer[0] >> 24, 32u);
    }
    {
        Shape bad(12);
        MP_UI_BrushGenerateToBuffer(129, 129, 0, 0, 255, 2.0f);
        ASSERT_NE(MP_Brush_buffer, nullptr);
        EXPECT_EQ(std::count(MP_Brush_buffer, MP_Brush_buffer + 129 * 129, 0u), 129 * 129);
    }
    MP_UI_Release();
    EXPECT_EQ(MP_Brush_buffer, nullptr);
    // Later tests of the suite rely on the initialised state that the release above took away.
    MP_UI_Init("", 2);
}
} // namespace brush_test
