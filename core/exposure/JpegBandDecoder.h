// Large baseline JPEG frames decoded in row bands side by side. Without restart markers the
// compressed data of a frame can only be read from its start, but the inverse DCT, the upsampling and
// the colour conversion (most of a decode's work) need not be: each band runs a decoder of its own
// over the same bytes, reads the codes of the rows above it without producing pixels and produces
// its own rows straight into the bitmap. The bitmap is the one FreeImage's JPEG decoder gives for the
// same file, byte for byte, with its metadata read by FreeImage itself; any file the bands cannot take
// exactly so, and any word from a band's decoder, leaves the frame to FreeImage.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

#include <FreeImage.h>

namespace JpegBands
{
// A picture below this many pixels is decoded whole: threads would cost more than they save.
constexpr uint64_t kMinSplitPixels = 4000000;
// Each band produces at least this many pixels.
constexpr uint64_t kMinBandPixels = 1000000;

// The bands a picture of `pixels` is decoded in when `budget` processors are its own; 0 when
// FreeImage decodes it: no budget was given, or the picture is small. One band is still worth it on
// one processor: it writes the bitmap's order at once, where FreeImage swaps red and blue after.
int BandsFor(uint64_t pixels, int budget);

// The processors a JPEG decoded on this thread may use while the object lives (at least 1); without
// one (0) FreeImage decodes every JPEG as it always did. The image loader sets it for each frame of a
// wave.
class CBudget
{
public:
    explicit CBudget(int processors);
    ~CBudget();
    CBudget(const CBudget&) = delete;
    CBudget& operator=(const CBudget&) = delete;

private:
    int m_iSaved;
};
int Budget();

// The processors of each frame when `frames` decode at once on `processors`: frame `index` of them
// (0-based) gets its share of the rest too, so that the shares add up to the processors; at least 1.
int ShareOf(int processors, int frames, int index);

// Decodes the JPEG in memory in `bands` row bands (fewer when it has fewer rows of blocks; 1 on the
// calling thread alone) as FreeImage_LoadFromMemory(FIF_JPEG, ..., flags) would. Null when the bands
// do not take it (a progressive, arithmetic-coded, 12-bit, CMYK or multi-scan file, other flags than
// JPEG_ACCURATE and JPEG_EXIFROTATE, an EXIF orientation that would turn the picture) or when any
// decoder warned or failed: then FreeImage decodes the file as before, messages and all.
FIBITMAP* Decode(const uint8_t* data, size_t size, int flags, int bands);

// The same for a file (opened as the image guard opens files); every band reads it by position, no
// copy of it is held.
FIBITMAP* DecodeFile(const QString& path, int flags, int bands);
} // namespace JpegBands
