// How much memory this process can still take: what a document's header claims is held against it
// before anything is allocated. The least of
//   - the available memory and free swap the kernel reports ("MemAvailable" and "SwapFree" of
//     /proc/meminfo), but no more than the machine's physical memory (sysconf): a document that only
//     fits into swap is not one the machine can work on;
//   - the room left under the memory limit of the process's control group (cgroup v2 "memory.max"
//     less "memory.current", or v1 "memory.limit_in_bytes" less "memory.usage_in_bytes"): inside a
//     container /proc/meminfo and sysconf tell the host's memory, not the container's;
//   - the room left under the address-space and data-segment limits (RLIMIT_AS, RLIMIT_DATA).
#pragma once

#include <QString>

namespace MachineMemory
{
// Bytes; -1 when none of the sources can be read.
qint64 Available();

// Tests: /proc and /sys read below this folder ("ROOT/proc/meminfo", "ROOT/proc/self/cgroup",
// "ROOT/sys/fs/cgroup/...") and this physical memory instead of the machine's (-1: none); an empty
// root goes back to the machine's own.
void SetSourcesForTesting(const QString& root, qint64 physicalBytes);
} // namespace MachineMemory
