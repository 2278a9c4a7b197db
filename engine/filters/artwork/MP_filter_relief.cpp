// Wax, plastic film and soft relief: the luminance is taken as a surface, its slopes in a window
// around each pixel are lit from a chosen direction, and the light response (a table of powers of the
// cosine) multiplies the colour (wax), brightens it as a film (plastics) or shades a blurred relief
// that is then toned towards a colour (soft relief).
//
// The slope kernel lives in the first entries of localexp: signed weights r / (|k| + 1) at k + 50,
// their absolute values 1001 entries further on. Entries beyond the radius are written as 0 in every
// run, so a window row wider than the radius reads defined weights.
//
// Every task reads the source only at the pixel it writes, so src may equal dst.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "filters/artwork/MP_filter_relief.h"
#include "scheme/MP_filter_scheme.h"
#include "scheme/MP_filter_window.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"
#include "sampling/MP_blur.h"

using MP::kInv65535;

namespace
{
// Kernel offsets run from -kLimit to kLimit and are stored at k + kLimit, so one set of weights
// takes 2 * kLimit + 1 entries. That count must not exceed kAbsOffset, or the absolute weights
// would overwrite the signed ones.
constexpr int kLimit = MP::kReliefRadiusLimit;
// Absolute weights follow the signed ones one localexp row further on.
constexpr int kAbsOffset = 1001;

enum class Relief
{
    Wax,
    Plastics,
    Soft
};

// One static instance serves all three filters. The driver fills it before it starts a task, and
// the tasks read it through tp.vars. A field that a driver leaves alone keeps its value from an
// earlier run, so each driver must set whatever its own tasks read.
struct ReliefVars
{
    MP::Window win;
    float light[3] = {};
    float lightLength = 1.0f;
    float F = 10.0f;       // slope normalisation
    float exponent = 1.0f; // of the response table
    float tint = 0.0f;     // soft relief: toning strength and colour
    float tintColour[3] = {};
    float lum[3] = {};
    MP::LumWeights q14{};
    int waxWeight = 0; // (int)(16384 lumr), applied to R + G + B
    const unsigned short* src = nullptr;
    unsigned short* dst = nullptr;
    float* plane = nullptr;
    int16_t* half = nullptr; // soft relief: half luminance, blurred
};

TaskFuncParams TaskParams;
ReliefVars TaskParamsV;

inline unsigned short ClampTrunc(float v)
{
    // The negated comparison also catches NaN, which becomes 0 before it can reach the integer
    // conversion.
    if (!(v > 0.0f))
        return 0;
    if (v >= 65535.0f)
        return 65535;
    return static_cast<unsigned short>(static_cast<int>(v));
}

// |trunc(a * 65535)| as a response-table index; a non-finite shade reads entry 0.
inline int ShadeIndex(float a)
{
    // The range test comes before the cast because converting an out-of-range float to int is
    // undefined. The absolute value makes a slope turned away from the light respond like one
    // facing it: a shade of -0.5 gives -32767.5, truncates to -32767 and reads entry 32767.
    const float t = a * 65535.0f;
    if (!(t > -65536.0f && t < 65536.0f))
        return 0;
    return std::min(65535, std::abs(static_cast<int>(t)));
}

// Weights are odd in k and shrink with distance. For r = 3 the offsets 1, 2, 3 get 1.5, 1 and
// 0.75, the offsets -1, -2, -3 get the same values negated, and the centre gets 0. The table is
// shared, so it must be filled before the row tasks start.
void FillSlopeKernel(int r)
{
    for (int k = -kLimit; k <= kLimit; ++k)
    {
        const int a = std::abs(k);
        float K = 0.0f;
        if (a <= r && k != 0)
            K = (k < 0 ? -static_cast<float>(r) : static_cast<float>(r)) / static_cast<float>(a + 1);
        localexp[k + kLimit] = K;
        localexp[kAbsOffset + k + kLimit] = std::fabs(K);
    }
}

// Entry i holds (i / 65535)^e * (e / 2 + 1). With e = 2 the gain is 2, so the last entry is 2 and
// one near the middle is about 0.5. Entries can therefore exceed 1, and the code that uses them
// has to clamp. Each call writes only [first, end).
void ResponseTable(const ReliefVars* v, int first, int end)
{
    const float e = v->exponent;
    const float gain = e * 0.5f + 1.0f;
    for (int i = first; i < end; ++i)
        MP_temp_table[i] = std::pow(static_cast<float>(i) * kInv65535, e) * gain;
}

// Running sums for one output pixel: c is the centre height, gx and gy are weighted height
// differences, and ax and ay are the sums of absolute weights that later normalise them.
struct SlopeSums
{
    float c;
    float gx, ax, gy, ay;
};

// The per-pixel operator handed to MP::WalkRows. Start sets the centre, Sample adds one neighbour,
// RowDone closes a window row and Finish lights and writes the pixel. It holds only a pointer to
// the shared settings; the changing state stays in SlopeSums.
template <Relief Kind> struct ReliefOp
{
    const ReliefVars* v;

    SlopeSums Start(size_t at) const
    {
        float c;
        // Soft relief takes the centre from the sharp source while its neighbours come from the
        // blurred plane. Where the taps on both sides balance, the opposite weights cancel c, so
        // the difference shows only where the window is lopsided.
        if (Kind == Relief::Soft)
        {
            const unsigned short* px = v->src + at * 3;
            c = v->lum[0] * (static_cast<float>(px[0]) * kInv65535) +
                v->lum[1] * (static_cast<float>(px[1]) * kInv65535) +
                v->lum[2] * (static_cast<float>(px[2]) * kInv65535);
        }
        else
            c = v->plane[at];
        return {c, 0.0f, 0.0f, 0.0f, 0.0f};
    }
    void Sample(SlopeSums& a, int K, int M, size_t n) const
    {
        // The difference is positive where the neighbour lies lower. With positive weights for
        // positive offsets, gx is positive on a surface that falls towards larger x, and gy
        // likewise towards larger y.
        const float d = a.c - v->plane[n];
        a.gx += d * localexp[M + kLimit];
        a.ax += localexp[kAbsOffset + M + kLimit];
        a.gy += d * localexp[K + kLimit];
    }
    void RowDone(SlopeSums& a, int K, int taps) const
    {
        // The vertical weight depends only on K and is the same for the whole window row, so its
        // absolute sum is added once, multiplied by the number of taps, instead of per sample.
        a.ay += static_cast<float>(taps) * localexp[kAbsOffset + K + kLimit];
    }
    void Finish(SlopeSums& a, size_t at) const
    {
        // Dividing by the absolute weights gives a mean height difference that does not grow with
        // the window. For r = 1 and a plane falling 0.01 per column, one row gives gx = 0.01 and
        // ax = 1, so F = 10 yields 0.1. A zero weight sum leaves the slope at 0.
        if (a.ax > 0.0f)
            a.gx = a.gx * v->F / a.ax;
        if (a.ay > 0.0f)
            a.gy = a.gy * v->F / a.ay;
        const float* L = v->light;
        // Cosine between the surface normal (gx, gy, 1) and the light vector. The square root is
        // at least 1 and SetLight keeps lightLength at 0.1 or more, so finite input cannot divide
        // by zero.
        const float shade = (a.gx * L[0] + a.gy * L[1] + L[2]) /
                            (std::sqrt(a.gx * a.gx + a.gy * a.gy + 1.0f) * v->lightLength);
        const float k = MP_temp_table[ShadeIndex(shade)];
        const unsigned short* px = v->src + at * 3;
        unsigned short* out = v->dst + at * 3;
        if (Kind == Relief::Wax)
        {
            // The response can be above 1, so the product needs the upper clamp: 40000 * 2 ends at
            // 65535.
            for (int ch = 0; ch < 3; ++ch)
                out[ch] = ClampTrunc(static_cast<float>(px[ch]) * k);
        }
        else if (Kind == Relief::Plastics)
        {
            // Taking the larger value per channel means the film only brightens. Where k exceeds
            // all three channels, the pixel becomes a neutral grey of level k.
            for (int ch = 0; ch < 3; ++ch)
                out[ch] = MP::ToSample(std::max(static_cast<float>(px[ch]) * kInv65535, k));
        }
        else
        {
            // The shaded colour m is pulled towards the toning colour in two rounds. Each round
            // takes the direction of T plus the current colour, scales it to that colour's
            // luminance times t, and mixes it with (1 - t) of m. The second round starts from c1
            // but still mixes in m, so t = 0 returns m unchanged. The 0.001 keeps the division
            // defined when the direction has no luminance.
            float m[3];
            for (int ch = 0; ch < 3; ++ch)
                m[ch] = static_cast<float>(px[ch]) * kInv65535 * k;
            const float t = v->tint;
            const float* T = v->tintColour;
            auto Y = [this](float r, float g, float b)
            { return v->lum[0] * r + v->lum[1] * g + v->lum[2] * b; };
            const MP_float3 u1 = MP_normalize(T[0] + m[0], T[1] + m[1], T[2] + m[2]);
            const float a1 = Y(m[0], m[1], m[2]) / (Y(u1.x, u1.y, u1.z) + 0.001f) * t;
            const float c1[3] = {u1.x * a1 + (1.0f - t) * m[0], u1.y * a1 + (1.0f - t) * m[1],
                                 u1.z * a1 + (1.0f - t) * m[2]};
            const MP_float3 u2 = MP_normalize(T[0] + c1[0], T[1] + c1[1], T[2] + c1[2]);
            const float a2 = Y(c1[0], c1[1], c1[2]) / (Y(u2.x, u2.y, u2.z) + 0.001f) * t;
            out[0] = MP::ToSample(u2.x * a2 + (1.0f - t) * m[0]);
            out[1] = MP::ToSample(u2.y * a2 + (1.0f - t) * m[1]);
            out[2] = MP::ToSample(u2.z * a2 + (1.0f - t) * m[2]);
        }
    }
};

template <Relief Kind> void RowTask(TaskFuncParams tp)
{
    const ReliefVars* v = static_cast<const ReliefVars*>(tp.vars);
    ReliefOp<Kind> op{v};
    MP::WalkRows(v->win, op, tp.y_start, tp.y_end);
}

// ---- planes -------------------------------------------------------------------------------------------

void MP_TaskPre2_calcPixelWaxPaint(TaskFuncParams tp)
{
    const ReliefVars* v = static_cast<const ReliefVars*>(tp.vars);
    const int w = v->win.width;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w);
        const unsigned short* s = v->src + row * 3;
        // With lumr = 0.3 the weight is 4915, and a white pixel gives 196605 * 4915 >> 14 = 58979,
        // a height of about 0.9. White therefore lands near 3 * lumr.
        float* out = v->plane + row;
        // The red weight on the sum of all three channels; 64 bits, as the product passes 2^31 for
        // weights above about 0.667.
        for (int x = 0; x < w; ++x, s += 3)
            out[x] = static_cast<float>((static_cast<int64_t>(s[0] + s[1] + s[2]) * v->waxWeight) >> 14) *
                     kInv65535;
    }
}

// Returns the luminance scaled by 2^14, leaving the shift to the caller. With weights that sum to
// 16384, white becomes 65535 after >> 14 and 32767 after >> 15.
inline int64_t Lum14(const unsigned short* s, const MP::LumWeights& q)
{
    return static_cast<int64_t>(s[0]) * q.r + static_cast<int64_t>(s[1]) * q.g +
           static_cast<int64_t>(s[2]) * q.b;
}

void MP_TaskPre2_calcPixelPlastics(TaskFuncParams tp)
{
    const ReliefVars* v = static_cast<const ReliefVars*>(tp.vars);
    const int w = v->win.width;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w);
        const unsigned short* s = v->src + row * 3;
        float* out = v->plane + row;
        for (int x = 0; x < w; ++x, s += 3)
            out[x] = static_cast<float>(Lum14(s, v->q14) >> 14) * kInv65535;
    }
}

void MP_TaskPre3_calcPixelSoftRelief(TaskFuncParams tp)
{
    const ReliefVars* v = static_cast<const ReliefVars*>(tp.vars);
    const int w = v->win.width;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w);
        const unsigned short* s = v->src + row * 3;
        int16_t* out = v->half + row;
        // The extra bit of shift halves the luminance so that it fits the signed 16-bit samples
        // the blur works on.
        for (int x = 0; x < w; ++x, s += 3)
            out[x] = static_cast<int16_t>(Lum14(s, v->q14) >> 15);
    }
}

void MP_TaskPre2_calcPixelSoftRelief(TaskFuncParams tp)
{
    const ReliefVars* v = static_cast<const ReliefVars*>(tp.vars);
    const size_t first = static_cast<size_t>(tp.y_start) * static_cast<size_t>(v->win.width);
    const size_t end = static_cast<size_t>(tp.y_end) * static_cast<size_t>(v->win.width);
    // Undoes the halving: 32767 becomes just under 1, the same scale as the centre height that
    // Start computes for soft relief.
    for (size_t i = first; i < end; ++i)
        v->plane[i] = static_cast<float>(v->half[i]) * (1.0f / 32768.0f);
}

// ---- response tables and row tasks ------------------------------------------------------------------------

void MP_TaskPre1_calcPixelWaxPaint(TaskFuncParams tp)
{
    // For the response-table tasks, y_start and y_end are table entries, not picture rows.
    ResponseTable(static_cast<const ReliefVars*>(tp.vars), tp.y_start, tp.y_end);
}
void MP_TaskPre1_calcPixelPlastics(TaskFuncParams tp)
{
    ResponseTable(static_cast<const ReliefVars*>(tp.vars), tp.y_start, tp.y_end);
}
void MP_TaskPre1_calcPixelSoftRelief(TaskFuncParams tp)
{
    ResponseTable(static_cast<const ReliefVars*>(tp.vars), tp.y_start, tp.y_end);
}
void MP_Task_calcPixelWaxPaintReduced_split(TaskFuncParams tp)
{
    RowTask<Relief::Wax>(tp);
}
void MP_Task_calcPixelPlasticsReduced(TaskFuncParams tp)
{
    RowTask<Relief::Plastics>(tp);
}
void MP_Task_calcPixelSoftReliefReduced(TaskFuncParams tp)
{
    RowTask<Relief::Soft>(tp);
}

// Window, plane and panorama table of a relief run; false when the plane or the table cannot be had.
bool PrepareRelief(ReliefVars& v, unsigned width, unsigned height, MP_Params* params, int r,
                   MP::WrapTable* wrap)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // The plane comes from the scratch block and is not freed by the drivers, unlike the soft
    // relief's half buffer.
    v.plane = static_cast<float*>(MP::FilterScratch(static_cast<uint64_t>(width) * height * 4));
    // Window rows are held to the slope tables' reach.
    MP::LoadWindow(&v.win, params, w, h, r, 1, kLimit);
    return v.plane && MP::BuildWindowWrap(&v.win, wrap, MP::KernelPanorama());
}

// The fixed z part of 0.1 keeps the length above zero even for lx = ly = 0, where a flat surface
// gets shade 1. With lx = 0.5 and ly = 0 the length is about 0.51, so a flat surface drops to
// about 0.196 and slopes dominate the picture.
void SetLight(ReliefVars& v, float lx, float ly)
{
    v.light[0] = lx;
    v.light[1] = ly;
    v.light[2] = 0.1f;
    v.lightLength = std::sqrt(lx * lx + ly * ly + 0.1f * 0.1f);
}

// The wax and film drivers: plane, slope kernel, response table, row task.
int RunRelief(bool wax, unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
              MP_Params* params)
{
    // The lock has to cover the whole run, because the settings, localexp and MP_temp_table are
    // globals that the tasks read until the last row is done.
    MP::EngineLock lock;
    ReliefVars& v = TaskParamsV;
    const int r = MP::ReliefRadius(params);
    MP::WrapTable wrap;
    if (!PrepareRelief(v, width, height, params, r, &wrap))
        return -1;
    v.waxWeight = static_cast<int>(16384.0f * params->lumr);
    v.q14 = MP::QWeights(params, 16384.0f);
    v.src = src;
    v.dst = dst;
    v.F = 10.0f;
    // The small offset keeps the exponent above zero when the slider is at 0, so table entry 0
    // stays 0 rather than becoming pow(0, 0) = 1.
    v.exponent = 2.0f * params->p[1][0] + 0.001f;
    SetLight(v, params->p[2][0] - 0.5f, params->p[2][1] - 0.5f);
    TaskParams.ptr_c = params;
    TaskParams.vars = &v;
    const int h = static_cast<int>(height);
    // The plane must be complete before the row task, which reads neighbours from other rows. The
    // slope kernel and the response table must be ready by then too, and the exponent must be set
    // before the table is built.
    MP::RunOnePack(wax ? MP_TaskPre2_calcPixelWaxPaint : MP_TaskPre2_calcPixelPlastics, TaskParams, h);
    FillSlopeKernel(r);
    MP::RunLutSlices(wax ? MP_TaskPre1_calcPixelWaxPaint : MP_TaskPre1_calcPixelPlastics, TaskParams);
    MP::RunPacks(wax ? MP_Task_calcPixelWaxPaintReduced_split : MP_Task_calcPixelPlasticsReduced, TaskParams,
                 h, 1);
    MP::FreeWrapTable(&wrap);
    return 0;
}
} // namespace

namespace MP
{
int ReliefRadius(const MP_Params* params)
{
    const float r =
        50.0f * SliderRow(params, 0) * params->previewscalingfactor * params->unit_kernel_multiplier;
    // A NaN fails the comparison and also ends at radius 1. The upper limit is tested on the
    // float, before the cast. A slider value of 0.5 with both factors at 1 gives 25, subject to
    // that limit.
    if (!(r >= 1.0f))
        return 1;
    return r >= static_cast<float>(kReliefRadiusLimit) ? kReliefRadiusLimit : static_cast<int>(r);
}
} // namespace MP

int MP_calcPixelWaxPaint(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                         unsigned, MP_Params* params)
{
    return RunRelief(true, width, height, src, dst, params);
}

int MP_calcPixelPlastics(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                         unsigned, MP_Params* params)
{
    return RunRelief(false, width, height, src, dst, params);
}

int MP_calcPixelSoftRelief(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                           unsigned, unsigned, MP_Params* params)
{
    MP::EngineLock lock;
    ReliefVars& v = TaskParamsV;
    const int r = MP::ReliefRadius(params);
    const size_t pixels = static_cast<size_t>(width) * height;
    MP::WrapTable wrap;
    const bool ready = PrepareRelief(v, width, height, params, r, &wrap);
    // A failed preparation leaves half null, so the single test below covers both that case and a
    // failed allocation.
    v.half = ready ? static_cast<int16_t*>(MP::FilterMalloc(pixels * sizeof(int16_t))) : nullptr;
    if (!v.half)
    {
        MP::FreeWrapTable(&wrap);
        return -1;
    }
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    v.q14 = MP::QWeights(params, 16384.0f);
    v.lum[0] = params->lumr;
    v.lum[1] = params->lumg;
    v.lum[2] = params->lumb;
    v.src = src;
    v.dst = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &v;
    MP::RunOnePack(MP_TaskPre3_calcPixelSoftRelief, TaskParams, h);

    // Two box passes of radius b, wrapping on every edge.
    const int b = static_cast<int>(static_cast<float>(std::max(w, h)) *
                                   (0.001f + MP::SliderRow(params, 2) * 0.05f) * 0.5f);
    MP_Params blur;
    std::memset(&blur, 0, sizeof(blur));
    // The blur is given 2 * b as its size. A longer side of 4100 with the slider at 0.4 gives 4100
    // * 0.021 * 0.5 = 43.05, so b = 43 and the size is 86. Small pictures with a low slider reach
    // b = 0.
    blur.p[0][0] = static_cast<float>(2 * b);
    blur.p[1][0] = 2.0f;
    if (MP_BlurSignedShortBufferNoClip(w, h, v.half, v.half, 0, 2, &blur) == -1)
    {
        std::free(v.half);
        // The settings outlive the call, so the pointer is cleared to avoid leaving a freed
        // address in them.
        v.half = nullptr;
        MP::FreeWrapTable(&wrap);
        return -1;
    }
    // Runs only after the blur, since it turns the blurred half luminance into the plane that the
    // slopes are read from.
    MP::RunOnePack(MP_TaskPre2_calcPixelSoftRelief, TaskParams, h);
    FillSlopeKernel(r);
    v.exponent = 0.001f + 1.5f * params->p[1][0];
    MP::RunLutSlices(MP_TaskPre1_calcPixelSoftRelief, TaskParams);
    v.F = 40.0f;
    v.tint = params->p[3][0];
    for (int c = 0; c < 3; ++c)
        v.tintColour[c] = params->p[5][2 + c];
    // Slider positions from 0 to 1 give light components from -0.475 to 0.475, with 0.5 meaning
    // light from straight ahead.
    SetLight(v, 0.95f * (params->p[4][0] - 0.5f), 0.95f * (params->p[4][1] - 0.5f));
    MP::RunPacks(MP_Task_calcPixelSoftReliefReduced, TaskParams, h, 1);
    std::free(v.half);
    v.half = nullptr;
    MP::FreeWrapTable(&wrap);
    return 0;
}
