// Every row of the extension table, read back by ImageMagick, exiftool and pfstools: depth, pixels
// with the mark at the top left, compression and interlace by the options, progress and messages.
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdlib>

#include "io/CResultWriter.h"
#include "MP_calc.h"
#include "writer_support.h"
#include "settings/CDocumentSettings.h"

using namespace WriterTest;

namespace
{
// Pairs the name asked for with the name that lands on disk. They differ only for
// pseudo-extensions such as .pn8, which selects 8-bit output yet must end in .png.
struct SIntegerCase
{
    const char* target;
    const char* disk;
    int depth;
    int tolerance; // in 16-bit steps
};

QStringList MessageTexts(const CRecordingHost& host)
{
    QStringList out;
    for (const SProgressPost& p : host.Posts())
        if (p.eKind == SProgressPost::Message)
            out << p.strText;
    return out;
}
} // namespace

TEST_F(CWriterTest, IntegerRowsReadBackUprightWithTheirDepth)
{
    const SIntegerCase cases[] = {
        {"a.tif", "a.tif", 8, 0},     {"b.pn8", "b.png", 8, 0},  {"c.jpg", "c.jpg", 8, 16 * 257},
        {"d.tiff", "d.tiff", 16, 0},  {"e.png", "e.png", 16, 0}, {"f.ppm", "f.ppm", 16, 0},
        {"g.jp2", "g.jp2", 16, 1024},
    };
    for (const SIntegerCase& c : cases)
    {
        SCOPED_TRACE(c.target);
        ASSERT_TRUE(CResultWriter::SaveImageFile(Path(c.target), m_image.data(), 100, false, kWidth, kHeight,
                                                 QString()));
        // Bites only where the two names differ, so b.pn8 must not be left on disk; for the other
        // rows the second half is false and the check passes.
        EXPECT_FALSE(QFile::exists(Path(c.target)) && QString(c.target) != QString(c.disk));
        EXPECT_EQ(Identify(Path(c.disk), QStringLiteral("%z")), QString::number(c.depth));
        const SPixels px = ReadWithMagick(Path(c.disk));
        ASSERT_EQ(px.width, kWidth);
        ASSERT_EQ(px.height, kHeight);
        for (int c3 = 0; c3 < 3; ++c3)
        {
            // 8-bit rows keep the high byte (0x01FF -> 1, 0xFFFF -> 255), which reads back as byte * 257.
            const int mark = c.depth == 8 ? (kMark[c3] >> 8) * 257 : kMark[c3];
            const int back = c.depth == 8 ? (kBackground[c3] >> 8) * 257 : kBackground[c3];
            // The mark covers (0, 0) and (7, 7) while the other three corners hold background. A
            // picture flipped top to bottom would show the mark at the bottom left, a mirrored one
            // at the top right, so either mistake fails a corner check.
            EXPECT_NEAR(px.at(0, 0, c3), mark, c.tolerance);
            EXPECT_NEAR(px.at(7, 7, c3), mark, c.tolerance);
            EXPECT_NEAR(px.at(kWidth - 1, kHeight - 1, c3), back, c.tolerance);
            EXPECT_NEAR(px.at(0, kHeight - 1, c3), back, c.tolerance);
            EXPECT_NEAR(px.at(kWidth - 1, 0, c3), back, c.tolerance);
        }
    }
    // The PPM keeps the full 16-bit range.
    QFile ppm(Path("f.ppm"));
    ASSERT_TRUE(ppm.open(QIODevice::ReadOnly));
    // The header is 15 bytes, so 16 are enough to hold it whole. The 64 and 48 are written out and
    // have to change together with kWidth and kHeight.
    EXPECT_TRUE(ppm.read(16).startsWith("P6\n64 48\n65535\n"));
}

TEST_F(CWriterTest, FloatRowsHoldTheGammaLinearValuesUpright)
{
    struct SCase
    {
        const char* target;
        const char* disk;
        // Absolute error on the 0 to 1 scale. In the .hdr row an 8-bit mantissa beside 1.0 moves
        // in steps of 2 / 256 = 0.0078, which 0.01 just covers.
        float tolerance;
    };
    // RGBE shares one exponent per pixel: the small channel beside 1.0 keeps little precision.
    const SCase cases[] = {{"a.hdr", "a.hdr", 0.01f},
                           {"b.exr", "b.exr", 0.001f},
                           {"c.tif32", "c.tif", 1e-5f},
                           {"d.pfm", "d.pfm", 1e-5f}};
    // Full scale gives 1.0 and 0x01FF gives (511 / 65535)^2.2, about 2.3e-5. The files must
    // therefore hold linear values, not the gamma-coded samples passed in.
    auto expected = [](uint16_t v) { return std::pow(v / 65535.0f, 2.2f); };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.target);
        m_host.Clear();
        DocumentSettings()->SetRawDev(SRawDevSettings());
        ASSERT_TRUE(CResultWriter::SaveImageFile(Path(c.target), m_image.data(), 100, false, kWidth, kHeight,
                                                 QString()));
        const SFloatPixels px = ReadWithPfs(Path(c.disk));
        ASSERT_EQ(px.width, kWidth);
        ASSERT_EQ(px.height, kHeight);
        for (int c3 = 0; c3 < 3; ++c3)
        {
            EXPECT_NEAR(px.at(0, 0, c3), expected(kMark[c3]), c.tolerance);
            EXPECT_NEAR(px.at(kWidth - 1, kHeight - 1, c3), expected(kBackground[c3]), c.tolerance);
            EXPECT_NEAR(px.at(0, kHeight - 1, c3), expected(kBackground[c3]), c.tolerance);
        }
        // Checks against a number worked out apart from the lambda: 0.5^2.2 is 0.2176, so the
        // background's third channel sits near half scale. The extra 1e-4 allows for the
        // constant's four digits, which are coarser than the 1e-5 of the 32-bit rows.
        EXPECT_NEAR(px.at(63, 47, 2), 0.2176f, c.tolerance + 1e-4f);
        // The limit is 1e-5 for every format, RGBE too, so this channel of the mark must come back
        // as practically zero; even 0x01FF, at 2.3e-5, would be too much.
        EXPECT_NEAR(px.at(5, 5, 1), 0.0f, 1e-5f);
        // No progress while floats convert: the row message and the success only.
        for (const SProgressPost& p : m_host.Posts())
            EXPECT_EQ(p.eKind, SProgressPost::Message);
    }
    EXPECT_EQ(Exif(Path("b.exr"), QStringLiteral("Compression")), QStringLiteral("None"));
    EXPECT_TRUE(Exif(Path("b.exr"), QStringLiteral("Channels")).contains(QStringLiteral("half")));
    EXPECT_EQ(Identify(Path("c.tif"), QStringLiteral("%z")), QStringLiteral("32"));
}

TEST_F(CWriterTest, TiffCompressionFollowsTheOptionsForIntegerAndFloatRows)
{
    // Index -> TIFF compression code (none, PackBits, deflate, LZW); an index outside takes the
    // library's default (LZW for colour pictures).
    const struct
    {
        int index;
        int code;
    } cases[] = {{0, 1}, {1, 32773}, {2, 32946}, {3, 5}};
    for (const auto& c : cases)
    {
        for (const char* ext : {".tif", ".tiff", ".tif32"})
        {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.index).arg(ext).toStdString());
            ChangeFileFormat([&](SFileFormatOptions& o) { o.iTiffCompressionIndex = c.index; });
            // For index 0 the names are t0.tif, t0.tiff and t0.tif32. The last lands on t0.tif and
            // replaces the first, which does no harm because each file is checked before the next
            // is saved.
            const QString target = Path(QStringLiteral("t%1%2").arg(c.index).arg(ext));
            ASSERT_TRUE(
                CResultWriter::SaveImageFile(target, m_image.data(), 100, false, kWidth, kHeight, QString()));
            const QString disk = CResultWriter::DiskPath(target, CResultWriter::FindRow(target));
            EXPECT_EQ(Exif(disk, QStringLiteral("Compression"), true), QString::number(c.code));
        }
    }
}

TEST_F(CWriterTest, PngInterlaceAndPreviewGenerationOverride)
{
    ChangeFileFormat([&](SFileFormatOptions& o) { o.bPngInterlaced = true; });
    ASSERT_TRUE(
        CResultWriter::SaveImageFile(Path("i.png"), m_image.data(), 100, false, kWidth, kHeight, QString()));
    ASSERT_TRUE(
        CResultWriter::SaveImageFile(Path("i8.pn8"), m_image.data(), 100, false, kWidth, kHeight, QString()));
    EXPECT_EQ(Exif(Path("i.png"), QStringLiteral("Interlace"), true), QStringLiteral("1"));
    EXPECT_EQ(Exif(Path("i8.png"), QStringLiteral("Interlace"), true), QStringLiteral("1"));
    ChangeFileFormat([&](SFileFormatOptions& o) { o.bPngInterlaced = false; });
    ASSERT_TRUE(
        CResultWriter::SaveImageFile(Path("n.png"), m_image.data(), 100, false, kWidth, kHeight, QString()));
    EXPECT_EQ(Exif(Path("n.png"), QStringLiteral("Interlace"), true), QStringLiteral("0"));

    // While preview variants are rendered, 8-bit PNGs go uncompressed and not interlaced, whatever the
    // options say; the 16-bit row keeps the options.
    ChangeFileFormat([&](SFileFormatOptions& o) { o.bPngInterlaced = true; });
    ChangeFileFormat([&](SFileFormatOptions& o) { o.iPngCompressionIndex = 3; });
    MP_UI_SetShowPreviewGenerationMode(2);
    // The preview mode outlives this test unless it is put back. Both results are therefore kept
    // in variables and asserted after the reset to 0, because a failing ASSERT would leave the
    // function with the mode still on.
    const bool ok8 =
        CResultWriter::SaveImageFile(Path("p.pn8"), m_image.data(), 100, false, kWidth, kHeight, QString());
    const bool ok16 =
        CResultWriter::SaveImageFile(Path("p16.png"), m_image.data(), 100, false, kWidth, kHeight, QString());
    MP_UI_SetShowPreviewGenerationMode(0);
    ASSERT_TRUE(ok8 && ok16);
    EXPECT_EQ(Exif(Path("p.png"), QStringLiteral("Interlace"), true), QStringLiteral("0"));
    EXPECT_EQ(Exif(Path("p16.png"), QStringLiteral("Interlace"), true), QStringLiteral("1"));
    // Same options as p.pn8 with the mode off again, so the sizes of p.png and q.png differ
    // through the preview mode alone.
    ASSERT_TRUE(
        CResultWriter::SaveImageFile(Path("q.pn8"), m_image.data(), 100, false, kWidth, kHeight, QString()));
    // Stored blocks hold every byte of the 64 x 48 x 3 picture; compressed, the flat fixture is tiny.
    EXPECT_GT(QFileInfo(Path("p.png")).size(), kWidth * kHeight * 3);
    EXPECT_LT(QFileInfo(Path("q.png")).size(), 2000);
}

TEST_F(CWriterTest, JpegQualityProgressiveAndOptimise)
{
    // A requested quality of 100 does not mean 100: it hands the choice to the slider, whose
    // default stands at 95.
    ASSERT_TRUE(
        CResultWriter::SaveImageFile(Path("d.jpg"), m_image.data(), 100, false, kWidth, kHeight, QString()));
    EXPECT_EQ(Identify(Path("d.jpg"), QStringLiteral("%Q")), QStringLiteral("95"));
    EXPECT_EQ(Exif(Path("d.jpg"), QStringLiteral("EncodingProcess"), true), QStringLiteral("0"));
    ASSERT_TRUE(
        CResultWriter::SaveImageFile(Path("q50.jpg"), m_image.data(), 50, false, kWidth, kHeight, QString()));
    EXPECT_EQ(Identify(Path("q50.jpg"), QStringLiteral("%Q")), QStringLiteral("50"));
    ChangeFileFormat([&](SFileFormatOptions& o) { o.bJpegProgressive = true; });
    ChangeFileFormat([&](SFileFormatOptions& o) { o.bJpegOptimize = true; });
    ChangeFileFormat([&](SFileFormatOptions& o) { o.fJpegQualityPosition = 0.0f; });
    ASSERT_TRUE(
        CResultWriter::SaveImageFile(Path("p.jpg"), m_image.data(), 0, false, kWidth, kHeight, QString()));
    EXPECT_EQ(Exif(Path("p.jpg"), QStringLiteral("EncodingProcess"), true), QStringLiteral("2"));
    EXPECT_EQ(Identify(Path("p.jpg"), QStringLiteral("%Q")), QStringLiteral("10"));
}

TEST(CResultWriterRules, JpegQualityTable)
{
    SFileFormatOptions options; // the options page's default: the slider at 95
    const struct
    {
        // Requests from 1 to 99 are used as they are and ignore the slider; 0, 100 and values
        // outside that range take it.
        int requested;
        float position;
        // The slider's value is 10 + 90 * position, held to 1 .. 100: 45 / 90 gives 55, 2.0 gives
        // 190 and so 100, -1.0 gives -80 and so 1.
        int quality;
    } cases[] = {
        {1, 0.5f, 1},
        {99, 0.5f, 99},
        {50, 0.0f, 50},
        {0, 85.0f / 90.0f, 95},
        {100, 85.0f / 90.0f, 95},
        {255, 85.0f / 90.0f, 95},
        {-3, 85.0f / 90.0f, 95},
        {100, 0.0f, 10},
        {100, 1.0f, 100},
        {100, 45.0f / 90.0f, 55},
        {100, 2.0f, 100},
        {100, -1.0f, 1},
    };
    EXPECT_EQ(CResultWriter::JpegQuality(100, options), 95);
    for (const auto& c : cases)
    {
        options.fJpegQualityPosition = c.position;
        EXPECT_EQ(CResultWriter::JpegQuality(c.requested, options), c.quality)
            << c.requested << " " << c.position;
    }
    // Each slider position (10 .. 100) gives its own value.
    for (int value = 10; value <= 100; ++value)
    {
        // The inverse of the slider rule: 57 gives 47 / 90 = 0.5222. That fraction has no exact
        // float, so a conversion that cut off decimals instead of rounding could come out one
        // lower.
        options.fJpegQualityPosition = static_cast<float>(value - 10) / 90.0f;
        EXPECT_EQ(CResultWriter::JpegQuality(100, options), value);
    }
}

TEST(CResultWriterRules, RowsIgnoreLetterCaseAndPseudoExtensionsNeverReachTheDisk)
{
    const struct
    {
        // The whole extension has to match: .tif3 finds no row, though .tif and .tif32 do. Real
        // extensions keep their letters, as in a.TIFF, while pseudo ones are replaced in lower
        // case, u.PN8 by u.png. The folder x.tif32 shows that only the end of the path is changed.
        const char* path;
        CResultWriter::ERow row;
        const char* disk;
    } cases[] = {
        {"/x/a.tif", CResultWriter::eRowTif8, "/x/a.tif"},
        {"/x/a.TIFF", CResultWriter::eRowTiff16, "/x/a.TIFF"},
        {"/x/a.JPG", CResultWriter::eRowJpg, "/x/a.JPG"},
        {"/x/undo.pn8", CResultWriter::eRowPng8, "/x/undo.png"},
        {"/x/u.PN8", CResultWriter::eRowPng8, "/x/u.png"},
        {"/x/r.tif32", CResultWriter::eRowTif32, "/x/r.tif"},
        {"/x.tif32/r.Tif32", CResultWriter::eRowTif32, "/x.tif32/r.tif"},
        {"/x/a.png", CResultWriter::eRowPng16, "/x/a.png"},
        {"/x/a.jp2", CResultWriter::eRowJp2, "/x/a.jp2"},
        {"/x/a.ppm", CResultWriter::eRowPpm, "/x/a.ppm"},
        {"/x/a.hdr", CResultWriter::eRowHdr, "/x/a.hdr"},
        {"/x/a.exr", CResultWriter::eRowExr, "/x/a.exr"},
        {"/x/a.pfm", CResultWriter::eRowPfm, "/x/a.pfm"},
        {"/x/a.bmp", CResultWriter::eRowNone, "/x/a.bmp"},
        {"/x/a", CResultWriter::eRowNone, "/x/a"},
        {"/x/a.tif3", CResultWriter::eRowNone, "/x/a.tif3"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CResultWriter::FindRow(QString::fromLatin1(c.path)), c.row) << c.path;
        if (c.row != CResultWriter::eRowNone)
        {
            EXPECT_EQ(CResultWriter::DiskPath(QString::fromLatin1(c.path), c.row),
                      QString::fromLatin1(c.disk));
        }
    }
    // Choosing no compression needs a flag of its own, because 0 leaves the choice to the library.
    // Index 4 is one past the last option and falls back to 0.
    EXPECT_EQ(CResultWriter::TiffFlags(0), TIFF_NONE);
    EXPECT_EQ(CResultWriter::TiffFlags(3), TIFF_LZW);
    EXPECT_EQ(CResultWriter::TiffFlags(4), 0);
    EXPECT_EQ(CResultWriter::PngFlags(0, true), PNG_Z_NO_COMPRESSION | PNG_INTERLACED);
    EXPECT_EQ(CResultWriter::PngFlags(2, false), PNG_Z_DEFAULT_COMPRESSION);
    EXPECT_EQ(CResultWriter::PngFlags(-1, false), 0);
}

TEST_F(CWriterTest, MessagesAndProgressEveryTwentiethOfTheRows)
{
    for (int height : {1, 40})
    {
        SCOPED_TRACE(height);
        m_host.Clear();
        DocumentSettings()->SetRawDev(SRawDevSettings());
        const std::vector<uint16_t> image = Fixture(kWidth, height);
        ASSERT_TRUE(CResultWriter::SaveImageFile(Path("undo.pn8"), const_cast<uint16_t*>(image.data()), 100,
                                                 false, kWidth, height, QString()));
        QVector<float> progress;
        for (const SProgressPost& p : m_host.Posts())
        {
            EXPECT_EQ(p.iCategory, 4);
            if (p.eKind == SProgressPost::Progress)
                progress << p.fProgress;
        }
        QVector<float> expected;
        // The + 1 keeps the step from being 0 below 20 rows, which would never end this loop.
        // Height 40 gives a step of 3: rows 0, 3 .. 39, which is 14 posts, the last at 39 / 40 *
        // 0.5 = 0.4875.
        for (int row = 0; row < height; row += height / 20 + 1)
            expected << static_cast<float>(row) / static_cast<float>(height) * 0.5f;
        EXPECT_EQ(progress, expected);
        // The first message names the path asked for, undo.pn8, not the undo.png on disk. The
        // German texts are matched word for word.
        EXPECT_EQ(MessageTexts(m_host),
                  QStringList({Path("undo.pn8") + QStringLiteral(" wird als 8-Bit .png gespeichert."),
                               QStringLiteral("Speichern erfolgreich")}));
        const QVector<SProgressPost> posts = m_host.Posts();
        // The row loop covers the first half of the bar, so the post before the last stands at 0.5
        // and the closing one at 1.0.
        EXPECT_EQ(posts[posts.size() - 2].fProgress, 0.5f);
        EXPECT_EQ(posts.last().fProgress, 1.0f);
        EXPECT_EQ(posts.last().iLevel, 0);
    }
    EXPECT_TRUE(QFile::exists(Path("undo.png")));
    EXPECT_FALSE(QFile::exists(Path("undo.pn8")));
}
