#include "project/IProject.h"

IProject* IProject::s_ppPtr[IProject::kSlots] = {};
bool IProject::s_bLoading = false;
bool IProject::s_bSaving = false;
bool IProject::s_bIncomplete = false;

IProject::IProject() : IProject(true) {}

IProject::IProject(bool enter)
{
    if (!enter)
        return;
    for (IProject*& slot : s_ppPtr)
    {
        if (!slot)
        {
            slot = this;
            return;
        }
    }
}

IProject::~IProject()
{
    for (IProject*& slot : s_ppPtr)
    {
        if (slot == this)
            slot = nullptr;
    }
}

void IProject::Save(QSettings& settings, const QString& dataFolder)
{
    s_bSaving = true;
    for (IProject* p : s_ppPtr)
    {
        if (p)
            p->SaveProject(settings, dataFolder);
    }
    s_bSaving = false;
}

void IProject::Load(QSettings& settings, const QString& dataFolder)
{
    s_bLoading = true;
    for (IProject* p : s_ppPtr)
    {
        if (p)
            p->LoadProject(settings, dataFolder);
    }
    s_bLoading = false;
}
