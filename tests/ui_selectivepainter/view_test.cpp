// The painting view: the zoom model's numbers, mapping, panning, the brush at the cursor, partial
// repaints, the mask laid over the picture, cursors; the window grabbed and looked at.
#include <QPainter>
#include <QPaintEvent>
#include <QSignalSpy>

#include <cmath>

#include "kit/support/HDRCursor.h"
#include "painter_support.h"

namespace view_test
{
using namespace painter_support;
using P = CSePa_Painter;

// Records the rectangles the view repaints.
class CPaintRecorder : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            rects.append(static_cast<QPaintEvent*>(e)->rect());
        return false;
    }
    QVector<QRect> rects;
};

class SePaView : public CPainterFixture
{
protected:
    // A picture of another size for the painter and the view; the masks stay small, as the view's
    // numbers need no mask.
    void UsePicture(int w, int h)
    {
        m_Big = EdgePicture(w, h, w / 2);
        Window()->HandInImages(Helper::SImageMetric(m_Big.data(), Helper::CSize(w, h)),
                               Helper::SImageMetric(m_Big.data(), Helper::CSize(w, h)));
        Masks()->DestroyMasks();
        Masks()->tCreateMasks(Helper::CSize(4, 4));
        Painter()->tInit();
        View()->Update(1);
    }
    std::vector<unsigned short> m_Big;
};

TEST_F(SePaView, FittedAnd1To1NumbersOfALargePicture)
{
    ShowViewAlone(1000, 800);
    UsePicture(4000, 3000);
    EXPECT_EQ(View()->GetPaintingRect(), QRect(0, 25, 1000, 750));
    EXPECT_FLOAT_EQ(View()->GetZoomFactorMax(), 40.0f);
    EXPECT_FLOAT_EQ(View()->SizeToZoomFactor(1.0f), 4.0f);
    EXPECT_FALSE(View()->Is1To1Zoom());
    EXPECT_FLOAT_EQ(View()->GetDisplayScale(), 0.25f);
    View()->OnZoom1To1();
    EXPECT_TRUE(View()->Is1To1Zoom());
    EXPECT_FLOAT_EQ(View()->GetZoomFactor(), 4.0f);
    EXPECT_FLOAT_EQ(View()->GetDisplayScale(), 1.0f);
    EXPECT_EQ(View()->GetPaintingRect().size(), QSize(4000, 3000));
    // The middle of the picture lies in the middle of the view.
    EXPECT_EQ(View()->GetImagePos(Helper::CPoint(500, 400)), Helper::CPoint(2000, 1500));
    // The slider at its middle: 1.1 ^ (L(40) / 2) = the square root of 40.
    View()->SetZoomStrengthRel(0.5f);
    EXPECT_NEAR(View()->GetZoomFactor(), std::sqrt(40.0f), 1e-3f);
    EXPECT_NEAR(View()->GetZoomStrengthRel(), 0.5f, 1e-5f);
}

TEST_F(SePaView, ASmallPictureIs1To1WhenFitted)
{
    ShowViewAlone(1000, 800);
    EXPECT_EQ(View()->GetPaintingRect(), QRect(0, 25, 1000, 750));
    EXPECT_FLOAT_EQ(View()->GetDisplayScale(), 2.5f);
    EXPECT_FLOAT_EQ(View()->SizeToZoomFactor(1.0f), 1.0f);
    EXPECT_TRUE(View()->Is1To1Zoom());
    EXPECT_FLOAT_EQ(View()->GetZoomFactorMax(), 4.0f);
    // Wheel down at fit and up at the maximum keep the factor.
    Wheel(View(), QPoint(500, 400), -120);
    EXPECT_FLOAT_EQ(View()->GetZoomFactor(), 1.0f);
    for (int i = 0; i < 20; ++i)
        Wheel(View(), QPoint(500, 400), 120);
    EXPECT_FLOAT_EQ(View()->GetZoomFactor(), 4.0f);
    Wheel(View(), QPoint(500, 400), 120);
    EXPECT_FLOAT_EQ(View()->GetZoomFactor(), 4.0f);
    // A double click goes back to fit.
    QTest::mouseDClick(View(), Qt::LeftButton, Qt::NoModifier, QPoint(500, 400));
    EXPECT_FLOAT_EQ(View()->GetZoomFactor(), 1.0f);
}

// Without a picture there is no zoom range: the view stays fitted, and fits the picture that comes.
TEST_F(SePaView, ZoomBeforeAPictureKeepsTheViewFitted)
{
    View()->Init();
    ShowViewAlone(1000, 800);
    View()->Init();
    EXPECT_FLOAT_EQ(View()->GetZoomFactorMax(), 0.0f);
    View()->SetZoomParam(QPointF(0.5, 0.5), 3.0f);
    EXPECT_FLOAT_EQ(View()->GetZoomFactor(), 1.0f);
    EXPECT_EQ(View()->GetImagePos(Helper::CPoint(10, 10)), Helper::CPoint(-1, -1));
    Window()->Update(1);
    EXPECT_EQ(View()->GetPaintingRect(), QRect(0, 25, 1000, 750));
}

TEST_F(SePaView, ZoomingOutFromTheRightEdgeLeavesNoEmptyMargin)
{
    ShowViewAlone(1000, 800);
    View()->SetZoomParam(QPointF(1.0, 0.5), View()->GetZoomFactorMax());
    const QRect s = View()->iSafeContentsRect();
    EXPECT_EQ(View()->GetPaintingRect().right(), s.right());
    while (View()->GetZoomFactor() > 1.0f)
    {
        Wheel(View(), QPoint(900, 400), -120);
        const QRect p = View()->GetPaintingRect();
        if (p.width() > s.width())
        {
            EXPECT_LE(p.left(), s.left());
            EXPECT_GE(p.right(), s.right());
        }
        if (p.height() > s.height())
        {
            EXPECT_LE(p.top(), s.top());
            EXPECT_GE(p.bottom(), s.bottom());
        }
    }
    EXPECT_EQ(View()->GetPaintingRect(), QRect(0, 25, 1000, 750));
}

TEST_F(SePaView, PressesMappingAndTheLastColumn)
{
    ShowViewAlone(1000, 800);
    Painter()->SetActive(P::eADD);
    QSignalSpy flags(View(), &CSePa_Image::SigUpdate);
    // In the margin above the picture: no block, flags 0.
    QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, QPoint(500, 10));
    EXPECT_EQ(Painter()->GetOpenBlock(), P::eBLOCK_NONE);
    ASSERT_EQ(flags.count(), 1);
    EXPECT_EQ(flags.at(0).at(0).toUInt(), 0u);
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, QPoint(500, 10));
    EXPECT_EQ(View()->GetImagePos(Helper::CPoint(999, 400)).x(), kW - 1);
    EXPECT_EQ(View()->GetImagePos(Helper::CPoint(0, 25)), Helper::CPoint(0, 0));
    EXPECT_EQ(View()->GetImagePos(Helper::CPoint(999, 799)), Helper::CPoint(kW - 1, kH - 1));
    View()->SetZoomParam(QPointF(1.0, 1.0), View()->GetZoomFactorMax());
    EXPECT_EQ(View()->GetImagePos(Helper::CPoint(999, 799)), Helper::CPoint(kW - 1, kH - 1));
    EXPECT_EQ(View()->GetImagePos(Helper::CPoint(-1, 5)), Helper::CPoint(-1, -1));
}

TEST_F(SePaView, ContextDragShowsTheSourceAndPans)
{
    ShowViewAlone(1000, 800);
    SetBrushSize(40);
    Painter()->SetActive(P::eADD);
    Masks()->GetSelectedMaskParam()->bActive = true;
    // A stroke so that the result differs from the source.
    Move(View(), QPoint(250, 400));
    QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 400));
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 400));
    const QRgb painted = View()->GetImage().pixel(100, 150);
    View()->SetZoomParam(QPointF(0.5, 0.5), 3.0f);

    QSignalSpy flags(View(), &CSePa_Image::SigUpdate);
    const QPoint from(500, 400);
    Move(View(), from);
    QTest::mousePress(View(), Qt::RightButton, Qt::NoModifier, from);
    EXPECT_TRUE(View()->IsShowingOriginal());
    EXPECT_NE(View()->GetImage().pixel(100, 150), painted);
    const QPointF centre = View()->GetZoomCenterRel();
    // Two pixels each way is not yet away; three are.
    Move(View(), from + QPoint(2, 2), Qt::RightButton);
    EXPECT_FALSE(View()->IsPannedAway());
    Move(View(), from + QPoint(3, 0), Qt::RightButton);
    EXPECT_TRUE(View()->IsPannedAway());
    Move(View(), from + QPoint(120, 60), Qt::RightButton);
    EXPECT_LT(View()->GetZoomCenterRel().x(), centre.x());
    EXPECT_LT(View()->GetZoomCenterRel().y(), centre.y());
    flags.clear();
    QTest::mouseRelease(View(), Qt::RightButton, Qt::NoModifier, from + QPoint(120, 60));
    ASSERT_GE(flags.count(), 1);
    EXPECT_EQ(flags.at(0).at(0).toUInt(), 5u);
    EXPECT_FALSE(View()->IsShowingOriginal());
    EXPECT_FALSE(View()->IsPannedAway());
    EXPECT_EQ(View()->GetImage().pixel(100, 150), painted);
}

TEST_F(SePaView, TheBrushFollowsTheEdgeWhilePaintingAndGoesOnLeaving)
{
    ShowViewAlone(1000, 800);
    SetBrushSize(20);
    Painter()->SetActive(P::eADD);
    Move(View(), QPoint(500, 400));
    EXPECT_EQ(View()->GetBrushPosition(), Helper::CPoint(500, 400));
    Leave(View());
    EXPECT_EQ(View()->GetBrushPosition(), Helper::CPoint(-1, -1));

    Move(View(), QPoint(900, 400));
    QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, QPoint(900, 400));
    Move(View(), QPoint(1200, 900), Qt::LeftButton);
    EXPECT_EQ(View()->GetBrushPosition(), Helper::CPoint(999, 774));
    Leave(View());
    EXPECT_EQ(View()->GetBrushPosition(), Helper::CPoint(999, 774));
    EXPECT_TRUE(Painter()->GetBrush().IsValid());
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, QPoint(1200, 900));
    EXPECT_EQ(Painter()->GetOpenBlock(), P::eBLOCK_NONE);
    EXPECT_GT(MaskAt(kW - 1, kH - 1), 0);
}

TEST_F(SePaView, AMoveRepaintsOnlyTheBrushSquares)
{
    ShowViewAlone(1000, 800);
    SetBrushSize(20);
    Painter()->SetActive(P::eADD);
    CPaintRecorder recorder;
    View()->installEventFilter(&recorder);
    QSignalSpy flags(View(), &CSePa_Image::SigUpdate);
    Move(View(), QPoint(300, 300));
    Move(View(), QPoint(340, 320));
    ASSERT_EQ(flags.count(), 2);
    EXPECT_EQ(flags.at(1).at(0).toUInt(), 20u);
    // Squares of (20 + 40) x 2.5 = 150 pixels around each brush position, grown by 2.
    const QRect expected = QRect(300 - 75, 300 - 75, 150, 150)
                               .adjusted(-2, -2, 2, 2)
                               .united(QRect(340 - 75, 320 - 75, 150, 150).adjusted(-2, -2, 2, 2));
    ASSERT_FALSE(recorder.rects.isEmpty());
    EXPECT_EQ(recorder.rects.last(), expected);
    EXPECT_EQ(View()->GetPartialRepaintRegion(), expected);

    // In pick mode a move rebuilds the overlay.
    Painter()->SetActive(P::ePICK);
    Param()->SetToleranceRel(0.3f);
    flags.clear();
    Move(View(), QPoint(100, 300));
    ASSERT_EQ(flags.count(), 1);
    EXPECT_EQ(flags.at(0).at(0).toUInt(), 8u);
    EXPECT_GT(Masks()->AccessOverlayMask()->Data()[110 * kW + 40], 60000);
    EXPECT_FALSE(Masks()->GetOverlayMaskImage().isNull());
    View()->removeEventFilter(&recorder);
}

TEST_F(SePaView, TheMaskIsLaidOverOnlyAtThePicturesSize)
{
    ShowViewAlone(400, 300);
    // A full mask in white at opacity 0.5 over the dark half.
    std::fill(Mask()->Data(), Mask()->Data() + Mask()->SampleCount(), 65535);
    Masks()->RefreshSelectedMaskImage();
    Window()->SetMaskOpacity(0.5f);
    Window()->Update(0);
    const QImage shown = View()->grab().toImage();
    const QColor under = QColor(View()->GetImage().pixel(20, 20));
    const QColor over = shown.pixelColor(20, 20);
    EXPECT_NEAR(over.red(), (under.red() + 255) / 2, 3);
    // A picture of another size: the mask isn't drawn.
    UsePicture(kW / 2, kH / 2);
    const QImage other = View()->grab().toImage();
    EXPECT_EQ(other.pixelColor(20, 20), QColor(View()->GetImage().pixel(10, 10)));
}

TEST_F(SePaView, PipetteAndFillCursorsAreSetAndRestoredOnce)
{
    // The cursors from their pictures, as the program starts with them, so that pipette and fill differ.
    HDRCursor::Init();
    ASSERT_FALSE(HDRCursor::Pipette == HDRCursor::Fill);
    ShowViewAlone(1000, 800);
    Painter()->SetActive(P::ePICK);
    testing::internal::CaptureStdout();
    Move(View(), QPoint(400, 400));
    Move(View(), QPoint(420, 400));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(*QApplication::overrideCursor(), HDRCursor::Pipette);
    Painter()->SetActive(P::eFILL);
    Move(View(), QPoint(430, 400));
    EXPECT_EQ(*QApplication::overrideCursor(), HDRCursor::Fill);
    // Out of the view, as the system sends it: the cursor is elsewhere when the view hears of it.
    QCursor::setPos(View()->mapToGlobal(QPoint(1200, 400)));
    Leave(View());
    Leave(View());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(CountLines(out, "CSePa_Image::UpdateCursor() -> Cursor set."), 1) << out;
    EXPECT_EQ(CountLines(out, "CSePa_Image::UpdateCursor() -> Cursor changed."), 1) << out;
    EXPECT_EQ(CountLines(out, "CSePa_Image::UpdateCursor() -> Cursor restored."), 1) << out;
}

// The window after a stroke, in pick mode with its overlay, and zoomed in.
TEST_F(SePaView, WindowPictures)
{
    window_grab_support::UseProgramIcons();
    ShowWindow();
    CSePa_Image* v = View();
    const QRect r = v->GetPaintingRect();
    ASSERT_FALSE(r.isEmpty());
    SetBrushSize(30);
    Painter()->SetActive(P::eADD);
    const QPoint a = r.topLeft() + QPoint(r.width() / 4, r.height() / 3);
    const QPoint b = r.topLeft() + QPoint(r.width() * 3 / 4, r.height() * 2 / 3);
    Move(v, a);
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, a);
    for (int i = 1; i <= 20; ++i)
        Move(v, a + (b - a) * i / 20, Qt::LeftButton);
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, b);
    Move(v, b + QPoint(0, 40));
    window_grab_support::GrabInto(QStringLiteral("selectivepainter"), Window(),
                                  QStringLiteral("after_stroke"));

    Painter()->SetActive(P::ePICK);
    Param()->SetToleranceRel(0.2f);
    Move(v, r.topLeft() + QPoint(r.width() * 3 / 4, r.height() / 5));
    window_grab_support::GrabInto(QStringLiteral("selectivepainter"), Window(),
                                  QStringLiteral("pick_overlay"));

    Painter()->SetActive(P::eADD);
    v->SetZoomParam(QPointF(0.5, 0.5), v->SizeToZoomFactor(4.0f));
    Move(v, v->rect().center());
    window_grab_support::GrabInto(QStringLiteral("selectivepainter"), Window(), QStringLiteral("zoomed_in"));
    EXPECT_GT(v->GetDisplayScale(), 3.5f);
}
} // namespace view_test
