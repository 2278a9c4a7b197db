/*
 * Builds the ready-made controls of the RAW adjustment window. Each Create factory makes one
 * slider, spin box, check box, group box or category button and sets up its look, so the caller
 * only has to place and connect it. The value controls keep the value part of their description in
 * m_sValueDesc, and the spin box uses the range in it to convert between the whole numbers it
 * shows and the relative values of the record.
 */
#include "windows/raw/CRawModuleWidgets.h"

#include <QIcon>

#include "MP_calc.h"
#include "kit/support/Helper.h"

namespace RawModuleControls
{
QColor ModifiedColor()
{
    // The mask clears the top byte, so 0x80FF8000 becomes 0x00FF8000; fromRgb ignores alpha anyway
    // and gives an opaque colour.
    return QColor::fromRgb(static_cast<QRgb>(MP_UI_GetSliderIsChangedColor()) & 0xFFFFFFu);
}

QString ToolTip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}
} // namespace RawModuleControls

CRawModuleSlider::CRawModuleSlider(QWidget* parent, const SRawModuleSliderDesc& desc, int valueBoxWidth)
    : GUI::CSlider(parent, desc.strLabel, desc.strLeft, desc.strRight, desc.strUnit, desc.iMin, desc.iMax,
                   valueBoxWidth),
      m_sValueDesc(desc)
{
}

CRawModuleSlider* CRawModuleSlider::Create(QWidget* parent, const SRawModuleSliderDesc& desc)
{
    auto* s = new CRawModuleSlider(parent, desc, 40);
    s->SetStyleSheet(desc.strGradient);
    s->setFixedWidth(320);
    s->SetValueFloat(0.0f, true);
    s->SetResetValueFloat(0.0f);
    s->SetNeutralValueEnabled(true);
    s->SetNeutralValueFloat(desc.GetDefaultRel());
    s->SetModifiedColor(RawModuleControls::ModifiedColor());
    s->setToolTip(RawModuleControls::ToolTip(desc.strToolTip));
    return s;
}

CRawModuleSpinBox::CRawModuleSpinBox(QWidget* parent, const SRawModuleSpinBoxDesc& desc)
    : GUI::CSpinBoxExt(desc.iMin, desc.iMax, parent), m_sValueDesc(desc)
{
}

CRawModuleSpinBox* CRawModuleSpinBox::Create(QWidget* parent, const SRawModuleSpinBoxDesc& desc)
{
    auto* b = new CRawModuleSpinBox(parent, desc);
    b->setFixedWidth(40);
    b->SetNeutralValueEnabled(true);
    b->SetNeutralValue(desc.iDefault);
    b->SetModifiedColor(RawModuleControls::ModifiedColor());
    b->SetValue(desc.iMin, true);
    // The arrow rules follow the description's sheet because the later of two equally specific
    // style rules wins.
    b->SetStyleSheet(desc.strStyleSheet +
                     QStringLiteral("QSpinBox::up-button { width: 0px; height: 0px; } "
                                    "QSpinBox::down-button { width: 0px; height: 0px; }"));
    b->setToolTip(RawModuleControls::ToolTip(desc.strToolTip));
    return b;
}

float CRawModuleSpinBox::GetValueRel() const
{
    // In a range of 0 to 200, a shown 50 gives 0.25.
    return Helper::MathPos(m_sValueDesc.iMin, m_sValueDesc.iMax, GetValue());
}

void CRawModuleSpinBox::SetValueRel(float value)
{
    // Only whole numbers can be shown, so a value may come back changed: in a range of 0 to 100,
    // 0.333 is shown as 33, and GetValueRel then returns 0.33.
    SetValue(Helper::MathLerp<int>(m_sValueDesc.iMin, m_sValueDesc.iMax, value), true);
}

CRawModuleCheckBox::CRawModuleCheckBox(QWidget* parent, const SRawModuleCheckBoxDesc& desc)
    : GUI::CCheckBox(parent), m_sValueDesc(desc)
{
    setText(desc.strLabel);
}

CRawModuleCheckBox* CRawModuleCheckBox::Create(QWidget* parent, const SRawModuleCheckBoxDesc& desc)
{
    auto* c = new CRawModuleCheckBox(parent, desc);
    c->SetNeutralValueEnabled(true);
    c->SetNeutralValue(desc.bDefault);
    c->SetModifiedColor(RawModuleControls::ModifiedColor());
    c->setToolTip(RawModuleControls::ToolTip(desc.strToolTip));
    return c;
}

CRawModuleGroup::CRawModuleGroup(QWidget* parent, Qt::WindowFlags flags) : HDRCollapsible(parent, flags) {}

CRawModuleGroup* CRawModuleGroup::Create(int group)
{
    // Without a parent the group belongs to the caller until a layout or a parent widget takes it
    // over.
    auto* g = new CRawModuleGroup(nullptr);
    g->setFixedWidth(344);
    g->setStyleSheet(QStringLiteral("QGroupBox { padding-top: 0px; }"));
    g->SetHeader(CRawModuleValueContainer::sGetGroupName(group));
    g->SetGroup(group);
    return g;
}

CRawModuleGroupButton::CRawModuleGroupButton(QWidget* parent) : GUI::CPushButton(parent) {}

CRawModuleGroupButton* CRawModuleGroupButton::Create(int group, const QString& iconName,
                                                     const QString& toolTip)
{
    auto* b = new CRawModuleGroupButton(nullptr);
    b->setFixedSize(26, 26);
    b->setIcon(QIcon::fromTheme(iconName, QIcon()));
    b->setCheckable(true);
    b->SetModifiedColor(RawModuleControls::ModifiedColor());
    b->setToolTip(RawModuleControls::ToolTip(toolTip));
    b->SetGroup(group);
    return b;
}
