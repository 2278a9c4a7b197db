// The about window (its three panes, the homepage address put into the notice, links handed to the
// desktop's browser, texts kept in the language of construction, a licence notice for every library
// the editor links) and the welcome window with its stored choice "ShowAlways".
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTranslator>

#include <gtest/gtest.h>

#include <map>

#include "fresh_ini.h"
#include "services/CUrlOpener.h"
#include "windows/info/HDRAboutWindow.h"
#include "windows/info/HDRWelcomeWindow.h"

namespace about_welcome_window_test
{
// The pictures land beside the test program, so the place does not depend on the working
// directory. mkpath() also succeeds on a folder that already exists, so calling this before each
// grab is harmless. Its result is not looked at here; a folder that could not be made shows up as
// a failed save in Grab().
QString GrabFolder()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_shell-grabs");
    QDir().mkpath(folder);
    return folder;
}

// ASSERT_TRUE returns from Grab() alone: a failed save fails the test, but the calling test body
// goes on. The name becomes the file name, so two grabs under one name would overwrite each other.
void Grab(QWidget* window, const char* name)
{
    ASSERT_TRUE(window->grab().save(GrabFolder() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
}

// A translator that knows a few sources of any context.
class CTableTranslator : public QTranslator
{
public:
    // The keys are the source texts exactly as passed to the translation call, including case and
    // spaces.
    explicit CTableTranslator(std::map<QString, QString> table) : m_table(std::move(table)) {}
    // The base class would call itself empty, as no translation file is loaded, and
    // installTranslator() then sends no language change event. The check with a translator
    // installed later depends on that event.
    bool isEmpty() const override { return false; }
    // Context, disambiguation and count are ignored. A null string means "not known here": Qt then
    // asks the next translator and at last falls back to the source text, which is how
    // untranslated keys become visible in the panes.
    QString translate(const char*, const char* source, const char*, int) const override
    {
        const auto found = m_table.find(QString::fromUtf8(source));
        return found == m_table.end() ? QString() : found->second;
    }

private:
    std::map<QString, QString> m_table;
};

// There is no slash at the end, since the notice and the checks append their own:
// "CODE_HomePageURL/licence" has to become this address followed by "/licence".
const QString kHome = QStringLiteral("https://lumivex.example/halvero");

// Records the addresses handed to the desktop's browser.
class UrlRecorder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The opener is set on the class, not on an object, so it serves whichever window the test
        // builds. Returning true reports the address as opened, although no browser is started.
        CUrlOpener::SetOpener(
            [this](const QUrl& url)
            {
                m_opened << url;
                return true;
            });
    }
    // The opener holds a pointer to this fixture, which is destroyed after the test. Left in
    // place, it would write into a dead list at the next link.
    void TearDown() override { CUrlOpener::SetOpener(nullptr); }

    // Clicks the text in a browser, as the user clicks a link.
    static void ClickText(QTextBrowser* browser, const QString& text)
    {
        // find() gives the first match and ignores case by default, so the text must not occur
        // earlier in the pane. A null cursor means no match; the assertion then leaves this helper
        // without a click, and the caller carries on.
        const QTextCursor found = browser->document()->find(text);
        ASSERT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor middle(browser->document());
        // Aiming at the middle keeps the click off the ends of the link: a match from 12 to 19
        // gives position 15. cursorRect() answers in viewport coordinates, which is why the click
        // goes to the viewport and not to the browser itself. Nothing scrolls here, so the text
        // must already be in view and the window shown.
        middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
        const QPoint at = browser->cursorRect(middle).center();
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // Holds the addresses in the order of the clicks. Each test gets a new fixture, so the list
    // starts empty.
    QList<QUrl> m_opened;
};

using AboutWindow = UrlRecorder;

TEST_F(AboutWindow, VersionPaneNamesTheProgramAndPutsTheHomepageIntoTheNotice)
{
    // The placeholder for the homepage appears in two spellings, once alone and once with a path
    // behind it. The replacement therefore has to ignore case and keep the rest of the address.
    CTableTranslator translator({
        {QStringLiteral("VERSION_NAME LUMIVEX"), QStringLiteral("Lumivex Halvero")},
        {QStringLiteral("EDITION_NAME_FULL"), QStringLiteral("Pro")},
        {QStringLiteral("LUMIVEX About copyright text & links"),
         QStringLiteral("Notice <a href=\"code_homepageurl\">home</a> and <a "
                        "href=\"CODE_HomePageURL/licence\">licence</a>")},
        {QStringLiteral("About credits Liste"), QStringLiteral("<p>Made by <a href=\"https://example.org/team\">the "
                                                                "team</a></p>")},
    });
    // The translator is installed just while the window is built. All checks below run after its
    // removal, so a text fetched late would show up as its bare key.
    QCoreApplication::installTranslator(&translator);
    HDRAboutWindow window(nullptr, kHome);
    QCoreApplication::removeTranslator(&translator);

    // The heading opened by the version line holds the name, edition and version, then the notice.
    const QString version = window.m_pVersionBrowser->toPlainText();
    EXPECT_TRUE(version.startsWith(QStringLiteral("Lumivex Halvero Pro - V1.15.02593 - "))) << version.toStdString();
    EXPECT_TRUE(version.contains(QStringLiteral("Notice home and licence")));
    // Level 4 is an <h4> heading. The notice has to sit inside that markup without breaking the
    // block that the version line opens.
    EXPECT_EQ(window.m_pVersionBrowser->document()->firstBlock().blockFormat().headingLevel(), 4);
    const QString html = window.m_pVersionBrowser->toHtml();
    // The closing quote is part of the search, so this matches the link that ends with the
    // homepage itself and not the longer one checked next.
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"") + kHome + QLatin1Char('"')));
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"") + kHome + QStringLiteral("/licence\"")));
    EXPECT_FALSE(html.contains(QStringLiteral("code_homepageurl"), Qt::CaseInsensitive));

    // Without a translation a pane shows the key.
    EXPECT_EQ(window.m_pLicenseBrowser->toPlainText(), QStringLiteral("About License Liste"));
    EXPECT_EQ(window.m_pLicenseGroupBox->title(), QStringLiteral("About Groupbox License"));

    window.show();
    // The clicks need a laid out window on the screen, as their positions come from the text
    // layout.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Links reach the desktop's browser; the panes keep their texts.
    ClickText(window.m_pVersionBrowser, QStringLiteral("licence"));
    ClickText(window.m_pCreditsBrowser, QStringLiteral("team"));
    // A failed assertion inside ClickText() does not stop this test, so the size is asserted
    // before the two entries are read.
    ASSERT_EQ(m_opened.size(), 2);
    EXPECT_EQ(m_opened.at(0), QUrl(kHome + QStringLiteral("/licence")));
    EXPECT_EQ(m_opened.at(1), QUrl(QStringLiteral("https://example.org/team")));
    EXPECT_EQ(window.m_pVersionBrowser->toPlainText(), version);
    EXPECT_TRUE(window.m_pCreditsBrowser->toPlainText().startsWith(QStringLiteral("Made by")));
    // A browser that follows a link itself sets its source and replaces its contents. An empty
    // source shows that the click was passed on without navigating.
    EXPECT_TRUE(window.m_pVersionBrowser->source().isEmpty());
    Grab(&window, "about_window");

    // A language installed later changes nothing: the texts were set once.
    CTableTranslator later({{QStringLiteral("About credits Liste"), QStringLiteral("Other credits")},
                            {QStringLiteral("OK"), QStringLiteral("Fine")}});
    QCoreApplication::installTranslator(&later);
    // The application posts the language change to its top-level windows, so the event loop has to
    // run before unchanged texts prove anything.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.m_pCreditsBrowser->toPlainText().startsWith(QStringLiteral("Made by")));
    EXPECT_EQ(window.m_pCloseButton->text(), QStringLiteral("OK"));
    QCoreApplication::removeTranslator(&later);

    // OK ends the window.
    QTest::mouseClick(window.m_pCloseButton, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(AboutWindow, LayoutAndTextsWithoutATranslator)
{
    // With no translator installed each text is its own key, so the checks below pin the exact
    // keys that the translation files must contain.
    HDRAboutWindow window(nullptr, kHome);
    EXPECT_EQ(window.objectName(), QStringLiteral("about_window"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Über LUMIVEX Halvero"));
    EXPECT_TRUE(window.m_pVersionBrowser->toPlainText().startsWith(
        QStringLiteral("VERSION_NAME LUMIVEX EDITION_NAME_FULL - V1.15.02593 - LUMIVEX About copyright text & links")));
    EXPECT_EQ(window.m_pCreditsBrowser->toPlainText(), QStringLiteral("About credits Liste"));
    // The rows stand in the order of the panes from top to bottom; the position check in the loop
    // relies on it.
    const struct
    {
        QGroupBox* pBox;
        QTextBrowser* pBrowser;
        const char* pTitle;
        int iHeight;
    } panes[] = {{window.m_pVersionGroupBox, window.m_pVersionBrowser, "About Groupbox Version", 80},
                 {window.m_pCreditsGroupBox, window.m_pCreditsBrowser, "About Groupbox Credits", 120},
                 {window.m_pLicenseGroupBox, window.m_pLicenseBrowser, "About Groupbox License", 80}};
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Starting at -1 lets the first pane sit at y 0. bottom() is the last row inside a box, so a
    // box at y 10 with height 100 ends at 109 and the next one passes from 110 on: panes may touch
    // but not overlap.
    int previousBottom = -1;
    for (const auto& pane : panes)
    {
        SCOPED_TRACE(pane.pTitle);
        EXPECT_EQ(pane.pBox->title(), QLatin1String(pane.pTitle));
        EXPECT_EQ(pane.pBox->width(), 520);
        EXPECT_EQ(pane.pBrowser->height(), pane.iHeight);
        EXPECT_TRUE(pane.pBrowser->isReadOnly());
        EXPECT_EQ(pane.pBrowser->contextMenuPolicy(), Qt::NoContextMenu);
        // With openLinks off the browser merely reports a clicked link, which leaves the window
        // free to hand it to CUrlOpener.
        EXPECT_FALSE(pane.pBrowser->openLinks());
        EXPECT_GT(pane.pBox->y(), previousBottom);
        previousBottom = pane.pBox->geometry().bottom();
    }
    EXPECT_EQ(window.m_pCloseButton->size(), QSize(106, 34));
    EXPECT_EQ(window.m_pCloseButton->toolTip(), QStringLiteral("<H3><p>About verlassen</p></H3><p></p>"));
    EXPECT_GT(window.m_pCloseButton->y(), previousBottom);
    // The button is right-aligned with a tolerance of 12 pixels: if the box ends at 531, the
    // button has to reach at least 519.
    EXPECT_GE(window.m_pCloseButton->geometry().right(), window.m_pLicenseGroupBox->geometry().right() - 12);
    // The main window closes it under control when a new project starts.
    window.CloseControlled();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

// Every library on the editor's link line (written by CMake at configure time) has its notice in the
// licence pane, in every shipped language, with the name of its licence.
TEST_F(AboutWindow, EveryLinkedLibraryHasALicenceNoticeInEveryLanguage)
{
    QFile list(QStringLiteral(HALVERO_LINKED_LIBRARIES));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
    // Text mode turns line ends into a plain "\n", so no name carries a stray "\r". Empty parts
    // must go: an empty name would give the pattern "\b\b", which matches any text with a word in
    // it and checks nothing.
    const QStringList libraries =
        QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The list follows the targets: the toolkit, the picture libraries and the compression at least.
    for (const char* expected : {"libQt6Core", "libQt6Widgets", "libfreeimage", "libtiff", "libz", "libOpenCL"})
        EXPECT_TRUE(libraries.contains(QLatin1String(expected))) << expected;
    for (const char* language : {"de_DE", "en_GB", "fr_FR"})
    {
        SCOPED_TRACE(language);
        QTranslator translator;
        // Without a loaded file the panes would show keys and every later check would fail for a
        // misleading reason, so the test ends here.
        ASSERT_TRUE(translator.load(QStringLiteral("hdrhalvero_") + QLatin1String(language),
                                    QStringLiteral(HALVERO_FACTORY_TRANSLATIONS)));
        QCoreApplication::installTranslator(&translator);
        // Each language needs a new window, because the texts are fixed during construction.
        HDRAboutWindow window(nullptr, kHome);
        QCoreApplication::removeTranslator(&translator);
        const QString licences = window.m_pLicenseBrowser->toPlainText();
        // The word boundaries keep "libz" from being satisfied by a longer name such as "libzip",
        // and escaping makes a dot in a name stand for a dot.
        for (const QString& library : libraries)
            EXPECT_TRUE(licences.contains(QRegularExpression(QStringLiteral("\\b") +
                                                             QRegularExpression::escape(library) +
                                                             QStringLiteral("\\b"))))
                << library.toStdString();
        for (const char* licence : {"LGPL", "FreeImage Public License", "zlib", "libtiff", "BSD", "MIT"})
            EXPECT_TRUE(licences.contains(QLatin1String(licence))) << licence;
        // The key still being visible would mean that this language has no entry for the credits.
        EXPECT_FALSE(window.m_pCreditsBrowser->toPlainText().contains(QStringLiteral("About credits Liste")));
        // Link addresses are missing from the plain text, so the homepage is looked for in the
        // HTML.
        const QString version = window.m_pVersionBrowser->toHtml();
        EXPECT_TRUE(version.contains(kHome)) << version.toStdString();
        EXPECT_FALSE(version.contains(QStringLiteral("CODE_HOMEPAGEURL"), Qt::CaseInsensitive));
        // One language is enough for the picture; the other windows are checked without being
        // shown.
        if (QLatin1String(language) == QLatin1String("en_GB"))
        {
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            Grab(&window, "about_window_en");
        }
    }
}

// Adds a temporary settings folder to the recorder and inherits its TearDown(), so links from the
// welcome page are caught as well.
class WelcomeWindow : public UrlRecorder
{
protected:
    void SetUp() override
    {
        // Without the base call no recorder would be installed, and clicked links would go to the
        // real browser.
        UrlRecorder::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        // The slash at the end is required, since the file name "welcome.ini" is appended
        // directly.
        m_iniPath = m_folder.path() + QLatin1Char('/');
    }

    // A window over the folder; its standard output while it is made lands in printed.
    std::unique_ptr<HDRWelcomeWindow> Make(bool showCheckBox, QString* printed, const QString& text = QString())
    {
        ::testing::internal::CaptureStdout();
        // The capture has to enclose the construction, because that is when the window reads the
        // stored choice and prints it. Each call overwrites printed, which must not be null.
        auto window = std::make_unique<HDRWelcomeWindow>(text, m_iniPath, showCheckBox, nullptr);
        *printed = QString::fromStdString(::testing::internal::GetCapturedStdout());
        return window;
    }
    // Callers compare the text form, as an ini file keeps a bool as the word "true" or "false".
    QVariant Stored() const
    {
        return FreshIniValue(m_iniPath + QStringLiteral("welcome.ini"), QStringLiteral("ShowAlways"));
    }

    // The folder is deleted together with the fixture, so each test begins without a stored
    // choice.
    QTemporaryDir m_folder;
    QString m_iniPath;
};

TEST_F(WelcomeWindow, ChoiceIsStoredAtOnceAndReadByTheNextWindow)
{
    QString printed;
    const QString page = QStringLiteral("<h2>Welcome</h2><p><a href=\"https://example.org/welcome\">news</a> "
                                        "<a href=\"file:///etc/passwd\">local</a></p>");
    auto first = Make(true, &printed, page);
    EXPECT_EQ(first->objectName(), QStringLiteral("m_pWelcomeWindow"));
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Willkommen"));
    // The window keeps the folder, not the full name of the file.
    EXPECT_EQ(first->m_sIniPath, m_iniPath);
    EXPECT_EQ(first->m_sText, page);
    // A first start: the box checked, nothing printed, nothing written.
    EXPECT_TRUE(first->m_pShowAlwaysCheckBox->isChecked());
    EXPECT_TRUE(printed.isEmpty()) << printed.toStdString();
    // Building the window must not create the file; otherwise the next start could not be told
    // from one with a stored choice.
    EXPECT_FALSE(QFile::exists(m_iniPath + QStringLiteral("welcome.ini")));

    first->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first.get()));
    EXPECT_EQ(first->m_pBrowser->size(), QSize(640, 670));
    EXPECT_TRUE(first->m_pBrowser->isReadOnly());
    EXPECT_EQ(first->m_pBrowser->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(first->m_pCloseButton->size(), QSize(106, 34));
    EXPECT_EQ(first->m_pCloseButton->text(), QStringLiteral("Schließen"));
    EXPECT_TRUE(first->m_pShowAlwaysCheckBox->isVisible());
    // The page's links: a web address reaches the desktop's browser, a local file does not.
    ClickText(first->m_pBrowser, QStringLiteral("news"));
    ClickText(first->m_pBrowser, QStringLiteral("local"));
    // Two clicks but one address: the file link was dropped before it reached the opener.
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened.at(0), QUrl(QStringLiteral("https://example.org/welcome")));
    // The page is still in place, so the local link was not loaded into the pane either.
    EXPECT_TRUE(first->m_pBrowser->toPlainText().startsWith(QStringLiteral("Welcome")));

    // Unchecking writes the choice at once.
    QTest::mouseClick(first->m_pShowAlwaysCheckBox, Qt::LeftButton);
    EXPECT_FALSE(first->m_pShowAlwaysCheckBox->isChecked());
    // Read while the window is still open, which shows that the write does not wait for closing.
    EXPECT_EQ(Stored().toString(), QStringLiteral("false"));
    Grab(first.get(), "welcome_window");
    QTest::mouseClick(first->m_pCloseButton, Qt::LeftButton);
    EXPECT_FALSE(first->isVisible());

    // The next window reads it back and says so.
    auto second = Make(true, &printed);
    // The first window still exists here, but the second gets the choice through the ini file in
    // the shared folder.
    EXPECT_FALSE(second->m_pShowAlwaysCheckBox->isChecked());
    EXPECT_EQ(printed, QStringLiteral("WelcomeShowAlways 0\n"));

    // A reset gives the page back to every start.
    second->Reset();
    // Reset() has to change both the box and the stored value; with one of them missing, the
    // window and the next start would disagree.
    EXPECT_TRUE(second->m_pShowAlwaysCheckBox->isChecked());
    EXPECT_EQ(Stored().toString(), QStringLiteral("true"));
    auto third = Make(true, &printed);
    // The box is checked as on a first start, but a line is printed this time because a value is
    // stored.
    EXPECT_EQ(printed, QStringLiteral("WelcomeShowAlways 1\n"));
}

TEST_F(WelcomeWindow, HiddenBoxStillHoldsTheStoredChoice)
{
    // The settings object is a temporary: it is destroyed at the end of the statement and thereby
    // written to disk, before the window reads the file.
    QSettings(m_iniPath + QStringLiteral("welcome.ini"), QSettings::IniFormat)
        .setValue(QStringLiteral("ShowAlways"), false);
    QString printed;
    auto window = Make(false, &printed);
    EXPECT_FALSE(window->m_bShowCheckBox);
    EXPECT_EQ(printed, QStringLiteral("WelcomeShowAlways 0\n"));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Asked after show(), because children of a window that is not shown count as invisible anyway
    // and the check would prove nothing.
    EXPECT_FALSE(window->m_pShowAlwaysCheckBox->isVisible());
    EXPECT_FALSE(window->m_pShowAlwaysCheckBox->isChecked());
    Grab(window.get(), "welcome_window_without_box");
    // Escape ends it as the close button does.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}
} // namespace about_welcome_window_test
