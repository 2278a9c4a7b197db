// Variance, min-max and iterative denoise: a bilateral mean mixed by the local spread of luminance
// differences, a 3 x 3 rule that pulls the pixel towards its mean luminance, and both in a chain.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kernels/MP_dispatch.h"
#include "filters/enhance/MP_filter_denoise.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"
#include "runtime/MP_simd.h"
#include "runtime/MP_system.h"

namespace
{
using MP::kInv65535;

// Each entry point fills the shared TaskParamsV, builds a luminance plane and lookup tables, and
// then runs a main pass over row ranges whose tasks read the parameters back through tp.vars.
// Plane and tables must be complete before the main pass, which indexes the tables by plane
// values. They are global apart from the plane, so two of these filters must not run at the same
// time. The iterative filter runs the variance filter into its own buffer, then repeats plane
// rebuild and min-max pass on the result.
TaskFuncParams TaskParams;

// One block serves three filters. Each sets only the fields its own tasks read, so the remaining
// ones may still hold values of an earlier run.
struct Vars
{
    int width;
    int height;
    int radius;
    int step;
    float k; // weight-table scale
    float e; // exponent of the differences
    float V; // min-max strength
    MP::LumWeights q14;
    unsigned short* src;
    unsigned short* dst;
    // One luminance sample per pixel, rows packed at width samples without padding.
    unsigned short* plane;
    // The parameter row behind the mask table; its index differs by filter: p[2] for variance,
    // p[1] for min-max, p[3] for iterative.
    const float* maskRow;
    // Usable only during a variance run, which frees the table before it returns.
    const int* wrap; // panorama column map, null outside panorama mode
    MP_Params* params;
};
Vars TaskParamsV;

// Reduces the RGB samples of the given rows to luminance once, so the main passes can read many
// neighbours without weighing three channels each time.
void PlaneTask(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::LumPlaneRows(v->src, v->plane, v->width, tp.y_start, tp.y_end, v->q14, nullptr);
}

// ---- DeNoiseVariance ------------------------------------------------------------------------------

void MP_TaskPre2_calcPixelDeNoiseVariance(TaskFuncParams tp)
{
    PlaneTask(tp);
}

// The task range counts rows of the weight table here, not image rows: RunWeightRows gets the
// radius instead of the height.
void MP_TaskPre3_calcPixelDeNoiseVariance(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::WeightRows(tp.y_start, tp.y_end, v->radius, v->k, v->params);
}

// The range runs over 16-bit levels. Both difference tables are centred on index 65536 and
// mirrored, so a signed difference L1 - L0 from -65535 to 65535 needs no absolute value.
void MP_TaskPre1_calcPixelDeNoiseVariance(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, v->maskRow);
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float x = static_cast<float>(i) * kInv65535;
        // The 0.05 bounds the weight: equal luminance gets 20, the largest difference about 0.95.
        const float range = 1.0f / (x + 0.05f);
        const float response = std::pow(x, v->e);
        MP_temp4_table[65536 + i] = range;
        MP_temp4_table[65536 - i] = range;
        MP_temp_table[65536 + i] = response;
        MP_temp_table[65536 - i] = response;
    }
}

// One pixel of the window pass; Clip limits the columns to the row, Wrap maps them through the
// panorama table.
template <bool Clip, bool Wrap>
inline void VariancePixel(const Vars* v, const int* halfWidths, int x, int y, int top, int bottom)
{
    const int w = v->width;
    const unsigned short* plane = v->plane;
    const unsigned short* src = v->src;
    const int L0 = plane[static_cast<size_t>(y) * w + x];
    // Moving the base by L0 makes range[L1] the entry for the difference L1 - L0, which saves a
    // subtraction per sample.
    const float* range = MP_temp4_table + 65536 - L0;
    const float* response = MP_temp_table + 65536 - L0;
    float sw = 0.0f, sc = 0.0f, sr = 0.0f, sg = 0.0f, sb = 0.0f;
    for (int dy = top; dy <= bottom; ++dy)
    {
        // Offsets dy run from -500 to 500, so 500 is added to reach the array index; the window
        // narrows per row.
        const int hw = halfWidths[dy + 500];
        int left = -hw, right = hw;
        if (Clip)
        {
            left = std::max(left, -x);
            right = std::min(right, w - 1 - x);
        }
        // Points at the centre column of the weight row for dy, so wrow[dx] also works for
        // negative dx.
        const float* wrow = localexp + static_cast<size_t>(dy + 500) * MP_LOCALEXP_SIDE + 500;
        const size_t rowStart = static_cast<size_t>(y + dy) * w;
        const unsigned short* pr = plane + rowStart;
        const unsigned short* sp = src + rowStart * 3;
        for (int dx = left; dx <= right; ++dx)
        {
            // x + dx may lie left or right of the row here; the wrap table is built with a margin
            // at least as wide as the window.
            const int col = Wrap ? v->wrap[x + dx] : x + dx;
            const int L1 = pr[col];
            const float om = wrow[dx] * range[L1];
            sw += om;
            sc += om * response[L1];
            const unsigned short* q = sp + static_cast<size_t>(col) * 3;
            sr += om * q[0];
            sg += om * q[1];
            sb += om * q[2];
        }
    }
    const float inv = 1.0f / sw;
    // The weighted mean of the compressed differences: 0 in a flat window, towards 1 where
    // luminance varies strongly.
    const float C = inv * sc;
    // Folds the division by the weight sum and the share 1 - C into one factor, so sr * f is
    // already the mean times 1 - C.
    const float f = inv * (1.0f - C);
    const float m = MP_temp2_table[L0];
    const size_t at = (static_cast<size_t>(y) * w + x) * 3;
    const float A[3] = {sr * f, sg * f, sb * f};
    for (int c = 0; c < 3; ++c)
    {
        const float s = src[at + c];
        // The spread decides how much of the pixel survives: with s = 1000, a mean of 2000, C =
        // 0.25 and m = 1 the result is 1500 + 250 = 1750. There is no clamp, so this relies on C
        // and m staying within 0 .. 1.
        v->dst[at + c] = static_cast<unsigned short>(static_cast<int>(s * (1.0f - m) + (A[c] + s * C) * m));
    }
}

// Splits each row into left border, middle and right border, so that only the border columns pay
// for clipping the window.
void MP_Task_calcPixelDeNoiseVarianceReduced_split(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    // Computed once per task, since the half widths depend on dy alone and not on the pixel.
    int halfWidths[1001];
    for (int dy = -500; dy <= 500; ++dy)
        halfWidths[dy + 500] = MP::WindowHalfWidth(v->params, dy);
    const int w = v->width;
    const bool pano = v->wrap != nullptr;
    // Border zones of lx_max columns at both edges; they overlap or cover the row on narrow images.
    const int lxm = MP::WindowMax(v->params);
    // With lxm = 10, a width of 100 gives a middle of 10 .. 89. A width of 15 gives leftEnd =
    // rightStart = 10, so the middle is empty and no column is done twice.
    const int leftEnd = std::min(lxm, w);
    const int rightStart = std::max(leftEnd, w - lxm);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        int top, bottom;
        // VariancePixel does not check y + dy, so top and bottom have to keep it inside the image.
        MP::WindowRowsAt(y, v->height, v->radius, 1, pano, &top, &bottom);
        if (pano)
        {
            for (int x = 0; x < w; ++x)
                VariancePixel<false, true>(v, halfWidths, x, y, top, bottom);
            continue;
        }
        for (int x = 0; x < leftEnd; ++x)
            VariancePixel<true, false>(v, halfWidths, x, y, top, bottom);
        for (int x = leftEnd; x < rightStart; ++x)
            VariancePixel<false, false>(v, halfWidths, x, y, top, bottom);
        for (int x = rightStart; x < w; ++x)
            VariancePixel<true, false>(v, halfWidths, x, y, top, bottom);
    }
}

// ---- min-max rule -----------------------------------------------------------------------------------

struct MinMaxStrength
{
    // d narrows the spread factor in MinMaxRows, b is the share of the computed gain against 1.
    float d, b;
};

// V = 0 gives b = 0 and so a gain of exactly 1. V = 0.5 gives d = 0.0625 and b of about 0.84, so
// the blend rises much faster than d.
inline MinMaxStrength Strength(float V)
{
    return {std::pow(V, 4.0f), std::pow(V, 0.25f)};
}

// One pixel of the min-max rule; l and r are its side columns.
template <bool TableT>
inline void MinMaxPixel(const unsigned short* const* rows, int x, int l, int r, const unsigned short* s,
                        unsigned short* out, float rangeFactor, const MinMaxStrength& st)
{
    int mx = 0, mn = 65535, sum = 0;
    for (int k = 0; k < 3; ++k)
    {
        const unsigned short* pr = rows[k];
        const int a = pr[l], b = pr[x], c = pr[r];
        sum += a + b + c;
        mx = std::max(mx, std::max(a, std::max(b, c)));
        mn = std::min(mn, std::min(a, std::min(b, c)));
    }
    const int L0 = rows[1][x];
    float g = 1.0f;
    // Black has no usable ratio to its mean. A flat window is left out because 9 * 0.111111 is
    // only 0.999999, and the truncation below could then lower a level on each pass.
    if (L0 != 0 && mx != mn)
    {
        // The spread of the window as an edge measure: at 1 the gain becomes 1 and the pixel stays
        // as it is. A spread of 5000 with rangeFactor 11 gives about 0.84.
        float H = static_cast<float>(mx - mn) * kInv65535 * rangeFactor;
        if (H > 1.0f)
            H = 1.0f;
        // T is about 1 / (9 * L0), so sum * T is the window mean divided by the pixel's own
        // luminance.
        const float T = TableT ? MP_temp_table[L0] : 0.111111f / (static_cast<float>(L0) + 0.001f);
        // With L0 = 1000, a sum of 10800, H = 0.5 and b = 1 the gain is 1.2 * 0.5 + 0.5 = 1.1,
        // half way to the mean of 1200.
        g = 1.0f - st.b + (static_cast<float>(sum) * T * (1.0f - H) + H) * st.b;
    }
    const float m = MP_temp2_table[L0];
    // One factor scales all three channels, which keeps their ratios until rounding or the upper
    // limit steps in.
    const float factor = 1.0f - m + m * g;
    for (int c = 0; c < 3; ++c)
    {
        const float val = static_cast<float>(s[c]) * factor;
        out[c] = val < 0.0f ? 0 : (val > 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(val)));
    }
}

// Eight pixels x .. x + 7 of the min-max rule whose side columns lie inside the row, every lane with the
// scalar form's operations in its order (the same samples out). In place is fine: a pixel's samples
// are read before they are written, and the neighbours come from the plane.
template <bool TableT>
__attribute__((target("avx2"))) void MinMaxEight(const unsigned short* const* rows, int x, const unsigned short* s,
                                                 unsigned short* out, float rangeFactor, const MinMaxStrength& st)
{
    using namespace MP::simd;
    // All bits set reads as 65535 in the unsigned minimum, the same start value as in the scalar
    // form.
    __m128i hi = _mm_setzero_si128(), lo = _mm_set1_epi16(-1);
    __m256i total = _mm256_setzero_si256();
    for (int k = 0; k < 3; ++k)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + x + dx));
            hi = _mm_max_epu16(hi, v);
            lo = _mm_min_epu16(lo, v);
            // Widened to 32 bits because nine samples can add up to 589815.
            total = _mm256_add_epi32(total, _mm256_cvtepu16_epi32(v));
        }
    const I8 mx = reinterpret_cast<I8>(_mm256_cvtepu16_epi32(hi));
    const I8 mn = reinterpret_cast<I8>(_mm256_cvtepu16_epi32(lo));
    const I8 sum = reinterpret_cast<I8>(total);
    const I8 L0 = reinterpret_cast<I8>(
        _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[1] + x))));
    F8 H = __builtin_convertvector(mx - mn, F8) * kInv65535 * rangeFactor;
    H = H > 1.0f ? Splat(1.0f) : H;
    const F8 T = TableT ? Lookup(MP_temp_table, L0) : 0.111111f / (__builtin_convertvector(L0, F8) + 0.001f);
    const F8 stretched = (1.0f - st.b) + (__builtin_convertvector(sum, F8) * T * (1.0f - H) + H) * st.b;
    // Both sides are computed for all lanes and then selected. A lane with L0 = 0 still has a
    // finite T thanks to the 0.001, and its result is dropped here.
    const F8 g = (L0 != 0) & (mx != mn) ? stretched : Splat(1.0f);
    const F8 m = Lookup(MP_temp2_table, L0);
    const F8 factor = (1.0f - m) + m * g;
    I8 level[3];
    LoadRgb16(s, level);
    for (int c = 0; c < 3; ++c)
        level[c] = Levels(__builtin_convertvector(level[c], F8) * factor);
    StoreRgb16(out, level[0], level[1], level[2]);
}

// MinMaxEight is compiled for AVX2 whatever the build target, so it may only be called when this
// is true.
const bool kMinMaxAvx2 = MP::CpuHasAvx2();

// Applies the min-max rule to rows y0 up to y1: scalar for the first column, blocks of eight where
// allowed, scalar again for the rest. TableT selects between the reciprocal table and the direct
// division.
template <bool TableT> void MinMaxRows(const Vars* v, int y0, int y1, const MinMaxStrength& st)
{
    const int w = v->width, h = v->height;
    // Asked directly instead of testing v->wrap, which the min-max filters do not set.
    const bool pano = MP::KernelPanorama();
    // pixel(0) below runs without a check of its own, so an empty row has to leave here.
    if (w < 1)
        return;
    // Falls from 11 at V = 0 towards 1 at high V: the stronger the filter, the larger a spread
    // must be to count as an edge.
    const float rangeFactor = (1.0f - st.d) * 10.0f + 1.0f;
    // Columns 1 .. eightEnd - 1 go eight at a time: their side columns are x - 1 and x + 1 in either
    // mode, and the last block's right one is at most column w - 1.
    const int eightEnd = kMinMaxAvx2 && w >= 10 ? 1 + (w - 2) / 8 * 8 : 1;
    for (int y = y0; y < y1; ++y)
    {
        // The first and last rows stand in for their missing neighbours, in panorama mode too,
        // since only columns wrap.
        const unsigned short* rows[3] = {v->plane + static_cast<size_t>(std::max(0, y - 1)) * w,
                                         v->plane + static_cast<size_t>(y) * w,
                                         v->plane + static_cast<size_t>(std::min(h - 1, y + 1)) * w};
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
        const unsigned short* s = v->src + row;
        unsigned short* out = v->dst + row;
        const auto pixel = [&](int x)
        {
            int l, r;
            if (pano)
            {
                l = x == 0 ? w - 1 : x - 1;
                r = x == w - 1 ? 0 : x + 1;
            }
            else
            {
                l = x == 0 ? 0 : x - 1;
                r = x == w - 1 ? w - 1 : x + 1;
            }
            MinMaxPixel<TableT>(rows, x, l, r, s + 3 * x, out + 3 * x, rangeFactor, st);
        };
        // Column 0 is done apart because its left neighbour is not x - 1.
        pixel(0);
        int x = 1;
        // A width of 20 gives eightEnd = 17: blocks start at 1 and 9, and columns 17 .. 19 are
        // left to the scalar loop.
        for (; x < eightEnd; x += 8)
            MinMaxEight<TableT>(rows, x, s + 3 * x, out + 3 * x, rangeFactor, st);
        for (; x < w; ++x)
            pixel(x);
    }
}

void MP_TaskPre2_calcPixelDeNoiseMinMax(TaskFuncParams tp)
{
    PlaneTask(tp);
}

void MP_TaskPre1_calcPixelDeNoiseMinMax(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, v->maskRow);
    // Must stay the same formula as the direct form in MinMaxPixel and MinMaxEight, or the two
    // template variants drift apart.
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp_table[i] = 0.111111f / (static_cast<float>(i) + 0.001f);
}

void MP_Task_calcPixelDeNoiseMinMaxReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    // The two powers are taken once per task and not per pixel.
    MinMaxRows<true>(v, tp.y_start, tp.y_end, Strength(v->V));
}

// ---- DeNoiseIterative -------------------------------------------------------------------------------

void MP_TaskPre1_calcPixelDeNoiseIterative(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, v->maskRow);
}

void MP_TaskPre2_calcPixelDeNoiseIterative(TaskFuncParams tp)
{
    PlaneTask(tp);
}

void MP_Task_calcPixelDeNoiseIterative(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    // The direct division is needed here: the variance run before has filled MP_temp_table with
    // its response values, and this chain does not build the reciprocals.
    MinMaxRows<false>(v, tp.y_start, tp.y_end, Strength(v->V));
}

// Carries the last pass to dst. The mask needs no blending at this point, as MinMaxPixel has
// already worked it into its factor.
void MP_Task_blendPixelDeNoiseIterative(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const size_t first = static_cast<size_t>(tp.y_start) * v->width * 3;
    const size_t end = static_cast<size_t>(tp.y_end) * v->width * 3;
    for (size_t i = first; i < end; ++i)
        v->dst[i] = static_cast<unsigned short>(static_cast<int>(v->src[i] * kInv65535 * 65535.0f));
}
} // namespace

namespace MP
{
// A slider at 0 gives 1 pass, 0.5 gives 5 (5.5 truncated) and 1 gives 10.
int DeNoiseIterativePasses(float iterations)
{
    return std::max(1, static_cast<int>(Slider(iterations) * 9.0f + 1.0f));
}

// Falls linearly with the pass and stays above 0 for a positive slider: strength 1 in 4 passes
// gives 0.99, 0.7425, 0.495 and 0.2475.
float DeNoiseIterativeStrength(float strength, int pass, int passes)
{
    const float S = 0.99f * Slider(strength);
    return S - static_cast<float>(pass) * S / static_cast<float>(passes);
}
} // namespace MP

int MP_calcPixelDeNoiseVariance(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                unsigned, unsigned dstPixelBytes, MP_Params* params)
{
    // The radius follows the preview scale. The upper limit of 500 is a hard one, because the
    // weight table and halfWidths are centred on index 500.
    const int r = std::clamp(static_cast<int>(50.0f * MP::SliderRow(params, 0) *
                                              params->previewscalingfactor * params->unit_kernel_multiplier),
                             0, 500);
    // A radius of 0 would divide by zero in the next line.
    const int R = std::max(r, 1);
    const float k = 65535.0f / (2.0f * static_cast<float>(R) * static_cast<float>(R));
    // The 0.001 keeps the exponent above 0 at slider 0; pow(0, 0) is 1 and would count equal
    // luminance as a full difference.
    const float e = MP::SliderRow(params, 1) * 0.999f + 0.001f;
    const size_t pixels = static_cast<size_t>(width) * height;
    unsigned short* plane = static_cast<unsigned short*>(MP::FilterMalloc(pixels * sizeof(unsigned short)));
    // The window pass writes here, so it can read src neighbours undisturbed and dst stays
    // untouched until the end. Only plane is freed by this function.
    unsigned short* scratch =
        plane ? static_cast<unsigned short*>(MP::FilterScratch(static_cast<uint64_t>(pixels) * dstPixelBytes))
              : nullptr;
    MP::WrapTable wrap;
    const bool pano = MP::KernelPanorama();
    if (!plane || !scratch ||
        (pano && !MP::BuildWrapTable(&wrap, static_cast<int>(width), std::max(R, MP::WindowMax(params)))))
    {
        std::free(plane);
        return -1;
    }
    TaskParamsV.width = static_cast<int>(width);
    TaskParamsV.height = static_cast<int>(height);
    TaskParamsV.radius = R;
    TaskParamsV.step = 1;
    TaskParamsV.k = k;
    TaskParamsV.e = e;
    TaskParamsV.q14 = MP::QWeights(params, 16384.0f);
    TaskParamsV.src = src;
    TaskParamsV.dst = scratch;
    TaskParamsV.plane = plane;
    TaskParamsV.maskRow = params->p[2];
    TaskParamsV.wrap = pano ? wrap.at : nullptr;
    TaskParamsV.params = params;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunOnePack(MP_TaskPre2_calcPixelDeNoiseVariance, TaskParams, static_cast<int>(height));
    MP::RunWeightRows(MP_TaskPre3_calcPixelDeNoiseVariance, TaskParams, R);
    MP::RunLutSlices(MP_TaskPre1_calcPixelDeNoiseVariance, TaskParams);
    MP::RunPacks(MP_Task_calcPixelDeNoiseVarianceReduced_split, TaskParams, static_cast<int>(height), 1);
    // After a cancel the scratch block may be incomplete, so dst keeps its content; the return
    // value is 0 all the same.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, scratch, pixels * dstPixelBytes);
    if (pano)
        MP::FreeWrapTable(&wrap);
    std::free(plane);
    return 0;
}

int MP_calcPixelDeNoiseMinMax(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                              unsigned, unsigned, MP_Params* params)
{
    unsigned short* plane =
        static_cast<unsigned short*>(MP::FilterScratch(static_cast<uint64_t>(width) * 2 * height));
    if (!plane)
        return -1;
    TaskParamsV.width = static_cast<int>(width);
    TaskParamsV.height = static_cast<int>(height);
    TaskParamsV.q14 = MP::QWeights(params, 16384.0f);
    TaskParamsV.src = src;
    // Written directly without a scratch image: neighbours come from the plane, and src is read
    // only at the pixel being written.
    TaskParamsV.dst = dst;
    TaskParamsV.plane = plane;
    TaskParamsV.maskRow = params->p[1];
    TaskParamsV.params = params;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunOnePack(MP_TaskPre2_calcPixelDeNoiseMinMax, TaskParams, static_cast<int>(height));
    MP::RunLutSlices(MP_TaskPre1_calcPixelDeNoiseMinMax, TaskParams);
    // Strength raises V to the fourth power, so d ends up proportional to the slider: 0.0625 gives
    // V = 0.495 and d of about 0.06.
    TaskParamsV.V = std::pow(MP::SliderRow(params, 0), 0.25f) * 0.99f;
    MP::RunPacks(MP_Task_calcPixelDeNoiseMinMaxReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}

int MP_calcPixelDeNoiseIterative(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                 unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const size_t pixels = static_cast<size_t>(width) * height;
    const size_t imageBytes = pixels * dstPixelBytes;
    // Holds images A and B followed by the 2-byte plane, 14 bytes per pixel when dstPixelBytes is
    // 6; a single free releases all three.
    unsigned char* block = static_cast<unsigned char*>(MP::FilterMalloc((2 * dstPixelBytes + 2) * pixels));
    if (!block)
        return -1;
    unsigned short* A = reinterpret_cast<unsigned short*>(block);
    unsigned short* B = reinterpret_cast<unsigned short*>(block + imageBytes);
    unsigned short* plane = reinterpret_cast<unsigned short*>(block + 2 * imageBytes);
    const float savedStart = MP::_progressstart;
    const float savedDelta = MP::_progressdelta;
    // The variance run gets the first half of the progress span and the min-max passes the second.
    // Both globals have to be restored on each return after this point.
    MP::_progressdelta *= 0.5f;

    // The variance filter expects its exponent in row 1 and its mask in row 2, where this filter
    // keeps the iterations and the strength. Remapping a copy leaves the caller's parameters
    // alone.
    MP_Params local;
    std::memcpy(&local, params, sizeof(MP_Params));
    local.p[1][0] = params->p[2][0];
    std::memcpy(local.p[2], params->p[3], sizeof(local.p[2]));
    if (MP_calcPixelDeNoiseVariance(width, height, src, A, srcPixelBytes, dstPixelBytes, &local) == -1)
    {
        std::free(block);
        MP::_progressstart = savedStart;
        MP::_progressdelta = savedDelta;
        return -1;
    }
    MP::_progressstart += MP::_progressdelta;
    const MP::FilterProgress progress = MP::CurrentProgress();

    // The variance run has left its own values here, among them a pointer to local and a plane
    // already freed, so the fields are set again before the next task.
    TaskParamsV.width = static_cast<int>(width);
    TaskParamsV.height = static_cast<int>(height);
    TaskParamsV.q14 = MP::QWeights(params, 16384.0f);
    TaskParamsV.maskRow = params->p[3];
    TaskParamsV.params = params;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunLutSlices(MP_TaskPre1_calcPixelDeNoiseIterative, TaskParams);

    const int N = MP::DeNoiseIterativePasses(params->p[1][0]);
    for (int i = 0; i < N; ++i)
    {
        TaskParamsV.src = A;
        TaskParamsV.plane = plane;
        // The plane is rebuilt in each pass because A has changed since the last one.
        MP::RunOnePack(MP_TaskPre2_calcPixelDeNoiseIterative, TaskParams, static_cast<int>(height));
        TaskParamsV.dst = B;
        TaskParamsV.V = MP::DeNoiseIterativeStrength(params->p[2][0], i, N);
        MP::RunPacks(MP_Task_calcPixelDeNoiseIterative, TaskParams, static_cast<int>(height), 0);
        // A holds the newest result after each pass, so the next pass and the final copy both read
        // from it.
        std::memcpy(A, B, imageBytes);
        C_AddMessage(progress.category,
                     static_cast<float>(i + 1) / static_cast<float>(N) * progress.delta + progress.start);
    }
    TaskParamsV.src = A;
    TaskParamsV.dst = dst;
    MP::RunPacks(MP_Task_blendPixelDeNoiseIterative, TaskParams, static_cast<int>(height), 0);
    std::free(block);
    MP::_progressstart = savedStart;
    MP::_progressdelta = savedDelta;
    return 0;
}
