// The selective painter's overview panel: the whole source picture small with the frame of the
// viewed part, a 1:1 button and the zoom slider of the painting view.
#pragma once

#include "kit/GUIBaseWidgets.h"
#include "windows/selectivepainter/controls/CSePa_ControlBase.h"

class CSePa_Radar;
class QPushButton;
namespace GUI
{
class CSlider;
}

class CSePa_MainControls : public CSePa_ControlBase<GUI::CSectionFrame>
{
    Q_OBJECT

public:
    explicit CSePa_MainControls(CSelectivePainter* pSelectivePainter);

    // Exit, then a fresh overview.
    void Init();
    void Exit();
    // The overview follows the flags; the slider takes the view's zoom silently; the 1:1 button is
    // enabled unless the view is at 1:1; then the panel's enable rule.
    void Update(unsigned uiUpdateFlags);

    CSePa_Radar* m_pRadar = nullptr;
    QPushButton* m_pZoom1To1Button = nullptr;
    GUI::CSlider* m_pZoomSlider = nullptr;

signals:
    void SigUpdate(quint32 uiUpdateFlags);

public slots:
    void OnZoom();
};
