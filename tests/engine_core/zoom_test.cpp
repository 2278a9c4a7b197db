// Preview scaling: preview size, the dispatch between copy, bilinear and box average, the manual
// weight map boxes, the zoom weight table and the ARGB conversions. Expected values follow the
// integer and single-precision formulas of each path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "MP_calc.h"
#include "sampling/MP_zoom.h"

namespace zoom_test
{
namespace
{
// A small generator with a fixed seed, so that a failure repeats with the same pixels. The
// unsigned multiplication wraps by definition, and the shift drops the low bits, which repeat with
// short periods in such generators.
struct Lcg
{
    uint32_t s;
    uint32_t next()
    {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
};

// Draws one number per sample and keeps its low 16 bits. One channel gives a weight buffer, three
// give interleaved RGB.
std::vector<uint16_t> randomRGB(int w, int h, uint32_t seed, int channels = 3)
{
    Lcg g{seed};
    std::vector<uint16_t> v(static_cast<size_t>(w) * h * channels);
    for (uint16_t& e : v)
        e = static_cast<uint16_t>(g.next());
    return v;
}

// Limits an index to 0..n - 1, which repeats the edge pixel for positions outside. It needs n of
// at least 1.
int clampIdx(int i, int n)
{
    return i < 0 ? 0 : (i > n - 1 ? n - 1 : i);
}

// Sets the engine's global thread count for one scope. The old value is read in the initialiser
// list, before the body changes it, and the destructor restores it even when a failed ASSERT
// leaves the test early.
class ThreadCount
{
public:
    explicit ThreadCount(int n) : m_saved(MP_UI_GetIdealThreadCount()) { MP_UI_SetIdealThreadCount(n); }
    ~ThreadCount() { MP_UI_SetIdealThreadCount(m_saved); }

private:
    int m_saved;
};

// Bilinear with 14-bit weights: vertical first, then horizontal, each pass truncating.
std::vector<uint16_t> refBilinear(const std::vector<uint16_t>& src, int sw, int sh, int ch, int dw, int dh,
                                  float x0, float y0, float x1, float y1)
{
    const float sx = (x1 - x0) / static_cast<float>(dw);
    const float sy = (y1 - y0) / static_cast<float>(dh);
    std::vector<uint16_t> out(static_cast<size_t>(dw) * dh * ch);
    for (int i = 0; i < dh; ++i)
    {
        // The position is computed from the row index and not summed up, so the result does not
        // depend on where a slice of rows begins.
        const float y = y0 + static_cast<float>(i) * sy;
        const int iy = static_cast<int>(y);
        // The fraction is truncated to 14 bits: 0.5 becomes 8192.
        const int fy = static_cast<int>((y - static_cast<float>(iy)) * 16384.0f);
        // The second row is derived from the clamped first one. At the bottom edge both are the
        // last row, so the blend returns that row unchanged.
        const int r0 = clampIdx(iy, sh), r1 = clampIdx(r0 + 1, sh);
        for (int j = 0; j < dw; ++j)
        {
            const float x = x0 + static_cast<float>(j) * sx;
            const int ix = static_cast<int>(x);
            const int fx = static_cast<int>((x - static_cast<float>(ix)) * 16384.0f);
            const int c0 = clampIdx(ix, sw), c1 = clampIdx(c0 + 1, sw);
            for (int c = 0; c < ch; ++c)
            {
                auto P = [&](int col, int row) { return static_cast<int>(src[(row * sw + col) * ch + c]); };
                // The weights add up to 16384, so the result cannot exceed the larger sample, and
                // 65535 * 16384 still fits in an int.
                const int v0 = (P(c0, r1) * fy + P(c0, r0) * (16384 - fy)) >> 14;
                const int v1 = (P(c1, r1) * fy + P(c1, r0) * (16384 - fy)) >> 14;
                // Halfway between 100 and 201 this gives (100 * 8192 + 201 * 8192) >> 14 = 150.
                // Both passes drop their remainder, so swapping them could change the last bit.
                out[(i * dw + j) * ch + c] = static_cast<uint16_t>((v0 * (16384 - fx) + v1 * fx) >> 14);
            }
        }
    }
    return out;
}

// Box average: half extents trunc(s / 2), integer sums times the float 1 / count, truncated.
std::vector<uint16_t> refBox(const std::vector<uint16_t>& src, int sw, int sh, int dw, int dh, float x0, float y0,
                             float x1, float y1)
{
    const float sx = (x1 - x0) / static_cast<float>(dw);
    const float sy = (y1 - y0) / static_cast<float>(dh);
    // The half extent drops the fraction: a step of 2 gives 1, and a step of 6.75 gives 3. A box
    // therefore spans an even number of source pixels, which can be less than the step.
    const int hx = static_cast<int>(sx * 0.5f), hy = static_cast<int>(0.5f * sy);
    std::vector<uint16_t> out(static_cast<size_t>(dw) * dh * 3);
    for (int i = 0; i < dh; ++i)
        for (int j = 0; j < dw; ++j)
        {
            // The start of the rectangle and the row offset are truncated separately and then
            // added, which can differ from truncating their sum.
            const int ys = std::max(0, static_cast<int>(y0) - hy + static_cast<int>(static_cast<float>(i) * sy));
            const int ye = std::min(sh, static_cast<int>(y0) + hy + static_cast<int>(static_cast<float>(i) * sy));
            const int xs = std::max(0, static_cast<int>(x0) - hx + static_cast<int>(static_cast<float>(j) * sx));
            // The end is exclusive. With x0 = 3, a step of 7 and a half extent of 3, column 1
            // covers source columns 7 to 12.
            const int xe = std::min(sw, static_cast<int>(x0) + hx + static_cast<int>(static_cast<float>(j) * sx));
            for (int c = 0; c < 3; ++c)
            {
                long long s = 0;
                for (int y = ys; y < ye; ++y)
                    for (int x = xs; x < xe; ++x)
                        s += src[(y * sw + x) * 3 + c];
                // A box beyond the source has its end before its start. If this happens in both
                // directions the product is positive again, but the loops have added nothing and
                // the result is still 0.
                const int n = (xe - xs) * (ye - ys);
                // Multiplying by the float reciprocal is part of the expected result: dividing the
                // sum directly can round differently and land on the other side of the truncation.
                out[(i * dw + j) * 3 + c] =
                    n > 0 ? static_cast<uint16_t>(static_cast<int>(static_cast<float>(s) * (1.0f / static_cast<float>(n))))
                          : 0;
            }
        }
    return out;
}

using ZoomFn = void (*)(const uint16_t*, uint16_t*, float, float, float, float, float, float, float, float, float);
} // namespace

// A budget of 2 means two million pixels. 6000 x 4000 has to shrink to a width of about 1732,
// while 1200 x 800, with 960000 pixels, already fits and keeps factor 1.
TEST(PreviewResolution, LargeImageShrinksUnderTheBudget)
{
    float w = 0, h = 0, f = 0;
    MP_UI_calcPreviewResolution(&w, &h, &f, 6000.0f, 4000.0f, 2.0f);
    // The search of the preview size: lower g by 0.0001 from 0.9999 until the product fits.
    float g = 0.9999f;
    float ew = 6000.0f * g, eh = 4000.0f * g;
    while (ew * eh > 2000000.0f)
    {
        // Repeated float subtraction collects rounding errors, so the test walks the same steps; a
        // closed formula with a square root could end on a different size.
        g -= 0.0001f;
        if (g < 0.0002f)
            break;
        ew = 6000.0f * g;
        eh = 4000.0f * g;
    }
    EXPECT_EQ(w, static_cast<float>(static_cast<int>(ew)));
    EXPECT_EQ(h, static_cast<float>(static_cast<int>(eh)));
    EXPECT_LE(w * h, 2000000.0f);
    EXPECT_GT(w, 1700.0f);
    // The factor is taken from the width before truncation, so it is slightly larger than the
    // ratio of the returned width to the source width.
    EXPECT_EQ(f, ew / 6000.0f);
    EXPECT_NE(f, w / 6000.0f); // untruncated width
    EXPECT_EQ(MP_UI_GetPreviewScalingFactor(), f);

    MP_UI_calcPreviewResolution(&w, &h, &f, 1200.0f, 800.0f, 2.0f);
    EXPECT_EQ(w, 1200.0f);
    EXPECT_EQ(h, 800.0f);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(MP_UI_GetPreviewScalingFactor(), 1.0f);

    // Null outputs are skipped; the factor is still stored.
    MP_UI_calcPreviewResolution(nullptr, nullptr, nullptr, 6000.0f, 4000.0f, 2.0f);
    EXPECT_EQ(MP_UI_GetPreviewScalingFactor(), ew / 6000.0f);
}

// A 4 x 3 rectangle for a 4 x 3 destination needs no scaling, and the three entry points must
// return the source pixels bit for bit.
TEST(ZoomDispatch, RectangleOfTheDestinationSizeIsCopied)
{
    const int sw = 9, sh = 7;
    const auto src = randomRGB(sw, sh, 1);
    for (ZoomFn fn : {MP_UI_zoomPreviewPicture, MP_MT_zoomPreviewPicture, MP_UI_zoomPreviewPictureSimple})
    {
        // Destination pitch 6 for a 4-wide copy: the gap keeps its content.
        std::vector<uint16_t> dst(6 * 3 * 3, 0xABCD);
        fn(src.data(), dst.data(), 4, 3, 6, sw, sh, 2, 1, 6, 4);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 6; ++j)
                for (int c = 0; c < 3; ++c)
                {
                    // Source pixel (2, 1) lands at the destination origin. Columns 4 and 5 belong
                    // to the gap of the pitch and must still hold 0xABCD.
                    const uint16_t want = j < 4 ? src[((1 + i) * sw + 2 + j) * 3 + c] : 0xABCD;
                    ASSERT_EQ(dst[(i * 6 + j) * 3 + c], want) << i << "," << j;
                }
        // A rectangle rounded past the edge repeats the edge instead of reading outside.
        std::vector<uint16_t> edge(4 * 3 * 3);
        // The rectangle starts at (7, 5) in a 9 x 7 source, so the columns read are 7, 8, 8, 8 and
        // the rows 5, 6, 6.
        fn(src.data(), edge.data(), 4, 3, 4, sw, sh, 7, 5, 11, 8);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j)
                ASSERT_EQ(edge[(i * 4 + j) * 3], src[(clampIdx(5 + i, sh) * sw + clampIdx(7 + j, sw)) * 3]);
    }
}

// A step of 2 gives half extent 1 and an exclusive end, so the box around 2j covers 2j - 1 and 2j.
// The means are written out here without refBox, which gives an independent check of that offset.
TEST(ZoomDispatch, HalvingTakesTheBoxPathWithHalfExtentOne)
{
    const int sw = 12, sh = 8;
    const auto src = randomRGB(sw, sh, 2);
    // Pixel (j, i) = mean of columns 2j - 1, 2j and rows 2i - 1, 2i; column 0 and row 0 alone first.
    std::vector<uint16_t> want(6 * 4 * 3);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 6; ++j)
            for (int c = 0; c < 3; ++c)
            {
                long long s = 0;
                int n = 0;
                // The lower bound is clamped, so the pixel count varies: 1 for the first pixel, 2
                // along the top and left edges, and 4 elsewhere.
                for (int y = std::max(0, 2 * i - 1); y <= 2 * i; ++y)
                    for (int x = std::max(0, 2 * j - 1); x <= 2 * j; ++x, ++n)
                        s += src[(y * sw + x) * 3 + c];
                want[(i * 6 + j) * 3 + c] =
                    static_cast<uint16_t>(static_cast<int>(static_cast<float>(s) * (1.0f / static_cast<float>(n))));
            }
    std::vector<uint16_t> got(want.size());
    MP_UI_zoomPreviewPicture(src.data(), got.data(), 6, 4, 6, sw, sh, 0, 0, sw, sh);
    EXPECT_EQ(got, want);
    for (int t : {1, 2, 8})
    {
        ThreadCount tc(t);
        // The buffer is cleared before each thread count, so a slice that is not written cannot
        // pass on the values of the run before.
        std::fill(got.begin(), got.end(), 0);
        MP_MT_zoomPreviewPicture(src.data(), got.data(), 6, 4, 6, sw, sh, 0, 0, sw, sh);
        EXPECT_EQ(got, want) << "threads " << t;
    }
}

TEST(ZoomDispatch, ReductionBelowTwoIsBilinear)
{
    const int sw = 30, sh = 21;
    const auto src = randomRGB(sw, sh, 3);
    struct Case
    {
        int dw, dh;
        // The rectangle may start and end between pixels. The third case takes 9.5 x 6.75 source
        // pixels to 7 x 5, a step of about 1.35 both ways with a fractional start.
        float x0, y0, x1, y1;
    };
    // 1.5 both ways; 3 across but 1.5 down (either ratio below 2 chooses bilinear); a sub-rectangle.
    for (const Case c : {Case{20, 14, 0, 0, 30, 21}, Case{10, 14, 0, 0, 30, 21}, Case{7, 5, 3.5f, 2.25f, 13, 9}})
    {
        const auto want = refBilinear(src, sw, sh, 3, c.dw, c.dh, c.x0, c.y0, c.x1, c.y1);
        std::vector<uint16_t> got(want.size());
        MP_UI_zoomPreviewPicture(src.data(), got.data(), c.dw, c.dh, c.dw, sw, sh, c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(got, want);
        for (int t : {1, 2, 8})
        {
            ThreadCount tc(t);
            std::fill(got.begin(), got.end(), 0);
            MP_MT_zoomPreviewPicture(src.data(), got.data(), c.dw, c.dh, c.dw, sw, sh, c.x0, c.y0, c.x1, c.y1);
            EXPECT_EQ(got, want) << "threads " << t;
        }
    }
}

// Tests the box average away from the origin. The steps are 35 / 5 = 7 and 27 / 4 = 6.75, both
// with half extent 3, so uneven rows are covered as well.
TEST(ZoomDispatch, BoxPathOnARectangleAndAnEmptyBox)
{
    const int sw = 40, sh = 30;
    const auto src = randomRGB(sw, sh, 4);
    const auto want = refBox(src, sw, sh, 5, 4, 3.0f, 2.0f, 38.0f, 29.0f);
    std::vector<uint16_t> got(want.size());
    MP_UI_zoomPreviewPictureInterpolateLowQuantize(src.data(), got.data(), 5, 4, 5, sw, sh, 3, 2, 38, 29);
    EXPECT_EQ(got, want);
    ThreadCount tc(8);
    MP_MT_zoomPreviewPictureInterpolateLowQuantize(src.data(), got.data(), 5, 4, 5, sw, sh, 3, 2, 38, 29);
    EXPECT_EQ(got, want);
    // A rectangle wholly outside the source: every box is empty and yields 0.
    std::vector<uint16_t> out(3 * 2 * 3, 0xFFFF);
    // The rectangle is reduced 4 to 1 both ways, which selects the box path. Starting from 0xFFFF
    // shows that the empty boxes are written as 0 and not skipped.
    MP_MT_zoomPreviewPicture(src.data(), out.data(), 3, 2, 3, sw, sh, 100, 50, 112, 58);
    EXPECT_EQ(out, std::vector<uint16_t>(out.size(), 0));
}

TEST(ZoomDispatch, EnlargementRepeatsTheLastColumnAndRow)
{
    const int sw = 4, sh = 3;
    const auto src = randomRGB(sw, sh, 5);
    std::vector<uint16_t> got(8 * 6 * 3);
    MP_UI_zoomPreviewPicture(src.data(), got.data(), 8, 6, 8, sw, sh, 0, 0, sw, sh);
    EXPECT_EQ(got, refBilinear(src, sw, sh, 3, 8, 6, 0, 0, sw, sh));
    // Last destination column at x = 3.5: both columns clamp to 3; last row at y = 2.5 likewise.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(got[(5 * 8 + 7) * 3 + c], src[(2 * sw + 3) * 3 + c]);
}

TEST(ZoomDispatch, NearestSampleWhenTheSizesDiffer)
{
    const int sw = 10, sh = 8;
    const auto src = randomRGB(sw, sh, 6);
    std::vector<uint16_t> got(4 * 3 * 3);
    MP_UI_zoomPreviewPictureSimple(src.data(), got.data(), 4, 3, 4, sw, sh, 1, 1, 9, 7.5f);
    const float sx = 8.0f / 4.0f, sy = 6.5f / 3.0f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
        {
            // Offset and start are added before the truncation, unlike in the box path: row 2
            // reads 2 * 2.1667 + 1 = 5.33, so source row 5.
            const int r = static_cast<int>(static_cast<float>(i) * sy + 1.0f);
            const int col = static_cast<int>(static_cast<float>(j) * sx + 1.0f);
            ASSERT_EQ(got[(i * 4 + j) * 3 + 1], src[(r * sw + col) * 3 + 1]);
        }
    // Past the edge: clamped.
    MP_UI_zoomPreviewPictureSimple(src.data(), got.data(), 4, 3, 4, sw, sh, 6, 5, 14, 11);
    EXPECT_EQ(got[(2 * 4 + 3) * 3], src[((sh - 1) * sw + sw - 1) * 3]);
}

// Eight entry points share one signature and must refuse the same bad arguments before they write
// a single sample.
TEST(ZoomBadInput, NullBuffersAndSizesBelowOneWriteNothing)
{
    const auto src = randomRGB(8, 8, 7);
    std::vector<uint16_t> dst(4 * 4 * 3, 0x1111);
    const auto before = dst;
    for (ZoomFn fn : {MP_UI_zoomPreviewPicture, MP_MT_zoomPreviewPicture, MP_UI_zoomPreviewPictureSimple,
                      MP_UI_zoomPreviewPictureInterpolate, MP_MT_zoomPreviewPictureInterpolate,
                      MP_UI_zoomPreviewPictureInterpolateLowQuantize, MP_MT_zoomPreviewPictureInterpolateLowQuantize,
                      MP_MT_zoomWeightBufferInterpolate})
    {
        fn(nullptr, dst.data(), 4, 4, 4, 8, 8, 0, 0, 8, 8);
        fn(src.data(), nullptr, 4, 4, 4, 8, 8, 0, 0, 8, 8);
        fn(src.data(), dst.data(), 0, 4, 4, 8, 8, 0, 0, 8, 8);
        // A height of 0.5 truncates to no rows, so it has to be refused like 0.
        fn(src.data(), dst.data(), 4, 0.5f, 4, 8, 8, 0, 0, 8, 8);
        fn(src.data(), dst.data(), 4, 4, 4, 0, 8, 0, 0, 8, 8);
        fn(src.data(), dst.data(), 4, 4, 4, 8, -3, 0, 0, 8, 8);
        fn(src.data(), dst.data(), 4, 4, 3, 8, 8, 0, 0, 8, 8); // pitch below the row length
        // A comparison with NAN is false, so a test of the form "width below 1" would let it
        // through. The check has to demand a width that is at least 1.
        fn(src.data(), dst.data(), NAN, 4, 4, 8, 8, 0, 0, 8, 8);
        EXPECT_EQ(dst, before);
    }
    std::vector<int16_t> wm(16, 5);
    MP_UI_zoomPreviewWeightmapInterpolateLowQuantize(nullptr, wm.data(), 2, 2, 2, 4, 4, 0, 0, 4, 4);
    // Source and destination are the same buffer here, which is harmless because a height of 0
    // must stop the call before it writes.
    MP_UI_zoomPreviewWeightmapInterpolateLowQuantize(wm.data(), wm.data(), 2, 0, 2, 4, 4, 0, 0, 4, 4);
    EXPECT_EQ(wm, std::vector<int16_t>(16, 5));
}

TEST(ZoomWeightmap, SignedBoxesIncludeBothEnds)
{
    // -100 and +100 in one box average to 0.
    const std::vector<int16_t> pair = {-100, 100, -100, 100};
    std::vector<int16_t> one(1, 99);
    // The step of 2 gives the box -1..1, clamped to 0..1 both ways: two samples of -100 and two of
    // 100.
    MP_UI_zoomPreviewWeightmapInterpolateLowQuantize(pair.data(), one.data(), 1, 1, 1, 2, 2, 0, 0, 2, 2);
    EXPECT_EQ(one[0], 0);

    // Halving an 8 x 6 map: boxes of 2 * 1 + 1 samples each way around (2j, 2i), clamped inside.
    const int sw = 8, sh = 6;
    std::vector<int16_t> src(sw * sh);
    Lcg g{31};
    for (int16_t& v : src)
        v = static_cast<int16_t>(static_cast<int>(g.next() % 20001) - 10000);
    std::vector<int16_t> got(4 * 3);
    MP_UI_zoomPreviewWeightmapInterpolateLowQuantize(src.data(), got.data(), 4, 3, 4, sw, sh, 0, 0, sw, sh);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
        {
            // Both ends are inclusive, unlike in the picture boxes. Column 0 averages columns 0..1
            // and column 3 averages 5..7.
            const int xs = std::max(0, 2 * j - 1), xe = std::min(sw - 1, 2 * j + 1);
            const int ys = std::max(0, 2 * i - 1), ye = std::min(sh - 1, 2 * i + 1);
            int s = 0;
            for (int y = ys; y <= ye; ++y)
                for (int x = xs; x <= xe; ++x)
                    s += src[y * sw + x];
            // Integer division drops the remainder towards zero for either sign: a sum of -10 over
            // 4 samples gives -2.
            ASSERT_EQ(got[i * 4 + j], s / ((xe - xs + 1) * (ye - ys + 1))) << i << "," << j;
        }
}

// Compares the weight buffer path with the one-channel reference for enlargements by 2 and 4 and
// for a reduction of about 1.4 by 1.6, at three thread counts.
TEST(ZoomWeightBuffer, OneChannelBilinearOnThePool)
{
    const int sw = 17, sh = 11;
    const auto src = randomRGB(sw, sh, 8, 1);
    struct Case
    {
        int dw, dh;
    };
    for (const Case c : {Case{34, 22}, Case{68, 44}, Case{12, 7}})
    {
        const auto want = refBilinear(src, sw, sh, 1, c.dw, c.dh, 0, 0, sw, sh);
        for (int t : {1, 2, 8})
        {
            ThreadCount tc(t);
            std::vector<uint16_t> got(want.size());
            MP_MT_zoomWeightBufferInterpolate(src.data(), got.data(), c.dw, c.dh, c.dw, sw, sh, 0, 0, sw, sh);
            EXPECT_EQ(got, want) << c.dw << "x" << c.dh << " threads " << t;
        }
    }
}

TEST(ZoomFloat, SupersampledScalingAveragesBilinearSamples)
{
    const int sw = 16, sh = 12;
    // In a constant picture a weighted mean returns the constant if its weights add up to 1, so
    // this checks the normalisation of the samples.
    std::vector<float> flat(sw * sh * 3, 0.25f);
    std::vector<float> out(4 * 3 * 3, -1.0f);
    MP_UI_zoomPreviewPictureInterpolateQuantize(flat.data(), out.data(), 4, 3, 4, sw, sh, 0, 0, sw, sh);
    for (float v : out)
        EXPECT_NEAR(v, 0.25f, 1e-6f);
    // A horizontal ramp v = x keeps its mean: the grid is symmetric around each centre (inside the image).
    std::vector<float> ramp(sw * sh * 3);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)
            for (int c = 0; c < 3; ++c)
                ramp[(y * sw + x) * 3 + c] = static_cast<float>(x);
    MP_UI_zoomPreviewPictureInterpolateQuantize(ramp.data(), out.data(), 4, 3, 4, sw, sh, 0, 0, sw, sh);
    // The probe is an inner pixel. For column 0 the centre would be x = 0, and half of a symmetric
    // grid would fall outside the image.
    EXPECT_NEAR(out[(1 * 4 + 2) * 3], 8.0f, 1e-4f); // centre x = 2 * 4
}

TEST(ZoomTable, TypesShapeTheWeights)
{
    testing::internal::CaptureStdout();
    // The return value is the number of characters printed, like that of printf: 19 for the name,
    // 3 for colon, blank and digit, and 2 for the line end make 24.
    const int printed = MP_UI_CalcZoomTable(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "MP_UI_CalcZoomTable: 1\r\n");
    EXPECT_EQ(printed, 24);
    EXPECT_EQ(MP_izoomtable[0], 0);
    // Type 1 is linear: 32768 / 65535 * 16384 is 8192.125, which truncates to 8192.
    EXPECT_EQ(MP_izoomtable[32768], 8192);
    EXPECT_EQ(MP_izoomtable[65535], 16384);
    for (int i : {1, 4097, 40000, 65534})
        EXPECT_EQ(MP_izoomtable[i], static_cast<int>(static_cast<float>(i) / 65535.0f * 16384.0f));

    for (int type = 2; type <= 6; ++type)
    {
        testing::internal::CaptureStdout();
        MP_UI_CalcZoomTable(type);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "MP_UI_CalcZoomTable: " + std::to_string(type) + "\r\n");
        EXPECT_EQ(MP_izoomtable[0], 0) << type;
        EXPECT_EQ(MP_izoomtable[65535], 16384) << type;
        // The other curves are checked by their shape: they run from 0 to 16384 without falling,
        // though neighbouring entries may be equal.
        for (int i = 1; i < 65536; ++i)
            ASSERT_GE(MP_izoomtable[i], MP_izoomtable[i - 1]) << "type " << type << " entry " << i;
    }
    // Type 4 at a = 0.75: (1 + sin(0.25 pi)) / 2.
    testing::internal::CaptureStdout();
    MP_UI_CalcZoomTable(4);
    testing::internal::GetCapturedStdout();
    const float a = 49151.0f / 65535.0f;
    // The sine term is about 0.7071, so the entry is 1.7071 / 2 * 16384, truncated to 13984.
    EXPECT_EQ(MP_izoomtable[49151], static_cast<int>((1.0f + std::sin((a - 0.5f) * 3.14159265f)) * 0.5f * 16384.0f));

    // Types outside 1..6 leave a table of zeros.
    for (int type : {0, 7, -1})
    {
        testing::internal::CaptureStdout();
        MP_UI_CalcZoomTable(type);
        testing::internal::GetCapturedStdout();
        for (int i = 0; i < 65536; i += 4099)
            ASSERT_EQ(MP_izoomtable[i], 0) << type;
        // The steps of 4099 end at 61485, so the last entry needs a check of its own.
        ASSERT_EQ(MP_izoomtable[65535], 0);
    }
    testing::internal::CaptureStdout();
    // The table is global, so the linear one, which engine start also builds, is put back for code
    // that runs later in this process.
    MP_UI_CalcZoomTable(1);
    testing::internal::GetCapturedStdout();
}

TEST(ArgbConversion, HighBytesWithOpaqueAlpha)
{
    const std::vector<uint16_t> src = {0x1234, 0xABCD, 0x00FF, 0xFFFF, 0x8000, 0x7FFF};
    std::vector<uint32_t> dst(2, 0);
    MP_UI_ConvertRGB48toARGB8888(2, 1, src.data(), dst.data());
    EXPECT_EQ(dst[0], 0xFF12AB00u);
    EXPECT_EQ(dst[1], 0xFFFF807Fu);
    const auto big = randomRGB(13, 9, 9);
    std::vector<uint32_t> out(13 * 9);
    ThreadCount tc(8);
    MP_UI_ConvertRGB48toARGB8888(13, 9, big.data(), out.data());
    for (int i = 0; i < 13 * 9; ++i)
        ASSERT_EQ(out[i], 0xFF000000u | (big[3 * i] >> 8) << 16 | (big[3 * i + 1] >> 8) << 8 | (big[3 * i + 2] >> 8));
    // Zero width and a null source have no expectation attached; the calls just have to return
    // normally.
    MP_UI_ConvertRGB48toARGB8888(0, 1, src.data(), dst.data());
    MP_UI_ConvertRGB48toARGB8888(2, 1, nullptr, dst.data());
}

// Rows converted eight pixels at a time with the rest one by one: every width around the step,
// every sample's high byte in its place, nothing written past a row; small pictures on the calling
// thread, larger ones (the last case) in row slices on the pool.
TEST(ArgbConversion, EveryWidthAroundTheVectorStep)
{
    const std::pair<int, int> sizes[] = {{1, 3},  {7, 3},  {8, 3},  {9, 3},   {15, 3},
                                         {16, 3}, {17, 3}, {31, 3}, {33, 3}, {401, 331}};
    for (const auto& [w, h] : sizes)
    {
        const auto src = randomRGB(w, h, 40 + w);
        // Four guard pixels follow the picture, so a vector store that runs past the last row
        // changes a known value.
        std::vector<uint32_t> out(static_cast<size_t>(w) * h + 4, 0x12345678u);
        ThreadCount tc(8);
        MP_UI_ConvertRGB48toARGB8888(w, h, src.data(), out.data());
        for (int i = 0; i < w * h; ++i)
            ASSERT_EQ(out[i], 0xFF000000u | (src[3 * i] >> 8) << 16 | (src[3 * i + 1] >> 8) << 8 | (src[3 * i + 2] >> 8))
                << "width " << w << " pixel " << i;
        for (size_t i = static_cast<size_t>(w) * h; i < out.size(); ++i)
            ASSERT_EQ(out[i], 0x12345678u) << "width " << w;
    }
}

TEST(ArgbConversion, GreyThroughGammaTableAndTint)
{
    const uint16_t grey[1] = {0x8000};
    uint32_t px = 0;
    MP_MT_ConvertGrey16toARGB8888(1, 1, 0, 0, 1, 1, 1.0f, 1, 1, grey, &px, 0, 256, 256, 256);
    EXPECT_EQ(px, 0xFF808080u);
    // Alpha from value, tinted red only at half strength.
    MP_MT_ConvertGrey16toARGB8888(1, 1, 0, 0, 1, 1, 1.0f, 1, 1, grey, &px, 1, 128, 0, 256);
    EXPECT_EQ(px, 0x80400080u);
    // Gamma 0.25 on 0x4000: (int)(powf(64 / 255, 0.25) * 255).
    const uint16_t quarter[1] = {0x4000};
    MP_MT_ConvertGrey16toARGB8888(1, 1, 0, 0, 1, 1, 0.25f, 1, 1, quarter, &px, 0, 256, 256, 256);
    // Gamma works on the high byte, 0x4000 >> 8 = 64, and gives 180. The factor 0x010101 then
    // copies this byte into red, green and blue.
    const uint32_t g = static_cast<uint32_t>(static_cast<int>(std::pow(64.0f / 255.0f, 0.25f) * 255.0f));
    EXPECT_EQ(px, 0xFF000000u | g * 0x010101u);
}

TEST(ArgbConversion, RectangleIsClippedToSourceAndDestination)
{
    const int w = 8, h = 6;
    std::vector<uint16_t> src(w * h);
    // The high byte is the pixel's own index, 0 to 47, so a converted pixel tells which source
    // position it was read from.
    for (int i = 0; i < w * h; ++i)
        src[i] = static_cast<uint16_t>(i << 8);
    for (int t : {1, 2, 8})
    {
        ThreadCount tc(t);
        // Rectangle (2, 1)-(20, 20): clipped to the source (6 x 5) and then to a 4 x 3 destination.
        std::vector<uint32_t> dst(4 * 3 + 1, 0xDEADBEEF);
        // The rectangle starts at (2, 1), so the first pixel shown has the value 1 * 8 + 2 = 10.
        // The extra element behind the 4 x 3 picture guards against writing too far.
        MP_MT_ConvertGrey16toARGB8888(w, h, 2, 1, 20, 20, 1.0f, 4, 3, src.data(), dst.data(), 0, 256, 256, 256);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
            {
                const uint32_t v = static_cast<uint32_t>((1 + y) * w + 2 + x);
                ASSERT_EQ(dst[y * 4 + x], 0xFF000000u | v * 0x010101u) << x << "," << y;
            }
        EXPECT_EQ(dst[12], 0xDEADBEEFu);
        std::vector<uint32_t> hi(4 * 3 + 1, 0xDEADBEEF);
        // The negative left edge is cut off at column 0, so the first destination pixel shows
        // source pixel (0, 1), value 8, and is not shifted by the five missing columns.
        MP_MT_ConvertRGB16toARGB8888_Hi(w, h, -5, 1, 20, 20, 4, 3, src.data(), hi.data(), 0);
        EXPECT_EQ(hi[12], 0xDEADBEEFu);
        EXPECT_EQ(hi[0], 0xFF000000u | 8u << 16 | 8u << 8); // value 8 < 128: red and green 8
    }
}

// The sources lie at the ends of the colour ramps and inside them. The last argument switches
// alpha from 255 to one that depends on the value.
TEST(ArgbConversion, FalseColourTables)
{
    const std::vector<uint16_t> src = {0 << 8, 100 << 8, 128 << 8, 200 << 8, 255 << 8};
    std::vector<uint32_t> hi(5), hiA(5), lo(5), loA(5);
    MP_MT_ConvertRGB16toARGB8888_Hi(5, 1, 0, 0, 5, 1, 5, 1, src.data(), hi.data(), 0);
    MP_MT_ConvertRGB16toARGB8888_Hi(5, 1, 0, 0, 5, 1, 5, 1, src.data(), hiA.data(), 1);
    MP_MT_ConvertRGB16toARGB8888_HiLo(5, 1, 0, 0, 5, 1, 5, 1, src.data(), lo.data(), 0);
    MP_MT_ConvertRGB16toARGB8888_HiLo(5, 1, 0, 0, 5, 1, 5, 1, src.data(), loA.data(), 1);
    auto argb = [](uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; };
    // Hi: k < 128 -> (k, k, 0); 128 + k -> (128 + floor(127k / 128), 128 - k, 0).
    EXPECT_EQ(hi[0], argb(255, 0, 0, 0));
    EXPECT_EQ(hi[1], argb(255, 100, 100, 0));
    EXPECT_EQ(hi[2], argb(255, 128, 128, 0));
    EXPECT_EQ(hi[3], argb(255, 128 + 127 * 72 / 128, 128 - 72, 0));
    EXPECT_EQ(hi[4], argb(255, 128 + 127 * 127 / 128, 1, 0));
    EXPECT_EQ(hiA[0], argb(0, 0, 0, 0));
    // With alpha on, Hi uses the value itself as alpha: 200 = 128 + 72 gives red 128 + 71 = 199
    // and green 128 - 72 = 56.
    EXPECT_EQ(hiA[3], argb(200, 199, 56, 0));
    // HiLo: runs of 64: (2k, 0, 255 - floor(127k / 64)), (128 - 2k, 0, 128 - 2k), (2k, 2k, 0),
    // (128 + floor(127k / 64), 128 - 2k, 0).
    EXPECT_EQ(lo[0], argb(255, 0, 0, 255));
    // 100 is 64 + 36, the second run with k = 36, so red and blue are both 56.
    EXPECT_EQ(lo[1], argb(255, 128 - 72, 0, 128 - 72));
    EXPECT_EQ(lo[2], argb(255, 0, 0, 0));
    EXPECT_EQ(lo[3], argb(255, 128 + 127 * 8 / 64, 128 - 16, 0));
    EXPECT_EQ(lo[4], argb(255, 128 + 127 * 63 / 64, 2, 0));
    EXPECT_EQ(loA[0] >> 24, 255u);
    // HiLo fades towards the middle: alpha grows with the distance from 128. The value 100 is 28
    // away and gets 28 * 255 >> 7 = 55, 128 is fully transparent, and 255 reaches 253.
    EXPECT_EQ(loA[1] >> 24, static_cast<uint32_t>((28 * 255) >> 7));
    EXPECT_EQ(loA[2] >> 24, 0u);
    EXPECT_EQ(loA[4] >> 24, static_cast<uint32_t>((127 * 255) >> 7));
}

TEST(ZoomTable, EngineStartBuildsTypeOne)
{
    testing::internal::CaptureStdout();
    // Type 0 fills the table with zeros first, so the linear values found afterwards must come
    // from the engine start.
    MP_UI_CalcZoomTable(0);
    testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    MP_UI_Init("", MP_UI_GetIdealThreadCount());
    const std::string out = testing::internal::GetCapturedStdout();
    // The start may print other lines as well, so the message is searched for in the output and
    // not compared with the whole of it.
    EXPECT_NE(out.find("MP_UI_CalcZoomTable: 1\r\n"), std::string::npos);
    EXPECT_EQ(MP_izoomtable[32768], 8192);
    EXPECT_EQ(MP_izoomtable[65535], 16384);
}
} // namespace zoom_test
