// The level radii of the PSF kernel sharpening, for callers that show or check them.
#pragma once

namespace MP
{
// Radii of the levels that run for the initial size f1 and the ratio rho (f1, rho f1, rho^2 f1, ...
// while at least 1.4; a level runs where the integer part changes), each capped at a quarter of the
// smaller image side. Writes at most maxLevels radii and returns the level count.
int KernelSharpenLevels(float f1, float rho, int width, int height, int* radii, int maxLevels);
} // namespace MP
