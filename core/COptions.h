// The process-wide options object: the two working modes that calculations and displays consult.
#pragma once

#include <atomic>

class COptions
{
public:
    static COptions* getInstance();
    static void destroy();

    // On: work on the preview-size buffers; off: on the full-size ones. The user's choice, written
    // only by the GUI thread and read by workers on any thread; an operation that works in another
    // size hands that size to what it calls instead of switching this.
    std::atomic<bool> m_bPreviewMode{true};
    // On: a changed setting is recalculated at once.
    bool m_bRealTimeMode = true;

private:
    COptions() = default;
    static COptions* m_pInstance;
};
