// The 8- and 16-bit TIFF rows are encoded strip by strip on several threads: every compression reads
// back sample for sample in FreeImage and ImageMagick, over sizes whose strips and chunks of strips do
// not divide the rows evenly; the file has one directory and exiftool reads its layout.
#include <QFile>

#include <cstdint>
#include <vector>

#include <FreeImage.h>

#include "io/CResultWriter.h"
#include "writer_support.h"

using namespace WriterTest;

namespace
{
// Every sample different along a row and down the columns, so that a strip out of place, a swapped
// channel or a lost predictor row shows.
std::vector<uint16_t> Ramp(int width, int height)
{
    std::vector<uint16_t> v(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                v[(static_cast<size_t>(y) * width + x) * 3 + c] =
                    static_cast<uint16_t>((x * 977 + y * 7919 + c * 21841 + ((x ^ y) & 15) * 4099) & 0xFFFF);
    return v;
}

// The samples FreeImage decodes, rows top first, RGB; empty when it cannot read the file.
std::vector<uint16_t> ReadWithFreeImage(const QString& path, int* width, int* height, unsigned* bpp)
{
    std::vector<uint16_t> out;
    const QByteArray name = QFile::encodeName(path);
    FIBITMAP* bm = FreeImage_Load(FIF_TIFF, name.constData(), 0);
    if (!bm)
        return out;
    *width = static_cast<int>(FreeImage_GetWidth(bm));
    *height = static_cast<int>(FreeImage_GetHeight(bm));
    *bpp = FreeImage_GetBPP(bm);
    for (int y = 0; y < *height; ++y)
    {
        const BYTE* line = FreeImage_GetScanLine(bm, *height - 1 - y);
        for (int x = 0; x < *width; ++x)
        {
            if (*bpp == 48)
            {
                const FIRGB16* p = reinterpret_cast<const FIRGB16*>(line) + x;
                out.insert(out.end(), {p->red, p->green, p->blue});
            }
            else
            {
                const BYTE* p = line + 3 * x;
                out.insert(out.end(), {p[FI_RGBA_RED], p[FI_RGBA_GREEN], p[FI_RGBA_BLUE]});
            }
        }
    }
    FreeImage_Unload(bm);
    return out;
}
} // namespace

TEST_F(CWriterTest, StripEncodedTiffsReadBackSampleForSample)
{
    // 1 x 1; one strip; strips of 4 (16-bit) and 9 (8-bit) rows over several chunks; 8-bit strips of
    // 3 rows whose last one is short; one-row strips in chunks of 16 rows, then a short chunk and the
    // last stretch in chunks of 4 rows.
    const struct
    {
        int width, height;
    } sizes[] = {{1, 1}, {37, 9}, {301, 203}, {700, 131}, {1400, 301}};
    const struct
    {
        int index;
        const char* compression;
    } codecs[] = {{0, "1"}, {1, "32773"}, {2, "32946"}, {3, "5"}, {-1, "5"}};
    for (const auto& size : sizes)
    {
        const std::vector<uint16_t> image = Ramp(size.width, size.height);
        for (const auto& codec : codecs)
            for (const char* ext : {".tif", ".tiff"})
            {
                const bool eightBit = QLatin1String(ext) == QLatin1String(".tif");
                SCOPED_TRACE(testing::Message()
                             << size.width << "x" << size.height << " index " << codec.index << ext);
                ChangeFileFormat([&](SFileFormatOptions& o) { o.iTiffCompressionIndex = codec.index; });
                const QString file = Path(QStringLiteral("s%1").arg(ext));
                ASSERT_TRUE(CResultWriter::SaveImageFile(file, const_cast<uint16_t*>(image.data()), 100,
                                                         false, size.width, size.height, QString()));
                std::vector<uint16_t> expected = image;
                if (eightBit)
                    for (uint16_t& s : expected)
                        s = static_cast<uint16_t>(s >> 8);
                int w = 0, h = 0;
                unsigned bpp = 0;
                const std::vector<uint16_t> read = ReadWithFreeImage(file, &w, &h, &bpp);
                EXPECT_EQ(w, size.width);
                EXPECT_EQ(h, size.height);
                EXPECT_EQ(bpp, eightBit ? 24u : 48u);
                EXPECT_TRUE(read == expected);

                // A second decoder, scaled to 16 bits, on the size with the most strips.
                if (size.width != 301)
                    continue;
                const SPixels px = ReadWithMagick(file);
                ASSERT_EQ(px.samples.size(), expected.size());
                size_t differ = 0;
                for (size_t i = 0; i < expected.size(); ++i)
                    differ += px.samples[i] != (eightBit ? expected[i] * 257 : expected[i]);
                EXPECT_EQ(differ, 0u);
            }
    }
    // One directory with the layout the options ask for: libtiff's default strip size (8 KiB a strip),
    // the predictor with LZW only.
    const std::vector<uint16_t> image = Ramp(301, 203);
    for (int index : {0, 3})
    {
        ChangeFileFormat([&](SFileFormatOptions& o) { o.iTiffCompressionIndex = index; });
        ASSERT_TRUE(CResultWriter::SaveImageFile(Path("l.tiff"), const_cast<uint16_t*>(image.data()), 100,
                                                 false, 301, 203, QString()));
        EXPECT_EQ(Exif(Path("l.tiff"), QStringLiteral("IFD0:RowsPerStrip")), QStringLiteral("4"));
        EXPECT_EQ(Exif(Path("l.tiff"), QStringLiteral("IFD0:Predictor"), true),
                  index == 3 ? QStringLiteral("2") : QString());
        EXPECT_EQ(Exif(Path("l.tiff"), QStringLiteral("IFD0:XResolution"), true), QStringLiteral("72"));
        EXPECT_EQ(Exif(Path("l.tiff"), QStringLiteral("IFD1:ImageWidth")), QString());
    }
}
