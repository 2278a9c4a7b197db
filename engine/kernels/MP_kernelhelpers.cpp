// Shared helpers of the processor kernels (loop step, splines, superquadric table, fetchers and the
// colour-map blur).
#include "kernels/MP_kernelhelpers.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "runtime/MP_enginelock.h"
#include "kernels/MP_registry.h"

namespace
{
// Supplies the numeric building blocks of the processor kernels: curves by spline, Lagrange
// polynomial or blended parabolas, the row half-widths of a superquadric neighbourhood, pixel
// fetchers that clamp or wrap, and a box blur on the task pool. The spline entries all solve
// through BuildSpline; two of them evaluate the curve with SplinePiece, the third hands the
// coefficients out in the block. Only the blur has state of its own at file level: its driver
// fills the task variables under the engine lock, then runs a horizontal phase into a temporary
// image and a vertical phase from there into dst.
constexpr float kToFloat = 1.5259022e-05f; // nearest float to 1 / 65535

// The size must be at least 1: with size 0, index 0 would come back as -1.
int ClampIndex(int v, int size)
{
    if (v < 0)
        return 0;
    if (v > size - 1)
        return size - 1;
    return v;
}

// The six-point natural spline, pieces 1..6 (index 0 unused).
struct Spline
{
    // Piece k starts at xp[k] and has the value a + b*t + c*t^2 + d*t^3 with t = x - xp[k].
    float a[7];
    float b[7];
    float c[7];
    float d[7];
    float xp[7];
};

// Solves the tridiagonal system for the c coefficients with a forward sweep and a back
// substitution, then derives b and d from them. The inner abscissae are expected in ascending
// order; nothing here sorts them.
void BuildSpline(Spline& s, float x1, float x2, float x3, float x4, float y0, float y1, float y2, float y3,
                 float y4, float y5)
{
    s.a[0] = s.b[0] = s.c[0] = s.d[0] = 0.0f;
    s.xp[0] = -0.02f;
    // The end knots lie just outside 0 .. 1. With x1 above 0, x = 0 therefore has t = 0.01 and the
    // curve there has already moved slightly on from y0.
    s.xp[1] = -0.01f;
    s.xp[2] = x1;
    s.xp[3] = x2;
    s.xp[4] = x3;
    s.xp[5] = x4;
    s.xp[6] = 1.01f;
    s.a[1] = y0;
    s.a[2] = y1;
    s.a[3] = y2;
    s.a[4] = y3;
    s.a[5] = y4;
    s.a[6] = y5;

    float T[7] = {};
    float Ta[7] = {};
    float Tl[7] = {};
    float Tu[7] = {};
    float Tz[7] = {};
    // A zero interval counts as 0.001 from the start: two points dragged onto one abscissa must not
    // turn the whole curve into NaN through the right-hand sides below.
    for (int i = 1; i <= 5; ++i)
    {
        T[i] = s.xp[i + 1] - s.xp[i];
        if (T[i] == 0.0f)
            T[i] = 0.001f;
    }
    // This is three times the slope of the interval to the right minus the slope to the left,
    // brought onto one denominator; hence no T may be zero.
    for (int i = 2; i <= 5; ++i)
        Ta[i] = 3.0f * (s.a[i + 1] * T[i - 1] - s.a[i] * (s.xp[i + 1] - s.xp[i - 1]) + s.a[i - 1] * T[i]) /
                (T[i] * T[i - 1]);
    Tl[1] = 1.0f;
    Tu[1] = 0.0f;
    Tz[1] = 0.0f;
    // Each row eliminates its lower neighbour with Tu and Tz of the row before, so the index must
    // ascend. A zero pivot becomes 0.001 to keep the divisions finite.
    for (int i = 2; i <= 5; ++i)
    {
        Tl[i] = 2.0f * (s.xp[i + 1] - s.xp[i - 1]) - T[i - 1] * Tu[i - 1];
        if (Tl[i] == 0.0f)
            Tl[i] = 0.001f;
        Tu[i] = T[i] / Tl[i];
        Tz[i] = (Ta[i] - T[i - 1] * Tz[i - 1]) / Tl[i];
    }
    // c[6] = 0 is the natural end condition, matching c[1] = 0 from the first row. With b and d
    // also zero, piece 6 is the constant y5 from x = 1.01 on.
    s.c[6] = 0.0f;
    s.b[6] = 0.0f;
    s.d[6] = 0.0f;
    // Runs downwards because c[j] needs c[j + 1].
    for (int j = 5; j >= 1; --j)
    {
        s.c[j] = Tz[j] - Tu[j] * s.c[j + 1];
        s.b[j] = (s.a[j + 1] - s.a[j]) / T[j] - T[j] * (s.c[j + 1] + 2.0f * s.c[j]) / 3.0f;
        s.d[j] = (s.c[j + 1] - s.c[j]) / (3.0f * T[j]);
    }
}

// Returns the last knot not above x. With knots -0.01, 0.2 and 0.4, x = 0.3 gives piece 2 and x =
// 0.4 gives piece 3. An x below the first knot, or NaN, stays on piece 1.
int SplinePiece(const Spline& s, float x)
{
    int idx = 1;
    for (int i = 1; i <= 6; ++i)
        if (x >= s.xp[i])
            idx = i;
    return idx;
}

// NaN (from corrupt points) clamps to 0 like a value below the range.
float Clamp01(float v)
{
    if (!(v >= 0.0f))
        return 0.0f;
    if (v > 1.0f)
        return 1.0f;
    return v;
}
} // namespace

int MP_calcLoopstep(int loopstep, int kernelsize, MP_Params* params)
{
    // A zeroed block or a tiny sample rate would divide by zero.
    int divisor = MP::TruncToInt(params->cpu_loopstep_mulitplier);
    if (divisor < 1)
        divisor = 1;
    // For loopstep 1, kernelsize 100 and a multiplier of 30.5 the divisor is 30, so the step is 1
    // + 3 = 4.
    const int step = loopstep + kernelsize / divisor;
    return step < 1 ? 1 : step;
}

void MP_cubicSplineCoefficients(MP_Params* params, float /*x0*/, float x1, float x2, float x3, float x4,
                                float /*x5*/, float y0, float y1, float y2, float y3, float y4, float y5)
{
    Spline s;
    BuildSpline(s, x1, x2, x3, x4, y0, y1, y2, y3, y4, y5);
    for (int i = 0; i < 7; ++i)
    {
        params->a[i] = s.a[i];
        params->b[i] = s.b[i];
        params->c[i] = s.c[i];
        params->d[i] = s.d[i];
        params->xp[i] = s.xp[i];
    }
}

// Each call solves the same spline afresh, so separate calls may fill separate ranges of one table
// and still join up.
void MP_cubicSplineTable(int first, int end, float* table, float /*x0*/, float x1, float x2, float x3,
                         float x4, float /*x5*/, float y0, float y1, float y2, float y3, float y4, float y5)
{
    Spline s;
    BuildSpline(s, x1, x2, x3, x4, y0, y1, y2, y3, y4, y5);
    for (int i = first; i < end; ++i)
    {
        const float x = static_cast<float>(i) * kToFloat;
        const int k = SplinePiece(s, x);
        const float t = x - s.xp[k];
        table[i] = Clamp01(((s.d[k] * t + s.c[k]) * t + s.b[k]) * t + s.a[k]);
    }
}

float MP_cubicSpline(int clamp, float x, float /*x0*/, float x1, float x2, float x3, float x4, float /*x5*/,
                     float y0, float y1, float y2, float y3, float y4, float y5)
{
    // A flat curve needs no solve. This exit comes before the clamp, so a flat 1.2 is returned as
    // 1.2 even with clamp set.
    if (y0 == y1 && y0 == y2 && y0 == y3 && y0 == y4 && y0 == y5)
        return y0;
    Spline s;
    BuildSpline(s, x1, x2, x3, x4, y0, y1, y2, y3, y4, y5);
    const int k = SplinePiece(s, x);
    const float t = x - s.xp[k];
    // Summed by powers, not nested as in MP_cubicSplineTable, so the two can differ in the last
    // bits.
    const float v = s.a[k] + s.b[k] * t + s.c[k] * t * t + s.d[k] * t * t * t;
    return clamp != 0 ? Clamp01(v) : v;
}

void MP_setKernelSuperquadricTable(int radius, MP_Params* params)
{
    // Rows are stored up to radius slots either side of the middle one, so a larger radius would
    // index outside lx. The rows keep their old content here.
    if (radius > MP_MAX_KERNEL_HEIGHT)
    {
        params->lx_max = MP_MAX_KERNEL_HEIGHT + 1;
        return;
    }
    if (radius < 0)
    {
        params->lx_max = 0;
        return;
    }
    // Double precision: in single precision 1 - 1/3 rounds below 2/3, and a radius of 3 would lose
    // the half-width 2 (-> 3) of its first row.
    const double e = params->kernel_exponent;
    // Radius 0 uses 1 to avoid dividing by zero; its single row then gets half-width 1.
    const double s = 1.0 / static_cast<double>(radius > 1 ? radius : 1);
    int widest = 0;
    for (int i = 0; i <= radius; ++i)
    {
        // An exponent of 1 gives a circle. For radius 3 the rows 0 .. 3 come to 3, 2.83, 2.24 and
        // 0, which are stored as 3, 3, 3 and 1.
        const double w = std::pow(1.0 - std::pow(static_cast<double>(i) * s, 2.0 / e), e / 2.0) * radius;
        int n;
        if (std::isnan(w))
        {
            n = 1; // the rim row where i * s rounds above 1
        }
        else
        {
            const double t = std::trunc(w);
            // The limits are tested before the cast because converting a double outside the int
            // range is undefined.
            n = t >= 2147483647.0 ? 2147483647 : (t <= -2147483648.0 ? -2147483647 - 1 : static_cast<int>(t));
            if (n % 2 == 0)
                n += 1;
            if (n > widest)
                widest = n;
        }
        // The table is symmetric about its middle slot, which i = 0 writes twice.
        params->lx[MP_MAX_KERNEL_HEIGHT + i] = static_cast<int16_t>(n);
        params->lx[MP_MAX_KERNEL_HEIGHT - i] = static_cast<int16_t>(n);
    }
    params->lx_max = static_cast<int16_t>(widest);
}

void MP_tex2D8intToInt(int width, int height, unsigned char* src, int* r, int* g, int* b, float x, float y)
{
    const int col = ClampIndex(static_cast<int>(x), width);
    const int row = ClampIndex(static_cast<int>(y), height);
    // The row is widened to size_t before multiplying, so the offset of a large image does not
    // overflow int.
    const unsigned char* p = src + (static_cast<size_t>(row) * width + col) * 3;
    *r = p[0] * 256;
    *g = p[1] * 256;
    *b = p[2] * 256;
}

void MP_tex2D16intToInt(int width, int height, unsigned short* src, int* r, int* g, int* b, float x, float y)
{
    // The cast truncates towards zero: 2.9 reads column 2 and -0.5 reads column 0.
    const int col = ClampIndex(static_cast<int>(x), width);
    const int row = ClampIndex(static_cast<int>(y), height);
    const unsigned short* p = src + (static_cast<size_t>(row) * width + col) * 3;
    *r = p[0];
    *g = p[1];
    *b = p[2];
}

MP_float3 MP_tex2D16intSeemless(int width, int height, unsigned short* src, float x, float y)
{
    // The remainder keeps the sign of the coordinate: -1 in a width of 10 gives -1, then 9 after
    // the correction. Width and height must not be zero.
    int col = static_cast<int>(x) % width;
    if (col < 0)
        col += width;
    int row = static_cast<int>(y) % height;
    if (row < 0)
        row += height;
    const unsigned short* p = src + (static_cast<size_t>(row) * width + col) * 3;
    return {p[0] * kToFloat, p[1] * kToFloat, p[2] * kToFloat};
}

MP_float4 MP_calcLayerMethod(MP_float4 /*c1*/, MP_float4 c2, int /*type*/)
{
    return c2;
}

MP_float4 MP_calcLayerMethodOpacity(MP_float4 /*c1*/, MP_float4 c2, int /*type*/, float /*opacity*/)
{
    return c2;
}

int MP_tex2D16intGreenToInt(int width, int height, unsigned short* src, float x, float y)
{
    const int col = ClampIndex(static_cast<int>(x), width);
    const int row = ClampIndex(static_cast<int>(y), height);
    return src[(static_cast<size_t>(row) * width + col) * 3 + 1];
}

MP_float3 MP_tex2D16intClip(int x, int y, int width, int height, unsigned short* src)
{
    const unsigned short* p =
        src + (static_cast<size_t>(ClampIndex(y, height)) * width + ClampIndex(x, width)) * 3;
    // The samples stay on the 0 .. 65535 scale, unlike those of MP_tex2D16intSeemless.
    return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
}

float MP_tex2D16intClipAddVar(int x, int y, int width, int height, unsigned short* src, float mean)
{
    const unsigned short* p =
        src + (static_cast<size_t>(ClampIndex(y, height)) * width + ClampIndex(x, width)) * 3;
    // The mean must be on the 0 .. 1 scale. A white pixel has a value of about 0.9999, so a mean
    // of 0.5 gives about 0.25.
    const float v = static_cast<float>(p[0] + p[1] + p[2]) * kToFloat * 0.3333f - mean;
    return v * v;
}

// The abscissae must differ from each other, since each difference is a divisor. For the points
// (0, 2) and (1, 4) at x = 0.5 the terms are 1 and 2, and the sum is 3.
float MP_NptLagrangePolynom(int n, float* xs, float* ys, float x)
{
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
    return sum;
}

float MP_lagrangePolynom(float x, float x0, float x1, float x2, float x3, float x4, float x5, float y0,
                         float y1, float y2, float y3, float y4, float y5)
{
    float xs[6] = {x0, x1, x2, x3, x4, x5};
    float ys[6] = {y0, y1, y2, y3, y4, y5};
    // A polynomial of degree five can swing beyond its points, so the result is clamped.
    return Clamp01(MP_NptLagrangePolynom(6, xs, ys, x));
}

float MP_parabelPolynom(float x, float x0, float x1, float x2, float x3, float x4, float x5, float y0,
                        float y1, float y2, float y3, float y4, float y5)
{
    float xs[6] = {x0, x1, x2, x3, x4, x5};
    float ys[6] = {y0, y1, y2, y3, y4, y5};
    // Q(k): the parabola through points k, k + 1, k + 2.
    auto Q = [&](int k) { return MP_NptLagrangePolynom(3, xs + k, ys + k, x); };
    // An inner knot belongs to the interval on its right, while x5 belongs to the last one. A NaN
    // x fails all the tests and gives 0.
    float v;
    if (x >= x0 && x < x1)
        v = Q(0);
    else if (x >= x1 && x < x2)
        v = (1.0f - (x - x1)) * Q(0) + (x - x1) * Q(1);
    else if (x >= x2 && x < x3)
        v = (1.0f - (x - x2)) * Q(1) + (x - x2) * Q(2);
    else if (x >= x3 && x < x4)
        v = (1.0f - (x - x3)) * Q(2) + (x - x3) * Q(3);
    else if (x >= x4 && x <= x5)
        v = Q(3);
    else
        v = 0.0f;
    return Clamp01(v);
}

// ---------------------------------------------------------------------------------------------------
// Colour-map box blur
// ---------------------------------------------------------------------------------------------------

namespace
{
// The input of one blur phase, read by all its slices. Here src and dst must be different images,
// because a slice still reads neighbours after writing its first results.
struct BlurColmapVars
{
    int32_t width;
    int32_t height;
    int32_t radius;
    unsigned short* src;
    unsigned short* dst;
};

// Shared by all blur calls, so these two may be changed only under the engine lock and while no
// slice is running.
TaskFuncParams TaskParams;
BlurColmapVars TaskParamsV;

// ((S >> 8) * (65536 / 2r)) >> 8 over the 2r samples -r+1 .. r.
inline unsigned short Scaled(int64_t sum, int64_t c)
{
    // Both shifts round down. For r = 2 and four samples of 1000, 4000 >> 8 is 15, and 15 * 16384
    // >> 8 gives 960. Four samples of 65535 give 65472, so the result fits 16 bits.
    return static_cast<unsigned short>(((sum >> 8) * c) >> 8);
}
} // namespace

void MP_hor_BlurColmap(TaskFuncParams tp)
{
    const BlurColmapVars& v = *static_cast<const BlurColmapVars*>(tp.vars);
    const int w = v.width;
    const int r = v.radius;
    // Needs r >= 1, which MP_MT_BlurColmap ensures. The quotient is cut to an integer: r = 3 gives
    // 10922.
    const int64_t c = 65536 / (2 * r);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* in = v.src + static_cast<size_t>(y) * w * 3;
        unsigned short* out = v.dst + static_cast<size_t>(y) * w * 3;
        for (int ch = 0; ch < 3; ++ch)
        {
            int64_t sum = 0;
            // Builds the window of column 0. Columns left of the image repeat the edge pixel: r =
            // 2 sums columns 0, 0, 1 and 2.
            for (int k = -r + 1; k <= r; ++k)
                sum += in[ClampIndex(k, w) * 3 + ch];
            for (int x = 0; x < w; ++x)
            {
                // The result is written before the window slides. At x = 5 with r = 2 the sum
                // covers columns 4 .. 7; adding 8 and dropping 4 prepares x = 6, so the cost per
                // pixel does not grow with r.
                out[x * 3 + ch] = Scaled(sum, c);
                sum += in[ClampIndex(x + r + 1, w) * 3 + ch];
                sum -= in[ClampIndex(x - r + 1, w) * 3 + ch];
            }
        }
    }
}

// Keeps one running sum for each sample of its column range and moves them all down row by row,
// which reads memory in order. Slices write separate columns and so can share dst.
void MP_vert_BlurColmap(TaskFuncParams tp)
{
    const BlurColmapVars& v = *static_cast<const BlurColmapVars*>(tp.vars);
    const int w = v.width;
    const int h = v.height;
    const int r = v.radius;
    int first = 0;
    int last = 0;
    MP::ColumnSliceRange(w, tp.slice_index, tp.slice_count, &first, &last);
    // A slice may receive no columns, for example when there are more slices than columns.
    if (last <= first)
        return;
    const size_t n = static_cast<size_t>(last - first) * 3;
    int64_t* sums = static_cast<int64_t*>(std::calloc(n, sizeof(int64_t)));
    if (!sums)
        return; // the columns keep their previous content
    const int64_t c = 65536 / (2 * r);
    const size_t stride = static_cast<size_t>(w) * 3;
    const size_t base = static_cast<size_t>(first) * 3;
    for (int k = -r + 1; k <= r; ++k)
    {
        // The radius is capped by the width only, so in a low image many of these rows clamp to
        // the first or last one.
        const unsigned short* row = v.src + static_cast<size_t>(ClampIndex(k, h)) * stride + base;
        for (size_t i = 0; i < n; ++i)
            sums[i] += row[i];
    }
    for (int y = 0; y < h; ++y)
    {
        unsigned short* out = v.dst + static_cast<size_t>(y) * stride + base;
        const unsigned short* add = v.src + static_cast<size_t>(ClampIndex(y + r + 1, h)) * stride + base;
        const unsigned short* sub = v.src + static_cast<size_t>(ClampIndex(y - r + 1, h)) * stride + base;
        for (size_t i = 0; i < n; ++i)
        {
            out[i] = Scaled(sums[i], c);
            sums[i] += add[i];
            sums[i] -= sub[i];
        }
    }
    std::free(sums);
}

int MP_MT_BlurColmap(int kernelSize, int passes, int width, int height, unsigned short* src,
                     unsigned short* dst, int /*ignored*/, int /*pixelBytes*/)
{
    // r < 1 would divide 65536 by zero; a pass count below 1 does nothing.
    if (passes < 1)
        return 0;
    // Integer division: kernelSize 20 in 3 passes gives r = 6, which a width of 5 then cuts to 4.
    int r = kernelSize / passes;
    if (r > width - 1)
        r = width - 1;
    if (r < 1 || height < 1)
        return 0;
    // Taken before the shared task variables are written, and held until the last slice is done.
    MP::EngineLock lock;
    // The tasks write three samples a pixel, whatever pixel size the caller names.
    unsigned short* tmp = static_cast<unsigned short*>(
        std::malloc(static_cast<size_t>(width) * static_cast<size_t>(height) * 6));
    if (!tmp)
        return -1;
    // Every pass starts from src again, so passes build on each other when src and dst are the
    // same buffer.
    for (int pass = 0; pass < passes; ++pass)
    {
        TaskParamsV = {width, height, r, src, tmp};
        TaskParams.vars = &TaskParamsV;
        TaskParams.y_start = 0;
        MP::RunRowSlices(MP_hor_BlurColmap, TaskParams, height);
        // Overwrites the variables of the horizontal phase and reads rows of tmp from other
        // slices, so RunRowSlices must not return before all its slices have finished.
        TaskParamsV = {width, height, r, tmp, dst};
        MP::RunColumnSlices(MP_vert_BlurColmap, TaskParams, height);
    }
    std::free(tmp);
    return 0;
}
