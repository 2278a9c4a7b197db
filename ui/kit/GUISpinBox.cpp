/*
 * Implements two integer boxes: CSpinBoxExt reports each new value once and can mark it with a
 * colour, and CSpinBox can pull a typed number into its range. In CSpinBoxExt, user edits through
 * ValueChanged() and calls to SetValue() meet in EmitSigValueChanged(), which compares with the
 * last recorded value. In CSpinBox, validate() has to let an out-of-range number stand so that
 * fixup() can later replace it; both recognise it through TypedNumber().
 */
#include "kit/GUISpinBox.h"

#include <algorithm>

#include "kit/support/Helper.h"

#include <QSignalBlocker>

namespace GUI {

CSpinBoxExt::CSpinBoxExt(int min, int max, QWidget* parent)
    : QSpinBox(parent)
    , m_iResetValue(Helper::MathMean(min, max))
    , m_iNeutralValue(Helper::MathMean(min, max))
    , m_iLastEmittedValue(Helper::MathMean(min, max))
{
    // Must precede setValue(), which clamps to the current range. With Qt's default of 0 to 99, a
    // midpoint of 300 would be cut to 99.
    setRange(min, max);
    // Set before the box's own signal is connected: construction signals nothing.
    setValue(Helper::MathMean(min, max));
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setContextMenuPolicy(Qt::NoContextMenu);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, qOverload<int>(&QSpinBox::valueChanged), this, &CSpinBoxExt::ValueChanged);
}

void CSpinBoxExt::SetValue(int v, bool silent)
{
    v = Helper::MathClamp(v, minimum(), maximum());
    // The value it shows already: setting it again would still rewrite the text and repaint the box.
    if (v != value() || cleanText() != textFromValue(v)) {
        // Without the block, ValueChanged() would run and report even a silent change. It also
        // holds back QSpinBox's own valueChanged() from other receivers.
        const QSignalBlocker block(this);
        setValue(v);
    }
    EmitSigValueChanged(silent);
    if (isVisible())
        UpdateStyleSheet();
}

void CSpinBoxExt::Reset(bool silent)
{
    if (value() != m_iResetValue)
        SetValue(m_iResetValue, silent);
}

// Clamped to the range in force at the call, so set the range first.
void CSpinBoxExt::SetResetValue(int v) { m_iResetValue = Helper::MathClamp(v, minimum(), maximum()); }

void CSpinBoxExt::SetNeutralValue(int v) { m_iNeutralValue = Helper::MathClamp(v, minimum(), maximum()); }

QString CSpinBoxExt::GetModifiedStyle() const
{
    return QString("QSpinBox { color: COLOR_TAG; }").replace("COLOR_TAG", m_cModifiedColor.name(QColor::HexRgb));
}

void CSpinBoxExt::wheelEvent(QWheelEvent* event)
{
    if (hasFocus())
        QSpinBox::wheelEvent(event);
    else
        event->ignore();
}

void CSpinBoxExt::focusInEvent(QFocusEvent* event)
{
    setFocusPolicy(Qt::WheelFocus);
    QSpinBox::focusInEvent(event);
}

void CSpinBoxExt::focusOutEvent(QFocusEvent* event)
{
    setFocusPolicy(Qt::StrongFocus);
    QSpinBox::focusOutEvent(event);
}

void CSpinBoxExt::showEvent(QShowEvent* event)
{
    // Value changes on a hidden box skip the styling, so it is caught up here.
    UpdateStyleSheet();
    QSpinBox::showEvent(event);
}

void CSpinBoxExt::ValueChanged()
{
    if (isVisible())
        UpdateStyleSheet();
    EmitSigValueChanged(false);
}

void CSpinBoxExt::EmitSigValueChanged(bool silent)
{
    if (value() == m_iLastEmittedValue)
        return;
    // Recorded before emitting, so a slot that sets the same value again does not cause a second
    // report. Silent changes are recorded too.
    m_iLastEmittedValue = value();
    if (!silent)
        emit SigValueChanged();
}

void CSpinBoxExt::UpdateStyleSheet()
{
    const bool modified = m_bNeutralValueEnabled && value() != m_iNeutralValue;
    // Comparing styleSheet() as well notices a sheet set from outside, which is then replaced.
    if (m_bSheetApplied && modified == m_bAppliedModified && m_cAppliedColor == m_cModifiedColor &&
        m_sAppliedBase == m_sStyleSheet && styleSheet() == m_sAppliedSheet)
        return;
    QString sheet = m_sStyleSheet;
    // Appended last so that its colour wins over an equally specific rule in the base sheet. With
    // neutral 50, value 60 and the default red it adds color: #ff0000.
    if (modified)
        sheet += GetModifiedStyle();
    // Setting an unchanged sheet would still re-polish the box.
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
    m_sAppliedSheet = sheet;
    m_sAppliedBase = m_sStyleSheet;
    m_cAppliedColor = m_cModifiedColor;
    m_bAppliedModified = modified;
    m_bSheetApplied = true;
}

} // namespace GUI

namespace GUI {

// Strips prefix and suffix before parsing, so with the suffix " ms" the text "250 ms" gives 250.
// On failure *value is 0, so callers must test the result.
bool CSpinBox::TypedNumber(const QString& text, qlonglong* value) const
{
    QString body = text;
    if (!prefix().isEmpty() && body.startsWith(prefix()))
        body.remove(0, prefix().size());
    if (!suffix().isEmpty() && body.endsWith(suffix()))
        body.chop(suffix().size());
    body = body.trimmed();
    bool ok = false;
    *value = locale().toLongLong(body, &ok);
    // Digits the box's locale does not accept get a second try in the plain C format.
    if (!ok)
        *value = body.toLongLong(&ok);
    return ok;
}

QValidator::State CSpinBox::validate(QString& text, int& pos) const
{
    const QValidator::State state = QSpinBox::validate(text, pos);
    qlonglong typed = 0;
    // Intermediate keeps the keystroke without accepting the number as a value: in a range of 0 to
    // 100, 250 can be typed and is left to fixup().
    if (state == QValidator::Invalid && m_bClampTyped && TypedNumber(text, &typed))
        return QValidator::Intermediate;
    return state;
}

void CSpinBox::fixup(QString& text) const
{
    qlonglong typed = 0;
    if (m_bClampTyped && TypedNumber(text, &typed))
    {
        // Clamping happens in 64 bits, before the cast: 3000000000 does not fit an int but becomes
        // the maximum correctly. Text too long even for 64 bits fails TypedNumber() and goes to
        // QSpinBox::fixup().
        const qlonglong clamped = std::clamp<qlonglong>(typed, minimum(), maximum());
        text = prefix() + textFromValue(static_cast<int>(clamped)) + suffix();
        return;
    }
    QSpinBox::fixup(text);
}

} // namespace GUI
