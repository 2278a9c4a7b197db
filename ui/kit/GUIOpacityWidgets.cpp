/*
 * Draws stock Qt controls through a painter with a set opacity, colours a slider or check box that
 * is away from its neutral value, and reports a value once per change. User input reaches the
 * report through Qt's own signal, while the setters block that signal and report by themselves;
 * both ways meet in EmitSigValueChanged, which compares with the last known value. A hidden slider
 * puts off its style sheet until showEvent. The dialog carries a flag that tells a close made by
 * code from one made by the user.
 */
#include "kit/GUIOpacityWidgets.h"

#include "kit/support/Helper.h"

#include <QContextMenuEvent>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSlider>
#include <QTextOption>
#include <QTimer>
#include <QWheelEvent>

#include <cstdio>

namespace GUI {

// ---------------------------------------------------------------------------------------------------
// COpacitySlider
// ---------------------------------------------------------------------------------------------------

COpacitySlider::COpacitySlider(int min, int max, QWidget* parent)
    : COpacityBase<QSlider>(parent)
    , m_iResetValue(Helper::MathMean(min, max))
    , m_iNeutralValue(Helper::MathMean(min, max))
    , m_iLastValue(Helper::MathMean(min, max))
{
    // The range comes before the value, since Qt cuts a value to the current range: with the
    // default of 0 to 99, a start value of 150 would become 99.
    setRange(min, max);
    setValue(Helper::MathMean(min, max));
    setOrientation(Qt::Horizontal);
    setSingleStep(1);
    setPageStep(0);
    // Makes Qt deliver the hover events that event() uses to track the handle.
    setAttribute(Qt::WA_Hover);
    m_pInputDelayTimer = new QTimer(this);
    m_pInputDelayTimer->setSingleShot(true);
    SetInputDelay(100);
    // Connected after the initial value, so construction reports nothing.
    connect(this, &QSlider::valueChanged, this, &COpacitySlider::ValueChanged);
    connect(this, &QSlider::sliderReleased, this, &COpacitySlider::SliderReleased);
}

void COpacitySlider::SetValue(int v, bool silent)
{
    // Clamped against the current range, so a value outside it lands on the nearer end.
    v = Helper::MathClamp(v, minimum(), maximum());
    {
        // Blocking keeps the ValueChanged slot from reporting regardless of silent. The scope ends
        // before the next call, because SigValueChanged would be blocked too.
        const QSignalBlocker block(this);
        setValue(v);
    }
    EmitSigValueChanged(silent);
    if (isVisible())
        UpdateStyleSheet();
}

void COpacitySlider::SingleStepPlus()
{
    if (isEnabled())
        SetValue(value() + singleStep(), false);
}

void COpacitySlider::SingleStepMinus()
{
    if (isEnabled())
        SetValue(value() - singleStep(), false);
}

void COpacitySlider::SetNeutralValue(int v) { m_iNeutralValue = Helper::MathClamp(v, minimum(), maximum()); }

void COpacitySlider::SetResetValue(int v) { m_iResetValue = Helper::MathClamp(v, minimum(), maximum()); }

// Limits the delay to one second; 0 practically removes the key throttle.
void COpacitySlider::SetInputDelay(int ms) { m_pInputDelayTimer->setInterval(Helper::MathClamp(ms, 0, 1000)); }

int COpacitySlider::GetInputDelay() const { return m_pInputDelayTimer->interval(); }

void COpacitySlider::SetStyleSheet(const QString& stops)
{
    // stops is the inside of the gradient, for example "stop:0 #000000, stop:1 #ffffff". Empty
    // text gives the groove back to the style.
    if (stops.isEmpty())
        m_sStyleSheet.clear();
    else
        m_sStyleSheet =
            "QSlider::groove:horizontal { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, " + stops + "); }";
    if (isVisible())
        UpdateStyleSheet();
}

QString COpacitySlider::GetModifiedStyle() const
{
    QString style = "QSlider::handle:horizontal { background: COLOR_TAG0; }"
                    "QSlider::handle:horizontal:hover { background: COLOR_TAG1; }";
    style.replace("COLOR_TAG0", m_cModifiedColor.name(QColor::HexRgb));
    // A factor of 130 makes the colour 30 percent brighter, so the hovered handle stands out from
    // the plain one.
    style.replace("COLOR_TAG1", m_cModifiedColor.lighter(130).name(QColor::HexRgb));
    return style;
}

void COpacitySlider::EmitSigValueChanged(bool silent)
{
    if (value() == m_iLastValue)
        return;
    // Stored before the signal, so a receiver that calls back in compares with the new value. A
    // silent change is stored too: after a silent step from 5 to 7, setting 7 again reports
    // nothing.
    m_iLastValue = value();
    if (!silent)
        emit SigValueChanged();
}

void COpacitySlider::EmitSigSliderReleased(bool silent)
{
    if (!silent)
        emit SigSliderReleased();
}

void COpacitySlider::ValueChanged()
{
    UpdateStyleSheet();
    EmitSigValueChanged(false);
}

void COpacitySlider::SliderReleased()
{
    UpdateStyleSheet();
    EmitSigSliderReleased(false);
}

void COpacitySlider::UpdateStyleSheet()
{
    const bool modified = m_bNeutralValueEnabled && value() != m_iNeutralValue;
    // Compares all inputs of the last applied sheet and the sheet itself, so a drag that stays on
    // one side of the neutral value costs no string work, and a sheet set from outside is noticed
    // and replaced.
    if (m_bSheetApplied && modified == m_bAppliedModified && m_cAppliedColor == m_cModifiedColor &&
        m_sAppliedBase == m_sStyleSheet && styleSheet() == m_sAppliedSheet)
        return;
    QString sheet = m_sStyleSheet;
    if (modified)
        sheet += GetModifiedStyle();
    // Re-setting an unchanged sheet would re-polish the widget for nothing.
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
    // The inputs are remembered even when the sheet was equal, so that the early return works next
    // time.
    m_sAppliedSheet = sheet;
    m_sAppliedBase = m_sStyleSheet;
    m_cAppliedColor = m_cModifiedColor;
    m_bAppliedModified = modified;
    m_bSheetApplied = true;
}

bool COpacitySlider::IsOnHandle(const QPoint& pos) const
{
    QStyleOptionSlider opt;
    // Asking the style for the handle's rectangle keeps the hit test in step with what paintEvent
    // draws.
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this).contains(pos);
}

void COpacitySlider::UpdateActiveSubconstrols(const QPoint& pos)
{
    const QStyle::SubControl active = IsOnHandle(pos) ? QStyle::SC_SliderHandle : QStyle::SC_None;
    // Hover moves arrive in quick succession; painting is needed just when the pointer enters or
    // leaves the handle.
    if (active != m_eActiveSubControl) {
        m_eActiveSubControl = active;
        repaint();
    }
}

bool COpacitySlider::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
        // Qt sends these three types as QHoverEvent, which makes the cast valid.
        UpdateActiveSubconstrols(static_cast<QHoverEvent*>(event)->position().toPoint());
        break;
    default:
        break;
    }
    return QSlider::event(event);
}

void COpacitySlider::showEvent(QShowEvent* event)
{
    UpdateStyleSheet();
    QSlider::showEvent(event);
}

void COpacitySlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Set before the style draws, so groove and handle fade together.
    painter.setOpacity(m_fOpacity);
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    opt.activeSubControls = m_eActiveSubControl;
    opt.tickPosition = QSlider::NoTicks;
    style()->drawComplexControl(QStyle::CC_Slider, &opt, &painter, this);
}

void COpacitySlider::keyPressEvent(QKeyEvent* event)
{
    // At most one key step per input delay, however fast the key repeats.
    if (m_pInputDelayTimer->isActive())
        return;
    QSlider::keyPressEvent(event);
    m_pInputDelayTimer->start();
}

void COpacitySlider::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    // Qt bounds a wheel turn by the page step, which is 0 here: one notch is one single step.
    m_iWheelAngle += event->angleDelta().y();
    // Fine-grained wheels send parts of a notch, which add up: 40, 40 and 40 make 120 and one
    // step. Division rounds toward zero, so -150 gives one step down and keeps -30 for the next
    // event.
    const int notches = m_iWheelAngle / 120;
    m_iWheelAngle -= notches * 120;
    if (notches != 0)
        setValue(value() + notches * singleStep());
    // Accepted even when no full notch has come together, so the parent does not scroll in
    // between.
    event->accept();
}

void COpacitySlider::focusInEvent(QFocusEvent* event)
{
    // The policy follows the focus: while focused the wheel counts as a focus source, and
    // focusOutEvent takes that back so that scrolling past cannot capture the slider.
    setFocusPolicy(Qt::WheelFocus);
    QSlider::focusInEvent(event);
}

void COpacitySlider::focusOutEvent(QFocusEvent* event)
{
    setFocusPolicy(Qt::StrongFocus);
    QSlider::focusOutEvent(event);
}

void COpacitySlider::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (IsOnHandle(pos) && !m_bValueJumped) {
        setValue(m_iResetValue);
        UpdateActiveSubconstrols(pos);
        // Set before the base call, because QWidget's default double-click handler calls
        // mousePressEvent, which must find the flag.
        m_bIgnorePress = true;
    }
    QSlider::mouseDoubleClickEvent(event);
}

void COpacitySlider::mousePressEvent(QMouseEvent* event)
{
    m_bValueJumped = false;
    // The press of a resetting double-click must not drag the handle away from the reset value.
    if (m_bIgnorePress) {
        event->ignore();
        return;
    }
    QSlider::mousePressEvent(event);
}

void COpacitySlider::mouseReleaseEvent(QMouseEvent* event)
{
    // The release that ends the double-click makes presses work again.
    m_bIgnorePress = false;
    QSlider::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------------------------------
// Labels, buttons, group boxes
// ---------------------------------------------------------------------------------------------------

COpacityLabel::COpacityLabel(const QString& text, QWidget* parent) : COpacityBase<QLabel>(text, parent) {}

void COpacityLabel::showEvent(QShowEvent* event)
{
    // An empty text means no sheet of its own, so one set directly on the label is left alone.
    if (!m_sStyleSheet.isEmpty() && m_sStyleSheet != styleSheet())
        setStyleSheet(m_sStyleSheet);
    QLabel::showEvent(event);
}

void COpacityLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(m_fOpacity);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    // The text is drawn directly, starting at the top left, so the label's own alignment and
    // rich-text handling have no effect here.
    painter.drawText(QRectF(contentsRect()), text(), option);
}

void COpacityPushButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(m_fOpacity);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    style()->drawControl(QStyle::CE_PushButton, &opt, &painter, this);
}

void COpacityGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(m_fOpacity);
    QStyleOptionGroupBox opt;
    initStyleOption(&opt);
    style()->drawComplexControl(QStyle::CC_GroupBox, &opt, &painter, this);
}

void CContextMenuPushButton::contextMenuEvent(QContextMenuEvent* event)
{
    // An id of -1 means no menu. With m_bCheckedOnly set, an unchecked button sends no request
    // either.
    if (isEnabled() && m_iContextMenuId != -1 && (!m_bCheckedOnly || isChecked()))
        emit SigContextMenu(m_iContextMenuId, event->globalPos());
    QPushButton::contextMenuEvent(event);
}

// ---------------------------------------------------------------------------------------------------
// CCheckBox
// ---------------------------------------------------------------------------------------------------

CCheckBox::CCheckBox(QWidget* parent) : QCheckBox(parent)
{
    connect(this, &QCheckBox::toggled, this, &CCheckBox::Toggled);
    Update();
}

void CCheckBox::SetValue(bool value, bool silent)
{
    {
        // As in the slider, Qt's toggled is held back and the report is made below, once the block
        // has ended.
        const QSignalBlocker block(this);
        setChecked(value);
    }
    EmitSigValueChanged(silent);
    Update();
}

QString CCheckBox::GetModifiedStyle() const
{
    return QString("QCheckBox::indicator:checked { background: COLOR_TAG; }"
                   "QCheckBox::indicator:unchecked { background: COLOR_TAG; }")
        .replace("COLOR_TAG", m_cModifiedColor.name(QColor::HexRgb));
}

void CCheckBox::EmitSigValueChanged(bool silent)
{
    // Silent changes update the last value too, so they are not reported later.
    if (isChecked() == m_bLastValue)
        return;
    if (!silent)
        emit SigValueChanged();
    m_bLastValue = isChecked();
}

void CCheckBox::Toggled(bool)
{
    Update();
    EmitSigValueChanged(false);
}

void CCheckBox::Update()
{
    // Without an enabled neutral value, or when the state equals it, the sheet is empty and the
    // indicator returns to its normal look.
    const QString sheet = (m_bNeutralValueEnabled && isChecked() != m_bNeutralValue) ? GetModifiedStyle() : QString();
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}

// ---------------------------------------------------------------------------------------------------
// CDialog
// ---------------------------------------------------------------------------------------------------

CDialog::EResult CDialog::Show()
{
    // Cleared on each run, since the same dialog may be shown again after a controlled close.
    m_bControlledClose = false;
    const int code = exec();
    EResult result = eCONTROLLED_CLOSED;
    const char* name = "eCONTROLLED_CLOSED";
    // CloseControlled ends the dialog through reject(), so the code alone would read as a
    // rejection and the flag has to win. A result code other than accepted or rejected also keeps
    // the initial eCONTROLLED_CLOSED.
    if (!m_bControlledClose && code == QDialog::Accepted) {
        result = eACCEPTED;
        name = "eACCEPTED";
    } else if (!m_bControlledClose && code == QDialog::Rejected) {
        result = eREJECTED;
        name = "eREJECTED";
    }
    std::printf("GUI::CDialog::Show() -> Return value: %s\n", name);
    std::fflush(stdout);
    return result;
}

void CDialog::CloseControlled()
{
    // A dialog that is not on screen has nothing to end, and its flag stays as it was.
    if (!isVisible())
        return;
    m_bControlledClose = true;
    reject();
    std::printf("GUI::CDialog::CloseControlled() -> Window closed.\n");
    std::fflush(stdout);
}

} // namespace GUI
