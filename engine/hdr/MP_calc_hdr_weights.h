// Row operations over a bracket's weight maps: normalisation before the fusion, the false-colour
// luminance (heat) map of the bracket and the depth map of the strongest exposure.
//
// The series runs each as worker jobs over disjoint row bands; every call owns its row buffers and
// writes only its own rows, so the bands need no lock. Each returns 0, or -1 when a target is missing
// or a row buffer cannot be allocated (its rows are then left unchanged).
#pragma once

#include <algorithm>
#include <cstdint>

#include "hdr/MP_hdrdata.h"

namespace MP
{
// The merge's noise floor. Before the sum normalisation a frame's weight is scaled by
// NoiseFloorFactor(Y) / 65536, Y its pixel's luminance (Q14 channel weights, 16-bit levels): the least
// factor up to the bottom (2 % of full scale), rising linearly to 1 at the top (8 %).
constexpr uint32_t kNoiseFloorLumR = 3483, kNoiseFloorLumG = 11718, kNoiseFloorLumB = 1183;
constexpr uint32_t kNoiseFloorBottom = 1311;
constexpr uint32_t kNoiseFloorTop = 5243;
constexpr uint32_t kNoiseFloorLeast = 1024;
constexpr uint32_t NoiseFloorFactor(uint32_t y)
{
    return y >= kNoiseFloorTop    ? 65536u
           : y <= kNoiseFloorBottom ? kNoiseFloorLeast
                                    : std::max(kNoiseFloorLeast, ((y - kNoiseFloorBottom) << 16) /
                                                                     (kNoiseFloorTop - kNoiseFloorBottom));
}
} // namespace MP

// Rows y0 .. y1-1 of every weight map: to a sum of about 65536 per pixel (normalise mode 0, after the
// noise floor's scaling of the maps whose picture is set) or so that
// only the strongest map keeps its weight (any other mode; preferFirst picks the first map for ties
// below 255, else the last).
int MP_UI_normalizeWeightmaps(MP_HDR_DATA* data, int y0, int y1, int preferFirst);
// Rows y0 .. y1-1 of hdrpicture become the false-colour ramp entry of the bracket's mean brightness.
int MP_UI_calcHDRLuminanceMap(MP_HDR_DATA* data, int y0, int y1);
// Rows y0 .. y1-1 of depthmap: grey of the exposure that weighs most (65535 for the darkest).
int MP_UI_calcDepthMapFusion(MP_HDR_DATA* data, int y0, int y1, int invert);
