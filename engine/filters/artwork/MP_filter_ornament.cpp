// Generated patterns: the ornament and the Mandelbrot picture.
//
// Ornament draws soft dots along many wavy rays into a coverage plane, each dot mirrored into the four
// corners and across the diagonal, and lays the plane over the picture in a colour. The dots tasks of
// one pass overlap, so every plane write is an atomic maximum; each write covers a whole mirror group
// with one value, which keeps the plane mirror-symmetric. Each slice starts its rays afresh (the
// last drawn position is reset), so the pattern depends on the thread count, and only on that.
//
// Mandelbrot replaces the picture by the set, coloured by a triangle wave over the escape count. A
// periodicity test (a remembered orbit point, renewed after a period that grows by one) ends the
// orbits of inner points early. Engine start renders the position picker's picture with it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"

namespace
{
// Both filters hand their tasks one pointer to the single TaskParamsV, while the slice bounds
// travel in the TaskFuncParams that a task receives by value. The shared fields must therefore be
// filled before the first task is queued and stay unchanged until the last wait, and two runs must
// not overlap, not even an ornament and a Mandelbrot run. Ornament goes through two stages that
// may not mix: the dots tasks raise the coverage plane, and once they have finished the column
// tasks blend it over the source. Mandelbrot needs one stage, because each pixel follows from its
// own coordinates.
TaskFuncParams TaskParams;

// Values survive from one run to the next, so each entry point has to set all the fields its own
// tasks read. Width, height and dst serve both filters.
struct Vars
{
    int width;
    int height;
    // Ornament
    int rays;
    float ext;
    float rates[6];
    const float* radius;
    const float* attraction;
    unsigned short* plane;
    int colour[3];
    const unsigned short* src;
    unsigned short* dst;
    // Mandelbrot
    int iterations;
    float zoom;
    float offset;
    float cx, cy;
    float rgb[3];
};
Vars TaskParamsV;

constexpr float kPi = 3.14159265358979f;
constexpr int kProfileEntries = 100000;

inline size_t PixelIndex(int x, int y, int width)
{
    return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
}

inline float Unit(float v)
{
    // The negated test also catches NaN, which fails every comparison and so becomes 0.
    if (!(v >= 0.0f))
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

// ---- Ornament ---------------------------------------------------------------------------------------

inline void AtomicMax(unsigned short* p, unsigned short v)
{
    unsigned short cur = __atomic_load_n(p, __ATOMIC_RELAXED);
    // A failed exchange reloads cur, so the loop retests against the newer value and ends once the
    // cell holds at least v. Relaxed order is enough because only the cell's own value matters
    // here; the plane is read for blending after the tasks have been waited for.
    while (cur < v && !__atomic_compare_exchange_n(p, &cur, v, true, __ATOMIC_RELAXED, __ATOMIC_RELAXED))
    {
    }
}

// One mirror group: the four corners of (row i, column j); decided at the first.
inline void WriteGroup(unsigned short* plane, int w, int h, int i, int j, unsigned short v)
{
    unsigned short* first = plane + static_cast<size_t>(i) * w + j;
    // A first cell that already holds v or more belongs to a group another write has raised or is
    // still raising with that larger value, so the other three cells will get there too. Writing
    // them separately with different values would break this shortcut.
    if (__atomic_load_n(first, __ATOMIC_RELAXED) >= v)
        return;
    AtomicMax(first, v);
    AtomicMax(plane + static_cast<size_t>(i) * w + (w - 1 - j), v);
    AtomicMax(plane + static_cast<size_t>(h - 1 - i) * w + j, v);
    AtomicMax(plane + static_cast<size_t>(h - 1 - i) * w + (w - 1 - j), v);
}

// Here y_start and y_end are steps along the rays, not picture rows: each task walks its slice of
// steps on all the rays.
void MP_TaskDots_calcPixelOrnament(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width, h = v->height;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    for (int t = 0; t < v->rays; ++t)
    {
        const float C = static_cast<float>(t) / static_cast<float>(v->rays);
        // Later rays swing faster. Ray 0 gets D = 1; with 40 rays the last has C = 0.975 and D =
        // (19.5 + 1.9) x 0.975 + 1, about 21.9.
        const float D = (0.5f * static_cast<float>(t) + 1.9f) * C + 1.0f;
        float om[6];
        for (int k = 0; k < 6; ++k)
            om[k] = v->rates[k] * D * 0.00002f * kPi;
        const float sigma = (0.5f + C) * v->ext;
        float lastX = -1.0e8f, lastY = -1.0e8f;
        for (int s = tp.y_start; s < tp.y_end; ++s)
        {
            const float fs = static_cast<float>(s);
            // Positions are measured from the top left corner and may be negative; the loops below
            // clip such dots at 0 and WriteGroup supplies the other corners.
            const float X = (0.00002f * fs + 0.4f * std::sin(om[0] * fs) + 0.2f * std::sin(om[2] * fs) +
                             0.1f * std::sin(om[4] * fs)) *
                            0.5f * sigma * fw;
            const float Y =
                (0.4f * std::sin(om[1] * fs) + 0.2f * std::sin(om[3] * fs) + 0.1f * std::sin(om[5] * fs)) *
                0.25f * sigma * v->attraction[s] * fh;
            // Steps that moved half a pixel or less on both axes since the last drawn dot are
            // skipped, as they would redraw nearly the same dot. The far-off start value makes the
            // first step of a slice pass.
            if (!(std::fabs(X - lastX) > 0.5f || std::fabs(Y - lastY) > 0.5f))
                continue;
            lastX = X;
            lastY = Y;
            const float R = v->radius[s];
            const float R2 = R * R;
            const int rho = static_cast<int>(R + 0.5f);
            const int iy = static_cast<int>(Y), ix = static_cast<int>(X);
            for (int i = std::max(0, iy - rho); i <= iy + rho; ++i)
                for (int j = std::max(0, ix - rho); j <= ix + rho; ++j)
                {
                    const float dx = static_cast<float>(j) - X, dy = static_cast<float>(i) - Y;
                    const float d2 = dx * dx + dy * dy;
                    // A radius of 0, as at step 0, fails this test for every pixel, which also
                    // keeps the division by R2 below from seeing zero.
                    if (!(d2 < R2))
                        continue;
                    // Since d2 is below R2, the index stays within 0 to 65535.
                    const unsigned short value =
                        static_cast<unsigned short>(MP_itemp_table[static_cast<int>(d2 * 65535.0f / R2)]);
                    // The loops have no upper limit, so these two tests are the bounds check. The
                    // second write swaps row and column and needs its own: in a 300 x 200 picture
                    // row 50, column 250 is inside, but row 250, column 50 is not.
                    if (j < w && i < h)
                        WriteGroup(v->plane, w, h, i, j, value);
                    if (j < h && i < w)
                        WriteGroup(v->plane, w, h, j, i, value);
                }
        }
    }
}

// All rows of the columns [x_start, x_end).
void MP_Task_calcPixelOrnament_reduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width;
    for (int y = 0; y < v->height; ++y)
        for (int x = tp.x_start; x < tp.x_end; ++x)
        {
            // The weight runs from 0 to 16383 out of 16384. Zero coverage returns the source
            // exactly, full coverage leaves it a 1/16384 share, and the largest sum, 65535 x
            // 16384, still fits a 32-bit int.
            const int m = v->plane[static_cast<size_t>(y) * w + x] >> 2;
            const size_t i = PixelIndex(x, y, w);
            for (int ch = 0; ch < 3; ++ch)
                v->dst[i + ch] =
                    static_cast<unsigned short>((v->src[i + ch] * (16384 - m) + v->colour[ch] * m) >> 14);
        }
}

// ---- Mandelbrot -------------------------------------------------------------------------------------

void MP_Task_calcPixelMandelbrotReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width, h = v->height;
    const float Z = v->zoom;
    // The view is 3.3 / Z wide and 2.6 / Z high whatever the picture's proportions, so other
    // aspect ratios stretch the set.
    const float dx = 3.3f / (Z * static_cast<float>(w));
    const float dy = 2.6f / (Z * static_cast<float>(h));
    const float left = v->cx - 1.65f / Z, top = v->cy - 1.3f / Z;
    float peak = std::max(v->rgb[0], std::max(v->rgb[1], v->rgb[2]));
    if (!(peak > 0.0f))
        peak = 0.001f;
    // Dividing by the largest channel keeps the hue and drops the brightness: a dark colour gives
    // the same picture as a bright one of equal proportions.
    const float colour[3] = {v->rgb[0] / peak, v->rgb[1] / peak, v->rgb[2] / peak};
    const int n = v->iterations;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        float ci = top + static_cast<float>(y) * dy;
        // The row within half a step of the real axis is put exactly on it, since a rounding
        // remainder in ci would move its points off the axis and change their orbits.
        if (std::fabs(ci) < dy * 0.5f)
            ci = 0.0f;
        for (int x = 0; x < w; ++x)
        {
            const float cr = left + static_cast<float>(x) * dx;
            float zr = 0.0f, zi = 0.0f;
            float rr = 1.0f, ri = 1.0f; // the remembered orbit point
            int period = 1, since = 0, k = 0;
            bool escaped = false;
            for (;;)
            {
                const float nr = zr * zr - zi * zi + cr;
                // zi needs the old zr, which is why the new real part waits in nr.
                zi = 2.0f * zr * zi + ci;
                zr = nr;
                // Coming back to the remembered point means the orbit repeats and cannot escape,
                // so the point is painted black like one that used up its iterations.
                if (std::fabs(zr - rr) < 1e-8f && std::fabs(zi - ri) < 1e-8f)
                    break;
                // The point is renewed at steps 1, 3, 6, 10 and so on; the growing gaps let longer
                // cycles be caught as well.
                if (++since >= period)
                {
                    rr = zr;
                    ri = zi;
                    since = 0;
                    ++period;
                }
                // The limit is tested before the escape, so an orbit that leaves only at step n
                // still counts as inside.
                if (++k >= n)
                    break;
                if (zr * zr + zi * zi >= 4.0f)
                {
                    escaped = true;
                    break;
                }
            }
            unsigned short* p = v->dst + PixelIndex(x, y, w);
            if (!escaped)
            {
                p[0] = p[1] = p[2] = 0;
                continue;
            }
            // The wave repeats every 512 counts. With offset 0, count 64 gives L = 0.25 and a
            // brightness of 0.75, count 256 gives black, and count 384 folds 1.5 back to 0.5.
            float L = std::fmod(static_cast<float>(k) / 256.0f + v->offset, 2.0f);
            L = L <= 1.0f ? L : 2.0f - L;
            for (int ch = 0; ch < 3; ++ch)
                p[ch] = static_cast<unsigned short>(static_cast<int>(colour[ch] * (1.0f - L) * 65535.0f));
        }
    }
}
} // namespace

int MP_calcPixelOrnament(unsigned int width, unsigned int height, unsigned short* src, unsigned short* dst,
                         unsigned int, unsigned int, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (w <= 0 || h <= 0)
        return 0;
    const size_t pixels = static_cast<size_t>(width) * height;
    unsigned short* plane = static_cast<unsigned short*>(MP::FilterScratch(pixels * 2));
    float* radius = plane ? static_cast<float*>(MP::FilterMalloc(kProfileEntries * sizeof(float))) : nullptr;
    float* attraction =
        radius ? static_cast<float*>(MP::FilterMalloc(kProfileEntries * sizeof(float))) : nullptr;
    if (!plane || !radius || !attraction)
    {
        // The buffers are requested in turn, so on failure attraction is null and radius is the
        // only one that may need freeing.
        std::free(radius);
        return -1;
    }
    const MP::FilterProgress progress = MP::CurrentProgress();
    const float length = MP::SliderRow(params, 0);
    const float dotRadius = (1.0f + 49.0f * MP::SliderRow(params, 1)) * params->previewscalingfactor;
    const float ext = 1.5f * MP::SliderRow(params, 2);
    const int rays = static_cast<int>(39.0f * MP::SliderRow(params, 3) + 1.1f);
    const float phi = (2.0f * MP::SliderRow(params, 4) + 0.05f) * 2.0f;
    const float alpha = MP::SliderRow(params, 5);
    const int reseeds = static_cast<int>(10000.0f * MP::SliderRow(params, 6)) + 1;

    // Starting from a fixed seed makes the pattern repeatable: the slider sets how many times, 1
    // to 10001, the seed is replaced by two fresh draws. The draws sit in separate statements so
    // that their order is fixed.
    MP_UI_SetRandomSeed(static_cast<int>(0x87654321u));
    for (int i = 0; i < reseeds; ++i)
    {
        const int q1 = MP_rand();
        const int q2 = MP_rand();
        MP_UI_SetRandomSeed(static_cast<int>((static_cast<uint32_t>(q1) << 16) + static_cast<uint32_t>(q2)));
    }
    // The dots only ever raise cells, so leftovers in the scratch buffer would show up as
    // coverage.
    std::memset(plane, 0, pixels * 2);
    static const float kRateScale[6][2] = {{0.75f, 0.25f}, {0.75f, 0.25f}, {1.5f, 0.5f},
                                           {1.5f, 0.5f},   {2.0f, 1.0f},   {2.0f, 1.0f}};
    // Even entries drive X and odd ones Y; the later pairs, which have smaller amplitudes in the
    // dots task, get higher rates.
    for (int k = 0; k < 6; ++k)
        TaskParamsV.rates[k] =
            (static_cast<float>(MP_rand()) / 32767.0f * kRateScale[k][0] + kRateScale[k][1]) * phi;

    // c = 1 + length 50000 ext stays at most 75,001 with both sliders at most 1.
    const float c = 1.0f + length * 50000.0f * ext;
    // With length or ext at 0, c is 1 and only step 0 remains; its radius is 0, so the picture
    // comes through unchanged.
    const int n = std::min(static_cast<int>(c), kProfileEntries);
    for (int s = 0; s < n; ++s)
    {
        const float u = static_cast<float>(s) * (1.0f / c);
        // Dots grow from nothing to full size halfway along the ray and shrink again; the clamp
        // keeps a slightly negative sine out of the root.
        radius[s] = dotRadius * std::sqrt(std::max(0.0f, std::sin(kPi * u)));
        // With alpha 0 the factor is 1 throughout. With alpha 1 it is 1 - u^0.25, already down to
        // 0.5 at u = 1/16, which pulls the ray towards row 0.
        attraction[s] = (1.0f - alpha) + (1.0f - std::pow(u, 0.25f)) * alpha;
    }
    MP_itemp_table[0] = 65535;
    // The table is indexed by squared distance, sparing the dots task its roots. A quarter of R2
    // is half the radius, so inner is 0.5 and the value about 46340.
    for (int k = 1; k < 65536; ++k)
    {
        const float inner = std::max(0.0f, 1.0f - std::sqrt(static_cast<float>(k) * MP::kInv65535));
        MP_itemp_table[k] = static_cast<int>(std::sqrt(inner) * 65535.0f);
    }

    const int threads = MP::FilterThreads();
    TaskParamsV.width = w;
    TaskParamsV.height = h;
    TaskParamsV.rays = rays;
    TaskParamsV.ext = ext;
    TaskParamsV.radius = radius;
    TaskParamsV.attraction = attraction;
    TaskParamsV.plane = plane;
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    for (int ch = 0; ch < 3; ++ch)
        TaskParamsV.colour[ch] = static_cast<int>(Unit(params->p[7][2 + ch]) * 65535.0f);
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;

    const float fn = static_cast<float>(n);
    for (int q = 0; q < 4; ++q)
    {
        // Each pass covers a quarter of the steps. With n = 1000 and two threads, the second pass
        // runs 250 to 375 and 375 to 500.
        const float base = static_cast<float>(q) * 0.25f * fn;
        for (int i = 0; i < threads; ++i)
        {
            const int start =
                static_cast<int>(base + static_cast<float>(i) * fn / (4.0f * static_cast<float>(threads)));
            const int end = std::min(n, static_cast<int>(base + static_cast<float>(i + 1) * fn /
                                                                    (4.0f * static_cast<float>(threads))));
            if (end <= start)
                continue;
            TaskParams.y_start = start;
            TaskParams.y_end = end;
            C_AddTask(MP_TaskDots_calcPixelOrnament, TaskParams);
        }
        C_WaitTasks();
        C_AddMessage(progress.category, progress.start + static_cast<float>(q + 1) * 0.25f * progress.delta);
    }

    // The strips are columns, though their number follows the height: 2160 rows and 8 threads give
    // 4 bands, so 32 strips.
    const int bands = std::max(1, static_cast<int>(static_cast<float>(h) / static_cast<float>(64 * threads)));
    const float fw = static_cast<float>(w);
    int start = 0;
    for (int l = 0; l < bands; ++l)
    {
        for (int m = 1; m <= threads; ++m)
        {
            int end = std::min(
                w, static_cast<int>(static_cast<float>(m) * fw / static_cast<float>(threads * bands) +
                                    static_cast<float>(l) / static_cast<float>(bands) * fw));
            // The last strip is pinned to the right edge, because the rounded fractions might stop
            // short of it.
            if (l == bands - 1 && m == threads)
                end = w;
            // In a narrow picture a strip can be empty; start then stays put and the next strip
            // takes over from there.
            if (end <= start)
                continue;
            TaskParams.x_start = start;
            TaskParams.x_end = end;
            C_AddTask(MP_Task_calcPixelOrnament_reduced, TaskParams);
            start = end;
        }
        C_WaitTasks();
    }
    std::free(radius);
    std::free(attraction);
    return 0;
}

int MP_calcPixelMandelbrot(unsigned int width, unsigned int height, unsigned short*, unsigned short* dst,
                           unsigned int, unsigned int, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (w <= 0 || h <= 0)
        return 0;
    TaskParamsV.width = w;
    TaskParamsV.height = h;
    // The sliders, from 0 to 1, give 16 to 10000 iterations and a zoom of 1 to 100.
    TaskParamsV.iterations = static_cast<int>(9984.0f * MP::SliderRow(params, 0) + 16.0f);
    TaskParamsV.zoom = (9900.0f * MP::SliderRow(params, 1) + 100.0f) / 100.0f;
    TaskParamsV.offset = 2.0f * MP::SliderRow(params, 2);
    // The position is a fraction of the full view, -2.3 to 1.0 across and -1.3 to 1.3 down. At
    // zoom 1 a position of 0.5, 0.5 centres on -0.65, 0 and shows exactly that range.
    TaskParamsV.cx = 3.3f * params->p[3][0] - 2.3f;
    TaskParamsV.cy = 2.6f * params->p[3][1] - 1.3f;
    // The small addend keeps the channels above zero, so black comes out as a grey wave after the
    // division by the peak.
    for (int ch = 0; ch < 3; ++ch)
        TaskParamsV.rgb[ch] = Unit(params->p[4][2 + ch]) + 0.001f;
    TaskParamsV.dst = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    const MP::FilterProgress fp = MP::CurrentProgress();
    const MP::ProgressContext progress{fp.category, fp.start, fp.delta};
    MP::RunBands(MP_Task_calcPixelMandelbrotReduced, TaskParams, h, MP::ProgressCadence::EveryBand,
                 &progress);
    return 0;
}
