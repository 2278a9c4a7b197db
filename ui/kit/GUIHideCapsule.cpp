/*
 * Supplies the two steps that ShowObject of the base template calls on its objects, switching and
 * querying the enabled state, through Qt's own calls for push buttons and through the slider's own
 * methods for sliders.
 */
#include "kit/GUIHideCapsule.h"

namespace GUI
{

CPushButtonHideCapsule::CPushButtonHideCapsule(QWidget* parent) : CHideCapsuleBase<QPushButton>(parent) {}

void CPushButtonHideCapsule::ActivateObject(int index, bool active)
{
    // at() throws on an index out of range; ShowObject passes valid ones.
    if (QPushButton* button = m_vecObjects.at(static_cast<size_t>(index)))
        button->setEnabled(active);
}

bool CPushButtonHideCapsule::IsObjectActive(int index) const
{
    const QPushButton* button = m_vecObjects.at(static_cast<size_t>(index));
    return button && button->isEnabled();
}

CSliderHideCapsule::CSliderHideCapsule(QWidget* parent) : CHideCapsuleBase<CSlider>(parent) {}

void CSliderHideCapsule::ActivateObject(int index, bool active)
{
    if (CSlider* slider = m_vecObjects.at(static_cast<size_t>(index)))
        slider->SetEnabled(active);
}

bool CSliderHideCapsule::IsObjectActive(int index) const
{
    const CSlider* slider = m_vecObjects.at(static_cast<size_t>(index));
    return slider && slider->IsEnabled();
}

} // namespace GUI
