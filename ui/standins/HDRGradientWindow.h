// Stand-in for the gradient window until it is built: an empty dialog in its place.
#pragma once

#include "kit/HDRInfoDialog.h"
#include "StandinContent.h"

class HDRGradientWindow : public HDRInfoDialog
{
    Q_OBJECT
public:
    explicit HDRGradientWindow(QWidget* parent) : HDRInfoDialog(parent)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("gradient_window"));
        setWindowTitle(tr("Verlauf"));
        m_pMainLayout->addWidget(Standin::NotBuiltLabel(this));
    }
};
