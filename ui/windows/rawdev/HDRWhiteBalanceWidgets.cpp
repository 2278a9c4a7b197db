/*
 * Turns presses and drags on the bar into temperatures and reports the spin box gaining focus,
 * each after the Qt base handler has run.
 */
#include "windows/rawdev/HDRWhiteBalanceWidgets.h"

#include <QMouseEvent>

void HDRWhiteBalanceLabel::mousePressEvent(QMouseEvent* e)
{
    QLabel::mousePressEvent(e);
    Announce(e);
}

void HDRWhiteBalanceLabel::mouseMoveEvent(QMouseEvent* e)
{
    QLabel::mouseMoveEvent(e);
    Announce(e);
}

void HDRWhiteBalanceLabel::Announce(QMouseEvent* e)
{
    const float w = static_cast<float>(width());
    if (w <= 0.0f)
        return;
    const float x = static_cast<float>(e->position().x());
    // With width 310 and x 155: 0.5 * 15500 + 1000 = 8750.
    emit valueSelected(x / w * 15500.0f + 1000.0f);
}

void HDRWhiteBalanceSpinBox::focusInEvent(QFocusEvent* e)
{
    QSpinBox::focusInEvent(e);
    emit gotFocus();
}
