// Pieces of the grain filters that the tests reuse.
#pragma once

namespace MP
{
// The fixed seed that makes equal parameters give equal grain.
constexpr int kGrainSeed = 305419896;
// AnalogGrain: interleaved grain planes and the first of its 18 texture slots.
constexpr int kAnalogGrainPlanes = 7;
constexpr int kAnalogGrainFirstSlot = 900;

// Seeds the engine generator with kGrainSeed, then array generators 0 .. count-1 each from two draws
// of it, and reseeds each `reseeds` times from two draws of its own.
void SeedGrainGenerators(int count, int reseeds);
// AddGrain amplitude A = min(32767, (int)(p0 * 32766 * M / 4000 + 1)), M the longer side.
int AddGrainAmplitude(float p0, int width, int height);
// FractalGrain octaves beyond the first, K = (int)(p2 * 50), p2 limited to 0..1.
int FractalGrainOctaves(float p2);
// FractalGrain A0 = min(32767, (int)(p0^0.75 * 32766 + 1)).
int FractalGrainBaseAmplitude(float p0);
// AnalogGrain texture slot 900 + (int)(p0 * 17 + 0.05), p0 limited to 0..1.
int AnalogGrainSlot(float p0);
} // namespace MP
