// How many stops apart the images of one scene were exposed, measured on their pixels: what the
// exposure rows show for files without exposure times (PNG, or files whose EXIF is gone).
//
// The average brightness of two frames says little about their exposure: the encoded values follow the
// camera's response, and a bright frame's clipped areas pull its average down. The measure compares two
// frames pixel by pixel where both show the scene well exposed (no channel clipped, encoded luminance
// above the dark floor), takes each pixel's log2 ratio of the luminances after the sRGB curve's inverse
// (the curve of camera JPEGs and PNGs), and reports the median. A bracket's labels follow the frames'
// order of brightness: each frame is measured against its neighbour in that order, where the two share
// the most well-exposed pixels, and the steps add up from the reference.
#pragma once

#include <cstddef>
#include <vector>

class IExposure;

namespace ExposureStops
{
// Encoded values at or above this share of full scale count as clipped; encoded luminance below the
// floor as too dark to measure (noise and quantisation).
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

// Stops of every frame of a bracket (16-bit RGB images of one size) against frames[reference]: 0 for
// the reference, never lower for a brighter frame. Neighbours in the order of brightness whose pixels
// give no measure are told apart by their mean linear luminance; frames of equal brightness, or black
// ones, are 0 stops apart. Empty when a buffer is missing, the size is empty or the reference is no
// index of frames.
std::vector<double> Bracket(const std::vector<const unsigned short*>& frames, unsigned width, unsigned height,
                            std::size_t reference);
// The same on the images' preview buffers; empty when their preview sizes differ.
std::vector<double> Bracket(const std::vector<const IExposure*>& frames, std::size_t reference);
} // namespace ExposureStops
