// Stand-in for the statistics window until it is built: an empty dialog in its place.
#pragma once

#include "kit/HDRInfoDialog.h"
#include "StandinContent.h"

class HDRStatisticWindow : public HDRInfoDialog
{
    Q_OBJECT
public:
    explicit HDRStatisticWindow(QWidget* parent) : HDRInfoDialog(parent)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("statistic_window"));
        setWindowTitle(tr("Statistik"));
        m_pMainLayout->addWidget(Standin::NotBuiltLabel(this));
    }
};
