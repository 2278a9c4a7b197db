// The main window's processing control: creating the series, the two working stages, re-merging when
// a merge input changes, and handing the renders of a preset to the render presenter.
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
#include "mainwindow/CRenderPresenter.h"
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
            m_pRenderPresenter->RenderMainPicture(current);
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
        HDRProgressThread progress(1, m_pDocument->ProgressDelay());
        Series()->HasStateChanged(true);
        Series()->HDR(false, true);
    }
    // The picture of the new buffer renders on the queue; the compare view follows when it arrives.
    if (p)
        m_pRenderPresenter->RenderMainPicture(current);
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
// The renders and what follows them are the render presenter's (off the GUI thread); the window keeps
// the slots the docks call and the dock updates around them.

void HDRMainWindow::updatePostProcessing(CPostProcessing* pp, HDRPresetGroupBox* tile)
{
    if (!Series())
        return;
    updateDockWidgets(eDockPresets);
    m_pRenderPresenter->ChoosePreset(pp, tile);
}

void HDRMainWindow::updatePostProcessing(CPostProcessing* pp, HDRPresetGroupBox* tile, bool preview)
{
    m_pRenderPresenter->ShowPreset(pp, tile, preview);
}

void HDRMainWindow::updateCurrentPostProcessing()
{
    // Without a document there is nothing to mark as changed.
    if (!Series())
        return;
    updateDockWidgets(eDockPostProcessing);
    m_pRenderPresenter->RenderEdit(m_pPresetsDockWidget ? m_pPresetsDockWidget->GetSelectedPresetGroupBox()
                                                        : nullptr);
}
