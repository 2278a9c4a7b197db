// Every geometry filter and path blur by name: the same bytes on tiny and odd shapes, in place and
// apart, at 1, 2 and 8 threads; a missing working buffer, a cancel and a glass slot that cannot be read
// leave dest as it was; progress posts after every 8th band (4th for the glass pane, every band for the
// blurs, every iteration for the dissolve); values a preset could carry out of range stay harmless.
#include <cmath>
#include <limits>
#include <string>

#include "geometry_support.h"

using namespace gtest_geo;

namespace
{
// Fixture for the name-driven runs. The glass pane returns -1 while texture slot 2 is empty or has
// another layout, so the slot is filled after the base SetUp and before each test body; the loops
// over all drivers rely on that.
class GeometryDrivers : public FilterTest
{
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        FillGlassTexture();
    }
};

// Stores a line in one row as start point, then end point, which takes all four floats of the row.
// The directional blur gets its line in row 1, between its slider and its mask curve in row 2.
void Line(MP_Params* P, int row, float x1, float y1, float x2, float y2)
{
    P->p[row][0] = x1;
    P->p[row][1] = y1;
    P->p[row][2] = x2;
    P->p[row][3] = y2;
}

// Writes just the first two floats of the row and leaves the other two as the block had them. In
// the table below the position row comes right after the slider rows, so its number equals the
// slider count: three sliders use rows 0 to 2 and the position goes to row 3.
void Position(MP_Params* P, int row, float x, float y)
{
    P->p[row][0] = x;
    P->p[row][1] = y;
}

// One entry for each filter: the kernel name and a setup for a fresh block. The settings are
// deliberately off neutral, so that a run does not merely copy its input. A new entry joins all
// loops below; it also needs a case in Cadence if it does not post every 8th band, and a curve row
// in the hostile value test if it reads a curve.
const Driver kDrivers[] = {
    {"MP_calcPixelRadialBlur", [](MP_Params* P) { Sliders(P, {0.3f, 0.7f}); }},
    {"MP_calcPixelDirBlur",
     [](MP_Params* P)
     {
         Sliders(P, {0.6f});
         Line(P, 1, 0.1f, 0.7f, 0.9f, 0.2f);
         SetCurve(P, 2, kBumpy);
     }},
    {"MP_calcPixelWarp",
     [](MP_Params* P)
     {
         Sliders(P, {0.5f, 0.8f});
         Position(P, 2, 0.3f, 0.6f);
         SetCurve(P, 3, kBumpy);
     }},
    {"MP_calcPixelDissolve", [](MP_Params* P) { Sliders(P, {0.1f, 0.05f, 0.5f}); }},
    {"MP_calcPixelRotate",
     [](MP_Params* P)
     {
         Sliders(P, {0.3f, 0.55f, 0.2f});
         Position(P, 3, 0.4f, 0.6f);
     }},
    {"MP_calcPixelHorizon",
     [](MP_Params* P)
     {
         Sliders(P, {0.8f, 0.1f});
         Position(P, 2, 0.5f, 0.4f);
     }},
    {"MP_calcPixelPerspective",
     [](MP_Params* P)
     {
         Sliders(P, {0.8f, 0.3f, 0.1f});
         Position(P, 3, 0.5f, 0.5f);
     }},
    {"MP_calcPixelTrapez", [](MP_Params* P) { Sliders(P, {0.9f, 0.2f, 0.7f, 0.4f}); }},
    {"MP_calcPixelAddFrame",
     [](MP_Params* P)
     {
         Sliders(P, {0.7f});
         Position(P, 1, 0.3f, 0.5f);
     }},
    {"MP_calcPixelAirbag",
     [](MP_Params* P)
     {
         Sliders(P, {0.6f, 0.2f});
         Position(P, 2, 0.4f, 0.5f);
     }},
    {"MP_calcPixelMagnet",
     [](MP_Params* P)
     {
         Sliders(P, {0.9f, 0.6f, 0.1f});
         Position(P, 3, 0.5f, 0.5f);
     }},
    {"MP_calcPixelTwirl",
     [](MP_Params* P)
     {
         Sliders(P, {0.7f, 0.9f, 0.1f});
         Position(P, 3, 0.6f, 0.4f);
     }},
    {"MP_calcPixelHorMirror",
     [](MP_Params* P)
     {
         Sliders(P, {0.2f});
         Position(P, 1, 0.6f, 0.3f);
     }},
    {"MP_calcPixelVerMirror",
     [](MP_Params* P)
     {
         Sliders(P, {0.8f});
         Position(P, 1, 0.6f, 0.3f);
     }},
    {"MP_calcPixelGlasStruct",
     [](MP_Params* P)
     {
         Sliders(P, {0.2f, 0.7f});
         Position(P, 2, 0.9f, 0.1f);
     }},
    {"MP_calcPixelLensCorrection",
     [](MP_Params* P)
     {
         Sliders(P, {0.8f});
         Position(P, 1, 0.3f, 0.6f);
     }},
    {"MP_calcPixelChromaticMove",
     [](MP_Params* P)
     {
         Sliders(P, {0.3f, 1.0f, 0.2f, 0.0f});
         Position(P, 4, 0.6f, 0.4f);
     }},
};

// How often each filter posts progress: after bands whose index is a multiple of this.
int Cadence(const std::string& name)
{
    // Names not listed here fall through to 8. That includes the dissolve, which counts iterations
    // instead of bands, so the progress test skips it and a test of its own covers it.
    if (name == "MP_calcPixelRadialBlur" || name == "MP_calcPixelDirBlur" || name == "MP_calcPixelWarp")
        return 1;
    if (name == "MP_calcPixelGlasStruct")
        return 4;
    return 8;
}
} // namespace

TEST_F(GeometryDrivers, SameBytesOnEveryShapeInPlaceAndApartAtEveryThreadCount)
{
    // The shapes include a single pixel, single rows and columns, and sides of 1, 3 and 5, where a
    // neighbour lookup or a split into bands has the least room.
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}, {3, 70}, {23, 17}};
    ExpectSameBytesEverywhere(kDrivers, shapes);
}

TEST_F(GeometryDrivers, MissingWorkingBufferReturnsMinusOneAndLeavesDest)
{
    const int w = 9, h = 6;
    const Image input = Noise(w, h, 3);
    for (const Driver& d : kDrivers)
    {
        // The dissolve takes two images: either one may fail.
        const int failures = std::string(d.name) == "MP_calcPixelDissolve" ? 2 : 1;
        // The index picks which allocation fails: 0 the first, 1 the second. Index 1 is tried for
        // the dissolve only, since with a single allocation it would hit nothing and the run would
        // succeed.
        for (int at = 0; at < failures; ++at)
        {
            ParamsPtr P = MakeParams();
            d.setup(P.get());
            // The fill value 777 marks dest as untouched: after the failed run each sample must
            // still hold it, so a filter may not write to dest before its buffers are there.
            Image src = input, dst(input.size(), 777);
            MP::SetFilterAllocFailure(at);
            EXPECT_EQ(RunKernel(d.name, src, dst, w, h, P.get()), -1) << d.name << " failure " << at;
            // Switched off before the checks, because the setting outlives the call and would also
            // hit the next driver.
            MP::SetFilterAllocFailure(-1);
            EXPECT_EQ(dst, Image(input.size(), 777)) << d.name;
            EXPECT_EQ(src, input) << d.name;
        }
    }
}

TEST_F(GeometryDrivers, CancelledRunReturnsZeroAndLeavesDest)
{
    const int w = 9, h = 6;
    const Image input = Noise(w, h, 4);
    for (const Driver& d : kDrivers)
    {
        ParamsPtr P = MakeParams();
        d.setup(P.get());
        Image src = input, dst(input.size(), 555);
        // The request is raised before the run starts, so no band may reach dest. The return value
        // is 0 just as for a finished run: a caller cannot tell a cancel from success by it. The
        // flag has to be lowered again before the next driver runs.
        MP_UI_SetIsCalculatingCancelRequest(1);
        EXPECT_EQ(RunKernel(d.name, src, dst, w, h, P.get()), 0) << d.name;
        MP_UI_SetIsCalculatingCancelRequest(0);
        EXPECT_EQ(dst, Image(input.size(), 555)) << d.name;
    }
}

TEST_F(GeometryDrivers, GlassPaneRefusesAnEmptySlotOrAnotherPixelLayout)
{
    const int w = 6, h = 5;
    const Image input = Noise(w, h, 5);
    // 0 stands for the emptied slot; 8 and 3 are item sizes the pane has to refuse. Each of them
    // must give -1 with dest untouched.
    for (int layout : {0, 8, 3})
    {
        if (layout == 0)
            MP_UI_FreeTextureData(2);
        else
            MP_UI_AllocTextureData(2, 8, 8, layout, 0);
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {0.2f, 0.5f});
        Image src = input, dst(input.size(), 99);
        EXPECT_EQ(RunKernel("MP_calcPixelGlasStruct", src, dst, w, h, P.get()), -1) << "item size " << layout;
        EXPECT_EQ(dst, Image(input.size(), 99));
    }
    // The slot is not part of the parameter block, so the last refused layout would otherwise stay
    // behind for later users of the slot.
    FillGlassTexture();
}

TEST_F(GeometryDrivers, ProgressAfterEveryEighthFourthOrEveryBand)
{
    // 1100 rows on one thread: 17 bands of about 64 rows.
    const int w = 2, h = 1100, bands = 17;
    const Image input = Noise(w, h, 6);
    for (const Driver& d : kDrivers)
    {
        if (std::string(d.name) == "MP_calcPixelDissolve")
            continue;
        // The posts of all drivers go to one list; without clearing it, a filter would be compared
        // with its predecessors' posts as well.
        Posts().clear();
        ParamsPtr P = MakeParams();
        d.setup(P.get());
        Image src = input, dst(input.size());
        // Called without the RunKernel helper to choose category 3, offset 0.25 and span 0.5,
        // which come back in the posts checked below.
        ASSERT_EQ(MP_UI_executeKernel(d.name, w, h, src.data(), dst.data(), 6, 6, P.get(), 3, 0.25f, 0.5f), 0);
        const int every = Cadence(d.name);
        std::vector<float> want;
        // Bands 0 to 16 give 17 posts at cadence 1, five at 4 (0, 4, 8, 12, 16) and three at 8 (0,
        // 8, 16). The last index is a multiple of each cadence, so the last band posts for all
        // filters.
        for (int j = 0; j < bands; ++j)
            if (j % every == 0)
            {
                const int end = MP::PackSliceEnd(j, bands, 1, 1, h);
                // The floats are compared exactly, so the order of these operations matters: a
                // rearranged formula may differ in the last bit.
                want.push_back(static_cast<float>(end) / static_cast<float>(h) * 0.5f + 0.25f);
            }
        std::vector<float> got;
        for (const Post& p : Posts())
        {
            EXPECT_EQ(p.category, 3u) << d.name;
            got.push_back(p.value);
        }
        EXPECT_EQ(got, want) << d.name;
    }
}

TEST_F(GeometryDrivers, DissolvePostsEveryIterationAndTheEnd)
{
    ParamsPtr P = MakeParams();
    // The added 0.001 keeps the slider clear of the step between two counts: 0.0418 * 49 is about
    // 2.05, not a hair under 2.
    Sliders(P.get(), {2.0f / 49.0f + 0.001f, 0.0f, 0.0f}); // c = 3
    const Image input = Noise(4, 4, 9);
    Image src = input, dst(input.size());
    ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelDissolve", 4, 4, src.data(), dst.data(), 6, 6, P.get(), 2, 0.1f,
                                  0.8f),
              0);
    // The iterations share 90 percent of the span and the closing post covers the rest: with
    // offset 0.1 and span 0.8 the values are 0.34, 0.58, 0.82 and then 0.9.
    std::vector<float> want;
    for (int i = 0; i < 3; ++i)
        want.push_back(0.1f + static_cast<float>(i + 1) * 0.9f / 3.0f * 0.8f);
    want.push_back(0.1f + 0.8f);
    std::vector<float> got;
    for (const Post& p : Posts())
        got.push_back(p.value);
    EXPECT_EQ(got, want);
}

TEST_F(GeometryDrivers, OutOfRangeAndNanPresetValuesStayInsideTheImage)
{
    // Every row of the block filled with one hostile value: each filter must finish (the sanitizers
    // watch the reads) and give the same bytes as with the value clamped as a slider would.
    const int w = 13, h = 11;
    const Image input = Noise(w, h, 10);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Hostile
    {
        float value, clamped;
    };
    // NaN has to act as 0, not as 1, and the infinities as the nearer end of the slider range.
    const Hostile values[] = {{nan, 0.0f}, {-3.0f, 0.0f}, {7.5f, 1.0f}, {inf, 1.0f}, {-inf, 0.0f}};
    for (const Driver& d : kDrivers)
        for (const Hostile& hv : values)
        {
            ParamsPtr P = MakeParams();
            ParamsPtr Q = MakeParams();
            // Rows 0 to 5 cover the slider, line and position rows of all drivers. The setups from
            // the table are not called here, so nothing replaces the hostile values except the
            // curve below.
            for (int row = 0; row < 6; ++row)
                for (int i = 0; i < 4; ++i)
                {
                    P->p[row][i] = hv.value;
                    Q->p[row][i] = hv.clamped;
                }
            // The mask curves are spline rows, not sliders: they keep a sound curve.
            const std::string name = d.name;
            // The row numbers repeat those in the table's setups. The curve has to be set after
            // the fill, which would overwrite it.
            const int curveRow = name == "MP_calcPixelDirBlur" ? 2 : (name == "MP_calcPixelWarp" ? 3 : -1);
            if (curveRow >= 0)
            {
                SetCurve(P.get(), curveRow, kBumpy);
                SetCurve(Q.get(), curveRow, kBumpy);
            }
            // The two outputs start from different values, so a sample that a filter fails to
            // write shows up as a difference between a and b.
            Image src = input, a(input.size(), 1), b(input.size(), 2);
            ASSERT_EQ(RunKernel(d.name, src, a, w, h, P.get()), 0) << d.name << " " << hv.value;
            ASSERT_EQ(RunKernel(d.name, src, b, w, h, Q.get()), 0) << d.name;
            EXPECT_EQ(a, b) << d.name << " with " << hv.value;
        }
}
