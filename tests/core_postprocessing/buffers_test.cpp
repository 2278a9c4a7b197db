// The sample buffers and what a run does around the stack: engine modes, posts, statistics,
// cancel, the copy for blending kernels, and real kernels over a small image.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "MP_calc.h"
#include "pp_support.h"

using namespace PPTest;

namespace
{
// An allocator that fails at any size, so a test can make the moment memory is needed visible. It
// stays installed until SetPostProcessingAllocator is called again.
void* NoMemory(size_t)
{
    return nullptr;
}
} // namespace

TEST(PostProcessingBuffers, SizeReuseAndNoMemory)
{
    CHostScope scope;
    std::vector<unsigned short> big = Gradient(1024, 680);
    CSampleBuffer buffer;
    ASSERT_TRUE(buffer.Scale(big.data(), QSize(1024, 680), QSize(230, 160)));
    // The width decides: 230 / 1024 is a smaller factor than 160 / 680, and 680 * 230 / 1024 =
    // 152.7 is cut to 152.
    EXPECT_EQ(buffer.Size(), QSize(230, 152));
    unsigned short* first = buffer.Data();
    ASSERT_TRUE(buffer.Scale(big.data(), QSize(1024, 680), QSize(230, 160)));
    // The same pointer shows that a second request for the same size reuses the memory instead of
    // allocating again.
    EXPECT_EQ(buffer.Data(), first);

    // A request beyond the source takes the source's size.
    std::vector<unsigned short> small = Gradient(40, 30);
    ASSERT_TRUE(buffer.Scale(small.data(), QSize(40, 30), QSize(-1, -1)));
    EXPECT_EQ(buffer.Size(), QSize(40, 30));
    // The count is in bytes, two for each unsigned short. Equal bytes mean the samples were taken
    // over without resampling.
    EXPECT_EQ(std::memcmp(buffer.Data(), small.data(), small.size() * 2), 0);

    // No memory for another size: false with a message, the former samples and their size kept.
    SetPostProcessingAllocator(NoMemory);
    // The target has to differ from the 40 x 30 held, otherwise the buffer would reuse its memory
    // and the failing allocator would not be asked.
    EXPECT_FALSE(buffer.Scale(big.data(), QSize(1024, 680), QSize(100, 100)));
    EXPECT_EQ(buffer.Size(), QSize(40, 30));
    EXPECT_EQ(std::memcmp(buffer.Data(), small.data(), small.size() * 2), 0);
    EXPECT_FALSE(buffer.Assign(big.data(), QSize(1024, 680)));
    EXPECT_EQ(buffer.Size(), QSize(40, 30));
    const QVector<SProgressPost> posts = scope.host.Posts();
    // Fatal, because last() on an empty vector is not allowed.
    ASSERT_FALSE(posts.isEmpty());
    EXPECT_TRUE(posts.last().strText.contains(QStringLiteral("Arbeitsspeicher")));
    // The same size needs no memory.
    EXPECT_TRUE(buffer.Scale(small.data(), QSize(40, 30), QSize(40, 30)));
    // The failing allocator is still installed here, so success proves that Assign reuses the
    // memory too.
    EXPECT_TRUE(buffer.Assign(small.data(), QSize(40, 30)));
    // The normal allocator is put back first, so the two refusals below come from the null source
    // and not from missing memory.
    SetPostProcessingAllocator(nullptr);
    EXPECT_FALSE(buffer.Scale(nullptr, QSize(40, 30), QSize(40, 30)));
    EXPECT_FALSE(CSampleBuffer().Assign(nullptr, QSize(40, 30)));
}

TEST(PostProcessingRun, EngineModesAroundAFullSizeRun)
{
    CHostScope scope;
    MP_UI_SetPanoramaMode(1);
    // A cancel request left over from before the run. The run has to clear it and still call its
    // kernel, which the single recorded call and the 0 afterwards check.
    MP_UI_SetIsCalculatingCancelRequest(1);
    CPostProcessing pp;
    pp.m_bChanged = true;
    AddOperator(pp, "MP_calcPixelSharpen", {0.4f});
    // The last argument marks a preview buffer and goes with the last argument of Process; the two
    // are kept equal throughout these tests.
    InitGradientBuffer(499, 20, false);
    std::vector<SCall> calls;
    {
        CCallRecorder rec;
        pp.Process(Samples(), 499, 20, false);
        // Copied out because the recorder ends with this block, while the checks below need the
        // calls.
        calls = rec.calls();
    }
    ASSERT_EQ(calls.size(), 1u);
    // Under 500 pixels the edges stay apart for the run; the setting is never switched.
    EXPECT_EQ(calls[0].panorama, 0);
    EXPECT_EQ(calls[0].panoramaSetting, 1);
    // Both modes are 1 while the kernel runs and 0 again once Process has returned, so they have
    // to be read from inside the call.
    EXPECT_EQ(calls[0].poi, 1);
    EXPECT_EQ(calls[0].calculating, 1);
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 1);
    EXPECT_EQ(MP_UI_GetPOIAllowMode(), 0);
    EXPECT_EQ(MP_UI_GetIsCalculatingMode(), 0);
    EXPECT_EQ(MP_UI_GetIsCalculatingCancelRequest(), 0);
    EXPECT_FALSE(pp.m_bChanged);
    const QStringList notes = scope.host.Notifications();
    EXPECT_TRUE(notes.contains(QStringLiteral("fit")));
    EXPECT_TRUE(notes.contains(QStringLiteral("changed")));
    const QVector<SProgressPost> posts = scope.host.Posts();
    ASSERT_FALSE(posts.isEmpty());
    EXPECT_EQ(posts.last().iCategory, 5);
    EXPECT_FLOAT_EQ(posts.last().fProgress, 1.0f);
    MP_UI_SetPanoramaMode(0);

    // A preview run leaves the calculating mode, the cancel request and the change flag alone.
    pp.m_bChanged = true;
    MP_UI_SetIsCalculatingCancelRequest(1);
    // The samples are 40 x 30 while Process is told 400 x 300: in a preview the buffer may be
    // smaller than the picture it stands for.
    InitGradientBuffer(40, 30, true);
    {
        CCallRecorder rec;
        pp.Process(Samples(), 400, 300, true);
        // The pending cancel request does not stop a preview; its kernel still runs.
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].poi, 0);
    }
    EXPECT_TRUE(pp.m_bChanged);
    EXPECT_EQ(MP_UI_GetIsCalculatingCancelRequest(), 1);
    // Cleared by hand, as the preview run has left it standing.
    MP_UI_SetIsCalculatingCancelRequest(0);
    int statistics = 0;
    for (const auto& s : scope.host.Statistics())
        if (s.first == QStringLiteral("m_iHighestPPCalcTime"))
            ++statistics;
    // Two entries for the two runs above, the full-size one and the preview.
    EXPECT_EQ(statistics, 2);
}

// A picture under 500 pixels on either side runs with its edges apart, one of 500 and more as the
// setting says; meanwhile another thread reading the setting sees it unchanged in every one of a
// thousand runs (the run used to switch the setting off and back).
TEST(PostProcessingRun, SmallPicturesKeepTheirEdgesApartWithoutTouchingTheSetting)
{
    CHostScope scope;
    CPostProcessing pp;
    AddOperator(pp, "MP_calcPixelSharpen", {0.4f});
    struct SCase
    {
        // `setting` is what the engine is set to before the run, `seen` the panorama mode the
        // kernel should find during it.
        int w, h, setting, seen;
    };
    // 499 x 20 is small on both sides and 20 x 600 on one, so both ignore the setting. 500 x 500
    // lies just on the limit and follows it, once as 1 and once as 0.
    for (const SCase& c : {SCase{499, 20, 1, 0}, SCase{20, 600, 1, 0}, SCase{500, 500, 1, 1}, SCase{500, 500, 0, 0}})
    {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << ", setting " << c.setting);
        MP_UI_SetPanoramaMode(c.setting);
        InitGradientBuffer(c.w, c.h, false);
        CCallRecorder rec;
        pp.Process(Samples(), static_cast<unsigned>(c.w), static_cast<unsigned>(c.h), false);
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].panorama, c.seen);
        EXPECT_EQ(rec.calls()[0].panoramaSetting, c.setting);
        EXPECT_EQ(MP_UI_GetPanoramaMode(), c.setting);
    }

    MP_UI_SetPanoramaMode(1);
    InitGradientBuffer(499, 20, false);
    // Atomic because the reader thread and this one use them at the same time.
    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, switchedOff{0};
    std::thread reader(
        [&]
        {
            while (!done.load())
            {
                if (MP_UI_GetPanoramaMode() != 1)
                    ++switchedOff;
                ++reads;
            }
        });
    int apart = 0;
    {
        // One recorder around all rounds, so it gathers the calls of the thousand runs.
        CCallRecorder rec;
        for (int round = 0; round < 1000; ++round)
            pp.Process(Samples(), 499, 20, false);
        for (const SCall& c : rec.calls())
            apart += c.panorama == 0 ? 1 : 0;
    }
    done = true;
    // The flag must be set before the join, or the reader would loop forever. The join must come
    // before the mode is set to 0 below, or the reader would count that as a switch-off.
    reader.join();
    EXPECT_EQ(apart, 1000);
    EXPECT_EQ(switchedOff.load(), 0) << "of " << reads.load() << " reads";
    MP_UI_SetPanoramaMode(0);
}

TEST(PostProcessingRun, NoActiveOperatorStillRunsTheFilmType)
{
    CHostScope scope;
    // The film type with its graining brings in a kernel of its own, independent of the operators
    // in the stack.
    scope.ChangeFilm([&](SFilmTypeSettings& f) { f.iType = 2; });
    scope.ChangeFilm([&](SFilmTypeSettings& f) { f.fGraining = 0.4f; });
    CPostProcessing pp;
    pp.m_bChanged = true;
    // AddOperator returns a reference into the stack, so the operator is there but switched off.
    AddOperator(pp, "MP_calcPixelSharpen", {0.4f}).bActive = false;
    InitGradientBuffer(40, 30, false);
    CCallRecorder rec;
    pp.Process(Samples(), 40, 30, false);
    EXPECT_EQ(rec.names(), std::vector<std::string>{"MP_calcPixelAddGrain"});
    // A run with only the film's kernel still counts as complete: the change flag is cleared and
    // progress reaches 1.
    EXPECT_FALSE(pp.m_bChanged);
    EXPECT_FLOAT_EQ(scope.host.Posts().last().fProgress, 1.0f);
}

TEST(PostProcessingRun, BlendingKernelGetsTheInputOrSitsOut)
{
    CHostScope scope;
    CPostProcessing pp;
    AddOperator(pp, "MP_calcPixelSharpen", {0.4f});
    // Placed after the sharpening, so by its turn the samples have already changed and the input
    // must come from a separate copy.
    AddOperator(pp, "MP_calcPixelOriginalBlend", {0.5f});
    InitGradientBuffer(40, 30, true);
    {
        CCallRecorder rec;
        pp.Process(Samples(), 40, 30, true);
        const std::vector<SCall> calls = rec.calls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_FALSE(calls[1].srcIsDst);
    }
    // Without memory the copy cannot be made. The blending kernel is then left out, while the
    // sharpening, which needs no copy, still runs.
    SetPostProcessingAllocator(NoMemory);
    CCallRecorder rec;
    pp.Process(Samples(), 40, 30, true);
    EXPECT_EQ(rec.names(), std::vector<std::string>{"MP_calcPixelSharpen"});
}

namespace
{
// Refills the shared buffer with the gradient before each run, so results can be compared with
// each other. Returns a copy because the next run overwrites Samples(). The thread count stays as
// set here.
std::vector<unsigned short> RunReal(CPostProcessing& pp, int threads)
{
    MP_UI_SetIdealThreadCount(threads);
    InitGradientBuffer(64, 48, false);
    pp.Process(Samples(), 64, 48, false);
    const unsigned short* b = Samples().Data();
    return std::vector<unsigned short>(b, b + 64 * 48 * 3);
}

// The cancel test below rebuilds the first two operators by hand; their order and values must stay
// the same in both places.
void RealStack(CPostProcessing& pp)
{
    AddOperator(pp, "MP_calcPixelLocalContrast", {0.5f, 0.5f});
    AddOperator(pp, "MP_calcPixelSharpen", {0.6f});
    AddOperator(pp, "MP_calcPixelDeNoiseMedian", {0.5f});
    SOperator& bc = AddOperator(pp, "MP_calcPixelBasicTools", {0.6f, 0.7f, 0.5f});
    bc.bCalcBW = true;
    AddOperator(pp, "MP_calcPixelColorIntensity", {0.8f});
}
} // namespace

TEST(PostProcessingRealKernels, SameBytesAtAnyThreadCountAndFlags)
{
    CHostScope scope;
    const int threads = MP_UI_GetIdealThreadCount();
    CPostProcessing pp;
    RealStack(pp);
    const std::vector<unsigned short> input = Gradient(64, 48);
    const std::vector<unsigned short> one = RunReal(pp, 1);
    // Guards the comparisons below: a stack that changed nothing would give equal bytes at any
    // thread count.
    EXPECT_NE(one, input);
    EXPECT_EQ(RunReal(pp, 2), one);
    EXPECT_EQ(RunReal(pp, 8), one);
    // Forcing the transfer may change how the samples travel, but not a single byte of the result.
    SetPostProcessingAlwaysTransfer(true);
    EXPECT_EQ(RunReal(pp, 2), one);
    MP_UI_SetIdealThreadCount(threads);
}

TEST(PostProcessingRealKernels, CancelAfterTheSecondOperatorKeepsTwoApplied)
{
    CHostScope scope;
    CPostProcessing five;
    RealStack(five);
    CPostProcessing two;
    AddOperator(two, "MP_calcPixelLocalContrast", {0.5f, 0.5f});
    AddOperator(two, "MP_calcPixelSharpen", {0.6f});
    // The reference is the first two operators run to their end as a stack of their own.
    const std::vector<unsigned short> expected = RunReal(two, 2);
    InitGradientBuffer(64, 48, false);
    {
        CCallRecorder rec(true, 3); // raised as the third kernel is about to run
        five.Process(Samples(), 64, 48, false);
        EXPECT_GE(rec.calls().size(), 2u);
    }
    const unsigned short* b = Samples().Data();
    // Exact equality also shows that the third kernel left no partly processed samples behind.
    EXPECT_EQ(std::vector<unsigned short>(b, b + 64 * 48 * 3), expected);
    EXPECT_EQ(MP_UI_GetIsCalculatingCancelRequest(), 0);
    // The next full-size run starts with the request cleared and runs everything.
    EXPECT_NE(RunReal(five, 2), expected);
}
