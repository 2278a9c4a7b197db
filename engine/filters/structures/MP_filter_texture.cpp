// Texture structures: cloth, cracks, linen, paper, metal, waves, stone, puzzle, projection and the
// texture vignette. Each maps one picture of the effect textures over the image and uses it as relief,
// displacement, a lit normal map or a mask; the result is built in the engine scratch block and copied
// into dest at the end, so source and destination may be the same buffer.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "filters/structures/MP_filter_structure.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_interpol.h"
#include "sampling/MP_rotate.h"

namespace
{
using MP::kInv65535;
using MP::Q16;
using MP::ToSample;

// One value per filter. Info and DeriveValues switch on it, and MP_STRUCTURE_DRIVER builds
// Kind::Name from its argument, so the spelling here also fixes the entry point names.
enum class Kind
{
    Cloth,
    Crack,
    Linen,
    Paper,
    Metal,
    Wave,
    Stone,
    Puzzle,
    Projection,
    Vignette
};

// Shared by all filters in this unit: RunTexture overwrites it, together with TaskParamsV, before
// it starts any pass, so two runs must not overlap.
TaskFuncParams TaskParams;

// Read-only input of the row tasks. RunTexture zeroes it and DeriveValues sets only the fields its
// kind uses, so a task that starts reading another field gets 0 until its case sets it.
struct Vars
{
    int W, H;
    int tw, th;
    // F scales the texture repeats, E is the strength and D a displacement in image pixels; the
    // metal and wave tasks multiply D further by E and the slope.
    float F, E, D;
    float lx, ly;     // light direction (metal, waves, puzzle)
    float px, py;     // stone position, vignette centre
    float kr, kg, kb; // paper tint factors
    float h, c;       // projection exposure and perspective; vignette strength
    float g;          // vignette rounding exponent
    bool mirrored;
    const unsigned short* src;
    // The scratch block, not dest: displaced reads reach into other rows of src, which must still
    // hold unfiltered pixels when dest is the same buffer.
    unsigned short* out;
    const unsigned char* tex8;
    const unsigned short* tex16; // stone's turned picture
};
Vars TaskParamsV;

inline unsigned short* OutRow(const Vars& v, int i)
{
    // Three samples per pixel with no row padding; the casts come before the products so that
    // large images do not overflow an int.
    return v.out + static_cast<size_t>(i) * static_cast<size_t>(v.W) * 3;
}

inline const unsigned short* SrcRow(const Vars& v, int i)
{
    return v.src + static_cast<size_t>(i) * static_cast<size_t>(v.W) * 3;
}

// Reads the image at a fractional pixel position, with channels in 0..1. A displacement that
// leaves the picture repeats the edge pixel, so callers need no bounds check.
inline MP_float3 Source(const Vars& v, float x, float y)
{
    return MP_tex2D16intBilinear(v.W, v.H, v.src, MP::ClampedTexel(x, v.W), MP::ClampedTexel(y, v.H));
}

// Centred tiling: a texture corner at the image centre, one repeat over min(W, H) / F pixels.
struct Tiling
{
    // Scale in texels per image pixel, and the offset in texels that is subtracted after scaling.
    float sx, sy, ox, oy;
};
inline Tiling CentredTiling(const Vars& v)
{
    // The shorter side sets the scale for both axes, so the pattern is not stretched with the
    // image. With W = 3000, H = 2000, F = 2 and a 512 texel picture, s = 0.001 and sx = 0.512, so
    // one repeat spans 1000 pixels; ox = 768 makes column 1500 read texel 0.
    const float s = v.F / static_cast<float>(std::min(v.W, v.H));
    Tiling t;
    t.sx = static_cast<float>(v.tw) * s;
    t.sy = static_cast<float>(v.th) * s;
    t.ox = 0.5f * static_cast<float>(v.W) * t.sx;
    t.oy = 0.5f * static_cast<float>(v.H) * t.sy;
    return t;
}

// Light of a normal map slope (A, B) from (lx, ly, 1): the squared cosine, 0 facing away.
inline float Lit(float A, float B, float lx, float ly)
{
    float S = lx * A + ly * B + 1.0f;
    if (S > 0.0f)
    {
        // Both vectors have z = 1, which gives the two + 1 terms. A flat spot (A = B = 0) under lx
        // = 0.5, ly = 0 gives 1 / sqrt(1.25) = 0.894, squared 0.8.
        S = S / sqrtf((A * A + B * B + 1.0f) * (lx * lx + ly * ly + 1.0f));
        return S * S;
    }
    return 0.0f;
}

// Common body of cloth, crack and linen: one grey value per pixel both shifts the source read and
// scales its brightness.
void ReliefRows(const TaskFuncParams& tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const Tiling t = CentredTiling(v);
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        unsigned short* o = OutRow(v, i);
        const float fi = static_cast<float>(i);
        for (int j = 0; j < v.W; ++j, o += 3)
        {
            const float fj = static_cast<float>(j);
            const float a =
                MP_tex2D8intBilinearSeemlessG(v.tw, v.th, v.tex8, fj * t.sx - t.ox, fi * t.sy - t.oy);
            // Mid grey 0.5 means no shift; black and white shift by the full D in opposite
            // directions along one diagonal, since x takes -d and y takes +d.
            const float d = (2.0f * a - 1.0f) * v.D;
            const MP_float3 c = Source(v, fj - d, fi + d);
            // Strength 0 gives a factor of 1 and keeps the brightness. At E = 1 a grey of 0.5
            // gives 0.9 and white gives 1.8, so bright pixels can pass 65535 and rely on Q16 to
            // limit them.
            const float f = (1.8f * a * v.E + (1.0f - v.E)) * 65535.0f;
            o[0] = Q16(f * c.x);
            o[1] = Q16(f * c.y);
            o[2] = Q16(f * c.z);
        }
    }
}

// The three relief tasks do the same work; their filters differ only in the range of texture ids
// that Info returns.
void MP_Task_calcPixelStructureClothReduced(TaskFuncParams tp)
{
    ReliefRows(tp);
}
void MP_Task_calcPixelStructureCrackReduced(TaskFuncParams tp)
{
    ReliefRows(tp);
}
void MP_Task_calcPixelStructureLinenReduced(TaskFuncParams tp)
{
    ReliefRows(tp);
}

// Red and blue of the picture displace the source read, with 0.5 as no shift, while green is the
// paper brightness that the tint factors scale.
void MP_Task_calcPixelStructurePaperReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const Tiling t = CentredTiling(v);
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        unsigned short* o = OutRow(v, i);
        const float fi = static_cast<float>(i);
        for (int j = 0; j < v.W; ++j, o += 3)
        {
            const float fj = static_cast<float>(j);
            const MP_float3 p =
                MP_tex2D8intBilinearSeemless(v.tw, v.th, v.tex8, fj * t.sx - t.ox, fi * t.sy - t.oy);
            const MP_float3 c = Source(v, fj + (2.0f * p.x - 1.0f) * v.D, fi - (2.0f * p.z - 1.0f) * v.D);
            // The factors already contain E, so at strength 0 the texture term vanishes and the
            // pixel is multiplied by 1.
            o[0] = ToSample((v.kr * p.y + (1.0f - v.E)) * c.x);
            o[1] = ToSample((v.kg * p.y + (1.0f - v.E)) * c.y);
            o[2] = ToSample((v.kb * p.y + (1.0f - v.E)) * c.z);
        }
    }
}

// Treats red and blue as the slopes of a normal map and green as gloss: the slopes displace the
// source and feed Lit, and green whitens and brightens.
void MP_Task_calcPixelStructureMetalReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const Tiling t = CentredTiling(v);
    const float rootE = sqrtf(v.E);
    // E is 0.4 times its slider, so this gain runs from 0 to 1 while rootE ends at about 0.63.
    const float lightGain = sqrtf(v.E / 0.4f);
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        unsigned short* o = OutRow(v, i);
        const float fi = static_cast<float>(i);
        for (int j = 0; j < v.W; ++j, o += 3)
        {
            const float fj = static_cast<float>(j);
            const MP_float3 p =
                MP_tex2D8intBilinearSeemless(v.tw, v.th, v.tex8, fj * t.sx - t.ox, fi * t.sy - t.oy);
            // Maps 0..1 to slopes of 8..-8, with 0.5 as flat. The slope also multiplies the shift
            // below: with both sliders at 1 and a preview factor of 1 that is at most 16 * 0.4 * 8
            // = 51.2 pixels.
            const float A = 8.0f - 16.0f * p.x;
            const float B = 8.0f - 16.0f * p.z;
            const MP_float3 c = Source(v, fj - v.D * v.E * A, fi + v.D * v.E * B);
            const float S = Lit(A, B, v.lx, v.ly);
            // A positive G mixes the colour towards white, a negative one darkens it by pushing it
            // away from white; white itself stays white before K is applied.
            const float G = (2.0f * p.y - 1.0f) * rootE;
            // At E = 0 both G and the light term are 0 and K is 1, which leaves the source
            // unchanged.
            const float K = S * lightGain + (1.0f - v.E + v.E * (2.0f * p.y - 1.0f));
            o[0] = ToSample(((1.0f - G) * c.x + G) * K);
            o[1] = ToSample(((1.0f - G) * c.y + G) * K);
            o[2] = ToSample(((1.0f - G) * c.z + G) * K);
        }
    }
}

// Works like the metal task, but the picture is stretched once over the whole image instead of
// tiled, and the gloss follows the source pixel's own brightness rather than the green channel.
void MP_Task_calcPixelStructureWaveReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const float ux = (1.0f / static_cast<float>(v.W)) * static_cast<float>(v.tw);
    const float uy = (1.0f / static_cast<float>(v.H)) * static_cast<float>(v.th);
    const float rootE = sqrtf(v.E);
    const float lightGain = sqrtf(v.E / 0.4f);
    const float r = v.E * v.D;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        unsigned short* o = OutRow(v, i);
        const float fi = static_cast<float>(i);
        for (int j = 0; j < v.W; ++j, o += 3)
        {
            const float fj = static_cast<float>(j);
            const MP_float3 p = MP_tex2D8intBilinearSeemless(v.tw, v.th, v.tex8, fj * ux, fi * uy);
            const float A = 8.0f - 16.0f * p.x;
            const float B = 8.0f - 16.0f * p.z;
            const MP_float3 c = Source(v, fj - r * A, fi + r * B);
            const float S = Lit(A, B, v.lx, v.ly);
            // Channel average moved to -1..1: pixels brighter than mid grey gain gloss and darker
            // ones lose light.
            const float L = 2.0f * ((c.x + c.y + c.z) * 0.33333f) - 1.0f;
            const float G = L * rootE;
            const float K = (lightGain * S + (v.E * L + (1.0f - v.E))) * 65535.0f;
            o[0] = Q16((c.x * (1.0f - G) + G) * K);
            o[1] = Q16((c.y * (1.0f - G) + G) * K);
            o[2] = Q16((c.z * (1.0f - G) + G) * K);
        }
    }
}

void MP_Task_calcPixelStructureStoneReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    // Half the scale of CentredTiling, so one repeat covers 2 * min(W, H) / F pixels.
    const float s = v.F / (2.0f * static_cast<float>(std::min(v.W, v.H)));
    const float sx = static_cast<float>(v.tw) * s, sy = static_cast<float>(v.th) * s;
    // The position moves the picture by a fraction of its own size: px = 0.25 on a 400 texel wide
    // picture shifts it by 100 texels. The seamless sampler wraps whatever offset results.
    const float ox = 0.5f * static_cast<float>(v.W) * sx + static_cast<float>(v.tw) * v.px;
    const float oy = 0.5f * static_cast<float>(v.H) * sy + static_cast<float>(v.th) * v.py;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        unsigned short* o = OutRow(v, i);
        const float fi = static_cast<float>(i);
        for (int j = 0; j < v.W; ++j, o += 3)
        {
            const float fj = static_cast<float>(j);
            const float a = MP_tex2D16intBilinearSeemlessG(v.tw, v.th, v.tex16, fj * sx - ox, fi * sy - oy);
            const float d = (2.0f * a - 1.0f) * v.D;
            const MP_float3 c = Source(v, fj - d, fi + d);
            // A grey of 0.4 is neutral at any strength, because 2.5 * 0.4 = 1; lighter stone
            // brightens and darker stone dims.
            const float f = (2.5f * a * v.E + (1.0f - v.E)) * 65535.0f;
            // A bilinear read just outside the image can come out slightly negative: 0, not a wrap.
            o[0] = Q16(f * c.x);
            o[1] = Q16(f * c.y);
            o[2] = Q16(f * c.z);
        }
    }
}

// Tabulates the light curve over the cosine, index k standing for k / 65535, so the main pass
// needs no powf per pixel. At E = 0.5 the exponent is 2 and a cosine of 0.8 gives 0.64 * 1.2 =
// 0.768.
void MP_TaskPre1_calcPixelStructurePuzzle(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const float e = 4.0f * v.E;
    for (int k = tp.y_start; k < tp.y_end; ++k)
        MP_temp_table[k] = powf(static_cast<float>(k) * kInv65535, e) * 1.2f;
}

// Needs the table from MP_TaskPre1_calcPixelStructurePuzzle for the same E. The vignette fills the
// same MP_temp_table with another curve, so it has to be rebuilt for each run.
void MP_Task_calcPixelStructurePuzzleReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    // F repeats along each axis, so the pieces take on the image's aspect ratio, unlike the
    // centred tiling.
    const float ux = (1.0f / static_cast<float>(v.W)) * v.F * static_cast<float>(v.tw);
    const float uy = (1.0f / static_cast<float>(v.H)) * v.F * static_cast<float>(v.th);
    const float light = v.lx * v.lx + v.ly * v.ly + 1.0f;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        unsigned short* o = OutRow(v, i);
        const unsigned short* s = SrcRow(v, i);
        const float fi = static_cast<float>(i);
        for (int j = 0; j < v.W; ++j, o += 3, s += 3)
        {
            const MP_float3 p =
                MP_tex2D8intBilinearSeemless(v.tw, v.th, v.tex8, ux * static_cast<float>(j), uy * fi);
            // The normal here is (A, B, 2) with slopes within -0.5..0.5; that z of 2 gives the + 2
            // in C and the + 4 under the root.
            const float A = p.x - 0.5f;
            const float B = p.z - 0.5f;
            const float C = v.lx * A + v.ly * B + 2.0f;
            float f = 0.0f;
            if (C > 0.0f)
            {
                const float cosine = C / sqrtf((A * A + B * B + 4.0f) * light);
                // A cosine does not exceed 1 beyond rounding, so the index ends at 65535, the last
                // entry of the curve.
                f = MP_temp_table[static_cast<unsigned short>(static_cast<int>(cosine * 65535.0f))];
            }
            for (int ch = 0; ch < 3; ++ch)
                o[ch] = Q16(static_cast<float>(s[ch]) * f);
        }
    }
}

// Shows the image as if thrown into a room picture: green sets the perspective and the fall-off of
// light, red is the room's own brightness.
void MP_Task_calcPixelStructureProjectionReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const float fW = static_cast<float>(v.W), fH = static_cast<float>(v.H);
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        unsigned short* o = OutRow(v, i);
        const float u = static_cast<float>(i) / fH;
        for (int j = 0; j < v.W; ++j, o += 3)
        {
            const float t = (1.0f / fW) * static_cast<float>(j);
            const MP_float2 room = MP_tex2D8intBilinearRG(
                v.tw, v.th, v.tex8, MP::ClampedTexel(static_cast<float>(v.tw) * t, v.tw),
                MP::ClampedTexel(static_cast<float>(v.th) * u, v.th));
            // A is the part of the image visible at this depth. With c = 0, green 0 gives A = 1
            // and the image fills the frame; green 1 gives A = 0.5, so column 0 reads X = 0.25 and
            // the image looks twice as large.
            const float A = 1.0f / (room.y + 1.0f + v.c);
            float X = (t - 0.5f) * A + 0.5f;
            float Y = A * (u - 0.5f) + 0.5f;
            if (v.mirrored)
            {
                // Flipping both axes is a half turn, not a one-sided mirror image.
                X = 1.0f - X;
                Y = 1.0f - Y;
            }
            // Stays black outside the image, so only the room's share remains there. The upper
            // bound is exclusive: a flipped coordinate of exactly 1 counts as outside.
            MP_float3 p{0.0f, 0.0f, 0.0f};
            if (X >= 0.0f && X < 1.0f && Y >= 0.0f && Y < 1.0f)
                p = Source(v, fW * X, fH * Y);
            // Light falls from 1 at green 0 to one half at green 1, for the projected image and
            // the room alike.
            const float w = (1.0f - room.y) * 0.5f + 0.5f;
            const float own = (1.0f - v.h) * room.x;
            o[0] = ToSample((p.x * v.h + own) * w);
            o[1] = ToSample((p.y * v.h + own) * w);
            o[2] = ToSample((p.z * v.h + own) * w);
        }
    }
}

// Tabulates the rounding curve for the columns; the rows need it only once each and call powf
// directly.
void MP_TaskPre1_calcPixelStructureVignette(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    for (int k = tp.y_start; k < tp.y_end; ++k)
        MP_temp_table[k] = powf(static_cast<float>(k) * kInv65535, v.g);
}

// Samples the mask through bent coordinates and multiplies the undisplaced source pixel by a
// weight made from it. The table pass must have run first.
void MP_Task_calcPixelStructureVignetteReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const float fW = static_cast<float>(v.W), fH = static_cast<float>(v.H);
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        unsigned short* o = OutRow(v, i);
        const unsigned short* s = SrcRow(v, i);
        const float b = (static_cast<float>(i) / fH - 0.5f) * 2.0f;
        // powf of a negative base with a fractional exponent is NaN, so the sign is taken out and
        // put back: b = -0.5 with g = 2 gives -0.25.
        const float l = b >= 0.0f ? powf(b, v.g) : -powf(-b, v.g);
        // The image covers three quarters of the mask and the position slides that window: py =
        // 0.5 reads 0.125..0.875, py = 0 reads 0.25..1. Positions outside 0..1 can leave the mask,
        // hence the clamping below.
        const float ty = ((0.5f * l + 0.5f) * 0.75f + (1.0f - v.py) * 0.25f) * static_cast<float>(v.th);
        for (int j = 0; j < v.W; ++j, o += 3, s += 3)
        {
            const float u = (static_cast<float>(j) / fW - 0.5f) * 2.0f;
            // u starts at exactly -1 in column 0 and stays below 1, so both branches index within
            // 0..65535.
            const float bent =
                u >= 0.0f ? MP_temp_table[static_cast<unsigned short>(static_cast<int>(u * 65535.0f))]
                          : -MP_temp_table[static_cast<unsigned short>(static_cast<int>(u * -65535.0f))];
            const float tx =
                ((bent * 0.5f + 0.5f) * 0.75f + 0.25f * (1.0f - v.px)) * static_cast<float>(v.tw);
            const float T = static_cast<float>(MP_tex2D8intBilinearGreenToInt(
                                v.tw, v.th, v.tex8, MP::ClampedTexel(tx, v.tw), MP::ClampedTexel(ty, v.th))) *
                            kInv65535;
            // Both branches give 1 where the mask is white. For c = 2 the weight is 2T - 1,
            // negative below T = 0.5, which Q16 turns into black; for c = -2 it is 1 + 2 * (1 -
            // T), up to three times brighter.
            const float w = v.c >= 0.0f ? T * v.c + 1.0f - v.c : (2.0f - T) * (-v.c) + 1.0f + v.c;
            for (int ch = 0; ch < 3; ++ch)
                o[ch] = Q16(static_cast<float>(s[ch]) * w);
        }
    }
}

struct KindInfo
{
    // Both ends are inclusive ids of texture slots.
    int first, last;
    TaskFunc task;
};

KindInfo Info(Kind k)
{
    switch (k)
    {
    case Kind::Cloth:
        return {4, 10, MP_Task_calcPixelStructureClothReduced};
    case Kind::Crack:
        return {11, 17, MP_Task_calcPixelStructureCrackReduced};
    case Kind::Linen:
        return {46, 52, MP_Task_calcPixelStructureLinenReduced};
    case Kind::Paper:
        return {18, 24, MP_Task_calcPixelStructurePaperReduced};
    case Kind::Metal:
        return {25, 31, MP_Task_calcPixelStructureMetalReduced};
    case Kind::Wave:
        return {400, 403, MP_Task_calcPixelStructureWaveReduced};
    case Kind::Stone:
        return {200, 227, MP_Task_calcPixelStructureStoneReduced};
    case Kind::Puzzle:
        return {33, 39, MP_Task_calcPixelStructurePuzzleReduced};
    case Kind::Projection:
        return {340, 345, MP_Task_calcPixelStructureProjectionReduced};
    case Kind::Vignette:
        return {240, 260, MP_Task_calcPixelStructureVignetteReduced};
    }
    return {0, 0, nullptr};
}

// The rows of each kind as the values the tasks read.
void DeriveValues(Kind k, const MP_Params* params, Vars* v)
{
    using MP::SliderRow;
    // Scales the displacements, which are in pixels, to the size of the image being worked on. The
    // tiling needs no such factor because it is measured against W and H.
    const float psf = params->previewscalingfactor;
    const float p1 = SliderRow(params, 1), p2 = SliderRow(params, 2), p3 = SliderRow(params, 3);
    switch (k)
    {
    case Kind::Cloth:
    case Kind::Crack:
    case Kind::Linen:
        v->F = 5.0f * p1 + 1.0f;
        v->E = p2;
        v->D = p3 * 20.0f * psf;
        break;
    case Kind::Paper:
    {
        v->F = 5.0f * p1 + 1.0f;
        v->E = p2;
        v->D = p2 * 30.0f * psf;
        // The floor keeps t above 0, so a black tint divides evenly and comes out as neutral grey
        // instead of NaN.
        const float r = std::max(MP::Slider(params->p[3][2]), 0.001f);
        const float g = std::max(MP::Slider(params->p[3][3]), 0.001f);
        const float b = std::max(MP::Slider(params->p[3][4]), 0.001f);
        const float t = std::max(r, std::max(g, b));
        // Only the ratios between the channels count, not the brightness of the tint: (0.8, 0.4,
        // 0.2) becomes 1, 0.5, 0.25 and then factors of 1.5, 1.0 and 0.75 times E.
        v->kr = (r / t + 0.5f) * v->E;
        v->kg = (g / t + 0.5f) * v->E;
        v->kb = (b / t + 0.5f) * v->E;
        break;
    }
    case Kind::Metal:
        v->F = 1.5f * p1 + 1.0f;
        v->E = 0.4f * p2;
        v->D = p3 * 16.0f * psf;
        // A position of 0.5 on both axes gives (0, 0), light falling straight onto the surface.
        v->lx = MP::PresetPosition(params->p[4][0]) - 0.5f;
        v->ly = MP::PresetPosition(params->p[4][1]) - 0.5f;
        break;
    case Kind::Wave:
        v->E = 0.4f * p1;
        v->D = p2 * 256.0f * psf;
        v->lx = MP::PresetPosition(params->p[3][0]) - 0.5f;
        v->ly = MP::PresetPosition(params->p[3][1]) - 0.5f;
        break;
    case Kind::Stone:
        v->F = 3.0f * p1 + 1.0f;
        v->E = p2;
        v->D = p3 * 20.0f * psf;
        v->px = MP::PresetPosition(params->p[5][0]) - 0.5f;
        v->py = MP::PresetPosition(params->p[5][1]) - 0.5f;
        break;
    case Kind::Puzzle:
        v->F = 3.0f * p1 + 1.0f;
        v->E = p2;
        v->lx = MP::PresetPosition(params->p[3][0]) - 0.5f;
        v->ly = MP::PresetPosition(params->p[3][1]) - 0.5f;
        break;
    case Kind::Projection:
        v->h = 0.8f * p1 + 0.1f;
        // Runs from about 0.68 at slider 0 down to 0 at slider 1. Since c is not negative, the
        // divisor 1 + c + green in the task stays at 1 or more.
        v->c = 1.0f - sqrtf(0.1f + 0.9f * p2);
        v->mirrored = p3 > 0.5f;
        break;
    case Kind::Vignette:
        // The middle of the slider gives 0 and leaves the image unchanged; above it the mask
        // darkens, below it brightens.
        v->c = 4.0f * p1 - 2.0f;
        v->g = p2 + 1.0f;
        // Kept without the - 0.5 used for stone, because the task applies 1 - px itself.
        v->px = MP::PresetPosition(params->p[3][0]);
        v->py = MP::PresetPosition(params->p[3][1]);
        break;
    }
}

// Stone's picture: widened to 16 bits and turned with wrap-around into `turned`. False when the turn
// could not get its memory (the turned buffer would hold nothing).
bool PrepareStone(const MP::StructureTexture& tex, float turn, unsigned short* wide, unsigned short* turned)
{
    const size_t n = static_cast<size_t>(tex.tw) * static_cast<size_t>(tex.th) * 3;
    const unsigned char* t = tex.t8();
    // The largest byte gives 255 * 256 = 65280, which still fits 16 bits.
    for (size_t i = 0; i < n; ++i)
        wide[i] = static_cast<unsigned short>(t[i] * 256);
    return MP_UI_RotateBuffer(tex.tw, tex.th, wide, turned, 1, 0.5f * turn + 0.5f, 0.5f, 0.0f, 0.5f, 0.5f) ==
           0;
}

// Picks the texture, gets the memory, runs the passes and copies the result. Returns -1 with dst
// untouched when the texture or memory is not available, and 0 otherwise, even after a cancel that
// skips the copy.
int RunTexture(Kind kind, unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
               MP_Params* params)
{
    const KindInfo info = Info(kind);
    const int W = static_cast<int>(width), H = static_cast<int>(height);
    Vars v{};
    v.W = W;
    v.H = H;
    DeriveValues(kind, params, &v);

    MP::StructureTexture tex;
    const bool haveTexture =
        MP::TakeStructureTexture(MP::SliderRow(params, 0), info.first, info.last, MP::kTexel8, &tex);
    const size_t bytes = static_cast<size_t>(W) * static_cast<size_t>(H) * 6;
    // A missing texture leaves out null as well, so one test below covers both failures.
    unsigned short* out = haveTexture ? static_cast<unsigned short*>(MP::FilterScratch(bytes)) : nullptr;
    unsigned short* wide = nullptr;
    unsigned short* turned = nullptr;
    if (kind == Kind::Stone && out)
    {
        // Room for three 16-bit samples per texel, for the widened picture and again for the
        // turned one.
        const size_t texBytes = static_cast<size_t>(tex.tw) * static_cast<size_t>(tex.th) * 6;
        wide = static_cast<unsigned short*>(MP::FilterMalloc(texBytes));
        turned = wide ? static_cast<unsigned short*>(MP::FilterMalloc(texBytes)) : nullptr;
    }
    if (!out || (kind == Kind::Stone && (!wide || !turned)))
    {
        // Either pointer may still be null here, which free accepts.
        std::free(wide);
        std::free(turned);
        return -1;
    }
    if (kind == Kind::Stone && !PrepareStone(tex, MP::SliderRow(params, 4), wide, turned))
    {
        // The turn had no memory: its buffer holds nothing to read.
        std::free(wide);
        std::free(turned);
        return -1;
    }

    v.tw = tex.tw;
    v.th = tex.th;
    v.src = src;
    v.out = out;
    v.tex8 = tex.t8();
    v.tex16 = turned;
    // The tasks get only a pointer, so the finished values must be in place before the first pass
    // starts.
    TaskParamsV = v;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    // The table has to be complete before the main pass reads it, hence a separate pass ahead of
    // RunPacks.
    if (kind == Kind::Puzzle)
        MP::RunLutSlices(MP_TaskPre1_calcPixelStructurePuzzle, TaskParams);
    else if (kind == Kind::Vignette)
        MP::RunLutSlices(MP_TaskPre1_calcPixelStructureVignette, TaskParams);
    MP::RunPacks(info.task, TaskParams, H, 4);
    // A cancel drops rows of the main pass: the scratch block then holds another run's data.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, out, bytes);
    // Freed only after the main pass, as the stone rows read `turned` through tex16.
    std::free(wide);
    std::free(turned);
    return 0;
}
} // namespace

namespace MP
{
int StructureTextureId(float slider, int first, int last)
{
    const float k = static_cast<float>(last - first);
    // The 0.05 makes up for slider values rounded down: in the range 400..403 a slider of 0.33
    // gives 0.99 + 0.05, so id 401 instead of 400.
    const int id = first + static_cast<int>(k * Slider(slider) + 0.05f);
    return std::clamp(id, first, last);
}

bool TakeStructureTexture(float slider, int first, int last, int texelBytes, StructureTexture* out)
{
    const int id = StructureTextureId(slider, first, last);
    void* texels = MP_UI_GetTexturePointer(id);
    const int tw = MP_UI_GetTextureSizeX(id), th = MP_UI_GetTextureSizeY(id);
    // All checks come before the first write, so on failure *out keeps what the caller put there.
    if (!texels || tw < 1 || th < 1 || MP_UI_GetTextureItemsize(id) != texelBytes)
        return false;
    out->id = id;
    out->tw = tw;
    out->th = th;
    out->texels = texels;
    return true;
}

float PresetPosition(float v)
{
    // Must come before the clamp, which would pass a NaN through unchanged.
    if (!std::isfinite(v))
        return 0.0f;
    return std::clamp(v, -100.0f, 100.0f);
}
} // namespace MP

// Defines one public entry point. Name has to be a Kind enumerator, and the two unnamed arguments
// are accepted for the common signature but ignored.
#define MP_STRUCTURE_DRIVER(Name)                                                                            \
    int MP_calcPixelStructure##Name(unsigned width, unsigned height, unsigned short* src,                    \
                                    unsigned short* dst, unsigned, unsigned, MP_Params* params)              \
    {                                                                                                        \
        return RunTexture(Kind::Name, width, height, src, dst, params);                                      \
    }

MP_STRUCTURE_DRIVER(Cloth)
MP_STRUCTURE_DRIVER(Crack)
MP_STRUCTURE_DRIVER(Linen)
MP_STRUCTURE_DRIVER(Paper)
MP_STRUCTURE_DRIVER(Metal)
MP_STRUCTURE_DRIVER(Wave)
MP_STRUCTURE_DRIVER(Stone)
MP_STRUCTURE_DRIVER(Puzzle)
MP_STRUCTURE_DRIVER(Projection)
MP_STRUCTURE_DRIVER(Vignette)
