// The one reader of outside files and the one writer of the program's files, on fixtures made here:
// FIFOs, symbolic links in and out of the folder, folders, a loop, a file over the limit.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fifo_support.h"
#include "settings/CSettingsFile.h"
#include "settings/SafeFiles.h"
#include "settings/ShownNames.h"

namespace
{
// Builds two sibling folders in a temporary one: "folder" is where the files under test live,
// "outside" holds targets that links must not reach for writing. Messages from the helpers are
// collected in m_reports, so a test can count them and look at their order.
class SafeFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(Folder()));
        ASSERT_TRUE(QDir().mkpath(Outside()));
        SafeFiles::SetReporter([this](const QString& text) { m_reports << text; });
    }
    // The reporter holds a pointer to this fixture, so it has to be taken away before the fixture
    // is destroyed.
    void TearDown() override { SafeFiles::SetReporter(nullptr); }

    QString Folder() const { return m_dir.path() + QStringLiteral("/folder"); }
    QString Outside() const { return m_dir.path() + QStringLiteral("/outside"); }
    QString In(const QString& name) const { return Folder() + QLatin1Char('/') + name; }
    QString Out(const QString& name) const { return Outside() + QLatin1Char('/') + name; }

    // A failed ASSERT here leaves only this function, and the calling test runs on with the
    // failure recorded.
    static void Put(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // The marker text keeps a file that cannot be opened apart from an empty one.
    static QByteArray Get(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    // Stores the link text just as given. The target need not exist, which allows dangling links
    // and loops, and a relative text is resolved from the folder that holds the link.
    static bool Link(const QString& text, const QString& at)
    {
        return ::symlink(QFile::encodeName(text).constData(), QFile::encodeName(at).constData()) == 0;
    }
    static bool IsLink(const QString& path) { return QFileInfo(path).isSymLink(); }

    QTemporaryDir m_dir;
    QStringList m_reports;
};
} // namespace

TEST_F(SafeFilesTest, ReaderTakesRegularFilesOnlyAndNeverWaits)
{
    Put(In("plain.ini"), "a=1\n");
    Put(Out("elsewhere.ini"), "b=2\n");
    // One byte over the limit of 100 that is passed to Read below.
    Put(In("big.ini"), QByteArray(101, 'x'));
    ASSERT_TRUE(TestSupport::MakeFifo(In("fifo.ini")));
    ASSERT_TRUE(Link(Out("elsewhere.ini"), In("outside-link.ini")));
    ASSERT_TRUE(Link(In("fifo.ini"), In("fifo-link.ini")));
    // Read only: nothing here writes.
    ASSERT_TRUE(Link(QStringLiteral("/dev/zero"), In("device-link.ini")));
    ASSERT_TRUE(QDir().mkdir(In("folder.ini")));

    const struct
    {
        const char* pName;
        SafeFiles::EFollow follow;
        bool bRead;
        QByteArray bytes;
        // Whether a failed read gives a message. A missing file fails without one, so a caller can
        // tell it from a refused file.
        bool bReason;
    } cases[] = {
        {"plain.ini", SafeFiles::EFollow::Links, true, "a=1\n", false},
        {"missing.ini", SafeFiles::EFollow::Links, false, "", false},
        {"big.ini", SafeFiles::EFollow::Links, false, "", true},
        {"fifo.ini", SafeFiles::EFollow::Links, false, "", true},
        {"fifo-link.ini", SafeFiles::EFollow::Links, false, "", true},
        {"device-link.ini", SafeFiles::EFollow::Links, false, "", true},
        {"folder.ini", SafeFiles::EFollow::Links, false, "", true},
        {"outside-link.ini", SafeFiles::EFollow::Links, true, "b=2\n", false},
        {"outside-link.ini", SafeFiles::EFollow::NoLinks, false, "", true},
        {"plain.ini", SafeFiles::EFollow::NoLinks, true, "a=1\n", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // Starts with old content, so a failed read that leaves the buffer untouched is noticed:
        // the refused cases expect it empty.
        QByteArray bytes("stale");
        QString problem;
        bool read = false;
        // A plain open of a FIFO for reading waits until someone opens it for writing, so the read
        // runs inside a helper that is given the FIFO's path.
        EXPECT_TRUE(TestSupport::ReturnsWithoutAWriter({In("fifo.ini")}, [&] {
            read = SafeFiles::Read(In(QString::fromLatin1(c.pName)), 100, &bytes, &problem, c.follow);
        }));
        EXPECT_EQ(read, c.bRead);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(!problem.isEmpty(), c.bReason) << problem.toStdString();
        // The refusal judges what kind of file it is, not its size. It is therefore empty for a
        // file that can be read, for a missing one, and for big.ini, which Read itself turns down.
        // For fifo.ini all three terms are false, so a refusal text is expected.
        EXPECT_EQ(SafeFiles::ReadRefusal(In(QString::fromLatin1(c.pName)), c.follow).isEmpty(),
                  c.bRead || !c.bReason || QByteArray(c.pName) == "big.ini");
    }
    EXPECT_TRUE(TestSupport::IsFifo(In("fifo.ini")));
}

// Each target as it stood, whether the writer replaced it, and what the files hold afterwards.
TEST_F(SafeFilesTest, WriterReplacesRegularFilesAndLinksWithinTheFolderOnly)
{
    Put(In("plain.ini"), "old");
    // Sets a mode that can be recognised after the file has been replaced; it is checked at the
    // end of the test.
    ASSERT_EQ(::chmod(QFile::encodeName(In("plain.ini")).constData(), 0600), 0);
    Put(In("target.ini"), "old");
    ASSERT_TRUE(Link(QStringLiteral("target.ini"), In("inner-link.ini")));
    Put(Out("precious.txt"), "precious");
    ASSERT_TRUE(Link(Out("precious.txt"), In("outer-link.ini")));
    // Resolved from the folder of the link, this leads to the same outside file as the absolute
    // link above.
    ASSERT_TRUE(Link(QStringLiteral("../outside/precious.txt"), In("relative-outer-link.ini")));
    // Two steps, chain-in to inner-link to target.ini, and both stay in the folder. The chain
    // below starts inside as well, but its second step leads out.
    ASSERT_TRUE(Link(QStringLiteral("inner-link.ini"), In("chain-in.ini")));
    ASSERT_TRUE(Link(QStringLiteral("outer-link.ini"), In("chain-out.ini")));
    // The target does not exist yet, and writing through the link has to create it. The next link
    // also dangles, but its target lies outside and must not appear.
    ASSERT_TRUE(Link(QStringLiteral("new-target.ini"), In("dangling-in.ini")));
    ASSERT_TRUE(Link(Out("created.txt"), In("dangling-out.ini")));
    ASSERT_TRUE(Link(Outside(), In("folder-link.ini")));
    ASSERT_TRUE(Link(QStringLiteral("loop-b.ini"), In("loop-a.ini")));
    ASSERT_TRUE(Link(QStringLiteral("loop-a.ini"), In("loop-b.ini")));
    ASSERT_TRUE(TestSupport::MakeFifo(In("fifo.ini")));
    ASSERT_TRUE(Link(QStringLiteral("fifo.ini"), In("fifo-link.ini")));
    ASSERT_TRUE(QDir().mkdir(In("folder.ini")));

    const struct
    {
        const char* pName;
        bool bWritten;
        const char* pLandsIn; // the file that holds the new bytes when written
    } cases[] = {
        {"missing.ini", true, "missing.ini"},
        {"plain.ini", true, "plain.ini"},
        {"inner-link.ini", true, "target.ini"},
        {"chain-in.ini", true, "target.ini"},
        {"dangling-in.ini", true, "new-target.ini"},
        {"outer-link.ini", false, nullptr},
        {"relative-outer-link.ini", false, nullptr},
        {"chain-out.ini", false, nullptr},
        {"dangling-out.ini", false, nullptr},
        {"folder-link.ini", false, nullptr},
        {"loop-a.ini", false, nullptr},
        {"fifo.ini", false, nullptr},
        {"fifo-link.ini", false, nullptr},
        {"folder.ini", false, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pName);
        const QString path = In(QString::fromLatin1(c.pName));
        // Taken before the write, because a writer that renames a new file onto the link's own
        // name would turn the link into a regular file.
        const bool wasLink = IsLink(path);
        // The bytes carry the name of the case. inner-link.ini and chain-in.ini both land in
        // target.ini, so equal bytes would hide a second write that did nothing.
        const QByteArray bytes = QByteArray("new ") + c.pName;
        // Asked before the write, the refusal has to foretell what Write then does.
        EXPECT_EQ(SafeFiles::WriteRefusal(path).isEmpty(), c.bWritten);
        QString problem;
        bool written = false;
        EXPECT_TRUE(TestSupport::ReturnsWithoutAWriter({In("fifo.ini")},
                                                       [&] { written = SafeFiles::Write(path, bytes, &problem); }));
        EXPECT_EQ(written, c.bWritten);
        EXPECT_EQ(problem.isEmpty(), c.bWritten) << problem.toStdString();
        if (c.pLandsIn)
        {
            EXPECT_EQ(Get(In(QString::fromLatin1(c.pLandsIn))), bytes);
        }
        // A link stays a link, whatever happened.
        EXPECT_EQ(IsLink(path), wasLink);
    }
    // The mode of a replaced file stays; nothing outside changed or appeared; no temporary is left.
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(In("plain.ini")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Get(Out("precious.txt")), QByteArray("precious"));
    // Lists the whole folder with hidden entries, so created.txt or a stray temporary would be
    // seen too.
    EXPECT_EQ(QDir(Outside()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("precious.txt")});
    EXPECT_TRUE(TestSupport::IsFifo(In("fifo.ini")));
    EXPECT_TRUE(QFileInfo(In("folder.ini")).isDir());
    EXPECT_TRUE(QDir(Folder()).entryList({QStringLiteral(".*part*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(SafeFilesTest, SettingsFileReadsAndWritesThroughTheHelpers)
{
    // A fresh file in a folder that does not exist yet: the save makes both.
    const QString fresh = In("sub/fresh.ini");
    {
        // Each block ends the object before the next begins, so the second one gets its values
        // from the disk and not from memory.
        CSettingsFile file(fresh);
        EXPECT_FALSE(file.WasRead());
        file->setValue(QStringLiteral("Group/Key"), 7);
        EXPECT_TRUE(file.Save());
    }
    {
        CSettingsFile file(fresh, CSettingsFile::eRead);
        EXPECT_TRUE(file.WasRead());
        EXPECT_EQ(file->value(QStringLiteral("Group/Key")).toInt(), 7);
    }
    // Unchanged values leave the file alone (the same file, not a new one of the same bytes).
    struct stat before, after;
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &before), 0);
    {
        // There is no call to Save here, so the check also covers what the object does when it is
        // destroyed. Replacing a file by renaming a new one over it would change the inode number,
        // even with the same bytes.
        CSettingsFile file(fresh);
        file->setValue(QStringLiteral("Group/Key"), 7);
    }
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_TRUE(m_reports.isEmpty()) << m_reports.join(QLatin1Char('\n')).toStdString();
}

TEST_F(SafeFilesTest, SettingsFileRefusesFifosAndLinksOutOfItsFolder)
{
    Put(Out("precious.ini"), "[General]\nKey=outside\n");
    ASSERT_TRUE(Link(Out("precious.ini"), In("linked.ini")));
    ASSERT_TRUE(TestSupport::MakeFifo(In("fifo.ini")));
    bool saved = true;
    QString value;
    // The FIFO can neither be read nor saved, and that makes two reports. The linked file below
    // can be read, so it adds just the one for its save.
    EXPECT_TRUE(TestSupport::ReturnsWithoutAWriter({In("fifo.ini")}, [&] {
        CSettingsFile file(In("fifo.ini"));
        file->setValue(QStringLiteral("Key"), 1);
        saved = file.Save();
    }));
    EXPECT_FALSE(saved);
    EXPECT_TRUE(TestSupport::IsFifo(In("fifo.ini")));
    {
        // Read through the link (reading harms nothing), never written through it.
        CSettingsFile file(In("linked.ini"));
        // Keys of the [General] section are addressed without a group prefix in QSettings.
        value = file->value(QStringLiteral("Key")).toString();
        file->setValue(QStringLiteral("Key"), QStringLiteral("changed"));
        EXPECT_FALSE(file.Save());
    }
    EXPECT_EQ(value, QStringLiteral("outside"));
    EXPECT_EQ(Get(Out("precious.ini")), QByteArray("[General]\nKey=outside\n"));
    EXPECT_TRUE(IsLink(In("linked.ini")));
    // A file too large to read is not replaced by the few values set here.
    {
        QFile big(In("big.ini"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // One byte over the limit, so the file exists but its values cannot be loaded. A save
        // would then shrink it to the single key set below, which the size check further down
        // would show.
        ASSERT_TRUE(big.resize(CSettingsFile::kMaxBytes + 1));
    }
    {
        CSettingsFile file(In("big.ini"));
        file->setValue(QStringLiteral("Key"), 2);
        EXPECT_FALSE(file.Save());
    }
    EXPECT_EQ(QFileInfo(In("big.ini")).size(), CSettingsFile::kMaxBytes + 1);
    // Two reports for the FIFO, one for the link, two for the large file. A refused Save followed
    // by the destructor must not add another.
    ASSERT_EQ(m_reports.size(), 5) << m_reports.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(m_reports[3].contains(QStringLiteral("big.ini")) && m_reports[4].contains(QStringLiteral("big.ini")));
    // The reports of the large file are checked above; dropping them leaves the three that belong
    // to the FIFO and the link.
    m_reports = m_reports.mid(0, 3);
    // Each refusal told once, naming the file.
    ASSERT_EQ(m_reports.size(), 3) << m_reports.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(m_reports[0].contains(QStringLiteral("fifo.ini")) && m_reports[0].contains(QStringLiteral("FIFO")));
    EXPECT_TRUE(m_reports[1].contains(QStringLiteral("fifo.ini")));
    EXPECT_TRUE(m_reports[2].contains(QStringLiteral("linked.ini")));
}

// No folder takes the private copy (a full runtime folder and every other place: in a child, the
// file size limit cuts every write short, as root too). The values are read from the file itself,
// never taken as empty; a save is refused with a message and the file stays as it was.
TEST_F(SafeFilesTest, SettingsFileReadsTheFileItselfWhenNoCopyCanBeMade)
{
    const QByteArray text = "[General]\nApplicationPath=/opt/halvero\nMaxImages=33\n\n[Group]\nKey=a value that "
                            "makes the file longer than the limit\n";
    Put(In("plugin.ini"), text);
    // A fork copies buffered output too, so it is flushed first and cannot be printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    // The lowered limit would hinder the rest of the test program, so it is set in a child
    // process. The child leaves by _exit, which runs no destructors, so the temporary folder stays
    // for the parent to inspect.
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        // With the signal ignored, a write past the limit fails with an error instead of ending
        // the process.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit;
        // Sixteen bytes are less than the text above, so a copy of the file cannot be written
        // whole.
        limit.rlim_cur = limit.rlim_max = 16;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // A failed check in the child would not reach the parent's test result, so each one sets
        // its own bit in the exit status. A status of 36, for example, is 4 + 32: the group value
        // was wrong and the save went through. The bits add up to 127 at most, which fits an exit
        // status.
        int code = 0;
        {
            CSettingsFile file(In("plugin.ini"), CSettingsFile::eRead);
            code |= file.WasRead() && file.HasValues() ? 0 : 1;
            code |= file->value(QStringLiteral("MaxImages")).toInt() == 33 ? 0 : 2;
            code |= file->value(QStringLiteral("Group/Key")).toString().endsWith(QStringLiteral("limit")) ? 0 : 4;
            code |= file->childGroups() == QStringList{QStringLiteral("Group")} ? 0 : 8;
        }
        {
            CSettingsFile file(In("plugin.ini"));
            code |= file->value(QStringLiteral("ApplicationPath")).toString() == QStringLiteral("/opt/halvero") ? 0 : 16;
            file->setValue(QStringLiteral("MaxImages"), 34);
            // The meaning is turned round here: a save that succeeds is the failure.
            code |= file.Save() ? 32 : 0;
        }
        // The reporter filled the child's own copy of the list, so it has to be checked here; the
        // parent's list stays empty.
        code |= m_reports.isEmpty() ? 64 : 0;
        ::_exit(code);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Get(In("plugin.ini")), text);
    // Hidden files are listed too, so a partial copy left beside the file would be found.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plugin.ini")});
}

// A message quotes a name of any length cut to a readable one: its start and its end around "…", a
// surrogate pair never split; a name that fits stays as it is.
TEST(ShownNamesTest, LongNamesAreCutAroundAnEllipsis)
{
    const QString ellipsis(QChar(0x2026));
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\xB7"); // one character, two UTF-16 units
    ASSERT_EQ(emoji.size(), 2);
    // Exactly as long as allowed, the longest name that must come back unchanged.
    const QString fits = QString(ShownNames::kMaxChars, QLatin1Char('a'));
    EXPECT_EQ(ShownNames::Cut(fits), fits);
    EXPECT_EQ(ShownNames::Path(QStringLiteral("/a/b.jpg")), QStringLiteral("/a/b.jpg"));

    const QString head = QString(ShownNames::kHeadChars, QLatin1Char('h'));
    const QString big = head + QString(64 << 10, QLatin1Char('m')) + QStringLiteral("/photo.jpg");
    const QString shown = ShownNames::Path(big);
    // The result uses the full length: the head, one character for the ellipsis, and the tail.
    EXPECT_EQ(shown.size(), ShownNames::kMaxChars);
    EXPECT_TRUE(shown.startsWith(head + ellipsis)) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("m/photo.jpg")));

    // A pair across either cut stays whole on its side.
    const QString pairAtHead = QString(ShownNames::kHeadChars - 1, QLatin1Char('h')) + emoji + QString(500, QLatin1Char('x'));
    // The pair takes the units kHeadChars - 1 and kHeadChars, so a cut after kHeadChars units
    // would keep its first half alone. The head has to stop one unit earlier, which puts the
    // ellipsis at kHeadChars - 1.
    const QString cutHead = ShownNames::Cut(pairAtHead);
    EXPECT_EQ(cutHead.indexOf(ellipsis), ShownNames::kHeadChars - 1);
    // What is left for the end of the name after the head and the one-character ellipsis.
    const int tail = ShownNames::kMaxChars - 1 - ShownNames::kHeadChars;
    // The last tail units would begin with the second half of the pair. That half has to be
    // dropped, which leaves the tail - 1 letters after it.
    const QString pairAtTail = QString(500, QLatin1Char('x')) + emoji + QString(tail - 1, QLatin1Char('t'));
    const QString cutTail = ShownNames::Cut(pairAtTail);
    EXPECT_TRUE(cutTail.endsWith(QString(tail - 1, QLatin1Char('t'))));
    EXPECT_FALSE(cutTail.at(cutTail.indexOf(ellipsis) + 1).isLowSurrogate());
    // Moving a cut off a pair can make the result shorter than the maximum, so this checks an
    // upper bound and not an exact length.
    for (const QString& s : {cutHead, cutTail})
        EXPECT_LE(s.size(), ShownNames::kMaxChars);
}
