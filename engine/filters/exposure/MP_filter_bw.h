// Pieces of the black and white point filters that other filters and the tests reuse.
#pragma once

#include <cstdint>

namespace MP
{
// End row of histogram task i (0..7) of the weighted black and white point: always eight tasks.
int WeighedBWSliceEnd(int i, int height);
// Black and white levels (0..1) from the cumulative count of all samples of a width x height image.
void WeighedBWPoints(const uint64_t* cumulative, int width, int height, float spread, float* black,
                     float* white);
} // namespace MP
