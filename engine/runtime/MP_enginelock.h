// The engine lock: one process-wide recursive mutex that every operation driving the task pool holds
// for its whole run (kernel dispatch, OpenCL execution, pooled renderers), on whatever thread it runs.
// The pool's records and the shared scratch tables have no lock of their own, so two driving threads
// must never interleave. Tasks never take it.
//
// The routines that free, grow or clear a shared engine buffer (the scratch buffer, the texture
// slots) and those that rewrite a shared table take it themselves, so a caller that forgets it can
// never free or rewrite memory under another thread's running operation.
#pragma once

#include <mutex>

namespace MP
{
std::recursive_mutex& EngineMutex();

// Scoped guard: blocks until the engine is free (or already held by this thread).
class EngineLock
{
public:
    EngineLock() : m_lock(EngineMutex()) {}
    EngineLock(const EngineLock&) = delete;
    EngineLock& operator=(const EngineLock&) = delete;

private:
    std::unique_lock<std::recursive_mutex> m_lock;
};

// Non-blocking guard for callers that must not wait (a preview redraw, a gallery tick): check
// ownsLock() and defer the work while the engine is busy.
class EngineTryLock
{
public:
    EngineTryLock() : m_lock(EngineMutex(), std::try_to_lock) {}
    EngineTryLock(const EngineTryLock&) = delete;
    EngineTryLock& operator=(const EngineTryLock&) = delete;
    bool ownsLock() const { return m_lock.owns_lock(); }

private:
    std::unique_lock<std::recursive_mutex> m_lock;
};

// How the operations inside a PanoramaScope treat the left and right image edges: as the engine's
// panorama setting says, joined, or apart (a picture too small to be a panorama).
enum class EPanoramaEdges
{
    Setting,
    Joined,
    Apart,
};

// Joined or apart left and right image edges for the engine operations a caller runs inside the
// scope, without touching the engine's panorama setting that other threads read. The scope holds the
// engine lock, so no other thread's operation can run while it is open; kernels ask KernelPanorama()
// instead of the setting. Scopes nest: an inner scope's Joined or Apart wins, Setting (and `false`)
// keeps what the enclosing scope asked for.
class PanoramaScope
{
public:
    explicit PanoramaScope(bool joined);
    explicit PanoramaScope(EPanoramaEdges edges);
    ~PanoramaScope();
    PanoramaScope(const PanoramaScope&) = delete;
    PanoramaScope& operator=(const PanoramaScope&) = delete;

private:
    EngineLock m_lock;
    int m_saved;
};

// True while an open PanoramaScope asks for joined edges, or while none asks for either and the
// engine's panorama setting is on.
bool KernelPanorama();

// The same for the engine's log switch: inside a quiet scope the operations the caller runs print no
// log or timing lines, while the switch other threads read stays as it is. Holds the engine lock.
class KernelOutputScope
{
public:
    KernelOutputScope();
    ~KernelOutputScope();
    KernelOutputScope(const KernelOutputScope&) = delete;
    KernelOutputScope& operator=(const KernelOutputScope&) = delete;

private:
    EngineLock m_lock;
    bool m_saved;
};

// The log switch as the running operation sees it: 0 inside a quiet KernelOutputScope, else the
// engine's switch (MP_UI_GetShowExexcuteKernelOutput).
int KernelOutput();

// Test probe: the buffer and table routines above call it with their own name while they hold the
// lock, so a test can check from a second thread that the lock is really held. Null outside tests.
using EngineLockProbe = void (*)(const char* routine);
void SetEngineLockProbe(EngineLockProbe probe);
void ProbeEngineLock(const char* routine);
} // namespace MP
