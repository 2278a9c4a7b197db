// The family and link information, the start page and what the main window fetches from the
// publisher's server: the sibling order without a window, the send-to choice, the caption, the start
// text on the theme's background, the update notice and the news, and every way a download can go
// wrong. The server is the test's own on 127.0.0.1; addresses are recorded, never opened.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <sys/stat.h>

#include "fresh_ini.h"
#include "../ui_mainwindow/mainwindow_support.h"
#include "host/COptions.h"
#include "MP_calc.h"
#include "services/CUrlOpener.h"
#include "services/FileDownloader.h"
#include "services/HDRStatistic.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/HDRDockWidget.h"
#include "mainwindow/family/HDRFamilyInfo.h"
#include "mainwindow/family/HDRFamilyLink.h"
#include "windows/info/HDRWelcomeWindow.h"

namespace family_update_test
{
// Runs the main window against a local server and checks what the replies do to it. CFamilyServer
// answers by path from m_replies, and WriteLinkIni points a temporary installation at it.
// FamilyWindow builds the window or asks again, waits until both reply hooks have run and keeps
// the printed lines; message boxes and opened addresses end in m_boxes and m_opened. A test sets
// the link ini and the replies before it builds or asks, and clears the recorded lists between
// cases. Some tests need no window, and the last one starts the built editor as its own process.
const QString kTitle = QStringLiteral("Lumivex Halvero Pro");
// Both the key into m_replies and the path the server must see, so the tests set the answer and
// check the request with one constant.
const QString kVersionsPath = QStringLiteral("/halvero/int/versions.ini");

// The extra text goes behind the three version keys and must bring its own line ends. Versions(1,
// 16, 0) alone is 95 bytes long and ends with a line end, which the cases that cut it short rely
// on.
QByteArray Versions(int major, int minor, int build, const QByteArray& extra = QByteArray())
{
    return "[General]\nLumivex Halvero Pro_major=" + QByteArray::number(major) +
           "\nLumivex Halvero Pro_minor=" + QByteArray::number(minor) +
           "\nLumivex Halvero Pro_build=" + QByteArray::number(build) + "\n" + extra;
}

// A file that can't be opened gives a marker text instead of nothing, so a comparison before and
// after tells an absent file from an empty one.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Creates the parent folders first, so tests can name paths in a user folder that does not exist
// yet. A failed open records a failure and leaves only this helper; the calling test runs on.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// One answer of the test server.
struct SReply
{
    SReply() = default;
    // Lets the tables name just the leading values, as in {200, text}. The later arguments are
    // needed only for the silent, held and redirecting answers.
    SReply(int status, const QByteArray& content, bool silent = false, bool held = false,
           const QByteArray& extraHeaders = QByteArray())
        : iStatus(status), body(content), bSilent(silent), bHeld(held), headers(extraHeaders)
    {
    }
    // A default reply is a 404 page. m_replies.value() returns this for a path nobody set, so a
    // test need not mention the pages it does not care about.
    int iStatus = 404;
    QByteArray body = "<html><body>not here</body></html>";
    bool bSilent = false; // never answers
    bool bHeld = false;   // answers when released
    // Extra header lines, each with its own CR LF, because they are put straight before
    // Content-Length.
    QByteArray headers;
    QByteArray raw; // the whole answer as it stands, when given
};

// Answers each path as told (404 when not told); counts the requests and keeps their paths.
class CFamilyServer : public QObject
{
public:
    CFamilyServer()
    {
        // Port 0 lets the system pick a free port, so tests running side by side do not collide.
        // Address() reads the chosen one back.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, &CFamilyServer::Accept);
    }
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    // Answers the requests held under this key and keeps the rest waiting. It passes false for
    // first, since otherwise Answer would see the reply still marked as held and put the request
    // back into the list being walked.
    void Release(const QString& path)
    {
        std::vector<std::pair<QPointer<QTcpSocket>, QString>> waiting;
        for (const auto& [socket, held] : m_held)
        {
            // The key is either a real path or "welcome". For the latter a path with the welcome
            // prefix is passed to Answer, which Key turns back into "welcome"; the locale that was
            // asked for no longer matters.
            if (held != path)
                waiting.push_back({socket, held});
            else if (socket)
                Answer(socket, held == QLatin1String("welcome") ? QStringLiteral("/halvero/int/welcome_lumivex_") : path,
                       false);
        }
        // Sockets that closed while waiting have become null pointers. Those under the released
        // key are dropped here without an answer.
        m_held = waiting;
    }

    // Keyed by what Key returns: the path itself, or "welcome" for the welcome page in any locale.
    // The value is read when a request is answered, so a test can change it between two asks.
    QMap<QString, SReply> m_replies;
    // The paths as requested, with the locale still in them, so tests can check the form of the
    // welcome address too.
    QStringList m_paths;

private:
    void Accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
        {
            // A request may arrive in several pieces, so they are collected per connection until
            // the blank line that ends the headers. The lambda shares ownership of the buffer,
            // which goes away with the socket's connection.
            auto request = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket,
                    [this, socket, request]
                    {
                        *request += socket->readAll();
                        if (!request->contains("\r\n\r\n"))
                            return;
                        // From "GET /a HTTP/1.1" this takes "/a". value() gives an empty text when
                        // there is no second word, where an index would run past the end.
                        const QString path = QString::fromLatin1(request->split(' ').value(1));
                        request->clear();
                        m_paths << path;
                        Answer(socket, path, true);
                    });
        }
    }
    // The welcome page is asked for in the locale of the construction: every locale is one key.
    static QString Key(const QString& path)
    {
        return path.startsWith(QLatin1String("/halvero/int/welcome_lumivex_")) ? QStringLiteral("welcome") : path;
    }
    void Answer(QTcpSocket* socket, const QString& path, bool first)
    {
        // A copy, so the answer does not depend on the map staying unchanged while it is written.
        const SReply reply = m_replies.value(Key(path));
        // The connection stays open without a byte, so only the downloader's own transfer timeout
        // can end it.
        if (reply.bSilent)
            return;
        if (reply.bHeld && first)
        {
            // The socket is kept in a QPointer, because the client may close and the socket be
            // deleted before Release comes.
            m_held.push_back({QPointer<QTcpSocket>(socket), Key(path)});
            return;
        }
        if (!reply.raw.isEmpty())
        {
            // Sent exactly as given, without a computed length, which is how the chunked and cut
            // answers are made.
            socket->write(reply.raw);
            socket->disconnectFromHost();
            return;
        }
        socket->write("HTTP/1.1 " + QByteArray::number(reply.iStatus) + " X\r\n" + reply.headers +
                      "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                      reply.body);
        // Closes only after the written bytes have gone out, so a large body is not cut by the
        // server.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    std::vector<std::pair<QPointer<QTcpSocket>, QString>> m_held;
};

// A temporary installation beside the build's own: the factory settings (without the link ini, which
// each test writes) copied, the other factory folders linked.
void MakeInstallation(const QString& source, const QString& target, bool withTranslations)
{
    // The settings are real copies because the tests write a link ini beside them; links would let
    // those writes reach the build's own folder. The larger folders are only read and can be
    // links.
    QDir().mkpath(target + QStringLiteral("/settings"));
    const QDir settings(source + QStringLiteral("/settings"));
    // Leaving the link ini out means that a test which writes none runs with no update server and
    // no caption.
    for (const QString& name : settings.entryList(QDir::Files))
        if (name != QLatin1String("link_lumivex.ini"))
            QFile::copy(settings.filePath(name), target + QStringLiteral("/settings/") + name);
    QStringList folders{QStringLiteral("addons"), QStringLiteral("images"), QStringLiteral("textures")};
    if (withTranslations)
        folders << QStringLiteral("translations");
    // A folder the source does not have is skipped, so no dangling link is made.
    for (const QString& folder : folders)
        if (QFileInfo::exists(source + QLatin1Char('/') + folder))
            QFile::link(source + QLatin1Char('/') + folder, target + QLatin1Char('/') + folder);
}

// A message box as the window showed it.
struct SBox
{
    QString sName;
    QString sTitle;
    QString sText;
};

QString GrabFolder()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_shell-grabs");
    QDir().mkpath(folder);
    return folder;
}

// Gives addresses for the link keys, as a catalogue with real addresses would.
class CAddressTranslator : public QTranslator
{
public:
    QString m_sHomepage = QStringLiteral("CODE_HOMEPAGEURL?lang=CODE");
    QString m_sUpdatePage = QStringLiteral("CODE_UPDATEPAGEURL");
    // A null text means not found, and Qt then asks the translators installed before, so the
    // German catalogue still serves the other contexts and keys.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (qstrcmp(context, "HDRFamilyLink") != 0)
            return QString();
        const QByteArray key(source);
        if (key == "Homepage URL")
            return m_sHomepage;
        if (key == "UpdatePage URL")
            return m_sUpdatePage;
        if (key == "HomepageURL LUMIVEX PRO")
            return QStringLiteral("https://home.test/halvero");
        if (key == "UpdatepageURL LUMIVEX PRO")
            return QStringLiteral("https://home.test/update");
        return QString();
    }
    // No file is loaded, so the base class would call this translator empty. Answering false marks
    // it as one that has texts.
    bool isEmpty() const override { return false; }
};

// Clock ticks of MP_UI_GetActualTime per millisecond.
double TicksPerMs()
{
    // The rate is measured instead of assumed: the difference to a start 1e9 ticks ago is asked
    // for in milliseconds and divided into those ticks. If it came back as 1000 ms, the result
    // would be 1000000 ticks per millisecond.
    return 1e9 / MP_UI_CalcTimeDifference(MP_UI_GetActualTime() - 1e9);
}

class FamilyWindow : public FreshHome
{
protected:
    void SetUp() override
    {
        FreshHome::SetUp();
        ASSERT_TRUE(m_install.isValid());
        // Read before the folder is replaced: it is the source of the copy and what TearDown puts
        // back.
        m_previousInstall = CAppPaths::InstallationFolder();
        MakeInstallation(m_previousInstall, m_install.path(), true);
        CAppPaths::SetInstallationFolder(m_install.path());
        // Locale, background and installation folder are shared by the whole process, so the old
        // values are saved here and restored at the end. Otherwise later tests would run with this
        // fixture's.
        m_previousLocale = COptions::getInstance()->m_sLocale;
        COptions::getInstance()->m_sLocale = QStringLiteral("de_DE");
        m_previousBackground = MP_UI_GetBackgroundColor();
        // The German catalogue names the product ("Lumivex Halvero Pro") as the versions file does.
        ASSERT_TRUE(m_german.load(QStringLiteral("hdrhalvero_de_DE"), QStringLiteral(HALVERO_FACTORY_TRANSLATIONS)));
        QCoreApplication::installTranslator(&m_german);
        CUrlOpener::SetOpener(
            [this](const QUrl& url)
            {
                // Records the address and reports success, so the window behaves as if a browser
                // had opened while nothing leaves the test.
                m_opened << url.toString();
                return true;
            });
        CDialogAnswerer::SetBoxAnswerer(
            [this](QMessageBox* box)
            {
                // Stored before the box is shown or m_onBox runs, so the texts are as the window
                // set them, whatever the callback does with the box.
                m_boxes.push_back({box->objectName(), box->windowTitle(), box->text()});
                box->show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
                if (!m_sGrabName.isEmpty())
                {
                    EXPECT_TRUE(box->grab().save(GrabFolder() + QLatin1Char('/') + m_sGrabName));
                }
                if (m_onBox)
                    m_onBox(box);
                // The box is hidden and answered from code, so no dialog waits for a user and the
                // calling code goes on at once with the result 0.
                box->hide();
                return 0;
            });
    }
    void TearDown() override
    {
        // The windows close while the recording opener, the German texts and the temporary folder
        // are still in place, and only then are the globals put back.
        QApplication::closeAllWindows();
        FreshHome::TearDown();
        QCoreApplication::removeTranslator(&m_german);
        CUrlOpener::SetOpener(nullptr);
        CAppPaths::SetInstallationFolder(m_previousInstall);
        COptions::getInstance()->m_sLocale = m_previousLocale;
        MP_UI_SetBackgroundColor(m_previousBackground);
        // Some tests shorten this static value, so it is reset here for the tests that run
        // afterwards in the same process.
        FileDownloader::sm_iTransferTimeoutMs = 10000;
    }

    void WriteLinkIni(const QString& server, const QString& caption = QString())
    {
        // The local QSettings writes the file when it goes out of scope at the end of this
        // function, so the window built next reads the new values.
        QSettings link(m_install.path() + QStringLiteral("/settings/link_lumivex.ini"), QSettings::IniFormat);
        link.setValue(QStringLiteral("openbrowserpage"), QString());
        // A null text leaves the key out, an empty one writes it with an empty value. The caption
        // cases depend on this difference, and a call that omits an argument leaves an old value
        // in an existing file.
        if (!server.isNull())
            link.setValue(QStringLiteral("updateserver"), server);
        if (!caption.isNull())
            link.setValue(QStringLiteral("captiontext"), caption);
    }
    QString UserFile(const QString& name) const { return UserFolder() + name; }
    // The key of the welcome page in m_replies and for Release, not a path that is requested.
    QString WelcomePath() const { return QStringLiteral("welcome"); }

    // Builds the window and waits for both downloads' ends; their log lines land in m_replyLines.
    HDRMainWindow* BuildAndWait(bool expectDownloads = true)
    {
        // The window before goes first: its teardown must not eat into the new one's reply time.
        m_window.reset();
        return WaitForReplies(Build(), expectDownloads);
    }
    // The window built before asks the server again, as a construction does (a construction costs
    // seconds under the sanitizers; the replies are handled alike): the ask's lines land in
    // m_constructionLines, the replies' in m_replyLines.
    HDRMainWindow* AskAgainAndWait(bool expectDownloads = true)
    {
        HDRMainWindow* w = m_window.get();
        // The hook names of the round before would still be in the list, and the wait would then
        // end at once with the old replies.
        w->m_listHookCalls.clear();
        ::testing::internal::CaptureStdout();
        w->FamilyLink().RestartDownloads();
        // This capture has to end before WaitForReplies starts its own, because GoogleTest allows
        // only one capture of stdout at a time. No reply falls between the two: the test server
        // needs the event loop to answer.
        m_constructionLines =
            QString::fromStdString(::testing::internal::GetCapturedStdout()).split(QLatin1Char('\n'));
        return WaitForReplies(w, expectDownloads);
    }
    // The first case of a table builds the window, the others ask again with it.
    HDRMainWindow* ReplyWindow(bool expectDownloads = true)
    {
        // The fixture starts without a window, so a table pays for one construction however many
        // cases it has.
        return m_window ? AskAgainAndWait(expectDownloads) : BuildAndWait(expectDownloads);
    }
    HDRMainWindow* WaitForReplies(HDRMainWindow* w, bool expectDownloads)
    {
        // The options window of the construction stores its own language choice: the locale the
        // replies are read in is set afterwards.
        if (!m_sReplyLocale.isEmpty())
            COptions::getInstance()->m_sLocale = m_sReplyLocale;
        // A loaded machine running the sanitizers must not make a local reply late: the end of the
        // initialisation is put a minute ahead (lateness has a test of its own).
        w->FamilyLink().SetInitDoneTime(MP_UI_GetActualTime() + 60000.0 * TicksPerMs());
        ::testing::internal::CaptureStdout();
        // Without expected downloads only the short wait below runs, since neither hook would be
        // called and the long wait would end in a failure.
        if (expectDownloads)
        {
            EXPECT_TRUE(QTest::qWaitFor(
                [w]
                {
                    // Both hooks are waited for, as the two replies may come in either order and a
                    // test reads the effects of both.
                    return w->m_listHookCalls.contains(QStringLiteral("getDownloadedVersionText")) &&
                           w->m_listHookCalls.contains(QStringLiteral("getDownloadedWelcomeText"));
                },
                20000));
        }
        // Lines printed just after the hooks still land in the capture.
        QTest::qWait(50);
        m_replyLines = QString::fromStdString(::testing::internal::GetCapturedStdout()).split(QLatin1Char('\n'));
        return w;
    }
    // Counts whole lines equal to the text, over both the asking and the answering, so a test need
    // not know in which of the two a line was printed.
    int Lines(const QString& text) const
    {
        return static_cast<int>(m_replyLines.count(text) + m_constructionLines.count(text));
    }

    QTemporaryDir m_install;
    QTranslator m_german;
    QString m_previousInstall;
    QString m_previousLocale;
    int m_previousBackground = 0;
    QStringList m_opened;
    std::vector<SBox> m_boxes;
    // Null means that no picture is taken. It holds for each box shown until it is changed, so a
    // table sets it per case.
    QString m_sGrabName;
    // Runs while the box is visible, for tests that press keys in it. A callback that captures a
    // test's locals must be cleared before they go.
    std::function<void(QMessageBox*)> m_onBox;
    QStringList m_replyLines;
    // When set, replaces the locale after the construction and before the replies are handled. It
    // picks the language of the news, not that of the window.
    QString m_sReplyLocale;
};

// A version ini of a family member and, unless told otherwise, its program file.
void WriteVersionIni(const QString& folder, const QString& file, const QString& name, const QString& family,
                     const QString& version, bool withProgram = true)
{
    // Program files go into a subfolder under the display name, because the ini gives the folder
    // in Path and the name apart from it. Leaving the program out makes an entry whose application
    // is gone.
    const QString programs = folder + QStringLiteral("/programs");
    QDir().mkpath(programs);
    WriteBytes(folder + QLatin1Char('/') + file,
               ("Application=id." + name + "\nPath=" + programs + "\nDisplay_Name=" + name +
                "\nVersion_Family=" + family + "\nVersion_Version=" + version + "\n")
                   .toUtf8());
    if (withProgram)
        WriteBytes(programs + QLatin1Char('/') + name, "#!/bin/sh\n");
}
} // namespace family_update_test

using namespace family_update_test;

// ---------------------------------------------------------------------------------------------------
// Without a window
// ---------------------------------------------------------------------------------------------------

TEST(FamilyInfoTest, SiblingsRunByFamilyThenVersionDownThenFileName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString f = folder.path();
    WriteVersionIni(f, QStringLiteral("a.ini"), QStringLiteral("Five Two"), QStringLiteral("5"), QStringLiteral("2"));
    WriteVersionIni(f, QStringLiteral("b.ini"), QStringLiteral("Five Four"), QStringLiteral("5"), QStringLiteral("4"));
    WriteVersionIni(f, QStringLiteral("c.ini"), QStringLiteral("Three"), QStringLiteral("3"), QStringLiteral("0"));
    WriteVersionIni(f, QStringLiteral("d.ini"), QStringLiteral("Own"), QStringLiteral("12"), QStringLiteral("3"));
    WriteVersionIni(f, QStringLiteral("e.ini"), QStringLiteral("Twelve One"), QStringLiteral("12"),
                    QStringLiteral("1"));
    WriteVersionIni(f, QStringLiteral("f.ini"), QStringLiteral("Gone"), QStringLiteral("4"), QStringLiteral("1"),
                    false);
    WriteVersionIni(f, QStringLiteral("g.ini"), QStringLiteral("Version Five"), QStringLiteral("4"),
                    QStringLiteral("5"));
    WriteVersionIni(f, QStringLiteral("h.ini"), QStringLiteral("Negative"), QStringLiteral("-1"),
                    QStringLiteral("2"));
    // The largest 32-bit family number, in the file whose name sorts first. It must still come
    // last, which shows that the family outranks the file name and that the number is compared
    // without wrapping.
    WriteVersionIni(f, QStringLiteral("0.ini"), QStringLiteral("Huge"), QStringLiteral("2147483647"),
                    QStringLiteral("0"));
    // Same family and version as b.ini, so only the file name is left to decide: b.ini comes
    // before i.ini.
    WriteVersionIni(f, QStringLiteral("i.ini"), QStringLiteral("Five Four Later"), QStringLiteral("5"),
                    QStringLiteral("4"));
    WriteBytes(f + QStringLiteral("/notes.txt"), "Display_Name=Text\n");

    // Ten inis go in and six come out. The entry without a program, family -1, version 5 and the
    // 12/3 entry are left out, while 12/1 stays. The order is by number: as texts, "12" would come
    // before "3".
    const QVector<FamilyInfo::SVersionIni> listed = FamilyInfo::OrderSiblings(FamilyInfo::ReadVersionInis(f));
    QStringList names;
    for (const FamilyInfo::SVersionIni& ini : listed)
        names << ini.sDisplayName;
    EXPECT_EQ(names, (QStringList{QStringLiteral("Three"), QStringLiteral("Five Four"),
                                  QStringLiteral("Five Four Later"), QStringLiteral("Five Two"),
                                  QStringLiteral("Twelve One"), QStringLiteral("Huge")}));
    // Stops the test before first() and last() are called on an empty list.
    ASSERT_EQ(listed.size(), 6);
    EXPECT_EQ(listed.first().sApplication, QStringLiteral("id.Three"));
    EXPECT_EQ(listed.last().iFamily, 2147483647);
    // No folder: nothing.
    EXPECT_TRUE(FamilyInfo::ReadVersionInis(f + QStringLiteral("/missing")).isEmpty());
}

TEST(FamilyInfoTest, VersionsTextsAreTakenOnlyInTheirForm)
{
    struct SCase
    {
        const char* pName;
        QByteArray text;
        bool bTaken;
    };
    const SCase cases[] = {
        {"plain", Versions(1, 16, 0), true},
        {"comments, blanks, groups", "; note\n# other\n\n" + Versions(1, 15, 2594) + "[Other]\nx=1\n", true},
        {"another product's file", "[General]\nOther Product_major=9\n", true},
        {"empty", "", true},
        {"html page", "<!DOCTYPE html>\n<html lang=\"en\">\n<meta charset=\"utf-8\">\n<p>Moved</p>\n</html>\n", false},
        {"html with attributes only", "<html lang=\"en\">\n", false},
        {"line without =", Versions(1, 16, 0, "garbage line\n"), false},
        {"major abc", "Lumivex Halvero Pro_major=abc\n", false},
        {"minor -1", "Lumivex Halvero Pro_minor=-1\n", false},
        {"build 100000", "Lumivex Halvero Pro_build=100000\n", false},
        {"build 99999", "Lumivex Halvero Pro_build=99999\n", true},
        {"list value", "Lumivex Halvero Pro_major=1,2\n", false},
    };
    // This check judges the values, unlike the one for whole files: 99999 is taken and 100000 is
    // not, and an empty text passes here. It needs the title because only this product's keys are
    // judged; another product's are let through.
    for (const SCase& c : cases)
        EXPECT_EQ(FamilyInfo::IsWellFormedVersionsText(QString::fromUtf8(c.text), kTitle), c.bTaken) << c.pName;
}

TEST(FamilyInfoTest, UpdateNoticeEscapesTheAddressAndLinksOnlyWebAddresses)
{
    FamilyInfo::SOffer offer;
    offer.iMajor = 1;
    offer.iMinor = 16;
    offer.iBuild = 0;
    struct SCase
    {
        QString sUrl;
        // Null when the address may not appear at all. An empty address still gives a link, with
        // an empty target.
        QString sLink;
    };
    const SCase cases[] = {
        {QStringLiteral("https://dl.test/a?b=1&c=2"),
         QStringLiteral("<a href=\"https://dl.test/a?b=1&amp;c=2\">https://dl.test/a?b=1&amp;c=2</a>")},
        {QString(), QStringLiteral("<a href=\"\"></a>")},
        {QStringLiteral("file:///etc/passwd"), QString()},
        {QStringLiteral("javascript:alert(1)"), QString()},
        {QStringLiteral("http://x\"><script>"), QString()},
    };
    for (const SCase& c : cases)
    {
        offer.sDownloadUrl = c.sUrl;
        const QString html = FamilyInfo::UpdateMessageHtml(kTitle, offer, QStringLiteral("New"), QStringLiteral("Click"));
        EXPECT_TRUE(html.contains(QStringLiteral("Lumivex Halvero Pro V1.16.00000<br><br>Click"))) << html.toStdString();
        // With a null link the opening font tag must be followed directly by its closing tag, so a
        // refused address leaves no plain text behind either.
        EXPECT_TRUE(html.contains(QStringLiteral("color=\"#1f0000\">") + c.sLink + QStringLiteral("</font>")))
            << html.toStdString();
        EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
        // Counts the links apart from the text, so a second one elsewhere in the notice would be
        // noticed.
        EXPECT_EQ(html.count(QStringLiteral("<a ")), c.sLink.isEmpty() ? 0 : 1);
    }
    // The parts stand in one number with five digits each for minor and build: 1 * 100000000 + 16
    // * 100000 + 0 = 101600000.
    EXPECT_EQ(offer.Number(), 101600000);
    offer.iMajor = 99999;
    offer.iMinor = 99999;
    offer.iBuild = 99999;
    // Past 32 bits without wrapping.
    EXPECT_EQ(offer.Number(), Q_INT64_C(10009899999999));
    EXPECT_EQ(FamilyInfo::NewsKeySuffix(QStringLiteral("de_DE")), QStringLiteral("_de_DE"));
    EXPECT_EQ(FamilyInfo::NewsKeySuffix(QStringLiteral("fr_FR")), QStringLiteral("_fr_FR"));
    // Only some locales have news of their own; the rest, and an empty locale, fall back to the
    // English key.
    EXPECT_EQ(FamilyInfo::NewsKeySuffix(QStringLiteral("es_ES")), QStringLiteral("_en_GB"));
    EXPECT_EQ(FamilyInfo::NewsKeySuffix(QString()), QStringLiteral("_en_GB"));
}

// ---------------------------------------------------------------------------------------------------
// The window: siblings, choice, caption and start page
// ---------------------------------------------------------------------------------------------------

TEST_F(FamilyWindow, SiblingsFillTheSelectorAndTheChoiceIsRemembered)
{
    const QString family = CAppPaths::FamilyFolder();
    WriteVersionIni(family, QStringLiteral("a.ini"), QStringLiteral("Five Two"), QStringLiteral("5"),
                    QStringLiteral("2"));
    WriteVersionIni(family, QStringLiteral("b.ini"), QStringLiteral("Five Four"), QStringLiteral("5"),
                    QStringLiteral("4"));
    WriteVersionIni(family, QStringLiteral("c.ini"), QStringLiteral("Three"), QStringLiteral("3"),
                    QStringLiteral("0"));
    WriteVersionIni(family, QStringLiteral("d.ini"), QStringLiteral("Own"), QStringLiteral("12"),
                    QStringLiteral("3"));
    // Same name as c.ini but a higher version, so it is listed before it and the selector holds
    // "Three" twice, at 0 and 1.
    WriteVersionIni(family, QStringLiteral("e.ini"), QStringLiteral("Three"), QStringLiteral("3"),
                    QStringLiteral("1"));
    struct SCase
    {
        const char* pName;
        QString sSelected; // null: no file
        // The index expected after the start. A saved name that matches nothing gives 0, just like
        // an absent file.
        int iCurrent;
    };
    const SCase cases[] = {
        {"no file", QString(), 0},
        {"the second", QStringLiteral("Three"), 1}, // two equal names: the last one
        {"by name", QStringLiteral("Five Four"), 2},
        {"unknown", QStringLiteral("Nobody"), 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // Each case starts from its own file, because a choice left by the one before would be
        // restored instead.
        QFile::remove(UserFile(QStringLiteral("selectedexternal.ini")));
        if (!c.sSelected.isNull())
        {
            QDir().mkpath(UserFolder());
            QSettings(UserFile(QStringLiteral("selectedexternal.ini")), QSettings::IniFormat)
                .setValue(QStringLiteral("Selected"), c.sSelected);
        }
        // With no file this is the marker text of FileBytes, so a file created by the start would
        // be noticed as well.
        const QByteArray before = FileBytes(UserFile(QStringLiteral("selectedexternal.ini")));
        HDRMainWindow* w = Build();
        EXPECT_EQ(w->FamilyLink().SiblingNames(),
                  (QStringList{QStringLiteral("Three"), QStringLiteral("Three"), QStringLiteral("Five Four"),
                               QStringLiteral("Five Two")}));
        EXPECT_EQ(w->FamilyLink().SiblingIds(),
                  (QStringList{QStringLiteral("id.Three"), QStringLiteral("id.Three"), QStringLiteral("id.Five Four"),
                               QStringLiteral("id.Five Two")}));
        EXPECT_EQ(w->selectedHalveroComboBox->count(), 4);
        EXPECT_EQ(w->selectedHalveroComboBox->currentIndex(), c.iCurrent);
        // Restoring is no choice: nothing written.
        EXPECT_EQ(FileBytes(UserFile(QStringLiteral("selectedexternal.ini"))), before);
        // The list is framed by two rules of 61 underscores. From the first one on, seven lines
        // are compared: rule, heading, four names, rule.
        const int rule = static_cast<int>(m_constructionLines.indexOf(QString(61, QLatin1Char('_'))));
        ASSERT_GE(rule, 0);
        EXPECT_EQ(m_constructionLines.mid(rule, 7),
                  (QStringList{QString(61, QLatin1Char('_')), QStringLiteral("Looking for installed Halvero products"),
                               QStringLiteral("Three"), QStringLiteral("Three"), QStringLiteral("Five Four"),
                               QStringLiteral("Five Two"), QString(61, QLatin1Char('_'))}));
    }
    // The user's choice, by a key press on the selector, is written.
    HDRMainWindow* w = m_window.get();
    // The last case left the selector at index 0, so the two key presses lead to 1 and 2. The
    // saved name alone can't tell index 0 from 1, which is why the index is checked too.
    w->selectedHalveroComboBox->setFocus();
    QTest::keyClick(w->selectedHalveroComboBox, Qt::Key_Down);
    EXPECT_EQ(w->selectedHalveroComboBox->currentIndex(), 1);
    EXPECT_EQ(FreshIniValue(UserFile(QStringLiteral("selectedexternal.ini")), QStringLiteral("Selected")).toString(),
              QStringLiteral("Three"));
    QTest::keyClick(w->selectedHalveroComboBox, Qt::Key_Down);
    EXPECT_EQ(FreshIniValue(UserFile(QStringLiteral("selectedexternal.ini")), QStringLiteral("Selected")).toString(),
              QStringLiteral("Five Four"));
}

TEST_F(FamilyWindow, NoSiblingsWriteNoChoiceFile)
{
    HDRMainWindow* w = BuildAndWait(false);
    EXPECT_EQ(w->selectedHalveroComboBox->count(), 0);
    // Even a direct call to save must not write a file when the selector has no entry.
    w->FamilyLink().SaveSelectedSibling(w->selectedHalveroComboBox);
    EXPECT_FALSE(QFile::exists(UserFile(QStringLiteral("selectedexternal.ini"))));
}

TEST_F(FamilyWindow, CaptionTextFollowsTheVersionInTheTitle)
{
    struct SCase
    {
        const char* pName;
        bool bIni;
        // The empty case passes QString(""), which is empty but not null, so WriteLinkIni writes
        // the key with an empty value instead of leaving it out.
        QString sCaption;
        const char* pTail;
    };
    const SCase cases[] = {
        {"Special", true, QStringLiteral("Special"), "V1.15.02593 - Special"},
        {"empty", true, QString(""), "V1.15.02593"},
        {"no link ini", false, QString(), "V1.15.02593"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // QSettings adds to a file that is there, so the caption of the case before would
        // otherwise remain.
        QFile::remove(m_install.path() + QStringLiteral("/settings/link_lumivex.ini"));
        // The null server writes no updateserver key, so nothing is requested and Build needs no
        // wait for replies.
        if (c.bIni)
            WriteLinkIni(QString(), c.sCaption);
        HDRMainWindow* w = Build();
        EXPECT_TRUE(w->windowTitle().endsWith(QLatin1String(c.pTail))) << w->windowTitle().toStdString();
        EXPECT_EQ(w->FamilyLink().CaptionSuffix(), c.sCaption.isEmpty() ? QString() : QStringLiteral(" - ") + c.sCaption);
    }
}

TEST_F(FamilyWindow, StartTextStandsOnTheThemeBackgroundInBothInfoDocks)
{
    HDRMainWindow* w = Build();
    EXPECT_EQ(w->m_pInfoDockWidget->m_sText, w->m_sStartText);
    EXPECT_EQ(w->m_pInfoDockWidgetStart->m_sText, w->m_sStartText);
    EXPECT_TRUE(w->m_sStartText.contains(QStringLiteral("<img src=\"../images/lumivexbackpro.png\"")));
    // Backslashes would not work as path separators in the picture address here, so none may be
    // left in it.
    EXPECT_FALSE(w->m_sStartText.contains(QStringLiteral("images\\")));
    // The welcome window keeps the welcome page.
    EXPECT_EQ(w->m_pWelcomeWindow->m_sText, w->m_sWelcomeText);
    EXPECT_NE(w->m_sWelcomeText, w->m_sStartText);
    // The value 0x0a0b0c checks that each colour part keeps its leading zero; without padding it
    // would come out as #abc, another colour.
    const std::pair<int, const char*> colours[] = {{0x2e2e2e, "#2e2e2e"}, {0x000000, "#000000"}, {0x0a0b0c, "#0a0b0c"}};
    for (const auto& [colour, text] : colours)
    {
        MP_UI_SetBackgroundColor(colour);
        // Changing the background alone does not touch the finished text; this call builds it
        // again with the new colour.
        w->setDefaultWelcomeTextWithBackground();
        EXPECT_TRUE(w->m_sStartText.contains(QStringLiteral("background-color:") + QLatin1String(text)))
            << w->m_sStartText.toStdString();
    }
}

// ---------------------------------------------------------------------------------------------------
// The window: what the server offers
// ---------------------------------------------------------------------------------------------------

TEST_F(FamilyWindow, OfferedVersionsNewsAndTheLogo)
{
    struct SCase
    {
        const char* pName;
        QByteArray versions;
        QString sLocale;
        const char* pVersionLine; // null: no box
        QString sLink;            // the notice's link part
        QString sNews;
    };
    // The string is split after \xa7 because a hex escape takes as many hex digits as follow, and
    // the "a" of "ais" is one. The French value is quoted and the English one has a bare comma;
    // both must come out as one text, not as a list.
    const QByteArray news = "Lumivex Halvero Pro_de_DE=Deutsche <b>Neuigkeiten</b>\n"
                            "Lumivex Halvero Pro_fr_FR=\"Nouvelles, en fran\xc3\xa7" "ais\"\n"
                            "Lumivex Halvero Pro_en_GB=English news, with a comma\n";
    // The ampersand must be escaped in the notice, so the expected link holds &amp; where this has
    // a plain one.
    const QByteArray url = "Lumivex Halvero Pro_mac_url=https://dl.test/halvero?v=2&x=1\n";
    const SCase cases[] = {
        {"same version", Versions(1, 15, 2593, url), QStringLiteral("de_DE"), nullptr, QString(), QString()},
        {"build newer", Versions(1, 15, 2594, url), QStringLiteral("de_DE"), "Lumivex Halvero Pro V1.15.02594",
         QStringLiteral("<a href=\"https://dl.test/halvero?v=2&amp;x=1\">"), QString()},
        {"minor newer", Versions(1, 16, 0, url + news), QStringLiteral("de_DE"), "Lumivex Halvero Pro V1.16.00000",
         QStringLiteral("<a href=\""), QStringLiteral("Deutsche <b>Neuigkeiten</b>")},
        {"french news", Versions(1, 15, 2593, news), QStringLiteral("fr_FR"), nullptr, QString(),
         QStringLiteral("Nouvelles, en fran\u00e7ais")},
        {"other locale", Versions(1, 15, 2593, news), QStringLiteral("es_ES"), nullptr, QString(),
         QStringLiteral("English news, with a comma")},
        {"no download address", Versions(2, 0, 0), QStringLiteral("de_DE"), "Lumivex Halvero Pro V2.00.00000",
         QStringLiteral("<a href=\"\"></a>"), QString()},
        {"file address", Versions(2, 0, 0, "Lumivex Halvero Pro_mac_url=file:///etc/passwd\n"),
         QStringLiteral("de_DE"), "Lumivex Halvero Pro V2.00.00000", QString(), QString()},
        {"script address", Versions(2, 0, 0, "Lumivex Halvero Pro_mac_url=javascript:alert(1)\n"),
         QStringLiteral("de_DE"), "Lumivex Halvero Pro V2.00.00000", QString(), QString()},
        {"another product", "Other Product_major=9\nOther Product_de_DE=Other news\n", QStringLiteral("de_DE"),
         nullptr, QString(), QString()},
    };
    CFamilyServer server;
    WriteLinkIni(server.Address());
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // Set before the round, because WaitForReplies puts it into the options just ahead of the
        // replies. With es_ES the English news are expected.
        m_sReplyLocale = c.sLocale;
        server.m_replies.clear();
        server.m_paths.clear();
        // Only the versions file is given; the welcome page falls to the default 404, so no
        // welcome reply disturbs these cases.
        server.m_replies[kVersionsPath] = SReply{200, c.versions};
        m_boxes.clear();
        m_sGrabName = c.pVersionLine && QByteArray(c.pName) == "minor newer" ? QStringLiteral("family_update.png")
                                                                             : QString();
        HDRMainWindow* w = ReplyWindow();
        // One request for the versions file and one for the welcome page, no repeats.
        EXPECT_EQ(server.m_paths.size(), 2);
        EXPECT_TRUE(server.m_paths.contains(kVersionsPath));
        // The locale in the name may be any of the form de_DE, since the page is asked for in the
        // locale of the construction and not in that of the case.
        EXPECT_EQ(server.m_paths.filter(QRegularExpression(
                                            QStringLiteral("^/halvero/int/welcome_lumivex_[a-z]{2}_[A-Z]{2}\\.html$")))
                      .size(),
                  1);
        // Stored as it came, with a line end.
        EXPECT_EQ(FileBytes(UserFile(QStringLiteral("versiondownload.ini"))), c.versions + "\n")
            << m_replyLines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Lines(QStringLiteral("Starting Download: ") + server.Address() + kVersionsPath), 1);
        if (c.pVersionLine)
        {
            ASSERT_EQ(m_boxes.size(), 1u);
            EXPECT_EQ(m_boxes[0].sName, QStringLiteral("updateInformationBox"));
            EXPECT_EQ(m_boxes[0].sTitle, QStringLiteral("Update-Information"));
            EXPECT_TRUE(m_boxes[0].sText.contains(QLatin1String(c.pVersionLine))) << m_boxes[0].sText.toStdString();
            EXPECT_TRUE(m_boxes[0].sText.contains(QStringLiteral("Eine neue Version ist verfügbar")));
            // An offer without an address still has one link, with an empty target. The file and
            // script addresses leave none at all.
            EXPECT_EQ(m_boxes[0].sText.count(QStringLiteral("<a ")), c.sLink.isEmpty() ? 0 : 1);
            if (!c.sLink.isEmpty())
            {
                EXPECT_TRUE(m_boxes[0].sText.contains(c.sLink)) << m_boxes[0].sText.toStdString();
            }
            EXPECT_FALSE(m_boxes[0].sText.contains(QStringLiteral("file:")));
            EXPECT_FALSE(m_boxes[0].sText.contains(QStringLiteral("javascript:")));
        }
        else
            EXPECT_TRUE(m_boxes.empty());
        // News do not depend on an offer: the French case has the running version's number and so
        // no box, but its text is kept and the logo changes.
        EXPECT_EQ(w->FamilyLink().NewsText(), c.sNews);
        EXPECT_EQ(w->corvanaLogoButton->icon().name(),
                  c.sNews.isEmpty() ? QStringLiteral("Corvana") : QStringLiteral("CorvanaNews"));
        // Showing a notice must not open its address; that takes a click.
        EXPECT_TRUE(m_opened.isEmpty());
    }
    EXPECT_FALSE(QIcon::fromTheme(QStringLiteral("CorvanaNews")).isNull());

    // With news, a click on the logo shows them; the shown box's link goes to the opener by key presses.
    server.m_replies[kVersionsPath] = SReply{
        200, Versions(1, 15, 2593,
                      "Lumivex Halvero Pro_de_DE=\"<p>Neu: <a href='https://news.test/x'>mehr</a> "
                      "<a href='file:///etc/passwd'>lokal</a></p>\"\n")};
    m_sReplyLocale = QStringLiteral("de_DE");
    m_boxes.clear();
    m_sGrabName = QStringLiteral("family_news.png");
    HDRMainWindow* w = ReplyWindow();
    ASSERT_EQ(w->corvanaLogoButton->icon().name(), QStringLiteral("CorvanaNews"));
    // The mouse click further down needs a visible logo button, while the table above ran without
    // showing the window.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QStringList activated;
    m_onBox = [&](QMessageBox* box)
    {
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        // With this on, the label would hand links to the desktop itself and pass by the recording
        // opener and its check of the address.
        EXPECT_FALSE(label->openExternalLinks());
        label->setFocus();
        // Tab moves to the next link and Return follows it. The news hold a web link and a file
        // link, so both are tried and only the first may reach m_opened.
        for (int link = 0; link < 2; ++link)
        {
            QTest::keyClick(label, Qt::Key_Tab);
            QTest::keyClick(label, Qt::Key_Return);
        }
    };
    ASSERT_TRUE(w->corvanaLogoButton->isVisible());
    QTest::mouseClick(w->corvanaLogoButton, Qt::LeftButton);
    // The callback holds references to this function's locals, and the later clicks must not run
    // it.
    m_onBox = nullptr;
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].sName, QStringLiteral("newsBox"));
    EXPECT_EQ(m_boxes[0].sTitle, QStringLiteral("Neuigkeiten"));
    EXPECT_TRUE(m_boxes[0].sText.contains(QStringLiteral("mehr")));
    EXPECT_EQ(m_opened, QStringList{QStringLiteral("https://news.test/x")});
    const QImage grab(GrabFolder() + QStringLiteral("/family_news.png"));
    EXPECT_FALSE(grab.isNull());

    // Without news the logo opens the homepage, through the opener.
    w->FamilyLink().SetNewsText(QString());
    w->FamilyLink().SetHomepageUrl(QStringLiteral("https://home.test/halvero"));
    m_opened.clear();
    m_boxes.clear();
    QTest::mouseClick(w->corvanaLogoButton, Qt::LeftButton);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(m_opened, QStringList{QStringLiteral("https://home.test/halvero")});
    // A homepage that is no web address opens nothing.
    w->FamilyLink().SetHomepageUrl(QStringLiteral("HomepageURL LUMIVEX PRO"));
    m_opened.clear();
    QTest::mouseClick(w->corvanaLogoButton, Qt::LeftButton);
    EXPECT_TRUE(m_opened.isEmpty());
}

// A chunked answer of the given body text, sent as it stands (status 0: the welcome page gets it too).
SReply Raw(const QByteArray& chunkedBody)
{
    // The status 0 is never sent, as the raw text replaces the whole answer. It only keeps the
    // case out of the status 200 rule that would answer the welcome page with a 404.
    SReply reply(0, QByteArray());
    reply.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" + chunkedBody;
    return reply;
}

// Every failed or refused reply leaves both per-user files as they were and shows nothing.
TEST_F(FamilyWindow, FailedOrRefusedRepliesChangeNothing)
{
    // The second line end matches the form in which the window stores a versions file, so the
    // comparison afterwards is with a realistic copy.
    const QByteArray storedVersions = Versions(1, 15, 2593) + "\n";
    const QByteArray storedWelcome = "[General]\nHash=0123456789abcdef0123456789abcdef\nShowAlways=true\n";
    QByteArray big(5 * 1024 * 1024, 'x');
    struct SCase
    {
        const char* pName;
        SReply reply;
        // Points the link ini at a port where nobody listens, so the server of the case must then
        // see no request.
        bool bRefusedPort;
        // Tells two stages apart. "the download failed" means that the transfer or the check for a
        // whole file refused it. "no versions file" means that a whole file came but its content
        // was refused, as with an HTML page that has none of the version keys.
        const char* pLine;
    };
    const SCase cases[] = {
        {"404", SReply{404, "<html><body>missing</body></html>"}, false, "VersionText not used: the download failed"},
        {"500", SReply{500, "oops"}, false, "VersionText not used: the download failed"},
        {"refused port", SReply{}, true, "VersionText not used: the download failed"},
        {"html with 200",
         SReply{200, "<!DOCTYPE html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\"></head>\n</html>\n"}, false,
         "VersionText not used: no versions file"},
        {"302", SReply{302, "moved", false, false, "Location: http://127.0.0.1:1/x\r\n"}, false,
         "VersionText not used: the download failed"},
        {"5 MiB", SReply{200, big}, false, "VersionText not used: the download failed"},
        {"no answer", SReply{200, QByteArray(), true}, false, "VersionText not used: the download failed"},
        {"abc", SReply{200, Versions(1, 16, 0).replace("_major=1\n", "_major=abc\n")}, false,
         "VersionText not used: no versions file"},
        {"-1", SReply{200, Versions(1, 16, 0).replace("_minor=16\n", "_minor=-1\n")}, false,
         "VersionText not used: no versions file"},
        {"100000", SReply{200, Versions(1, 16, 0).replace("_build=0\n", "_build=100000\n")}, false,
         "VersionText not used: no versions file"},
        // Some of the product's version keys without the others: the rest was lost on the way.
        {"major only", SReply{200, "Lumivex Halvero Pro_major=2\nLumivex Halvero Pro_de_DE=Neu\n"}, false,
         "VersionText not used: the download failed"},
        {"chunk size no number", Raw("zz\r\n" + Versions(1, 16, 0) + "\r\n0\r\n\r\n"), false,
         "VersionText not used: the download failed"},
        // A connection closed within a chunk: Qt's reader reports it cut or takes what came as whole,
        // depending on when it sees the close; either way the check of the format refuses the piece.
        {"cut within a chunk, in the last line", Raw("400\r\n" + Versions(1, 16, 0).chopped(1)), false,
         "VersionText not used: the download failed"},
        {"cut within a chunk, between lines",
         Raw("400\r\n" + Versions(1, 16, 0).left(Versions(1, 16, 0).indexOf("Lumivex Halvero Pro_build"))), false,
         "VersionText not used: the download failed"},
        {"without the last chunk", Raw("20\r\n" + Versions(1, 16, 0).left(32) + "\r\n"), false,
         "VersionText not used: the download failed"},
        {"empty 200", SReply{200, QByteArray()}, false, "VersionText not used: the download failed"},
    };
    // The case without an answer ends only by this timeout; the normal 10000 ms would make it take
    // long. TearDown puts the value back.
    FileDownloader::sm_iTransferTimeoutMs = 400;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // Both files are written anew for each case, so a change made in one can't hide in the
        // next.
        WriteBytes(UserFile(QStringLiteral("versiondownload.ini")), storedVersions);
        WriteBytes(UserFile(QStringLiteral("welcome.ini")), storedWelcome);
        // A new server per case also means a new port, so the link ini is rewritten before the
        // window asks again.
        CFamilyServer server;
        QString address = server.Address();
        if (c.bRefusedPort)
        {
            // The server lives only in this block. Its port was free a moment ago and is closed
            // again afterwards, so a connection to it is refused.
            QTcpServer closed;
            ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
            address = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        }
        WriteLinkIni(address);
        server.m_replies[kVersionsPath] = c.reply;
        // The welcome page fails alike (the value cases answer it with a 404).
        server.m_replies[WelcomePath()] = c.reply.iStatus == 200 && !c.reply.bSilent && c.reply.body.size() < 4096
                                              ? SReply{}
                                              : c.reply;
        m_boxes.clear();
        HDRMainWindow* w = ReplyWindow();
        EXPECT_EQ(FileBytes(UserFile(QStringLiteral("versiondownload.ini"))), storedVersions);
        EXPECT_EQ(FileBytes(UserFile(QStringLiteral("welcome.ini"))), storedWelcome);
        EXPECT_TRUE(m_boxes.empty());
        // The reason must be printed exactly once, either while asking or while the replies come
        // in.
        EXPECT_EQ(Lines(QLatin1String(c.pLine)), 1) << m_replyLines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Lines(QStringLiteral("Welcome page not downloaded: fingerprint kept")), 1);
        // The stored copy still takes part in the comparison. Version 1.15.2593 becomes 101502593
        // on both sides, so nothing newer is offered.
        EXPECT_EQ(Lines(QStringLiteral("|Lumivex Halvero Pro| act: 101502593 - dwn: 101502593")), 1);
        EXPECT_TRUE(w->FamilyLink().NewsText().isEmpty());
        EXPECT_EQ(server.m_paths.size(), c.bRefusedPort ? 0 : 2);
    }
}

TEST_F(FamilyWindow, LateReplyKeepsTheEarlierCopyWhichStillDecides)
{
    WriteBytes(UserFile(QStringLiteral("versiondownload.ini")),
               Versions(1, 16, 0, "Lumivex Halvero Pro_mac_url=https://dl.test/old\n") + "\n");
    const QByteArray before = FileBytes(UserFile(QStringLiteral("versiondownload.ini")));
    CFamilyServer server;
    WriteLinkIni(server.Address());
    // Both answers are held back, so the test can move the end of the initialisation after the
    // requests have arrived and before any reply.
    server.m_replies[kVersionsPath] = SReply{200, Versions(1, 15, 2593), false, true};
    server.m_replies[WelcomePath()] = SReply{200, "<html>welcome</html>", false, true};
    HDRMainWindow* w = Build();
    // The requests must have reached the server, otherwise Release would find nothing to answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.m_paths.size() == 2; }, 600000));
    // Three seconds in the past.
    w->FamilyLink().SetInitDoneTime(MP_UI_GetActualTime() - 3000.0 * TicksPerMs());
    w->m_pWelcomeWindow->m_pShowAlwaysCheckBox->setChecked(false);
    ::testing::internal::CaptureStdout();
    // With the end of the initialisation 3000 ms back, both replies come later than the 2000 ms
    // that the expected lines name.
    server.Release(kVersionsPath);
    server.Release(WelcomePath());
    EXPECT_TRUE(QTest::qWaitFor(
        [w]
        {
            return w->m_listHookCalls.contains(QStringLiteral("getDownloadedVersionText")) &&
                   w->m_listHookCalls.contains(QStringLiteral("getDownloadedWelcomeText"));
        },
        20000));
    m_replyLines = QString::fromStdString(::testing::internal::GetCapturedStdout()).split(QLatin1Char('\n'));
    EXPECT_EQ(Lines(QStringLiteral("VersionText skipped (2000ms elapsed)")), 1);
    EXPECT_EQ(Lines(QStringLiteral("Welcome Window skipped (2000ms elapsed)")), 1);
    EXPECT_EQ(FileBytes(UserFile(QStringLiteral("versiondownload.ini"))), before);
    // The welcome ini may exist for other settings; what must not be in it is a fingerprint of the
    // late page.
    EXPECT_FALSE(QFile::exists(UserFile(QStringLiteral("welcome.ini"))) &&
                 QSettings(UserFile(QStringLiteral("welcome.ini")), QSettings::IniFormat).contains(QStringLiteral("Hash")));
    // The reply names the running version 1.15.2593 and would give no box. The notice for 1.16.0
    // therefore comes from the earlier copy, as does its address.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(m_boxes[0].sText.contains(QStringLiteral("V1.16.00000")));
    EXPECT_TRUE(m_boxes[0].sText.contains(QStringLiteral("https://dl.test/old")));
}

TEST_F(FamilyWindow, WelcomePageFingerprint)
{
    // The length is given because the text holds a zero byte that would end it early: 26 bytes of
    // page, the zero, 8 bytes of trailing text, 35 in all.
    const QByteArray page("<html>Willkommen \xc3\xa4</html>\0trailing", 35);
    // Only the 26 bytes before the zero go into the fingerprint, since the text behind it does not
    // belong to the page. MD5 written as hex gives 32 characters.
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(page.left(page.indexOf('\0')), QCryptographicHash::Md5).toHex());
    ASSERT_EQ(hash.size(), 32);
    CFamilyServer server;
    WriteLinkIni(server.Address());
    server.m_replies[WelcomePath()] = SReply{200, page};
    server.m_replies[kVersionsPath] = SReply{200, Versions(1, 15, 2593)};
    // A first start: the page is shown always, its fingerprint is stored.
    BuildAndWait();
    QSettings first(UserFile(QStringLiteral("welcome.ini")), QSettings::IniFormat);
    EXPECT_EQ(first.value(QStringLiteral("Hash")).toString(), hash);

    // Show-always off and the same page: only the skip line, the file untouched.
    {
        // The block ends the life of the settings object, so its value is in the file before the
        // bytes are read for comparison.
        QSettings welcome(UserFile(QStringLiteral("welcome.ini")), QSettings::IniFormat);
        welcome.setValue(QStringLiteral("ShowAlways"), false);
    }
    // Taken after ShowAlways was written, so a difference later can only come from the start that
    // follows.
    const QByteArray stored = FileBytes(UserFile(QStringLiteral("welcome.ini")));
    BuildAndWait();
    EXPECT_FALSE(m_window->m_pWelcomeWindow->m_pShowAlwaysCheckBox->isChecked());
    EXPECT_EQ(Lines(QStringLiteral("Welcome Window skipped (hash identical)")), 1);
    // Same page and show-always off: the start must not even write the same values again.
    EXPECT_EQ(FileBytes(UserFile(QStringLiteral("welcome.ini"))), stored);

    // Show-always on: written again.
    {
        QSettings welcome(UserFile(QStringLiteral("welcome.ini")), QSettings::IniFormat);
        welcome.setValue(QStringLiteral("ShowAlways"), true);
        // A wrong fingerprint makes the rewriting visible. With the right one already in the file,
        // the check at the end would pass without any write.
        welcome.setValue(QStringLiteral("Hash"), QStringLiteral("stale"));
    }
    BuildAndWait();
    EXPECT_EQ(Lines(QStringLiteral("Welcome Window skipped (hash identical)")), 0);
    EXPECT_EQ(FreshIniValue(UserFile(QStringLiteral("welcome.ini")), QStringLiteral("Hash")), hash);
}

TEST_F(FamilyWindow, WithoutAWebServerNothingIsRequested)
{
    CFamilyServer server;
    const QString port = server.Address().section(QLatin1Char(':'), 2);
    // No key at all, two other schemes, and an address without a scheme. The ftp and bare
    // addresses carry the live port, so a request sent by mistake would show up in m_paths.
    const QString servers[] = {QString(), QStringLiteral("ftp://127.0.0.1:") + port,
                               QStringLiteral("file:///tmp"), QStringLiteral("127.0.0.1:") + port};
    for (const QString& address : servers)
    {
        SCOPED_TRACE(address.toStdString());
        WriteLinkIni(address);
        HDRMainWindow* w = ReplyWindow(false);
        // Leaves time for a request that should not be made to reach the server.
        QTest::qWait(200);
        // No downloader may exist at all, which is stronger than one that failed.
        EXPECT_EQ(w->FamilyLink().VersionDownloader(), nullptr);
        EXPECT_EQ(w->FamilyLink().WelcomeDownloader(), nullptr);
        EXPECT_EQ(Lines(QStringLiteral("Update check off: no web address in \"updateserver\"")), 1);
        EXPECT_FALSE(QFile::exists(UserFile(QStringLiteral("versiondownload.ini"))));
        EXPECT_FALSE(QFile::exists(UserFile(QStringLiteral("welcome.ini"))));
    }
    EXPECT_TRUE(server.m_paths.isEmpty());
    // The shipped link ini names no server.
    const QString shipped = QStringLiteral(HALVERO_SOURCE_DIR) + QStringLiteral("/resources/settings/link_lumivex.ini");
    ASSERT_TRUE(QFile::exists(shipped));
    // The "-" stands for an absent key; an empty value in the file would read as an empty text and
    // fail the comparison.
    EXPECT_EQ(QSettings(shipped, QSettings::IniFormat).value(QStringLiteral("updateserver"), QStringLiteral("-")),
              QStringLiteral("-"));
}

TEST_F(FamilyWindow, HomepageAndUpdatePageOpenTheirAddressesAndAreCounted)
{
    CAddressTranslator translator;
    // The translator installed last is asked first, so its addresses win over those of the German
    // catalogue.
    QCoreApplication::installTranslator(&translator);
    HDRMainWindow* w = Build();
    EXPECT_EQ(w->FamilyLink().HomepageUrl(), QStringLiteral("https://home.test/halvero"));
    EXPECT_EQ(w->FamilyLink().UpdatePageUrl(), QStringLiteral("https://home.test/update"));
    w->homepageAct->trigger();
    w->updatePageAct->trigger();
    // The homepage is a template around the address, the update page is the address alone. Only
    // the full placeholder is replaced, not the CODE after "lang=".
    EXPECT_EQ(m_opened, (QStringList{QStringLiteral("https://home.test/halvero?lang=CODE"),
                                     QStringLiteral("https://home.test/update")}));
    EXPECT_EQ(w->m_pHDRStatistic->m_iHomepageOpened, 1);
    EXPECT_EQ(w->m_pHDRStatistic->m_iUpdatepageOpened, 1);

    // Texts that give no web address open nothing and say so once each.
    translator.m_sHomepage = QStringLiteral("javascript:CODE_HOMEPAGEURL");
    translator.m_sUpdatePage = QStringLiteral("(no address)");
    m_opened.clear();
    ::testing::internal::CaptureStdout();
    w->homepageAct->trigger();
    w->updatePageAct->trigger();
    m_replyLines = QString::fromStdString(::testing::internal::GetCapturedStdout()).split(QLatin1Char('\n'));
    QCoreApplication::removeTranslator(&translator);
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_EQ(Lines(QStringLiteral("Homepage not opened: no web address")), 1);
    EXPECT_EQ(Lines(QStringLiteral("Update page not opened: no web address")), 1);
    // The counters count the clicks, not the addresses that were opened, so they rise to 2
    // although nothing was opened this time.
    EXPECT_EQ(w->m_pHDRStatistic->m_iHomepageOpened, 2);
    EXPECT_EQ(w->m_pHDRStatistic->m_iUpdatepageOpened, 2);
}

// ---------------------------------------------------------------------------------------------------
// The started program against a plain web server
// ---------------------------------------------------------------------------------------------------

// A copy of the built editor in a temporary installation whose link ini names a Python web server on
// 127.0.0.1; the logo button, pressed once the news are in, shows them.
TEST(FamilyStartedProgram, LogoShowsTheServersNews)
{
    const QString editor = QStringLiteral(HALVERO_EDITOR_EXE);
    // The editor may be left out of a build, so its absence skips the test instead of failing it.
    if (!QFileInfo(editor).isExecutable())
        GTEST_SKIP() << "the editor is not built";
    QTemporaryDir install, home, runtime, site;
    ASSERT_TRUE(install.isValid() && home.isValid() && runtime.isValid() && site.isValid());
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    // The program goes into bin, so that settings and the linked folders stand one level above it,
    // as they do around the built editor.
    const QString program = install.path() + QStringLiteral("/bin/lumivex-halvero");
    QDir().mkpath(install.path() + QStringLiteral("/bin"));
    ASSERT_TRUE(QFile::copy(editor, program));
    MakeInstallation(QFileInfo(editor).absolutePath() + QStringLiteral("/.."), install.path(), true);
    // In German, whose catalogue names the product as the versions file does.
    WriteBytes(home.path() + QStringLiteral("/Lumivex Halvero Pro/language.ini"), "[General]\nlocale=de_DE\n");
    QFile(program).setPermissions(QFile::permissions(editor));

    const QByteArray versions =
        Versions(1, 15, 2593, "Lumivex Halvero Pro_de_DE=Neu: Belichtungsreihen im Stapel\n"
                              "Lumivex Halvero Pro_en_GB=New: brackets in batches\n"
                              "Lumivex Halvero Pro_fr_FR=Nouveau : s\xc3\xa9ries en lot\n");
    // The files lie under the site folder at the same paths that the program requests, as the web
    // server maps the one to the other.
    WriteBytes(site.path() + QStringLiteral("/halvero/int/versions.ini"), versions);
    // A page for each of these locales, so that the request finds one whichever of them the
    // program asks for.
    for (const char* locale : {"de_DE", "en_GB", "fr_FR"})
        WriteBytes(site.path() + QStringLiteral("/halvero/int/welcome_lumivex_") + QLatin1String(locale) +
                       QStringLiteral(".html"),
                   "<html><body>Willkommen</body></html>");
    // A late reply is decided by the copy of an earlier start: the same file.
    WriteBytes(home.path() + QStringLiteral("/Lumivex Halvero Pro/versiondownload.ini"), versions + "\n");

    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        // The port is only borrowed: the probing server closes at the end of the block and leaves
        // the number free for the web server.
        port = probe.serverPort();
    }
    QProcess web;
    // With -u Python does not buffer its output, so the request lines are written at once and none
    // are lost when the server is terminated.
    web.start(QStringLiteral("python3"), {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                                          QString::number(port), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                          QStringLiteral("--directory"), site.path()});
    if (!web.waitForStarted(10000))
        GTEST_SKIP() << "python3 is not available";
    // The server listens once python3 has started, which takes seconds on a loaded machine: its port
    // is tried until it answers or the server has ended, for up to a minute.
    bool listening = false;
    (void)QTest::qWaitFor(
        [&]
        {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            listening = socket.waitForConnected(100);
            // Also ends the wait when the server has died, so a failed start is reported at once
            // with its error text instead of after a minute.
            return listening || web.state() == QProcess::NotRunning;
        },
        60000);
    ASSERT_TRUE(listening) << web.readAllStandardError().constData();
    // Empties what was written up to now, so the log read at the end covers the time of the
    // program's run.
    web.readAllStandardError();
    // Written only now, because the address needs the port, and before the program starts, because
    // the program reads it.
    WriteBytes(install.path() + QStringLiteral("/settings/link_lumivex.ini"),
               "[General]\nopenbrowserpage=\nupdateserver=http://127.0.0.1:" + QByteArray::number(port) + "\n");

    const QString grab = GrabFolder() + QStringLiteral("/family_started_news.png");
    // A picture from an earlier run would make the checks below pass without a new one.
    QFile::remove(grab);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A home of its own keeps the user's real settings out of the run and lets the program find
    // the language and versions files written above.
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HALVERO_TEST_QUIT_AFTER_SHOW_MS"), QStringLiteral("5000"));
    env.insert(QStringLiteral("HALVERO_TEST_NO_FACTORY_ADDON"), QStringLiteral("1"));
    env.insert(QStringLiteral("HALVERO_TEST_NO_PROBE"), QStringLiteral("1")); // taken as no GPU
    env.insert(QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW"), QStringLiteral("@Wait2500,corvanaLogoButton"));
    env.insert(QStringLiteral("HALVERO_TEST_GRAB_WINDOW"), grab);
    // The environment starts as a copy of the caller's, so a variable set there would change this
    // run unless it is taken out.
    env.remove(QStringLiteral("HALVERO_TEST_CPU_AS_GPU"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, QStringList());
    // Three minutes replace the default 30 seconds of QProcess. If the test stops here, the
    // destructor of QProcess kills what still runs, the web server included.
    ASSERT_TRUE(process.waitForFinished(180000));
    const QByteArray out = process.readAllStandardOutput();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    // The server never ends by itself. Waiting for its end lets the last log lines arrive before
    // they are read.
    web.terminate();
    web.waitForFinished(5000);
    const QString log = QString::fromUtf8(web.readAllStandardError());

    const QImage picture(grab);
    ASSERT_FALSE(picture.isNull()) << out.constData();
    // The window title is stored as a text in the picture, so this proves that the news box was
    // grabbed. The width under 800 fits a message box rather than the main window.
    EXPECT_EQ(picture.text(QStringLiteral("Title")), QStringLiteral("Neuigkeiten")) << out.constData();
    EXPECT_LT(picture.width(), 800);
    QStringList paths;
    static const QRegularExpression request(QStringLiteral("\"GET ([^ ]+) HTTP"));
    // Python's web server writes a line like "GET /a HTTP/1.1" for each request to its error
    // output; the part between the blanks is collected.
    for (auto it = request.globalMatch(log); it.hasNext();)
        paths << it.next().captured(1);
    // As in the tests with the built-in server, one start makes one request for the versions file
    // and one for the welcome page.
    ASSERT_EQ(paths.size(), 2) << log.toStdString();
    EXPECT_TRUE(paths.contains(QStringLiteral("/halvero/int/versions.ini")));
    EXPECT_EQ(paths.filter(QRegularExpression(QStringLiteral("^/halvero/int/welcome_lumivex_[a-z]{2}_[A-Z]{2}\\.html$")))
                  .size(),
              1);
}
