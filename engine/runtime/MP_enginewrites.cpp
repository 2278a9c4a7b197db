#include "runtime/MP_enginewrites.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "runtime/MP_enginelock.h"

namespace MP
{
namespace
{
struct SWaitingValue
{
    EngineIntSetter setter;
    int value;
};

// What waits for the engine. The holder writes it under this mutex too, so that a value is either
// still listed here or already in the engine, never neither.
std::mutex g_waitingMutex;
std::vector<SWaitingValue> g_waitingValues;
std::vector<void (*)()> g_waitingRoutines;
std::atomic<bool> g_bWaiting{false};

// Writes now when the engine is free or held here; otherwise the holder does as it lets go.
void WriteIfEngineFree()
{
    const EngineTryLock engine;
    // Taken here first, the lock's entry wrote it already; held here before, this writes it.
    if (engine.ownsLock())
        WriteWaitingEngineValues();
}
} // namespace

void SetWhenEngineFree(EngineIntSetter setter, int value)
{
    {
        const std::lock_guard<std::mutex> lock(g_waitingMutex);
        const auto same = std::find_if(g_waitingValues.begin(), g_waitingValues.end(),
                                       [setter](const SWaitingValue& w) { return w.setter == setter; });
        if (same != g_waitingValues.end())
            same->value = value;
        else
            g_waitingValues.push_back({setter, value});
        g_bWaiting.store(true, std::memory_order_release);
    }
    WriteIfEngineFree();
}

int EngineValueSeenHere(EngineIntSetter setter, EngineIntGetter getter)
{
    if (!EngineLockedHere())
    {
        const std::lock_guard<std::mutex> lock(g_waitingMutex);
        for (const SWaitingValue& w : g_waitingValues)
            if (w.setter == setter)
                return w.value;
    }
    return getter();
}

void RunWhenEngineFree(void (*routine)())
{
    {
        const std::lock_guard<std::mutex> lock(g_waitingMutex);
        if (std::find(g_waitingRoutines.begin(), g_waitingRoutines.end(), routine) == g_waitingRoutines.end())
            g_waitingRoutines.push_back(routine);
        g_bWaiting.store(true, std::memory_order_release);
    }
    WriteIfEngineFree();
}

void WriteWaitingEngineValues()
{
    if (!g_bWaiting.load(std::memory_order_acquire))
        return;
    const std::lock_guard<std::mutex> lock(g_waitingMutex);
    for (const SWaitingValue& w : g_waitingValues)
        w.setter(w.value);
    g_waitingValues.clear();
    // A routine may take the engine lock again (held here already: it goes straight in).
    for (void (*routine)() : g_waitingRoutines)
        routine();
    g_waitingRoutines.clear();
    g_bWaiting.store(false, std::memory_order_release);
}
} // namespace MP
