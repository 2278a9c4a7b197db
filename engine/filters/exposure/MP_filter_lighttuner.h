// Pieces of the light tuner that the tests reuse.
#pragma once

#include "kernels/MP_params.h"

namespace MP
{
// The kernel table has room for offsets up to this radius plus one.
constexpr int kLightTunerMaxRadius = 50;
// r = (int)(50 p[0][0] psf ukm), 1 below 1, at most kLightTunerMaxRadius.
int LightTunerRadius(const MP_Params* params);
// The signed derivative kernel sign(j) / (t pi) exp(-j^2 / t) with t = r^2.
float LightTunerKernel(int j, int r);
} // namespace MP
