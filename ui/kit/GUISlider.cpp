/*
 * Builds a captioned slider from a bar and an optional value box, and keeps m_iValue as the value
 * both must show. A user's edit arrives in SliderUpdated() or SpinBoxUpdated(), passes through
 * CommitValue(), which aligns both children, and is then reported by the two Emit methods.
 * SetValue() takes the same path for calls from code. m_iLastEmittedValue suppresses repeated
 * change reports, and m_bChangePending lets a finish report out only after a change. Most setters
 * forward to the bar, which Construct() has to create first.
 */
#include "kit/GUISlider.h"

#include "kit/GUIOpacityWidgets.h"
#include "kit/GUISpinBox.h"
#include "kit/support/Helper.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <cstdio>

namespace GUI {

CSlider::CSlider(QWidget* parent, const QString& name, const QString& lowCaption, const QString& highCaption,
                 const QString& unit, int min, int max, int valueBoxWidth)
    : QWidget(parent)
{
    Construct(name, lowCaption, highCaption, unit, min, max, true, valueBoxWidth);
}

// Fixes the range at 0 to 100 and creates no value box, so m_pSpinBox and m_pUnitLabel stay null
// and the width of -1 is not used.
CSlider::CSlider(QWidget* parent, const QString& name, const QString& lowCaption, const QString& highCaption)
    : QWidget(parent)
{
    Construct(name, lowCaption, highCaption, QString(), 0, 100, false, -1);
}

void CSlider::Construct(const QString& name, const QString& lowCaption, const QString& highCaption,
                        const QString& unit, int min, int max, bool withValueBox, int valueBoxWidth)
{
    m_iMinimum = min;
    m_iMaximum = max;
    m_iValue = Helper::MathMean(min, max);
    // The starting value counts as already reported, so setting the slider to it again emits
    // nothing.
    m_iLastEmittedValue = m_iValue;
    m_bHasValueBox = withValueBox;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(4);
    auto* grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    column->addLayout(grid);
    QHBoxLayout* cells[3];
    for (int i = 0; i < 3; ++i) {
        cells[i] = new QHBoxLayout();
        cells[i]->setContentsMargins(0, 0, 0, 0);
        cells[i]->setSpacing(0);
        grid->addLayout(cells[i], 0, i);
    }
    auto* barRow = new QHBoxLayout();
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->setSpacing(0);
    column->addLayout(barRow);

    m_pLeftLabel = new COpacityLabel(lowCaption, this);
    m_pLeftLabel->SetStyleSheet("font: 9px;");
    m_pRightLabel = new COpacityLabel(highCaption, this);
    m_pRightLabel->SetStyleSheet("font: 9px;");
    m_pNameLabel = new COpacityLabel(name, this);
    m_pNameLabel->SetStyleSheet("font: 10px;");
    cells[0]->addWidget(m_pLeftLabel, 0, Qt::AlignLeft | Qt::AlignBottom);
    cells[0]->addStretch();

    if (withValueBox) {
        cells[1]->addSpacing(2);
        m_pUnitLabel = new COpacityLabel(unit, this);
        m_pUnitLabel->SetStyleSheet("font: 10px;");
        // With a value box the name moves to the right end of the left cell, because the box and
        // its unit fill the right cell. Without one it takes the middle cell.
        cells[0]->addWidget(m_pNameLabel, 0, Qt::AlignRight | Qt::AlignVCenter);
        m_pSpinBox = new CSpinBoxExt(min, max, this);
        if (valueBoxWidth > 0)
            m_pSpinBox->setFixedWidth(valueBoxWidth);
        m_pSpinBox->SetValue(m_iValue, true);
        cells[2]->addWidget(m_pSpinBox, 0, Qt::AlignLeft | Qt::AlignVCenter);
        cells[2]->addSpacing(2);
        cells[2]->addWidget(m_pUnitLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
        // The bar does not exist yet and CommitValue() uses it unchecked, so nothing may change
        // the box's value between this line and the creation of m_pSlider. The initial value is
        // therefore set before connecting.
        connect(m_pSpinBox, &CSpinBoxExt::SigValueChanged, this, &CSlider::SpinBoxUpdated);
    } else {
        cells[1]->addWidget(m_pNameLabel, 0, Qt::AlignCenter);
    }
    cells[2]->addStretch();
    cells[2]->addWidget(m_pRightLabel, 0, Qt::AlignRight | Qt::AlignBottom);

    m_pSlider = new COpacitySlider(min, max, this);
    m_pSlider->SetValue(m_iValue, true);
    barRow->addWidget(m_pSlider);
    // Both signals share one slot, which tells a running drag from a finished one by
    // isSliderDown().
    connect(m_pSlider, &COpacitySlider::SigValueChanged, this, &CSlider::SliderUpdated);
    connect(m_pSlider, &COpacitySlider::SigSliderReleased, this, &CSlider::SliderUpdated);

    // Asks for a step derived from the range. This and SetOpacity() must follow the creation of
    // the bar: the first would return without effect, the second would use a null pointer.
    SetSingleStep(-1);
    SetOpacity(1.0f);
}

float CSlider::GetValueFloat() const { return Helper::MathPos(m_iMinimum, m_iMaximum, m_iValue); }

// A silent change also counts as reported. From 50, SetValue(70, true) followed by SetValue(70,
// false) emits nothing, because the second call finds 70 already recorded.
void CSlider::SetValue(int v, bool silent)
{
    CommitValue(v);
    EmitSigValueChanged(silent);
    EmitSigControlFinished(silent);
}

void CSlider::SetValueFloat(float f, bool silent) { SetValue(Helper::MathLerp<int>(m_iMinimum, m_iMaximum, f), silent); }

void CSlider::SetSingleStep(int step)
{
    if (!m_pSlider)
        return;
    // Zero and negative steps mean automatic; explicit ones are limited to 1 to 1000.
    if (step <= 0)
        step = CalcSingleStep();
    m_pSlider->setSingleStep(Helper::MathClamp(step, 1, 1000));
}

// Picks a round step so that a range at the lower bound of its class takes 12 or 15 steps to
// cross, for example 300 / 25 = 12 and 750 / 50 = 15. The tests run from large to small and the
// first match wins: a range of 0 to 100 gives d = 100, fails d >= 150, passes d >= 60 and gets 5.
// Ranges below 30 move by 1.
int CSlider::CalcSingleStep() const
{
    const int d = m_iMaximum - m_iMinimum;
    if (d > 14999)
        return 1000;
    if (d >= 7500)
        return 500;
    if (d >= 3000)
        return 250;
    if (d >= 1500)
        return 100;
    if (d >= 750)
        return 50;
    if (d >= 300)
        return 25;
    if (d >= 150)
        return 10;
    if (d >= 60)
        return 5;
    if (d >= 30)
        return 2;
    return 1;
}

void CSlider::SetNeutralValue(int v) { m_pSlider->SetNeutralValue(v); }
void CSlider::SetNeutralValueEnabled(bool enabled) { m_pSlider->SetNeutralValueEnabled(enabled); }
void CSlider::SetResetValue(int v) { m_pSlider->SetResetValue(v); }
void CSlider::SetModifiedColor(const QColor& color) { m_pSlider->SetModifiedColor(color); }
void CSlider::SetStyleSheet(const QString& stops) { m_pSlider->SetStyleSheet(stops); }

void CSlider::SetNeutralValueFloat(float f) { SetNeutralValue(Helper::MathLerp<int>(m_iMinimum, m_iMaximum, f)); }

void CSlider::SetResetValueFloat(float f) { SetResetValue(Helper::MathLerp<int>(m_iMinimum, m_iMaximum, f)); }

bool CSlider::HasNeutralValue() const { return m_pSlider && m_pSlider->HasNeutralValue(); }

// Switches the children and not this widget, so the captions keep their enabled look.
// QWidget::isEnabled() does not reflect this call; IsEnabled() asks the children instead.
void CSlider::SetEnabled(bool enabled)
{
    m_pSlider->setEnabled(enabled);
    if (m_pSpinBox)
        m_pSpinBox->setEnabled(enabled);
}

bool CSlider::IsEnabled() const { return m_pSlider->isEnabled() || (m_pSpinBox && m_pSpinBox->isEnabled()); }

void CSlider::SetOpacity(float opacity)
{
    // A slider with a value box stays fully visible.
    if (m_bHasValueBox)
        opacity = 1.0f;
    for (COpacityLabel* label : {m_pLeftLabel, m_pNameLabel, m_pRightLabel, m_pUnitLabel})
        if (label)
            label->SetOpacity(opacity);
    m_pSlider->SetOpacity(opacity);
}

void CSlider::TriggerAction(QAbstractSlider::SliderAction action) { m_pSlider->triggerAction(action); }

void CSlider::SingleStepMinus() { m_pSlider->SingleStepMinus(); }

void CSlider::SingleStepPlus() { m_pSlider->SingleStepPlus(); }

// Brings the bar, the box and m_iValue to one clamped value and leaves reporting to the caller.
// The children are set silently because a report from them would re-enter SliderUpdated() or
// SpinBoxUpdated() halfway through.
void CSlider::CommitValue(int v)
{
    v = Helper::MathClamp(v, m_iMinimum, m_iMaximum);
    m_pSlider->SetValue(v, true);
    if (m_pSpinBox)
        m_pSpinBox->SetValue(v, true);
    m_iValue = v;
}

void CSlider::EmitSigValueChanged(bool silent)
{
    if (m_iValue == m_iLastEmittedValue)
        return;
    if (!silent)
        emit SigValueChanged();
    m_iLastEmittedValue = m_iValue;
    m_bChangePending = true;
}

// Closes a series of changes with a single report. A smooth drag from 50 over 60 to 70 emits two
// value changes but one finish, on release.
void CSlider::EmitSigControlFinished(bool silent)
{
    if (!m_bChangePending)
        return;
    if (!silent)
        emit SigControlFinished();
    m_bChangePending = false;
}

void CSlider::SliderUpdated()
{
    CommitValue(m_pSlider->GetValue());
    // While the handle is held, the value and box follow it, but without smooth update the report
    // waits for the release. Such a drag that ends where it began reports nothing, since the value
    // again equals the last emitted one. Changes made without holding the handle report and finish
    // at once.
    if (m_pSlider->isSliderDown()) {
        if (m_bSmoothUpdate)
            EmitSigValueChanged(false);
    } else {
        EmitSigValueChanged(false);
        EmitSigControlFinished(false);
    }
}

// A value box has no drag phase, so each new value is reported and finished together.
void CSlider::SpinBoxUpdated()
{
    CommitValue(m_pSpinBox->GetValue());
    EmitSigValueChanged(false);
    EmitSigControlFinished(false);
}

bool CSlider::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // QAbstractSpinBox commits the typed text on Return and then ignores the key, which is
            // how it gets here. Moving the focus to the bar ends the editing.
            if (m_pSpinBox && m_pSlider && m_pSpinBox->hasFocus()) {
                m_pSlider->setFocus(Qt::OtherFocusReason);
                std::printf("GUI::CSlider::event() -> Focus of spinbox removed.\n");
                std::fflush(stdout);
            }
            // Consuming Return keeps it from reaching a surrounding dialog, where it could press
            // the default button.
            event->accept();
            return true;
        }
        // Other keys skip QWidget::event() and count as unhandled, so Qt offers them to the parent
        // widget.
        return false;
    }
    return QWidget::event(event);
}

} // namespace GUI
