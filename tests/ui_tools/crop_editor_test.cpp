// The crop selection editor on a label of its own: default selections, handle states, drags with and
// without a locked aspect, hover priority, leaving, double-clicks, and the composition guides as
// recorded by their drawing sink.
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <set>

#include "tools_support.h"

namespace crop_editor_test
{
using namespace tools_support;

class CropEditor : public CCropEditorFixture
{
protected:
    // Paints the guides into a scratch image and returns the strokes.
    std::vector<SCropGuideStroke> Guides()
    {
        std::vector<SCropGuideStroke> strokes;
        Sel()->m_pGuideSink = &strokes;
        QImage scratch(label->size(), QImage::Format_ARGB32);
        QPainter p(&scratch);
        Sel()->DrawHelper(p);
        Sel()->m_pGuideSink = nullptr;
        return strokes;
    }
    static std::vector<SCropGuideStroke> Arcs(const std::vector<SCropGuideStroke>& all)
    {
        std::vector<SCropGuideStroke> arcs;
        for (const SCropGuideStroke& s : all)
            if (s.eKind == SCropGuideStroke::eARC)
                arcs.push_back(s);
        return arcs;
    }
};
} // namespace crop_editor_test

using namespace crop_editor_test;

TEST_F(CropEditor, DefaultSelectionFollowsTheAspect)
{
    Build(300, 200);
    Helper::SRangedRect<int> frame;
    frame.SetRange(Helper::SRange<int>(10, 310), Helper::SRange<int>(20, 220));
    frame.Set(10, 20, 310, 220);
    data.fAspect = 1.5f;
    EXPECT_EQ(QRect(Sel()->GetDefaultSelection(frame)), QRect(QPoint(10, 20), QPoint(310, 220)));
    data.fAspect = 1.0f;
    EXPECT_EQ(QRect(Sel()->GetDefaultSelection(frame)), QRect(QPoint(60, 20), QPoint(260, 220)));
    data.fAspect = 3.0f;
    EXPECT_EQ(QRect(Sel()->GetDefaultSelection(frame)), QRect(QPoint(10, 70), QPoint(310, 170)));

    // The label's frame: the inset of 6 pixels, lowered by one for the selection; bounds from the
    // frame as passed.
    data.fAspect = -1.0f;
    EXPECT_EQ(QRect(label->m_Frame), QRect(QPoint(6, 6), QPoint(306, 206)));
    EXPECT_EQ(QRect(Sel()->m_Frame), QRect(QPoint(6, 6), QPoint(305, 205)));
    EXPECT_EQ(Sel()->m_fMinRatio, 40.0f / 200.0f);
    EXPECT_EQ(Sel()->m_fMaxRatio, 300.0f / 40.0f);
    EXPECT_FALSE(label->HasSelection());
    EXPECT_TRUE(label->HasDefaultSelection());
    const Helper::SRangedRectRel rel = label->GetSelectionRel();
    EXPECT_EQ(QRectF(rel.Left(), rel.Top(), rel.Right(), rel.Bottom()), QRectF(0, 0, 1, 1));
    EXPECT_TRUE(Sel()->IsKeepAspectPossible());
}

TEST_F(CropEditor, NarrowSelectionsDisableTheirHandlesAndSmallFramesTheAspect)
{
    Build(300, 200);
    SetSelection(100, 50, 139, 150); // 39 wide
    const bool expected[9] = {false, false, false, false, true, true, false, false, true};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Sel()->m_pHandles[i]->m_bEnabled, expected[i]) << i;
    SetSelection(100, 50, 140, 150);
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(Sel()->m_pHandles[i]->m_bEnabled) << i;
    data.fAspect = 1.5f;
    Sel()->Update();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Sel()->m_pHandles[i]->m_bEnabled) << "a locked aspect hides corner " << i;

    for (const QSize& s : {QSize(79, 200), QSize(300, 79), QSize(80, 80)})
    {
        Build(s.width() + 1, s.height() + 1);
        EXPECT_EQ(Sel()->IsKeepAspectPossible(), s.width() >= 80 && s.height() >= 80)
            << s.width() << "x" << s.height();
    }
}

TEST_F(CropEditor, SideAndCornerDragsStopAtTheMinimumOrTheFrame)
{
    Build(300, 200);
    // The right handle dragged far left stops 40 px right of the left edge.
    SetSelection(100, 50, 250, 150);
    Drag(HandlePos(7), QPoint(20, HandlePos(7).y()));
    EXPECT_EQ(Edges(), QRect(QPoint(100, 50), QPoint(140, 150)));
    // The left handle dragged far right stops 40 px left of the right edge.
    SetSelection(100, 50, 250, 150);
    Drag(HandlePos(6), QPoint(400, HandlePos(6).y()));
    EXPECT_EQ(Edges(), QRect(QPoint(210, 50), QPoint(250, 150)));
    // The bottom handle dragged up stops 40 px below the top.
    Drag(HandlePos(5), QPoint(HandlePos(5).x(), 0));
    EXPECT_EQ(Edges(), QRect(QPoint(210, 50), QPoint(250, 90)));
    // The top-left corner dragged beyond the frame stops at it.
    SetSelection(100, 50, 250, 150);
    Drag(HandlePos(0), QPoint(-30, -30));
    EXPECT_EQ(Edges(), QRect(QPoint(6, 6), QPoint(250, 150)));
    EXPECT_FALSE(Sel()->IsHandleActive()) << "the release ends the drag";
}

TEST_F(CropEditor, CentreDragSlidesAlongTheFrameKeepingTheSize)
{
    Build(300, 200);
    SetSelection(100, 50, 200, 120);
    const QPoint inside(150, 80);
    Drag(inside, inside + QPoint(500, -20));
    EXPECT_EQ(Edges(), QRect(QPoint(205, 30), QPoint(305, 100)));
    Drag(QPoint(250, 60), QPoint(250 - 400, 60 + 400));
    EXPECT_EQ(Edges(), QRect(QPoint(6, 135), QPoint(106, 205)));
}

TEST_F(CropEditor, LockedAspectResizesSymmetricallyInsideTheFrame)
{
    Build(300, 200);
    data.fAspect = 2.0f;
    label->Reset();
    Frame();
    // 299 x 199 frame at 2: the whole width and round(299 / 2) = 150 high, centred.
    const QRect start = Edges();
    EXPECT_EQ(start, QRect(QPoint(6, 30), QPoint(305, 180)));
    // Corners are neither drawn nor hit.
    Hover(label.get(), HandlePos(0));
    EXPECT_FALSE(Sel()->m_pHandles[0]->m_bHover);
    // Dragging the right handle to the left: the height follows about the centre.
    const int cy = (start.top() + start.bottom()) / 2;
    Drag(HandlePos(7), QPoint(150, HandlePos(7).y()));
    const QRect r = Edges();
    EXPECT_EQ(r.left(), start.left());
    EXPECT_EQ(cy - r.top(), r.bottom() - cy) << "symmetric about the centre";
    EXPECT_NEAR(static_cast<double>(r.right() - r.left()) / (r.bottom() - r.top()), 2.0, 0.05);
    // Far left: the half height never drops below 20.
    Drag(HandlePos(7), QPoint(0, HandlePos(7).y()));
    EXPECT_GE(cy - Edges().top(), 20);
    EXPECT_EQ(cy - Edges().top(), Edges().bottom() - cy);
    // Growing back beyond the frame: the edges stay inside it.
    Drag(HandlePos(5), QPoint(HandlePos(5).x(), 400));
    EXPECT_GE(Edges().left(), 6);
    EXPECT_LE(Edges().right(), 305);
    EXPECT_GE(Edges().top(), 6);
    EXPECT_LE(Edges().bottom(), 205);
}

TEST_F(CropEditor, CornerWinsOverTheCentreAndLeavingEndsTheDrag)
{
    Build(300, 200);
    SetSelection(100, 50, 250, 150);
    Hover(label.get(), QPoint(101, 51));
    EXPECT_TRUE(Sel()->m_pHandles[0]->m_bHover);
    EXPECT_TRUE(Sel()->m_pHandles[8]->m_bHover);
    QTest::mousePress(label.get(), Qt::LeftButton, Qt::NoModifier, QPoint(101, 51));
    EXPECT_EQ(Sel()->GetActiveHandle(), 0u);
    Hover(label.get(), QPoint(80, 40));
    EXPECT_EQ(Edges().topLeft(), QPoint(79, 39)) << "resized with the corner";
    EXPECT_EQ(Edges().bottomRight(), QPoint(250, 150));

    QSignalSpy updates(label.get(), &CCropLabel::SigUpdate);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(label.get(), &leave);
    EXPECT_FALSE(Sel()->IsHandleActive());
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates[0][0].toUInt(), 1u);
    Hover(label.get(), QPoint(20, 20));
    EXPECT_EQ(Edges().topLeft(), QPoint(79, 39)) << "no drag after leaving";
}

TEST_F(CropEditor, DoubleClickResetsOnlyARealSelection)
{
    Build(300, 200);
    QSignalSpy updates(label.get(), &CCropLabel::SigUpdate);
    // The whole frame: the centre cannot be hovered and a double-click does nothing.
    Hover(label.get(), QPoint(150, 100));
    EXPECT_FALSE(Sel()->m_pHandles[8]->m_bHover);
    updates.clear();
    QTest::mouseDClick(label.get(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 100));
    for (const QList<QVariant>& u : updates)
        EXPECT_EQ(u[0].toUInt(), 1u);
    const int before = updates.size();
    SetSelection(100, 50, 250, 150);
    QTest::mouseDClick(label.get(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 100));
    EXPECT_GT(updates.size(), before);
    EXPECT_FALSE(label->HasSelection()) << "rebuilt as the default";
    EXPECT_EQ(Edges(), QRect(QPoint(6, 6), QPoint(305, 205)));

    // Without a picture the label ignores the mouse.
    label->setPixmap(QPixmap());
    SetSelection(100, 50, 250, 150);
    updates.clear();
    QTest::mouseDClick(label.get(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 100));
    Hover(label.get(), QPoint(140, 90));
    EXPECT_EQ(updates.size(), 0);
    EXPECT_TRUE(label->HasSelection());
}

TEST_F(CropEditor, RelativeSelection)
{
    Build(300, 200);
    SetSelection(81, 56, 231, 156);
    const Helper::SRangedRectRel rel = label->GetSelectionRel();
    EXPECT_FLOAT_EQ(rel.Left(), 75.0f / 299.0f);
    EXPECT_FLOAT_EQ(rel.Top(), 50.0f / 199.0f);
    EXPECT_FLOAT_EQ(rel.Right(), 225.0f / 299.0f);
    EXPECT_FLOAT_EQ(rel.Bottom(), 150.0f / 199.0f);
}

TEST_F(CropEditor, GuideLinesNeedARatio)
{
    Build(300, 200);
    SetSelection(6, 6, 206, 106);
    data.iHelper = 1;
    data.fHelperRatio = -1.0f;
    EXPECT_TRUE(Guides().empty());
    data.fHelperRatio = 0.33333334f;
    const std::vector<SCropGuideStroke> lines = Guides();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].line, QLine(73, 6, 73, 106));
    EXPECT_EQ(lines[1].line, QLine(139, 6, 139, 106));
    EXPECT_EQ(lines[2].line, QLine(6, 39, 206, 39));
    EXPECT_EQ(lines[3].line, QLine(6, 73, 206, 73));
    data.iHelper = 3;
    EXPECT_TRUE(Guides().empty()) << "an unknown kind draws nothing";
}

TEST_F(CropEditor, GoldenSpiralSplitsTurnsAndStops)
{
    Build(300, 200);
    data.iHelper = 2;
    data.fHelperRatio = 0.38196602f;
    SetSelection(10, 10, 210, 110); // 200 x 100
    std::vector<SCropGuideStroke> all = Guides();
    std::vector<SCropGuideStroke> arcs = Arcs(all);
    ASSERT_FALSE(arcs.empty());
    EXPECT_EQ(Sel()->m_iSpiralOrientation, 0);
    // The first arc runs through the left part (split 124 px in), from its top right to its bottom
    // left: quarter 0, starting at 90 degrees.
    EXPECT_EQ(arcs[0].rcRect, QRect(QPoint(10, 10), QPoint(134, 110)));
    EXPECT_EQ(arcs[0].iQuadrant, 0);
    EXPECT_EQ(arcs[0].iStartAngle, 90);
    // Then clockwise inward: top, right, bottom.
    ASSERT_GE(arcs.size(), 4u);
    EXPECT_EQ(arcs[1].iQuadrant, 1);
    EXPECT_EQ(arcs[2].iQuadrant, 2);
    EXPECT_EQ(arcs[3].iQuadrant, 3);
    for (const SCropGuideStroke& a : arcs)
        EXPECT_GE(std::min(a.rcRect.width(), a.rcRect.height()), 1);
    // No frame line twice on a row or column.
    std::set<int> xs, ys;
    for (const SCropGuideStroke& s : all)
    {
        if (s.eKind != SCropGuideStroke::eFRAME)
            continue;
        if (s.line.x1() == s.line.x2())
            EXPECT_TRUE(xs.insert(s.line.x1()).second) << "column " << s.line.x1();
        else
            EXPECT_TRUE(ys.insert(s.line.y1()).second) << "row " << s.line.y1();
    }

    // Both flips: the first arc lies in the right part and uses quarter 2.
    data.bHelperFlipX = data.bHelperFlipY = true;
    arcs = Arcs(Guides());
    ASSERT_FALSE(arcs.empty());
    EXPECT_EQ(arcs[0].rcRect, QRect(QPoint(86, 10), QPoint(210, 110)));
    EXPECT_EQ(arcs[0].iQuadrant, 2);
    data.bHelperFlipX = true;
    data.bHelperFlipY = false;
    EXPECT_EQ(Arcs(Guides())[0].iQuadrant, 1);
    data.bHelperFlipX = false;
    data.bHelperFlipY = true;
    EXPECT_EQ(Arcs(Guides())[0].iQuadrant, 3);
    data.bHelperFlipY = false;

    // The recursion stops below 5 px: the last rectangle split was at least 5 px both ways.
    data.bHelperSegments = false;
    all = Guides();
    for (const SCropGuideStroke& s : all)
        EXPECT_NE(s.eKind, SCropGuideStroke::eFRAME) << "no segment frames when switched off";
    // At most 32 segments: a ratio that takes a tenth per step would go on much longer.
    SetSelection(6, 6, 305, 205);
    data.fHelperRatio = 0.9f;
    EXPECT_EQ(Arcs(Guides()).size(), 32u);
}

TEST_F(CropEditor, SpiralOrientationHasHysteresis)
{
    Build(300, 200);
    data.iHelper = 2;
    data.fHelperRatio = 0.38196602f;
    SetSelection(10, 10, 110, 120); // 100 x 110: portrait after a reset
    Guides();
    EXPECT_EQ(Sel()->m_iSpiralOrientation, 1);
    SetSelection(10, 10, 114, 110); // 1.04
    Guides();
    EXPECT_EQ(Sel()->m_iSpiralOrientation, 1);
    SetSelection(10, 10, 115, 110); // 1.05
    Guides();
    EXPECT_EQ(Sel()->m_iSpiralOrientation, 1);
    SetSelection(10, 10, 116, 110); // 1.06
    Guides();
    EXPECT_EQ(Sel()->m_iSpiralOrientation, 0);
    SetSelection(10, 10, 106, 110); // 0.96: landscape stays down to 0.95
    Guides();
    EXPECT_EQ(Sel()->m_iSpiralOrientation, 0);
    SetSelection(10, 10, 104, 110); // 0.94
    Guides();
    EXPECT_EQ(Sel()->m_iSpiralOrientation, 1);
    // A square after a reset starts landscape.
    label->Reset();
    Frame();
    SetSelection(10, 10, 110, 110);
    Guides();
    EXPECT_EQ(Sel()->m_iSpiralOrientation, 0);
}

TEST_F(CropEditor, PaintedLabelShowsSelectionGuidesAndHandles)
{
    Build(300, 200);
    data.iHelper = 2;
    data.fHelperRatio = 0.38196602f;
    data.strText = QStringLiteral("Halvero");
    data.bTextBackground = true;
    SetSelection(40, 30, 260, 170);
    label->update();
    Grab(label.get(), QStringLiteral("crop_editor_spiral"));
    const QImage shot = label->grab().toImage();
    // A handle's grey fill beside the top-left corner.
    EXPECT_EQ(shot.pixelColor(42, 32), QColor(160, 160, 160));
}
