// Table weight metrics and the constant weight: a pixel's weight from one value of its own, looked
// up in a table that the run builds over all 65536 values.
#include <algorithm>
#include <cmath>
#include <vector>

#include "MP_calc.h"
#include "hdr/MP_calc_hdr_frame.h"
#include "kernels/MP_kernels.h"
#include "runtime/kernelthreads.h"

namespace
{
// Turns interleaved 3-sample 16-bit pictures into weight maps with one 16-bit weight per pixel. A
// run copies its parameters into one record that the worker tasks read, fills a table over the
// whole 16-bit range in slices, and then walks the rows in bands that only look up. The costly
// powers and logarithms are thus evaluated per table entry and not per pixel, but the table must
// be complete before the first lookup. The colour mix multiplies entries of two float tables
// instead, and the constant weight needs no table. The frame variants give each frame its own
// record and table, so that several frames can share one wave of tasks.
struct HDRTableVars
{
    int width;
    int height;
    // Set by the constant weight alone, after setup, which leaves this field and weighttable as
    // they were.
    unsigned short constweight;
    float daynight;
    float weightfactor;
    // Exponent from 1.991 down to 0.001 as p[1][0] goes from 0 to 1; 0.5 gives 0.996. The distance
    // metric and the colour mix use it.
    float bilateral;
    // Exponent applied to the normalised value; the absdist table uses it as a plain factor
    // instead, and the entropy table as both.
    float lumexp;
    unsigned short* src;
    unsigned short* dst;
    // 65536 entries in scratch memory; the record does not own them.
    unsigned short* weighttable;
    MP_Params* params;
};

// One record for all single-frame runs, overwritten by each setup, so two runs must not overlap.
// The frame variants also pass through it, but only while filling their own copies.
HDRTableVars TaskParamsV;
TaskFuncParams TaskParams;

constexpr float u = MP_HDR_INV65535;

// Table entry of a value: 1 below 0 (and for a NaN), 65535 above 1.
inline unsigned short tableCode(float v)
{
    // The negated test also catches a NaN, for which every comparison is false.
    if (!(v >= 0.0f))
        return 1;
    return MP_HDRencode(v);
}

// Fills the shared record and points TaskParams at it. Tasks reach the record through that
// pointer, so fields set after this call but before the tasks start are still seen.
void setup(unsigned w, unsigned h, unsigned short* src, unsigned short* dst, MP_Params* P)
{
    HDRTableVars& V = TaskParamsV;
    V.width = static_cast<int>(w);
    V.height = static_cast<int>(h);
    V.weightfactor = powf(2.0f * P->p[2][0], HDR_WEIGHT_POWER);
    V.bilateral = (1.0f - P->p[1][0]) * 1.99f + 0.001f;
    V.daynight = P->p[3][0];
    V.lumexp = P->p[5][0];
    V.src = src;
    V.dst = dst;
    V.params = P;
    TaskParams.ptr_c = P;
    TaskParams.vars = &TaskParamsV;
}

// Expects the task parameter to be named tp. The casts to void silence warnings in tasks that
// leave one of the shorthands unused.
#define HDR_TABLE_TASK_VARS                                                                                  \
    const HDRTableVars& V = *static_cast<HDRTableVars*>(tp.vars);                                            \
    const float d = V.daynight, W = V.weightfactor, g = V.lumexp;                                            \
    (void)d;                                                                                                 \
    (void)W;                                                                                                 \
    (void)g

// Weight phase of the table metrics: every pixel gets the entry of its luminance or largest channel.
void lumLookup(TaskFuncParams tp)
{
    const HDRTableVars& V = *static_cast<HDRTableVars*>(tp.vars);
    const MP_HDRlumK k = MP_HDRlumWeights(V.params, 16383.0f);
    // The size_t arithmetic keeps the sample index from overflowing an int on large pictures.
    for (size_t i = static_cast<size_t>(tp.y_start) * V.width, e = static_cast<size_t>(tp.y_end) * V.width; i < e;
         ++i)
        V.dst[i] = V.weighttable[MP_HDRlum(k, V.src + 3 * i)];
}

// Indexes by the largest channel, so one saturated channel decides the weight: (65535, 0, 0) reads
// the last entry, however low its luminance.
void maxLookup(TaskFuncParams tp)
{
    const HDRTableVars& V = *static_cast<HDRTableVars*>(tp.vars);
    for (size_t i = static_cast<size_t>(tp.y_start) * V.width, e = static_cast<size_t>(tp.y_end) * V.width; i < e;
         ++i)
    {
        const unsigned short* p = V.src + 3 * i;
        V.dst[i] = V.weighttable[std::max(p[0], std::max(p[1], p[2]))];
    }
}

int runTable(unsigned w, unsigned h, unsigned short* src, unsigned short* dst, MP_Params* P, TaskFunc table,
             TaskFunc lookup)
{
    // 65536 entries of two bytes. On failure the function leaves before setup, with dst and the
    // shared record unchanged.
    auto* wt = static_cast<unsigned short*>(MP::HDRScratch(131072));
    if (!wt)
        return -1;
    setup(w, h, src, dst, P);
    TaskParamsV.weighttable = wt;
    MP::RunTableSlices(table, TaskParams);
    MP::RunBands(lookup, TaskParams, TaskParamsV.height);
    return 0;
}

// The frames of one table metric side by side: every frame's table in one wave, then the lookups of all
// frames in another, each task taking pieces of rows of the frames in turn. Per pixel the samples are
// those of one call per frame.
struct TableFrames
{
    HDRTableVars* vars;
    TaskFunc lookup;
};

void tableFramesRows(void* context, int frame, int y0, int y1)
{
    const TableFrames& c = *static_cast<const TableFrames*>(context);
    TaskFuncParams tp;
    tp.vars = &c.vars[frame];
    tp.ptr_c = c.vars[frame].params;
    tp.y_start = y0;
    tp.y_end = y1;
    c.lookup(tp);
}

// Returns -1 before any frame is touched if the tables cannot be allocated. The records live in
// this function and the tasks point into them, so both waves have to finish before it returns.
int runTableFrames(unsigned w, unsigned h, const MP_KernelFrame* frames, int count, TaskFunc table,
                   TaskFunc lookup)
{
    auto* tables = static_cast<unsigned short*>(MP::HDRScratch(131072ull * static_cast<unsigned>(count)));
    if (!tables)
        return -1;
    // Sized once up front, because the tasks keep pointers to the elements and a growing vector
    // would move them.
    std::vector<HDRTableVars> vars(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
    {
        setup(w, h, frames[k].src, frames[k].dst, frames[k].params);
        // Copied before the next setup overwrites the shared record; only the table pointer has to
        // be set per frame.
        vars[static_cast<size_t>(k)] = TaskParamsV;
        vars[static_cast<size_t>(k)].weighttable = tables + 65536 * static_cast<size_t>(k);
    }
    const int slices = std::max(1, MP_UI_GetIdealThreadCount());
    for (int k = 0; k < count; ++k)
    {
        TaskFuncParams tp;
        tp.vars = &vars[static_cast<size_t>(k)];
        tp.ptr_c = frames[k].params;
        for (int i = 0; i < slices; ++i)
        {
            // Neighbouring slices share their bound, so no entry is skipped or done twice: with 6
            // slices the bounds begin 0, 10922, 21845 and end at 65536. The 64-bit product cannot
            // overflow.
            tp.y_start = static_cast<int>(65536ll * i / slices);
            tp.y_end = static_cast<int>(65536ll * (i + 1) / slices);
            C_AddTask(table, tp);
        }
    }
    // The lookups read whole tables, so the tables of all frames in the batch must be finished
    // here.
    C_WaitTasks();
    TableFrames context{vars.data(), lookup};
    std::vector<int> heights(static_cast<size_t>(count), static_cast<int>(h));
    MP::RunPictureRows(tableFramesRows, &context, heights.data(), count, 32);
    return 0;
}

// Works in batches so that at most atOnce tables of 131072 bytes are needed together: 7 frames
// with atOnce 3 run as 3, 3 and 1. A failing batch ends the loop with its result, and the maps of
// earlier batches stay written. A count of 0 gives 0.
int tableFramesForm(unsigned w, unsigned h, const MP_KernelFrame* frames, int count, int atOnce,
                    TaskFunc table, TaskFunc lookup)
{
    // A step of 0 would never advance the loop.
    atOnce = std::max(1, atOnce);
    int result = 0;
    for (int k = 0; k < count && result == 0; k += atOnce)
        result = runTableFrames(w, h, frames + k, std::min(atOnce, count - k), table, lookup);
    return result;
}
} // namespace

void MP_TaskPre1_calcPixelFastHDRentropy(TaskFuncParams tp)
{
    HDR_TABLE_TASK_VARS;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float y = powf(static_cast<float>(i) * u, g);
        // Favours values near d and fades to 0 at white. With d = 0.5 and g = W = 1, black gets
        // 0.5, y = 0.25 gets 0.75 * 0.75 = 0.5625 and white 0.
        V.weighttable[i] = tableCode((1.0f - fabsf(d - y)) * g * W * fabsf(1.0f - y));
    }
}

void MP_TaskPre1_calcPixelFastHDRabsdist(TaskFuncParams tp)
{
    HDR_TABLE_TASK_VARS;
    // For d above 0 this lies beyond white, so the second factor does not reach 0 there. With d =
    // 0.5 and g = W = 1, c is 1.25 and the weights at x = 0, 0.5 and 1 are 0.5, 0.6 and 0.1.
    const float c = d / 2.0f + 1.0f;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float x = static_cast<float>(i) * u;
        V.weighttable[i] = tableCode((1.0f - fabsf(d - x)) * W * g * fabsf(c - x) / c);
    }
}

void MP_TaskPre1_calcPixelFastHDRmaxentropy(TaskFuncParams tp)
{
    HDR_TABLE_TASK_VARS;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        // The small offset keeps the base above 0 at i = 0, where the logarithm below would
        // otherwise be infinite and its product with 0 a NaN.
        const float y = powf((0.999f * static_cast<float>(i) + 0.001f) / 65535.0f, g);
        // Dividing by ln 2 makes this -y * log2(y): 0.5 at both y = 0.25 and y = 0.5, with its
        // peak of about 0.53 near y = 0.37, and falling towards 0 at both ends.
        const float t = -y * (logf(y) / 0.6931472f);
        // A NaN passes through both clamps unchanged and is stored as 1 by tableCode.
        V.weighttable[i] = tableCode(std::min(std::max((1.0f - fabsf(d - t)) * t * W, 0.0f), 1.0f));
    }
}

void MP_TaskPre1_calcPixelFastHDRdistance(TaskFuncParams tp)
{
    HDR_TABLE_TASK_VARS;
    const float b = V.bilateral;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float y = powf(static_cast<float>(i) * u, g);
        // The logarithm is 1 at y = 0.5, about 0.585 at 0.25 and 0 at black and white; a small b
        // flattens this hump into a plateau. This needs y within 0 .. 1: above 1 the logarithm
        // turns negative, and a fractional power of it is a NaN.
        const float t = powf(logf(2.0f - 2.0f * fabsf(0.5f - y)) / 0.6931472f, b);
        V.weighttable[i] = tableCode(std::min(std::max((1.0f - fabsf(d - t)) * t * W, 0.0f), 1.0f));
    }
}

void MP_Task_calcPixelFastHDRentropy(TaskFuncParams tp)
{
    lumLookup(tp);
}
void MP_Task_calcPixelFastHDRabsdist(TaskFuncParams tp)
{
    lumLookup(tp);
}
void MP_Task_calcPixelFastHDRdistance(TaskFuncParams tp)
{
    lumLookup(tp);
}
void MP_Task_calcPixelFastHDRrgbabsdist(TaskFuncParams tp)
{
    maxLookup(tp);
}
void MP_Task_calcPixelFastHDRmaxentropy(TaskFuncParams tp)
{
    maxLookup(tp);
}

int MP_calcPixelFastHDRentropy(unsigned w, unsigned h, unsigned short* src, unsigned short* dst, unsigned, unsigned,
                               MP_Params* P)
{
    return runTable(w, h, src, dst, P, MP_TaskPre1_calcPixelFastHDRentropy, MP_Task_calcPixelFastHDRentropy);
}

int MP_calcPixelFastHDRmaxentropy(unsigned w, unsigned h, unsigned short* src, unsigned short* dst, unsigned,
                                  unsigned, MP_Params* P)
{
    return runTable(w, h, src, dst, P, MP_TaskPre1_calcPixelFastHDRmaxentropy, MP_Task_calcPixelFastHDRmaxentropy);
}

int MP_calcPixelFastHDRabsdist(unsigned w, unsigned h, unsigned short* src, unsigned short* dst, unsigned, unsigned,
                               MP_Params* P)
{
    return runTable(w, h, src, dst, P, MP_TaskPre1_calcPixelFastHDRabsdist, MP_Task_calcPixelFastHDRabsdist);
}

int MP_calcPixelFastHDRrgbabsdist(unsigned w, unsigned h, unsigned short* src, unsigned short* dst, unsigned,
                                  unsigned, MP_Params* P)
{
    // Shares the table of the luminance variant; only the value used as index differs.
    return runTable(w, h, src, dst, P, MP_TaskPre1_calcPixelFastHDRabsdist, MP_Task_calcPixelFastHDRrgbabsdist);
}

int MP_calcPixelFastHDRdistance(unsigned w, unsigned h, unsigned short* src, unsigned short* dst, unsigned, unsigned,
                                MP_Params* P)
{
    return runTable(w, h, src, dst, P, MP_TaskPre1_calcPixelFastHDRdistance, MP_Task_calcPixelFastHDRdistance);
}

int MP_calcPixelFastHDRentropyFrames(unsigned w, unsigned h, const MP_KernelFrame* frames, int count,
                                     int atOnce)
{
    return tableFramesForm(w, h, frames, count, atOnce, MP_TaskPre1_calcPixelFastHDRentropy,
                           MP_Task_calcPixelFastHDRentropy);
}

int MP_calcPixelFastHDRmaxentropyFrames(unsigned w, unsigned h, const MP_KernelFrame* frames, int count,
                                        int atOnce)
{
    return tableFramesForm(w, h, frames, count, atOnce, MP_TaskPre1_calcPixelFastHDRmaxentropy,
                           MP_Task_calcPixelFastHDRmaxentropy);
}

int MP_calcPixelFastHDRabsdistFrames(unsigned w, unsigned h, const MP_KernelFrame* frames, int count,
                                     int atOnce)
{
    return tableFramesForm(w, h, frames, count, atOnce, MP_TaskPre1_calcPixelFastHDRabsdist,
                           MP_Task_calcPixelFastHDRabsdist);
}

int MP_calcPixelFastHDRrgbabsdistFrames(unsigned w, unsigned h, const MP_KernelFrame* frames, int count,
                                        int atOnce)
{
    return tableFramesForm(w, h, frames, count, atOnce, MP_TaskPre1_calcPixelFastHDRabsdist,
                           MP_Task_calcPixelFastHDRrgbabsdist);
}

int MP_calcPixelFastHDRdistanceFrames(unsigned w, unsigned h, const MP_KernelFrame* frames, int count,
                                      int atOnce)
{
    return tableFramesForm(w, h, frames, count, atOnce, MP_TaskPre1_calcPixelFastHDRdistance,
                           MP_Task_calcPixelFastHDRdistance);
}

// Colour mix: powered, luminance-weighted channel differences times the day/night factor.
void MP_TaskPre1_calcPixelFastHDRrgrbgb(TaskFuncParams tp)
{
    HDR_TABLE_TASK_VARS;
    const float b = V.bilateral;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float x = static_cast<float>(i) * u;
        // Two engine-wide tables take the place of scratch memory here: this one is indexed by the
        // colour difference, the other by the luminance.
        MP_temp_table[i] = powf(x, b);
        MP_temp2_table[i] = (1.0f - fabsf(d - powf(x, g))) * W;
    }
}

void MP_Task_calcPixelFastHDRrgrbgb(TaskFuncParams tp)
{
    const HDRTableVars& V = *static_cast<HDRTableVars*>(tp.vars);
    // The scale of 16384 is undone by the shift by 14 in the mix.
    const MP_HDRlumK k = MP_HDRlumWeights(V.params, 16384.0f);
    for (size_t i = static_cast<size_t>(tp.y_start) * V.width, e = static_cast<size_t>(tp.y_end) * V.width; i < e;
         ++i)
    {
        const unsigned short* p = V.src + 3 * i;
        const uint32_t R = p[0], G = p[1], B = p[2];
        // The larger value comes first in each subtraction, since an unsigned difference below 0
        // would wrap.
        const uint32_t rb = R > B ? R - B : B - R, rg = R > G ? R - G : G - R, gb = G > B ? G - B : B - G;
        // Each difference is weighted by the channel missing from its pair. A pure red of 65535
        // gives 65535 * (k.g + k.b) / 16384, while a grey pixel gives 0 and so a zero colour
        // factor. The limit keeps the index inside the table.
        const uint32_t mix = std::min<uint32_t>((rb * k.g + rg * k.b + gb * k.r) >> 14, 65535u);
        const float wgt = MP_temp_table[mix] * MP_temp2_table[MP_HDRlum(k, p)];
        V.dst[i] = MP_HDRencode(wgt);
    }
}

// Allocates nothing itself and returns 0. Both tables must be filled before the bands start, and a
// second run must not refill them meanwhile.
int MP_calcPixelFastHDRrgrbgb(unsigned w, unsigned h, unsigned short* src, unsigned short* dst, unsigned, unsigned,
                              MP_Params* P)
{
    setup(w, h, src, dst, P);
    MP::RunTableSlices(MP_TaskPre1_calcPixelFastHDRrgrbgb, TaskParams);
    MP::RunBands(MP_Task_calcPixelFastHDRrgrbgb, TaskParams, TaskParamsV.height);
    return 0;
}

// The constant weight: one code for every pixel; the source is not read.
void MP_Task_calcPixelHDRaverage(TaskFuncParams tp)
{
    const HDRTableVars& V = *static_cast<HDRTableVars*>(tp.vars);
    std::fill(V.dst + static_cast<size_t>(tp.y_start) * V.width, V.dst + static_cast<size_t>(tp.y_end) * V.width,
              V.constweight);
}

int MP_calcPixelHDRaverage(unsigned w, unsigned h, unsigned short* src, unsigned short* dst, unsigned, unsigned,
                           MP_Params* P)
{
    setup(w, h, src, dst, P);
    float e = P->p[2][0];
    // A NaN would survive the limits below, and converting it to int is undefined.
    if (std::isnan(e))
        e = 0.0f;
    e = std::min(std::max(e, 0.0f), 1.0f);
    // Has to follow setup and precede the bands, which read the code from the shared record.
    TaskParamsV.constweight = static_cast<unsigned short>(static_cast<int>(e * MP_HDR_MUL + MP_HDR_ADD));
    MP::RunBands(MP_Task_calcPixelHDRaverage, TaskParams, TaskParamsV.height);
    return 0;
}
