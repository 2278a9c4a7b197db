/*
 * Keeps three copies of one integer in step: the outer slider's own value, the visible bar and the
 * value box. A change by the user arrives through sliderUpdated or spinboxUpdated, and both pass
 * it to SetValueInt, which quantises it and writes all three with signals blocked.
 * EmitValueUpdated then compares the bar with the last reported value, so several notifications of
 * one change give a single valueUpdated. The public value setters report nothing themselves.
 * Construct sets the range before it builds the children, because step, centre, box and bar are
 * all derived from it.
 */
#include "kit/HDRSlider.h"

#include "kit/CKitClock.h"
#include "kit/GUISpinBox.h"
#include "kit/support/Helper.h"
#include "MP_calc.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <cstdio>

namespace {

// Setting a style sheet replaces the previous one, so SetValueFontStyle starts from these rules
// each time.
const char* const kArrowlessSpinBox =
    "QSpinBox::up-button { width: 0px; height: 0px; } QSpinBox::down-button { width: 0px; height: 0px; }";

// A requested step of 5 means "derive it from the range".
int AutomaticStep(int minimum, int maximum)
{
    // Aims at about twenty steps over the range, then picks a round number near that. The 0.1
    // keeps exact multiples from being cut down by float error. A range of 100 gives 5.1, cut to
    // 5, and so a step of 5; a range of 1000 gives 50 and a step of 50.
    const int s = static_cast<int>(static_cast<float>(maximum - minimum) / 20.0f + 0.1f);
    if (s <= 1)
        return 1;
    if (s == 2)
        return 2;
    if (s <= 7)
        return 5;
    if (s <= 15)
        return 10;
    if (s <= 36)
        return 25;
    if (s <= 74)
        return 50;
    if (s <= 174)
        return 100;
    if (s <= 374)
        return 250;
    if (s <= 749)
        return 500;
    return 1000;
}

// Nearest multiple of q, a remainder of exactly half rounding up; the remainder is floored so that
// negative values are quantised the same way as positive ones.
int Quantise(int v, unsigned int quantum)
{
    if (quantum <= 1)
        return v;
    // The sums run in 64 bits so that adding half a quantum cannot overflow. With a quantum of 5,
    // -8 becomes -6 after the addition, its remainder -1 is lifted to 4, and the result is -10; -7
    // becomes -5 and stays there.
    const long long q = quantum;
    const long long a = static_cast<long long>(v) + q / 2;
    long long r = a % q;
    if (r < 0)
        r += q;
    const long long out = a - r;
    // Rounding up can leave the int range: 2147483647 with a quantum of 10 rounds to 2147483650
    // and is brought back here.
    return static_cast<int>(Helper::MathClamp<long long>(out, -2147483647LL - 1, 2147483647LL));
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// _QSlider
// ---------------------------------------------------------------------------------------------------

_QSlider::_QSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {}

void _QSlider::mousePressEvent(QMouseEvent* event) { QSlider::mousePressEvent(event); }

// The handle test has to come before the base call, which ends a drag and clears the down state;
// after it, the end of a drag would look like a groove click.
void _QSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // A press on the groove rather than the handle: jump to where the button was let go. The span
    // reaches one step past either end so both ends can be hit near the bar's edges.
    if (!isSliderDown() && width() > 0) {
        const float x = static_cast<float>(event->position().toPoint().x());
        // For a range of 0 to 100 on a bar 204 pixels wide, x = 102 gives -1 + 102 * 0.5 = 50. At
        // x = 0 the result is -1, which setValue bounds to 0.
        const float v = static_cast<float>(minimum() - 1) +
                        static_cast<float>(maximum() - minimum() + 2) * x / static_cast<float>(width());
        setValue(static_cast<int>(v));
    }
    QSlider::mouseReleaseEvent(event);
}

void _QSlider::wheelEvent(QWheelEvent* event)
{
    // An ignored event goes on to the parent, so turning the wheel over an unfocused bar can still
    // scroll what surrounds it.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    // The bar has no page step (a groove click must not page), and Qt bounds a wheel turn by the page
    // step; so a notch is one single step here, with fractions of a notch carried over.
    m_iWheelAngle += event->angleDelta().y();
    // Qt reports 120 units for a full notch. Three turns of 50 add up to 150, which gives one step
    // and leaves 30. Division truncates towards zero, so backward turns carry over the same way.
    const int notches = m_iWheelAngle / 120;
    m_iWheelAngle -= notches * 120;
    if (notches != 0)
        setValue(value() + notches * singleStep());
    // Accepted even when no full notch has built up, so the parent does not act on the same
    // movement.
    event->accept();
}

void _QSlider::keyPressEvent(QKeyEvent* event)
{
    const double now = GUI::CKitClock::Now();
    // The time is stored only when a key press gets through, so dropped repeats do not extend the
    // wait. With a delay of 100 and a repeat every 30, presses pass at 0, 120 and 240. A dropped
    // press stays accepted and does not reach the parent.
    if (now - m_dLastKeyTime >= m_dKeyDelay) {
        m_dLastKeyTime = now;
        QAbstractSlider::keyPressEvent(event);
    }
}

// ---------------------------------------------------------------------------------------------------
// HDRSlider
// ---------------------------------------------------------------------------------------------------

HDRSlider::HDRSlider(QWidget* parent, const QString& leftCaption, const QString& rightCaption)
    : QAbstractSlider(parent)
{
    // The name, value box and unit are created here too but hidden, so code that uses the value
    // box works for this form as well.
    Construct("UNDEFINED", leftCaption, rightCaption, "XXX", 0, 100, 5, 1, " ", false, false);
}

HDRSlider::HDRSlider(QWidget* parent, const QString& name, const QString& leftCaption, const QString& rightCaption,
                     bool centered)
    : QAbstractSlider(parent)
{
    Construct(name, leftCaption, rightCaption, tr("%"), 0, 100, 5, 1, " ", true, centered);
}

HDRSlider::HDRSlider(QWidget* parent, const QString& name, const QString& leftCaption, const QString& rightCaption,
                     const QString& unit, int minimum, int maximum, int singleStep, unsigned int quantum,
                     bool continuousUpdate, QString gradientStops, bool centered)
    : QAbstractSlider(parent)
    , m_bContinuousUpdate(continuousUpdate)
{
    Construct(name, leftCaption, rightCaption, unit, minimum, maximum, singleStep, quantum, gradientStops, true,
              centered);
}

void HDRSlider::Construct(const QString& name, const QString& leftCaption, const QString& rightCaption,
                          const QString& unit, int minimum, int maximum, int singleStep, unsigned int quantum,
                          const QString& gradientStops, bool midAreaVisible, bool centered)
{
    {
        const QSignalBlocker block(this);
        setRange(minimum, maximum);
    }
    m_bStyleSheetsSet = false;
    m_dLastPressTime = 0.0;
    // Stands for "nothing reported yet", so the first notification is reported even at the initial
    // value.
    m_iLastEmittedValue = 2147483647;
    m_iOriginalMinimum = minimum;
    m_iOriginalMaximum = maximum;
    m_bIsRadius = false;

    // A caller asking for 5 gets the derived step: 50 on a range of 0 to 1000. Other steps are
    // taken as given.
    setSingleStep(singleStep == 5 ? AutomaticStep(minimum, maximum) : singleStep);
    setPageStep(0);
    // Needs the range set above; 0 to 100 gives a centre of 50.
    SetCenterValueF(0.5f);
    m_uiValueQuantum = quantum == 0 ? 1 : quantum;

    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignTop);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    auto* top = new QHBoxLayout();
    top->setSpacing(0);
    top->setContentsMargins(0, 0, 0, 0);
    column->addLayout(top);

    m_pLeftLabel = new QLabel(leftCaption, this);
    m_pLeftLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    top->addWidget(m_pLeftLabel);
    // Only the plain row sets m_pTopRow and m_pCaptionGap, and only the centred row sets the two
    // value spacers. FitCaptionGap and SetValueVisible tell the layouts apart by these pointers
    // being null.
    if (centered)
        CreateMidAreaCentered(top, name, unit);
    else
        CreateMidArea(top, name, unit);
    // Has to follow the creation of the middle widgets, since it skips those that are still null.
    SetMidAreaVisible(midAreaVisible);
    m_pRightLabel = new QLabel(rightCaption, this);
    m_pRightLabel->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    top->addWidget(m_pRightLabel);

    auto* bottom = new QHBoxLayout();
    bottom->setSpacing(0);
    bottom->setContentsMargins(0, 0, 0, 0);
    column->addLayout(bottom);

    m_pSlider = new _QSlider(Qt::Horizontal, this);
    m_pSlider->m_dKeyDelay = 100.0;
    m_pSlider->m_dLastKeyTime = 0.0;
    m_pSlider->setFixedHeight(14);
    m_pSlider->setRange(QAbstractSlider::minimum(), QAbstractSlider::maximum());
    m_pSlider->setSingleStep(QAbstractSlider::singleStep());
    m_pSlider->setPageStep(QAbstractSlider::pageStep());
    // Set before the signals are connected, so building the slider reports nothing.
    m_pSlider->setValue(value());
    m_pSlider->setTracking(true);
    bottom->addWidget(m_pSlider);
    SetStyleSheet(gradientStops);

    // During a drag without continuous updates sliderUpdated commits nothing, so this connection
    // alone keeps the number in the box moving with the handle.
    connect(m_pSlider, &QSlider::valueChanged, this, &HDRSlider::updateSpinBoxValue);
    connect(m_pSlider, &QSlider::valueChanged, this, &HDRSlider::sliderUpdated);
    // The down state is already cleared when sliderReleased arrives, so the same slot now takes
    // the branch that commits the value.
    connect(m_pSlider, &QSlider::sliderReleased, this, &HDRSlider::sliderUpdated);
    connect(m_pSlider, &QSlider::sliderPressed, this, &HDRSlider::sliderClicked);
}

void HDRSlider::CreateValueBox()
{
    m_pSpinBox = new GUI::CSpinBox(this);
    m_pSpinBox->setFixedWidth(40);
    m_pSpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pSpinBox->setRange(minimum(), maximum());
    m_pSpinBox->setValue(value());
    // Connected after the range and value are set, otherwise spinboxUpdated would run while the
    // bar does not exist yet.
    connect(m_pSpinBox, qOverload<int>(&QSpinBox::valueChanged), this, &HDRSlider::spinboxUpdated);
}

void HDRSlider::CreateMidArea(QHBoxLayout* row, const QString& name, const QString& unit)
{
    m_sName = name;
    m_sUnit = unit;
    m_pTopRow = row;
    // Starts with no width; FitCaptionGap widens it once the row has a real size.
    m_pCaptionGap = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    row->addItem(m_pCaptionGap);
    m_pNameLabel = new QLabel(name, this);
    m_pNameLabel->setMinimumWidth(90);
    m_pNameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_pNameLabel);
    row->addSpacing(2);
    CreateValueBox();
    row->addWidget(m_pSpinBox);
    row->addSpacing(2);
    m_pUnitLabel = new QLabel(unit, this);
    m_pUnitLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_pUnitLabel);
}

void HDRSlider::CreateMidAreaCentered(QHBoxLayout* row, const QString& name, const QString& unit)
{
    m_sName = name;
    m_sUnit = unit;
    auto* mid = new QHBoxLayout();
    mid->setSpacing(0);
    mid->setContentsMargins(0, 0, 0, 0);
    row->addLayout(mid);
    // Equal stretches at both ends keep the name, box and unit together in the middle of the space
    // between the captions.
    mid->addStretch(8);
    m_pNameLabel = new QLabel(name, this);
    m_pNameLabel->setAlignment(Qt::AlignVCenter);
    mid->addWidget(m_pNameLabel);
    m_pLeftSpacer = new QSpacerItem(4, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    mid->addItem(m_pLeftSpacer);
    CreateValueBox();
    m_pSpinBox->setAlignment(Qt::AlignVCenter);
    mid->addWidget(m_pSpinBox);
    m_pRightSpacer = new QSpacerItem(4, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    mid->addItem(m_pRightSpacer);
    m_pUnitLabel = new QLabel(unit, this);
    m_pUnitLabel->setAlignment(Qt::AlignVCenter);
    mid->addWidget(m_pUnitLabel);
    mid->addStretch(8);
}

void HDRSlider::SetValueInt(int v)
{
    v = Quantise(v, m_uiValueQuantum);
    // Blocking all three keeps the writes below from coming back through sliderUpdated or
    // spinboxUpdated. A null pointer is allowed here, the blocker then does nothing.
    const QSignalBlocker blockSelf(this);
    const QSignalBlocker blockBox(m_pSpinBox);
    const QSignalBlocker blockBar(m_pSlider);
    // Quantising does not know the range; each of the three widgets bounds the value itself. With
    // a range of 0 to 13 and a quantum of 5, 13 rounds to 15 and ends at 13.
    QAbstractSlider::setValue(v);
    if (m_pSpinBox)
        m_pSpinBox->setValue(v);
    if (m_pSlider)
        m_pSlider->setValue(v);
}

void HDRSlider::SetValueF(float f)
{
    f = Helper::MathClamp(f, 0.0f, 1.0f);
    // Splits the range into maximum - minimum + 1 equal cells. For 0 to 100, 0.5 gives 50.5 and so
    // 50, while 1.0 gives 101, which is bounded to 100. The extra cell also lets a fraction from
    // GetValueF come back to the same integer despite the truncation.
    SetValueInt(minimum() + static_cast<int>(static_cast<float>(maximum() - minimum() + 1) * f));
}

float HDRSlider::GetValueF() const
{
    // An empty range has no position; 0 rather than a division by zero.
    if (maximum() == minimum())
        return 0.0f;
    return static_cast<float>(value() - minimum()) / static_cast<float>(maximum() - minimum());
}

void HDRSlider::SetValueFloat(float f)
{
    // Scales without the extra cell and rounds: for 0 to 10 and 0.36 this rounds 3.6, where
    // SetValueF cuts 3.96 to 3. The fraction is not limited first, so the clamp handles values
    // outside 0 to 1.
    SetValueInt(Helper::MathClamp(minimum() + Helper::MathRound(static_cast<float>(maximum() - minimum()) * f),
                                  minimum(), maximum()));
}

float HDRSlider::GetValueFloat() const
{
    float r = 0.0f;
    if (maximum() - minimum() > 0)
        r = static_cast<float>(value() - minimum()) / static_cast<float>(maximum() - minimum());
    return Helper::MathClamp(r, 0.0f, 1.0f);
}

void HDRSlider::SetCenterValueInt(int c)
{
    // Only stores the centre, bounded to the current range but not quantised; SetToCenterValue
    // quantises it on use.
    m_iCenterValue = c < minimum() ? minimum() : (c > maximum() ? maximum() : c);
}

void HDRSlider::SetCenterValueF(float f)
{
    f = Helper::MathClamp(f, 0.0f, 1.0f);
    SetCenterValueInt(minimum() + static_cast<int>(static_cast<float>(maximum() - minimum()) * f));
}

float HDRSlider::GetCenterValueF() const
{
    if (maximum() == minimum())
        return 0.0f;
    return static_cast<float>(m_iCenterValue - minimum()) / static_cast<float>(maximum() - minimum());
}

void HDRSlider::SetCenterValueFloat(float f)
{
    SetCenterValueInt(Helper::MathClamp(
        minimum() + Helper::MathRound(static_cast<float>(maximum() - minimum()) * f), minimum(), maximum()));
}

void HDRSlider::SetToCenterValue()
{
    // Emits nothing here. After a double press the centre is reported when the release of the
    // handle brings sliderUpdated.
    SetValueInt(m_iCenterValue);
    // Forget the last report so that the centre is announced even when the value was already there.
    m_iLastEmittedValue = 2147483647;
}

void HDRSlider::SetResetToValueF(float f)
{
    SetValueF(f);
    // Marks the new value as already reported, so a later notification at the same value stays
    // silent.
    m_iLastEmittedValue = m_pSlider->value();
}

void HDRSlider::SetName(const QString& name)
{
    m_sName = name;
    if (m_pNameLabel)
        m_pNameLabel->setText(name);
}

void HDRSlider::SetValueWidth(int width)
{
    if (m_pSpinBox)
        m_pSpinBox->setFixedWidth(width);
}

void HDRSlider::SetMidAreaVisible(bool visible)
{
    if (m_pNameLabel)
        m_pNameLabel->setVisible(visible);
    SetValueVisible(visible);
}

void HDRSlider::SetValueVisible(bool visible)
{
    if (m_pSpinBox && m_pUnitLabel) {
        m_pSpinBox->setVisible(visible);
        m_pUnitLabel->setVisible(visible);
    }
    if (m_pLeftSpacer && m_pRightSpacer) {
        const int w = visible ? 4 : 0;
        m_pLeftSpacer->changeSize(w, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_pRightSpacer->changeSize(w, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Changing a spacer's size does not make its layout recompute, so this has to be asked
        // for.
        if (layout())
            layout()->invalidate();
    }
}

// Takes only the stop list of a left-to-right gradient. A blank passed later leaves an earlier
// gradient in place.
void HDRSlider::SetStyleSheet(const QString& stops)
{
    // A single blank (the constructors' default) or nothing: the style's own groove.
    if (stops.length() > 1)
        m_pSlider->setStyleSheet(
            "QSlider::groove:horizontal { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, " + stops + "); }");
}

void HDRSlider::SetEnabled(bool enabled)
{
    {
        const QSignalBlocker block(this);
        QWidget::setEnabled(enabled);
    }
    // Has to follow the state change, because the sheet is chosen by isEnabled().
    SetValueFontStyle();
}

void HDRSlider::SetValueFontStyle()
{
    if (!m_pSpinBox)
        return;
    QString sheet = kArrowlessSpinBox;
    if (!isEnabled()) {
        // A disabled slider shows no number: the text takes the box's own background colour.
        const QPalette& palette = m_pSpinBox->palette();
        const QColor c = palette.brush(palette.currentColorGroup(), m_pSpinBox->backgroundRole()).color();
        sheet += QString(" QSpinBox { color : rgba( %1, %2, %3, %4 ); }")
                     .arg(c.red())
                     .arg(c.green())
                     .arg(c.blue())
                     .arg(c.alpha());
    }
    // An unchanged sheet is not set again: setting one re-polishes the box and its children.
    if (m_pSpinBox->styleSheet() != sheet)
        m_pSpinBox->setStyleSheet(sheet);
}

void HDRSlider::EmitValueUpdated()
{
    if (m_pSlider->value() != m_iLastEmittedValue) {
        // Stored before the emit, so a slot that leads back here finds the value already reported.
        m_iLastEmittedValue = m_pSlider->value();
        emit valueUpdated();
    }
}

void HDRSlider::sliderUpdated()
{
    // While the handle is held without continuous updates, the outer value stays as it was and
    // nothing is emitted. With continuous updates each move is committed and followed by
    // controlUpdated. Keys, the wheel, a groove click and the release all count as finished.
    const bool held = m_pSlider->isSliderDown();
    if (!held || m_bContinuousUpdate) {
        // Also snaps the bar: with a quantum of 10, a bar at 43 goes back to 40.
        SetValueInt(m_pSlider->value());
        EmitValueUpdated();
    }
    if (held) {
        if (m_bContinuousUpdate)
            emit controlUpdated();
    } else {
        // Sent even when the value was already reported during the drag, so it marks the end of an
        // action and not a new value.
        emit controlFinished();
    }
}

void HDRSlider::spinboxUpdated()
{
    // Moves the bar first, since EmitValueUpdated reads the bar and not the box.
    SetValueInt(m_pSpinBox->value());
    // Slots run by the two emits below can write to the box without entering this slot again.
    const QSignalBlocker block(m_pSpinBox);
    EmitValueUpdated();
    emit controlFinished();
}

void HDRSlider::sliderClicked()
{
    const double now = GUI::CKitClock::Now();
    // The first press after construction has no predecessor and never counts.
    if (m_bDoubleClickToCenter && m_dLastPressTime > 0.0 && now - m_dLastPressTime <= 200.0)
        SetToCenterValue();
    // Stored after centring too, so a third quick press centres again.
    m_dLastPressTime = now;
}

// Sets the outer value alone and unquantised; SetValueInt is the call that moves the bar and the
// box as well.
void HDRSlider::setValue(int value) { QAbstractSlider::setValue(value); }

// Leaves the box's style sheet untouched, unlike SetEnabled.
void HDRSlider::setEnabled(bool enabled) { QWidget::setEnabled(enabled); }

void HDRSlider::updateSpinBoxValue(int value)
{
    if (!m_pSpinBox)
        return;
    // Without the block, a held drag would run into spinboxUpdated and be committed and reported
    // before the release.
    const QSignalBlocker block(m_pSpinBox);
    m_pSpinBox->setValue(value);
}

void HDRSlider::wheelEvent(QWheelEvent* event)
{
    if (hasFocus())
        QAbstractSlider::wheelEvent(event);
    else
        event->ignore();
}

// A long name (French runs longest) keeps clear of the caption before it, which would otherwise read
// as one phrase with it ("faible Compression des lumières"): the gap takes what the row's texts leave
// of its width, up to kCaptionGap, and never room the texts need. The unit after the value needs no
// such gap: it is short and set apart by the value box.
void HDRSlider::FitCaptionGap()
{
    constexpr int kCaptionGap = 10;
    if (!m_pTopRow || !m_pCaptionGap)
        return;
    const int current = m_pCaptionGap->sizeHint().width();
    // The row's hint includes the gap itself, so its present width is taken off first. With a
    // width of 300, a hint of 296 and a gap of 4, the texts need 292 and the gap becomes 8.
    const int texts = m_pTopRow->sizeHint().width() - current;
    const int gap = qBound(0, width() - texts, kCaptionGap);
    // Invalidating the row causes another LayoutRequest, which calls this again; stopping at an
    // unchanged gap ends that cycle.
    if (gap == current)
        return;
    m_pCaptionGap->changeSize(gap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_pTopRow->invalidate();
}

bool HDRSlider::event(QEvent* event)
{
    // After the layout has placed the row for a new size or new texts (a font from the style sheet).
    const bool handled = QAbstractSlider::event(event);
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        FitCaptionGap();
    return handled;
}

void HDRSlider::showEvent(QShowEvent* event)
{
    if (!m_bStyleSheetsSet) {
        m_bStyleSheetsSet = true;
        SetConstantStyleSheets();
    }
    QAbstractSlider::showEvent(event);
}

void HDRSlider::SetConstantStyleSheets()
{
    if (m_pNameLabel)
        m_pNameLabel->setStyleSheet("font: 10px;");
    // The value box keeps the look of the state it has (a disabled slider hides its number).
    SetValueFontStyle();
    if (m_pUnitLabel)
        m_pUnitLabel->setStyleSheet("font: 11px;");
    m_pLeftLabel->setStyleSheet("font: 9px;");
    m_pRightLabel->setStyleSheet("font: 9px;");
}

void HDRSlider::AdaptRadiusRange()
{
    const float q = MP_UI_GetCalculationQuality();
    // Twice the quality scales the maximum, so 0.5 keeps the original. An original of 50 becomes
    // 100 at 1.0 and 25 at 0.25.
    const int n = static_cast<int>(static_cast<float>(m_iOriginalMaximum) * q * 2.0f + 0.5f);
    const int m = maximum();
    // This runs at each paint of a radius slider and a new range asks for another paint, so the
    // unchanged case has to leave here.
    if (n == m)
        return;
    std::printf("SliderMax from %d to %d\n", m, n);
    std::fflush(stdout);
    blockSignals(true);
    m_pSlider->blockSignals(true);
    m_pSpinBox->blockSignals(true);
    // Fraction and centre are read before the range changes, because a smaller range would cut the
    // value off.
    const float f = GetValueF();
    const int c = m_iCenterValue;
    setRange(m_iOriginalMinimum, n);
    // Keeps the centre's relative place: 20 in 0 to 50 becomes 10 in 0 to 25. The guard avoids
    // dividing by a zero maximum.
    if (m > 0)
        SetCenterValueInt(static_cast<int>(static_cast<float>(c - minimum()) *
                                               (static_cast<float>(n) / static_cast<float>(m)) +
                                           static_cast<float>(m_iOriginalMinimum) + 0.5f));
    m_pSlider->setRange(m_iOriginalMinimum, n);
    m_pSpinBox->setRange(m_iOriginalMinimum, n);
    // The bar and box need their new ranges first, or they would bound the value to the old ones.
    // A value of 40 in 0 to 50 has the fraction 0.8 and becomes 20 in 0 to 25.
    SetValueF(f);
    // The blockers inside SetValueF restore the state they found, so signals stay blocked until
    // here.
    m_pSpinBox->blockSignals(false);
    m_pSlider->blockSignals(false);
    blockSignals(false);
}

void HDRSlider::paintEvent(QPaintEvent* event)
{
    // The range follows the quality only on painting; a hidden slider keeps its old range until it
    // is shown.
    if (m_bIsRadius)
        AdaptRadiusRange();
    QAbstractSlider::paintEvent(event);
}
