/*
 * Saves a finished picture in the format its file extension names. The extension selects a row of
 * one table, which sets the bit depth, the library format and the message; the pixels then go into
 * a bitmap of that depth, from the 16-bit buffer or straight from the fusion of the bracket.
 * Metadata of a source image, the resolution and the program's tags are added where the target
 * takes them. The file is written under a temporary name and renamed, so a failed save leaves the
 * old file in place. Progress and outcome go to the host as messages.
 */
#include "CResultWriter.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tiffio.h>

#include "CExposureSeries.h"
#include "CImageLoader.h"
#include "COptions.h"
#include "ImageFileGuard.h"
#include "MP_calc.h"
#include "hdr/MP_calc_hdr_fusion.h"
#include "hdr/MP_hdrdata.h"
#include "load/MP_bitmap.h"
#include "runtime/MP_enginelock.h"

namespace
{
// Messages and progress of a save share this category, and the fusion gets it too.
constexpr int kCategory = 4;

// Selects the bitmap type: 24-bit, three 16-bit channels or three float channels per pixel.
enum EDepth
{
    eDepth8,
    eDepth16,
    eDepthFloat
};

// One row per savable extension. CResultWriter::ERow is used as the index into the table, so both
// must keep the same order.
struct SRowInfo
{
    // Compared with the end of the path, dot included. ".pn8" and ".tif32" only tell the depths
    // apart; DiskPath turns them into the extension on disk.
    const char* extension;
    EDepth depth;
    FREE_IMAGE_FORMAT format;
    // German source text, only marked for translation here; it is translated when the message is
    // posted, so it follows the language in use then.
    const char* message;
};

// In the order the rows are tested; no extension ends another, so at most one row applies.
constexpr SRowInfo kRows[] = {
    {".tif", eDepth8, FIF_TIFF, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 8-Bit .tif gespeichert.")},
    {".pn8", eDepth8, FIF_PNG, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 8-Bit .png gespeichert.")},
    {".jpg", eDepth8, FIF_JPEG, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 8-Bit .jpg gespeichert.")},
    {".tiff", eDepth16, FIF_TIFF, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 16-Bit .tiff gespeichert.")},
    {".png", eDepth16, FIF_PNG, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 16-Bit .png gespeichert.")},
    {".jp2", eDepth16, FIF_JP2, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 16-Bit .jp2 gespeichert.")},
    {".ppm", eDepth16, FIF_PPMRAW, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 16-Bit .ppm gespeichert.")},
    {".hdr", eDepthFloat, FIF_HDR, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als HDR .hdr gespeichert.")},
    {".exr", eDepthFloat, FIF_EXR, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als OpenEXR .exr gespeichert.")},
    {".tif32", eDepthFloat, FIF_TIFF,
     QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 32-Bit .tif32 gespeichert.")},
    {".pfm", eDepthFloat, FIF_PFM, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 32-Bit .pfm gespeichert.")},
};

QString Tr(const char* text)
{
    // Gives back the German text itself when no translation is installed.
    return QCoreApplication::translate("HDRMainWindow", text);
}

// The row must be a real one: eRowNone has no entry in the table.
void PostRowMessage(const QString& path, CResultWriter::ERow row)
{
    HostServices()->AddMessage(kCategory, path + QLatin1Char(' ') + Tr(kRows[row].message), 0, 0.5f);
}

void PostOutOfMemory()
{
    HostServices()->AddMessage(kCategory, Tr("Nicht genug Arbeitsspeicher zum Speichern verfügbar."), 2,
                               1.0f);
}

void PostFileError(const QString& path)
{
    HostServices()->AddMessage(kCategory,
                               Tr("Dateifehler:") + QLatin1Char(' ') + path + QLatin1Char(' ') +
                                   Tr("konnte nicht erstellt werden"),
                               2, -1.0f);
}

void PostSuccess()
{
    HostServices()->AddMessage(kCategory, Tr("Speichern erfolgreich"), 0, 1.0f);
}

// Targets that never carry metadata.
bool TakesMetadata(const QString& path)
{
    // For these targets no source is loaded, so SaveImageFile also leaves out the resolution and
    // the program tags.
    for (const char* e : {".ppm", ".pfm", ".exr", ".hdr"})
        if (path.endsWith(QLatin1String(e), Qt::CaseInsensitive))
            return false;
    return true;
}

// The metadata source: its header and metadata only (no pixels are needed), a camera RAW by its
// embedded preview. Null when the path names no readable image.
FIBITMAP* LoadMetadataSource(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    // Only regular files go on to the decoder; a folder, a pipe or a missing file just means a
    // save without metadata.
    struct stat st;
    if (stat(ImageGuard::EncodeFileName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    const FREE_IMAGE_FORMAT fif = ReadableImageFormat(path);
    if (fif == FIF_UNKNOWN)
        return nullptr;
    const int flags = fif == FIF_RAW ? RAW_PREVIEW : FIF_LOAD_NOPIXELS;
    FIBITMAP* source = ImageGuard::DecodeImageFile(path, fif, flags);
    if (!source)
        return nullptr;
    std::printf("Load Master to CloneMetaData: %s\n", path.toUtf8().constData());
    const FIICCPROFILE* icc = FreeImage_GetICCProfile(source);
    if (icc && icc->data && icc->size > 0)
        std::printf("ICC Profile in %s -> Size: %u\n", path.toUtf8().constData(),
                    static_cast<unsigned>(icc->size));
    std::fflush(stdout);
    // The caller owns the bitmap and has to unload it.
    return source;
}

// A fresh, unused name beside the target, created empty with the target's permissions (or the
// default ones), so that the library writes there and the target is replaced only by a whole file.
QByteArray ReserveTemporary(const QByteArray& target)
{
    // The temporary must be in the target's folder, because rename cannot cross file systems. For
    // "out/a.tif" the name is "out/.a.tif.part" plus a random hexadecimal number.
    const int slash = target.lastIndexOf('/');
    const QByteArray folder = slash >= 0 ? target.left(slash + 1) : QByteArray();
    const QByteArray name = slash >= 0 ? target.mid(slash + 1) : target;
    mode_t mode = 0666;
    struct stat st;
    if (stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode))
        mode = st.st_mode & 0777;
    for (int attempt = 0; attempt < 64; ++attempt)
    {
        const QByteArray candidate =
            folder + '.' + name + ".part" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        // O_EXCL makes the creation fail when the name exists, so no other file is opened or
        // emptied by accident. Such a clash leads to another random name, up to 64 tries; other
        // errors, such as a missing folder, end the search at once.
        const int fd = open(candidate.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0)
        {
            // The mode given to open is cut by the process's umask, while fchmod sets the old
            // target's permissions exactly.
            if (mode != 0666)
                fchmod(fd, mode);
            close(fd);
            return candidate;
        }
        if (errno != EEXIST)
            break;
    }
    return QByteArray();
}

// Writes one dataset: the marker 0x1C, record, dataset, the length in two bytes with the high one
// first, then the data. A length of 300 becomes 0x01 0x2C. Callers keep the length within 0x7FFF,
// since a set top bit would announce the extended form of the length.
void AppendDataset(std::vector<unsigned char>* out, int record, int dataset, const unsigned char* data,
                   size_t length)
{
    out->push_back(0x1C);
    out->push_back(static_cast<unsigned char>(record));
    out->push_back(static_cast<unsigned char>(dataset));
    out->push_back(static_cast<unsigned char>((length >> 8) & 0xFF));
    out->push_back(static_cast<unsigned char>(length & 0xFF));
    out->insert(out->end(), data, data + length);
}

// The bitmap's IPTC model as an IPTC-NAA record stream (record version first). Texts go without
// their closing zero; keywords and supplemental categories, which the library joins with ';', are
// split into datasets of their own. Empty when the model holds nothing.
std::vector<unsigned char> IptcRecord(FIBITMAP* bitmap)
{
    std::vector<unsigned char> out;
    FITAG* tag = nullptr;
    FIMETADATA* it = FreeImage_FindFirstMetadata(FIMD_IPTC, bitmap, &tag);
    if (!it)
        return out;
    const unsigned char version[2] = {0, 2};
    AppendDataset(&out, 2, 0, version, 2);
    do
    {
        const unsigned id = FreeImage_GetTagID(tag);
        const unsigned char* value = static_cast<const unsigned char*>(FreeImage_GetTagValue(tag));
        size_t length = FreeImage_GetTagLength(tag);
        // The version was already written as the first dataset, so the model's own is passed over.
        // In this do loop, continue still runs the condition and thus moves on to the next tag.
        if (id == 0x0200 || id == 0 || !value)
            continue;
        // The high byte of the tag number is the record, the low byte the dataset: 0x0219 is
        // record 2, dataset 25. A number without a high byte goes to record 2.
        const int record = (id >> 8) != 0 ? static_cast<int>(id >> 8) : 2;
        const int dataset = static_cast<int>(id & 0xFF);
        if (FreeImage_GetTagType(tag) == FIDT_ASCII)
            while (length > 0 && value[length - 1] == 0)
                --length;
        if (length > 0x7FFF)
            continue;
        if (id == 0x0219 || id == 0x0214)
        {
            size_t start = 0;
            // The loop runs one step past the text so that the last part is written without a
            // closing ';'. Empty parts are dropped: "sea;;sky" gives "sea" at i = 3, nothing at i
            // = 4 and "sky" at i = 8. The test for i == length comes first and keeps value[length]
            // from being read.
            for (size_t i = 0; i <= length; ++i)
                if (i == length || value[i] == ';')
                {
                    if (i > start)
                        AppendDataset(&out, record, dataset, value + start, i - start);
                    start = i + 1;
                }
        }
        else
            AppendDataset(&out, record, dataset, value, length);
    } while (FreeImage_FindNextMetadata(it, &tag));
    FreeImage_FindCloseMetadata(it);
    if (out.size() <= 5)
        out.clear();
    return out;
}

// The library writes only the first bytes of a TIFF's IPTC-NAA tag: the whole record is written
// again with libtiff. False when the file cannot be updated.
bool RewriteTiffIptc(const QByteArray& file, FIBITMAP* bitmap)
{
    std::vector<unsigned char> record = IptcRecord(bitmap);
    // Nothing to write counts as success, and the file stays as the library saved it.
    if (record.empty())
        return true;
    // Padded to whole longs, as readers that take the tag for LONGs expect; libtiff counts its bytes.
    record.resize((record.size() + 3) / 4 * 4, 0);
    TIFF* tiff = TIFFOpen(file.constData(), "r+");
    if (!tiff)
        return false;
    bool ok =
        TIFFSetField(tiff, TIFFTAG_RICHTIFFIPTC, static_cast<uint32_t>(record.size()), record.data()) == 1;
    ok = ok && TIFFRewriteDirectory(tiff) == 1;
    // Closed on failure too; the file handle must be gone before the caller renames or removes the
    // file.
    TIFFClose(tiff);
    return ok;
}

// Saves through a temporary beside the target and renames it over the target on success.
bool SaveReplacing(FREE_IMAGE_FORMAT fif, FIBITMAP* bitmap, const QString& diskPath, int flags, bool tiffIptc)
{
    const QByteArray target = ImageGuard::EncodeFileName(diskPath);
    const QByteArray temporary = ReserveTemporary(target);
    if (temporary.isEmpty())
        return false;
    bool ok = FreeImage_Save(fif, bitmap, temporary.constData(), flags) != 0;
    // The record is rewritten while the file still has its temporary name, so a failure here
    // cannot damage the target.
    if (ok && tiffIptc)
        ok = RewriteTiffIptc(temporary, bitmap);
    // Within one folder the rename replaces the target in a single step: other programs see the
    // old file or the new one, not a half-written one.
    if (ok)
        ok = std::rename(temporary.constData(), target.constData()) == 0;
    if (!ok)
        std::remove(temporary.constData());
    return ok;
}

// Fuses the current bracket's active exposures into the float bitmap (width x height must be the
// bracket's size in the current mode). False when there is nothing to fuse or the fusion fails.
bool FuseExposures(FIBITMAP* bitmap, int width, int height)
{
    CExposureSeries* series = g_pExposureSeries;
    if (!series)
        return false;
    // Read once, so that sizes, pictures and weight maps all come from the same mode even if the
    // user switches during the save.
    const bool preview = COptions::getInstance()->m_bPreviewMode;
    const int w = static_cast<int>(preview ? series->m_uiPreviewWidth : series->m_uiWidth);
    const int h = static_cast<int>(preview ? series->m_uiPreviewHeight : series->m_uiHeight);
    // The fusion writes into the caller's bitmap, so a bracket of another size than that bitmap is
    // refused.
    if (w != width || h != height || w < 1 || h < 1)
        return false;
    MP_HDR_DATA data;
    // Slots beyond the active exposures and fields not set below stay zero.
    std::memset(&data, 0, sizeof data);
    data.width = w;
    data.height = h;
    data.hdrbitmap = bitmap;
    data.hdrdynamic = HostServices()->GetHDRDynamicValue();
    std::vector<CExposure*> active;
    for (CExposure* e : series->m_vecExposures)
    {
        // Inactive exposures take no slot: the slot number counts active ones only and differs
        // from the position in the series. Active exposures beyond the slot limit are left out.
        if (!e || !e->m_bActive || static_cast<int>(active.size()) >= MP_HDR_MAX_SLOTS)
            continue;
        const int n = static_cast<int>(active.size());
        data.picture[n] = preview ? e->m_pusPreviewBuffer : e->m_pusBuffer;
        data.weightmap[n] = preview ? e->m_pusPreviewWeightMap : e->m_pusWeightMap;
        data.manualweightmap[n] = preview ? e->m_psPreviewManualWeightMap : e->m_psManualWeightMap;
        active.push_back(e);
    }
    if (active.empty())
        return false;
    // The reference: the master, else the last one darker than the middle, else the middle one.
    CExposure* reference = nullptr;
    for (CExposure* e : active)
        if (e->m_bMaster)
            reference = e;
    // No break, so the last match wins: values 0.2, 0.4 and 0.7 make the second exposure the
    // reference. With 0.6, 0.7 and 0.8 none matches, and index 3 / 2 = 1 takes the middle one.
    if (!reference)
        for (CExposure* e : active)
            if (e->m_fExposureValue < 0.5f)
                reference = e;
    if (!reference)
        reference = active[active.size() / 2];
    data.masterpicture = preview ? reference->m_pusPreviewBuffer : reference->m_pusBuffer;
    return MP_UI_calcHDRfusionIntegralf32toFiBitmap(&data, 0, h, kCategory) == 0;
}

void FillIntegerRows(FIBITMAP* bitmap, const unsigned short* buffer, int width, int height, bool eightBit)
{
    // About twenty progress reports per picture: 4000 rows give a step of 201. The added 1 keeps
    // the step from being zero for fewer than 20 rows, which would make the modulo divide by zero.
    const int step = height / 20 + 1;
    for (int y = 0; y < height; ++y)
    {
        if (y % step == 0)
            HostServices()->AddProgress(kCategory, static_cast<float>(y) / static_cast<float>(height) * 0.5f);
        const unsigned short* src = buffer + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
        // The library stores the bottom row first, the buffer the top row, hence the reversed row
        // number. The line pointer is fetched for each row because bitmap rows may be padded.
        BYTE* line = FreeImage_GetScanLine(bitmap, height - 1 - y);
        if (eightBit)
        {
            for (int x = 0; x < width; ++x, src += 3, line += 3)
            {
                // Keeps the high byte, without rounding: 0xABCD becomes 0xAB. The FI_RGBA
                // constants give the channel order of the library's 24-bit bitmaps, which depends
                // on the platform.
                line[FI_RGBA_RED] = static_cast<BYTE>(src[0] >> 8);
                line[FI_RGBA_GREEN] = static_cast<BYTE>(src[1] >> 8);
                line[FI_RGBA_BLUE] = static_cast<BYTE>(src[2] >> 8);
            }
        }
        else
        {
            FIRGB16* pixel = reinterpret_cast<FIRGB16*>(line);
            for (int x = 0; x < width; ++x, src += 3)
            {
                pixel[x].red = src[0];
                pixel[x].green = src[1];
                pixel[x].blue = src[2];
            }
        }
    }
}
} // namespace

// The extension is matched without regard to case. ".tif" does not catch "a.tiff" or "a.tif32",
// since the path has to end with it.
CResultWriter::ERow CResultWriter::FindRow(const QString& path)
{
    for (int i = 0; i < static_cast<int>(sizeof kRows / sizeof kRows[0]); ++i)
        if (path.endsWith(QLatin1String(kRows[i].extension), Qt::CaseInsensitive))
            return static_cast<ERow>(i);
    return eRowNone;
}

// "a.pn8" is written as "a.png" and "a.tif32" as "a.tif"; the 4 and 6 are the lengths of the
// extensions cut off. Other rows keep the path unchanged.
QString CResultWriter::DiskPath(const QString& path, ERow row)
{
    if (row == eRowPng8)
        return path.left(path.size() - 4) + QStringLiteral(".png");
    if (row == eRowTif32)
        return path.left(path.size() - 6) + QStringLiteral(".tif");
    return path;
}

// A request from 1 to 99 is used as it is; other values, 100 included, hand over to the slider
// position. Position 0 gives 10, 0.5 gives 55 and 1 gives 100.
int CResultWriter::JpegQuality(int requested, const SFileFormatOptions& options)
{
    if (requested >= 1 && requested <= 99)
        return requested;
    // In single precision, with a little room: the slider's positions are tenths of a ninetieth, and
    // the default (85/90) must give 95, not 94.
    float quality = options.fJpegQualityPosition * 90.0f + 10.0f;
    // A position that is no finite number would survive the limits below in an undefined way when
    // turned into an int, so it becomes 95 first.
    if (!std::isfinite(quality))
        quality = 95.0f;
    quality = std::min(100.0f, std::max(1.0f, quality + 1e-3f));
    return static_cast<int>(quality);
}

int CResultWriter::TiffFlags(int compressionIndex)
{
    constexpr int kFlags[] = {TIFF_NONE, TIFF_PACKBITS, TIFF_DEFLATE, TIFF_LZW};
    // An index outside the list gives 0, the library's default.
    return compressionIndex >= 0 && compressionIndex < 4 ? kFlags[compressionIndex] : 0;
}

int CResultWriter::PngFlags(int compressionIndex, bool interlaced)
{
    constexpr int kFlags[] = {PNG_Z_NO_COMPRESSION, PNG_Z_BEST_SPEED, PNG_Z_DEFAULT_COMPRESSION,
                              PNG_Z_BEST_COMPRESSION};
    const int flags = compressionIndex >= 0 && compressionIndex < 4 ? kFlags[compressionIndex] : 0;
    // Compression level and interlacing use separate bits of the flags, so they can be joined.
    return flags | (interlaced ? PNG_INTERLACED : 0);
}

QString CResultWriter::ProgramName()
{
    // Without the translation files the product's own name stands in for the key.
    const char* key = "VERSION_NAME LUMIVEX";
    const QString name = QCoreApplication::translate("Program", key);
    // translate returns the key itself when it finds no entry, which is how a missing catalogue is
    // noticed.
    return name == QLatin1String(key) ? QStringLiteral("Lumivex Halvero") : name;
}

QString CResultWriter::ProgramVersionText()
{
    const char* key = "VERSION_NAME_LONG LUMIVEX";
    QString longName = QCoreApplication::translate("Program", key);
    if (longName == QLatin1String(key))
        longName = QStringLiteral("Lumivex Halvero Pro");
    return QStringLiteral("%1 %2").arg(longName, QCoreApplication::translate("Program", "V1.15.02593"));
}

// The library counts dots per metre: 300 dpi / 0.0254 gives 11811, with the fraction cut off.
void CResultWriter::SetFreeImageDpi(FIBITMAP* bitmap, int dpi)
{
    // A resolution read from a file may be anything: only a positive one is stored.
    if (!bitmap || dpi <= 0)
        return;
    const unsigned perMetre = static_cast<unsigned>(static_cast<double>(dpi) / 0.0254);
    FreeImage_SetDotsPerMeterX(bitmap, perMetre);
    FreeImage_SetDotsPerMeterY(bitmap, perMetre);
}

void CResultWriter::add_tag(FREE_IMAGE_MDMODEL model, FIBITMAP* bitmap, const char* key, const QString& value)
{
    if (!bitmap || !key)
        return;
    FITAG* tag = FreeImage_CreateTag();
    if (!tag)
        return;
    const QByteArray text = value.toUtf8();
    // The length counts the closing zero, as ASCII tags expect; IptcRecord takes it off again for
    // TIFF files.
    const DWORD length = static_cast<DWORD>(text.size()) + 1;
    FreeImage_SetTagKey(tag, key);
    FreeImage_SetTagLength(tag, length);
    FreeImage_SetTagCount(tag, length);
    FreeImage_SetTagType(tag, FIDT_ASCII);
    // Set after type, count and length, because the library uses these to copy the value.
    FreeImage_SetTagValue(tag, text.constData());
    FreeImage_SetMetadata(model, bitmap, key, tag);
    // SetMetadata stores a copy of the tag, so this one must still be freed.
    FreeImage_DeleteTag(tag);
}

void CResultWriter::add_tags(FIBITMAP* bitmap)
{
    add_tag(FIMD_IPTC, bitmap, "OriginatingProgram", ProgramName());
    add_tag(FIMD_IPTC, bitmap, "ProgramVersion", ProgramVersionText());
}

// Returns true only when the target was replaced by a complete file. The buffer holds 16-bit RGB
// rows without gaps, top row first. With fromExposures and a float format the pixels come from the
// current bracket instead, and the buffer may be null.
bool CResultWriter::SaveImageFile(const QString& path, unsigned short* buffer, int quality,
                                  bool fromExposures, int width, int height, const QString& metadataSource,
                                  const SCropData* crop)
{
    Q_UNUSED(crop);
    const QString target = path;
    MP_ClearBuffer();
    std::printf("CropData=NULL\n");
    std::fflush(stdout);

    const ERow row = FindRow(target);
    const SRowInfo* info = row == eRowNone ? nullptr : &kRows[row];
    const bool fused = info && info->depth == eDepthFloat && fromExposures;
    if (!info || width < 1 || height < 1 || (!buffer && !fused))
    {
        PostFileError(target);
        return false;
    }
    // Loaded before the target is written, so the source may be the very file that is being
    // replaced.
    FIBITMAP* source = TakesMetadata(target) ? LoadMetadataSource(metadataSource) : nullptr;

    FIBITMAP* bitmap = nullptr;
    if (info->depth == eDepth8)
        bitmap = FreeImage_Allocate(width, height, 24);
    else
        bitmap = FreeImage_AllocateT(info->depth == eDepth16 ? FIT_RGB16 : FIT_RGBF, width, height);
    if (!bitmap)
    {
        PostOutOfMemory();
        if (source)
            FreeImage_Unload(source);
        return false;
    }

    bool filled = true;
    if (info->depth != eDepthFloat)
        FillIntegerRows(bitmap, buffer, width, height, info->depth == eDepth8);
    else if (fused)
        filled = FuseExposures(bitmap, width, height);
    else
    {
        // The lock covers this conversion only and is released at the end of the block, before the
        // file is written.
        MP::EngineLock lock;
        MP_own_FreeImage_torgbf(width, height, bitmap, buffer);
    }
    // The library writes PFM scan lines in the wrong order (top row first): hand it the picture
    // upside down so that the file runs bottom to top as the format says.
    if (filled && row == eRowPfm)
        FreeImage_FlipVertical(bitmap);

    // After a failed fusion this stays false: nothing is written, the file error is posted and
    // both bitmaps are still unloaded.
    bool ok = false;
    if (filled)
    {
        PostRowMessage(target, row);
        if (source)
        {
            FreeImage_CloneMetadata(bitmap, source);
            // 300 dpi is the fallback. The master's value replaces it only when positive, because
            // SetFreeImageDpi ignores others.
            SetFreeImageDpi(bitmap, 300);
            CExposureSeries* series = g_pExposureSeries;
            if (series && series->m_pMaster)
                SetFreeImageDpi(bitmap, series->m_pMaster->m_iDestDPIValue);
            add_tags(bitmap);
        }
        const SFileFormatOptions options = HostServices()->FileFormatOptions();
        int flags = 0;
        switch (row)
        {
        case eRowTif8:
        case eRowTiff16:
        case eRowTif32:
            flags = TiffFlags(options.iTiffCompressionIndex);
            break;
        case eRowPng8:
            flags = MP_UI_GetShowPreviewGenerationMode() != 0
                        ? PNG_Z_NO_COMPRESSION
                        : PngFlags(options.iPngCompressionIndex, options.bPngInterlaced);
            break;
        case eRowPng16:
            flags = PngFlags(options.iPngCompressionIndex, options.bPngInterlaced);
            break;
        case eRowJpg:
            // The quality takes the low bits of the flags, and the two options are single bits
            // above it.
            flags = JpegQuality(quality, options) | (options.bJpegOptimize ? JPEG_OPTIMIZE : 0) |
                    (options.bJpegProgressive ? JPEG_PROGRESSIVE : 0);
            break;
        case eRowExr:
            flags = EXR_NONE;
            break;
        default:
            break;
        }
        // The IPTC rewrite is needed only for a TIFF with a source, as without one no tags were
        // added to the bitmap.
        ok = SaveReplacing(info->format, bitmap, DiskPath(target, row), flags,
                           info->format == FIF_TIFF && source != nullptr);
    }
    FreeImage_Unload(bitmap);
    if (ok)
        PostSuccess();
    else
        PostFileError(target);
    if (source)
        FreeImage_Unload(source);
    return ok;
}

// Saves a ready float bitmap without adding metadata. The bitmap stays the caller's on every path.
// An extension outside the four float formats returns false without a message, while a wrong pixel
// type posts a file error.
bool CResultWriter::SaveImageFileFromFiBitmap(const QString& path, int width, int height, FIBITMAP* bitmap)
{
    Q_UNUSED(width);
    Q_UNUSED(height);
    const QString target = path;
    MP_ClearBuffer();
    const ERow row = FindRow(target);
    if (row != eRowHdr && row != eRowExr && row != eRowTif32 && row != eRowPfm)
        return false;
    if (!bitmap)
    {
        PostOutOfMemory();
        return false;
    }
    if (FreeImage_GetImageType(bitmap) != FIT_RGBF)
    {
        PostFileError(target);
        return false;
    }
    std::printf("Saving %s\n", target.toUtf8().constData());
    std::fflush(stdout);
    PostRowMessage(target, row);
    // The TIFF compression is fixed to LZW here, whatever the user's format options say.
    const int flags = row == eRowExr ? EXR_NONE : (row == eRowTif32 ? TIFF_LZW : 0);
    bool ok = false;
    if (row == eRowPfm)
    {
        // The caller's bitmap stays as it is: the turned picture is a copy.
        FIBITMAP* turned = FreeImage_Clone(bitmap);
        if (!turned)
        {
            PostOutOfMemory();
            return false;
        }
        FreeImage_FlipVertical(turned);
        ok = SaveReplacing(FIF_PFM, turned, DiskPath(target, row), 0, false);
        FreeImage_Unload(turned);
    }
    else
        ok = SaveReplacing(kRows[row].format, bitmap, DiskPath(target, row), flags, false);
    if (ok)
        PostSuccess();
    else
        PostFileError(target);
    return ok;
}
