// The main window's documents: opening images and brackets from the dialogs, drops and callers, the
// reset to a new document, and the recursive folder copy and removal.
#include "mainwindow/HDRMainWindow.h"
#include "windows/tools/CToolWindowOpeners.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QUrl>

#include <cstdio>

#include "services/CDialogAnswerer.h"
#include "kit/GUIOpacityWidgets.h"
#include "document/CDocument.h"
#include "series/CExposureSeries.h"
#include "exposure/CImageLoader.h"
#include "host/COptions.h"
#include "docks/compare/CCompareDockWidget.h"
#include "windows/crop/CCropWindow.h"
#include "windows/geometry/CGeometryPainter.h"
#include "windows/raw/CRawModule.h"
#include "windows/selectivepainter/CSelectivePainter.h"
#include "windows/viewers/CSequencePlayer.h"
#include "windows/stencil/CStencilPainter.h"
#include "windows/info/HDRAboutWindow.h"
#include "windows/browser/HDRAlgorithmBrowser.h"
#include "kit/HDRDockWidget.h"
#include "docks/HDRExifDockwidget.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "docks/exposure/HDRExposureDockWidget.h"
#include "windows/info/HDRGradientWindow.h"
#include "preview/HDRImagePreview.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "windows/options/HDROptionsWindow.h"
#include "windows/viewers/HDRPanoramaView.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "kit/HDRProgressThread.h"
#include "windows/rawdev/HDRRAWDevelopmentWindow.h"
#include "windows/info/HDRRawformatWindow.h"
#include "mainwindow/HDRShortcutWindow.h"
#include "services/HDRStatistic.h"
#include "docks/HDRTimelineDockWidget.h"
#include "host/IHostServices.h"
#include "MP_calc.h"

namespace
{
// Used both for the text of the notice and for cutting the list in loadExposureLatitude, so the
// number the user reads is the number loaded.
constexpr int kMaxBracketImages = 33;
// One key serves the image dialogs and the preset dialog, so a folder remembered by one of them is
// offered by the others, too, unless the options set a folder of their own.
const QString kDialogPathKey = QStringLiteral("lastDialogPath");
const QString kBoxStyle = QStringLiteral("QPushButton{min-width:50px; min-height: 20px}");

// The options' default folder of a kind (1 brackets, 2 single images); empty when none is set.
QString OptionsFolder(HDROptionsWindow* options, int index)
{
    // An index outside the path range and a missing options window both give an empty string,
    // which the callers read as no default folder. The cast below relies on this range test.
    if (!options || index < 0 || index >= HDROptionsWindow::ePathCount)
        return QString();
    return options->GetPath(static_cast<HDROptionsWindow::EPaths>(index));
}
} // namespace

void HDRMainWindow::CountDocumentUsage(const char* name, int value)
{
    // A value goes to exactly one receiver: the window's own statistic if it exists, otherwise the
    // host services. Sending it to both could count it twice.
    if (m_pHDRStatistic)
        m_pHDRStatistic->HandleValue(QLatin1String(name), value);
    else
        HostServices()->HandleStatistic(QLatin1String(name), value);
}

QString HDRMainWindow::OpenDialogFolder(int optionsIndex) const
{
    // The folder is settled in three steps: the options' default wins, then the remembered folder,
    // then the system's pictures folder when both are empty.
    QString folder = pathfromFolderSettings(kDialogPathKey);
    const QString fromOptions = OptionsFolder(m_pOptionsWindow, optionsIndex);
    if (!fromOptions.isEmpty())
        folder = fromOptions;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return folder;
}

QString HDRMainWindow::PresetDialogFolder() const
{
    // The remembered folder, replaced by the options' presets folder when that is set.
    QString folder = pathfromFolderSettings(kDialogPathKey);
    if (m_pOptionsWindow)
    {
        const QString presets = m_pOptionsWindow->GetPath(HDROptionsWindow::ePathPresets);
        if (!presets.isEmpty())
            folder = presets;
    }
    // Unlike OpenDialogFolder there is no step to the pictures folder here, so the answer may be
    // empty.
    return folder;
}

void HDRMainWindow::CountPresetUsage(const QString& key)
{
    // Preset counts have no host fallback as CountDocumentUsage has: without the statistic object
    // they are dropped.
    if (m_pHDRStatistic)
        m_pHDRStatistic->HandleValue(key, 1);
}

void HDRMainWindow::RememberDialogFolder(int optionsIndex, const QString& chosenFile)
{
    // A default folder of the options wins every time: the chosen one is not remembered then.
    if (OptionsFolder(m_pOptionsWindow, optionsIndex).isEmpty())
        pathToFolderSettings(chosenFile, kDialogPathKey, true);
}

// --- Opening ---------------------------------------------------------------------------------------

void HDRMainWindow::loadImage()
{
    // The empty path is what makes the full overload open its dialog.
    loadImage(QString(), true);
}

void HDRMainWindow::loadImage(QString FilePath)
{
    loadImage(FilePath, true);
}

void HDRMainWindow::loadImage(QString FilePath, bool bForceNewProject)
{
    NoteHook("loadImage");
    std::printf("loadImage: %d\n", bForceNewProject ? 1 : 0);
    std::fflush(stdout);
    // The open document stays until a file is chosen: the bracket road closes it only once the new
    // images have passed their check.
    if (FilePath.isEmpty())
    {
        // A single file is asked for here, with index 2 for the folder. RememberDialogFolder below
        // must get the same index, because it decides by that kind's default folder whether the
        // choice is stored.
        CDialogAnswerer::SFileDialogRequest request;
        request.eKind = CDialogAnswerer::eOpenFile;
        request.sCaption = tr("lumivex halvero Einzelbild laden");
        request.sFolder = OpenDialogFolder(2);
        request.sFilter = m_sOpenFileFilter;
        const QStringList chosen = CDialogAnswerer::RunFileDialog(this, request);
        if (chosen.isEmpty() || chosen.first().isEmpty())
            return;
        FilePath = chosen.first();
        RememberDialogFolder(2, FilePath);
    }
    // A project file chosen here is opened as a project, as a dropped one is; the image check would
    // only call it no image.
    if (FilePath.endsWith(CProjectFile::Extension()))
    {
        openProject(FilePath);
        return;
    }
    // Reached only for a path that is not a project, whether it came from the dialog or a caller.
    // It counts the request, before the file has been checked as an image.
    CountDocumentUsage("m_iSingleImagesLoaded");
    // A single image takes the bracket road as a list of one, so the check, the closing of the
    // open document and the loading exist only once.
    loadExposureLatitude(QStringList{FilePath}, bForceNewProject);
}

void HDRMainWindow::loadExposureLatitude()
{
    loadExposureLatitude(QStringList(), true);
}

void HDRMainWindow::loadExposureLatitude(QStringList FilePaths)
{
    loadExposureLatitude(FilePaths, true);
}

void HDRMainWindow::loadExposureLatitude(QStringList FilePaths, bool bForceNewProject)
{
    NoteHook("loadExposureLatitude");
    // The open document is closed only when new images are really there: a cancelled dialog or a
    // list without a single readable image leaves it as it was.
    if (FilePaths.isEmpty())
    {
        CDialogAnswerer::SFileDialogRequest request;
        request.eKind = CDialogAnswerer::eOpenFiles;
        request.sCaption = tr("Belichtungsreihe laden");
        request.sFolder = OpenDialogFolder(1);
        request.sFilter = m_sOpenFileFilter;
        FilePaths = CDialogAnswerer::RunFileDialog(this, request);
        // Empty entries are removed before the list is counted, so a dialog answer made up only of
        // empty strings is treated as cancelled.
        FilePaths.removeAll(QString());
        if (!FilePaths.isEmpty())
        {
            RememberDialogFolder(1, FilePaths.first());
            // Only lists chosen in this dialog are counted here; dropEvent counts its own before
            // it calls, and counting both would double them. The numbers are taken before the
            // limit below, so 40 chosen files count as 40.
            CountDocumentUsage("m_iExposureSeriesLoaded");
            CountDocumentUsage("m_iExposureSeriesImagesLoaded", static_cast<int>(FilePaths.size()));
            CountDocumentUsage("m_iSeriesHighestImageAmount", static_cast<int>(FilePaths.size()));
        }
    }
    if (FilePaths.isEmpty())
        return;
    // Too many images are not refused: after the notice the first 33 are kept in their order. Of
    // 40 paths the last 7 are dropped, before the loader opens anything.
    if (FilePaths.size() > kMaxBracketImages)
    {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Hinweis"),
                          tr("Es können maximal %n Bilder geladen werden.", nullptr, kMaxBracketImages), QString(),
                          tr("Ok"));
        box.setStyleSheet(kBoxStyle);
        CDialogAnswerer::ExecMessageBox(&box);
        FilePaths = FilePaths.mid(0, kMaxBracketImages);
    }

    QVector<SExposure> requests;
    {
        // The inner braces end the progress display and the loader before newProject below may ask
        // about saving, so neither is still alive during that question.
        HDRProgressThread progress(1, 1000);
        CImageLoader loader;
        for (const QString& path : FilePaths)
            loader.Enqueue(path, false);
        loader.Load();
        for (int i = 0; i < FilePaths.size(); ++i)
        {
            // The flags are read by the order in which the paths were queued, so the queue must
            // not skip an entry. A missing flag counts as no image. With three paths and the flags
            // true, false, true, the first and third become requests.
            if (i < loader.m_vecIsImage.size() && loader.m_vecIsImage[i])
            {
                SExposure request;
                request.strFilePath = FilePaths[i];
                requests << request;
            }
        }
    }
    if (requests.isEmpty())
        return;
    // With no series open, newProject is not called at all. If it returns false because the user
    // cancelled the save question, nothing is loaded and the open series stays.
    if (bForceNewProject && Series() && !newProject())
        return;
    loadExposureLatitudeVecSExp(requests, bForceNewProject);
}

void HDRMainWindow::loadExposureLatitudeVecSExp(QVector<SExposure>& vSExp)
{
    loadExposureLatitudeVecSExp(vSExp, true);
}

// The flag is unnamed because it has no effect here: closing the old document has been settled by
// the caller, and both overloads behave the same.
void HDRMainWindow::loadExposureLatitudeVecSExp(QVector<SExposure>& vSExp, bool)
{
    // Without a prepared series the window goes back to the state of a new document, so no
    // half-prepared one stays on show.
    if (!prepareExposureSeries())
    {
        newProject();
        return;
    }
    // Three categories belong to the load itself and one more is added for each step after it, so
    // 4 later steps give 7. The number is stored as well as passed on, so that both places count
    // alike.
    const quint32 categories = 3 + AfterLoadStepCount();
    m_uiLastLoadCategories = categories;
    // A failed load leaves no exposure selected and skips both the usage count and postLoad, which
    // are meant for loaded images.
    if (!m_pDocument->AddImages(vSExp, categories))
    {
        m_pSelectedExposure = nullptr;
        return;
    }
    // The name is built from the image type, so type 0 counts under m_iRawDevMotiv0. The byte
    // array is a named local because constData() points into it and must stay valid during the
    // call.
    const QByteArray motive = "m_iRawDevMotiv" + QByteArray::number(RawDevelopmentImageType());
    CountDocumentUsage(motive.constData());
    postLoad(false, false, false);
}

int HDRMainWindow::RawDevelopmentImageType() const
{
    // The RAW development window's image type (0 none, 1..9); none until the window keeps one.
    return 0;
}

void HDRMainWindow::rawDevelopment()
{
    NoteHook("rawDevelopment");
    bool accepted = false;
    if (m_pRAWDevelopmentWindow)
    {
        // The dialog object is reused. Without this reset an Accepted from an earlier run could be
        // read again after the window is closed without a new answer.
        m_pRAWDevelopmentWindow->setResult(QDialog::Rejected);
        CToolWindowOpeners::RunModal(m_pRAWDevelopmentWindow);
        accepted = m_pRAWDevelopmentWindow->result() == QDialog::Accepted;
    }
    m_bRawDevelopmentAccepted = accepted;
    std::printf("rawDevelopment: %d\n", accepted ? 1 : 0);
    std::fflush(stdout);
}

void HDRMainWindow::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    // A drop without URLs is ignored before anything is accepted, so Qt can treat it as not
    // handled by this window.
    if (!data || !data->hasUrls())
    {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    pushToFront();
    QStringList paths;
    for (const QUrl& url : data->urls())
        paths << url.toLocalFile();
    if (paths.size() == 1)
    {
        const QString& path = paths.first();
        // The project test comes first, so a project never reaches the image check. The comparison
        // is case-sensitive: the same extension written in other case goes on to the folder and
        // image tests.
        if (path.endsWith(QStringLiteral(".lumivexProject"), Qt::CaseSensitive))
        {
            CountDocumentUsage("m_iDragDropLoadProject");
            openProject(path);
        }
        // An empty path (a URL that names no local file) is the working folder to QDir: a folder too.
        else if (QDir(path).exists())
        {
            CountDocumentUsage("m_iDragDropLoadFolder");
            HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"),
                              tr("Bilder oder Projedateien laden."), QString(), tr("Ok"));
            box.setStyleSheet(kBoxStyle);
            CDialogAnswerer::ExecMessageBox(&box);
        }
        else
        {
            CountDocumentUsage("m_iDragDropLoadImage");
            loadImage(path, true);
        }
        return;
    }
    // Several dropped items are taken as one bracket without looking at their kinds. Folders or
    // projects among them are left to the image check in loadExposureLatitude, and the counts are
    // those of the dropped items, not of the images loaded.
    CountDocumentUsage("m_iDragDropLoadSeries");
    CountDocumentUsage("m_iExposureSeriesImagesLoaded", static_cast<int>(paths.size()));
    CountDocumentUsage("m_iSeriesHighestImageAmount", static_cast<int>(paths.size()));
    loadExposureLatitude(paths, true);
}

// --- New document ----------------------------------------------------------------------------------

bool HDRMainWindow::newProject()
{
    // Returns false only when the user cancels the save question; the series is then still open,
    // though the tool windows have been closed already. Callers must not load anything new after
    // false. The order below is: close windows, ask, release the series, then reset docks and
    // actions.
    NoteHook("newProject");
    const double start = MP_UI_GetActualTime();

    // Tool windows close under control; a hidden one is left alone.
    auto closeControlled = [](QWidget* window)
    {
        // A null pointer fails both casts and the last test, so the list below may hold windows
        // that were not created.
        if (auto* dialog = qobject_cast<GUI::CDialog*>(window))
            dialog->CloseControlled();
        else if (auto* browser = qobject_cast<HDRAlgorithmBrowser*>(window))
        {
            // Its caller reads -2 and applies nothing.
            if (browser->isVisible())
                browser->CloseControlled();
        }
        else if (window && window->isVisible())
            window->close();
    };
    // The element type is written out because the pointers have different classes, from which no
    // common type could be deduced.
    for (QWidget* window : std::initializer_list<QWidget*>{
             m_pPanoramaView, m_pAboutWindow, m_pShortcutWindow, m_pRawformatWindow, m_pGradientWindow,
             m_pOptionsWindow, m_pAlgorithmBrowser, m_pRawModule, m_pSequencePlayer, m_pCropWindow,
             m_pCropWindowES, m_pStencilPainter, m_pGeometryPainter, m_pSelectivePainter})
        closeControlled(window);
    if (m_pPanoramaView)
        m_pPanoramaView->resetClicked();
    // trigger() runs the action's handler as a click would, whereas setChecked(false) would not
    // emit triggered. The checked test is needed because triggering an unchecked action would turn
    // fullscreen on.
    if (showFullscreenAct && showFullscreenAct->isChecked())
        showFullscreenAct->trigger();

    // Without a series there is nothing to save or reset, and the caller may go on; the tool
    // windows above are closed even then.
    if (!Series())
        return true;

    HostServices()->SetLuminanceRGBBySliderValues();
    m_pDocument->SetHDRStageView(false);
    if (m_pHDROperatorDock)
        m_pHDROperatorDock->SetDeGhostValuesFromRAWDevelopment();

    // The question is put only if the document wants it and saving is possible at present. Of its
    // answers only -1 stops the reset; it has to come before ReleaseSeries, after which there
    // would be nothing left to save.
    if (m_pDocument->AsksForSave() && saveProjectAct && saveProjectAct->isEnabled() &&
        askToSaveProject(true) == -1)
        return false;

    // Tile previews read the series: they stop before it goes.
    if (m_pPresetsDockWidget && m_pPresetsDockWidget->isVisible())
        m_pPresetsDockWidget->StopAllPreviews();

    m_pDocument->SetExample(false);
    {
        // The strings are cleared under one lock, so another thread that takes the mutex sees
        // either all the old values or all empty ones. The braces release it before
        // SetImportApplication runs.
        QMutexLocker lock(&m_hostValuesMutex);
        m_strSourcePath.clear();
        m_strPluginType.clear();
        m_strExportPath.clear();
        m_strExportImage.clear();
        m_strSourceApplication.clear();
    }
    // No host application is attached.
    SetImportApplication(QStringLiteral("none"));
    // FitToScreenOnFirstCalculation uses this up once, so the next document is fitted to the
    // window and later calculations leave the zoom alone.
    m_bFitToScreenPending = true;

    ClearAllSelectedExposureDockStates();
    // The EXIF dock keeps a record of the shown exposure: it forgets it before the exposure goes.
    if (m_pExifDock)
        m_pExifDock->ForgetExposure();
    m_pDocument->ReleaseSeries();
    // Both are plain pointers to exposures of the released series. They are reset at once, before
    // the display update below and anything it calls could follow them.
    m_pSelectedExposure = nullptr;
    m_pDisplayedExposure = nullptr;
    // The last document's masks would otherwise be saved with the next project.
    if (m_pSelectivePainter)
        m_pSelectivePainter->Clear();

    editExposureLatitude();
    // Called after the release so that it finds no series and takes its empty branch, which clears
    // the preview and disables the document actions.
    updateExposureDisplay(false, true, false);
    hideAllSubWindows();

    MP_ClearBuffer();
    COptions::getInstance()->init();

    if (m_pImagePreview)
        m_pImagePreview->SetInitialButtonState();
    if (frameColorAct)
        frameColorAct->setEnabled(false);

    const double presetsStart = MP_UI_GetActualTime();
    if (m_pPresetsDockWidget)
    {
        m_pPresetsDockWidget->ResetAllPresets();
        m_pPresetsDockWidget->ClearAllPreviews();
    }
    std::printf("m_pPresetsDockWidget->ResetAllPresets() -> %d ms\n",
                static_cast<int>(MP_UI_CalcTimeDifference(presetsStart)));
    std::fflush(stdout);

    if (m_pPostProcessingDockWidget)
    {
        m_pPostProcessingDockWidget->ResetAllFilterButtons();
        m_pPostProcessingDockWidget->ResetRadarLabel();
        m_pPostProcessingDockWidget->ClearRadarLabel();
    }

    // Read once for both docks, so the merge preset and the exposure preset are reset together or
    // not at all. Without the options window or its check box the presets in use are kept.
    const bool resetAlgorithms = m_pOptionsWindow && m_pOptionsWindow->m_pResetHDRAlgorithmsCheckBox &&
                                 m_pOptionsWindow->m_pResetHDRAlgorithmsCheckBox->isChecked();
    if (m_pHDROperatorDock)
    {
        if (resetAlgorithms)
            m_pHDROperatorDock->ResetPreset();
        // The depth map controls are reset for each new document, whatever the check box says.
        m_pHDROperatorDock->SetDepthmapGroupboxVisible(false);
        m_pHDROperatorDock->ResetDepthmapControls();
    }
    if (resetAlgorithms && m_pExposureSeriesDock)
        m_pExposureSeriesDock->ResetPresetToIndex(1);

    if (m_pExifDock)
        m_pExifDock->ShowDefaultCategories();
    if (m_pCompareDock)
        m_pCompareDock->Reset();
    if (m_pSequencePlayer)
        m_pSequencePlayer->Clear();
    if (m_pStencilPainter)
        m_pStencilPainter->Clear();
    for (CCropWindow* crop : {m_pCropWindow, m_pCropWindowES})
        if (crop)
            crop->Reset();
    if (m_pTimelineDock)
        m_pTimelineDock->Reset();

    // The save question above also looks at saveProjectAct, so with it disabled the next
    // newProject does not ask until something enables saving again.
    for (QAction* action : {saveProjectAct, saveProjectAsAct})
        if (action)
            action->setEnabled(false);
    m_pDocument->SetProjectPath(QString());
    setUndoLevel(-1);
    m_pDocument->SetChangeCount(0);
    for (QAction* action : {setUndoAct, getUndoAct, timelineAct})
        if (action)
            action->setEnabled(false);

    setupToolBar(false);
    updateDockWidgets(eDockNone);

    // The two info docks change places: the document's one is hidden and the start one shown. Both
    // get the start text, so no text of the closed document remains in the hidden dock.
    if (m_pInfoDockWidget)
    {
        m_pInfoDockWidget->EnableFixedSize(false);
        m_pInfoDockWidget->hide();
        m_pInfoDockWidget->UpdateText(m_sStartText);
    }
    if (showInfoAct)
        showInfoAct->setEnabled(false);
    if (m_pInfoDockWidgetStart)
    {
        m_pInfoDockWidgetStart->UpdateText(m_sStartText);
        m_pInfoDockWidgetStart->show();
    }
    updateWindowTitle();

    if (MP_UI_GetShowExexcuteKernelOutput())
    {
        // The time runs from the top of the method, so it includes any wait for the user's answer
        // to the save question.
        std::printf("newProject() - %d ms\n", static_cast<int>(MP_UI_CalcTimeDifference(start)));
        std::fflush(stdout);
    }
    return true;
}
