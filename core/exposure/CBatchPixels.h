// A batch image's pixels made on a loader thread, for the exposure the GUI thread makes from the same
// bitmap later: the 16-bit image (kept for the full-size mode only) and the fixed small preview zoomed
// from it. Together, Prepare and Adopt give the exposure CExposureBatch::Prepare(bitmap, -1) gives,
// byte for byte, while the conversion and the zoom run beside the GUI thread.
#pragma once

#include <FreeImage.h>

class CExposureBatch;

struct SBatchPixels
{
    SBatchPixels() = default;
    ~SBatchPixels();
    SBatchPixels(const SBatchPixels&) = delete;
    SBatchPixels& operator=(const SBatchPixels&) = delete;

    unsigned uiWidth = 0;
    unsigned uiHeight = 0;
    unsigned uiPreviewWidth = 0;
    unsigned uiPreviewHeight = 0;
    unsigned short* pusBuffer = nullptr;
    unsigned short* pusPreviewBuffer = nullptr;
    bool bFullSize = false;
    // The source held floating-point samples (the engine's loaded-is-HDR mode follows it).
    bool bHDR = false;
};

namespace BatchPixels
{
// The pixels of a decoded bitmap, on the calling thread alone: no engine setting, message, task pool or
// engine lock is touched. fullSize keeps the 16-bit image (the options' preview mode off). False, with
// nothing kept, for a bitmap Prepare refuses, for floating-point RGB (its conversion runs on the task
// pool) and when memory is short: CExposureBatch::Prepare then does the work and reports.
bool Prepare(FIBITMAP* bitmap, bool fullSize, SBatchPixels* pixels);
// Whether the pixels fit a fresh exposure after its Load of the same bitmap, in the current mode.
bool Fits(const CExposureBatch& exposure, const SBatchPixels& pixels);
// What CExposureBatch::Prepare(bitmap, -1) does after Load, with the pixels made already: the exposure
// takes the buffers over and makes the rest as Prepare does (weight maps, the engine's loaded-is-HDR
// mode and luminance weights, the average luminance). False, pixels untouched, when they do not fit;
// false when memory is short (reported as Prepare reports it). The GUI thread.
bool Adopt(CExposureBatch& exposure, SBatchPixels& pixels);
} // namespace BatchPixels
