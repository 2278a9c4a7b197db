// What the merge dock asks of the main window: the de-ghosting steps (one at a time, and the steps the
// automatic search runs on a worker thread), the merged result, the depth-map
// and hand-over exports, closing, and the image preview's preview-mode button. The main window
// implements it; tests install a fake.
#pragma once

#include <memory>

#include "series/DeGhostOptimiser.h"

class IMergeDockHost
{
public:
    virtual ~IMergeDockHost() = default;

    // Re-merges with the current weight maps.
    virtual void DeGhostHDROnly() = 0;
    // Clears the manual weight maps, runs automatic de-ghosting, re-merges.
    virtual void DeGhostFull() = 0;
    // Clears the manual weight maps and re-merges.
    virtual void DeGhostErase() = 0;
    // Steps over the current series for the automatic de-ghosting search, which runs them on a worker
    // thread; they measure the result of the current preview mode and merge only in real-time mode.
    virtual std::unique_ptr<IDeGhostSteps> CreateDeGhostSteps() = 0;
    // The merged result by preview mode and its size; null (and 0 x 0) without one.
    virtual unsigned short* GetActualHDRBuffer(int* width, int* height) const = 0;
    // Asks for a name and writes the depth map.
    virtual void SaveDepthMap() = 0;
    // Sends the result back to the host application of the hand-over.
    virtual void SendToImportApplication() = 0;
    // Closes the main window.
    virtual void exit() = 0;
    // Toggles the preview-mode button as a click would (switching preview mode).
    virtual void TogglePreviewModeButton() = 0;
    // The preview-mode button is shown.
    virtual bool IsPreviewModeButtonVisible() const = 0;
};
