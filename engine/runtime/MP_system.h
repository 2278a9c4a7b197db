// Pieces of the system estimates that are pure arithmetic, kept apart from the system queries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace MP
{
// Total and usable memory in MB from the physical memory size in bytes: the usable share grows with
// the machine (0.5 below 8 GB up to 0.92 from 64 GB) and is never below 1024 MB.
void MemoryEstimateFromBytes(uint64_t physicalBytes, float* totalMB, float* availableMB);

// Physical memory in bytes from the text of /proc/meminfo; 0 when it holds no MemTotal line.
uint64_t PhysicalMemoryFromMeminfo(const char* text);

// Asks the kernel to back the whole 2 MB pages inside a freshly allocated large block with huge pages.
// A full-size picture buffer otherwise takes a page fault for every 4 KB on its first touch (tens of
// thousands for 24 megapixels), which on a virtual machine costs as much as the pass that touches it.
// Only advice: blocks below a few megabytes, and systems without huge pages, are left as they are.
// Returns the block.
void* AdviseHugePages(void* block, size_t bytes);

// Writes the pages of [block, block + bytes) in, as a first write would, without changing what they
// hold: other threads may fill the same block meanwhile. Memory first written costs most on a virtual
// machine whose host takes back what the guest leaves unused, and several threads writing parts of a
// block take that cost side by side. False when the system cannot (kernels before 5.14).
bool PopulatePages(void* block, size_t bytes);

// While a watch lives, the large blocks (32 MB and more) that its thread takes through malloc or
// calloc are told to it right after they are mapped and before the caller writes them, so that other
// threads can write their pages in beside the caller (PopulatePages). Watches nest; the innermost
// hears. Only the programs that link the program's own malloc (not the sanitizer builds) tell: code
// must not rely on hearing.
class CLargeBlockWatch
{
public:
    using Seen = void (*)(void* context, void* block, size_t bytes);
    CLargeBlockWatch(Seen seen, void* context);
    ~CLargeBlockWatch();
    CLargeBlockWatch(const CLargeBlockWatch&) = delete;
    CLargeBlockWatch& operator=(const CLargeBlockWatch&) = delete;

private:
    friend void NoteLargeBlock(void* block, size_t bytes) noexcept;
    Seen m_pSeen;
    void* m_pContext;
    CLargeBlockWatch* m_pOuter;
};

// The program's malloc calls this for each large block it hands out: tells the calling thread's watch.
// Must not allocate.
void NoteLargeBlock(void* block, size_t bytes) noexcept;

// The processors this process may use: those of its affinity mask (sched_getaffinity), at most as many
// as a CPU quota of its control group allows (cgroup v2 "cpu.max" of its own group and the groups above
// it; cgroup v1 "cpu.cfs_quota_us" over "cpu.cfs_period_us"), a quota's fraction rounded up; at least 1.
// The machine's processor count says nothing under `taskset -c 0,1` or in a container held to two
// processors. Read once and kept: the engine's pool and thread count are sized by it at start.
int UsableProcessorCount();

// The same from given figures, for the tests: `affinity` processors in the mask (below 1 for an
// unreadable mask, then `online` counts), and the control groups below `cgroupRoot` (the mount of
// /sys/fs/cgroup) that the text of /proc/self/cgroup names. Null texts or roots leave the quota out.
int UsableProcessorsFrom(int affinity, int online, const char* procSelfCgroup, const char* cgroupRoot);

// Processors a cgroup v2 "cpu.max" text allows ("QUOTA PERIOD", quota over period rounded up), or 0
// for no limit ("max ...", an unreadable or senseless text).
int ProcessorsFromCpuMax(const char* text);

// Whether this processor (and the system) runs AVX2 code: the hot loops that have an AVX2 form choose it
// at run time, as the build targets the base instruction set.
bool CpuHasAvx2();
} // namespace MP
