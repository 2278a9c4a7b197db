#include "settings/AppOptionsEngine.h"

#include <atomic>
#include <mutex>

#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "settings/CAppOptions.h"

namespace
{
// What was handed on last, per part; written only under the engine lock and the pending mutex.
SAppOptions g_applied;
int g_iAppliedParts = 0;

// The values that wait for the engine lock: the newest record, the parts to hand on and the parts to
// hand on in full.
std::mutex g_pendingMutex;
SAppOptions g_pending;
int g_iPendingParts = 0;
int g_iPendingFullParts = 0;
std::atomic<bool> g_bPending{false};

// Writes the waiting values; the caller holds the engine lock and the pending mutex.
void WritePending()
{
    const SAppOptions& o = g_pending;
    const int parts = g_iPendingParts;
    const int fullParts = g_iPendingFullParts;
    const SAppOptions& last = g_applied;
    // A value is written when its part is handed on in full or for the first time, or when it differs.
    const auto write = [&](int part, bool differs)
    { return (parts & part) && ((fullParts & part) || !(g_iAppliedParts & part) || differs); };

    const SAppOptions::SEngine& e = o.engine;
    const SAppOptions::SEngine& le = last.engine;
    if (write(CAppOptions::eEngine, e.dHDRGamma != le.dHDRGamma))
        MP_UI_SetHDRGammaValue(static_cast<float>(e.dHDRGamma));
    // Whether OpenCL may be used reaches the engine only when the options are handed on in full (on
    // apply): until then the engine's mode also tells the options window what the start-up found.
    if (fullParts & CAppOptions::eEngine)
        MP_UI_SetCalcForceMode(e.bOpenCL ? 0 : 1);
    if (write(CAppOptions::eEngine, o.CompressionLevel() != last.CompressionLevel()))
        MP_UI_SetCompressionLevel(o.CompressionLevel());
    if (write(CAppOptions::eEngine, e.dPreviewSize != le.dPreviewSize))
        MP_UI_SetPreviewSize(static_cast<float>(e.dPreviewSize));
    if (write(CAppOptions::eEngine, e.iPreviewScaleMode != le.iPreviewScaleMode))
        MP_UI_SetPreviewScaleMode(e.iPreviewScaleMode);
    if (write(CAppOptions::eEngine, o.TM3dIterations() != last.TM3dIterations()))
        MP_UI_SetTM3dIterations(o.TM3dIterations());
    // Undo steps are never kept in projects, whatever the undo option says.
    if (write(CAppOptions::eProgram, o.program.bUndoSave != last.program.bUndoSave))
        MP_UI_SetSaveTimeLineMode(0);

    const SAppOptions::SDisplay& d = o.display;
    const SAppOptions::SDisplay& ld = last.display;
    if (write(CAppOptions::eDisplay, d.iBackgroundColor != ld.iBackgroundColor))
        MP_UI_SetBackgroundColor(d.iBackgroundColor);
    if (write(CAppOptions::eDisplay, d.iHighlightColor != ld.iHighlightColor))
        MP_UI_SetHighlightColor(d.iHighlightColor);
    if (write(CAppOptions::eDisplay, d.fHighlightOpacity != ld.fHighlightOpacity))
        MP_UI_SetHighlightOpacity(d.fHighlightOpacity);
    if (write(CAppOptions::eDisplay, d.iLineColor != ld.iLineColor))
        MP_UI_SetLineColor(d.iLineColor);
    if (write(CAppOptions::eDisplay, d.iFillColor != ld.iFillColor))
        MP_UI_SetFillColor(d.iFillColor);
    if (write(CAppOptions::eDisplay, d.iBorderColor != ld.iBorderColor))
        MP_UI_SetBorderColor(d.iBorderColor);
    if (write(CAppOptions::eDisplay, d.bSmoothDisplay != ld.bSmoothDisplay))
        MP_UI_SetDisplayQualityMode(d.bSmoothDisplay ? 1 : 0);
    if (write(CAppOptions::eDisplay, d.bHeatmap != ld.bHeatmap))
        MP_UI_SetHeatmapMode(d.bHeatmap ? 1 : 0);
    if (write(CAppOptions::eDisplay, d.bPainterPanorama != ld.bPainterPanorama))
        MP_UI_SetPainterPanoramaMode(d.bPainterPanorama ? 1 : 0);

    // Remember the handed-on parts only: a part not handed on keeps its former values for comparing.
    if (parts & CAppOptions::eEngine)
        g_applied.engine = o.engine;
    if (parts & CAppOptions::eProgram)
        g_applied.program = o.program;
    if (parts & CAppOptions::eDisplay)
        g_applied.display = o.display;
    g_iAppliedParts |= parts;

    g_iPendingParts = 0;
    g_iPendingFullParts = 0;
    g_bPending.store(false, std::memory_order_release);
}

// Runs on every outermost entry into and exit from the engine lock, with the lock held.
void WritePendingUnderEngineLock()
{
    if (!g_bPending.load(std::memory_order_acquire))
        return;
    const std::lock_guard<std::mutex> lock(g_pendingMutex);
    if (g_iPendingParts)
        WritePending();
}

void InstallEngineHook()
{
    static const bool s_installed = []
    {
        MP::SetEngineLockHook(&WritePendingUnderEngineLock);
        return true;
    }();
    (void)s_installed;
}
} // namespace

void ApplyAppOptionsToEngine(const SAppOptions& o, int parts, bool full)
{
    InstallEngineHook();
    {
        const std::lock_guard<std::mutex> lock(g_pendingMutex);
        g_pending = o;
        g_iPendingParts |= parts;
        if (full)
            g_iPendingFullParts |= parts;
        if (!g_iPendingParts)
            return;
        g_bPending.store(true, std::memory_order_release);
    }
    // Never waits: while another thread holds the lock, that thread (or the next one that takes it)
    // writes the values. Held here, or free: written now (the hook on entry writes them; a thread that
    // held the lock already writes them itself).
    const MP::EngineTryLock engine;
    if (engine.ownsLock())
        WritePendingUnderEngineLock();
}

bool AppOptionsPendingForEngine()
{
    return g_bPending.load(std::memory_order_acquire);
}

void ForgetAppliedAppOptions()
{
    InstallEngineHook();
    const MP::EngineLock engine;
    const std::lock_guard<std::mutex> lock(g_pendingMutex);
    g_applied = SAppOptions();
    g_iAppliedParts = 0;
    g_iPendingParts = 0;
    g_iPendingFullParts = 0;
    g_bPending.store(false, std::memory_order_release);
}
