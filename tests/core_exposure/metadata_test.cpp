// Metadata: exposure-time texts, capture times, GPS degrees, model tables, lazy loading; fixtures
// written with exiftool, and the real street bracket.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include "exposure/CExposure.h"
#include "exposure/CImageLoader.h"
#include "host/IHostServices.h"
#include "exposure_support.h"

using namespace ExposureTest;

namespace
{
// Checks how CExposure turns metadata into fields and HTML tables. The first tests feed texts
// straight into its parsers for exposure times, capture times and GPS positions; the later ones
// write tags into files or bitmaps and read them back. GetExif needs a file path, reads the file
// once, sets m_bExifLoaded and returns titles and tables keyed by metadata model, while ParseExif
// fills the same members from a bitmap already in memory. The helper below computes expected
// capture times as seconds since the start of 1980.
qint64 Since1980(int y, int mo, int d, int h, int mi, int s)
{
    // Both ends are in UTC, so no summer-time change can shift the difference. The result is 64
    // bits wide because dates from 2048 on pass the signed 32-bit range.
    const QDateTime base(QDate(1980, 1, 1), QTime(0, 0, 0), Qt::UTC);
    return base.secsTo(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC));
}
} // namespace

TEST(MetadataTest, ExposureTimeTexts)
{
    struct
    {
        const char* text;
        const char* shown;
        // The value in seconds stays unrounded while the shown text is rounded more coarsely as
        // the denominator grows: 1/6 stays, 1/8 shows as 1/10, 1/64 as 1/65, 1/256 as 1/250 and
        // 1/7200 as 1/7000. A zero denominator or a text without numbers comes back unchanged with
        // 0 seconds. Huge numbers are shown as 1099511627776, which is 2 to the power of 40, but
        // still count fully in the seconds.
        float seconds;
    } cases[] = {{"1/248 sec", "1/250 sec", 1.0f / 248.0f},
                 {"1/8 sec", "1/10 sec", 0.125f},
                 {"1/6 sec", "1/6 sec", 1.0f / 6.0f},
                 {"2 sec", "2 sec", 2.0f},
                 {"13/10 sec", "1 sec", 1.3f},
                 {"1/1024 sec", "1/1000 sec", 1.0f / 1024.0f},
                 {"1/256 sec", "1/250 sec", 1.0f / 256.0f},
                 {"1/64 sec", "1/65 sec", 1.0f / 64.0f},
                 {"1/16 sec", "1/15 sec", 0.0625f},
                 {"1/4 sec", "1/4 sec", 0.25f},
                 {"1/1 sec", "1 sec", 1.0f},
                 {"1/7000 sec", "1/7000 sec", 1.0f / 7000.0f},
                 {"1/7200 sec", "1/7000 sec", 1.0f / 7200.0f},
                 {"1/0 sec", "1/0 sec", 0.0f},
                 {"abc sec", "abc sec", 0.0f},
                 {"", "", 0.0f},
                 {"1/9000000000000000000 sec", "1/1099511627776 sec", 1.0f / 9e18f},
                 {"9000000000000000000/1 sec", "1099511627776 sec", 9e18f}};
    for (const auto& c : cases)
    {
        // Starts at a value no case expects, so a call that returned without writing the seconds
        // would show up, also in the cases that expect 0.
        float seconds = -5.0f;
        EXPECT_EQ(CExposure::ExposureTimeText(QString::fromLatin1(c.text), &seconds),
                  QString::fromLatin1(c.shown))
            << c.text;
        EXPECT_FLOAT_EQ(seconds, c.seconds) << c.text;
    }
}

TEST(MetadataTest, CaptureTimes)
{
    struct
    {
        const char* text;
        // Worked for the first case: 12561 days lie between 1980:01:01 and 2014:05:23, which is
        // 1085270400 seconds, and 14:22:05 adds 51725. Years 1980 to 2054 are accepted. Because 0
        // is a valid time, the very start of 1980, everything unreadable or out of range gives -1.
        // 2048:01:19 03:14:08 is exactly 2147483648, the first second beyond a signed 32-bit
        // number.
        qint64 seconds;
    } cases[] = {{"2014:05:23 14:22:05", 1085322125},
                 {"2012:03:01 00:00:00", 1015027200},
                 {"2012:02:29 23:59:59", Since1980(2012, 2, 29, 23, 59, 59)},
                 {"1980:01:01 00:00:00", 0},
                 {"2000:12:31 12:00:00", Since1980(2000, 12, 31, 12, 0, 0)},
                 {"2054:12:31 23:59:59", Since1980(2054, 12, 31, 23, 59, 59)}, // beyond 32 bits
                 {"2048:01:19 03:14:08", Since1980(2048, 1, 19, 3, 14, 8)},
                 {"1979:12:31 23:59:59", -1},
                 {"2055:01:01 00:00:00", -1},
                 {"", -1},
                 {"2014:05:23", -1},
                 {"yesterday at noon", -1},
                 {"2014:13:01 00:00:00", -1},
                 {"2014:05:23 14:22:xx", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(CExposure::DateTimeFromText(QString::fromLatin1(c.text)), c.seconds) << c.text;
    // Guards the table itself: if the helper's result were cut to 32 bits, the late dates would no
    // longer test what they are there for.
    EXPECT_GT(Since1980(2054, 12, 31, 23, 59, 59), qint64(2147483647));
}

TEST(MetadataTest, GpsDegrees)
{
    struct
    {
        const char* text;
        // Degrees + minutes / 60 + seconds / 3600: 48 + 8 / 60 + 51.36 / 3600 is 48.1476. The
        // expected digits end in 0208 because the result has single precision, where neighbouring
        // values near 48 lie about 0.0000038 apart; a change to double would alter these texts.
        // Unless there are three numeric parts the result is empty, not zero, which would be a
        // real position.
        const char* degrees;
    } cases[] = {{"48:8:51.36", "48.14760208"},
                 {"11:11:5.00", "11.18472195"},
                 {"10:30:0", "10.50000000"},
                 {"", ""},
                 {"north", ""},
                 {"48:8", ""},
                 {"48:x:51.36", ""}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(CExposure::GPSDecimalDegrees(QString::fromLatin1(c.text)), QString::fromLatin1(c.degrees))
            << c.text;
        CExposure e;
        // One text goes in as both latitude and longitude, so the two getters are held to the same
        // conversion, including the empty result for bad input.
        e.SetGPSData(QString(), QString(), QString::fromLatin1(c.text), QString::fromLatin1(c.text));
        EXPECT_EQ(e.GetGPSNSvalue(), QString::fromLatin1(c.degrees));
        EXPECT_EQ(e.GetGPSWEvalue(), QString::fromLatin1(c.degrees));
    }
    CExposure e;
    e.SetGPSData(QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("1:2:3.04"), QString());
    // Empty arguments leave the stored values alone: N and the latitude survive this call, W
    // replaces E, and the longitude, never given, stays empty.
    e.SetGPSData(QString(), QStringLiteral("W"), QString(), QString());
    EXPECT_EQ(e.m_strGPSLatitudeRef, QStringLiteral("N"));
    EXPECT_EQ(e.m_strGPSLongitudeRef, QStringLiteral("W"));
    EXPECT_EQ(e.m_strGPSLatitude, QStringLiteral("1:2:3.04"));
    EXPECT_TRUE(e.m_strGPSLongitude.isEmpty());
}

TEST(MetadataTest, ExifToolFixtureGivesValuesAndTables)
{
    ResetHost();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tagged.jpg"));
    ASSERT_TRUE(WriteJpeg(path, 64, 48));
    ASSERT_TRUE(ExifTool(
        {QStringLiteral("-Make=Halvero"), QStringLiteral("-Model=Fixture <b>One</b>"),
         QStringLiteral("-ExposureTime=1/248"), QStringLiteral("-ISO=400"),
         QStringLiteral("-XResolution=240"), QStringLiteral("-YResolution=240"),
         QStringLiteral("-ResolutionUnit=inches"), QStringLiteral("-ModifyDate=2014:05:23 14:22:05"),
         QStringLiteral("-DateTimeOriginal=2014:05:23 14:20:00"), QStringLiteral("-GPSLatitude=48.1476"),
         QStringLiteral("-GPSLatitudeRef=N"), QStringLiteral("-GPSLongitude=11.18472"),
         QStringLiteral("-GPSLongitudeRef=E"), QStringLiteral("-Comment=hello"), path}));
    // SetFilePath alone reads nothing; the first GetExif opens the file, fills the fields and
    // returns the titles in first and the tables in second.
    CExposure e;
    e.SetFilePath(path);
    const auto exif = e.GetExif();
    EXPECT_TRUE(e.m_bExifLoaded);
    EXPECT_EQ(e.m_strCameraMaker, QStringLiteral("Halvero"));
    EXPECT_EQ(e.m_strCameraModel, QStringLiteral("Fixture <b>One</b>"));
    EXPECT_EQ(e.m_iISOSpeedRatings, 400);
    EXPECT_EQ(e.m_iSourceDPIValue, 240);
    EXPECT_EQ(e.m_iDestDPIValue, 240);
    // The field holds the exact 1/248 while the table checked further down shows the rounded 1/250
    // for the same tag.
    EXPECT_FLOAT_EQ(e.m_fExposureTime, 1.0f / 248.0f);
    // The tag exiftool calls ModifyDate is DateTime in the Exif standard, so it fills
    // m_strDateTime; the original capture time is kept apart from it.
    EXPECT_EQ(e.m_strDateTime, QStringLiteral("2014:05:23 14:22:05"));
    EXPECT_EQ(e.m_strDateTimeOriginal, QStringLiteral("2014:05:23 14:20:00"));
    EXPECT_EQ(e.m_strGPSLatitudeRef, QStringLiteral("N"));
    EXPECT_EQ(e.m_strGPSLongitudeRef, QStringLiteral("E"));
    // Compares three decimals, because the position is stored in the file as degrees, minutes and
    // seconds and its last digits may change on the way back.
    EXPECT_EQ(e.GetGPSNSvalue().left(6), QStringLiteral("48.147"));
    EXPECT_EQ(e.GetGPSWEvalue().left(6), QStringLiteral("11.184"));

    EXPECT_EQ(exif.first.value(FIMD_COMMENTS), QStringLiteral("Comments"));
    EXPECT_EQ(exif.first.value(FIMD_EXIF_MAIN), QStringLiteral("Exif - main info"));
    EXPECT_EQ(exif.first.value(FIMD_EXIF_EXIF), QStringLiteral("Exif - advanced info"));
    EXPECT_EQ(exif.first.value(FIMD_EXIF_GPS), QStringLiteral("Exif GPS"));
    // A model without tags gets no entry at all, so callers can take the keys of the map as the
    // list of sections to show.
    EXPECT_FALSE(exif.first.contains(FIMD_EXIF_MAKERNOTE));
    EXPECT_FALSE(exif.first.contains(FIMD_XMP));
    const QString advanced = exif.second.value(FIMD_EXIF_EXIF);
    EXPECT_TRUE(
        advanced.startsWith(QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\">")));
    EXPECT_TRUE(advanced.endsWith(QStringLiteral("</table>")));
    EXPECT_TRUE(advanced.contains(
        QStringLiteral("<TR><TD width=\"125\">ExposureTime</TD><TD width=\"200\">1/250 sec</TD>")));
    // A tag without a description gets a non-breaking space, so its last cell is not empty.
    EXPECT_TRUE(
        exif.second.value(FIMD_COMMENTS).contains(QStringLiteral("<TD width=\"200\">&nbsp;</TD></TR>")));

    // Texts from the file are escaped in the table, the fields keep them as written.
    EXPECT_TRUE(exif.second.value(FIMD_EXIF_MAIN).contains(QStringLiteral("Fixture &lt;b&gt;One&lt;/b&gt;")));

    // Read once: a changed file is not read again until a reload.
    ASSERT_TRUE(ExifTool({QStringLiteral("-Make=Other"), path}));
    e.GetExif();
    EXPECT_EQ(e.m_strCameraMaker, QStringLiteral("Halvero"));
    // Clearing the flag is what forces a reload. The path is still set, so the next GetExif reads
    // the changed file.
    e.m_bExifLoaded = false;
    e.GetExif();
    EXPECT_EQ(e.m_strCameraMaker, QStringLiteral("Other"));

    // SetDateTime reads the bitmap's DateTime.
    FIBITMAP* b = FreeImage_Load(FIF_JPEG, QFile::encodeName(path).constData(), 0);
    ASSERT_NE(b, nullptr);
    e.SetDateTime(b);
    // 1085322125 stands for 14:22:05, the DateTime tag. The original time, 14:20:00, would give
    // 1085322000, so the two tags cannot be confused here.
    EXPECT_EQ(e.m_iDateTime, 1085322125);
    FreeImage_Unload(b);
}

TEST(MetadataTest, FilesWithoutMetadataOrUnreadable)
{
    ResetHost();
    QTemporaryDir dir;
    const QString bare = dir.filePath(QStringLiteral("bare.jpg"));
    ASSERT_TRUE(WriteJpeg(bare, 32, 32));
    ASSERT_TRUE(ExifTool({QStringLiteral("-all="), bare}));
    CExposure e;
    e.SetFilePath(bare);
    // A value no file supplied, set before the read, shows whether a missing ISO tag resets the
    // field or leaves it as it was.
    e.m_iISOSpeedRatings = 77;
    e.GetExif();
    EXPECT_TRUE(e.m_bExifLoaded);
    EXPECT_EQ(e.m_iISOSpeedRatings, 77); // absent tags change nothing
    EXPECT_EQ(e.m_iSourceDPIValue, 300);
    FIBITMAP* b = FreeImage_Load(FIF_JPEG, QFile::encodeName(bare).constData(), 0);
    // SetDateTime differs from the fields above: without a date in the bitmap it overwrites the
    // old value with -1 instead of keeping it.
    e.m_iDateTime = 5;
    e.SetDateTime(b);
    EXPECT_EQ(e.m_iDateTime, -1);
    FreeImage_Unload(b);

    CExposure missing;
    missing.SetFilePath(dir.filePath(QStringLiteral("gone.jpg")));
    const auto exif = missing.GetExif();
    // A failed read also counts as loaded, so a missing file is not opened again at each call. If
    // the file turns up later, the flag has to be cleared first.
    EXPECT_TRUE(missing.m_bExifLoaded);
    EXPECT_TRUE(exif.first.isEmpty());
}

TEST(MetadataTest, MakerNoteSectionNeedsAMake)
{
    for (bool withMake : {false, true})
    {
        FIBITMAP* b = FreeImage_Allocate(4, 4, 24);
        // Builds a text tag and attaches it to the bitmap. FreeImage copies the tag when it is
        // attached, so the local one is deleted each time.
        auto set = [b](FREE_IMAGE_MDMODEL model, const char* key, const char* value)
        {
            FITAG* t = FreeImage_CreateTag();
            FreeImage_SetTagKey(t, key);
            FreeImage_SetTagType(t, FIDT_ASCII);
            // Count and length include the terminating zero, as Exif text tags require: "someone"
            // has 7 characters and is stored as 8.
            FreeImage_SetTagCount(t, static_cast<DWORD>(std::strlen(value) + 1));
            FreeImage_SetTagLength(t, static_cast<DWORD>(std::strlen(value) + 1));
            FreeImage_SetTagValue(t, value);
            FreeImage_SetMetadata(model, b, key, t);
            FreeImage_DeleteTag(t);
        };
        set(FIMD_EXIF_MAKERNOTE, "OwnerName", "someone");
        if (withMake)
            set(FIMD_EXIF_MAIN, "Make", "Testcam");
        CExposure e;
        e.ParseExif(b);
        EXPECT_EQ(e.m_mapExifTitle.contains(FIMD_EXIF_MAKERNOTE), withMake);
        if (withMake)
        {
            // The section's title is built from the make, which is why a maker note without one is
            // left out.
            EXPECT_EQ(e.m_mapExifTitle.value(FIMD_EXIF_MAKERNOTE), QStringLiteral("Testcam Makernote"));
            EXPECT_TRUE(e.m_mapExifTable.value(FIMD_EXIF_MAKERNOTE).contains(QStringLiteral("someone")));
        }
        FreeImage_Unload(b);
    }
}

TEST(MetadataTest, RealBracket)
{
    ResetHost();
    const char* files[] = {"DSC_0092.jpg", "DSC_0094.jpg", "DSC_0096.jpg",
                           "DSC_0098.jpg", "DSC_0100.jpg", "DSC_0102.jpg"};
    // The rounded texts for exposures of 1/1024, 1/256, 1/64, 1/16, 1/4 and 1 second; each frame
    // is exposed four times as long as the one before.
    const char* shown[] = {"1/1000 sec", "1/250 sec", "1/65 sec", "1/15 sec", "1/4 sec", "1 sec"};
    for (int i = 0; i < 6; ++i)
    {
        CExposure e;
        e.SetFilePath(QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-jpg/") +
                      QString::fromLatin1(files[i]));
        const auto exif = e.GetExif();
        // The shift gives the denominator: i = 0 gives 1 << 10 = 1024, i = 2 gives 64 and i = 5
        // gives 1.
        EXPECT_FLOAT_EQ(e.m_fExposureTime, 1.0f / static_cast<float>(1 << (10 - 2 * i))) << i;
        EXPECT_TRUE(exif.second.value(FIMD_EXIF_EXIF)
                        .contains(QStringLiteral("<TD width=\"200\">") + QString::fromLatin1(shown[i]) +
                                  QStringLiteral("</TD>")))
            << i;
        EXPECT_EQ(e.m_iSourceDPIValue, 94);
        EXPECT_EQ(e.m_iISOSpeedRatings, 100);
        EXPECT_EQ(e.m_strDateTimeOriginal, QStringLiteral("2016:04:02 18:30:00"));
        EXPECT_EQ(e.m_strCameraMaker, QStringLiteral("Testcam"));
    }
}

// The metadata is read without decoding the pixels where the decoder allows it; what is read must
// equal what a full decode of the same file gives, for each format the loader reads this way.
TEST(MetadataTest, HeaderOnlyReadMatchesFullDecode)
{
    ResetHost();
    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("tagged.jpg"));
    ASSERT_TRUE(WriteJpeg(jpeg, 64, 48));
    const QString tiff = dir.filePath(QStringLiteral("tagged.tif"));
    {
        FIBITMAP* b = FreeImage_AllocateT(FIT_RGB16, 40, 30);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(FreeImage_Save(FIF_TIFF, b, QFile::encodeName(tiff).constData(), TIFF_NONE));
        FreeImage_Unload(b);
    }
    for (const QString& path : {jpeg, tiff})
        ASSERT_TRUE(ExifTool({QStringLiteral("-Make=Halvero"), QStringLiteral("-Model=Fixture"),
                              QStringLiteral("-ExposureTime=1/60"), QStringLiteral("-ISO=200"),
                              QStringLiteral("-XResolution=180"), QStringLiteral("-YResolution=180"),
                              QStringLiteral("-ResolutionUnit=inches"),
                              QStringLiteral("-DateTimeOriginal=2015:06:01 10:00:00"), path}));
    const QStringList files = {jpeg, tiff,
                               QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-png/DSC_0094.png"),
                               QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-jpg/DSC_0094.jpg")};
    for (const QString& path : files)
    {
        SCOPED_TRACE(path.toStdString());
        // Checked first because an absent file reads as empty metadata, which would blur the
        // reason for a failure.
        ASSERT_TRUE(QFile::exists(path));
        CExposure header;
        header.SetFilePath(path);
        header.GetExif();
        CExposure full;
        full.SetFilePath(path);
        FIBITMAP* b = FreeImage_Load(ReadableImageFormat(path), QFile::encodeName(path).constData(), 0);
        ASSERT_NE(b, nullptr);
        // Makes sure the reference really is a full decode with pixels and not another header-only
        // read.
        ASSERT_TRUE(FreeImage_HasPixels(b));
        full.ParseExif(b);
        // Unloaded before the comparison, so the parsed texts and tables must be the object's own
        // copies and not point into the bitmap.
        FreeImage_Unload(b);
        EXPECT_EQ(header.m_mapExifTitle, full.m_mapExifTitle);
        // Comparing the whole tables covers tags that have no field of their own, including their
        // order and formatting.
        EXPECT_EQ(header.m_mapExifTable, full.m_mapExifTable);
        EXPECT_EQ(header.m_strCameraMaker, full.m_strCameraMaker);
        EXPECT_EQ(header.m_fExposureTime, full.m_fExposureTime);
        EXPECT_EQ(header.m_iISOSpeedRatings, full.m_iISOSpeedRatings);
        EXPECT_EQ(header.m_iSourceDPIValue, full.m_iSourceDPIValue);
        EXPECT_EQ(header.m_strDateTimeOriginal, full.m_strDateTimeOriginal);
    }
    // The comparison is not between two empty reads: the TIFF's tags arrive.
    CExposure e;
    e.SetFilePath(tiff);
    e.GetExif();
    EXPECT_EQ(e.m_strCameraMaker, QStringLiteral("Halvero"));
    EXPECT_EQ(e.m_iISOSpeedRatings, 200);
    EXPECT_FLOAT_EQ(e.m_fExposureTime, 1.0f / 60.0f);
    EXPECT_TRUE(e.m_mapExifTitle.contains(FIMD_EXIF_EXIF));
}

// A tag holding markup shows as written and adds no row: only the table's own rows count.
TEST(MetadataTest, MarkupInTagsIsEscapedAndAddsNoRows)
{
    ResetHost();
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.jpg"));
    const QString marked = dir.filePath(QStringLiteral("marked.jpg"));
    for (const QString& path : {plain, marked})
        ASSERT_TRUE(WriteJpeg(path, 32, 24));
    // Both files carry the same two tags and differ just in the text of Artist, so their tables
    // must have the same number of rows.
    ASSERT_TRUE(ExifTool({QStringLiteral("-Artist=someone"), QStringLiteral("-Software=x"), plain}));
    ASSERT_TRUE(ExifTool({QStringLiteral("-Artist=<b>x</b><tr>"), QStringLiteral("-Software=x"), marked}));
    CExposure a, b;
    a.SetFilePath(plain);
    b.SetFilePath(marked);
    const QString ta = a.GetExif().second.value(FIMD_EXIF_MAIN);
    const QString tb = b.GetExif().second.value(FIMD_EXIF_MAIN);
    EXPECT_TRUE(ta.contains(QStringLiteral("<TR><TD width=\"125\">Artist</TD><TD width=\"200\">someone</TD>")))
        << ta.toStdString();
    EXPECT_TRUE(tb.contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt;&lt;tr&gt;"))) << tb.toStdString();
    EXPECT_FALSE(tb.contains(QStringLiteral("<b>")));
    // Case is ignored because the table writes TR and the tag holds tr; unescaped, the marked file
    // would count one more. Comparing with the plain file avoids a fixed row number that would
    // depend on what else the JPEG carries.
    EXPECT_EQ(tb.count(QStringLiteral("<tr>"), Qt::CaseInsensitive), ta.count(QStringLiteral("<tr>"), Qt::CaseInsensitive));
}
