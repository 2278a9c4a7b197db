// Threshold bitmaps and their congruence.
#include "align/MP_calc_hdr_mtb.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "MP_calc.h"

namespace
{
constexpr int kBins = 16384;
constexpr int kTopBin = kBins - 1;
// The normalisation factor is the single-precision value of 1/16383.
constexpr float kInvTopBin = (float)(1.0 / 16383.0);

struct MtbVariant
{
    const int* percents; // targets in increasing order
    int count;
    // These are indices into percents, not percentages.
    int reportLow, reportMedian, reportHigh; // which targets are reported
    int boundaryFrom; // levels start at the boundaries of targets [boundaryFrom, count)
    bool everyPixel;  // histogram over every pixel instead of the ~400 x 400 grid
};

// Integer luminance weights (14-bit fixed point). Weights outside [0, 1] would push the index out of
// the histogram, so they are held to that range; the index is clamped as well for weights summing
// above 1.
struct LumWeights
{
    uint32_t r, g, b;
    bool mayOverflow;
};

// Weights adding up to at most 16384 keep the largest index at 16383, so the clamp is needed only
// above that sum.
LumWeights lumWeights()
{
    const MP::LumWeights14 q = MP::GetLumWeights14();
    LumWeights lw{q.r, q.g, q.b, false};
    lw.mayOverflow = lw.r + lw.g + lw.b > 16384;
    return lw;
}

// Multiplying 16-bit samples by 14-bit weights and dropping 16 bits leaves a 14-bit bin. Even
// three full weights stay below 2^32 before the shift, so the sum cannot wrap, but the index could
// then reach 49151.
inline uint32_t lumIndex(const LumWeights& lw, const unsigned short* p)
{
    return (p[0] * lw.r + p[1] * lw.g + p[2] * lw.b) >> 16;
}

// A histogram yields the percentile bins, these become level boundaries, and a lookup table then
// assigns a level to each pixel. An empty image returns early and leaves the output thresholds
// untouched.
void buildMtb(const MtbVariant& v, const unsigned short* src, unsigned char* mtb, int w, int h, float* low,
              float* median, float* high)
{
    if (w < 1 || h < 1)
        return;
    const LumWeights lw = lumWeights();

    int32_t hist[kBins];
    std::memset(hist, 0, sizeof(hist));

    // The step keeps roughly 400 to 799 samples along an axis of at least 400 pixels: 4000 gives
    // step 10 and 400 samples, while 799 still gives step 1.
    int sx = w / 400, sy = h / 400;
    if (sx < 1)
        sx = 1;
    if (sy < 1)
        sy = 1;
    const bool all = v.everyPixel || (sx == 1 && sy == 1);
    if (all)
    {
        sx = 1;
        sy = 1;
    }
    int64_t n = 0;
    for (int y = 0; y < h; y += sy)
    {
        const unsigned short* row = src + (size_t)y * w * 3;
        for (int x = 0; x < w; x += sx)
        {
            uint32_t l = lumIndex(lw, row + (size_t)x * 3);
            if (lw.mayOverflow && l > (uint32_t)kTopBin)
                l = kTopBin;
            ++hist[l];
            ++n;
        }
    }

    // Percentile search over the cumulative histogram; bins never go back.
    int bins[16];
    // Finds the first bin whose cumulative count exceeds the target; with 1000 samples and 50 %
    // that count must pass 500. Since bin and cum carry over from one target to the next, percents
    // must be in increasing order.
    int bin = 0;
    int64_t cum = hist[0];
    for (int t = 0; t < v.count; ++t)
    {
        // 64-bit so that a full count of a large image times the percentage cannot overflow.
        const int64_t target = (n * v.percents[t]) / 100;
        while (bin < kTopBin && !(cum > target))
        {
            ++bin;
            cum += hist[bin];
        }
        bins[t] = bin;
    }

    float thresholds[16];
    int bounds[16];
    for (int t = 0; t < v.count; ++t)
    {
        thresholds[t] = (float)bins[t] * kInvTopBin;
        // The boundary comes from the rounded float threshold, not from the bin itself, and
        // truncation can place it one lower: in single precision, bin 8200 gives boundary 8199.
        // Replacing this with bins[t] would change the level of pixels in such a bin.
        bounds[t] = (int)(thresholds[t] * 16383.0f);
    }

    unsigned char table[kBins];
    int level = 0;
    const int levels = v.count - v.boundaryFrom;
    for (int i = 0; i < kBins; ++i)
    {
        // A level is the number of boundaries at or below the bin. The loop has to be a while
        // because targets can share a bin: with boundaries 0, 0 and 500, bins 0 to 499 get level 2
        // and levels 0 and 1 stay unused.
        while (level < levels && i >= bounds[v.boundaryFrom + level])
            ++level;
        table[i] = (unsigned char)level;
    }

    const size_t total = (size_t)w * h;
    // Classification must clamp just as the histogram did, or an index above 16383 would read past
    // the table.
    if (lw.mayOverflow)
    {
        for (size_t i = 0; i < total; ++i)
        {
            const uint32_t l = lumIndex(lw, src + i * 3);
            mtb[i] = table[l > (uint32_t)kTopBin ? (uint32_t)kTopBin : l];
        }
    }
    else
    {
        for (size_t i = 0; i < total; ++i)
            mtb[i] = table[lumIndex(lw, src + i * 3)];
    }

    if (low)
        *low = thresholds[v.reportLow];
    if (median)
        *median = thresholds[v.reportMedian];
    if (high)
        *high = thresholds[v.reportHigh];
}

// One boundary per target yields one level more than there are targets: 3, 5 and 11 targets give
// 4, 6 and 12 levels. Whatever the level count, those three variants report the 17, 50 and 83 %
// thresholds.
const int kPercents4[] = {17, 50, 83};
const int kPercents6[] = {17, 33, 50, 66, 83};
const int kPercents12[] = {8, 17, 25, 33, 42, 50, 58, 66, 74, 83, 92};
const int kPercents2[] = {17, 50, 95};

inline int clampi(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}
} // namespace

void MP_convertToMTB(const unsigned short* src, unsigned char* mtb, int w, int h, float* low, float* median,
                     float* high)
{
    MP_convertToMTB4(src, mtb, w, h, low, median, high);
}

void MP_convertToMTB4(const unsigned short* src, unsigned char* mtb, int w, int h, float* low, float* median,
                      float* high)
{
    static const MtbVariant v{kPercents4, 3, 0, 1, 2, 0, false};
    buildMtb(v, src, mtb, w, h, low, median, high);
}

void MP_convertToMTB6(const unsigned short* src, unsigned char* mtb, int w, int h, float* low, float* median,
                      float* high)
{
    static const MtbVariant v{kPercents6, 5, 0, 2, 4, 0, false};
    buildMtb(v, src, mtb, w, h, low, median, high);
}

void MP_convertToMTB12(const unsigned short* src, unsigned char* mtb, int w, int h, float* low, float* median,
                       float* high)
{
    static const MtbVariant v{kPercents12, 11, 1, 5, 9, 0, false};
    buildMtb(v, src, mtb, w, h, low, median, high);
}

void MP_convertToMTB2(const unsigned short* src, unsigned char* mtb, int w, int h, float* low, float* median,
                      float* high)
{
    // Two levels split at the 95 % boundary only; the lower targets are reported, not used.
    static const MtbVariant v{kPercents2, 3, 0, 1, 2, 2, true};
    buildMtb(v, src, mtb, w, h, low, median, high);
}

void MP_smoothMTB(int size, int w, int h, unsigned char* mtb, unsigned char* scratch)
{
    // Size 2 means a window of four samples, where the division becomes a plain shift.
    if (size == 2 && w > 4 && h > 4)
        MP_smoothMTB4x4(w, h, mtb, scratch);
    else
        MP_smoothMTBNxN(size, w, h, mtb, scratch);
}

// Window of four samples (offsets -1 .. 2) in both directions, edges repeated.
void MP_smoothMTB4x4(int w, int h, unsigned char* mtb, unsigned char* scratch)
{
    if (w < 1 || h < 1 || !mtb || !scratch)
        return;
    // The horizontal pass writes to scratch and the vertical pass reads it back into mtb, so
    // scratch must hold w * h bytes. Both divisions round down: levels 3, 3, 3, 2 average to 2.
    for (int y = 0; y < h; ++y)
    {
        const unsigned char* in = mtb + (size_t)y * w;
        unsigned char* out = scratch + (size_t)y * w;
        auto at = [&](int x) { return (int)in[clampi(x, 0, w - 1)]; };
        int x = 0;
        for (; x < w && x < 1; ++x)
            out[x] = (unsigned char)((at(x - 1) + at(x) + at(x + 1) + at(x + 2)) >> 2);
        // Only columns 1 to w - 3 have all four samples inside the row, so the first column and
        // the last two go through the clamped access instead.
        for (; x < w - 2; ++x)
            out[x] = (unsigned char)((in[x - 1] + in[x] + in[x + 1] + in[x + 2]) >> 2);
        for (; x < w; ++x)
            out[x] = (unsigned char)((at(x - 1) + at(x) + at(x + 1) + at(x + 2)) >> 2);
    }
    for (int y = 0; y < h; ++y)
    {
        const unsigned char* s0 = scratch + (size_t)clampi(y - 1, 0, h - 1) * w;
        const unsigned char* s1 = scratch + (size_t)y * w;
        const unsigned char* s2 = scratch + (size_t)clampi(y + 1, 0, h - 1) * w;
        const unsigned char* s3 = scratch + (size_t)clampi(y + 2, 0, h - 1) * w;
        unsigned char* out = mtb + (size_t)y * w;
        for (int x = 0; x < w; ++x)
            out[x] = (unsigned char)((s0[x] + s1[x] + s2[x] + s3[x]) >> 2);
    }
}

// Window of 2n samples (offsets -n+1 .. n) in both directions, edges repeated, each pass scaled by
// the 20-bit reciprocal of the window.
void MP_smoothMTBNxN(int size, int w, int h, unsigned char* mtb, unsigned char* scratch)
{
    if (w < 1 || h < 1 || !mtb || !scratch)
        return;
    const int n = size < w ? size : w - 1;
    // A one-pixel-wide bitmap (or a size below 1) has no window: nothing to smooth.
    if (n < 1)
        return;
    // The sum is at most 255 * 2n, so its product with mult stays within 255 * 2^20 and fits an
    // int.
    const int mult = (1 << 20) / (2 * n);

    // If this allocation fails the bitmap is left unsmoothed, and the caller is not told.
    int* colsum = new (std::nothrow) int[w];
    if (!colsum)
        return;

    for (int y = 0; y < h; ++y)
    {
        const unsigned char* in = mtb + (size_t)y * w;
        unsigned char* out = scratch + (size_t)y * w;
        int sum = 0;
        for (int d = -n + 1; d <= n; ++d)
            sum += in[clampi(d, 0, w - 1)];
        for (int x = 0; x < w; ++x)
        {
            out[x] = (unsigned char)((sum * mult) >> 20);
            // Moves the window from x - n + 1 .. x + n one column to the right. Clamping the
            // leaving index as well as the entering one removes repeated edge samples exactly as
            // often as they were added.
            sum += in[clampi(x + n + 1, 0, w - 1)] - in[clampi(x - n + 1, 0, w - 1)];
        }
    }

    for (int x = 0; x < w; ++x)
        colsum[x] = 0;
    // The vertical pass keeps one running sum per column, so it can walk the bitmap row by row.
    // The sums are first filled for the window of row 0, then shifted after each output row.
    for (int d = -n + 1; d <= n; ++d)
    {
        const unsigned char* row = scratch + (size_t)clampi(d, 0, h - 1) * w;
        for (int x = 0; x < w; ++x)
            colsum[x] += row[x];
    }
    for (int y = 0; y < h; ++y)
    {
        unsigned char* out = mtb + (size_t)y * w;
        for (int x = 0; x < w; ++x)
            out[x] = (unsigned char)((colsum[x] * mult) >> 20);
        const unsigned char* add = scratch + (size_t)clampi(y + n + 1, 0, h - 1) * w;
        const unsigned char* sub = scratch + (size_t)clampi(y - n + 1, 0, h - 1) * w;
        for (int x = 0; x < w; ++x)
            colsum[x] += add[x] - sub[x];
    }
    delete[] colsum;
}

// Each output value is the median of its 3 x 3 neighbourhood with edges repeated, so it is always
// a level already present there, unlike an average. Returns mtb in every case, unchanged if the
// arguments are unusable.
unsigned char* MP_smoothmedianMTB3x3(int w, int h, unsigned char* mtb, unsigned char* scratch)
{
    if (w < 1 || h < 1 || !mtb || !scratch)
        return mtb;
    for (int y = 0; y < h; ++y)
    {
        const unsigned char* r0 = mtb + (size_t)clampi(y - 1, 0, h - 1) * w;
        const unsigned char* r1 = mtb + (size_t)y * w;
        const unsigned char* r2 = mtb + (size_t)clampi(y + 1, 0, h - 1) * w;
        unsigned char* out = scratch + (size_t)y * w;
        for (int x = 0; x < w; ++x)
        {
            const int xl = clampi(x - 1, 0, w - 1), xr = clampi(x + 1, 0, w - 1);
            unsigned char v[9] = {r0[xl], r0[x], r0[xr], r1[xl], r1[x], r1[xr], r2[xl], r2[x], r2[xr]};
            // A full sort is not needed: this puts the fifth smallest of the nine values at index
            // 4.
            std::nth_element(v, v + 4, v + 9);
            out[x] = v[4];
        }
    }
    // Results are collected in scratch because the following row still needs the unfiltered values
    // of this one.
    std::memcpy(mtb, scratch, (size_t)w * h);
    return mtb;
}

// A quick estimate that compares every fourth pixel of every fourth row. Identical 8 x 8 bitmaps
// give 4 / 4 = 1, while identical 10 x 10 ones give 9 / 6.25 = 1.44, so values should only be
// compared between bitmaps of equal size.
float MP_calcMTBcongruence(const unsigned char* a, const unsigned char* b, int w, int h)
{
    if (!a || !b || w < 1 || h < 1)
        return 0.0f;
    int64_t count = 0;
    for (int y = 0; y < h; y += 4)
    {
        const unsigned char* ra = a + (size_t)y * w;
        const unsigned char* rb = b + (size_t)y * w;
        for (int x = 0; x < w; x += 4)
            count += ra[x] == rb[x];
    }
    // The denominator is W*H/16 whatever the number of sampled positions.
    return (float)count / ((float)((int64_t)w * h) * 0.0625f);
}

// Compares every pixel, so the result is a true share between 0 and 1.
float MP_calcMTBcongruenceFull(const unsigned char* a, const unsigned char* b, int w, int h)
{
    if (!a || !b || w < 1 || h < 1)
        return 0.0f;
    const size_t total = (size_t)w * h;
    int64_t count = 0;
    for (size_t i = 0; i < total; ++i)
        count += a[i] == b[i];
    return (float)count / (float)(int64_t)total;
}

// The reference must already be a four-level bitmap smoothed with size 2, because src is brought
// into that form before the comparison. Both mtbOut and scratch need w * h bytes, and mtbOut holds
// the smoothed bitmap afterwards.
float MP_UI_CalcImageCongruenceConstantSrc(const unsigned char* reference, unsigned char* scratch,
                                           unsigned char* mtbOut, const unsigned short* src, int w, int h)
{
    MP_convertToMTB4(src, mtbOut, w, h, nullptr, nullptr, nullptr);
    MP_smoothMTB(2, w, h, mtbOut, scratch);
    return MP_calcMTBcongruenceFull(reference, mtbOut, w, h);
}

// Converts and smooths both images alike; each gets thresholds from its own histogram, which lets
// differently exposed images be compared. A result of 0 can also mean bad arguments or a failed
// allocation.
float MP_UI_CalcImageCongruence(const unsigned short* a, const unsigned short* b, int w, int h)
{
    if (!a || !b || w < 1 || h < 1)
        return 0.0f;
    const size_t total = (size_t)w * h;
    unsigned char* ma = new (std::nothrow) unsigned char[total];
    unsigned char* mb = new (std::nothrow) unsigned char[total];
    unsigned char* scratch = new (std::nothrow) unsigned char[total];
    float result = 0.0f;
    if (ma && mb && scratch)
    {
        MP_convertToMTB4(a, ma, w, h, nullptr, nullptr, nullptr);
        MP_smoothMTB(2, w, h, ma, scratch);
        MP_convertToMTB4(b, mb, w, h, nullptr, nullptr, nullptr);
        MP_smoothMTB(2, w, h, mb, scratch);
        result = MP_calcMTBcongruenceFull(ma, mb, w, h);
    }
    delete[] ma;
    delete[] mb;
    delete[] scratch;
    return result;
}

int MP_UI_CalcImageCongruencePossible(const unsigned short* src, int w, int h)
{
    if (!src || w < 1 || h < 1)
        return 0;
    unsigned char* mtb = new (std::nothrow) unsigned char[(size_t)w * h];
    if (!mtb)
        return 0;
    float low = 0.0f, median = 0.0f, high = 0.0f;
    MP_convertToMTB4(src, mtb, w, h, &low, &median, &high);
    delete[] mtb;
    // With the 17 % threshold above 0.97 nearly everything is close to white, and with the 83 %
    // threshold below 0.03 nearly everything is close to black. Either way the levels lie too
    // close together to show structure.
    return (low > 0.97f || high < 0.03f) ? 0 : 1;
}

// Averages the length of the difference between the two normalised colours of each pixel and
// subtracts it from 1, so images without any difference give 1. The scale maps 0 .. 65535 to 0 ..
// 1.
float MP_calcRGBcongruenceFull(const unsigned short* a, const unsigned short* b, int w, int h)
{
    if (!a || !b || w < 1 || h < 1)
        return 0.0f;
    const float scale = 1.5259022e-05f;
    const size_t total = (size_t)w * h;
    float sum = 0.0f;
    for (size_t i = 0; i < total; ++i)
    {
        const unsigned short* pa = a + i * 3;
        const unsigned short* pb = b + i * 3;
        const MP_float3 na = MP_normalize(pa[0] * scale, pa[1] * scale, pa[2] * scale);
        const MP_float3 nb = MP_normalize(pb[0] * scale, pb[1] * scale, pb[2] * scale);
        sum += MP_length(na.x - nb.x, na.y - nb.y, na.z - nb.z);
    }
    return 1.0f - sum / (float)(int64_t)total;
}

MP::LumWeights14 MP::GetLumWeights14()
{
    float fr = 0.0f, fg = 0.0f, fb = 0.0f;
    MP_UI_GetLuminanzConvRGB(&fr, &fg, &fb);
    auto fix = [](float v) -> uint32_t
    {
        // Negative weights and NaN both become 0.
        if (!(v > 0.0f))
            return 0;
        if (v >= 1.0f)
            return 16384;
        // Truncation keeps weights that add up to 1 from exceeding 16384 in total: 0.299, 0.587
        // and 0.114 become 4898, 9617 and 1867, together 16382. White then falls into bin 16381
        // and buildMtb takes the path without the clamp.
        return static_cast<uint32_t>(static_cast<int>(v * 16384.0f));
    };
    return {fix(fr), fix(fg), fix(fb)};
}
