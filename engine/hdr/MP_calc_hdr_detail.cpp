// Detail removal (consensus weight maps against moving objects).
#include "hdr/MP_calc_hdr_detail.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "runtime/kernelthreads.h"

namespace
{
// Builds a weight map per exposure from how well the exposures agree in the window around each
// pixel, so that something seen in only a few of them loses its weight. The entry points go
// through RunDetail, which takes the engine lock, fills the compression table, clears the maps,
// sets s_vars and runs DetailTask over bands of rows; Windows supplies compressed window means.
// Four variants give full weight to agreeing exposures and are then smoothed by a 3 x 3 majority
// filter, while kReveal does the opposite and gives graded weights to the outliers.
enum Variant
{
    kMedian,
    kRGBMedian,
    kMultiMedian,
    kBubble,
    kReveal
};

struct TaskParams
{
    int32_t first;
    int32_t last;
};

struct TaskParamsV
{
    float exponent;
    int32_t radius;
    int32_t count;
    int32_t classes;
    MP_HDR_DATA* data;
    const uint16_t* src; // majority filter planes
    uint16_t* dst;
};

// Written only by RunDetail, under the engine lock and while none of its tasks run. RunDetailBands
// waits for its tasks, so src and dst may change between two runs.
TaskParamsV s_vars;

inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

void MP_TaskPre_calcDetailCompressionTable(TaskFuncParams tp)
{
    const float e = *static_cast<const float*>(tp.vars);
    const float s = -1.7f * e;
    const float inv = 1.5259022e-5f;
    const float pi = 3.1415927f;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float x = static_cast<float>(i) * inv;
        float v = s * (0.5f * std::sin((2.0f * x - 1.0f) * pi * 0.5f) + 0.5f) + (1.0f - s) * x;
        v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        MP_itemp_table[i] = static_cast<int32_t>(65535.0f * v);
    }
}

// Best run of the ascending values v[0..n-1]: greedy runs below a growing threshold, the longest wins,
// then the smaller spread, then the earlier one.
inline void ConsensusSearch(const int32_t* v, int n, int classes, int* bestFirst, int* bestLen)
{
    *bestFirst = 0;
    *bestLen = 1;
    if (n <= 1)
        return;
    // The base threshold runs from 416 for 2 classes to 3328 for 16, measured on compressed means
    // of 0 .. 65535.
    const int t0 = classes * 208;
    // A wider threshold is tried only while no two values fit together. With 2 classes, 1000, 1500
    // and 5000 find no pair below 416, but the second try at 832 joins the first two.
    for (int tries = 1; tries <= classes; ++tries)
    {
        const int t = t0 * tries;
        int bf = 0, bl = 1, bs = 0;
        int start = 0;
        for (int k = 1; k <= n; ++k)
        {
            // Each value is measured against the first of its run, and k == n closes the last run.
            // Runs do not overlap: at 416 the values 0, 300, 500, 600 split into 0, 300 and 500,
            // 600, and the second wins by its spread of 100.
            if (k < n && v[k] - v[start] < t)
                continue;
            const int len = k - start;
            const int spread = v[k - 1] - v[start];
            if (len > bl || (len == bl && spread < bs))
            {
                bf = start;
                bl = len;
                bs = spread;
            }
            start = k;
        }
        *bestFirst = bf;
        *bestLen = bl;
        // If no try finds a pair, the result is the first and smallest value alone, because
        // another single value cannot beat a length of 1 with spread 0.
        if (bl >= 2)
            return;
    }
}

// The RGB form: a value joins the run only while all four spreads stay below the threshold.
inline void ConsensusSearchRGB(const int32_t* key, const int32_t* r, const int32_t* g, const int32_t* b, int n,
                               int classes, int* bestFirst, int* bestLen)
{
    *bestFirst = 0;
    *bestLen = 1;
    if (n <= 1)
        return;
    const int t0 = classes * 208;
    for (int tries = 1; tries <= classes; ++tries)
    {
        const int t = t0 * tries;
        int bf = 0, bl = 1, bs = 0;
        int start = 0;
        // Only key is sorted, so the channel spreads need a running minimum and maximum, while the
        // spread of key is simply last minus first.
        int rmin = r[0], rmax = r[0], gmin = g[0], gmax = g[0], bmin = b[0], bmax = b[0];
        for (int k = 1; k <= n; ++k)
        {
            if (k < n)
            {
                const int nrmin = std::min(rmin, r[k]), nrmax = std::max(rmax, r[k]);
                const int ngmin = std::min(gmin, g[k]), ngmax = std::max(gmax, g[k]);
                const int nbmin = std::min(bmin, b[k]), nbmax = std::max(bmax, b[k]);
                if (key[k] - key[start] < t && nrmax - nrmin < t && ngmax - ngmin < t && nbmax - nbmin < t)
                {
                    rmin = nrmin, rmax = nrmax, gmin = ngmin, gmax = ngmax, bmin = nbmin, bmax = nbmax;
                    continue;
                }
            }
            const int len = k - start;
            const int spread = key[k - 1] - key[start];
            if (len > bl || (len == bl && spread < bs))
            {
                bf = start;
                bl = len;
                bs = spread;
            }
            start = k;
            if (k < n)
                rmin = rmax = r[k], gmin = gmax = g[k], bmin = bmax = b[k];
        }
        *bestFirst = bf;
        *bestLen = bl;
        if (bl >= 2)
            return;
    }
}

// Halves sorted by insertion, then merged; the lower half's element goes first only when smaller.
inline void SortHalves(const int32_t* in, int n, int32_t* v, int32_t* idx)
{
    int32_t lv[MP_HDR_MAX_SLOTS], li[MP_HDR_MAX_SLOTS];
    for (int i = 0; i < n; ++i)
    {
        lv[i] = in[i];
        li[i] = i;
    }
    // An odd count makes the upper half the larger one, 2 and 3 for 5 exposures. A single exposure
    // leaves the lower half empty, and the last loop copies it.
    const int h = n / 2;
    MP_insertionSort(lv, li, 0, h);
    MP_insertionSort(lv, li, h, n);
    int a = 0, b = h, o = 0;
    while (a < h && b < n)
    {
        if (lv[a] < lv[b])
            v[o] = lv[a], idx[o++] = li[a++];
        else
            v[o] = lv[b], idx[o++] = li[b++];
    }
    while (a < h)
        v[o] = lv[a], idx[o++] = li[a++];
    while (b < n)
        v[o] = lv[b], idx[o++] = li[b++];
}

// Window means of one row for every exposure: nq column-sum rows per exposure (1 = R+G+B, 3 = R, G, B).
struct Windows
{
    // Each band task owns one instance, so bands share no sums. The largest window, 19 x 19 over
    // three channels, adds up to at most 361 * 3 * 65535 = 70974405, which fits int32.
    int w = 0, h = 0, r = 0, count = 0, nq = 0;
    std::unique_ptr<int32_t[]> col;   // count x nq x w
    std::unique_ptr<int32_t[]> means; // count x nm x w
    int nm = 0;

    bool Alloc(int width, int height, int radius, int n, int quantities, int measured)
    {
        w = width, h = height, r = radius, count = n, nq = quantities, nm = measured;
        col.reset(new (std::nothrow) int32_t[static_cast<size_t>(n) * nq * w]);
        means.reset(new (std::nothrow) int32_t[static_cast<size_t>(n) * nm * w]);
        return col && means;
    }

    inline void AddRow(const uint16_t* pic, int y, int32_t* c, int sign) const
    {
        const uint16_t* row = pic + static_cast<size_t>(y) * w * 3;
        if (nq == 1)
            for (int x = 0; x < w; ++x)
                c[x] += sign * (row[3 * x] + row[3 * x + 1] + row[3 * x + 2]);
        else
            for (int x = 0; x < w; ++x)
            {
                c[x] += sign * row[3 * x];
                c[w + x] += sign * row[3 * x + 1];
                c[2 * w + x] += sign * row[3 * x + 2];
            }
    }

    // Rows outside the picture repeat the border row, so the sums always hold 2 * r + 1 rows and
    // the divisor in Means stays right at the borders.
    void Init(MP_HDR_DATA* d, int y0)
    {
        for (int e = 0; e < count; ++e)
        {
            int32_t* c = col.get() + static_cast<size_t>(e) * nq * w;
            std::fill(c, c + static_cast<size_t>(nq) * w, 0);
            for (int yy = y0 - r; yy <= y0 + r; ++yy)
                AddRow(d->picture[e], Clamp(yy, 0, h - 1), c, 1);
        }
    }

    // Moves the sums from row y to y + 1, so it has to be called for each row in turn. The limits
    // match those of Init: with r = 2 the sums for row 0 hold rows 0, 0, 0, 1, 2; adding 3 and
    // dropping a 0 leaves 0, 0, 1, 2, 3, as row 1 needs.
    void Advance(MP_HDR_DATA* d, int y)
    {
        for (int e = 0; e < count; ++e)
        {
            int32_t* c = col.get() + static_cast<size_t>(e) * nq * w;
            AddRow(d->picture[e], std::min(y + r + 1, h - 1), c, 1);
            AddRow(d->picture[e], std::max(y - r, 0), c, -1);
        }
    }

    // Horizontal window sums of one column-sum row, divided and compressed.
    inline void MeanRow(const int32_t* c, int32_t* out, int div) const
    {
        int32_t s = 0;
        for (int xx = -r; xx <= r; ++xx)
            s += c[Clamp(xx, 0, w - 1)];
        for (int x = 0; x < w; ++x)
        {
            // The quotient is a mean of 16-bit samples, so it is a valid table index. Compression
            // comes after averaging, not before.
            out[x] = MP_itemp_table[s / div];
            s += c[std::min(x + r + 1, w - 1)] - c[std::max(x - r, 0)];
        }
    }

    // measured quantities: nm == 1 -> R+G+B; nm == 3 -> R, G, B; nm == 4 -> R+G+B, R, G, B.
    void Means()
    {
        // Radius 2 gives 25 samples per channel and 75 for the R+G+B sum.
        const int side = 2 * r + 1;
        const int d1 = side * side;
        for (int e = 0; e < count; ++e)
        {
            const int32_t* c = col.get() + static_cast<size_t>(e) * nq * w;
            int32_t* m = means.get() + static_cast<size_t>(e) * nm * w;
            if (nq == 1)
            {
                MeanRow(c, m, d1 * 3);
                continue;
            }
            int32_t* rgb = m;
            if (nm == 4)
            {
                // the key from the summed channel rows
                int32_t* tmp = m + 3 * w; // free until the channel means are written below
                for (int x = 0; x < w; ++x)
                    tmp[x] = c[x] + c[w + x] + c[2 * w + x];
                MeanRow(tmp, m, d1 * 3);
                rgb = m + w;
            }
            for (int ch = 0; ch < 3; ++ch)
                MeanRow(c + ch * w, rgb + ch * w, d1);
        }
    }

    inline int32_t Mean(int e, int q, int x) const { return means[(static_cast<size_t>(e) * nm + q) * w + x]; }
};

// Handles the rows of one band. The window reads picture rows beyond the band, but only the band's
// own rows of the maps are written, so bands can run side by side.
template <int V> void DetailTask(TaskFuncParams tp)
{
    const TaskParamsV& pv = *static_cast<const TaskParamsV*>(tp.vars);
    MP_HDR_DATA* d = pv.data;
    const int w = d->width, h = d->height, n = pv.count, classes = pv.classes;
    const int nq = (V == kRGBMedian || V == kMultiMedian) ? 3 : 1;
    const int nm = V == kRGBMedian ? 4 : (V == kMultiMedian ? 3 : 1);
    Windows win;
    // Without memory the rows of this band keep the zeros RunDetail wrote.
    if (!win.Alloc(w, h, pv.radius, n, nq, nm))
        return;
    win.Init(d, tp.y_start);
    int32_t in[MP_HDR_MAX_SLOTS], v[MP_HDR_MAX_SLOTS], idx[MP_HDR_MAX_SLOTS];
    int32_t cr[MP_HDR_MAX_SLOTS], cg[MP_HDR_MAX_SLOTS], cb[MP_HDR_MAX_SLOTS];
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        win.Means();
        const size_t rowOff = static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x)
        {
            const size_t px = rowOff + x;
            int bf = 0, bl = 1;
            if (V == kMedian)
            {
                for (int e = 0; e < n; ++e)
                    in[e] = win.Mean(e, 0, x);
                SortHalves(in, n, v, idx);
                ConsensusSearch(v, n, classes, &bf, &bl);
                // bf and bl are positions in sorted order, and idx leads back to the exposure.
                // Exposures outside the run keep weight 0.
                for (int k = bf; k < bf + bl; ++k)
                    d->weightmap[idx[k]][px] = 0xFFFF;
            }
            else if (V == kRGBMedian)
            {
                for (int e = 0; e < n; ++e)
                {
                    v[e] = win.Mean(e, 0, x);
                    cr[e] = win.Mean(e, 1, x);
                    cg[e] = win.Mean(e, 2, x);
                    cb[e] = win.Mean(e, 3, x);
                    idx[e] = e;
                }
                // The last index is included here, unlike the end of MP_insertionSort. The
                // channels and exposure numbers have to move along with the key.
                MP_quickSortInsertionRGB(v, cr, cg, cb, idx, 0, n - 1);
                ConsensusSearchRGB(v, cr, cg, cb, n, classes, &bf, &bl);
                for (int k = bf; k < bf + bl; ++k)
                    d->weightmap[idx[k]][px] = 0xFFFF;
            }
            else if (V == kMultiMedian)
            {
                // Each channel votes on its own, and the map serves as a counter from 0 to 3 until
                // the end of the task turns it into weights.
                for (int ch = 0; ch < 3; ++ch)
                {
                    for (int e = 0; e < n; ++e)
                        in[e] = win.Mean(e, ch, x);
                    SortHalves(in, n, v, idx);
                    ConsensusSearch(v, n, classes, &bf, &bl);
                    for (int k = bf; k < bf + bl; ++k)
                        ++d->weightmap[idx[k]][px];
                }
            }
            else if (V == kBubble)
            {
                int agree[MP_HDR_MAX_SLOTS] = {};
                // Two exposures agree when their means differ by less than half the base
                // threshold, 416 for 4 classes. Means of 1000, 1300 and 1650 then have 1, 2 and 1
                // partners, so only the middle exposure is kept. Ties are all kept, and if no pair
                // agrees every exposure gets full weight.
                const int lim = (classes * 208) >> 1;
                for (int e = 0; e < n; ++e)
                    in[e] = win.Mean(e, 0, x);
                for (int i = 0; i < n; ++i)
                    for (int j = i + 1; j < n; ++j)
                        if (std::abs(in[i] - in[j]) < lim)
                            ++agree[i], ++agree[j];
                const int top = *std::max_element(agree, agree + n);
                for (int e = 0; e < n; ++e)
                    if (agree[e] == top)
                        d->weightmap[e][px] = 0xFFFF;
            }
            else
            {
                for (int e = 0; e < n; ++e)
                {
                    v[e] = win.Mean(e, 0, x);
                    idx[e] = e;
                }
                MP_quickSortInsertion(v, idx, 0, n - 1);
                ConsensusSearch(v, n, classes, &bf, &bl);
                const int a = v[bf], b = v[bf + bl - 1];
                // Exposures from a to b keep weight 0; the others grow with the square of their
                // distance: 4096 gives 256 * 256 >> 8 = 256, and 16000 gives 3906. Above b a
                // distance under 256 still gives 0.
                for (int k = 0; k < n; ++k)
                {
                    int wgt = 0;
                    if (v[k] < a)
                    {
                        const int q = (v[k] - a) >> 4;
                        wgt = (q * q) >> 8;
                    }
                    else if (v[k] > b)
                    {
                        const int q = (v[k] - b) >> 4;
                        wgt = (q * q) >> 8;
                    }
                    else
                        continue;
                    // the farthest outlier would reach 65536; a weight holds 65535
                    d->weightmap[idx[k]][px] = static_cast<uint16_t>(std::min(wgt, 65535));
                }
            }
        }
        if (y + 1 < tp.y_end)
            win.Advance(d, y);
    }
    if (V == kMultiMedian)
        for (int e = 0; e < n; ++e)
        {
            uint16_t* m = d->weightmap[e] + static_cast<size_t>(tp.y_start) * w;
            const size_t cnt = static_cast<size_t>(tp.y_end - tp.y_start) * w;
            // Only exposures that agreed in all three channels are kept; two votes give 0.
            for (size_t i = 0; i < cnt; ++i)
                m[i] = m[i] == 3 ? 0xFFFF : 0;
        }
}

// Sets a pixel when at least five of the nine in its 3 x 3 neighbourhood are set: 5 * 65535 =
// 327675 is above the limit, while four give 262140. The input must hold only 0 or 0xFFFF, and src
// and dst must differ because neighbouring rows and bands still read the old values.
void MP_TaskErode_calcPixelHDRDetailMedian(TaskFuncParams tp)
{
    const TaskParamsV& pv = *static_cast<const TaskParamsV*>(tp.vars);
    const int w = pv.data->width, h = pv.data->height;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const uint16_t* a = pv.src + static_cast<size_t>(std::max(y - 1, 0)) * w;
        const uint16_t* b = pv.src + static_cast<size_t>(y) * w;
        const uint16_t* c = pv.src + static_cast<size_t>(std::min(y + 1, h - 1)) * w;
        uint16_t* out = pv.dst + static_cast<size_t>(y) * w;
        auto col = [&](int x) -> int32_t { return a[x] + b[x] + c[x]; };
        // Column 0 counts twice at the left border, just as the border rows are repeated. After
        // that each pixel needs only one new column sum.
        int32_t left = col(0), mid = left, right = col(std::min(1, w - 1));
        for (int x = 0; x < w; ++x)
        {
            const int32_t s = left + mid + right;
            out[x] = s > 327674 ? 0xFFFF : 0;
            left = mid;
            mid = right;
            right = col(std::min(x + 2, w - 1));
        }
    }
}

// Bands of slices; the last slice of the last band always reaches the bottom row.
void RunDetailBands(TaskFunc func, int h, int n, int bands, TaskFuncParams& tp, const MP::ProgressContext* pc)
{
    // Each slice starts where the last one ended, so float rounding can neither leave out a row
    // nor hand it out twice.
    int prev = 0;
    for (int b = 0; b < bands; ++b)
    {
        for (int j = 1; j <= n; ++j)
        {
            int end = static_cast<int>(static_cast<float>(b) / static_cast<float>(bands) * static_cast<float>(h) +
                                       static_cast<float>(h) * static_cast<float>(j) /
                                           static_cast<float>(bands * n));
            end = std::min(end, h);
            if (b == bands - 1 && j == n)
                end = h;
            if (end <= prev)
                continue;
            tp.y_start = prev;
            tp.y_end = end;
            C_AddTask(func, tp);
            prev = end;
        }
        // Waiting after each band lets the progress move in steps. It also means that all rows are
        // done on return, which the alternating filter passes rely on.
        C_WaitTasks();
        if (pc)
            C_AddMessage(pc->category, pc->start + 0.7f * pc->delta * static_cast<float>(b + 1) /
                                                       static_cast<float>(bands));
    }
}

int RunDetail(Variant variant, MP_HDR_DATA* data, int classes, int radius, int count, int category, float exponent,
              float progressStart, float progressSpan)
{
    if (!data || data->width <= 0 || data->height <= 0)
        return 0;
    classes = Clamp(classes, 2, 16);
    // The radius sets the window, up to 19 x 19, and also the number of majority filter passes.
    radius = Clamp(radius, 0, 9);
    count = Clamp(count, 0, MP_HDR_MAX_SLOTS);
    for (int e = 0; e < count; ++e)
        if (!data->picture[e] || !data->weightmap[e])
            return 0;
    if (count == 0)
        return 0;

    // Covers s_vars, MP_itemp_table and the partner buffer for the whole run.
    // MP_calcDetailCompressionTable takes the lock again below, so this relies on one thread being
    // able to nest it.
    MP::EngineLock lock;
    const int w = data->width, h = data->height;
    const int n = std::max(1, MP_idealThreadCount.load());
    const size_t plane = static_cast<size_t>(w) * h;
    uint16_t* partner = nullptr;
    if (variant != kReveal)
        partner = static_cast<uint16_t*>(MP_UpdateBuffer(plane * 2));
    MP_calcDetailCompressionTable(exponent);
    // The tasks write only the weights they give out, and kMultiMedian counts up from the old
    // value, so the maps have to start at 0.
    for (int e = 0; e < count; ++e)
        std::memset(data->weightmap[e], 0, plane * 2);

    s_vars.exponent = exponent;
    s_vars.data = data;
    s_vars.classes = classes;
    s_vars.radius = radius;
    s_vars.count = count;
    TaskFuncParams tp;
    tp.vars = &s_vars;

    const float hf = static_cast<float>(h);
    const bool doubled = variant == kMultiMedian || variant == kBubble;
    // Sized for slices of 64 rows or more: 3000 rows on 8 threads give 5 bands with 75 rows per
    // slice. The two doubled variants get 11 bands and about 34 rows.
    int bands = static_cast<int>((doubled ? 2.0f * hf : hf) / static_cast<float>(64 * n));
    if (bands <= 1)
        bands = 2;
    TaskFunc body = nullptr;
    switch (variant)
    {
    case kMedian: body = DetailTask<kMedian>; break;
    case kRGBMedian: body = DetailTask<kRGBMedian>; break;
    case kMultiMedian: body = DetailTask<kMultiMedian>; break;
    case kBubble: body = DetailTask<kBubble>; break;
    case kReveal: body = DetailTask<kReveal>; break;
    }
    MP::ProgressContext pc;
    pc.category = category;
    pc.start = progressStart;
    pc.delta = progressSpan;
    RunDetailBands(body, h, n, bands, tp, &pc);

    // The filter puts out only 0 and 0xFFFF, so it would destroy the graded weights of kReveal.
    // Without a partner buffer the unfiltered maps stand.
    if (variant == kReveal || !partner || radius <= 0)
        return 0;
    const int mbands = std::max(2, static_cast<int>(hf / static_cast<float>(64 * n)));
    for (int e = 0; e < count; ++e)
    {
        // The passes alternate between the map and partner. After an odd number the result lies in
        // partner and is copied back, as with radius 3: map to partner, to map, to partner.
        for (int k = 0; k < radius; ++k)
        {
            s_vars.src = (k & 1) ? partner : data->weightmap[e];
            s_vars.dst = (k & 1) ? data->weightmap[e] : partner;
            RunDetailBands(MP_TaskErode_calcPixelHDRDetailMedian, h, n, mbands, tp, nullptr);
        }
        if (radius & 1)
            std::memcpy(data->weightmap[e], partner, plane * 2);
        if (e % 8 == 0 || e == count - 1)
            C_AddMessage(category, progressStart + 0.7f * progressSpan +
                                       0.3f * progressSpan * static_cast<float>(e + 1) / static_cast<float>(count));
    }
    return 0;
}
} // namespace

void MP_calcDetailCompressionTable(float exponent)
{
    MP::EngineLock lock;
    MP::ProbeEngineLock("MP_calcDetailCompressionTable");
    TaskFuncParams tp;
    // Points at this call's own parameter, so the task must be finished before the function
    // returns.
    tp.vars = &exponent;
    tp.y_start = 0;
    tp.y_end = 65536;
    C_AddTask(MP_TaskPre_calcDetailCompressionTable, tp);
    C_WaitTasks();
}

// Sorts [first, end) ascending and moves companion along. The strict comparison leaves equal
// values in their order.
void MP_insertionSort(int32_t* values, int32_t* companion, int first, int end)
{
    for (int i = first + 1; i < end; ++i)
    {
        const int32_t v = values[i], c = companion[i];
        int j = i - 1;
        for (; j >= first && values[j] > v; --j)
        {
            values[j + 1] = values[j];
            companion[j + 1] = companion[j];
        }
        values[j + 1] = v;
        companion[j + 1] = c;
    }
}

// Works as MP_insertionSort does; all four companions have to shift with each value, or the
// entries of different exposures would mix.
void MP_insertionSortRGB(int32_t* values, int32_t* c1, int32_t* c2, int32_t* c3, int32_t* c4, int first, int end)
{
    for (int i = first + 1; i < end; ++i)
    {
        const int32_t v = values[i], a = c1[i], b = c2[i], c = c3[i], d = c4[i];
        int j = i - 1;
        for (; j >= first && values[j] > v; --j)
        {
            values[j + 1] = values[j];
            c1[j + 1] = c1[j];
            c2[j + 1] = c2[j];
            c3[j + 1] = c3[j];
            c4[j + 1] = c4[j];
        }
        values[j + 1] = v;
        c1[j + 1] = a;
        c2[j + 1] = b;
        c3[j + 1] = c;
        c4[j + 1] = d;
    }
}

// Sorts first .. last, both included. Ranges of more than 16 values are partitioned, the left part
// by recursion and the right part by the loop; what remains goes to the insertion sort. Equal
// values may change places while partitioning, each with its companion.
void MP_quickSortInsertion(int32_t* values, int32_t* companion, int first, int last)
{
    while (last - first >= 16)
    {
        const int32_t pivot = values[(first + last) / 2];
        int i = first, j = last;
        while (i <= j)
        {
            // The scans need no bounds check: the pivot value or, after a swap, the values already
            // swapped stop them.
            while (values[i] < pivot)
                ++i;
            while (values[j] > pivot)
                --j;
            if (i <= j)
            {
                std::swap(values[i], values[j]);
                std::swap(companion[i], companion[j]);
                ++i;
                --j;
            }
        }
        if (first < j)
            MP_quickSortInsertion(values, companion, first, j);
        if (i >= last)
            return;
        first = i;
    }
    if (first < last)
        MP_insertionSort(values, companion, first, last + 1);
}

// The same partitioning for the RGB form, which DetailTask calls with R, G, B and the exposure
// number as companions. Every array has to be swapped in step with values.
void MP_quickSortInsertionRGB(int32_t* values, int32_t* c1, int32_t* c2, int32_t* c3, int32_t* c4, int first,
                              int last)
{
    while (last - first >= 16)
    {
        const int32_t pivot = values[(first + last) / 2];
        int i = first, j = last;
        while (i <= j)
        {
            while (values[i] < pivot)
                ++i;
            while (values[j] > pivot)
                --j;
            if (i <= j)
            {
                std::swap(values[i], values[j]);
                std::swap(c1[i], c1[j]);
                std::swap(c2[i], c2[j]);
                std::swap(c3[i], c3[j]);
                std::swap(c4[i], c4[j]);
                ++i;
                --j;
            }
        }
        if (first < j)
            MP_quickSortInsertionRGB(values, c1, c2, c3, c4, first, j);
        if (i >= last)
            return;
        first = i;
    }
    if (first < last)
        MP_insertionSortRGB(values, c1, c2, c3, c4, first, last + 1);
}

// Judges each exposure by its R+G+B window mean and keeps the longest run.
int MP_calcPixelHDRDetailMedian(MP_HDR_DATA* data, int classes, int radius, int count, int category, float exponent,
                                float progressStart, float progressSpan)
{
    return RunDetail(kMedian, data, classes, radius, count, category, exponent, progressStart, progressSpan);
}
// Sorts by the R+G+B mean too, but a run also has to hold together in each channel.
int MP_calcPixelHDRDetailRGBMedian(MP_HDR_DATA* data, int classes, int radius, int count, int category,
                                   float exponent, float progressStart, float progressSpan)
{
    return RunDetail(kRGBMedian, data, classes, radius, count, category, exponent, progressStart, progressSpan);
}
// Searches R, G and B separately; an exposure has to be in the chosen run of all three.
int MP_calcPixelHDRDetailMultiMedian(MP_HDR_DATA* data, int classes, int radius, int count, int category,
                                     float exponent, float progressStart, float progressSpan)
{
    return RunDetail(kMultiMedian, data, classes, radius, count, category, exponent, progressStart, progressSpan);
}
// Keeps the exposures with the most agreeing partners, without sorting them.
int MP_calcPixelHDRDetailLumBubble(MP_HDR_DATA* data, int classes, int radius, int count, int category,
                                   float exponent, float progressStart, float progressSpan)
{
    return RunDetail(kBubble, data, classes, radius, count, category, exponent, progressStart, progressSpan);
}
// Finds a run of R+G+B means as the median form does, but weights what lies outside it, and no
// majority filter follows.
int MP_calcPixelHDRDetailRevealLum(MP_HDR_DATA* data, int classes, int radius, int count, int category,
                                   float exponent, float progressStart, float progressSpan)
{
    return RunDetail(kReveal, data, classes, radius, count, category, exponent, progressStart, progressSpan);
}
