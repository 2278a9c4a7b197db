// Held while a render uses the shared result buffers outside the gallery's preview schedule: the
// first guard stops the gallery's preview timer, the last one to end starts it again with 20 ms.
#pragma once

class HDRPresetTimerStopHelper
{
public:
    HDRPresetTimerStopHelper();
    ~HDRPresetTimerStopHelper();
    HDRPresetTimerStopHelper(const HDRPresetTimerStopHelper&) = delete;
    HDRPresetTimerStopHelper& operator=(const HDRPresetTimerStopHelper&) = delete;

    // The number of guards alive.
    static unsigned int m_uiRefCnt;
};
