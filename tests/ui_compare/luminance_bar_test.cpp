// The luminance bar on its own: mapping, dragging and pushing the handles, double clicks and the
// marks of an enabled and a disabled bar.
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "compare_support.h"
#include "docks/compare/CLuminanceLabel.h"

namespace luminance_bar_test
{
// Each test starts with a shown bar of 300 by 29 pixels, the size that the pixel positions in the
// tests rest on. Update(1) makes it react to the pointer; the blank bar in the last test goes
// without it and ignores a press.
class Bar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bar.resize(300, 29);
        bar.show();
        bar.Update(1);
        QCoreApplication::processEvents();
    }
    int X(unsigned i) const { return bar.m_apHandles[i]->GetPos(); }
    float Rel(unsigned i) const { return bar.GetPosRel(i); }
    // Pointer positions lie on the middle row of the gradient, so that only x matters.
    QPoint At(int x) const { return QPoint(x, bar.GetGradientRect().center().y()); }

    CLuminanceLabel bar;
};
} // namespace luminance_bar_test

using namespace luminance_bar_test;

TEST_F(Bar, GradientRectAndPositions)
{
    EXPECT_EQ(bar.GetGradientRect(), QRect(QPoint(4, 1), QPoint(295, 17)));
    EXPECT_EQ(bar.GetPos(0.0f), 4);
    EXPECT_EQ(bar.GetPos(1.0f), 295);
    EXPECT_EQ(bar.GetPos(0.5f), 150);
    EXPECT_FLOAT_EQ(bar.GetXPosRel(-20), 0.0f);
    // Columns 4 to 295 make a width of 292 pixels, and column 150 gives (150 - 4) / 292 = 0.5.
    // Positions left of the gradient are held at 0.
    EXPECT_FLOAT_EQ(bar.GetXPosRel(150), 146.0f / 292.0f);
    EXPECT_FLOAT_EQ(Rel(0), 1.0f / 22.0f);
    EXPECT_FLOAT_EQ(Rel(1), 21.0f / 22.0f);
    // Handles 0 and 1 are the ones in use; the index after them gives 0.
    EXPECT_EQ(bar.GetPosRel(2).Get(), 0.0f);
}

TEST_F(Bar, HandleZeroStopsAtNinetyFivePercentAndPushesTheOther)
{
    QTest::mousePress(&bar, Qt::LeftButton, {}, At(X(0)));
    ASSERT_EQ(bar.GetActiveHandle(), 0);
    // Column 400 lies outside the bar, yet the drag goes on. Handle 0 stops at 0.95 because the
    // other handle needs a gap of 0.05 and can't go beyond 1.
    QTest::mouseMove(&bar, At(400));
    EXPECT_FLOAT_EQ(Rel(0), 0.95f);
    EXPECT_FLOAT_EQ(Rel(1), 1.0f);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, At(400));
    EXPECT_EQ(bar.GetActiveHandle(), CLuminanceLabel::iNO_HANDLE);

    // Back to 1/22 and 21/22, since the first drag left both handles at the right end. The second
    // drag is the mirror image, with 0.05 and 0 as the stops.
    bar.Reset();
    QTest::mousePress(&bar, Qt::LeftButton, {}, At(X(1)));
    ASSERT_EQ(bar.GetActiveHandle(), 1);
    QTest::mouseMove(&bar, At(-50));
    EXPECT_FLOAT_EQ(Rel(1), 0.05f);
    EXPECT_FLOAT_EQ(Rel(0), 0.0f);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, At(-50));
}

TEST_F(Bar, APressNearBothDragsBothAndHandleZeroLeads)
{
    bar.SetHandlePos(0, 0.5f);
    bar.SetHandlePos(1, 0.55f);
    ASSERT_EQ(X(0), 150);
    ASSERT_EQ(X(1), 165);
    // Column 157 is 7 pixels from handle 0 and 8 from handle 1, within reach of both.
    QTest::mousePress(&bar, Qt::LeftButton, {}, At(157));
    EXPECT_TRUE(bar.m_apHandles[0]->m_bDragging);
    EXPECT_TRUE(bar.m_apHandles[1]->m_bDragging);
    QTest::mouseMove(&bar, At(100));
    // The handle keeps its distance of 7 pixels to the pointer: 100 - 7 = 93.
    EXPECT_EQ(X(0), 93);
    EXPECT_FLOAT_EQ(Rel(1), 0.55f) << "not pushed, not moved";
    // Handle 0 now passes the place where handle 1 stands and pushes it ahead at the smallest gap
    // of 0.05.
    QTest::mouseMove(&bar, At(250));
    EXPECT_NEAR(Rel(1), Rel(0) + 0.05f, 1e-6f) << "pushed";
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, At(250));
    // A press away from both handles drags nothing.
    QTest::mousePress(&bar, Qt::LeftButton, {}, At(20));
    EXPECT_EQ(bar.GetActiveHandle(), CLuminanceLabel::iNO_HANDLE);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, At(20));
}

TEST_F(Bar, DoubleClickResetsOnlyItsHandle)
{
    bar.SetHandlePos(0, 0.3f);
    bar.SetHandlePos(1, 0.6f);
    // The pointer is moved onto the handle first, so that the bar knows which handle is under it
    // before the double click.
    QTest::mouseMove(&bar, At(X(0)));
    ASSERT_EQ(bar.GetMouseOverHandle(), 0);
    QTest::mouseDClick(&bar, Qt::LeftButton, {}, At(X(0)));
    EXPECT_FLOAT_EQ(Rel(0), 1.0f / 22.0f);
    EXPECT_FLOAT_EQ(Rel(1), 0.6f);
    // Elsewhere nothing changes.
    QTest::mouseMove(&bar, At(250));
    QTest::mouseDClick(&bar, Qt::LeftButton, {}, At(250));
    EXPECT_FLOAT_EQ(Rel(0), 1.0f / 22.0f);
    EXPECT_FLOAT_EQ(Rel(1), 0.6f);
}

TEST_F(Bar, EnabledMarksAndHandlesDisabledDimmedWithout)
{
    // Moved away from their defaults, the handles don't cover the two marks at 1/22 and 21/22 that
    // are sampled below.
    bar.SetHandlePos(0, 0.3f);
    bar.SetHandlePos(1, 0.7f);
    bar.Update(1);
    const QRect g = bar.GetGradientRect();
    const int y = g.top() + 4;
    QImage on = bar.grab().toImage();
    compare_support::Grab(&bar, QStringLiteral("luminance_bar_enabled"));
    // The mask drops the alpha byte, which leaves plain RGB to compare.
    EXPECT_EQ(on.pixel(bar.GetPos(1.0f / 22.0f), y) & 0xFFFFFFu, 0xC000FFu);
    EXPECT_EQ(on.pixel(bar.GetPos(21.0f / 22.0f), y) & 0xFFFFFFu, 0xFFC000u);
    EXPECT_EQ(on.pixel(X(0), y) & 0xFFFFFFu, 0xC00000u);
    // Sampled near the right end, beyond the mark at 21/22, to have a brightness to hold against
    // the disabled bar.
    const int bright = qGray(on.pixel(g.right() - 3, y));

    bar.setEnabled(false);
    bar.Update(0);
    QImage off = bar.grab().toImage();
    compare_support::Grab(&bar, QStringLiteral("luminance_bar_disabled"));
    // Marks and handles are coloured when enabled, so equal channels in these four columns mean
    // that none of them was painted.
    for (int x : {bar.GetPos(1.0f / 22.0f), bar.GetPos(21.0f / 22.0f), X(0), X(1)})
    {
        const QRgb c = off.pixel(x, y);
        EXPECT_EQ(qRed(c), qGreen(c)) << x << " is grey";
        EXPECT_EQ(qGreen(c), qBlue(c)) << x;
    }
    EXPECT_LT(qGray(off.pixel(g.right() - 3, y)), bright - 80) << "dimmed";
    // The pointer is ignored while the bar has no picture.
    CLuminanceLabel blank;
    blank.resize(300, 29);
    blank.show();
    // The press hits the default place of handle 0, which a bar after Update(1) would pick up.
    QTest::mousePress(&blank, Qt::LeftButton, {}, QPoint(blank.GetPos(1.0f / 22.0f), 8));
    EXPECT_EQ(blank.GetActiveHandle(), CLuminanceLabel::iNO_HANDLE);
}
