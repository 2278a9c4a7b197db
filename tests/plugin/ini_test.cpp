// Finding the editor through plugin.ini in the per-user data folder.
#include "plugin_fixture.h"

#include "HandOver.h"
#include "app/HDRStartup.h"

#include "host/CAppPaths.h"

#include <QCoreApplication>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>

#include "settings/SettingsFiles.h"

namespace
{
class PluginIni : public PluginFixture
{
protected:
    std::string IniFind()
    {
        CPath folder;
        return FindEditorFolder(folder) ? folder.Text() : std::string("<none>");
    }
};
} // namespace

TEST_F(PluginIni, FindsTheFolderTheEditorWrote)
{
    // Static, because QCoreApplication keeps a reference to argc and needs argv for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "test_plugin";
    static char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    CAppPaths::SetHomeFolder(QString::fromStdString(m_sHome));
    ::unlink((IniFolder() + "/plugin.ini").c_str());
    ::WritePluginIni();
    CAppPaths::SetHomeFolder(QString());
    const std::string program = QCoreApplication::applicationDirPath().toStdString();
    EXPECT_EQ(IniFind(), program + "/");
}

// With no place for the settings' private copy (every write of a child cut short by its file size
// limit, as root too), a whole plugin.ini is neither judged damaged nor set aside: it stays as it
// is, and the start says only that it could not be written.
TEST_F(PluginIni, AFailedCopyNeverSetsAWholeFileAside)
{
    static int argc = 1;
    static char name[] = "test_plugin";
    static char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    const std::string whole = "[General]\nApplicationPath=/opt/elsewhere/halvero\nMaxImages=33\n";
    WritePluginIni(whole);
    // fork copies unwritten stdio buffers, so without these flushes the child's own flush could
    // print them a second time.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        // Going over the file size limit raises SIGXFSZ, which would kill the child; ignored, it
        // lets the write fail with an error that can be reported. The limit of 16 bytes is shorter
        // than the ini text.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit;
        limit.rlim_cur = limit.rlim_max = 16;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        CAppPaths::SetHomeFolder(QString::fromStdString(m_sHome));
        // The result is dropped on purpose: problems from before are taken away, so the list below
        // comes from WritePluginIni alone.
        SettingsFiles::TakeStartupProblems();
        ::WritePluginIni();
        const QStringList problems = SettingsFiles::TakeStartupProblems();
        const QString told = problems.join(QLatin1Char('\n'));
        // Each bit is one failed expectation, so the exit status can name several: an empty list
        // gives 1 | 2 = 3, a correct last message after one about damage gives 4.
        int code = 0;
        code |= problems.isEmpty() ? 1 : 0;
        code |= !problems.isEmpty() && problems.last().endsWith(QStringLiteral("plugin.ini kann nicht geschrieben werden")) ? 0 : 2;
        code |= told.contains(QStringLiteral("beschädigt")) || told.contains(QStringLiteral("beiseitegelegt")) ? 4 : 0;
        code |= told.contains(QStringLiteral("neu geschrieben")) ? 8 : 0;
        if (code)
            std::fprintf(stderr, "%s\n", qPrintable(told));
        // _exit skips stdio buffers, destructors and exit handlers: the text has to be flushed by
        // hand, and the child does not tear down the fixture the parent still uses.
        std::fflush(stderr);
        ::_exit(code);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(PluginTest::ReadAll(IniFolder() + "/plugin.ini"), whole);
    struct stat st;
    EXPECT_NE(::lstat((IniFolder() + "/plugin.ini.bad").c_str(), &st), 0);
}

TEST_F(PluginIni, LineEndsSectionsAndQuoting)
{
    // File text and the folder expected from it. A key under [Later] counts once [General] has
    // come, while [Other] alone finds nothing; a last line without a line end is not taken; in a
    // quoted value a doubled backslash becomes one and a backslash before a quotation mark goes,
    // so the comma and the inner mark stay in the path.
    const struct
    {
        const char* text;
        const char* found;
    } cases[] = {{"[General]\r\nApplicationPath=/opt/halvero\r\n", "/opt/halvero/"},
                 {"[General]\nApplicationPath = /opt/halvero/ \n", "/opt/halvero/"},
                 {"; note\n[General]\nMaxImages=33\nApplicationPath=/a b\n", "/a b/"},
                 {"[General]\nOther=1\n[Later]\nApplicationPath=/later\n", "/later/"},
                 {"[General]\r\nApplicationPath=\"/x\\\\y\\\"z, w\"\r\n", "/x\\y\"z, w/"},
                 {"[General]\nApplicationPath=/no/end", "<none>"},
                 {" [General] \nApplicationPath=/v[1]\n", "/v[1]/"},
                 {"[Other]\nApplicationPath=/other\n", "<none>"},
                 {"[General]\nPath=/x\n", "<none>"},
                 {"[General]\nApplicationPath=\n", "<none>"}};
    for (const auto& c : cases)
    {
        WritePluginIni(c.text);
        EXPECT_EQ(IniFind(), c.found) << c.text;
    }
}

TEST_F(PluginIni, ValuesQuotedByTheSettingsWriterAreRestored)
{
    // Characters the ini format escapes or quotes, or that look like its syntax: backslash,
    // quotation marks, semicolon and comma, a leading space, a tab, a non-ASCII letter in UTF-8,
    // and = with brackets.
    const std::string folders[] = {"/opt/a\\b", "/opt/say \"hi\"", "/opt/x;y,z", " /lead", "/tab\there",
                                   "/opt/M\xC3\xBCller", "/opt/a=b[c]"};
    for (const std::string& folder : folders)
    {
        ::unlink((IniFolder() + "/plugin.ini").c_str());
        {
            // The inner block matters: the destructor of QSettings writes out pending changes,
            // which has to happen before IniFind reads the file.
            QSettings settings(QString::fromStdString(IniFolder() + "/plugin.ini"), QSettings::IniFormat);
            settings.setValue(QStringLiteral("ApplicationPath"), QString::fromStdString(folder));
            settings.setValue(QStringLiteral("MaxImages"), 33);
        }
        EXPECT_EQ(IniFind(), folder + "/") << folder << "\n" << PluginTest::ReadAll(IniFolder() + "/plugin.ini");
    }
}

TEST_F(PluginIni, FilesTheReaderDoesNotTakeFailTheStart)
{
    const std::string entry = "ApplicationPath=" + std::string(HALVERO_STUB_EDITOR_DIR) + "\n";
    std::string keys;
    // Fourteen keys with the section line before and the path after make 16 entries, so the
    // section line counts too; the extra K=0 below makes 17 and pushes the path out.
    for (int i = 0; i < 14; ++i)
        keys += "K" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    auto padded = [&](size_t size) {
        std::string text = "[General]\n" + entry;
        // X= and the line end take 3 bytes, so the text comes out at exactly size, which must
        // leave room for them or the subtraction wraps. The path stands before the filler, so a
        // refusal at 1023 is due to the length of the whole file.
        text += "X=" + std::string(size - text.size() - 3, 'x') + "\n";
        return text;
    };
    const std::string handOver = m_sRoot + "/data.lif";
    PluginTest::WriteAll(handOver, "x");
    // The sixteenth entry is still read, the seventeenth not; 1022 bytes are read, 1023 not.
    WritePluginIni("[General]\n" + keys + entry);
    EXPECT_EQ(IniFind(), std::string(HALVERO_STUB_EDITOR_DIR) + "/");
    WritePluginIni("[General]\nK=0\n" + keys + entry);
    EXPECT_EQ(StartEditor(handOver), kHostEditorNotStarted);
    WritePluginIni(padded(1022));
    EXPECT_EQ(IniFind(), std::string(HALVERO_STUB_EDITOR_DIR) + "/");
    WritePluginIni(padded(1023));
    EXPECT_EQ(StartEditor(handOver), kHostEditorNotStarted);
    WritePluginIni("[General]\n");
    EXPECT_EQ(StartEditor(handOver), kHostEditorNotStarted);
    WritePluginIni("");
    EXPECT_EQ(StartEditor(handOver), kHostEditorNotStarted);
    // The folder's name is exact: a lower-case one is somebody else's.
    ::unlink((IniFolder() + "/plugin.ini").c_str());
    ::rmdir(IniFolder().c_str());
    // The exact folder is gone by now and this one holds a valid entry, so only its name can make
    // the start fail.
    const std::string lower = m_sHome + "/lumivex halvero pro";
    ASSERT_EQ(::mkdir(lower.c_str(), 0700), 0);
    PluginTest::WriteAll(lower + "/plugin.ini", "[General]\n" + entry);
    EXPECT_EQ(StartEditor(handOver), kHostEditorNotStarted);
    EXPECT_FALSE(PluginTest::Exists(m_sStubLog));
}
