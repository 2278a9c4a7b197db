// Edge-preserving smoothing on the shared window walk: image smoothing (a luminance mask decides the
// share), channel smoothing (a share per channel), colour and sky smoothing (the share follows how
// close the neighbourhood's colour lies to a reference colour).
//
// Every pixel moves toward the bilateral mean of its window; an edge term, the weighted mean of
// |difference|^P over the window, holds pixels at edges back. The results collect in the engine
// scratch buffer and are copied to the destination after the band phase, so src may equal dst.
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
// Selects at compile time which tables TableTask fills and which operation BandTask walks with, so
// both tasks of an operator must be instantiated with the same value.
enum Kind
{
    Image,
    Channel,
    Colour,
    Sky
};

// The entry functions set exponent, share or colour first and RunSmooth then fills the remaining
// fields, so RunSmooth must not reset the record.
struct SmoothVars
{
    MP::Window win;
    float u = 1.0f;        // spatial weight factor
    float exponent = 1.0f; // P of the edge term
    float share[3] = {};   // channel smoothing: kR, kG, kB
    float colour[3] = {};  // colour and sky smoothing: the reference colour as picked
    const unsigned short* src = nullptr;
    unsigned short* out = nullptr;
    // One 16-bit luminance per pixel; RunSmooth allocates it and frees it after the bands.
    unsigned short* plane = nullptr;
};

TaskFuncParams TaskParams;
// One record serves all four operators and their tasks, so only one operator may run at a time.
SmoothVars TaskParamsV;

// Running totals of one window. W, E, R, G and B stay unnormalised until Finish divides them by W.
struct Sums
{
    int Lc;             // centre luminance
    const float* range; // range weights seen from this centre
    const float* edge;  // edge term seen from this centre
    float W, E, R, G, B;
};

// The sums of the image, colour and sky smoothing (with the edge term) and of the channel smoothing
// (without it).
template <bool Edge> struct SmoothSums
{
    const SmoothVars* v;

    Sums Start(size_t at) const
    {
        const int Lc = v->plane[at];
        // Both tables are indexed by the signed luminance difference, with zero at entry 65536.
        // Shifting the pointers once per centre lets Sample index with the neighbour's luminance
        // alone: centre 1000 and neighbour 1200 read entry 65736, a difference of 200. Differences
        // from -65535 to 65535 stay within entries 1 to 131071.
        return {Lc, MP_temp4_table + 65536 - Lc, MP_temp_table + 65536 - Lc, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    }
    void Sample(Sums& s, int K, int M, size_t n) const
    {
        const int Ln = v->plane[n];
        const float a = MP::SpatialRow(K)[M] * s.range[Ln];
        s.W += a;
        // Channel smoothing does not fill the edge table, so its instance must not read it.
        if (Edge)
            s.E += a * s.edge[Ln];
        const unsigned short* q = v->src + n * 3;
        s.R += a * static_cast<float>(q[0]);
        s.G += a * static_cast<float>(q[1]);
        s.B += a * static_cast<float>(q[2]);
    }
    void RowDone(Sums&, int, int) const {}
    // A coarse step on a thin image can miss every sample of the window: the window is then the
    // centre alone, so the pixel stays as it is.
    void EmptyToCentre(Sums& s, size_t at) const
    {
        // Each Finish divides by W and therefore has to call this first.
        if (s.W > 0.0f)
            return;
        const unsigned short* c = v->src + at * 3;
        s = {s.Lc,
             s.range,
             s.edge,
             1.0f,
             Edge ? s.edge[s.Lc] : 0.0f,
             static_cast<float>(c[0]),
             static_cast<float>(c[1]),
             static_cast<float>(c[2])};
    }
};

// Truncates instead of rounding; the negated test also sends a NaN to 0.
inline unsigned short Store16(float x)
{
    // The mixes are convex, so x stays in range; the limit only guards the last float ulp.
    if (!(x > 0.0f))
        return 0;
    return x >= 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(x));
}

struct ImageSmoothOp : SmoothSums<true>
{
    void Finish(Sums& s, size_t at) const
    {
        EmptyToCentre(s, at);
        const float inv = 1.0f / s.W;
        const float d = inv * s.E;
        // 1/W is folded into g, so that km below can scale the raw sums directly.
        const float g = inv * (1.0f - d);
        // The mask is looked up with the luminance of the centre pixel, not with that of the
        // window mean.
        const float m = MP_temp2_table[s.Lc];
        // The two shares add up to 1. With d = 0.25 and m = 0.8 the pixel keeps 1 - 0.8 + 0.2 =
        // 0.4 and the window mean gets 0.75 * 0.8 = 0.6.
        const float ks = 1.0f - m + d * m;
        const float km = g * m;
        const unsigned short* c = v->src + at * 3;
        unsigned short* o = v->out + at * 3;
        o[0] = Store16(static_cast<float>(c[0]) * ks + s.R * km);
        o[1] = Store16(static_cast<float>(c[1]) * ks + s.G * km);
        o[2] = Store16(static_cast<float>(c[2]) * ks + s.B * km);
    }
};

struct ChannelSmoothOp : SmoothSums<false>
{
    // Per channel 1 - share and share; BandTask has to fill them before the walk starts.
    float keep[3], take[3];
    void Finish(Sums& s, size_t at) const
    {
        EmptyToCentre(s, at);
        const float inv = 1.0f / s.W;
        const float mean[3] = {s.R * inv, s.G * inv, s.B * inv};
        const unsigned short* c = v->src + at * 3;
        unsigned short* o = v->out + at * 3;
        for (int ch = 0; ch < 3; ++ch)
            o[ch] = Store16(static_cast<float>(c[ch]) * keep[ch] + mean[ch] * take[ch]);
    }
};

template <Kind K> struct ColourSmoothOp : SmoothSums<true>
{
    MP_float3 ref;
    void Finish(Sums& s, size_t at) const
    {
        EmptyToCentre(s, at);
        const float inv = 1.0f / s.W;
        const float e = s.E * inv;
        // Carries 1/W, the scale to 0..1 and the edge hold-back in one factor, so m is the mean
        // already reduced by 1 - e.
        const float f = inv * kInv65535 * (1.0f - e);
        const float m[3] = {s.R * f, s.G * f, s.B * f};
        // Only the direction of the window colour counts, so the sums need no division by W. The
        // small offset keeps the length above zero for a black window, which then counts as grey.
        const float vR = s.R + 0.001f, vG = s.G + 0.001f, vB = s.B + 0.001f;
        const float n = 1.0f / std::sqrt(vB * vB + (vG * vG + vR * vR));
        const float dist = std::fabs(ref.x - vR * n) + std::fabs(ref.y - vG * n) + std::fabs(ref.z - vB * n);
        // Both forms map distance 0 to entry 65535 and fall linearly, a distance of 3 reaching
        // about 0. They differ only in rounding, so the two operators can land on neighbouring
        // entries.
        const int index = K == Colour ? static_cast<int>((dist * -0.33333f + 1.0f) * 65535.0f)
                                      : static_cast<int>((3.0f - dist) * 21845.0f);
        // The table holds a 24th power, which makes the selection narrow: a distance of 0.3 gives
        // entry 58981, about 0.9, and a weight of only about 0.08.
        const float w = MP_temp2_table[index & 0xFFFF];
        const unsigned short* c = v->src + at * 3;
        unsigned short* o = v->out + at * 3;
        for (int ch = 0; ch < 3; ++ch)
        {
            const float sc = static_cast<float>(c[ch]) * kInv65535;
            // Again a mix whose shares add up to 1: the pixel gets 1 - w + e * w and the mean (1 -
            // e) * w.
            o[ch] = Store16(((1.0f - w) * sc + (sc * e + m[ch]) * w) * 65535.0f);
        }
    }
};

// ---- tasks --------------------------------------------------------------------------------------

const SmoothVars* Vars(const TaskFuncParams& tp)
{
    return static_cast<const SmoothVars*>(tp.vars);
}

// The task range counts rows of the spatial weight table here, not image rows.
void OffsetTask(TaskFuncParams tp)
{
    MP::WeightRows(tp.y_start, tp.y_end, Vars(tp)->win.r, Vars(tp)->u,
                   static_cast<const MP_Params*>(tp.ptr_c));
}

// Has to be finished for the whole image before any band starts, because a window reads luminances
// from rows of other bands.
void PlaneTask(TaskFuncParams tp)
{
    const SmoothVars* v = Vars(tp);
    MP::WindowLumRows(v->src, v->plane, v->win.width, tp.y_start, tp.y_end,
                      MP::WindowLumWeights(static_cast<const MP_Params*>(tp.ptr_c)));
}

float RangeWeight(int k)
{
    return 1.0f / (static_cast<float>(k) * kInv65535 + 0.05f);
}

// The task range counts luminance levels. MP_temp2_table has two meanings: for image smoothing a
// mask by centre luminance, for colour and sky smoothing a weight by colour closeness.
template <Kind K> void TableTask(TaskFuncParams tp)
{
    const SmoothVars* v = Vars(tp);
    MP::MirroredRangeSlice(MP_temp4_table, tp.y_start, tp.y_end, RangeWeight);
    if (K == Channel)
        return;
    const float P = v->exponent;
    MP::MirroredRangeSlice(MP_temp_table, tp.y_start, tp.y_end,
                           [P](int k) { return std::pow(static_cast<float>(k) * kInv65535, P); });
    if (K == Image)
    {
        MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table,
                           static_cast<const MP_Params*>(tp.ptr_c)->p[2]);
        return;
    }
    for (int k = tp.y_start; k < tp.y_end; ++k)
        MP_temp2_table[k] = std::pow(static_cast<float>(k) * kInv65535, 24.0f);
}

// K is a constant, but these are ordinary branches, so each one must compile for every Kind.
template <Kind K> void BandTask(TaskFuncParams tp)
{
    const SmoothVars* v = Vars(tp);
    if (K == Image)
    {
        ImageSmoothOp op{{v}};
        MP::WalkRows(v->win, op, tp.y_start, tp.y_end);
    }
    else if (K == Channel)
    {
        ChannelSmoothOp op{{v}, {}, {}};
        for (int c = 0; c < 3; ++c)
        {
            op.keep[c] = 1.0f - v->share[c];
            op.take[c] = v->share[c];
        }
        MP::WalkRows(v->win, op, tp.y_start, tp.y_end);
    }
    else
    {
        // The reference is normalised once per band with the same offset that Finish adds to the
        // window sums.
        ColourSmoothOp<K> op{
            {v}, MP_normalize(v->colour[0] + 0.001f, v->colour[1] + 0.001f, v->colour[2] + 0.001f)};
        MP::WalkRows(v->win, op, tp.y_start, tp.y_end);
    }
}

// These wrappers only give each operator its own task names. The numbers in the names are not the
// running order: RunSmooth starts Pre3, then Pre1, then Pre2, then the band task.
void MP_TaskPre3_calcPixelImageSmooth(TaskFuncParams tp)
{
    OffsetTask(tp);
}
void MP_TaskPre1_calcPixelImageSmooth(TaskFuncParams tp)
{
    TableTask<Image>(tp);
}
void MP_TaskPre2_calcPixelImageSmooth(TaskFuncParams tp)
{
    PlaneTask(tp);
}
void MP_Task_calcPixelImageSmoothReduced_split(TaskFuncParams tp)
{
    BandTask<Image>(tp);
}
void MP_TaskPre3_calcPixelChannelSmooth(TaskFuncParams tp)
{
    OffsetTask(tp);
}
void MP_TaskPre1_calcPixelChannelSmooth(TaskFuncParams tp)
{
    TableTask<Channel>(tp);
}
void MP_TaskPre2_calcPixelChannelSmooth(TaskFuncParams tp)
{
    PlaneTask(tp);
}
void MP_Task_calcPixelChannelSmoothReduced_split(TaskFuncParams tp)
{
    BandTask<Channel>(tp);
}
void MP_TaskPre3_calcPixelColorSmooth(TaskFuncParams tp)
{
    OffsetTask(tp);
}
void MP_TaskPre1_calcPixelColorSmooth(TaskFuncParams tp)
{
    TableTask<Colour>(tp);
}
void MP_TaskPre2_calcPixelColorSmooth(TaskFuncParams tp)
{
    PlaneTask(tp);
}
void MP_Task_calcPixelColorSmoothReduced_split(TaskFuncParams tp)
{
    BandTask<Colour>(tp);
}
void MP_TaskPre3_calcPixelSkySmooth(TaskFuncParams tp)
{
    OffsetTask(tp);
}
void MP_TaskPre1_calcPixelSkySmooth(TaskFuncParams tp)
{
    TableTask<Sky>(tp);
}
void MP_TaskPre2_calcPixelSkySmooth(TaskFuncParams tp)
{
    PlaneTask(tp);
}
void MP_Task_calcPixelSkySmoothReduced_split(TaskFuncParams tp)
{
    BandTask<Sky>(tp);
}

// All four members have the same type, so the compiler does not notice a wrong order in the
// initialisers below.
struct Phases
{
    TaskFunc offset, table, plane, band;
};

// The driver the four operators share: radius, plane and scratch, wrap, the four phases, the copy.
int RunSmooth(const Phases& phases, unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
              MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const MP::WindowRadius radius = MP::SliderWindowRadius(params);
    const size_t pixels = static_cast<size_t>(width) * height;
    unsigned short* plane = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 2));
    // Six bytes per pixel for three 16-bit channels. The scratch buffer is requested only if the
    // plane was allocated, and it is not freed here.
    unsigned short* out = plane ? static_cast<unsigned short*>(MP::FilterScratch(pixels * 6)) : nullptr;
    SmoothVars& v = TaskParamsV;
    MP::LoadWindow(&v.win, params, w, h, radius.r, radius.step);
    MP::WrapTable wrap;
    // BuildWindowWrap works on the window that LoadWindow has just filled, so the order matters.
    // On failure nothing has been written to dst yet.
    if (!plane || !out || !MP::BuildWindowWrap(&v.win, &wrap, MP::KernelPanorama()))
    {
        std::free(plane);
        return -1;
    }
    v.u = radius.u;
    v.src = src;
    v.out = out;
    v.plane = plane;
    TaskParams.ptr_c = params;
    TaskParams.vars = &v;
    // The bands read the weights, the tables and the plane, so these three phases come first.
    MP::RunWeightRows(phases.offset, TaskParams, v.win.r);
    MP::RunLutSlices(phases.table, TaskParams);
    MP::RunOnePack(phases.plane, TaskParams, h);
    MP::RunPacks(phases.band, TaskParams, h, 1);
    // Rows of dropped tasks hold another operation's data: a cancelled run leaves dest as it was.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, out, pixels * 6);
    // The wrap table may go only now, after the last walk over the window. A cancelled run also
    // gets here and returns 0.
    MP::FreeWrapTable(&wrap);
    std::free(plane);
    return 0;
}

// A slider of 0 gives P = 0.002 and a slider of 1 gives P = 2. P must stay above zero: a power of
// 0 would turn the edge term of equal luminances from 0 into 1.
float EdgeExponent(const MP_Params* params)
{
    return (0.999f * MP::SliderRow(params, 1) + 0.001f) * 2.0f;
}

// The colour sits in slots 2 to 4 of row 2, the row that image smoothing uses for its mask.
void TakeColour(const MP_Params* params)
{
    for (int c = 0; c < 3; ++c)
        TaskParamsV.colour[c] = MP::Slider(params->p[2][2 + c]);
}
} // namespace

int MP_calcPixelImageSmooth(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                            unsigned, unsigned, MP_Params* params)
{
    TaskParamsV.exponent = EdgeExponent(params);
    return RunSmooth({MP_TaskPre3_calcPixelImageSmooth, MP_TaskPre1_calcPixelImageSmooth,
                      MP_TaskPre2_calcPixelImageSmooth, MP_Task_calcPixelImageSmoothReduced_split},
                     width, height, src, dst, params);
}

int MP_calcPixelChannelSmooth(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                              unsigned, unsigned, MP_Params* params)
{
    // Rows 1 to 3 are the channel shares here; no exponent is set because this operator has no
    // edge term.
    for (int c = 0; c < 3; ++c)
        TaskParamsV.share[c] = MP::SliderRow(params, 1 + c);
    return RunSmooth({MP_TaskPre3_calcPixelChannelSmooth, MP_TaskPre1_calcPixelChannelSmooth,
                      MP_TaskPre2_calcPixelChannelSmooth, MP_Task_calcPixelChannelSmoothReduced_split},
                     width, height, src, dst, params);
}

int MP_calcPixelColorSmooth(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                            unsigned, unsigned, MP_Params* params)
{
    TaskParamsV.exponent = EdgeExponent(params);
    TakeColour(params);
    return RunSmooth({MP_TaskPre3_calcPixelColorSmooth, MP_TaskPre1_calcPixelColorSmooth,
                      MP_TaskPre2_calcPixelColorSmooth, MP_Task_calcPixelColorSmoothReduced_split},
                     width, height, src, dst, params);
}

int MP_calcPixelSkySmooth(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                          unsigned, MP_Params* params)
{
    TaskParamsV.exponent = EdgeExponent(params);
    TakeColour(params);
    return RunSmooth({MP_TaskPre3_calcPixelSkySmooth, MP_TaskPre1_calcPixelSkySmooth,
                      MP_TaskPre2_calcPixelSkySmooth, MP_Task_calcPixelSkySmoothReduced_split},
                     width, height, src, dst, params);
}
