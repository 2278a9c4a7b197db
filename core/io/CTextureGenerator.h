// Draws the picture of any file of the effect texture table in place of the file itself: the table's
// size, three 16-bit samples per pixel in the file's order (red, green, blue; rows top to bottom),
// the same bytes on every run and at any thread count, seeded by the file name. Each family is drawn
// the way its filter reads it: relief in green, normal maps in red and blue, sprite shapes on black,
// the fixed sheets in their cell layout, seamless wherever a filter tiles or turns its picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/CTextureTable.h"

namespace TextureGenerator
{
// Draws the row's picture into `samples` (width x height x 3 values, allocated by the caller) with up
// to `threads` threads (1 or less: the calling thread alone). The threads are the generator's own, not
// the engine's task pool: the pool serves one driver at a time under the engine lock, and the start-up
// load runs beside the user interface, whose engine work would then wait for whole pictures.
void Draw(const STextureEntry& row, uint16_t* samples, int threads);
// The same picture reduced to 8 bits (`ReduceTo8`), drawn into w x h x 3 bytes without a 16-bit copy
// of the whole picture: the samples pass through a band buffer per thread.
void DrawReduced(const STextureEntry& row, unsigned char* samples, int threads);

// The picture of a named file of the table; false (and `samples` untouched) for a name the table does
// not hold.
bool Generate(const std::string& fileName, std::vector<uint16_t>* samples, int* width, int* height,
              int threads);

// The 8-bit form of a picture: the high byte of every sample (0x12AB gives 0x12). `out` may be the
// samples' own memory (the reduction then runs in place).
void ReduceTo8(const uint16_t* samples, size_t count, unsigned char* out);

// The file's bytes as a texture file holds them: each sample little-endian.
std::vector<unsigned char> ToFileBytes(const std::vector<uint16_t>& samples);
} // namespace TextureGenerator
