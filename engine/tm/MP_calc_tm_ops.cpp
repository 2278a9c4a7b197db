// The ten local tone-mapping operators: one driver, one window walk and one per-pixel pipeline,
// specialised per operator by its table task and its formula.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "MP_calc.h"
#include "runtime/MP_simd.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"
#include "load/MP_stage.h"
#include "runtime/MP_system.h"
#include "tm/MP_calc_tm.h"
#include "runtime/MP_enginelock.h"

namespace
{
// One neighbour of a window: where its luminance lies from the centre's, and its spatial weight.
struct WindowStep
{
    long long offset; // dy * width + dx
    float le;         // localexp of (dy, dx)
    int dx;
};

// The operator record of this file, filled by the driver and read by every task.
struct TMOpVars
{
    int width;
    int height;
    int r;
    int s;
    float factor;
    float strength;
    float microdetail;
    float macrodetail;
    float compression;
    unsigned short* src;
    unsigned short* dst; // the scratch image for mean-difference
    unsigned short* lum;
    unsigned short* colmap;
    // derived by the driver for the workers
    int panorama;
    int adaptive;
    int edgeprotect;
    int lxmax; // widest half-width of the window rows, at most 500
    // The whole window in walking order (rows dy = -r, -r + s, ... and in each row dx = -L, -L + s, ...)
    // for pixels whose window rows lie inside the picture; null without it. Window row j (dy = -r + j s)
    // holds entries windowRow[j] .. windowRow[j + 1] - 1.
    const WindowStep* window;
    const int* windowRow;
    int windowReach; // widest half-width among the rows of the list
};

TaskFuncParams TaskParams;
TMOpVars TaskParamsV;

constexpr float kInv = MP_TM_INV65535;

enum SumFlags : unsigned
{
    kSigned = 1u,  // sum of w * (Yc - Yq)
    kRoot = 2u,    // sum of w * sign * sqrt(|dY|)
    kColour = 4u   // sums of w * neighbour colour
};

struct Sums
{
    float W = 0.0f, S = 0.0f, A = 0.0f, G = 0.0f, T = 0.0f, SR = 0.0f, SG = 0.0f, SB = 0.0f;
};

// W, S, A and G of eight neighbouring pixels, lane i for pixel i.
struct Sums8
{
    MP::simd::F8 W, S, A, G;
};

template <unsigned F>
inline void accumulate(Sums& m, float le, int yc, int yq, const unsigned short* q)
{
    const int ad = yq > yc ? yq - yc : yc - yq;
    const float w = le * MP_temp_table[ad];
    m.W += w;
    m.S += w * static_cast<float>(yq);
    m.A += w * static_cast<float>(ad);
    if (F & kSigned)
        m.G += w * static_cast<float>(yc - yq);
    if (F & kRoot)
        m.T += (yc >= yq ? w : -w) * MP_temp2_table[ad];
    if (F & kColour)
    {
        m.SR += w * static_cast<float>(q[0]);
        m.SG += w * static_cast<float>(q[1]);
        m.SB += w * static_cast<float>(q[2]);
    }
}

inline float norm3(const MP_TMrgb& c)
{
    return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b + 0.001f);
}

inline MP_TMrgb scaled(const MP_TMrgb& c, float f)
{
    return MP_TMrgb{c.r * f, c.g * f, c.b * f};
}

inline unsigned short toSample(float v)
{
    if (v > 1.0f)
        return 65535;
    if (v > 0.0f)
        return static_cast<unsigned short>(static_cast<int>(v * 65535.0f));
    return 0; // also NaN
}

// ---- operator formulas: Ce from the window sums; D is the luminance distance for the edge step ----

struct OpMeanlog
{
    static constexpr unsigned kFlags = 0;
    static MP_TMrgb ce(const Sums& m, int, float, const MP_TMrgb& cb, float, float& D)
    {
        const unsigned short mi = static_cast<unsigned short>(static_cast<int>(m.S / m.W));
        D = m.A / m.W / 65535.0f;
        return scaled(cb, MP_temp4_table[mi]);
    }
};

struct OpMeandiff
{
    static constexpr unsigned kFlags = kColour;
    static MP_TMrgb ce(const Sums& m, int, float y0, const MP_TMrgb& cb, float s, float& D)
    {
        const float g = 1.0f / m.W / 65535.0f;
        const float M = m.S * g;
        D = m.A * g;
        const float mr = m.SR * g, mg = m.SG * g, mb = m.SB * g;
        const float P = mr * mg * mb + 0.001f;
        const float f = 1.0f / std::sqrt(std::sqrt(P));
        const float k = (y0 + 0.001f) / (M + 0.001f) * s;
        const float u = 1.0f - s;
        return MP_TMrgb{cb.r * u + mr * f * k, cb.g * u + mg * f * k, cb.b * u + mb * f * k};
    }
};

struct OpLummeangrad
{
    static constexpr unsigned kFlags = kSigned;
    static MP_TMrgb ce(const Sums& m, int, float, const MP_TMrgb& cb, float s, float& D)
    {
        const float g = 1.0f / m.W / 65535.0f;
        const float M = m.S * g;
        const float gm = m.G * g;
        D = m.A * g;
        float a = 1.0f / (M + 0.01f);
        if (gm < 0.0f)
            a = a - MP_temp4_table[static_cast<unsigned short>(static_cast<int>(-gm * 65535.0f))];
        else
            a = a + MP_temp4_table[static_cast<unsigned short>(static_cast<int>(gm * 65535.0f))];
        return scaled(cb, (1.0f - s) + s * a);
    }
};

// Mean and distances of the operators that normalise by (1 / W) / 65535.
struct Means
{
    float M, D, S, T;
    explicit Means(const Sums& m)
    {
        const float iw = 1.0f / m.W;
        M = m.S * iw / 65535.0f;
        D = m.A * iw / 65535.0f;
        S = m.G * iw / 65535.0f;
        T = m.T * iw;
    }
};

struct OpSigmoid
{
    static constexpr unsigned kFlags = kSigned;
    static MP_TMrgb ce(const Sums& m, int yc, float y0, const MP_TMrgb& cb, float a, float& D)
    {
        const Means mm(m);
        D = mm.D;
        const float X = std::exp(16.0f * mm.S - (8.0f * MP_log2_table[yc] - 4.0f));
        const float f = (1.0f - a) + a * y0 * (1.0f + X) * (1.0f / norm3(cb) + 1.0f) * 0.5f;
        return scaled(cb, f);
    }
};

struct OpIntense
{
    static constexpr unsigned kFlags = 0;
    static MP_TMrgb ce(const Sums& m, int, float y0, const MP_TMrgb& cb, float a, float& D)
    {
        const Means mm(m);
        D = mm.D;
        const float b = 0.4f * a + 0.1f;
        const float q = y0 > 0.0f ? 1.5f * b / y0 : 0.0f;
        const float e = 1.5f - y0;
        return MP_TMrgb{std::pow(q * cb.r, e), std::pow(q * cb.g, e), std::pow(q * cb.b, e)};
    }
};

struct OpFattal
{
    static constexpr unsigned kFlags = 0;
    static MP_TMrgb ce(const Sums& m, int, float, const MP_TMrgb& cb, float a, float& D)
    {
        const Means mm(m);
        D = mm.D;
        const float H = mm.M > 0.0f ? (a / mm.M) * std::pow(mm.M / a, 0.05f + mm.D) : 0.0f;
        return scaled(cb, (1.0f - a) + a * H);
    }
};

struct OpGradlum
{
    static constexpr unsigned kFlags = 0;
    static MP_TMrgb ce(const Sums& m, int, float y0, const MP_TMrgb& cb, float a, float& D)
    {
        const Means mm(m);
        D = mm.D;
        const float g = 0.99f * a;
        const float k = 1.0f / (0.01f + y0);
        const float v = k * mm.M * mm.D;
        const float f = ((1.0f - g) + 0.75f * k * g) * (1.0f - v) + v / norm3(cb);
        return scaled(cb, f);
    }
};

struct OpConstgradlum
{
    static constexpr unsigned kFlags = 0;
    static MP_TMrgb ce(const Sums& m, int, float, const MP_TMrgb& cb, float a, float& D)
    {
        const Means mm(m);
        D = mm.D;
        const float E = mm.M + 0.01f;
        const float q = std::sqrt(std::sqrt(mm.D));
        const float f = (1.0f - a) + a * (q + (1.0f - q) * 0.75f / E);
        return scaled(cb, f);
    }
};

struct OpMeanexp
{
    static constexpr unsigned kFlags = 0;
    static MP_TMrgb ce(const Sums& m, int, float y0, const MP_TMrgb& cb, float a, float& D)
    {
        const Means mm(m);
        D = mm.D;
        const float b = 0.999f * a;
        const float N = (y0 + b) * 0.75f;
        const float v = mm.M > 0.0f ? std::pow(N / mm.M, 1.5f * b) : 1.0f;
        return scaled(cb, v);
    }
};

struct OpMeanlin
{
    static constexpr unsigned kFlags = kRoot;
    static MP_TMrgb ce(const Sums& m, int, float y0, const MP_TMrgb& cb, float a, float& D)
    {
        const Means mm(m);
        D = mm.D;
        const float lm = mm.M - mm.T;
        const float t = lm < 0.0f ? 1.0f : (lm > 1.0f ? 2.0f : 1.0f + lm);
        const float f = (1.0f + y0) * a / (t * norm3(cb)) + (1.0f - a);
        return scaled(cb, f);
    }
};

// Where the reduced worker departs from the frame.
enum class Centre
{
    Frame,      // Yc from the luminance picture, masking at Yc
    MaskFromY0, // masking at the 16-bit truncation of Y0 * 65535 (gradient)
    Source      // Yc and Y0 from the source pixel itself (Fattal)
};

template <class Op>
struct Traits
{
    static constexpr Centre kCentre = Centre::Frame;
    static constexpr float kColourStart = 0.0f;
};
template <>
struct Traits<OpGradlum>
{
    static constexpr Centre kCentre = Centre::MaskFromY0;
    static constexpr float kColourStart = 0.0f;
};
template <>
struct Traits<OpFattal>
{
    static constexpr Centre kCentre = Centre::Source;
    static constexpr float kColourStart = 0.0f;
};
template <>
struct Traits<OpMeandiff>
{
    static constexpr Centre kCentre = Centre::Frame;
    static constexpr float kColourStart = 0.01f;
};

// Common pipeline after the operator formula; returns the output colour before scaling.
inline void finishPixel(const MP_TMrgb& c0, const MP_TMrgb& cb, MP_TMrgb ce, float y0,
                        float D, float a, float m, const MP_Params* P, bool edge, unsigned short* out)
{
    ce = MP_calcTMdampdark(cb, ce, P->lumr, P->lumg, P->lumb, MP_TM_DAMPBRIGHTNESS, y0);
    if (edge)
        ce = MP_calcTMedgeprotect_table(cb, ce, D, a);
    const float u = 1.0f - m;
    out[0] = toSample(c0.r * u + ce.r * m);
    out[1] = toSample(c0.g * u + ce.g * m);
    out[2] = toSample(c0.b * u + ce.b * m);
}

// Operators whose window sums need no neighbour colour and no root table: the walk of eight neighbouring
// pixels at once has an AVX2 form for them.
template <unsigned F> constexpr bool kWalksEight = (F & (kRoot | kColour)) == 0;

// The window walk of eight neighbouring pixels x..x+7 of row y, each lane summing exactly what the pixel
// alone sums, in the same order and with the same IEEE operations: where the eight windows of a window
// row lie inside the picture, one vector step adds the neighbour at dx to all eight; elsewhere each lane
// walks its own clipped row. The range weight 1 / (|dY| / 65535 + 0.001) is computed in the lanes the
// way MP_temp_table's entries are (see rangeAndRoot), which is cheaper than fetching eight entries.
template <unsigned F>
__attribute__((target("avx2"))) void walkEight(Sums* m, const int* yc, int x, int y, int dy0, int dy1, int s,
                                               int w, const unsigned short* lum, const MP_Params* P)
{
    using namespace MP::simd;
    const long long lw = w;
    F8 W, S, A, G;
    for (int i = 0; i < 8; ++i)
    {
        W[i] = m[i].W;
        S[i] = m[i].S;
        A[i] = m[i].A;
        G[i] = m[i].G;
    }
    I8 c;
    std::memcpy(&c, yc, sizeof c);
    const F8 inv = Splat(kInv), eps = Splat(0.001f), one = Splat(1.0f);
    for (int dy = dy0; dy <= dy1; dy += s)
    {
        const int L = std::min(static_cast<int>(P->lx[dy + 500]), 500);
        if (L < 0)
            continue;
        const unsigned short* qlum = lum + (y + dy) * lw;
        const float* le = localexp + (dy + 500) * 1001 + 500;
        if (x >= L && x + 7 <= w - 1 - L)
        {
            for (int dx = -L; dx <= L; dx += s)
            {
                const __m128i q16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(qlum + x + dx));
                const I8 q = reinterpret_cast<I8>(_mm256_cvtepu16_epi32(q16));
                const I8 ad = reinterpret_cast<I8>(_mm256_abs_epi32(reinterpret_cast<__m256i>(q - c)));
                const F8 adf = __builtin_convertvector(ad, F8);
                const F8 wt = Splat(le[dx]) * (one / (adf * inv + eps));
                W += wt;
                S += wt * __builtin_convertvector(q, F8);
                A += wt * adf;
                if (F & kSigned)
                    G += wt * __builtin_convertvector(c - q, F8);
            }
            continue;
        }
        for (int i = 0; i < 8; ++i)
        {
            Sums one8;
            one8.W = W[i];
            one8.S = S[i];
            one8.A = A[i];
            one8.G = G[i];
            const int xi = x + i;
            const int dx0 = (xi >= L) ? -L : -L + ((L - xi + s - 1) / s) * s;
            const int dx1 = std::min(L, w - 1 - xi);
            for (int dx = dx0; dx <= dx1; dx += s)
                accumulate<F>(one8, le[dx], yc[i], qlum[xi + dx], nullptr);
            W[i] = one8.W;
            S[i] = one8.S;
            A[i] = one8.A;
            G[i] = one8.G;
        }
    }
    for (int i = 0; i < 8; ++i)
    {
        m[i].W = W[i];
        m[i].S = S[i];
        m[i].A = A[i];
        m[i].G = G[i];
    }
}

// walkEight for eight pixels x..x+7 from the window list (window rows first..end-1): one loop over the
// whole window instead of a loop per window row, whose steps are few (a row far from the centre often
// has one) so that the exits of the short loops cost more than the sums. Each lane adds the same terms
// in the same order as walkEight. With kClip the window may reach over the left or right edge: a lane
// whose neighbour lies outside adds a zero weight in its place (which leaves each sum as it is: none is
// ever -0), so every eight loads must lie inside the luminance picture.
// The sums start at zero, as a pixel's do, and stay in lanes for finishEightMeanlog.
template <unsigned F, bool kClip>
__attribute__((target("avx2"))) void walkEightList(Sums8& t, const int* yc, const unsigned short* centre,
                                                   const WindowStep* step, const WindowStep* end, int x, int w)
{
    using namespace MP::simd;
    F8 W = Splat(0.0f), S = W, A = W, G = W;
    I8 c;
    std::memcpy(&c, yc, sizeof c);
    const F8 inv = Splat(kInv), eps = Splat(0.001f), one = Splat(1.0f);
    const I8 xs = SplatI(x) + I8{0, 1, 2, 3, 4, 5, 6, 7};
    for (; step != end; ++step)
    {
        const __m128i q16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(centre + step->offset));
        const I8 q = reinterpret_cast<I8>(_mm256_cvtepu16_epi32(q16));
        const I8 ad = reinterpret_cast<I8>(_mm256_abs_epi32(reinterpret_cast<__m256i>(q - c)));
        const F8 adf = __builtin_convertvector(ad, F8);
        F8 wt = Splat(step->le) * (one / (adf * inv + eps));
        if (kClip)
        {
            const I8 qx = xs + SplatI(step->dx);
            wt = reinterpret_cast<F8>(reinterpret_cast<I8>(wt) & ((qx >= 0) & (qx < w)));
        }
        W += wt;
        S += wt * __builtin_convertvector(q, F8);
        A += wt * adf;
        if (F & kSigned)
            G += wt * __builtin_convertvector(c - q, F8);
    }
    t.W = W;
    t.S = S;
    t.A = A;
    t.G = G;
}

// The lanes of Sums8 into the sums of eight pixels and back.
__attribute__((target("avx2"))) void spreadSums(const Sums8& t, Sums* m)
{
    for (int i = 0; i < 8; ++i)
    {
        m[i].W = t.W[i];
        m[i].S = t.S[i];
        m[i].A = t.A[i];
        m[i].G = t.G[i];
    }
}

__attribute__((target("avx2"))) void collectSums(const Sums* m, Sums8& t)
{
    for (int i = 0; i < 8; ++i)
    {
        t.W[i] = m[i].W;
        t.S[i] = m[i].S;
        t.A[i] = m[i].A;
        t.G[i] = m[i].G;
    }
}

// Column lookup of panorama mode: entry x + dx + width is the wrapped column, for |dx| <= width.
inline int wrapColumn(int c, int w)
{
    c %= w;
    return c < 0 ? c + w : c;
}

// The output of n pixels from their window sums.
template <class Op>
inline void finishRun(const TMOpVars& v, const MP_Params* P, float a, bool edge, const MP_TMrgb* c0,
                      const int* yc, const float* y0, const int* maskIdx, const Sums* m, int n,
                      unsigned short* out)
{
    for (int i = 0; i < n; ++i)
    {
        const MP_TMrgb cb = MP_calcTMtonecompressionfromtable(c0[i], y0[i], v.compression);
        float D = 0.0f;
        const MP_TMrgb ce = Op::ce(m[i], yc[i], y0[i], cb, a, D);
        finishPixel(c0[i], cb, ce, y0[i], D, a, MP_temp3_table[maskIdx[i]], P, edge, out + 3 * i);
    }
}

// The output of eight pixels x..x+7 of the mean-log operator from their window sums, each lane as
// finishRun computes it for its pixel: tone compression, the operator's gain, dark damping, edge
// protection and the masking blend, in the same IEEE operations and order.
__attribute__((target("avx2"))) void finishEightMeanlog(const TMOpVars& v, const MP_Params* P, float a, bool edge,
                                                         const unsigned short* src, const int* yc, const Sums8& m,
                                                         unsigned short* out)
{
    using namespace MP::simd;
    const F8 one = Splat(1.0f);
    F8 c0[3];
    LoadRgb16(src, kInv, c0);
    I8 ycv;
    std::memcpy(&ycv, yc, sizeof ycv);
    const F8 y0 = __builtin_convertvector(ycv, F8) * Splat(kInv);
    const F8 W = m.W, S = m.S, A = m.A;

    // Tone compression (MP_calcTMtonecompressionfromtable).
    F8 cb[3] = {c0[0], c0[1], c0[2]};
    {
        const float cv = 0.99f * v.compression + 0.01f;
        const F8 t = y0 - Splat(1.0f - cv);
        const I8 on = t > 0.0f;
        if (!_mm256_testz_si256(reinterpret_cast<__m256i>(on), reinterpret_cast<__m256i>(on)))
        {
            const F8 tt = t / Splat(cv);
            const F8 u = one - tt;
            for (int c = 0; c < 3; ++c)
            {
                const I8 idx = __builtin_convertvector(c0[c] * Splat(65535.0f), I8);
                const F8 lit = Lookup(MP_litemp_table, idx);
                cb[c] = on ? u * c0[c] + tt * lit : c0[c];
            }
        }
    }

    // The operator's gain (OpMeanlog::ce).
    const I8 mi = __builtin_convertvector(S / W, I8) & SplatI(0xffff);
    const F8 D = A / W / Splat(65535.0f);
    const F8 gain = Lookup(MP_temp4_table, mi);
    F8 ce[3] = {cb[0] * gain, cb[1] * gain, cb[2] * gain};

    // Dark damping (MP_calcTMdampdark).
    {
        const F8 k = Splat(MP_TM_DAMPBRIGHTNESS);
        F8 l = ce[0] * Splat(P->lumr) + ce[1] * Splat(P->lumg) + ce[2] * Splat(P->lumb);
        l = l < 0.0f ? Splat(0.0f) : (l > 1.0f ? one : l);
        const F8 u = (Splat(0.5f) - y0) * Splat(2.0f);
        const F8 h = u * u * u * u * u * u;
        const F8 wb = h + k * l * (one - h);
        const F8 we = (one - k * l) * (one - h);
        for (int c = 0; c < 3; ++c)
            ce[c] = wb * cb[c] + we * ce[c];
    }

    // Edge protection (MP_calcTMedgeprotect_table).
    if (edge)
    {
        const I8 idx = __builtin_convertvector(D * Splat(a) * Splat(65535.0f), I8) & SplatI(0xffff);
        const F8 e = Lookup(MP_eptemp_table, idx);
        const F8 f = one - e;
        for (int c = 0; c < 3; ++c)
            ce[c] = f * cb[c] + e * ce[c];
    }

    // The masking blend and the 16-bit sample (toSample: above 1 white, not above 0 or NaN black).
    const F8 mk = Lookup(MP_temp3_table, ycv);
    const F8 u = one - mk;
    I8 level[3];
    for (int c = 0; c < 3; ++c)
    {
        const F8 o = c0[c] * u + ce[c] * mk;
        const I8 t = __builtin_convertvector(o * Splat(65535.0f), I8);
        level[c] = o > 1.0f ? SplatI(65535) : (o > 0.0f ? t : SplatI(0));
    }
    StoreRgb16(out, level[0], level[1], level[2]);
}

template <class Op>
void reducedWorker(TaskFuncParams tp)
{
    const TMOpVars& v = *static_cast<const TMOpVars*>(tp.vars);
    const MP_Params* P = static_cast<const MP_Params*>(tp.ptr_c);
    constexpr unsigned F = Op::kFlags;
    constexpr Centre kCentre = Traits<Op>::kCentre;
    const int w = v.width, h = v.height, r = v.r, s = v.s;
    const long long lw = w;
    const float a = v.strength;
    const bool edge = v.edgeprotect != 0;
    const bool eight = kWalksEight<F> && !v.panorama && MP::CpuHasAvx2();

    int* cols = nullptr;
    if (v.panorama && v.lxmax <= w)
    {
        // Without the table the walk wraps by arithmetic; no row is skipped.
        cols = static_cast<int*>(MP::TMAlloc(sizeof(int) * 3 * static_cast<size_t>(w), MP::TMBuffer::PanoramaColumns));
        if (cols)
            for (int i = 0; i < 3 * w; ++i)
                cols[i] = i % w;
    }

    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        int dy0;
        if (v.panorama)
            dy0 = (y - r < 0) ? -y : -r;
        else
            dy0 = (y >= r) ? -r : -r + ((r - y + s - 1) / s) * s;
        const int dy1 = std::min(r, h - 1 - y);
        const unsigned short* srow = v.src + y * lw * 3;
        const unsigned short* lrow = v.lum + y * lw;
        unsigned short* orow = v.dst + y * lw * 3;
        // Eight (with AVX2) or four neighbouring pixels at a time where their windows lie inside the row:
        // each keeps its own sums, added in the same order as alone, but the independent chains of
        // additions run side by side instead of waiting on one another.
        for (int x = 0; x < w;)
        {
            const int n = (eight && x + 8 <= w) ? 8 : (!v.panorama && x + 4 <= w) ? 4 : 1;
            MP_TMrgb c0[8];
            int yc[8];
            float y0[8];
            int maskIdx[8];
            Sums m[8];
            for (int i = 0; i < n; ++i)
            {
                const unsigned short* sp = srow + 3 * (x + i);
                c0[i] = MP_TMrgb{sp[0] * kInv, sp[1] * kInv, sp[2] * kInv};
                if (kCentre == Centre::Source)
                {
                    float yf;
                    if (MP_UI_GetAdaptiveLumPerPixelMode() > 0)
                    {
                        const unsigned short* cm = v.colmap + (y * lw + x + i) * 3;
                        yf = (static_cast<float>(cm[0]) * c0[i].r + static_cast<float>(cm[1]) * c0[i].g +
                              static_cast<float>(cm[2]) * c0[i].b) /
                             32767.0f;
                    }
                    else
                    {
                        yf = P->lumr * c0[i].r + P->lumg * c0[i].g + P->lumb * c0[i].b;
                    }
                    const float yi = 65535.0f * yf;
                    yc[i] = yi > 65535.0f ? 65535 : (yi > 0.0f ? static_cast<int>(yi) : 0);
                    y0[i] = yf;
                    maskIdx[i] = yc[i];
                }
                else
                {
                    yc[i] = lrow[x + i];
                    y0[i] = static_cast<float>(yc[i]) * kInv;
                    maskIdx[i] = (kCentre == Centre::MaskFromY0)
                                     ? static_cast<unsigned short>(static_cast<int>(y0[i] * 65535.0f))
                                     : yc[i];
                }
                m[i].SR = m[i].SG = m[i].SB = Traits<Op>::kColourStart;
            }

            if constexpr (kWalksEight<F>)
            {
                if (n == 8)
                {
                    constexpr bool kMeanlog = std::is_same<Op, OpMeanlog>::value;
                    Sums8 t;
                    const bool inside = x >= v.windowReach && x + 7 <= w - 1 - v.windowReach;
                    // Loads of a window over the left or right edge fall into the rows above or below, but
                    // not before the first row or after the last.
                    const bool loadsInside = (y + dy0) * lw + x - v.windowReach >= 0 &&
                                             (y + dy1) * lw + x + 7 + v.windowReach < h * lw;
                    if (v.window && (inside || loadsInside))
                    {
                        const WindowStep* first = v.window + v.windowRow[(dy0 + r) / s];
                        const WindowStep* end = v.window + v.windowRow[(dy1 + r) / s + 1];
                        if (inside)
                            walkEightList<F, false>(t, yc, lrow + x, first, end, x, w);
                        else
                            walkEightList<F, true>(t, yc, lrow + x, first, end, x, w);
                        if (!kMeanlog)
                            spreadSums(t, m);
                    }
                    else
                    {
                        walkEight<F>(m, yc, x, y, dy0, dy1, s, w, v.lum, P);
                        if (kMeanlog)
                            collectSums(m, t);
                    }
                    if constexpr (kMeanlog)
                        finishEightMeanlog(v, P, a, edge, srow + 3 * x, yc, t, orow + 3 * x);
                    else
                        finishRun<Op>(v, P, a, edge, c0, yc, y0, maskIdx, m, n, orow + 3 * x);
                    x += n;
                    continue;
                }
            }
            for (int dy = dy0; dy <= dy1; dy += s)
            {
                const int L = std::min(static_cast<int>(P->lx[dy + 500]), 500);
                if (L < 0)
                    continue;
                const long long qy = y + dy;
                const unsigned short* qlum = v.lum + qy * lw;
                const unsigned short* qsrc = v.src + qy * lw * 3;
                const float* le = localexp + (dy + 500) * 1001 + 500;
                if (v.panorama)
                {
                    for (int dx = -L; dx <= L; dx += s)
                    {
                        const int q = cols ? cols[x + dx + w] : wrapColumn(x + dx, w);
                        accumulate<F>(m[0], le[dx], yc[0], qlum[q], qsrc + 3 * q);
                    }
                }
                else if (n == 4 && x >= L && x + 3 <= w - 1 - L)
                {
                    // Every pixel of the four walks -L..L in steps of s, as it would alone.
                    for (int dx = -L; dx <= L; dx += s)
                    {
                        const float l = le[dx];
                        for (int i = 0; i < 4; ++i)
                        {
                            const int q = x + i + dx;
                            accumulate<F>(m[i], l, yc[i], qlum[q], qsrc + 3 * q);
                        }
                    }
                }
                else
                {
                    for (int i = 0; i < n; ++i)
                    {
                        const int xi = x + i;
                        const int dx0 = (xi >= L) ? -L : -L + ((L - xi + s - 1) / s) * s;
                        const int dx1 = std::min(L, w - 1 - xi);
                        for (int dx = dx0; dx <= dx1; dx += s)
                        {
                            const int q = xi + dx;
                            accumulate<F>(m[i], le[dx], yc[i], qlum[q], qsrc + 3 * q);
                        }
                    }
                }
            }

            finishRun<Op>(v, P, a, edge, c0, yc, y0, maskIdx, m, n, orow + 3 * x);
            x += n;
        }
    }
    std::free(cols);
}

template <class Op>
void size1Worker(TaskFuncParams tp)
{
    const TMOpVars& v = *static_cast<const TMOpVars*>(tp.vars);
    const MP_Params* P = static_cast<const MP_Params*>(tp.ptr_c);
    constexpr unsigned F = Op::kFlags;
    const int w = v.width, h = v.height;
    const long long lw = w;
    const float a = v.strength;
    const bool edge = v.edgeprotect != 0;
    const float leC = localexp[500 * 1001 + 500];
    const float leE = localexp[499 * 1001 + 500];
    const float leK = localexp[499 * 1001 + 499];
    const float centreW = MP_temp_table[0] * leC;

    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const int ys[3] = {std::max(0, y - 1), y, std::min(h - 1, y + 1)};
        unsigned short* orow = v.dst + y * lw * 3;
        for (int x = 0; x < w; ++x)
        {
            int xl = x - 1, xr = x + 1;
            if (xl < 0)
                xl = v.panorama ? w - 1 : 0;
            if (xr > w - 1)
                xr = v.panorama ? 0 : w - 1;
            const int xs[3] = {xl, x, xr};
            const int yc = v.lum[y * lw + x];
            const float y0 = static_cast<float>(yc) * kInv;

            Sums m;
            for (int j = 0; j < 3; ++j)
            {
                const unsigned short* qlum = v.lum + ys[j] * lw;
                const unsigned short* qsrc = v.src + ys[j] * lw * 3;
                for (int i = 0; i < 3; ++i)
                {
                    const int q = xs[i];
                    if (i == 1 && j == 1)
                    {
                        // The centre: range weight of a zero difference.
                        const unsigned short* cq = qsrc + 3 * q;
                        m.W += centreW;
                        m.S += centreW * static_cast<float>(yc);
                        m.A += centreW * 0.0f;
                        if (F & kSigned)
                            m.G += centreW * 0.0f;
                        if (F & kRoot)
                            m.T += centreW * MP_temp2_table[0];
                        if (F & kColour)
                        {
                            m.SR += centreW * static_cast<float>(cq[0]);
                            m.SG += centreW * static_cast<float>(cq[1]);
                            m.SB += centreW * static_cast<float>(cq[2]);
                        }
                        continue;
                    }
                    const float le = (i == 1 || j == 1) ? leE : leK;
                    accumulate<F>(m, le, yc, qlum[q], qsrc + 3 * q);
                }
            }

            const unsigned short* sp = v.src + (y * lw + x) * 3;
            float c0[3] = {sp[0] * kInv, sp[1] * kInv, sp[2] * kInv};
            float cb[3];
            MP_calcTMtonecompressionfromtable_Pointer(c0, cb, y0, v.compression);
            float D = 0.0f;
            const MP_TMrgb e = Op::ce(m, yc, y0, MP_TMrgb{cb[0], cb[1], cb[2]}, a, D);
            float ce[3] = {e.r, e.g, e.b};
            MP_calcTMdampdark_Pointer(cb, ce, P->lumr, P->lumg, P->lumb, MP_TM_DAMPBRIGHTNESS, y0);
            if (edge)
            {
                const MP_TMrgb pe = MP_calcTMedgeprotect_table(MP_TMrgb{cb[0], cb[1], cb[2]},
                                                               MP_TMrgb{ce[0], ce[1], ce[2]}, D, a);
                ce[0] = pe.r;
                ce[1] = pe.g;
                ce[2] = pe.b;
            }
            const float mk = MP_temp3_table[yc];
            const float u = 1.0f - mk;
            unsigned short* o = orow + 3 * x;
            for (int c = 0; c < 3; ++c)
                o[c] = toSample(c0[c] * u + ce[c] * mk);
        }
    }
}

// ---- table tasks ----

void maskingCurve(int first, int end, const MP_Params* P)
{
    const float* c = P->p[5];
    MP_cubicSplineTable(first, end, MP_temp3_table, c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5], c[7],
                        c[9], c[11]);
}

void rangeAndRoot(int first, int end)
{
    for (int i = first; i < end; ++i)
    {
        const float x = static_cast<float>(i) * kInv;
        MP_temp_table[i] = 1.0f / (x + 0.001f);
        MP_temp2_table[i] = std::sqrt(x);
    }
}

void commonPre1(TaskFuncParams tp)
{
    rangeAndRoot(tp.y_start, tp.y_end);
    maskingCurve(tp.y_start, tp.y_end, static_cast<const MP_Params*>(tp.ptr_c));
}
} // namespace

// Named task bodies.
#define MP_TM_WORKERS(NAME, OP)                                                                                    \
    void MP_Task_calcPixel##NAME##_reduced(TaskFuncParams tp)                                                      \
    {                                                                                                              \
        reducedWorker<OP>(tp);                                                                                     \
    }                                                                                                              \
    void MP_Task_calcPixel##NAME##_reduced_size1(TaskFuncParams tp)                                                \
    {                                                                                                              \
        size1Worker<OP>(tp);                                                                                       \
    }

MP_TM_WORKERS(TMmeanlog, OpMeanlog)
MP_TM_WORKERS(TMmeandiff, OpMeandiff)
MP_TM_WORKERS(TMlummeangrad, OpLummeangrad)
MP_TM_WORKERS(TMsigmoid, OpSigmoid)
MP_TM_WORKERS(TMintense, OpIntense)
MP_TM_WORKERS(TMfattal, OpFattal)
MP_TM_WORKERS(TMgradlum, OpGradlum)
MP_TM_WORKERS(TMconstgradlum, OpConstgradlum)
MP_TM_WORKERS(TMmeanexp, OpMeanexp)
MP_TM_WORKERS(TMmeanlin, OpMeanlin)

void MP_TaskPre1_calcPixelTMmeanlog(TaskFuncParams tp)
{
    commonPre1(tp);
    const float v = 0.999f * static_cast<const TMOpVars*>(tp.vars)->strength;
    const float N = std::pow(MP_log2_table[static_cast<int>(v * 65535.0f)], v);
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp4_table[i] = N / std::pow(MP_log2_table[i], v);
}

void MP_TaskPre1_calcPixelTMlummeangrad(TaskFuncParams tp)
{
    commonPre1(tp);
    const float e = 1.0f - 0.5f * static_cast<const TMOpVars*>(tp.vars)->strength;
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp4_table[i] = std::pow(static_cast<float>(i) * kInv, e);
}

void MP_TaskPre2_calcPixelTMmeandiff(TaskFuncParams tp)
{
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp_table[i] = 1.0f / (static_cast<float>(i) * kInv + 0.001f);
}

void MP_TaskPre1_calcPixelTMmeandiff(TaskFuncParams tp)
{
    maskingCurve(tp.y_start, tp.y_end, static_cast<const MP_Params*>(tp.ptr_c));
}

#define MP_TM_COMMON_PRE1(NAME)                                                                                    \
    void MP_TaskPre1_calcPixel##NAME(TaskFuncParams tp)                                                            \
    {                                                                                                              \
        commonPre1(tp);                                                                                            \
    }
MP_TM_COMMON_PRE1(TMsigmoid)
MP_TM_COMMON_PRE1(TMintense)
MP_TM_COMMON_PRE1(TMfattal)
MP_TM_COMMON_PRE1(TMgradlum)
MP_TM_COMMON_PRE1(TMconstgradlum)
MP_TM_COMMON_PRE1(TMmeanexp)
MP_TM_COMMON_PRE1(TMmeanlin)

// ---- the driver ----

namespace
{
enum class Layout
{
    Frame,    // luminance picture in the scratch buffer, colour map allocated
    Meandiff, // output image in the scratch buffer, luminance picture and colour map allocated
    Fattal    // colour map in the scratch buffer, luminance picture allocated
};

struct OpDesc
{
    bool gaussian;       // spatial factor 65535 / (2 r^2), else 1 / r^2
    float strengthMul;   // strength = strengthMul * p[1][0] + strengthAdd
    float strengthAdd;
    Layout layout;
    TaskFunc pre2;       // run before pre1 when set
    TaskFunc pre1;
    TaskFunc reduced;
    TaskFunc size1;
};

// A slider from a preset: not finite or negative counts as 0.
float sliderValue(float v)
{
    return (std::isfinite(v) && v > 0.0f) ? v : 0.0f;
}

// A slider that ends up indexing a table: additionally at most 1.
float unitSlider(float v)
{
    return std::min(1.0f, sliderValue(v));
}

int tmRadius(const MP_Params* P, float p0)
{
    const float rf = 500.0f * p0 * P->previewscalingfactor * P->unit_kernel_multiplier;
    if (!(rf > 0.0f))
        return 0;
    if (rf >= static_cast<float>(MP_MAX_TM_KERNELSIZE))
        return MP_MAX_TM_KERNELSIZE;
    return static_cast<int>(rf);
}

} // namespace

// Row bands of about 64 x n rows and n tasks per band, which take the band's rows a few at a time (how
// far a pixel's window reaches differs from row to row, and so does a processor's speed); a wait after
// each band, then a progress report in the dispatcher's context when asked for. The last band ends at
// the height.
void MP_calcTMrowbands(TaskFunc worker, TaskFuncParams& tp, int height, bool report)
{
    const int n = std::max(1, MP_UI_GetIdealThreadCount());
    const int t = n;
    const int packs = std::max(1, static_cast<int>(static_cast<float>(height) / static_cast<float>(64 * n)));
    const MP::ProgressContext progress = MP::TMProgress();
    int start = 0;
    for (int j = 0; j < packs; ++j)
    {
        // The band ends where its last slice of about 64 rows would.
        const int e = j == packs - 1
                          ? height
                          : static_cast<int>(static_cast<float>(j * t + t) * static_cast<float>(height) /
                                             static_cast<float>(t * packs));
        const int end = std::max(start, std::min(height, e));
        MP::RunBandRowsShared(worker, tp, start, end, t);
        start = end;
        if (report)
            C_AddMessage(progress.category, progress.start + (static_cast<float>(end) / static_cast<float>(height)) *
                                                                 progress.delta);
    }
}

namespace
{
int runOperator(const OpDesc& op, unsigned int uwidth, unsigned int uheight, unsigned short* src,
                unsigned short* dst, unsigned int srcPixelBytes, unsigned int dstPixelBytes, MP_Params* P)
{
    const int width = static_cast<int>(uwidth);
    const int height = static_cast<int>(uheight);
    if (!src || !dst || !P)
        return -1;
    if (width <= 0 || height <= 0)
        return 0;

    const float p0 = sliderValue(P->p[0][0]);
    int r = tmRadius(P, p0);
    int s = MP_calcLoopstep(P->loopstep, r, P);
    if (s < 1)
        s = 1;
    r = r - (r % s);
    float factor;
    if (r < 1)
    {
        r = 1;
        factor = op.gaussian ? 32767.5f : 1.0f;
    }
    else
    {
        const float rr = static_cast<float>(r) * static_cast<float>(r);
        factor = op.gaussian ? 65535.0f / (2.0f * rr) : 1.0f / rr;
    }

    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    unsigned short* lum = nullptr;
    unsigned short* colmap = nullptr;
    unsigned short* out = dst;
    bool ownLum = false, ownColmap = false;
    switch (op.layout)
    {
    case Layout::Frame:
        lum = static_cast<unsigned short*>(MP::TMScratch(pixels * 2));
        colmap = static_cast<unsigned short*>(MP::TMAlloc(pixels * 6, MP::TMBuffer::ColourMap));
        ownColmap = true;
        break;
    case Layout::Meandiff:
        out = static_cast<unsigned short*>(MP::TMScratch(pixels * 6));
        lum = static_cast<unsigned short*>(MP::TMAlloc(pixels * 2, MP::TMBuffer::LuminancePicture));
        colmap = static_cast<unsigned short*>(MP::TMAlloc(pixels * 6, MP::TMBuffer::ColourMap));
        ownLum = ownColmap = true;
        break;
    case Layout::Fattal:
        lum = static_cast<unsigned short*>(MP::TMAlloc(pixels * 2, MP::TMBuffer::LuminancePicture));
        colmap = static_cast<unsigned short*>(MP::TMScratch(pixels * 6));
        ownLum = true;
        break;
    }
    auto release = [&]() {
        if (ownLum)
            std::free(lum);
        if (ownColmap)
            std::free(colmap);
    };
    if (!lum || !colmap || !out)
    {
        release();
        return -1;
    }

    if (MP_UI_GetAdaptiveLumPerPixelMode() > 0)
        MP_calcTMcalcColmap(src, colmap, width, height, static_cast<int>(srcPixelBytes),
                            static_cast<int>(dstPixelBytes), p0);
    MP_calcPixelTMlumpic(width, height, src, lum, colmap, P);

    int lxmax = 0;
    for (int dy = -r; dy <= r; ++dy)
        lxmax = std::max(lxmax, std::min(static_cast<int>(P->lx[dy + 500]), MP_MAX_TM_KERNELSIZE));
    MP_calcPixelTMkernelexptable(r, factor, lxmax);

    // The window list of the runs of eight pixels; without it they walk row by row.
    WindowStep* window = nullptr;
    int* windowRow = nullptr;
    int windowReach = 0;
    if (r > 1 && !MP::KernelPanorama())
    {
        const int rows = 2 * r / s + 1;
        size_t steps = 0;
        for (int j = 0; j < rows; ++j)
        {
            const int L = std::min(static_cast<int>(P->lx[-r + j * s + 500]), 500);
            if (L >= 0)
                steps += static_cast<size_t>(2 * L / s + 1);
        }
        window = static_cast<WindowStep*>(std::malloc(sizeof(WindowStep) * std::max<size_t>(steps, 1)));
        windowRow = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(rows + 1)));
        if (window && windowRow)
        {
            int k = 0;
            for (int j = 0; j < rows; ++j)
            {
                windowRow[j] = k;
                const int dy = -r + j * s;
                const int L = std::min(static_cast<int>(P->lx[dy + 500]), 500);
                if (L < 0)
                    continue;
                windowReach = std::max(windowReach, L);
                const float* le = localexp + (dy + 500) * 1001 + 500;
                for (int dx = -L; dx <= L; dx += s)
                    window[k++] = WindowStep{static_cast<long long>(dy) * width + dx, le[dx], dx};
            }
            windowRow[rows] = k;
        }
        else
        {
            std::free(window);
            std::free(windowRow);
            window = nullptr;
            windowRow = nullptr;
        }
    }

    const float strength = op.strengthMul * unitSlider(P->p[1][0]) + op.strengthAdd;
    const float compression = unitSlider(P->p[2][0]);
    TaskParamsV.strength = strength;
    TaskParams.ptr_c = P;
    TaskParams.vars = &TaskParamsV;
    if (op.pre2)
        MP::RunTableSlices(op.pre2, TaskParams);
    MP::RunTableSlices(op.pre1, TaskParams);

    MP_Pre_calcPixelLItable(compression);
    MP_Pre_calcPixelEPtable(P->tmedgeprotectexp, P->tmedgeprotectmul);

    TaskParamsV.width = width;
    TaskParamsV.height = height;
    TaskParamsV.r = r;
    TaskParamsV.s = s;
    TaskParamsV.factor = factor;
    TaskParamsV.strength = strength;
    TaskParamsV.compression = compression;
    TaskParamsV.microdetail = P->p[4][0];
    TaskParamsV.macrodetail = P->p[3][0];
    TaskParamsV.src = src;
    TaskParamsV.dst = out;
    TaskParamsV.lum = lum;
    TaskParamsV.colmap = colmap;
    TaskParamsV.panorama = MP::KernelPanorama();
    TaskParamsV.adaptive = MP_UI_GetAdaptiveLumPerPixelMode() > 0;
    TaskParamsV.edgeprotect = P->tmedgeprotectmul >= 0.001f;
    TaskParamsV.lxmax = lxmax;
    TaskParamsV.window = window;
    TaskParamsV.windowRow = windowRow;
    TaskParamsV.windowReach = windowReach;
    TaskParams.ptr_c = P;
    TaskParams.vars = &TaskParamsV;

    MP_calcTMrowbands(r == 1 ? op.size1 : op.reduced, TaskParams, height, true);

    // Under a cancel the scratch image holds stale rows: leave the destination alone.
    if (op.layout == Layout::Meandiff && MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, out, pixels * 6);

    TaskParamsV.window = nullptr;
    TaskParamsV.windowRow = nullptr;
    std::free(window);
    std::free(windowRow);
    release();
    return 0;
}
} // namespace

#define MP_TM_KERNEL(NAME, GAUSS, MUL, ADD, LAYOUT, PRE2)                                                          \
    int MP_calcPixel##NAME(unsigned int width, unsigned int height, unsigned short* src, unsigned short* dst,       \
                           unsigned int srcPixelBytes, unsigned int dstPixelBytes, MP_Params* params)              \
    {                                                                                                              \
        static const OpDesc op = {GAUSS,                                                                           \
                                  MUL,                                                                             \
                                  ADD,                                                                             \
                                  LAYOUT,                                                                          \
                                  PRE2,                                                                            \
                                  MP_TaskPre1_calcPixel##NAME,                                                     \
                                  MP_Task_calcPixel##NAME##_reduced,                                               \
                                  MP_Task_calcPixel##NAME##_reduced_size1};                                        \
        return runOperator(op, width, height, src, dst, srcPixelBytes, dstPixelBytes, params);                     \
    }

MP_TM_KERNEL(TMmeanlog, true, 1.0f, 0.001f, Layout::Frame, nullptr)
MP_TM_KERNEL(TMmeanexp, true, 1.0f, 0.001f, Layout::Frame, nullptr)
MP_TM_KERNEL(TMmeanlin, true, 1.0f, 0.001f, Layout::Frame, nullptr)
MP_TM_KERNEL(TMmeandiff, false, 0.99f, 0.01f, Layout::Meandiff, MP_TaskPre2_calcPixelTMmeandiff)
MP_TM_KERNEL(TMlummeangrad, false, 1.0f, 0.001f, Layout::Frame, nullptr)
MP_TM_KERNEL(TMsigmoid, false, 1.0f, 0.001f, Layout::Frame, nullptr)
MP_TM_KERNEL(TMconstgradlum, false, 1.0f, 0.001f, Layout::Frame, nullptr)
MP_TM_KERNEL(TMgradlum, false, 1.0f, 0.001f, Layout::Frame, nullptr)
MP_TM_KERNEL(TMintense, false, 1.0f, 0.001f, Layout::Frame, nullptr)
MP_TM_KERNEL(TMfattal, false, 1.0f, 0.001f, Layout::Fattal, nullptr)
