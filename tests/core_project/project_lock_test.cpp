// The save lock of a project: a save or an open while another save holds it touches nothing of the
// project and says why; a lock left by a saver that ended is taken by the next one; a lock file's
// name taken by a link, a folder or a FIFO refuses the save; a file system without locks saves anyway
// and says so.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "fifo_support.h"
#include "host/IHostServices.h"
#include "project/CProjectFile.h"
#include "project/IProject.h"
#include "project_support.h"

using namespace ProjectTest;

namespace project_lock_test
{
const char* const kBusyText = "wird gerade von einem anderen Programm gespeichert";

class ProjectLock : public ProjectFolderTest
{
protected:
    void SetUp() override
    {
        ProjectFolderTest::SetUp();
        lock = CProjectLock::LockPath(path);
        auto series = MakeSeries(2, 1);
        ASSERT_EQ(CProjectFile::Save(path, WithSeries(*series)), CProjectFile::ESave::Saved);
        saved = DataOf(*series);
        HeadlessHostServices()->Clear();
    }
    void TearDown() override
    {
        qunsetenv("HALVERO_TEST_PROJECT_LOCK_WAIT_MS");
        ProjectFolderTest::TearDown();
    }
    // The project loads whole as the series of the last save that completed.
    void ExpectTheProjectIs(const SData& want)
    {
        EXPECT_EQ(CProjectFile::Check(path).eResult, CProjectFile::ECheck::Ok);
        CExposureSeries* loaded = nullptr;
        EXPECT_TRUE(CProjectFile::Load(path, &loaded));
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(DataOf(*loaded) == want);
        delete loaded;
    }
    // The messages of a category with their levels, as "level:text".
    static QStringList Posted(int category)
    {
        QStringList list;
        for (const SProgressPost& p : HeadlessHostServices()->Posts())
            if (p.eKind == SProgressPost::Message && p.iCategory == category)
                list << QString::number(p.iLevel) + QLatin1Char(':') + p.strText;
        return list;
    }

    QString lock;
    SData saved;
};
} // namespace project_lock_test

using namespace project_lock_test;

// Another process's save as the lock shows it (a lock on the lock file through another open file):
// a save waits for it and, past the wait, refuses with a message; an open neither completes nor clears
// the files of that save and does not judge the project. Once the holder is gone (its lock file stays
// as a killed saver leaves it), the next save takes the lock, clears the leftovers and saves.
TEST_F(ProjectLock, WhileAnotherSaveHoldsTheLockNothingOfTheProjectIsTouched)
{
    const int other = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    // A file the other save has staged and not yet committed.
    const QString staged = CProjectCommit::Temporary(data + "/CMap0000.dat");
    WriteAll(staged, "the other save's file");
    qputenv("HALVERO_TEST_PROJECT_LOCK_WAIT_MS", "0");

    auto second = MakeSeries(3, 7);
    QString failed, problem;
    EXPECT_EQ(CProjectFile::Save(path, WithSeries(*second), &failed, &problem), CProjectFile::ESave::Busy);
    EXPECT_EQ(failed, path);
    EXPECT_TRUE(problem.contains(kBusyText) && problem.contains("Work.lumivexProject")) << problem.toStdString();
    EXPECT_TRUE(Posted(9).contains("2:" + problem)) << Posted(9).join('\n').toStdString();
    EXPECT_FALSE(Posted(9).contains("0:Projekt gespeichert"));

    const CProjectFile::SCheck check = CProjectFile::Check(path);
    EXPECT_EQ(check.eResult, CProjectFile::ECheck::Unreadable);
    EXPECT_EQ(check.strProblem, problem);
    QString recovered;
    EXPECT_FALSE(CProjectCommit::Recover(path, &recovered));
    EXPECT_EQ(recovered, problem);
    EXPECT_EQ(ReadAll(staged), QByteArray("the other save's file"));

    ::close(other);
    EXPECT_TRUE(QFileInfo(lock).isFile());
    HeadlessHostServices()->Clear();
    ASSERT_EQ(CProjectFile::Save(path, WithSeries(*second)), CProjectFile::ESave::Saved);
    EXPECT_TRUE(Posted(9).contains("0:Projekt gespeichert"));
    EXPECT_FALSE(QFileInfo::exists(lock));
    EXPECT_FALSE(QFileInfo::exists(staged));
    ExpectTheProjectIs(DataOf(*second));
}

// The lock file's name taken by something that is no file of its own: the save is refused and says
// so, nothing is written where a link leads, the project stays as it was and still opens.
TEST_F(ProjectLock, ALockFileThatIsNoFileOfItsOwnRefusesTheSave)
{
    const QString outside = dir.filePath("outside.txt");
    WriteAll(outside, "mine");
    struct
    {
        const char* name;
        std::function<bool()> make;
    } cases[] = {
        {"link to a file", [&] { return QFile::link(outside, lock); }},
        {"dangling link", [&] { return QFile::link(dir.filePath("none"), lock); }},
        {"folder", [&] { return QDir().mkdir(lock); }},
        {"FIFO", [&] { return TestSupport::MakeFifo(lock); }},
    };
    auto second = MakeSeries(3, 7);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make());
        QString failed, problem;
        EXPECT_EQ(CProjectFile::Save(path, WithSeries(*second), &failed, &problem), CProjectFile::ESave::NotWritable);
        EXPECT_EQ(failed, lock);
        EXPECT_TRUE(problem.contains("Work.lumivexProject.lock") && problem.contains("keine gewöhnliche Datei"))
            << problem.toStdString();
        EXPECT_EQ(ReadAll(outside), QByteArray("mine"));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("none")));
        ExpectTheProjectIs(saved);
        ASSERT_TRUE(QFileInfo(lock).isDir() ? QDir().rmdir(lock) : QFile::remove(lock));
    }
}

// A folder this user may not write into: no lock file can be made there, and the save says why in
// the system's words (not that the file it could not make is missing). Root writes into any folder.
TEST_F(ProjectLock, InAFolderThatTakesNoNewFileTheLockSaysWhy)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into folders of mode 0555; run as another user for this case";
    const QByteArray folder = QFile::encodeName(dir.path());
    ASSERT_EQ(chmod(folder.constData(), 0555), 0);
    const CProjectLock probe(path, 9);
    const CProjectLock::EState state = probe.State();
    const QString lockProblem = probe.Problem();
    auto second = MakeSeries(3, 7);
    QString failed, problem;
    const CProjectFile::ESave result = CProjectFile::Save(path, WithSeries(*second), &failed, &problem);
    chmod(folder.constData(), 0755);
    EXPECT_EQ(state, CProjectLock::EState::Refused);
    const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));
    const QString missing = QString::fromLocal8Bit(std::strerror(ENOENT));
    for (const QString& text : {lockProblem, problem})
    {
        EXPECT_TRUE(text.contains("Work.lumivexProject.lock") && text.contains(denied)) << text.toStdString();
        EXPECT_FALSE(text.contains(missing)) << text.toStdString();
    }
    EXPECT_EQ(result, CProjectFile::ESave::NotWritable);
    EXPECT_EQ(failed, lock);
    ExpectTheProjectIs(saved);
}

// A folder on a file system that takes no locks: the save goes on, whole, and says that it could not
// wait for another one.
TEST_F(ProjectLock, WithoutLocksTheSaveGoesOnAndSaysSo)
{
    const auto flockCall = CProjectLock::sm_lockCall;
    CProjectLock::sm_lockCall = [](int, int) {
        errno = ENOLCK;
        return -1;
    };
    auto second = MakeSeries(3, 7);
    const CProjectFile::ESave result = CProjectFile::Save(path, WithSeries(*second));
    CProjectLock::sm_lockCall = flockCall;
    EXPECT_EQ(result, CProjectFile::ESave::Saved);
    const QStringList posted = Posted(9);
    EXPECT_EQ(posted.filter(QStringLiteral("erlaubt keine Dateisperren")).size(), 1) << posted.join('\n').toStdString();
    EXPECT_TRUE(posted.filter(QStringLiteral("erlaubt keine Dateisperren")).first().startsWith("1:"));
    EXPECT_TRUE(posted.contains("0:Projekt gespeichert"));
    EXPECT_FALSE(QFileInfo::exists(lock));
    ExpectTheProjectIs(DataOf(*second));
}

namespace project_lock_test
{
// A participant that, while the project's sections are read, asks for the project's lock as a save
// of another program would.
class LockProbe : public IProject
{
public:
    explicit LockProbe(const QString& projectPath) : m_path(projectPath) {}
    bool SaveProject(QSettings&, const QString&) const override { return true; }
    bool LoadProject(QSettings&, const QString&) override
    {
        const CProjectLock probe(m_path, 10);
        state = probe.State();
        return true;
    }
    CProjectLock::EState state = CProjectLock::EState::Refused;

private:
    QString m_path;
};
} // namespace project_lock_test

// A load keeps the lock from its check until every participant has read its files: a save that
// comes in between waits instead of replacing some of the files the load is reading.
TEST_F(ProjectLock, ALoadHoldsTheLockUntilItsParticipantsHaveRead)
{
    qputenv("HALVERO_TEST_PROJECT_LOCK_WAIT_MS", "0");
    LockProbe probe(path);
    CExposureSeries* loaded = nullptr;
    EXPECT_TRUE(CProjectFile::Load(path, &loaded, {&probe}));
    EXPECT_EQ(probe.state, CProjectLock::EState::Busy);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(DataOf(*loaded) == saved);
    delete loaded;
    // Let go once the load is over.
    auto second = MakeSeries(3, 7);
    ASSERT_EQ(CProjectFile::Save(path, WithSeries(*second)), CProjectFile::ESave::Saved);
    EXPECT_FALSE(QFileInfo::exists(lock));
}
