/*
 * Works in two stages: UpdateImage scales the provider's picture into the label's pixmap, and each
 * paint lays that pixmap out afresh through CalcParam before drawing it and the zoom frame. The
 * m_ImageRect found there is shared with the mouse handlers, which turn a click into picture
 * fractions with the layout of the last paint. Zoom rectangle and click position are both
 * fractions of the picture, so they hold for whatever size the widget has.
 */
#include "windows/selectivepainter/CSePa_Radar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

#include "kit/support/GUIDrawHelpers.h"
#include "windows/selectivepainter/controls/CSePa_ControlBase.h"
#include "windows/selectivepainter/CSePa_Thumbnail.h"

CSePa_Radar::CSePa_Radar(QWidget* parent) : GUI::iCBaseLabel(parent)
{
    // With tracking on, move events arrive without a button held as well, so mouseMoveEvent has to
    // test m_bDragging.
    setMouseTracking(true);
    iSetBorderSize(3);
    Reset();
}

// Afterwards there is no pixmap, so paintEvent draws nothing until UpdateImage has run again; the
// source provider is kept.
void CSePa_Radar::Init()
{
    Exit();
    Reset();
}

void CSePa_Radar::Exit()
{
    setPixmap(QPixmap());
}

void CSePa_Radar::Reset()
{
    m_bDragging = false;
    m_ImageRect = QRect();
    m_fRectZoomAeraRel = Helper::CRectF(0.0, 0.0, 1.0, 1.0);
}

void CSePa_Radar::Update(unsigned flags)
{
    SePa_TraceUpdate("overview", static_cast<int>(flags));
    if (flags & 2u)
        UpdateImage();
    update();
}

void CSePa_Radar::UpdateImage()
{
    if (!m_SourceProvider)
        return;
    const Helper::SImageMetric source = m_SourceProvider();
    const QRect c = iContentsRect();
    // Leaving here keeps the pixmap of the last successful build.
    if (!source.IsValid() || c.width() < 1 || c.height() < 1)
        return;
    const Helper::CSize f = SePa::FitSize(source.size, c.size());
    // An extreme aspect can round a side down to 0: 1000 x 1 fitted into 100 x 100 gives a height
    // of floor(0.1 + 0.5) = 0.
    if (f.width() < 1 || f.height() < 1)
        throw Helper::CExceptionInvalidParameter();
    setPixmap(SePa::ScaledPicturePixmap(source, f));
}

void CSePa_Radar::CalcParam()
{
    // Cleared first so that each early return leaves an invalid rectangle, which the mapping
    // methods and paintEvent test for.
    m_ImageRect = QRect();
    const QRect s = iSafeContentsRect();
    const QPixmap shown = pixmap();
    if (s.width() < 1 || s.height() < 1 || shown.isNull())
        return;
    const Helper::CSize f = SePa::FitSize(shown.size(), s.size());
    if (f.width() < 1 || f.height() < 1)
        return;
    m_ImageRect = QRect(s.topLeft(), f);
    // Half of the unused space goes before the picture: a 100 x 100 fit in a 200 x 100 area moves
    // right by 50 and down by 0.
    m_ImageRect.translate(Helper::MathRound(static_cast<float>(std::max(s.width() - f.width(), 0)) * 0.5f),
                          Helper::MathRound(static_cast<float>(std::max(s.height() - f.height(), 0)) * 0.5f));
}

// Maps 0..1 onto the first to the last pixel, since QRect::right() is left + width - 1. With left
// 10 and width 101, 0.5 gives 10 + 50 = 60.
QPoint CSePa_Radar::iMapToImageAera(const QPointF& rel) const
{
    const QRect& r = m_ImageRect;
    if (!r.isValid() || r.width() <= 1 || r.height() <= 1)
        return QPoint(0, 0);
    return QPoint(r.left() + Helper::MathRound(static_cast<float>((r.right() - r.left()) * rel.x())),
                  r.top() + Helper::MathRound(static_cast<float>((r.bottom() - r.top()) * rel.y())));
}

QRect CSePa_Radar::iMapToImageAera(const Helper::CRectF& rel) const
{
    return QRect(iMapToImageAera(QPointF(rel.x(), rel.y())),
                 iMapToImageAera(QPointF(rel.x() + rel.width(), rel.y() + rel.height())));
}

// Positions in the margin beside the picture give values outside 0..1: with contents 200 wide and
// the picture at left 50, width 100, x = 0 gives -50 / 100 = -0.5 and x = 200 gives 149 / 100 =
// 1.49. Without a laid-out picture the result is (-1, -1).
QPointF CSePa_Radar::GetImagePosRel(const Helper::CPoint& pos) const
{
    const QRect& r = m_ImageRect;
    const QRect c = iContentsRect();
    if (!r.isValid() || r.isEmpty() || c.width() < 1 || c.height() < 1)
        return QPointF(-1.0, -1.0);
    const int cw = c.width();
    const int ch = c.height();
    const float rx = std::clamp(static_cast<float>(pos.x()) / static_cast<float>(cw), 0.0f, 1.0f);
    const float ry = std::clamp(static_cast<float>(pos.y()) / static_cast<float>(ch), 0.0f, 1.0f);
    const int px = std::clamp(-r.left() + Helper::MathRound(static_cast<float>(cw - 1) * rx), -r.left(),
                              cw - 1 - r.left());
    const int py =
        std::clamp(-r.top() + Helper::MathRound(static_cast<float>(ch - 1) * ry), -r.top(), ch - 1 - r.top());
    return QPointF(static_cast<double>(px) / r.width(), static_cast<double>(py) / r.height());
}

void CSePa_Radar::OnSetZoomAera(Helper::CRectF fRectZoomAeraRel)
{
    m_fRectZoomAeraRel = fRectZoomAeraRel;
}

void CSePa_Radar::mousePressEvent(QMouseEvent* event)
{
    m_bDragging = true;
    emit SigSetZoomCenter(GetImagePosRel(Helper::CPoint(event->position().toPoint())));
    GUI::iCBaseLabel::mousePressEvent(event);
}

void CSePa_Radar::mouseReleaseEvent(QMouseEvent* event)
{
    m_bDragging = false;
    GUI::iCBaseLabel::mouseReleaseEvent(event);
}

void CSePa_Radar::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging)
        emit SigSetZoomCenter(GetImagePosRel(Helper::CPoint(event->position().toPoint())));
    GUI::iCBaseLabel::mouseMoveEvent(event);
}

void CSePa_Radar::wheelEvent(QWheelEvent* event)
{
    emit SigWheel(event->angleDelta().y());
    GUI::iCBaseLabel::wheelEvent(event);
}

void CSePa_Radar::paintEvent(QPaintEvent* /*event*/)
{
    // Done on each paint, so the layout follows a resize without the pixmap being rebuilt.
    CalcParam();
    const QRect c = iContentsRect();
    if (!m_ImageRect.isValid() || m_ImageRect.isEmpty() || c.isEmpty())
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.fillRect(c, iBackgroundColor());
    const QPixmap shown = pixmap();
    if (!shown.isNull())
        painter.drawPixmap(m_ImageRect, shown);
    painter.setPen(QPen(QBrush(QColor(255, 255, 255, 255)), 1, Qt::SolidLine));
    const QRect r = iMapToImageAera(m_fRectZoomAeraRel);
    // drawRect with a one-pixel pen reaches one pixel past the rectangle's size, hence the -1 that
    // keeps the frame on the picture. Below 5 pixels a side a cross marks the centre instead.
    if (r.width() >= 5 && r.height() >= 5)
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    else
        GUI::DrawCross(painter, QPointF((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2), 6.0f);
}
