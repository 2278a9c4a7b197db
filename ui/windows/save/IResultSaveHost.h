// What saving and sending the result need of the window that shows it: the stage on screen, its
// result buffers, the preview mode, the usage counters and the values a host program handed over.
#pragma once

#include <QString>

class IResultSaveHost
{
public:
    // What the host program that handed the images over asked for (all empty without a hand-over).
    struct SHandOver
    {
        QString strPluginType;
        QString strSourcePath;
        QString strExportPath;
        QString strExportImage;
    };

    virtual ~IResultSaveHost() = default;
    // The HDR stage (the merged radiance) is on screen, not the post-processing stage.
    virtual bool IsHDRStage() const = 0;
    virtual unsigned short* GetActualHDRBuffer(int* width, int* height) const = 0;
    virtual unsigned short* GetActualResultBuffer(int* width, int* height) const = 0;
    // Preview mode on or off, the result calculated again at that size.
    virtual void previewModeToggled(bool enabled) = 0;
    // Toggles the preview's preview-mode button (which switches the mode).
    virtual void TogglePreviewModeButton() = 0;
    virtual void CountToolUsage(const char* key) = 0;
    virtual void CountDocumentUsage(const char* name, int value) = 0;
    // The host program that handed the images over ("Photoshop", "Lightroom", ...), empty without one.
    virtual QString ImportApplication() const = 0;
    virtual SHandOver HandOver() const = 0;
};
