// Tone looks of the artwork family: posterize (a staircase of the luminance scales the colour),
// solarize (the luminance folded back and forth, hue and saturation kept), underwater (red, then green,
// then blue absorbed with depth and with the row), psychedelic (hue turned with the luminance) and pop
// art (the picture repeated in N x N tiles, each with its own hue, posterised).
//
// Posterize, solarize and underwater read and write each pixel once, so they work straight into dest.
// Psychedelic and pop art collect their result in the engine scratch block and copy it at the end (pop
// art reads pixels other than its own); without the block they fail with -1 and dest untouched.
#include "filters/artwork/MP_filter_tonelooks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_interpol.h"

namespace
{
using MP::kInv65535;

// Recolours 16-bit RGB pictures in five ways that share one run pattern. An entry point calls
// Prepare for the sizes, buffers and task pointers, sets the Vars fields its own filter reads,
// builds a lookup table if it needs one, and then runs the row tasks. The tables must be finished
// before the rows read them. TaskParams, TaskParamsV and the MP_temp tables are common to the five
// filters, so calls must not overlap.
TaskFuncParams TaskParams;

// Not reset between runs: fields of another filter keep their old values, so an entry point must
// set each field its task reads.
struct Vars
{
    int W, H;
    float step;         // posterise step
    float k;            // solarize strength
    float depth;        // underwater depth
    float hue;          // psycho: global turn in degrees; pop art: turn in turns
    float sat;          // saturation offset
    float spread;       // psycho colour distance; pop art hue distance between tiles
    int tiles;          // pop art tiles per side
    const float* curve; // psycho mask spline row
    const unsigned short* src;
    // The real destination for posterize, solarize and underwater, but the scratch block for
    // psychedelic and pop art.
    unsigned short* dst;
};
Vars TaskParamsV;

inline const unsigned short* SrcRow(const Vars& v, int y)
{
    return v.src + static_cast<size_t>(y) * static_cast<size_t>(v.W) * 3;
}

inline unsigned short* DstRow(const Vars& v, int y)
{
    return v.dst + static_cast<size_t>(y) * static_cast<size_t>(v.W) * 3;
}

// Brings a hue in degrees into 0..360 as adding or subtracting 360 step by step would (both are exact
// for every hue these filters form); a non-finite hue stays as it is and falls into no sector.
inline float WrapHue(float h)
{
    if (!std::isfinite(h))
        return h;
    // fmod keeps the sign of its input, hence the correction below: 750 becomes 30 and -30 becomes
    // 330. A tiny negative hue can round up to 360 itself, which Sector then rejects.
    h = std::fmod(h, 360.0f);
    if (h < 0.0f)
        h += 360.0f;
    return h;
}

// The sector of a hue sector value (0..5), or -1 for anything else.
inline int Sector(float s)
{
    const float f = std::floor(s);
    // The negated test also catches NaN and infinity, so the cast sees only 0..5.
    if (!(f >= 0.0f && f <= 5.0f))
        return -1;
    return static_cast<int>(f);
}

// Six-sector HSV back to RGB; false for a sector outside 0..5 (the caller keeps its input).
inline bool FromSector(int i, float f, float V, float S, float* r, float* g, float* b)
{
    const float p = V * (1.0f - S), q = V * (1.0f - S * f), t = V * (1.0f - S * (1.0f - f));
    // Leaves r, g and b untouched on failure, which is why callers preload them with the original
    // colour.
    if (i < 0 || i > 5)
        return false;
    float rgb[3];
    MP::SectorRgb(i, V, p, q, t, rgb);
    *r = rgb[0];
    *g = rgb[1];
    *b = rgb[2];
    return true;
}

// ---- posterize --------------------------------------------------------------------------------------

void MP_TaskPre1_calcPixelPosterize(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    MP::PosterizeTableSlice(tp.y_start, tp.y_end, v.step);
}

// Shares the staircase table with posterize, but its step can be coarser, up to 0.5.
void MP_TaskPre1_calcPixelPopart(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    MP::PosterizeTableSlice(tp.y_start, tp.y_end, v.step);
}

void MP_Task_calcPixelPosterizeReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    // Luminance weights as integers where 16384 stands for 1; the shift by 14 undoes that scale.
    // If they sum to 16384, a grey pixel of level 30000 reads entry 30000.
    const MP::LumWeights w = MP::QWeights(static_cast<const MP_Params*>(tp.ptr_c), 16384.0f);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = SrcRow(v, y);
        unsigned short* d = DstRow(v, y);
        for (int x = 0; x < v.W; ++x, s += 3, d += 3)
        {
            // In 64 bits and limited to the table: odd luminance weights (one negative, or summing far
            // above 1) must not read outside it.
            const int64_t sum = static_cast<int64_t>(w.r) * s[0] + static_cast<int64_t>(w.g) * s[1] +
                                static_cast<int64_t>(w.b) * s[2];
            const int64_t index = std::clamp<int64_t>(sum >> 14, 0, 65535);
            // A factor, not a level: all three channels are scaled alike, so their proportions
            // survive the stepping apart from rounding and clamping.
            const float A = MP_temp_table[index];
            const unsigned short r = s[0], g = s[1], b = s[2];
            d[0] = MP::ClampLevel(static_cast<float>(r) * A);
            d[1] = MP::ClampLevel(static_cast<float>(g) * A);
            d[2] = MP::ClampLevel(static_cast<float>(b) * A);
        }
    }
}

// ---- solarize ---------------------------------------------------------------------------------------

void MP_Task_calcPixelColorSolarizeReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const MP_Params* P = static_cast<const MP_Params*>(tp.ptr_c);
    const float lr = P->lumr, lg = P->lumg, lb = P->lumb;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = SrcRow(v, y);
        unsigned short* d = DstRow(v, y);
        for (int x = 0; x < v.W; ++x, s += 3, d += 3)
        {
            float r = s[0] * kInv65535, g = s[1] * kInv65535, b = s[2] * kInv65535;
            const float L = lr * r + lg * g + lb * b;
            // With the slider in 0..1, k is at most 5.999, so for L up to 1 two subtractions of 2
            // bring w below 2.
            float w = L * v.k;
            if (w >= 2.0f)
            {
                w -= 2.0f;
                if (w >= 2.0f)
                    w -= 2.0f;
            }
            // L above 0 means at least one channel is above 0, so the division by m cannot hit
            // zero. Other pixels pass through unchanged.
            if (w > 0.0f && L > 0.0f)
            {
                // Triangle wave over a period of 2: w = 5.5 was reduced to 1.5 and folds to 0.5.
                const float t = w <= 1.0f ? w : 2.0f - w;
                const float n = std::sqrt(r * r + g * g + b * b + 0.001f);
                r /= n;
                g /= n;
                b /= n;
                const float m = std::max(r, std::max(g, b));
                // Makes the largest channel equal to t, with the others in proportion; the earlier
                // division by n cancels out. (0.8, 0.4, 0) with t = 0.5 becomes (0.5, 0.25, 0).
                const float f = t / m;
                r *= f;
                g *= f;
                b *= f;
            }
            d[0] = MP::ToSample(r);
            d[1] = MP::ToSample(g);
            d[2] = MP::ToSample(b);
        }
    }
}

// ---- underwater -------------------------------------------------------------------------------------

// An absorption in 0..1 as Q14; NaN (a depth from a broken preset) absorbs nothing.
inline int Absorption(float a)
{
    if (!(a > 0.0f))
        return 0;
    // The cap keeps the remaining factor at 0 or above; a negative factor would wrap round when
    // stored as an unsigned sample.
    if (a > 1.0f)
        return 16384;
    return static_cast<int>(a * 16384.0f);
}

void MP_Task_calcPixelUnderWaterReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const float H = static_cast<float>(v.H);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        // Effective depth: the slider value plus up to almost 0.2 towards the bottom row.
        const float g = (static_cast<float>(y) / H) * 0.2f + v.depth;
        // Red fades from depth 0, green from 0.25 and blue from 0.5. At g = 0.5 the absorptions
        // are 0.75, 0.375 and 0, leaving factors of 4096, 10240 and 16384: a quarter of the red,
        // five eighths of the green and all of the blue.
        const int kr = 16384 - Absorption(1.5f * g);
        const int kg = 16384 - Absorption((g - 0.25f) * 1.5f);
        const int kb = 16384 - Absorption((g - 0.5f) * 1.5f);
        const unsigned short* s = SrcRow(v, y);
        unsigned short* d = DstRow(v, y);
        for (int x = 0; x < v.W; ++x, s += 3, d += 3)
        {
            const int r = s[0], gg = s[1], b = s[2];
            // The largest product, 65535 * 16384, still fits a 32-bit int, and a factor of 16384
            // returns the sample exactly.
            d[0] = static_cast<unsigned short>((r * kr) >> 14);
            d[1] = static_cast<unsigned short>((gg * kg) >> 14);
            d[2] = static_cast<unsigned short>((b * kb) >> 14);
        }
    }
}

// ---- psychedelic ------------------------------------------------------------------------------------

void MP_TaskPre1_calcPixelPsycho(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    // The blend mask lives in the second table; the first one is the staircase of posterize and
    // pop art.
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, v.curve);
}

void MP_Task_calcPixelPsychoReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const MP_Params* P = static_cast<const MP_Params*>(tp.ptr_c);
    const float lr = P->lumr, lg = P->lumg, lb = P->lumb;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = SrcRow(v, y);
        unsigned short* d = DstRow(v, y);
        for (int x = 0; x < v.W; ++x, s += 3, d += 3)
        {
            const float r = s[0] * kInv65535, g = s[1] * kInv65535, b = s[2] * kInv65535;
            float V = std::max(r, std::max(g, b));
            float delta = V - std::min(r, std::min(g, b));
            // Grey has no spread between its channels. The small substitute avoids 0/0 and gives
            // hue 0 with a slight saturation.
            if (!(delta > 0.0f))
                delta = 0.001f;
            float hue = 0.0f, S = 0.0f; // black: hue, saturation and value 0
            if (V != 0.0f)
            {
                S = delta / V;
                // Exact float comparison works because V is a copy of one of the three channels.
                // On a tie red wins over green and green over blue.
                if (r == V)
                    hue = (g - b) / delta;
                else if (g == V)
                    hue = (b - r) / delta + 2.0f;
                else
                    hue = (r - g) / delta + 4.0f;
                hue *= 60.0f;
                // Only the red case can be negative, when blue exceeds green.
                if (hue < 0.0f)
                    hue += 360.0f;
                V = std::clamp(V, 0.0f, 1.0f);
            }
            const float w = lr * r + lg * g + lb * b;
            // The turn is centred on luminance 0.5, which gets just the global hue. With spread 1
            // and no global turn, w = 0.75 adds 90 degrees, so hue 300 becomes 390 and wraps to
            // 30.
            const float Hn = WrapHue((w - 0.5f) * v.spread * 360.0f + v.hue + hue);
            // An offset of +1 drives every colour to full saturation. Even grey is then tinted,
            // starting from its substitute hue 0.
            const float Sn = std::clamp(S + v.sat, 0.001f, 1.0f);
            // Starts from the original colour, so a hue without a sector leaves the pixel as it
            // was.
            float nr = r, ng = g, nb = b;
            const float h60 = Hn / 60.0f;
            const int i = Sector(h60);
            if (i >= 0)
                FromSector(i, h60 - static_cast<float>(i), V, Sn, &nr, &ng, &nb);
            // The mask is looked up by the original luminance and fades between the old colour (0)
            // and the turned one (1).
            const float k = MP_temp2_table[MP::LowIndex16(w * 65535.0f)];
            d[0] = MP::ToSample(r * (1.0f - k) + nr * k);
            d[1] = MP::ToSample(g * (1.0f - k) + ng * k);
            d[2] = MP::ToSample(b * (1.0f - k) + nb * k);
        }
    }
}

// ---- pop art ----------------------------------------------------------------------------------------

void MP_Task_calcPixelPopartReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const MP_Params* P = static_cast<const MP_Params*>(tp.ptr_c);
    const float lr = P->lumr, lg = P->lumg, lb = P->lumb;
    const int n = v.tiles;
    // Hue step from one tile to the next, in turns. For 3 x 3 tiles and spread 1 it is 0.8 / 9, or
    // 32 degrees: tile 0 is turned by -144 degrees and tile 8 by +112, before the global hue.
    const float perTile = (1.0f / static_cast<float>(n * n)) * v.spread * 0.8f;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        unsigned short* d = DstRow(v, y);
        int Y = y * n;
        int ty = 0;
        // Counts the whole picture heights in Y, which is the tile row. Nine tests are enough
        // because n is at most 10 and y is below H. With H = 100, n = 3 and y = 40, Y is 120, the
        // tile row is 1 and the source row 20.
        for (int k = 1; k <= 9; ++k)
            if (k * v.H <= Y)
                ++ty;
        // An exact multiple of H stops at H rather than 0, so the sampler must accept coordinates
        // up to and including the picture size. The columns below behave the same way.
        while (Y > v.H)
            Y -= v.H;
        for (int x = 0; x < v.W; ++x, d += 3)
        {
            int X = x * n;
            int tx = 0;
            for (int k = 1; k <= 9; ++k)
                if (k * v.W <= X)
                    ++tx;
            while (X > v.W)
                X -= v.W;
            // Numbers the tiles row by row from 0 to n * n - 1, which gives each one its own hue
            // offset.
            const int E = tx + n * ty;
            const MP_float3 c =
                MP_tex2D16intBilinearSeemless(v.W, v.H, v.src, static_cast<float>(X), static_cast<float>(Y));
            const float r = c.x, g = c.y, b = c.z;
            const float M = std::max(r, std::max(g, b));
            float span = M - std::min(r, std::min(g, b));
            if (!(span > 0.0f))
                span = 0.001f;
            float S = 0.0f, H0 = 0.0f, Vv = 0.0f;
            if (M != 0.0f)
            {
                S = span / M;
                float z;
                if (r == M)
                    z = (g - b) / span;
                else if (g == M)
                    z = (b - r) / span + 2.0f;
                else
                    z = (r - g) / span + 4.0f;
                H0 = 60.0f * z;
                if (H0 < 0.0f)
                    H0 += 360.0f;
                Vv = std::clamp(M, 0.0f, 1.0f);
            }
            // perTile and v.hue are in turns and H0 is in degrees, hence the two factors of 360.
            const float Hn = WrapHue((perTile * static_cast<float>(E) - 0.4f) * 360.0f + 360.0f * v.hue + H0);
            const float Sn = std::clamp(S + v.sat, 0.001f, 1.0f);
            const float hs = Hn * 0.016666666f;
            const int i = Sector(hs);
            float nr = r, ng = g, nb = b;
            if (i >= 0)
            {
                const float f = hs - static_cast<float>(i);
                const float Pv = (1.0f - Sn) * Vv, Qv = (1.0f - Sn * f) * Vv,
                            Tv = (1.0f - (1.0f - f) * Sn) * Vv;
                // One channel holds the full value, one the low value Pv, and the third moves
                // between them: Tv rises and Qv falls as f grows. With Vv and Sn at 1 and hs =
                // 0.5, case 0 gives (1, 0.5, 0).
                switch (i)
                {
                case 0:
                    nr = Vv;
                    ng = Tv;
                    nb = Pv;
                    break;
                case 1:
                    nr = Qv;
                    ng = Vv;
                    nb = Pv;
                    break;
                case 2:
                    nr = Pv;
                    ng = Vv;
                    nb = Tv;
                    break;
                case 3:
                    nr = Pv;
                    ng = Qv;
                    nb = Vv;
                    break;
                case 4:
                    nr = Tv;
                    ng = Pv;
                    nb = Vv;
                    break;
                default:
                    nr = Vv;
                    ng = Pv;
                    nb = Qv;
                    break;
                }
            }
            // The staircase factor comes from the sampled colour before its hue was turned, so the
            // steps fall at the same places in each tile.
            const float t = MP_temp_table[MP::LowIndex16((r * lr + g * lg + b * lb) * 65535.0f)];
            d[0] = MP::ToSample(nr * t);
            d[1] = MP::ToSample(ng * t);
            d[2] = MP::ToSample(nb * t);
        }
    }
}

// Sets what the five filters have in common. The caller decides whether dst is the real
// destination or the scratch block, and adds its own fields afterwards, before starting tasks.
void Prepare(unsigned width, unsigned height, const unsigned short* src, unsigned short* dst,
             MP_Params* params)
{
    TaskParamsV.W = static_cast<int>(width);
    TaskParamsV.H = static_cast<int>(height);
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
}

// The collected result into dest, unless a cancel dropped tasks (the block then holds rows of another
// operation).
void CopyUnlessCancelled(unsigned short* dst, const unsigned short* out, size_t bytes)
{
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, out, bytes);
}
} // namespace

namespace MP
{
// Fills entries first..end-1 with the factor that lowers a luminance to its step. Slices write
// separate entries and can run in any order. step must not be 0, because fmod would then give NaN.
void PosterizeTableSlice(int first, int end, float step)
{
    for (int i = std::max(0, first); i < end; ++i)
    {
        // Entry 0 would divide 0 by 0.
        if (i == 0)
        {
            MP_temp_table[0] = 0.0f;
            continue;
        }
        const float x = static_cast<float>(i) * kInv65535;
        // For x = 0.6 and step 0.25 the remainder is 0.1, so the ratio is 0.5 / 0.6 and the factor
        // 0.83. Below the first step the ratio is 0 and just 0.005 is left, which is nearly black.
        MP_temp_table[i] = ((x - std::fmod(x, step)) / x) * 0.99f + 0.005f;
    }
}
} // namespace MP

int MP_calcPixelPosterize(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                          unsigned, MP_Params* params)
{
    Prepare(width, height, src, dst, params);
    // Runs from 0.302 at slider 0 down to 0.005 at slider 1. The added 0.005 keeps the step away
    // from 0, and a higher slider means more, finer steps.
    TaskParamsV.step = (0.3f - 0.3f * params->p[0][0]) * 0.99f + 0.005f;
    MP::RunLutSlices(MP_TaskPre1_calcPixelPosterize, TaskParams);
    MP::RunPacks(MP_Task_calcPixelPosterizeReduced, TaskParams, static_cast<int>(height), 4);
    return 0;
}

int MP_calcPixelColorSolarize(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                              unsigned, unsigned, MP_Params* params)
{
    Prepare(width, height, src, dst, params);
    // At slider 0 the factor stays just under 1, so luminances up to 1 are not folded; at slider 1
    // they pass through almost three full folds.
    TaskParamsV.k = 5.0f * params->p[0][0] + 0.999f;
    MP::RunPacks(MP_Task_calcPixelColorSolarizeReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}

int MP_calcPixelUnderWater(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                           unsigned, unsigned, MP_Params* params)
{
    Prepare(width, height, src, dst, params);
    // Taken unlimited from the preset; Absorption deals with NaN and out-of-range results.
    TaskParamsV.depth = params->p[0][0];
    MP::RunPacks(MP_Task_calcPixelUnderWaterReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}

int MP_calcPixelPsycho(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                       unsigned, MP_Params* params)
{
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 6;
    unsigned short* out = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    if (!out)
        return -1;
    // The tasks write to out, not dst, so a cancelled run can leave the destination alone.
    Prepare(width, height, src, out, params);
    TaskParamsV.hue = (params->p[0][0] - 0.5f) * 360.0f;
    TaskParamsV.sat = 2.0f * params->p[1][0] - 1.0f;
    // Up to ten full turns of hue between black and white.
    TaskParamsV.spread = 10.0f * params->p[2][0];
    // Points into params, which must stay valid until the table has been built.
    TaskParamsV.curve = params->p[3];
    MP::RunLutSlices(MP_TaskPre1_calcPixelPsycho, TaskParams);
    MP::RunPacks(MP_Task_calcPixelPsychoReduced, TaskParams, static_cast<int>(height), 8);
    CopyUnlessCancelled(dst, out, bytes);
    return 0;
}

int MP_calcPixelPopart(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                       unsigned, MP_Params* params)
{
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 6;
    unsigned short* out = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    if (!out)
        return -1;
    Prepare(width, height, src, out, params);
    // The tile count comes from a slider: limited to 0..1 so it stays 1..10.
    TaskParamsV.tiles = static_cast<int>(MP::SliderRow(params, 0) * 9.01f + 1.0f);
    // In turns, -0.5..0.5 for a slider in 0..1, unlike the degrees used for the psychedelic
    // filter.
    TaskParamsV.hue = params->p[1][0] - 0.5f;
    TaskParamsV.sat = 2.0f * params->p[2][0] - 1.0f;
    TaskParamsV.spread = 1.0f + 10.0f * params->p[3][0];
    TaskParamsV.step = (-0.5f * params->p[4][0] + 0.5f) * 0.99f + 0.005f;
    MP::RunLutSlices(MP_TaskPre1_calcPixelPopart, TaskParams);
    MP::RunPacks(MP_Task_calcPixelPopartReduced, TaskParams, static_cast<int>(height), 8);
    CopyUnlessCancelled(dst, out, bytes);
    // Also returned after a cancel, so 0 does not prove that dst was written.
    return 0;
}
