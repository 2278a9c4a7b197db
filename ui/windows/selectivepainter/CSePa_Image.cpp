/*
 * Shows the painted or the source picture in a zoomable view and turns mouse input into brush,
 * pick, fill and pan actions. Zoom factor and relative centre are the state from which CalcParam
 * derives the painting rectangle, display scale and visible area. Mapping and drawing read those,
 * so CalcParam has to run after a change of picture, view size or zoom. The mouse handlers do not
 * repaint themselves but emit SigUpdate with the flag bits Update understands: 1 fetches the
 * picture, 4 renews the brush, 8 picks, 16 allows a partial repaint.
 */
#include "windows/selectivepainter/CSePa_Image.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>
#include <cstdio>

#include "kit/support/GUIDrawHelpers.h"
#include "kit/support/HDRCursor.h"
#include "sampling/MP_zoom.h"
#include "windows/selectivepainter/controls/CSePa_ControlBase.h"
#include "windows/selectivepainter/CSelectivePainter.h"
#include "windows/selectivepainter/masks/CSePa_MaskContainer.h"
#include "windows/selectivepainter/CSePa_Painter.h"
#include "windows/selectivepainter/masks/SePa_Log.h"

namespace
{
bool PaintViewIsEmpty(const QRect& r)
{
    return r.width() <= 0 || r.height() <= 0;
}

// Steps of the zoom slider: one wheel step (a factor of 1.1) is one step.
float PaintViewZoomSteps(float f)
{
    // Logarithm to base 1.1: a factor of 1.21 is 2 steps. Factors below 1, the 0 of
    // GetZoomFactorMax without a picture included, give 0.
    return f >= 1.0f ? std::log(f) / std::log(1.1f) : 0.0f;
}

// Where v lies between a and b, 0 .. 1; 0 for an empty range.
float PaintViewPos(float a, float b, float v)
{
    if (b <= a)
        return 0.0f;
    return Helper::MathClamp((v - a) / (b - a), 0.0f, 1.0f);
}

const float kPaintViewZoomEpsilon = 1.1920929e-6f;
} // namespace

CSePa_Image::CSePa_Image(CSelectivePainter* window) : GUI::iCBaseLabel(window), m_pSelectivePainter(window)
{
    // Without tracking, move events would come only while a button is held and the brush could not
    // follow the mouse.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    iSetBorderSize(0);
    Reset();
}

void CSePa_Image::Init()
{
    Exit();
    Reset();
}

void CSePa_Image::Exit()
{
    m_Image = QImage();
    m_ViewBuffer.Destroy();
}

void CSePa_Image::Reset()
{
    m_bPanning = false;
    m_bPannedAway = false;
    m_bShowOriginal = false;
    m_fZoomFactor = 1.0f;
    m_fDisplayScale = 1.0f;
    m_BrushPos = Helper::CPoint(-1, -1);
    m_PressPos = Helper::CPoint(0, 0);
    m_fPntLastMouseRel = QPointF(0.0, 0.0);
    m_fPntZoomCenterRel = QPointF(0.5, 0.5);
    m_dViewToFitW = 1.0;
    m_dViewToFitH = 1.0;
    m_PaintingRect = QRect(0, 0, 0, 0);
    m_fRectZoomAeraRel = Helper::CRectF(0.0, 0.0, 0.0, 0.0);
    ClearPartialRepaint();
}

// ---- zoom -----------------------------------------------------------------------------------------------

float CSePa_Image::SizeToZoomFactor(float displayScale) const
{
    // A zoom factor of 1 is the picture fitted into the view, and this converts a display scale
    // into that measure. A picture of 4000 x 3000 in a view of 1000 x 1000 gives max(4, 3) = 4 for
    // a scale of 1. A picture smaller than the view gives 1, since SetZoomParam allows nothing
    // below the fit.
    const QRect s = iSafeContentsRect();
    if (PaintViewIsEmpty(s) || m_Image.isNull() || m_Image.width() < 1 || m_Image.height() < 1)
        return 1.0f;
    const float w = static_cast<float>(m_Image.width()) / static_cast<float>(s.width()) * displayScale;
    const float h = static_cast<float>(m_Image.height()) / static_cast<float>(s.height()) * displayScale;
    return Helper::MathMax(w, h, 1.0f);
}

// Ten times the factor of one picture pixel per view pixel, 40 in the example of SizeToZoomFactor,
// but at least 1. The 0 says there is no picture or no room, which SetZoomParam recognises by its
// test against 1.
float CSePa_Image::GetZoomFactorMax() const
{
    const QRect s = iSafeContentsRect();
    if (PaintViewIsEmpty(s) || m_Image.isNull() || m_Image.width() < 1 || m_Image.height() < 1)
        return 0.0f;
    const float w = 10.0f * static_cast<float>(m_Image.width()) / static_cast<float>(s.width());
    const float h = 10.0f * static_cast<float>(m_Image.height()) / static_cast<float>(s.height());
    return Helper::MathMax(w, h, 1.0f);
}

bool CSePa_Image::Is1To1Zoom() const
{
    return std::fabs(m_fZoomFactor - SizeToZoomFactor(1.0f)) < kPaintViewZoomEpsilon;
}

// The slider position on a logarithmic scale, so that equal slider moves multiply the factor
// equally. With a largest factor of 40, a factor of 4 is about 14.5 of 38.7 steps, or 0.38.
float CSePa_Image::GetZoomStrengthRel() const
{
    const float lmax = PaintViewZoomSteps(GetZoomFactorMax());
    if (lmax <= 0.0f)
        return 0.0f;
    return Helper::MathClamp(PaintViewZoomSteps(m_fZoomFactor) / lmax, 0.0f, 1.0f);
}

void CSePa_Image::SetZoomStrengthRel(float strength)
{
    const float lmax = PaintViewZoomSteps(GetZoomFactorMax());
    // The inverse of GetZoomStrengthRel: strength 0.5 with a largest factor of 40 gives 1.1 to the
    // power 19.35, about 6.3. Without a picture lmax is 0 and the factor becomes 1.
    const float e = Helper::MathClamp(strength * lmax, 0.0f, Helper::MathMax(lmax, 0.0f));
    SetZoomParam(m_fPntZoomCenterRel, std::pow(1.1f, e));
}

void CSePa_Image::SetZoom(const QPointF& center, float displayScale)
{
    SetZoomParam(center, SizeToZoomFactor(displayScale));
}

void CSePa_Image::SetZoomParam(const QPointF& center, float zoomFactor)
{
    m_fPntZoomCenterRel = center;
    const float fmax = GetZoomFactorMax();
    // The self-comparison fails only for NaN, which would pass the other tests and end up as the
    // factor.
    if (zoomFactor < 1.0f || !(zoomFactor == zoomFactor))
        m_fZoomFactor = 1.0f;
    else if (fmax >= 1.0f && zoomFactor > fmax)
        m_fZoomFactor = fmax;
    else if (fmax < 1.0f)
        // Without a picture there is no range yet: the view starts fitted when one comes.
        m_fZoomFactor = 1.0f;
    else
        m_fZoomFactor = zoomFactor;
    // Must come before the signals: it limits the centre and calculates the area that
    // SigSetZoomAera carries.
    CalcParam();
    emit SigSetZoomAera(m_fRectZoomAeraRel);
    const CSePa_Painter* painter = m_pSelectivePainter->m_pPainter;
    // The mouse may stand still while the picture moves beneath it, so brush or pick has to be
    // worked out again for the new pixel.
    emit SigUpdate(painter->IsDrawMode() ? 4u : (painter->IsPickMode() ? 8u : 0u));
}

void CSePa_Image::OnSetZoomCenter(QPointF rfPntCenterRel)
{
    if (!isVisible())
        return;
    SetZoomParam(rfPntCenterRel, m_fZoomFactor);
}

void CSePa_Image::OnDoubleClick(QPointF rfPntImageRel)
{
    if (!isVisible())
        return;
    // Toggles: a zoomed view goes back to the fit, a fitted one goes to 1:1 around the clicked
    // point, provided that lies on the picture.
    if (std::fabs(m_fZoomFactor - 1.0f) >= kPaintViewZoomEpsilon)
        SetZoomParam(m_fPntZoomCenterRel, 1.0f);
    else if (IsOnImage(rfPntImageRel))
        SetZoom(rfPntImageRel, 1.0f);
}

void CSePa_Image::OnWheel(int iDelta)
{
    if (!isVisible())
        return;
    // Only the sign counts, and 0.9090909 is about 1 / 1.1, so one step down undoes one step up. A
    // delta of 0 would zoom in, which is why wheelEvent holds it back.
    SetZoomParam(m_fPntZoomCenterRel, iDelta < 0 ? m_fZoomFactor * 0.9090909f : m_fZoomFactor * 1.1f);
}

void CSePa_Image::OnZoomIn()
{
    OnWheel(1);
}

void CSePa_Image::OnZoomOut()
{
    OnWheel(-1);
}

void CSePa_Image::OnZoom1To1()
{
    if (!isVisible())
        return;
    SetZoom(IsOnImage(m_fPntZoomCenterRel) ? m_fPntZoomCenterRel : QPointF(0.5, 0.5), 1.0f);
}

void CSePa_Image::CalcParam()
{
    // Everything derived is cleared first, so that an early return leaves an empty painting
    // rectangle, which mapping and drawing take as nothing to show.
    m_PaintingRect = QRect(0, 0, 0, 0);
    m_dViewToFitW = 1.0;
    m_dViewToFitH = 1.0;
    m_fDisplayScale = 1.0f;
    m_fRectZoomAeraRel = Helper::CRectF(0.0, 0.0, 0.0, 0.0);
    const QRect s = iSafeContentsRect();
    const float f = m_fZoomFactor;
    if (PaintViewIsEmpty(s) || f <= 0.0f || m_Image.isNull() || m_Image.width() < 1 || m_Image.height() < 1)
        return;
    const int sw = s.width();
    const int sh = s.height();
    const int iw = m_Image.width();
    const int ih = m_Image.height();

    const float a = static_cast<float>(iw) / static_cast<float>(ih);
    const float sa = static_cast<float>(sw) / static_cast<float>(sh);
    // The largest size of the picture's proportions within the view: 4000 x 3000 in 1000 x 1000
    // gives 1000 x 750. These numbers serve the steps below as well.
    int fw = sw;
    int fh = sh;
    if (sa > a)
        fw = static_cast<int>(std::floor(a * static_cast<float>(sh) + 0.5f));
    else if (sa < a)
        fh = static_cast<int>(std::floor(static_cast<float>(sw) / a + 0.5f));
    QRect rect(s.topLeft(), QSize(fw, fh));
    if (PaintViewIsEmpty(rect))
        return;
    // How much larger the view is than the fitted picture, here 1000 / 750 = 1.33 in height.
    // mouseMoveEvent needs it to turn a move relative to the view into one relative to the
    // picture.
    m_dViewToFitH = static_cast<double>(static_cast<float>(sh) / static_cast<float>(fh));
    m_dViewToFitW = static_cast<double>(static_cast<float>(sw) / static_cast<float>(fw));

    const int zw = Helper::MathRound(f * static_cast<float>(fw));
    const int zh = Helper::MathRound(f * static_cast<float>(fh));
    rect = QRect(s.topLeft(), QSize(zw, zh));

    // Limits of the picture's offset from the view's corner, at which its edge would lie in the
    // middle of the view. At factor 4, zw is 4000, xlo is -500 - 3000 = -3500 and xhi is 500.
    const int xlo = Helper::MathRound(-static_cast<float>(sw) / 2.0f) + (sw - zw);
    const int xhi = Helper::MathRound(static_cast<float>(sw) / 2.0f);
    const int ylo = Helper::MathRound(-static_cast<float>(sh) / 2.0f) + (sh - zh);
    const int yhi = Helper::MathRound(static_cast<float>(sh) / 2.0f);
    float cxlo = 0.5f, cxhi = 0.5f, cylo = 0.5f, cyhi = 0.5f;
    if (zw > sw)
    {
        // Narrows the centre so that no empty strip shows at the sides: offset -3000 gives 500 /
        // 4000 = 0.125, offset 0 gives 0.875. A side that fits the view keeps 0.5 and is centred.
        cxlo = PaintViewPos(static_cast<float>(xlo), static_cast<float>(xhi), static_cast<float>(sw - zw));
        cxhi = PaintViewPos(static_cast<float>(xlo), static_cast<float>(xhi), 0.0f);
    }
    if (zh > sh)
    {
        cylo = PaintViewPos(static_cast<float>(ylo), static_cast<float>(yhi), static_cast<float>(sh - zh));
        cyhi = PaintViewPos(static_cast<float>(ylo), static_cast<float>(yhi), 0.0f);
    }
    const float cx = Helper::MathClamp(static_cast<float>(m_fPntZoomCenterRel.x()), cxlo, cxhi);
    const float cy = Helper::MathClamp(static_cast<float>(m_fPntZoomCenterRel.y()), cylo, cyhi);
    // Stored back after the limits, so that dragging past the edge does not pile up and the way
    // back starts at once.
    m_fPntZoomCenterRel = QPointF(cx, cy);

    const int dx =
        Helper::MathClamp(xlo + Helper::MathRound(static_cast<float>(xhi - xlo) * (1.0f - cx)), xlo, xhi);
    const int dy =
        Helper::MathClamp(ylo + Helper::MathRound(static_cast<float>(yhi - ylo) * (1.0f - cy)), ylo, yhi);
    rect.translate(dx, dy);
    if (PaintViewIsEmpty(rect))
        return;

    // The visible part in fractions of the picture. Centred at offset -1500 it starts at 1500 /
    // 4000 = 0.375 and is 1000 / 4000 = 0.25 wide. Where a margin remains, it is taken off on both
    // sides: height 750 at offset 125 gives (1000 - 250) / 750 = 1.
    double zx = 0.0, zy = 0.0;
    int visRight = s.right();
    int visBottom = s.bottom();
    const int mx = rect.left() - s.left();
    if (mx < 0)
        zx = static_cast<double>(-mx) / zw;
    else
        visRight = s.right() - 2 * mx;
    const int my = rect.top() - s.top();
    if (my < 0)
        zy = static_cast<double>(-my) / zh;
    else
        visBottom = s.bottom() - 2 * my;

    m_PaintingRect = rect;
    m_fDisplayScale =
        (static_cast<float>(zw) / static_cast<float>(iw) + static_cast<float>(zh) / static_cast<float>(ih)) /
        2.0f;
    m_fRectZoomAeraRel = Helper::CRectF(zx, zy, static_cast<double>(visRight - s.left() + 1) / zw,
                                        static_cast<double>(visBottom - s.top() + 1) / zh);
}

// ---- picture --------------------------------------------------------------------------------------------

void CSePa_Image::UpdateImage()
{
    const Helper::SImageMetric image = m_bShowOriginal ? m_pSelectivePainter->GetSourceImage()
                                                       : m_pSelectivePainter->m_pPainter->GetDestImage();
    if (!image.IsValid())
        return;
    const int w = image.size.width();
    const int h = image.size.height();
    // The picture points into the buffer: it goes before the buffer may move.
    m_Image = QImage();
    m_ViewBuffer.Create(image.size);
    MP_UI_ConvertRGB48toARGB8888(w, h, image.buffer, m_ViewBuffer.GetBuffer());
    // QImage takes the memory without copying, so m_ViewBuffer has to live as long as m_Image.
    // Rows follow each other without padding, and RGB32 ignores the alpha byte.
    m_Image =
        QImage(reinterpret_cast<const uchar*>(m_ViewBuffer.GetBuffer()), w, h, w * 4, QImage::Format_RGB32);
    CalcParam();
}

void CSePa_Image::Update(unsigned flags)
{
    SePa_TraceUpdate("view", static_cast<int>(flags));
    CSePa_Painter* painter = m_pSelectivePainter->m_pPainter;
    if (painter->IsDrawMode() && (flags & 4u))
    {
        painter->GenerateBrush(m_BrushPos, GetImagePos(m_BrushPos));
        painter->CommitBrush();
    }
    if (painter->IsPickMode() && (flags & 8u))
        painter->Pick(GetImagePos(m_BrushPos), true);
    if (flags & 1u)
        UpdateImage();
    UpdateCursor();
    UpdatePartialRepaint();
    const QRect region = GetPartialRepaintRegion();
    // Flag 16 limits the repaint to the brush squares. A new picture (flag 1) or an empty region
    // needs the whole view.
    if ((flags & 16u) && !(flags & 1u) && !region.isEmpty())
        repaint(region);
    else
        repaint();
}

// ---- brush squares --------------------------------------------------------------------------------------

void CSePa_Image::ClearPartialRepaint()
{
    m_PartialRepaint[0] = QRect();
    m_PartialRepaint[1] = QRect();
}

void CSePa_Image::UpdatePartialRepaint()
{
    const CSePa_Painter* painter = m_pSelectivePainter->m_pPainter;
    const SSePa_Brush& brush = painter->GetBrush();
    if (!painter->IsDrawMode() || !brush.IsValid())
    {
        ClearPartialRepaint();
        return;
    }
    // Brush size 100 at a scale of 0.5 gives a square of (100 + 40) * 0.5 = 70 pixels, 35 to each
    // side of the brush.
    const float a = static_cast<float>(brush.iSize + 40) * m_fDisplayScale;
    const int side = Helper::MathRound(a);
    const int half = Helper::MathRound(a / 2.0f);
    // The previous square is kept, because the brush drawn there has to be wiped as well.
    m_PartialRepaint[0] = m_PartialRepaint[1];
    m_PartialRepaint[1] = QRect(brush.ViewPos.x() - half, brush.ViewPos.y() - half, side, side);
}

QRect CSePa_Image::GetPartialRepaintRegion() const
{
    // united gives the rectangle around both squares, so the strip between them after a quick move
    // is repainted too.
    QRect region;
    for (const QRect& r : m_PartialRepaint)
        if (!PaintViewIsEmpty(r))
            region = region.united(r.adjusted(-2, -2, 2, 2));
    // Only the view is repainted, however large the brush.
    return region.intersected(rect());
}

// ---- mapping --------------------------------------------------------------------------------------------

QRect CSePa_Image::iPaintingRect() const
{
    const QRect s = iSafeContentsRect();
    if (PaintViewIsEmpty(s) || PaintViewIsEmpty(m_PaintingRect))
        return QRect();
    const QRect r = s.intersected(m_PaintingRect);
    return PaintViewIsEmpty(r) ? QRect() : r;
}

QPointF CSePa_Image::GetImagePosRel(const Helper::CPoint& viewPos) const
{
    const QRect c = iContentsRect();
    const QRect& p = m_PaintingRect;
    if (viewPos.x() < 0 || viewPos.y() < 0 || PaintViewIsEmpty(p) || PaintViewIsEmpty(c))
        return QPointF(-1.0, -1.0);
    // Amounts to the view position minus the painting rectangle's corner, divided by its size: x =
    // 0 with the left edge at -1500 and a width of 4000 gives 0.375. Beside the picture the result
    // lies outside 0 .. 1; IsOnImage tests for that.
    const float rx =
        Helper::MathClamp(static_cast<float>(viewPos.x()) / static_cast<float>(c.width()), 0.0f, 1.0f);
    const float ry =
        Helper::MathClamp(static_cast<float>(viewPos.y()) / static_cast<float>(c.height()), 0.0f, 1.0f);
    const int px = Helper::MathClamp(-p.left() + Helper::MathRound(static_cast<float>(c.width() - 1) * rx),
                                     -p.left(), c.width() - 1 - p.left());
    const int py = Helper::MathClamp(-p.top() + Helper::MathRound(static_cast<float>(c.height() - 1) * ry),
                                     -p.top(), c.height() - 1 - p.top());
    return QPointF(static_cast<double>(px) / p.width(), static_cast<double>(py) / p.height());
}

Helper::CPoint CSePa_Image::GetImagePos(const Helper::CPoint& viewPos) const
{
    if (viewPos.x() < 0 || viewPos.y() < 0 || m_Image.isNull() || m_Image.width() < 1 ||
        m_Image.height() < 1 || PaintViewIsEmpty(m_PaintingRect))
        return Helper::CPoint(-1, -1);
    const QPointF rel = GetImagePosRel(viewPos);
    const int w = m_Image.width();
    const int h = m_Image.height();
    // Unlike GetImagePosRel this stays on the picture: 0.375 of 4000 gives pixel 1500, and a
    // position beside the picture gives its nearest edge pixel.
    return Helper::CPoint(
        Helper::MathClamp(Helper::MathRound(static_cast<float>(w) * static_cast<float>(rel.x())), 0, w - 1),
        Helper::MathClamp(Helper::MathRound(static_cast<float>(h) * static_cast<float>(rel.y())), 0, h - 1));
}

bool CSePa_Image::IsOnImage(const QPointF& rel) const
{
    return rel.x() >= 0.0 && rel.x() < 1.0 && rel.y() >= 0.0 && rel.y() < 1.0;
}

void CSePa_Image::SetBrushPosition(const Helper::CPoint& viewPos)
{
    m_BrushPos = Helper::CPoint(-1, -1);
    const QRect r = iPaintingRect();
    if (PaintViewIsEmpty(r))
        return;
    // During an open stroke a mouse outside the picture is not dropped but moved to the nearest
    // visible edge point below; otherwise it means no position.
    if (!m_pSelectivePainter->m_pPainter->IsDrawBlockOpen() && !r.contains(viewPos))
        return;
    m_BrushPos = Helper::MathClamp(QPoint(viewPos), r.topLeft(), r.bottomRight());
}

// ---- mouse ----------------------------------------------------------------------------------------------

void CSePa_Image::StartPan(const QPoint& pos)
{
    m_PressPos = pos;
    m_fPntLastMouseRel = iMousePosToRel(pos);
    m_bPanning = true;
}

void CSePa_Image::mousePressEvent(QMouseEvent* event)
{
    if (!m_bPanning)
    {
        const QPoint pos = event->position().toPoint();
        CSePa_Painter* painter = m_pSelectivePainter->m_pPainter;
        quint32 flags = 0;
        if (!iPaintingRect().contains(pos))
            flags = 0;
        else if (GUI::IsActionButton(event->button()))
        {
            if (painter->IsDrawMode())
            {
                // The press commits the brush that the last Update with flag 4 generated.
                // mouseReleaseEvent closes the block, as it does for pick and fill.
                painter->BeginDrawBlock();
                painter->CommitBrush();
            }
            else if (painter->IsPickMode())
            {
                painter->BeginPickBlock();
                painter->Pick(GetImagePos(pos), false);
            }
            else if (painter->IsFillMode())
            {
                painter->BeginFillBlock();
                painter->Fill(GetImagePos(pos));
            }
            else
                StartPan(pos);
        }
        else if (GUI::IsContextButton(event->button()))
        {
            m_bShowOriginal = true;
            StartPan(pos);
            flags = 1;
        }
        emit SigUpdate(flags);
    }
    GUI::iCBaseLabel::mousePressEvent(event);
}

void CSePa_Image::mouseReleaseEvent(QMouseEvent* event)
{
    CSePa_Painter* painter = m_pSelectivePainter->m_pPainter;
    quint32 flags = 0;
    if (m_bPanning)
    {
        m_bPanning = false;
        m_bPannedAway = false;
        flags = 4;
    }
    else if (painter->IsDrawMode() && painter->GetOpenBlock() == CSePa_Painter::eBLOCK_DRAW)
        flags = painter->EndDrawBlock() ? 1 : 0;
    else if (painter->IsPickMode() && painter->GetOpenBlock() == CSePa_Painter::eBLOCK_PICK)
        flags = painter->EndPickBlock() ? 1 : 0;
    else if (painter->IsFillMode() && painter->GetOpenBlock() == CSePa_Painter::eBLOCK_FILL)
        flags = painter->EndFillBlock() ? 1 : 0;
    if (m_bShowOriginal)
    {
        m_bShowOriginal = false;
        flags |= 1u;
    }
    emit SigUpdate(flags);
    GUI::iCBaseLabel::mouseReleaseEvent(event);
}

void CSePa_Image::mouseDoubleClickEvent(QMouseEvent* event)
{
    const CSePa_Painter* painter = m_pSelectivePainter->m_pPainter;
    const Helper::CPoint pos(event->position().toPoint());
    if (painter->IsDrawMode())
    {
        // In draw mode the action button paints, so only the context button zooms by double click.
        if (GUI::IsContextButton(event->button()))
            OnDoubleClick(GetImagePosRel(pos));
    }
    else if (GUI::IsActionButton(event->button()) || GUI::IsContextButton(event->button()))
        OnDoubleClick(GetImagePosRel(pos));
    GUI::iCBaseLabel::mouseDoubleClickEvent(event);
}

void CSePa_Image::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    SetBrushPosition(pos);
    const CSePa_Painter* painter = m_pSelectivePainter->m_pPainter;
    if (!m_bPanning)
    {
        // 20 is 16 + 4: a new brush with only its squares repainted. Fill mode sends 0, which
        // still updates the cursor.
        if (painter->IsDrawMode())
            emit SigUpdate(20);
        else if (painter->IsPickMode())
            emit SigUpdate(8);
        else if (painter->IsFillMode())
            emit SigUpdate(0);
    }
    else if (m_fZoomFactor > 0.0f)
    {
        const QPoint d = pos - m_PressPos;
        // Squared distance: a move by (2, 2) gives 8 and leaves the brush shown, (3, 0) gives 9
        // and makes paintEvent leave it out.
        if (painter->IsDrawMode() && d.x() * d.x() + d.y() * d.y() > 8)
            m_bPannedAway = true;
        const QPointF r = iMousePosToRel(pos);
        // The centre goes against the mouse. A relative step of 0.1 at factor 4 and a view-to-fit
        // ratio of 1 moves it by 0.025, which is 100 of 4000 zoomed pixels.
        const QPointF centre(
            m_fPntZoomCenterRel.x() - (r.x() - m_fPntLastMouseRel.x()) * m_dViewToFitW / m_fZoomFactor,
            m_fPntZoomCenterRel.y() - (r.y() - m_fPntLastMouseRel.y()) * m_dViewToFitH / m_fZoomFactor);
        // Each event pans by its own step from here, starting at the centre CalcParam has limited.
        m_fPntLastMouseRel = r;
        SetZoomParam(centre, m_fZoomFactor);
    }
    GUI::iCBaseLabel::mouseMoveEvent(event);
}

void CSePa_Image::wheelEvent(QWheelEvent* event)
{
    SetBrushPosition(event->position().toPoint());
    const int delta = event->angleDelta().y();
    // A sideways scroll zooms nothing.
    if (delta != 0)
        OnWheel(delta);
    GUI::iCBaseLabel::wheelEvent(event);
}

void CSePa_Image::leaveEvent(QEvent* event)
{
    CSePa_Painter* painter = m_pSelectivePainter->m_pPainter;
    if (painter->IsPickMode())
        m_pSelectivePainter->m_pMaskContainer->ClearOverlayMask();
    if (!painter->IsDrawBlockOpen())
    {
        SetBrushPosition(Helper::CPoint(-1, -1));
        emit SigUpdate(4);
    }
    // The override cursor holds for the whole application and would otherwise stay over other
    // widgets.
    RestoreCursor();
    GUI::iCBaseLabel::leaveEvent(event);
}

void CSePa_Image::hideEvent(QHideEvent* event)
{
    RestoreCursor();
    GUI::iCBaseLabel::hideEvent(event);
}

void CSePa_Image::resizeEvent(QResizeEvent* event)
{
    CalcParam();
    GUI::iCBaseLabel::resizeEvent(event);
}

// ---- cursor ---------------------------------------------------------------------------------------------

void CSePa_Image::RestoreCursor()
{
    if (!QApplication::overrideCursor())
        return;
    QApplication::restoreOverrideCursor();
    SePa_LogLine("CSePa_Image::UpdateCursor() -> Cursor restored.");
}

void CSePa_Image::UpdateCursor()
{
    // Asks for the real mouse position below, because Update also runs without a mouse event, for
    // example after SetZoomStrengthRel.
    const CSePa_Painter* painter = m_pSelectivePainter->m_pPainter;
    if ((painter->IsPickMode() || painter->IsFillMode()) &&
        iPaintingRect().contains(mapFromGlobal(QCursor::pos())))
    {
        SetCursor(painter->IsPickMode() ? HDRCursor::Pipette : HDRCursor::Fill);
        return;
    }
    RestoreCursor();
}

void CSePa_Image::SetCursor(const QCursor& cursor)
{
    const QCursor* current = QApplication::overrideCursor();
    if (current && *current == cursor)
        return;
    if (current)
    {
        // Changed, not set again: a second entry on the cursor stack would remain after the single
        // pop in RestoreCursor.
        QApplication::changeOverrideCursor(cursor);
        SePa_LogLine("CSePa_Image::UpdateCursor() -> Cursor changed.");
        return;
    }
    QApplication::setOverrideCursor(cursor);
    SePa_LogLine("CSePa_Image::UpdateCursor() -> Cursor set.");
}

// ---- painting -------------------------------------------------------------------------------------------

void CSePa_Image::paintEvent(QPaintEvent*)
{
    if (PaintViewIsEmpty(iContentsRect()))
        return;
    QPainter painter(this);
    DrawImage(painter);
    if (m_pSelectivePainter->m_pPainter->IsDrawMode() && !m_bPannedAway)
        DrawBrush(painter);
}

void CSePa_Image::DrawImage(QPainter& painter)
{
    const QRect s = iSafeContentsRect();
    if (PaintViewIsEmpty(m_PaintingRect) || PaintViewIsEmpty(s))
        return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setOpacity(1.0);
    painter.setClipRect(s, Qt::ReplaceClip);
    // Picture and masks share this rectangle, so their pixels coincide only at equal size; a mask
    // of another size is left out.
    const QRectF target(m_PaintingRect.left(), m_PaintingRect.top(), m_PaintingRect.width(),
                        m_PaintingRect.height());
    if (!m_Image.isNull())
        painter.drawImage(target, m_Image);
    const CSePa_MaskContainer* masks = m_pSelectivePainter->m_pMaskContainer;
    const QImage mask = masks->GetSelectedMaskImage();
    // A fully transparent picture over the whole image would change no pixel.
    if (!mask.isNull() && mask.size() == m_Image.size() && !masks->IsSelectedMaskImageBlank())
    {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(m_pSelectivePainter->GetMaskOpacity());
        painter.drawImage(target, mask);
    }
    if (m_pSelectivePainter->m_pPainter->IsPickMode())
    {
        const QImage overlay = masks->GetOverlayMaskImage();
        if (!overlay.isNull() && overlay.size() == m_Image.size())
        {
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.setOpacity(1.0);
            painter.drawImage(target, overlay);
        }
    }
    painter.restore();
}

void CSePa_Image::DrawBrush(QPainter& painter)
{
    const QRect visible = iPaintingRect();
    const SSePa_Brush& brush = m_pSelectivePainter->m_pPainter->GetBrush();
    if (PaintViewIsEmpty(m_PaintingRect) || PaintViewIsEmpty(visible) || m_Image.isNull() || !brush.IsValid())
        return;
    const float s = m_fDisplayScale;
    // The preview is spread over a square of 1024 picture pixels around the brush; at a scale of
    // 0.5 that is 512 view pixels.
    const int side = Helper::MathRound(1024.0f * s);
    const int half = Helper::MathRound(512.0f * s);
    const int r = Helper::MathRound(static_cast<float>(brush.iSize) * 0.5f * s);
    const int x = brush.ViewPos.x();
    const int y = brush.ViewPos.y();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setClipRect(visible, Qt::ReplaceClip);
    painter.setPen(QColor(210, 210, 210));
    painter.setBrush(QColor(46, 46, 46));
    painter.setOpacity(0.25);
    painter.drawEllipse(QRect(x - r, y - r, 2 * r, 2 * r));
    painter.setOpacity(1.0);
    painter.drawImage(QRectF(x - half, y - half, side, side), brush.Preview);
    painter.restore();
}
