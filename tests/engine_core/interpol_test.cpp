// Bilinear samplers and splines. Expected samples follow the 14-bit formulas: the vertical pass
// (fy * P[y1] + (16384 - fy) * P[y0]) >> s on both columns, then the horizontal pass >> 14.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>
#include <vector>

#include "sampling/MP_interpol.h"
#include "sampling/MP_spline_knots.h"
#include "sampling/MP_zoom.h"

namespace interpol_test
{
namespace
{
// This is 1 / 65535 as a float. It brings a result on the 16-bit scale to 0 .. 1: 65535 becomes
// exactly 1.0f, while 65280, the top an 8-bit image reaches, becomes about 0.9961.
constexpr float kNorm = 1.5259022e-05f;

// Repeatable noise source: the same seed gives the same images on every run, so a failure can be
// reproduced. The modulus is the natural 2^32 wrap of uint32_t.
struct Lcg
{
    uint32_t s;
    uint32_t next()
    {
        s = s * 1664525u + 1013904223u;
        // The low bits of a generator modulo a power of two repeat with short periods, so they are
        // dropped. The result has 24 bits, enough to fill a 16-bit sample.
        return s >> 8;
    }
};

// Builds an interleaved image, three channels per pixel and rows without padding. The cast to T
// keeps the low 8 or 16 bits of each draw, so samples cover the full range of the type.
template <typename T>
std::vector<T> randomImage(int w, int h, uint32_t seed)
{
    Lcg g{seed};
    std::vector<T> v(static_cast<size_t>(w) * h * 3);
    for (T& e : v)
        e = static_cast<T>(g.next());
    return v;
}

// The four corners of a sampling cell and its two weights. fx belongs to column x1 and fy to row
// y1, on a scale where 16384 means 1; column x0 and row y0 get the remainder.
struct Cell
{
    int x0, x1, y0, y1, fx, fy;
};

// Reference for the clamping samplers. It needs coordinates that are not negative and fit an int,
// because the cast truncates towards zero and would give a negative weight for -0.5.
Cell clampCell(int w, int h, float x, float y)
{
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    Cell c;
    c.fx = static_cast<int>((x - static_cast<float>(ix)) * 16384.0f);
    c.fy = static_cast<int>((y - static_cast<float>(iy)) * 16384.0f);
    c.x0 = std::min(std::max(ix, 0), w - 1);
    // At the last column both corners coincide, so the weight no longer matters. With w = 7, x =
    // 6.5 gives x0 = x1 = 6 and fx = 8192, which blends column 6 with itself.
    c.x1 = std::min(c.x0 + 1, w - 1);
    c.y0 = std::min(std::max(iy, 0), h - 1);
    c.y1 = std::min(c.y0 + 1, h - 1);
    return c;
}

// Wrap: add the size while negative, subtract while the integer part reaches it.
Cell wrapCell(int w, int h, float x, float y)
{
    // The additions are done in float one by one, so their rounding becomes part of the expected
    // weight. Replacing them by a single fmod could change fx in its last bits.
    while (x < 0)
        x += static_cast<float>(w);
    while (y < 0)
        y += static_cast<float>(h);
    int ix = static_cast<int>(x), iy = static_cast<int>(y);
    while (ix >= w)
        ix -= w;
    while (iy >= h)
        iy -= h;
    Cell c;
    c.x0 = ix;
    // The right neighbour of the last column is column 0. With w = 7, x = -0.25 becomes 6.75, so
    // x0 = 6, x1 = 0 and fx = 12288.
    c.x1 = ix + 1 >= w ? ix + 1 - w : ix + 1;
    c.y0 = iy;
    c.y1 = iy + 1 >= h ? iy + 1 - h : iy + 1;
    // The fraction comes from x itself, not from x - ix, because ix has already lost whole widths.
    // For x = 15.3 and w = 7, ix falls to 1 while the fraction stays 0.3.
    c.fx = static_cast<int>((x - std::trunc(x)) * 16384.0f);
    c.fy = static_cast<int>((y - std::trunc(y)) * 16384.0f);
    return c;
}

// Integer reference for one channel of one cell. Both shifts truncate, so the order of the two
// passes affects the last bit and must stay as it is.
template <typename T>
int sample(const std::vector<T>& img, int w, const Cell& c, int ch)
{
    // Shifting an 8-bit sample by 6 instead of 14 leaves it multiplied by 256, so both types end
    // on a 16-bit scale: 255 * 16384 >> 6 = 65280. The largest product sum, 65535 * 16384, still
    // fits a signed 32-bit int.
    const int s = sizeof(T) == 1 ? 6 : 14;
    auto P = [&](int x, int y) { return static_cast<int>(img[(static_cast<size_t>(y) * w + x) * 3 + ch]); };
    const int a = (c.fy * P(c.x0, c.y1) + (16384 - c.fy) * P(c.x0, c.y0)) >> s;
    const int b = (c.fy * P(c.x1, c.y1) + (16384 - c.fy) * P(c.x1, c.y0)) >> s;
    return (c.fx * b + (16384 - c.fx) * a) >> 14;
}

struct Pos
{
    float x, y;
};
// Inside, on pixel centres, at the right and bottom border, and just past it.
const Pos kPositions[] = {{0.0f, 0.0f}, {1.3f, 2.7f}, {4.99f, 0.5f}, {6.5f, 4.25f}, {6.0f, 5.0f},
                          {3.75f, 4.5f}, {0.125f, 3.875f}, {2.0f, 1.0f}};
// Width and height differ, so swapping them in an index or a limit changes the pixel that is read.
const int kW = 7, kH = 5;
} // namespace

// On a constant image the two weights add up to 16384 in each pass, so no rounding is lost and the
// results can be compared exactly, even at fractional positions.
TEST(SamplerScale, FullSamplesMapToOneAnd8BitStaysBelow)
{
    const std::vector<uint16_t> white(4 * 4 * 3, 65535);
    const MP_float3 v = MP_tex2D16intBilinear(4, 4, white.data(), 1.0f, 2.0f);
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 1.0f);
    EXPECT_EQ(v.z, 1.0f);
    EXPECT_EQ(MP_tex2D16intBilinearGreenToInt(4, 4, white.data(), 1.6f, 2.3f), 65535);
    const std::vector<uint8_t> white8(4 * 4 * 3, 255);
    const MP_float3 v8 = MP_tex2D8intBilinear(4, 4, white8.data(), 1.0f, 2.0f);
    EXPECT_EQ(v8.x, 65280.0f * kNorm);
    // 255 * 256 = 65280: the 8-bit path does not stretch its top value to 65535.
    EXPECT_EQ(MP_tex2D8intBilinearGreenToInt(4, 4, white8.data(), 2.5f, 0.5f), 65280);
    EXPECT_EQ(MP_tex2D8intBilinearSeemlessGToInt(4, 4, white8.data(), -1.5f, 9.5f), 65280);
}

// The integers from sample() are the reference. Float results must equal them times kNorm with no
// tolerance, which holds only while the scaling is one multiplication done after the integer
// blend.
TEST(SamplerClamp, EveryClampingMemberFollowsTheFormula)
{
    const auto img = randomImage<uint16_t>(kW, kH, 1);
    const auto img8 = randomImage<uint8_t>(kW, kH, 2);
    for (const Pos p : kPositions)
    {
        SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y);
        const Cell c = clampCell(kW, kH, p.x, p.y);
        const int r = sample(img, kW, c, 0), g = sample(img, kW, c, 1), b = sample(img, kW, c, 2);
        const MP_float3 f = MP_tex2D16intBilinear(kW, kH, img.data(), p.x, p.y);
        EXPECT_EQ(f.x, static_cast<float>(r) * kNorm);
        EXPECT_EQ(f.y, static_cast<float>(g) * kNorm);
        EXPECT_EQ(f.z, static_cast<float>(b) * kNorm);
        const MP_float2 rg = MP_tex2D16intBilinearRG(kW, kH, img.data(), p.x, p.y);
        EXPECT_EQ(rg.x, f.x);
        EXPECT_EQ(rg.y, f.y);
        EXPECT_EQ(MP_tex2D16intBilinearGreenToInt(kW, kH, img.data(), p.x, p.y), g);
        int ir = 0, ig = 0, ib = 0;
        MP_tex2D16intBilinearToInt(kW, kH, img.data(), &ir, &ig, &ib, p.x, p.y);
        EXPECT_EQ(ir, r);
        EXPECT_EQ(ig, g);
        EXPECT_EQ(ib, b);
        // Different starting values other than zero tell adding from overwriting, and would also
        // reveal two outputs that were exchanged.
        int ar = 10, ag = 20, ab = 30;
        MP_tex2D16intBilinearAddToInt(kW, kH, img.data(), &ar, &ag, &ab, p.x, p.y);
        EXPECT_EQ(ar, 10 + r);
        EXPECT_EQ(ag, 20 + g);
        EXPECT_EQ(ab, 30 + b);
        uint16_t ur = 0, ug = 0, ub = 0;
        MP_tex2D16intBilinearToUShort(kW, kH, img.data(), &ur, &ug, &ub, p.x, p.y);
        EXPECT_EQ(ur, r);
        EXPECT_EQ(ug, g);
        EXPECT_EQ(ub, b);
        // The expected value repeats this float expression term by term, with 0.3333f rather than
        // one third, because the comparison is exact. The 0.4f is the reference level passed to
        // the call, and the result is the squared distance from it.
        const float grey = (f.x + f.y + f.z) * 0.3333f - 0.4f;
        EXPECT_EQ(MP_tex2D16intBilinearAddVar(kW, kH, img.data(), 0.4f, p.x, p.y), grey * grey);

        const int r8 = sample(img8, kW, c, 0), g8 = sample(img8, kW, c, 1);
        const MP_float3 f8 = MP_tex2D8intBilinear(kW, kH, img8.data(), p.x, p.y);
        EXPECT_EQ(f8.x, static_cast<float>(r8) * kNorm);
        EXPECT_EQ(f8.z, static_cast<float>(sample(img8, kW, c, 2)) * kNorm);
        const MP_float2 rg8 = MP_tex2D8intBilinearRG(kW, kH, img8.data(), p.x, p.y);
        EXPECT_EQ(rg8.y, static_cast<float>(g8) * kNorm);
        EXPECT_EQ(MP_tex2D8intBilinearGreenToInt(kW, kH, img8.data(), p.x, p.y), g8);
    }
}

// For x = 6.5 and y = 2 the lower row has weight 0 and both columns are column 6, so the result
// must be that stored sample unchanged.
TEST(SamplerClamp, HalfPastTheLastColumnIsTheLastColumn)
{
    const auto img = randomImage<uint16_t>(kW, kH, 3);
    int r = 0, g = 0, b = 0;
    MP_tex2D16intBilinearToInt(kW, kH, img.data(), &r, &g, &b, kW - 0.5f, 2.0f);
    EXPECT_EQ(r, img[(2 * kW + kW - 1) * 3]);
    EXPECT_EQ(b, img[(2 * kW + kW - 1) * 3 + 2]);
}

// Points left of or above the image, far outside it, beyond the int range or NaN take the nearest
// edge's value: no extrapolation with a negative weight, no conversion past the int range.
TEST(SamplerClamp, PointsOutsideTheImageTakeTheNearestEdge)
{
    const auto img = randomImage<uint16_t>(kW, kH, 4);
    const auto img8 = randomImage<uint8_t>(kW, kH, 5);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case pairs an outside point with an inside one that has the same position on the
    // clamped axis. An axis that is already inside keeps its fraction: (2.5, -0.9) still blends
    // columns 2 and 3, on row 0.
    struct
    {
        float x, y;
        Pos inside; // the point it samples like
    } cases[] = {
        {-0.5f, 2.0f, {0.0f, 2.0f}},       {-100.75f, -3.25f, {0.0f, 0.0f}}, {2.5f, -0.9f, {2.5f, 0.0f}},
        {1e10f, 1.5f, {kW - 1.0f, 1.5f}},  {-3e38f, 3e38f, {0.0f, kH - 1.0f}}, {nan, nan, {0.0f, 0.0f}},
        {kW + 5.0f, kH + 5.0f, {kW - 1.0f, kH - 1.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
        int r = 0, g = 0, b = 0, er = 0, eg = 0, eb = 0;
        MP_tex2D16intBilinearToInt(kW, kH, img.data(), &r, &g, &b, c.x, c.y);
        // The sampler is compared with itself at the inside point. clampCell cannot serve here,
        // since converting NaN or 1e10 to int is undefined behaviour.
        MP_tex2D16intBilinearToInt(kW, kH, img.data(), &er, &eg, &eb, c.inside.x, c.inside.y);
        EXPECT_EQ(r, er);
        EXPECT_EQ(g, eg);
        EXPECT_EQ(b, eb);
        // A blend with weights between 0 and 16384 stays between its samples. A negative weight
        // could leave the 16-bit range, which these two checks would show.
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 65535);
        const MP_float3 f8 = MP_tex2D8intBilinear(kW, kH, img8.data(), c.x, c.y);
        const MP_float3 e8 = MP_tex2D8intBilinear(kW, kH, img8.data(), c.inside.x, c.inside.y);
        EXPECT_EQ(f8.x, e8.x);
        EXPECT_EQ(f8.z, e8.z);
    }
}

// Shows that the sampler truncates after the vertical pass first. On many images both orders give
// the same number, so the test first looks for one on which they differ.
TEST(SamplerOrder, VerticalPassComesFirst)
{
    // Find a 2 x 2 cell and weights where horizontal-first would truncate differently.
    std::vector<uint16_t> img(2 * 2 * 3, 0);
    // Both fractions must be nonzero or one pass would do nothing. They give fx = 4915 and fy =
    // 11468.
    const float x = 0.3f, y = 0.7f;
    const Cell c = clampCell(2, 2, x, y);
    bool found = false;
    Lcg gen{5};
    // The loop stops as soon as the two orders disagree, so img still holds that image afterwards.
    // The seed is fixed, so the search ends at the same attempt on each run.
    for (int attempt = 0; attempt < 1000 && !found; ++attempt)
    {
        for (uint16_t& e : img)
            e = static_cast<uint16_t>(gen.next());
        auto P = [&](int px, int py) { return static_cast<int>(img[(py * 2 + px) * 3]); };
        const int top = (c.fx * P(1, 0) + (16384 - c.fx) * P(0, 0)) >> 14;
        const int bottom = (c.fx * P(1, 1) + (16384 - c.fx) * P(0, 1)) >> 14;
        const int horizontalFirst = (c.fy * bottom + (16384 - c.fy) * top) >> 14;
        found = horizontalFirst != sample(img, 2, c, 0);
    }
    // Without this check a search that found nothing would let the final comparison pass while
    // proving nothing about the order.
    ASSERT_TRUE(found);
    int r = 0, g = 0, b = 0;
    MP_tex2D16intBilinearToInt(2, 2, img.data(), &r, &g, &b, x, y);
    EXPECT_EQ(r, sample(img, 2, c, 0));
}

TEST(SamplerWrap, EveryWrapMemberFollowsTheFormula)
{
    const auto img = randomImage<uint16_t>(kW, kH, 4);
    const auto img8 = randomImage<uint8_t>(kW, kH, 5);
    const auto second = randomImage<uint8_t>(kW, kH, 6);
    // The points cover both kinds of wrap. (6.5, 4.5) is inside but has its neighbours in column 0
    // and row 0; -20.6 needs three additions of 7 to reach 0.4; 15.3 goes back two widths to
    // column 1.
    const Pos wrapped[] = {{6.5f, 4.5f}, {-0.25f, -1.75f}, {15.3f, 12.9f}, {-20.6f, 3.0f}, {2.0f, 1.0f}};
    for (const Pos p : wrapped)
    {
        SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y);
        const Cell c = wrapCell(kW, kH, p.x, p.y);
        const int r = sample(img, kW, c, 0), g = sample(img, kW, c, 1), b = sample(img, kW, c, 2);
        const MP_float3 f = MP_tex2D16intBilinearSeemless(kW, kH, img.data(), p.x, p.y);
        EXPECT_EQ(f.x, static_cast<float>(r) * kNorm);
        EXPECT_EQ(f.y, static_cast<float>(g) * kNorm);
        EXPECT_EQ(f.z, static_cast<float>(b) * kNorm);
        // Only red and blue are compared for this member; green has its own member, checked just
        // below.
        const MP_float3 rb = MP_tex2D16intBilinearSeemlessRB(kW, kH, img.data(), p.x, p.y);
        EXPECT_EQ(rb.x, f.x);
        EXPECT_EQ(rb.z, f.z);
        EXPECT_EQ(MP_tex2D16intBilinearSeemlessG(kW, kH, img.data(), p.x, p.y), f.y);
        int ir = 0, ig = 0, ib = 0;
        MP_tex2D16intBilinearSeemlessToInt(kW, kH, img.data(), &ir, &ig, &ib, p.x, p.y);
        EXPECT_EQ(ir, r);
        EXPECT_EQ(ig, g);
        EXPECT_EQ(ib, b);

        const int r8 = sample(img8, kW, c, 0), g8 = sample(img8, kW, c, 1), b8 = sample(img8, kW, c, 2);
        const MP_float3 f8 = MP_tex2D8intBilinearSeemless(kW, kH, img8.data(), p.x, p.y);
        EXPECT_EQ(f8.x, static_cast<float>(r8) * kNorm);
        EXPECT_EQ(f8.y, static_cast<float>(g8) * kNorm);
        EXPECT_EQ(f8.z, static_cast<float>(b8) * kNorm);
        const MP_float3 rb8 = MP_tex2D8intBilinearSeemlessRB(kW, kH, img8.data(), p.x, p.y);
        EXPECT_EQ(rb8.x, f8.x);
        EXPECT_EQ(rb8.z, f8.z);
        EXPECT_EQ(MP_tex2D8intBilinearSeemlessG(kW, kH, img8.data(), p.x, p.y), f8.y);
        EXPECT_EQ(MP_tex2D8intBilinearSeemlessGToInt(kW, kH, img8.data(), p.x, p.y), g8);

        float colour[3] = {0, 0, 0};
        // The middle entry is a marker: the call fills uv[0] and uv[2] from the second image,
        // using the same cell as the colour, and must leave uv[1] as it was.
        float uv[3] = {0.0f, -7.0f, 0.0f};
        MP_tex2D8intBilinearSeemlessRGBUV(kW, kH, img8.data(), second.data(), colour, uv, p.x, p.y);
        EXPECT_EQ(colour[0], f8.x);
        EXPECT_EQ(colour[1], f8.y);
        EXPECT_EQ(colour[2], f8.z);
        EXPECT_EQ(uv[0], static_cast<float>(sample(second, kW, c, 0)) * kNorm);
        EXPECT_EQ(uv[1], -7.0f);
        EXPECT_EQ(uv[2], static_cast<float>(sample(second, kW, c, 2)) * kNorm);
    }
}

TEST(SamplerWrap, EdgesBlendWithTheOppositeSide)
{
    // The rows are identical, so y has no influence on the first three results, and the columns
    // not set are black. Each expected number therefore comes from the marked columns alone.
    const int w = 100, h = 3;
    std::vector<uint16_t> img(w * h * 3, 0);
    for (int y = 0; y < h; ++y)
    {
        img[(y * w) * 3] = 40000;          // column 0
        img[(y * w + 99) * 3] = 8000;      // column 99
        img[(y * w + 50) * 3] = 12345;     // column 50
    }
    int r = 0, g = 0, b = 0;
    // x = -0.25 samples at 99.75: fx = 12288 on column 0, the rest on column 99.
    MP_tex2D16intBilinearSeemlessToInt(w, h, img.data(), &r, &g, &b, -0.25f, 1.0f);
    // This is (491520000 + 32768000) >> 14 = 32000.
    EXPECT_EQ(r, (12288 * 40000 + 4096 * 8000) >> 14);
    // x = w - 0.5: fx = 8192, half column 99 and half column 0.
    MP_tex2D16intBilinearSeemlessToInt(w, h, img.data(), &r, &g, &b, w - 0.5f, 1.0f);
    // Equal weights give the mean of 40000 and 8000, which is 24000.
    EXPECT_EQ(r, (8192 * 40000 + 8192 * 8000) >> 14);
    // x = 250: two widths off, column 50.
    MP_tex2D16intBilinearSeemlessToInt(w, h, img.data(), &r, &g, &b, 250.0f, 1.0f);
    EXPECT_EQ(r, 12345);
    // The last row's lower neighbour is row 0.
    std::vector<uint16_t> rows(2 * 4 * 3, 0);
    rows[0] = 16384; // row 0, column 0
    MP_tex2D16intBilinearSeemlessToInt(2, 4, rows.data(), &r, &g, &b, 0.0f, 3.5f);
    // At y = 3.5 row 3 is black and row 0 holds 16384. With fy = 8192 half of it remains.
    EXPECT_EQ(r, 8192);
}

TEST(SamplerWrap, CoordinatesThatCannotBeWrappedSampleTheOrigin)
{
    const auto img = randomImage<uint16_t>(kW, kH, 7);
    int r0 = 0, g0 = 0, b0 = 0;
    MP_tex2D16intBilinearSeemlessToInt(kW, kH, img.data(), &r0, &g0, &b0, 0.0f, 0.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // Wrapping by repeated addition cannot finish for the large negative values: near 3e9
    // neighbouring floats are 256 apart, so adding 7 changes nothing. Infinity, NaN and 1e30 have
    // no int value at all. All six must sample like (0, 0).
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), inf, -inf, -1e30f, 1e30f, -3e9f};
    for (float v : bad)
    {
        // Starting at -1 makes an output that was not written fail the comparison, since samples
        // are never negative.
        int r = -1, g = -1, b = -1;
        MP_tex2D16intBilinearSeemlessToInt(kW, kH, img.data(), &r, &g, &b, v, v);
        EXPECT_EQ(r, r0) << v;
        EXPECT_EQ(b, b0) << v;
        const uint8_t px[3] = {1, 2, 3};
        // The only green sample is 2, and the 8-bit scale multiplies it by 256, giving 512.
        EXPECT_EQ(MP_tex2D8intBilinearSeemlessGToInt(1, 1, px, v, 0.0f), 2 * 256) << v;
    }
    // An ordinary far coordinate still wraps by repeated addition.
    const Cell c = wrapCell(kW, kH, -1234.3f, 5.0f);
    int r = 0, g = 0, b = 0;
    MP_tex2D16intBilinearSeemlessToInt(kW, kH, img.data(), &r, &g, &b, -1234.3f, 5.0f);
    EXPECT_EQ(r, sample(img, kW, c, 0));
}

// The corners come from clampCell, but its linear weights are replaced by entries of
// MP_izoomtable. The table is global and depends on the type last passed to MP_UI_CalcZoomTable,
// so it is built again for each type before sampling.
TEST(SamplerAlign, WeightsComeFromTheZoomTable)
{
    const auto img = randomImage<uint16_t>(kW, kH, 8);
    for (int type : {1, 4})
    {
        testing::internal::CaptureStdout();
        MP_UI_CalcZoomTable(type);
        testing::internal::GetCapturedStdout();
        for (const Pos p : kPositions)
        {
            Cell c = clampCell(kW, kH, p.x, p.y);
            const int ix = static_cast<int>(p.x), iy = static_cast<int>(p.y);
            // The fraction scaled to 0 .. 65535 picks the table entry. 65535.0 is a double, so the
            // product is formed in double and then truncated: 0.5 gives 32767.5 and entry 32767. A
            // float product could round to another entry.
            c.fx = MP_izoomtable[static_cast<uint16_t>(static_cast<int>((p.x - static_cast<float>(ix)) * 65535.0))];
            c.fy = MP_izoomtable[static_cast<uint16_t>(static_cast<int>((p.y - static_cast<float>(iy)) * 65535.0))];
            // The fourth element is a marker, which shows that the call writes three channels and
            // not four.
            uint16_t px[4] = {0, 0, 0, 0xBEEF};
            MP_tex2D16intAlignToUShort(kW, kH, img.data(), px, p.x, p.y);
            EXPECT_EQ(px[0], sample(img, kW, c, 0)) << type << " at " << p.x << "," << p.y;
            EXPECT_EQ(px[1], sample(img, kW, c, 1));
            EXPECT_EQ(px[2], sample(img, kW, c, 2));
            EXPECT_EQ(px[3], 0xBEEF);
        }
    }
    testing::internal::CaptureStdout();
    // The loop ends with the table of type 4. This puts the table of type 1 in place for tests
    // that run later in the same process.
    MP_UI_CalcZoomTable(1);
    testing::internal::GetCapturedStdout();
}

// The outputs start with distinct values, so a write by one of the three refused calls would show.
TEST(SamplerBadInput, EmptyImagesAndNullPointersWriteNothing)
{
    int r = 5, g = 6, b = 7;
    const uint16_t px[3] = {1, 2, 3};
    // A width of 0 with a negative x matters most here: adding 0 until x is no longer negative
    // would never end, so the size has to be checked before wrapping.
    MP_tex2D16intBilinearSeemlessToInt(0, 1, px, &r, &g, &b, -1.0f, 0.0f);
    MP_tex2D16intBilinearToInt(1, 1, nullptr, &r, &g, &b, 0.0f, 0.0f);
    MP_tex2D16intBilinearAddToInt(1, -1, px, &r, &g, &b, 0.0f, 0.0f);
    EXPECT_EQ(r, 5);
    EXPECT_EQ(g, 6);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(MP_tex2D16intBilinearSeemlessG(0, 0, px, -3.0f, -3.0f), 0.0f);
    EXPECT_EQ(MP_tex2D16intBilinear(1, 1, nullptr, 0.0f, 0.0f).x, 0.0f);
}

// ---------------------------------------------------------------------------------------------------

TEST(CubicSplineTable, FullTableOnTenPoints)
{
    // Ten points on the line y = x: the natural spline is that line, so each entry shows its abscissa.
    float xs[10], ys[10];
    for (int i = 0; i < 10; ++i)
        xs[i] = ys[i] = static_cast<float>(i) / 9.0f;
    // One element more than the table needs. A count of 65535 means entries 0 to 65535, so element
    // 65536 must keep its -1.
    std::vector<float> table(65537, -1.0f);
    MP_CubicNPtSplineTable(65535, table.data(), 10, xs, ys, 0.0f, 1.0f);
    EXPECT_EQ(table[65536], -1.0f); // 65,536 entries, no more
    // The abscissa is accumulated step by step, not recomputed.
    const float step = (1.0f / 65535.0f) * 1.0f;
    float x = 0.0f;
    // Repeats the accumulation to learn where the last entry really lies. Rounding leaves x near
    // 0.9999848 instead of 1.
    for (int e = 0; e < 65535; ++e)
        x += step;
    EXPECT_LT(x, 1.0f);
    EXPECT_NEAR(x, 0.9999848f, 1e-7f);
    // The tolerance of 2e-6 is smaller than the drift of about 1.5e-5, so a table that computed
    // its last abscissa as exactly 1 would fail.
    EXPECT_NEAR(table[65535], x, 2e-6f);
    EXPECT_EQ(table[0], 0.0f);
    // The tolerance is wider here because the expected value uses the exact abscissa and must
    // allow for the accumulated drift.
    for (int e = 1; e < 65536; e += 997)
        ASSERT_NEAR(table[e], static_cast<float>(e) / 65535.0f, 5e-5f) << e;
}

TEST(CubicSplineTable, TwoPointsGiveALineAndNegativesStoreZero)
{
    // Two points leave no curvature, so the spline is y = 0.25 + 0.5x. A count of 4 gives five
    // entries, 0.25 apart in x.
    const float xs[2] = {0.0f, 1.0f};
    const float ys[2] = {0.25f, 0.75f};
    std::vector<float> table(5);
    MP_CubicNPtSplineTable(4, table.data(), 2, xs, ys, 0.0f, 1.0f);
    const float want[5] = {0.25f, 0.375f, 0.5f, 0.625f, 0.75f};
    for (int e = 0; e < 5; ++e)
        EXPECT_FLOAT_EQ(table[e], want[e]) << e;
    EXPECT_FLOAT_EQ(MP_CubicNPtSpline(2, xs, ys, 0.5f), 0.5f);
    EXPECT_EQ(MP_CubicNPtSpline(2, xs, ys, 1.0f), 0.75f);

    // The line is y = 0.5 - x. Entries 3 and 4 would be -0.25 and -0.5 and are stored as 0, and
    // the single-point form at 0.9 turns -0.4 into 0 as well.
    const float down[2] = {0.5f, -0.5f};
    MP_CubicNPtSplineTable(4, table.data(), 2, xs, down, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(table[1], 0.25f);
    EXPECT_EQ(table[3], 0.0f);
    EXPECT_EQ(table[4], 0.0f);
    EXPECT_EQ(MP_CubicNPtSpline(2, xs, down, 0.9f), 0.0f);
}

TEST(CubicSplineTable, SinglePointAgreesWithTheTable)
{
    const float xs[5] = {0.0f, 0.2f, 0.45f, 0.7f, 1.0f};
    const float ys[5] = {0.0f, 0.35f, 0.5f, 0.8f, 1.0f};
    std::vector<float> table(101);
    MP_CubicNPtSplineTable(100, table.data(), 5, xs, ys, 0.0f, 1.0f);
    // The control points are met (the table only up to the rounding of its abscissa).
    EXPECT_NEAR(table[20], 0.35f, 1e-4f);
    EXPECT_NEAR(table[45], 0.5f, 1e-4f);
    // x grows by repeated addition, as the table's abscissa does, so both forms are evaluated at
    // nearly the same place and 1e-5 is enough.
    float x = 0.0f;
    for (int e = 0; e <= 100; ++e, x += 0.01f)
        ASSERT_NEAR(MP_CubicNPtSpline(5, xs, ys, x), table[e], 1e-5f) << e;
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(MP_CubicNPtSpline(5, xs, ys, xs[i]), ys[i], 1e-6f) << i;
}

TEST(CubicSplineTable, DegenerateInputIsPatchedOrRefused)
{
    // Equal abscissae use an interval of 0.001: every entry stays finite.
    const float xs[4] = {0.0f, 0.5f, 0.5f, 1.0f};
    const float ys[4] = {0.0f, 0.4f, 0.6f, 1.0f};
    std::vector<float> table(33);
    MP_CubicNPtSplineTable(32, table.data(), 4, xs, ys, 0.0f, 1.0f);
    for (float v : table)
        ASSERT_TRUE(std::isfinite(v));
    EXPECT_TRUE(std::isfinite(MP_CubicNPtSpline(4, xs, ys, 0.25f)));
    // Here both points share one abscissa, so the whole spline rests on the substituted interval.
    // Without it the slope would divide by zero.
    const float same[2] = {0.3f, 0.3f};
    MP_CubicNPtSplineTable(32, table.data(), 2, same, ys, 0.0f, 1.0f);
    for (float v : table)
        ASSERT_TRUE(std::isfinite(v));

    // Fewer than two or more than 501 points, or a negative count: nothing is written.
    std::vector<float> many(502);
    for (int i = 0; i < 502; ++i)
        many[i] = static_cast<float>(i);
    // The -2 is a marker. The three calls that follow must be refused before their first write, so
    // the whole vector is compared afterwards.
    std::vector<float> untouched(9, -2.0f);
    MP_CubicNPtSplineTable(8, untouched.data(), 1, xs, ys, 0.0f, 1.0f);
    MP_CubicNPtSplineTable(8, untouched.data(), 502, many.data(), many.data(), 0.0f, 1.0f);
    MP_CubicNPtSplineTable(-1, untouched.data(), 4, xs, ys, 0.0f, 1.0f);
    EXPECT_EQ(untouched, std::vector<float>(9, -2.0f));
    // The single-point form has no table to leave alone, so it reports a refused point count by
    // returning 0.
    EXPECT_EQ(MP_CubicNPtSpline(502, many.data(), many.data(), 3.0f), 0.0f);
    // 501 points are fine.
    MP_CubicNPtSplineTable(8, untouched.data(), 501, many.data(), many.data(), 0.0f, 8.0f);
    EXPECT_NEAR(untouched[8], 8.0f, 1e-3f);
}

// Prepared abscissae give the same tables as the one-call form, bit for bit, over point sets with
// even, uneven, repeated and decreasing abscissae, a table per ordinate set, reusing one preparation.
TEST(CubicSplineTable, PreparedKnotsGiveTheSameTablesBitForBit)
{
    struct SCase
    {
        std::vector<float> xs;
        int count;
    };
    const SCase cases[] = {
        {{0.0f, 1.0f}, 4},
        {{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, 6},
        {{0.0f, 0.2f, 0.45f, 0.7f, 1.0f}, 100},
        {{0.0f, 0.5f, 0.5f, 1.0f}, 32},
        {{0.3f, 0.3f}, 8},
        {{0.0f, 0.1f, 0.15f, 0.6f, 0.61f, 0.9f, 1.0f, 1.3f, 2.0f, 3.5f, 3.6f}, 257},
        {{1.0f, 0.5f, 0.0f}, 16},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.xs.size() << " points, count " << c.count);
        const int n = static_cast<int>(c.xs.size());
        // Prepared once per case and then used for four sets of ordinates. A table call that
        // changed the knots would make a later set differ.
        MP_CubicKnots knots;
        MP_CubicNPtSplinePrepare(&knots, n, c.xs.data());
        for (int set = 0; set < 4; ++set)
        {
            std::vector<float> ys(c.xs.size());
            // The sine gives ordinates of both signs, so curves that fall below zero are compared
            // too; the last set is three times as high.
            for (int i = 0; i < n; ++i)
                ys[i] = std::sin(0.7f * static_cast<float>(i + 1) * static_cast<float>(set + 1)) *
                        (set == 3 ? 3.0f : 1.0f);
            // The two fill values differ on purpose: an entry that neither call wrote would
            // otherwise compare equal.
            std::vector<float> once(c.count + 1, -7.0f), prepared(c.count + 1, -9.0f);
            MP_CubicNPtSplineTable(c.count, once.data(), n, c.xs.data(), ys.data(), 0.0f, 1.0f);
            MP_CubicNPtSplineTable(c.count, prepared.data(), knots, ys.data(), 0.0f, 1.0f);
            EXPECT_EQ(0, std::memcmp(once.data(), prepared.data(), once.size() * sizeof(float))) << "set " << set;
        }
    }
    // Refused points leave the table untouched, as the one-call form does.
    MP_CubicKnots refused;
    const float one[1] = {0.5f};
    // The second table form receives no point count, so the refusal of a single point has to be
    // carried by the knots.
    MP_CubicNPtSplinePrepare(&refused, 1, one);
    std::vector<float> untouched(9, -2.0f);
    MP_CubicNPtSplineTable(8, untouched.data(), refused, one, 0.0f, 1.0f);
    EXPECT_EQ(untouched, std::vector<float>(9, -2.0f));
}

// The polynomial of degree two through three points of a parabola is the parabola itself, so
// results between the points are known: 0.25 * 0.25 + 0.1 = 0.1625.
TEST(LagrangeSpline, PolynomialThroughThePoints)
{
    // Three points of y = x^2 + 0.1: the polynomial is that parabola.
    const float xs[3] = {0.0f, 0.5f, 1.0f};
    const float ys[3] = {0.1f, 0.35f, 1.1f};
    EXPECT_NEAR(MP_LagrangeNPtSpline(3, xs, ys, 0.25f), 0.1625f, 1e-6f);
    EXPECT_NEAR(MP_LagrangeNPtSpline(3, xs, ys, 0.5f), 0.35f, 1e-6f);
    // At the middle point the polynomial is -1, and negative results are returned as 0, as with
    // the cubic spline.
    const float neg[3] = {0.0f, -1.0f, 0.0f};
    EXPECT_EQ(MP_LagrangeNPtSpline(3, xs, neg, 0.5f), 0.0f);
    EXPECT_EQ(MP_LagrangeNPtSpline(0, xs, ys, 0.5f), 0.0f);

    std::vector<float> table(5, -1.0f);
    MP_LagrangeNPtSplineTable(4, table.data(), 3, xs, ys, 0.0f, 1.0f);
    for (int e = 0; e < 5; ++e)
    {
        const float x = static_cast<float>(e) / 4.0f;
        EXPECT_NEAR(table[e], x * x + 0.1f, 1e-6f) << e;
    }
    // With no points this table is filled with zeros. That differs from the cubic table, which
    // leaves its entries alone when it refuses the points.
    MP_LagrangeNPtSplineTable(4, table.data(), 0, xs, ys, 0.0f, 1.0f);
    EXPECT_EQ(table, std::vector<float>(5, 0.0f));
    std::vector<float> one(2, -1.0f);
    // A count of 0 means a single entry at the lower bound, here x = 0.5, so there is no step to
    // divide the range by. The second element must stay untouched.
    MP_LagrangeNPtSplineTable(0, one.data(), 3, xs, ys, 0.5f, 1.0f);
    EXPECT_NEAR(one[0], 0.35f, 1e-6f);
    EXPECT_EQ(one[1], -1.0f);
    MP_LagrangeNPtSplineTable(-1, one.data(), 3, xs, ys, 0.5f, 1.0f);
    EXPECT_EQ(one[1], -1.0f);
}
} // namespace interpol_test
