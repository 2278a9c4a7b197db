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
std::atomic<int> g_scopeEdges{static_cast<int>(EPanoramaEdges::Setting)};
std::atomic<bool> g_scopeQuiet{false};
} // namespace

PanoramaScope::PanoramaScope(bool joined)
    : PanoramaScope(joined ? EPanoramaEdges::Joined : EPanoramaEdges::Setting)
{
}

PanoramaScope::PanoramaScope(EPanoramaEdges edges) : m_saved(g_scopeEdges.load(std::memory_order_relaxed))
{
    if (edges != EPanoramaEdges::Setting)
        g_scopeEdges.store(static_cast<int>(edges), std::memory_order_relaxed);
}

PanoramaScope::~PanoramaScope()
{
    g_scopeEdges.store(m_saved, std::memory_order_relaxed);
}

bool KernelPanorama()
{
    const int edges = g_scopeEdges.load(std::memory_order_relaxed);
    if (edges == static_cast<int>(EPanoramaEdges::Joined))
        return true;
    if (edges == static_cast<int>(EPanoramaEdges::Apart))
        return false;
    return MP_UI_GetPanoramaMode() != 0;
}

KernelOutputScope::KernelOutputScope() : m_saved(g_scopeQuiet.load(std::memory_order_relaxed))
{
    g_scopeQuiet.store(true, std::memory_order_relaxed);
}

KernelOutputScope::~KernelOutputScope()
{
    g_scopeQuiet.store(m_saved, std::memory_order_relaxed);
}

int KernelOutput()
{
    return g_scopeQuiet.load(std::memory_order_relaxed) ? 0 : MP_UI_GetShowExexcuteKernelOutput();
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
