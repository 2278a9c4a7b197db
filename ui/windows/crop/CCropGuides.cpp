// The composition guides of the crop selection: golden-section or thirds lines, and the golden spiral
// of nested golden rectangles, mirrored on request.
#include <QPainter>
#include <QPen>

#include "kit/support/GUIDrawHelpers.h"
#include "windows/crop/CCropLabel.h"

namespace
{
// The guide ratio held between 0.1 and 0.9, so that a cut keeps a tenth of the length free on
// either side.
float CropGuidePart(float r)
{
    return Helper::MathClamp(r, 0.1f, 0.9f);
}

float CropGuideRest(float r)
{
    return Helper::MathClamp(1.0f - r, 0.1f, 0.9f);
}

QPen CropGuidePen(Qt::PenStyle style, Qt::GlobalColor colour)
{
    return QPen(QBrush(QColor(colour)), 1, style);
}
} // namespace

// Helper 1 draws lines and helper 2 the spiral; another value draws nothing.
void CCropSelection::DrawHelper(QPainter& painter)
{
    const SCropData& data = CropData();
    if (data.iHelper == 1)
        DrawHelpLines(painter, data);
    else if (data.iHelper == 2)
        DrawHelpSpiral(painter, data);
}

// Draws two lines each way, at the ratio and at its complement. With the left edge at 10, the
// right at 210 and a ratio of 0.6, the upright lines stand at 130 and 90. The lengths are
// differences of edges, so the lines fall between the edges themselves.
void CCropSelection::DrawHelpLines(QPainter& painter, const SCropData& data) const
{
    const float r = data.fHelperRatio;
    // Written as a negation so that a NaN ratio is turned away along with zero and negative ones.
    if (!(r > 0.0f))
        return;
    const float p = CropGuidePart(r), q = CropGuideRest(r);
    const int L = m_Selection.Left(), T = m_Selection.Top(), R = m_Selection.Right(), B = m_Selection.Bottom();
    const float W = static_cast<float>(Helper::MathMax(R - L, 0));
    const float H = static_cast<float>(Helper::MathMax(B - T, 0));
    const int x1 = L + Helper::MathRound(p * W), x2 = L + Helper::MathRound(q * W);
    const int y1 = T + Helper::MathRound(p * H), y2 = T + Helper::MathRound(q * H);
    const QLine lines[4] = {QLine(x1, T, x1, B), QLine(x2, T, x2, B), QLine(L, y1, R, y1), QLine(L, y2, R, y2)};
    for (const QLine& line : lines)
    {
        painter.save();
        painter.setPen(CropGuidePen(Qt::DashLine, Qt::lightGray));
        GUI::DrawShadowedLine(painter, line, -1);
        painter.restore();
        SCropGuideStroke stroke;
        stroke.eKind = SCropGuideStroke::eLINE;
        stroke.line = line;
        RecordGuide(stroke);
    }
}

// Cuts the rectangle at one column and returns the left or the right part. Both parts contain the
// cut column: columns 0 to 100 cut at 0.6 give 0 to 60 and 60 to 100. The frames drawn for the two
// parts therefore meet on one line.
QRect CCropSelection::GetVerticalPortion(const QRect& rect, float fraction, bool first) const
{
    const int x1 = rect.left(), x2 = rect.right();
    const int s = Helper::MathClamp(
        x1 + Helper::MathRound(static_cast<float>(Helper::MathMax(x2 - x1, 0)) * fraction), x1, x2);
    return first ? QRect(QPoint(x1, rect.top()), QPoint(s, rect.bottom()))
                 : QRect(QPoint(s, rect.top()), QPoint(x2, rect.bottom()));
}

// The same cut made at a row, with the upper part as the first one and the cut row in both parts.
QRect CCropSelection::GetHorizontalPortion(const QRect& rect, float fraction, bool first) const
{
    const int y1 = rect.top(), y2 = rect.bottom();
    const int s = Helper::MathClamp(
        y1 + Helper::MathRound(static_cast<float>(Helper::MathMax(y2 - y1, 0)) * fraction), y1, y2);
    return first ? QRect(QPoint(rect.left(), y1), QPoint(rect.right(), s))
                 : QRect(QPoint(rect.left(), s), QPoint(rect.right(), y2));
}

void CCropSelection::DrawHelpSpiral(QPainter& painter, const SCropData& data)
{
    const int w = m_Selection.Width(), h = m_Selection.Height();
    if (w <= 0 || h <= 0)
        return;
    const float x = static_cast<float>(w) / static_cast<float>(h);
    // The first cut splits columns (0) for a wide selection and rows (1) for a tall one. The last
    // choice is kept between ratios 0.95 and 1.05, so the spiral does not flip back and forth
    // while a nearly square selection is dragged. At 1.02 a tall layout stays tall; after a reset
    // (-1) the plain limit of 1 decides.
    if (m_iSpiralOrientation == 0)
        m_iSpiralOrientation = x < 0.95f ? 1 : 0;
    else if (m_iSpiralOrientation == 1)
        m_iSpiralOrientation = x <= 1.05f ? 1 : 0;
    else
        m_iSpiralOrientation = x < 1.0f ? 1 : 0;
    // These lists hold the frame edges already drawn in this pass; left over from the previous
    // paint, they would suppress the new frames.
    m_DrawnX.clear();
    m_DrawnY.clear();
    const QRect rect(QPoint(m_Selection.Left(), m_Selection.Top()), QPoint(m_Selection.Right(), m_Selection.Bottom()));
    DrawSpiralSegment(m_iSpiralOrientation, painter, rect, data, 0);
}

// Cuts a part off for one quarter arc and calls itself on the remainder with the next type, so the
// cut side goes round left, top, right, bottom. The recursion ends when the shorter side is under
// 5 pixels, with the depth limit of 32 as a second bound.
void CCropSelection::DrawSpiralSegment(int type, QPainter& painter, const QRect& rect, const SCropData& data,
                                       unsigned int depth)
{
    const float r = data.fHelperRatio;
    if (rect.left() > rect.right() || rect.top() > rect.bottom() || !(r > 0.0f) || depth >= 32 ||
        Helper::MathMin(rect.right() - rect.left() + 1, rect.bottom() - rect.top() + 1) < 5)
        return;
    const float p = CropGuidePart(r), q = CropGuideRest(r);
    const bool flipX = data.bHelperFlipX, flipY = data.bHelperFlipY;
    QRect arc, next;
    switch (type)
    {
    case 0:
        // In the four types the arc's part takes the rest q and the remainder takes p. With p at
        // 0.4 and columns 0 to 100, the arc gets 0 to 60; mirrored, the cut moves to 40 and the
        // arc gets 40 to 100.
        if (!flipX)
        {
            arc = GetVerticalPortion(rect, q, true);
            next = GetVerticalPortion(rect, q, false);
        }
        else
        {
            arc = GetVerticalPortion(rect, p, false);
            next = GetVerticalPortion(rect, p, true);
        }
        break;
    case 1:
        if (!flipY)
        {
            arc = GetHorizontalPortion(rect, q, true);
            next = GetHorizontalPortion(rect, q, false);
        }
        else
        {
            arc = GetHorizontalPortion(rect, p, false);
            next = GetHorizontalPortion(rect, p, true);
        }
        break;
    case 2:
        if (!flipX)
        {
            arc = GetVerticalPortion(rect, p, false);
            next = GetVerticalPortion(rect, p, true);
        }
        else
        {
            arc = GetVerticalPortion(rect, q, true);
            next = GetVerticalPortion(rect, q, false);
        }
        break;
    case 3:
        if (!flipY)
        {
            arc = GetHorizontalPortion(rect, p, false);
            next = GetHorizontalPortion(rect, p, true);
        }
        else
        {
            arc = GetHorizontalPortion(rect, q, true);
            next = GetHorizontalPortion(rect, q, false);
        }
        break;
    default:
        return;
    }
    if (arc.left() > arc.right() || arc.top() > arc.bottom())
        return;
    if (data.bHelperSegments)
    {
        DrawSegmentFrame(painter, next);
        DrawSegmentFrame(painter, arc);
    }
    // Mirroring moves the arc to another quadrant. Type 0 bends through the upper left; flipped in
    // X it becomes 1 (upper right), in Y it becomes -1, looped to 3 (lower left), and in both 2
    // (lower right). For types 1 and 3 the two single flips change places.
    int h = 0;
    if (type == 0 || type == 2)
        h = flipX && flipY ? 2 : flipX ? 1 : flipY ? -1 : 0;
    else
        h = flipX && flipY ? 2 : flipY ? 1 : flipX ? -1 : 0;
    DrawSpiralArc(painter, arc, Helper::MathLoop(type + h, 0, 3));
    DrawSpiralSegment(Helper::MathLoop(type + 1, 0, 3), painter, next, data, depth + 1);
}

// Draws a quarter of an ellipse twice the part's size, shifted so that the wanted quarter covers
// the part. Quadrant 1, the upper right quarter, moves the ellipse left by one part width. The
// clamp keeps the index inside the table of start angles.
void CCropSelection::DrawSpiralArc(QPainter& painter, const QRect& rect, int quadrant) const
{
    const int w = rect.right() - rect.left() + 1, hh = rect.bottom() - rect.top() + 1;
    static const int kStart[4] = {90, 0, 270, 180};
    const int q = Helper::MathClamp(quadrant, 0, 3);
    const int dx = q == 1 || q == 2 ? -w : 0;
    const int dy = q == 2 || q == 3 ? -hh : 0;
    const QRect ellipse(rect.left() + dx, rect.top() + dy, 2 * w - 1, 2 * hh - 1);
    painter.save();
    painter.setPen(CropGuidePen(Qt::DashLine, Qt::lightGray));
    GUI::DrawShadowedArc(painter, ellipse, kStart[q], 90, -1);
    painter.restore();
    SCropGuideStroke stroke;
    stroke.eKind = SCropGuideStroke::eARC;
    stroke.rcRect = rect;
    stroke.iQuadrant = q;
    stroke.iStartAngle = kStart[q];
    RecordGuide(stroke);
}

// Draws the four edges but skips one whose row or column is already in the lists, whatever its
// extent, since dots laid over dots would fill the gaps of the line. Neighbouring parts share
// their cut, so the second part leaves that edge out.
void CCropSelection::DrawSegmentFrame(QPainter& painter, const QRect& rect)
{
    const int x1 = rect.left(), y1 = rect.top(), x2 = rect.right(), y2 = rect.bottom();
    painter.save();
    painter.setPen(CropGuidePen(Qt::DotLine, Qt::gray));
    const auto edge = [&](const QLine& line) {
        painter.drawLine(line);
        SCropGuideStroke stroke;
        stroke.eKind = SCropGuideStroke::eFRAME;
        stroke.line = line;
        RecordGuide(stroke);
    };
    if (!m_DrawnY.contains(y1))
    {
        edge(QLine(x1, y1, x2, y1));
        m_DrawnY.append(y1);
    }
    if (!m_DrawnX.contains(x2))
    {
        edge(QLine(x2, y1, x2, y2));
        m_DrawnX.append(x2);
    }
    if (!m_DrawnY.contains(y2))
    {
        edge(QLine(x2, y2, x1, y2));
        m_DrawnY.append(y2);
    }
    if (!m_DrawnX.contains(x1))
    {
        edge(QLine(x1, y2, x1, y1));
        m_DrawnX.append(x1);
    }
    painter.restore();
}
