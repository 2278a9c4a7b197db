// The streak machinery shared by the Kirlian family, fire and smoke (see MP_kirlian.h).
#include "filters/glow/MP_kirlian.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "filters/glow/MP_filter_glow.h"
#include "filters/exposure/MP_filter_localcontrast.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_params.h"

using MP::kInv65535;
using MP::KirlianVars;

namespace
{
// The pre-pass keeps its own records: it runs inside an operator whose records stay in use.
TaskFuncParams PreParams;
MP::LocalContrastVars PreVars;
TaskFuncParams RotateParams;
// KirlianTranspose sets only the two image sizes, copy and dst in this record, so the rotation
// tasks may read no other field.
KirlianVars RotateVars;

const KirlianVars* Vars(const TaskFuncParams& tp)
{
    return static_cast<const KirlianVars*>(tp.vars);
}

// The casts come before the multiplication so that a large frame does not overflow int. Callers
// multiply the result by 3 for interleaved channels.
inline size_t At(int x, int y, int w)
{
    return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
}

// Rows of the image in normal layout that a merge or transposition task covers.
template <class F> void ForImageRows(const TaskFuncParams& tp, F f)
{
    // x and y are always image coordinates. A callback that reads a transposed buffer swaps them
    // itself, as At(y, x, v->imageHeight).
    const KirlianVars* v = Vars(tp);
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < v->imageWidth; ++x)
            f(v, x, y);
}

// One Kirlian streak: deposits of colour times intensity, the intensity decaying by q and the colour
// moving toward the tint after each.
struct Streak
{
    // The walkers below move the position; this type only tracks what is left of intensity and
    // colour.
    const KirlianVars* v;
    float c[3];
    float step[3];
    float I;

    // There is no bounds test here: the walkers must pass a position inside the frame.
    void Deposit(int px, int py)
    {
        int64_t* cell = v->glow + At(px, py, v->width) * 3;
        // Streaks of different tasks can cross in the same cell, so cells are changed only through
        // DepositAdd.
        for (int ch = 0; ch < 3; ++ch)
            MP::DepositAdd(cell + ch, c[ch] * I);
        // Decay follows the deposit, so the first one gets the full I0 and deposit number i,
        // counted from 0, gets I0 * q^i.
        I *= v->q;
        for (int ch = 0; ch < 3; ++ch)
            c[ch] += step[ch];
    }
};

// Needs n of at least 1 and a start inside the frame; the streak task ensures both.
void StraightFixed(Streak& s, int x, int y, float dx, float dy, int n)
{
    const KirlianVars* v = s.v;
    const int64_t W = v->width, H = v->height;
    int64_t px = MP::KirlianFixed(static_cast<float>(x) + 0.5f);
    int64_t py = MP::KirlianFixed(static_cast<float>(y) + 0.5f);
    // The step is converted once and then added as an integer, so the walk gathers no rounding
    // error and the end point computed below is exact.
    const int64_t ddx = MP::KirlianFixed(dx), ddy = MP::KirlianFixed(dy);
    // The last deposit's position in the walk's own arithmetic: positions move linearly, so when the
    // first and the last lie inside, every deposit does.
    const int64_t ex = MP::KirlianFixedPixel(px + (n - 1) * ddx);
    const int64_t ey = MP::KirlianFixedPixel(py + (n - 1) * ddy);
    if (ex >= 0 && ex < W && ey >= 0 && ey < H)
    {
        for (int i = 0; i < n; ++i, px += ddx, py += ddy)
            s.Deposit(static_cast<int>(MP::KirlianFixedPixel(px)),
                      static_cast<int>(MP::KirlianFixedPixel(py)));
        return;
    }
    // The streak leaves the frame somewhere, so each new position is tested before its deposit.
    // With W = 100, x = 98, dx = 1 and n = 5 the last position is pixel 102; the walk deposits at
    // 98 and 99 and stops.
    for (int i = 0; i < n; ++i)
    {
        s.Deposit(static_cast<int>(MP::KirlianFixedPixel(px)), static_cast<int>(MP::KirlianFixedPixel(py)));
        px += ddx;
        py += ddy;
        const int64_t qx = MP::KirlianFixedPixel(px), qy = MP::KirlianFixedPixel(py);
        if (qx < 0 || qx >= W || qy < 0 || qy >= H)
            return;
    }
}

// Tests the floats before they become int: -0.5 would truncate to 0 and pass as inside. A NaN
// fails the comparisons and ends the walk.
inline bool InsideFloat(float fx, float fy, int W, int H)
{
    return fx >= 0.0f && fy >= 0.0f && fx < static_cast<float>(W) && fy < static_cast<float>(H);
}

// Float walks test every position: rounding over thousands of steps may carry a straight line past
// an end-point estimate.
void StraightFloat(Streak& s, int x, int y, float dx, float dy, int n)
{
    float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
    for (int i = 0; i < n; ++i)
    {
        s.Deposit(static_cast<int>(fx), static_cast<int>(fy));
        fx += dx;
        fy += dy;
        if (!InsideFloat(fx, fy, s.v->width, s.v->height))
            return;
    }
}

void Curved(Streak& s, int x, int y, float dx, float dy, int n)
{
    const KirlianVars* v = s.v;
    // Random and field samples are 16-bit, so with this scale each can change the step by about
    // half of unrest or cohesion at most.
    const float U = v->unrest * kInv65535, C = v->cohesion * kInv65535;
    float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
    for (int i = 0; i < n; ++i)
    {
        const int px = static_cast<int>(fx), py = static_cast<int>(fy);
        s.Deposit(px, py);
        const size_t at = At(px, py, v->width);
        const int16_t* r = v->random + at * 2;
        const unsigned short* g = v->field + at * 3;
        // The bend is added to the step and not to the position, so it builds up along the streak.
        // Field channels 0 and 2 are the x and y gradients, with 32767 as the neutral value: a
        // sample of 65535 and a cohesion of 0.1 add 0.05 to the step.
        dx += static_cast<float>(r[0]) * U + (static_cast<float>(g[0]) - 32767.0f) * C;
        dy += static_cast<float>(r[1]) * U + (static_cast<float>(g[2]) - 32767.0f) * C;
        fx += dx;
        fy += dy;
        if (!InsideFloat(fx, fy, v->width, v->height))
            return;
    }
}
} // namespace

namespace MP
{
int KirlianRadius(const MP_Params* params)
{
    const float r = 25.0f * params->previewscalingfactor * params->unit_kernel_multiplier;
    // Written as a negation so that a NaN also ends up at radius 1. The upper limit is applied
    // before the conversion, so a huge value never reaches the cast to int.
    if (!(r >= 1.0f))
        return 1;
    return r >= static_cast<float>(kKirlianMaxRadius) ? kKirlianMaxRadius : static_cast<int>(r);
}

// The arrays are stored shifted by kKirlianReach so that offsets can be negative. A is an odd
// weight that falls with distance: for R = 10 it is 5 at offset 1, -5 at -1, 2 at 4 and 0 at the
// centre.
void KirlianTables(KirlianVars* vars, const MP_Params* params, int R)
{
    R = std::clamp(R, 1, kKirlianMaxRadius);
    vars->R = R;
    for (int k = -kKirlianReach; k <= kKirlianReach; ++k)
    {
        const float sign = k > 0 ? 1.0f : (k < 0 ? -1.0f : 0.0f);
        const float a = sign * static_cast<float>(R) / static_cast<float>(std::abs(k) + 1);
        vars->A[kKirlianReach + k] = a;
        vars->B[kKirlianReach + k] = std::fabs(a);
        // Half-width of window row k, 0 outside the radius. The limit is R + 1, and the data task
        // uses these widths as offsets into A and B, so kKirlianReach must be at least R + 1.
        vars->lx[kKirlianReach + k] =
            std::abs(k) <= R ? static_cast<int16_t>(std::min(WindowHalfWidth(params, k), R + 1)) : 0;
    }
    // B[0] = R: |A[0]| is 0.
    vars->B[kKirlianReach] = static_cast<float>(R);
}

// Counts how many decays keep the intensity at 0.0001 or more, up to 5000. For I0 = 0.001 and q =
// 0.5 the values 0.0005, 0.00025 and 0.000125 pass and the next does not, so the result is 3.
int KirlianMaxLength(float I0, float q)
{
    if (!(I0 >= 0.0001f))
        return 0;
    // Without decay the threshold is never reached, so the cap applies.
    if (!(q < 1.0f))
        return 5000;
    int L = 0;
    float I = I0;
    while (L < 5000)
    {
        I *= q;
        if (I < 0.0001f)
            break;
        ++L;
    }
    return L;
}

// Fills PreVars and runs the local contrast tasks directly. The window table still holds this
// pass's radius on return, so a caller that needs the streak radius has to set it again.
int MP_pre_calcPixelKirlianLocalContrast(unsigned width, unsigned height, unsigned short* src,
                                         unsigned short* dst, unsigned, unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const FilterRadius radius = RadiusFromSlider(params, 500.0f);
    unsigned short* plane =
        static_cast<unsigned short*>(FilterScratch(static_cast<uint64_t>(width) * height * 2));
    if (!plane)
        return -1;
    // The dispatcher built the window for the streak radius: this pass has a radius of its own.
    MP_setKernelSuperquadricTable(radius.r, params);
    const float r = static_cast<float>(radius.r);
    std::memset(&PreVars, 0, sizeof(PreVars));
    PreVars.width = w;
    PreVars.height = h;
    PreVars.radius = radius.r;
    PreVars.step = std::max(1, radius.step);
    // For a radius of 10 this is 65535 / 200 = 327.675. The value for a radius clamped up equals
    // the same formula at r = 1.
    PreVars.k = radius.clampedUp ? 32767.5f : 65535.0f / (r * (2.0f * r));
    // A slider of 0.25 is neutral; 0 gives -1.25 and 1 gives 3.75.
    PreVars.strength = (SliderRow(params, 1) - 0.25f) * 5.0f;
    PreVars.src = src;
    PreVars.dst = dst;
    PreVars.plane = plane;
    PreVars.colmap = nullptr; // the family has no colour-map mode
    PreVars.wrap = nullptr;   // nor a panorama wrap
    PreParams.ptr_c = params;
    PreParams.vars = &PreVars;
    // Plane, weights and tables must be complete before the band task, which runs last.
    RunOnePack(MP_TaskPre2_calcPixelLocalContrast, PreParams, h);
    RunWeightRows(MP_TaskPre3_calcPixelLocalContrast, PreParams, radius.r);
    RunLutSlices(MP_TaskPre1_calcPixelLocalContrast, PreParams);
    RunPacks(MP_Task_calcPixelLocalContrastReduced, PreParams, h, 0);
    return 0;
}

int KirlianSmoothGradient(unsigned short* field, int width, int height, const MP_Params* params)
{
    // Scales with the root of the preview factor: slider 0.5 at factor 1 gives 12.5, cut to 12,
    // and the blur is called with 60. The limit at 0 keeps the root from a negative argument.
    const int s = static_cast<int>(25.0f * SliderRow(params, 0) *
                                   std::sqrt(std::max(0.0f, params->previewscalingfactor)));
    // Nothing to smooth counts as success, and the field stays as it is.
    if (s <= 0)
        return 0;
    return GlowBlurRB(5 * s, 5, width, height, field);
}

// The fixed seed gives the same field on each run, so a repeated render matches. The loop stays
// serial because the values depend on the order of the draws: x, then y, pixel by pixel.
void KirlianRandomField(int16_t* field, size_t pixels)
{
    MP_UI_SetRandomSeed(0x12345678);
    for (size_t i = 0; i < pixels; ++i)
    {
        // Draws from 0 to 32767 become -32767 to 32767, centred on zero and within int16_t.
        field[2 * i] = static_cast<int16_t>(2 * MP_rand() - 32767);
        field[2 * i + 1] = static_cast<int16_t>(2 * MP_rand() - 32767);
    }
}

// Runs the rows in bands. The tasks of a band share the same rows and differ in slice_index, the
// first column, while slice_count is the column stride. With taskCount 4 and indexStep 2 they
// start at columns 0, 2, 4 and 6 with stride 8, so only even columns send out streaks.
void KirlianStreakPhase(TaskFunc func, TaskFuncParams& tp, int H, int rowsPerBand, int taskCount,
                        int indexStep)
{
    const int n = FilterThreads();
    // 1000 rows with 16 rows per band and 4 threads give 15.6, cut to 15 bands. rowsPerBand must
    // be positive.
    const int bands =
        std::max(1, static_cast<int>(static_cast<float>(H) / static_cast<float>(rowsPerBand * n)));
    const FilterProgress progress = CurrentProgress();
    int start = 0;
    for (int l = 1; l <= bands; ++l)
    {
        // The last band ends at H itself, so float rounding cannot drop rows at the bottom.
        const int end = l == bands
                            ? H
                            : std::min(H, static_cast<int>(static_cast<float>(l) / static_cast<float>(bands) *
                                                           static_cast<float>(H)));
        if (end > start)
        {
            for (int k = 0; k < taskCount; ++k)
            {
                tp.y_start = start;
                tp.y_end = end;
                tp.slice_index = k * indexStep;
                tp.slice_count = taskCount * indexStep;
                C_AddTask(func, tp);
            }
            // Waiting after each band lets the progress message below report finished rows only.
            C_WaitTasks();
            start = end;
        }
        if (H > 0)
            C_AddMessage(progress.category, progress.start + static_cast<float>(std::max(start, end)) /
                                                                 static_cast<float>(H) * progress.delta);
    }
}

// Scales the glow so that its brightest channel reaches K * g * g * (1 + psf) + 0.25. With K = g =
// 1, psf = 0 and a top of 5 the factor is 0.25. An empty glow gives 0 and no division.
float KirlianGlowFactor(const int64_t* glow, size_t pixels, float g, float K, float psf)
{
    int64_t top = 0;
    for (size_t i = 0; i < pixels * 3; ++i)
        top = std::max(top, glow[i]);
    const float m = DepositValue(top);
    return m > 0.0f ? (K * g * g * (1.0f + psf) + 0.25f) / m : 0.0f;
}

// width and height are those of the normal layout in both directions. Forward moves pixel (x, y)
// to row x, column y: in a 3 by 2 image the pixel at index 2 goes to index 4. If the copy gets no
// memory the image is unchanged.
bool KirlianTranspose(unsigned short* image, int width, int height, bool forward)
{
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 6;
    unsigned short* copy = static_cast<unsigned short*>(FilterMalloc(bytes));
    if (!copy)
        return false;
    std::memcpy(copy, image, bytes);
    RotateVars.imageWidth = width;
    RotateVars.imageHeight = height;
    RotateVars.copy = copy;
    RotateVars.dst = image;
    RotateParams.vars = &RotateVars;
    RunOnePack(forward ? MP_TaskRotate1_calcPixelFluidKirlian : MP_TaskRotate2_calcPixelFluidKirlian,
               RotateParams, height);
    std::free(copy);
    return true;
}

// The format needs one conversion for the elapsed time. The stamp is renewed after printing, so
// the output itself does not count toward the next phase.
void KirlianTiming(double* stamp, const char* format)
{
    std::printf(format, MP_UI_CalcTimeDifference(*stamp));
    *stamp = MP_UI_GetActualTime();
}

// The format needs two conversions, elapsed time first and the value second.
void KirlianTimingValue(double* stamp, const char* format, float value)
{
    std::printf(format, MP_UI_CalcTimeDifference(*stamp), static_cast<double>(value));
    *stamp = MP_UI_GetActualTime();
}
} // namespace MP

void MP_TaskPre2_calcPixelKirlian(TaskFuncParams tp)
{
    const KirlianVars* v = Vars(tp);
    const MP::LumWeights w = MP::QWeights(static_cast<const MP_Params*>(tp.ptr_c), 16384.0f);
    for (size_t i = At(0, tp.y_start, v->width), end = At(0, tp.y_end, v->width); i < end; ++i)
    {
        const unsigned short* s = v->image + i * 3;
        // The weights are scaled by 16384, which the shift by 14 takes out again; the 64-bit
        // products leave room for the sum.
        const int64_t L = (static_cast<int64_t>(s[1]) * w.g + static_cast<int64_t>(s[0]) * w.r +
                           static_cast<int64_t>(s[2]) * w.b) >>
                          14;
        v->lum[i] = static_cast<float>(L) * kInv65535;
    }
}

// Writes three samples per pixel for the streaks: x gradient, contrast and y gradient, each with
// 0.5 as neutral. The luminance plane must be complete first, since the window reaches into rows
// of other tasks.
void MP_Task_calcPixelKirlianData(TaskFuncParams tp)
{
    const KirlianVars* v = Vars(tp);
    const MP_Params* params = static_cast<const MP_Params*>(tp.ptr_c);
    const int W = v->width, H = v->height, R = v->R;
    // The pointers are moved to the centre entry so that the loops can index with negative
    // offsets.
    const float* A = v->A + MP::kKirlianReach;
    const float* B = v->B + MP::kKirlianReach;
    const int16_t* lx = v->lx + MP::kKirlianReach;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < W; ++x)
        {
            const size_t at = At(x, y, W);
            const unsigned short* px = v->image + at * 3;
            const float L0 = static_cast<float>(px[0]) * kInv65535 * params->lumr +
                             static_cast<float>(px[1]) * kInv65535 * params->lumg +
                             static_cast<float>(px[2]) * kInv65535 * params->lumb;
            float Sd = 0.0f, Sx = 0.0f, Bx = 0.0f, Sy = 0.0f, By = 0.0f;
            int N = 0;
            // The window is clipped at the frame edge, and Bx, By and N count only the samples
            // that remain, so border pixels are normalised by their own window.
            const int j0 = std::max(-R, -y), j1 = std::min(R, H - 1 - y);
            for (int j = j0; j <= j1; ++j)
            {
                const int L = lx[j];
                const int i0 = std::max(-L, -x), i1 = std::min(L, W - 1 - x);
                const float* row = v->lum + At(x, y + j, W);
                float rowSum = 0.0f;
                int count = 0;
                for (int i = i0; i <= i1; ++i)
                {
                    const float d = L0 - row[i];
                    Sd += d;
                    rowSum += d;
                    Sx += d * A[i];
                    Bx += B[i];
                    ++count;
                }
                N += count;
                // The vertical weight is the same for a whole row, so it is applied once to the
                // row sum.
                Sy += rowSum * A[j];
                By += static_cast<float>(count) * B[j];
            }
            float gx = 0.5f, c = 0.5f, gy = 0.5f;
            if (j0 <= j1)
            {
                // A pixel brighter than its right side gets positive differences at positive
                // offsets and a value above 0.5, so with a positive base the streak runs toward
                // the darker side.
                gx = Bx > 0.0f ? 10.0f * Sx / Bx + 0.5f : Sx + 0.5f;
                gy = By > 0.0f ? 10.0f * Sy / By + 0.5f : Sy + 0.5f;
                // The mean difference relative to the pixel's own luminance; the 0.001 keeps black
                // pixels from dividing by zero.
                c = Sd / (L0 + 0.001f) * (N > 0 ? 1.0f / static_cast<float>(N) : 0.0f) * 0.5f + 0.5f;
            }
            unsigned short* out = v->field + at * 3;
            out[0] = MP::ToSample(gx);
            out[1] = MP::ToSample(c);
            out[2] = MP::ToSample(gy);
        }
}

// Starts streaks from its rows and its share of the columns, but a streak may deposit anywhere in
// the frame. The field must therefore be complete, and tasks share the glow buffer.
void MP_Task_calcPixelKirlianStreaks(TaskFuncParams tp)
{
    const KirlianVars* v = Vars(tp);
    const int W = v->width, H = v->height;
    const int L = MP::KirlianMaxLength(v->I0, v->q);
    // A stride below 1 would keep the column loop from advancing.
    if (L == 0 || tp.slice_count < 1)
        return;
    // Length grows with the fourth root of the area: a frame of 1600 by 1600 gives 0.5 * 40 = 20.
    const float Q = 0.5f * std::sqrt(std::sqrt(static_cast<float>(W) * static_cast<float>(H)));
    const bool curved = std::fabs(v->cohesion) >= 0.001f || v->unrest >= 0.001f;
    const bool fixed = MP::KirlianFixedFrame(W, H);
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = tp.slice_index; x < W; x += tp.slice_count)
        {
            const size_t at = At(x, y, W);
            const unsigned short* g = v->field + at * 3;
            // Contrasts up to 0.005 give no streak. With Q = 20 a contrast of 0.01 gives 0.005 *
            // 20 * 5000 = 500 steps.
            const float len =
                (std::fabs(static_cast<float>(g[1]) * kInv65535 - 0.5f) * 2.0f - 0.005f) * Q * 5000.0f;
            if (!(len >= 1.0f))
                continue;
            // L and len are both at least 1 here, so n is at least 1 and the division by M below
            // is defined.
            const float M = std::min(static_cast<float>(L), len);
            const int n = static_cast<int>(M);
            Streak s{v, {}, {}, v->I0};
            const unsigned short* px = v->image + at * 3;
            for (int ch = 0; ch < 3; ++ch)
            {
                s.c[ch] = static_cast<float>(px[ch]) * kInv65535;
                // The colour moves in equal steps and would meet the tint after M deposits.
                s.step[ch] = (v->tint[ch] - s.c[ch]) / M;
            }
            // Maps the sample to a step between -base and +base pixels.
            const float dx = (static_cast<float>(g[0]) * kInv65535 - 0.5f) * v->base * 2.0f;
            const float dy = (static_cast<float>(g[2]) * kInv65535 - 0.5f) * v->base * 2.0f;
            // Bending needs the random and field samples at every position, so it goes before the
            // choice between fixed-point and float straight walks.
            if (curved)
                Curved(s, x, y, dx, dy, n);
            else if (fixed)
                StraightFixed(s, x, y, dx, dy, n);
            else
                StraightFloat(s, x, y, dx, dy, n);
        }
}

void MP_Task_calcPixelKirlianMergeAdditiveReduced(TaskFuncParams tp)
{
    ForImageRows(
        tp,
        [](const KirlianVars* v, int x, int y)
        {
            const size_t at = At(x, y, v->imageWidth) * 3;
            for (int ch = 0; ch < 3; ++ch)
            {
                const float g = MP::DepositValue(v->glow[at + ch]) * v->glowFactor;
                // Strength scales the image here, not the glow, and the glow is read in normal
                // layout. Image 0.8 at strength 0.5 plus a glow of 0.7 gives 1.1, which is stored
                // as 65535.
                const float val = static_cast<float>(v->image[at + ch]) * kInv65535 * v->strength + g;
                v->dst[at + ch] =
                    val > 1.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(val * 65535.0f));
            }
        });
}

namespace
{
// The glow lies transposed, so its index swaps x and y and uses the image height as row length.
void AlphaRows(const TaskFuncParams& tp)
{
    ForImageRows(tp,
                 [](const KirlianVars* v, int x, int y)
                 {
                     const size_t at = At(x, y, v->imageWidth) * 3;
                     const size_t gt = At(y, x, v->imageHeight) * 3;
                     float s[3], a[3];
                     for (int ch = 0; ch < 3; ++ch)
                     {
                         s[ch] = static_cast<float>(v->src[at + ch]) * kInv65535;
                         a[ch] = v->strength * MP::DepositValue(v->glow[gt + ch]) * v->glowFactor;
                     }
                     // Strengthens the glow over dark pixels and weakens it over bright ones. A
                     // glow of 0.5 per channel gives t = 2.5 over black and 0.625 over white; the
                     // added 1 keeps the divisor above zero.
                     const float t = (a[0] + a[1] + a[2] + 1.0f) / (s[0] + s[1] + s[2] + 1.0f);
                     for (int ch = 0; ch < 3; ++ch)
                         v->dst[at + ch] = MP::ToSample(a[ch] * t + s[ch]);
                 });
}
} // namespace

void MP_Task_calcPixelKirlianMergeAlpha(TaskFuncParams tp)
{
    AlphaRows(tp);
}

// Same rows as the task above, so a change in AlphaRows affects both.
void MP_Task_calcPixelKirlianMergeAlphaReduced(TaskFuncParams tp)
{
    AlphaRows(tp);
}

void MP_Task_calcPixelKirlianMergeDarkenReduced(TaskFuncParams tp)
{
    ForImageRows(tp,
                 [](const KirlianVars* v, int x, int y)
                 {
                     const size_t at = At(x, y, v->imageWidth) * 3;
                     // The density has one transposed cell per pixel, hence no factor 3 in the
                     // index.
                     const float D = MP::DepositValue(v->density[At(y, x, v->imageHeight)]);
                     // Share of the image that shows through the smoke: a density of 1/12 leaves
                     // 0.5, and from 1/3 on only the smoke colour remains.
                     float m = 1.0f - std::sqrt(std::max(0.0f, 3.0f * D));
                     if (m < 0.0f)
                         m = 0.0f;
                     for (int ch = 0; ch < 3; ++ch)
                         v->dst[at + ch] = MP::ToSample(static_cast<float>(v->src[at + ch]) * kInv65535 * m +
                                                        (1.0f - m) * v->smoke[ch]);
                 });
}

// The gather buffer holds floats on the 16-bit scale, in normal layout; the fluid merge below
// reads the same kind of values transposed.
void MP_Task_calcPixelSoftKirlianMergeReduced(TaskFuncParams tp)
{
    ForImageRows(tp,
                 [](const KirlianVars* v, int x, int y)
                 {
                     const size_t at = At(x, y, v->imageWidth) * 3;
                     for (int ch = 0; ch < 3; ++ch)
                         v->dst[at + ch] = MP::ToSample(v->gather[at + ch] * kInv65535);
                 });
}

void MP_Task_calcPixelFluidKirlianMergeReduced(TaskFuncParams tp)
{
    ForImageRows(tp,
                 [](const KirlianVars* v, int x, int y)
                 {
                     const size_t at = At(x, y, v->imageWidth) * 3;
                     const size_t gt = At(y, x, v->imageHeight) * 3;
                     for (int ch = 0; ch < 3; ++ch)
                         v->dst[at + ch] = MP::ToSample(v->gather[gt + ch] * kInv65535);
                 });
}

// Each pixel has its own target, so tasks never write the same place. The six bytes are one pixel
// of three samples; copy and dst must be separate buffers.
void MP_TaskRotate1_calcPixelFluidKirlian(TaskFuncParams tp)
{
    ForImageRows(
        tp, [](const KirlianVars* v, int x, int y)
        { std::memcpy(v->dst + At(y, x, v->imageHeight) * 3, v->copy + At(x, y, v->imageWidth) * 3, 6); });
}

// The inverse of the forward rotation; the task rows are again rows of the normal layout, here
// those of the destination.
void MP_TaskRotate2_calcPixelFluidKirlian(TaskFuncParams tp)
{
    ForImageRows(
        tp, [](const KirlianVars* v, int x, int y)
        { std::memcpy(v->dst + At(x, y, v->imageWidth) * 3, v->copy + At(y, x, v->imageHeight) * 3, 6); });
}
