// The commands on the geometry and views of the whole series, each ending in the re-merge.
#include "windows/geometry/CSeriesGeometryCommands.h"

#include <QCoreApplication>

#include "docks/presets/HDRPresetsDockWidget.h"
#include "document/CDocument.h"
#include "kit/HDRProgressThread.h"
#include "preview/HDRImagePreview.h"
#include "series/CExposureSeries.h"
#include "settings/CDocumentSettings.h"
#include "windows/crop/CCropWindow.h"
#include "windows/geometry/ISeriesCommandsHost.h"
#include "windows/selectivepainter/CSelectivePainter.h"

// Both pointers are stored as given and the commands use them without a null check, so document
// and host must be valid and outlive this object.
CSeriesGeometryCommands::CSeriesGeometryCommands(CDocument* document, ISeriesCommandsHost* host,
                                                 QObject* parent)
    : QObject(parent), m_pDocument(document), m_pHost(host)
{
}

// Entries in the crop list may be null and are skipped. RefreshGeometry and AlignPass both call
// this before they change or merge the series.
void CSeriesGeometryCommands::ResetCrops()
{
    for (CCropWindow* crop : m_parts.crops)
        if (crop)
            crop->Reset();
}

// Shared last step of the commands that redo the preset tiles. The current post processing is
// cleared first, then all previews are created. The presets dock and the preview are each
// optional, so a missing one skips only its own step.
void CSeriesGeometryCommands::RenderTilesAgain()
{
    m_pDocument->SetCurrentPostProcessing(nullptr);
    if (m_parts.pPresets)
        m_parts.pPresets->CreateAllPreviews(true);
    if (m_parts.pPreview)
        m_parts.pPreview->SetRefreshButtonEnabled(false);
}

// Merges with the two HDR flags swapped compared with RefreshGeometry and AlignPass, and leaves
// crops and preset tiles as they are.
void CSeriesGeometryCommands::ShowHeatmap()
{
    CExposureSeries* series = m_pDocument->Series();
    if (!series)
        return;
    // The series is rewritten: the queued renders that read it stop first.
    m_pDocument->StopRenders();
    HDRProgressThread progress(1, m_pDocument->ProgressDelay() / 2);
    series->HasStateChanged(true);
    series->HDR(false, true);
    // Fullscreen also asks for a redraw here, whereas the other commands pass on the HDR stage
    // alone.
    const bool redraw = m_pHost->IsHDRStage() || m_pHost->IsFullscreen();
    m_pHost->updateExposureDisplay(true, redraw, true);
}

// Merges nothing, so renders are not stopped and the display update gets false as its last
// argument, where the merging commands pass true. Outside the HDR stage the preset previews are
// rebuilt as well.
void CSeriesGeometryCommands::ShowLimits()
{
    if (!m_pDocument->Series())
        return;
    const bool hdrStage = m_pHost->IsHDRStage();
    m_pHost->updateExposureDisplay(true, hdrStage, false);
    if (hdrStage)
        return;
    RebuildPresetPreviews();
}

// The local progress object lives until the function returns, so it spans the whole tile
// rendering.
void CSeriesGeometryCommands::RebuildPresetPreviews()
{
    HDRProgressThread progress(1, m_pDocument->ProgressDelay());
    HDRProgressThread::OpenCategory(5, false);
    HDRProgressThread::AddMessage(5, tr("Berechne Post Processing"), 0);
    HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Tonemapping"));
    RenderTilesAgain();
}

// Resets the crops, merges again and updates the display; the preset tiles follow only outside the
// HDR stage. TurnSeries ends in this method after changing the pixels.
void CSeriesGeometryCommands::RefreshGeometry()
{
    CExposureSeries* series = m_pDocument->Series();
    if (!series)
        return;
    ResetCrops();
    // The series is rewritten: the queued renders that read it stop first.
    m_pDocument->StopRenders();
    // Read once, so that the progress count and the later early return agree: 1 for the merge
    // alone, 2 when the tiles are rendered too.
    const bool hdrStage = m_pHost->IsHDRStage();
    HDRProgressThread progress(hdrStage ? 1 : 2, m_pDocument->ProgressDelay());
    series->HasStateChanged(true);
    series->HDR(true, false);
    m_pHost->updateExposureDisplay(true, hdrStage, true);
    if (hdrStage)
        return;
    HDRProgressThread::OpenCategory(5, false);
    HDRProgressThread::AddMessage(5, tr("Berechne Post Processing"), 0);
    HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Tonemapping"));
    RenderTilesAgain();
}

// kind must be 0 to 3: rotate left, rotate right, flip, mirror. It indexes kCounters unchecked, so
// the default case of the switches stands for 3 only.
void CSeriesGeometryCommands::TurnSeries(int kind)
{
    CExposureSeries* series = m_pDocument->Series();
    if (!series)
        return;
    // The order must match the case numbers below.
    static const char* const kCounters[] = {"m_iRotateLeftClicked", "m_iRotateRightClicked",
                                            "m_iVMirrorClicked", "m_iHMirrorClicked"};
    const bool turn = kind < 2;
    // The series is rewritten: the queued renders that read it stop first.
    m_pDocument->StopRenders();
    {
        // The inner block keeps this progress object alive through RefreshGeometry, which creates
        // its own inside it.
        HDRProgressThread progress(1, 0);
        const quint32 category = turn ? 25 : 26;
        HDRProgressThread::OpenCategory(category, false);
        HDRProgressThread::SetTitle(turn ? tr("Bilddaten werden gedreht")
                                         : tr("Bilddaten werden gespiegelt"));
        HDRProgressThread::AddMessage(category, 0.01f);
        m_pHost->CountToolUsage(kCounters[kind]);
        // With no exposures neither the series nor the painter is turned, which keeps the two in
        // step; RefreshGeometry still runs.
        if (!series->m_vecExposures.isEmpty())
        {
            switch (kind)
            {
            case 0:
                series->RotateLeft();
                break;
            case 1:
                series->RotateRight();
                break;
            case 2:
                series->Flip();
                break;
            default:
                series->Mirror();
                break;
            }
            // The painted masks and pictures turn with the series.
            if (CSelectivePainter* painter = m_parts.pPainter)
            {
                switch (kind)
                {
                case 0:
                    painter->RotateLeft();
                    break;
                case 1:
                    painter->RotateRight();
                    break;
                case 2:
                    painter->Flip();
                    break;
                default:
                    painter->Mirror();
                    break;
                }
            }
        }
        HDRProgressThread::AddMessage(category, 0.5f);
        HDRProgressThread::AddMessage(category, 1.0f);
        RefreshGeometry();
    }
}

// kind must be 0 to 4, as it indexes kCounters unchecked. The order is scroll, rotate, zoom,
// detail, micro detail.
void CSeriesGeometryCommands::AlignPass(int kind)
{
    CExposureSeries* series = m_pDocument->Series();
    if (!series)
        return;
    static const char* const kCounters[] = {"m_iAlignScrollClicked", "m_iAlignRotateClicked",
                                            "m_iAlignZoomClicked", "m_iAlignDetailClicked",
                                            "m_iAlignMikroDetailClicked"};
    // A crop chosen before the alignment no longer fits.
    ResetCrops();
    m_pHost->CountToolUsage(kCounters[kind]);
    // The series is rewritten: the queued renders that read it stop first.
    m_pDocument->StopRenders();
    const bool hdrStage = m_pHost->IsHDRStage();
    // One more than in RefreshGeometry, since the alignment comes before the merge: 2 in the HDR
    // stage, otherwise 3 with the tiles.
    HDRProgressThread progress(hdrStage ? 2 : 3, 0);
    const SRawDevSettings raw = DocumentSettings()->RawDev();
    // Exactly one of the five comparisons is true, so each call runs a single kind of pass; kind 2
    // gives false, false, true, false, false.
    series->Align(1, kind == 0, kind == 1, kind == 2, kind == 3, kind == 4,
                  SliderToAlignment(raw.fAlignmentSearchRadius), SliderToAlignment(raw.fAlignmentAccuracy),
                  false, raw.iAlignmentInterpolation, false, nullptr, false);
    HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Bildausrichtung"));
    series->HasStateChanged(true);
    // The merge has to come after Align to pick up the new alignment, and before the display
    // update that shows it.
    series->HDR(true, false);
    m_pHost->updateExposureDisplay(true, hdrStage, true);
    if (hdrStage)
        return;
    HDRProgressThread::OpenCategory(5, false);
    RenderTilesAgain();
}
