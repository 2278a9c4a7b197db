// The main window's layout and life: the working stage, the panel toggles, the hidden interface, the
// factory layout, "window.ini", the title, the application-wide event filter and closing.
#include "mainwindow/HDRMainWindow.h"
#include "document/CDocument.h"

#include <cstdio>

#include "services/CDialogAnswerer.h"
#include "kit/CShortcutHelper.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/GUIOpacityWidgets.h"
#include "kit/HDRDockWidget.h"
#include "kit/HDRMessageBox.h"
#include "kit/HDRProgressThread.h"
#include "services/HDRVersion.h"
#include "io/CTextureLoader.h"
#include "io/CTextureTable.h"
#include "project/IProject.h"
#include "MP_calc.h"
#include "runtime/MP_enginelock.h"

#include "docks/compare/CCompareDockWidget.h"
#include "windows/raw/CRawModule.h"
#include "windows/selectivepainter/CSelectivePainter.h"
#include "windows/viewers/CSequencePlayer.h"
#include "windows/info/HDRAboutWindow.h"
#include "windows/browser/HDRPresetCombineWindow.h"
#include "windows/info/HDRBenchmarkWindow.h"
#include "windows/viewers/HDRPanoramaView.h"
#include "windows/info/HDRRawformatWindow.h"
#include "windows/info/HDRStatisticWindow.h"
#include "windows/browser/HDRAlgorithmBrowser.h"
#include "windows/batch/HDRBatchWindow.h"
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

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>
#include <QCoreApplication>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>

#include "mainwindow/CAddOnManager.h"
#include "mainwindow/HDRFamilyLink.h"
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
// Panel toggles
// ---------------------------------------------------------------------------------------------------

void HDRMainWindow::showExifClicked()
{
    NoteHook("showExifClicked");
    if (m_pWindowState->ShowExif())
        CountUsage("m_iExifViewed");
}

void HDRMainWindow::showHistogramClicked()
{
    NoteHook("showHistogramClicked");
    m_pWindowState->ShowHistogramFrom(qobject_cast<QAction*>(sender()));
}

void HDRMainWindow::OnCompareWindowAct()
{
    NoteHook("OnCompareWindowAct");
    m_pWindowState->ShowCompare();
}

void HDRMainWindow::OnTimelineWindowAct()
{
    NoteHook("OnTimelineWindowAct");
    m_pWindowState->ShowTimeline();
}

void HDRMainWindow::exifDockClosed()
{
    NoteHook("exifDockClosed");
    m_pWindowState->ExifClosed();
}

void HDRMainWindow::histogramDockClosed()
{
    NoteHook("histogramDockClosed");
    m_pWindowState->HistogramClosed();
}

void HDRMainWindow::OnCompareWindowClosed()
{
    NoteHook("OnCompareWindowClosed");
    m_pWindowState->CompareClosed();
}

void HDRMainWindow::OnTimelineWindowClosed()
{
    NoteHook("OnTimelineWindowClosed");
    m_pWindowState->TimelineClosed();
}

// ---------------------------------------------------------------------------------------------------
// Hidden interface
// ---------------------------------------------------------------------------------------------------

void HDRMainWindow::SetFullscreenTo(bool on)
{
    if (!showFullscreenAct)
        return;
    showFullscreenAct->setChecked(on);
    showFullscreenClicked();
}

bool HDRMainWindow::IsFullscreen() const
{
    return showFullscreenAct && showFullscreenAct->isChecked();
}

void HDRMainWindow::showFullscreenClicked()
{
    NoteHook("showFullscreenClicked");
    m_pWindowState->ApplyFullscreen();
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
    else if (const CExposureSeries* series = Series())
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

bool HDRMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type())
    {
    case QEvent::ToolTip:
        if (m_pOptionsWindow && m_pOptionsWindow->m_pToolTipsCheckBox &&
            m_pOptionsWindow->m_pToolTipsCheckBox->checkState() != Qt::Checked)
            return true;
        break;
    case QEvent::Wheel:
        if (qobject_cast<QComboBox*>(watched) && !qobject_cast<GUI::CComboBox*>(watched))
        {
            std::printf("HDRMainWindow::eventFilter() -> Wheel event of a 'QComboBox' caught.\n");
            std::fflush(stdout);
            return true;
        }
        break;
    default:
        break;
    }
    if (IsFullscreen() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        SetFullscreenTo(false);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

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

// ---------------------------------------------------------------------------------------------------
// Shortcuts
// ---------------------------------------------------------------------------------------------------

namespace
{
QString& ShortcutFileSlot()
{
    static QString path;
    return path;
}
} // namespace

void HDRMainWindow::SetShortcutFile(const QString& path)
{
    ShortcutFileSlot() = path;
}

QString HDRMainWindow::ShortcutFile()
{
    if (!ShortcutFileSlot().isEmpty())
        return ShortcutFileSlot();
    QString folder = QCoreApplication::applicationDirPath();
    folder = folder.left(folder.lastIndexOf(QLatin1Char('/')));
    return folder + QStringLiteral("/settings/shortcuts.ini");
}

void HDRMainWindow::setShortcut(QAction* action, const QString& name)
{
    const QKeySequence sequence = m_pShortcutHelper->GetShortcut(name, 0);
    if (!sequence.isEmpty())
        action->setShortcut(sequence);
}

void HDRMainWindow::createShortcuts()
{
    m_pShortcutHelper = new CShortcutHelper(ShortcutFile());
    m_pShortcutHelper->SetCategory(QStringLiteral("Menu"));
    const std::pair<QAction*, const char*> menu[] = {
        {newProjectAct, "newProjectAct"},
        {openProjectAct, "openProjectAct"},
        {saveProjectAct, "saveProjectAct"},
        {saveProjectAsAct, "saveProjectAsAct"},
        {loadImageAct, "loadImageAct"},
        {loadExposureLatitudeAct, "loadExposureLatitudeAct"},
        {saveResultImageAct, "saveResultImageAct"},
        {sendResultImageToAct, "sendResultImageToAct"},
        {exitAct, "exitAct"},
        {rawModuleAct, "rawModuleAct"},
        {editExposureLatitudeAct, "editExposureLatitudeAct"},
        {rawDevelopmentAct, "rawDevelopmentAct"},
        {restoreDefaultWindowStateAct, "restoreDefaultWindowStateAct"},
        {propertiesAct, "propertiesAct"},
        {homepageAct, "homepageAct"},
        {aboutAct, "aboutAct"},
        {showExifAct, "showExifAct"},
        {showHistogramMenuAct, "showHistogramMenuAct"},
        {showFullscreenAct, "showFullscreenAct"},
        {frameColorAct, "frameColorAct"},
    };
    for (const auto& [action, name] : menu)
        setShortcut(action, QLatin1String(name));

    m_pShortcutHelper->SetCategory(QStringLiteral("PaintToolBar"));
    m_pShortcutHelper->SetCategory(QStringLiteral("Other"));
    zoomInShortcut = m_pShortcutHelper->CreateShortcut(this, QStringLiteral("zoomIn"), 0);
    zoomOutShortcut = m_pShortcutHelper->CreateShortcut(this, QStringLiteral("zoomOut"), 0);
    zoomActualSizeShortcut = m_pShortcutHelper->CreateShortcut(this, QStringLiteral("zoomActualSize"), 0);
    if (zoomInShortcut)
        connect(zoomInShortcut, &QShortcut::activated, m_pImagePreview, &HDRImagePreview::zoomInClicked);
    if (zoomOutShortcut)
        connect(zoomOutShortcut, &QShortcut::activated, m_pImagePreview, &HDRImagePreview::zoomOutClicked);
    if (zoomActualSizeShortcut)
        connect(zoomActualSizeShortcut, &QShortcut::activated, m_pImagePreview,
                &HDRImagePreview::actualSizeClicked);

    if (m_pRawModule)
        m_pRawModule->CreateShortcuts(m_pShortcutHelper);
    if (m_pAlgorithmBrowser)
        m_pAlgorithmBrowser->CreateShortcuts(m_pShortcutHelper);
    if (m_pSelectivePainter)
        m_pSelectivePainter->CreateShortcuts(m_pShortcutHelper);
    // The page is built from the registry's records, which go with it.
    if (m_pShortcutWindow)
        m_pShortcutWindow->CreateText(m_pShortcutHelper);

    delete m_pShortcutHelper;
    m_pShortcutHelper = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Tool-window openers
// ---------------------------------------------------------------------------------------------------

namespace
{
HDRMainWindow::ModalRunner& ModalRunnerSlot()
{
    static HDRMainWindow::ModalRunner runner;
    return runner;
}
} // namespace

void HDRMainWindow::SetModalRunner(ModalRunner runner)
{
    ModalRunnerSlot() = std::move(runner);
}

void HDRMainWindow::RunModal(QDialog* window, bool viaShow)
{
    if (!window)
        return;
    if (const ModalRunner& runner = ModalRunnerSlot())
    {
        runner(window);
        return;
    }
    if (viaShow)
        static_cast<GUI::CDialog*>(window)->Show();
    else
        window->exec();
}

void HDRMainWindow::PausePresetPreviews()
{
    if (m_pPresetsDockWidget && m_pPresetsDockWidget->isVisible())
        m_pPresetsDockWidget->StopAllPreviews();
}

void HDRMainWindow::ResumePresetPreviews()
{
    if (m_pPresetsDockWidget && m_pPresetsDockWidget->isVisible())
        m_pPresetsDockWidget->CreateAllPreviews(true);
}

void HDRMainWindow::about()
{
    NoteHook("about");
    CountUsage("m_iAboutOpened");
    RunModal(m_pAboutWindow);
}

void HDRMainWindow::panoramaView()
{
    NoteHook("panoramaView");
    CountUsage("m_iPanoramaViewerOpened");
    PausePresetPreviews();
    RunModal(m_pPanoramaView);
    ResumePresetPreviews();
}

void HDRMainWindow::sequencePlayer()
{
    NoteHook("sequencePlayer");
    CountUsage("m_iSequencePlayerOpened");
    PausePresetPreviews();
    RunModal(m_pSequencePlayer, true);
    ResumePresetPreviews();
}

void HDRMainWindow::benchmark()
{
    NoteHook("benchmark");
    CountUsage("m_iBenchmarkOpened");
    RunModal(m_pBenchmarkWindow);
}

void HDRMainWindow::statistic()
{
    NoteHook("statistic");
    RunModal(m_pStatisticWindow);
}

void HDRMainWindow::shortcut()
{
    NoteHook("shortcut");
    RunModal(m_pShortcutWindow);
}

void HDRMainWindow::rawformat()
{
    NoteHook("rawformat");
    RunModal(m_pRawformatWindow);
}

void HDRMainWindow::rawModule()
{
    NoteHook("rawModule");
    // The undo point comes first, so that a cancelled window still leaves it.
    if (m_pOptionsWindow && m_pOptionsWindow->m_pAutoUndoBeforeRawCheckBox &&
        m_pOptionsWindow->m_pAutoUndoBeforeRawCheckBox->isChecked())
        setUndo();
    CountUsage("m_iRawWindowOpened");
    {
        // The scratch buffer is shared: never freed beneath another thread's running operation.
        MP::EngineLock lock;
        MP_ClearBuffer();
    }
    PausePresetPreviews();
    // The window's own Show prepares its parts and hands an applied record to UpdateRAWAdjust.
    if (ModalRunnerSlot() || !m_pRawModule)
        RunModal(m_pRawModule, true);
    else
        m_pRawModule->Show();
    ResumePresetPreviews();
}

void HDRMainWindow::selectivePainter()
{
    NoteHook("selectivePainter");
    if (!m_pSelectivePainter)
        return;
    int width = 0, height = 0;
    if (!GetActualPPBuffer(&width, &height) || width < 1 || height < 1)
    {
        HDRMessageBox box(this, QMessageBox::Information, tr("Selective Painter Window"),
                          tr("Der Selective Painter malt Masken über das Ergebnis der Nachbearbeitung. "
                             "Bitte zuerst ein Bild nachbearbeiten."),
                          QString(), tr("Ok"));
        CDialogAnswerer::ExecMessageBox(&box);
        return;
    }
    if (!m_bSelectivePainterTexturesLoaded)
    {
        // The painter's own textures, after the start-up load of the table.
        TextureLoader::WaitForLoad();
        for (const STextureEntry& row : TextureTable::PainterRows())
        {
            TextureLoader::MarkNeeded(row.slot, row.slot);
            m_pAddOns->LoadTexture(QString::fromStdString(row.fileName), row.slot, row.width, row.height, row.itemSize,
                        row.kind, row.halve ? 1 : 0, row.eightBit ? 1 : 0);
        }
        m_bSelectivePainterTexturesLoaded = true;
    }
    if (ModalRunnerSlot())
        RunModal(m_pSelectivePainter, true);
    else
        m_pSelectivePainter->Show();
}

void HDRMainWindow::properties()
{
    NoteHook("properties");
    CountUsage("m_iOptionsOpened");
    RunModal(m_pOptionsWindow);
    // Without a series, or closed without applying, the options are only stored.
    if (!Series() || !m_pOptionsWindow || !m_pOptionsWindow->m_bApplied)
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

void HDRMainWindow::presetCombineClicked()
{
    NoteHook("presetCombineClicked");
    // The preset tiles' timer stays stopped while the combiner renders its own previews.
    RunModal(m_pPresetCombineWindow);
}

void HDRMainWindow::exposureSeriesBrowse()
{
    NoteHook("exposureSeriesBrowse");
    RunBatchWindow(1, 0, "m_iImageBrowserOpened", false);
}

void HDRMainWindow::batchProcessing()
{
    NoteHook("batchProcessing");
    RunBatchWindow(0, 0, "m_iBatchProcessingOpened", true);
}

void HDRMainWindow::batchProcessingHDR32()
{
    NoteHook("batchProcessingHDR32");
    RunBatchWindow(0, 1, "m_iBatchProcessingOpened", true);
}

void HDRMainWindow::RunBatchWindow(int windowMode, int hdrMode, const char* usageKey, bool rawDevelopmentFirst)
{
    // The open document stays open beside the batch window: it goes only when the user opens another
    // bracket from there, and is asked then whether to save it.
    CountUsage(usageKey);
    if (!m_pBatchWindow)
        return;
    // The batch loads its RAW files with the development settings chosen first.
    if (rawDevelopmentFirst)
        rawDevelopment();
    m_pBatchWindow->setWindowMode(windowMode);
    m_pBatchWindow->setHDRMode(hdrMode);
    RunModal(m_pBatchWindow);
    {
        // The scratch buffer is shared: never freed beneath another thread's running operation.
        MP::EngineLock lock;
        MP_ClearBuffer();
    }
    QVector<SExposure> bracket = m_pBatchWindow->m_SeriesToOpen;
    if (bracket.isEmpty())
    {
        for (const QString& path : m_pBatchWindow->m_SelectedPaths)
        {
            SExposure entry;
            entry.strFilePath = path;
            bracket << entry;
        }
    }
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
