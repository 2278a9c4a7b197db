// The editor's one main window. The constructor builds the whole interface in its fixed order: the
// per-user paths, cursors, the theme, the options window, actions, menus and toolbars, the docks, the
// tool windows, the central preview, the file filters and the layout, then offers a recovery project
// and interprets the start message. Windows of later stages keep their places as stand-ins.
#pragma once

#include <QMainWindow>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include <FreeImage.h>

#include "postprocessing/CPostProcessingRender.h"
#include "project/CFolderTree.h"
#include "project/CProjectFile.h"
#include "docks/compare/ICompareDockHost.h"
#include "docks/exposure/IExposureDockHost.h"
#include "docks/merge/IMergeDockHost.h"
#include "docks/postprocessing/IPostProcessingDockHost.h"
#include "docks/presets/IPresetsDockHost.h"
#include "docks/presets/IPresetsRunHost.h"
#include "docks/ITimelineDockHost.h"
#include "kit/dialogs/HDRInfoDialog.h"
#include "windows/IResultImageHost.h"
#include "theme/HDRTheme.h"
#include "windows/geometry/ISeriesCommandsHost.h"
#include "windows/save/IResultSaveHost.h"
#include "windows/tools/IToolWindowHost.h"

class CAddOnManager;
class CInputFilter;
class CSampleBuffer;
class CDocument;
class CEditorHostServices;
class CExposure;
class CExposureSeries;
class CPostProcessing;
class CRenderPresenter;
class CResultSaveCommands;
class CSendToCommands;
class CSeriesCropCommands;
class CSeriesGeometryCommands;
class CToolWindowOpeners;
class HDRFamilyLink;
class HDRMainWindow;
class HDRStatistic;
class HDRWindowLayout;
class HDRWindowState;
class QAction;
class QDialog;
class QCloseEvent;
class QDragEnterEvent;
class QShowEvent;
class QDropEvent;
struct SExposure;
struct SMergePictures;
class QMenu;
class QPixmap;
class QPushButton;
class QShortcut;
class QToolBar;

class HDROptionsWindow;
class HDRExposureDockWidget;
class HDROperatorDockWidget;
class HDRExifDockwidget;
class HDRHistogramDockWidget;
class HDRPresetsDockWidget;
class HDRPostProcessingDockWidget;
class HDRInfoDockWidget;
class HDRRAWDevelopmentWindow;
class HDRBatchWindow;
class HDRPresetCombineWindow;
class HDRWelcomeWindow;
class HDRAboutWindow;
class HDRShortcutWindow;
class HDRRawformatWindow;
class HDRGradientWindow;
class HDRStyleSelectWindow;
class HDRThemeChooser;
class HDRPanoramaView;
class HDRAlgorithmBrowser;
class HDRStatisticWindow;
class HDRBenchmarkWindow;
class CCropWindow;
class CCompareDockWidget;
class CGeometryPainter;
class CStencilPainter;
class CSequencePlayer;
class CTextureSelector;
class HDRTimelineDockWidget;
class CRawModule;
class CSelectivePainter;
class HDRImagePreview;
class HDRPresetGroupBox;
class IExposure;
struct SCropData;
struct MP_RAWADJUST_DATA;

namespace GUI
{
class CComboBox;
}

// The one main window; set first in its constructor, reset when it goes.
extern HDRMainWindow* g_pHDRMainWindow;

// The exposure dock's rows reach the slots of the same names through IExposureDockHost; the merge
// dock's steps come in through IMergeDockHost; the post-processing dock asks for add-on descriptions
// through IPostProcessingDockHost; the presets dock asks for add-on presets, its dialog folder,
// its usage counters and the result writer through IPresetsDockHost, and its variants browser and
// gallery page run the preview-mode button, the merged image and the browser through IPresetsRunHost.
class HDRMainWindow : public QMainWindow,
                      public IExposureDockHost,
                      public IMergeDockHost,
                      public IPostProcessingDockHost,
                      public IPresetsDockHost,
                      public IPresetsRunHost,
                      public ITimelineDockHost,
                      public ICompareDockHost,
                      public Theme::IThemeSource,
                      public IInfoDialogHost,
                      public IResultImageHost,
                      public ISeriesCommandsHost,
                      public IResultSaveHost,
                      public IToolWindowHost
{
    Q_OBJECT

public:
    // The first argument is not read. message: the start message (paths separated by NUL, optionally
    // after "-rawdevelopment "). operatingSystem: the system line.
    HDRMainWindow(int openCLStatus, const QString& message, const QString& operatingSystem);
    ~HDRMainWindow() override;

    // Opens what a start message names: a project or a hand-over file as its only path, else one
    // image or a bracket of the paths with an image extension. Refused while a calculation runs.
    virtual void InterpretReceivedMessage(const QString& message);
    // Saves the current project to the path; true when it was written (false without a document,
    // over an example, or when the save failed).
    virtual bool SaveProjectFromFilePath(const QString& path);
    // The buffer file jobs of the tool windows (the core's executor).
    int MT_SaveDataBuffer(int count, const QString* files, unsigned char* const* buffers, const int* widths,
                          const int* heights, const int* bytesPerPixel);
    int MT_LoadDataBuffer(int count, const QString* files, unsigned char* const* buffers, const int* widths,
                          const int* heights, const int* bytesPerPixel);
    // The folder of the example projects; empty: the program folder + "/../examples/lumivex/".
    static void SetExampleFolder(const QString& folder);
    static QString ExampleProjectPath(int number);

    // Start folder of the save dialogs: the remembered one, else the bracket's folder, else the
    // pictures folder.
    QString SaveDialogFolder(const QString& remembered) const;

    // Opens a project file named by a start message; true when it opened. Without one installed the
    // window opens it itself; tests install one to stand for a failing opener.
    using ProjectOpener = std::function<bool(const QString& path)>;
    static void SetProjectOpener(ProjectOpener opener);

    // Theme codes resolved for this window's theme; the mask is not consulted. Each call also sets
    // the engine's display colours.
    QString ReplaceStyleSheetCodes(const QString& text, int groupMask = 0x7FFFFFFF) const override;
    // The theme the window hands to the theme resolver and the dialogs' host.
    Theme::SThemeState ThemeState() const override;
    QRect InfoDialogCentreArea() const override { return geometry(); }
    bool InfoSwitch(bool* checked) const override;
    void SetInfoSwitch(bool checked) override { SetShowInfoActChecked(checked); }
    void CheckInfoSwitch(bool checked) override;
    static QString ReplaceStyleSheetCodefromColor(const QString& text, int red, int green, int blue,
                                                  bool round, int groupMask);
    static QString RGBToHexString(int red, int green, int blue, float factor);
    // Applies ":/styles/style_flat.css" resolved; a missing resource keeps the current sheet.
    void setStyleSheetFromCSS();
    // Styles the send-to pop-up menu when it exists.
    void SetStylesheetSendResultImageToMenu();

    // The file-dialog memory ("lastsaveformat.ini").
    void pathToFolderSettings(const QString& path, const QString& key, bool isFile);
    QString pathfromFolderSettings(const QString& key) const;

    // Refills the main toolbar for the state with or without a document.
    void setupToolBar(bool hasDocument);
    // The show-information action's state, set silently, then applied to the information dock.
    void SetShowInfoActChecked(bool checked);
    // The document changed: one more change, saving enabled, title, timeline unselected above 2.
    void NotifyDocumentChanged();
    // A change told from another thread arrives here later; one told before the last project open
    // settled (see openProjectFile) came from that open's own merge or render and is let go.
    quint64 ChangeNoticeEpoch() const { return m_uiChangeNoticeEpoch.load(); }
    void NotifyDocumentChangedFrom(quint64 epoch);
    // Composes the window title from program, edition, bitness, version, caption and document; counts
    // its calls.
    void updateWindowTitle();

    // The working stage shown by the four stage docks.
    enum EDockWidget
    {
        eDockNone = 0,
        eDockExposureSeries = 1,
        eDockHDROperator = 2,
        eDockPresets = 3,
        eDockPostProcessing = 4
    };
    void updateDockWidgets(EDockWidget which);
    void ClearAllSelectedExposureDockStates();
    // Hides every panel of a document; the action check states stay.
    void hideAllSubWindows();
    void SetFullscreenTo(bool on);
    bool IsFullscreen() const override;
    void pushToFront();
    // Asks whether to save unsaved work first: 0 go on, -1 stop (cancelled or not saved).
    int askToSaveProject(bool newProject);
    // Saves the project as "Projekt speichern" does; true once it was written.
    virtual bool SaveProjectCommand();
    // The undo level; any negative value is -1 (no undo point).
    void setUndoLevel(int level);
    // The timeline's host: the undo point folders of the per-user data folder, the level and the
    // change counter, storing and restoring points.
    QString UndoPointFolder(int n) const override;
    bool RemoveFolder(const QString& path) override { return CFolderTree::Remove(path); }
    int UndoLevel() const override;
    void SetUndoLevel(int level) override { setUndoLevel(level); }
    int ChangeCount() const override;
    void SaveUndoPoint() override { SaveUndo(); }
    void RestoreUndoPoint(int n) override { RestoreTimeline(n); }
    // --- Undo points (HDRMainWindow_undo.cpp) -------------------------------------------------
    // Writes the document as the next undo point and adds its timeline entry.
    void SaveUndo();
    // Opens undo point n as the document, keeping the user's project path; false when the point
    // was refused or did not open.
    bool RestoreTimeline(int n);
    // Opens the newest undo point and deletes it once it opened.
    void TakeBackNewestUndoPoint();
    // The preview size of undo points: a third of the primary screen's width, at 4 : 3.
    void GetTimeLineImageSize(int* width, int* height) const;
    bool SafetyQuestions() const override;
    // Writes the project at the document's path with its data folder; true when it was written.
    // replaceOnlyConfirmed: a project file at the name is replaced only when it is `confirmed`;
    // *taken is set when another file holds the name (nothing written, nothing told).
    bool saveProjectFile(bool replaceOnlyConfirmed = false, MP::SFileId confirmed = MP::SFileId(),
                         bool* taken = nullptr);
    // Reads the checked project at the document's path into a new series; true when a document opened.
    bool openProjectFile(const CProjectFile::SCheck& check);
    // Deletes the oldest undo points beyond the options' limits, asking first when ask is set.
    void AutoDeleteTimeline(bool ask);

    // --- Processing control -------------------------------------------------------------------
    // Creates the series when there is none and copies the merge method into it.
    bool prepareExposureSeries();
    void postLoad(bool asProject, bool postProcessingStage, bool unused);
    void postProcessing();
    void UpdateHDRForced(bool showResult);
    void DeGhostHDROnly();
    void DeGhostErase();
    void DeGhostFull();
    // The after-load steps the RAW development settings switch on (alignment, optimisation,
    // de-ghosting): one progress category each.
    static quint32 AfterLoadStepCount();
    // Shows an exposure's colours or its weight map in the preview, or the result when that view
    // of the selected exposure is already shown.
    void displayExposure(CExposure* e, bool colour);
    // The HDR stage is shown while the exposure dock is visible.
    bool IsHDRStage() const override;
    // The compare dock's host: the options' HDR gamma of the display.
    bool IsHDRGammaViewOn() const override;

    // What is on screen and which buffer is the result.
    void updateExposureDisplay(bool showSelected, bool redraw, bool updateRows) override;
    void showResultImage();
    void UpdateCompareWindow();
    void FitToScreenOnFirstCalculation();
    unsigned short* GetActualMasterBuffer(int* width, int* height) const override;
    unsigned short* GetActualHDRBuffer(int* width, int* height) const override;
    unsigned short* GetActualPPBuffer(int* width, int* height) const override;
    unsigned short* GetActualResultBuffer(int* width, int* height) const override;
    QPixmap GetResultImage() const;
    QPixmap GetSourceImage() const;
    void CreatePixmap(QPixmap& pixmap, unsigned short const* buffer, int width, int height) const;
    // Draws one histogram: of the image, else of the post-processed buffer when postProcessed; into the
    // histogram dock when toDock, else into the preview. A negative size is the image's own.
    void updateHistogramDisplay(IExposure* image, bool postProcessed, int width, int height, bool toDock);

    // Applies an accepted RAW adjustment to every exposure, then re-merges.
    void UpdateRAWAdjust(MP_RAWADJUST_DATA data);

    // --- Result images ---------------------------------------------------------------------------
    // The one result writer (CResultWriter); true when the file was written.
    bool SaveImageFile(const QString& path, unsigned short* buffer, int quality, bool fromExposures, int width,
                       int height, const QString& metadataSource, const SCropData* crop = nullptr) override;
    // Asks for a name and writes the bracket's depth map as a grey picture.
    void SaveDepthMap() override;
    // Saving pictures (the result, the depth map, the selective painter's masks) and sending the
    // result to other programs; the commands on the series' geometry and its crop.
    CResultSaveCommands& ResultSaving() const { return *m_pResultSaving; }
    CSendToCommands& SendTo() const { return *m_pSendTo; }
    CSeriesGeometryCommands& GeometryCommands() const { return *m_pGeometryCommands; }
    CSeriesCropCommands& CropCommands() const { return *m_pCropCommands; }
    // The openers of the tool windows the menus name.
    CToolWindowOpeners& ToolWindows() const { return *m_pToolWindows; }
    // The tool-window openers' host: the post-processed result, the painter's textures, a new merge
    // after the options, the RAW development dialog and what the batch window hands back.
    bool HasPostProcessedResult() const override;
    void LoadPainterTexture(const STextureEntry& row) override;
    void OptionsApplied() override;
    void RunRawDevelopment() override { rawDevelopment(); }
    void SettleDocument() override;
    void OpenBatchBracket(QVector<SExposure> bracket) override;
    void ToolResultChanged() override;
    // What the main picture adds after its stack: the stencil painter's retouch and the selective
    // painter's effects as they were when the tools last ended (made anew only when one changed).
    std::shared_ptr<const CResultFinish> ResultFinish();
    // The values of the host program's hand-over, read under their lock.
    SHandOver HandOver() const override;

    // --- Merge dock host: DeGhostFull, DeGhostHDROnly, DeGhostErase, GetActualHDRBuffer, SaveDepthMap
    // and exit serve it as they stand; the rest of it follows. -----------------------------------------
    // Sends the result back to the hand-over's host through its numbered external program entry
    // (Photoshop 2, Lightroom 3, Photoshop Elements 4), at full resolution; other hosts: nothing.
    void SendToImportApplication() override;
    void TogglePreviewModeButton() override;
    bool IsPreviewModeButtonVisible() const override;
    QString PostProcessingUserDataFolder() const override { return m_sUserDataPath; }
    // --- Post-processing dock host: the geometry editor, the texture selector and a new merge when
    // the panorama mode changes. ------------------------------------------------------------------------
    bool ShowGeometryEditor(HDRPositionPicker* picker, const QString& header) override;
    int ShowTextureSelector(const HDRSlider* slider) override;
    // The retouch area: an undo point (a noted hook until undo points are built), the usage count and
    // the stencil painter on the result.
    void SetUndo() override { setUndo(); }
    void CountToolUsage(const char* key) override { CountUsage(key); }
    bool ShowStencilPainter(const unsigned short* buffer, unsigned width, unsigned height) override;
    void MergeAgainForPanoramaMode() override;
    void UpdateHDRForcedFromPostProcessing() override { UpdateHDRForced(false); }
    void HandOverMethodToSeries() override;
    // Steps over the current series, merging in real-time mode, measuring the preview-mode result.
    std::unique_ptr<IDeGhostSteps> CreateDeGhostSteps() override;
    // Waits for the merge dock's de-ghosting search, which runs over the series on a worker thread:
    // called before the series is changed from here or released.
    void WaitForDeGhostSearch();

    CExposure* m_pSelectedExposure = nullptr;
    bool m_bShowExposureColour = false;
    // The post-processing dock's visibility as the GUI thread last saw it; merge threads read it.
    std::atomic<bool> m_bPostProcessingDockVisible{false};
    // Counts the project opens that settled; render and merge threads read it (ChangeNoticeEpoch).
    std::atomic<quint64> m_uiChangeNoticeEpoch{0};

    // Main-window events: tool tips, plain combo-box wheels and Escape while the interface is hidden.
    // The program's input rules (tool tips, wheel over combo boxes, Escape from full screen).
    CInputFilter* InputFilter() const { return m_pInputFilter; }

    // Values the series model reads from any thread.
    int SaveMode() const;
    QString ImportApplication() const override;
    // The application that handed the images over; written into the document settings as well. Both
    // docks show that host's send-back button and, for the plug-in type "FILTER", their cancel button.
    void SetImportApplication(const QString& application, const QString& pluginType = QString());
    // The hand-over file of the host export plug-in: checked, read and opened (message step).
    void OpenHandOverFile(const QString& path);

    // --- Command objects, in declaration order -------------------------------------------------
    QPushButton* corvanaLogoButton = nullptr;
    QAction* newProjectAct = nullptr;
    QAction* openProjectAct = nullptr;
    QAction* example1Act = nullptr;
    QAction* example2Act = nullptr;
    QAction* example3Act = nullptr;
    QAction* saveProjectAct = nullptr;
    QAction* saveProjectAsAct = nullptr;
    QAction* loadImageAct = nullptr;
    QAction* loadExposureLatitudeAct = nullptr;
    QAction* exposureSeriesBrowseAct = nullptr;
    QAction* batchProcessingAct = nullptr;
    QAction* batchProcessingHDR32Act = nullptr;
    QAction* saveResultImageAct = nullptr;
    QAction* printResultImageAct = nullptr;
    QAction* sendResultImageToHalveroAct = nullptr;
    GUI::CComboBox* selectedHalveroComboBox = nullptr;
    QAction* sendResultImageToAct = nullptr;
    QMenu* sendResultImageToMenu = nullptr;
    QAction* setUndoAct = nullptr;
    QAction* getUndoAct = nullptr;
    QAction* timelineAct = nullptr;
    QAction* sequencePlayerAct = nullptr;
    QAction* panoramaViewAct = nullptr;
    QAction* compareWindowAct = nullptr;
    QAction* exitAct = nullptr;
    QAction* rawModuleAct = nullptr;
    QAction* selectivePainterAct = nullptr;
    QAction* editExposureLatitudeAct = nullptr;
    // The way from the HDR stage to the post-processing stage; "Belichtungsreihe bearbeiten" leads back.
    QAction* postProcessingAct = nullptr;
    QAction* rawDevelopmentAct = nullptr;
    QAction* restoreDefaultWindowStateAct = nullptr;
    QAction* propertiesAct = nullptr;
    QAction* homepageAct = nullptr;
    QAction* updatePageAct = nullptr;
    QAction* statisticAct = nullptr;
    QAction* benchmarkAct = nullptr;
    QAction* aboutAct = nullptr;
    QAction* shortcutAct = nullptr;
    QAction* rawformatAct = nullptr;
    QAction* showInfoAct = nullptr;
    QAction* showExifAct = nullptr;
    QAction* showHistogramAct = nullptr;
    QAction* showHistogramMenuAct = nullptr;
    QAction* showFullscreenAct = nullptr;
    QAction* importAddonAct = nullptr;
    QAction* removeAddonAct = nullptr;
    QAction* infoAddonAct = nullptr;
    QAction* frameColorAct = nullptr;

    QMenu* fileMenu = nullptr;
    QMenu* editMenu = nullptr;
    QMenu* viewMenu = nullptr;
    QMenu* extrasMenu = nullptr;
    QMenu* infoMenu = nullptr;
    QMenu* addonMenu = nullptr;
    QToolBar* toolBar = nullptr;
    QToolBar* toolBarImage = nullptr;
    QShortcut* zoomInShortcut = nullptr;
    QShortcut* zoomOutShortcut = nullptr;
    QShortcut* zoomActualSizeShortcut = nullptr;

    QString m_sOpenFileFilter;
    QString m_s32BitFileFilter;
    // The result save dialog's formats in the post-processing stage: all ten of the format memory,
    // 8-bit JPEG and 16-bit TIFF first.
    QString m_sPostProcessingFileFilter;
    QString m_sOpenProjectFilter;
    QString m_sSaveProjectFilter;
    QString m_sWelcomeText;
    QString m_sStartText;

    // The open document: its series, the stack on screen, its changes, undo level and project.
    CDocument* Document() const { return m_pDocument; }
    CExposureSeries* Series() const;
    CDocument* m_pDocument = nullptr;

    HDRExposureDockWidget* m_pExposureSeriesDock = nullptr;
    HDROperatorDockWidget* m_pHDROperatorDock = nullptr;
    HDRExifDockwidget* m_pExifDock = nullptr;
    HDRHistogramDockWidget* m_pHistogramDock = nullptr;
    HDRPresetsDockWidget* m_pPresetsDockWidget = nullptr;
    HDRPostProcessingDockWidget* m_pPostProcessingDockWidget = nullptr;
    HDRInfoDockWidget* m_pInfoDockWidget = nullptr;
    HDRInfoDockWidget* m_pInfoDockWidgetStart = nullptr;

    HDRRAWDevelopmentWindow* m_pRAWDevelopmentWindow = nullptr;
    HDROptionsWindow* m_pOptionsWindow = nullptr;
    HDRBatchWindow* m_pBatchWindow = nullptr;
    HDRPresetCombineWindow* m_pPresetCombineWindow = nullptr;
    HDRWelcomeWindow* m_pWelcomeWindow = nullptr;
    HDRAboutWindow* m_pAboutWindow = nullptr;
    HDRShortcutWindow* m_pShortcutWindow = nullptr;
    HDRRawformatWindow* m_pRawformatWindow = nullptr;
    HDRGradientWindow* m_pGradientWindow = nullptr;
    HDRStyleSelectWindow* m_pStyleSelectWindow = nullptr;
    HDRPanoramaView* m_pPanoramaView = nullptr;
    HDRAlgorithmBrowser* m_pAlgorithmBrowser = nullptr;
    HDRStatisticWindow* m_pStatisticWindow = nullptr;
    HDRBenchmarkWindow* m_pBenchmarkWindow = nullptr;
    CCropWindow* m_pCropWindow = nullptr;
    CCropWindow* m_pCropWindowES = nullptr;
    CCompareDockWidget* m_pCompareDock = nullptr;
    CGeometryPainter* m_pGeometryPainter = nullptr;
    CStencilPainter* m_pStencilPainter = nullptr;
    CSequencePlayer* m_pSequencePlayer = nullptr;
    CTextureSelector* m_pTextureSelector = nullptr;
    HDRTimelineDockWidget* m_pTimelineDock = nullptr;
    CRawModule* m_pRawModule = nullptr;
    // Masks painted per effect over the post-processing result; they go with the project.
    CSelectivePainter* m_pSelectivePainter = nullptr;
    // The finish made last and what it was made from (the tools' generations, the retouch switch).
    std::shared_ptr<const CResultFinish> m_pResultFinish;
    quint64 m_uiResultFinishKey = ~quint64(0);
    // The picture the selective painter reads while it is open, kept alive.
    SharedSamples m_PainterSource;

    // Usage counters; null while the window is built until the statistics exist (the host keeps its
    // own record until then). The window owns the object it made, whatever the pointer shows.
    HDRStatistic* m_pHDRStatistic = nullptr;
    HDRStatistic* m_pOwnedStatistic = nullptr;
    CExposure* m_pDisplayedExposure = nullptr;
    bool m_bDisplayedColour = false;
    HDRImagePreview* m_pImagePreview = nullptr;

    // Plug-in hand-over.
    QString m_strSourceApplication;
    QString m_strPluginType;
    QString m_strSourcePath;
    QString m_strImportApplication;
    QString m_strExportPath;
    QString m_strExportImage;

    // The theme, its two submenus and its choice; after a change the window applies every style sheet
    // anew and gives the steps it ran.
    HDRThemeChooser& ThemeChooser() const { return *m_pThemeChooser; }
    HDRThemeChooser* m_pThemeChooser = nullptr;
    QStringList RefreshStyleSheets();

    // The add-on packages and their textures; the window's layout (made once its parts exist); the
    // sibling programs, link settings and what comes from the publisher's server.
    CAddOnManager& AddOns() const { return *m_pAddOns; }
    HDRWindowLayout& Layout() const { return *m_pLayout; }
    HDRFamilyLink& FamilyLink() const { return *m_pFamilyLink; }

    QString m_sUserDataPath;
    QString m_sHomePath;
    bool m_bFitToScreenPending = true;
    // The docks' add-on questions, answered from the add-on table.
    bool AddonIsValid(int index) const override;
    QString AddonGetXmlName(int index) const override;
    QString AddonGetPresetPrefix(int index) const override;
    // The presets dock's dialog folder and usage counters.
    QString PresetDialogFolder() const override;
    // The variants browser the gallery's variants command runs.
    IVariantsBrowser* VariantsBrowser() override;
    void CountPresetUsage(const QString& key) override;
    QString m_sOsText;
    QString m_sOpenCLText;
    // Loads a prepared list of load requests into the series (created when there is none).
    void loadExposureLatitudeVecSExp(QVector<SExposure>& vSExp, bool bForceNewProject);
    void loadExposureLatitudeVecSExp(QVector<SExposure>& vSExp);
    // Progress categories of the last series load.
    quint32 m_uiLastLoadCategories = 0;
    // Whether the RAW development dialog was last left with OK.
    bool m_bRawDevelopmentAccepted = false;

    // Rebuilds the start page (m_sStartText): the start picture on the theme's background colour.
    void setDefaultWelcomeTextWithBackground();

    // Every message interpreted and every project path asked for, in order.
    QStringList m_listInterpretedMessages;
    QStringList m_listSaveRequests;
    // The slots of later stages that ran, by name, in order; and the title compositions.
    QStringList m_listHookCalls;
    int m_iTitleUpdates = 0;
    // Whether the last project file named by a message opened.
    bool m_bLastProjectOpened = false;
    // Opens a project named by a message through the project opener; true when it opened.
    bool OpenMessageProject(const QString& path);

public slots:
    void receiveMessage(const QString& message);

    // Slots of the actions and docks. Those of later stages only note their call until they are built.
    // Back to the start state; false when the user cancelled the save question.
    bool newProject();
    void openProject();
    void openProject(const QString& path);
    void exampleProject();
    void saveProject();
    void saveProjectAs();
    void loadImage();
    void loadImage(QString FilePath);
    void loadImage(QString FilePath, bool bForceNewProject);
    void loadExposureLatitude();
    void loadExposureLatitude(QStringList FilePaths);
    void loadExposureLatitude(QStringList FilePaths, bool bForceNewProject);
    void printResultImage();
    void sendResultImageToHalvero();
    void setUndo();
    void getUndo();
    void exit();
    void highlightPostProcessingDockWidget() override;
    // Slots of a painting mode of the merge stage: they stay callable and return at once.
    void brushOpacitySliderUpdated() {}
    void brushSliderUpdated() {}
    void weightDrawQuit() {}
    void historyShow() {}
    void paintColorSelect() {}
    void paintBrush() {}
    void paintStamp() {}
    void paintSoften() {}
    void paintFlat() {}
    void paintErase() {}
    void paintSizeSelect() {}
    void paintSizePlusMinus() {}
    void SetPaintPanoramaActionByMode() {}
    void SetPaintPanoramaButtonState(bool) {}
    void paintPanoramaClicked() {}
    void paintDeGhostFull() {}
    void paintEraseFull() {}
    void editExposureLatitude();
    // "Post-Processing": the post-processing stage as a project saved in it opens (postProcessing()).
    void postProcessingClicked();
    void rawDevelopment();
    void resetWindowState();
    void frameColorClicked(bool checked);

    void dockVisibilityChanged(bool visible);
    void updateHistogram();
    void showHistogram();
    void updateCurrentPostProcessing();

    void syntheticExposure(CExposure* pExposure);
    void updatePostProcessing(CPostProcessing* pPostProcessing, HDRPresetGroupBox* pPresetGroupBox);
    void updatePostProcessing(CPostProcessing* pPostProcessing, HDRPresetGroupBox* pPresetGroupBox,
                              bool bPreview);

    void operatorUpdated();
    void operatorUpdatedForced();
    void synExposureValueChanged(CExposure* pExposure, float fExposureValue);
    void globalWeightChanged(CExposure* pExposure, float fGlobalWeight);
    void deleteExposure(CExposure* pExposure);
    void activateExposure(CExposure* pExposure, bool bActive);
    void editWeightMaps(bool bToolBarPaintVisible);
    void previewModeToggled(bool bEnabled) override;
    void realTimeModeToggled(bool bEnabled);
    void refreshClicked();
    void displayExposureWeightmap(CExposure* pExposure);
    void displayExposureColour(CExposure* pExposure);
    void weightSliderUpdated();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // What the window shows after the document's merge ended.
    void ShowMergeResult(int result);
    // What the window shows after a command on one exposure (a CDocument::EMerge).
    void ShowExposureCommandResult(int result, bool showSelected);
    // The document's signals: a change, a rendered main picture with its histograms, the undo level.
    void ConnectDocument();
    // The undo level on "Undopunkt holen": enabled with a point, its icon telling how many there are.
    void ShowUndoLevel(int level);
    void CountUsage(const char* name, int value = 1);
    // Usage counters of the document commands; the host keeps them until the statistics exist.
    void CountDocumentUsage(const char* name, int value = 1) override;
    QString OpenDialogFolder(int optionsIndex) const;
    void RememberDialogFolder(int optionsIndex, const QString& chosenFile);
    int RawDevelopmentImageType() const;
    // The large histogram into the dock (or the preview), the small one onto the toolbar button.
    void ShowHistograms(const QPixmap& large, const QPixmap& small, bool toDock);
    // The merge worker's pictures of the merged series on screen, as drawing them here would leave it.
    void ShowMergePictures(const SMergePictures& pictures);
    void createActions();
    void createMenus();
    // The example entries are shown where their project files exist.
    void UpdateExampleActions();
    void createToolBar();
    void createStartScreen();
    void OfferRecoveryProject(QString startMessage);
    void createShortcuts();
    // The factory layout, counted as a reset the user asked for.
    void restoreDefaultWindowState();
    void NoteHook(const char* name);
    // Project steps: whether a save wrote, the open of a path (a dialog when empty), the warning of
    // a refused project and the undo points a data folder brings.
    bool SaveProjectWrote();
    bool SaveProjectAsWrote();
    bool OpenProjectAt(QString path);
    void ShowProjectRefusal(const CProjectFile::SCheck& check);
    void RecoverUndoPoints(const QString& dataFolder);
    QString ProjectDialogFolder() const;

    std::unique_ptr<CEditorHostServices> m_pHostServices;
    CAddOnManager* m_pAddOns = nullptr;
    std::unique_ptr<HDRWindowLayout> m_pLayout;
    // The stage docks, the view menu's panels and the hidden interface.
    HDRWindowState* m_pWindowState = nullptr;
    HDRFamilyLink* m_pFamilyLink = nullptr;
    CInputFilter* m_pInputFilter = nullptr;
    CResultSaveCommands* m_pResultSaving = nullptr;
    CSendToCommands* m_pSendTo = nullptr;
    CSeriesGeometryCommands* m_pGeometryCommands = nullptr;
    CSeriesCropCommands* m_pCropCommands = nullptr;
    CToolWindowOpeners* m_pToolWindows = nullptr;
    CRenderPresenter* m_pRenderPresenter = nullptr;
    mutable QMutex m_hostValuesMutex;
};
