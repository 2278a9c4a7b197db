// What the commands on the whole series need of the window that shows the result: which stage is on
// screen, whether the interface is hidden, the display refresh after a new merge and the usage counters.
#pragma once

class ISeriesCommandsHost
{
public:
    virtual ~ISeriesCommandsHost() = default;
    // The HDR stage (the merged picture) is on screen, not the post-processing stage.
    virtual bool IsHDRStage() const = 0;
    // The interface is hidden (the picture alone fills the window).
    virtual bool IsFullscreen() const = 0;
    // Shows the merged picture anew: the selected exposure's view, redrawn, the exposure rows refreshed.
    virtual void updateExposureDisplay(bool showSelected, bool redraw, bool updateRows) = 0;
    virtual void CountToolUsage(const char* key) = 0;
};
