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
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"

namespace
{
bool PreviewMode()
{
    return COptions::getInstance()->m_bPreviewMode;
}
bool RealTimeMode()
{
    return COptions::getInstance()->m_bRealTimeMode;
}
} // namespace

bool HDRMainWindow::IsHDRStage() const
{
    return m_pExposureSeriesDock && !m_pExposureSeriesDock->isHidden();
}

void HDRMainWindow::SeriesSizeByMode(int* width, int* height) const
{
    int w = 0, h = 0;
    if (m_pExposureSeries)
    {
        const bool preview = PreviewMode();
        w = static_cast<int>(preview ? m_pExposureSeries->m_uiPreviewWidth : m_pExposureSeries->m_uiWidth);
        h = static_cast<int>(preview ? m_pExposureSeries->m_uiPreviewHeight : m_pExposureSeries->m_uiHeight);
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
}

unsigned int HDRMainWindow::getProgressThreadDelay() const
{
    if (!m_pExposureSeries)
        return 0;
    int w = 0, h = 0;
    SeriesSizeByMode(&w, &h);
    const float megapixels = static_cast<float>(w) * static_cast<float>(h) / 1000000.0f;
    return megapixels <= MP_UI_GetPreviewSize() ? 500u : 0u;
}

bool HDRMainWindow::prepareExposureSeries()
{
    WaitForDeGhostSearch();
    bool result = true;
    if (!m_pExposureSeries)
    {
        // RAW development on load shows its dialog before the series is made, when the dialog asks
        // to be shown every time; cancelling it ends the load (the caller starts a new document).
        if (MP_UI_GetRawDevOnLoadMode() == 1 && m_pRAWDevelopmentWindow &&
            m_pRAWDevelopmentWindow->m_pShowAgainCheckBox &&
            m_pRAWDevelopmentWindow->m_pShowAgainCheckBox->isChecked())
        {
            rawDevelopment();
            result = m_bRawDevelopmentAccepted;
        }
        if (m_pHDROperatorDock)
            m_pHDROperatorDock->SetDeGhostValuesFromRAWDevelopment();
        m_pExposureSeries = new CExposureSeries();
    }
    if (m_pHDROperatorDock)
    {
        m_pExposureSeries->m_strKernelName = m_pHDROperatorDock->GetKernelName();
        m_pHDROperatorDock->GetParameterValues(&m_pExposureSeries->m_fParameters[0][0]);
    }
    return result;
}

void HDRMainWindow::postLoad(bool asProject, bool postProcessingStage, bool)
{
    const bool both = asProject && postProcessingStage;
    MP_UI_SetDisplayGammaHDRMode(1);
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
    if (m_pExifDock && m_pExposureSeries && m_pExposureSeries->m_pMaster)
        m_pExifDock->UpdateExif(m_pExposureSeries->m_pMaster);
    m_pCurrentPostProcessing = nullptr;
    if (m_pImagePreview)
    {
        m_pImagePreview->show();
        m_pImagePreview->SetPreviewModeButtonVisible(MP_UI_GetPreviewScalingFactor() < 1.0f);
    }
    if (toolBarImage)
        toolBarImage->show();
    if (m_pExposureSeries && m_pExposureSeries->HasStateChanged(true) && m_pImagePreview)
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
    MP_UI_SetDisplayGammaHDRMode(0);
    if (m_pExifDock && m_pExposureSeries && m_pExposureSeries->m_pMaster)
        m_pExifDock->UpdateExif(m_pExposureSeries->m_pMaster);
    const int heatmap = MP_UI_GetHeatmapMode();
    if (m_pImagePreview)
    {
        m_pImagePreview->EnableShowLimits();
        m_pImagePreview->DisableShowHeatmap();
    }
    MP_UI_SetHeatmapMode(0);
    if (!RealTimeMode() && IsHDRStage())
        refreshClicked();
    if (heatmap != 0 && m_pExposureSeries)
    {
        HDRProgressThread progress(1, getProgressThreadDelay());
        m_pExposureSeries->HasStateChanged(true);
        if (m_pExposureSeries->HDR(true, false))
            updateExposureDisplay(false, true, false);
    }
    HDRProgressThread progress(1, getProgressThreadDelay());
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
    if (!m_pExposureSeries || m_pExposureSeries->m_vecExposures.isEmpty() || IsFullscreen())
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
    MP_UI_SetDisplayGammaHDRMode(1);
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
    RunOperatorUpdate(false);
}

void HDRMainWindow::operatorUpdatedForced()
{
    RunOperatorUpdate(true);
}

void HDRMainWindow::requestOperatorUpdate()
{
    m_bOperatorMergeRequested = true;
    if (m_bOperatorMergeQueued)
        return;
    m_bOperatorMergeQueued = true;
    QMetaObject::invokeMethod(this, &HDRMainWindow::RunRequestedOperatorUpdate, Qt::QueuedConnection);
}

void HDRMainWindow::requestOperatorUpdateForced()
{
    m_bOperatorMergeForced = true;
    requestOperatorUpdate();
}

void HDRMainWindow::RunRequestedOperatorUpdate()
{
    m_bOperatorMergeQueued = false;
    if (!m_bOperatorMergeRequested)
        return;
    const bool forced = m_bOperatorMergeForced;
    if (m_bOperatorMergeRunning)
        return; // the running merge takes the request up when it ends
    m_bOperatorMergeRequested = false;
    m_bOperatorMergeForced = false;
    RunOperatorUpdate(forced);
}

void HDRMainWindow::RunOperatorUpdate(bool forced)
{
    // Reached again while a merge runs (an event handled while the progress is shown): the series'
    // values must not change under the merge, and its picture must not follow a newer one. The
    // request is merged after it.
    if (m_bOperatorMergeRunning)
    {
        m_bOperatorMergeRequested = true;
        m_bOperatorMergeForced = m_bOperatorMergeForced || forced;
        return;
    }
    m_bOperatorMergeRunning = true;
    if (m_pExposureSeries)
    {
        m_pExposureSeries->RememberState();
        prepareExposureSeries();
        if (forced || m_pExposureSeries->HasStateChanged(false))
        {
            if (RealTimeMode())
            {
                HDRProgressThread progress(1, getProgressThreadDelay());
                if (m_pExposureSeries->HDR(forced, true))
                    updateExposureDisplay(!m_bShowExposureColour, true, true);
            }
            else if (m_pImagePreview)
                m_pImagePreview->SetRefreshButtonEnabled(true);
        }
    }
    updateDockWidgets(eDockHDROperator);
    m_bOperatorMergeRunning = false;
    if (m_bOperatorMergeRequested && !m_bOperatorMergeQueued)
    {
        m_bOperatorMergeQueued = true;
        QMetaObject::invokeMethod(this, &HDRMainWindow::RunRequestedOperatorUpdate, Qt::QueuedConnection);
    }
}

void HDRMainWindow::UpdateHDRForced(bool showResult)
{
    if (!m_pExposureSeries)
        return;
    HDRProgressThread progress(1, getProgressThreadDelay());
    m_pExposureSeries->HDR(true, true);
    if (showResult)
    {
        updateExposureDisplay(false, true, false);
        updateDockWidgets(eDockExposureSeries);
    }
}

void HDRMainWindow::DeGhostHDROnly()
{
    if (!m_pExposureSeries)
        return;
    HDRProgressThread progress(1, 0);
    operatorUpdatedForced();
}

void HDRMainWindow::DeGhostErase()
{
    if (!m_pExposureSeries)
        return;
    HDRProgressThread progress(2, 0);
    m_pExposureSeries->ClearManualWeightmaps();
    operatorUpdatedForced();
}

std::unique_ptr<IDeGhostSteps> HDRMainWindow::CreateDeGhostSteps()
{
    return std::make_unique<CSeriesDeGhostSteps>(m_pExposureSeries, RealTimeMode(), PreviewMode());
}

void HDRMainWindow::WaitForDeGhostSearch()
{
    if (m_pHDROperatorDock)
        m_pHDROperatorDock->WaitForDeGhostOptimisation();
}

void HDRMainWindow::DeGhostFull()
{
    if (!m_pExposureSeries)
        return;
    HDRProgressThread progress(2, 0);
    m_pExposureSeries->ClearManualWeightmaps();
    m_pExposureSeries->CalcDeGhostWeights(DocumentSettings()->RawDev().fDeGhostSharpness);
    operatorUpdatedForced();
}

void HDRMainWindow::previewModeToggled(bool enabled)
{
    COptions::getInstance()->m_bPreviewMode = enabled;
    if (!m_pExposureSeries || m_pExposureSeries->m_vecExposures.isEmpty())
        return;
    const bool p = !IsHDRStage() && m_pCurrentPostProcessing;
    {
        HDRProgressThread progress(p ? 2 : 1, getProgressThreadDelay());
        m_pExposureSeries->HasStateChanged(true);
        m_pExposureSeries->HDR(false, true);
        if (p)
        {
            HDRProgressThread::OpenCategory(5, false);
            QSize size;
            unsigned short* src = SeriesBufferByMode(&size);
            // A failed buffer keeps the picture on screen: the run is abandoned.
            if (src)
                RenderMainPicture(m_pCurrentPostProcessing, src, size, false);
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
    if (IsHDRStage())
    {
        if (m_pExposureSeries && !m_pExposureSeries->m_vecExposures.isEmpty() && m_pImagePreview &&
            m_pImagePreview->GetRefreshButtonEnabled())
        {
            {
                HDRProgressThread progress(1, getProgressThreadDelay());
                m_pExposureSeries->HDR(false, true);
            }
            updateExposureDisplay(true, true, true);
        }
    }
    else
    {
        const bool previous = RealTimeMode();
        COptions::getInstance()->m_bRealTimeMode = true;
        if (m_pCurrentPostProcessing)
            m_pCurrentPostProcessing->m_bFullRunPending = true;
        updateCurrentPostProcessing();
        COptions::getInstance()->m_bRealTimeMode = previous;
        if (m_pCurrentPostProcessing)
            m_pCurrentPostProcessing->m_bFullRunPending = false;
    }
    if (m_pImagePreview)
    {
        m_pImagePreview->SetNextRefreshButtonEnabledIgnore(false);
        m_pImagePreview->SetRefreshButtonEnabled(false);
    }
}

// --- Rendering a preset ----------------------------------------------------------------------------

void HDRMainWindow::updatePostProcessing(CPostProcessing* pp, HDRPresetGroupBox* tile)
{
    if (!m_pExposureSeries)
        return;
    updateDockWidgets(eDockPresets);
    if (m_pImagePreview)
        m_pImagePreview->SetRefreshButtonEnabled(false);
    if (!pp)
        return;
    HDRProgressThread progress(1, getProgressThreadDelay());
    HDRProgressThread::OpenCategory(5, false);
    if (!RealTimeMode())
        pp->m_bFullRunPending = true;
    updatePostProcessing(pp, tile, false);
}

unsigned short* HDRMainWindow::SeriesBufferByMode(QSize* size) const
{
    int w = 0, h = 0;
    SeriesSizeByMode(&w, &h);
    unsigned short* src = nullptr;
    if (m_pExposureSeries)
        src = PreviewMode() ? m_pExposureSeries->m_pusPreviewBuffer : m_pExposureSeries->m_pusBuffer;
    if (!src || w <= 0 || h <= 0)
        return nullptr;
    *size = QSize(w, h);
    return src;
}

bool HDRMainWindow::RenderTilePicture(CPostProcessing* pp, HDRPresetGroupBox* tile, unsigned short* src,
                                      const QSize& size)
{
    if (!tile)
        return false;
    CPostProcessingRender::SRequest request;
    request.pSource = src;
    request.sourceSize = size;
    request.targetSize = tile->m_pLabel->size();
    request.bPreview = true;
    request.pSeries = m_pExposureSeries;
    request.bSampleBorder = false;
    const CPostProcessingRender::SResult result = CPostProcessingRender::Render(*pp, request);
    if (!result.bOk)
        return false;
    tile->SetLabelPixmap(QPixmap::fromImage(result.image));
    return true;
}

bool HDRMainWindow::RenderMainPicture(CPostProcessing* pp, unsigned short* src, const QSize& size, bool preview)
{
    int hw = 0, hh = 0;
    HistogramLabelSize(&hw, &hh);
    bool flags[5];
    HistogramFlags(flags);
    CPostProcessingRender::SRequest request;
    request.pSource = src;
    request.sourceSize = size;
    request.targetSize = size;
    request.bPreview = preview;
    request.pSeries = m_pExposureSeries;
    for (const QSize& histogram : {QSize(hw, hh), QSize(32, 28)})
        request.histograms.append({histogram, flags[0], flags[1], flags[2], flags[3], flags[4]});
    const CPostProcessingRender::SResult result = CPostProcessingRender::Render(*pp, request);
    if (!result.bOk)
        return false;
    if (!preview)
        m_pPPSamples = result.samples;
    if (m_pImagePreview)
        m_pImagePreview->SetPixmap(QPixmap::fromImage(result.image));
    ShowHistograms(QPixmap::fromImage(result.histograms.value(0)), QPixmap::fromImage(result.histograms.value(1)),
                   true);
    return true;
}

void HDRMainWindow::updatePostProcessing(CPostProcessing* pp, HDRPresetGroupBox* tile, bool preview)
{
    if (!pp || !m_pExposureSeries || m_pExposureSeries->m_vecExposures.isEmpty())
        return;
    int w = 0, h = 0;
    unsigned short* src = nullptr;
    if (preview)
    {
        w = static_cast<int>(m_pExposureSeries->m_uiPreviewWidth);
        h = static_cast<int>(m_pExposureSeries->m_uiPreviewHeight);
        src = m_pExposureSeries->m_pusPreviewBuffer;
    }
    else
    {
        SeriesSizeByMode(&w, &h);
        src = PreviewMode() ? m_pExposureSeries->m_pusPreviewBuffer : m_pExposureSeries->m_pusBuffer;
    }
    if (!src || w <= 0 || h <= 0)
        return;
    const QSize size(w, h);

    const bool mainImage = !preview || pp->m_bFullRunPending;
    if (preview || pp->m_bFullRunPending)
        RenderTilePicture(pp, tile, src, size);
    if (mainImage)
    {
        if (m_pPostProcessingDockWidget)
            m_pPostProcessingDockWidget->SetCurrentPostProcessing(pp);
        // A failed buffer keeps the picture on screen: the render is abandoned.
        if ((pp != m_pCurrentPostProcessing || pp->m_bFullRunPending) && !RenderMainPicture(pp, src, size, preview))
            return;
        if (m_pPresetsDockWidget)
            m_pPresetsDockWidget->resetCalculatedStates();
        if (tile)
            tile->m_bCalculated = true;
        m_pCurrentPostProcessing = pp;
    }
    UpdateCompareWindow();
    if (m_pPostProcessingDockWidget)
        m_pPostProcessingDockWidget->UpdateRadarLabel(-1.0f, -1.0f);
    if (!preview && m_pImagePreview && m_pImagePreview->GetIsHistogram())
        m_pImagePreview->SetPixmap(
            QPixmap::fromImage(m_pPPSamples ? CPostProcessing::CreatePixmap(*m_pPPSamples, true) : QImage()));
    pp->m_bFullRunPending = false;
}

void HDRMainWindow::updateCurrentPostProcessing()
{
    // Without a document there is nothing to mark as changed.
    if (!m_pExposureSeries)
        return;
    updateDockWidgets(eDockPostProcessing);
    HDRPresetGroupBox* tile =
        m_pPresetsDockWidget ? m_pPresetsDockWidget->GetSelectedPresetGroupBox() : nullptr;
    CPostProcessing* p = m_pCurrentPostProcessing;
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
    if (!p || !m_pExposureSeries || m_pExposureSeries->m_vecExposures.isEmpty())
        return;
    QSize size;
    unsigned short* src = SeriesBufferByMode(&size);
    if (!src)
        return;
    if (MP_UI_GetAnimMode() == 0)
    {
        if (tile && (p->m_bChanged || p->m_bFullRunPending))
            RenderTilePicture(p, tile, src, size);
        if (tile && p->m_bChanged && !p->m_bSettingsChanged)
            enableTileButtons();
    }
    if (p->m_bChanged || p->m_bFullRunPending)
    {
        HDRProgressThread progress(1, getProgressThreadDelay());
        HDRProgressThread::OpenCategory(5, false);
        // A failed buffer keeps the picture on screen.
        RenderMainPicture(p, src, size, false);
    }
    UpdateCompareWindow();
    if (m_pPostProcessingDockWidget)
        m_pPostProcessingDockWidget->UpdateRadarLabel(-1.0f, -1.0f);
    if (m_pGeometryPainter && m_pGeometryPainter->isVisible())
        m_pGeometryPainter->Refresh();
    p->m_bSettingsChanged = false;
}
