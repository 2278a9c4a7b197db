// Pencil, colour-pencil and comic drawing. All three measure, per pixel, how much its neighbourhood's
// luminance differs from its own through a table of powered differences: pencil and colour pencil
// draw a line where the mean difference is large and leave paper elsewhere, mixed into the picture by
// a mask curve; the comic style samples every second row and column, draws ink at edges and paints
// the rest in the neighbourhood's mean colour, solarised and posterised.
//
// Pencil and colour pencil read only the plane around a pixel and the pixel itself, so they write
// straight into dst; the comic style reads source colours around the pixel and collects its result in
// the engine scratch buffer, copied to dst after the last pack.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "filters/artwork/MP_filter_pencil.h"
#include "scheme/MP_filter_scheme.h"
#include "scheme/MP_filter_window.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"

using MP::kInv65535;

namespace
{
struct PencilVars
{
    MP::Window win;
    float gamma = 0.0f; // exponent of the difference table (with its + 0.001)
    float kappa = 0.0f; // exponent of the line curve
    float sigma = 1.0f; // comic: solarisation folds
    float step = 0.3f;  // comic: posterisation step
    float ink[3] = {};  // comic: line colour
    const float* maskRow = nullptr;
    MP::LumWeights q14{};
    const unsigned short* src = nullptr;
    unsigned short* out = nullptr;
    unsigned short* plane = nullptr;
};

TaskFuncParams TaskParams;
PencilVars TaskParamsV;

// A float result as a sample: 0 below 0 and for NaN, 65535 from 65535 on, else truncated.
inline unsigned short ClampTrunc(float v)
{
    if (!(v > 0.0f))
        return 0;
    if (v >= 65535.0f)
        return 65535;
    return static_cast<unsigned short>(static_cast<int>(v));
}

// Entry of a 65536-entry curve for a value in 0..1: values from 1 on (and infinities) read the last
// entry, values below 0 and NaN the first.
inline int CurveIndex(float v)
{
    const float t = v * 65535.0f;
    if (!(t > 0.0f))
        return 0;
    return t < 65535.0f ? static_cast<int>(t) : 65535;
}

// Rows of the Q14 luminance plane; the low 16 bits of the sum are kept. The sum is taken in 64 bits
// so that a hand-made block with large weights cannot overflow it.
void PlaneRows(const PencilVars* v, int y0, int y1)
{
    const int w = v->win.width;
    for (int y = y0; y < y1; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w);
        const unsigned short* s = v->src + row * 3;
        unsigned short* out = v->plane + row;
        for (int x = 0; x < w; ++x, s += 3)
        {
            const int64_t L = (static_cast<int64_t>(s[0]) * v->q14.r + static_cast<int64_t>(s[1]) * v->q14.g +
                               static_cast<int64_t>(s[2]) * v->q14.b) >>
                              14;
            out[x] = static_cast<unsigned short>(L);
        }
    }
}

// ---- pencil and colour pencil -----------------------------------------------------------------------

void PencilTable(const PencilVars* v, int first, int end)
{
    for (int i = first; i < end; ++i)
    {
        const float x = static_cast<float>(i) * kInv65535;
        const float d = std::pow(x, v->gamma);
        MP_temp_table[65536 + i] = d;
        MP_temp_table[65535 - i] = d;
        MP_temp3_table[i] = std::pow(x, v->kappa);
    }
    MP::MaskTableSlice(first, end, MP_temp2_table, v->maskRow);
}

struct EdgeSums
{
    const float* D; // difference table seen from the centre luminance
    int c;
    float total;
    int n;
};

template <bool Colour> struct PencilOp
{
    const PencilVars* v;

    EdgeSums Start(size_t at) const
    {
        const int c = v->plane[at];
        return {MP_temp_table + 65536 - c, c, 0.0f, 0};
    }
    void Sample(EdgeSums& a, int, int, size_t n) const
    {
        a.total += a.D[v->plane[n]];
        ++a.n;
    }
    void RowDone(EdgeSums&, int, int) const {}
    void Finish(const EdgeSums& a, size_t at) const
    {
        const float mean = a.total / static_cast<float>(a.n);
        const float s = (mean - 0.4f) * 1.66666f;
        const bool paper = !(s >= 0.0f);
        // s stays below 1 for every table the sliders can make; the index is held in range anyway.
        const float P = paper ? 0.0f : MP_temp3_table[CurveIndex(s)];
        const float t = MP_temp2_table[a.c];
        const unsigned short* px = v->src + at * 3;
        unsigned short* out = v->out + at * 3;
        if (!Colour)
        {
            const float B = paper ? 65535.0f : (1.0f - P) * 65535.0f;
            for (int ch = 0; ch < 3; ++ch)
                out[ch] = ClampTrunc(static_cast<float>(px[ch]) * (1.0f - t) + B * t);
        }
        else
        {
            const float F = 65535.0f * t;
            const float G = 65535.0f - F;
            for (int ch = 0; ch < 3; ++ch)
            {
                const float q = static_cast<float>(px[ch]) * kInv65535;
                out[ch] = ClampTrunc(q * G + (q * P + (1.0f - P)) * F);
            }
        }
    }
};

void MP_TaskPre2_calcPixelPencilPaint(TaskFuncParams tp)
{
    PlaneRows(static_cast<const PencilVars*>(tp.vars), tp.y_start, tp.y_end);
}
void MP_TaskPre1_calcPixelPencilPaint(TaskFuncParams tp)
{
    PencilTable(static_cast<const PencilVars*>(tp.vars), tp.y_start, tp.y_end);
}
void MP_Task_calcPixelPencilPaintReduced_split(TaskFuncParams tp)
{
    const PencilVars* v = static_cast<const PencilVars*>(tp.vars);
    PencilOp<false> op{v};
    MP::WalkRows(v->win, op, tp.y_start, tp.y_end);
}

void MP_TaskPre2_calcPixelColorPencilPaint(TaskFuncParams tp)
{
    PlaneRows(static_cast<const PencilVars*>(tp.vars), tp.y_start, tp.y_end);
}
void MP_TaskPre1_calcPixelColorPencilPaint(TaskFuncParams tp)
{
    PencilTable(static_cast<const PencilVars*>(tp.vars), tp.y_start, tp.y_end);
}
void MP_Task_calcPixelColorPencilPaintReduced_split(TaskFuncParams tp)
{
    const PencilVars* v = static_cast<const PencilVars*>(tp.vars);
    PencilOp<true> op{v};
    MP::WalkRows(v->win, op, tp.y_start, tp.y_end);
}

struct PencilTasks
{
    TaskFunc plane, table, row;
};

int RunPencil(const PencilTasks& tasks, unsigned width, unsigned height, unsigned short* src,
              unsigned short* dst, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const int R = MP::PencilRadius(params);
    PencilVars& v = TaskParamsV;
    v.plane = static_cast<unsigned short*>(MP::FilterScratch(static_cast<uint64_t>(width) * height * 2));
    MP::LoadWindow(&v.win, params, w, h, R, 1);
    MP::WrapTable wrap;
    if (!v.plane || !MP::BuildWindowWrap(&v.win, &wrap, MP::KernelPanorama()))
        return -1;
    v.gamma = (1.0f - (0.16f * params->p[0][0] + 0.74f)) + 0.001f;
    v.kappa = (1.0f - params->p[1][0]) * 0.5f + 0.4f;
    v.maskRow = params->p[2];
    v.q14 = MP::QWeights(params, 16384.0f);
    v.src = src;
    v.out = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &v;
    MP::RunOnePack(tasks.plane, TaskParams, h);
    MP::RunLutSlices(tasks.table, TaskParams);
    MP::RunPacks(tasks.row, TaskParams, h, 1);
    MP::FreeWrapTable(&wrap);
    return 0;
}

// ---- comic ----------------------------------------------------------------------------------------------

void MP_TaskPre2_calcPixelComicPaint(TaskFuncParams tp)
{
    PlaneRows(static_cast<const PencilVars*>(tp.vars), tp.y_start, tp.y_end);
}

void MP_TaskPre1_calcPixelComicPaint(TaskFuncParams tp)
{
    const PencilVars* v = static_cast<const PencilVars*>(tp.vars);
    const float invLn2 = 1.0f / std::log(2.0f);
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float x = static_cast<float>(i) * kInv65535;
        const float d = std::pow(x, v->gamma);
        MP_temp_table[65536 + i] = d;
        MP_temp_table[65535 - i] = d;
        MP_temp2_table[i] = std::log(x + 1.0f) * invLn2;
        const float g = std::fmod(x * v->sigma, 2.0f);
        MP_temp4_table[i] = g <= 1.0f ? g : 2.0f - g;
        MP_temp5_table[i] = std::max(0.001f, x - std::fmod(x, v->step)) / std::max(0.001f, x);
    }
}

struct ComicSums
{
    int n;
    float d;
    int64_t r, g, b;
};

// One comic pixel: every second window row from max(-R, -y), in each row every second column from
// the row's first column inside the picture (Clip) or from -L wrapped (Wrap), or from -L directly.
template <bool Clip, bool Wrap> inline void ComicPixel(const PencilVars* v, int x, int y)
{
    const MP::Window& win = v->win;
    const int w = win.width;
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
    const int c = v->plane[at];
    const float* D = MP_temp_table + 65536 - c;
    ComicSums a{0, 0.0f, 0, 0, 0};
    const int bottom = std::min(win.r, win.height - 1 - y);
    for (int K = std::max(-win.r, -y); K <= bottom; K += 2)
    {
        const int L = win.half[MP::kWindowLimit + K];
        int M0 = -L, M1 = L;
        if (Clip)
        {
            M0 = std::max(M0, -x);
            M1 = std::min(M1, w - 1 - x);
        }
        const size_t row = static_cast<size_t>(y + K) * static_cast<size_t>(w);
        for (int M = M0; M <= M1; M += 2)
        {
            const size_t q = row + static_cast<size_t>(Wrap ? win.wrap[x + M] : x + M);
            ++a.n;
            a.d += D[v->plane[q]];
            const unsigned short* px = v->src + q * 3;
            a.r += px[0];
            a.g += px[1];
            a.b += px[2];
        }
    }
    float edge = -1.0f;
    float m[3] = {0.0f, 0.0f, 0.0f};
    if (a.n > 0)
    {
        const float inv = 1.0f / static_cast<float>(a.n);
        edge = (a.d * inv - 0.5f) * 2.0f;
        const float k = kInv65535 * inv;
        m[0] = static_cast<float>(a.r) * k;
        m[1] = static_cast<float>(a.g) * k;
        m[2] = static_cast<float>(a.b) * k;
    }
    const float level = MP_temp4_table[c];
    if (level > 0.0f && c > 0)
    {
        const MP_float3 u = MP_normalize(m[0], m[1], m[2]);
        const float kmax = std::max(u.x, std::max(u.y, u.z));
        const float f = level / kmax;
        m[0] = u.x * f;
        m[1] = u.y * f;
        m[2] = u.z * f;
    }
    float keep = 1.0f, ink = 0.0f;
    if (!(edge < 0.0f))
    {
        const float e = 1.0f - std::sqrt(std::sqrt(edge));
        keep = e * e;
        ink = 1.0f - keep;
    }
    const float scale = 65535.0f * MP_temp5_table[c];
    unsigned short* out = v->out + at * 3;
    for (int ch = 0; ch < 3; ++ch)
    {
        out[ch] = ClampTrunc((v->ink[ch] * ink + keep * MP_temp2_table[CurveIndex(m[ch])]) * scale);
    }
}

void MP_Task_calcPixelComicPaintReduced_split(TaskFuncParams tp)
{
    const PencilVars* v = static_cast<const PencilVars*>(tp.vars);
    const int w = v->win.width;
    const int leftEnd = std::min(v->win.widest, w);
    const int rightStart = std::max(leftEnd, w - v->win.widest - 1);
    const bool pano = v->win.wrap != nullptr;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        if (pano)
        {
            for (int x = 0; x < leftEnd; ++x)
                ComicPixel<false, true>(v, x, y);
            for (int x = leftEnd; x < rightStart; ++x)
                ComicPixel<false, false>(v, x, y);
            for (int x = rightStart; x < w; ++x)
                ComicPixel<false, true>(v, x, y);
        }
        else
        {
            for (int x = 0; x < leftEnd; ++x)
                ComicPixel<true, false>(v, x, y);
            for (int x = leftEnd; x < rightStart; ++x)
                ComicPixel<false, false>(v, x, y);
            for (int x = rightStart; x < w; ++x)
                ComicPixel<true, false>(v, x, y);
        }
    }
}
} // namespace

namespace MP
{
int PencilRadius(const MP_Params* params)
{
    const float r = 25.0f * params->previewscalingfactor * params->unit_kernel_multiplier;
    if (!(r >= 2.0f))
        return 2;
    return r >= static_cast<float>(kWindowLimit) ? kWindowLimit : static_cast<int>(r);
}

int ComicRadius(const MP_Params* params)
{
    const float r =
        50.0f * SliderRow(params, 0) * params->previewscalingfactor * params->unit_kernel_multiplier;
    if (!(r >= 1.0f))
        return 1;
    return r >= static_cast<float>(kWindowLimit) ? kWindowLimit : static_cast<int>(r);
}
} // namespace MP

int MP_calcPixelPencilPaint(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                            unsigned, unsigned, MP_Params* params)
{
    return RunPencil({MP_TaskPre2_calcPixelPencilPaint, MP_TaskPre1_calcPixelPencilPaint,
                      MP_Task_calcPixelPencilPaintReduced_split},
                     width, height, src, dst, params);
}

int MP_calcPixelColorPencilPaint(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                 unsigned, unsigned, MP_Params* params)
{
    return RunPencil({MP_TaskPre2_calcPixelColorPencilPaint, MP_TaskPre1_calcPixelColorPencilPaint,
                      MP_Task_calcPixelColorPencilPaintReduced_split},
                     width, height, src, dst, params);
}

int MP_calcPixelComicPaint(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                           unsigned, unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    PencilVars& v = TaskParamsV;
    v.plane = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 2));
    v.out = v.plane ? static_cast<unsigned short*>(MP::FilterScratch(static_cast<uint64_t>(pixels) * 6))
                    : nullptr;
    MP::LoadWindow(&v.win, params, w, h, MP::ComicRadius(params), 2);
    MP::WrapTable wrap;
    if (!v.plane || !v.out || !MP::BuildWindowWrap(&v.win, &wrap, MP::KernelPanorama()))
    {
        std::free(v.plane);
        v.plane = nullptr;
        return -1;
    }
    v.gamma = (1.0f - (0.08f * params->p[1][0] + 0.82f)) + 0.001f;
    v.sigma = 2.0f * params->p[2][0] + 1.0f;
    v.step = (-0.3f * params->p[3][0] + 0.3f) * 0.99f + 0.005f;
    for (int c = 0; c < 3; ++c)
        v.ink[c] = params->p[4][2 + c];
    v.q14 = MP::QWeights(params, 16384.0f);
    v.src = src;
    TaskParams.ptr_c = params;
    TaskParams.vars = &v;
    MP::RunOnePack(MP_TaskPre2_calcPixelComicPaint, TaskParams, h);
    MP::RunLutSlices(MP_TaskPre1_calcPixelComicPaint, TaskParams);
    MP::RunPacks(MP_Task_calcPixelComicPaintReduced_split, TaskParams, h, 1);
    // Rows of dropped tasks hold another operation's data: a cancelled run leaves dest as it was.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, v.out, pixels * 6);
    MP::FreeWrapTable(&wrap);
    std::free(v.plane);
    v.plane = nullptr;
    return 0;
}
