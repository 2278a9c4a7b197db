// The exponential of eight floats at once, giving exactly the bits the C library's expf gives on a
// processor with AVX2 and FMA: the same steps in double precision (a 32-entry table of 2^(i/32) and a
// cubic), fused where the library fuses them. Lanes of |x| >= 88 (over- and underflow, infinities and
// NaN) are handed to the library itself.
#pragma once

namespace MP
{
// Whether Exp8 may be used: the processor has AVX2 and FMA and the library's expf gave the same bits as
// Exp8 on a spread of arguments when first asked (a library computing its exponential otherwise is
// left to itself).
bool Exp8Usable();

// out[i] = expf(in[i]) for i < 8; in and out may be the same. Only where Exp8Usable() holds.
void Exp8(const float* in, float* out);
} // namespace MP
