// Pieces of the white correction that the tests reuse.
#pragma once

#include "kernels/MP_params.h"

namespace MP
{
// Median bin (0 .. 16383) of the luminance of every third pixel of every third row.
int BWcorrectionMedianBin(const unsigned short* src, int width, int height, const MP_Params* params);
// The six curve points of one white (or black) step for the median offset o and the step's value.
void BWcorrectionCurve(float o, bool white, float value, float* row);
} // namespace MP
