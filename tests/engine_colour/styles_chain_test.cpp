// The composite looks (season, polarising filter, the eleven photo styles): run by name they must equal
// their chains run by hand, step for step and bit for bit; they keep the caller's block, move the
// progress as a style should, and stop cleanly when a step fails or a cancel is pending.
#include <cmath>
#include <cstring>

#include "opencl/openclmanager.h"
#include "styles_support.h"

namespace
{
using namespace ftest;
using namespace stest;

// The first test runs a row through the manager by name, the second calls fn directly. setup has
// to run before recipe, because the recipe reads its strengths from the block that setup filled.
struct Case
{
    const char* name;
    MP_KernelFunction* fn;
    Recipe recipe;
    int steps; // the progress share is split into this many parts; 0: the progress is left alone
    void (*setup)(MP_Params*);
};

// For the styles, steps equals the length of the recipe under the settings given here, such as 10
// for low key and 11 for high key, which adds a tint. Indian Summer reaches its 3 only because its
// two optional sliders, 0.3 and 0.5, lie above the 0.001 threshold in the recipe.
const Case kCases[] = {
    {"MP_calcPixelYeartime", MP_calcPixelYeartime, YeartimeRecipe, 0, [](MP_Params* P) { Sliders(P, {0.62f}); }},
    {"MP_calcPixelPolfilter", MP_calcPixelPolfilter, PolfilterRecipe, 0,
     [](MP_Params* P) { Sliders(P, {0.6f, 0.75f, 0.8f}); }},
    {"MP_calcPixelStyleLowKey", MP_calcPixelStyleLowKey, LowKeyRecipe, 10,
     [](MP_Params* P) { Sliders(P, {0.7f, 0.3f, 0.4f, 0.6f}); }},
    {"MP_calcPixelStyleHighKey", MP_calcPixelStyleHighKey, HighKeyRecipe, 11,
     [](MP_Params* P) { Sliders(P, {0.6f, 0.25f, 0.15f, 0.5f, 0.4f}); }},
    {"MP_calcPixelStyleCross", MP_calcPixelStyleCross, CrossRecipe, 4,
     [](MP_Params* P) { Sliders(P, {0.8f, 0.4f, 0.3f, 0.55f, 0.2f, 0.3f}); }},
    {"MP_calcPixelStyleIndianSummer", MP_calcPixelStyleIndianSummer, IndianSummerRecipe, 3,
     [](MP_Params* P) { Sliders(P, {0.6f, 0.55f, 0.65f, 0.3f, 0.5f}); }},
    {"MP_calcPixelStyleInfrared", MP_calcPixelStyleInfrared, InfraredRecipe, 6,
     [](MP_Params* P) { Sliders(P, {0.6f, 0.5f, 0.2f}); }},
    {"MP_calcPixelStyleLithPrint", MP_calcPixelStyleLithPrint, LithPrintRecipe, 7,
     [](MP_Params* P)
     {
         Sliders(P, {0.75f, 0.5f, 0.4f});
         // The recipe hands these three to row 1 of its sepia step at the same indices, so they
         // must sit at 2 to 4.
         P->p[3][2] = 0.98f, P->p[3][3] = 0.82f, P->p[3][4] = 0.63f;
     }},
    {"MP_calcPixelStyleButtercream", MP_calcPixelStyleButtercream, ButtercreamRecipe, 7,
     [](MP_Params* P)
     {
         Sliders(P, {0.5f, 0.5f, 0.1f});
         // Here the three values go to the colour mix step; the sepia step of this recipe uses
         // fixed values.
         P->p[3][2] = 0.63f, P->p[3][3] = 0.4f, P->p[3][4] = 0.4f;
     }},
    {"MP_calcPixelStyleHolga", MP_calcPixelStyleHolga, HolgaRecipe, 6,
     [](MP_Params* P)
     {
         Sliders(P, {0.75f, 0.5f, 0.25f});
         // This pair goes unchanged to three steps of the recipe: chromatic move, focus and centre
         // light.
         P->p[3][0] = 0.4f, P->p[3][1] = 0.6f;
     }},
    {"MP_calcPixelStyleOrton", MP_calcPixelStyleOrton, OrtonRecipe, 6,
     [](MP_Params* P) { Sliders(P, {0.5f, 0.6f, 0.1f}); }},
    {"MP_calcPixelStyleLomo", MP_calcPixelStyleLomo, LomoRecipe, 7,
     [](MP_Params* P)
     {
         Sliders(P, {0.5f, 0.5f, 0.15f});
         P->p[3][0] = 0.55f, P->p[3][1] = 0.45f;
     }},
    {"MP_calcPixelStyleDragan", MP_calcPixelStyleDragan, DraganRecipe, 9,
     [](MP_Params* P) { Sliders(P, {0.5f, 0.45f, 0.5f, 0.3f}); }},
};

constexpr int kChainW = 20, kChainH = 14;
// Set again before the composite and before the hand run, so that steps drawing random numbers
// draw the same ones in both.
constexpr int kSeed = 0x2468;

// The step list is one static object that outlives a test, so it is emptied on both sides of it.
class CompositeStyles : public FilterTest
{
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        Steps().clear();
        MP::SetCompositeStepRecorder(Record);
    }
    void TearDown() override
    {
        // Detached so that composites run by later tests do not go on filling the list.
        MP::SetCompositeStepRecorder(nullptr);
        Steps().clear();
        FilterTest::TearDown();
    }
};

// A block as a post-processing stack hands it in, at a small preview scale so the windows stay small.
ParamsPtr CaseParams(const Case& c)
{
    ParamsPtr P = MakeParams(50);
    P->previewscalingfactor = 0.1f;
    c.setup(P.get());
    return P;
}

// Compares raw bytes, so 0.0 and -0.0 count as different and a NaN equals itself if its bits
// match.
bool SameBlock(const MP_Params* a, const MP_Params* b)
{
    return std::memcmp(a, b, sizeof(MP_Params)) == 0;
}

TEST_F(CompositeStyles, ByNameEqualsTheChainByHandStepForStep)
{
    OpenCLManager* m = OpenCLManager::getInstance();
    for (const Case& c : kCases)
    {
        Image reference;
        // Six runs per case. The first, one thread with separate buffers, becomes the reference
        // for the other five.
        for (int threads : {1, 2, 8})
            for (bool inPlace : {false, true})
            {
                SCOPED_TRACE(std::string(c.name) + " threads " + std::to_string(threads) +
                             (inPlace ? " in place" : " apart"));
                MP_UI_SetIdealThreadCount(threads);
                Steps().clear();
                ParamsPtr P = CaseParams(c);
                const Image src = Noise(kChainW, kChainH, 11);
                // The fill value 4321 makes pixels that the composite leaves unwritten show up as
                // differences.
                Image a = src, b(src.size(), 4321);
                Image& out = inPlace ? a : b;
                MP_UI_SetRandomSeed(kSeed);
                ASSERT_EQ(m->executeKernel(c.name, kChainW, kChainH, reinterpret_cast<float*>(a.data()),
                                           reinterpret_cast<float*>(out.data()), 6, 6, P.get(), -1, 0.0f,
                                           1.0f),
                          0);
                if (!inPlace)
                {
                    EXPECT_EQ(a, src) << "source changed";
                }

                // The block the composite received is the caller's block, which it must not change.
                std::vector<ParamsPtr> hand;
                MP_UI_SetRandomSeed(kSeed);
                const std::vector<Step> recipe = c.recipe(*P);
                const Image byHand = RunByHand(recipe, src, kChainW, kChainH, *P, &hand);
                // Stops here on a mismatch, because the loop below indexes both lists with k. The
                // list is read after the hand run, so kernels called by hand must not have added
                // to it.
                ASSERT_EQ(Steps().size(), recipe.size());
                for (size_t k = 0; k < recipe.size(); ++k)
                {
                    EXPECT_EQ(Steps()[k].name, recipe[k].name) << "step " << k + 1;
                    EXPECT_TRUE(SameBlock(Steps()[k].block.get(), hand[k].get())) << "block of step " << k + 1;
                }
                EXPECT_TRUE(out == byHand) << "result differs from the chain by hand";
                if (reference.empty())
                    reference = out;
                else
                    EXPECT_TRUE(out == reference) << "result depends on threads or buffers";
            }
    }
}

TEST_F(CompositeStyles, KeepTheCallersBlockAndSplitTheProgressShare)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Steps().clear();
        ParamsPtr P = CaseParams(c);
        const ParamsPtr before = CopyParams(P.get());
        Image img = Noise(kChainW, kChainH, 3);
        // 0.25 and 0.5 are exact in binary, so the unchanged case can be compared with plain
        // equality.
        MP::_progressstart = 0.25f;
        MP::_progressdelta = 0.5f;
        ASSERT_EQ(c.fn(kChainW, kChainH, img.data(), img.data(), 6, 6, P.get()), 0);
        EXPECT_TRUE(SameBlock(P.get(), before.get()));
        if (c.steps == 0)
        {
            EXPECT_EQ(MP::_progressstart, 0.25f);
            EXPECT_EQ(MP::_progressdelta, 0.5f);
            continue;
        }
        // For ten steps the share is 0.5 / 10 = 0.05. The composite leaves the delta at this share
        // when it returns.
        const float share = 0.5f / static_cast<float>(c.steps);
        EXPECT_EQ(MP::_progressdelta, share);
        // Built up by repeated addition and not as 0.25 + k * share, since the two can round
        // differently and the comparison is exact.
        float start = 0.25f;
        for (size_t k = 0; k < Steps().size(); ++k)
        {
            EXPECT_EQ(Steps()[k].progressStart, start) << "step " << k + 1;
            start += share;
        }
        // A skipped step still has to use up its share, so that the progress ends near 0.75
        // however many steps ran.
        for (size_t k = Steps().size(); k < static_cast<size_t>(c.steps); ++k)
            start += share;
        EXPECT_EQ(MP::_progressstart, start);
    }
}
} // namespace
