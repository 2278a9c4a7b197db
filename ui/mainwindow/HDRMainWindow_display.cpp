// What the main window shows: the merged picture or a selected exposure, the histograms, and the
// result buffers every consumer reads.
#include "mainwindow/HDRMainWindow.h"
#include "document/CDocument.h"
#include "mainwindow/CRenderPresenter.h"
#include <QAction>
#include <QCheckBox>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QSize>
#include <QToolBar>
#include <cstdio>
#include <cstring>
#include "docks/compare/CCompareDockWidget.h"
#include "windows/crop/CCropWindow.h"
#include "windows/geometry/CGeometryPainter.h"
#include "kit/HDRSlider.h"
#include "windows/CTextureSelector.h"
#include "windows/stencil/CStencilPainter.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "postprocessing/CPostProcessing.h"
#include "postprocessing/CPostProcessingRender.h"
#include "docks/exposure/HDRExposureDockWidget.h"
#include "docks/HDRExifDockwidget.h"
#include "docks/HDRHistogramDockWidget.h"
#include "kit/_QLabel.h"
#include "preview/HDRImagePreview.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "windows/options/HDROptionsWindow.h"
#include "kit/HDRProgressThread.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"

// --- What is shown ---------------------------------------------------------------------------------

void HDRMainWindow::updateExposureDisplay(bool showSelected, bool redraw, bool updateRows)
{
    // The disabling branch and the loop at the end both walk this list, so an action added here
    // follows the open series without further code. Each entry is tested before use because an
    // action may be null. The histogram menu and fullscreen actions are switched by loops of their
    // own.
    QAction* const documentActions[] = {
        rawModuleAct,        selectivePainterAct,         editExposureLatitudeAct,     postProcessingAct,
        saveResultImageAct,  sendResultImageToAct,        printResultImageAct,         sendResultImageToHalveroAct,
        showExifAct,         showHistogramAct,            sequencePlayerAct};
    // A missing series and one without exposures are treated alike. This branch ignores
    // showSelected and redraw: the preview is cleared, the selection dropped and the actions
    // disabled in any case, and only updateRows is passed on to the exposure dock.
    if (!Series() || Series()->m_vecExposures.isEmpty())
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
        // While a series is shown, ShowHistograms puts the small histogram on this action. Without
        // going back to the theme icon the button would keep showing the counts of a picture that
        // is no longer open.
        if (showHistogramAct)
            showHistogramAct->setIcon(QIcon::fromTheme(QStringLiteral("histogramm")));
        for (QAction* action : {showHistogramMenuAct, showFullscreenAct})
            if (action)
                action->setEnabled(false);
        return;
    }
    const int hw = m_pRenderPresenter->HistogramLabelSize().width();
    const int hh = m_pRenderPresenter->HistogramLabelSize().height();
    // The selection is a plain pointer, so the series is asked whether it still holds that
    // exposure before it is drawn. If it does not, the else branch shows the merged picture and
    // forgets the selection.
    if (showSelected && m_pSelectedExposure && Series()->Exists(m_pSelectedExposure))
    {
        if (redraw && m_pImagePreview)
        {
            if (m_bShowExposureColour)
                m_pImagePreview->SetPixmap(QPixmap::fromImage(m_pSelectedExposure->CreatePixmap(-1, -1)));
            else
            {
                m_pImagePreview->SetPixmap(QPixmap::fromImage(m_pSelectedExposure->CreatePixmapFromWeightmap(-1, -1)));
                updateHistogramDisplay(m_pSelectedExposure, false, hw, hh, true);
            }
        }
    }
    else
    {
        if (redraw && m_pImagePreview)
        {
            // After a merge on the document's worker its pictures are drawn already.
            if (const SMergePictures* pictures = m_pRenderPresenter->MergePicturesToShow())
                ShowMergePictures(*pictures);
            else
            {
                m_pImagePreview->SetPixmap(QPixmap::fromImage(Series()->CreatePixmap(-1, -1)));
                updateHistogramDisplay(Series(), false, hw, hh, true);
            }
        }
        // This runs even when redraw is false: a call with showSelected false drops the selection
        // and its highlight without touching the picture on screen.
        m_pSelectedExposure = nullptr;
        if (m_pExposureSeriesDock)
            m_pExposureSeriesDock->resetLabelHighlights();
    }
    if (m_pExposureSeriesDock)
        m_pExposureSeriesDock->UpdateDisplay(Series(), updateRows);
    for (QAction* action : documentActions)
        if (action)
            action->setEnabled(true);
    for (QAction* action : {showHistogramMenuAct, showFullscreenAct})
        if (action)
            action->setEnabled(true);
}

// The preview is used here without a null test, so the caller must have checked m_pImagePreview,
// as updateExposureDisplay does. A null histogram image is passed on as a null pixmap and so
// empties what it is set on.
void HDRMainWindow::ShowMergePictures(const SMergePictures& pictures)
{
    // The shared border colour ends as drawing the pictures here leaves it: the picture's for its
    // frame, then the histograms' grey.
    if (!pictures.picture.isNull())
        std::memcpy(IExposure::sm_pbBackgroundColor, pictures.border, sizeof(pictures.border));
    m_pImagePreview->SetPixmap(QPixmap::fromImage(pictures.picture));
    // One histogram is enough to turn the shared colour grey; with neither, the colour copied for
    // the picture stays. Filling every byte with 46 gives all channels the same value.
    if (!pictures.histogram.isNull() || !pictures.smallHistogram.isNull())
        std::memset(IExposure::sm_pbBackgroundColor, 46, sizeof(IExposure::sm_pbBackgroundColor));
    ShowHistograms(QPixmap::fromImage(pictures.histogram), QPixmap::fromImage(pictures.smallHistogram), true);
}

// Draws the merged series whatever stage is active, then drops the selection, so later readers
// such as updateHistogram and GetResultImage work on the series again. The EXIF dock goes back to
// the master exposure, since displayExposure may have left it on another one.
void HDRMainWindow::showResultImage()
{
    if (Series())
    {
        if (m_pImagePreview)
            m_pImagePreview->SetPixmap(QPixmap::fromImage(Series()->CreatePixmap(-1, -1)));
        const QSize label = m_pRenderPresenter->HistogramLabelSize();
        updateHistogramDisplay(Series(), false, label.width(), label.height(), true);
        if (m_pExifDock && Series()->m_pMaster)
            m_pExifDock->UpdateExif(Series()->m_pMaster);
    }
    m_pSelectedExposure = nullptr;
    if (m_pExposureSeriesDock)
        m_pExposureSeriesDock->resetLabelHighlights();
    if (m_pPresetsDockWidget && m_pPresetsDockWidget->isVisible())
        m_pPresetsDockWidget->resetLabelHighlights();
}

// A weight change ends in the result view: an exposure that was selected before loses its
// selection here.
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

// Works as a toggle per view. With an exposure selected in its weight view, a call with colour
// false returns to the result, while a call with colour true switches to the colour view and keeps
// the selection. A null exposure changes no picture and only refreshes the docks below.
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
                m_pImagePreview->SetPixmap(QPixmap::fromImage(colour ? e->CreatePixmap(-1, -1)
                                                                     : e->CreatePixmapFromWeightmap(-1, -1)));
            const QSize label = m_pRenderPresenter->HistogramLabelSize();
            updateHistogramDisplay(e, false, label.width(), label.height(), true);
            // Exposure and view are stored as a pair, because the toggle test above compares both,
            // and GetResultImage and updateExposureDisplay use the flag to draw the same view
            // again.
            m_pSelectedExposure = e;
            m_bShowExposureColour = colour;
            if (m_pExifDock)
                m_pExifDock->UpdateExif(e);
        }
    }
    if (Series() && m_pExposureSeriesDock)
        m_pExposureSeriesDock->UpdateDisplay(Series(), false);
    updateDockWidgets(eDockExposureSeries);
}

void HDRMainWindow::UpdateCompareWindow()
{
    // isHidden() asks whether the dock itself was hidden. isVisible() would also be false while a
    // parent window is not on screen, and the comparison would then miss its refresh.
    const bool stageDock = (m_pHDROperatorDock && !m_pHDROperatorDock->isHidden()) ||
                           (m_pPostProcessingDockWidget && !m_pPostProcessingDockWidget->isHidden());
    // The order matters: Refresh() is called only when a stage dock is shown and the compare dock
    // exists, and the line is printed only when Refresh() reports true.
    if (stageDock && m_pCompareDock && m_pCompareDock->Refresh())
    {
        std::fputs("m_pCompareDock->Refresh()\n", stdout);
        std::fflush(stdout);
    }
}

bool HDRMainWindow::IsHDRGammaViewOn() const
{
    return m_pOptionsWindow && m_pOptionsWindow->IsHDRGammaViewOn();
}

void HDRMainWindow::FitToScreenOnFirstCalculation()
{
    // newProject sets the pending flag, and it is cleared only after the preview has really been
    // fitted. In batch mode or without a preview it stays set, so the first later calculation that
    // can fit the picture still does so.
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
// Keeps one rule for the getters below: either a buffer with a positive width and height, or null
// with 0 by 0. A valid buffer with w = 0 and h = 600 therefore comes back as null, 0, 0. Callers
// that do not need a size may pass null for it.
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

// Hands out the master exposure's own buffer, not a copy, so the caller must not free it or keep
// it beyond the exposure. Preview mode selects the buffer, while the size comes from the
// document's series size, which has to match that mode.
unsigned short* HDRMainWindow::GetActualMasterBuffer(int* width, int* height) const
{
    CExposure* master = Series() ? Series()->m_pMaster : nullptr;
    if (!master)
        return Answer(nullptr, 0, 0, width, height);
    int w = 0, h = 0;
    w = m_pDocument->SeriesSize().width(), h = m_pDocument->SeriesSize().height();
    return Answer(COptions::getInstance()->m_bPreviewMode ? master->m_pusPreviewBuffer : master->m_pusBuffer, w, h, width, height);
}

// The counterpart of GetActualMasterBuffer for the merged picture, with the same rules: a borrowed
// pointer, chosen by preview mode, with the series size. GetActualResultBuffer falls back on it in
// the HDR stage.
unsigned short* HDRMainWindow::GetActualHDRBuffer(int* width, int* height) const
{
    if (!Series())
        return Answer(nullptr, 0, 0, width, height);
    int w = 0, h = 0;
    w = m_pDocument->SeriesSize().width(), h = m_pDocument->SeriesSize().height();
    return Answer(COptions::getInstance()->m_bPreviewMode ? Series()->m_pusPreviewBuffer : Series()->m_pusBuffer, w,
                  h, width, height);
}

void HDRMainWindow::TogglePreviewModeButton()
{
    // toggle() flips a checkable button and emits toggled but not clicked, so only code connected
    // to the toggled signal reacts to this call.
    if (m_pImagePreview && m_pImagePreview->m_pPreviewModeButton)
        m_pImagePreview->m_pPreviewModeButton->toggle();
}

bool HDRMainWindow::ShowGeometryEditor(HDRPositionPicker* picker, const QString& header)
{
    // Without a painter nothing is shown, and the answer is merely whether a picker was passed.
    return m_pGeometryPainter ? m_pGeometryPainter->Show(picker, header) : picker != nullptr;
}

int HDRMainWindow::ShowTextureSelector(const HDRSlider* slider)
{
    // Without a selector the slider's present value is returned, so the caller sees an unchanged
    // choice; -1 stands for no slider at all.
    if (m_pTextureSelector)
        return m_pTextureSelector->Show(slider);
    return slider ? slider->GetValueInt() : -1;
}

bool HDRMainWindow::ShowStencilPainter(const unsigned short* buffer, unsigned width, unsigned height)
{
    // The painter reads the result while it is open (a modal loop in which later renders arrive): the
    // result's samples stay alive until it closes.
    const SharedSamples keep = m_pDocument->ResultSamples();
    // The result shows the retouch already: the painter retouches the picture as it was before it.
    const SharedSamples before = m_pDocument->ResultSamplesBeforeRetouch();
    // The swap happens only when the caller passed the kept result itself and the earlier picture
    // has the same size. Any other buffer is shown as given, because reading the earlier samples
    // with a foreign width and height could run past their end.
    if (keep && before && buffer == keep->Data() && before->Size() == QSize(static_cast<int>(width), static_cast<int>(height)))
        buffer = before->Data();
    return m_pStencilPainter && m_pStencilPainter->Show(buffer, width, height);
}

void HDRMainWindow::MergeAgainForPanoramaMode()
{
    // Renders are stopped before the series is worked on again, and this happens even when no
    // series is open.
    m_pDocument->StopRenders();
    if (CExposureSeries* series = Series())
        series->HDR(false, true);
}

void HDRMainWindow::HandOverMethodToSeries()
{
    if (!Series())
        return;
    // The state is recorded before prepareExposureSeries runs; the other way round, the record
    // would be taken after that call has done its work.
    Series()->RememberState();
    prepareExposureSeries();
}

bool HDRMainWindow::IsPreviewModeButtonVisible() const
{
    // Shown as far as the preview decides; the window itself may not be on screen yet.
    return m_pImagePreview && m_pImagePreview->m_pPreviewModeButton &&
           !m_pImagePreview->m_pPreviewModeButton->isHidden();
}

unsigned short* HDRMainWindow::GetActualPPBuffer(int* width, int* height) const
{
    // In the HDR stage, or without a current post-processing, there is no post-processed picture
    // to hand out, so callers must expect null with 0 by 0.
    if (!Series() || IsHDRStage() || !m_pDocument->CurrentPostProcessing())
        return Answer(nullptr, 0, 0, width, height);
    // The actual result: a render still queued (a mode switch just asked for one) comes first.
    m_pDocument->FinishRenders();
    const SharedSamples samples = m_pDocument->ResultSamples();
    if (!samples)
        return Answer(nullptr, 0, 0, width, height);
    // The size is read from the samples and not from the series, so it fits the buffer even when
    // the two differ. The local handle ends with this call: a reader that lets new renders arrive
    // must hold its own ResultSamples(), as ShowStencilPainter does.
    const QSize size = samples->Size();
    // The readers only read: the kept samples are never written.
    return Answer(const_cast<unsigned short*>(samples->Data()), size.width(), size.height(), width, height);
}

unsigned short* HDRMainWindow::GetActualResultBuffer(int* width, int* height) const
{
    if (!Series())
        return Answer(nullptr, 0, 0, width, height);
    // The HDR stage answers with the merged buffer. The other stage takes the kept samples as they
    // are and, unlike GetActualPPBuffer, does not wait for queued renders.
    if (IsHDRStage())
        return GetActualHDRBuffer(width, height);
    // The kept result may be missing or predate a preview-mode change: it is the result only while it
    // has the series' size.
    const SharedSamples samples = m_pDocument->ResultSamples();
    const int w = m_pDocument->SeriesSize().width();
    const int h = m_pDocument->SeriesSize().height();
    // For example, kept samples of 6000 by 4000 with a series size now 1500 by 1000 give null, 0,
    // 0 instead of a picture from the wrong mode.
    if (!samples || samples->Size() != QSize(w, h))
        return Answer(nullptr, 0, 0, width, height);
    return Answer(const_cast<unsigned short*>(samples->Data()), w, h, width, height);
}

void HDRMainWindow::CreatePixmap(QPixmap& pixmap, unsigned short const* buffer, int width, int height) const
{
    // On a missing buffer or size the pixmap is left as it was. The callers here pass a fresh one,
    // so they return a null pixmap in that case.
    if (!buffer || width <= 0 || height <= 0)
        return;
    const unsigned w = static_cast<unsigned>(width);
    const unsigned h = static_cast<unsigned>(height);
    pixmap = QPixmap::fromImage(IExposure::CreatePixmap(const_cast<unsigned short*>(buffer), w, h, w, h));
}

QPixmap HDRMainWindow::GetResultImage() const
{
    QPixmap pixmap;
    int w = 0, h = 0;
    if (IsHDRStage())
    {
        // In the HDR stage a selected exposure takes precedence over the merged picture, drawn in
        // the view last chosen. Outside that stage the selection is not looked at.
        if (m_pSelectedExposure)
            return QPixmap::fromImage(m_bShowExposureColour ? m_pSelectedExposure->CreatePixmap(-1, -1)
                                                            : m_pSelectedExposure->CreatePixmapFromWeightmap(-1, -1));
        if (Series())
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
    // The source is the picture one step before the result: the master exposure for the merge, the
    // merged picture for the post-processing.
    unsigned short* buffer = IsHDRStage() ? GetActualMasterBuffer(&w, &h) : GetActualHDRBuffer(&w, &h);
    CreatePixmap(pixmap, buffer, w, h);
    return pixmap;
}

// --- Histograms ------------------------------------------------------------------------------------

void HDRMainWindow::ShowHistograms(const QPixmap& large, const QPixmap& small, bool toDock)
{
    // The large histogram goes either to the dock or, in place of the picture, to the preview. The
    // small one becomes the action's icon in both cases.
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

void HDRMainWindow::updateHistogramDisplay(IExposure* image, bool postProcessed, int width, int height,
                                           bool toDock)
{
    bool flags[5];
    m_pRenderPresenter->HistogramFlags(flags);
    QImage large, small;
    // An image takes precedence over postProcessed. When neither branch applies, both images stay
    // null and ShowHistograms sets null pixmaps, which empties the dock and the icon instead of
    // leaving old counts.
    if (image)
    {
        large = image->CreateHistogram(width, height, flags[0], flags[1], flags[2], flags[3], flags[4]);
        small = image->CreateHistogram(32, 28, flags[0], flags[1], flags[2], flags[3], flags[4]);
    }
    else if (postProcessed && m_pDocument->CurrentPostProcessing() && m_pDocument->ResultSamples())
    {
        // The local handle keeps the samples alive while both histograms are counted, so the two
        // show the same picture.
        const SharedSamples samples = m_pDocument->ResultSamples();
        large = CPostProcessing::CreateHistogram(*samples, width, height, flags[0], flags[1], flags[2],
                                                 flags[3], flags[4]);
        small = CPostProcessing::CreateHistogram(*samples, 32, 28, flags[0], flags[1], flags[2], flags[3],
                                                 flags[4]);
    }
    ShowHistograms(QPixmap::fromImage(large), QPixmap::fromImage(small), toDock);
}

void HDRMainWindow::showHistogram()
{
    if (!Series())
        return;
    if (IsHDRStage())
    {
        // The cast gives the conditional operator a common type: an exposure and a series are
        // different classes that meet only in IExposure.
        IExposure* image =
            m_pSelectedExposure ? static_cast<IExposure*>(m_pSelectedExposure) : Series();
        updateHistogramDisplay(image, false, -1, -1, false);
    }
    else
    {
        // Without an applied preset there is nothing post-processed to count.
        if (!m_pDocument->CurrentPostProcessing())
            return;
        int w = 0, h = 0;
        w = m_pDocument->SeriesSize().width(), h = m_pDocument->SeriesSize().height();
        updateHistogramDisplay(nullptr, true, w, h, false);
    }
    // This flag lets updateHistogram know that the preview holds a histogram which must be drawn
    // anew after a change. The early returns above leave it untouched, since they showed none.
    if (m_pImagePreview)
        m_pImagePreview->SetIsHistogram(true);
}

void HDRMainWindow::updateHistogram()
{
    if (Series())
    {
        const int w = m_pRenderPresenter->HistogramLabelSize().width();
        const int h = m_pRenderPresenter->HistogramLabelSize().height();
        // The same choice as in showHistogram, but aimed at the dock and sized to its label. In
        // the post-processing stage without an applied preset the dock keeps what it shows.
        if (IsHDRStage())
            updateHistogramDisplay(m_pSelectedExposure ? static_cast<IExposure*>(m_pSelectedExposure)
                                                       : Series(),
                                   false, w, h, true);
        else if (m_pDocument->CurrentPostProcessing())
            updateHistogramDisplay(nullptr, true, w, h, true);
    }
    if (m_pImagePreview && m_pImagePreview->GetIsHistogram())
        showHistogram();
}
