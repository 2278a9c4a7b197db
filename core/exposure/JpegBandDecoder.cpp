#include "exposure/JpegBandDecoder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "exposure/ImageFileGuard.h"
#include "runtime/MP_system.h"

namespace JpegBands
{
namespace
{
thread_local int t_iBudget = 0;

// Any warning ends a band as an error does: a frame the decoder had to say something about is
// FreeImage's to decode, which reports it to the image guard.
struct SBandErrors
{
    jpeg_error_mgr pub; // first: libjpeg hands this back as the manager
    std::jmp_buf jump;
};

void BandExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<SBandErrors*>(info->err)->jump, 1);
}

void BandEmit(j_common_ptr info, int level)
{
    if (level < 0)
        std::longjmp(reinterpret_cast<SBandErrors*>(info->err)->jump, 1);
}

void BandSilent(j_common_ptr) {}

void InitErrors(jpeg_decompress_struct* info, SBandErrors* errors)
{
    std::memset(errors, 0, sizeof(*errors));
    info->err = jpeg_std_error(&errors->pub);
    errors->pub.error_exit = BandExit;
    errors->pub.emit_message = BandEmit;
    errors->pub.output_message = BandSilent;
}

// Where a decoder reads the file's bytes: memory, or an open file read by position, so that every
// band reads on its own from one descriptor and no copy of the whole file is held while the frames'
// pictures are made (three 24 MP frames held 13 MB more at the load's peak).
struct SSource
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    int fd = -1;
};

// libjpeg's source reading a file by position through a buffer of its own.
struct SFileSource
{
    jpeg_source_mgr pub; // first: libjpeg hands this back as the manager
    int fd;
    off_t at;
    JOCTET buffer[65536];
};

void FileSourceInit(j_decompress_ptr) {}

boolean FileSourceFill(j_decompress_ptr info)
{
    SFileSource* src = reinterpret_cast<SFileSource*>(info->src);
    ssize_t got;
    do
        got = pread(src->fd, src->buffer, sizeof(src->buffer), src->at);
    while (got < 0 && errno == EINTR);
    if (got <= 0)
    {
        // As libjpeg's own file source does: a warning (which ends the band) and an end marker.
        WARNMS(info, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        got = 2;
    }
    else
        src->at += got;
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = static_cast<size_t>(got);
    return TRUE;
}

void FileSourceSkip(j_decompress_ptr info, long count)
{
    SFileSource* src = reinterpret_cast<SFileSource*>(info->src);
    if (count <= 0)
        return;
    if (static_cast<size_t>(count) <= src->pub.bytes_in_buffer)
    {
        src->pub.next_input_byte += count;
        src->pub.bytes_in_buffer -= static_cast<size_t>(count);
        return;
    }
    src->at += count - static_cast<long>(src->pub.bytes_in_buffer);
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = src->buffer;
}

void FileSourceTerm(j_decompress_ptr) {}

// The source set on the decoder; `file` must live as long as the decoder reads.
void SetSource(jpeg_decompress_struct* info, const SSource& source, SFileSource* file)
{
    if (source.data)
    {
        jpeg_mem_src(info, source.data, static_cast<unsigned long>(source.size));
        return;
    }
    file->fd = source.fd;
    file->at = 0;
    file->pub.init_source = FileSourceInit;
    file->pub.fill_input_buffer = FileSourceFill;
    file->pub.skip_input_data = FileSourceSkip;
    file->pub.resync_to_restart = jpeg_resync_to_restart;
    file->pub.term_source = FileSourceTerm;
    file->pub.bytes_in_buffer = 0;
    file->pub.next_input_byte = nullptr;
    info->src = &file->pub;
}

// What every band's decoder must find in the header: the frame the bitmap was made for.
struct SFrame
{
    JDIMENSION width = 0;
    JDIMENSION height = 0;
    int components = 0;
    // Rows of one row of MCUs: bands start on them.
    unsigned mcuRows = 8;
};

// The decoder set up as FreeImage sets it up for JPEG_ACCURATE, with the output in the bitmap's
// order (FreeImage swaps red and blue after the decode; libjpeg-turbo writes them swapped at once).
bool Baseline(jpeg_decompress_struct* info)
{
    return !info->progressive_mode && !info->arith_code && info->data_precision == 8 &&
           !jpeg_has_multiple_scans(info) &&
           ((info->num_components == 3 && info->jpeg_color_space == JCS_YCbCr) ||
            (info->num_components == 1 && info->jpeg_color_space == JCS_GRAYSCALE));
}

void SetUp(jpeg_decompress_struct* info)
{
    info->scale_num = 1;
    info->scale_denom = 1;
    info->dct_method = JDCT_ISLOW;
    info->do_fancy_upsampling = TRUE;
    info->out_color_space = info->num_components == 3 ? JCS_EXT_BGR : JCS_GRAYSCALE;
}

// The header read alone: whether the bands take the file, and its frame.
bool Probe(const SSource& source, SFileSource* file, SFrame* frame)
{
    jpeg_decompress_struct info;
    SBandErrors errors;
    InitErrors(&info, &errors);
    if (setjmp(errors.jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    SetSource(&info, source, file);
    bool taken = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && Baseline(&info);
    if (taken)
    {
        SetUp(&info);
        jpeg_calc_output_dimensions(&info);
        frame->width = info.output_width;
        frame->height = info.output_height;
        frame->components = info.output_components;
        frame->mcuRows = static_cast<unsigned>(info.max_v_samp_factor) * DCTSIZE;
        taken = frame->width > 0 && frame->height > 0 &&
                static_cast<uint64_t>(frame->width) * frame->height <= ImageGuard::kMaxPixels;
    }
    jpeg_destroy_decompress(&info);
    return taken;
}

// Pieces of the bitmap's block whose pages a waiting band writes in at a time.
constexpr size_t kPieceBytes = size_t{4} << 20;

struct SShared
{
    SSource source;
    SFrame frame;
    std::atomic<bool> failed{false};
    // The bitmap, once the caller has made it (null: none comes, the bands stop).
    std::mutex lock;
    std::condition_variable made;
    bool bitmapReady = false;
    FIBITMAP* bitmap = nullptr;
    // The bitmap's block while the image library clears it on the caller's thread, from its start: the
    // bands that wait write the pages of its pieces in from the end meanwhile (pieces: those left).
    unsigned char* block = nullptr;
    size_t blockBytes = 0;
    size_t pieces = 0;
};

void Publish(SShared* s, FIBITMAP* bitmap)
{
    {
        const std::lock_guard<std::mutex> hold(s->lock);
        s->bitmap = bitmap;
        s->bitmapReady = true;
        s->pieces = 0;
    }
    s->made.notify_all();
}

// The watch on the caller's thread while it makes the bitmap: its block goes to the waiting bands.
void BlockTaken(void* context, void* block, size_t bytes)
{
    SShared* s = static_cast<SShared*>(context);
    {
        const std::lock_guard<std::mutex> hold(s->lock);
        if (s->block)
            return;
        s->block = static_cast<unsigned char*>(block);
        s->blockBytes = bytes;
        s->pieces = (bytes + kPieceBytes - 1) / kPieceBytes;
    }
    s->made.notify_all();
}

// Waits for the bitmap, writing pages of its block in while the image library clears it.
FIBITMAP* WaitForBitmap(SShared* s)
{
    std::unique_lock<std::mutex> hold(s->lock);
    for (;;)
    {
        s->made.wait(hold, [s] { return s->bitmapReady || s->pieces > 0; });
        if (s->bitmapReady)
            return s->bitmap;
        const size_t piece = --s->pieces;
        unsigned char* begin = s->block + piece * kPieceBytes;
        const size_t bytes = std::min(kPieceBytes, s->blockBytes - piece * kPieceBytes);
        hold.unlock();
        if (!MP::PopulatePages(begin, bytes))
        {
            hold.lock();
            s->pieces = 0; // the system cannot: the clearing writes them
            continue;
        }
        hold.lock();
    }
}

// Rows [first, end) of the picture (top row 0) into the bitmap, whose bottom row comes first. The
// codes above the band are read while the caller still makes the bitmap; a band done with them before
// the bitmap is ready writes pages of the bitmap's block in (clearing the pages of fresh memory on one
// thread takes as long as a band's work on a virtual machine).
// Plain C data only between setjmp and the decoder's last call: a jump skips no destructor.
bool DecodeBand(SShared* s, SFileSource* file, unsigned first, unsigned end)
{
    jpeg_decompress_struct info;
    SBandErrors errors;
    InitErrors(&info, &errors);
    if (setjmp(errors.jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    SetSource(&info, s->source, file);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !Baseline(&info))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    SetUp(&info);
    jpeg_start_decompress(&info);
    bool ok = info.output_width == s->frame.width && info.output_height == s->frame.height &&
              info.output_components == s->frame.components;
    // Only the codes of the rows above are read: no pixels are made for them.
    if (ok && first > 0)
        ok = jpeg_skip_scanlines(&info, first) == first;
    FIBITMAP* bitmap = ok ? WaitForBitmap(s) : nullptr;
    ok = bitmap != nullptr;
    const unsigned bottom = s->frame.height - 1;
    while (ok && info.output_scanline < end)
    {
        if (s->failed.load(std::memory_order_relaxed))
        {
            ok = false;
            break;
        }
        JSAMPROW rows[16];
        const unsigned count = std::min<unsigned>(16, end - info.output_scanline);
        for (unsigned i = 0; i < count; ++i)
            rows[i] = FreeImage_GetScanLine(bitmap, static_cast<int>(bottom - (info.output_scanline + i)));
        ok = jpeg_read_scanlines(&info, rows, count) > 0;
    }
    // The last band reads on to the end of the data as a whole decode does, hearing what is there.
    if (ok && end == s->frame.height)
        jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return ok;
}

void RunBand(SShared* s, unsigned first, unsigned end)
{
    // The file source's buffer is the band's own, made before the decoder's jump point.
    std::unique_ptr<SFileSource> file;
    if (!s->source.data)
        file.reset(new (std::nothrow) SFileSource);
    if ((!s->source.data && !file) || !DecodeBand(s, file.get(), first, end))
        s->failed.store(true);
}

bool TurnsByExif(FIBITMAP* header)
{
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(FIMD_EXIF_MAIN, header, "Orientation", &tag) || !tag)
        return false;
    const void* value = FreeImage_GetTagValue(tag);
    return !(FreeImage_GetTagType(tag) == FIDT_SHORT && FreeImage_GetTagCount(tag) >= 1 && value &&
             *static_cast<const WORD*>(value) == 1);
}

// A bitmap with pixels for the header FreeImage read: its layout and everything it carries. The image
// library clears the new bitmap on this thread; the bands waiting for it write its pages in meanwhile.
FIBITMAP* BitmapFor(FIBITMAP* header, SShared* s)
{
    const SFrame& frame = s->frame;
    FIBITMAP* bitmap = nullptr;
    {
        const MP::CLargeBlockWatch watch(BlockTaken, s);
        bitmap = FreeImage_Allocate(static_cast<int>(frame.width), static_cast<int>(frame.height),
                                    8 * frame.components, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                    FI_RGBA_BLUE_MASK);
    }
    if (!bitmap)
        return nullptr;
    if (frame.components == 1)
    {
        RGBQUAD* colours = FreeImage_GetPalette(bitmap);
        for (int i = 0; i < 256; ++i)
            colours[i].rgbRed = colours[i].rgbGreen = colours[i].rgbBlue = static_cast<BYTE>(i);
    }
    FreeImage_CloneMetadata(bitmap, header);
    const FIICCPROFILE* icc = FreeImage_GetICCProfile(header);
    if (icc && icc->data && icc->size > 0)
    {
        FIICCPROFILE* copy = FreeImage_CreateICCProfile(bitmap, icc->data, static_cast<long>(icc->size));
        if (copy)
            copy->flags = icc->flags;
    }
    if (FIBITMAP* thumbnail = FreeImage_GetThumbnail(header))
        FreeImage_SetThumbnail(bitmap, thumbnail);
    return bitmap;
}
} // namespace

int BandsFor(uint64_t pixels, int budget)
{
    if (budget < 1 || pixels < kMinSplitPixels)
        return 0;
    return static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(budget), pixels / kMinBandPixels));
}

CBudget::CBudget(int processors) : m_iSaved(t_iBudget)
{
    t_iBudget = std::max(1, processors);
}

CBudget::~CBudget()
{
    t_iBudget = m_iSaved;
}

int Budget()
{
    return t_iBudget;
}

int ShareOf(int processors, int frames, int index)
{
    if (frames <= 1)
        return std::max(1, processors);
    return std::max(1, (processors + index % frames) / frames);
}

namespace
{
// The header as FreeImage reads it (EXIF, comments, ICC profile, resolution, thumbnail), no pixels.
FIBITMAP* ReadHeader(const SSource& source, std::FILE* file, int flags)
{
    if (source.data)
    {
        FIMEMORY* memory = FreeImage_OpenMemory(const_cast<BYTE*>(source.data), static_cast<DWORD>(source.size));
        if (!memory)
            return nullptr;
        FIBITMAP* header = FreeImage_LoadFromMemory(FIF_JPEG, memory, flags | FIF_LOAD_NOPIXELS);
        FreeImage_CloseMemory(memory);
        return header;
    }
    FreeImageIO io;
    io.read_proc = [](void* buffer, unsigned size, unsigned count, fi_handle handle) -> unsigned {
        return static_cast<unsigned>(std::fread(buffer, size, count, static_cast<std::FILE*>(handle)));
    };
    io.write_proc = [](void*, unsigned, unsigned, fi_handle) -> unsigned { return 0; };
    io.seek_proc = [](fi_handle handle, long offset, int origin) -> int {
        return std::fseek(static_cast<std::FILE*>(handle), offset, origin);
    };
    io.tell_proc = [](fi_handle handle) -> long { return std::ftell(static_cast<std::FILE*>(handle)); };
    if (std::fseek(file, 0, SEEK_SET) != 0)
        return nullptr;
    return FreeImage_LoadFromHandle(FIF_JPEG, &io, static_cast<fi_handle>(file), flags | FIF_LOAD_NOPIXELS);
}

FIBITMAP* DecodeBands(const SSource& source, std::FILE* file, int flags, int bands)
{
    if (bands < 1 || (flags & ~(JPEG_ACCURATE | JPEG_EXIFROTATE)) || !(flags & JPEG_ACCURATE))
        return nullptr;
    SShared shared;
    shared.source = source;
    {
        std::unique_ptr<SFileSource> probeFile;
        if (!source.data)
            probeFile.reset(new (std::nothrow) SFileSource);
        if ((!source.data && !probeFile) || !Probe(source, probeFile.get(), &shared.frame))
            return nullptr;
    }
    const SFrame& frame = shared.frame;
    const unsigned units = (frame.height + frame.mcuRows - 1) / frame.mcuRows;
    const unsigned count = std::min(static_cast<unsigned>(bands), units);
    auto rowOf = [&](unsigned band) { return std::min(frame.height, band * units / count * frame.mcuRows); };
    // The bands below the first start at once: they read the codes above them meanwhile.
    std::vector<std::thread> threads;
    threads.reserve(count - 1);
    for (unsigned b = 1; b < count; ++b)
    {
        try
        {
            threads.emplace_back(RunBand, &shared, rowOf(b), rowOf(b + 1));
        }
        catch (const std::system_error&)
        {
            shared.failed.store(true);
            break;
        }
    }
    // The metadata as FreeImage reads it (EXIF, comments, ICC profile, resolution, thumbnail).
    FIBITMAP* bitmap = nullptr;
    if (FIBITMAP* header = shared.failed.load() ? nullptr : ReadHeader(source, file, flags))
    {
        if (FreeImage_GetWidth(header) == frame.width &&
            FreeImage_GetHeight(header) == frame.height &&
            FreeImage_GetBPP(header) == 8u * static_cast<unsigned>(frame.components) &&
            !((flags & JPEG_EXIFROTATE) && TurnsByExif(header)))
            bitmap = BitmapFor(header, &shared);
        FreeImage_Unload(header);
    }
    if (!bitmap)
        shared.failed.store(true);
    Publish(&shared, bitmap);
    // The calling thread takes the first band.
    if (!shared.failed.load())
        RunBand(&shared, 0, rowOf(1));
    for (std::thread& t : threads)
        t.join();
    if (shared.failed.load())
    {
        if (bitmap)
            FreeImage_Unload(bitmap);
        return nullptr;
    }
    return bitmap;
}
} // namespace

FIBITMAP* Decode(const uint8_t* data, size_t size, int flags, int bands)
{
    if (!data || size < 4 || size > 0x7fff0000u)
        return nullptr;
    SSource source;
    source.data = data;
    source.size = size;
    return DecodeBands(source, nullptr, flags, bands);
}

FIBITMAP* DecodeFile(const QString& path, int flags, int bands)
{
    std::FILE* file = ImageGuard::OpenImageFile(path);
    if (!file)
        return nullptr;
    SSource source;
    source.fd = fileno(file);
    FIBITMAP* bitmap = DecodeBands(source, file, flags, bands);
    std::fclose(file);
    return bitmap;
}
} // namespace JpegBands
