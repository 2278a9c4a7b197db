// Hue-sector palette: the saturation of a pixel raised or lowered by its closeness to eight anchor
// colours; the spectrum twin also moves the brightness by the summed anchor weight.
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
    // One weight per anchor, in the order of kAnchors: 0 is neutral, a positive weight raises the
    // saturation near its anchor and a negative one lowers it.
    float w[8];
    unsigned short* src;
    unsigned short* dst;
};
Vars TaskParamsV;

// The index ties an anchor to its slider and to its exponent in the sums of PalettePixel and
// PaletteLanes, so reordering the rows means changing both sums as well.
constexpr float kAnchors[8][3] = {{1.0f, 0.01f, 0.01f}, {1.0f, 0.5f, 0.01f}, {1.0f, 1.0f, 0.01f},
                                  {0.01f, 1.0f, 0.01f}, {0.01f, 1.0f, 1.0f}, {0.01f, 0.01f, 1.0f},
                                  {1.0f, 0.01f, 1.0f},  {1.0f, 0.05f, 0.5f}};

inline unsigned short Level(float v)
{
    // The negated test also sends NaN to 0. The upper limit is checked before the cast, because
    // converting a float outside the integer's range is undefined. The fraction is cut off: 0.5
    // gives 32767.
    if (!(v >= 0.0f))
        return 0;
    const float x = v * 65535.0f;
    return x >= 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(x));
}

// The anchors as unit vectors.
struct Anchors
{
    float a[8][3];
    Anchors()
    {
        for (int k = 0; k < 8; ++k)
        {
            const float* c = kAnchors[k];
            // Unit length makes the comparison one of colour direction and not of brightness; (1,
            // 1, 0.01) becomes about (0.707, 0.707, 0.007).
            const float n = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
            for (int i = 0; i < 3; ++i)
                a[k][i] = c[i] / n;
        }
    }
};

// Handles the pixels left over after the steps of sixteen, and whole rows without AVX2. Any change
// to the arithmetic belongs in PaletteLanes too, or the last columns of a row would differ from
// the rest.
template <bool Spectrum>
inline void PalettePixel(const Anchors& an, const float* w, const unsigned short* src, unsigned short* dst)
{
    const float(*a)[3] = an.a;
    const float r = src[0] * kInv65535, g = src[1] * kInv65535, b = src[2] * kInv65535;
    // The small offset keeps the length above zero. Black then has the direction of neutral grey,
    // about 0.577 in each channel, instead of 0 / 0.
    const float lr = r + 0.001f, lg = g + 0.001f, lb = b + 0.001f;
    const float len = std::sqrt(lr * lr + lg * lg + lb * lb);
    const float nr = lr / len, ng = lg / len, nb = lb / len;
    float s[8];
    // Closeness is 1 on the anchor and falls with the summed channel differences. Pure red against
    // an even green-blue mix differs by about 2.414 and still gives 0.195, so the values stay
    // positive and the powers below keep their order.
    for (int k = 0; k < 8; ++k)
        s[k] = 1.0f - 0.3333f * (std::fabs(nr - a[k][0]) + std::fabs(ng - a[k][1]) + std::fabs(nb - a[k][2]));
    auto p12 = [](float t)
    {
        const float t2 = t * t;
        const float t6 = t2 * t2 * t2;
        return t6 * t6;
    };
    const float s0_2 = s[0] * s[0];
    const float s4_2 = s[4] * s[4];
    // The exponent sets how far an anchor reaches: a closeness of 0.9 still counts 0.81 when
    // squared, but only 0.28 to the twelfth power. Anchors 0, 3, 4 and 5 use the powers 4, 3, 7
    // and 2, the others 12.
    float sigma = w[0] * (s0_2 * s0_2);
    sigma += w[1] * p12(s[1]);
    sigma += w[2] * p12(s[2]);
    sigma += w[3] * (s[3] * s[3] * s[3]);
    sigma += w[4] * (s4_2 * s4_2 * s4_2 * s[4]);
    sigma += w[5] * (s[5] * s[5]);
    sigma += w[6] * p12(s[6]);
    sigma += w[7] * p12(s[7]);

    // Levels are never negative, so black is the only V <= 0.
    const MP::Hsv hsv = MP::ToHsv(r, g, b);
    const float h = hsv.h / 60.0f, S = hsv.s, V = hsv.v;
    // The root of S scales the change, so nearly grey pixels hardly gain colour. S = 0.25 with
    // sigma = 0.4 gives 0.25 + 0.5 * 0.4 = 0.45.
    float S2 = S + std::sqrt(S) * sigma;
    float oneMinus;
    if (S2 > 1.0f)
    {
        S2 = 1.0f;
        oneMinus = 0.0f;
    }
    else if (S2 < 0.001f)
    {
        S2 = 0.001f;
        oneMinus = 0.999f;
    }
    else
        oneMinus = 1.0f - S2;
    float V2 = V;
    if (Spectrum)
    {
        // A positive sum darkens and a negative one brightens: V = 0.6 with sigma = 0.4 gives 0.4.
        // The lower limit, which also catches NaN, means that black leaves as level 65 or higher.
        V2 = V - 0.5f * sigma;
        if (V2 > 1.0f)
            V2 = 1.0f;
        else if (!(V2 >= 0.001f))
            V2 = 0.001f;
    }
    const int i = static_cast<int>(std::floor(h));
    const float f = h - static_cast<float>(i);
    // p is the lowest channel, q the falling and t the rising one within the sector. With V2 =
    // 0.8, S2 = 0.5 and f = 0.25 they are 0.4, 0.7 and 0.5.
    const float p = V2 * oneMinus, q = V2 * (1.0f - S2 * f), t = V2 * (1.0f - S2 * (1.0f - f));
    // Starts as the pixel's own colour, which is what remains if the sector is outside 0..5.
    float rgb[3] = {r, g, b};
    if (i >= 0 && i <= 5)
        MP::SectorRgb(i, V2, p, q, t, rgb);
    dst[0] = Level(rgb[0]);
    dst[1] = Level(rgb[1]);
    dst[2] = Level(rgb[2]);
}

// Multiplies in the same grouping as the lambda p12 in PalettePixel; another grouping could round
// differently.
template <class F> MP_AVX2_INLINE F Pow12(F t)
{
    const F t2 = t * t;
    const F t6 = t2 * t2 * t2;
    return t6 * t6;
}

// Sixteen pixels a step: PalettePixel's float operations in its order, so its results. In place the
// pixels are read whole before any of them is written.
template <bool Spectrum, class F>
MP_AVX2_INLINE void PaletteLanes(const MP::simd::F8 (*a)[3], const MP::simd::F8* w, const unsigned short* src,
                                 unsigned short* dst)
{
    using MP::simd::Abs;
    using MP::simd::Select;
    using MP::simd::Sqrt;
    const float small = 0.001f;
    F c[3];
    MP::simd::LoadRgb16(src, kInv65535, c);
    const F r = c[0], g = c[1], b = c[2];
    const F lr = r + small, lg = g + small, lb = b + small;
    const F len = Sqrt(lr * lr + lg * lg + lb * lb);
    const F nr = lr / len, ng = lg / len, nb = lb / len;
    F s[8];
    for (int k = 0; k < 8; ++k)
        s[k] = 1.0f - 0.3333f * (Abs(nr - a[k][0]) + Abs(ng - a[k][1]) + Abs(nb - a[k][2]));
    const F s0_2 = s[0] * s[0];
    const F s4_2 = s[4] * s[4];
    F sigma = w[0] * (s0_2 * s0_2);
    sigma += w[1] * Pow12(s[1]);
    sigma += w[2] * Pow12(s[2]);
    sigma += w[3] * (s[3] * s[3] * s[3]);
    sigma += w[4] * (s4_2 * s4_2 * s4_2 * s[4]);
    sigma += w[5] * (s[5] * s[5]);
    sigma += w[6] * Pow12(s[6]);
    sigma += w[7] * Pow12(s[7]);

    F V = Select(r > g, r, g);
    V = Select(V > b, V, b);
    F m = Select(r < g, r, g);
    m = Select(m < b, m, b);
    F delta = V - m;
    // A grey pixel has no spread, and the substitute avoids 0 / 0 in the hue.
    delta = Select(delta > 0.0f, delta, small);
    // Taken before V is used as a divisor: black lanes do divide by zero below, and this mask
    // discards their results.
    const auto black = V <= 0.0f;
    const auto isR = V == r;
    const auto isG = ~isR & (V == g);
    // On equal maxima red wins over green and green over blue. For (0.2, 0.8, 0.4) green leads, q0
    // is 0.2 / 0.6 = 0.333, and h becomes 2.333, or 140 degrees.
    const F q0 = Select(isR, g - b, Select(isG, b - r, r - g)) / delta;
    F h = Select(isR, q0, Select(isG, q0 + 2.0f, q0 + 4.0f));
    // The detour through degrees looks redundant, but PalettePixel also divides a hue in degrees
    // by 60, and dropping it could change the rounding.
    h = h * 60.0f;
    h = Select(h < 0.0f, h + 360.0f, h);
    h = h / 60.0f;
    h = Select(black, 0.0f, h);
    const F S = Select(black, 0.0f, delta / V);
    V = Select(black, 0.0f, V);

    F S2 = S + Sqrt(S) * sigma;
    const auto over = S2 > 1.0f;
    const auto under = ~over & (S2 < small);
    const F oneMinus = Select(over, 0.0f, Select(under, 0.999f, 1.0f - S2));
    S2 = Select(over, 1.0f, Select(under, small, S2));
    F V2 = V;
    if (Spectrum)
    {
        V2 = V - 0.5f * sigma;
        // The comparison is written so that a NaN lane fails it and takes the lower limit, as in
        // PalettePixel.
        V2 = Select(V2 > 1.0f, 1.0f, Select(V2 >= small, V2, small));
    }
    // floor: exact below 2^31 in magnitude; beyond, a value outside 0..5 as floor gives.
    const F truncated = MP::simd::Truncated(h);
    // Truncation goes towards zero, so a negative fraction needs one less: -0.25 truncates to 0
    // and is corrected to -1.
    const F fi = Select(truncated > h, truncated - 1.0f, truncated);
    const F f = h - fi;
    const F p = V2 * oneMinus, q = V2 * (1.0f - S2 * f), t = V2 * (1.0f - S2 * (1.0f - f));
    const auto e0 = fi == 0.0f, e1 = fi == 1.0f, e2 = fi == 2.0f, e3 = fi == 3.0f, e4 = fi == 4.0f,
               e5 = fi == 5.0f;
    // All six sectors are resolved by masks, one output channel per line; a lane in none of them
    // keeps its r, g and b. Sector 1, for example, yields (q, V2, p).
    const F n0 = Select(e0 | e5, V2, Select(e1, q, Select(e2 | e3, p, Select(e4, t, r))));
    const F n1 = Select(e0, t, Select(e1 | e2, V2, Select(e3, q, Select(e4 | e5, p, g))));
    const F n2 = Select(e0 | e1, p, Select(e2, t, Select(e3 | e4, V2, Select(e5, q, b))));
    MP::simd::StoreRgb16(dst, n0 * 65535.0f, n1 * 65535.0f, n2 * 65535.0f);
}

// Whole steps of sixteen pixels; returns how many pixels were done.
template <bool Spectrum>
__attribute__((target("avx2"))) int PaletteRowAvx2(const Anchors& an, const float* w, int width,
                                                   const unsigned short* src, unsigned short* dst)
{
    // Anchors and weights in every lane once, for the whole row.
    MP::simd::F8 a[8][3], wk[8];
    for (int k = 0; k < 8; ++k)
    {
        for (int i = 0; i < 3; ++i)
            a[k][i] = MP::simd::Splat(an.a[k][i]);
        wk[k] = MP::simd::Splat(w[k]);
    }
    int x = 0;
    // The bound keeps a step from reading or writing past the row's end. At a width of 100, 96
    // pixels are done here and 4 are left to the caller.
    for (; x + 16 <= width; x += 16, src += 48, dst += 48)
        PaletteLanes<Spectrum, MP::simd::F8x2>(a, wk, src, dst);
    return x;
}

// Asked once at start-up. PaletteRowAvx2 may be called only when this is true, since its
// instructions do not exist on other processors.
const bool kHasAvx2 = MP::CpuHasAvx2();

template <bool Spectrum> void PaletteRows(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    // Built anew in each call and only read afterwards, so the tasks share no anchor data that
    // would need guarding.
    const Anchors an;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
        const unsigned short* src = v->src + row;
        unsigned short* dst = v->dst + row;
        const int done = kHasAvx2 ? PaletteRowAvx2<Spectrum>(an, v->w, v->width, src, dst) : 0;
        src += 3 * done;
        dst += 3 * done;
        for (int x = done; x < v->width; ++x, src += 3, dst += 3)
            PalettePixel<Spectrum>(an, v->w, src, dst);
    }
}

void MP_Task_calcPixelColorPaletteReduced(TaskFuncParams tp)
{
    PaletteRows<false>(tp);
}

void MP_Task_calcPixelColorSpectrumReduced(TaskFuncParams tp)
{
    PaletteRows<true>(tp);
}

// Fills the shared values before the rows are handed out; func decides whether brightness is
// changed as well.
int Run(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, MP_Params* params, TaskFunc func)
{
    TaskParamsV.width = static_cast<int>(width);
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    for (int k = 0; k < 8; ++k)
    {
        // A NaN weight would turn every pixel to NaN; it counts as the neutral middle.
        const float p = params->p[k][0];
        // Maps the slider 0, 0.5, 1 to -1, 0, 1. With all eight in the middle sigma is 0, and
        // saturation moves only where the limits 0.001 and 1 apply.
        TaskParamsV.w[k] = std::isnan(p) ? 0.0f : 2.0f * p - 1.0f;
    }
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunPacksBalanced(func, TaskParams, static_cast<int>(height), 4);
    return 0;
}
} // namespace

int MP_calcPixelColorPalette(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                             unsigned, MP_Params* params)
{
    return Run(width, height, src, dst, params, MP_Task_calcPixelColorPaletteReduced);
}

int MP_calcPixelColorSpectrum(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                              unsigned, unsigned, MP_Params* params)
{
    return Run(width, height, src, dst, params, MP_Task_calcPixelColorSpectrumReduced);
}
