// Focus stacking: weight maps from a local sharpness measure, so each output pixel comes mostly from
// the exposures that are sharp there. The pyramid members average the measure over three scales.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "MP_calc.h"
#include "hdr/MP_calc_hdr_frame.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_zoom.h"
#include "runtime/kernelthreads.h"

namespace
{
// Settings and buffers that a driver hands to the row tasks through TaskParams.vars. A plane task
// turns src into a per-pixel plane (luminance, or local activity plus its row sums), then a weight
// task averages over the window around each pixel and writes a 16-bit weight to dst. The pyramid
// driver changes sizes and pointers here between passes, so a pass must have finished before the
// next one is set up. There is a single instance, so two runs must not overlap.
struct HDRFocusVars
{
    int width;
    int height;
    int radius;
    float weightfactor;
    float threshold;
    int levels;
    unsigned short* src;
    unsigned short* dst;
    // Shares its memory with fplane1: a run uses either the luminance plane or the two float
    // planes.
    unsigned short* lumplane;
    // Running sum of the pyramid levels, full size; three maps add up to at most 3 * 65535 =
    // 196605, well within int32_t.
    int32_t* accum;
    float* fplane1;
    float* fplane2;
    MP_Params* params;
};

HDRFocusVars TaskParamsV;
TaskFuncParams TaskParams;

constexpr float u = MP_HDR_INV65535;

// Tuning of one measure. The measures come out on different scales, so each has its own pair, and
// changing a formula below shifts what its F means.
struct Member
{
    float F; // threshold factor
    float P; // resolution power
};

// Opens a task body and needs a parameter named tp. The size is read from the shared struct when
// the task starts, which is how the same task serves differently sized pyramid levels.
#define HDR_FOCUS_VARS                                                                                       \
    const HDRFocusVars& V = *static_cast<HDRFocusVars*>(tp.vars);                                            \
    const int w = V.width;                                                                                   \
    const int h = V.height;                                                                                  \
    (void)h

// Index of a pixel with the coordinates clamped into the picture, so a neighbour beyond the border
// repeats the border pixel. With w = 10 and h = 5, (-1, 5) becomes (0, 4), index 40. The index
// counts pixels; callers multiply by 3 for the interleaved samples.
inline size_t at(int x, int y, int w, int h)
{
    x = std::min(std::max(x, 0), w - 1);
    y = std::min(std::max(y, 0), h - 1);
    return static_cast<size_t>(y) * w + x;
}

// Scales the measure by W, subtracts the threshold and encodes the rest as a weight. Results below
// zero become 1 rather than 0, so an unsharp pixel still has a minimal weight.
inline unsigned short focusCode(float G, float W, float thr)
{
    const float I = G * W - thr;
    // NaN fails both range comparisons and would reach the integer conversion, which is undefined
    // for it, so it is caught here.
    if (std::isnan(I) || I < 0.0f)
        return 1;
    if (I > 1.0f)
        return 65535;
    return static_cast<unsigned short>(static_cast<int>(I * MP_HDR_MUL + MP_HDR_ADD));
}

// Pixels of the window of (x, y): every row and column, cut at the border.
inline int windowCount(const MP_Params* P, int w, int h, int x, int y, int r)
{
    int N = 0;
    const int y1 = std::max(-r, -y), y2 = std::min(r, h - 1 - y);
    for (int dy = y1; dy <= y2; ++dy)
    {
        const int l = MP_HDRhalfWidth(P, dy);
        // Columns left in this row after cutting. At x = 0 with l = 2 and w = 10 that is 2 - 0 + 1
        // = 3 instead of 5. The weight tasks divide a window sum by this count, so both must cover
        // the same pixels.
        N += std::min(l, w - 1 - x) - std::max(-l, -x) + 1;
    }
    return N;
}

// Weighted brightness of one pixel in floating point, used by the rgb and var weight tasks to
// relate activity to the brightness of the centre.
inline float centreLum(const MP_Params* P, const unsigned short* p)
{
    return static_cast<float>(p[0]) * u * P->lumr + static_cast<float>(p[1]) * u * P->lumg +
           static_cast<float>(p[2]) * u * P->lumb;
}
} // namespace

// ---------------------------------------------------------------------------------------------------
// Plane tasks

static void lumPlane(TaskFuncParams tp)
{
    HDR_FOCUS_VARS;
    const MP_HDRlumK k = MP_HDRlumWeights(V.params, 16384.0f);
    // A pixel depends on no neighbour here, so the rows y_start up to but excluding y_end are
    // walked as one flat index range.
    for (size_t i = static_cast<size_t>(tp.y_start) * w, e = static_cast<size_t>(tp.y_end) * w; i < e; ++i)
        V.lumplane[i] = static_cast<unsigned short>(MP_HDRlum(k, V.src + 3 * i));
}

// The lin and lum members share this plane and differ in how their weight tasks compare the centre
// with the window.
void MP_TaskPre2_calcPixelHDRfocusstacklin(TaskFuncParams tp)
{
    lumPlane(tp);
}
void MP_TaskPre2_calcPixelHDRfocusstacklum(TaskFuncParams tp)
{
    lumPlane(tp);
}

// Activity as the mean absolute difference to the four direct neighbours, taken per channel, so a
// colour change at equal brightness still counts.
void MP_TaskPre2_calcPixelHDRfocusstackrgb(TaskFuncParams tp)
{
    HDR_FOCUS_VARS;
    const unsigned short* s = V.src;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const size_t nb[4] = {at(x, y - 1, w, h), at(x, y + 1, w, h), at(x - 1, y, w, h), at(x + 1, y, w, h)};
            int sum = 0;
            for (size_t n : nb)
                for (int c = 0; c < 3; ++c)
                    sum += std::abs(s[3 * n + c] - s[3 * i + c]);
            // Four neighbours times three channels give 12 terms. The division is an integer one:
            // a sum of 100 is stored as 8, and the weight task's factor 12 brings back 96.
            V.fplane1[i] = static_cast<float>(sum / 12);
        }
        // Runs after the inner loop because it works on the finished row y of fplane1. The weight
        // task passes both planes to the window sum.
        MP_HDRrowSums4(V.fplane1, V.fplane2, w, y);
    }
}

// Activity as the mean absolute deviation of five luminances, the centre and its direct
// neighbours, from their own mean; nothing is squared.
void MP_TaskPre2_calcPixelHDRfocusstackvar(TaskFuncParams tp)
{
    HDR_FOCUS_VARS;
    const MP_HDRlumK k = MP_HDRlumWeights(V.params, 16384.0f);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const size_t cross[5] = {at(x, y - 1, w, h), at(x - 1, y, w, h), i, at(x + 1, y, w, h),
                                     at(x, y + 1, w, h)};
            int L[5], sum = 0;
            for (int j = 0; j < 5; ++j)
            {
                L[j] = MP_HDRlum(k, V.src + 3 * cross[j]);
                sum += L[j];
            }
            const int mean = sum / 5;
            int dev = 0;
            // For luminances 100, 100, 200, 100, 100 the mean is 120, the deviations add up to 4 *
            // 20 + 80 = 160, and 32 is stored.
            for (int j = 0; j < 5; ++j)
                dev += std::abs(L[j] - mean);
            V.fplane1[i] = static_cast<float>(dev / 5);
        }
        MP_HDRrowSums4(V.fplane1, V.fplane2, w, y);
    }
}

// Activity as the plain sum of 12 squared channel differences, in raw sample units. The weight
// task applies the scaling and the root.
void MP_TaskPre2_calcPixelHDRfocusstackmse(TaskFuncParams tp)
{
    HDR_FOCUS_VARS;
    const unsigned short* s = V.src;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const size_t nb[4] = {at(x + 1, y, w, h), at(x, y + 1, w, h), at(x, y - 1, w, h), at(x - 1, y, w, h)};
            float a = 0.0f;
            for (size_t n : nb)
                for (int c = 0; c < 3; ++c)
                {
                    // Converted to float before squaring, since 65535 squared does not fit a
                    // 32-bit int.
                    const float d = static_cast<float>(s[3 * n + c]) - static_cast<float>(s[3 * i + c]);
                    a += d * d;
                }
            V.fplane1[i] = a;
        }
        MP_HDRrowSums4(V.fplane1, V.fplane2, w, y);
    }
}

// Activity from all eight surrounding pixels, comparing channel sums. Opposite changes in two
// channels therefore cancel, unlike in the rgb and mse planes.
void MP_TaskPre2_calcPixelHDRfocusstackmce(TaskFuncParams tp)
{
    HDR_FOCUS_VARS;
    const unsigned short* s = V.src;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const int s0 = s[3 * i] + s[3 * i + 1] + s[3 * i + 2];
            float cubes = 0.0f;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    if (dx == 0 && dy == 0)
                        continue;
                    // At the border the clamped position can be the centre itself, which adds
                    // nothing, or repeat another neighbour, which then counts twice.
                    const size_t n = at(x + dx, y + dy, w, h);
                    const int sn = s[3 * n] + s[3 * n + 1] + s[3 * n + 2];
                    const float d = static_cast<float>(std::abs(sn - s0)) * u * 0.33333f;
                    // Cubing favours strong edges: a single neighbour with d = 0.5 gives
                    // sqrt(0.125 / 12) = 0.102, one with d = 0.1 gives 0.0091, so five times the
                    // step yields about eleven times the activity.
                    cubes += d * d * d;
                }
            V.fplane1[i] = sqrtf(cubes / 12.0f);
        }
        MP_HDRrowSums4(V.fplane1, V.fplane2, w, y);
    }
}

// The pyramid members reuse the single-scale tasks unchanged; the scale comes from the size and
// pointers that runPyramid sets before each pass.
void MP_TaskPre2_calcPixelHDRfocusstackpyramidmse(TaskFuncParams tp)
{
    MP_TaskPre2_calcPixelHDRfocusstackmse(tp);
}
void MP_TaskPre2_calcPixelHDRfocusstackpyramidmce(TaskFuncParams tp)
{
    MP_TaskPre2_calcPixelHDRfocusstackmce(tp);
}

// ---------------------------------------------------------------------------------------------------
// Weight tasks

void MP_Task_calcPixelHDRfocusstacklin(TaskFuncParams tp)
{
    HDR_FOCUS_VARS;
    const unsigned short* L = V.lumplane;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            // 64 bits because the centre times N passes the int range once the window holds more
            // than 32768 pixels.
            long long sum = 0;
            int N = 0;
            MP_HDRforWindow(V.params, w, h, x, y, V.radius, 1, [&](size_t q, int, int) {
                sum += L[q];
                ++N;
            });
            // Compares c * N with the sum, so the division comes last and the difference is exact.
            // A centre of 300 with N = 9 and a sum of 1800 gives 2700 - 1800 = 900, a distance of
            // 100 sample steps.
            const long long c = static_cast<long long>(L[static_cast<size_t>(y) * w + x]) * N;
            const float G = static_cast<float>(c > sum ? c - sum : sum - c) * (u / static_cast<float>(N));
            V.dst[static_cast<size_t>(y) * w + x] = focusCode(G, V.weightfactor, V.threshold);
        }
}

// Averages the distances of the single pixels from the centre, so bright and dark neighbours do
// not cancel. For a centre of 100 between 0 and 200 the lin measure gives 0, this one 200 / 3
// sample steps.
void MP_Task_calcPixelHDRfocusstacklum(TaskFuncParams tp)
{
    HDR_FOCUS_VARS;
    const unsigned short* L = V.lumplane;
    const int r = V.radius;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int c = L[static_cast<size_t>(y) * w + x];
            float total = 0.0f;
            int N = 0;
            const int y1 = std::max(-r, -y), y2 = std::min(r, h - 1 - y);
            for (int dy = y1; dy <= y2; ++dy)
            {
                const int l = MP_HDRhalfWidth(V.params, dy);
                const int x1 = std::max(-l, -x), x2 = std::min(l, w - 1 - x);
                // Points at the centre column, so dx may be negative; x1 and x2 keep the access
                // inside the row.
                const unsigned short* row = L + static_cast<size_t>(y + dy) * w + x;
                // Added up as an integer within the row, so float rounding enters just once per
                // row.
                int rs = 0;
                for (int dx = x1; dx <= x2; ++dx)
                    rs += std::abs(c - row[dx]);
                total += static_cast<float>(rs);
                N += x2 - x1 + 1;
            }
            const float G = (u / static_cast<float>(N)) * total;
            V.dst[static_cast<size_t>(y) * w + x] = focusCode(G, V.weightfactor, V.threshold);
        }
}

void MP_Task_calcPixelHDRfocusstackrgb(TaskFuncParams tp)
{
    HDR_FOCUS_VARS;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const float S = MP_HDRwindowSum4(V.params, V.fplane1, V.fplane2, w, h, x, y, V.radius);
            const int N = windowCount(V.params, w, h, x, y, V.radius);
            const float Y0 = centreLum(V.params, V.src + 3 * i);
            // The factors 12, 0.3333 and 1/4 nearly cancel, leaving the mean activity S / N,
            // scaled by u and divided by the centre brightness. The same contrast thus scores
            // higher in dark areas, and 0.001 keeps a black centre from dividing by zero.
            const float G = (1.0f / (Y0 + 0.001f)) * 0.3333f * (12.0f * S) * u / (4.0f * static_cast<float>(N));
            V.dst[i] = focusCode(G, V.weightfactor, V.threshold);
        }
}

void MP_Task_calcPixelHDRfocusstackvar(TaskFuncParams tp)
{
    HDR_FOCUS_VARS;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const float S = MP_HDRwindowSum4(V.params, V.fplane1, V.fplane2, w, h, x, y, V.radius);
            const int N = windowCount(V.params, w, h, x, y, V.radius);
            const float Y0 = centreLum(V.params, V.src + 3 * i);
            // Both factors of 5 cancel, so this is the mean deviation S / N relative to the centre
            // brightness, with 0.001 again guarding a black centre.
            const float G = (1.0f / (Y0 + 0.001f)) * (5.0f * S) * u / (5.0f * static_cast<float>(N));
            V.dst[i] = focusCode(G, V.weightfactor, V.threshold);
        }
}

void MP_Task_calcPixelHDRfocusstackmse(TaskFuncParams tp)
{
    HDR_FOCUS_VARS;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const float S = MP_HDRwindowSum4(V.params, V.fplane1, V.fplane2, w, h, x, y, V.radius);
            const int N = windowCount(V.params, w, h, x, y, V.radius);
            // N divides outside the root, so G depends on the window size: an even activity of 100
            // gives 10 * u / sqrt(N), which is 2 * u for N = 25 and 1 * u for N = 100.
            const float G = sqrtf(S * u * u) / static_cast<float>(N);
            V.dst[i] = focusCode(G, V.weightfactor, V.threshold);
        }
}

void MP_Task_calcPixelHDRfocusstackmce(TaskFuncParams tp)
{
    HDR_FOCUS_VARS;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const float S = MP_HDRwindowSum4(V.params, V.fplane1, V.fplane2, w, h, x, y, V.radius);
            const int N = windowCount(V.params, w, h, x, y, V.radius);
            // No factor u here, because the plane task already scaled the differences before
            // cubing them.
            V.dst[i] = focusCode(S / static_cast<float>(N), V.weightfactor, V.threshold);
        }
}

void MP_Task_calcPixelHDRfocusstackpyramidmse(TaskFuncParams tp)
{
    MP_Task_calcPixelHDRfocusstackmse(tp);
}
void MP_Task_calcPixelHDRfocusstackpyramidmce(TaskFuncParams tp)
{
    MP_Task_calcPixelHDRfocusstackmce(tp);
}

// Accumulation and division of the pyramid levels (full size).
static void pyramidSum(TaskFuncParams tp)
{
    HDR_FOCUS_VARS;
    // Reads dst as a full-size map, so the driver must restore the full width and the full-size
    // dst before this pass.
    for (size_t i = static_cast<size_t>(tp.y_start) * w, e = static_cast<size_t>(tp.y_end) * w; i < e; ++i)
        V.accum[i] += V.dst[i];
}
static void pyramidDiv(TaskFuncParams tp)
{
    HDR_FOCUS_VARS;
    // Integer mean, rounded down: level weights 65535, 1 and 1 give 65537 / 3 = 21845. V.levels
    // must be set first, since prepare leaves it at 1.
    for (size_t i = static_cast<size_t>(tp.y_start) * w, e = static_cast<size_t>(tp.y_end) * w; i < e; ++i)
        V.dst[i] = static_cast<unsigned short>(V.accum[i] / V.levels);
}
void MP_Tasksum_calcPixelHDRfocusstackpyramidmse(TaskFuncParams tp)
{
    pyramidSum(tp);
}
void MP_Tasksum_calcPixelHDRfocusstackpyramidmce(TaskFuncParams tp)
{
    pyramidSum(tp);
}
void MP_Taskdiv_calcPixelHDRfocusstackpyramidmse(TaskFuncParams tp)
{
    pyramidDiv(tp);
}
void MP_Taskdiv_calcPixelHDRfocusstackpyramidmce(TaskFuncParams tp)
{
    pyramidDiv(tp);
}

// ---------------------------------------------------------------------------------------------------
// Drivers

namespace
{
// Selects the scratch size in runFocus: one 16-bit plane, or two float planes for activity and row
// sums.
enum class PlaneKind
{
    Luminance,
    Activity
};

// Fills the shared state for a full-size run. The planes and accum are not set here; the drivers
// do that themselves.
void prepare(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, MP_Params* P,
             const Member& m)
{
    const MP_HDRRadius rad = MP_HDRcalcRadius(P);
    HDRFocusVars& V = TaskParamsV;
    V.width = static_cast<int>(width);
    V.height = static_cast<int>(height);
    V.radius = rad.r;
    // A setting of 0.5 makes the base 1 and so the factor 1, whatever the exponent; larger and
    // smaller settings move away from that point.
    V.weightfactor = powf(2.0f * P->p[2][0], HDR_WEIGHT_POWER);
    V.threshold = CalcThresholdByResolution(V.width, V.height, P->p[3][0] * m.F, m.P, MP_HDRradiusFraction(P));
    V.levels = 1;
    V.src = src;
    V.dst = dst;
    V.params = P;
    TaskParams.ptr_c = P;
    // Passes a pointer, so changes a driver makes to TaskParamsV afterwards are seen by the
    // following passes.
    TaskParams.vars = &TaskParamsV;
}

// Runs one single-scale measure. Without scratch memory it returns -1 before touching the shared
// state or dst.
int runFocus(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, MP_Params* P,
             const Member& m, PlaneKind kind, TaskFunc plane, TaskFunc weight)
{
    const size_t px = static_cast<size_t>(width) * height;
    void* scratch = MP::HDRScratch(kind == PlaneKind::Luminance ? 2ull * px : 8ull * px);
    if (!scratch)
        return -1;
    prepare(width, height, src, dst, P, m);
    // The pointers are set for both kinds, but a Luminance run has room for lumplane alone, so its
    // tasks must not use the float planes.
    TaskParamsV.lumplane = static_cast<unsigned short*>(scratch);
    TaskParamsV.fplane1 = static_cast<float*>(scratch);
    TaskParamsV.fplane2 = static_cast<float*>(scratch) + px;
    // The weight pass reads plane rows above and below its own band, so the whole plane must be
    // ready before it starts.
    MP::RunRowSlices(plane, TaskParams, TaskParamsV.height);
    MP::RunBands(weight, TaskParams, TaskParamsV.height);
    return 0;
}

// Builds the map at full, half and quarter size and averages the three. Radius and threshold are
// computed once for the full size, so the same window in pixels spans two and four times the
// picture distance at the smaller levels.
int runPyramid(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, MP_Params* P,
               const Member& m, TaskFunc plane, TaskFunc weight, TaskFunc sum, TaskFunc div)
{
    const size_t px = static_cast<size_t>(width) * height;
    auto* planes = static_cast<float*>(MP::HDRScratch(8ull * px));
    if (!planes)
        return -1;
    // Holds a reduced picture and its weight map: 3 * px samples, then px weights, at 2 bytes
    // each. The reduced levels are no larger than the full size, so they fit.
    auto* work = static_cast<unsigned short*>(MP::HDRAlloc(8 * px));
    auto* accum = static_cast<int32_t*>(MP::HDRAlloc(4 * px));
    if (!work || !accum)
    {
        // One of the two may have been allocated; free accepts null, so both are released without
        // a check.
        std::free(work);
        std::free(accum);
        return -1;
    }
    // The sum pass only adds, so the buffer has to start at zero.
    std::memset(accum, 0, 4 * px);
    prepare(width, height, src, dst, P, m);
    const int W = static_cast<int>(width), H = static_cast<int>(height);
    unsigned short* levelMap = work + 3 * px;
    float s = 1.0f;
    for (int level = 0; level < 3; ++level, s *= 0.5f)
    {
        // Truncates, so a width of 1001 gives 500 and then 250; the lower limit of 1 keeps a tiny
        // picture from shrinking to an empty level.
        const int sw = std::max(1, static_cast<int>(s * static_cast<float>(W)));
        const int sh = std::max(1, static_cast<int>(s * static_cast<float>(H)));
        HDRFocusVars& V = TaskParamsV;
        V.width = sw;
        V.height = sh;
        V.fplane1 = planes;
        // Placed right behind the first plane at this level's size, so it has to be set again for
        // each level.
        V.fplane2 = planes + static_cast<size_t>(sw) * sh;
        if (level == 0)
        {
            V.src = src;
            V.dst = dst;
        }
        else
        {
            // Each reduced level is scaled from the full-size source, not from the level before
            // it.
            MP_MT_zoomPreviewPicture(src, work, static_cast<float>(sw), static_cast<float>(sh),
                                     static_cast<float>(sw), static_cast<float>(W), static_cast<float>(H), 0.0f, 0.0f,
                                     static_cast<float>(W), static_cast<float>(H));
            V.src = work;
            V.dst = levelMap;
        }
        MP::RunRowSlices(plane, TaskParams, sh);
        MP::RunBands(weight, TaskParams, sh);
        // The small map is brought to full size in dst. This overwrites the previous level, which
        // is why each level is added to accum before the next one begins.
        if (level > 0)
            MP_MT_zoomWeightBufferInterpolate(levelMap, dst, static_cast<float>(W), static_cast<float>(H),
                                              static_cast<float>(W), static_cast<float>(sw), static_cast<float>(sh),
                                              0.0f, 0.0f, static_cast<float>(sw), static_cast<float>(sh));
        // Back to full size: the size and dst still describe the reduced level, and the sum pass
        // would otherwise cover only part of the picture.
        V.width = W;
        V.height = H;
        V.dst = dst;
        V.accum = accum;
        MP::RunRowSlices(sum, TaskParams, H);
    }
    TaskParamsV.levels = 3;
    // Replaces the last level's map in dst with the mean of the three.
    MP::RunRowSlices(div, TaskParams, H);
    std::free(work);
    std::free(accum);
    return 0;
}

// F comes first, then P. The pyramid variants use a slightly higher F than their single-scale
// counterparts, with the same P.
const Member kLin{0.13f, 0.0f}, kLum{0.29f, 0.01f}, kRgb{0.32f, 0.05f}, kVar{0.2f, 0.05f}, kMse{0.05f, 0.45f},
    kMce{0.006f, 0.11f}, kPyrMse{0.08f, 0.45f}, kPyrMce{0.007f, 0.11f};
} // namespace

// The entry points share one signature; the two unnamed arguments are ignored. src holds three
// samples per pixel and dst one weight per pixel. The result is 0, or -1 when memory runs out.
int MP_calcPixelHDRfocusstacklin(unsigned w, unsigned h, unsigned short* src, unsigned short* dst, unsigned,
                                 unsigned, MP_Params* P)
{
    return runFocus(w, h, src, dst, P, kLin, PlaneKind::Luminance, MP_TaskPre2_calcPixelHDRfocusstacklin,
                    MP_Task_calcPixelHDRfocusstacklin);
}
int MP_calcPixelHDRfocusstacklum(unsigned w, unsigned h, unsigned short* src, unsigned short* dst, unsigned,
                                 unsigned, MP_Params* P)
{
    return runFocus(w, h, src, dst, P, kLum, PlaneKind::Luminance, MP_TaskPre2_calcPixelHDRfocusstacklum,
                    MP_Task_calcPixelHDRfocusstacklum);
}
int MP_calcPixelHDRfocusstackrgb(unsigned w, unsigned h, unsigned short* src, unsigned short* dst, unsigned,
                                 unsigned, MP_Params* P)
{
    return runFocus(w, h, src, dst, P, kRgb, PlaneKind::Activity, MP_TaskPre2_calcPixelHDRfocusstackrgb,
                    MP_Task_calcPixelHDRfocusstackrgb);
}
int MP_calcPixelHDRfocusstackvar(unsigned w, unsigned h, unsigned short* src, unsigned short* dst, unsigned,
                                 unsigned, MP_Params* P)
{
    return runFocus(w, h, src, dst, P, kVar, PlaneKind::Activity, MP_TaskPre2_calcPixelHDRfocusstackvar,
                    MP_Task_calcPixelHDRfocusstackvar);
}
int MP_calcPixelHDRfocusstackmse(unsigned w, unsigned h, unsigned short* src, unsigned short* dst, unsigned,
                                 unsigned, MP_Params* P)
{
    return runFocus(w, h, src, dst, P, kMse, PlaneKind::Activity, MP_TaskPre2_calcPixelHDRfocusstackmse,
                    MP_Task_calcPixelHDRfocusstackmse);
}
int MP_calcPixelHDRfocusstackmce(unsigned w, unsigned h, unsigned short* src, unsigned short* dst, unsigned,
                                 unsigned, MP_Params* P)
{
    return runFocus(w, h, src, dst, P, kMce, PlaneKind::Activity, MP_TaskPre2_calcPixelHDRfocusstackmce,
                    MP_Task_calcPixelHDRfocusstackmce);
}
// Needs more memory than the single-scale entry: two further buffers of 12 bytes per pixel in
// total, besides the float planes.
int MP_calcPixelHDRfocusstackpyramidmse(unsigned w, unsigned h, unsigned short* src, unsigned short* dst, unsigned,
                                        unsigned, MP_Params* P)
{
    return runPyramid(w, h, src, dst, P, kPyrMse, MP_TaskPre2_calcPixelHDRfocusstackpyramidmse,
                      MP_Task_calcPixelHDRfocusstackpyramidmse, MP_Tasksum_calcPixelHDRfocusstackpyramidmse,
                      MP_Taskdiv_calcPixelHDRfocusstackpyramidmse);
}
int MP_calcPixelHDRfocusstackpyramidmce(unsigned w, unsigned h, unsigned short* src, unsigned short* dst, unsigned,
                                        unsigned, MP_Params* P)
{
    return runPyramid(w, h, src, dst, P, kPyrMce, MP_TaskPre2_calcPixelHDRfocusstackpyramidmce,
                      MP_Task_calcPixelHDRfocusstackpyramidmce, MP_Tasksum_calcPixelHDRfocusstackpyramidmce,
                      MP_Taskdiv_calcPixelHDRfocusstackpyramidmce);
}
