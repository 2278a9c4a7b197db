// Edge enhancers: a bilateral window over the luminance plane turns the signed luminance differences
// to the pixel (Enhance, ColorEnhance) or to the window's bilateral mean (ArtworkEnhance) into a gain
// on the pixel's three channels. Every per-difference function is a table indexed by 65536 + d; the
// main passes run the border columns with clipping (or panorama wrapping) and the interior without.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"

using MP::kInv65535;

namespace
{
// The settings, the weight table and the lookup tables are shared globals that the three enhancers
// all fill, so one enhancer must finish before another starts.
TaskFuncParams TaskParams;

enum Kind
{
    Enhance,
    Colour,
    Artwork
};

// Run fills this once before it queues tasks, and the tasks read it through a const pointer. The
// half widths are indexed by dy + 500, and widest must be no smaller than the half width of a row
// in use, as the unclipped interior loop relies on it.
struct Vars
{
    int width;
    int height;
    int radius;     // R, at least 1
    int step;       // s, at least 1
    float kw;       // weight-table scale
    float amount;   // Enhance: M
    float micro;    // Enhance, ColorEnhance: mu
    float power;    // ColorEnhance, ArtworkEnhance: exponent of the difference
    MP_float3 tone; // ColorEnhance: the chosen colour's direction
    unsigned short* src;
    unsigned short* dst;
    unsigned short* plane;
    const int* wrap;
    int half[1001];
    int widest;
};
Vars TaskParamsV;

// The gain tables of each kind: B (inverse difference) and A (signed response).
template <Kind K> inline const float* InverseTable()
{
    // Enhance keeps its two tables the other way round from the other kinds. LutTask makes the
    // same choice when it fills them, so a change here must be repeated there.
    return K == Enhance ? MP_temp_table : MP_temp4_table;
}
template <Kind K> inline const float* ResponseTable()
{
    return K == Enhance ? MP_temp4_table : MP_temp_table;
}

struct Sums
{
    float S, T;
    bool any;
};

// Sums over the window of (x, y) against the reference luminance ref: S = sum w B, T = sum w B A,
// and for the first pass of ArtworkEnhance T = sum n w B.
template <Kind K, bool Clip, bool Wrap, bool MeanPass>
inline Sums Window(const Vars* v, int x, int y, int top, int bottom, int ref)
{
    const int w = v->width;
    const int s = v->step;
    // Shifting the bases by the reference lets a neighbour's raw luminance n index the tables
    // directly: B[n] is entry 65536 + n - ref. With ref in 0..65535 the index stays in 1..131071.
    const float* B = InverseTable<K>() + 65536 - ref;
    const float* A = ResponseTable<K>() + 65536 - ref;
    Sums out{0.0f, 0.0f, false};
    for (int dy = top; dy <= bottom; dy += s)
    {
        // The row y + dy is fetched without a check, so top and bottom must already keep it inside
        // the image.
        const int h = v->half[dy + 500];
        int left = -h, right = h;
        if (Clip)
        {
            // Moves the left end into the image in whole steps, so the samples stay on the grid
            // they would have without clipping. For x = 2, h = 7 and s = 3, left goes from -7 by 6
            // to -1, which is column 1.
            if (x + left < 0)
                left += (-(x + left) + s - 1) / s * s;
            right = std::min(right, w - 1 - x);
        }
        const float* wrow = localexp + static_cast<size_t>(dy + 500) * MP_LOCALEXP_SIDE + 500;
        const unsigned short* pr = v->plane + static_cast<size_t>(y + dy) * static_cast<size_t>(w);
        for (int dx = left; dx <= right; dx += s)
        {
            // The wrap table is read at negative columns and beyond the width, so its margin must
            // cover the widest half width.
            const int col = Wrap ? v->wrap[x + dx] : x + dx;
            const int n = pr[col];
            const float wb = wrow[dx] * B[n];
            // B is largest where the neighbour matches the reference, 1 / 0.001 = 1000, and falls
            // to about 1 at full difference, so S and T are dominated by pixels of similar
            // luminance.
            out.S += wb;
            out.T += MeanPass ? static_cast<float>(n) * wb : wb * A[n];
            out.any = true;
        }
    }
    return out;
}

// Turns the window sums into one gain for all three channels, which scales brightness and keeps
// their ratio until a sample is limited. Clip and Wrap are template arguments so that the inner
// loop carries no border test where none is needed.
template <Kind K, bool Clip, bool Wrap> inline void Pixel(const Vars* v, int x, int y, int top, int bottom)
{
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(v->width) + static_cast<size_t>(x);
    const int c = v->plane[at];
    const unsigned short* px = v->src + at * 3;
    unsigned short* o = v->dst + at * 3;
    const float vv[3] = {px[0] * kInv65535, px[1] * kInv65535, px[2] * kInv65535};
    const float mag = std::sqrt(vv[0] * vv[0] + vv[1] * vv[1] + vv[2] * vv[2]);
    float gain;
    if (K == Enhance)
    {
        const Sums s = Window<K, Clip, Wrap, false>(v, x, y, top, bottom, c);
        // No neighbour in the window (a coarse step on a thin image): the pixel stays as it is.
        if (!(s.S > 0.0f))
        {
            o[0] = px[0], o[1] = px[1], o[2] = px[2];
            return;
        }
        const float D = s.T / s.S;
        const float E = 1.3f * D + 1.0f;
        // Dividing by the pixel's magnitude makes this variant act harder on dark pixels; the
        // 0.001 keeps black from dividing by zero.
        const float U = D * (5.0f / (mag + 0.001f)) + 1.0f;
        const float m = MP_temp3_table[c];
        const float M = v->amount, mu = v->micro;
        // The micro slider mixes E and U, the amount fades that towards 1, and the luminance mask
        // m fades it again. With D = 0.1 and mag = 0.5, E is 1.13 and U about 2.0; mu = 0.5 gives
        // 1.56, M = 0.5 gives 1.28, and m = 1 keeps that.
        gain = (1.0f - m) + m * ((E * (1.0f - mu) + U * mu) * M + (1.0f - M));
    }
    else if (K == Colour)
    {
        const float inv = 1.0f / (mag + 0.001f);
        // Compares colour directions, not brightness: a is 1 when the pixel points the same way as
        // the chosen colour and drops by a third of the summed channel differences.
        const float a =
            1.0f - 0.333333f * (std::fabs(v->tone.x - vv[0] * inv) + std::fabs(v->tone.y - vv[1] * inv) +
                                std::fabs(v->tone.z - vv[2] * inv));
        // The table holds the 24th power, so H is positive only for a above about 0.91 and reaches
        // 1 at a = 1. Other pixels skip the window altogether, and so does black, which has no
        // direction.
        const float H = (MP_temp2_table[std::clamp(static_cast<int>(a * 65535.0f), 0, 65535)] - 0.1f) / 0.9f;
        if (!(H > 0.0f))
        {
            for (int ch = 0; ch < 3; ++ch)
                o[ch] = static_cast<unsigned short>(static_cast<int>(vv[ch] * 65535.0f));
            return;
        }
        const Sums s = Window<K, Clip, Wrap, false>(v, x, y, top, bottom, c);
        const float J = s.any ? s.T / (0.0001f + s.S) : 0.0f;
        const float Kf = 1.0f + J;
        const float mu = v->micro;
        gain = (1.0f - H) + ((5.0f * J / (mag + 0.001f) + 1.0f) * mu + Kf * (1.0f - mu)) * H;
    }
    else
    {
        const Sums first = Window<K, Clip, Wrap, true>(v, x, y, top, bottom, c);
        if (!(first.S > 0.0f))
        {
            o[0] = px[0], o[1] = px[1], o[2] = px[2];
            return;
        }
        // The bilateral mean becomes the reference of the second pass. The clamp keeps it a valid
        // table offset.
        const int a = std::clamp(static_cast<int>((first.T * kInv65535 / first.S) * 65535.0f), 0, 65535);
        const Sums second = Window<K, Clip, Wrap, false>(v, x, y, top, bottom, a);
        // The second pass covers the same window with the same spatial weights, and B is positive
        // throughout, so S is above zero here because the first one was.
        gain = second.T / second.S + 1.0f;
    }
    for (int ch = 0; ch < 3; ++ch)
        o[ch] = MP::ToSample(vv[ch] * gain);
}

// Splits a row into a left border, an interior where no window leaves the image, and a right
// border. For w = 100 and widest = 10 these are columns 0..9, 10..88 and 89..99. On an image no
// wider than widest the left part takes the whole row, which works because the border variant
// handles both sides.
template <Kind K> void MainRows(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width;
    const bool pano = v->wrap != nullptr;
    const int leftEnd = std::min(v->widest, w);
    const int rightStart = std::max(leftEnd, w - v->widest - 1);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        int top, bottom;
        MP::WindowRowsAt(y, v->height, v->radius, v->step, pano, &top, &bottom);
        if (pano)
        {
            for (int x = 0; x < leftEnd; ++x)
                Pixel<K, false, true>(v, x, y, top, bottom);
            for (int x = leftEnd; x < rightStart; ++x)
                Pixel<K, false, false>(v, x, y, top, bottom);
            for (int x = rightStart; x < w; ++x)
                Pixel<K, false, true>(v, x, y, top, bottom);
        }
        else
        {
            for (int x = 0; x < leftEnd; ++x)
                Pixel<K, true, false>(v, x, y, top, bottom);
            for (int x = leftEnd; x < rightStart; ++x)
                Pixel<K, false, false>(v, x, y, top, bottom);
            for (int x = rightStart; x < w; ++x)
                Pixel<K, true, false>(v, x, y, top, bottom);
        }
    }
}

void PlaneTask(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::LumPlaneRows(v->src, v->plane, v->width, tp.y_start, tp.y_end,
                     MP::QWeights(static_cast<const MP_Params*>(tp.ptr_c), 16384.0f), nullptr);
}

void WeightTask(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::WeightRows(tp.y_start, tp.y_end, v->radius, v->kw, static_cast<const MP_Params*>(tp.ptr_c));
}

template <Kind K> void LutTask(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const MP_Params* params = static_cast<const MP_Params*>(tp.ptr_c);
    if (K == Enhance)
        MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp3_table, params->p[3]);
    float* B = K == Enhance ? MP_temp_table : MP_temp4_table;
    float* A = K == Enhance ? MP_temp4_table : MP_temp_table;
    const int end = std::min(tp.y_end, 65536);
    for (int i = tp.y_start; i < end; ++i)
    {
        const float x = static_cast<float>(i) * kInv65535;
        const float inverse = 1.0f / (x + 0.001f);
        const float response = K == Enhance ? std::sqrt(x) : std::pow(x, v->power);
        // Slices of i write separate pairs of entries, so they can run in parallel. At i = 0 both
        // writes hit the centre entry.
        B[65536 + i] = inverse;
        B[65536 - i] = inverse;
        // A carries the sign of -d: positive where the neighbour is darker than the reference.
        A[65536 + i] = -response;
        A[65536 - i] = response;
        if (K == Colour)
            MP_temp2_table[i] = std::pow(x, 24.0f);
    }
}

void MP_TaskPre2_calcPixelEnhance(TaskFuncParams tp)
{
    PlaneTask(tp);
}
void MP_TaskPre3_calcPixelEnhance(TaskFuncParams tp)
{
    WeightTask(tp);
}
void MP_TaskPre1_calcPixelEnhance(TaskFuncParams tp)
{
    LutTask<Enhance>(tp);
}
void MP_Task_calcPixelEnhanceReduced_split(TaskFuncParams tp)
{
    MainRows<Enhance>(tp);
}
void MP_TaskPre2_calcPixelColorEnhance(TaskFuncParams tp)
{
    PlaneTask(tp);
}
void MP_TaskPre3_calcPixelColorEnhance(TaskFuncParams tp)
{
    WeightTask(tp);
}
void MP_TaskPre1_calcPixelColorEnhance(TaskFuncParams tp)
{
    LutTask<Colour>(tp);
}
void MP_Task_calcPixelColorEnhanceReduced_split(TaskFuncParams tp)
{
    MainRows<Colour>(tp);
}
void MP_TaskPre2_calcPixelArtworkEnhance(TaskFuncParams tp)
{
    PlaneTask(tp);
}
void MP_TaskPre3_calcPixelArtworkEnhance(TaskFuncParams tp)
{
    WeightTask(tp);
}
void MP_TaskPre1_calcPixelArtworkEnhance(TaskFuncParams tp)
{
    LutTask<Artwork>(tp);
}
void MP_Task_calcPixelArtworkEnhanceReduced_split(TaskFuncParams tp)
{
    MainRows<Artwork>(tp);
}

// Filled by position in the order plane, weights, tables, main; the numbers in the task names do
// not follow that order.
struct Phases
{
    TaskFunc plane, weights, tables, main;
};

int Run(Kind kind, const Phases& phases, unsigned width, unsigned height, unsigned short* src,
        unsigned short* dst, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // The block outlives the call, so values left by another kind are cleared first.
    std::memset(&TaskParamsV, 0, sizeof(TaskParamsV));
    const MP::FilterRadius radius = MP::RadiusFromSlider(params, 500.0f);
    const float R = static_cast<float>(radius.r);
    TaskParamsV.width = w;
    TaskParamsV.height = h;
    TaskParamsV.radius = radius.r;
    TaskParamsV.step = std::max(1, radius.step);
    TaskParamsV.kw = kind == Artwork ? 65535.0f / (R * R) : 65535.0f / (R * (R * 2.0f));
    if (kind == Enhance)
    {
        TaskParamsV.amount = MP::SliderRow(params, 1);
        TaskParamsV.micro = MP::SliderRow(params, 2);
    }
    else if (kind == Colour)
    {
        TaskParamsV.power = 1.0f - 0.5f * MP::SliderRow(params, 1);
        TaskParamsV.micro = MP::SliderRow(params, 2);
        // The small offsets keep the vector from having zero length: three sliders at 0 give a
        // neutral grey direction.
        TaskParamsV.tone =
            MP_normalize(MP::Slider(params->p[3][2]) + 0.001f, MP::Slider(params->p[3][3]) + 0.001f,
                         MP::Slider(params->p[3][4]) + 0.001f);
    }
    else
    {
        // The added 0.001 keeps the exponent above zero at full slider. With an exponent of 0,
        // pow(0, 0) = 1 would give neighbours of equal luminance a full response.
        TaskParamsV.power = 0.5f - 0.5f * MP::SliderRow(params, 1) + 0.001f;
    }
    TaskParamsV.widest = MP::WindowMax(params);
    for (int dy = -500; dy <= 500; ++dy)
    {
        TaskParamsV.half[dy + 500] = MP::WindowHalfWidth(params, dy);
        // Only rows within the radius count towards widest, as windows do not reach past it.
        if (dy >= -radius.r && dy <= radius.r)
            TaskParamsV.widest = std::max(TaskParamsV.widest, TaskParamsV.half[dy + 500]);
    }
    const bool pano = MP::KernelPanorama();
    unsigned short* plane =
        static_cast<unsigned short*>(MP::FilterScratch(static_cast<uint64_t>(width) * height * 2));
    MP::WrapTable wrap;
    // The wrap table is built last and only if the plane exists, so this exit has no finished
    // table to free, and dst is still untouched.
    if (!plane || (pano && !MP::BuildWrapTable(&wrap, w, std::max(TaskParamsV.widest, radius.r))))
        return -1;
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParamsV.plane = plane;
    TaskParamsV.wrap = pano ? wrap.at : nullptr;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunOnePack(phases.plane, TaskParams, h);
    MP::RunWeightRows(phases.weights, TaskParams, radius.r);
    MP::RunLutSlices(phases.tables, TaskParams);
    // The main pass reads the plane, the weights and the tables, so the three steps above must
    // come first.
    MP::RunPacks(phases.main, TaskParams, h, 1);
    if (pano)
        MP::FreeWrapTable(&wrap);
    return 0;
}
} // namespace

int MP_calcPixelEnhance(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                        unsigned, MP_Params* params)
{
    return Run(Enhance,
               {MP_TaskPre2_calcPixelEnhance, MP_TaskPre3_calcPixelEnhance, MP_TaskPre1_calcPixelEnhance,
                MP_Task_calcPixelEnhanceReduced_split},
               width, height, src, dst, params);
}

int MP_calcPixelColorEnhance(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                             unsigned, unsigned, MP_Params* params)
{
    return Run(Colour,
               {MP_TaskPre2_calcPixelColorEnhance, MP_TaskPre3_calcPixelColorEnhance,
                MP_TaskPre1_calcPixelColorEnhance, MP_Task_calcPixelColorEnhanceReduced_split},
               width, height, src, dst, params);
}

int MP_calcPixelArtworkEnhance(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                               unsigned, unsigned, MP_Params* params)
{
    return Run(Artwork,
               {MP_TaskPre2_calcPixelArtworkEnhance, MP_TaskPre3_calcPixelArtworkEnhance,
                MP_TaskPre1_calcPixelArtworkEnhance, MP_Task_calcPixelArtworkEnhanceReduced_split},
               width, height, src, dst, params);
}
