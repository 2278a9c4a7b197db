/*
 * Builds the editor's main window and ties its docks, tool windows and command objects to one
 * shared CDocument. The constructor fixes the order: globals and host services, then the document
 * with the commands that work on it, then actions, docks and windows, and last the SetParts calls
 * that hand the finished pieces to the commands. Changes made in a dock go to the document as
 * signals, and the document's own signals, connected in ConnectDocument, bring pictures,
 * histograms, title and undo level back to the window. Start messages and a recovery project are
 * handled only once all of this stands. The destructor cuts the outside references first, because
 * Qt deletes the child objects after its body has run. Many of the remaining methods are thin
 * forwards to the object that owns the work.
 */
#include "mainwindow/HDRMainWindow.h"

#include <QStatusBar>

#include <cstdio>

#include "settings/SafeFiles.h"
#include "settings/SettingsFiles.h"
#include "host/CAppPaths.h"
#include "services/CDialogAnswerer.h"
#include "mainwindow/CAddOnManager.h"
#include "mainwindow/CEditorHostServices.h"
#include "mainwindow/CRenderPresenter.h"
#include "mainwindow/family/HDRFamilyLink.h"
#include "mainwindow/HDRWindowLayout.h"
#include "mainwindow/HDRWindowState.h"
#include "windows/tools/CToolWindowOpeners.h"
#include "services/HDRStatistic.h"
#include "series/CExposureSeries.h"
#include "kit/CInputFilter.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/support/HDRCursor.h"
#include "kit/HDRDockWidget.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "settings/CDocumentSettings.h"
#include "theme/HDRTheme.h"
#include "theme/HDRThemeChooser.h"
#include "theme/HDRThemeSettings.h"
#include "MP_calc.h"
#include "opencl/openclmanager.h"

#include "docks/compare/CCompareDockWidget.h"
#include "windows/crop/CCropWindow.h"
#include "windows/crop/CSeriesCropCommands.h"
#include "windows/geometry/CSeriesGeometryCommands.h"
#include "windows/save/CResultSaveCommands.h"
#include "windows/save/CSendToCommands.h"
#include "windows/save/SFileFilters.h"
#include "io/CResultWriter.h"
#include "windows/geometry/CGeometryPainter.h"
#include "windows/raw/CRawModule.h"
#include "windows/viewers/CSequencePlayer.h"
#include "windows/stencil/CStencilPainter.h"
#include "windows/CTextureSelector.h"
#include "windows/selectivepainter/CSelectivePainter.h"
#include "windows/info/HDRAboutWindow.h"
#include "windows/browser/HDRAlgorithmBrowser.h"
#include "windows/batch/HDRBatchWindow.h"
#include "windows/info/HDRBenchmarkWindow.h"
#include "docks/HDRExifDockwidget.h"
#include "docks/exposure/HDRExposureDockWidget.h"
#include "windows/info/HDRGradientWindow.h"
#include "docks/HDRHistogramDockWidget.h"
#include "preview/HDRImagePreview.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "windows/options/HDROptionsWindow.h"
#include "windows/viewers/HDRPanoramaView.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "windows/browser/HDRPresetCombineWindow.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "mainwindow/DockConnections.h"
#include "windows/rawdev/HDRRAWDevelopmentWindow.h"
#include "windows/info/HDRRawformatWindow.h"
#include "mainwindow/HDRShortcutWindow.h"
#include "windows/info/HDRStatisticWindow.h"
#include "windows/info/HDRStyleSelectWindow.h"
#include "docks/HDRTimelineDockWidget.h"
#include "document/CDocument.h"
#include "kit/HDRProgressThread.h"
#include "windows/info/HDRWelcomeWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMutexLocker>
#include <QPointer>
#include <QTextStream>
#include <QThread>
#include <QToolBar>

// Set at the start of the constructor, so it can refer to a window that is still being built. The
// destructor clears it only if it still names the window being destroyed.
HDRMainWindow* g_pHDRMainWindow = nullptr;

namespace
{
// Together the two suffixes name a project: "Recover.lumivexProject" is the file and
// "Recover.lumivexdata" the folder beside it. OfferRecoveryProject removes both, so they have to
// be changed as a pair.
const QString kProjectSuffix = QStringLiteral(".lumivexProject");
const QString kProjectDataSuffix = QStringLiteral(".lumivexdata");

// Hands out a reference, so SetProjectOpener writes and OpenMessageProject reads the same object.
// An empty function means that no replacement is set and the window opens projects itself.
HDRMainWindow::ProjectOpener& ProjectOpenerSlot()
{
    // A static inside the function is built on the first call, so an opener can be set before any
    // window exists and without depending on the initialisation order of other globals.
    static HDRMainWindow::ProjectOpener opener;
    return opener;
}

// One timed construction step: the elapsed whole milliseconds and the step's name on standard output.
template <typename Step> void Timed(const char* name, Step step)
{
    // The step runs synchronously between the two clock readings, so wrapping code in Timed
    // changes neither its order nor its thread. The cast cuts off fractions: 12.9 ms is printed as
    // 12.
    const double start = MP_UI_GetActualTime();
    step();
    std::printf("%d ms - %s\n", static_cast<int>(MP_UI_CalcTimeDifference(start)), name);
    // Flushed after each step so that, if a later step hangs or crashes, the output still shows
    // the last step that was completed.
    std::fflush(stdout);
}

// A project file's data folder: the path up to its last "." followed by ".lumivexdata".
QString ProjectDataFolder(const QString& projectFile)
{
    // The dot is searched in the whole path, not just in the file name, so the file needs a suffix
    // of its own. "Recover.lumivexProject" is cut to "Recover" and becomes "Recover.lumivexdata";
    // a path without a dot keeps its full text before the suffix.
    const int dot = projectFile.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? projectFile : projectFile.left(dot)) + kProjectDataSuffix;
}
} // namespace

// The order of the steps carries meaning: later steps use pointers set by earlier ones, and
// callbacks registered early test for parts that do not exist yet. Before moving a step, check
// which members it reads and which lambdas read the member it sets.
HDRMainWindow::HDRMainWindow(int openCLStatus, const QString& message, const QString& operatingSystem)
    : QMainWindow(nullptr, Qt::WindowFlags())
{
    Q_UNUSED(openCLStatus);
    m_sOsText = operatingSystem;
    // Kept as text and handed to the benchmark window further down, together with the operating
    // system text.
    m_sOpenCLText = OpenCLManager::getInstance()->m_sOpenCLVersion;
    m_bFitToScreenPending = true;

    const double constructionStart = MP_UI_GetActualTime();
    g_pHDRMainWindow = this;
    // The window becomes the theme source before its chooser exists. ThemeState() covers that gap
    // by returning a default state while m_pThemeChooser is null.
    Theme::SetThemeSource(this);
    // The chooser gets a parent and two callbacks: one asks the user for colour and corners, the
    // other applies a new choice by refreshing the style sheets.
    m_pThemeChooser = new HDRThemeChooser(
        this,
        [this](int* color, bool* round)
        {
            // The style window is built much later than the chooser. Until then the callback
            // returns false and leaves both values as they were.
            if (!m_pStyleSelectWindow)
                return false;
            // The two pointers work in both directions: their current values are loaded into the
            // window here and overwritten with its members once the modal run has ended.
            m_pStyleSelectWindow->SetData(*color, *round);
            CToolWindowOpeners::RunModal(m_pStyleSelectWindow);
            *color = m_pStyleSelectWindow->m_iColor;
            *round = m_pStyleSelectWindow->m_bBorder;
            return true;
        },
        [this] { return RefreshStyleSheets(); });
    HDRInfoDialog::SetHost(this);
    // The window owns the services through the unique_ptr, while SetHostServices receives only a
    // raw pointer. The destructor therefore resets that pointer before the member is destroyed.
    m_pHostServices = std::make_unique<CEditorHostServices>();
    SetHostServices(m_pHostServices.get());
    setObjectName(QStringLiteral("HDRMainWindow"));

    // The path ends in a slash because later code appends names directly, as OfferRecoveryProject
    // does with "Recover". Without it the name would run into the folder's name.
    m_sUserDataPath = CAppPaths::UserDataFolder() + QLatin1Char('/');
    m_sHomePath = CAppPaths::HomeFolder();
    // Created ahead of the command objects, which take the document in their constructors, and
    // ahead of the docks that receive it through setDocument.
    m_pDocument = new CDocument(this);
    m_pDocument->SetUndoFolder(m_sUserDataPath);
    // Can run this early because it only registers callbacks and connections. They look up docks
    // and presenter when they are called, and test them for null.
    ConnectDocument();
    // The commands on the result and the series get their parts once the windows and docks exist.
    m_pResultSaving = new CResultSaveCommands(m_pDocument, this, this);
    m_pSendTo = new CSendToCommands(m_pDocument, this, this);
    connect(m_pSendTo, &CSendToCommands::quitRequested, this, &HDRMainWindow::exit);
    m_pGeometryCommands = new CSeriesGeometryCommands(m_pDocument, this, this);
    m_pRenderPresenter = new CRenderPresenter(m_pDocument, this);
    m_pCropCommands = new CSeriesCropCommands(m_pDocument, this, this);
    m_pToolWindows = new CToolWindowOpeners(*this, this);
    // Made before the docks because their close signals are connected straight to it as they are
    // built. It gets the docks themselves only at its SetParts call near the end.
    m_pWindowState = new HDRWindowState(this);
    // Cropping the series changes what the geometry commands work on, so they are told directly
    // and the crop commands need not know them.
    connect(m_pCropCommands, &CSeriesCropCommands::seriesCropped, m_pGeometryCommands,
            &CSeriesGeometryCommands::RefreshGeometry);

    m_pFamilyLink = new HDRFamilyLink(this, m_sUserDataPath);
    m_pFamilyLink->SetShowWelcomeAlways(
        [this]
        {
            // Evaluated each time the link asks, not now: the welcome window is created later, in
            // createStartScreen. Until then the answer is false.
            return m_pWelcomeWindow && m_pWelcomeWindow->m_pShowAlwaysCheckBox &&
                   m_pWelcomeWindow->m_pShowAlwaysCheckBox->isChecked();
        });
    // The check's answer arrives as a signal, and the button is tested at that moment because none
    // may exist then. Only its icon tells the two cases apart.
    connect(m_pFamilyLink, &HDRFamilyLink::newsChecked, this,
            [this](bool hasNews)
            {
                if (corvanaLogoButton)
                    corvanaLogoButton->setIcon(
                        QIcon::fromTheme(hasNews ? QStringLiteral("CorvanaNews") : QStringLiteral("Corvana")));
            });
    // This handler and the next only leave a note in m_listHookCalls that a reply was dealt with;
    // the reply itself is handled in the family link.
    connect(m_pFamilyLink, &HDRFamilyLink::welcomeReplyHandled, this,
            [this] { NoteHook("getDownloadedWelcomeText"); });
    connect(m_pFamilyLink, &HDRFamilyLink::versionReplyHandled, this,
            [this] { NoteHook("getDownloadedVersionText"); });
    // The text given to Timed is only a label for the printed line; it does not have to match the
    // method that is called.
    Timed("LoadAllHalveroSeriesIniInformation", [this] { m_pFamilyLink->LoadSiblings(); });
    Timed("LoadAllLinkIniInformation", [this] { m_pFamilyLink->LoadLinkSettings(); });
    m_pAddOns = new CAddOnManager(this, m_sUserDataPath);
    Timed("AddonLoadAllInformation", [this] { m_pAddOns->LoadAtStart(); });

    HDRCursor::Init();

    Timed("Create m_pHDRStatistic",
          [this]
          {
              // Two pointers lead to one object: m_pOwnedStatistic is the one that gets deleted,
              // m_pHDRStatistic the one handed to readers. The second can so be set to null while
              // the object still exists, as the destructor does.
              m_pOwnedStatistic = new HDRStatistic(m_sUserDataPath);
              m_pHDRStatistic = m_pOwnedStatistic;
              // Comes after both assignments, so that the program start is counted in the object
              // just created.
              CountUsage("m_iProgramStarted");
          });

    Timed("setStyleSheetFromCSS",
          [this]
          {
              // The chooser's saved state is loaded first because the next call replaces the codes
              // in the style sheet with values from that state. In the other order the window
              // would start with the chooser's initial state.
              m_pThemeChooser->LoadFromFolderSettings();
              setStyleSheetFromCSS();
              QStringList searchPaths = QIcon::themeSearchPaths();
              // The icon search paths belong to the whole process, not to this window. The test
              // keeps a second window, as in a test run, from adding the same path again.
              if (!searchPaths.contains(QStringLiteral(":/icons")))
                  QIcon::setThemeSearchPaths(searchPaths << QStringLiteral(":/icons"));
              // From here on QIcon::fromTheme looks names up in this theme, including the news
              // icon chosen in the family link's handler above.
              QIcon::setThemeName(QStringLiteral("silk"));
          });

    Timed("createOptionsWindow", [this] { m_pOptionsWindow = new HDROptionsWindow(this); });

    Timed("createToolBars",
          [this]
          {
              // Actions and tool bars come before the docks because later steps already use them:
              // the operator dock connects to postProcessingAct, and the image preview takes
              // toolBarImage and frameColorAct.
              createActions();
              createMenus();
              createToolBar();
          });
    // Turns off the popup that QMainWindow offers by default on a right click, with which docks
    // and tool bars could be shown or hidden past the window's own actions.
    setContextMenuPolicy(Qt::NoContextMenu);

    Timed("createExposureDock",
          [this]
          {
              m_pExposureSeriesDock =
                  new HDRExposureDockWidget(tr("Belichtungsreihe"), this, Qt::WindowFlags());
              // Qt recognises docks by object name when it restores a saved window state, and
              // style sheets can select by it too. Treat these names as fixed, even where they
              // look like variable names.
              m_pExposureSeriesDock->setObjectName(QStringLiteral("m_pExposureSeriesDock"));
              m_pExposureSeriesDock->setDocument(m_pDocument);
              // Hidden before visibilityChanged is connected, so that dockVisibilityChanged is not
              // called for this first hide while the rest of the window is still missing. The
              // other docks with that connection keep the same order.
              m_pExposureSeriesDock->hide();
              connect(m_pExposureSeriesDock, &QDockWidget::visibilityChanged, this,
                      &HDRMainWindow::dockVisibilityChanged);
          });
    Timed("createHDROperatorDock",
          [this]
          {
              m_pHDROperatorDock = new HDROperatorDockWidget(tr("HDR Algorithmen"), this, Qt::WindowFlags());
              m_pHDROperatorDock->setObjectName(QStringLiteral("m_pHDROperatorDock"));
              m_pHDROperatorDock->setDocument(m_pDocument);
              m_pHDROperatorDock->hide();
              connect(m_pHDROperatorDock, &QDockWidget::visibilityChanged, this,
                      &HDRMainWindow::dockVisibilityChanged);
              // The dock's changes are merged on the document's worker, off the GUI thread: a run of
              // them merges the values in hand and then once more with the newest.
              disconnect(m_pHDROperatorDock, SIGNAL(operatorUpdated()), this, SLOT(operatorUpdated()));
              // Together with the call above this removes the string-based connections from dock
              // to window. If they stayed, a change would be handled by the window as well as by
              // the document's merge request below.
              disconnect(m_pHDROperatorDock, SIGNAL(operatorUpdatedForced()), this, SLOT(operatorUpdatedForced()));
              // The document is the context object, so the lambda runs in the document's thread
              // and the connection ends with the document. The flag is false for an ordinary
              // change and true for the forced signal below.
              connect(m_pHDROperatorDock, &HDROperatorDockWidget::operatorUpdated, m_pDocument,
                      [this] { m_pDocument->RequestMerge(false); });
              connect(m_pHDROperatorDock, &HDROperatorDockWidget::operatorUpdatedForced, m_pDocument,
                      [this] { m_pDocument->RequestMerge(true); });
              // The dock's button is the stage action's second place.
              connect(m_pHDROperatorDock, &HDROperatorDockWidget::postProcessingRequested, postProcessingAct,
                      &QAction::trigger);
              // Both flags go from the dock directly into the document, which is thus the one
              // place where they are kept for other parts to ask.
              connect(m_pHDROperatorDock, &HDROperatorDockWidget::userBlockedChanged, m_pDocument,
                      &CDocument::SetUserBlocked);
              connect(m_pHDROperatorDock, &HDROperatorDockWidget::askForSaveChanged, m_pDocument,
                      &CDocument::SetAskForSave);
          });
    Timed("createExifDock",
          [this]
          {
              m_pExifDock = new HDRExifDockwidget(tr("Exif-Informationen"), this, Qt::WindowFlags());
              m_pExifDock->setObjectName(QStringLiteral("m_pExifDock"));
              m_pExifDock->hide();
              connect(m_pExifDock, &HDRExifDockwidget::closeClicked, m_pWindowState, &HDRWindowState::ExifClosed);
          });
    Timed("createHistogramDock",
          [this]
          {
              m_pHistogramDock = new HDRHistogramDockWidget(tr("HDR-Histogramm"), this, Qt::WindowFlags());
              m_pHistogramDock->setObjectName(QStringLiteral("m_pHistogramDock"));
              m_pHistogramDock->hide();
              // The dock does not compute anything through these connections: it asks the window,
              // and the pictures come back by way of the document's histogramsReady signal.
              connect(m_pHistogramDock, &HDRHistogramDockWidget::updateHistogram, this,
                      &HDRMainWindow::updateHistogram);
              connect(m_pHistogramDock, &HDRHistogramDockWidget::showHistogram, this,
                      &HDRMainWindow::showHistogram);
              connect(m_pHistogramDock, &HDRHistogramDockWidget::closeClicked, m_pWindowState,
                      &HDRWindowState::HistogramClosed);
          });
    Timed("createPostProcessingDock",
          [this]
          {
              m_pPostProcessingDockWidget =
                  new HDRPostProcessingDockWidget(tr("Expertenmodus"), this, Qt::WindowFlags());
              m_pPostProcessingDockWidget->setObjectName(QStringLiteral("m_pPostProcessingDockWidget"));
              m_pPostProcessingDockWidget->setDocument(m_pDocument);
              m_pPostProcessingDockWidget->hide();
              // Handed over after construction because the dock's constructor takes only title,
              // parent and flags.
              m_pPostProcessingDockWidget->SetInitialUserPath(m_sUserDataPath);
              m_pPostProcessingDockWidget->CollapsiblesFromSettings();
          });
    Timed("createPresetDock",
          [this]
          {
              m_pPresetsDockWidget =
                  new HDRPresetsDockWidget(tr("Voreinstellungen"), this, Qt::WindowFlags());
              m_pPresetsDockWidget->setObjectName(QStringLiteral("m_pPresetsDockWidget"));
              m_pPresetsDockWidget->setDocument(m_pDocument);
              m_pPresetsDockWidget->hide();
              connect(m_pPresetsDockWidget, &QDockWidget::visibilityChanged, this,
                      &HDRMainWindow::dockVisibilityChanged);
              connect(m_pPresetsDockWidget, &HDRPresetsDockWidget::combineClicked, m_pToolWindows,
                      &CToolWindowOpeners::PresetCombine);
          });
    // The post-processing dock's connections come after the presets dock.
    connect(m_pPostProcessingDockWidget, &QDockWidget::visibilityChanged, this,
            &HDRMainWindow::dockVisibilityChanged);
    connect(m_pPostProcessingDockWidget, &HDRPostProcessingDockWidget::updateCurrentPostProcessing, this,
            &HDRMainWindow::updateCurrentPostProcessing);
    connect(m_pPostProcessingDockWidget, &HDRPostProcessingDockWidget::askForSaveChanged, m_pDocument,
            &CDocument::SetAskForSave);
    // Needs both docks as arguments, which is why it cannot stand in the step that builds the
    // post-processing dock.
    ConnectPostProcessingToGallery(m_pPostProcessingDockWidget, m_pPresetsDockWidget);

    // Fills m_sStartText, which both info docks receive at the end of the constructor, and creates
    // the welcome window that the family link's callback asks about.
    Timed("createStartScreen", [this] { createStartScreen(); });

    Timed("createInfoDock",
          [this]
          {
              m_pInfoDockWidget = new HDRInfoDockWidget(tr("Informationen"), this, Qt::WindowFlags());
              m_pInfoDockWidget->setObjectName(QStringLiteral("m_pInfoDockWidget"));
              m_pInfoDockWidget->hide();
              connect(m_pInfoDockWidget, &HDRInfoDockWidget::closeClicked, m_pWindowState,
                      &HDRWindowState::InfoClosed);
              // A global for code that has no pointer to the window. The destructor resets it only
              // if it still refers to this dock.
              g_pInfoDockWidget = m_pInfoDockWidget;
          });
    Timed("createInfoDockStart",
          [this]
          {
              // A second info dock that serves as the start page: it has no title and is shown at
              // once, while the regular one stays hidden.
              m_pInfoDockWidgetStart = new HDRInfoDockWidget(QString(), this, Qt::WindowFlags());
              m_pInfoDockWidgetStart->setObjectName(QStringLiteral("m_pInfoDockWidgetStart"));
              m_pInfoDockWidgetStart->show();
              m_pInfoDockWidgetStart->SetIsTitleScreen(true);
              // An empty widget in place of the title bar is Qt's usual way to hide it, which also
              // takes away the handle for dragging and the close button. The dock is its parent
              // and deletes it.
              m_pInfoDockWidgetStart->setTitleBarWidget(new QWidget(m_pInfoDockWidgetStart));
              m_pInfoDockWidgetStart->EnableFixedSize(false);
          });

    Timed("createRAWDevelopmentWindow",
          [this] { m_pRAWDevelopmentWindow = new HDRRAWDevelopmentWindow(this); });
    // The address is passed as a value at construction, so the link settings have to be loaded by
    // then, as LoadLinkSettings does further up.
    Timed("createAboutWindow", [this] { m_pAboutWindow = new HDRAboutWindow(this, m_pFamilyLink->HomepageUrl()); });
    Timed("createShortcutWindow",
          [this]
          {
              m_pShortcutWindow = new HDRShortcutWindow(this);
              m_pShortcutWindow->SetPageFolder(m_sUserDataPath);
          });
    Timed("createRawformatWindow", [this] { m_pRawformatWindow = new HDRRawformatWindow(this); });
    Timed("createGradientWindow", [this] { m_pGradientWindow = new HDRGradientWindow(this); });
    // From this point the theme chooser's dialog callback finds its window; before it, the
    // callback returns false.
    Timed("createStyleSelectWindow", [this] { m_pStyleSelectWindow = new HDRStyleSelectWindow(this); });
    Timed("createPanoramaWindow",
          [this]
          {
              m_pPanoramaView = new HDRPanoramaView(this);
              m_pPanoramaView->SetHost(this);
          });
    Timed("createAlgorithmBrowserWindow", [this] { m_pAlgorithmBrowser = new HDRAlgorithmBrowser(this); });
    Timed("createGeometyPainterWindow", [this] {
        m_pGeometryPainter = new CGeometryPainter(this);
        m_pGeometryPainter->SetHost(this);
    });
    Timed("createStencilPainterWindow",
          [this]
          {
              m_pStencilPainter = new CStencilPainter(this);
              // Both ends have to exist, so the call sits here and not with the post-processing
              // dock's other connections. It keeps the two switches equal without either class
              // including the other.
              ConnectRetouchSwitch(m_pPostProcessingDockWidget, m_pStencilPainter);
          });
    Timed("createSequencePlayerWindow",
          [this]
          {
              m_pSequencePlayer = new CSequencePlayer(this);
              m_pSequencePlayer->setDocument(m_pDocument);
          });
    Timed("createCompareDock",
          [this]
          {
              m_pCompareDock = new CCompareDockWidget(this, Qt::WindowFlags());
              m_pCompareDock->setObjectName(QStringLiteral("compare_window"));
              m_pCompareDock->SetHost(this);
              m_pCompareDock->hide();
              connect(m_pCompareDock, &CCompareDockWidget::SigClosed, m_pWindowState,
                      &HDRWindowState::CompareClosed);
          });
    Timed("createTimelineDock",
          [this]
          {
              m_pTimelineDock = new HDRTimelineDockWidget(tr("Timeline Window"), this, Qt::WindowFlags());
              m_pTimelineDock->SetHost(this);
              m_pTimelineDock->hide();
              connect(m_pTimelineDock, &HDRTimelineDockWidget::SigClosed, m_pWindowState,
                      &HDRWindowState::TimelineClosed);
              connect(m_pTimelineDock, &HDRTimelineDockWidget::SigShown, m_pWindowState,
                      &HDRWindowState::TimelineShown);
          });
    Timed("createRAWModule",
          [this]
          {
              m_pRawModule = new CRawModule(this);
              m_pRawModule->setDocument(m_pDocument);
              // Applying in the RAW module only reports back; the window's UpdateRAWAdjust does
              // the follow-up work.
              connect(m_pRawModule, &CRawModule::SigApply, this, &HDRMainWindow::UpdateRAWAdjust);
          });
    Timed("createTextureSelector", [this] { m_pTextureSelector = new CTextureSelector(this); });
    Timed("createSelectivePainter",
          [this]
          {
              m_pSelectivePainter = new CSelectivePainter(this);
              // The painter gets two functions, not buffers, because pictures are replaced while
              // it exists. The first delivers the processed result, the second the merged HDR
              // data; an empty SImageMetric means there is nothing to paint on.
              m_pSelectivePainter->SetImageSources(
                  [this]
                  {
                      // The painter paints over the result as it is before its own effects; the
                      // picture stays alive until the painter asks again.
                      int w = 0, h = 0;
                      // Lets go of the previous picture first, so a failure below leaves none
                      // held. A metric handed out earlier may lose its memory here and must not be
                      // used after a new request.
                      m_PainterSource.reset();
                      // Called for the size and as a test that a result exists; the returned
                      // buffer itself is not used. The samples come from the document in the next
                      // step.
                      if (!GetActualPPBuffer(&w, &h) || w <= 0 || h <= 0)
                          return Helper::SImageMetric();
                      m_PainterSource = m_pDocument->ResultSamplesBeforePaint();
                      // The samples must have exactly the size of the current result. If the
                      // result is 6000 x 4000 and the samples are 3000 x 2000, the painter gets an
                      // empty metric, since its strokes would land in the wrong places.
                      if (!m_PainterSource || m_PainterSource->Size() != QSize(w, h))
                          return Helper::SImageMetric();
                      // SImageMetric takes a non-const pointer, hence the cast. The samples still
                      // belong to the document and are to be read only. The metric keeps no
                      // ownership, which is why m_PainterSource holds the picture.
                      return Helper::SImageMetric(const_cast<unsigned short*>(m_PainterSource->Data()),
                                                  Helper::CSize(w, h));
                  },
                  [this]
                  {
                      int w = 0, h = 0;
                      unsigned short* buffer = GetActualHDRBuffer(&w, &h);
                      // A null buffer and a zero width or height all lead to the same empty
                      // metric, so the painter has one case to test.
                      return buffer && w > 0 && h > 0 ? Helper::SImageMetric(buffer, Helper::CSize(w, h))
                                                      : Helper::SImageMetric();
                  });
              m_pSelectivePainter->SetMaskFileHost(m_pResultSaving);
              m_pSelectivePainter->SetCompositeImageHost(m_pResultSaving);
          });
    // The project file's participants, in the order of their sections in the file; the series follows
    // them.
    for (IProject* participant : std::initializer_list<IProject*>{m_pExposureSeriesDock, m_pHDROperatorDock,
                                                                  m_pPostProcessingDockWidget, m_pPresetsDockWidget,
                                                                  m_pSelectivePainter, m_pStencilPainter})
        m_pDocument->RegisterParticipant(participant);
    // The main picture takes the retouch tools' work up after its stack.
    m_pDocument->SetFinishSource([this] { return ResultFinish(); });
    Timed("createStatisticWindow",
          [this]
          {
              // The window receives a function that returns the current pointer, not the pointer
              // itself. Once the destructor has set m_pHDRStatistic to null, it sees null and not
              // a deleted object.
              m_pStatisticWindow = new HDRStatisticWindow(this, [this] { return m_pHDRStatistic; });
              m_pStatisticWindow->setObjectName(QStringLiteral("statistic_window"));
          });
    Timed("createBenchmarkWindow",
          [this]
          {
              m_pBenchmarkWindow = new HDRBenchmarkWindow(this);
              m_pBenchmarkWindow->SetSystemTexts(m_sOsText, m_sOpenCLText);
          });
    Timed("createCropWindow",
          [this]
          {
              // One class in two modes: the first instance crops the finished picture, the second
              // the exposure series. Their order matters again where they are passed on in
              // SetParts.
              m_pCropWindow = new CCropWindow(this, CCropWindow::eMODE_IMAGE);
              m_pCropWindowES = new CCropWindow(this, CCropWindow::eMODE_SERIES);
              m_pCropWindow->SetHost(this);
              m_pCropWindowES->SetHost(this);
          });
    // Takes the operator and the presets dock in its constructor, so both have to be built before
    // this step.
    Timed("createBatchWindow",
          [this] { m_pBatchWindow = new HDRBatchWindow(this, m_pHDROperatorDock, m_pPresetsDockWidget); });
    Timed("createPresetCombineWindow",
          [this] { m_pPresetCombineWindow = new HDRPresetCombineWindow(this, m_pPresetsDockWidget); });

    Timed("createImagePreview",
          [this]
          {
              m_pImagePreview = new HDRImagePreview(this, toolBarImage, nullptr);
              m_pImagePreview->setDocument(m_pDocument);
              // QMainWindow takes ownership of its central widget. It is hidden right away along
              // with its tool bar, because the start page fills the window at first.
              setCentralWidget(m_pImagePreview);
              m_pImagePreview->hide();
              toolBarImage->hide();
              using Geometry = CSeriesGeometryCommands;
              // A short name for the many connections below. They go directly to the command
              // object, so the window needs no slot in between.
              Geometry* geometry = m_pGeometryCommands;
              connect(m_pImagePreview, &HDRImagePreview::showLimitsClicked, geometry, &Geometry::ShowLimits);
              connect(m_pImagePreview, &HDRImagePreview::showHeatmapClicked, geometry, &Geometry::ShowHeatmap);
              connect(m_pImagePreview, &HDRImagePreview::geometryClicked, geometry, &Geometry::RefreshGeometry);
              connect(m_pImagePreview, &HDRImagePreview::alignScrollClicked, geometry, &Geometry::AlignShift);
              connect(m_pImagePreview, &HDRImagePreview::alignRotateClicked, geometry, &Geometry::AlignRotation);
              connect(m_pImagePreview, &HDRImagePreview::alignZoomClicked, geometry, &Geometry::AlignZoom);
              connect(m_pImagePreview, &HDRImagePreview::alignDetailClicked, geometry, &Geometry::AlignDetail);
              connect(m_pImagePreview, &HDRImagePreview::alignMikroClicked, geometry, &Geometry::AlignMicroDetail);
              connect(frameColorAct, &QAction::toggled, m_pImagePreview, &HDRImagePreview::updateFrameColor);
              connect(m_pImagePreview, &HDRImagePreview::cropClicked, m_pCropCommands,
                      &CSeriesCropCommands::OnImageCrop);
              connect(m_pImagePreview, &HDRImagePreview::mirrorClicked, geometry, &Geometry::Mirror);
              connect(m_pImagePreview, &HDRImagePreview::flipClicked, geometry, &Geometry::Flip);
              connect(m_pImagePreview, &HDRImagePreview::rotateLeftClicked, geometry, &Geometry::RotateLeft);
              connect(m_pImagePreview, &HDRImagePreview::rotateRightClicked, geometry, &Geometry::RotateRight);
              // These last signals go to the window itself, unlike the geometry and crop ones,
              // because they change window and document state and not the pictures.
              connect(m_pImagePreview, &HDRImagePreview::previewModeButtonToggled, this,
                      &HDRMainWindow::previewModeToggled);
              connect(m_pImagePreview, &HDRImagePreview::documentChanged, this,
                      &HDRMainWindow::NotifyDocumentChanged);
              // The preview asks for a picture when it needs one: true gives the source, false the
              // result. Nothing is stored here, so it gets whatever is current at that moment.
              m_pImagePreview->SetSwapPictures([this](bool source)
                                               { return source ? GetSourceImage() : GetResultImage(); });
          });

    Timed("createShortCuts", [this] { createShortcuts(); });

    // Built once and kept as members. Opening and saving a project use the same filter text,
    // whereas pictures, 32-bit files and post-processing files have their own.
    const SFileFilters filters = SFileFilters::Build();
    m_sOpenFileFilter = filters.sOpen;
    m_s32BitFileFilter = filters.s32Bit;
    m_sPostProcessingFileFilter = filters.sPostProcessing;
    m_sSaveProjectFilter = filters.sProject;
    m_sOpenProjectFilter = filters.sProject;
    // The braces fill the structure by position. The two crop windows share a type, so the
    // compiler would not notice if they were swapped, and each would then be used for the other's
    // mode.
    m_pGeometryCommands->SetParts({m_pImagePreview,
                                   m_pPresetsDockWidget,
                                   m_pSelectivePainter,
                                   {m_pCropWindow, m_pCropWindowES}});
    m_pCropCommands->SetParts({m_pCropWindowES, this, m_pImagePreview, m_pSelectivePainter});
    // The last part is a callback, so the presenter can have the compare window updated without
    // knowing the main window.
    m_pRenderPresenter->SetParts({m_pPresetsDockWidget, m_pPostProcessingDockWidget, m_pImagePreview,
                                  m_pHistogramDock, m_pGeometryPainter, [this] { UpdateCompareWindow(); }});
    if (m_pPresetsDockWidget)
        connect(m_pPresetsDockWidget, &HDRPresetsDockWidget::previewRequested, m_pRenderPresenter,
                &CRenderPresenter::RenderGalleryTile);
    m_pResultSaving->SetParts({this, m_pImagePreview, m_pGeometryCommands});
    m_pResultSaving->SetFilters({m_sOpenFileFilter, m_s32BitFileFilter, m_sPostProcessingFileFilter});
    m_pSendTo->SetParts({this, m_pResultSaving, m_pOptionsWindow});
    // Filled by position as well: an added window has to take the same place here as its field has
    // in the structure.
    m_pToolWindows->SetWindows({m_pAboutWindow, m_pPanoramaView, m_pSequencePlayer, m_pBenchmarkWindow,
                                m_pStatisticWindow, m_pShortcutWindow, m_pRawformatWindow, m_pRawModule,
                                m_pSelectivePainter, m_pOptionsWindow, m_pPresetCombineWindow, m_pBatchWindow,
                                m_pPresetsDockWidget});

    updateWindowTitle();
    setAcceptDrops(true);
    // Gets plain pointers to the docks, tool bars and actions, so it can only be made after all of
    // them. It owns none; they remain children of the window.
    m_pLayout = std::make_unique<HDRWindowLayout>(
        HDRWindowLayout::SParts{this,
                                toolBar,
                                toolBarImage,
                                m_pExposureSeriesDock,
                                m_pHDROperatorDock,
                                m_pPresetsDockWidget,
                                m_pPostProcessingDockWidget,
                                m_pExifDock,
                                m_pHistogramDock,
                                m_pTimelineDock,
                                m_pInfoDockWidget,
                                m_pInfoDockWidgetStart,
                                m_pCompareDock,
                                m_pImagePreview,
                                showInfoAct,
                                showExifAct,
                                showHistogramAct,
                                showHistogramMenuAct,
                                frameColorAct,
                                compareWindowAct,
                                timelineAct},
        m_sUserDataPath);
    // Placed after the layout because it is passed m_pLayout.get(), which would be null any
    // earlier.
    m_pWindowState->SetParts({m_pExposureSeriesDock, m_pHDROperatorDock, m_pPresetsDockWidget,
                              m_pPostProcessingDockWidget, m_pExifDock, m_pHistogramDock, m_pCompareDock, m_pTimelineDock,
                              m_pImagePreview, toolBarImage, m_pLayout.get(), editExposureLatitudeAct, postProcessingAct,
                              showInfoAct, showExifAct, showHistogramAct, showHistogramMenuAct, compareWindowAct,
                              timelineAct, showFullscreenAct, restoreDefaultWindowStateAct, m_pInfoDockWidget});
    // The default arrangement is set up first and the stored one is applied over it by Restore. A
    // part for which nothing is stored so still has a defined place.
    restoreDefaultWindowState();
    // Only the resets the user asks for are counted.
    CountUsage("m_iWindowsResetted", -1);
    // Must follow the reset above; the other way round, the default arrangement would overwrite
    // what the user had stored.
    m_pLayout->Restore();
    // Settings that could not be read or written at this start: told once in the status line.
    const QStringList settingsProblems = SettingsFiles::TakeStartupProblems();
    // The problems are joined into one message because a status bar shows a single text at a time;
    // separate calls would leave only the last one visible. It stays for 30000 ms, half a minute.
    if (!settingsProblems.isEmpty())
        statusBar()->showMessage(settingsProblems.join(QStringLiteral(" | ")), 30000);
    // Files refused later (not read, or not written through a link out of their folder) are told in the
    // status line as well, from whatever thread refused them.
    SafeFiles::SetReporter(
        [window = QPointer<HDRMainWindow>(this)](const QString& text)
        {
            // Can run on any thread, and widgets may only be touched on theirs, so the message is
            // queued to the window. The pointer is tested here and again when the queued call
            // runs, since the window may be gone by either moment.
            if (window)
                QMetaObject::invokeMethod(
                    window, [window, text] { if (window) window->statusBar()->showMessage(text, 30000); },
                    Qt::QueuedConnection);
        });
    // Comes after Restore, so tool windows begin hidden whatever the steps before have done.
    hideAllSubWindows();
    m_pInfoDockWidget->UpdateText(m_sStartText);
    m_pInfoDockWidgetStart->UpdateText(m_sStartText);
    // The effect textures load beside the running window once the event loop starts.
    m_pAddOns->StartTextureLoad();

    std::printf("%d ms - MainWindow Init\n", static_cast<int>(MP_UI_CalcTimeDifference(constructionStart)));
    std::fflush(stdout);
    // Marks the end of construction for the family link, before the recovery question below can
    // hold the program up in a dialog.
    m_pFamilyLink->SetInitDoneTime(MP_UI_GetActualTime());

    // Waits until here because opening a project needs the registered participants, the docks and
    // the layout. It also handles the start message when there is no recovery file.
    OfferRecoveryProject(message);

    m_pFamilyLink->StartVersionDownload();

    // Qt 6 keeps C strings as UTF-8 itself. Last: the program's input rules see every event first.
    m_pInputFilter = new CInputFilter(this);
    // The filter asks for the state at each use instead of keeping a copy, so it cannot fall out
    // of step with the window.
    m_pInputFilter->SetFullscreenQuery([this] { return IsFullscreen(); });
    connect(m_pInputFilter, &CInputFilter::leaveFullscreen, this, [this] { SetFullscreenTo(false); });
    // On an object with several event filters Qt calls the one installed last first. An
    // application filter added after this line would therefore run ahead of these rules.
    qApp->installEventFilter(m_pInputFilter);
}

// Works from the outside in: callbacks from other threads, signals of the children, document data,
// then globals and statistics. The window's data members go after the body, and the remaining
// children only after those.
HDRMainWindow::~HDRMainWindow()
{
    // Goes first, so that a file refused on another thread during shutdown no longer produces a
    // message for this window.
    SafeFiles::SetReporter(nullptr);
    // A texture load still running stops after its current slot.
    m_pAddOns->StopTextureLoad();
    // The children go after this body: no event of theirs may reach a half-destroyed window.
    qApp->removeEventFilter(this);
    // Closing a shown window hides its docks, whose signals would reach this half-destroyed object.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
    // The document is a child and outlives this body, yet the callbacks given to it in
    // ConnectDocument capture the window. Its series is therefore released while the window's
    // members still exist.
    m_pDocument->ReleaseSeries();
    // The services object is destroyed with the members after this body; without the reset the
    // global pointer would refer to freed memory until then replaced.
    SetHostServices(nullptr);
    // The send-to box and menu have no parent: nothing else releases them.
    delete sendResultImageToMenu;
    // Set to null because other methods, such as SetStylesheetSendResultImageToMenu, take a
    // non-null pointer as a sign that the menu exists.
    sendResultImageToMenu = nullptr;
    delete selectedHalveroComboBox;
    selectedHalveroComboBox = nullptr;
    // Another window may have put its own info dock here in the meantime, and that pointer has to
    // stay.
    if (g_pInfoDockWidget == m_pInfoDockWidget)
        g_pInfoDockWidget = nullptr;
    // If a newer window has taken over the global pointer, the theme source and the dialog host
    // are its own by then as well. Clearing them here would leave that window without them.
    if (g_pHDRMainWindow == this)
    {
        g_pHDRMainWindow = nullptr;
        Theme::SetThemeSource(nullptr);
        HDRInfoDialog::SetHost(nullptr);
    }
    // Every count is in the file already: the statistics go without a write.
    m_pHDRStatistic = nullptr;
    // Readers go through m_pHDRStatistic, which is already null, so none of them can reach the
    // object while it is being deleted.
    delete m_pOwnedStatistic;
    m_pOwnedStatistic = nullptr;
}

// Replaces the way projects are opened, for every window, since the slot is shared. An empty
// opener brings back OpenProjectAt.
void HDRMainWindow::SetProjectOpener(ProjectOpener opener)
{
    ProjectOpenerSlot() = std::move(opener);
}

bool HDRMainWindow::OpenMessageProject(const QString& path)
{
    // As openProject(path) does, keeping whether it opened.
    const ProjectOpener& opener = ProjectOpenerSlot();
    // Noted before the attempt, so the entry is there even when opening fails.
    m_listHookCalls.append(QStringLiteral("openProject: ") + path);
    // The outcome is stored as well as returned, because OfferRecoveryProject reaches this method
    // through InterpretReceivedMessage and reads the member afterwards.
    m_bLastProjectOpened = opener ? opener(path) : OpenProjectAt(path);
    return m_bLastProjectOpened;
}

void HDRMainWindow::receiveMessage(const QString& message)
{
    // printf stops at the first null character, so a copy with spaces in their place is printed:
    // "a", null, "b" appears as "a b". The message itself goes on unchanged, with its null
    // characters.
    std::printf("Message received: %s\n",
                QString(message).replace(QChar(0), QLatin1Char(' ')).toUtf8().constData());
    std::fflush(stdout);
    InterpretReceivedMessage(message);
}

// ---------------------------------------------------------------------------------------------------
// Construction steps
// ---------------------------------------------------------------------------------------------------

void HDRMainWindow::createStartScreen()
{
    // The page comes from the translation of this key. If there is none, the key itself is used,
    // and the replacements below find nothing in it to change.
    m_sWelcomeText = tr("Lumivex Halvero Start");
    // The welcome page names its pictures as the installation lays them out beside the program folder.
    m_sWelcomeText.replace(QStringLiteral("startup.png"),
                           QStringLiteral("lumivex") + QStringLiteral("startuppro.png"));
    // With the replacement before it, an image source of images\startup.png ends up as
    // ../images/lumivexstartuppro.png. Only sources that begin exactly this way are changed;
    // absolute paths and web addresses stay.
    m_sWelcomeText.replace(QStringLiteral("<img src=\"images\\"), QStringLiteral("<img src=\"../images/"));
    // The placeholder is filled from the family link, so its settings have to be loaded before
    // this step.
    m_sWelcomeText.replace(QStringLiteral("CODE_HOMEPAGEURL"), m_pFamilyLink->HomepageUrl());
    m_pWelcomeWindow = new HDRWelcomeWindow(m_sWelcomeText, m_sUserDataPath, true, this);
    // Started once the welcome window is assigned, so the object the reply concerns already exists
    // when it arrives.
    m_pFamilyLink->StartWelcomeDownload();
    setDefaultWelcomeTextWithBackground();
}

// Only puts the page text together in m_sStartText. It becomes visible when that text is given to
// the info docks through UpdateText, as the constructor does.
void HDRMainWindow::setDefaultWelcomeTextWithBackground()
{
    NoteHook("setDefaultWelcomeTextWithBackground");
    // The mask drops everything above the lowest 24 bits, and the number is padded to six hex
    // digits: 0xFF0A0B0C becomes "0a0b0c". Without the padding it would be "a0b0c", which is not a
    // valid HTML colour.
    const QString colour =
        QStringLiteral("%1").arg(static_cast<uint>(MP_UI_GetBackgroundColor()) & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
    m_sStartText = QStringLiteral("<html><body style=\"background-color:#") + colour +
                   QStringLiteral("\"><center><p align=\"center\"><img src=\"images\\") + QStringLiteral("lumivex") +
                   QStringLiteral("back") + QStringLiteral("pro") +
                   QStringLiteral(".png\"></p></center></body></html>");
    // Turns images\lumivexbackpro.png into ../images/lumivexbackpro.png, the same folder rule as
    // for the welcome page.
    m_sStartText.replace(QStringLiteral("<img src=\"images\\"), QStringLiteral("<img src=\"../images/"));
}

// Takes the message by value because a "yes" replaces it with the recovery file, which then opens
// on the same path as any start message. If the program was started with a message, nothing is
// asked and the recovery files are left for a later start.
void HDRMainWindow::OfferRecoveryProject(QString startMessage)
{
    const QString recoveryFile = m_sUserDataPath + QStringLiteral("Recover") + kProjectSuffix;
    const QString recoveryData = ProjectDataFolder(recoveryFile);
    bool asked = false;
    bool yes = false;
    if (startMessage.isEmpty() && QFile::exists(recoveryFile))
    {
        HDRMessageBox box(
            this, QMessageBox::Question, tr("Automatisch gespeichertes Projekt"),
            tr("Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses einladen?"),
            tr("Ja"), tr("Nein"));
        box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        box.SetYesIsStandardButton();
        CDialogAnswerer::ExecMessageBox(&box);
        // Keeps "was asked" apart from "said yes": only a question that was really put may lead to
        // the files being deleted below.
        asked = true;
        yes = box.YesClicked();
        if (yes)
            startMessage = recoveryFile;
    }
    // Cleared first, so that a true value afterwards can only come from opening this message in
    // OpenMessageProject.
    m_bLastProjectOpened = false;
    // Called in every case, also with an empty message when there was nothing to recover or the
    // user declined.
    InterpretReceivedMessage(startMessage);
    // Both are needed: a project opened from an ordinary start message also sets the member, but
    // it is not a recovered one.
    const bool opened = yes && m_bLastProjectOpened;
    if (asked && QFile::exists(recoveryFile))
    {
        // A recovery project that did not open is the only copy of the crashed work: it stays, and
        // the next start asks again.
        if (!yes || opened)
        {
            // Reached when the user declined or the project has opened. Both
            // "Recover.lumivexProject" and the folder "Recover.lumivexdata" go, so that the next
            // start does not ask again.
            QFile::remove(recoveryFile);
            QDir(recoveryData).removeRecursively();
        }
        else
        {
            std::printf("Recovery project kept: %s\n", recoveryFile.toUtf8().constData());
            std::fflush(stdout);
        }
    }
    if (opened)
    {
        // The path would name the recovery file that has just been deleted. With an empty path the
        // work counts as a project without a place of its own, and saving is enabled because it
        // now exists only in memory.
        m_pDocument->SetProjectPath(QString());
        updateWindowTitle();
        saveProjectAct->setEnabled(true);
    }
}

// ---------------------------------------------------------------------------------------------------
// Document state
// ---------------------------------------------------------------------------------------------------

void HDRMainWindow::NotifyDocumentChanged()
{
    // The window changes nothing itself here: title, save action and timeline follow from the
    // document's changed signal, connected in ConnectDocument.
    m_pDocument->NoteChange();
}

void HDRMainWindow::NotifyDocumentChangedFrom(quint64 epoch)
{
    // A notice carries the epoch in which it was issued, and it is dropped if the epoch has moved
    // on since. One issued in epoch 4 that arrives in epoch 5 belongs to an earlier state and must
    // not mark the present one as changed.
    if (epoch == m_uiChangeNoticeEpoch.load())
        NotifyDocumentChanged();
}

void HDRMainWindow::ConnectDocument()
{
    // What the window shows follows the document.
    m_pDocument->SetProgressFactory([](quint32 categories, unsigned int delay)
                                    { return std::make_shared<HDRProgressThread>(categories, delay); });
    // Lets the document wait for a running deghost search before it touches the series that the
    // search is using.
    m_pDocument->SetSeriesGuard([this] { WaitForDeGhostSearch(); });
    m_pDocument->SetMergeMethodSource(
        [this](CExposureSeries& series)
        {
            // Without the dock the series keeps the kernel name and parameters it already has.
            if (!m_pHDROperatorDock)
                return;
            series.m_strKernelName = m_pHDROperatorDock->GetKernelName();
            // The address of the first element lets the dock fill the two-dimensional array as one
            // continuous run, so the dock and the series have to agree on its size and order.
            m_pHDROperatorDock->GetParameterValues(&series.m_fParameters[0][0]);
        });
    // The merge worker draws what the window shows of the merged series.
    m_pDocument->SetMergePictureSource(
        [this]
        {
            // True if the merged picture is what the user sees: the post-processing dock is closed
            // and no single exposure is on show. A selected exposure counts as on show only while
            // m_bShowExposureColour is off. The dock flag is loaded atomically because this runs
            // on the merge worker.
            const bool showsMerged = m_pRenderPresenter && !m_bPostProcessingDockVisible.load() &&
                                     !(m_pSelectedExposure && !m_bShowExposureColour);
            // Without a presenter the worker gets an empty source.
            return m_pRenderPresenter ? m_pRenderPresenter->MergePictureSource(showsMerged) : SMergePictureSource();
        });
    connect(m_pDocument, &CDocument::changed, this,
            [this]
            {
                if (saveProjectAct)
                    saveProjectAct->setEnabled(true);
                // The first two changes leave the timeline's selection alone; from the third on it
                // is cleared, because the selected entry no longer matches the edited state.
                if (m_pDocument->ChangeCount() > 2 && m_pTimelineDock)
                    m_pTimelineDock->SetAllUnselected();
                updateWindowTitle();
            });
    connect(m_pDocument, &CDocument::mergeFinished, this,
            [this](CDocument::EMerge result) { ShowMergeResult(static_cast<int>(result)); });
    connect(m_pDocument, &CDocument::resultReady, this,
            [this](const QImage& image)
            {
                // The document delivers a QImage, which may be made on any thread. The conversion
                // to QPixmap has to happen on the GUI thread, and the window as context object
                // brings the lambda there.
                if (m_pImagePreview)
                    m_pImagePreview->SetPixmap(QPixmap::fromImage(image));
            });
    connect(m_pDocument, &CDocument::histogramsReady, this,
            [this](const QVector<QImage>& histograms)
            {
                // value() returns a null image if the list is shorter than expected, where an
                // index operator would fail. The display then gets an empty pixmap.
                ShowHistograms(QPixmap::fromImage(histograms.value(0)), QPixmap::fromImage(histograms.value(1)),
                               true);
            });
    // The optimisation assistant's sliders show the optima measured in the picture on screen.
    connect(m_pDocument, &CDocument::optimizerEstimated, this,
            [this](const SOptimizerEstimate& estimate)
            {
                if (m_pPostProcessingDockWidget)
                    m_pPostProcessingDockWidget->ShowOptimizerEstimate(estimate);
            });
    connect(m_pDocument, &CDocument::undoLevelChanged, this, [this](int level) { ShowUndoLevel(level); });
}

int HDRMainWindow::SaveMode() const
{
    // Can be asked before the document exists and then gives the project file's default mode.
    return m_pDocument ? m_pDocument->SaveMode() : CProjectFile::kSaveMode;
}

int HDRMainWindow::UndoLevel() const
{
    return m_pDocument->UndoLevel();
}

int HDRMainWindow::ChangeCount() const
{
    return m_pDocument->ChangeCount();
}

QString HDRMainWindow::ImportApplication() const
{
    // The lock is held until the returned copy has been made, so another thread cannot change the
    // text in the middle of it.
    QMutexLocker lock(&m_hostValuesMutex);
    return m_strImportApplication;
}

IResultSaveHost::SHandOver HDRMainWindow::HandOver() const
{
    // All the strings are copied under a single lock, so they belong to the same hand-over.
    // Separate getters could mix values from two of them.
    QMutexLocker lock(&m_hostValuesMutex);
    return {m_strPluginType, m_strSourcePath, m_strExportPath, m_strExportImage};
}

// --- Saving and sending the result ----------------------------------------------------------------

bool HDRMainWindow::SaveImageFile(const QString& path, unsigned short* buffer, int quality, bool fromExposures,
                                  int width, int height, const QString& metadataSource, const SCropData* crop)
{
    return CResultWriter::SaveImageFile(path, buffer, quality, fromExposures, width, height, metadataSource,
                                        crop, 0, Series());
}

QString HDRMainWindow::SaveDialogFolder(const QString& remembered) const
{
    return m_pResultSaving->SaveDialogFolder(remembered);
}

void HDRMainWindow::SaveDepthMap()
{
    m_pResultSaving->SaveDepthMap();
}

void HDRMainWindow::SendToImportApplication()
{
    // Leaves its note before the command runs, so the call is on record whatever sending leads to.
    NoteHook("SendToImportApplication");
    m_pSendTo->SendToImportApplication();
}

void HDRMainWindow::SetShowInfoActChecked(bool checked)
{
    m_pWindowState->SetInfoChecked(checked);
}

// Sets the action itself, whereas SetShowInfoActChecked goes through the window state. It does
// nothing as long as the action does not exist.
void HDRMainWindow::CheckInfoSwitch(bool checked)
{
    if (showInfoAct)
        showInfoAct->setChecked(checked);
}

// ---------------------------------------------------------------------------------------------------
// Theme
// ---------------------------------------------------------------------------------------------------

Theme::SThemeState HDRMainWindow::ThemeState() const
{
    return m_pThemeChooser ? m_pThemeChooser->State() : Theme::SThemeState();
}

QString HDRMainWindow::ReplaceStyleSheetCodes(const QString& text, int groupMask) const
{
    // The state is fetched anew on each call, so a sheet built after a theme change gets the new
    // colours without any cache to clear.
    return Theme::ReplaceStyleSheetCodes(ThemeState(), text, groupMask);
}

// The return value says whether the switch exists, and the switch's position goes into the
// pointer. On false the caller's variable is left unwritten.
bool HDRMainWindow::InfoSwitch(bool* checked) const
{
    if (!showInfoAct)
        return false;
    *checked = showInfoAct->isChecked();
    return true;
}

QString HDRMainWindow::ReplaceStyleSheetCodefromColor(const QString& text, int red, int green, int blue,
                                                      bool round, int groupMask)
{
    return Theme::ReplaceStyleSheetCodefromColor(text, red, green, blue, round, groupMask);
}

QString HDRMainWindow::RGBToHexString(int red, int green, int blue, float factor)
{
    return Theme::RGBToHexString(red, green, blue, factor);
}

void HDRMainWindow::setStyleSheetFromCSS()
{
    QFile file(QStringLiteral(":/styles/style_flat.css"));
    // If the resource cannot be opened, the window keeps the sheet it has and the post-processing
    // dock is not refreshed either.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream stream(&file);
    // The mask has all 31 bits below the sign bit set, so no code group is left out.
    const QString sheet = ReplaceStyleSheetCodes(stream.readAll(), 0x7FFFFFFF);
    file.close();
    // The round trip through Latin-1 loses characters outside that set, so the style sheet has to
    // do without them.
    setStyleSheet(QString::fromLatin1(sheet.toLatin1()));
    // The dock's own sheets follow the theme.
    if (m_pPostProcessingDockWidget)
        m_pPostProcessingDockWidget->SetDynamicStyleSheets();
}

void HDRMainWindow::SetStylesheetSendResultImageToMenu()
{
    // Qt passes style sheets from parent to child, and this menu has no parent. It needs the sheet
    // set on itself, and set again after each theme change.
    if (sendResultImageToMenu)
        sendResultImageToMenu->setStyleSheet(
            ReplaceStyleSheetCodes(Theme::SendToMenuSheet(), Theme::kAllGroups));
}

// ---------------------------------------------------------------------------------------------------
// Steps and slots of later stages: each keeps its place and notes its call.
// ---------------------------------------------------------------------------------------------------

void HDRMainWindow::NoteHook(const char* name)
{
    // Appends in call order and keeps duplicates, so the list shows how often and in which
    // sequence the steps ran.
    m_listHookCalls.append(QLatin1String(name));
}

void HDRMainWindow::pathToFolderSettings(const QString& path, const QString& key, bool isFile)
{
    ThemeSettings::pathToFolderSettings(path, key, isFile);
}

QString HDRMainWindow::pathfromFolderSettings(const QString& key) const
{
    return ThemeSettings::pathfromFolderSettings(key);
}

IVariantsBrowser* HDRMainWindow::VariantsBrowser()
{
    // Callers see only the interface, so they do not depend on the browser window's class. Null
    // until the constructor has built it.
    return m_pAlgorithmBrowser;
}

// ---------------------------------------------------------------------------------------------------
// Add-ons and the publisher's links: the commands run through their owners
// ---------------------------------------------------------------------------------------------------

bool HDRMainWindow::AddonIsValid(int index) const
{
    // This and the two getters below pass the index straight on. The add-on manager is created
    // before the docks, so they can already ask while they are being built.
    return m_pAddOns->IsValid(index);
}

QString HDRMainWindow::AddonGetXmlName(int index) const
{
    return m_pAddOns->XmlName(index);
}

QString HDRMainWindow::AddonGetPresetPrefix(int index) const
{
    return m_pAddOns->PresetPrefix(index);
}

