// Fire and smoke: streaks that rise out of the high-contrast structure of a picture, walked on the
// transposed frame (W = image height, H = image width) so that rising streaks move along memory rows.
#pragma once

#include "filters/glow/MP_kirlian.h"
#include "runtime/kernelthreads.h"

namespace MP
{
// The record of the fire and smoke streak tasks: the machinery's record (frame W x H, I0, q, cohesion
// (fire), wind in `base`, tint (fire), the transposed source in `image` (fire), the transposed gradient
// field in `field`, glow or density cells) plus what only these two read.
struct FireSmokeVars : KirlianVars
{
    // Fire: the unscaled gradient field in image layout (width = frame height), whose component 0 at
    // the start pixel gives a flame its sideways start speed even where `field` holds pre-scaled steps.
    const unsigned short* startField = nullptr;
    // Smoke: four floats per frame pixel (F0, F1, F2, F3).
    const float* swirl = nullptr;
};

// The six eddy frequencies of the smoke swirl field for an image of w + h = span, swirl strength e
// and the given number of reseedings of the engine generator (seeded with 0x12345678 first).
void SmokeEddyFrequencies(int span, float e, int reseeds, float f[6]);
// One eddy table entry: -sin(i f1), cos(i f2), sin(i f3), cos(i f4), sin(i f5), cos(i f6). The
// table and the direct computation without it both come from here, so they agree to the bit.
void SmokeEddyEntry(int i, const float f[6], float out[6]);
} // namespace MP

void MP_Task_calcPixelFireStreaks(TaskFuncParams tp);
void MP_Task_calcPixelSmokeStreaks(TaskFuncParams tp);
