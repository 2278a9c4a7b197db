#include "runtime/MP_enginelock.h"

#include <atomic>

#include "MP_calc.h"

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
// Written only under the engine lock; read by the operation's tasks while the lock is held.
std::atomic<bool> g_scopePanorama{false};
} // namespace

PanoramaScope::PanoramaScope(bool joined) : m_saved(g_scopePanorama.load(std::memory_order_relaxed))
{
    g_scopePanorama.store(m_saved || joined, std::memory_order_relaxed);
}

PanoramaScope::~PanoramaScope()
{
    g_scopePanorama.store(m_saved, std::memory_order_relaxed);
}

bool KernelPanorama()
{
    return MP_UI_GetPanoramaMode() != 0 || g_scopePanorama.load(std::memory_order_relaxed);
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
