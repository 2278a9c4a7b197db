// Bilinear scaling of a 32-bit picture (four 8-bit channels, each interpolated on its own) into a
// rectangle of another one, for the previews that show a developed picture enlarged or reduced.
//
// A destination pixel is written when its centre lies inside the rectangle the picture covers and
// inside the clip; its value is the picture sampled at that centre (pixel centres at half-integer
// positions, the border pixels repeated beyond the picture). The sample position is taken to 1/65536
// of a source pixel and the weights to 1/256; the rows are blended first (kept to 15 bits), then the
// columns, rounded once. Every destination pixel depends on its position only, so row bands give
// the pixels one pass gives, and the AVX2 form gives the scalar form's pixels exactly.
#pragma once

#include <cstddef>
#include <cstdint>

namespace MP
{
struct SPictureScale
{
    const uint32_t* src = nullptr;
    int srcW = 0;
    int srcH = 0;
    std::ptrdiff_t srcStride = 0; // in pixels
    uint32_t* dst = nullptr;
    int dstW = 0;
    int dstH = 0;
    std::ptrdiff_t dstStride = 0; // in pixels
    // The rectangle the whole picture covers, in destination pixels.
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;
    // The destination pixels that may be written: [clipX0, clipX1) x [clipY0, clipY1).
    int clipX0 = 0;
    int clipY0 = 0;
    int clipX1 = 0;
    int clipY1 = 0;
};

enum class EScalePath
{
    Fastest, // AVX2 where the processor has it
    Scalar,
};

// The destination rows the picture reaches: [*top, *bottom), empty (top == bottom) when none or when
// the job is not valid (no buffers, a size below 1, a rectangle without area).
void PictureScaleRows(const SPictureScale& s, int* top, int* bottom);

// Writes the destination rows [top, bottom) of the job (any part of them; rows the picture does not
// reach are left alone). Safe to run for disjoint row ranges at once.
void ScalePictureRows(const SPictureScale& s, int top, int bottom, EScalePath path = EScalePath::Fastest);

// The whole job in `bands` row bands on the task pool (the caller holds the engine lock), or on the
// calling thread when bands is 1 or less.
void ScalePicture(const SPictureScale& s, int bands, EScalePath path = EScalePath::Fastest);
} // namespace MP
