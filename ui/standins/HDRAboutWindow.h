// Stand-in for the about window until it is built: an empty dialog in its place.
#pragma once

#include "kit/HDRInfoDialog.h"
#include "StandinContent.h"

class HDRAboutWindow : public HDRInfoDialog
{
    Q_OBJECT
public:
    explicit HDRAboutWindow(QWidget* parent) : HDRInfoDialog(parent)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("about_window"));
        setWindowTitle(tr("Über Lumivex Halvero"));
        m_pMainLayout->addWidget(Standin::NotBuiltLabel(this));
    }
};
