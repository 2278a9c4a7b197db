// Stand-in for the panorama viewer until it is built: an empty dialog in its place.
#pragma once

#include "kit/HDRInfoDialog.h"
#include "StandinContent.h"

class HDRPanoramaView : public HDRInfoDialog
{
    Q_OBJECT
public:
    explicit HDRPanoramaView(QWidget* parent) : HDRInfoDialog(parent)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("panorama_window"));
        setWindowTitle(tr("Panorama Viewer"));
        m_pMainLayout->addWidget(Standin::NotBuiltLabel(this));
    }
};
