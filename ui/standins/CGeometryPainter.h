// Stand-in for the geometry editor until it is built: an empty dialog in its place.
#pragma once

#include <QVBoxLayout>

#include "kit/GUIOpacityWidgets.h"
#include "StandinContent.h"

class CGeometryPainter : public GUI::CDialog
{
    Q_OBJECT
public:
    explicit CGeometryPainter(QWidget* parent) : GUI::CDialog(parent)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("geometry_painter_window"));
        setWindowTitle(tr("Geometrie"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Standin::NotBuiltLabel(this));
    }

    // Redraws from the current result; counts its calls until the window is built.
    void Refresh() { ++m_iRefreshCalls; }
    int m_iRefreshCalls = 0;
};
