// Fusion mode and metric in both docks, the depth-map controls, the HDR-dynamics optimiser against a
// result of known mean luminance, and the dynamic-range text.
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <thread>

#include "document/CDocument.h"
#include "series/CExposureSeries.h"
#include "kit/GUIBaseWidgets.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "kit/_QLabel.h"
#include "views/MP_stats.h"
#include "mergedock_host_support.h"
#include "settings/CDocumentSettings.h"

namespace
{
// Exercises the merge dock's fusion, depth-map and HDR-dynamics controls and follows each change
// to where it has to arrive. A change in the dock's widgets goes to the merge record, which is
// read from a second thread as a merge would, and to the matching widgets of the post-processing
// dock held here. The optimiser tests replace the host's luminance function, so every curve
// position can be worked out by hand. BuildBoth is needed where the second dock is checked,
// BuildHosted is enough elsewhere. Forced() and Updated() are running counts, so tests with
// several steps compare differences.
class MergeDockFusion : public MergeDockHostTest
{
protected:
    void TearDown() override
    {
        // The area is released before the base fixture takes down the merge dock, the reverse of
        // the order in which BuildBoth made them.
        m_area.reset();
        MergeDockHostTest::TearDown();
    }

    // The merge dock, then the post-processing dock whose HDR area it keeps in step; the area's own
    // reactions (a new render) are counted.
    void BuildBoth()
    {
        BuildHosted();
        m_area = std::make_unique<HDRPostProcessingDockWidget>(QStringLiteral("Nachbearbeitung"), nullptr);
        // The area is also the context object, so the connection, whose lambda holds this fixture,
        // ends together with the area.
        QObject::connect(m_area.get(), &HDRPostProcessingDockWidget::updateCurrentPostProcessing, m_area.get(),
                         [this] { ++m_areaRenders; });
    }

    // Both docks show the state of the fusion combo; the merge record holds the combo's index.
    void ExpectFusionState(bool discrete)
    {
        // Index 0 of the combo is discrete fusion, index 1 integral; the metric only matters, and
        // is only shown, in integral mode.
        EXPECT_EQ(dock->m_pFusionComboBox->currentIndex(), discrete ? 0 : 1);
        EXPECT_EQ(dock->m_pHDRMode1Button->isChecked(), discrete);
        EXPECT_EQ(dock->m_pHDRMode2Button->isChecked(), !discrete);
        EXPECT_EQ(dock->m_pFusionMetricLabel->isVisible(), !discrete);
        EXPECT_EQ(dock->m_pFusionMetricComboBox->isVisible(), !discrete);
        EXPECT_EQ(m_area->m_pHDRModeDiscreteButton->isChecked(), discrete);
        EXPECT_EQ(m_area->m_pHDRModeIntegralButton->isChecked(), !discrete);
        // The area is not put on screen by this fixture, so isVisible() would be false for its
        // children in either mode. isHidden() reports the widget's own setting and still tells the
        // two apart.
        EXPECT_EQ(m_area->m_pHDRFusionMetricLabel->isHidden(), discrete);
        EXPECT_EQ(m_area->m_pHDRFusionMetricComboBox->isHidden(), discrete);
        EXPECT_TRUE(m_area->m_pHDRFusionMetricBrowserButton->isHidden());
        EXPECT_EQ(RecordFusionIndex(), discrete ? 0 : 1);
    }

    // The record as a merge thread reads it (no republishing from the widgets).
    int RecordFusionIndex()
    {
        // -1 is no valid index, so a reader that delivers nothing cannot pass for discrete mode.
        // The join has to come before the return, since the thread writes to this local.
        int index = -1;
        std::thread reader([&] { index = dock->GetFusionIndex(); });
        reader.join();
        return index;
    }

    std::unique_ptr<HDRPostProcessingDockWidget> m_area;
    int m_areaRenders = 0;
};

TEST_F(MergeDockFusion, ModeButtonsSwitchTheComboAndBothDocksFollow)
{
    BuildBoth();
    struct Step
    {
        // True clicks m_pHDRMode1Button, which stands for discrete fusion; false clicks
        // m_pHDRMode2Button.
        bool firstButton;
        bool discrete;
        int forced; // operatorUpdatedForced() of this click
    };
    // The pressed button of the current mode changes nothing but stays down.
    const Step steps[] = {
        {false, false, 0}, {true, true, 1}, {true, true, 0}, {false, false, 1}, {true, true, 1}};
    // The steps build on one another. The dock starts integral, so the first click on the second
    // button forces nothing; the next click goes to index 0 and forces one update, and repeating
    // it adds none.
    for (const Step& s : steps)
    {
        SCOPED_TRACE(testing::Message() << (s.firstButton ? "32-bit" : "64-bit") << " button");
        const int before = Forced();
        QTest::mouseClick(s.firstButton ? dock->m_pHDRMode1Button : dock->m_pHDRMode2Button, Qt::LeftButton);
        EXPECT_EQ(Forced() - before, s.forced);
        ExpectFusionState(s.discrete);
    }
    // A mode change is announced by the forced signal alone.
    EXPECT_EQ(Updated(), 0);
}

TEST_F(MergeDockFusion, MetricChangeSetsTheOtherComboSilently)
{
    BuildBoth();
    // Each index differs from the one before it, because setting a combo to its current index
    // emits nothing and the count would stay at 0.
    for (int index : {3, 6, 0})
    {
        const int before = Forced();
        dock->m_pFusionMetricComboBox->setCurrentIndex(index);
        EXPECT_EQ(Forced() - before, 1);
        EXPECT_EQ(m_area->m_pHDRFusionMetricComboBox->currentIndex(), index);
        int recorded = -1;
        std::thread reader([&] { recorded = dock->GetFusionMetricIndex(); });
        reader.join();
        EXPECT_EQ(recorded, index);
    }
    // The area's combo followed three times without the area asking for a render; otherwise one
    // metric change would render twice.
    EXPECT_EQ(m_areaRenders, 0);
}

TEST_F(MergeDockFusion, ModeSetSilentlyByTheOtherDockIsAppliedAndRecorded)
{
    BuildBoth();
    {
        // The blocker imitates the other dock: the index changes but the merge dock hears nothing.
        // It ends with this scope, so signals work again for the call below.
        const QSignalBlocker block(dock->m_pFusionComboBox);
        dock->m_pFusionComboBox->setCurrentIndex(0);
    }
    // This call has to pick up the index from the combo and carry it to the buttons, the record
    // and the area, without forcing an update.
    dock->SetHdrFusionButtonState();
    ExpectFusionState(true);
    EXPECT_EQ(Forced(), 0);
}

// A method clicked in the merge dock's list reaches the record, and the record the HDR area.
TEST_F(MergeDockFusion, AMethodClickedInTheListReachesTheRecordAndTheArea)
{
    BuildBoth();
    dock->show();
    // The list needs its layout done before visualItemRect can give usable positions for the
    // clicks.
    QCoreApplication::processEvents();
    QListWidget* list = dock->m_pOperatorListWidget;
    // No row repeats the one before it, so every click is a real change of method and must give
    // one update.
    for (int row : {2, 0, 3})
    {
        SCOPED_TRACE(row);
        // item() returns null for a row past the end, and the lines below use the item unchecked.
        ASSERT_LT(row, list->count());
        const int before = Updated();
        // Item rectangles are in viewport coordinates, so the click goes to the viewport and not
        // to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        EXPECT_EQ(list->currentRow(), row);
        EXPECT_EQ(Updated() - before, 1);
        // The record holds the kernel name kept under Qt::UserRole, not the text the list
        // displays. The check of the area below relies on both docks listing the methods in the
        // same order.
        EXPECT_EQ(DocumentSettings()->Merge().strKernelName, list->item(row)->data(Qt::UserRole).toString());
        EXPECT_EQ(m_area->m_pHDRAlgorithmComboBox->currentIndex(), row);
    }
    EXPECT_EQ(m_areaRenders, 0);
}

TEST_F(MergeDockFusion, MetricAndModeChangesAreLoggedWithTheOutputSwitch)
{
    BuildBoth();
    // The switch goes on after the docks are built, so nothing from their construction can enter
    // the captured text.
    MP_UI_SetShowExexcuteKernelOutput(1);
    ::testing::internal::CaptureStdout();
    dock->m_pFusionMetricComboBox->setCurrentIndex(2);
    QTest::mouseClick(dock->m_pHDRMode1Button, Qt::LeftButton);
    MP_UI_SetShowExexcuteKernelOutput(0);
    // With the switch off again this change must leave no line; an extra
    // "fusionMetricComboBoxIndexChanged: 1" would fail the comparison.
    dock->m_pFusionMetricComboBox->setCurrentIndex(1);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "fusionMetricComboBoxIndexChanged: 2\nfusionComboBoxIndexChanged: 0\n");
}

TEST_F(MergeDockFusion, DepthMapControls)
{
    BuildHosted();
    // The group is shown explicitly and laid out before the clicks, whatever the current method
    // would do with it.
    dock->m_pDepthmapGroupBox->show();
    QCoreApplication::processEvents();
    QTest::mouseClick(dock->m_pDepthmapInvertButton, Qt::LeftButton);
    EXPECT_EQ(Forced(), 1);
    std::thread reader([&] { EXPECT_TRUE(dock->GetDepthMapInverted()); });
    reader.join();
    ClickTo(dock->m_pDepthmapSmoothSlider, 80);
    EXPECT_EQ(Forced(), 2);
    // Saving only asks the host; the forced count staying at 2 shows that it starts no new merge.
    QTest::mouseClick(dock->m_pDepthmapSaveButton, Qt::LeftButton);
    EXPECT_EQ(host->m_listCalls, QStringList{QStringLiteral("SaveDepthMap")});
    EXPECT_EQ(Forced(), 2);
}

// The slider position SetValueF gives for a value, from the slider's own rule.
int SigmoidPosition(float value)
{
    // The cast cuts off the fraction: 0.2176 gives 201 * 0.2176 = 43.7, so 43 and position -57. A
    // value of 1 would give 101, one past the slider's end, so the case without a result states
    // 100 directly.
    return -100 + static_cast<int>(201.0f * value);
}

TEST_F(MergeDockFusion, OptimiserButtonsSetTheCurveFromTheResultsLuminance)
{
    struct Case
    {
        QPushButton* HDROperatorDockWidget::*button;
        float exponent;
        const char* counter;
    };
    // With a mean of 0.5 the curve value is 0.5^exponent: 0.5 gives 0.7071 and position 42, 2.2
    // gives -57, and 6.0 gives 0.0156 and position -97. The three buttons therefore land on
    // clearly different places.
    const Case cases[] = {
        {&HDROperatorDockWidget::m_pSigmoidBrightButton, 0.5f, "m_iHDRDynamicCompressedUsed"},
        {&HDROperatorDockWidget::m_pSigmoidOptimalButton, 2.2f, "m_iHDRDynamicOptimalUsed"},
        {&HDROperatorDockWidget::m_pSigmoidDarkButton, 6.0f, "m_iHDRDynamicHighUsed"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.counter);
        BuildHosted();
        // The statistics live outside the dock, so they are cleared for each case; otherwise the
        // counter of the previous button would still be listed.
        HeadlessHostServices()->Clear();
        DocumentSettings()->SetRawDev(SRawDevSettings());
        // A result of mean 0.5 that does not react to the curve: the second pass sees the same mean.
        host->m_luminance = [](const SRawDevSettings&) { return 0.5f; };
        QTest::mouseClick(dock->*c.button, Qt::LeftButton);
        EXPECT_EQ(dock->m_pSigmoidSlider->value(), SigmoidPosition(std::pow(0.5f, c.exponent)));
        // The first pass sets the curve, the second measures the same mean again and ends the
        // loop, which makes two forced updates.
        EXPECT_EQ(Forced(), 2);
        const auto stats = HeadlessHostServices()->Statistics();
        // An assertion, because the lines below read the first entry.
        ASSERT_EQ(stats.size(), 1);
        EXPECT_EQ(stats[0].first, QLatin1String(c.counter));
        EXPECT_EQ(stats[0].second, 1.0);
        EXPECT_TRUE(m_listQuestions.isEmpty());
    }
    // "Optimal" on mean 0.5: 0.5^2.2 = 0.2176 lands on -57.
    EXPECT_EQ(SigmoidPosition(std::pow(0.5f, 2.2f)), -57);
}

TEST_F(MergeDockFusion, OptimiserFollowsTheResultUntilItSettles)
{
    BuildHosted();
    // The result brightens with the curve value (s = 0 .. 1): 0.2 + 0.6 s.
    host->m_luminance = [](const SRawDevSettings&)
    { return 0.2f + 0.6f * g_pHDROperatorDockWidget->m_pSigmoidSlider->GetValueF(); };
    // One merge up front gives the optimiser a result to measure; it is kept out of the count
    // taken below.
    host->Merge();
    const int mergesBefore = host->m_iMerges;
    dock->optimizeSigmoidByValue(2.2f);
    const int passes = Forced();
    // More than two passes prove that the loop really follows the changing result; the upper limit
    // catches one that does not settle.
    EXPECT_GT(passes, 2);
    EXPECT_LE(passes, 10);
    EXPECT_EQ(host->m_iMerges - mergesBefore, passes);
    // The last pass measured a result within 0.01 of the one before and set (1 - L)^2.2 from it.
    int width = 0, height = 0;
    // The expected mean is computed from the slider's final position. It matches the host's buffer
    // only if a merge ran after the last move of the slider.
    const float settled = 0.2f + 0.6f * dock->m_pSigmoidSlider->GetValueF();
    EXPECT_NEAR(MP_UI_GetAverageLuminanceFull(host->GetActualHDRBuffer(&width, &height), 4.0f, 4.0f), settled,
                1e-4f);
}

TEST_F(MergeDockFusion, OptimiserWithoutRealTimeOrResult)
{
    struct Case
    {
        const char* name;
        bool realTime;
        bool result;
        int expected; // slider position
    };
    const Case cases[] = {
        // Real-time off: two passes on the unchanged result of mean 0.5.
        {"real-time off", false, true, SigmoidPosition(std::pow(0.5f, 2.2f))},
        // No result: L = 0, the slider's maximum.
        {"no result", true, false, 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BuildHosted();
        COptions::getInstance()->m_bRealTimeMode = c.realTime;
        host->m_bHasResult = c.result;
        // This result would move with the slider if a merge ran. With real-time off none runs, so
        // both passes see mean 0.5 and the position stays the one computed from it.
        host->m_luminance = [](const SRawDevSettings&)
        { return 0.2f + 0.6f * g_pHDROperatorDockWidget->m_pSigmoidSlider->GetValueF(); };
        const int mergesBefore = host->m_iMerges;
        QTest::mouseClick(dock->m_pSigmoidOptimalButton, Qt::LeftButton);
        EXPECT_EQ(Forced(), 2);
        EXPECT_EQ(dock->m_pSigmoidSlider->value(), c.expected);
        // The forced signal comes twice either way, but a merge follows it only in real-time mode,
        // and there even when the host has no result to offer.
        EXPECT_EQ(host->m_iMerges - mergesBefore, c.realTime ? 2 : 0);
        // The option is a process-wide singleton and has to be on again for the next case and for
        // later tests.
        COptions::getInstance()->m_bRealTimeMode = true;
    }
}

TEST_F(MergeDockFusion, OptimiserAsksForPreviewModeAndSwitchesBack)
{
    struct Case
    {
        bool previewMode;
        bool yes;
        bool asked;
        bool toggled;
    };
    // Preview off and "yes" switches it over and back; "no" leaves it alone; with preview already
    // on there is nothing to ask, so the prepared answer goes unused.
    const Case cases[] = {{false, true, true, true}, {false, false, true, false}, {true, true, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "preview " << c.previewMode << " yes " << c.yes);
        BuildHosted();
        m_listQuestions.clear();
        Answer(c.yes);
        COptions::getInstance()->m_bPreviewMode = c.previewMode;
        QTest::mouseClick(dock->m_pSigmoidOptimalButton, Qt::LeftButton);
        EXPECT_EQ(m_listQuestions,
                  c.asked ? QStringList{QStringLiteral("HDR-Dynamik Optimierung")} : QStringList());
        EXPECT_EQ(host->StepCount("TogglePreviewModeButton"), c.toggled ? 2 : 0);
        if (c.toggled)
        {
            // The toggles must be the first and the last host call, so all other requests of the
            // optimiser fall inside the preview phase.
            EXPECT_EQ(host->m_listCalls.first(), QStringLiteral("TogglePreviewModeButton"));
            EXPECT_EQ(host->m_listCalls.last(), QStringLiteral("TogglePreviewModeButton"));
        }
        EXPECT_EQ(COptions::getInstance()->m_bPreviewMode, c.previewMode);
        // The answer decides only about the preview mode; the optimisation runs its two passes in
        // every case.
        EXPECT_EQ(Forced(), 2);
    }
}

TEST_F(MergeDockFusion, DynamicRangeText)
{
    BuildHosted();
    // A marker text that the dock would not produce shows whether the label was written at all.
    dock->m_pHDRContrastLabel->setText(QStringLiteral("before"));
    // Without a series the text stays.
    dock->UpdateHDRContrastLabel();
    EXPECT_EQ(dock->m_pHDRContrastLabel->text(), QStringLiteral("before"));

    // The document the dock is handed shows a series the test owns.
    CExposureSeries series;
    CDocument document;
    document.AdoptSeries(&series);
    struct SLent
    {
        // The series is a local of this test, so the document must give it back before it is
        // destroyed. lent is declared last and thus destroyed first, also when the test is left
        // early.
        CDocument& document;
        ~SLent() { document.TakeSeries(); }
    } lent{document};
    dock->setDocument(&document);
    struct Case
    {
        float ratio;
        bool previewMode;
        bool buttonVisible;
        const char* text;
    };
    // The expected EV figures fit log2(ratio + 1): 1000 gives 9.97, 65535 gives exactly 16, 1
    // gives 1 and 0 gives 0, so a ratio of zero needs no special text. Only preview mode together
    // with a visible preview button replaces the numbers by the hint.
    const Case cases[] = {
        {1000.0f, false, true, "Dynamik: 1000:1 ( 9.97 EV)"},
        {0.0f, false, true, "Dynamik: 0:1 ( 0.00 EV)"},
        {1.0f, false, false, "Dynamik: 1:1 ( 1.00 EV)"},
        {1000.0f, true, true, "Dynamik: nur im Vollbild-Modus"},
        // In preview mode without the button the preview is the full image.
        {65535.0f, true, false, "Dynamik: 65535:1 (16.00 EV)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        series.m_fDynamicRange = c.ratio;
        COptions::getInstance()->m_bPreviewMode = c.previewMode;
        host->m_bPreviewButtonVisible = c.buttonVisible;
        dock->UpdateHDRContrastLabel();
        EXPECT_EQ(dock->m_pHDRContrastLabel->text(), QString::fromUtf8(c.text));
    }
}
} // namespace
