// Pieces of the tone-curve filters that the tests and chains reuse.
#pragma once

namespace MP
{
// The six curve points (x at the even, y at the odd indices) of the dynamic luminance for the
// intensity and compression sliders.
void DynamicLuminanceCurve(float intensity, float compression, float* row);
} // namespace MP
