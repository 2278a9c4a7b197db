// Objects whose state goes into a project file. Each participant registers itself in one of eight
// slots while it exists; Save and Load visit the slots in order.
#pragma once

#include <QSettings>
#include <QString>

class IProject
{
public:
    IProject();
    virtual ~IProject();
    // A participant that stays out of the slots (enter false): it is saved and loaded by no project.
    explicit IProject(bool enter);
    IProject(const IProject&) = delete;
    IProject& operator=(const IProject&) = delete;

    virtual void SaveProject(QSettings& settings, const QString& dataFolder) const = 0;
    virtual void LoadProject(QSettings& settings, const QString& dataFolder) = 0;

    static void Save(QSettings& settings, const QString& dataFolder);
    static void Load(QSettings& settings, const QString& dataFolder);

    static constexpr int kSlots = 8;
    static IProject* s_ppPtr[kSlots];
    static bool s_bLoading;
    static bool s_bSaving;
    // Set by a participant that could not write or restore all it holds (a save is then not
    // committed; a loaded document is not the project any more). Cleared by the project file.
    static bool s_bIncomplete;
};
