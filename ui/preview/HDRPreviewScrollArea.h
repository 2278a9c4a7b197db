// The preview's view: turns drags into scrolling and reports double clicks, the right button (the
// unprocessed picture while it is held) and resizes.
#pragma once

#include <QPoint>
#include <QScrollArea>

class _QScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit _QScrollArea(QWidget* parent = nullptr);

    QPoint m_PressPos;
    qint32 m_iPressScrollX = 0;
    qint32 m_iPressScrollY = 0;
    bool m_bPressed = false;
    qint32 m_iDragDistanceSq = 0;
    bool m_bLeftPressed = false;

signals:
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY, quint32 uiScrollStartX, quint32 uiScrollStartY);
    void sizeUpdated();
    void doubleClick();
    void SigSwapImage(bool bOriginal);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
