// The weight operators' common frame: radius and loop step, weight code, slicing over the pool,
// missing working memory, every operator run by name, and the table metrics over several frames.
#include "weights_support.h"

#include <limits>

using namespace wtest;

namespace
{
class WeightsFrame : public WeightsTest
{
};

TEST_F(WeightsFrame, RadiusFromFractionLoopStepAndBadPresetValues)
{
    struct Case
    {
        float p0;
        int loopstep;
        float ukm;
        int r, t;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0.0f, 1, 1.0f, 1, 1},       // no radius: the four-neighbour path
        {0.01f, 1, 1.0f, 1, 1},      // the hidden default 0.01 gives 0 too
        {0.12f, 4, 1.0f, 4, 4},      // r0 = 6 rounded down to the step 4
        {0.07f, 4, 1.0f, 1, 4},      // r0 = 3 rounds to 0, so 1
        {0.5f, 1, 1.0f, 25, 1},      // Radius 0.5
        {1.0f, 1, 1.5f, 75, 1},      // the unit multiplier scales the radius
        {-0.3f, 1, 1.0f, 1, 1},      // negative counts as 0
        {std::nanf(""), 1, 1.0f, 1, 1},
        {inf, 1, 1.0f, 1, 1},
        {1e9f, 1, 1.0f, 500, 1},     // at most 500 before it indexes lx or localexp
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.p0);
        auto P = makeParams(c.p0, 0.5f, 0.5f, 0.5f, 1.0f);
        P->loopstep = c.loopstep;
        P->unit_kernel_multiplier = c.ukm;
        const MP_HDRRadius r = MP_HDRcalcRadius(P.get());
        EXPECT_EQ(c.r, r.r);
        EXPECT_EQ(c.t, r.t);
        EXPECT_EQ(c.r == 1 ? 1.0f : 1.0f / static_cast<float>(c.r * c.r), r.s);
    }
}

TEST_F(WeightsFrame, WeightCodeOfTheConstantOperator)
{
    struct Case
    {
        float e;
        unsigned short expected;
    } const cases[] = {{1.0f, 65535}, {0.0f, 1}, {1.5f, 65535}, {-0.2f, 1}, {0.5f, 32768}, {0.25f, 16384},
                       {std::nanf(""), 1}};
    Image src = texture(5, 5);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.e);
        auto P = makeParams(0.0f, 0.5f, c.e, 0.5f, 1.0f);
        const Map m = run("MP_calcPixelHDRaverage", 5, 5, src, P.get());
        for (unsigned short v : m)
            ASSERT_EQ(c.expected, v);
    }
}

TEST_F(WeightsFrame, WeightFactorIsTwiceTheSliderCubed)
{
    // Absolute distance at x = 0 with d = 0.5, g = 1: v = 0.5 x W.
    Image black = flat(2, 2, 0, 0, 0);
    struct Case
    {
        float e;
        unsigned short expected;
    } const cases[] = {{0.5f, code(0.5f)}, {1.0f, 65535}, {0.25f, code(0.5f * 0.125f)}, {0.0f, 1}};
    for (const Case& c : cases)
    {
        auto P = makeParams(0.0f, 0.5f, c.e, 0.5f, 1.0f);
        EXPECT_EQ(c.expected, run("MP_calcPixelFastHDRabsdist", 2, 2, black, P.get())[0]) << c.e;
    }
}

// Every operator, every slice count, general radius and radius 1: the same bytes.
TEST_F(WeightsFrame, MapsAreIdenticalForOneThreeAndEightSlices)
{
    const int w = 257, h = 193;
    Image src = texture(w, h);
    for (float radius : {0.0f, 0.07f})
        for (const OpName& op : allOperators())
        {
            SCOPED_TRACE(op.name);
            SCOPED_TRACE(radius);
            Map ref;
            for (int n : {1, 3, 8})
            {
                MP_UI_SetIdealThreadCount(n);
                auto P = makeParams(radius, 0.4f, 0.6f, 0.45f, 0.9f, 2);
                P->p[3][0] = 0.3f;
                const Map m = run(op.name, w, h, src, P.get());
                if (n == 1)
                {
                    ref = m;
                    for (unsigned short v : m)
                        ASSERT_NE(0, v); // every pixel written, and no code is 0
                }
                else
                    ASSERT_EQ(ref, m) << n << " slices";
            }
        }
}

TEST_F(WeightsFrame, HeightBelowSliceCountAndTwoPacks)
{
    // 2 rows on 8 slices (empty ranges skipped), and 8 x 64 x 2 rows (two packs).
    for (int h : {2, 8 * 64 * 2})
    {
        const int w = 4;
        Image src = texture(w, h, 11);
        for (const OpName& op : allOperators())
        {
            SCOPED_TRACE(op.name);
            auto P = makeParams(0.07f, 0.4f, 0.6f, 0.45f, 0.9f, 1);
            MP_UI_SetIdealThreadCount(1);
            const Map one = run(op.name, w, h, src, P.get());
            MP_UI_SetIdealThreadCount(8);
            const Map eight = run(op.name, w, h, src, P.get());
            ASSERT_EQ(one, eight) << h;
        }
    }
}

bool failScratch(MP::HDRBuffer what)
{
    return what == MP::HDRBuffer::Scratch;
}
bool failHeap(MP::HDRBuffer what)
{
    return what == MP::HDRBuffer::Heap;
}

TEST_F(WeightsFrame, MissingWorkingMemoryReturnsMinusOneBeforeAnyWrite)
{
    Image src = texture(9, 7);
    // Operators with an engine scratch block; the colour mix and the constant need none.
    for (const OpName& op : allOperators())
    {
        const std::string name = op.name;
        if (name == "MP_calcPixelFastHDRrgrbgb" || name == "MP_calcPixelHDRaverage")
            continue;
        SCOPED_TRACE(name);
        MP::SetHDRAllocFailHook(failScratch);
        auto P = makeParams(0.07f, 0.4f, 0.6f, 0.45f, 0.9f, 1);
        int status = 0;
        const Map m = run(op.name, 9, 7, src, P.get(), &status);
        EXPECT_EQ(-1, status);
        EXPECT_EQ(Map(63, 0), m);
    }
    // Operators with their own heap block (freed again: the sanitizer build checks for leaks).
    for (const char* name : {"MP_calcPixelHDRloglinear", "MP_calcPixelHDRsatlig",
                             "MP_calcPixelHDRfocusstackpyramidmse", "MP_calcPixelHDRfocusstackpyramidmce",
                             "MP_calcPixelHDRlinBlurHorVer"})
    {
        SCOPED_TRACE(name);
        MP::SetHDRAllocFailHook(failHeap);
        auto P = makeParams(0.07f, 0.4f, 0.6f, 0.45f, 0.9f, 1);
        P->p[0][0] = 4.0f;
        P->p[1][0] = 2.0f;
        int status = 0;
        Map m(63, 0);
        Map mapSrc(63, 500);
        unsigned short* in = std::string(name) == "MP_calcPixelHDRlinBlurHorVer" ? mapSrc.data() : src.data();
        status = MP_UI_executeKernel(name, 9, 7, in, m.data(), 6, 2, P.get(), -1, 0.0f, 0.0f);
        EXPECT_EQ(-1, status);
        EXPECT_EQ(Map(63, 0), m);
    }
}

// The table metrics over several frames side by side: every frame's map is the one a call of its own
// gives, for any number of slices and frames at once; without the tables' memory no map is written.
TEST_F(WeightsFrame, TableMetricsSideBySideEqualOneCallPerFrame)
{
    const int w = 37, h = 45, count = 3;
    const char* const tables[] = {"MP_calcPixelFastHDRentropy", "MP_calcPixelFastHDRmaxentropy",
                                  "MP_calcPixelFastHDRabsdist", "MP_calcPixelFastHDRrgbabsdist",
                                  "MP_calcPixelFastHDRdistance"};
    std::vector<Image> sources;
    std::vector<ParamsPtr> blocks;
    for (int k = 0; k < count; ++k)
    {
        sources.push_back(texture(w, h, 11u + static_cast<unsigned>(k)));
        // The merge's per-frame weight and luminance exponent.
        blocks.push_back(makeParams(0.01f, 0.5f, 0.3f + 0.25f * k, 0.5f, 0.6f + 0.4f * k, 1));
    }
    for (const char* name : tables)
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(MP_UI_hasKernelFramesForm(name));
        std::vector<Map> alone;
        for (int k = 0; k < count; ++k)
            alone.push_back(
                run(name, w, h, sources[static_cast<size_t>(k)], blocks[static_cast<size_t>(k)].get()));
        ASSERT_NE(alone[0], alone[2]);
        for (int threads : {1, 3, 8})
            for (int atOnce : {2, 3})
            {
                SCOPED_TRACE(testing::Message() << threads << " threads, " << atOnce << " at once");
                MP_UI_SetIdealThreadCount(threads);
                std::vector<Map> maps(count, Map(static_cast<size_t>(w) * h, 0));
                std::vector<MP_KernelFrame> frames;
                for (int k = 0; k < count; ++k)
                    frames.push_back({sources[static_cast<size_t>(k)].data(),
                                      maps[static_cast<size_t>(k)].data(),
                                      blocks[static_cast<size_t>(k)].get()});
                ASSERT_EQ(
                    MP_UI_executeKernelFrames(name, w, h, frames.data(), count, atOnce, 6, 2, -1, 0.0f, 0.0f),
                    0);
                EXPECT_EQ(maps, alone);
            }
        MP::SetHDRAllocFailHook(failScratch);
        std::vector<Map> maps(count, Map(static_cast<size_t>(w) * h, 0));
        std::vector<MP_KernelFrame> frames;
        for (int k = 0; k < count; ++k)
            frames.push_back({sources[static_cast<size_t>(k)].data(), maps[static_cast<size_t>(k)].data(),
                              blocks[static_cast<size_t>(k)].get()});
        EXPECT_EQ(MP_UI_executeKernelFrames(name, w, h, frames.data(), count, count, 6, 2, -1, 0.0f, 0.0f),
                  -1);
        MP::SetHDRAllocFailHook(nullptr);
        EXPECT_EQ(maps, std::vector<Map>(count, Map(static_cast<size_t>(w) * h, 0)));
    }
}

int g_heapRequests = 0;
bool failSecondHeap(MP::HDRBuffer what)
{
    return what == MP::HDRBuffer::Heap && ++g_heapRequests == 2;
}

TEST_F(WeightsFrame, SecondHeapBlockMissingFreesTheFirst)
{
    // The pyramid members and the smoothing take two heap blocks; the first must not leak.
    Image src = texture(9, 7);
    Map mapSrc(63, 500);
    for (const char* name : {"MP_calcPixelHDRfocusstackpyramidmse", "MP_calcPixelHDRlinBlurHorVer"})
    {
        SCOPED_TRACE(name);
        g_heapRequests = 0;
        MP::SetHDRAllocFailHook(failSecondHeap);
        auto P = makeParams(4.0f, 2.0f, 0.6f, 0.45f, 0.9f, 1);
        Map m(63, 0);
        unsigned short* in = std::string(name) == "MP_calcPixelHDRlinBlurHorVer" ? mapSrc.data() : src.data();
        EXPECT_EQ(-1, MP_UI_executeKernel(name, 9, 7, in, m.data(), 6, 2, P.get(), -1, 0.0f, 0.0f));
        EXPECT_EQ(2, g_heapRequests);
        EXPECT_EQ(Map(63, 0), m);
    }
}

TEST_F(WeightsFrame, OneRowAndOneColumnImages)
{
    // The rows above and below (columns left and right) are the pixel's own: every pixel is
    // written and nothing outside the line is read (the sanitizer build checks the reads).
    for (const OpName& op : allOperators())
    {
        SCOPED_TRACE(op.name);
        for (float radius : {0.0f, 0.07f})
        {
            Image row = texture(31, 1), col = texture(1, 31);
            auto P = makeParams(radius, 0.4f, 0.6f, 0.45f, 0.9f, 1);
            const Map a = run(op.name, 31, 1, row, P.get());
            const Map b = run(op.name, 1, 31, col, P.get());
            for (unsigned short v : a)
                ASSERT_NE(0, v);
            for (unsigned short v : b)
                ASSERT_NE(0, v);
        }
    }
}
} // namespace
