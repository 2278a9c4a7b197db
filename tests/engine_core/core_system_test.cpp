// Time stamps and the memory, disk and parallel-job estimates.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/statvfs.h>

#include "MP_calc.h"
#include "runtime/MP_system.h"

namespace
{
TEST(EngineTime, StopwatchAndStampsMeasureMilliseconds)
{
    MP_UI_SetTime();
    const double stamp = MP_UI_GetActualTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const double sinceStamp = MP_UI_CalcTimeDifference(stamp);
    const double sinceStart = MP_UI_GetTimeDifference();
    EXPECT_GE(sinceStamp, 29.0);
    EXPECT_GE(sinceStart, sinceStamp - 1.0);
    EXPECT_LT(sinceStart, 30000.0);
    // Differences never run backwards.
    const double later = MP_UI_CalcTimeDifference(stamp);
    EXPECT_GE(later, sinceStamp);
}

struct MemoryCase
{
    uint64_t bytes;
    float total;
    float available;
};

TEST(EngineEstimates, MemoryShareGrowsWithTheMachine)
{
    const uint64_t MB = 1048576;
    const MemoryCase cases[] = {
        {512 * MB, 512.0f, 1024.0f}, // never below 1024
        {2048 * MB, 2048.0f, 1024.0f},
        {4096 * MB, 4096.0f, 2048.0f},
        {8191 * MB, 8191.0f, 8191.0f * 0.5f},
        {8192 * MB, 8192.0f, 8192.0f * 0.65f},
        {16384 * MB, 16384.0f, 16384.0f * 0.75f},
        {32768 * MB, 32768.0f, 32768.0f * 0.85f},
        {65535 * MB, 65535.0f, 65535.0f * 0.85f},
        {65536 * MB, 65536.0f, 65536.0f * 0.92f},
        {1048576 * MB, 1048576.0f, 1048576.0f * 0.92f}, // a terabyte: beyond 32-bit byte counts
    };
    for (const MemoryCase& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        float total = 0, available = 0;
        MP::MemoryEstimateFromBytes(c.bytes, &total, &available);
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(available, c.available);
    }
}

TEST(EngineEstimates, PhysicalMemoryFromMeminfoText)
{
    EXPECT_EQ(MP::PhysicalMemoryFromMeminfo("MemTotal:       32791232 kB\nMemFree:  100 kB\n"),
              32791232ull * 1024);
    EXPECT_EQ(MP::PhysicalMemoryFromMeminfo("MemFree: 100 kB\nMemTotal: 8000000000 kB\n"), 8000000000ull * 1024);
    EXPECT_EQ(MP::PhysicalMemoryFromMeminfo("MemFree: 100 kB\n"), 0u);
    EXPECT_EQ(MP::PhysicalMemoryFromMeminfo("MemTotal: kB\n"), 0u);
    EXPECT_EQ(MP::PhysicalMemoryFromMeminfo("XMemTotal: 5 kB\n"), 0u);
    EXPECT_EQ(MP::PhysicalMemoryFromMeminfo(""), 0u);
    EXPECT_EQ(MP::PhysicalMemoryFromMeminfo(nullptr), 0u);
}

TEST(EngineEstimates, MemoryInformationUsesThisMachine)
{
    std::ifstream in("/proc/meminfo");
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    unsigned long long kb = 0;
    ASSERT_EQ(sscanf(text.str().c_str(), "MemTotal: %llu kB", &kb), 1);

    float total = 0, available = 0;
    MP_UI_GetMemoryInformation(&total, &available);
    float expectedTotal = 0, expectedAvailable = 0;
    MP::MemoryEstimateFromBytes(kb * 1024, &expectedTotal, &expectedAvailable);
    EXPECT_EQ(total, expectedTotal);
    EXPECT_EQ(available, expectedAvailable);
    EXPECT_GT(total, 0.0f);
    MP_UI_GetMemoryInformation(nullptr, nullptr); // null results are skipped
}

TEST(EngineEstimates, DiskSpaceOfThisMachine)
{
    struct statvfs st;
    ASSERT_EQ(statvfs("/", &st), 0);
    const double expectedTotal =
        static_cast<double>(static_cast<uint64_t>(st.f_frsize) * st.f_blocks) / 1024.0 / 1048576.0;

    double total = 0, free = 0;
    MP_UI_GetDiskSpaceInformationInGB("/", &total, &free);
    EXPECT_EQ(total, expectedTotal);
    EXPECT_GE(free, 0.0);
    EXPECT_LE(free, total);

    const char* failing[] = {"/no/such/folder/anywhere", ""};
    for (const char* path : failing)
    {
        total = free = 0;
        MP_UI_GetDiskSpaceInformationInGB(path, &total, &free);
        EXPECT_EQ(total, -1.0) << path;
        EXPECT_EQ(free, -1.0) << path;
    }
    total = free = 0;
    MP_UI_GetDiskSpaceInformationInGB(nullptr, &total, &free);
    EXPECT_EQ(total, -1.0);
    EXPECT_EQ(free, -1.0);
}

struct ThreadsCase
{
    int w, h, bpp;
    int expected;
};

TEST(EngineEstimates, PossibleThreadsFromMemorySize)
{
    const ThreadsCase cases[] = {
        {6000, 4000, 0, 32},       // only the 64 KiB margin: every count fits
        {100, 100, 6, 32},         // small images: all 32
        {INT_MAX, INT_MAX, INT_MAX, 1}, // beyond 64 bits: not even two
        {1 << 30, 1 << 30, 8, 1},  // two of them exceed the address space
        {-1, 100, 6, 1},           // no image
        {100, 100, -6, 1},
    };
    for (const ThreadsCase& c : cases)
        EXPECT_EQ(MP_UI_getPossibleThreadsFromMemorySize(c.w, c.h, c.bpp), c.expected)
            << c.w << " x " << c.h << " x " << c.bpp;
}

// When the programs restart themselves with the C library asking for huge pages, and with what.
TEST(EngineEstimates, HugePageRestartOnlyWhereBlocksMustAsk)
{
    struct Case
    {
        const char* mode;
        const char* tunables;
        const char* expected; // "" for no restart
    };
    const Case cases[] = {
        {"always [madvise] never\n", nullptr, "glibc.malloc.hugetlb=1"},
        {"always [madvise] never\n", "", "glibc.malloc.hugetlb=1"},
        // Settings of the user's are kept in front.
        {"always [madvise] never\n", "glibc.malloc.arena_max=2",
         "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        // Already asked for, also turned off on purpose: no restart, so none in a loop either.
        {"always [madvise] never\n", "glibc.malloc.hugetlb=1", ""},
        {"always [madvise] never\n", "glibc.malloc.hugetlb=0", ""},
        {"[always] madvise never\n", nullptr, ""},
        {"always madvise [never]\n", nullptr, ""},
        {"", nullptr, ""}, // no such file
    };
    for (const Case& c : cases)
        EXPECT_EQ(MP::HugePageTunables(c.mode, c.tunables), c.expected)
            << c.mode << " / " << (c.tunables ? c.tunables : "(unset)");
}
} // namespace
