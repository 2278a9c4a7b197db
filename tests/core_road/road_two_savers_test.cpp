// Two saves of one project at once, by two runs of the road or by the road and the editor's open and
// save: the second waits for the first one's commit or refuses with a message, an open meanwhile
// touches nothing, and the project on the disk is always one whole version, the one of a saver that
// ended with 0. The overlap is certain: the first saver holds inside its commit (the seam
// HALVERO_TEST_SAVE_SIGNALS) until the second has found the project's lock taken.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "project/CProjectFile.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "road_support.h"

namespace road_two_savers_test
{
const char* const kBusyText = "wird gerade von einem anderen Programm gespeichert";

// Every entry below the folder with its size: what an open must leave as it found it.
QMap<QString, qint64> Tree(const QString& root)
{
    QMap<QString, qint64> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        const QFileInfo info(it.next());
        tree[QDir(root).relativeFilePath(info.filePath())] = info.isDir() ? -1 : info.size();
    }
    return tree;
}

// Waits until the file exists; false when `ended` says first that it never will.
bool WaitForFile(const QString& path, const std::function<bool()>& ended)
{
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(path))
    {
        if (ended() || waited.elapsed() > 600000)
            return QFileInfo::exists(path);
    }
    return true;
}

// The photographed (not synthetic) exposures of the series a project holds; 0 when it does not open
// whole (its check and its load).
int OpenedExposures(const QString& project)
{
    const CProjectFile::SCheck check = CProjectFile::Check(project);
    EXPECT_EQ(check.eResult, CProjectFile::ECheck::Ok) << check.strProblem.toStdString();
    CExposureSeries* series = nullptr;
    const bool loaded = CProjectFile::Load(project, &series);
    int exposures = 0;
    if (loaded && series)
        for (const CExposure* e : series->m_vecExposures)
            exposures += e->m_bSynthetic ? 0 : 1;
    delete series;
    return check.eResult == CProjectFile::ECheck::Ok ? exposures : 0;
}

// A small sample bracket, written once; a run saves three of its frames or two (the road adds a
// synthetic third): a project's photographed exposures tell whose version it is.
class TwoSavers : public ::testing::Test
{
protected:
    static constexpr int kThree = 3, kTwo = 2;

    static void SetUpTestSuite()
    {
        s_pBracket = new QTemporaryDir;
        RoadTest::WriteSampleBracket(s_pBracket->path(), 64, 48);
    }
    static void TearDownTestSuite()
    {
        delete s_pBracket;
        s_pBracket = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_strProject = m_dir.filePath("Shared.lumivexProject");
    }
    void TearDown() override
    {
        qunsetenv("HALVERO_TEST_SAVE_SIGNALS");
        qunsetenv("HALVERO_TEST_PROJECT_LOCK_WAIT_MS");
    }

    // A road run saving the first frames of the bracket as the project, in the background, with its
    // own home and runtime folder; waitMs >= 0 is how long it waits for another save of the project.
    std::unique_ptr<QProcess> StartRoad(int frames, const QString& project, const QString& signalFolder,
                                        int waitMs = -1)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", m_dir.path());
        env.insert("XDG_RUNTIME_DIR", m_dir.path());
        env.insert("HALVERO_TEST_SAVE_SIGNALS", signalFolder);
        env.remove("HALVERO_TEST_PROJECT_LOCK_WAIT_MS");
        if (waitMs >= 0)
            env.insert("HALVERO_TEST_PROJECT_LOCK_WAIT_MS", QString::number(waitMs));
        auto road = std::make_unique<QProcess>();
        road->setProcessEnvironment(env);
        // Files, not pipes: a saver that writes while the test waits never blocks on a full pipe.
        const QString name = m_dir.filePath(QStringLiteral("road-%1").arg(++m_iRuns));
        road->setStandardOutputFile(name + ".out");
        road->setStandardErrorFile(name + ".err");
        QStringList args{"--project", project};
        const QDir bracket(s_pBracket->path());
        for (const QString& f : bracket.entryList(QDir::Files, QDir::Name).mid(0, frames))
            args << bracket.filePath(f);
        road->start(QStringLiteral(HALVERO_ROAD_EXE), args);
        return road;
    }
    QString ErrorsOf(int run) const
    {
        QFile f(m_dir.filePath(QStringLiteral("road-%1.err").arg(run)));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static std::function<bool()> Ended(QProcess* process)
    {
        return [process] { return process->waitForFinished(20) || process->state() == QProcess::NotRunning; };
    }
    // Waits for the process to end (it may have ended already).
    static bool Finished(QProcess* process)
    {
        return process->state() == QProcess::NotRunning || process->waitForFinished(600000);
    }
    // A folder for one round's signals; the first saver holds at the moment named.
    QString SignalFolder(const QString& round, const char* holdAt)
    {
        const QString folder = m_dir.filePath(round);
        QDir().mkpath(folder);
        QFile hold(folder + "/hold");
        EXPECT_TRUE(hold.open(QIODevice::WriteOnly) && hold.write(holdAt) > 0);
        return folder;
    }
    // An open of the project while the first saver holds: the project is not judged and nothing of it
    // is completed or cleared.
    void ExpectAnOpenLeavesTheSaveAlone()
    {
        const QMap<QString, qint64> before = Tree(m_dir.path());
        qputenv("HALVERO_TEST_PROJECT_LOCK_WAIT_MS", "0");
        const CProjectFile::SCheck check = CProjectFile::Check(m_strProject);
        qunsetenv("HALVERO_TEST_PROJECT_LOCK_WAIT_MS");
        EXPECT_EQ(check.eResult, CProjectFile::ECheck::Unreadable);
        EXPECT_TRUE(check.strProblem.contains(kBusyText)) << check.strProblem.toStdString();
        EXPECT_EQ(Tree(m_dir.path()), before);
    }

    static QTemporaryDir* s_pBracket;
    QTemporaryDir m_dir;
    QString m_strProject;
    int m_iRuns = 0;
};
QTemporaryDir* TwoSavers::s_pBracket = nullptr;
} // namespace road_two_savers_test

using namespace road_two_savers_test;

// Road and road, three frames first: the second waits and saves after it, refuses at once and
// says why, or, the first killed inside its commit, is not blocked by the lock the killed one held.
TEST_F(TwoSavers, TwoRoadsOnOneProjectLeaveOneWholeVersion)
{
    struct
    {
        const char* name;
        const char* holdAt;  // where the first saver holds: "staged" or "marked"
        int secondWaitMs;    // -1: the usual wait
        bool killFirst;
        int secondExit;
        int onDisk;
    } rounds[] = {
        {"the second waits", "staged", -1, false, 0, kTwo},
        {"the second refuses", "marked", 0, false, 1, kThree},
        {"the first is killed in its commit", "marked", -1, true, 0, kTwo},
    };
    for (const auto& r : rounds)
    {
        SCOPED_TRACE(r.name);
        const QString signalFolder = SignalFolder(r.name, r.holdAt);
        const int firstRun = m_iRuns + 1;
        const std::unique_ptr<QProcess> first = StartRoad(kThree, m_strProject, signalFolder);
        ASSERT_TRUE(WaitForFile(signalFolder + "/held", Ended(first.get()))) << ErrorsOf(firstRun).toStdString();
        ExpectAnOpenLeavesTheSaveAlone();
        ASSERT_TRUE(QFile::remove(signalFolder + "/hold"));

        const int secondRun = m_iRuns + 1;
        const std::unique_ptr<QProcess> second = StartRoad(kTwo, m_strProject, signalFolder, r.secondWaitMs);
        if (r.secondWaitMs == 0)
            EXPECT_TRUE(Finished(second.get()));
        else
            EXPECT_TRUE(WaitForFile(signalFolder + "/busy", Ended(second.get())));

        if (r.killFirst)
        {
            first->kill();
            EXPECT_TRUE(Finished(first.get()));
            EXPECT_EQ(first->exitStatus(), QProcess::CrashExit);
        }
        else
        {
            QFile(signalFolder + "/release").open(QIODevice::WriteOnly);
            EXPECT_TRUE(Finished(first.get()));
            EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(first->exitCode(), 0) << ErrorsOf(firstRun).toStdString();
        }
        EXPECT_TRUE(Finished(second.get()));
        EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second->exitCode(), r.secondExit) << ErrorsOf(secondRun).toStdString();
        // A refusal names the project (and says why, in the road's language).
        if (r.secondExit != 0)
        {
            EXPECT_TRUE(ErrorsOf(secondRun).contains("Shared.lumivexProject")) << ErrorsOf(secondRun).toStdString();
        }

        EXPECT_EQ(OpenedExposures(m_strProject), r.onDisk);
        // Every save removed its lock file as it ended; the killed one's was taken by the next save.
        EXPECT_FALSE(QFileInfo::exists(CProjectLock::LockPath(m_strProject)));
    }
}

// The editor's open and save of a project (here in this process, on a thread) and the road on the
// same project, either one first: the other waits, and the project is the one saved last.
TEST_F(TwoSavers, EditorAndRoadOnOneProjectLeaveOneWholeVersion)
{
    // The editor's document: two frames as the road saved them in a project of its own.
    const QString own = m_dir.filePath("Own.lumivexProject");
    {
        const std::unique_ptr<QProcess> road = StartRoad(kTwo, own, m_dir.filePath("none"));
        ASSERT_TRUE(road->waitForFinished(600000));
        ASSERT_EQ(road->exitCode(), 0);
    }
    CExposureSeries* loaded = nullptr;
    ASSERT_TRUE(CProjectFile::Load(own, &loaded));
    const std::unique_ptr<CExposureSeries> document(loaded);

    struct
    {
        const char* name;
        bool roadFirst;
        int onDisk;
    } rounds[] = {
        {"the road holds, the editor waits", true, kTwo},
        {"the editor holds, the road waits", false, kThree},
    };
    for (const auto& r : rounds)
    {
        SCOPED_TRACE(r.name);
        const QString signalFolder = SignalFolder(r.name, r.roadFirst ? "marked" : "staged");
        qputenv("HALVERO_TEST_SAVE_SIGNALS", QFile::encodeName(signalFolder));
        std::atomic<bool> editorDone{false};
        CProjectFile::ESave editorResult = CProjectFile::ESave::NotWritable;
        std::thread editor;
        const auto startEditor = [&] {
            editor = std::thread([&] {
                CProjectFile::SSave request;
                request.vecParticipants = {document.get()};
                editorResult = CProjectFile::Save(m_strProject, request);
                editorDone = true;
            });
        };
        const auto editorEnded = [&] { QThread::msleep(20); return editorDone.load(); };

        std::unique_ptr<QProcess> road;
        const int roadRun = m_iRuns + 1;
        if (r.roadFirst)
        {
            road = StartRoad(kThree, m_strProject, signalFolder);
            ASSERT_TRUE(WaitForFile(signalFolder + "/held", Ended(road.get())));
            ASSERT_TRUE(QFile::remove(signalFolder + "/hold"));
            startEditor();
            EXPECT_TRUE(WaitForFile(signalFolder + "/busy", editorEnded));
        }
        else
        {
            startEditor();
            EXPECT_TRUE(WaitForFile(signalFolder + "/held", editorEnded));
            EXPECT_TRUE(QFile::remove(signalFolder + "/hold"));
            road = StartRoad(kThree, m_strProject, signalFolder);
            EXPECT_TRUE(WaitForFile(signalFolder + "/busy", Ended(road.get())));
        }
        QFile(signalFolder + "/release").open(QIODevice::WriteOnly);
        editor.join();
        EXPECT_TRUE(Finished(road.get()));
        EXPECT_EQ(road->exitCode(), 0) << ErrorsOf(roadRun).toStdString();
        EXPECT_EQ(editorResult, CProjectFile::ESave::Saved);
        qunsetenv("HALVERO_TEST_SAVE_SIGNALS");
        EXPECT_EQ(OpenedExposures(m_strProject), r.onDisk);
    }
}
