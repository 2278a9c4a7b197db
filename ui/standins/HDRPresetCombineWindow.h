// Stand-in for the preset combiner until it is built: an empty dialog in its place.
#pragma once

#include "kit/HDRInfoDialog.h"
#include "StandinContent.h"

class HDRPresetsDockWidget;

class HDRPresetCombineWindow : public HDRInfoDialog
{
    Q_OBJECT
public:
    HDRPresetCombineWindow(QWidget* parent, HDRPresetsDockWidget* presets)
        : HDRInfoDialog(parent), m_pPresetsDock(presets)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("preset_combine_window"));
        setWindowTitle(tr("Voreinstellungen kombinieren"));
        m_pMainLayout->addWidget(Standin::NotBuiltLabel(this));
        CreateInfoArea();
    }

    HDRPresetsDockWidget* m_pPresetsDock;
};
