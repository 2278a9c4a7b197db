// Stand-in for the sequence player until it is built: an empty dialog in its place.
#pragma once

#include <QVBoxLayout>

#include "kit/GUIOpacityWidgets.h"
#include "StandinContent.h"

class CSequencePlayer : public GUI::CDialog
{
    Q_OBJECT
public:
    explicit CSequencePlayer(QWidget* parent) : GUI::CDialog(parent)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("sequence_player_window"));
        setWindowTitle(tr("Bildsequenz Player"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Standin::NotBuiltLabel(this));
    }
};
