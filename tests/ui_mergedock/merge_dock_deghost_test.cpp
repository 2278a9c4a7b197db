// De-ghosting: the dock and the RAW development window's six widgets (and the record the series
// reads) agree after every change; the safety questions; the main-window steps each change asks for;
// and the automatic optimisation against a host whose result depends on scene kind and intensity.
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include <sstream>

#include "settings/CAppOptions.h"
#include "mainwindow/CEditorHostServices.h"
#include "kit/GUIBaseWidgets.h"
#include "windows/options/HDROptionsWindow.h"
#include "windows/rawdev/HDRRAWDevelopmentWindow.h"
#include "mergedock_host_support.h"
#include "settings/CDocumentSettings.h"

namespace
{
class MergeDockDeGhost : public MergeDockHostTest
{
protected:
    void SetUp() override
    {
        MergeDockHostTest::SetUp();
        SetHostServices(&m_services);
        m_options = std::make_unique<HDROptionsWindow>(nullptr);
    }
    void TearDown() override
    {
        MergeDockHostTest::TearDown();
        m_raw.reset();
        m_options.reset();
        SetHostServices(nullptr);
    }

    // The dock under the fake main window with the RAW development window as its twin, both on the
    // twin's values (as for a new series).
    void BuildWithTwin()
    {
        BuildHosted();
        m_raw = std::make_unique<HDRRAWDevelopmentWindow>(nullptr);
        dock->SetDeGhostValuesFromRAWDevelopment();
    }

    void SetSafetyQuestions(bool on)
    {
        const QSignalBlocker block(m_options->m_pAutoSafeBoxCheckBox);
        m_options->m_pAutoSafeBoxCheckBox->setChecked(on);
        AppOptions()->Change(CAppOptions::eAutomatics, [&](SAppOptions& o) { o.automatics.bSafetyQuestions = m_options->m_pAutoSafeBoxCheckBox->isChecked(); });
    }

    // Sets the twin's widgets and copies them into the dock.
    void SetTwin(bool group, bool local, int scene)
    {
        m_raw->m_pDeGhostGroupBox->setChecked(group);
        m_raw->m_pDeGhostLocalCheckBox->setChecked(local);
        m_raw->m_pDeGhostLocalComboBox->setCurrentIndex(scene);
        dock->SetDeGhostValuesFromRAWDevelopment();
    }

    // Dock, twin and the record the series reads hold the same six values.
    void ExpectAgree()
    {
        const SRawDevSettings record = DocumentSettings()->RawDev();
        const struct
        {
            const char* name;
            float dock, twin, record;
        } values[] = {
            {"group", float(dock->m_pDeGhostGroupBox->isChecked()),
             float(m_raw->m_pDeGhostGroupBox->isChecked()), float(record.bDeGhostGroup)},
            {"local", float(dock->m_pDeGhostLocalCheckBox->isChecked()),
             float(m_raw->m_pDeGhostLocalCheckBox->isChecked()), float(record.bDeGhostLocal)},
            {"scene", float(dock->m_pDeGhostLocalComboBox->currentIndex()),
             float(m_raw->m_pDeGhostLocalComboBox->currentIndex()), float(record.iDeGhostLocalMethod)},
            {"intensity", dock->m_pDeGhostBlendSlider->GetValueF(), m_raw->m_pDeGhostBlendSlider->GetValueF(),
             record.fDeGhostBlend},
            {"sharpness", dock->m_pDeGhostSlider->GetValueF(), m_raw->m_pDeGhostSlider->GetValueF(),
             record.fDeGhostSharpness},
            {"panorama", float(dock->m_pDeGhostPanoramaCheckBox->isChecked()),
             float(m_raw->m_pDeGhostPanoramaCheckBox->isChecked()), float(record.bDeGhostPanorama)},
        };
        for (const auto& v : values)
        {
            EXPECT_EQ(v.dock, v.twin) << v.name;
            EXPECT_EQ(v.dock, v.record) << v.name;
        }
    }

    // A click on the group's check box as the user makes it.
    static void ClickGroupCheck(QGroupBox* box)
    {
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.text = box->title();
        opt.subControls = QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        opt.state |= box->isChecked() ? QStyle::State_On : QStyle::State_Off;
        const QRect r =
            box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxCheckBox, box);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, r.center());
    }

    static void ClickBox(QCheckBox* box)
    {
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
    }

    CEditorHostServices m_services;
    std::unique_ptr<HDROptionsWindow> m_options;
    std::unique_ptr<HDRRAWDevelopmentWindow> m_raw;
};

TEST_F(MergeDockDeGhost, EveryChangeReachesTheTwinAndAsksForItsStep)
{
    BuildWithTwin();
    SetSafetyQuestions(false);
    SetTwin(true, false, 2);
    ExpectAgree();
    EXPECT_FALSE(dock->m_pDeGhostLocalComboBox->isEnabled());
    struct Step
    {
        const char* name;
        std::function<void()> change;
        const char* step;
    };
    const Step steps[] = {
        {"local on", [this] { ClickBox(dock->m_pDeGhostLocalCheckBox); }, "DeGhostFull"},
        {"scene", [this] { dock->m_pDeGhostLocalComboBox->setCurrentIndex(0); }, "DeGhostFull"},
        {"sharpness", [this] { ClickTo(dock->m_pDeGhostSlider, 80); }, "DeGhostFull"},
        {"intensity", [this] { ClickTo(dock->m_pDeGhostBlendSlider, 150); }, "DeGhostHDROnly"},
        {"panorama", [this] { dock->m_pDeGhostPanoramaCheckBox->click(); }, "DeGhostFull"},
        {"group off", [this] { ClickGroupCheck(dock->m_pDeGhostGroupBox); }, "DeGhostErase"},
        {"group on", [this] { ClickGroupCheck(dock->m_pDeGhostGroupBox); }, "DeGhostFull"},
        {"local off", [this] { ClickBox(dock->m_pDeGhostLocalCheckBox); }, "DeGhostFull"},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.name);
        host->m_listCalls.clear();
        s.change();
        EXPECT_EQ(host->m_listCalls, QStringList{QLatin1String(s.step)});
        ExpectAgree();
        EXPECT_EQ(dock->m_pDeGhostLocalComboBox->isEnabled(),
                  dock->m_pDeGhostLocalCheckBox->isChecked() && dock->m_pDeGhostGroupBox->isChecked());
    }
    EXPECT_TRUE(m_listQuestions.isEmpty());
    EXPECT_EQ(Forced(), 0);
}

TEST_F(MergeDockDeGhost, SafetyQuestionGuardsTheWeightMaps)
{
    struct Case
    {
        bool startOn;
        bool yes;
        const char* title;
        QStringList steps;
    };
    const Case cases[] = {
        {false, false, "automatische Geisterbildkorrektur aktivieren?", {}},
        {false, true, "automatische Geisterbildkorrektur aktivieren?", {QStringLiteral("DeGhostFull")}},
        {true, false, "automatische Geisterbildkorrektur deaktivieren?", {}},
        {true, true, "automatische Geisterbildkorrektur deaktivieren?", {QStringLiteral("DeGhostErase")}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title + std::string(c.yes ? " Ja" : " Nein"));
        BuildWithTwin();
        SetSafetyQuestions(true);
        SetTwin(c.startOn, true, 2);
        host->m_listCalls.clear();
        m_listQuestions.clear();
        Answer(c.yes);
        ClickGroupCheck(dock->m_pDeGhostGroupBox);
        EXPECT_EQ(m_listQuestions, QStringList{QString::fromUtf8(c.title)});
        // The question says what the answer does: the weights go, painted ones too; switching on may
        // leave a bracket without motion as the master alone.
        ASSERT_EQ(m_listQuestionTexts.size(), m_listQuestions.size());
        const QString text = m_listQuestionTexts.last();
        EXPECT_TRUE(text.contains(QString::fromUtf8("auch von Hand gemalte, werden gelöscht"))) << text.toStdString();
        EXPECT_EQ(text.contains(QString::fromUtf8("weitgehend der Master-Belichtung allein")), !c.startOn)
            << text.toStdString();
        m_listQuestionTexts.clear();
        EXPECT_EQ(host->m_listCalls, c.steps);
        EXPECT_EQ(dock->m_pDeGhostGroupBox->isChecked(), c.yes ? !c.startOn : c.startOn);
        EXPECT_EQ(dock->m_pDeGhostLocalComboBox->isEnabled(), dock->m_pDeGhostGroupBox->isChecked());
        ExpectAgree();
        m_raw.reset();
    }
}

TEST_F(MergeDockDeGhost, HiddenDockOnlyCopies)
{
    BuildWithTwin();
    SetSafetyQuestions(true);
    SetTwin(false, true, 2);
    dock->hide();
    host->m_listCalls.clear();
    dock->m_pDeGhostGroupBox->setChecked(true);
    dock->deGhostGroupBoxClicked();
    EXPECT_TRUE(m_listQuestions.isEmpty());
    EXPECT_TRUE(host->m_listCalls.isEmpty());
    ExpectAgree();
}

TEST_F(MergeDockDeGhost, TwinCopyRunsNoStep)
{
    BuildWithTwin();
    host->m_listCalls.clear();
    const int forced = Forced();
    m_raw->m_pDeGhostGroupBox->setChecked(true);
    m_raw->m_pDeGhostLocalCheckBox->setChecked(true);
    m_raw->m_pDeGhostLocalComboBox->setCurrentIndex(3);
    m_raw->m_pDeGhostBlendSlider->SetValueF(0.25f);
    m_raw->m_pDeGhostSlider->SetValueF(0.75f);
    m_raw->m_pDeGhostPanoramaCheckBox->setChecked(true);
    dock->SetDeGhostValuesFromRAWDevelopment();
    ExpectAgree();
    EXPECT_TRUE(dock->m_pDeGhostLocalComboBox->isEnabled());
    EXPECT_TRUE(host->m_listCalls.isEmpty());
    EXPECT_EQ(Forced(), forced);
    // Group off disables the scene combo.
    SetTwin(false, true, 1);
    EXPECT_FALSE(dock->m_pDeGhostLocalComboBox->isEnabled());
    ExpectAgree();
}

TEST_F(MergeDockDeGhost, WithoutTheWindowTheRecordIsTheTwin)
{
    BuildHosted();
    SetSafetyQuestions(false);
    ClickTo(dock->m_pDeGhostBlendSlider, 50);
    dock->m_pDeGhostLocalComboBox->setCurrentIndex(1);
    const SRawDevSettings record = DocumentSettings()->RawDev();
    EXPECT_EQ(record.fDeGhostBlend, dock->m_pDeGhostBlendSlider->GetValueF());
    EXPECT_EQ(record.iDeGhostLocalMethod, 1);
    EXPECT_EQ(record.bDeGhostGroup, dock->m_pDeGhostGroupBox->isChecked());
    EXPECT_EQ(host->m_listCalls,
              (QStringList{QStringLiteral("DeGhostHDROnly"), QStringLiteral("DeGhostFull")}));
}

// Mean luminance by the scene kind of the weight maps and the intensity: kind 0 hardly reacts (0.5 to
// 0.48), kind 1 does (0.5 to 0.4), the others more.
float ScriptedLuminance(int scene, float intensity)
{
    const float strong[4] = {0.48f, 0.4f, 0.3f, 0.2f};
    const int s = scene < 0 ? 3 : scene;
    return 0.5f + (strong[s] - 0.5f) * intensity;
}

TEST_F(MergeDockDeGhost, OptimiserFindsSceneKindAndIntensity)
{
    struct Case
    {
        const char* name;
        int startScene;
        bool previewMode;
        bool result;
        int scene;       // chosen
        int full;        // DeGhostFull() calls
        int sceneLines;  // "Auto DeGhost:" lines
        int iterLines;   // " Iteration:" lines
        float intensity; // where the search ends
        int forced;
    };
    const Case cases[] = {
        // Kind 0 (span 0.02) passed over, kind 1 (span 0.1) taken: T 0.42, tolerance 0.0025; three steps
        // to 0.8125 (the slider holds 0.815).
        {"from kind 2", 2, true, true, 1, 3, 2, 4, 163.0f / 200.0f, 2},
        // Kind 0 already current: not recomputed for it.
        {"from kind 0", 0, true, true, 1, 2, 2, 4, 163.0f / 200.0f, 2},
        // No result: every mean is 0, kind 0 qualifies, the search ends at once.
        {"no result", 2, true, false, 0, 2, 1, 1, 0.5f, 2},
        // Preview mode asked for and switched back instead of a last re-merge.
        {"preview asked", 2, false, true, 1, 3, 2, 4, 163.0f / 200.0f, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BuildWithTwin();
        SetSafetyQuestions(false);
        SetTwin(true, false, c.startScene);
        host->m_iWeightsScene = c.startScene;
        host->m_bHasResult = c.result;
        host->m_luminance = [this](const SRawDevSettings& raw)
        { return ScriptedLuminance(host->m_iWeightsScene, raw.fDeGhostBlend); };
        host->Merge();
        host->m_listCalls.clear();
        host->m_vecBlockUserAtStep.clear();
        m_listQuestions.clear();
        Answer(true);
        COptions::getInstance()->m_bPreviewMode = c.previewMode;
        const int forced = Forced();
        MP_UI_SetShowExexcuteKernelOutput(1);
        ::testing::internal::CaptureStdout();
        QSignalSpy done(dock, &HDROperatorDockWidget::deGhostOptimised);
        QTest::mouseClick(dock->m_pDeGhostOptimizeButton, Qt::LeftButton);
        ASSERT_TRUE(done.count() == 1 || done.wait(20000));
        const std::string out = ::testing::internal::GetCapturedStdout();
        MP_UI_SetShowExexcuteKernelOutput(0);

        // "use local MTB" clicked first.
        EXPECT_TRUE(dock->m_pDeGhostLocalCheckBox->isChecked());
        ASSERT_FALSE(host->m_listCalls.isEmpty());
        const int firstStep = c.previewMode ? 0 : 1;
        EXPECT_EQ(host->m_listCalls[firstStep], QStringLiteral("DeGhostFull"));
        EXPECT_EQ(host->StepCount("DeGhostFull"), c.full);
        EXPECT_EQ(dock->m_pDeGhostLocalComboBox->currentIndex(), c.scene);
        EXPECT_FLOAT_EQ(dock->m_pDeGhostBlendSlider->GetValueF(), c.intensity);
        ExpectAgree();
        EXPECT_EQ(Forced() - forced, c.forced);
        EXPECT_EQ(host->StepCount("TogglePreviewModeButton"), c.previewMode ? 0 : 2);
        EXPECT_EQ(COptions::getInstance()->m_bPreviewMode, c.previewMode);
        // Block-user on during the search only.
        for (int mode : host->m_vecBlockUserAtStep)
            EXPECT_EQ(mode, 1);
        EXPECT_EQ(MP_UI_GetBlockUserMode(), 0);

        int sceneLines = 0, iterLines = 0;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
        {
            if (line.rfind("Auto DeGhost: ", 0) == 0)
                ++sceneLines;
            else if (line.rfind(" Iteration: ", 0) == 0)
                ++iterLines;
        }
        EXPECT_EQ(sceneLines, c.sceneLines) << out;
        EXPECT_EQ(iterLines, c.iterLines) << out;
        EXPECT_LE(iterLines - 1, 7);
        EXPECT_EQ(host->m_iSearchStepsOnGuiThread.load(), 0);
        m_raw.reset();
    }
}

TEST_F(MergeDockDeGhost, OptimiserStopsAfterSevenSteps)
{
    BuildWithTwin();
    SetTwin(true, true, 0);
    // A result that jumps: the target is never reached within the tolerance.
    host->m_luminance = [](const SRawDevSettings& raw) { return raw.fDeGhostBlend < 0.99f ? 0.9f : 0.1f; };
    host->m_iWeightsScene = 0;
    host->Merge();
    host->m_listCalls.clear();
    MP_UI_SetShowExexcuteKernelOutput(1);
    ::testing::internal::CaptureStdout();
    QSignalSpy done(dock, &HDROperatorDockWidget::deGhostOptimised);
    dock->deghostOptimizeButtonClicked();
    ASSERT_TRUE(done.wait(20000));
    const std::string out = ::testing::internal::GetCapturedStdout();
    MP_UI_SetShowExexcuteKernelOutput(0);
    // Intensity 1 and 0 for kind 0, then 0.5 and seven bisection steps.
    EXPECT_EQ(host->StepCount("DeGhostHDROnly"), 2 + 1 + 7);
    EXPECT_NE(out.find(" Iteration: 6 | "), std::string::npos) << out;
    EXPECT_NE(out.find(" Iteration: 7 | "), std::string::npos) << out;
    EXPECT_EQ(out.find(" Iteration: 8 | "), std::string::npos) << out;
}

// The search runs off the GUI thread: while its first step waits, the GUI thread goes on with its
// events (a timer fires, the progress window could draw); the button is off meanwhile, the engine's
// block-user switch on, and afterwards the controls of both windows show the result.
TEST_F(MergeDockDeGhost, OptimiserLeavesTheGuiThreadFreeAndShowsItsResult)
{
    BuildWithTwin();
    Show();
    SetTwin(true, true, 0);
    host->m_luminance = [this](const SRawDevSettings& raw)
    { return ScriptedLuminance(host->m_iWeightsScene, raw.fDeGhostBlend); };
    host->m_iWeightsScene = 0;
    host->Merge();
    std::atomic<bool> guiTicked{false};
    std::atomic<bool> tickSeenBySearch{false};
    std::atomic<bool> first{true};
    host->m_onSearchStep = [&]
    {
        if (!first.exchange(false))
            return;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!guiTicked && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        tickSeenBySearch = guiTicked.load();
    };

    QSignalSpy done(dock, &HDROperatorDockWidget::deGhostOptimised);
    QTest::mouseClick(dock->m_pDeGhostOptimizeButton, Qt::LeftButton);
    EXPECT_TRUE(dock->IsDeGhostOptimisationRunning());
    EXPECT_FALSE(dock->m_pDeGhostOptimizeButton->isEnabled());
    EXPECT_EQ(MP_UI_GetBlockUserMode(), 1);
    // The GUI thread draws the dock while the search waits: the button is off.
    QImage during;
    QTimer::singleShot(0, dock,
                       [&]
                       {
                           during = dock->grab().toImage();
                           guiTicked = true;
                       });
    ASSERT_TRUE(done.wait(20000));
    const QImage after = dock->grab().toImage();
    ASSERT_FALSE(during.isNull());
    EXPECT_NE(during, after);
    EXPECT_TRUE(during.save(QDir(m_dir.path()).filePath(QStringLiteral("deghost-searching.png"))));
    EXPECT_TRUE(after.save(QDir(m_dir.path()).filePath(QStringLiteral("deghost-searched.png"))));
    EXPECT_TRUE(tickSeenBySearch) << "the GUI thread ran while the search waited in its first step";
    EXPECT_EQ(host->m_iSearchStepsOnGuiThread.load(), 0);

    // Kind 0 hardly reacts, kind 1 does: the bisection ends at 163 of 200.
    EXPECT_EQ(dock->m_pDeGhostLocalComboBox->currentIndex(), 1);
    EXPECT_FLOAT_EQ(dock->m_pDeGhostBlendSlider->GetValueF(), 163.0f / 200.0f);
    EXPECT_EQ(DocumentSettings()->RawDev().fDeGhostBlend, dock->m_pDeGhostBlendSlider->GetValueF());
    ExpectAgree();
    EXPECT_TRUE(dock->m_pDeGhostOptimizeButton->isEnabled());
    EXPECT_EQ(MP_UI_GetBlockUserMode(), 0);
    EXPECT_FALSE(dock->IsDeGhostOptimisationRunning());
    host->m_onSearchStep = nullptr;
}
} // namespace
