// The gallery's variants command: which presets it renders and offers, the question before many, the
// preview mode around the run, the pictures and captions the browser gets, and what each way of
// leaving the browser applies.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "host/COptions.h"
#include "postprocessing/CPostProcessing.h"
#include "MP_calc.h"
#include "services/CDialogAnswerer.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "variants_support.h"
#include "windows/browser/HDRAlgorithmBrowser.h"

namespace variants_test
{
class Variants : public VariantsFixture
{
protected:
    void TearDown() override
    {
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        VariantsFixture::TearDown();
    }

    void Show()
    {
        m_pHost->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pHost.get()));
    }

    // Answers boxes with the button of that caption, recording their titles.
    void AnswerBoxes(const QString& caption)
    {
        CDialogAnswerer::SetBoxAnswerer(
            [this, caption](QMessageBox* box)
            {
                m_Boxes << box->windowTitle();
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == caption)
                        button->click();
                return 0;
            });
    }

    // Runs the command; while the browser is open, look() sees it and leave() ends it. Returns what the
    // command printed.
    QString Run(std::function<void(HDRAlgorithmBrowser*)> leave,
                std::function<void(HDRAlgorithmBrowser*)> look = nullptr)
    {
        HDRAlgorithmBrowser* browser = m_pHost->m_pBrowser;
        m_bBrowserRan = false;
        // Acts once the browser's own loop runs (events may be processed before it opens).
        QTimer hand;
        hand.setInterval(5);
        QObject::connect(&hand, &QTimer::timeout,
                         [&]
                         {
                             if (!browser->isVisible() || m_bBrowserRan)
                                 return;
                             m_bBrowserRan = true;
                             hand.stop();
                             EXPECT_TRUE(QTest::qWaitForWindowExposed(browser));
                             m_iModeWhileOpen = MP_UI_GetShowPreviewGenerationMode();
                             if (look)
                                 look(browser);
                             leave(browser);
                         });
        hand.start();
        // A browser that stays open is a failure, not a hang.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout,
                         [browser]
                         {
                             ADD_FAILURE() << "the browser stayed open";
                             browser->CloseControlled();
                         });
        watchdog.start(30000);
        ::testing::internal::CaptureStdout();
        m_pDock->presetBrowserButtonClicked();
        hand.stop();
        return QString::fromStdString(::testing::internal::GetCapturedStdout());
    }

    static void CloseWithButton(HDRAlgorithmBrowser* browser)
    {
        QTest::mouseClick(browser->m_pCloseButton, Qt::LeftButton);
    }

    QStringList m_Boxes;
    bool m_bBrowserRan = false;
    int m_iModeWhileOpen = -1;
};

TEST_F(Variants, RendersTheShownPresetsAtPreviewSizeAndAppliesTheChoice)
{
    Build(6);
    Show();
    // "Landschaft" shows presets 1 and 4 only.
    QTest::mouseClick(m_pDock->m_vFilterButtons[4], Qt::LeftButton);
    ASSERT_TRUE(m_pDock->m_vFilterButtons[4]->isChecked());
    ASSERT_FALSE(Tile(0)->isVisible());
    m_pDock->LabelClicked(Tile(4));
    COptions::getInstance()->m_bPreviewMode = false;
    m_pHost->m_Rendered.clear();
    m_pHost->m_RenderedInPreview.clear();

    std::vector<QRgb> firstPixels;
    QStringList labels;
    int count = 0;
    const QString out = Run(
        [&](HDRAlgorithmBrowser* browser)
        {
            // Thumbnail 1 is preset 4: choose it with the mouse.
            browser->m_pTimer->stop();
            browser->m_fFrameTime = 16.66f;
            for (int i = 0; i < 30; ++i)
                browser->calcView();
            const QPoint cell(3 * browser->m_iViewWidth / 4, browser->m_iViewHeight / 2);
            // Straight to the wall's viewport: the modal loop runs inside the test's own hand.
            QWidget* viewport = browser->m_pScrollArea->viewport();
            QMouseEvent move(QEvent::MouseMove, cell, viewport->mapToGlobal(cell), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
            browser->calcView();
            EXPECT_EQ(browser->m_iHoverIndex, 1);
            QMouseEvent twice(QEvent::MouseButtonDblClick, cell, viewport->mapToGlobal(cell), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &twice);
        },
        [&](HDRAlgorithmBrowser* browser)
        {
            count = browser->m_iCount;
            labels = browser->m_slLabels;
            for (int k = 0; k < count; ++k)
            {
                const unsigned char* p = browser->m_apBuffers[k];
                EXPECT_EQ(browser->m_aiWidth[k], kPreviewWidth);
                EXPECT_EQ(browser->m_aiHeight[k], kPreviewHeight);
                firstPixels.push_back(p ? qRgb(p[0], p[1], p[2]) : 0);
            }
        });
    ASSERT_TRUE(m_bBrowserRan);
    // The indicator is off before the browser opens.
    EXPECT_EQ(m_iModeWhileOpen, 0);
    EXPECT_EQ(MP_UI_GetShowPreviewGenerationMode(), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("Create Images: "))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral(" ms\n")));

    // Only the two shown presets, in gallery order, each picture the high bytes of its result.
    ASSERT_EQ(count, 2);
    EXPECT_EQ(labels, (QStringList{Tile(1)->m_pPostProcessing->GetDisplayNameWithCategory(),
                                   Tile(4)->m_pPostProcessing->GetDisplayNameWithCategory()}));
    EXPECT_EQ(firstPixels[0], CFakePresetsHost::PresetColour(QStringLiteral("Preset 001")));
    EXPECT_EQ(firstPixels[1], CFakePresetsHost::PresetColour(QStringLiteral("Preset 004")));

    // Rendered in preview mode, the choice applied in it too, then the mode switched back off.
    ASSERT_GE(m_pHost->m_Rendered.size(), 3);
    EXPECT_EQ(m_pHost->m_Rendered.mid(0, 3),
              (QStringList{QStringLiteral("Preset 001"), QStringLiteral("Preset 004"), QStringLiteral("Preset 004")}));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(m_pHost->m_RenderedInPreview[i]) << i;
    EXPECT_EQ(m_pHost->m_iToggles, 2);
    EXPECT_FALSE(COptions::getInstance()->m_bPreviewMode);
    EXPECT_TRUE(Tile(4)->IsLabelHighlighted());
    EXPECT_FALSE(Tile(1)->IsLabelHighlighted());
    // The browser keeps no picture of the run.
    EXPECT_EQ(m_pHost->m_pBrowser->m_apBuffers[0], nullptr);
    EXPECT_EQ(m_pHost->m_pBrowser->m_apBuffers[1], nullptr);
}

TEST_F(Variants, LeavingWithoutAChoiceOrUnderControl)
{
    Build(4);
    Show();
    m_pDock->LabelClicked(Tile(2));

    // Closed with the button: the preset selected before is applied again.
    m_pHost->m_Rendered.clear();
    int atOpen = 0;
    const auto count = [&](HDRAlgorithmBrowser*) { atOpen = m_pHost->m_Rendered.size(); };
    Run(CloseWithButton, count);
    ASSERT_TRUE(m_bBrowserRan);
    ASSERT_EQ(atOpen, 4);
    ASSERT_GT(m_pHost->m_Rendered.size(), 4);
    EXPECT_EQ(m_pHost->m_Rendered[4], QStringLiteral("Preset 002"));
    EXPECT_TRUE(Tile(2)->IsLabelHighlighted());
    EXPECT_EQ(m_pHost->m_iToggles, 0);

    // A double click on the background chooses nothing and leaves the browser open.
    m_pHost->m_Rendered.clear();
    Run(
        [](HDRAlgorithmBrowser* browser)
        {
            browser->m_pTimer->stop();
            QWidget* viewport = browser->m_pScrollArea->viewport();
            QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), viewport->mapToGlobal(QPointF(1, 1)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
            browser->calcView();
            QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(1, 1), viewport->mapToGlobal(QPointF(1, 1)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &twice);
            EXPECT_TRUE(browser->isVisible());
            QTest::keyClick(browser, Qt::Key_Escape);
        },
        count);
    ASSERT_EQ(atOpen, 4);
    ASSERT_GT(m_pHost->m_Rendered.size(), 4);
    EXPECT_EQ(m_pHost->m_Rendered[4], QStringLiteral("Preset 002"));

    // Closed by the program (a new project): nothing applied, the preview mode stays as switched,
    // no previews restarted.
    COptions::getInstance()->m_bPreviewMode = false;
    m_pHost->m_Rendered.clear();
    m_pHost->m_iToggles = 0;
    Run([](HDRAlgorithmBrowser* browser) { browser->CloseControlled(); });
    EXPECT_EQ(m_pHost->m_Rendered.size(), 4);
    EXPECT_EQ(m_pHost->m_iToggles, 1);
    EXPECT_TRUE(COptions::getInstance()->m_bPreviewMode);
    EXPECT_FALSE(m_pDock->m_PreviewTimer.isActive());
    EXPECT_TRUE(Tile(3)->IsLabelHighlighted());
}

TEST_F(Variants, NothingShownGivesTheEmptyBox)
{
    Build(3);
    // The dock is not shown: no tile is visible.
    AnswerBoxes(QStringLiteral("Ok"));
    Run(CloseWithButton);
    EXPECT_FALSE(m_bBrowserRan);
    EXPECT_EQ(m_Boxes, QStringList{QStringLiteral("Leere Auswahl")});
    EXPECT_TRUE(m_pHost->m_Rendered.isEmpty());
}

TEST_F(Variants, AHundredRunAtOnceAHundredAndOneAskAndTheBrowserTakes512)
{
    // 100 landscape, 101 natural, 313 surreal presets.
    QStringList categories;
    for (int i = 0; i < 514; ++i)
        categories << (i < 100 ? QStringLiteral("landscape") : i < 201 ? QStringLiteral("natural") : QStringLiteral("surreal"));
    BuildWithCategories(categories);
    Show();

    // "Natürlich": 101 shown, asked, and "Nein" changes nothing.
    QTest::mouseClick(m_pDock->m_vFilterButtons[2], Qt::LeftButton);
    AnswerBoxes(QStringLiteral("Nein"));
    COptions::getInstance()->m_bPreviewMode = false;
    m_pDock->LabelClicked(Tile(150));
    m_pHost->m_Rendered.clear();
    Run(CloseWithButton);
    EXPECT_EQ(m_Boxes, QStringList{QStringLiteral("Viele Bilder zur Berechnung")});
    EXPECT_FALSE(m_bBrowserRan);
    EXPECT_TRUE(m_pHost->m_Rendered.isEmpty());
    EXPECT_EQ(m_pHost->m_iToggles, 0);
    EXPECT_FALSE(COptions::getInstance()->m_bPreviewMode);
    EXPECT_TRUE(Tile(150)->IsLabelHighlighted());

    // "Landschaft": 100 shown, no question.
    QTest::mouseClick(m_pDock->m_vFilterButtons[4], Qt::LeftButton);
    m_Boxes.clear();
    int count = 0;
    Run(CloseWithButton, [&](HDRAlgorithmBrowser* browser) { count = browser->m_iCount; });
    EXPECT_TRUE(m_Boxes.isEmpty());
    EXPECT_TRUE(m_bBrowserRan);
    EXPECT_EQ(count, 100);

    // "Alle": 514 shown, asked; "Ja" renders and offers the first 512 in gallery order.
    QTest::mouseClick(m_pDock->m_vFilterButtons[0], Qt::LeftButton);
    AnswerBoxes(QStringLiteral("Ja"));
    m_Boxes.clear();
    m_pHost->m_Rendered.clear();
    QStringList labels;
    Run(CloseWithButton,
        [&](HDRAlgorithmBrowser* browser)
        {
            labels = browser->m_slLabels;
            EXPECT_EQ(browser->m_iCount, 512);
            EXPECT_EQ(m_pHost->m_Rendered.size(), 512);
            // The wall of variants, for a look.
            browser->m_pTimer->stop();
            for (int i = 0; i < 40; ++i)
                browser->calcView();
            const QString folder = QDir::temp().filePath(QStringLiteral("halvero-ui-presets"));
            QDir().mkpath(folder);
            EXPECT_TRUE(browser->grab().save(folder + QStringLiteral("/variants.png")));
        });
    EXPECT_EQ(m_Boxes, QStringList{QStringLiteral("Viele Bilder zur Berechnung")});
    ASSERT_EQ(labels.size(), 512);
    EXPECT_EQ(labels.first(), Tile(0)->m_pPostProcessing->GetDisplayNameWithCategory());
    EXPECT_EQ(labels.last(), Tile(511)->m_pPostProcessing->GetDisplayNameWithCategory());
    EXPECT_EQ(m_pHost->m_Rendered.filter(QStringLiteral("Preset 0512")).size(), 0);
    EXPECT_EQ(m_pHost->m_Rendered.filter(QStringLiteral("Preset 0513")).size(), 0);
}
} // namespace variants_test
