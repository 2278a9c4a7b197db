/*
 * Binds the program's keys from a settings file and shows the bound keys as an HTML page.
 * InstallShortcuts reads the file into a registry, gives the menu actions and zoom shortcuts their
 * keys, lets the other windows create theirs, and then hands the same registry to CreateText. That
 * walks the static name tables, asks the registry for the keys of each row and keeps the finished
 * HTML, which browserClicked can later write out for the web browser. A path given to
 * SetShortcutFile counts only for calls of InstallShortcuts that follow it.
 */
#include "mainwindow/HDRShortcutWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStringConverter>
#include <QTextStream>
#include <QUrl>
#include <QVBoxLayout>

#include <iterator>
#include <utility>

#include "kit/CShortcutHelper.h"
#include "preview/HDRImagePreview.h"
#include "windows/browser/HDRAlgorithmBrowser.h"
#include "windows/raw/CRawModule.h"
#include "windows/selectivepainter/CSelectivePainter.h"
#include "services/CUrlOpener.h"
#include "services/HDRVersion.h"

namespace
{
// One listed binding: its registry name and the translation key of its description.
struct SListedName
{
    // Looked up in the registry as it stands. In the Menu rows it is the action's objectName,
    // which InstallShortcuts uses for the same lookup, so renaming an action means renaming its
    // row.
    const char* pName;
    // A key and not display text: where no translation is loaded, Qt returns the key itself and
    // the page shows it.
    const char* pDescription;
};

// QT_TRANSLATE_NOOP only marks a literal for the translation tools and leaves it unchanged, so the
// table can be constexpr while the language is chosen when the page is built. Rows appear on the
// page in this order.
constexpr SListedName kMenuNames[] = {
    {"newProjectAct", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]newprojectact")},
    {"openProjectAct", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]openProjectAct")},
    {"saveProjectAct", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]saveProjectAct")},
    {"saveProjectAsAct", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]saveProjectAsAct")},
    {"loadImageAct", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]loadImageAct")},
    {"loadExposureLatitudeAct", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]loadExposureLatitudeAct")},
    {"saveResultImageAct", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]saveResultImageAct")},
    {"sendResultImageToAct", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]sendResultImageToAct")},
    {"exportExposureSeriesAct", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]exportExposureSeriesAct")},
    {"exitAct", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]exitAct")},
    {"rawModuleAct", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]rawModuleAct")},
    {"editExposureLatitudeAct", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]editExposureLatitudeAct")},
    {"rawDevelopmentAct", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]rawDevelopmentAct")},
    {"restoreDefaultWindowStateAct",
     QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]restoreDefaultWindowStateAct")},
    {"propertiesAct", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]propertiesAct")},
    {"homepageAct", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]homepageAct")},
    {"helpAct", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]helpAct")},
    {"aboutAct", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]aboutAct")},
    {"showExifAct", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]showExifAct")},
    {"showHistogramMenuAct", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]showHistogramMenuAct")},
    {"showFullscreenAct", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]showFullscreenAct")},
    {"frameColorAct", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]frameColorAct")},
};
constexpr SListedName kOtherNames[] = {
    {"zoomIn", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Other]zoomIn")},
    {"zoomOut", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Other]zoomOut")},
    {"zoomActualSize", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Other]zoomActualSize")},
};
// zoomIn and zoomOut also stand in the table above; the category passed with the name keeps the
// two bindings apart.
constexpr SListedName kRawModuleNames[] = {
    {"zoomIn", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[RawModule]zoomIn")},
    {"zoomOut", QT_TRANSLATE_NOOP("HDRShortcutWindow", "[RawModule]zoomOut")},
};

// The listed categories in page order; the variants browser's keys are not listed.
struct SListedCategory
{
    const char* pName;
    const char* pTitle;
    // Points to one of the static tables above. The pointer loses the array's length, so iCount
    // must carry it.
    const SListedName* pNames;
    int iCount;
};
// std::size takes the counts from the tables, so a new row needs no change here.
constexpr SListedCategory kCategories[] = {
    {"Menu", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [Menu]"), kMenuNames,
     static_cast<int>(std::size(kMenuNames))},
    {"Other", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [Other]"), kOtherNames,
     static_cast<int>(std::size(kOtherNames))},
    {"RawModule", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [RawModule]"), kRawModuleNames,
     static_cast<int>(std::size(kRawModuleNames))},
};

// The context must equal the one in the QT_TRANSLATE_NOOP marks, or the lookup fails and the bare
// key comes back.
QString Translated(const char* text)
{
    return QCoreApplication::translate("HDRShortcutWindow", text);
}

QPushButton* MakeButton(QWidget* parent, const QString& text, const QString& tip)
{
    auto* button = new QPushButton(text, parent);
    button->setFixedSize(156, 34);
    // As rich text the tip is wrapped by Qt; plain text would stay on one line. The tip goes in
    // unescaped, so markup in a translation takes effect.
    button->setToolTip(QStringLiteral("<H3><p>") + tip + QStringLiteral("</p></H3><p></p>"));
    return button;
}
} // namespace

// Builds the widgets only; the browser has no text until CreateText runs.
HDRShortcutWindow::HDRShortcutWindow(QWidget* parent) : HDRInfoDialog(parent)
{
    setObjectName(QStringLiteral("shortcut_window"));
    setWindowTitle(tr("Shortcut Window Title"));

    // Half as high as wide; smaller until it fits the screen's height (the last try is 0.1).
    QRect screen(0, 0, 800, 600);
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screen = primary->geometry();
    double factor = 0.7;
    // On a screen of 5120 by 1440 the heights tried are about 1792, 1664, 1536 and 1408. The
    // fourth is below 1440, so the browser becomes about 2816 by 1408. A screen of 1920 by 1080
    // stops at the first pass with 1344 by 672.
    for (int pass = 0; pass < 13; ++pass)
    {
        if (pass > 0)
            factor -= 0.05;
        m_iBrowserWidth = static_cast<int>(factor * screen.width());
        m_iBrowserHeight = static_cast<int>(factor * screen.width() * 0.5);
        if (m_iBrowserHeight < screen.height())
            break;
    }

    auto* column = new QVBoxLayout();
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pMainLayout->addLayout(column);

    m_pBrowser = new _QTextBrowser(this);
    m_pBrowser->setReadOnly(true);
    m_pBrowser->setFixedSize(m_iBrowserWidth, m_iBrowserHeight);
    m_pBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    // The scroll bars have context menus of their own, so the browser's policy does not cover
    // them.
    m_pBrowser->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pBrowser->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    column->addWidget(m_pBrowser);

    auto* buttons = new QHBoxLayout();
    column->addLayout(buttons);
    m_pBrowserButton = MakeButton(this, tr("im Browser öffnen"), tr("Tooltip im Browser öffnen"));
    buttons->addWidget(m_pBrowserButton, 0, Qt::AlignLeft | Qt::AlignBottom);
    connect(m_pBrowserButton, &QPushButton::clicked, this, &HDRShortcutWindow::browserClicked);
    m_pCloseButton = MakeButton(this, tr("Schließen"), tr("Shortcut Window verlassen"));
    buttons->addWidget(m_pCloseButton, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_pCloseButton, &QPushButton::clicked, this, &HDRShortcutWindow::confirmClicked);
}

// Starts from an empty text, so a second call replaces the page instead of adding to it. Without a
// registry the kept text stays empty and the browser goes on showing what it had. The registry is
// used only during the call.
void HDRShortcutWindow::CreateText(CShortcutHelper* registry)
{
    m_sText.clear();
    if (!registry)
        return;
    // One arg call fills all the places together, so a percent sign with a digit in a translated
    // name is not taken for another place.
    const QString versionLine = QStringLiteral("%1 %2 -%3 %4%5")
                                    .arg(QCoreApplication::translate("Program", "VERSION_NAME LUMIVEX"),
                                         QCoreApplication::translate("Program", "EDITION_NAME_FULL"),
                                         QString(), QLatin1String(kVersionText), QString());
    m_sText += QStringLiteral("<center><p><font size=6><b>") + tr("Shortcut Title") +
               QStringLiteral("</b></font></p></center>");
    m_sText +=
        QStringLiteral("<center><p><font size=5>") + versionLine + QStringLiteral("</font></p></center>");
    for (const SListedCategory& category : kCategories)
    {
        // Every heading shows, also when none of its names is bound.
        m_sText += QStringLiteral("<br><center><p><font size=6><u>") + Translated(category.pTitle) +
                   QStringLiteral("</u></font></p></center>");
        for (int i = 0; i < category.iCount; ++i)
            AddShortcutEntryToText(QLatin1String(category.pName), QLatin1String(category.pNames[i].pName),
                                   Translated(category.pNames[i].pDescription), registry);
    }
    // The browser is filled once, after the last category. m_sText stays behind for
    // browserClicked.
    m_pBrowser->setHtml(m_sText);
}

// Adds one entry, the description above a bold line with all its keys, joined by commas. A name
// without keys adds nothing, so no description stands alone.
void HDRShortcutWindow::AddShortcutEntryToText(const QString& category, const QString& name,
                                               const QString& description, CShortcutHelper* registry)
{
    if (!registry)
        return;
    const int count = registry->GetNumberOfShortcuts(category, name);
    if (count == 0)
        return;
    QStringList keys;
    for (int i = 0; i < count; ++i)
        keys << ReadableKeyText(registry->GetShortcut(category, name, i));
    m_sText += QStringLiteral("<center><p><font size=5>") + description + QStringLiteral("</font><br>") +
               QStringLiteral("<font size=4><b>") + keys.join(QStringLiteral(", ")) +
               QStringLiteral("</b></font></p></center>");
}

// Works on Qt's portable text, whose key names are English in any locale, as the tables here
// expect. Ctrl+PgUp becomes "Ctrl PgUp", then "Ctrl KEY_PgU", and at last both parts are replaced
// by their translations. Every replacement searches the whole text, including words already
// translated, so a translation must not contain a name that is handled later.
QString HDRShortcutWindow::ReadableKeyText(const QKeySequence& sequence)
{
    QString text = sequence.toString(QKeySequence::PortableText);
    const auto replace = [&text](const QString& from, const QString& to)
    { text.replace(from, to, Qt::CaseInsensitive); };
    // Only a plus behind a modifier is a separator. Ctrl++ becomes "Ctrl +", so the plus key
    // itself survives.
    for (const char* modifier : {"Ctrl", "Shift", "Alt", "Cmd"})
        replace(QLatin1String(modifier) + QLatin1Char('+'), QLatin1String(modifier) + QLatin1Char(' '));
    // The page keys go first: their marks hold neither "Up" nor "Down".
    const std::pair<const char*, const char*> keys[] = {{"PgUp", "KEY_PgU"},  {"PgDown", "KEY_PgD"},
                                                        {"Up", "KEY_Up"},     {"Down", "KEY_Down"},
                                                        {"Left", "KEY_Left"}, {"Right", "KEY_Right"}};
    // If "Up" were replaced first, PgUp would turn into "PgKEY_Up" and its own row would no longer
    // match.
    for (const auto& [from, to] : keys)
        replace(QLatin1String(from), QLatin1String(to));
    // Translated only after all the marks are set, so that a translation containing "Up" or "Left"
    // is not caught by the searches above.
    for (const char* mark :
         {QT_TRANSLATE_NOOP("HDRShortcutWindow", "KEY_PgU"),
          QT_TRANSLATE_NOOP("HDRShortcutWindow", "KEY_PgD"), QT_TRANSLATE_NOOP("HDRShortcutWindow", "KEY_Up"),
          QT_TRANSLATE_NOOP("HDRShortcutWindow", "KEY_Down"),
          QT_TRANSLATE_NOOP("HDRShortcutWindow", "KEY_Left"),
          QT_TRANSLATE_NOOP("HDRShortcutWindow", "KEY_Right")})
        replace(QLatin1String(mark), Translated(mark));
    const std::pair<const char*, const char*> names[] = {
        {"Shift", QT_TRANSLATE_NOOP("HDRShortcutWindow", "KEY_Shift")},
        {"Alt", QT_TRANSLATE_NOOP("HDRShortcutWindow", "KEY_Alt")},
        {"Ctrl", QT_TRANSLATE_NOOP("HDRShortcutWindow", "KEY_Ctrl")},
        {"Del", QT_TRANSLATE_NOOP("HDRShortcutWindow", "KEY_Del")},
        {"Space", QT_TRANSLATE_NOOP("HDRShortcutWindow", "KEY_Space")},
        {"Enter", QT_TRANSLATE_NOOP("HDRShortcutWindow", "KEY_Enter")},
        {"Home", QT_TRANSLATE_NOOP("HDRShortcutWindow", "KEY_Home")},
        {"End", QT_TRANSLATE_NOOP("HDRShortcutWindow", "KEY_End")}};
    for (const auto& [from, mark] : names)
        replace(QLatin1String(from), Translated(mark));
    return text;
}

// The file name is appended directly, so m_sPageFolder must end with a slash. With an empty folder
// the button does nothing.
void HDRShortcutWindow::browserClicked()
{
    if (m_sPageFolder.isEmpty())
        return;
    const QString path = m_sPageFolder + QStringLiteral("shortcuts.html");
    // Written from scratch each time; a file that cannot be written is skipped without a word.
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return;
    {
        // The stream buffers its output and writes it when destroyed. The inner block ends its
        // life before the file is closed and handed to the browser.
        QTextStream stream(&file);
        stream.setEncoding(QStringConverter::System);
        stream << "<font face=Arial,Verdana>" << m_sText << '\n';
    }
    file.close();
    CUrlOpener::Open(QUrl::fromLocalFile(path));
}

void HDRShortcutWindow::confirmClicked()
{
    close();
}

void HDRShortcutWindow::CloseControlled()
{
    reject();
}

// Calls QDialog's version directly, so an override in HDRInfoDialog would not run; showEvent does
// the same.
void HDRShortcutWindow::done(int result)
{
    QDialog::done(result);
}

void HDRShortcutWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
}

namespace
{
// One path for the whole process, created on first use, so it can be set before any window exists.
QString& ShortcutFileSlot()
{
    static QString path;
    return path;
}
} // namespace

void HDRShortcutWindow::SetShortcutFile(const QString& path)
{
    ShortcutFileSlot() = path;
}

// A path that was set wins. Otherwise the last part of the program's folder is dropped:
// /opt/app/bin gives /opt/app/settings/shortcuts.ini.
QString HDRShortcutWindow::ShortcutFile()
{
    if (!ShortcutFileSlot().isEmpty())
        return ShortcutFileSlot();
    QString folder = QCoreApplication::applicationDirPath();
    folder = folder.left(folder.lastIndexOf(QLatin1Char('/')));
    return folder + QStringLiteral("/settings/shortcuts.ini");
}

// The registry lives only as long as this call, so the windows that receive its address must not
// keep it. SetCategory applies to the lookups after it that name no category, which makes the
// order of these blocks matter. Pointers in the result can be null.
HDRShortcutWindow::SZoomShortcuts HDRShortcutWindow::InstallShortcuts(const SShortcutTargets& targets,
                                                                      HDRShortcutWindow* page)
{
    CShortcutHelper registry(ShortcutFile());
    registry.SetCategory(QStringLiteral("Menu"));
    for (QAction* action : targets.menuActions)
    {
        if (!action)
            continue;
        // Only the first sequence goes to the action, while the page lists every one. An empty
        // sequence leaves the shortcut the action already has.
        const QKeySequence sequence = registry.GetShortcut(action->objectName(), 0);
        if (!sequence.isEmpty())
            action->setShortcut(sequence);
    }

    registry.SetCategory(QStringLiteral("PaintToolBar"));
    registry.SetCategory(QStringLiteral("Other"));
    SZoomShortcuts zoom;
    zoom.pZoomIn = registry.CreateShortcut(targets.pWindow, QStringLiteral("zoomIn"), 0);
    zoom.pZoomOut = registry.CreateShortcut(targets.pWindow, QStringLiteral("zoomOut"), 0);
    zoom.pActualSize = registry.CreateShortcut(targets.pWindow, QStringLiteral("zoomActualSize"), 0);
    // Without a preview the zoom shortcuts are still created and returned, just not connected
    // here.
    if (HDRImagePreview* preview = targets.pPreview)
    {
        if (zoom.pZoomIn)
            connect(zoom.pZoomIn, &QShortcut::activated, preview, &HDRImagePreview::zoomInClicked);
        if (zoom.pZoomOut)
            connect(zoom.pZoomOut, &QShortcut::activated, preview, &HDRImagePreview::zoomOutClicked);
        if (zoom.pActualSize)
            connect(zoom.pActualSize, &QShortcut::activated, preview, &HDRImagePreview::actualSizeClicked);
    }

    // The page shows what the registry holds when CreateText runs, so these three calls must stay
    // ahead of it.
    if (targets.pRawModule)
        targets.pRawModule->CreateShortcuts(&registry);
    if (targets.pAlgorithmBrowser)
        targets.pAlgorithmBrowser->CreateShortcuts(&registry);
    if (targets.pSelectivePainter)
        targets.pSelectivePainter->CreateShortcuts(&registry);
    // The page is built from the registry's records, which go with it.
    if (page)
        page->CreateText(&registry);
    return zoom;
}
