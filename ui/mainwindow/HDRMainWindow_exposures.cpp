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
            if (!COptions::getInstance()->m_bRealTimeMode || m_pExposureSeries->HDR(false, true))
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
        if (!COptions::getInstance()->m_bRealTimeMode && m_pImagePreview)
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
            if (COptions::getInstance()->m_bRealTimeMode)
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
        if (COptions::getInstance()->m_bRealTimeMode)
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
