// The participants of a project file, in the order they were registered. A participant is in the list
// once: registering it again keeps its first place; an unregistered one is left out of every save and
// load. There is no limit on their number.
#pragma once

#include <QVector>

#include "project/IProject.h"

class CProjectParticipants
{
public:
    void Register(IProject* participant);
    void Unregister(IProject* participant);
    bool Contains(const IProject* participant) const { return m_vecList.contains(const_cast<IProject*>(participant)); }
    const QVector<IProject*>& List() const { return m_vecList; }

    // Every participant of the list in order, also after one failed; false when any failed.
    static bool Save(const QVector<IProject*>& participants, QSettings& settings, const QString& dataFolder);
    static bool Load(const QVector<IProject*>& participants, QSettings& settings, const QString& dataFolder);

private:
    QVector<IProject*> m_vecList;
};
