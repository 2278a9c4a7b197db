// The geometry painter's canvas: the slots' data and mouse handling, their resize handles, the set
// operations and the rendered view.
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "services/HDRPixmapCreator.h"
#include "kit/support/GUIDrawHelpers.h"
#include "kit/support/HelperColor.h"
#include "preview/HDRPositionPicker.h"
#include "views/MP_views.h"
#include "windows/geometry/CGeometryPainter.h"
#include "windows/IResultImageHost.h"

namespace
{
// The frames computed in CGeometryLabel::Update and the pixmap position in paintEvent both add
// this margin; if the two differed, the drawn geometries would shift against the picture.
constexpr int kGeometryCanvasMargin = 5;
constexpr int kGeometryCanvasCenterHit = 30;

// The root is cut to whole pixels, so a true distance of 30.9 counts as 30 and still passes a test
// for at most 30.
int GeometryCanvasDistance(const QPoint& a, const QPoint& b)
{
    const int dx = a.x() - b.x(), dy = a.y() - b.y();
    return static_cast<int>(std::sqrt(static_cast<float>(dx * dx + dy * dy)));
}

// Both edges belong to the rectangle. One with swapped edges contains no point, which covers the
// default QRect that serves as the frame before the first render.
bool GeometryCanvasContains(const QRect& r, const QPoint& p)
{
    return r.right() >= r.left() && r.bottom() >= r.top() && p.x() >= r.left() && p.x() <= r.right() &&
           p.y() >= r.top() && p.y() <= r.bottom();
}

bool GeometryCanvasValid(const QRect& r) { return r.right() >= r.left() && r.bottom() >= r.top(); }
} // namespace

// ---------------------------------------------------------------------------------------------------
// Handles

void CSizeHandle::Reset()
{
    m_bVisible = m_bMouseOver = m_bActive = false;
    m_ptPos = m_ptOffset = QPoint();
}

// Places the handle on the clipped box of its geometry and decides whether there is room to show
// it. The alignment is a bit set of 1 left, 2 top, 4 right and 8 bottom, so 3 is the top left
// corner. Hit tests and drawing use the stored position, so this has to run after the frame,
// centre or radius changed.
void CSizeHandle::Update()
{
    m_bVisible = false;
    const CGeometry* g = m_pControl->Geometry();
    const QRect d = g->GetDimension();
    const QRect f = g->Label()->GetImageFrame();
    if (!GeometryCanvasValid(d) || !GeometryCanvasValid(f))
        return;
    const QPoint c = g->GetCenter();
    const int cx = c.x(), cy = c.y();
    // The box is cut at the frame but the centre is not, so the two distances can differ and the
    // longer one decides. A side handle is shown if that is more than 42 pixels along its side.
    const bool horSide = std::max(d.right() - cx, cx - d.left()) > 42;
    const bool verSide = std::max(d.bottom() - cy, cy - d.top()) > 42;
    int x = cx, y = cy;
    bool xOk = false, yOk = false;
    if (m_uiAlignment & 1u)
    {
        x = d.left();
        // An edge lying on the frame's edge needs 22 pixels to the centre instead of 10. With the
        // centre at 20 and the box cut at a frame edge of 5, the distance of 15 hides the handle;
        // away from the frame's edge 15 would do.
        xOk = cx - d.left() >= (d.left() == f.left() ? 22 : 10);
    }
    else if (m_uiAlignment & 4u)
    {
        x = d.right();
        xOk = d.right() - cx >= (d.right() == f.right() ? 22 : 10);
    }
    if (m_uiAlignment & 2u)
    {
        y = d.top();
        yOk = cy - d.top() >= (d.top() == f.top() ? 22 : 10);
    }
    else if (m_uiAlignment & 8u)
    {
        y = d.bottom();
        yOk = d.bottom() - cy >= (d.bottom() == f.bottom() ? 22 : 10);
    }
    // 5 is left plus right, 10 is top plus bottom. A corner has bits from both masks and needs
    // room in both directions; a side needs room in its own direction and a long enough edge
    // across it.
    const bool hasX = (m_uiAlignment & 5u) != 0, hasY = (m_uiAlignment & 10u) != 0;
    if (hasX && hasY)
        m_bVisible = xOk && yOk;
    else if (hasX)
        m_bVisible = xOk && verSide;
    else
        m_bVisible = yOk && horSide;
    m_ptPos = QPoint(x, y);
}

// Half the gap to the nearest neighbour less one pixel keeps two hit circles apart: at a gap of 50
// each has a radius of 24. Below 22 the lower limit of 10 takes over, from 62 on the upper one of
// 30.
int CSizeHandle::GetHitDistance() const
{
    const int minimum = m_pControl->GetMinHandleDistance(m_uiAlignment);
    return std::clamp(minimum / 2 - 1, 10, 30);
}

bool CSizeHandle::IsHitting(const QPoint& pos) const
{
    return m_bVisible && GeometryCanvasDistance(pos, m_ptPos) <= GetHitDistance();
}

void CSizeHandle::Draw(QPainter& painter) const
{
    if (!m_bVisible)
        return;
    painter.setBrush(QBrush(m_bMouseOver ? QColor(255, 255, 255) : QColor(160, 160, 160), Qt::SolidPattern));
    painter.setPen(QPen(QColor(32, 32, 32), 1, Qt::SolidLine));
    switch (m_uiAlignment)
    {
    case 3: DrawCorner(painter, 1, 1); break;
    case 6: DrawCorner(painter, -1, 1); break;
    case 12: DrawCorner(painter, -1, -1); break;
    case 9: DrawCorner(painter, 1, -1); break;
    case 2:
    case 8: DrawSide(painter, true); break;
    default: DrawSide(painter, false); break;
    }
}

// The table is an angle for the top left corner, its arms reaching 9 pixels into the box and 3
// outside it. At the top right fx is -1, so 9 becomes -9 and the arm points inwards again.
void CSizeHandle::DrawCorner(QPainter& painter, int fx, int fy) const
{
    static const int piOffsetX[11] = {-1, 7, 9, 9, 7, 3, 3, 1, -1, -3, -3};
    static const int piOffsetY[11] = {-3, -3, -1, 1, 3, 3, 7, 9, 9, 7, -1};
    QPoint points[11];
    for (int j = 0; j < 11; ++j)
        points[j] = QPoint(m_ptPos.x() + fx * piOffsetX[j], m_ptPos.y() + fy * piOffsetY[j]);
    GUI::DrawPolygon(painter, points, 11);
}

void CSizeHandle::DrawSide(QPainter& painter, bool horizontal) const
{
    static const int piHorX[8] = {-9, -7, 7, 9, 9, 7, -7, -9};
    static const int piHorY[8] = {-1, -3, -3, -1, 1, 3, 3, 1};
    static const int piVerX[8] = {-3, -1, 1, 3, 3, 1, -1, -3};
    static const int piVerY[8] = {-7, -9, -9, -7, 7, 9, 9, 7};
    QPoint points[8];
    for (int j = 0; j < 8; ++j)
        points[j] = m_ptPos + (horizontal ? QPoint(piHorX[j], piHorY[j]) : QPoint(piVerX[j], piVerY[j]));
    GUI::DrawPolygon(painter, points, 8);
}

// Starts a drag if an earlier move without buttons found the pointer on this handle. The offset
// between pointer and handle is kept so that the edge does not jump at the first move.
void CSizeHandle::OnMousePressEvent(QMouseEvent* event)
{
    if (!m_bVisible || !m_bMouseOver || !GUI::IsActionButton(event->button()))
        return;
    m_ptOffset = event->position().toPoint() - m_ptPos;
    m_bActive = true;
}

// A drag recomputes the radius from the centre, so the opposite edge moves too: with the centre at
// 200 and the left handle pulled to 150, the radius is 50 and the right edge goes to 250.
void CSizeHandle::OnMouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    CGeometry* g = m_pControl->Geometry();
    if (IsActive())
    {
        const QPoint p = pos - m_ptOffset;
        const QPoint c = g->GetCenter();
        const QPoint r = g->GetRadius();
        int rx = r.x(), ry = r.y();
        // The axes named by the alignment change, the other keeps its radius. The floor of 11
        // stops the edge before the centre and lies above the 10 pixels Update asks for, so
        // shrinking an unclipped box does not hide the handle.
        if (m_uiAlignment & 1u)
            rx = std::max(c.x() - p.x(), 11);
        else if (m_uiAlignment & 4u)
            rx = std::max(p.x() - c.x(), 11);
        if (m_uiAlignment & 2u)
            ry = std::max(c.y() - p.y(), 11);
        else if (m_uiAlignment & 8u)
            ry = std::max(p.y() - c.y(), 11);
        g->SetRadius(QPoint(rx, ry));
        // The handles follow at once, so that a drag without a render in between does not drift.
        m_pControl->Update();
        return;
    }
    // Hover is frozen while a button is held, so a drag begun elsewhere cannot pick up a handle in
    // passing.
    if (m_bVisible && event->buttons() == Qt::NoButton)
        m_bMouseOver = g->Label()->IsHittingFrame(pos) && IsHitting(pos);
}

void CSizeHandle::OnMouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bVisible || !GUI::IsActionButton(event->button()))
        return;
    m_bMouseOver = m_bActive = false;
    m_ptOffset = QPoint();
}

CSizeControl::CSizeControl(CGeometry* geometry) : m_pGeometry(geometry)
{
    static const unsigned alignments[8] = {3, 6, 12, 9, 1, 2, 4, 8};
    for (int i = 0; i < 8; ++i)
        m_pHandle[i] = new CSizeHandle(this, alignments[i]);
}

CSizeControl::~CSizeControl()
{
    for (CSizeHandle* h : m_pHandle)
        delete h;
}

void CSizeControl::Reset()
{
    for (CSizeHandle* h : m_pHandle)
        h->Reset();
}

void CSizeControl::Update()
{
    for (CSizeHandle* h : m_pHandle)
        h->Update();
}

void CSizeControl::Draw(QPainter& painter) const
{
    for (CSizeHandle* h : m_pHandle)
        h->Draw(painter);
}

void CSizeControl::OnMousePressEvent(QMouseEvent* event)
{
    for (CSizeHandle* h : m_pHandle)
        h->OnMousePressEvent(event);
}

void CSizeControl::OnMouseMoveEvent(QMouseEvent* event)
{
    for (CSizeHandle* h : m_pHandle)
        h->OnMouseMoveEvent(event);
}

void CSizeControl::OnMouseReleaseEvent(QMouseEvent* event)
{
    for (CSizeHandle* h : m_pHandle)
        h->OnMouseReleaseEvent(event);
}

void CSizeControl::OnLeaveEvent()
{
    for (CSizeHandle* h : m_pHandle)
        h->OnLeaveEvent();
}

// Asked right after a press was passed on: an active handle means a resize, none means that the
// whole geometry is moved.
bool CSizeControl::IsActive() const
{
    return std::any_of(std::begin(m_pHandle), std::end(m_pHandle), [](const CSizeHandle* h) { return h->IsActive(); });
}

bool CSizeControl::IsMouseOver() const
{
    return std::any_of(std::begin(m_pHandle), std::end(m_pHandle),
                       [](const CSizeHandle* h) { return h->IsMouseOver(); });
}

// Handles are compared along an axis if they share a line. Equal bits under 10 mean the same row,
// so the horizontal gap counts: 3 and 6 both leave 2. Equal bits under 5 mean the same column: 3
// and 9 both leave 1. For 3 and 4 neither matches and the minimum stays.
void CSizeControl::DetermineMinDistane(unsigned a, unsigned b, const QPoint& pa, const QPoint& pb, int* minimum)
{
    if ((a & 10u) == (b & 10u))
        *minimum = std::min(*minimum, std::abs(pb.x() - pa.x()));
    if ((a & 5u) == (b & 5u))
        *minimum = std::min(*minimum, std::abs(pb.y() - pa.y()));
}

// Gives the smallest gap from one visible handle to the visible ones in its row or column, which
// limits its hit radius. A hidden handle gives INT_MAX.
int CSizeControl::GetMinHandleDistance(unsigned alignment) const
{
    int minimum = INT_MAX;
    const CSizeHandle* self = nullptr;
    for (const CSizeHandle* h : m_pHandle)
        if (h->GetAlignment() == alignment && h->IsVisible())
            self = h;
    if (!self)
        return minimum;
    const QPoint p = self->GetPos();
    const QPoint c = m_pGeometry->GetCenter();
    // A side handle also counts the way to the centre, so that its hit circle leaves room for the
    // centre mark.
    if (alignment == 1 || alignment == 4)
        minimum = std::min(minimum, std::abs(p.x() - c.x()));
    else if (alignment == 2 || alignment == 8)
        minimum = std::min(minimum, std::abs(p.y() - c.y()));
    for (const CSizeHandle* k : m_pHandle)
        if (k != self && k->IsVisible())
            DetermineMinDistane(alignment, k->GetAlignment(), p, k->GetPos(), &minimum);
    return std::max(minimum, 0);
}

// ---------------------------------------------------------------------------------------------------
// One slot

CGeometry::CGeometry(unsigned idx, CGeometryLabel* label)
    : QObject(nullptr), m_uiIdx(idx), m_pLabel(label), m_pSizeControl(new CSizeControl(this))
{
}

CGeometry::~CGeometry() { delete m_pSizeControl; }

void CGeometry::Reset()
{
    m_eState = eIDLE;
    m_ptOffset = QPoint();
    m_sData.Reset();
    m_pSizeControl->Reset();
}

void CGeometry::SetDefaults(bool positive)
{
    Reset();
    m_sData.SetDefaults(positive);
    SetDefaultPosition();
}

void CGeometry::SetDefaultPosition()
{
    m_sData.sCenterX = 0.5f;
    m_sData.sCenterY = 0.5f;
}

// Takes over the shape data alone: the index stays, and the slot becomes idle even if the source
// was selected.
void CGeometry::CopyData(const CGeometry& other)
{
    Reset();
    m_sData = other.m_sData;
}

// Leaves the state alone, unlike filling a slot from a picker or another slot, so that a slider
// move or an inversion keeps the geometry selected.
void CGeometry::SetData(const SGeometryData& data) { m_sData = data; }

void CGeometry::SetData(const HDRPositionPicker* picker)
{
    Reset();
    if (!picker)
        return;
    float f[SGeometryData::iFLOATS] = {};
    picker->GetGeometry(&f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], m_uiIdx);
    m_sData.FromFloats(f);
}

void CGeometry::GetData(HDRPositionPicker* picker) const
{
    if (!picker)
        return;
    float f[SGeometryData::iFLOATS];
    m_sData.ToFloats(f);
    picker->SetGeometry(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], m_uiIdx);
}

// In mode 2 a slot writes its values whatever its state, otherwise it does so while hovered,
// selected or being dragged. Slot i starts at i times iFLOATS, so the table needs room for all
// slots; what is not written keeps the caller's zeros.
void CGeometry::GetData(float* data) const
{
    if (!data)
        return;
    if (m_pLabel->DisplayGeometriesMode() == 2 || m_eState != eIDLE)
        m_sData.ToFloats(data + SGeometryData::iFLOATS * m_uiIdx);
}

void CGeometry::Select(bool select)
{
    if (select)
    {
        // The state has to be set before the signal, because the connected painter fills its
        // sliders from the slot that reports itself selected.
        m_eState = eSELECTED;
        emit SigSelectionChanged();
    }
    else
        m_eState = eIDLE;
}

void CGeometry::Select()
{
    if (m_eState == eIDLE)
        Select(true);
}

void CGeometry::Deselect()
{
    if (m_eState != eIDLE)
        Select(false);
}

// Turns the relative centre into label pixels. The extent is right minus left, so 0 falls on the
// left edge and 1 on the right: in a frame from 5 to 405 the value 0.5 gives 205. An empty frame
// gives (0, 0).
QPoint CGeometry::GetCenter() const
{
    const QRect& f = m_pLabel->GetImageFrame();
    const int w = std::max(f.right() - f.left(), 0), h = std::max(f.bottom() - f.top(), 0);
    if (w == 0 || h == 0)
        return QPoint();
    return QPoint(Helper::MathRound(m_sData.sCenterX * static_cast<float>(w)) + f.left(),
                  Helper::MathRound(m_sData.sCenterY * static_cast<float>(h)) + f.top());
}

QPoint CGeometry::GetRadius() const
{
    const QRect& f = m_pLabel->GetImageFrame();
    const int w = std::max(f.right() - f.left(), 0), h = std::max(f.bottom() - f.top(), 0);
    if (w == 0 || h == 0)
        return QPoint();
    return QPoint(Helper::MathRound(m_sData.sRadiusX * static_cast<float>(w)),
                  Helper::MathRound(m_sData.sRadiusY * static_cast<float>(h)));
}

// Centre plus and minus radius, cut to the picture: a centre at 50 with radius 100 in a frame from
// 5 to 405 gives 5 to 150. The inner maximum keeps the limits ordered for an empty frame, since
// std::clamp must not get a lower limit above the upper one.
QRect CGeometry::GetDimension() const
{
    const QRect& f = m_pLabel->GetImageFrame();
    const QPoint c = GetCenter(), r = GetRadius();
    const int l = std::clamp(c.x() - r.x(), f.left(), std::max(f.left(), f.right()));
    const int t = std::clamp(c.y() - r.y(), f.top(), std::max(f.top(), f.bottom()));
    const int ri = std::clamp(c.x() + r.x(), f.left(), std::max(f.left(), f.right()));
    const int b = std::clamp(c.y() + r.y(), f.top(), std::max(f.top(), f.bottom()));
    return QRect(QPoint(l, t), QPoint(ri, b));
}

// Inverse of GetCenter. The position is not limited, so a centre can be dragged outside the
// picture; without a frame the data stays as it is.
void CGeometry::SetPos(const QPoint& p)
{
    const QRect& f = m_pLabel->GetImageFrame();
    const int w = std::max(f.right() - f.left(), 0), h = std::max(f.bottom() - f.top(), 0);
    if (w == 0 || h == 0)
        return;
    m_sData.sCenterX = static_cast<float>(p.x() - f.left()) / static_cast<float>(w);
    m_sData.sCenterY = static_cast<float>(p.y() - f.top()) / static_cast<float>(h);
}

void CGeometry::SetRadius(const QPoint& r)
{
    const QRect& f = m_pLabel->GetImageFrame();
    const int w = std::max(f.right() - f.left(), 0), h = std::max(f.bottom() - f.top(), 0);
    if (w == 0 || h == 0)
        return;
    m_sData.sRadiusX = std::max(static_cast<float>(r.x()) / static_cast<float>(w), 0.0f);
    m_sData.sRadiusY = std::max(static_cast<float>(r.y()) / static_cast<float>(h), 0.0f);
}

bool CGeometry::IsHittingCenter(const QPoint& p) const
{
    return m_pLabel->IsHittingFrame(p) && IsCenterHitEnabled() &&
           GeometryCanvasDistance(p, GetCenter()) <= kGeometryCanvasCenterHit;
}

bool CGeometry::IsHittingDimension(const QPoint& p) const { return GeometryCanvasContains(GetDimension(), p); }

bool CGeometry::IsHitting(const QPoint& p) const { return IsHittingDimension(p) || m_pSizeControl->IsMouseOver(); }

void CGeometry::Drag(bool drag, const QPoint& p)
{
    if (drag)
    {
        m_eState = eMOVE;
        // The grab point relative to the centre is kept, so that the first SetPos does not pull
        // the centre under the pointer.
        m_ptOffset = p - GetCenter();
    }
    else
    {
        m_eState = eSELECTED;
        m_ptOffset = QPoint();
    }
}

void CGeometry::Resizing(bool resizing) { m_eState = resizing ? eRESIZE : eSELECTED; }

int CGeometry::GetMinHandleDistance(unsigned alignment) const { return m_pSizeControl->GetMinHandleDistance(alignment); }

void CGeometry::Update()
{
    if (IsInUse())
        m_pSizeControl->Update();
}

// The label passes the press to its slots in turn. A hovered slot deselects the others, selects
// itself and handles the same press again, so one click both selects and starts the move. If two
// are hovered, the lower slot wins, as the other is idle when its turn comes.
void CGeometry::OnMousePressEvent(QMouseEvent* event, bool forced)
{
    if (!IsInUse() || !GUI::IsActionButton(event->button()))
        return;
    const QPoint pos = event->position().toPoint();
    if (m_eState == eHOVER)
    {
        m_pLabel->DeselectGeometries();
        Select(true);
        OnMousePressEvent(event, true);
    }
    else if (m_eState == eSELECTED)
    {
        // The hover circle of 30 pixels can be larger than a small box, so the forced call must
        // not depend on the box being hit. An unforced press beside the box and its handles
        // deselects.
        if (IsHitting(pos) || forced)
        {
            m_pSizeControl->OnMousePressEvent(event);
            if (m_pSizeControl->IsActive())
                m_eState = eRESIZE;
            else
                Drag(true, pos);
        }
        else
            Select(false);
    }
}

void CGeometry::OnMouseMoveEvent(QMouseEvent* event)
{
    if (!IsInUse())
        return;
    const QPoint pos = event->position().toPoint();
    switch (m_eState)
    {
    case eIDLE:
    case eHOVER:
        // While a button is held the state is kept, so dragging one geometry across the centre of
        // another does not make that one hover.
        if (event->buttons() == Qt::NoButton)
            m_eState = IsHittingCenter(pos) ? eHOVER : eIDLE;
        break;
    case eSELECTED:
    case eRESIZE: m_pSizeControl->OnMouseMoveEvent(event); break;
    case eMOVE:
        SetPos(pos - m_ptOffset);
        m_pSizeControl->Update();
        break;
    }
}

// The change is reported at the end of a move or resize, so the picker gets one update per drag
// instead of one per mouse move.
void CGeometry::OnMouseReleaseEvent(QMouseEvent* event)
{
    if (!IsInUse())
        return;
    // The handles are released before the event is replayed as a move below; a handle still active
    // would take that move as another resize step. The replay finds out anew which handle is
    // hovered.
    m_pSizeControl->OnMouseReleaseEvent(event);
    const bool action = GUI::IsActionButton(event->button());
    if (m_eState == eMOVE && action)
    {
        Drag(false, QPoint());
        OnMouseMoveEvent(event);
        emit SigUpdateGeometry();
    }
    else if (m_eState == eRESIZE && action)
    {
        Resizing(false);
        OnMouseMoveEvent(event);
        emit SigUpdateGeometry();
    }
    else
        OnMouseMoveEvent(event);
}

void CGeometry::OnLeaveEvent() { m_pSizeControl->OnLeaveEvent(); }

// Black doubles as the sign for not drawing: DrawBoundery and DrawDimension return on it, so an
// idle geometry shows its centre mark alone.
QColor CGeometry::LineColor() const { return m_eState == eIDLE ? QColor(0, 0, 0) : QColor(255, 255, 255); }

QColor CGeometry::CenterFillColor() const
{
    const QColor geometry = m_sData.iType == SGeometryData::ePOSITIVE   ? QColor(128, 255, 128)
                            : m_sData.iType == SGeometryData::eNEGATIVE ? QColor(255, 128, 128)
                                                                        : QColor(0, 0, 0);
    if (m_eState != eIDLE)
        return geometry;
    const float p = std::clamp(m_pLabel->FlashTime() / CGeometryLabel::fFLASH_TIME, 0.0f, 1.0f);
    return Helper::MathCycle(QColor(64, 64, 64), geometry, p);
}

QColor CGeometry::CenterRingColor() const
{
    if (m_eState != eIDLE)
        return QColor(0, 0, 0);
    const float p = std::clamp(m_pLabel->FlashTime() / CGeometryLabel::fFLASH_TIME, 0.0f, 1.0f);
    // The ring runs half a period apart from the fill: a phase of 0.75 becomes 1.25 and, without
    // its whole part, 0.25.
    float q = p + 0.5f;
    q = std::clamp(q - std::floor(q), 0.0f, 1.0f);
    return Helper::MathCycle(QColor(0, 0, 0), QColor(128, 128, 128), q);
}

void CGeometry::DrawBoundery(QPainter& painter) const
{
    const QColor line = LineColor();
    if (line == QColor(0, 0, 0))
        return;
    const QRect d = GetDimension();
    if (!GeometryCanvasValid(d))
        return;
    painter.setBrush(Qt::NoBrush);
    // White in difference mode inverts the picture below, which sets the outline off against
    // bright and dark parts; a hovered one is drawn plain white.
    if (m_eState != eHOVER)
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
    // About the same number of dashes on every edge, whatever its length; a dash never shorter than a
    // fraction of a pixel (a zero pattern would draw nothing).
    const auto edgePen = [&line](int length) {
        QPen pen(line, 1, Qt::CustomDashLine);
        const qreal l = std::max<qreal>(length, 1.0);
        // Dash and gap are in units of the pen width, here one pixel. An edge of 640 gives 10 on
        // and 20 off, about 21 dashes; for an edge of 8 the dash of 0.125 is raised to 0.25.
        pen.setDashPattern({std::max<qreal>(l / 64.0, 0.25), std::max<qreal>(l / 32.0, 0.25)});
        return pen;
    };
    painter.setPen(edgePen(d.right() - d.left()));
    painter.drawLine(d.left(), d.top(), d.right(), d.top());
    painter.drawLine(d.right(), d.bottom(), d.left(), d.bottom());
    painter.setPen(edgePen(d.bottom() - d.top()));
    painter.drawLine(d.left(), d.top(), d.left(), d.bottom());
    painter.drawLine(d.right(), d.bottom(), d.right(), d.top());
}

void CGeometry::DrawDimension(QPainter& painter) const
{
    const QRect& f = m_pLabel->GetImageFrame();
    const QColor line = LineColor();
    if (f.right() - f.left() <= 0 || f.bottom() - f.top() <= 0 || line == QColor(0, 0, 0))
        return;
    const QRect d = GetDimension();
    const QPoint c = GetCenter();
    painter.setBrush(Qt::NoBrush);
    painter.setCompositionMode(m_eState != eHOVER ? QPainter::CompositionMode_Difference
                                                   : QPainter::CompositionMode_Source);
    painter.setPen(QPen(line, 1, Qt::DotLine));
    painter.drawLine(c, QPoint(d.left(), c.y()));
    painter.drawLine(c, QPoint(d.right(), c.y()));
    painter.drawLine(c, QPoint(c.x(), d.top()));
    painter.drawLine(c, QPoint(c.x(), d.bottom()));
}

void CGeometry::DrawCenter(QPainter& painter) const
{
    // DrawDimension may have left the difference mode on, which would falsify the colours of the
    // centre mark.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    const QPoint c = GetCenter();
    const QColor fill = CenterFillColor();
    // Three discs on top of each other; the widest one shows as a rim one pixel wide around the
    // fill.
    painter.setBrush(CenterRingColor());
    GUI::DrawEllipse(painter, c, 5);
    painter.setBrush(fill);
    GUI::DrawEllipse(painter, c, 4);
    painter.setBrush(fill.lighter(120));
    GUI::DrawEllipse(painter, c, 2);
}

void CGeometry::DrawSizeControls(QPainter& painter) const
{
    if (m_eState != eSELECTED && m_eState != eRESIZE)
        return;
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::Antialiasing, false);
    m_pSizeControl->Draw(painter);
}

// Later steps cover earlier ones, with the handles on top. Saving and restoring keeps the modes
// and pens set here from reaching the next slot.
void CGeometry::OnPaint(QPainter& painter) const
{
    if (!IsInUse() || !m_pLabel->ShowGeometries())
        return;
    painter.save();
    DrawBoundery(painter);
    DrawDimension(painter);
    DrawCenter(painter);
    DrawSizeControls(painter);
    painter.restore();
}

// ---------------------------------------------------------------------------------------------------
// The canvas

CGeometryLabel::CGeometryLabel(CGeometryPainter* parent) : GUI::CBaseLabel(parent), m_pPainter(parent)
{
    setObjectName(QStringLiteral("geometry_canvas"));
    m_szWorking = QSize(-1, -1);
    // The index given here is the slot's place in the picker and in the float table. The slots
    // have no QObject parent and are deleted in the destructor.
    for (unsigned i = 0; i < uiNUM_GEOMETRIES; ++i)
    {
        m_pGeometry[i] = new CGeometry(i, this);
        if (parent)
        {
            connect(m_pGeometry[i], &CGeometry::SigUpdateGeometry, parent, &CGeometryPainter::OnUpdateGeometry);
            connect(m_pGeometry[i], &CGeometry::SigSelectionChanged, parent, &CGeometryPainter::OnSelectionChanged);
        }
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Hover depends on moves without a pressed button, which Qt delivers only with mouse tracking
    // on.
    setMouseTracking(true);
    Reset();
}

CGeometryLabel::~CGeometryLabel()
{
    for (CGeometry* g : m_pGeometry)
        delete g;
}

void CGeometryLabel::Reset()
{
    m_fFlashTime = 0.0f;
    m_szWorking = QSize(0, 0);
    m_rcFrame = QRect();
    m_rcImageFrame = QRect();
    for (CGeometry* g : m_pGeometry)
        g->Reset();
    std::fill(std::begin(m_afData), std::end(m_afData), 0.0f);
    m_iDataCount = 0;
}

bool CGeometryLabel::IsHittingFrame(const QPoint& p) const { return GeometryCanvasContains(m_rcFrame, p); }

// A pixmap exists once Update has succeeded; until then the mouse handlers, the flash timer and
// the painting leave the geometries alone.
bool CGeometryLabel::HasPixmap() const
{
    const QPixmap pm = pixmap();
    return GUI::IsPixmapValid(&pm);
}

void CGeometryLabel::OnTimer(float dt)
{
    if (!HasPixmap())
        return;
    float t = m_fFlashTime + dt;
    // Removes whole periods, also several at once after a long pause: with a period of 1, 0.9 plus
    // 2.3 gives 0.2.
    t = std::max(t - fFLASH_TIME * std::floor(t / fFLASH_TIME), 0.0f);
    m_fFlashTime = t < fFLASH_TIME ? t : 0.0f;
}

bool CGeometryLabel::ShowGeometries() const { return m_pPainter ? m_pPainter->ShowGeometries() : true; }

int CGeometryLabel::DisplayGeometriesMode() const { return m_pPainter ? m_pPainter->DisplayGeometriesMode() : 0; }

float CGeometryLabel::DisplayGeometriesIntensity() const
{
    return m_pPainter ? m_pPainter->DisplayGeometriesIntensity() : 0.5f;
}

// Renders the current result into the pixmap and renews the frames, handles and value table on the
// way. On false the previous pixmap stays. The result must have the working size, which the
// painter sets when its window is shown and clears when it is hidden.
bool CGeometryLabel::Update()
{
    const IResultImageHost* host = m_pPainter ? m_pPainter->Host() : nullptr;
    if (!host || m_szWorking.width() <= 0 || m_szWorking.height() <= 0)
        return false;
    int iw = 0, ih = 0;
    const unsigned short* image = host->GetActualResultBuffer(&iw, &ih);
    if (!image || iw != m_szWorking.width() || ih != m_szWorking.height())
        return false;
    const QRect cr = contentsRect();
    const int w = cr.right() - cr.left() + 1, h = cr.bottom() - cr.top() + 1;
    // The two margins take 10 pixels, so 11 is the least that leaves a view.
    if (w <= 10 || h <= 10)
        return false;
    const int vw = w - 2 * kGeometryCanvasMargin, vh = h - 2 * kGeometryCanvasMargin;
    float rl = 0.0f, rt = 0.0f, rr = 1.0f, rb = 1.0f;
    // The engine answers in view pixels; the frame is mapped from the relative rectangle.
    MP_UI_previewGeometryViewCalcValues(vw, vh, iw, ih, &rl, &rt, &rr, &rb);
    rl /= static_cast<float>(vw);
    rr /= static_cast<float>(vw);
    rt /= static_cast<float>(vh);
    rb /= static_cast<float>(vh);
    // Relative 0 and 1 land on the first and last view pixel: in a view 400 wide they become 5 and
    // 404 with the margin. Values that overshoot are held at the edge.
    const auto mapX = [vw](float v) {
        return std::clamp(Helper::MathRound(v * static_cast<float>(vw - 1)), 0, vw - 1) + kGeometryCanvasMargin;
    };
    const auto mapY = [vh](float v) {
        return std::clamp(Helper::MathRound(v * static_cast<float>(vh - 1)), 0, vh - 1) + kGeometryCanvasMargin;
    };
    m_rcImageFrame = QRect(QPoint(mapX(rl), mapY(rt)), QPoint(mapX(rr), mapY(rb)));
    // The hit frame is the picture's frame plus the margin, kept inside the label, so that a
    // pointer just beside the picture still reaches handles on its border.
    m_rcFrame = QRect(QPoint(std::max(m_rcImageFrame.left() - kGeometryCanvasMargin, 0),
                             std::max(m_rcImageFrame.top() - kGeometryCanvasMargin, 0)),
                      QPoint(std::min(m_rcImageFrame.right() + kGeometryCanvasMargin, w - 1),
                             std::min(m_rcImageFrame.bottom() + kGeometryCanvasMargin, h - 1)));
    // The handles are placed from the image frame, so they can follow only after it has been set.
    for (CGeometry* g : m_pGeometry)
        g->Update();

    std::fill(std::begin(m_afData), std::end(m_afData), 0.0f);
    m_iDataCount = 0;
    if (ShowGeometries() && DisplayGeometriesMode() != 0)
    {
        for (const CGeometry* g : m_pGeometry)
            g->GetData(m_afData);
        // The count covers the full table even if a single slot wrote, because the slots keep
        // their fixed places in it.
        m_iDataCount = static_cast<int>(uiNUM_GEOMETRIES * SGeometryData::iFLOATS);
    }
    try
    {
        m_bufPreview.Allocate(static_cast<std::uint64_t>(vw) * static_cast<std::uint64_t>(vh));
    }
    catch (...)
    {
        return false;
    }
    uint32_t* pixels = reinterpret_cast<uint32_t*>(m_bufPreview.GetBuffer());
    if (MP_UI_previewGeometryViewGeometries(vw, vh, pixels, iw, ih, image) != 1)
        return false;
    // QImage uses the buffer without copying it and needs it alive meanwhile, which the member
    // buffer ensures.
    QImage view(reinterpret_cast<uchar*>(pixels), vw, vh, vw * 4, QImage::Format_ARGB32);
    HDRPixmapCreator creator(&view);
    setPixmap(creator.m_Pixmap);
    ++m_iRenders;
    return true;
}

unsigned CGeometryLabel::GetNumGeometries() const
{
    return static_cast<unsigned>(
        std::count_if(std::begin(m_pGeometry), std::end(m_pGeometry), [](const CGeometry* g) { return g->IsInUse(); }));
}

// The lowest free slot is taken, so new geometries fill gaps first. Callers recognise uiNONE by
// its not being below uiNUM_GEOMETRIES.
unsigned CGeometryLabel::GetUnusedGeometry() const
{
    for (unsigned i = 0; i < uiNUM_GEOMETRIES; ++i)
        if (!m_pGeometry[i]->IsInUse())
            return i;
    return uiNONE;
}

unsigned CGeometryLabel::GetHighestUsedGeometry() const
{
    for (unsigned i = uiNUM_GEOMETRIES; i-- > 0;)
        if (m_pGeometry[i]->IsInUse())
            return i;
    return uiNONE;
}

unsigned CGeometryLabel::GetSelectedGeometry() const
{
    for (unsigned i = 0; i < uiNUM_GEOMETRIES; ++i)
        if (m_pGeometry[i]->IsSelected())
            return i;
    return uiNONE;
}

void CGeometryLabel::DeselectGeometries()
{
    for (CGeometry* g : m_pGeometry)
        g->Deselect();
}

void CGeometryLabel::SelectGeometry(unsigned i)
{
    if (i >= uiNUM_GEOMETRIES || !m_pGeometry[i]->IsInUse())
        return;
    DeselectGeometries();
    m_pGeometry[i]->Select();
}

// Steps through the slots up to the highest used one and wraps at the ends: with 3 as the highest,
// forwards from 3 gives 0 and backwards from 0 gives 3. If the target slot is unused,
// SelectGeometry leaves the selection as it was.
void CGeometryLabel::SelectOther(bool forwards)
{
    const unsigned h = GetHighestUsedGeometry();
    if (h >= uiNUM_GEOMETRIES)
        return;
    const unsigned s = GetSelectedGeometry();
    unsigned target;
    if (forwards)
        target = s >= uiNUM_GEOMETRIES ? 0u : (s + 1 > h ? 0u : s + 1);
    else
    {
        target = s - 1u; // unsigned: from 0 or from none it wraps past h
        if (target > h)
            target = h;
    }
    SelectGeometry(target);
}

// Does nothing when the slots are used up. Deselecting first keeps a single selection, and
// selecting the new slot makes the painter load its values into the sliders.
void CGeometryLabel::AddGeometry(bool positive)
{
    const unsigned f = GetUnusedGeometry();
    if (f >= uiNUM_GEOMETRIES)
        return;
    DeselectGeometries();
    m_pGeometry[f]->SetDefaults(positive);
    m_pGeometry[f]->Select();
}

// Moves the later slots down by one to close the gap. With 0 to 3 in use and 1 selected, 2 goes to
// 1 and 3 to 2; then 2, the highest one left, is selected.
void CGeometryLabel::DeleteSelectedGeometry()
{
    const unsigned s = GetSelectedGeometry();
    if (s >= uiNUM_GEOMETRIES)
        return;
    DeselectGeometries();
    for (unsigned j = s + 1; j < uiNUM_GEOMETRIES; ++j)
        m_pGeometry[j - 1]->CopyData(*m_pGeometry[j]);
    m_pGeometry[uiNUM_GEOMETRIES - 1]->Reset();
    const unsigned h = GetHighestUsedGeometry();
    if (h < uiNUM_GEOMETRIES)
        m_pGeometry[h]->Select();
}

void CGeometryLabel::DuplicateSelectedGeometry()
{
    const unsigned s = GetSelectedGeometry();
    const unsigned f = GetUnusedGeometry();
    if (s >= uiNUM_GEOMETRIES || f >= uiNUM_GEOMETRIES)
        return;
    DeselectGeometries();
    m_pGeometry[f]->CopyData(*m_pGeometry[s]);
    // The copy goes to the middle of the picture, since at its source's position it would cover
    // the source.
    m_pGeometry[f]->SetDefaultPosition();
    m_pGeometry[f]->Select();
}

void CGeometryLabel::InvertGeometry(unsigned i)
{
    if (i >= uiNUM_GEOMETRIES || !m_pGeometry[i]->IsInUse())
        return;
    SGeometryData d = m_pGeometry[i]->GetData();
    if (d.iType == SGeometryData::ePOSITIVE)
        d.iType = SGeometryData::eNEGATIVE;
    else if (d.iType == SGeometryData::eNEGATIVE)
        d.iType = SGeometryData::ePOSITIVE;
    else
        return;
    m_pGeometry[i]->SetData(d);
}

void CGeometryLabel::InvertSelectedGeometry()
{
    const unsigned s = GetSelectedGeometry();
    if (s < uiNUM_GEOMETRIES)
        InvertGeometry(s);
}

void CGeometryLabel::InvertAll()
{
    for (unsigned i = 0; i < uiNUM_GEOMETRIES; ++i)
        if (m_pGeometry[i]->IsInUse())
            InvertGeometry(i);
}

SGeometryData CGeometryLabel::GetSelectedData() const
{
    const unsigned s = GetSelectedGeometry();
    return s < uiNUM_GEOMETRIES ? m_pGeometry[s]->GetData() : SGeometryData();
}

void CGeometryLabel::SetSelectedData(const SGeometryData& data)
{
    const unsigned s = GetSelectedGeometry();
    if (s < uiNUM_GEOMETRIES)
        m_pGeometry[s]->SetData(data);
}

void CGeometryLabel::SetGeometries(const HDRPositionPicker* picker)
{
    if (!picker)
        return;
    for (CGeometry* g : m_pGeometry)
        g->SetData(picker);
}

void CGeometryLabel::GetGeometries(HDRPositionPicker* picker) const
{
    if (!picker)
        return;
    // The picker starts from its defaults, then the slots are written under their indices, unused
    // ones included.
    picker->ResetToDefaultValues(true);
    for (const CGeometry* g : m_pGeometry)
        g->GetData(picker);
}

// The slots all get the event before one SigUpdate is sent, so that the render sees the state
// after they have selected and deselected one another.
void CGeometryLabel::mousePressEvent(QMouseEvent* event)
{
    if (HasPixmap())
    {
        for (CGeometry* g : m_pGeometry)
            g->OnMousePressEvent(event, false);
        emit SigUpdate();
    }
    GUI::CBaseLabel::mousePressEvent(event);
}

void CGeometryLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (HasPixmap())
    {
        for (CGeometry* g : m_pGeometry)
            g->OnMouseMoveEvent(event);
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseMoveEvent(event);
}

// A slot that ends a drag reports it inside the loop, so the picker has the new values before the
// redraw asked for here.
void CGeometryLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (HasPixmap())
    {
        for (CGeometry* g : m_pGeometry)
            g->OnMouseReleaseEvent(event);
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

void CGeometryLabel::leaveEvent(QEvent* event)
{
    if (HasPixmap())
    {
        for (CGeometry* g : m_pGeometry)
            g->OnLeaveEvent();
        emit SigUpdate();
    }
    GUI::CBaseLabel::leaveEvent(event);
}

// The base class is not called, because the pixmap has to sit at the margin that the frames
// already include. The geometries are painted over it on each repaint, so a step of the flashing
// needs no new render.
void CGeometryLabel::paintEvent(QPaintEvent*)
{
    if (!HasPixmap())
        return;
    const QPixmap pm = pixmap();
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(QRect(QPoint(kGeometryCanvasMargin, kGeometryCanvasMargin), pm.size()), pm);
    for (const CGeometry* g : m_pGeometry)
        g->OnPaint(painter);
}
