// The strip above the painting view with which the user chooses how to paint: the paint modes (add,
// add up to a level, subtract, subtract down to a level, fill), the brush kind (fill or ray cast), the
// pick source (colour or luminance) and the brush and pick sliders. It owns the paint parameters the
// painter reads, sets the painter's mode, shows only what the mode uses and reports through its
// update signal what has to be recomputed.
#pragma once

#include <array>

#include "kit/GUIBaseWidgets.h"
#include "windows/selectivepainter/masks/SSePa_Param.h"

class CSelectivePainter;
class CShortcutHelper;
class QHBoxLayout;
namespace GUI
{
class CSlider;
class CSliderHideCapsule;
class CPushButtonHideCapsule;
} // namespace GUI
class QButtonGroup;

class CSePa_PaintControls : public GUI::CSectionFrame
{
    Q_OBJECT
public:
    // Paint-mode button ids; smooth and pick keep their ids and modes but have no button.
    enum EPaintButton
    {
        eBUTTON_ADD = 0,
        eBUTTON_ADD_CLIP = 1,
        eBUTTON_SUBTRACT = 2,
        eBUTTON_SUBTRACT_CLIP = 3,
        eBUTTON_SMOOTH = 4,
        eBUTTON_PICK = 5,
        eBUTTON_FILL = 6,
        eBUTTON_COUNT = 7
    };

    explicit CSePa_PaintControls(CSelectivePainter* pSelectivePainter);

    // Prepares the brush-size range for the window's source image and the mode buttons from the
    // parameters; releases the paint-mode buttons without a signal.
    void Init();
    // Sets the sliders silently from the parameters, then EnableControls().
    void Update();
    void EnableControls();
    void Clear();
    const CSePa_PaintParam* GetPaintParam() const { return &m_PaintParam; }
    // The parameters to change without the sliders (the window's tests); the next Update shows them.
    CSePa_PaintParam* AccessPaintParam() { return &m_PaintParam; }
    void CreateShortcuts(CShortcutHelper* pShortcuts);

    // The strip's parts, for the window's tests.
    GUI::CPushButton* PaintModeButton(int iId) const;
    GUI::CPushButton* BrushModeButton(int i) const { return m_apBrushModeButtons.at(static_cast<size_t>(i)); }
    GUI::CPushButton* PickModeButton(int i) const { return m_apPickModeButtons.at(static_cast<size_t>(i)); }
    GUI::CPushButtonHideCapsule* ModeCapsule(int i) const
    {
        return m_apModeCapsules.at(static_cast<size_t>(i));
    }
    GUI::CSliderHideCapsule* SizeToleranceCapsule() const { return m_pSizeToleranceCapsule; }
    GUI::CSliderHideCapsule* OpacityCapsule() const { return m_pOpacityCapsule; }
    GUI::CSliderHideCapsule* EdgeDetectCapsule() const { return m_pEdgeDetectCapsule; }
    GUI::CSliderHideCapsule* SoftnessCapsule() const { return m_pSoftnessCapsule; }
    GUI::CSlider* SizeSlider() const { return m_pSizeSlider; }
    GUI::CSlider* ToleranceSlider() const { return m_pToleranceSlider; }
    GUI::CSlider* OpacitySlider() const { return m_pOpacitySlider; }
    GUI::CSlider* EdgeDetectSlider() const { return m_pEdgeDetectSlider; }
    GUI::CSlider* SoftnessSlider() const { return m_pSoftnessSlider; }
    // The spacing between the three groups and between the slider capsules, by the window's width.
    int GroupSpacing() const { return m_iGroupSpacing; }
    int SliderSpacing() const { return m_iSliderSpacing; }

signals:
    void SigUpdate(quint32 uiUpdateFlags);

public slots:
    void OnEdit(int iButtonId);
    void OnStopPainting();
    void OnBrushMode(int iId);
    void OnPickMode(int iId);
    void OnBrushSize();
    void OnTolerance();
    void OnOpacity();
    void OnEdgeDetect();
    void OnSoftness();

private:
    GUI::CSlider* CreateSlider(const QString& name, const QString& toolTip);

    CSelectivePainter* m_pSelectivePainter = nullptr;
    GUI::CSliderHideCapsule* m_pSizeToleranceCapsule = nullptr;
    GUI::CSliderHideCapsule* m_pOpacityCapsule = nullptr;
    GUI::CSliderHideCapsule* m_pEdgeDetectCapsule = nullptr;
    GUI::CSliderHideCapsule* m_pSoftnessCapsule = nullptr;
    GUI::CButtonGroup* m_pPaintModeGroup = nullptr;
    std::array<GUI::CPushButton*, eBUTTON_COUNT> m_apPaintModeButtons{};
    std::array<GUI::CPushButtonHideCapsule*, 2> m_apModeCapsules{};
    std::array<GUI::CPushButton*, 2> m_apBrushModeButtons{};
    std::array<GUI::CPushButton*, 2> m_apPickModeButtons{};
    QButtonGroup* m_pBrushModeGroup = nullptr;
    QButtonGroup* m_pPickModeGroup = nullptr;
    GUI::CSlider* m_pSizeSlider = nullptr;
    GUI::CSlider* m_pToleranceSlider = nullptr;
    GUI::CSlider* m_pOpacitySlider = nullptr;
    GUI::CSlider* m_pEdgeDetectSlider = nullptr;
    GUI::CSlider* m_pSoftnessSlider = nullptr;
    const int m_iBrushModeObject = 0;
    const int m_iPickModeObject = 1;
    const int m_iSizeObject = 0;
    const int m_iToleranceObject = 1;
    const int m_iOpacityObject = 0;
    const int m_iEdgeDetectObject = 0;
    const int m_iSoftnessObject = 0;
    int m_iGroupSpacing = 0;
    int m_iSliderSpacing = 10;
    CSePa_PaintParam m_PaintParam;
};
