// Setting writes that never wait for the engine: done at once when it is free or held by the writer,
// else written by the holder before it lets go, never in the middle of its operation.
#include <gtest/gtest.h>

#include <vector>

#include "MP_calc.h"
#include "engine_held_elsewhere.h"
#include "runtime/MP_enginelock.h"
#include "runtime/MP_enginewrites.h"

namespace
{
int SeenHere()
{
    return MP::EngineValueSeenHere(&MP_UI_SetDisplayGammaHDRMode, &MP_UI_GetDisplayGammaHDRMode);
}

int g_iRoutineRuns = 0;
void CountRun()
{
    ++g_iRoutineRuns;
}

TEST(EngineWrites, ValuesWrittenWhileAnotherThreadHoldsTheEngineWaitForItsEnd)
{
    const int before = MP_UI_GetDisplayGammaHDRMode();
    const std::vector<std::vector<int>> cases = {{1}, {1, 0}, {2, 3, 4}, {0}};
    for (const std::vector<int>& writes : cases)
    {
        SCOPED_TRACE(writes.size());
        MP::SetWhenEngineFree(&MP_UI_SetDisplayGammaHDRMode, 7);
        ASSERT_EQ(MP_UI_GetDisplayGammaHDRMode(), 7); // free: written at once
        int seenByTheHolder = -1;
        {
            CEngineHeldElsewhere render([&] { seenByTheHolder = MP_UI_GetDisplayGammaHDRMode(); });
            for (const int value : writes)
                MP::SetWhenEngineFree(&MP_UI_SetDisplayGammaHDRMode, value);
            EXPECT_EQ(MP_UI_GetDisplayGammaHDRMode(), 7);
            EXPECT_EQ(SeenHere(), writes.back());
        }
        // The holder kept its value to its end; the next one finds the last value asked for.
        EXPECT_EQ(seenByTheHolder, 7);
        const MP::EngineLock next;
        EXPECT_EQ(MP_UI_GetDisplayGammaHDRMode(), writes.back());
        EXPECT_EQ(SeenHere(), writes.back());
    }
    MP_UI_SetDisplayGammaHDRMode(before);
}

TEST(EngineWrites, TheHolderSeesItsOwnWritesAtOnceAndTheEngineValueWhileOthersWait)
{
    const int before = MP_UI_GetDisplayGammaHDRMode();
    {
        const MP::EngineLock held;
        MP::SetWhenEngineFree(&MP_UI_SetDisplayGammaHDRMode, 5);
        EXPECT_EQ(MP_UI_GetDisplayGammaHDRMode(), 5);
    }
    // A thread that holds the engine sees the engine's value, not one another thread asked for.
    int seenByTheHolder = -1;
    {
        CEngineHeldElsewhere render([&] { seenByTheHolder = SeenHere(); });
        MP::SetWhenEngineFree(&MP_UI_SetDisplayGammaHDRMode, 6);
    }
    EXPECT_EQ(seenByTheHolder, 5);
    EXPECT_EQ(MP_UI_GetDisplayGammaHDRMode(), 6);
    MP_UI_SetDisplayGammaHDRMode(before);
}

TEST(EngineWrites, ARoutineAskedForWhileTheEngineIsHeldRunsOnceAfterwards)
{
    g_iRoutineRuns = 0;
    MP::RunWhenEngineFree(&CountRun);
    EXPECT_EQ(g_iRoutineRuns, 1);
    int runsWhileHeld = -1;
    {
        CEngineHeldElsewhere render([&] { runsWhileHeld = g_iRoutineRuns; });
        MP::RunWhenEngineFree(&CountRun);
        MP::RunWhenEngineFree(&CountRun);
        EXPECT_EQ(g_iRoutineRuns, 1);
    }
    EXPECT_EQ(runsWhileHeld, 1);
    EXPECT_EQ(g_iRoutineRuns, 2);
    // The shared scratch buffer is freed that way without waiting for a render.
    MP_UpdateBuffer(4096);
    {
        CEngineHeldElsewhere render;
        MP::RunWhenEngineFree(&MP_ClearBuffer);
    }
    const MP::EngineLock next;
    EXPECT_EQ(MP_buffer_size.load(), 0u);
}
} // namespace
