// The journal of a cut-short save is carried out only when it names what a save stages and reaches
// it without a symbolic link; any other journal is refused and left, and nothing is removed: not the
// files and folders a link leads to, not the photos beside the project, not the data folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include "fifo_support.h"
#include "folder_snapshot.h"
#include "project/CProjectFile.h"
#include "project_support.h"

using namespace ProjectTest;

namespace
{
bool MakeLink(const QString& text, const QString& at)
{
    return ::symlink(QFile::encodeName(text).constData(), QFile::encodeName(at).constData()) == 0;
}

using TestSupport::FolderSnapshot;

class ProjectJournal : public ::testing::Test
{
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { SeriesTest::ResetHost(); }

    // A saved project in a fresh folder, the user's photo beside it, and files and a folder elsewhere.
    void Fresh()
    {
        SeriesTest::ResetHost();
        m_pWork = std::make_unique<QTemporaryDir>();
        m_pOutside = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_pWork->isValid());
        ASSERT_TRUE(m_pOutside->isValid());
        m_path = Work("Work.lumivexProject");
        m_data = Work("Work.lumivexdata");
        {
            auto series = MakeSeries(2, 7);
            ASSERT_EQ(CProjectFile::Save(m_path, WithSeries(*series)), CProjectFile::ESave::Saved);
        }
        WriteAll(Work("photo.jpg"), "the user's photo");
        WriteAll(Outside("keep.txt"), "keep");
        ASSERT_TRUE(QDir().mkpath(Outside("sub")));
        WriteAll(Outside("sub/deep.txt"), "deep");
    }
    QString Work(const char* name) const { return m_pWork->filePath(QString::fromLatin1(name)); }
    QString Outside(const char* name) const { return m_pOutside->filePath(QString::fromLatin1(name)); }

    QString Journal() const { return CProjectCommit::JournalPath(m_path); }
    void WriteJournal(const QByteArray& entries, int count) const
    {
        WriteAll(Journal(), "halvero-commit 1\n" + entries + "end " + QByteArray::number(count) + "\n");
    }

    std::unique_ptr<QTemporaryDir> m_pWork, m_pOutside;
    QString m_path, m_data;
};
} // namespace

TEST_F(ProjectJournal, JournalsNamingAnythingButWhatASaveStagesAreRefusedAndLeft)
{
    struct SCase
    {
        const char* pName;
        std::function<void()> make;
    };
    const SCase cases[] = {
        {"through a link in the project folder",
         [&] {
             ASSERT_TRUE(MakeLink(m_pOutside->path(), Work("link")));
             WriteJournal("D link%2Fkeep.txt\nD link%2Fsub\n", 2);
         }},
        {"through a link in the data folder",
         [&] {
             ASSERT_TRUE(MakeLink(m_pOutside->path(), m_data + "/escape"));
             WriteJournal("D Work.lumivexdata%2Fescape%2Fkeep.txt\nD Work.lumivexdata%2Fescape%2Fsub\n", 2);
         }},
        {"a staged folder that is a link",
         [&] {
             ASSERT_TRUE(MakeLink(Outside("sub"), m_data + "/temp1"));
             ASSERT_TRUE(QDir().mkpath(m_data + "/temp1.part"));
             WriteJournal("F Work.lumivexdata%2Ftemp1\n", 1);
         }},
        {"the data folder is a link",
         [&] {
             ASSERT_TRUE(QDir(m_data).removeRecursively());
             ASSERT_TRUE(MakeLink(m_pOutside->path(), m_data));
             WriteJournal("D Work.lumivexdata%2Fkeep.txt\nD Work.lumivexdata%2Fsub\n", 2);
         }},
        {"a photo beside the project", [&] { WriteJournal("D photo.jpg\n", 1); }},
        {"a photo replaced beside the project",
         [&] {
             WriteAll(Work("photo.jpg.part"), "replaced");
             WriteJournal("R photo.jpg\n", 1);
         }},
        {"the data folder itself", [&] { WriteJournal("D Work.lumivexdata\n", 1); }},
        {"a folder of the data folder that no save makes",
         [&] {
             ASSERT_TRUE(QDir().mkpath(m_data + "/Mine"));
             WriteAll(m_data + "/Mine/notes.txt", "mine");
             WriteJournal("D Work.lumivexdata%2FMine\n", 1);
         }},
        {"the journal is a FIFO", [&] { ASSERT_TRUE(TestSupport::MakeFifo(Journal())); }},
        {"the journal is a link to a large file",
         [&] {
             QFile big(Outside("big.bin"));
             ASSERT_TRUE(big.open(QIODevice::WriteOnly));
             ASSERT_TRUE(big.resize(qint64(80) << 20));
             big.close();
             ASSERT_TRUE(MakeLink(Outside("big.bin"), Journal()));
         }},
        {"the journal is damaged", [&] { WriteAll(Journal(), "halvero-commit 1\nX what\n"); }},
        {"an entry naming a 4 MB name",
         [&] { WriteJournal("D " + QByteArray(qint64(4) << 20, 'n') + "\n", 1); }},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        Fresh();
        c.make();
        if (HasFatalFailure())
            return;
        const QMap<QString, QByteArray> work = FolderSnapshot(m_pWork->path()), elsewhere = FolderSnapshot(m_pOutside->path());
        CProjectFile::SCheck check;
        EXPECT_TRUE(TestSupport::ReturnsWithoutAWriter({Journal()}, [&] { check = CProjectFile::Check(m_path); }));
        EXPECT_EQ(check.eResult, CProjectFile::ECheck::Damaged);
        EXPECT_EQ(check.strFile, Journal());
        EXPECT_TRUE(check.strProblem.contains(QStringLiteral("Work.lumivexProject.commit")))
            << check.strProblem.left(2000).toStdString();
        // The message quotes the names it gives at a readable length, whatever the journal names.
        EXPECT_LT(check.strProblem.size(), 1000);
        // A save refuses to begin on it as well.
        CProjectFile::ESave saved = CProjectFile::ESave::Saved;
        EXPECT_TRUE(TestSupport::ReturnsWithoutAWriter({Journal()}, [&] {
            auto series = MakeSeries(2, 9);
            saved = CProjectFile::Save(m_path, WithSeries(*series));
        }));
        EXPECT_EQ(saved, CProjectFile::ESave::CommitFailed);
        EXPECT_TRUE(FolderSnapshot(m_pWork->path()) == work);
        EXPECT_TRUE(FolderSnapshot(m_pOutside->path()) == elsewhere);
    }
}

// A save into a folder whose data folder is a link to another folder is refused before anything is
// replaced, and what it wrote on the way is gone again.
TEST_F(ProjectJournal, SaveThroughALinkedDataFolderIsRefused)
{
    const QString other = Work("Other.lumivexProject");
    ASSERT_TRUE(MakeLink(m_pOutside->path(), Work("Other.lumivexdata")));
    const QMap<QString, QByteArray> elsewhere = FolderSnapshot(m_pOutside->path());
    {
        auto series = MakeSeries(2, 11);
        EXPECT_EQ(CProjectFile::Save(other, WithSeries(*series)), CProjectFile::ESave::CommitFailed);
    }
    EXPECT_FALSE(QFileInfo::exists(other));
    EXPECT_FALSE(QFileInfo::exists(CProjectCommit::JournalPath(other)));
    EXPECT_TRUE(FolderSnapshot(m_pOutside->path()) == elsewhere);
}
