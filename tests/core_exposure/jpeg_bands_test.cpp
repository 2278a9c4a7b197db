// JPEG frames decoded in row bands: the bitmap equals FreeImage's decode of the same file bit for bit
// (pixels, layout, palette, resolution, metadata) for every subsampling, odd sizes and any number of
// bands; files the bands do not take, and damaged ones, leave the decode to FreeImage with today's
// outcome; how many bands a frame gets.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QVector>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "exposure/CImageLoader.h"
#include "exposure/ImageFileGuard.h"
#include "exposure/JpegBandDecoder.h"
#include "bad_image_fixtures.h"
#include "exposure_support.h"

using namespace ExposureTest;

namespace
{
struct SJpeg
{
    unsigned width = 64;
    unsigned height = 48;
    int components = 3;
    // Sampling of the luminance (the chroma channels keep 1 x 1).
    int h = 2, v = 2;
    bool progressive = false;
    bool arithmetic = false;
    int restartRows = 0;
    // Markers FreeImage turns into metadata: a comment, EXIF (with this orientation), an ICC profile
    // and a resolution.
    bool metadata = false;
    int orientation = 1;
};

// An EXIF block with the camera's make and an orientation.
std::vector<JOCTET> ExifBlock(int orientation)
{
    // clang-format off
    std::vector<JOCTET> b = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0,
                             2, 0,                                       // two entries
                             0x0F, 0x01, 2, 0, 6, 0, 0, 0, 38, 0, 0, 0, // Make, ASCII, 6 at 38
                             0x12, 0x01, 3, 0, 1, 0, 0, 0, static_cast<JOCTET>(orientation), 0, 0, 0,
                             0, 0, 0, 0, // no next directory
                             'M', 'a', 'k', 'e', 'r', 0};
    // clang-format on
    return b;
}

QByteArray Encode(const SJpeg& s)
{
    jpeg_compress_struct c;
    jpeg_error_mgr errors;
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = s.width;
    c.image_height = s.height;
    c.input_components = s.components;
    c.in_color_space = s.components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 92, TRUE);
    c.comp_info[0].h_samp_factor = s.h;
    c.comp_info[0].v_samp_factor = s.v;
    c.arith_code = s.arithmetic ? TRUE : FALSE;
    c.restart_in_rows = s.restartRows;
    if (s.progressive)
        jpeg_simple_progression(&c);
    if (s.metadata)
    {
        c.density_unit = 1;
        c.X_density = 300;
        c.Y_density = 240;
    }
    jpeg_start_compress(&c, TRUE);
    if (s.metadata)
    {
        const char comment[] = "band fixture";
        jpeg_write_marker(&c, JPEG_COM, reinterpret_cast<const JOCTET*>(comment), sizeof(comment) - 1);
        const std::vector<JOCTET> exif = ExifBlock(s.orientation);
        jpeg_write_marker(&c, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
        std::vector<JOCTET> icc(300);
        for (size_t i = 0; i < icc.size(); ++i)
            icc[i] = static_cast<JOCTET>(i * 7 + 3);
        jpeg_write_icc_profile(&c, icc.data(), static_cast<unsigned>(icc.size()));
    }
    std::vector<JSAMPLE> row(static_cast<size_t>(s.width) * s.components);
    while (c.next_scanline < c.image_height)
    {
        const unsigned y = c.next_scanline;
        for (unsigned x = 0; x < s.width; ++x)
            for (int k = 0; k < s.components; ++k)
                // Gradients with edges and fine detail: the chroma differs between neighbours.
                row[x * s.components + k] = static_cast<JSAMPLE>(
                    (x * (3 + k) + y * (5 - k) + ((x ^ y) & 16) * 4 + ((x * y) >> (4 + k))) & 255);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    QByteArray bytes(reinterpret_cast<const char*>(out), static_cast<int>(size));
    std::free(out);
    return bytes;
}

FIBITMAP* FreeImageDecode(const QByteArray& bytes, int flags)
{
    FIMEMORY* memory = FreeImage_OpenMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                            static_cast<DWORD>(bytes.size()));
    FIBITMAP* b = FreeImage_LoadFromMemory(FIF_JPEG, memory, flags);
    FreeImage_CloseMemory(memory);
    return b;
}

FIBITMAP* BandDecode(const QByteArray& bytes, int flags, int bands)
{
    return JpegBands::Decode(reinterpret_cast<const uint8_t*>(bytes.constData()),
                             static_cast<size_t>(bytes.size()), flags, bands);
}

void ExpectSameTags(FIBITMAP* a, FIBITMAP* b)
{
    for (int model = FIMD_COMMENTS; model <= FIMD_EXIF_RAW; ++model)
    {
        const FREE_IMAGE_MDMODEL m = static_cast<FREE_IMAGE_MDMODEL>(model);
        ASSERT_EQ(FreeImage_GetMetadataCount(m, a), FreeImage_GetMetadataCount(m, b)) << "model " << model;
        FITAG* tag = nullptr;
        FIMETADATA* walk = FreeImage_FindFirstMetadata(m, a, &tag);
        if (!walk)
            continue;
        do
        {
            FITAG* other = nullptr;
            ASSERT_TRUE(FreeImage_GetMetadata(m, b, FreeImage_GetTagKey(tag), &other))
                << FreeImage_GetTagKey(tag);
            EXPECT_EQ(FreeImage_GetTagType(tag), FreeImage_GetTagType(other));
            EXPECT_EQ(FreeImage_GetTagCount(tag), FreeImage_GetTagCount(other));
            ASSERT_EQ(FreeImage_GetTagLength(tag), FreeImage_GetTagLength(other));
            EXPECT_EQ(std::memcmp(FreeImage_GetTagValue(tag), FreeImage_GetTagValue(other),
                                  FreeImage_GetTagLength(tag)),
                      0)
                << FreeImage_GetTagKey(tag);
        } while (FreeImage_FindNextMetadata(walk, &tag));
        FreeImage_FindCloseMetadata(walk);
    }
}

// `b` is `expected` as FreeImage made it: layout, palette, resolution, every byte of every row
// (padding too), metadata, ICC profile and thumbnail.
void ExpectSameBitmap(FIBITMAP* expected, FIBITMAP* b)
{
    ASSERT_NE(expected, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(FreeImage_GetImageType(b), FreeImage_GetImageType(expected));
    ASSERT_EQ(FreeImage_GetBPP(b), FreeImage_GetBPP(expected));
    ASSERT_EQ(FreeImage_GetWidth(b), FreeImage_GetWidth(expected));
    ASSERT_EQ(FreeImage_GetHeight(b), FreeImage_GetHeight(expected));
    ASSERT_EQ(FreeImage_GetPitch(b), FreeImage_GetPitch(expected));
    EXPECT_EQ(FreeImage_GetColorType(b), FreeImage_GetColorType(expected));
    EXPECT_EQ(FreeImage_GetRedMask(b), FreeImage_GetRedMask(expected));
    EXPECT_EQ(FreeImage_GetBlueMask(b), FreeImage_GetBlueMask(expected));
    EXPECT_EQ(FreeImage_GetDotsPerMeterX(b), FreeImage_GetDotsPerMeterX(expected));
    EXPECT_EQ(FreeImage_GetDotsPerMeterY(b), FreeImage_GetDotsPerMeterY(expected));
    ASSERT_EQ(FreeImage_GetColorsUsed(b), FreeImage_GetColorsUsed(expected));
    if (FreeImage_GetColorsUsed(b) > 0)
    {
        EXPECT_EQ(std::memcmp(FreeImage_GetPalette(b), FreeImage_GetPalette(expected),
                              FreeImage_GetColorsUsed(b) * sizeof(RGBQUAD)),
                  0);
    }
    const unsigned pitch = FreeImage_GetPitch(b);
    for (unsigned y = 0; y < FreeImage_GetHeight(b); ++y)
        ASSERT_EQ(std::memcmp(FreeImage_GetScanLine(b, static_cast<int>(y)),
                              FreeImage_GetScanLine(expected, static_cast<int>(y)), pitch),
                  0)
            << "row " << y << " from the bottom";
    ExpectSameTags(expected, b);
    const FIICCPROFILE* ia = FreeImage_GetICCProfile(expected);
    const FIICCPROFILE* ib = FreeImage_GetICCProfile(b);
    ASSERT_EQ(ia->size, ib->size);
    EXPECT_EQ(ia->flags, ib->flags);
    if (ia->size > 0)
    {
        EXPECT_EQ(std::memcmp(ia->data, ib->data, ia->size), 0);
    }
    FIBITMAP* ta = FreeImage_GetThumbnail(expected);
    FIBITMAP* tb = FreeImage_GetThumbnail(b);
    ASSERT_EQ(ta != nullptr, tb != nullptr);
}

// The data cut off two thirds of the way.
QByteArray Truncated(const QByteArray& j)
{
    return j.left(j.size() * 2 / 3);
}

// A restart marker where none is due, in the middle of the compressed data.
QByteArray MarkerInData(const QByteArray& j)
{
    QByteArray d = j;
    const int at = d.size() / 2;
    d[at] = static_cast<char>(0xFF);
    d[at + 1] = static_cast<char>(0xD3);
    return d;
}

constexpr int kLoaderFlags = JPEG_ACCURATE | JPEG_EXIFROTATE;

// The file decoded in each number of bands is FreeImage's decode of it.
void ExpectBandsDecodeAsFreeImage(const QByteArray& bytes, std::initializer_list<int> bandCounts)
{
    FIBITMAP* expected = FreeImageDecode(bytes, kLoaderFlags);
    ASSERT_NE(expected, nullptr);
    for (int bands : bandCounts)
    {
        SCOPED_TRACE(bands);
        FIBITMAP* b = BandDecode(bytes, kLoaderFlags, bands);
        ExpectSameBitmap(expected, b);
        if (b)
            FreeImage_Unload(b);
    }
    FreeImage_Unload(expected);
}
} // namespace

TEST(JpegBandsTest, PixelsEqualFreeImageForEverySamplingAndBandCount)
{
    struct SCase
    {
        const char* name;
        SJpeg jpeg;
    };
    auto jpeg = [](unsigned w, unsigned h, int components, int hs, int vs, int restartRows = 0)
    {
        SJpeg s;
        s.width = w;
        s.height = h;
        s.components = components;
        s.h = hs;
        s.v = vs;
        s.restartRows = restartRows;
        return s;
    };
    const SCase cases[] = {
        {"grey", jpeg(203, 157, 1, 1, 1)},
        {"grey, 2 x 2 blocks", jpeg(190, 161, 1, 2, 2)},
        {"4:2:0", jpeg(203, 157, 3, 2, 2)},
        {"4:2:0, one MCU row more than a multiple", jpeg(97, 16 * 9 + 1, 3, 2, 2)},
        {"4:2:0 with restart markers", jpeg(160, 143, 3, 2, 2, 1)},
        {"4:4:4", jpeg(203, 157, 3, 1, 1)},
        {"4:2:2", jpeg(201, 155, 3, 2, 1)},
        {"4:4:0", jpeg(118, 151, 3, 1, 2)},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One band, a few, one that does not divide the rows of blocks, and more bands than rows of
        // blocks (then one per row).
        ExpectBandsDecodeAsFreeImage(Encode(c.jpeg), {1, 2, 3, 7, 64});
    }
}

// A frame whose bitmap is a large block (32 MB and more): the bands that wait for it write its pages in
// while the image library clears it (in the programs that link their own malloc), and the pixels stay
// FreeImage's.
TEST(JpegBandsTest, LargeFrameWhoseBitmapTheBandsWriteInEqualsFreeImage)
{
#ifndef HALVERO_HUGEPAGE_MALLOC
    GTEST_SKIP() << "only the programs' own malloc tells the bands of the bitmap's block";
#else
    SJpeg s;
    s.width = 4096;
    s.height = 2816; // 34.6 MB of 8-bit RGB
    // Many bands: those at the top are done with the codes above them long before the block is clear.
    ExpectBandsDecodeAsFreeImage(Encode(s), {4, 16});
#endif
}

TEST(JpegBandsTest, MetadataEqualsFreeImage)
{
    SJpeg s;
    s.width = 120;
    s.height = 90;
    s.metadata = true;
    for (int flags : {kLoaderFlags, static_cast<int>(JPEG_ACCURATE)})
    {
        const QByteArray bytes = Encode(s);
        FIBITMAP* expected = FreeImageDecode(bytes, flags);
        ASSERT_NE(expected, nullptr);
        // The fixture carries all of it.
        ASSERT_GT(FreeImage_GetMetadataCount(FIMD_COMMENTS, expected), 0u);
        ASSERT_GT(FreeImage_GetMetadataCount(FIMD_EXIF_MAIN, expected), 0u);
        ASSERT_GT(FreeImage_GetICCProfile(expected)->size, 0);
        ASSERT_GT(FreeImage_GetDotsPerMeterX(expected), 0u);
        FIBITMAP* b = BandDecode(bytes, flags, 3);
        ExpectSameBitmap(expected, b);
        if (b)
            FreeImage_Unload(b);
        FreeImage_Unload(expected);
    }
    // An orientation that would turn the picture is not the bands' to take; without the flag that
    // turns it the picture is decoded as stored.
    s.orientation = 6;
    const QByteArray turned = Encode(s);
    EXPECT_EQ(BandDecode(turned, kLoaderFlags, 3), nullptr);
    FIBITMAP* expected = FreeImageDecode(turned, JPEG_ACCURATE);
    FIBITMAP* b = BandDecode(turned, JPEG_ACCURATE, 3);
    ExpectSameBitmap(expected, b);
    if (b)
        FreeImage_Unload(b);
    FreeImage_Unload(expected);
}

TEST(JpegBandsTest, FilesTheBandsDoNotTakeAreLeftToFreeImage)
{
    SJpeg progressive;
    progressive.progressive = true;
    SJpeg arithmetic;
    arithmetic.arithmetic = true;
    const QByteArray plain = Encode(SJpeg());
    struct SCase
    {
        const char* name;
        QByteArray bytes;
        int flags;
    };
    const SCase cases[] = {
        {"progressive", Encode(progressive), kLoaderFlags},
        {"arithmetic coding", Encode(arithmetic), kLoaderFlags},
        {"fast decoding asked for", plain, 0},
        {"grey asked for", plain, JPEG_ACCURATE | JPEG_GREYSCALE},
        {"cut in its data", Truncated(plain), kLoaderFlags},
        {"a marker in its data", MarkerInData(plain), kLoaderFlags},
        {"no image data", plain.left(plain.indexOf(QByteArray("\xFF\xDA", 2))), kLoaderFlags},
        {"not a JPEG", QByteArray(200, 'x'), kLoaderFlags},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BandDecode(c.bytes, c.flags, 4), nullptr);
    }
}

TEST(JpegBandsTest, BandsAndShares)
{
    // Pictures under a few million pixels, and decodes nobody gave processors, are FreeImage's; each
    // band makes a million pixels at least.
    struct SBands
    {
        uint64_t pixels;
        int budget;
        int bands;
    };
    for (const SBands& c : {SBands{24000000, 8, 8}, SBands{24000000, 3, 3}, SBands{24000000, 1, 1},
                            SBands{24000000, 0, 0}, SBands{JpegBands::kMinSplitPixels - 1, 8, 0},
                            SBands{JpegBands::kMinSplitPixels, 8, 4}, SBands{6500000, 8, 6}})
        EXPECT_EQ(JpegBands::BandsFor(c.pixels, c.budget), c.bands) << c.pixels << " " << c.budget;
    // A wave's frames share its processors, all of them, at least one each.
    struct SShares
    {
        int processors, frames;
        std::vector<int> shares;
    };
    for (const SShares& c : {SShares{8, 3, {2, 3, 3}}, SShares{4, 3, {1, 1, 2}}, SShares{2, 3, {1, 1, 1}},
                             SShares{8, 1, {8}}, SShares{1, 1, {1}}, SShares{8, 8, {1, 1, 1, 1, 1, 1, 1, 1}}})
    {
        std::vector<int> shares;
        for (int i = 0; i < c.frames; ++i)
            shares.push_back(JpegBands::ShareOf(c.processors, c.frames, i));
        EXPECT_EQ(shares, c.shares) << c.processors << " on " << c.frames;
    }
    EXPECT_EQ(JpegBands::Budget(), 0);
    {
        const JpegBands::CBudget budget(5);
        EXPECT_EQ(JpegBands::Budget(), 5);
        const JpegBands::CBudget none(0);
        EXPECT_EQ(JpegBands::Budget(), 1);
    }
    EXPECT_EQ(JpegBands::Budget(), 0);
}

// Large files through the image guard with processors to spare give what the guard gives without
// them: the same bitmap, or the same refusal for a damaged file; and through the loader.
TEST(JpegBandsTest, GuardAndLoaderOutcomeUnchanged)
{
    ResetHost();
    QTemporaryDir dir;
    SJpeg large;
    large.width = 2400;
    large.height = 1700; // 4.08 million pixels: split
    large.metadata = true;
    SJpeg progressive = large;
    progressive.progressive = true;
    const QByteArray good = Encode(large);
    struct SFile
    {
        const char* name;
        QByteArray bytes;
    };
    const SFile files[] = {{"good.jpg", good},
                           {"progressive.jpg", Encode(progressive)},
                           {"cut.jpg", Truncated(good)},
                           {"marker.jpg", MarkerInData(good)}};
    QStringList paths;
    for (const SFile& f : files)
    {
        paths << dir.filePath(QString::fromLatin1(f.name));
        ASSERT_TRUE(BadImages::Write(paths.last(), f.bytes));
    }
    QVector<FIBITMAP*> today;
    QVector<QString> todayReasons;
    for (const QString& path : paths)
    {
        QString reason;
        today.push_back(ImageGuard::DecodeImageFile(path, FIF_JPEG, kLoaderFlags, &reason));
        todayReasons.push_back(reason);
    }
    ASSERT_NE(today[0], nullptr);
    ASSERT_NE(today[1], nullptr);
    EXPECT_EQ(today[2], nullptr);
    EXPECT_EQ(today[3], nullptr);
    // One processor (one band on the calling thread) and several.
    for (int processors : {1, 4})
    {
        const JpegBands::CBudget budget(processors);
        for (int i = 0; i < paths.size(); ++i)
        {
            SCOPED_TRACE(std::string(files[i].name) + " on " + std::to_string(processors));
            QString reason;
            FIBITMAP* b = ImageGuard::DecodeImageFile(paths[i], FIF_JPEG, kLoaderFlags, &reason);
            EXPECT_EQ(reason, todayReasons[i]);
            EXPECT_EQ(b != nullptr, today[i] != nullptr);
            if (b && today[i])
                ExpectSameBitmap(today[i], b);
            if (b)
                FreeImage_Unload(b);
        }
    }
    CImageLoader loader;
    for (const QString& path : paths)
        loader.Enqueue(path, true);
    loader.Load();
    ASSERT_EQ(loader.m_vecBitmaps.size(), paths.size());
    for (int i = 0; i < paths.size(); ++i)
    {
        SCOPED_TRACE(files[i].name);
        FIBITMAP* b = loader.m_vecBitmaps[i];
        EXPECT_EQ(b != nullptr, today[i] != nullptr);
        // The loader's own steps (the orientation reset among them) leave pixels and size alone.
        if (b && today[i])
        {
            ASSERT_EQ(FreeImage_GetPitch(b), FreeImage_GetPitch(today[i]));
            ASSERT_EQ(FreeImage_GetHeight(b), FreeImage_GetHeight(today[i]));
            EXPECT_EQ(std::memcmp(FreeImage_GetBits(b), FreeImage_GetBits(today[i]),
                                  static_cast<size_t>(FreeImage_GetPitch(b)) * FreeImage_GetHeight(b)),
                      0);
        }
        if (b)
            FreeImage_Unload(b);
        if (today[i])
            FreeImage_Unload(today[i]);
    }
    ResetHost();
}
