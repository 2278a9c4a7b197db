// Stand-in for the shortcut window until it is built: an empty dialog in its place.
#pragma once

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
};
