// Kirlian glow, Kirlian soft focus and liquify, strung together from the streak machinery.
//
// Glow: light streaks start at every high-contrast pixel of a contrast-reduced copy and run along
// the smoothed luminance gradient; their normalised light is added to that copy.
// Soft focus and liquify: every pixel becomes the mean colour along a path that accelerates along the
// smoothed gradient; liquify adds an upward drift and doubled sideways motion and walks a transposed
// copy, so that its mostly vertical paths run along memory rows. The caller's source is only read.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "filters/glow/MP_kirlian.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"

using MP::kInv65535;
using MP::KirlianVars;

namespace
{
// One parameter block and one variable block serve the three filters of this file. Each entry
// point fills them in stages between phases, so only one of these filters may run at a time, and a
// field stays as the previous phase or run left it until it is assigned again.
TaskFuncParams TaskParams;
KirlianVars TaskParamsV;

const KirlianVars* Vars(const TaskFuncParams& tp)
{
    return static_cast<const KirlianVars*>(tp.vars);
}

float SafeScale(const MP_Params* params)
{
    // The floor keeps the later square roots and divisions finite. A NaN fails the comparison and
    // also becomes 0.0001.
    const float ps = params->previewscalingfactor;
    return ps > 0.0001f ? ps : 0.0001f;
}

// The pre-scaled form of a step: trunc(step 32767) + 32767 as a 16-bit value.
unsigned short PreScaled(float step)
{
    // The offset keeps signed steps in the unsigned field, with 32767 standing for no movement. A
    // step of 0.5 becomes 16383 + 32767 = 49150 and a step of -1 becomes 0; anything beyond the
    // 16-bit range is clamped instead of wrapping to the opposite direction.
    return static_cast<unsigned short>(std::clamp<int64_t>(MP::KirlianFixed(step) + 32767, 0, 65535));
}

// Steps of the gather walks, in pixels per sample, from a raw gradient pair.
inline float SoftStep(unsigned short g, float t)
{
    // 32767 is the zero of a raw gradient. With t = 1 the largest value, 65535, gives 32768 /
    // 65535, about half a pixel; a negative t reverses the direction.
    return (static_cast<float>(g) - 32767.0f) * t * kInv65535;
}
inline float FluidHorizontal(unsigned short g0, float t)
{
    return SoftStep(g0, t) * 2.0f;
}
inline float FluidVertical(unsigned short g2, float t)
{
    // The drift is not scaled by t, so it remains when t is 0. As it is added to the velocity at
    // every step, four steps with t = 0 move the walk 0.15 * (1 + 2 + 3 + 4) = 1.5 pixels towards
    // row 0.
    return SoftStep(g2, t) - 0.15f;
}

// One gather walk in the frame (W x H). Fluid walks run in the transposed frame: their first
// coordinate is the image row and takes component 2, the second takes component 0.
template <bool Fluid> void Gather(const KirlianVars* v, int x, int y, float* out)
{
    const int W = v->width, H = v->height;
    const int first = Fluid ? 2 : 0, second = Fluid ? 0 : 2;
    int64_t sum[3] = {0, 0, 0};
    int count = 0;
    // This test must agree with the one in the entry points: the integer branch expects a field
    // already passed through PreScaled, the float branch a raw one. Liquify prepares its field by
    // asking with (w, h) but walks with the sides swapped, so the answer must not depend on their
    // order.
    if (MP::KirlianFixedFrame(W, H))
    {
        int64_t p1 = MP::KirlianFixed(static_cast<float>(x) + 0.5f),
                p2 = MP::KirlianFixed(static_cast<float>(y) + 0.5f);
        int64_t v1 = 0, v2 = 0;
        int64_t px = MP::KirlianFixedPixel(p1), py = MP::KirlianFixedPixel(p2);
        // The start goes through the fixed-point conversion, so it is checked before the first
        // read. Leaving here also avoids the division by count, which is still 0.
        if (px < 0 || px >= W || py < 0 || py >= H)
        {
            out[0] = out[1] = out[2] = 0.0f;
            return;
        }
        for (;;)
        {
            const size_t at = static_cast<size_t>(py) * W + static_cast<size_t>(px);
            const unsigned short* s = v->src + at * 3;
            sum[0] += s[0];
            sum[1] += s[1];
            sum[2] += s[2];
            // The length is tested after the sample is added, so a length of 1 returns the pixel's
            // own colour and count is at least 1 when the loop ends.
            if (++count >= v->len)
                break;
            const unsigned short* g = v->field + at * 3;
            // Field values add to the velocity and the velocity to the position, so the path
            // accelerates. A constant step of 0.1 pixel is stored as 36043 and adds 3276 each
            // time; after four steps the position has moved 3276 * 10 = 32760, just under one
            // pixel of 32767.
            v1 += static_cast<int64_t>(g[first]) - 32767;
            p1 += v1;
            px = MP::KirlianFixedPixel(p1);
            // Leaving the frame ends the walk before the outside position is read, so the mean
            // covers only the samples taken inside.
            if (px < 0 || px >= W)
                break;
            v2 += static_cast<int64_t>(g[second]) - 32767;
            p2 += v2;
            py = MP::KirlianFixedPixel(p2);
            if (py < 0 || py >= H)
                break;
        }
    }
    else
    {
        // Same walk in floating point, with the steps worked out from the raw gradient at each
        // sample. It starts at the integer pixel itself, so no check of the start is needed.
        float p1 = static_cast<float>(x) + 0.5f, p2 = static_cast<float>(y) + 0.5f, v1 = 0.0f, v2 = 0.0f;
        int px = x, py = y;
        for (;;)
        {
            const size_t at = static_cast<size_t>(py) * W + static_cast<size_t>(px);
            const unsigned short* s = v->src + at * 3;
            sum[0] += s[0];
            sum[1] += s[1];
            sum[2] += s[2];
            if (++count >= v->len)
                break;
            const unsigned short* g = v->field + at * 3;
            v1 += Fluid ? FluidVertical(g[2], v->t) : SoftStep(g[0], v->t);
            p1 += v1;
            // Written as a negated range test so that a NaN position ends the walk too. It has to
            // come before the cast, because converting an out-of-range float to int is undefined.
            if (!(p1 >= 0.0f && p1 < static_cast<float>(W)))
                break;
            px = static_cast<int>(p1);
            v2 += Fluid ? FluidHorizontal(g[0], v->t) : SoftStep(g[2], v->t);
            p2 += v2;
            if (!(p2 >= 0.0f && p2 < static_cast<float>(H)))
                break;
            py = static_cast<int>(p2);
        }
    }
    // Walks cut short at the border divide by their own count, not by v->len, so the border does
    // not darken.
    const float inv = 1.0f / static_cast<float>(count);
    for (int c = 0; c < 3; ++c)
        out[c] = static_cast<float>(sum[c]) * inv;
}

template <bool Fluid> void GatherRows(const TaskFuncParams& tp)
{
    const KirlianVars* v = Vars(tp);
    // A slice count below 1 would keep the column loop from advancing.
    if (tp.slice_count < 1)
        return;
    // Each slice takes every slice_count-th column of its rows: index 1 of 4 handles columns 1, 5,
    // 9 and so on. Slices with different indices therefore write different pixels of the gather
    // buffer and need no locking.
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = tp.slice_index; x < v->width; x += tp.slice_count)
            Gather<Fluid>(v, x, y, v->gather + (static_cast<size_t>(y) * v->width + x) * 3);
}

// The flat mask and the rows of the pre-pass in the private block.
void PrePassRows(MP_Params* block)
{
    // These rows are overwritten in a copy because the caller's block still supplies its own rows
    // 1 and 2 to the streak settings after the pre-pass.
    block->p[0][0] = 0.2f;
    block->p[1][0] = 0.0f;
    const float flat[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};
    std::memcpy(block->p[2], flat, sizeof(flat));
}

// Luminance plane, offset tables and gradient field of `image` (frame = image); smoothing included.
// -1 when the smoothing blur has no memory.
int GradientField(KirlianVars& v, MP_Params* params, const unsigned short* image, int w, int h, double* stamp,
                  bool timing)
{
    // The caller must have set v.lum and v.field before this. On failure nothing is freed here;
    // both buffers remain the caller's concern.
    v.width = w;
    v.height = h;
    v.image = image;
    TaskParams.ptr_c = params;
    TaskParams.vars = &v;
    MP::RunOnePack(MP_TaskPre2_calcPixelKirlian, TaskParams, h);
    MP::KirlianTables(&v, params, MP::KirlianRadius(params));
    if (timing)
        MP::KirlianTiming(stamp, "%8.2f ms create tables\r\n");
    MP::RunPacks(MP_Task_calcPixelKirlianData, TaskParams, h, 0);
    if (timing)
        MP::KirlianTiming(stamp, "%8.2f ms create gradient data\r\n");
    // Smoothing works on the raw gradients in place, so any conversion with PreScaled has to wait
    // until this has returned.
    if (MP::KirlianSmoothGradient(v.field, w, h, params) != 0)
        return -1;
    if (timing)
        MP::KirlianTiming(stamp, "%8.2f ms smooth gradient data\r\n");
    return 0;
}

// Length and coefficient of the gather walks.
void GatherRowsOf(KirlianVars& v, const MP_Params* params)
{
    // The square root of the preview scale shortens the walks in small previews: a row value of
    // 0.5 gives 50 samples at scale 1 and 25 at scale 0.25. At least one sample is kept so that
    // every walk has a colour.
    v.len = std::max(1, static_cast<int>(std::sqrt(SafeScale(params)) * MP::SliderRow(params, 1) * 100.0f));
    // A row value of 0.5 gives t = 0, where soft focus walks stay on their pixel; 0.75 gives 0.5,
    // and values below 0.5 turn the paths round.
    v.t = (MP::SliderRow(params, 2) - 0.5f) * 2.0f;
}
} // namespace

void MP_Task_calcPixelSoftKirlian(TaskFuncParams tp)
{
    GatherRows<false>(tp);
}

void MP_Task_calcPixelFluidKirlian(TaskFuncParams tp)
{
    GatherRows<true>(tp);
}

void MP_TaskGradPrep_calcPixelFluidKirlian(TaskFuncParams tp)
{
    // Must run once only, after smoothing and before the field is transposed: it converts in
    // place, and its index range relies on v->width still being the upright image width. Component
    // 1 is left alone because the walks do not read it.
    const KirlianVars* v = Vars(tp);
    for (size_t i = static_cast<size_t>(tp.y_start) * v->width,
                end = static_cast<size_t>(tp.y_end) * v->width;
         i < end; ++i)
    {
        unsigned short* g = v->field + i * 3;
        const unsigned short g0 = g[0], g2 = g[2];
        g[0] = PreScaled(FluidHorizontal(g0, v->t));
        g[2] = PreScaled(FluidVertical(g2, v->t));
    }
}

int MP_calcPixelKirlian(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                        unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    const float ps = SafeScale(params);
    double stamp = MP_UI_GetActualTime();
    MP_Params* block = static_cast<MP_Params*>(MP::FilterMalloc(sizeof(MP_Params)));
    unsigned short* reduced = block ? static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6)) : nullptr;
    unsigned short* field = nullptr;
    int64_t* glow = nullptr;
    // Captures the pointers by reference, so it frees whatever has been allocated by the time it
    // is called; those still null are harmless to free. The scratch buffers are not released here.
    auto fail = [&]
    {
        std::free(block);
        std::free(reduced);
        std::free(field);
        std::free(glow);
        return -1;
    };
    if (!reduced)
        return fail();
    std::memcpy(block, params, sizeof(MP_Params));
    PrePassRows(block);
    if (MP::MP_pre_calcPixelKirlianLocalContrast(width, height, src, reduced, 6, 6, block) != 0)
        return fail();
    MP::KirlianTiming(&stamp, "%8.2f ms reduce LocalContrast\r\n");
    KirlianVars& v = TaskParamsV;
    // Each allocation is tried only if the one before succeeded, so testing the last pointer
    // covers all three.
    v.lum = static_cast<float*>(MP::FilterScratch(pixels * 4));
    field = v.lum ? static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6)) : nullptr;
    glow = field ? static_cast<int64_t*>(MP::FilterMalloc(pixels * 3 * sizeof(int64_t))) : nullptr;
    if (!glow)
        return fail();
    v.field = field;
    if (GradientField(v, params, reduced, w, h, &stamp, true) != 0)
        return fail();
    int16_t* random = static_cast<int16_t*>(MP::FilterScratch(pixels * 4));
    if (!random)
        return fail();
    MP::KirlianRandomField(random, pixels);
    MP::KirlianTiming(&stamp, "%8.2f ms create random vector field\r\n");

    std::memset(glow, 0, pixels * 3 * sizeof(int64_t));
    const float p1 = MP::SliderRow(params, 1), p2 = MP::SliderRow(params, 2);
    // At scale 1 this runs from 0.989 to 0.999 as p1 goes from 0 to 1; p1 = 0.25 gives 0.994, and
    // a scale of 0.25 lowers that to 0.9915.
    v.q = 0.989f + 0.01f * std::sqrt(p1) * std::sqrt(ps);
    // Grows as the preview shrinks: p2 = 0.5 gives 0.007 at scale 1 and 0.013 at scale 0.25. The
    // added 0.001 keeps it above zero when p2 is 0.
    v.I0 = p2 / std::sqrt(ps) * 2.0f * 0.006f + 0.001f;
    v.base = (1.0f - MP::SliderRow(params, 4)) * 2.0f - 1.0f;
    // The sign of base turns cohesion round: with row 5 at 1, a row 4 value of 0.25 gives -0.02
    // and 0.75 gives 0.02. At exactly 0.5 base is 0 and cohesion vanishes.
    const float sign = v.base > 0.0f ? 1.0f : (v.base < 0.0f ? -1.0f : 0.0f);
    v.cohesion = -sign * (2.0f * MP::SliderRow(params, 5) - 1.0f) * 0.02f;
    v.unrest = 0.02f * MP::SliderRow(params, 6);
    const float r = MP::Slider(params->p[7][2]), g = MP::Slider(params->p[7][3]),
                b = MP::Slider(params->p[7][4]);
    // The tint is scaled to unit length, so the chosen colour sets the hue and not the amount of
    // light; white gives about 0.577 per channel. The floor of 0.001 makes black a zero tint
    // instead of a division by zero.
    const float norm = std::sqrt(std::max(r * r + g * g + b * b, 0.001f));
    v.tint[0] = r / norm;
    v.tint[1] = g / norm;
    v.tint[2] = b / norm;
    v.random = random;
    v.glow = glow;
    MP::KirlianStreakPhase(MP_Task_calcPixelKirlianStreaks, TaskParams, h, 8, MP::FilterThreads(), 1);
    std::free(field);
    field = nullptr;
    MP::KirlianTiming(&stamp, "%8.2f ms calc streaks\r\n");

    v.glowFactor = MP::KirlianGlowFactor(glow, pixels, p2, 12.0f, params->previewscalingfactor);
    MP::KirlianTimingValue(&stamp, "%8.2f ms normalize glow - %f\r\n", v.glowFactor);
    v.strength = MP::SliderRow(params, 3);
    v.imageWidth = w;
    v.imageHeight = h;
    // The destination is handed over only here, after the last step that can fail.
    v.dst = dst;
    MP::RunOnePack(MP_Task_calcPixelKirlianMergeAdditiveReduced, TaskParams, h);
    MP::KirlianTiming(&stamp, "%8.2f ms merge\r\n");
    std::free(glow);
    std::free(reduced);
    std::free(block);
    return 0;
}

int MP_calcPixelSoftKirlian(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                            unsigned, unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    double stamp = MP_UI_GetActualTime();
    KirlianVars& v = TaskParamsV;
    // Comes first because the conversion of the field below already needs v.t.
    GatherRowsOf(v, params);
    v.lum = static_cast<float*>(MP::FilterScratch(pixels * 4));
    unsigned short* field = v.lum ? static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6)) : nullptr;
    if (!field)
        return -1;
    v.field = field;
    float* gather = nullptr;
    // The gather buffer is requested only once the gradient has succeeded, so on either failure it
    // is null and the field alone has to be freed.
    if (GradientField(v, params, src, w, h, &stamp, true) != 0 ||
        !(gather = static_cast<float*>(MP::FilterMalloc(pixels * 12))))
    {
        std::free(field);
        return -1;
    }
    // Only the fixed-point walk reads pre-scaled steps. For other frames the field stays raw and
    // Gather scales it at each sample.
    if (MP::KirlianFixedFrame(w, h))
        for (size_t i = 0; i < pixels; ++i)
        {
            unsigned short* g = field + i * 3;
            g[0] = PreScaled(SoftStep(g[0], v.t));
            g[2] = PreScaled(SoftStep(g[2], v.t));
        }
    std::memset(gather, 0, pixels * 12);
    v.src = src;
    v.gather = gather;
    MP::KirlianStreakPhase(MP_Task_calcPixelSoftKirlian, TaskParams, h, 8, MP::FilterThreads(), 1);
    MP::KirlianTiming(&stamp, "%8.2f ms calc streaks\r\n");
    v.imageWidth = w;
    v.imageHeight = h;
    v.dst = dst;
    // The merge starts after the walks are finished, since they sample src at pixels far from
    // their own.
    MP::RunOnePack(MP_Task_calcPixelSoftKirlianMergeReduced, TaskParams, h);
    MP::KirlianTiming(&stamp, "%8.2f ms merge\r\n");
    std::free(field);
    std::free(gather);
    return 0;
}

int MP_calcPixelFluidKirlian(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                             unsigned, unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    double stamp = MP_UI_GetActualTime();
    KirlianVars& v = TaskParamsV;
    GatherRowsOf(v, params);
    v.lum = static_cast<float*>(MP::FilterScratch(pixels * 4));
    unsigned short* field = v.lum ? static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6)) : nullptr;
    unsigned short* turned = nullptr;
    float* gather = nullptr;
    auto fail = [&]
    {
        std::free(field);
        std::free(turned);
        std::free(gather);
        return -1;
    };
    if (!field)
        return fail();
    v.field = field;
    if (GradientField(v, params, src, w, h, &stamp, false) != 0)
        return fail();
    // The source is read transposed from a copy of its own; the caller's buffer is never turned.
    turned = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6));
    if (!turned)
        return fail();
    // Done while the field is still upright, so component 0 is the horizontal gradient of an image
    // row here; transposing moves the pixels, and Gather swaps the components itself.
    if (MP::KirlianFixedFrame(w, h))
        MP::RunOnePack(MP_TaskGradPrep_calcPixelFluidKirlian, TaskParams, h);
    v.imageWidth = w;
    v.imageHeight = h;
    v.copy = src;
    // The destination slot is borrowed for the transposed copy; it must be pointed back at dst
    // before the merge.
    v.dst = turned;
    MP::RunOnePack(MP_TaskRotate1_calcPixelFluidKirlian, TaskParams, h);
    if (!MP::KirlianTranspose(field, w, h, true))
        return fail();
    gather = static_cast<float*>(MP::FilterMalloc(pixels * 12));
    if (!gather)
        return fail();
    std::memset(gather, 0, pixels * 12);
    // From here the frame is h wide and w high. In an image of 300 x 200, the pixel at column 10,
    // row 4 lies at index 10 * 200 + 4 of the turned source, the field and the gather buffer.
    v.width = h;
    v.height = w;
    v.src = turned;
    v.gather = gather;
    // The row count is w, as each row of the turned frame is one image column.
    MP::KirlianStreakPhase(MP_Task_calcPixelFluidKirlian, TaskParams, w, 32, MP::FilterThreads(), 1);
    v.imageWidth = w;
    v.imageHeight = h;
    v.dst = dst;
    // Runs over the h rows of the upright image, while v.width and v.height still describe the
    // turned frame in which the gather buffer is laid out.
    MP::RunOnePack(MP_Task_calcPixelFluidKirlianMergeReduced, TaskParams, h);
    std::free(field);
    std::free(turned);
    std::free(gather);
    return 0;
}
