// Damaged image files through the real loader: each is refused before the decoder sees it or judged
// after, with a message naming the file and the reason; valid files keep their pixels; a damaged
// EXIF block is left out and reported by the metadata reader; a shape no series takes is not scaled.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/resource.h>

#include <cmath>

#include "exposure/CExposure.h"
#include "exposure/CImageLoader.h"
#include "host/IHostServices.h"
#include "exposure/ImageFileGuard.h"
#include "bad_image_fixtures.h"
#include "exposure_support.h"

using namespace ExposureTest;

namespace
{
long PeakKilobytes()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The loader's error message for the file, empty when none.
QString ErrorFor(const QString& name)
{
    for (const SProgressPost& p : HeadlessHostServices()->Posts())
        if (p.eKind == SProgressPost::Message && p.iLevel == 2 &&
            p.strText.startsWith(name + QStringLiteral(": ")))
            return p.strText;
    return QString();
}
} // namespace

TEST(BadFilesTest, EveryFixtureThroughTheLoader)
{
    ResetHost();
    QTemporaryDir dir;
    const QVector<BadImages::SFixture> fixtures = BadImages::All();
    CImageLoader loader;
    for (const BadImages::SFixture& f : fixtures)
    {
        ASSERT_TRUE(BadImages::Write(dir.filePath(f.name), f.bytes)) << f.name.toStdString();
        loader.Enqueue(dir.filePath(f.name), true);
    }
    const long before = PeakKilobytes();
    loader.Load();
    // Nothing of the declared sizes was allocated.
    EXPECT_LT(PeakKilobytes() - before, 1024L * 1024L);
    ASSERT_EQ(loader.m_vecBitmaps.size(), fixtures.size());
    for (int i = 0; i < fixtures.size(); ++i)
    {
        SCOPED_TRACE(fixtures[i].name.toStdString());
        FIBITMAP* b = loader.m_vecBitmaps[i];
        EXPECT_EQ(b != nullptr, fixtures[i].valid);
        if (!fixtures[i].valid)
        {
            const QString error = ErrorFor(fixtures[i].name);
            // The file's name and a reason after it.
            EXPECT_GT(error.size(), fixtures[i].name.size() + 8) << error.toStdString();
        }
        if (b)
            FreeImage_Unload(b);
    }
    ResetHost();
}

TEST(BadFilesTest, RefusalReasons)
{
    struct SCase
    {
        QByteArray bytes;
        FREE_IMAGE_FORMAT fif;
        const char* reason; // a fragment of the reason
    };
    const SCase cases[] = {
        {BadImages::Hdr("-Y -510 +X -768"), FIF_HDR, "Bildgröße im Dateikopf ist ungültig"},
        {BadImages::Hdr("-Y 0 +X 5"), FIF_HDR, "ungültig"},
        {BadImages::Hdr("-Y 30000 +X 30000"), FIF_HDR, "zu groß"},
        {BadImages::Psd(16, 16, 7, 0, QByteArray(768, ' ')), FIF_PSD, "Farbtiefe 7"},
        {BadImages::PsdRleRunaway(), FIF_PSD, "Bildzeile"},
        {BadImages::ExrCutInName(), FIF_EXR, "Dateikopf ist beschädigt"},
        {BadImages::PngHeaderOnly(60000, 60000, QByteArray(40, 'x')), FIF_PNG, "zu groß (60000 x 60000"},
        {BadImages::PngHeaderOnly(20000, 20000, QByteArray(40, 'x')), FIF_PNG, "angegebene Bildgröße nicht"},
        {BadImages::PngHeaderOnly(0, 20, QByteArray(40, 'x')), FIF_PNG, "ungültig"},
        {BadImages::Bmp(600, 600, QByteArray(65536, 'x')), FIF_BMP, "unvollständig"},
        {BadImages::Bmp(-4, 3, QByteArray(48, 'x')), FIF_BMP, "ungültig"},
        {BadImages::Tga(600, 600, QByteArray(65536, 'x')), FIF_TARGA, "unvollständig"},
        {BadImages::Pcx(65534, 65534, QByteArray(64, 'x')), FIF_PCX, "zu groß (65535 x 65535"},
        {BadImages::TiffTile(100, 100, 65536, 65536), FIF_TIFF, "Kachelgröße"},
        {BadImages::TiffStrip(32, 32, 16, 1, QByteArray(3072, 'x'), 3072), FIF_TIFF, "unvollständig"},
        {BadImages::JpegWithFrameSize(20000, 20000), FIF_JPEG, "angegebene Bildgröße nicht"},
        {BadImages::JpegWithFrameSize(65500, 65500), FIF_JPEG, "zu groß"},
        {QByteArray("PF\n-1 -1\n-1.0\n") + QByteArray(12, '\0'), FIF_PFM, "ungültig"},
        {QByteArray("P6\n4 4\n255\n") + QByteArray(47, '\0'), FIF_PPMRAW, "unvollständig"},
    };
    QTemporaryDir dir;
    int i = 0;
    for (const SCase& c : cases)
    {
        const QString path = dir.filePath(QStringLiteral("case%1").arg(i++));
        ASSERT_TRUE(BadImages::Write(path, c.bytes));
        const ImageGuard::SHeaderCheck check = ImageGuard::CheckImageFile(path, c.fif);
        EXPECT_FALSE(check.bAllowed) << c.reason;
        EXPECT_TRUE(check.strReason.contains(QString::fromUtf8(c.reason)))
            << c.reason << " / " << check.strReason.toStdString();
    }
}

TEST(BadFilesTest, ValidFixturesKeepTheirPixels)
{
    ResetHost();
    QTemporaryDir dir;
    auto load = [&dir](const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(BadImages::Write(path, bytes));
        QString failure;
        FIBITMAP* b = LoadImageToFiBitmap(path, nullptr, nullptr, &failure);
        EXPECT_NE(b, nullptr) << failure.toStdString();
        return b;
    };

    FIBITMAP* bmp = load(QStringLiteral("top-down.bmp"), BadImages::TopDownBmp());
    ASSERT_NE(bmp, nullptr);
    ASSERT_EQ(FreeImage_GetWidth(bmp), 4u);
    ASSERT_EQ(FreeImage_GetHeight(bmp), 3u);
    for (unsigned y = 0; y < 3; ++y)
    {
        const BYTE* row = FreeImage_GetScanLine(bmp, static_cast<int>(2 - y)); // bottom-up in memory
        for (unsigned x = 0; x < 4; ++x)
            for (unsigned c = 0; c < 3; ++c)
                EXPECT_EQ(row[3 * x + c], BadImages::TopDownValue(x, y, c)) << x << "," << y << "," << c;
    }
    FreeImage_Unload(bmp);

    FIBITMAP* exr = load(QStringLiteral("half.exr"), BadImages::ValidExrHalf());
    ASSERT_NE(exr, nullptr);
    ASSERT_EQ(FreeImage_GetImageType(exr), FIT_RGBF);
    for (unsigned y = 0; y < 3; ++y)
    {
        const FIRGBF* row =
            reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(exr, static_cast<int>(2 - y)));
        for (unsigned x = 0; x < 4; ++x)
        {
            EXPECT_EQ(row[x].red, BadImages::ExrValue(x, y, 0));
            EXPECT_EQ(row[x].green, BadImages::ExrValue(x, y, 1));
            EXPECT_EQ(row[x].blue, BadImages::ExrValue(x, y, 2));
        }
    }
    FreeImage_Unload(exr);

    FIBITMAP* tif = load(QStringLiteral("rgb16.tif"), BadImages::ValidTiff16());
    ASSERT_NE(tif, nullptr);
    ASSERT_EQ(FreeImage_GetImageType(tif), FIT_RGB16);
    for (unsigned y = 0; y < 3; ++y)
    {
        const FIRGB16* row =
            reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(tif, static_cast<int>(2 - y)));
        for (unsigned x = 0; x < 4; ++x)
        {
            EXPECT_EQ(row[x].red, BadImages::Tiff16Value(x, y, 0));
            EXPECT_EQ(row[x].green, BadImages::Tiff16Value(x, y, 1));
            EXPECT_EQ(row[x].blue, BadImages::Tiff16Value(x, y, 2));
        }
    }
    FreeImage_Unload(tif);
}

TEST(BadFilesTest, JpegWarningsJudged)
{
    ResetHost();
    QTemporaryDir dir;
    const QString cut = dir.filePath(QStringLiteral("cut.jpg"));
    const QString stray = dir.filePath(QStringLiteral("stray.jpg"));
    ASSERT_TRUE(BadImages::Write(cut, BadImages::JpegCutInData()));
    ASSERT_TRUE(BadImages::Write(stray, BadImages::JpegWithStrayBytes()));
    QString failure;
    EXPECT_EQ(LoadImageToFiBitmap(cut, nullptr, nullptr, &failure), nullptr);
    EXPECT_TRUE(failure.contains(QStringLiteral("unvollständig"))) << failure.toStdString();
    FIBITMAP* b = LoadImageToFiBitmap(stray, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(b), 64u);
    FreeImage_Unload(b);

    for (const char* message :
         {"Corrupt JPEG data: premature end of data segment", "Premature end of JPEG file",
          "Unsupported marker type 0x05", "Corrupt JPEG data: bad Huffman code",
          "Warning: parsing error. Image may be incomplete or contain invalid data !",
          "Warning: Stream does not end with EOC",
          "Warning: Despite JP2 BPC!=255, precision and/or sgnd values for comp[1] is different than comp[0]:"})
        EXPECT_TRUE(ImageGuard::IsFatalDecoderMessage(message)) << message;
    for (const char* message : {"Corrupt JPEG data: 3 extraneous bytes before marker 0xc0",
                                "Warning: unknown JFIF revision number 1.03"})
        EXPECT_FALSE(ImageGuard::IsFatalDecoderMessage(message)) << message;
}

TEST(BadFilesTest, DamagedExifIsLeftOutAndReported)
{
    ResetHost();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("exif.jpg"));
    const QByteArray bytes = BadImages::JpegWithRunawayExif();
    ASSERT_TRUE(BadImages::Write(path, bytes));
    const ImageGuard::SHeaderCheck check = ImageGuard::CheckImageFile(path, FIF_JPEG);
    ASSERT_TRUE(check.bAllowed);
    ASSERT_EQ(check.vecDropRanges.size(), 1);
    EXPECT_EQ(check.vecDropRanges[0].first, 2);
    EXPECT_EQ(check.vecDropRanges[0].second, 2 + 292);

    FIBITMAP* b = LoadImageToFiBitmap(path, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(b), 64u);
    EXPECT_EQ(FreeImage_GetHeight(b), 48u);
    FreeImage_Unload(b);

    CExposure e;
    e.SetFilePath(path);
    e.LoadExif();
    EXPECT_TRUE(e.m_bExifLoaded);
    bool reported = false;
    for (const SProgressPost& p : HeadlessHostServices()->Posts())
        reported =
            reported ||
            (p.eKind == SProgressPost::Message &&
             p.strText == QStringLiteral("exif.jpg: Die EXIF-Daten sind beschädigt und werden übergangen"));
    EXPECT_TRUE(reported);

    // An intact block stays.
    const QString good = dir.filePath(QStringLiteral("good.jpg"));
    ASSERT_TRUE(WriteJpeg(good, 64, 48));
    ASSERT_TRUE(ExifTool({QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                          QStringLiteral("-ExposureTime=1/250"), good}));
    EXPECT_TRUE(ImageGuard::CheckImageFile(good, FIF_JPEG).vecDropRanges.isEmpty());
}

TEST(BadFilesTest, NoScalingForAShapeNoSeriesTakes)
{
    ResetHost();
    FIBITMAP* thin = FreeImage_Allocate(1, 100000, 24);
    ASSERT_NE(thin, nullptr);
    const long before = PeakKilobytes();
    EXPECT_EQ(RescaleFreeImage(thin, -1.0f, -1, -1), thin);
    EXPECT_LT(PeakKilobytes() - before, 64L * 1024L);
    FreeImage_Unload(thin);
}

TEST(BadFilesTest, FileNameBytesSurviveTheRoundTrip)
{
    const QByteArray names[] = {QByteArray("/tmp/a\xe4.jpg"), QByteArray("/tmp/\xc3\xa4rger.jpg"),
                                QByteArray("/tmp/\xed\xa0\x80x\xff\xc0\xaf"), QByteArray("plain")};
    for (const QByteArray& n : names)
        EXPECT_EQ(ImageGuard::EncodeFileName(ImageGuard::DecodeFileName(n)), n) << n.toHex().constData();
    EXPECT_EQ(ImageGuard::DecodeFileName(QByteArray("\xc3\xa4")), QStringLiteral("ä"));

    // A name that is no UTF-8 opens through the loader.
    ResetHost();
    QTemporaryDir dir;
    const QByteArray raw = QFile::encodeName(dir.path()) + QByteArray("/b\xe4r.bmp");
    FILE* f = std::fopen(raw.constData(), "wb");
    ASSERT_NE(f, nullptr);
    const QByteArray bmp = BadImages::TopDownBmp();
    std::fwrite(bmp.constData(), 1, static_cast<size_t>(bmp.size()), f);
    std::fclose(f);
    FIBITMAP* b = LoadImageToFiBitmap(ImageGuard::DecodeFileName(raw), nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(b), 4u);
    FreeImage_Unload(b);
}

namespace
{
// An 8-bit BMP of w x h with a grey palette; compression 1 is RLE8.
QByteArray PaletteBmp(int32_t w, int32_t h, uint32_t compression, const QByteArray& data)
{
    QByteArray b("BM");
    const uint64_t offset = 54 + 1024;
    BadImages::PutLE(b, offset + static_cast<uint64_t>(data.size()), 4);
    BadImages::PutLE(b, 0, 4);
    BadImages::PutLE(b, offset, 4);
    BadImages::PutLE(b, 40, 4);
    BadImages::PutLE(b, static_cast<uint32_t>(w), 4);
    BadImages::PutLE(b, static_cast<uint32_t>(h), 4);
    BadImages::PutLE(b, 1, 2);
    BadImages::PutLE(b, 8, 2);
    BadImages::PutLE(b, compression, 4);
    BadImages::PutLE(b, static_cast<uint64_t>(data.size()), 4);
    BadImages::PutLE(b, 2835, 4);
    BadImages::PutLE(b, 2835, 4);
    BadImages::PutLE(b, 256, 4);
    BadImages::PutLE(b, 0, 4);
    for (int i = 0; i < 256; ++i)
        BadImages::PutLE(b, static_cast<uint64_t>(i) * 0x010101u, 4);
    return b + data;
}

// A 24-bit RLE TGA (type 10) of w x h over the given packets.
QByteArray RleTga(unsigned w, unsigned h, const QByteArray& packets)
{
    QByteArray t = BadImages::Tga(w, h, packets);
    t[2] = 10;
    return t;
}

// A 2 x 2 palette PNG with `entries` colours whose second row names colour `index`.
QByteArray PalettePng(int entries, uint8_t index)
{
    QByteArray p("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    BadImages::PutBE(ihdr, 2, 4);
    BadImages::PutBE(ihdr, 2, 4);
    ihdr += QByteArray("\x08\x03\x00\x00\x00", 5);
    p += BadImages::PngChunk("IHDR", ihdr);
    QByteArray palette;
    for (int i = 0; i < entries; ++i)
        palette += QByteArray(3, static_cast<char>(40 * i));
    p += BadImages::PngChunk("PLTE", palette);
    QByteArray rows("\x00\x00\x01\x00", 4);
    rows += '\0';
    rows += static_cast<char>(index);
    rows += '\0';
    p += BadImages::PngChunk("IDAT", qCompress(rows).mid(4));
    p += BadImages::PngChunk("IEND", QByteArray());
    return p;
}

// A 4 x 4 grey TIFF whose samples are floats of `bits` bits.
QByteArray FloatTiff(uint16_t bits)
{
    const int n = 10;
    const uint32_t dataAt = BadImages::TiffDataAt(n);
    const uint32_t bytes = 16u * bits / 8u;
    return BadImages::Tiff({{256, 4, 1, 4},
                            {257, 4, 1, 4},
                            {258, 3, 1, bits},
                            {259, 3, 1, 1},
                            {262, 3, 1, 1},
                            {273, 4, 1, dataAt},
                            {277, 3, 1, 1},
                            {278, 4, 1, 4},
                            {279, 4, 1, bytes},
                            {339, 3, 1, 3}},
                           QByteArray(static_cast<int>(bytes), '\0'));
}

QByteArray ArithmeticOverHuffmanJpeg()
{
    QByteArray j = BadImages::ValidJpeg();
    j[BadImages::FindMarker(j, 0xc0) + 1] = static_cast<char>(0xc9);
    return j;
}

QStringList g_warnings;
void KeepWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        g_warnings.append(text);
}

QByteArray EncodedPattern(unsigned w, unsigned h, FREE_IMAGE_FORMAT fif, int flags = 0)
{
    FIBITMAP* b = BadImages::Pattern(w, h);
    const QByteArray out = BadImages::Encode(b, fif, flags);
    FreeImage_Unload(b);
    return out;
}

uint32_t LE32(const QByteArray& b, int at)
{
    return static_cast<uint8_t>(b[at]) | (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24);
}

void SetLE32(QByteArray& b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// One bit of the first byte of the compressed data flipped: the decoder loses its place among the
// codes and ends the picture before the data ends. Its only warning is "extraneous bytes before
// marker 0xd9"; with stray bytes in the header that warning is the second and the library drops it.
QByteArray BitFlippedJpeg(bool strayBytesFirst)
{
    QByteArray j = BadImages::ValidJpeg();
    const int sos = BadImages::FindMarker(j, 0xda);
    const int data = sos + 2 + ((static_cast<uint8_t>(j[sos + 2]) << 8) | static_cast<uint8_t>(j[sos + 3]));
    j[data] = static_cast<char>(j[data] ^ 0x40);
    if (strayBytesFirst)
        j.insert(BadImages::FindMarker(j, 0xc0), QByteArray("abc"));
    return j;
}

QByteArray LosslessWebp()
{
    return EncodedPattern(64, 48, FIF_WEBP, WEBP_LOSSLESS);
}

// Sixteen bytes more in the lossless chunk than its picture takes, the chunk and RIFF sizes grown to
// hold them: what a decoder that lost its place leaves behind.
QByteArray WebpWithDataLeftOver()
{
    QByteArray w = LosslessWebp();
    const uint32_t length = LE32(w, 16);
    w.insert(static_cast<int>(20 + length), QByteArray(16, '\x5a'));
    SetLE32(w, 16, length + 16);
    SetLE32(w, 4, LE32(w, 4) + 16);
    return w;
}

// A flipped bit inside the lossless data (byte 901 of the 1756 the library writes for the pattern)
// that makes the decoder finish the picture early.
QByteArray BitFlippedWebp()
{
    QByteArray w = LosslessWebp();
    if (w.size() > 901)
        w[901] = static_cast<char>(w[901] ^ 0x20);
    return w;
}

// A JPEG 2000 file whose end-of-codestream marker has a flipped bit.
QByteArray J2kWithoutEnd(FREE_IMAGE_FORMAT fif)
{
    QByteArray j = EncodedPattern(64, 48, fif);
    j[j.size() - 1] = static_cast<char>(j[j.size() - 1] ^ 0x01);
    return j;
}

// A JPEG 2000 codestream whose second channel's precision has a flipped bit: the library loads the
// first channel alone, as grey.
QByteArray J2kWithUnevenChannels()
{
    QByteArray j = EncodedPattern(64, 48, FIF_J2K);
    j[45] = static_cast<char>(j[45] ^ 0x08);
    return j;
}

// A JPEG 2000 file whose coding style claims one decomposition level less than the quantisation
// describes (the lowest bit of its level count flipped): the library decodes a different picture
// without a word.
QByteArray J2kWithFlippedLevels(FREE_IMAGE_FORMAT fif)
{
    QByteArray j = EncodedPattern(64, 48, fif);
    const int cod = j.indexOf(QByteArray("\xff\x52", 2));
    if (cod > 0)
        j[cod + 9] = static_cast<char>(j[cod + 9] ^ 0x01);
    return j;
}

// An RLE PCX of 4 x 2 pixels in three planes (24 bytes) whose runs give `bytes` of them.
QByteArray RlePcx(int bytes)
{
    return BadImages::Pcx(3, 1, QByteArray(1, static_cast<char>(0xC0 | bytes)) + QByteArray(1, '\x10'));
}
} // namespace

// Files that decode to a picture although their data is plainly broken are refused with the reason;
// their sound twins and pictures that are merely odd (one pixel) load.
TEST(BadFilesTest, DataTheDecoderWouldTakeIsJudged)
{
    ResetHost();
    struct SCase
    {
        const char* name;
        QByteArray bytes;
        const char* reason; // a fragment of the reason; null: the file loads
    };
    const QByteArray rleRows("\x04\x07\x00\x00\x02\x09\x00\x02\x02\x00\x00\x01", 12);
    const SCase cases[] = {
        {"rle-overrun.bmp", PaletteBmp(4, 2, 1, QByteArray("\x0a\x07\x00\x00\x04\x09\x00\x01", 8)),
         "über die Bildzeile"},
        {"rle-literal-overrun.bmp",
         PaletteBmp(4, 2, 1, QByteArray("\x00\x06\x01\x02\x03\x04\x05\x06\x00\x01", 10)),
         "über die Bildzeile"},
        {"rle-rows-past-the-end.bmp", PaletteBmp(4, 1, 1, QByteArray("\x04\x07\x00\x00\x04\x09\x00\x01", 8)),
         "über die Bildzeile"},
        {"rle.bmp", PaletteBmp(4, 2, 1, rleRows), nullptr},
        {"rle-overrun.tga", RleTga(4, 2, QByteArray("\x8f\x10\x20\x30", 4)), "über die Bildzeile"},
        {"rle.tga", RleTga(4, 2, QByteArray("\x85\x10\x20\x30\x01\x01\x02\x03\x04\x05\x06", 11)), nullptr},
        // Two packets over four rows: less than a pixel's bytes a row, which the library's reader
        // cannot take.
        {"rle-rows-run-on.tga", RleTga(4, 4, QByteArray("\x85\x10\x20\x30\x89\x11\x21\x31", 8)),
         "über die Bildzeile"},
        {"arithmetic-over-huffman.jpg", ArithmeticOverHuffmanJpeg(), "Kodierung"},
        {"palette-index.png", PalettePng(2, 5), "Palette"},
        {"palette.png", PalettePng(2, 1), nullptr},
        {"scale-zero.pfm", QByteArray("PF\n2 2\n0\n") + QByteArray(48, '\0'), "Dateikopf ist beschädigt"},
        {"scale.pfm", QByteArray("PF\n2 2\n-1.0\n") + QByteArray(48, '\0'), nullptr},
        {"float8.tif", FloatTiff(8), "Zahlenformat"},
        {"float32.tif", FloatTiff(32), nullptr},
        {"one-pixel.png", EncodedPattern(1, 1, FIF_PNG), nullptr},
        {"one-row.bmp", EncodedPattern(7, 1, FIF_BMP), nullptr},
        // Flipped bits the decoders notice only after their first warning or not at all.
        {"bit-flipped.jpg", BitFlippedJpeg(false), "komprimierten Bilddaten sind beschädigt"},
        {"bit-flipped-after-stray-bytes.jpg", BitFlippedJpeg(true), "komprimierten Bilddaten sind beschädigt"},
        {"stray-bytes.jpg", BadImages::JpegWithStrayBytes(), nullptr},
        {"left-over.webp", WebpWithDataLeftOver(), "komprimierten Bilddaten sind beschädigt"},
        {"bit-flipped.webp", BitFlippedWebp(), "komprimierten Bilddaten sind beschädigt"},
        {"lossless.webp", LosslessWebp(), nullptr},
        {"no-end.j2k", J2kWithoutEnd(FIF_J2K), "beschädigt oder unvollständig"},
        {"no-end.jp2", J2kWithoutEnd(FIF_JP2), "beschädigt oder unvollständig"},
        {"uneven-channels.j2k", J2kWithUnevenChannels(), "Farbkanäle"},
        {"levels-flipped.j2k", J2kWithFlippedLevels(FIF_J2K), "Zerlegung und Quantisierung"},
        {"levels-flipped.jp2", J2kWithFlippedLevels(FIF_JP2), "Zerlegung und Quantisierung"},
        {"sound.j2k", EncodedPattern(64, 48, FIF_J2K), nullptr},
        {"sound.jp2", EncodedPattern(64, 48, FIF_JP2), nullptr},
        // Run-length streams that end before the picture does.
        {"rle-short.bmp", PaletteBmp(4, 2, 1, QByteArray("\x04\x07\x00\x00", 4)), "unvollständig"},
        {"rle-short.tga", RleTga(4, 2, QByteArray("\x83\x10\x20\x30", 4)), "unvollständig"},
        {"rle-cut-packet.tga", RleTga(4, 1, QByteArray("\x03\x01\x02\x03\x04\x05\x06", 7)), "unvollständig"},
        {"rle-short.pcx", RlePcx(8), "unvollständig"},
        {"rle.pcx", RlePcx(24), nullptr},
    };
    QTemporaryDir dir;
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepWarning);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        ASSERT_TRUE(BadImages::Write(path, c.bytes));
        QString failure, warning;
        FIBITMAP* b = LoadImageToFiBitmap(path, nullptr, nullptr, &failure, &warning);
        if (c.reason)
        {
            EXPECT_EQ(b, nullptr);
            EXPECT_TRUE(failure.contains(QString::fromUtf8(c.reason))) << failure.toStdString();
        }
        else
            EXPECT_NE(b, nullptr) << failure.toStdString();
        if (b)
        {
            // Pictures of a few pixels load with a warning that gives their size, the others without.
            const unsigned w = FreeImage_GetWidth(b), h = FreeImage_GetHeight(b);
            if (w < ImageGuard::kTinySide || h < ImageGuard::kTinySide)
            {
                EXPECT_EQ(warning, QStringLiteral("Das Bild ist nur %1 x %2 Pixel groß").arg(w).arg(h));
                EXPECT_EQ(g_warnings.filter(path).size(), 1);
            }
            else
                EXPECT_EQ(warning, QString());
            FreeImage_Unload(b);
        }
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(LosslessWebp().size(), 1756) << "the flipped WebP bit was chosen for this stream";
}

// A picture of a few pixels is legal but rarely what was meant: the loader takes it and says so
// with its size, as a notice (the load goes on); a picture of 16 pixels a side is no such picture.
TEST(BadFilesTest, TinyPicturesLoadWithANotice)
{
    ResetHost();
    QTemporaryDir dir;
    struct SCase
    {
        const char* name;
        unsigned w, h;
        bool notice;
    };
    const SCase cases[] = {{"one.png", 1, 1, true}, {"three-by-two.png", 3, 2, true},
                           {"line.png", 40, 15, true}, {"sixteen.png", 16, 16, false}};
    CImageLoader loader;
    for (const SCase& c : cases)
    {
        ASSERT_TRUE(BadImages::Write(dir.filePath(QLatin1String(c.name)), EncodedPattern(c.w, c.h, FIF_PNG)));
        loader.Enqueue(dir.filePath(QLatin1String(c.name)), true);
    }
    loader.Load();
    ASSERT_EQ(loader.m_vecBitmaps.size(), 4);
    for (int i = 0; i < 4; ++i)
    {
        const SCase& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_NE(loader.m_vecBitmaps[i], nullptr);
        FreeImage_Unload(loader.m_vecBitmaps[i]);
        QStringList notices;
        for (const SProgressPost& p : HeadlessHostServices()->Posts())
            if (p.eKind == SProgressPost::Message && p.strText.startsWith(QLatin1String(c.name) + QStringLiteral(": ")))
            {
                EXPECT_EQ(p.iLevel, 1);
                notices << p.strText;
            }
        EXPECT_EQ(notices, c.notice ? QStringList{QStringLiteral("%1: Das Bild ist nur %2 x %3 Pixel groß")
                                                      .arg(QLatin1String(c.name))
                                                      .arg(c.w)
                                                      .arg(c.h)}
                                    : QStringList());
    }
    ResetHost();
}
