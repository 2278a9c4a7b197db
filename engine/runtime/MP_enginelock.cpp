/*
 * Keeps the state that goes with the engine lock: each thread's depth, the cancel token that
 * answers for the holder, and the scopes' overrides of the panorama and log settings. The guards
 * report entries and exits here; the outermost ones publish or withdraw the token, hand on waiting
 * values and run the hook. Pool threads cannot see the holder's thread-local token, so they read
 * its published copy, and the scope overrides are shared atomics for the same reason.
 */
#include "runtime/MP_enginelock.h"

#include <atomic>

#include "MP_calc.h"
#include "runtime/MP_enginewrites.h"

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
std::atomic<EngineLockHook> g_hook{nullptr};
// Written only under the engine lock; read by the operation's tasks while the lock is held.
std::atomic<int> g_scopeEdges{static_cast<int>(EPanoramaEdges::Setting)};
std::atomic<bool> g_scopeQuiet{false};

// How deep the calling thread holds the engine lock, and its job's cancel token.
thread_local int t_lockDepth = 0;
thread_local const CancelToken* t_jobToken = nullptr;
// The token of the job whose thread holds the engine lock (null: none, or a job without a token).
// Written by the holder only, on its way in and out.
std::atomic<const CancelToken*> g_lockedToken{nullptr};
} // namespace

void EngineLockEntered()
{
    if (t_lockDepth++ == 0)
    {
        g_lockedToken.store(t_jobToken, std::memory_order_release);
        WriteWaitingEngineValues();
        if (EngineLockHook hook = g_hook.load(std::memory_order_acquire))
            hook();
    }
}

void EngineLockLeaving()
{
    // The depth stays at 1 until the waiting values and the hook are done, so a guard taken inside
    // them goes to 2 and back without starting this again. Lowered first, such a guard would count
    // as outermost and lock the waiting list's non-recursive mutex a second time.
    if (t_lockDepth == 1)
    {
        WriteWaitingEngineValues();
        if (EngineLockHook hook = g_hook.load(std::memory_order_acquire))
            hook();
    }
    if (--t_lockDepth == 0)
        g_lockedToken.store(nullptr, std::memory_order_release);
}

void SetEngineLockHook(EngineLockHook hook)
{
    g_hook.store(hook, std::memory_order_release);
}

CancelScope::CancelScope(const CancelToken* token) : m_pSaved(t_jobToken), m_bInstalled(token != nullptr)
{
    if (!m_bInstalled)
        return;
    t_jobToken = token;
    // The lock's entry published the token of that moment, so a scope opened under the lock
    // publishes its own. Without the lock the slot belongs to another holder and is left alone.
    if (t_lockDepth > 0)
        g_lockedToken.store(token, std::memory_order_release);
}

CancelScope::~CancelScope()
{
    if (!m_bInstalled)
        return;
    t_jobToken = m_pSaved;
    if (t_lockDepth > 0)
        g_lockedToken.store(m_pSaved, std::memory_order_release);
}

bool EngineLockedHere()
{
    return t_lockDepth > 0;
}

const CancelToken* RunningCancelToken()
{
    if (t_jobToken)
        return t_jobToken;
    return g_lockedToken.load(std::memory_order_acquire);
}

PanoramaScope::PanoramaScope(bool joined)
    : PanoramaScope(joined ? EPanoramaEdges::Joined : EPanoramaEdges::Setting)
{
}

// m_lock is constructed before m_saved, so the enclosing value is read under the lock; the
// destructor restores it before m_lock lets go.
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
