// Every filter of this family by name on tiny and odd shapes, panorama on and off, in place and into
// a separate buffer, at 1, 2 and 8 threads: the same bytes everywhere.
#include <cmath>
#include <string>
#include <utility>

#include "filter_support.h"
#include "structure_support.h"

using namespace ftest;

namespace
{
// A 16-bit RGB grain picture in the slot (the program's own pictures are not part of the tests).
void EnsureGrainTexture(int slot)
{
    // A slot that already holds items of 6 bytes, three 16-bit channels, is kept, so repeated
    // calls from the setups cost nothing and leave the picture unchanged between runs that are
    // compared.
    if (MP_UI_GetTexturePointer(slot) && MP_UI_GetTextureItemsize(slot) == 6)
        return;
    // The picture is not square, so a mix-up of width and height while reading it would change the
    // result.
    const int tw = 24, th = 20;
    MP_UI_AllocTextureData(slot, tw, th, 6, 0);
    unsigned short* t = static_cast<unsigned short*>(MP_UI_GetTexturePointer(slot));
    // One step per channel value, 24 * 20 * 3 = 1440 in all. The modulo folds the product back
    // into 16 bits: i = 9 gives 71271 - 65536 = 5735. As 7919 is odd, no two of the 1440 values
    // are equal, and the fixed formula makes the same picture in each test.
    for (int i = 0; i < tw * th * 3; ++i)
        t[i] = static_cast<unsigned short>((i * 7919) % 65536);
}

// Each entry pairs a kernel name, passed to the engine as it stands, with a setup that fills a
// fresh parameter block. The order matters: the panorama test for the variance denoise takes its
// setup by position, index 16, so a new entry belongs behind that one or the index must move with
// it.
const Driver kDrivers[] = {
    {"MP_calcPixelbwpoint",
     [](MP_Params* P)
     {
         // This filter takes its limits from two fields of the block and not from slider rows, so
         // Sliders is not used here.
         P->lummin = 0.1f;
         P->lummax = 0.8f;
     }},
    {"MP_calcPixelmanualbwpoint",
     [](MP_Params* P) {
         Sliders(P, {0.3f, 0.6f});
     }},
    {"MP_calcPixelautomaticbwpoint",
     [](MP_Params* P)
     {
         P->lummin = 0.2f;
         P->lummax = 0.7f;
     }},
    {"MP_calcPixelWeighedBW", [](MP_Params* P) { Sliders(P, {0.4f}); }},
    {"MP_calcPixelpercentbwpoint",
     [](MP_Params* P) {
         Sliders(P, {0.2f, 0.4f, 0.9f});
     }},
    {"MP_calcPixelBasicTools",
     [](MP_Params* P)
     {
         Sliders(P, {0.6f, 0.7f, 0.3f});
         // The curve goes to index 3, the first one after the three slider values. Most setups in
         // these tables follow this layout: sliders first, then a curve or a row with several
         // values.
         SetCurve(P, 3, kBumpy);
     }},
    {"MP_calcPixelGradationLagrange", [](MP_Params* P) { SetCurve(P, 0, kBumpy); }},
    {"MP_calcPixelAdjustLuminance",
     [](MP_Params* P) {
         Sliders(P, {0.2f, 0.3f, 0.35f, 0.5f, 0.5f, 0.6f, 0.8f, 0.95f});
     }},
    {"MP_calcPixelDynamicLuminance",
     [](MP_Params* P) {
         Sliders(P, {0.8f, 0.5f});
     }},
    {"MP_calcPixelLightShadow",
     [](MP_Params* P) {
         Sliders(P, {0.7f, 0.2f, 0.3f, 0.6f});
     }},
    {"MP_calcPixelTiltGamma",
     [](MP_Params* P)
     {
         Sliders(P, {0.7f, 0.4f});
         const float line[4] = {0.1f, 0.2f, 0.9f, 0.7f};
         // Copies four floats to the start of row 2; the rest of the row keeps what it held. The
         // sizeof works because line is a real array here, whereas on a pointer it would give the
         // pointer's size.
         std::memcpy(P->p[2], line, sizeof(line));
     }},
    {"MP_calcPixelHistogramEqualize", [](MP_Params* P) { Sliders(P, {0.8f}); }},
    {"MP_calcPixelSharpen",
     [](MP_Params* P)
     {
         Sliders(P, {0.7f});
         SetCurve(P, 1, kBumpy);
     }},
    {"MP_calcPixelSubSharpen",
     [](MP_Params* P) {
         Sliders(P, {0.6f, 0.4f});
     }},
    {"MP_calcPixelDeNoiseAverage",
     [](MP_Params* P)
     {
         Sliders(P, {0.3f});
         SetCurve(P, 1, kBumpy);
     }},
    {"MP_calcPixelSubDeNoiseAverage",
     [](MP_Params* P) {
         Sliders(P, {0.7f, 0.6f});
     }},
    {"MP_calcPixelDeNoiseVariance",
     [](MP_Params* P)
     {
         Sliders(P, {0.08f, 0.3f});
         SetCurve(P, 2, kBumpy);
         // Rows alone are not the whole setup here: the kernel table call gets the block as well,
         // so it has to be repeated for each new block and cannot be done once for the fixture.
         MP_setKernelSuperquadricTable(4, P);
     }},
    {"MP_calcPixelDeNoiseMinMax",
     [](MP_Params* P)
     {
         Sliders(P, {0.8f});
         SetCurve(P, 1, kBumpy);
     }},
    {"MP_calcPixelDeNoiseIterative",
     [](MP_Params* P)
     {
         Sliders(P, {0.06f, 0.2f, 0.6f});
         SetCurve(P, 3, kBumpy);
         MP_setKernelSuperquadricTable(3, P);
     }},
    {"MP_calcPixelHighlightProtect", [](MP_Params* P) { Sliders(P, {0.3f, 0.8f, 0.6f}); }},
    {"MP_calcPixelHighlightRecover", [](MP_Params* P) { Sliders(P, {0.7f, 0.4f, 0.5f}); }},
    {"MP_calcPixelReduceFog", [](MP_Params* P) { Sliders(P, {0.6f}); }},
    {"MP_calcPixelBleachBypass",
     [](MP_Params* P)
     {
         Sliders(P, {0.4f, 0.5f});
         SetCurve(P, 2, kBumpy);
     }},
    {"MP_calcPixelGreyscale", [](MP_Params* P) { Sliders(P, {0.3f, 0.6f, 0.9f, 0.2f, 0.7f, 0.5f}); }},
    {"MP_calcPixelBlackWhite",
     [](MP_Params* P)
     {
         Sliders(P, {0.004f, 0.5f});
         SetCurve(P, 2, kBumpy);
         MP_setKernelSuperquadricTable(2, P);
     }},
    {"MP_calcPixelBWcorrection",
     [](MP_Params* P) {
         Sliders(P, {0.7f, 0.3f, 0.6f, 0.4f, 0.35f, 0.6f, 0.45f, 0.55f});
     }},
    {"MP_calcPixelColorGradation",
     [](MP_Params* P)
     {
         SetCurve(P, 0, kBumpy);
         SetCurve(P, 1, kDiagonal);
         SetCurve(P, 2, kFlatOne);
     }},
    {"MP_calcPixelLightTuner",
     [](MP_Params* P)
     {
         Sliders(P, {0.06f, 0.5f, 0.3f});
         // Row 2 gets a second value at index 1, next to the third slider.
         P->p[2][1] = 0.7f;
         MP_setKernelSuperquadricTable(3, P);
     }},
    {"MP_calcPixelAddGrain",
     [](MP_Params* P)
     {
         Sliders(P, {0.6f, 0.3f});
         SetCurve(P, 2, kBumpy);
         // The seed belongs to the setup so that each prepared run starts from the same random
         // state. Without it, two runs could differ in their grain and a comparison of bytes would
         // say nothing about threads or buffers.
         MP_UI_SetRandomSeed(4711);
     }},
    {"MP_calcPixelFractalGrain",
     [](MP_Params* P)
     {
         Sliders(P, {0.5f, 0.3f, 0.1f});
         SetCurve(P, 3, kBumpy);
     }},
    {"MP_calcPixelAnalogGrain",
     [](MP_Params* P)
     {
         Sliders(P, {0.0f, 0.5f, 0.4f, 0.3f});
         SetCurve(P, 4, kBumpy);
         P->p[5][2] = 0.5f;
         P->p[5][3] = 0.25f;
         P->p[5][4] = 1.0f;
         // The texture is made here and not in the fixture, so any test that runs this setup finds
         // it, whichever test comes first. A test that fills the rows itself must make this call
         // on its own.
         EnsureGrainTexture(900);
     }},
};

// The soft family reads its image from dest and ignores its source argument.
const Driver kSoftDrivers[] = {
    {"MP_calcPixelSoftContrast",
     [](MP_Params* P)
     {
         Sliders(P, {0.3f, 0.7f});
         SetCurve(P, 2, kBumpy);
     }},
    {"MP_calcPixelSoftDetail",
     [](MP_Params* P)
     {
         Sliders(P, {0.5f, 0.2f});
         SetCurve(P, 2, kBumpy);
     }},
    {"MP_calcPixelSoftContour",
     [](MP_Params* P)
     {
         Sliders(P, {0.4f, 0.9f});
         SetCurve(P, 2, kBumpy);
     }},
    {"MP_calcPixelSoftBorderlight",
     [](MP_Params* P)
     {
         // Six slider values fill up to index 5, which is why the curve follows at 6.
         Sliders(P, {0.3f, 0.05f, 0.1f, 0.9f, 0.6f, 0.2f});
         SetCurve(P, 6, kBumpy);
     }},
};

// Kept at namespace scope as an array, so that sizeof(kLine) in the setup below covers all four
// floats.
const float kLine[4] = {0.2f, 0.6f, 0.7f, 0.3f};

// The periphery exposure and enhance filters whose result does not depend on the buffers being shared.
const Driver kPeripheryDrivers[] = {
    {"MP_calcPixelDirSharpen",
     [](MP_Params* P)
     {
         Sliders(P, {0.8f});
         // Row 1 takes the four values of the line as a block, which moves the curve on to index
         // 2.
         std::memcpy(P->p[1], kLine, sizeof(kLine));
         SetCurve(P, 2, kBumpy);
     }},
    {"MP_calcPixelVignette",
     [](MP_Params* P)
     {
         Sliders(P, {0.85f, 0.3f, 0.4f});
         P->p[3][0] = 0.3f;
         P->p[3][1] = 0.6f;
         P->p[4][2] = 1.0f;
         P->p[4][3] = 0.6f;
         P->p[4][4] = 0.2f;
     }},
    {"MP_calcPixelCenterLight",
     [](MP_Params* P)
     {
         Sliders(P, {0.8f, 0.3f, 0.6f});
         P->p[3][0] = 0.4f;
         P->p[3][1] = 0.55f;
     }},
    {"MP_calcPixelStructureCloth", [](MP_Params* P) { Sliders(P, {0.0f, 0.4f, 0.7f, 0.3f}); }},
    {"MP_calcPixelStructureCrack", [](MP_Params* P) { Sliders(P, {0.0f, 0.2f, 0.5f, 0.6f}); }},
    {"MP_calcPixelStructureLinen", [](MP_Params* P) { Sliders(P, {0.0f, 0.9f, 0.3f, 0.1f}); }},
    {"MP_calcPixelStructurePaper",
     [](MP_Params* P)
     {
         Sliders(P, {0.0f, 0.3f, 0.6f});
         P->p[3][2] = 0.9f;
         P->p[3][3] = 0.5f;
         P->p[3][4] = 0.2f;
     }},
    {"MP_calcPixelStructureMetal",
     [](MP_Params* P)
     {
         Sliders(P, {0.0f, 0.3f, 0.6f, 0.4f});
         P->p[4][0] = 0.75f;
         P->p[4][1] = 0.25f;
     }},
    {"MP_calcPixelStructureWave",
     [](MP_Params* P)
     {
         Sliders(P, {0.0f, 0.5f, 0.02f});
         P->p[3][0] = 0.75f;
         P->p[3][1] = 0.25f;
     }},
    {"MP_calcPixelStructureStone",
     [](MP_Params* P)
     {
         Sliders(P, {0.0f, 0.25f, 0.5f, 0.25f, 0.3f});
         P->p[5][0] = 0.4f;
         P->p[5][1] = 0.6f;
     }},
    {"MP_calcPixelStructurePuzzle",
     [](MP_Params* P)
     {
         Sliders(P, {0.0f, 0.3f, 0.6f});
         P->p[3][0] = 0.9f;
         P->p[3][1] = 0.1f;
     }},
    {"MP_calcPixelStructureProjection", [](MP_Params* P) { Sliders(P, {0.0f, 0.5f, 0.7f, 1.0f}); }},
    {"MP_calcPixelStructureVignette",
     [](MP_Params* P)
     {
         Sliders(P, {0.0f, 0.75f, 0.4f});
         P->p[3][0] = 0.45f;
         P->p[3][1] = 0.55f;
     }},
    {"MP_calcPixelStructureLight",
     [](MP_Params* P)
     {
         Sliders(P, {0.0f, 0.6f, 0.7f, 0.8f});
         P->p[4][0] = 0.4f;
         P->p[4][1] = 0.6f;
         SetCurve(P, 5, kBumpy);
     }},
    {"MP_calcPixelStructureGlow",
     [](MP_Params* P)
     {
         Sliders(P, {0.0f, 0.3f, 0.6f, 0.75f, 0.3f, 0.8f});
         P->p[6][0] = 0.4f;
         P->p[6][1] = 0.5f;
         SetCurve(P, 7, kBumpy);
     }},
    {"MP_calcPixelStructureFirework",
     [](MP_Params* P)
     {
         // Seven slider values, so the pair of further values lands in row 7.
         Sliders(P, {0.0f, 0.6f, 0.3f, 0.5f, 0.6f, 0.7f, 0.02f});
         P->p[7][0] = 0.5f;
         P->p[7][1] = 0.4f;
     }},
    {"MP_calcPixelStructureSpot",
     [](MP_Params* P)
     {
         Sliders(P, {0.0f, 0.4f, 0.6f, 0.7f, 0.3f});
         P->p[5][0] = 0.5f;
         P->p[5][1] = 0.3f;
         P->p[6][2] = 1.0f;
         P->p[6][3] = 0.8f;
         P->p[6][4] = 0.5f;
     }},
    {"MP_calcPixelStructureTone",
     [](MP_Params* P)
     {
         Sliders(P, {0.0f, 0.6f, 0.3f, 0.6f, 0.7f, 0.2f, 0.3f});
         SetCurve(P, 7, kBumpy);
     }},
    {"MP_calcPixelStructureDouble",
     [](MP_Params* P)
     {
         Sliders(P, {1.0f / 11.0f, 0.6f, 0.7f, 0.3f});
         P->p[4][0] = 0.4f;
         P->p[4][1] = 0.6f;
         SetCurve(P, 5, kBumpy);
     }},
    {"MP_calcPixelStructureDust",
     [](MP_Params* P)
     {
         Sliders(P, {0.0f, 0.3f, 0.5f, 0.8f, 0.01f});
         P->p[5][0] = 0.3f;
         P->p[5][1] = 0.7f;
     }},
};

// Filters that compute from dest (DitherFS, RemoveArtifacts) or read what they draw in place (Halftone).
const Driver kFromDestDrivers[] = {
    {"MP_calcPixelDitherFS", [](MP_Params* P) { Sliders(P, {0.3f}); }},
    {"MP_calcPixelRemoveArtifacts", [](MP_Params* P) { Sliders(P, {0.4f, 0.5f, 0.3f}); }},
    {"MP_calcPixelHalftone", [](MP_Params* P) { Sliders(P, {0.0f, 0.7f, 0.5f}); }},
};

// Looks through the four tables one after the other and returns the first entry whose name
// matches, or nullptr if none does. The result points into a constant table and stays valid for
// the whole program. Callers check it with ASSERT_NE before use, so a misspelt name ends the test
// instead of crashing it.
const Driver* FindDriver(const std::string& name)
{
    for (const Driver& k : kDrivers)
        if (name == k.name)
            return &k;
    for (const Driver& k : kPeripheryDrivers)
        if (name == k.name)
            return &k;
    for (const Driver& k : kFromDestDrivers)
        if (name == k.name)
            return &k;
    for (const Driver& k : kSoftDrivers)
        if (name == k.name)
            return &k;
    return nullptr;
}

// Fixture for all tests here: it adds installed structure textures to the base fixture, because
// the structure filters share the tables and loops with the others. The textures are set up and
// freed around each single test, so no test depends on one that ran before it.
class FilterAllDrivers : public FilterTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, and TearDown goes the other way round: the textures are
        // freed while the base setup is still in place.
        FilterTest::SetUp();
        stest::InstallAllStructureSlots(&textures, 9);
    }
    void TearDown() override
    {
        textures.FreeAll();
        FilterTest::TearDown();
    }
    // Records the installed slots from SetUp until TearDown frees them through the same object.
    stest::SlotSet textures;
};
} // namespace

// The shapes are width and height. They cover a single pixel, a single column, a single row and a
// wide strip. Each has fewer than 8 rows, so at 8 threads there are more threads than rows and a
// split by rows has to cope with empty shares.
TEST_F(FilterAllDrivers, SameBytesForEveryThreadCountInPlaceAndApart)
{
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}};
    ExpectSameBytesEverywhere(kDrivers, shapes);
}

// The same check for the second table. The filters that compute from dest are kept out of it,
// since a separate run with other content in dest would rightly give them another result.
TEST_F(FilterAllDrivers, PeripheryFiltersSameBytesForEveryThreadCountInPlaceAndApart)
{
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}};
    ExpectSameBytesEverywhere(kPeripheryDrivers, shapes);
}

// Makes its own comparison: for each shape and panorama mode, the run at 1 thread sets the
// reference for the runs at 2 and 8 threads, once for separate buffers and once in place.
TEST_F(FilterAllDrivers, FiltersReadingDestSameBytesForEveryThreadCount)
{
    // DitherFS and RemoveArtifacts read dest, never the source: apart with dest holding the image
    // equals in place. Halftone in place reads what it draws, so each form is compared with itself.
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}};
    for (const Driver& d : kFromDestDrivers)
        for (const auto& shape : shapes)
            for (int pano : {0, 1})
            {
                const int w = shape[0], h = shape[1];
                // Halftone shares the loop but takes its picture from the source, so the flag
                // decides both how the buffers are filled and whether the two forms may be
                // compared.
                const bool halftone = std::string(d.name) == "MP_calcPixelHalftone";
                MP_UI_SetPanoramaMode(pano);
                // The seed depends on the shape, for example 5 * 17 + 5 = 90 for 5x5, and not on
                // mode or thread count, so all runs that are compared start from the same picture.
                const Image input = Noise(w, h, static_cast<unsigned>(w * 17 + h));
                Image refApart, refInPlace;
                for (int threads : {1, 2, 8})
                {
                    MP_UI_SetIdealThreadCount(threads);
                    ParamsPtr P = MakeParams();
                    d.setup(P.get());
                    const std::string what = std::string(d.name) + " " + std::to_string(w) + "x" +
                                             std::to_string(h) + " threads " + std::to_string(threads);
                    // For the filters reading dest, the source gets a different picture: seed 99
                    // equals none of the shape seeds. A filter that read its source after all
                    // would then differ from its in-place run. Halftone gets the picture as source
                    // and a dest filled with 5.
                    Image src = halftone ? input : Noise(w, h, 99), dst = halftone ? Image(input.size(), 5) : input;
                    const Image srcBefore = src;
                    // ASSERT leaves the test at once, as comparing pictures after a refused run
                    // would only add misleading failures.
                    ASSERT_EQ(RunKernel(d.name, src, dst, w, h, P.get()), 0) << what;
                    EXPECT_EQ(src, srcBefore) << what << " wrote its source";
                    Image inPlace = input;
                    // Passing one image as source and dest is what makes this run in place. It
                    // uses the same parameter block as the run before it.
                    ASSERT_EQ(RunKernel(d.name, inPlace, inPlace, w, h, P.get()), 0) << what;
                    if (!halftone)
                    {
                        EXPECT_EQ(inPlace, dst) << what << ": in place";
                    }
                    // Empty only in the first pass, at 1 thread, because even the 1x1 picture has
                    // data. Both references are set together, so one check is enough, and the
                    // comparisons below hold trivially in that pass.
                    if (refApart.empty())
                    {
                        refApart = dst;
                        refInPlace = inPlace;
                    }
                    EXPECT_EQ(dst, refApart) << what;
                    EXPECT_EQ(inPlace, refInPlace) << what;
                }
            }
}

// For each filter, lets one allocation after another fail and expects the listed return value, an
// unchanged dest and no progress post. A last run then moves the failure past the listed ones and
// must succeed.
TEST_F(FilterAllDrivers, FailedAllocationLeavesDestUntouched)
{
    // Result per failing allocation, in the order each driver takes its buffers.
    struct Case
    {
        const char* name;
        // The position in the list is the zero-based number of the failing allocation. Some
        // filters return 0 although they did nothing, so the return value alone does not show a
        // failure; the comparison of dest does. An empty list skips the failing runs and leaves
        // just the final one, with allocation 0 set to fail.
        std::vector<int> results;
    };
    const Case cases[] = {
        {"MP_calcPixelbwpoint", {-1}},
        {"MP_calcPixelautomaticbwpoint", {0}},
        {"MP_calcPixelmanualbwpoint", {0}},
        {"MP_calcPixelWeighedBW", {0}},
        {"MP_calcPixelGradationLagrange", {-1, -1}},
        {"MP_calcPixelAdjustLuminance", {-1, -1}},
        {"MP_calcPixelDynamicLuminance", {-1, -1, -1}},
        {"MP_calcPixelLightShadow", {0}},
        {"MP_calcPixelSharpen", {-1}},
        {"MP_calcPixelSubSharpen", {-1}},
        {"MP_calcPixelDeNoiseAverage", {-1}},
        {"MP_calcPixelSubDeNoiseAverage", {-1}},
        {"MP_calcPixelDeNoiseVariance", {-1, -1}},
        {"MP_calcPixelDeNoiseMinMax", {-1}},
        {"MP_calcPixelDeNoiseIterative", {-1, -1, -1}},
        {"MP_calcPixelDirSharpen", {-1}},
        {"MP_calcPixelHalftone", {0}},
        {"MP_calcPixelDitherFS", {-1}},
        {"MP_calcPixelRemoveArtifacts", {-1, -1}},
        {"MP_calcPixelStructureCloth", {-1}},
        {"MP_calcPixelStructureCrack", {-1}},
        {"MP_calcPixelStructureLinen", {-1}},
        {"MP_calcPixelStructurePaper", {-1}},
        {"MP_calcPixelStructureMetal", {-1}},
        {"MP_calcPixelStructureWave", {-1}},
        // Scratch block, the widened and the turned picture, the turn's own temporary image.
        {"MP_calcPixelStructureStone", {-1, -1, -1, -1}},
        {"MP_calcPixelStructurePuzzle", {-1}},
        {"MP_calcPixelStructureProjection", {-1}},
        {"MP_calcPixelStructureVignette", {-1}},
        // The black and white step after it finds no block: 0, the structure already in dest.
        {"MP_calcPixelStructureLight", {-1}},
        // The turn after these may fail: the picture stays unturned and the filter runs.
        {"MP_calcPixelStructureGlow", {-1, -1, -1}},
        {"MP_calcPixelStructureFirework", {-1, -1, -1, -1}},
        {"MP_calcPixelStructureSpot", {-1, -1, -1}},
        // The turn buffer, then the turn's temporary image.
        {"MP_calcPixelStructureTone", {-1, -1}},
        {"MP_calcPixelStructureDouble", {-1, -1}},
        {"MP_calcPixelHighlightProtect", {}},
        {"MP_calcPixelHighlightRecover", {-1, -1, -1}},
        {"MP_calcPixelReduceFog", {-1}},
        {"MP_calcPixelBleachBypass", {}},
        {"MP_calcPixelGreyscale", {}},
        {"MP_calcPixelBlackWhite", {-1}},
        {"MP_calcPixelColorGradation", {-1}},
        {"MP_calcPixelLightTuner", {-1}},
        {"MP_calcPixelAddGrain", {-1}},
        {"MP_calcPixelFractalGrain", {-1, -1, -1}},
        {"MP_calcPixelAnalogGrain", {-1, -1}},
    };
    const int w = 9, h = 6;
    for (const Case& c : cases)
    {
        const Driver* d = FindDriver(c.name);
        ASSERT_NE(d, nullptr) << c.name;
        for (size_t at = 0; at < c.results.size(); ++at)
        {
            ParamsPtr P = MakeParams();
            d->setup(P.get());
            // The constant 4242 makes a partial write visible: with a copy of the source in dest,
            // a filter that merely copied pixels across would go unnoticed.
            Image src = Noise(w, h), dst(src.size(), 4242);
            const Image before = dst;
            // Posts gathers across runs, so it is emptied first; otherwise the check below could
            // see entries from an earlier filter.
            Posts().clear();
            // Set after the parameters and images are ready and taken back with -1 right after the
            // call, so that the failure meets the kernel run and not the preparation of this round
            // or the next.
            MP::SetFilterAllocFailure(static_cast<int>(at));
            // Calls the engine directly to state the progress range itself, here 0.0 and 1.0. The
            // two 6s are the bytes per pixel of source and dest.
            EXPECT_EQ(MP_UI_executeKernel(c.name, w, h, src.data(), dst.data(), 6, 6, P.get(), 1, 0.0f, 1.0f),
                      c.results[at])
                << c.name << " allocation " << at;
            MP::SetFilterAllocFailure(-1);
            EXPECT_EQ(dst, before) << c.name << " allocation " << at;
            EXPECT_TRUE(Posts().empty()) << c.name;
        }
        // One allocation more than the driver takes: it runs.
        ParamsPtr P = MakeParams();
        d->setup(P.get());
        Image src = Noise(w, h), dst(src.size(), 4242);
        // A filter with two listed results gets failure index 2, its third allocation. The run
        // must return 0, so a new required allocation in a filter shows up here until its result
        // is added to the list.
        MP::SetFilterAllocFailure(static_cast<int>(c.results.size()));
        EXPECT_EQ(RunKernel(c.name, src, dst, w, h, P.get()), 0) << c.name;
        MP::SetFilterAllocFailure(-1);
    }
}

// Panorama mode adds an allocation to this filter: the table above lists two for the plain mode,
// and here the one at index 2 fails.
TEST_F(FilterAllDrivers, PanoramaWrapTableMissingFailsTheVarianceDenoise)
{
    MP_UI_SetPanoramaMode(1);
    ParamsPtr P = MakeParams();
    // Index 16 is the variance denoise, counted from 0 in the first table. The kernel is then run
    // by name, so a shifted index would silently pair it with another filter's parameters.
    kDrivers[16].setup(P.get());
    Image src = Noise(6, 4), dst(src.size(), 99);
    const Image before = dst;
    // Plane, scratch block, then the wrap table.
    MP::SetFilterAllocFailure(2);
    EXPECT_EQ(RunKernel("MP_calcPixelDeNoiseVariance", src, dst, 6, 4, P.get()), -1);
    EXPECT_EQ(dst, before);
}

// A cancelled run counts as success and returns 0, yet it must not copy half-finished work to
// dest. The request is set before the kernel starts, so the filter meets it at its first check.
TEST_F(FilterAllDrivers, CancelAfterTheMainPassKeepsDestsInput)
{
    for (const char* name :
         {"MP_calcPixelDeNoiseAverage", "MP_calcPixelSubDeNoiseAverage", "MP_calcPixelDeNoiseVariance",
          "MP_calcPixelDynamicLuminance", "MP_calcPixelDirSharpen", "MP_calcPixelRemoveArtifacts",
          "MP_calcPixelStructureCloth", "MP_calcPixelStructurePaper", "MP_calcPixelStructureMetal",
          "MP_calcPixelStructureWave", "MP_calcPixelStructureStone", "MP_calcPixelStructurePuzzle",
          "MP_calcPixelStructureProjection", "MP_calcPixelStructureVignette", "MP_calcPixelStructureLight",
          "MP_calcPixelStructureGlow", "MP_calcPixelStructureFirework", "MP_calcPixelStructureSpot",
          "MP_calcPixelStructureTone", "MP_calcPixelStructureDouble", "MP_calcPixelVignette",
          "MP_calcPixelCenterLight", "MP_calcPixelHighlightRecover", "MP_calcPixelReduceFog",
          "MP_calcPixelBWcorrection"})
    {
        const Driver* d = FindDriver(name);
        ASSERT_NE(d, nullptr) << name;
        ParamsPtr P = MakeParams();
        d->setup(P.get());
        // The scratch block holds another operation's data.
        unsigned short* scratch = static_cast<unsigned short*>(MP_UpdateBuffer(1 << 16));
        ASSERT_NE(scratch, nullptr);
        // The size counts bytes, so all 32768 values of the block become 0x5a5a. If a filter
        // copied its scratch block to dest without having computed it, this pattern would replace
        // the 777 and fail the comparison.
        std::memset(scratch, 0x5a, 1 << 16);
        Image src = Noise(8, 5), dst(src.size(), 777);
        const Image before = dst;
        MP_UI_SetIsCalculatingCancelRequest(1);
        // EXPECT and not ASSERT, because the next line has to run even after a failure: a request
        // left standing would cancel whatever runs afterwards.
        EXPECT_EQ(RunKernel(name, src, dst, 8, 5, P.get()), 0) << name;
        MP_UI_SetIsCalculatingCancelRequest(0);
        EXPECT_EQ(dst, before) << name;
    }
}

// Since these filters take their picture from dest, a separate run with the picture in dest must
// equal an in-place run exactly. The result at 1 thread is then the reference for 2 and 8 threads.
TEST_F(FilterAllDrivers, FromDestFiltersSameBytesForEveryThreadCountInPlaceAndApart)
{
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}};
    for (const Driver& d : kSoftDrivers)
        for (const auto& shape : shapes)
            for (int pano : {0, 1})
            {
                const int w = shape[0], h = shape[1];
                MP_UI_SetPanoramaMode(pano);
                // Again one seed per shape, such as 7 * 31 + 1 = 218 for 7x1, and none of them is
                // 99, the seed of the unrelated source picture below.
                const Image input = Noise(w, h, static_cast<unsigned>(w * 31 + h));
                Image reference;
                for (int threads : {1, 2, 8})
                {
                    MP_UI_SetIdealThreadCount(threads);
                    ParamsPtr P = MakeParams();
                    d.setup(P.get());
                    // Copied before the first run, so the in-place run starts from the same
                    // parameters even if a filter changes its block while working.
                    ParamsPtr Q = CopyParams(P.get());
                    // Another image as source: it is neither read nor written.
                    const Image other = Noise(w, h, 99);
                    Image src = other, dst = input;
                    ASSERT_EQ(RunKernel(d.name, src, dst, w, h, P.get()), 0) << d.name;
                    EXPECT_EQ(src, other) << d.name << " wrote its source";
                    Image inPlace = input;
                    ASSERT_EQ(RunKernel(d.name, inPlace, inPlace, w, h, Q.get()), 0) << d.name;
                    const std::string what = std::string(d.name) + " " + std::to_string(w) + "x" +
                                             std::to_string(h) + " pano " + std::to_string(pano) +
                                             " threads " + std::to_string(threads);
                    EXPECT_EQ(inPlace, dst) << what << ": in place";
                    // Only the separate result is stored. The in-place result needs no reference
                    // of its own, because it was just compared with dst of the same pass.
                    if (reference.empty())
                        reference = dst;
                    else
                        EXPECT_EQ(dst, reference) << what;
                }
            }
}

TEST_F(FilterAllDrivers, FromDestFiltersFailedAllocationLeavesDestUntouched)
{
    // The number is how many allocations the filter takes. With 2, failures at 0 and 1 must return
    // -1, and a failure set at 2 is no longer reached, so that run must return 0.
    const std::pair<const char*, int> cases[] = {{"MP_calcPixelSoftContrast", 2},
                                                 {"MP_calcPixelSoftDetail", 2},
                                                 {"MP_calcPixelSoftContour", 1},
                                                 {"MP_calcPixelSoftBorderlight", 1}};
    const int w = 9, h = 6;
    for (size_t i = 0; i < 4; ++i)
    {
        const Driver& d = kSoftDrivers[i];
        // The two lists are walked by the same index, so this stops the test when their order
        // differs. It compares the text of the names, not the pointers.
        ASSERT_STREQ(d.name, cases[i].first);
        for (int at = 0; at <= cases[i].second; ++at)
        {
            ParamsPtr P = MakeParams();
            d.setup(P.get());
            // Dest gets a real picture and not a constant, because it is the input of these
            // filters.
            Image src = Noise(w, h), dst = Noise(w, h, 3);
            const Image before = dst;
            MP::SetFilterAllocFailure(at);
            // The result is kept in a variable so that the failure can be switched off before any
            // check is made.
            const int rc = RunKernel(d.name, src, dst, w, h, P.get());
            MP::SetFilterAllocFailure(-1);
            if (at < cases[i].second)
            {
                EXPECT_EQ(rc, -1) << d.name << " allocation " << at;
                EXPECT_EQ(dst, before) << d.name << " allocation " << at;
            }
            else
                EXPECT_EQ(rc, 0) << d.name;
        }
    }
}

// This filter stands apart from the table of failing allocations because that test demands that
// nothing is posted, while here exactly one post is expected even though the run fails.
TEST_F(FilterAllDrivers, WhiteCorrectionWithoutItsResultImageReportsTheEndAndFails)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.7f, 0.3f});
    Image src = Noise(9, 6), dst(src.size(), 4242);
    const Image before = dst;
    MP::SetFilterAllocFailure(0);
    // The range starts at 0.2 and spans 0.5, unlike the plain 0 and 1. A post of just the start or
    // just the span would therefore not match the expected end of 0.7.
    EXPECT_EQ(MP_UI_executeKernel("MP_calcPixelBWcorrection", 9, 6, src.data(), dst.data(), 6, 6, P.get(), 1,
                                  0.2f, 0.5f),
              -1);
    MP::SetFilterAllocFailure(-1);
    EXPECT_EQ(dst, before);
    // ASSERT is needed here: with an empty list, the access to entry 0 below would be out of
    // bounds.
    ASSERT_EQ(Posts().size(), 1u);
    // Exact comparison of floats works as long as the engine forms the end by the same single
    // addition of start and span.
    EXPECT_EQ(Posts()[0].value, 0.2f + 0.5f);
}

// Without panorama these two filters list one allocation, the scratch block. Panorama mode adds
// the wrap table, so failure index 1 hits that table and must end the run with -1 before dest is
// written.
TEST_F(FilterAllDrivers, PanoramaIndexTablesMissingFailBlackWhiteAndLightTuner)
{
    MP_UI_SetPanoramaMode(1);
    // Scratch block first, then the wrap table.
    for (const char* name : {"MP_calcPixelBlackWhite", "MP_calcPixelLightTuner"})
    {
        const Driver* d = nullptr;
        for (const Driver& k : kDrivers)
            if (std::string(k.name) == name)
                d = &k;
        ASSERT_NE(d, nullptr);
        ParamsPtr P = MakeParams();
        d->setup(P.get());
        Image src = Noise(6, 4), dst(src.size(), 99);
        const Image before = dst;
        MP::SetFilterAllocFailure(1);
        EXPECT_EQ(RunKernel(name, src, dst, 6, 4, P.get()), -1) << name;
        MP::SetFilterAllocFailure(-1);
        EXPECT_EQ(dst, before) << name;
    }
}

// Checks the return code alone, for five values with each of the sixteen filters, 80 runs in all.
// What the picture looks like with such parameters is left open.
TEST_F(FilterAllDrivers, ExposureFiltersTakeAnyPresetValue)
{
    // Styles and presets pass rows outside 0..1; none may size a loop, pick a slot or convert out of
    // range. Each driver runs or refuses, and the sanitizers watch every conversion.
    const char* const names[] = {
        "MP_calcPixelHighlightProtect", "MP_calcPixelHighlightRecover", "MP_calcPixelReduceFog",
        "MP_calcPixelBleachBypass",     "MP_calcPixelGreyscale",        "MP_calcPixelBlackWhite",
        "MP_calcPixelBWcorrection",     "MP_calcPixelColorGradation",   "MP_calcPixelLightTuner",
        "MP_calcPixelSoftContrast",     "MP_calcPixelSoftDetail",       "MP_calcPixelSoftContour",
        "MP_calcPixelSoftBorderlight",  "MP_calcPixelAddGrain",         "MP_calcPixelFractalGrain",
        "MP_calcPixelAnalogGrain"};
    // The setups are not called in this test, so the grain textures they would create have to be
    // made here.
    EnsureGrainTexture(900);
    EnsureGrainTexture(917);
    // NaN and 1e30 have no int counterpart, and converting them is undefined behaviour in C++, so
    // a filter has to limit a value before the cast. 7.5 and -2 convert without trouble but lie
    // outside 0..1, which tests the use of the result as a count or index.
    for (float value : {std::nanf(""), 1e30f, -1e30f, 7.5f, -2.0f})
        for (const char* name : names)
        {
            ParamsPtr P = MakeParams(3);
            // Overwrites the first twelve values of every row, so sliders, curves and extra values
            // all become the same odd number. As no kernel table is set up either, a filter may
            // also refuse with -1.
            for (auto& row : P->p)
                for (int i = 0; i < 12; ++i)
                    row[i] = value;
            Image src = Noise(6, 5), dst(src.size(), 7);
            const int rc = RunKernel(name, src, dst, 6, 5, P.get());
            EXPECT_TRUE(rc == 0 || rc == -1) << name << " " << value;
        }
}
