// The lit relief shared by the wax, plastic-film and soft-relief operators. Other painting operators
// finish their pictures with MP_calcPixelWaxPaint (in place, with a private copy of the block whose
// rows 0..2 they set); they size its window table with ReliefRadius.
#pragma once

#include "kernels/MP_params.h"

namespace MP
{
// The slope tables cover offsets -50..50.
constexpr int kReliefRadiusLimit = 50;

// Relief radius of a block: (int)(50 p[0][0] psf ukm), the slider limited to 0..1 and the radius to
// 1..kReliefRadiusLimit.
int ReliefRadius(const MP_Params* params);
} // namespace MP
