// The parts of the RAW adjustment window inside a shown window: the controls panel (groups, marks,
// selection, grid, pipette colour, group reset), the preview (zoom, indicator, mouse) and the strip
// with the selector and the view options.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "exposure/CRawModuleValueContainer.h"
#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "sampling/MP_scalepicture.h"
#include "sampling/MP_zoom.h"
#include "rawwindow_support.h"
#include "theme/HDRTheme.h"
#include "windows/raw/CRawModuleWidgets.h"

using namespace RawWindowTest;

namespace
{
int GroupOf(SRawModuleData::EValueFloat e)
{
    return RawAdjustUiTest::SliderOf(e).iGroup;
}

TEST(RawPreviewZoom, MaximumAndStrengthArePureFunctions)
{
    EXPECT_FLOAT_EQ(RawModuleZoom::FactorMax(QSizeF(1200, 800), QSizeF(6000, 4000)), 50.0f);
    EXPECT_NEAR(RawModuleZoom::FromStrengthRel(0.5f, 50.0f), 7.07f, 0.01f);
    EXPECT_NEAR(RawModuleZoom::StrengthRel(RawModuleZoom::FromStrengthRel(0.3f, 50.0f), 50.0f), 0.3f, 1e-4f);
    // A small picture still allows 1; nothing for an empty view or pixmap.
    EXPECT_FLOAT_EQ(RawModuleZoom::FactorMax(QSizeF(1200, 800), QSizeF(60, 40)), 1.0f);
    EXPECT_FLOAT_EQ(RawModuleZoom::FactorMax(QSizeF(0, 800), QSizeF(60, 40)), 0.0f);
    EXPECT_FLOAT_EQ(RawModuleZoom::FactorMax(QSizeF(100, 80), QSizeF()), 0.0f);
    EXPECT_FLOAT_EQ(RawModuleZoom::StrengthRel(1.0f, 1.0f), 0.0f);
}

using RawPanel = CWindowFixture;

TEST_F(RawPanel, GroupsMarksSelectionAndGaps)
{
    MakeSeries(1, 0);
    RunShow(
        [&](CRawModule* win)
        {
            CRawModuleControls* panel = win->m_pControls;
            ASSERT_EQ(panel->m_aGroups.size(), 9);
            // A default record: every group closed, unmarked, its default button off.
            for (CRawModuleGroup* g : panel->m_aGroups)
            {
                SCOPED_TRACE(g->m_iGroup);
                EXPECT_FALSE(g->IsOpened());
                EXPECT_FALSE(g->m_bModified);
                EXPECT_FALSE(panel->GroupDefaultButton(g->m_iGroup)->isEnabled());
            }
            // Gaps above the groups.
            for (CRawModuleGroup* g : panel->m_aGroups)
                EXPECT_EQ(panel->GroupSpacer(g->m_iGroup)->height(), g->m_iGroup == 0   ? 0
                                                                     : g->m_iGroup == 9 ? 16
                                                                                        : 6)
                    << g->m_iGroup;

            // A profile that changes only the contrast opens its group alone.
            const int exposure = GroupOf(SRawModuleData::eEXPOSE_CONTRAST);
            EXPECT_EQ(CRawModuleValueContainer::sGetGroupName(exposure), QStringLiteral("Belichtung"));
            SRawModuleData profile = panel->DefaultData();
            profile.SetValue(SRawModuleData::eEXPOSE_CONTRAST, 0.9f);
            win->m_pProfileControls->m_sProfile.m_sData = profile;
            emit win->m_pProfileControls->SigProfileDataSet(true, true);
            WaitIdle(win);
            for (CRawModuleGroup* g : panel->m_aGroups)
            {
                SCOPED_TRACE(g->m_iGroup);
                EXPECT_EQ(g->IsOpened(), g->m_iGroup == exposure);
                EXPECT_EQ(g->m_bModified, g->m_iGroup == exposure);
                EXPECT_EQ(panel->GroupDefaultButton(g->m_iGroup)->isEnabled(), g->m_iGroup == exposure);
            }
            // The selector frames that group's button only, never "all".
            for (CRawModuleGroupButton* b : win->m_pSelector->m_aButtons)
                EXPECT_EQ(!b->styleSheet().isEmpty(), b->m_iGroup == exposure) << b->m_iGroup;

            // "Verzeichnung" alone: the others and every gap hidden, it open without arrow.
            QTest::mousePress(win->m_pSelector->Button(7), Qt::LeftButton);
            QTest::mouseRelease(win->m_pSelector->Button(7), Qt::LeftButton);
            WaitIdle(win);
            for (CRawModuleGroup* g : panel->m_aGroups)
            {
                SCOPED_TRACE(g->m_iGroup);
                EXPECT_EQ(g->isVisible(), g->m_iGroup == 7);
                EXPECT_FALSE(panel->GroupSpacer(g->m_iGroup)->isVisible());
            }
            EXPECT_FALSE(panel->Group(7)->m_bCollapseEnabled);
            EXPECT_FALSE(panel->Group(7)->m_pArrowLabel->isVisible());
            // All groups again: collapsing back, exactly the modified group open.
            QTest::mousePress(win->m_pSelector->Button(-1), Qt::LeftButton);
            QTest::mouseRelease(win->m_pSelector->Button(-1), Qt::LeftButton);
            WaitIdle(win);
            for (CRawModuleGroup* g : panel->m_aGroups)
            {
                SCOPED_TRACE(g->m_iGroup);
                EXPECT_TRUE(g->isVisible());
                EXPECT_TRUE(g->m_bCollapseEnabled);
                EXPECT_EQ(g->IsOpened(), g->m_iGroup == exposure);
            }
            win->done(QDialog::Rejected);
        });
}

TEST_F(RawPanel, GridFollowsTheDistortionGroup)
{
    MakeSeries(1, 0);
    RunShow(
        [&](CRawModule* win)
        {
            CRawModuleControls* panel = win->m_pControls;
            CRawModuleGroup* distortion = panel->Group(7);
            ASSERT_NE(distortion, nullptr);
            // Grid off: opening and closing print nothing.
            testing::internal::CaptureStdout();
            QTest::mouseClick(distortion->m_pHeader, Qt::LeftButton);
            QTest::mouseClick(distortion->m_pHeader, Qt::LeftButton);
            EXPECT_EQ(testing::internal::GetCapturedStdout().find("Redraw grid"), std::string::npos);
            // Grid on while the group is closed: not drawn.
            panel->OnGridEnable(true);
            WaitIdle(win);
            win->m_pImage->repaint();
            EXPECT_FALSE(panel->IsGridEnabled());
            EXPECT_FALSE(win->m_pImage->GridDrawn());
            // Opening the group prints the redraw line and draws the grid; closing takes it away.
            testing::internal::CaptureStdout();
            QTest::mouseClick(distortion->m_pHeader, Qt::LeftButton);
            win->m_pImage->repaint();
            EXPECT_NE(testing::internal::GetCapturedStdout().find(
                          "CRawModuleControls::OnCollapseGroup -> Redraw grid.\n"),
                      std::string::npos);
            EXPECT_TRUE(win->m_pImage->GridDrawn());
            EXPECT_TRUE(Grab(win->m_pImage, "raw_window_grid.png"));
            testing::internal::CaptureStdout();
            QTest::mouseClick(distortion->m_pHeader, Qt::LeftButton);
            win->m_pImage->repaint();
            EXPECT_NE(testing::internal::GetCapturedStdout().find("Redraw grid"), std::string::npos);
            EXPECT_FALSE(win->m_pImage->GridDrawn());
            win->done(QDialog::Rejected);
        });
}

TEST_F(RawPanel, PipetteColourGroupResetAndUnchangedRelease)
{
    MakeSeries(1, 0);
    RunShow(
        [&](CRawModule* win)
        {
            CRawModuleControls* panel = win->m_pControls;
            panel->Group(0)->Collapse(true);
            const CRawModuleSpinBoxDescContainer& boxes = win->m_pValueContainer->m_sSpinBoxes;
            emit win->m_pImage->SigSetColor(QColor(255, 128, 0));
            WaitIdle(win);
            EXPECT_FLOAT_EQ(win->m_sData.GetValue(boxes.Get(0).eValue), 1.0f);
            EXPECT_NEAR(win->m_sData.GetValue(boxes.Get(1).eValue), 0.50196f, 1e-5f);
            EXPECT_FLOAT_EQ(win->m_sData.GetValue(boxes.Get(2).eValue), 0.0f);
            ASSERT_EQ(panel->m_aSpinBoxes.size(), 3);
            EXPECT_EQ(panel->m_aSpinBoxes[0]->GetValue(), 255);
            EXPECT_EQ(panel->m_aSpinBoxes[1]->GetValue(), 128);
            EXPECT_EQ(panel->m_aSpinBoxes[2]->GetValue(), 0);
            EXPECT_TRUE(panel->m_pResetColorButton->isEnabled());

            // The white-balance group back to its defaults, question off.
            win->m_sData.SetValue(SRawModuleData::eWHITEBALANCE_TEMPERATURE, 0.9f);
            testing::internal::CaptureStdout();
            QTest::mouseClick(panel->GroupDefaultButton(0), Qt::LeftButton);
            const std::string out = testing::internal::GetCapturedStdout();
            EXPECT_NE(out.find("CRawModuleControls::OnGroupDefaults: 0\n"
                               "CRawModuleControls::OnGroupDefaults() -> Security query suppressed.\n"),
                      std::string::npos)
                << out;
            const SRawModuleData& d = panel->DefaultData();
            for (SRawModuleData::EValueFloat e :
                 {SRawModuleData::eWHITEBALANCE_TEMPERATURE, boxes.Get(0).eValue, boxes.Get(1).eValue,
                  boxes.Get(2).eValue})
                EXPECT_FLOAT_EQ(win->m_sData.GetValue(e), d.GetValue(e)) << e;
            WaitIdle(win);

            // A slider that finishes where it stood sends nothing.
            QSignalSpy updates(panel, &CRawModuleControls::SigUpdate);
            emit panel->m_aSliders[0]->SigControlFinished();
            EXPECT_EQ(updates.count(), 0);
            // A moved one sends 7.
            panel->m_aSliders[0]->SetValueFloat(0.33f, true);
            emit panel->m_aSliders[0]->SigControlFinished();
            ASSERT_EQ(updates.count(), 1);
            EXPECT_EQ(updates[0][0].toUInt(), 7u);
            WaitIdle(win);
            win->done(QDialog::Rejected);
        });
}

using RawPreview = CWindowFixture;

TEST_F(RawPreview, IndicatorOnlyForLongCalculations)
{
    MakeSeries(1, 0);
    RunShow(
        [&](CRawModule* win)
        {
            // A quick calculation never shows the indicator.
            bool shown = false;
            win->m_sData.SetValue(SRawModuleData::eEXPOSE_CONTRAST, 0.6f);
            win->Update(1);
            while (win->m_pImage->NeedsCalc())
            {
                shown = shown || win->m_pImage->IsShowingProgress();
                QApplication::processEvents(QEventLoop::AllEvents, 5);
            }
            EXPECT_FALSE(shown);
            // A held one shows the dots after 500 ms.
            Hold(true);
            win->m_sData.SetValue(SRawModuleData::eEXPOSE_CONTRAST, 0.65f);
            win->Update(1);
            EXPECT_TRUE(WaitFor([&] { return win->m_pImage->IsShowingProgress(); }, 3000));
            EXPECT_TRUE(win->m_pImage->IsCalculating());
            EXPECT_TRUE(Grab(win->m_pImage, "raw_window_progress.png"));
            Hold(false);
            EXPECT_TRUE(WaitIdle(win));
            EXPECT_FALSE(win->m_pImage->IsShowingProgress());
            win->done(QDialog::Rejected);
        });
}

TEST_F(RawPreview, WheelDoubleClickRightButtonAndPipette)
{
    MakeSeries(1, 0);
    RunShow(
        [&](CRawModule* win)
        {
            CRawModuleImage* image = win->m_pImage;
            image->repaint();
            const QRectF r = image->ImageRect();
            ASSERT_TRUE(r.isValid());
            const QPoint centre = r.center().toPoint();
            // Delta 0 zooms in; the wheel does nothing in pipette mode.
            image->OnWheel(0);
            EXPECT_NEAR(image->ZoomFactor(), 1.1f, 1e-5f);
            image->SetZoomFactor(1.0f);
            emit win->m_pControls->SigPipette(true);
            ASSERT_EQ(image->Mode(), 2);
            QWheelEvent wheel(QPointF(centre), image->mapToGlobal(QPointF(centre)), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(image, &wheel);
            EXPECT_FLOAT_EQ(image->ZoomFactor(), 1.0f);
            // Nor while panning (the left button held on the picture).
            emit win->m_pImage->SigPipette(false);
            ASSERT_EQ(image->Mode(), 0);
            QTest::mousePress(image, Qt::LeftButton, Qt::NoModifier, centre);
            ASSERT_EQ(image->Mode(), 1);
            QApplication::sendEvent(image, &wheel);
            EXPECT_FLOAT_EQ(image->ZoomFactor(), 1.0f);
            QTest::mouseRelease(image, Qt::LeftButton, Qt::NoModifier, centre);
            EXPECT_EQ(image->Mode(), 0);
            emit win->m_pControls->SigPipette(true);
            ASSERT_EQ(image->Mode(), 2);

            // A pipette click on the image picks the colour there and leaves pipette mode.
            QSignalSpy colours(image, &CRawModuleImage::SigSetColor);
            QTest::mouseClick(image, Qt::LeftButton, Qt::NoModifier, centre);
            ASSERT_EQ(colours.count(), 1);
            EXPECT_EQ(image->Mode(), 0);
            EXPECT_FALSE(win->m_pControls->m_pPipetteButton->isChecked());
            // The picked colour is developed; then input is free again.
            EXPECT_TRUE(WaitIdle(win));
            EXPECT_FALSE(win->ControlsDisabled());
            // A press elsewhere leaves pipette mode without a colour.
            QTest::mouseClick(win->m_pControls->m_pPipetteButton, Qt::LeftButton);
            ASSERT_EQ(image->Mode(), 2);
            QTest::mousePress(win->m_pApplyButton, Qt::LeftButton);
            QTest::mouseRelease(win->m_pApplyButton, Qt::LeftButton);
            EXPECT_EQ(image->Mode(), 0);
            EXPECT_EQ(colours.count(), 1);
            EXPECT_FALSE(win->ControlsDisabled());
            EXPECT_TRUE(win->isVisible());

            // Double-click at zoom 1: 100 % around the pointer; again: fitted.
            QTest::mouseDClick(image, Qt::LeftButton, Qt::NoModifier, centre);
            const QSize pm = image->pixmap().size();
            const QSizeF view = image->fSafeContentsRect().size();
            EXPECT_FLOAT_EQ(image->ZoomFactor(),
                            std::max(1.0f, std::max(static_cast<float>(pm.width() / view.width()),
                                                    static_cast<float>(pm.height() / view.height()))));
            image->SetZoomFactor(2.0f);
            QTest::mouseDClick(image, Qt::LeftButton, Qt::NoModifier, centre);
            EXPECT_FLOAT_EQ(image->ZoomFactor(), 1.0f);

            // The right button shows the source while held.
            EXPECT_EQ(image->Mode(), 0);
            QTest::mousePress(image, Qt::RightButton, Qt::NoModifier, centre);
            EXPECT_EQ(image->ShownImage(), 1);
            QTest::mouseRelease(image, Qt::RightButton, Qt::NoModifier, centre);
            EXPECT_EQ(image->ShownImage(), 2);
            win->done(QDialog::Rejected);
        });
}

using RawStrip = CWindowFixture;

TEST_F(RawStrip, EntriesMasterFrameClickAndOptions)
{
    MakeSeries(3, 2);
    m_vExposures[1]->m_strFileName =
        QStringLiteral("a_really_long_exposure_file_name_of_the_street_bracket_0001.tif");
    RunShow(
        [&](CRawModule* win)
        {
            CRawModuleExposureSeries* strip = win->m_pExposureSeries;
            ASSERT_EQ(strip->GetNumExposures(), 3);
            EXPECT_TRUE(strip->isVisible());
            EXPECT_TRUE(strip->Exposure(0)->m_pMasterLabel->isVisible());
            EXPECT_FALSE(strip->Exposure(1)->m_pMasterLabel->isVisible());
            EXPECT_EQ(strip->GetSelectedExposureIdx(), 0);
            // Every visible thumbnail was calculated, in strip order, at the reduced size.
            unsigned mw = 0;
            unsigned mh = 0;
            CExposureSeries::CalcRAWAdjustMinimumSize(200, 150, &mw, &mh);
            for (int i = 0; i < 3; ++i)
                EXPECT_FALSE(strip->Exposure(i)->m_pLabel->pixmap().isNull()) << i;
            EXPECT_EQ(strip->Exposure(2)->m_pLabel->pixmap().size(), QSize(int(mw), int(mh)));
            // The long name is cut in the middle, whole in the tooltip.
            EXPECT_TRUE(strip->Exposure(1)->title().contains(QStringLiteral("...")));
            EXPECT_TRUE(strip->Exposure(1)->toolTip().contains(m_vExposures[1]->m_strFileName));

            // The selection frame by pixels: insets 1 and 2 in the selection colour, 0 and 3 dark.
            const auto frameAt = [&](int idx)
            {
                const QImage img = strip->Exposure(idx)->m_pLabel->grab().toImage();
                bool ok = false;
                const QColor select = QColor::fromRgb(
                    Theme::ResolveCurrent(QStringLiteral("STYLE_SELECTCOLOR")).toUInt(&ok, 16));
                const QRect cr = strip->Exposure(idx)->m_pLabel->contentsRect();
                const int y = cr.center().y();
                return ok && QColor(img.pixel(cr.left(), y)) == QColor(0x2E, 0x2E, 0x2E) &&
                       QColor(img.pixel(cr.left() + 1, y)) == select &&
                       QColor(img.pixel(cr.left() + 2, y)) == select &&
                       QColor(img.pixel(cr.left() + 3, y)) == QColor(0x2E, 0x2E, 0x2E);
            };
            EXPECT_TRUE(frameAt(0));
            EXPECT_FALSE(frameAt(1));

            // A click moves the frame and recalculates the preview alone.
            const qint64 thumb0 = strip->Exposure(0)->m_pLabel->pixmap().cacheKey();
            QTest::mouseClick(strip->Exposure(1), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            EXPECT_EQ(strip->GetSelectedExposureIdx(), 1);
            EXPECT_TRUE(WaitIdle(win));
            EXPECT_EQ(win->m_pImage->CalcIdx(), 1);
            EXPECT_EQ(strip->Exposure(0)->m_pLabel->pixmap().cacheKey(), thumb0);
            EXPECT_TRUE(frameAt(1));
            EXPECT_FALSE(frameAt(0));
            EXPECT_TRUE(Grab(win, "raw_window_strip.png"));

            // Preview mode off: the full-size picture at 100 % around the centre; on: fitted.
            QTest::mouseClick(win->m_pOptions->m_pPreviewModeButton, Qt::LeftButton);
            EXPECT_FALSE(win->m_pOptions->m_bPreviewMode);
            EXPECT_TRUE(WaitIdle(win));
            EXPECT_EQ(win->m_pImage->pixmap().size(), QSize(400, 300));
            const QSizeF view = win->m_pImage->fSafeContentsRect().size();
            EXPECT_FLOAT_EQ(win->m_pImage->ZoomFactor(),
                            std::max(1.0f, std::max(float(400 / view.width()), float(300 / view.height()))));
            EXPECT_EQ(win->m_pImage->Center(), QPointF(0.5, 0.5));
            QTest::mouseClick(win->m_pOptions->m_pPreviewModeButton, Qt::LeftButton);
            EXPECT_TRUE(WaitIdle(win));
            EXPECT_EQ(win->m_pImage->pixmap().size(), QSize(200, 150));
            EXPECT_FLOAT_EQ(win->m_pImage->ZoomFactor(), 1.0f);
            win->done(QDialog::Rejected);
        });
}

TEST_F(RawStrip, OneExposureHidesTheStrip)
{
    MakeSeries(1, 0);
    RunShow(
        [&](CRawModule* win)
        {
            EXPECT_EQ(win->m_pExposureSeries->GetNumExposures(), 1);
            EXPECT_FALSE(win->m_pExposureSeries->isVisible());
            EXPECT_FALSE(win->m_pImage->pixmap().isNull());
            win->done(QDialog::Rejected);
        });
}
} // namespace

namespace
{
TEST_F(RawStrip, OnlyVisibleThumbnailsCalculateAndAScrollStartsTheNext)
{
    MakeSeries(8, 0);
    RunShow(
        [&](CRawModule* win)
        {
            CRawModuleExposureSeries* strip = win->m_pExposureSeries;
            ASSERT_EQ(strip->GetNumExposures(), 8);
            // Let every waiting, visible thumbnail have its turn.
            WaitFor([&] { return !CRawModuleLabel::g_pCalcThread && !win->m_pImage->NeedsCalc(); });
            QApplication::processEvents();
            int firstWaiting = -1;
            for (int i = 0; i < 8; ++i)
            {
                CRawModuleExposureLabel* label = strip->Exposure(i)->m_pLabel;
                const bool visible = !label->visibleRegion().isEmpty();
                SCOPED_TRACE(i);
                // Visible ones are done, hidden ones wait; the done ones come first (strip order).
                EXPECT_EQ(label->NeedsCalc(), !visible);
                if (label->NeedsCalc() && firstWaiting < 0)
                    firstWaiting = i;
                if (firstWaiting >= 0)
                {
                    EXPECT_TRUE(label->NeedsCalc());
                }
            }
            ASSERT_GT(firstWaiting, 0) << "the strip shows every entry: nothing to scroll to";
            // Scrolling to the end starts the waiting ones that came into view.
            strip->verticalScrollBar()->setValue(strip->verticalScrollBar()->maximum());
            EXPECT_TRUE(WaitFor([&] { return !strip->Exposure(7)->NeedsCalc(); }));
            EXPECT_FALSE(strip->Exposure(7)->m_pLabel->pixmap().isNull());
            EXPECT_TRUE(WaitIdle(win));
            win->done(QDialog::Rejected);
        });
}
} // namespace

namespace
{
// The indicator's lit dot, read back from a grab: white at its centre while its neighbour is black.
// R is the radius of the dots' circle around the contents' centre.
bool LitDotDrawn(CRawModuleLabel* label, double R)
{
    const QImage img = label->grab().toImage();
    const QRect cr = label->contentsRect();
    const QPointF c(cr.x() + 0.5 * cr.width(), cr.y() + 0.5 * cr.height());
    const auto at = [&](int i)
    {
        const double a = i * 22.5 * M_PI / 180.0;
        const QPoint p(static_cast<int>(std::floor(c.x() + R * std::cos(a))),
                       static_cast<int>(std::floor(c.y() - R * std::sin(a))));
        return img.rect().contains(p) ? QColor(img.pixel(p)) : QColor();
    };
    const int step = label->ProgressStep();
    return at(step) == QColor(Qt::white) && at((step + 1) % 16) == QColor(Qt::black);
}

// A pixel of the preview's ring (radius 28 around the ring's centre), the angle counted
// counter-clockwise from the right.
QColor RingPixel(CRawModuleImage* image, double degrees)
{
    const QImage img = image->grab().toImage();
    const QRect cr = image->contentsRect();
    const QPointF c((cr.left() + cr.right()) / 2 + 1, (cr.top() + cr.bottom()) / 2 + 1);
    const double a = degrees * M_PI / 180.0;
    return QColor(img.pixel(QPointF(c.x() + 28 * std::cos(a), c.y() - 28 * std::sin(a)).toPoint()));
}

TEST_F(RawPreview, RingFollowsTheProgressAndSmallViewsShowNoIndicator)
{
    MakeSeries(3, 0);
    RunShow(
        [&](CRawModule* win)
        {
            CRawModuleImage* image = win->m_pImage;
            CRawModuleExposureLabel* thumb = win->m_pExposureSeries->Exposure(1)->m_pLabel;
            // The preview is held in its calculation; the thumbnails wait behind it.
            Hold(true);
            win->m_sData.SetValue(SRawModuleData::eEXPOSE_CONTRAST, 0.7f);
            win->Update(3);
            ASSERT_TRUE(WaitFor(HeldInKernel));
            ASSERT_TRUE(
                WaitFor([&] { return image->IsShowingProgress() && thumb->IsShowingProgress(); }, 3000));
            EXPECT_TRUE(image->IsCalculating());
            EXPECT_TRUE(thumb->NeedsCalc());
            EXPECT_FALSE(thumb->IsCalculating());
            EXPECT_TRUE(LitDotDrawn(image, 40));
            EXPECT_TRUE(LitDotDrawn(thumb, 24));

            // The ring's white arc grows clockwise from the top with the engine's progress.
            MP_UI_SetGlobalCalculationProgress(0.25f);
            EXPECT_EQ(RingPixel(image, 45), QColor(Qt::white));
            EXPECT_EQ(RingPixel(image, 225), QColor(Qt::black));
            EXPECT_EQ(RingPixel(image, 135), QColor(Qt::black));
            MP_UI_SetGlobalCalculationProgress(0.75f);
            EXPECT_EQ(RingPixel(image, 45), QColor(Qt::white));
            EXPECT_EQ(RingPixel(image, 225), QColor(Qt::white));
            EXPECT_EQ(RingPixel(image, 135), QColor(Qt::black));
            EXPECT_TRUE(Grab(image, "raw_window_ring.png"));
            // A waiting thumbnail has the dots only: where its ring would lie the picture shows.
            {
                const QImage img = thumb->grab().toImage();
                const QRect cr = thumb->contentsRect();
                const QPoint p((cr.left() + cr.right()) / 2 + 1 + 8, (cr.top() + cr.bottom()) / 2 + 1 - 8);
                EXPECT_NE(QColor(img.pixel(p)), QColor(Qt::white));
                EXPECT_NE(QColor(img.pixel(p)), QColor(Qt::black));
            }

            // Views whose shorter side is below 2 (R + r) show none: 90 px for the preview, 54 for a
            // thumbnail.
            const struct
            {
                CRawModuleLabel* label;
                int side;
                double R;
                bool shown;
            } sizes[] = {
                {image, 89, 40, false}, {image, 90, 40, true}, {thumb, 53, 24, false}, {thumb, 54, 24, true}};
            for (const auto& s : sizes)
            {
                SCOPED_TRACE(s.side);
                const QSize kept = s.label->size();
                s.label->setFixedSize(s.side, 200);
                ASSERT_EQ(s.label->contentsRect().width(), s.side);
                EXPECT_EQ(LitDotDrawn(s.label, s.R), s.shown);
                s.label->setMinimumSize(0, 0);
                s.label->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
                s.label->setFixedSize(kept);
            }
            thumb->setFixedSize(160, 120);
            image->setMinimumSize(0, 0);
            image->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            Hold(false);
            EXPECT_TRUE(WaitIdle(win));
            win->done(QDialog::Rejected);
        });
}

TEST_F(RawStrip, LongNamesAreCutInTheMiddleToTheEntrysWidth)
{
    MakeSeries(3, 0);
    const QString name = QStringLiteral("a_really_long_exposure_file_name_of_the_street_bracket_0001.tif");
    m_vExposures[1]->m_strFileName = name;
    RunShow(
        [&](CRawModule* win)
        {
            CRawModuleExposure* entry = win->m_pExposureSeries->Exposure(1);
            const auto check = [&](const QString& title)
            {
                // It fits the entry, keeps both ends and is cut in the middle.
                EXPECT_LE(QFontMetrics(entry->font()).horizontalAdvance(title), entry->width());
                const int cut = title.indexOf(QStringLiteral("..."));
                ASSERT_GT(cut, 0) << title.toStdString();
                EXPECT_TRUE(name.startsWith(title.left(cut))) << title.toStdString();
                EXPECT_TRUE(name.endsWith(title.mid(cut + 3))) << title.toStdString();
                EXPECT_FALSE(title.mid(cut + 3).isEmpty());
            };
            const QString narrow = entry->title();
            check(narrow);
            EXPECT_TRUE(entry->toolTip().contains(name));
            // A short name stays whole.
            EXPECT_EQ(win->m_pExposureSeries->Exposure(0)->title(), m_vExposures[0]->m_strFileName);
            // A wider entry shows more of the name.
            entry->resize(entry->width() + 120, entry->height());
            const QString wide = entry->title();
            check(wide);
            EXPECT_GT(wide.length(), narrow.length());
            win->done(QDialog::Rejected);
        });
}
} // namespace

namespace
{
TEST_F(RawPreview, HistogramFollowsTheShownPictureAfterIt)
{
    MakeSeries(1, 0);
    CRawModuleHistogramm empty(QSize(356, 142), nullptr);
    empty.Init();
    const QImage emptyPicture = empty.pixmap().toImage();
    ASSERT_FALSE(emptyPicture.isNull());
    RunShow(
        [&](CRawModule* win)
        {
            CRawModuleHistogramm* histogram = win->m_pTopControls->m_pHistogramm;
            EXPECT_TRUE(WaitFor([&] { return histogram->pixmap().toImage() != emptyPicture; }));
            // A new result: the picture is shown at once, its histogram on the next turn of the loop.
            histogram->setPixmap(empty.pixmap());
            win->m_pImage->ShowImageBuffer(
                SRawModuleImageParam(m_vExposures[0]->m_pusPreviewBuffer, QSize(200, 150)));
            EXPECT_EQ(histogram->pixmap().toImage(), emptyPicture);
            EXPECT_TRUE(WaitFor([&] { return histogram->pixmap().toImage() != emptyPicture; }));
            // A calculation started before the histogram's turn: it waits for the next picture and
            // never reads the buffer the calculation may have moved.
            histogram->setPixmap(empty.pixmap());
            win->m_pImage->ShowImageBuffer(
                SRawModuleImageParam(m_vExposures[0]->m_pusPreviewBuffer, QSize(200, 150)));
            Hold(true);
            win->m_sData.SetValue(SRawModuleData::eEXPOSE_CONTRAST, 0.7f);
            win->m_pImage->Update(true, 0, win->m_sData);
            ASSERT_TRUE(WaitFor(HeldInKernel));
            QApplication::processEvents();
            EXPECT_EQ(histogram->pixmap().toImage(), emptyPicture);
            Hold(false);
            EXPECT_TRUE(WaitIdle(win));
            EXPECT_TRUE(WaitFor([&] { return histogram->pixmap().toImage() != emptyPicture; }));
            win->done(QDialog::Rejected);
        });
}
} // namespace

namespace
{
// The preview drawn in one pass over the whole back buffer: the grab with the picture drawn again
// on top of it, smoothly by the engine's scaler in its scalar form on this thread, plainly by one
// painter.
QImage OnePassPreview(CRawModuleImage* image, const QImage& shown, bool smooth)
{
    QImage reference = shown.copy();
    const QRect cr = image->contentsRect();
    QImage buffer = reference.copy(cr);
    const QRectF view = image->fSafeContentsRect();
    const QRectF target = image->ImageRect();
    if (smooth)
    {
        const QImage picture = image->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        const MP::SPictureScale job = CRawModuleImage::ScaleJob(picture, buffer, cr, view, target);
        MP::ScalePicture(job, 1, MP::EScalePath::Scalar);
    }
    else
    {
        QPainter p(&buffer);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.translate(-cr.topLeft());
        p.setClipRect(view);
        p.drawPixmap(target, image->pixmap(), QRectF(image->pixmap().rect()));
    }
    QPainter q(&reference);
    q.setCompositionMode(QPainter::CompositionMode_Source);
    q.drawImage(cr.topLeft(), buffer);
    return reference;
}

TEST_F(RawPreview, BandedPaintShowsTheSamePixelsAsOnePass)
{
    MakeSeries(1, 0, 331, 217);
    const int threads = MP_UI_GetIdealThreadCount();
    RunShow(
        [&](CRawModule* win)
        {
            CRawModuleImage* image = win->m_pImage;
            ASSERT_FALSE(image->pixmap().isNull());
            // Zoom (relative to the picture's own size) and centre: fitted, and enlarged around points
            // near the middle and the corners (fractional picture edges, bands that cut the
            // picture's rows anywhere).
            struct SView
            {
                float zoom;
                QPointF centre;
            };
            const SView views[] = {{0.01f, QPointF(0.5, 0.5)},  {1.37f, QPointF(0.31, 0.62)},
                                   {2.5f, QPointF(0.93, 0.07)}, {4.1f, QPointF(0.05, 0.88)},
                                   {9.3f, QPointF(0.5, 0.5)},   {1.03f, QPointF(0.77, 0.4)}};
            int viewsShown = 0;
            for (bool smooth : {true, false})
            {
                win->m_pOptions->m_bSmoothTransform = smooth;
                for (int n : {8, 3, 1})
                {
                    MP_UI_SetIdealThreadCount(n);
                    for (const SView& v : views)
                    {
                        image->SetZoom(v.centre, v.zoom);
                        // A new view is drawn straight into the grab's picture; the same view asked
                        // again, into a picture it cannot draw into straight, goes through the back
                        // buffer.
                        const QImage shown = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
                        // (The first view is the one already shown.)
                        if (viewsShown++ > 0)
                        {
                            EXPECT_TRUE(image->BufferBehind()) << "threads " << n << ", zoom " << v.zoom;
                        }
                        QImage buffered(image->size(), QImage::Format_ARGB32_Premultiplied);
                        buffered.fill(Qt::transparent);
                        image->render(&buffered);
                        EXPECT_FALSE(image->BufferBehind());
                        const QImage reference = OnePassPreview(image, shown, smooth);
                        for (const QImage& got : {shown, buffered.convertToFormat(QImage::Format_RGB32)})
                        {
                            int differing = 0;
                            QPoint first(-1, -1);
                            for (int y = 0; y < got.height(); ++y)
                                for (int x = 0; x < got.width(); ++x)
                                    if (got.pixel(x, y) != reference.pixel(x, y) && differing++ == 0)
                                        first = QPoint(x, y);
                            EXPECT_EQ(differing, 0) << "threads " << n << ", zoom " << v.zoom << ", smooth "
                                                    << smooth << ", buffered " << (&got != &shown)
                                                    << ", first at " << first.x() << "," << first.y();
                        }
                    }
                }
            }
            MP_UI_SetIdealThreadCount(threads);
            win->done(QDialog::Rejected);
        });
    MP_UI_SetIdealThreadCount(threads);
}
} // namespace

namespace
{
// The engine's scaler keeps the look of the painter's smooth scaling it replaced in the preview: on a
// smooth picture (the painter takes reduction weights to 1/16, so steep edges differ more) no
// channel differs by more than 2 levels, at reductions and enlargements with fractional edges. At an
// edge of the picture's rectangle the painter may round a half-pixel either way: the ring of pixels
// on the edges is left out, and beyond it both leave the background alone.
TEST(RawPreviewScaling, LooksLikeThePaintersSmoothScaling)
{
    QImage picture(331, 217, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y,
                             qRgb(static_cast<int>(127.5 + 127.5 * std::sin(0.05 * x + 0.02 * y)),
                                  static_cast<int>(127.5 + 127.5 * std::cos(0.03 * x - 0.04 * y)),
                                  x * 255 / 330));
    const QRgb background = qRgb(0x10, 0x20, 0x30);
    const QRect view(3, 3, 394, 294);
    struct SCase
    {
        double scale;
        double x;
        double y;
    };
    const SCase cases[] = {{0.41, 20.3, 11.5},    {0.83, 7.5, 50.25},  {1.0, 30.0, 20.0},
                           {1.16, 3.7, 4.2},      {1.37, -40.5, -9.5}, {2.5, -300.25, -170.6},
                           {9.3, -1000.4, -700.5}};
    for (const SCase& c : cases)
    {
        const QRectF target(c.x, c.y, picture.width() * c.scale, picture.height() * c.scale);
        QImage painted(400, 300, QImage::Format_RGB32);
        painted.fill(background);
        QImage scaled = painted.copy();
        {
            QPainter p(&painted);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.setClipRect(view);
            p.drawImage(target, picture, QRectF(picture.rect()));
        }
        // The window's own job, its contents at the buffer's corner.
        const MP::SPictureScale job = CRawModuleImage::ScaleJob(picture, scaled, scaled.rect(), QRectF(view), target);
        MP::ScalePicture(job, 1);
        // The pixels whose centres lie inside the rectangle.
        const QRect covered(QPoint(static_cast<int>(std::ceil(target.left() - 0.5)),
                                   static_cast<int>(std::ceil(target.top() - 0.5))),
                            QPoint(static_cast<int>(std::ceil(target.right() - 0.5)) - 1,
                                   static_cast<int>(std::ceil(target.bottom() - 0.5)) - 1));
        const QRect inner = covered.adjusted(1, 1, -1, -1) & view;
        const QRect outer = covered.adjusted(-1, -1, 1, 1);
        int worst = 0;
        int outside = 0;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
            {
                const QRgb a = painted.pixel(x, y);
                const QRgb b = scaled.pixel(x, y);
                if (inner.contains(x, y))
                    worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b))});
                else if (!outer.contains(x, y) || !view.contains(x, y))
                    outside += (a != background) + (b != background);
            }
        EXPECT_LE(worst, 2) << "scale " << c.scale;
        EXPECT_EQ(outside, 0) << "scale " << c.scale;
    }
}
} // namespace

namespace
{
// The preview's pixels as the window's backing store holds them (what the screen shows).
QImage OnScreen(CRawModule* win, CRawModuleImage* image)
{
    const QPoint at = image->mapTo(win, QPoint(0, 0));
    return win->screen()
        ->grabWindow(win->winId(), at.x(), at.y(), image->width(), image->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

TEST_F(RawPreview, ScreenShowsTheNewPictureAndAnAwaitedRunKeepsItUnderTheIndicator)
{
    MakeSeries(1, 0);
    RunShow(
        [&](CRawModule* win)
        {
            CRawModuleImage* image = win->m_pImage;
            CExposure* e = m_vExposures[0];
            // The back buffer holds the first picture.
            const QImage first = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(image->BufferBehind());
            // Another picture goes straight into the window's backing store: the screen shows exactly
            // what a paint of the preview through the back buffer shows.
            unsigned short* other = Picture(e->m_uiPreviewWidth, e->m_uiPreviewHeight, 7);
            std::swap(other, e->m_pusPreviewBuffer);
            // (A modified record: the chain runs a kernel, where a run can be held.)
            win->m_sData.SetValue(SRawModuleData::eEXPOSE_CONTRAST, 0.7f);
            win->Update(7);
            ASSERT_TRUE(WaitIdle(win));
            ASSERT_TRUE(image->BufferBehind());
            const QImage shown = OnScreen(win, image);
            EXPECT_NE(shown, first);
            // A run held long enough for the indicator: around it the screen keeps the picture shown,
            // which the back buffer took over.
            Hold(true);
            win->Update(7);
            ASSERT_TRUE(WaitFor(HeldInKernel));
            ASSERT_TRUE(WaitFor([&] { return image->IsShowingProgress(); }, 3000));
            QApplication::processEvents();
            EXPECT_FALSE(image->BufferBehind());
            const QImage waiting = OnScreen(win, image);
            const QRect cr = image->contentsRect();
            const QRect indicator(cr.center() - QPoint(50, 50), QSize(101, 101));
            int differing = 0;
            for (int y = 0; y < waiting.height(); ++y)
                for (int x = 0; x < waiting.width(); ++x)
                    if (!indicator.contains(x, y) && waiting.pixel(x, y) != shown.pixel(x, y))
                        ++differing;
            EXPECT_EQ(differing, 0);
            EXPECT_NE(waiting.copy(indicator), shown.copy(indicator));
            Hold(false);
            EXPECT_TRUE(WaitIdle(win));
            EXPECT_EQ(OnScreen(win, image), shown);
            EXPECT_EQ(image->grab().toImage().convertToFormat(QImage::Format_RGB32), shown);
            std::swap(other, e->m_pusPreviewBuffer);
            std::free(other);
            win->done(QDialog::Rejected);
        });
}

// A 16-bit result as the label shows it.
QImage RawShown(const unsigned short* rgb, int w, int h)
{
    QImage out(w, h, QImage::Format_RGB32);
    MP_UI_ConvertRGB48toARGB8888(w, h, rgb, reinterpret_cast<uint32_t*>(out.bits()));
    return out;
}

// The preview (the chain from the exposure into a buffer of its own) and a thumbnail (reduced, then
// the chain in place) as the engine alone computes them.
QImage RawPreviewReference(CExposureSeries& series, const SRawModuleData& data, const CExposure* e)
{
    const int w = static_cast<int>(e->m_uiPreviewWidth);
    const int h = static_cast<int>(e->m_uiPreviewHeight);
    std::vector<unsigned short> out(static_cast<size_t>(w) * h * 3);
    series.CalcRAWAdjustOnBuffer(data.sData, e->m_uiPreviewWidth, e->m_uiPreviewHeight, e->m_pusPreviewBuffer,
                                 out.data(), -1, 0.0f, 1.0f, 1.0f);
    return RawShown(out.data(), w, h);
}

QImage RawThumbnailReference(CExposureSeries& series, const SRawModuleData& data, const CExposure* e)
{
    unsigned w = 0;
    unsigned h = 0;
    CExposureSeries::CalcRAWAdjustMinimumSize(e->m_uiPreviewWidth, e->m_uiPreviewHeight, &w, &h);
    std::vector<unsigned short> buffer(static_cast<size_t>(w) * h * 3);
    {
        MP::EngineLock lock;
        MP_MT_zoomPreviewPicture(e->m_pusPreviewBuffer, buffer.data(), float(w), float(h), float(w),
                                 float(e->m_uiPreviewWidth), float(e->m_uiPreviewHeight), 0.0f, 0.0f,
                                 float(e->m_uiPreviewWidth), float(e->m_uiPreviewHeight));
    }
    series.CalcRAWAdjustOnBuffer(data.sData, w, h, buffer.data(), buffer.data(), -1, 0.0f, 1.0f, 1.0f);
    return RawShown(buffer.data(), int(w), int(h));
}

TEST_F(RawStrip, PreviewAndThumbnailsShowTheEnginesPixels)
{
    // The real chain: developing from the kept reduction into the calculation buffer, and converting
    // on the calculation thread, must give the pixels of the engine's own steps.
    SetPostProcessingKernelHook(nullptr);
    MakeSeries(2, 1, 240, 180);
    RunShow(
        [&](CRawModule* win)
        {
            const auto check = [&](const char* step)
            {
                ASSERT_TRUE(WaitIdle(win)) << step;
                CRawModuleExposureSeries* strip = win->m_pExposureSeries;
                EXPECT_EQ(win->m_pImage->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                          RawPreviewReference(m_sSeries, win->m_sData, m_vExposures[0]))
                    << step;
                for (int i = 0; i < strip->GetNumExposures(); ++i)
                {
                    const CExposure* e = m_vExposures[static_cast<size_t>(strip->Exposure(i)->m_iSourceIdx)];
                    EXPECT_EQ(strip->Exposure(i)->m_pLabel->pixmap().toImage().convertToFormat(
                                  QImage::Format_RGB32),
                              RawThumbnailReference(m_sSeries, win->m_sData, e))
                        << step << " thumbnail " << i;
                }
            };
            check("first run");
            // A new record: the previews are developed again from the reductions they kept.
            win->m_sData.SetValue(SRawModuleData::eEXPOSE_CONTRAST, 0.8f);
            win->m_sData.SetValue(SRawModuleData::eEXPOSE_BRILLIANCE, 0.65f);
            win->Update(7);
            check("new record");
            // Another exposure behind the second entry: its reduction is made again.
            unsigned short* other = Picture(240, 180, 7);
            std::swap(other, m_vExposures[1]->m_pusPreviewBuffer);
            win->Update(7);
            check("new exposure");
            std::swap(other, m_vExposures[1]->m_pusPreviewBuffer);
            std::free(other);
            win->Update(7);
            check("back");
            win->done(QDialog::Rejected);
        });
}
} // namespace
