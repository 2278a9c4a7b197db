// The windowed colour filters on the shared window walk: colour contrast (each channel against its
// edge-preserving neighbourhood mean), local white balance (gains that neutralise the neighbourhood's
// cast), chromatic aberration correction (pixels that differ in colour from neighbours of similar
// luminance turn to the grey of their luminance) and the photo reflector (light on the luminance
// relief from one direction).
//
// The first three collect their result in the engine scratch buffer and copy it to the destination
// after the band phase; the reflector reads, of the source, only the pixel it writes, and writes the
// destination directly. So src may equal dst for all four.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "scheme/MP_filter_window.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"

using MP::kInv65535;

namespace
{
// State of one run, shared by the table, plane and band tasks of all four filters. An entry point
// loads the window, obtains its buffers, fills the tables and the luminance plane, and only then
// lets MP::WalkRows drive an operation object over the rows. For each pixel the operation starts
// its sums at the centre, adds the window's samples, is told when a window row ends, and writes
// the pixel in Finish. There is a single instance, so runs must not overlap.
struct ColourVars
{
    MP::Window win;
    float u = 1.0f;        // spatial weight factor
    float strength = 0.0f; // contrast S', white balance lambda, aberration P
    const unsigned short* src = nullptr;
    unsigned short* out = nullptr;
    unsigned short* plane = nullptr;
    // Reflector.
    float* relief = nullptr; // luminance in 0..1
    float dx = 0.0f, dy = 0.0f, lightLength = 1.0f;
    float tint[3] = {};
};

TaskFuncParams TaskParams;
ColourVars TaskParamsV;

// Valid because each entry point points vars at TaskParamsV before it starts a task.
const ColourVars* Vars(const TaskFuncParams& tp)
{
    return static_cast<const ColourVars*>(tp.vars);
}

// Truncates; NaN and negatives become 0 through the negated test, and the upper limit is checked
// before the cast to int.
inline unsigned short Store16(float x)
{
    if (!(x > 0.0f))
        return 0;
    return x >= 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(x));
}

// Bilateral colour sums of one pixel's window.
struct Sums
{
    // Lc is the centre's luminance. range is shifted by it, so it can be indexed directly with a
    // neighbour's luminance.
    int Lc;
    const float* range;
    float W, R, G, B;
};

struct ColourSums
{
    const ColourVars* v;
    const float* rangeTable;

    Sums Start(size_t at) const
    {
        const int Lc = v->plane[at];
        // The mirrored table has difference 0 at entry 65536. With Lc = 40000, a neighbour of
        // 40010 reads entry 65546 and one of 39990 reads entry 65526. Over all 16-bit values the
        // index stays within 1 to 131071.
        return {Lc, rangeTable + 65536 - Lc, 0.0f, 0.0f, 0.0f, 0.0f};
    }
    void Sample(Sums& s, int K, int M, size_t n) const
    {
        // Weight by position in the window times weight by luminance difference, so samples across
        // an edge count little. The plane has one value per pixel, the image three, hence n and n
        // * 3.
        const float a = MP::SpatialRow(K)[M] * s.range[v->plane[n]];
        const unsigned short* q = v->src + n * 3;
        s.W += a;
        s.R += a * static_cast<float>(q[0]);
        s.G += a * static_cast<float>(q[1]);
        s.B += a * static_cast<float>(q[2]);
    }
    // WalkRows calls this after each window row. These weights depend on the single sample, so
    // there is nothing to fold per row, unlike in ReflectorOp.
    void RowDone(Sums&, int, int) const {}
    // A coarse step on a thin image can miss every sample: the window is then the centre alone.
    void EmptyToCentre(Sums& s, size_t at) const
    {
        if (s.W > 0.0f)
            return;
        const unsigned short* c = v->src + at * 3;
        // With weight 1 the mean equals the pixel itself, and the division by W in Finish stays
        // defined.
        s = {s.Lc,
             s.range,
             1.0f,
             static_cast<float>(c[0]),
             static_cast<float>(c[1]),
             static_cast<float>(c[2])};
    }
};

// ---- colour contrast ---------------------------------------------------------------------------

struct ContrastOp : ColourSums
{
    // Share of the neighbourhood mean in the base value; the rest comes from the pixel's own
    // luminance.
    float t;
    void Finish(Sums& s, size_t at) const
    {
        EmptyToCentre(s, at);
        const int Lc = s.Lc;
        const float inv = 1.0f / s.W;
        const float mean[3] = {(s.R * inv) * kInv65535, (s.G * inv) * kInv65535, (s.B * inv) * kInv65535};
        const float Y = static_cast<float>(Lc) * kInv65535;
        // The mask is looked up by the centre's luminance and scaled to samples, ready for the
        // final blend.
        const float K = 65535.0f * MP_temp2_table[Lc];
        const float toLum = 1.0f / (0.001f + Y);
        const unsigned short* c = v->src + at * 3;
        unsigned short* o = v->out + at * 3;
        for (int ch = 0; ch < 3; ++ch)
        {
            const float cc = static_cast<float>(c[ch]) * kInv65535;
            float val = t * mean[ch] + (1.0f - t) * Y;
            // The table holds only magnitudes, so the sign of the difference is put back by
            // subtracting or adding. A negative strength makes the entries negative and pulls the
            // channel towards the mean and beyond instead of away from it. The bit mask keeps the
            // index at or below 65535.
            const float d = cc - mean[ch];
            if (d < 0.0f)
                val -= MP_temp4_table[static_cast<int>(-d * 65535.0f) & 0xFFFF];
            else
                val += MP_temp4_table[static_cast<int>(d * 65535.0f) & 0xFFFF];
            // Scaling by channel over luminance brings the pixel's own colour back. For cc = 0.6,
            // mean and Y of 0.5 and strength 6: the base is 0.5, the difference 0.1 adds 6 *
            // 0.0398 = 0.239, and 0.739 * 0.6 / 0.501 gives 0.885.
            const float e = std::clamp((val * cc) * toLum, 0.0f, 1.0f);
            // K = 0 returns the source sample, K = 65535 the full effect.
            o[ch] = Store16(cc * (65535.0f - K) + e * K);
        }
    }
};

void ContrastTable(TaskFuncParams tp)
{
    const ColourVars* v = Vars(tp);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, static_cast<const MP_Params*>(tp.ptr_c)->p[2]);
    // The weight is 100 at equal luminance and about 9 at a difference of 0.1. The constant added
    // to the difference avoids a division by zero and sets how sharply edges are respected.
    MP::MirroredRangeSlice(MP_temp_table, tp.y_start, tp.y_end,
                           [](int k) { return 1.0f / (static_cast<float>(k) * kInv65535 + 0.0100000007f); });
    const float S = v->strength;
    for (int k = tp.y_start; k < tp.y_end; ++k)
    {
        const float q = static_cast<float>(k) * kInv65535;
        // The exponent grows with the difference, so middle differences are damped: q = 0.5 gives
        // 0.5^3 = 0.125 times S, while 0 stays 0 and 1 gives S.
        MP_temp4_table[k] = S * std::pow(q, 4.0f * q + 1.0f);
    }
}

void ContrastBand(TaskFuncParams tp)
{
    const ColourVars* v = Vars(tp);
    ContrastOp op{{v, MP_temp_table}, v->strength / 7.0f};
    MP::WalkRows(v->win, op, tp.y_start, tp.y_end);
}

// ---- local white balance -------------------------------------------------------------------------

struct WhitebalanceOp : ColourSums
{
    float lambda;
    void Finish(Sums& s, size_t at) const
    {
        EmptyToCentre(s, at);
        const float inv = 1.0f / s.W;
        // The means index the square table: limited to its range.
        auto idx = [](float m) { return std::clamp(static_cast<int>(std::min(m, 65535.0f)), 0, 65535); };
        // Squaring the means widens the gaps between channels, which makes the gains below react
        // more strongly to a cast.
        const float q[3] = {MP_temp_table[idx(s.R * inv)], MP_temp_table[idx(s.G * inv)],
                            MP_temp_table[idx(s.B * inv)]};
        const float M = std::max(q[0], std::max(q[1], q[2]));
        // An entirely black neighbourhood gives h = 0; then n is 0, a is 1 and each gain is 1, so
        // the pixel is unchanged.
        const float h = M > 0.0f ? 1.0f / M : 0.0f;
        const float n[3] = {q[0] * h, q[1] * h, q[2] * h};
        // The added 1 makes a neutral neighbourhood harmless: n = 1, 1, 1 gives a of about 2 and
        // gains of about 1.
        const float a = (n[0] + n[1] + n[2]) * 0.33333f + 1.0f;
        const unsigned short* c = v->src + at * 3;
        unsigned short* o = v->out + at * 3;
        for (int ch = 0; ch < 3; ++ch)
        {
            // The channel that is weakest in the neighbourhood gets the largest gain. For n = 1,
            // 1, 0.5, a is 1.833 and the squares are 0.694, 0.694 and 1.778; with lambda = 0.45
            // the gains become about 0.86, 0.86 and 1.35.
            const float g = (a - n[ch]) * (a - n[ch]) * lambda + (1.0f - lambda);
            o[ch] = MP::ToSample(static_cast<float>(c[ch]) * kInv65535 * g);
        }
    }
};

void WhitebalanceTable(TaskFuncParams tp)
{
    for (int k = tp.y_start; k < tp.y_end; ++k)
    {
        const float q = static_cast<float>(k) * kInv65535;
        // The table roles differ from colour contrast: squares are in MP_temp_table and the range
        // weights in MP_temp4_table, and WhitebalanceBand has to pass the latter. The constant
        // 0.001 gives weight 1000 at equal luminance against about 10 at a difference of 0.1, a
        // much stricter edge rule.
        MP_temp_table[k] = q * q;
    }
    MP::MirroredRangeSlice(MP_temp4_table, tp.y_start, tp.y_end,
                           [](int k) { return 1.0f / (static_cast<float>(k) * kInv65535 + 0.00100000005f); });
}

void WhitebalanceBand(TaskFuncParams tp)
{
    const ColourVars* v = Vars(tp);
    WhitebalanceOp op{{v, MP_temp4_table}, v->strength};
    MP::WalkRows(v->win, op, tp.y_start, tp.y_end);
}

// ---- chromatic aberration ------------------------------------------------------------------------

struct FringeSums
{
    // R, G and B keep the centre's own samples, not sums; only W and D accumulate.
    int Lc;
    const float* range;
    int R, G, B;
    float W, D;
};

struct AberrationOp
{
    const ColourVars* v;
    FringeSums Start(size_t at) const
    {
        const int Lc = v->plane[at];
        const unsigned short* c = v->src + at * 3;
        return {Lc, MP_temp_table + 65536 - Lc, c[0], c[1], c[2], 0.0f, 0.0f};
    }
    void Sample(FringeSums& s, int K, int M, size_t n) const
    {
        const float a = MP::SpatialRow(K)[M] * s.range[v->plane[n]];
        const unsigned short* q = v->src + n * 3;
        // Sum of the three channel distances, at most 196605. As neighbours of similar luminance
        // weigh most, D grows where colour changes but brightness does not.
        const int diff = std::abs(s.R - q[0]) + std::abs(s.G - q[1]) + std::abs(s.B - q[2]);
        s.D += a * static_cast<float>(diff);
        s.W += a;
    }
    void RowDone(FringeSums&, int, int) const {}
    void Finish(FringeSums& s, size_t at) const
    {
        const int Lc = s.Lc;
        // The window always holds the centre (step 1), so W > 0.
        float g = (5.08583207e-06f * s.D) / s.W - 0.02f;
        // The factor before D is close to a third of 1/65535, so it turns the weighted mean
        // distance into roughly 0..1. Subtracting 0.02 lets small colour differences pass
        // untouched. A mean distance of 19660 gives 0.1 - 0.02 = 0.08, and with strength 10 the
        // pixel goes 0.8 of the way to grey.
        g = std::clamp(g * v->strength, 0.0f, 1.0f);
        const float grey = static_cast<float>(Lc) * g;
        unsigned short* o = v->out + at * 3;
        o[0] = Store16(static_cast<float>(s.R) * (1.0f - g) + grey);
        o[1] = Store16(static_cast<float>(s.G) * (1.0f - g) + grey);
        o[2] = Store16(static_cast<float>(s.B) * (1.0f - g) + grey);
    }
};

void AberrationTable(TaskFuncParams tp)
{
    // A wider tolerance than in the other two filters: weight 20 at equal luminance, still about
    // 6.7 at a difference of 0.1.
    MP::MirroredRangeSlice(MP_temp_table, tp.y_start, tp.y_end,
                           [](int k) { return 1.0f / (static_cast<float>(k) * kInv65535 + 0.0500000007f); });
}

void AberrationBand(TaskFuncParams tp)
{
    const ColourVars* v = Vars(tp);
    AberrationOp op{v};
    MP::WalkRows(v->win, op, tp.y_start, tp.y_end);
}

// ---- shared tasks and driver ---------------------------------------------------------------------

void OffsetTask(TaskFuncParams tp)
{
    // Prepares the spatial weights that Sample reads through MP::SpatialRow, so it has to finish
    // before the band phase. The range counts weight rows, not image rows.
    MP::WeightRows(tp.y_start, tp.y_end, Vars(tp)->win.r, Vars(tp)->u,
                   static_cast<const MP_Params*>(tp.ptr_c));
}

void PlaneTask(TaskFuncParams tp)
{
    const ColourVars* v = Vars(tp);
    MP::WindowLumRows(v->src, v->plane, v->win.width, tp.y_start, tp.y_end,
                      MP::WindowLumWeights(static_cast<const MP_Params*>(tp.ptr_c)));
}

// These per-filter tasks only forward to the shared ones. The digits in their names do not give
// the order; the entry points do, and the band task needs all three preparations done.
void MP_TaskPre3_calcPixelColorContrast(TaskFuncParams tp)
{
    OffsetTask(tp);
}
void MP_TaskPre1_calcPixelColorContrast(TaskFuncParams tp)
{
    ContrastTable(tp);
}
void MP_TaskPre2_calcPixelColorContrast(TaskFuncParams tp)
{
    PlaneTask(tp);
}
void MP_Task_calcPixelColorContrastReduced_split(TaskFuncParams tp)
{
    ContrastBand(tp);
}
void MP_TaskPre2_calcPixelLocalWhitebalance(TaskFuncParams tp)
{
    PlaneTask(tp);
}
void MP_TaskPre3_calcPixelLocalWhitebalance(TaskFuncParams tp)
{
    OffsetTask(tp);
}
void MP_TaskPre1_calcPixelLocalWhitebalance(TaskFuncParams tp)
{
    WhitebalanceTable(tp);
}
void MP_Task_calcPixelLocalWhitebalanceReduced_split(TaskFuncParams tp)
{
    WhitebalanceBand(tp);
}
void MP_TaskPre2_calcPixelChromaticAberration(TaskFuncParams tp)
{
    PlaneTask(tp);
}
void MP_TaskPre3_calcPixelChromaticAberration(TaskFuncParams tp)
{
    OffsetTask(tp);
}
void MP_TaskPre1_calcPixelChromaticAberration(TaskFuncParams tp)
{
    AberrationTable(tp);
}
void MP_Task_calcPixelChromaticAberrationReduced_split(TaskFuncParams tp)
{
    AberrationBand(tp);
}

// Plane, scratch output and wrap of a run; false (nothing left allocated) when one cannot be had.
// The aberration filter keeps its plane in the scratch block before the output.
struct Buffers
{
    // Stays null when the plane lies in the scratch block, which is not freed here.
    unsigned short* ownPlane = nullptr;
    MP::WrapTable wrap;
};

// Also used on the failure paths, where ownPlane may be null; std::free ignores that.
void Release(Buffers* b)
{
    MP::FreeWrapTable(&b->wrap);
    std::free(b->ownPlane);
    b->ownPlane = nullptr;
}

bool Acquire(Buffers* b, bool planeInScratch, size_t pixels)
{
    ColourVars& v = TaskParamsV;
    if (planeInScratch)
    {
        // Eight bytes per pixel: two for the plane, six for the output. For 100 pixels that is 800
        // bytes, with the output starting 100 samples (200 bytes) in.
        unsigned short* block = static_cast<unsigned short*>(MP::FilterScratch(pixels * 8));
        if (!block)
            return false;
        v.plane = block;
        v.out = block + pixels;
    }
    else
    {
        b->ownPlane = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 2));
        // Scratch is requested only once the plane exists, so a null v.out below covers both
        // failures.
        v.out = b->ownPlane ? static_cast<unsigned short*>(MP::FilterScratch(pixels * 6)) : nullptr;
        v.plane = b->ownPlane;
        if (!v.out)
        {
            Release(b);
            return false;
        }
    }
    // Built from v.win, so the window must be loaded before Acquire is called.
    if (!MP::BuildWindowWrap(&v.win, &b->wrap, MP::KernelPanorama()))
    {
        Release(b);
        return false;
    }
    return true;
}

// The copy of the collected result, skipped after a cancel (dropped tasks leave rows of another
// operation in the scratch buffer).
void Deliver(unsigned short* dst, size_t pixels)
{
    // After a cancel the destination keeps its former content, although the entry point still
    // returns 0.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, TaskParamsV.out, pixels * 6);
}

void Bind(unsigned short* src, MP_Params* params)
{
    TaskParamsV.src = src;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
}
} // namespace

int MP_calcPixelColorContrast(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                              unsigned, unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    const MP::WindowRadius radius = MP::SliderWindowRadius(params);
    ColourVars& v = TaskParamsV;
    MP::LoadWindow(&v.win, params, w, h, radius.r, radius.step);
    v.u = radius.u;
    // A slider at 0.25 is neutral: strength 0 makes t and the curve 0, which leaves the pixel
    // almost unchanged. 0 gives -2 and 1 gives 6.
    v.strength = (MP::SliderRow(params, 1) - 0.25f) * 8.0f;
    Buffers b;
    // On failure the destination has not been touched.
    if (!Acquire(&b, false, pixels))
        return -1;
    Bind(src, params);
    MP::RunWeightRows(MP_TaskPre3_calcPixelColorContrast, TaskParams, v.win.r);
    MP::RunLutSlices(MP_TaskPre1_calcPixelColorContrast, TaskParams);
    MP::RunOnePack(MP_TaskPre2_calcPixelColorContrast, TaskParams, h);
    MP::RunPacks(MP_Task_calcPixelColorContrastReduced_split, TaskParams, h, 1);
    Deliver(dst, pixels);
    Release(&b);
    return 0;
}

int MP_calcPixelLocalWhitebalance(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                  unsigned, unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    const MP::WindowRadius radius = MP::SliderWindowRadius(params);
    ColourVars& v = TaskParamsV;
    MP::LoadWindow(&v.win, params, w, h, radius.r, radius.step);
    v.u = radius.u;
    // Limits the share of the correcting gain to 0.45 at slider 1, so more than half of the
    // original always remains in the gain.
    v.strength = 0.45f * MP::SliderRow(params, 1);
    Buffers b;
    if (!Acquire(&b, false, pixels))
        return -1;
    Bind(src, params);
    MP::RunOnePack(MP_TaskPre2_calcPixelLocalWhitebalance, TaskParams, h);
    MP::RunWeightRows(MP_TaskPre3_calcPixelLocalWhitebalance, TaskParams, v.win.r);
    MP::RunLutSlices(MP_TaskPre1_calcPixelLocalWhitebalance, TaskParams);
    MP::RunPacks(MP_Task_calcPixelLocalWhitebalanceReduced_split, TaskParams, h, 1);
    Deliver(dst, pixels);
    Release(&b);
    return 0;
}

int MP_calcPixelChromaticAberration(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                    unsigned, unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    // Its own radius rule: 30 px at full scale, every offset visited, no rounding to a step.
    int r = static_cast<int>(30.0f * MP::SliderRow(params, 0) * params->previewscalingfactor *
                             params->unit_kernel_multiplier);
    // The lower limit of 1 also keeps the division by rf * rf below defined. Slider 0.5 with both
    // scale factors at 1 gives r = 15 and u = 1 / 225.
    r = std::clamp(r, 1, MP::kWindowLimit);
    const float rf = static_cast<float>(r);
    ColourVars& v = TaskParamsV;
    MP::LoadWindow(&v.win, params, w, h, r, 1);
    v.u = 1.0f / (rf * rf);
    v.strength = 20.0f * MP::SliderRow(params, 1);
    Buffers b;
    if (!Acquire(&b, true, pixels))
        return -1;
    Bind(src, params);
    MP::RunOnePack(MP_TaskPre2_calcPixelChromaticAberration, TaskParams, h);
    MP::RunWeightRows(MP_TaskPre3_calcPixelChromaticAberration, TaskParams, r);
    MP::RunLutSlices(MP_TaskPre1_calcPixelChromaticAberration, TaskParams);
    MP::RunPacks(MP_Task_calcPixelChromaticAberrationReduced_split, TaskParams, h, 1);
    Deliver(dst, pixels);
    Release(&b);
    return 0;
}

// ---- photo reflector -----------------------------------------------------------------------------

namespace
{
// The slope kernel k(j) and |k(j)| at kReflectorCentre + j and kAbsSlopeRow + kReflectorCentre + j:
// room for the radius limit 50 and its odd half-width 51.
constexpr int kReflectorLimit = 50;
// Offsets -51 to 51 thus map to entries 0 to 102.
constexpr int kReflectorCentre = kReflectorLimit + 1;
constexpr int kAbsSlopeRow = MP_LOCALEXP_SIDE;

inline float Slope(int j)
{
    return localexp[kReflectorCentre + j];
}
inline float AbsSlope(int j)
{
    return localexp[kAbsSlopeRow + kReflectorCentre + j];
}

struct ReliefSums
{
    // N is the centre's relief. D collects the differences of the current window row only, while
    // the S and A fields run over the whole window.
    float N;
    float Sx, Ax, Sy, Ay, D;
};

struct ReflectorOp
{
    const ColourVars* v;
    unsigned short* dst;
    ReliefSums Start(size_t at) const { return {v->relief[at], 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}; }
    void Sample(ReliefSums& s, int, int M, size_t n) const
    {
        // Positive where the neighbour is darker. Since Slope is positive for positive offsets, Sx
        // is positive when the relief falls towards larger M.
        const float delta = s.N - v->relief[n];
        s.Sx += delta * Slope(M);
        s.Ax += AbsSlope(M);
        s.D += delta;
    }
    void RowDone(ReliefSums& s, int K, int taps) const
    {
        // The vertical slope is the same for a whole row, so the row's differences are weighted
        // once here instead of per sample. D must return to 0 or the next row would count this one
        // again.
        s.Sy += Slope(K) * s.D;
        s.Ay += static_cast<float>(taps) * AbsSlope(K);
        s.D = 0.0f;
    }
    void Finish(ReliefSums& s, size_t at) const
    {
        // Dividing by the sum of absolute weights makes the slope independent of window size and
        // of samples left out.
        const float gx = s.Ax > 0.0f ? s.Sx / s.Ax : s.Sx;
        const float gy = s.Ay > 0.0f ? s.Sy / s.Ay : s.Sy;
        // Cosine between the surface normal (gx, gy, 0.125) and the light (dx, dy, 0.15); 0.015625
        // is 0.125 squared and keeps the root above zero. On flat relief with the light centred it
        // is 1.
        const float cosine = (gx * v->dx + gy * v->dy + 0.125f * 0.15f) /
                             (std::sqrt(gx * gx + gy * gy + 0.015625f) * v->lightLength);
        // fabs is needed because a negative base with a fractional exponent yields NaN. On flat
        // relief under centred light the result is 0.95 * N * 3.0005 * 0.15, about 0.43 N, so dark
        // areas receive little.
        const float light = 0.95f * s.N * (std::pow(std::fabs(cosine), 4.001f) * 3.0005f) * v->lightLength;
        const unsigned short* c = v->src + at * 3;
        unsigned short* o = dst + at * 3;
        for (int ch = 0; ch < 3; ++ch)
            o[ch] = MP::ToSample(static_cast<float>(c[ch]) * kInv65535 + v->tint[ch] * light);
    }
};

void MP_TaskPre2_calcPixelAddReflector(TaskFuncParams tp)
{
    const ColourVars* v = Vars(tp);
    const MP::LumWeights wt = MP::WindowLumWeights(static_cast<const MP_Params*>(tp.ptr_c));
    float* relief = v->relief;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->win.width);
        for (int x = 0; x < v->win.width; ++x)
            relief[row + x] = static_cast<float>(MP::WindowLum(v->src + (row + x) * 3, wt)) * kInv65535;
    }
}

void MP_Task_calcPixelAddReflectorReduced_split(TaskFuncParams tp)
{
    const ColourVars* v = Vars(tp);
    ReflectorOp op{v, static_cast<unsigned short*>(tp.ptr_a)};
    MP::WalkRows(v->win, op, tp.y_start, tp.y_end);
}
} // namespace

int MP_calcPixelAddReflector(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                             unsigned, unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    int r = static_cast<int>(25.0f * params->previewscalingfactor * params->unit_kernel_multiplier);
    r = std::clamp(r, 1, kReflectorLimit);
    const float rho = static_cast<float>(r * r);
    // Rows read are never wider than the superquadric table of this radius (odd, so r + 1 for an
    // even r): the slope tables reach that far.
    const int reach = r | 1;
    ColourVars& v = TaskParamsV;
    MP::LoadWindow(&v.win, params, w, h, r, 1, reach);
    float* relief = static_cast<float*>(MP::FilterScratch(pixels * sizeof(float)));
    MP::WrapTable wrap;
    if (!relief || !MP::BuildWindowWrap(&v.win, &wrap, MP::KernelPanorama()))
        return -1;
    v.relief = relief;
    v.src = src;
    const float px = MP::SliderRow(params, 0);
    const float py = MP::Slider(params->p[0][1]);
    // Slider 0.5 puts the light in the centre; 0 and 1 give -0.25 and 0.25. The fixed height of
    // 0.15 keeps lightLength above zero.
    v.dx = (px - 0.5f) * 0.5f;
    v.dy = 0.5f * (py - 0.5f);
    v.lightLength = std::sqrt(v.dx * v.dx + v.dy * v.dy + 0.15f * 0.15f);
    const float cr = MP::Slider(params->p[1][2]), cg = MP::Slider(params->p[1][3]),
                cb = MP::Slider(params->p[1][4]);
    // Scales the brightest channel to nearly 1, so the colour sets the hue of the light and not
    // its strength: 0.5, 0.25, 0 become 0.998, 0.499, 0. The 0.001 covers a black colour.
    const float m = std::max(cr, std::max(cg, cb)) + 0.001f;
    v.tint[0] = cr / m;
    v.tint[1] = cg / m;
    v.tint[2] = cb / m;
    TaskParams.ptr_c = params;
    TaskParams.ptr_a = dst;
    TaskParams.vars = &v;
    // The whole relief must exist before the bands start, as they read rows outside their own
    // range.
    MP::RunOnePack(MP_TaskPre2_calcPixelAddReflector, TaskParams, h);
    for (int j = -reach; j <= reach; ++j)
    {
        const float sign = j > 0 ? 1.0f : (j < 0 ? -1.0f : 0.0f);
        // Odd kernel: 0 at the centre, opposite signs on either side, fading to exp(-1) of the
        // scale at distance r. The constant divisor cancels in Finish, where both sums carry it.
        const float k = sign * std::exp(-static_cast<float>(j * j) / rho) / (rho * 3.14159265358979f);
        localexp[kReflectorCentre + j] = k;
        localexp[kAbsSlopeRow + kReflectorCentre + j] = std::fabs(k);
    }
    MP::RunPacks(MP_Task_calcPixelAddReflectorReduced_split, TaskParams, h, 1);
    MP::FreeWrapTable(&wrap);
    return 0;
}
