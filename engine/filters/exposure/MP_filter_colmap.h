// The colour map of the exposure filters that take one on every run.
#pragma once

namespace MP
{
// width x height x 3 samples, taken on every run so that a missing one fails the filter in any mode,
// but cleared only in adaptive-luminance mode, the only mode that reads it: outside it the pages of a
// 12-megapixel map are never touched.
unsigned short* TakeColmap(int width, int height);
} // namespace MP
