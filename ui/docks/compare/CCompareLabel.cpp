/*
 * Renders two host buffers into one pixmap split by a movable line, and turns mouse input into
 * movement of that line. The line is kept as an orientation plus a relative position along a rail
 * perpendicular to it, so it holds its place when the view is resized; pixel coordinates are
 * derived from the picture frame on demand. Update gives the divider its frame first, then reads
 * the line back relative to that frame for the renderer. Without a frame the divider ignores input
 * and painting. The mouse handlers change the divider and then emit SigUpdate, because the split
 * lies in the pixmap and moves with the next Update.
 */
#include "docks/compare/CCompareLabel.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cfloat>
#include <cmath>

#include "services/HDRPixmapCreator.h"
#include "docks/compare/CLuminanceLabel.h"
#include "docks/compare/ICompareDockHost.h"
#include "kit/support/GUIDrawHelpers.h"
#include "MP_calc.h"
#include "views/MP_compare.h"

namespace CCompareLabel_local
{
// Half away from zero.
int RoundHalfAway(double v)
{
    return static_cast<int>(std::round(v));
}

// QColor built from a QRgb ignores the alpha byte, so the line colours come out opaque whatever
// the top byte holds.
QColor LineColor(int variant)
{
    return QColor(static_cast<QRgb>(MP_UI_GetLineColor(variant)));
}
} // namespace CCompareLabel_local

using namespace CCompareLabel_local;

// ---------------------------------------------------------------------------------------------------
// Divider

void CCompareDivider::SetImageFrame(const Helper::SRangedRect<int>& frame)
{
    // Cleared first, so that a frame that is too small leaves an empty one behind, which is what
    // IsAvailable tests. Keeping the old frame would leave the line tied to a picture of another
    // size.
    m_ImageFrame = Helper::SRangedRect<int>();
    if (frame.Width() <= 9 || frame.Height() <= 9)
        return;
    Helper::SRangedRect<int> f = frame;
    // The incoming right and bottom edges are one past the last pixel: a picture filling a view
    // 640 wide has right 640 but its last column is 639. From here on the edges are inclusive,
    // which hit testing, clipping and painting rely on.
    f.SetRight(frame.Right() - 1);
    f.SetBottom(frame.Bottom() - 1);
    f.InheritRange();
    m_ImageFrame = f;
}

void CCompareDivider::SetOrientation(EOrientation orientation)
{
    m_eOrientation = orientation;
    m_Position = 0.5f;
}

// Leaves the divider unavailable until the next SetImageFrame. With no orientation set, a new
// frame still gives a degenerate line at the origin, so SetOrientation has to follow before there
// is anything to drag.
void CCompareDivider::Reset()
{
    m_bMouseOver = false;
    m_bDragging = false;
    m_eOrientation = eORIENTATION_NONE;
    m_GrabOffset = QPoint(0, 0);
    m_Position = 0.0f;
    m_ImageFrame = Helper::SRangedRect<int>();
}

// The line as it lies at position 0.5: through the centre for the straight orientations, from
// corner to corner for the diagonals. The order of the end points matters, since GetDividerPoints
// takes the direction of travel from it.
QLineF CCompareDivider::GetDividerBase() const
{
    if (!IsAvailable())
        return QLineF(0, 0, 0, 0);
    const float L = static_cast<float>(m_ImageFrame.Left()), T = static_cast<float>(m_ImageFrame.Top());
    const float R = static_cast<float>(m_ImageFrame.Right()), B = static_cast<float>(m_ImageFrame.Bottom());
    const float W = static_cast<float>(m_ImageFrame.Width()), H = static_cast<float>(m_ImageFrame.Height());
    const float cx = L + W / 2.0f, cy = T + H / 2.0f;
    switch (m_eOrientation)
    {
    case eORIENTATION_VERTICAL:
        return QLineF(cx, T, cx, B);
    case eORIENTATION_HORIZONTAL:
        return QLineF(L, cy, R, cy);
    case eORIENTATION_DIAGONAL1:
        return QLineF(R, T, L, B);
    case eORIENTATION_DIAGONAL2:
        return QLineF(L, T, R, B);
    default:
        return QLineF(0, 0, 0, 0);
    }
}

// The distance the line can travel at right angles to itself. For a diagonal this is twice the
// distance from a free corner to the diagonal: a 300 x 400 frame gives 2 * 300 * 400 / 500 = 480.
float CCompareDivider::GetDividerRailLen() const
{
    if (!IsAvailable())
        return 0.0f;
    const float W = static_cast<float>(m_ImageFrame.Width()), H = static_cast<float>(m_ImageFrame.Height());
    switch (m_eOrientation)
    {
    case eORIENTATION_VERTICAL:
        return W;
    case eORIENTATION_HORIZONTAL:
        return H;
    case eORIENTATION_DIAGONAL1:
    case eORIENTATION_DIAGONAL2:
        return W > 0.0f && H > 0.0f ? 2.0f * W * H / std::sqrt(W * W + H * H) : 0.0f;
    default:
        return 0.0f;
    }
}

// Slides the base line along the rail to the current position, rounds it to pixels and cuts it to
// the frame. Vertical example with left 0 and width 200: position 0.25 gives s = 50 and x = 50,
// while position 0.01 gives s = 2, raised to the margin, and x = 10.
QLine CCompareDivider::GetDividerPoints() const
{
    if (!IsAvailable())
        return QLine(0, 0, 0, 0);
    const double rail = GetDividerRailLen();
    const QLineF base = GetDividerBase();
    const QPointF b1 = base.p1(), b2 = base.p2();
    const QPointF d = b2 - b1;
    const QPointF mid = b1 + d / 2.0;
    const double len = std::hypot(d.x(), d.y());
    const double margin = IsDiagonal() ? 20.0 : 10.0;
    const double threshold = IsDiagonal() ? 40.0 : 20.0;
    QPointF p = mid;
    if (len > 0.0)
    {
        // Unit normal of the base line, pointing to growing positions: right for vertical, up for
        // horizontal, down right for diagonal 1 and up right for diagonal 2. Position 0 of a
        // horizontal divider is therefore at the bottom.
        const QPointF u(d.y() / len, -d.x() / len);
        const QPointF start = mid - u * (rail / 2.0);
        // The threshold is twice the margin. On a rail no longer than that the two margins would
        // meet or cross, so the line stays in the centre whatever the position says.
        double s = rail / 2.0;
        if (rail > threshold)
            s = std::max(margin, std::min(static_cast<double>(m_Position.Get()) * rail,
                                          std::max(rail - margin, margin)));
        p = start + u * s;
    }
    const QPointF shift = p - mid;
    const QPoint q1(RoundHalfAway(b1.x() + shift.x()), RoundHalfAway(b1.y() + shift.y()));
    const QPoint q2(RoundHalfAway(b2.x() + shift.x()), RoundHalfAway(b2.y() + shift.y()));
    return ClipToRect(QLine(q1, q2), m_ImageFrame);
}

// Moves an end point lying outside the rectangle back to the edge along the line's own slope, so
// the visible part keeps its angle. Diagonal 2 in a 0..100 square at position 0.75 is shifted by
// (25, -25) to (25, -25)-(125, 75); the first point slides to (50, 0) and the second to (100, 50).
QLine CCompareDivider::ClipToRect(const QLine& line, const Helper::SRangedRect<int>& rect)
{
    const float dx = static_cast<float>(line.x2() - line.x1());
    const float dy = static_cast<float>(line.y2() - line.y1());
    // The zero guards serve straight lines: a vertical one has dx = 0, so both slopes are 0 and a
    // clipped coordinate leaves the other one alone.
    const float e = dy != 0.0f ? dx / dy : 0.0f;
    const float f = dx != 0.0f ? dy / dx : 0.0f;
    auto clip = [&](QPoint q)
    {
        int x = q.x(), y = q.y();
        if (x < rect.Left())
        {
            y -= static_cast<int>(static_cast<float>(x - rect.Left()) * f);
            x = rect.Left();
        }
        // The tests run in sequence on the same x and y, so this one already sees a point
        // corrected at the left edge. A point beyond a corner may need both steps.
        if (y < rect.Top())
        {
            x -= static_cast<int>(static_cast<float>(y - rect.Top()) * e);
            y = rect.Top();
        }
        if (x > rect.Right())
        {
            y -= static_cast<int>(static_cast<float>(x - rect.Right()) * f);
            x = rect.Right();
        }
        if (y > rect.Bottom())
        {
            x -= static_cast<int>(static_cast<float>(y - rect.Bottom()) * e);
            y = rect.Bottom();
        }
        return QPoint(x, y);
    };
    return QLine(clip(line.p1()), clip(line.p2()));
}

// The middle of the clipped line, so for a diagonal away from the centre it follows the visible
// segment. Activate measures the grab offset from here.
QPoint CCompareDivider::GetDividerCenterPos() const
{
    const QLine l = GetDividerPoints();
    return QPoint(RoundHalfAway((l.x1() + l.x2()) / 2.0), RoundHalfAway((l.y1() + l.y2()) / 2.0));
}

// Expresses the end points as fractions of the picture frame, not of the view. Both points are
// zero while the divider is unavailable, which also avoids dividing by an empty frame.
void CCompareDivider::GetDividerPointsRel(Helper::SRangedPointRel& p1, Helper::SRangedPointRel& p2) const
{
    p1.Set(0.0f, 0.0f);
    p2.Set(0.0f, 0.0f);
    if (!IsAvailable())
        return;
    const QLine l = GetDividerPoints();
    const float L = static_cast<float>(m_ImageFrame.Left()), T = static_cast<float>(m_ImageFrame.Top());
    const float W = static_cast<float>(m_ImageFrame.Width()), H = static_cast<float>(m_ImageFrame.Height());
    p1.Set((static_cast<float>(l.x1()) - L) / W, (static_cast<float>(l.y1()) - T) / H);
    p2.Set((static_cast<float>(l.x2()) - L) / W, (static_cast<float>(l.y2()) - T) / H);
}

// The sign is opposite to the direction of growing positions: for a vertical line at x = 100 a
// point at x = 150 gives -50. Callers therefore subtract distance / rail to move the line towards
// the point; with a rail of 200 that adds 0.25.
float CCompareDivider::GetDistance(const QPoint& p) const
{
    const QLine l = GetDividerPoints();
    const float x1 = static_cast<float>(l.x1()), y1 = static_cast<float>(l.y1());
    const float x2 = static_cast<float>(l.x2()), y2 = static_cast<float>(l.y2());
    const float len = std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
    // Written as a negated comparison so that a NaN length also takes this branch and does not
    // reach the division.
    if (!(len > 0.0f))
        return FLT_MAX;
    const float px = static_cast<float>(p.x()), py = static_cast<float>(p.y());
    return ((y1 - py) * (x1 - x2) - (y1 - y2) * (x1 - px)) / len;
}

bool CCompareDivider::IsHittingFrame(const QPoint& p) const
{
    return IsAvailable() && m_ImageFrame.Left() <= p.x() && p.x() <= m_ImageFrame.Right() &&
           m_ImageFrame.Top() <= p.y() && p.y() <= m_ImageFrame.Bottom();
}

bool CCompareDivider::IsHittingDivider(const QPoint& p) const
{
    // The distance truncated towards zero within -12..12; compared before any conversion, so the
    // degenerate line's huge distance never hits.
    const float d = GetDistance(p);
    return d > -13.0f && d < 13.0f;
}

// Starts a drag when p is near enough to the line and tells whether a drag is running. Position is
// left alone, so grabbing the line beside its centre does not make it jump.
bool CCompareDivider::Activate(const QPoint& p)
{
    if (m_bDragging)
        return true;
    if (!IsHittingDivider(p))
        return false;
    // OnMouseMove subtracts this offset from the pointer, which puts the first drag point back on
    // the line's centre, at a distance of about zero.
    m_GrabOffset = p - GetDividerCenterPos();
    m_bDragging = true;
    return true;
}

void CCompareDivider::OnMousePressEvent(const QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (!IsAvailable() || !IsHittingFrame(p) || event->button() != Qt::LeftButton)
        return;
    if (Activate(p))
        return;
    // A press away from the line brings the line to the pointer and then tries to grab it, so one
    // press can both jump and start a drag. A straight line stops 10 pixels from the edge, still
    // within grabbing reach of the pointer; a diagonal stops 20 short, so a press close to a
    // corner may move it without starting a drag.
    const float rail = GetDividerRailLen();
    if (rail > 0.0f)
        m_Position = m_Position.Get() - GetDistance(p) / rail;
    // Refreshes the highlight for the new position. It has to come before Activate, because once
    // dragging is set the same call would move the divider instead.
    OnMouseMove(p, true);
    Activate(p);
}

void CCompareDivider::OnMouseMoveEvent(const QMouseEvent* event)
{
    if (!IsAvailable())
        return;
    OnMouseMove(event->position().toPoint(), event->buttons() == Qt::NoButton);
}

void CCompareDivider::OnMouseMove(const QPoint& p, bool hover)
{
    if (!IsAvailable())
        return;
    const float rail = GetDividerRailLen();
    if (m_bDragging)
    {
        // The distance is taken from the line as it is now, so each move adds just the step since
        // the last one.
        if (rail > 0.0f)
            m_Position = m_Position.Get() - GetDistance(p - m_GrabOffset) / rail;
    }
    else if (hover)
        m_bMouseOver = IsHittingFrame(p) && IsHittingDivider(p);
}

void CCompareDivider::OnMouseReleaseEvent(const QMouseEvent* event)
{
    if (!IsAvailable() || event->button() != Qt::LeftButton)
        return;
    m_bMouseOver = false;
    // Dragging must be off before OnMouseMove runs, or the release would shift the divider once
    // more instead of testing for hover.
    m_bDragging = false;
    m_GrabOffset = QPoint(0, 0);
    OnMouseMove(event->position().toPoint(), true);
}

void CCompareDivider::OnLeaveEvent(const QEvent*)
{
    if (!IsAvailable())
        return;
    m_bMouseOver = false;
    m_bDragging = false;
    m_GrabOffset = QPoint(0, 0);
}

void CCompareDivider::OnPaint(QPainter& painter)
{
    if (!IsAvailable())
        return;
    painter.save();
    const int L = m_ImageFrame.Left(), T = m_ImageFrame.Top(), R = m_ImageFrame.Right(),
              B = m_ImageFrame.Bottom();
    // Keeps the ends of the thick antialiased line inside the picture, since the pen reaches
    // beyond the clipped end points.
    painter.setClipRect(QRect(QPoint(L, T), QPoint(R, B)), Qt::ReplaceClip);
    DrawDivider(painter);
    painter.setBrush(Qt::NoBrush);
    QPen pen(LineColor(0), 1, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(pen);
    // A one pixel drawRect outline covers one column and row more than the rectangle's size, so
    // this inner outline ends at R - 1 and B - 1 and the outer one below at R and B.
    painter.drawRect(QRect(QPoint(L + 1, T + 1), QPoint(R - 2, B - 2)));
    pen.setColor(LineColor(1));
    painter.setPen(pen);
    painter.drawRect(QRect(QPoint(L, T), QPoint(R - 1, B - 1)));
    painter.restore();
}

void CCompareDivider::DrawDivider(QPainter& painter)
{
    if (!IsAvailable())
        return;
    const QLine line = GetDividerPoints();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A 3 pixel line with a 1 pixel line of another colour on top gives a core with a border on
    // both sides. Hovering shifts both colours by one variant.
    painter.setPen(QPen(LineColor(m_bMouseOver ? 1 : 0), 3, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(line);
    painter.setPen(QPen(LineColor(m_bMouseOver ? 2 : 1), 1, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(line);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

// ---------------------------------------------------------------------------------------------------
// Split view

CCompareLabel::CCompareLabel(QWidget* parent) : GUI::CBaseLabel(parent), m_pDivider(new CCompareDivider)
{
    // Without tracking, Qt sends move events just while a button is down and the hover highlight
    // would not work.
    setMouseTracking(true);
    setMinimumSize(100, 100);
    // A label's size hint follows its pixmap, and the pixmap is rendered at the view's size.
    // Ignoring the hint keeps the layout from feeding on the last render.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Reset();
}

CCompareLabel::~CCompareLabel()
{
    delete m_pDivider;
}

unsigned short* CCompareLabel::GetLeftBuffer(int& width, int& height) const
{
    width = height = 0;
    if (!m_pHost)
        return nullptr;
    return m_pHost->IsHDRStage() ? m_pHost->GetActualMasterBuffer(&width, &height)
                                 : m_pHost->GetActualHDRBuffer(&width, &height);
}

unsigned short* CCompareLabel::GetRightBuffer(int& width, int& height) const
{
    width = height = 0;
    if (!m_pHost)
        return nullptr;
    return m_pHost->IsHDRStage() ? m_pHost->GetActualHDRBuffer(&width, &height)
                                 : m_pHost->GetActualPPBuffer(&width, &height);
}

bool CCompareLabel::GetLeftShowGamma() const
{
    return m_pHost && m_pHost->IsHDRGammaViewOn();
}

// The gamma view is asked for here just in the HDR stage; in the other stage the right side is the
// post-processed buffer and is rendered without it.
bool CCompareLabel::GetRightShowGamma() const
{
    return m_pHost && m_pHost->IsHDRStage() && m_pHost->IsHDRGammaViewOn();
}

void CCompareLabel::Update(unsigned mode, bool flip, const CLuminanceLabel* bar)
{
    int lw = 0, lh = 0, rw = 0, rh = 0;
    const unsigned short* left = GetLeftBuffer(lw, lh);
    const unsigned short* right = GetRightBuffer(rw, rh);
    if (!left || !right || lw != rw || lh != rh || lw < 1 || lh < 1)
        return;
    const QRect contents = contentsRect();
    const int vw = contents.width(), vh = contents.height();
    float l = 0, t = 0, r = 0, b = 0;
    MP_UI_previewCompareViewCalcValues(vw, vh, lw, lh, &l, &t, &r, &b);
    Helper::SRangedRect<int> view;
    view.SetRange(Helper::SRange<int>(0, vw), Helper::SRange<int>(0, vh));
    view.Maximise();
    Helper::SRangedRectRel rel;
    rel.Set(l, t, r, b);
    // Must come before GetDividerPointsRel below, which works on this frame. It runs on each
    // render because the fit changes with both the view and the picture size.
    m_pDivider->SetImageFrame(Helper::CombineRects(view, rel));
    if (vw < 1 || vh < 1)
        return;
    m_ViewBuffer.Allocate(static_cast<std::uint64_t>(vw) * static_cast<std::uint64_t>(vh));
    Helper::SRangedPointRel p1, p2;
    m_pDivider->GetDividerPointsRel(p1, p2);
    // Without a bar the luminance range is the full 0..1.
    const float t0 = bar ? bar->GetPosRel(0).Get() : 0.0f;
    const float t1 = bar ? bar->GetPosRel(1).Get() : 1.0f;
    MP_UI_previewCompareViewLumMode(vw, vh, m_ViewBuffer.GetBuffer(), lw, lh, left, p1.X(), p1.Y(), p2.X(),
                                    p2.Y(), t0, t1, right, GetLeftShowGamma() ? 1 : 0,
                                    GetRightShowGamma() ? 1 : 0, flip ? 1 : 0, static_cast<int>(mode), 1);
    // QImage wraps the member buffer without copying or owning it, at 4 bytes per pixel, so the
    // buffer has to stay unchanged while the pixmap is being made.
    QImage image(reinterpret_cast<uchar*>(m_ViewBuffer.GetBuffer()), vw, vh, 4 * vw, QImage::Format_ARGB32);
    HDRPixmapCreator creator(&image);
    setPixmap(creator.m_Pixmap);
}

bool CCompareLabel::HasPicture() const
{
    const QPixmap p = pixmap();
    return GUI::IsPixmapValid(&p);
}

// The divider handles the event before SigUpdate goes out, so a receiver that renders at once sees
// the new position. The signal is sent even when nothing moved. The other mouse handlers follow
// the same order.
void CCompareLabel::mousePressEvent(QMouseEvent* event)
{
    if (HasPicture())
    {
        m_pDivider->OnMousePressEvent(event);
        emit SigUpdate();
    }
    GUI::CBaseLabel::mousePressEvent(event);
}

void CCompareLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (HasPicture())
    {
        m_pDivider->OnMouseReleaseEvent(event);
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

void CCompareLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (HasPicture())
    {
        m_pDivider->OnMouseMoveEvent(event);
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CCompareLabel::leaveEvent(QEvent* event)
{
    if (HasPicture())
    {
        m_pDivider->OnLeaveEvent(event);
        emit SigUpdate();
    }
    GUI::CBaseLabel::leaveEvent(event);
}

void CCompareLabel::paintEvent(QPaintEvent*)
{
    if (!HasPicture())
        return;
    const QPixmap p = pixmap();
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Drawn unscaled at the top left corner in place of QLabel's own aligned painting, so pixmap,
    // divider and mouse coordinates share one origin.
    painter.drawPixmap(QRect(0, 0, p.width(), p.height()), p);
    m_pDivider->OnPaint(painter);
}
