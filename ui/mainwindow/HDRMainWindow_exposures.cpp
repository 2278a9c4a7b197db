// The main window's commands on single exposures of the series: exposure value, weight, deletion and
// activation, each followed by the re-merge the real-time mode asks for; synthetic exposures and the
// RAW adjustment of every exposure.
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
#include "windows/geometry/CSeriesGeometryCommands.h"

#include <QCoreApplication>

// Passes the user's edits of one exposure to the document, then brings the window in line with
// what became of the merge. For the exposure value, weight and activation the document answers
// with an EMerge value, and ShowExposureCommandResult turns that answer into a redraw or an
// enabled refresh button for the last two. Synthetic exposures and the RAW adjustment work on the
// series directly under a progress window, so they check first that a series is available.
void HDRMainWindow::synExposureValueChanged(CExposure* e, float value)
{
    const CDocument::EMerge result = m_pDocument->SetExposureValue(e, value);
    if (result != CDocument::EMerge::None)
    {
        if (result == CDocument::EMerge::HeldBack)
            updateExposureDisplay(true, true, true);
        if (m_pSelectedExposure && result == CDocument::EMerge::HeldBack)
            updateHistogram();
        if (result == CDocument::EMerge::HeldBack && m_pImagePreview)
            m_pImagePreview->SetRefreshButtonEnabled(true);
    }
    updateDockWidgets(eDockExposureSeries);
}

// The preset test reads the weight still stored in the exposure, not the new one passed in, so it
// stands before SetGlobalWeight.
void HDRMainWindow::globalWeightChanged(CExposure* e, float weight)
{
    // A weight of -1 marks the exposure dock's preset pass: the preset stays chosen.
    if (e && m_pDocument->Series() && e->m_fGlobalWeight != -1.0f && m_pExposureSeriesDock)
        m_pExposureSeriesDock->ResetPresetToIndex(0);
    ShowExposureCommandResult(static_cast<int>(m_pDocument->SetGlobalWeight(e, weight)), true);
}

void HDRMainWindow::deleteExposure(CExposure* e)
{
    // The selection is dropped before RemoveExposure so that m_pSelectedExposure cannot keep
    // pointing at an exposure that has left the series.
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

// The result is an EMerge value passed as an int. Merged redraws, with showSelected as both the
// first and third display flag; HeldBack only enables the refresh button. The dock is updated
// whatever the result.
void HDRMainWindow::ShowExposureCommandResult(int result, bool showSelected)
{
    if (result == static_cast<int>(CDocument::EMerge::Merged))
        updateExposureDisplay(showSelected, true, showSelected);
    else if (result == static_cast<int>(CDocument::EMerge::HeldBack) && m_pImagePreview)
        m_pImagePreview->SetRefreshButtonEnabled(true);
    updateDockWidgets(eDockExposureSeries);
}

quint32 HDRMainWindow::AfterLoadStepCount()
{
    const SRawDevSettings raw = DocumentSettings()->RawDev();
    quint32 steps = 0;
    // The alignment group counts as one step however many of its three options are on, and as none
    // when all are off. Displacement and detail together with de-ghosting therefore give 2; the
    // highest total is 3.
    if (raw.bAlignmentGroup && (raw.bAlignmentDisplacement || raw.bAlignmentDetail || raw.bAlignmentMicroDetails))
        ++steps;
    if (raw.bOptimizeGroup)
        ++steps;
    if (raw.bDeGhostGroup)
        ++steps;
    return steps;
}

void HDRMainWindow::syntheticExposure(CExposure* e)
{
    if (!Series())
    {
        updateDockWidgets(eDockExposureSeries);
        return;
    }
    const int before = Series()->m_vecExposures.size();
    const unsigned int delay = m_pDocument->ProgressDelay();
    // Exists is asked before a member of e is read, so a pointer that is not in the series is not
    // followed here.
    const bool reload = e && Series()->Exists(e) && e->m_bSynthetic && !e->m_strFileName.isEmpty();
    {
        quint32 categories = 1;
        if (reload)
        {
            // Two categories plus the enabled post-load steps: with all three on, the progress
            // window is set up for 5.
            categories = 2 + AfterLoadStepCount();
        }
        m_pDocument->StopRenders();
        HDRProgressThread progress(categories, reload ? 0u : delay);
        Series()->AddSynthetic(e, -1.0f, true, true);
        // An exposure whose file no longer loads is removed (and deleted) by the series: the
        // post-load steps run only on one that is still there.
        if (reload && Series()->Exists(e))
        {
            Series()->AlignAndOptimizeFromDialog(e, true);
            Series()->HDR(false, true);
        }
    }
    const int after = Series()->m_vecExposures.size();
    // Equal counts mean nothing was added or removed. Going from 3 exposures to 4 enables the
    // refresh button outside real-time mode; a reload that stays at 3 leaves it alone.
    updateExposureDisplay(after == before, true, false);
    if (!COptions::getInstance()->m_bRealTimeMode && after != before && m_pImagePreview)
        m_pImagePreview->SetRefreshButtonEnabled(true);
    updateDockWidgets(eDockExposureSeries);
}

void HDRMainWindow::UpdateRAWAdjust(MP_RAWADJUST_DATA data)
{
    if (!Series())
        return;
    {
        // The inner block ends the progress object's life before the geometry is refreshed.
        HDRProgressThread progress(1, 0);
        HDRProgressThread::OpenCategory(22, false);
        HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "RAW-Entwicklung"));
        HDRProgressThread::AddMessage(22, 0.0f);
        Series()->CalcRAWAdjust(data);
    }
    m_pGeometryCommands->RefreshGeometry();
}
