// Time stamps and the estimates of disk space, memory and parallel jobs, from this machine's own
// figures. Every size is computed in 64 bits.
#include "MP_calc.h"
#include "runtime/MP_system.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

std::string HugePageTunables(const char* thpMode, const char* tunables)
{
    // Only "[madvise]" leaves large blocks without huge pages unless they ask; "[always]" gives them
    // anyway and "[never]" not at all.
    if (!thpMode || !strstr(thpMode, "[madvise]"))
        return std::string();
    if (tunables && strstr(tunables, "glibc.malloc.hugetlb"))
        return std::string();
    std::string value = tunables && *tunables ? std::string(tunables) + ":" : std::string();
    return value + "glibc.malloc.hugetlb=1";
}

void RestartWithHugePageMalloc(char** argv)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers bring their own allocator; the C library's setting would change nothing.
    (void)argv;
#else
    if (!argv || !argv[0] || getenv("HALVERO_HUGEPAGES"))
        return;
    char mode[128] = {0};
    if (FILE* f = fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r"))
    {
        const size_t n = fread(mode, 1, sizeof mode - 1, f);
        mode[n] = 0;
        fclose(f);
    }
    const std::string value = HugePageTunables(mode, getenv("GLIBC_TUNABLES"));
    if (value.empty())
        return;
    if (setenv("GLIBC_TUNABLES", value.c_str(), 1) != 0 || setenv("HALVERO_HUGEPAGES", "1", 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    // Not restarted: carry on as we are.
#endif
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
