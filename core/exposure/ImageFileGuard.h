// The one place that decides whether an outside image file may be handed to the decoder (a guard
// that reads its header only) and whether what the decoder gave back is the picture the header
// announced (a judge behind it). Every road that opens an image file decodes through here.
#pragma once

#include <cstdio>

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>

#include <FreeImage.h>

namespace ImageGuard
{
// The largest picture a series holds, in pixels.
constexpr uint64_t kMaxPixels = 715827882;
// Declared pixel data may be at most this many times the file's size: deflate tops out near 1,032:1
// and a flat JPEG near 800:1, so no real file comes near it.
constexpr uint64_t kMaxExpansion = 10000;

// What the guard found in a file's header.
struct SHeaderCheck
{
    bool bAllowed = false;
    // Why the file is refused, in the user's words.
    QString strReason;
    // The size the header declares; 0 when the format's header is not read here.
    unsigned uiWidth = 0;
    unsigned uiHeight = 0;
    // A PNG's palette: the entries its PLTE chunk holds (0 for any other kind of picture).
    unsigned uiPaletteEntries = 0;
    // The channels a JPEG 2000 codestream declares (0 for any other kind of picture).
    unsigned uiComponents = 0;
    // Byte ranges [first, second) to leave out when decoding: EXIF blocks whose entries or offsets
    // leave their segment (the decoder's reader would walk past them).
    QVector<QPair<qint64, qint64>> vecDropRanges;
};

// Reads the header of the file (format fif) and decides whether it may be decoded.
SHeaderCheck CheckImageFile(const QString& path, FREE_IMAGE_FORMAT fif);

// A picture narrower or lower than this is loaded with a warning.
constexpr unsigned kTinySide = 16;

// Decodes a file through the guard and the judge: null with *reason (optional) set when the file is
// refused or what came back is no picture. `flags` go to FreeImage; FIF_LOAD_NOPIXELS reads the
// metadata only. *damagedExif (optional) tells whether an EXIF block was left out. A picture taken
// with a doubt (below kTinySide on a side, or a JPEG 2000 whose decoder reported faults without giving
// up) sets *warning (optional) in the user's words; it is empty otherwise. A large JPEG decoded where
// processors were given to it (JpegBands::CBudget) is decoded in row bands, to the same bitmap.
FIBITMAP* DecodeImageFile(const QString& path, FREE_IMAGE_FORMAT fif, int flags, QString* reason = nullptr,
                          bool* damagedExif = nullptr, QString* warning = nullptr);

// The compressed data of a JPEG read once more by the decoder, hearing every one of its warnings (the
// image library passes on only the first): the reason when the data did not decode as it was
// written (a bad code, a marker inside the data, data left over after the picture), else empty.
QString JudgeJpegData(const QString& path);
// The same for a lossless WebP: its picture must take all of its compressed data. Data left over
// after the last pixel means the decoder lost its place (a flipped bit) and read other pixels.
QString JudgeWebpData(const QString& path);

// The decoder's messages: called from FreeImage's message hook. A message that says data is missing
// or undecodable marks the calling thread's current decode as failed.
void NoteDecoderMessage(FREE_IMAGE_FORMAT fif, const char* message);
// Whether a decoder message means data is missing or undecodable (and not a harmless notice).
bool IsFatalDecoderMessage(const char* message);

// The file name's bytes for the file system, and back: bytes that are no UTF-8 are kept one to one
// (as U+DC80..U+DCFF), so that any name the system hands over opens again.
QByteArray EncodeFileName(const QString& path);
// The file opened for reading as the one reader of outside files opens it (a regular file only,
// without waiting on a FIFO); null otherwise.
std::FILE* OpenImageFile(const QString& path);
QString DecodeFileName(const QByteArray& bytes);
// The format a file name's extension (or the format's own name) stands for among the enabled formats,
// FIF_UNKNOWN for none: what FreeImage_GetFIFFromFilename answers, but safe on any thread. That one
// splits the formats' extension lists with strtok, whose one position in the C library every thread
// shares: two threads asking at once read each other's freed copies.
FREE_IMAGE_FORMAT FormatFromFileName(const char* name);
} // namespace ImageGuard
