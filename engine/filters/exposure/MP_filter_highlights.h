// Pieces of the highlight and fog filters that the tests reuse.
#pragma once

namespace MP
{
// The midtone mask of the fog chain's local-contrast step (x at the even, y at the odd indices).
void ReduceFogMaskCurve(float* row);
// Passes of the highlight protection for its slider: 1 .. 10.
int HighlightProtectPasses(float slider);
} // namespace MP
