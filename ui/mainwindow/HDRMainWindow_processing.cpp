// The main window's processing control: creating the series, the two working stages, re-merging when
// a merge input changes, and rendering a preset through the one render path.
#include "mainwindow/HDRMainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QSize>
#include <QToolBar>

#include <cstdio>

#include "docks/compare/CCompareDockWidget.h"
#include "windows/crop/CCropWindow.h"
#include "windows/geometry/CGeometryPainter.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "postprocessing/CPostProcessing.h"
#include "document/CDocument.h"
#include "postprocessing/CPostProcessingRender.h"
#include "docks/exposure/HDRExposureDockWidget.h"
#include "kit/HDRDockWidget.h"
#include "docks/HDRExifDockwidget.h"
#include "docks/HDRHistogramDockWidget.h"
#include "preview/HDRImagePreview.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "docks/exposure/HDRExposureLabel.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "windows/rawdev/HDRRAWDevelopmentWindow.h"
#include "kit/HDRProgressThread.h"
#include "host/IHostServices.h"
#include "settings/CAppOptions.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"

namespace
{
bool RealTimeMode()
{
    return COptions::getInstance()->m_bRealTimeMode;
}

// A main picture with the histograms the histogram dock shows (its label's size, its curves).
CDocument::SRender MainJob(int hw, int hh, const bool (&flags)[5], bool preview, bool fromPreview)
{
    CDocument::SRender job;
    job.bPreview = preview;
    job.bFromPreview = fromPreview;
    for (const QSize& histogram : {QSize(hw, hh), QSize(32, 28)})
        job.histograms.append({histogram, flags[0], flags[1], flags[2], flags[3], flags[4]});
    return job;
}
} // namespace

bool HDRMainWindow::IsHDRStage() const
{
    return m_pExposureSeriesDock && !m_pExposureSeriesDock->isHidden();
}

CExposureSeries* HDRMainWindow::Series() const
{
    // The window reads the series' pictures and values: never while a merge writes them.
    return m_pDocument ? m_pDocument->SettledSeries() : nullptr;
}

bool HDRMainWindow::prepareExposureSeries()
{
    WaitForDeGhostSearch();
    bool result = true;
    if (!Series())
    {
        // RAW development on load shows its dialog before the series is made, when the dialog asks
        // to be shown every time; cancelling it ends the load (the caller starts a new document).
        if (m_pDocument->RawDevelopmentOnLoad() && m_pRAWDevelopmentWindow &&
            m_pRAWDevelopmentWindow->m_pShowAgainCheckBox &&
            m_pRAWDevelopmentWindow->m_pShowAgainCheckBox->isChecked())
        {
            rawDevelopment();
            result = m_bRawDevelopmentAccepted;
        }
        if (m_pHDROperatorDock)
            m_pHDROperatorDock->SetDeGhostValuesFromRAWDevelopment();
    }
    m_pDocument->EnsureSeries();
    return result;
}

void HDRMainWindow::postLoad(bool asProject, bool postProcessingStage, bool)
{
    const bool both = asProject && postProcessingStage;
    m_pDocument->SetHDRStageView(true);
    updateExposureDisplay(false, true, false);
    if (m_pExposureSeriesDock)
    {
        m_pExposureSeriesDock->setVisible(!both);
        m_pExposureSeriesDock->ScrollToCenter();
    }
    if (m_pHDROperatorDock)
        m_pHDROperatorDock->setVisible(!both);
    if (m_pPresetsDockWidget)
        m_pPresetsDockWidget->setVisible(both);
    if (m_pPostProcessingDockWidget)
        m_pPostProcessingDockWidget->setVisible(both);
    if (m_pExifDock && showExifAct)
        m_pExifDock->setVisible(showExifAct->isChecked());
    if (m_pHistogramDock && showHistogramAct)
        m_pHistogramDock->setVisible(showHistogramAct->isChecked());
    if (m_pExifDock && Series() && Series()->m_pMaster)
        m_pExifDock->UpdateExif(Series()->m_pMaster);
    m_pDocument->SetCurrentPostProcessing(nullptr);
    if (m_pImagePreview)
    {
        m_pImagePreview->show();
        m_pImagePreview->SetPreviewModeButtonVisible(MP_UI_GetPreviewScalingFactor() < 1.0f);
    }
    if (toolBarImage)
        toolBarImage->show();
    if (Series() && Series()->HasStateChanged(true) && m_pImagePreview)
        m_pImagePreview->SetRefreshButtonEnabled(false);
    // The document's information dock takes over from the start page, which leaves no strip behind.
    if (showInfoAct)
        showInfoAct->setEnabled(true);
    if (m_pInfoDockWidget)
    {
        m_pInfoDockWidget->EnableFixedSize(true);
        m_pInfoDockWidget->setVisible(showInfoAct && showInfoAct->isChecked());
    }
    if (m_pInfoDockWidgetStart)
        m_pInfoDockWidgetStart->hide();
    for (QAction* action : {saveProjectAsAct, frameColorAct, setUndoAct, timelineAct})
        if (action)
            action->setEnabled(true);
    setupToolBar(true);
    if (both)
        postProcessing();
    else
        updateDockWidgets(eDockExposureSeries);
    if (m_pCompareDock && compareWindowAct)
        m_pCompareDock->setVisible(compareWindowAct->isChecked());
}

void HDRMainWindow::postProcessing()
{
    ClearAllSelectedExposureDockStates();
    m_pDocument->SetHDRStageView(false);
    if (m_pExifDock && Series() && Series()->m_pMaster)
        m_pExifDock->UpdateExif(Series()->m_pMaster);
    // The heat map belongs to the HDR stage: the display record turns it off for post-processing.
    const bool heatmap = AppOptions()->Get()->display.bHeatmap;
    if (m_pImagePreview)
    {
        m_pImagePreview->EnableShowLimits();
        m_pImagePreview->DisableShowHeatmap();
    }
    AppOptions()->SetDisplay([](SAppOptions::SDisplay& d) { d.bHeatmap = false; });
    if (!RealTimeMode() && IsHDRStage())
        refreshClicked();
    // The merges asked for in the HDR stage end there (their outcome shown) before the stage changes.
    m_pDocument->FinishMerge();
    if (heatmap && Series())
    {
        m_pDocument->StopRenders();
        HDRProgressThread progress(1, m_pDocument->ProgressDelay());
        Series()->HasStateChanged(true);
        if (Series()->HDR(true, false))
            updateExposureDisplay(false, true, false);
    }
    HDRProgressThread progress(1, m_pDocument->ProgressDelay());
    HDRProgressThread::OpenCategory(5, false);
    HDRProgressThread::AddMessage(5, tr("Berechne Post Processing"), 0);
    HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Tonemapping"));
    if (m_pPresetsDockWidget)
        m_pPresetsDockWidget->CreateAllPreviews(true);
    if (m_pImagePreview)
        m_pImagePreview->SetRefreshButtonEnabled(false);
    updateDockWidgets(eDockPresets);
    UpdateCompareWindow();
}

void HDRMainWindow::postProcessingClicked()
{
    NoteHook("postProcessingClicked");
    // Without merged exposures there is nothing to tone-map (the action is disabled then); while the
    // interface is hidden the stages' docks stay hidden too.
    if (!Series() || Series()->m_vecExposures.isEmpty() || IsFullscreen())
        return;
    // A merge held back for the refresh button is run first, in the HDR stage it belongs to.
    if (!RealTimeMode() && IsHDRStage())
        refreshClicked();
    // The stage's docks as a project saved in this stage opens them, then the stage itself.
    updateDockWidgets(eDockPresets);
    postProcessing();
}

void HDRMainWindow::editWeightMaps(bool)
{
    m_pDocument->SetHDRStageView(true);
    if (m_pImagePreview)
    {
        m_pImagePreview->DisableShowLimits();
        m_pImagePreview->EnableShowHeatmap();
    }
    updateExposureDisplay(false, true, false);
    ClearAllSelectedExposureDockStates();
    UpdateCompareWindow();
}

void HDRMainWindow::operatorUpdated()
{
    m_pDocument->Merge(false);
}

void HDRMainWindow::operatorUpdatedForced()
{
    m_pDocument->Merge(true);
}

void HDRMainWindow::ShowMergeResult(int result)
{
    // A merge that ends in the post-processing stage is seen through the stack on screen.
    CPostProcessing* current = m_pDocument->CurrentPostProcessing();
    if (m_bPostProcessingDockVisible.load())
    {
        if (result == static_cast<int>(CDocument::EMerge::Merged) && current)
            SubmitMainPicture(current, false, false);
        return;
    }
    if (result == static_cast<int>(CDocument::EMerge::Merged))
        updateExposureDisplay(!m_bShowExposureColour, true, true);
    else if (result == static_cast<int>(CDocument::EMerge::HeldBack) && m_pImagePreview)
        m_pImagePreview->SetRefreshButtonEnabled(true);
    updateDockWidgets(eDockHDROperator);
}

void HDRMainWindow::SettleDocument()
{
    m_pDocument->FinishMerge();
}

void HDRMainWindow::UpdateHDRForced(bool showResult)
{
    if (!Series())
        return;
    m_pDocument->MergeNow(true);
    if (showResult)
    {
        updateExposureDisplay(false, true, false);
        updateDockWidgets(eDockExposureSeries);
    }
}

void HDRMainWindow::DeGhostHDROnly()
{
    if (!Series())
        return;
    HDRProgressThread progress(1, 0);
    operatorUpdatedForced();
}

void HDRMainWindow::DeGhostErase()
{
    if (!Series())
        return;
    HDRProgressThread progress(2, 0);
    Series()->ClearManualWeightmaps();
    operatorUpdatedForced();
}

std::unique_ptr<IDeGhostSteps> HDRMainWindow::CreateDeGhostSteps()
{
    return std::make_unique<CSeriesDeGhostSteps>(Series(), RealTimeMode(), COptions::getInstance()->m_bPreviewMode);
}

void HDRMainWindow::WaitForDeGhostSearch()
{
    if (m_pHDROperatorDock)
        m_pHDROperatorDock->WaitForDeGhostOptimisation();
}

void HDRMainWindow::DeGhostFull()
{
    if (!Series())
        return;
    HDRProgressThread progress(2, 0);
    Series()->ClearManualWeightmaps();
    Series()->CalcDeGhostWeights(DocumentSettings()->RawDev().fDeGhostSharpness);
    operatorUpdatedForced();
}

void HDRMainWindow::previewModeToggled(bool enabled)
{
    COptions::getInstance()->m_bPreviewMode = enabled;
    if (!m_pDocument->HasExposures())
        return;
    CPostProcessing* current = m_pDocument->CurrentPostProcessing();
    const bool p = !IsHDRStage() && current;
    {
        // The buffers the queued renders read are merged again.
        m_pDocument->StopRenders();
        HDRProgressThread progress(p ? 2 : 1, m_pDocument->ProgressDelay());
        Series()->HasStateChanged(true);
        Series()->HDR(false, true);
        if (p)
        {
            HDRProgressThread::OpenCategory(5, false);
            // A failed buffer keeps the picture on screen: the run is abandoned.
            RenderMainPicture(current, false);
            UpdateCompareWindow();
        }
    }
    if (!p)
        updateExposureDisplay(true, true, true);
    if (m_pImagePreview)
    {
        m_pImagePreview->SetRefreshButtonEnabled(false);
        m_pImagePreview->actualSizeClicked();
    }
    if (m_pHDROperatorDock)
        m_pHDROperatorDock->UpdateHDRContrastLabel();
}

void HDRMainWindow::realTimeModeToggled(bool enabled)
{
    COptions::getInstance()->m_bRealTimeMode = enabled;
    if (enabled)
        refreshClicked();
    else if (m_pImagePreview)
        m_pImagePreview->SetRefreshButtonEnabled(false);
}

void HDRMainWindow::refreshClicked()
{
    // In the HDR stage the merge runs on the document's worker; its picture follows (ShowMergeResult).
    if (IsHDRStage() && Series() && !Series()->m_vecExposures.isEmpty() && m_pImagePreview &&
        m_pImagePreview->GetRefreshButtonEnabled())
        m_pDocument->RequestRefresh();
    else if (!IsHDRStage())
    {
        const bool previous = RealTimeMode();
        COptions::getInstance()->m_bRealTimeMode = true;
        if (m_pDocument->CurrentPostProcessing())
            m_pDocument->CurrentPostProcessing()->m_bFullRunPending = true;
        updateCurrentPostProcessing();
        COptions::getInstance()->m_bRealTimeMode = previous;
        if (m_pDocument->CurrentPostProcessing())
            m_pDocument->CurrentPostProcessing()->m_bFullRunPending = false;
    }
    if (m_pImagePreview)
    {
        m_pImagePreview->SetNextRefreshButtonEnabledIgnore(false);
        m_pImagePreview->SetRefreshButtonEnabled(false);
    }
}

// --- Rendering a preset ----------------------------------------------------------------------------
//
// An edit of the stack on screen (a slider of the post-processing dock) renders the main picture and
// the selected tile on the document's queues, off the GUI thread: it asks and returns, and what
// follows a render happens when its result arrives (MainPictureArrived, TilePictureArrived). A preset
// chosen, the gallery's small pictures and a buffer mode switch render at once.

void HDRMainWindow::updatePostProcessing(CPostProcessing* pp, HDRPresetGroupBox* tile)
{
    if (!Series())
        return;
    updateDockWidgets(eDockPresets);
    if (m_pImagePreview)
        m_pImagePreview->SetRefreshButtonEnabled(false);
    if (!pp)
        return;
    HDRProgressThread progress(1, m_pDocument->ProgressDelay());
    HDRProgressThread::OpenCategory(5, false);
    if (!RealTimeMode())
        pp->m_bFullRunPending = true;
    updatePostProcessing(pp, tile, false);
}

bool HDRMainWindow::RenderTilePicture(CPostProcessing* pp, HDRPresetGroupBox* tile, bool fromPreview)
{
    if (!tile)
        return false;
    CDocument::SRender job;
    job.eTarget = CDocument::ETarget::Tile;
    job.targetSize = tile->m_pLabel->size();
    job.bFromPreview = fromPreview;
    const CPostProcessingRender::SResult result = m_pDocument->RenderNow(*pp, job);
    if (!result.bOk)
        return false;
    tile->SetLabelPixmap(QPixmap::fromImage(result.image));
    return true;
}

void HDRMainWindow::SubmitTilePicture(CPostProcessing* pp, HDRPresetGroupBox* tile)
{
    if (!tile)
        return;
    CDocument::SRender job;
    job.eTarget = CDocument::ETarget::Tile;
    job.targetSize = tile->m_pLabel->size();
    const quint64 id = m_pDocument->SubmitRender(*pp, job);
    if (id)
        m_PendingTileRenders.insert(id, tile);
}

void HDRMainWindow::TilePictureArrived(quint64 id, const QImage& image, bool ok)
{
    const QPointer<HDRPresetGroupBox> tile = m_PendingTileRenders.take(id);
    // Results arrive in the order asked; the ones before this were cancelled.
    for (auto it = m_PendingTileRenders.begin(); it != m_PendingTileRenders.end();)
        it = it.key() < id ? m_PendingTileRenders.erase(it) : std::next(it);
    if (ok && tile)
        tile->SetLabelPixmap(QPixmap::fromImage(image));
}

bool HDRMainWindow::RenderMainPicture(CPostProcessing* pp, bool preview, bool fromPreview)
{
    // The picture and the histograms reach the preview through the document's signals.
    int hw = 0, hh = 0;
    HistogramLabelSize(&hw, &hh);
    bool flags[5];
    HistogramFlags(flags);
    return m_pDocument->RenderNow(*pp, MainJob(hw, hh, flags, preview, fromPreview)).bOk;
}

bool HDRMainWindow::SubmitMainPicture(CPostProcessing* pp, bool preview, bool fromPreview)
{
    // The picture and the histograms reach the preview through the document's signals.
    int hw = 0, hh = 0;
    HistogramLabelSize(&hw, &hh);
    bool flags[5];
    HistogramFlags(flags);
    const quint64 id = m_pDocument->SubmitRender(*pp, MainJob(hw, hh, flags, preview, fromPreview));
    if (!id)
        return false;
    // A full-size run takes the stack's changes along (the render works on a copy of the stack).
    if (!preview)
        pp->m_bChanged = false;
    m_PendingMainRenders.insert(id, SMainRender{pp, preview});
    return true;
}

void HDRMainWindow::MainPictureArrived(quint64 id, bool ok)
{
    const SMainRender after = m_PendingMainRenders.take(id);
    for (auto it = m_PendingMainRenders.begin(); it != m_PendingMainRenders.end();)
        it = it.key() < id ? m_PendingMainRenders.erase(it) : std::next(it);
    // A failed buffer keeps the picture on screen; the changes of the stack on screen are still to
    // render (a stack no longer on screen is not touched).
    if (!ok)
    {
        if (!after.bPreview && after.pp && after.pp == m_pDocument->CurrentPostProcessing())
            after.pp->m_bChanged = true;
        return;
    }
    UpdateCompareWindow();
    if (m_pPostProcessingDockWidget)
        m_pPostProcessingDockWidget->UpdateRadarLabel(-1.0f, -1.0f);
    if (!after.bPreview && m_pImagePreview && m_pImagePreview->GetIsHistogram())
    {
        const SharedSamples samples = m_pDocument->ResultSamples();
        m_pImagePreview->SetPixmap(QPixmap::fromImage(samples ? CPostProcessing::CreatePixmap(*samples, true) : QImage()));
    }
    if (m_pGeometryPainter && m_pGeometryPainter->isVisible())
        m_pGeometryPainter->Refresh();
}

void HDRMainWindow::ConnectRenders()
{
    connect(m_pDocument, &CDocument::renderFinished, this,
            [this](quint64 id, CDocument::ETarget target, const CPostProcessingRender::SResult& result)
            {
                if (target == CDocument::ETarget::Tile)
                    TilePictureArrived(id, result.image, result.bOk);
                else
                    MainPictureArrived(id, result.bOk);
            });
}

void HDRMainWindow::updatePostProcessing(CPostProcessing* pp, HDRPresetGroupBox* tile, bool preview)
{
    if (!pp || !m_pDocument->HasExposures())
        return;
    QSize size;
    const CExposureSeries* series = Series();
    if (preview ? !series->m_pusPreviewBuffer || series->m_uiPreviewWidth == 0 || series->m_uiPreviewHeight == 0
                : !m_pDocument->SeriesBuffer(&size))
        return;

    // A preset chosen (or restored) renders at once: what follows reads its result.
    const bool mainImage = !preview || pp->m_bFullRunPending;
    if (preview || pp->m_bFullRunPending)
        RenderTilePicture(pp, tile, preview);
    if (mainImage)
    {
        if (m_pPostProcessingDockWidget)
            m_pPostProcessingDockWidget->SetCurrentPostProcessing(pp);
        // A failed buffer keeps the picture on screen: the render is abandoned.
        if ((pp != m_pDocument->CurrentPostProcessing() || pp->m_bFullRunPending) &&
            !RenderMainPicture(pp, preview, preview))
            return;
        if (m_pPresetsDockWidget)
            m_pPresetsDockWidget->resetCalculatedStates();
        if (tile)
            tile->m_bCalculated = true;
        m_pDocument->SetCurrentPostProcessing(pp);
    }
    UpdateCompareWindow();
    if (m_pPostProcessingDockWidget)
        m_pPostProcessingDockWidget->UpdateRadarLabel(-1.0f, -1.0f);
    if (!preview && m_pImagePreview && m_pImagePreview->GetIsHistogram())
    {
        const SharedSamples samples = m_pDocument->ResultSamples();
        m_pImagePreview->SetPixmap(QPixmap::fromImage(samples ? CPostProcessing::CreatePixmap(*samples, true) : QImage()));
    }
    pp->m_bFullRunPending = false;
}

void HDRMainWindow::updateCurrentPostProcessing()
{
    // Without a document there is nothing to mark as changed.
    if (!Series())
        return;
    updateDockWidgets(eDockPostProcessing);
    HDRPresetGroupBox* tile =
        m_pPresetsDockWidget ? m_pPresetsDockWidget->GetSelectedPresetGroupBox() : nullptr;
    CPostProcessing* p = m_pDocument->CurrentPostProcessing();
    auto enableTileButtons = [tile]
    {
        tile->m_pReloadButton->setEnabled(true);
        tile->m_pSaveButton->setEnabled(true);
    };
    if (!RealTimeMode())
    {
        if (m_pImagePreview)
            m_pImagePreview->SetRefreshButtonEnabled(true);
        if (tile && p && !p->m_bSettingsChanged)
            enableTileButtons();
        return;
    }
    if (!p || !m_pDocument->HasExposures() || !m_pDocument->SeriesBuffer(nullptr))
        return;
    if (MP_UI_GetAnimMode() == 0)
    {
        if (tile && (p->m_bChanged || p->m_bFullRunPending))
            SubmitTilePicture(p, tile);
        if (tile && p->m_bChanged && !p->m_bSettingsChanged)
            enableTileButtons();
    }
    // Queued: the GUI thread goes on with the drag while the picture renders (no progress window);
    // the displays that read the result follow when it arrives.
    const bool queued = (p->m_bChanged || p->m_bFullRunPending) && SubmitMainPicture(p, false, false);
    if (!queued)
    {
        UpdateCompareWindow();
        if (m_pPostProcessingDockWidget)
            m_pPostProcessingDockWidget->UpdateRadarLabel(-1.0f, -1.0f);
        if (m_pGeometryPainter && m_pGeometryPainter->isVisible())
            m_pGeometryPainter->Refresh();
    }
    p->m_bSettingsChanged = false;
}
