// Recursive folder copy and removal: missing paths, failures part-way, override, hidden entries and
// links.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "project/CFolderTree.h"

namespace
{
// Gives each test its own temporary folder. The file remover is set through a static call and
// outlives the fixture, so TearDown puts the default back; otherwise a refusing remover would act
// in later tests.
class Folders : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void TearDown() override { CFolderTree::SetFileRemover(nullptr); }
    QString Path(const QString& relative) const { return m_dir.path() + QLatin1Char('/') + relative; }
    // Creates the parent folders on the way, so a nested path needs no preparation. A failed open
    // ends only this helper, not the calling test.
    void Write(const QString& relative, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(Path(relative)).absolutePath());
        QFile f(Path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Returns a marker for a file that cannot be opened, which keeps it apart from an empty one.
    QByteArray Read(const QString& relative) const
    {
        QFile f(Path(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir m_dir;
};

TEST_F(Folders, RemoveMissingIsDoneAndRemoveTakesHiddenEntriesAndNestedFolders)
{
    // A path that does not exist counts as success, because the wanted state is already reached.
    EXPECT_TRUE(CFolderTree::Remove(Path("nothing")));
    Write("tree/.hidden", "h");
    Write("tree/a.txt", "a");
    Write("tree/sub/.deep/b.txt", "b");
    EXPECT_TRUE(CFolderTree::Remove(Path("tree")));
    EXPECT_FALSE(QFileInfo::exists(Path("tree")));
}

TEST_F(Folders, RemoveStopsAtTheFirstEntryThatCannotGo)
{
    // Folders come first, then the files; the file named "locked" refuses.
    Write("tree/first/x.txt", "x");
    Write("tree/locked", "l");
    // The check on the name comes first, so tree/locked is refused without being touched, while
    // x.txt is really deleted and its folder can go.
    CFolderTree::SetFileRemover(
        [](const QString& path) { return !path.endsWith(QStringLiteral("/locked")) && QFile::remove(path); });
    EXPECT_FALSE(CFolderTree::Remove(Path("tree")));
    EXPECT_FALSE(QFileInfo::exists(Path("tree/first"))) << "entries before the failure are gone";
    EXPECT_TRUE(QFileInfo::exists(Path("tree/locked")));
    EXPECT_TRUE(QFileInfo::exists(Path("tree")));
}

TEST_F(Folders, RemoveTakesLinksAndLeavesTheirTargets)
{
    Write("outside/keep.txt", "k");
    Write("tree/file.txt", "f");
    // Following this link during removal would delete keep.txt, which lies outside the tree; the
    // last line checks that its content survived.
    ASSERT_TRUE(QFile::link(Path("outside"), Path("tree/folderlink")));
    ASSERT_TRUE(QFile::link(Path("outside/keep.txt"), Path("tree/filelink")));
    EXPECT_TRUE(CFolderTree::Remove(Path("tree")));
    EXPECT_FALSE(QFileInfo::exists(Path("tree")));
    EXPECT_EQ(Read("outside/keep.txt"), QByteArray("k"));
}

TEST_F(Folders, CopyOfAMissingSourceFailsAndCreatesNothing)
{
    // Override is on here, so the failure comes from the absent source alone.
    EXPECT_FALSE(CFolderTree::Copy(Path("nothing"), Path("dest"), true));
    EXPECT_FALSE(QFileInfo::exists(Path("dest")));
}

TEST_F(Folders, CopyCreatesTheDestinationAndTakesHiddenEntries)
{
    Write("src/a.txt", "a");
    Write("src/.hidden", "h");
    Write("src/.sub/b.txt", "b");
    Write("src/sub/deeper/c.txt", "c");
    // Neither "new" nor "new/dest" exists beforehand, so the copy has to create both levels.
    EXPECT_TRUE(CFolderTree::Copy(Path("src"), Path("new/dest"), false));
    EXPECT_EQ(Read("new/dest/a.txt"), QByteArray("a"));
    EXPECT_EQ(Read("new/dest/.hidden"), QByteArray("h"));
    EXPECT_EQ(Read("new/dest/.sub/b.txt"), QByteArray("b"));
    EXPECT_EQ(Read("new/dest/sub/deeper/c.txt"), QByteArray("c"));
}

TEST_F(Folders, OverrideDecidesAboutExistingFiles)
{
    Write("src/a.txt", "new a");
    Write("src/b.txt", "b");
    Write("dest/a.txt", "old a");
    // One refused file makes the whole result false but does not stop the copy, unlike Remove,
    // which ends at its first failure.
    EXPECT_FALSE(CFolderTree::Copy(Path("src"), Path("dest"), false));
    EXPECT_EQ(Read("dest/a.txt"), QByteArray("old a"));
    EXPECT_EQ(Read("dest/b.txt"), QByteArray("b")) << "the rest is still copied";
    // b.txt now exists as well, left by the first copy, so this call replaces both files.
    EXPECT_TRUE(CFolderTree::Copy(Path("src"), Path("dest"), true));
    EXPECT_EQ(Read("dest/a.txt"), QByteArray("new a"));
}

TEST_F(Folders, CopyKeepsLinksAsLinks)
{
    Write("outside/big/file.txt", "o");
    Write("src/plain.txt", "p");
    ASSERT_TRUE(QFile::link(Path("outside/big"), Path("src/folderlink")));
    ASSERT_TRUE(QFile::link(Path("outside/big/file.txt"), Path("src/filelink")));
    EXPECT_TRUE(CFolderTree::Copy(Path("src"), Path("dest"), false));
    const QFileInfo folderLink(Path("dest/folderlink"));
    const QFileInfo fileLink(Path("dest/filelink"));
    EXPECT_TRUE(folderLink.isSymLink());
    // The copied link still names the folder outside; it is neither turned into a real folder nor
    // redirected into dest.
    EXPECT_EQ(folderLink.symLinkTarget(), QFileInfo(Path("outside/big")).absoluteFilePath());
    EXPECT_TRUE(fileLink.isSymLink());
    EXPECT_EQ(Read("dest/plain.txt"), QByteArray("p"));
}
} // namespace
