// What the structure overlays share: the picture chosen from the effect textures by the "Typ" slider,
// preset positions, the HSV recolouring of the light and toning structures, and the output
// conversions.
#pragma once

#include "MP_calc.h"
#include "scheme/MP_filter_scheme.h"

namespace MP
{
// Texel sizes of the two slot formats.
constexpr int kTexel8 = 3;
constexpr int kTexel16 = 6;

// One texture slot as a filter reads it.
struct StructureTexture
{
    int id = -1;
    int tw = 0;
    int th = 0;
    const void* texels = nullptr;
    const unsigned char* t8() const { return static_cast<const unsigned char*>(texels); }
    const unsigned short* t16() const { return static_cast<const unsigned short*>(texels); }
};

// The texture id first + (int)((last - first) * slider + 0.05), the slider limited to 0..1.
int StructureTextureId(float slider, int first, int last);

// The chosen slot; false when it is empty, has no texels, or holds texels of another size than the
// filter reads (an add-on picture in a slot of the other format).
bool TakeStructureTexture(float slider, int first, int last, int texelBytes, StructureTexture* out);

// A position coordinate of a preset: NaN and infinities count as 0, the rest is limited to -100..100
// (far outside the image, but every pixel coordinate made from it still fits an int).
float PresetPosition(float v);

// Recolours (r, g, b) in 0..1 in HSV: hue turned by phi degrees, saturation moved by sigma; with
// blendBack and sigma > 0 the result is mixed back towards the input by the input's brightness.
void HsvRecolour(float* r, float* g, float* b, float phi, float sigma, bool blendBack);

// A texel coordinate for the clamping samplers, limited to 0..size - 1 (NaN counts as 0). Inside the
// picture nothing changes and beyond its far edges the samplers give the edge texel anyway; before its
// near edges they would extrapolate from a negative fraction (and overflow their fixed point) instead
// of repeating the edge.
inline float ClampedTexel(float v, int size)
{
    if (!(v >= 0.0f))
        return 0.0f;
    const float last = static_cast<float>(size - 1);
    return v > last ? last : v;
}

// Output conversions: Q of a value on the 16-bit scale, Q1 of a value in 0..1 (ToSample).
inline unsigned short Q16(float v)
{
    if (!(v >= 0.0f))
        return 0;
    if (v > 65535.0f)
        return 65535;
    return static_cast<unsigned short>(static_cast<int>(v));
}
} // namespace MP
