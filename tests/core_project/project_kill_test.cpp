// A save killed for real at any moment: the project then opens as it was before the save or as the
// save wrote it, never mixed. The test program starts itself as the saver, which forks each save.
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
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "project/CProjectFile.h"
#include "project/CUndoPoint.h"
#include "MP_calc.h"
#include "project_support.h"

using namespace ProjectTest;

namespace project_kill_test
{
constexpr int kExposures = 5;
constexpr unsigned kWidth = 160, kHeight = 106;
constexpr int kOldSeed = 100, kNewSeed = 200;
const char* const kMarker = "@@saving@@";
const char* const kEnded = "@@ended@@";

// The saver: this program started once per test as a server of saves ("project" or "undo"). For each
// run the test writes "killAt" to its input; the saver forks a process that prints the marker and its
// process id, then saves (killAt > 0 kills it before that file operation), and reports how that
// process ended. Forking the one started program instead of starting the program for every run spares
// each run the program's start under the sanitizers (most of these tests' processor time); every save
// still runs in a process of its own that is killed for real at the same moments.
struct SSaver
{
    pid_t pid = -1;
    int in = -1, out = -1;
    std::string seen;
};

// A run of the saver: the process that saves, and whether it completed its save.
struct SChild
{
    pid_t pid = -1;
    bool ended = false, completed = false;
};

SSaver StartSaver(const QString& project, const char* saver)
{
    const QByteArray self = QFile::symLinkTarget("/proc/self/exe").toLocal8Bit();
    std::vector<QByteArray> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back("HALVERO_KILL_PROJECT=" + project.toLocal8Bit());
    env.push_back("HALVERO_KILL_SAVER=" + QByteArray(saver));
    std::vector<char*> envp;
    for (QByteArray& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    QByteArray a0 = self;
    char* argv[] = {a0.data(), nullptr};
    int toSaver[2], fromSaver[2];
    if (pipe(toSaver) != 0)
        return {};
    if (pipe(fromSaver) != 0)
    {
        close(toSaver[0]);
        close(toSaver[1]);
        return {};
    }
    // Spawned rather than forked: a fork copies the page tables of this process, which are large
    // under the sanitizers; a spawn shares them until the saver's program replaces them.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toSaver[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromSaver[1], 1);
    for (int fd : {toSaver[0], toSaver[1], fromSaver[0], fromSaver[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    SSaver s;
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(toSaver[0]);
    close(fromSaver[1]);
    if (spawned != 0)
    {
        close(toSaver[1]);
        close(fromSaver[0]);
        return {};
    }
    s.pid = pid;
    s.in = toSaver[1];
    s.out = fromSaver[0];
    return s;
}

// The next line of the saver's output that starts with the tag, without the tag; false when the
// saver's output ended before.
bool ReadTagged(SSaver& s, const std::string& tag, std::string* rest)
{
    char buffer[4096];
    for (;;)
    {
        for (size_t at = s.seen.find(tag); at != std::string::npos; at = s.seen.find(tag, at + 1))
        {
            const size_t end = s.seen.find('\n', at);
            if (end == std::string::npos)
                break;
            *rest = s.seen.substr(at + tag.size(), end - at - tag.size());
            s.seen.erase(0, end + 1);
            return true;
        }
        const ssize_t n = read(s.out, buffer, sizeof(buffer));
        if (n <= 0)
            return false;
        s.seen.append(buffer, static_cast<size_t>(n));
    }
}

// Starts a run (killAt > 0 kills it before that file operation) and waits for its marker; the run's
// pid stays valid (the saver reaps it only when asked for the next run) until the run is finished.
SChild StartRun(SSaver& s, int killAt)
{
    SChild c;
    const std::string command = std::to_string(killAt) + "\n";
    std::string rest;
    if (write(s.in, command.data(), command.size()) != ssize_t(command.size()) || !ReadTagged(s, kMarker, &rest))
        return c;
    c.pid = std::atoi(rest.c_str());
    return c;
}

// Waits for the run to end; true when it completed its save.
bool Finish(SSaver& s, SChild& c)
{
    std::string rest;
    c.ended = ReadTagged(s, kEnded, &rest);
    c.completed = c.ended && std::atoi(rest.c_str()) == 0;
    return c.completed;
}

// Ends the saver; true when it ended cleanly.
bool StopSaver(SSaver& s)
{
    close(s.in);
    char buffer[4096];
    while (read(s.out, buffer, sizeof(buffer)) > 0)
    {
    }
    close(s.out);
    int status = 0;
    waitpid(s.pid, &status, 0);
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
    EXPECT_EQ(CProjectFile::Save(path, WithSeries(*s)), CProjectFile::ESave::Saved);
    return DataOf(*s);
}

enum EFound
{
    eOld,
    eNew,
    eBroken
};

// Threads of this process: a fork copies only the thread that forks, so the saver forks while it has
// no other (it serves before the engine's set-up, which starts the task pool).
int ThreadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// In the saver: serves the test's runs until its input ends; false when it could not. Each run is a
// process of its own that sets up the engine and prepares its save (as a started program would), prints
// the marker the test waits for with its pid, then saves; killAt > 0 kills it before that file operation
// of the save. The saver reports how each run ended and reaps it only when the next run is asked for,
// so that the pid the test may kill is never another process's.
template <class Prepare> bool ServeSaves(Prepare prepare)
{
    pid_t previous = -1;
    char line[32];
    while (std::fgets(line, sizeof(line), stdin))
    {
        if (previous > 0)
            waitpid(previous, nullptr, 0);
        const int killAt = std::atoi(line);
        if (ThreadCount() != 1)
            return false;
        std::fflush(stdout);
        const pid_t pid = fork();
        if (pid < 0)
            return false;
        if (pid == 0)
        {
            MP_UI_Init("", 2);
            MP_UI_SetBufferCompressionMode(1);
            auto save = prepare();
            std::atomic<int> operations{0};
            if (killAt > 0)
                CProjectCommit::sm_fileOperationHook = [&operations, killAt] {
                    if (++operations == killAt)
                        std::raise(SIGKILL);
                };
            std::printf("%s%d\n", kMarker, int(getpid()));
            std::fflush(stdout);
            _exit(save() == CProjectFile::ESave::Saved ? 0 : 1);
        }
        siginfo_t info{};
        if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) != 0)
            return false;
        std::printf("%s%d\n", kEnded, info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status);
        std::fflush(stdout);
        previous = pid;
    }
    if (previous > 0)
        waitpid(previous, nullptr, 0);
    return true;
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
    SSaver server = StartSaver(target, saver);
    ASSERT_GT(server.pid, 0);
    int k = 1;
    for (; k < 200 && !r->completed; ++k)
    {
        restore();
        if (::testing::Test::HasFatalFailure())
            break;
        SChild child = StartRun(server, k);
        ASSERT_GT(child.pid, 0) << k;
        r->completed = Finish(server, child);
        ASSERT_TRUE(child.ended) << k;
        const EFound f = found();
        ASSERT_NE(f, eBroken) << "killed before file operation " << k;
        EXPECT_TRUE(!r->completed || f == eNew) << k;
        (f == eOld ? r->olds : r->news) += 1;
    }
    r->runs = k - 1;
    EXPECT_TRUE(StopSaver(server));
}
} // namespace project_kill_test

using namespace project_kill_test;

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
    ASSERT_NO_FATAL_FAILURE(KillAtEachOperation(project, "project", restore, found, &r));
    EXPECT_TRUE(r.completed);
    std::printf("kill test: %d runs, %d old, %d new\n", r.runs, r.olds, r.news);
    EXPECT_GT(r.olds, 5);
    EXPECT_GE(r.news, 2); // killed before the last renames or the journal's removal

    // Kills from outside at seeded random moments of the save.
    SSaver server = StartSaver(project, "project");
    ASSERT_GT(server.pid, 0);
    restore();
    QElapsedTimer clock;
    SChild timing = StartRun(server, 0);
    clock.start();
    ASSERT_GT(timing.pid, 0);
    ASSERT_TRUE(Finish(server, timing));
    const qint64 saveMicros = std::max<qint64>(clock.nsecsElapsed() / 1000, 1000);
    std::mt19937 random(74);
    std::uniform_int_distribution<qint64> moment(0, saveMicros);
    for (int run = 0; run < 20; ++run)
    {
        restore();
        SChild child = StartRun(server, 0);
        ASSERT_GT(child.pid, 0) << "run " << run;
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        kill(child.pid, SIGKILL);
        Finish(server, child);
        ASSERT_TRUE(child.ended) << "run " << run;
        ASSERT_NE(found(), eBroken) << "run " << run;
    }
    EXPECT_TRUE(StopSaver(server));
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
        ASSERT_EQ(CUndoPoint::Save(CUndoPoint::Folder(pristine, n), WithSeries(*s), UndoPictures(kOldSeed + n)),
                  CProjectFile::ESave::Saved);
        data[n] = DataOf(*s);
    }
    const QString scratch = dir.filePath("scratch");
    SData newData;
    {
        auto s = MakeSeries(kExposures, kNewSeed, kWidth, kHeight);
        ASSERT_EQ(CUndoPoint::Save(CUndoPoint::Folder(scratch, 2), WithSeries(*s), UndoPictures(kNewSeed)), CProjectFile::ESave::Saved);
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
    ASSERT_NO_FATAL_FAILURE(KillAtEachOperation(point, "undo", restore, found, &r));
    EXPECT_TRUE(r.completed);
    std::printf("undo point kill test: %d runs, %d old, %d new\n", r.runs, r.olds, r.news);
    EXPECT_GT(r.olds, 5);
    EXPECT_GE(r.news, 2);
}

namespace project_kill_test
{
// Started by the kill tests as their saver (HALVERO_KILL_SAVER names what it saves), this program
// serves the saves before any test or the engine's set-up runs, and then ends.
class CSaverStart : public ::testing::EmptyTestEventListener
{
    void OnTestProgramStart(const ::testing::UnitTest&) override
    {
        const QByteArray kind = qgetenv("HALVERO_KILL_SAVER");
        if (kind.isEmpty())
            return;
        const QString target = qEnvironmentVariable("HALVERO_KILL_PROJECT");
        bool served = false;
        if (kind == "undo")
            served = ServeSaves([target] {
                std::shared_ptr<CExposureSeries> s = MakeSeries(kExposures, kNewSeed, kWidth, kHeight);
                const CUndoPoint::SPictures pictures = UndoPictures(kNewSeed);
                return [target, s, pictures] { return CUndoPoint::Save(target, WithSeries(*s), pictures); };
            });
        else
            served = ServeSaves([target] {
                std::shared_ptr<CExposureSeries> s = MakeSeries(kExposures, kNewSeed, kWidth, kHeight);
                return [target, s] { return CProjectFile::Save(target, WithSeries(*s)); };
            });
        std::fflush(stdout);
        std::exit(served ? 0 : 1);
    }
};
const bool kSaverStart = (::testing::UnitTest::GetInstance()->listeners().Append(new CSaverStart), true);
} // namespace project_kill_test
