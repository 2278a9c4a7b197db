// Light drawing, hatching, rain, bubble-tea, soap and air bubbles, snow, ornament and Mandelbrot by
// name on tiny and odd shapes, panorama on and off, in place and apart: the same bytes everywhere and
// the source untouched; failed allocations and a cancel leave dest as it was.
#include <cmath>
#include <string>
#include <vector>

#include "filter_support.h"
#include "artwork_sprites.h"

namespace artwork_strokes_particles_drivers_test
{
using namespace ftest;

namespace
{
// The allocation and cancel tests below pick entries 0 and 2 by position, so
// MP_calcPixelLightPaint and MP_calcPixelBubble have to keep their places and new entries belong
// at the end. A filter belongs here only if its picture does not depend on the thread count.
const Driver kThreadFreeDrivers[] = {
    {"MP_calcPixelLightPaint",
     [](MP_Params* P) {
         Sliders(P, {0.75f, 0.25f, 0.3f, 0.223f, 0.2f});
     }},
    {"MP_calcPixelRain",
     [](MP_Params* P) {
         Sliders(P, {0.495f, 0.4f, 0.9f, 0.5f});
     }},
    {"MP_calcPixelBubble",
     [](MP_Params* P)
     {
         Sliders(P, {0.25f, 0.5f});
         P->p[2][0] = 0.65f;
         P->p[2][1] = 0.35f;
     }},
    {"MP_calcPixelSoapBubbles",
     [](MP_Params* P)
     {
         Sliders(P, {0.1f, 0.8f, 0.5f, 0.85f});
         P->p[4][0] = P->p[4][1] = 0.5f;
     }},
    {"MP_calcPixelAirBubbles",
     [](MP_Params* P)
     {
         Sliders(P, {0.1f, 0.495f, 0.5f, 0.25f});
         P->p[4][0] = P->p[4][1] = 0.5f;
     }},
    {"MP_calcPixelSnow",
     [](MP_Params* P)
     {
         Sliders(P, {0.3f, 0.8f, 0.75f});
         P->previewscalingfactor = 0.01f;
     }},
    {"MP_calcPixelMandelbrot",
     [](MP_Params* P)
     {
         Sliders(P, {0.03f, 0.1f, 0.25f});
         P->p[3][0] = 0.45f;
         P->p[3][1] = 0.55f;
         P->p[4][2] = 0.5f;
         P->p[4][3] = 0.7f;
         P->p[4][4] = 0.2f;
     }},
};

// Kept out of the table above because its picture may change with the thread count; the repeat
// test further down passes it as a plain function pointer.
void HatchingSetup(MP_Params* P)
{
    Sliders(P, {0.3f, 0.7f, 0.28f, 0.5f});
}

// Seven sliders fill rows 0 to 6, and row 7 takes its values in columns 2 to 4. The repeat test
// and the allocation test share this setup.
void OrnamentSetup(MP_Params* P)
{
    Sliders(P, {0.02f, 0.4f, 0.35f, 0.75f, 0.5f, 0.5f, 0.0005f});
    P->p[7][2] = 1.0f;
    P->p[7][3] = 0.8f;
    P->p[7][4] = 0.3f;
}

// Every test in this fixture finds the six bubble slots and the snow sheet already filled. They
// are installed after the base set-up and freed before the base tear-down, so the two run in
// mirrored order.
class ArtworkDrivers : public FilterTest
{
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        atest::InstallBubbleSprites();
        atest::InstallSnowSheet();
    }
    void TearDown() override
    {
        atest::FreeSpriteSlots();
        FilterTest::TearDown();
    }
};

// Width comes first: a single pixel, one column, one row, a small square, and a wide strip with
// fewer rows than the 4 or 8 threads used below.
const int kShapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}};
} // namespace

TEST_F(ArtworkDrivers, SameBytesForEveryThreadCountInPlaceAndApart)
{
    ExpectSameBytesEverywhere(kThreadFreeDrivers, kShapes);
}

// Hatching cuts its first phase into min(4, threads) bands and Ornament resets its rays per slice, so
// their pictures may change with the thread count, but never from one run to the next.
TEST_F(ArtworkDrivers, HatchingAndOrnamentRepeatAtEachThreadCount)
{
    const struct
    {
        const char* name;
        void (*setup)(MP_Params*);
    } drivers[] = {{"MP_calcPixelHatching", HatchingSetup}, {"MP_calcPixelOrnament", OrnamentSetup}};
    for (const auto& d : drivers)
        for (const auto& shape : kShapes)
            for (int pano : {0, 1})
            {
                const int w = shape[0], h = shape[1];
                MP_UI_SetPanoramaMode(pano);
                // The seed separates a shape from its transpose: 1x7 gives 20 and 7x1 gives 92.
                const Image input = Noise(w, h, static_cast<unsigned>(w * 13 + h));
                // Holds the four-thread picture for the comparison at eight threads, so 4 has to
                // come before 8 in the list.
                Image at4;
                for (int threads : {1, 2, 4, 8})
                {
                    MP_UI_SetIdealThreadCount(threads);
                    const std::string what = std::string(d.name) + " " + std::to_string(w) + "x" +
                                             std::to_string(h) + " threads " + std::to_string(threads);
                    ParamsPtr P = MakeParams();
                    d.setup(P.get());
                    // The prefill exposes gaps: a pixel the filter skipped would stay 321 here but
                    // keep its noise in the in-place run, and the two pictures would differ.
                    Image src = input, dst(input.size(), 321);
                    ASSERT_EQ(RunKernel(d.name, src, dst, w, h, P.get()), 0) << what;
                    EXPECT_EQ(src, input) << what << " wrote its source";
                    // The second run reuses the same parameter block, so it also shows that the
                    // first run left nothing in it that changes the picture.
                    Image again = input;
                    ASSERT_EQ(RunKernel(d.name, again, again, w, h, P.get()), 0) << what;
                    EXPECT_EQ(again, dst) << what << ": in place or repeated";
                    if (threads == 4)
                        at4 = dst;
                    // Both counts give min(4, threads) = 4 bands, so the pictures must agree.
                    // Ornament is left out because its result may differ between 4 and 8 threads.
                    if (threads == 8 && std::string(d.name) == "MP_calcPixelHatching")
                    {
                        EXPECT_EQ(dst, at4) << what << ": bands are min(4, threads)";
                    }
                }
            }
}

TEST_F(ArtworkDrivers, FailedAllocationReturnsMinusOneWithDestUntouched)
{
    struct Case
    {
        const char* name;
        void (*setup)(MP_Params*);
        int allocations;
    };
    // LightPaint: edge picture and accumulator; Bubble: output block and depth plane; Ornament: the
    // dot plane and the two profiles.
    const Case cases[] = {{"MP_calcPixelLightPaint", kThreadFreeDrivers[0].setup, 2},
                          {"MP_calcPixelBubble", kThreadFreeDrivers[2].setup, 2},
                          {"MP_calcPixelOrnament", OrnamentSetup, 3}};
    const int w = 9, h = 6;
    for (const Case& c : cases)
    {
        // The index counts from 0 and selects which allocation fails, so each one gets its turn;
        // -1 switches the failure off again.
        for (int at = 0; at < c.allocations; ++at)
        {
            ParamsPtr P = MakeParams();
            c.setup(P.get());
            Image src = Noise(w, h), dst(src.size(), 4242);
            const Image before = dst;
            // Emptied just before the run, so that the check below sees only what the failing run
            // posted.
            Posts().clear();
            MP::SetFilterAllocFailure(at);
            EXPECT_EQ(MP_UI_executeKernel(c.name, w, h, src.data(), dst.data(), 6, 6, P.get(), 1, 0.0f, 1.0f),
                      -1)
                << c.name << " allocation " << at;
            MP::SetFilterAllocFailure(-1);
            EXPECT_EQ(dst, before) << c.name << " allocation " << at;
            EXPECT_TRUE(Posts().empty()) << c.name;
        }
        // An index equal to the count lies one past the last allocation, so this run must succeed.
        // For Ornament, 0, 1 and 2 fail and 3 is never reached; a filter that gains an allocation
        // fails here until its count is raised.
        ParamsPtr P = MakeParams();
        c.setup(P.get());
        Image src = Noise(w, h), dst(src.size(), 4242);
        MP::SetFilterAllocFailure(c.allocations);
        EXPECT_EQ(RunKernel(c.name, src, dst, w, h, P.get()), 0) << c.name;
        MP::SetFilterAllocFailure(-1);
    }
}

TEST_F(ArtworkDrivers, CancelledLightPaintAndBubbleKeepDest)
{
    for (const Driver& d : {kThreadFreeDrivers[0], kThreadFreeDrivers[2]})
    {
        ParamsPtr P = MakeParams();
        d.setup(P.get());
        // The scratch block holds another operation's data.
        unsigned short* scratch = static_cast<unsigned short*>(MP_UpdateBuffer(1 << 16));
        ASSERT_NE(scratch, nullptr);
        // Each 16-bit value becomes 0x5a5a, or 23130, which differs from the 777 in dest. The 8 x
        // 5 picture needs only 240 bytes, so stale scratch data copied out by a cancelled run
        // would show.
        std::memset(scratch, 0x5a, 1 << 16);
        Image src = Noise(8, 5), dst(src.size(), 777);
        const Image before = dst;
        // The request is set before the run starts and cleared right after it, since it would
        // otherwise cancel the next driver too. A cancelled run still returns 0, so only dest
        // shows that it was dropped.
        MP_UI_SetIsCalculatingCancelRequest(1);
        EXPECT_EQ(RunKernel(d.name, src, dst, 8, 5, P.get()), 0) << d.name;
        MP_UI_SetIsCalculatingCancelRequest(0);
        EXPECT_EQ(dst, before) << d.name;
    }
}

// Count rows from presets beyond 0..1 or NaN are held to the slider range, so a run stays within the
// engine tables and its loops end.
TEST_F(ArtworkDrivers, CountSlidersOutsideTheRangeAreHeld)
{
    const int w = 11, h = 7;
    const struct
    {
        const char* name;
        int sliders;
    } cases[] = {
        {"MP_calcPixelLightPaint", 5}, {"MP_calcPixelHatching", 4},    {"MP_calcPixelRain", 4},
        {"MP_calcPixelBubble", 2},     {"MP_calcPixelSoapBubbles", 4}, {"MP_calcPixelAirBubbles", 4},
        {"MP_calcPixelSnow", 3},       {"MP_calcPixelOrnament", 7},    {"MP_calcPixelMandelbrot", 3}};
    for (const auto& c : cases)
        for (float bad : {1.0e9f, -5.0f, std::nanf("")})
        {
            ParamsPtr P = MakeParams();
            // Both blocks must match in everything but the slider rows, or the comparison would
            // measure something else.
            P->previewscalingfactor = 0.01f;
            ParamsPtr Q = MakeParams();
            Q->previewscalingfactor = 0.01f;
            for (int row = 0; row < c.sliders; ++row)
            {
                P->p[row][0] = bad;
                // The expected held value: 1e9 becomes 1 and -5 becomes 0. NaN fails the
                // comparison and therefore also becomes 0.
                Q->p[row][0] = bad >= 1.0f ? 1.0f : 0.0f;
            }
            // Different prefills make a pixel that neither run writes show up as 1 against 2.
            Image src = Noise(w, h), a(src.size(), 1), b(src.size(), 2);
            ASSERT_EQ(RunKernel(c.name, src, a, w, h, P.get()), 0) << c.name << " " << bad;
            ASSERT_EQ(RunKernel(c.name, src, b, w, h, Q.get()), 0) << c.name << " " << bad;
            EXPECT_EQ(a, b) << c.name << " " << bad;
        }
}
} // namespace artwork_strokes_particles_drivers_test
