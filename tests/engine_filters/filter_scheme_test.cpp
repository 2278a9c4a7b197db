// Slicing, packs, progress posts, table and weight-row slices, the radius rule and the wrap table.
#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "scheme/MP_filter_scheme.h"
#include "filter_support.h"

using namespace ftest;

namespace
{
// Tasks may call Record from several threads at once, so its push into g_slices needs this lock.
// The tests read and clear the list without it, relying on a Run call to return only after its
// tasks have ended.
std::mutex g_mutex;
std::vector<std::pair<int, int>> g_slices;

// Serves as the task under test: it touches no image and just notes the row range it was given, so
// a runner's slicing can be checked apart from any filter.
void Record(TaskFuncParams tp)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_slices.push_back({tp.y_start, tp.y_end});
}

// Tasks finish in no fixed order, so the checks compare slices ordered by start row, then by end
// row. The sort works on a copy and leaves g_slices in arrival order.
std::vector<std::pair<int, int>> Sorted()
{
    std::vector<std::pair<int, int>> s = g_slices;
    std::sort(s.begin(), s.end());
    return s;
}

class FilterScheme : public FilterTest
{
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        // The list is a global and outlives each test object, so slices of an earlier test would
        // otherwise count here.
        g_slices.clear();
    }
};
} // namespace

TEST_F(FilterScheme, OneRowAndEightThreadsGiveOneSlice)
{
    MP_UI_SetIdealThreadCount(8);
    TaskFuncParams tp;
    // One row shared among eight threads leaves seven slices empty; the single recorded pair shows
    // that these are not submitted.
    MP::RunOnePack(Record, tp, 1);
    EXPECT_EQ(Sorted(), (std::vector<std::pair<int, int>>{{0, 1}}));
    g_slices.clear();
    MP::RunPacks(Record, tp, 1, 8);
    EXPECT_EQ(Sorted(), (std::vector<std::pair<int, int>>{{0, 1}}));
}

TEST_F(FilterScheme, PacksCoverEveryRowAndEndAtTheHeight)
{
    struct Case
    {
        int threads, height, packs;
    };
    // The expected count is height / (64 * threads) rounded down, but at least 1. With 8 threads,
    // 3074 / 512 gives 6, while 511 / 512 would give 0 and becomes 1; with 3 threads, 1000 / 192
    // gives 5.
    const Case cases[] = {{8, 3074, 6}, {1, 385, 6}, {8, 511, 1}, {8, 64 * 8, 1}, {3, 1000, 5}, {1, 64, 1}, {2, 4097, 32}};
    for (const Case& c : cases)
    {
        MP_UI_SetIdealThreadCount(c.threads);
        EXPECT_EQ(MP::PackCount(c.threads, c.height), c.packs) << c.height;
        g_slices.clear();
        TaskFuncParams tp;
        MP::RunPacks(Record, tp, c.height, 0);
        const auto s = Sorted();
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s.front().first, 0);
        EXPECT_EQ(s.back().second, c.height) << c.height;
        // Half-open ranges: each start must equal the end before it, which rules out both a gap
        // and an overlap.
        for (size_t i = 1; i < s.size(); ++i)
            EXPECT_EQ(s[i].first, s[i - 1].second) << c.height;
        for (const auto& slice : s)
            EXPECT_LT(slice.first, slice.second);
        // An upper bound rather than an equality, because slices that come out empty may be left
        // out.
        EXPECT_LE(static_cast<int>(s.size()), c.threads * c.packs);
    }
}

TEST_F(FilterScheme, ProgressIntervalFourWithSixPacksPostsAfterPacksZeroAndFour)
{
    MP_UI_SetIdealThreadCount(8);
    MP::_category = 5;
    MP::_progressstart = 0.25f;
    MP::_progressdelta = 0.5f;
    TaskFuncParams tp;
    MP::RunPacks(Record, tp, 3074, 4);
    // Pack ends: the end of slice 8 of packs 0 and 4.
    const float base0 = 0.0f, base4 = (4.0f / 6.0f) * 3074.0f;
    // 8 * 3074 / 48 is 512.33, so pack 0 ends at row 512. Pack 4 starts from 2049.33 and ends at
    // 2561. The posts are then about 0.333 and 0.667 of full progress, inside the span from 0.25
    // to 0.75.
    const int end0 = static_cast<int>(8.0f * 3074.0f / (8.0f * 6.0f) + base0);
    const int end4 = static_cast<int>(8.0f * 3074.0f / (8.0f * 6.0f) + base4);
    ASSERT_EQ(Posts().size(), 2u);
    EXPECT_EQ(Posts()[0].category, 5u);
    EXPECT_EQ(Posts()[0].value, static_cast<float>(end0) / 3074.0f * 0.5f + 0.25f);
    EXPECT_EQ(Posts()[1].value, static_cast<float>(end4) / 3074.0f * 0.5f + 0.25f);

    // Interval 1 posts after every pack, the last at the end of the span.
    Posts().clear();
    MP::RunPacks(Record, tp, 3074, 1);
    ASSERT_EQ(Posts().size(), 6u);
    // The last pack ends exactly at row 3074, so the fraction is 1 and the post is 1 * 0.5 + 0.25,
    // which a float holds exactly.
    EXPECT_EQ(Posts().back().value, 0.75f);
    // Interval 8: only pack 0.
    Posts().clear();
    MP::RunPacks(Record, tp, 3074, 8);
    EXPECT_EQ(Posts().size(), 1u);
}

// The balanced runner hands out the rows of each pack in claims of a few rows: every row exactly once,
// no claim across a pack's end, the driver's record passed through, and the same posts as RunPacks.
TEST_F(FilterScheme, BalancedPacksCoverEveryRowOnceInsideTheirPacksAndPostAlike)
{
    MP::_category = 5;
    MP::_progressstart = 0.25f;
    MP::_progressdelta = 0.5f;
    // Only the address matters: it gives vars a non-null value that has to reach every task.
    int marker = 0;
    for (int threads : {1, 2, 3, 8})
        for (int h : {1, 7, 64, 385, 3074})
            for (int interval : {0, 1, 8})
            {
                MP_UI_SetIdealThreadCount(threads);
                TaskFuncParams tp;
                tp.vars = &marker;
                Posts().clear();
                // The plain runner goes first to supply the expected posts. They are copied, and
                // both lists cleared, before the balanced run fills them again.
                MP::RunPacks(Record, tp, h, interval);
                const std::vector<Post> want = Posts();
                g_slices.clear();
                Posts().clear();
                MP::RunPacksBalanced(
                    [](TaskFuncParams t)
                    {
                        // A fatal assertion here leaves the lambda, not the test. The slice then
                        // goes unrecorded, so the coverage checks below fail as well.
                        ASSERT_NE(t.vars, nullptr);
                        Record(t);
                    },
                    tp, h, interval);
                const auto s = Sorted();
                ASSERT_FALSE(s.empty());
                EXPECT_EQ(s.front().first, 0);
                EXPECT_EQ(s.back().second, h);
                for (size_t i = 1; i < s.size(); ++i)
                    EXPECT_EQ(s[i].first, s[i - 1].second) << threads << " threads, " << h << " rows";
                // Pack ends of the fixed slices: no claim may straddle one.
                const int P = MP::PackCount(threads, h);
                // The last pack is left out because its end is the image height, which the
                // coverage check has already covered.
                for (int j = 0; j + 1 < P; ++j)
                {
                    const int end = MP::PackSliceEnd(j, P, threads, threads, h);
                    // A claim may end or start exactly at the pack end; it straddles only if it
                    // has rows on both sides.
                    for (const auto& slice : s)
                        EXPECT_FALSE(slice.first < end && slice.second > end) << "pack end " << end;
                }
                ASSERT_EQ(Posts().size(), want.size()) << threads << " threads, " << h << " rows";
                for (size_t i = 0; i < want.size(); ++i)
                {
                    EXPECT_EQ(Posts()[i].category, want[i].category);
                    EXPECT_EQ(Posts()[i].value, want[i].value);
                }
                g_slices.clear();
            }
}

// The final copy into dest: whole and exact in parts of any size, also with a cancel already requested
// (a cancel only ever skips the copy as a whole, before it starts).
TEST_F(FilterScheme, CopyToDestCopiesEveryByteInPartsEvenWhenCancelled)
{
    for (size_t bytes : {size_t{0}, size_t{13}, (size_t{5} << 20) + 7, (size_t{9} << 20) + 62})
        for (int threads : {1, 3, 8})
            for (int cancel : {0, 1})
            {
                MP_UI_SetIdealThreadCount(threads);
                // The extra byte of dst is a guard: it keeps 0xEE unless the copy runs past the
                // requested length. It also keeps dst non-empty for the case of 0 bytes.
                std::vector<unsigned char> src(bytes), dst(bytes + 1, 0xEE);
                // i * 7 alone repeats every 256 bytes. Adding i / 4096 shifts each block of 4096
                // bytes by one, so a block taken from its neighbour's place shows up.
                for (size_t i = 0; i < bytes; ++i)
                    src[i] = static_cast<unsigned char>(i * 7 + i / 4096);
                MP_UI_SetIsCalculatingCancelRequest(cancel);
                MP::CopyToDest(dst.data(), src.data(), bytes);
                MP_UI_SetIsCalculatingCancelRequest(0);
                EXPECT_TRUE(std::equal(src.begin(), src.end(), dst.begin()))
                    << bytes << " bytes, " << threads << " threads, cancel " << cancel;
                EXPECT_EQ(dst[bytes], 0xEE) << "nothing past the end";
            }
}

TEST_F(FilterScheme, TableSlicesWithThreeThreads)
{
    MP_UI_SetIdealThreadCount(3);
    TaskFuncParams tp;
    MP::RunLutSlices(Record, tp);
    // 65536 / 3 is 21845.33, so the inner ends round down to 21845 and 43690, and the last slice
    // takes the remainder up to 65536.
    EXPECT_EQ(Sorted(), (std::vector<std::pair<int, int>>{{0, 21845}, {21845, 43690}, {43690, 65536}}));
}

TEST_F(FilterScheme, OnePackSubmitsEmptySlicesOnlyWhenAsked)
{
    MP_UI_SetIdealThreadCount(8);
    TaskFuncParams tp;
    // With the last argument true every thread gets a call, so three rows yield eight slices. The
    // empty ones add 0 to the sum below.
    MP::RunOnePack(Record, tp, 3, true);
    EXPECT_EQ(g_slices.size(), 8u);
    int rows = 0;
    for (const auto& s : g_slices)
        rows += s.second - s.first;
    EXPECT_EQ(rows, 3);
}

// The weight table's row slices cover -r..r, each row in exactly one slice: two tasks writing one
// row of the shared table at once is a data race, even with equal values.
TEST_F(FilterScheme, WeightRowSlicesIncludeBothEndsAndCoverEveryRowOnce)
{
    for (int threads : {1, 2, 3, 8})
        for (int r : {1, 2, 3, 10, 37})
        {
            MP_UI_SetIdealThreadCount(threads);
            g_slices.clear();
            TaskFuncParams tp;
            MP::RunWeightRows(Record, tp, r);
            // A multiset keeps duplicates, so a row handed to two slices raises the size above 2 *
            // r + 1 instead of vanishing.
            std::multiset<int> rows;
            for (const auto& s : g_slices)
            {
                // Here y_end is inclusive, unlike in the pack slices: a slice of one row has equal
                // ends, and an empty one would fail this line.
                ASSERT_LE(s.first, s.second);
                for (int dy = s.first; dy <= s.second; ++dy)
                    rows.insert(dy);
            }
            EXPECT_EQ(static_cast<int>(rows.size()), 2 * r + 1) << threads << " " << r;
            EXPECT_EQ(*rows.begin(), -r);
            EXPECT_EQ(*rows.rbegin(), r);
            // Neighbouring slices meet without sharing a row.
            const auto s = Sorted();
            for (size_t i = 1; i < s.size(); ++i)
                EXPECT_EQ(s[i].first, s[i - 1].second + 1);
        }
}

TEST_F(FilterScheme, WeightRowsFollowTheExpTableOutToTheHalfWidths)
{
    ParamsPtr P = MakeParams(3);
    const int r = 2; // narrower than the half-widths of radius 3
    // k maps the squared distance of the window's corner to the last table index: for r = 2, (4 +
    // 4) * 8191.875 = 65535. Points further out, such as dx = 3 and dy = 0 with 73726, are held at
    // 65535.
    const float k = 65535.0f / (2.0f * r * r);
    MP::WeightRows(-r, r, r, k, P.get());
    for (int dy = -r; dy <= r; ++dy)
    {
        // Rows have to be filled out to the wider of r and the half-width in lx, since lx was
        // built for radius 3 and reaches beyond r = 2.
        const int reach = std::max(r, static_cast<int>(P->lx[500 + dy]));
        for (int dx = -reach; dx <= reach; ++dx)
        {
            const int i = std::min(65535, static_cast<int>(static_cast<float>(dx * dx + dy * dy) * k));
            EXPECT_EQ(localexp[(dy + 500) * 1001 + dx + 500], MP_exp_table[i]) << dx << "," << dy;
        }
    }
}

TEST_F(FilterScheme, RadiusSliderRule)
{
    ParamsPtr P = MakeParams();
    P->p[0][0] = 0.0f;
    // A slider at 0 would mean a radius of 0; the rule raises it to 1 and reports that in
    // clampedUp.
    MP::FilterRadius fr = MP::RadiusFromSlider(P.get(), 500.0f);
    EXPECT_EQ(fr.r, 1);
    EXPECT_TRUE(fr.clampedUp);
    // r = 100, step = 1 + 100 / 11 = 10, already a multiple.
    P->p[0][0] = 0.2f;
    fr = MP::RadiusFromSlider(P.get(), 500.0f);
    EXPECT_EQ(fr.step, 1 + 100 / 11);
    EXPECT_EQ(fr.r, 100 - 100 % fr.step);
    // r = 53, step = 1 + 53 / 11 = 5, rounded down to 50.
    P->p[0][0] = 0.106f;
    fr = MP::RadiusFromSlider(P.get(), 500.0f);
    // Uses the same float product and truncation as the rule, so the expectation holds even if
    // rounding turned 53 into 52; both give step 5 and radius 50.
    const int r = static_cast<int>(500.0f * 0.106f);
    EXPECT_EQ(fr.step, 1 + r / 11);
    EXPECT_EQ(fr.r, r - r % (1 + r / 11));
    // A preset value beyond the slider is limited to the slider's end.
    P->p[0][0] = 40.0f;
    fr = MP::RadiusFromSlider(P.get(), 500.0f);
    // Not an equality, because the rounding to a multiple of the step still applies: 500 has step
    // 1 + 500 / 11 = 46 and ends at 460.
    EXPECT_LE(fr.r, 500);
}

TEST_F(FilterScheme, SlidersAndHalfWidthsFromPresetsAreLimited)
{
    EXPECT_EQ(MP::Slider(-3.0f), 0.0f);
    EXPECT_EQ(MP::Slider(7.0f), 1.0f);
    // NaN fails every comparison, so an ordinary clamp would let it through; it has to come out as
    // 0.
    EXPECT_EQ(MP::Slider(std::nanf("")), 0.0f);
    EXPECT_EQ(MP::Slider(0.25f), 0.25f);
    ParamsPtr P = MakeParams();
    // lx is centred on index 500, so these two entries belong to row offsets 0 and 1. They must
    // come back limited to the range from 0 to 500.
    P->lx[500] = 30000;
    P->lx[501] = -4;
    P->lx_max = 9999;
    EXPECT_EQ(MP::WindowHalfWidth(P.get(), 0), 500);
    EXPECT_EQ(MP::WindowHalfWidth(P.get(), 1), 0);
    EXPECT_EQ(MP::WindowHalfWidth(P.get(), 700), 0);
    EXPECT_EQ(MP::WindowMax(P.get()), 500);
}

TEST_F(FilterScheme, WindowRowsClipAtTopAndBottom)
{
    struct Case
    {
        int y, h, r, s;
        bool pano;
        int top, bottom;
    };
    // The top must stay on the grid that starts at -r and advances by s. For y = 1, r = 3, s = 2
    // the offset -3 lies above the image and the next one, -1, hits row 0. Panorama mode clips
    // rows in the same way, since only columns wrap.
    const Case cases[] = {
        {0, 10, 3, 1, false, 0, 3},  {1, 10, 3, 2, false, -1, 3}, {2, 10, 5, 2, false, -1, 5},
        {9, 10, 3, 1, false, -3, 0}, {5, 10, 3, 1, false, -3, 3}, {1, 10, 5, 2, true, -1, 5},
        {0, 1, 4, 1, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        int top = 0, bottom = 0;
        MP::WindowRowsAt(c.y, c.h, c.r, c.s, c.pano, &top, &bottom);
        EXPECT_EQ(top, c.top) << c.y;
        EXPECT_EQ(bottom, c.bottom) << c.y;
    }
}

TEST_F(FilterScheme, WrapTableMapsEveryReachableColumn)
{
    for (int w : {1, 2, 7})
    {
        MP::WrapTable t;
        ASSERT_TRUE(MP::BuildWrapTable(&t, w, 9));
        // The table takes negative indices. C++ gives -9 % 7 = -2, so w is added and the remainder
        // taken again, giving 5. A reach of 9 exceeds all three widths, so columns wrap more than
        // once.
        for (int x = -9; x < w + 9; ++x)
            EXPECT_EQ(t.at[x], ((x % w) + w) % w) << w << " " << x;
        MP::FreeWrapTable(&t);
    }
    MP::WrapTable t;
    // The argument counts the allocations that still succeed, so 0 makes the very next one fail;
    // the table pointer must then be null.
    MP::SetFilterAllocFailure(0);
    EXPECT_FALSE(MP::BuildWrapTable(&t, 5, 5));
    EXPECT_EQ(t.at, nullptr);
}

TEST_F(FilterScheme, AllocationHookFailsExactlyTheCountedAllocation)
{
    // One allocation passes, the second returns null, and the hook is spent by the third.
    MP::SetFilterAllocFailure(1);
    void* a = MP::FilterMalloc(16);
    void* b = MP::FilterMalloc(16);
    void* c = MP::FilterMalloc(16);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_NE(c, nullptr);
    std::free(a);
    std::free(c);
}

TEST_F(FilterScheme, LuminancePlaneInQ14AndFromTheColourMap)
{
    const Image src = {65535, 0, 0, 1000, 2000, 3000, 65535, 65535, 65535};
    ParamsPtr P = MakeParams();
    const MP::LumWeights w = MP::QWeights(P.get(), 16384.0f);
    EXPECT_EQ(w.r, static_cast<int>(0.299f * 16384.0f));
    unsigned short plane[3];
    MP::LumPlaneRows(src.data(), plane, 3, 0, 1, w, nullptr);
    // The weights are scaled by 2^14, so the shift by 14 returns to 16 bits: pure red gives 65535
    // * 4898 >> 14 = 19591.
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(plane[x], (src[x * 3] * w.r + src[x * 3 + 1] * w.g + src[x * 3 + 2] * w.b) >> 14);
    // With a colour map the shares replace the weights, and 32768 stands for 1. The third pixel's
    // shares add up to 32768, so white stays 65535; the product 2147450880 still fits an int.
    const unsigned short colmap[9] = {32768, 0, 0, 0, 32768, 0, 10000, 10000, 12768};
    MP::LumPlaneRows(src.data(), plane, 3, 0, 1, w, colmap);
    EXPECT_EQ(plane[0], 65535);
    EXPECT_EQ(plane[1], 2000);
    EXPECT_EQ(plane[2], (65535 * 32768) >> 15);
}

TEST_F(FilterScheme, ColourMapStartsFromZerosForModesWithoutShareBits)
{
    // A mode with blur bits but no share bits leaves the map as allocated; it must not hold
    // heap leftovers that the filters would then read as colour shares.
    const int w = 37, h = 11;
    {
        // Fills and releases a block of the map's size, so the allocator may hand the same memory
        // back and an uncleared map would show 0xBEEF.
        std::vector<unsigned short> dirty(static_cast<size_t>(w) * h * 3, 0xBEEF);
        (void)dirty;
    }
    unsigned short* map = MP::AllocColmap(w, h);
    ASSERT_NE(map, nullptr);
    std::vector<unsigned short> src(static_cast<size_t>(w) * h * 3, 40000);
    MP_UI_SetAdaptiveLumPerPixelMode(0x20);
    EXPECT_TRUE(MP::FillColmapIfMode(src.data(), map, w, h, 6, 6, 0.5f));
    MP_UI_SetAdaptiveLumPerPixelMode(0);
    EXPECT_TRUE(std::all_of(map, map + static_cast<size_t>(w) * h * 3, [](unsigned short v) { return v == 0; }));
    std::free(map);
}
