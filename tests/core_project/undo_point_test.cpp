// Undo points in core: the preview's fit and composition, and a point's five items written together.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QImage>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <cstring>
#include <functional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "folder_snapshot.h"

#include "project/CProjectFile.h"
#include "project/CUndoPoint.h"
#include "project_support.h"

using namespace ProjectTest;

namespace undo_point_test
{
constexpr int kBackground = 0x3a5c7e;
const unsigned short kColour[3] = {0x1234, 0x5678, 0x9abc};

std::vector<unsigned short> Uniform(int w, int h)
{
    std::vector<unsigned short> v(size_t(w) * size_t(h) * 3);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = kColour[i % 3];
    return v;
}
} // namespace undo_point_test

using namespace undo_point_test;

// The picture lies fitted and centred; every other pixel is the background colour's bytes as high
// bytes, bit for bit.
TEST(UndoPoint, PreviewFitsCentredOnTheBackground)
{
    struct
    {
        int w, h;
        int sw, sh, x, y;
    } cases[] = {
        {500, 300, 500, 300, 70, 90},  // fits already: not enlarged
        {3000, 2000, 640, 427, 0, 26}, // wide
        {2000, 3000, 320, 480, 160, 0}, // tall
        {640, 480, 640, 480, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        int sw = 0, sh = 0;
        ASSERT_TRUE(CUndoPoint::Fit(c.w, c.h, 640, 480, &sw, &sh));
        EXPECT_EQ(sw, c.sw);
        EXPECT_EQ(sh, c.sh);
        const std::vector<unsigned short> picture = Uniform(c.w, c.h);
        std::vector<unsigned short> out;
        ASSERT_TRUE(CUndoPoint::Compose(picture.data(), c.w, c.h, 640, 480, kBackground, &out));
        ASSERT_EQ(out.size(), size_t(640) * 480 * 3);
        int wrong = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
            {
                const bool inside = x >= c.x && x < c.x + c.sw && y >= c.y && y < c.y + c.sh;
                const unsigned short* px = &out[(size_t(y) * 640 + x) * 3];
                const unsigned short expect[3] = {
                    inside ? kColour[0] : static_cast<unsigned short>(0x3a00),
                    inside ? kColour[1] : static_cast<unsigned short>(0x5c00),
                    inside ? kColour[2] : static_cast<unsigned short>(0x7e00)};
                wrong += px[0] != expect[0] || px[1] != expect[1] || px[2] != expect[2];
            }
        EXPECT_EQ(wrong, 0);
    }
}

// A timeline size without a pixel gives no preview and returns at once; the thumbnail then comes from
// the result itself.
TEST(UndoPoint, NoPreviewWithoutATimelineSize)
{
    int sw = 7, sh = 7;
    EXPECT_FALSE(CUndoPoint::Fit(3000, 2000, 0, 0, &sw, &sh));
    EXPECT_EQ(sw, 0);
    EXPECT_EQ(sh, 0);
    EXPECT_FALSE(CUndoPoint::Fit(3000, 2000, 640, 0, &sw, &sh));
    EXPECT_FALSE(CUndoPoint::Fit(0, 0, 640, 480, &sw, &sh));
    const std::vector<unsigned short> picture = Uniform(300, 100);
    const CUndoPoint::SPictures p = CUndoPoint::MakePictures(picture.data(), 300, 100, 0, 0, kBackground, "t");
    EXPECT_TRUE(p.bValid);
    EXPECT_TRUE(p.vecPreview.empty());
    ASSERT_EQ(p.vecThumbnail.size(), size_t(160) * 120 * 3);
    // 300 x 100 in 160 x 120: 160 x 53 at (0, 33).
    EXPECT_EQ(p.vecThumbnail[(size_t(10) * 160) * 3], 0x3a00);
    EXPECT_EQ(p.vecThumbnail[(size_t(60) * 160 + 80) * 3], kColour[0]);
    // A thin picture keeps a line of one pixel; no result at all leaves the background.
    EXPECT_TRUE(CUndoPoint::Fit(100000, 1, 640, 480, &sw, &sh));
    EXPECT_EQ(sw, 640);
    EXPECT_EQ(sh, 1);
    std::vector<unsigned short> out;
    ASSERT_TRUE(CUndoPoint::Compose(nullptr, 0, 0, 4, 3, kBackground, &out));
    ASSERT_EQ(out.size(), size_t(4 * 3 * 3));
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i], (i % 3 == 0 ? 0x3a00 : i % 3 == 1 ? 0x5c00 : 0x7e00));
}

// A point's time stamp speaks the interface's language (the default locale), not Qt's English text form.
TEST(UndoPoint, TheTimeStampFollowsTheInterfaceLanguage)
{
    const QLocale before;
    const QDateTime when(QDate(2026, 12, 17), QTime(22, 5, 9));
    const struct
    {
        const char* language;
        const char* stamp;
    } cases[] = {{"de_DE", "Do., 17. Dez. 2026 - 22:05:09"},
                 {"fr_FR", "jeu. 17 déc. 2026 - 22:05:09"},
                 {"en_GB", "Thu, 17 Dec 2026 - 22:05:09"}};
    for (const auto& c : cases)
    {
        QLocale::setDefault(QLocale(QLatin1String(c.language)));
        EXPECT_EQ(CUndoPoint::StampText(when), QString::fromUtf8(c.stamp)) << c.language;
    }
    QLocale::setDefault(before);
}

// The project (flagged as undo), its data folder, the preview, the thumbnail and the time stamp
// arrive together; files of a reused folder that the point doesn't write stay.
TEST(UndoPoint, SaveWritesTheFiveItemsInOneCommit)
{
    QTemporaryDir dir;
    MP_UI_SetBufferCompressionMode(1);
    auto series = MakeSeries(3, 40, 48, 32);
    const QString folder = CUndoPoint::Folder(dir.path() + "/", 3);
    EXPECT_EQ(folder, dir.path() + "/temp3");
    QDir().mkpath(folder);
    WriteAll(folder + "/keep.txt", "mine");
    const std::vector<unsigned short> result = Uniform(300, 200);
    const CUndoPoint::SPictures pictures =
        CUndoPoint::MakePictures(result.data(), 300, 200, 266, 199, kBackground, "Tue Dec 15 2026 - 14:00:00");
    ASSERT_TRUE(pictures.bValid);
    ASSERT_EQ(CUndoPoint::Save(folder, WithSeries(*series), pictures), CProjectFile::ESave::Saved);

    EXPECT_TRUE(QSettings(folder + "/undo.lumivexProject", QSettings::IniFormat).value("IsActualProjectUndo").toBool());
    EXPECT_TRUE(QFileInfo(folder + "/undo.lumivexdata/CMap0002.dat").isFile());
    const QImage preview(folder + "/undo.png");
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(preview.size(), QSize(266, 199));
    EXPECT_FALSE(preview.hasAlphaChannel());
    EXPECT_EQ(preview.pixel(0, 0) & 0xffffff, QRgb(kBackground));
    EXPECT_NEAR(qRed(preview.pixel(133, 100)), 0x12, 1);
    EXPECT_NEAR(qGreen(preview.pixel(133, 100)), 0x56, 1);
    EXPECT_NEAR(qBlue(preview.pixel(133, 100)), 0x9a, 1);
    const QByteArray thumb = ReadAll(folder + "/undo.dat");
    ASSERT_EQ(thumb.size(), 115200);
    EXPECT_EQ(std::memcmp(thumb.constData(), pictures.vecThumbnail.data(), 115200), 0);
    EXPECT_EQ(QSettings(folder + "/datetime.ini", QSettings::IniFormat).value("datetime").toString(),
              QStringLiteral("Tue Dec 15 2026 - 14:00:00"));
    EXPECT_EQ(ReadAll(folder + "/keep.txt"), QByteArray("mine"));
    EXPECT_TRUE(QDir(folder).entryList({"*.part*", "*.old", "*.commit", ".undo*"}, QDir::AllEntries | QDir::Hidden).isEmpty());

    // A point without pictures (nothing could be allocated) takes the older point's pictures away.
    ASSERT_EQ(CUndoPoint::Save(folder, WithSeries(*series), CUndoPoint::SPictures()), CProjectFile::ESave::Saved);
    EXPECT_FALSE(QFile::exists(folder + "/undo.png"));
    EXPECT_FALSE(QFile::exists(folder + "/undo.dat"));
    EXPECT_FALSE(QFile::exists(folder + "/datetime.ini"));
    EXPECT_TRUE(QFile::exists(folder + "/undo.lumivexProject"));
    MP_UI_SetBufferCompressionMode(0);
}

// A save whose commit fails leaves the older point of the folder whole, pictures included.
TEST(UndoPoint, FailedSaveKeepsTheOlderPoint)
{
    QTemporaryDir dir;
    const QString folder = CUndoPoint::Folder(dir.path(), 0);
    const std::vector<unsigned short> a = Uniform(64, 48);
    {
        auto series = MakeSeries(2, 1, 24, 16);
        ASSERT_EQ(CUndoPoint::Save(folder, WithSeries(*series), CUndoPoint::MakePictures(a.data(), 64, 48, 64, 48, 0, "old")),
                  CProjectFile::ESave::Saved);
    }
    const QByteArray oldThumb = ReadAll(folder + "/undo.dat");
    const QByteArray oldPreview = ReadAll(folder + "/undo.png");
    auto series = MakeSeries(2, 9, 24, 16);
    // The journal can't be marked: a folder stands where its temporary goes.
    QDir().mkpath(CProjectCommit::Temporary(CProjectCommit::JournalPath(CUndoPoint::ProjectPath(folder))) + "/x");
    EXPECT_NE(CUndoPoint::Save(folder, WithSeries(*series), CUndoPoint::MakePictures(nullptr, 0, 0, 64, 48, 0xffffff, "new")),
              CProjectFile::ESave::Saved);
    QDir(CProjectCommit::Temporary(CProjectCommit::JournalPath(CUndoPoint::ProjectPath(folder)))).removeRecursively();
    EXPECT_TRUE(CUndoPoint::Recover(folder));
    EXPECT_EQ(ReadAll(folder + "/undo.dat"), oldThumb);
    EXPECT_EQ(ReadAll(folder + "/undo.png"), oldPreview);
    EXPECT_EQ(QSettings(folder + "/datetime.ini", QSettings::IniFormat).value("datetime").toString(), "old");
    EXPECT_TRUE(QDir(folder).entryList({"*.part*", "*.old", "*.commit", ".undo*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

namespace undo_point_test
{
using TestSupport::FolderSnapshot;

bool Link(const QString& target, const QString& at)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()) == 0;
}
} // namespace undo_point_test

// A link, a file or a FIFO at a point's name is refused with a message naming it: nothing is written
// where a link leads (a user's file of the point's name stays), nothing replaces what stands there,
// and recovering the point reads nothing through the link.
TEST(UndoPoint, APointsFolderIsNeverReachedThroughALink)
{
    QTemporaryDir dir;
    const QString user = dir.filePath("user"), outside = dir.filePath("outside");
    ASSERT_TRUE(QDir().mkpath(user) && QDir().mkpath(outside + "/undo.lumivexdata"));
    WriteAll(outside + "/undo.lumivexProject", "the user's own file");
    WriteAll(outside + "/undo.lumivexProject.commit", "halvero-commit 1\nR undo.lumivexProject\nend 1\n");
    const QMap<QString, QByteArray> before = FolderSnapshot(outside);
    auto series = MakeSeries(2, 5, 24, 16);
    const std::vector<unsigned short> result = Uniform(64, 48);
    const CUndoPoint::SPictures pictures = CUndoPoint::MakePictures(result.data(), 64, 48, 64, 48, 0, "now");
    struct
    {
        const char* name;
        std::function<bool(const QString&)> make;
        const char* told;
    } cases[] = {
        {"link to a folder", [&](const QString& at) { return Link(outside, at); }, "symbolischer Verweis"},
        {"dangling link", [&](const QString& at) { return Link(outside + "/none", at); }, "symbolischer Verweis"},
        {"file", [&](const QString& at) { WriteAll(at, "kept"); return true; }, "kein Ordner"},
        {"FIFO", [&](const QString& at) { return ::mkfifo(QFile::encodeName(at).constData(), 0600) == 0; }, "kein Ordner"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString folder = CUndoPoint::Folder(user, 0);
        ASSERT_TRUE(c.make(folder));
        const QMap<QString, QByteArray> mine = FolderSnapshot(user);
        QString failed, problem;
        EXPECT_EQ(CUndoPoint::Save(folder, WithSeries(*series), pictures, &failed, &problem),
                  CProjectFile::ESave::NotWritable);
        EXPECT_EQ(failed, folder);
        EXPECT_TRUE(problem.contains(c.told) && problem.contains("temp0")) << problem.toStdString();
        EXPECT_FALSE(CUndoPoint::Recover(folder));
        EXPECT_EQ(FolderSnapshot(outside), before);
        EXPECT_EQ(FolderSnapshot(user), mine);
        ASSERT_TRUE(QFile::remove(folder));
    }
    // A point's folder that is missing is made; a folder is used as it is.
    EXPECT_TRUE(CUndoPoint::Recover(CUndoPoint::Folder(user, 1)));
    EXPECT_EQ(CUndoPoint::Save(CUndoPoint::Folder(user, 1), WithSeries(*series), pictures), CProjectFile::ESave::Saved);
    EXPECT_TRUE(QFileInfo(CUndoPoint::Folder(user, 1) + "/undo.dat").isFile());
}

// The point's folder swapped for a link to another folder while the point is written: everything
// goes on into the folder that was opened, under whatever name it has now, and nothing, not even a
// temporary, lands where the link leads.
TEST(UndoPoint, AFolderSwappedForALinkWhileSavingLeadsNowhereElse)
{
    QTemporaryDir dir;
    const QString user = dir.filePath("user"), outside = dir.filePath("outside");
    ASSERT_TRUE(QDir().mkpath(user) && QDir().mkpath(outside));
    WriteAll(outside + "/undo.png", "the user's picture");
    const QMap<QString, QByteArray> before = FolderSnapshot(outside);
    const QString folder = CUndoPoint::Folder(user, 2);
    const QString moved = user + "/moved";
    std::atomic<int> operations{0};
    std::atomic<bool> swapped{false};
    CProjectCommit::sm_fileOperationHook = [&] {
        // At the save's first file operation, after the folder was opened.
        if (operations++ == 0)
            swapped = QDir().rename(folder, moved) && Link(outside, folder);
    };
    auto series = MakeSeries(2, 6, 24, 16);
    const std::vector<unsigned short> result = Uniform(64, 48);
    const CProjectFile::ESave saved = CUndoPoint::Save(folder, WithSeries(*series),
                                                       CUndoPoint::MakePictures(result.data(), 64, 48, 64, 48, 0, "now"));
    CProjectCommit::sm_fileOperationHook = nullptr;
    ASSERT_TRUE(swapped);
    EXPECT_EQ(saved, CProjectFile::ESave::Saved);
    EXPECT_EQ(FolderSnapshot(outside), before);
    EXPECT_TRUE(QFileInfo(moved + "/undo.lumivexProject").isFile());
    EXPECT_TRUE(QFileInfo(moved + "/undo.lumivexdata/CMap0001.dat").isFile());
    EXPECT_EQ(ReadAll(moved + "/undo.dat").size(), 115200);
    CExposureSeries* loaded = nullptr;
    EXPECT_TRUE(CProjectFile::Load(moved + "/undo.lumivexProject", &loaded));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(DataOf(*loaded) == DataOf(*series));
    delete loaded;
}
