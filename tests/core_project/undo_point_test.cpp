// Undo points in core: the preview's fit and composition, and a point's five items written together.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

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
