// The TIFF LZW codec's encoding side, for the result writer's strips: the codes, code widths, clears
// and end code libtiff's own encoder writes for the same bytes, several times faster. Together with
// the horizontal predictor it gives the strips of an LZW TIFF with predictor 2 that any TIFF reader
// decodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TiffLzw
{
// The most bytes the encoded strip of n bytes can take.
size_t EncodedBound(size_t n);

// Writes the encoded strip of the n bytes at in to out, which holds EncodedBound(n) bytes: a clear code,
// the codes and the end code (for no bytes the end code alone). Returns the strip's length.
size_t Encode(const unsigned char* in, size_t n, unsigned char* out);

// The same into *out, which ends up the strip's length.
void Encode(const unsigned char* in, size_t n, std::vector<unsigned char>* out);

// The horizontal predictor of RGB rows: every sample minus the same channel's sample of the pixel
// before it (modulo the sample range), the first pixel of each row kept. rows rows of width pixels,
// 8-bit samples in place, 16-bit samples in the machine's order from samples into predicted.
void PredictRows8(unsigned char* samples, int width, int rows);
void PredictRows16(const uint16_t* samples, uint16_t* predicted, int width, int rows);
} // namespace TiffLzw
