// Held while the main image renders into the shared result buffers, so that the preset tiles never
// render at the same time. The presets dock gives it its count and timer; until then it only marks
// the places that must hold it.
#pragma once

class HDRPresetTimerStopHelper
{
public:
    HDRPresetTimerStopHelper() {}
    ~HDRPresetTimerStopHelper() {}
    HDRPresetTimerStopHelper(const HDRPresetTimerStopHelper&) = delete;
    HDRPresetTimerStopHelper& operator=(const HDRPresetTimerStopHelper&) = delete;
};
