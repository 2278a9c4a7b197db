// What every processor filter of the exposure and enhance families shares: slices and packs with their
// progress posts, the table pre-pass, the luminance plane, the colour map, the window weight table,
// the row window with its panorama wrap table, the mask curve, the radius rule, slider clamping and the
// allocation entry points (which a test can make fail).
//
// Each filter file keeps its own TaskParams / TaskParamsV records and task functions; these helpers
// cut the work and do the parts that are the same everywhere. One filter runs at a time (the engine
// lock is held by the execution entries), so the helpers keep no locks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "MP_calc.h"
#include "kernels/MP_params.h"
#include "runtime/kernelthreads.h"

namespace MP
{
// The single-precision value nearest 1/65535: a 16-bit sample times this is its value in 0..1.
constexpr float kInv65535 = 0.000015259022f;

// Slice count of every fan-out: MP_idealThreadCount, at least 1.
int FilterThreads();

// ---- allocation ---------------------------------------------------------------------------------

// malloc and the engine scratch block, both failing on request of the test hook below.
void* FilterMalloc(size_t bytes);
void* FilterScratch(uint64_t bytes);
// Test hook: the allocation `index` (0 = the next one) made through FilterMalloc / FilterScratch from
// now on returns null; a negative index switches the hook off.
void SetFilterAllocFailure(int index);

// ---- values from presets --------------------------------------------------------------------------

// A slider row value limited to 0..1 (NaN counts as 0).
float Slider(float v);
// The slider value of p[row][0], clamped.
inline float SliderRow(const MP_Params* params, int row)
{
    return Slider(params->p[row][0]);
}
// The half-width of the row window at row offset dy, limited to 0..500.
int WindowHalfWidth(const MP_Params* params, int dy);
// lx_max limited to 0..500.
int WindowMax(const MP_Params* params);

// ---- slicing ---------------------------------------------------------------------------------------

// End of slice i (1..n) of a one-pack cut of h rows.
int OnePackEnd(int i, int n, int h);
// One pack of n row slices, one wait. Empty slices are skipped unless submitEmpty.
void RunOnePack(TaskFunc func, TaskFuncParams& tp, int h, bool submitEmpty = false);

// Pack count of the main pass: max(1, (int)(h / (n * 64))).
int PackCount(int n, int h);
// End of slice k (1..n) of pack j of P; the last slice of the last pack ends at h.
int PackSliceEnd(int j, int P, int k, int n, int h);

// Where a driver reports: the dispatcher's category, start and span.
struct FilterProgress
{
    int category;
    float start;
    float delta;
};
// The current values of _category, _progressstart and _progressdelta.
FilterProgress CurrentProgress();

// The main pass in packs: a wait after every pack, then a post after pack j when j % interval == 0
// (interval 0: no posts). When panoramaFunc is set, each slice asks MP_UI_GetPanoramaMode at
// submission and takes panoramaFunc while it is non-zero.
void RunPacks(TaskFunc func, TaskFuncParams& tp, int h, int interval, TaskFunc panoramaFunc = nullptr);
// The same with an explicit progress range.
void RunPacks(TaskFunc func, TaskFuncParams& tp, int h, int interval, const FilterProgress& progress,
              TaskFunc panoramaFunc);

// RunPacks with the same packs, waits and posts, for band functions whose rows do not depend on each
// other: the pack's tasks take its rows a few at a time from a shared counter instead of one fixed
// slice each, so a slice that is costlier than the others (black borders, longer rays, clipped
// windows, a busy core) no longer holds up the wait at the end of the pack. The rows, and so the
// result, are the same at every thread count.
void RunPacksBalanced(TaskFunc func, TaskFuncParams& tp, int h, int interval);

// A driver's final copy of its working image into dest, split over the task pool (one thread cannot
// move a large image as fast as several). Every part is copied even if a cancel is requested while it
// runs: the caller decided to copy, and dest must not end half old, half new.
void CopyToDest(void* dst, const void* src, size_t bytes);

// Table pre-pass: n slices of 0..65536, all submitted, one wait.
void RunLutSlices(TaskFunc func, TaskFuncParams& tp);

// Weight-table rows: slices of the offsets -r..r, both ends included in each slice, no row in two
// slices, one wait.
int WeightSliceEnd(int j, int n, int r);
void RunWeightRows(TaskFunc func, TaskFuncParams& tp, int r);

// ---- per-pixel building blocks --------------------------------------------------------------------

// A value in 0..1 as a sample: 0 below 0 (and for NaN), 65535 above 1, else truncated.
inline unsigned short ToSample(float x)
{
    if (!(x >= 0.0f))
        return 0;
    if (x > 1.0f)
        return 65535;
    return static_cast<unsigned short>(static_cast<int>(x * 65535.0f));
}

struct Hsv
{
    float h, s, v;
};

// The colour operators' HSV, hue in degrees: an exact grey reads as hue 0 with S = 0.001/V, black as
// all zero.
inline Hsv ToHsv(float r, float g, float b)
{
    float V = r > g ? r : g;
    V = V > b ? V : b;
    float m = r < g ? r : g;
    m = m < b ? m : b;
    float delta = V - m;
    if (!(delta > 0.0f))
        delta = 0.001f;
    if (V == 0.0f)
        return {0.0f, 0.0f, 0.0f};
    float h;
    if (r == V)
        h = (g - b) / delta;
    else if (g == V)
        h = (b - r) / delta + 2.0f;
    else
        h = (r - g) / delta + 4.0f;
    h *= 60.0f;
    if (h < 0.0f)
        h += 360.0f;
    return {h, delta / V, V};
}

// Red, green and blue of six-sector HSV: sector i (0..5; any other value counts as 5) with the value V
// and the sector's p = V(1 - S), q = V(1 - S f), t = V(1 - S(1 - f)).
inline void SectorRgb(int i, float V, float p, float q, float t, float* rgb)
{
    static const int kPick[6][3] = {{0, 3, 1}, {2, 0, 1}, {1, 0, 3}, {1, 2, 0}, {3, 1, 0}, {0, 1, 2}};
    const float v[4] = {V, p, q, t};
    const int* k = kPick[i >= 0 && i < 5 ? i : 5];
    rgb[0] = v[k[0]];
    rgb[1] = v[k[1]];
    rgb[2] = v[k[2]];
}

// Q14 luminance weights (int)(w * scale) of the block's lumr, lumg, lumb.
struct LumWeights
{
    int r, g, b;
};
LumWeights QWeights(const MP_Params* params, float scale);

// Rows [y0, y1) of the luminance plane: (R wr + G wg + B wb) >> 14 with the Q14 weights, or from the
// colour map ((R cR + G cG + B cB) >> 15) when colmap is set.
void LumPlaneRows(const unsigned short* src, unsigned short* plane, int width, int y0, int y1,
                  const LumWeights& w, const unsigned short* colmap);

// The colour map of the driver: allocated always (so a failure fails the filter in every mode),
// filled only in adaptive-luminance mode. Returns null when it cannot be had; *filled says whether
// the luminance is to be taken from it.
unsigned short* AllocColmap(int width, int height);
bool FillColmapIfMode(unsigned short* src, unsigned short* colmap, int width, int height, int srcPixelBytes,
                      int dstPixelBytes, float factor);

// Table entries [first, end) of the mask curve of a spline row (x at the even, y at the odd indices).
void MaskTableSlice(int first, int end, float* table, const float* row);

// Window radius of a radius slider in row 0: r = (int)(500 p[0][0] psf ukm), the loop step s, r
// rounded down to a multiple of s; a radius below 1 becomes 1 (*clampedUp says so).
struct FilterRadius
{
    int r;
    int step;
    bool clampedUp;
};
FilterRadius RadiusFromSlider(MP_Params* params, float base);

// Weight-table rows dy in [dyFirst, dyLast] (both included): localexp at (dy, dx) =
// MP_exp_table[min(65535, (int)((dx^2 + dy^2) k))], out to the larger of r and that row's half-width.
void WeightRows(int dyFirst, int dyLast, int r, float k, const MP_Params* params);

// Vertical extent of the window at row y: top and bottom offsets (step s, clipped; in panorama mode
// the top is -y itself where y - r < 0).
void WindowRowsAt(int y, int height, int r, int s, bool panorama, int* top, int* bottom);

// Panorama column wrap: index x + dx (for any |dx| <= the reach given at build time) to 0..width-1.
struct WrapTable
{
    int* base = nullptr;     // the allocation
    const int* at = nullptr; // at[i] valid for i in -reach .. width - 1 + reach
    int reach = 0;
};
// Builds the table for columns reaching `reach` beyond either edge (at least the width, as the
// classic 3 x width table). False when it cannot be allocated.
bool BuildWrapTable(WrapTable* table, int width, int reach);
void FreeWrapTable(WrapTable* table);
} // namespace MP
