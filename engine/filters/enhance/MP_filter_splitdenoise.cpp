// Split-window denoisers: colour clouds and banding (a bilateral colour average over the row window
// whose pull depends on how strongly the neighbourhood differs in luminance) and the flattening of
// areas that are flat in luminance (an unweighted window mean). Each main pass runs the border
// columns with clipping (or panorama wrapping) and the interior without tests; the result is the same
// as testing every pixel.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"

using MP::kInv65535;

namespace
{
// Derive refills this state for each run and the tasks read it through tp.vars and tp.ptr_c, so
// runs must not overlap. The MP_temp tables are filled anew as well, before MainRows reads them.
TaskFuncParams TaskParams;

struct Vars
{
    int width;
    int height;
    int radius; // R, at least 1
    int step;   // loop step s, at least 1
    float strength;
    float k; // weight-table scale
    float lumr, lumg, lumb;
    unsigned short* src;
    unsigned short* out; // the result image (scratch or dest)
    unsigned short* plane;
    // Indexed with x + dx, so also with negative columns and columns beyond the right edge, up to
    // widest on either side.
    const int* wrap; // panorama column map, null outside panorama mode
    int half[1001];  // half-width of each row offset, 0..500
    // Has to be at least as large as half[] of each visited row: MainRows uses it to decide which
    // columns need no edge handling.
    int widest;      // the widest row the window reaches
};
Vars TaskParamsV;

enum Kind
{
    Clouds,
    Banding,
    Flatten
};

// Sums of one window.
struct Sums
{
    float w, d, r, g, b; // weighted forms
    // 64-bit, as more than 32768 full-scale samples (32768 * 65535 = 2147450880) would overflow a
    // 32-bit int.
    long long n, l, dl;  // the unweighted integer forms of Flatten
};

// Rows are not tested here, so top and bottom must already keep y + dy inside the image. Clip cuts
// the columns and Wrap maps them; with neither, the caller has to make sure that the widest row
// fits around x.
template <Kind K, bool Clip, bool Wrap>
inline Sums Accumulate(const Vars* v, int x, int y, int top, int bottom, int L0)
{
    const int w = v->width;
    const int s = v->step;
    Sums out{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0};
    for (int dy = top; dy <= bottom; dy += s)
    {
        const int h = v->half[dy + 500];
        int left = -h, right = h;
        if (Clip)
        {
            // The start moves by whole steps, so the sampled columns are the ones an unclipped
            // walk would hit. For x = 3, h = 10 and s = 4, x + left is -7; left grows by (7 + 3) /
            // 4 * 4 = 8 to -2 and sampling starts at column 1. If left passes right, the row adds
            // nothing.
            if (x + left < 0)
                left += (-(x + left) + s - 1) / s * s;
            right = std::min(right, w - 1 - x);
        }
        const size_t rowStart = static_cast<size_t>(y + dy) * static_cast<size_t>(w);
        const unsigned short* pr = v->plane + rowStart;
        if (K == Flatten)
        {
            for (int dx = left; dx <= right; dx += s)
            {
                const int col = Wrap ? v->wrap[x + dx] : x + dx;
                const int L1 = pr[col];
                out.n += 1;
                out.l += L1;
                out.dl += std::abs(L0 - L1);
            }
            continue;
        }
        // Points at the centre of the weight row, so negative dx are valid indices.
        const float* wrow = localexp + static_cast<size_t>(dy + 500) * MP_LOCALEXP_SIDE + 500;
        const unsigned short* sp = v->src + rowStart * 3;
        for (int dx = left; dx <= right; dx += s)
        {
            const int col = Wrap ? v->wrap[x + dx] : x + dx;
            const int diff = std::abs(L0 - static_cast<int>(pr[col]));
            // Distance weight times luminance weight: a neighbour across an edge counts little.
            // The weighted differences summed in out.d later decide how far the pixel is pulled.
            const float om = wrow[dx] * MP_temp3_table[diff];
            const unsigned short* q = sp + static_cast<size_t>(col) * 3;
            out.w += om;
            out.d += om * static_cast<float>(diff);
            out.r += om * static_cast<float>(q[0]);
            out.g += om * static_cast<float>(q[1]);
            out.b += om * static_cast<float>(q[2]);
        }
    }
    return out;
}

inline unsigned short Clamp16(float value)
{
    return value > 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(value));
}

// Clouds and Banding read neighbour colours from src, so out has to be a separate image for them.
// Flatten reads neighbours from the plane alone and may write over src.
template <Kind K, bool Clip, bool Wrap> inline void Pixel(const Vars* v, int x, int y, int top, int bottom)
{
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(v->width) + static_cast<size_t>(x);
    const int L0 = v->plane[at];
    const unsigned short* px = v->src + at * 3;
    unsigned short* o = v->out + at * 3;
    const Sums sum = Accumulate<K, Clip, Wrap>(v, x, y, top, bottom, L0);
    const float m = MP_temp2_table[L0];
    if (K == Flatten)
    {
        // A coarse step on a thin image can miss every column: the pixel stays as it is.
        if (sum.n == 0)
        {
            o[0] = px[0], o[1] = px[1], o[2] = px[2];
            return;
        }
        const float per = kInv65535 / static_cast<float>(sum.n);
        const float E = static_cast<float>(sum.l) * per;
        // 1048560 is 16 * 65535, so C is sixteen times the mean difference in sample units. From a
        // mean of about 4096 on it is capped, G is 1 and the pixel stays.
        const int C = std::min(65535, static_cast<int>(static_cast<float>(sum.dl) * per * 1048560.0f));
        const float G = MP_temp_table[C];
        // Where G is small the gain takes the luminance to the window mean: L0 = 20000, a mean of
        // 21000, G = 0 and m = 1 give 0.3204 / 0.3062 = 1.047. The 0.001 prevents a division by
        // zero for black.
        const float f = 1.0f - m + m * (E / (static_cast<float>(L0) * kInv65535 + 0.001f) * (1.0f - G) + G);
        for (int c = 0; c < 3; ++c)
            o[c] = Clamp16(static_cast<float>(px[c]) * f);
        return;
    }
    float M[3];
    int u = 0;
    if (sum.w > 0.0f)
    {
        const float inv = 1.0f / sum.w;
        M[0] = inv * sum.r;
        M[1] = inv * sum.g;
        M[2] = inv * sum.b;
        // Mean difference times 32: 512 gives 16384, a quarter of the scale, and from 2048 on u is
        // capped and D is 1, which practically keeps the pixel.
        u = std::min(65535, static_cast<int>(sum.d * inv * 32.0f));
    }
    else
    {
        // No neighbour visited (a coarse step on a thin image): the mean is the pixel itself.
        M[0] = px[0], M[1] = px[1], M[2] = px[2];
    }
    const float D = MP_temp_table[u];
    if (K == Clouds)
    {
        float E[3];
        for (int c = 0; c < 3; ++c)
            E[c] = (1.0f - D) * M[c] + D * static_cast<float>(px[c]);
        // Scales the mixed colour back to the luminance L0, so the colour changes but the
        // brightness hardly does. The 0.001 is in sample units here and matters only near black,
        // where it prevents 0 / 0.
        const float Y =
            static_cast<float>(L0) / (v->lumr * E[0] + v->lumg * E[1] + v->lumb * E[2] + 0.001f) * m;
        for (int c = 0; c < 3; ++c)
            o[c] = Clamp16(static_cast<float>(px[c]) * (1.0f - m) + E[c] * Y);
    }
    else
    {
        // keep + pull is 1, so the result lies between the pixel and the mean. Unlike in Clouds,
        // the luminance is not restored and moves along.
        const float keep = 1.0f - m + m * D;
        const float pull = (1.0f - D) * m;
        for (int c = 0; c < 3; ++c)
            o[c] = Clamp16(static_cast<float>(px[c]) * keep + M[c] * pull);
    }
}

template <Kind K> void MainRows(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width;
    const bool pano = v->wrap != nullptr;
    // Each column is done once. For w = 100 and widest = 10 the ranges are 0 .. 9, 10 .. 88 and 89
    // .. 99. For w = 15 rightStart is raised to 10 and the interior is empty; for w = 5 the first
    // loop does the whole row.
    const int leftEnd = std::min(v->widest, w);
    const int rightStart = std::max(leftEnd, w - v->widest - 1);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        int top, bottom;
        MP::WindowRowsAt(y, v->height, v->radius, v->step, pano, &top, &bottom);
        if (pano)
        {
            for (int x = 0; x < leftEnd; ++x)
                Pixel<K, false, true>(v, x, y, top, bottom);
            for (int x = leftEnd; x < rightStart; ++x)
                Pixel<K, false, false>(v, x, y, top, bottom);
            for (int x = rightStart; x < w; ++x)
                Pixel<K, false, true>(v, x, y, top, bottom);
        }
        else
        {
            for (int x = 0; x < leftEnd; ++x)
                Pixel<K, true, false>(v, x, y, top, bottom);
            for (int x = leftEnd; x < rightStart; ++x)
                Pixel<K, false, false>(v, x, y, top, bottom);
            for (int x = rightStart; x < w; ++x)
                Pixel<K, true, false>(v, x, y, top, bottom);
        }
    }
}

void PlaneTask(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::LumPlaneRows(v->src, v->plane, v->width, tp.y_start, tp.y_end,
                     MP::QWeights(static_cast<const MP_Params*>(tp.ptr_c), 16384.0f), nullptr);
}

void WeightTask(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::WeightRows(tp.y_start, tp.y_end, v->radius, v->k, static_cast<const MP_Params*>(tp.ptr_c));
}

template <Kind K> void LutTask(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const MP_Params* params = static_cast<const MP_Params*>(tp.ptr_c);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, params->p[2]);
    const float s = v->strength;
    const float rangeOffset = 10.0f * 0.001f;
    // A low strength means a small exponent, so D and G are near 1 for almost any difference and
    // little changes. At x = 0.25 Banding gets 0.25^0.05 = 0.93 at strength 0 and 0.25^1.5 = 0.125
    // at 1. The added constants keep the exponent above zero there, so entry 0 is 0.
    const float exponent = K == Clouds    ? 1.95f * s + 0.05f
                           : K == Banding ? 1.45f * s + 0.05f
                                          : 1.49f * s + 0.01f;
    const int end = std::min(tp.y_end, 65536);
    for (int i = tp.y_start; i < end; ++i)
    {
        const float x = static_cast<float>(i) * kInv65535;
        // 100 for equal luminance, about 50 at a difference of 655 and 0.99 at 65535; without the
        // offset entry 0 would divide by zero. Flatten does not read this table.
        if (K != Flatten)
            MP_temp3_table[i] = 1.0f / (x + rangeOffset);
        const float p = std::pow(x, exponent);
        // Squaring doubles the exponent of Clouds, to 4 at strength 1.
        MP_temp_table[i] = K == Clouds ? p * p : p;
    }
}

// RunBilateral runs Pre2, Pre3, Pre1 and then the split pass; the numbers are not the order.
// Flatten has no Pre3, because its sums use no weights.
void MP_TaskPre2_calcPixelColorClouds(TaskFuncParams tp)
{
    PlaneTask(tp);
}
void MP_TaskPre3_calcPixelColorClouds(TaskFuncParams tp)
{
    WeightTask(tp);
}
void MP_TaskPre1_calcPixelColorClouds(TaskFuncParams tp)
{
    LutTask<Clouds>(tp);
}
void MP_Task_calcPixelColorCloudsReduced_split(TaskFuncParams tp)
{
    MainRows<Clouds>(tp);
}

void MP_TaskPre2_calcPixelDeNoiseBanding(TaskFuncParams tp)
{
    PlaneTask(tp);
}
void MP_TaskPre3_calcPixelDeNoiseBanding(TaskFuncParams tp)
{
    WeightTask(tp);
}
void MP_TaskPre1_calcPixelDeNoiseBanding(TaskFuncParams tp)
{
    LutTask<Banding>(tp);
}
void MP_Task_calcPixelDeNoiseBandingReduced_split(TaskFuncParams tp)
{
    MainRows<Banding>(tp);
}

void MP_TaskPre2_calcPixelDeNoiseFlatten(TaskFuncParams tp)
{
    PlaneTask(tp);
}
void MP_TaskPre1_calcPixelDeNoiseFlatten(TaskFuncParams tp)
{
    LutTask<Flatten>(tp);
}
void MP_Task_calcPixelDeNoiseFlattenReduced_split(TaskFuncParams tp)
{
    MainRows<Flatten>(tp);
}

// Radius, step, strength and the row window of a run, from the block's values (clamped).
void Derive(MP_Params* params, float base, int width, int height, unsigned short* src)
{
    // This also clears plane, out and wrap, so callers set them after Derive.
    std::memset(&TaskParamsV, 0, sizeof(TaskParamsV));
    const MP::FilterRadius radius = MP::RadiusFromSlider(params, base);
    TaskParamsV.width = width;
    TaskParamsV.height = height;
    TaskParamsV.radius = radius.r;
    TaskParamsV.step = std::max(1, radius.step);
    const float R = static_cast<float>(radius.r);
    // k times the squared distance 2 * R * R of the window corner is 65535; R = 10 gives 327.675.
    // R must not be 0.
    TaskParamsV.k = 65535.0f / (R * (2.0f * R));
    TaskParamsV.strength = MP::SliderRow(params, 1);
    TaskParamsV.lumr = params->lumr;
    TaskParamsV.lumg = params->lumg;
    TaskParamsV.lumb = params->lumb;
    TaskParamsV.src = src;
    TaskParamsV.widest = MP::WindowMax(params);
    // Fills the whole table, but only offsets within the radius may raise widest, as a larger
    // value sends more columns through the slower border forms.
    for (int dy = -500; dy <= 500; ++dy)
    {
        TaskParamsV.half[dy + 500] = MP::WindowHalfWidth(params, dy);
        if (dy >= -radius.r && dy <= radius.r)
            TaskParamsV.widest = std::max(TaskParamsV.widest, TaskParamsV.half[dy + 500]);
    }
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
}

// The panorama column map, reaching the widest row; true outside panorama mode.
bool BuildWrap(MP::WrapTable* wrap, bool pano, int width)
{
    // Reads TaskParamsV, so Derive has to run first. Outside panorama mode wrap is left unset and
    // must be neither read nor freed.
    return !pano || MP::BuildWrapTable(wrap, width, std::max(TaskParamsV.widest, TaskParamsV.radius));
}

// Colour clouds and banding: the bilateral average into the scratch block, then into dest.
int RunBilateral(Kind kind, unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                 MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    const bool pano = MP::KernelPanorama();
    Derive(params, 500.0f, w, h, src);
    // This block is released with std::free at both exits; the FilterScratch block is not freed
    // here.
    unsigned short* plane = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 2));
    // Three samples a pixel whatever the caller's pixel size says: the tasks write RGB.
    unsigned short* result = plane ? static_cast<unsigned short*>(MP::FilterScratch(pixels * 6)) : nullptr;
    MP::WrapTable wrap;
    // The wrap table comes last, once both blocks exist, so the failure path has just the plane to
    // free; free accepts null.
    if (!plane || !result || !BuildWrap(&wrap, pano, w))
    {
        std::free(plane);
        return -1;
    }
    TaskParamsV.plane = plane;
    TaskParamsV.out = result;
    TaskParamsV.wrap = pano ? wrap.at : nullptr;
    const bool clouds = kind == Clouds;
    MP::RunOnePack(clouds ? MP_TaskPre2_calcPixelColorClouds : MP_TaskPre2_calcPixelDeNoiseBanding,
                   TaskParams, h);
    MP::RunWeightRows(clouds ? MP_TaskPre3_calcPixelColorClouds : MP_TaskPre3_calcPixelDeNoiseBanding,
                      TaskParams, TaskParamsV.radius);
    MP::RunLutSlices(clouds ? MP_TaskPre1_calcPixelColorClouds : MP_TaskPre1_calcPixelDeNoiseBanding,
                     TaskParams);
    MP::RunPacks(clouds ? MP_Task_calcPixelColorCloudsReduced_split
                        : MP_Task_calcPixelDeNoiseBandingReduced_split,
                 TaskParams, h, 1);
    // Rows of dropped tasks hold another operation's data: a cancelled run leaves dest as it was.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, result, pixels * 6);
    // The tasks read the map through TaskParamsV.wrap, so it can go only after the main pass.
    if (pano)
        MP::FreeWrapTable(&wrap);
    std::free(plane);
    return 0;
}
} // namespace

int MP_calcPixelColorClouds(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                            unsigned, unsigned, MP_Params* params)
{
    return RunBilateral(Clouds, width, height, src, dst, params);
}

int MP_calcPixelDeNoiseBanding(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                               unsigned, unsigned, MP_Params* params)
{
    return RunBilateral(Banding, width, height, src, dst, params);
}

// Out is dst itself: src is read just at the pixel being written and neighbours come from the
// plane. With no result image to hold, the plane can take the scratch block, and there is nothing
// to copy or free at the end.
int MP_calcPixelDeNoiseFlatten(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                               unsigned, unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const bool pano = MP::KernelPanorama();
    // The radius base is 50 here against 500 in RunBilateral.
    Derive(params, 50.0f, w, h, src);
    unsigned short* plane =
        static_cast<unsigned short*>(MP::FilterScratch(static_cast<uint64_t>(width) * height * 2));
    MP::WrapTable wrap;
    if (!plane || !BuildWrap(&wrap, pano, w))
        return -1;
    TaskParamsV.plane = plane;
    TaskParamsV.out = dst;
    TaskParamsV.wrap = pano ? wrap.at : nullptr;
    MP::RunOnePack(MP_TaskPre2_calcPixelDeNoiseFlatten, TaskParams, h);
    MP::RunLutSlices(MP_TaskPre1_calcPixelDeNoiseFlatten, TaskParams);
    MP::RunPacks(MP_Task_calcPixelDeNoiseFlattenReduced_split, TaskParams, h, 1);
    if (pano)
        MP::FreeWrapTable(&wrap);
    return 0;
}
