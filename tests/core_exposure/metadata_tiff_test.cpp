// EXIF rationals of 16-bit TIFF files, tagged with exiftool in both byte orders: the exposure time
// and f-number come out as written, as the JPEG path gives them.
#include <gtest/gtest.h>

#include <vector>

#include <QFile>
#include <QTemporaryDir>

#include <tiffio.h>

#include "exposure/CExposure.h"
#include "exposure_support.h"

using namespace ExposureTest;

namespace
{
// A small 16-bit RGB TIFF in the given byte order ('l' or 'b').
bool WriteTiff16(const QString& path, char byteOrder)
{
    // Mode "wl" or "wb" makes libtiff write little- or big-endian data whatever the machine's own
    // order is. Here b means big-endian, not binary as in fopen.
    const char mode[] = {'w', byteOrder, '\0'};
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), mode);
    if (!tif)
        return false;
    const unsigned w = 8, h = 4;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, h);
    // PLANARCONFIG_CONTIG interleaves the channels, so one scanline is 8 * 3 = 24 samples.
    std::vector<uint16_t> row(w * 3);
    bool ok = true;
    for (unsigned y = 0; y < h; ++y)
    {
        // Values run from 1000 (y = 0, i = 0) to 4000 + 2300 = 6300 (y = 3, i = 23), so the cast
        // loses nothing.
        for (unsigned i = 0; i < row.size(); ++i)
            row[i] = static_cast<uint16_t>(1000 * (y + 1) + 100 * i);
        // After a failed scanline the && skips further writes, but TIFFClose is still reached and
        // releases the handle.
        ok = ok && TIFFWriteScanline(tif, row.data(), y, 0) == 1;
    }
    TIFFClose(tif);
    return ok;
}
} // namespace

TEST(MetadataTiffTest, ExifRationalsAsWritten)
{
    ResetHost();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct
    {
        const char* time;
        float seconds;
        const char* shown;
        const char* fnumber;
        const char* fshown;
    } const cases[] = {
        // 1/240 is shown on the 1/250 step of the exposure-time texts.
        {"1/240", 1.0f / 240.0f, "1/250 sec", "5.6", "F5.6"},
        {"1/4000", 1.0f / 4000.0f, "1/4000 sec", "2.8", "F2.8"},
        {"30", 30.0f, "30 sec", "22", "F22.0"},
    };
    for (char order : {'l', 'b'})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(1, order) + " " + c.time);
            const QString path = dir.filePath(QStringLiteral("frame.tif"));
            QFile::remove(path);
            ASSERT_TRUE(WriteTiff16(path, order));
            ASSERT_TRUE(ExifTool({QStringLiteral("-ExposureTime=") + QLatin1String(c.time),
                                  QStringLiteral("-FNumber=") + QLatin1String(c.fnumber), QStringLiteral("--"), path}));
            {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                // exiftool has rewritten the file, so the byte-order mark is read back: had the
                // order changed, both rounds of the outer loop would cover the same case.
                EXPECT_EQ(f.read(2), QByteArray(order == 'l' ? "II" : "MM"));
            }
            CExposure e;
            e.SetFilePath(path);
            const auto exif = e.GetExif();
            EXPECT_FLOAT_EQ(e.m_fExposureTime, c.seconds);
            const QString advanced = exif.second.value(FIMD_EXIF_EXIF);
            // Label and value cells are matched as one string, so the shown text has to belong to
            // this tag and not to another row.
            EXPECT_TRUE(advanced.contains(QStringLiteral("<TD width=\"125\">ExposureTime</TD><TD width=\"200\">%1</TD>")
                                              .arg(QLatin1String(c.shown))))
                << advanced.toStdString();
            EXPECT_TRUE(advanced.contains(QStringLiteral("<TD width=\"125\">FNumber</TD><TD width=\"200\">%1</TD>")
                                              .arg(QLatin1String(c.fshown))))
                << advanced.toStdString();
        }
}

// Broken EXIF pointers in a TIFF: whatever the loader gives, nothing is read outside the file.
TEST(MetadataTiffTest, BrokenExifPointerIsHarmless)
{
    ResetHost();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("broken.tif"));
    ASSERT_TRUE(WriteTiff16(path, 'l'));
    ASSERT_TRUE(ExifTool({QStringLiteral("-ExposureTime=1/240"), QStringLiteral("--"), path}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // The EXIF directory's entries point past the end of the file.
    const quint32 ifd0 = quint8(bytes[4]) | quint8(bytes[5]) << 8 | quint8(bytes[6]) << 16 | quint32(quint8(bytes[7])) << 24;
    const int n = quint8(bytes[ifd0]) | quint8(bytes[ifd0 + 1]) << 8;
    quint32 exif = 0;
    for (int i = 0; i < n; ++i)
    {
        // A directory is a two-byte count followed by 12-byte entries: with ifd0 = 8, entry 1
        // starts at 8 + 2 + 12 = 22.
        const int e = int(ifd0) + 2 + 12 * i;
        // Tag 0x8769, stored as 69 87, marks the pointer to the EXIF directory; the entry's last
        // four bytes are the offset.
        if (quint8(bytes[e]) == 0x69 && quint8(bytes[e + 1]) == 0x87)
            exif = quint8(bytes[e + 8]) | quint8(bytes[e + 9]) << 8 | quint8(bytes[e + 10]) << 16 |
                   quint32(quint8(bytes[e + 11])) << 24;
    }
    // Zero means the tag was not found, and the loop below would then overwrite the file header
    // instead of the EXIF entries.
    ASSERT_GT(exif, 0u);
    const int m = quint8(bytes[exif]) | quint8(bytes[exif + 1]) << 8;
    for (int i = 0; i < m; ++i)
    {
        const int e = int(exif) + 2 + 12 * i;
        // Tag, type and count stay intact, so the entries still look valid and their value or
        // offset field reads 0xffffffff.
        for (int k = 8; k < 12; ++k)
            bytes[e + k] = char(0xff);
    }
    // readAll left the position at the end; without the seek the bytes would be appended and the
    // intact directory would stay in use.
    ASSERT_TRUE(f.seek(0));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    CExposure e;
    e.SetFilePath(path);
    e.GetExif();
    EXPECT_TRUE(e.m_bExifLoaded);
    // The value itself is left open, but a negative or NaN time would fail here.
    EXPECT_GE(e.m_fExposureTime, 0.0f);
}
