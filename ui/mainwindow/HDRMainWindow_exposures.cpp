// The main window's commands on single exposures of the series: exposure value, weight, deletion and
// activation, each followed by the re-merge the real-time mode asks for.
#include "mainwindow/HDRMainWindow.h"
#include <QAction>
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
#include "document/CDocument.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "postprocessing/CPostProcessing.h"
#include "postprocessing/CPostProcessingRender.h"
#include "docks/exposure/HDRExposureDockWidget.h"
#include "docks/HDRHistogramDockWidget.h"
#include "preview/HDRImagePreview.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "kit/HDRProgressThread.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"

void HDRMainWindow::synExposureValueChanged(CExposure* e, float value)
{
    const CDocument::EMerge result = m_pDocument->SetExposureValue(e, value);
    if (result != CDocument::EMerge::None)
    {
        if (result != CDocument::EMerge::Failed)
            updateExposureDisplay(true, true, true);
        if (m_pSelectedExposure)
            updateHistogram();
        if (result == CDocument::EMerge::HeldBack && m_pImagePreview)
            m_pImagePreview->SetRefreshButtonEnabled(true);
    }
    updateDockWidgets(eDockExposureSeries);
}

void HDRMainWindow::globalWeightChanged(CExposure* e, float weight)
{
    // A weight of -1 marks the exposure dock's preset pass: the preset stays chosen.
    if (e && Series() && e->m_fGlobalWeight != -1.0f && m_pExposureSeriesDock)
        m_pExposureSeriesDock->ResetPresetToIndex(0);
    ShowExposureCommandResult(static_cast<int>(m_pDocument->SetGlobalWeight(e, weight)), true);
}

void HDRMainWindow::deleteExposure(CExposure* e)
{
    if (e && Series() && m_pSelectedExposure == e)
        m_pSelectedExposure = nullptr;
    if (m_pDocument->RemoveExposure(e))
    {
        updateExposureDisplay(false, true, false);
        if (m_pImagePreview)
            m_pImagePreview->SetRefreshButtonEnabled(false);
    }
    updateDockWidgets(eDockExposureSeries);
}

void HDRMainWindow::activateExposure(CExposure* e, bool active)
{
    ShowExposureCommandResult(static_cast<int>(m_pDocument->SetExposureActive(e, active)), false);
}

void HDRMainWindow::ShowExposureCommandResult(int result, bool showSelected)
{
    if (result == static_cast<int>(CDocument::EMerge::Merged))
        updateExposureDisplay(showSelected, true, showSelected);
    else if (result == static_cast<int>(CDocument::EMerge::HeldBack) && m_pImagePreview)
        m_pImagePreview->SetRefreshButtonEnabled(true);
    updateDockWidgets(eDockExposureSeries);
}
