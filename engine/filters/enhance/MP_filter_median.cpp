// Median and gap-fill denoise over the 3 x 3 neighbourhood: hot-pixel removal after loading, and a
// band-limited median/mean replacement in up to ten passes. Rows beyond the top and bottom repeat the
// edge row; columns repeat the edge column, or wrap in panorama mode.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "kernels/MP_dispatch.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"

namespace
{
using MP::kInv65535;

// Both filters load their settings and buffers into the static pair below, fill the mask table,
// then run row tasks that read one buffer and write another. The rows reach their data through the
// vars pointer, so a run must finish with the pair before another run fills it. The mask table has
// to be complete before the first row task, because it decides by luminance how strongly a pixel
// changes. Results are copied to the destination at the end, and not after a cancel request.
TaskFuncParams TaskParams;

// Settings of the current run, read by the tasks through tp.vars. The buffer and wrap pointers are
// borrowed: the entry functions free or hand back that memory, so the values are stale once a run
// returns.
struct Vars
{
    int width;
    int height;
    int radius; // always 1
    float w;    // median weight
    float t;    // gap fill: threshold of the running pass
    float s;    // gap fill: smoothing of the running pass
    const unsigned short* src;
    unsigned short* dst;
    const float* maskRow;
    const int* wrap; // panorama column map, null outside panorama mode
    MP_Params* params;
};
Vars TaskParamsV;

// The smaller value is held in lo because a and b are references: writing b first would lose a
// value that a still needs.
inline void Sort2(int& a, int& b)
{
    const int lo = std::min(a, b);
    b = std::max(a, b);
    a = lo;
}

// The first two exchanges carry the largest value to c, and the third puts a and b in order. For
// 3, 2, 1 the steps give 2 3 1, then 2 1 3, then 1 2 3.
inline void Sort3(int& a, int& b, int& c)
{
    Sort2(a, b);
    Sort2(b, c);
    Sort2(a, b);
}

inline int Median3(int a, int b, int c)
{
    Sort3(a, b, c);
    return b;
}

// Fifth smallest of nine: the rows sorted, then the median of (largest row minimum, median of the row
// medians, smallest row maximum).
inline int Median9(int a0, int a1, int a2, int b0, int b1, int b2, int c0, int c1, int c2)
{
    // For the rows 9 1 5, 2 8 4 and 7 3 6 the sorted rows are 1 5 9, 2 4 8 and 3 6 7. The largest
    // minimum is 3, the median of 5, 4, 6 is 5, the smallest maximum is 7, and the median of these
    // three is 5.
    Sort3(a0, a1, a2);
    Sort3(b0, b1, b2);
    Sort3(c0, c1, c2);
    return Median3(std::max(a0, std::max(b0, c0)), Median3(a1, b1, c1), std::min(a2, std::min(b2, c2)));
}

// The nine pixels of (x, y): three row pointers and three column offsets in samples.
struct Window
{
    const unsigned short* row[3];
    size_t col[3];
};

// Wrap is a template argument so that the choice of column rule costs nothing per pixel. The
// window holds pointers into v->src and is valid as long as that buffer is.
template <bool Wrap>
inline Window WindowAt(const Vars* v, int x, int y)
{
    const int w = v->width, h = v->height;
    Window win;
    const size_t stride = static_cast<size_t>(w) * 3;
    // At y = 0 this is the pixel's own row, so the edge row enters the median twice.
    win.row[0] = v->src + static_cast<size_t>(std::max(0, y - 1)) * stride;
    win.row[1] = v->src + static_cast<size_t>(y) * stride;
    win.row[2] = v->src + static_cast<size_t>(std::min(h - 1, y + 1)) * stride;
    int l, r;
    if (Wrap)
    {
        // The index runs from -1 at the first column to width at the last, so v->wrap must point
        // into its table with one entry before the first column and one after the last.
        l = v->wrap[x - 1];
        r = v->wrap[x + 1];
    }
    else
    {
        // With w = 100 and x = 99, l is 98 and r stays 99, which gives the sample offsets 294, 297
        // and 297.
        l = std::max(0, x - 1);
        r = std::min(w - 1, x + 1);
    }
    win.col[0] = static_cast<size_t>(l) * 3;
    win.col[1] = static_cast<size_t>(x) * 3;
    win.col[2] = static_cast<size_t>(r) * 3;
    return win;
}

// c is the channel, 0 to 2. Channels are ranked separately, so the three medians of a pixel may
// come from three different neighbours.
inline int WindowMedian(const Window& win, int c)
{
    const unsigned short* a = win.row[0];
    const unsigned short* b = win.row[1];
    const unsigned short* d = win.row[2];
    return Median9(a[win.col[0] + c], a[win.col[1] + c], a[win.col[2] + c], b[win.col[0] + c], b[win.col[1] + c],
                   b[win.col[2] + c], d[win.col[0] + c], d[win.col[1] + c], d[win.col[2] + c]);
}

// ---- DeNoiseMedian ----------------------------------------------------------------------------------

void MP_TaskPre2_calcPixelDeNoiseMedian(TaskFuncParams tp)
{
    // Here y_start and y_end bound entries of the mask table, not image rows.
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, v->maskRow);
}

// Blends the pixel towards its median by wm and then back towards itself by the mask value a.
// Neighbours are read from src while other tasks write dst, so the two buffers must not overlap.
template <bool Wrap>
void MedianRows(const Vars* v, int y0, int y1)
{
    const MP_Params* P = v->params;
    const float wm = v->w;
    for (int y = y0; y < y1; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
        for (int x = 0; x < v->width; ++x)
        {
            const Window win = WindowAt<Wrap>(v, x, y);
            const unsigned short* px = v->src + row + static_cast<size_t>(x) * 3;
            unsigned short* out = v->dst + row + static_cast<size_t>(x) * 3;
            const float xr = px[0], xg = px[1], xb = px[2];
            const float L = P->lumr * xr + P->lumg * xg + P->lumb * xb;
            const float a = MP_temp2_table[static_cast<int>(L) & 0xFFFF];
            const float own[3] = {xr, xg, xb};
            for (int c = 0; c < 3; ++c)
            {
                const float m = static_cast<float>(WindowMedian(win, c));
                const float vc = m * wm + own[c] * (1.0f - wm);
                // With own 60000, median 10000 and wm 0.5, vc is 35000. A mask value of 0.5 then
                // gives 47500, while a mask of 1 or more takes vc as it is.
                const float o = a < 1.0f ? vc * a + own[c] * (1.0f - a) : vc;
                out[c] = static_cast<unsigned short>(std::clamp(static_cast<int>(o), 0, 65535));
            }
        }
    }
}

void MP_Task_calcPixelDeNoiseMedianReduced(TaskFuncParams tp)
{
    MedianRows<false>(static_cast<const Vars*>(tp.vars), tp.y_start, tp.y_end);
}

void MP_Task_calcPixelDeNoiseMedianReducedPanorama(TaskFuncParams tp)
{
    MedianRows<true>(static_cast<const Vars*>(tp.vars), tp.y_start, tp.y_end);
}

// ---- DeNoiseGapfill ---------------------------------------------------------------------------------

void MP_TaskPre2_calcPixelDeNoiseGapfill(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, v->maskRow);
}

// Replaces a pixel when the largest luminance difference in its window lies in the band from low
// up to t. Pixels outside the band are still written, because the next pass reads this output as
// its whole input.
template <bool Wrap>
void GapfillRows(const Vars* v, int y0, int y1)
{
    const MP_Params* P = v->params;
    // The weights are scaled by 2 to the 14th, which the shift by 14 takes out again, so the
    // neighbour luminances need integer arithmetic alone.
    const MP::LumWeights q = MP::QWeights(P, 16384.0f);
    const float f = kInv65535;
    const float t = v->t, s = v->s;
    // The lower limit follows small thresholds down: t = 0.2 gives 0.02, t = 0.04 gives 0.01. With
    // t = 0 the band is empty and no pixel is replaced.
    const float low = std::min(0.02f, t * 0.25f);
    for (int y = y0; y < y1; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
        for (int x = 0; x < v->width; ++x)
        {
            const Window win = WindowAt<Wrap>(v, x, y);
            const unsigned short* px = v->src + row + static_cast<size_t>(x) * 3;
            unsigned short* out = v->dst + row + static_cast<size_t>(x) * 3;
            const float c[3] = {px[0] * f, px[1] * f, px[2] * f};
            const int Lc = static_cast<int>((P->lumr * c[0] + P->lumg * c[1] + P->lumb * c[2]) * 65535.0f);
            int d = 0;
            for (const unsigned short* pr : win.row)
                for (size_t col : win.col)
                {
                    const unsigned short* k = pr + col;
                    const int Lk = (k[0] * q.r + k[1] * q.g + k[2] * q.b) >> 14;
                    d = std::max(d, std::abs(Lk - Lc));
                }
            const float z = static_cast<float>(d) * f;
            float o[3] = {c[0], c[1], c[2]};
            // Differences below low count as flat and those from t upwards as real edges. With t =
            // 0.2 the band spans about 1311 to 13106 on the 16-bit scale.
            if (low <= z && z < t)
            {
                const float a = MP_temp2_table[Lc & 0xFFFF];
                for (int ch = 0; ch < 3; ++ch)
                {
                    // Nine samples add up to 589815 at most, well within an int.
                    int sum = 0;
                    for (const unsigned short* pr : win.row)
                        for (size_t col : win.col)
                            sum += pr[col + ch];
                    const float med = static_cast<float>(WindowMedian(win, ch));
                    // Mixes mean and median by s and brings both to 0..1. A sum of 90000, a median
                    // of 8000 and s = 0.5 give 5000 + 4000 = 9000 before the scaling by f.
                    const float r = static_cast<float>(sum) * (s * f * 0.11111111f) + med * (1.0f - s) * f;
                    o[ch] = c[ch] * (1.0f - a) + r * a;
                }
            }
            for (int ch = 0; ch < 3; ++ch)
                out[ch] = static_cast<unsigned short>(std::clamp(static_cast<int>(o[ch] * 65535.0f), 0, 65535));
        }
    }
}

void MP_Task_calcPixelDeNoiseGapfillReduced(TaskFuncParams tp)
{
    GapfillRows<false>(static_cast<const Vars*>(tp.vars), tp.y_start, tp.y_end);
}

void MP_Task_calcPixelDeNoiseGapfillReducedPanorama(TaskFuncParams tp)
{
    GapfillRows<true>(static_cast<const Vars*>(tp.vars), tp.y_start, tp.y_end);
}

// The wrap table when panorama mode is on; false when it is on and the table cannot be had.
bool WrapIfPanorama(MP::WrapTable* wrap, int width, bool* pano)
{
    *pano = MP::KernelPanorama();
    // The table reaches one column past either side, as the window does. It is built in panorama
    // mode alone, which is why the callers test pano before freeing it.
    return !*pano || MP::BuildWrapTable(wrap, width, 1);
}
} // namespace

// Slider 0 is the median weight and p[1] the mask curve. Returns -1 with dst untouched when memory
// runs out, otherwise 0, even after a cancel. Rows go to scratch first, so dst may be the same
// buffer as src.
int MP_calcPixelDeNoiseMedian(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                              unsigned, MP_Params* params)
{
    // The cast comes first so that the product is formed in size_t: 30000 x 30000 pixels take
    // 5400000000 bytes, more than 32 bits hold.
    const size_t bytes = static_cast<size_t>(width) * height * 3 * sizeof(unsigned short);
    unsigned short* scratch = static_cast<unsigned short*>(MP::FilterMalloc(bytes));
    MP::WrapTable wrap;
    bool pano = false;
    if (!scratch || !WrapIfPanorama(&wrap, static_cast<int>(width), &pano))
    {
        std::free(scratch);
        return -1;
    }
    TaskParamsV.width = static_cast<int>(width);
    TaskParamsV.height = static_cast<int>(height);
    TaskParamsV.radius = 1;
    TaskParamsV.w = MP::SliderRow(params, 0);
    TaskParamsV.src = src;
    TaskParamsV.dst = scratch;
    TaskParamsV.maskRow = params->p[1];
    TaskParamsV.wrap = pano ? wrap.at : nullptr;
    TaskParamsV.params = params;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunLutSlices(MP_TaskPre2_calcPixelDeNoiseMedian, TaskParams);
    MP::RunPacks(MP_Task_calcPixelDeNoiseMedianReduced, TaskParams, static_cast<int>(height), 8,
                 pano ? MP_Task_calcPixelDeNoiseMedianReducedPanorama : nullptr);
    // Rows of dropped tasks hold nothing of this image: a cancelled run leaves dest as it was.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, scratch, bytes);
    if (pano)
        MP::FreeWrapTable(&wrap);
    std::free(scratch);
    return 0;
}

// Slider 0 is the threshold, slider 1 the pass count, slider 2 the smoothing and p[3] the mask
// curve. U comes from FilterScratch and is not freed here; M is, on both exits.
int MP_calcPixelDeNoiseGapfill(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                               unsigned, MP_Params* params)
{
    const size_t bytes = static_cast<size_t>(width) * height * 3 * sizeof(unsigned short);
    unsigned short* U = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    unsigned short* M = U ? static_cast<unsigned short*>(MP::FilterMalloc(bytes)) : nullptr;
    MP::WrapTable wrap;
    bool pano = false;
    if (!U || !M || !WrapIfPanorama(&wrap, static_cast<int>(width), &pano))
    {
        std::free(M);
        return -1;
    }
    const float T = MP::SliderRow(params, 0);
    // Gives 1 to 10 passes for a slider of 0 to 1: 0.5 becomes 4.6, cut to 4, plus 1 is 5. The 0.1
    // keeps values just below a whole step from being cut down.
    const int N = static_cast<int>(MP::SliderRow(params, 1) * 9.0f + 0.1f) + 1;
    const float S = MP::SliderRow(params, 2);
    const MP::FilterProgress progress = MP::CurrentProgress();

    TaskParamsV.width = static_cast<int>(width);
    TaskParamsV.height = static_cast<int>(height);
    TaskParamsV.radius = 1;
    TaskParamsV.maskRow = params->p[3];
    TaskParamsV.wrap = pano ? wrap.at : nullptr;
    TaskParamsV.params = params;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunLutSlices(MP_TaskPre2_calcPixelDeNoiseGapfill, TaskParams);

    const unsigned short* in = src;
    unsigned short* out = U;
    for (int j = 0; j < N; ++j)
    {
        const int k = N - j;
        // Threshold and smoothing fall in equal steps: T = 0.2 with N = 4 runs at 0.2, 0.15, 0.1
        // and 0.05.
        TaskParamsV.t = T * static_cast<float>(k) / static_cast<float>(N);
        TaskParamsV.s = S * static_cast<float>(k) / static_cast<float>(N);
        TaskParamsV.src = in;
        TaskParamsV.dst = out;
        MP::RunPacks(MP_Task_calcPixelDeNoiseGapfillReduced, TaskParams, static_cast<int>(height), 0, progress,
                     pano ? MP_Task_calcPixelDeNoiseGapfillReducedPanorama : nullptr);
        C_AddMessage(progress.category,
                     progress.start + static_cast<float>(j + 1) / static_cast<float>(N) * progress.delta);
        in = out;
        out = out == U ? M : U;
    }
    // The buffers swap after a pass, so in is the one written last: U for an odd N, M for an even
    // one. src itself is read by the first pass and not written.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, in, bytes);
    if (pano)
        MP::FreeWrapTable(&wrap);
    std::free(M);
    return 0;
}
