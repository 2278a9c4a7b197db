// What the compare dock asks of the window that holds the document: the two buffers of the current
// stage and how they are shown. The main window implements it; tests put a host of flat buffers in
// its place.
#pragma once

class ICompareDockHost
{
public:
    virtual ~ICompareDockHost() = default;

    // The master exposure, the merged and the post-processed result as 16-bit RGB buffers of the
    // preview mode's size; null (and 0 x 0) when absent.
    virtual unsigned short* GetActualMasterBuffer(int* width, int* height) const = 0;
    virtual unsigned short* GetActualHDRBuffer(int* width, int* height) const = 0;
    virtual unsigned short* GetActualPPBuffer(int* width, int* height) const = 0;
    // The HDR stage is shown (the exposure dock is visible); else the post-processing stage.
    virtual bool IsHDRStage() const = 0;
    // The options' "HDR-Gamma in der Bildanzeige".
    virtual bool IsHDRGammaViewOn() const = 0;
};
