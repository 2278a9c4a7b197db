// The local-contrast tasks and their shared record, for engine code that runs the local contrast as a
// pre-pass of its own: fill a LocalContrastVars as the LocalContrast driver does (set `wrap` in
// panorama mode, `colmap` in adaptive-luminance mode), put it into TaskFuncParams::vars and the
// parameter block (rows p[2], lumr/lumg/lumb, lx and lx_max set) into ptr_c, then submit
// Pre2 (rows), Pre3 (weight rows -r..r, see MP::RunWeightRows), Pre1 (table slices) with a wait after
// each, and the main task in packs.
#pragma once

#include <cstdint>

#include "runtime/kernelthreads.h"

namespace MP
{
// Value words 0..31 (4 bytes each), then pointer slots.
struct LocalContrastVars
{
    int32_t width;  // word 0
    int32_t height; // word 1
    int32_t radius; // word 2: r, at least 1
    int32_t step;   // word 3: loop step d, at least 1
    int32_t unusedWords4to11[8];
    float k; // word 12: weight-table scale
    int32_t unusedWords13to15[3];
    float strength; // word 16: s
    int32_t unusedWords17to31[15];
    unsigned short* src;         // slot 0
    unsigned short* dst;         // slot 1: the image the main pass writes
    void* unusedSlot2;
    unsigned short* plane;       // slot 3: luminance plane
    void* unusedSlot4;
    unsigned short* colmap;      // slot 5: colour map, null outside adaptive-luminance mode
    const int* wrap;             // slot 6: panorama column map (reach >= the widest row), null otherwise
};
} // namespace MP

void MP_TaskPre2_calcPixelLocalContrast(TaskFuncParams tp);
void MP_TaskPre3_calcPixelLocalContrast(TaskFuncParams tp);
void MP_TaskPre1_calcPixelLocalContrast(TaskFuncParams tp);
// Main pass with the border tests made for every pixel.
void MP_Task_calcPixelLocalContrastReduced(TaskFuncParams tp);
// Main pass with separate border and interior loops; the same result.
void MP_Task_calcPixelLocalContrastReduced_split(TaskFuncParams tp);
