/*
 * Holds one process-wide trace receiver and the two window helpers that need the window's complete
 * type.
 */
#include "windows/selectivepainter/controls/CSePa_ControlBase.h"

#include <atomic>

#include "windows/selectivepainter/CSelectivePainter.h"

namespace
{
std::atomic<SePa_UpdateTrace> g_ControlBaseUpdateTrace{nullptr};
}

void SePa_SetUpdateTraceForTesting(SePa_UpdateTrace trace)
{
    g_ControlBaseUpdateTrace.store(trace, std::memory_order_relaxed);
}

void SePa_TraceUpdate(const char* part, int flags)
{
    // The pointer is read once into a local, so a reset to null from another thread can't fall
    // between test and call.
    if (const SePa_UpdateTrace trace = g_ControlBaseUpdateTrace.load(std::memory_order_relaxed))
        trace(part, flags);
}

QWidget* SePa_WindowAsParent(CSelectivePainter* pSelectivePainter)
{
    return pSelectivePainter;
}

bool SePa_IsImageAreaShown(const CSelectivePainter* pSelectivePainter)
{
    return pSelectivePainter && pSelectivePainter->IsImageActive();
}
