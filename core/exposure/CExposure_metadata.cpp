// The metadata of an exposure's file: values for the series and one HTML table per metadata model.
#include "exposure/CExposure.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <cstdint>
#include <cstdio>

#include "exposure/CImageLoader.h"
#include "host/IHostServices.h"
#include "exposure/ImageFileGuard.h"
#include "MP_calc.h"

namespace
{
// Integer of a text, 0 when it is none.
qint64 ToInt(const QString& text)
{
    // The whole text has to be a number: "240 s" gives 0, so callers cut the unit off first. A
    // real 0 and an unreadable text look the same to them.
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

// Largest whole number an exposure-time text shows (2^40, exact in single precision): absurd tag
// values must not overflow the integer conversion.
const float kTextCap = 1099511627776.0f;

const char* kRowWithDescription =
    "<TR><TD width=\"125\">%1</TD><TD width=\"200\">%2</TD><TD width=\"200\">%3</TD></TR>";
const char* kRowPlain =
    "<TR><TD width=\"125\">%1</TD><TD width=\"200\">%2</TD><TD width=\"200\">&nbsp;</TD></TR>";

// The TIFF loader hands the EXIF directory's rationals over re-approximated from floating point
// (1/240 s comes back as 15663344/65537, f/5.6 as 23/4), so for TIFF files the single-valued
// rationals of that directory are read straight from the file. Classic TIFF in either byte order;
// every offset is checked against the file, and an entry pointing outside it is left out.
QMap<quint16, QPair<quint32, quint32>> TiffExifRationals(const QString& path)
{
    // Keyed by tag id, with numerator and denominator as raw 32-bit words. Signed rationals keep
    // the same bits, which is enough for copying them on.
    QMap<quint16, QPair<quint32, quint32>> result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const qint64 size = file.size();
    auto readAt = [&file, size](qint64 at, qint64 length, QByteArray* out)
    {
        // The order counts: once at is known to lie within the file, size - at can't go negative,
        // and comparing length with it avoids a sum that could overflow. A short read fails as
        // well.
        if (at < 0 || length < 0 || at > size || length > size - at || !file.seek(at))
            return false;
        *out = file.read(length);
        return out->size() == length;
    };
    QByteArray header;
    if (!readAt(0, 8, &header))
        return result;
    bool big = false;
    // The zero byte is compared on its own, as a C string ends at it and startsWith would not see
    // it.
    if (header.startsWith("II*") && header[3] == '\0')
        big = false;
    else if (header.startsWith("MM") && header[2] == '\0' && header[3] == '*')
        big = true;
    else
        return result;
    auto u16 = [big](const QByteArray& b, int at)
    {
        // Through quint8 first, because a plain char may be signed and a byte of 0x87 would spread
        // ones over the upper bits.
        const quint32 x = static_cast<quint8>(b[at]), y = static_cast<quint8>(b[at + 1]);
        return static_cast<quint16>(big ? (x << 8) | y : (y << 8) | x);
    };
    auto u32 = [big](const QByteArray& b, int at)
    {
        quint32 v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<quint32>(static_cast<quint8>(b[at + i])) << (big ? 8 * (3 - i) : 8 * i);
        return v;
    };
    // One directory's entries (12 bytes each), at most as many as the file can hold.
    auto directory = [&](quint32 offset, QByteArray* entries)
    {
        // A directory that doesn't fit into the file returns 0, so the loops over the entries
        // don't index a buffer that came back short.
        QByteArray count;
        if (!readAt(offset, 2, &count))
            return 0;
        const int n = u16(count, 0);
        return readAt(qint64(offset) + 2, qint64(n) * 12, entries) ? n : 0;
    };
    QByteArray entries;
    const int mainCount = directory(u32(header, 4), &entries);
    quint32 exifOffset = 0;
    for (int i = 0; i < mainCount; ++i)
    {
        const int e = 12 * i;
        const quint16 type = u16(entries, e + 2);
        // Entry layout: id at 0, type at 2, count at 4, value or offset at 8. 0x8769 is the
        // pointer to the EXIF directory, and types 4 and 13 both hold a 32-bit offset.
        if (u16(entries, e) == 0x8769 && (type == 4 || type == 13) && u32(entries, e + 4) == 1)
            exifOffset = u32(entries, e + 8);
    }
    if (exifOffset == 0)
        return result;
    const int exifCount = directory(exifOffset, &entries);
    for (int i = 0; i < exifCount; ++i)
    {
        const int e = 12 * i;
        const quint16 type = u16(entries, e + 2);
        QByteArray value;
        // Types 5 and 10 are the unsigned and signed rational. Their 8 bytes don't fit the entry's
        // 4-byte value field, so that field holds an offset. An entry that can't be read costs
        // only itself.
        if ((type == 5 || type == 10) && u32(entries, e + 4) == 1 && readAt(u32(entries, e + 8), 8, &value))
            result.insert(u16(entries, e), qMakePair(u32(value, 0), u32(value, 4)));
    }
    return result;
}

// Puts the file's own rationals into the loaded bitmap's EXIF tags of the same id and shape.
void MendTiffExifRationals(FIBITMAP* bitmap, const QString& path)
{
    const QMap<quint16, QPair<quint32, quint32>> rationals = TiffExifRationals(path);
    if (rationals.isEmpty())
        return;
    FITAG* tag = nullptr;
    FIMETADATA* handle = FreeImage_FindFirstMetadata(FIMD_EXIF_EXIF, bitmap, &tag);
    if (!handle)
        return;
    // The first tag is already in hand after the find, hence the test at the end. A continue in
    // the body jumps to that test and so still moves on to the next tag.
    do
    {
        const auto it = rationals.constFind(FreeImage_GetTagID(tag));
        const FREE_IMAGE_MDTYPE type = FreeImage_GetTagType(tag);
        // FreeImage_SetTagValue copies as many bytes as the tag's length says, so the tag has to
        // be exactly the 8 bytes that value holds.
        if (it == rationals.constEnd() || (type != FIDT_RATIONAL && type != FIDT_SRATIONAL) ||
            FreeImage_GetTagCount(tag) != 1 || FreeImage_GetTagLength(tag) != 8)
            continue;
        const DWORD value[2] = {it->first, it->second};
        FreeImage_SetTagValue(tag, value);
    } while (FreeImage_FindNextMetadata(handle, &tag));
    FreeImage_FindCloseMetadata(handle);
}
} // namespace

QString CExposure::ExposureTimeText(const QString& text, float* seconds)
{
    // "1/240 s" has its slash at 1 and its last blank at 5, which leaves N = 1, D = 240 and the
    // unit "s". Without a slash the number goes into D and N stays 0, which later marks plain
    // seconds. Text that isn't understood is returned unchanged.
    const int slash = text.indexOf(QLatin1Char('/'));
    const int blank = text.lastIndexOf(QLatin1Char(' '));
    const QString unit = blank >= 0 ? text.mid(blank + 1) : QString();
    qint64 N = 0;
    qint64 D = 0;
    if (slash >= 0)
    {
        N = ToInt(text.left(slash));
        D = ToInt(blank > slash ? text.mid(slash + 1, blank - slash - 1) : text.mid(slash + 1));
    }
    else
        D = ToInt(blank >= 0 ? text.left(blank) : text);
    QString result = text;
    if (N > 0 && D > 0)
    {
        const float r = static_cast<float>(N) / static_cast<float>(D);
        if (N < D)
        {
            const float inverse = 1.0f / r;
            qint64 n = inverse < kTextCap ? static_cast<qint64>(inverse) : static_cast<qint64>(kTextCap);
            struct SBand
            {
                int from, to, step, tol;
            };
            // Columns: first step, last step, distance between steps, tolerance. An n within the
            // tolerance of a step takes its value. 240 lies within 12 of 250, so 1/240 s is shown
            // as 1/250 s; 5 is below all bands and stays.
            static const SBand bands[] = {{10, 100, 5, 2},
                                          {100, 200, 10, 4},
                                          {200, 500, 25, 12},
                                          {500, 1000, 50, 24},
                                          {1000, 10000, 500, 249}};
            for (const SBand& b : bands)
                for (int c = b.from; c <= b.to; c += b.step)
                    if (c - b.tol <= n && n <= c + b.tol)
                        n = c;
            result = QStringLiteral("1/") + QString::number(n) + QStringLiteral(" ") + unit;
        }
        else
            result = QString::number(r < kTextCap ? static_cast<qint64>(r) : static_cast<qint64>(kTextCap)) +
                     QStringLiteral(" ") + unit;
    }
    // Taken from N and D themselves and not from the shown text: 1/240 gives about 0.00417
    // although the text says 1/250, and 10/4 gives 2.5 beside the text "2 s". A null pointer means
    // the caller wants just the text.
    if (seconds)
        *seconds =
            N == 0 ? static_cast<float>(D) : (D == 0 ? 0.0f : static_cast<float>(N) / static_cast<float>(D));
    return result;
}

// Counts seconds from the start of 1980, without a time zone, or returns -1 for text that gives no
// valid time.
qint64 CExposure::DateTimeFromText(const QString& input)
{
    QString text = input;
    text.replace(QLatin1Char(' '), QLatin1Char(':'));
    const QStringList f = text.split(QLatin1Char(':'));
    // Six fields of digits; anything else has no capture time.
    if (f.size() != 6)
        return -1;
    qint64 v[6];
    for (int i = 0; i < 6; ++i)
    {
        bool ok = false;
        v[i] = f[i].toLongLong(&ok);
        if (!ok || f[i].isEmpty())
            return -1;
    }
    const qint64 year = v[0], month = v[1], day = v[2], hours = v[3], minutes = v[4], secs = v[5];
    if (year < 1980 || year > 2054 || month < 1 || month > 12 || day < 1 || day > 31 || hours < 0 ||
        hours > 23 || minutes < 0 || minutes > 59 || secs < 0 || secs > 60)
        return -1;
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Every fourth year is enough here: 2000 was a leap year, and the next exception, 2100, lies
    // beyond the accepted years. The loop counts the years before this one; the current year's
    // leap day is added only from March on.
    qint64 leap = 0;
    for (qint64 y = 1980; y < year; ++y)
        if (y % 4 == 0)
            ++leap;
    if (year % 4 == 0 && month >= 3)
        ++leap;
    // For 2024:03:01 this is 365 * 44 + 12 + 0 = 16072, and January and February add 59, which
    // makes day 16131 counted from 0.
    qint64 days = 365 * (year - 1980) + leap + day - 1;
    for (int m = 1; m < month; ++m)
        days += lengths[m - 1];
    return days * 86400 + hours * 3600 + minutes * 60 + secs;
}

QString CExposure::GPSDecimalDegrees(const QString& input)
{
    // Degrees, minutes and seconds with optional hundredths; any other text has no position.
    static const QRegularExpression form(QStringLiteral("^\\d+:\\d+:\\d+(\\.\\d+)?$"));
    if (input.isEmpty() || !form.match(input.trimmed()).hasMatch())
        return QString();
    QString text = input.trimmed();
    // Cuts the next part off the front of text, together with its separator. Without a separator
    // the rest is taken whole, so seconds without a point leave 0 hundredths.
    auto take = [&text](QChar sep)
    {
        const int i = text.indexOf(sep);
        QString part;
        if (i < 0)
        {
            part = text;
            text.clear();
        }
        else
        {
            part = text.left(i);
            text = text.mid(i + 1);
        }
        return static_cast<float>(ToInt(part));
    };
    const float degrees = take(QLatin1Char(':'));
    const float minutes = take(QLatin1Char(':'));
    const float secs = take(QLatin1Char('.'));
    const float hundredths = static_cast<float>(ToInt(text));
    // "48:08:30.25" gives 48 + 8/60 + 30/3600 + 25/360000, about 48.1417. No sign is applied;
    // south or west shows only in the Ref members.
    float value = degrees + minutes / 60.0f;
    value = value + secs / 3600.0f;
    value = value + hundredths / 360000.0f;
    return QString::asprintf("%.8f", value);
}

QString CExposure::GetGPSNSvalue() const
{
    return GPSDecimalDegrees(m_strGPSLatitude);
}

QString CExposure::GetGPSWEvalue() const
{
    return GPSDecimalDegrees(m_strGPSLongitude);
}

void CExposure::SetGPSData(const QString& latRef, const QString& lonRef, const QString& lat,
                           const QString& lon)
{
    // An empty argument leaves the stored value alone. ParseMetadata depends on that, as it hands
    // over one of the four at a time while it walks the tags.
    if (!latRef.isEmpty())
        m_strGPSLatitudeRef = latRef;
    if (!lonRef.isEmpty())
        m_strGPSLongitudeRef = lonRef;
    if (!lat.isEmpty())
        m_strGPSLatitude = lat;
    if (!lon.isEmpty())
        m_strGPSLongitude = lon;
}

void CExposure::SetDateTime(FIBITMAP* bitmap)
{
    FITAG* tag = nullptr;
    if (!bitmap || !FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "DateTime", &tag) || !tag)
    {
        m_iDateTime = -1;
        return;
    }
    const char* value = FreeImage_TagToString(FIMD_EXIF_MAIN, tag, nullptr);
    m_iDateTime = DateTimeFromText(QString::fromLatin1(value ? value : ""));
}

QPair<QMap<unsigned int, QString>, QMap<unsigned int, QString>> CExposure::GetExif()
{
    // Read on the first request only. LoadExif sets the flag even when the file gave nothing, so
    // an unreadable file isn't opened again on later calls.
    if (!m_bExifLoaded)
        LoadExif();
    return qMakePair(m_mapExifTitle, m_mapExifTable);
}

void CExposure::LoadExif()
{
    const double t = MP_UI_GetActualTime();
    const FREE_IMAGE_FORMAT fif = ReadableImageFormat(m_strFilePath);
    // -1 stands for a format whose metadata isn't read here. For RAW files the preview embedded in
    // the file is asked for, which spares developing the sensor data.
    int flags = -1;
    if (fif == FIF_JPEG || fif == FIF_TIFF || fif == FIF_PNG || fif == FIF_GIF)
        // Only the metadata is wanted: where the decoder can, it skips the pixels.
        flags = FreeImage_FIFSupportsNoPixels(fif) ? FIF_LOAD_NOPIXELS : 0;
    else if (fif == FIF_RAW)
        flags = RAW_PREVIEW;
    if (flags >= 0)
    {
        // Through the image guard: a damaged EXIF block is left out (and said so), a refused file
        // gives no metadata.
        bool damagedExif = false;
        FIBITMAP* bitmap = ImageGuard::DecodeImageFile(m_strFilePath, fif, flags, nullptr, &damagedExif);
        if (damagedExif)
            HostServices()->AddMessage(
                1, m_strFileName + QStringLiteral(": ") + tr("Die EXIF-Daten sind beschädigt und werden übergangen"),
                1, -1.0f);
        if (bitmap)
        {
            ParseExif(bitmap);
            FreeImage_Unload(bitmap);
        }
    }
    m_bExifLoaded = true;
    std::printf("%11.4f ms LoadExif()\n", MP_UI_CalcTimeDifference(t));
}

void CExposure::ParseExif(FIBITMAP* bitmap)
{
    // Defaults for a picture without resolution tags; they must be set before the tables are
    // built, as ParseMetadata overwrites them.
    m_iSourceDPIValue = 300;
    m_iDestDPIValue = 300;
    // Has to come before the loop below, which turns the tags into text and takes the exposure
    // time from them.
    if (bitmap && ReadableImageFormat(m_strFilePath) == FIF_TIFF)
        MendTiffExifRationals(bitmap, m_strFilePath);
    struct SModel
    {
        FREE_IMAGE_MDMODEL model;
        const char* title;
    };
    static const SModel models[] = {{FIMD_COMMENTS, "Comments"},
                                    {FIMD_EXIF_MAIN, "Exif - main info"},
                                    {FIMD_EXIF_EXIF, "Exif - advanced info"},
                                    {FIMD_EXIF_GPS, "Exif GPS"},
                                    {FIMD_EXIF_INTEROP, "Exif interoperability"},
                                    {FIMD_EXIF_MAKERNOTE, nullptr},
                                    {FIMD_IPTC, "IPTC/NAA"},
                                    {FIMD_GEOTIFF, "GEOTIFF"}};
    for (const SModel& m : models)
    {
        if (FreeImage_GetMetadataCount(m.model, bitmap) == 0)
            continue;
        if (m.title)
        {
            ParseMetadata(bitmap, m.title, m.model);
            continue;
        }
        FITAG* make = nullptr;
        if (!FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "Make", &make) || !make)
            continue;
        // The tag's bytes need not end with a zero, so the search for the end is limited by the
        // tag's own length.
        const char* value = static_cast<const char*>(FreeImage_GetTagValue(make));
        const QByteArray title =
            QByteArray(value ? value : "",
                       value ? static_cast<int>(qstrnlen(value, FreeImage_GetTagLength(make))) : 0) +
            " Makernote";
        ParseMetadata(bitmap, title.constData(), m.model);
    }
}

// One walk over the tags does two jobs: each becomes a table row, and those with a known key also
// fill members of the exposure.
void CExposure::ParseMetadata(FIBITMAP* bitmap, const char* title, FREE_IMAGE_MDMODEL model)
{
    QString strTitle;
    QString table;
    FITAG* tag = nullptr;
    FIMETADATA* handle = FreeImage_FindFirstMetadata(model, bitmap, &tag);
    if (handle)
    {
        strTitle = QString::fromUtf8(title);
        table = QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\">");
        do
        {
            const char* rendered = FreeImage_TagToString(model, tag, nullptr);
            QString value = QString::fromUtf8(rendered ? rendered : "");
            const char* k = FreeImage_GetTagKey(tag);
            const QString key = QString::fromUtf8(k ? k : "");
            const char* d = FreeImage_GetTagDescription(tag);
            if (key == QLatin1String("ExposureTime"))
            {
                // Called even when the tag has no description, because it also stores the seconds.
                // Only the row's text depends on the description.
                const QString text = ExposureTimeText(value, &m_fExposureTime);
                if (d)
                    value = text;
            }
            else if (key == QLatin1String("XResolution") || key == QLatin1String("YResolution"))
            {
                // Both resolutions write the same members, so the one met last counts. Text that
                // isn't a whole number gives 0 and replaces the default of 300.
                const int dpi = static_cast<int>(ToInt(value));
                m_iSourceDPIValue = dpi;
                m_iDestDPIValue = dpi;
                std::printf("%s found: %s|%d\n",
                            key == QLatin1String("XResolution") ? "XResolution" : "YResolution",
                            value.toUtf8().constData(), dpi);
            }
            else if (key == QLatin1String("ISOSpeedRatings") || key == QLatin1String("Tag 0x8832"))
                m_iISOSpeedRatings = static_cast<int>(ToInt(value));
            else if (key == QLatin1String("Make"))
                m_strCameraMaker = value;
            else if (key == QLatin1String("Model"))
                m_strCameraModel = value;
            else if (key == QLatin1String("DateTime"))
                m_strDateTime = value;
            else if (key == QLatin1String("DateTimeOriginal"))
                m_strDateTimeOriginal = value;
            else if (key == QLatin1String("GPSLatitudeRef"))
                SetGPSData(value, QString(), QString(), QString());
            else if (key == QLatin1String("GPSLongitudeRef"))
                SetGPSData(QString(), value, QString(), QString());
            else if (key == QLatin1String("GPSLatitude"))
                SetGPSData(QString(), QString(), value, QString());
            else if (key == QLatin1String("GPSLongitude"))
                SetGPSData(QString(), QString(), QString(), value);
            // The texts come from the file: escaped, a tag cannot add markup or rows to the table.
            if (d)
                table += QString::fromLatin1(kRowWithDescription)
                             .arg(key.toHtmlEscaped(), value.toHtmlEscaped(), QString::fromUtf8(d).toHtmlEscaped());
            else
                table += QString::fromLatin1(kRowPlain).arg(key.toHtmlEscaped(), value.toHtmlEscaped());
        } while (FreeImage_FindNextMetadata(handle, &tag));
        table += QStringLiteral("</table>");
        FreeImage_FindCloseMetadata(handle);
    }
    // Also reached when the model has no tags; its entries are then empty texts.
    m_mapExifTitle[static_cast<unsigned>(model)] = strTitle;
    m_mapExifTable[static_cast<unsigned>(model)] = table;
}
