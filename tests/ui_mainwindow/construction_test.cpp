// The main window's construction: the rows in order with their object names, the timing lines in step
// order, the information dock's pointer, the file filters and a first start without a per-user folder.
#include <QAction>
#include "document/CDocument.h"
#include <QCheckBox>
#include <QChildEvent>
#include <QDockWidget>
#include <QHash>
#include <QMenu>
#include <QRegularExpression>
#include <QTranslator>
#include <QToolBar>

#include "mainwindow_support.h"

#include "docks/compare/CCompareDockWidget.h"
#include "windows/crop/CCropWindow.h"
#include "windows/geometry/CGeometryPainter.h"
#include "windows/raw/CRawModule.h"
#include "windows/viewers/CSequencePlayer.h"
#include "windows/stencil/CStencilPainter.h"
#include "windows/CTextureSelector.h"
#include "windows/info/HDRAboutWindow.h"
#include "windows/browser/HDRAlgorithmBrowser.h"
#include "windows/batch/HDRBatchWindow.h"
#include "windows/info/HDRBenchmarkWindow.h"
#include "kit/HDRDockWidget.h"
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
#include "windows/rawdev/HDRRAWDevelopmentWindow.h"
#include "windows/info/HDRRawformatWindow.h"
#include "mainwindow/HDRShortcutWindow.h"
#include "windows/info/HDRStatisticWindow.h"
#include "services/HDRStatistic.h"
#include "windows/info/HDRStyleSelectWindow.h"
#include "theme/HDRTheme.h"
#include "theme/HDRThemeChooser.h"
#include "theme/HDRThemeSettings.h"
#include "docks/HDRTimelineDockWidget.h"
#include "windows/info/HDRWelcomeWindow.h"
#include "opencl/openclmanager.h"

using MainWindowConstruction = FreshHome;

// Pairs each pointer the main window holds with its expected object name, then reads the creation
// order off the window's own child list, so one table checks both.
TEST_F(MainWindowConstruction, RowsAreCreatedInOrderWithTheirObjectNames)
{
    HDRMainWindow* w = Build();
    struct SRow
    {
        QObject* pObject;
        const char* pName; // null: the row has no object name
    };
    // The order of the entries is itself part of the check. A new window or dock belongs at the
    // place where construction creates it, not at the end of the table.
    const SRow rows[] = {
        {w->m_pOptionsWindow, "options_window"},
        {w->m_pExposureSeriesDock, "m_pExposureSeriesDock"},
        {w->m_pHDROperatorDock, "m_pHDROperatorDock"},
        {w->m_pExifDock, "m_pExifDock"},
        {w->m_pHistogramDock, "m_pHistogramDock"},
        {w->m_pPostProcessingDockWidget, "m_pPostProcessingDockWidget"},
        {w->m_pPresetsDockWidget, "m_pPresetsDockWidget"},
        {w->m_pWelcomeWindow, "m_pWelcomeWindow"},
        {w->m_pInfoDockWidget, "m_pInfoDockWidget"},
        {w->m_pInfoDockWidgetStart, "m_pInfoDockWidgetStart"},
        {w->m_pRAWDevelopmentWindow, nullptr},
        {w->m_pAboutWindow, "about_window"},
        {w->m_pShortcutWindow, "shortcut_window"},
        {w->m_pRawformatWindow, "Rawformat window"},
        {w->m_pGradientWindow, "gradient_window"},
        {w->m_pStyleSelectWindow, "styleseelect_window"},
        {w->m_pPanoramaView, "panorama_window"},
        {w->m_pAlgorithmBrowser, "HDRalgorithmbrowser"},
        {w->m_pGeometryPainter, "geometry_painter_window"},
        {w->m_pStencilPainter, "stencil_painter_window"},
        {w->m_pSequencePlayer, "sequence_player_window"},
        {w->m_pCompareDock, "compare_window"},
        {w->m_pTimelineDock, "timeline_window"},
        {w->m_pRawModule, "raw_adjust_window"},
        {w->m_pTextureSelector, "texture_selector_window"},
        {w->m_pStatisticWindow, "statistic_window"},
        {w->m_pBenchmarkWindow, "benchmark_window"},
        {w->m_pCropWindow, "crop_window"},
        {w->m_pCropWindowES, "crop_window_es"},
        {w->m_pBatchWindow, "batch_window"},
        {w->m_pPresetCombineWindow, "preset_combine_window"},
        {w->m_pImagePreview, nullptr},
    };
    // Children keep the order in which they were created.
    const QObjectList children = w->children();
    // One below the lowest index, so a first row found at index 0 still counts as later.
    int previous = -1;
    for (const SRow& row : rows)
    {
        // Stops the test here, because the lines below dereference the pointer.
        ASSERT_NE(row.pObject, nullptr);
        // indexOf() gives -1 for an object that is not a direct child of the window. As previous
        // is at least -1, the order check below then fails too, so it also proves parentage.
        const int at = children.indexOf(row.pObject);
        // A null QString compares equal to an empty one, so a row without a name passes only if
        // its object name is empty.
        const QString name = row.pName ? QLatin1String(row.pName) : QString();
        EXPECT_EQ(row.pObject->objectName(), name);
        // The layout raises the exposure and presets docks, which moves them to the end of the list.
        if (row.pObject == w->m_pExposureSeriesDock || row.pObject == w->m_pPresetsDockWidget)
            continue;
        // Strictly rising indices mean creation in table order, with gaps allowed for other
        // children. Rows at 4, 9 and 12 pass; a row at 7 after one at 9 fails, and the next row is
        // then measured against 7.
        EXPECT_GT(at, previous) << name.toStdString();
        previous = at;
    }
    // Both crop windows are of the same class, so only the mode shows that the two pointers were
    // not swapped.
    EXPECT_EQ(w->m_pCropWindow->m_eMode, CCropWindow::eMODE_IMAGE);
    EXPECT_EQ(w->m_pCropWindowES->m_eMode, CCropWindow::eMODE_SERIES);
    // Pointer comparisons: the batch and preset combine windows must work on the main window's own
    // docks, not on instances of their own.
    EXPECT_EQ(w->m_pBatchWindow->m_pOperatorDock, w->m_pHDROperatorDock);
    EXPECT_EQ(w->m_pBatchWindow->m_pPresetsDock, w->m_pPresetsDockWidget);
    EXPECT_EQ(w->m_pPresetCombineWindow->m_pPresetsDock, w->m_pPresetsDockWidget);
    EXPECT_EQ(w->centralWidget(), w->m_pImagePreview);
    EXPECT_EQ(w->m_pImagePreview->m_pImageToolBar, w->toolBarImage);
    EXPECT_EQ(w->m_pImagePreview->m_pSecondToolBar, nullptr);

    // Titles of the docks, and the process-wide pointers the stand-ins set.
    EXPECT_EQ(w->m_pExposureSeriesDock->m_sTitle, QStringLiteral("Belichtungsreihe"));
    EXPECT_EQ(w->m_pHDROperatorDock->m_sTitle, QStringLiteral("HDR Algorithmen"));
    EXPECT_EQ(w->m_pExifDock->m_sTitle, QStringLiteral("Exif-Informationen"));
    EXPECT_EQ(w->m_pHistogramDock->m_sTitle, QStringLiteral("HDR-Histogramm"));
    EXPECT_EQ(w->m_pPostProcessingDockWidget->m_sTitle, QStringLiteral("Expertenmodus"));
    EXPECT_EQ(w->m_pPresetsDockWidget->m_sTitle, QStringLiteral("Voreinstellungen"));
    EXPECT_EQ(w->m_pInfoDockWidget->m_sTitle, QStringLiteral("Informationen"));
    EXPECT_TRUE(w->m_pInfoDockWidgetStart->m_sTitle.isEmpty());
    EXPECT_EQ(w->m_pTimelineDock->windowTitle(), QStringLiteral("Timeline Window"));
    // The globals are compared by identity, so a second instance overwriting one of them would
    // show here.
    EXPECT_EQ(g_pOptionsWindow, w->m_pOptionsWindow);
    EXPECT_EQ(g_pRAWDevelopment, w->m_pRAWDevelopmentWindow);
    EXPECT_EQ(g_pRawModule, w->m_pRawModule);
    EXPECT_EQ(g_pHDROperatorDockWidget, w->m_pHDROperatorDock);
    EXPECT_EQ(g_pHDRPostProcessingDockWidget, w->m_pPostProcessingDockWidget);
    EXPECT_EQ(g_pHDRPresetsDockWidget, w->m_pPresetsDockWidget);
    EXPECT_EQ(g_pHDRImagePreview, w->m_pImagePreview);
    EXPECT_EQ(g_pInfoDockWidget, w->m_pInfoDockWidget);
    EXPECT_EQ(w->m_pPostProcessingDockWidget->m_sUserPath, UserFolder());
    // The count must be exactly one: zero would mean the call was left out, two that construction
    // made it twice.
    EXPECT_EQ(w->m_pPostProcessingDockWidget->m_iCollapsiblesFromSettingsCalls, 1);
    // The window has no add-on to offer: the dock's catalogue is the built-in description's.
    EXPECT_EQ(w->m_pPostProcessingDockWidget->m_KernelList.size(), 2);
    // Actions are found by their member names.
    for (QAction* action : {w->newProjectAct, w->loadImageAct, w->statisticAct, w->propertiesAct, w->exitAct,
                            w->frameColorAct, w->ThemeChooser().FontSizeAction(3), w->infoAddonAct})
    {
        // Stops before objectName() is called on a null action.
        ASSERT_NE(action, nullptr);
        // findChild() searches the whole child tree and returns the first match, so this also
        // fails if another action with the same name is found earlier.
        EXPECT_EQ(w->findChild<QAction*>(action->objectName()), action);
    }
    // The loop above takes the name from the action itself and would not notice a rename. These
    // two lines spell the names out, so a changed object name fails here.
    EXPECT_EQ(w->findChild<QAction*>(QStringLiteral("loadImageAct")), w->loadImageAct);
    EXPECT_EQ(w->findChild<QAction*>(QStringLiteral("sendResultImageToAct")), w->sendResultImageToAct);
    EXPECT_EQ(w->m_pWelcomeWindow->m_sIniPath, UserFolder());
    EXPECT_EQ(w->m_pWelcomeWindow->m_sText, w->m_sWelcomeText);
    // The start page is the picture on the theme's background, not the welcome page.
    EXPECT_NE(w->m_sWelcomeText, w->m_sStartText);
    EXPECT_TRUE(w->m_sStartText.contains(QStringLiteral("../images/lumivexbackpro.png")));
    EXPECT_TRUE(w->m_pWelcomeWindow->m_bShowCheckBox);
    // A first start: no "welcome.ini", the page shown at every start, nothing written yet.
    EXPECT_TRUE(w->m_pWelcomeWindow->m_pShowAlwaysCheckBox->isChecked());
    EXPECT_FALSE(QFile::exists(UserFolder() + QStringLiteral("welcome.ini")));

    // The start state: every panel of a document hidden, the start page shown.
    for (QWidget* hidden :
         {static_cast<QWidget*>(w->m_pExposureSeriesDock), static_cast<QWidget*>(w->m_pHDROperatorDock),
          static_cast<QWidget*>(w->m_pExifDock), static_cast<QWidget*>(w->m_pHistogramDock),
          static_cast<QWidget*>(w->m_pPostProcessingDockWidget),
          static_cast<QWidget*>(w->m_pPresetsDockWidget), static_cast<QWidget*>(w->m_pCompareDock),
          static_cast<QWidget*>(w->m_pTimelineDock), static_cast<QWidget*>(w->m_pInfoDockWidget),
          static_cast<QWidget*>(w->m_pImagePreview), static_cast<QWidget*>(w->toolBarImage)})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    // isHidden() reads the widget's own state. isVisible() would also be false for a dock that is
    // merely waiting for its main window to be shown, so it could not tell the start dock from the
    // hidden ones.
    EXPECT_FALSE(w->m_pInfoDockWidgetStart->isHidden());
    EXPECT_TRUE(w->m_pInfoDockWidgetStart->m_bIsTitleScreen);
    EXPECT_FALSE(w->m_pInfoDockWidgetStart->m_bFixedSize);
    // Both information docks hold the start text, although only the start dock is on show at this
    // point.
    EXPECT_EQ(w->m_pInfoDockWidget->m_sText, w->m_sStartText);
    EXPECT_EQ(w->m_pInfoDockWidgetStart->m_sText, w->m_sStartText);
    // A QMainWindow otherwise answers a right click with its own popup for switching docks and
    // tool bars on and off.
    EXPECT_EQ(w->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_TRUE(w->acceptDrops());
    ASSERT_NE(w->m_pHDRStatistic, nullptr);
    EXPECT_EQ(w->m_pHDRStatistic->m_iProgramStarted, 1);
}

namespace
{
// Records, for every child the main window receives, the information dock pointer at that moment.
class CChildWatcher : public QObject
{
public:
    // Runs for events of all objects once installed on the application, hence the test on the
    // receiver. The child may still be under construction when ChildAdded arrives, so its address
    // is stored and nothing is called on it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Matching depends on the global window pointer being set already; children added before
        // that are not recorded.
        if (event->type() == QEvent::ChildAdded && watched == g_pHDRMainWindow)
            m_infoDockAt[static_cast<QChildEvent*>(event)->child()] = g_pInfoDockWidget;
        // False passes the event on to its receiver. Returning true would swallow it and change
        // the construction being watched.
        return false;
    }
    // Maps a child's address to the dock pointer seen when it was added. A second ChildAdded for
    // the same address overwrites the first value.
    QHash<QObject*, HDRInfoDockWidget*> m_infoDockAt;
};
} // namespace

// Construction cannot be halted halfway, so the test samples the global pointer each time the
// window gains a child and compares the samples afterwards.
TEST_F(MainWindowConstruction, InformationDockPointerIsSetOnceTheDockExists)
{
    CChildWatcher watcher;
    // Has to come before Build(), since the events of interest are sent while the window is being
    // constructed.
    qApp->installEventFilter(&watcher);
    HDRMainWindow* w = Build();
    // Ends the recording before the checks, so that later child events cannot alter the samples.
    qApp->removeEventFilter(&watcher);
    // Proves that the watcher recorded something at all before single samples are judged.
    ASSERT_TRUE(watcher.m_infoDockAt.contains(w->m_pInfoDockWidgetStart));
    // Null up to and while the information dock is made, valid for everything made after it.
    EXPECT_EQ(watcher.m_infoDockAt.value(w->m_pWelcomeWindow, w->m_pInfoDockWidget), nullptr);
    // The second argument is what value() returns for a missing key. With the dock as the
    // fallback, a child that was not recorded fails the comparison; the usual null default would
    // let it pass unnoticed.
    EXPECT_EQ(watcher.m_infoDockAt.value(w->m_pInfoDockWidget, w->m_pInfoDockWidget), nullptr);
    // Here a null default is the right one: a missing entry yields null and differs from the dock
    // pointer.
    EXPECT_EQ(watcher.m_infoDockAt.value(w->m_pInfoDockWidgetStart), w->m_pInfoDockWidget);
    EXPECT_EQ(watcher.m_infoDockAt.value(w->m_pRAWDevelopmentWindow), w->m_pInfoDockWidget);
    EXPECT_EQ(watcher.m_infoDockAt.value(w->m_pImagePreview), w->m_pInfoDockWidget);
}

// Filters the timing lines out of the text gathered during construction and compares their labels
// with the expected sequence.
TEST_F(MainWindowConstruction, TimingLinesComeInStepOrderEndingWithMainWindowInit)
{
    Build();
    // Labels are compared letter by letter, so adding, moving or respelling a construction step
    // means changing this list as well.
    const QStringList steps = {"LoadAllHalveroSeriesIniInformation",
                               "LoadAllLinkIniInformation",
                               "AddonLoadAllInformation",
                               "Create m_pHDRStatistic",
                               "setStyleSheetFromCSS",
                               "createOptionsWindow",
                               "createToolBars",
                               "createExposureDock",
                               "createHDROperatorDock",
                               "createExifDock",
                               "createHistogramDock",
                               "createPostProcessingDock",
                               "createPresetDock",
                               "createStartScreen",
                               "createInfoDock",
                               "createInfoDockStart",
                               "createRAWDevelopmentWindow",
                               "createAboutWindow",
                               "createShortcutWindow",
                               "createRawformatWindow",
                               "createGradientWindow",
                               "createStyleSelectWindow",
                               "createPanoramaWindow",
                               "createAlgorithmBrowserWindow",
                               "createGeometyPainterWindow",
                               "createStencilPainterWindow",
                               "createSequencePlayerWindow",
                               "createCompareDock",
                               "createTimelineDock",
                               "createRAWModule",
                               "createTextureSelector",
                               "createSelectivePainter",
                               "createStatisticWindow",
                               "createBenchmarkWindow",
                               "createCropWindow",
                               "createBatchWindow",
                               "createPresetCombineWindow",
                               "createImagePreview",
                               "createShortCuts",
                               "MainWindow Init"};
    // Splits a line such as "12 ms - createToolBars" into "12" and "createToolBars". The anchors
    // make the whole line fit the pattern, so other output is skipped.
    const QRegularExpression timing(QStringLiteral("^(\\d+) ms - (.+)$"));
    QStringList seen;
    for (const QString& line : m_constructionLines)
    {
        const QRegularExpressionMatch match = timing.match(line);
        if (match.hasMatch())
            seen << match.captured(2);
    }
    // Comparing whole lists catches missing, extra, repeated and swapped steps. The milliseconds
    // are left out because they differ from run to run.
    EXPECT_EQ(seen, steps);
}

TEST_F(MainWindowConstruction, FileFiltersAreTheExactStrings)
{
    HDRMainWindow* w = Build();
    EXPECT_EQ(w->m_sSaveProjectFilter, QStringLiteral("Lumivex-Halvero Projektdatei(*.lumivexProject)"));
    EXPECT_EQ(w->m_sOpenProjectFilter, w->m_sSaveProjectFilter);
    EXPECT_EQ(w->m_s32BitFileFilter,
              QStringLiteral("Radiance RGBE (*.hdr);;Open EXR (*.exr);;TIFF 32-Bit (*.tif32);;"
                             "Portable Floatmap 32-Bit (*.pfm)"));
    // The images of every kind first (each pattern once, in the kinds' order), then every file, then
    // each kind.
    const QStringList open = w->m_sOpenFileFilter.split(QStringLiteral(";;"));
    // 31 entries are the combined images at 0, all files at 1 and 29 single kinds at 2 to 30. The
    // assertion also guards the fixed indices used below.
    ASSERT_EQ(open.size(), 31);
    EXPECT_TRUE(open.first().startsWith(QStringLiteral("Bilddateien (*.jpeg *.jpg *.jp2 *.jif *.tif *.tiff *.tif32 ")))
        << open.first().toStdString();
    EXPECT_TRUE(open.first().endsWith(QStringLiteral(" *.raf *.fff *.3fr *.rwl *.kdc *.dcr *.iiq *.mrw *.nef *.nrw *.nrf "
                                                     "*.orf *.rw2 *.raw *.pef *.x3f *.srw *.sr2 *.srf *.arw *.pcd *.ppm "
                                                     "*.koa *.iff *.lbm *.pict *.pct *.pic *.sgi)")))
        << open.first().toStdString();
    // This pattern also belongs to the kind at index 23. The combined entry lists it ahead of
    // *.rw2 and does not repeat it after *.raw, so the first occurrence is the one kept.
    EXPECT_EQ(open.first().count(QStringLiteral("*.rwl")), 1);
    EXPECT_EQ(open.at(1), QStringLiteral("Alle Dateien (*.*)"));
    EXPECT_EQ(open.at(2), QStringLiteral("JPEG (*.jpeg *.jpg *.jp2 *.jif)"));
    EXPECT_EQ(open.at(23), QStringLiteral("Panasonic RAW (*.rw2 *.raw *.rwl)"));
    EXPECT_EQ(open.last(), QStringLiteral("others (*.koa *.iff *.lbm *.pict *.pct *.pic *.sgi)"));
}

// Covers the values the window takes when nothing is stored, and the clearing of the global
// pointers when it is destroyed.
TEST_F(MainWindowConstruction, FirstStartWithoutUserFolderTakesTheDefaults)
{
    // A precondition: with a folder left from elsewhere, stored settings could take the place of
    // the defaults checked here.
    ASSERT_FALSE(QDir(UserFolder()).exists());
    HDRMainWindow* w = Build();
    EXPECT_EQ(w->m_sUserDataPath, UserFolder());
    EXPECT_EQ(w->m_sHomePath, m_home.path());
    EXPECT_EQ(w->ThemeChooser().State().iStyleCode, 99);
    EXPECT_EQ(w->ThemeChooser().State().iStyleColor, 0x5B5F63);
    EXPECT_TRUE(w->ThemeChooser().State().bStyleBorder);
    EXPECT_EQ(w->ThemeChooser().State().iStyleFontSize, 1);
    EXPECT_TRUE(w->FamilyLink().SiblingNames().isEmpty());
    // Needed beside the next check, because an empty sheet would contain no leftover placeholder
    // either.
    EXPECT_FALSE(w->styleSheet().isEmpty());
    EXPECT_FALSE(w->styleSheet().contains(QStringLiteral("STYLE_")));
    EXPECT_EQ(w->m_sOsText, QStringLiteral("Linux (x64 Client)"));
    EXPECT_EQ(w->m_sOpenCLText, OpenCLManager::getInstance()->m_sOpenCLVersion);
    EXPECT_EQ(w->SaveMode(), 8);
    EXPECT_EQ(w->Document()->ChangeCount(), 0);
    // With no changes recorded the undo level is -1, not 0.
    EXPECT_EQ(w->Document()->UndoLevel(), -1);
    EXPECT_TRUE(w->m_bFitToScreenPending);
    EXPECT_FALSE(w->Document()->IsExample());
    EXPECT_EQ(g_pHDRMainWindow, w);
    // Destroys the window, so w dangles from here on and the remaining checks read only the
    // globals.
    m_window.reset();
    EXPECT_EQ(g_pHDRMainWindow, nullptr);
    EXPECT_EQ(g_pInfoDockWidget, nullptr);
}

TEST_F(MainWindowConstruction, GermanStartPageNamesItsPicturesBesideTheProgramFolder)
{
    QTranslator german;
    // Stops if the catalogue cannot be loaded, since the German texts expected below depend on it.
    ASSERT_TRUE(
        german.load(QStringLiteral("hdrhalvero_de_DE"), QStringLiteral(HALVERO_FACTORY_TRANSLATIONS)));
    // Installed before Build() because the page text is put together during construction; a
    // translator added later would not be in the stored string.
    QCoreApplication::installTranslator(&german);
    HDRMainWindow* w = Build();
    // The texts are already held as plain strings, so removal leaves them German and keeps the
    // local translator from outliving its use.
    QCoreApplication::removeTranslator(&german);
    const QString page = w->m_sWelcomeText;
    EXPECT_TRUE(page.contains(QStringLiteral("<img src=\"../images/lumivexstartuppro.png\"")));
    EXPECT_FALSE(page.contains(QStringLiteral("images\\")));
    // The placeholder must have been replaced by the homepage address from the catalogue.
    EXPECT_FALSE(page.contains(QStringLiteral("CODE_HOMEPAGEURL")));
    EXPECT_TRUE(page.contains(QStringLiteral("Belichtungsreihe laden...")));
    // The homepage address comes from the catalogue, for the start page and the about window alike.
    EXPECT_EQ(w->FamilyLink().HomepageUrl(), QStringLiteral("https://lumivex.example/halvero"));
    EXPECT_TRUE(page.contains(QStringLiteral("href=\"https://lumivex.example/halvero\"")));
    // toHtml() writes the markup anew from the browser's document, so only the link attribute is
    // compared and not the surrounding text.
    EXPECT_TRUE(w->m_pAboutWindow->m_pVersionBrowser->toHtml().contains(
        QStringLiteral("href=\"https://lumivex.example/halvero\"")));
    EXPECT_EQ(w->m_pWelcomeWindow->m_sText, page);
    EXPECT_EQ(w->m_pInfoDockWidgetStart->m_sText, w->m_sStartText);
    EXPECT_EQ(w->m_pInfoDockWidget->m_sText, w->m_sStartText);
}

TEST_F(MainWindowConstruction, StoredThemeIsLoadedAndSendToMenuStyled)
{
    // Stored before Build(), which reads it. All four values differ from the first-start defaults
    // (3 against 99, 1193046 against 0x5B5F63, false against true, 2 against 1), so a skipped load
    // cannot pass.
    ThemeSettings::StyleCodeToFolderSettings(3, 1193046, false, 2);
    HDRMainWindow* w = Build();
    EXPECT_EQ(w->ThemeChooser().State().iStyleCode, 3);
    EXPECT_EQ(w->ThemeChooser().State().iStyleColor, 1193046);
    EXPECT_FALSE(w->ThemeChooser().State().bStyleBorder);
    EXPECT_EQ(w->ThemeChooser().State().iStyleFontSize, 2);
    const QString menuSheet = w->sendResultImageToMenu->styleSheet();
    EXPECT_FALSE(menuSheet.isEmpty());
    EXPECT_FALSE(menuSheet.contains(QStringLiteral("STYLE_")));
    // Running the replacement again on the raw sheet must give the same text, which ties the menu
    // to the theme that was loaded.
    EXPECT_EQ(menuSheet, w->ReplaceStyleSheetCodes(Theme::SendToMenuSheet()));
}
