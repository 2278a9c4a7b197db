// Bilinear samplers and N-point splines. The samplers interpolate vertically first, then
// horizontally, each pass truncating with an arithmetic shift; every weight is 14-bit fixed point.
#include "sampling/MP_interpol.h"
#include "sampling/MP_spline_knots.h"

#include <cmath>

#include "sampling/MP_zoom.h"

static_assert((-1 >> 1) == -1, "the fixed-point samplers need an arithmetic right shift");

namespace
{
constexpr float kNorm = 1.5259022e-05f; // the float nearest 1/65535

// The four neighbours of a sample point and their weights. clampCell and wrapCell leave the
// indices inside the image, and sampleChannel relies on that because it does no bounds check.
struct Cell
{
    int x0, x1, y0, y1; // pixel columns and rows of the cell
    int fx, fy;         // weights of x1 and y1, 0 .. 16384
};

inline bool validImage(int width, int height, const void* src)
{
    return src != nullptr && width > 0 && height > 0;
}

// A point outside the image takes the nearest edge (never a weight outside 0 .. 16384, never a
// coordinate beyond the int range); NaN counts as 0.
inline float clampCoord(float v, int size)
{
    const float top = static_cast<float>(size - 1);
    return v > 0.0f ? (v < top ? v : top) : 0.0f;
}

// With width 100, x = 10.25 gives columns 10 and 11 with fx = 4096, and x = 150 gives column 99
// twice with fx = 0.
inline Cell clampCell(int width, int height, float x, float y)
{
    Cell c;
    x = clampCoord(x, width);
    y = clampCoord(y, height);
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    c.fx = static_cast<int>((x - static_cast<float>(ix)) * 16384.0f);
    c.fy = static_cast<int>((y - static_cast<float>(iy)) * 16384.0f);
    // The integer clamp is still needed after clampCoord: above 2^24 a float cannot hold every
    // integer, so size - 1 may round up to size.
    c.x0 = ix < 0 ? 0 : (ix > width - 1 ? width - 1 : ix);
    c.x1 = c.x0 + 1 > width - 1 ? width - 1 : c.x0 + 1;
    c.y0 = iy < 0 ? 0 : (iy > height - 1 ? height - 1 : iy);
    c.y1 = c.y0 + 1 > height - 1 ? height - 1 : c.y0 + 1;
    return c;
}

// Brings a coordinate into [0, size) by repeated addition (kept for its exact bits). A coordinate the
// addition cannot move (non-finite, or so large that adding the size changes nothing) or one beyond
// the int range is taken as 0 instead of looping forever.
inline float wrapCoord(float v, int size)
{
    const float fs = static_cast<float>(size);
    if (!std::isfinite(v) || v + fs == v || std::fabs(v) >= 2147483648.0f)
        return 0.0f;
    while (v < 0.0f)
        v += fs;
    // The result can still be size or more: large positive values are not reduced here, and a tiny
    // negative one such as -1e-9 rounds up to size when the size is added. wrapCell reduces the
    // integer part afterwards.
    return v;
}

// With width 100, x = -0.25 becomes 99.75, which blends column 99 with column 0 at fx = 12288.
inline Cell wrapCell(int width, int height, float x, float y)
{
    Cell c;
    x = wrapCoord(x, width);
    y = wrapCoord(y, height);
    int ix = static_cast<int>(x);
    int iy = static_cast<int>(y);
    // Same result as subtracting the size until below it.
    if (ix >= width)
        ix %= width;
    if (iy >= height)
        iy %= height;
    c.x0 = ix;
    c.x1 = ix + 1 >= width ? ix + 1 - width : ix + 1;
    c.y0 = iy;
    c.y1 = iy + 1 >= height ? iy + 1 - height : iy + 1;
    // The fraction comes from the unreduced coordinate, since ix may already have been wrapped: x
    // = 250.5 with width 100 gives ix = 50 and fx = 8192.
    c.fx = static_cast<int>((x - std::trunc(x)) * 16384.0f);
    c.fy = static_cast<int>((y - std::trunc(y)) * 16384.0f);
    return c;
}

// One channel: vertical pass on both columns (shift 14 for 16-bit, 6 for 8-bit samples, so both come
// out on the 16-bit scale), then the horizontal pass.
template <typename T>
inline int sampleChannel(const T* src, int width, const Cell& c, int ch)
{
    // An 8-bit sample is scaled by 16384 >> 6 = 256, so 255 comes out as 65280, not 65535.
    constexpr int s = sizeof(T) == 1 ? 6 : 14;
    // Rows are tightly packed with three interleaved samples per pixel; an image with row padding
    // or a fourth channel would be read at the wrong offsets.
    const long stride = 3L * width;
    const T* r0 = src + c.y0 * stride;
    const T* r1 = src + c.y1 * stride;
    // The two weights add up to 16384, so the largest sum is 65535 * 16384 = 1073725440, which
    // fits a 32-bit int. More weight bits would soon use up that headroom.
    const int col0 = (c.fy * static_cast<int>(r1[3 * c.x0 + ch]) + (16384 - c.fy) * static_cast<int>(r0[3 * c.x0 + ch])) >> s;
    const int col1 = (c.fy * static_cast<int>(r1[3 * c.x1 + ch]) + (16384 - c.fy) * static_cast<int>(r0[3 * c.x1 + ch])) >> s;
    return (c.fx * col1 + (16384 - c.fx) * col0) >> 14;
}

// Scales the 16-bit results to 0 .. 1; full-scale 8-bit input reaches about 0.996 because of its
// 65280 maximum.
template <typename T>
inline MP_float3 sampleRGB(const T* src, int width, const Cell& c)
{
    return MP_float3{static_cast<float>(sampleChannel(src, width, c, 0)) * kNorm,
                     static_cast<float>(sampleChannel(src, width, c, 1)) * kNorm,
                     static_cast<float>(sampleChannel(src, width, c, 2)) * kNorm};
}

// Green is reported as 0 without being sampled, which saves a third of the work.
template <typename T>
inline MP_float3 sampleRB(const T* src, int width, const Cell& c)
{
    return MP_float3{static_cast<float>(sampleChannel(src, width, c, 0)) * kNorm, 0.0f,
                     static_cast<float>(sampleChannel(src, width, c, 2)) * kNorm};
}
} // namespace

MP_float3 MP_tex2D16intBilinear(int width, int height, const uint16_t* src, float x, float y)
{
    if (!validImage(width, height, src))
        return MP_float3{0.0f, 0.0f, 0.0f};
    return sampleRGB(src, width, clampCell(width, height, x, y));
}

MP_float3 MP_tex2D8intBilinear(int width, int height, const uint8_t* src, float x, float y)
{
    if (!validImage(width, height, src))
        return MP_float3{0.0f, 0.0f, 0.0f};
    return sampleRGB(src, width, clampCell(width, height, x, y));
}

// Wraps in both directions, so the last column blends into the first and the last row into the
// first.
MP_float3 MP_tex2D8intBilinearSeemless(int width, int height, const uint8_t* src, float x, float y)
{
    if (!validImage(width, height, src))
        return MP_float3{0.0f, 0.0f, 0.0f};
    return sampleRGB(src, width, wrapCell(width, height, x, y));
}

MP_float3 MP_tex2D16intBilinearSeemless(int width, int height, const uint16_t* src, float x, float y)
{
    if (!validImage(width, height, src))
        return MP_float3{0.0f, 0.0f, 0.0f};
    return sampleRGB(src, width, wrapCell(width, height, x, y));
}

MP_float2 MP_tex2D8intBilinearRG(int width, int height, const uint8_t* src, float x, float y)
{
    if (!validImage(width, height, src))
        return MP_float2{0.0f, 0.0f};
    const Cell c = clampCell(width, height, x, y);
    return MP_float2{static_cast<float>(sampleChannel(src, width, c, 0)) * kNorm,
                     static_cast<float>(sampleChannel(src, width, c, 1)) * kNorm};
}

MP_float2 MP_tex2D16intBilinearRG(int width, int height, const uint16_t* src, float x, float y)
{
    if (!validImage(width, height, src))
        return MP_float2{0.0f, 0.0f};
    const Cell c = clampCell(width, height, x, y);
    return MP_float2{static_cast<float>(sampleChannel(src, width, c, 0)) * kNorm,
                     static_cast<float>(sampleChannel(src, width, c, 1)) * kNorm};
}

MP_float3 MP_tex2D8intBilinearSeemlessRB(int width, int height, const uint8_t* src, float x, float y)
{
    if (!validImage(width, height, src))
        return MP_float3{0.0f, 0.0f, 0.0f};
    return sampleRB(src, width, wrapCell(width, height, x, y));
}

MP_float3 MP_tex2D16intBilinearSeemlessRB(int width, int height, const uint16_t* src, float x, float y)
{
    if (!validImage(width, height, src))
        return MP_float3{0.0f, 0.0f, 0.0f};
    return sampleRB(src, width, wrapCell(width, height, x, y));
}

float MP_tex2D8intBilinearSeemlessG(int width, int height, const uint8_t* src, float x, float y)
{
    if (!validImage(width, height, src))
        return 0.0f;
    return static_cast<float>(sampleChannel(src, width, wrapCell(width, height, x, y), 1)) * kNorm;
}

float MP_tex2D16intBilinearSeemlessG(int width, int height, const uint16_t* src, float x, float y)
{
    if (!validImage(width, height, src))
        return 0.0f;
    return static_cast<float>(sampleChannel(src, width, wrapCell(width, height, x, y), 1)) * kNorm;
}

// The result is on the 16-bit scale even though the source is 8-bit: a flat area of 200 returns
// 51200.
int MP_tex2D8intBilinearGreenToInt(int width, int height, const uint8_t* src, float x, float y)
{
    if (!validImage(width, height, src))
        return 0;
    return sampleChannel(src, width, clampCell(width, height, x, y), 1);
}

int MP_tex2D16intBilinearGreenToInt(int width, int height, const uint16_t* src, float x, float y)
{
    if (!validImage(width, height, src))
        return 0;
    return sampleChannel(src, width, clampCell(width, height, x, y), 1);
}

int MP_tex2D8intBilinearSeemlessGToInt(int width, int height, const uint8_t* src, float x, float y)
{
    if (!validImage(width, height, src))
        return 0;
    return sampleChannel(src, width, wrapCell(width, height, x, y), 1);
}

// On a bad image or a null output pointer none of the three outputs is written, so they keep
// whatever the caller had in them.
void MP_tex2D16intBilinearToInt(int width, int height, const uint16_t* src, int* r, int* g, int* b, float x,
                                float y)
{
    if (!validImage(width, height, src) || !r || !g || !b)
        return;
    const Cell c = clampCell(width, height, x, y);
    *r = sampleChannel(src, width, c, 0);
    *g = sampleChannel(src, width, c, 1);
    *b = sampleChannel(src, width, c, 2);
}

void MP_tex2D16intBilinearSeemlessToInt(int width, int height, const uint16_t* src, int* r, int* g, int* b,
                                        float x, float y)
{
    if (!validImage(width, height, src) || !r || !g || !b)
        return;
    const Cell c = wrapCell(width, height, x, y);
    *r = sampleChannel(src, width, c, 0);
    *g = sampleChannel(src, width, c, 1);
    *b = sampleChannel(src, width, c, 2);
}

// Adds to the existing values, so the caller must initialise the sums. An int holds 32768
// full-scale samples of 65535 before it overflows.
void MP_tex2D16intBilinearAddToInt(int width, int height, const uint16_t* src, int* r, int* g, int* b, float x,
                                   float y)
{
    if (!validImage(width, height, src) || !r || !g || !b)
        return;
    const Cell c = clampCell(width, height, x, y);
    *r += sampleChannel(src, width, c, 0);
    *g += sampleChannel(src, width, c, 1);
    *b += sampleChannel(src, width, c, 2);
}

void MP_tex2D16intBilinearToUShort(int width, int height, const uint16_t* src, uint16_t* r, uint16_t* g,
                                   uint16_t* b, float x, float y)
{
    if (!validImage(width, height, src) || !r || !g || !b)
        return;
    // Each channel is a weighted mean of 16-bit samples, so the narrowing casts below lose
    // nothing.
    const Cell c = clampCell(width, height, x, y);
    *r = static_cast<uint16_t>(sampleChannel(src, width, c, 0));
    *g = static_cast<uint16_t>(sampleChannel(src, width, c, 1));
    *b = static_cast<uint16_t>(sampleChannel(src, width, c, 2));
}

void MP_tex2D16intAlignToUShort(int width, int height, const uint16_t* src, uint16_t* pixel, float x, float y)
{
    if (!validImage(width, height, src) || !pixel)
        return;
    // Only the cell's columns and rows are kept; the linear weights are replaced below by entries
    // of MP_izoomtable.
    Cell c = clampCell(width, height, x, y);
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    // The fraction is scaled to a 16-bit table index, so 0.5 looks up entry 32767. The entry is
    // used as a weight of x1 and has to stay within 0 .. 16384 like any other.
    c.fx = MP_izoomtable[static_cast<uint16_t>(static_cast<int>((x - static_cast<float>(ix)) * 65535.0))];
    c.fy = MP_izoomtable[static_cast<uint16_t>(static_cast<int>((y - static_cast<float>(iy)) * 65535.0))];
    pixel[0] = static_cast<uint16_t>(sampleChannel(src, width, c, 0));
    pixel[1] = static_cast<uint16_t>(sampleChannel(src, width, c, 1));
    pixel[2] = static_cast<uint16_t>(sampleChannel(src, width, c, 2));
}

// One cell serves both images, so tex2 must have the same size and layout as tex. second[1] is not
// written.
void MP_tex2D8intBilinearSeemlessRGBUV(int width, int height, const uint8_t* tex, const uint8_t* tex2,
                                       float* colour, float* second, float x, float y)
{
    if (!validImage(width, height, tex) || !tex2 || !colour || !second)
        return;
    const Cell c = wrapCell(width, height, x, y);
    colour[0] = static_cast<float>(sampleChannel(tex, width, c, 0)) * kNorm;
    colour[1] = static_cast<float>(sampleChannel(tex, width, c, 1)) * kNorm;
    colour[2] = static_cast<float>(sampleChannel(tex, width, c, 2)) * kNorm;
    second[0] = static_cast<float>(sampleChannel(tex2, width, c, 0)) * kNorm;
    second[2] = static_cast<float>(sampleChannel(tex2, width, c, 2)) * kNorm;
}

// Squared distance of the sample's grey value from mean, for summing into a variance. The grey
// value is on the 0 .. 1 scale, so mean has to be as well.
float MP_tex2D16intBilinearAddVar(int width, int height, const uint16_t* src, float mean, float x, float y)
{
    if (!validImage(width, height, src))
        return 0.0f;
    const MP_float3 v = sampleRGB(src, width, clampCell(width, height, x, y));
    const float g = (v.x + v.y + v.z) * 0.3333f;
    const float d = g - mean;
    return d * d;
}

// ---------------------------------------------------------------------------------------------------
// Splines
// ---------------------------------------------------------------------------------------------------

namespace
{
// Length of the stack arrays below; it must not be less than MP_SPLINE_MAX_POINTS, the largest n
// the callers let through.
constexpr int kSplineArray = 504;

// Natural cubic spline coefficients. A zero interval becomes 0.001 before anything divides by it, so
// coinciding control points give finite values.
struct Cubic
{
    // On interval j, with dx = x - xs[j], the curve is ys[j] + b[j] * dx + c[j] * dx^2 + d[j] *
    // dx^3, and h[j] is the interval's width.
    float h[kSplineArray];
    float b[kSplineArray];
    float c[kSplineArray];
    float d[kSplineArray];
};

// Solves a tridiagonal system for c with a forward and a backward sweep, then derives b and d.
// tableForm multiplies by a reciprocal and 0.333333f where the other form divides, so the two can
// differ in the last bits. Needs n of at least 2; two points give a straight line.
void cubicCoefficients(int n, const float* xs, const float* ys, bool tableForm, Cubic& s)
{
    float alpha[kSplineArray];
    float l[kSplineArray];
    float mu[kSplineArray];
    float z[kSplineArray];
    for (int i = 0; i <= n - 2; ++i)
    {
        s.h[i] = xs[i + 1] - xs[i];
        if (s.h[i] == 0.0f)
            s.h[i] = 0.001f;
    }
    // Three times the change of slope at point i, put over one denominator. Points (0,0), (1,1),
    // (2,0) give alpha = -6, l = 4 and z = -1.5, hence c[1] = -1.5, b[0] = 1.5, d[0] = -0.5 and a
    // value of 0.6875 at x = 0.5.
    for (int i = 1; i <= n - 2; ++i)
        alpha[i] = 3.0f * (ys[i + 1] * s.h[i - 1] - (xs[i + 1] - xs[i - 1]) * ys[i] + s.h[i] * ys[i - 1]) /
                   (s.h[i - 1] * s.h[i]);
    // These start values make c[0] come out as 0; with c[n - 1] = 0 the curve has no curvature at
    // either end.
    l[0] = 1.0f;
    mu[0] = 0.0f;
    z[0] = 0.0f;
    for (int i = 1; i <= n - 2; ++i)
    {
        l[i] = 2.0f * (xs[i + 1] - xs[i - 1]) - s.h[i - 1] * mu[i - 1];
        // A zero pivot can arise when control points coincide or run backwards; it is replaced
        // because mu and z divide by it.
        if (l[i] == 0.0f)
            l[i] = 0.001f;
        mu[i] = s.h[i] / l[i];
        z[i] = (alpha[i] - s.h[i - 1] * z[i - 1]) / l[i];
    }
    z[n - 1] = 0.0f;
    s.c[n - 1] = 0.0f;
    // Has to run downwards, since c[j], b[j] and d[j] all need c[j + 1].
    for (int j = n - 2; j >= 0; --j)
    {
        s.c[j] = z[j] - mu[j] * s.c[j + 1];
        const float hj = s.h[j];
        if (tableForm)
        {
            const float ih = 1.0f / hj;
            s.b[j] = (ys[j + 1] - ys[j]) * ih + hj * (2.0f * s.c[j] + s.c[j + 1]) * -0.333333f;
            s.d[j] = (s.c[j + 1] - s.c[j]) * ih * 0.333333f;
        }
        else
        {
            s.b[j] = (ys[j + 1] - ys[j]) / hj - hj * (2.0f * s.c[j] + s.c[j + 1]) / 3.0f;
            s.d[j] = (s.c[j + 1] - s.c[j]) / (3.0f * hj);
        }
    }
}

// Two points are needed for one interval, and the upper limit protects the fixed-size arrays.
inline bool cubicPointsOk(int n, const float* xs, const float* ys)
{
    return xs != nullptr && ys != nullptr && n >= 2 && n <= MP_SPLINE_MAX_POINTS;
}
} // namespace

// Does the part of the solution that depends on xs alone, so one set of knots can serve many ys
// curves through MP_CubicNPtSplineTable. A rejected input leaves n = 0, which that function treats
// as nothing to do.
void MP_CubicNPtSplinePrepare(MP_CubicKnots* k, int n, const float* xs)
{
    k->n = 0;
    if (xs == nullptr || n < 2 || n > MP_SPLINE_MAX_POINTS)
        return;
    k->n = n;
    // The knots are copied, so the caller's array need not outlive this call.
    for (int i = 0; i < n; ++i)
        k->xs[i] = xs[i];
    // The same operations in the same order as cubicCoefficients, so that tables agree bit for bit.
    for (int i = 0; i <= n - 2; ++i)
    {
        k->h[i] = xs[i + 1] - xs[i];
        if (k->h[i] == 0.0f)
            k->h[i] = 0.001f;
        k->invH[i] = 1.0f / k->h[i];
    }
    k->l[0] = 1.0f;
    k->mu[0] = 0.0f;
    for (int i = 1; i <= n - 2; ++i)
    {
        k->span[i] = xs[i + 1] - xs[i - 1];
        k->l[i] = 2.0f * k->span[i] - k->h[i - 1] * k->mu[i - 1];
        if (k->l[i] == 0.0f)
            k->l[i] = 0.001f;
        k->mu[i] = k->h[i] / k->l[i];
    }
}

namespace
{
// Samples the spline with coefficients b, c, d at count + 1 evenly spaced abscissae from xstart to
// xend; negative values are clamped to 0.
void WalkSplineTable(int count, float* table, int n, const float* xs, const float* ys, const float* b,
                     const float* c, const float* d, float xstart, float xend)
{
    // With count = 0 the step is not finite, but the single entry is computed at xstart before the
    // step is added.
    const float step = (1.0f / static_cast<float>(count)) * (xend - xstart);
    float x = xstart;
    int j = 0;
    for (int e = 0; e <= count; ++e)
    {
        // j never moves back, so xs must ascend and xend must not lie below xstart. It stops at n
        // - 2, so the last piece also covers points beyond the last knot, as piece 0 covers those
        // before the first.
        while (j < n - 2 && x >= xs[j + 1])
            ++j;
        float v;
        // Returns the last control point exactly, free of the rounding in the polynomial.
        if (x == xs[n - 1])
        {
            v = ys[n - 1];
        }
        else
        {
            const float dx = x - xs[j];
            v = ((d[j] * dx + c[j]) * dx + b[j]) * dx + ys[j];
        }
        table[e] = v < 0.0f ? 0.0f : v;
        // The abscissa is accumulated, so rounding adds up and the last entry may miss xend
        // slightly; computing it from e would change the table's bits.
        x += step;
    }
}
} // namespace

void MP_CubicNPtSplineTable(int count, float* table, const MP_CubicKnots& k, const float* ys, float xstart,
                            float xend)
{
    const int n = k.n;
    // n is below 2 after a rejected MP_CubicNPtSplinePrepare; the table is then left unwritten.
    if (count < 0 || table == nullptr || ys == nullptr || n < 2)
        return;
    const float* xs = k.xs;
    float z[kSplineArray];
    float b[kSplineArray], c[kSplineArray], d[kSplineArray];
    z[0] = 0.0f;
    for (int i = 1; i <= n - 2; ++i)
    {
        // Repeats the arithmetic of cubicCoefficients with the stored span, h and l. Reordering
        // the operations in one place breaks the bit-for-bit match between both table functions.
        const float alpha = 3.0f * (ys[i + 1] * k.h[i - 1] - k.span[i] * ys[i] + k.h[i] * ys[i - 1]) /
                            (k.h[i - 1] * k.h[i]);
        z[i] = (alpha - k.h[i - 1] * z[i - 1]) / k.l[i];
    }
    c[n - 1] = 0.0f;
    for (int j = n - 2; j >= 0; --j)
    {
        c[j] = z[j] - k.mu[j] * c[j + 1];
        const float hj = k.h[j];
        const float ih = k.invH[j];
        b[j] = (ys[j + 1] - ys[j]) * ih + hj * (2.0f * c[j] + c[j + 1]) * -0.333333f;
        d[j] = (c[j + 1] - c[j]) * ih * 0.333333f;
    }
    WalkSplineTable(count, table, n, xs, ys, b, c, d, xstart, xend);
}

// Writes count + 1 entries, so count = 255 needs room for 256. Bad input leaves the table
// untouched.
void MP_CubicNPtSplineTable(int count, float* table, int n, const float* xs, const float* ys, float xstart,
                            float xend)
{
    if (count < 0 || table == nullptr || !cubicPointsOk(n, xs, ys))
        return;
    Cubic s;
    cubicCoefficients(n, xs, ys, true, s);
    WalkSplineTable(count, table, n, xs, ys, s.b, s.c, s.d, xstart, xend);
}

// Rebuilds all coefficients on each call, so for many abscissae over the same points a table is
// much cheaper.
float MP_CubicNPtSpline(int n, const float* xs, const float* ys, float x)
{
    if (!cubicPointsOk(n, xs, ys))
        return 0.0f;
    if (x == xs[n - 1])
        return ys[n - 1] < 0.0f ? 0.0f : ys[n - 1];
    Cubic s;
    cubicCoefficients(n, xs, ys, false, s);
    int j = 0;
    // Searches from the top for the last knot not above x. When x lies before xs[0] nothing
    // matches, j stays 0 and the first piece is extended.
    for (int i = n - 2; i >= 0; --i)
    {
        if (x >= xs[i])
        {
            j = i;
            break;
        }
    }
    const float dx = x - xs[j];
    const float v = ys[j] + s.b[j] * dx + s.c[j] * dx * dx + s.d[j] * dx * dx * dx;
    return v < 0.0f ? 0.0f : v;
}

// Evaluates the one polynomial that passes through all n points, at a cost of n * n steps. The xs
// must all differ, because each term divides by their differences. Points (0,0), (1,1), (2,4) at x
// = 1.5 give terms 0, 0.75 and 1.5, so 2.25.
float MP_LagrangeNPtSpline(int n, const float* xs, const float* ys, float x)
{
    if (n <= 0 || xs == nullptr || ys == nullptr)
        return 0.0f;
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        float term = ys[i];
        for (int j = 0; j < n; ++j)
        {
            if (j == i)
                continue;
            term = term * (x - xs[j]);
            term = term / (xs[i] - xs[j]);
        }
        sum += term;
    }
    // The clamp applies to the sum alone; single terms may be negative and must stay so for the
    // curve to meet its points.
    return sum < 0.0f ? 0.0f : sum;
}

// Each abscissa is computed afresh from e, so rounding does not build up along the table. Unlike
// the cubic tables, missing points fill the table with 0 instead of leaving it untouched.
void MP_LagrangeNPtSplineTable(int count, float* table, int n, const float* xs, const float* ys, float xstart,
                               float xend)
{
    if (count < 0 || table == nullptr)
        return;
    for (int e = 0; e <= count; ++e)
    {
        // A one-entry table samples xstart (e / count would be 0 / 0).
        const float t = count == 0 ? 0.0f : static_cast<float>(e) / static_cast<float>(count);
        table[e] = MP_LagrangeNPtSpline(n, xs, ys, t * (xend - xstart) + xstart);
    }
}
