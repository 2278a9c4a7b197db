// The one writer of result images: a 16-bit RGB image (or a prepared float bitmap) into TIFF 8/16/32,
// PNG 8/16, JPEG, JPEG 2000, PPM, Radiance, OpenEXR or PFM, chosen by the name's extension, with the
// metadata of a source file, its resolution and the program's two tags. Reports through the host's
// progress service in category 4. Keeps nothing between calls; callable from any thread (the float
// conversion and fusion hold the engine lock).
#pragma once

#include <QCoreApplication>
#include <QString>

#include <FreeImage.h>

#include <functional>
#include <memory>

#include "host/IHostServices.h"
#include "runtime/MP_files.h"
#include "settings/SFileFormatOptions.h"

class CExposureSeries;
struct SCropData;

class CResultWriter
{
    Q_DECLARE_TR_FUNCTIONS(HDRMainWindow)

public:
    // One row of the extension table.
    enum ERow
    {
        eRowNone = -1,
        eRowTif8,
        eRowPng8,
        eRowJpg,
        eRowTiff16,
        eRowPng16,
        eRowJp2,
        eRowPpm,
        eRowHdr,
        eRowExr,
        eRowTif32,
        eRowPfm
    };
    // The row whose extension ends the path, letter case ignored; eRowNone when none does.
    static ERow FindRow(const QString& path);
    // The name written to disk: the pseudo extensions ".pn8" and ".tif32" become ".png" and ".tif".
    static QString DiskPath(const QString& path, ERow row);

    // Writes the image (width x height, rows top first) to the path. quality 1..99 is used as given,
    // anything else takes the options' JPEG quality. fromExposures: the float rows fuse the active
    // exposures of `series` instead of converting the buffer (without a series nothing is written).
    // The metadata source may be empty or name no file. The crop data is not read. resolutionDpi > 0:
    // the resolution stored with the metadata (a batch result's own series); else the master's of
    // `series`, or 300 dpi. True when the file was written; an existing file is only replaced by a
    // complete new one. With EExisting::Keep the finished file takes the name only while nothing holds
    // it, or while it holds the file `confirmed` (MP::WriteTargetId of the path when the user said to
    // replace that file), which is then replaced: when something else holds it (it came while the file
    // was written), nothing is written, *nameTaken is set and no file error is posted (the caller asks
    // or tells).
    enum class EExisting
    {
        Replace, // the file is the caller's own
        Keep     // a file that stands at the name is kept, unless it is the confirmed one
    };
    static bool SaveImageFile(const QString& path, unsigned short* buffer, int quality, bool fromExposures,
                              int width, int height, const QString& metadataSource,
                              const SCropData* crop = nullptr, int resolutionDpi = 0,
                              const CExposureSeries* series = nullptr, EExisting existing = EExisting::Replace,
                              bool* nameTaken = nullptr, MP::SFileId confirmed = MP::SFileId());
    // Why the last SaveImageFile or SaveImageFileFromFiBitmap of this thread wrote nothing: the first
    // failure it met (for a failed write, open or rename the system's errno). Ok when it wrote, and
    // when it gave up for a reason the system did not give (an unknown extension, a library error).
    static MP::SFileCheck LastFailure();
    // Writes the bitmap with the library's writer into a temporary that MP::ReserveTemporary reserved
    // (emptied first): Ok when every write, the flush and the close succeeded, else why not.
    static MP::SFileCheck SaveIntoTemporary(FREE_IMAGE_FORMAT fif, FIBITMAP* bitmap, const QByteArray& temporary,
                                            int flags);
    // Tests: called with the name and the finished temporary just before the temporary takes the name
    // (empty: none).
    static void SetBeforeNamingForTests(std::function<void(const QString& path, const QString& temporary)> hook);
    // Writes a caller-owned float bitmap (FIT_RGBF) to ".hdr", ".exr", ".tif32" (always LZW) or ".pfm";
    // other extensions write nothing and report nothing. The bitmap is not changed. True when written.
    static bool SaveImageFileFromFiBitmap(const QString& path, int width, int height, FIBITMAP* bitmap);

    // A float RGB picture (FIT_RGBF, every sample 0) made the way the writer makes the pictures it
    // fuses into: its rows in memory of the writer's own, backed by huge pages where the system has
    // them and first touched on every core (the library's own allocation clears it on one thread,
    // which on a 24-megapixel picture costs more than the fusion's own use of it). Null when memory
    // is short. The pointer frees picture and rows together.
    struct SFloatPictureUnload
    {
        // The rows when they are the writer's own (null: the library's, freed with the picture).
        void* pRows = nullptr;
        void operator()(FIBITMAP* picture) const;
    };
    using FloatPicture = std::unique_ptr<FIBITMAP, SFloatPictureUnload>;
    static FloatPicture AllocateFloatPicture(int width, int height);

    // Both dots-per-metre values from dots per inch (truncated); a null bitmap is ignored.
    static void SetFreeImageDpi(FIBITMAP* bitmap, int dpi);
    // An ASCII tag (text with its closing zero) stored under the key in the model.
    static void add_tag(FREE_IMAGE_MDMODEL model, FIBITMAP* bitmap, const char* key, const QString& value);
    // "OriginatingProgram" and "ProgramVersion" into the IPTC model.
    static void add_tags(FIBITMAP* bitmap);

    // The quality a JPEG is written with.
    static int JpegQuality(int requested, const SFileFormatOptions& options);
    // The save flags of the options' combo boxes (0 for an index outside them).
    static int TiffFlags(int compressionIndex);
    static int PngFlags(int compressionIndex, bool interlaced);
    // The tag texts.
    static QString ProgramName();
    static QString ProgramVersionText();
};
