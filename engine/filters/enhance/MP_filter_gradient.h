// The local-gradient tasks, for engine code that measures the gradient as a pre-pass of its own: fill
// a GradientVars (gamma, radius 1..50, source and planes), put it into TaskFuncParams::vars and the
// parameter block (lumr/lumg/lumb and the row window lx for the radius) into ptr_c, call
// MP::FillGradientWeightRows(radius), then submit Pre1 (table slices 0..65536), Pre2 (rows, float
// luminance plane) and one of the gradient tasks (rows) with a wait after each.
#pragma once

#include <cstdint>

#include "runtime/kernelthreads.h"

namespace MP
{
struct GradientVars
{
    int32_t width;
    int32_t height;
    int32_t radius; // R, 1..50
    float gamma;    // exponent of the gradient curve
    const unsigned short* src;
    float* lumPlane;          // float luminance plane (Q14 luminance / 65535)
    unsigned short* gradient; // the gradient plane the gradient tasks write
};

// Centre entry of the two weight rows in localexp: rows of 1001 floats, the offset d at centre + d.
constexpr int kGradientRowCentre = 60;

// Fills the weight rows for d = -(R + 1) .. R + 1 (an even R's middle window rows reach R + 1): row 0
// a(d) = sign(d) R / (|d| + 1), row 1 |a(d)|. R is limited to 1..50.
void FillGradientWeightRows(int radius);
} // namespace MP

// MP_temp_table[i] = (i / 65535)^gamma over the slice.
void MP_TaskPre1_calcPixelGradient(TaskFuncParams tp);
// Rows of the float luminance plane of src.
void MP_TaskPre2_calcPixelGradient(TaskFuncParams tp);
// Rows of the gradient plane: large at edges (plain) or in flat areas (inverted).
void MP_Task_calcPixelCalcGradient(TaskFuncParams tp);
void MP_Task_calcPixelCalcInvertedGradient(TaskFuncParams tp);
