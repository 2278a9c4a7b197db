// Toning and colour blends: sepia toward a tinted grey of the pixel's own luminance, bleaching toward
// white, a colour mixed in at the pixel's luminance, the view through a coloured filter, and the blend
// of the image so far with the unprocessed copy.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_kernels.h"

namespace
{
using MP::kInv65535;

// Five colour blends on interleaved three-channel 16-bit images. An entry function binds the
// image, turns its sliders into a few factors in the file-wide block, fills a mask table if the
// operation has a mask, and then runs a row task over the image. Sepia, tint and the original
// blend weight their effect by a mask over luminance, while colour mix and colour filter act on
// all pixels alike. The block and the mask tables are shared, so the operations must run one after
// another, with factors and mask ready before the rows.
TaskFuncParams TaskParams;

// Nothing resets this block between runs, so a row task may read only fields that Bind or its own
// entry function has just stored.
struct Vars
{
    int width;
    float lumr, lumg, lumb;
    MP::LumWeights q; // Q14 luminance weights
    const float* maskRow;
    // Channel minus mean plus 1, so the three add up to 3 apart from rounding.
    float t[3];      // Sepia toning factors around 1
    float beta;      // ColorTint bleaching
    float s;         // ColorMix strength
    float colour[3]; // ColorMix colour
    float f[3];      // ColorFilter weights
    float keep;      // ColorFilter q = 1 - decolouring
    float b;         // OriginalBlend weight
    unsigned short* src;
    unsigned short* dst;
};
Vars TaskParamsV;

// Leaves maskRow and q to the entry functions, because the mask row sits in p[0] for sepia but in
// p[1] for tint and original blend, and mix and filter use neither field.
void Bind(MP_Params* params, unsigned width, unsigned short* src, unsigned short* dst)
{
    TaskParamsV.width = static_cast<int>(width);
    TaskParamsV.lumr = params->lumr;
    TaskParamsV.lumg = params->lumg;
    TaskParamsV.lumb = params->lumb;
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
}

// NaN carries no arithmetic and counts as 0; other values keep theirs (photo styles pass values beyond
// 0..1).
inline float Raw(float v)
{
    return std::isnan(v) ? 0.0f : v;
}

// Converts by cutting off the fraction, not by rounding. The negated test sends NaN to 0 together
// with the negative values, so the casts see only numbers within range.
inline unsigned short Saturated(float v)
{
    if (!(v >= 0.0f))
        return 0;
    if (v >= 65535.0f)
        return 65535;
    return static_cast<unsigned short>(static_cast<int>(v));
}

// A float level as a table index; weights summing above 1 must not reach past the table.
inline int LevelIndex(float v)
{
    if (!(v >= 0.0f))
        return 0;
    if (v >= 65535.0f)
        return 65535;
    return static_cast<int>(v);
}

// Q14 luminance level of a pixel, limited to the table (64-bit: weights summing above 1 would overflow).
inline int QLevel(const MP::LumWeights& w, const unsigned short* s)
{
    // With weights adding up to 16384, white gives 16384 * 65535 >> 14 = 65535, the last table
    // entry. The clamp matters for other sums.
    const int64_t sum = static_cast<int64_t>(w.r) * s[0] + static_cast<int64_t>(w.g) * s[1] +
                        static_cast<int64_t>(w.b) * s[2];
    return static_cast<int>(std::clamp<int64_t>(sum >> 14, 0, 65535));
}

// Offset of a row in samples, three per pixel, computed in size_t so that large images do not
// overflow int.
inline size_t RowStart(const Vars* v, int y)
{
    return static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
}

// Shared by sepia and tint, which both look the mask up with QLevel. The original blend uses the
// second table instead.
void MaskToTable1(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp_table, v->maskRow);
}

// ---- Sepia ----------------------------------------------------------------------------------------

void MP_TaskPre1_calcPixelSepia(TaskFuncParams tp)
{
    MaskToTable1(tp);
}

// A factor of the toning colour in Q14, within what a 64-bit product can carry.
inline int64_t QFactor(float t)
{
    // A factor of 1 becomes 16383, while the product is later divided by 16384, so a toned white
    // at factor 1 is 65531 and not 65535.
    const float k = t * 16383.0f;
    // True for NaN as well, which thus ends at the lower limit. Both limits lie within int, so the
    // cast below is defined.
    if (!(k >= -1.0e9f))
        return static_cast<int64_t>(-1000000000);
    if (k > 1.0e9f)
        return static_cast<int64_t>(1000000000);
    return static_cast<int64_t>(static_cast<int>(k));
}

// Builds a grey from the pixel's luminance L, tints it by the three factors and mixes it with the
// pixel by the mask. The factors are converted once per task, since they are the same for all
// pixels.
void MP_Task_calcPixelSepiaReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const MP::LumWeights w = v->q;
    const int64_t k[3] = {QFactor(v->t[0]), QFactor(v->t[1]), QFactor(v->t[2])};
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v->src + RowStart(v, y);
        unsigned short* d = v->dst + RowStart(v, y);
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            const int64_t L = QLevel(w, s);
            const int64_t M = static_cast<int>(MP_temp_table[L] * 16384.0f);
            int64_t out[3];
            // Example: sample 40000, L = 30000 and factor 1.2, stored as 19659, give a toned level
            // of 35996. A mask of 0.5, M = 8192, then lands halfway at 37998. The 64-bit type is
            // needed because a factor may be as large as 1000000000 before it is multiplied by L.
            for (int c = 0; c < 3; ++c)
                out[c] = (static_cast<int64_t>(s[c]) * (16384 - M) + M * ((k[c] * L) >> 14)) >> 14;
            // Toning colours beyond 0..1 can push a channel below 0 as well as above 65535.
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<unsigned short>(std::clamp<int64_t>(out[c], 0, 65535));
        }
    }
}

// ---- ColorTint ------------------------------------------------------------------------------------

void MP_TaskPre1_calcPixelColorTint(TaskFuncParams tp)
{
    MaskToTable1(tp);
}

void MP_Task_calcPixelColorTintReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float beta = v->beta;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v->src + RowStart(v, y);
        unsigned short* d = v->dst + RowStart(v, y);
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            const float m = MP_temp_table[QLevel(v->q, s)];
            // Equals 1 - m * beta, the share of the pixel that remains; the addend supplies the
            // same share of white. With m = 0.5 and beta = 0.4 the factor is 0.8 and the addend
            // 13107, so a sample of 20000 becomes 29107. When m * beta is 1 the result is white.
            const float factor = (1.0f - m) + m * (1.0f - beta);
            const float addend = (beta * 65535.0f) * m;
            for (int c = 0; c < 3; ++c)
                d[c] = Saturated(static_cast<float>(s[c]) * factor + addend);
        }
    }
}

// ---- ColorMix -------------------------------------------------------------------------------------

void MP_Task_calcPixelColorMixReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    float col[3] = {v->colour[0], v->colour[1], v->colour[2]};
    // Black has no luminance to scale up to the pixel's. It is replaced by a neutral grey vector
    // of about unit length, so the mix then pulls the pixel towards grey.
    if (!(col[0] * col[0] + col[1] * col[1] + col[2] * col[2] > 0.0f))
        col[0] = col[1] = col[2] = 0.57734996f;
    // Dividing by the colour's own luminance lets the added colour take on the luminance of the
    // pixel. For a colour of luminance 0.499 lambda is 0.5; a pixel with Y = 0.25 and s = 1 gets
    // the colour times 0.5, a luminance of 0.2495. The 0.001 keeps the divisor above 0 when the
    // weighted sum is 0.
    const float lambda = v->lumr * col[0] + v->lumg * col[1] + v->lumb * col[2] + 0.001f;
    const float s = v->s;
    const float k = (1.0f / lambda) * s;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* src = v->src + RowStart(v, y);
        unsigned short* d = v->dst + RowStart(v, y);
        for (int x = 0; x < v->width; ++x, src += 3, d += 3)
        {
            const float xc[3] = {src[0] * kInv65535, src[1] * kInv65535, src[2] * kInv65535};
            const float Y = v->lumr * xc[0] + v->lumg * xc[1] + v->lumb * xc[2];
            const float C = k * Y;
            for (int c = 0; c < 3; ++c)
                d[c] = MP::ToSample(xc[c] * (1.0f - s) + col[c] * C);
        }
    }
}

// ---- ColorFilter ----------------------------------------------------------------------------------

// Filter colours of the six sectors: red, yellow, green, cyan, blue, magenta.
constexpr float kSectors[6][3] = {{1.0f, 0.1f, 0.1f}, {1.0f, 1.0f, 0.1f}, {0.1f, 1.0f, 0.1f},
                                  {0.1f, 1.0f, 1.0f}, {0.1f, 0.1f, 1.0f}, {1.0f, 0.1f, 1.0f}};

// Measures how bright the pixel looks through the filter, as the weighted sum t, and scales the
// pixel so that its mean becomes t. The share 1 - q of the result is plain grey of level t.
void MP_Task_calcPixelColorFilterReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float S = v->f[0] + v->f[1] + v->f[2];
    // The weights can add up to 0 or less, because a strong filter makes some of them negative.
    // They are then used without normalising.
    const float n = S > 0.0f ? 1.0f / S : 1.0f;
    const float q = v->keep;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v->src + RowStart(v, y);
        unsigned short* d = v->dst + RowStart(v, y);
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            const float R = s[0], G = s[1], B = s[2];
            float t = (v->f[0] * R + v->f[1] * G + v->f[2] * B) * n;
            if (t > 65535.0f)
                t = 65535.0f;
            // Lower limit for the divisor. A black pixel has t = 0, so u is 0 and the pixel stays
            // black.
            float mu = (R + G + B) * 0.33333f;
            if (mu < 0.001f)
                mu = 0.001f;
            // Pixel 30000, 20000, 10000 has a mean of about 20000; with t = 25000 and q = 1 the
            // gain is about 1.25, giving roughly 37500, 25000, 12500. With q = 0 all three
            // channels become 25000. A negative t is not limited here but ends as 0 in Saturated.
            const float u = t / mu * q;
            const float g = t * (1.0f - q);
            d[0] = Saturated(R * u + g);
            d[1] = Saturated(G * u + g);
            d[2] = Saturated(B * u + g);
        }
    }
}

// ---- OriginalBlend --------------------------------------------------------------------------------

void MP_TaskPre2_calcPixelOriginalBlend(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, v->maskRow);
}

// The source is the unprocessed copy, the destination the image so far, changed in place.
void MP_Task_calcPixelOriginalBlendReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float b = v->b;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* o = v->src + RowStart(v, y);
        unsigned short* d = v->dst + RowStart(v, y);
        for (int x = 0; x < v->width; ++x, o += 3, d += 3)
        {
            // The pixel is copied before it is written, since cur and d are the same memory and
            // all three channels are needed for the mask.
            const float cur[3] = {static_cast<float>(d[0]), static_cast<float>(d[1]),
                                  static_cast<float>(d[2])};
            // The mask follows the luminance of the image so far, not that of the unprocessed
            // copy.
            const float m =
                MP_temp2_table[LevelIndex(v->lumr * cur[0] + v->lumg * cur[1] + v->lumb * cur[2])];
            // At full mask b = 1 restores the unprocessed sample, b = 0 keeps the current one, and
            // a negative b moves away from the unprocessed one. Current 30000, unprocessed 20000
            // and b = -0.5 give 35000.
            for (int c = 0; c < 3; ++c)
                d[c] =
                    Saturated(cur[c] * (1.0f - m) + (static_cast<float>(o[c]) * b + cur[c] * (1.0f - b)) * m);
        }
    }
}
} // namespace

int MP_calcPixelSepia(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                      unsigned, MP_Params* params)
{
    Bind(params, width, src, dst);
    TaskParamsV.maskRow = params->p[0];
    // This pass reads the mask row and nothing else, so it may run before the factors and weights
    // below are stored.
    MP::RunLutSlices(MP_TaskPre1_calcPixelSepia, TaskParams);
    const float r = Raw(params->p[1][2]), g = Raw(params->p[1][3]), b = Raw(params->p[1][4]);
    // Taking out the mean removes the brightness of the toning colour and keeps its tint: 0.9,
    // 0.6, 0.3 has the mean 0.6 and gives the factors 1.3, 1.0, 0.7. An equal triple gives 1 for
    // all channels, a plain grey.
    const float a = (r + g + b) / 3.0f;
    TaskParamsV.t[0] = r - a + 1.0f;
    TaskParamsV.t[1] = g - a + 1.0f;
    TaskParamsV.t[2] = b - a + 1.0f;
    TaskParamsV.q = MP::QWeights(params, 16384.0f);
    MP::RunPacks(MP_Task_calcPixelSepiaReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}

int MP_calcPixelColorTint(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                          unsigned, MP_Params* params)
{
    Bind(params, width, src, dst);
    TaskParamsV.maskRow = params->p[1];
    // Not limited to 0..1. A negative value pushes samples away from white, and Saturated catches
    // what falls below 0.
    TaskParamsV.beta = Raw(params->p[0][0]);
    TaskParamsV.q = MP::QWeights(params, 16384.0f);
    MP::RunLutSlices(MP_TaskPre1_calcPixelColorTint, TaskParams);
    MP::RunPacks(MP_Task_calcPixelColorTintReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}

int MP_calcPixelColorMix(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                         unsigned, MP_Params* params)
{
    Bind(params, width, src, dst);
    TaskParamsV.s = Raw(params->p[0][0]);
    // The colour lies at entries 2 to 4 of its row, as in sepia, but is used as it is, without
    // taking out the mean. There is no mask, so no table pass is needed.
    for (int c = 0; c < 3; ++c)
        TaskParamsV.colour[c] = Raw(params->p[1][2 + c]);
    MP::RunPacks(MP_Task_calcPixelColorMixReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}

int MP_calcPixelColorFilter(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                            unsigned, unsigned, MP_Params* params)
{
    Bind(params, width, src, dst);
    float h = 6.0f * Raw(params->p[0][0]);
    // Raw removes NaN but not infinity, and the product may overflow to it. The remainder of an
    // infinity is NaN, whose cast to int is undefined, so such a hue falls back to red.
    if (!std::isfinite(h))
        h = 0.0f;
    // The truncating remainder keeps trunc(h) mod 6 and the fraction h - floor(h); a hue left of 0
    // counts its sector from the end of the wheel instead of indexing before the table.
    const float hr = std::fmod(h, 6.0f);
    // A slider of 0.25 gives h = 1.5: sector 1 (yellow) and sector 2 (green), mixed half and half
    // to 0.55, 1.0, 0.1. For h = -1.5 the whole part is -1, so k is 5, k2 is 0 and d is 0.5.
    const int whole = static_cast<int>(hr);
    const int k = (whole % 6 + 6) % 6;
    // The whole part lies in -5..5, so the sum before the remainder is 2..12 and the index cannot
    // be negative.
    const int k2 = (whole + 1 + 6) % 6;
    const float d = hr - std::floor(hr);
    const float e = 4.0f * Raw(params->p[1][0]);
    // At e = 0 all weights are 0.5 and the filter sees the plain mean; at e = 1 they are the
    // sector colour. Larger values extrapolate: pure red at e = 4 gives 2.5, -1.1, -1.1, which
    // still adds up to 0.3.
    for (int c = 0; c < 3; ++c)
        TaskParamsV.f[c] = ((1.0f - d) * kSectors[k][c] + d * kSectors[k2][c]) * e + (1.0f - e) * 0.5f;
    TaskParamsV.keep = 1.0f - Raw(params->p[2][0]);
    MP::RunPacks(MP_Task_calcPixelColorFilterReduced, TaskParams, static_cast<int>(height), 4);
    return 0;
}

int MP_calcPixelOriginalBlend(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                              unsigned, unsigned, MP_Params* params)
{
    Bind(params, width, src, dst);
    TaskParamsV.maskRow = params->p[1];
    // Puts the neutral point at the middle of the slider: 0.5 gives 0, 1 gives the unprocessed
    // image and 0 gives -1, a full step away from it.
    TaskParamsV.b = 2.0f * Raw(params->p[0][0]) - 1.0f;
    MP::RunLutSlices(MP_TaskPre2_calcPixelOriginalBlend, TaskParams);
    MP::RunPacks(MP_Task_calcPixelOriginalBlendReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}
