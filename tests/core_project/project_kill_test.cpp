// A save killed for real at any moment: the project then opens as it was before the save or as the
// save wrote it, never mixed. The test program starts itself as the program that saves.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CProjectFile.h"
#include "CUndoPoint.h"
#include "MP_calc.h"
#include "project_support.h"

using namespace ProjectTest;

namespace project_kill_test
{
constexpr int kExposures = 5;
constexpr unsigned kWidth = 160, kHeight = 106;
constexpr int kOldSeed = 100, kNewSeed = 200;
const char* const kMarker = "@@saving@@";

struct SChild
{
    pid_t pid = -1;
    int out = -1;
};

// Starts this program as the saver of the project; killAt > 0 kills it before that file operation.
SChild StartSaver(const QString& project, int killAt, const char* saver = "ProjectKill.DISABLED_Saver")
{
    const QByteArray self = QFile::symLinkTarget("/proc/self/exe").toLocal8Bit();
    std::vector<QByteArray> env;
    // The saver runs its one test whatever shard of the program this test runs in.
    for (char** e = environ; *e; ++e)
        if (qstrncmp(*e, "GTEST_TOTAL_SHARDS=", 19) != 0 && qstrncmp(*e, "GTEST_SHARD_INDEX=", 18) != 0)
            env.emplace_back(*e);
    env.push_back("HALVERO_KILL_PROJECT=" + project.toLocal8Bit());
    env.push_back("HALVERO_KILL_AT=" + QByteArray::number(killAt));
    std::vector<char*> envp;
    for (QByteArray& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    QByteArray a0 = self, a1("--gtest_filter=" + QByteArray(saver)), a2("--gtest_also_run_disabled_tests");
    char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    // Spawned rather than forked: a fork copies the page tables of this process, which are large
    // under the sanitizers; a spawn shares them until the saver's program replaces them (about a
    // tenth of these tests' processor time).
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    SChild c;
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0)
    {
        close(fds[0]);
        return {};
    }
    c.pid = pid;
    c.out = fds[0];
    return c;
}

// Reads the saver's output up to the marker; false when it ended before.
bool WaitForMarker(const SChild& c)
{
    std::string seen;
    char buffer[4096];
    while (seen.find(kMarker) == std::string::npos)
    {
        const ssize_t n = read(c.out, buffer, sizeof(buffer));
        if (n <= 0)
            return false;
        seen.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

// Waits for the saver; true when it completed its save.
bool Finish(SChild& c)
{
    char buffer[4096];
    while (read(c.out, buffer, sizeof(buffer)) > 0)
    {
    }
    close(c.out);
    int status = 0;
    waitpid(c.pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool CopyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& info : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
    {
        const QString target = to + "/" + info.fileName();
        if (info.isDir() ? !CopyTree(info.filePath(), target) : !QFile::copy(info.filePath(), target))
            return false;
    }
    return true;
}

SData SaveProject(const QString& path, int seed)
{
    auto s = MakeSeries(kExposures, seed, kWidth, kHeight);
    EXPECT_EQ(CProjectFile::Save(path, {}), CProjectFile::ESave::Saved);
    return DataOf(*s);
}

enum EFound
{
    eOld,
    eNew,
    eBroken
};

// In the saver: prints the marker the test waits for, then saves; killAt > 0 kills this program before
// that file operation of the save.
template <class Save> CProjectFile::ESave SaveKilledAt(int killAt, Save save)
{
    std::atomic<int> operations{0};
    if (killAt > 0)
        CProjectCommit::sm_fileOperationHook = [&operations, killAt] {
            if (++operations == killAt)
                std::raise(SIGKILL);
        };
    std::printf("%s\n", kMarker);
    std::fflush(stdout);
    const CProjectFile::ESave result = save();
    CProjectCommit::sm_fileOperationHook = nullptr;
    return result;
}

struct SKillRuns
{
    int runs = 0, olds = 0, news = 0;
    bool completed = false;
};

// Starts the saver of target killed before its 1st, 2nd, ... file operation, the work restored before
// each run, until a run completes: every run leaves the old or the new state, a completed one the new.
template <class Restore, class Found>
void KillAtEachOperation(const QString& target, const char* saver, Restore restore, Found found, SKillRuns* r)
{
    int k = 1;
    for (; k < 200 && !r->completed; ++k)
    {
        restore();
        if (::testing::Test::HasFatalFailure())
            return;
        SChild child = StartSaver(target, k, saver);
        ASSERT_GT(child.pid, 0);
        r->completed = Finish(child);
        const EFound f = found();
        ASSERT_NE(f, eBroken) << "killed before file operation " << k;
        EXPECT_TRUE(!r->completed || f == eNew) << k;
        (f == eOld ? r->olds : r->news) += 1;
    }
    r->runs = k - 1;
}
} // namespace project_kill_test

using namespace project_kill_test;

// The program the kill test starts; it does nothing in an ordinary run.
TEST(ProjectKill, DISABLED_Saver)
{
    const QString project = qEnvironmentVariable("HALVERO_KILL_PROJECT");
    if (project.isEmpty())
        GTEST_SKIP();
    const int killAt = qEnvironmentVariableIntValue("HALVERO_KILL_AT");
    MP_UI_SetBufferCompressionMode(1);
    auto s = MakeSeries(kExposures, kNewSeed, kWidth, kHeight);
    ASSERT_EQ(SaveKilledAt(killAt, [&] { return CProjectFile::Save(project, {}); }), CProjectFile::ESave::Saved);
}

TEST(ProjectKill, SaveKilledAtAnyMomentLeavesTheOldOrTheNewProject)
{
    QTemporaryDir dir;
    MP_UI_SetBufferCompressionMode(1);
    const QString pristine = dir.filePath("pristine"), work = dir.filePath("work");
    const SData oldData = SaveProject(pristine + "/P.lumivexProject", kOldSeed);
    const SData newData = SaveProject(dir.filePath("scratch") + "/P.lumivexProject", kNewSeed);
    ASSERT_FALSE(oldData == newData);
    const QString project = work + "/P.lumivexProject";

    auto restore = [&] {
        QDir(work).removeRecursively();
        ASSERT_TRUE(CopyTree(pristine, work));
    };
    auto found = [&]() -> EFound {
        const CProjectFile::SCheck c = CProjectFile::Check(project);
        if (c.eResult != CProjectFile::ECheck::Ok)
            return eBroken;
        CExposureSeries* loaded = nullptr;
        const bool complete = CProjectFile::Load(project, &loaded);
        const SData d = DataOf(*loaded);
        delete loaded;
        // The open completed or cleared the interrupted save: nothing temporary is left.
        const QStringList rest = QDir(work).entryList({"*.part", "*.commit", "*.old"}, QDir::AllEntries) +
                                 QDir(work + "/P.lumivexdata").entryList({"*.part", "*.old"}, QDir::AllEntries);
        if (!complete || !rest.isEmpty())
            return eBroken;
        return d == oldData ? eOld : d == newData ? eNew : eBroken;
    };

    SKillRuns r;
    ASSERT_NO_FATAL_FAILURE(KillAtEachOperation(project, "ProjectKill.DISABLED_Saver", restore, found, &r));
    EXPECT_TRUE(r.completed);
    std::printf("kill test: %d runs, %d old, %d new\n", r.runs, r.olds, r.news);
    EXPECT_GT(r.olds, 5);
    EXPECT_GE(r.news, 2); // killed before the last renames or the journal's removal

    // Kills from outside at seeded random moments of the save.
    restore();
    SChild timing = StartSaver(project, 0);
    ASSERT_TRUE(WaitForMarker(timing));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(Finish(timing));
    const qint64 saveMicros = std::max<qint64>(clock.nsecsElapsed() / 1000, 1000);
    std::mt19937 random(74);
    std::uniform_int_distribution<qint64> moment(0, saveMicros);
    for (int run = 0; run < 20; ++run)
    {
        restore();
        SChild child = StartSaver(project, 0);
        ASSERT_TRUE(WaitForMarker(child));
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        kill(child.pid, SIGKILL);
        Finish(child);
        ASSERT_NE(found(), eBroken) << "run " << run;
    }
}

namespace project_kill_test
{
// The result picture an undo point of the seed is made from.
CUndoPoint::SPictures UndoPictures(int seed)
{
    std::vector<unsigned short> result(size_t(kWidth) * kHeight * 3);
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = static_cast<unsigned short>((i * 131u + unsigned(seed) * 977u) & 0xffffu);
    return CUndoPoint::MakePictures(result.data(), int(kWidth), int(kHeight), 64, 48, 0x202020,
                                    QStringLiteral("point %1").arg(seed));
}

QMap<QString, QByteArray> TreeBytes(const QString& root)
{
    QMap<QString, QByteArray> m;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        const QString f = it.next();
        m.insert(f.mid(root.size()), ProjectTest::ReadAll(f));
    }
    return m;
}
} // namespace project_kill_test

// The program the undo point kill test starts: point 2 of the seed kNewSeed.
TEST(ProjectKill, DISABLED_UndoSaver)
{
    const QString folder = qEnvironmentVariable("HALVERO_KILL_PROJECT");
    if (folder.isEmpty())
        GTEST_SKIP();
    const int killAt = qEnvironmentVariableIntValue("HALVERO_KILL_AT");
    MP_UI_SetBufferCompressionMode(1);
    auto s = MakeSeries(kExposures, kNewSeed, kWidth, kHeight);
    const CUndoPoint::SPictures pictures = UndoPictures(kNewSeed);
    ASSERT_EQ(SaveKilledAt(killAt, [&] { return CUndoPoint::Save(folder, {}, pictures); }),
              CProjectFile::ESave::Saved);
}

// Undo point 2 written over an older temp2 and killed before its k-th file operation: temp0 and temp1
// stay byte for byte, temp2 opens as the older or the new point, and its thumbnail, preview and time
// stamp belong to that same point.
TEST(ProjectKill, UndoPointKilledAtAnyMomentIsTheOldOrTheNewPoint)
{
    QTemporaryDir dir;
    MP_UI_SetBufferCompressionMode(1);
    const QString pristine = dir.filePath("pristine"), work = dir.filePath("work");
    SData data[3];
    for (int n = 0; n < 3; ++n)
    {
        auto s = MakeSeries(kExposures, kOldSeed + n, kWidth, kHeight);
        ASSERT_EQ(CUndoPoint::Save(CUndoPoint::Folder(pristine, n), {}, UndoPictures(kOldSeed + n)),
                  CProjectFile::ESave::Saved);
        data[n] = DataOf(*s);
    }
    const QString scratch = dir.filePath("scratch");
    SData newData;
    {
        auto s = MakeSeries(kExposures, kNewSeed, kWidth, kHeight);
        ASSERT_EQ(CUndoPoint::Save(CUndoPoint::Folder(scratch, 2), {}, UndoPictures(kNewSeed)), CProjectFile::ESave::Saved);
        newData = DataOf(*s);
    }
    auto pictureFiles = [](const QString& folder) {
        return QList<QByteArray>{ReadAll(CUndoPoint::ThumbnailPath(folder)), ReadAll(CUndoPoint::PreviewPath(folder)),
                                 QSettings(CUndoPoint::StampPath(folder), QSettings::IniFormat).value("datetime").toByteArray()};
    };
    const QList<QByteArray> oldPictures = pictureFiles(CUndoPoint::Folder(pristine, 2));
    const QList<QByteArray> newPictures = pictureFiles(CUndoPoint::Folder(scratch, 2));
    ASSERT_EQ(oldPictures[0].size(), 115200);
    ASSERT_NE(oldPictures[0], newPictures[0]);
    const QMap<QString, QByteArray> first = TreeBytes(CUndoPoint::Folder(pristine, 0)),
                                    second = TreeBytes(CUndoPoint::Folder(pristine, 1));
    const QString point = CUndoPoint::Folder(work, 2);

    auto found = [&]() -> EFound {
        if (TreeBytes(CUndoPoint::Folder(work, 0)) != first || TreeBytes(CUndoPoint::Folder(work, 1)) != second)
            return eBroken;
        if (!CUndoPoint::Recover(point))
            return eBroken;
        const QString project = CUndoPoint::ProjectPath(point);
        if (CProjectFile::Check(project).eResult != CProjectFile::ECheck::Ok)
            return eBroken;
        CExposureSeries* loaded = nullptr;
        const bool complete = CProjectFile::Load(project, &loaded);
        const SData d = DataOf(*loaded);
        delete loaded;
        const QStringList rest = QDir(point).entryList({"*.part*", "*.commit", "*.old", ".undo*"},
                                                       QDir::AllEntries | QDir::Hidden) +
                                 QDir(point + "/undo.lumivexdata").entryList({"*.part", "*.old"}, QDir::AllEntries);
        if (!complete || !rest.isEmpty())
            return eBroken;
        const QList<QByteArray> pictures = pictureFiles(point);
        if (d == data[2] && pictures == oldPictures)
            return eOld;
        if (d == newData && pictures == newPictures)
            return eNew;
        return eBroken;
    };

    auto restore = [&] {
        QDir(work).removeRecursively();
        ASSERT_TRUE(CopyTree(pristine, work));
    };
    SKillRuns r;
    ASSERT_NO_FATAL_FAILURE(KillAtEachOperation(point, "ProjectKill.DISABLED_UndoSaver", restore, found, &r));
    EXPECT_TRUE(r.completed);
    std::printf("undo point kill test: %d runs, %d old, %d new\n", r.runs, r.olds, r.news);
    EXPECT_GT(r.olds, 5);
    EXPECT_GE(r.news, 2);
}
