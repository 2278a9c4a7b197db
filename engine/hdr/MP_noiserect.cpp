// Noise rectangles: search, estimate and view.
#include "hdr/MP_noiserect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "sampling/MP_blur.h"
#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "hdr/MP_estimate.h"
#include "sampling/MP_zoom.h"
#include "runtime/kernelthreads.h"

// A finished search leaves at least 1 here, since a search that keeps no cell stores one centre
// rectangle instead. At 0 the estimate measures the whole image.
int NoiseGridam = 0;
int NoiseGridk[MP_NOISEGRID_CAPACITY];
// Corners are fractions of the searched image's size, so the same grid can be laid over a reduced
// copy or over a view of another size.
float NoiseGridx1[MP_NOISEGRID_CAPACITY];
float NoiseGridx2[MP_NOISEGRID_CAPACITY];
float NoiseGridy1[MP_NOISEGRID_CAPACITY];
float NoiseGridy2[MP_NOISEGRID_CAPACITY];
float NoiseGridv[MP_NOISEGRID_CAPACITY];
// The view marks categories NoiseGridkmin .. NoiseGridkmin + NoiseGridkspread; the estimate
// ignores both and weights every rectangle by its own category.
int NoiseGridkmin = 7;
int NoiseGridkspread = 0;

namespace
{
// Brightness-range percentages of the categories 1 .. 7 (entry 0 serves none).
const int kPercent[8] = {0, 10, 21, 33, 46, 60, 75, 91};

// Three eighths of 32767, truncated. A blurred mask value above it counts as inside a rectangle.
const int kMaskThreshold = 12287;
const uint16_t kOutline = 53739;

// The measuring tasks and the view tasks both reach this one record through TaskParams.vars, so it
// must not change until the running tasks have finished. The functions that fill it do so under
// the engine lock.
struct
{
    int width = 0;
    int height = 0;
    int step = 1;
    const uint16_t* image = nullptr;
    uint16_t* target = nullptr;
    const int16_t* mask = nullptr;
} TaskParamsV;
TaskFuncParams TaskParams;

inline int32_t ChannelSum(const uint16_t* p)
{
    return static_cast<int32_t>(p[0]) + p[1] + p[2];
}

// Exclusive upper limit for a cell's spread of channel averages in category k. The division
// truncates before the last factor: for k = 2, 21 * 256 / 100 = 53, and 53 * 256 = 13568.
int RangeLimit(int k)
{
    return (kPercent[k] * 256 / 100) * 256;
}

// Measures every rectangle of the grid on an image of w x h with the pool, n tasks between waits,
// and returns the weighted mean with weights exp((7 - k) * weightScale).
float MeasureGrid(int w, int h, const uint16_t* image, int step, float weightScale)
{
    TaskParamsV.width = w;
    TaskParamsV.height = h;
    TaskParamsV.step = step;
    TaskParamsV.image = image;
    TaskParams.vars = &TaskParamsV;
    const int n = std::max(1, MP_idealThreadCount.load());
    int pending = 0;
    for (int i = 0; i < NoiseGridam; ++i)
    {
        if (NoiseGridk[i] <= 0)
            continue;
        TaskParams.x_start = static_cast<int>(static_cast<float>(w) * NoiseGridx1[i]);
        TaskParams.x_end = static_cast<int>(static_cast<float>(w) * NoiseGridx2[i]);
        TaskParams.y_start = static_cast<int>(static_cast<float>(h) * NoiseGridy1[i]);
        TaskParams.y_end = static_cast<int>(static_cast<float>(h) * NoiseGridy2[i]);
        TaskParams.slice_index = i;
        C_AddTask(MP_MT_CalcOptimizeDeNoiseValuePattern3x3, TaskParams);
        if (++pending == n)
        {
            C_WaitTasks();
            pending = 0;
        }
    }
    // Collects the last, possibly incomplete batch; NoiseGridv may be read only after this wait.
    C_WaitTasks();
    float sum = 0.0f;
    float weights = 0.0f;
    for (int i = 0; i < NoiseGridam; ++i)
    {
        if (NoiseGridk[i] <= 0)
            continue;
        // With scale 1 each category weighs e times the next: 403 for category 1, 148 for category
        // 2, 1 for category 7. Values of 0.2 in category 1 and 0.5 in category 2 average to about
        // 0.28.
        const float wgt = std::exp(static_cast<float>(7 - NoiseGridk[i]) * weightScale);
        sum += wgt * NoiseGridv[i];
        weights += wgt;
    }
    return weights > 0.0f ? sum / weights : 0.0f;
}

// Returns null when memory runs out. A side below 4 pixels gives a reduced size of 0 and leaves
// the buffer unfilled, so a caller has to rule out both cases before reading it.
std::unique_ptr<uint16_t[]> ThirdCopy(int width, int height, const uint16_t* image, int* w3, int* h3)
{
    *w3 = static_cast<int>(static_cast<float>(width) * 0.333f);
    *h3 = static_cast<int>(static_cast<float>(height) * 0.333f);
    std::unique_ptr<uint16_t[]> copy(new (std::nothrow) uint16_t[static_cast<size_t>(width) * height * 3]);
    if (copy && *w3 > 0 && *h3 > 0)
        MP_MT_zoomPreviewPicture(image, copy.get(), static_cast<float>(*w3), static_cast<float>(*h3),
                                 static_cast<float>(*w3), static_cast<float>(width),
                                 static_cast<float>(height), 0.0f, 0.0f, static_cast<float>(width),
                                 static_cast<float>(height));
    return copy;
}
} // namespace

// Walks a centred grid of square cells, takes the spread and the mean brightness of each cell's
// inner pixels, and stores the cells that fit a category. Afterwards it derives the category span
// for the view. Each search replaces the whole previous grid.
void MP_UI_FindBestDeNoiseRectangles(int width, int height, const uint16_t* image)
{
    const double t0 = MP_UI_GetActualTime();
    // A longer side of 6000 gives cells of 120; one of 800 would give 16 and is raised to 20. At
    // most 52 cells fit along a side (1049 / 20), so 2704 in all, which stays below the grid's
    // capacity.
    int c = std::max(width, height) / 50;
    int half = c >> 1;
    if (c <= 19)
    {
        c = 20;
        half = 10;
    }
    NoiseGridam = 0;
    if (image && width > 0 && height > 0)
    {
        // Half of the remainder goes before the first cell. A width of 1010 with cells of 20
        // starts at 5, and its last cell starts at 985 and reads up to column 1004.
        const int my = (height % c) / 2;
        const int mx = (width % c) / 2;
        const int side = 2 * half - 1;
        const int32_t area = side * side;
        for (int y = my; y + 2 * half < height + my; y += c)
        {
            for (int x = mx; x + 2 * half < width + mx; x += c)
            {
                int64_t sum = 0;
                int32_t lo = 65535;
                int32_t hi = 0;
                for (int yy = y + 1; yy < y + 1 + side; ++yy)
                {
                    const uint16_t* p = image + (static_cast<int64_t>(yy) * width + x + 1) * 3;
                    for (int xx = 0; xx < side; ++xx, p += 3)
                    {
                        const int32_t s = ChannelSum(p);
                        sum += s >> 8;
                        const int32_t v = s / 3;
                        lo = std::min(lo, v);
                        hi = std::max(hi, v);
                    }
                }
                // The low byte is dropped from each sum and again from the mean, so the mean is a
                // multiple of 256 and at most 65280.
                const int32_t mean = static_cast<int32_t>((sum / 3 / area) << 8);
                const int32_t range = hi - lo;
                // The first fitting category wins. The spread limit widens with k while the
                // brightness window narrows from both ends: a spread of 8000 at mean 30208 fails
                // 6400 for k = 1 and passes 13568 for k = 2. A spread of 0 is refused because a
                // uniform cell shows no noise to measure.
                for (int k = 1; k <= 7 && NoiseGridam < MP_NOISEGRID_CAPACITY; ++k)
                {
                    if (range > 0 && range < RangeLimit(k) && mean >= 1024 * k && mean < 65536 - 1024 * k)
                    {
                        const int i = NoiseGridam++;
                        NoiseGridk[i] = k;
                        NoiseGridx1[i] = static_cast<float>(x) / static_cast<float>(width);
                        NoiseGridx2[i] = static_cast<float>(x + 2 * half) / static_cast<float>(width);
                        NoiseGridy1[i] = static_cast<float>(y) / static_cast<float>(height);
                        NoiseGridy2[i] = static_cast<float>(y + 2 * half) / static_cast<float>(height);
                        NoiseGridv[i] = 0.0f;
                        break;
                    }
                }
            }
        }
    }
    // Without a usable cell, one square of two cell sizes around the centre stands in. On a small
    // image its corners leave 0 .. 1 (width 30 with c = 20 gives -5 / 30 and 35 / 30), so code
    // that reads the grid has to clip.
    if (NoiseGridam == 0)
    {
        const float w = static_cast<float>(std::max(width, 1));
        const float h = static_cast<float>(std::max(height, 1));
        NoiseGridk[0] = 1;
        NoiseGridx1[0] = static_cast<float>(width / 2 - c) / w;
        NoiseGridx2[0] = static_cast<float>(width / 2 + c) / w;
        NoiseGridy1[0] = static_cast<float>(height / 2 - c) / h;
        NoiseGridy2[0] = static_cast<float>(height / 2 + c) / h;
        NoiseGridv[0] = 0.0f;
        NoiseGridam = 1;
    }
    NoiseGridkmin = 7;
    for (int i = 0; i < NoiseGridam; ++i)
        NoiseGridkmin = std::min(NoiseGridkmin, NoiseGridk[i]);
    // Widens the span one category at a time until it holds more than 15 rectangles or all of
    // them. Counts of 4, 12 and 20 for s = 0, 1 and 2 stop at a spread of 2.
    for (int s = 0;; ++s)
    {
        int count = 0;
        for (int i = 0; i < NoiseGridam; ++i)
            if (NoiseGridk[i] >= NoiseGridkmin && NoiseGridk[i] <= NoiseGridkmin + s)
                ++count;
        std::printf("NoiseGridkspread: %d - Count: %d\r\n", s, count);
        NoiseGridkspread = s;
        if (count > 15 || count >= NoiseGridam || s >= 7)
            break;
    }
    std::printf("%11.4f ms Best Rectangles of %dx%d - Found: %d - Min.Category: %d\r\n",
                MP_UI_CalcTimeDifference(t0), c, c, NoiseGridam, NoiseGridkmin);
}

// Sums the magnitude of the mask 1 -2 1 / -2 4 -2 / 1 -2 1 on the channel sums. It is a second
// difference across and then down, so flat areas, ramps and straight horizontal or vertical edges
// cancel to 0 and mainly noise remains.
float MP_CalcOptimizeDeNoiseValuePattern3x3(int x0, int x1, int y0, int y1, int width, int height, int step,
                                            const uint16_t* image)
{
    if (!image || width < 3 || height < 3)
        return 0.0f;
    step = std::max(1, step);
    // The mask reads one pixel beyond its centre on every side, so centres stay off the image
    // border.
    x0 = std::max(x0, 1);
    y0 = std::max(y0, 1);
    x1 = std::min(x1, width - 1);
    y1 = std::min(y1, height - 1);
    // The divisor carries the factor 6, the root of the mask's summed squares (36). A 20 x 20
    // rectangle at step 1 gives rows = 16 and cols = 18 * 6 - 12 = 96. Empty or inverted
    // rectangles come out negative and return 0 below.
    const int64_t rows = (y1 - y0 - 2) / step - 2;
    const int64_t cols = static_cast<int64_t>((x1 - x0 - 2) / step) * 6 - 12;
    if (rows <= 0 || cols <= 0)
        return 0.0f;
    const int64_t w3 = static_cast<int64_t>(width) * 3;
    float total = 0.0f;
    for (int y = y0; y < y1; y += step)
    {
        for (int x = x0; x < x1; x += step)
        {
            const uint16_t* b = image + (y * static_cast<int64_t>(width) + x) * 3;
            const uint16_t* a = b - w3;
            const uint16_t* c = b + w3;
            const int32_t ra = ChannelSum(a - 3) - 2 * ChannelSum(a) + ChannelSum(a + 3);
            const int32_t rb = ChannelSum(b - 3) - 2 * ChannelSum(b) + ChannelSum(b + 3);
            const int32_t rc = ChannelSum(c - 3) - 2 * ChannelSum(c) + ChannelSum(c + 3);
            total += static_cast<float>(std::abs(ra - 2 * rb + rc));
        }
    }
    // For Gaussian noise the mean magnitude is sigma * sqrt(2 / pi), which MP_EST_KSIGMA undoes.
    // The other two constants turn the channel sum into a channel average on a 0 .. 1 scale.
    const float sigma = total * MP_EST_C3 * MP_EST_K65535 * MP_EST_KSIGMA / static_cast<float>(rows * cols);
    return 10.0f * sigma;
}

// Each task writes only the slot of its own rectangle, so the tasks need no lock, and a
// rectangle's float sum does not depend on the thread count.
void MP_MT_CalcOptimizeDeNoiseValuePattern3x3(TaskFuncParams tp)
{
    const auto* v = static_cast<const decltype(TaskParamsV)*>(tp.vars);
    if (tp.slice_index < 0 || tp.slice_index >= MP_NOISEGRID_CAPACITY)
        return;
    NoiseGridv[tp.slice_index] = MP_CalcOptimizeDeNoiseValuePattern3x3(
        tp.x_start, tp.x_end, tp.y_start, tp.y_end, v->width, v->height, v->step, v->image);
}

float MP_MT_GetOptimizeDeNoiseValue(int width, int height, const uint16_t* image, int step)
{
    const double t0 = MP_UI_GetActualTime();
    if (!image || width < 1 || height < 1)
        return 0.0f;
    // The whole-image estimate called below takes the engine lock as well, so the lock has to
    // allow nested entry by the same thread.
    MP::EngineLock lock;
    float g = 0.0f;
    if (NoiseGridam == 0)
    {
        g = MP_MT_CalcOptimizeDeNoiseValue(width, height, image, step, 3);
        int w3, h3;
        const auto copy = ThirdCopy(width, height, image, &w3, &h3);
        if (copy && w3 > 0 && h3 > 0)
        {
            const float g3 = MP_MT_CalcOptimizeDeNoiseValue(w3, h3, copy.get(), step, 3);
            // A higher reading on the reduced copy points to grain coarser than the small mask
            // catches at full size. Readings of 0.2 and 0.4 give 0.3; a lower one changes nothing.
            if (g < g3)
                g = 0.5f * g3 + 0.5f * g;
        }
    }
    else
    {
        g = MeasureGrid(width, height, image, step, 1.0f);
        std::printf("Estimate DeNoise (100%%) - %f\r\n", 50.0f * g);
        // Cells of 20 pixels shrink to 6 or 7 on the reduced copy; 6 still leaves (6 - 2) / 1 - 2
        // = 2 rows at step 1.
        if (width > 1049 && height > 1050)
        {
            int w3, h3;
            const auto copy = ThirdCopy(width, height, image, &w3, &h3);
            if (copy)
            {
                const float g3 = MeasureGrid(w3, h3, copy.get(), step, 1.25f);
                std::printf("Estimate DeNoise ( 33%%) - %f\r\n", 50.0f * g3);
                // Only the part above twice the full-size value counts, and only a third of it: g
                // = 0.2 and g3 = 0.7 give 0.2 + 0.3 * 0.333, about 0.3.
                if (g3 > 2.0f * g)
                {
                    std::printf("Adapting Noise value from %f to ", 50.0f * g);
                    g = g + (g3 - 2.0f * g) * 0.333f;
                    std::printf("%f\n", 50.0f * g);
                }
            }
        }
    }
    // Images below 1050 x 1050 pixels get a weaker value, in proportion to the root of their area.
    // At 525 x 525 the factor is 0.5, so g = 0.4 ends as 0.5 * 0.4 * 0.5 = 0.1.
    const float area =
        std::clamp(static_cast<float>(width) * static_cast<float>(height) / 1102500.0f, 0.0f, 1.0f);
    const float result = std::clamp(std::sqrt(area) * g * 0.5f, 0.0f, 1.999f);
    std::printf("%11.4f ms Estimate DeNoise (All) - %f\r\n", MP_UI_CalcTimeDifference(t0), 100.0f * result);
    return result;
}

void MP_task1_ShowDeNoiseRectangles(TaskFuncParams tp)
{
    const auto* v = static_cast<const decltype(TaskParamsV)*>(tp.vars);
    const int width = v->width;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        uint16_t* p = v->target + static_cast<int64_t>(y) * width * 3;
        const int16_t* m = v->mask + static_cast<int64_t>(y) * width;
        for (int x = 0; x < width; ++x, p += 3)
        {
            if (m[x] > kMaskThreshold)
                continue;
            // Keeps a quarter of the contrast around mid grey: black becomes 24575 and white
            // 40959, so the result always fits 16 bits.
            const int32_t grey = 32767 + ((((p[0] + 2 * p[1] + p[2]) >> 2) - 32767) >> 2);
            p[0] = p[1] = p[2] = static_cast<uint16_t>(grey);
        }
    }
}

// Fills the outline squares that reach into this slice's rows; squares of border pixels in the
// neighbouring slices are drawn here too, clipped to the slice, so no two tasks write the same row.
void MP_task2_ShowDeNoiseRectangles(TaskFuncParams tp)
{
    const auto* v = static_cast<const decltype(TaskParamsV)*>(tp.vars);
    const int width = v->width;
    const int height = v->height;
    // Widens the outline with the image: a longer side of 6000 gives d = 3 and squares of 2 * (1 +
    // 3) + 1 = 9 pixels.
    const int d = std::max(width, height) / 2000;
    const int16_t* mask = v->mask;
    // A square reaches 1 + d rows from its centre, so edge pixels that far outside the slice still
    // matter to it. The limits 1 and height - 2 keep the neighbour reads of the edge test inside
    // the mask.
    const int yFirst = std::max(1, tp.y_start - 1 - d);
    const int yLast = std::min(height - 2, tp.y_end + d);
    for (int y = yFirst; y <= yLast; ++y)
    {
        const int16_t* m = mask + static_cast<int64_t>(y) * width;
        for (int x = 1; x <= width - 2; ++x)
        {
            const bool c = m[x] > kMaskThreshold;
            // A pixel is an edge when one of its four neighbours lies on the other side of the
            // threshold, so both sides of a boundary are drawn.
            const bool edge = (m[x - 1] > kMaskThreshold) != c || (m[x + 1] > kMaskThreshold) != c ||
                              (m[x - width] > kMaskThreshold) != c || (m[x + width] > kMaskThreshold) != c;
            if (!edge)
                continue;
            const int r0 = std::max(tp.y_start, y - 1 - d);
            const int r1 = std::min(tp.y_end - 1, y + 1 + d);
            const int c0 = std::max(0, x - 1 - d);
            const int c1 = std::min(width - 1, x + 1 + d);
            for (int r = r0; r <= r1; ++r)
            {
                uint16_t* p = v->target + (static_cast<int64_t>(r) * width + c0) * 3;
                for (int cc = c0; cc <= c1; ++cc, p += 3)
                    p[0] = p[1] = p[2] = kOutline;
            }
        }
    }
}

// Paints the chosen rectangles into a mask, blurs it, then greys and outlines the image from it.
// Without memory for the mask the image stays as it was.
void MP_UI_ShowDeNoiseRectangles(int width, int height, uint16_t* image)
{
    const double t0 = MP_UI_GetActualTime();
    if (image && width > 0 && height > 0)
    {
        MP::EngineLock lock;
        std::unique_ptr<int16_t[]> mask(new (std::nothrow) int16_t[static_cast<size_t>(width) * height]);
        if (mask)
        {
            std::memset(mask.get(), 0, static_cast<size_t>(width) * height * sizeof(int16_t));
            for (int i = 0; i < NoiseGridam; ++i)
            {
                const int k = NoiseGridk[i];
                if (k < NoiseGridkmin || k > NoiseGridkmin + NoiseGridkspread)
                    continue;
                // The clamps matter for the centre rectangle of small images, whose corners can
                // lie outside 0 .. 1. Both ends are inclusive here.
                const int x0 =
                    std::clamp(static_cast<int>(static_cast<float>(width) * NoiseGridx1[i]), 0, width - 1);
                const int x1 =
                    std::clamp(static_cast<int>(static_cast<float>(width) * NoiseGridx2[i]), 0, width - 1);
                const int y0 =
                    std::clamp(static_cast<int>(static_cast<float>(height) * NoiseGridy1[i]), 0, height - 1);
                const int y1 =
                    std::clamp(static_cast<int>(static_cast<float>(height) * NoiseGridy2[i]), 0, height - 1);
                for (int y = y0; y <= y1; ++y)
                    std::fill(mask.get() + static_cast<int64_t>(y) * width + x0,
                              mask.get() + static_cast<int64_t>(y) * width + x1 + 1, int16_t(32767));
            }
            // Below 50 pixels on the longer side, kernel and passes are both 0.
            const int kernel = std::max(width, height) / 50;
            const int passes = std::min(2, kernel);
            MP_MT_BlurSignedShortBufferKernelSize(kernel, passes, width, height, mask.get(), mask.get(), 2,
                                                  2);
            TaskParamsV.width = width;
            TaskParamsV.height = height;
            TaskParamsV.target = image;
            TaskParamsV.mask = mask.get();
            TaskParams.vars = &TaskParamsV;
            // Greying has to come first: run after the outline, it would recolour the outline
            // pixels that lie outside the rectangles.
            MP::RunRowSlices(MP_task1_ShowDeNoiseRectangles, TaskParams, height);
            MP::RunRowSlices(MP_task2_ShowDeNoiseRectangles, TaskParams, height);
        }
    }
    std::printf("%11.4f ms MP_UI_ShowDeNoiseRectangles\r\n", MP_UI_CalcTimeDifference(t0));
}
