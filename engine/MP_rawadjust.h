// The engine's record of one RAW adjustment.
#pragma once

#include <cstdint>

// 73 four-byte slots without gaps, copied as one block. Every float is a relative position 0..1
// within its control's range.
struct MP_RAWADJUST_DATA
{
    float fValuesA[63];         // values 0..62
    int32_t iDistortionAutofit; // 0 or 1
    float fValuesB[8];          // values 63..70
    int32_t iPanoramaMode;      // 0 or 1
};
static_assert(sizeof(MP_RAWADJUST_DATA) == 73 * 4, "the adjustment record is 73 slots");
