// Black and white points: the linear levels stretch (bwpoint and its manual and automatic forms), the
// weighted points found in the sample histogram, and the percentile S-curve.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kernels/MP_dispatch.h"
#include "filters/exposure/MP_filter_bw.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_kernels.h"

namespace
{
using MP::kInv65535;

// The entry points below fill this and TaskParamsV in place, and the tasks read them through vars,
// so one run has to finish before the next begins.
TaskFuncParams TaskParams;

struct Vars
{
    int width;
    int height;
    // Ends of the linear stretch on the 0..1 scale; the three fields after them are the black,
    // middle and white thresholds of the S-curve.
    float lummin;
    float lummax;
    float lb, lm, lw;
    float lumr, lumg, lumb;
    unsigned short* src;
    unsigned short* dst;
    unsigned short* levels;
    // Eight blocks of 65536 counters, one block per counting task.
    int* histograms;
};
Vars TaskParamsV;

// Fills entries first..end-1 with the linear stretch that sends lummin to 0 and lummax to 65535.
// With 0.25 and 0.75 the scale is 2, so an input of 0.6 becomes (0.6 - 0.25) * 2 = 0.7.
void LevelsSlice(int first, int end, unsigned short* table, float lummin, float lummax)
{
    const float d = lummax - lummin;
    // An empty or reversed range would divide by zero or flip the image; with scale 1 the table
    // only shifts down by lummin.
    const float scale = d > 0.0f ? 1.0f / d : 1.0f;
    for (int k = first; k < end; ++k)
    {
        // The limits are tested before the cast, because converting a float outside the range of
        // the integer type is undefined.
        const float v = (static_cast<float>(k) * kInv65535 - lummin) * scale;
        table[k] =
            v < 0.0f ? 0 : (v > 1.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(v * 65535.0f)));
    }
}

// For a table pass y_start and y_end are table indices, not image rows.
void MP_TaskPre1_calcPixelbwpoint(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    LevelsSlice(tp.y_start, tp.y_end, v->levels, v->lummin, v->lummax);
}

// Looks up each of the three interleaved samples on its own, so all channels get the same curve. A
// sample is read before its own place is written and never again, which lets src and dst be the
// same image.
void MapRows(const TaskFuncParams& tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const size_t first = static_cast<size_t>(tp.y_start) * static_cast<size_t>(v->width) * 3;
    const size_t end = static_cast<size_t>(tp.y_end) * static_cast<size_t>(v->width) * 3;
    const unsigned short* table = v->levels;
    for (size_t i = first; i < end; ++i)
        v->dst[i] = table[v->src[i]];
}

void MP_Task_calcPixelbwpoint(TaskFuncParams tp)
{
    MapRows(tp);
}
void MP_Task_calcPixelautomaticbwpointReduced(TaskFuncParams tp)
{
    MapRows(tp);
}
void MP_Task_calcPixelmanualbwpointReduced(TaskFuncParams tp)
{
    MapRows(tp);
}

// The stretch between lummin and lummax of the block; `failure` is the result when the scratch block
// cannot be had.
int RunLevels(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, MP_Params* params,
              TaskFunc mainTask, int failure)
{
    // The scratch table is not freed here, unlike the blocks taken with FilterMalloc.
    unsigned short* table = static_cast<unsigned short*>(MP::FilterScratch(65536 * sizeof(unsigned short)));
    if (!table)
        return failure;
    TaskParamsV.width = static_cast<int>(width);
    TaskParamsV.height = static_cast<int>(height);
    TaskParamsV.lummin = params->lummin;
    TaskParamsV.lummax = params->lummax;
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParamsV.levels = table;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    // The table has to be complete before the row tasks start, since a row may need an entry from
    // any slice.
    MP::RunLutSlices(MP_TaskPre1_calcPixelbwpoint, TaskParams);
    MP::RunOnePack(mainTask, TaskParams, static_cast<int>(height), true);
    return 0;
}

// Counts r, g and b samples together into the block chosen by slice_index. With a block of its
// own, a task needs no locking; the blocks are added up after the wait.
void MP_Taskpre_calcPixelWeighedBW(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    int* hist = v->histograms + static_cast<size_t>(tp.slice_index) * 65536;
    std::memset(hist, 0, 65536 * sizeof(int));
    const size_t first = static_cast<size_t>(tp.y_start) * static_cast<size_t>(v->width) * 3;
    const size_t end = static_cast<size_t>(tp.y_end) * static_cast<size_t>(v->width) * 3;
    for (size_t i = first; i < end; ++i)
        ++hist[v->src[i]];
}

// Turns the luminance L into a target t on an S-curve and scales the three channels by t / L,
// which keeps their proportions. With Lb 0.1, Lm 0.5 and Lw 0.9, L = 0.3 gives e = 0.2 / 0.401 =
// 0.499 and t = 0.124, while L = 0.7 gives t = 0.874.
void MP_Task_calcPixelpercentbwpointReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float Lb = v->lb, Lm = v->lm, Lw = v->lw;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
        const unsigned short* s = v->src + row;
        unsigned short* d = v->dst + row;
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            const float r = s[0] * kInv65535, g = s[1] * kInv65535, b = s[2] * kInv65535;
            const float L = v->lumr * r + v->lumg * g + v->lumb * b;
            float t;
            if (L >= Lw)
            {
                const float e = Lw - L;
                t = (1.0f - e * e) * 0.5f + 0.5f;
            }
            else if (L >= Lm)
            {
                // Lw is above Lm in this branch, so the divisor is positive; the extra 0.001 keeps
                // the quotient below 1. The curve runs from 0.5 at Lm towards 1 at Lw.
                const float e = 1.0f - (L - Lm) / (Lw - Lm + 0.001f);
                t = (1.0f - e * e) * 0.5f + 0.5f;
            }
            else if (L >= Lb)
            {
                // The lower half rises as a square from 0 at Lb to just under 0.5 at Lm, where the
                // upper half takes over.
                const float e = (L - Lb) / (Lm - Lb + 0.001f);
                t = e * e * 0.5f;
            }
            else
            {
                d[0] = d[1] = d[2] = 0;
                continue;
            }
            // The 0.001 keeps the gain finite for a black pixel, which gets here when Lb is 0.
            const float f = t / (L + 0.001f);
            d[0] = MP::ToSample(r * f);
            d[1] = MP::ToSample(g * f);
            d[2] = MP::ToSample(b * f);
        }
    }
}

int s_percentHistogram[65536];
} // namespace

namespace MP
{
// Cuts at eighths of the height, rounded down: 10 rows end at 1, 2, 3, 5, 6, 7, 8 and 10. The
// minimum stops float rounding of a huge height from passing the last row.
int WeighedBWSliceEnd(int i, int height)
{
    return std::min(height,
                    static_cast<int>(static_cast<float>(i + 1) * 0.125f * static_cast<float>(height)));
}

// Black is the last level whose share of samples is at most m, white the first whose share exceeds
// 1 - m / 4. Spread 0 gives m = 0.001, so black has at most 0.1% of the samples at or below it and
// white lies where the share passes 99.975%; spread 1 gives m = 0.251.
void WeighedBWPoints(const uint64_t* cumulative, int width, int height, float spread, float* black,
                     float* white)
{
    const float m = spread * spread * 0.25f + 0.001f;
    const float N = static_cast<float>(width) * static_cast<float>(height) * 3.0f;
    float b = 0.0f, w = 1.0f;
    for (int k = 0; k < 65536; ++k)
    {
        const float f = (1.0f / N) * static_cast<float>(cumulative[k]);
        const float t = static_cast<float>(k) * kInv65535;
        if (m >= f)
            b = t;
        // A w of 1 means not found yet, so only the first level past the limit is kept; b above is
        // overwritten until its test fails.
        if (w == 1.0f && f > 1.0f - 0.25f * m)
            w = t;
    }
    *black = b;
    *white = w;
}
} // namespace MP

int MP_calcPixelbwpoint(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                        unsigned, MP_Params* params)
{
    return RunLevels(width, height, src, dst, params, MP_Task_calcPixelbwpoint, -1);
}

// Uses the lummin and lummax already in params, as MP_calcPixelbwpoint does, but reports 0 when
// the table cannot be had.
int MP_calcPixelautomaticbwpoint(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                 unsigned, unsigned, MP_Params* params)
{
    return RunLevels(width, height, src, dst, params, MP_Task_calcPixelautomaticbwpointReduced, 0);
}

int MP_calcPixelmanualbwpoint(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                              unsigned, unsigned, MP_Params* params)
{
    // For sliders in 0..1 black stays within 0..0.499 and white within 0.501..1, so the two cannot
    // meet or cross. Both are written to the caller's params.
    params->lummin = MP::SliderRow(params, 0) * 0.499f;
    params->lummax = 0.499f * MP::SliderRow(params, 1) + 0.501f;
    return RunLevels(width, height, src, dst, params, MP_Task_calcPixelmanualbwpointReduced, 0);
}

// Counts, merges, finds the two points, then stretches through MP_calcPixelbwpoint. The points
// stay in params as lummin and lummax.
int MP_calcPixelWeighedBW(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                          unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const float spread = MP::SliderRow(params, 0);
    int* hist = static_cast<int*>(MP::FilterMalloc(8 * 65536 * sizeof(int)));
    if (!hist)
        return 0;
    const MP::FilterProgress progress = MP::CurrentProgress();
    TaskParamsV.width = static_cast<int>(width);
    TaskParamsV.height = static_cast<int>(height);
    TaskParamsV.src = src;
    TaskParamsV.histograms = hist;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    int start = 0;
    for (int i = 0; i < 8; ++i)
    {
        // Starting each slice at the previous end leaves no row out and counts none twice; the
        // maximum keeps a slice from having a negative length.
        const int end = std::max(start, MP::WeighedBWSliceEnd(i, static_cast<int>(height)));
        TaskParams.y_start = start;
        TaskParams.y_end = end;
        TaskParams.slice_index = i;
        C_AddTask(MP_Taskpre_calcPixelWeighedBW, TaskParams);
        start = end;
    }
    C_WaitTasks();
    if (MP_UI_GetIsCalculatingCancelRequest() != 0)
    {
        // The histograms were not counted; stretching by them would use uninitialised memory.
        std::free(hist);
        return 0;
    }
    static uint64_t cumulative[65536];
    uint64_t sum = 0;
    for (int k = 0; k < 65536; ++k)
    {
        for (int i = 0; i < 8; ++i)
            sum += static_cast<uint32_t>(hist[static_cast<size_t>(i) * 65536 + k]);
        // Number of samples at level k or below, over all eight blocks.
        cumulative[k] = sum;
    }
    float black = 0.0f, white = 1.0f;
    MP::WeighedBWPoints(cumulative, static_cast<int>(width), static_cast<int>(height), spread, &black,
                        &white);
    C_AddMessage(progress.category, 0.5f * progress.delta + progress.start);
    params->lummin = black;
    params->lummax = white;
    // Counting is over by now, so writing dst is harmless even when it is the same image as src.
    MP_calcPixelbwpoint(width, height, src, dst, srcPixelBytes, dstPixelBytes, params);
    C_AddMessage(progress.category, progress.start + progress.delta);
    std::free(hist);
    return 0;
}

int MP_calcPixelpercentbwpoint(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                               unsigned, unsigned, MP_Params* params)
{
    const float a = MP::SliderRow(params, 0);
    const float b = MP::SliderRow(params, 1);
    const float c = MP::SliderRow(params, 2);
    const MP::LumWeights w = MP::QWeights(params, 16383.0f);
    int* hist = s_percentHistogram;
    std::memset(hist, 0, sizeof(s_percentHistogram));
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < pixels; ++i)
    {
        const unsigned short* s = src + i * 3;
        // With weights that add up to 16383, a white pixel gives 65535 * 16383 = 1073659905, which
        // fits an int, and lands in bin 65531.
        const int bin = (s[0] * w.r + s[1] * w.g + s[2] * w.b) >> 14;
        ++hist[std::clamp(bin, 0, 65535)];
    }
    const float N = static_cast<float>(pixels);
    // Pixel counts to be reached at black, middle and white. Sliders in 0..1 give shares of
    // 0..0.33, 0.335..0.665 and 0.67..1, so the targets are in ascending order and so are k1, k2
    // and k3. All three at 0.5 give about 0.021, 0.5 and 0.947.
    const int64_t T1 = static_cast<int64_t>(a * a * a * a * 0.33f * N);
    const int64_t T2 = static_cast<int64_t>(((1.0f - b) * 0.33f + 0.335f) * N);
    const int64_t T3 = static_cast<int64_t>((0.33f * std::pow(c, 0.25f) + 0.67f) * N);
    // -1 marks a target not reached yet, so each keeps the first bin whose running count meets it.
    int k1 = -1, k2 = -1, k3 = -1;
    int64_t C = 0;
    for (int k = 0; k < 65536; ++k)
    {
        C += hist[k];
        if (k1 < 0 && C >= T1)
            k1 = k;
        if (k2 < 0 && C >= T2)
            k2 = k;
        if (k3 < 0 && C >= T3)
            k3 = k;
    }
    TaskParamsV.width = static_cast<int>(width);
    TaskParamsV.height = static_cast<int>(height);
    TaskParamsV.lb = static_cast<float>(k1) / 65536.0f;
    TaskParamsV.lm = static_cast<float>(k2) / 65536.0f;
    TaskParamsV.lw = static_cast<float>(k3) / 65536.0f;
    TaskParamsV.lumr = params->lumr;
    TaskParamsV.lumg = params->lumg;
    TaskParamsV.lumb = params->lumb;
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunOnePack(MP_Task_calcPixelpercentbwpointReduced, TaskParams, static_cast<int>(height), true);
    return 0;
}
