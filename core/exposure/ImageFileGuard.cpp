#include "exposure/ImageFileGuard.h"
#include "exposure/JpegBandDecoder.h"

#include <QCoreApplication>
#include <QDebug>
#include <QRegularExpression>

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "exposure/CImageLoader.h"
#include "MP_calc.h"
#include "runtime/MP_files.h"
#include "settings/ShownNames.h"

namespace ImageGuard
{
namespace
{
// Reads byte ranges of a file; every read is checked against the file's size.
class CFileBytes
{
public:
    explicit CFileBytes(const QString& path)
    {
        m_pFile = OpenImageFile(path);
        struct stat st;
        if (m_pFile && fstat(fileno(m_pFile), &st) == 0)
            m_iSize = static_cast<int64_t>(st.st_size);
    }
    ~CFileBytes()
    {
        if (m_pFile)
            std::fclose(m_pFile);
    }
    CFileBytes(const CFileBytes&) = delete;
    CFileBytes& operator=(const CFileBytes&) = delete;

    bool IsOpen() const { return m_pFile && m_iSize >= 0; }
    int64_t Size() const { return m_iSize; }
    bool Read(int64_t at, int64_t length, QByteArray* out)
    {
        // A byte array holds at most 2 GB.
        if (!m_pFile || at < 0 || length < 0 || at > m_iSize || length > m_iSize - at || length > 0x7fff0000)
            return false;
        out->resize(static_cast<int>(length));
        if (length == 0)
            return true;
        if (fseeko(m_pFile, static_cast<off_t>(at), SEEK_SET) != 0)
            return false;
        return std::fread(out->data(), 1, static_cast<size_t>(length), m_pFile) ==
               static_cast<size_t>(length);
    }
    // Up to `length` bytes from `at` (fewer at the end of the file).
    QByteArray ReadUpTo(int64_t at, int64_t length)
    {
        QByteArray out;
        if (at >= 0 && at < m_iSize)
            Read(at, std::min(length, m_iSize - at), &out);
        return out;
    }

private:
    std::FILE* m_pFile = nullptr;
    int64_t m_iSize = -1;
};

uint32_t U8(const QByteArray& b, int at)
{
    return static_cast<uint8_t>(b[at]);
}
uint32_t U16(const QByteArray& b, int at, bool big)
{
    return big ? (U8(b, at) << 8) | U8(b, at + 1) : (U8(b, at + 1) << 8) | U8(b, at);
}
uint32_t U32(const QByteArray& b, int at, bool big)
{
    return big ? (U16(b, at, true) << 16) | U16(b, at + 2, true)
               : (U16(b, at + 2, false) << 16) | U16(b, at, false);
}
uint64_t U64(const QByteArray& b, int at, bool big)
{
    const uint64_t lo = U32(b, big ? at + 4 : at, big), hi = U32(b, big ? at : at + 4, big);
    return (hi << 32) | lo;
}

// What a header declares: the picture's size, its pixel data in bytes and whether that data is
// stored as it is (then the file must hold all of it).
struct SDeclared
{
    uint64_t width = 0;
    uint64_t height = 0;
    uint64_t bytes = 0;
    bool uncompressed = false;
    // Bytes of the file from where the pixel data starts (uncompressed formats).
    uint64_t available = 0;
};

// The common judgement on a declared size; an empty text lets the file through.
QString JudgeDeclared(const SDeclared& d, int64_t fileSize)
{
    if (d.width < 1 || d.height < 1 || d.width > 0x7fffffff || d.height > 0x7fffffff)
        return QCoreApplication::translate("ImageGuard", "Die Bildgröße im Dateikopf ist ungültig");
    if (d.width * d.height > kMaxPixels)
        return QCoreApplication::translate("ImageGuard", "Das Bild ist zu groß (%1 x %2 Pixel)")
            .arg(d.width)
            .arg(d.height);
    if (d.uncompressed && d.bytes > d.available)
        return QCoreApplication::translate("ImageGuard", "Die Datei ist unvollständig");
    if (d.bytes > kMaxExpansion * static_cast<uint64_t>(std::max<int64_t>(fileSize, 1)))
        return QCoreApplication::translate(
            "ImageGuard", "Die Datei ist beschädigt: sie kann die angegebene Bildgröße nicht enthalten");
    float totalMB = 0.0f, availableMB = 0.0f;
    MP_UI_GetMemoryInformation(&totalMB, &availableMB);
    // The decoded bitmap: at least 4 bytes a pixel, up to three times the declared data (packed
    // samples and half floats widen to floats).
    const double decoded = std::max(static_cast<double>(d.width) * static_cast<double>(d.height) * 4.0,
                                    static_cast<double>(d.bytes) * 3.0);
    if (availableMB > 0.0f && decoded > availableMB * 1048576.0)
        return QCoreApplication::translate("ImageGuard",
                                           "Für dieses Bild steht nicht genug Arbeitsspeicher zur Verfügung");
    return QString();
}

QString Damaged()
{
    return QCoreApplication::translate("ImageGuard", "Der Dateikopf ist beschädigt");
}

// ---------------------------------------------------------------------------------------------------
// JPEG: the frame header and the EXIF blocks before it.

// Whether an EXIF block (the TIFF structure after "Exif\0\0") keeps every directory, entry and
// value inside itself.
bool ExifBlockIntact(const QByteArray& tiff)
{
    const int64_t size = tiff.size();
    if (size < 8)
        return false;
    bool big = false;
    if (tiff.startsWith("II*") && tiff[3] == '\0')
        big = false;
    else if (tiff.startsWith("MM") && tiff[2] == '\0' && tiff[3] == '*')
        big = true;
    else
        return false;
    static constexpr int kTypeSize[14] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    QVector<uint32_t> pending{U32(tiff, 4, big)}, seen;
    while (!pending.isEmpty())
    {
        const uint32_t offset = pending.takeLast();
        if (offset == 0)
            continue;
        if (seen.contains(offset) || seen.size() > 16)
            return false; // a loop of directories
        seen.append(offset);
        if (static_cast<int64_t>(offset) + 2 > size)
            return false;
        const int64_t n = U16(tiff, static_cast<int>(offset), big);
        const int64_t end = static_cast<int64_t>(offset) + 2 + n * 12;
        if (end > size)
            return false;
        for (int64_t i = 0; i < n; ++i)
        {
            const int e = static_cast<int>(offset + 2 + i * 12);
            const uint32_t tag = U16(tiff, e, big), type = U16(tiff, e + 2, big);
            const uint64_t count = U32(tiff, e + 4, big);
            if (type == 0 || type > 13)
                continue; // the reader skips types it does not know
            const uint64_t bytes = count * static_cast<uint64_t>(kTypeSize[type]);
            const uint32_t value = U32(tiff, e + 8, big);
            if (bytes > 4 &&
                (value > static_cast<uint64_t>(size) || bytes > static_cast<uint64_t>(size) - value))
                return false;
            // The EXIF, GPS and interoperability directories.
            if ((tag == 0x8769 || tag == 0x8825 || tag == 0xA005) && (type == 4 || type == 13) && count == 1)
                pending.append(value);
        }
        // The next directory (the thumbnail's) follows the entries.
        if (end + 4 <= size)
            pending.append(U32(tiff, static_cast<int>(end), big));
        else if (seen.size() == 1)
            return false;
    }
    return true;
}

QString CheckJpeg(CFileBytes& file, SHeaderCheck* check, SDeclared* d)
{
    QByteArray b;
    if (!file.Read(0, 2, &b) || U8(b, 0) != 0xFF || U8(b, 1) != 0xD8)
        return Damaged();
    int64_t at = 2;
    bool sawFrame = false, arithmetic = false, sawHuffmanTables = false;
    for (int segments = 0; segments < 4096; ++segments)
    {
        // Stray bytes before a marker are skipped as the decoder does (it only warns about them);
        // markers may be padded with any number of 0xFF bytes.
        int skipped = 0;
        while (file.Read(at, 2, &b) && U8(b, 0) != 0xFF && skipped < 65536)
        {
            ++at;
            ++skipped;
        }
        if (b.size() != 2 || U8(b, 0) != 0xFF)
            return Damaged();
        int marker = static_cast<int>(U8(b, 1));
        while (marker == 0xFF)
        {
            ++at;
            if (!file.Read(at, 2, &b))
                return Damaged();
            marker = static_cast<int>(U8(b, 1));
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue; // markers without a length
        if (marker == 0xD9 || (marker == 0xDA && !sawFrame))
            return Damaged(); // image data or its end before a frame header
        if (marker == 0xDA)
        {
            // Arithmetic coding announced over Huffman-coded data: the decoder reads noise.
            if (arithmetic && sawHuffmanTables)
                return QCoreApplication::translate("ImageGuard",
                                                   "Die Kodierung im Dateikopf passt nicht zu den Bilddaten");
            return QString();
        }
        if (!file.Read(at, 2, &b))
            return Damaged();
        const int64_t length = U16(b, 0, true);
        if (length < 2 || at + length > file.Size())
            return Damaged();
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (marker == 0xC4)
            sawHuffmanTables = true;
        if (frame && sawFrame)
            return Damaged(); // a second frame header
        if (frame)
        {
            sawFrame = true;
            arithmetic = marker >= 0xC9;
            if (length < 8 || !file.Read(at + 2, 6, &b))
                return Damaged();
            d->height = U16(b, 1, true);
            d->width = U16(b, 3, true);
            const uint64_t components = U8(b, 5);
            if (components < 1 || components > 4)
                return Damaged();
            d->bytes = d->width * d->height * components;
        }
        if (marker == 0xE1 && length >= 8)
        {
            QByteArray block;
            if (!file.Read(at + 2, length - 2, &block))
                return Damaged();
            if (block.startsWith(QByteArray("Exif\0\0", 6)) && !ExifBlockIntact(block.mid(6)))
                check->vecDropRanges.append(qMakePair(at - 2, at + length));
        }
        at += length;
    }
    return Damaged();
}

// ---------------------------------------------------------------------------------------------------
// TIFF (classic and BigTIFF): the first directory.

QString CheckTiff(CFileBytes& file, SDeclared* d)
{
    QByteArray h;
    if (!file.Read(0, 16 < file.Size() ? 16 : 8, &h))
        return Damaged();
    const bool big = h.startsWith("MM");
    const uint32_t version = U16(h, 2, big);
    const bool bigTiff = version == 43;
    if (bigTiff && h.size() < 16)
        return Damaged();
    const uint64_t ifd = bigTiff ? U64(h, 8, big) : U32(h, 4, big);
    const int countSize = bigTiff ? 8 : 2, entrySize = bigTiff ? 20 : 12, inlineSize = bigTiff ? 8 : 4;
    QByteArray c;
    if (ifd > static_cast<uint64_t>(file.Size()) || !file.Read(static_cast<int64_t>(ifd), countSize, &c))
        return Damaged();
    const uint64_t n = bigTiff ? U64(c, 0, big) : U16(c, 0, big);
    QByteArray entries;
    if (n > 65535 ||
        !file.Read(static_cast<int64_t>(ifd) + countSize, static_cast<int64_t>(n) * entrySize, &entries))
        return Damaged();
    uint64_t width = 0, height = 0, bps = 1, spp = 1, compression = 1, tileWidth = 0, tileLength = 0;
    uint64_t rowsPerStrip = 0xffffffffu, planar = 1, offsets = 0, sampleFormat = 1;
    for (uint64_t i = 0; i < n; ++i)
    {
        const int e = static_cast<int>(i) * entrySize;
        const uint32_t tag = U16(entries, e, big), type = U16(entries, e + 2, big);
        const uint64_t count = bigTiff ? U64(entries, e + 4, big) : U32(entries, e + 4, big);
        const int v = e + 4 + (bigTiff ? 8 : 4);
        // The first value of a short or long entry, read in place (bits per sample of more than two
        // samples lies elsewhere: all samples share one depth here).
        if (tag == 273 || tag == 324)
            offsets = count;
        uint64_t value = 0;
        if (type == 3)
        {
            if (count * 2 <= static_cast<uint64_t>(inlineSize))
                value = U16(entries, v, big);
            else
            {
                QByteArray far;
                const uint64_t at = bigTiff ? U64(entries, v, big) : U32(entries, v, big);
                if (!file.Read(static_cast<int64_t>(std::min<uint64_t>(at, INT64_MAX)), 2, &far))
                    return Damaged();
                value = U16(far, 0, big);
            }
        }
        else if (type == 4 || type == 9)
            value = U32(entries, v, big);
        else if (type == 16 && bigTiff)
            value = U64(entries, v, big);
        else
            continue;
        switch (tag)
        {
        case 256:
            width = value;
            break;
        case 257:
            height = value;
            break;
        case 258:
            bps = value;
            break;
        case 259:
            compression = value;
            break;
        case 277:
            spp = value;
            break;
        case 322:
            tileWidth = value;
            break;
        case 323:
            tileLength = value;
            break;
        case 278:
            rowsPerStrip = value;
            break;
        case 284:
            planar = value;
            break;
        case 339:
            sampleFormat = value;
            break;
        default:
            break;
        }
    }
    if (bps < 1 || bps > 64 || spp < 1 || spp > 64)
        return Damaged();
    // Floating-point samples come in 16, 24, 32 or 64 bits.
    if (sampleFormat == 3 && bps != 16 && bps != 24 && bps != 32 && bps != 64)
        return QCoreApplication::translate("ImageGuard",
                                           "Die Farbtiefe im Dateikopf passt nicht zum Zahlenformat");
    d->width = width;
    d->height = height;
    const uint64_t bitsPerPixel = bps * spp;
    if (width > 0 && height > 0 && width <= 0x7fffffff && height <= 0x7fffffff)
    {
        uint64_t w = width, hh = height;
        if (tileWidth || tileLength)
        {
            // Whole tiles are decoded, so the tile grid is what is allocated.
            if (tileWidth < 1 || tileLength < 1 || tileWidth * tileLength > kMaxPixels)
                return QCoreApplication::translate("ImageGuard", "Die Kachelgröße im Dateikopf ist ungültig");
            w = (width + tileWidth - 1) / tileWidth * tileWidth;
            hh = (height + tileLength - 1) / tileLength * tileLength;
        }
        // Every strip or tile (of every plane, when stored apart) needs its offset.
        const uint64_t pieces = tileWidth && tileLength ? (w / tileWidth) * (hh / tileLength)
                                                        : (height + std::max<uint64_t>(rowsPerStrip, 1) - 1) /
                                                              std::max<uint64_t>(rowsPerStrip, 1);
        if (offsets < pieces * (planar == 2 ? spp : 1))
            return QCoreApplication::translate("ImageGuard", "Die Datei ist unvollständig");
        d->bytes = hh * ((w * bitsPerPixel + 7) / 8);
        d->uncompressed = compression == 1;
        d->available = static_cast<uint64_t>(file.Size());
        if (d->uncompressed)
            d->bytes = height * ((width * bitsPerPixel + 7) / 8);
    }
    return QString();
}

// ---------------------------------------------------------------------------------------------------
// PSD / PSB: header, sections and the run-length table.

QString CheckPsd(CFileBytes& file, SDeclared* d)
{
    QByteArray h;
    if (!file.Read(0, 26, &h) || !h.startsWith("8BPS"))
        return Damaged();
    const uint32_t version = U16(h, 4, true);
    const uint64_t channels = U16(h, 12, true);
    d->height = U32(h, 14, true);
    d->width = U32(h, 18, true);
    const uint32_t depth = U16(h, 22, true), mode = U16(h, 24, true);
    if (version != 1 && version != 2)
        return Damaged();
    if (depth != 1 && depth != 8 && depth != 16 && depth != 32)
        return QCoreApplication::translate("ImageGuard", "Die Farbtiefe %1 wird nicht unterstützt")
            .arg(depth);
    if (channels < 1 || channels > 56)
        return Damaged();
    static constexpr uint32_t kModes[] = {0, 1, 2, 3, 4, 7, 8, 9};
    if (std::find(std::begin(kModes), std::end(kModes), mode) == std::end(kModes))
        return Damaged();
    if (d->width < 1 || d->height < 1)
        return QCoreApplication::translate("ImageGuard", "Die Bildgröße im Dateikopf ist ungültig");
    // Colour mode data, image resources, layers and masks: each a length and its bytes.
    int64_t at = 26;
    for (int section = 0; section < 3; ++section)
    {
        const int lengthSize = section == 2 && version == 2 ? 8 : 4;
        QByteArray l;
        if (!file.Read(at, lengthSize, &l))
            return Damaged();
        const uint64_t length = lengthSize == 8 ? U64(l, 0, true) : U32(l, 0, true);
        if (length > static_cast<uint64_t>(file.Size() - at - lengthSize))
            return Damaged();
        at += lengthSize + static_cast<int64_t>(length);
    }
    QByteArray c;
    if (!file.Read(at, 2, &c))
        return Damaged();
    at += 2;
    const uint32_t compression = U16(c, 0, true);
    const uint64_t rowBytes = (d->width * depth + 7) / 8;
    const uint64_t rows = d->height * channels;
    d->bytes = rows * rowBytes;
    if (compression == 0)
    {
        d->uncompressed = true;
        d->available = static_cast<uint64_t>(file.Size() - at);
    }
    else if (compression == 1)
    {
        // Every row's packed length, each within what packing a row can take and all within the file.
        const int entry = version == 2 ? 4 : 2;
        if (d->width * d->height > kMaxPixels || channels * d->height > 0x7fffffff / 4)
            return QString(); // refused for its size below
        if (rows * entry > static_cast<uint64_t>(file.Size() - at))
            return QCoreApplication::translate("ImageGuard", "Die Datei ist unvollständig");
        QByteArray table;
        if (!file.Read(at, static_cast<int64_t>(rows * entry), &table))
            return Damaged();
        const uint64_t data = static_cast<uint64_t>(file.Size() - at) - rows * entry;
        const uint64_t maxRow = rowBytes + (rowBytes + 127) / 128;
        uint64_t sum = 0;
        for (uint64_t r = 0; r < rows; ++r)
        {
            const uint64_t length = entry == 4 ? U32(table, static_cast<int>(r * 4), true)
                                               : U16(table, static_cast<int>(r * 2), true);
            if (length > maxRow)
                return QCoreApplication::translate(
                    "ImageGuard", "Die Datei ist beschädigt: eine Bildzeile ist länger als erlaubt");
            sum += length;
        }
        if (sum > data)
            return QCoreApplication::translate("ImageGuard", "Die Datei ist unvollständig");
    }
    return QString();
}

// ---------------------------------------------------------------------------------------------------
// Radiance HDR: the text header and its size line.

QString CheckHdr(CFileBytes& file, SDeclared* d)
{
    const QByteArray head = file.ReadUpTo(0, 65536);
    int at = 0, lines = 0;
    bool blank = false;
    while (at < head.size() && !blank)
    {
        const int end = head.indexOf('\n', at);
        if (end < 0)
            return Damaged();
        blank = end == at;
        at = end + 1;
        if (++lines == 1 && !head.startsWith("#?"))
            return Damaged();
    }
    const int end = head.indexOf('\n', at);
    if (!blank || end < 0)
        return Damaged();
    // Two axes, each a sign, a letter and a positive whole number.
    static const QRegularExpression sizeLine(
        QStringLiteral("^([-+])([XY]) ([0-9]{1,9}) ([-+])([XY]) ([0-9]{1,9})$"));
    const QRegularExpressionMatch m = sizeLine.match(QString::fromLatin1(head.mid(at, end - at)).trimmed());
    if (!m.hasMatch() || m.captured(2) == m.captured(5))
        return QCoreApplication::translate("ImageGuard", "Die Bildgröße im Dateikopf ist ungültig");
    const uint64_t first = m.captured(3).toULongLong(), second = m.captured(6).toULongLong();
    d->height = m.captured(2) == QLatin1String("Y") ? first : second;
    d->width = m.captured(2) == QLatin1String("Y") ? second : first;
    d->bytes = d->width * d->height * 4;
    return QString();
}

// ---------------------------------------------------------------------------------------------------
// OpenEXR: every header's attribute list must end inside the file.

QString CheckExr(CFileBytes& file, SDeclared* d)
{
    QByteArray b;
    if (!file.Read(0, 8, &b) || U32(b, 0, false) != 20000630u)
        return Damaged();
    const uint32_t flags = U32(b, 4, false);
    const bool multipart = (flags & 0x1000) != 0;
    const int maxName = (flags & 0x400) ? 255 : 31;
    int64_t at = 8;
    // A text up to its terminating zero, which must lie inside the file.
    auto readText = [&file, &at, maxName](QByteArray* text)
    {
        const QByteArray chunk = file.ReadUpTo(at, maxName + 1);
        const int zero = chunk.indexOf('\0');
        if (zero < 0)
            return false;
        *text = chunk.left(zero);
        at += zero + 1;
        return true;
    };
    bool haveWindow = false;
    uint64_t bytesPerPixel = 0;
    uint32_t compression = 0xff;
    for (int part = 0; part < 1024; ++part)
    {
        int attributes = 0;
        for (;; ++attributes)
        {
            QByteArray name, type;
            if (!readText(&name))
                return Damaged();
            if (name.isEmpty())
                break;
            if (attributes > 4096 || !readText(&type) || type.isEmpty() || !file.Read(at, 4, &b))
                return Damaged();
            const int64_t size = static_cast<int32_t>(U32(b, 0, false));
            at += 4;
            if (size < 0 || size > file.Size() - at)
                return Damaged();
            QByteArray value;
            if (part == 0 && (name == "dataWindow" || name == "channels" || name == "compression"))
            {
                if (size > (1 << 20) || !file.Read(at, size, &value))
                    return Damaged();
                if (name == "dataWindow" && type == "box2i" && size == 16)
                {
                    const int64_t xmin = static_cast<int32_t>(U32(value, 0, false));
                    const int64_t ymin = static_cast<int32_t>(U32(value, 4, false));
                    const int64_t xmax = static_cast<int32_t>(U32(value, 8, false));
                    const int64_t ymax = static_cast<int32_t>(U32(value, 12, false));
                    if (xmax < xmin || ymax < ymin)
                        return QCoreApplication::translate("ImageGuard",
                                                           "Die Bildgröße im Dateikopf ist ungültig");
                    d->width = static_cast<uint64_t>(xmax - xmin + 1);
                    d->height = static_cast<uint64_t>(ymax - ymin + 1);
                    haveWindow = true;
                }
                else if (name == "compression" && size == 1)
                    compression = U8(value, 0);
                else if (name == "channels")
                {
                    // name, pixel type (0 uint, 1 half, 2 float), linear, reserved, x and y sampling
                    int p = 0;
                    while (p < value.size() && value[p] != '\0')
                    {
                        const int zero = value.indexOf('\0', p);
                        if (zero < 0 || zero + 17 > value.size())
                            return Damaged();
                        bytesPerPixel += U32(value, zero + 1, false) == 1 ? 2 : 4;
                        p = zero + 17;
                    }
                }
            }
            at += size;
        }
        if (!multipart || attributes == 0)
            break;
    }
    if (!haveWindow)
        return Damaged();
    d->bytes = d->width * d->height * std::max<uint64_t>(bytesPerPixel, 1);
    d->uncompressed = compression == 0;
    d->available = static_cast<uint64_t>(file.Size());
    return QString();
}

// ---------------------------------------------------------------------------------------------------
// The small formats: PNG, BMP, TGA, PCX, GIF, PNM and PFM.

QString CheckPng(CFileBytes& file, SHeaderCheck* check, SDeclared* d)
{
    QByteArray b;
    if (!file.Read(0, 33, &b) || b.mid(12, 4) != "IHDR")
        return Damaged();
    d->width = U32(b, 16, true);
    d->height = U32(b, 20, true);
    const uint64_t depth = U8(b, 24), type = U8(b, 25);
    static constexpr uint64_t kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    const uint64_t channels = type < 7 ? kChannels[type] : 0;
    if (channels == 0 || depth < 1 || depth > 16)
        return Damaged();
    d->bytes = d->height * ((d->width * channels * depth + 7) / 8 + 1);
    if (type == 3)
    {
        // The palette comes before the first data chunk.
        int64_t at = 8;
        QByteArray c;
        for (int chunks = 0; chunks < 4096 && file.Read(at, 8, &c); ++chunks)
        {
            const int64_t length = U32(c, 0, true);
            if (c.mid(4, 4) == "PLTE")
            {
                if (length % 3 != 0 || length < 3 || length > 768)
                    return Damaged();
                check->uiPaletteEntries = static_cast<unsigned>(length / 3);
                break;
            }
            if (c.mid(4, 4) == "IDAT" || c.mid(4, 4) == "IEND")
                break;
            at += 12 + length;
        }
        if (check->uiPaletteEntries == 0)
            return Damaged();
    }
    return QString();
}

// What a run-length stream does with its picture.
enum class EGuardRuns
{
    Fit,       // every run inside the picture, and the picture covered or ended on purpose
    Overrun,   // a run leaves its row or the picture
    EndsShort, // the file ends before the picture does
};

QString GuardRunsReason(EGuardRuns runs)
{
    if (runs == EGuardRuns::Overrun)
        return QCoreApplication::translate("ImageGuard",
                                           "Die komprimierten Bilddaten laufen über die Bildzeile hinaus");
    if (runs == EGuardRuns::EndsShort)
        return QCoreApplication::translate("ImageGuard", "Die Datei ist unvollständig");
    return QString();
}

// RLE-compressed BMP data (RLE8 or RLE4): no run may leave its row or the picture, and a stream
// without its end marker must reach the picture's last pixel.
EGuardRuns BmpRuns(CFileBytes& file, uint64_t offset, uint64_t width, uint64_t height, bool rle4)
{
    QByteArray data;
    const int64_t size = file.Size();
    if (static_cast<int64_t>(offset) >= size ||
        !file.Read(static_cast<int64_t>(offset), size - offset, &data))
        return EGuardRuns::EndsShort;
    const int n = data.size();
    uint64_t x = 0, y = 0;
    int at = 0;
    while (at + 1 < n)
    {
        const uint64_t count = U8(data, at), value = U8(data, at + 1);
        at += 2;
        if (count > 0)
        {
            if (y >= height || x + count > width)
                return EGuardRuns::Overrun;
            x += count;
            continue;
        }
        if (value == 0) // end of the row
        {
            x = 0;
            ++y;
        }
        else if (value == 1) // end of the picture: what is left stays unset, as the format allows
            return EGuardRuns::Fit;
        else if (value == 2) // a jump
        {
            if (at + 1 >= n)
                return EGuardRuns::EndsShort;
            x += U8(data, at);
            y += U8(data, at + 1);
            at += 2;
            if (x > width || y > height)
                return EGuardRuns::Overrun;
        }
        else // literal pixels, padded to a whole word
        {
            if (y >= height || x + value > width)
                return EGuardRuns::Overrun;
            x += value;
            const int bytes = static_cast<int>(rle4 ? (value + 1) / 2 : value);
            at += (bytes + 1) / 2 * 2;
        }
    }
    // A stream without its end marker must have filled the picture before the file ends.
    if (at > n)
        return EGuardRuns::EndsShort;
    return y >= height || (y + 1 == height && x >= width) ? EGuardRuns::Fit : EGuardRuns::EndsShort;
}

// RLE-compressed TGA data: the packets may run on into the next row but not past the picture, and
// they must fill it before the file ends.
EGuardRuns TgaRuns(CFileBytes& file, uint64_t start, uint64_t pixels, uint64_t pixelBytes)
{
    QByteArray data;
    const int64_t size = file.Size();
    if (static_cast<int64_t>(start) >= size || !file.Read(static_cast<int64_t>(start), size - start, &data))
        return EGuardRuns::EndsShort;
    const uint64_t n = static_cast<uint64_t>(data.size());
    uint64_t done = 0, at = 0;
    while (done < pixels && at < n)
    {
        const uint64_t head = U8(data, static_cast<int>(at));
        const uint64_t count = (head & 0x7f) + 1;
        if (done + count > pixels)
            return EGuardRuns::Overrun;
        done += count;
        at += 1 + ((head & 0x80) ? pixelBytes : count * pixelBytes);
    }
    return done < pixels || at > n ? EGuardRuns::EndsShort : EGuardRuns::Fit;
}

// RLE-compressed PCX data: the runs must give every plane of every row before the file ends (runs
// may cross rows, which older writers do).
EGuardRuns PcxRuns(CFileBytes& file, uint64_t needed)
{
    QByteArray data;
    const int64_t size = file.Size();
    if (size <= 128 || !file.Read(128, size - 128, &data))
        return EGuardRuns::EndsShort;
    const int n = data.size();
    uint64_t done = 0;
    int at = 0;
    while (done < needed && at < n)
    {
        const uint32_t c = U8(data, at);
        if ((c & 0xC0) == 0xC0)
        {
            if (at + 1 >= n)
                return EGuardRuns::EndsShort;
            done += c & 0x3F;
            at += 2;
        }
        else
        {
            ++done;
            ++at;
        }
    }
    return done < needed ? EGuardRuns::EndsShort : EGuardRuns::Fit;
}

QString CheckBmp(CFileBytes& file, SDeclared* d)
{
    QByteArray b;
    if (!file.Read(0, 26, &b))
        return Damaged();
    const uint64_t offset = U32(b, 10, false), infoSize = U32(b, 14, false);
    uint64_t bpp = 0, compression = 0;
    if (infoSize == 12)
    {
        d->width = U16(b, 18, false);
        d->height = U16(b, 20, false);
        bpp = U16(b, 24, false);
    }
    else
    {
        if (infoSize < 16 || !file.Read(0, 34, &b))
            return Damaged();
        const int64_t w = static_cast<int32_t>(U32(b, 18, false));
        const int64_t h = static_cast<int32_t>(U32(b, 22, false));
        if (w <= 0 || h == 0)
            return QCoreApplication::translate("ImageGuard", "Die Bildgröße im Dateikopf ist ungültig");
        d->width = static_cast<uint64_t>(w);
        d->height = static_cast<uint64_t>(h < 0 ? -h : h); // negative: rows stored top-down
        bpp = U16(b, 28, false);
        compression = infoSize >= 20 ? U32(b, 30, false) : 0;
    }
    if (bpp < 1 || bpp > 64)
        return Damaged();
    if ((compression == 1 && bpp == 8) || (compression == 2 && bpp == 4))
    {
        const QString runs = GuardRunsReason(BmpRuns(file, offset, d->width, d->height, compression == 2));
        if (!runs.isEmpty())
            return runs;
    }
    const uint64_t stride = (d->width * bpp + 31) / 32 * 4;
    d->uncompressed = compression == 0 || compression == 3 || compression == 6;
    // The last row need not carry its padding.
    d->bytes = d->height > 0 ? stride * (d->height - 1) + (d->width * bpp + 7) / 8 : 0;
    d->available =
        offset < static_cast<uint64_t>(file.Size()) ? static_cast<uint64_t>(file.Size()) - offset : 0;
    return QString();
}

QString CheckTga(CFileBytes& file, SDeclared* d)
{
    QByteArray b;
    if (!file.Read(0, 18, &b))
        return Damaged();
    const uint64_t idLength = U8(b, 0), type = U8(b, 2);
    const uint64_t mapLength = U16(b, 5, false), mapDepth = U8(b, 7);
    d->width = U16(b, 12, false);
    d->height = U16(b, 14, false);
    const uint64_t depth = U8(b, 16);
    if (depth < 1 || depth > 32)
        return Damaged();
    const uint64_t start = 18 + idLength + (U8(b, 1) ? mapLength * ((mapDepth + 7) / 8) : 0);
    d->bytes = d->width * d->height * ((depth + 7) / 8);
    d->uncompressed = type >= 1 && type <= 3;
    if (type >= 9 && type <= 11 && d->width > 0 && d->height > 0)
    {
        const QString runs = GuardRunsReason(TgaRuns(file, start, d->width * d->height, (depth + 7) / 8));
        if (!runs.isEmpty())
            return runs;
        // The image library reads the packets through a buffer of (bytes after the header) / height
        // bytes, which must hold more than one pixel. Rows that each start a packet leave more; only
        // packets running on over several rows of a flat picture leave less, and the library then
        // reads past its buffer and decodes garbage.
        const uint64_t fileSize = static_cast<uint64_t>(file.Size());
        const uint64_t packed = fileSize > start ? fileSize - start : 0;
        if (packed / d->height <= (depth + 7) / 8)
            return GuardRunsReason(EGuardRuns::Overrun);
    }
    d->available =
        start < static_cast<uint64_t>(file.Size()) ? static_cast<uint64_t>(file.Size()) - start : 0;
    return QString();
}

QString CheckPcx(CFileBytes& file, SDeclared* d)
{
    QByteArray b;
    if (!file.Read(0, 128, &b) || U8(b, 0) != 0x0A)
        return Damaged();
    const uint32_t xmin = U16(b, 4, false), ymin = U16(b, 6, false);
    const uint32_t xmax = U16(b, 8, false), ymax = U16(b, 10, false);
    if (xmax < xmin || ymax < ymin)
        return QCoreApplication::translate("ImageGuard", "Die Bildgröße im Dateikopf ist ungültig");
    d->width = xmax - xmin + 1;
    d->height = ymax - ymin + 1;
    const uint64_t planes = U8(b, 65), lineBytes = U16(b, 66, false), bpp = U8(b, 3);
    if (planes < 1 || bpp < 1 || lineBytes * 8 < d->width * bpp)
        return Damaged();
    d->bytes = d->height * planes * lineBytes;
    d->uncompressed = U8(b, 2) == 0;
    d->available = static_cast<uint64_t>(file.Size()) - 128;
    // Runs are counted only for a picture of a size the judge lets through.
    if (U8(b, 2) == 1 && d->width * d->height <= kMaxPixels &&
        d->bytes <= kMaxExpansion * static_cast<uint64_t>(file.Size()))
        return GuardRunsReason(PcxRuns(file, d->bytes));
    return QString();
}

QString CheckGif(CFileBytes& file, SDeclared* d)
{
    QByteArray b;
    if (!file.Read(0, 10, &b))
        return Damaged();
    d->width = U16(b, 6, false);
    d->height = U16(b, 8, false);
    d->bytes = d->width * d->height;
    return QString();
}

// WebP: the RIFF container and the size its first picture chunk gives.
QString CheckWebp(CFileBytes& file, SDeclared* d)
{
    QByteArray b;
    if (!file.Read(0, 12, &b) || !b.startsWith("RIFF") || b.mid(8, 4) != "WEBP")
        return Damaged();
    const uint64_t riff = U32(b, 4, false);
    if (riff < 4 || riff + 8 > static_cast<uint64_t>(file.Size()))
        return QCoreApplication::translate("ImageGuard", "Die Datei ist unvollständig");
    QByteArray c;
    if (!file.Read(12, 8, &c))
        return Damaged();
    const QByteArray tag = c.left(4);
    const uint64_t length = U32(c, 4, false);
    if (20 + length > riff + 8)
        return QCoreApplication::translate("ImageGuard", "Die Datei ist unvollständig");
    if (tag == "VP8L")
    {
        // A signature byte, then 14 bits each of width and height less one.
        if (length < 5 || !file.Read(20, 5, &b) || U8(b, 0) != 0x2f)
            return Damaged();
        const uint32_t bits = U32(b, 1, false);
        d->width = (bits & 0x3fff) + 1;
        d->height = ((bits >> 14) & 0x3fff) + 1;
    }
    else if (tag == "VP8 ")
    {
        // A three-byte frame tag, the start code, then 14 bits each of width and height.
        if (length < 10 || !file.Read(20, 10, &b) || U8(b, 3) != 0x9d || U8(b, 4) != 0x01 || U8(b, 5) != 0x2a)
            return Damaged();
        d->width = U16(b, 6, false) & 0x3fff;
        d->height = U16(b, 8, false) & 0x3fff;
    }
    else if (tag == "VP8X")
    {
        // Flags, then 24 bits each of the canvas' width and height less one.
        if (length < 10 || !file.Read(20, 10, &b))
            return Damaged();
        d->width = (U32(b, 4, false) & 0xffffff) + 1;
        d->height = (U32(b, 7, false) & 0xffffff) + 1;
    }
    else
        return Damaged();
    d->bytes = d->width * d->height * 4;
    return QString();
}

// JPEG 2000: the codestream's size marker (in a JP2 file, the codestream box's).
QString CheckJ2k(CFileBytes& file, SHeaderCheck* check, SDeclared* d)
{
    QByteArray b;
    if (!file.Read(0, 12, &b))
        return Damaged();
    int64_t at = 0;
    if (U32(b, 0, true) == 12 && b.mid(4, 4) == "jP  ")
    {
        // The boxes of a JP2 file: length, type, and for length 1 a 64-bit length after the type.
        int64_t box = 0;
        for (int boxes = 0;; ++boxes)
        {
            if (boxes > 1024 || !file.Read(box, 8, &b))
                return Damaged();
            uint64_t length = U32(b, 0, true);
            int64_t header = 8;
            if (length == 1)
            {
                QByteArray l;
                if (!file.Read(box + 8, 8, &l))
                    return Damaged();
                length = U64(l, 0, true);
                header = 16;
            }
            else if (length == 0)
                length = static_cast<uint64_t>(file.Size() - box);
            if (b.mid(4, 4) == "jp2c")
            {
                at = box + header;
                break;
            }
            if (length < static_cast<uint64_t>(header) || length > static_cast<uint64_t>(file.Size() - box))
                return Damaged();
            box += static_cast<int64_t>(length);
        }
    }
    // SOC, SIZ and its fields up to the channel count, then three bytes for each channel.
    if (!file.Read(at, 42, &b) || U16(b, 0, true) != 0xff4f || U16(b, 2, true) != 0xff51)
        return Damaged();
    const uint64_t xsiz = U32(b, 8, true), ysiz = U32(b, 12, true);
    const uint64_t xosiz = U32(b, 16, true), yosiz = U32(b, 20, true);
    const uint64_t components = U16(b, 40, true);
    if (components < 1 || components > 16384 || !file.Read(at + 42, 3, &b))
        return Damaged();
    // The picture is the first channel's, sampled at its own spacing.
    const uint64_t dx = U8(b, 1), dy = U8(b, 2);
    if (dx < 1 || dy < 1 || xosiz >= xsiz || yosiz >= ysiz)
        return QCoreApplication::translate("ImageGuard", "Die Bildgröße im Dateikopf ist ungültig");
    d->width = (xsiz + dx - 1) / dx - (xosiz + dx - 1) / dx;
    d->height = (ysiz + dy - 1) / dy - (yosiz + dy - 1) / dy;
    d->bytes = d->width * d->height * std::min<uint64_t>(components, 4);
    check->uiComponents = static_cast<unsigned>(components);

    // The main header up to the first tile: the coding style's decomposition levels and the
    // quantisation must describe the same sub-bands (3 per level and one more). The decoder takes a
    // disagreement without a word and decodes a different picture (one flipped bit in either).
    QByteArray m;
    if (!file.Read(at + 4, 2, &m))
        return Damaged();
    int64_t marker = at + 4 + U16(m, 0, true);
    int levels = -1;
    int64_t bands = -1;
    for (int markers = 0; markers < 256 && file.Read(marker, 4, &m); ++markers)
    {
        const uint32_t code = U16(m, 0, true), length = U16(m, 2, true);
        if ((code >> 8) != 0xff || code == 0xff90 || code == 0xff93 || code == 0xffd9)
            break;
        if (length < 2)
            return Damaged();
        QByteArray seg;
        if (code == 0xff52 && file.Read(marker + 4, 6, &seg)) // COD: Scod, SGcod (4), NL
            levels = static_cast<int>(U8(seg, 5));
        else if (code == 0xff5c && length >= 3 && file.Read(marker + 4, 1, &seg)) // QCD: Sqcd, SPqcd...
        {
            const uint32_t style = U8(seg, 0) & 0x1f;
            const int64_t values = length - 3;
            if (style == 0)
                bands = values;
            else if (style == 2)
                bands = values % 2 == 0 ? values / 2 : -2;
        }
        marker += 2 + length;
    }
    if (levels > 32 || bands == -2 || (levels >= 0 && bands >= 0 && bands != 3 * levels + 1))
        return QCoreApplication::translate("ImageGuard",
                                           "Die Datei ist beschädigt: Zerlegung und Quantisierung passen nicht zusammen");
    return QString();
}

// PBM, PGM, PPM (text and binary) and PFM: whitespace-separated fields, comments from '#'.
QString CheckNetpbm(CFileBytes& file, SDeclared* d)
{
    const QByteArray head = file.ReadUpTo(0, 4096);
    if (head.size() < 3 || (head[0] != 'P'))
        return Damaged();
    const char kind = head[1];
    const bool pfm = kind == 'F' || kind == 'f';
    if (!pfm && (kind < '1' || kind > '6'))
        return Damaged();
    const int fields = (kind == '1' || kind == '4') ? 2 : 3;
    QVector<QByteArray> values;
    int at = 2;
    while (values.size() < fields)
    {
        while (at < head.size() && (std::isspace(static_cast<unsigned char>(head[at])) || head[at] == '#'))
        {
            if (head[at] == '#')
                while (at < head.size() && head[at] != '\n')
                    ++at;
            else
                ++at;
        }
        const int start = at;
        while (at < head.size() && !std::isspace(static_cast<unsigned char>(head[at])))
            ++at;
        if (at >= head.size() || at == start)
            return Damaged();
        values.append(head.mid(start, at - start));
    }
    ++at; // the single whitespace before the data
    // Width and height: positive whole numbers, no sign.
    for (int i = 0; i < 2; ++i)
        if (values[i].size() > 9 || values[i].contains('-') || values[i].contains('+'))
            return QCoreApplication::translate("ImageGuard", "Die Bildgröße im Dateikopf ist ungültig");
    bool okW = false, okH = false;
    d->width = values[0].toULongLong(&okW);
    d->height = values[1].toULongLong(&okH);
    if (!okW || !okH)
        return QCoreApplication::translate("ImageGuard", "Die Bildgröße im Dateikopf ist ungültig");
    uint64_t maxValue = 1;
    if (pfm)
    {
        // The scale's sign gives the byte order; zero or no number is no scale.
        bool ok = false;
        const double scale = values[2].toDouble(&ok);
        if (!ok || !std::isfinite(scale) || scale == 0.0)
            return Damaged();
    }
    if (fields == 3 && !pfm)
    {
        bool ok = false;
        maxValue = values[2].toULongLong(&ok);
        if (!ok || maxValue < 1 || maxValue > 65535)
            return Damaged();
    }
    const uint64_t channels = (kind == '3' || kind == '6' || kind == 'F') ? 3 : 1;
    const uint64_t sampleBytes = pfm ? 4 : (maxValue > 255 ? 2 : 1);
    if (kind == '4')
        d->bytes = (d->width + 7) / 8 * d->height;
    else if (kind >= '1' && kind <= '3')
        d->bytes = d->width * d->height * channels; // at least one character a sample
    else
        d->bytes = d->width * d->height * channels * sampleBytes;
    d->uncompressed = true;
    d->available = static_cast<uint64_t>(std::max<int64_t>(file.Size() - at, 0));
    return QString();
}
} // namespace

// ---------------------------------------------------------------------------------------------------

SHeaderCheck CheckImageFile(const QString& path, FREE_IMAGE_FORMAT fif)
{
    SHeaderCheck check;
    CFileBytes file(path);
    if (!file.IsOpen())
    {
        check.strReason = QCoreApplication::translate("ImageGuard", "Die Datei kann nicht gelesen werden");
        return check;
    }
    SDeclared d;
    bool read = true;
    QString reason;
    switch (fif)
    {
    case FIF_JPEG:
        reason = CheckJpeg(file, &check, &d);
        break;
    case FIF_TIFF:
        reason = CheckTiff(file, &d);
        break;
    case FIF_PSD:
        reason = CheckPsd(file, &d);
        break;
    case FIF_HDR:
        reason = CheckHdr(file, &d);
        break;
    case FIF_EXR:
        reason = CheckExr(file, &d);
        break;
    case FIF_PNG:
        reason = CheckPng(file, &check, &d);
        break;
    case FIF_BMP:
        reason = CheckBmp(file, &d);
        break;
    case FIF_TARGA:
        reason = CheckTga(file, &d);
        break;
    case FIF_PCX:
        reason = CheckPcx(file, &d);
        break;
    case FIF_GIF:
        reason = CheckGif(file, &d);
        break;
    case FIF_WEBP:
        reason = CheckWebp(file, &d);
        break;
    case FIF_J2K:
    case FIF_JP2:
        reason = CheckJ2k(file, &check, &d);
        break;
    case FIF_PBM:
    case FIF_PBMRAW:
    case FIF_PGM:
    case FIF_PGMRAW:
    case FIF_PPM:
    case FIF_PPMRAW:
    case FIF_PFM:
        reason = CheckNetpbm(file, &d);
        break;
    default:
        read = false;
        break;
    }
    if (read && reason.isEmpty())
        reason = JudgeDeclared(d, file.Size());
    if (!reason.isEmpty())
    {
        check.strReason = reason;
        return check;
    }
    if (read)
    {
        check.uiWidth = static_cast<unsigned>(d.width);
        check.uiHeight = static_cast<unsigned>(d.height);
    }
    check.bAllowed = true;
    return check;
}

// ---------------------------------------------------------------------------------------------------
// The judge.

namespace
{
// The current decode of this thread: whether a decoder message said data is missing, and how many
// messages the decoder gave.
thread_local bool t_bFatalMessage = false;
thread_local int t_iDecoderMessages = 0;

// Whether every pixel of a palette picture (1, 2, 4 or 8 bits) names one of `entries` colours.
bool PaletteIndicesInside(FIBITMAP* bitmap, unsigned entries)
{
    const unsigned bpp = FreeImage_GetBPP(bitmap);
    if (FreeImage_GetImageType(bitmap) != FIT_BITMAP || bpp > 8 || entries >= (1u << bpp))
        return true;
    const unsigned w = FreeImage_GetWidth(bitmap), h = FreeImage_GetHeight(bitmap);
    const unsigned mask = (1u << bpp) - 1u, perByte = 8u / bpp;
    for (unsigned y = 0; y < h; ++y)
    {
        const BYTE* row = FreeImage_GetScanLine(bitmap, static_cast<int>(y));
        for (unsigned x = 0; x < w; ++x)
        {
            const unsigned shift = 8u - bpp * (x % perByte + 1u);
            if (((row[x / perByte] >> shift) & mask) >= entries)
                return false;
        }
    }
    return true;
}
} // namespace

bool IsFatalDecoderMessage(const char* message)
{
    if (!message)
        return false;
    // Data missing or undecodable; notices such as "N extraneous bytes before marker" are harmless.
    static constexpr const char* kFatal[] = {"premature end",
                                             "unsupported marker",
                                             "bad huffman",
                                             "instead of rst",
                                             "parsing error",
                                             "image may be incomplete",
                                             // JPEG 2000: a codestream that stops before its end,
                                             // a file box and its codestream that disagree.
                                             "does not end with eoc",
                                             "despite jp2 bpc",
                                             // The image library's own word for data it gave up on
                                             // (a TGA packet past its row, among others).
                                             "data corrupted",
                                             "image is corrupted"};
    const QByteArray text = QByteArray(message).toLower();
    for (const char* f : kFatal)
        if (text.contains(f))
            return true;
    return false;
}

void NoteDecoderMessage(FREE_IMAGE_FORMAT, const char* message)
{
    ++t_iDecoderMessages;
    if (IsFatalDecoderMessage(message))
        t_bFatalMessage = true;
}

FIBITMAP* DecodeImageFile(const QString& path, FREE_IMAGE_FORMAT fif, int flags, QString* reason,
                          bool* damagedExif, QString* warning)
{
    if (damagedExif)
        *damagedExif = false;
    if (warning)
        warning->clear();
    auto refuse = [reason](const QString& why)
    {
        if (reason)
            *reason = why;
        return static_cast<FIBITMAP*>(nullptr);
    };
    if (fif == FIF_UNKNOWN)
        return refuse(QCoreApplication::translate("ImageGuard", "Die Datei ist kein Bild"));
    const SHeaderCheck check = CheckImageFile(path, fif);
    if (!check.bAllowed)
        return refuse(check.strReason);

    // Formats whose header is not read above: their own header reader gives the size first.
    if (check.uiWidth == 0 && FreeImage_FIFSupportsNoPixels(fif) && !(flags & FIF_LOAD_NOPIXELS))
    {
        FIBITMAP* header = FreeImage_Load(fif, EncodeFileName(path).constData(), flags | FIF_LOAD_NOPIXELS);
        const uint64_t w = header ? FreeImage_GetWidth(header) : 0,
                       h = header ? FreeImage_GetHeight(header) : 0;
        if (header)
            FreeImage_Unload(header);
        SDeclared d;
        d.width = w;
        d.height = h;
        const QString why = header ? JudgeDeclared(d, std::numeric_limits<int32_t>::max()) : QString();
        if (!why.isEmpty())
            return refuse(why);
    }

    const bool headerOnly = (flags & FIF_LOAD_NOPIXELS) != 0;
    // The decoder's messages reach NoteDecoderMessage on every road that decodes.
    InstallDecoderMessagesOnce();
    t_bFatalMessage = false;
    t_iDecoderMessages = 0;
    FIBITMAP* bitmap = nullptr;
    // A large JPEG in row bands on the processors this thread's caller gave it: a file any of their
    // decoders (or FreeImage's header reader) said a word about is decoded whole below, as before.
    const int bands = fif == FIF_JPEG && !headerOnly && check.vecDropRanges.isEmpty()
                          ? JpegBands::BandsFor(static_cast<uint64_t>(check.uiWidth) * check.uiHeight,
                                                JpegBands::Budget())
                          : 0;
    if (bands > 0)
    {
        bitmap = JpegBands::DecodeFile(path, flags, bands);
        if (bitmap && (t_bFatalMessage || t_iDecoderMessages > 0))
        {
            FreeImage_Unload(bitmap);
            bitmap = nullptr;
        }
        t_bFatalMessage = false;
        t_iDecoderMessages = 0;
    }
    if (!bitmap && check.vecDropRanges.isEmpty())
        bitmap = FreeImage_Load(fif, EncodeFileName(path).constData(), flags);
    else if (!bitmap)
    {
        // Decoded from memory without the damaged blocks.
        if (damagedExif)
            *damagedExif = true;
        CFileBytes file(path);
        QByteArray bytes;
        if (!file.Read(0, file.Size(), &bytes))
            return refuse(QCoreApplication::translate("ImageGuard", "Die Datei kann nicht gelesen werden"));
        for (int i = check.vecDropRanges.size() - 1; i >= 0; --i)
            bytes.remove(static_cast<int>(check.vecDropRanges[i].first),
                         static_cast<int>(check.vecDropRanges[i].second - check.vecDropRanges[i].first));
        FIMEMORY* memory =
            FreeImage_OpenMemory(reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
        if (memory)
        {
            bitmap = FreeImage_LoadFromMemory(fif, memory, flags);
            FreeImage_CloseMemory(memory);
        }
    }
    const bool fatal = t_bFatalMessage;
    const int messages = t_iDecoderMessages;
    t_bFatalMessage = false;
    if (!bitmap)
        return refuse(QCoreApplication::translate("ImageGuard",
                                                  "Die Datei ist beschädigt oder kann nicht gelesen werden"));
    const unsigned w = FreeImage_GetWidth(bitmap), h = FreeImage_GetHeight(bitmap);
    QString why;
    if (fatal)
        why = QCoreApplication::translate("ImageGuard", "Die Datei ist beschädigt oder unvollständig");
    else if (!headerOnly && !FreeImage_HasPixels(bitmap))
        why = QCoreApplication::translate("ImageGuard", "Die Datei enthält keine Bilddaten");
    else if (w < 1 || h < 1 || static_cast<uint64_t>(w) * h > kMaxPixels)
        why = QCoreApplication::translate("ImageGuard", "Die Bildgröße ist ungültig");
    // The picture must be the one the header announced (turned by EXIF, width and height trade places;
    // a GIF's first frame may be smaller than its logical screen).
    else if (check.uiWidth > 0 && !headerOnly && fif != FIF_GIF &&
             !(w == check.uiWidth && h == check.uiHeight) &&
             !(fif == FIF_JPEG && w == check.uiHeight && h == check.uiWidth))
        why = QCoreApplication::translate("ImageGuard", "Die Bildgröße passt nicht zum Dateikopf");
    else if (!headerOnly && check.uiPaletteEntries > 0 &&
             !PaletteIndicesInside(bitmap, check.uiPaletteEntries))
        why = QCoreApplication::translate("ImageGuard",
                                          "Die Bilddaten verweisen auf Farben außerhalb der Palette");
    // A JPEG 2000 codestream with colour channels the library could not put together comes back
    // as the grey of its first channel.
    else if (!headerOnly && check.uiComponents >= 3 &&
             (FreeImage_GetColorType(bitmap) == FIC_MINISBLACK || FreeImage_GetColorType(bitmap) == FIC_MINISWHITE))
        why = QCoreApplication::translate("ImageGuard", "Die Farbkanäle passen nicht zum Dateikopf");
    // What the image library took without a word, read once more where its decoder can say more.
    // libjpeg hands the library its first warning, so a JPEG decoded without any message had none.
    if (why.isEmpty() && !headerOnly && fif == FIF_JPEG && messages > 0)
        why = JudgeJpegData(path);
    if (why.isEmpty() && !headerOnly && fif == FIF_WEBP)
        why = JudgeWebpData(path);
    if (!why.isEmpty())
    {
        FreeImage_Unload(bitmap);
        return refuse(why);
    }
    // Taken, but said: a picture of a few pixels is legal and rarely what was meant, and a JPEG 2000
    // decoder that spoke without giving up may have decoded something else than was written.
    QString note;
    if (!headerOnly && (w < kTinySide || h < kTinySide))
        note = QCoreApplication::translate("ImageGuard", "Das Bild ist nur %1 x %2 Pixel groß").arg(w).arg(h);
    else if (!headerOnly && (fif == FIF_J2K || fif == FIF_JP2) && messages > 0)
        note = QCoreApplication::translate("ImageGuard",
                                           "Der Decoder hat Fehler in den Bilddaten gemeldet; das Bild kann verfälscht sein");
    if (!note.isEmpty())
    {
        qWarning().noquote() << ShownNames::Path(path) + QStringLiteral(": ") + note;
        if (warning)
            *warning = note;
    }
    return bitmap;
}

// ---------------------------------------------------------------------------------------------------
// File names.

FREE_IMAGE_FORMAT FormatFromFileName(const char* name)
{
    if (!name)
        return FIF_UNKNOWN;
    const char* dot = std::strrchr(name, '.');
    const char* extension = dot ? dot + 1 : name;
    const size_t length = std::strlen(extension);
    for (int i = 0; i < FreeImage_GetFIFCount(); ++i)
    {
        const FREE_IMAGE_FORMAT fif = static_cast<FREE_IMAGE_FORMAT>(i);
        if (FreeImage_IsPluginEnabled(fif) != TRUE)
            continue;
        const char* format = FreeImage_GetFormatFromFIF(fif);
        if (format && strcasecmp(format, extension) == 0)
            return fif;
        // The list's entries between commas, each compared whole.
        for (const char* entry = FreeImage_GetFIFExtensionList(fif); entry && *entry;)
        {
            const char* comma = std::strchr(entry, ',');
            const size_t n = comma ? static_cast<size_t>(comma - entry) : std::strlen(entry);
            if (n > 0 && n == length && strncasecmp(entry, extension, n) == 0)
                return fif;
            entry = comma ? comma + 1 : nullptr;
        }
    }
    return FIF_UNKNOWN;
}

QByteArray EncodeFileName(const QString& path)
{
    QByteArray out;
    out.reserve(path.size() * 3);
    QString run;
    auto flush = [&out, &run]()
    {
        out += run.toUtf8();
        run.clear();
    };
    for (const QChar c : path)
    {
        const ushort u = c.unicode();
        if (u >= 0xDC80 && u <= 0xDCFF)
        {
            flush();
            out += static_cast<char>(u - 0xDC00);
        }
        else
            run += c;
    }
    flush();
    return out;
}

std::FILE* OpenImageFile(const QString& path)
{
    MP::SFileCheck check;
    const int fd = MP::OpenRegularFile(EncodeFileName(path).constData(), &check);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file)
        ::close(fd);
    return file;
}

QString DecodeFileName(const QByteArray& bytes)
{
    QString out;
    const int n = bytes.size();
    int i = 0;
    while (i < n)
    {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        int length = 0;
        if (c < 0x80)
            length = 1;
        else if (c >= 0xC2 && c <= 0xDF)
            length = 2;
        else if (c >= 0xE0 && c <= 0xEF)
            length = 3;
        else if (c >= 0xF0 && c <= 0xF4)
            length = 4;
        bool valid = length > 0 && i + length <= n;
        for (int k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
        if (valid && length > 1)
        {
            // Overlong forms, surrogates and values past U+10FFFF are no UTF-8.
            const QString decoded = QString::fromUtf8(bytes.constData() + i, length);
            valid = decoded.toUtf8() == bytes.mid(i, length) && !decoded.contains(QChar(0xFFFD));
            if (valid)
                out += decoded;
        }
        else if (valid)
            out += QChar(c);
        if (!valid)
        {
            out += QChar(static_cast<ushort>(0xDC00 + c));
            length = 1;
        }
        i += length;
    }
    return out;
}
} // namespace ImageGuard
