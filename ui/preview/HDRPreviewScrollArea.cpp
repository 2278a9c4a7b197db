/*
 * Turns mouse input on the view into signals and leaves the scrolling to their receivers. A press
 * stores the pointer and scroll bar positions; each move then reports its offset from that press,
 * not from the previous move. Every handler finishes in the QScrollArea one.
 */
#include "preview/HDRPreviewScrollArea.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include "kit/support/HDRCursor.h"

_QScrollArea::_QScrollArea(QWidget* parent) : QScrollArea(parent) {}

void _QScrollArea::mousePressEvent(QMouseEvent* event)
{
    setCursor(HDRCursor::ClosedHand);
    m_PressPos = event->position().toPoint();
    m_iDragDistanceSq = 0;
    m_bLeftPressed = event->button() == Qt::LeftButton;
    m_iPressScrollX = horizontalScrollBar()->value();
    m_iPressScrollY = verticalScrollBar()->value();
    // A second button pressed during a hold restarts the drag measurement above but needs no new
    // repaint.
    if (!m_bPressed)
    {
        m_bPressed = true;
        // The picture label shows its navigator while a button is held.
        if (widget())
            widget()->update();
        update();
    }
    if (event->button() == Qt::RightButton)
        emit SigSwapImage(true);
    QScrollArea::mousePressEvent(event);
}

void _QScrollArea::mouseMoveEvent(QMouseEvent* event)
{
    // The position picker holds an override cursor while it picks: no panning then.
    if (event->buttons() != Qt::NoButton && !QApplication::overrideCursor())
    {
        const QPoint pos = event->position().toPoint();
        // Press minus current: dragging from x 100 to 70 gives 30, which added to the start scroll
        // makes the picture follow the pointer.
        const qint32 dx = m_PressPos.x() - pos.x();
        const qint32 dy = m_PressPos.y() - pos.y();
        m_iDragDistanceSq = dx * dx + dy * dy;
        emit cursorDrag(dx, dy, static_cast<quint32>(m_iPressScrollX), static_cast<quint32>(m_iPressScrollY));
    }
    QScrollArea::mouseMoveEvent(event);
}

void _QScrollArea::mouseReleaseEvent(QMouseEvent* event)
{
    setCursor(HDRCursor::OpenHand);
    if (m_bPressed)
    {
        m_bPressed = false;
        if (widget())
            widget()->update();
        update();
    }
    if (event->button() == Qt::RightButton)
        emit SigSwapImage(false);
    QScrollArea::mouseReleaseEvent(event);
}

void _QScrollArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClick();
    QScrollArea::mouseDoubleClickEvent(event);
}

void _QScrollArea::resizeEvent(QResizeEvent* event)
{
    // Directly connected slots run before QScrollArea has adapted its scroll bars to the new size.
    emit sizeUpdated();
    QScrollArea::resizeEvent(event);
}
