// Detail removal against a brute-force model: window means over clamped coordinates, a plain consensus
// search and a plain 3 x 3 majority filter, on small brackets and for several pool sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "MP_calc.h"
#include "hdr/MP_calc_hdr_detail.h"
#include "hdr/MP_hdrdata.h"

namespace detail_test
{
namespace
{
using Image = std::vector<uint16_t>;
using Map = std::vector<uint16_t>;

// Each value picks an engine routine in Fn and the matching branch in Model, so one table of cases
// drives both sides.
enum Kind
{
    Median,
    RGBMedian,
    MultiMedian,
    Bubble,
    Reveal
};

// The tests pass the record, classes, radius and exposure count first, and the compression
// exponent as the sixth argument.
typedef int (*DetailFn)(MP_HDR_DATA*, int, int, int, int, float, float, float);
DetailFn Fn(Kind k)
{
    switch (k)
    {
    case Median: return MP_calcPixelHDRDetailMedian;
    case RGBMedian: return MP_calcPixelHDRDetailRGBMedian;
    case MultiMedian: return MP_calcPixelHDRDetailMultiMedian;
    case Bubble: return MP_calcPixelHDRDetailLumBubble;
    default: return MP_calcPixelHDRDetailRevealLum;
    }
}

// With s = -1.7 * exponent the blend equals x + 1.7 * exponent * (x - S(x)), where S is a
// sine-shaped curve from 0 to 1. Exponent 0 gives the identity up to rounding; a larger one lifts
// dark values and lowers bright ones. At exponent 1 the slope at black is 2.7, so entry 1000 lands
// near 2700.
std::vector<int32_t> TableOf(float exponent)
{
    std::vector<int32_t> t(65536);
    const float s = -1.7f * exponent;
    for (int i = 0; i < 65536; ++i)
    {
        const float x = static_cast<float>(i) * 1.5259022e-5f;
        // The table is compared byte for byte with the engine's, so the order of these
        // single-precision operations matters: a rewrite that is equal on paper can move an entry
        // by one after truncation.
        float v = s * (0.5f * std::sin((2.0f * x - 1.0f) * 3.1415927f * 0.5f) + 0.5f) + (1.0f - s) * x;
        v = std::min(1.0f, std::max(0.0f, v));
        t[i] = static_cast<int32_t>(65535.0f * v);
    }
    return t;
}

// Owns the interleaved RGB pictures and the weight maps, and lends them to the engine as raw
// pointers. Those are set in Data(), not in the constructor, so Scene can return a Bracket by
// value and the caller binds it afterwards.
struct Bracket
{
    int w, h;
    std::vector<Image> pics;
    std::vector<Map> maps;
    MP_HDR_DATA data;

    Bracket(int width, int height, int n) : w(width), h(height), pics(n, Image(width * height * 3)), maps(n)
    {
        // 0x1234 is neither 0 nor 0xFFFF, so a pixel that an on/off variant leaves unwritten shows
        // up in a comparison.
        for (auto& m : maps)
            m.assign(width * height, 0x1234);
    }
    // Rebinds the record from scratch on each call. The result points into this object and holds
    // as long as the object lives and its vectors are not resized.
    MP_HDR_DATA* Data()
    {
        std::memset(&data, 0, sizeof data);
        data.width = w;
        data.height = h;
        for (size_t e = 0; e < pics.size(); ++e)
        {
            data.picture[e] = pics[e].data();
            data.weightmap[e] = maps[e].data();
        }
        return &data;
    }
    void Fill(int e, uint16_t r, uint16_t g, uint16_t b)
    {
        for (int i = 0; i < w * h; ++i)
        {
            pics[e][3 * i] = r;
            pics[e][3 * i + 1] = g;
            pics[e][3 * i + 2] = b;
        }
    }
};

// Mean of quantity q (0 = R+G+B, 1..3 = one channel) in the square window, compressed.
int32_t WindowMean(const Bracket& b, int e, int q, int x, int y, int r, const std::vector<int32_t>& t)
{
    // Raw values are summed and the mean is compressed afterwards; compressing each pixel first
    // would give another result, because the table is not linear in general.
    long s = 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
        {
            // Clamping repeats border pixels instead of shrinking the window, so the divisor is
            // the same everywhere. At x = 0 with radius 2, column 0 counts three times.
            const int yy = std::min(std::max(y + dy, 0), b.h - 1), xx = std::min(std::max(x + dx, 0), b.w - 1);
            const uint16_t* p = &b.pics[e][3 * (yy * b.w + xx)];
            s += q == 0 ? p[0] + p[1] + p[2] : p[q - 1];
        }
    // Radius 2 covers 25 pixels, so the divisor is 75 for q = 0 and 25 for one channel. The
    // quotient stays within 0..65535, the table's index range.
    const long d = (2 * r + 1) * (2 * r + 1) * (q == 0 ? 3 : 1);
    return t[s / d];
}

// idx keeps the exposure number, since sorting loses the position and the result must go to that
// exposure's map. Entries are brace-initialised by position, so the member order matters.
struct Entry
{
    int32_t key, r, g, b;
    int idx;
};

// Best run [first, first+len) of entries sorted by key; all four quantities count when rgb is set.
void Search(const std::vector<Entry>& v, int classes, bool rgb, int* first, int* len)
{
    const int n = static_cast<int>(v.size());
    *first = 0;
    *len = 1;
    if (n == 1)
        return;
    // Each round widens the tolerance until at least two entries agree. With 10 classes T runs
    // 2080, 4160 and so on up to 20800.
    for (int tries = 1; tries <= classes; ++tries)
    {
        const int T = tries * classes * 208;
        std::vector<std::pair<int, int>> runs;
        int start = 0;
        // Greedy split: an entry that stretches the current run to T or more closes it and opens
        // the next. Keys 100, 300, 3000 with T = 2080 give the runs {100, 300} and {3000}.
        for (int k = 1; k < n; ++k)
        {
            bool fits = true;
            for (int q = 0; q < (rgb ? 4 : 1); ++q)
            {
                int lo = INT32_MAX, hi = INT32_MIN;
                // The whole run is rescanned because only key is sorted; r, g and b can have their
                // extremes anywhere in it.
                for (int m = start; m <= k; ++m)
                {
                    const int val = q == 0 ? v[m].key : (q == 1 ? v[m].r : (q == 2 ? v[m].g : v[m].b));
                    lo = std::min(lo, val);
                    hi = std::max(hi, val);
                }
                fits = fits && hi - lo < T;
            }
            if (!fits)
            {
                runs.push_back({start, k - start});
                start = k;
            }
        }
        runs.push_back({start, n - start});
        // Starting at length 1 and spread 0, no single-entry run can replace the first entry, so
        // the lowest key wins when nothing agrees. Between longer runs of equal length the
        // narrower key spread wins, then the earlier run.
        int bf = 0, bl = 1, bs = 0;
        for (auto& run : runs)
        {
            const int spread = v[run.first + run.second - 1].key - v[run.first].key;
            if (run.second > bl || (run.second == bl && spread < bs))
                bf = run.first, bl = run.second, bs = spread;
        }
        *first = bf;
        *len = bl;
        // Stops at the tightest tolerance that yields a pair; a wider one could draw outliers into
        // the run.
        if (bl >= 2)
            return;
    }
}

Map Majority(const Map& src, int w, int h)
{
    // A separate output plane lets each pixel see its neighbours as they were before the pass;
    // filtering in place would make the result depend on scan order.
    Map out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            long s = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    s += src[std::min(std::max(y + dy, 0), h - 1) * w + std::min(std::max(x + dx, 0), w - 1)];
            // On planes of 0 and 0xFFFF this asks for at least five of nine votes.
            out[y * w + x] = s >= 5L * 65535 ? 0xFFFF : 0;
        }
    return out;
}

// Builds the expected maps pixel by pixel: window means, the selection for the kind, then cleanup
// passes. Classes and radius are used as given, without clamping, so callers must pass the limits
// themselves when testing out-of-range arguments.
std::vector<Map> Model(const Bracket& b, Kind kind, int classes, int radius, float exponent)
{
    const int n = static_cast<int>(b.pics.size());
    const auto t = TableOf(exponent);
    std::vector<Map> maps(n, Map(b.w * b.h, 0));
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x)
        {
            const int px = y * b.w + x;
            std::vector<Entry> v(n);
            for (int e = 0; e < n; ++e)
                v[e] = {WindowMean(b, e, 0, x, y, radius, t), WindowMean(b, e, 1, x, y, radius, t),
                        WindowMean(b, e, 2, x, y, radius, t), WindowMean(b, e, 3, x, y, radius, t), e};
            auto byKey = [](const Entry& a, const Entry& c) { return a.key < c.key; };
            int f = 0, l = 1;
            if (kind == Median || kind == RGBMedian || kind == Reveal)
            {
                // Stability keeps equal keys in exposure order, which settles who is kept when
                // Search falls back to the first entry.
                std::stable_sort(v.begin(), v.end(), byKey);
                Search(v, classes, kind == RGBMedian, &f, &l);
                if (kind != Reveal)
                {
                    for (int k = f; k < f + l; ++k)
                        maps[v[k].idx][px] = 0xFFFF;
                    continue;
                }
                const int A = v[f].key, B = v[f + l - 1].key;
                for (auto& en : v)
                {
                    // Distance outside the run in steps of 16, rounded down on both sides: a key 1
                    // below A gives -1, a key 1 above B gives 0.
                    const int d = en.key < A ? (int)std::floor((en.key - A) / 16.0) : (en.key > B ? (en.key - B) / 16 : 0);
                    // A distance of 160 steps stores 25600 / 256 = 100. The limit is needed
                    // because 4096 steps would give 65536, which wraps to 0 in 16 bits.
                    maps[en.idx][px] = static_cast<uint16_t>(std::min(d * d / 256, 65535));
                }
            }
            else if (kind == MultiMedian)
            {
                // v stays in exposure order here; each channel sorts its own copy by channel mean
                // and votes for the members of its run.
                std::vector<int> votes(n, 0);
                for (int ch = 1; ch <= 3; ++ch)
                {
                    std::vector<Entry> c(n);
                    for (int e = 0; e < n; ++e)
                        c[e] = {ch == 1 ? v[e].r : (ch == 2 ? v[e].g : v[e].b), 0, 0, 0, e};
                    std::stable_sort(c.begin(), c.end(), byKey);
                    Search(c, classes, false, &f, &l);
                    for (int k = f; k < f + l; ++k)
                        ++votes[c[k].idx];
                }
                // The channels may settle on different runs, so a pixel can end up with 0 in every
                // map.
                for (int e = 0; e < n; ++e)
                    maps[e][px] = votes[e] == 3 ? 0xFFFF : 0;
            }
            else
            {
                // No sorting and no runs: each close pair counts for both partners. With 10
                // classes the two keys must differ by less than 1040.
                std::vector<int> agree(n, 0);
                for (int i = 0; i < n; ++i)
                    for (int j = i + 1; j < n; ++j)
                        if (std::abs(v[i].key - v[j].key) < classes * 104)
                            ++agree[i], ++agree[j];
                // All exposures that share the highest count are kept. If no pair is close, the
                // top is 0 and every exposure stays.
                const int top = *std::max_element(agree.begin(), agree.end());
                for (int e = 0; e < n; ++e)
                    maps[e][px] = agree[e] == top ? 0xFFFF : 0;
            }
        }
    // Reveal is left out because a majority pass would flatten its graded values to 0 or 0xFFFF.
    if (kind != Reveal)
        for (auto& m : maps)
            for (int k = 0; k < radius; ++k)
                m = Majority(m, b.w, b.h);
    return maps;
}

// A scene with a moving square: every exposure is a scaled copy of one random texture, plus noise; the
// square sits elsewhere in one exposure.
Bracket Scene(int w, int h, int n, unsigned seed)
{
    Bracket b(w, h, n);
    std::mt19937 rng(seed);
    std::vector<int> tex(w * h * 3);
    for (auto& v : tex)
        v = 8000 + static_cast<int>(rng() % 24000);
    for (int e = 0; e < n; ++e)
    {
        // Gains go from 0.6 to 1.2 and repeat after five exposures. The brightest texture value
        // with noise stays below 40000, so the texture does not clip.
        const float gain = 0.6f + 0.15f * static_cast<float>(e % 5);
        const int ox = e == n - 1 ? w / 2 : 1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    // The noise is drawn before the square overrides the value, so the square's
                    // position does not shift the random sequence.
                    int v = static_cast<int>(tex[3 * (y * w + x) + c] * gain) + static_cast<int>(rng() % 1500);
                    if (x >= ox && x < ox + 4 && y >= 2 && y < 6)
                        v = c == 1 ? 60000 : 3000;
                    b.pics[e][3 * (y * w + x) + c] = static_cast<uint16_t>(std::min(v, 65535));
                }
    }
    return b;
}

// The engine is initialised once for the suite. The pool size is global and a test may change it,
// so TearDown restores it even after a failed assertion has ended the test early.
class DetailRemoval : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init("", 2); }
    void TearDown() override { MP_idealThreadCount = 2; }
};

TEST_F(DetailRemoval, CompressionTableFollowsTheSCurve)
{
    for (float ex : {0.0f, std::pow(0.5f, 0.62f), 1.0f})
    {
        MP_calcDetailCompressionTable(ex);
        const auto t = TableOf(ex);
        EXPECT_EQ(0, std::memcmp(t.data(), MP_itemp_table, 65536 * sizeof(int32_t))) << ex;
        EXPECT_EQ(MP_itemp_table[0], 0);
    }
    // the lifted dark end: steeper than the identity near 0
    MP_calcDetailCompressionTable(1.0f);
    EXPECT_GT(MP_itemp_table[1000], 1000);
    // The curve is point-symmetric about the middle, so the bright end is lowered by about as much
    // as the dark end is lifted.
    EXPECT_LT(MP_itemp_table[64535], 64535);
}

TEST_F(DetailRemoval, EveryVariantMatchesTheModelForAnyPoolSize)
{
    struct Case
    {
        Kind kind;
        int classes, radius, n, w, h;
        float exponent;
    };
    const Case cases[] = {
        {Median, 10, 2, 3, 17, 13, std::pow(0.5f, 0.62f)}, // the merge dock's defaults
        {Median, 2, 1, 5, 9, 70, 0.0f},                     // odd radius: copied back from the partner plane
        {Median, 16, 0, 4, 8, 8, 1.0f},                     // radius 0: the pixel itself, no majority pass
        {RGBMedian, 10, 2, 3, 17, 13, 0.5f},
        {RGBMedian, 4, 1, 18, 7, 6, 0.3f}, // more than 16 exposures: partitioned, then insertion
        {MultiMedian, 10, 2, 4, 15, 11, 0.5f},
        {MultiMedian, 3, 3, 33, 6, 5, 0.0f},
        {Bubble, 10, 2, 3, 17, 13, 0.5f},
        {Bubble, 2, 1, 6, 9, 140, 0.9f},
        {Reveal, 10, 2, 3, 17, 13, 0.5f},
        {Reveal, 2, 3, 18, 7, 6, 0.0f},
    };
    for (const Case& c : cases)
    {
        // The seed depends on the count alone, so cases of equal size and count share one scene
        // and differ in kind or parameters.
        Bracket b = Scene(c.w, c.h, c.n, 7u + c.n);
        const auto want = Model(b, c.kind, c.classes, c.radius, c.exponent);
        for (int threads : {1, 3, 8})
        {
            MP_idealThreadCount = threads;
            // Without the refill, a correct map left by the previous pool size would hide pixels
            // that this run fails to write.
            for (auto& m : b.maps)
                std::fill(m.begin(), m.end(), 0x1234);
            EXPECT_EQ(0, Fn(c.kind)(b.Data(), c.classes, c.radius, c.n, -1, c.exponent, 0.0f, 0.5f));
            for (int e = 0; e < c.n; ++e)
                ASSERT_EQ(b.maps[e], want[e]) << "kind " << c.kind << " n " << c.n << " exposure " << e
                                              << " threads " << threads;
        }
    }
}

TEST_F(DetailRemoval, TheMovedSquareDropsOutOfItsExposure)
{
    // The last exposure has its square at column 24 / 2 = 12, rows 2 to 5, so column 13, row 4
    // lies inside it. The other two have theirs at columns 1 to 4 and show texture there.
    Bracket b = Scene(24, 12, 3, 3);
    MP_calcPixelHDRDetailMedian(b.Data(), 10, 2, 3, -1, std::pow(0.5f, 0.62f), 0.0f, 0.5f);
    // the odd exposure's own square (x 12..15) is out, the others keep that place
    EXPECT_EQ(b.maps[2][4 * 24 + 13], 0);
    EXPECT_EQ(b.maps[0][4 * 24 + 13], 0xFFFF);
    EXPECT_EQ(b.maps[1][4 * 24 + 13], 0xFFFF);
}

TEST_F(DetailRemoval, OneExposureAndFarApartPairs)
{
    Bracket one(5, 4, 1);
    one.Fill(0, 100, 200, 300);
    for (Kind k : {Median, RGBMedian, MultiMedian, Bubble})
    {
        Fn(k)(one.Data(), 10, 0, 1, -1, 0.5f, 0.0f, 0.5f);
        EXPECT_EQ(one.maps[0], Map(20, 0xFFFF)) << k;
    }
    // A lone exposure is both ends of its run, so its distance is 0, where the on/off variants
    // store 0xFFFF.
    MP_calcPixelHDRDetailRevealLum(one.Data(), 10, 0, 1, -1, 0.5f, 0.0f, 0.5f);
    EXPECT_EQ(one.maps[0], Map(20, 0));

    // identity table at exponent 0; means 1000 and 30000 differ by more than 2 x 2 x 208
    Bracket two(5, 4, 2);
    two.Fill(0, 30000, 30000, 30000);
    two.Fill(1, 1000, 1000, 1000);
    // With no agreement the lowest mean is kept, hence exposure 1 although it comes second in the
    // bracket.
    MP_calcPixelHDRDetailMedian(two.Data(), 2, 1, 2, -1, 0.0f, 0.0f, 0.5f);
    EXPECT_EQ(two.maps[0], Map(20, 0));
    EXPECT_EQ(two.maps[1], Map(20, 0xFFFF));
    // The pair is not within 208 either, so both have zero agreements, tie for the top and are
    // kept.
    MP_calcPixelHDRDetailLumBubble(two.Data(), 2, 1, 2, -1, 0.0f, 0.0f, 0.5f);
    EXPECT_EQ(two.maps[0], Map(20, 0xFFFF));
    EXPECT_EQ(two.maps[1], Map(20, 0xFFFF));
}

TEST_F(DetailRemoval, RevealRampAtTheRunsEnds)
{
    // exponent 0: table entry i is trunc(65535 * i * 1.5259022e-5f)
    const auto t = TableOf(0.0f);
    Bracket b(3, 2, 4);
    b.Fill(0, 20000, 20000, 20000);
    b.Fill(1, 20100, 20100, 20100);
    b.Fill(2, 0, 0, 0);
    b.Fill(3, 65535, 65535, 65535);
    // Sorted, the means are 0, 20000, 20100 and 65535. The middle two fit the first tolerance of
    // 416 and form the run.
    MP_calcPixelHDRDetailRevealLum(b.Data(), 2, 1, 4, -1, 0.0f, 0.0f, 0.5f);
    const int A = t[20000], B = t[20100];
    // About -1250 and 2839 steps, which the ramp turns into 6103 and 31484.
    const int lo = (int)std::floor((t[0] - A) / 16.0), hi = (t[65535] - B) / 16;
    EXPECT_EQ(b.maps[0][0], 0); // the run's minimum
    EXPECT_EQ(b.maps[1][5], 0); // the run's maximum
    EXPECT_EQ(b.maps[2][3], lo * lo / 256);
    EXPECT_EQ(b.maps[3][3], hi * hi / 256);

    // nearly white consensus, black outlier: the ramp's 65536 is stored as 65535
    Bracket w(2, 2, 3);
    w.Fill(0, 65535, 65535, 65535);
    w.Fill(1, 65535, 65535, 65535);
    w.Fill(2, 0, 0, 0);
    MP_calcPixelHDRDetailRevealLum(w.Data(), 2, 0, 3, -1, 0.0f, 0.0f, 0.5f);
    const int q = (int)std::floor((0 - t[65535]) / 16.0);
    EXPECT_EQ(w.maps[2][0], std::min(q * q / 256, 65535));
    EXPECT_EQ(w.maps[0][0], 0);
}

TEST_F(DetailRemoval, MajorityKeepsEightOfNineAndDropsFourOfNine)
{
    // Two exposures at means 1000 (kept) and 30000; a 1 x 1 spot makes the dark one the brighter
    // there, so radius 0 marks exactly that pixel as lost, then a majority pass repairs it.
    auto run = [](int radius, int spotX, int spotY)
    {
        Bracket b(7, 7, 2);
        b.Fill(0, 1000, 1000, 1000);
        b.Fill(1, 30000, 30000, 30000);
        for (int c = 0; c < 3; ++c)
            b.pics[0][3 * (spotY * 7 + spotX) + c] = 60000;
        // The tolerance ends at 832, so the two exposures do not agree anywhere and the darker one
        // is kept: exposure 0, except at the spot, where 30000 is below 60000.
        MP_calcPixelHDRDetailMedian(b.Data(), 2, radius, 2, -1, 0.0f, 0.0f, 0.5f);
        return b.maps[0];
    };
    EXPECT_EQ(run(0, 3, 3)[3 * 7 + 3], 0);
    // 8 of 9 set: kept after a pass (radius 1 widens the window, so use the model's own result)
    Bracket b(7, 7, 2);
    b.Fill(0, 1000, 1000, 1000);
    b.Fill(1, 30000, 30000, 30000);
    for (int c = 0; c < 3; ++c)
        b.pics[0][3 * (3 * 7 + 3) + c] = 60000;
    // A radius 1 window holding the spot averages (8 * 1000 + 60000) / 9 = 7555, still below
    // 30000, so exposure 0 stays the darker one at every pixel.
    const auto want = Model(b, Median, 2, 1, 0.0f);
    MP_calcPixelHDRDetailMedian(b.Data(), 2, 1, 2, -1, 0.0f, 0.0f, 0.5f);
    EXPECT_EQ(b.maps[0], want[0]);

    // the filter itself on planes of 0 and 0xFFFF
    Map eight(9, 0xFFFF);
    eight[4] = 0;
    EXPECT_EQ(Majority(eight, 3, 3)[4], 0xFFFF);
    Map four(9, 0);
    for (int i : {0, 2, 6, 8})
        four[i] = 0xFFFF;
    EXPECT_EQ(Majority(four, 3, 3)[4], 0);
    // a corner counts itself four times: a lone set corner survives
    Map corner(9, 0);
    corner[0] = 0xFFFF;
    // Clamping gives the corner 4 of the 9 votes, one short of the five needed.
    EXPECT_EQ(Majority(corner, 3, 3)[0], 0);
    corner[1] = 0xFFFF;
    // The right neighbour is counted twice from the corner, which makes 6 votes.
    EXPECT_EQ(Majority(corner, 3, 3)[0], 0xFFFF);
}

TEST_F(DetailRemoval, ArgumentsFromParameterRowsAreClamped)
{
    Bracket b = Scene(9, 8, 3, 11);
    // The limits are passed to the model directly: 16 classes and radius 9 at the top, 2 classes
    // and radius 0 at the bottom.
    const auto want = Model(b, Median, 16, 9, 0.5f);
    // classes, radius and count out of range act as their limits; no out-of-bounds access
    MP_calcPixelHDRDetailMedian(b.Data(), 400, 50, 3, -1, 0.5f, 0.0f, 0.5f);
    for (int e = 0; e < 3; ++e)
        EXPECT_EQ(b.maps[e], want[e]);
    const auto low = Model(b, Median, 2, 0, 0.5f);
    MP_calcPixelHDRDetailMedian(b.Data(), -3, -2, 3, -1, 0.5f, 0.0f, 0.5f);
    for (int e = 0; e < 3; ++e)
        EXPECT_EQ(b.maps[e], low[e]);
    // count 0 writes nothing
    b.maps[0].assign(72, 7);
    MP_calcPixelHDRDetailMedian(b.Data(), 10, 2, 0, -1, 0.5f, 0.0f, 0.5f);
    EXPECT_EQ(b.maps[0], Map(72, 7));
}

TEST_F(DetailRemoval, SortsCarryCompanionsAndKeepEqualsInOrder)
{
    std::mt19937 rng(5);
    for (int n : {1, 2, 16, 17, 33})
    {
        std::vector<int32_t> v(n), c(n);
        // Seven possible keys force duplicates in the longer arrays. The companion starts as the
        // original index, so it records where each key came from.
        for (int i = 0; i < n; ++i)
            v[i] = static_cast<int32_t>(rng() % 7), c[i] = i;
        auto want = v;
        std::stable_sort(want.begin(), want.end());
        // The copies are taken before the first call because the sorts work in place. Both bounds
        // passed to them are inclusive.
        auto v2 = v, c1 = c, c2 = c, c3 = c, c4 = c;
        MP_quickSortInsertion(v.data(), c.data(), 0, n - 1);
        MP_quickSortInsertionRGB(v2.data(), c1.data(), c2.data(), c3.data(), c4.data(), 0, n - 1);
        EXPECT_EQ(v, want);
        EXPECT_EQ(v2, want);
        // Both companions start out equal, so a difference would mean that they were not moved
        // together.
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(c1[i], c4[i]);
        if (n <= 16) // insertion only: stable
        {
            for (int i = 1; i < n; ++i)
            {
                if (v[i] == v[i - 1])
                {
                    EXPECT_LT(c[i - 1], c[i]);
                }
            }
        }
    }
}
} // namespace
} // namespace detail_test
