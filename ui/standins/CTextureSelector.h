// Stand-in for the texture selector until it is built: an empty dialog in its place.
#pragma once

#include <QVBoxLayout>

#include "kit/GUIOpacityWidgets.h"
#include "kit/HDRSlider.h"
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

    // Picks a texture for the slider; until the selector is built nothing is chosen and the slider's
    // current value comes back. Counts its calls.
    int Show(const HDRSlider* slider)
    {
        ++m_iShowCalls;
        return slider ? slider->GetValueInt() : -1;
    }
    int m_iShowCalls = 0;
};
