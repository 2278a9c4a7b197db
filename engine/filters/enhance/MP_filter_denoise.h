// Pieces of the iterative denoise that the tests reuse.
#pragma once

namespace MP
{
// Min-max passes for the "Iterationen" slider: 1 .. 10.
int DeNoiseIterativePasses(float iterations);
// Strength of pass `pass` (0-based) of `passes` for the strength slider.
float DeNoiseIterativeStrength(float strength, int pass, int passes);
} // namespace MP
