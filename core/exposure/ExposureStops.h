// How many stops apart two images of one scene were exposed, measured on their pixels: what the
// exposure rows show for files without exposure times (PNG, or files whose EXIF is gone).
//
// The average brightness of two frames says little about their exposure: the encoded values follow a
// 1/2.2 response, and a bright frame's clipped areas pull its average down. The measure compares the
// frames pixel by pixel where both show the scene well exposed (no channel clipped, luminance above the
// dark floor), takes each pixel's 2.2 x log2 of the luminance ratio, and reports the median.
#pragma once

class IExposure;

namespace ExposureStops
{
// Encoded values at or above this share of full scale count as clipped; luminance below the floor as
// too dark to measure (noise and quantisation).
constexpr float kClipped = 0.96f;
constexpr float kFloor = 0.06f;
// Fewer qualifying pixels than this give no measure.
constexpr int kMinSamples = 200;
// At most about this many pixels are compared (an even grid over the image).
constexpr int kMaxSamples = 65536;

// Stops by which a took more light than b (negative: less), from two 16-bit RGB images of one size.
// NaN when a buffer is missing, the size is empty or too few pixels qualify.
double Between(const unsigned short* a, const unsigned short* b, unsigned width, unsigned height);
// The same on the two images' preview buffers; NaN when their preview sizes differ.
double Between(const IExposure& a, const IExposure& b);
} // namespace ExposureStops
