// The edge-following brush against references written from its rules: the picture window, the edge
// map, the edge table, the region fill and the ray cast, each on the engine's own inputs of the step
// before, bit for bit.
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>

#include "paint_support.h"
#include "sampling/MP_blur.h"

// This file's own names, apart from those of the files it shares a unity batch with.
namespace paint_brush_test
{

using namespace ptest;

namespace
{
constexpr int S = MP_SP_BRUSH_SIDE;
constexpr int C = MP_SP_BRUSH_CENTRE;

std::vector<unsigned short> Brush()
{
    return std::vector<unsigned short>(MP_SP_Brush, MP_SP_Brush + MP_SP_BRUSH_PIXELS);
}

int Radius(float size)
{
    return std::max(1, static_cast<int>(size * 510.0f));
}

float EdgeE(float detect)
{
    if (detect < 0.001f)
        detect = 0.0f;
    return std::pow(detect, 0.166f);
}

int Threshold(float detect)
{
    const float e = EdgeE(detect);
    return e < 0.001f ? 65536 : static_cast<int>((1.0f - e) * 16384.0f + (1.0f - 0.99f * e) * 2048.0f);
}

// The 1024 x 1024 window around (x, y) with the border repeated.
std::vector<unsigned short> RefWindow(const Image& img, int w, int h, int x, int y)
{
    std::vector<unsigned short> out(static_cast<size_t>(S) * S * 3);
    for (int b = 0; b < S; ++b)
        for (int c = 0; c < S; ++c)
        {
            const int col = std::min(w - 1, std::max(0, x - C + c));
            const int row = std::min(h - 1, std::max(0, y - C + b));
            for (int ch = 0; ch < 3; ++ch)
                out[(static_cast<size_t>(b) * S + c) * 3 + ch] = img[(static_cast<size_t>(row) * w + col) * 3 + ch];
        }
    return out;
}

std::vector<unsigned short> RefEdgeMap(const unsigned short* pic, float size)
{
    const int r = std::max(1, static_cast<int>(size * 509.0f));
    std::vector<unsigned short> out(MP_SP_BRUSH_PIXELS, 65535);
    const int nb[12][2] = {{0, -2}, {0, -1}, {0, 1}, {0, 2}, {-2, 0}, {2, 0},
                           {-1, -1}, {-1, 0}, {-1, 1}, {1, -1}, {1, 0}, {1, 1}};
    for (int i = 0; i < S; ++i)
    {
        const int m = std::abs(i - C);
        if (m > r)
            continue;
        const int hw = static_cast<int>(std::sqrt(static_cast<double>(r * r - m * m)));
        for (int j = C - hw; j <= C - 1 + hw; ++j)
        {
            int best = 0;
            for (const auto& o : nb)
            {
                const int ni = std::min(S - 1, std::max(0, i + o[0]));
                for (int ch = 0; ch < 3; ++ch)
                    best = std::max(best, std::abs(pic[(static_cast<size_t>(i) * S + j) * 3 + ch] -
                                                   pic[(static_cast<size_t>(ni) * S + j + o[1]) * 3 + ch]));
            }
            out[static_cast<size_t>(i) * S + j] = static_cast<unsigned short>(best);
        }
    }
    return out;
}

std::vector<unsigned short> RefRegionFill(const unsigned short* lum, float size, float opacity, int T)
{
    const int r = Radius(size);
    const int r2 = std::max(1, r * r);
    const float V = opacity * 65535.0f;
    std::vector<unsigned short> out(MP_SP_BRUSH_PIXELS, 0);
    std::vector<char> seen(MP_SP_BRUSH_PIXELS, 0);
    std::deque<std::pair<int, int>> queue{{C, C}};
    out[static_cast<size_t>(C) * S + C] = static_cast<unsigned short>(static_cast<int>(V));
    seen[static_cast<size_t>(C) * S + C] = 1;
    while (!queue.empty())
    {
        const auto [x, y] = queue.front();
        queue.pop_front();
        const int nb[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
        for (const auto& o : nb)
        {
            const int nx = x + o[0], ny = y + o[1];
            const int dx = nx - C, dy = ny - C;
            const size_t at = static_cast<size_t>(ny) * S + nx;
            if (dx * dx + dy * dy > r2 || seen[at] || lum[at] >= T)
                continue;
            seen[at] = 1;
            out[at] = static_cast<unsigned short>(static_cast<int>(static_cast<float>(r2 - dy * dy - dx * dx) * (V / r2)));
            queue.push_back({nx, ny});
        }
    }
    return out;
}

std::vector<unsigned short> RefEdgeTable(float e)
{
    std::vector<unsigned short> t(65536);
    for (int i = 0; i < 65536; ++i)
        t[i] = static_cast<unsigned short>(
            std::min(65535, static_cast<int>(std::pow(static_cast<float>(i) / 65535.0f, 1.0f - e / 4.0f) * e * 65535.0f)));
    return t;
}

std::vector<unsigned short> RefRays(const unsigned short* lum, float size, float opacity, float detect)
{
    const int r = Radius(size);
    const int T = Threshold(detect);
    const std::vector<unsigned short> table = RefEdgeTable(EdgeE(detect));
    const int o14 = static_cast<int>(16384.0f * opacity);
    std::vector<unsigned short> out(MP_SP_BRUSH_PIXELS, 0);
    const int rays = static_cast<int>(static_cast<float>(r) * 6.2831855f);
    for (int i = 0; i < rays; ++i)
    {
        const float a = (static_cast<float>(i) / static_cast<float>(rays) * 3.1415927f) * 2.0f;
        const int dx = -static_cast<int>(std::sin(a) * static_cast<float>(r));
        const int dy = -static_cast<int>(std::cos(a) * static_cast<float>(r));
        const float L = std::sqrt(static_cast<float>(dx * dx + dy * dy));
        int x = C * 65536, y = C * 65536, s = 65535;
        if (L == 0.0f)
        {
            // Written once at the centre.
            const int wgt = (s * o14) >> 14;
            for (auto [ox, oy] : {std::pair{0, 0}, {0, -1}, {-1, 0}, {1, 0}, {0, 1}})
            {
                auto& p = out[static_cast<size_t>(C + oy) * S + C + ox];
                p = std::max<int>(p, wgt);
            }
            continue;
        }
        const int sx = static_cast<int>(static_cast<float>(dx) / L * 65536.0f);
        const int sy = static_cast<int>(static_cast<float>(dy) / L * 65536.0f);
        const int loss = static_cast<int>(65536.0f / L);
        while (s > 0)
        {
            const int px = x >> 16, py = y >> 16;
            const int wgt = (s * o14) >> 14;
            for (auto [ox, oy] : {std::pair{0, 0}, {0, -1}, {-1, 0}, {1, 0}, {0, 1}})
            {
                const int qx = px + ox, qy = py + oy;
                if (qx < 0 || qy < 0 || qx >= S || qy >= S)
                    continue;
                auto& p = out[static_cast<size_t>(qy) * S + qx];
                p = std::max<int>(p, wgt);
            }
            const int edge = (px >= 0 && py >= 0 && px < S && py < S) ? lum[static_cast<size_t>(py) * S + px] : 65535;
            if (edge > T)
                s -= table[edge - T];
            s -= loss;
            x += sx;
            y += sy;
        }
    }
    return out;
}

// 1100 x 1100: black left of column 560, white from there on.
const Image& EdgePicture()
{
    static const Image img = BlackWhite(1100, 1100, 560);
    return img;
}

class PaintBrush : public PaintTest
{
};
} // namespace

TEST_F(PaintBrush, MatchesSizeToTheReferencePixelCount)
{
    struct Case
    {
        int w, h;
        float s, expected;
    } cases[] = {{4000, 6000, 0.8f, 0.8f}, {2000, 3000, 0.8f, 0.4f}, {8000, 9000, 0.5f, 0.5f},
                 {0, 3000, 0.5f, 0.0f},   {-5, 10, 0.5f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MP_UI_MatchSPBrushSizeToReferenceSize(c.w, c.h, c.s), c.expected) << c.w << " x " << c.h;
}

TEST_F(PaintBrush, WindowRepeatsTheBorderAtCorners)
{
    // Size 0: the disc has radius 1 and the softening band is empty, so the picture is the raw window.
    const Image chart = ColourChart(40);
    const int w = 240, h = 80;
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, h - 1}, {100, 30}})
    {
        MP_UI_CalcSPBrush(2, x, y, w, h, chart.data(), 0.0f, 1.0f, 0.0f, 0.0f);
        const auto ref = RefWindow(chart, w, h, x, y);
        const std::vector<unsigned short> pic(MP_SP_BrushPic, MP_SP_BrushPic + ref.size());
        EXPECT_EQ(FirstDifference(pic, ref), -1) << x << "," << y;
    }
    // At (0, 0) the quarter beyond both edges is the corner pixel.
    MP_UI_CalcSPBrush(2, 0, 0, w, h, chart.data(), 0.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(MP_SP_BrushPic[0], chart[0]);
    EXPECT_EQ(MP_SP_BrushPic[(100 * S + 300) * 3 + 1], chart[1]);
}

TEST_F(PaintBrush, EdgeMapFollowsItsRule)
{
    const Image stripes = Stripes(700, 700, 9, 10000, 30000);
    for (float size : {0.05f, 0.5f, 1.0f})
    {
        MP_UI_CalcSPBrush(2, 350, 350, 700, 700, stripes.data(), size, 1.0f, 0.5f, 0.0f);
        const auto ref = RefEdgeMap(MP_SP_BrushPic, size);
        const std::vector<unsigned short> lum(MP_SP_BrushLumBase, MP_SP_BrushLumBase + MP_SP_BRUSH_PIXELS);
        EXPECT_EQ(FirstDifference(lum, ref), -1) << size;
    }
    // A uniform area: 0 in the disc, 65535 outside. (Black: the box blur's fixed-point rounding keeps
    // only 0 exactly, so a brighter area differs by a few units where the softened band of rows meets
    // the rows copied as they are.)
    const Image flat = Flat(50, 50, 0, 0, 0);
    MP_UI_CalcSPBrush(1, 25, 25, 50, 50, flat.data(), 0.2f, 1.0f, 1.0f, 0.0f);
    const int r = 101; // (int)(0.2 x 509)
    for (int i = 0; i < S; i += 7)
        for (int j = 0; j < S; j += 5)
        {
            const int m = std::abs(i - C);
            const int hw = m <= r ? static_cast<int>(std::sqrt(static_cast<double>(r * r - m * m))) : -1;
            const bool inRange = m <= r && j >= C - hw && j <= C - 1 + hw;
            EXPECT_EQ(MP_SP_BrushLumBase[static_cast<size_t>(i) * S + j], inRange ? 0 : 65535) << i << "," << j;
        }
}

TEST_F(PaintBrush, EdgeTableBuiltOncePerEdgeValue)
{
    const Image flat = Flat(64, 64, 1000, 1000, 1000);
    MP_UI_CalcSPBrush(2, 10, 10, 64, 64, flat.data(), 0.1f, 1.0f, 0.37f, 0.0f);
    const int builds = MP_SP_BrushEdgeTableBuilds;
    MP_UI_CalcSPBrush(1, 20, 10, 64, 64, flat.data(), 0.3f, 0.5f, 0.37f, 0.0f);
    EXPECT_EQ(MP_SP_BrushEdgeTableBuilds, builds);
    EXPECT_EQ(MP_SP_BrushEdgeDetect, EdgeE(0.37f));
    MP_UI_SetIdealThreadCount(3);
    MP_UI_CalcSPBrush(2, 10, 10, 64, 64, flat.data(), 0.1f, 1.0f, 0.81f, 0.0f);
    EXPECT_EQ(MP_SP_BrushEdgeTableBuilds, builds + 1);
    const auto ref = RefEdgeTable(EdgeE(0.81f));
    EXPECT_EQ(FirstDifference(std::vector<unsigned short>(MP_SP_BrushEdgeTable, MP_SP_BrushEdgeTable + 65536), ref), -1);
}

TEST_F(PaintBrush, RegionFillWithoutEdgeDetectionCoversTheDisc)
{
    // Edge detection 0 passes every edge: the whole disc gets the paraboloid, the edge is ignored.
    const float size = 0.1f, opacity = 0.8f;
    MP_UI_CalcSPBrush(2, 555, 500, 1100, 1100, EdgePicture().data(), size, opacity, 0.0f, 0.0f);
    const int r = Radius(size), r2 = r * r;
    const float V = opacity * 65535.0f;
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x)
        {
            const int dx = x - C, dy = y - C;
            int expected = 0;
            if (dx == 0 && dy == 0)
                expected = static_cast<int>(V);
            else if (dx * dx + dy * dy <= r2)
                expected = static_cast<int>(static_cast<float>(r2 - dy * dy - dx * dx) * (V / r2));
            ASSERT_EQ(MP_SP_Brush[static_cast<size_t>(y) * S + x], expected) << x << "," << y;
        }
    EXPECT_EQ(MP_SP_Brush1am, 0);
    EXPECT_EQ(MP_SP_Brush2am, 0);
}

TEST_F(PaintBrush, RegionFillStopsAtTheEdge)
{
    // Centre 20 pixels left of the edge; at full edge detection nothing beyond it is painted.
    const float size = 0.2f, opacity = 1.0f;
    MP_UI_CalcSPBrush(2, 540, 500, 1100, 1100, EdgePicture().data(), size, opacity, 1.0f, 0.0f);
    const auto ref = RefRegionFill(MP_SP_BrushLumBase, size, opacity, Threshold(1.0f));
    EXPECT_EQ(FirstDifference(Brush(), ref), -1);
    // Brush column c lies on image column 540 - 512 + c: the edge is brush column 532.
    long painted = 0;
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x)
        {
            const unsigned short b = MP_SP_Brush[static_cast<size_t>(y) * S + x];
            painted += b > 0;
            if (x >= 532)
            {
                ASSERT_EQ(b, 0) << x << "," << y;
            }
        }
    EXPECT_GT(painted, 10000);
    EXPECT_EQ(MP_SP_Brush[static_cast<size_t>(C) * S + C], 65535);
}

TEST_F(PaintBrush, CentreOnTheEdgeKeepsItsWeightAndGoesNoFurther)
{
    MP_UI_CalcSPBrush(2, 560, 500, 1100, 1100, EdgePicture().data(), 0.2f, 0.5f, 1.0f, 0.0f);
    long painted = 0;
    for (int i = 0; i < MP_SP_BRUSH_PIXELS; ++i)
        painted += MP_SP_Brush[i] > 0;
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(MP_SP_Brush[static_cast<size_t>(C) * S + C], static_cast<int>(0.5f * 65535.0f));
}

TEST_F(PaintBrush, SizeZeroPaintsTheCentreOnly)
{
    const Image flat = Flat(30, 30, 5000, 5000, 5000);
    MP_UI_CalcSPBrush(2, 15, 15, 30, 30, flat.data(), 0.0f, 0.7f, 0.0f, 0.0f);
    EXPECT_EQ(MP_SP_Brush[static_cast<size_t>(C) * S + C], static_cast<int>(0.7f * 65535.0f));
    for (auto [dx, dy] : {std::pair{0, -1}, {-1, 0}, {1, 0}, {0, 1}})
        EXPECT_EQ(MP_SP_Brush[static_cast<size_t>(C + dy) * S + C + dx], 0);
    long painted = 0;
    for (int i = 0; i < MP_SP_BRUSH_PIXELS; ++i)
        painted += MP_SP_Brush[i] > 0;
    EXPECT_EQ(painted, 1);

    // The ray cast at size 0: six rays of which four have no length and write once at the centre.
    MP_UI_CalcSPBrush(1, 15, 15, 30, 30, flat.data(), 0.0f, 0.7f, 0.0f, 0.0f);
    EXPECT_EQ(FirstDifference(Brush(), RefRays(MP_SP_BrushLumBase, 0.0f, 0.7f, 0.0f)), -1);
    const int full = (65535 * static_cast<int>(16384.0f * 0.7f)) >> 14;
    EXPECT_EQ(MP_SP_Brush[static_cast<size_t>(C) * S + C], full);
    EXPECT_EQ(MP_SP_Brush[static_cast<size_t>(C) * S + C - 2], 0);
}

struct RayCase
{
    int x;
    float size, opacity, detect;
};

class PaintRays : public PaintBrush, public ::testing::WithParamInterface<RayCase>
{
};

TEST_P(PaintRays, RayCastMatchesTheReference)
{
    const RayCase c = GetParam();
    MP_UI_SetIdealThreadCount(4);
    MP_UI_CalcSPBrush(1, c.x, 500, 1100, 1100, EdgePicture().data(), c.size, c.opacity, c.detect, 0.0f);
    EXPECT_EQ(FirstDifference(Brush(), RefRays(MP_SP_BrushLumBase, c.size, c.opacity, c.detect)), -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaintRays,
                         ::testing::Values(RayCase{540, 0.2f, 1.0f, 1.0f}, RayCase{540, 0.2f, 0.6f, 0.0f},
                                           RayCase{555, 0.05f, 0.9f, 0.5f}, RayCase{300, 1.0f, 1.0f, 1.0f},
                                           RayCase{300, 0.01f, 1.0f, 0.2f}));

TEST_F(PaintBrush, RaysRunFullLengthWithoutEdgesAndDieAtAnEdge)
{
    const float size = 0.2f;
    const int r = Radius(size);
    // No edge detection: the ray to the right reaches r pixels (its footprint one more).
    MP_UI_CalcSPBrush(1, 540, 500, 1100, 1100, EdgePicture().data(), size, 1.0f, 0.0f, 0.0f);
    EXPECT_GT(MP_SP_Brush[static_cast<size_t>(C) * S + C + r - 2], 0);
    EXPECT_GT(MP_SP_Brush[static_cast<size_t>(C) * S + C - r + 2], 0);
    EXPECT_EQ(MP_SP_Brush[static_cast<size_t>(C) * S + C + r + 3], 0);
    // Full edge detection: the edge 20 pixels to the right stops every ray within a few pixels of it.
    MP_UI_CalcSPBrush(1, 540, 500, 1100, 1100, EdgePicture().data(), size, 1.0f, 1.0f, 0.0f);
    for (int y = 0; y < S; ++y)
        for (int x = 532 + 4; x < S; ++x)
            ASSERT_EQ(MP_SP_Brush[static_cast<size_t>(y) * S + x], 0) << x << "," << y;
    EXPECT_GT(MP_SP_Brush[static_cast<size_t>(C) * S + C - r + 2], 0);
}

TEST_F(PaintBrush, RayCastIsTheSameAtEveryThreadCount)
{
    const Image noise = Noise(1200, 1200, 7, 20000, 24000);
    MP_UI_CalcSPBrush(1, 600, 600, 1200, 1200, noise.data(), 1.0f, 1.0f, 0.2f, 0.0f);
    const auto single = Brush();
    EXPECT_EQ(FirstDifference(single, RefRays(MP_SP_BrushLumBase, 1.0f, 1.0f, 0.2f)), -1);
    int runs = 0;
    for (int threads : {2, 8})
        for (int i = 0; i < 25; ++i, ++runs)
        {
            MP_UI_SetIdealThreadCount(threads);
            MP_UI_CalcSPBrush(1, 600, 600, 1200, 1200, noise.data(), 1.0f, 1.0f, 0.2f, 0.0f);
            ASSERT_EQ(FirstDifference(Brush(), single), -1) << threads << " threads, run " << i;
        }
    EXPECT_EQ(runs, 50);
}

TEST_F(PaintBrush, SofteningBlursTheShape)
{
    const Image flat = Flat(400, 400, 30000, 30000, 30000);
    // k = (int)(1^1.5 x 102 x 0.1) = 10: two passes of radius 5.
    MP_UI_CalcSPBrush(2, 200, 200, 400, 400, flat.data(), 0.2f, 1.0f, 0.0f, 0.0f);
    std::vector<unsigned short> hard = Brush();
    MP_MT_BlurUnsignedShortBufferKernelSize(10, 2, S, S, hard.data(), hard.data(), 2, 2);
    MP_UI_CalcSPBrush(2, 200, 200, 400, 400, flat.data(), 0.2f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(FirstDifference(Brush(), hard), -1);
    // Type 0 keeps the shape and softens it again: k = (int)(0.5^1.5 x 102 x 0.1) = 3.
    std::vector<unsigned short> again = Brush();
    MP_MT_BlurUnsignedShortBufferKernelSize(3, 2, S, S, again.data(), again.data(), 2, 2);
    MP_UI_CalcSPBrush(0, 200, 200, 400, 400, flat.data(), 0.2f, 1.0f, 0.0f, 0.5f);
    EXPECT_EQ(FirstDifference(Brush(), again), -1);
}

TEST_F(PaintBrush, OutsideValuesAreHeldOff)
{
    const Image flat = Flat(40, 40, 30000, 30000, 30000);
    MP_UI_CalcSPBrush(2, 20, 20, 40, 40, flat.data(), 0.05f, 1.0f, 0.0f, 0.0f);
    const auto before = Brush();
    // A null image or a size below 1 does nothing.
    MP_UI_CalcSPBrush(1, 20, 20, 40, 40, nullptr, 0.5f, 1.0f, 0.0f, 0.0f);
    MP_UI_CalcSPBrush(1, 20, 20, 0, 40, flat.data(), 0.5f, 1.0f, 0.0f, 0.0f);
    MP_UI_CalcSPBrush(1, 20, 20, 40, -3, flat.data(), 0.5f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(FirstDifference(Brush(), before), -1);
    // Non-finite fractions count as 0, values above 1 as 1; far positions repeat the border.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    MP_UI_CalcSPBrush(2, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 40, 40, flat.data(), nan,
                      inf, nan, -inf);
    EXPECT_EQ(MP_SP_Brush[static_cast<size_t>(C) * S + C], 65535);
    long painted = 0;
    for (int i = 0; i < MP_SP_BRUSH_PIXELS; ++i)
        painted += MP_SP_Brush[i] > 0;
    EXPECT_EQ(painted, 1);
    MP_UI_CalcSPBrush(2, 20, 20, 40, 40, flat.data(), 7.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_GT(MP_SP_Brush[static_cast<size_t>(C) * S + C + 505], 0); // radius 510
    MP_UI_ClearSPBrush();
    EXPECT_EQ(*std::max_element(MP_SP_Brush, MP_SP_Brush + MP_SP_BRUSH_PIXELS), 0);
    EXPECT_EQ(MP_UI_GetSPBrushPointer(), MP_SP_Brush);
    EXPECT_EQ(MP_UI_GetSPLumBaseBrushPointer(), MP_SP_BrushLumBase);
}

namespace
{
void DarkBar(Image& img, int w, int x0, int y0, int x1, int y1, int t)
{
    for (int y = std::min(y0, y1) - t; y <= std::max(y0, y1) + t; ++y)
        for (int x = std::min(x0, x1) - t; x <= std::max(x0, x1) + t; ++x)
            Set(img, w, x, y, 0, 0, 0);
}

// Dark corridors of an H-tree in a white field: a bar through the centre, then at each end a
// perpendicular one of the same length, halved every second level.
void DarkHTree(Image& img, int w, int cx, int cy, int half, bool horizontal, int minHalf, int t)
{
    if (half < minHalf)
        return;
    if (horizontal)
        DarkBar(img, w, cx - half, cy, cx + half, cy, t);
    else
        DarkBar(img, w, cx, cy - half, cx, cy + half, t);
    const int next = horizontal ? half : half / 2;
    const int dx = horizontal ? half : 0, dy = horizontal ? 0 : half;
    DarkHTree(img, w, cx - dx, cy - dy, next, !horizontal, minHalf, t);
    DarkHTree(img, w, cx + dx, cy + dy, next, !horizontal, minHalf, t);
}
} // namespace

TEST_F(PaintBrush, RegionFillThroughAMazeReachesEveryCorridor)
{
    // The softening and the edge measure's reach make every wall about 13 pixels thick, so a maze in
    // the 1024 x 1024 brush cannot hold the 8192 points of the fronts' first size; the H-tree still
    // makes fronts longer than any plain disc (4 x 510 points), and the fill reaches all of it.
    const int n = 1100;
    Image img = Flat(n, n, 65535, 65535, 65535);
    DarkHTree(img, n, 550, 550, 224, true, 16, 11);
    MP_UI_CalcSPBrush(2, 550, 550, n, n, img.data(), 1.0f, 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(FirstDifference(Brush(), RefRegionFill(MP_SP_BrushLumBase, 1.0f, 1.0f, Threshold(1.0f))), -1);
    EXPECT_GT(MP_SP_BrushLargestFront, 4 * 510);
    EXPECT_EQ(MP_SP_Brush1am, 0);
    long painted = 0;
    for (int i = 0; i < MP_SP_BRUSH_PIXELS; ++i)
        painted += MP_SP_Brush[i] > 0;
    EXPECT_GT(painted, 200000);
    WritePng("brush_region_htree", MP_SP_Brush, S, S, 1);
}

TEST_F(PaintBrush, EdgeDetectionHoldsEachSoftBrushBackAtTheEdge)
{
    // Rays and region fill, soft, centred 20 pixels left of the edge (brush column 532): without edge
    // detection the brush reaches well over the edge, with it next to nothing gets over. The pictures
    // are written for looking at.
    MP_UI_SetIdealThreadCount(4);
    const char* names[3] = {"", "rays", "region"};
    for (int type : {1, 2})
    {
        double beyond[2] = {0.0, 0.0};
        for (float detect : {0.0f, 1.0f})
        {
            MP_UI_CalcSPBrush(type, 540, 500, 1100, 1100, EdgePicture().data(), 0.3f, 1.0f, detect, 0.3f);
            double near = 0.0;
            for (int y = 0; y < S; ++y)
                for (int x = 0; x < S; ++x)
                    (x >= 532 ? beyond[static_cast<int>(detect)] : near) += MP_SP_Brush[static_cast<size_t>(y) * S + x];
            EXPECT_GT(near, 0.0) << names[type] << " " << detect;
            EXPECT_GT(MP_SP_Brush[static_cast<size_t>(C) * S + C], 0) << names[type] << " " << detect;
            WritePng(std::string("brush_") + names[type] + "_edge" + std::to_string(static_cast<int>(detect)),
                     MP_SP_Brush, S, S, 1);
        }
        EXPECT_GT(beyond[0], 0.0) << names[type];
        EXPECT_LT(beyond[1], beyond[0] / 10.0) << names[type];
    }
}
} // namespace paint_brush_test
