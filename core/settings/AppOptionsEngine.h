// Hands the program's options to the engine: the one place that maps SAppOptions onto the engine's
// mode values. AppOptions() calls it on every change of its record; nothing else writes these values
// for the options.
#pragma once

#include "settings/SAppOptions.h"

// Writes the engine values of the named parts (CAppOptions::EPart) under the engine lock, so no
// running operation sees them change half-way. Of a part handed on before, only the values that differ
// from what was handed on then are written: the model sets some of them for its own time (the series
// fits the preview size to the window), and an unrelated option must not undo that. In full: every
// value of the parts; the OpenCL option is handed on only then.
//
// The caller never waits for the engine: while another thread holds the lock (a render or a merge
// runs), the values wait and are written when that thread lets the lock go, or by the next thread
// that takes it, before its operation reads them. Values that wait for the same part are handed on
// once, as the newest record has them.
void ApplyAppOptionsToEngine(const SAppOptions& options, int parts, bool full = false);

// True while values wait for the engine lock.
bool AppOptionsPendingForEngine();

// Tests: forget what was handed on, so the next call writes every value of its parts.
void ForgetAppliedAppOptions();
