// The process-wide options object: the two working modes that calculations and displays consult.
#pragma once

class COptions
{
public:
    static COptions* getInstance();
    static void destroy();

    // On: work on the preview-size buffers; off: on the full-size ones.
    bool m_bPreviewMode = true;
    // On: a changed setting is recalculated at once.
    bool m_bRealTimeMode = true;

private:
    COptions() = default;
    static COptions* m_pInstance;
};
