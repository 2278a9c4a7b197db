// Rotation, horizon, perspective, keystone, frame and airbag: inverse mappings. Every output pixel
// computes one source position from its own and reads it with the 14-bit bilinear fetch; a position
// outside the source gives black. The result is built in the scratch buffer and copied to dest at the
// end, so source and destination may be the same buffer.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "filters/geometry/MP_filter_geometry.h"
#include "scheme/MP_filter_scheme.h"
#include "runtime/MP_simd.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"
#include "runtime/MP_system.h"
#include "sampling/MP_interpol.h"

namespace
{
using MP::geo::CosineIndex;
using MP::geo::Inside;
using MP::geo::SineIndex;

TaskFuncParams TaskParams;

struct Vars
{
    int W, H;
    float fw, fh;
    float alpha;  // base angle (Rotate, Horizon)
    float twist;  // radians per pixel of distance (Rotate)
    float q;      // distance factor (1 / zoom) * 0.9995, or Perspective's scale
    float cx, cy; // centre in pixels
    float kv, kh; // Perspective strengths
    float kb, ka, sh, sv; // Trapez strengths
    float exponent, invZoom; // Airbag table
    float ux, uy;            // Airbag relative centre
    const unsigned short* src;
    unsigned short* out;
};
Vars TaskParamsV;

inline unsigned short* RowOut(const Vars& v, int y)
{
    return v.out + static_cast<size_t>(y) * static_cast<size_t>(v.W) * 3;
}

inline void FetchOrBlack(const Vars& v, float sx, float sy, unsigned short* o)
{
    MP::geo::FetchOrBlack(v.W, v.H, v.src, sx, sy, o);
}

// ---- Rotate and Horizon -----------------------------------------------------------------------------

// Rotate's table: 2 pi / 65535 per entry in single precision.
void MP_TaskPre1_calcPixelRotate(TaskFuncParams tp)
{
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp_table[i] = sinf(static_cast<float>(i) * 9.5875264e-5f);
}

// Horizon's (and Twirl's) table: i / 65535 * 2 * pi, left to right in single precision.
void MP_TaskPre1_calcPixelHorizon(TaskFuncParams tp)
{
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp_table[i] = sinf(static_cast<float>(i) * 1.5259022e-5f * 2.0f * 3.1415927f);
}

// The table index of theta = atan2f(dy, dx) + alpha (+ twist r), one pixel at a time.
template <bool Twist> inline int TurnIndex(const Vars& v, float dy, float dx, float r)
{
    float theta = atan2f(dy, dx) + v.alpha;
    if (Twist)
        theta += v.twist * r;
    return SineIndex(theta);
}

using MP::simd::F8;
using MP::simd::I8;
using MP::simd::Splat;
using MP::simd::SplatI;

// MP::geo::AtanQuick lane by lane, in its operations and order.
MP_AVX2_INLINE F8 AtanQuick8(F8 dy, F8 dx)
{
    const F8 ax = MP::simd::Abs(dx), ay = MP::simd::Abs(dy);
    const I8 steep = ax < ay;
    const F8 z = (steep ? ax : ay) / (steep ? ay : ax);
    const F8 s = z * z;
    F8 p = Splat(-0.0039602592f);
    p = p * s + Splat(0.021509262f);
    p = p * s - Splat(0.055381709f);
    p = p * s + Splat(0.096016573f);
    p = p * s - Splat(0.13892042f);
    p = p * s + Splat(0.19943081f);
    p = p * s - Splat(0.33329538f);
    p = p * s + Splat(0.99999925f);
    const F8 a0 = z * p;
    const F8 a1 = ay > ax ? Splat(1.5707964f) - a0 : a0;
    const F8 a2 = dx < Splat(0.0f) ? Splat(3.1415927f) - a1 : a1;
    return dy < Splat(0.0f) ? -a2 : a2;
}

// One row of a chunk, eight pixels a step with AVX2: the scalar passes' arithmetic lane by lane (radius,
// quick arctangent, both ends of the index interval, atan2f for the lanes where they differ), then the
// eight-position fetch. Returns how many pixels were done; the caller finishes the row.
template <bool Twist>
__attribute__((target("avx2"))) int TurnEight(const Vars& v, float dy, const float* dxs, int n,
                                              unsigned short* o)
{
    alignas(32) float sx[8], sy[8];
    const F8 fdy = Splat(dy), zero = Splat(0.0f), limit = Splat(2147483520.0f);
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const F8 ddx = MP::simd::Load(dxs + i);
        const F8 r = MP::simd::Sqrt(ddx * ddx + fdy * fdy) * Splat(v.q);
        const F8 a = AtanQuick8(fdy, ddx);
        F8 lo = (a - Splat(MP::geo::kAtanBound)) + Splat(v.alpha);
        F8 hi = (a + Splat(MP::geo::kAtanBound)) + Splat(v.alpha);
        if (Twist)
        {
            const F8 tw = Splat(v.twist) * r;
            lo += tw;
            hi += tw;
        }
        lo *= Splat(MP::geo::kStepsPerRadian);
        hi *= Splat(MP::geo::kStepsPerRadian);
        const I8 kl = __builtin_convertvector(MP::simd::Abs(lo) < limit ? lo : zero, I8);
        const I8 kh = __builtin_convertvector(MP::simd::Abs(hi) < limit ? hi : Splat(1.0f), I8);
        const I8 exact = (kl == kh) & (ddx != zero) & (fdy != zero);
        const I8 k = kl & SplatI(0xFFFF);
        F8 sine, cosine;
        for (int l = 0; l < 8; ++l)
        {
            const int kk = exact[l] ? k[l] : TurnIndex<Twist>(v, dy, dxs[i + l], r[l]);
            sine[l] = MP_temp_table[kk];
            cosine[l] = MP_temp_table[CosineIndex(kk)];
        }
        MP::simd::Store(sx, Splat(v.cx) - sine * r);
        MP::simd::Store(sy, cosine * r + Splat(v.cy));
        MP::geo::FetchEight(v.W, v.H, v.src, sx, sy, o + 3 * i);
    }
    return i;
}

constexpr int kTurnChunk = 128; // columns of a tile
constexpr int kTurnRows = 16;   // rows of a tile

// The task's rows in tiles of kTurnRows x kTurnChunk: a turned tile reads a compact patch of the source,
// which stays in the cache while the tile's rows reuse it (row after row, a turn near 90 degrees would
// walk a new source row for every pixel). Per chunk of a row, the first pass computes every radius and,
// with the quick arctangent, the index of both ends of the angle interval the exact one lies in; the
// chain from angle to index only rounds and truncates, both monotone, so where both ends truncate alike
// the index is exactly the one atan2f gives. The second pass takes atan2f where they differ (or on the
// axes), then turns and fetches. The column offsets are summed along the row one pixel at a time.
template <bool Twist> void TurnRows(const TaskFuncParams& tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    float dxs[kTurnChunk], rs[kTurnChunk];
    int ks[kTurnChunk], exact[kTurnChunk];
    const bool eight = MP::CpuHasAvx2() && MP::geo::FitsFetchEight(v.W, v.H);
    for (int y0 = tp.y_start; y0 < tp.y_end; y0 += kTurnRows)
    {
        const int y1 = std::min(tp.y_end, y0 + kTurnRows);
        float dx = -v.cx;
        for (int x0 = 0; x0 < v.W; x0 += kTurnChunk)
        {
            const int n = std::min(kTurnChunk, v.W - x0);
            for (int i = 0; i < n; ++i, dx += 1.0f)
                dxs[i] = dx;
            for (int y = y0; y < y1; ++y)
            {
                const float dy = static_cast<float>(y) - v.cy;
                unsigned short* o = RowOut(v, y) + static_cast<size_t>(x0) * 3;
                const int done = eight ? TurnEight<Twist>(v, dy, dxs, n, o) : 0;
                for (int i = done; i < n; ++i)
                {
                    const float ddx = dxs[i];
                    const float r = sqrtf(ddx * ddx + dy * dy) * v.q;
                    const float a = MP::geo::AtanQuick(dy, ddx);
                    float lo = (a - MP::geo::kAtanBound) + v.alpha;
                    float hi = (a + MP::geo::kAtanBound) + v.alpha;
                    if (Twist)
                    {
                        const float tw = v.twist * r;
                        lo += tw;
                        hi += tw;
                    }
                    lo *= MP::geo::kStepsPerRadian;
                    hi *= MP::geo::kStepsPerRadian;
                    // Beyond the int range (or NaN) the ends are sent to 0 and 1: the pixel takes atan2f.
                    const int kl = static_cast<int>(std::fabs(lo) < 2147483520.0f ? lo : 0.0f);
                    const int kh = static_cast<int>(std::fabs(hi) < 2147483520.0f ? hi : 1.0f);
                    rs[i] = r;
                    ks[i] = kl & 0xFFFF;
                    exact[i] = (kl == kh) & (ddx != 0.0f) & (dy != 0.0f);
                }
                for (int i = done; i < n; ++i)
                {
                    const float r = rs[i];
                    const int k = exact[i] ? ks[i] : TurnIndex<Twist>(v, dy, dxs[i], r);
                    const float sx = v.cx - MP_temp_table[k] * r;
                    const float sy = MP_temp_table[CosineIndex(k)] * r + v.cy;
                    MP::geo::FetchOrBlack(v.W, v.H, v.src, sx, sy, o + 3 * i);
                }
            }
        }
    }
}

void MP_Task_calcPixelRotateReduced(TaskFuncParams tp)
{
    TurnRows<true>(tp);
}

void MP_Task_calcPixelHorizonReduced(TaskFuncParams tp)
{
    TurnRows<false>(tp);
}

// ---- Perspective ------------------------------------------------------------------------------------

void MP_Task_calcPixelPerspectiveReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const float invW = 1.0f / v.fw, invH = 1.0f / v.fh;
    const bool eight = MP::CpuHasAvx2() && MP::geo::FitsFetchEight(v.W, v.H);
    alignas(32) float sxs[8], sys[8];
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        unsigned short* o = RowOut(v, y);
        const float y1 = (static_cast<float>(y) - v.cy) * v.q + v.cy;
        const float ty = logf(invH * v.kv * (y1 - v.cy) + 1.0f);
        const float y2 = y1 - (y1 - v.cy) * ty;
        const float e = y2 - v.cy;
        // The source column of x, and the factor its row takes.
        const auto column = [&](int x, float* tx)
        {
            const float x1 = (static_cast<float>(x) - v.cx) * v.q + v.cx;
            const float x2 = x1 - (x1 - v.cx) * ty;
            *tx = logf(invW * v.kh * (x2 - v.cx) + 1.0f);
            return x2 - (x2 - v.cx) * *tx;
        };
        int x = 0;
        // Eight at a time the fetch's own inside test blackens what the column test below would.
        if (eight)
            for (; x + 8 <= v.W; x += 8)
            {
                for (int l = 0; l < 8; ++l)
                {
                    float tx;
                    sxs[l] = column(x + l, &tx);
                    sys[l] = y2 - tx * e;
                }
                MP::geo::FetchEight(v.W, v.H, v.src, sxs, sys, o + 3 * x);
            }
        for (; x < v.W; ++x)
        {
            float tx;
            const float sx = column(x, &tx);
            if (sx >= 0.0f && sx < v.fw)
                FetchOrBlack(v, sx, y2 - tx * e, o + 3 * x);
            else
                o[3 * x] = o[3 * x + 1] = o[3 * x + 2] = 0;
        }
    }
}

// ---- Trapez -----------------------------------------------------------------------------------------

void MP_Task_calcPixelTrapezReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const float W = v.fw, H = v.fh;
    // The quarter-side products of the strengths, once per task. A row (or column) is scaled by
    // (side - 2 margin) / side as one factor, so that a zero margin maps every position exactly.
    const float mTop = (-v.kb) * (W * 0.25f), mBottom = (W * 0.25f) * v.kb;
    const float nLeft = (-v.ka) * (H * 0.25f), nRight = (H * 0.25f) * v.ka;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        unsigned short* o = RowOut(v, y);
        const float fy = static_cast<float>(y);
        for (int x = 0; x < v.W; ++x, o += 3)
        {
            const float fx = static_cast<float>(x);
            float X = fx, Y = fy;
            if (v.kb < 0.0f)
            {
                Y = (2.0f / (2.0f - fy / H) - 1.0f) * (-v.kb) * H + (1.0f + v.kb) * fy;
                const float m = (1.0f - Y / H) * mTop;
                X = fx * ((W - m - m) / W) + m;
            }
            else if (v.kb > 0.0f)
            {
                Y = (1.0f - (2.0f / (1.0f + fy / H) - 1.0f)) * v.kb * H + (1.0f - v.kb) * fy;
                const float m = (Y / H) * mBottom;
                X = fx * ((W - m - m) / W) + m;
            }
            if (v.ka < 0.0f)
            {
                const float X2 = (2.0f / (2.0f - X / W) - 1.0f) * (-v.ka) * W + (1.0f + v.ka) * X;
                const float n = (1.0f - X2 / W) * nLeft;
                Y = Y * ((H - n - n) / H) + n;
                X = X2;
            }
            else if (v.ka > 0.0f)
            {
                const float X2 = (1.0f - (2.0f / (1.0f + X / W) - 1.0f)) * v.ka * W + (1.0f - v.ka) * X;
                const float n = (X2 / W) * nRight;
                Y = Y * ((H - n - n) / H) + n;
                X = X2;
            }
            if (v.sh < 0.0f)
                Y = H - (H - Y) * (1.0f + 0.5f * v.sh);
            else if (v.sh > 0.0f)
                Y = Y * (1.0f - 0.5f * v.sh);
            if (v.sv < 0.0f)
                X = W - (W - X) * (1.0f + 0.5f * v.sv);
            else if (v.sv > 0.0f)
                X = X * (1.0f - 0.5f * v.sv);
            FetchOrBlack(v, X, Y, o);
        }
    }
}

// ---- AddFrame ---------------------------------------------------------------------------------------

void MP_Task_calcPixelAddFrameReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        unsigned short* o = RowOut(v, y);
        const float sy = (static_cast<float>(y) - v.cy) * v.q + v.cy;
        if (!(sy >= 0.0f && sy < v.fh))
        {
            std::memset(o, 0, static_cast<size_t>(v.W) * 6);
            continue;
        }
        for (int x = 0; x < v.W; ++x, o += 3)
        {
            const float sx = (static_cast<float>(x) - v.cx) * v.q + v.cx;
            if (sx >= 0.0f && sx < v.fw)
                MP::geo::FetchInside(v.W, v.H, v.src, sx, sy, o);
            else
                o[0] = o[1] = o[2] = 0;
        }
    }
}

// ---- Airbag -----------------------------------------------------------------------------------------

// Source radius of the normalised radius 2 i / 65535, already divided by the zoom.
void MP_TaskPre1_calcPixelAirbag(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp_table[i] = powf(2.0f * static_cast<float>(i) * 1.5259022e-5f, v.exponent) * v.invZoom;
}

void MP_Task_calcPixelAirbagReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const float invW = 1.0f / v.fw, invH = 1.0f / v.fh;
    const float cxa = v.fw * v.ux, cya = v.fh * v.uy;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        unsigned short* o = RowOut(v, y);
        const float dy = (static_cast<float>(y) - cya) * invH;
        for (int x = 0; x < v.W; ++x, o += 3)
        {
            const float dx = (static_cast<float>(x) - cxa) * invW;
            const float rho = sqrtf(dx * dx + dy * dy);
            const int k = MP::geo::Low16(32767.0f * rho);
            const float f = MP_temp_table[k] / (rho + 0.0001f);
            const float sx = dx * f * v.fw + cxa;
            if (sx >= 0.0f && sx < v.fw)
                FetchOrBlack(v, sx, dy * f * v.fh + cya, o);
            else
                o[0] = o[1] = o[2] = 0;
        }
    }
}

// ---- the common driver ------------------------------------------------------------------------------

// Fills the size, buffers and centre fields every mapping reads. The centre row is a position row.
void Begin(unsigned width, unsigned height, const unsigned short* src, unsigned short* out)
{
    Vars& v = TaskParamsV;
    v = Vars{};
    v.W = static_cast<int>(width);
    v.H = static_cast<int>(height);
    v.fw = static_cast<float>(v.W);
    v.fh = static_cast<float>(v.H);
    v.src = src;
    v.out = out;
}

void Centre(const MP_Params* params, int row)
{
    TaskParamsV.cx = TaskParamsV.fw * MP::Slider(params->p[row][0]);
    TaskParamsV.cy = TaskParamsV.fh * MP::Slider(params->p[row][1]);
}

// Table phase (when given), the band phase with a progress post after every 8th band, and the copy of
// the scratch image into dest. After a cancel the dropped bands leave the scratch image incomplete,
// so dest keeps what it held.
void Finish(MP_Params* params, unsigned char* dst, size_t bytes, TaskFunc pre, TaskFunc band)
{
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    if (pre)
        MP::RunLutSlices(pre, TaskParams);
    MP::RunPacksBalanced(band, TaskParams, TaskParamsV.H, 8);
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        MP::CopyToDest(dst, TaskParamsV.out, bytes);
}

inline size_t ImageBytes(unsigned width, unsigned height)
{
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 6;
}
} // namespace

int MP_calcPixelRotate(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                       unsigned, MP_Params* params)
{
    MP::EngineLock lock;
    const size_t bytes = ImageBytes(width, height);
    unsigned short* out = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    if (!out)
        return -1;
    Begin(width, height, src, out);
    Vars& v = TaskParamsV;
    v.alpha = (1.0f - MP::SliderRow(params, 0) - 0.75f) * 2.0f * 3.1415927f;
    v.twist = (1.0f - MP::SliderRow(params, 1) - 0.5f) * 0.01f / params->previewscalingfactor;
    v.q = (1.0f / (1.0f + MP::SliderRow(params, 2))) * 0.9995f;
    Centre(params, 3);
    Finish(params, reinterpret_cast<unsigned char*>(dst), bytes, MP_TaskPre1_calcPixelRotate,
           MP_Task_calcPixelRotateReduced);
    return 0;
}

int MP_calcPixelHorizon(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                        unsigned, MP_Params* params)
{
    MP::EngineLock lock;
    const size_t bytes = ImageBytes(width, height);
    unsigned short* out = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    if (!out)
        return -1;
    Begin(width, height, src, out);
    Vars& v = TaskParamsV;
    v.alpha = ((MP::SliderRow(params, 0) - 0.5f) / -18.0f + 1.0f + 0.5f - 0.75f) * 2.0f * 3.1415927f;
    v.q = (1.0f / (1.0f + MP::SliderRow(params, 1))) * 0.9995f;
    Centre(params, 2);
    Finish(params, reinterpret_cast<unsigned char*>(dst), bytes, MP_TaskPre1_calcPixelHorizon,
           MP_Task_calcPixelHorizonReduced);
    return 0;
}

int MP_calcPixelPerspective(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                            unsigned, unsigned, MP_Params* params)
{
    MP::EngineLock lock;
    const size_t bytes = ImageBytes(width, height);
    unsigned short* out = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    if (!out)
        return -1;
    Begin(width, height, src, out);
    Vars& v = TaskParamsV;
    v.kv = -(MP::SliderRow(params, 0) - 0.5f);
    v.kh = -(MP::SliderRow(params, 1) - 0.5f);
    v.q = 1.0f / (MP::SliderRow(params, 2) + 1.0f);
    Centre(params, 3);
    Finish(params, reinterpret_cast<unsigned char*>(dst), bytes, nullptr, MP_Task_calcPixelPerspectiveReduced);
    return 0;
}

int MP_calcPixelTrapez(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                       unsigned, MP_Params* params)
{
    MP::EngineLock lock;
    const size_t bytes = ImageBytes(width, height);
    unsigned short* out = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    if (!out)
        return -1;
    Begin(width, height, src, out);
    Vars& v = TaskParamsV;
    v.kb = (MP::SliderRow(params, 0) - 0.5f) * 2.0f;
    v.ka = (MP::SliderRow(params, 1) - 0.5f) * 2.0f;
    v.sh = (MP::SliderRow(params, 2) - 0.5f) * 2.0f;
    v.sv = (MP::SliderRow(params, 3) - 0.5f) * 2.0f;
    Finish(params, reinterpret_cast<unsigned char*>(dst), bytes, nullptr, MP_Task_calcPixelTrapezReduced);
    return 0;
}

int MP_calcPixelAddFrame(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                         unsigned, MP_Params* params)
{
    MP::EngineLock lock;
    const size_t bytes = ImageBytes(width, height);
    unsigned short* out = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    if (!out)
        return -1;
    Begin(width, height, src, out);
    TaskParamsV.q = (1.0f / (0.5f + MP::SliderRow(params, 0) * 0.5f)) * 0.9995f;
    Centre(params, 1);
    Finish(params, reinterpret_cast<unsigned char*>(dst), bytes, nullptr, MP_Task_calcPixelAddFrameReduced);
    return 0;
}

int MP_calcPixelAirbag(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                       unsigned, MP_Params* params)
{
    MP::EngineLock lock;
    const size_t bytes = ImageBytes(width, height);
    unsigned short* out = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    if (!out)
        return -1;
    Begin(width, height, src, out);
    Vars& v = TaskParamsV;
    v.exponent = 1.0f + MP::SliderRow(params, 0) * 0.5f;
    v.invZoom = 1.0f / (MP::SliderRow(params, 1) + 1.0f);
    v.ux = MP::Slider(params->p[2][0]);
    v.uy = MP::Slider(params->p[2][1]);
    Finish(params, reinterpret_cast<unsigned char*>(dst), bytes, MP_TaskPre1_calcPixelAirbag,
           MP_Task_calcPixelAirbagReduced);
    return 0;
}
