// The divider's geometry on its own: frames, rails, margins, clipping, distances and hits.
#include <QLine>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "docks/compare/CCompareLabel.h"

namespace divider_test
{
using D = CCompareDivider;

// A combined frame as the split view makes it: edges within the view's ranges.
Helper::SRangedRect<int> Frame(int l, int t, int r, int b)
{
    Helper::SRangedRect<int> f;
    f.SetRange(Helper::SRange<int>(0, 1000), Helper::SRange<int>(0, 1000));
    f.Set(l, t, r, b);
    return f;
}

D Divider(D::EOrientation o, int l, int t, int r, int b, float pos)
{
    D d;
    d.SetImageFrame(Frame(l, t, r, b));
    d.SetOrientation(o);
    d.m_Position = pos;
    return d;
}

QPointF Mid(const D& d)
{
    const QLineF b = d.GetDividerBase();
    return (b.p1() + b.p2()) / 2.0;
}
} // namespace divider_test

using namespace divider_test;

TEST(Divider, FramesOfNinePixelsLeaveNoDividerAndTenKeepOneLess)
{
    struct Case
    {
        int r, b;
        bool available;
    } cases[] = {{9, 50, false}, {50, 9, false}, {9, 9, false}, {10, 50, true}, {50, 10, true}};
    for (const Case& c : cases)
    {
        D d;
        d.SetImageFrame(Frame(0, 0, c.r, c.b));
        d.SetOrientation(D::eORIENTATION_VERTICAL);
        EXPECT_EQ(d.IsAvailable(), c.available) << c.r << " x " << c.b;
        if (!c.available)
        {
            EXPECT_EQ(d.GetDividerPoints(), QLine(0, 0, 0, 0));
            EXPECT_EQ(d.GetDividerRailLen(), 0.0f);
            EXPECT_FALSE(d.IsHittingFrame(QPoint(2, 2)));
        }
    }
    D d;
    d.SetImageFrame(Frame(5, 7, 15, 40));
    EXPECT_EQ(d.m_ImageFrame.Left(), 5);
    EXPECT_EQ(d.m_ImageFrame.Right(), 14);
    EXPECT_EQ(d.m_ImageFrame.Bottom(), 39);
    EXPECT_TRUE(d.IsHittingFrame(QPoint(14, 39)));
    EXPECT_FALSE(d.IsHittingFrame(QPoint(15, 39)));
}

TEST(Divider, RailsMarginsAndTheSideOfPositionZero)
{
    // Frame 0..100 x 0..60 after the edges are lowered.
    const float W = 100.0f, H = 60.0f;
    const float diagonal = 2.0f * W * H / std::sqrt(W * W + H * H);
    struct Case
    {
        D::EOrientation o;
        float rail, margin;
        int dx, dy; // the direction in which position 0 lies from the middle
    } cases[] = {{D::eORIENTATION_VERTICAL, W, 10, -1, 0},
                 {D::eORIENTATION_HORIZONTAL, H, 10, 0, 1},
                 {D::eORIENTATION_DIAGONAL1, diagonal, 20, -1, -1},
                 {D::eORIENTATION_DIAGONAL2, diagonal, 20, -1, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.o));
        EXPECT_EQ(Divider(c.o, 0, 0, 101, 61, 0.5f).GetDividerRailLen(), c.rail);
        for (float pos : {0.0f, 1.0f})
        {
            const D d = Divider(c.o, 0, 0, 101, 61, pos);
            // The line's distance from the base through the middle: half the rail less the margin.
            const float dist = d.GetDistance(Mid(d).toPoint());
            EXPECT_NEAR(std::fabs(dist), c.rail / 2 - c.margin, 1.5f) << pos;
            const QPoint centre = d.GetDividerCenterPos();
            const QPointF m = Mid(d);
            const int sign = pos == 0.0f ? 1 : -1;
            if (c.dx)
            {
                EXPECT_EQ((centre.x() < m.x()) ? -1 : 1, c.dx * sign) << pos;
            }
            if (c.dy)
            {
                EXPECT_EQ((centre.y() < m.y()) ? -1 : 1, c.dy * sign) << pos;
            }
        }
    }
    // Exact for the straight ones: position 0 ten pixels from the left edge and the bottom edge.
    EXPECT_EQ(Divider(D::eORIENTATION_VERTICAL, 0, 0, 101, 61, 0.0f).GetDividerPoints(),
              QLine(10, 0, 10, 60));
    EXPECT_EQ(Divider(D::eORIENTATION_VERTICAL, 0, 0, 101, 61, 1.0f).GetDividerPoints(),
              QLine(90, 0, 90, 60));
    EXPECT_EQ(Divider(D::eORIENTATION_HORIZONTAL, 0, 0, 101, 61, 0.0f).GetDividerPoints(),
              QLine(0, 50, 100, 50));
    EXPECT_EQ(Divider(D::eORIENTATION_HORIZONTAL, 0, 0, 101, 61, 1.0f).GetDividerPoints(),
              QLine(0, 10, 100, 10));
}

TEST(Divider, ShortRailsKeepTheDividerCentred)
{
    // A vertical rail of 20 (frame width 20) and a diagonal one just under 40.
    for (float pos : {0.0f, 0.3f, 1.0f})
    {
        const D v = Divider(D::eORIENTATION_VERTICAL, 0, 0, 21, 61, pos);
        EXPECT_EQ(v.GetDividerRailLen(), 20.0f);
        EXPECT_EQ(v.GetDividerPoints(), QLine(10, 0, 10, 60)) << pos;
        for (D::EOrientation o : {D::eORIENTATION_DIAGONAL1, D::eORIENTATION_DIAGONAL2})
        {
            const D d = Divider(o, 0, 0, 29, 29, pos);
            ASSERT_LE(d.GetDividerRailLen(), 40.0f);
            EXPECT_NEAR(d.GetDistance(Mid(d).toPoint()), 0.0f, 0.8f) << pos;
        }
    }
    // Just above the threshold the margins apply again.
    EXPECT_EQ(Divider(D::eORIENTATION_VERTICAL, 0, 0, 22, 61, 0.0f).GetDividerPoints(), QLine(10, 0, 10, 60));
    EXPECT_EQ(Divider(D::eORIENTATION_VERTICAL, 0, 0, 22, 61, 1.0f).GetDividerPoints(), QLine(11, 0, 11, 60));
}

TEST(Divider, ClipToRectTruncatesTowardsZero)
{
    Helper::SRangedRect<int> r = Frame(0, 0, 100, 60);
    // Slope 0.7: the left end moves up by trunc(-2.1) = -2 (floor would give -3); the right end
    // comes back by trunc(14.28) = 14 along the bottom.
    EXPECT_EQ(D::ClipToRect(QLine(-3, 0, 97, 70), r), QLine(0, 2, 83, 60));
    // Order kept, a line inside unchanged, a horizontal one clipped at both sides.
    EXPECT_EQ(D::ClipToRect(QLine(97, 70, -3, 0), r), QLine(83, 60, 0, 2));
    EXPECT_EQ(D::ClipToRect(QLine(5, 5, 50, 40), r), QLine(5, 5, 50, 40));
    EXPECT_EQ(D::ClipToRect(QLine(-20, 30, 130, 30), r), QLine(0, 30, 100, 30));
}

TEST(Divider, HitBandAndTheDegenerateLine)
{
    const D d = Divider(D::eORIENTATION_VERTICAL, 0, 0, 101, 61, 0.5f);
    ASSERT_EQ(d.GetDividerPoints(), QLine(50, 0, 50, 60));
    struct Case
    {
        int x;
        bool hit;
    } cases[] = {{38, true}, {37, false}, {62, true}, {63, false}, {50, true}};
    for (const Case& c : cases)
        EXPECT_EQ(d.IsHittingDivider(QPoint(c.x, 30)), c.hit) << c.x;
    EXPECT_EQ(d.GetDistance(QPoint(62, 30)), -12.0f);

    // Without an orientation both ends fall on one point.
    D none;
    none.SetImageFrame(Frame(0, 0, 101, 61));
    none.m_Position = 0.5f;
    const QLine l = none.GetDividerPoints();
    EXPECT_EQ(l.p1(), l.p2());
    EXPECT_EQ(none.GetDistance(l.p1()), 3.4028235e38f);
    EXPECT_EQ(none.GetDistance(l.p1()), FLT_MAX);
    EXPECT_FALSE(none.IsHittingDivider(l.p1()));
}

TEST(Divider, RelativePointsStayWithinTheFrame)
{
    const D d = Divider(D::eORIENTATION_DIAGONAL2, 10, 20, 111, 81, 0.5f);
    Helper::SRangedPointRel p1, p2;
    d.GetDividerPointsRel(p1, p2);
    EXPECT_FLOAT_EQ(p1.X(), 0.0f);
    EXPECT_FLOAT_EQ(p1.Y(), 0.0f);
    EXPECT_FLOAT_EQ(p2.X(), 1.0f);
    EXPECT_FLOAT_EQ(p2.Y(), 1.0f);
    D empty;
    empty.GetDividerPointsRel(p1, p2);
    EXPECT_EQ(p2.X(), 0.0f);
}
