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
