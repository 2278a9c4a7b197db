// Rendering the chosen preset over the merged image, the histogram display and the progress windows'
// show delays.
#include <QAction>
#include "document/CDocument.h"
#include <QDir>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "services/CDialogAnswerer.h"
#include "windows/geometry/CGeometryPainter.h"
#include "postprocessing/CPostProcessing.h"
#include "docks/HDRExifDockwidget.h"
#include "docks/HDRHistogramDockWidget.h"
#include "kit/_QLabel.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "docks/exposure/HDRExposureLabel.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "presets_support.h"
#include "processing_support.h"
#include "windows/geometry/CSeriesGeometryCommands.h"

namespace
{
// Holds the first kernel call of a render (on the render queue's worker) until that render is
// cancelled, so that requests are made while it is known to run.
struct SHeldRender
{
    std::mutex mutex;
    std::condition_variable changed;
    bool armed = true;
    bool entered = false;
    bool cancelled = false;
};

SHeldRender* g_held = nullptr;

bool HoldUntilCancelled(const SPostProcessingCall&)
{
    SHeldRender* held = g_held;
    std::unique_lock<std::mutex> lock(held->mutex);
    if (!held->armed)
        return true;
    held->armed = false;
    held->entered = true;
    held->changed.notify_all();
    // Polled: the cancel is a flag another thread sets, no event this could wait on.
    while (MP_UI_GetIsCalculatingCancelRequest() == 0)
        held->changed.wait_for(lock, std::chrono::milliseconds(1));
    held->cancelled = true;
    return true;
}

class CHoldFirstRender
{
public:
    CHoldFirstRender()
    {
        g_held = &m_held;
        SetPostProcessingKernelHook(HoldUntilCancelled);
    }
    ~CHoldFirstRender()
    {
        SetPostProcessingKernelHook(nullptr);
        g_held = nullptr;
    }
    void WaitEntered()
    {
        std::unique_lock<std::mutex> lock(m_held.mutex);
        m_held.changed.wait(lock, [this] { return m_held.entered; });
    }
    bool Cancelled()
    {
        std::lock_guard<std::mutex> guard(m_held.mutex);
        return m_held.cancelled;
    }

private:
    SHeldRender m_held;
};

// An effect whose value shows in every pixel (a re-exposure from the value to the middle), so that
// two presets' pictures differ.
void AddExposure(CPostProcessing* pp, float amount)
{
    SOperator op;
    op.sKernel = QStringLiteral("MP_calcPixelReExposePicture");
    op.bActive = true;
    for (float value : {amount, 0.5f})
    {
        SParameter p;
        p.pfValues[0] = value;
        op.vParameters.append(p);
    }
    pp->m_vOperators.append(op);
}

bool SameSamples(const SharedSamples& a, const SharedSamples& b)
{
    return a && b && a->Size() == b->Size() && a->SampleCount() == b->SampleCount() &&
           std::memcmp(a->Data(), b->Data(), a->SampleCount() * sizeof(unsigned short)) == 0;
}

// A tile's picture as the gallery shows it, rendered directly over the preview image.
QImage DirectTilePicture(CDocument* document, HDRPresetGroupBox* tile)
{
    CDocument::SRender job;
    job.eTarget = CDocument::ETarget::Tile;
    job.targetSize = tile->m_pLabel->size();
    job.bFromPreview = true;
    const CPostProcessingRender::SResult direct = document->RenderNow(*tile->m_pPostProcessing, job);
    EXPECT_TRUE(direct.bOk);
    return QPixmap::fromImage(direct.image).toImage();
}

class PresetRender : public LoadedWindow
{
protected:
    void TearDown() override
    {
        SetPostProcessingAllocator(nullptr);
        if (w)
        {
            w->Document()->SetCurrentPostProcessing(nullptr);
            if (w->m_pPresetsDockWidget)
                for (HDRPresetGroupBox* tile : m_tiles)
                {
                    w->m_pPresetsDockWidget->m_vPresetGroupBoxes.removeAll(tile);
                    delete tile;
                }
        }
        m_tiles.clear();
        LoadedWindow::TearDown();
    }
    // A bracket in the post-processing stage with two tiles in the gallery: the small sample bracket,
    // or the street bracket where the preview size and the full size have to differ.
    void Enter(bool street = false)
    {
        if (street)
            Load({"DSC_0092", "DSC_0096", "DSC_0100"});
        else
            Load();
        w->postProcessing();
        ASSERT_FALSE(w->IsHDRStage());
        const QString file = m_presets.path() + QStringLiteral("/lumivexpp_v3_render.ini");
        WriteTestPreset(file, QStringLiteral("Render"), QStringLiteral("natural"));
        for (int i = 0; i < 2; ++i)
            m_tiles.push_back(w->m_pPresetsDockWidget->CreateHDRPresetGroupBox(file));
        // The gallery's own run is over before a test renders: its timer asks for nothing more.
        w->m_pPresetsDockWidget->StopAllPreviews();
        w->Document()->FinishRenders();
    }
    HDRPresetGroupBox* Tile(int i) const { return m_tiles[i]; }
    CPostProcessing* Preset(int i) const { return m_tiles[i]->m_pPostProcessing; }
    // A new picture on the tile gives its pixmap a new key.
    static qint64 Picture(const HDRPresetGroupBox* tile) { return tile->m_LabelPixmap.cacheKey(); }

    QTemporaryDir m_presets;
    std::vector<HDRPresetGroupBox*> m_tiles;
};

TEST_F(PresetRender, ChoosingTheAppliedTileAgainRendersOnlyWithoutRealTimeMode)
{
    Enter(true);
    struct Case
    {
        bool realTime;
        int tilePictures; // per choice
        int mainImages;   // for the second choice
    };
    for (const Case& c : {Case{true, 0, 0}, Case{false, 1, 1}})
    {
        COptions::getInstance()->m_bRealTimeMode = c.realTime;
        w->Document()->SetCurrentPostProcessing(nullptr);
        HDRPresetGroupBox* tile = Tile(c.realTime ? 0 : 1);
        CPostProcessing* pp = tile->m_pPostProcessing;
        const qint64 pictures = Picture(tile);
        int draws = preview->m_iSetPixmapCalls;
        w->updatePostProcessing(pp, tile);
        w->Document()->FinishRenders();
        EXPECT_EQ(w->Document()->CurrentPostProcessing(), pp) << c.realTime;
        EXPECT_TRUE(tile->m_bCalculated);
        EXPECT_FALSE(Tile(c.realTime ? 1 : 0)->m_bCalculated) << "only the applied tile is marked";
        EXPECT_EQ(preview->m_iSetPixmapCalls, draws + 1);
        const qint64 first = Picture(tile);
        EXPECT_EQ(first != pictures, c.tilePictures == 1);
        EXPECT_FALSE(pp->m_bFullRunPending);
        EXPECT_EQ(w->m_pPostProcessingDockWidget->m_pCurrentPostProcessing, pp);
        EXPECT_FALSE(w->IsHDRStage());
        // The shown picture is the window's kept result at the series' size by preview mode.
        int rw = 0, rh = 0;
        ASSERT_TRUE(w->Document()->ResultSamples());
        EXPECT_EQ(w->GetActualResultBuffer(&rw, &rh), w->Document()->ResultSamples()->Data());
        EXPECT_EQ(rw, static_cast<int>(w->Document()->Series()->m_uiPreviewWidth));
        EXPECT_EQ(preview->m_Pixmap.width(), rw);

        draws = preview->m_iSetPixmapCalls;
        w->updatePostProcessing(pp, tile);
        w->Document()->FinishRenders();
        EXPECT_EQ(preview->m_iSetPixmapCalls, draws + c.mainImages) << c.realTime;
        EXPECT_EQ(Picture(tile) != first, c.tilePictures == 1);
        EXPECT_EQ(w->Document()->CurrentPostProcessing(), pp);
    }
}

TEST_F(PresetRender, PreviewRenderDrawsTheTileOnlyAndAFailedBufferKeepsThePicture)
{
    Enter();
    w->updatePostProcessing(Preset(0), Tile(0));
    w->Document()->FinishRenders();
    const QImage shown = preview->m_Pixmap.toImage();
    const int draws = preview->m_iSetPixmapCalls;

    const qint64 pictures = Picture(Tile(1));
    w->updatePostProcessing(Preset(1), Tile(1), true);
    w->Document()->FinishRenders();
    EXPECT_NE(Picture(Tile(1)), pictures);
    EXPECT_FALSE(Tile(1)->m_LabelPixmap.isNull());
    EXPECT_EQ(w->Document()->CurrentPostProcessing(), Preset(0));
    EXPECT_EQ(preview->m_iSetPixmapCalls, draws);

    // No memory for the full-size buffer: the render is abandoned after the critical box (the render's
    // worker queues it to the GUI thread) and the former preset stays applied.
    COptions::getInstance()->m_bPreviewMode = false;
    QStringList boxes;
    CDialogAnswerer::SetBoxAnswerer(
        [&boxes](QMessageBox* box)
        {
            boxes << box->windowTitle();
            return int(QMessageBox::Ok);
        });
    SetPostProcessingAllocator([](size_t) -> void* { return nullptr; });
    w->updatePostProcessing(Preset(1), Tile(1), false);
    w->Document()->FinishRenders();
    SetPostProcessingAllocator(nullptr);
    QCoreApplication::processEvents();
    CDialogAnswerer::SetBoxAnswerer(nullptr);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Kritischer Fehler")});
    EXPECT_EQ(w->Document()->CurrentPostProcessing(), Preset(0));
    EXPECT_FALSE(Tile(1)->m_bCalculated);
    EXPECT_EQ(preview->m_iSetPixmapCalls, draws);
    EXPECT_EQ(preview->m_Pixmap.toImage(), shown);
}

TEST_F(PresetRender, PreviewModeToggleRendersTheAppliedPresetAtTheNewSize)
{
    Enter(true);
    w->updatePostProcessing(Preset(0), Tile(0));
    w->Document()->FinishRenders();
    const int zooms = preview->m_iZoomCalls;
    w->previewModeToggled(false);
    w->Document()->FinishRenders();
    const CExposureSeries* s = w->Document()->Series();
    ASSERT_TRUE(w->Document()->ResultSamples());
    EXPECT_EQ(w->Document()->ResultSamples()->Size(), QSize(int(s->m_uiWidth), int(s->m_uiHeight)));
    EXPECT_EQ(preview->m_Pixmap.width(), static_cast<int>(s->m_uiWidth));
    EXPECT_EQ(preview->m_iZoomCalls, zooms + 1);
    EXPECT_EQ(w->Document()->CurrentPostProcessing(), Preset(0));
    EXPECT_TRUE(Tile(0)->m_bCalculated);
    int rw = 0, rh = 0;
    EXPECT_EQ(w->GetActualResultBuffer(&rw, &rh), w->Document()->ResultSamples()->Data());
    EXPECT_EQ(rw, static_cast<int>(s->m_uiWidth));
}

TEST_F(PresetRender, DockEditRendersInRealTimeModeElseAsksForARefresh)
{
    Enter();
    const int painterRenders = w->m_pGeometryPainter->m_pGeometryLabel->m_iRenders;
    w->updatePostProcessing(Preset(0), Tile(0));
    w->Document()->FinishRenders();
    w->m_pPresetsDockWidget->resetLabelHighlights();
    Tile(0)->SetLabelHighlight(true);
    CPostProcessing* p = Preset(0);

    // Without real-time mode: the refresh is pending, the tile counts as edited, nothing renders.
    COptions::getInstance()->m_bRealTimeMode = false;
    p->m_bChanged = true;
    int draws = preview->m_iSetPixmapCalls;
    w->updateCurrentPostProcessing();
    EXPECT_TRUE(preview->m_bRefreshEnabled);
    EXPECT_TRUE(Tile(0)->m_pReloadButton->isEnabled());
    EXPECT_TRUE(Tile(0)->m_pSaveButton->isEnabled());
    EXPECT_EQ(preview->m_iSetPixmapCalls, draws);
    // The refresh renders it (queued: its picture is waited for).
    w->refreshClicked();
    w->Document()->FinishRenders();
    EXPECT_EQ(preview->m_iSetPixmapCalls, draws + 1);
    EXPECT_FALSE(p->m_bFullRunPending);
    EXPECT_FALSE(COptions::getInstance()->m_bRealTimeMode);

    // Real-time mode: a change renders tile and main image; no change renders nothing.
    COptions::getInstance()->m_bRealTimeMode = true;
    Tile(0)->m_pReloadButton->setEnabled(false);
    p->m_bChanged = true;
    p->m_bSettingsChanged = true;
    const qint64 pictures = Picture(Tile(0));
    draws = preview->m_iSetPixmapCalls;
    w->updateCurrentPostProcessing();
    w->Document()->FinishRenders();
    EXPECT_EQ(preview->m_iSetPixmapCalls, draws + 1);
    EXPECT_NE(Picture(Tile(0)), pictures);
    EXPECT_FALSE(Tile(0)->m_pReloadButton->isEnabled()) << "a look setting leaves the buttons";
    EXPECT_FALSE(p->m_bSettingsChanged);
    EXPECT_FALSE(p->m_bChanged) << "cleared by the full-size run";
    w->updateCurrentPostProcessing();
    w->Document()->FinishRenders();
    EXPECT_EQ(preview->m_iSetPixmapCalls, draws + 1);
    EXPECT_EQ(w->m_pGeometryPainter->m_pGeometryLabel->m_iRenders, painterRenders) << "the painter is hidden";
}

TEST_F(PresetRender, HistogramGoesToTheDockOrThePreview)
{
    Load();
    HDRHistogramDockWidget* dock = w->m_pHistogramDock;
    // The window serves the next test with the switches as they were.
    struct SSwitchesBack
    {
        HDRHistogramDockWidget* dock;
        bool luminance = dock->m_pLuminanceCheckBox->isChecked(), red = dock->m_pRedCheckBox->isChecked();
        ~SSwitchesBack()
        {
            dock->m_pLuminanceCheckBox->setChecked(luminance);
            dock->m_pRedCheckBox->setChecked(red);
        }
    } back{dock};
    const qint64 docked = dock->m_pPictureLabel->pixmap().cacheKey();
    w->displayExposureWeightmap(Exposure(1));
    EXPECT_NE(dock->m_pPictureLabel->pixmap().cacheKey(), docked);
    EXPECT_EQ(dock->m_pPictureLabel->pixmap().size(), dock->m_pPictureLabel->size());
    EXPECT_FALSE(w->showHistogramAct->icon().isNull());
    // The EXIF dock names the shown exposure, and the master again with the result.
    EXPECT_TRUE(w->m_pExifDock->windowTitle().endsWith(QStringLiteral(": ") + Exposure(1)->m_strFileName))
        << w->m_pExifDock->windowTitle().toStdString();
    w->showResultImage();
    EXPECT_TRUE(w->m_pExifDock->windowTitle().endsWith(QStringLiteral(": ") +
                                                       w->Document()->Series()->m_pMaster->m_strFileName));

    // The large histogram in the preview, drawn again after a switch changed.
    w->showHistogram();
    EXPECT_TRUE(preview->GetIsHistogram());
    EXPECT_FALSE(preview->m_Pixmap.isNull());
    const QImage all = preview->m_Pixmap.toImage();
    dock->m_pLuminanceCheckBox->setChecked(false);
    dock->m_pRedCheckBox->setChecked(false);
    const int draws = preview->m_iSetPixmapCalls;
    w->updateHistogram();
    EXPECT_TRUE(preview->GetIsHistogram());
    EXPECT_EQ(preview->m_iSetPixmapCalls, draws + 1);
    EXPECT_NE(preview->m_Pixmap.toImage(), all);

    // The post-processing stage without an applied preset leaves the preview as it is.
    w->postProcessing();
    w->Document()->SetCurrentPostProcessing(nullptr);
    preview->SetIsHistogram(false);
    const int before = preview->m_iSetPixmapCalls;
    w->showHistogram();
    EXPECT_EQ(preview->m_iSetPixmapCalls, before);
    EXPECT_FALSE(preview->GetIsHistogram());
}

// A preset chosen while the former choice still renders: the former's picture is dropped and the one
// shown is the chosen preset's, bit for bit what a direct render of it gives.
TEST_F(PresetRender, PresetChosenWhileAnotherRendersShowsTheChosenOne)
{
    Enter();
    AddExposure(Preset(0), 0.2f);
    AddExposure(Preset(1), 0.9f);
    const int draws = preview->m_iSetPixmapCalls;
    {
        CHoldFirstRender hold;
        w->updatePostProcessing(Preset(0), Tile(0));
        hold.WaitEntered();
        w->updatePostProcessing(Preset(1), Tile(1));
        EXPECT_EQ(w->Document()->CurrentPostProcessing(), Preset(1)) << "applied while it renders";
        w->Document()->FinishRenders();
        EXPECT_TRUE(hold.Cancelled());
    }
    EXPECT_EQ(preview->m_iSetPixmapCalls, draws + 1) << "the dropped render shows nothing";
    EXPECT_EQ(w->Document()->CurrentPostProcessing(), Preset(1));
    EXPECT_TRUE(Tile(1)->m_bCalculated);
    EXPECT_FALSE(Tile(0)->m_bCalculated);
    const QImage shown = preview->m_Pixmap.toImage();
    const SharedSamples kept = w->Document()->ResultSamples();

    const CPostProcessingRender::SResult direct = w->Document()->RenderNow(*Preset(1), CDocument::SRender());
    ASSERT_TRUE(direct.bOk);
    EXPECT_EQ(shown, QPixmap::fromImage(direct.image).toImage());
    EXPECT_TRUE(SameSamples(kept, direct.samples));
    const CPostProcessingRender::SResult former = w->Document()->RenderNow(*Preset(0), CDocument::SRender());
    EXPECT_NE(shown, QPixmap::fromImage(former.image).toImage()) << "the presets' pictures differ";
}

// The gallery's run through the window: every tile ends with its own preset's picture, bit for bit
// what a direct render of the preset over the preview image gives.
TEST_F(PresetRender, GalleryRunRendersEveryTile)
{
    Enter();
    AddExposure(Preset(0), 0.2f);
    AddExposure(Preset(1), 0.9f);
    HDRPresetsDockWidget* gallery = w->m_pPresetsDockWidget;
    ASSERT_TRUE(gallery->isVisible());
    ASSERT_GE(gallery->m_vPresetGroupBoxes.size(), 3);
    gallery->ClearAllPreviews();
    gallery->CreateAllPreviews(true);
    // The timer's ticks by hand, each once the tiles asked before are done.
    for (int tick = 0; tick < 100 && gallery->PreviewsPending(); ++tick)
    {
        w->Document()->FinishRenders();
        ASSERT_TRUE(QMetaObject::invokeMethod(gallery, "createOnePreview", Qt::DirectConnection));
    }
    ASSERT_FALSE(gallery->PreviewsPending());
    w->Document()->FinishRenders();
    gallery->StopAllPreviews();
    for (int i = 0; i < gallery->m_vPresetGroupBoxes.size(); ++i)
    {
        HDRPresetGroupBox* tile = gallery->m_vPresetGroupBoxes[i];
        ASSERT_FALSE(tile->m_LabelPixmap.isNull()) << i;
        EXPECT_EQ(tile->m_LabelPixmap.toImage(), DirectTilePicture(w->Document(), tile)) << i;
    }
    EXPECT_NE(Tile(0)->m_LabelPixmap.toImage(), Tile(1)->m_LabelPixmap.toImage());
}

// The series goes while the gallery's pictures wait in the queue and one renders: none of them, nor
// a main picture, is shown afterwards.
TEST_F(PresetRender, SeriesReleasedWhileGalleryRendersAreQueuedShowsNone)
{
    Enter();
    AddExposure(Preset(0), 0.2f);
    AddExposure(Preset(1), 0.9f);
    HDRPresetsDockWidget* gallery = w->m_pPresetsDockWidget;
    w->updatePostProcessing(Preset(0), Tile(0));
    gallery->StopAllPreviews();
    w->Document()->FinishRenders();
    gallery->ClearAllPreviews();
    const int draws = preview->m_iSetPixmapCalls;
    {
        CHoldFirstRender hold;
        // Every picture asked at once, the applied tile's first: it renders, the others wait.
        Preset(0)->m_bFullRunPending = true;
        gallery->CreateAllPreviews(false);
        hold.WaitEntered();
        EXPECT_GE(w->Document()->TileRendersPending(), 3);
        w->Document()->ReleaseSeries();
        EXPECT_TRUE(hold.Cancelled());
        EXPECT_EQ(w->Document()->TileRendersPending(), 0);
        w->Document()->FinishRenders();
        QCoreApplication::processEvents();
    }
    for (int i = 0; i < gallery->m_vPresetGroupBoxes.size(); ++i)
        EXPECT_TRUE(gallery->m_vPresetGroupBoxes[i]->m_LabelPixmap.isNull()) << i;
    EXPECT_EQ(preview->m_iSetPixmapCalls, draws);
}

TEST_F(PresetRender, ShowDelaysOnASmallImage)
{
    Load({"DSC_0092", "DSC_0100"});
    std::vector<std::pair<quint32, quint32>> services;
    HDRProgressThread::sm_startedForTesting = [&](quint32 n, quint32 d) { services.emplace_back(n, d); };
    struct Case
    {
        const char* name;
        bool previewMode;
        std::function<void()> run;
        quint32 categories, delay;
    };
    const Case cases[] = {
        {"heat map", true, [&] { w->GeometryCommands().ShowHeatmap(); }, 1, 250},
        {"heat map, full size", false, [&] { w->GeometryCommands().ShowHeatmap(); }, 1, 0},
        {"merge", true, [&] { w->UpdateHDRForced(false); }, 1, 500},
        {"geometry", true, [&] { w->GeometryCommands().RefreshGeometry(); }, 1, 500},
        {"de-ghosting", true, [&] { w->DeGhostErase(); }, 2, 0},
    };
    for (const Case& c : cases)
    {
        COptions::getInstance()->m_bPreviewMode = c.previewMode;
        services.clear();
        c.run();
        ASSERT_FALSE(services.empty()) << c.name;
        EXPECT_EQ(services.front().first, c.categories) << c.name;
        EXPECT_EQ(services.front().second, c.delay) << c.name;
    }
}
} // namespace

// The picture the window shows is the render path's, and a re-render through it (the refresh) shows
// the same picture; both are the bytes the separate steps give.
TEST_F(PresetRender, ReRenderThroughTheRenderPathShowsTheSamePicture)
{
    Enter();
    COptions::getInstance()->m_bRealTimeMode = true;
    w->show();
    preview->show();
    CPostProcessing* pp = Preset(0);
    SOperator op;
    op.sKernel = QStringLiteral("MP_calcPixelSharpen");
    op.bActive = true;
    SParameter p;
    p.pfValues[0] = 0.6f;
    op.vParameters.append(p);
    pp->m_vOperators.append(op);
    w->updatePostProcessing(pp, Tile(0));
    ASSERT_EQ(w->Document()->CurrentPostProcessing(), pp);
    w->Document()->FinishRenders();
    QCoreApplication::processEvents();
    const QImage before = preview->grab().toImage();
    const QImage shown = preview->m_Pixmap.toImage();

    // The steps the window ran before, by hand.
    int sw = 0, sh = 0;
    unsigned short* src = w->GetActualHDRBuffer(&sw, &sh);
    ASSERT_TRUE(src);
    CSampleBuffer samples;
    ASSERT_TRUE(samples.Scale(src, QSize(sw, sh), QSize(sw, sh)));
    pp->Process(samples, w->Document()->Series()->m_uiWidth, w->Document()->Series()->m_uiHeight, false);
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), CPostProcessing::CreatePixmap(samples, true));

    const int draws = preview->m_iSetPixmapCalls;
    w->refreshClicked();
    w->Document()->FinishRenders();
    QCoreApplication::processEvents();
    EXPECT_EQ(preview->m_iSetPixmapCalls, draws + 1) << "the refresh renders again";
    const QImage after = preview->grab().toImage();
    EXPECT_EQ(preview->m_Pixmap.toImage(), shown);
    EXPECT_EQ(after, before);
    after.save(QDir::temp().filePath(QStringLiteral("halvero-rerender.png")));
}
