// The main window's commands on the whole series' geometry and views: turns, alignment passes, the
// heat map and limits views and the presets rebuilt after a change of the merged picture.
#include "mainwindow/HDRMainWindow.h"
#include "document/CDocument.h"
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
#include "windows/selectivepainter/CSelectivePainter.h"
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

// Rewrites or redraws the whole series and then refreshes whichever stage is on screen. Commands
// that change the series stop the queued renders, work under a progress window, call
// HasStateChanged and HDR, and update the exposure display. Outside the HDR stage, the limits,
// geometry and alignment commands also drop the current post-processing and rebuild the preset
// previews. Turns and mirrorings go through TurnSeries, which ends in geometryClicked for the
// merge, while the alignment commands share AlignPass.
void HDRMainWindow::showHeatmapClicked()
{
    if (!Series())
        return;
    // The series is rewritten: the queued renders that read it stop first.
    m_pDocument->StopRenders();
    HDRProgressThread progress(1, m_pDocument->ProgressDelay() / 2);
    Series()->HasStateChanged(true);
    Series()->HDR(false, true);
    // Outside the HDR stage the redraw flag is set only while the fullscreen action is checked;
    // the action may be null, so it is tested first.
    const bool redraw = IsHDRStage() || (showFullscreenAct && showFullscreenAct->isChecked());
    updateExposureDisplay(true, redraw, true);
}

void HDRMainWindow::showLimitsClicked()
{
    if (!Series())
        return;
    const bool hdrStage = IsHDRStage();
    // No merge is needed here: the merged data stays as it is and only its display changes. The
    // HDR stage is finished after this call, while post-processing still needs its previews
    // rebuilt.
    updateExposureDisplay(true, hdrStage, false);
    if (hdrStage)
        return;
    RebuildPresetPreviews();
}

// Opens its own progress window, so it suits callers that have none. geometryClicked and AlignPass
// run the same steps inline because their windows already reserve a category for the previews.
void HDRMainWindow::RebuildPresetPreviews()
{
    HDRProgressThread progress(1, m_pDocument->ProgressDelay());
    HDRProgressThread::OpenCategory(5, false);
    HDRProgressThread::AddMessage(5, tr("Berechne Post Processing"), 0);
    HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Tonemapping"));
    // The current post-processing is cleared before the previews are created, so none is current
    // when the rebuild starts.
    m_pDocument->SetCurrentPostProcessing(nullptr);
    if (m_pPresetsDockWidget)
        m_pPresetsDockWidget->CreateAllPreviews(true);
    if (m_pImagePreview)
        m_pImagePreview->SetRefreshButtonEnabled(false);
}

void HDRMainWindow::geometryClicked()
{
    if (!Series())
        return;
    for (CCropWindow* crop : {m_pCropWindow, m_pCropWindowES})
        if (crop)
            crop->Reset();
    // The series is rewritten: the queued renders that read it stop first.
    m_pDocument->StopRenders();
    const bool hdrStage = IsHDRStage();
    // The HDR stage needs one category for the merge; post-processing needs a second one for the
    // previews opened below.
    HDRProgressThread progress(hdrStage ? 1 : 2, m_pDocument->ProgressDelay());
    Series()->HasStateChanged(true);
    Series()->HDR(true, false);
    updateExposureDisplay(true, hdrStage, true);
    if (hdrStage)
        return;
    HDRProgressThread::OpenCategory(5, false);
    HDRProgressThread::AddMessage(5, tr("Berechne Post Processing"), 0);
    HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Tonemapping"));
    m_pDocument->SetCurrentPostProcessing(nullptr);
    if (m_pPresetsDockWidget)
        m_pPresetsDockWidget->CreateAllPreviews(true);
    if (m_pImagePreview)
        m_pImagePreview->SetRefreshButtonEnabled(false);
}

// --- Geometry of the whole series ------------------------------------------------------------------

void HDRMainWindow::TurnSeries(int kind)
{
    if (!Series())
        return;
    // The kind indexes this table unchecked, so it must be 0 to 3, in the same order as the cases
    // of both switches below. Kind 2, for example, counts as m_iVMirrorClicked, uses category 26
    // and calls Flip.
    static const char* const kCounters[] = {"m_iRotateLeftClicked", "m_iRotateRightClicked",
                                            "m_iVMirrorClicked", "m_iHMirrorClicked"};
    // The series is rewritten: the queued renders that read it stop first.
    m_pDocument->StopRenders();
    const bool turn = kind < 2;
    HDRProgressThread progress(1, 0);
    const quint32 category = turn ? 25 : 26;
    HDRProgressThread::OpenCategory(category, false);
    HDRProgressThread::SetTitle(turn ? tr("Bilddaten werden gedreht") : tr("Bilddaten werden gespiegelt"));
    HDRProgressThread::AddMessage(category, 0.01f);
    CountUsage(kCounters[kind]);
    // An empty series skips the turning, but the click is still counted and geometryClicked still
    // runs.
    if (!Series()->m_vecExposures.isEmpty())
    {
        switch (kind)
        {
        case 0:
            Series()->RotateLeft();
            break;
        case 1:
            Series()->RotateRight();
            break;
        case 2:
            Series()->Flip();
            break;
        default:
            Series()->Mirror();
            break;
        }
        // The painted masks and pictures turn with the series.
        if (m_pSelectivePainter)
        {
            // The painter gets the same kind as the series; a different case here would leave its
            // masks lying across the wrong parts of the picture.
            switch (kind)
            {
            case 0:
                m_pSelectivePainter->RotateLeft();
                break;
            case 1:
                m_pSelectivePainter->RotateRight();
                break;
            case 2:
                m_pSelectivePainter->Flip();
                break;
            default:
                m_pSelectivePainter->Mirror();
                break;
            }
        }
    }
    HDRProgressThread::AddMessage(category, 0.5f);
    HDRProgressThread::AddMessage(category, 1.0f);
    // The pixels have been turned but the merged picture has not been rebuilt yet: geometryClicked
    // resets the crops, merges again and refreshes the stage on screen.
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
    if (!Series())
        return;
    // The kind must be 0 to 4, since it indexes this table unchecked and also selects the pass in
    // the Align call.
    static const char* const kCounters[] = {"m_iAlignScrollClicked", "m_iAlignRotateClicked",
                                            "m_iAlignZoomClicked", "m_iAlignDetailClicked",
                                            "m_iAlignMikroDetailClicked"};
    // A crop chosen before the alignment no longer fits.
    for (CCropWindow* crop : {m_pCropWindow, m_pCropWindowES})
        if (crop)
            crop->Reset();
    CountUsage(kCounters[kind]);
    // The series is rewritten: the queued renders that read it stop first.
    m_pDocument->StopRenders();
    const bool hdrStage = IsHDRStage();
    // One category more than geometryClicked in either stage, because the alignment runs ahead of
    // the merge.
    HDRProgressThread progress(hdrStage ? 2 : 3, 0);
    const SRawDevSettings raw = DocumentSettings()->RawDev();
    // The five comparisons switch on exactly one pass: kind 2 gives false, false, true, false,
    // false, which is zoom alone. Search radius and accuracy are stored as slider values and
    // converted first; the interpolation is handed over unchanged.
    Series()->Align(1, kind == 0, kind == 1, kind == 2, kind == 3, kind == 4,
                             SliderToAlignment(raw.fAlignmentSearchRadius),
                             SliderToAlignment(raw.fAlignmentAccuracy), false, raw.iAlignmentInterpolation,
                             false, nullptr, false);
    HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Bildausrichtung"));
    Series()->HasStateChanged(true);
    // The merge has to follow Align, as it builds the picture from the exposures in their new
    // positions.
    Series()->HDR(true, false);
    updateExposureDisplay(true, hdrStage, true);
    if (hdrStage)
        return;
    HDRProgressThread::OpenCategory(5, false);
    m_pDocument->SetCurrentPostProcessing(nullptr);
    if (m_pPresetsDockWidget)
        m_pPresetsDockWidget->CreateAllPreviews(true);
    if (m_pImagePreview)
        m_pImagePreview->SetRefreshButtonEnabled(false);
}

// The numbers passed by these five slots must keep to the order of the counters and flags in
// AlignPass.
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
