// The main window's processing control on a real bracket: stages, re-merging on edits, the result
// buffers, the first fit and the host members called from worker threads.
#include <QApplication>
#include "document/CDocument.h"
#include <QPushButton>
#include <QElapsedTimer>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QFile>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "../ui_mainwindow/mainwindow_support.h"
#include "processing_support.h"
#include "docks/compare/CCompareDockWidget.h"
#include "windows/crop/CCropWindow.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "postprocessing/CPostProcessing.h"
#include "exposure/ExposureKernels.h"
#include "docks/exposure/HDRExposureDockWidget.h"
#include "preview/HDRImagePreview.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/HDRSlider.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "presets_support.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "settings/CDocumentSettings.h"
#include "windows/geometry/CSeriesGeometryCommands.h"

namespace
{
// Clicks the groove of a shown bar where the release sets it to `value` (the bar jumps to where the
// button is let go), away from the handle.
void ClickBarTo(QSlider* bar, int value)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    const QRect handle = bar->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, bar);
    const int span = bar->maximum() - bar->minimum() + 2;
    for (int x = 0; x < bar->width(); ++x)
    {
        const float v = static_cast<float>(bar->minimum() - 1) +
                        static_cast<float>(span) * static_cast<float>(x) / static_cast<float>(bar->width());
        const QPoint at(x, bar->height() / 2);
        if (static_cast<int>(v) != value || handle.contains(at))
            continue;
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, at);
        return;
    }
    ADD_FAILURE() << "no groove position for " << value;
}

// One main window serves the suite (a construction costs seconds under the sanitizers). Each test
// finds it as a fresh one would be: no bracket, the HDR stage, the document settings and merge sliders
// of its construction, the comparison dock as built, and counts taken from the test's start.
class Processing : public FreshHome
{
protected:
    static void SetUpTestSuite() { s_compareVisible = s_window.Build()->m_pCompareDock->isVisible(); }
    static void TearDownTestSuite() { s_window.Release(); }
    void SetUp() override
    {
        FreshHome::SetUp();
        m_previewSize = MP_UI_GetPreviewSize();
        m_previewMode = COptions::getInstance()->m_bPreviewMode;
        m_realTime = COptions::getInstance()->m_bRealTimeMode;
        w = s_window.Get();
        ASSERT_TRUE(w);
        ASSERT_TRUE(s_window.Restore());
        w->m_pCompareDock->setVisible(s_compareVisible);
        // The new document read the stored options again: the test's own come after it.
        COptions::getInstance()->m_bPreviewMode = true;
        COptions::getInstance()->m_bRealTimeMode = true;
        MP_UI_SetPreviewSize(0.1f);
        preview = w->m_pImagePreview;
        ASSERT_TRUE(preview);
        m_changes = w->Document()->ChangeCount();
        m_notifications = preview->m_iChangeNotifications;
        m_fits = preview->m_iFitCalls;
    }
    void TearDown() override
    {
        MP_UI_SetIsBatchMode(0);
        FreshHome::TearDown();
        MP_UI_SetPreviewSize(m_previewSize);
        COptions::getInstance()->m_bPreviewMode = m_previewMode;
        COptions::getInstance()->m_bRealTimeMode = m_realTime;
    }

    // A bracket as the loaders open it: the program's small sample bracket (160 x 106), or the street
    // bracket (1024 x 680) where a test needs an image above the preview size or the optimiser's
    // recorded values for it.
    void Load(bool street = false)
    {
        const QString dir = QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-jpg/");
        QStringList files = SampleBracket();
        if (street)
            files = QStringList{dir + QStringLiteral("DSC_0092.jpg"), dir + QStringLiteral("DSC_0096.jpg"),
                                dir + QStringLiteral("DSC_0100.jpg")};
        ASSERT_EQ(files.size(), 3);
        QVector<SExposure> entries;
        for (const QString& file : files)
        {
            SExposure e;
            e.strFilePath = file;
            ASSERT_TRUE(QFile::exists(e.strFilePath));
            entries << e;
        }
        ASSERT_TRUE(w->prepareExposureSeries());
        w->Document()->Series()->AddSeries(entries);
        w->postLoad(false, false, false);
        ASSERT_EQ(w->Document()->Series()->m_vecExposures.size(), 3);
    }
    // Merges in this test: every merge marks the document changed once, as does the preview's
    // notification.
    int Merges() const
    {
        return (w->Document()->ChangeCount() - m_changes) - (preview->m_iChangeNotifications - m_notifications);
    }
    // Fits to the window in this test.
    int Fits() const { return preview->m_iFitCalls - m_fits; }
    CExposure* Exposure(int i) const { return w->Document()->Series()->m_vecExposures[i]; }
    // A slider of the merge dock's current method ("Entropie" at the start).
    HDRSlider* MergeSlider(int position) const { return CSuiteWindow::MergeSlider(w, position); }
    // A merge slider moved without its signal: the value written into the merge record as the dock's
    // slot would, the merge left to the test.
    void SetMergeSlider(int position, float value) const
    {
        MergeSlider(position)->SetValueF(value);
        w->m_pHDROperatorDock->PublishMergeSettings();
    }

    HDRMainWindow* w = nullptr;
    HDRImagePreview* preview = nullptr;
    // Context of the test's own connections: they end with the test.
    QObject m_scope;
    float m_previewSize = 0.0f;
    bool m_previewMode = true;
    bool m_realTime = true;
    int m_changes = 0, m_notifications = 0, m_fits = 0;

    static CSuiteWindow s_window;
    static bool s_compareVisible;
};
CSuiteWindow Processing::s_window;
bool Processing::s_compareVisible = false;

TEST_F(Processing, LoadShowsTheMergedPictureInTheHdrStageFittedOnce)
{
    Load();
    EXPECT_TRUE(w->IsHDRStage());
    EXPECT_EQ(Merges(), 1);
    EXPECT_EQ(Fits(), 1);
    EXPECT_FALSE(preview->m_Pixmap.isNull());
    EXPECT_EQ(preview->m_Pixmap.width(), static_cast<int>(w->Document()->Series()->m_uiPreviewWidth));
    EXPECT_TRUE(w->saveResultImageAct->isEnabled());
    EXPECT_EQ(w->Document()->Series()->m_strKernelName, w->m_pHDROperatorDock->GetKernelName());

    // A second merge keeps the zoom the user set meanwhile.
    w->UpdateHDRForced(true);
    EXPECT_EQ(Merges(), 2);
    EXPECT_EQ(Fits(), 1);
}

TEST_F(Processing, ShowDelayBySeriesSize)
{
    EXPECT_EQ(w->Document()->ProgressDelay(), 0u) << "no series";
    Load(true);
    const CExposureSeries* s = w->Document()->Series();
    ASSERT_LE(float(s->m_uiPreviewWidth) * float(s->m_uiPreviewHeight) / 1e6f, 0.1f);
    ASSERT_GT(float(s->m_uiWidth) * float(s->m_uiHeight) / 1e6f, 0.1f);
    EXPECT_EQ(w->Document()->ProgressDelay(), 500u) << "preview size";
    COptions::getInstance()->m_bPreviewMode = false;
    EXPECT_EQ(w->Document()->ProgressDelay(), 0u) << "full size above the preview size";
}

TEST_F(Processing, MergeSliderMovedTwiceToOneValueMergesOnce)
{
    Load();
    const int before = Merges();
    SetMergeSlider(2, 0.7f);
    w->operatorUpdated();
    w->operatorUpdated();
    EXPECT_EQ(Merges(), before + 1);
    EXPECT_EQ(w->Document()->Series()->m_fParameters[2][0], 0.7f);
    EXPECT_TRUE(w->m_pHDROperatorDock->isVisibleTo(w));
}

// What a merge read of the parameter row 2 at each of its weight kernels (on the merge worker).
std::vector<float> g_kernelValues;
const float* g_watchedValue = nullptr;
QByteArray g_weightKernel;

bool RecordKernel(const char* name, unsigned, unsigned, const MP_Params*)
{
    if (g_weightKernel != name)
        return true;
    g_kernelValues.push_back(*g_watchedValue);
    return true;
}

TEST_F(Processing, MergeDockRunOfChangesMergesOnceWithTheNewestValue)
{
    Load();
    HDRSlider* slider = MergeSlider(2);
    ASSERT_TRUE(slider->isVisible());
    QSlider* bar = slider->Bar();
    std::vector<float> shown;
    QObject::connect(preview, &HDRImagePreview::pictureShown, &m_scope,
                     [&] { shown.push_back(w->Document()->Series()->m_fParameters[2][0]); });
    const int before = Merges();
    // Three steps handed over before the window turns back to its event loop: none merges yet.
    for (int v : {20, 40, 60})
        ClickBarTo(bar, v);
    EXPECT_EQ(Merges(), before);
    // The merge starts on the document's worker when the loop turns; its outcome comes back through
    // the loop.
    QCoreApplication::processEvents();
    w->Document()->FinishMerge();
    QCoreApplication::processEvents();
    EXPECT_EQ(Merges(), before + 1);
    EXPECT_EQ(w->Document()->Series()->m_fParameters[2][0], slider->GetValueF());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.back(), slider->GetValueF());
    // Nothing is left waiting.
    QCoreApplication::processEvents();
    EXPECT_EQ(Merges(), before + 1);
}

TEST_F(Processing, AStepDuringAMergeNeverShowsAnOlderValueAfterANewerOne)
{
    Load();
    HDRSlider* slider = MergeSlider(2);
    QSlider* bar = slider->Bar();
    std::vector<float> shown;
    QObject::connect(preview, &HDRImagePreview::pictureShown, &m_scope,
                     [&] { shown.push_back(w->Document()->Series()->m_fParameters[2][0]); });
    const int exposures = w->Document()->Series()->m_vecExposures.size();
    g_kernelValues.clear();
    g_watchedValue = &w->Document()->Series()->m_fParameters[2][0];
    g_weightKernel = w->Document()->Series()->m_strKernelName.toLatin1();
    // The merge on the worker is held until the slider moved on and the pending events ran.
    CDocument* document = w->Document();
    std::atomic<int> started{0};
    std::atomic<bool> stepped{false};
    CDocument::SetMergeWorkerHookForTesting(
        [&]
        {
            ++started;
            while (!stepped.load() && !document->IsWaitingForMergeForTesting())
                std::this_thread::yield();
        });
    SetExposureKernelHook(RecordKernel);
    ClickBarTo(bar, 30);
    while (started.load() < 1)
        QCoreApplication::processEvents();
    ClickBarTo(bar, 70);
    QCoreApplication::processEvents();
    stepped = true;
    document->FinishMerge();
    SetExposureKernelHook(nullptr);
    CDocument::SetMergeWorkerHookForTesting(nullptr);

    // Two merges one after the other, each reading one value throughout.
    ASSERT_EQ(g_kernelValues.size(), static_cast<size_t>(2 * exposures));
    const float older = g_kernelValues[0], newer = slider->GetValueF();
    ASSERT_GT(newer, older);
    for (int i = 0; i < exposures; ++i)
    {
        EXPECT_EQ(g_kernelValues[i], older) << i;
        EXPECT_EQ(g_kernelValues[exposures + i], newer) << i;
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_LE(shown[0], shown[1]);
    EXPECT_EQ(shown[1], newer);
}

TEST_F(Processing, WithoutRealTimeModeEditsMergeNothingAndAskForARefresh)
{
    Load();
    COptions::getInstance()->m_bRealTimeMode = false;
    const int before = Merges();
    const int draws = preview->m_iSetPixmapCalls;
    CExposure* e = Exposure(1);
    const float value = e->m_fExposureValue + 0.25f;
    w->synExposureValueChanged(e, value);
    EXPECT_EQ(e->m_fExposureValue, value);
    EXPECT_EQ(Merges(), before);
    EXPECT_GT(preview->m_iSetPixmapCalls, draws);
    EXPECT_TRUE(preview->m_bRefreshEnabled);

    preview->SetRefreshButtonEnabled(false);
    SetMergeSlider(3, 0.3f);
    w->operatorUpdated();
    w->globalWeightChanged(Exposure(0), 0.9f);
    w->activateExposure(Exposure(2), false);
    EXPECT_EQ(Merges(), before);
    EXPECT_TRUE(preview->m_bRefreshEnabled);
}

TEST_F(Processing, AMergeEditKeepsAShownWeightMapButNotAShownImage)
{
    Load();
    CExposure* e = Exposure(0);
    struct Case
    {
        bool colour;
        bool selectionStays;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}})
    {
        if (c.colour)
            w->displayExposureColour(e);
        else
            w->displayExposureWeightmap(e);
        ASSERT_EQ(w->m_pSelectedExposure, e);
        SetMergeSlider(2, MergeSlider(2)->GetValueF() + 0.1f);
        const int before = Merges();
        w->operatorUpdated();
        EXPECT_EQ(Merges(), before + 1);
        EXPECT_EQ(w->m_pSelectedExposure == e, c.selectionStays) << c.colour;
        w->showResultImage();
    }
}

TEST_F(Processing, WeightMapButtonTwiceShowsTheMapThenTheResult)
{
    Load();
    CExposure* e = Exposure(2);
    w->displayExposureWeightmap(e);
    EXPECT_EQ(w->m_pSelectedExposure, e);
    EXPECT_FALSE(w->GetResultImage().isNull());
    const QImage map = QPixmap::fromImage(e->CreatePixmapFromWeightmap(-1, -1)).toImage();
    EXPECT_EQ(w->GetResultImage().toImage(), map) << "the result image is the shown weight map";
    w->displayExposureWeightmap(e);
    EXPECT_EQ(w->m_pSelectedExposure, nullptr);
    w->displayExposureWeightmap(e);
    w->displayExposureColour(e);
    EXPECT_TRUE(w->m_bShowExposureColour);
    EXPECT_EQ(w->m_pSelectedExposure, e);
}

TEST_F(Processing, DeGhostAndGeometryMergeOnceEach)
{
    Load();
    const int before = Merges();
    w->DeGhostFull();
    EXPECT_EQ(Merges(), before + 1);
    UnsettleCropWindow(w->m_pCropWindow);
    UnsettleCropWindow(w->m_pCropWindowES);
    w->GeometryCommands().RefreshGeometry();
    EXPECT_EQ(Merges(), before + 2);
    EXPECT_TRUE(CropWindowIsReset(w->m_pCropWindow));
    EXPECT_TRUE(CropWindowIsReset(w->m_pCropWindowES));
}

TEST_F(Processing, GeometryInThePostProcessingStageReappliesTheSelection)
{
    Load();
    CPostProcessing preset;
    w->postProcessing();
    EXPECT_FALSE(w->IsHDRStage());
    CPresetScheduleProbe schedule(w->m_pPresetsDockWidget);
    const int previews = schedule.m_iRestarts;
    w->Document()->SetCurrentPostProcessing(&preset);
    w->GeometryCommands().RefreshGeometry();
    // The former preset is let go; the gallery applies its selected tile again.
    ASSERT_TRUE(w->m_pPresetsDockWidget->GetSelectedPresetGroupBox());
    EXPECT_EQ(w->Document()->CurrentPostProcessing(), w->m_pPresetsDockWidget->GetSelectedPresetGroupBox()->m_pPostProcessing);
    EXPECT_EQ(schedule.m_iRestarts, previews + 1);
    w->editExposureLatitude();
    EXPECT_TRUE(w->IsHDRStage());
}

TEST_F(Processing, PreviewModeToggleMergesAtTheNewSizeAndResetsTheZoom)
{
    Load();
    const int before = Merges();
    const int zooms = preview->m_iZoomCalls;
    w->previewModeToggled(false);
    EXPECT_FALSE(COptions::getInstance()->m_bPreviewMode);
    EXPECT_EQ(Merges(), before + 1);
    EXPECT_EQ(preview->m_iZoomCalls, zooms + 1);
    int rw = 0, rh = 0;
    EXPECT_EQ(w->GetActualResultBuffer(&rw, &rh), w->Document()->Series()->m_pusBuffer);
    EXPECT_EQ(rw, static_cast<int>(w->Document()->Series()->m_uiWidth));
}

// "Post-Processing" (menu, toolbar and the merge dock's last button) enters the post-processing stage as
// an opened project saved in it does: a merge waiting for the refresh button first, then the gallery's
// selection rendered; "Belichtungsreihe bearbeiten" leads back. Without a document, or while the
// interface is hidden, there is no way to it.
TEST_F(Processing, PostProcessingActionAndMergeDockButtonEnterTheStage)
{
    QPushButton* button = w->m_pHDROperatorDock->m_pPostProcessingButton;
    ASSERT_TRUE(button);
    EXPECT_EQ(button->icon().name(), QStringLiteral("postProcessing"));
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->text().trimmed(), QStringLiteral("Post-Processing"));
    EXPECT_FALSE(w->postProcessingAct->isEnabled());
    w->m_listHookCalls.clear();
    emit w->m_pHDROperatorDock->postProcessingRequested();
    EXPECT_FALSE(w->m_listHookCalls.contains(QStringLiteral("postProcessingClicked")));

    Load();
    ASSERT_TRUE(w->IsHDRStage());
    EXPECT_TRUE(w->postProcessingAct->isEnabled());
    // A merge edit waiting for the refresh button is merged before the stage is left.
    COptions::getInstance()->m_bRealTimeMode = false;
    SetMergeSlider(3, 0.3f);
    w->operatorUpdated();
    ASSERT_TRUE(preview->m_bRefreshEnabled);
    const int merges = Merges();
    w->m_pHDROperatorDock->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    // The selection's picture renders on the document's queue; its change notice follows it.
    w->Document()->FinishRenders();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->m_listHookCalls.contains(QStringLiteral("postProcessingClicked")));
    EXPECT_EQ(Merges(), merges + 1);
    EXPECT_FALSE(w->IsHDRStage());
    EXPECT_TRUE(w->m_pPresetsDockWidget->isVisible());
    EXPECT_TRUE(w->m_pPostProcessingDockWidget->isVisible());
    EXPECT_FALSE(w->m_pHDROperatorDock->isVisible());
    EXPECT_FALSE(w->editExposureLatitudeAct->isChecked());
    ASSERT_NE(w->Document()->CurrentPostProcessing(), nullptr) << "the gallery's selection is rendered";
    HDRPresetGroupBox* selected = w->m_pPresetsDockWidget->GetSelectedPresetGroupBox();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->m_pPostProcessing, w->Document()->CurrentPostProcessing());
    int bw = 0, bh = 0;
    EXPECT_NE(w->GetActualPPBuffer(&bw, &bh), nullptr);

    // Back and forth through the two actions.
    COptions::getInstance()->m_bRealTimeMode = true;
    w->editExposureLatitudeAct->trigger();
    EXPECT_TRUE(w->IsHDRStage());
    EXPECT_EQ(w->Document()->CurrentPostProcessing(), nullptr);
    w->postProcessingAct->trigger();
    EXPECT_FALSE(w->IsHDRStage());
    EXPECT_NE(w->Document()->CurrentPostProcessing(), nullptr);

    // The hidden interface keeps the stage's docks hidden: the action waits until it is shown again.
    w->editExposureLatitudeAct->trigger();
    w->SetFullscreenTo(true);
    EXPECT_FALSE(w->postProcessingAct->isEnabled());
    w->SetFullscreenTo(false);
    EXPECT_TRUE(w->postProcessingAct->isEnabled());
    EXPECT_TRUE(w->IsHDRStage());
}

TEST_F(Processing, ResultBuffersByStage)
{
    Load();
    CExposureSeries* s = w->Document()->Series();
    const int pw = static_cast<int>(s->m_uiPreviewWidth), ph = static_cast<int>(s->m_uiPreviewHeight);
    int bw = -1, bh = -1;
    EXPECT_EQ(w->GetActualResultBuffer(&bw, &bh), s->m_pusPreviewBuffer);
    EXPECT_EQ(QSize(bw, bh), QSize(pw, ph));
    EXPECT_EQ(w->GetActualHDRBuffer(&bw, &bh), s->m_pusPreviewBuffer);
    EXPECT_EQ(w->GetActualMasterBuffer(&bw, &bh), s->m_pMaster->m_pusPreviewBuffer);
    EXPECT_EQ(w->GetActualPPBuffer(&bw, &bh), nullptr);
    EXPECT_EQ(QSize(bw, bh), QSize(0, 0));

    w->postProcessing();
    ASSERT_FALSE(w->IsHDRStage());
    // The stage's own picture is in before the results below are set by hand (the actual result
    // waits for queued renders).
    w->Document()->FinishRenders();
    // A kept result of another size is not the result: a saver would read beyond it.
    auto half = std::make_shared<CSampleBuffer>();
    ASSERT_TRUE(half->Scale(s->m_pusPreviewBuffer, QSize(pw, ph), QSize(pw / 2, ph / 2)));
    w->Document()->SetResultSamples(half);
    EXPECT_EQ(w->GetActualResultBuffer(&bw, &bh), nullptr);
    EXPECT_EQ(QSize(bw, bh), QSize(0, 0));
    auto full = std::make_shared<CSampleBuffer>();
    ASSERT_TRUE(full->Scale(s->m_pusPreviewBuffer, QSize(pw, ph), QSize(pw, ph)));
    w->Document()->SetResultSamples(full);
    EXPECT_EQ(w->GetActualResultBuffer(&bw, &bh), full->Data());
    EXPECT_EQ(QSize(bw, bh), QSize(pw, ph));
    // Entering the stage applied the gallery's selection; without a current preset there is none.
    EXPECT_NE(w->Document()->CurrentPostProcessing(), nullptr);
    w->Document()->SetCurrentPostProcessing(nullptr);
    EXPECT_EQ(w->GetActualPPBuffer(&bw, &bh), nullptr) << "no preset is current";
    CPostProcessing preset;
    w->Document()->SetCurrentPostProcessing(&preset);
    EXPECT_EQ(w->GetActualPPBuffer(&bw, &bh), full->Data());
    EXPECT_FALSE(w->GetResultImage().isNull());
    EXPECT_EQ(w->GetSourceImage().width(), pw);
    w->Document()->SetCurrentPostProcessing(nullptr);
}

TEST_F(Processing, AnEmptySeriesClearsThePreviewAndDisablesTheDocumentActions)
{
    Load();
    CExposureSeries* s = w->Document()->Series();
    while (!s->m_vecExposures.isEmpty())
        s->Remove(s->m_vecExposures.first(), true, true);
    const int clears = preview->m_iClearCalls;
    w->updateExposureDisplay(false, true, false);
    EXPECT_EQ(preview->m_iClearCalls, clears + 1);
    EXPECT_TRUE(preview->m_Pixmap.isNull());
    for (QAction* a : {w->saveResultImageAct, w->printResultImageAct, w->showHistogramAct, w->editExposureLatitudeAct})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
}

TEST_F(Processing, WithoutASeriesEveryOperationReturnsAtOnce)
{
    const std::vector<std::pair<const char*, std::function<void()>>> ops = {
        {"operatorUpdated", [&] { w->operatorUpdated(); }},
        {"operatorUpdatedForced", [&] { w->operatorUpdatedForced(); }},
        {"UpdateHDRForced", [&] { w->UpdateHDRForced(true); }},
        {"DeGhostHDROnly", [&] { w->DeGhostHDROnly(); }},
        {"DeGhostErase", [&] { w->DeGhostErase(); }},
        {"DeGhostFull", [&] { w->DeGhostFull(); }},
        {"synExposureValueChanged", [&] { w->synExposureValueChanged(nullptr, 1.0f); }},
        {"globalWeightChanged", [&] { w->globalWeightChanged(nullptr, 1.0f); }},
        {"deleteExposure", [&] { w->deleteExposure(nullptr); }},
        {"activateExposure", [&] { w->activateExposure(nullptr, true); }},
        {"showHeatmapClicked", [&] { w->GeometryCommands().ShowHeatmap(); }},
        {"showLimitsClicked", [&] { w->GeometryCommands().ShowLimits(); }},
        {"geometryClicked", [&] { w->GeometryCommands().RefreshGeometry(); }},
        {"previewModeToggled", [&] { w->previewModeToggled(true); }},
        {"refreshClicked", [&] { w->refreshClicked(); }},
        {"displayExposureWeightmap", [&] { w->displayExposureWeightmap(nullptr); }},
        {"showResultImage", [&] { w->showResultImage(); }},
    };
    for (const auto& [name, run] : ops)
    {
        run();
        EXPECT_EQ(w->Document()->Series(), nullptr) << name;
        EXPECT_EQ(Merges(), 0) << name;
    }
    int bw = -1, bh = -1;
    for (auto getter : {&HDRMainWindow::GetActualMasterBuffer, &HDRMainWindow::GetActualHDRBuffer,
                        &HDRMainWindow::GetActualPPBuffer, &HDRMainWindow::GetActualResultBuffer})
    {
        EXPECT_EQ((w->*getter)(&bw, &bh), nullptr);
        EXPECT_EQ(QSize(bw, bh), QSize(0, 0));
    }
    EXPECT_TRUE(w->GetResultImage().isNull());
}

TEST_F(Processing, FirstFitWaitsOutBatchMode)
{
    MP_UI_SetIsBatchMode(1);
    Load();
    EXPECT_EQ(Fits(), 0);
    EXPECT_TRUE(w->m_bFitToScreenPending);
    MP_UI_SetIsBatchMode(0);
    w->UpdateHDRForced(false);
    EXPECT_EQ(Fits(), 1);
    EXPECT_FALSE(w->m_bFitToScreenPending);
}

TEST_F(Processing, CompareRefreshLineOnlyWhenTheDockRedrew)
{
    Load();
    for (bool shown : {false, true})
    {
        w->m_pCompareDock->setVisible(shown);
        ::testing::internal::CaptureStdout();
        w->UpdateCompareWindow();
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("m_pCompareDock->Refresh()") != std::string::npos, shown);
    }
}

TEST_F(Processing, HostMembersFromAWorkerArriveOnTheGuiThread)
{
    Load();
    w->m_bFitToScreenPending = true;
    const int fits = preview->m_iFitCalls;
    // Shown, the dock renders on every refresh.
    w->m_pCompareDock->show();
    const int refreshes = w->m_pCompareDock->m_iRenderCount;
    bool dockVisible = true;
    QThread* worker = QThread::create(
        [&]
        {
            HostServices()->FitToScreenOnFirstCalculation();
            HostServices()->UpdateCompareWindow();
            dockVisible = HostServices()->IsPostProcessingDockVisible();
        });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_FALSE(dockVisible) << "the HDR stage is shown";
    EXPECT_EQ(preview->m_iFitCalls, fits) << "nothing ran on the worker";
    QElapsedTimer t;
    t.start();
    while (preview->m_iFitCalls == fits && t.elapsed() < 5000)
        QCoreApplication::processEvents();
    EXPECT_EQ(preview->m_iFitCalls, fits + 1);
    EXPECT_EQ(w->m_pCompareDock->m_iRenderCount, refreshes + 1);
}

// The de-ghosting optimiser on the street bracket in preview mode, started by its button: as in the
// headless search of the core group, the weights change the result a little, no scene kind reaches
// a tenth, the last one stays and the bisection runs its seven steps, here to 18 of 200.
TEST_F(Processing, DeGhostOptimiserOnTheStreetBracketSettlesOnItsRecordedValues)
{
    Load(true);
    HDROperatorDockWidget* dock = w->m_pHDROperatorDock;
    ASSERT_TRUE(dock);
    // De-ghosting on (its controls are disabled while it is off), the local method off.
    SRawDevSettings start = DocumentSettings()->RawDev();
    start.bDeGhostGroup = true;
    start.bDeGhostLocal = false;
    DocumentSettings()->SetRawDev(start);
    ASSERT_TRUE(dock->m_pDeGhostOptimizeButton->isEnabled());
    QTest::mouseClick(dock->m_pDeGhostOptimizeButton, Qt::LeftButton);
    // The engine's block-user switch is on while the search runs.
    ASSERT_TRUE(QTest::qWaitFor([] { return MP_UI_GetBlockUserMode() == 0; }, 120000));

    const SRawDevSettings raw = DocumentSettings()->RawDev();
    EXPECT_TRUE(raw.bDeGhostLocal);
    EXPECT_EQ(raw.iDeGhostLocalMethod, 3);
    EXPECT_EQ(raw.fDeGhostBlend, 18.0f / 200.0f);
    EXPECT_TRUE(dock->m_pDeGhostLocalCheckBox->isChecked());
    EXPECT_EQ(dock->m_pDeGhostLocalComboBox->currentIndex(), 3);
    EXPECT_EQ(dock->m_pDeGhostBlendSlider->GetValueF(), 18.0f / 200.0f);
}
} // namespace
