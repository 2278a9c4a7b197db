/*
 * Keeps the list of a project's participants and runs a save or load over the list it is given, in
 * that order. A failing participant makes the result false but does not stop the others.
 */
#include "project/CProjectParticipants.h"

bool IProject::s_bLoading = false;

void CProjectParticipants::Register(IProject* participant)
{
    // Null and repeated registrations are ignored, so a participant keeps its first place.
    if (participant && !m_vecList.contains(participant))
        m_vecList.append(participant);
}

void CProjectParticipants::Unregister(IProject* participant)
{
    m_vecList.removeAll(participant);
}

bool CProjectParticipants::Save(const QVector<IProject*>& participants, QSettings& settings,
                                const QString& dataFolder)
{
    bool complete = true;
    for (const IProject* p : participants)
    {
        if (p && !p->SaveProject(settings, dataFolder))
            complete = false;
    }
    return complete;
}

bool CProjectParticipants::Load(const QVector<IProject*>& participants, QSettings& settings,
                                const QString& dataFolder)
{
    IProject::s_bLoading = true;
    bool complete = true;
    for (IProject* p : participants)
    {
        if (p && !p->LoadProject(settings, dataFolder))
            complete = false;
    }
    IProject::s_bLoading = false;
    return complete;
}
