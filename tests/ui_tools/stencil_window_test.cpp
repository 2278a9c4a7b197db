// The stencil painter shown offscreen on the dust picture: opening and closing, the views' zoom and
// mouse rules, the overview, the controls, the rebuild of the retouched image on release, the
// recalculation, the delete questions and the engine lock.
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numeric>
#include <thread>

#include "kit/HDRProgressThread.h"
#include "hdr/MP_stencil.h"
#include "kit/GUISlider.h"
#include "kit/HDRSlider.h"
#include "runtime/MP_enginelock.h"
#include "stencil_window_support.h"

using namespace StencilTest;

namespace
{
using StencilPainter = CPainterFixture;

// Folds the samples into one number that depends on their order: the running sum is multiplied
// before the next sample and its index are added, so two swapped samples change the result as well
// as an altered one. Unsigned arithmetic wraps at 64 bits, which is harmless, since sums are
// compared only for equality.
quint64 StencilWindowChecksum(const SPicture& p)
{
    quint64 sum = 0;
    for (size_t i = 0; i < p.pixels.size(); ++i)
        sum = sum * 1099511628211ull + p.pixels[i] + i;
    return sum;
}

// Index 0 is the large view's pixmap and 1 the overview's. A null pixmap becomes a null QImage, so
// a caller can test isNull() or compare images without touching a null pointer. The result is a
// value of its own and keeps its content when the painter rebuilds later.
QImage StencilWindowImage(CStencilPainter* p, unsigned i)
{
    QPixmap* pixmap = p->GetPixmap(i);
    return pixmap ? pixmap->toImage() : QImage();
}

// Checks the refusals first, on a window that was not shown yet, then opens the same painter once
// per way of closing. The painter is shared by the rounds on purpose: the last check depends on
// stencils surviving from one Show to the next.
TEST_F(StencilPainter, ShowRefusesEmptyImagesAndReturnsHowItWasClosed)
{
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_pPainter->Show(nullptr, 10, 10));
    EXPECT_FALSE(m_pPainter->Show(m_sPicture.Data(), 0, 10));
    EXPECT_FALSE(m_pPainter->Show(m_sPicture.Data(), 10, 0));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(m_pPainter->isVisible());
    EXPECT_EQ(m_pPainter->objectName(), QStringLiteral("stencil_painter_window"));
    EXPECT_EQ(m_pPainter->windowTitle(), QStringLiteral("Stencil Painter"));

    // Taken once before the loop, so a change made in one round would also show in the rounds
    // after it.
    const quint64 before = StencilWindowChecksum(m_sPicture);
    struct SCase
    {
        const char* name;
        std::function<void(CStencilPainter*)> close;
        bool result;
    };
    // The three ways a user can end the window answer true; CloseControlled, called from code,
    // answers false.
    const SCase cases[] = {
        {"finish", [](CStencilPainter* p) { QTest::mouseClick(p->m_pFinishButton, Qt::LeftButton); }, true},
        {"close box", [](CStencilPainter* p) { p->close(); }, true},
        {"escape", [](CStencilPainter* p) { QTest::keyClick(p, Qt::Key_Escape); }, true},
        {"controlled", [](CStencilPainter* p) { p->CloseControlled(); }, false},
    };
    for (const SCase& c : cases)
    {
        testing::internal::CaptureStdout();
        // Set from inside the step, so it stays false if the event loop never ran the step or ran
        // it with the window hidden.
        bool shown = false;
        // RunShow returns after the window has ended, so the captures by reference stay valid and
        // the checks below see the state after closing.
        const bool result = RunShow(
            [&](CStencilPainter* p)
            {
                shown = p->isVisible();
                // A stencil on the dust, then the window ends.
                EditAt(p, 0.3, 0.4);
                // The mode is switched on after EditAt, which zooms and centres: clicking with
                // editing disabled would end the mode without adding a stencil. At() is also
                // evaluated after it, because the view point depends on the current zoom and
                // centre.
                p->SetNewStencil(true);
                QTest::mouseClick(View(p), Qt::LeftButton, Qt::NoModifier, At(p, 0.3, 0.4));
                c.close(p);
            });
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(shown) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_NE(log.find(std::string("CStencilPainter::Show() -> Return value: ") + (c.result ? "1" : "0")),
                  std::string::npos)
            << c.name;
        // The caller's image is only read; the set stays for the next opening.
        EXPECT_EQ(StencilWindowChecksum(m_sPicture), before) << c.name;
        // Closing releases the display resources, so GetPixmap has nothing to hand out until the
        // next Show, while the stencil set is kept.
        EXPECT_FALSE(m_pPainter->AreResourcesValid());
        EXPECT_EQ(m_pPainter->GetPixmap(0), nullptr);
    }
    // Four rounds add one stencil each at the same place, so the set holds 4; a click on an
    // existing stencil in new-stencil mode adds another instead of picking it.
    EXPECT_EQ(m_pPainter->GetNumStencils(), 4u);
}

// Moves each setting away from its default before Clear, so that the checks afterwards cannot pass
// just because nothing was changed. Buttons are checked next to the state they stand for, since
// Clear has to bring both back. The window need not be shown for this.
TEST_F(StencilPainter, ClearRestoresTheDefaults)
{
    m_pPainter->m_pStencilLabel->SetStencilData(0, SStencilData());
    m_pPainter->SetVariationEnabled(true);
    m_pPainter->SetStencilsEnabled(false);
    m_pPainter->SetShowSources(true);
    m_pPainter->m_pVariationIntensitySlider->SetValueF(0.9f);
    // Emitted by hand so that the painter takes over the slider's value whether or not SetValueF
    // announces it. The check below proves that 0.9 arrived, without which the return to 0.5 would
    // mean little.
    emit m_pPainter->m_pVariationIntensitySlider->valueUpdated();
    EXPECT_NEAR(m_pPainter->VariationIntensity(), 0.9f, 0.01f);
    m_pPainter->Clear();
    EXPECT_EQ(m_pPainter->GetNumStencils(), 0u);
    EXPECT_FALSE(m_pPainter->IsVariationEnabled());
    EXPECT_FALSE(m_pPainter->m_pVariationButton->isChecked());
    EXPECT_TRUE(m_pPainter->IsStencilsEnabled());
    EXPECT_TRUE(m_pPainter->m_pStencilsActiveButton->isChecked());
    EXPECT_FALSE(m_pPainter->IsShowSources());
    EXPECT_FALSE(m_pPainter->m_pShowSourcesButton->isChecked());
    EXPECT_FLOAT_EQ(m_pPainter->VariationIntensity(), 0.5f);
    EXPECT_FALSE(m_pPainter->IsNewStencil());
}

TEST_F(StencilPainter, ZoomLimitsAndTheFirstShowing)
{
    RunShow(
        [&](CStencilPainter* p)
        {
            CStencilLabel* v = View(p);
            const QRectF sc = v->fSafeContentsRect();
            ASSERT_GT(sc.width(), 100.0);
            // The picture is fitted into the view at zoom 1, so this limit shows one image pixel
            // as 10 view pixels, but is not below 1. With a view 1500 wide, for example, 10 * 600
            // / 1500 = 4: the 600 pixels then cover 6000. The larger ratio wins because that side
            // decides the fit.
            const float max = std::max({1.0f, static_cast<float>(10.0 * m_sPicture.w / sc.width()),
                                        static_cast<float>(10.0 * m_sPicture.h / sc.height())});
            EXPECT_FLOAT_EQ(v->GetZoomFactorMax(), max);
            // The first showing zooms just past the edit threshold.
            const QSizeF fit = Helper::MathAdjustAspect(sc.size(), QSizeF(m_sPicture.w, m_sPicture.h));
            // The zoom at which the shorter side of the shown picture reaches 666.6667 pixels. If
            // the 600 x 150 picture is shown 1500 x 375 at zoom 1, this is about 1.78, and the
            // first showing takes 1.1 times that, about 1.96, cut at the maximum.
            const float enable = static_cast<float>(666.6667 / std::min(fit.width(), fit.height()));
            // Holds because the picture is wide: its short side stays below the threshold at zoom
            // 1. A squarer fixture could be editable from the start, and the tests that count on
            // zoom 1 being too small would lose their ground.
            ASSERT_GT(enable, 1.0f);
            EXPECT_NEAR(v->GetZoomFactor(), std::min(1.1f * enable, max), 1e-4f);
            EXPECT_TRUE(v->IsStencilEditEnabled());
            EXPECT_GE(v->RadiusRelToRadius(0.009f), 6.0f);
            // The slider runs logarithmically between 1 and the maximum.
            v->SetZoomStrengthRel(0.5f);
            // A strength s gives the maximum to the power s, so half the way is the square root:
            // with a maximum of 4 the middle is 2, not 2.5.
            EXPECT_NEAR(v->GetZoomFactor(), std::sqrt(max), 1e-3f);
            v->SetZoomStrengthRel(1.0f);
            EXPECT_FLOAT_EQ(v->GetZoomFactor(), max);
            // Values outside the range are cut at both ends, not refused: 1000 ends at the maximum
            // and 0.1 at 1, which is strength 0.
            v->SetZoomFactor(1000.0f);
            EXPECT_FLOAT_EQ(v->GetZoomFactor(), max);
            v->SetZoomFactor(0.1f);
            EXPECT_FLOAT_EQ(v->GetZoomFactor(), 1.0f);
            EXPECT_FLOAT_EQ(v->GetZoomStrengthRel(), 0.0f);
            // The zoom slider moves the view.
            p->m_pZoomSlider->SetValue(100, false);
            EXPECT_FLOAT_EQ(v->GetZoomFactor(), max);
            p->accept();
        });
}

// Goes through the mouse rules in one showing, each part starting from the zoom and centre the
// part before left behind, so the order of the blocks matters.
TEST_F(StencilPainter, PanningWheelAndDoubleClick)
{
    RunShow(
        [&](CStencilPainter* p)
        {
            CStencilLabel* v = View(p);
            // At zoom 1 the centre is pinned and a drag pans nothing.
            v->SetZoomFactor(1.0f);
            p->OnUpdate();
            const QPoint mid = v->rect().center();
            QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, mid);
            QTest::mouseMove(v, mid + QPoint(60, 40));
            QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, mid + QPoint(60, 40));
            EXPECT_EQ(v->Centre(), QPointF(0.5, 0.5));
            EXPECT_FALSE(v->IsStencilEditEnabled());

            // A wheel step of delta 0 zooms in; zoomed in, a drag pans the other way.
            Wheel(v, mid, 0);
            EXPECT_NEAR(v->GetZoomFactor(), 1.1f, 1e-5f);
            // Zooms in well past 1 and the edit threshold: near zoom 1 there would be little or no
            // room to pan, and the new-stencil part further down needs editing enabled.
            for (int i = 0; i < 20; ++i)
                Wheel(v, mid, 120);
            const QPointF before = v->Centre();
            QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, mid);
            QTest::mouseMove(v, mid + QPoint(30, 0));
            QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, mid + QPoint(30, 0));
            // The picture follows the mouse: dragged to the right, it brings parts further left
            // into the middle, so the relative centre x gets smaller.
            EXPECT_LT(v->Centre().x(), before.x());
            EXPECT_FALSE(v->IsPanning());

            // A right press pans nothing.
            const QPointF still = v->Centre();
            QTest::mousePress(v, Qt::RightButton, Qt::NoModifier, mid);
            QTest::mouseMove(v, mid + QPoint(-40, 0));
            QTest::mouseRelease(v, Qt::RightButton, Qt::NoModifier, mid + QPoint(-40, 0));
            EXPECT_EQ(v->Centre(), still);

            // Zooming out below the threshold leaves new-stencil mode.
            EXPECT_TRUE(v->IsStencilEditEnabled());
            p->SetNewStencil(true);
            // Stops at the first step that falls below the threshold, which is the step that must
            // end the mode; the limit of 30 keeps the loop finite if editing stays enabled.
            for (int i = 0; i < 30 && v->IsStencilEditEnabled(); ++i)
                Wheel(v, mid, -120);
            EXPECT_FALSE(p->IsNewStencil());
            EXPECT_FALSE(p->m_pNewStencilButton->isEnabled());

            // A double click below the threshold shows the whole image.
            QTest::mouseDClick(v, Qt::LeftButton, Qt::NoModifier, mid);
            EXPECT_FLOAT_EQ(v->GetZoomFactor(), 1.0f);
            // Above it, on empty image, too.
            EditAt(p, 0.5, 0.5);
            // Without this the check after the double click could pass on a view that had been at
            // zoom 1 all along.
            ASSERT_GT(v->GetZoomFactor(), 1.0f);
            QTest::mouseDClick(v, Qt::LeftButton, Qt::NoModifier, At(p, 0.55, 0.55));
            EXPECT_FLOAT_EQ(v->GetZoomFactor(), 1.0f);
            p->accept();
        });
}

// Follows one stencil from the refused clicks through adding, deselecting and picking by its
// source to the double click on it. Later steps use the stencil and the view position made by the
// earlier ones.
TEST_F(StencilPainter, NewStencilModeAndPicking)
{
    RunShow(
        [&](CStencilPainter* p)
        {
            CStencilLabel* v = View(p);
            EditAt(p, 0.3, 0.4);
            // Outside the image the mode stays and nothing is added.
            p->SetNewStencil(true);
            // Setting the zoom directly leaves new-stencil mode on, unlike zooming out by the
            // wheel. That gives the state needed here: the mode is active while editing is not
            // possible.
            v->SetZoomFactor(1.0f);
            p->OnUpdate();
            const QRectF area = v->ImageArea();
            // At zoom 1 the wide picture leaves a free band below it, and the point lies 5 pixels
            // into that band. The assertion makes sure it is still on the widget, as a click
            // outside it would prove nothing.
            QPoint outside(static_cast<int>(area.center().x()), static_cast<int>(area.bottom()) + 5);
            ASSERT_TRUE(v->rect().contains(outside));
            QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, outside);
            EXPECT_TRUE(p->IsNewStencil());
            // Inside, but without editing: the mode ends, nothing is added.
            QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, At(p, 0.3, 0.4));
            EXPECT_FALSE(p->IsNewStencil());
            EXPECT_EQ(p->GetNumStencils(), 0u);
            // With editing, the right button only ends the mode; the left one adds and selects.
            EditAt(p, 0.3, 0.4);
            p->SetNewStencil(true);
            QTest::mouseClick(v, Qt::RightButton, Qt::NoModifier, At(p, 0.3, 0.4));
            EXPECT_FALSE(p->IsNewStencil());
            EXPECT_EQ(p->GetNumStencils(), 0u);
            p->SetNewStencil(true);
            QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, At(p, 0.3, 0.4));
            EXPECT_FALSE(p->IsNewStencil());
            ASSERT_EQ(p->GetNumStencils(), 1u);
            EXPECT_EQ(v->SelectedIdx(), 0u);
            EXPECT_TRUE(p->m_pDeleteButton->isEnabled());
            EXPECT_FALSE(p->m_pBestMatchButton->isEnabled()); // its source is automatic
            // A copy, so the positions found when the stencil was added remain at hand while the
            // stencil in the view is changed. The source position was chosen by the automatic
            // search, not by this test.
            const SStencilData d = v->GetStencilData(0);
            EXPECT_NEAR(d.fDstPosRel.x(), 0.3, 0.01);
            EXPECT_TRUE(d.bBestMatch);

            // With sources hidden, the source of an unselected stencil cannot be picked.
            v->OnSetZoomCenter(d.fSrcPosRel);
            Settle();
            const QPoint source = At(p, d.fSrcPosRel.x(), d.fSrcPosRel.y());
            // A click 40 pixels beside the source hits no stencil and drops the selection. That is
            // needed first, since the rule under test concerns the source of an unselected
            // stencil.
            QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, source + QPoint(40, 0));
            EXPECT_FALSE(v->IsSelected());
            QTest::mouseMove(v, source);
            QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, source);
            EXPECT_FALSE(v->IsSelected());
            p->SetShowSources(true);
            // The pointer already stands on the source from the try before. Going a pixel aside
            // and back gives the view real moves to pick by, now that the sources are shown.
            QTest::mouseMove(v, source + QPoint(1, 0));
            QTest::mouseMove(v, source);
            QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, source);
            EXPECT_EQ(v->SelectedIdx(), 0u);
            // A right press on it selects nothing and pans nothing.
            const QPointF centre = v->Centre();
            QTest::mousePress(v, Qt::RightButton, Qt::NoModifier, source);
            EXPECT_FALSE(v->IsSelected());
            EXPECT_FALSE(v->IsPanning());
            QTest::mouseRelease(v, Qt::RightButton, Qt::NoModifier, source);
            EXPECT_EQ(v->Centre(), centre);
            // A double click on the source makes it the user's (toggles the automatic search off).
            QTest::mouseMove(v, source);
            // A double click starts with a click, which selects the source.
            QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, source);
            QTest::mouseDClick(v, Qt::LeftButton, Qt::NoModifier, source);
            EXPECT_FALSE(v->GetStencilData(0).bBestMatch);
            p->accept();
        });
}

// Counts rebuilds of the retouched image and searches for a source around one drag: neither may
// rise while the button is down, and both rise by exactly one on release.
TEST_F(StencilPainter, RebuildsOnReleaseNotWhileDragging)
{
    RunShow(
        [&](CStencilPainter* p)
        {
            CStencilLabel* v = View(p);
            AddStencilAt(p, 0.3, 0.4);
            ASSERT_EQ(p->GetNumStencils(), 1u);
            // Lets the work left over from adding the stencil finish before the counters are read;
            // otherwise it could be counted as caused by the drag.
            p->repaint();
            Settle();
            const QPoint from = At(p, 0.3, 0.4);
            QTest::mouseMove(v, from);
            const int rebuilds = p->m_iRebuilds;
            const int searches = v->m_iSearches;
            QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, from);
            // If the press missed the stencil, the moves would pan the picture and the counters
            // would stay still for the wrong reason.
            ASSERT_TRUE(v->IsSelected());
            for (int step = 1; step <= 8; ++step)
            {
                QTest::mouseMove(v, from + QPoint(step * 3, step * 2));
                // Paints at once after each move, so a rebuild triggered by painting would show up
                // in the counter and not be merged into a later paint.
                p->repaint();
            }
            EXPECT_EQ(p->m_iRebuilds, rebuilds);
            EXPECT_EQ(v->m_iSearches, searches);
            // The stencil itself does move during the drag; what waits for the release is the
            // rebuild and the search.
            EXPECT_GT(v->GetStencilData(0).fDstPosRel.x(), 0.3);
            // Released exactly where the eighth move ended, 8 * (3, 2) = (24, 16), so the extra
            // rebuild and search belong to the release and not to another change of position.
            QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, from + QPoint(24, 16));
            p->repaint();
            EXPECT_EQ(p->m_iRebuilds, rebuilds + 1);
            EXPECT_EQ(v->m_iSearches, searches + 1);
            p->accept();
        });
}

// Computes the retouch a second time from the raw stencil data and compares it pixel by pixel with
// what the large view holds, then goes through the buttons, the full set and the size slider.
TEST_F(StencilPainter, ImagesControlsAndTitle)
{
    RunShow(
        [&](CStencilPainter* p)
        {
            CStencilLabel* v = View(p);
            AddStencilAt(p, 0.3, 0.4);
            const QImage untouched = StencilWindowImage(p, 1);
            const QImage retouched = StencilWindowImage(p, 0);
            ASSERT_FALSE(untouched.isNull());
            EXPECT_EQ(untouched.size(), QSize(m_sPicture.w, m_sPicture.h));
            EXPECT_NE(retouched, untouched);
            // The large view shows the set's retouch of the caller's image, the overview the image.
            std::vector<unsigned short> expected = m_sPicture.pixels;
            const SStencilRawData& raw = v->GetStencilRawData();
            MP_UI_StencilCopyAll(static_cast<int>(raw.uiNumStencils), raw.fDstPosX, raw.fDstPosY, raw.fRadiusRel,
                                 raw.fSrcPosX, raw.fSrcPosY, m_sPicture.w, m_sPicture.h, expected.data(),
                                 m_sPicture.Data());
            int changed = 0;
            for (int y = 0; y < m_sPicture.h; ++y)
                for (int x = 0; x < m_sPicture.w; ++x)
                {
                    const size_t i = (static_cast<size_t>(y) * m_sPicture.w + x) * 3;
                    // The display has 8 bits per channel, so the 16-bit sample loses its low byte:
                    // 30000 becomes 117 and a dust value of 6000 becomes 23. Red is enough as the
                    // picture is grey. The assertion leaves the step at the first difference
                    // instead of reporting up to 90000 pixels.
                    ASSERT_EQ(qRed(retouched.pixel(x, y)), expected[i] >> 8) << x << "," << y;
                    ASSERT_EQ(qRed(untouched.pixel(x, y)), m_sPicture.pixels[i] >> 8) << x << "," << y;
                    changed += expected[i] != m_sPicture.pixels[i];
                }
            // Shows that the comparison above covered a real retouch. The dust disc here has a
            // radius of 0.02 * 150 = 3 pixels, about 28 pixels in area, and the count is taken on
            // the 16-bit samples, where the noise alone makes copied pixels differ.
            EXPECT_GT(changed, 20);
            // Stencils off: the large view shows the untouched image.
            QTest::mouseClick(p->m_pStencilsActiveButton, Qt::LeftButton);
            EXPECT_FALSE(p->IsStencilsEnabled());
            EXPECT_EQ(StencilWindowImage(p, 0), untouched);
            QTest::mouseClick(p->m_pStencilsActiveButton, Qt::LeftButton);
            // The variation view changes the large view only; its intensity slider follows it.
            EXPECT_FALSE(p->m_pVariationIntensitySlider->isEnabled());
            QTest::mouseClick(p->m_pVariationButton, Qt::LeftButton);
            EXPECT_TRUE(p->m_pVariationIntensitySlider->isEnabled());
            EXPECT_NE(StencilWindowImage(p, 0), retouched);
            EXPECT_EQ(StencilWindowImage(p, 1), untouched);
            QTest::mouseClick(p->m_pVariationButton, Qt::LeftButton);

            // Three stencils in the title; a full set disables the new-stencil button.
            for (double x : {0.7, 0.55})
                AddStencilAt(p, x, 0.6);
            ASSERT_EQ(p->GetNumStencils(), 3u);
            EXPECT_EQ(p->m_pStencilGroupBox->title(), QStringLiteral("Korrektureinheiten  ( 3/200 )"));
            EXPECT_TRUE(p->m_pNewStencilButton->isEnabled());
            EXPECT_TRUE(p->m_pRecalcAllButton->isEnabled());
            // Fills the remaining slots directly, which is far quicker than clicking 197 times.
            // The x positions run from 0.062 for slot 3 to 0.846 for slot 199 and so stay inside
            // the picture; bBestMatch is off, so these stencils ask for no automatic source.
            for (unsigned i = 3; i < kStencilSlots; ++i)
            {
                SStencilData d;
                d.bBestMatch = false;
                d.fDstPosRel = QPointF(0.05 + 0.004 * i, 0.9);
                d.fRadiusRel = 0.009f;
                v->SetStencilData(i, d);
            }
            // The stencils went straight into the view, so the painter has to refresh before its
            // title and buttons are checked.
            p->OnUpdate();
            EXPECT_EQ(p->m_pStencilGroupBox->title(), QStringLiteral("Korrektureinheiten  ( 200/200 )"));
            EXPECT_FALSE(p->m_pNewStencilButton->isEnabled());

            // Selected size: the slider sets the radius and searches again when let go.
            ASSERT_TRUE(v->Select(0));
            p->OnUpdate();
            ASSERT_TRUE(p->m_pStencilSizeSlider->IsEnabled());
            const int searches = v->m_iSearches;
            p->m_pStencilSizeSlider->SetValue(100, false);
            // The top of the slider is a relative radius of 0.05. The stencil is looked up by
            // SelectedIdx, so the check does not rely on the selection keeping index 0.
            EXPECT_FLOAT_EQ(v->GetStencilData(v->SelectedIdx()).fRadiusRel, 0.05f);
            EXPECT_GT(v->m_iSearches, searches);
            p->accept();
        });
}

// Watches the progress window through hooks and the questions through the fixture's box answerer,
// which notes the titles in m_lstBoxes and answers with m_bAnswerYes. The first half runs with the
// safety option off, the second with it on.
TEST_F(StencilPainter, RecalculationAndDeleteQuestions)
{
    std::vector<std::pair<quint32, quint32>> started;
    // The hooks are static and hold references to locals of this test, so they must be cleared
    // before the test returns.
    HDRProgressThread::sm_startedForTesting = [&](quint32 c, quint32 d) { started.emplace_back(c, d); };
    std::vector<quint32> categories;
    QStringList titles;
    HDRProgressThread::sm_categoryOpenedForTesting = [&](quint32 c) { categories.push_back(c); };
    HDRProgressThread::sm_titleForTesting = [&](const QString& t) { titles << t; };
    RunShow(
        [&](CStencilPainter* p)
        {
            CStencilLabel* v = View(p);
            // Nothing to recalculate: no progress window.
            p->OnRecalcAll();
            EXPECT_TRUE(started.empty());
            for (double x : {0.3, 0.7})
                AddStencilAt(p, x, x == 0.3 ? 0.4 : 0.6);
            ASSERT_EQ(p->GetNumStencils(), 2u);
            const int searches = v->m_iSearches;
            testing::internal::CaptureStdout();
            QTest::mouseClick(p->m_pRecalcAllButton, Qt::LeftButton);
            const std::string log = testing::internal::GetCapturedStdout();
            ASSERT_EQ(started.size(), 1u);
            EXPECT_EQ(started[0], std::make_pair(1u, 0u));
            EXPECT_EQ(categories, std::vector<quint32>{19u});
            EXPECT_EQ(titles, QStringList{QStringLiteral("Neuberechnung")});
            // At least one search for each of the two stencils, as both have an automatic source.
            EXPECT_GE(v->m_iSearches, searches + 2);
            EXPECT_NE(log.find("OnRecalcAll: "), std::string::npos);

            // Without the safety option: no question, the line instead.
            ASSERT_TRUE(v->Select(1));
            // Enables the delete button for the new selection; a click on a disabled button would
            // do nothing.
            p->OnUpdate();
            testing::internal::CaptureStdout();
            QTest::mouseClick(p->m_pDeleteButton, Qt::LeftButton);
            std::string out = testing::internal::GetCapturedStdout();
            EXPECT_NE(out.find("CStencilPainter::OnDeleteSelected() -> Security query suppressed."), std::string::npos);
            EXPECT_TRUE(m_lstBoxes.isEmpty());
            EXPECT_EQ(p->GetNumStencils(), 1u);

            // With it: asked; no keeps, yes deletes.
            SetSafetyQuestions(true);
            m_bAnswerYes = false;
            QTest::mouseClick(p->m_pDeleteAllButton, Qt::LeftButton);
            EXPECT_EQ(m_lstBoxes, QStringList{QStringLiteral("Alle Korrekturen löschen")});
            EXPECT_EQ(p->GetNumStencils(), 1u);
            ASSERT_TRUE(v->Select(0));
            p->OnUpdate();
            m_bAnswerYes = true;
            QTest::mouseClick(p->m_pDeleteButton, Qt::LeftButton);
            // The list keeps growing over the test and still holds the title of the refused
            // question, so the newest entry is the one to look at.
            EXPECT_EQ(m_lstBoxes.last(), QStringLiteral("Korrektur löschen"));
            EXPECT_EQ(p->GetNumStencils(), 0u);
            EXPECT_FALSE(p->m_pDeleteAllButton->isEnabled());
            // The option lives in the program-wide record and not in the fixture, so it is put
            // back here.
            SetSafetyQuestions(false);
            p->accept();
        });
    // Reached even when an assertion inside the step fails: it returns from the lambda alone, and
    // RunShow then closes the window.
    HDRProgressThread::sm_startedForTesting = nullptr;
    HDRProgressThread::sm_categoryOpenedForTesting = nullptr;
    HDRProgressThread::sm_titleForTesting = nullptr;
}

TEST_F(StencilPainter, OverviewFollowsAndMovesTheView)
{
    RunShow(
        [&](CStencilPainter* p)
        {
            CStencilPainterRadarLabel* radar = p->m_pRadarLabel;
            EXPECT_EQ(radar->width(), 226);
            // 226 * 918 / 1632 = 127.125, so the overview is 127 pixels high and keeps the
            // window's proportions.
            EXPECT_EQ(radar->height(), qRound(226.0 * p->height() / p->width()));
            CStencilLabel* v = View(p);
            // A press and a drag in the overview move the large view.
            v->SetZoomFactor(v->GetZoomFactorMax());
            p->OnUpdate();
            const QRectF area = radar->ImageArea();
            const QPoint a = radar->MapToImageAera(QPointF(0.25, 0.5)).toPoint();
            QTest::mousePress(radar, Qt::LeftButton, Qt::NoModifier, a);
            Settle();
            // The tolerance covers the rounding to whole pixels: with the picture about 226 wide
            // and 56 high in the overview, half a pixel is about 0.002 across and 0.009 down.
            EXPECT_NEAR(v->Centre().x(), 0.25, 0.02);
            const QPoint b = radar->MapToImageAera(QPointF(0.75, 0.3)).toPoint();
            QTest::mouseMove(radar, b);
            QTest::mouseRelease(radar, Qt::LeftButton, Qt::NoModifier, b);
            Settle();
            EXPECT_NEAR(v->Centre().x(), 0.75, 0.02);
            EXPECT_NEAR(v->Centre().y(), 0.3, 0.02);
            EXPECT_GT(area.width(), 100.0);
            // The frame, or at the largest zoom a cross once the visible part is under 5 px.
            const QRectF zoomed = radar->MapToImageAera(p->GetZoomRect());
            radar->repaint();
            // The limit applies to the size less 1: a side of 6.0 still gives a frame, 5.9 a
            // cross, and one short side is enough. The flag describes the last painting, hence the
            // repaint before it is read.
            EXPECT_EQ(radar->m_bCrossDrawn, zoomed.width() - 1.0 < 5.0 || zoomed.height() - 1.0 < 5.0);
            v->SetZoomFactor(1.0f);
            p->OnUpdate();
            radar->repaint();
            EXPECT_FALSE(radar->m_bCrossDrawn);
            // Its wheel zooms the large view.
            Wheel(radar, radar->rect().center(), 120);
            EXPECT_NEAR(v->GetZoomFactor(), 1.1f, 1e-5f);
            p->accept();
        });
}

// Holds the engine lock in a second thread while the painter is asked to rebuild, and checks that
// the request is put off, the old image stays, and the rebuild follows once the lock is free.
TEST_F(StencilPainter, ABusyEngineDefersTheRebuild)
{
    RunShow(
        [&](CStencilPainter* p)
        {
            ASSERT_NE(p->GetPixmap(0), nullptr);
            ASSERT_NE(p->GetPixmap(1), nullptr);
            EXPECT_TRUE(p->DisplayReady());
            const int rebuilds = p->m_iRebuilds;
            std::atomic<bool> held{false}, release{false};
            // Between this line and the join the checks must be EXPECT and not ASSERT: an early
            // return would destroy a thread that is still joinable, which ends the whole program.
            std::thread worker(
                [&]
                {
                    MP::EngineLock lock;
                    held = true;
                    while (!release)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                });
            // Waits until the worker really owns the lock; without this the rebuild could get
            // there first and nothing would be deferred.
            while (!held)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Must come back without waiting for the lock. The worker lets go only after release
            // is set further down in this same thread, so a blocking call would hang here.
            p->OnCreatePixmap();
            EXPECT_NE(p->GetPixmap(0), nullptr); // the old image meanwhile
            EXPECT_EQ(p->m_iRebuilds, rebuilds);
            EXPECT_GE(p->m_iDeferredRebuilds, 1);
            // Not ready while the rebuild waits: a test's grab of the window waits for it.
            EXPECT_FALSE(p->DisplayReady());
            release = true;
            // After the join the worker's lock object is gone, so the retries below find the
            // engine free.
            worker.join();
            // The retry timer rebuilds once, whenever a loaded machine gives the loop its turn.
            QElapsedTimer t;
            t.start();
            // This step runs inside a callback of the window's event loop and holds it up, so
            // events are processed here to let the retry timer fire.
            while (p->m_iRebuilds == rebuilds && t.elapsed() < 600000)
                QApplication::processEvents(QEventLoop::AllEvents, 10);
            // Gives a surplus retry the chance to run, so that the check for exactly one rebuild
            // would notice it.
            Settle();
            EXPECT_EQ(p->m_iRebuilds, rebuilds + 1);
            EXPECT_TRUE(p->DisplayReady());
            p->accept();
        });
}

// Sets up a typical view, with two stencils, visible sources and the pointer on the first stencil,
// and takes a picture of the whole window.
TEST_F(StencilPainter, Grab)
{
    RunShow(
        [&](CStencilPainter* p)
        {
            CStencilLabel* v = View(p);
            // Sent by hand to the window and the view, so that both are told of the pointer's
            // entry without relying on a real one.
            QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
            QApplication::sendEvent(p, &enter);
            QApplication::sendEvent(v, &enter);
            AddStencilAt(p, 0.3, 0.4);
            // Without EditAt the zoom and centre of the first stencil are kept. The second lies 36
            // image pixels to the right and 7.5 below, near enough to appear in the same picture.
            AddStencilAt(p, 0.36, 0.45, false);
            p->SetShowSources(true);
            QTest::mouseMove(v, At(p, 0.3, 0.4));
            Settle();
            const QImage grab = p->grab().toImage();
            // The grabbed image is measured in device pixels and the window in logical ones, so
            // the two agree at a device pixel ratio of 1.
            EXPECT_EQ(grab.size(), p->size());
            grab.save(QStringLiteral("%1/stencil_painter.png").arg(QDir::tempPath()));
            p->accept();
        });
}
} // namespace
