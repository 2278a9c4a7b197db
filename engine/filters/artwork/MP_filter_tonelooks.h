// Helpers the tone-look, colour-key and overlay filters share.
#pragma once

#include "scheme/MP_filter_scheme.h"

namespace MP
{
// The low 16 bits of trunc(v): a table index that wraps the way a 16-bit luminance does. A value
// outside the int range (or NaN) reads entry 0 instead of converting undefinedly.
inline int LowIndex16(float v)
{
    if (!(v > -2147483648.0f && v < 2147483648.0f))
        return 0;
    return static_cast<int>(v) & 0xFFFF;
}

// A value on the 16-bit scale as a sample: truncated, NaN and below 0 give 0, above 65535 gives 65535.
inline unsigned short ClampLevel(float v)
{
    if (!(v >= 0.0f))
        return 0;
    if (v >= 65535.0f)
        return 65535;
    return static_cast<unsigned short>(static_cast<int>(v));
}

// The posterise staircase into MP_temp_table[first, end): entry 0 is 0, entry i the ratio of i/65535
// rounded down to a multiple of step to i/65535 itself, times 0.99, plus 0.005.
void PosterizeTableSlice(int first, int end, float step);
} // namespace MP
