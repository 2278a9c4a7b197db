// What the post-processing dock asks of the main window while it builds its catalogue: the operator
// description files that installed add-ons bring, slot by slot, and the per-user data folder they lie
// under. The main window implements it; tests install a fake.
#pragma once

#include <QString>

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
};
