// Stand-in for the shortcut window until it is built: an empty dialog in its place.
#pragma once

#include "CShortcutHelper.h"
#include "HDRInfoDialog.h"
#include "StandinContent.h"

class HDRShortcutWindow : public HDRInfoDialog
{
    Q_OBJECT
public:
    explicit HDRShortcutWindow(QWidget* parent) : HDRInfoDialog(parent)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("shortcut_window"));
        setWindowTitle(tr("Shortcut Window"));
        m_pMainLayout->addWidget(Standin::NotBuiltLabel(this));
    }
    // Until the page is built: notes "category/name" of every listed binding the registry recorded.
    void CreateText(CShortcutHelper* helper)
    {
        ++m_iCreateTextCalls;
        m_slListed.clear();
        for (const CShortcutHelper::SCategoryEntry* category : helper->m_vCategories)
            if (category->m_sName == QLatin1String("Menu") || category->m_sName == QLatin1String("Other") ||
                category->m_sName == QLatin1String("RawModule"))
                for (const CShortcutHelper::SKeyEntry* key : category->m_vKeys)
                    m_slListed << category->m_sName + QLatin1Char('/') + key->m_sName;
    }
    int m_iCreateTextCalls = 0;
    QStringList m_slListed;
};
