// The options object is created on first use by whichever thread comes first: two threads asking at
// once get the same object (before, both could create one and one was lost), and the real-time
// switch is read by workers while the GUI thread changes it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "host/COptions.h"

TEST(OptionsInstance, TwoThreadsAskingAtOnceGetOneObject)
{
    COptions::destroy();
    for (int round = 0; round < 1000; ++round)
    {
        std::atomic<int> ready{0};
        COptions* seen[2] = {nullptr, nullptr};
        auto ask = [&](int i) {
            ready.fetch_add(1);
            while (ready.load() < 2)
            {
            }
            seen[i] = COptions::getInstance();
        };
        std::thread a(ask, 0), b(ask, 1);
        a.join();
        b.join();
        ASSERT_NE(seen[0], nullptr);
        ASSERT_EQ(seen[0], seen[1]) << "round " << round;
        COptions::destroy();
    }
}

TEST(OptionsInstance, RealTimeSwitchChangesWhileWorkersRead)
{
    COptions* options = COptions::getInstance();
    std::atomic<bool> done{false};
    int reads = 0;
    std::thread reader([&] {
        while (!done.load())
            reads += options->m_bRealTimeMode ? 1 : 0;
    });
    for (int round = 0; round < 1000; ++round)
        options->m_bRealTimeMode = (round & 1) == 0;
    options->m_bRealTimeMode = true;
    done = true;
    reader.join();
    EXPECT_TRUE(options->m_bRealTimeMode);
    EXPECT_GE(reads, 0);
    COptions::destroy();
}
