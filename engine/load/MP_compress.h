// Rearranges a 16-bit RGB buffer before it is written to a buffer file so that general-purpose
// compression packs it far better, and undoes that after reading. Runs on the calling thread (the
// series' worker jobs call it); it never touches the task pool or the engine's scratch buffer.
#pragma once

#include <cstddef>
#include <cstdint>

// Transform flag bits; stages run in the order 2, 1, 4, 8 and are undone in the reverse order.
enum
{
    MP_COMPRESS_BYTEPLANES = 1, // lossless
    MP_COMPRESS_ROWDELTA = 2,   // drops the low bit of every sample after a row's first
    MP_COMPRESS_DCT = 4,        // block DCT, coefficients in place (coefficients rounded)
    MP_COMPRESS_DCTBANDS = 8    // block DCT, coefficients regrouped in zigzag bands
};

// Both return 0, or -2 for a null buffer, -7 for a width or height below 1, -1 when the working
// block (width x height x 6 bytes) cannot be had; on every failure the buffer is left untouched, so
// a caller that sees a non-zero status must not store the buffer as transformed.
int MP_UI_ConvertToCompress(uint16_t* buffer, int width, int height, int flags);
int MP_UI_ConvertFromCompress(uint16_t* buffer, int width, int height, int flags);

// Forward block DCT of one plane: writes the coefficients of every whole 8 x 8 block of src into dst at
// the block's own position; samples outside whole blocks are left as they are in dst.
void Dct(const uint16_t* src, uint16_t* dst, int width, int height);
// The inverse: coefficients of src to pixels of every whole block of dst.
void IDct(const uint16_t* src, uint16_t* dst, int width, int height);

namespace MP
{
// Allocation of the transform's working block; tests swap it to provoke an allocation failure.
typedef void* (*CompressScratchAlloc)(std::size_t bytes);
void SetCompressScratchAllocForTesting(CompressScratchAlloc alloc); // null restores the default
} // namespace MP
