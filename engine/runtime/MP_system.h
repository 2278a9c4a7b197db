// Pieces of the system estimates that are pure arithmetic, kept apart from the system queries.
#pragma once

#include <cstdint>

namespace MP
{
// Total and usable memory in MB from the physical memory size in bytes: the usable share grows with
// the machine (0.5 below 8 GB up to 0.92 from 64 GB) and is never below 1024 MB.
void MemoryEstimateFromBytes(uint64_t physicalBytes, float* totalMB, float* availableMB);

// Physical memory in bytes from the text of /proc/meminfo; 0 when it holds no MemTotal line.
uint64_t PhysicalMemoryFromMeminfo(const char* text);
} // namespace MP
