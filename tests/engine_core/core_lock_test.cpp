// The routines that free, grow or clear a shared engine buffer or rewrite a shared table hold the
// engine lock while they work: a second thread cannot take it in the middle of any of them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "MP_calc.h"
#include "hdr/MP_calc_hdr_detail.h"
#include "hdr/MP_calc_hdr_frame.h"
#include "kernels/MP_kernelhelpers.h"
#include "load/MP_stage.h"
#include "runtime/MP_enginelock.h"
#include "sampling/MP_zoom.h"
#include "tm/MP_calc_tm.h"

namespace
{
struct SProbe
{
    std::string routine;
    bool takenElsewhere; // a second thread's try-lock succeeded while the routine ran
};
std::mutex g_probesMutex;
std::vector<SProbe> g_probes;

bool SecondThreadTakesLock()
{
    bool taken = false;
    std::thread other(
        [&taken]
        {
            MP::EngineTryLock lock;
            taken = lock.ownsLock();
        });
    other.join();
    return taken;
}

void RecordProbe(const char* routine)
{
    const bool taken = SecondThreadTakesLock();
    std::lock_guard<std::mutex> guard(g_probesMutex);
    g_probes.push_back({routine, taken});
}

class EngineLockRoutines : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init("", 2); }
    void SetUp() override { g_probes.clear(); }
    void TearDown() override
    {
        MP::SetEngineLockProbe(nullptr);
        MP_UI_FreeTexturesData();
        MP_ClearBuffer();
        MP_UI_CalcZoomTable(1);
    }
};

TEST_F(EngineLockRoutines, EveryBufferAndTableRoutineHoldsTheLockWhileItRuns)
{
    MP_Params spatial;
    std::memset(&spatial, 0, sizeof spatial);
    spatial.kernel_exponent = 2.0f;
    MP_setKernelSuperquadricTable(3, &spatial);

    struct Case
    {
        const char* routine;
        std::function<void()> call;
    };
    const std::vector<Case> cases = {
        {"MP_UpdateBuffer", [] { MP_UpdateBuffer(4096); }},
        {"MP_ClearBuffer", [] { MP_ClearBuffer(); }},
        {"MP_UI_AllocTextureData", [] { MP_UI_AllocTextureData(5, 4, 4, 2, 1); }},
        {"MP_UI_SetTextureData", [] { MP_UI_SetTextureData(6, 2, 2, std::malloc(8), 2); }},
        {"MP_UI_FreeTextureData", [] { MP_UI_FreeTextureData(5); }},
        {"MP_UI_FreeTexturesData", [] { MP_UI_FreeTexturesData(); }},
        {"MP_UI_CalcZoomTable", [] { MP_UI_CalcZoomTable(2); }},
        {"MP_calcPixelTMkernelexptable", [] { MP_calcPixelTMkernelexptable(4, 0.05f, 4); }},
        {"MP_HDRfillSpatialTable", [&spatial] { MP_HDRfillSpatialTable(&spatial, 3, 0.1f); }},
        {"MP_Pre_calcPixelMWtable", [] { MP_Pre_calcPixelMWtable(0.5f); }},
        {"MP_Pre_calcPixelLItable", [] { MP_Pre_calcPixelLItable(0.5f); }},
        {"MP_Pre_calcPixelEPtable", [] { MP_Pre_calcPixelEPtable(1.0f, 0.5f); }},
        {"MP_calcDetailCompressionTable", [] { MP_calcDetailCompressionTable(0.5f); }},
    };
    MP_UI_AllocTextureData(5, 4, 4, 2, 1); // something for the frees to free
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.routine);
        g_probes.clear();
        MP::SetEngineLockProbe(RecordProbe);
        c.call();
        MP::SetEngineLockProbe(nullptr);
        // Nested routines (a slot allocation frees the slot first) report too; each must be held.
        bool seen = false;
        for (const SProbe& p : g_probes)
        {
            seen = seen || p.routine == c.routine;
            EXPECT_FALSE(p.takenElsewhere) << "inside " << p.routine;
        }
        EXPECT_TRUE(seen);
        EXPECT_TRUE(SecondThreadTakesLock()) << "the lock stays held after the routine";
    }
}

// A clear from a second thread waits for the operation that holds the lock and uses the block; the
// sanitizer reports any write into a freed block.
TEST_F(EngineLockRoutines, ClearFromAnotherThreadWaitsForTheBlocksUser)
{
    std::atomic<bool> cleared{false};
    std::thread clearer;
    {
        MP::EngineLock lock;
        unsigned char* block = static_cast<unsigned char*>(MP_UpdateBuffer(1 << 16));
        ASSERT_NE(block, nullptr);
        clearer = std::thread(
            [&cleared]
            {
                MP_ClearBuffer();
                cleared = true;
            });
        for (int round = 0; round < 20; ++round)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::memset(block, round, 1 << 16);
            EXPECT_FALSE(cleared.load());
        }
        EXPECT_EQ(MP_buffer, block);
    }
    clearer.join();
    EXPECT_TRUE(cleared.load());
    EXPECT_EQ(MP_buffer, nullptr);
    EXPECT_EQ(MP_buffer_size, 0u);
}
} // namespace
