#include "mainwindow/CRenderPresenter.h"

#include <QCheckBox>
#include <QPixmap>
#include <QPushButton>

#include <iterator>

#include "docks/HDRHistogramDockWidget.h"
#include "exposure/CExposure.h"
#include "kit/_QLabel.h"
#include "series/CExposureSeries.h"
#include "docks/exposure/HDRExposureLabel.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "host/COptions.h"
#include "postprocessing/CPostProcessing.h"
#include "preview/HDRImagePreview.h"
#include "windows/geometry/CGeometryPainter.h"
#include "MP_calc.h"

namespace
{
bool RealTimeMode()
{
    return COptions::getInstance()->m_bRealTimeMode;
}

// The tile lane's key of a tile: a newer request of the same tile replaces its waiting one.
quint64 TileKey(const HDRPresetGroupBox* tile)
{
    return static_cast<quint64>(reinterpret_cast<quintptr>(tile));
}
} // namespace

CRenderPresenter::CRenderPresenter(CDocument* document, QObject* parent) : QObject(parent), m_pDocument(document)
{
    connect(m_pDocument, &CDocument::renderFinished, this,
            [this](quint64 id, CDocument::ETarget target, const CPostProcessingRender::SResult& result)
            {
                if (target == CDocument::ETarget::Tile)
                    TilePictureArrived(id, result.image, result.bOk);
                else
                    MainPictureArrived(id, result.bOk);
            });
    // A series made, replaced or released cancelled whatever was asked over the former one.
    connect(m_pDocument, &CDocument::seriesChanged, this,
            [this]
            {
                m_PendingMainRenders.clear();
                m_PendingTileRenders.clear();
                m_NewestTileRender.clear();
            });
}

void CRenderPresenter::SetParts(SParts parts)
{
    m_pPresets = parts.pPresets;
    m_pPostProcessing = parts.pPostProcessing;
    m_pPreview = parts.pPreview;
    m_pHistogram = parts.pHistogram;
    m_pGeometryPainter = parts.pGeometryPainter;
    m_fnRefreshCompare = std::move(parts.refreshCompare);
}

QSize CRenderPresenter::HistogramLabelSize() const
{
    return m_pHistogram ? m_pHistogram->m_pPictureLabel->size() : QSize();
}

void CRenderPresenter::HistogramFlags(bool (&flags)[5]) const
{
    const bool defaults[5] = {true, true, true, true, false};
    const HDRHistogramDockWidget* d = m_pHistogram;
    const QCheckBox* boxes[5] = {d ? d->m_pLuminanceCheckBox : nullptr, d ? d->m_pRedCheckBox : nullptr,
                                 d ? d->m_pGreenCheckBox : nullptr, d ? d->m_pBlueCheckBox : nullptr,
                                 d ? d->m_pCumulativeCheckBox : nullptr};
    for (int i = 0; i < 5; ++i)
        flags[i] = boxes[i] ? boxes[i]->isChecked() : defaults[i];
}

SMergePictureSource CRenderPresenter::MergePictureSource(bool showsMerged) const
{
    SMergePictureSource source;
    source.bDraw = showsMerged;
    if (!showsMerged)
        return source;
    source.bPreviewMode = COptions::getInstance()->m_bPreviewMode;
    source.iGamma = IExposure::PictureGamma();
    source.histogram = HistogramLabelSize();
    HistogramFlags(source.flags);
    return source;
}

const SMergePictures* CRenderPresenter::MergePicturesToShow() const
{
    const SMergePictures* pictures = m_pDocument->MergePictures();
    return pictures && pictures->DrawnWith(MergePictureSource(true)) ? pictures : nullptr;
}

// --- Asking --------------------------------------------------------------------------------------------

void CRenderPresenter::ChoosePreset(CPostProcessing* pp, HDRPresetGroupBox* tile)
{
    if (m_pPreview)
        m_pPreview->SetRefreshButtonEnabled(false);
    if (!pp)
        return;
    if (!RealTimeMode())
        pp->m_bFullRunPending = true;
    ShowPreset(pp, tile, false);
}

void CRenderPresenter::ShowPreset(CPostProcessing* pp, HDRPresetGroupBox* tile, bool preview)
{
    if (!pp || !m_pDocument->HasExposures())
        return;
    const CExposureSeries* series = m_pDocument->Series();
    if (preview ? !series->m_pusPreviewBuffer || series->m_uiPreviewWidth == 0 || series->m_uiPreviewHeight == 0
                : !m_pDocument->SeriesBuffer(nullptr))
        return;

    const bool mainImage = !preview || pp->m_bFullRunPending;
    if (preview || pp->m_bFullRunPending)
        SubmitTilePicture(pp, tile, preview);
    bool queued = false;
    if (mainImage)
    {
        if (m_pPostProcessing)
            m_pPostProcessing->SetCurrentPostProcessing(pp);
        if (pp != m_pDocument->CurrentPostProcessing() || pp->m_bFullRunPending)
        {
            SMainRender after;
            after.bChosen = true;
            after.pFormer = m_pDocument->CurrentPostProcessing();
            after.pTile = tile;
            if (m_pPresets)
                for (HDRPresetGroupBox* former : m_pPresets->m_vPresetGroupBoxes)
                    if (former->m_bCalculated)
                        after.pFormerTile = former;
            // Nothing to render over (no buffer): the picture on screen stays and so does its stack.
            if (!SubmitMainPicture(pp, preview, preview, after))
                return;
            queued = true;
        }
        // The chosen stack is the one on screen from now on: edits go to it while it renders.
        if (m_pPresets)
            m_pPresets->resetCalculatedStates();
        if (tile)
            tile->m_bCalculated = true;
        m_pDocument->SetCurrentPostProcessing(pp);
    }
    pp->m_bFullRunPending = false;
    if (!queued)
        ShowMainFollowUp(preview);
}

void CRenderPresenter::RenderEdit(HDRPresetGroupBox* tile)
{
    CPostProcessing* p = m_pDocument->CurrentPostProcessing();
    auto enableTileButtons = [tile]
    {
        tile->m_pReloadButton->setEnabled(true);
        tile->m_pSaveButton->setEnabled(true);
    };
    if (!RealTimeMode())
    {
        if (m_pPreview)
            m_pPreview->SetRefreshButtonEnabled(true);
        if (tile && p && !p->m_bSettingsChanged)
            enableTileButtons();
        return;
    }
    if (!p || !m_pDocument->HasExposures() || !m_pDocument->SeriesBuffer(nullptr))
        return;
    if (MP_UI_GetAnimMode() == 0)
    {
        if (tile && (p->m_bChanged || p->m_bFullRunPending))
            SubmitTilePicture(p, tile, false);
        if (tile && p->m_bChanged && !p->m_bSettingsChanged)
            enableTileButtons();
    }
    // The GUI thread goes on with the drag while the picture renders (no progress window); the
    // displays that read the result follow when it arrives.
    const bool queued = (p->m_bChanged || p->m_bFullRunPending) && SubmitMainPicture(p, false, false, SMainRender());
    if (!queued)
    {
        if (m_fnRefreshCompare)
            m_fnRefreshCompare();
        if (m_pPostProcessing)
            m_pPostProcessing->UpdateRadarLabel(-1.0f, -1.0f);
        if (m_pGeometryPainter && m_pGeometryPainter->isVisible())
            m_pGeometryPainter->Refresh();
    }
    p->m_bSettingsChanged = false;
}

bool CRenderPresenter::RenderMainPicture(CPostProcessing* pp)
{
    return pp && SubmitMainPicture(pp, false, false, SMainRender());
}

void CRenderPresenter::RenderGalleryTile(HDRPresetGroupBox* tile)
{
    if (tile)
        SubmitTilePicture(tile->m_pPostProcessing, tile, true);
}

bool CRenderPresenter::SubmitMainPicture(CPostProcessing* pp, bool preview, bool fromPreview, SMainRender after)
{
    // The picture and the histograms reach the preview through the document's signals.
    CDocument::SRender job;
    job.bPreview = preview;
    job.bFromPreview = fromPreview;
    bool flags[5];
    HistogramFlags(flags);
    for (const QSize& histogram : {HistogramLabelSize(), QSize(32, 28)})
        job.histograms.append({histogram, flags[0], flags[1], flags[2], flags[3], flags[4]});
    const quint64 id = m_pDocument->SubmitRender(*pp, job);
    if (!id)
        return false;
    // A full-size run takes the stack's changes along (the render works on a copy of the stack).
    if (!preview)
        pp->m_bChanged = false;
    after.pp = pp;
    after.bPreview = preview;
    m_PendingMainRenders.insert(id, after);
    return true;
}

void CRenderPresenter::SubmitTilePicture(CPostProcessing* pp, HDRPresetGroupBox* tile, bool fromPreview)
{
    if (!tile || !pp)
        return;
    CDocument::SRender job;
    job.eTarget = CDocument::ETarget::Tile;
    job.targetSize = tile->m_pLabel->size();
    job.bFromPreview = fromPreview;
    job.tileKey = TileKey(tile);
    const quint64 id = m_pDocument->SubmitRender(*pp, job);
    if (!id)
        return;
    // The former request's result, should it still come, is not shown.
    m_PendingTileRenders.remove(m_NewestTileRender.value(tile));
    m_PendingTileRenders.insert(id, tile);
    m_NewestTileRender.insert(tile, id);
}

// --- Arriving ------------------------------------------------------------------------------------------

void CRenderPresenter::TilePictureArrived(quint64 id, const QImage& image, bool ok)
{
    const QPointer<HDRPresetGroupBox> tile = m_PendingTileRenders.take(id);
    if (!tile)
        return;
    // A result a newer request of the tile superseded is not shown: the newer one follows.
    const auto newest = m_NewestTileRender.constFind(tile.data());
    if (newest == m_NewestTileRender.constEnd() || newest.value() != id)
        return;
    m_NewestTileRender.erase(newest);
    if (ok)
        tile->SetLabelPixmap(QPixmap::fromImage(image));
}

void CRenderPresenter::MainPictureArrived(quint64 id, bool ok)
{
    const SMainRender after = m_PendingMainRenders.take(id);
    // Results arrive in the order asked; the ones before this were cancelled.
    for (auto it = m_PendingMainRenders.begin(); it != m_PendingMainRenders.end();)
        it = it.key() < id ? m_PendingMainRenders.erase(it) : std::next(it);
    // A failed buffer keeps the picture on screen; the changes of the stack on screen are still to
    // render (a stack no longer on screen is not touched).
    if (!ok)
    {
        if (!after.pp || after.pp != m_pDocument->CurrentPostProcessing())
            return;
        if (!after.bPreview)
            after.pp->m_bChanged = true;
        // A chosen preset that could not be shown is not applied: the former one is on screen again
        // (when its tile still holds it; a stack of no tile may have gone meanwhile).
        const bool formerHeld =
            !after.pFormer || (after.pFormerTile && after.pFormerTile->m_pPostProcessing == after.pFormer);
        if (after.bChosen && formerHeld)
        {
            m_pDocument->SetCurrentPostProcessing(after.pFormer);
            if (after.pTile)
                after.pTile->m_bCalculated = false;
            if (after.pFormerTile)
                after.pFormerTile->m_bCalculated = true;
        }
        return;
    }
    ShowMainFollowUp(after.bPreview);
    if (m_pGeometryPainter && m_pGeometryPainter->isVisible())
        m_pGeometryPainter->Refresh();
}

void CRenderPresenter::ShowMainFollowUp(bool preview)
{
    if (m_fnRefreshCompare)
        m_fnRefreshCompare();
    if (m_pPostProcessing)
        m_pPostProcessing->UpdateRadarLabel(-1.0f, -1.0f);
    if (!preview && m_pPreview && m_pPreview->GetIsHistogram())
    {
        const SharedSamples samples = m_pDocument->ResultSamples();
        m_pPreview->SetPixmap(QPixmap::fromImage(samples ? CPostProcessing::CreatePixmap(*samples, true) : QImage()));
    }
}
