// Colour denoise and detail recovery, two windows sampled every 4th pixel. DeNoiseColor replaces each
// pixel's colour by the bilateral mean colour of its window, rescaled to the pixel's own luminance;
// its bands are spread over the threads by column strips. DeNoiseRecover reads the current result
// (dest) and the image before processing (source) and pulls pixels whose neighbourhood varies
// strongly in luminance towards the luminance they had before.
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
// Two window filters that share their setup, their window walk and their way of ending. Derive
// fills the file-wide block from the sliders, TakeBuffers adds a luminance plane and a scratch
// image, and table passes prepare the weights before the pixel pass runs. The pixel pass reads
// neighbours from the plane and the source and writes to the scratch image, which Finish copies to
// the destination. Block, tables and scratch are shared, so the two must not run at the same time,
// and Derive has to come first because it clears the block.
TaskFuncParams TaskParams;

struct Vars
{
    int width;
    int height;
    int radius; // R
    int step;   // 1 or 4
    float strength;
    float k;
    float lumr, lumg, lumb;
    unsigned short* src;
    // The pixel tasks write here, so the destination stays unchanged until Finish.
    unsigned short* result; // the scratch image
    unsigned short* plane;
    unsigned short* current; // DeNoiseRecover: dest on entry
    // Null when the window is clipped at the sides. Otherwise it is indexed with x + dx, which may
    // be negative or beyond the width.
    const int* wrap;
    // Half width of the window in each row, for dy = -500..500, stored at dy + 500.
    int half[1001];
    int widest;
};
Vars TaskParamsV;

// Visits the window of (x, y) with clipping or wrapping at every pixel: f(offsetIndex, q) for each
// visited pixel q (as an index into the plane), offsetIndex the weight-table entry.
template <typename F> inline void ForWindow(const Vars* v, int x, int y, F f)
{
    const int w = v->width, s = v->step;
    const bool wrap = v->wrap != nullptr;
    int top, bottom;
    MP::WindowRowsAt(y, v->height, v->radius, s, wrap, &top, &bottom);
    for (int dy = top; dy <= bottom; dy += s)
    {
        const int h = v->half[dy + 500];
        int left = -h, right = h;
        if (!wrap)
        {
            // Moves the left end inwards by whole steps, so the samples stay on the same grid as
            // in an unclipped window. For x = 5, half width 12 and step 4 the end moves by 8 to
            // -4, and the first column read is 1. The right end needs no such rounding, since the
            // loop just stops there.
            if (x + left < 0)
                left += (-(x + left) + s - 1) / s * s;
            right = std::min(right, w - 1 - x);
        }
        // Points at the centre of the weight row, so that negative dx are valid offsets.
        const float* wrow = localexp + static_cast<size_t>(dy + 500) * MP_LOCALEXP_SIDE + 500;
        const size_t row = static_cast<size_t>(y + dy) * static_cast<size_t>(w);
        for (int dx = left; dx <= right; dx += s)
            f(wrow[dx], row + static_cast<size_t>(wrap ? v->wrap[x + dx] : x + dx));
    }
}

// Neighbours are weighted by distance and by closeness in luminance, and their mean colour is
// mixed in at the pixel's own luminance. It reads x_start and x_end, so it has to be started by
// RunColumnBands, which sets them.
void ColorRows(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float st = v->strength;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = tp.x_start; x < tp.x_end; ++x)
        {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(v->width) + static_cast<size_t>(x);
            const int L0 = v->plane[at];
            // Shifts the table so that range[Lq] is the entry for the difference Lq - L0: with L0
            // = 1000 and Lq = 1200 it reads entry 65536 + 200. This saves a subtraction and an
            // absolute value for each neighbour.
            const float* range = MP_temp4_table + 65536 - L0;
            float W = 0.0f, S[3] = {0.0f, 0.0f, 0.0f};
            ForWindow(v, x, y,
                      [&](float wt, size_t q)
                      {
                          const float om = wt * range[v->plane[q]];
                          const unsigned short* n = v->src + q * 3;
                          W += om;
                          S[0] += om * static_cast<float>(n[0]);
                          S[1] += om * static_cast<float>(n[1]);
                          S[2] += om * static_cast<float>(n[2]);
                      });
            const unsigned short* px = v->src + at * 3;
            unsigned short* o = v->result + at * 3;
            // No neighbour visited: the mean is the pixel itself.
            float M[3] = {static_cast<float>(px[0]), static_cast<float>(px[1]), static_cast<float>(px[2])};
            if (W > 0.0f)
            {
                const float inv = 1.0f / W;
                for (int c = 0; c < 3; ++c)
                    M[c] = S[c] * inv;
            }
            const float m = MP_temp2_table[L0];
            // Brings the mean colour to the luminance of the pixel: with L0 = 20000 and a mean of
            // luminance 25000 the colour is scaled by 0.8, then by strength and mask. The 0.001
            // avoids dividing by 0 when the mean is black.
            const float scale =
                static_cast<float>(L0) / (v->lumr * M[0] + v->lumg * M[1] + v->lumb * M[2] + 0.001f) * st * m;
            for (int c = 0; c < 3; ++c)
            {
                const float value = static_cast<float>(px[c]) * (1.0f - m * st) + M[c] * scale;
                // The upper limit is needed because a saturated mean colour, scaled up to the
                // pixel's luminance, can pass 65535 in one channel.
                o[c] = value > 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(value));
            }
        }
}

// Estimates how strongly the luminance varies around a pixel of the current image, and moves the
// pixel towards its earlier luminance by that measure. Flat areas keep their denoised value. Rows
// are processed over their full width, so x_start and x_end play no part here.
void RecoverRows(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float st = v->strength;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < v->width; ++x)
        {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(v->width) + static_cast<size_t>(x);
            const unsigned short* cur = v->current + at * 3;
            const float c[3] = {cur[0] * kInv65535, cur[1] * kInv65535, cur[2] * kInv65535};
            const float Lc = v->lumb * c[2] + (v->lumg * c[1] + v->lumr * c[0]);
            // Luminance in the units of the plane, so it can be compared with the neighbours
            // directly.
            const int i0 = static_cast<int>(65535.0f * Lc);
            float W = 0.0f, Wd = 0.0f;
            ForWindow(v, x, y,
                      [&](float wt, size_t q)
                      {
                          W += wt;
                          Wd += wt * static_cast<float>(std::abs(i0 - static_cast<int>(v->plane[q])));
                      });
            // Weighted mean of the absolute differences as a fraction of full range, times 4 and
            // limited to 1. A mean difference of 8192 gives about 0.5, and a quarter of the range
            // already counts as full detail.
            const float a = W > 0.0f ? MP_clamp((1.0f / W) * kInv65535 * Wd * 4.0f, 0.0f, 1.0f) : 0.0f;
            const float Q = st * a;
            const unsigned short* before = v->src + at * 3;
            const float Lo = before[0] * kInv65535 * v->lumr + before[1] * kInv65535 * v->lumg +
                             before[2] * kInv65535 * v->lumb;
            // Ratio of the earlier luminance to the current one; the test avoids a division by 0.
            const float rho = Lc > 0.0f ? Lo / Lc : Lo;
            // Luminance weights that sum above 1 can put i0 beyond the table.
            const float m = MP_temp2_table[std::clamp(i0, 0, 65535)];
            unsigned short* o = v->result + at * 3;
            for (int ch = 0; ch < 3; ++ch)
            {
                // The strength is scaled by the channel's own level, so dark channels move less
                // than bright ones. With c = 0.5, Q = 0.8 and rho = 1.5, cq is 0.4 and V becomes
                // 0.6, where the full correction would give 0.75.
                const float cq = c[ch] * Q;
                const float V = std::min(1.0f, (1.0f - cq) * c[ch] + c[ch] * rho * cq);
                o[ch] =
                    static_cast<unsigned short>(static_cast<int>((c[ch] * (1.0f - m) + V * m) * 65535.0f));
            }
        }
}

// Shared by both filters; radius and k come from Derive, which must have run before.
void WeightTask(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::WeightRows(tp.y_start, tp.y_end, v->radius, v->k, static_cast<const MP_Params*>(tp.ptr_c));
}

void MP_TaskPre2_calcPixelDeNoiseColor(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::LumPlaneRows(v->src, v->plane, v->width, tp.y_start, tp.y_end,
                     MP::QWeights(static_cast<const MP_Params*>(tp.ptr_c), 16384.0f), nullptr);
}
void MP_TaskPre3_calcPixelDeNoiseColor(TaskFuncParams tp)
{
    WeightTask(tp);
}
void MP_TaskPre1_calcPixelDeNoiseColor(TaskFuncParams tp)
{
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, static_cast<const MP_Params*>(tp.ptr_c)->p[2]);
    // Index 65536 would write one entry past the mirrored range 1..131071.
    const int end = std::min(tp.y_end, 65536);
    for (int i = tp.y_start; i < end; ++i)
    {
        // Weight for a luminance difference, the same for both signs and therefore stored on both
        // sides of entry 65536. No difference weighs 1000, a difference of 0.01 about 91. The
        // 0.001 keeps the first value finite.
        const float range = 1.0f / (static_cast<float>(i) * kInv65535 + 0.001f);
        MP_temp4_table[65536 + i] = range;
        MP_temp4_table[65536 - i] = range;
    }
}
void MP_Task_calcPixelDeNoiseColorReduced(TaskFuncParams tp)
{
    ColorRows(tp);
}

void MP_TaskPre3_calcPixelDeNoiseRecover(TaskFuncParams tp)
{
    WeightTask(tp);
}
// Unlike the colour filter, this takes the plane from the current image and not from the source,
// since the variation is measured after denoising.
void MP_TaskPre2_calcPixelDeNoiseRecover(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::LumPlaneRows(v->current, v->plane, v->width, tp.y_start, tp.y_end,
                     MP::QWeights(static_cast<const MP_Params*>(tp.ptr_c), 16384.0f), nullptr);
}
void MP_TaskPre1_calcPixelDeNoiseRecover(TaskFuncParams tp)
{
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, static_cast<const MP_Params*>(tp.ptr_c)->p[2]);
}
void MP_Task_calcPixelDeNoiseRecoverReduced(TaskFuncParams tp)
{
    RecoverRows(tp);
}

// Bands of rows as the usual packs, each cut into n column strips; a post after bands 0, 4, 8, ...
void RunColumnBands(TaskFunc func, int w, int h)
{
    const int n = MP::FilterThreads();
    const int packs = MP::PackCount(n, h);
    const MP::FilterProgress progress = MP::CurrentProgress();
    for (int j = 0; j < packs; ++j)
    {
        // The end of a band comes from the same expression as the start of the next, so rounding
        // leaves neither gaps nor overlaps between bands.
        const int first = std::max(0, static_cast<int>(static_cast<float>(j) / packs * h));
        const int end = std::min(h, static_cast<int>(static_cast<float>(j + 1) / packs * h));
        for (int c = 0; c < n; ++c)
        {
            // Cut in the same way as the bands: 1000 columns on 3 threads give strips starting at
            // 0, 333 and 666. With more threads than columns some strips are empty and are skipped
            // below.
            const int x0 = std::max(0, static_cast<int>(static_cast<float>(c) / n * w));
            const int x1 = std::min(w, static_cast<int>(static_cast<float>(c + 1) / n * w));
            if (x1 <= x0 || end <= first)
                continue;
            TaskParams.x_start = x0;
            TaskParams.x_end = x1;
            TaskParams.y_start = first;
            TaskParams.y_end = end;
            C_AddTask(func, TaskParams);
        }
        // All strips of a band are finished before the next band starts and before progress is
        // posted.
        C_WaitTasks();
        if (j % 4 == 0 && h > 0)
            C_AddMessage(progress.category,
                         static_cast<float>(end) / static_cast<float>(h) * progress.delta + progress.start);
    }
}

// Radius (rounded down to a multiple of 4), step and scale; the row window of the radius. The colour
// denoise divides its radius by 3 before the scale factors.
void Derive(MP_Params* params, bool third, int width, int height)
{
    // Also clears the buffer pointers and the wrap table of the last run, so this has to come
    // before TakeBuffers.
    std::memset(&TaskParamsV, 0, sizeof(TaskParamsV));
    float base = 50.0f * MP::SliderRow(params, 0);
    if (third)
        base = base / 3.0f;
    // With both scale factors at 1 a slider of 0.5 gives 25, rounded down to 24; the colour filter
    // starts from 8.33 and gets 8.
    int r = static_cast<int>(base * params->previewscalingfactor * params->unit_kernel_multiplier);
    // The limit of 500 matches the table of half widths, which covers offsets of -500..500.
    r = std::clamp(r, 0, 500);
    // A radius of 1 to 3 becomes 0 here and takes the smallest window, sampled at every pixel.
    r -= r % 4;
    if (r < 1)
    {
        TaskParamsV.radius = 1;
        TaskParamsV.step = 1;
        // The value of the formula below for radius 1: 65535 / 2.
        TaskParamsV.k = 32767.5f;
    }
    else
    {
        TaskParamsV.radius = r;
        TaskParamsV.step = 4;
        // Falls with the square of the radius: radius 8 gives 65535 / 128, about 512.
        TaskParamsV.k = 65535.0f / (2.0f * static_cast<float>(r) * static_cast<float>(r));
    }
    TaskParamsV.width = width;
    TaskParamsV.height = height;
    TaskParamsV.strength = MP::SliderRow(params, 1);
    TaskParamsV.lumr = params->lumr;
    TaskParamsV.lumg = params->lumg;
    TaskParamsV.lumb = params->lumb;
    TaskParamsV.widest = MP::WindowMax(params);
    for (int dy = -500; dy <= 500; ++dy)
    {
        TaskParamsV.half[dy + 500] = MP::WindowHalfWidth(params, dy);
        // Rows outside the radius do not count towards the widest row, which determines how far
        // the wrap table has to reach.
        if (dy >= -TaskParamsV.radius && dy <= TaskParamsV.radius)
            TaskParamsV.widest = std::max(TaskParamsV.widest, TaskParamsV.half[dy + 500]);
    }
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
}

// The plane, the scratch result and the panorama wrap table; false (all freed) when one is missing.
bool TakeBuffers(int w, size_t pixels, bool pano, MP::WrapTable* wrap)
{
    // Two bytes per pixel for one luminance level; the result takes six, three 16-bit channels.
    TaskParamsV.plane = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 2));
    TaskParamsV.result =
        TaskParamsV.plane ? static_cast<unsigned short*>(MP::FilterScratch(pixels * 6)) : nullptr;
    // The wrap table comes last, so it is not attempted unless both buffers exist. Freeing a null
    // plane does nothing, which lets one path serve all failures.
    if (!TaskParamsV.plane || !TaskParamsV.result ||
        (pano && !MP::BuildWrapTable(wrap, w, std::max(TaskParamsV.widest, TaskParamsV.radius))))
    {
        std::free(TaskParamsV.plane);
        TaskParamsV.plane = nullptr;
        return false;
    }
    // The null pointer is what makes ForWindow clip at the sides instead of wrapping.
    TaskParamsV.wrap = pano ? wrap->at : nullptr;
    return true;
}

// Releases the plane that TakeBuffers allocated, and the wrap table if there is one. The scratch
// image is not freed here.
void Finish(unsigned short* dst, size_t pixels, bool pano, MP::WrapTable* wrap)
{
    // Rows of dropped tasks hold another operation's data: a cancelled run leaves dest as it was.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, TaskParamsV.result, pixels * 6);
    // Without a panorama the wrap table was never built, so there is nothing to release.
    if (pano)
        MP::FreeWrapTable(wrap);
    std::free(TaskParamsV.plane);
}
} // namespace

int MP_calcPixelDeNoiseColor(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                             unsigned, unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    const bool pano = MP::KernelPanorama();
    Derive(params, true, w, h);
    MP::WrapTable wrap;
    // Runs before any pass is started, so on a failure dst is left as it was.
    if (!TakeBuffers(w, pixels, pano, &wrap))
        return -1;
    TaskParamsV.src = src;
    // Plane, distance weights and range table do not depend on each other, but all three must be
    // complete before the colour pass.
    MP::RunOnePack(MP_TaskPre2_calcPixelDeNoiseColor, TaskParams, h);
    MP::RunWeightRows(MP_TaskPre3_calcPixelDeNoiseColor, TaskParams, TaskParamsV.radius);
    MP::RunLutSlices(MP_TaskPre1_calcPixelDeNoiseColor, TaskParams);
    RunColumnBands(MP_Task_calcPixelDeNoiseColorReduced, w, h);
    Finish(dst, pixels, pano, &wrap);
    return 0;
}

int MP_calcPixelDeNoiseRecover(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                               unsigned, unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    const bool pano = MP::KernelPanorama();
    Derive(params, false, w, h);
    MP::WrapTable wrap;
    if (!TakeBuffers(w, pixels, pano, &wrap))
        return -1;
    TaskParamsV.src = src;
    // The destination holds the denoised image on entry. It must be set before the plane pass,
    // which reads it, and src stays the image from before processing.
    TaskParamsV.current = dst;
    MP::RunWeightRows(MP_TaskPre3_calcPixelDeNoiseRecover, TaskParams, TaskParamsV.radius);
    MP::RunOnePack(MP_TaskPre2_calcPixelDeNoiseRecover, TaskParams, h);
    MP::RunLutSlices(MP_TaskPre1_calcPixelDeNoiseRecover, TaskParams);
    // Plain packs of rows instead of column strips, as RecoverRows covers the full width.
    MP::RunPacks(MP_Task_calcPixelDeNoiseRecoverReduced, TaskParams, h, 1);
    Finish(dst, pixels, pano, &wrap);
    return 0;
}
