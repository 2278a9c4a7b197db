#include "runtime/MP_enginelock.h"

#include <atomic>

namespace MP
{
std::recursive_mutex& EngineMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

namespace
{
std::atomic<EngineLockProbe> g_probe{nullptr};
}

void SetEngineLockProbe(EngineLockProbe probe)
{
    g_probe.store(probe, std::memory_order_release);
}

void ProbeEngineLock(const char* routine)
{
    if (EngineLockProbe probe = g_probe.load(std::memory_order_acquire))
        probe(routine);
}
} // namespace MP
