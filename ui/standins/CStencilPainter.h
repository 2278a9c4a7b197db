// Stand-in for the stencil tool until it is built: an empty dialog in its place.
#pragma once

#include <QVBoxLayout>

#include "kit/GUIOpacityWidgets.h"
#include "StandinContent.h"

class CStencilPainter : public GUI::CDialog
{
    Q_OBJECT
public:
    explicit CStencilPainter(QWidget* parent) : GUI::CDialog(parent)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("stencil_painter_window"));
        setWindowTitle(tr("Schablone"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Standin::NotBuiltLabel(this));
    }
};
