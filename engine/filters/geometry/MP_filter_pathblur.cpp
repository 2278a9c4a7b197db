// Blurs along paths and the dissolve: the circular blur averages along an arc about the image centre,
// the directional blur along the drawn line, the warp along each pixel's ray toward a centre (both
// with a glow term and a luminance mask); the dissolve scatters pixels by repeated random steps of up
// to three pixels. All read the unchanged input and build the result apart, so source and destination
// may be the same buffer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "filters/geometry/MP_filter_geometry.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"

namespace
{
using MP::kInv65535;
using MP::geo::Low16;
using MP::geo::TruncClamp;

// Longest arc, longest warp ray, most dissolve iterations and reseeds a preset can ask for.
constexpr int kMaxArcSamples = 200;
// A full slider gives 1.0 * 500 + 1 = 501 samples, so this cap only catches values beyond the
// slider's range.
constexpr int kMaxWarpSamples = 501;
// A slider of 1 at preview scale 1 gives 49 + 1 = 50 iterations.
constexpr int kMaxDissolveIterations = 50;
// Each slice has its own seed, so changing this number changes the pattern as well as the split of
// the work.
constexpr int kDissolveSlices = 16;

// File-wide task block. Each entry point fills it, and TaskParamsV below, while holding the engine
// lock; two filters at once would overwrite each other's settings.
TaskFuncParams TaskParams;

// The settings of one run. Begin resets them, the entry point adds its own fields, and the tasks
// read them through tp.vars as const.
struct Vars
{
    int W, H;
    float fw, fh;
    float lumr, lumg, lumb;
    float glow;
    // Slider row from which the mask phase fills MP_temp_table; it stays null for the circular
    // blur and the dissolve, which use no mask.
    const float* maskRow;
    // RadialBlur
    int samples;
    // Signed turn between two samples, in the same fixed-point units as the start angle: 256 units
    // are one sine-table entry, about 2^24 a full turn.
    int32_t angleStep;
    // DirBlur
    float x1, y1, x2, y2;
    // Preview scale; it shrinks the directional blur's sample limit along with the picture.
    float psf;
    // Warp
    float cx, cy;
    // Upper scale of a ray's sample count, 1 to kMaxWarpSamples.
    int lmax;
    // Dissolve
    int blend;
    // Start states of the slices' generators, rewritten before the tasks of each iteration are
    // queued.
    int32_t seeds[kDissolveSlices];
    const unsigned short* src;
    // Scratch image for the blurs and the warp. It is null for the dissolve, whose tasks take
    // their buffers from ptr_a and ptr_b.
    unsigned short* out;
};
Vars TaskParamsV;

// Index of the first sample of row y. The factors are widened before multiplying so that a large
// image does not overflow int; y must not be negative.
inline size_t RowOffset(const Vars& v, int y)
{
    return static_cast<size_t>(y) * static_cast<size_t>(v.W) * 3;
}

// The mask value of a colour in 0..1, from the table the mask phase filled.
inline float MaskOf(const Vars& v, const float* c0)
{
    // A luminance of 1 reads the last entry, 65535; Low16 keeps the index within the 65536 entries
    // whatever the weights add up to.
    const float L0 = v.lumr * c0[0] + v.lumg * c0[1] + v.lumb * c0[2];
    return MP_temp_table[Low16(L0 * 65535.0f)];
}

// The glow mix shared by the directional blur and the warp.
inline void GlowMix(const Vars& v, const float* c0, const float* a, float m, unsigned short* o)
{
    for (int c = 0; c < 3; ++c)
    {
        // The glow term is limited at 1: two full channels give 2 * 0.707 = 1.414, cut to 1, while
        // two of 0.5 give about 0.354.
        const float gl = std::min(1.0f, (c0[c] * c0[c] + a[c] * a[c]) * 0.707f);
        // A mask m of 0 leaves the pixel's own colour and 1 takes the effect in full. With c0 =
        // 0.2, a = 0.6, no glow and m = 0.5 the result is 0.4.
        o[c] = MP::ToSample(c0[c] * (1.0f - m) + (a[c] * (1.0f - v.glow) + gl * v.glow) * m);
    }
}

// Here y_start and y_end count table entries, not image rows.
void MP_TaskPre1_calcPixelMaskTable(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp_table, v.maskRow);
}

// ---- RadialBlur -------------------------------------------------------------------------------------

void MP_TaskPre1_calcPixelRadialBlur(TaskFuncParams tp)
{
    // One full turn spread over the table, entry 65535 coming back to the value of entry 0. This
    // overwrites the table the masks use, so each run has to fill it afresh.
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp_table[i] = sinf(static_cast<float>(i) / 65535.0f * 2.0f * 3.1415927f);
}

// Averages up to `samples` points on the circle through the pixel. The start angle is theta minus
// a quarter turn, and x uses minus the sine and y the cosine, so the first sample falls on the
// pixel itself and the arc runs to one side of it.
void MP_Task_calcPixelRadialBlur(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const float cx = v.fw * 0.5f, cy = v.fh * 0.5f;
    // Radius of the largest centred circle, less a margin of 5 pixels: 1920 x 1080 gives 535. Arcs
    // inside it cannot leave the image, so they skip the bounds test. Below 10 pixels of width or
    // height it is negative and the test is always made.
    const float ri = std::min(v.fw - 10.0f, v.fh - 10.0f) * 0.5f;
    const int n = v.samples;
    // Unsigned, because the running angle may wrap and signed overflow would be undefined; a
    // negative step still turns backwards.
    const uint32_t K = static_cast<uint32_t>(v.angleStep);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* in = v.src + RowOffset(v, y);
        unsigned short* o = v.out + RowOffset(v, y);
        const float dy = static_cast<float>(y) - cy;
        for (int x = 0; x < v.W; ++x, in += 3, o += 3)
        {
            const float dx = static_cast<float>(x) - cx;
            const float F = sqrtf(dx * dx + dy * dy);
            const float theta = atan2f(dy, dx);
            // Fixed-point angle, 2670136 units per radian; wraps like the 32-bit integer it is.
            uint32_t a = static_cast<uint32_t>(
                static_cast<int32_t>(TruncClamp((theta - 1.5707964f) * 2670136.0f, -2147483647, 2147483647)));
            // At most 200 samples of 65535 make 13,107,000, which fits an int and is still exact
            // as a float.
            int sum[3] = {0, 0, 0};
            int k = 0;
            const bool whole = ri > F;
            for (int i = 0; i < n; ++i, a += K)
            {
                // The signed shift and the mask together wrap negative angles. A pixel right of
                // the centre starts at -pi/2, about -4194240 units; shifted that is -16384, masked
                // 49152, where the sine is -1, so px becomes cx + F.
                const int e = static_cast<int32_t>(a) >> 8;
                const float s = MP_temp_table[e & 0xFFFF];
                const float co = MP_temp_table[(e + 16384) & 0xFFFF];
                const int px = static_cast<int>(cx - s * F);
                const int py = static_cast<int>(F * co + cy);
                // Samples off the image are left out of both sum and count, so arcs crossing the
                // border do not darken.
                if (!whole && (px < 0 || px >= v.W || py < 0 || py >= v.H))
                    continue;
                const unsigned short* p = v.src + RowOffset(v, py) + static_cast<size_t>(px) * 3;
                sum[0] += p[0];
                sum[1] += p[1];
                sum[2] += p[2];
                ++k;
            }
            for (int c = 0; c < 3; ++c)
            {
                const float c0 = static_cast<float>(in[c]) * kInv65535;
                // With no samples, as at a length slider of 0, the pixel keeps its own colour and
                // nothing is divided by zero.
                const float r = k > 0 ? static_cast<float>(sum[c]) * kInv65535 / static_cast<float>(k) : c0;
                o[c] = static_cast<unsigned short>(static_cast<int>(r * 65535.0f));
            }
        }
    }
}

// ---- DirBlur ----------------------------------------------------------------------------------------

void MP_Task_calcPixelDirBlur(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const float dx = v.x2 - v.x1, dy = v.y2 - v.y1;
    // Both come to a quarter of the drawn line: the blur reaches an eighth of it to either side of
    // the pixel.
    const float vx = dx * 0.125f - dx * -0.125f, vy = dy * 0.125f - dy * -0.125f;
    const int len = static_cast<int>(sqrtf(vx * vx + vy * vy));
    // Up to a length of 1000 every position is taken. Beyond that the stride grows very slowly:
    // 3000 gives 2000^0.125 = 2.59, so 2.
    const int step = std::max(1, static_cast<int>(powf(static_cast<float>(std::max(len - 1000, 0)), 0.125f)));
    const int L = std::max(1, std::min(TruncClamp(v.psf * 500.0f, 0, 1 << 24), len));
    // Share of one sample in the average: L = 500 with step 2 takes 250 samples of 0.004 each.
    const float weight = static_cast<float>(step) / static_cast<float>(L);
    const float incx = vx * static_cast<float>(step) / static_cast<float>(L);
    const float incy = vy * static_cast<float>(step) / static_cast<float>(L);
    const bool pano = MP::KernelPanorama();
    const int W = v.W, H = v.H;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* in = v.src + RowOffset(v, y);
        unsigned short* o = v.out + RowOffset(v, y);
        for (int x = 0; x < W; ++x, in += 3, o += 3)
        {
            const float sx0 = static_cast<float>(x) - dx / 8.0f, sy0 = static_cast<float>(y) - dy / 8.0f;
            const int ax = static_cast<int>(sx0), ay = static_cast<int>(sy0);
            const int bx = static_cast<int>(static_cast<float>(x) + dx / 8.0f);
            const int by = static_cast<int>(static_cast<float>(y) + dy / 8.0f);
            // When both ends lie well inside, so does the straight line between them, and the loop
            // can skip wrapping and clamping. The margin covers the rounding that builds up in px
            // and py.
            const bool free = ax > 1 && ax < W - 2 && bx > 1 && bx < W - 2 && ay > 1 && ay < H - 2 && by > 1 &&
                              by < H - 2;
            // L may reach 2^24, and that many samples of 65535 overflow 32 bits.
            int64_t sum[3] = {0, 0, 0};
            float px = sx0, py = sy0;
            for (int k = 0; k < L; k += step, px += incx, py += incy)
            {
                int u = static_cast<int>(px), w = static_cast<int>(py);
                if (!free)
                {
                    // In a panorama the left and right edges meet, so column -5 becomes W - 5.
                    // Rows do not wrap; they repeat the edge row.
                    if (pano)
                    {
                        if (u < 0)
                            u += W;
                        else if (u >= W)
                            u -= W;
                    }
                    // Also after the wrap: a position may not leave the row by rounding.
                    u = std::clamp(u, 0, W - 1);
                    w = std::clamp(w, 0, H - 1);
                }
                const unsigned short* p = v.src + RowOffset(v, w) + static_cast<size_t>(u) * 3;
                sum[0] += p[0];
                sum[1] += p[1];
                sum[2] += p[2];
            }
            float c0[3], a[3];
            for (int c = 0; c < 3; ++c)
            {
                c0[c] = static_cast<float>(in[c]) * kInv65535;
                a[c] = static_cast<float>(sum[c]) * weight * kInv65535;
            }
            // The mask is taken from the unblurred colour, so the blur cannot shift its own
            // selection.
            GlowMix(v, c0, a, MaskOf(v, c0), o);
        }
    }
}

// ---- Warp -------------------------------------------------------------------------------------------

// One pixel's ray toward the centre: `count` samples, each step moving the share N of the way.
struct WarpRay
{
    // Position and step share. N applies to the distance still left, so the steps get shorter
    // toward the centre and samples gather there.
    float px, py, N;
    int count;
    int sum[3];
};

// Adds the sample first and moves afterwards, so a ray's first sample is the pixel itself.
inline void WarpStep(const Vars& v, WarpRay& r)
{
    // The ray stays between the pixel and the centre; the clamp only guards rounding.
    const int u = std::clamp(static_cast<int>(r.px), 0, v.W - 1);
    const int w = std::clamp(static_cast<int>(r.py), 0, v.H - 1);
    const unsigned short* p = v.src + RowOffset(v, w) + static_cast<size_t>(u) * 3;
    r.sum[0] += p[0];
    r.sum[1] += p[1];
    r.sum[2] += p[2];
    r.px = r.px + (v.cx - r.px) * r.N;
    r.py = r.py + (v.cy - r.py) * r.N;
}

// Neighbouring pixels walk their rays side by side: each ray's steps depend on the one before, so one
// ray at a time waits on every step; several at once keep the core busy. Every ray still takes its own
// steps in its own order, and the sums are integers. The rows go in tiles of kWarpTileRows x
// kWarpTileCols: the rays of a compact tile run close together toward the centre and share their cache
// lines, where the rays of a whole row fan out over a large part of the image.
constexpr int kWarpLanes = 4;
constexpr int kWarpTileRows = 16;
constexpr int kWarpTileCols = 64;

// Does columns xa to xb - 1 of one row. Groups of four rays first walk together for as many steps
// as the shortest has, then each finishes alone.
void WarpRow(const Vars& v, float A, int y, int xa, int xb)
{
    const float lmax = static_cast<float>(v.lmax);
    const unsigned short* in = v.src + RowOffset(v, y) + static_cast<size_t>(xa) * 3;
    unsigned short* o = v.out + RowOffset(v, y) + static_cast<size_t>(xa) * 3;
    const float fy = static_cast<float>(y);
    const float ey = v.cy - fy;
    for (int x0 = xa; x0 < xb; x0 += kWarpLanes)
    {
        const int lanes = std::min(kWarpLanes, xb - x0);
        WarpRay rays[kWarpLanes];
        int common = std::numeric_limits<int>::max();
        for (int l = 0; l < lanes; ++l)
        {
            const float fx = static_cast<float>(x0 + l);
            const float ex = v.cx - fx;
            WarpRay& r = rays[l];
            // The count is (distance / image diagonal)^0.6 * lmax, cut to an int: half a diagonal
            // away with lmax 501 gives 330. The centre has distance 0 and so no samples.
            r = WarpRay{fx, fy, 0.0f, static_cast<int>(powf(ex * ex + ey * ey, 0.3f) * A), {0, 0, 0}};
            // Over a long ray the share of the way left is about exp(-0.003 * lmax), 0.22 for lmax
            // 501. From count 2 on, N stays below 1 and no sample passes the centre; with count 1
            // the move comes after the only sample.
            if (r.count >= 1)
                r.N = lmax * 0.003f / static_cast<float>(r.count);
            // A count below 1 stops the shared walk for the whole group; the other rays then run
            // fully in the loop further down.
            common = std::min(common, std::max(r.count, 0));
        }
        // A short group at the end of the range has unset entries in rays, so it must not enter
        // the four-lane loop; common = 0 leaves all its steps to the loop by ray.
        if (lanes == kWarpLanes)
            for (int k = 0; k < common; ++k)
                for (int l = 0; l < kWarpLanes; ++l)
                    WarpStep(v, rays[l]);
        else
            common = 0;
        for (int l = 0; l < lanes; ++l, in += 3, o += 3)
        {
            WarpRay& r = rays[l];
            for (int k = common; k < r.count; ++k)
                WarpStep(v, r);
            float c0[3], a[3];
            for (int c = 0; c < 3; ++c)
                c0[c] = static_cast<float>(in[c]) * kInv65535;
            for (int c = 0; c < 3; ++c)
                a[c] = r.count < 1 ? c0[c]
                                   : static_cast<float>(r.sum[c]) * kInv65535 / static_cast<float>(r.count);
            GlowMix(v, c0, a, MaskOf(v, c0), o);
        }
    }
}

void MP_Task_calcPixelWarpReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    // The part of the sample count that is the same for all pixels: lmax divided by the image
    // diagonal to the power 0.6. WarpRow raises the squared distance to 0.3, which is the matching
    // power.
    const float A = powf(1.0f / sqrtf(v.fw * v.fw + v.fh * v.fh), 0.6f) * static_cast<float>(v.lmax);
    for (int y0 = tp.y_start; y0 < tp.y_end; y0 += kWarpTileRows)
    {
        // The last tile is cut at the task's own end, so that no task writes rows of another.
        const int y1 = std::min(tp.y_end, y0 + kWarpTileRows);
        for (int x0 = 0; x0 < v.W; x0 += kWarpTileCols)
        {
            const int x1 = std::min(v.W, x0 + kWarpTileCols);
            for (int y = y0; y < y1; ++y)
                WarpRow(v, A, y, x0, x1);
        }
    }
}

// ---- Dissolve ---------------------------------------------------------------------------------------

struct DissolveIo
{
    const unsigned short* in;
    unsigned short* out;
};

// One iteration over one slice. It writes just its own rows but reads up to three rows beyond
// them, so the input buffer must be complete and unchanged while the slices run.
void MP_Task_calcPixelDissolve(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    // Zero stands twice to fill eight entries, so three random bits can index the table; each axis
    // stays put in 2 of 8 cases.
    static constexpr int kOffsets[8] = {-3, -2, -1, 0, 0, 1, 2, 3};
    const unsigned short* in = static_cast<const unsigned short*>(tp.ptr_a);
    unsigned short* out = static_cast<unsigned short*>(tp.ptr_b);
    // A local copy: tasks do not write the state back, and the driver supplies new seeds for the
    // next iteration.
    uint32_t s = static_cast<uint32_t>(v.seeds[tp.slice_index]);
    const int g = v.blend;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        unsigned short* o = out + RowOffset(v, y);
        const unsigned short* own = in + RowOffset(v, y);
        for (int x = 0; x < v.W; ++x, o += 3, own += 3)
        {
            // The draw for x comes before the one for y; swapping them would change the pattern.
            // The bits from 16 up are used because the low bits of such a generator repeat after
            // short periods.
            s = s * 214013u + 2531011u;
            const int xs = std::clamp(x + kOffsets[(static_cast<int32_t>(s) >> 16) & 7], 0, v.W - 1);
            s = s * 214013u + 2531011u;
            const int ys = std::clamp(y + kOffsets[(static_cast<int32_t>(s) >> 16) & 7], 0, v.H - 1);
            const unsigned short* p = in + RowOffset(v, ys) + static_cast<size_t>(xs) * 3;
            // g is the weight of the pixel's own colour out of 256. At 64 the result is three
            // quarters moved colour and one quarter own; at 0 the plain copy gives the same as the
            // formula.
            if (g == 0)
            {
                o[0] = p[0];
                o[1] = p[1];
                o[2] = p[2];
            }
            else
                for (int c = 0; c < 3; ++c)
                    o[c] = static_cast<unsigned short>((p[c] * (256 - g) + own[c] * g) >> 8);
        }
    }
}

// ---- drivers ----------------------------------------------------------------------------------------

inline size_t ImageBytes(unsigned width, unsigned height)
{
    // Three samples of two bytes per pixel, without padding between rows.
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 6;
}

void Begin(unsigned width, unsigned height, const MP_Params* params, const unsigned short* src,
           unsigned short* out)
{
    Vars& v = TaskParamsV;
    // Clears what the previous filter left, so fields a filter does not set are zero or null.
    // Begin therefore has to come before the entry point's own settings.
    v = Vars{};
    v.W = static_cast<int>(width);
    v.H = static_cast<int>(height);
    v.fw = static_cast<float>(v.W);
    v.fh = static_cast<float>(v.H);
    v.lumr = params->lumr;
    v.lumg = params->lumg;
    v.lumb = params->lumb;
    v.src = src;
    v.out = out;
}

// Table phase, the band phase with a post after every band, and the copy into dest, which a cancel
// skips (dropped bands leave the scratch image incomplete).
void Finish(MP_Params* params, unsigned short* dst, size_t bytes, TaskFunc pre, TaskFunc band)
{
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    // The band tasks read MP_temp_table, so the table phase has to come first.
    MP::RunLutSlices(pre, TaskParams);
    MP::RunPacksBalanced(band, TaskParams, TaskParamsV.H, 1);
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        MP::CopyToDest(dst, TaskParamsV.out, bytes);
}
} // namespace

int MP_calcPixelRadialBlur(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                           unsigned, MP_Params* params)
{
    // Held until return, as the task blocks and MP_temp_table are shared by all filters here.
    MP::EngineLock lock;
    const size_t bytes = ImageBytes(width, height);
    unsigned short* out = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    if (!out)
        return -1;
    Begin(width, height, params, src, out);
    Vars& v = TaskParamsV;
    const float ps = params->previewscalingfactor;
    // Fewer samples in a reduced preview, each turning further through the 1 / ps in angleStep: at
    // scale 0.5 a full slider gives 100 samples of twice the angle, and the arc stays the same.
    v.samples = TruncClamp(MP::SliderRow(params, 0) * 200.0f * ps, 0, kMaxArcSamples);
    // A slider of 0.5 means no turn, 0 and 1 half a turn either way. Times 200 samples of 0.002
    // the longest arc is 0.4 of that, 72 degrees.
    const float alpha = ((1.0f - MP::SliderRow(params, 1)) - 0.5f) * 2.0f * 3.1415927f;
    v.angleStep = TruncClamp(alpha * ((1.0f / ps) * 0.002f) * 2670136.0f, -2147483647, 2147483647);
    Finish(params, dst, bytes, MP_TaskPre1_calcPixelRadialBlur, MP_Task_calcPixelRadialBlur);
    return 0;
}

int MP_calcPixelDirBlur(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                        unsigned, MP_Params* params)
{
    MP::EngineLock lock;
    const size_t bytes = ImageBytes(width, height);
    unsigned short* out = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    if (!out)
        return -1;
    Begin(width, height, params, src, out);
    Vars& v = TaskParamsV;
    v.glow = MP::SliderRow(params, 0);
    // The row holds the line's ends as fractions of the image. Just their difference matters
    // later, so moving the line without turning or stretching it changes nothing.
    v.x1 = MP::Slider(params->p[1][0]) * v.fw;
    v.y1 = MP::Slider(params->p[1][1]) * v.fh;
    v.x2 = MP::Slider(params->p[1][2]) * v.fw;
    v.y2 = MP::Slider(params->p[1][3]) * v.fh;
    v.psf = params->previewscalingfactor;
    v.maskRow = params->p[2];
    Finish(params, dst, bytes, MP_TaskPre1_calcPixelMaskTable, MP_Task_calcPixelDirBlur);
    return 0;
}

int MP_calcPixelWarp(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                     unsigned, MP_Params* params)
{
    MP::EngineLock lock;
    const size_t bytes = ImageBytes(width, height);
    unsigned short* out = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    if (!out)
        return -1;
    Begin(width, height, params, src, out);
    Vars& v = TaskParamsV;
    // From 1 at slider 0 to 501 at slider 1. With lmax 1 a pixel nearer to the centre than a full
    // diagonal gets count 0 and is averaged with nothing.
    v.lmax = std::max(1, TruncClamp(MP::SliderRow(params, 0) * 500.0f + 1.0f, 0, kMaxWarpSamples));
    v.glow = MP::SliderRow(params, 1);
    // A centre on the right or bottom edge (the row holds 0..1) moves one pixel inside.
    v.cx = MP::Slider(params->p[2][0]) * v.fw;
    v.cy = MP::Slider(params->p[2][1]) * v.fh;
    if (v.cx >= v.fw)
        v.cx = v.fw - 1.0f;
    if (v.cy >= v.fh)
        v.cy = v.fh - 1.0f;
    v.maskRow = params->p[3];
    Finish(params, dst, bytes, MP_TaskPre1_calcPixelMaskTable, MP_Task_calcPixelWarpReduced);
    return 0;
}

int MP_calcPixelDissolve(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                         unsigned, MP_Params* params)
{
    MP::EngineLock lock;
    const size_t bytes = ImageBytes(width, height);
    // Two buffers, because an iteration reads neighbours of the pixels it replaces and cannot work
    // in place.
    unsigned short* A = static_cast<unsigned short*>(MP::FilterMalloc(bytes));
    unsigned short* B = static_cast<unsigned short*>(MP::FilterMalloc(bytes));
    if (!A || !B)
    {
        // One of the two may have been allocated; free accepts null for the other.
        std::free(A);
        std::free(B);
        return -1;
    }
    Begin(width, height, params, src, nullptr);
    Vars& v = TaskParamsV;
    const MP::FilterProgress progress = MP::CurrentProgress();
    const int H = v.H;
    // A fixed seed, so the same settings give the same pattern on each run.
    MP_UI_SetRandomSeed(0x12345678);
    const int c = TruncClamp(MP::SliderRow(params, 0) * 49.0f * params->previewscalingfactor + 1.0f, 1,
                             kMaxDissolveIterations);
    // Up to 100 extra reseeds for a slider of 1; they choose another pattern without changing its
    // strength.
    const int reseeds = static_cast<int>(100.0f * MP::SliderRow(params, 1));
    // At most 0.25 * 256 = 64 for a slider of 1, a quarter of the pixel's own colour.
    v.blend = static_cast<int>(0.25f * MP::SliderRow(params, 2) * 256.0f);
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    for (int i = 0; i < c; ++i)
    {
        for (int j = 0; j < kDissolveSlices; ++j)
        {
            int a = MP_rand(), b = MP_rand();
            // Two 15-bit draws make one non-negative seed: a fills bits 16 to 30, b bits 0 to 14.
            MP_UI_SetArrayRandomSeed(j, ((a & 0x7fff) << 16) + (b & 0x7fff));
            for (int k = 0; k < reseeds; ++k)
            {
                a = MP_ArrayRand(j);
                b = MP_ArrayRand(j);
                MP_UI_SetArrayRandomSeed(j, ((a & 0x7fff) << 16) + (b & 0x7fff));
            }
            v.seeds[j] = MP_UI_GetArrayRandomSeed(j);
        }
        // The buffers alternate: src to B, B to A, A to B and so on. src is only read, which makes
        // the const_cast harmless, and an odd number of iterations ends in B, an even one in A.
        TaskParams.ptr_a = const_cast<unsigned short*>(i == 0 ? src : (i % 2 == 1 ? B : A));
        TaskParams.ptr_b = i % 2 == 0 ? B : A;
        // Sixteen fixed slices whatever the thread count, so that the pattern is the same everywhere.
        int start = 0;
        for (int j = 0; j < kDissolveSlices; ++j)
        {
            // Computed from j each time, so the slices cover all rows without gaps: H = 100 ends
            // them at 6, 12, 18, 25 and on to 100. The 64-bit product cannot overflow.
            const int end = std::min(H, static_cast<int>(static_cast<int64_t>(j + 1) * H / kDissolveSlices));
            // With fewer than 16 rows some slices are empty; the others still use the seed of
            // their own index.
            if (end <= start)
                continue;
            TaskParams.y_start = start;
            TaskParams.y_end = end;
            TaskParams.slice_index = j;
            C_AddTask(MP_Task_calcPixelDissolve, TaskParams);
            start = end;
        }
        // The next iteration reads the buffer just written and replaces the seeds, so all slices
        // must be done.
        C_WaitTasks();
        // The iterations cover nine tenths of this filter's share of the progress, the message
        // after the copy the rest: 5 of 10 done stand at 0.45 of delta.
        C_AddMessage(progress.category,
                     progress.start + static_cast<float>(i + 1) * 0.9f / static_cast<float>(c) * progress.delta);
    }
    // After a cancel the last buffer holds dropped slices: dest keeps what it held.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, c % 2 == 1 ? B : A, bytes);
    C_AddMessage(progress.category, progress.start + progress.delta);
    std::free(A);
    std::free(B);
    return 0;
}
