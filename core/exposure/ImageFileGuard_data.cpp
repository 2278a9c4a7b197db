// The second look at compressed image data: the decoders' own libraries read the data once more
// with everything they can report, where the image library keeps their reports to itself.
#include "exposure/ImageFileGuard.h"

#include <QCoreApplication>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// jpeglib.h first: its configuration decides which of jerror.h's messages exist.
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on
#include <webp/decode.h>

namespace ImageGuard
{
namespace
{
// ---------------------------------------------------------------------------------------------------
// JPEG: libjpeg with an error manager that counts every warning.

struct SDataGuardJpegErrors
{
    jpeg_error_mgr pub; // first: libjpeg hands this back as the manager
    std::jmp_buf jump;
    bool bInData;
    int iDamage;
};

void DataGuardJpegExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<SDataGuardJpegErrors*>(info->err)->jump, 1);
}

void DataGuardJpegEmit(j_common_ptr info, int level)
{
    if (level >= 0)
        return; // trace output
    SDataGuardJpegErrors* errors = reinterpret_cast<SDataGuardJpegErrors*>(info->err);
    ++errors->pub.num_warnings;
    switch (errors->pub.msg_code)
    {
    // The entropy-coded data could not be read as written.
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_JPEG_EOF:
        ++errors->iDamage;
        break;
    // Bytes the decoder skipped: harmless between the header's segments, but after the image data
    // began they are data the picture did not take, so the decoder lost its place.
    case JWRN_EXTRANEOUS_DATA:
        if (errors->bInData)
            ++errors->iDamage;
        break;
    default:
        break;
    }
}

void DataGuardJpegSilent(j_common_ptr)
{
}

// The damage warnings of a whole decode, or -1 when the decoder gave up (the image library's own
// decode reports that). Decoded at an eighth of the size: every code is still read, and one small
// row is all the output.
int DataGuardJpegDamage(std::FILE* file)
{
    jpeg_decompress_struct info;
    SDataGuardJpegErrors errors;
    std::memset(&errors, 0, sizeof(errors));
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = DataGuardJpegExit;
    errors.pub.emit_message = DataGuardJpegEmit;
    errors.pub.output_message = DataGuardJpegSilent;
    jpeg_create_decompress(&info);
    if (setjmp(errors.jump))
    {
        jpeg_destroy_decompress(&info);
        return -1;
    }
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    errors.bInData = true;
    info.scale_num = 1;
    info.scale_denom = 8;
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    info.do_block_smoothing = FALSE;
    jpeg_start_decompress(&info);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                info.output_width * static_cast<JDIMENSION>(info.output_components),
                                                1);
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, row, 1);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return errors.iDamage;
}

uint32_t DataGuardLE32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

QString DataGuardDamaged()
{
    return QCoreApplication::translate("ImageGuard", "Die komprimierten Bilddaten sind beschädigt");
}
} // namespace

QString JudgeJpegData(const QString& path)
{
    std::FILE* file = OpenImageFile(path);
    if (!file)
        return QString(); // the decode itself says the file can't be read
    const int damage = DataGuardJpegDamage(file);
    std::fclose(file);
    return damage > 0 ? DataGuardDamaged() : QString();
}

QString JudgeWebpData(const QString& path)
{
    std::FILE* file = OpenImageFile(path);
    if (!file)
        return QString();
    // The header check has bounded the picture against the file's size; the chunks are walked in
    // the file, and only a lossless chunk is read.
    uint8_t head[12];
    QString why;
    if (std::fread(head, 1, 12, file) == 12 && std::memcmp(head, "RIFF", 4) == 0 &&
        std::memcmp(head + 8, "WEBP", 4) == 0)
    {
        long at = 12;
        for (int chunks = 0; chunks < 1024; ++chunks)
        {
            uint8_t chunk[8];
            if (std::fseek(file, at, SEEK_SET) != 0 || std::fread(chunk, 1, 8, file) != 8)
                break;
            const uint32_t length = DataGuardLE32(chunk + 4);
            if (std::memcmp(chunk, "VP8L", 4) == 0)
            {
                std::vector<uint8_t> data;
                if (length >= 6 && length <= 0x7fff0000u)
                {
                    data.resize(length);
                    if (std::fread(data.data(), 1, length, file) != length)
                        data.clear();
                }
                if (!data.empty())
                {
                    // Without its last byte a sound stream runs short (its writer ends it on the
                    // byte that holds its last code); decoded into a single scaled pixel.
                    WebPDecoderConfig config;
                    if (WebPInitDecoderConfig(&config))
                    {
                        config.options.use_scaling = 1;
                        config.options.scaled_width = 1;
                        config.options.scaled_height = 1;
                        config.output.colorspace = MODE_RGBA;
                        const VP8StatusCode status = WebPDecode(data.data(), data.size() - 1, &config);
                        WebPFreeDecBuffer(&config.output);
                        if (status == VP8_STATUS_OK)
                            why = DataGuardDamaged();
                    }
                }
                break;
            }
            at += 8 + static_cast<long>(length) + static_cast<long>(length & 1u);
        }
    }
    std::fclose(file);
    return why;
}
} // namespace ImageGuard
