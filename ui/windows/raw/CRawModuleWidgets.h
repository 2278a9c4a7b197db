// The controls of the RAW adjustment window, each built from one description and keeping its value
// part, so the controls panel can tell from the control alone which record value it edits, its group,
// range and default. The group box and the category button carry one group number.
#pragma once

#include <QColor>
#include <QString>

#include "exposure/CRawModuleValueContainer.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/GUIOpacityWidgets.h"
#include "kit/GUISlider.h"
#include "kit/GUISpinBox.h"
#include "kit/HDRCollapsible.h"

class CRawModuleSlider : public GUI::CSlider
{
    Q_OBJECT
public:
    // The kit slider with the description's texts and range and a value box of valueBoxWidth pixels.
    CRawModuleSlider(QWidget* parent, const SRawModuleSliderDesc& desc, int valueBoxWidth);

    // The panel's set-up of a slider: value box 40 wide, groove gradient, width 320, standing at the
    // range's start (silently), reset 0, neutral at the relative default, the modified colour and the
    // tooltip. The caller connects SigControlFinished.
    static CRawModuleSlider* Create(QWidget* parent, const SRawModuleSliderDesc& desc);

    SRawModuleValueFloatDesc m_sValueDesc;
};

class CRawModuleSpinBox : public GUI::CSpinBoxExt
{
    Q_OBJECT
public:
    CRawModuleSpinBox(QWidget* parent, const SRawModuleSpinBoxDesc& desc);

    // The panel's set-up: width 40, neutral at the default, the modified colour, standing at the
    // range's start (silently), the description's frame without arrows, the tooltip. The caller
    // connects SigValueChanged.
    static CRawModuleSpinBox* Create(QWidget* parent, const SRawModuleSpinBoxDesc& desc);

    // The record value: the position in the range, clamped to 0..1; shown back rounded half away
    // from zero, silently.
    float GetValueRel() const;
    void SetValueRel(float value);

    SRawModuleValueFloatDesc m_sValueDesc;
};

class CRawModuleCheckBox : public GUI::CCheckBox
{
    Q_OBJECT
public:
    CRawModuleCheckBox(QWidget* parent, const SRawModuleCheckBoxDesc& desc);

    // The panel's set-up: neutral at the default, the modified colour, the tooltip. The caller
    // connects SigValueChanged.
    static CRawModuleCheckBox* Create(QWidget* parent, const SRawModuleCheckBoxDesc& desc);

    SRawModuleValueBoolDesc m_sValueDesc;
};

class CRawModuleGroup : public HDRCollapsible
{
    Q_OBJECT
public:
    explicit CRawModuleGroup(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // The panel's set-up of a group in use: no parent, width 344, no top padding, the group's name as
    // header. The caller connects collapse().
    static CRawModuleGroup* Create(int group);

    void SetGroup(int group) { m_iGroup = group; }

    int m_iGroup = -1;
};

class CRawModuleGroupButton : public GUI::CPushButton
{
    Q_OBJECT
public:
    explicit CRawModuleGroupButton(QWidget* parent = nullptr);

    // The category selector's button of a group (-1: all groups): 26 x 26, checkable, the themed icon,
    // the modified colour and the (translated) tooltip text.
    static CRawModuleGroupButton* Create(int group, const QString& iconName, const QString& toolTip);

    void SetGroup(int group) { m_iGroup = group; }

    int m_iGroup = -1;
};

namespace RawModuleControls
{
// The colour the controls show a modified value in.
QColor ModifiedColor();
// "<H3><p>" + text + "</p></H3><p></p>".
QString ToolTip(const QString& text);
// A part of the window notes that it was initialised (the window keeps the order of the last Show).
void NoteInit(const char* part);
} // namespace RawModuleControls
