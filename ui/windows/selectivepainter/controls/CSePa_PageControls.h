// The selective painter's bottom panel: the close button.
#pragma once

#include "kit/GUIBaseWidgets.h"
#include "windows/selectivepainter/controls/CSePa_ControlBase.h"

class QPushButton;

class CSePa_PageControls : public CSePa_ControlBase<GUI::CSectionFrame>
{
    Q_OBJECT

public:
    explicit CSePa_PageControls(CSelectivePainter* pSelectivePainter);

    // The panel base's rule.
    void Update();

    QPushButton* m_pCloseButton = nullptr;
};
