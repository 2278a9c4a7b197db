// Multiscale Retinex with colour restoration, per channel or against the luminance, smoothed with the
// third-order recursive Gaussian (forward and backward passes along rows, then columns).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "MP_calc.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"
#include "load/MP_stage.h"
#include "tm/MP_calc_tm.h"

// Builds a Retinex image from a 16-bit RGB picture and mixes it back into that picture with a
// weight looked up by pixel brightness. The kernel fills the weight table, the core smooths a
// working plane at several scales and sums the logarithms, and two further stages turn those sums
// into colour and then into 16-bit samples. Stages run as slices that must finish before the next
// one starts, because each reads what the last one wrote. Parameters travel through the file-wide
// TaskParams and TaskParamsV, so two calls must not overlap.
float RetinexScales[16];

namespace
{
// Settings that the slices of a stage read through tp.vars. The core rewrites them between stages,
// which is sound only because runSlices waits for its tasks before returning.
struct RXVars
{
    int width;
    int height;
    int channels;
    int lineLength;
    int sampleStep;
    int lineStride;
    int channel;
    float invScales;
    float windowMin;
    float windowRange;
    float masking;
    MP_RX_Coefs coefs;
    unsigned short* src;
    unsigned short* dst;
    unsigned short* retinex;
    float* sum;
    float* in;
    float* smooth;
    unsigned short* colmap;
    float** lines; // two per slice
    bool luminance;
    float lumr, lumg, lumb;
};

TaskFuncParams TaskParams;
RXVars TaskParamsV;

constexpr float kInv = MP_TM_INV65535;

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Slices of the core: slice i of E covers [i * N / E, (i + 1) * N / E).
void runSlices(TaskFunc f, long long items, int E)
{
    // With 10 items and 4 slices the ranges are 0-2, 2-5, 5-7 and 7-10, ends excluded. With 3
    // items slice 0 is empty and is skipped, but the others keep their own index, so no two
    // running slices share line buffers.
    for (int i = 0; i < E; ++i)
    {
        const long long a = static_cast<long long>(i) * items / E;
        const long long b = (i == E - 1) ? items : static_cast<long long>(i + 1) * items / E;
        if (b <= a)
            continue;
        TaskParams.y_start = static_cast<int>(a);
        TaskParams.y_end = static_cast<int>(b);
        TaskParams.slice_index = i;
        C_AddTask(f, TaskParams);
    }
    // The wait makes the stages safe to chain: the column pass, for instance, needs the output of
    // the whole row pass.
    C_WaitTasks();
}

void post(int category, float value)
{
    C_AddMessage(category, value);
}
} // namespace

// Turns sigma into the weights of the recursive filter by way of an intermediate q. The square
// root is reached only for sigma below 2.5, where its argument stays above 0.32. A sigma below
// 0.5, or NaN, fails both tests and takes the fixed set.
void MP_RX_compute_coefs3(MP_RX_Coefs* c, float sigma)
{
    float q = 0.0f;
    bool fixed = false;
    if (sigma >= 2.5f)
        q = 0.98711f * sigma - 0.96330f;
    else if (sigma >= 0.5f)
        q = 3.97156f - 4.14554f * static_cast<float>(std::sqrt(1.0 - 0.26891 * static_cast<double>(sigma)));
    else
        fixed = true;
    if (fixed)
    {
        // These values match q of about 0.1148, which the middle formula yields at sigma 0.5, so
        // smaller sigmas smooth just as 0.5 does.
        c->b0 = 1.8782136f;
        c->b1 = 0.3200514f;
        c->b2 = -0.020726161f;
        c->b3 = 0.0006382844f;
    }
    else
    {
        const float q2 = q * q;
        const float q3 = q * q * q;
        c->b0 = 1.57825f + 2.44413f * q + 1.4281f * q2 + 0.422205f * q3;
        c->b1 = 2.44413f * q + 2.85619f * q2 + 1.26661f * q3;
        c->b2 = -(1.4281f * q2 + 1.26661f * q3);
        c->b3 = 0.422205f * q3;
    }
    // B is what the three feedback weights leave over, so the gain for a constant line is 1 and
    // smoothing does not shift the overall brightness.
    c->B = 1.0f - (c->b1 + c->b2 + c->b3) / c->b0;
}

// Filters one line of n samples lying step apart. Both fw and bw need n + 3 floats, and n must be
// at least 1 because in[0] is read at once. The output is written after the last read of the
// input, so in and out may be the same line.
static void gaussLine(const float* in, float* out, int n, int step, const MP_RX_Coefs* c, float* fw, float* bw)
{
    const float B = c->B, b1 = c->b1, b2 = c->b2, b3 = c->b3;
    const float ib0 = 1.0f / c->b0;
    // forward: fw[3 + j] = w[j], three copies of x[0] in front
    const float x0 = in[0];
    // Repeating the first sample acts as if the line had been constant before it began. Since the
    // filter has unit gain, a flat line starts settled instead of fading in from zero.
    fw[0] = fw[1] = fw[2] = x0;
    for (int j = 0; j < n; ++j)
    {
        const int k = j + 3;
        // The index is widened before the multiplication because a column step equals the image
        // width, and the product can pass the int range on large pictures.
        fw[k] = B * in[static_cast<long long>(j) * step] + (b1 * fw[k - 1] + b2 * fw[k - 2] + b3 * fw[k - 3]) * ib0;
    }
    // backward: bw[j] = y[j], three copies of w[n - 1] behind
    const float wl = fw[n + 2];
    bw[n] = bw[n + 1] = bw[n + 2] = wl;
    // Running backwards over the forward result cancels the shift that a one-way recursive filter
    // causes, which leaves a symmetric blur.
    for (int j = n - 1; j >= 0; --j)
        bw[j] = B * fw[j + 3] + (b1 * bw[j + 1] + b2 * bw[j + 2] + b3 * bw[j + 3]) * ib0;
    for (int j = 0; j < n; ++j)
        out[static_cast<long long>(j) * step] = bw[j];
}

void MP_RX_gausssmooth(const float* in, float* out, int n, int step, const MP_RX_Coefs* c, float* w)
{
    if (n <= 0)
        return;
    // The work buffer w must hold 2 * (n + 3) floats: the forward pass takes the first n + 3 and
    // the backward pass the rest.
    gaussLine(in, out, n, step, c, w, w + n + 3);
}

static void MP_RX_gausssmooth_hor(const float* in, float* out, int n, const MP_RX_Coefs* c, float* fw, float* bw)
{
    gaussLine(in, out, n, 1, c, fw, bw);
}

// Spaces the scales by the square of k / nscales, so small scales lie closer together. Two scales
// with a largest value of 250 give 0.25 * 125 + 2 = 33.25 and 125 + 2 = 127. The added 2 keeps
// every sigma clear of the fixed coefficient set.
void MP_RX_retinex_scales_distribution(float* scales, int nscales, int largestScale)
{
    for (int k = 1; k <= nscales; ++k)
    {
        const float t = static_cast<float>(k) / static_cast<float>(nscales);
        scales[k - 1] = t * t * (static_cast<float>(largestScale) * 0.5f) + 2.0f;
    }
}

// ---- tasks ----

static void MP_RX_task_preparebuffer(TaskFuncParams tp)
{
    const RXVars& v = *static_cast<const RXVars*>(tp.vars);
    // Dividing by 256 and adding 1 puts the plane between 1 and about 257, so the logarithms taken
    // later start at 0 and never meet log(0).
    for (long long i = tp.y_start; i < tp.y_end; ++i)
        v.in[i] = static_cast<float>(v.src[3 * i + v.channel]) / 256.0f + 1.0f;
}

static void MP_RXlum_task_preparebuffer(TaskFuncParams tp)
{
    const RXVars& v = *static_cast<const RXVars*>(tp.vars);
    const long long w = v.width;
    // The colour map is filled by the kernel under the same mode test. Without it the fixed
    // weights lumr, lumg and lumb apply to the whole picture.
    const bool adaptive = MP_UI_GetAdaptiveLumPerPixelMode() > 0 && v.colmap;
    for (long long y = tp.y_start; y < tp.y_end; ++y)
    {
        for (long long x = 0; x < w; ++x)
        {
            const long long i = y * w + x;
            const float R = v.src[3 * i], G = v.src[3 * i + 1], B = v.src[3 * i + 2];
            float l;
            // Weights that add up to 32767 act as a weighted mean, so the result stays on the
            // 16-bit scale of the samples.
            if (adaptive)
                l = (R * static_cast<float>(v.colmap[3 * i]) + G * static_cast<float>(v.colmap[3 * i + 1]) +
                     B * static_cast<float>(v.colmap[3 * i + 2])) /
                    32767.0f;
            else
                l = R * v.lumr + G * v.lumg + B * v.lumb;
            v.in[i] = l / 256.0f + 1.0f;
        }
    }
}

static void MP_RX_task_gausssmooth(TaskFuncParams tp)
{
    const RXVars& v = *static_cast<const RXVars*>(tp.vars);
    // Two private line buffers per slice, chosen by slice index, let slices filter at the same
    // time without overwriting each other's recursion state.
    float* fw = v.lines[2 * tp.slice_index];
    float* bw = v.lines[2 * tp.slice_index + 1];
    const float* from = static_cast<const float*>(tp.ptr_a);
    float* to = static_cast<float*>(tp.ptr_b);
    for (long long l = tp.y_start; l < tp.y_end; ++l)
    {
        // lineStride leads from one line to the next and sampleStep from one sample to the next.
        // For rows they are width and 1, for columns 1 and width, so a single task serves both
        // directions.
        const long long off = l * v.lineStride;
        if (v.sampleStep == 1)
            MP_RX_gausssmooth_hor(from + off, to + off, v.lineLength, &v.coefs, fw, bw);
        else
            gaussLine(from + off, to + off, v.lineLength, v.sampleStep, &v.coefs, fw, bw);
    }
}

static void MP_RX_task_sumfirst(TaskFuncParams tp)
{
    const RXVars& v = *static_cast<const RXVars*>(tp.vars);
    // The first scale assigns instead of adding, which is why the sum buffer needs no clearing
    // beforehand.
    for (long long i = tp.y_start; i < tp.y_end; ++i)
        v.sum[3 * i + v.channel] = std::log(v.in[i]);
}

static void MP_RX_task_sum(TaskFuncParams tp)
{
    const RXVars& v = *static_cast<const RXVars*>(tp.vars);
    for (long long i = tp.y_start; i < tp.y_end; ++i)
        v.sum[3 * i + v.channel] += std::log(v.in[i]);
}

static void MP_RXlum_task_sumfirst(TaskFuncParams tp)
{
    const RXVars& v = *static_cast<const RXVars*>(tp.vars);
    // The luminance variant has one sum per pixel and parks it in the third slot of the triple.
    // The saturate step later spreads it over the three channels.
    for (long long i = tp.y_start; i < tp.y_end; ++i)
        v.sum[3 * i + 2] = std::log(v.in[i]);
}

static void MP_RXlum_task_sum(TaskFuncParams tp)
{
    const RXVars& v = *static_cast<const RXVars*>(tp.vars);
    for (long long i = tp.y_start; i < tp.y_end; ++i)
        v.sum[3 * i + 2] += std::log(v.in[i]);
}

// Multiplies a colour term, the channel's share of the pixel total, by a detail term, the log of
// the sample minus the mean log of its surroundings. In a flat grey area of 25600 the colour term
// is ln(128 / 3) = 3.753 and the detail term 10.150 - 4.615 = 5.535, giving about 20.8. That is
// close to the 20 on which the output window is centred.
static void MP_RX_task_saturate(TaskFuncParams tp)
{
    const RXVars& v = *static_cast<const RXVars*>(tp.vars);
    for (long long i = tp.y_start; i < tp.y_end; ++i)
    {
        const unsigned short* s = v.src + 3 * i;
        const float L = std::log(static_cast<float>(s[0] + s[1] + s[2] + 3));
        for (int c = 0; c < 3; ++c)
        {
            const float x = static_cast<float>(s[c] + 1);
            v.sum[3 * i + c] = (std::log(128.0f * x) - L) * (std::log(x) - v.invScales * v.sum[3 * i + c]);
        }
    }
}

static void MP_RXlum_task_saturate(TaskFuncParams tp)
{
    const RXVars& v = *static_cast<const RXVars*>(tp.vars);
    for (long long i = tp.y_start; i < tp.y_end; ++i)
    {
        const unsigned short* s = v.src + 3 * i;
        const float L = std::log(static_cast<float>(s[0] + s[1] + s[2] + 3));
        // Read before the loop because slot 2 doubles as the place for the third channel's result.
        const float lumSum = v.sum[3 * i + 2];
        for (int c = 0; c < 3; ++c)
        {
            // Samples from 0 to 6 are lifted to the level of 7, so near-black pixels do not push
            // the logarithm towards 0.
            const float x = (s[c] + 1 <= 7) ? 8.0f : static_cast<float>(s[c] + 1);
            v.sum[3 * i + c] = (std::log(128.0f * x) - L) * (std::log(x) - v.invScales * lumSum);
        }
    }
}

static void MP_RX_task_finalize(TaskFuncParams tp)
{
    const RXVars& v = *static_cast<const RXVars*>(tp.vars);
    // Stretches the window linearly over 0 to 65535. With a minimum of 17 and a range of 6, a
    // value of 20.8 lands near 41500. Here the slice counts single samples, not pixels or rows.
    const float k = 65535.0f / v.windowRange;
    for (long long i = tp.y_start; i < tp.y_end; ++i)
    {
        const float u = k * (v.sum[i] - v.windowMin);
        unsigned short o;
        if (u > 65535.0f)
            o = 65535;
        else if (u > 0.0f)
            o = static_cast<unsigned short>(static_cast<int>(u));
        else
            o = 0; // also NaN
        v.retinex[i] = o;
    }
}

static void MP_TaskPre1_calcPixelRetinex(TaskFuncParams tp)
{
    const RXVars& v = *static_cast<const RXVars*>(tp.vars);
    // The spline takes the even entries of p[5] first and then the odd ones. The slice bounds are
    // table indices here, not rows.
    const float* c = static_cast<const MP_Params*>(tp.ptr_c)->p[5];
    MP_cubicSplineTable(tp.y_start, tp.y_end, MP_temp2_table, c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5],
                        c[7], c[9], c[11]);
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp2_table[i] *= v.masking;
}

static void MP_Task_calcPixelRetinex_Reduced(TaskFuncParams tp)
{
    const RXVars& v = *static_cast<const RXVars*>(tp.vars);
    const long long w = v.width;
    for (long long y = tp.y_start; y < tp.y_end; ++y)
    {
        for (long long x = 0; x < w; ++x)
        {
            const long long i = (y * w + x) * 3;
            const unsigned short* s = v.src + i;
            const unsigned short* rx = v.retinex + i;
            // The brightness index is the plain mean of the three samples. Full white gives 196605
            // * 0.33333, about 65534, so the index stays inside the table.
            const float m = MP_temp2_table[static_cast<unsigned short>(
                static_cast<int>(static_cast<float>(s[0] + s[1] + s[2]) * 0.33333f))];
            const float u = 1.0f - m;
            // A weight of 0 keeps the source and 1 takes the Retinex sample: 10000 and 30000 at
            // 0.25 give 15000. The casts do not clamp, so the weight is expected to lie between 0
            // and 1. The three results are ready before the first write, which lets dst be the
            // same image as src.
            const float o0 = static_cast<float>(s[0]) * u + static_cast<float>(rx[0]) * m;
            const float o1 = static_cast<float>(s[1]) * u + static_cast<float>(rx[1]) * m;
            const float o2 = static_cast<float>(s[2]) * u + static_cast<float>(rx[2]) * m;
            unsigned short* d = v.dst + i;
            d[0] = static_cast<unsigned short>(static_cast<int>(o0));
            d[1] = static_cast<unsigned short>(static_cast<int>(o1));
            d[2] = static_cast<unsigned short>(static_cast<int>(o2));
        }
    }
}

// ---- core ----

namespace
{
int clampScales(int n)
{
    return std::clamp(n, 1, 16);
}

int sliceCount()
{
    // The upper bound of 32 goes with the 64 line pointers in the core, two per slice. Raising one
    // requires raising the other.
    return std::clamp(MP_UI_GetIdealThreadCount(), 1, 32);
}

// One core for both kernels; luminance selects the luminance surround.
int retinexCore(unsigned short* src, unsigned short* out, int width, int height, int scales, int largest,
                float dynamic, float progressStart, float progressDelta, int category, bool luminance,
                const MP_Params* params, unsigned short* colmap)
{
    const bool timing = !luminance;
    scales = clampScales(scales);
    const int E = sliceCount();
    const long long pixels = static_cast<long long>(width) * height;

    // The sum buffer comes from TMScratch and is not released here, whereas the three TMAlloc
    // blocks are freed by freeAll on both ways out.
    float* sum = static_cast<float*>(MP::TMScratch(static_cast<unsigned long long>(pixels) * 3 * 4));
    float* in = static_cast<float*>(MP::TMAlloc(static_cast<size_t>(pixels) * 4, MP::TMBuffer::RetinexPlanes));
    float* smooth = static_cast<float*>(MP::TMAlloc(static_cast<size_t>(pixels) * 4, MP::TMBuffer::RetinexPlanes));
    // Lines run in both directions, so a buffer must hold the longer side plus the three padding
    // samples.
    const size_t lineFloats = static_cast<size_t>(std::max(width + 3, height + 3));
    float* lineBlock =
        static_cast<float*>(MP::TMAlloc(lineFloats * sizeof(float) * 2 * E, MP::TMBuffer::RetinexLines));
    float* lines[64];
    const bool ok = sum && in && smooth && lineBlock;

    double t0 = nowMs();
    auto freeAll = [&]() {
        const double f0 = nowMs();
        std::free(in);
        std::free(smooth);
        std::free(lineBlock);
        if (timing)
            std::printf("FreeMem: %f ms \r\n", nowMs() - f0);
    };
    // Returns before the output image or the shared settings are touched, and the caller can still
    // fall back on the source.
    if (!ok)
    {
        freeAll();
        return -1;
    }
    if (timing)
    {
        const double t1 = nowMs();
        std::printf("memset: %f ms \r\n", t1 - t0);
    }
    for (int i = 0; i < 2 * E; ++i)
        lines[i] = lineBlock + lineFloats * i;

    MP_RX_retinex_scales_distribution(RetinexScales, scales, largest);

    RXVars& v = TaskParamsV;
    v.width = width;
    v.height = height;
    v.channels = 3;
    v.src = src;
    v.retinex = out;
    v.sum = sum;
    v.in = in;
    v.smooth = smooth;
    v.colmap = colmap;
    v.lines = lines;
    v.luminance = luminance;
    // The per-channel variant passes no parameters. The zeros do no harm there, as only the
    // luminance preparation reads these weights.
    v.lumr = params ? params->lumr : 0.0f;
    v.lumg = params ? params->lumg : 0.0f;
    v.lumb = params ? params->lumb : 0.0f;
    v.invScales = 1.0f / static_cast<float>(scales);
    TaskParams.vars = &v;

    // One pass per colour channel, or a single one for the luminance, each starting from a freshly
    // prepared plane.
    const int passes = luminance ? 1 : 3;
    int done = 0;
    t0 = nowMs();
    for (int pass = 0; pass < passes; ++pass)
    {
        v.channel = pass;
        if (luminance)
            runSlices(MP_RXlum_task_preparebuffer, height, E);
        else
            runSlices(MP_RX_task_preparebuffer, pixels, E);
        // The plane is not reloaded between scales, so a scale blurs the result of the one before.
        // Sigmas of 33.25 and 127 thus add up in squares to about 131 at the second step.
        for (int k = 1; k <= scales; ++k)
        {
            MP_RX_compute_coefs3(&v.coefs, RetinexScales[k - 1]);
            // rows: input plane -> smoothing plane
            v.lineLength = width;
            v.sampleStep = 1;
            v.lineStride = width;
            TaskParams.ptr_a = in;
            TaskParams.ptr_b = smooth;
            runSlices(MP_RX_task_gausssmooth, height, E);
            // columns: smoothing plane -> input plane
            v.lineLength = height;
            v.sampleStep = width;
            v.lineStride = 1;
            TaskParams.ptr_a = smooth;
            TaskParams.ptr_b = in;
            runSlices(MP_RX_task_gausssmooth, width, E);
            if (luminance)
                runSlices(k == 1 ? MP_RXlum_task_sumfirst : MP_RXlum_task_sum, pixels, E);
            else
                runSlices(k == 1 ? MP_RX_task_sumfirst : MP_RX_task_sum, pixels, E);
            ++done;
            // Smoothing accounts for the first 70 percent of the progress share, split evenly: 5
            // scales in 3 passes make 15 steps.
            post(category, progressStart + static_cast<float>(done) * 0.7f * progressDelta /
                                               static_cast<float>(scales * passes));
        }
    }
    if (timing)
        std::printf("Smooth&Sum: %f ms \r\n", nowMs() - t0);
    post(category, progressStart + 0.7f * progressDelta);

    t0 = nowMs();
    runSlices(luminance ? MP_RXlum_task_saturate : MP_RX_task_saturate, pixels, E);
    if (timing)
        std::printf("Saturate: %f ms \r\n", nowMs() - t0);
    post(category, progressStart + 0.8f * progressDelta);

    t0 = nowMs();
    // The window reaches 3 * dynamic to either side of 20, so a dynamic of 1 covers 17 to 23 and a
    // larger one gives less contrast.
    v.windowMin = 20.0f - 3.0f * dynamic;
    v.windowRange = 6.0f * dynamic;
    // A dynamic of 0 would otherwise lead to a division by zero in the finalize step.
    if (v.windowRange == 0.0f)
        v.windowRange = 1.0f;
    if (timing)
        std::printf("Variance: %f ms \r\n", nowMs() - t0);
    t0 = nowMs();
    runSlices(MP_RX_task_finalize, pixels * 3, E);
    if (timing)
        std::printf("Finalize: %f ms \r\n", nowMs() - t0);
    post(category, progressStart + 0.9f * progressDelta);

    freeAll();
    return 0;
}

int largestScaleChannel(int width, int height)
{
    // A twentieth of the longer side, held between 20 and 250: 4000 pixels give 200, while 6000
    // would give 300 and stop at 250.
    return std::clamp(std::max(width, height) / 20, 20, 250);
}

int largestScaleLum(int width, int height, float scaleFactor)
{
    const float m = static_cast<float>(std::max(width, height)) * scaleFactor / 20.0f;
    // The negated test also sends NaN to 20, and the next one catches huge values, so the final
    // cast sees only numbers that fit an int.
    if (!(m > 20.0f))
        return 20;
    if (m >= 250.0f)
        return 250;
    return static_cast<int>(m);
}

// A scale slider from a preset: not finite or negative counts as 0.
float scaleSlider(float v)
{
    return (std::isfinite(v) && v > 0.0f) ? v : 0.0f;
}

int scaleCount(float p0)
{
    // A slider of 0 gives 1 scale, 1 gives 5, and 3.75 or more gives 16. The comparison is made in
    // float because a huge slider value could not be converted to int.
    const float n = 4.0f * p0 + 1.0f;
    return n >= 16.0f ? 16 : clampScales(static_cast<int>(n));
}
} // namespace

int MP_MultiscaleRetinex(unsigned short* src, unsigned short* out, int width, int height, int channels, int scales,
                         float dynamic, float progressStart, float progressDelta, int category)
{
    (void)channels;
    return retinexCore(src, out, width, height, scales, largestScaleChannel(width, height), dynamic, progressStart,
                       progressDelta, category, false, nullptr, nullptr);
}

int MP_MultiscaleLumRetinex(unsigned short* src, unsigned short* out, int width, int height, int channels,
                            int scales, float scaleFactor, float dynamic, float progressStart, float progressDelta,
                            int category, MP_Params* params, unsigned short* colmap)
{
    (void)channels;
    return retinexCore(src, out, width, height, scales, largestScaleLum(width, height, scaleFactor), dynamic,
                       progressStart, progressDelta, category, true, params, colmap);
}

// ---- kernels ----

static int retinexKernel(bool luminance, unsigned int uwidth, unsigned int uheight, unsigned short* src,
                         unsigned short* dst, unsigned int srcPixelBytes, unsigned int dstPixelBytes, MP_Params* P)
{
    // Order matters in this kernel: weight table first, then the Retinex image, then the mix that
    // needs both. MP_temp2_table must therefore stay untouched while the core runs.
    const int width = static_cast<int>(uwidth);
    const int height = static_cast<int>(uheight);
    if (!src || !dst || !P)
        return -1;
    const MP::ProgressContext pc = MP::TMProgress();
    if (width <= 0 || height <= 0)
        return 0;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // three samples a pixel are written whatever the caller says
    const size_t outBytes = std::max<size_t>(dstPixelBytes, 6);

    auto* retinex = static_cast<unsigned short*>(MP::TMAlloc(pixels * outBytes, MP::TMBuffer::RetinexImage));
    unsigned short* colmap = nullptr;
    if (luminance)
        colmap = static_cast<unsigned short*>(MP::TMAlloc(pixels * 6, MP::TMBuffer::ColourMap));
    if (!retinex || (luminance && !colmap))
    {
        // Progress is brought to its end on failure too. Either pointer may be null at this point,
        // which free accepts.
        post(pc.category, pc.start + pc.delta);
        std::free(retinex);
        std::free(colmap);
        return -1;
    }

    const float p0 = scaleSlider(P->p[0][0]);
    const float p1 = std::min(1.0f, scaleSlider(P->p[1][0]));
    const float p2 = P->p[2][0];
    // Has to run before the core, whose luminance preparation reads the map.
    if (luminance && MP_UI_GetAdaptiveLumPerPixelMode() > 0)
        MP_calcTMcalcColmap(src, colmap, width, height, static_cast<int>(srcPixelBytes),
                            static_cast<int>(dstPixelBytes), 0.25f);

    RXVars& v = TaskParamsV;
    // Must be set before the table is built, since the table task multiplies by it. The power
    // lifts middle settings: 0.5 becomes about 0.57.
    v.masking = luminance ? std::pow(p1, 0.8f) : p1;
    TaskParams.ptr_c = P;
    TaskParams.vars = &v;
    MP::RunTableSlices(MP_TaskPre1_calcPixelRetinex, TaskParams);

    int rc;
    if (luminance)
    {
        // The factor runs from 0.25 at slider 0 to 2 at slider 1. A picture 4000 pixels wide then
        // has a largest scale of 50 or, capped, 250.
        const float scaleFactor = 1.75f * std::pow(p0, 1.5f) + 0.25f;
        rc = MP_MultiscaleLumRetinex(src, retinex, width, height, 3, 2, scaleFactor, 1.25f + 2.25f * p2, pc.start,
                                     pc.delta, pc.category, P, colmap);
    }
    else
    {
        rc = MP_MultiscaleRetinex(src, retinex, width, height, 3, scaleCount(p0), 1.0f + 1.5f * p2, pc.start,
                                  pc.delta, pc.category);
    }

    if (rc != 0)
    {
        // The core had no working memory: the Retinex image was never filled.
        if (dst != src)
            std::memcpy(dst, src, pixels * 6);
        post(pc.category, pc.start + pc.delta);
        std::free(retinex);
        std::free(colmap);
        return -1;
    }

    v.width = width;
    v.height = height;
    v.src = src;
    v.dst = dst;
    v.retinex = retinex;
    TaskParams.ptr_c = P;
    TaskParams.vars = &v;
    MP_calcTMrowbands(MP_Task_calcPixelRetinex_Reduced, TaskParams, height, false);

    post(pc.category, pc.start + pc.delta);
    std::free(retinex);
    std::free(colmap);
    return 0;
}

int MP_calcPixelRetinex(unsigned int width, unsigned int height, unsigned short* src, unsigned short* dst,
                        unsigned int srcPixelBytes, unsigned int dstPixelBytes, MP_Params* params)
{
    return retinexKernel(false, width, height, src, dst, srcPixelBytes, dstPixelBytes, params);
}

int MP_calcPixelLumRetinex(unsigned int width, unsigned int height, unsigned short* src, unsigned short* dst,
                           unsigned int srcPixelBytes, unsigned int dstPixelBytes, MP_Params* params)
{
    return retinexKernel(true, width, height, src, dst, srcPixelBytes, dstPixelBytes, params);
}
