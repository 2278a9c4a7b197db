// Kernels of the stages before post-processing (RAW colour space, pre-pass and geometry, re-exposure,
// synthetic exposure) and the builders of the manual-weight and tone-mapping tables.
#pragma once

#include "kernels/MP_kernels.h"

// Row-major 3 x 3 matrices, RGB -> XYZ and its inverse. Entries 0 .. 15 are adapted to D50 (Bradford):
// sRGB, Adobe RGB (1998), ProPhoto, Apple, Best, Beta, Bruce, CIE, ColorMatch, Don RGB 4, ECI,
// Ekta Space PS5, NTSC, PAL/SECAM, SMPTE-C, Wide Gamut. Entries 16 .. 23 keep their own white: sRGB,
// Adobe RGB (1998), Apple, Bruce, PAL/SECAM, SMPTE-C (D65), NTSC (C), CIE RGB (E).
constexpr int MP_COLORSPACE_COUNT = 24;
extern const float ColorSpacesRGBXYZ[MP_COLORSPACE_COUNT][9];
extern const float ColorSpacesXYZRGB[MP_COLORSPACE_COUNT][9];

// MP_mwtemp_table from the de-ghost blend (0 neutral, 0.5 identity, 1 doubled and saturated).
void MP_Pre_calcPixelMWtable(float blend);
// MP_litemp_table[i] = (i / 65535)^(x * 0.999 + 1.001).
void MP_Pre_calcPixelLItable(float x);
// MP_eptemp_table[i] = 1 - (i / 65535)^exponent * multiplier; multipliers below 0.001 keep the table.
void MP_Pre_calcPixelEPtable(float exponent, float multiplier);
