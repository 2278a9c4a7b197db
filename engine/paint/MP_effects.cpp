// The masked effects run: the region of the source is copied into the result, then each active slot
// changes the result in place, weighted by its painted mask, in a fixed order of standard effects,
// then the texture overlays and the composite pictures (MP_overlays.cpp).
//
// Weights: w14 = (int)(16384 x intensity); for a mask value m the integer effects use the 14-bit
// weight w = (m x w14) >> 16, the float effects a = ((m x w14) >> 14) / 65535. A mask value of 0 leaves
// the pixel untouched.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "MP_calc.h"
#include "paint/MP_paint.h"
#include "paint/MP_paintwork.h"
#include "runtime/MP_enginelock.h"
#include "runtime/kernelthreads.h"
#include "sampling/MP_blur.h"

using MP::paint::kInv;
using MP::paint::StoreUnit;

namespace
{
// One shared record carries the arguments of each task in the file. Every set-up writes just the
// fields its own task needs, so the others keep what an earlier step left there; a new task must
// have each field it reads assigned in its set-up.
struct EffectVars
{
    // Image size in pixels. Pictures are addressed as (row * iw + col) * 3 samples and
    // single-channel maps as row * iw + col, both with full image rows even when a small region is
    // processed.
    int iw = 0, ih = 0;
    // x1 is exclusive. The row range is not stored here; it reaches the task as y_start and y_end
    // of its slice.
    int x0 = 0, x1 = 0; // columns of the region (or of a map)
    // Image column to mask column and, in ymap, image row to mask row, so the mask may have
    // another size than the image. They are borrowed from the caller for the duration of the call.
    const int* xmap = nullptr;
    const int* ymap = nullptr;
    const unsigned short* mask = nullptr;
    int mw = 0;
    bool identity = false; // xmap[col] == col over the region: the mask row is read straight
    int w14 = 0;
    unsigned short* result = nullptr;
    const unsigned short* in = nullptr; // what the integer effects read: the result, or the source when
                                        // they also make the run's copy of the region
    const unsigned short* source = nullptr;
    const unsigned short* hdr = nullptr;
    const unsigned short* work = nullptr; // blurred copy or luminance map read by the effect
    unsigned short* map = nullptr;        // map written by a map task
    unsigned short* temp = nullptr;       // edge-preserving smoothing: the pass's output (rect layout)
    int tx0 = 0, ty0 = 0, tw = 0;         // its rectangle
};
// Both objects are shared by all effects and maps, so a driver holds the engine lock from filling
// them until its slices are done. Drivers call each other with the lock held, which needs a lock
// that the same thread can take again.
TaskFuncParams TaskParams;
EffectVars TaskParamsV;

// Set by the run around the first integer effect when the region of the source has not been copied
// into a separate result yet: the effect reads the source and writes the result, which is the copy
// and the effect in one sweep. g_fusedRan tells the run that the effect did cover the region.
bool g_fuseCopy = false;
bool g_fusedRan = false;

inline const EffectVars& Vars(const TaskFuncParams& tp)
{
    return *static_cast<const EffectVars*>(tp.vars);
}

inline float Unit(int c)
{
    return static_cast<float>(c) * kInv;
}

// Takes an int because the sums of the integer effects can go below 0 or above 65535; a plain cast
// to unsigned short would wrap them to the opposite end of the range.
inline int ClampSample(int v)
{
    return v < 0 ? 0 : (v > 65535 ? 65535 : v);
}

// Calls f(pixel index, mask value, row, column) for every region pixel of the task's rows whose mask
// value is not 0.
template <class F> inline void ForMasked(const TaskFuncParams& tp, F&& f)
{
    // Mask values are tested before the intensity is applied. A small value can still give a
    // weight of 0, for example m = 1 with w14 = 8192, and the pixel then still goes through f.
    const EffectVars& v = Vars(tp);
    for (int row = tp.y_start; row < tp.y_end; ++row)
    {
        const unsigned short* mrow = v.mask + static_cast<size_t>(v.ymap[row]) * v.mw;
        const size_t base = static_cast<size_t>(row) * v.iw;
        for (int col = v.x0; col < v.x1; ++col)
        {
            const int m = mrow[v.xmap[col]];
            if (m != 0)
                f(base + col, m, row, col);
        }
    }
}

// The integer effects: rule(in pixel, out pixel, w, pixel index) for every pixel of the task's rows. A
// weight of 0 gives every rule its input back unchanged, so the loop needs no test for it (and covers
// every region pixel, which a fused copy relies on).
template <class Rule> inline void ForWeighted(const TaskFuncParams& tp, Rule&& rule)
{
    // With m = 65535 and w14 = 16384 the product is 1073725440, which fits an int, and w becomes
    // 16383. The weight thus never reaches 16384, so 16384 - w stays positive in the rules. In and
    // out may be the same pixel: a rule must read what it needs from all channels before it writes
    // the first.
    const EffectVars& v = Vars(tp);
    const int w14 = v.w14;
    for (int row = tp.y_start; row < tp.y_end; ++row)
    {
        const unsigned short* mrow = v.mask + static_cast<size_t>(v.ymap[row]) * v.mw;
        const size_t base = static_cast<size_t>(row) * v.iw;
        if (v.identity)
        {
            for (int col = v.x0; col < v.x1; ++col)
                rule(v.in + (base + col) * 3, v.result + (base + col) * 3,
                     (static_cast<int>(mrow[col]) * w14) >> 16, base + col);
        }
        else
        {
            for (int col = v.x0; col < v.x1; ++col)
                rule(v.in + (base + col) * 3, v.result + (base + col) * 3,
                     (static_cast<int>(mrow[v.xmap[col]]) * w14) >> 16, base + col);
        }
    }
}

// The float weight a of a mask value.
inline float FloatWeight(int m, int w14)
{
    // Unlike the 14-bit weight this one reaches exactly 1: 65535 * 16384 >> 14 is 65535. Half a
    // mask at half intensity gives 32768 * 8192 >> 14 = 16384, so about 0.25.
    return static_cast<float>((m * w14) >> 14) / 65535.0f;
}

// ---- tasks of the standard effects ------------------------------------------------------------------

// ((16384 - w) x c + w x t) >> 14 for every channel c of the task's rows towards the picture `towards`.
// Where the mask lines up with the image the weights of a stretch of pixels are spread over their
// samples first, so the blend itself is one plain loop over samples. Only where w > 0: a weight of 0
// gives c back unchanged.
void BlendTowards(const TaskFuncParams& tp, const unsigned short* towards)
{
    // With w = 8192, a sample of 10000 and a target of 30000 the result is 20000. The two weights
    // add up to 16384, so the sum is at most 16384 * 65535 and fits 32 bits, and the result lies
    // between the two samples without a clamp.
    const EffectVars& v = Vars(tp);
    if (!v.identity)
    {
        ForWeighted(tp, [&](const unsigned short* p, unsigned short* o, int w, size_t i) {
            const unsigned short* t = towards + i * 3;
            for (int ch = 0; ch < 3; ++ch)
                o[ch] = static_cast<unsigned short>(((16384 - w) * p[ch] + w * t[ch]) >> 14);
        });
        return;
    }
    // Weights and samples are 16-bit: the products widen from 16 to 32 bits, which vectorises
    // without 32-bit multiplies.
    constexpr int kStretch = 256;
    // Holds each pixel's weight three times, once per channel, so the sample loop can index
    // weights and samples alike. The fixed size keeps it on the stack of the slice.
    uint16_t w3[kStretch * 3];
    for (int row = tp.y_start; row < tp.y_end; ++row)
    {
        const unsigned short* mrow = v.mask + static_cast<size_t>(v.ymap[row]) * v.mw;
        const size_t base = static_cast<size_t>(row) * v.iw;
        for (int col = v.x0; col < v.x1; col += kStretch)
        {
            // The last stretch is shorter when the width is no multiple of 256: a region of 600
            // columns runs as 256, 256 and 88.
            const int n = std::min(kStretch, v.x1 - col);
            for (int k = 0; k < n; ++k)
                w3[3 * k] = w3[3 * k + 1] = w3[3 * k + 2] =
                    static_cast<uint16_t>((static_cast<int>(mrow[col + k]) * v.w14) >> 16);
            const unsigned short* p = v.in + (base + col) * 3;
            unsigned short* o = v.result + (base + col) * 3;
            const unsigned short* t = towards + (base + col) * 3;
            for (int k = 0; k < 3 * n; ++k)
            {
                const uint16_t w = w3[k];
                const uint16_t keep = static_cast<uint16_t>(16384 - w);
                o[k] = static_cast<unsigned short>(
                    (static_cast<uint32_t>(keep) * p[k] + static_cast<uint32_t>(w) * t[k]) >> 14);
            }
        }
    }
}

// The target is the blurred copy of the source that the blur driver has put into work, with three
// samples per pixel. Effects already applied to the result are therefore faded out towards the
// source, not blurred themselves.
void BlurTask(TaskFuncParams tp)
{
    BlendTowards(tp, Vars(tp).work);
}

// Needs no preparation: the target is the HDR picture, which has the same size and layout as the
// result.
void OriginalBlendTask(TaskFuncParams tp)
{
    BlendTowards(tp, Vars(tp).hdr);
}

void ColorIntensityTask(TaskFuncParams tp)
{
    // Pushes each channel away from the pixel's mean by up to almost twice its distance. For
    // (30000, 20000, 10000) and w = 8192 the mean is 20000, the first channel gains 2 * 5000 and
    // the last loses as much, giving (40000, 20000, 0). Grey pixels have no distance and stay as
    // they are.
    ForWeighted(tp, [](const unsigned short* p, unsigned short* o, int w, size_t) {
        // Taken before the loop because p and o are the same pixel when the effect works in place;
        // computed inside, it would mix in channels that are already changed.
        const int avg = (p[0] + p[1] + p[2]) / 3;
        for (int ch = 0; ch < 3; ++ch)
            o[ch] = static_cast<unsigned short>(ClampSample(p[ch] + 2 * ((w * (p[ch] - avg)) >> 14)));
    });
}

void ColorIntensityNegTask(TaskFuncParams tp)
{
    // Pulls the channels towards their mean, to nearly grey at w = 16383. The result lies between
    // the mean and the old value, so no clamp is needed.
    ForWeighted(tp, [](const unsigned short* p, unsigned short* o, int w, size_t) {
        const int avg = (p[0] + p[1] + p[2]) / 3;
        for (int ch = 0; ch < 3; ++ch)
            o[ch] = static_cast<unsigned short>((avg * w + p[ch] * (16384 - w)) >> 14);
    });
}

void ContrastTask(TaskFuncParams tp)
{
    // Scales the distance from the middle value 32767 by 1 + w / 16384. At w = 8192 a sample of
    // 40000 is 7233 above the middle, which becomes 10849, so 43616 is stored. The largest
    // product, 32768 * 32767, still fits an int; a larger gain would need a wider type.
    ForWeighted(tp, [](const unsigned short* p, unsigned short* o, int w, size_t) {
        for (int ch = 0; ch < 3; ++ch)
            o[ch] = static_cast<unsigned short>(ClampSample((((p[ch] - 32767) * (16384 + w)) >> 14) + 32767));
    });
}

void ContrastNegTask(TaskFuncParams tp)
{
    // The same step with a factor of 1 - w / 16384: 40000 at w = 8192 becomes 32767 + 3616 =
    // 36383. A high weight flattens the picture to middle grey.
    ForWeighted(tp, [](const unsigned short* p, unsigned short* o, int w, size_t) {
        for (int ch = 0; ch < 3; ++ch)
            o[ch] = static_cast<unsigned short>(ClampSample((((p[ch] - 32767) * (16384 - w)) >> 14) + 32767));
    });
}

void ExposeTask(TaskFuncParams tp)
{
    const EffectVars& v = Vars(tp);
    ForMasked(tp, [&](size_t i, int m, int, int) {
        const float a = FloatWeight(m, v.w14);
        unsigned short* p = v.result + i * 3;
        for (int ch = 0; ch < 3; ++ch)
        {
            const float c = Unit(p[ch]);
            // The curve comes from a lookup table. The 0.001 offset keeps the index away from the
            // start of the table: a black sample reads entry 65, not entry 0.
            const float q = MP_qurt_table[static_cast<int>((0.999f * c + 0.001f) * 65535.0f)];
            p[ch] = StoreUnit(a * q + c * (1.0f - a));
        }
    });
}

void ExposeNegTask(TaskFuncParams tp)
{
    const EffectVars& v = Vars(tp);
    ForMasked(tp, [&](size_t i, int m, int, int) {
        const float a = FloatWeight(m, v.w14);
        unsigned short* p = v.result + i * 3;
        for (int ch = 0; ch < 3; ++ch)
        {
            const float c = Unit(p[ch]);
            // The darkening curve is the fourth power of 0.999 * c: 0.5 becomes about 0.062 at
            // full weight and about 0.281 at a = 0.5, where half of the old value is kept.
            const float t = 0.999f * c;
            p[ch] = StoreUnit(a * (t * t * t * t) + c * (1.0f - a));
        }
    });
}

// Details and their negative: the pixel's luminance against the blurred luminance around it.
template <bool Neg> void DetailsTask(TaskFuncParams tp)
{
    // Compares each pixel's brightness with its blurred surroundings in work and turns the ratio
    // into one gain for all three channels. The map was made from the result before this task
    // writes to it, so pixels changed earlier in the sweep do not influence later ones.
    const EffectVars& v = Vars(tp);
    ForMasked(tp, [&](size_t i, int m, int, int) {
        const float a = FloatWeight(m, v.w14);
        unsigned short* px = v.result + i * 3;
        // The floor of one kInv per channel keeps L above 0, so a black pixel still has a defined
        // ratio to its surroundings.
        const float r = std::max(Unit(px[0]), kInv);
        const float g = std::max(Unit(px[1]), kInv);
        const float b = std::max(Unit(px[2]), kInv);
        const float L = (r + g + b) * (Neg ? 0.333333f : 0.33333f);
        // L * p is the ratio of the pixel to its surroundings. The added 0.001 prevents a division
        // by zero where the blurred map is black and limits p to 1000.
        const float p = 1.0f / (static_cast<float>(v.work[i]) / 65535.0f + 0.001f);
        float t, u, bell;
        if (Neg)
        {
            // Here a pixel brighter than its surroundings gets a gain below 1, which evens out
            // local differences. For a ratio of 1.2 and a = 1, t is 0.8 and u is (2 - 0.96) * 0.8
            // = 0.832; for a ratio of 1 both are 1.
            t = (1.0f + a) - L * p * a;
            u = ((1.0f + a) - t * L * p * a) * t;
        }
        else
        {
            // A pixel brighter than its surroundings gets a gain above 1 and a darker one a gain
            // below 1. The ratio enters more than once: for 1.2 and a = 1, t is 1.2 and u is 1.2 *
            // 1.2 * 1.2 = 1.728. At a = 0 both are 1.
            t = L * p * a + (1.0f - a);
            u = (L * t * p * a + (1.0f - a)) * t;
        }
        // vv shrinks as the gain moves the luminance further, and s then leans back towards 1.
        // Strong changes are damped this way, which limits halos at hard edges.
        const float vv = 1.0f - std::fabs(L - std::min(1.0f, u * L));
        const float s = (1.0f - vv) + vv * u;
        // The bell is 1 at L = 0.5 and drops to 0 at black and white, where the gain fades out. It
        // falls linearly for the negative effect and as a parabola for the other: L = 0.25 gives
        // 0.5 and 0.75.
        if (Neg)
            bell = 1.0f - 2.0f * std::fabs(0.5f - L);
        else
            bell = 1.0f - 4.0f * ((0.5f - L) * (0.5f - L));
        const float f = (1.0f - bell) + bell * s;
        // The gain is applied and clipped per channel only to find the brightness that can be
        // reached; q is that brightness relative to the old one. Multiplying all channels by the
        // same q keeps their proportions, where clipping them one by one would shift the colour.
        const float q = (MP_clamp(r * f, 0.0f, 1.0f) + MP_clamp(g * f, 0.0f, 1.0f) + MP_clamp(b * f, 0.0f, 1.0f)) *
                        0.33333f / (L + 0.001f);
        px[0] = StoreUnit(r * q);
        px[1] = StoreUnit(g * q);
        px[2] = StoreUnit(b * q);
    });
}

// Scales each pixel by where its luminance lies between the darkest and brightest of its 3 x 3
// neighbourhood. Neighbours come from the separate map in work, never from the result, which other
// rows and slices are changing at the same time.
void SharpenTask(TaskFuncParams tp)
{
    const EffectVars& v = Vars(tp);
    ForMasked(tp, [&](size_t i, int m, int row, int col) {
        const float a = FloatWeight(m, v.w14);
        const int l = v.work[i];
        int hi = l, lo = l;
        for (int dy = -1; dy <= 1; ++dy)
        {
            // Rows and columns past the image border are clamped to the border pixel, so the
            // window has nine entries everywhere.
            const size_t r = static_cast<size_t>(std::min(v.ih - 1, std::max(0, row + dy))) * v.iw;
            for (int dx = -1; dx <= 1; ++dx)
            {
                const int n = v.work[r + std::min(v.iw - 1, std::max(0, col + dx))];
                hi = std::max(hi, n);
                lo = std::min(lo, n);
            }
        }
        // A flat neighbourhood keeps this factor of 1 and skips the formula below.
        float factor = 1.0f;
        const int d = hi - lo;
        if (d != 0)
        {
            // Strength grows with the local contrast and is capped at 1.5, which is reached at a
            // difference of about 3277. Below the cap base is 1 - s, so weak differences such as
            // noise are changed little.
            float s = static_cast<float>(d) * 0.00045777066f;
            float base;
            if (s > 1.5f)
            {
                s = 1.5f;
                base = -0.5f;
            }
            else
            {
                base = 1.0f - s;
            }
            const float lhat = static_cast<float>(l) / 65535.0f;
            // With lo = 20000 and hi = 40000, s is 1.5 and base -0.5: a pixel at 40000 gets g of
            // about 1.22 and one at 20000 about 0.65, so bright pixels rise and dark ones fall.
            // Halving lo and hi and adding 32768 keeps the divisor well above 0 as long as l is
            // not 0.
            const float g = base + static_cast<float>(l - (lo >> 1)) /
                                       (static_cast<float>(((hi >> 1) + 32768) - (lo >> 1)) * lhat) * s;
            factor = 1.0f - a + g * a;
        }
        unsigned short* p = v.result + i * 3;
        // A black pixel (map value 0) next to brighter ones makes the factor 0 / 0: StoreUnit keeps it
        // black.
        for (int ch = 0; ch < 3; ++ch)
            p[ch] = StoreUnit(Unit(p[ch]) * factor);
    });
}

// Converts the pixel to hue, saturation and value, turns the hue and converts back. The weight
// sets the angle and is no mix with the old colour: a = 0.5 turns pure red by 180 degrees into
// cyan, and a = 1 is a full turn that ends at the starting hue.
void ColorShiftTask(TaskFuncParams tp)
{
    const EffectVars& v = Vars(tp);
    ForMasked(tp, [&](size_t i, int m, int, int) {
        const float a = FloatWeight(m, v.w14);
        unsigned short* p = v.result + i * 3;
        const float r = Unit(p[0]);
        const float g = Unit(p[1]);
        const float b = Unit(p[2]);
        float V = std::max(std::max(r, g), b);
        float d = V - std::min(std::min(r, g), b);
        if (d <= 0.0f)
            d = 0.001f;
        float h = 0.0f, S = 0.001f;
        if (V != 0.0f)
        {
            // The largest channel picks the third of the colour circle and the difference of the
            // other two the place within it. Where red is largest and blue exceeds green the angle
            // is negative and is moved up by 360 below.
            if (r == V)
                h = 60.0f * (g - b) / d;
            else if (g == V)
                h = 60.0f * ((b - r) / d + 2.0f);
            else
                h = 60.0f * ((r - g) / d + 4.0f);
            if (h < 0.0f)
                h += 360.0f;
            S = MP_clamp(d / V, 0.001f, 1.0f);
            V = MP_clamp(V, 0.0f, 1.0f);
        }
        else
        {
            V = 0.0f;
        }
        // The hue is in 0 to 360 here and gains at most 360, so a single subtraction is enough to
        // bring it back into range.
        h += 360.0f * a;
        if (h < 0.0f)
            h += 360.0f;
        if (h >= 360.0f)
            h -= 360.0f;
        const float sector = std::floor(h / 60.0f);
        const float f = h / 60.0f - sector;
        const float pp = V * (1.0f - S);
        const float q = V * (1.0f - S * f);
        const float t = V * (1.0f - S * (1.0f - f));
        float o[3];
        // The sector, 0 to 5, tells which channel holds the maximum V, which the minimum pp and
        // which lies on the ramp between them: q falls through its sector and t rises. The clamp
        // guards the switch against rounding at the ends.
        switch (std::min(5, std::max(0, static_cast<int>(sector))))
        {
        case 0: o[0] = V, o[1] = t, o[2] = pp; break;
        case 1: o[0] = q, o[1] = V, o[2] = pp; break;
        case 2: o[0] = pp, o[1] = V, o[2] = t; break;
        case 3: o[0] = pp, o[1] = q, o[2] = V; break;
        case 4: o[0] = t, o[1] = pp, o[2] = V; break;
        default: o[0] = V, o[1] = pp, o[2] = q; break;
        }
        for (int ch = 0; ch < 3; ++ch)
            p[ch] = StoreUnit(o[ch]);
    });
}

// Gives the pixel the colour of the HDR picture while keeping its own brightness. A result of
// (20000, 20000, 20000) over an HDR pixel of (30000, 20000, 10000) becomes about (25000, 20000,
// 15000) at half weight.
void OriginalColorTask(TaskFuncParams tp)
{
    const EffectVars& v = Vars(tp);
    ForMasked(tp, [&](size_t i, int m, int, int) {
        const int w = (m * v.w14) >> 16;
        if (w <= 0)
            return;
        unsigned short* p = v.result + i * 3;
        const unsigned short* u = v.hdr + i * 3;
        // Brings the 14-bit weight back to a fraction. The largest w, 16383, gives 65532 / 65535,
        // just under 1.
        const float e = static_cast<float>(w << 2) / 65535.0f;
        // The ratio of the channel sums scales the HDR colour to the brightness of the result. The
        // 0.001 in both sums makes the ratio 1 when both pixels are black and avoids a division by
        // zero when only the HDR pixel is.
        const float f = (static_cast<float>(p[0] + p[1] + p[2]) + 0.001f) /
                        (static_cast<float>(u[0] + u[1] + u[2]) + 0.001f) * e;
        for (int ch = 0; ch < 3; ++ch)
        {
            // A saturated HDR colour scaled up to a bright pixel can exceed the sample range in
            // one channel, hence the upper limit; all terms are positive, so no lower one is
            // needed.
            const float x = static_cast<float>(u[ch]) * f + static_cast<float>(p[ch]) * (1.0f - e);
            p[ch] = static_cast<unsigned short>(x > 65535.0f ? 65535 : static_cast<int>(x));
        }
    });
}

// ---- maps -----------------------------------------------------------------------------------------------

void LuminanceMapTask(TaskFuncParams tp)
{
    // Reads the result, so the map reflects every effect applied up to this moment and has to be
    // rebuilt for each effect that uses it.
    const EffectVars& v = Vars(tp);
    for (int row = tp.y_start; row < tp.y_end; ++row)
    {
        const size_t base = static_cast<size_t>(row) * v.iw;
        for (int col = v.x0; col < v.x1; ++col)
        {
            const unsigned short* p = v.result + (base + col) * 3;
            // 5461 / 16384 stands in for a division by 3 and falls slightly short: white gives
            // 65531, not 65535. The largest product, 196605 * 5461, still fits an int.
            v.map[base + col] = static_cast<unsigned short>(((p[0] + p[1] + p[2]) * 5461) >> 14);
        }
    }
}

void SignedLuminanceMapTask(TaskFuncParams tp)
{
    const EffectVars& v = Vars(tp);
    for (int row = tp.y_start; row < tp.y_end; ++row)
    {
        const size_t base = static_cast<size_t>(row) * v.iw;
        for (int col = v.x0; col < v.x1; ++col)
        {
            const unsigned short* p = v.hdr + (base + col) * 3;
            // Half the mean of the channels, at most 32767, so each value also fits a signed
            // 16-bit number. The input is the HDR picture and not the result.
            v.map[base + col] = static_cast<unsigned short>((p[0] + p[1] + p[2]) / 6);
        }
    }
}

void GradientTask(TaskFuncParams tp)
{
    const EffectVars& v = Vars(tp);
    // The map buffer must hold 3 * iw * ih values: the luminance in the first third, then a
    // horizontal and a vertical slope per pixel. Input and output do not overlap, so slices can
    // read each other's border rows.
    unsigned short* grad = v.map + static_cast<size_t>(v.iw) * v.ih;
    for (int row = tp.y_start; row < tp.y_end; ++row)
    {
        const size_t up = static_cast<size_t>(std::max(0, row - 1)) * v.iw;
        const size_t mid = static_cast<size_t>(row) * v.iw;
        const size_t down = static_cast<size_t>(std::min(v.ih - 1, row + 1)) * v.iw;
        for (int col = v.x0; col < v.x1; ++col)
        {
            const int left = std::max(0, col - 1);
            const int right = std::min(v.iw - 1, col + 1);
            // Sum of the three pixels on the right minus the three on the left, divided by 16. If
            // the right column is 16000 brighter than the left, the slope is 48000 >> 4 = 3000.
            const int gx = ((v.map[up + right] + v.map[mid + right] + v.map[down + right]) -
                            (v.map[up + left] + v.map[mid + left] + v.map[down + left])) >>
                           4;
            const int gy = ((v.map[down + left] + v.map[down + col] + v.map[down + right]) -
                            (v.map[up + left] + v.map[up + col] + v.map[up + right])) >>
                           4;
            // The offset stores a signed slope in an unsigned value: 32768 means flat. Slopes lie
            // between -12288 and 12287, so the stored range is 20480 to 45055 and cannot wrap.
            grad[(mid + col) * 2] = static_cast<unsigned short>(gx + 32768);
            grad[(mid + col) * 2 + 1] = static_cast<unsigned short>(gy + 32768);
        }
    }
}

// Averages the 3 x 3 neighbourhood, giving a neighbour less weight the more it differs from the
// centre: an equal one counts 1, one that is half the range away about 0.5. Edges blur less than
// flat areas. The output goes to temp so that all pixels of a pass read the same input.
void SmoothMapTask(TaskFuncParams tp)
{
    const EffectVars& v = Vars(tp);
    for (int row = tp.y_start; row < tp.y_end; ++row)
    {
        for (int col = v.x0; col < v.x1; ++col)
        {
            const float c = v.map[static_cast<size_t>(row) * v.iw + col];
            float sw = 1.0f, s = c;
            for (int dy = -1; dy <= 1; ++dy)
            {
                const size_t r = static_cast<size_t>(std::min(v.ih - 1, std::max(0, row + dy))) * v.iw;
                for (int dx = -1; dx <= 1; ++dx)
                {
                    if (dx == 0 && dy == 0)
                        continue;
                    const float n = v.map[r + std::min(v.iw - 1, std::max(0, col + dx))];
                    const float w = 1.0f - std::fabs(n - c) / 65535.0f;
                    sw += w;
                    s += w * n;
                }
            }
            if (sw <= 0.0f)
                sw = 1.0f;
            v.temp[static_cast<size_t>(row - v.ty0) * v.tw + (col - v.tx0)] = static_cast<unsigned short>(s / sw);
        }
    }
}

// Copies just the region's columns of each row; the result outside the region keeps what it held
// before the run.
void CopyRegionTask(TaskFuncParams tp)
{
    const EffectVars& v = Vars(tp);
    for (int row = tp.y_start; row < tp.y_end; ++row)
    {
        const size_t at = (static_cast<size_t>(row) * v.iw + v.x0) * 3;
        std::memcpy(v.result + at, v.source + at, static_cast<size_t>(v.x1 - v.x0) * 3 * sizeof(unsigned short));
    }
}

// Copies whole rows, whatever the region's columns, because the blur that follows works on full
// image width. The target in v.map needs three samples per pixel.
void CopyRowsTask(TaskFuncParams tp)
{
    const EffectVars& v = Vars(tp);
    const size_t first = static_cast<size_t>(tp.y_start) * v.iw * 3;
    const size_t end = static_cast<size_t>(tp.y_end) * v.iw * 3;
    std::memcpy(v.map + first, v.source + first, (end - first) * sizeof(unsigned short));
}

// ---- driver set-up ----------------------------------------------------------------------------------------

// The region clamped to the image; false when it is empty.
bool ClampRegion(const MP_SP_DATA* d, int* x0, int* y0, int* x1, int* y1)
{
    *x0 = std::max(0, *x0);
    *y0 = std::max(0, *y0);
    *x1 = std::min(d->iImageWidth, *x1);
    *y1 = std::min(d->iImageHeight, *y1);
    // The clamped values have been written back even when the answer is false; callers go on with
    // them only when it is true.
    return *x0 < *x1 && *y0 < *y1;
}

bool ImagesUsable(const MP_SP_DATA* d)
{
    return d && d->pSourceImage && d->pHDRImage && d->pResultImage && d->iImageWidth >= 1 &&
           d->iImageHeight >= 1;
}

// Fills the record of a standard effect; false when the driver has nothing to do.
bool StandardSetup(MP_SP_DATA* d, int slot, int* x0, int* y0, int* x1, int* y1, const int* xmap,
                   const int* ymap)
{
    // Tests everything a driver depends on before the shared record is touched, so a rejected call
    // leaves the record as it was.
    if (!ImagesUsable(d) || slot < 0 || slot >= MP_SP_STANDARD_SLOTS || !d->apStandardMask[slot] || !xmap ||
        !ymap || d->iMaskWidth < 1 || d->iMaskHeight < 1)
        return false;
    const float intensity = MP::paint::Fraction(d->afStandardIntensity[slot]);
    // Written as a negated comparison so that a NaN intensity is turned away as well.
    if (!(intensity > 0.0f) || !ClampRegion(d, x0, y0, x1, y1))
        return false;
    EffectVars& v = TaskParamsV;
    v.iw = d->iImageWidth;
    v.ih = d->iImageHeight;
    v.x0 = *x0;
    v.x1 = *x1;
    v.xmap = xmap;
    v.ymap = ymap;
    v.mask = d->apStandardMask[slot];
    v.mw = d->iMaskWidth;
    // Decided from the table itself over the region's columns, not from the image and mask widths.
    // Rows do not matter here, since both paths look up the mask row through ymap.
    v.identity = true;
    for (int col = *x0; col < *x1 && v.identity; ++col)
        v.identity = xmap[col] == col;
    // An intensity of 0.5 gives 8192. Values under 1 / 16384 truncate to 0, and the effect then
    // runs without a visible weight.
    v.w14 = static_cast<int>(16384.0f * intensity);
    v.result = d->pResultImage;
    v.in = g_fuseCopy ? d->pSourceImage : d->pResultImage;
    v.source = d->pSourceImage;
    v.hdr = d->pHDRImage;
    TaskParams.vars = &v;
    return true;
}

// Fills the record again even if the driver did so before, because map tasks run in between
// replace x0, x1 and map with those of their widened area. The region must be passed unwidened.
void RunStandard(TaskFunc task, MP_SP_DATA* d, int slot, int x0, int y0, int x1, int y1, const int* xmap,
                 const int* ymap, const unsigned short* work = nullptr)
{
    MP::EngineLock lock;
    if (!StandardSetup(d, slot, &x0, &y0, &x1, &y1, xmap, ymap))
        return;
    // Assigned after the set-up, which does not touch work; effects without a helper picture get
    // null here and must not read it.
    TaskParamsV.work = work;
    MP::paint::RunSlices(task, TaskParams, y0, y1);
    // Reached only when the slices have run, so an early return above leaves the flag false and
    // the run makes the copy itself.
    g_fusedRan = g_fuseCopy;
}

// Rows [first, end) of the map band that a blur of reach `margin` around rows y0 .. y1 - 1 needs.
inline void Band(int ih, int y0, int y1, int margin, int* first, int* end)
{
    *first = std::max(0, y0 - margin);
    *end = std::min(ih, y1 + margin);
}

// Runs a map task over the region widened by margin.
void RunMap(TaskFunc task, MP_SP_DATA* d, unsigned short* map, int x0, int y0, int x1, int y1, int margin)
{
    // The map has to span the whole image, as positions in it are image positions; entries outside
    // the widened region are left alone.
    if (!ImagesUsable(d) || !map)
        return;
    margin = std::max(0, margin);
    x0 = std::max(0, x0 - margin);
    x1 = std::min(d->iImageWidth, x1 + margin);
    y0 = std::max(0, y0 - margin);
    y1 = std::min(d->iImageHeight, y1 + margin);
    if (x0 >= x1 || y0 >= y1)
        return;
    // Overwrites the column range an effect may have set up before. Mask, weight and lookup tables
    // stay, but an effect must be set up again before its task starts.
    EffectVars& v = TaskParamsV;
    v.iw = d->iImageWidth;
    v.ih = d->iImageHeight;
    v.x0 = x0;
    v.x1 = x1;
    v.map = map;
    v.result = d->pResultImage;
    v.hdr = d->pHDRImage;
    TaskParams.vars = &v;
    MP::paint::RunSlices(task, TaskParams, y0, y1);
}

template <bool Neg>
void RunDetails(MP_SP_DATA* d, int slot, int x0, int y0, int x1, int y1, const int* xmap, const int* ymap,
                unsigned short* work)
{
    MP::EngineLock lock;
    // The first set-up is there for its checks and for the clamped region, which the band below is
    // computed from.
    if (!work || !StandardSetup(d, slot, &x0, &y0, &x1, &y1, xmap, ymap))
        return;
    const int iw = d->iImageWidth, ih = d->iImageHeight;
    // The blur reach follows the longer image side: 6000 pixels give 120. At least 3 is kept so
    // that the radius k / 3 does not become 0.
    const int k = std::max(3, static_cast<int>(static_cast<float>(std::max(iw, ih)) * 0.02f));
    // Widened by the blur's reach, so that pixels just outside the region contribute their real
    // luminance to the blur.
    MP_CalcSPLuminanceMap(d, work, x0, y0, x1, y1, k);
    // Three passes of radius k / 3 reach at most k rows: blurring the band of the widened region gives
    // the region the values a blur of the whole map would.
    int first, end;
    Band(ih, y0, y1, k, &first, &end);
    MP_MT_BlurUnsignedShortBufferKernelSize(k, 3, iw, end - first, work + static_cast<size_t>(first) * iw,
                                            work + static_cast<size_t>(first) * iw, 2, 2);
    RunStandard(Neg ? DetailsTask<true> : DetailsTask<false>, d, slot, x0, y0, x1, y1, xmap, ymap, work);
}
} // namespace

// ---- drivers -----------------------------------------------------------------------------------------------

void MP_CalcSPEffects_Blur(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1, const int* xmap,
                           const int* ymap, unsigned short* work)
{
    MP::EngineLock lock;
    // Has to come first: it clamps the region used for the band and sets the image width that the
    // copying task reads.
    if (!work || !StandardSetup(pData, slot, &x0, &y0, &x1, &y1, xmap, ymap))
        return;
    const int iw = pData->iImageWidth, ih = pData->iImageHeight;
    // A tenth of the longer side, so the blur looks alike at every resolution: 4000 pixels give
    // 400.
    const int size = std::max(iw, ih) / 10;
    // Two passes of radius size / 2 reach at most size rows: the band around the region is enough.
    int first, end;
    Band(ih, y0, y1, size, &first, &end);
    EffectVars& v = TaskParamsV;
    // The blur is made from the source, so its outcome does not depend on effects that have
    // already changed the result. work must have room for three samples per pixel.
    v.source = pData->pSourceImage;
    v.map = work;
    MP::paint::RunSlices(CopyRowsTask, TaskParams, first, end);
    MP_MT_BlurUnsignedShort3BufferKernelSize(size, 2, iw, end - first, work + static_cast<size_t>(first) * iw * 3,
                                             work + static_cast<size_t>(first) * iw * 3, 6, 6);
    RunStandard(BlurTask, pData, slot, x0, y0, x1, y1, xmap, ymap, work);
}

void MP_CalcSPEffects_OriginalBlend(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1,
                                    const int* xmap, const int* ymap)
{
    // Like the other drivers without a helper picture, it leaves the lock, the checks and the
    // clamping of the region to RunStandard.
    RunStandard(OriginalBlendTask, pData, slot, x0, y0, x1, y1, xmap, ymap);
}

void MP_CalcSPEffects_Expose(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1, const int* xmap,
                             const int* ymap)
{
    RunStandard(ExposeTask, pData, slot, x0, y0, x1, y1, xmap, ymap);
}

void MP_CalcSPEffects_Expose_Neg(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1, const int* xmap,
                                 const int* ymap)
{
    RunStandard(ExposeNegTask, pData, slot, x0, y0, x1, y1, xmap, ymap);
}

void MP_CalcSPEffects_Details(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1, const int* xmap,
                              const int* ymap, unsigned short* work)
{
    RunDetails<false>(pData, slot, x0, y0, x1, y1, xmap, ymap, work);
}

void MP_CalcSPEffects_Details_Neg(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1, const int* xmap,
                                  const int* ymap, unsigned short* work)
{
    RunDetails<true>(pData, slot, x0, y0, x1, y1, xmap, ymap, work);
}

void MP_CalcSPEffects_OriginalColor(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1,
                                    const int* xmap, const int* ymap)
{
    RunStandard(OriginalColorTask, pData, slot, x0, y0, x1, y1, xmap, ymap);
}

void MP_CalcSPEffects_ColorIntensity(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1,
                                     const int* xmap, const int* ymap)
{
    RunStandard(ColorIntensityTask, pData, slot, x0, y0, x1, y1, xmap, ymap);
}

void MP_CalcSPEffects_ColorIntensity_Neg(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1,
                                         const int* xmap, const int* ymap)
{
    RunStandard(ColorIntensityNegTask, pData, slot, x0, y0, x1, y1, xmap, ymap);
}

void MP_CalcSPEffects_Contrast(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1, const int* xmap,
                               const int* ymap)
{
    RunStandard(ContrastTask, pData, slot, x0, y0, x1, y1, xmap, ymap);
}

void MP_CalcSPEffects_Contrast_Neg(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1,
                                   const int* xmap, const int* ymap)
{
    RunStandard(ContrastNegTask, pData, slot, x0, y0, x1, y1, xmap, ymap);
}

void MP_CalcSPEffects_Sharpen(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1, const int* xmap,
                              const int* ymap, unsigned short* work)
{
    MP::EngineLock lock;
    if (!work || !StandardSetup(pData, slot, &x0, &y0, &x1, &y1, xmap, ymap))
        return;
    // A margin of 1 is what the 3 x 3 window reads beyond the region. The map stays unblurred
    // because the effect compares single pixels.
    MP_CalcSPLuminanceMap(pData, work, x0, y0, x1, y1, 1);
    RunStandard(SharpenTask, pData, slot, x0, y0, x1, y1, xmap, ymap, work);
}

void MP_CalcSPEffects_ColorShift(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1, const int* xmap,
                                 const int* ymap)
{
    RunStandard(ColorShiftTask, pData, slot, x0, y0, x1, y1, xmap, ymap);
}

// ---- maps ------------------------------------------------------------------------------------------------

void MP_CalcSPLuminanceMap(MP_SP_DATA* pData, unsigned short* map, int x0, int y0, int x1, int y1, int margin)
{
    MP::EngineLock lock;
    RunMap(LuminanceMapTask, pData, map, x0, y0, x1, y1, margin);
}

void MP_CalcSPSignedLuminanceMap(MP_SP_DATA* pData, unsigned short* map, int x0, int y0, int x1, int y1,
                                 int margin)
{
    MP::EngineLock lock;
    RunMap(SignedLuminanceMapTask, pData, map, x0, y0, x1, y1, margin);
}

void MP_CalcGradientFromLuminanceMap(MP_SP_DATA* pData, unsigned short* map, int x0, int y0, int x1, int y1,
                                     int margin)
{
    MP::EngineLock lock;
    // The task also reads one pixel around each one it computes, so the luminance must be valid
    // for margin + 1 pixels beyond the region.
    RunMap(GradientTask, pData, map, x0, y0, x1, y1, margin);
}

void MP_CalcSPBlurLuminanceMap(MP_SP_DATA* pData, unsigned short* map, int x0, int y0, int x1, int y1, int margin,
                               int iterations)
{
    // Runs the edge-preserving smoothing in place over the region widened by margin. Pixels
    // outside that rectangle are read as neighbours but never changed.
    MP::EngineLock lock;
    if (!ImagesUsable(pData) || !map || iterations < 1)
        return;
    margin = std::max(0, margin);
    const int rx0 = std::max(0, x0 - margin), rx1 = std::min(pData->iImageWidth, x1 + margin);
    const int ry0 = std::max(0, y0 - margin), ry1 = std::min(pData->iImageHeight, y1 + margin);
    if (rx0 >= rx1 || ry0 >= ry1)
        return;
    const size_t rw = static_cast<size_t>(rx1 - rx0);
    // Holds just the widened rectangle, row after row without gaps: 100 x 100 pixels with a margin
    // of 4 need 108 x 108 values. If the allocation fails the map stays unsmoothed and the caller
    // is not told.
    auto* temp = static_cast<unsigned short*>(MP::paint::Malloc(rw * (ry1 - ry0) * sizeof(unsigned short)));
    if (!temp)
        return;
    EffectVars& v = TaskParamsV;
    v.iw = pData->iImageWidth;
    v.ih = pData->iImageHeight;
    v.x0 = rx0;
    v.x1 = rx1;
    v.map = map;
    v.temp = temp;
    v.tx0 = rx0;
    v.ty0 = ry0;
    v.tw = static_cast<int>(rw);
    TaskParams.vars = &v;
    // Each pass starts from the output of the one before, so the copy back has to wait until all
    // slices are done. Every further pass lets a pixel influence others one step farther away.
    for (int pass = 0; pass < iterations; ++pass)
    {
        MP::paint::RunSlices(SmoothMapTask, TaskParams, ry0, ry1);
        for (int row = ry0; row < ry1; ++row)
            std::memcpy(map + static_cast<size_t>(row) * v.iw + rx0, temp + (row - ry0) * rw,
                        rw * sizeof(unsigned short));
    }
    std::free(temp);
}

// ---- the run ---------------------------------------------------------------------------------------------

int MP_UI_CalcSPEffects(MP_SP_DATA* pData)
{
    // Returns -2 for unusable input, -1 when memory runs out and 0 otherwise. Both failures leave
    // before the result is written; an effect that skips itself later is not reported.
    if (!ImagesUsable(pData))
        return -2;
    MP::EngineLock lock;
    const bool verbose = MP::paint::Verbose();
    const double tCall = MP_UI_GetActualTime();
    MP_SP_DATA* d = pData;
    const int iw = d->iImageWidth, ih = d->iImageHeight;
    const int mw = d->iMaskWidth, mh = d->iMaskHeight;
    const size_t pixels = static_cast<size_t>(iw) * static_cast<size_t>(ih);

    // 2. Lookups and the work buffer (zeroed, so no map ever reads memory nothing wrote).
    int* xmap = static_cast<int*>(MP::paint::Malloc(static_cast<size_t>(iw) * sizeof(int)));
    // Each allocation is tried only if the one before succeeded, so the test of work below covers
    // all three, and freeing the null pointers is harmless.
    int* ymap = xmap ? static_cast<int*>(MP::paint::Malloc(static_cast<size_t>(ih) * sizeof(int))) : nullptr;
    // Three values per pixel serve both uses: a blurred colour picture, or a luminance map
    // followed by two slopes per pixel.
    auto* work = ymap ? static_cast<unsigned short*>(MP::paint::Calloc(pixels * 3 * sizeof(unsigned short)))
                      : nullptr;
    if (!work)
    {
        std::free(xmap);
        std::free(ymap);
        return -1;
    }
    const bool masks = mw >= 1 && mh >= 1;
    // With 4000 image columns and 1000 mask columns, column 2003 maps to 500. The clamp keeps a
    // rounded-up quotient inside the mask. Without masks the tables are all 0 and no effect reads
    // them.
    for (int col = 0; col < iw; ++col)
        xmap[col] = masks ? MP_iclamp(static_cast<int>(static_cast<float>(col) * static_cast<float>(mw) /
                                                       static_cast<float>(iw)),
                                      0, mw - 1)
                          : 0;
    for (int row = 0; row < ih; ++row)
        ymap[row] = masks ? MP_iclamp(static_cast<int>(static_cast<float>(row) * static_cast<float>(mh) /
                                                       static_cast<float>(ih)),
                                      0, mh - 1)
                          : 0;

    // 3. Region.
    int X0 = 0, Y0 = 0, X1 = iw, Y1 = ih;
    // A negative brush position means the whole image is computed; otherwise just the square
    // around the brush that a stroke can have touched.
    if (masks && d->iBrushX >= 0 && d->iBrushY >= 0)
    {
        // Radius in mask pixels. With a size of 0.5 it is 256: at brush position 500, a mask 1024
        // wide and an image 4096 wide, the mask range 244 to 756 becomes image columns 976 to
        // 3024, the end being exclusive. The 64-bit arithmetic keeps large positions from
        // overflowing.
        const int64_t r = static_cast<int64_t>(512.0f * MP::paint::Fraction(d->fBrushSizeRel));
        auto bound = [](int64_t b, int maskSize, int imageSize) {
            const int64_t inMask = std::min<int64_t>(maskSize, std::max<int64_t>(0, b));
            return MP_iclamp(static_cast<int>(static_cast<float>(inMask) / static_cast<float>(maskSize) *
                                              static_cast<float>(imageSize)),
                             0, imageSize);
        };
        X0 = bound(d->iBrushX - r, mw, iw);
        X1 = bound(static_cast<int64_t>(d->iBrushX) + r, mw, iw);
        Y0 = bound(d->iBrushY - r, mh, ih);
        Y1 = bound(static_cast<int64_t>(d->iBrushY) + r, mh, ih);
    }

    // 4. The region of the source into the result. The first integer effect that runs makes the copy
    // itself (it reads the source and writes the result); otherwise it is made before the first other
    // step, or at the end.
    bool pendingCopy = d->pResultImage != d->pSourceImage && X0 < X1 && Y0 < Y1;
    // Does its work at most once per run: the flag is cleared on the first call, so it may be
    // called before any step that needs the result filled.
    auto copyRegion = [&] {
        if (!pendingCopy)
            return;
        pendingCopy = false;
        EffectVars& v = TaskParamsV;
        v.iw = iw;
        v.x0 = X0;
        v.x1 = X1;
        v.result = d->pResultImage;
        v.source = d->pSourceImage;
        TaskParams.vars = &v;
        MP::paint::RunSlices(CopyRegionTask, TaskParams, Y0, Y1);
    };

    if (masks && X0 < X1 && Y0 < Y1)
    {
        // Slot numbers in the order they are applied: blur first, sharpening last. Each effect
        // starts from the result of those before it, so another order gives another picture.
        static const int kOrder[MP_SP_STANDARD_SLOTS] = {7, 0, 1, 2, 8, 9, 5, 3, 4, 10, 11, 6};
        for (int slot : kOrder)
        {
            // Checked here as well as in the driver, so that a slot which does nothing neither
            // triggers the copy nor prints a time.
            const float intensity = d->afStandardIntensity[slot];
            if (!d->apStandardMask[slot] || d->aiStandardActive[slot] != 1 || !(intensity > 0.0f) ||
                !std::isfinite(intensity))
                continue;
            const double t = MP_UI_GetActualTime();
            // The slots whose tasks read their input through v.in. The others read the result
            // directly and need it filled first; a slot listed here by mistake would work on old
            // pixels.
            const bool integer = slot == 7 || slot == 0 || slot == 3 || slot == 4 || slot == 10 || slot == 11;
            if (integer && pendingCopy)
                g_fuseCopy = true;
            else
                copyRegion();
            g_fusedRan = false;
            const char* name = "";
            switch (slot)
            {
            case 7:
                MP_CalcSPEffects_Blur(d, slot, X0, Y0, X1, Y1, xmap, ymap, work);
                name = "MP_CalcSPEffects_Blur";
                break;
            case 0:
                MP_CalcSPEffects_OriginalBlend(d, slot, X0, Y0, X1, Y1, xmap, ymap);
                name = "MP_CalcSPEffects_OriginalBlend";
                break;
            case 1:
                MP_CalcSPEffects_Expose(d, slot, X0, Y0, X1, Y1, xmap, ymap);
                name = "MP_CalcSPEffects_Expose";
                break;
            case 2:
                MP_CalcSPEffects_Expose_Neg(d, slot, X0, Y0, X1, Y1, xmap, ymap);
                name = "MP_CalcSPEffects_Expose_Neg";
                break;
            case 8:
                MP_CalcSPEffects_Details(d, slot, X0, Y0, X1, Y1, xmap, ymap, work);
                name = "MP_CalcSPEffects_Details";
                break;
            case 9:
                MP_CalcSPEffects_Details_Neg(d, slot, X0, Y0, X1, Y1, xmap, ymap, work);
                name = "MP_CalcSPEffects_Details_Neg";
                break;
            case 5:
                MP_CalcSPEffects_ColorShift(d, slot, X0, Y0, X1, Y1, xmap, ymap);
                name = "MP_CalcSPEffects_ColorShift";
                break;
            case 3:
                MP_CalcSPEffects_ColorIntensity(d, slot, X0, Y0, X1, Y1, xmap, ymap);
                name = "MP_CalcSPEffects_ColorIntensity";
                break;
            case 4:
                MP_CalcSPEffects_ColorIntensity_Neg(d, slot, X0, Y0, X1, Y1, xmap, ymap);
                name = "MP_CalcSPEffects_ColorIntensity_Neg";
                break;
            case 10:
                MP_CalcSPEffects_Contrast(d, slot, X0, Y0, X1, Y1, xmap, ymap);
                name = "MP_CalcSPEffects_Contrast";
                break;
            case 11:
                MP_CalcSPEffects_Contrast_Neg(d, slot, X0, Y0, X1, Y1, xmap, ymap);
                name = "MP_CalcSPEffects_Contrast_Neg";
                break;
            default:
                MP_CalcSPEffects_Sharpen(d, slot, X0, Y0, X1, Y1, xmap, ymap, work);
                name = "MP_CalcSPEffects_Sharpen";
                break;
            }
            if (g_fuseCopy)
            {
                // Cleared before anything else runs, or the next effect would read the source
                // again and discard this one. If the driver returned early, nothing was written
                // and the plain copy is made now.
                g_fuseCopy = false;
                if (g_fusedRan)
                    pendingCopy = false;
                else
                    copyRegion();
            }
            if (verbose)
                printf("%6.2f ms - %s \r\n", MP_UI_CalcTimeDifference(t), name);
        }
        // The overlays work on the result, so it must be filled even if no standard effect was
        // active.
        copyRegion();

        // The slopes are computed once, for the first texture that runs, and shared by all of
        // them. They show the picture after the standard effects, without the textures laid on
        // since.
        bool prepared = false;
        for (int slot = 0; slot < MP_SP_TEXTURE_SLOTS; ++slot)
        {
            if (!MP::paint::TextureSlotRuns(d, slot))
                continue;
            if (!prepared)
            {
                const double t = MP_UI_GetActualTime();
                const int k = static_cast<int>(static_cast<float>(std::max(iw, ih)) * 0.02f);
                // The gradient reads the blurred map two pixels beyond the region: the map reaches
                // that far plus the blur's reach.
                MP_CalcSPLuminanceMap(d, work, X0, Y0, X1, Y1, k + 2);
                int first, end;
                Band(ih, Y0, Y1, k + 2, &first, &end);
                MP_MT_BlurUnsignedShortBufferKernelSize(k, 2, iw, end - first, work + static_cast<size_t>(first) * iw,
                                                        work + static_cast<size_t>(first) * iw, 2, 2);
                // A margin of 1 gives slopes one pixel around the region. They go behind the
                // luminance in work, which must not be reused until the last texture is done.
                MP_CalcGradientFromLuminanceMap(d, work, X0, Y0, X1, Y1, 1);
                if (verbose)
                    printf("%6.2f ms - Luminance Gradient Table \r\n", MP_UI_CalcTimeDifference(t));
                prepared = true;
            }
            double t = MP_UI_GetActualTime();
            // The tables and the relief of a slot are prepared before its overlay is drawn, and
            // anew for each slot.
            MP_Pre_CalcSPEffects_Texture(d, slot);
            if (verbose)
                printf("%6.2f ms - Phongtable \r\n", MP_UI_CalcTimeDifference(t));
            t = MP_UI_GetActualTime();
            unsigned char* relief = MPPreUV_CalcSPEffects_Texture(d, slot);
            if (verbose)
                printf("%6.2f ms - Create UV-Map \r\n", MP_UI_CalcTimeDifference(t));
            t = MP_UI_GetActualTime();
            MP_CalcSPEffects_Texture(d, slot, X0, Y0, X1, Y1, iw, ih, xmap, ymap, work, relief);
            if (verbose)
                printf("%6.2f ms - Texturemask: %d - Index:%d - Scale:%f - Phong:%f \r\n",
                       MP_UI_CalcTimeDifference(t), slot, d->aiTXT_TextureIdx[slot], d->afTXT_Scale[slot],
                       d->afTXT_Specularity[slot]);
        }

        // Composites come after all textures and are drawn over them, in slot order.
        for (int slot = 0; slot < MP_SP_COMPOSITE_SLOTS; ++slot)
        {
            if (!MP::paint::CompositeSlotRuns(d, slot))
                continue;
            double t = MP_UI_GetActualTime();
            MP_Pre_CalcSPEffects_Composite(d, slot);
            if (verbose)
                printf("%6.2f ms - Composite create table \r\n", MP_UI_CalcTimeDifference(t));
            t = MP_UI_GetActualTime();
            MP_CalcSPEffects_Composite(d, slot, X0, Y0, X1, Y1, xmap, ymap);
            if (verbose)
                printf("%6.2f ms - Compositemask: %d - Active: %d - Scale:%f - Scroll H:%f V:%f \r\n",
                       MP_UI_CalcTimeDifference(t), slot, d->aiCompositeActive[slot], d->afCOM_Zoom[slot],
                       d->afCOM_ScrollH[slot], d->afCOM_ScrollV[slot]);
        }
    }

    // Does nothing if the copy was made above. It matters when there are no masks: the result is
    // then simply the source.
    copyRegion();
    std::free(xmap);
    std::free(ymap);
    std::free(work);
    if (verbose)
        printf("%6.2f ms - MP_UI_CalcSPEffects Full \r\n", MP_UI_CalcTimeDifference(tCall));
    return 0;
}
