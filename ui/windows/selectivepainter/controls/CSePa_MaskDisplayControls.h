// The strip beside the painting view that decides how the selected mask is shown: the opacity the
// view draws the mask with (a slider, and two keys that override it with an invisible or a fully
// opaque mask until pressed again) and the colour masks and the brush are tinted with.
#pragma once

#include <QColor>

#include "kit/GUIBaseWidgets.h"
#include "windows/selectivepainter/controls/CSePa_ControlBase.h"

class CShortcutHelper;
namespace GUI
{
class CSlider;
}

class CSePa_MaskDisplayControls : public CSePa_ControlBase<GUI::CSectionFrame>
{
    Q_OBJECT
public:
    explicit CSePa_MaskDisplayControls(CSelectivePainter* pSelectivePainter);

    // Opacity 0.5, no override; the slider follows at the next update.
    void Clear();
    // Brings the slider in line with the opacity and locks it while an override is on. The strip
    // stays enabled while the texture selector is open; the flags are not used.
    void Update(unsigned int uiUpdateFlags);

    // The override's opacity while it is on, else the slider's.
    float GetMaskOpacity() const;
    QColor GetMaskColor() const;

    // Switches the override off when it is on with this opacity, else on with it.
    void ToggleMaskOpacityOverwrite(float fOpacity);
    void SetMaskOpacitySliderStyle();
    // The plain key of "toggleMaskOpacity" hides the mask, the key with Shift shows it opaque.
    void CreateShortcuts(CShortcutHelper* pShortcuts);

    GUI::CSlider* OpacitySlider() const { return m_pMaskOpacitySlider; }

signals:
    void SigUpdate(quint32 uiUpdateFlags);

public slots:
    void OnMaskOpacity();
    void OnOpacityOverwriteMin();
    void OnOpacityOverwriteMax();

private:
    GUI::CSlider* m_pMaskOpacitySlider = nullptr;
    float m_fMaskOpacity = 0.5f;
    float m_fOverwriteOpacity = 0.0f;
    bool m_bOverwriteOpacity = false;
};
