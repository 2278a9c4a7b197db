// Pieces of the soft filters that the tests reuse.
#pragma once

namespace MP
{
// Box-blur size R of the soft filters (0 contrast, 1 detail, 2 contour, 3 border light) for the
// smoothing slider and the image size.
int SoftBlurSize(int which, float p0, int width, int height);
} // namespace MP
