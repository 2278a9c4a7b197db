// What the presets dock and its windows ask of the main window: the add-on slots that bring presets,
// the folder the file dialogs start in, the usage counters, and the result buffers and the result
// writer the gallery page saves its pictures with. The main window implements it; tests install a fake.
#pragma once

#include <QString>

struct SCropData;

class IPresetsDockHost
{
public:
    virtual ~IPresetsDockHost() = default;

    static constexpr int kAddonSlots = 128;

    // Whether slot 0..127 holds an accepted add-on.
    virtual bool AddonIsValid(int slot) const = 0;
    // The file name prefix of the slot's presets; empty when it brings none.
    virtual QString AddonGetPresetPrefix(int slot) const = 0;
    // Start folder of the preset file dialogs: the remembered dialog folder, or the options' presets
    // folder when that is set.
    virtual QString PresetDialogFolder() const = 0;
    // Counts one use of the named feature, when the program keeps statistics.
    virtual void CountPresetUsage(const QString& key) = 0;

    // The current result buffers (16-bit RGB) with their sizes; null when there is none.
    virtual unsigned short* GetActualPPBuffer(int* width, int* height) const = 0;
    virtual unsigned short* GetActualResultBuffer(int* width, int* height) const = 0;
    // The program's result writer; true when the file was written.
    virtual bool SaveImageFile(const QString& path, unsigned short* buffer, int quality, bool fromExposures,
                               int width, int height, const QString& metadataSource,
                               const SCropData* crop = nullptr) = 0;
};
