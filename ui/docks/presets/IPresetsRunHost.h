// What the gallery's two long runs, the variants browser and the gallery page, ask of the main window
// beyond IPresetsDockHost: the preview-mode button, the merged image and the one variants browser. The
// main window implements it beside IPresetsDockHost; the dock reaches it through its host.
#pragma once

class IVariantsBrowser;

class IPresetsRunHost
{
public:
    virtual ~IPresetsRunHost() = default;

    // Toggles the central preview's preview-mode button, which switches the preview mode and renders
    // the result again.
    virtual void TogglePreviewModeButton() = 0;
    // The merged image (16-bit RGB) with its size; null when there is none.
    virtual unsigned short* GetActualHDRBuffer(int* width, int* height) const = 0;
    // The variants browser the main window keeps; null when it has none.
    virtual IVariantsBrowser* VariantsBrowser() = 0;
};
