// Stand-in for the geometry editor until it is built: an empty dialog in its place.
#pragma once

#include <QVBoxLayout>

#include "kit/GUIOpacityWidgets.h"
#include "StandinContent.h"

class HDRPositionPicker;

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
    // Edits the picker's geometries under the header; until the editor is built it changes nothing and
    // answers as a user closing it would: true, false only for a null picker. Counts its calls.
    bool Show(HDRPositionPicker* picker, const QString&)
    {
        ++m_iShowCalls;
        return picker != nullptr;
    }
    int m_iShowCalls = 0;
};
