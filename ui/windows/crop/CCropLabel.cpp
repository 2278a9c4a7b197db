/*
 * Lets the user drag a crop rectangle over a preview picture and paints the picture, the caption,
 * the guides and the handles. While a pixmap is set, CCropLabel passes mouse events to its
 * CCropSelection, which hands them to its nine handles; an active handle then moves edges of the
 * selection, and SigUpdate reports the event. Positions are label pixels until GetRel turns them
 * into fractions of the frame. A frame given through SetImageFrameRel is accepted by the selection
 * only while it has none, so Reset must come before a new one. TakeChangedRegion compares the
 * present state with the one it last recorded to find the area to repaint.
 */
#include "windows/crop/CCropLabel.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <array>
#include <cmath>
#include <cstdio>

#include "MP_calc.h"
#include "kit/crop/CCropCaption.h"
#include "kit/support/GUIDrawHelpers.h"
#include "windows/crop/CCropWindow.h"

namespace
{
// Handle table: alignment of each of the nine handles, index order being the priority order.
const unsigned kCropHandleAlignments[CCropSelection::iHANDLE_COUNT] = {
    CCropHandle::eALIGN_LEFT | CCropHandle::eALIGN_TOP,     CCropHandle::eALIGN_TOP | CCropHandle::eALIGN_RIGHT,
    CCropHandle::eALIGN_RIGHT | CCropHandle::eALIGN_BOTTOM, CCropHandle::eALIGN_LEFT | CCropHandle::eALIGN_BOTTOM,
    CCropHandle::eALIGN_TOP,                                CCropHandle::eALIGN_BOTTOM,
    CCropHandle::eALIGN_LEFT,                               CCropHandle::eALIGN_RIGHT,
    CCropHandle::eALIGN_CENTER};

// Corner polygon (an L pointing into the selection) and the two bars, as offsets round the anchor.
const int kCropCornerX[11] = {-1, 7, 9, 9, 7, 3, 3, 1, -1, -3, -3};
const int kCropCornerY[11] = {-3, -3, -1, 1, 3, 3, 7, 9, 9, 7, -1};
const int kCropBarLong[8] = {-9, -7, 7, 9, 9, 7, -7, -9};
// Points are paired by index, so the first corner of the lying bar is (-9, -1). The second pair of
// tables holds the same bar turned upright.
const int kCropBarShort[8] = {-1, -3, -3, -1, 1, 3, 3, 1};
const int kCropBarSideX[8] = {-3, -1, 1, 3, 3, 1, -1, -3};
const int kCropBarSideY[8] = {-7, -9, -9, -7, 7, 9, 9, 7};

bool CropHasBit(unsigned alignment, unsigned bit)
{
    return (alignment & bit) != 0;
}

QPoint CropEventPos(const QMouseEvent* event)
{
    return event->position().toPoint();
}

// How far the drawing round a selection edge reaches to either side: with the handles (up to 9 pixels
// from their anchor, with their outline), and the one-pixel dash-dot edge alone.
constexpr int kCropEdgeReach = 12;
constexpr int kCropLineReach = 2;
// The engine's dimmed border lies within two pixels of the label's selection edge (their rounding
// differs).
constexpr int kCropDimSlack = 3;

// Edges on both sides are inclusive pixel positions, which is why the rectangle is built from two
// corner points and not from a width and a height.
QRect CropRectOf(const Helper::SRangedRect<int>& r)
{
    return QRect(QPoint(r.Left(), r.Top()), QPoint(r.Right(), r.Bottom()));
}
} // namespace

// ---------------------------------------------------------------------------------------------------
// CCropHandle
// ---------------------------------------------------------------------------------------------------

void CCropHandle::Reset()
{
    m_bEnabled = false;
    m_bHover = false;
    m_bActive = false;
    m_Pos = QPoint();
    m_Offset = QPoint();
}

// The distance is handed out even for a disabled handle or a miss; only the return value takes the
// enabled state into account.
bool CCropHandle::IsHitting(const QPoint& point, float* distance) const
{
    const float dx = static_cast<float>(point.x() - m_Pos.x());
    const float dy = static_cast<float>(point.y() - m_Pos.y());
    const float d = std::sqrt(dx * dx + dy * dy);
    if (distance)
        *distance = d;
    return m_bEnabled && d <= fHIT_RADIUS;
}

// The centre handle answers to the whole selection, not to a circle round its anchor, so the
// selection can be dragged from anywhere inside. It may therefore be hovered together with a
// corner or side handle, and GetActiveHandle settles which one leads.
void CCropHandle::TestHover(const QPoint& point)
{
    if (m_uiAlignment == eALIGN_CENTER)
        m_bHover = m_pSelection->IsHitting(point);
    else
        m_bHover = IsHitting(point);
}

// Hover is looked for only with no button held, so that passing over other handles during a drag
// does not light them.
void CCropHandle::OnMouseMoveEvent(const QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton && m_bEnabled && !m_bActive)
        TestHover(CropEventPos(event));
}

// Only a handle already hovered can be grabbed. The offset keeps the grip from jumping: with the
// anchor at 100 and the press at 104, a move to 124 puts the anchor at 120.
void CCropHandle::OnMousePressEvent(const QMouseEvent* event)
{
    if (!m_bEnabled || !m_bHover || event->button() != Qt::LeftButton)
        return;
    m_Offset = CropEventPos(event) - m_Pos;
    m_bActive = true;
}

void CCropHandle::OnMouseReleaseEvent(const QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_bEnabled)
        return;
    m_bHover = false;
    m_bActive = false;
    m_Offset = QPoint();
    // Hover is tested again at the release point, so the handle under the mouse lights up without
    // waiting for the next move.
    TestHover(CropEventPos(event));
}

// Leaving the label ends a drag as well as the hover.
void CCropHandle::OnLeaveEvent(const QEvent*)
{
    if (!m_bEnabled)
        return;
    m_bHover = false;
    m_bActive = false;
    m_Offset = QPoint();
}

void CCropHandle::OnPaint(QPainter& painter) const
{
    if (!m_bEnabled || m_uiAlignment == eALIGN_CENTER)
        return;
    painter.save();
    if (m_bHover)
    {
        painter.setPen(QPen(QColor(64, 64, 64), 1));
        painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    }
    else
    {
        painter.setPen(QPen(QColor(32, 32, 32), 1));
        painter.setBrush(QBrush(QColor(160, 160, 160), Qt::SolidPattern));
    }
    const unsigned a = m_uiAlignment;
    // The pairs have to be tested before the single bits, or a corner would be drawn as a side
    // bar. The table's L is that of the top left corner; the signs mirror it so that its arms
    // follow the selection's edges in the other three.
    if (CropHasBit(a, eALIGN_LEFT) && CropHasBit(a, eALIGN_TOP))
        DrawCorner(painter, 1, 1);
    else if (CropHasBit(a, eALIGN_TOP) && CropHasBit(a, eALIGN_RIGHT))
        DrawCorner(painter, -1, 1);
    else if (CropHasBit(a, eALIGN_RIGHT) && CropHasBit(a, eALIGN_BOTTOM))
        DrawCorner(painter, -1, -1);
    else if (CropHasBit(a, eALIGN_LEFT) && CropHasBit(a, eALIGN_BOTTOM))
        DrawCorner(painter, 1, -1);
    else if (CropHasBit(a, eALIGN_LEFT) || CropHasBit(a, eALIGN_RIGHT))
        DrawSide(painter, false);
    else
        DrawSide(painter, true);
    painter.restore();
}

// Mirrors the offsets round the anchor: the point (7, -3) becomes (-7, -3) for the top right
// corner.
void CCropHandle::DrawCorner(QPainter& painter, int signX, int signY) const
{
    QPoint points[11];
    for (int i = 0; i < 11; ++i)
        points[i] = m_Pos + QPoint(kCropCornerX[i] * signX, kCropCornerY[i] * signY);
    GUI::DrawPolygon(painter, points, 11);
}

void CCropHandle::DrawSide(QPainter& painter, bool horizontal) const
{
    QPoint points[8];
    for (int i = 0; i < 8; ++i)
        points[i] = m_Pos + (horizontal ? QPoint(kCropBarLong[i], kCropBarShort[i])
                                        : QPoint(kCropBarSideX[i], kCropBarSideY[i]));
    GUI::DrawPolygon(painter, points, 8);
}

// ---------------------------------------------------------------------------------------------------
// CCropSelection
// ---------------------------------------------------------------------------------------------------

CCropSelection::CCropSelection(CCropLabel* label) : m_pLabel(label)
{
    // The selection owns its handles and deletes them in the destructor. They must exist before
    // Reset, which goes through them; their alignment is set here once, as resetting a handle
    // leaves it alone.
    for (int i = 0; i < iHANDLE_COUNT; ++i)
    {
        m_pHandles[i] = new CCropHandle(this);
        m_pHandles[i]->SetAlignment(kCropHandleAlignments[i]);
    }
    Reset();
}

CCropSelection::~CCropSelection()
{
    for (CCropHandle*& h : m_pHandles)
    {
        delete h;
        h = nullptr;
    }
}

const SCropData& CCropSelection::CropData() const
{
    return m_pLabel->GetCropData();
}

// Returns to the state without a picture. The empty frame switches off mouse handling and
// painting, and it lets SetFrame accept a new frame.
void CCropSelection::Reset()
{
    const Helper::SRange<int> none(0, 0);
    m_Frame.SetRange(none, none);
    m_Frame.Clr();
    m_DefaultSelection = m_Frame;
    m_Selection = m_Frame;
    for (CCropHandle* h : m_pHandles)
        h->Reset();
    m_fMinRatio = 1.0f;
    m_fMaxRatio = 1.0f;
    // No cut direction chosen yet; the next spiral decides by the plain ratio.
    m_iSpiralOrientation = -1;
    m_DrawnX.clear();
    m_DrawnY.clear();
}

// Takes over the picture's area and starts with the default selection. A frame already present
// wins, so repeated calls leave the user's selection untouched.
void CCropSelection::SetFrame(const Helper::SRangedRect<int>& rect)
{
    if (!m_Frame.IsEmpty())
        return;
    Helper::SRangedRect<int> frame;
    frame.SetRange(Helper::SRange<int>(rect.Left(), rect.Right()), Helper::SRange<int>(rect.Top(), rect.Bottom()));
    // The given right and bottom lie one past the last pixel, the stored ones on it: an area from
    // 10 to 110 becomes 10 to 109.
    frame.Set(rect.Left(), rect.Top(), rect.Right() - 1, rect.Bottom() - 1);
    frame.InheritRange();
    m_Frame = frame;
    m_DefaultSelection = GetDefaultSelection(m_Frame);
    m_Selection = m_DefaultSelection;
    const int w = rect.Width();
    const int h = rect.Height();
    // The narrowest and the widest ratio of width to height the frame allows when one side is down
    // to iMIN_SIZE. The test avoids a division by zero.
    m_fMinRatio = h > 0 ? static_cast<float>(iMIN_SIZE) / static_cast<float>(h) : 1.0f;
    m_fMaxRatio = static_cast<float>(w) / static_cast<float>(iMIN_SIZE);
    std::printf("CCropSelection::SetFrame()-> w: %d    h: %d\n", w, h);
    std::fflush(stdout);
}

// Finds the largest centred rectangle of the wanted ratio, or the whole frame when no ratio is
// set. A frame of 400 by 300 with ratio 1 gives a width of 300, starting 50 pixels in; with ratio
// 2 it gives a height of 200, starting 50 pixels down.
Helper::SRangedRect<int> CCropSelection::GetDefaultSelection(const Helper::SRangedRect<int>& frame) const
{
    const float a = CropData().fAspect;
    if (!(a > 0.0f))
        return frame;
    const int W = frame.Width();
    const int H = frame.Height();
    int width = W, height = H;
    if (H > 0 && static_cast<float>(W) / static_cast<float>(H) >= a)
        width = Helper::MathRound(static_cast<float>(H) * a);
    else
        height = Helper::MathRound(static_cast<float>(W) / a);
    Helper::SRangedRect<int> out;
    out.CopyRange(frame);
    const int left = frame.Left() + Helper::MathMax((W - width) / 2, 0);
    const int top = frame.Top() + Helper::MathMax((H - height) / 2, 0);
    out.Set(left, top, left + width, top + height);
    return out;
}

// Moves the handles to the selection's edges and decides which are usable. It has to follow each
// change of the selection, because dragging measures from these anchors.
void CCropSelection::Update()
{
    if (m_Frame.IsEmpty())
        return;
    const int L = m_Selection.Left(), T = m_Selection.Top(), R = m_Selection.Right(), B = m_Selection.Bottom();
    const int midX = (L + R) / 2, midY = (T + B) / 2;
    // The order must match the alignment table: four corners, top, bottom, left, right, centre.
    const QPoint anchors[iHANDLE_COUNT] = {QPoint(L, T),    QPoint(R, T),    QPoint(R, B),
                                           QPoint(L, B),    QPoint(midX, T), QPoint(midX, B),
                                           QPoint(L, midY), QPoint(R, midY), QPoint(midX, midY)};
    const int W = m_Selection.Width();
    const int H = m_Selection.Height();
    const bool locked = KeepAspect();
    for (int i = 0; i < iHANDLE_COUNT; ++i)
    {
        CCropHandle* h = m_pHandles[i];
        h->SetPos(anchors[i]);
        const unsigned a = h->GetAlignment();
        const bool horizontal = CropHasBit(a, CCropHandle::eALIGN_LEFT) || CropHasBit(a, CCropHandle::eALIGN_RIGHT);
        const bool vertical = CropHasBit(a, CCropHandle::eALIGN_TOP) || CropHasBit(a, CCropHandle::eALIGN_BOTTOM);
        bool enable = true;
        // Corners need both sides at the minimum size and are off while the ratio is locked, so a
        // locked selection is resized by its side handles. A side handle looks just at the length
        // it changes, and the centre stays enabled.
        if (horizontal && vertical)
            enable = W >= iMIN_SIZE && H >= iMIN_SIZE && !locked;
        else if (horizontal)
            enable = W >= iMIN_SIZE;
        else if (vertical)
            enable = H >= iMIN_SIZE;
        h->SetEnable(enable);
    }
}

// Gives the selection as fractions of the frame, or 0 to 1 both ways when there is none. With a
// frame starting at 10 and 200 wide, edges at 60 and 160 become 0.25 and 0.75.
Helper::SRangedRectRel CCropSelection::GetRel() const
{
    Helper::SRangedRectRel rel;
    rel.Set(0.0f, 0.0f, 1.0f, 1.0f);
    const int fw = m_Frame.Width(), fh = m_Frame.Height();
    if (!HasSelection() || fw <= 0 || fh <= 0)
        return rel;
    const float w = static_cast<float>(fw), h = static_cast<float>(fh);
    rel.Set(static_cast<float>(Helper::MathMax(m_Selection.Left() - m_Frame.Left(), 0)) / w,
            static_cast<float>(Helper::MathMax(m_Selection.Top() - m_Frame.Top(), 0)) / h,
            static_cast<float>(Helper::MathMax(m_Selection.Right() - m_Frame.Left(), 0)) / w,
            static_cast<float>(Helper::MathMax(m_Selection.Bottom() - m_Frame.Top(), 0)) / h);
    return rel;
}

// A selection equal to the whole frame counts as none. The centre handle then cannot be hovered,
// as there is no room to move it.
bool CCropSelection::HasSelection() const
{
    return !m_Frame.IsEmpty() && m_Selection != m_Frame;
}

bool CCropSelection::HasDefaultSelection() const
{
    return !m_Frame.IsEmpty() && m_Selection == m_DefaultSelection;
}

// Both sides of the frame must be at least twice the minimum size.
bool CCropSelection::IsKeepAspectPossible() const
{
    return !m_Frame.IsEmpty() && m_Frame.Width() >= 2 * iMIN_SIZE && m_Frame.Height() >= 2 * iMIN_SIZE;
}

bool CCropSelection::KeepAspect() const
{
    return CropData().fAspect > 0.0f;
}

bool CCropSelection::IsHitting(const QPoint& p) const
{
    return HasSelection() && m_Selection.Left() <= p.x() && p.x() <= m_Selection.Right() &&
           m_Selection.Top() <= p.y() && p.y() <= m_Selection.Bottom();
}

// The first active handle in table order leads. A press near a corner may activate the centre too,
// and since the centre is last, the corner gets the drag.
unsigned CCropSelection::GetActiveHandle() const
{
    for (int i = 0; i < iHANDLE_COUNT; ++i)
        if (m_pHandles[i]->IsActive())
            return static_cast<unsigned>(i);
    return uiNO_HANDLE;
}

void CCropSelection::OnMousePressEvent(const QMouseEvent* event)
{
    if (m_Frame.IsEmpty())
        return;
    for (CCropHandle* h : m_pHandles)
        h->OnMousePressEvent(event);
}

void CCropSelection::OnMouseReleaseEvent(const QMouseEvent* event)
{
    if (m_Frame.IsEmpty())
        return;
    for (CCropHandle* h : m_pHandles)
        h->OnMouseReleaseEvent(event);
}

void CCropSelection::OnLeaveEvent(const QEvent* event)
{
    if (m_Frame.IsEmpty())
        return;
    for (CCropHandle* h : m_pHandles)
        h->OnLeaveEvent(event);
}

// Without an active handle a move just updates the hover. Otherwise the target point is limited to
// the frame, and the selection is moved whole, resized freely or resized at a fixed ratio.
void CCropSelection::OnMouseMoveEvent(const QMouseEvent* event)
{
    if (m_Frame.IsEmpty())
        return;
    const unsigned active = GetActiveHandle();
    if (active == uiNO_HANDLE)
    {
        for (CCropHandle* h : m_pHandles)
            h->OnMouseMoveEvent(event);
        return;
    }
    const CCropHandle* h = m_pHandles[active];
    // Taking off the grab offset gives the point where the anchor itself should go.
    const QPoint pos = CropEventPos(event) - h->GetOffset();
    const int fl = m_Frame.Left(), ft = m_Frame.Top(), fr = m_Frame.Right(), fb = m_Frame.Bottom();
    const QPoint t(Helper::MathClamp(pos.x(), fl, fr), Helper::MathClamp(pos.y(), ft, fb));
    int L = m_Selection.Left(), T = m_Selection.Top(), R = m_Selection.Right(), B = m_Selection.Bottom();
    const unsigned a = h->GetAlignment();
    if (a == CCropHandle::eALIGN_CENTER)
    {
        // The shift is measured from the centre's present anchor, which Update moves along after
        // each step, so successive moves do not add up twice.
        const int dx = t.x() - h->GetPos().x(), dy = t.y() - h->GetPos().y();
        const int w = m_Selection.Width(), hh = m_Selection.Height();
        L += dx;
        T += dy;
        R += dx;
        B += dy;
        // At a frame edge the selection is pushed back whole: the opposite edge is set from the
        // size taken before the move, so the selection does not shrink against the border.
        if (L < fl)
        {
            L = fl;
            R = L + w;
        }
        if (T < ft)
        {
            T = ft;
            B = T + hh;
        }
        if (R > fr)
        {
            R = fr;
            L = R - w;
        }
        if (B > fb)
        {
            B = fb;
            T = B - hh;
        }
        m_Selection.Set(L, T, R, B);
        Update();
        return;
    }
    // Limits for each edge, taken from the opposite edge as it was before the move. Were iMIN_SIZE
    // 40 and the right edge at 300, the left edge could go up to 260, so a drag can neither turn
    // the selection inside out nor make it too small.
    const int maxLeft = Helper::MathClamp(R - iMIN_SIZE, fl, fr);
    const int maxTop = Helper::MathClamp(B - iMIN_SIZE, ft, fb);
    const int minRight = Helper::MathClamp(L + iMIN_SIZE, fl, fr);
    const int minBottom = Helper::MathClamp(T + iMIN_SIZE, ft, fb);
    static const CCropHandle::EAlignment kBits[4] = {CCropHandle::eALIGN_LEFT, CCropHandle::eALIGN_TOP,
                                                     CCropHandle::eALIGN_RIGHT, CCropHandle::eALIGN_BOTTOM};
    if (!KeepAspect())
    {
        // A corner has two of the bits and moves two edges in one pass, a side handle moves one.
        for (CCropHandle::EAlignment bit : kBits)
        {
            if (!CropHasBit(a, bit))
                continue;
            switch (bit)
            {
            case CCropHandle::eALIGN_LEFT: L = Helper::MathClamp(t.x(), fl, maxLeft); break;
            case CCropHandle::eALIGN_TOP: T = Helper::MathClamp(t.y(), ft, maxTop); break;
            case CCropHandle::eALIGN_RIGHT: R = Helper::MathClamp(t.x(), minRight, fr); break;
            default: B = Helper::MathClamp(t.y(), minBottom, fb); break;
            }
        }
        m_Selection.Set(L, T, R, B);
        Update();
        return;
    }
    QRect q(QPoint(L, T), QPoint(R, B));
    // The centre is taken before an edge moves, so the other direction grows and shrinks evenly
    // about the old middle.
    const QPoint c((L + R) / 2, (T + B) / 2);
    for (CCropHandle::EAlignment bit : kBits)
    {
        if (!CropHasBit(a, bit))
            continue;
        switch (bit)
        {
        case CCropHandle::eALIGN_LEFT: q.setLeft(Helper::MathClamp(t.x(), fl, maxLeft)); break;
        case CCropHandle::eALIGN_TOP: q.setTop(Helper::MathClamp(t.y(), ft, maxTop)); break;
        case CCropHandle::eALIGN_RIGHT: q.setRight(Helper::MathClamp(t.x(), minRight, fr)); break;
        default: q.setBottom(Helper::MathClamp(t.y(), minBottom, fb)); break;
        }
        AdjustAspect(bit, c, q);
    }
    // The ratio correction may push an edge past the frame or below the minimum size, so the
    // limits are applied once more and take precedence over the exact ratio.
    m_Selection.Set(Helper::MathClamp(q.left(), fl, maxLeft), Helper::MathClamp(q.top(), ft, maxTop),
                    Helper::MathClamp(q.right(), minRight, fr), Helper::MathClamp(q.bottom(), minBottom, fb));
    Update();
}

// Restores the ratio after one edge has moved: the other direction is set about the centre, then
// the moved edge is set again from it. The edge opposite the dragged one stays where it is.
void CCropSelection::AdjustAspect(CCropHandle::EAlignment alignment, const QPoint& c, QRect& q) const
{
    const float a = CropData().fAspect;
    if (!(a > 0.0f))
        return;
    if (alignment == CCropHandle::eALIGN_LEFT || alignment == CCropHandle::eALIGN_RIGHT)
    {
        // Half the new height may not exceed the distance to the nearer frame edge, or the
        // selection would leave the frame on that side. With ratio 2 and a width of 200 the half
        // is 50; with 30 pixels of room it is 30.
        const int room = Helper::MathMin(c.y() - m_Frame.Top(), m_Frame.Bottom() - c.y());
        const int half =
            Helper::MathClamp(Helper::MathRound(static_cast<float>(q.width()) / (2.0f * a)), 20, room);
        q.setTop(c.y() - half);
        q.setBottom(c.y() + half);
        // The width follows from the limited height, so a lack of room holds back the dragged edge
        // too. A half of 30 makes 61 rows, and ratio 2 then gives 122.
        const int width = Helper::MathRound(static_cast<float>(q.bottom() - q.top() + 1) * a);
        if (alignment == CCropHandle::eALIGN_LEFT)
            q.setLeft(q.right() - width);
        else
            q.setRight(q.left() + width);
    }
    else if (alignment == CCropHandle::eALIGN_TOP || alignment == CCropHandle::eALIGN_BOTTOM)
    {
        // The same with the directions exchanged. With ratio 1 and a height of 100 the half is 50,
        // which makes 101 columns and a height of 101.
        const int room = Helper::MathMin(c.x() - m_Frame.Left(), m_Frame.Right() - c.x());
        const int half = Helper::MathClamp(Helper::MathRound(0.5f * a * static_cast<float>(q.height())), 20, room);
        q.setLeft(c.x() - half);
        q.setRight(c.x() + half);
        const int height = Helper::MathRound(static_cast<float>(q.right() - q.left() + 1) / a);
        if (alignment == CCropHandle::eALIGN_TOP)
            q.setTop(q.bottom() - height);
        else
            q.setBottom(q.top() + height);
    }
}

void CCropSelection::OnPaint(QPainter& painter)
{
    if (m_Frame.IsEmpty())
        return;
    painter.save();
    painter.setPen(QPen(QColor(static_cast<QRgb>(MP_UI_GetLineColor(1))), 1, Qt::DashDotLine));
    const int L = m_Selection.Left(), T = m_Selection.Top(), R = m_Selection.Right(), B = m_Selection.Bottom();
    painter.drawLine(L, T, R, T);
    painter.drawLine(L, T, L, B);
    painter.drawLine(R, T, R, B);
    painter.drawLine(L, B, R, B);
    painter.restore();
    DrawHelper(painter);
    // The handles are drawn last, on top of the guides, and are left out during a drag.
    // TakeChangedRegion relies on this when it picks its narrower reach.
    if (!IsHandleActive())
        for (const CCropHandle* h : m_pHandles)
            h->OnPaint(painter);
}

// Without a sink nothing is recorded, so the guides can call this unconditionally.
void CCropSelection::RecordGuide(const SCropGuideStroke& stroke) const
{
    if (m_pGuideSink)
        m_pGuideSink->push_back(stroke);
}

// ---------------------------------------------------------------------------------------------------
// CCropLabel
// ---------------------------------------------------------------------------------------------------

CCropLabel::CCropLabel(QWidget* parent, const SCropData* data) : GUI::CBaseLabel(parent), m_pData(data)
{
    m_pSelection = new CCropSelection(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Hover is looked for in moves without a button, and Qt delivers those only with tracking on.
    setMouseTracking(true);
    Reset();
}

CCropLabel::~CCropLabel()
{
    delete m_pSelection;
    m_pSelection = nullptr;
}

// Uses the data given at construction, then those of a crop window that is the direct parent, then
// built-in defaults. The result is a reference in each case, and callers need no null test.
const SCropData& CCropLabel::GetCropData() const
{
    if (m_pData)
        return *m_pData;
    if (const auto* window = qobject_cast<const CCropWindow*>(parentWidget()))
        return window->GetCropData();
    static const SCropData kDefaults;
    return kDefaults;
}

void CCropLabel::Reset()
{
    m_pSelection->Reset();
    m_Frame = Helper::SRangedRect<int>();
}

void CCropLabel::Update()
{
    m_pSelection->Update();
}

// Lays the relative rectangle into the label less its margin on all four sides. The label's own
// frame is replaced on each call, while the selection keeps an earlier one.
void CCropLabel::SetImageFrameRel(const Helper::SRangedRectRel& rel)
{
    Helper::SRangedRect<int> inset;
    inset.SetRange(Helper::SRange<int>(iMARGIN, width() - iMARGIN), Helper::SRange<int>(iMARGIN, height() - iMARGIN));
    inset.Maximise();
    m_Frame = Helper::CombineRects(inset, rel);
    m_pSelection->SetFrame(m_Frame);
}

Helper::SRangedRectRel CCropLabel::GetSelectionRel() const
{
    return m_pSelection->GetRel();
}

bool CCropLabel::HasSelection() const
{
    return m_pSelection->HasSelection();
}

bool CCropLabel::HasDefaultSelection() const
{
    return m_pSelection->HasDefaultSelection();
}

void CCropLabel::DrawText(QPainter& painter, const Helper::SRangedRect<int>& rect, const SCropData& data,
                          bool bBackground) const
{
    GUI::DrawCropCaption(painter, rect, data, bBackground);
}

// Returns the area to repaint since the last call and records the present state as shown. It is
// meant to be used once per update, as the region returned must really be painted: the next call
// compares with the state stored here.
QRegion CCropLabel::TakeChangedRegion(bool whole)
{
    const QRect label = rect();
    const QRect frame = CropRectOf(m_pSelection->m_Frame);
    const QRect sel = CropRectOf(m_pSelection->m_Selection);
    const SCropData& data = GetCropData();
    // Guides and caption depend on the whole selection, so while they are shown the full old and
    // new areas are taken. m_bShownInside extends this by one call after they are switched off,
    // which wipes them.
    const bool inside = data.iHelper != 0 || !data.strText.isEmpty();
    const bool framed = !m_pSelection->m_Frame.IsEmpty();
    const bool selection = m_pSelection->HasSelection();
    const bool handles = !m_pSelection->IsHandleActive();
    unsigned handleStates = 0;
    for (int i = 0; i < CCropSelection::iHANDLE_COUNT; ++i)
    {
        const CCropHandle* h = m_pSelection->m_pHandles[i];
        // Two bits per handle, enabled and hovered, so that one comparison covers the nine: handle
        // 3, enabled and hovered, adds 3 shifted by 6, which is 192.
        handleStates |= (h->m_bEnabled ? 1u : 0u) << (2 * i);
        handleStates |= (h->m_bHover ? 2u : 0u) << (2 * i);
    }
    const QRect old = m_rcShownSelection;
    QRegion changed;
    if (whole || !m_bShownValid || !framed || label != m_rcShownLabel || frame != m_rcShownFrame)
        changed = label;
    else if (inside || m_bShownInside)
    {
        const QMargins reach(kCropEdgeReach, kCropEdgeReach, kCropEdgeReach, kCropEdgeReach);
        changed = QRegion(old.marginsAdded(reach)) + QRegion(sel.marginsAdded(reach));
    }
    else if (handles != m_bShownHandles || (handles && handleStates != m_uiShownHandleStates) ||
             selection != m_bShownSelection)
    {
        // Handles lit or put out, or the whole image (un)selected (the engine then rounds every
        // edge anew): the band round both selections' edges, outside both shrunk by the reach.
        const QMargins reach(kCropEdgeReach, kCropEdgeReach, kCropEdgeReach, kCropEdgeReach);
        // The part deep inside both selections holds no edge or handle and is spared. A selection
        // too small to be shrunk gives an empty region here, and then nothing is spared.
        const QRegion deep = QRegion(old.marginsRemoved(reach)) & QRegion(sel.marginsRemoved(reach));
        changed = (QRegion(old.marginsAdded(reach)) + QRegion(sel.marginsAdded(reach))) - deep;
    }
    else
    {
        // Each edge's line runs between its neighbours (its dashes start there): it changed when
        // any of the three moved.
        const int e = handles ? kCropEdgeReach : kCropLineReach;
        const auto band = [e](int x0, int y0, int x1, int y1)
        { return QRect(QPoint(x0 - e, y0 - e), QPoint(x1 + e, y1 + e)); };
        const auto edges = [&band](const QRect& r)
        {
            return std::array<QRect, 4>{band(r.left(), r.top(), r.left(), r.bottom()),
                                        band(r.left(), r.top(), r.right(), r.top()),
                                        band(r.right(), r.top(), r.right(), r.bottom()),
                                        band(r.left(), r.bottom(), r.right(), r.bottom())};
        };
        // The bands stand in the order left, top, right, bottom. If the right edge goes from 200
        // to 210, the right, top and bottom bands differ while the left one matches and is not
        // repainted.
        const std::array<QRect, 4> before = edges(old), now = edges(sel);
        for (size_t i = 0; i < now.size(); ++i)
            if (before[i] != now[i])
                changed += QRegion(before[i]) + QRegion(now[i]);
        const QMargins slack(kCropDimSlack, kCropDimSlack, kCropDimSlack, kCropDimSlack);
        // The area gained or lost by the selection changes between dimmed and clear, so it is
        // repainted even where no line runs.
        for (const QRect& r : QRegion(old).xored(QRegion(sel)))
            changed += r.marginsAdded(slack);
    }
    changed &= label;
    // Without a frame the record counts as invalid, and the next call returns the whole label
    // again.
    m_bShownValid = framed;
    m_bShownInside = inside;
    m_bShownSelection = selection;
    m_bShownHandles = handles;
    m_uiShownHandleStates = handleStates;
    m_rcShownLabel = label;
    m_rcShownFrame = frame;
    m_rcShownSelection = sel;
    return changed;
}

// Mouse handling depends on this: with no picture, events go straight to the base class and no
// update is signalled.
bool CCropLabel::HasPreview() const
{
    const QPixmap p = pixmap();
    return GUI::IsPixmapValid(&p);
}

// The selection has to take the event before the signal goes out, so that a receiver finds the new
// state. Moves signal 0; presses, releases, double clicks and leaving signal 1.
void CCropLabel::mousePressEvent(QMouseEvent* event)
{
    if (HasPreview())
    {
        m_pSelection->OnMousePressEvent(event);
        emit SigUpdate(1);
    }
    GUI::CBaseLabel::mousePressEvent(event);
}

void CCropLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (HasPreview())
    {
        m_pSelection->OnMouseReleaseEvent(event);
        emit SigUpdate(1);
    }
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

// A double click inside the selection drops it together with its frame. The selection then ignores
// the mouse until SetImageFrameRel supplies a frame again.
void CCropLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (HasPreview() && m_pSelection->IsHitting(CropEventPos(event)))
    {
        m_pSelection->Reset();
        emit SigUpdate(1);
    }
    GUI::CBaseLabel::mouseDoubleClickEvent(event);
}

void CCropLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (HasPreview())
    {
        m_pSelection->OnMouseMoveEvent(event);
        emit SigUpdate(0);
    }
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CCropLabel::leaveEvent(QEvent* event)
{
    if (HasPreview())
    {
        m_pSelection->OnLeaveEvent(event);
        emit SigUpdate(1);
    }
    GUI::CBaseLabel::leaveEvent(event);
}

void CCropLabel::paintEvent(QPaintEvent* event)
{
    const QPixmap p = pixmap();
    if (!GUI::IsPixmapValid(&p))
        return;
    QPainter painter(this);
    // Source mode replaces the label's pixels instead of blending, so the picture's transparent
    // parts are copied as they are.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect inset(iMARGIN, iMARGIN, width() - 2 * iMARGIN, height() - 2 * iMARGIN);
    if (p.size() == inset.size())
    {
        // The window renders its picture at the inset's size: each part of the region to paint is a
        // plain copy of its own pixels. Each part is copied under a clip of its own rectangle: under
        // the region's clip of several rectangles the painter walks that clip's rows for every copy,
        // which took a mouse move's bands ten times as long as the copying.
        const QImage picture = p.toImage();
        painter.save();
        for (const QRect& r : event->region())
        {
            const QRect part = r & inset;
            if (part.isEmpty())
                continue;
            painter.setClipRect(part);
            // The margin is taken off to find the matching pixels in the picture: were the margin
            // 10, the part at (30, 40) would come from (20, 30).
            painter.drawImage(part.topLeft(), picture, part.translated(-inset.topLeft()));
        }
        painter.restore();
    }
    else // a picture of another size is scaled into the inset
        painter.drawPixmap(inset, p);
    // Back to blending, which the caption, guides and handles need in order to lie over the
    // picture.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The caption is placed by the relative selection laid into the label's frame, so it covers
    // the whole frame when nothing is selected. It comes before OnPaint, which puts the lines and
    // handles on top.
    const Helper::SRangedRect<int> selection = Helper::CombineRects(m_Frame, GetSelectionRel());
    DrawText(painter, selection, GetCropData(), true);
    m_pSelection->OnPaint(painter);
}
