// What the post-processing dock asks of the main window: the operator description files that installed
// add-ons bring, slot by slot, and the per-user data folder they lie under; the steps its buttons and
// switches lead to (the geometry editor, the texture selector, the preview-mode button, a new merge,
// highlighting the dock). The main window implements it; tests install a
// fake. The later operations answer as if nothing were chosen unless a host overrides them.
#pragma once

#include <QString>

class IVariantsBrowser;
class HDRPositionPicker;
class HDRSlider;

class IPostProcessingDockHost
{
public:
    virtual ~IPostProcessingDockHost() = default;

    static constexpr int kAddonSlots = 128;

    // File name of the slot's operator description; empty when the slot has none.
    virtual QString AddonGetXmlName(int slot) const = 0;
    // Whether slot 0..127 holds an accepted add-on.
    virtual bool AddonIsValid(int slot) const = 0;
    // The per-user data folder, ending in a slash.
    virtual QString PostProcessingUserDataFolder() const = 0;

    // Switches the main window's docks to the post-processing stage (a click in the dock).
    virtual void highlightPostProcessingDockWidget() {}
    // Runs the geometry editor on the picker's geometries; false when the program closed it.
    virtual bool ShowGeometryEditor(HDRPositionPicker* picker, const QString& header);
    // Runs the texture selector for the slider; the value it ends with.
    virtual int ShowTextureSelector(const HDRSlider* slider);
    // Toggles the preview-mode button as a click would.
    virtual void TogglePreviewModeButton() {}
    // Merges the current series again (panorama mode changed); nothing without a series.
    virtual void MergeAgainForPanoramaMode() {}
    // Merges the current bracket again with the merge dock's settings.
    virtual void UpdateHDRForcedFromPostProcessing() {}
    // Remembers the current series' state and copies the merge dock's method into it; nothing
    // without a series.
    virtual void HandOverMethodToSeries() {}
    // The current result (16-bit RGB) and its size; null when there is none.
    virtual unsigned short* GetActualResultBuffer(int* width, int* height) const;
    // The program's one variants browser; null when there is none.
    virtual IVariantsBrowser* VariantsBrowser() { return nullptr; }
    // Sends the result to the host application that handed the image over.
    virtual void SendToImportApplication() {}
    // Closes the main window without the save question.
    virtual void exit() {}
    // Saves an undo point of the current state.
    virtual void SetUndo() {}
    // Counts one use of a tool in the usage statistic, when there is one.
    virtual void CountToolUsage(const char*) {}
    // The current post-processing result (16-bit RGB) and its size; null when there is none.
    virtual unsigned short* GetActualPPBuffer(int* width, int* height) const;
    // Runs the stencil painter on the image; false when it did not run or the program closed it.
    virtual bool ShowStencilPainter(const unsigned short*, unsigned, unsigned) { return false; }
};
