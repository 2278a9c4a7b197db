// The processor dispatcher: whole-name selection, unbound kernels, the progress state and the lock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "kernels/MP_dispatch.h"
#include "runtime/MP_enginelock.h"

namespace
{
struct Call
{
    unsigned int width;
    unsigned int height;
    unsigned short* src;
    unsigned short* dst;
    unsigned int srcPixelBytes;
    unsigned int dstPixelBytes;
    MP_Params* params;
};

// Global because a table row holds a plain function pointer, which cannot carry a reference to a
// test's own log.
std::vector<std::pair<int, Call>> g_calls;

// Each pair of template arguments makes a separate function with the signature that a row expects.
// Id tells which row ran, and Status lets a test check that the return value is passed through.
template <int Id, int Status>
int CountingKernel(unsigned int width, unsigned int height, unsigned short* src, unsigned short* dst,
                   unsigned int srcPixelBytes, unsigned int dstPixelBytes, MP_Params* params)
{
    g_calls.push_back({Id, {width, height, src, dst, srcPixelBytes, dstPixelBytes, params}});
    return Status;
}

// The first name is a prefix of the second, so matching by prefix would run the wrong row or both.
// The third row has no kernel, and the fourth lies behind it to show that the walk gets past an
// empty row. The ids equal the position in the table, counted from 1.
const MP::KernelRow kCountingRows[] = {
    {"MP_calcPixelAlpha", CountingKernel<1, -1>, 2, MP::S_C, 0, -1, -1, 3, MP::C_ONE, nullptr, 0, 0, 0,
     MP::N_NONE},
    {"MP_calcPixelAlphaBeta", CountingKernel<2, 0>, 2, MP::S_C, 0, -1, -1, 3, MP::C_ONE, nullptr, 0, 0, 0,
     MP::N_NONE},
    {"MP_calcPixelGamma", nullptr, 2, MP::S_C, 0, -1, -1, 3, MP::C_ONE, nullptr, 0, 0, 0, MP::N_NONE},
    {"MP_calcPixelDelta", CountingKernel<4, 7>, 2, MP::S_C, 0, -1, -1, 3, MP::C_ONE, nullptr, 0, 0, 0,
     MP::N_NONE},
};
// Must be kept equal to the number of rows above; a larger value would make the walk read past the
// array.
constexpr int kCountingRowCount = 4;

// Width, height and the two pixel sizes are four different numbers, so arguments passed in the
// wrong order are noticed.
int Walk(const char* name, unsigned short* src, unsigned short* dst, MP_Params* params)
{
    return MP::RunKernelRows(kCountingRows, kCountingRowCount, name, 17, 5, src, dst, 6, 2, params);
}

// Looks only at the dispatcher's part of the table, since the rows after it are expected to have
// no kernel. Returns null if each dispatcher row has one.
const MP::KernelRow* FirstUnboundRow()
{
    const MP::KernelRow* rows = MP::KernelTable();
    for (int i = 0; i < MP::kDispatcherRows; ++i)
        if (!rows[i].kernel)
            return &rows[i];
    return nullptr;
}

struct Buffers
{
    // Members are initialised in the order of their declaration, so dst has to stay declared ahead
    // of before, which copies it. The size is 4 by 3 pixels with 3 channels, matching the calls
    // below.
    Buffers() : src(4 * 3 * 3, 1111), dst(4 * 3 * 3, 4242), before(dst) {}
    std::vector<unsigned short> src;
    std::vector<unsigned short> dst;
    std::vector<unsigned short> before;
};
} // namespace

// Every kernel the dispatcher knows is built and runs; the rows past the dispatcher's part of the
// table are reached only through their own callers.
TEST(DispatchTable, EveryDispatcherRowIsBound)
{
    const MP::KernelRow* rows = MP::KernelTable();
    for (int i = 0; i < MP::kDispatcherRows; ++i)
        EXPECT_NE(rows[i].kernel, nullptr) << rows[i].name << " is not built";
    // Here an empty kernel is the expected state: giving one of these rows a kernel fails the test
    // unless kDispatcherRows is moved as well.
    for (int i = MP::kDispatcherRows; i < MP::kKernelTableRows; ++i)
        EXPECT_EQ(rows[i].kernel, nullptr) << rows[i].name << " is not a dispatcher row";
}

TEST(DispatchWalk, RunsTheWholeNameOnceWithArgumentsUnchanged)
{
    std::vector<unsigned short> src(10), dst(10);
    // Left uninitialised on purpose of the check: only its address is compared, and the counting
    // kernels do not read it.
    MP_Params params;
    g_calls.clear();
    // A status of -1 must come back as it is, and the single log entry shows that the walk did not
    // go on to the longer name.
    EXPECT_EQ(Walk("MP_calcPixelAlpha", src.data(), dst.data(), &params), -1);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].first, 1);
    const Call& c = g_calls[0].second;
    EXPECT_EQ(c.width, 17u);
    EXPECT_EQ(c.height, 5u);
    EXPECT_EQ(c.src, src.data());
    EXPECT_EQ(c.dst, dst.data());
    EXPECT_EQ(c.srcPixelBytes, 6u);
    EXPECT_EQ(c.dstPixelBytes, 2u);
    EXPECT_EQ(c.params, &params);

    g_calls.clear();
    EXPECT_EQ(Walk("MP_calcPixelDelta", src.data(), dst.data(), &params), 7);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].first, 4);
}

// Covers names that are too short, too long or in the wrong case. The result 0 is also what a
// successful kernel returns, so only the empty log shows that nothing ran, and the empty output
// sets an unknown name apart from a known one without a kernel.
TEST(DispatchWalk, PartialEmptyAndExtendedNamesRunNothing)
{
    std::vector<unsigned short> src(10), dst(10);
    MP_Params params;
    for (const char* name : {"", "MP_calcPixel", "MP_calcPixelAlp", "MP_calcPixelAlphaBetaX",
                             "mp_calcpixelalpha", "MP_calcPixelDeltaX"})
    {
        g_calls.clear();
        // GoogleTest allows one capture at a time, so each round must fetch its text before the
        // next one starts.
        testing::internal::CaptureStdout();
        EXPECT_EQ(Walk(name, src.data(), dst.data(), &params), 0) << name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << name;
        EXPECT_TRUE(g_calls.empty()) << name;
    }
}

// The return value is the same 0 as for an unknown name; the printed line is the only difference a
// caller can see.
TEST(DispatchWalk, UnboundRowRunsNothingAndSaysSo)
{
    std::vector<unsigned short> src(10), dst(10);
    MP_Params params;
    g_calls.clear();
    testing::internal::CaptureStdout();
    EXPECT_EQ(Walk("MP_calcPixelGamma", src.data(), dst.data(), &params), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "MP_UI_executeKernel: MP_calcPixelGamma not built\r\n");
    EXPECT_TRUE(g_calls.empty());
}

// Each case has at least one null among name, source and destination, and all return -2. The first
// pairs an unknown name with a null destination: -2 instead of 0 shows that the pointers are
// checked before the name is looked up.
TEST(Dispatch, ProgressStateIsStoredBeforeTheNullCheck)
{
    Buffers b;
    MP_Params params;
    struct Case
    {
        const char* name;
        bool nullSrc;
        bool nullDst;
        int category;
        float start;
        float delta;
    };
    const Case cases[] = {
        {"MP_calcPixelNoSuchKernel", false, true, 3, 0.25f, 0.5f},
        {"MP_calcPixelLocalContrast", true, false, -1, 0.75f, 0.125f},
        {"MP_calcPixel3dstereo", true, true, 7, 0.0f, 1.0f},
        {nullptr, false, false, 2, 0.5f, 0.25f},
    };
    for (const Case& c : cases)
    {
        // These starting values occur in none of the cases, so an equal value afterwards must have
        // been stored by the call, even though it was refused.
        MP::_category = 99;
        MP::_progressstart = -1.0f;
        MP::_progressdelta = -1.0f;
        EXPECT_EQ(MP_UI_executeKernel(c.name, 4, 3, c.nullSrc ? nullptr : b.src.data(),
                                      c.nullDst ? nullptr : b.dst.data(), 6, 6, &params, c.category, c.start,
                                      c.delta),
                  -2);
        EXPECT_EQ(MP::_category, c.category);
        EXPECT_EQ(MP::_progressstart, c.start);
        EXPECT_EQ(MP::_progressdelta, c.delta);
        EXPECT_EQ(b.dst, b.before);
    }
}

// With all pointers valid, a name that is not found gives 0, not the -2 of the null check, and
// prints nothing.
TEST(Dispatch, NamesOutsideTheDispatcherRunNothingSilently)
{
    Buffers b;
    MP_Params params;
    for (const char* name :
         {"", "MP_calcPixelS", "MP_calcPixel", "MP_calcPixelLocalContrastX", "MP_calcPixel3dstereo",
          "MP_calcPixel3drotation", "MP_calcPixelDetailMedian", "MP_calcPixelNoSuchKernel"})
    {
        testing::internal::CaptureStdout();
        EXPECT_EQ(MP_UI_executeKernel(name, 4, 3, b.src.data(), b.dst.data(), 6, 6, &params, -1, 0.0f, 0.0f),
                  0)
            << name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << name;
        EXPECT_EQ(b.dst, b.before) << name;
    }
}

// Needs a dispatcher row without a kernel. As long as EveryDispatcherRowIsBound holds there is
// none, and the test is skipped.
TEST(Dispatch, UnboundKernelReturnsZeroAndLeavesTheDestination)
{
    const MP::KernelRow* row = FirstUnboundRow();
    if (!row)
        GTEST_SKIP() << "every kernel is bound";
    Buffers b;
    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    testing::internal::CaptureStdout();
    EXPECT_EQ(MP_UI_executeKernel(row->name, 4, 3, b.src.data(), b.dst.data(), 6, 6, &params, -1, 0.0f, 0.0f),
              0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("MP_UI_executeKernel: ") + row->name + " not built\r\n");
    EXPECT_EQ(b.dst, b.before);
}

TEST(Dispatch, WaitsWhileAnotherThreadHoldsTheEngineLock)
{
    Buffers b;
    MP_Params params;
    // Written by the second thread and read here while that thread may still be running, so it has
    // to be atomic.
    std::atomic<bool> returned{false};
    // Declared outside the inner block because the join must come after the lock is released.
    // Joining inside would deadlock: the thread waits for the lock and this one waits for the
    // thread.
    std::thread caller;
    MP::_category = 0;
    {
        MP::EngineLock hold;
        caller = std::thread(
            [&]
            {
                MP_UI_executeKernel("MP_calcPixelNoSuchKernel", 4, 3, b.src.data(), b.dst.data(), 6, 6,
                                    &params, 42, 0.5f, 0.5f);
                returned = true;
            });
        // Gives the other thread time to reach the lock. If it starts later than that, the checks
        // below still pass, so a slow machine does not cause a false failure.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        EXPECT_FALSE(returned.load());
        // Not even the progress state changed while the lock was held elsewhere.
        EXPECT_EQ(MP::_category, 0);
    }
    // The lock ended with the block, so the call can now finish. After the join its writes are
    // visible here, and _category can be read without a race.
    caller.join();
    EXPECT_TRUE(returned.load());
    EXPECT_EQ(MP::_category, 42);
}
