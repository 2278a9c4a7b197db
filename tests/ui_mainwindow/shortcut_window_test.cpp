// The shortcut window: the page built from the registry's records, the readable key texts (plain and
// German), its buttons, and the page handed to the browser.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTranslator>
#include <QUrl>

#include <memory>
#include <vector>

#include "kit/CShortcutHelper.h"
#include "services/CUrlOpener.h"
#include "mainwindow/HDRShortcutWindow.h"
#include "mainwindow_support.h"

namespace
{
// A registry on a fixture file, with the given lookups (category, name, modifier) already made.
struct SLookup
{
    // Category and name are the section and key of the INI entry to look up.
    const char* pCategory;
    const char* pName;
    // Qt modifier bits added to the key from the file; 0 takes the file's key as it stands.
    int iModifier;
};

// The page shows what was looked up, not what the file holds, so a fixture needs both the INI text
// and the lookups. The constructor writes the file, opens the helper on it and makes the lookups
// in the given order, which leaves the records that CreateText later reads.
class FixtureRegistry
{
public:
    FixtureRegistry(const QString& ini, const std::vector<SLookup>& lookups)
    {
        const QString path = m_dir.path() + QStringLiteral("/shortcuts.ini");
        QFile file(path);
        // An empty text still creates the file, so the "nothing bound" case runs on an existing
        // file without entries.
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            file.write(ini.toUtf8());
        // The QFile lives until the constructor ends, so its buffer has to be flushed here;
        // otherwise the helper could read the path while the text is not yet on disk.
        file.close();
        m_pHelper = std::make_unique<CShortcutHelper>(path);
        // SetCategory holds for the GetShortcut calls after it, so it is set anew for each lookup.
        // The returned sequence is dropped because the call is made for the record it leaves.
        for (const SLookup& l : lookups)
        {
            m_pHelper->SetCategory(QLatin1String(l.pCategory));
            m_pHelper->GetShortcut(QLatin1String(l.pName), l.iModifier);
        }
    }
    // The pointer stays owned by the fixture and dies with it, so it must not be used after the
    // fixture's scope.
    CShortcutHelper* Get() { return m_pHelper.get(); }

private:
    // Declared before the helper: the folder exists before the helper is built, and the helper is
    // destroyed before the folder is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<CShortcutHelper> m_pHelper;
};

// These tests install no translator for the page, so the expected text holds the untranslated
// source names. With the German translation the same line reads "Lumivex Halvero Pro -
// V1.15.02593". The version number is spelled out and has to follow the program's.
const QString kHeader = QStringLiteral("<center><p><font size=6><b>Shortcut Title</b></font></p></center>"
                                       "<center><p><font size=5>VERSION_NAME LUMIVEX EDITION_NAME_FULL - "
                                       "V1.15.02593</font></p></center>");

// Headings share font size 6 with the title, while descriptions and the version line use size 5
// and key texts size 4. The tests that count font tags on the page depend on these sizes.
QString Heading(const char* title)
{
    return QStringLiteral("<br><center><p><font size=6><u>") + QLatin1String(title) +
           QStringLiteral("</u></font></p></center>");
}

// Several sequences of one name arrive already joined with ", " in keys; they share a single
// entry.
QString Entry(const char* description, const char* keys)
{
    return QStringLiteral("<center><p><font size=5>") + QLatin1String(description) +
           QStringLiteral("</font><br><font size=4><b>") + QLatin1String(keys) +
           QStringLiteral("</b></font></p></center>");
}
} // namespace

// One window serves all cases, so each CreateText has to replace the page of the case before; text
// left over or appended would break the exact comparison.
TEST(ShortcutWindow, PageListsOnlyTheRecordedBindingsUnderEveryHeading)
{
    struct SCase
    {
        const char* pName;
        QString sIni;
        std::vector<SLookup> lookups;
        QString sPage;
    };
    // In the third case the file holds just Ctrl+Q, and the second lookup adds Shift, so one entry
    // lists "KEY_Ctrl Q, KEY_Ctrl KEY_Shift Q". In the last case zoomOut is looked up first yet
    // comes last, and frameColorAct is looked up before newProjectAct yet follows it: the page has
    // its own order, independent of the lookups. A name without a key gives no entry, but its
    // heading stays.
    const SCase cases[] = {
        {"nothing bound",
         QString(),
         {{"Menu", "exitAct", 0}},
         kHeader + Heading("Category [Menu]") + Heading("Category [Other]") +
             Heading("Category [RawModule]")},
        {"only exit",
         QStringLiteral("[Menu]\nexitAct=Ctrl+Q\n"),
         {{"Menu", "exitAct", 0}},
         kHeader + Heading("Category [Menu]") + Entry("[Menu]exitAct", "KEY_Ctrl Q") +
             Heading("Category [Other]") + Heading("Category [RawModule]")},
        {"two sequences of one name",
         QStringLiteral("[Menu]\nexitAct=Ctrl+Q\n"),
         {{"Menu", "exitAct", 0}, {"Menu", "exitAct", Qt::ShiftModifier}},
         kHeader + Heading("Category [Menu]") + Entry("[Menu]exitAct", "KEY_Ctrl Q, KEY_Ctrl KEY_Shift Q") +
             Heading("Category [Other]") + Heading("Category [RawModule]")},
        {"page order, lower-case new-project key, unlisted category left out",
         QStringLiteral("[Menu]\nnewProjectAct=Ctrl+N\nframeColorAct=F7\n"
                        "[RawModule]\nzoomOut=Ctrl+-\n[Other]\nzoomIn=Ctrl++\n"
                        "[HDRAlgorithmBrowser]\nzoomIn=Qt::Key_Plus\n"),
         {{"RawModule", "zoomOut", 0},
          {"Menu", "frameColorAct", 0},
          {"Menu", "newProjectAct", 0},
          {"HDRAlgorithmBrowser", "zoomIn", 0},
          {"Other", "zoomIn", 0}},
         kHeader + Heading("Category [Menu]") + Entry("[Menu]newprojectact", "KEY_Ctrl N") +
             Entry("[Menu]frameColorAct", "F7") + Heading("Category [Other]") +
             Entry("[Other]zoomIn", "KEY_Ctrl +") + Heading("Category [RawModule]") +
             Entry("[RawModule]zoomOut", "KEY_Ctrl -")},
    };
    HDRShortcutWindow window(nullptr);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        FixtureRegistry registry(c.sIni, c.lookups);
        // Fills both m_sText and the browser from the registry's records.
        window.CreateText(registry.Get());
        // The exact markup is compared on m_sText, since a rich-text widget returns its own
        // rewritten markup from toHtml; the browser is therefore checked by its plain text.
        EXPECT_EQ(window.m_sText, c.sPage);
        EXPECT_TRUE(window.m_pBrowser->toPlainText().contains(QStringLiteral("Category [RawModule]")));
    }

    // Without a registry the text goes, the browser keeps what it showed.
    const QString shown = window.m_pBrowser->toHtml();
    window.CreateText(nullptr);
    EXPECT_TRUE(window.m_sText.isEmpty());
    EXPECT_EQ(window.m_pBrowser->toHtml(), shown);
}

// The same sequences are read twice, first without a translator and then with the German one, so
// the order of the two loops and the installation between them matters.
TEST(ShortcutWindow, ReadableKeyTextsPlainAndGerman)
{
    struct SCase
    {
        QKeySequence sequence;
        const char* pPlain;
        const char* pGerman;
    };
    // Modifiers come out as Ctrl, Alt, Shift whatever order they are combined in: SHIFT | ALT |
    // Delete reads "KEY_Alt KEY_Shift KEY_Del". The joining plus becomes a space while a minus
    // that is the key itself stays. Keys without a name of their own, such as F11 or 0, read the
    // same in both languages.
    const SCase cases[] = {
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up), "KEY_Ctrl KEY_Shift KEY_Up",
         "Strg Umsch Pfeil oben"},
        // The page keys never read as a text holding the arrow's name.
        {QKeySequence(Qt::Key_PageUp), "KEY_PgU", "Bild auf"},
        {QKeySequence(Qt::Key_PageDown), "KEY_PgD", "Bild ab"},
        {QKeySequence(Qt::ALT | Qt::Key_Left), "KEY_Alt KEY_Left", "Alt Pfeil links"},
        {QKeySequence(Qt::Key_Right), "KEY_Right", "Pfeil rechts"},
        {QKeySequence(Qt::Key_Down), "KEY_Down", "Pfeil unten"},
        // The German names hold none of the later names (no "alt" inside the Shift name).
        {QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Delete), "KEY_Alt KEY_Shift KEY_Del", "Alt Umsch Entf"},
        {QKeySequence(Qt::Key_Space), "KEY_Space", "Leertaste"},
        {QKeySequence(Qt::Key_Enter), "KEY_Enter", "Eingabe"},
        {QKeySequence(Qt::Key_Home), "KEY_Home", "Pos1"},
        {QKeySequence(Qt::SHIFT | Qt::Key_End), "KEY_Shift KEY_End", "Umsch Ende"},
        {QKeySequence(Qt::SHIFT | Qt::Key_Minus), "KEY_Shift -", "Umsch -"},
        {QKeySequence(Qt::Key_F11), "F11", "F11"},
        {QKeySequence(Qt::CTRL | Qt::Key_0), "KEY_Ctrl 0", "Strg 0"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(HDRShortcutWindow::ReadableKeyText(c.sequence), QLatin1String(c.pPlain)) << c.pPlain;

    QTranslator german;
    // Asserted before the installation, so a missing translation ends the test with nothing
    // installed.
    ASSERT_TRUE(
        german.load(QStringLiteral("hdrhalvero_de_DE"), QStringLiteral(HALVERO_FACTORY_TRANSLATIONS)));
    // The translator acts on the whole application. Just EXPECT checks follow up to its removal,
    // so a failing one cannot leave the function early and skip that step.
    QCoreApplication::installTranslator(&german);
    for (const SCase& c : cases)
        EXPECT_EQ(HDRShortcutWindow::ReadableKeyText(c.sequence), QString::fromUtf8(c.pGerman)) << c.pPlain;
    // Window and page are built while the translator is installed; the German texts they took then
    // are still there when they are read after its removal.
    HDRShortcutWindow window(nullptr);
    FixtureRegistry registry(QStringLiteral("[Menu]\nexitAct=Ctrl+Q\n"), {{"Menu", "exitAct", 0}});
    window.CreateText(registry.Get());
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Tastaturkürzel"));
    EXPECT_EQ(window.m_pBrowserButton->text(), QString::fromUtf8("im Browser öffnen"));
    for (const char* text :
         {"Lumivex Halvero Pro - V1.15.02593", "Menü", "Beenden", "Strg Q", "Bildansicht", "RAW-Anpassung"})
        EXPECT_TRUE(window.m_sText.contains(QString::fromUtf8(text))) << text;
}

TEST(ShortcutWindow, BrowserSizeButtonsAndClosing)
{
    HDRShortcutWindow window(nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The expected height is 0.35 of the screen's width, so it fits unless the screen is nearly
    // three times as wide as high. A 1366 pixel wide screen gives 956 by 478, both cut down to
    // whole pixels.
    ASSERT_LT(static_cast<int>(0.7 * screen.width() * 0.5), screen.height()) << "the first size fits";
    EXPECT_EQ(window.m_iBrowserWidth, static_cast<int>(0.7 * screen.width()));
    EXPECT_EQ(window.m_iBrowserHeight, static_cast<int>(0.7 * screen.width() * 0.5));
    EXPECT_EQ(window.m_pBrowser->size(), QSize(window.m_iBrowserWidth, window.m_iBrowserHeight));
    EXPECT_TRUE(window.m_pBrowser->isReadOnly());
    // The scroll bars are widgets with a policy of their own, and NoContextMenu passes the request
    // on to the parent, so browser and bars are each checked.
    for (QWidget* widget : {static_cast<QWidget*>(window.m_pBrowser),
                            static_cast<QWidget*>(window.m_pBrowser->verticalScrollBar()),
                            static_cast<QWidget*>(window.m_pBrowser->horizontalScrollBar())})
        EXPECT_EQ(widget->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Shortcut Window Title"));
    EXPECT_EQ(window.m_pBrowserButton->size(), QSize(156, 34));
    EXPECT_EQ(window.m_pCloseButton->size(), QSize(156, 34));
    // This source text is itself German and reads so without a translator, unlike the window title
    // above.
    EXPECT_EQ(window.m_pCloseButton->text(), QString::fromUtf8("Schließen"));
    EXPECT_EQ(window.m_pBrowserButton->toolTip(),
              QString::fromUtf8("<H3><p>Tooltip im Browser öffnen</p></H3><p></p>"));
    EXPECT_EQ(window.m_pCloseButton->toolTip(),
              QStringLiteral("<H3><p>Shortcut Window verlassen</p></H3><p></p>"));
    EXPECT_EQ(window.m_pInfoBrowser, nullptr) << "no information area";

    // Both ways of closing must hide the window and leave it usable: the second round shows the
    // same object again.
    for (bool controlled : {false, true})
    {
        SCOPED_TRACE(controlled);
        // Rejected is 0, which is also a new dialog's result. The -1 makes sure that the value
        // read below was set by this closing.
        window.setResult(-1);
        window.show();
        ASSERT_TRUE(window.isVisible());
        if (controlled)
            window.CloseControlled();
        else
            window.m_pCloseButton->click();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Rejected);
    }
}

class ShortcutWindowExport : public FreshHome
{
protected:
    // The opener is static and the test's lambda refers to a list local to the test body.
    // Resetting it here also covers a test left early by a failed ASSERT; otherwise later code
    // could call into the dead list.
    void TearDown() override
    {
        CUrlOpener::SetOpener(nullptr);
        FreshHome::TearDown();
    }
};

TEST_F(ShortcutWindowExport, EachClickRewritesThePageAndOpensIt)
{
    HDRMainWindow* w = Build();
    QList<QUrl> opened;
    // Stands in for the desktop's browser: it notes the address and reports success, so nothing is
    // launched.
    CUrlOpener::SetOpener(
        [&](const QUrl& url)
        {
            opened << url;
            return true;
        });
    HDRShortcutWindow* window = w->m_pShortcutWindow;
    ASSERT_FALSE(window->m_sText.isEmpty());
    ASSERT_TRUE(QDir().mkpath(w->m_sUserDataPath));
    const QString path = w->m_sUserDataPath + QStringLiteral("shortcuts.html");
    // The expected bytes are the font tag, the page text through toLocal8Bit and one line end, so
    // a change of the file's encoding or ending shows here.
    const QByteArray page =
        (QStringLiteral("<font face=Arial,Verdana>") + window->m_sText).toLocal8Bit() + '\n';
    for (int click = 0; click < 2; ++click)
    {
        SCOPED_TRACE(click);
        {
            // Left-overs of an earlier file, longer than the page: none survive.
            QFile stale(path);
            // Append creates the file in the first round and adds to the page just written in the
            // second. The 'x' bytes alone outnumber the page by 100, so writing without truncation
            // would leave some behind. The inner scope closes the file before the click.
            ASSERT_TRUE(stale.open(QIODevice::Append));
            stale.write(QByteArray(page.size() + 100, 'x'));
        }
        window->m_pBrowserButton->click();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), page);
        // One address for each click: 1 after the first round, 2 after the second.
        ASSERT_EQ(opened.size(), click + 1);
        EXPECT_EQ(opened.last(), QUrl::fromLocalFile(path));
    }

    // A file that cannot be written (a folder holds its name) is passed over without a word.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    window->browserClicked();
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(QFileInfo(path).isDir());

    // The folder is what the main window handed in: a window without one writes and opens nothing,
    // one handed another folder writes there.
    ASSERT_TRUE(QDir().rmdir(path));
    HDRShortcutWindow bare(nullptr);
    // The page text is given so that the missing folder is the one reason why nothing is written.
    bare.m_sText = window->m_sText;
    bare.browserClicked();
    EXPECT_EQ(opened.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(path));
    // Ends in a slash because the file name is expected directly behind the folder text.
    const QString other = w->m_sUserDataPath + QStringLiteral("other/");
    ASSERT_TRUE(QDir().mkpath(other));
    bare.SetPageFolder(other);
    bare.m_pBrowserButton->click();
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened.last(), QUrl::fromLocalFile(other + QStringLiteral("shortcuts.html")));
    // The first folder stays without a page, so the new folder replaces the old one instead of
    // adding to it.
    EXPECT_FALSE(QFileInfo::exists(path));
}
