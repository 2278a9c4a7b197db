/*
 * Shows a thumbnail whose frame tells whether it is marked, and reports mouse events as signals. A
 * press emits clicked first and changes the mark afterwards through SetChecked, which has
 * UpdateStyle draw the frame and does nothing on a label that is not checkable. Entering and
 * leaving are reported and change no state.
 */
#include "docks/exposure/HDRExposureLabel.h"

#include <QEnterEvent>
#include <QMouseEvent>

#include "theme/HDRTheme.h"

HDRExposureLabel::HDRExposureLabel(QWidget* parent, Qt::WindowFlags flags) : QLabel(parent, flags)
{
    setFixedSize(kWidth, kHeight);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

void HDRExposureLabel::UpdateStyle(bool checked)
{
    QString sheet;
    if (checked)
        sheet = QStringLiteral(
                    "QLabel { border-radius: STYLE_BORDERRADIUS; border-style: solid; border-width: %1px; "
                    "border-color: #STYLE_SELECTCOLOR; background: #STYLE_BACKGROUND; }")
                    .arg(m_iBorderWidth + 2);
    else
        sheet =
            QStringLiteral("QLabel { border-radius: STYLE_BORDERRADIUS-2; border-style: solid; border-width: "
                           "%1px; border-color: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 1, stop: 0 "
                           "#STYLE_BORDERCOLOR+2, stop: 1 #STYLE_BORDERCOLOR+3); background: "
                           "#STYLE_BACKGROUND; }")
                .arg(1);
    setStyleSheet(Theme::ResolveCurrent(sheet));
}

void HDRExposureLabel::SetChecked(bool checked)
{
    if (!m_bCheckable)
        return;
    UpdateStyle(checked);
    m_bChecked = checked;
}

void HDRExposureLabel::SetFixedSize(int width, int height)
{
    setFixedSize(width, height);
}

void HDRExposureLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (m_bIgnoreClicks)
        return;
    const bool old = m_bChecked;
    // The receivers see the state before the click; a row clears every mark in between.
    emit clicked();
    // Works from the state saved before the signal, since the receivers may have changed
    // m_bChecked meanwhile. With m_bKeepChecked a marked label stays marked; otherwise the press
    // inverts the old state.
    SetChecked((old && m_bKeepChecked) ? true : !old);
}

void HDRExposureLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // QWidget's handler calls mousePressEvent again, so a double click emits clicked a second time
    // before doubleClicked.
    QWidget::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void HDRExposureLabel::enterEvent(QEnterEvent* event)
{
    emit entered();
    QLabel::enterEvent(event);
}

void HDRExposureLabel::leaveEvent(QEvent* event)
{
    emit left();
    QLabel::leaveEvent(event);
}
