// The optimisation assistant: the panel as built, the five setters with their exact grooves, slider
// moves as trends, the "optimal" switches, the reset with and without the safety question, and the
// optimisation type browser with its question, run through the variants browser.
#include <QFile>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>

#include <memory>

#include "settings/CAppOptions.h"
#include "host/COptions.h"
#include "box_answer.h"
#include "kit/CKitClock.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/HDRSlider.h"
#include "looks_fixture.h"
#include "windows/options/HDROptionsWindow.h"
#include "windows/browser/HDRAlgorithmBrowser.h"

namespace
{
using Aspect = HDRPostProcessingDockWidget::SOptimizeAspect;
using Setter = void (HDRPostProcessingDockWidget::*)(float);
const Setter kSetters[5] = {&HDRPostProcessingDockWidget::SetOptimizeDenoiseSliderValueF,
                            &HDRPostProcessingDockWidget::SetOptimizeGammaSliderValueF,
                            &HDRPostProcessingDockWidget::SetOptimizeContrastSliderValueF,
                            &HDRPostProcessingDockWidget::SetOptimizeColorSliderValueF,
                            &HDRPostProcessingDockWidget::SetOptimizeSharpenSliderValueF};

class OptimizerPanel : public looks_fixture::LookTest
{
protected:
    void SetUp() override
    {
        LookTest::SetUp();
        m_previewModeBefore = COptions::getInstance()->m_bPreviewMode;
        // The bars take one key per 100 ms: a second passes between any two readings of the clock.
        GUI::CKitClock::SetSource([this] { return m_clock += 1000.0; });
        CDialogAnswerer::SetBoxAnswerer(box_answer::YesOrNo(&m_questions, &m_bYes));
    }
    void TearDown() override
    {
        GUI::CKitClock::SetSource({});
        m_options.reset();
        m_host.browser = nullptr;
        m_browser.reset();
        COptions::getInstance()->m_bPreviewMode = m_previewModeBefore;
        LookTest::TearDown();
    }

    Aspect& A(int a) const { return m_dock->m_aOptimizeAspects[a]; }
    QString Groove(int a) const { return A(a).pSlider->Bar()->styleSheet(); }

    // The safety question of the options window, on or off.
    void SafetyQuestions(bool on)
    {
        if (!m_options)
            m_options = std::make_unique<HDROptionsWindow>(nullptr);
        const QSignalBlocker block(m_options->m_pAutoSafeBoxCheckBox);
        m_options->m_pAutoSafeBoxCheckBox->setChecked(on);
        AppOptions()->Change(CAppOptions::eAutomatics, [&](SAppOptions& o) { o.automatics.bSafetyQuestions = m_options->m_pAutoSafeBoxCheckBox->isChecked(); });
    }

    // The panel shown as a user would see it if the dock showed it, with its hidden parts.
    void ShowPanel(bool parts)
    {
        m_dock->m_pOptimizerGroupBox->show();
        if (parts)
            for (int a = 0; a < 5; ++a)
                A(a).pSlider->show();
        QCoreApplication::processEvents();
    }

    // One step to the right on an aspect's bar, as the arrow key does.
    void StepRight(int a)
    {
        HDRSlider* slider = A(a).pSlider;
        slider->Bar()->setFocus();
        QTest::keyClick(slider->Bar(), Qt::Key_Right);
    }

    void UseBrowser()
    {
        m_browser = std::make_unique<HDRAlgorithmBrowser>(nullptr);
        m_browser->SetViewSize(240, 120);
        m_host.browser = m_browser.get();
        m_host.onPreviewToggle = []
        {
            COptions* options = COptions::getInstance();
            options->m_bPreviewMode = !options->m_bPreviewMode;
        };
        // Each variant's picture carries the type the combo shows while it renders.
        m_host.resultSource = [this] { return m_dock->m_pOptimizeTypeComboBox->currentIndex(); };
    }

    // Picks variant `answer` once the browser is open, or closes it (-1).
    void AnswerBrowser(int answer)
    {
        auto* timer = new QTimer(m_browser.get());
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer,
                         [this, timer, answer]
                         {
                             if (!m_browser->isVisible())
                                 return;
                             timer->stop();
                             timer->deleteLater();
                             if (answer >= 0)
                             {
                                 m_browser->m_iHoverIndex = answer;
                                 m_browser->doubleClick();
                             }
                             else
                                 m_browser->exitClicked();
                         });
        timer->start();
    }

    bool m_bYes = false;
    QStringList m_questions;
    std::unique_ptr<HDROptionsWindow> m_options;
    std::unique_ptr<HDRAlgorithmBrowser> m_browser;
    bool m_previewModeBefore = true;
    double m_clock = 1.0e9;
};

TEST_F(OptimizerPanel, IsBuiltHiddenWithItsStartValues)
{
    QGroupBox* box = m_dock->m_pOptimizerGroupBox;
    EXPECT_EQ(box->title(), QStringLiteral("Optimierungs-Assistent"));
    EXPECT_EQ(box->minimumWidth(), 280);
    EXPECT_EQ(box->maximumWidth(), 285);
    EXPECT_TRUE(box->toolTip().startsWith(QStringLiteral("<H3><p>")));
    // Hidden in both of the dock's modes.
    EXPECT_TRUE(box->isHidden());
    EnterExpertMode();
    EXPECT_TRUE(box->isHidden());

    GUI::CComboBox* types = m_dock->m_pOptimizeTypeComboBox;
    ASSERT_EQ(types->count(), 8);
    EXPECT_EQ(types->itemText(0), QStringLiteral("Optimierungstyp: natürlich"));
    EXPECT_EQ(types->itemText(5), QStringLiteral("Optimierungstyp: gedeckte Farben"));
    EXPECT_EQ(types->itemText(7), QStringLiteral("Optimierungstyp: Low Key"));
    EXPECT_FALSE(types->itemData(3).isValid());
    EXPECT_EQ(types->currentIndex(), 0);
    EXPECT_TRUE(types->isHidden());
    EXPECT_TRUE(m_dock->m_pOptimizeTypeBrowserButton->isHidden());
    EXPECT_TRUE(m_dock->m_pOptimizeOpacitySlider->isHidden());
    EXPECT_FLOAT_EQ(m_dock->m_pOptimizeOpacitySlider->GetValueF(), 1.0f);
    EXPECT_FALSE(m_dock->m_pOptimizeResetButton->isEnabled());
    EXPECT_EQ(m_dock->m_pOptimizeResetButton->size(), QSize(18, 18));
    EXPECT_TRUE(m_dock->m_pOptimizeAllActiveButton->isCheckable());
    EXPECT_EQ(m_dock->m_pOptimizeAllActiveButton->text(), QStringLiteral("Alle aktivieren"));
    EXPECT_EQ(m_dock->m_pOptimizeAllInActiveButton->text(), QStringLiteral("Alle abschalten"));

    const char* const texts[5] = {"optimale Entrauschung", "optimaler Tonwert", "optimale Klarheit",
                                  "optimale Dynamik", "optimale Schärfe"};
    for (int a = 0; a < 5; ++a)
    {
        SCOPED_TRACE(a);
        EXPECT_EQ(A(a).pButton->text(), QString::fromUtf8(texts[a]));
        EXPECT_TRUE(A(a).pButton->isCheckable());
        EXPECT_FALSE(A(a).pButton->isChecked());
        EXPECT_FALSE(A(a).pButton->icon().isNull());
        EXPECT_TRUE(A(a).pSlider->isHidden());
        EXPECT_EQ(A(a).pSlider->GetValueInt(), 50);
        EXPECT_EQ(A(a).pSlider->GetCenterValueInt(), 50);
        EXPECT_FLOAT_EQ(A(a).fOptimal, 0.5f);
        EXPECT_EQ(A(a).fTrend, 0.0f);
        EXPECT_EQ(A(a).fStoredTrend, 0.0f);
        EXPECT_TRUE(Groove(a).contains(QStringLiteral("stop:0 #5f5f5f, stop:1 #5f5f5f")));
    }
    GrabPanel(box, QStringLiteral("optimizer"));
}

TEST_F(OptimizerPanel, SettersPlaceSliderCentreAndGroove)
{
    struct SCase
    {
        float optimal, trend;
        int position;
        const char* groove;
    };
    const SCase cases[] = {
        // The optimum marked by a thin light line.
        {0.6f, 0.0f, 60,
         "stop:0 #5f5f5f, stop:0.599000 #5f5f5f, stop:0.600000 #bfbfbf, stop:0.601000 #5f5f5f, stop:1 #5f5f5f"},
        // Clamped to the end; the band runs from the optimum to 0.99.
        {0.9f, 0.3f, 100,
         "stop:0 #5f5f5f, stop:0.899000 #5f5f5f, stop:0.900000 #bfbfbf, stop:0.990000 #bfbfbf, "
         "stop:0.991000 #5f5f5f, stop:1 #5f5f5f"},
        // Both raised to 0.01.
        {0.0f, 0.0f, 0,
         "stop:0 #5f5f5f, stop:0.009000 #5f5f5f, stop:0.010000 #bfbfbf, stop:0.011000 #5f5f5f, stop:1 #5f5f5f"},
        // Below the optimum: the darker band from the value up to it.
        {0.7f, -0.2f, 50,
         "stop:0 #5f5f5f, stop:0.499000 #5f5f5f, stop:0.500000 #9f9f9f, stop:0.700000 #9f9f9f, "
         "stop:0.701000 #5f5f5f, stop:1 #5f5f5f"},
    };
    for (int a = 0; a < 5; ++a)
        for (const SCase& c : cases)
        {
            SCOPED_TRACE(::testing::Message() << "aspect " << a << " optimum " << c.optimal);
            A(a).fTrend = c.trend;
            (m_dock.get()->*kSetters[a])(c.optimal);
            EXPECT_EQ(A(a).pSlider->GetValueInt(), c.position);
            EXPECT_EQ(A(a).pSlider->GetCenterValueInt(), int(100 * c.optimal));
            EXPECT_EQ(A(a).fOptimal, c.optimal);
            EXPECT_TRUE(Groove(a).contains(QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:0, ") +
                                           QLatin1String(c.groove) + QStringLiteral(");")))
                << Groove(a).toStdString();
            // The aspects not yet set keep their start: nothing spills over.
            for (int other = a + 1; other < 5; ++other)
                EXPECT_EQ(A(other).pSlider->GetValueInt(), 50);
        }
    EXPECT_EQ(HDRPostProcessingDockWidget::CalcOptimizeSliderStylesheet(0.6f, 0.6f),
              QStringLiteral(
                  "stop:0 #5f5f5f, stop:0.599000 #5f5f5f, stop:0.600000 #bfbfbf, stop:0.601000 #5f5f5f, stop:1 #5f5f5f"));
    // The optimiser places sliders; it renders nothing.
    EXPECT_EQ(m_renders, 0);
    EXPECT_EQ(Restarts(), 0);

    ShowPanel(true);
    GrabPanel(m_dock->m_pOptimizerGroupBox, QStringLiteral("optimizer_sliders"));
}

TEST_F(OptimizerPanel, ASliderMoveIsTheNextOptimumsTrendAndTheSwitchReturnsIt)
{
    ShowPanel(true);
    const int gamma = HDRPostProcessingDockWidget::eOptimizeGamma;
    m_dock->SetOptimizeGammaSliderValueF(0.6f);
    ASSERT_EQ(A(gamma).pSlider->GetValueInt(), 60);

    StepRight(gamma);
    const int moved = A(gamma).pSlider->GetValueInt();
    ASSERT_GT(moved, 60);
    EXPECT_FLOAT_EQ(A(gamma).fTrend, moved / 100.0f - 0.6f);
    // The change notice: both flags and one render, the gallery left alone.
    EXPECT_EQ(m_renders, 1);
    EXPECT_TRUE(m_stack.m_bChanged);
    EXPECT_TRUE(m_stack.m_bSettingsChanged);
    EXPECT_EQ(Stops(), 0);
    EXPECT_EQ(Restarts(), 0);

    // The next optimum keeps the user's deviation.
    m_dock->SetOptimizeGammaSliderValueF(0.3f);
    EXPECT_EQ(A(gamma).pSlider->GetValueInt(), 30 + (moved - 60));

    // Checking "optimal" returns the trend to the stored one (0); unchecking changes nothing but
    // still renders.
    QTest::mouseClick(A(gamma).pButton, Qt::LeftButton);
    EXPECT_TRUE(A(gamma).pButton->isChecked());
    EXPECT_EQ(A(gamma).fTrend, 0.0f);
    EXPECT_EQ(m_renders, 2);
    m_dock->SetOptimizeGammaSliderValueF(0.3f);
    EXPECT_EQ(A(gamma).pSlider->GetValueInt(), 30);
    StepRight(gamma);
    const float trend = A(gamma).fTrend;
    EXPECT_GT(trend, 0.0f);
    QTest::mouseClick(A(gamma).pButton, Qt::LeftButton);
    EXPECT_FALSE(A(gamma).pButton->isChecked());
    EXPECT_EQ(A(gamma).fTrend, trend);
    EXPECT_EQ(m_renders, 4);
}

TEST_F(OptimizerPanel, OpacityAndTypeRenderAndTheAllSwitchesSwitchEveryAspect)
{
    ShowPanel(false);
    m_dock->m_pOptimizeOpacitySlider->show();
    m_dock->m_pOptimizeTypeComboBox->show();
    QCoreApplication::processEvents();

    m_dock->m_pOptimizeOpacitySlider->Bar()->setFocus();
    QTest::keyClick(m_dock->m_pOptimizeOpacitySlider->Bar(), Qt::Key_Left);
    EXPECT_LT(m_dock->m_pOptimizeOpacitySlider->GetValueF(), 1.0f);
    EXPECT_EQ(m_renders, 1);

    ::testing::internal::CaptureStdout();
    m_dock->m_pOptimizeTypeComboBox->setFocus();
    QTest::keyClick(m_dock->m_pOptimizeTypeComboBox, Qt::Key_Down);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_dock->m_pOptimizeTypeComboBox->currentIndex(), 1);
    EXPECT_NE(out.find("HDRPostProcessingDockWidget::optimizeTypComboBoxChanged()\n"), std::string::npos) << out;
    EXPECT_EQ(m_renders, 2);

    // "Alle aktivieren" switches every aspect on, "Alle abschalten" every one off, one render each;
    // neither stays pressed nor moves a slider.
    for (const bool on : {true, false})
    {
        QPushButton* button = on ? m_dock->m_pOptimizeAllActiveButton : m_dock->m_pOptimizeAllInActiveButton;
        const int renders = m_renders;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(m_renders, renders + 1);
        EXPECT_FALSE(button->isChecked());
        for (int a = 0; a < 5; ++a)
        {
            EXPECT_EQ(A(a).pButton->isChecked(), on) << a;
            EXPECT_EQ(!A(a).pSlider->isHidden(), on) << a;
            EXPECT_EQ(A(a).pSlider->GetValueInt(), 50);
        }
    }
    EXPECT_EQ(Restarts(), 0);
}

TEST_F(OptimizerPanel, ResetAsksOnlyWithTheSafetyQuestionAndDeletesTheTrendsFile)
{
    const QString file = m_host.folder + QStringLiteral("optimizer.ini");
    const auto writeFile = [&file]
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Optimizer]\nTrend=0.3\n");
    };
    writeFile();
    ShowPanel(true);
    m_dock->SetOptimizeDenoiseSliderValueF(0.4f);
    m_dock->SetOptimizeSharpenSliderValueF(0.7f);
    StepRight(HDRPostProcessingDockWidget::eOptimizeDenoise);
    StepRight(HDRPostProcessingDockWidget::eOptimizeSharpen);
    ASSERT_GT(A(0).fTrend, 0.0f);
    // Nothing in the program enables the reset button; the test does, to click it.
    m_dock->m_pOptimizeResetButton->setEnabled(true);
    ResetCounts();

    // With the question on, "Nein" keeps the file and the trends.
    SafetyQuestions(true);
    m_bYes = false;
    QTest::mouseClick(m_dock->m_pOptimizeResetButton, Qt::LeftButton);
    EXPECT_EQ(m_questions, QStringList{QStringLiteral("Alle Trends löschen?")});
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_GT(A(0).fTrend, 0.0f);
    EXPECT_EQ(m_renders, 0);

    // With the question off the file goes unasked, the trends are 0, the sliders at their optimum, and
    // the gallery is stopped, the result rendered and the gallery restarted.
    SafetyQuestions(false);
    QTest::mouseClick(m_dock->m_pOptimizeResetButton, Qt::LeftButton);
    EXPECT_EQ(m_questions.size(), 1);
    EXPECT_FALSE(QFile::exists(file));
    const int optimum[5] = {40, 50, 50, 50, 70};
    for (int a = 0; a < 5; ++a)
    {
        EXPECT_EQ(A(a).fTrend, 0.0f) << a;
        EXPECT_EQ(A(a).fStoredTrend, 0.0f) << a;
        EXPECT_EQ(A(a).pSlider->GetValueInt(), optimum[a]) << a;
    }
    EXPECT_EQ(m_renders, 1);
    EXPECT_EQ(Stops() - Restarts(), 1);
    EXPECT_EQ(Restarts(), 1);

    // Without the file the reset goes on; "Ja" to the question deletes it.
    QTest::mouseClick(m_dock->m_pOptimizeResetButton, Qt::LeftButton);
    EXPECT_EQ(m_renders, 2);
    writeFile();
    SafetyQuestions(true);
    m_bYes = true;
    QTest::mouseClick(m_dock->m_pOptimizeResetButton, Qt::LeftButton);
    EXPECT_EQ(m_questions.size(), 2);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(m_renders, 3);
}

TEST_F(OptimizerPanel, TypeBrowserAsksForToneAndClarityFirst)
{
    UseBrowser();
    COptions::getInstance()->m_bPreviewMode = false;
    const int gamma = HDRPostProcessingDockWidget::eOptimizeGamma;
    const int contrast = HDRPostProcessingDockWidget::eOptimizeContrast;

    // "Nein": nothing at all.
    m_bYes = false;
    m_dock->m_pOptimizeTypeBrowserButton->click();
    EXPECT_EQ(m_questions, QStringList{QStringLiteral("Optimierungen einschalten?")});
    EXPECT_EQ(m_host.previewToggles, 0);
    EXPECT_EQ(m_renders, 0);
    EXPECT_EQ(Stops(), 0);
    EXPECT_FALSE(A(gamma).pButton->isChecked());

    // "Ja": both switched on after preview mode, then eight variants, one per type; the choice is set
    // without a change signal, and preview mode goes off again.
    m_bYes = true;
    A(gamma).fTrend = 0.2f;
    m_dock->m_pOptimizeTypeComboBox->setCurrentIndex(2);
    ResetCounts();
    m_gallery->show();
    AnswerBrowser(5);
    ::testing::internal::CaptureStdout();
    m_dock->m_pOptimizeTypeBrowserButton->click();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_questions.size(), 2);
    EXPECT_TRUE(A(gamma).pButton->isChecked());
    EXPECT_TRUE(A(contrast).pButton->isChecked());
    EXPECT_EQ(A(gamma).fTrend, 0.0f);
    EXPECT_FALSE(A(0).pButton->isChecked());
    ASSERT_EQ(m_browser->m_iCount, 8);
    QStringList names;
    for (int k = 0; k < 8; ++k)
        names << m_dock->m_pOptimizeTypeComboBox->itemText(k);
    EXPECT_EQ(m_browser->m_slLabels, names);
    // The type that was current is the browser's current variant.
    EXPECT_EQ(m_browser->m_iCurrentIndex, 2);
    EXPECT_EQ(m_dock->m_pOptimizeTypeComboBox->currentIndex(), 5);
    EXPECT_EQ(out.find("optimizeTypComboBoxChanged"), std::string::npos) << out;
    EXPECT_EQ(out.find("HDR-Alg.Amount"), std::string::npos) << out;
    // Two switch clicks, eight variants; the restore of preview mode renders the choice.
    EXPECT_EQ(m_renders, 2 + 8);
    EXPECT_EQ(m_host.previewToggles, 2);
    EXPECT_FALSE(COptions::getInstance()->m_bPreviewMode);
    // Stopped before, again after the switches, and before the browser; restarted once (a restart
    // stops first), as the gallery is visible.
    EXPECT_EQ(Stops() - Restarts(), 3);
    EXPECT_EQ(Restarts(), 1);
    for (int i = 0; i < HDRAlgorithmBrowser::kSlots; ++i)
        ASSERT_EQ(m_browser->m_apBuffers[i], nullptr) << i;

    // Both on: no question; closed without a choice the type stays and renders once more.
    COptions::getInstance()->m_bPreviewMode = true;
    m_gallery->hide();
    ResetCounts();
    AnswerBrowser(-1);
    m_dock->m_pOptimizeTypeBrowserButton->click();
    EXPECT_EQ(m_questions.size(), 2);
    EXPECT_EQ(m_browser->m_iCurrentIndex, 5);
    EXPECT_EQ(m_dock->m_pOptimizeTypeComboBox->currentIndex(), 5);
    EXPECT_EQ(m_renders, 8 + 1);
    EXPECT_EQ(m_host.previewToggles, 2);
    EXPECT_EQ(Restarts(), 0);
}
} // namespace
