/*
 * Renders a luminance ramp and lets the user drag two thresholds along it. A handle holds its
 * relative position, hover and drag state, and asks the label to convert between that position and
 * pixels. Presses, releases and hover tests go to both handles, but the label itself moves a
 * dragged handle, since it alone can keep the gap between the two. Mouse handlers end in
 * SigUpdate, so a receiver can call Update with the new range; painting then lays default marks,
 * outline and handles over the ramp.
 */
#include "docks/compare/CLuminanceLabel.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <cmath>

#include "services/HDRPixmapCreator.h"
#include "kit/support/GUIDrawHelpers.h"
#include "MP_calc.h"
#include "views/MP_compare.h"

namespace CLuminanceLabel_local
{
// lo when x < lo, else the smaller of x and hi.
float ClampLow(float x, float lo, float hi)
{
    // Unlike std::clamp this is defined for lo above hi. SetHandlePos(0, 0.98) asks for lo 1.03
    // and hi 1.0, and a lower x then yields 1.03. Dragging avoids that case by stopping the low
    // handle at 0.95.
    return x < lo ? lo : std::min(x, hi);
}

QColor LuminanceLineColor(int variant)
{
    return QColor(static_cast<QRgb>(MP_UI_GetLineColor(variant)));
}
} // namespace CLuminanceLabel_local

using namespace CLuminanceLabel_local;

// ---------------------------------------------------------------------------------------------------
// Handle

CLuminanceHandle::CLuminanceHandle(CLuminanceLabel* label) : m_pLabel(label)
{
    Reset();
}

void CLuminanceHandle::Reset()
{
    m_bMouseOver = false;
    m_bDragging = false;
    m_iGrabOffset = 0;
    m_PosRel = 0.0f;
}

int CLuminanceHandle::GetPos() const
{
    return m_pLabel ? m_pLabel->GetPos(m_PosRel) : 0;
}

// Compares x alone, so a handle can be picked up at any height of the label, up to 8 pixels to
// either side.
bool CLuminanceHandle::IsHitting(int x) const
{
    return std::abs(x - GetPos()) <= 8;
}

void CLuminanceHandle::OnMousePressEvent(const QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    if (IsHitting(x) && event->button() == Qt::LeftButton)
    {
        // The label adds this offset to the pointer while dragging, so the handle does not jump.
        // With the handle at 18 and a press at 21 it is -3, and moving to 31 puts the handle at
        // 28.
        m_iGrabOffset = GetPos() - x;
        m_bDragging = true;
    }
}

void CLuminanceHandle::OnMouseMoveEvent(const QMouseEvent* event)
{
    OnMouseMove(event->position().toPoint().x(), event->buttons() == Qt::NoButton);
}

void CLuminanceHandle::OnMouseReleaseEvent(const QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The drag flag has to be cleared before OnMouseMove, which skips the hover test during a
    // drag.
    m_bMouseOver = false;
    m_bDragging = false;
    m_iGrabOffset = 0;
    OnMouseMove(event->position().toPoint().x(), true);
}

// Updates the highlight and leaves the position alone; moving is done by the label's
// mouseMoveEvent.
void CLuminanceHandle::OnMouseMove(int x, bool hover)
{
    if (!m_bDragging && hover)
        m_bMouseOver = IsHitting(x);
}

void CLuminanceHandle::OnLeaveEvent(const QEvent*)
{
    m_bMouseOver = false;
    m_bDragging = false;
    m_iGrabOffset = 0;
}

void CLuminanceHandle::OnPaint(QPainter& painter)
{
    if (!m_pLabel)
        return;
    const QRect g = m_pLabel->GetGradientRect();
    const int x = GetPos();
    painter.save();
    painter.setPen(QPen(m_bMouseOver ? QColor(255, 0, 0) : QColor(192, 0, 0), 1));
    painter.drawLine(x, g.top(), x, g.bottom());
    // The grip hangs from the ramp's last row into the strip that GetGradientRect leaves free
    // below.
    DrawGrip(painter, QPoint(x, g.bottom()));
    painter.restore();
}

void CLuminanceHandle::DrawGrip(QPainter& painter, const QPoint& p)
{
    painter.save();
    painter.setPen(QPen(QBrush(LuminanceLineColor(m_bMouseOver ? 1 : 0)), 1, Qt::SolidLine));
    painter.setBrush(QBrush(LuminanceLineColor(m_bMouseOver ? 2 : 1)));
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Tip at p, base 8 pixels lower and 4 to either side.
    const QPoint a = p, b(p.x() - 4, p.y() + 8), c(p.x() + 4, p.y() + 8);
    QPolygon triangle;
    triangle << a << b << c;
    painter.drawPolygon(triangle, Qt::OddEvenFill);
    painter.drawLine(a, b);
    painter.drawLine(b, c);
    painter.drawLine(c, a);
    painter.restore();
}

// ---------------------------------------------------------------------------------------------------
// Bar

CLuminanceLabel::CLuminanceLabel(QWidget* parent) : GUI::CBaseLabel(parent)
{
    // The handles are plain objects without a Qt parent, so the destructor deletes them. Both must
    // exist before Reset, which dereferences them.
    m_apHandles[0] = new CLuminanceHandle(this);
    m_apHandles[1] = new CLuminanceHandle(this);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setMouseTracking(true);
    Reset();
}

CLuminanceLabel::~CLuminanceLabel()
{
    delete m_apHandles[0];
    delete m_apHandles[1];
}

void CLuminanceLabel::Reset()
{
    for (CLuminanceHandle* h : m_apHandles)
        h->Reset();
    m_apHandles[0]->SetPosRel(fDEFAULT_LOW);
    m_apHandles[1]->SetPosRel(fDEFAULT_HIGH);
}

QRect CLuminanceLabel::GetGradientRect() const
{
    // The side margins of 4 match half a grip: at the leftmost position it spans 0..8, at the
    // rightmost it ends at width - 1. At a width of 312 the ramp runs from 4 to 307, which is 304
    // pixels.
    return QRect(QPoint(4, 1), QPoint(width() - 5, height() - 12));
}

// At a width of 312 the position 1/22 gives 4 + 304 / 22 = 17.8, so pixel 18. Position 1 would
// give 308, one past the ramp, and is held at 307.
int CLuminanceLabel::GetPos(const Helper::SRangedValueRel& rel) const
{
    const QRect g = GetGradientRect();
    const double x = std::round(g.left() + static_cast<double>(g.right() + 1 - g.left()) * rel.Get());
    // Compared in double: an absurd width cannot overflow the conversion.
    return static_cast<int>(std::max<double>(g.left(), std::min<double>(x, g.right())));
}

// Inverse of GetPos for a pixel on the ramp; pointers outside are held at its ends. At a width of
// 312 pixel 18 gives 14 / 304. The rightmost pixel gives 303 / 304, so dragging ends just below 1.
float CLuminanceLabel::GetXPosRel(int x) const
{
    const QRect g = GetGradientRect();
    const int w = g.right() + 1 - g.left();
    // A label too narrow for the margins has no ramp, and the division below would fail.
    if (w <= 0)
        return 0.0f;
    const int c = std::max(g.left(), std::min(x, g.right()));
    return static_cast<float>(c - g.left()) / static_cast<float>(w);
}

Helper::SRangedValueRel CLuminanceLabel::GetPosRel(unsigned index) const
{
    if (index > 1)
        return Helper::SRangedValueRel(0.0f);
    return m_apHandles[index]->GetPosRel();
}

void CLuminanceLabel::SetHandlePos(unsigned index, float value)
{
    if (!m_apHandles[0] || !m_apHandles[1] || index > 1)
        return;
    const float v = std::max(0.0f, std::min(value, 1.0f));
    if (index == 0)
    {
        m_apHandles[0]->SetPosRel(v);
        // The other handle moves just when the gap would become too small: setting the low one to
        // 0.5 pushes a high one at 0.52 to 0.55 but leaves one at 0.8 alone.
        m_apHandles[1]->SetPosRel(ClampLow(m_apHandles[1]->GetPosRel(), v + fMIN_GAP, 1.0f));
    }
    else
    {
        m_apHandles[1]->SetPosRel(v);
        m_apHandles[0]->SetPosRel(ClampLow(m_apHandles[0]->GetPosRel(), 0.0f, v - fMIN_GAP));
    }
}

int CLuminanceLabel::GetMouseOverHandle() const
{
    for (int i = 0; i < 2; ++i)
        if (m_apHandles[i]->m_bMouseOver)
            return i;
    return iNO_HANDLE;
}

// With the handles at the minimum gap a press can hit both: at 100 and 115 a press at 107 is
// within 8 of each. Both are then marked as dragging, and the low one wins because it is tested
// first.
int CLuminanceLabel::GetActiveHandle() const
{
    for (int i = 0; i < 2; ++i)
        if (m_apHandles[i]->m_bDragging)
            return i;
    return iNO_HANDLE;
}

QColor CLuminanceLabel::AdjustColor(const QColor& color) const
{
    // A factor of 255 divides the colour's brightness by 2.55, so full brightness 255 drops to
    // about 100 on a disabled bar.
    return isEnabled() ? color : color.darker(255);
}

bool CLuminanceLabel::HasPicture() const
{
    const QPixmap p = pixmap();
    return GUI::IsPixmapValid(&p);
}

void CLuminanceLabel::Update(unsigned mode)
{
    const QRect g = GetGradientRect();
    const int gw = g.width(), gh = g.height();
    // With no ramp area, or when the renderer returns 0, the previous pixmap stays in place.
    if (gw < 1 || gh < 1)
        return;
    m_BarBuffer.Allocate(static_cast<std::uint64_t>(gw) * static_cast<std::uint64_t>(gh));
    const float t0 = GetPosRel(0), t1 = GetPosRel(1);
    if (MP_UI_previewCompareViewBarLumMode(gw, gh, m_BarBuffer.GetBuffer(), static_cast<int>(mode), 2, t0,
                                           t1) == 0)
        return;
    // The image refers to m_BarBuffer without copying it, so the pixmap has to be made before the
    // buffer is used again.
    QImage image(reinterpret_cast<uchar*>(m_BarBuffer.GetBuffer()), gw, gh, 4 * gw, QImage::Format_ARGB32);
    HDRPixmapCreator creator(&image);
    setPixmap(creator.m_Pixmap);
}

void CLuminanceLabel::mousePressEvent(QMouseEvent* event)
{
    if (HasPicture())
    {
        for (CLuminanceHandle* h : m_apHandles)
            h->OnMousePressEvent(event);
        emit SigUpdate();
    }
    GUI::CBaseLabel::mousePressEvent(event);
}

void CLuminanceLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (HasPicture())
    {
        for (CLuminanceHandle* h : m_apHandles)
            h->OnMouseReleaseEvent(event);
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

void CLuminanceLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (HasPicture())
    {
        // Relies on the hover flags, which the release of the first click has just refreshed. The
        // double click itself is not passed to the handles, so it starts no drag.
        const int i = GetMouseOverHandle();
        if (i != iNO_HANDLE)
        {
            // Goes through SetHandlePos so the gap holds here too: with the high handle at 0.06,
            // resetting the low one to 0.045 pushes the high one to about 0.095.
            SetHandlePos(static_cast<unsigned>(i), i == 0 ? fDEFAULT_LOW : fDEFAULT_HIGH);
            emit SigUpdate();
        }
    }
    GUI::CBaseLabel::mouseDoubleClickEvent(event);
}

void CLuminanceLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (HasPicture())
    {
        const int a = GetActiveHandle();
        const int x = event->position().toPoint().x();
        if (a != iNO_HANDLE)
        {
            const float rel = GetXPosRel(x + m_apHandles[a]->m_iGrabOffset);
            // Stopping at 0.95 leaves room for the other handle at 1. The high handle stops at
            // 0.05 for the same reason.
            if (a == 0)
                SetHandlePos(0, std::max(0.0f, std::min(rel, 1.0f - fMIN_GAP)));
            else
                SetHandlePos(1, std::max(fMIN_GAP, std::min(rel, 1.0f)));
        }
        else
        {
            for (CLuminanceHandle* h : m_apHandles)
                h->OnMouseMoveEvent(event);
        }
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CLuminanceLabel::leaveEvent(QEvent* event)
{
    if (HasPicture())
    {
        for (CLuminanceHandle* h : m_apHandles)
            h->OnLeaveEvent(event);
        emit SigUpdate();
    }
    GUI::CBaseLabel::leaveEvent(event);
}

void CLuminanceLabel::paintEvent(QPaintEvent*)
{
    if (!HasPicture())
        return;
    const QRect g = GetGradientRect();
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Drawn into the ramp's current rectangle, so after a resize the old pixmap is stretched until
    // the next Update.
    painter.drawPixmap(g.left(), g.top(), g.width(), g.height(), pixmap());
    if (isEnabled())
    {
        painter.setPen(QPen(QColor(192, 0, 255), 1));
        // Marks the default positions, to which a double click returns the handles. They are drawn
        // before the handles, so a handle at its default covers its mark.
        const int low = GetPos(fDEFAULT_LOW);
        painter.drawLine(low, g.top(), low, g.bottom());
        painter.setPen(QPen(QColor(255, 192, 0), 1));
        const int high = GetPos(fDEFAULT_HIGH);
        painter.drawLine(high, g.top(), high, g.bottom());
    }
    painter.setPen(QPen(AdjustColor(LuminanceLineColor(1)), 1));
    painter.setBrush(Qt::NoBrush);
    // The extra column and row of a one pixel outline put its right and bottom edges on the ramp's
    // last pixels.
    painter.drawRect(QRect(QPoint(g.left(), g.top()), QPoint(g.right() - 1, g.bottom() - 1)));
    if (isEnabled())
        for (CLuminanceHandle* h : m_apHandles)
            h->OnPaint(painter);
}
