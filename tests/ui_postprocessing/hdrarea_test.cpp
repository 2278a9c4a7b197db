// The HDR algorithm area against a real merge dock (mode buttons, metric and method written into the
// merge record, which both docks show, and merged again) and the variant browsers: numbering, skipped separators, the three kinds of answer,
// the preview-mode round trip, freed thumbnails, the method trace and the cap on variants.
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

#include "host/COptions.h"
#include "dock_fixture.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/_QLabel.h"
#include "settings/CDocumentSettings.h"
#include "windows/browser/HDRAlgorithmBrowser.h"

using namespace dock_fixture;

namespace
{
// Gives the full path of a PNG in a grabs folder beside the test program. The folder is created on
// the way; mkpath also succeeds when it is already there.
QString GrabPath(const char* name)
{
    const QString folder =
        QCoreApplication::applicationDirPath() + QStringLiteral("/ui_postprocessing-grabs");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/%1.png").arg(QLatin1String(name));
}

// Sets up the host with a real browser window and leaves building the docks to the test, which
// calls Build or BuildWithMergeDock. The options and the merge record outlive a test, so TearDown
// puts both back.
class HDRArea : public DockTest
{
protected:
    void SetUp() override
    {
        DockTest::SetUp();
        // Tests set this flag in the shared options, and the browser run can flip it, so the value
        // found here is kept for TearDown.
        m_previewModeBefore = COptions::getInstance()->m_bPreviewMode;
        m_browser = std::make_unique<HDRAlgorithmBrowser>(nullptr);
        m_browser->SetViewSize(240, 120);
        // The host gets a plain pointer; the fixture keeps ownership and clears the pointer before
        // it destroys the browser.
        m_host.browser = m_browser.get();
        // The preview-mode button of the main window flips the options' flag.
        m_host.onPreviewToggle = []
        {
            COptions* options = COptions::getInstance();
            options->m_bPreviewMode = !options->m_bPreviewMode;
        };
    }
    void TearDown() override
    {
        // A test may have bound a stack of its own. It is unbound first, so nothing in the base
        // teardown reaches a stack through the dock.
        if (m_dock)
            m_dock->m_pCurrentPostProcessing = nullptr;
        DockTest::TearDown();
        // Cleared before the reset below, so the host never holds a pointer to a destroyed
        // browser.
        m_host.browser = nullptr;
        m_browser.reset();
        // Deleting the dock by hand also takes it out of m_mergeParent's children, so the parent
        // does not delete it a second time. In tests without a merge dock the pointer is null and
        // delete does nothing.
        delete m_merge;
        m_merge = nullptr;
        COptions::getInstance()->m_bPreviewMode = m_previewModeBefore;
        // A default record, so the method, mode and metric of one test are not the start of the
        // next.
        DocumentSettings()->SetMerge(SMergeSettings());
    }

    // The merge dock first, as the main window builds them.
    void BuildWithMergeDock()
    {
        ::testing::internal::CaptureStdout();
        // What the constructor prints is captured and dropped, which keeps it out of the test's
        // output.
        m_merge = new HDROperatorDockWidget(QStringLiteral("HDR Algorithmen"), &m_mergeParent);
        ::testing::internal::GetCapturedStdout();
        // The area is built with the merge dock already in place, so it can take over that dock's
        // lists and state.
        Build();
    }

    // Answers the browser once it is open: a variant, -1 (closed) or -2 (closed by the program).
    void AnswerBrowser(int answer)
    {
        // The call that opens the browser comes back only after the browser is answered, so the
        // answer is arranged beforehand. The timer ticks inside the event loop that runs while the
        // browser is open. As a child of the browser it goes with it, should the browser never
        // open.
        auto* timer = new QTimer(m_browser.get());
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer,
                         [this, timer, answer]
                         {
                             // The browser is not open yet: leave the timer running and look again
                             // 5 ms later.
                             if (!m_browser->isVisible())
                                 return;
                             // Stopped before answering, so that events run by the answer cannot
                             // bring a second tick and a second answer. The timer is deleted later
                             // because this code runs inside its own signal.
                             timer->stop();
                             timer->deleteLater();
                             if (answer >= 0)
                             {
                                 // A double click takes the variant under the mouse, so the hover
                                 // index is set first: answer 5 chooses variant 5, counted from 0.
                                 m_browser->m_iHoverIndex = answer;
                                 m_browser->doubleClick();
                             }
                             else if (answer == -1)
                                 m_browser->exitClicked();
                             else
                                 m_browser->CloseControlled();
                         });
        timer->start();
    }

    // Checks the whole slot array, not just the slots a run filled. A failing ASSERT leaves this
    // helper only; the calling test goes on.
    void ExpectThumbnailsReturned() const
    {
        for (int i = 0; i < HDRAlgorithmBrowser::kSlots; ++i)
            ASSERT_EQ(m_browser->m_apBuffers[i], nullptr) << i;
    }

    // Parent of the merge dock. TearDown deletes the dock before this member is destroyed.
    QWidget m_mergeParent;
    HDROperatorDockWidget* m_merge = nullptr;
    std::unique_ptr<HDRAlgorithmBrowser> m_browser;
    bool m_previewModeBefore = true;
};

TEST_F(HDRArea, ModeMetricAndMethodChangesSetTheMergeDockSilentlyAndMergeOnce)
{
    BuildWithMergeDock();
    Show();
    ASSERT_GT(m_dock->m_pHDRAlgorithmComboBox->count(), 2);
    EXPECT_EQ(m_dock->m_pHDRAlgorithmComboBox->count(), m_merge->GetHDRAlgorithmAmount());
    // Both lists must be equally long, since the steps below use the same index in both docks.
    ASSERT_EQ(m_dock->m_pHDRFusionMetricComboBox->count(), m_merge->m_pFusionMetricComboBox->count());
    EXPECT_EQ(m_dock->m_pHDRFusionMetricLabel->text(), m_merge->m_pFusionMetricLabel->text());
    EXPECT_TRUE(m_dock->m_pHDRAlgorithmBrowserButton->isHidden());
    EXPECT_TRUE(m_dock->m_pHDRFusionMetricBrowserButton->isHidden());

    // Watches the merge dock's combo: its index has to change below without the signal being sent.
    QSignalSpy fusionSignals(m_merge->m_pFusionComboBox, &QComboBox::currentIndexChanged);
    struct Step
    {
        QPushButton* button;
        int fusion; // the merge dock's fusion combo afterwards
        int merges; // merges of this click
    };
    // Each button is clicked twice. The first click changes the mode and merges once, the second
    // finds the mode already set and merges nothing. The first row expects a merge, so with a
    // merge dock the area does not start in discrete mode.
    const Step steps[] = {{m_dock->m_pHDRModeDiscreteButton, 0, 1},
                          {m_dock->m_pHDRModeDiscreteButton, 0, 0}, // the checked one: nothing
                          {m_dock->m_pHDRModeIntegralButton, 1, 1},
                          {m_dock->m_pHDRModeIntegralButton, 1, 0}};
    for (const Step& step : steps)
    {
        // The counters run on from step to step, so each click is measured as a difference from
        // here.
        const int merges = m_host.forcedMerges, renders = m_renders;
        QTest::mouseClick(step.button, Qt::LeftButton);
        EXPECT_TRUE(step.button->isChecked());
        EXPECT_EQ(m_merge->m_pFusionComboBox->currentIndex(), step.fusion);
        EXPECT_EQ(m_host.forcedMerges - merges, step.merges);
        EXPECT_EQ(m_renders - renders, step.merges);
        const bool discrete = step.fusion == 0;
        EXPECT_EQ(m_dock->m_pHDRModeDiscreteButton->isChecked(), discrete);
        EXPECT_EQ(m_dock->m_pHDRModeIntegralButton->isChecked(), !discrete);
        // The metric belongs to integral mode: list and label show there and hide in discrete
        // mode, while the metric's browser button stays hidden in both.
        EXPECT_EQ(m_dock->m_pHDRFusionMetricComboBox->isVisible(), !discrete);
        EXPECT_EQ(m_dock->m_pHDRFusionMetricLabel->isVisible(), !discrete);
        EXPECT_TRUE(m_dock->m_pHDRFusionMetricBrowserButton->isHidden());
    }
    // Two of the four clicks moved the combo, yet no listener heard of it; the merges counted
    // above came from this area alone.
    EXPECT_EQ(fusionSignals.count(), 0);

    // Metric: the merge dock's combo silently, one merge.
    QSignalSpy metricSignals(m_merge->m_pFusionMetricComboBox, &QComboBox::currentIndexChanged);
    int merges = m_host.forcedMerges;
    m_dock->m_pHDRFusionMetricComboBox->setCurrentIndex(2);
    EXPECT_EQ(m_merge->m_pFusionMetricComboBox->currentIndex(), 2);
    EXPECT_EQ(m_host.forcedMerges - merges, 1);
    EXPECT_EQ(metricSignals.count(), 0);

    // Method: set in the merge dock, handed to the series, merged once.
    merges = m_host.forcedMerges;
    int renders = m_renders;
    m_dock->m_pHDRAlgorithmComboBox->setCurrentIndex(2);
    EXPECT_EQ(m_merge->GetCurrentHDRAlgorithmIndex(), 2);
    // This counter was not reset, so 1 also says that the mode clicks and the metric change before
    // it handed nothing over.
    EXPECT_EQ(m_host.handOvers, 1);
    EXPECT_EQ(m_host.forcedMerges - merges, 1);
    EXPECT_EQ(m_renders - renders, 1);

    // A method chosen in the merge dock shows here through the record; this area merges nothing for it.
    merges = m_host.forcedMerges;
    // The opposite direction: the merge dock changes the record and this area only follows it.
    m_merge->SetOperatorByIndex(0);
    EXPECT_EQ(m_dock->m_pHDRAlgorithmComboBox->currentIndex(), 0);
    EXPECT_EQ(m_host.forcedMerges, merges);
    EXPECT_EQ(m_host.handOvers, 1);

    // A picture to look at; no expectation depends on it.
    m_dock->m_pHDRAlgorithmGroupBox->grab().save(GrabPath("hdr_area"));
}

TEST_F(HDRArea, WithoutMergeDockTheAreaWritesTheRecordItself)
{
    Build();
    Show();
    ASSERT_GT(m_dock->m_pHDRAlgorithmComboBox->count(), 2);
    EXPECT_EQ(m_dock->m_pHDRFusionMetricComboBox->count(), 7);
    // The record starts discrete, as a merge without the dock: the area shows it.
    EXPECT_TRUE(m_dock->m_pHDRModeDiscreteButton->isChecked());
    QTest::mouseClick(m_dock->m_pHDRModeIntegralButton, Qt::LeftButton);
    EXPECT_EQ(DocumentSettings()->Merge().iFusionIndex, 1);
    QTest::mouseClick(m_dock->m_pHDRModeDiscreteButton, Qt::LeftButton);
    EXPECT_EQ(DocumentSettings()->Merge().iFusionIndex, 0);
    QTest::mouseClick(m_dock->m_pHDRModeIntegralButton, Qt::LeftButton);
    m_dock->m_pHDRFusionMetricComboBox->setCurrentIndex(4);
    m_dock->m_pHDRAlgorithmComboBox->setCurrentIndex(2);
    const SMergeSettings record = DocumentSettings()->Merge();
    EXPECT_EQ(record.iFusionIndex, 1);
    EXPECT_EQ(record.iFusionMetricIndex, 4);
    // The record names the method by the string in the item's data, not by its index, so entry 2
    // is compared through itemData(2).
    EXPECT_EQ(record.strKernelName, m_dock->m_pHDRAlgorithmComboBox->itemData(2).toString());
    EXPECT_FALSE(record.strKernelName.isEmpty());
    // Three mode clicks, one metric and one method make 3 + 1 + 1 = 5 merges; of these only the
    // method is handed over.
    EXPECT_EQ(m_host.forcedMerges, 5);
    EXPECT_EQ(m_host.handOvers, 1);
}

// The record written by anyone (a project, the batch, a test) shows in both docks, silently: neither
// asks for a merge of its own, and the merge dock hands the new method's own sliders to the record.
TEST_F(HDRArea, ARecordChangeShowsInBothDocks)
{
    BuildWithMergeDock();
    Show();
    // The merge dock's two requests for an update are both watched, and both must stay silent
    // through the two record writes below.
    QSignalSpy forced(m_merge, &HDROperatorDockWidget::operatorUpdatedForced);
    QSignalSpy updated(m_merge, &HDROperatorDockWidget::operatorUpdated);
    const int merges = m_host.forcedMerges, renders = m_renders;
    const int method = 3;
    // Index 3 needs at least four methods in the list.
    ASSERT_GT(m_merge->GetHDRAlgorithmAmount(), method);
    const SMergeSettings start = DocumentSettings()->Merge();

    // Starting from the current record leaves all fields but the four set below as they were.
    SMergeSettings s = start;
    s.strKernelName = m_dock->m_pHDRAlgorithmComboBox->itemData(method).toString();
    s.iFusionIndex = 1;
    s.iFusionMetricIndex = 5;
    s.fHDRDynamic = 0.25f;
    // This one call must bring both docks up to date before it returns: the checks follow at once,
    // without running events.
    DocumentSettings()->SetMerge(s);

    EXPECT_EQ(m_merge->GetCurrentHDRAlgorithmIndex(), method);
    EXPECT_EQ(m_merge->m_pFusionComboBox->currentIndex(), 1);
    EXPECT_TRUE(m_merge->m_pHDRMode2Button->isChecked());
    EXPECT_EQ(m_merge->m_pFusionMetricComboBox->currentIndex(), 5);
    // 0.25 has an exact binary form, so the value is compared without a tolerance.
    EXPECT_EQ(m_merge->m_pSigmoidSlider->GetValueF(), 0.25f);
    EXPECT_EQ(m_dock->m_pHDRAlgorithmComboBox->currentIndex(), method);
    EXPECT_TRUE(m_dock->m_pHDRModeIntegralButton->isChecked());
    EXPECT_EQ(m_dock->m_pHDRFusionMetricComboBox->currentIndex(), 5);
    EXPECT_TRUE(m_dock->m_pHDRFusionMetricComboBox->isVisible());
    // The record holds what the merge dock shows, the new method's sliders included.
    EXPECT_EQ(DocumentSettings()->Merge(), m_merge->TakeMergeSettings());
    // The merge dock writes its sliders back into the record; the method's name must survive that.
    EXPECT_EQ(DocumentSettings()->Merge().strKernelName, s.strKernelName);

    // Back to discrete: the scenario list hides in both.
    s = DocumentSettings()->Merge();
    // The record was read again instead of reusing the earlier s, because the merge dock has since
    // put the new method's sliders into it; the old copy would overwrite them.
    s.iFusionIndex = 0;
    DocumentSettings()->SetMerge(s);
    EXPECT_TRUE(m_merge->m_pHDRMode1Button->isChecked());
    EXPECT_FALSE(m_merge->m_pFusionMetricComboBox->isVisible());
    EXPECT_TRUE(m_dock->m_pHDRModeDiscreteButton->isChecked());
    EXPECT_FALSE(m_dock->m_pHDRFusionMetricComboBox->isVisible());

    // Counted over both writes, the change to integral and the one back to discrete.
    EXPECT_EQ(forced.count(), 0);
    EXPECT_EQ(updated.count(), 0);
    EXPECT_EQ(m_host.forcedMerges, merges);
    EXPECT_EQ(m_renders, renders);
}

// The blend-mode browser over a probe operator's layer box, which has separators.
class BlendBrowser : public HDRArea
{
protected:
    void SetUp() override
    {
        HDRArea::SetUp();
        // Added before Build, so the dock finds the probe operator when it is created.
        AddAddon(0, Doc(ProbeOperator()));
        Build();
        EnterExpertMode();
        Show();
        // The probe operator with its layer box (kind 5: mode id and opacity).
        m_stack.SetDisplayName(QStringLiteral("Teststapel"));
        AddOperator(m_stack, 2, {{0, {0.5f}}, {0, {0.5f}}, {0, {0.0f}}, {5, {0.0f, 1.0f}}});
        m_dock->SetCurrentPostProcessing(&m_stack);
        List()->setCurrentRow(0);
        // The parameter sets are indexed by list item, not by row, so the row is translated first;
        // a negative result would be no valid index.
        const int idx = m_dock->FindOperatorListItemIdxByRow(0);
        ASSERT_GE(idx, 0);
        ASSERT_FALSE(m_dock->m_aParameterSets[idx].m_aBlendModeComboBoxes.isEmpty());
        m_combo = m_dock->m_aParameterSets[idx].m_aBlendModeComboBoxes.first();
        // Collects the combo indices of the real entries; a separator has an empty text. With a
        // separator at index 3 the list runs 0, 1, 2, 4, so variant 3 of the browser is combo
        // entry 4.
        for (int k = 0; k < m_combo->count(); ++k)
            if (!m_combo->itemText(k).isEmpty())
                m_entries << k;
        ASSERT_LT(m_entries.size(), m_combo->count()); // there are separators
        // The host's result for a variant is the combo index at that moment, so different entries
        // give different results.
        m_host.resultSource = [this] { return m_combo->currentIndex(); };
        // Building and binding may have rendered already; the count starts with the browser run.
        m_renders = 0;
    }
    CPostProcessing m_stack;
    GUI::CComboBox* m_combo = nullptr;
    QList<int> m_entries;
};

TEST_F(BlendBrowser, VariantsAreNumberedWithoutGapsAndAChoiceAppliesItsEntry)
{
    // Preview mode is already on, so the run has nothing to switch and the toggle count must stay
    // 0.
    COptions::getInstance()->m_bPreviewMode = true;
    const int before = m_combo->currentIndex();
    AnswerBrowser(5);
    ::testing::internal::CaptureStdout();
    // Returns after the timer has answered, so the results can be checked directly below.
    m_dock->layermodeTypBrowserButtonClicked();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Create Images: "), std::string::npos);
    EXPECT_EQ(m_browser->m_iCount, m_entries.size());
    QStringList texts;
    for (int k : m_entries)
        texts << m_combo->itemText(k);
    EXPECT_EQ(m_browser->m_slLabels, texts);
    // The entry current before the run is the current variant, counted without the separators.
    ASSERT_GE(m_entries.indexOf(before), 0);
    EXPECT_EQ(m_browser->m_iCurrentIndex, m_entries.indexOf(before));
    EXPECT_EQ(m_combo->currentIndex(), m_entries[5]);
    // Makes sure variant 5 was not the entry current before, as the choice would then prove
    // nothing.
    EXPECT_NE(m_entries[5], before);
    // Every entry rendered once (the current one emits nothing), the choice once more, no toggles.
    EXPECT_EQ(m_renders, m_entries.size() + 1);
    EXPECT_EQ(m_host.previewToggles, 0);
    ExpectThumbnailsReturned();
}

TEST_F(BlendBrowser, ClosedWithoutChoiceAppliesThePreviousEntryAndRestoresPreviewMode)
{
    // With preview mode off the run has to switch it on for itself and off again at its end, which
    // makes the two toggles expected below.
    COptions::getInstance()->m_bPreviewMode = false;
    const int before = m_combo->currentIndex();
    AnswerBrowser(-1);
    m_dock->layermodeTypBrowserButtonClicked();
    EXPECT_EQ(m_combo->currentIndex(), before);
    EXPECT_EQ(m_host.previewToggles, 2);
    EXPECT_FALSE(COptions::getInstance()->m_bPreviewMode);
    ExpectThumbnailsReturned();
}

TEST_F(BlendBrowser, ClosedByTheProgramAppliesNothingAndLeavesPreviewModeOn)
{
    COptions::getInstance()->m_bPreviewMode = false;
    AnswerBrowser(-2);
    m_dock->layermodeTypBrowserButtonClicked();
    // Nothing is applied after the run, so the combo stays on the last variant it went through.
    EXPECT_EQ(m_combo->currentIndex(), m_entries.last());
    // One toggle, the one that switched preview mode on; the flag stays true until TearDown
    // restores it.
    EXPECT_EQ(m_host.previewToggles, 1);
    EXPECT_TRUE(COptions::getInstance()->m_bPreviewMode);
    ExpectThumbnailsReturned();
}

TEST_F(HDRArea, MethodBrowserMergesEveryMethodAndTracesTheRun)
{
    BuildWithMergeDock();
    Show();
    COptions::getInstance()->m_bPreviewMode = true;
    // The host's result follows the merge dock's current method, so each method has a result of
    // its own.
    m_host.resultSource = [this] { return m_merge->GetCurrentHDRAlgorithmIndex(); };
    const int n = m_merge->GetHDRAlgorithmAmount();
    const int s = m_merge->GetCurrentHDRAlgorithmIndex();
    AnswerBrowser(2);
    ::testing::internal::CaptureStdout();
    // The first test shows this button hidden. click() works on a hidden button, where a simulated
    // mouse click needs a visible one.
    m_dock->m_pHDRAlgorithmBrowserButton->click();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("HDR-Alg.Amount: " + std::to_string(n) + " - selected: " + std::to_string(s)),
              std::string::npos)
        << out;
    EXPECT_EQ(m_browser->m_iCount, n);
    // value() gives an empty string when the list is too short, so a missing label fails the
    // comparison instead of crashing.
    EXPECT_EQ(m_browser->m_slLabels.value(2), m_merge->GetOperatorName(2));
    EXPECT_EQ(m_browser->m_iCurrentIndex, s);
    EXPECT_EQ(m_merge->GetCurrentHDRAlgorithmIndex(), 2);
    EXPECT_EQ(m_dock->m_pHDRAlgorithmComboBox->currentIndex(), 2);
    // One merge and one hand-over for each method, the current one included, then one more for the
    // choice: 10 methods would make 11.
    EXPECT_EQ(m_host.forcedMerges, n + 1);
    EXPECT_EQ(m_host.handOvers, n + 1);
    ExpectThumbnailsReturned();
}

TEST_F(HDRArea, AListLongerThanTheBrowserIsCutAtItsSlotsWithOneLine)
{
    Build();
    Show();
    // Added to the entries already there, so at least 30 are beyond the browser's slots.
    for (int i = 0; i < HDRAlgorithmBrowser::kSlots + 30; ++i)
        m_dock->m_pHDRFusionMetricComboBox->addItem(QString::number(i));
    AnswerBrowser(-1);
    ::testing::internal::CaptureStdout();
    m_dock->m_pHDRFusionMetricBrowserButton->click();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_browser->m_iCount, HDRAlgorithmBrowser::kSlots);
    EXPECT_EQ(m_browser->m_slLabels.size(), HDRAlgorithmBrowser::kSlots);
    size_t lines = 0;
    // Counts how often the message appears: each search starts one character after the last hit,
    // and npos ends the loop. One message must stand for all entries left out.
    for (size_t at = out.find("left out"); at != std::string::npos; at = out.find("left out", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << out;
    // Closed without a choice, the list returns to its first entry although the run went on to the
    // last slot.
    EXPECT_EQ(m_dock->m_pHDRFusionMetricComboBox->currentIndex(), 0);
}
} // namespace
