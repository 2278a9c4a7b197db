// Fusion of a bracket through the output sigmoid (16-bit bands, 32-bit bitmap), its statistics and
// the single-exposure latitude optimiser.
#include "hdr/MP_calc_hdr_fusion.h"

#include <FreeImage.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "sampling/MP_blur.h"
#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "runtime/MP_system.h"
#include "sampling/MP_interpol.h"
#include "sampling/MP_spline_knots.h"
#include "views/MP_stats.h"
#include "sampling/MP_zoom.h"
#include "runtime/kernelthreads.h"
#include "runtime/MP_exp8.h"
#include "runtime/MP_simd.h"

// Running statistics of the 16-bit fusions, shared by the bands. Each band collects its own
// FusionStats and mergeStats folds them in here; MP_UI_calcHDRDynamik reads the result. A minimum
// still at its reset value means that no positive sample has been merged.
float EVmin = MP_HDR_EVMIN_RESET;
float EVmin2 = MP_HDR_EVMIN_RESET;
float EVmax = MP_HDR_EVMAX_RESET;

namespace MP
{
namespace
{
std::atomic<FusionAllocFailHook> g_allocFailHook{nullptr};
std::atomic<bool> g_eightLanes{true};
}

void SetFusionEightLanes(bool allowed)
{
    g_eightLanes.store(allowed);
}

bool FusionEightLanes()
{
    // The functions compiled for AVX2 may run only where this is true: the switch can turn them
    // off on a capable processor but cannot turn them on where the instructions are absent.
    return g_eightLanes.load() && CpuHasAvx2();
}

void SetFusionAllocFailHook(FusionAllocFailHook hook)
{
    g_allocFailHook.store(hook);
}

// Working memory for one fusion call, or null when the hook refuses or malloc fails. The caller
// owns the block and releases it with std::free, so a failure path can free its whole set of
// buffers without asking which of them were obtained.
void* FusionAlloc(size_t bytes, FusionBuffer what)
{
    FusionAllocFailHook hook = g_allocFailHook.load();
    if (hook != nullptr && hook(what, bytes))
        return nullptr;
    return AdviseHugePages(std::malloc(bytes), bytes);
}
} // namespace MP

namespace
{
constexpr float kNorm = 1.5259022e-05f; // 1 / 65535
// The integral walks n + 1 points with n at most this cap, so a spline table needs up to 1121
// entries and fits in kSplineTableSize. Raising the cap means raising the table size too.
constexpr int kMaxIntegralSamples = 1120;
constexpr int kMaxIntegralSamples32 = 1056;
constexpr int kSplineTableSize = 1124;

// Guards the merge of band-local statistics into the shared ones.
std::mutex g_statsMutex;

// Extremes of one band's sigmoid outputs, kept on the caller's stack so that no lock is needed per
// sample.
struct FusionStats
{
    float evMin = MP_HDR_EVMIN_RESET;
    float evMin2 = MP_HDR_EVMIN_RESET;
    float evMax = MP_HDR_EVMAX_RESET;

    // The result depends on the order of the samples, because a new minimum does not hand the old
    // one down to evMin2. The sequence 0.5, 0.3, 0.4 ends with evMin2 = 0.4, while 0.5, 0.3 leaves
    // evMin2 untouched. Zero and negative samples cannot become minima.
    void add(float s)
    {
        if (s > evMax)
            evMax = s;
        if (s > 0.0f)
        {
            if (s < evMin)
                evMin = s;
            if (s < evMin2 && s > evMin)
                evMin2 = s;
        }
    }
};

// Order-independent merge: the band minima other than the smallest and every band's second
// minimum are candidates for EVmin2, so the result never depends on which band finishes first.
// For a single band it is the plain rule.
void mergeStats(const FusionStats& band)
{
    std::lock_guard<std::mutex> lock(g_statsMutex);
    if (band.evMax > EVmax)
        EVmax = band.evMax;
    // A band without a positive sample still has the reset value here and must not take part in
    // the minima.
    if (band.evMin < MP_HDR_EVMIN_RESET)
    {
        if (band.evMin < EVmin)
        {
            // The minimum being replaced is the closest candidate for second place: with EVmin =
            // 0.3 and EVmin2 = 0.5, a band minimum of 0.2 gives 0.2 and 0.3. The test against the
            // reset value keeps an unused EVmin from being passed down as if it were a sample.
            if (EVmin < MP_HDR_EVMIN_RESET && EVmin < EVmin2)
                EVmin2 = EVmin;
            EVmin = band.evMin;
        }
        else if (band.evMin > EVmin && band.evMin < EVmin2)
        {
            EVmin2 = band.evMin;
        }
    }
    // Has to come after EVmin is updated, since a second minimum must lie strictly above the final
    // smallest value, not above the one from before this band.
    if (band.evMin2 < MP_HDR_EVMIN_RESET && band.evMin2 > EVmin && band.evMin2 < EVmin2)
        EVmin2 = band.evMin2;
}

// The usable exposures, packed to the front. Entries from count on are not set and must not be
// read. The pointers are borrowed from the MP_HDR_DATA, so nothing here is freed.
struct Exposures
{
    int count = 0;
    const uint16_t* image[MP_HDR_MAX_SLOTS];
    const uint16_t* weight[MP_HDR_MAX_SLOTS];
    const int16_t* manual[MP_HDR_MAX_SLOTS];
};

Exposures compact(const MP_HDR_DATA* d)
{
    Exposures e;
    for (int i = 0; i < MP_HDR_MAX_SLOTS; ++i)
    {
        // A slot counts only with its picture and both maps present, so the loops over count need
        // no null tests. Slots 0, 2 and 5 become 0, 1 and 2; their order is kept, which matters to
        // the integral fusion, where neighbours in the list are neighbours on the spline.
        if (d->picture[i] != nullptr && d->weightmap[i] != nullptr && d->manualweightmap[i] != nullptr)
        {
            e.image[e.count] = d->picture[i];
            e.weight[e.count] = d->weightmap[i];
            e.manual[e.count] = d->manualweightmap[i];
            ++e.count;
        }
    }
    return e;
}

inline int manualOffset(int16_t m)
{
    // The shift moves the signed range -32768..32767 to table indices 0..65535; an unpainted 0
    // reads entry 32768.
    return MP_mwtemp_table[static_cast<int>(m) + 32768];
}

inline float sigmoid(float a, float b, float v)
{
    // Maps v = 0..1 to -5..5 before the exponential, so v = 0.5 gives 1 / (1 + b) whatever the
    // slope a is.
    return 1.0f / (1.0f + b * std::exp(-a * (10.0f * v - 5.0f)));
}

// Closed forms of the metric-weighted 16-bit fusion; false for metrics without a weighting.
inline bool closedFormMetric(int metric, float r, float g, float b, float* mu)
{
    const float l = 0.33333f * (r + g + b);
    // Index form of 0.99 * l + 0.01, the argument MP_calcHDRfusionMetricValue takes the root of,
    // scaled by 65535: l = 0.5 gives 33095. The table replaces a square root per exposure and
    // pixel.
    int qi = static_cast<int>(l * 64879.65f + 655.35f);
    qi = std::min(std::max(qi, 0), MP_TABLE_SIZE - 1);
    const float q = MP_sqrt_table[qi];
    switch (metric)
    {
    case 0:
        *mu = 1.0f - 0.33333f * (r + g + b);
        return true;
    // The factor 0.999 here and in cases 2 and 6 keeps this term above 0 for pure white, so a
    // pixel that is white in all exposures still has a positive weight sum.
    // MP_calcHDRfusionMetricValue has no such factor, so the two functions are not
    // interchangeable.
    case 1:
    {
        const float t = 1.0f - 0.999f * r * g * b;
        *mu = t * t;
        return true;
    }
    case 2:
        *mu = 1.0f - 0.999f * std::min(r, std::min(g, b));
        return true;
    case 3:
        *mu = (1.0f - q) * (1.0f - l);
        return true;
    case 4:
        *mu = 0.1f * (1.0f - l) + 0.9f * q * (1.0f - r * g * b);
        return true;
    case 5:
        *mu = 0.1f * (1.0f - l) + 0.9f * l * (1.0f - r * g * b);
        return true;
    case 6:
        *mu = (1.0f - l) * (1.0f - l) * q * (1.0f - 0.999f * r * g * b);
        return true;
    default:
        // mu is left as it was, so a caller that ignores the result must have checked the metric
        // for 0..6 first.
        return false;
    }
}

// Integral fusion of one pixel: knots through the exposures, splines through the knots, metric
// weights along them. weights[i] are the exposures' knot weights (before the division by F).
void integralPixel(int metric, int v, int n, const MP_CubicKnots& knots, const float* weights,
                   const float (*cols)[3], float* out)
{
    // Two artificial knots frame the exposures: entries 1..v are the exposures, 0 and v + 1 the
    // ends of the path. Both ends have weight 0, so the weight curve rises from nothing and
    // returns to it. The function needs v of at least 1, because it reads cols[0] and cols[v - 1].
    float kw[MP_HDR_MAX_SLOTS + 2];
    float kc[3][MP_HDR_MAX_SLOTS + 2];
    kw[0] = 0.0f;
    kw[v + 1] = 0.0f;
    for (int c = 0; c < 3; ++c)
    {
        // The end colours extend the bracket beyond its outer exposures. For values between 0 and
        // 1 the square is darker and the root is lighter: 0.5 at the first exposure starts the
        // path at 0.25, and 0.25 at the last one ends it at 0.5.
        kc[c][0] = cols[0][c] * cols[0][c];
        kc[c][v + 1] = std::sqrt(cols[v - 1][c]);
    }
    float f = 0.0f;
    for (int i = 0; i < v; ++i)
    {
        kw[i + 1] = weights[i];
        f = std::max(f, weights[i]);
        for (int c = 0; c < 3; ++c)
            kc[c][i + 1] = cols[i][c];
    }
    // Scales the largest weight to 1, so 0.2 and 0.8 become 0.25 and 1. The floor avoids a
    // division by 0 when the weights are all 0; when they are all tiny, the peak simply stays
    // below 1.
    f = std::max(f, 0.001f);
    for (int i = 0; i < v + 2; ++i)
        kw[i] = kw[i] / f;

    float tw[kSplineTableSize], tr[kSplineTableSize], tg[kSplineTableSize], tb[kSplineTableSize];
    // Four splines over the same prepared knots and the same 0..1 range, so entry e of the four
    // tables belongs to one point of the path. The loop below depends on that.
    MP_CubicNPtSplineTable(n + 1, tw, knots, kw, 0.0f, 1.0f);
    MP_CubicNPtSplineTable(n + 1, tr, knots, kc[0], 0.0f, 1.0f);
    MP_CubicNPtSplineTable(n + 1, tg, knots, kc[1], 0.0f, 1.0f);
    MP_CubicNPtSplineTable(n + 1, tb, knots, kc[2], 0.0f, 1.0f);

    float sum = 0.0f, sr = 0.0f, sg = 0.0f, sb = 0.0f;
    for (int e = 0; e <= n; ++e)
    {
        // The metric is evaluated on the interpolated colour, not interpolated between exposures,
        // and then multiplied by the spline of the map weights.
        const float m = MP_calcHDRfusionMetricValue(metric, tr[e], tg[e], tb[e]) * tw[e];
        sum += m;
        sr += m * tr[e];
        sg += m * tg[e];
        sb += m * tb[e];
    }
    // An unknown metric gives 0 at each point, which lands in the else branch and yields black
    // instead of 0 / 0.
    if (sum > 0.0f)
    {
        out[0] = sr / sum;
        out[1] = sg / sum;
        out[2] = sb / sum;
    }
    else
    {
        out[0] = sr;
        out[1] = sg;
        out[2] = sb;
    }
}

void integralKnots(int v, float* knots)
{
    for (int j = 0; j <= v + 1; ++j)
        knots[j] = static_cast<float>(j) / static_cast<float>(v + 1);
}

// Number of intervals along the path, proportional to the knots: v = 3 and a multiplier of 10 give
// 50, thus 51 points. A negative product becomes 0, and the cap protects the fixed tables in
// integralPixel.
int integralCount(int v, float multiplier, int cap)
{
    const int n = static_cast<int>(static_cast<float>(v + 2) * multiplier);
    return std::min(std::max(n, 0), cap);
}

// Limits a band to the rows of the picture. A band wholly outside ends with y0 >= y1, and the
// callers' row loops then do nothing.
void clampRows(const MP_HDR_DATA* d, int* y0, int* y1)
{
    *y0 = std::max(*y0, 0);
    *y1 = std::min(*y1, d->height);
}

// The bitmap must hold three floats per pixel at exactly the size of the data. The fusion loops
// write 3 * width floats through bitmapRow without further checks, so this has to pass first.
bool bitmapFits(const MP_HDR_DATA* d)
{
    FIBITMAP* bm = d->hdrbitmap;
    return bm != nullptr && FreeImage_GetImageType(bm) == FIT_RGBF &&
           static_cast<int>(FreeImage_GetWidth(bm)) == d->width &&
           static_cast<int>(FreeImage_GetHeight(bm)) == d->height;
}

inline float* bitmapRow(const MP_HDR_DATA* d, int y)
{
    // FreeImage stores scanlines bottom up while the fusion counts rows from the top, so row 0 is
    // scanline height - 1.
    return reinterpret_cast<float*>(FreeImage_GetScanLine(d->hdrbitmap, d->height - 1 - y));
}

void progress(int category, float value)
{
    C_AddMessage(category, value);
}

// Suppression mask of the manual weights, blurred over the whole image.
void suppressionMask(const MP_HDR_DATA* d, const Exposures& ex, int16_t* mask)
{
    const int64_t count = static_cast<int64_t>(d->width) * d->height;
    for (int64_t p = 0; p < count; ++p)
    {
        int neg = 0, pos = 0;
        // Negative offsets add up at half their size, while of the positive ones just the largest
        // counts against them. Offsets of -200, -100 and 30 give 100 + 50 - 30 = 120.
        for (int i = 0; i < ex.count; ++i)
        {
            const int t = manualOffset(ex.manual[i][p]);
            if (t < 0)
                neg += (-t) >> 1;
            else
                pos = std::max(pos, t);
        }
        // The cap before the subtraction keeps the value within int16_t, and the outer maximum
        // makes pixels without net suppression 0.
        mask[p] = static_cast<int16_t>(std::max(0, std::min(neg, 32767) - pos));
    }
    // The blur grows with the picture, a tenth of its longer side: 6000 pixels give 600. Both
    // branches blur in place, with mask as source and target.
    const float r = static_cast<float>(std::max(d->width, d->height)) / 10.0f;
    // This blur takes its radius from a parameter block instead of an argument; the block is
    // zeroed so that the fields not set here have a defined value.
    if (MP_UI_GetPainterPanoramaMode() == 1)
    {
        MP_Params block;
        std::memset(&block, 0, sizeof(block));
        block.p[0][0] = r;
        block.p[1][0] = 1.0f;
        MP_BlurSignedShortBufferNoClip(d->width, d->height, mask, mask, 2, 2, &block);
    }
    else
    {
        MP_MT_BlurSignedShortBufferKernelSize(static_cast<int>(r), 1, d->width, d->height, mask, mask, 2, 2);
    }
}

// ---- eight pixels or samples at a time (AVX2) ----
//
// Each lane computes exactly what the scalar loops compute for its pixel, with the same IEEE operations
// in the same order (no contraction); the exponential is the library's, or Exp8 where that gives its bits.

using MP::simd::F8;
using MP::simd::I8;

// The metric weight of eight colours, as closedFormMetric gives it for each.
__attribute__((always_inline, target("avx2"))) inline F8 closedFormMetric8(int metric, F8 r, F8 g, F8 b)
{
    using namespace MP::simd;
    const F8 one = Splat(1.0f);
    const F8 l = Splat(0.33333f) * (r + g + b);
    // The conversion truncates toward 0 like the scalar static_cast, and the two selects below are
    // the scalar clamp, so both versions read the same table entry.
    I8 qi = __builtin_convertvector(l * Splat(64879.65f) + Splat(655.35f), I8);
    qi = qi < 0 ? SplatI(0) : qi;
    qi = qi > MP_TABLE_SIZE - 1 ? SplatI(MP_TABLE_SIZE - 1) : qi;
    // These metrics do not use the root, so they return before the table lookup is paid for.
    switch (metric)
    {
    case 0:
        return one - Splat(0.33333f) * (r + g + b);
    case 1:
    {
        const F8 t = one - Splat(0.999f) * r * g * b;
        return t * t;
    }
    case 2:
    {
        // std::min(a, b) is b < a ? b : a.
        const F8 gb = b < g ? b : g;
        const F8 m = gb < r ? gb : r;
        return one - Splat(0.999f) * m;
    }
    case 5:
        return Splat(0.1f) * (one - l) + Splat(0.9f) * l * (one - r * g * b);
    default:
        break;
    }
    const F8 q = Lookup(MP_sqrt_table, qi);
    switch (metric)
    {
    case 3:
        return (one - q) * (one - l);
    case 4:
        return Splat(0.1f) * (one - l) + Splat(0.9f) * q * (one - r * g * b);
    // Stands for metric 6. Other numbers would end up here as well, so the caller admits 0..6
    // alone, through weightedMetric.
    default:
        return (one - l) * (one - l) * q * (one - Splat(0.999f) * r * g * b);
    }
}

// Pixels from .. from+7 of the metric-weighted fusion into row (interleaved, as the scalar loop writes
// it): the exposures' weights from their maps, the metric weights, the normalised sums. Any non-zero
// manual offset is or-ed into *seen.
__attribute__((target("avx2"))) void weightedEight(int metric, const Exposures& ex, int64_t at, float* row,
                                                   int* seen)
{
    using namespace MP::simd;
    const int zeroOffset = MP_mwtemp_table[32768];
    F8 su = Splat(0.0f), sr = su, sg = su, sb = su;
    for (int i = 0; i < ex.count; ++i)
    {
        const __m128i m16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ex.manual[i] + at));
        I8 t;
        // True when the eight manual values are all 0; a single table entry then serves all lanes.
        // Otherwise the lanes are looked up one by one.
        if (_mm_testz_si128(m16, m16))
        {
            t = SplatI(zeroOffset);
        }
        else
        {
            for (int j = 0; j < 8; ++j)
                t[j] = manualOffset(ex.manual[i][at + j]);
        }
        for (int j = 0; j < 8; ++j)
            *seen |= t[j];
        const __m128i w16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ex.weight[i] + at));
        // The same weight as in the scalar loop: map value plus twice the offset, at least 32. The
        // map is unsigned, so it is widened with zeros; a sign extension would turn 40000 into a
        // negative weight. A map value of 1000 with an offset of -600 gives -200 and thus 32.
        I8 wi = reinterpret_cast<I8>(_mm256_cvtepu16_epi32(w16)) + SplatI(2) * t;
        wi = wi < 32 ? SplatI(32) : wi;
        F8 c[3];
        LoadRgb16(ex.image[i] + at * 3, kNorm, c);
        const F8 u = __builtin_convertvector(wi, F8) * closedFormMetric8(metric, c[0], c[1], c[2]);
        su += u;
        sr += u * c[0];
        sg += u * c[1];
        sb += u * c[2];
    }
    // Chosen per lane. The quotient is computed for lanes with su = 0 too, but the select drops it
    // there and keeps the plain sum, as the scalar else branch does.
    const I8 positive = su > 0.0f;
    const F8 o[3] = {positive ? sr / su : sr, positive ? sg / su : sg, positive ? sb / su : sb};
    for (int j = 0; j < 8; ++j)
    {
        row[3 * j] = o[0][j];
        row[3 * j + 1] = o[1][j];
        row[3 * j + 2] = o[2][j];
    }
}

// Samples from .. from+7 of a fused row through the output sigmoid into 16-bit levels, with the band's
// statistics fed in sample order.
__attribute__((target("avx2"))) void sigmoidEight(const float* row, float a, float b, float low, float k,
                                                  bool exp8, FusionStats* stats, uint16_t* out)
{
    using namespace MP::simd;
    // The exponent of sigmoid() with its operations in the same order, since regrouping them could
    // change the last bit.
    const F8 arg = Splat(-a) * (Splat(10.0f) * Load(row) - Splat(5.0f));
    F8 e;
    if (exp8)
    {
        float t[8];
        Store(t, arg);
        MP::Exp8(t, t);
        e = Load(t);
    }
    else
    {
        // Without Exp8 the lanes go through std::exp one at a time, which keeps the results equal
        // to the scalar tail of the row.
        for (int j = 0; j < 8; ++j)
            e[j] = std::exp(arg[j]);
    }
    const F8 s = Splat(1.0f) / (Splat(1.0f) + Splat(b) * e);
    // Only a sample above the largest or between 0 and the second smallest so far changes the
    // statistics: the rest pass them by.
    const I8 changes = (s > stats->evMax) | ((s > 0.0f) & (s < stats->evMin2));
    // Comparing with evMin2 covers new minima too, because evMin is never above evMin2. The limits
    // only tighten while a block is added, so a block without a candidate can be skipped as a
    // whole. If one lane qualifies, the eight are added in order, as the result of add depends on
    // it.
    if (!_mm256_testz_si256(reinterpret_cast<__m256i>(changes), reinterpret_cast<__m256i>(changes)))
        for (int j = 0; j < 8; ++j)
            stats->add(s[j]);
    const I8 levels = Levels((s - Splat(low)) * Splat(k));
    const __m256i l = reinterpret_cast<__m256i>(levels);
    // Packs the two halves with the 128-bit instruction, which keeps the samples in order; the
    // 256-bit form packs within each half and would interleave them.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_packus_epi32(_mm256_castsi256_si128(l), _mm256_extracti128_si256(l, 1)));
}
} // namespace

// The unpadded metric, used along the spline and by the 32-bit fusion. With metrics 0 to 3 black
// gets the largest weight, while 4 and 5 favour the middle: metric 5 gives 0.1 for black and about
// 0.44 for a mid grey of 0.5.
float MP_calcHDRfusionMetricValue(int metric, float r, float g, float b)
{
    const float l = 0.33333f * (r + g + b);
    // The added 0.01 keeps the root at 0.1 for black, so metrics 4 and 6, which multiply by it, do
    // not lose black pixels altogether.
    const float h = std::sqrt(0.99f * l + 0.01f);
    switch (metric)
    {
    case 0:
        return 1.0f - 0.33333f * (r + g + b);
    case 1:
    {
        const float t = 1.0f - r * g * b;
        return t * t;
    }
    case 2:
        return 1.0f - std::min(r, std::min(g, b));
    case 3:
        return (1.0f - h) * (1.0f - l);
    case 4:
        return 0.1f * (1.0f - l) + 0.9f * h * (1.0f - r * g * b);
    case 5:
        return 0.1f * (1.0f - l) + 0.9f * l * (1.0f - r * g * b);
    case 6:
        return (1.0f - l) * (1.0f - l) * h * (1.0f - r * g * b);
    default:
        // An unknown metric weighs nothing, so the callers' sums stay 0 and the pixel comes out
        // black before the sigmoid.
        return 0.0f;
    }
}

void MP_calcHDRSigmoidCoefficients(float* slope, float* offset, float* low, float* high, float parameter)
{
    // The slope is smallest in the middle and grows toward both ends: parameter 0.5 gives 0.1,
    // while 0 and 1 give 0.8.
    const float a = std::fabs(parameter - 0.5f) * 2.0f * 0.7f + 0.1f;
    // Falls linearly from 1.732 at parameter 0 to 0.010 at parameter 1, with 0.871 in the middle.
    // At a fixed slope a smaller value lifts the curve.
    const float b = parameter * -1.722f + 1.732f;
    if (slope != nullptr)
        *slope = a;
    if (offset != nullptr)
        *offset = b;
    // The curve's value for input 0, and below it the value for input 1. The 16-bit fusions
    // stretch this range to 0..65535. Each output pointer may be null, which the 64-bit fusion
    // uses to skip these two.
    if (low != nullptr)
        *low = 1.0f / (b * std::exp(5.0f * a) + 1.0f);
    if (high != nullptr)
        *high = 1.0f / (b * std::exp(-5.0f * a) + 1.0f);
}

int MP_UI_argb_paintHDRsigmoidCurve(uint32_t* buffer, int width, int height, int pitch, float parameter)
{
    if (buffer == nullptr)
        return -2;
    // Too small a size is not an error: nothing is drawn and 0 is returned. The pitch counts
    // pixels, not bytes, as it is added to a uint32_t pointer.
    if (width < 1 || height < 1 || pitch < width)
        return 0;
    float k, a, low, high;
    MP_calcHDRSigmoidCoefficients(&k, &a, &low, &high, parameter);
    const uint32_t background = 0xFF000000u | (static_cast<uint32_t>(MP_UI_GetBackgroundColor()) & 0xFFFFFFu);
    for (int y = 0; y < height; ++y)
        std::fill(buffer + static_cast<int64_t>(y) * pitch, buffer + static_cast<int64_t>(y) * pitch + width,
                  background);
    // Five dotted lines in each direction at the quarters, both borders included: a height of 101
    // gives rows 100, 75, 50, 25 and 0. They are drawn before the curve, so its filled area covers
    // them.
    for (int i = 0; i <= 4; ++i)
    {
        const int gy = static_cast<int>(height - 1 - i * (height - 1) * 0.25);
        const int gx = static_cast<int>(i * (width - 1) * 0.25);
        for (int x = 0; x < width; x += 2)
            buffer[static_cast<int64_t>(gy) * pitch + x] = 0xFF808080u;
        for (int y = 0; y < height; y += 2)
            buffer[static_cast<int64_t>(y) * pitch + gx] = 0xFF808080u;
    }
    const float span = high - low;
    for (int x = 0; x < width; ++x)
    {
        // Spans -5..5 over the columns, the range the fusion feeds into the sigmoid. A single
        // column would divide by 0 and is taken as the left end.
        const float t =
            (width > 1 ? static_cast<float>(x) / static_cast<float>(width - 1) : 0.0f) * 10.0f - 5.0f;
        const float s = 1.0f / (a * std::exp(-k * t) + 1.0f);
        // Stretched by low and high so that the curve starts at the bottom on the left and reaches
        // the full height on the right.
        const float h = span != 0.0f ? (s - low) / span * static_cast<float>(height) : 0.0f;
        const uint32_t g = static_cast<uint32_t>(
            static_cast<int>(static_cast<float>(x) / static_cast<float>(width) * 255.0f));
        const uint32_t grey = 0xFF000000u | (g << 16) | (g << 8) | g;
        // The column is filled from the curve down to the bottom row. The maximum keeps a height
        // rounded slightly past the top from giving a negative row.
        const int top = std::max(0, height - static_cast<int>(h));
        for (int y = top; y < height; ++y)
            buffer[static_cast<int64_t>(y) * pitch + x] = grey;
    }
    return 0;
}

double MP_UI_calcHDRDynamik(MP_HDR_DATA* /*data*/, float* b, float* c)
{
    // Takes the merged values of the bands, so it describes the whole picture only once the last
    // band has gone through mergeStats.
    const double lo = EVmin, lo2 = EVmin2, hi = EVmax;
    double bv = 0.0, cv = 0.0, result = 1.0;
    // With equal extremes there is no range to normalise, and the result stays at 1.
    if (hi != lo)
    {
        const double k = 1.0 / (hi - lo);
        // Places the second smallest value within the range and bends it with the power. For lo =
        // 0.1, lo2 = 0.2 and hi = 0.6 the position is 0.2, b is about 0.107, c is 1 and the ratio
        // is about 9.4.
        bv = std::pow((lo2 - lo) * k, 1.39);
        cv = std::pow((hi - lo) * k, 1.39);
        // Fails when no second minimum was found and both minima are equal, which would otherwise
        // divide by 0.
        if (bv > 0.0)
            result = cv / bv;
    }
    if (b != nullptr)
        *b = static_cast<float>(bv);
    if (c != nullptr)
        *c = static_cast<float>(cv);
    return result;
}

int MP_UI_calcHDRfusionIntegral(MP_HDR_DATA* d, int y0, int y1)
{
    const int metric = MP_UI_GetIntegralHDRFusionMetric();
    const float multiplier = MP_UI_GetIntegralHDRMultiplier();
    if (d == nullptr || d->hdrpicture == nullptr)
        return -1;
    float a, b, low, high;
    MP_calcHDRSigmoidCoefficients(&a, &b, &low, &high, d->hdrdynamic);
    // Stretches low..high to the full 16-bit range. The fallback avoids a division by 0 if the two
    // ends coincide.
    const float k = (high - low) == 0.0f ? 65535.0f : 65535.0f / (high - low);

    const Exposures ex = compact(d);
    const int v = ex.count;
    const int w = d->width;
    if (w < 1)
        return 0;
    // One int row for the reciprocals of the weight sums, followed by one row per exposure: the
    // weight of exposure i at column x is at (i + 1) * w + x.
    int32_t* work = static_cast<int32_t*>(MP::FusionAlloc(
        sizeof(int32_t) * static_cast<size_t>(w) * static_cast<size_t>(v + 1), MP::FusionBuffer::Work));
    float* row = static_cast<float*>(
        MP::FusionAlloc(sizeof(float) * 3 * static_cast<size_t>(w), MP::FusionBuffer::Row));
    if (work == nullptr || row == nullptr)
    {
        std::free(work);
        std::free(row);
        return -1;
    }

    const int n = integralCount(v, multiplier, kMaxIntegralSamples);
    float knots[MP_HDR_MAX_SLOTS + 2];
    integralKnots(v, knots);
    // The spline's abscissae are the same for every pixel: their part of the work is done once.
    MP_CubicKnots splineKnots;
    MP_CubicNPtSplinePrepare(&splineKnots, v + 2, knots);
    // The multiplier selects the method. At 0 or below, or with one exposure, it is the plain
    // weighted mean; at exactly 1 the exposures are also weighted by the metric; other values
    // integrate along the spline.
    const bool discrete = v == 1 || multiplier <= 0.0f;
    const bool weighted = !discrete && multiplier == 1.0f;
    // Guards closedFormMetric and closedFormMetric8, which rely on a metric of 0..6. With another
    // number the weighted path computes nothing and the row stays cleared.
    const bool weightedMetric = metric >= 0 && metric <= 6;

    const bool eight = MP::FusionEightLanes();
    const bool exp8 = eight && MP::Exp8Usable();
    // The metric-weighted fusion takes its weights straight from the maps eight pixels at a time; the
    // work rows serve the pixels after the last whole eight.
    const int weightedEights = (eight && weighted && weightedMetric && v > 0) ? w - w % 8 : 0;
    // Every path but these writes each sample of the row.
    const bool rowCleared = v == 0 || discrete || (weighted && !weightedMetric);

    FusionStats stats;
    int seen = 0;
    clampRows(d, &y0, &y1);
    for (int y = y0; y < y1; ++y)
    {
        const int64_t base = static_cast<int64_t>(y) * w;
        if (v > 0)
        {
            // The columns before weightedEights are left out because weightedEight derives their
            // weights itself and does not read the work rows.
            for (int x = weightedEights; x < w; ++x)
            {
                int32_t sum = 0;
                for (int i = 0; i < v; ++i)
                {
                    // The offsets are or-ed together, so seen is non-zero as soon as one of them
                    // is, without a branch per pixel.
                    const int t = manualOffset(ex.manual[i][base + x]);
                    seen |= t;
                    // The floor of 32 means that no exposure is dropped altogether and that the
                    // sum is never 0 as a divisor. A map value of 20000 with an offset of -12000
                    // gives -4000 and is raised to 32.
                    const int32_t wi = std::max(32, static_cast<int>(ex.weight[i][base + x]) + 2 * t);
                    work[static_cast<size_t>(i + 1) * w + x] = wi;
                    sum += wi;
                }
                // The reciprocal of the sum is read by the discrete fusion only.
                if (discrete)
                    work[x] = static_cast<int32_t>((1 << 30) / sum);
            }
        }
        if (rowCleared)
            std::fill(row, row + 3 * static_cast<size_t>(w), 0.0f);
        if (v == 0)
        {
            // nothing to fuse: the row stays 0
        }
        else if (discrete)
        {
            for (int x = 0; x < w; ++x)
            {
                const int32_t r = work[x];
                float* o = row + 3 * x;
                for (int i = 0; i < v; ++i)
                {
                    const int32_t wi = work[static_cast<size_t>(i + 1) * w + x];
                    // Fixed-point share of the exposure in units of 1/8192. Both factors are
                    // halved first; as wi is at most the sum, the product stays within 2^28.
                    // Weights 1000 and 3000 give r = 268435 and for the second 134217 * 1500 >> 15
                    // = 6143, about 0.75 * 8192. The last factor is 2^-29, which takes share times
                    // sample to roughly 0..1.
                    const float f = static_cast<float>(((r >> 1) * (wi >> 1)) >> 15) * 1.86264515e-09f;
                    const uint16_t* s = ex.image[i] + (base + x) * 3;
                    o[0] += static_cast<float>(s[0]) * f;
                    o[1] += static_cast<float>(s[1]) * f;
                    o[2] += static_cast<float>(s[2]) * f;
                }
            }
        }
        else if (weighted)
        {
            if (weightedMetric)
            {
                for (int x = 0; x < weightedEights; x += 8)
                    weightedEight(metric, ex, base + x, row + 3 * x, &seen);
                for (int x = weightedEights; x < w; ++x)
                {
                    float su = 0.0f, sr = 0.0f, sg = 0.0f, sb = 0.0f;
                    for (int i = 0; i < v; ++i)
                    {
                        const uint16_t* s = ex.image[i] + (base + x) * 3;
                        const float xr = static_cast<float>(s[0]) * kNorm;
                        const float xg = static_cast<float>(s[1]) * kNorm;
                        const float xb = static_cast<float>(s[2]) * kNorm;
                        float mu = 0.0f;
                        // The result can be ignored because weightedMetric has already limited the
                        // metric to the numbers the function knows.
                        closedFormMetric(metric, xr, xg, xb, &mu);
                        const float u = static_cast<float>(work[static_cast<size_t>(i + 1) * w + x]) * mu;
                        su += u;
                        sr += u * xr;
                        sg += u * xg;
                        sb += u * xb;
                    }
                    float* o = row + 3 * x;
                    // Dividing by the sum makes the scale of the weights irrelevant, so the
                    // integer weights go in without being normalised.
                    if (su > 0.0f)
                    {
                        o[0] = sr / su;
                        o[1] = sg / su;
                        o[2] = sb / su;
                    }
                    else
                    {
                        o[0] = sr;
                        o[1] = sg;
                        o[2] = sb;
                    }
                }
            }
        }
        else
        {
            float weights[MP_HDR_MAX_SLOTS];
            float cols[MP_HDR_MAX_SLOTS][3];
            for (int x = 0; x < w; ++x)
            {
                for (int i = 0; i < v; ++i)
                {
                    const uint16_t* s = ex.image[i] + (base + x) * 3;
                    // integralPixel divides by the largest weight, so this scale matters only
                    // against its floor of 0.001: the minimum weight of 32 is about 0.0005 here
                    // and lies below it.
                    weights[i] = static_cast<float>(work[static_cast<size_t>(i + 1) * w + x]) * kNorm;
                    cols[i][0] = static_cast<float>(s[0]) * kNorm;
                    cols[i][1] = static_cast<float>(s[1]) * kNorm;
                    cols[i][2] = static_cast<float>(s[2]) * kNorm;
                }
                integralPixel(metric, v, n, splineKnots, weights, cols, row + 3 * x);
            }
        }
        uint16_t* out = d->hdrpicture + base * 3;
        int x = 0;
        // Works on samples rather than pixels, so a block of eight may begin or end inside a
        // pixel. The scalar loop continues at the same x and feeds the same statistics, which
        // keeps them in sample order.
        if (eight)
            for (; x + 8 <= 3 * w; x += 8)
                sigmoidEight(row + x, a, b, low, k, exp8, &stats, out + x);
        for (; x < 3 * w; ++x)
        {
            const float s = sigmoid(a, b, row[x]);
            stats.add(s);
            const float o = (s - low) * k;
            // The limits are checked before the cast because converting a float outside the target
            // range is undefined.
            out[x] = o < 0.0f ? 0 : (o > 65535.0f ? 65535 : static_cast<uint16_t>(o));
        }
    }
    // Set when a manual offset had an effect in this band. It is not cleared here, so a band
    // without offsets cannot undo what another one reported.
    if (seen != 0)
        MP_UI_SetIsHDRLuminanceBalanceNeeded(1);
    // One merge per band, after its last row, so the mutex is taken once rather than per sample.
    mergeStats(stats);
    std::free(work);
    std::free(row);
    return 0;
}

int MP_UI_calcHDRfusionIntegralf32toFiBitmap(MP_HDR_DATA* d, int y0, int y1, int category)
{
    const int metric = MP_UI_GetIntegralHDRFusionMetric();
    const float multiplier = MP_UI_GetIntegralHDRMultiplier();
    const float gamma = MP_UI_GetHDRGammaValue();
    if (d == nullptr || d->hdrbitmap == nullptr)
        return -1;
    // Ensures at least one pixel and a matching float bitmap before the buffers are sized and the
    // scanlines are written.
    if (!bitmapFits(d) || d->width < 1 || d->height < 1)
        return -1;
    MP::EngineLock lock;
    float a, b, low, high;
    MP_calcHDRSigmoidCoefficients(&a, &b, &low, &high, d->hdrdynamic);

    const Exposures ex = compact(d);
    const int v = ex.count;
    const int w = d->width;
    const int h = d->height;
    float* work = static_cast<float*>(MP::FusionAlloc(
        sizeof(float) * static_cast<size_t>(w) * static_cast<size_t>(v + 1), MP::FusionBuffer::Work));
    float* row = static_cast<float*>(
        MP::FusionAlloc(sizeof(float) * 3 * static_cast<size_t>(w), MP::FusionBuffer::Row));
    // Covers the whole picture, not the band: it is indexed with base + x, where base counts from
    // row 0.
    int16_t* mask = static_cast<int16_t*>(MP::FusionAlloc(
        sizeof(int16_t) * static_cast<size_t>(w) * static_cast<size_t>(h), MP::FusionBuffer::Mask));
    if (work == nullptr || row == nullptr || mask == nullptr)
    {
        std::free(work);
        std::free(row);
        std::free(mask);
        return -1;
    }
    // Runs before the rows are clamped and over the full picture, since its wide blur draws on
    // pixels beyond the edges of the band.
    suppressionMask(d, ex, mask);

    const int n = integralCount(v, multiplier, kMaxIntegralSamples32);
    float knots[MP_HDR_MAX_SLOTS + 2];
    integralKnots(v, knots);
    // The spline's abscissae are the same for every pixel: their part of the work is done once.
    MP_CubicKnots splineKnots;
    MP_CubicNPtSplinePrepare(&splineKnots, v + 2, knots);
    const bool discrete = v == 1 || multiplier <= 0.0f;
    const bool weighted = !discrete && multiplier == 1.0f;

    clampRows(d, &y0, &y1);
    // Range of the pixel means over the rows of this call, used by the second pass. The start
    // values are inverted, so an empty band is recognised as flat.
    float lo = 100000.0f, hi = 0.0f;
    for (int y = y0; y < y1; ++y)
    {
        if (y % 128 == 0)
            progress(category, static_cast<float>(y) / static_cast<float>(h) * 0.4f);
        const int64_t base = static_cast<int64_t>(y) * w;
        for (int x = 0; x < w && v > 0; ++x)
        {
            float sum = 0.0f;
            for (int i = 0; i < v; ++i)
            {
                const int t = manualOffset(ex.manual[i][base + x]);
                // Here the floor is 0, unlike the 32 of the 16-bit fusion, so a strong negative
                // offset can remove an exposure entirely.
                const float wi =
                    std::max(0.0f,
                             static_cast<float>(static_cast<int>(ex.weight[i][base + x]) + 2 * t) * kNorm) *
                    1.0f;
                work[static_cast<size_t>(i + 1) * w + x] = wi;
                sum += wi;
            }
            // As weights may all be 0, the sum is tested; a reciprocal of 0 turns such a pixel
            // black in the discrete path.
            work[x] = sum > 0.0f ? 1.0f / sum : 0.0f;
        }
        std::fill(row, row + 3 * static_cast<size_t>(w), 0.0f);
        if (v == 0)
        {
            // nothing to fuse: the row stays 0
        }
        else if (discrete)
        {
            for (int x = 0; x < w; ++x)
            {
                const float r = work[x];
                float* o = row + 3 * x;
                for (int i = 0; i < v; ++i)
                {
                    const float f = work[static_cast<size_t>(i + 1) * w + x] * r;
                    const uint16_t* s = ex.image[i] + (base + x) * 3;
                    o[0] += static_cast<float>(s[0]) * kNorm * f;
                    o[1] += static_cast<float>(s[1]) * kNorm * f;
                    o[2] += static_cast<float>(s[2]) * kNorm * f;
                }
            }
        }
        else if (weighted)
        {
            for (int x = 0; x < w; ++x)
            {
                float su = 0.0f, sr = 0.0f, sg = 0.0f, sb = 0.0f;
                for (int i = 0; i < v; ++i)
                {
                    const uint16_t* s = ex.image[i] + (base + x) * 3;
                    const float xr = static_cast<float>(s[0]) * kNorm;
                    const float xg = static_cast<float>(s[1]) * kNorm;
                    const float xb = static_cast<float>(s[2]) * kNorm;
                    // Takes the exact metric with its square root, not the table form of the
                    // 16-bit path, so the two outputs can differ slightly. An unknown metric gives
                    // 0 here and needs no separate test.
                    const float u = MP_calcHDRfusionMetricValue(metric, xr, xg, xb) *
                                    work[static_cast<size_t>(i + 1) * w + x];
                    su += u;
                    sr += u * xr;
                    sg += u * xg;
                    sb += u * xb;
                }
                float* o = row + 3 * x;
                if (su > 0.0f)
                {
                    o[0] = sr / su;
                    o[1] = sg / su;
                    o[2] = sb / su;
                }
                else
                {
                    o[0] = sr;
                    o[1] = sg;
                    o[2] = sb;
                }
            }
        }
        else
        {
            float weights[MP_HDR_MAX_SLOTS];
            float cols[MP_HDR_MAX_SLOTS][3];
            for (int x = 0; x < w; ++x)
            {
                for (int i = 0; i < v; ++i)
                {
                    const uint16_t* s = ex.image[i] + (base + x) * 3;
                    weights[i] = work[static_cast<size_t>(i + 1) * w + x];
                    cols[i][0] = static_cast<float>(s[0]) * kNorm;
                    cols[i][1] = static_cast<float>(s[1]) * kNorm;
                    cols[i][2] = static_cast<float>(s[2]) * kNorm;
                }
                integralPixel(metric, v, n, splineKnots, weights, cols, row + 3 * x);
            }
        }
        float* out = bitmapRow(d, y);
        for (int x = 0; x < w; ++x)
        {
            float* o = row + 3 * x;
            const float sumv = o[0] + o[1] + o[2];
            // Pulls suppressed pixels toward the brightness of the master picture. The sum is a
            // divisor below, so black pixels are left as they are.
            if (d->masterpicture != nullptr && sumv > 0.0f)
            {
                const float beta = static_cast<float>(mask[base + x]) / 16383.0f;
                const uint16_t* ref = d->masterpicture + (base + x) * 3;
                const float lambda =
                    (static_cast<float>(ref[0]) / 65535.0f + static_cast<float>(ref[1]) / 65535.0f +
                     static_cast<float>(ref[2]) / 65535.0f) /
                    sumv;
                // Blends between unchanged and fully matched brightness: beta = 0 gives 1, beta =
                // 0.5 with lambda = 0.6 gives 0.8, and a mask value above 16383 gives lambda
                // itself. One gain for the three channels preserves their ratios.
                const float gain = beta > 1.0f ? lambda : lambda * beta + (1.0f - beta);
                o[0] *= gain;
                o[1] *= gain;
                o[2] *= gain;
            }
            const float sr = sigmoid(a, b, o[0]);
            const float sg = sigmoid(a, b, o[1]);
            const float sb = sigmoid(a, b, o[2]);
            out[3 * x] = sr;
            out[3 * x + 1] = sg;
            out[3 * x + 2] = sb;
            // The range is taken from the mean of the channels, so a single channel can lie
            // outside lo..hi. The second pass cuts such values at 0 but lets them exceed 1.
            const float mean = (sr + sg + sb) / 3.0f;
            lo = std::min(lo, mean);
            hi = std::max(hi, mean);
        }
    }
    std::free(work);
    std::free(row);
    // A flat result (hi = lo) has no range to stretch: it becomes 0, as the 16-bit fusion gives
    // for an empty bracket, instead of inf or NaN.
    const bool flat = !(hi > lo);
    const float scale = flat ? 0.0f : 1.0f / (hi - lo);
    progress(category, 0.25f);
    // The second pass can begin only when the range of the last row is known. It reads the sigmoid
    // values back from the bitmap and overwrites them in place.
    for (int y = y0; y < y1; ++y)
    {
        if (y % 128 == 0)
            progress(category, static_cast<float>(y) / static_cast<float>(h) * 0.4f + 0.4f);
        float* out = bitmapRow(d, y);
        // The lower limit comes before the power because a negative base with a fractional
        // exponent would give a NaN.
        for (int x = 0; x < 3 * w; ++x)
            out[x] = flat ? 0.0f : std::pow(std::max(0.0f, (out[x] - lo) * scale), gamma);
    }
    std::free(mask);
    progress(category, 0.8f);
    return 0;
}

int MP_UI_calcHDRfusion(MP_HDR_DATA* d, int y0, int y1)
{
    if (d == nullptr || d->hdrpicture == nullptr)
        return -1;
    float a, b, low, high;
    MP_calcHDRSigmoidCoefficients(&a, &b, &low, &high, d->hdrdynamic);
    const float k = (high - low) == 0.0f ? 65535.0f : 65535.0f / (high - low);
    const Exposures ex = compact(d);
    const int v = ex.count;
    const int w = d->width;
    if (w < 1)
        return 0;
    int32_t* work = static_cast<int32_t*>(MP::FusionAlloc(
        sizeof(int32_t) * static_cast<size_t>(w) * static_cast<size_t>(v + 1), MP::FusionBuffer::Work));
    // Integer sums of the three channels. The shares of a pixel add up to at most 8192, so a sum
    // is at most 8192 * 65535 and fits in int32_t.
    int32_t* acc = static_cast<int32_t*>(
        MP::FusionAlloc(sizeof(int32_t) * 3 * static_cast<size_t>(w), MP::FusionBuffer::Row));
    if (work == nullptr || acc == nullptr)
    {
        std::free(work);
        std::free(acc);
        return -1;
    }
    FusionStats stats;
    int seen = 0;
    clampRows(d, &y0, &y1);
    for (int y = y0; y < y1; ++y)
    {
        const int64_t base = static_cast<int64_t>(y) * w;
        std::fill(acc, acc + 3 * static_cast<size_t>(w), 0);
        for (int x = 0; x < w && v > 0; ++x)
        {
            int32_t sum = 0;
            for (int i = 0; i < v; ++i)
            {
                const int t = manualOffset(ex.manual[i][base + x]);
                seen |= t;
                const int32_t wi = std::max(32, static_cast<int>(ex.weight[i][base + x]) + 2 * t);
                work[static_cast<size_t>(i + 1) * w + x] = wi;
                sum += wi;
            }
            // Each weight is at least 32 and v is above 0 here, so the divisor cannot be 0.
            const int32_t r = static_cast<int32_t>((1 << 30) / sum);
            for (int i = 0; i < v; ++i)
            {
                // The share of the exposure in units of 1/8192, computed as in the discrete path
                // of the integral fusion, but applied to the samples in integers.
                const int32_t f = ((r >> 1) * (work[static_cast<size_t>(i + 1) * w + x] >> 1)) >> 15;
                const uint16_t* s = ex.image[i] + (base + x) * 3;
                acc[3 * x] += f * s[0];
                acc[3 * x + 1] += f * s[1];
                acc[3 * x + 2] += f * s[2];
            }
        }
        uint16_t* out = d->hdrpicture + base * 3;
        for (int x = 0; x < 3 * w; ++x)
        {
            // The factor is 10 / 2^29 and folds the scale of the sums and the 10 * v of sigmoid()
            // into one multiplication. A full white sum of about 2^29 gives 10 - 5 = 5.
            const float s =
                1.0f / (1.0f + b * std::exp(-a * (static_cast<float>(acc[x]) * 1.8626451e-8f - 5.0f)));
            stats.add(s);
            // Clamped so that a value a hair above the range never wraps around to black.
            const float o = (s - low) * k;
            out[x] = o < 0.0f ? 0 : (o > 65535.0f ? 65535 : static_cast<uint16_t>(o));
        }
    }
    if (seen != 0)
        MP_UI_SetIsHDRLuminanceBalanceNeeded(1);
    mergeStats(stats);
    std::free(work);
    std::free(acc);
    return 0;
}

int MP_UI_calcHDRfusionf64toFiBitmap(MP_HDR_DATA* d, int y0, int y1, int category)
{
    const double gamma = MP_UI_GetHDRGammaValue();
    if (d == nullptr || d->hdrbitmap == nullptr)
        return -1;
    if (!bitmapFits(d) || d->width < 1 || d->height < 1)
        return -1;
    MP::EngineLock lock;
    float af, bf;
    // The curve's theoretical ends are not needed, as the second pass stretches by the smallest
    // and largest values actually measured.
    MP_calcHDRSigmoidCoefficients(&af, &bf, nullptr, nullptr, d->hdrdynamic);
    const double a = af, b = bf;
    const Exposures ex = compact(d);
    const int v = ex.count;
    const int w = d->width;
    const int h = d->height;
    double* row = static_cast<double*>(
        MP::FusionAlloc(sizeof(double) * 3 * static_cast<size_t>(w), MP::FusionBuffer::Row));
    int16_t* mask = static_cast<int16_t*>(MP::FusionAlloc(
        sizeof(int16_t) * static_cast<size_t>(w) * static_cast<size_t>(h), MP::FusionBuffer::Mask));
    if (row == nullptr || mask == nullptr)
    {
        std::free(row);
        std::free(mask);
        return -1;
    }
    suppressionMask(d, ex, mask);
    clampRows(d, &y0, &y1);
    double lo = 1e9, hi = 0.0;
    for (int y = y0; y < y1; ++y)
    {
        if (y % 128 == 0)
            progress(category, static_cast<float>(y) / static_cast<float>(h) * 0.4f);
        const int64_t base = static_cast<int64_t>(y) * w;
        float* out = bitmapRow(d, y);
        for (int x = 0; x < w; ++x)
        {
            double wi[MP_HDR_MAX_SLOTS];
            double sum = 0.0;
            for (int i = 0; i < v; ++i)
            {
                const int c =
                    static_cast<int>(ex.weight[i][base + x]) + 2 * manualOffset(ex.manual[i][base + x]);
                // The floor of one 16-bit step keeps the sum positive as soon as there is an
                // exposure, so the test below matters for an empty bracket.
                wi[i] = c < 1 ? 1.0 / 65535.0 : c / 65535.0;
                sum += wi[i];
            }
            const double r = sum > 0.0 ? 1.0 / sum : 0.0;
            double o[3] = {0.0, 0.0, 0.0};
            for (int i = 0; i < v; ++i)
            {
                const uint16_t* s = ex.image[i] + (base + x) * 3;
                for (int c = 0; c < 3; ++c)
                    o[c] += s[c] / 65535.0 * (wi[i] * r);
            }
            const double sumv = o[0] + o[1] + o[2];
            if (d->masterpicture != nullptr && sumv > 0.0)
            {
                const double beta = mask[base + x] / 16383.0;
                const uint16_t* ref = d->masterpicture + (base + x) * 3;
                const double lambda = (ref[0] / 65535.0 + ref[1] / 65535.0 + ref[2] / 65535.0) / sumv;
                // The same blend as in the 32-bit fusion, in double precision: 1 for an empty
                // mask, lambda once the mask exceeds 16383.
                const double gain = beta > 1.0 ? lambda : lambda * beta + (1.0 - beta);
                for (double& c : o)
                    c *= gain;
            }
            for (int c = 0; c < 3; ++c)
            {
                const double s = 1.0 / (1.0 + b * std::exp(-a * (10.0 * o[c] - 5.0)));
                row[3 * x + c] = s;
                // The range is measured on single channels here, not on their mean as in the
                // 32-bit fusion, so the stretched values lie within 0..1.
                lo = std::min(lo, s);
                hi = std::max(hi, s);
                // The bitmap carries the first pass over to the second as floats, while lo and hi
                // remain doubles; row holds just the current line.
                out[3 * x + c] = static_cast<float>(s);
            }
        }
    }
    std::free(row);
    std::printf("Min: %40.38lf - Max: %40.38lf\r\n", lo, hi);
    progress(category, 0.25f);
    const bool flat = !(hi > lo);
    double min2 = 1e9, max2 = 0.0;
    for (int y = y0; y < y1; ++y)
    {
        if (y % 128 == 0)
            progress(category, static_cast<float>(y) / static_cast<float>(h) * 0.4f + 0.4f);
        float* out = bitmapRow(d, y);
        for (int x = 0; x < 3 * w; ++x)
        {
            // The stored first-pass value is a float and may round just below lo: no NaN from pow.
            const double s = flat ? 0.0 : std::pow(std::max(0.0, (out[x] - lo) / (hi - lo)), gamma);
            out[x] = static_cast<float>(s);
            // Zeros are left out so that the contrast below is the ratio of the largest to the
            // smallest positive value.
            if (s > 0.0)
                min2 = std::min(min2, s);
            max2 = std::max(max2, s);
        }
    }
    std::printf("Min: %40.38lf - Max: %40.38lf\r\n", min2, max2);
    const double contrast = max2 / min2;
    // The base-2 logarithm turns the contrast into exposure steps: 1024 gives 10 EV.
    std::printf("Kontrast: %lf -> EV: %lf\r\n", contrast, std::log(contrast) / std::log(2.0));
    std::free(mask);
    progress(category, 0.8f);
    return 0;
}

int MP_calcOptimizeReExposePicture(int width, int height, uint16_t* src, uint16_t* dst, int /*srcPixelBytes*/,
                                   int /*dstPixelBytes*/, MP_Params* p)
{
    if (src == nullptr || dst == nullptr || p == nullptr || width < 1 || height < 1)
        return 0;
    const float alpha = p->p[0][0];
    const float beta = p->p[1][0];
    // Exponent of the tone curve, ((1.5 - beta) / (1.5 - alpha))^1.3. Equal parameters give 1 and
    // change nothing; alpha = 0.5 and beta = 0.75 give 0.75^1.3, about 0.69, which brightens. A
    // beta below alpha gives an exponent above 1 and darkens.
    const float gamma = MP_pow(1.0f - beta + 0.5f, 1.3f) / MP_pow(1.0f - alpha + 0.5f, 1.3f);
    uint16_t* table = static_cast<uint16_t*>(
        MP::FusionAlloc(sizeof(uint16_t) * MP_TABLE_SIZE, MP::FusionBuffer::ReExposeTable));
    if (table == nullptr)
        return -1;
    // The power is computed once per 16-bit level instead of once per sample; black and white map
    // to themselves for a positive exponent.
    for (int i = 0; i < MP_TABLE_SIZE; ++i)
    {
        const float t = std::pow(static_cast<float>(i) * (1.0f / 65535.0f), gamma) * 65535.0f;
        table[i] = t >= 65535.0f ? 65535 : static_cast<uint16_t>(t);
    }
    const int64_t count = static_cast<int64_t>(width) * height * 3;
    // A sample depends on its own source value alone, so src and dst may be the same buffer, as
    // both calls in MP_UI_OptimizeSingleExpose use it.
    for (int64_t i = 0; i < count; ++i)
        dst[i] = table[src[i]];
    std::free(table);
    return 0;
}

int MP_UI_OptimizeSingleExpose(int fullWidth, int fullHeight, int previewWidth, int previewHeight,
                               uint16_t* full, uint16_t* /*fullAgain*/, float current, float target,
                               uint16_t* preview)
{
    float d = current - target;
    // Already close enough, so there is nothing to do. Written negated so that a NaN also returns
    // here instead of entering the search.
    if (!(std::fabs(d) > 0.001f))
        return 0;
    // The search runs on a copy of a quarter of the preview's width and height, at least 2 by 2,
    // which makes each trial cheap.
    const int pw = std::max(2, previewWidth / 4);
    const int ph = std::max(2, previewHeight / 4);
    const size_t bytes = sizeof(uint16_t) * 3 * static_cast<size_t>(pw) * static_cast<size_t>(ph);
    uint16_t* proxy = static_cast<uint16_t*>(MP::FusionAlloc(bytes, MP::FusionBuffer::Proxy));
    uint16_t* probe = static_cast<uint16_t*>(MP::FusionAlloc(bytes, MP::FusionBuffer::Proxy));
    if (proxy == nullptr || probe == nullptr)
    {
        std::free(proxy);
        std::free(probe);
        return -1;
    }
    std::memset(proxy, 0, bytes);
    MP_UI_zoomPreviewPicture(preview, proxy, static_cast<float>(pw), static_cast<float>(ph),
                             static_cast<float>(pw), static_cast<float>(previewWidth),
                             static_cast<float>(previewHeight), 0.0f, 0.0f, static_cast<float>(previewWidth),
                             static_cast<float>(previewHeight));
    MP_Params params;
    // The search starts from the unchanged picture: 0.5 is the neutral setting, and a trial
    // replaces it only by coming closer to the target.
    float best = 0.5f, bestLum = current;
    int l = 64, h = 64;
    int result = 0;
    while (std::fabs(d) > 0.001f)
    {
        // Each trial starts from the untouched proxy, because the correction works in place and
        // would otherwise pile up on the previous one.
        std::memcpy(probe, proxy, bytes);
        // l is the distance from neutral in 1/128, upwards to brighten and downwards to darken.
        // The first trial with l = 64 is the extreme, 1.0 or 0.0.
        const float v = target > current ? 0.5f + static_cast<float>(l) / 128.0f
                                         : (target < current ? 0.5f - static_cast<float>(l) / 128.0f : 0.5f);
        std::memset(&params, 0, sizeof(params));
        params.p[0][0] = 0.5f;
        params.p[1][0] = v;
        if (MP_calcOptimizeReExposePicture(pw, ph, probe, probe, 6, 6, &params) != 0)
        {
            result = -1;
            // Leaves the loop instead of returning, so that the two buffers are still released
            // below.
            break;
        }
        const float lum =
            MP_UI_GetAverageLuminanceFull(probe, static_cast<float>(pw), static_cast<float>(ph));
        d = lum - target;
        // The nearest trial is remembered because the last one of the bisection need not be the
        // closest.
        if (std::fabs(bestLum - target) > std::fabs(d))
        {
            best = v;
            bestLum = lum;
        }
        // Halves the step each round, 32, 16, 8, 4, 2, 1 and then 0, so there are at most seven
        // trials.
        int step = std::abs(h) == 1 ? 0 : std::abs(h) / 2;
        if (lum >= target)
            step = -step;
        // The sign is reversed when darkening, where a larger l means a darker picture. When
        // brightening, a first trial at 1.0 that is too bright gives l = 32 and 0.75; if that is
        // too dark, l = 48 and 0.875 follow.
        l = current > target ? l - step : l + step;
        h = step;
        if (step == 0)
            break;
    }
    std::free(proxy);
    std::free(probe);
    if (result != 0)
        return -1;
    // At the neutral setting the curve would change nothing, so both pictures are left alone.
    // Otherwise they get the same setting, which keeps the preview in step with the full picture.
    if (best != 0.5f)
    {
        std::memset(&params, 0, sizeof(params));
        params.p[0][0] = 0.5f;
        params.p[1][0] = best;
        if (MP_calcOptimizeReExposePicture(fullWidth, fullHeight, full, full, 6, 6, &params) != 0 ||
            MP_calcOptimizeReExposePicture(previewWidth, previewHeight, preview, preview, 6, 6, &params) != 0)
            return -1;
    }
    return 0;
}
