// Stand-in for the theme colour dialog until it is built: an empty dialog in its place.
#pragma once

#include "kit/HDRInfoDialog.h"
#include "StandinContent.h"

class HDRStyleSelectWindow : public HDRInfoDialog
{
    Q_OBJECT
public:
    explicit HDRStyleSelectWindow(QWidget* parent) : HDRInfoDialog(parent)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("styleseelect_window"));
        setWindowTitle(tr("Farbschema"));
        m_pMainLayout->addWidget(Standin::NotBuiltLabel(this));
    }
};
