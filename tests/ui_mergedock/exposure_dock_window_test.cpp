// The exposure dock inside the real main window: loading a bracket fills it, its rows' requests reach
// the window's slots (preset kept on a preset pass, custom after a hand-moved slider, the picture
// shown, the image switched off), and a new project empties it.
#include <QFile>
#include "document/CDocument.h"
#include <QPushButton>

#include "../ui_mainwindow/mainwindow_support.h"
#include "preview/HDRImagePreview.h"
#include "exposure_dock_support.h"

namespace
{
class ExposureDockWindow : public FreshHome
{
protected:
    void SetUp() override
    {
        FreshHome::SetUp();
        m_previewSize = MP_UI_GetPreviewSize();
        m_previewMode = COptions::getInstance()->m_bPreviewMode;
        m_realTime = COptions::getInstance()->m_bRealTimeMode;
        COptions::getInstance()->m_bPreviewMode = true;
        // Off: the requests change the series and offer a refresh rather than merging each time.
        COptions::getInstance()->m_bRealTimeMode = false;
        w = Build();
        // After the window: its options hand their own preview size to the engine.
        MP_UI_SetPreviewSize(0.05f);
        w->resize(900, 900);
        w->show();
    }
    void TearDown() override
    {
        FreshHome::TearDown();
        MP_UI_SetPreviewSize(m_previewSize);
        COptions::getInstance()->m_bPreviewMode = m_previewMode;
        COptions::getInstance()->m_bRealTimeMode = m_realTime;
    }

    HDRMainWindow* w = nullptr;
    float m_previewSize = 0.0f;
    bool m_previewMode = true;
    bool m_realTime = true;
    ManualClock m_clock;
};

TEST_F(ExposureDockWindow, LoadedBracketFillsTheDockAndRowsReachTheWindow)
{
    QStringList paths;
    for (int i = 0; i < 5; ++i)
    {
        QImage image(500, 500, QImage::Format_RGB888);
        const int grey = 40 + 40 * i;
        image.fill(QColor(grey, grey, grey));
        paths << m_home.filePath(QStringLiteral("shot%1.png").arg(i));
        ASSERT_TRUE(image.save(paths.last()));
    }
    ::testing::internal::CaptureStdout();
    w->loadExposureLatitude(paths);
    ::testing::internal::GetCapturedStdout();
    CExposureSeries* s = w->Document()->Series();
    ASSERT_TRUE(s);
    ASSERT_EQ(s->m_vecExposures.size(), 5);
    HDRExposureDockWidget* dock = w->m_pExposureSeriesDock;
    QCoreApplication::processEvents();
    ASSERT_TRUE(dock->isVisible());
    EXPECT_EQ(dock->m_sTitle, QStringLiteral("Belichtungsreihe mit 5 Bild(ern)"));
    for (int i = 0; i < HDRExposureDockWidget::kRows; ++i)
    {
        EXPECT_EQ(dock->m_pExposureGroupBoxes[i]->m_pExposure, i < 5 ? s->m_vecExposures[i] : nullptr);
        EXPECT_EQ(dock->m_pExposureGroupBoxes[i]->isVisible(), i < 5);
    }

    // A preset stays chosen after its pass through the first row; the changed weights offer a refresh.
    EXPECT_FALSE(w->m_pImagePreview->m_bRefreshEnabled);
    dock->m_pPresetComboBox->setCurrentIndex(5);
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 5);
    EXPECT_FLOAT_EQ(s->m_pMaster->m_fGlobalWeight, 1.0f);
    EXPECT_EQ(s->m_vecExposures[0]->m_fGlobalWeight, s->m_pMaster == s->m_vecExposures[0] ? 1.0f : 0.25f);
    EXPECT_TRUE(w->m_pImagePreview->m_bRefreshEnabled);

    // A weight set by hand switches to the custom entry.
    HDRExposureGroupBox* row = dock->m_pExposureGroupBoxes[1];
    ClickSliderTo(row->m_pWeightSlider, 70);
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 0);
    EXPECT_FLOAT_EQ(s->m_vecExposures[1]->m_fGlobalWeight, 0.7f);

    // A thumbnail shows the exposure and expands its row; the check box switches it off.
    QTest::mouseClick(row->m_pImageLabel, Qt::LeftButton);
    EXPECT_EQ(w->m_pSelectedExposure, s->m_vecExposures[1]);
    EXPECT_TRUE(row->m_bExtended);
    EXPECT_TRUE(row->m_pImageLabel->m_bChecked);
    EXPECT_TRUE(row->m_pExposureValueSlider->isVisible());
    // The row's buttons carry the theme's pictures.
    EXPECT_FALSE(row->m_pMasterButton->icon().isNull());
    EXPECT_FALSE(row->m_pDeleteButton->icon().isNull());
    ClickCheckBox(row);
    EXPECT_FALSE(s->m_vecExposures[1]->m_bActive);
    EXPECT_FALSE(row->isChecked());

    // Back to the result: no thumbnail stays marked.
    w->showResultImage();
    EXPECT_FALSE(row->m_pImageLabel->m_bChecked);

    AnswerBoxesWith(QStringLiteral("Nein"));
    ASSERT_TRUE(w->newProject());
    EXPECT_EQ(dock->m_sTitle, QStringLiteral("Belichtungsreihe"));
    for (HDRExposureGroupBox* r : dock->m_pExposureGroupBoxes)
        EXPECT_EQ(r->m_pExposure, nullptr);
}
} // namespace
