// Motion-blur reduction: the sampling of the blur segment, for the driver and its tests.
#pragma once

#include "kernels/MP_params.h"

namespace MP
{
struct DirSharpenLine
{
    float X1, Y1, X2, Y2; // end points in pixels
    float dx, dy;         // X2 - X1, Y2 - Y1
    int l;                // segment length in pixels
    int step;             // sample spacing
    int len;              // sample budget
    float add;            // step / len
    int samples;          // ceil(len / step)
};
// The segment of the line row p[1] on a width x height image; the end points are taken in 0..1.
DirSharpenLine DirSharpenSegment(int width, int height, const MP_Params* params);
} // namespace MP
