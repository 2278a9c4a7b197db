/*
 * Maps between image positions, given as shares of the image from 0 to 1, and view pixels, and
 * builds mouse handling and painting on that map. CalcParam derives the drawn image area from the
 * contents rectangle, zoom factor and centre; the conversions, the visible-part rectangle and the
 * painting read that area, so it must run again after a change of size, image, zoom or centre.
 * Presses and moves first refresh the pointer in image terms, then change the centre or the
 * stencils and emit SigUpdate. The overview passes wheel steps and new centres on as signals and
 * draws its frame from the painter's zoom rectangle.
 */
#include "windows/stencil/CStencilView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

#include "kit/support/GUIDrawHelpers.h"
#include "kit/support/Helper.h"
#include "windows/stencil/CStencilPainter.h"

namespace
{
// View pixels that a stencil of kStencilRadiusMin must cover before stencils can be edited and are
// drawn as circles instead of crosses.
constexpr float kStencilViewEditRadius = 6.0f;
// Base of the logarithmic zoom scale. OnWheel writes the same step as literals, so both must
// change together.
constexpr float kStencilViewZoomStep = 1.1f;

QPoint StencilViewRounded(const QPointF& p)
{
    return QPoint(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
}

bool StencilViewRectEmpty(const QRectF& r)
{
    // The test is negated so that NaN sizes, for which both comparisons are false, count as empty
    // along with zero and negative ones.
    return !(r.width() > 0.0 && r.height() > 0.0);
}
} // namespace

// ---------------------------------------------------------------------------------------------------
// The large view
// ---------------------------------------------------------------------------------------------------

CStencilLabel::CStencilLabel(CStencilPainter* painter)
    : GUI::CBaseLabel(painter), CStencilSet(this), m_pPainter(painter)
{
    // Without tracking, moves would arrive only with a button held, and neither the hover state
    // nor the new-stencil cursor could follow the pointer.
    setMouseTracking(true);
    SetBorderSize(3.0f);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    Reset();
}

void CStencilLabel::Reset()
{
    m_bPanning = false;
    m_bPointerInside = false;
    m_fZoomFactor = 1.0f;
    m_fCentre = QPointF(0.5, 0.5);
    m_fAspect = QPointF(1.0, 1.0);
    m_fMousePos = QPointF();
    m_fLastMousePos = QPointF();
    m_fImageSize = QSizeF(0, 0);
    m_fImageArea = QRectF();
    m_dCentreLowX = m_dCentreLowY = m_dCentreRangeX = m_dCentreRangeY = 0.0;
    m_sPointer.Reset();
    m_sRawData.Reset();
}

void CStencilLabel::Update()
{
    // The geometry comes first, because the stencil set gets its view positions and radii through
    // host callbacks that read m_fImageArea.
    CalcParam();
    UpdateStencils();
    update();
}

void CStencilLabel::CalcParam()
{
    // Size and area are emptied before the checks, so an early return leaves them empty and the
    // conversions fall back to their fixed answers instead of using stale geometry.
    m_fImageSize = QSizeF(0, 0);
    m_fImageArea = QRectF();
    const QRectF sc = fSafeContentsRect();
    const SStencilImage& image = m_pPainter->Image();
    if (StencilViewRectEmpty(sc) || !image.IsValid() || !(m_fZoomFactor > 0.0f))
        return;
    m_fImageSize = QSizeF(image.uiWidth, image.uiHeight);
    QRectF area = sc;
    area.setSize(Helper::MathAdjustAspect(sc.size(), m_fImageSize));
    // Taken before the zoom is applied: a fitted area of 800 x 400 in a view of 800 x 600 gives
    // (1, 1.5). Panning divides by the zoom itself.
    m_fAspect = QPointF(sc.width() / area.width(), sc.height() / area.height());
    area.setSize(area.size() * static_cast<double>(m_fZoomFactor));

    // Finds the centres that leave no gap at the view's edges. View 800 and image 1600 give p =
    // 800 / 3200 = 0.25, so low is 0.25 and range 0.5, and the centre may run from 0.25 to 0.75.
    // An image no larger than the view is pinned to 0.5.
    const auto limits = [](double view, double image, double* low, double* range)
    {
        if (view - image < 0.0)
        {
            const float p = static_cast<float>(view / (2.0 * image));
            *low = p;
            *range = Helper::MathMax(0.0f, 1.0f - 2.0f * p);
        }
        else
        {
            *low = 0.5;
            *range = 0.0;
        }
    };
    limits(sc.width(), area.width(), &m_dCentreLowX, &m_dCentreRangeX);
    limits(sc.height(), area.height(), &m_dCentreLowY, &m_dCentreRangeY);
    m_fCentre.setX(Helper::MathClamp(m_fCentre.x(), m_dCentreLowX, m_dCentreLowX + m_dCentreRangeX));
    m_fCentre.setY(Helper::MathClamp(m_fCentre.y(), m_dCentreLowY, m_dCentreLowY + m_dCentreRangeY));
    // Puts the image point m_fCentre in the middle of the view. With view width 800, image width
    // 1600 and centre 0.25, the left edge lands at sc.x() + 400 - 400, flush with the view.
    area.moveLeft(sc.x() + sc.width() / 2.0 - area.width() * m_fCentre.x());
    area.moveTop(sc.y() + sc.height() / 2.0 - area.height() * m_fCentre.y());
    m_fImageArea = area;
}

QPointF CStencilLabel::GetImagePos(const QPointF& rel) const
{
    if (StencilViewRectEmpty(m_fImageArea))
        return QPointF(0, 0);
    return QPointF(static_cast<float>(m_fImageArea.x() + rel.x() * m_fImageArea.width()),
                   static_cast<float>(m_fImageArea.y() + rel.y() * m_fImageArea.height()));
}

QPointF CStencilLabel::GetImagePosRel(const QPointF& point) const
{
    // (-1, -1) lies outside the image and stands for "no geometry yet".
    if (StencilViewRectEmpty(fSafeContentsRect()) || StencilViewRectEmpty(m_fImageArea))
        return QPointF(-1, -1);
    const QRectF c = fContentsRect();
    // The point is clamped to the contents, not to the image, so the result can still leave 0 to 1
    // beside a narrower image: with the area at x 100 and width 600, a pointer at x 40 gives -0.1.
    const QPointF p(Helper::MathClamp(point.x(), c.left(), c.right()), Helper::MathClamp(point.y(), c.top(), c.bottom()));
    return QPointF((p.x() - m_fImageArea.x()) / m_fImageArea.width(), (p.y() - m_fImageArea.y()) / m_fImageArea.height());
}

float CStencilLabel::RadiusRelToRadius(float r) const
{
    if (StencilViewRectEmpty(m_fImageArea))
        return 0.0f;
    // Relative radii refer to the shorter side of the drawn image, so they grow with the zoom:
    // 0.05 on an area of 800 x 400 is 20 pixels.
    return r * static_cast<float>(std::min(m_fImageArea.width(), m_fImageArea.height()));
}

bool CStencilLabel::IsStencilEditEnabled() const
{
    return RadiusRelToRadius(kStencilRadiusMin) >= kStencilViewEditRadius;
}

bool CStencilLabel::ShowSources() const
{
    return m_pPainter->IsShowSources();
}

float CStencilLabel::GetZoomFactorMax() const
{
    const QRectF sc = fSafeContentsRect();
    const SStencilImage& image = m_pPainter->Image();
    if (!image.IsValid() || StencilViewRectEmpty(sc))
        return 1.0f;
    // The larger ratio belongs to the side that limits the fit, so the maximum shows one image
    // pixel as ten view pixels. An image of 4000 x 2000 in a view of 800 x 600 gives 50 and 33.3,
    // hence 50. The floor of 1 keeps the range valid for small images.
    return Helper::MathMax(1.0f, static_cast<float>(10.0 * image.uiWidth / sc.width()),
                           static_cast<float>(10.0 * image.uiHeight / sc.height()));
}

void CStencilLabel::SetZoomFactor(float f)
{
    // Only stores the clamped factor; the image area stays as it was until CalcParam runs. Without
    // a valid image the maximum is 1, so the zoom becomes 1.
    m_fZoomFactor = Helper::MathClamp(f, 1.0f, GetZoomFactorMax());
}

void CStencilLabel::Zoom(float x)
{
    if (StencilViewRectEmpty(fSafeContentsRect()) || !(m_fImageSize.width() > 0 && m_fImageSize.height() > 0))
        return;
    // The centre is kept, not the point under the pointer; CalcParam then clamps it to the range
    // of the new zoom.
    SetZoomFactor(x * m_fZoomFactor);
    CalcParam();
}

float CStencilLabel::CalcEnableZoomFactor() const
{
    const QRectF sc = fSafeContentsRect();
    const SStencilImage& image = m_pPainter->Image();
    if (!image.IsValid() || StencilViewRectEmpty(sc))
        return 1.0f;
    const QSizeF fit = Helper::MathAdjustAspect(sc.size(), QSizeF(image.uiWidth, image.uiHeight));
    const double shorter = std::min(fit.width(), fit.height());
    if (!(shorter > 0.0))
        return 1.0f;
    // A fitted shorter side of 400 gives 1.67; from 667 pixels on the result stays 1.
    return Helper::MathMax(1.0f, static_cast<float>(666.6667 / shorter));
}

void CStencilLabel::SetInitialZoom()
{
    const float z = CalcEnableZoomFactor();
    // The extra tenth keeps the zoom clear of the threshold, so 1.67 becomes 1.83. SetZoomFactor
    // may still cut this back to the maximum.
    SetZoomFactor(z > 1.0f ? 1.1f * z : 1.0f);
}

float CStencilLabel::GetZoomStrengthRel() const
{
    // Works on logarithms, so that equal steps of the strength multiply the zoom by equal factors.
    return Helper::MathPos(0.0f, Helper::MathLogB(kStencilViewZoomStep, GetZoomFactorMax()),
                           Helper::MathLogB(kStencilViewZoomStep, m_fZoomFactor));
}

void CStencilLabel::SetZoomStrengthRel(float s)
{
    // Inverse of GetZoomStrengthRel: with a maximum of 50, s = 0.5 takes half the exponent and
    // yields about 7.07, the square root of 50. The caller must see that CalcParam follows.
    const float e = Helper::MathLerp(0.0f, Helper::MathLogB(kStencilViewZoomStep, GetZoomFactorMax()), s);
    SetZoomFactor(std::pow(kStencilViewZoomStep, e));
}

QRectF CStencilLabel::GetZoomRect() const
{
    const QRectF sc = fSafeContentsRect();
    if (StencilViewRectEmpty(sc) || StencilViewRectEmpty(m_fImageArea))
        return QRectF(0, 0, 0, 0);
    // A negative offset means the image overhangs the view, a positive one a margin beside it.
    // View 800 over an area 1600 wide starting 400 to its left gives x 0.25 and width 0.5. A
    // margin is taken off on both sides, since the image is centred then, which leaves x 0 and
    // width 1.
    const double dx = m_fImageArea.x() - sc.x(), dy = m_fImageArea.y() - sc.y();
    return QRectF(std::max(0.0, -dx) / m_fImageArea.width(), std::max(0.0, -dy) / m_fImageArea.height(),
                  (sc.width() - 2.0 * std::max(0.0, dx)) / m_fImageArea.width(),
                  (sc.height() - 2.0 * std::max(0.0, dy)) / m_fImageArea.height());
}

void CStencilLabel::OnSetZoomCenter(const QPointF& rfPosRel)
{
    // Stored unclamped, since the overview can send positions a little outside the image;
    // CalcParam brings them into range.
    m_fCentre = rfPosRel;
    emit SigUpdate();
}

void CStencilLabel::OnWheel(int iDelta, const QPoint& rPos)
{
    // The two factors are reciprocal, so a step in and a step out cancel, except where the zoom
    // limits cut one short.
    Zoom(iDelta < 0 ? 0.9090909f : 1.1f);
    // Must follow Zoom: the pointer's image position depends on the area Zoom has just
    // recalculated.
    UpdatePointer(rPos);
    // Once the zoom is too small for editing, placing mode ends, as a press could no longer add a
    // stencil.
    if (!IsStencilEditEnabled())
        emit SigSetNewStencil(false);
    emit SigUpdate();
}

void CStencilLabel::UpdatePointer(const QPointF& point)
{
    // Two frames of reference: the first is for panning, the second tells where on the image the
    // pointer is.
    m_fMousePos = MousePosToRel(point.toPoint());
    m_sPointer = GetImagePosRel(point);
}

SStencilImage CStencilLabel::StencilImage() const
{
    return m_pPainter->Image();
}

SStencilData CStencilLabel::StencilTemplate() const
{
    return m_pPainter->NewStencilTemplate();
}

void CStencilLabel::mousePressEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    UpdatePointer(point);
    // Hover states where the button went down (a press need not follow a move there).
    if (IsStencilEditEnabled())
        CStencilSet::OnMouseMove(point, m_sPointer, false);
    // Each press drops the old selection, so a press on empty image or beside it only deselects.
    // The hover state set above decides below which stencil is taken.
    Deselect();
    const bool action = GUI::IsActionButton(event->button());
    if (m_sPointer.IsHittingImage())
    {
        if (m_pPainter->IsNewStencil())
        {
            // One click, one stencil.
            emit SigSetNewStencil(false);
            if (IsStencilEditEnabled() && action)
            {
                const unsigned slot = AddStencil(m_sPointer.Pos());
                // AddStencil reports failure with an index outside the slots, which must not reach
                // Slot().
                if (slot < kStencilSlots)
                {
                    // Refreshing the hover state and pressing the new slot treats this press as
                    // one on an existing stencil, so no second click is needed to take hold of it.
                    CStencilSet::OnMouseMove(point, m_sPointer, true);
                    Slot(slot).OnMousePress(m_sPointer.Pos(), true);
                }
            }
        }
        else if (IsMouseOver() && IsStencilEditEnabled())
            Slot(MouseOverIdx()).OnMousePress(m_sPointer.Pos(), action);
        else if (action)
        {
            // Starting point of the drag; without it the first move would be measured from an old
            // position and the image would jump.
            m_fLastMousePos = m_fMousePos;
            m_bPanning = true;
        }
    }
    emit SigUpdate();
    GUI::CBaseLabel::mousePressEvent(event);
}

void CStencilLabel::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    UpdatePointer(point);
    if (m_bPanning && m_fZoomFactor > 0.0f)
    {
        // Aspect over zoom is view size over drawn image size, which turns a pointer step in view
        // shares into one in image shares: at aspect 1 and zoom 2, 0.1 becomes 0.05. Subtracting
        // makes the image follow the hand. The centre may leave its range here until CalcParam
        // clamps it.
        m_fCentre.rx() -= (m_fMousePos.x() - m_fLastMousePos.x()) * m_fAspect.x() / m_fZoomFactor;
        m_fCentre.ry() -= (m_fMousePos.y() - m_fLastMousePos.y()) * m_fAspect.y() / m_fZoomFactor;
        m_fLastMousePos = m_fMousePos;
    }
    else if (IsStencilEditEnabled())
        CStencilSet::OnMouseMove(point, m_sPointer, GUI::IsActionButtonPressed(event->buttons()));
    emit SigUpdate();
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CStencilLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bPanning && IsSelected())
    {
        // The retouched image follows once the stencil is let go, not while it is dragged.
        UpdateStencilData(SelectedIdx(), false);
        emit SigCreatePixmap();
    }
    // Cleared only after the test above, which needs to know whether this release ends a pan or a
    // stencil edit.
    m_bPanning = false;
    m_fLastMousePos = QPointF();
    emit SigUpdate();
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

void CStencilLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    UpdatePointer(event->position());
    // Over a stencil the double click never touches the zoom, even when it hits an element that
    // has no action. Elsewhere, or when stencils are too small to edit, it returns to zoom 1.
    if (IsStencilEditEnabled() && IsMouseOver())
    {
        if (Slot(MouseOverIdx()).MouseOverElement() == 2)
            emit SigToggleBestMatch();
    }
    else
    {
        SetZoomFactor(1.0f);
        emit SigUpdate();
    }
    // Not handed on: the base would take the second click for another press.
    event->accept();
}

void CStencilLabel::wheelEvent(QWheelEvent* event)
{
    OnWheel(event->angleDelta().y(), event->position().toPoint());
    event->accept();
}

void CStencilLabel::enterEvent(QEnterEvent* event)
{
    m_bPointerInside = true;
    emit SigUpdate();
    GUI::CBaseLabel::enterEvent(event);
}

void CStencilLabel::leaveEvent(QEvent* event)
{
    m_bPointerInside = false;
    emit SigUpdate();
    GUI::CBaseLabel::leaveEvent(event);
}

void CStencilLabel::paintEvent(QPaintEvent*)
{
    QPixmap* pixmap = m_pPainter->GetPixmap(0);
    const QRectF sc = fSafeContentsRect();
    if (!GUI::IsPixmapValid(pixmap) || StencilViewRectEmpty(sc) || StencilViewRectEmpty(m_fImageArea) ||
        !(m_fImageSize.width() > 0 && m_fImageSize.height() > 0))
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(fContentsRect(), BackgroundColor());
    // Drawn before the clip is set, which would cut off whatever lies outside the safe contents.
    DrawBorder(painter);
    painter.setClipRect(sc);
    // The source rectangle is measured in the image's pixels, so the pixmap is expected to have
    // the image's size.
    painter.drawPixmap(m_fImageArea, *pixmap, QRectF(0, 0, m_fImageSize.width(), m_fImageSize.height()));
    if (!m_pPainter->IsPointerInside())
        return;
    // Source mode would overwrite the picture with the half-transparent edges of antialiased
    // lines; from here on they must blend.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setClipRect(sc.intersected(m_fImageArea));
    // Later passes lie on top: plain stencils, then the hovered, then the selected one. A stencil
    // that is both hovered and selected is painted in the last two passes.
    for (int pass = 0; pass < 3; ++pass)
        for (unsigned i = 0; i < kStencilSlots; ++i)
        {
            const CStencil& s = Slot(i);
            if (!s.IsValid())
                continue;
            const bool draw = pass == 0 ? !s.IsMouseOver() && !s.IsSelected() : pass == 1 ? s.IsMouseOver() : s.IsSelected();
            if (draw)
                PaintStencil(painter, s);
        }
    PaintNewStencilCursor(painter);
}

void CStencilLabel::PaintStencil(QPainter& painter, const CStencil& stencil) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const bool edit = IsStencilEditEnabled();
    QColor colour(0xA0, 0xA0, 0xA0);
    if (edit && stencil.IsSelected())
        colour = QColor(0xFF, 0xFF, 0xFF);
    else if (edit && stencil.IsMouseOver())
        colour = QColor(0xE0, 0xE0, 0x64);
    painter.setPen(QPen(colour, 1.0, Qt::SolidLine));
    const QPointF src = stencil.SrcPos(), dst = stencil.DstPos();
    const float radius = stencil.Radius();
    QPointF start = src, end = dst;
    if (edit)
    {
        const QPointF d = dst - src;
        const double len = std::hypot(d.x(), d.y());
        // Source and destination may coincide; a zero direction then avoids a division by zero.
        const QPointF unit = len > 0.0 ? d / len : QPointF();
        start = src + unit * radius;
        const QPointF rest = dst - start;
        // Runs the line from rim to rim: at distance 100 and radius 20 it spans 20 to 80. When the
        // circles overlap, the maximum with 0 shrinks it to a point instead of turning it round.
        end = start + unit * std::max(std::hypot(rest.x(), rest.y()) - radius, 0.0);
    }
    // The destination is painted for each stencil, but source and connecting line only on request
    // or for the stencil in use.
    if (ShowSources() || stencil.IsMouseOver() || stencil.IsSelected())
    {
        GUI::DrawShadowedLine(painter, QLine(StencilViewRounded(start), StencilViewRounded(end)), 2);
        PaintElement(painter, stencil.Source());
    }
    PaintElement(painter, stencil.Destination());
    painter.restore();
}

void CStencilLabel::PaintElement(QPainter& painter, const CStencilElement& element) const
{
    const QPoint centre = StencilViewRounded(element.Pos());
    if (!IsStencilEditEnabled())
    {
        GUI::DrawShadowedCross(painter, element.Pos(), 6.0f, 2);
        return;
    }
    const int r = static_cast<int>(element.Radius());
    if (element.Type() == CStencilElement::eDESTINATION)
    {
        GUI::DrawShadowedEllipse(painter, centre, r, 2);
        return;
    }
    // Eight arcs of 22 degrees, 45 apart and centred on multiples of 45, make a dashed circle that
    // sets the source apart from the solid destination.
    for (int start : {-11, 34, 79, 124, 169, 214, 259, 304})
        GUI::DrawShadowedArc(painter, centre, r, start, 22, 2);
    // A source the user placed (or whose search failed) is crossed.
    if (!element.Owner().GetData().bBestMatch)
        for (const QPointF dir : {QPointF(1, 1), QPointF(1, -1), QPointF(-1, 1), QPointF(-1, -1)})
        {
            // The diagonal has length 1.41 times the radius, so each stroke crosses the rim: at
            // radius 20 it runs from (10, 10) to (20, 20), about 14 to 28 pixels from the centre.
            const QPointF v = dir * element.Radius();
            GUI::DrawShadowedLine(painter, QLine(StencilViewRounded(element.Pos() + v * 0.5), StencilViewRounded(element.Pos() + v)), 2);
        }
}

void CStencilLabel::PaintNewStencilCursor(QPainter& painter) const
{
    if (!m_pPainter->IsNewStencil() || !m_bPointerInside || !m_sPointer.IsHittingImage())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::white, 1.0));
    const float r = RadiusRelToRadius(m_pPainter->NewStencilTemplate().fRadiusRel);
    // The position is mapped back from image terms, so after a zoom the ring sits where the
    // stencil would be placed.
    GUI::DrawShadowedEllipse(painter, StencilViewRounded(GetImagePos(m_sPointer.Pos())), static_cast<int>(r), 2);
    painter.restore();
}

// ---------------------------------------------------------------------------------------------------
// The overview
// ---------------------------------------------------------------------------------------------------

CStencilPainterRadarLabel::CStencilPainterRadarLabel(CStencilPainter* painter)
    : GUI::CBaseLabel(painter), m_pPainter(painter)
{
    setMouseTracking(true);
    Reset();
}

void CStencilPainterRadarLabel::Reset()
{
    m_bDragging = false;
    m_fContents = QRectF();
    m_fSourceRect = QRectF();
    m_fImageArea = QRectF();
}

void CStencilPainterRadarLabel::Update()
{
    CalcParam();
    update();
}

void CStencilPainterRadarLabel::CalcParam()
{
    m_fContents = QRectF();
    m_fSourceRect = QRectF();
    m_fImageArea = QRectF();
    const QRectF c = fContentsRect();
    const SStencilImage& image = m_pPainter->Image();
    if (StencilViewRectEmpty(c) || !image.IsValid())
        return;
    m_fContents = c;
    m_fSourceRect = QRectF(0, 0, image.uiWidth, image.uiHeight);
    // Keeps 3 pixels free on each side: contents of 206 x 156 leave 200 x 150, where a 2:1 image
    // takes 200 x 100, at offsets 3 and 28.
    const QSizeF size = Helper::MathAdjustAspect(QSizeF(c.width() - 6.0, c.height() - 6.0),
                                                 QSizeF(image.uiWidth, image.uiHeight));
    m_fImageArea = QRectF(c.x() + std::max(0.0, (c.width() - size.width()) / 2.0),
                          c.y() + std::max(0.0, (c.height() - size.height()) / 2.0), size.width(), size.height());
}

QPointF CStencilPainterRadarLabel::MapToImageAera(const QPointF& p) const
{
    if (StencilViewRectEmpty(m_fImageArea))
        return QPointF(0, 0);
    return QPointF(m_fImageArea.x() + m_fImageArea.width() * p.x(), m_fImageArea.y() + m_fImageArea.height() * p.y());
}

QRectF CStencilPainterRadarLabel::MapToImageAera(const QRectF& r) const
{
    return QRectF(MapToImageAera(r.topLeft()), MapToImageAera(r.bottomRight()));
}

QPointF CStencilPainterRadarLabel::GetImagePosRel(const QPointF& point) const
{
    if (StencilViewRectEmpty(m_fContents) || StencilViewRectEmpty(m_fImageArea))
        return QPointF(-1, -1);
    // A drag can go on outside the widget, so the point is held to the contents. In the margin the
    // result still falls slightly outside 0 to 1.
    const QPointF p(Helper::MathClamp(point.x(), m_fContents.left(), m_fContents.right()),
                    Helper::MathClamp(point.y(), m_fContents.top(), m_fContents.bottom()));
    return QPointF((p.x() - m_fImageArea.x()) / m_fImageArea.width(), (p.y() - m_fImageArea.y()) / m_fImageArea.height());
}

void CStencilPainterRadarLabel::mousePressEvent(QMouseEvent* event)
{
    m_bDragging = true;
    emit SigSetZoomCenter(GetImagePosRel(event->position()));
    GUI::CBaseLabel::mousePressEvent(event);
}

void CStencilPainterRadarLabel::mouseMoveEvent(QMouseEvent* event)
{
    // Tracking delivers moves without a button too; only those after a press may shift the centre.
    if (m_bDragging)
        emit SigSetZoomCenter(GetImagePosRel(event->position()));
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CStencilPainterRadarLabel::mouseReleaseEvent(QMouseEvent* event)
{
    m_bDragging = false;
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

void CStencilPainterRadarLabel::wheelEvent(QWheelEvent* event)
{
    emit SigWheel(event->angleDelta().y(), event->position().toPoint());
    event->accept();
}

void CStencilPainterRadarLabel::paintEvent(QPaintEvent*)
{
    QPixmap* pixmap = m_pPainter->GetPixmap(1);
    if (!GUI::IsPixmapValid(pixmap) || StencilViewRectEmpty(m_fSourceRect) || StencilViewRectEmpty(m_fImageArea))
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.fillRect(fContentsRect(), BackgroundColor());
    painter.drawPixmap(m_fImageArea, *pixmap, m_fSourceRect);
    QRectF r = MapToImageAera(m_pPainter->GetZoomRect());
    // A 1 pixel pen draws the right and bottom lines just past the rectangle; the shorter sides
    // keep them on the last visible pixel.
    r.setWidth(r.width() - 1.0);
    r.setHeight(r.height() - 1.0);
    painter.setPen(QPen(Qt::white, 1.0, Qt::SolidLine));
    // A frame under 5 pixels on either side would be hard to see: at zoom 50, an overview 200 wide
    // leaves 200 / 50 - 1 = 3, so a cross marks the centre.
    m_bCrossDrawn = !(r.width() >= 5.0 && r.height() >= 5.0);
    if (!m_bCrossDrawn)
        painter.drawRect(r);
    else
        GUI::DrawCross(painter, r.center(), 6.0f);
}
