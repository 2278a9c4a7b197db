#include "io/CResultWriter.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tiffio.h>

#include "series/CExposureSeries.h"
#include "exposure/CImageLoader.h"
#include "host/COptions.h"
#include "exposure/ImageFileGuard.h"
#include "io/TiffLzw.h"
#include "settings/CDocumentSettings.h"
#include "settings/SafeFiles.h"
#include "MP_calc.h"
#include "hdr/MP_calc_hdr_fusion.h"
#include "hdr/MP_hdrdata.h"
#include "load/MP_bitmap.h"
#include "runtime/MP_enginelock.h"
#include "runtime/MP_files.h"
#include "runtime/MP_system.h"
#include "settings/ShownNames.h"

namespace
{
constexpr int kWriterCategory = 4;

enum EDepth
{
    eDepth8,
    eDepth16,
    eDepthFloat
};

struct SRowInfo
{
    const char* extension;
    EDepth depth;
    FREE_IMAGE_FORMAT format;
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
    return QCoreApplication::translate("HDRMainWindow", text);
}

void PostRowMessage(const QString& path, CResultWriter::ERow row)
{
    HostServices()->AddMessage(kWriterCategory, ShownNames::Path(path) + QLatin1Char(' ') + Tr(kRows[row].message), 0, 0.5f);
}

// Why the save in hand on this thread wrote nothing: the first failure it met. A failed write's
// errno is taken at once, before a later call can change it.
thread_local MP::SFileCheck t_writeFailure;

// The check of a call that failed; one that says Ok gave no reason (EIO stands for it).
void NoteFailure(const MP::SFileCheck& check)
{
    if (t_writeFailure.Ok())
        t_writeFailure = check.Ok() ? MP::SFileCheck{MP::EFileCheck::Failed, EIO, 0} : check;
}

void NoteErrno(int error)
{
    NoteFailure(MP::SFileCheck{MP::EFileCheck::Failed, error != 0 ? error : EIO, 0});
}

void PostOutOfMemory()
{
    NoteErrno(ENOMEM);
    HostServices()->AddMessage(
        kWriterCategory,
        QCoreApplication::translate("HDRMainWindow", "Nicht genug Arbeitsspeicher zum Speichern verfügbar."),
        2, 1.0f);
}

void PostFileError(const QString& path)
{
    HostServices()->AddMessage(
        kWriterCategory,
        QCoreApplication::translate("HDRMainWindow", "Dateifehler:") + QLatin1Char(' ') + ShownNames::Path(path) +
            QLatin1Char(' ') + QCoreApplication::translate("HDRMainWindow", "konnte nicht erstellt werden"),
        2, -1.0f);
}

void PostSuccess()
{
    HostServices()->AddMessage(
        kWriterCategory, QCoreApplication::translate("HDRMainWindow", "Speichern erfolgreich"), 0, 1.0f);
}

// Targets that never carry metadata.
bool TakesMetadata(const QString& path)
{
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
    std::printf("Load Master to CloneMetaData: %s\n", ShownNames::Path(path).toUtf8().constData());
    const FIICCPROFILE* icc = FreeImage_GetICCProfile(source);
    if (icc && icc->data && icc->size > 0)
        std::printf("ICC Profile in %s -> Size: %u\n", ShownNames::Path(path).toUtf8().constData(),
                    static_cast<unsigned>(icc->size));
    std::fflush(stdout);
    return source;
}

// A fresh, unused name beside the target's write target (a link within the folder is written through
// to its file), created empty with the target's permissions (or the default ones), so that the
// library writes there and the target is replaced only by a whole file. Empty when the target is
// refused (a link out of its folder, a folder, a FIFO or a device), which is told once.
QByteArray ReserveTemporary(const QByteArray& target)
{
    MP::SFileCheck check;
    const std::string temporary = MP::ReserveTemporary(target.constData(), &check);
    if (temporary.empty())
        NoteFailure(check);
    if (temporary.empty() && check.eResult != MP::EFileCheck::Failed)
        SafeFiles::Report(SafeFiles::NotWrittenMessage(QFile::decodeName(target), SafeFiles::Reason(check)));
    return QByteArray::fromStdString(temporary);
}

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
        if (id == 0x0200 || id == 0 || !value)
            continue;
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
    TIFFClose(tiff);
    return ok;
}

// How a finished temporary takes the target's name.
struct SCommit
{
    bool bReplace = true;     // over whatever regular file holds the name
    MP::SFileId confirmed;    // without bReplace: the one file that may be replaced
    bool bNameTaken = false;  // set when, without replacing, the name was taken
};

std::function<void(const QString&, const QString&)>& BeforeNaming()
{
    static std::function<void(const QString&, const QString&)> hook;
    return hook;
}

// Renames the temporary over the target. A regular file it replaces is let go on a thread of its own:
// the system frees a large file's cached pages when its last name and handle go, which takes tens of
// milliseconds the save need not wait for. Without replacing, the temporary takes the name only while
// it is free or holds the confirmed file.
bool ReplaceWith(const QByteArray& temporary, const QByteArray& target, SCommit* commit)
{
    if (BeforeNaming())
        BeforeNaming()(QFile::decodeName(target), QFile::decodeName(temporary));
    if (!commit->bReplace)
    {
        const MP::SFileCheck check = MP::ReplaceConfirmed(temporary.constData(), target.constData(), commit->confirmed);
        commit->bNameTaken = check.eResult == MP::EFileCheck::Failed && check.iErrno == EEXIST;
        if (!check.Ok() && !commit->bNameTaken)
            NoteFailure(check);
        if (!check.Ok() && !commit->bNameTaken)
            SafeFiles::Report(SafeFiles::NotWrittenMessage(QFile::decodeName(target), SafeFiles::Reason(check)));
        return check.Ok();
    }
    // The temporary is still the file written (no link, folder or FIFO put under its name), and the
    // target once more as it stands now: only a regular file (or none) is replaced.
    std::string real;
    MP::SFileCheck check = MP::CheckRegularFile(temporary.constData(), false);
    if (check.Ok())
        check = MP::ResolveWriteTarget(target.constData(), &real);
    if (!check.Ok())
    {
        NoteFailure(check);
        SafeFiles::Report(SafeFiles::NotWrittenMessage(QFile::decodeName(target), SafeFiles::Reason(check)));
        return false;
    }
    struct stat st;
    const int old = (lstat(real.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                        ? ::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)
                        : -1;
    const bool ok = std::rename(temporary.constData(), real.c_str()) == 0;
    if (!ok)
        NoteErrno(errno);
    MP::ReleaseTemporary(temporary.constData());
    if (old >= 0)
    {
        try
        {
            std::thread([old] { ::close(old); }).detach();
        }
        catch (const std::system_error&)
        {
            ::close(old);
        }
    }
    return ok;
}

// The library's writers do not look at what their writes return: a short write (a full disk, a file
// size limit) is recorded here, and the save counts as failed.
struct SCheckedFile
{
    FILE* file = nullptr;
    bool failed = false;
    int error = 0; // the first failed write's errno
};

unsigned DLL_CALLCONV CheckedRead(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    return static_cast<unsigned>(std::fread(buffer, size, count, static_cast<SCheckedFile*>(handle)->file));
}

unsigned DLL_CALLCONV CheckedWrite(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    SCheckedFile* f = static_cast<SCheckedFile*>(handle);
    const size_t n = std::fwrite(buffer, size, count, f->file);
    if (n != count && !f->failed)
    {
        f->failed = true;
        f->error = errno;
    }
    return static_cast<unsigned>(n);
}

int DLL_CALLCONV CheckedSeek(fi_handle handle, long offset, int origin)
{
    return std::fseek(static_cast<SCheckedFile*>(handle)->file, offset, origin);
}

long DLL_CALLCONV CheckedTell(fi_handle handle)
{
    return std::ftell(static_cast<SCheckedFile*>(handle)->file);
}

// Writes the bitmap into the temporary; false when the open, any write, the flush or the close
// failed, with the reason noted.
bool SaveChecked(FREE_IMAGE_FORMAT fif, FIBITMAP* bitmap, const QByteArray& path, int flags)
{
    SCheckedFile f;
    MP::SFileCheck opened;
    const int fd = MP::OpenTemporary(path.constData(), true, &opened);
    f.file = fd >= 0 ? ::fdopen(fd, "w+b") : nullptr;
    if (!f.file)
    {
        if (fd >= 0)
        {
            NoteErrno(errno);
            ::close(fd);
        }
        else
            NoteFailure(opened);
        return false;
    }
    FreeImageIO io{CheckedRead, CheckedWrite, CheckedSeek, CheckedTell};
    const bool saved = FreeImage_SaveToHandle(fif, bitmap, &io, &f, flags) != 0;
    if (f.failed)
        NoteErrno(f.error);
    bool ok = saved && !f.failed;
    if (ok && (std::fflush(f.file) != 0 || std::ferror(f.file)))
    {
        NoteErrno(errno);
        ok = false;
    }
    if (std::fclose(f.file) != 0 && ok)
    {
        NoteErrno(errno);
        ok = false;
    }
    return ok;
}

// Saves through a temporary beside the target and gives it the target's name on success.
bool SaveReplacing(FREE_IMAGE_FORMAT fif, FIBITMAP* bitmap, const QString& diskPath, int flags, bool tiffIptc,
                   SCommit* commit)
{
    const QByteArray target = ImageGuard::EncodeFileName(diskPath);
    const QByteArray temporary = ReserveTemporary(target);
    if (temporary.isEmpty())
        return false;
    bool ok = SaveChecked(fif, bitmap, temporary, flags);
    if (ok && tiffIptc)
        ok = RewriteTiffIptc(temporary, bitmap);
    if (ok)
        ok = ReplaceWith(temporary, target, commit);
    if (!ok)
        MP::RemoveTemporary(temporary.constData());
    return ok;
}

// ---- Integer TIFF rows, written with libtiff and encoded on every core ----
//
// Every strip is an independent codec stream (LZW, deflate and PackBits restart per strip, the
// predictor works per row), so workers encode whole strips with libtiff's own codecs into memory and
// the saving thread appends them to the file in order as raw strips. The file carries the tags the
// image library's TIFF writer gives: rows per strip by libtiff's default strip size, horizontal
// differencing with LZW, resolution in whole dots per inch, ICC profile, XMP packet and the IPTC record.

// A growable in-memory file for a worker's own TIFF handle: only the strips' bytes are taken out.
struct SMemoryFile
{
    std::vector<unsigned char> bytes;
    uint64_t position = 0;
};

tmsize_t MemRead(thandle_t h, void* data, tmsize_t size)
{
    auto* f = static_cast<SMemoryFile*>(h);
    if (size <= 0 || f->position >= f->bytes.size())
        return 0;
    const size_t n = std::min<size_t>(static_cast<size_t>(size), f->bytes.size() - f->position);
    std::memcpy(data, f->bytes.data() + f->position, n);
    f->position += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t MemWrite(thandle_t h, void* data, tmsize_t size)
{
    auto* f = static_cast<SMemoryFile*>(h);
    if (size < 0)
        return -1;
    const size_t end = static_cast<size_t>(f->position) + static_cast<size_t>(size);
    if (end > f->bytes.size())
        f->bytes.resize(end);
    std::memcpy(f->bytes.data() + f->position, data, static_cast<size_t>(size));
    f->position = end;
    return size;
}

toff_t MemSeek(thandle_t h, toff_t offset, int whence)
{
    auto* f = static_cast<SMemoryFile*>(h);
    uint64_t base = whence == SEEK_CUR ? f->position : (whence == SEEK_END ? f->bytes.size() : 0);
    f->position = base + offset;
    return f->position;
}

int MemClose(thandle_t)
{
    return 0;
}

toff_t MemSize(thandle_t h)
{
    return static_cast<SMemoryFile*>(h)->bytes.size();
}

int MemMap(thandle_t, tdata_t*, toff_t*)
{
    return 0;
}

void MemUnmap(thandle_t, tdata_t, toff_t) {}

struct STiffLayout
{
    int width = 0, height = 0;
    bool eightBit = false;
    uint16_t compression = COMPRESSION_NONE;
    uint32_t rowsPerStrip = 1;
};

// The structural fields every handle of one image shares.
bool SetLayout(TIFF* tif, const STiffLayout& l)
{
    bool ok = TIFFSetField(tif, TIFFTAG_SUBFILETYPE, 0) == 1;
    ok = ok && TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(l.width)) == 1;
    ok = ok && TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(l.height)) == 1;
    ok = ok && TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3) == 1;
    ok = ok && TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, l.eightBit ? 8 : 16) == 1;
    ok = ok && TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT) == 1;
    ok = ok && TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) == 1;
    ok = ok && TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB) == 1;
    ok = ok && TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) == 1;
    ok = ok && TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) == 1;
    ok = ok && TIFFSetField(tif, TIFFTAG_COMPRESSION, l.compression) == 1;
    if (ok && l.compression == COMPRESSION_LZW)
        ok = TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL) == 1;
    ok = ok && TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, l.rowsPerStrip) == 1;
    return ok;
}

// The strip's rows in the file's sample layout (RGB, 8 or 16 bits in the machine's order).
void FillStrip(const STiffLayout& l, const unsigned short* buffer, int firstRow, int rows, unsigned char* out)
{
    const size_t samples = static_cast<size_t>(l.width) * 3 * static_cast<size_t>(rows);
    const unsigned short* src = buffer + static_cast<size_t>(firstRow) * static_cast<size_t>(l.width) * 3;
    if (l.eightBit)
        for (size_t i = 0; i < samples; ++i)
            out[i] = static_cast<unsigned char>(src[i] >> 8);
    else
        std::memcpy(out, src, samples * sizeof(unsigned short));
}

// Compression code of the options' flags; TIFF_DEFAULT is the library's LZW for colour pictures.
uint16_t TiffCompression(int flags)
{
    switch (flags)
    {
    case TIFF_NONE:
        return COMPRESSION_NONE;
    case TIFF_PACKBITS:
        return COMPRESSION_PACKBITS;
    case TIFF_DEFLATE:
        return COMPRESSION_DEFLATE;
    default:
        return COMPRESSION_LZW;
    }
}

// Encodes the strips [first, last) with the worker's own handle. False on a codec failure.
bool EncodeStrips(TIFF* tif, SMemoryFile* mem, const STiffLayout& l, const unsigned short* buffer,
                  uint32_t first, uint32_t last, std::vector<unsigned char>* scratch,
                  std::vector<std::vector<unsigned char>>* out)
{
    const uint64_t header = mem->bytes.size();
    for (uint32_t s = first; s < last; ++s)
    {
        const int row = static_cast<int>(s * l.rowsPerStrip);
        const int rows = std::min<int>(static_cast<int>(l.rowsPerStrip), l.height - row);
        const size_t size =
            static_cast<size_t>(l.width) * 3 * (l.eightBit ? 1 : 2) * static_cast<size_t>(rows);
        scratch->resize(size);
        const bool predicted16 = l.compression == COMPRESSION_LZW && !l.eightBit;
        if (predicted16)
            // The strip's samples and their prediction in one pass.
            TiffLzw::PredictRows16(buffer + static_cast<size_t>(row) * static_cast<size_t>(l.width) * 3,
                                   reinterpret_cast<uint16_t*>(scratch->data()), l.width, rows);
        else
            FillStrip(l, buffer, row, rows, scratch->data());
        if (l.compression == COMPRESSION_NONE)
        {
            (*out)[s - first].swap(*scratch);
            continue;
        }
        if (l.compression == COMPRESSION_LZW)
        {
            // Our own encoder: libtiff's codes for the same bytes, faster.
            if (!predicted16)
                TiffLzw::PredictRows8(scratch->data(), l.width, rows);
            // Into a buffer the worker keeps, then the strip at its length: no zero-filled
            // room for the worst case per strip.
            static thread_local std::vector<unsigned char> coded;
            if (coded.size() < TiffLzw::EncodedBound(size))
                coded.resize(TiffLzw::EncodedBound(size));
            const size_t length = TiffLzw::Encode(scratch->data(), size, coded.data());
            (*out)[s - first].assign(coded.begin(), coded.begin() + static_cast<std::ptrdiff_t>(length));
            continue;
        }
        if (TIFFWriteEncodedStrip(tif, s, scratch->data(), static_cast<tmsize_t>(size)) < 0)
            return false;
        const uint64_t offset = TIFFGetStrileOffset(tif, s), count = TIFFGetStrileByteCount(tif, s);
        if (offset < header || offset < 8 || offset + count > mem->bytes.size())
            return false;
        (*out)[s - first].assign(mem->bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                                 mem->bytes.begin() + static_cast<std::ptrdiff_t>(offset + count));
        // The next strip goes where this one was: the memory file stays one strip long.
        mem->bytes.resize(header);
        mem->position = header;
    }
    return true;
}

// The metadata tags the image library's TIFF writer takes from the bitmap: resolution, ICC profile,
// XMP packet, IPTC record.
bool SetMetadata(TIFF* tif, FIBITMAP* header)
{
    const double xres = static_cast<unsigned long>(0.5 + 0.0254 * FreeImage_GetDotsPerMeterX(header));
    const double yres = static_cast<unsigned long>(0.5 + 0.0254 * FreeImage_GetDotsPerMeterY(header));
    bool ok = TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) == 1;
    ok = ok && TIFFSetField(tif, TIFFTAG_XRESOLUTION, xres) == 1;
    ok = ok && TIFFSetField(tif, TIFFTAG_YRESOLUTION, yres) == 1;
    const FIICCPROFILE* icc = FreeImage_GetICCProfile(header);
    if (ok && icc && icc->data && icc->size > 0)
        ok = TIFFSetField(tif, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(icc->size), icc->data) == 1;
    FITAG* xmp = nullptr;
    if (ok && FreeImage_GetMetadata(FIMD_XMP, header, "XMLPacket", &xmp) && xmp && FreeImage_GetTagValue(xmp))
        ok = TIFFSetField(tif, TIFFTAG_XMLPACKET, static_cast<uint32_t>(FreeImage_GetTagLength(xmp)),
                          FreeImage_GetTagValue(xmp)) == 1;
    std::vector<unsigned char> record = IptcRecord(header);
    if (ok && !record.empty())
    {
        // Padded to whole longs, as readers that take the tag for LONGs expect; libtiff counts its bytes.
        record.resize((record.size() + 3) / 4 * 4, 0);
        ok =
            TIFFSetField(tif, TIFFTAG_RICHTIFFIPTC, static_cast<uint32_t>(record.size()), record.data()) == 1;
    }
    return ok;
}

// The file under libtiff's writes, through a write-behind buffer: libtiff writes every strip on its
// own (thousands of small writes for a large picture), which one thread then spends most of the save
// on. Consecutive writes gather in the buffer and go out in large pieces; a write elsewhere, a read,
// a size query and the close write it out first. Any failed write is remembered.
struct SBufferedFile
{
    int fd = -1;
    std::unique_ptr<char[]> buffer; // capacity bytes
    size_t capacity = 0;
    size_t used = 0;     // bytes in the buffer
    toff_t start = 0;    // file position of the buffer's first byte
    toff_t position = 0; // libtiff's position
    toff_t end = 0;      // the file's size as written so far (flushed or buffered)
    bool failed = false;
    int error = 0; // the first failed write's errno

    void Fail(int why)
    {
        if (!failed)
            error = why;
        failed = true;
    }

    bool Flush()
    {
        size_t done = 0;
        while (done < used)
        {
            const ssize_t n = pwrite(fd, buffer.get() + done, used - done, static_cast<off_t>(start + done));
            if (n <= 0)
            {
                if (n < 0 && errno == EINTR)
                    continue;
                Fail(n < 0 ? errno : ENOSPC);
                break;
            }
            done += static_cast<size_t>(n);
        }
        // Start writing these pages out while the rest is encoded: otherwise the file system writes the
        // whole file out when the rename replaces an existing one, and the save waits for that.
        if (!failed)
            sync_file_range(fd, static_cast<off_t>(start), static_cast<off_t>(used), SYNC_FILE_RANGE_WRITE);
        used = 0;
        return !failed;
    }
};

tmsize_t BufferedRead(thandle_t h, void* data, tmsize_t size)
{
    SBufferedFile* f = static_cast<SBufferedFile*>(h);
    if (!f->Flush() || size < 0)
        return -1;
    const ssize_t n = pread(f->fd, data, static_cast<size_t>(size), static_cast<off_t>(f->position));
    if (n < 0)
        return -1;
    f->position += static_cast<toff_t>(n);
    return n;
}

tmsize_t BufferedWrite(thandle_t h, void* data, tmsize_t size)
{
    SBufferedFile* f = static_cast<SBufferedFile*>(h);
    if (size < 0 || f->failed)
        return -1;
    const size_t n = static_cast<size_t>(size);
    if (f->used > 0 && (f->position != f->start + f->used || f->used + n > f->capacity))
        if (!f->Flush())
            return -1;
    if (n >= f->capacity)
    {
        // A piece larger than the buffer goes out at once.
        size_t done = 0;
        while (done < n)
        {
            const ssize_t w = pwrite(f->fd, static_cast<const char*>(data) + done, n - done,
                                     static_cast<off_t>(f->position + done));
            if (w <= 0)
            {
                if (w < 0 && errno == EINTR)
                    continue;
                f->Fail(w < 0 ? errno : ENOSPC);
                return -1;
            }
            done += static_cast<size_t>(w);
        }
    }
    else
    {
        if (f->used == 0)
            f->start = f->position;
        std::memcpy(f->buffer.get() + f->used, data, n);
        f->used += n;
    }
    f->position += n;
    f->end = std::max(f->end, f->position);
    return size;
}

toff_t BufferedSeek(thandle_t h, toff_t offset, int whence)
{
    SBufferedFile* f = static_cast<SBufferedFile*>(h);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = f->position;
    else if (whence == SEEK_END)
        base = f->end;
    f->position = base + offset;
    return f->position;
}

int BufferedClose(thandle_t h)
{
    SBufferedFile* f = static_cast<SBufferedFile*>(h);
    f->Flush();
    if (::close(f->fd) != 0)
        f->Fail(errno);
    f->fd = -1;
    return f->failed ? -1 : 0;
}

toff_t BufferedSize(thandle_t h)
{
    return static_cast<SBufferedFile*>(h)->end;
}

// Writes the 16-bit buffer (rows top first) as an 8- or 16-bit RGB TIFF into the file, which is
// created or truncated. The header bitmap carries metadata and resolution only. Progress goes to
// category 4 from 0 to 0.5 every twentieth of the rows, as the rows are written.
bool WriteIntegerTiff(const QByteArray& file, const unsigned short* buffer, int width, int height,
                      bool eightBit, int flags, FIBITMAP* header, const std::function<void()>& rowsDone)
{
    SBufferedFile sink;
    // The temporary was just created, empty. Truncating it anyway would make ext4 write the whole file
    // out at its close (its guard for files rewritten in place), which the save would wait for.
    MP::SFileCheck opened;
    sink.fd = MP::OpenTemporary(file.constData(), false, &opened);
    if (sink.fd < 0)
    {
        NoteFailure(opened);
        rowsDone();
        return false;
    }
    // Not zero-filled: its pages are first touched by the writing thread as the strips come in.
    sink.capacity = size_t{2} << 20;
    sink.buffer.reset(new char[sink.capacity]);
    TIFF* out = TIFFClientOpen(file.constData(), "w", &sink, BufferedRead, BufferedWrite, BufferedSeek,
                               BufferedClose, BufferedSize, MemMap, MemUnmap);
    if (!out)
    {
        ::close(sink.fd);
        rowsDone();
        return false;
    }
    STiffLayout l;
    l.width = width;
    l.height = height;
    l.eightBit = eightBit;
    l.compression = TiffCompression(flags);
    bool ok = TIFFSetField(out, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width)) == 1 &&
              TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 3) == 1 &&
              TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, eightBit ? 8 : 16) == 1;
    if (ok)
    {
        l.rowsPerStrip =
            std::max<uint32_t>(1, std::min<uint32_t>(TIFFDefaultStripSize(out, static_cast<uint32_t>(-1)),
                                                     static_cast<uint32_t>(height)));
        ok = SetLayout(out, l) && SetMetadata(out, header);
    }
    const uint32_t strips =
        static_cast<uint32_t>((static_cast<uint64_t>(height) + l.rowsPerStrip - 1) / l.rowsPerStrip);
    // Chunks of strips of at least 16 rows (a few milliseconds of work); the last stretch, about two
    // chunks per worker, in quarter chunks, so that the workers end close together. Workers stay at
    // most a few chunks ahead of the writing.
    // The processors the process may use (its affinity mask and CPU quota), not the machine's.
    const uint32_t ideal = static_cast<uint32_t>(std::max(1, MP::UsableProcessorCount()));
    const uint32_t perChunk = std::max<uint32_t>(1, 16 / l.rowsPerStrip);
    const uint32_t perSmall = std::max<uint32_t>(1, perChunk / 4);
    const uint32_t smallStrips = std::min<uint32_t>(strips, ideal * 2 * perChunk);
    const uint32_t bigStrips = strips - smallStrips;
    const uint32_t bigChunks = (bigStrips + perChunk - 1) / perChunk;
    const uint32_t chunks = bigChunks + (smallStrips + perSmall - 1) / perSmall;
    const auto firstStrip = [&](uint32_t c)
    { return c < bigChunks ? c * perChunk : bigStrips + (c - bigChunks) * perSmall; };
    const auto endStrip = [&](uint32_t c)
    {
        return c < bigChunks ? std::min(bigStrips, (c + 1) * perChunk)
                             : std::min(strips, bigStrips + (c - bigChunks + 1) * perSmall);
    };
    const int workers = static_cast<int>(std::min<uint32_t>(chunks, ideal));
    const uint32_t window = static_cast<uint32_t>(workers) * 4;

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::vector<std::vector<unsigned char>>> encoded(chunks);
    std::vector<char> ready(chunks, 0);
    uint32_t nextChunk = 0, written = 0;
    bool failed = !ok;

    auto work = [&]()
    {
        SMemoryFile mem;
        TIFF* tif = nullptr;
        if (l.compression != COMPRESSION_NONE && l.compression != COMPRESSION_LZW)
        {
            tif = TIFFClientOpen("strips", "w", &mem, MemRead, MemWrite, MemSeek, MemClose, MemSize, MemMap,
                                 MemUnmap);
            if (!tif || !SetLayout(tif, l))
            {
                if (tif)
                    TIFFCleanup(tif);
                std::lock_guard<std::mutex> lock(mutex);
                failed = true;
                changed.notify_all();
                return;
            }
        }
        std::vector<unsigned char> scratch;
        for (;;)
        {
            uint32_t c = 0;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock,
                             [&] { return failed || nextChunk >= chunks || nextChunk < written + window; });
                if (failed || nextChunk >= chunks)
                    break;
                c = nextChunk++;
            }
            const uint32_t first = firstStrip(c), last = endStrip(c);
            std::vector<std::vector<unsigned char>> result;
            bool done = false;
            try
            {
                result.resize(last - first);
                done = EncodeStrips(tif, &mem, l, buffer, first, last, &scratch, &result);
            }
            catch (const std::bad_alloc&)
            {
                done = false;
            }
            std::lock_guard<std::mutex> lock(mutex);
            if (!done)
                failed = true;
            encoded[c] = std::move(result);
            ready[c] = 1;
            changed.notify_all();
        }
        if (tif)
            TIFFCleanup(tif);
    };

    std::vector<std::thread> threads;
    if (ok)
        for (int i = 0; i < workers; ++i)
            threads.emplace_back(work);

    const int step = height / 20 + 1;
    int nextProgressRow = 0;
    for (uint32_t c = 0; c < chunks && ok; ++c)
    {
        std::vector<std::vector<unsigned char>> chunk;
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return failed || ready[c]; });
            if (failed)
            {
                ok = false;
                break;
            }
            chunk = std::move(encoded[c]);
        }
        const uint32_t first = firstStrip(c);
        for (size_t i = 0; i < chunk.size() && ok; ++i)
            ok = TIFFWriteRawStrip(out, first + static_cast<uint32_t>(i), chunk[i].data(),
                                   static_cast<tmsize_t>(chunk[i].size())) >= 0;
        const int rowsDone = std::min(height, static_cast<int>((first + chunk.size()) * l.rowsPerStrip));
        for (; nextProgressRow < rowsDone; nextProgressRow += step)
            HostServices()->AddProgress(kWriterCategory, static_cast<float>(nextProgressRow) /
                                                       static_cast<float>(height) * 0.5f);
        std::lock_guard<std::mutex> lock(mutex);
        written = c + 1;
        if (!ok)
            failed = true;
        changed.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!ok)
            failed = true;
        changed.notify_all();
    }
    for (std::thread& t : threads)
        t.join();
    rowsDone();
    if (failed)
        ok = false;
    // Writing the directory can still fail (a full disk), and so can the last buffered writes.
    if (ok)
        ok = TIFFWriteDirectory(out) == 1;
    TIFFClose(out);
    if (sink.failed)
        NoteErrno(sink.error);
    return ok && !sink.failed;
}

// Saves the integer TIFF through a temporary beside the target, given the target's name on success.
// rowsDone runs once, when the rows are written or the save gave up before them.
bool SaveIntegerTiffReplacing(const QString& diskPath, const unsigned short* buffer, int width, int height,
                              bool eightBit, int flags, FIBITMAP* header,
                              const std::function<void()>& rowsDone, SCommit* commit)
{
    const QByteArray target = ImageGuard::EncodeFileName(diskPath);
    const QByteArray temporary = ReserveTemporary(target);
    if (temporary.isEmpty())
    {
        rowsDone();
        return false;
    }
    bool ok = WriteIntegerTiff(temporary, buffer, width, height, eightBit, flags, header, rowsDone);
    if (ok)
        ok = ReplaceWith(temporary, target, commit);
    if (!ok)
        MP::RemoveTemporary(temporary.constData());
    return ok;
}

// Fuses the bracket's active exposures into the float bitmap (width x height must be the bracket's
// size in the current mode). False when there is nothing to fuse or the fusion fails.
bool FuseExposures(const CExposureSeries* series, FIBITMAP* bitmap, int width, int height)
{
    if (!series)
        return false;
    const bool preview = COptions::getInstance()->m_bPreviewMode;
    const int w = static_cast<int>(preview ? series->m_uiPreviewWidth : series->m_uiWidth);
    const int h = static_cast<int>(preview ? series->m_uiPreviewHeight : series->m_uiHeight);
    if (w != width || h != height || w < 1 || h < 1)
        return false;
    CSharedZeroManualMap zeros;
    MP_HDR_DATA data;
    std::memset(&data, 0, sizeof data);
    data.width = w;
    data.height = h;
    data.hdrbitmap = bitmap;
    data.hdrdynamic = DocumentSettings()->Merge().fHDRDynamic;
    std::vector<CExposure*> active;
    for (CExposure* e : series->m_vecExposures)
    {
        if (!e || !e->m_bActive || static_cast<int>(active.size()) >= MP_HDR_MAX_SLOTS)
            continue;
        const int n = static_cast<int>(active.size());
        data.picture[n] = preview ? e->m_pusPreviewBuffer : e->m_pusBuffer;
        data.weightmap[n] = preview ? e->m_pusPreviewWeightMap : e->m_pusWeightMap;
        data.manualweightmap[n] = preview ? e->m_psPreviewManualWeightMap : zeros.For(e);
        active.push_back(e);
    }
    if (active.empty())
        return false;
    // The reference: the master, else the last one darker than the middle, else the middle one.
    CExposure* reference = nullptr;
    for (CExposure* e : active)
        if (e->m_bMaster)
            reference = e;
    if (!reference)
        for (CExposure* e : active)
            if (e->m_fExposureValue < 0.5f)
                reference = e;
    if (!reference)
        reference = active[active.size() / 2];
    data.masterpicture = preview ? reference->m_pusPreviewBuffer : reference->m_pusBuffer;
    return MP_UI_calcHDRfusionIntegralf32toFiBitmap(&data, 0, h, kWriterCategory) == 0;
}

// Runs fn(first, last) over [begin, end) split into contiguous parts on plain threads (the engine's
// task pool drops tasks while a cancel is pending, and a half-filled picture must never be saved).
void ForRowParts(int begin, int end, const std::function<void(int, int)>& fn)
{
    const int rows = end - begin;
    // Below a few dozen rows a thread costs more than it saves.
    const int parts = std::min(std::max(1, MP::UsableProcessorCount()), std::max(1, rows / 32));
    if (parts < 2)
    {
        if (rows > 0)
            fn(begin, end);
        return;
    }
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(parts) - 1);
    for (int i = 1; i < parts; ++i)
        threads.emplace_back(fn, begin + static_cast<int>(static_cast<long long>(rows) * i / parts),
                             begin + static_cast<int>(static_cast<long long>(rows) * (i + 1) / parts));
    fn(begin, begin + rows / parts);
    for (std::thread& t : threads)
        t.join();
}

void FillIntegerRows(FIBITMAP* bitmap, const unsigned short* buffer, int width, int height, bool eightBit)
{
    const auto fill = [=](int first, int last)
    {
        for (int y = first; y < last; ++y)
        {
            const unsigned short* src = buffer + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
            BYTE* line = FreeImage_GetScanLine(bitmap, height - 1 - y);
            if (eightBit)
            {
                for (int x = 0; x < width; ++x, src += 3, line += 3)
                {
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
    };
    // One pass over every core (starting threads for each of twenty bands cost more than the fill). The
    // calling thread takes the first rows and posts the twenty progress values of the band-by-band
    // fill as it goes through the same fractions of its own share.
    const int step = height / 20 + 1;
    ForRowParts(0, height,
                [&](int first, int last)
                {
                    if (first != 0)
                    {
                        fill(first, last);
                        return;
                    }
                    const long long rows = last;
                    for (int y = 0; y < height; y += step)
                    {
                        HostServices()->AddProgress(kWriterCategory,
                                                    static_cast<float>(y) / static_cast<float>(height) * 0.5f);
                        fill(static_cast<int>(rows * y / height),
                             static_cast<int>(rows * std::min(height, y + step) / height));
                    }
                });
}

// Memory for a picture to save, backed by huge pages where the system has them: a 24-megapixel
// picture would otherwise take tens of thousands of page faults on its first touch, which costs as
// much as filling it.
void* AllocatePictureBytes(size_t bytes)
{
    return MP::AdviseHugePages(std::malloc(bytes), bytes);
}

// The rows of the picture to be saved, in memory of our own: the library's own allocation clears
// every byte on one thread before the fill, which on a large picture costs more than the fill itself.
// The fill touches the memory first, on every core.
struct SPictureBits
{
    void* p = nullptr;
    SPictureBits() = default;
    SPictureBits(const SPictureBits&) = delete;
    SPictureBits& operator=(const SPictureBits&) = delete;
    ~SPictureBits() { std::free(p); }
};

FIBITMAP* AllocatePicture(int depth, int width, int height, SPictureBits& bits)
{
    const FREE_IMAGE_TYPE type = depth == eDepth8 ? FIT_BITMAP : depth == eDepth16 ? FIT_RGB16 : FIT_RGBF;
    const unsigned bpp = depth == eDepth8 ? 24u : depth == eDepth16 ? 48u : 96u;
    // Rows padded to four bytes, as the library lays out its own pictures.
    const size_t pitch = (static_cast<size_t>(width) * bpp / 8 + 3) & ~size_t{3};
    bits.p = AllocatePictureBytes(pitch * static_cast<size_t>(height));
    FIBITMAP* bitmap = nullptr;
    if (bits.p)
    {
        BYTE* base = static_cast<BYTE*>(bits.p);
        // Padding bytes and any sample a float conversion might leave are zero, as in the library's
        // pictures; integer rows are written whole by the fill.
        ForRowParts(0, height,
                    [=](int first, int last)
                    {
                        for (int y = first; y < last; ++y)
                        {
                            BYTE* line = base + pitch * static_cast<size_t>(y);
                            if (depth == eDepthFloat)
                                std::memset(line, 0, pitch);
                            else
                                std::memset(line + static_cast<size_t>(width) * bpp / 8, 0,
                                            pitch - static_cast<size_t>(width) * bpp / 8);
                        }
                    });
        bitmap = FreeImage_ConvertFromRawBitsEx(FALSE, base, type, width, height, static_cast<int>(pitch), bpp,
                                                FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
        // The picture must work on these very bytes; anything else goes the library's way.
        if (bitmap && FreeImage_GetBits(bitmap) != base)
        {
            FreeImage_Unload(bitmap);
            bitmap = nullptr;
        }
    }
    if (!bitmap)
    {
        std::free(bits.p);
        bits.p = nullptr;
        bitmap = depth == eDepth8 ? FreeImage_Allocate(width, height, 24) : FreeImage_AllocateT(type, width, height);
    }
    return bitmap;
}

// Turns the picture upside down, row pairs swapped over every core.
void FlipRows(FIBITMAP* bitmap)
{
    const int height = static_cast<int>(FreeImage_GetHeight(bitmap));
    const size_t bytes = FreeImage_GetLine(bitmap);
    ForRowParts(0, height / 2,
                [=](int first, int last)
                {
                    std::vector<BYTE> row(bytes);
                    for (int y = first; y < last; ++y)
                    {
                        BYTE* a = FreeImage_GetScanLine(bitmap, y);
                        BYTE* b = FreeImage_GetScanLine(bitmap, height - 1 - y);
                        std::memcpy(row.data(), a, bytes);
                        std::memcpy(a, b, bytes);
                        std::memcpy(b, row.data(), bytes);
                    }
                });
}
} // namespace

CResultWriter::ERow CResultWriter::FindRow(const QString& path)
{
    for (int i = 0; i < static_cast<int>(sizeof kRows / sizeof kRows[0]); ++i)
        if (path.endsWith(QLatin1String(kRows[i].extension), Qt::CaseInsensitive))
            return static_cast<ERow>(i);
    return eRowNone;
}

QString CResultWriter::DiskPath(const QString& path, ERow row)
{
    if (row == eRowPng8)
        return path.left(path.size() - 4) + QStringLiteral(".png");
    if (row == eRowTif32)
        return path.left(path.size() - 6) + QStringLiteral(".tif");
    return path;
}

int CResultWriter::JpegQuality(int requested, const SFileFormatOptions& options)
{
    if (requested >= 1 && requested <= 99)
        return requested;
    // In single precision, with a little room: the slider's positions are tenths of a ninetieth, and
    // the default (85/90) must give 95, not 94.
    float quality = options.fJpegQualityPosition * 90.0f + 10.0f;
    if (!std::isfinite(quality))
        quality = 95.0f;
    quality = std::min(100.0f, std::max(1.0f, quality + 1e-3f));
    return static_cast<int>(quality);
}

int CResultWriter::TiffFlags(int compressionIndex)
{
    constexpr int kFlags[] = {TIFF_NONE, TIFF_PACKBITS, TIFF_DEFLATE, TIFF_LZW};
    return compressionIndex >= 0 && compressionIndex < 4 ? kFlags[compressionIndex] : 0;
}

int CResultWriter::PngFlags(int compressionIndex, bool interlaced)
{
    constexpr int kFlags[] = {PNG_Z_NO_COMPRESSION, PNG_Z_BEST_SPEED, PNG_Z_DEFAULT_COMPRESSION,
                              PNG_Z_BEST_COMPRESSION};
    const int flags = compressionIndex >= 0 && compressionIndex < 4 ? kFlags[compressionIndex] : 0;
    return flags | (interlaced ? PNG_INTERLACED : 0);
}

QString CResultWriter::ProgramName()
{
    // Without the translation files the product's own name stands in for the key.
    const char* key = "VERSION_NAME LUMIVEX";
    const QString name = QCoreApplication::translate("Program", key);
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
    const DWORD length = static_cast<DWORD>(text.size()) + 1;
    FreeImage_SetTagKey(tag, key);
    FreeImage_SetTagLength(tag, length);
    FreeImage_SetTagCount(tag, length);
    FreeImage_SetTagType(tag, FIDT_ASCII);
    FreeImage_SetTagValue(tag, text.constData());
    FreeImage_SetMetadata(model, bitmap, key, tag);
    FreeImage_DeleteTag(tag);
}

void CResultWriter::add_tags(FIBITMAP* bitmap)
{
    add_tag(FIMD_IPTC, bitmap, "OriginatingProgram", ProgramName());
    add_tag(FIMD_IPTC, bitmap, "ProgramVersion", ProgramVersionText());
}

namespace
{
// The metadata of the source (the master) on the picture to save: its tags, the given resolution, else
// the series' master's output resolution (300 dpi without a master), and the two program tags.
void TakeSourceMetadata(FIBITMAP* picture, FIBITMAP* source, int dpi, const CExposureSeries* series)
{
    FreeImage_CloneMetadata(picture, source);
    CResultWriter::SetFreeImageDpi(picture, 300);
    if (dpi > 0)
        CResultWriter::SetFreeImageDpi(picture, dpi);
    else if (series && series->m_pMaster)
        CResultWriter::SetFreeImageDpi(picture, series->m_pMaster->m_iDestDPIValue);
    CResultWriter::add_tags(picture);
}
} // namespace

void CResultWriter::SetBeforeNamingForTests(std::function<void(const QString&, const QString&)> hook)
{
    BeforeNaming() = std::move(hook);
}

bool CResultWriter::SaveImageFile(const QString& path, unsigned short* buffer, int quality,
                                  bool fromExposures, int width, int height, const QString& metadataSource,
                                  const SCropData* crop, int resolutionDpi, const CExposureSeries* series,
                                  EExisting existing, bool* nameTaken, MP::SFileId confirmed)
{
    Q_UNUSED(crop);
    t_writeFailure = MP::SFileCheck();
    const QString target = path;
    SCommit commit;
    commit.bReplace = existing == EExisting::Replace;
    commit.confirmed = confirmed;
    if (nameTaken)
        *nameTaken = false;
    // The outcome: a name taken meanwhile is the caller's to tell, no file error.
    const auto finish = [&](bool ok)
    {
        if (nameTaken)
            *nameTaken = commit.bNameTaken;
        if (ok)
            PostSuccess();
        else if (!commit.bNameTaken)
            PostFileError(target);
        return ok;
    };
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
    FIBITMAP* source = TakesMetadata(target) ? LoadMetadataSource(metadataSource) : nullptr;

    if (row == eRowTif8 || row == eRowTiff16)
    {
        // The pixels go straight from the buffer into the file; metadata and resolution come from the source.
        const bool eightBit = row == eRowTif8;
        // A one-pixel bitmap of the result's type carries them.
        FIBITMAP* header = eightBit ? FreeImage_Allocate(1, 1, 24) : FreeImage_AllocateT(FIT_RGB16, 1, 1);
        if (!header)
        {
            PostOutOfMemory();
            if (source)
                FreeImage_Unload(source);
            return false;
        }
        if (source)
            TakeSourceMetadata(header, source, resolutionDpi, series);
        const int flags = TiffFlags(DocumentSettings()->FileFormat().iTiffCompressionIndex);
        const bool ok = SaveIntegerTiffReplacing(DiskPath(target, row), buffer, width, height, eightBit,
                                                 flags, header, [&] { PostRowMessage(target, row); }, &commit);
        FreeImage_Unload(header);
        if (source)
            FreeImage_Unload(source);
        return finish(ok);
    }

    SPictureBits bits;
    FIBITMAP* bitmap = AllocatePicture(info->depth, width, height, bits);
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
        filled = FuseExposures(series, bitmap, width, height);
    else
    {
        // The library writes PFM scan lines in the wrong order (top row first): hand it the picture
        // upside down so that the file runs bottom to top as the format says.
        MP::EngineLock lock;
        MP_own_FreeImage_torgbf(width, height, bitmap, buffer, row == eRowPfm);
    }
    if (filled && fused && row == eRowPfm)
        FlipRows(bitmap);

    bool ok = false;
    if (filled)
    {
        PostRowMessage(target, row);
        if (source)
            TakeSourceMetadata(bitmap, source, resolutionDpi, series);
        const SFileFormatOptions options = DocumentSettings()->FileFormat();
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
            flags = JpegQuality(quality, options) | (options.bJpegOptimize ? JPEG_OPTIMIZE : 0) |
                    (options.bJpegProgressive ? JPEG_PROGRESSIVE : 0);
            break;
        case eRowExr:
            flags = EXR_NONE;
            break;
        default:
            break;
        }
        ok = SaveReplacing(info->format, bitmap, DiskPath(target, row), flags,
                           info->format == FIF_TIFF && source != nullptr, &commit);
    }
    FreeImage_Unload(bitmap);
    if (source)
        FreeImage_Unload(source);
    return finish(ok);
}

MP::SFileCheck CResultWriter::LastFailure()
{
    return t_writeFailure;
}

MP::SFileCheck CResultWriter::SaveIntoTemporary(FREE_IMAGE_FORMAT fif, FIBITMAP* bitmap, const QByteArray& temporary,
                                                int flags)
{
    t_writeFailure = MP::SFileCheck();
    if (!SaveChecked(fif, bitmap, temporary, flags))
        NoteErrno(EIO);
    return t_writeFailure;
}

CResultWriter::FloatPicture CResultWriter::AllocateFloatPicture(int width, int height)
{
    if (width < 1 || height < 1)
        return FloatPicture();
    SPictureBits bits;
    FIBITMAP* picture = AllocatePicture(eDepthFloat, width, height, bits);
    SFloatPictureUnload unload;
    // The rows now belong to the picture's unloader.
    unload.pRows = picture ? bits.p : nullptr;
    if (picture)
        bits.p = nullptr;
    return FloatPicture(picture, unload);
}

void CResultWriter::SFloatPictureUnload::operator()(FIBITMAP* picture) const
{
    FreeImage_Unload(picture);
    std::free(pRows);
}

bool CResultWriter::SaveImageFileFromFiBitmap(const QString& path, int width, int height, FIBITMAP* bitmap)
{
    Q_UNUSED(width);
    Q_UNUSED(height);
    t_writeFailure = MP::SFileCheck();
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
    const int flags = row == eRowExr ? EXR_NONE : (row == eRowTif32 ? TIFF_LZW : 0);
    SCommit commit;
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
        ok = SaveReplacing(FIF_PFM, turned, DiskPath(target, row), 0, false, &commit);
        FreeImage_Unload(turned);
    }
    else
        ok = SaveReplacing(kRows[row].format, bitmap, DiskPath(target, row), flags, false, &commit);
    if (ok)
        PostSuccess();
    else
        PostFileError(target);
    return ok;
}
