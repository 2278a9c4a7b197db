// A project save with painted masks killed for real before each of its file operations in turn: the
// painter's folder then holds the masks of the save before or of the new one, never a mixture. The
// test program starts itself as the program that saves.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <tuple>

#include "project/CProjectFile.h"
#include "project/IProject.h"
#include "MP_calc.h"
#include "fresh_ini.h"
#include "painter_support.h"

namespace window_project_kill_test
{
using namespace painter_support;

// The old save holds standard masks 0 to 3, the new one 2 to 5; each mask is filled with the save's
// base plus its index.
constexpr int kOldFirst = 0, kNewFirst = 2, kMasks = 4;
constexpr int kOldBase = 100, kNewBase = 200;

void FillMasks(CSelectivePainter* window, int first, int base)
{
    for (unsigned i = 0; i < 12; ++i)
    {
        CSePa_MaskBuffer* m = window->m_pMaskContainer->AccessMask(D(D::eSTANDARD, i));
        const bool on = static_cast<int>(i) >= first && static_cast<int>(i) < first + kMasks;
        m->SetOccupied(on);
        if (on)
            std::fill(m->Data(), m->Data() + m->SampleCount(), static_cast<unsigned short>(base + static_cast<int>(i)));
    }
}

enum ESePaFound
{
    eSePaOld,
    eSePaNew,
    eSePaMixed
};

class SePaWindowKill : public CPainterFixture
{
protected:
    // The project save with the painter as its one participant.
    CProjectFile::SSave PainterSave() const
    {
        CProjectFile::SSave request;
        request.vecParticipants = {Window()};
        return request;
    }
    // Which save the project's painter folder holds, read as a load reads it.
    ESePaFound Found(const QString& project)
    {
        CProjectCommit::Recover(project);
        CFreshIni settings(project);
        const bool complete = Window()->LoadProject(*settings, CProjectFile::DataFolderOf(project));
        if (!complete || !Masks()->IsCreated())
            return eSePaMixed;
        for (const auto& [first, base, found] : {std::tuple{kOldFirst, kOldBase, eSePaOld},
                                                 std::tuple{kNewFirst, kNewBase, eSePaNew}})
        {
            bool all = true;
            for (unsigned i = 0; i < 12 && all; ++i)
            {
                const CSePa_MaskBuffer* m = Masks()->AccessMask(D(D::eSTANDARD, i));
                const bool on = static_cast<int>(i) >= first && static_cast<int>(i) < first + kMasks;
                all = m->IsOccupied() == on &&
                      (!on || (m->Data()[0] == base + static_cast<int>(i) &&
                               m->Data()[m->SampleCount() - 1] == base + static_cast<int>(i)));
            }
            if (all)
                return found;
        }
        return eSePaMixed;
    }
};

// The program the kill test starts; it does nothing in an ordinary run.
TEST_F(SePaWindowKill, DISABLED_Saver)
{
    const QString project = qEnvironmentVariable("HALVERO_SEPA_KILL_PROJECT");
    if (project.isEmpty())
        GTEST_SKIP();
    const int killAt = qEnvironmentVariableIntValue("HALVERO_SEPA_KILL_AT");
    MP_UI_SetBufferCompressionMode(1);
    FillMasks(Window(), kNewFirst, kNewBase);
    std::atomic<int> operations{0};
    CProjectCommit::sm_fileOperationHook = [&operations, killAt]
    {
        if (++operations == killAt)
            std::raise(SIGKILL);
    };
    EXPECT_EQ(CProjectFile::Save(project, PainterSave()), CProjectFile::ESave::Saved);
    CProjectCommit::sm_fileOperationHook = nullptr;
}

TEST_F(SePaWindowKill, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewMasks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString project = dir.filePath(QStringLiteral("P.lumivexProject"));
    MP_UI_SetBufferCompressionMode(1);
    int olds = 0, news = 0, k = 1;
    bool completed = false;
    for (; k < 100 && !completed; ++k)
    {
        // The old project, saved whole.
        QDir(CProjectFile::DataFolderOf(project)).removeRecursively();
        QFile::remove(project);
        ASSERT_TRUE(Window()->Init());
        FillMasks(Window(), kOldFirst, kOldBase);
        ASSERT_EQ(CProjectFile::Save(project, PainterSave()), CProjectFile::ESave::Saved);
        ASSERT_EQ(Found(project), eSePaOld);

        QProcess saver;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HALVERO_SEPA_KILL_PROJECT"), project);
        env.insert(QStringLiteral("HALVERO_SEPA_KILL_AT"), QString::number(k));
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        saver.setProcessEnvironment(env);
        saver.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=SePaWindowKill.DISABLED_Saver"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(saver.waitForFinished(240000));
        completed = saver.exitStatus() == QProcess::NormalExit && saver.exitCode() == 0;
        const ESePaFound found = Found(project);
        ASSERT_NE(found, eSePaMixed) << "killed before file operation " << k;
        EXPECT_TRUE(!completed || found == eSePaNew) << k;
        (found == eSePaOld ? olds : news) += 1;
    }
    MP_UI_SetBufferCompressionMode(0);
    EXPECT_TRUE(completed);
    // Both outcomes occurred: kills before the commit's mark and after it.
    EXPECT_GT(olds, 0);
    EXPECT_GT(news, 0);
    std::printf("SePaWindowKill: %d runs, %d old, %d new\n", k - 1, olds, news);
}
} // namespace window_project_kill_test
