// The main window's processing control: creating the series, the two working stages, re-merging when
// a merge input changes, the result buffers every consumer reads and the first fit of the preview.
#include "mainwindow/HDRMainWindow.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QSize>
#include <QToolBar>

#include <cstdio>

#include "CCompareDockWidget.h"
#include "CCropWindow.h"
#include "CGeometryPainter.h"
#include "CExposure.h"
#include "CExposureSeries.h"
#include "COptions.h"
#include "CPostProcessing.h"
#include "docks/HDRExposureDockWidget.h"
#include "HDRHistogramDockWidget.h"
#include "preview/HDRImagePreview.h"
#include "docks/HDROperatorDockWidget.h"
#include "HDRPostProcessingDockWidget.h"
#include "HDRPresetGroupBox.h"
#include "mainwindow/HDRPresetTimerStopHelper.h"
#include "HDRPresetsDockWidget.h"
#include "app/HDRProgressThread.h"
#include "IHostServices.h"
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
    bool result = true;
    if (!m_pExposureSeries)
    {
        // The RAW development dialog on load comes with the RAW windows; until then the series is made.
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
    for (QAction* action : {saveProjectAsAct, frameColorAct, setUndoAct, timelineAct})
        if (action)
            action->setEnabled(true);
    setupToolBar(true);
    // The effect texture table is loaded by its own step.
    LoadAllTextures();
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
    if (m_pExposureSeries)
    {
        m_pExposureSeries->RememberState();
        prepareExposureSeries();
        if (m_pExposureSeries->HasStateChanged(false))
        {
            if (RealTimeMode())
            {
                HDRProgressThread progress(1, getProgressThreadDelay());
                if (m_pExposureSeries->HDR(false, true))
                    updateExposureDisplay(!m_bShowExposureColour, true, true);
            }
            else if (m_pImagePreview)
                m_pImagePreview->SetRefreshButtonEnabled(true);
        }
    }
    updateDockWidgets(eDockHDROperator);
}

void HDRMainWindow::operatorUpdatedForced()
{
    if (m_pExposureSeries)
    {
        m_pExposureSeries->RememberState();
        prepareExposureSeries();
        if (RealTimeMode())
        {
            HDRProgressThread progress(1, getProgressThreadDelay());
            if (m_pExposureSeries->HDR(true, true))
                updateExposureDisplay(!m_bShowExposureColour, true, true);
        }
        else if (m_pImagePreview)
            m_pImagePreview->SetRefreshButtonEnabled(true);
    }
    updateDockWidgets(eDockHDROperator);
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

void HDRMainWindow::DeGhostFull()
{
    if (!m_pExposureSeries)
        return;
    HDRProgressThread progress(2, 0);
    m_pExposureSeries->ClearManualWeightmaps();
    m_pExposureSeries->CalcDeGhostWeights(HostServices()->RawDevSettings().fDeGhostSharpness);
    operatorUpdatedForced();
}

void HDRMainWindow::synExposureValueChanged(CExposure* e, float value)
{
    if (e && m_pExposureSeries && value != e->m_fExposureValue)
    {
        m_pExposureSeries->RememberState();
        {
            HDRProgressThread progress(2, getProgressThreadDelay());
            CExposure* master = m_pExposureSeries->m_pMaster;
            if (e->m_bSynthetic && master)
                e->Synthetic(master, value);
            else
            {
                e->ReExpose(value);
                if (e == master)
                    m_pExposureSeries->UpdateSynthetics();
            }
            if (!RealTimeMode() || m_pExposureSeries->HDR(false, true))
            {
                // The progress window ends before the redraw.
            }
            else
                e = nullptr;
        }
        if (e)
            updateExposureDisplay(true, true, true);
        if (m_pSelectedExposure)
            updateHistogram();
        if (!RealTimeMode() && m_pImagePreview)
            m_pImagePreview->SetRefreshButtonEnabled(true);
    }
    updateDockWidgets(eDockExposureSeries);
}

void HDRMainWindow::globalWeightChanged(CExposure* e, float weight)
{
    if (e && m_pExposureSeries)
    {
        // A weight of -1 marks the exposure dock's preset pass: the preset stays chosen.
        if (e->m_fGlobalWeight != -1.0f && m_pExposureSeriesDock)
            m_pExposureSeriesDock->ResetPresetToIndex(0);
        m_pExposureSeries->RememberState();
        e->m_fGlobalWeight = weight;
        if (m_pExposureSeries->HasStateChanged(false))
        {
            if (RealTimeMode())
            {
                HDRProgressThread progress(1, getProgressThreadDelay());
                if (m_pExposureSeries->HDR(false, true))
                    updateExposureDisplay(true, true, true);
            }
            else if (m_pImagePreview)
                m_pImagePreview->SetRefreshButtonEnabled(true);
        }
    }
    updateDockWidgets(eDockExposureSeries);
}

void HDRMainWindow::deleteExposure(CExposure* e)
{
    if (e && m_pExposureSeries)
    {
        if (m_pSelectedExposure == e)
            m_pSelectedExposure = nullptr;
        {
            HDRProgressThread progress(1, getProgressThreadDelay());
            m_pExposureSeries->Remove(e, true, false);
        }
        updateExposureDisplay(false, true, false);
        if (m_pImagePreview)
            m_pImagePreview->SetRefreshButtonEnabled(false);
    }
    updateDockWidgets(eDockExposureSeries);
}

void HDRMainWindow::activateExposure(CExposure* e, bool active)
{
    if (e && m_pExposureSeries)
    {
        m_pExposureSeries->RememberState();
        e->m_bActive = active;
        if (RealTimeMode())
        {
            HDRProgressThread progress(1, getProgressThreadDelay());
            if (m_pExposureSeries->HDR(false, true))
                updateExposureDisplay(false, true, false);
        }
        else if (m_pImagePreview)
            m_pImagePreview->SetRefreshButtonEnabled(true);
    }
    updateDockWidgets(eDockExposureSeries);
}

void HDRMainWindow::showHeatmapClicked()
{
    if (!m_pExposureSeries)
        return;
    HDRProgressThread progress(1, getProgressThreadDelay() / 2);
    m_pExposureSeries->HasStateChanged(true);
    m_pExposureSeries->HDR(false, true);
    const bool redraw = IsHDRStage() || (showFullscreenAct && showFullscreenAct->isChecked());
    updateExposureDisplay(true, redraw, true);
}

void HDRMainWindow::showLimitsClicked()
{
    if (!m_pExposureSeries)
        return;
    const bool hdrStage = IsHDRStage();
    updateExposureDisplay(true, hdrStage, false);
    if (hdrStage)
        return;
    HDRPresetTimerStopHelper lock;
    RebuildPresetPreviews();
}

void HDRMainWindow::RebuildPresetPreviews()
{
    HDRProgressThread progress(1, getProgressThreadDelay());
    HDRProgressThread::OpenCategory(5, false);
    HDRProgressThread::AddMessage(5, tr("Berechne Post Processing"), 0);
    HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Tonemapping"));
    m_pCurrentPostProcessing = nullptr;
    if (m_pPresetsDockWidget)
        m_pPresetsDockWidget->CreateAllPreviews(true);
    if (m_pImagePreview)
        m_pImagePreview->SetRefreshButtonEnabled(false);
}

void HDRMainWindow::geometryClicked()
{
    if (!m_pExposureSeries)
        return;
    for (CCropWindow* crop : {m_pCropWindow, m_pCropWindowES})
        if (crop)
            crop->Reset();
    const bool hdrStage = IsHDRStage();
    HDRProgressThread progress(hdrStage ? 1 : 2, getProgressThreadDelay());
    m_pExposureSeries->HasStateChanged(true);
    m_pExposureSeries->HDR(true, false);
    updateExposureDisplay(true, hdrStage, true);
    if (hdrStage)
        return;
    HDRPresetTimerStopHelper lock;
    HDRProgressThread::OpenCategory(5, false);
    HDRProgressThread::AddMessage(5, tr("Berechne Post Processing"), 0);
    HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Tonemapping"));
    m_pCurrentPostProcessing = nullptr;
    if (m_pPresetsDockWidget)
        m_pPresetsDockWidget->CreateAllPreviews(true);
    if (m_pImagePreview)
        m_pImagePreview->SetRefreshButtonEnabled(false);
}

void HDRMainWindow::previewModeToggled(bool enabled)
{
    HDRPresetTimerStopHelper lock;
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
            int w = 0, h = 0;
            SeriesSizeByMode(&w, &h);
            unsigned short* src =
                enabled ? m_pExposureSeries->m_pusPreviewBuffer : m_pExposureSeries->m_pusBuffer;
            m_pCurrentPostProcessing->SetAccordingExposureSeries(m_pExposureSeries);
            // A failed buffer keeps the picture on screen: the run is abandoned.
            if (src && CPostProcessing::InitBuffer(src, QSize(w, h), QSize(w, h), false))
                m_pCurrentPostProcessing->Process(m_pExposureSeries->m_uiWidth, m_pExposureSeries->m_uiHeight,
                                                  false);
            UpdateCompareWindow();
        }
    }
    if (p)
    {
        if (m_pImagePreview)
            m_pImagePreview->SetPixmap(m_pCurrentPostProcessing->CreatePixmap(true, false));
        int hw = 0, hh = 0;
        HistogramLabelSize(&hw, &hh);
        updateHistogramDisplay(nullptr, true, hw, hh, true);
    }
    else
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

// --- What is shown ---------------------------------------------------------------------------------

void HDRMainWindow::updateExposureDisplay(bool showSelected, bool redraw, bool updateRows)
{
    QAction* const documentActions[] = {
        rawModuleAct,        editExposureLatitudeAct,     saveResultImageAct, sendResultImageToAct,
        printResultImageAct, sendResultImageToHalveroAct, showExifAct,        showHistogramAct};
    if (!m_pExposureSeries || m_pExposureSeries->m_vecExposures.isEmpty())
    {
        if (m_pImagePreview)
            m_pImagePreview->Clear();
        m_pSelectedExposure = nullptr;
        if (m_pExposureSeriesDock)
        {
            m_pExposureSeriesDock->UpdateDisplay(nullptr, updateRows);
            m_pExposureSeriesDock->resetLabelHighlights();
        }
        for (QAction* action : documentActions)
            if (action)
                action->setEnabled(false);
        if (showHistogramAct)
            showHistogramAct->setIcon(QIcon::fromTheme(QStringLiteral("histogramm")));
        for (QAction* action : {showHistogramMenuAct, showFullscreenAct})
            if (action)
                action->setEnabled(false);
        return;
    }
    int hw = 0, hh = 0;
    HistogramLabelSize(&hw, &hh);
    if (showSelected && m_pSelectedExposure && m_pExposureSeries->Exists(m_pSelectedExposure))
    {
        if (redraw && m_pImagePreview)
        {
            if (m_bShowExposureColour)
                m_pImagePreview->SetPixmap(m_pSelectedExposure->CreatePixmap(-1, -1));
            else
            {
                m_pImagePreview->SetPixmap(m_pSelectedExposure->CreatePixmapFromWeightmap(-1, -1));
                updateHistogramDisplay(m_pSelectedExposure, false, hw, hh, true);
            }
        }
    }
    else
    {
        if (redraw && m_pImagePreview)
        {
            m_pImagePreview->SetPixmap(m_pExposureSeries->CreatePixmap(-1, -1));
            updateHistogramDisplay(m_pExposureSeries, false, hw, hh, true);
        }
        m_pSelectedExposure = nullptr;
        if (m_pExposureSeriesDock)
            m_pExposureSeriesDock->resetLabelHighlights();
    }
    if (m_pExposureSeriesDock)
        m_pExposureSeriesDock->UpdateDisplay(m_pExposureSeries, updateRows);
    for (QAction* action : documentActions)
        if (action)
            action->setEnabled(true);
    for (QAction* action : {showHistogramMenuAct, showFullscreenAct})
        if (action)
            action->setEnabled(true);
}

void HDRMainWindow::showResultImage()
{
    if (m_pExposureSeries)
    {
        if (m_pImagePreview)
            m_pImagePreview->SetPixmap(m_pExposureSeries->CreatePixmap(-1, -1));
        int hw = 0, hh = 0;
        HistogramLabelSize(&hw, &hh);
        updateHistogramDisplay(m_pExposureSeries, false, hw, hh, true);
    }
    m_pSelectedExposure = nullptr;
    if (m_pExposureSeriesDock)
        m_pExposureSeriesDock->resetLabelHighlights();
    if (m_pPresetsDockWidget && m_pPresetsDockWidget->isVisible())
        m_pPresetsDockWidget->resetLabelHighlights();
}

void HDRMainWindow::weightSliderUpdated()
{
    showResultImage();
}

void HDRMainWindow::displayExposureWeightmap(CExposure* e)
{
    displayExposure(e, false);
}

void HDRMainWindow::displayExposureColour(CExposure* e)
{
    displayExposure(e, true);
}

void HDRMainWindow::displayExposure(CExposure* e, bool colour)
{
    if (e)
    {
        // The shown view of the selected exposure clicked again goes back to the result.
        if (e == m_pSelectedExposure && m_bShowExposureColour == colour)
            showResultImage();
        else
        {
            if (m_pImagePreview)
                m_pImagePreview->SetPixmap(colour ? e->CreatePixmap(-1, -1)
                                                  : e->CreatePixmapFromWeightmap(-1, -1));
            int hw = 0, hh = 0;
            HistogramLabelSize(&hw, &hh);
            updateHistogramDisplay(e, false, hw, hh, true);
            m_pSelectedExposure = e;
            m_bShowExposureColour = colour;
        }
    }
    if (m_pExposureSeries && m_pExposureSeriesDock)
        m_pExposureSeriesDock->UpdateDisplay(m_pExposureSeries, false);
    updateDockWidgets(eDockExposureSeries);
}

void HDRMainWindow::UpdateCompareWindow()
{
    const bool stageDock = (m_pHDROperatorDock && !m_pHDROperatorDock->isHidden()) ||
                           (m_pPostProcessingDockWidget && !m_pPostProcessingDockWidget->isHidden());
    if (stageDock && m_pCompareDock && m_pCompareDock->Refresh())
    {
        std::fputs("m_pCompareDock->Refresh()\n", stdout);
        std::fflush(stdout);
    }
}

void HDRMainWindow::FitToScreenOnFirstCalculation()
{
    if (MP_UI_GetIsBatchMode() != 0 || !m_bFitToScreenPending)
        return;
    if (m_pImagePreview)
    {
        m_pImagePreview->FitToScreen();
        m_bFitToScreenPending = false;
    }
}

// --- Result buffers --------------------------------------------------------------------------------

namespace
{
unsigned short* Answer(unsigned short* buffer, int w, int h, int* width, int* height)
{
    if (!buffer || w <= 0 || h <= 0)
    {
        buffer = nullptr;
        w = h = 0;
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
    return buffer;
}
} // namespace

unsigned short* HDRMainWindow::GetActualMasterBuffer(int* width, int* height) const
{
    CExposure* master = m_pExposureSeries ? m_pExposureSeries->m_pMaster : nullptr;
    if (!master)
        return Answer(nullptr, 0, 0, width, height);
    int w = 0, h = 0;
    SeriesSizeByMode(&w, &h);
    return Answer(PreviewMode() ? master->m_pusPreviewBuffer : master->m_pusBuffer, w, h, width, height);
}

unsigned short* HDRMainWindow::GetActualHDRBuffer(int* width, int* height) const
{
    if (!m_pExposureSeries)
        return Answer(nullptr, 0, 0, width, height);
    int w = 0, h = 0;
    SeriesSizeByMode(&w, &h);
    return Answer(PreviewMode() ? m_pExposureSeries->m_pusPreviewBuffer : m_pExposureSeries->m_pusBuffer, w,
                  h, width, height);
}

void HDRMainWindow::TogglePreviewModeButton()
{
    if (m_pImagePreview && m_pImagePreview->m_pPreviewModeButton)
        m_pImagePreview->m_pPreviewModeButton->toggle();
}

bool HDRMainWindow::IsPreviewModeButtonVisible() const
{
    // Shown as far as the preview decides; the window itself may not be on screen yet.
    return m_pImagePreview && m_pImagePreview->m_pPreviewModeButton &&
           !m_pImagePreview->m_pPreviewModeButton->isHidden();
}

unsigned short* HDRMainWindow::GetActualPPBuffer(int* width, int* height) const
{
    if (!m_pExposureSeries || IsHDRStage() || !m_pCurrentPostProcessing)
        return Answer(nullptr, 0, 0, width, height);
    const QSize size = CPostProcessing::GetBufferSize();
    return Answer(CPostProcessing::GetBuffer(), size.width(), size.height(), width, height);
}

unsigned short* HDRMainWindow::GetActualResultBuffer(int* width, int* height) const
{
    if (!m_pExposureSeries)
        return Answer(nullptr, 0, 0, width, height);
    if (IsHDRStage())
        return GetActualHDRBuffer(width, height);
    // The shared buffer may be empty, hold a batch image or predate a preview-mode change: it is the
    // result only while it has the series' size.
    int w = 0, h = 0;
    SeriesSizeByMode(&w, &h);
    if (CPostProcessing::GetBufferSize() != QSize(w, h))
        return Answer(nullptr, 0, 0, width, height);
    return Answer(CPostProcessing::GetBuffer(), w, h, width, height);
}

void HDRMainWindow::CreatePixmap(QPixmap& pixmap, unsigned short const* buffer, int width, int height) const
{
    if (!buffer || width <= 0 || height <= 0)
        return;
    pixmap = IExposure::CreatePixmap(const_cast<unsigned short*>(buffer), static_cast<unsigned>(width),
                                     static_cast<unsigned>(height), static_cast<unsigned>(width),
                                     static_cast<unsigned>(height));
}

QPixmap HDRMainWindow::GetResultImage() const
{
    QPixmap pixmap;
    int w = 0, h = 0;
    if (IsHDRStage())
    {
        if (m_pSelectedExposure)
            return m_bShowExposureColour ? m_pSelectedExposure->CreatePixmap(-1, -1)
                                         : m_pSelectedExposure->CreatePixmapFromWeightmap(-1, -1);
        if (m_pExposureSeries)
        {
            unsigned short* buffer = GetActualHDRBuffer(&w, &h);
            CreatePixmap(pixmap, buffer, w, h);
        }
        return pixmap;
    }
    unsigned short* buffer = GetActualPPBuffer(&w, &h);
    CreatePixmap(pixmap, buffer, w, h);
    return pixmap;
}

QPixmap HDRMainWindow::GetSourceImage() const
{
    QPixmap pixmap;
    int w = 0, h = 0;
    unsigned short* buffer = IsHDRStage() ? GetActualMasterBuffer(&w, &h) : GetActualHDRBuffer(&w, &h);
    CreatePixmap(pixmap, buffer, w, h);
    return pixmap;
}

// --- Geometry of the whole series ------------------------------------------------------------------

void HDRMainWindow::TurnSeries(int kind)
{
    if (!m_pExposureSeries)
        return;
    static const char* const kCounters[] = {"m_iRotateLeftClicked", "m_iRotateRightClicked",
                                            "m_iVMirrorClicked", "m_iHMirrorClicked"};
    const bool turn = kind < 2;
    HDRProgressThread progress(1, 0);
    const quint32 category = turn ? 25 : 26;
    HDRProgressThread::OpenCategory(category, false);
    HDRProgressThread::SetTitle(turn ? tr("Bilddaten werden gedreht") : tr("Bilddaten werden gespiegelt"));
    HDRProgressThread::AddMessage(category, 0.01f);
    CountUsage(kCounters[kind]);
    if (!m_pExposureSeries->m_vecExposures.isEmpty())
    {
        switch (kind)
        {
        case 0:
            m_pExposureSeries->RotateLeft();
            break;
        case 1:
            m_pExposureSeries->RotateRight();
            break;
        case 2:
            m_pExposureSeries->Flip();
            break;
        default:
            m_pExposureSeries->Mirror();
            break;
        }
    }
    HDRProgressThread::AddMessage(category, 0.5f);
    HDRProgressThread::AddMessage(category, 1.0f);
    geometryClicked();
}

void HDRMainWindow::RotateLeft()
{
    TurnSeries(0);
}
void HDRMainWindow::RotateRight()
{
    TurnSeries(1);
}
void HDRMainWindow::Flip()
{
    TurnSeries(2);
}
void HDRMainWindow::Mirror()
{
    TurnSeries(3);
}

void HDRMainWindow::AlignPass(int kind)
{
    if (!m_pExposureSeries)
        return;
    static const char* const kCounters[] = {"m_iAlignScrollClicked", "m_iAlignRotateClicked",
                                            "m_iAlignZoomClicked", "m_iAlignDetailClicked",
                                            "m_iAlignMikroDetailClicked"};
    // A crop chosen before the alignment no longer fits.
    for (CCropWindow* crop : {m_pCropWindow, m_pCropWindowES})
        if (crop)
            crop->Reset();
    CountUsage(kCounters[kind]);
    const bool hdrStage = IsHDRStage();
    HDRProgressThread progress(hdrStage ? 2 : 3, 0);
    const SRawDevSettings raw = HostServices()->RawDevSettings().Clamped();
    m_pExposureSeries->Align(1, kind == 0, kind == 1, kind == 2, kind == 3, kind == 4,
                             SliderToAlignment(raw.fAlignmentSearchRadius),
                             SliderToAlignment(raw.fAlignmentAccuracy), false, raw.iAlignmentInterpolation,
                             false, nullptr, false);
    HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Bildausrichtung"));
    m_pExposureSeries->HasStateChanged(true);
    m_pExposureSeries->HDR(true, false);
    updateExposureDisplay(true, hdrStage, true);
    if (hdrStage)
        return;
    HDRPresetTimerStopHelper lock;
    HDRProgressThread::OpenCategory(5, false);
    m_pCurrentPostProcessing = nullptr;
    if (m_pPresetsDockWidget)
        m_pPresetsDockWidget->CreateAllPreviews(true);
    if (m_pImagePreview)
        m_pImagePreview->SetRefreshButtonEnabled(false);
}

void HDRMainWindow::alignScrollClicked()
{
    AlignPass(0);
}
void HDRMainWindow::alignRotateClicked()
{
    AlignPass(1);
}
void HDRMainWindow::alignZoomClicked()
{
    AlignPass(2);
}
void HDRMainWindow::alignDetailClicked()
{
    AlignPass(3);
}
void HDRMainWindow::alignMikroClicked()
{
    AlignPass(4);
}

// --- Histograms ------------------------------------------------------------------------------------

void HDRMainWindow::updateHistogramDisplay(IExposure* image, bool postProcessed, int width, int height,
                                           bool toDock)
{
    bool flags[5] = {true, true, true, true, false};
    if (m_pHistogramDock)
        for (int i = 0; i < 5; ++i)
            flags[i] = m_pHistogramDock->m_pCheckBoxes[i]->isChecked();
    QPixmap large, small;
    if (image)
    {
        large = image->CreateHistogram(width, height, flags[0], flags[1], flags[2], flags[3], flags[4]);
        small = image->CreateHistogram(32, 28, flags[0], flags[1], flags[2], flags[3], flags[4]);
    }
    else if (postProcessed && m_pCurrentPostProcessing)
    {
        large = m_pCurrentPostProcessing->CreateHistogram(width, height, flags[0], flags[1], flags[2],
                                                          flags[3], flags[4]);
        small = m_pCurrentPostProcessing->CreateHistogram(32, 28, flags[0], flags[1], flags[2], flags[3],
                                                          flags[4]);
    }
    if (toDock)
    {
        if (m_pHistogramDock)
            m_pHistogramDock->SetPixmap(large);
    }
    else if (m_pImagePreview)
        m_pImagePreview->SetPixmap(large);
    if (showHistogramAct)
        showHistogramAct->setIcon(QIcon(small));
}

void HDRMainWindow::HistogramLabelSize(int* width, int* height) const
{
    const QSize size = m_pHistogramDock ? m_pHistogramDock->m_pPictureLabel->size() : QSize();
    *width = size.width();
    *height = size.height();
}

void HDRMainWindow::showHistogram()
{
    if (!m_pExposureSeries)
        return;
    if (IsHDRStage())
    {
        IExposure* image =
            m_pSelectedExposure ? static_cast<IExposure*>(m_pSelectedExposure) : m_pExposureSeries;
        updateHistogramDisplay(image, false, -1, -1, false);
    }
    else
    {
        // Without an applied preset there is nothing post-processed to count.
        if (!m_pCurrentPostProcessing)
            return;
        int w = 0, h = 0;
        SeriesSizeByMode(&w, &h);
        updateHistogramDisplay(nullptr, true, w, h, false);
    }
    if (m_pImagePreview)
        m_pImagePreview->SetIsHistogram(true);
}

void HDRMainWindow::updateHistogram()
{
    if (m_pExposureSeries)
    {
        int w = 0, h = 0;
        HistogramLabelSize(&w, &h);
        if (IsHDRStage())
            updateHistogramDisplay(m_pSelectedExposure ? static_cast<IExposure*>(m_pSelectedExposure)
                                                       : m_pExposureSeries,
                                   false, w, h, true);
        else if (m_pCurrentPostProcessing)
            updateHistogramDisplay(nullptr, true, w, h, true);
    }
    if (m_pImagePreview && m_pImagePreview->GetIsHistogram())
        showHistogram();
}

// --- Rendering a preset ----------------------------------------------------------------------------

void HDRMainWindow::updatePostProcessing(CPostProcessing* pp, HDRPresetGroupBox* tile)
{
    if (!m_pExposureSeries)
        return;
    HDRPresetTimerStopHelper lock;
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

bool HDRMainWindow::RenderTilePicture(CPostProcessing* pp, HDRPresetGroupBox* tile, unsigned short* src,
                                      const QSize& size)
{
    if (!tile)
        return false;
    pp->SetAccordingExposureSeries(m_pExposureSeries);
    if (!CPostProcessing::InitBuffer(src, size, tile->m_pLabel->size(), true))
        return false;
    pp->Process(m_pExposureSeries->m_uiWidth, m_pExposureSeries->m_uiHeight, true);
    tile->UpdateLabelPixmap();
    return true;
}

void HDRMainWindow::updatePostProcessing(CPostProcessing* pp, HDRPresetGroupBox* tile, bool preview)
{
    HDRPresetTimerStopHelper lock;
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
        if (pp != m_pCurrentPostProcessing || pp->m_bFullRunPending)
        {
            pp->SetAccordingExposureSeries(m_pExposureSeries);
            // A failed buffer keeps the picture on screen: the render is abandoned.
            if (!CPostProcessing::InitBuffer(src, size, size, preview))
                return;
            pp->Process(m_pExposureSeries->m_uiWidth, m_pExposureSeries->m_uiHeight, preview);
            if (m_pImagePreview)
                m_pImagePreview->SetPixmap(pp->CreatePixmap(true, preview));
            m_pCurrentPostProcessing = pp;
            int hw = 0, hh = 0;
            HistogramLabelSize(&hw, &hh);
            updateHistogramDisplay(nullptr, true, hw, hh, true);
        }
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
        m_pImagePreview->SetPixmap(pp->CreatePixmap(true, false));
    pp->m_bFullRunPending = false;
}

void HDRMainWindow::updateCurrentPostProcessing()
{
    // Without a document there is nothing to mark as changed.
    if (!m_pExposureSeries)
        return;
    HDRPresetTimerStopHelper lock;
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
    int w = 0, h = 0;
    SeriesSizeByMode(&w, &h);
    unsigned short* src =
        PreviewMode() ? m_pExposureSeries->m_pusPreviewBuffer : m_pExposureSeries->m_pusBuffer;
    if (!src || w <= 0 || h <= 0)
        return;
    const QSize size(w, h);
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
        p->SetAccordingExposureSeries(m_pExposureSeries);
        // A failed buffer keeps the picture on screen.
        if (CPostProcessing::InitBuffer(src, size, size, false))
        {
            p->Process(m_pExposureSeries->m_uiWidth, m_pExposureSeries->m_uiHeight, false);
            if (m_pImagePreview)
                m_pImagePreview->SetPixmap(p->CreatePixmap(true, false));
            int hw = 0, hh = 0;
            HistogramLabelSize(&hw, &hh);
            updateHistogramDisplay(nullptr, true, hw, hh, true);
        }
    }
    UpdateCompareWindow();
    if (m_pPostProcessingDockWidget)
        m_pPostProcessingDockWidget->UpdateRadarLabel(-1.0f, -1.0f);
    if (m_pGeometryPainter && m_pGeometryPainter->isVisible())
        m_pGeometryPainter->Refresh();
    p->m_bSettingsChanged = false;
}
