// Conversions between FreeImage bitmaps (scan lines bottom-up) and the engine's 16-bit RGB buffers
// (rows top-down), split over the task pool. Each returns after all of its tasks have finished; a
// width or height below 1, or a null bitmap or buffer, writes nothing. Each holds the engine lock
// while it runs.
#pragma once

#include <cstdint>

#include <FreeImage.h>

// 24- or 32-bit colour bitmap (bytes blue, green, red[, ignored]) to the buffer; 255 becomes 65280.
void MP_own_FreeImage_frombitmap(int width, int height, FIBITMAP* bitmap, int pitch, uint16_t* buffer);
// RGB16 bitmap to the buffer, copied unchanged.
void MP_own_FreeImage_fromrgb16(int width, int height, FIBITMAP* bitmap, int pitch, uint16_t* buffer);
// Float RGB bitmap to the buffer with automatic range and the HDR gamma. Mends the bitmap in place
// first: negative, NaN and -inf samples become 0, +inf the largest finite sample of the image.
void MP_own_FreeImage_fromrgbf(int width, int height, FIBITMAP* bitmap, int pitch, uint16_t* buffer);
// Buffer to a float RGB bitmap of the same size allocated by the caller, through the HDR gamma. With
// topRowFirst the buffer's top row goes to scan line 0 (for a writer that stores scan lines top down).
void MP_own_FreeImage_torgbf(int width, int height, FIBITMAP* bitmap, uint16_t* buffer,
                             bool topRowFirst = false);

// One frame of MP_own_FreeImage_fromframes: a bitmap and its destination buffer of the bitmap's width
// x height x 3 samples.
struct MP_BitmapFrame
{
    FIBITMAP* bitmap;
    uint16_t* buffer;
};
// Whether MP_own_FreeImage_fromframes converts the bitmap: 24- or 32-bit colour (RGB or RGB with
// alpha), RGB16, RGBA16 or 16-bit grey, with pixels.
bool MP_own_FreeImage_FrameConvertible(FIBITMAP* bitmap);
// The frames' bitmaps into their buffers on one fan-out of the pool (MP::RunPictureRows): the frames
// side by side, each by every runner. The samples are those of the one-frame conversions: colour
// bytes as MP_own_FreeImage_frombitmap gives them, RGB16 copied, RGBA16 without its alpha, grey into
// all three channels. Frames that are not convertible (or lack a buffer) are left alone; returns how
// many were converted.
int MP_own_FreeImage_fromframes(const MP_BitmapFrame* frames, int count);
