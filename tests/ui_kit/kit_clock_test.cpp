// The widget kit's clock without a test's source: the engine's clock, in milliseconds.
#include <QThread>

#include <gtest/gtest.h>

#include "kit/CKitClock.h"

TEST(KitClock, TheEnginesClockCountsMilliseconds)
{
    GUI::CKitClock::SetSource({});
    const double start = GUI::CKitClock::Now();
    QThread::msleep(50);
    const double elapsed = GUI::CKitClock::Now() - start;
    EXPECT_GE(elapsed, 49.0);
    // A loaded machine may sleep longer, never a thousand times as long.
    EXPECT_LT(elapsed, 5000.0);
}
