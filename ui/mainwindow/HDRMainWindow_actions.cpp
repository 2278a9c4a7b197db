// The main window's command objects, menus and toolbars.
#include "mainwindow/HDRMainWindow.h"
#include "mainwindow/CAddOnManager.h"
#include "mainwindow/family/HDRFamilyLink.h"
#include "mainwindow/HDRWindowState.h"
#include "windows/save/CResultSaveCommands.h"
#include "windows/save/CSendToCommands.h"
#include "windows/tools/CToolWindowOpeners.h"
#include "theme/HDRThemeChooser.h"
#include "document/CDocument.h"

#include "kit/GUIBaseWidgets.h"
#include "preview/HDRImagePreview.h"
#include "windows/options/HDROptionsWindow.h"
#include "MP_calc.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <utility>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

namespace
{
// Looks the icon up by name in the current icon theme. A name the theme doesn't have yields an
// empty QIcon and no error, so a mistyped name shows up only as a missing picture.
QIcon SilkIcon(const char* name)
{
    return QIcon::fromTheme(QLatin1String(name), QIcon());
}

// Wraps a tool tip in heading markup, which makes Qt show it as rich text. The text goes in
// unescaped, so a "<" or "&" in a translation is read as markup.
QString HeadingToolTip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}
} // namespace

// Creates the commands that createMenus and setupToolBar later hand out, so it has to run before
// both. The document, window state, tool window, saving, send-to, family link, theme and add-on
// objects must exist by now, because their pointers are read and connected here; only the options
// window may be null. Commands disabled here stay so until something else enables them.
void HDRMainWindow::createActions()
{
    // One action: icon from the theme, translated text, the window as parent, one slot.
    auto make = [this](const char* icon, const QString& text, auto slot) -> QAction*
    {
        // The window as parent owns the action and deletes it, so menus and toolbars merely refer
        // to it.
        QAction* action = new QAction(SilkIcon(icon), text, this);
        // The slot's type is deduced, so members with different signatures fit. The checked flag
        // that triggered sends is passed on only if the slot takes a bool.
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // One action that switches a panel of the window's working state: connected straight to it.
    HDRWindowState* const state = m_pWindowState;
    // The fixed pointer type admits only slots without parameters: the checked flag is dropped,
    // and a panel slot has to learn the wanted state in another way. The receiver is the object
    // m_pWindowState points to now; exchanging that member later would leave these actions
    // connected to the old one.
    auto panel = [this, state](const char* icon, const QString& text, void (HDRWindowState::*slot)()) -> QAction*
    {
        QAction* action = new QAction(SilkIcon(icon), text, this);
        connect(action, &QAction::triggered, state, slot);
        return action;
    };
    // One action that opens a tool window: connected straight to its opener.
    CToolWindowOpeners* const tools = m_pToolWindows;
    // Works like the panel helper with the openers as receiver. Since the opener runs without
    // passing through the window, anything the window should do at such a command has to be
    // connected separately.
    auto tool = [this, tools](const char* icon, const QString& text, void (CToolWindowOpeners::*slot)()) -> QAction*
    {
        QAction* action = new QAction(SilkIcon(icon), text, this);
        connect(action, &QAction::triggered, tools, slot);
        return action;
    };

    // The window is only the first parent. setupToolBar(false) moves the button into the toolbar,
    // and it is used again at each later rebuild.
    corvanaLogoButton = new QPushButton(SilkIcon("Corvana"), QString(), this);
    corvanaLogoButton->setObjectName(QStringLiteral("corvanaLogoButton"));
    corvanaLogoButton->setCheckable(false);
    corvanaLogoButton->setEnabled(true);
    corvanaLogoButton->setFixedSize(68, 32);
    corvanaLogoButton->setToolTip(tr("Lumivex Halvero"));
    connect(corvanaLogoButton, &QPushButton::clicked, m_pFamilyLink, &HDRFamilyLink::OpenLogoTarget);

    // qOverload<>() picks the overload without parameters. The helper deduces its slot type, and a
    // bare name with several overloads would leave the compiler no way to choose.
    newProjectAct = make("newProject", tr("Startseite"), qOverload<>(&HDRMainWindow::newProject));
    openProjectAct = make("openProject", tr("Projekt öffnen..."), qOverload<>(&HDRMainWindow::openProject));
    // The three examples share their text: the number tells them apart in the menu.
    example1Act = make("Example1", tr("Beispiel laden") + QStringLiteral(" 1"), &HDRMainWindow::exampleProject);
    // All three examples share one slot, and the signal carries nothing but the checked flag. The
    // connection itself therefore doesn't tell the slot which example was chosen.
    example2Act = make("Example2", tr("Beispiel laden") + QStringLiteral(" 2"), &HDRMainWindow::exampleProject);
    example3Act = make("Example3", tr("Beispiel laden") + QStringLiteral(" 3"), &HDRMainWindow::exampleProject);
    saveProjectAct = make("saveProject", tr("Projekt speichern"), &HDRMainWindow::saveProject);
    // The connection below only ever enables the action; a merge request never disables it. Its
    // context is the action itself, so the connection ends with the action.
    saveProjectAct->setEnabled(false);
    // An edit waiting for its merge can be saved already (the save merges it first).
    connect(m_pDocument, &CDocument::mergeRequested, saveProjectAct,
            [this] { saveProjectAct->setEnabled(true); });
    saveProjectAsAct = make("saveProjectAs", tr("Projekt speichern unter..."), &HDRMainWindow::saveProjectAs);
    saveProjectAsAct->setEnabled(false);
    loadImageAct =
        make("loadImage", tr("lumivex halvero Einzelbild laden..."), qOverload<>(&HDRMainWindow::loadImage));
    loadExposureLatitudeAct = make("loadExposureLatitude", tr("Belichtungsreihe laden..."),
                                   qOverload<>(&HDRMainWindow::loadExposureLatitude));
    exposureSeriesBrowseAct =
        tool("batchbrowser", tr("Belichtungsreihen-Browser..."), &CToolWindowOpeners::ExposureSeriesBrowse);
    batchProcessingAct = tool("batch", tr("Stapelverarbeitung..."), &CToolWindowOpeners::BatchProcessing);
    batchProcessingHDR32Act = tool("batch", tr("32-Bit Stapelverarbeitung..."), &CToolWindowOpeners::BatchProcessingHDR32);
    saveResultImageAct = new QAction(SilkIcon("saveResultImage"), tr("Ergebnisbild speichern..."), this);
    CResultSaveCommands* const saving = m_pResultSaving;
    // The lambda is there to supply the two fixed arguments, which the signal can't. The saving
    // object is captured and also named as context, so Qt drops the connection when that object is
    // destroyed and the captured pointer is not used afterwards.
    connect(saveResultImageAct, &QAction::triggered, saving, [saving] { saving->SaveResult(QString(), false); });
    saveResultImageAct->setEnabled(false);
    printResultImageAct =
        make("ErgebnisbildDrucken", tr("Ergebnisbild drucken..."), &HDRMainWindow::printResultImage);
    printResultImageAct->setEnabled(false);

    sendResultImageToHalveroAct =
        make("sendResultImageToHalvero",
             HeadingToolTip(tr(
                 "Überträgt das aktuelle Bild an die ausgewählte Anwendung der 'Halvero'-Produktfamilie.")),
             &HDRMainWindow::sendResultImageToHalvero);
    sendResultImageToHalveroAct->setEnabled(false);

    selectedHalveroComboBox = new GUI::CComboBox();
    for (const QString& name : m_pFamilyLink->SiblingNames())
        selectedHalveroComboBox->addItem(name);
    selectedHalveroComboBox->setToolTip(
        HeadingToolTip(tr("Wählen Sie eine Anwendung der 'Halvero'-Produktfamilie für die Übertragung.")));
    // The names are already in the box, so the size hint covers them. The width found here is then
    // frozen, and a longer name added later would not widen the box. Filling the box after these
    // two lines would fix the width of an empty one.
    selectedHalveroComboBox->adjustSize();
    selectedHalveroComboBox->setFixedWidth(selectedHalveroComboBox->width());
    selectedHalveroComboBox->setMaxVisibleItems(30);
    // Restoring the remembered choice comes before the connection, so it does not count as a choice.
    m_pFamilyLink->LoadSelectedSibling(selectedHalveroComboBox);
    // QOverload<int> names one signal where Qt 5 has two of this name. The index is not passed on,
    // because the family link gets the box itself. The lambda holds copies of both pointers and so
    // doesn't depend on the window's members.
    connect(selectedHalveroComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), m_pFamilyLink,
            [link = m_pFamilyLink, box = selectedHalveroComboBox] { link->SaveSelectedSibling(box); });

    sendResultImageToAct = new QAction(SilkIcon("sendResultImageTo_menu"), tr("Ergebnisbild extern öffnen"), this);
    connect(sendResultImageToAct, &QAction::triggered, m_pSendTo, &CSendToCommands::SendTo);
    sendResultImageToAct->setEnabled(false);
    sendResultImageToMenu = new QMenu();
    // Without an options window the three entries are still created, with empty texts, so the menu
    // keeps its length and positions. With one, the array must hold at least three names.
    const QString* editors = m_pOptionsWindow ? m_pOptionsWindow->m_sExternalEditorNames : nullptr;
    for (int i = 0; i < 3; ++i)
    {
        // The position in the menu is the editor's index: the lambda copies i, so the third entry
        // calls SendToEditor(2). Capturing i by reference would leave it dangling once the loop
        // ends.
        QAction* editor = sendResultImageToMenu->addAction(SilkIcon("sendResultImageTo_menu"),
                                                           editors ? editors[i] : QString());
        // The entry becomes the options' chosen editor, then the result is sent.
        connect(editor, &QAction::triggered, m_pSendTo, [sendTo = m_pSendTo, i] { sendTo->SendToEditor(i); });
    }
    SetStylesheetSendResultImageToMenu();
    // With a menu attached, a toolbar button for this action splits in two: its main part triggers
    // SendTo, its arrow opens the editor list. In the file menu the same action becomes a submenu.
    // It is attached before setupToolBar adds the action, because the button chooses its popup
    // mode at that moment.
    sendResultImageToAct->setMenu(sendResultImageToMenu);

    setUndoAct = make("UndoSpeichern", tr("Undopunkt setzen"), &HDRMainWindow::setUndo);
    setUndoAct->setEnabled(false);
    getUndoAct = make("UndoLaden", tr("Undopunkt holen"), &HDRMainWindow::getUndo);
    getUndoAct->setEnabled(false);
    timelineAct = panel("Timeline", tr("Timeline"), &HDRWindowState::ShowTimeline);
    // The panel slots hang on triggered, which Qt sends for a user's click but not for setChecked.
    // Code can therefore correct a check mark without opening or closing the panel.
    timelineAct->setCheckable(true);
    timelineAct->setChecked(false);
    timelineAct->setEnabled(false);
    sequencePlayerAct = tool("SequencePlayer", tr("Bildsequenz Player"), &CToolWindowOpeners::SequencePlayer);
    sequencePlayerAct->setEnabled(false);
    panoramaViewAct = tool("panorama", tr("Panorama Viewer"), &CToolWindowOpeners::PanoramaView);
    compareWindowAct = panel("CompareWindow", tr("Compare Window"), &HDRWindowState::ShowCompare);
    // Unlike the timeline and the other checkable panels, this one is not disabled at the start.
    compareWindowAct->setCheckable(true);
    compareWindowAct->setChecked(false);
    exitAct = make("ProgramQuit", tr("Beenden"), &HDRMainWindow::exit);
    rawModuleAct = tool("RAWadjust", tr("Raw Adjust Window"), &CToolWindowOpeners::RawModule);
    rawModuleAct->setEnabled(false);
    selectivePainterAct =
        tool("SelectivePainter", tr("Selective Painter Window"), &CToolWindowOpeners::SelectivePainter);
    selectivePainterAct->setEnabled(false);
    editExposureLatitudeAct =
        make("editExposureLatitude", tr("Belichtungsreihe bearbeiten"), &HDRMainWindow::editExposureLatitude);
    // The action is checkable, but its slot neither takes nor reads the check mark. Clicking it
    // again, which unchecks it, runs the same switch to the exposure stage and not a way back.
    editExposureLatitudeAct->setCheckable(true);
    editExposureLatitudeAct->setEnabled(false);
    postProcessingAct = make("postProcessing", tr("Post-Processing"), &HDRMainWindow::postProcessingClicked);
    postProcessingAct->setEnabled(false);
    rawDevelopmentAct =
        make("rawdevelopment", tr("RAW-Entwicklung lumivex..."), &HDRMainWindow::rawDevelopment);
    restoreDefaultWindowStateAct =
        make("ResetWindowPositions", tr("Fenster zurücksetzen"), &HDRMainWindow::resetWindowState);
    propertiesAct = tool("properties", tr("Einstellungen..."), &CToolWindowOpeners::Properties);
    // The publisher's pages, counted as they are opened.
    auto page = [this](const QString& text, const char* usageKey, void (HDRFamilyLink::*open)()) -> QAction*
    {
        // The lambda keeps usageKey as a bare pointer for as long as the action lives, so callers
        // must pass string literals and not the buffer of a temporary string.
        QAction* action = new QAction(SilkIcon("Web"), text, this);
        // The window and the link by name: a nested lambda's implicit `this` is checked against the
        // closure by GCC's vptr sanitizer.
        connect(action, &QAction::triggered, m_pFamilyLink,
                [window = this, link = m_pFamilyLink, usageKey, open]
                {
                    // Counting comes first and ignores how the opening goes, so a page that fails
                    // to open is counted as well.
                    window->CountUsage(usageKey);
                    (link->*open)();
                });
        return action;
    };
    homepageAct = page(tr("Lumivex Halvero Homepage"), "m_iHomepageOpened", &HDRFamilyLink::OpenHomepage);
    updatePageAct = page(tr("Lumivex Halvero updatePage"), "m_iUpdatepageOpened", &HDRFamilyLink::OpenUpdatePage);
    statisticAct = tool("Statistic", tr("Statistik"), &CToolWindowOpeners::Statistic);
    benchmarkAct = tool("Benchmark", tr("Benchmark"), &CToolWindowOpeners::Benchmark);
    aboutAct = tool("About", tr("Über Lumivex Halvero..."), &CToolWindowOpeners::About);
    shortcutAct = tool("ShortCutWindow", tr("Shortcut Window..."), &CToolWindowOpeners::Shortcut);
    rawformatAct = tool("RawFormatWindow", tr("Rawformat Window..."), &CToolWindowOpeners::Rawformat);
    showInfoAct = panel("help", tr("Informationsfenster"), &HDRWindowState::ShowInfo);
    showInfoAct->setCheckable(true);
    showInfoAct->setEnabled(false);
    // Built by hand because the result of the slot is needed: it decides about the usage count.
    showExifAct = new QAction(SilkIcon("showExifInfo"), tr("Exif"), this);
    connect(showExifAct, &QAction::triggered, state,
            [this, state]
            {
                // A click counts as a view only if ShowExif returns true. A click for which it
                // returns false leaves the counter as it was.
                if (state->ShowExif())
                    CountUsage("m_iExifViewed");
            });
    showExifAct->setCheckable(true);
    showExifAct->setChecked(false);
    showExifAct->setEnabled(false);
    // The histogram's toolbar button and its menu entry: each brings the other along.
    auto histogram = [this, state]
    {
        // Two separate actions come from this helper, and each passes itself along, so the window
        // state knows which one was clicked. Because triggered is used and not toggled, setting
        // the partner's check mark with setChecked would not start the partner's slot in turn.
        QAction* action = new QAction(SilkIcon("histogramm"), tr("Histogramm"), this);
        connect(action, &QAction::triggered, state, [state, action] { state->ShowHistogramFrom(action); });
        return action;
    };
    showHistogramAct = histogram();
    showHistogramAct->setCheckable(true);
    showHistogramAct->setChecked(false);
    showHistogramAct->setEnabled(false);
    showFullscreenAct =
        panel("HideInterface", tr("Interface ein/ausblenden"), &HDRWindowState::ApplyFullscreen);
    showFullscreenAct->setCheckable(true);
    showFullscreenAct->setChecked(false);
    showFullscreenAct->setEnabled(false);
    showHistogramMenuAct = histogram();
    showHistogramMenuAct->setCheckable(true);
    showHistogramMenuAct->setChecked(false);
    showHistogramMenuAct->setEnabled(false);

    // The theme chooser keeps its own actions. createMenus later asks the same object to fill its
    // part of the view menu, so this call has to come first.
    m_pThemeChooser->CreateActions();

    frameColorAct = new QAction(SilkIcon("FrameColor"), QString(), this);
    // The entry is a picture alone: its tool tip says what it switches.
    frameColorAct->setToolTip(tr("Vorschau-Hintergrund in der Umgebungsfarbe des Bildes"));
    frameColorAct->setCheckable(true);
    // Checked before the connection below is made, so the initial state doesn't call
    // frameColorClicked.
    frameColorAct->setChecked(true);
    frameColorAct->setEnabled(false);
    // This one uses toggled, not triggered: a later setChecked that changes the state calls the
    // slot just as a click does. Code that only wants to correct the mark has to block the signal.
    connect(frameColorAct, &QAction::toggled, this, &HDRMainWindow::frameColorClicked);

    // The array holds the addresses of the members, so the loop stores the new actions in the
    // members themselves. The three arrays run in parallel: index 1 joins removeAddonAct,
    // "AddonRemove" and the text for removing. A new entry needs the same place in each array and
    // a higher loop limit.
    QAction** const addonActs[] = {&importAddonAct, &removeAddonAct, &infoAddonAct};
    const char* const addonIcons[] = {"AddonImport", "AddonRemove", "AddonInfo"};
    const QString addonTexts[] = {tr("Addon importieren"), tr("Addon entfernen"), tr("Addon Informationen")};
    for (int i = 0; i < 3; ++i)
    {
        *addonActs[i] = new QAction(SilkIcon(addonIcons[i]), addonTexts[i], this);
        (*addonActs[i])->setCheckable(false);
        (*addonActs[i])->setChecked(false);
        (*addonActs[i])->setEnabled(true);
    }
    // The add-on commands go straight to the add-on manager; an import starts in the presets folder.
    CAddOnManager* const addOns = m_pAddOns;
    // PresetDialogFolder() is called at each click and not now, so the dialog starts in the folder
    // valid at that time.
    connect(importAddonAct, &QAction::triggered, addOns,
            [this, addOns] { addOns->ImportThroughDialog(PresetDialogFolder()); });
    connect(removeAddonAct, &QAction::triggered, addOns, &CAddOnManager::RemoveThroughDialog);
    connect(infoAddonAct, &QAction::triggered, addOns, &CAddOnManager::ShowInformation);

    // Each action carries its member name as object name, so that it can be found by name.
    const std::pair<QAction*, const char*> named[] = {
        {newProjectAct, "newProjectAct"},
        {openProjectAct, "openProjectAct"},
        {example1Act, "example1Act"},
        {example2Act, "example2Act"},
        {example3Act, "example3Act"},
        {saveProjectAct, "saveProjectAct"},
        {saveProjectAsAct, "saveProjectAsAct"},
        {loadImageAct, "loadImageAct"},
        {loadExposureLatitudeAct, "loadExposureLatitudeAct"},
        {exposureSeriesBrowseAct, "exposureSeriesBrowseAct"},
        {batchProcessingAct, "batchProcessingAct"},
        {batchProcessingHDR32Act, "batchProcessingHDR32Act"},
        {saveResultImageAct, "saveResultImageAct"},
        {printResultImageAct, "printResultImageAct"},
        {sendResultImageToHalveroAct, "sendResultImageToHalveroAct"},
        {sendResultImageToAct, "sendResultImageToAct"},
        {setUndoAct, "setUndoAct"},
        {getUndoAct, "getUndoAct"},
        {timelineAct, "timelineAct"},
        {sequencePlayerAct, "sequencePlayerAct"},
        {panoramaViewAct, "panoramaViewAct"},
        {compareWindowAct, "compareWindowAct"},
        {exitAct, "exitAct"},
        {rawModuleAct, "rawModuleAct"},
        {selectivePainterAct, "selectivePainterAct"},
        {editExposureLatitudeAct, "editExposureLatitudeAct"},
        {postProcessingAct, "postProcessingAct"},
        {rawDevelopmentAct, "rawDevelopmentAct"},
        {restoreDefaultWindowStateAct, "restoreDefaultWindowStateAct"},
        {propertiesAct, "propertiesAct"},
        {homepageAct, "homepageAct"},
        {updatePageAct, "updatePageAct"},
        {statisticAct, "statisticAct"},
        {benchmarkAct, "benchmarkAct"},
        {aboutAct, "aboutAct"},
        {shortcutAct, "shortcutAct"},
        {rawformatAct, "rawformatAct"},
        {showInfoAct, "showInfoAct"},
        {showExifAct, "showExifAct"},
        {showHistogramAct, "showHistogramAct"},
        {showHistogramMenuAct, "showHistogramMenuAct"},
        {showFullscreenAct, "showFullscreenAct"},
        {importAddonAct, "importAddonAct"},
        {removeAddonAct, "removeAddonAct"},
        {infoAddonAct, "infoAddonAct"},
        {frameColorAct, "frameColorAct"},
    };
    // The table copied the pointers when it was built, so it must stay below the creation of the
    // last action it lists. A null entry is skipped. A new action gets its name only if it is
    // added to the table by hand; the editor entries and the theme actions are not in it.
    for (const auto& [action, name] : named)
        if (action)
            action->setObjectName(QLatin1String(name));
}

// Needs the actions from createActions, since the pointers are handed over as they are now. An
// action that also sits in the toolbar is the same object there, so enabling it or setting its
// check mark changes both places at once.
void HDRMainWindow::createMenus()
{
    fileMenu = new QMenu(tr("Datei"), this);
    fileMenu->addAction(newProjectAct);
    fileMenu->addSeparator();
    fileMenu->addAction(openProjectAct);
    fileMenu->addAction(saveProjectAct);
    fileMenu->addAction(saveProjectAsAct);
    fileMenu->addSeparator();
    fileMenu->addAction(example1Act);
    fileMenu->addAction(example2Act);
    fileMenu->addAction(example3Act);
    fileMenu->addSeparator();
    fileMenu->addAction(loadImageAct);
    fileMenu->addAction(loadExposureLatitudeAct);
    fileMenu->addAction(batchProcessingAct);
    fileMenu->addAction(batchProcessingHDR32Act);
    fileMenu->addAction(exposureSeriesBrowseAct);
    fileMenu->addSeparator();
    fileMenu->addAction(saveResultImageAct);
    fileMenu->addAction(sendResultImageToAct);
    fileMenu->addSeparator();
    fileMenu->addAction(exitAct);
    // Runs once now and again before each opening of the file menu, so example files that appear
    // or vanish while the program runs are taken into account. aboutToShow comes before the menu
    // is displayed, so the change already counts for that opening.
    UpdateExampleActions();
    connect(fileMenu, &QMenu::aboutToShow, this, &HDRMainWindow::UpdateExampleActions);

    editMenu = new QMenu(tr("Bearbeiten"), this);
    editMenu->addAction(rawModuleAct);
    editMenu->addAction(selectivePainterAct);
    editMenu->addAction(editExposureLatitudeAct);
    editMenu->addAction(postProcessingAct);
    editMenu->addSeparator();
    editMenu->addAction(setUndoAct);
    editMenu->addAction(getUndoAct);

    viewMenu = new QMenu(tr("Ansicht"), this);
    // Menus don't show tool tips by default. frameColorAct has no text, so without this line its
    // entry would explain nothing.
    viewMenu->setToolTipsVisible(true);
    viewMenu->addAction(showExifAct);
    viewMenu->addAction(showHistogramMenuAct);
    viewMenu->addAction(compareWindowAct);
    viewMenu->addAction(timelineAct);
    viewMenu->addAction(showInfoAct);
    viewMenu->addAction(showFullscreenAct);
    // Neighbouring separators are drawn as one by default, so these two don't leave a double line.
    viewMenu->addSeparator();
    viewMenu->addSeparator();
    m_pThemeChooser->CreateMenus(viewMenu);
    viewMenu->addSeparator();
    viewMenu->addAction(frameColorAct);
    viewMenu->addSeparator();
    viewMenu->addAction(restoreDefaultWindowStateAct);

    extrasMenu = new QMenu(tr("Extras"), this);
    extrasMenu->addAction(rawDevelopmentAct);
    extrasMenu->addSeparator();
    extrasMenu->addAction(sequencePlayerAct);
    extrasMenu->addAction(benchmarkAct);
    extrasMenu->addAction(statisticAct);
    extrasMenu->addSeparator();
    extrasMenu->addAction(propertiesAct);

    infoMenu = new QMenu(tr("Information"), this);
    infoMenu->addAction(homepageAct);
    infoMenu->addAction(shortcutAct);
    infoMenu->addAction(rawformatAct);
    infoMenu->addSeparator();
    infoMenu->addAction(aboutAct);

    // Created last but placed before Information: the order in the menu bar comes from the list in
    // the loop below, not from the order of creation.
    addonMenu = new QMenu(tr("Addons"), this);
    addonMenu->addAction(importAddonAct);
    addonMenu->addAction(removeAddonAct);
    addonMenu->addAction(infoAddonAct);

    // The add-on commands are reachable only here: importing, removing and listing add-ons.
    for (QMenu* menu : {fileMenu, editMenu, viewMenu, extrasMenu, addonMenu, infoMenu})
        menuBar()->addMenu(menu);
}

void HDRMainWindow::UpdateExampleActions()
{
    QAction* const examples[] = {example1Act, example2Act, example3Act};
    // The examples count from 1 and the array from 0: i = 2 tests ExampleProjectPath(3) and shows
    // or hides example3Act. isFile() is false for a missing path and also for a folder. An entry
    // without its file is hidden, not disabled, and comes back once the file exists.
    for (int i = 0; i < 3; ++i)
        if (examples[i])
            examples[i]->setVisible(QFileInfo(ExampleProjectPath(i + 1)).isFile());
}

void HDRMainWindow::createToolBar()
{
    auto make = [this](const char* objectName, const QString& title) -> QToolBar*
    {
        // The window as parent gives ownership only; a place in a toolbar area takes
        // QMainWindow::addToolBar.
        QToolBar* bar = new QToolBar(this);
        // QMainWindow's saveState and restoreState tell toolbars apart by object name, so the
        // names must be unique and stay the same between runs.
        bar->setObjectName(QLatin1String(objectName));
        bar->setOrientation(Qt::Horizontal);
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        bar->setIconSize(QSize(32, 32));
        // The window's context menu lists this toggle action for each toolbar. Disabled, it keeps
        // the user from hiding the bar there.
        bar->toggleViewAction()->setEnabled(false);
        bar->setWindowTitle(title);
        // Only the top and bottom areas are allowed, which matches the horizontal orientation; the
        // bar can't be docked at the sides.
        bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
        return bar;
    };
    toolBar = make("toolBar", tr("Werkzeugleiste"));
    toolBarImage = make("toolBarImage", tr("Bildfunktionen"));
    // The first filling is the one without a document; toolBarImage gets no entries here.
    setupToolBar(false);
}

// Rebuilds the main toolbar from nothing for one of two states, so it may be called repeatedly,
// even with the same value. clear() only takes the shared actions out of the bar: they belong to
// the window, and their menu entries, check marks and enabled states stay.
void HDRMainWindow::setupToolBar(bool hasDocument)
{
    toolBar->clear();
    if (hasDocument)
    {
        toolBar->addAction(newProjectAct);
        toolBar->addSeparator();
        toolBar->addAction(rawModuleAct);
        toolBar->addAction(editExposureLatitudeAct);
        toolBar->addAction(postProcessingAct);
        toolBar->addSeparator();
        toolBar->addAction(saveResultImageAct);
        toolBar->addSeparator();
        toolBar->addAction(sendResultImageToAct);
        toolBar->addSeparator();
        toolBar->addAction(panoramaViewAct);
        toolBar->addSeparator();
        toolBar->addAction(showHistogramAct);
    }
    else
    {
        // Removing the button from the toolbar hid it and took it out of the window; a hidden widget
        // would make its toolbar entry invisible and disabled. It is shown inside the toolbar first, so
        // that it does not flash up as a window of its own.
        if (corvanaLogoButton->parent() != toolBar)
            corvanaLogoButton->setParent(toolBar);
        corvanaLogoButton->setVisible(true);
        toolBar->addWidget(corvanaLogoButton);
        toolBar->addSeparator();
        toolBar->addAction(loadImageAct);
        toolBar->addAction(loadExposureLatitudeAct);
    }
    // The window itself takes the keyboard focus after the rebuild, so key presses go to it and
    // not to a toolbar button.
    setFocus(Qt::OtherFocusReason);
}

// Slots of later stages: they note their call until built.
void HDRMainWindow::printResultImage()
{
    NoteHook("printResultImage");
}
void HDRMainWindow::sendResultImageToHalvero()
{
    NoteHook("sendResultImageToHalvero");
}
void HDRMainWindow::setUndo()
{
    NoteHook("setUndo");
    // The undo point is saved first, so AutoDeleteTimeline already runs on the state that includes
    // it.
    SaveUndo();
    AutoDeleteTimeline(true);
}
void HDRMainWindow::getUndo()
{
    NoteHook("getUndo");
    TakeBackNewestUndoPoint();
}
void HDRMainWindow::editExposureLatitude()
{
    // Noted before the check below, so a call without a document is recorded too.
    NoteHook("editExposureLatitude");
    // Without a document there is no stage to return to (the action is disabled then).
    if (!Series())
        return;
    m_pDocument->SetHDRStageView(true);
    // Without a preview only the switch from limits to heatmap is left out; the stage change goes
    // on.
    if (m_pImagePreview)
    {
        m_pImagePreview->DisableShowLimits();
        m_pImagePreview->EnableShowHeatmap();
    }
    // Asked after SetHDRStageView(true) but before the display is updated and the current
    // post-processing is cleared. Moving the question past those steps would make it describe a
    // different state. The answer decides whether showResultImage has to follow the update or the
    // update alone is enough.
    const bool wasHidden = !IsHDRStage();
    updateExposureDisplay(false, true, false);
    if (wasHidden)
        showResultImage();
    // Null leaves no post-processing selected. This comes before the dock widgets and the compare
    // window are updated, so both are refreshed with the exposure stage as the current one.
    m_pDocument->SetCurrentPostProcessing(nullptr);
    updateDockWidgets(eDockExposureSeries);
    UpdateCompareWindow();
}
