// The pencil, colour-pencil, comic, wax, plastic-film, soft-relief, oil-painting and chalk drivers by
// name: the same bytes on tiny shapes in every mode, failed allocations, cancellation.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "artwork_chalk_support.h"
#include "filter_support.h"

namespace artwork_drawing_drivers_test
{
using namespace ftest;

namespace
{
// Runs eight drawing drivers through the engine by name and checks what they share: equal bytes in
// every mode, an untouched dest after a failed allocation or a cancel, a final progress value and
// tolerance of wild preset rows. The driver table pairs each name with a function that prepares
// parameters; a test makes fresh parameters, calls that function, fills a noise source and runs
// the driver. The papers exist only while the engine is up. The allocation hook and the cancel
// request are global, so a test that sets one also switches it back.
class ArtworkDrawingDrivers : public FilterTest
{
protected:
    // After the engine start, which empties every texture slot.
    void SetUp() override
    {
        FilterTest::SetUp();
        papers = std::make_unique<arttest::Papers>();
    }
    void TearDown() override
    {
        // Reverse of the order in SetUp: the papers go while the engine is still running.
        papers.reset();
        FilterTest::TearDown();
    }
    std::unique_ptr<arttest::Papers> papers;
};

// Find compares whole names, so the lists of names in the tests below have to repeat these strings
// exactly.
const Driver kDrivers[] = {
    {"MP_calcPixelPencilPaint",
     [](MP_Params* P)
     {
         P->previewscalingfactor = 0.12f;
         MP_setKernelSuperquadricTable(3, P);
         Sliders(P, {0.6f, 0.4f});
         SetCurve(P, 2, kBumpy);
     }},
    {"MP_calcPixelColorPencilPaint",
     [](MP_Params* P)
     {
         P->previewscalingfactor = 0.12f;
         MP_setKernelSuperquadricTable(3, P);
         Sliders(P, {0.6f, 0.4f});
         SetCurve(P, 2, kBumpy);
     }},
    {"MP_calcPixelComicPaint",
     [](MP_Params* P)
     {
         MP_setKernelSuperquadricTable(4, P);
         Sliders(P, {0.08f, 0.5f, 0.4f, 0.3f});
         P->p[4][2] = 0.2f;
     }},
    {"MP_calcPixelWaxPaint",
     [](MP_Params* P)
     {
         MP_setKernelSuperquadricTable(3, P);
         Sliders(P, {0.06f, 0.5f, 0.3f});
         P->p[2][1] = 0.7f;
     }},
    {"MP_calcPixelPlastics",
     [](MP_Params* P)
     {
         MP_setKernelSuperquadricTable(3, P);
         Sliders(P, {0.06f, 0.6f, 0.75f});
         P->p[2][1] = 0.25f;
     }},
    {"MP_calcPixelSoftRelief",
     [](MP_Params* P)
     {
         MP_setKernelSuperquadricTable(3, P);
         Sliders(P, {0.06f, 0.75f, 0.35f, 0.5f, 0.4f});
         P->p[4][1] = 0.4f;
         P->p[5][2] = 0.47f;
         P->p[5][3] = 0.33f;
         P->p[5][4] = 0.16f;
     }},
    {"MP_calcPixelOilpaint",
     [](MP_Params* P)
     {
         MP_setKernelSuperquadricTable(4, P);
         Sliders(P, {4.5f / 500.0f});
         P->loopstep = 2;
     }},
    {"MP_calcPixelChalkPaint",
     [](MP_Params* P)
     {
         Sliders(P, {0.34f, 0.8f, 0.4f, 0.3f, 0.2f});
         P->p[5][2] = 0.05f;
         P->p[5][3] = 0.25f;
         P->p[5][4] = 0.2f;
     }},
};

// Linear search that returns a pointer into the static table, or null for an unknown name; callers
// assert on null before they use setup.
const Driver* Find(const std::string& name)
{
    for (const Driver& d : kDrivers)
        if (name == d.name)
            return &d;
    return nullptr;
}
} // namespace

TEST_F(ArtworkDrawingDrivers, SameBytesForEveryThreadCountInPlaceAndApart)
{
    // One pixel, strips one pixel wide in both directions, a small square, and a long strip only
    // three pixels across.
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}};
    ExpectSameBytesEverywhere(kDrivers, shapes);
}

TEST_F(ArtworkDrawingDrivers, FailedAllocationLeavesDestUntouched)
{
    // Allocations in the order each driver takes them, panorama mode on (the wrap table last but one
    // for the soft relief, last for the others); one more allocation must succeed again.
    struct Case
    {
        const char* name;
        int allocations;
    };
    // The counts are exact. With 2, indices 0 and 1 must fail and index 2 must succeed: a driver
    // that took a third allocation would fail the last run, one that took a single allocation
    // would wrongly succeed at index 1. Change a count together with its driver.
    const Case cases[] = {{"MP_calcPixelPencilPaint", 2}, {"MP_calcPixelColorPencilPaint", 2},
                          {"MP_calcPixelComicPaint", 3},  {"MP_calcPixelWaxPaint", 2},
                          {"MP_calcPixelPlastics", 2},    {"MP_calcPixelSoftRelief", 3},
                          {"MP_calcPixelOilpaint", 2},    {"MP_calcPixelChalkPaint", 5}};
    const int w = 9, h = 6;
    MP_UI_SetPanoramaMode(1);
    for (const Case& c : cases)
    {
        const Driver* d = Find(c.name);
        ASSERT_NE(d, nullptr);
        for (int at = 0; at <= c.allocations; ++at)
        {
            ParamsPtr P = MakeParams();
            d->setup(P.get());
            // A constant dest next to a noise source, so a partial write shows up against the copy
            // in before.
            Image src = Noise(w, h), dst(src.size(), 4242);
            const Image before = dst;
            Posts().clear();
            // Armed just before the call and set back to -1 just after it, so a failing check
            // cannot leave the hook on for the next run.
            MP::SetFilterAllocFailure(at);
            const int rc =
                MP_UI_executeKernel(c.name, w, h, src.data(), dst.data(), 6, 6, P.get(), 1, 0.0f, 1.0f);
            MP::SetFilterAllocFailure(-1);
            if (at < c.allocations)
            {
                EXPECT_EQ(rc, -1) << c.name << " allocation " << at;
                EXPECT_EQ(dst, before) << c.name << " allocation " << at;
            }
            else
                EXPECT_EQ(rc, 0) << c.name;
        }
    }
}

TEST_F(ArtworkDrawingDrivers, CancelKeepsDestsInputWhereAScratchResultIsCopied)
{
    for (const char* name : {"MP_calcPixelComicPaint", "MP_calcPixelOilpaint", "MP_calcPixelChalkPaint"})
    {
        const Driver* d = Find(name);
        ASSERT_NE(d, nullptr);
        ParamsPtr P = MakeParams();
        d->setup(P.get());
        Image src = Noise(8, 5), dst(src.size(), 777);
        const Image before = dst;
        // The request is pending before the driver starts, so the scratch result must not reach
        // dest. The return code is still 0, which leaves the unchanged bytes as the only sign of
        // the cancel.
        MP_UI_SetIsCalculatingCancelRequest(1);
        EXPECT_EQ(RunKernel(name, src, dst, 8, 5, P.get()), 0) << name;
        MP_UI_SetIsCalculatingCancelRequest(0);
        EXPECT_EQ(dst, before) << name;
    }
}

TEST_F(ArtworkDrawingDrivers, ProgressEndsAtTheEndOfTheRange)
{
    for (const Driver& d : kDrivers)
    {
        ParamsPtr P = MakeParams();
        d.setup(P.get());
        Image src = Noise(10, 300), dst(src.size());
        Posts().clear();
        // The last two arguments are a start and a span, not a start and an end: 0.2 + 0.5 gives
        // the 0.7 expected from the last post.
        ASSERT_EQ(MP_UI_executeKernel(d.name, 10, 300, src.data(), dst.data(), 6, 6, P.get(), 3, 0.2f, 0.5f),
                  0);
        // Has to stop the test when nothing was posted, because back() on an empty container is
        // undefined.
        ASSERT_FALSE(Posts().empty()) << d.name;
        EXPECT_EQ(Posts().back().category, 3u) << d.name;
        EXPECT_FLOAT_EQ(Posts().back().value, 0.7f) << d.name;
    }
}

TEST_F(ArtworkDrawingDrivers, PresetRowsOutOfRangeOrNaNAreHarmless)
{
    // Preset rows from a file may hold anything: the drivers run, size nothing from them unchecked and
    // give the same bytes at any thread count.
    const int w = 11, h = 9;
    // NaN fails every ordered comparison, the two huge values do not fit an int, and 7 is an
    // ordinary number that is merely too large.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f, 7.0f})
        for (const Driver& d : kDrivers)
        {
            Image reference;
            for (int threads : {1, 4})
            {
                MP_UI_SetIdealThreadCount(threads);
                ParamsPtr P = MakeParams();
                d.setup(P.get());
                // Done after setup, so all 72 entries are bad, including those setup has just
                // written, while the fields outside p keep usable values.
                for (int row = 0; row < 6; ++row)
                    for (int j = 0; j < 12; ++j)
                        P->p[row][j] = bad;
                Image src = Noise(w, h), dst(src.size());
                ASSERT_EQ(RunKernel(d.name, src, dst, w, h, P.get()), 0) << d.name << " " << bad;
                // The image is never empty after a run, so an empty reference marks the first
                // pass, at one thread; the pass at four threads is compared with it.
                if (reference.empty())
                    reference = dst;
                else
                    EXPECT_EQ(dst, reference) << d.name << " " << bad;
            }
        }
}
} // namespace artwork_drawing_drivers_test
