/*
 * Emits clicked on the press itself, whichever mouse button it was, without waiting for the
 * release.
 */
#include "kit/_QLabel.h"

_QLabel::_QLabel(QWidget* parent, Qt::WindowFlags flags) : QLabel(parent, flags) {}

_QLabel::_QLabel(const QString& text, QWidget* parent, Qt::WindowFlags flags) : QLabel(text, parent, flags) {}

void _QLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    emit clicked();
}
