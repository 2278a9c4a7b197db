// Stand-in for the window of supported cameras until it is built: an empty dialog in its place.
#pragma once

#include "kit/HDRInfoDialog.h"
#include "StandinContent.h"

class HDRRawformatWindow : public HDRInfoDialog
{
    Q_OBJECT
public:
    explicit HDRRawformatWindow(QWidget* parent) : HDRInfoDialog(parent)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("Rawformat window"));
        setWindowTitle(tr("Rawformat Window"));
        m_pMainLayout->addWidget(Standin::NotBuiltLabel(this));
    }
};
