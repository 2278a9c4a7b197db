// Time stamps, the memory, disk and parallel-job estimates, and the processors the process may use.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>
#include <sys/mman.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "MP_calc.h"
#include "runtime/MP_system.h"
#include "runtime/kernelthreads.h"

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

// The engine's pool sizes itself by the processors the process may use: its affinity mask, capped by
// the CPU quota of its control groups, read here from fixture files instead of the machine's.
class UsableProcessors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/halvero-cgroup-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Writes `text` into the file at `relative` below the fixture root, making its folders.
    void Write(const std::string& relative, const std::string& text)
    {
        const std::filesystem::path path = std::filesystem::path(root) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    std::string root;
};

TEST_F(UsableProcessors, CpuMaxTextGivesTheQuotaRoundedUp)
{
    const struct
    {
        const char* text;
        int expected; // 0: no limit
    } cases[] = {
        {"max 100000\n", 0},   {"200000 100000\n", 2}, {"150000 100000\n", 2}, {"100001 100000", 2},
        {"50000 100000\n", 1}, {"100000 100000", 1},   {"400000 50000\n", 8},  {"200000\n", 2},
        {"0 100000\n", 0},     {"-1 100000\n", 0},     {"100000 0\n", 0},      {"", 0},
        {"unlimited\n", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MP::ProcessorsFromCpuMax(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(MP::ProcessorsFromCpuMax(nullptr), 0);
}

TEST_F(UsableProcessors, AffinityMaskCappedByTheTightestQuotaAbove)
{
    // cgroup v2: a quota of 1.5 processors on the process's group, a tighter one two levels up, none
    // in between; v1: a CFS quota of 2.5 processors.
    Write("user.slice/cpu.max", "max 100000\n");
    Write("user.slice/build.scope/cpu.max", "150000 100000\n");
    Write("tight/cpu.max", "100000 100000\n");
    Write("tight/mid/cpu.max", "max 100000\n");
    Write("tight/mid/leaf/cpu.max", "300000 100000\n");
    Write("cpu,cpuacct/docker/x/cpu.cfs_quota_us", "250000\n");
    Write("cpu,cpuacct/docker/x/cpu.cfs_period_us", "100000\n");
    Write("cpu,cpuacct/free/cpu.cfs_quota_us", "-1\n");
    Write("cpu,cpuacct/free/cpu.cfs_period_us", "100000\n");
    Write("container/cpu.max", "200000 100000\n");
    const struct
    {
        const char* what;
        int affinity;
        int online;
        const char* cgroup; // text of /proc/self/cgroup; null: no quota looked at
        const char* under;  // the cgroup mount inside the fixture
        int expected;
    } cases[] = {
        {"taskset -c 0,1 on eight processors", 2, 8, nullptr, "", 2},
        {"mask unreadable: the online processors", 0, 8, nullptr, "", 8},
        {"no processor at all counts as one", 0, 0, nullptr, "", 1},
        {"v2 quota 1.5 under a mask of 8", 8, 8, "0::/user.slice/build.scope\n", "", 2},
        {"v2 quota above the mask", 1, 8, "0::/user.slice/build.scope\n", "", 1},
        {"v2: the tightest of the groups above", 8, 8, "0::/tight/mid/leaf\n", "", 1},
        {"v2 without any quota", 6, 8, "0::/user.slice\n", "", 6},
        {"v2 group missing below the mount", 6, 8, "0::/gone/away\n", "", 6},
        {"v2 in a container: its own group at the mount", 8, 8, "0::/\n", "container", 2},
        {"v2 host path not under the container's mount", 8, 8, "0::/system.slice/x.scope\n", "container", 2},
        {"v1 CFS quota 2.5", 8, 8, "12:memory:/docker/x\n4:cpu,cpuacct:/docker/x\n0::/\n", "", 3},
        {"v1 quota -1: none", 4, 8, "4:cpu,cpuacct:/free\n", "", 4},
        {"a path climbing out is ignored", 8, 8, "0::/../container\n", "", 8},
    };
    for (const auto& c : cases)
    {
        const std::string mount = *c.under ? root + "/" + c.under : root;
        EXPECT_EQ(
            MP::UsableProcessorsFrom(c.affinity, c.online, c.cgroup, c.cgroup ? mount.c_str() : nullptr),
            c.expected)
            << c.what;
    }
}

// Threads of this process.
int ProcessThreads()
{
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        n += entry.is_directory() ? 1 : 0;
    return n;
}

// Run by the test below in a process of its own under taskset: the first fan-out starts the pool.
TEST(UsableProcessorsChild, PoolStartsOneWorkerFewerThanTheUsableProcessors)
{
    if (!getenv("HALVERO_TEST_POOL_CHILD"))
        GTEST_SKIP() << "run by StartedUnderTaskset";
    // ThreadSanitizer's runtime starts a thread of its own along with a program's first thread: one
    // started and joined before the count keeps it out of the pool's workers.
    std::thread([] {}).join();
    const int before = ProcessThreads();
    TaskFuncParams tp;
    C_AddTask([](TaskFuncParams) {}, tp);
    C_WaitTasks();
    std::printf("usable=%d workers=%d\n", MP::UsableProcessorCount(), ProcessThreads() - before);
}

TEST(UsableProcessorsChild, StartedUnderTasksetTheWorkersFollowTheMask)
{
    if (getenv("HALVERO_TEST_POOL_CHILD"))
        GTEST_SKIP();
    // The first two processors this process may use.
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    std::string cpus;
    for (int c = 0, taken = 0; c < CPU_SETSIZE && taken < 2; ++c)
        if (CPU_ISSET(c, &set))
            cpus += (taken++ ? "," : "") + std::to_string(c);
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = 0;
    const std::string command = "HALVERO_TEST_POOL_CHILD=1 taskset -c " + cpus + " '" + self +
                                "' --gtest_filter=UsableProcessorsChild.PoolStarts* 2>&1";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, child)) > 0;)
        out.append(buffer, n);
    ASSERT_EQ(pclose(child), 0) << out;
    int usable = 0, workers = 0;
    const size_t at = out.find("usable=");
    ASSERT_NE(at, std::string::npos) << out;
    ASSERT_EQ(std::sscanf(out.c_str() + at, "usable=%d workers=%d", &usable, &workers), 2) << out;
    // Two processors (fewer under a tighter quota): one worker beside the driver, not the machine's
    // count less one.
    EXPECT_GE(usable, 1);
    EXPECT_LE(usable, 2);
    EXPECT_EQ(workers, 1) << out;
}

// Pages written in by PopulatePages are resident afterwards and keep what they held; a block that does
// not start on a page is taken from its page on.
TEST(EngineMemory, PopulatePagesMakesPagesResidentAndKeepsThem)
{
    const size_t page = 4096, bytes = 64 * page;
    void* mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    unsigned char* block = static_cast<unsigned char*>(mapping);
    // Two pages written before, the rest never touched.
    block[3 * page + 17] = 0xA5;
    block[40 * page] = 0x5A;
    std::vector<unsigned char> resident(bytes / page);
    ASSERT_EQ(mincore(block, bytes, resident.data()), 0);
    size_t before = 0;
    for (unsigned char r : resident)
        before += r & 1;
    EXPECT_LT(before, resident.size());
    if (!MP::PopulatePages(block + 100, bytes - 100))
    {
        munmap(mapping, bytes);
        GTEST_SKIP() << "this kernel cannot write pages in (before 5.14)";
    }
    ASSERT_EQ(mincore(block, bytes, resident.data()), 0);
    for (size_t i = 0; i < resident.size(); ++i)
        EXPECT_EQ(resident[i] & 1, 1) << "page " << i;
    EXPECT_EQ(block[3 * page + 17], 0xA5);
    EXPECT_EQ(block[40 * page], 0x5A);
    size_t nonZero = 0;
    for (size_t i = 0; i < bytes; ++i)
        nonZero += block[i] != 0;
    EXPECT_EQ(nonZero, 2u);
    EXPECT_TRUE(MP::PopulatePages(nullptr, 0));
    munmap(mapping, bytes);
}
} // namespace
