// Writes to the engine's settings from a thread that must not wait for another thread's operation to
// end (the GUI while a render holds the engine). A value is recorded and written while no other
// thread's operation runs: at once when the engine is free or held by the calling thread, else by the
// thread holding the engine lock before it lets it go, or by the next thread that takes it, before its
// job runs. An operation therefore never sees a value change half-way.
#pragma once

namespace MP
{
using EngineIntSetter = void (*)(int);
using EngineIntGetter = int (*)();

// Records value for setter and writes it as above; a later value for the same setter replaces one
// still waiting (the last one asked for wins). Never waits.
void SetWhenEngineFree(EngineIntSetter setter, int value);

// The value the calling thread's operations see: the engine's own while the thread holds the engine
// lock, else the one still waiting for setter (what the thread's next operation will see), else the
// engine's own.
int EngineValueSeenHere(EngineIntSetter setter, EngineIntGetter getter);

// Asks for a routine that must not run beneath another thread's operation (freeing a shared buffer)
// to run as above; asked for again before it ran, it still runs once.
void RunWhenEngineFree(void (*routine)());

// Writes what waits; the engine lock calls it, with the lock held, on every outermost entry and exit.
void WriteWaitingEngineValues();
} // namespace MP
