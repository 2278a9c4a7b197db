// Stand-in for the texture selector until it is built: an empty dialog in its place.
#pragma once

#include <QVBoxLayout>

#include "kit/GUIOpacityWidgets.h"
#include "StandinContent.h"

class CTextureSelector : public GUI::CDialog
{
    Q_OBJECT
public:
    explicit CTextureSelector(QWidget* parent) : GUI::CDialog(parent)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("texture_selector_window"));
        setWindowTitle(tr("Texturen"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Standin::NotBuiltLabel(this));
    }
};
