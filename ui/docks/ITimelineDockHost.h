// What the undo timeline dock asks of the window that keeps the undo points: the main window
// implements it; tests put a recording host in its place.
#pragma once

#include <QString>

class ITimelineDockHost
{
public:
    virtual ~ITimelineDockHost() = default;

    // The folder of undo point n, without a trailing "/".
    virtual QString UndoPointFolder(int n) const = 0;
    // Removes a folder with everything in it; false at the first failure.
    virtual bool RemoveFolder(const QString& path) = 0;
    virtual int UndoLevel() const = 0;
    virtual void SetUndoLevel(int level) = 0;
    // The document's change counter (2 right after an undo point was set).
    virtual int ChangeCount() const = 0;
    // Stores the document as a new undo point, without the automatic deletion.
    virtual void SaveUndoPoint() = 0;
    // Opens undo point n as the document.
    virtual void RestoreUndoPoint(int n) = 0;
    // The options' "Sicherheitsabfragen immer anzeigen".
    virtual bool SafetyQuestions() const = 0;
};
