// Tone looks, colour key, frame and overlay filters by name: the same bytes on tiny and odd shapes,
// panorama on and off, in place and apart, at 1, 2 and 8 threads; failed allocations, cancels, unusable
// texture slots and slider rows from broken presets.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "artwork_tonelooks_support.h"

namespace artwork_tonelooks_drivers_test
{
using namespace ftest;

namespace
{
// Runs twelve tone, frame and overlay kernels by name from one table that pairs each name with a
// lambda writing usable parameters. The tests take entries from it, change one condition such as
// thread count, image size, allocation, cancel flag, texture slot or slider value, and compare the
// return code, the destination samples or the progress posts. Texture slots, the post log, the
// allocation hook and the cancel flag outlive a single run, so tests that change them reset them.
// The fixture fills the overlay slots after the base set-up and frees the same ranges before the
// base tear-down.
class ArtToneDrivers : public FilterTest
{
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        arttone::PutAllOverlayTextures();
    }
    void TearDown() override
    {
        arttone::FreeSlots(300, 329);
        arttone::FreeSlots(520, 527);
        arttone::FreeSlots(630, 639);
        arttone::FreeSlots(680, 689);
        FilterTest::TearDown();
    }
};

// Shared by the light border and the fault exposure: seven sliders, with the curve placed behind
// them at row 7.
void LightSetup(MP_Params* P)
{
    Sliders(P, {0.3f, 0.4f, 0.15f, 0.8f, 0.6f, 0.7f, 0.8f});
    SetCurve(P, 7, kBumpy);
}

// Each set-up writes on top of a fresh MakeParams block, so whatever it does not name keeps that
// block's value. A kernel added here joins the shape, empty-image and broken-value tests at once;
// the other tests have their own lists of names.
const Driver kDrivers[] = {
    {"MP_calcPixelPosterize", [](MP_Params* P) { Sliders(P, {0.48f}); }},
    {"MP_calcPixelColorSolarize", [](MP_Params* P) { Sliders(P, {0.2f}); }},
    {"MP_calcPixelUnderWater", [](MP_Params* P) { Sliders(P, {0.3f}); }},
    {"MP_calcPixelPsycho",
     [](MP_Params* P)
     {
         Sliders(P, {0.6f, 0.7f, 0.25f});
         SetCurve(P, 3, kBumpy);
     }},
    {"MP_calcPixelPopart",
     [](MP_Params* P) {
         Sliders(P, {0.3f, 0.6f, 0.4f, 0.5f, 0.7f});
     }},
    {"MP_calcPixelSinCity",
     [](MP_Params* P)
     {
         SetCurve(P, 0, kBumpy);
         P->p[1][2] = 0.43f;
         P->p[1][3] = 0.2f;
         P->p[1][4] = 0.2f;
     }},
    {"MP_calcPixelInvSinCity",
     [](MP_Params* P)
     {
         SetCurve(P, 0, kDiagonal);
         P->p[1][2] = 0.1f;
         P->p[1][3] = 0.6f;
         P->p[1][4] = 0.3f;
     }},
    {"MP_calcPixelBorder",
     [](MP_Params* P)
     {
         Sliders(P, {0.6f, 0.2f});
         P->p[2][2] = 0.9f;
         P->p[2][3] = 0.3f;
         P->p[2][4] = 0.1f;
     }},
    {"MP_calcPixelLightBorder", LightSetup},
    {"MP_calcPixelFaultExposure", LightSetup},
    {"MP_calcPixelStructureFilmframe",
     [](MP_Params* P) {
         Sliders(P, {0.5f, 0.7f});
     }},
    {"MP_calcPixelTiltFog",
     [](MP_Params* P)
     {
         Sliders(P, {0.2f, 0.6f, 0.8f, 0.5f});
         // These four values go to columns 0 to 3 of row 4; column 4 of that row keeps what
         // MakeParams gave it.
         const float line[4] = {0.1f, 0.3f, 0.9f, 0.7f};
         std::memcpy(P->p[4], line, sizeof(line));
         P->p[5][2] = 0.9f;
         P->p[5][3] = 0.8f;
         P->p[5][4] = 0.7f;
     }},
};

// The result points into the static table, so it stays valid after the call. An unknown name gives
// nullptr; the texture slot, clamping and progress tests dereference the result without a check,
// so their names must match an entry exactly.
const Driver* FindDriver(const std::string& name)
{
    for (const Driver& d : kDrivers)
        if (name == d.name)
            return &d;
    return nullptr;
}

int RunByName(const std::string& name, Image& src, Image& dst, int w, int h, MP_Params* P)
{
    return RunKernel(name.c_str(), src, dst, w, h, P);
}
} // namespace

TEST_F(ArtToneDrivers, SameBytesForEveryThreadCountPanoramaAndPlacement)
{
    // Each pair is width, then height. At 64 rows a slice, the 3 x 130 image splits into two full
    // slices and a last one of 2 rows, while the other shapes fit in a single slice.
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}, {3, 130}};
    ExpectSameBytesEverywhere(kDrivers, shapes);
}

TEST_F(ArtToneDrivers, EmptyImagesRunWithoutTouchingAnything)
{
    for (const Driver& d : kDrivers)
        for (const auto& shape : {std::pair<int, int>{0, 5}, std::pair<int, int>{5, 0}})
        {
            ParamsPtr P = MakeParams();
            d.setup(P.get());
            // The buffers hold one pixel of three samples although the run is told 0 x 5 or 5 x 0.
            // A stray write into dst would replace one of the 9s.
            Image src(3, 7), dst(3, 9);
            EXPECT_EQ(RunByName(d.name, src, dst, shape.first, shape.second, P.get()), 0) << d.name;
            EXPECT_EQ(dst, Image(3, 9)) << d.name;
        }
}

// Every allocation the driver makes, made to fail in turn: -1 and dest untouched; one more than it
// makes: it runs.
TEST_F(ArtToneDrivers, FailedAllocationFailsWithDestUntouched)
{
    const std::pair<const char*, int> cases[] = {
        {"MP_calcPixelPsycho", 1},
        {"MP_calcPixelPopart", 1},
        // Scratch block, light layer, texture copy and the turn's own copy.
        {"MP_calcPixelLightBorder", 4},
        {"MP_calcPixelFaultExposure", 4},
        {"MP_calcPixelStructureFilmframe", 1},
    };
    const int w = 9, h = 7;
    for (const auto& c : cases)
    {
        const Driver* d = FindDriver(c.first);
        ASSERT_NE(d, nullptr);
        // The psycho filter with its one allocation gets two runs: index 0 fails, index 1 lies
        // past its last request and succeeds. The light border gets five, 0 to 3 failing and 4
        // running. When a kernel gains an allocation, the last run returns -1 here until its count
        // in the table is raised.
        for (int at = 0; at <= c.second; ++at)
        {
            ParamsPtr P = MakeParams();
            d->setup(P.get());
            // The destination starts as noise different from the source, so a copied source cannot
            // pass for an untouched destination.
            Image src = Noise(w, h), dst = Noise(w, h, 3);
            const Image before = dst;
            Posts().clear();
            // Armed only after the parameters and images exist, and switched off with -1 right
            // after the run, so that the hook covers this one kernel call.
            MP::SetFilterAllocFailure(at);
            const int rc =
                MP_UI_executeKernel(c.first, w, h, src.data(), dst.data(), 6, 6, P.get(), 1, 0.0f, 1.0f);
            MP::SetFilterAllocFailure(-1);
            if (at < c.second)
            {
                EXPECT_EQ(rc, -1) << c.first << " allocation " << at;
                EXPECT_EQ(dst, before) << c.first << " allocation " << at;
                EXPECT_TRUE(Posts().empty()) << c.first << " reported progress before failing";
            }
            else
            {
                EXPECT_EQ(rc, 0) << c.first;
                EXPECT_NE(dst, before) << c.first;
            }
        }
    }
}

TEST_F(ArtToneDrivers, CancelAfterTheLastPassKeepsDestsInput)
{
    for (const char* name : {"MP_calcPixelPsycho", "MP_calcPixelPopart", "MP_calcPixelLightBorder",
                             "MP_calcPixelFaultExposure", "MP_calcPixelStructureFilmframe"})
    {
        const Driver* d = FindDriver(name);
        ASSERT_NE(d, nullptr);
        ParamsPtr P = MakeParams();
        d->setup(P.get());
        // The scratch block holds another operation's data.
        auto* scratch = static_cast<unsigned short*>(MP_UpdateBuffer(1 << 16));
        ASSERT_NE(scratch, nullptr);
        // Every stale sample now reads 0x5a5a, which is 23130. If a cancelled run still copied the
        // scratch block out, those values would replace the 777s in dst.
        std::memset(scratch, 0x5a, 1 << 16);
        Image src = Noise(8, 5), dst(src.size(), 777);
        const Image before = dst;
        // A cancelled run reports 0, not -1, so only the unchanged destination shows that the
        // result was dropped. The request is cleared straight after the run so it does not carry
        // over to later ones.
        MP_UI_SetIsCalculatingCancelRequest(1);
        EXPECT_EQ(RunKernel(name, src, dst, 8, 5, P.get()), 0) << name;
        MP_UI_SetIsCalculatingCancelRequest(0);
        EXPECT_EQ(dst, before) << name;
    }
}

// A slot without pixels, or with 16-bit texels where these filters read 8-bit ones (a reduction
// that failed), ends the run before dest is touched: -1, and 0 for the fog.
TEST_F(ArtToneDrivers, UnusableTextureSlotFailsBeforeDestIsTouched)
{
    struct Case
    {
        const char* name;
        int first, last;
        int result;
    };
    const Case cases[] = {
        {"MP_calcPixelStructureFilmframe", 300, 329, -1},
        {"MP_calcPixelLightBorder", 630, 639, -1},
        {"MP_calcPixelFaultExposure", 680, 689, -1},
        {"MP_calcPixelTiltFog", 520, 527, 0},
    };
    for (const Case& c : cases)
        for (int wide : {0, 1})
        {
            // The whole range is emptied, not just one slot, so the filter meets an unusable slot
            // whichever one its slider picks. With wide at 1 the same range is then filled with
            // 16-bit pictures.
            arttone::FreeSlots(c.first, c.last);
            if (wide)
                for (int slot = c.first; slot <= c.last; ++slot)
                    arttone::Put16(slot, 8, 8);
            ParamsPtr P = MakeParams();
            FindDriver(c.name)->setup(P.get());
            Image src = Noise(6, 5), dst = Noise(6, 5, 11);
            const Image before = dst;
            Posts().clear();
            EXPECT_EQ(MP_UI_executeKernel(c.name, 6, 5, src.data(), dst.data(), 6, 6, P.get(), 1, 0.0f, 1.0f),
                      c.result)
                << c.name << " wide " << wide;
            EXPECT_EQ(dst, before) << c.name << " wide " << wide;
            EXPECT_TRUE(Posts().empty()) << c.name;
            // Puts readable 8-bit pictures back, so that in the next case only that case's own
            // range is unusable. They have PutPattern8's default size of 13 x 11, not the sizes
            // chosen in SetUp.
            arttone::FreeSlots(c.first, c.last);
            for (int slot = c.first; slot <= c.last; ++slot)
                arttone::PutPattern8(slot);
        }
}

// Slider rows that pick a slot, a tile count or a blur radius are limited to 0..1 (NaN as 0): a
// broken preset gives the picture of the nearest valid setting.
TEST_F(ArtToneDrivers, SlotTileAndRadiusSlidersAreClampedAtEntry)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        int row;
        float broken, valid;
    };
    const Case cases[] = {
        {"MP_calcPixelPopart", 0, nan, 0.0f},
        {"MP_calcPixelPopart", 0, 7.0f, 1.0f},
        {"MP_calcPixelPopart", 0, -3.0f, 0.0f},
        {"MP_calcPixelStructureFilmframe", 0, 40.0f, 1.0f},
        {"MP_calcPixelStructureFilmframe", 0, nan, 0.0f},
        {"MP_calcPixelLightBorder", 0, -2.0f, 0.0f},
        {"MP_calcPixelLightBorder", 4, 3.0f, 1.0f},
        {"MP_calcPixelFaultExposure", 4, nan, 0.0f},
        {"MP_calcPixelFaultExposure", 1, 1e30f, 1.0f},
        {"MP_calcPixelTiltFog", 0, 9.0f, 1.0f},
    };
    // Different pictures in every slot, so a wrong slot shows.
    for (int slot = 300; slot <= 329; ++slot)
        arttone::Put8(slot, 9, 7, [slot](int x, int y, int c) { return x * 20 + y * 9 + c * 40 + slot * 7; });
    // The slot term must stay distinct after Put8 keeps only the low 8 bits. Here the ends of the
    // range differ by 7 * 13 = 91, and for 300 to 329 by 29 * 7 = 203, both below 256, so no two
    // slots of a range hold the same picture. Slots 680 to 689 keep the common pattern from SetUp.
    for (int slot = 520; slot <= 527; ++slot)
        arttone::Put8(slot, 9, 7, [slot](int x, int y, int c) { return x * 11 + y * 31 + c + slot * 13; });
    for (int slot = 630; slot <= 639; ++slot)
        arttone::Put8(slot, 9, 7, [slot](int x, int y, int c) { return x * 23 + y * 17 + c * 5 + slot * 3; });
    for (const Case& c : cases)
    {
        const Driver* d = FindDriver(c.name);
        ParamsPtr A = MakeParams(), B = MakeParams();
        d->setup(A.get());
        d->setup(B.get());
        // Only column 0 of one row differs between the two blocks, so any difference in the
        // pictures comes from how that slider is limited.
        A->p[c.row][0] = c.broken;
        B->p[c.row][0] = c.valid;
        // The outputs start with different fills, 1 and 2, so two runs that wrote nothing could
        // not compare equal.
        Image src = Noise(24, 18), outA(src.size(), 1), outB(src.size(), 2);
        ASSERT_EQ(RunByName(c.name, src, outA, 24, 18, A.get()), 0) << c.name << " row " << c.row;
        ASSERT_EQ(RunByName(c.name, src, outB, 24, 18, B.get()), 0) << c.name << " row " << c.row;
        EXPECT_EQ(outA, outB) << c.name << " row " << c.row << " value " << c.broken;
    }
}

// NaN and huge values in the other rows must not reach an integer conversion or a table index:
// every filter still runs (under the sanitizers) and writes samples.
TEST_F(ArtToneDrivers, BrokenPresetValuesRunSafely)
{
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -1e30f, 1e30f};
    // Twelve kernels, four values and eight rows make 384 runs. Only the return code is checked,
    // because the picture for such a setting is not defined here.
    for (const Driver& d : kDrivers)
        for (float bad : values)
            for (int row = 0; row < 8; ++row)
            {
                ParamsPtr P = MakeParams();
                d.setup(P.get());
                // All five columns of the row are overwritten, which also reaches curve points,
                // the border colour and the fog's line and colour. The set-up ran first, so the
                // other rows keep valid values and each run tests a single row.
                for (int k = 0; k < 5; ++k)
                    P->p[row][k] = bad;
                Image src = Noise(7, 6), dst(src.size(), 0);
                EXPECT_EQ(RunByName(d.name, src, dst, 7, 6, P.get()), 0)
                    << d.name << " row " << row << " " << bad;
            }
}

// The banded filters report after every fourth or eighth pack of rows.
TEST_F(ArtToneDrivers, ProgressAfterEveryFourthOrEighthPack)
{
    const std::pair<const char*, int> cases[] = {
        {"MP_calcPixelPosterize", 4},
        {"MP_calcPixelColorSolarize", 8},
        {"MP_calcPixelUnderWater", 8},
        {"MP_calcPixelPsycho", 8},
        {"MP_calcPixelPopart", 8},
        {"MP_calcPixelSinCity", 8},
        {"MP_calcPixelInvSinCity", 8},
        {"MP_calcPixelBorder", 8},
        {"MP_calcPixelStructureFilmframe", 4},
        {"MP_calcPixelTiltFog", 8},
    };
    // One slice a pack and 64 rows a pack: 9 packs.
    const int w = 2, h = 9 * 64;
    for (const auto& c : cases)
    {
        ParamsPtr P = MakeParams();
        FindDriver(c.first)->setup(P.get());
        Image src = Noise(w, h), dst(src.size(), 0);
        Posts().clear();
        // The last three arguments are the post category, the offset and the scale: a finished
        // share s is posted as s * 0.8 + 0.1 under category 3.
        ASSERT_EQ(MP_UI_executeKernel(c.first, w, h, src.data(), dst.data(), 6, 6, P.get(), 3, 0.1f, 0.8f),
                  0);
        std::vector<float> expected;
        // The first pack always reports, then every c.second-th after it. An interval of 4 gives
        // packs 0, 4 and 8, with values of about 0.189, 0.544 and 0.9; an interval of 8 gives
        // packs 0 and 8.
        for (int pack = 0; pack < 9; pack += c.second)
            expected.push_back(static_cast<float>((pack + 1) * 64) / static_cast<float>(h) * 0.8f + 0.1f);
        ASSERT_EQ(Posts().size(), expected.size()) << c.first;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ(Posts()[i].category, 3u) << c.first;
            EXPECT_FLOAT_EQ(Posts()[i].value, expected[i]) << c.first << " post " << i;
        }
    }
}
} // namespace artwork_tonelooks_drivers_test
