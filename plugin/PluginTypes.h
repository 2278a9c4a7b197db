// Result codes, the exception of violated preconditions and the small records of the export module.
#pragma once

#include <cstdint>

// Thrown by value when an operation's precondition fails; the entry point catches it.
enum EError : int16_t
{
    kErrorPrecondition = -1715
};

inline void Require(bool condition)
{
    if (!condition)
        throw kErrorPrecondition;
}

// What the module can export: colour model and depth.
enum EImageKind : int
{
    kImageKindNone = 0,
    kImageKindRGB8 = 1,
    kImageKindRGB16 = 2,
    kImageKindRGB32 = 3,
    kImageKindGrey8 = 4,
    kImageKindGrey16 = 5,
    kImageKindGrey32 = 6
};

// The text header of a PPM or PFM file.
struct SImageHeader
{
    char magic[3] = {0, 0, 0};
    int32_t width = 0;
    int32_t height = 0;
    int32_t maxValue = 0;
};

// Height and width of a document.
struct SImageSize
{
    int32_t height = 0;
    int32_t width = 0;
};

// The rectangle and planes requested from the host.
struct SRegion
{
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;
    int16_t loPlane = 0;
    int16_t hiPlane = 0;
};
