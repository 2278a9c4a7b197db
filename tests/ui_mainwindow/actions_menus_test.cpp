// The main window's command objects, menus and toolbars, over one window built in a fresh home.
#include <QAction>
#include "windows/tools/CToolWindowOpeners.h"
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

#include "services/CDialogAnswerer.h"
#include "services/CUrlOpener.h"
#include "kit/GUIBaseWidgets.h"
#include "preview/HDRImagePreview.h"
#include "windows/options/HDROptionsWindow.h"
#include "mainwindow_support.h"
#include "theme/HDRThemeChooser.h"

class MainWindowCommands : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_home = new QTemporaryDir();
        s_previousHome = CAppPaths::HomeFolder();
        CAppPaths::SetHomeFolder(s_home->path());
        s_window = new HDRMainWindow(-1, QString(), QStringLiteral("Linux (x64 Client)"));
        // Tool windows opened by the actions are not run: nobody would close them.
        CToolWindowOpeners::SetModalRunner([](QDialog*) {});
        // The open commands ask for files: cancelled.
        CDialogAnswerer::SetFileAnswerer([](const CDialogAnswerer::SFileDialogRequest&)
                                         { return QStringList(); });
        // The examples the build made are not opened here: a folder without them, whose warning is closed.
        HDRMainWindow::SetExampleFolder(s_home->path() + QStringLiteral("/no-examples"));
        // The add-on commands report through boxes: answered unseen.
        CDialogAnswerer::SetBoxAnswerer([](QMessageBox*) { return 0; });
        // Addresses are recorded, never handed to the desktop.
        CUrlOpener::SetOpener(
            [](const QUrl& url)
            {
                s_opened << url.toString();
                return true;
            });
    }
    static void TearDownTestSuite()
    {
        CToolWindowOpeners::SetModalRunner(nullptr);
        CDialogAnswerer::SetFileAnswerer(nullptr);
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        CUrlOpener::SetOpener(nullptr);
        HDRMainWindow::SetExampleFolder(QString());
        delete s_window;
        s_window = nullptr;
        CAppPaths::SetHomeFolder(s_previousHome);
        delete s_home;
        s_home = nullptr;
    }
    static QTemporaryDir* s_home;
    static QString s_previousHome;
    static HDRMainWindow* s_window;
    static QStringList s_opened;

    // Clicks the logo button without news: the homepage address opens through the address opener.
    static void ExpectLogoOpensTheHomepage()
    {
        const QString homepage = s_window->FamilyLink().HomepageUrl();
        s_window->FamilyLink().SetHomepageUrl(QStringLiteral("https://home.test/halvero"));
        s_opened.clear();
        s_window->corvanaLogoButton->click();
        EXPECT_EQ(s_opened, QStringList{QStringLiteral("https://home.test/halvero")});
        s_window->FamilyLink().SetHomepageUrl(homepage);
    }
};
QStringList MainWindowCommands::s_opened;
QTemporaryDir* MainWindowCommands::s_home = nullptr;
QString MainWindowCommands::s_previousHome;
HDRMainWindow* MainWindowCommands::s_window = nullptr;

namespace
{
// Where an action is shown: one letter per menu or toolbar, "-" for nowhere.
// D Datei, B Bearbeiten, A Ansicht, E Extras, I Information, S Styles, F Fontsize, O Addons,
// T main toolbar with a document, N main toolbar without one.
struct SActionRow
{
    QAction* HDRMainWindow::*pMember;
    const char* pText;
    const char* pIcon;
    bool bCheckable;
    bool bChecked;
    bool bEnabled;
    const char* pSlot;
    const char* pPlace;
    // The theme entries belong to the theme chooser: found among the window's children by name.
    const char* pObjectName = nullptr;
};

QAction* RowAction(HDRMainWindow* w, const SActionRow& row)
{
    return row.pMember ? w->*row.pMember
                       : w->findChild<QAction*>(QLatin1String(row.pObjectName), Qt::FindDirectChildrenOnly);
}

QString Places(HDRMainWindow* w, QAction* action, bool withDocumentToolbar)
{
    QString places;
    const std::pair<QWidget*, char> holders[] = {
        {w->fileMenu, 'D'}, {w->editMenu, 'B'},  {w->viewMenu, 'A'},     {w->extrasMenu, 'E'},
        {w->infoMenu, 'I'}, {w->ThemeChooser().StyleMenu(), 'S'}, {w->ThemeChooser().FontSizeMenu(), 'F'}, {w->addonMenu, 'O'}};
    for (const auto& [holder, letter] : holders)
        if (holder->actions().contains(action))
            places += QLatin1Char(letter);
    if (w->toolBar->actions().contains(action))
        places += QLatin1Char(withDocumentToolbar ? 'T' : 'N');
    return places.isEmpty() ? QStringLiteral("-") : places;
}
} // namespace

TEST_F(MainWindowCommands, EveryActionHasItsTextIconStateSlotAndPlace)
{
    HDRMainWindow* w = s_window;
    const QString heading = QStringLiteral(
        "<H3><p>Überträgt das aktuelle Bild an die ausgewählte Anwendung der 'Halvero'-Produktfamilie."
        "</p></H3><p></p>");
    const QByteArray headingUtf8 = heading.toUtf8();
    const SActionRow rows[] = {
        {&HDRMainWindow::newProjectAct, "Startseite", "newProject", false, false, true, "newProject", "DT"},
        {&HDRMainWindow::openProjectAct, "Projekt öffnen...", "openProject", false, false, true,
         "openProject", "D"},
        // Hidden, and so not enabled, while this test's folder holds no example project.
        {&HDRMainWindow::example1Act, "Beispiel laden 1", "Example1", false, false, false, "exampleProject",
         "D"},
        {&HDRMainWindow::example2Act, "Beispiel laden 2", "Example2", false, false, false, "exampleProject",
         "D"},
        {&HDRMainWindow::example3Act, "Beispiel laden 3", "Example3", false, false, false, "exampleProject",
         "D"},
        {&HDRMainWindow::saveProjectAct, "Projekt speichern", "saveProject", false, false, false,
         "saveProject", "D"},
        {&HDRMainWindow::saveProjectAsAct, "Projekt speichern unter...", "saveProjectAs", false, false, false,
         "saveProjectAs", "D"},
        {&HDRMainWindow::loadImageAct, "lumivex halvero Einzelbild laden...", "loadImage", false, false, true,
         "loadImage", "DN"},
        {&HDRMainWindow::loadExposureLatitudeAct, "Belichtungsreihe laden...", "loadExposureLatitude", false,
         false, true, "loadExposureLatitude", "DN"},
        {&HDRMainWindow::exposureSeriesBrowseAct, "Belichtungsreihen-Browser...", "batchbrowser", false,
         false, true, "", "D"},
        {&HDRMainWindow::batchProcessingAct, "Stapelverarbeitung...", "batch", false, false, true,
         "", "D"},
        {&HDRMainWindow::batchProcessingHDR32Act, "32-Bit Stapelverarbeitung...", "batch", false, false, true,
         "", "D"},
        {&HDRMainWindow::saveResultImageAct, "Ergebnisbild speichern...", "saveResultImage", false, false,
         false, "", "DT"},
        {&HDRMainWindow::printResultImageAct, "Ergebnisbild drucken...", "ErgebnisbildDrucken", false, false,
         false, "printResultImage", "-"},
        {&HDRMainWindow::sendResultImageToHalveroAct, headingUtf8.constData(), "sendResultImageToHalvero",
         false, false, false, "sendResultImageToHalvero", "-"},
        {&HDRMainWindow::sendResultImageToAct, "Ergebnisbild extern öffnen", "sendResultImageTo_menu", false,
         false, false, "", "DT"},
        {&HDRMainWindow::setUndoAct, "Undopunkt setzen", "UndoSpeichern", false, false, false, "setUndo",
         "B"},
        {&HDRMainWindow::getUndoAct, "Undopunkt holen", "UndoLaden", false, false, false, "getUndo", "B"},
        {&HDRMainWindow::timelineAct, "Timeline", "Timeline", true, false, false, "", "A"},
        {&HDRMainWindow::sequencePlayerAct, "Bildsequenz Player", "SequencePlayer", false, false, false,
         "", "E"},
        {&HDRMainWindow::panoramaViewAct, "Panorama Viewer", "panorama", false, false, true, "",
         "T"},
        {&HDRMainWindow::compareWindowAct, "Compare Window", "CompareWindow", true, false, true,
         "", "A"},
        {&HDRMainWindow::exitAct, "Beenden", "ProgramQuit", false, false, true, "exit", "D"},
        {&HDRMainWindow::rawModuleAct, "Raw Adjust Window", "RAWadjust", false, false, false, "",
         "BT"},
        {&HDRMainWindow::selectivePainterAct, "Selective Painter Window", "SelectivePainter", false, false, false,
         "", "B"},
        {&HDRMainWindow::editExposureLatitudeAct, "Belichtungsreihe bearbeiten", "editExposureLatitude", true,
         false, false, "editExposureLatitude", "BT"},
        {&HDRMainWindow::postProcessingAct, "Post-Processing", "postProcessing", false, false, false,
         "postProcessingClicked", "BT"},
        {&HDRMainWindow::rawDevelopmentAct, "RAW-Entwicklung lumivex...", "rawdevelopment", false, false,
         true, "rawDevelopment", "E"},
        {&HDRMainWindow::restoreDefaultWindowStateAct, "Fenster zurücksetzen", "ResetWindowPositions", false,
         false, true, "resetWindowState", "A"},
        {&HDRMainWindow::propertiesAct, "Einstellungen...", "properties", false, false, true, "",
         "E"},
        {&HDRMainWindow::homepageAct, "Lumivex Halvero Homepage", "Web", false, false, true, "", "I"},
        {&HDRMainWindow::updatePageAct, "Lumivex Halvero updatePage", "Web", false, false, true, "",
         "-"},
        {&HDRMainWindow::statisticAct, "Statistik", "Statistic", false, false, true, "", "E"},
        {&HDRMainWindow::benchmarkAct, "Benchmark", "Benchmark", false, false, true, "", "E"},
        {&HDRMainWindow::aboutAct, "Über Lumivex Halvero...", "About", false, false, true, "", "I"},
        {&HDRMainWindow::shortcutAct, "Shortcut Window...", "ShortCutWindow", false, false, true, "",
         "I"},
        {&HDRMainWindow::rawformatAct, "Rawformat Window...", "RawFormatWindow", false, false, true,
         "", "I"},
        {&HDRMainWindow::showInfoAct, "Informationsfenster", "help", true, false, false, "",
         "A"},
        {&HDRMainWindow::showExifAct, "Exif", "showExifInfo", true, false, false, "", "A"},
        {&HDRMainWindow::showHistogramAct, "Histogramm", "histogramm", true, false, false,
         "", "T"},
        {&HDRMainWindow::showHistogramMenuAct, "Histogramm", "histogramm", true, false, false,
         "", "A"},
        {&HDRMainWindow::showFullscreenAct, "Interface ein/ausblenden", "HideInterface", true, false, false,
         "", "A"},
        {&HDRMainWindow::importAddonAct, "Addon importieren", "AddonImport", false, false, true,
         "", "O"},
        {&HDRMainWindow::removeAddonAct, "Addon entfernen", "AddonRemove", false, false, true,
         "", "O"},
        {&HDRMainWindow::infoAddonAct, "Addon Informationen", "AddonInfo", false, false, true,
         "", "O"},
        {nullptr, "StyleSheet 1", "StyleSheet1", true, false, true,
         nullptr, "S", "styleSheet1Act"},
        {nullptr, "StyleSheet 2", "StyleSheet2", true, false, true,
         nullptr, "S", "styleSheet2Act"},
        {nullptr, "StyleSheet 3", "StyleSheet3", true, false, true,
         nullptr, "S", "styleSheet3Act"},
        {nullptr, "StyleSheet 4", "StyleSheet4", true, false, true,
         nullptr, "S", "styleSheet4Act"},
        {nullptr, "StyleSheet 5", "StyleSheet5", true, false, true,
         nullptr, "S", "styleSheet5Act"},
        {nullptr, "StyleSheet 6", "StyleSheet6", true, false, true,
         nullptr, "S", "styleSheet6Act"},
        {nullptr, "StyleSheet 7", "StyleSheet7", true, false, true,
         nullptr, "S", "styleSheet7Act"},
        {nullptr, "StyleSheet free", "StyleSheetFree", true, true, true,
         nullptr, "S", "styleSheetFreeAct"},
        {nullptr, "Fontsize 1", "FontSize1", true, false, true, nullptr,
         "F", "fontSize1Act"},
        {nullptr, "Fontsize 2", "FontSize2", true, true, true, nullptr,
         "F", "fontSize2Act"},
        {nullptr, "Fontsize 3", "FontSize3", true, false, true, nullptr,
         "F", "fontSize3Act"},
        // The factory layout turns the frame colour off, which names the grey card.
        {&HDRMainWindow::frameColorAct, "Rahmenfarbe: Graukarte", "FrameColor", true, false, false, nullptr, "A"},
    };
    // The examples follow the suite's folder without examples, whatever the build made.
    emit w->fileMenu->aboutToShow();
    // The document toolbar's places are read once with the document set in.
    w->setupToolBar(true);
    QHash<QAction*, QString> documentPlaces;
    for (const SActionRow& row : rows)
        documentPlaces[RowAction(w, row)] = Places(w, RowAction(w, row), true);
    w->setupToolBar(false);

    for (const SActionRow& row : rows)
    {
        QAction* action = RowAction(w, row);
        ASSERT_NE(action, nullptr) << row.pIcon;
        SCOPED_TRACE(row.pIcon);
        EXPECT_EQ(action->text(), QString::fromUtf8(row.pText));
        EXPECT_EQ(action->parent(), w);
        EXPECT_FALSE(action->icon().isNull());
        EXPECT_EQ(action->icon().name(), QLatin1String(row.pIcon));
        EXPECT_EQ(action->isCheckable(), row.bCheckable);
        EXPECT_EQ(action->isChecked(), row.bChecked);
        EXPECT_EQ(action->isEnabled(), row.bEnabled);

        // Places: menus and either toolbar set.
        QString places = documentPlaces.value(action);
        const QString startPlaces = Places(w, action, false);
        if (startPlaces.endsWith(QLatin1Char('N')))
            places = places == QStringLiteral("-") ? QStringLiteral("N") : places + QLatin1Char('N');
        EXPECT_EQ(places, QLatin1String(row.pPlace));

        // The slot: triggered reaches exactly the named one. The theme entries and the frame colour
        // have handlers of their own (tests/ui_shell).
        if (!row.pSlot)
            continue;
        w->m_listHookCalls.clear();
        const bool wasEnabled = action->isEnabled();
        const bool wasChecked = action->isChecked();
        const bool histogramWasChecked = w->showHistogramAct->isChecked();
        action->setEnabled(true);
        action->trigger();
        // An empty name: the action goes straight to an object of its own (the tool-window openers,
        // the working state, the result commands, the family link or the add-ons), not to the window.
        QStringList expectedHooks;
        if (*row.pSlot)
            expectedHooks << QLatin1String(row.pSlot);
        // The bracket browser handed nothing back: a new, empty project follows.
        if (action == w->exposureSeriesBrowseAct)
            expectedHooks << QStringLiteral("newProject");
        // The batch runs ask for the RAW development settings first.
        if (action == w->batchProcessingAct || action == w->batchProcessingHDR32Act)
            expectedHooks << QStringLiteral("rawDevelopment") << QStringLiteral("newProject");
        // A new undo point is followed by the automatic deletion within the options' limits.
        if (action == w->setUndoAct)
            expectedHooks << QStringLiteral("AutoDeleteTimeline");
        EXPECT_EQ(w->m_listHookCalls, expectedHooks);
        // Undo what the slot did to the window, so that the next rows start from the same state.
        if (action == w->showFullscreenAct)
            w->SetFullscreenTo(false);
        if (action->isCheckable())
        {
            const QSignalBlocker block(action);
            action->setChecked(wasChecked);
        }
        for (QAction* histogram : {w->showHistogramAct, w->showHistogramMenuAct})
        {
            const QSignalBlocker block(histogram);
            histogram->setChecked(histogramWasChecked);
        }
        action->setEnabled(wasEnabled);
    }
    w->m_listHookCalls.clear();
}

TEST_F(MainWindowCommands, LogoButtonSendToBoxAndExternalEditorMenu)
{
    HDRMainWindow* w = s_window;
    EXPECT_EQ(w->corvanaLogoButton->size(), QSize(68, 32));
    EXPECT_EQ(w->corvanaLogoButton->minimumSize(), QSize(68, 32));
    EXPECT_EQ(w->corvanaLogoButton->maximumSize(), QSize(68, 32));
    EXPECT_FALSE(w->corvanaLogoButton->isCheckable());
    EXPECT_TRUE(w->corvanaLogoButton->text().isEmpty());
    EXPECT_EQ(w->corvanaLogoButton->icon().name(), QStringLiteral("Corvana"));
    ExpectLogoOpensTheHomepage();

    // No sibling installed: the box is empty and without parent.
    EXPECT_EQ(w->selectedHalveroComboBox->count(), 0);
    EXPECT_EQ(w->selectedHalveroComboBox->parent(), nullptr);
    EXPECT_EQ(w->selectedHalveroComboBox->maxVisibleItems(), 30);
    EXPECT_EQ(
        w->selectedHalveroComboBox->toolTip(),
        QStringLiteral("<H3><p>Wählen Sie eine Anwendung der 'Halvero'-Produktfamilie für die Übertragung."
                       "</p></H3><p></p>"));
    // The external editors: the options' three first default names, each choosing its own entry.
    ASSERT_EQ(w->sendResultImageToAct->menu(), w->sendResultImageToMenu);
    const QList<QAction*> editors = w->sendResultImageToMenu->actions();
    ASSERT_EQ(editors.size(), 3);
    const char* const names[] = {"Bildbearbeiter", "Bildbearbeiter CS6", "Bildbearbeiter LR4"};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(editors[i]->text(), QLatin1String(names[i]));
        EXPECT_EQ(editors[i]->icon().name(), QStringLiteral("sendResultImageTo_menu"));
        editors[i]->trigger();
        // Each makes its entry the options' selected one, then sends (nothing without a document).
        EXPECT_EQ(w->m_pOptionsWindow->GetExternalIndex(), static_cast<unsigned>(i));
    }
    w->m_listHookCalls.clear();
}

TEST_F(MainWindowCommands, FrameColourReachesThePreviewToo)
{
    HDRMainWindow* w = s_window;
    const int before = w->m_pImagePreview->m_iUpdateFrameColorCalls;
    w->frameColorAct->setEnabled(true);
    w->frameColorAct->trigger();
    EXPECT_EQ(w->m_pImagePreview->m_iUpdateFrameColorCalls, before + 1);
    EXPECT_TRUE(w->m_pImagePreview->m_bLastFrameColor);
    w->frameColorAct->trigger();
    EXPECT_FALSE(w->m_pImagePreview->m_bLastFrameColor);
    w->frameColorAct->setEnabled(false);
    w->m_listHookCalls.clear();
}

TEST_F(MainWindowCommands, SixMenusAndTheViewMenuLayout)
{
    HDRMainWindow* w = s_window;
    QStringList titles;
    for (QAction* entry : w->menuBar()->actions())
        titles << entry->text();
    EXPECT_EQ(titles, (QStringList{"Datei", "Bearbeiten", "Ansicht", "Extras", "Addons", "Information"}));

    // "Ansicht": the display actions with the compare and information panels, two separators in a row,
    // both submenus.
    const QList<QAction*> view = w->viewMenu->actions();
    ASSERT_EQ(view.size(), 14);
    EXPECT_EQ(view[0], w->showExifAct);
    EXPECT_EQ(view[1], w->showHistogramMenuAct);
    EXPECT_EQ(view[2], w->compareWindowAct);
    // The undo timeline is shown and hidden from here (no other way leads to it).
    EXPECT_EQ(view[3], w->timelineAct);
    EXPECT_EQ(view[4], w->showInfoAct);
    EXPECT_EQ(view[5], w->showFullscreenAct);
    EXPECT_TRUE(view[6]->isSeparator());
    EXPECT_TRUE(view[7]->isSeparator());
    EXPECT_EQ(view[8]->menu(), w->ThemeChooser().StyleMenu());
    EXPECT_EQ(view[9]->menu(), w->ThemeChooser().FontSizeMenu());
    EXPECT_TRUE(view[10]->isSeparator());
    EXPECT_EQ(view[11], w->frameColorAct);
    EXPECT_TRUE(view[12]->isSeparator());
    EXPECT_EQ(view[13], w->restoreDefaultWindowStateAct);
    // The submenus name the stored theme (a fresh installation's free theme and font size 2).
    EXPECT_EQ(w->ThemeChooser().StyleMenu()->title(), QStringLiteral("Styles... (StyleSheet free)"));
    EXPECT_EQ(w->ThemeChooser().StyleMenu()->icon().name(), QStringLiteral("StyleSheetFree"));
    EXPECT_FALSE(w->ThemeChooser().StyleMenu()->icon().isNull());
    EXPECT_FALSE(w->ThemeChooser().FontSizeMenu()->icon().isNull());
    EXPECT_FALSE(w->corvanaLogoButton->icon().isNull());
    EXPECT_FALSE(w->sendResultImageToMenu->actions().first()->icon().isNull());
    EXPECT_EQ(w->ThemeChooser().FontSizeMenu()->title(), QStringLiteral("Fontsize..."));
    EXPECT_EQ(w->ThemeChooser().FontSizeMenu()->icon().name(), QStringLiteral("FontSize2"));
    EXPECT_EQ(w->ThemeChooser().StyleMenu()->actions().first(), w->ThemeChooser().FreeStyleAction());

    // "Datei": the start page, the projects, the examples, the opening commands, the results, the end.
    const QList<QAction*> file = w->fileMenu->actions();
    const QList<QAction*> expectedFile = {w->newProjectAct,  nullptr, w->openProjectAct, w->saveProjectAct,
                                          w->saveProjectAsAct, nullptr, w->example1Act, w->example2Act,
                                          w->example3Act, nullptr, w->loadImageAct, w->loadExposureLatitudeAct,
                                          w->batchProcessingAct, w->batchProcessingHDR32Act,
                                          w->exposureSeriesBrowseAct, nullptr, w->saveResultImageAct,
                                          w->sendResultImageToAct, nullptr, w->exitAct};
    ASSERT_EQ(file.size(), expectedFile.size());
    for (int i = 0; i < file.size(); ++i)
    {
        if (expectedFile[i])
            EXPECT_EQ(file[i], expectedFile[i]) << i;
        else
            EXPECT_TRUE(file[i]->isSeparator()) << i;
    }
    // "Bearbeiten": the stage commands side by side, then the undo points.
    const QList<QAction*> edit = w->editMenu->actions();
    ASSERT_EQ(edit.size(), 7);
    EXPECT_EQ(edit[2], w->editExposureLatitudeAct);
    EXPECT_EQ(edit[3], w->postProcessingAct);
    EXPECT_TRUE(edit[4]->isSeparator());
    EXPECT_EQ(edit[5], w->setUndoAct);
    EXPECT_EQ(edit[6], w->getUndoAct);
    // "Extras": RAW development, the player, benchmark and statistics, the settings.
    const QList<QAction*> extras = w->extrasMenu->actions();
    ASSERT_EQ(extras.size(), 7);
    EXPECT_EQ(extras[0], w->rawDevelopmentAct);
    EXPECT_EQ(extras[2], w->sequencePlayerAct);
    EXPECT_EQ(extras[3], w->benchmarkAct);
    EXPECT_EQ(extras[4], w->statisticAct);
    EXPECT_EQ(extras[6], w->propertiesAct);

    // The examples show where their project files are: none in this test's folder; once files of
    // their names are there, each shows when the menu opens.
    emit w->fileMenu->aboutToShow();
    for (QAction* example : {w->example1Act, w->example2Act, w->example3Act})
        EXPECT_FALSE(example->isVisible());
    const QString examples = s_home->path() + QStringLiteral("/examples-here");
    QDir().mkpath(examples);
    HDRMainWindow::SetExampleFolder(examples);
    for (const char* name : {"1.lumivexProject", "3.lumivexProject"})
    {
        QFile file(examples + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    emit w->fileMenu->aboutToShow();
    EXPECT_TRUE(w->example1Act->isVisible());
    EXPECT_FALSE(w->example2Act->isVisible());
    EXPECT_TRUE(w->example3Act->isVisible());
    HDRMainWindow::SetExampleFolder(s_home->path() + QStringLiteral("/no-examples"));
    emit w->fileMenu->aboutToShow();
    EXPECT_FALSE(w->example1Act->isVisible());

    // The add-on menu holds import, removal and information, and the menu bar shows it.
    EXPECT_EQ(w->addonMenu->title(), QStringLiteral("Addons"));
    EXPECT_EQ(w->addonMenu->actions(),
              (QList<QAction*>{w->importAddonAct, w->removeAddonAct, w->infoAddonAct}));
    EXPECT_TRUE(w->menuBar()->actions().contains(w->addonMenu->menuAction()));
}

TEST_F(MainWindowCommands, ToolbarsAndTheirTwoSets)
{
    HDRMainWindow* w = s_window;
    const std::pair<QToolBar*, const char*> bars[] = {{w->toolBar, "Werkzeugleiste"},
                                                      {w->toolBarImage, "Bildfunktionen"}};
    for (const auto& [bar, title] : bars)
    {
        EXPECT_EQ(bar->windowTitle(), QLatin1String(title));
        EXPECT_EQ(bar->iconSize(), QSize(32, 32));
        EXPECT_EQ(bar->orientation(), Qt::Horizontal);
        EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_EQ(bar->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
        EXPECT_FALSE(bar->toggleViewAction()->isEnabled());
    }
    EXPECT_EQ(w->toolBar->objectName(), QStringLiteral("toolBar"));
    EXPECT_EQ(w->toolBarImage->objectName(), QStringLiteral("toolBarImage"));

    // The start set: logo button, separator, the two loaders.
    w->show();
    QList<QAction*> start = w->toolBar->actions();
    ASSERT_EQ(start.size(), 4);
    EXPECT_EQ(w->toolBar->widgetForAction(start[0]), w->corvanaLogoButton);
    EXPECT_TRUE(start[1]->isSeparator());
    EXPECT_EQ(start[2], w->loadImageAct);
    EXPECT_EQ(start[3], w->loadExposureLatitudeAct);
    EXPECT_TRUE(w->corvanaLogoButton->isVisible());

    w->setupToolBar(true);
    const QList<QAction*> document = w->toolBar->actions();
    ASSERT_EQ(document.size(), 13);
    EXPECT_EQ(document.first(), w->newProjectAct);
    // The way into the post-processing stage beside its way back.
    EXPECT_EQ(document[3], w->editExposureLatitudeAct);
    EXPECT_EQ(document[4], w->postProcessingAct);
    EXPECT_EQ(document.last(), w->showHistogramAct);
    EXPECT_FALSE(w->corvanaLogoButton->isVisible());

    // Back to the start set: the logo button is visible again although removing it hid it.
    w->setupToolBar(false);
    QApplication::processEvents();
    EXPECT_TRUE(w->corvanaLogoButton->isVisible());
    EXPECT_TRUE(w->toolBar->actions().first()->isEnabled());
    EXPECT_EQ(w->toolBar->actions().size(), 4);
    ExpectLogoOpensTheHomepage();
    w->hide();
}
