// Every painting entry point waits for the engine lock: an operation started while another thread holds
// it returns only after that thread has let go.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "paint_support.h"
#include "runtime/MP_enginelock.h"

// This file's own names, apart from those of the files it shares a unity batch with.
namespace paint_lock_test
{

using namespace ptest;

namespace
{
class PaintLock : public PaintTest
{
};

// Runs op while a second thread holds the engine lock for a while; true when op ended after the
// holder had let go.
bool HeldBack(const std::function<void()>& op)
{
    std::atomic<bool> holding{false};
    std::atomic<bool> released{false};
    std::thread holder([&] {
        MP::EngineLock lock;
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        released = true;
    });
    while (!holding)
        std::this_thread::yield();
    op();
    const bool after = released;
    holder.join();
    return after;
}
} // namespace

TEST_F(PaintLock, OperationsWaitForTheEngine)
{
    MP_UI_SetIdealThreadCount(2);
    const Image img = ColourChart(8);
    const int w = 48, h = 16;
    Mask mask(w * h, 0);
    EXPECT_TRUE(HeldBack([&] { MP_UI_CalcSPBrush(2, 10, 10, w, h, img.data(), 0.02f, 1.0f, 0.5f, 0.0f); }));
    EXPECT_TRUE(HeldBack([&] { MP_UI_AddSPBrushToMask(10, 10, w, h, mask.data()); }));
    EXPECT_TRUE(HeldBack([&] { EXPECT_EQ(MP_UI_CreateMaskAtPos(1, 0, 4, 4, w, h, 0.3f, mask.data(), img.data()), 0); }));
    EXPECT_TRUE(HeldBack([&] { MP_UI_FillMaskAtPos(4, 4, w, h, mask.data(), 30000); }));
    Image result(img.size(), 0);
    MP_SP_DATA d;
    d.iImageWidth = d.iMaskWidth = w;
    d.iImageHeight = d.iMaskHeight = h;
    d.pSourceImage = d.pHDRImage = img.data();
    d.pResultImage = result.data();
    d.apStandardMask[10] = mask.data();
    d.aiStandardActive[10] = 1;
    d.afStandardIntensity[10] = 1.0f;
    EXPECT_TRUE(HeldBack([&] { EXPECT_EQ(MP_UI_CalcSPEffects(&d), 0); }));
    EXPECT_TRUE(HeldBack([] { MP_UI_ReleaseCreateMaskBuffer(); }));
}
} // namespace paint_lock_test
