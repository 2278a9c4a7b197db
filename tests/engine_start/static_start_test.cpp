// The engine started from a static initialiser of the program, before main and before the engine's
// own objects may have been set up: the start must not crash, and the engine must work afterwards as
// after a start from main.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "MP_calc.h"
#include "sampling/MP_zoom.h"
#include "runtime/kernelthreads.h"
#include "kernels/MP_kernels.h"

namespace
{
struct StartBeforeMain
{
    StartBeforeMain() { MP_UI_Init("/static/textures/", 2); }
};
StartBeforeMain g_startBeforeMain;
} // namespace

TEST(EngineStaticStart, StartedBeforeMainTheEngineHasItsTablesAndSettings)
{
    EXPECT_EQ(MP_izoomtable[0], 0);
    EXPECT_EQ(MP_izoomtable[32768], 8192);
    EXPECT_EQ(MP_izoomtable[MP_ZOOMTABLE_SIZE - 1], 16384);
    EXPECT_EQ(MP_UI_GetShowExexcuteKernelOutput(), 1);
    EXPECT_EQ(MP_UI_GetIdealThreadCount(), 2);
    EXPECT_STREQ(MP_texturePath, "/static/textures/");
}

TEST(EngineStaticStart, StartedBeforeMainTheEngineRunsAndStartsAgain)
{
    // A pooled operation after the early start, then a second start from main, then again.
    std::vector<uint16_t> src(64 * 48 * 3, 30000), dst(16 * 12 * 3, 0);
    MP_MT_zoomPreviewPicture(src.data(), dst.data(), 16, 12, 16, 64, 48, 0, 0, 64, 48);
    EXPECT_EQ(dst[0], 30000);
    MP_UI_Init("", 2);
    dst.assign(dst.size(), 0);
    MP_MT_zoomPreviewPicture(src.data(), dst.data(), 16, 12, 16, 64, 48, 0, 0, 64, 48);
    EXPECT_EQ(dst[dst.size() - 1], 30000);
    MP_UI_Release();
}
