// The main window's layout and life: the working stage, the panel toggles, the hidden interface, the
// factory layout, "window.ini", the title, the application-wide event filter and closing.
#include "mainwindow/HDRMainWindow.h"
#include "document/CDocument.h"

#include <algorithm>
#include <cstdio>

#include "services/CDialogAnswerer.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/GUIOpacityWidgets.h"
#include "kit/HDRDockWidget.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "kit/HDRProgressThread.h"
#include "services/HDRVersion.h"
#include "io/CTextureTable.h"
#include "project/IProject.h"
#include "MP_calc.h"

#include "docks/compare/CCompareDockWidget.h"
#include "mainwindow/HDRShortcutWindow.h"
#include "docks/HDRExifDockwidget.h"
#include "docks/exposure/HDRExposureDockWidget.h"
#include "docks/HDRHistogramDockWidget.h"
#include "preview/HDRImagePreview.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "windows/options/HDROptionsWindow.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "postprocessing/CPostProcessing.h"
#include "services/HDRStatistic.h"
#include "docks/HDRTimelineDockWidget.h"
#include "windows/info/HDRWelcomeWindow.h"
#include "windows/selectivepainter/CSelectivePainter.h"
#include "windows/selectivepainter/masks/CSePa_ImageContainer.h"
#include "windows/selectivepainter/masks/SSePa_Data.h"
#include "windows/stencil/CStencilPainter.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QCoreApplication>
#include <QTimer>
#include <QToolBar>

#include "mainwindow/CAddOnManager.h"
#include "mainwindow/family/HDRFamilyLink.h"
#include "mainwindow/HDRWindowLayout.h"
#include "mainwindow/HDRWindowState.h"
#include "windows/geometry/CSeriesGeometryCommands.h"

void HDRMainWindow::CountUsage(const char* name, int value)
{
    if (m_pHDRStatistic)
        m_pHDRStatistic->HandleValue(QLatin1String(name), value);
}

// ---------------------------------------------------------------------------------------------------
// Working stage
// ---------------------------------------------------------------------------------------------------

void HDRMainWindow::updateDockWidgets(EDockWidget which)
{
    if (!m_pWindowState->ShowStage(static_cast<HDRWindowState::EStage>(which)))
        return;
    m_bPostProcessingDockVisible = which == eDockPresets || which == eDockPostProcessing;
    m_pHDROperatorDock->UpdateHDRContrastLabel();
}

void HDRMainWindow::dockVisibilityChanged(bool visible)
{
    NoteHook("dockVisibilityChanged");
    if (!visible)
        return;
    const auto stage = static_cast<EDockWidget>(m_pWindowState->StageOfDock(sender()));
    if (stage == eDockPresets)
    {
        // The gallery brought to the front over a merged bracket leaves the HDR stage as a whole: the
        // main image is tone-mapped and the tiles are drawn, not left blank or showing an earlier image.
        // The renders wait until the dock's own showing is done.
        const bool fromHDRStage = IsHDRStage() && !IProject::s_bLoading && Series() &&
                                  !Series()->m_vecExposures.isEmpty();
        updateDockWidgets(eDockPresets);
        if (fromHDRStage)
            QTimer::singleShot(0, this,
                               [this]
                               {
                                   if (m_pPresetsDockWidget && m_pPresetsDockWidget->isVisible() &&
                                       Series() && !Series()->m_vecExposures.isEmpty())
                                       postProcessing();
                               });
    }
    else if (stage != eDockNone)
        updateDockWidgets(stage);
}

void HDRMainWindow::highlightPostProcessingDockWidget()
{
    if (IProject::s_bLoading)
        return;
    if (m_pPostProcessingDockWidget && m_pPostProcessingDockWidget->isVisible())
        updateDockWidgets(eDockPostProcessing);
}

void HDRMainWindow::ClearAllSelectedExposureDockStates()
{
    if (m_pExposureSeriesDock && Series())
        m_pExposureSeriesDock->ClearAllSelectedStates(Series());
}

void HDRMainWindow::hideAllSubWindows()
{
    m_pWindowState->HidePanels();
    if (m_pOptionsWindow && m_pOptionsWindow->m_pResetHDRAlgorithmsCheckBox &&
        m_pOptionsWindow->m_pResetHDRAlgorithmsCheckBox->isChecked())
    {
        const QSignalBlocker block(m_pHDROperatorDock);
        m_pHDROperatorDock->ResetAllValues();
    }
    m_pDocument->SetCurrentPostProcessing(nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Hidden interface
// ---------------------------------------------------------------------------------------------------

void HDRMainWindow::SetFullscreenTo(bool on)
{
    if (!showFullscreenAct)
        return;
    showFullscreenAct->setChecked(on);
    m_pWindowState->ApplyFullscreen();
}

bool HDRMainWindow::IsFullscreen() const
{
    return showFullscreenAct && showFullscreenAct->isChecked();
}

void HDRMainWindow::pushToFront()
{
    activateWindow();
    raise();
}

// ---------------------------------------------------------------------------------------------------
// Factory layout and "window.ini"
// ---------------------------------------------------------------------------------------------------

void HDRMainWindow::resetWindowState()
{
    NoteHook("resetWindowState");
    restoreDefaultWindowState();
    if (m_pWelcomeWindow)
        m_pWelcomeWindow->Reset();
}

void HDRMainWindow::restoreDefaultWindowState()
{
    CountUsage("m_iWindowsResetted");
    m_pLayout->RestoreDefault(Series() != nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Title
// ---------------------------------------------------------------------------------------------------

void HDRMainWindow::updateWindowTitle()
{
    ++m_iTitleUpdates;
    QString document;
    if (!m_pDocument->ProjectPath().isEmpty())
    {
        document = QStringLiteral(" - ") +
                   (saveProjectAct && saveProjectAct->isEnabled() ? QStringLiteral("*") : QString()) +
                   m_pDocument->ProjectPath();
    }
    else if (const CExposureSeries* series = m_pDocument->Series()) // names only: no merge writes them
    {
        if (series->m_pMaster)
            document += QStringLiteral(" - ") + series->m_pMaster->m_strFilePath;
        const int count = static_cast<int>(series->m_vecExposures.size());
        if (count > 1)
            document += QStringLiteral(" (+%1)").arg(count - 1);
    }
    const QString program = QCoreApplication::translate("Program", "VERSION_NAME LUMIVEX");
    const QString edition = QCoreApplication::translate("Program", "EDITION_NAME_FULL");
    const QString bitness = QCoreApplication::translate("Program", "64-Bit");
    QString title = QStringLiteral("%1 %2 %3 %4- %5%6%7%8")
                        .arg(program, edition, QStringLiteral("(") + bitness + QStringLiteral(")"), QString(),
                             QLatin1String(kVersionText), QString(), m_pFamilyLink->CaptionSuffix(), document);
    for (int pass = 0; pass < 5; ++pass)
        title.replace(QStringLiteral("  "), QStringLiteral(" "));
    setWindowTitle(title);
}

// ---------------------------------------------------------------------------------------------------
// Events and closing
// ---------------------------------------------------------------------------------------------------

int HDRMainWindow::askToSaveProject(bool)
{
    // Unsaved work is never thrown away without a word while the engine's ask-to-save switch is on.
    if (!m_pDocument->AsksForSave() || !saveProjectAct || !saveProjectAct->isEnabled())
        return 0;
    HDRMessageBox box(this, QMessageBox::Question, tr("Projekt speichern"),
                      tr("Das aktuelle Projekt wurde verändert. Wollen Sie es vorher speichern?"), tr("Ja"),
                      tr("Nein"));
    QPushButton* cancel = box.addButton(tr("Abbrechen"), QMessageBox::RejectRole);
    box.setEscapeButton(cancel);
    box.SetYesIsStandardButton();
    CDialogAnswerer::ExecMessageBox(&box);
    if (box.clickedButton() == box.m_pYesButton)
        return SaveProjectCommand() ? 0 : -1;
    if (box.clickedButton() == box.m_pNoButton)
        return 0;
    return -1;
}

void HDRMainWindow::closeEvent(QCloseEvent* event)
{
    // A running merge or animation keeps the window and its buffers under its worker threads.
    if (MP_UI_GetAnimMode() == 1 || MP_UI_GetIsCalculatingMode() == 1)
    {
        event->ignore();
        return;
    }
    if (askToSaveProject(false) == -1)
    {
        event->ignore();
        return;
    }
    if (m_pPresetsDockWidget && m_pPresetsDockWidget->isVisible())
        m_pPresetsDockWidget->StopAllPreviews();
    if (m_pPostProcessingDockWidget)
        m_pPostProcessingDockWidget->CollapsiblesToSettings();
    if (showFullscreenAct && showFullscreenAct->isChecked())
        showFullscreenAct->trigger();
    HDRProgressThread::ForcedQuit();
    event->accept();
    m_pLayout->Save();
    QMainWindow::closeEvent(event);
}

void HDRMainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void HDRMainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
}

void HDRMainWindow::exit()
{
    NoteHook("exit");
    close();
}

void HDRMainWindow::createShortcuts()
{
    // The menu entries the registry can bind, found there by their object names.
    const QList<QAction*> menu = {
        newProjectAct,      openProjectAct,       saveProjectAct,          saveProjectAsAct,
        loadImageAct,       loadExposureLatitudeAct, saveResultImageAct,   sendResultImageToAct,
        exitAct,            rawModuleAct,         editExposureLatitudeAct, rawDevelopmentAct,
        restoreDefaultWindowStateAct, propertiesAct, homepageAct,          aboutAct,
        showExifAct,        showHistogramMenuAct, showFullscreenAct,       frameColorAct};
    const HDRShortcutWindow::SZoomShortcuts zoom = HDRShortcutWindow::InstallShortcuts(
        {menu, this, m_pImagePreview, m_pRawModule, m_pAlgorithmBrowser, m_pSelectivePainter}, m_pShortcutWindow);
    zoomInShortcut = zoom.pZoomIn;
    zoomOutShortcut = zoom.pZoomOut;
    zoomActualSizeShortcut = zoom.pActualSize;
}

// ---------------------------------------------------------------------------------------------------
// What the tool-window openers need of the document
// ---------------------------------------------------------------------------------------------------

bool HDRMainWindow::HasPostProcessedResult() const
{
    int width = 0, height = 0;
    return GetActualPPBuffer(&width, &height) && width >= 1 && height >= 1;
}

void HDRMainWindow::ToolResultChanged()
{
    m_pDocument->NoteChange();
    CPostProcessing* current = m_pDocument->CurrentPostProcessing();
    if (IsHDRStage() || !current)
        return;
    current->m_bFullRunPending = true;
    updatePostProcessing(current, m_pPresetsDockWidget ? m_pPresetsDockWidget->GetSelectedPresetGroupBox() : nullptr,
                         false);
}

std::shared_ptr<const CResultFinish> HDRMainWindow::ResultFinish()
{
    // While a tool is open its record is its own (the painter's points at its working pictures): the
    // result keeps the finish of the last ended run.
    if ((m_pSelectivePainter && m_pSelectivePainter->isVisible()) ||
        (m_pStencilPainter && m_pStencilPainter->isVisible()))
        return m_pResultFinish;
    // The dock's retouch switch and the painter's are one state, kept by the painter.
    const bool retouchOn = m_pStencilPainter && m_pStencilPainter->IsStencilsEnabled();
    const quint64 painter = m_pSelectivePainter ? m_pSelectivePainter->Generation() : 0u;
    const quint64 stencil = m_pStencilPainter ? m_pStencilPainter->Generation() : 0u;
    const quint64 key = (painter << 33) ^ (stencil << 1) ^ (retouchOn ? 1u : 0u);
    if (key == m_uiResultFinishKey)
        return m_pResultFinish;
    auto finish = std::make_shared<CResultFinish>();
    if (retouchOn)
        finish->SetStencils(m_pStencilPainter->ResultStencils());
    if (m_pSelectivePainter && m_pSelectivePainter->GetData())
    {
        // The record names the composite pictures at the masks' size: pictures of another size are
        // not read.
        MP_SP_DATA record = *m_pSelectivePainter->GetData();
        const CSePa_ImageContainer* images = m_pSelectivePainter->m_pImageContainer;
        if (!images || !images->IsCreated() ||
            QSize(images->GetSize()) != QSize(record.iMaskWidth, record.iMaskHeight))
            std::fill(std::begin(record.apCompositeImage), std::end(record.apCompositeImage), nullptr);
        if (!finish->SetPainting(record))
            std::printf("HDRMainWindow::ResultFinish() -> No memory for the painted masks: they are left out.\n");
    }
    std::fflush(stdout);
    m_uiResultFinishKey = key;
    const QSize size = m_pDocument->SeriesSize();
    if (finish->HasPainting() && !size.isEmpty() && !finish->PaintingFits(size))
    {
        // The renders leave masks of another shape out; the user is told once for this painting,
        // after the render request that found it.
        const QSize masks = finish->MaskSize();
        QTimer::singleShot(0, this,
                           [this, masks, size]
                           {
                               HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"),
                                                 tr("Die gemalten Masken (%1 x %2) passen nicht zum Bild (%3 x %4) "
                                                    "und werden nicht angewendet.")
                                                     .arg(masks.width())
                                                     .arg(masks.height())
                                                     .arg(size.width())
                                                     .arg(size.height()),
                                                 QString(), tr("Ok"));
                               CDialogAnswerer::ExecMessageBox(&box);
                           });
    }
    m_pResultFinish = finish->IsEmpty() ? nullptr : std::move(finish);
    return m_pResultFinish;
}

void HDRMainWindow::LoadPainterTexture(const STextureEntry& row)
{
    m_pAddOns->LoadTexture(QString::fromStdString(row.fileName), row.slot, row.width, row.height, row.itemSize,
                           row.kind, row.halve ? 1 : 0, row.eightBit ? 1 : 0);
}

void HDRMainWindow::OptionsApplied()
{
    // Without a series the options are only stored.
    if (!Series())
        return;
    AutoDeleteTimeline(false);
    {
        m_pDocument->StopRenders();
        HDRProgressThread progress(1, m_pDocument->ProgressDelay());
        HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "HDR Erzeugung"));
        Series()->HasStateChanged(true);
        Series()->HDR(false, true);
    }
    if (IsHDRStage())
    {
        updateExposureDisplay(true, true, false);
        return;
    }
    m_pGeometryCommands->RebuildPresetPreviews();
}

void HDRMainWindow::OpenBatchBracket(QVector<SExposure> bracket)
{
    // The batch's previews and results were rendered through the result buffer the document's picture
    // shares: the kept document's result is rendered into it again, so that what is shown and saved
    // is the document's own.
    const auto keepDocument = [this]
    {
        if (IsHDRStage() || !m_pDocument->CurrentPostProcessing())
            return;
        m_pDocument->CurrentPostProcessing()->m_bFullRunPending = true;
        updatePostProcessing(m_pDocument->CurrentPostProcessing(),
                             m_pPresetsDockWidget ? m_pPresetsDockWidget->GetSelectedPresetGroupBox() : nullptr, false);
    };
    if (bracket.isEmpty())
    {
        if (Series())
        {
            keepDocument();
            return;
        }
        saveProjectAct->setEnabled(false);
        newProject();
        return;
    }
    if (Series())
    {
        newProject();
        // The user kept the document (cancelled the question whether to save it): the chosen bracket
        // does not mix into it.
        if (Series())
        {
            keepDocument();
            return;
        }
    }
    // The series takes at most its 33 exposures.
    if (!prepareExposureSeries())
        return;
    Series()->AddSeries(bracket);
    if (Series()->m_vecExposures.isEmpty())
    {
        // Nothing could be loaded: no empty series is left behind.
        m_pDocument->ReleaseSeries();
        return;
    }
    postLoad(false, false, false);
}
