// De-ghosting: bitmaps, detection and painting, luminance balance, motion map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sampling/MP_blur.h"
#include "MP_calc.h"
#include "hdr/MP_calc_hdr_brush.h"
#include "hdr/MP_calc_hdr_deghost.h"
#include "hdr/MP_hdrdata.h"
#include "kernels/MP_params.h"

namespace deghost_test
{
namespace
{
using Image = std::vector<uint16_t>;
using Map = std::vector<int16_t>;
using Bits = std::vector<uint8_t>;

// Scope guard for a setting with a getter and a setter. The old value is read in the initialiser
// list before the body sets the new one. The order of the members matters too: the type of old is
// deduced from get, so get has to be declared first.
template <typename Get, typename Set> struct Saved
{
    Saved(Get g, Set s, decltype(g()) v) : get(g), set(s), old(g()) { set(v); }
    ~Saved() { set(old); }
    Get get;
    Set set;
    decltype(get()) old;
};
// Deduces the two function types so that a test need not name them. The result must be kept in a
// named variable; as a discarded temporary it would restore the old value at the end of the same
// statement.
template <typename Get, typename Set> Saved<Get, Set> Keep(Get g, Set s, decltype(g()) v)
{
    return Saved<Get, Set>(g, s, v);
}

// Paints a grey rectangle, with x1 and y1 exclusive. There is no clipping, so the caller keeps the
// rectangle inside the image.
void Fill(Image& im, int w, int x0, int y0, int x1, int y1, uint16_t v)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c)
                im[(static_cast<size_t>(y) * w + x) * 3 + c] = v;
}

// Columns: 40 % dark, about 20 % mid, 40 % bright; both percentiles fall into the mid band, so dark
// pixels are level 0 and the others level 1 in the master's bitmap.
Image Bands(int w, int h)
{
    Image im(static_cast<size_t>(w) * h * 3);
    // For w = 64 this gives a = 26 and b = 38: columns 0 .. 25 dark, 26 .. 37 mid, 38 .. 63
    // bright. The 45 % and 55 % points fall near columns 28 and 35, well inside the mid band.
    const int a = w * 40 / 100 + 1, b = w - a;
    Fill(im, w, 0, 0, a, h, 3000);
    Fill(im, w, a, 0, b, h, 30000);
    Fill(im, w, b, 0, w, h, 60000);
    return im;
}

// Builds the master's bitmap with the global thresholds, which are not wanted here and are
// declined with null pointers. Tests in local mode have to build theirs with
// MP_convertToDeGhostMTBlocal instead.
Bits Reference(const Image& im, int w, int h)
{
    Bits bits(static_cast<size_t>(w) * h);
    MP_convertToDeGhostMTB(im.data(), bits.data(), w, h, nullptr, nullptr);
    return bits;
}

// Runs one detection and swallows the log line it prints. wp x hp is the size of the image, the
// bitmap and pm; W x H is the size of fm. Both maps are painted in place. Google Test allows one
// stdout capture at a time, so this must not be called inside another capture or from several
// threads.
int Detect(int wp, int hp, const Image& im, const Bits& ref, float strength, Map& pm, Map& fm, int W, int H)
{
    testing::internal::CaptureStdout();
    const int r = MP_CalcDeGhost(wp, hp, W, H, im.data(), ref.data(), strength, pm.data(), fm.data());
    testing::internal::GetCapturedStdout();
    return r;
}

class DeGhostTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init("", 2); }
    void SetUp() override
    {
        // These settings are global, so each test starts from the same values and may change them
        // without restoring them. The brush shape is not reset here, which is why tests that
        // change it use Keep.
        MP_UI_SetDeGhostLocalMode(0);
        MP_UI_SetDeGhostLocalMethod(0);
        MP_UI_SetPainterPanoramaMode(0);
        // The tests' full maps are twice the preview in each direction, which is what a factor of
        // 0.5 stands for.
        MP_UI_SetPreviewScalingFactor(0.5f);
        MP_UI_SetLuminanzConv(1);
    }
};
} // namespace

TEST_F(DeGhostTest, GlobalBitmapThresholds)
{
    const int w = 64, h = 48;
    const Image im = Bands(w, h);
    Bits bits(w * h);
    // Starting at -1 shows that both thresholds are really written.
    float lo = -1, hi = -1;
    MP_convertToDeGhostMTB(im.data(), bits.data(), w, h, &lo, &hi);
    EXPECT_GT(lo, 0.02f);
    EXPECT_LT(hi, 0.98f);
    EXPECT_EQ(lo, hi); // both in the mid band
    EXPECT_EQ(bits[0], 0);
    // Column 30 lies in the mid band and counts as bright, because the thresholds sit just below
    // the mid level rather than on it.
    EXPECT_EQ(bits[30], 1);
    EXPECT_EQ(bits[63], 1);

    // One grey level: every sample in one bin, both thresholds just below it.
    for (uint16_t v : {100, 65000})
    {
        const Image flat(w * h * 3, v);
        MP_convertToDeGhostMTB(flat.data(), bits.data(), w, h, &lo, &hi);
        float r, g, b;
        MP_UI_GetLuminanzConvRGB(&r, &g, &b);
        // Each weight is cut to 14 bits on its own, so the sum can fall a little short of 16384.
        // Cutting the sum once could give a different bin.
        const int wsum =
            static_cast<int>(r * 16384.0f) + static_cast<int>(g * 16384.0f) + static_cast<int>(b * 16384.0f);
        // The shift by 16 turns a 16-bit sample times a 14-bit weight into a bin of 0 .. 16383.
        // With a weight sum of exactly 16384, 100 falls into bin 25 and the threshold is 24 /
        // 16383. The largest product, about 65000 x 16384, still fits an int.
        const float want = static_cast<float>(((static_cast<int>(v) * wsum) >> 16) - 1) / 16383.0f;
        EXPECT_EQ(lo, want) << v;
        EXPECT_EQ(lo, hi);
    }
}

TEST_F(DeGhostTest, LocalBitmapClassifiesAgainstTheNeighbourhood)
{
    const int w = 20, h = 20;
    Image im(w * h * 3, 0);
    // The two odd pixels are a small part of any window, so the 45 % and 55 % values both equal
    // the grey background, and the odd pixels fall clearly above and below it.
    Fill(im, w, 0, 0, w, h, 20000);
    Fill(im, w, 10, 10, 11, 11, 40000); // one bright pixel
    Fill(im, w, 5, 5, 6, 6, 10000);     // one dark pixel
    // Method 9 does not exist and must classify these pixels as methods 0 to 2 do.
    for (int method : {0, 1, 2, 3, 9})
    {
        MP_UI_SetDeGhostLocalMethod(method);
        Bits bits(w * h, 7);
        float lo = 0, hi = 0;
        testing::internal::CaptureStdout();
        MP_convertToDeGhostMTBlocal(im.data(), bits.data(), w, h, &lo, &hi);
        testing::internal::GetCapturedStdout();
        // In local mode the reported thresholds are the two fixed fractions, whatever the image
        // holds.
        EXPECT_EQ(lo, 0.45f);
        EXPECT_EQ(hi, 0.55f);
        if (method == 3) // grey pixels have no spread: all equal, all uncertain
        {
            EXPECT_EQ(std::count(bits.begin(), bits.end(), 2), w * h);
            continue;
        }
        // The classes are 1 for brighter than the neighbourhood, 0 for darker and 2 for uncertain.
        EXPECT_EQ(bits[10 * w + 10], 1) << method;
        EXPECT_EQ(bits[5 * w + 5], 0) << method;
        EXPECT_EQ(bits[0], 2) << method;
    }
    // Method 0 keeps values of 8 and below uncertain, and above 247 never bright.
    MP_UI_SetDeGhostLocalMethod(0);
    // Pixel (5, 5) is darker than its surroundings and (10, 10) brighter, so without the two
    // limits they would be classed 0 and 1. At 8 bits they are 0 and 255, beyond 8 and 247, and
    // both end up as 2.
    Image dark(w * h * 3, 2000);
    Fill(dark, w, 5, 5, 6, 6, 0);
    Fill(dark, w, 10, 10, 11, 11, 65535);
    Bits bits(w * h);
    MP_convertToDeGhostMTBlocal(dark.data(), bits.data(), w, h, nullptr, nullptr);
    EXPECT_EQ(bits[5 * w + 5], 2);
    EXPECT_EQ(bits[10 * w + 10], 2);
}

// Every pixel against its diamond window, counted as written: lo and hi are the first values whose
// cumulative count exceeds 45 % and 55 % of the window.
TEST_F(DeGhostTest, LocalBitmapMatchesTheWindowRule)
{
    const int w = 37, h = 23;
    Image im(w * h * 3);
    // A fixed seed makes the noise the same in each run, so a failure returns at the same pixel.
    // The samples come from the upper half of the state, because the low bits of such a generator
    // repeat after short periods.
    uint32_t seed = 5;
    for (auto& s : im)
    {
        seed = seed * 1664525u + 1013904223u;
        s = static_cast<uint16_t>(seed >> 16);
    }
    for (int method : {0, 1, 2, 3})
    {
        MP_UI_SetDeGhostLocalMethod(method);
        // The reach of the diamond depends on the method. A full window of radius 4 has 41 pixels,
        // one of radius 6 has 85.
        const int r = method == 1 ? 6 : method == 2 ? 5 : 4;
        float wr, wg, wb;
        MP_UI_GetLuminanzConvRGB(&wr, &wg, &wb);
        const uint32_t lr = static_cast<uint32_t>(wr * 16384.0f), lg = static_cast<uint32_t>(wg * 16384.0f),
                       lb = static_cast<uint32_t>(wb * 16384.0f);
        // Reduces a pixel to 0 .. 255. Method 1 adds up to 4 x 65535, hence the shift by 10; the
        // weighted sum has 16 + 14 bits, hence 22. The cast in the default branch is needed
        // because all returns of the lambda must have the same type.
        auto value = [&](int x, int y)
        {
            const uint16_t* p = &im[(static_cast<size_t>(y) * w + x) * 3];
            const int mx = std::max({p[0], p[1], p[2]}), mn = std::min({p[0], p[1], p[2]});
            switch (method)
            {
            case 1:
                return (p[0] + 2 * p[1] + p[2]) >> 10;
            case 2:
                return mx >> 8;
            case 3:
                return (mx - mn) >> 8;
            default:
                return static_cast<int>((p[0] * lr + p[1] * lg + p[2] * lb) >> 22);
            }
        };
        Bits bits(w * h);
        testing::internal::CaptureStdout();
        MP_convertToDeGhostMTBlocal(im.data(), bits.data(), w, h, nullptr, nullptr);
        testing::internal::GetCapturedStdout();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                // Counted afresh for each pixel. That is slow, but it shares no running state with
                // the function under test that could hide the same mistake.
                int hist[256] = {};
                int c = 0;
                for (int a = -r; a <= r; ++a)
                {
                    // Rows and columns outside the image are left out rather than repeated, and c
                    // counts just what is inside. In a corner with radius 4 that is 15 pixels, so
                    // the targets drop from 18 and 22 to 6 and 8.
                    if (y + a < 0 || y + a >= h)
                        continue;
                    const int span = r - std::abs(a);
                    for (int xx = std::max(0, x - span); xx <= std::min(w - 1, x + span); ++xx, ++c)
                        ++hist[value(xx, y + a)];
                }
                // The count has to exceed the target, not merely reach it: with a target of 18 the
                // result is the value of the 19th smallest pixel.
                auto first = [&](int target)
                {
                    int cum = 0;
                    for (int b = 0; b < 256; ++b)
                        if ((cum += hist[b]) > target)
                            return b;
                    return 255;
                };
                const int lo = first(c * 45 / 100), hi = first(c * 55 / 100), v = value(x, y);
                // Outside method 0, values from lo to hi are uncertain. Method 0 narrows both
                // certain classes: above 247 a pixel is not bright and, being at least lo, becomes
                // uncertain; at 8 or below it is not dark.
                const int want = method == 0 ? (v > hi && v <= 247    ? 1
                                                : (v >= lo || v <= 8) ? 2
                                                                      : 0)
                                             : (v > hi   ? 1
                                                : v < lo ? 0
                                                         : 2);
                ASSERT_EQ(bits[static_cast<size_t>(y) * w + x], want) << method << " " << x << "," << y;
            }
    }
}

// One 16 x 16 tile turns bright: only that tile is a ghost; its pixels become uncertain, so no smaller
// tile over it is painted again. Exactly one stroke of radius 66 lands on each map.
TEST_F(DeGhostTest, GhostTileIsPaintedOnce)
{
    const int wp = 64, hp = 48, W = 128, H = 96;
    const Image master = Bands(wp, hp);
    const Bits ref = Reference(master, wp, hp);
    Image moved = master;
    // The tile lies wholly in the dark band and on the tile grid, so its level flips from 0 to 1
    // in all of its 256 pixels and no neighbouring tile is touched.
    Fill(moved, wp, 0, 16, 16, 32, 60000);
    for (int pano : {0, 1})
    {
        MP_UI_SetPainterPanoramaMode(pano);
        // Detection has to paint discs in spite of this setting and still leave 5 behind, which
        // the check after the call confirms.
        auto shape = Keep(MP_UI_GetBrushTypeMode, MP_UI_SetBrushTypeMode, 5);
        Map pm(wp * hp, 0), fm(W * H, 0);
        ASSERT_EQ(Detect(wp, hp, moved, ref, 1.0f, pm, fm, W, H), 1);
        EXPECT_EQ(MP_UI_GetBrushTypeMode(), 5);
        Map wantP(wp * hp, 0), wantF(W * H, 0);
        // In panorama mode the stroke is repeated one map width to the left and right, here at x =
        // 8, -56 and 72 in the preview. The part that leaves the map on one side so comes in on
        // the other.
        for (float dx : {0.0f, -1.0f, 1.0f})
        {
            if (dx != 0.0f && !pano)
                continue;
            // The centre (8, 24) is the middle of the tile. The full map gets the same stroke with
            // centre and radius divided by the scaling factor 0.5.
            MP_BrushPaintShape(0, wp, hp, wantP.data(), 8.0f + dx * wp, 24.0f, 66.0f, -1.0f);
            MP_BrushPaintShape(0, W, H, wantF.data(), 16.0f + dx * W, 48.0f, 132.0f, -1.0f);
        }
        EXPECT_EQ(pm, wantP) << pano;
        EXPECT_EQ(fm, wantF) << pano;
        EXPECT_EQ(pm[24 * wp + 8], -32767);
    }

    // Scaling factor 0: the preview is painted, the full map is left alone.
    MP_UI_SetPainterPanoramaMode(0);
    MP_UI_SetPreviewScalingFactor(0.0f);
    Map pm(wp * hp, 0), fm(W * H, 0);
    EXPECT_EQ(Detect(wp, hp, moved, ref, 1.0f, pm, fm, W, H), 1);
    EXPECT_EQ(pm[24 * wp + 8], -32767);
    EXPECT_EQ(fm, Map(W * H, 0));
}

TEST_F(DeGhostTest, NothingToPaint)
{
    const int wp = 64, hp = 48, W = 128, H = 96;
    const Image master = Bands(wp, hp);
    const Bits ref = Reference(master, wp, hp);
    Image moved = master;
    Fill(moved, wp, 0, 16, 16, 32, 60000);
    struct Case
    {
        const char* name;
        Image image;
        float strength;
        int result;
    };
    // The black and white images differ from the master and still count as free of ghosts. With
    // strength 0 the ghost is reported as 1 although nothing is painted: the result tells what was
    // found, not what was changed.
    const Case cases[] = {{"identical", master, 1.0f, 0},
                          {"black", Image(wp * hp * 3, 200), 1.0f, 0},
                          {"white", Image(wp * hp * 3, 65300), 1.0f, 0},
                          {"strength 0", moved, 0.0f, 1}};
    for (const Case& c : cases)
    {
        Map pm(wp * hp, 0), fm(W * H, 0);
        EXPECT_EQ(Detect(wp, hp, c.image, ref, c.strength, pm, fm, W, H), c.result) << c.name;
        EXPECT_EQ(pm, Map(wp * hp, 0)) << c.name;
        EXPECT_EQ(fm, Map(W * H, 0)) << c.name;
    }
}

TEST_F(DeGhostTest, LogLineAndLocalMode)
{
    const int wp = 64, hp = 48, W = 128, H = 96;
    const Image master = Bands(wp, hp);
    // The mode must be on for the bitmap and the detection alike, since both sides of the
    // comparison have to use the same kind of bitmap.
    MP_UI_SetDeGhostLocalMode(1);
    Bits ref(wp * hp);
    MP_convertToDeGhostMTBlocal(master.data(), ref.data(), wp, hp, nullptr, nullptr);
    Map pm(wp * hp, 0), fm(W * H, 0);
    testing::internal::CaptureStdout();
    // Called directly rather than through Detect, which would throw away the output this test is
    // about.
    EXPECT_EQ(MP_CalcDeGhost(wp, hp, W, H, master.data(), ref.data(), 1.0f, pm.data(), fm.data()), 0);
    // The error limit follows the strength: 0.12 at strength 1 here and 0.11 at strength 0.5
    // below.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "DeGhost MinError: 0.120000 - mtb45: 0.450000 / mtb55: 0.550000 \r\n");
    EXPECT_EQ(pm, Map(wp * hp, 0));

    MP_UI_SetDeGhostLocalMode(0);
    testing::internal::CaptureStdout();
    MP_CalcDeGhost(wp, hp, W, H, master.data(), Reference(master, wp, hp).data(), 0.5f, pm.data(), fm.data());
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    // The remaining digits depend on the luminance weights and are left open.
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("DeGhost MinError: 0.110000 - mtb45: 0.", 0), 0u);
}

// A single different pixel is a ghost only for tiles of 2 and 1, which local method 3 adds.
TEST_F(DeGhostTest, MethodThreeAddsTheSmallestTiles)
{
    const int wp = 64, hp = 48, W = 128, H = 96;
    const Image master = Bands(wp, hp);
    const Bits ref = Reference(master, wp, hp);
    Image speck = master;
    Fill(speck, wp, 5, 5, 6, 6, 60000);
    struct Case
    {
        int method, result;
    };
    // Methods -1 and 7 are out of range and must not bring in the small tiles.
    const Case cases[] = {{0, 0}, {2, 0}, {3, 1}, {-1, 0}, {7, 0}};
    for (const Case& c : cases)
    {
        MP_UI_SetDeGhostLocalMethod(c.method);
        Map pm(wp * hp, 0), fm(W * H, 0);
        EXPECT_EQ(Detect(wp, hp, speck, ref, 1.0f, pm, fm, W, H), c.result) << c.method;
        if (c.result)
        {
            // The 2-pixel tile at (4, 4) with radius 66 x (2 / 16)^0.8 and -(1/4)^(1/4).
            Map want(wp * hp, 0);
            // The centre (5, 5) is the middle of the tile, the radius comes to about 12.5 and the
            // strength to about -0.71, one of the four pixels being different. A single stroke is
            // expected, so the one-pixel tile inside must not be painted again.
            MP_BrushPaintShape(0, wp, hp, want.data(), 5.0f, 5.0f, 66.0f * std::pow(0.125f, 0.8f),
                               -std::pow(0.25f, 0.25f));
            EXPECT_EQ(pm, want);
        }
    }
}

// A 40 x 40 object moved inside the dark band of the preview of one exposure: painted where it was
// and where it is, nothing far from both.
TEST_F(DeGhostTest, MovedBlock)
{
    const int wp = 160, hp = 120, W = 320, H = 240;
    Image master = Bands(wp, hp);
    // For a width of 160 the dark band is 65 columns wide, so both positions of the block, columns
    // 4 .. 43, lie inside it.
    Fill(master, wp, 4, 10, 44, 50, 60000);
    Image moved = Bands(wp, hp);
    Fill(moved, wp, 4, 60, 44, 100, 60000);
    const Bits ref = Reference(master, wp, hp);
    Map pm(wp * hp, 0), fm(W * H, 0);
    ASSERT_EQ(Detect(wp, hp, moved, ref, 1.0f, pm, fm, W, H), 1);
    // The middle of the old position and then of the new one. The full map is checked at doubled
    // coordinates, (48, 160) for (24, 80).
    EXPECT_EQ(pm[30 * wp + 24], -32767);
    EXPECT_EQ(pm[80 * wp + 24], -32767);
    EXPECT_EQ(fm[160 * W + 48], -32767);
    EXPECT_EQ(pm[110 * wp + 150], 0);
    EXPECT_EQ(pm[5 * wp + 150], 0);
    // Painting may just lower the weights; no pixel may end above 0.
    EXPECT_LT(*std::max_element(pm.begin(), pm.end()), 1);
}

// Concurrent detections paint with shape 0 whatever the setting, leave it as found, and equal the
// results of one detection at a time.
TEST_F(DeGhostTest, ConcurrentDetections)
{
    const int wp = 64, hp = 48, W = 128, H = 96, n = 8;
    const Image master = Bands(wp, hp);
    const Bits ref = Reference(master, wp, hp);
    // Each image has its bright block at a different place, x = 0 or 8 and y = 4, 10, 16 or 22, so
    // results swapped between threads would be noticed.
    std::vector<Image> images(n, master);
    for (int i = 0; i < n; ++i)
        Fill(images[i], wp, (i / 4) * 8, 4 + (i % 4) * 6, (i / 4) * 8 + 16, 20 + (i % 4) * 6, 60000);
    auto shape = Keep(MP_UI_GetBrushTypeMode, MP_UI_SetBrushTypeMode, 3);
    std::vector<Map> pmOne(n, Map(wp * hp, 0)), fmOne(n, Map(W * H, 0));
    std::vector<Map> pmAll = pmOne, fmAll = fmOne;
    // One capture spans the single runs and the threads, because the threads could not each open
    // their own.
    testing::internal::CaptureStdout();
    for (int i = 0; i < n; ++i)
        MP_CalcDeGhost(wp, hp, W, H, images[i].data(), ref.data(), 0.8f, pmOne[i].data(), fmOne[i].data());
    std::vector<std::thread> threads;
    // Each thread writes to its own pair of maps and shares just the reference bitmap, which is
    // passed for reading. The index is captured by value, since the loop changes it while threads
    // are running.
    for (int i = 0; i < n; ++i)
        threads.emplace_back(
            [&, i] {
                MP_CalcDeGhost(wp, hp, W, H, images[i].data(), ref.data(), 0.8f, pmAll[i].data(),
                               fmAll[i].data());
            });
    // All threads must have ended before the capture is closed and their maps are read.
    for (auto& t : threads)
        t.join();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(MP_UI_GetBrushTypeMode(), 3);
    for (int i = 0; i < n; ++i)
    {
        EXPECT_EQ(pmAll[i], pmOne[i]) << i;
        EXPECT_EQ(fmAll[i], fmOne[i]) << i;
        // Shape 0 reaches 0.8 x 32767 at a stroke centre; a shape-3 diamond peaks at half of that.
        EXPECT_LE(*std::min_element(pmOne[i].begin(), pmOne[i].end()), -26000) << i;
    }
}

namespace
{
// A small result and reference image with the data block pointing into them. The pointers go to
// this object's own vectors, so a copy would still point at the original's pixels, and the vectors
// must not be resized after construction.
struct BalanceFixture
{
    int w = 30, h = 20;
    Image result, reference;
    std::vector<Map> maps;
    MP_HDR_DATA data{};
    BalanceFixture()
    {
        result.resize(w * h * 3);
        reference.resize(w * h * 3);
        for (int i = 0; i < w * h * 3; ++i)
        {
            // Samples lie in 1000 .. 40999, so no pixel is black and the ratio to the reference is
            // defined everywhere.
            result[i] = static_cast<uint16_t>(1000 + (i * 97) % 40000);
            reference[i] = static_cast<uint16_t>(5000 + (i * 31) % 50000);
        }
        data.width = w;
        data.height = h;
        data.hdrpicture = result.data();
        data.masterpicture = reference.data();
    }
};

// Expected result from the balance rules with the sum map blurred as the merge blurs it.
Image Balanced(const BalanceFixture& f, std::vector<int16_t> sum, bool wrap)
{
    // The larger side decides: 30 / 10 gives a radius of 3.
    const int radius = std::max(f.w, f.h) / 10;
    if (wrap)
    {
        auto block = std::make_unique<MP_Params>();
        block->p[0][0] = static_cast<float>(radius);
        block->p[1][0] = 1.0f;
        MP_BlurSignedShortBufferNoClip(f.w, f.h, sum.data(), sum.data(), 2, 2, block.get());
    }
    else
        MP_MT_BlurSignedShortBufferKernelSize(radius, 1, f.w, f.h, sum.data(), sum.data(), 2, 2);
    Image out = f.result;
    for (int i = 0; i < f.w * f.h; ++i)
    {
        uint16_t* p = &out[i * 3];
        const int S = p[0] + p[1] + p[2];
        // A black pixel has no ratio; skipping it avoids a division by zero.
        if (S == 0)
            continue;
        const uint16_t* r = &f.reference[i * 3];
        const float l = static_cast<float>(sum[i]) / 16383.0f;
        const float ratio = static_cast<float>(r[0] + r[1] + r[2]) / static_cast<float>(S);
        // Blends from no change at l = 0 to the full ratio at l = 1, and larger l add nothing
        // more. A ratio of 1.5 with l = 0.5 gives 1.5 x 0.5 + 0.5 = 1.25.
        const float factor = l > 1.0f ? ratio : ratio * l + (1.0f - l);
        for (int c = 0; c < 3; ++c)
        {
            const float q = static_cast<float>(p[c]) * factor;
            p[c] = q > 65535.0f ? 65535 : static_cast<uint16_t>(q);
        }
    }
    return out;
}
} // namespace

TEST_F(DeGhostTest, LuminanceBalance)
{
    // No manual weights: unchanged.
    {
        BalanceFixture f;
        const Image before = f.result;
        EXPECT_EQ(MP_CalcDeGhostLuminanceBalance(&f.data, f.w, f.h), 0);
        EXPECT_EQ(f.result, before);
    }
    // Missing master: -1, nothing changed.
    {
        BalanceFixture f;
        f.data.masterpicture = nullptr;
        const Image before = f.result;
        EXPECT_EQ(MP_CalcDeGhostLuminanceBalance(&f.data, f.w, f.h), -1);
        EXPECT_EQ(f.result, before);
    }
    // Painted weights: the table value u of each map; negative u add (-u) >> 1, the largest positive
    // u is taken off.
    const int16_t saved[3] = {MP_mwtemp_table[32768 - 1000], MP_mwtemp_table[32768 - 2000],
                              MP_mwtemp_table[32768 + 500]};
    MP_mwtemp_table[32768 - 1000] = -20000;
    MP_mwtemp_table[32768 - 2000] = -32000;
    MP_mwtemp_table[32768 + 500] = 3000;
    for (int wrap : {0, 1})
    {
        MP_UI_SetPainterPanoramaMode(wrap);
        BalanceFixture f;
        f.maps.assign(3, Map(f.w * f.h, 0));
        std::vector<int16_t> sum(f.w * f.h, 0);
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x)
            {
                const int i = y * f.w + x;
                int neg = 0, pos = 0;
                if (x < 12) // one map at -1000: 10000
                {
                    f.maps[0][i] = -1000;
                    neg += 10000;
                }
                if (y < 6) // two maps at -2000: 16000 each, above 1 after the blur
                {
                    f.maps[1][i] = -2000;
                    f.maps[2][i] = -2000;
                    neg += 32000;
                }
                if (x > 25)
                {
                    f.maps[0][i] = 500;
                    pos = 3000;
                }
                // The cap comes before the subtraction. Where x < 12 and y < 6, 42000 is held to
                // 32767; where x > 25 and y < 6 it is 32000 - 3000 = 29000; where x > 25 further
                // down, -3000 becomes 0.
                sum[i] = static_cast<int16_t>(std::max(0, std::min(neg, 32767) - pos));
            }
        // Slots 0, 1 and 5 are filled and 2 to 4 stay null, so the search for maps must not stop
        // at the first empty slot.
        for (int k = 0; k < 3; ++k)
            f.data.manualweightmap[k == 2 ? 5 : k] = f.maps[k].data(); // a gap between slots
        // Has to be worked out first, because the call overwrites f.result, which Balanced starts
        // from.
        const Image want = Balanced(f, sum, wrap);
        EXPECT_EQ(MP_CalcDeGhostLuminanceBalance(&f.data, f.w, f.h), 0);
        EXPECT_EQ(f.result, want) << wrap;
        // A new fixture holds the same starting pixels, so this shows that the balance changed
        // something.
        EXPECT_NE(f.result, BalanceFixture().result);
    }
    MP_mwtemp_table[32768 - 1000] = saved[0];
    MP_mwtemp_table[32768 - 2000] = saved[1];
    MP_mwtemp_table[32768 + 500] = saved[2];
}

TEST_F(DeGhostTest, MotionMapRamp)
{
    const int w = 4, h = 2;
    // The output starts at 7 so that samples left alone can be told from written ones.
    Image a(w * h * 3, 1000), b = a, out(w * h * 3, 7);
    // Pixel 1: channel sums differ by 49800, sqrt(g) x 255 = 128.3.
    for (int c = 0; c < 3; ++c)
        b[3 + c] = 1000 + 16600;
    MP_HDR_DATA data{};
    data.width = w;
    data.height = h;
    data.picture[0] = a.data();
    data.picture[1] = b.data();
    data.hdrpicture = out.data();
    MP_UI_calcMotionMap(&data, 0, 1);
    auto ch = [](float v) { return static_cast<uint16_t>(v * 65535.0f); };
    // Pixel 0 is the same in both pictures and gets the start colour of the ramp.
    EXPECT_EQ(out[0], ch(0.7f));
    EXPECT_EQ(out[1], ch(0.5f));
    EXPECT_EQ(out[2], ch(0.7f));
    // Pixel 1 lies halfway between two colours of the ramp, which gives 0.25, 0.95 and 0.45 of
    // full scale.
    EXPECT_EQ(out[3], ch(0.3f + (0.2f - 0.3f) * 0.5f));
    EXPECT_EQ(out[4], ch(0.9f + (1.0f - 0.9f) * 0.5f));
    EXPECT_EQ(out[5], ch(0.9f + (0.0f - 0.9f) * 0.5f));
    EXPECT_EQ(out[w * 3], 7); // row 1 not asked for
}
} // namespace deghost_test
