// Hue exposure and hue shift over six hue sectors (red, yellow, green, cyan, blue, violet), each with
// its own slider. Both measure hue and saturation on the squared channels and weight a pixel by a
// triangle over its distance from its sector's centre, so neighbouring sliders never mix.
#include <atomic>
#include <cmath>

#include "scheme/MP_filter_scheme.h"
#include "runtime/MP_simd.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_system.h"

namespace
{
using MP::kInv65535;

TaskFuncParams TaskParams;

struct Vars
{
    int width;
    float lumr, lumg, lumb;
    float w[6]; // HueExpose weights 2 p - 1
    float a[6]; // HueShift angles 360 p - 180
    unsigned short* src;
    unsigned short* dst;
};
Vars TaskParamsV;

constexpr float kThirtieth = 0.0333333f;

inline float Raw(float v)
{
    return std::isnan(v) ? 0.0f : v;
}

inline unsigned short Saturated(float v)
{
    if (!(v >= 0.0f))
        return 0;
    if (v >= 65535.0f)
        return 65535;
    return static_cast<unsigned short>(static_cast<int>(v));
}

inline int TableIndex(float v)
{
    if (!(v >= 0.0f))
        return 0;
    if (v >= 65535.0f)
        return 65535;
    return static_cast<int>(v);
}

inline size_t RowStart(const Vars* v, int y)
{
    return static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
}

// Hue angle K (0..360) and saturation of the squared channels; V > 0. The first channel equal to V
// decides, red before green before blue.
inline void SquaredHue(float R2, float G2, float B2, float V, float* K, float* S)
{
    float m = R2 < G2 ? R2 : G2;
    m = m < B2 ? m : B2;
    float delta = V - m;
    if (!(delta > 0.0f))
        delta = 0.001f;
    *S = delta / V;
    float h;
    if (R2 == V)
        h = (G2 - B2) / delta;
    else if (G2 == V)
        h = (B2 - R2) / delta + 2.0f;
    else
        h = (R2 - G2) / delta + 4.0f;
    float k = 60.0f * h;
    if (k < 0.0f)
        k += 360.0f;
    *K = k;
}

// Sector 0..5 and its triangle weight; -1 for a hue in no sector.
inline int Sector(float K, float* I)
{
    if (K >= 330.0f)
    {
        *I = 1.0f - (360.0f - K) * kThirtieth;
        return 0;
    }
    if (K < 30.0f)
    {
        *I = 1.0f - K * kThirtieth;
        return 0;
    }
    static constexpr float kCentres[6] = {0.0f, 60.0f, 120.0f, 180.0f, 240.0f, 300.0f};
    for (int s = 1; s < 6; ++s)
        if (K >= kCentres[s] - 30.0f && K < kCentres[s] + 30.0f)
        {
            *I = 1.0f - std::fabs(kCentres[s] - K) * kThirtieth;
            return s;
        }
    *I = 0.0f;
    return -1;
}

// ---- HueExpose ------------------------------------------------------------------------------------

void MP_Task_calcPixelHueExposeReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v->src + RowStart(v, y);
        unsigned short* d = v->dst + RowStart(v, y);
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            const float r = s[0] * kInv65535, g = s[1] * kInv65535, b = s[2] * kInv65535;
            const float F = v->lumr * r + v->lumg * g + v->lumb * b;
            const float R2 = r * r, G2 = g * g, B2 = b * b;
            float V = R2 > G2 ? R2 : G2;
            V = V > B2 ? V : B2;
            float S = 0.0f, I = 1.0f, w = v->w[0];
            if (V != 0.0f)
            {
                float K;
                SquaredHue(R2, G2, B2, V, &K, &S);
                const int sector = Sector(K, &I);
                w = sector >= 0 ? v->w[sector] : 0.0f;
                if (I < 0.0f)
                    I = 0.0f;
            }
            const float phi = (std::sqrt(I) * S * w + 1.0f) * F / (F + 0.001f);
            d[0] = MP::ToSample(r * phi);
            d[1] = MP::ToSample(g * phi);
            d[2] = MP::ToSample(b * phi);
        }
    }
}

// ---- HueShift -------------------------------------------------------------------------------------

// The hue shift's tables depend on nothing but the level, so they are built once, on the first run that
// is not cancelled: x^0.1 (saturation), x^0.6, x^0.8 and the square root (the shapes of the outer
// sectors; the root also maps the squared channels back).
float g_pow01[65536], g_pow06[65536], g_pow08[65536], g_root[65536];
std::atomic<bool> g_shiftTablesBuilt{false};

void MP_TaskPre2_calcPixelHueShift(TaskFuncParams tp)
{
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float x = static_cast<float>(i) * kInv65535;
        g_pow01[i] = std::pow(x, 0.1f);
        g_pow06[i] = std::pow(x, 0.6f);
        g_pow08[i] = std::pow(x, 0.8f);
        g_root[i] = std::sqrt(x);
    }
}

// The shaped weight of the outer sectors from the table of its shape.
inline float Shaped(const float* table, float centre, float K)
{
    return table[TableIndex(65535.0f - 2184.5f * std::fabs(centre - K))];
}

// One pixel of hue shift: the reference form, and the form of the last pixels of a row.
inline void HueShiftPixel(const Vars* v, const unsigned short* s, unsigned short* d)
{
    const float c[3] = {s[0] * kInv65535, s[1] * kInv65535, s[2] * kInv65535};
    const float R2 = c[0] * c[0], G2 = c[1] * c[1], B2 = c[2] * c[2];
    float V = R2 > G2 ? R2 : G2;
    V = V > B2 ? V : B2;
    float S = 0.0f, weight = 1.0f, K2;
    if (V == 0.0f)
    {
        K2 = v->a[0];
        if (K2 < 0.0f)
            K2 += 360.0f;
    }
    else
    {
        float K, I;
        SquaredHue(R2, G2, B2, V, &K, &S);
        const int sector = Sector(K, &I);
        switch (sector)
        {
        case 0:
            weight = I;
            break;
        case 1:
            weight = 1.0f - std::fabs(60.0f - K) / 30.0f;
            break;
        case 2:
            weight = Shaped(g_pow08, 120.0f, K);
            break;
        case 3:
            weight = Shaped(g_pow06, 180.0f, K);
            break;
        case 4:
            weight = Shaped(g_root, 240.0f, K);
            break;
        case 5:
            weight = Shaped(g_pow06, 300.0f, K);
            break;
        default:
            weight = 0.0f;
            break;
        }
        K2 = sector >= 0 ? K + v->a[sector] : K;
    }
    if (K2 < 0.0f)
        K2 += 360.0f;
    else if (K2 >= 360.0f)
        K2 -= 360.0f;

    int index;
    float oneMinus;
    if (S > 1.0f)
    {
        S = 1.0f;
        index = 65535;
        oneMinus = 0.0f;
    }
    else if (S >= 0.001f)
    {
        index = static_cast<int>(S * 65535.0f);
        oneMinus = 1.0f - S;
    }
    else
    {
        S = 0.001f;
        index = 65;
        oneMinus = 0.999f;
    }
    const float sigma = g_pow01[index];

    const float hh = K2 / 60.0f;
    const float fi = std::floor(hh);
    float n[3] = {R2, G2, B2};
    // Angles left far outside 0..360 by shifts beyond the slider keep the pixel's squares.
    if (fi >= 0.0f && fi <= 5.0f)
    {
        const int i = static_cast<int>(fi);
        const float f = hh - fi;
        const float p = V * oneMinus, q = V * (1.0f - S * f), t = V * (1.0f - S * (1.0f - f));
        MP::SectorRgb(i, V, p, q, t, n);
    }
    const float O = sigma * weight * 65535.0f;
    for (int ch = 0; ch < 3; ++ch)
        d[ch] = Saturated(c[ch] * (65535.0f - O) + O * g_root[TableIndex(n[ch] * 65535.0f)]);
}

using MP::simd::Abs;
using MP::simd::F8;
using MP::simd::I8;
using MP::simd::Splat;
using MP::simd::SplatI;

// TableIndex and Saturated by lane.
using MP::simd::Levels;

// Eight pixels a step: the float operations and their order are HueShiftPixel's, so are the results.
MP_AVX2_INLINE void HueShiftEight(const Vars* v, const unsigned short* s, unsigned short* d)
{
    const F8 zero = Splat(0.0f), one = Splat(1.0f), full = Splat(360.0f), scale = Splat(65535.0f);
    F8 c[3];
    MP::simd::LoadRgb16(s, kInv65535, c);
    const F8 R2 = c[0] * c[0], G2 = c[1] * c[1], B2 = c[2] * c[2];
    F8 V = R2 > G2 ? R2 : G2;
    V = V > B2 ? V : B2;
    const I8 black = V == zero;

    // SquaredHue.
    F8 m = R2 < G2 ? R2 : G2;
    m = m < B2 ? m : B2;
    F8 delta = V - m;
    delta = delta > zero ? delta : Splat(0.001f);
    F8 S = delta / V;
    const I8 isR = R2 == V;
    const I8 isG = ~isR & (G2 == V);
    const F8 q0 = (isR ? G2 - B2 : (isG ? B2 - R2 : R2 - G2)) / delta;
    const F8 h = isR ? q0 : (isG ? q0 + Splat(2.0f) : q0 + Splat(4.0f));
    F8 K = Splat(60.0f) * h;
    K = K < zero ? K + full : K;

    // Sector: 0 from 330 on and below 30, then one every 60 degrees; NaN in none.
    const I8 outer = (K >= Splat(330.0f)) | (K < Splat(30.0f));
    const I8 inner = ~(K >= Splat(330.0f)) & (K >= Splat(30.0f));
    const I8 sector = (inner & SplatI(1)) + (inner & (K >= Splat(90.0f)) & SplatI(1)) +
                      (inner & (K >= Splat(150.0f)) & SplatI(1)) +
                      (inner & (K >= Splat(210.0f)) & SplatI(1)) + (inner & (K >= Splat(270.0f)) & SplatI(1));
    const I8 none = ~(outer | inner);
    const F8 centre = Splat(60.0f) * __builtin_convertvector(sector, F8);
    const I8 shapedIndex = Levels(scale - Splat(2184.5f) * Abs(centre - K));
    static const float* const kShapes[6] = {g_pow08, g_pow08, g_pow08, g_pow06, g_root, g_pow06};
    F8 shaped, shift;
    for (int l = 0; l < 8; ++l)
    {
        shaped[l] = kShapes[sector[l]][shapedIndex[l]];
        shift[l] = v->a[sector[l]];
    }
    const F8 w0 = K >= Splat(330.0f) ? one - (full - K) * Splat(kThirtieth) : one - K * Splat(kThirtieth);
    const F8 w1 = one - Abs(Splat(60.0f) - K) / Splat(30.0f);
    F8 weight = outer ? w0 : (sector == SplatI(1) ? w1 : shaped);
    weight = none ? zero : weight;
    const F8 shifted = none ? K : K + shift;

    // A black pixel: the first slider's angle, no saturation, full weight.
    const F8 a0 = Splat(v->a[0]);
    F8 K2 = black ? (a0 < zero ? a0 + full : a0) : shifted;
    S = black ? zero : S;
    weight = black ? one : weight;
    K2 = K2 < zero ? K2 + full : (K2 >= full ? K2 - full : K2);

    const I8 over = S > one;
    const I8 mid = ~over & (S >= Splat(0.001f));
    const I8 index = over ? SplatI(65535) : (mid ? __builtin_convertvector(S * scale, I8) : SplatI(65));
    const F8 oneMinus = over ? zero : (mid ? one - S : Splat(0.999f));
    S = over ? one : (mid ? S : Splat(0.001f));
    F8 sigma;
    for (int l = 0; l < 8; ++l)
        sigma[l] = g_pow01[index[l]];

    const F8 hh = K2 / Splat(60.0f);
    // floor: exact below 2^31 in magnitude; beyond, and for NaN, a value outside 0..5 as floor gives.
    const F8 truncated = __builtin_convertvector(__builtin_convertvector(hh, I8), F8);
    const F8 fi = truncated > hh ? truncated - one : truncated;
    const F8 f = hh - fi;
    const F8 p = V * oneMinus, q = V * (one - S * f), t = V * (one - S * (one - f));
    const I8 e0 = fi == zero, e1 = fi == one, e2 = fi == Splat(2.0f), e3 = fi == Splat(3.0f),
             e4 = fi == Splat(4.0f), e5 = fi == Splat(5.0f);
    F8 n[3];
    n[0] = (e0 | e5) ? V : (e1 ? q : ((e2 | e3) ? p : (e4 ? t : R2)));
    n[1] = e0 ? t : ((e1 | e2) ? V : (e3 ? q : ((e4 | e5) ? p : G2)));
    n[2] = (e0 | e1) ? p : (e2 ? t : ((e3 | e4) ? V : (e5 ? q : B2)));

    const F8 O = sigma * weight * scale;
    const F8 keep = scale - O;
    I8 out[3];
    for (int ch = 0; ch < 3; ++ch)
    {
        // g_root's entry computed in place: the same correctly rounded root of the same product.
        const F8 looked =
            MP::simd::Sqrt(__builtin_convertvector(Levels(n[ch] * scale), F8) * Splat(kInv65535));
        out[ch] = Levels(c[ch] * keep + O * looked);
    }
    MP::simd::StoreRgb16(d, out[0], out[1], out[2]);
}

// Whole steps of eight pixels; returns how many pixels were done. In place the eight pixels are read
// whole before any of them is written.
__attribute__((target("avx2"))) int HueShiftRowAvx2(const Vars* v, const unsigned short* s, unsigned short* d)
{
    int x = 0;
    for (; x + 8 <= v->width; x += 8, s += 24, d += 24)
        HueShiftEight(v, s, d);
    return x;
}

const bool kHasAvx2 = MP::CpuHasAvx2();

void MP_Task_calcPixelHueShiftReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v->src + RowStart(v, y);
        unsigned short* d = v->dst + RowStart(v, y);
        // Without AVX2 the eight lanes would be two halves of four, slower than one pixel at a time.
        const int done = kHasAvx2 ? HueShiftRowAvx2(v, s, d) : 0;
        s += 3 * done;
        d += 3 * done;
        for (int x = done; x < v->width; ++x, s += 3, d += 3)
            HueShiftPixel(v, s, d);
    }
}

void Bind(MP_Params* params, unsigned width, unsigned short* src, unsigned short* dst)
{
    TaskParamsV.width = static_cast<int>(width);
    TaskParamsV.lumr = params->lumr;
    TaskParamsV.lumg = params->lumg;
    TaskParamsV.lumb = params->lumb;
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
}
} // namespace

int MP_calcPixelHueExpose(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                          unsigned, MP_Params* params)
{
    Bind(params, width, src, dst);
    for (int k = 0; k < 6; ++k)
        TaskParamsV.w[k] = 2.0f * Raw(params->p[k][0]) - 1.0f;
    MP::RunPacksBalanced(MP_Task_calcPixelHueExposeReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}

int MP_calcPixelHueShift(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                         unsigned, MP_Params* params)
{
    Bind(params, width, src, dst);
    for (int k = 0; k < 6; ++k)
        TaskParamsV.a[k] = 360.0f * Raw(params->p[k][0]) - 180.0f;
    if (!g_shiftTablesBuilt.load(std::memory_order_acquire))
    {
        MP::RunLutSlices(MP_TaskPre2_calcPixelHueShift, TaskParams);
        // A cancel leaves the tables unfinished (and the image untouched): built on the next run.
        if (MP_UI_GetIsCalculatingCancelRequest() == 0)
            g_shiftTablesBuilt.store(true, std::memory_order_release);
    }
    MP::RunPacksBalanced(MP_Task_calcPixelHueShiftReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}
