// Automatic value estimators.
#include "hdr/MP_estimate.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "sampling/MP_zoom.h"
#include "runtime/kernelthreads.h"

// Reduces a picture of tightly packed rows, three 16-bit samples per pixel, to single floats built
// from sums of mask responses or sampled pixels on a regular grid. The direct noise estimates walk
// the picture through GridNoiseSum, and Scaled turns a sum into a value by dividing by a window
// count. The pooled estimate instead publishes its inputs in TaskParamsV, clears s_varianceTotal,
// lets row slices add to it and scales the total afterwards, holding the engine lock throughout.
// VarianceSum keeps the weighted sum of the latest pooled run. A null picture yields 0.
float VarianceSum = 0.0f;

namespace
{
// Multiplies a three-channel sum, as in the colour estimate, where the product is the level that
// each single channel is compared with.
const float c3 = MP_EST_C3;
const float k65535 = MP_EST_K65535;
const float kSigma = MP_EST_KSIGMA;

// The mask family's integer masks, top row first.
const int kMask3[9] = {1, -2, 1, -2, 4, -2, 1, -2, 1};
// The weights add up to 8 - 8 = 0, so a flat area gives no response and only local differences
// count.
const int kLaplace3[9] = {-1, -1, -1, -1, 8, -1, -1, -1, -1};
// Single rows need not cancel, but the whole mask does: the row sums are 0, -2, 4, -2, 0. Any edit
// must keep the total at 0, or plain brightness would leak into the estimate.
const int kMask5[25] = {0,  -1, 2,  -1, 0,  -1, 2,  -4, 2,  -1, 2,  -4, 8,
                        -4, 2,  -1, 2,  -4, 2,  -1, 0,  -1, 2,  -1, 0};
const int kMask7[49] = {0,  0, 1,  -2, 1,  0,  0,  0,  1,  -2, 4,  -2, 1,  0, 1,  -2, 4,
                        -8, 4, -2, 1,  -2, 4,  -8, 12, -8, 4,  -2, 1,  -2, 4, -8, 4,  -2,
                        1,  0, 1,  -2, 4,  -2, 1,  0,  0,  0,  1,  -2, 1,  0, 0};

// Both conditions must hold: kernel output is switched on and the animation mode is not 1.
bool LogOn()
{
    return MP::KernelOutput() != 0 && MP_UI_GetAnimMode() != 1;
}

inline int32_t ChannelSum(const uint16_t* p)
{
    return static_cast<int32_t>(p[0]) + p[1] + p[2];
}

// Integer response of an m x m mask whose top-left corner is (row, col).
template <int M> inline int32_t Response(const uint16_t* image, int width, int row, int col, const int* mask)
{
    // 32 bits are enough: the 7 x 7 mask has the largest sum of absolute weights, 112, and a
    // channel sum is at most 196605, so the response stays within about 22 million.
    int32_t r = 0;
    for (int dy = 0; dy < M; ++dy)
    {
        // The offset is computed in 64 bits because sample counts outgrow int: 30000 x 30000
        // pixels are 2.7 billion samples.
        const uint16_t* p = image + (static_cast<int64_t>(row + dy) * width + col) * 3;
        for (int dx = 0; dx < M; ++dx)
            r += mask[dy * M + dx] * ChannelSum(p + dx * 3);
    }
    return r;
}

// The 3 x 3 noise mask written out: 1 -2 1 / -2 4 -2 / 1 -2 1 is the outer product of (1 -2 1).
inline int32_t Noise3(const uint16_t* image, int width, int row, int col)
{
    const int64_t w3 = static_cast<int64_t>(width) * 3;
    const uint16_t* a = image + (static_cast<int64_t>(row) * width + col) * 3;
    const uint16_t* b = a + w3;
    const uint16_t* c = b + w3;
    const int32_t ra = ChannelSum(a) - 2 * ChannelSum(a + 3) + ChannelSum(a + 6);
    const int32_t rb = ChannelSum(b) - 2 * ChannelSum(b + 3) + ChannelSum(b + 6);
    const int32_t rc = ChannelSum(c) - 2 * ChannelSum(c + 3) + ChannelSum(c + 6);
    return ra - 2 * rb + rc;
}

// The 3 x 3 noise mask is separable: the vertical (1 -2 1) of every sample of the three rows from
// top (a contiguous pass), summed over each pixel's channels, then the horizontal (1 -2 1) over three
// neighbouring columns. v holds 4 x width entries: the column values first, the samples after them.
void VerticalNoise(const uint16_t* image, int width, int top, int32_t* v)
{
    const int64_t n = static_cast<int64_t>(width) * 3;
    const uint16_t* a = image + static_cast<int64_t>(top) * n;
    const uint16_t* b = a + n;
    const uint16_t* c = b + n;
    // The samples go behind the first width entries, so writing the column values in the second
    // loop never overwrites a sample still to be read.
    int32_t* t = v + width;
    for (int64_t i = 0; i < n; ++i)
        t[i] = static_cast<int32_t>(a[i]) - 2 * static_cast<int32_t>(b[i]) + static_cast<int32_t>(c[i]);
    for (int x = 0; x < width; ++x)
        v[x] = t[3 * x] + t[3 * x + 1] + t[3 * x + 2];
}

// Σ |3 x 3 noise mask| of the windows with top-left corners (top, 0), (top, step), ... inside the
// image, in column order. The separable form pays off while the windows cover every column.
template <typename Add>
void NoiseRow(const uint16_t* image, int width, int top, int step, int32_t* v, Add add)
{
    // A null v, left by a failed allocation, is no error: the window-by-window branch yields the
    // same integers in the same order, only more slowly. Above step 3 some columns belong to no
    // window, so filtering whole rows would be wasted work.
    if (v && step <= 3)
    {
        VerticalNoise(image, width, top, v);
        for (int col = 0; col <= width - 3; col += step)
            add(std::abs(v[col] - 2 * v[col + 1] + v[col + 2]), col);
    }
    else
    {
        for (int col = 0; col <= width - 3; col += step)
            add(std::abs(Noise3(image, width, top, col)), col);
    }
}

// Σ |3 x 3 noise mask| over the windows whose top-left corners run over the step grid.
float GridNoiseSum(int width, int height, const uint16_t* image, int step, int64_t* windows = nullptr,
                   float* centreSum = nullptr)
{
    // A float stops holding every integer above 16777216, so the additions round and their order
    // affects the result. Keep them row by row and left to right if values must stay reproducible.
    float total = 0.0f;
    float centres = 0.0f;
    int64_t n = 0;
    std::unique_ptr<int32_t[]> v(new (std::nothrow) int32_t[4 * static_cast<size_t>(std::max(width, 1))]);
    for (int row = 0; row <= height - 3; row += step)
    {
        // The window starts at row, so its centre lies one row down and, in the callback, one
        // column to the right.
        const uint16_t* centreRow = image + static_cast<int64_t>(row + 1) * width * 3;
        NoiseRow(image, width, row, step, v.get(),
                 [&](int32_t r, int col)
                 {
                     total += static_cast<float>(r);
                     if (centreSum)
                         centres += static_cast<float>(ChannelSum(centreRow + (col + 1) * 3));
                     ++n;
                 });
    }
    if (windows)
        *windows = n;
    if (centreSum)
        *centreSum = centres;
    return total;
}

// T x c3 x k65535 x kSigma / divisor, 0 when the divisor or a factor of it is not above 0.
float Scaled(float total, int64_t f1, int64_t f2)
{
    // Each factor is tested by itself because two negative ones would multiply to a plausible
    // positive divisor: -6 x -1 = 6.
    if (f1 <= 0 || f2 <= 0)
        return 0.0f;
    return total * c3 * k65535 * kSigma / static_cast<float>(f1 * f2);
}

// The pool variant's shared record.
struct
{
    int width = 0;
    int height = 0;
    int step = 1;
    const uint16_t* image = nullptr;
} TaskParamsV;
TaskFuncParams TaskParams;

// Each task adds an exact integer total; the sum does not depend on how the rows were sliced.
std::atomic<int64_t> s_varianceTotal{0};

// Measures the centre rows of one slice, y_start inclusive to y_end exclusive, and publishes one
// total at the end. Rows are centres here, whereas NoiseRow and Response take the top row, hence
// the y - 1 and y - half in the calls.
template <int M> void PoolTask(TaskFuncParams tp, const int* mask)
{
    const auto* v = static_cast<const decltype(TaskParamsV)*>(tp.vars);
    const int width = v->width;
    const int height = v->height;
    const int step = std::max(1, v->step);
    const int half = M / 2;
    // Centre rows lie on one grid from row 3 whatever the slice, so every slicing measures the same rows.
    int y = std::max(tp.y_start, 3);
    // Moves a slice start up to the next grid row. With step 4 the grid is 3, 7, 11, ...; a slice
    // starting at 10 has offset 7 % 4 = 3 and moves on by 1 to 11.
    const int offset = (y - 3) % step;
    if (offset)
        y += step - offset;
    // Three rows are left out at the top and bottom for every mask size, which is the reach of the
    // 7 x 7 mask, so all sizes measure the same centre rows.
    const int yEnd = std::min(tp.y_end, height - 3);
    int64_t total = 0;
    if (M == 3)
    {
        std::unique_ptr<int32_t[]> vert(new (std::nothrow) int32_t[4 * static_cast<size_t>(std::max(width, 1))]);
        for (; y < yEnd; y += step)
            NoiseRow(v->image, width, y - 1, step, vert.get(), [&](int32_t r, int) { total += r; });
    }
    else
    {
        for (; y < yEnd; y += step)
        {
            if (y - half < 0 || y + half >= height)
                continue;
            for (int col = 0; col + M <= width; col += step)
                total += std::abs(Response<M>(v->image, width, y - half, col, mask));
        }
    }
    // One atomic add per slice keeps contention low. Relaxed order suffices for the sum itself;
    // the caller reads it after RunRowSlices returns and depends on all slices being done by then.
    s_varianceTotal.fetch_add(total, std::memory_order_relaxed);
}
} // namespace

void MP_task3x3_CalcOptimizeDeNoiseValue(TaskFuncParams tp)
{
    PoolTask<3>(tp, kMask3);
}

void MP_task5x5_CalcOptimizeDeNoiseValue(TaskFuncParams tp)
{
    PoolTask<5>(tp, kMask5);
}

void MP_task7x7_CalcOptimizeDeNoiseValue(TaskFuncParams tp)
{
    PoolTask<7>(tp, kMask7);
}

namespace
{
// The divisor comes from the windows per direction, less two each. For 1002 x 802 at step 2 there
// are 500 x 400 windows, giving 500 * 6 - 12 = 2988 and 400 - 2 = 398. With fewer than three
// windows in a direction the result is 0, so at step 1 the smallest picture that can give a value
// is 5 x 5.
float DeNoiseSigma(int width, int height, const uint16_t* image, int step)
{
    step = std::max(1, step);
    if (!image || width < 3 || height < 3)
        return 0.0f;
    const float total = GridNoiseSum(width, height, image, step);
    return Scaled(total, static_cast<int64_t>((width - 2) / step) * 6 - 12, (height - 2) / step - 2);
}

// Borrows the caller's arrays, which must stay valid and hold one entry per picture until the
// dispatch has returned.
struct SDeNoiseValues
{
    const int* widths;
    const int* heights;
    const uint16_t* const* images;
    int step;
    float* values;
};

// Each task writes only values[picture], so pictures need no locking among themselves. The factor
// 10 matches MP_UI_CalcOptimizeDeNoiseValue, so batch and single calls agree.
void DeNoiseValuePicture(void* context, int picture, int, int)
{
    const SDeNoiseValues& c = *static_cast<const SDeNoiseValues*>(context);
    c.values[picture] = 10.0f * DeNoiseSigma(c.widths[picture], c.heights[picture], c.images[picture], c.step);
}
} // namespace

float MP_UI_CalcOptimizeDeNoiseValue(int width, int height, const uint16_t* image, int step)
{
    const double t0 = MP_UI_GetActualTime();
    const float sigma = DeNoiseSigma(width, height, image, step);
    // The log shows the unscaled sigma, a tenth of the returned value.
    if (LogOn())
        std::printf("%11.4f ms Estimate DeNoise - %f\r\n", MP_UI_CalcTimeDifference(t0), sigma);
    return 10.0f * sigma;
}

void MP_UI_CalcOptimizeDeNoiseValues(const int* widths, const int* heights, const uint16_t* const* images,
                                     int count, int step, float* values)
{
    // On unusable arguments the values array is left untouched.
    if (!widths || !heights || !images || !values || count <= 0)
        return;
    const double t0 = MP_UI_GetActualTime();
    SDeNoiseValues context{widths, heights, images, step, values};
    // One piece of one row per picture: each picture is a single task.
    std::vector<int> pieces(static_cast<size_t>(count), 1);
    {
        // The inner scope releases the engine lock before the log line is printed.
        MP::EngineLock lock;
        MP::RunPictureRows(DeNoiseValuePicture, &context, pieces.data(), count, 1);
    }
    if (LogOn())
        std::printf("%11.4f ms Estimate DeNoise, %d pictures side by side\r\n", MP_UI_CalcTimeDifference(t0),
                    count);
}

float MP_UI_CalcOptimizeSharpenValue(int width, int height, int step, const uint16_t* image)
{
    const double t0 = MP_UI_GetActualTime();
    float result = 0.0f;
    if (image && width >= 3 && height >= 3)
    {
        step = std::max(1, step);
        float total = 0.0f;
        for (int row = 0; row <= height - 3; row += step)
            for (int col = 0; col <= width - 3; col += step)
                total += static_cast<float>(std::abs(Response<3>(image, width, row, col, kLaplace3)));
        // Pictures under 11 pixels in either direction come out as 0: a side of 10 gives 8 / 3 - 2
        // = 0 in integer arithmetic, while 11 gives 1.
        result = Scaled(total, (height - 2) / 3 - 2, static_cast<int64_t>((width - 2) / 3) * 6 - 12);
    }
    if (LogOn())
        std::printf("%11.4f ms Estimate Sharpen - %f\r\n", MP_UI_CalcTimeDifference(t0), result);
    return result;
}

float MP_UI_CalcOptimizeGammaValue(int width, int height, const uint16_t* image)
{
    const double t0 = MP_UI_GetActualTime();
    float result = 0.0f;
    // Approximates the number of samples taken at every second row and column: 1920 x 1080 gives
    // 1080 * 960 / 2 = 518400, which is exactly 540 x 960. A picture one pixel wide gives 0 and
    // skips the division.
    const int64_t divisor =
        image && width > 0 && height > 0 ? (static_cast<int64_t>(height) * (width / 2)) / 2 : 0;
    if (divisor > 0)
    {
        float sum = 0.0f;
        for (int row = 0; row < height; row += 2)
            for (int col = 0; col < width; col += 2)
                sum += static_cast<float>(ChannelSum(image + (static_cast<int64_t>(row) * width + col) * 3));
        result = sum * c3 * k65535 / static_cast<float>(divisor);
    }
    if (LogOn())
        std::printf("%11.4f ms Estimate Gamma - %f\r\n", MP_UI_CalcTimeDifference(t0), result);
    return result;
}

float MP_UI_CalcOptimizeColorValue(int width, int height, const uint16_t* image)
{
    const double t0 = MP_UI_GetActualTime();
    float result = 0.0f;
    const int64_t divisor = image && width > 0 && height > 0 ? (static_cast<int64_t>(width) * height) / 9 : 0;
    if (divisor > 0)
    {
        float sum = 0.0f;
        for (int row = 0; row <= height - 1; row += 3)
            for (int col = 0; col <= width - 1; col += 3)
            {
                const uint16_t* p = image + (static_cast<int64_t>(row) * width + col) * 3;
                const float l = static_cast<float>(ChannelSum(p)) * c3;
                const int32_t m = static_cast<int32_t>(l);
                const int32_t d = std::abs(m - p[0]) + std::abs(m - p[1]) + std::abs(m - p[2]);
                // The spread of the channels around their level is taken relative to that level,
                // so dark and bright pixels weigh alike. The 0.001 keeps a black pixel from
                // dividing 0 by 0; it contributes 0.
                sum += static_cast<float>(d) / (l + 0.001f);
            }
        result = c3 * sum / static_cast<float>(divisor);
    }
    if (LogOn())
        std::printf("%11.4f ms Estimate Color - %f\r\n", MP_UI_CalcTimeDifference(t0), result);
    return result;
}

// Shrinks both sides by 5 % per pass until the area is at most 400000, keeping the proportions
// until the final truncation. 1000 x 1000 takes nine passes and ends at 630 x 630; a picture
// already within the limit keeps its size.
void MP_ContrastReducedSize(int width, int height, int* W, int* H)
{
    float w = static_cast<float>(width);
    float h = static_cast<float>(height);
    while (w * h > 400000.0f)
    {
        w *= 0.95f;
        h *= 0.95f;
    }
    *W = static_cast<int>(w);
    *H = static_cast<int>(h);
    if (*W < 0)
        *W = 1;
    if (*H < 0)
        *H = 1;
}

float MP_UI_CalcOptimizeContrastValue(int width, int height, const uint16_t* image)
{
    const double t0 = MP_UI_GetActualTime();
    if (!image || width < 1 || height < 1)
        return 0.0f;
    int W, H;
    MP_ContrastReducedSize(width, height, &W, &H);
    // Taken before the buffer is requested and held until return, so one lock covers requesting,
    // filling and reading the reduced picture.
    MP::EngineLock lock;
    auto* reduced =
        static_cast<uint16_t*>(MP_UpdateBuffer(static_cast<uint64_t>(W) * 3 * H * sizeof(uint16_t)));
    // A missing buffer returns 0.01, which callers can tell from the 0 given for unusable input.
    if (!reduced)
        return 0.01f;
    MP_MT_zoomPreviewPicture(image, reduced, static_cast<float>(W), static_cast<float>(H),
                             static_cast<float>(W), static_cast<float>(width), static_cast<float>(height),
                             0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    const float total = W >= 3 && H >= 3 ? GridNoiseSum(W, H, reduced, 1) : 0.0f;
    // The same divisor as DeNoiseSigma at step 1, multiplied out: (W - 2) * 6 - 12 = W * 6 - 24
    // and (H - 2) - 2 = H - 4.
    const float result = Scaled(total, H - 4, static_cast<int64_t>(W) * 6 - 24);
    if (LogOn())
        std::printf("%11.4f ms Estimate Contrast - %f\r\n", MP_UI_CalcTimeDifference(t0), result);
    return result;
}

float MP_UI_CalcDetailValue(int width, int height, const uint16_t* image, int step)
{
    const double t0 = MP_UI_GetActualTime();
    step = std::max(1, step);
    float d = 0.0f;
    float l = 0.0f;
    if (image && width >= 3 && height >= 3)
    {
        int64_t n = 0;
        float centres = 0.0f;
        const float total = GridNoiseSum(width, height, image, step, &n, &centres);
        // 196605 is 3 x 65535, the largest channel sum, so after division by n, d is the mean
        // response in units of full white. Likewise l becomes the mean brightness of the window
        // centres, from 0 to 1.
        d = total / 196605.0f;
        l = centres / 3.0f / 65535.0f;
        if (n >= 1)
        {
            d /= static_cast<float>(n);
            l /= static_cast<float>(n);
        }
    }
    // The divisor is 1 at mid brightness and falls to 0.5 at black or white, doubling the figure
    // there. This adjusted value is only printed; the caller receives the plain d.
    const float shown = d / (0.5f - std::fabs(0.5f - l) + 0.5f);
    std::printf("%11.4f ms MP_UI_CalcDetailValue - %f L:%f -> %f\r\n", MP_UI_CalcTimeDifference(t0), d, l,
                shown);
    return d;
}

float MP_MT_CalcOptimizeDeNoiseValue(int width, int height, const uint16_t* image, int step, int maskSize)
{
    const double t0 = MP_UI_GetActualTime();
    if (maskSize != 5 && maskSize != 7)
        maskSize = 3;
    step = std::max(1, step);
    MP::EngineLock lock;
    // Cleared before the input check, so an early return does not leave the sum of a previous run
    // behind.
    VarianceSum = 0.0f;
    if (!image || width < 1 || height < 1)
        return 0.0f;
    // The total must be zero before any slice starts, since the tasks only ever add to it.
    s_varianceTotal.store(0);
    TaskParamsV.width = width;
    TaskParamsV.height = height;
    TaskParamsV.step = step;
    TaskParamsV.image = image;
    TaskParams.vars = &TaskParamsV;
    TaskFunc task = maskSize == 5   ? MP_task5x5_CalcOptimizeDeNoiseValue
                    : maskSize == 7 ? MP_task7x7_CalcOptimizeDeNoiseValue
                                    : MP_task3x3_CalcOptimizeDeNoiseValue;
    MP::RunRowSlices(task, TaskParams, height);
    // The larger masks respond with heavier weights, so their totals are scaled down before
    // sharing the 3 x 3 divisor.
    const float factor = maskSize == 5 ? 0.6f : maskSize == 7 ? 0.32f : 1.0f;
    VarianceSum = static_cast<float>(s_varianceTotal.load()) * factor;
    // The 6 matches the three rows skipped at each end: 806 rows at step 2 have 400 centre rows,
    // giving the factor 398.
    const float result = 10.0f * Scaled(VarianceSum, static_cast<int64_t>((width - 6) / step) * 6 - 12,
                                        (height - 6) / step - 2);
    if (MP_UI_GetAnimMode() != 1)
        std::printf("%11.4f ms Estimate DeNoise (%dx%d) - %f\r\n", MP_UI_CalcTimeDifference(t0), maskSize,
                    maskSize, result * 50.0f);
    return result;
}
