// The engine lock: one process-wide recursive mutex that every operation driving the task pool holds
// for its whole run (kernel dispatch, OpenCL execution, pooled renderers), on whatever thread it runs.
// The pool's records and the shared scratch tables have no lock of their own, so two driving threads
// must never interleave. Tasks never take it.
//
// The routines that free, grow or clear a shared engine buffer (the scratch buffer, the texture
// slots) and those that rewrite a shared table take it themselves, so a caller that forgets it can
// never free or rewrite memory under another thread's running operation.
#pragma once

#include <atomic>
#include <mutex>

namespace MP
{
std::recursive_mutex& EngineMutex();

// Marks the calling thread's entry into and exit from the engine lock (the lock's guards call them).
void EngineLockEntered();
void EngineLockLeaving();

// One routine that runs whenever a thread takes the engine lock first and when it lets it go last,
// while the lock is held (null: none). Values written for the engine while another thread held the
// lock are handed on this way: before the next operation reads them, without the writer waiting.
using EngineLockHook = void (*)();
void SetEngineLockHook(EngineLockHook hook);

// Scoped guard: blocks until the engine is free (or already held by this thread).
class EngineLock
{
public:
    EngineLock() : m_lock(EngineMutex()) { EngineLockEntered(); }
    ~EngineLock() { EngineLockLeaving(); }
    EngineLock(const EngineLock&) = delete;
    EngineLock& operator=(const EngineLock&) = delete;

private:
    std::unique_lock<std::recursive_mutex> m_lock;
};

// True while the calling thread holds the engine lock.
bool EngineLockedHere();

// Non-blocking guard for callers that must not wait (a preview redraw, a gallery tick): check
// ownsLock() and defer the work while the engine is busy.
class EngineTryLock
{
public:
    EngineTryLock() : m_lock(EngineMutex(), std::try_to_lock)
    {
        if (m_lock.owns_lock())
            EngineLockEntered();
    }
    ~EngineTryLock()
    {
        if (m_lock.owns_lock())
            EngineLockLeaving();
    }
    EngineTryLock(const EngineTryLock&) = delete;
    EngineTryLock& operator=(const EngineTryLock&) = delete;
    bool ownsLock() const { return m_lock.owns_lock(); }

private:
    std::unique_lock<std::recursive_mutex> m_lock;
};

// The stop request of one job (a batch run, an interactive render). Any thread may cancel it; the
// job's operations see it through MP_UI_GetIsCalculatingCancelRequest while the job runs.
class CancelToken
{
public:
    void Cancel() { m_bCancelled.store(true, std::memory_order_release); }
    void Reset() { m_bCancelled.store(false, std::memory_order_release); }
    bool IsCancelled() const { return m_bCancelled.load(std::memory_order_acquire); }

private:
    std::atomic<bool> m_bCancelled{false};
};

// Makes a token the calling thread's job token while the scope is open: whenever this thread holds
// the engine lock, the engine's cancel check (MP_UI_GetIsCalculatingCancelRequest, asked by the
// kernels on the task pool too) answers for this token instead of the engine's interactive flag, so
// cancelling one job never stops another one. MP_UI_SetIsCalculatingCancelRequest keeps writing the
// interactive flag only. A null token keeps what an enclosing scope installed. The token must outlive
// the scope.
class CancelScope
{
public:
    explicit CancelScope(const CancelToken* token);
    ~CancelScope();
    CancelScope(const CancelScope&) = delete;
    CancelScope& operator=(const CancelScope&) = delete;

private:
    const CancelToken* m_pSaved;
    bool m_bInstalled;
};

// The token of the job that asks (its thread's scope), else the one of the job holding the engine
// lock (asked from the task pool), else null: the interactive flag answers.
const CancelToken* RunningCancelToken();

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
