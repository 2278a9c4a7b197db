// Shows the renders of post-processing stacks: the main picture with its histograms, a preset's tile
// and the gallery's small pictures. Every render goes through the document's queues, off the GUI
// thread: a call asks and returns, and what follows a render (the tile's picture, the compare view,
// the histogram in the preview, the radar label) happens when its result arrives. A result of a
// series that has gone, or one a newer request of the same tile replaced, is never shown. The window
// hands in the widgets the results go to and wires the presets dock's requests to the slots here.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

#include "document/CDocument.h"

class CGeometryPainter;
class CPostProcessing;
class HDRHistogramDockWidget;
class HDRImagePreview;
class HDRPostProcessingDockWidget;
class HDRPresetGroupBox;
class HDRPresetsDockWidget;

class CRenderPresenter : public QObject
{
    Q_OBJECT
public:
    // Where the results go; any of them may be missing.
    struct SParts
    {
        HDRPresetsDockWidget* pPresets = nullptr;
        HDRPostProcessingDockWidget* pPostProcessing = nullptr;
        HDRImagePreview* pPreview = nullptr;
        HDRHistogramDockWidget* pHistogram = nullptr;
        CGeometryPainter* pGeometryPainter = nullptr;
        // Refreshes the compare view after a new result (the window knows when it is shown).
        std::function<void()> refreshCompare;
    };

    explicit CRenderPresenter(CDocument* document, QObject* parent = nullptr);
    void SetParts(SParts parts);

    // A preset chosen in the gallery (or restored): in real-time mode off, the whole stack renders.
    void ChoosePreset(CPostProcessing* pp, HDRPresetGroupBox* tile);
    // Makes the stack the one on screen and renders what it needs: over the preview buffer the tile
    // (and the main picture when a full run is pending), else the main picture at full size when
    // the stack changes or a full run is pending.
    void ShowPreset(CPostProcessing* pp, HDRPresetGroupBox* tile, bool preview);
    // An edit of the stack on screen: the selected tile and the main picture render again.
    void RenderEdit(HDRPresetGroupBox* tile);
    // The main picture of the stack over the series' result (its buffer was merged again).
    bool RenderMainPicture(CPostProcessing* pp);

    // The histogram dock's picture label size (0 x 0 without the dock) and its curve switches
    // (luminance, red, green, blue, cumulative).
    QSize HistogramLabelSize() const;
    void HistogramFlags(bool (&flags)[5]) const;

    // What the merge worker draws of a merged series for the window: nothing unless the window shows
    // the merged picture (showsMerged; not a selected exposure's view).
    SMergePictureSource MergePictureSource(bool showsMerged) const;
    // The worker's pictures of the merge whose outcome is being announced, when they are the ones the
    // window would draw of the merged series now; null: the window draws them itself.
    const SMergePictures* MergePicturesToShow() const;

public slots:
    // One of the gallery's small pictures, over the series' preview buffer.
    void RenderGalleryTile(HDRPresetGroupBox* tile);

private:
    struct SMainRender
    {
        CPostProcessing* pp = nullptr;
        bool bPreview = false;
        // A chosen preset: the stack and the tile that were on screen before, back when it fails.
        bool bChosen = false;
        CPostProcessing* pFormer = nullptr;
        QPointer<HDRPresetGroupBox> pTile;
        QPointer<HDRPresetGroupBox> pFormerTile;
    };

    bool SubmitMainPicture(CPostProcessing* pp, bool preview, bool fromPreview, SMainRender after);
    void SubmitTilePicture(CPostProcessing* pp, HDRPresetGroupBox* tile, bool fromPreview);
    void MainPictureArrived(quint64 id, bool ok);
    void TilePictureArrived(quint64 id, const QImage& image, bool ok);
    // What reads the main picture once it is there: the compare view, the radar label and, after a
    // full-size picture, the histogram the preview shows.
    void ShowMainFollowUp(bool preview);

    CDocument* m_pDocument;
    QPointer<HDRPresetsDockWidget> m_pPresets;
    QPointer<HDRPostProcessingDockWidget> m_pPostProcessing;
    QPointer<HDRImagePreview> m_pPreview;
    QPointer<HDRHistogramDockWidget> m_pHistogram;
    QPointer<CGeometryPainter> m_pGeometryPainter;
    std::function<void()> m_fnRefreshCompare;
    // The requests whose results are still to come; a tile shows only the result of its newest one.
    QHash<quint64, SMainRender> m_PendingMainRenders;
    QHash<quint64, QPointer<HDRPresetGroupBox>> m_PendingTileRenders;
    QHash<const HDRPresetGroupBox*, quint64> m_NewestTileRender;
};
