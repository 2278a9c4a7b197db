// Damaged and unusual image files, written byte by byte: each one shows a way a file from outside
// can crash the decoder, hang it, make it allocate without end or be taken for a picture, plus a few
// valid files that must keep loading with their pixels.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <FreeImage.h>

namespace BadImages
{
inline void PutLE(QByteArray& b, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b += static_cast<char>((v >> (8 * i)) & 0xff);
}
inline void PutBE(QByteArray& b, uint64_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        b += static_cast<char>((v >> (8 * i)) & 0xff);
}
inline void SetBE16(QByteArray& b, int at, unsigned v)
{
    b[at] = static_cast<char>(v >> 8);
    b[at + 1] = static_cast<char>(v & 0xff);
}

inline uint32_t Crc32(const QByteArray& data)
{
    uint32_t crc = 0xffffffffu;
    for (const char ch : data)
    {
        crc ^= static_cast<uint8_t>(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A bitmap of w x h with a pattern that does not compress to nothing.
inline FIBITMAP* Pattern(unsigned w, unsigned h)
{
    FIBITMAP* b = FreeImage_Allocate(static_cast<int>(w), static_cast<int>(h), 24);
    for (unsigned y = 0; y < h; ++y)
    {
        BYTE* row = FreeImage_GetScanLine(b, static_cast<int>(y));
        for (unsigned x = 0; x < w; ++x)
            for (unsigned c = 0; c < 3; ++c)
                row[3 * x + c] = static_cast<BYTE>((x * 7 + y * 13 + c * 50 + ((x * y) % 17) * 9) & 0xff);
    }
    return b;
}

inline QByteArray Encode(FIBITMAP* bitmap, FREE_IMAGE_FORMAT fif, int flags)
{
    FIMEMORY* memory = FreeImage_OpenMemory();
    QByteArray out;
    if (FreeImage_SaveToMemory(fif, bitmap, memory, flags))
    {
        BYTE* data = nullptr;
        DWORD size = 0;
        FreeImage_AcquireMemory(memory, &data, &size);
        out = QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size));
    }
    FreeImage_CloseMemory(memory);
    return out;
}

inline QByteArray ValidJpeg(unsigned w = 64, unsigned h = 48)
{
    FIBITMAP* b = Pattern(w, h);
    const QByteArray out = Encode(b, FIF_JPEG, JPEG_QUALITYGOOD);
    FreeImage_Unload(b);
    return out;
}

// Where the first marker `marker` of a JPEG's header starts.
inline int FindMarker(const QByteArray& jpeg, unsigned char marker)
{
    int at = 2;
    while (at + 4 <= jpeg.size() && static_cast<uint8_t>(jpeg[at]) == 0xff)
    {
        if (static_cast<uint8_t>(jpeg[at + 1]) == marker)
            return at;
        at += 2 + ((static_cast<uint8_t>(jpeg[at + 2]) << 8) | static_cast<uint8_t>(jpeg[at + 3]));
    }
    return -1;
}

// The frame header's size replaced.
inline QByteArray JpegWithFrameSize(unsigned w, unsigned h)
{
    QByteArray j = ValidJpeg();
    const int sof = FindMarker(j, 0xc0);
    SetBE16(j, sof + 5, h);
    SetBE16(j, sof + 7, w);
    return j;
}

// A 292-byte EXIF block whose first directory claims 0xFFFF entries.
inline QByteArray JpegWithRunawayExif()
{
    QByteArray block("\xff\xe1", 2);
    PutBE(block, 290, 2);
    block += QByteArray("Exif\0\0II*\0", 10);
    PutLE(block, 8, 4);
    PutLE(block, 0xffff, 2);
    for (int i = 0; i < 4; ++i) // a few entries that look real
    {
        PutLE(block, 0x010f + i, 2);
        PutLE(block, 2, 2);
        PutLE(block, 200, 4);
        PutLE(block, 40, 4);
    }
    block += QByteArray(292 - block.size(), '\0');
    QByteArray j = ValidJpeg();
    j.insert(2, block);
    return j;
}

// The entropy-coded data cut in half and the end marker after it: libjpeg warns (in lower case)
// "Corrupt JPEG data: premature end of data segment" and fills the rest with grey.
inline QByteArray JpegCutInData()
{
    QByteArray j = ValidJpeg(256, 192);
    const int sos = FindMarker(j, 0xda);
    const int data = sos + 2 + ((static_cast<uint8_t>(j[sos + 2]) << 8) | static_cast<uint8_t>(j[sos + 3]));
    j.truncate(data + (j.size() - data) / 3);
    j += QByteArray("\xff\xd9", 2);
    return j;
}

// Three stray bytes before the frame header: a harmless notice, the picture is whole.
inline QByteArray JpegWithStrayBytes()
{
    QByteArray j = ValidJpeg();
    j.insert(FindMarker(j, 0xc0), QByteArray("abc"));
    return j;
}

inline QByteArray PngChunk(const char* type, const QByteArray& data)
{
    QByteArray c;
    PutBE(c, static_cast<uint64_t>(data.size()), 4);
    QByteArray body(type);
    body += data;
    c += body;
    PutBE(c, Crc32(body), 4);
    return c;
}

inline QByteArray PngHeaderOnly(unsigned w, unsigned h, const QByteArray& idat)
{
    QByteArray p("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    PutBE(ihdr, w, 4);
    PutBE(ihdr, h, 4);
    ihdr += QByteArray("\x08\x02\x00\x00\x00", 5);
    p += PngChunk("IHDR", ihdr);
    p += PngChunk("IDAT", idat);
    p += PngChunk("IEND", QByteArray());
    return p;
}

// 24-bit BMP; a negative height stores the rows top-down.
inline QByteArray Bmp(int32_t w, int32_t h, const QByteArray& pixels)
{
    QByteArray b("BM");
    PutLE(b, 54 + static_cast<uint64_t>(pixels.size()), 4);
    PutLE(b, 0, 4);
    PutLE(b, 54, 4);
    PutLE(b, 40, 4);
    PutLE(b, static_cast<uint32_t>(w), 4);
    PutLE(b, static_cast<uint32_t>(h), 4);
    PutLE(b, 1, 2);
    PutLE(b, 24, 2);
    PutLE(b, 0, 4);
    PutLE(b, static_cast<uint64_t>(pixels.size()), 4);
    PutLE(b, 2835, 4);
    PutLE(b, 2835, 4);
    PutLE(b, 0, 8);
    return b + pixels;
}

// The top-down BMP's pixel (x, y), top row 0, as B, G, R.
inline uint8_t TopDownValue(unsigned x, unsigned y, unsigned c)
{
    return static_cast<uint8_t>(10 + 60 * y + 15 * x + 3 * c);
}
inline QByteArray TopDownBmp()
{
    QByteArray pixels;
    for (unsigned y = 0; y < 3; ++y)
    {
        for (unsigned x = 0; x < 4; ++x)
            for (unsigned c = 0; c < 3; ++c)
                pixels += static_cast<char>(TopDownValue(x, y, c));
    }
    return Bmp(4, -3, pixels);
}

inline QByteArray Tga(unsigned w, unsigned h, const QByteArray& pixels)
{
    QByteArray t(12, '\0');
    t[2] = 2;
    PutLE(t, w, 2);
    PutLE(t, h, 2);
    t += static_cast<char>(24);
    t += static_cast<char>(0x20);
    return t + pixels;
}

inline QByteArray Pcx(unsigned xmax, unsigned ymax, const QByteArray& data)
{
    QByteArray p(128, '\0');
    p[0] = 0x0a;
    p[1] = 5;
    p[2] = 1;
    p[3] = 8;
    p[8] = static_cast<char>(xmax & 0xff);
    p[9] = static_cast<char>(xmax >> 8);
    p[10] = static_cast<char>(ymax & 0xff);
    p[11] = static_cast<char>(ymax >> 8);
    p[65] = 3;
    const unsigned line = std::min(65535u, (xmax + 2) & ~1u);
    p[66] = static_cast<char>(line & 0xff);
    p[67] = static_cast<char>((line >> 8) & 0xff);
    p[68] = 1;
    return p + data;
}

// A classic little-endian TIFF: one directory of (tag, type, count, value) entries; values of
// entries that do not fit in place go after the directory (`extra`, placed by the caller).
struct STiffEntry
{
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    uint32_t value;
};
inline QByteArray Tiff(QVector<STiffEntry> entries, const QByteArray& afterDirectory)
{
    QByteArray t("II*\0", 4);
    PutLE(t, 8, 4);
    PutLE(t, static_cast<uint64_t>(entries.size()), 2);
    for (const STiffEntry& e : entries)
    {
        PutLE(t, e.tag, 2);
        PutLE(t, e.type, 2);
        PutLE(t, e.count, 4);
        PutLE(t, e.value, e.type == 3 && e.count == 1 ? 2 : 4);
        if (e.type == 3 && e.count == 1)
            PutLE(t, 0, 2);
    }
    PutLE(t, 0, 4);
    return t + afterDirectory;
}
// Where the data after a directory of n entries starts.
inline uint32_t TiffDataAt(int n)
{
    return 8 + 2 + 12 * static_cast<uint32_t>(n) + 4;
}

// RGB, one strip; `bits` per sample over `data`, which starts right after the directory.
inline QByteArray TiffStrip(uint32_t w, uint32_t h, uint16_t bits, uint16_t compression,
                            const QByteArray& data, uint32_t stripBytes, uint32_t stripOffsetShift = 0)
{
    // Bits per sample: three shorts, stored after the directory, before the data.
    const int n = 10;
    const uint32_t bitsAt = TiffDataAt(n), dataAt = bitsAt + 6;
    QByteArray extra;
    PutLE(extra, bits, 2);
    PutLE(extra, bits, 2);
    PutLE(extra, bits, 2);
    return Tiff({{256, 4, 1, w},
                 {257, 4, 1, h},
                 {258, 3, 3, bitsAt},
                 {259, 3, 1, compression},
                 {262, 3, 1, 2},
                 {273, 4, 1, dataAt + stripOffsetShift},
                 {277, 3, 1, 3},
                 {278, 4, 1, h},
                 {279, 4, 1, stripBytes},
                 {284, 3, 1, 1}},
                extra + data);
}

// One tile of tw x th over a w x h picture.
inline QByteArray TiffTile(uint32_t w, uint32_t h, uint32_t tw, uint32_t th)
{
    const int n = 10;
    const uint32_t dataAt = TiffDataAt(n);
    return Tiff({{256, 4, 1, w},
                 {257, 4, 1, h},
                 {258, 3, 1, 8},
                 {259, 3, 1, 8},
                 {262, 3, 1, 1},
                 {277, 3, 1, 1},
                 {322, 4, 1, tw},
                 {323, 4, 1, th},
                 {324, 4, 1, dataAt},
                 {325, 4, 1, 64}},
                QByteArray(64, '\x55'));
}

// Separate planes with three samples but the offsets of one plane only.
inline QByteArray TiffMissingPlanes()
{
    const int n = 10;
    const uint32_t dataAt = TiffDataAt(n);
    return Tiff({{256, 4, 1, 8},
                 {257, 4, 1, 8},
                 {258, 3, 1, 8},
                 {259, 3, 1, 1},
                 {262, 3, 1, 2},
                 {273, 4, 1, dataAt},
                 {277, 3, 1, 3},
                 {278, 4, 1, 8},
                 {279, 4, 1, 64},
                 {284, 3, 1, 2}},
                QByteArray(64, '\x40'));
}

// The 16-bit TIFF's sample (x, y, c), top row 0.
inline uint16_t Tiff16Value(unsigned x, unsigned y, unsigned c)
{
    return static_cast<uint16_t>(1000 + 9000 * c + 2500 * y + 700 * x + 1);
}
inline QByteArray ValidTiff16()
{
    QByteArray data;
    for (unsigned y = 0; y < 3; ++y)
        for (unsigned x = 0; x < 4; ++x)
            for (unsigned c = 0; c < 3; ++c)
                PutLE(data, Tiff16Value(x, y, c), 2);
    return TiffStrip(4, 3, 16, 1, data, static_cast<uint32_t>(data.size()));
}

inline QByteArray Psd(unsigned w, unsigned h, unsigned depth, unsigned compression, const QByteArray& data)
{
    QByteArray p("8BPS");
    PutBE(p, 1, 2);
    p += QByteArray(6, '\0');
    PutBE(p, 3, 2);
    PutBE(p, h, 4);
    PutBE(p, w, 4);
    PutBE(p, depth, 2);
    PutBE(p, 3, 2);
    PutBE(p, 0, 4);
    PutBE(p, 0, 4);
    PutBE(p, 0, 4);
    PutBE(p, compression, 2);
    return p + data;
}

inline QByteArray PsdRleRunaway()
{
    QByteArray table;
    for (int r = 0; r < 3 * 16; ++r)
        PutBE(table, 65535, 2);
    return Psd(16, 16, 8, 1, table + QByteArray(512, '\x01'));
}

inline QByteArray Hdr(const char* sizeLine)
{
    QByteArray h("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n");
    h += sizeLine;
    h += '\n';
    return h + QByteArray(256, '\x80');
}

// The half-float EXR's value at (x, y, c), top row 0: exact in half precision.
inline float ExrValue(unsigned x, unsigned y, unsigned c)
{
    return 0.25f * static_cast<float>(1 + x + 4 * y) + 0.5f * static_cast<float>(c);
}
inline QByteArray ValidExrHalf()
{
    FIBITMAP* b = FreeImage_AllocateT(FIT_RGBF, 4, 3);
    for (unsigned y = 0; y < 3; ++y)
    {
        FIRGBF* row = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(b, static_cast<int>(2 - y)));
        for (unsigned x = 0; x < 4; ++x)
        {
            row[x].red = ExrValue(x, y, 0);
            row[x].green = ExrValue(x, y, 1);
            row[x].blue = ExrValue(x, y, 2);
        }
    }
    const QByteArray out = Encode(b, FIF_EXR, EXR_NONE);
    FreeImage_Unload(b);
    return out;
}

// The EXR's bytes up to a few characters into its "compression" attribute's name.
inline QByteArray ExrCutInName()
{
    const QByteArray exr = ValidExrHalf();
    return exr.left(exr.indexOf("compression") + 4);
}

struct SFixture
{
    QString name;
    QByteArray bytes;
    bool valid;
};

// The whole set; names carry the extension the format is usually known by.
inline QVector<SFixture> All()
{
    QVector<SFixture> f;
    // Decoder crashes and hangs.
    f.append({QStringLiteral("exif-ffff-entries.jpg"), JpegWithRunawayExif(), true});
    f.append({QStringLiteral("hdr-negative-size.hdr"), Hdr("-Y -510 +X -768"), false});
    f.append({QStringLiteral("hdr-minus-one.hdr"), Hdr("-Y -1 +X -1"), false});
    f.append({QStringLiteral("psd-depth-7.psd"), Psd(16, 16, 7, 0, QByteArray(3 * 16 * 16, '\x20')), false});
    f.append({QStringLiteral("psd-rle-65535.psd"), PsdRleRunaway(), false});
    f.append(
        {QStringLiteral("exr-magic-only.exr"), QByteArray("\x76\x2f\x31\x01\x02\x00\x00\x00", 8), false});
    f.append({QStringLiteral("exr-cut-in-name.exr"), ExrCutInName(), false});
    // Sizes the data cannot hold.
    f.append({QStringLiteral("png-60000.png"), PngHeaderOnly(60000, 60000, QByteArray(40, '\x78')), false});
    f.append(
        {QStringLiteral("png-20000-ratio.png"), PngHeaderOnly(20000, 20000, QByteArray(40, '\x78')), false});
    f.append({QStringLiteral("bmp-60000.bmp"), Bmp(60000, 60000, QByteArray(65536, '\x11')), false});
    f.append({QStringLiteral("tga-60000.tga"), Tga(60000, 60000, QByteArray(65536, '\x22')), false});
    f.append({QStringLiteral("ppm-60000.ppm"),
              QByteArray("P6\n60000 60000\n255\n") + QByteArray(65536, '\x33'), false});
    f.append({QStringLiteral("ppm-600-short.ppm"),
              QByteArray("P6\n600 600\n255\n") + QByteArray(65536, '\x33'), false});
    f.append({QStringLiteral("pcx-65535.pcx"), Pcx(65534, 65534, QByteArray(4096, '\x44')), false});
    f.append({QStringLiteral("tiff-60000-strip.tif"), TiffStrip(60000, 60000, 8, 8, QByteArray(64, 'x'), 64),
              false});
    f.append({QStringLiteral("tiff-65536-tile.tif"), TiffTile(100, 100, 65536, 65536), false});
    f.append({QStringLiteral("jpeg-65500.jpg"), JpegWithFrameSize(65500, 65500), false});
    f.append({QStringLiteral("jpeg-20000.jpg"), JpegWithFrameSize(20000, 20000), false});
    // Garbage that decodes.
    f.append({QStringLiteral("jpeg-cut-in-data.jpg"), JpegCutInData(), false});
    f.append({QStringLiteral("jpeg-stray-bytes.jpg"), JpegWithStrayBytes(), true});
    f.append({QStringLiteral("tiff-strip-past-end.tif"),
              TiffStrip(64, 64, 8, 8, QByteArray(64, 'x'), 64, 100000), false});
    f.append({QStringLiteral("tiff-compression-12345.tif"),
              TiffStrip(16, 16, 8, 12345, QByteArray(768, 'x'), 768), false});
    f.append({QStringLiteral("tiff-16-over-8.tif"),
              TiffStrip(32, 32, 16, 1, QByteArray(32 * 32 * 3, 'x'), 32 * 32 * 3), false});
    f.append({QStringLiteral("tiff-missing-planes.tif"), TiffMissingPlanes(), false});
    f.append(
        {QStringLiteral("pfm-minus-one.pfm"), QByteArray("PF\n-1 -1\n-1.0\n") + QByteArray(12, '\0'), false});
    f.append({QStringLiteral("pfm-zero.pfm"), QByteArray("PF\n0 4\n-1.0\n") + QByteArray(48, '\0'), false});
    // Valid files.
    f.append({QStringLiteral("top-down.bmp"), TopDownBmp(), true});
    f.append({QStringLiteral("half.exr"), ValidExrHalf(), true});
    f.append({QStringLiteral("rgb16.tif"), ValidTiff16(), true});
    return f;
}

inline bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace BadImages
