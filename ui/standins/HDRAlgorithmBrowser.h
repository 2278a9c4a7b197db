// Stand-in for the variants browser until it is built: an empty dialog in its place.
#pragma once

class CShortcutHelper;

#include "kit/HDRInfoDialog.h"
#include "StandinContent.h"

class HDRAlgorithmBrowser : public HDRInfoDialog
{
    Q_OBJECT
public:
    // Empty until the window is built: it selects its own category then. Counts its calls.
    void CreateShortcuts(CShortcutHelper*) { ++m_iCreateShortcutsCalls; }
    int m_iCreateShortcutsCalls = 0;
    explicit HDRAlgorithmBrowser(QWidget* parent) : HDRInfoDialog(parent)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("HDRalgorithmbrowser"));
        setWindowTitle(tr("Varianten"));
        m_pMainLayout->addWidget(Standin::NotBuiltLabel(this));
    }

    // The chosen picture: -1 none, -2 closed under control.
    int m_iSelectedIndex = -1;
};
