// Objects whose state goes into a project file. A participant is registered explicitly with the
// document (CProjectParticipants keeps the list); a save or load visits the participants in the order
// they were registered, which is the order the project file's sections are written and read in.
#pragma once

#include <QSettings>
#include <QString>

class IProject
{
public:
    IProject() = default;
    virtual ~IProject() = default;
    IProject(const IProject&) = delete;
    IProject& operator=(const IProject&) = delete;

    // Each returns false when the participant could not write or restore all it holds (a save is then
    // not committed; a loaded document is not the project any more). The others still run, so every
    // participant posts its own messages.
    virtual bool SaveProject(QSettings& settings, const QString& dataFolder) const = 0;
    virtual bool LoadProject(QSettings& settings, const QString& dataFolder) = 0;

    // True while a project's participants are being loaded (window reactions to the docks' state
    // changes wait for the whole project).
    static bool s_bLoading;
};
