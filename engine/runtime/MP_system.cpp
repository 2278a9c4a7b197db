// Time stamps and the estimates of disk space, memory and parallel jobs, from this machine's own
// figures. Every size is computed in 64 bits.
#include "MP_calc.h"
#include "runtime/MP_system.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sched.h>
#include <unistd.h>

#include <sys/mman.h>
#include <sys/statvfs.h>

// ---------------------------------------------------------------------------------------------------
// Time: stamps are ticks of the steady clock, so differences never run backwards.

namespace
{
constexpr double kTicksPerSecond =
    static_cast<double>(std::chrono::steady_clock::period::den) / std::chrono::steady_clock::period::num;

int64_t Ticks()
{
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

std::atomic<int64_t> g_time{0};
} // namespace

void MP_UI_SetTime()
{
    g_time.store(Ticks(), std::memory_order_relaxed);
}

double MP_UI_GetTimeDifference()
{
    const int64_t then = g_time.load(std::memory_order_relaxed);
    return static_cast<double>(Ticks() - then) / kTicksPerSecond * 1000.0;
}

double MP_UI_GetActualTime()
{
    return static_cast<double>(Ticks());
}

double MP_UI_CalcTimeDifference(double stamp)
{
    return (static_cast<double>(Ticks()) - stamp) / kTicksPerSecond * 1000.0;
}

// ---------------------------------------------------------------------------------------------------
// Disk

void MP_UI_GetDiskSpaceInformationInGB(const char* path, double* totalGB, double* freeGB)
{
    double total = -1.0;
    double free = -1.0;
    struct statvfs st;
    if (path && statvfs(path, &st) == 0)
    {
        const uint64_t fragment = st.f_frsize;
        total = static_cast<double>(fragment * static_cast<uint64_t>(st.f_blocks)) / 1024.0 / 1048576.0;
        // All free blocks, also those reserved for the superuser.
        free = static_cast<double>(fragment * static_cast<uint64_t>(st.f_bfree)) / 1024.0 / 1048576.0;
    }
    if (totalGB)
        *totalGB = total;
    if (freeGB)
        *freeGB = free;
}

// ---------------------------------------------------------------------------------------------------
// Memory

namespace MP
{
void MemoryEstimateFromBytes(uint64_t physicalBytes, float* totalMB, float* availableMB)
{
    const float total = static_cast<float>(static_cast<double>(physicalBytes) / 1048576.0);
    float share = 0.5f;
    if (total >= 65536.0f)
        share = 0.92f;
    else if (total >= 32768.0f)
        share = 0.85f;
    else if (total >= 16384.0f)
        share = 0.75f;
    else if (total >= 8192.0f)
        share = 0.65f;
    float available = total * share;
    if (available < 1024.0f)
        available = 1024.0f;
    if (totalMB)
        *totalMB = total;
    if (availableMB)
        *availableMB = available;
}

uint64_t PhysicalMemoryFromMeminfo(const char* text)
{
    if (!text)
        return 0;
    const char* line = strstr(text, "MemTotal:");
    if (!line || (line != text && line[-1] != '\n'))
        return 0;
    char* end = nullptr;
    const unsigned long long kb = strtoull(line + 9, &end, 10);
    if (end == line + 9)
        return 0;
    uint64_t bytes = 0;
    if (__builtin_mul_overflow(static_cast<uint64_t>(kb), uint64_t{1024}, &bytes))
        return 0;
    return bytes;
}

void* AdviseHugePages(void* block, size_t bytes)
{
    constexpr uintptr_t kHuge = uintptr_t{2} << 20;
    if (!block || bytes < 2 * kHuge)
        return block;
    const uintptr_t first = (reinterpret_cast<uintptr_t>(block) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kHuge - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    return block;
}

bool PopulatePages(void* block, size_t bytes)
{
    constexpr uintptr_t kPage = 4096;
    if (!block || bytes == 0)
        return true;
    const uintptr_t first = reinterpret_cast<uintptr_t>(block) & ~(kPage - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(block) + bytes;
    return madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE) == 0;
}

namespace
{
thread_local CLargeBlockWatch* t_pWatch = nullptr;
} // namespace

CLargeBlockWatch::CLargeBlockWatch(Seen seen, void* context)
    : m_pSeen(seen), m_pContext(context), m_pOuter(t_pWatch)
{
    t_pWatch = this;
}

CLargeBlockWatch::~CLargeBlockWatch()
{
    t_pWatch = m_pOuter;
}

void NoteLargeBlock(void* block, size_t bytes) noexcept
{
    if (CLargeBlockWatch* watch = t_pWatch)
        if (block && watch->m_pSeen)
            watch->m_pSeen(watch->m_pContext, block, bytes);
}

namespace
{
// A small text file whole (the cgroup files hold a line); empty when it cannot be read.
std::string SmallFileText(const std::string& path)
{
    std::string text;
    if (FILE* f = fopen(path.c_str(), "r"))
    {
        char buffer[4096];
        const size_t n = fread(buffer, 1, sizeof buffer - 1, f);
        fclose(f);
        text.assign(buffer, n);
    }
    return text;
}

// Whole number at the start of the text (after blanks), or false.
bool LeadingNumber(const char* text, long long* value)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    char* end = nullptr;
    const long long v = strtoll(text, &end, 10);
    if (end == text)
        return false;
    *value = v;
    return true;
}

// Processors a quota allows: quota / period rounded up; 0 for none.
int QuotaProcessors(long long quota, long long period)
{
    if (quota <= 0 || period <= 0)
        return 0;
    const long long n = quota / period + (quota % period != 0 ? 1 : 0);
    return static_cast<int>(std::min<long long>(n, 1 << 20));
}

// The tightest limit of the group at `folder` and the groups above it up to `root`; `read` gives the
// processors one group's files allow (0 for none).
template <class Read> int TightestUpwards(const std::string& root, std::string group, Read read)
{
    int tightest = 0;
    for (;;)
    {
        const int n = read(root + group);
        if (n > 0 && (tightest == 0 || n < tightest))
            tightest = n;
        if (group.empty() || group == "/")
            break;
        const size_t slash = group.find_last_of('/');
        group = slash == std::string::npos ? std::string() : group.substr(0, slash);
    }
    return tightest;
}

// The CPU quota of the process's control groups in processors, 0 for none: the cgroup v2 group
// ("0::PATH") with its cpu.max files, else a cgroup v1 group of the "cpu" controller with its CFS
// quota and period.
int CgroupQuotaProcessors(const char* procSelfCgroup, const char* cgroupRoot)
{
    if (!procSelfCgroup || !cgroupRoot)
        return 0;
    const std::string root = cgroupRoot;
    int v1 = 0;
    const char* line = procSelfCgroup;
    while (*line)
    {
        const char* end = strchr(line, '\n');
        const std::string entry(line, end ? static_cast<size_t>(end - line) : strlen(line));
        line = end ? end + 1 : line + entry.size();
        const size_t first = entry.find(':');
        const size_t second = first == std::string::npos ? std::string::npos : entry.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string controllers = entry.substr(first + 1, second - first - 1);
        const std::string path = entry.substr(second + 1);
        if (path.empty() || path[0] != '/' || path.find("/..") != std::string::npos)
            continue;
        if (entry.compare(0, first, "0") == 0 && controllers.empty())
        {
            const int n =
                TightestUpwards(root, path == "/" ? std::string() : path,
                                [](const std::string& folder)
                                { return ProcessorsFromCpuMax(SmallFileText(folder + "/cpu.max").c_str()); });
            if (n > 0)
                return n;
            continue;
        }
        // cgroup v1: the "cpu" controller, mounted under its list's name ("cpu,cpuacct") or its own.
        bool cpu = false;
        for (size_t at = 0; at <= controllers.size();)
        {
            const size_t comma = controllers.find(',', at);
            const size_t stop = comma == std::string::npos ? controllers.size() : comma;
            cpu = cpu || controllers.compare(at, stop - at, "cpu") == 0;
            at = stop + 1;
        }
        if (!cpu)
            continue;
        for (const std::string& mount : {root + "/" + controllers, root + "/cpu"})
        {
            const int n = TightestUpwards(
                mount, path == "/" ? std::string() : path,
                [](const std::string& folder)
                {
                    long long quota = 0, period = 0;
                    if (!LeadingNumber(SmallFileText(folder + "/cpu.cfs_quota_us").c_str(), &quota) ||
                        !LeadingNumber(SmallFileText(folder + "/cpu.cfs_period_us").c_str(), &period))
                        return 0;
                    return QuotaProcessors(quota, period);
                });
            if (n > 0)
            {
                v1 = n;
                break;
            }
        }
    }
    return v1;
}

// Processors in this process's affinity mask, 0 when it cannot be read (masks for more than 1024
// processors included).
int AffinityProcessors()
{
    for (int processors = CPU_SETSIZE; processors <= (1 << 16); processors *= 2)
    {
        cpu_set_t* set = CPU_ALLOC(processors);
        if (!set)
            return 0;
        const size_t bytes = CPU_ALLOC_SIZE(processors);
        CPU_ZERO_S(bytes, set);
        const int result = sched_getaffinity(0, bytes, set);
        const int count = result == 0 ? CPU_COUNT_S(bytes, set) : 0;
        CPU_FREE(set);
        if (result == 0)
            return count;
        if (errno != EINVAL)
            return 0;
    }
    return 0;
}
} // namespace

int ProcessorsFromCpuMax(const char* text)
{
    if (!text)
        return 0;
    long long quota = 0, period = 100000;
    if (!LeadingNumber(text, &quota))
        return 0; // "max": no limit
    const char* rest = text;
    while (*rest == ' ' || *rest == '\t')
        ++rest;
    while (*rest && *rest != ' ' && *rest != '\t' && *rest != '\n')
        ++rest;
    if (*rest == ' ' || *rest == '\t')
        LeadingNumber(rest, &period);
    return QuotaProcessors(quota, period);
}

int UsableProcessorsFrom(int affinity, int online, const char* procSelfCgroup, const char* cgroupRoot)
{
    int n = affinity > 0 ? affinity : online;
    n = std::max(1, n);
    const int quota = CgroupQuotaProcessors(procSelfCgroup, cgroupRoot);
    if (quota > 0)
        n = std::min(n, quota);
    return n;
}

int UsableProcessorCount()
{
    static const int count = []
    {
        const long online = sysconf(_SC_NPROCESSORS_ONLN);
        const std::string groups = SmallFileText("/proc/self/cgroup");
        return UsableProcessorsFrom(AffinityProcessors(), online > 0 ? static_cast<int>(online) : 1,
                                    groups.c_str(), "/sys/fs/cgroup");
    }();
    return count;
}

bool CpuHasAvx2()
{
    static const bool has = []
    {
        // Static initialisers may run before the compiler library's own processor probe.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
} // namespace MP

void MP_UI_GetMemoryInformation(float* totalMB, float* availableMB)
{
    // Written first, so a failed query still leaves usable figures.
    if (totalMB)
        *totalMB = 4095.0f;
    if (availableMB)
        *availableMB = 2047.0f;

    FILE* f = fopen("/proc/meminfo", "r");
    if (!f)
        return;
    char text[8192];
    const size_t n = fread(text, 1, sizeof(text) - 1, f);
    fclose(f);
    text[n] = '\0';
    const uint64_t bytes = MP::PhysicalMemoryFromMeminfo(text);
    if (bytes == 0)
        return;
    MP::MemoryEstimateFromBytes(bytes, totalMB, availableMB);
}

// ---------------------------------------------------------------------------------------------------
// Parallel jobs

namespace
{
// One block of the size, mapped and given back at once: the request the C library makes of the
// system for a block this large, without the allocator's bookkeeping (which under the sanitizers
// writes a shadow of every probe, a large part of a bracket load's time in the sanitizer builds).
bool CanAllocate(uint64_t bytes)
{
    if (bytes > static_cast<uint64_t>(PTRDIFF_MAX))
        return false;
    void* p = mmap(nullptr, static_cast<size_t>(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return false;
    munmap(p, static_cast<size_t>(bytes));
    return true;
}
} // namespace

int MP_UI_getPossibleThreadsFromMemorySize(int width, int height, int bytesPerPixel)
{
    // A negative size describes no image; it gets the most careful answer.
    if (width < 0 || height < 0 || bytesPerPixel < 0)
        return 1;
    uint64_t image = 0;
    if (__builtin_mul_overflow(static_cast<uint64_t>(width), static_cast<uint64_t>(height), &image) ||
        __builtin_mul_overflow(image, static_cast<uint64_t>(bytesPerPixel), &image))
        return 1;
    int possible = 1;
    for (int k = 2; k <= 32; ++k)
    {
        uint64_t bytes = 0;
        if (__builtin_mul_overflow(static_cast<uint64_t>(k), image, &bytes) ||
            __builtin_add_overflow(bytes, uint64_t{65536}, &bytes) || !CanAllocate(bytes))
            break;
        possible = k;
    }
    return possible;
}
