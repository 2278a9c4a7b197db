// Rain and the bubble-tea raster against references written from their formulas.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "filter_support.h"
#include "artwork_sprites.h"

namespace artwork_rain_bubble_test
{
using namespace ftest;

namespace
{
// Index of a pixel's first channel in an image with three interleaved channels. The cast comes
// before the product, so the multiplication runs in size_t and not in int.
size_t At(int x, int y, int w)
{
    return (static_cast<size_t>(y) * w + x) * 3;
}

// Wraps a coordinate into 0 .. n - 1 for n above 0. The % operator keeps the sign of the dividend:
// column -1 in a width of 5 stays -1, adding n makes it 4, and the second % brings back values
// that were already in range.
int Mod(int v, int n)
{
    return ((v % n) + n) % n;
}

struct RainCase
{
    float density, length, direction, transparency;
};

// Draws on its own copy, since img comes by value. Each blend reads what earlier streaks left in
// the pixel, so the drops have to run in order for an exact match.
Image RefRain(Image img, int w, int h, const RainCase& c)
{
    // The seed is fixed and each drop takes three draws, in the order column, opacity, length. One
    // extra draw would shift the values of the drops after it.
    atest::Lcg rng(0x12345678u);
    // The 0.01 leaves some rain at density 0. A 30x20 picture at density 0.495 gives 50 * 50 *
    // 0.50005 = 1250.1, so C = 1250.
    const int C = static_cast<int>(static_cast<float>(h + w) * 50.0f * (0.01f + 0.99f * c.density));
    // Sideways drift per row: direction 0 gives -1 pixel, 0.5 a vertical streak, 1 gives +1.
    const float dir = 2.0f * (c.direction - 0.5f);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Mixes a pixel towards 52428, which is 0.8 of full scale, with weight k. The two weights add
    // up to 16383 while the shift divides by 16384, so even k = 0 lowers a channel above 0. The
    // largest sum, 16383 * 65535, still fits an int.
    auto blend = [&](int x, int y, int k)
    {
        unsigned short* p = &img[At(x, y, w)];
        for (int ch = 0; ch < 3; ++ch)
            p[ch] = static_cast<unsigned short>(((16383 - k) * p[ch] + k * 52428) >> 14);
    };
    // Drops 0 .. C - 2, one after another (the batches of 65,536 change nothing for these sizes).
    for (int k = 0; k < C - 1; ++k)
    {
        float x = rng.R15() * fw;
        // Start rows follow the drop number evenly from top to bottom, so they take no draw.
        const float y = static_cast<float>(k) / static_cast<float>(C) * fh;
        const float l = rng.R15() * 0.4f * (1.0f - c.transparency);
        // The lower limit of 1 keeps 1 / m finite and gives each drop at least one row.
        const float m =
            std::max(1.0f, (rng.R15() * 0.5f + 0.5f) * (0.01f + 0.99f * c.length) * std::pow(fh, 0.6f));
        int row = Mod(static_cast<int>(y), h);
        for (int i = 0; i < static_cast<int>(m); ++i)
        {
            const float u = static_cast<float>(i) * (1.0f / m);
            // Strength along the streak: 0.5 at u = 0.4, full at 0.8, back to 0.5 at 0.9. The
            // first row has p = 0, but its blends still run and lower the pixel slightly.
            const float p = u < 0.8f ? 1.25f * u : 1.0f - 5.0f * (u - 0.8f);
            // x itself is not wrapped and may leave the picture; the columns are wrapped as they
            // are drawn.
            const int X0 = static_cast<int>(x);
            const float B = (1.0f - (x - static_cast<float>(X0))) * l * p;
            blend(Mod(X0, w), row, static_cast<int>(B * 16383.0f));
            // The right neighbour wraps too: X0 = 2 in a width of 3 puts it in column 0. In a
            // picture one pixel wide both blends hit the same pixel, one after the other.
            blend(Mod(Mod(X0, w) + 1, w), row, static_cast<int>((1.0f - B) * l * p * 16383.0f));
            row = (row + 1) % h;
            x += dir;
        }
    }
    return img;
}

ParamsPtr RainParams(const RainCase& c)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {c.density, c.length, c.direction, c.transparency});
    return P;
}

struct BubbleCase
{
    float raster, structure, lightX, lightY;
};

// Draws one sphere per cell in the cell's mean colour and lets a depth plane decide which one
// shows where they overlap. Colours are read from src and written to out, so a sphere reaching
// over its neighbour does not pick up shaded pixels.
Image RefBubble(const Image& src, int w, int h, const BubbleCase& bc)
{
    const float c = bc.raster * static_cast<float>(std::min(w, h)) * 0.05f + 3.0f;
    // The cell size has two forms: c scales the radius, n lays out the grid. A 20x14 picture at
    // raster 0.25 gives c = 3.175 and n = 3.
    const int n = static_cast<int>(c + 0.05f);
    const float L[3] = {bc.lightX - 0.5f, bc.lightY - 0.5f, 1.0f};
    const float L2 = L[0] * L[0] + L[1] * L[1] + L[2] * L[2];
    const float S = bc.structure;
    Image out(src.size(), 0);
    std::vector<float> depth(static_cast<size_t>(w) * h, 0.0f);
    for (int y0 = 0; y0 < h; y0 += n)
        for (int x0 = 0; x0 < w; x0 += n)
        {
            const int y1 = std::min(h, y0 + n), x1 = std::min(w, x0 + n);
            long long sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    for (int ch = 0; ch < 3; ++ch)
                        sum[ch] += src[At(x, y, w) + ch];
            // Cells at the right and bottom edges may be cut off, so the mean divides by the
            // pixels really summed.
            const int count = (y1 - y0) * (x1 - x0);
            float mean[3];
            for (int ch = 0; ch < 3; ++ch)
                mean[ch] = static_cast<float>(sum[ch]) * (kInv / static_cast<float>(count));
            // The middle of the cut cell, not of the full one: a cell over columns 0 to 2 and one
            // cut to columns 0 and 1 both have cx = 1.
            const int cx = (x0 + x1) >> 1, cy = (y0 + y1) >> 1;
            // Brighter cells get larger spheres: r runs from about 0.17 c for black to 1.17 c for
            // white.
            const float r = (mean[0] + mean[1] + mean[2] + 0.5f) * 0.3333f * c;
            const float k = 0.5f * r / c;
            const float fn = static_cast<float>(n);
            // The box reaches n * k pixels beyond the cell and can cut the sphere. A white cell
            // with c = n = 3 has r = 3.5 and k = 0.58, so its rows run only from y0 - 1 to y0 + 3.
            for (int y = std::max(0, y0 - static_cast<int>(fn * k));
                 y < std::min(h, y0 + static_cast<int>(fn * (k + 1.0f))); ++y)
                for (int x = std::max(0, x0 - static_cast<int>(fn * k));
                     x < std::min(w, x0 + static_cast<int>(fn * (k + 1.0f))); ++x)
                {
                    const float dx = static_cast<float>(x - cx), dy = static_cast<float>(y - cy);
                    if (!(dx * dx + dy * dy < r * r))
                        continue;
                    // Height falls in a straight line from 1 at the middle towards 0 at the rim;
                    // the 0.001 keeps the divisor above 0.
                    const float z = 1.0f - std::sqrt(dx * dx + dy * dy) * (1.0f / (r + 0.001f));
                    float& d = depth[static_cast<size_t>(y) * w + x];
                    // At equal height the sphere drawn first stays.
                    if (!(z > d))
                        continue;
                    d = z;
                    const float zz = std::sqrt(z);
                    const float N[3] = {dx / fn, dy / fn, zz};
                    const float lenN = std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
                    const float t = std::pow((N[0] * L[0] + N[1] * L[1] + N[2] * L[2]) / (lenN * L2), 16.0f);
                    for (int ch = 0; ch < 3; ++ch)
                    {
                        // S = 1 keeps the picture's own pixels under the shade, S = 0 paints the
                        // plain cell mean. The shade t + zz can pass 1, hence the limit below.
                        const float v =
                            (S * (static_cast<float>(src[At(x, y, w) + ch]) * kInv) + mean[ch] * (1.0f - S)) *
                            (t + zz);
                        out[At(x, y, w) + ch] =
                            v > 1.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(v * 65535.0f));
                    }
                }
        }
    return out;
}

ParamsPtr BubbleParams(const BubbleCase& c)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {c.raster, c.structure});
    P->p[2][0] = c.lightX;
    P->p[2][1] = c.lightY;
    return P;
}
} // namespace

using Rain = FilterTest;
using Bubble = FilterTest;

TEST_F(Rain, MatchesTheGeneratorReferenceAndWrapsOnAllEdges)
{
    // Narrow and low pictures: streaks drift and run further than the picture is wide or high.
    const RainCase cases[] = {{0.495f, 0.4f, 0.39f, 0.5f},
                              {0.3f, 1.0f, 0.0f, 0.2f},
                              {0.3f, 1.0f, 1.0f, 0.0f},
                              {1.0f, 0.6f, 0.8f, 1.0f}};
    const int shapes[][2] = {{30, 20}, {3, 40}, {40, 3}, {1, 1}, {2, 90}};
    for (const auto& shape : shapes)
        for (const RainCase& c : cases)
        {
            const int w = shape[0], h = shape[1];
            const Image src = Noise(w, h, static_cast<unsigned>(w * 7 + h));
            ParamsPtr P = RainParams(c);
            // The fill value 6 makes pixels the kernel fails to write show up as differences.
            Image in = src, dst(src.size(), 6);
            ASSERT_EQ(RunKernel("MP_calcPixelRain", in, dst, w, h, P.get()), 0);
            EXPECT_EQ(dst, RefRain(src, w, h, c)) << w << "x" << h << " direction " << c.direction;
            EXPECT_EQ(in, src) << "the source was drawn on";
        }
}

TEST_F(Rain, FullTransparencyLowersEachCrossingByAFewLevels)
{
    // Opacity 0: every crossing rescales a channel to (16383 v) >> 14, ceil(v / 16384) lower.
    const int w = 24, h = 16;
    // 65535 / 16384 rounds up to 4 and 40000 / 16384 to 3. The step holds while a level stays
    // above 49152 or 32768, which takes more than 2400 crossings of one pixel to leave.
    const struct
    {
        unsigned short level;
        int step;
    } flats[] = {{65535, 4}, {40000, 3}};
    for (const auto& f : flats)
    {
        ParamsPtr P = RainParams({0.6f, 0.5f, 0.3f, 1.0f});
        Image img = Constant(w, h, f.level, f.level, f.level);
        ASSERT_EQ(RunKernel("MP_calcPixelRain", img, img, w, h, P.get()), 0);
        int changed = 0;
        for (unsigned short v : img)
        {
            ASSERT_LE(v, f.level);
            EXPECT_EQ((f.level - v) % f.step, 0) << v;
            changed += v != f.level;
        }
        EXPECT_GT(changed, 0);
    }
}

TEST_F(Bubble, MatchesTheSphereReference)
{
    const BubbleCase cases[] = {
        {0.25f, 0.5f, 0.65f, 0.35f}, {1.0f, 0.0f, 0.1f, 0.9f}, {0.6f, 1.0f, 0.5f, 0.5f}};
    const int shapes[][2] = {{20, 14}, {7, 7}, {2, 2}, {33, 9}, {1, 12}};
    for (const auto& shape : shapes)
        for (const BubbleCase& c : cases)
        {
            const int w = shape[0], h = shape[1];
            const Image src = Noise(w, h, static_cast<unsigned>(w + h * 5));
            ParamsPtr P = BubbleParams(c);
            // Source and destination are one buffer, while the reference reads an untouched copy:
            // the kernel must not read back pixels it has already shaded.
            Image dst = src;
            ASSERT_EQ(RunKernel("MP_calcPixelBubble", dst, dst, w, h, P.get()), 0);
            EXPECT_EQ(dst, RefBubble(src, w, h, c)) << w << "x" << h << " S " << c.structure;
        }
}

TEST_F(Bubble, APictureSmallerThanACellIsOneSphereOnItsMiddle)
{
    // Light straight ahead: the sphere is brightest where it is highest, at the cell's middle.
    const int w = 2, h = 2;
    // This gives c = 3.025 and n = 3, so the single cell is cut to 2x2 with its middle at (1, 1).
    // The radius is about 1.06: the two direct neighbours are covered, the corner at distance 1.41
    // stays black.
    ParamsPtr P = BubbleParams({0.25f, 0.0f, 0.5f, 0.5f});
    Image img = Constant(w, h, 9000, 12000, 15000);
    ASSERT_EQ(RunKernel("MP_calcPixelBubble", img, img, w, h, P.get()), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x != 1 || y != 1)
            {
                EXPECT_LT(img[At(x, y, w) + 2], img[At(1, 1, w) + 2]) << x << "," << y;
            }
    // At the top of the sphere the shade is 2: twice the cell's mean colour.
    EXPECT_EQ(img[At(1, 1, w) + 2], Sample(static_cast<float>(15000 * 4) * (kInv / 4.0f) * 2.0f));
}

TEST_F(Bubble, OverlapsShowTheHigherSurfaceWhateverTheOrder)
{
    // Cells of 3 pixels with spheres reaching over their neighbours, light with no sideways part:
    // drawn right to left (the mirrored picture) the result must be the mirror image.
    const int w = 12, h = 12;
    // The width is a whole number of cells, so cell borders fall on cell borders in the mirrored
    // picture as well.
    const Image src = Noise(w, h, 31);
    Image mirrored(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int ch = 0; ch < 3; ++ch)
                mirrored[At(w - 1 - x, y, w) + ch] = src[At(x, y, w) + ch];
    const BubbleCase c{1.0f, 0.5f, 0.5f, 0.3f};
    ParamsPtr P = BubbleParams(c);
    Image a = src, b = mirrored;
    ASSERT_EQ(RunKernel("MP_calcPixelBubble", a, a, w, h, P.get()), 0);
    ASSERT_EQ(RunKernel("MP_calcPixelBubble", b, b, w, h, P.get()), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int ch = 0; ch < 3; ++ch)
                ASSERT_EQ(a[At(x, y, w) + ch], b[At(w - 1 - x, y, w) + ch]) << x << "," << y;
}

TEST_F(Bubble, UncoveredPixelsAreBlack)
{
    // Dark cells give spheres under a pixel's radius: only the cell middles are covered.
    const int w = 9, h = 6;
    // Raster 0 gives c = 3, and level 1000 a radius of about 0.55, less than the distance to the
    // next pixel.
    ParamsPtr P = BubbleParams({0.0f, 0.5f, 0.65f, 0.35f});
    // The destination starts at 12345, so black between the spheres has to be written by the
    // kernel.
    Image src = Constant(w, h, 1000, 1000, 1000), dst(src.size(), 12345);
    ASSERT_EQ(RunKernel("MP_calcPixelBubble", src, dst, w, h, P.get()), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const bool middle = x % 3 == 1 && y % 3 == 1;
            const unsigned short v = dst[At(x, y, w)];
            EXPECT_EQ(v > 0, middle) << x << "," << y << " " << v;
        }
}
} // namespace artwork_rain_bubble_test
