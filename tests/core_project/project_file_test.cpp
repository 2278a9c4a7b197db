/*
 * Tests saving, checking and loading a project, which is a project file plus a data folder beside
 * it, on real files in a temporary folder. A test saves a series built from a seed, alters the
 * files directly where it needs damage or a half-done save, and then looks at what Check and Load
 * make of them. Check is not a pure reader: it first finishes or clears an interrupted save, so it
 * can change files. The compression mode and the file operation hook are process-wide settings
 * made outside the save request, so they outlast the call they were set for.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>

#include "fresh_ini.h"
#include "project/CProjectFile.h"
#include "host/IHostServices.h"
#include "project/IProject.h"
#include "MP_calc.h"
#include "project_support.h"

using namespace ProjectTest;

namespace project_file_test
{
// Works on the base fixture's path (the project file), data (its data folder) and dir (the folder
// around them). Saving again on the same path replaces the earlier project, which several tests
// use to get back to a whole one.
class ProjectFile : public ProjectFolderTest
{
protected:
    // The series' data after saving (the compressed form's transform is not bit-exact) in *held.
    CProjectFile::ESave SaveSeries(int n, int seed, const CProjectFile::SSave& request = {}, SData* held = nullptr)
    {
        auto s = MakeSeries(n, seed);
        const CProjectFile::ESave r = CProjectFile::Save(path, WithSeries(*s, request));
        // Read only after the save, since the save may have changed the series' data; a copy taken
        // earlier could differ from what a load returns.
        if (held)
            *held = DataOf(*s);
        return r;
    }
    // Every file below the folder with its bytes.
    QMap<QString, QByteArray> Snapshot() const
    {
        // Keyed by path relative to the folder, so two snapshots are equal only when the same
        // files hold the same bytes. Folders without files do not show up.
        QMap<QString, QByteArray> m;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
        {
            const QString f = it.next();
            m.insert(QDir(dir.path()).relativeFilePath(f), ReadAll(f));
        }
        return m;
    }
};
} // namespace project_file_test

using namespace project_file_test;

TEST(ProjectNames, ExtensionAndDataFolder)
{
    EXPECT_EQ(CProjectFile::WithExtension("/a/Work"), QString("/a/Work.lumivexProject"));
    EXPECT_EQ(CProjectFile::WithExtension("/a/Work.lumivexProject"), QString("/a/Work.lumivexProject"));
    // The extension is matched by case, so the upper-case form counts as part of the name and gets
    // the real extension added.
    EXPECT_EQ(CProjectFile::WithExtension("/a/Work.LUMIVEXPROJECT"), QString("/a/Work.LUMIVEXPROJECT.lumivexProject"));
    // Only the project extension is replaced; the earlier dot in "My.Work" belongs to the name.
    EXPECT_EQ(CProjectFile::DataFolderOf("/a/My.Work.lumivexProject"), QString("/a/My.Work.lumivexdata"));
    EXPECT_EQ(CProjectFile::DataFolderOf("/a/Work"), QString("/a/Work.lumivexdata"));
}

TEST_F(ProjectFile, RoundTripOfThreeExposuresRawAndCompressed)
{
    for (int compress : {0, 1})
    {
        MP_UI_SetBufferCompressionMode(compress);
        CProjectFile::SSave request;
        request.bPostProcessing = true;
        SData want;
        // The seed is 1 for the raw run and 11 for the compressed one, so files left over from the
        // first run cannot pass for the second's.
        ASSERT_EQ(SaveSeries(3, 10 * compress + 1, request, &want), CProjectFile::ESave::Saved);
        EXPECT_FALSE(QFile::exists(CProjectCommit::JournalPath(path)));
        EXPECT_TRUE(QDir(data).entryList({"*.part"}, QDir::AllEntries).isEmpty());
        {
            const CFreshIni s(path);
            EXPECT_EQ(s->value("Version").toInt(), 300);
            EXPECT_EQ(s->value("SaveMode").toInt(), 8);
            EXPECT_EQ(s->value("IsActualProjectUndo").toBool(), false);
            EXPECT_EQ(s->value("PostProcessing").toBool(), true);
        }
        const CProjectFile::SCheck c = CProjectFile::Check(path);
        ASSERT_EQ(c.eResult, CProjectFile::ECheck::Ok) << c.strProblem.toStdString();
        EXPECT_EQ(c.iSaveMode, 8);
        EXPECT_TRUE(c.bPostProcessing);
        CExposureSeries* loaded = nullptr;
        EXPECT_TRUE(CProjectFile::Load(path, &loaded));
        // The caller owns the series that Load hands back, so it is held here before an assertion
        // can leave the test.
        std::unique_ptr<CExposureSeries> keep(loaded);
        ASSERT_EQ(loaded->m_vecExposures.size(), 3);
        const SData got = DataOf(*loaded);
        EXPECT_TRUE(got.images == want.images) << compress;
        EXPECT_TRUE(got.maps == want.maps) << compress;
    }
}

// A load that hands no series back loads the project all the same, whole or not, and keeps nothing of
// it (under the sanitizers the leak check after the tests finds a series left behind).
TEST_F(ProjectFile, ALoadThatHandsNoSeriesBackKeepsNone)
{
    ASSERT_EQ(SaveSeries(2, 6), CProjectFile::ESave::Saved);
    EXPECT_TRUE(CProjectFile::Load(path, nullptr));
    const QByteArray map = ReadAll(data + "/CMap0001.dat");
    // Makes sure that keeping 10 bytes below really cuts the map short.
    ASSERT_GT(map.size(), 20);
    WriteAll(data + "/CMap0001.dat", map.left(10));
    HeadlessHostServices()->Clear();
    EXPECT_FALSE(CProjectFile::Load(path, nullptr));
}

// Damaged projects are refused by the checks, which leave every file as it was.
TEST_F(ProjectFile, DamagedProjectsAreRefusedBeforeAnythingIsLoaded)
{
    ASSERT_EQ(SaveSeries(2, 3), CProjectFile::ESave::Saved);
    const QByteArray good = ReadAll(path);
    const QByteArray map = ReadAll(data + "/CMap0001.dat");
    using E = CProjectFile::ECheck;
    struct
    {
        const char* name;
        std::function<void()> damage;
        // The result Check must give, and below it the path it must blame: the project file, one
        // map or the data folder.
        E expected;
        QString file;
    } cases[] = {
        {"cut mid-group", [&] { WriteAll(path, good.left(good.indexOf("[Exposure0001]") + 40)); }, E::Damaged, path},
        {"binary garbage", [&] {
             QByteArray g;
             // 7919 leaves 239 modulo 256, so the bytes run 0, 239, 222 and so on. As 239 is odd,
             // all 256 values turn up, zero bytes and line ends among them.
             for (int i = 0; i < 3000; ++i)
                 g += char((i * 7919) & 0xFF);
             g += '\n';
             WriteAll(path, g);
         }, E::Damaged, path},
        {"map missing", [&] { QFile::remove(data + "/CMap0001.dat"); }, E::Damaged, data + "/CMap0001.dat"},
        {"map short", [&] { WriteAll(data + "/CMap0001.dat", map.left(map.size() - 2)); }, E::Damaged,
         data + "/CMap0001.dat"},
        {"weight map missing", [&] { QFile::remove(data + "/MWMap0000.dat"); }, E::Damaged, data + "/MWMap0000.dat"},
        {"size 0", [&] { WriteAll(path, QByteArray(good).replace("Size=2", "Size=0")); }, E::Damaged, path},
        {"size absent", [&] { WriteAll(path, QByteArray(good).replace("Size=2\n", "")); }, E::Damaged, path},
        {"huge width", [&] { WriteAll(path, QByteArray(good).replace("\nWidth=24", "\nWidth=240000000")); }, E::Damaged,
         path},
        {"version 301", [&] { WriteAll(path, QByteArray(good).replace("Version=300", "Version=301")); },
         E::Incompatible, path},
        {"no data folder", [&] { QDir(data).removeRecursively(); }, E::Incomplete, data},
        {"no project file", [&] { QFile::remove(path); }, E::Incomplete, path},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from a whole project again, so this save must also succeed over what
        // the case before damaged or removed.
        ASSERT_EQ(SaveSeries(2, 3), CProjectFile::ESave::Saved);
        c.damage();
        // Taken after the damage, so the comparison at the end shows only what Check itself
        // changed.
        const QMap<QString, QByteArray> before = Snapshot();
        const CProjectFile::SCheck result = CProjectFile::Check(path);
        EXPECT_EQ(result.eResult, c.expected);
        EXPECT_EQ(result.strFile, c.file);
        if (c.expected == E::Damaged)
        {
            EXPECT_FALSE(result.strProblem.isEmpty());
        }
        EXPECT_TRUE(Snapshot() == before);
    }
    // Version 300 and no Version at all load.
    ASSERT_EQ(SaveSeries(2, 3), CProjectFile::ESave::Saved);
    EXPECT_EQ(CProjectFile::Check(path).eResult, E::Ok);
    // Without the two lines the file counts as version 0 with save mode 3, and is still accepted.
    WriteAll(path, ReadAll(path).replace("Version=300\n", "").replace("SaveMode=8\n", ""));
    const CProjectFile::SCheck old = CProjectFile::Check(path);
    EXPECT_EQ(old.eResult, E::Ok);
    EXPECT_EQ(old.iVersion, 0);
    EXPECT_EQ(old.iSaveMode, 3);
}

// A compressed map whose stream is corrupt behind a right length head is refused by the open check,
// naming the map; the load tells of it.
TEST_F(ProjectFile, CorruptCompressedStreamMakesTheLoadIncomplete)
{
    MP_UI_SetBufferCompressionMode(1);
    ASSERT_EQ(SaveSeries(2, 5), CProjectFile::ESave::Saved);
    QByteArray map = ReadAll(data + "/MWMap0001.dat");
    ASSERT_GT(map.size(), 20);
    // The first 8 bytes and the file's size stay as saved, so a look at the lengths alone finds
    // nothing wrong; the stream has to be unpacked to notice.
    for (int i = 8; i < map.size(); ++i)
        map[i] = char(0x5A);
    WriteAll(data + "/MWMap0001.dat", map);
    const CProjectFile::SCheck check = CProjectFile::Check(path);
    EXPECT_EQ(check.eResult, CProjectFile::ECheck::Damaged);
    EXPECT_EQ(check.strFile, data + "/MWMap0001.dat");
    // Drops what the host has gathered so far, so that the message looked up at the end comes from
    // the load and not from the check.
    HeadlessHostServices()->Clear();
    CExposureSeries* loaded = nullptr;
    EXPECT_FALSE(CProjectFile::Load(path, &loaded));
    // A load that returns false may still have handed back a series, which is the caller's to
    // free; deleting null does nothing.
    delete loaded;
    EXPECT_EQ(SeriesTest::LevelOf("MWMap0001.dat"), 2);
}

// A failed save leaves the earlier project byte for byte and no temporary file behind.
TEST_F(ProjectFile, FailedSavesKeepTheEarlierProject)
{
    ASSERT_EQ(SaveSeries(2, 1), CProjectFile::ESave::Saved);
    const QMap<QString, QByteArray> before = Snapshot();

    // The data folder cannot be created: a file stands in its place.
    const QString other = dir.filePath("Other.lumivexProject");
    QFile::copy(path, other);
    WriteAll(dir.filePath("Other.lumivexdata"), "in the way");
    const QByteArray otherBytes = ReadAll(other);
    {
        auto s = MakeSeries(2, 50);
        QString failed;
        EXPECT_EQ(CProjectFile::Save(other, WithSeries(*s), &failed), CProjectFile::ESave::NoDataFolder);
        // The path reported is the folder in which the data folder was to be made, not the data
        // folder itself.
        EXPECT_EQ(failed, dir.path());
    }
    EXPECT_EQ(ReadAll(other), otherBytes);
    // Both files came after the first snapshot, so they must go before the comparison at the end.
    QFile::remove(other);
    QFile::remove(dir.filePath("Other.lumivexdata"));

    // A data file cannot be written: a folder appears at its temporary name once the save began.
    CProjectCommit::sm_fileOperationHook = [this] { QDir().mkpath(data + "/CMap0001.dat.part/x"); };
    {
        auto s = MakeSeries(2, 60);
        EXPECT_EQ(CProjectFile::Save(path, WithSeries(*s)), CProjectFile::ESave::Incomplete);
    }
    // The hook is static and captures this fixture, so it must not outlive the test.
    CProjectCommit::sm_fileOperationHook = nullptr;
    QDir(data + "/CMap0001.dat.part").removeRecursively();
    EXPECT_TRUE(Snapshot() == before);
}

// A marked commit is completed by the next open; an unmarked one is cleared.
TEST_F(ProjectFile, InterruptedCommitsAreCompletedOrCleared)
{
    ASSERT_EQ(SaveSeries(2, 1), CProjectFile::ESave::Saved);
    const QByteArray oldMap = ReadAll(data + "/CMap0000.dat");
    const QByteArray oldProject = ReadAll(path);

    // Unmarked: temporary files without a journal go.
    WriteAll(data + "/CMap0000.dat.part", "new");
    WriteAll(path + ".part", "new");
    // Check does the clearing before it judges the project, so the result is already that of the
    // cleaned folder.
    EXPECT_EQ(CProjectFile::Check(path).eResult, CProjectFile::ECheck::Ok);
    EXPECT_FALSE(QFile::exists(data + "/CMap0000.dat.part"));
    EXPECT_FALSE(QFile::exists(path + ".part"));
    EXPECT_EQ(ReadAll(data + "/CMap0000.dat"), oldMap);

    // Marked: the renames of the journal are carried out, whatever was done of them already.
    WriteAll(data + "/CMap0000.dat.part", ReadAll(data + "/CMap0001.dat"));
    // The added group, like the other map's bytes above, makes a carried-out rename visible in the
    // content.
    WriteAll(path + ".part", oldProject + "\n[Marker]\nx=1\n");
    // R puts the ".part" file in place of the named one and D removes the named one; names are
    // relative to the project's folder, with "%2F" for the slash. MWMap0000.dat has no ".part"
    // file here and so stands for a rename already done. The last line counts the entries, three R
    // and one D, which makes 4.
    WriteAll(CProjectCommit::JournalPath(path),
             "halvero-commit 1\nR Work.lumivexdata%2FCMap0000.dat\nR Work.lumivexdata%2FMWMap0000.dat\n"
             "D Work.lumivexdata%2Fgone.dat\nR Work.lumivexProject\nend 4\n");
    WriteAll(data + "/gone.dat", "x");
    EXPECT_EQ(CProjectFile::Check(path).eResult, CProjectFile::ECheck::Ok);
    EXPECT_EQ(ReadAll(data + "/CMap0000.dat"), ReadAll(data + "/CMap0001.dat"));
    EXPECT_TRUE(ReadAll(path).contains("[Marker]"));
    EXPECT_FALSE(QFile::exists(data + "/gone.dat"));
    EXPECT_FALSE(QFile::exists(CProjectCommit::JournalPath(path)));

    // A journal naming paths outside the project is not followed: it stays, and so does the project.
    WriteAll(dir.filePath("outside.txt"), "keep");
    // The header and the count of 2 are right, so the refusal is due to the paths: one climbs out
    // with "..", the other is absolute.
    WriteAll(CProjectCommit::JournalPath(path), "halvero-commit 1\nD ..%2Foutside.txt\nD %2Ftmp%2Fx\nend 2\n");
    EXPECT_EQ(CProjectFile::Check(path).eResult, CProjectFile::ECheck::Damaged);
    EXPECT_EQ(ReadAll(dir.filePath("outside.txt")), QByteArray("keep"));
    EXPECT_TRUE(QFile::exists(CProjectCommit::JournalPath(path)));
}

// A level of n stands for the copies temp0 to temp-n, so level 2 takes three folders. A later save
// with a lower level also removes the copies above it.
TEST_F(ProjectFile, UndoCopiesFollowTheLevelAndStayWithTheSwitchOff)
{
    const QString undo = dir.filePath("user");
    for (int i = 0; i < 3; ++i)
    {
        QDir().mkpath(undo + QString("/temp%1").arg(i));
        // Each copy gets its own letter, "a", "b" or "c", so a copy put under the wrong number
        // would show.
        WriteAll(undo + QString("/temp%1/undo.dat").arg(i), QByteArray(10, char('a' + i)));
    }
    CProjectFile::SSave request;
    request.bSaveTimeline = true;
    request.strUndoFolder = undo;
    request.iUndoLevel = 2;
    ASSERT_EQ(SaveSeries(1, 1, request), CProjectFile::ESave::Saved);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadAll(data + QString("/temp%1/undo.dat").arg(i)), QByteArray(10, char('a' + i)));
    EXPECT_EQ(FreshIniValue(data + "/timeline.ini", "undolevel").toInt(), 2);
    EXPECT_EQ(CProjectFile::TimelineLevel(data), 2);

    // Stands behind a gap, as there is no temp3. Going down to level 0 removes temp1 and temp2,
    // while temp0 and this folder stay.
    QDir().mkpath(data + "/temp4");
    request.iUndoLevel = 0;
    ASSERT_EQ(SaveSeries(1, 1, request), CProjectFile::ESave::Saved);
    EXPECT_TRUE(QFileInfo(data + "/temp0").isDir());
    EXPECT_FALSE(QFileInfo(data + "/temp1").exists());
    EXPECT_FALSE(QFileInfo(data + "/temp2").exists());
    EXPECT_TRUE(QFileInfo(data + "/temp4").isDir());
    EXPECT_EQ(FreshIniValue(data + "/timeline.ini", "undolevel").toInt(), 0);

    // With the switch off earlier copies and "timeline.ini" stay.
    request.bSaveTimeline = false;
    ASSERT_EQ(SaveSeries(1, 1, request), CProjectFile::ESave::Saved);
    EXPECT_TRUE(QFileInfo(data + "/temp0/undo.dat").isFile());
    EXPECT_TRUE(QFile::exists(data + "/timeline.ini"));
}

// "undolevel" sizes loops: it is held to the consecutive copies present.
TEST_F(ProjectFile, TimelineLevelIsHeldToTheCopiesPresent)
{
    // The unbroken run is temp0 and temp1, so the highest level possible is 1; temp3 lies behind
    // the gap and does not count.
    QDir().mkpath(data + "/temp0");
    QDir().mkpath(data + "/temp1");
    QDir().mkpath(data + "/temp3");
    // Starts as true so that the call has to set it to false; there is no "timeline.ini" yet.
    bool has = true;
    EXPECT_EQ(CProjectFile::TimelineLevel(data, &has), -1);
    EXPECT_FALSE(has);
    struct
    {
        const char* value;
        // The level expected: 2000000000 is cut to 1, -7 becomes -1, and text that is no number or
        // a missing key gives 0.
        int level;
    } cases[] = {{"2000000000", 1}, {"1", 1}, {"0", 0}, {"-7", -1}, {"x", 0}, {nullptr, 0}};
    for (const auto& c : cases)
    {
        {
            // Through the settings class, whose cache would not see a rewrite of the same length.
            QSettings t(data + "/timeline.ini", QSettings::IniFormat);
            t.clear();
            // Keeps the file from being empty in the case without "undolevel", so that it tests a
            // missing key and not a missing file.
            t.setValue("other", 1);
            if (c.value)
                t.setValue("undolevel", QString::fromLatin1(c.value));
        }
        // Read only after the block above has closed, because the settings object writes its file
        // at the latest when it is destroyed.
        EXPECT_EQ(CProjectFile::TimelineLevel(data, &has), c.level) << (c.value ? c.value : "none");
        EXPECT_TRUE(has);
    }
}
