// Sharpening against a point-spread function estimated from the image: the similarity of the
// luminance and edge planes to shifted copies of themselves, sampled on a sparse grid, becomes an
// integer PSF; each pixel is scaled by how far its luminance stands above the PSF-weighted mean around
// it, moderated by its edge strength and an overshoot guard. Repeated over levels of shrinking radii,
// each level working on the result of the one before.
#include "filters/enhance/MP_filter_kernelsharpen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_kernels.h"

using MP::kInv65535;

namespace
{
// The entry point sets ptr_c and vars once per run, and the pack runners rewrite only the row
// range and slice fields before each C_AddTask. This and TaskParamsV are shared state, so one run
// must finish before another starts.
TaskFuncParams TaskParams;

// Sizes the fixed 101 x 101 PSF tables. Offset (dx, dy) sits at the same index whatever the
// level's radius, and the level loop clamps R to this value to stay inside them.
constexpr int kPsfRadius = 50;
constexpr int kPsfSide = 2 * kPsfRadius + 1;
constexpr int kMaxLevels = 64;

// Everything the tasks read. The calling thread changes it only between batches of tasks, since
// each pass is meant to see one consistent level.
struct Vars
{
    int width;
    int height;
    int R;
    int e;      // grid step
    int nx, ny; // grid points
    // 0 compares luminance only, 1 compares the edge plane only, and values between blend the two
    // differences.
    float d;    // plane mix
    float Y;    // strength per level
    float protect;
    // At 0 the table is 1 everywhere and edges have no influence; at 1 flat areas get almost no
    // sharpening.
    float edge;
    MP::LumWeights q14;
    const unsigned short* in; // level input
    unsigned short* out;      // level output
    unsigned short* L;
    unsigned short* E;
    const unsigned short* colmap; // null outside adaptive-luminance mode
    float* psf;                   // raw, then normalised values at (dy + 50) * 101 + dx + 50
    int* weights;                 // integer PSF 0..255, same layout
    // First and last dx with a non-zero integer weight in each PSF row. For R > 0 an empty row has
    // hi < lo, which lets the sharpening task skip it.
    int lo[kPsfSide];
    int hi[kPsfSide];
};
Vars TaskParamsV;

// Fills the strength factor T that the sharpening task looks up by edge value. With edge = 0.5,
// entry 16384 gives 0.5 + 0.5 * 0.5 = 0.75. It depends on no level data, so one fill serves the
// whole run.
void MP_TaskPre4_calcPixelKernelSharpen(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int end = std::min(tp.y_end, 65536);
    for (int i = tp.y_start; i < end; ++i)
        MP_temp_table[i] = (1.0f - v->edge) + v->edge * std::sqrt(static_cast<float>(i) / 65535.0f);
}

void MP_TaskPre2_calcPixelKernelSharpen(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::LumPlaneRows(v->in, v->L, v->width, tp.y_start, tp.y_end, v->q14, v->colmap);
}

// Edge strength as the mean absolute difference to the eight neighbours. It reads the rows above
// and below its slice, so the luminance plane must be complete first. At a border the clamped
// coordinates repeat edge pixels.
void MP_TaskPre3_calcPixelKernelSharpen(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width, h = v->height;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const int ys[3] = {std::max(0, y - 1), y, std::min(h - 1, y + 1)};
        for (int x = 0; x < w; ++x)
        {
            const int xs[3] = {std::max(0, x - 1), x, std::min(w - 1, x + 1)};
            const int c = v->L[static_cast<size_t>(y) * w + x];
            // At most 8 * 65535, so the shift by 3 brings it back into 16 bits. Beside a vertical
            // step of 8000, three neighbours differ and the result is 24000 >> 3 = 3000.
            int sum = 0;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    if (i != 1 || j != 1)
                        sum += std::abs(c - static_cast<int>(v->L[static_cast<size_t>(ys[j]) * w + xs[i]]));
            v->E[static_cast<size_t>(y) * w + x] = static_cast<unsigned short>(sum >> 3);
        }
    }
}

// Raw PSF values of the rows dy = y_start .. y_end, both included.
void MP_Task_calcPixelCreatePSF(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width, R = v->R;
    const float d = v->d;
    const float count = static_cast<float>(v->nx) * static_cast<float>(v->ny);
    for (int dy = tp.y_start; dy <= tp.y_end; ++dy)
        for (int dx = -R; dx <= R; ++dx)
        {
            float sum = 0.0f;
            for (int b = 0; b < v->ny; ++b)
            {
                // The grid starts R + 1 in from the border and its extent is chosen so that
                // shifted samples stay inside the image. For a side of 100 and R = 10, points run
                // from 11 to at most 89, and a shift of 10 reaches 99.
                const int oy = R + 1 + b * v->e;
                for (int a = 0; a < v->nx; ++a)
                {
                    const int ox = R + 1 + a * v->e;
                    const size_t o = static_cast<size_t>(oy) * w + ox;
                    const size_t s = static_cast<size_t>(oy + dy) * w + ox + dx;
                    const float dl =
                        static_cast<float>(static_cast<int>(v->L[s]) - static_cast<int>(v->L[o])) * kInv65535;
                    const float de =
                        static_cast<float>(static_cast<int>(v->E[s]) - static_cast<int>(v->E[o])) * kInv65535;
                    // The signed differences are blended before squaring, so a luminance rise and
                    // an equal edge fall cancel at d = 0.5. The stored value is 1 minus the root
                    // mean square of D: a constant difference of 0.1 gives 0.9, and the zero
                    // offset gives 1.
                    const float D = d < 0.001f ? dl : (d > 0.999f ? de : (1.0f - d) * dl + d * de);
                    sum += D * D;
                }
            }
            // An empty grid (a thin image) compares nothing: every offset counts as alike.
            v->psf[(dy + kPsfRadius) * kPsfSide + dx + kPsfRadius] =
                count > 0.0f ? 1.0f - std::sqrt(sum / count) : 1.0f;
        }
}

// Handles every slice_count-th column of the row range, starting at slice_index. It reads the
// finished planes, weights and level input, and writes only its own pixels of the output.
void MP_Task_calcPixelKernelSharpen_reduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width, h = v->height, R = v->R;
    // The start values describe an empty range. If no PSF row has weights, the loop over dy does
    // not run, S stays 0 and the pixel is copied.
    int firstRow = R + 1, lastRow = -R - 1;
    for (int dy = -R; dy <= R; ++dy)
        if (v->hi[dy + kPsfRadius] >= v->lo[dy + kPsfRadius])
        {
            firstRow = std::min(firstRow, dy);
            lastRow = std::max(lastRow, dy);
        }
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = tp.slice_index; x < w; x += tp.slice_count)
        {
            const size_t at = static_cast<size_t>(y) * w + x;
            const int Lc = v->L[at];
            float B = 0.0f, S = 0.0f;
            // The PSF is cut off at the image border rather than mirrored. S sums only the weights
            // actually used, so the mean stays correctly normalised there.
            for (int dy = std::max(firstRow, -y); dy <= std::min(lastRow, h - 1 - y); ++dy)
            {
                const int lo = std::max(v->lo[dy + kPsfRadius], -x);
                const int hi = std::min(v->hi[dy + kPsfRadius], w - 1 - x);
                const int* wrow = v->weights + (dy + kPsfRadius) * kPsfSide + kPsfRadius;
                const unsigned short* lrow = v->L + static_cast<size_t>(y + dy) * w + x;
                // Integer sums are kept per row because a full row reaches at most 101 * 255 *
                // 65535, about 1.69e9, which fits in 32 bits. The sum over all rows might not, so
                // each row is added to a float total.
                uint32_t rb = 0, rs = 0;
                for (int dx = lo; dx <= hi; ++dx)
                {
                    rb += static_cast<uint32_t>(wrow[dx]) * lrow[dx];
                    rs += static_cast<uint32_t>(wrow[dx]);
                }
                B += static_cast<float>(rb);
                S += static_cast<float>(rs);
            }
            const unsigned short* px = v->in + at * 3;
            unsigned short* o = v->out + at * 3;
            // Without PSF weights (a uniform image) the mean is undefined: the pixel stays.
            if (!(S > 0.0f))
            {
                o[0] = px[0], o[1] = px[1], o[2] = px[2];
                continue;
            }
            // Relative distance of the weighted mean from the pixel, times the strength. The + 1
            // avoids a division by zero on black. With Lc = 9999, a mean of 8000 and Y = 2, a =
            // (0.8 - 1) * 2 = -0.4.
            const float a = (B / (S * static_cast<float>(Lc + 1)) - 1.0f) * v->Y;
            const float T = MP_temp_table[v->E[at]];
            // Equals 1 - T * a, so a pixel brighter than its surroundings is raised and a darker
            // one lowered. With a = -0.4 and T = 1, g = 1.4.
            const float g = 1.0f - T + T * (1.0f - a);
            // Takes 1 minus the luminance change as a fraction of full scale, then squares it four
            // times, giving the 16th power. Continuing the example, 0.153 * 0.4 = 0.061 leaves
            // 0.939, and q is about 0.37.
            float q = 1.0f - std::fabs(static_cast<float>(Lc) * kInv65535 * (g - 1.0f));
            q = q * q;
            q = q * q;
            q = q * q;
            q = q * q;
            // With protect = 0 the guard is off and u = 1; with protect = 1, u = q. In the example
            // full protection reduces the gain from 1.4 to about 1.15.
            const float u = (1.0f - v->protect) + v->protect * q;
            // A dark pixel in bright surroundings can push the gain below zero; the limit turns
            // that into black instead of a negative channel value.
            const float F = std::max(0.0f, 1.0f - u + u * g);
            // One factor for all three channels keeps their ratios, apart from truncation and
            // channels that reach 65535.
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<unsigned short>(
                    std::min(65535, static_cast<int>(static_cast<float>(px[c]) * F)));
        }
}

// PSF rows in packs; each slice covers its first and last row.
void RunPsfRows(int R)
{
    // With more threads than rows there is one pack, and some slices come out empty and are
    // skipped below.
    const int n = MP::FilterThreads();
    const int rows = 2 * R + 1;
    const int packs = std::max(1, rows / n);
    int start = -R;
    for (int l = 0; l < packs; ++l)
    {
        const float base = static_cast<float>(l) / static_cast<float>(packs) * static_cast<float>(rows);
        for (int m = 1; m <= n; ++m)
        {
            // Inclusive last row, while start carries on from the previous slice, so no row is
            // skipped or done twice. For R = 10 and 8 threads there are 21 rows in 2 packs: the
            // first slice covers -10..-9, the second only -8, and the last ends at 10.
            const int end =
                std::min(R, -R + static_cast<int>(static_cast<float>(m) * static_cast<float>(rows) /
                                                      static_cast<float>(n * packs) +
                                                  base));
            if (end < start)
                continue;
            TaskParams.y_start = start;
            TaskParams.y_end = end;
            C_AddTask(MP_Task_calcPixelCreatePSF, TaskParams);
            start = end + 1;
        }
        C_WaitTasks();
    }
}

// Normalise, raise to gamma, threshold to the coverage phi, and make the integer PSF and its rows.
void ShapePsf(int R, float gamma, float phi)
{
    // Works in place on the raw values of RunPsfRows, so all its rows must be finished. Only the
    // (2R + 1) square around the centre is touched; cells outside it may be left from a larger
    // level and are not read.
    Vars& v = TaskParamsV;
    const int side = 2 * R + 1;
    const float cells = static_cast<float>(side) * static_cast<float>(side);
    float vmin = 0.0f, vmax = 0.0f;
    bool anyPositive = false;
    for (int dy = -R; dy <= R; ++dy)
        for (int dx = -R; dx <= R; ++dx)
        {
            const float x = v.psf[(dy + kPsfRadius) * kPsfSide + dx + kPsfRadius];
            if (x > 0.0f && (!anyPositive || x < vmin))
            {
                vmin = x;
                anyPositive = true;
            }
            vmax = std::max(vmax, x);
        }
    // With vmax still 0 the span falls back to 1, and every value normalises to 0.
    if (!anyPositive)
        vmin = 1.0f;
    // When all values are equal the span is 0; dividing by 1 instead makes every weight 0, and the
    // sharpening task then leaves the pixels alone.
    float span = vmax - vmin;
    if (!(span > 0.0f))
        span = 1.0f;
    for (int dy = -R; dy <= R; ++dy)
        for (int dx = -R; dx <= R; ++dx)
        {
            float& x = v.psf[(dy + kPsfRadius) * kPsfSide + dx + kPsfRadius];
            // A raw value of 0 lies below the smallest positive one: its power would be NaN.
            x = std::pow(std::max(0.0f, (x - vmin) / span), gamma);
        }
    // Lowers the threshold by 5 % per step until at least the share phi of the square reaches it.
    // For R = 10 and phi = 0.05 that means 23 of 441 cells. The step limit ends the search when
    // too many cells are 0 to ever reach phi.
    float theta = 1.0f;
    for (int j = 1; j <= 200; ++j)
    {
        theta *= 0.95f;
        int above = 0;
        for (int dy = -R; dy <= R; ++dy)
            for (int dx = -R; dx <= R; ++dx)
                above += v.psf[(dy + kPsfRadius) * kPsfSide + dx + kPsfRadius] >= theta ? 1 : 0;
        if (static_cast<float>(above) / cells >= phi)
            break;
    }
    for (int dy = -R; dy <= R; ++dy)
    {
        // Starts inverted so that a row without weights stays empty. For R = 0 both are 0, and the
        // row is visited with a weight of 0, which adds nothing.
        int lo = R, hi = -R;
        for (int dx = -R; dx <= R; ++dx)
        {
            const int i = (dy + kPsfRadius) * kPsfSide + dx + kPsfRadius;
            if (v.psf[i] < theta)
                v.psf[i] = 0.0f;
            // Truncation drops values below 1/255 even if they passed the threshold, so the row
            // limits are taken from the integer weights.
            v.weights[i] = static_cast<int>(255.0f * v.psf[i]);
            if (v.weights[i] > 0)
            {
                lo = std::min(lo, dx);
                hi = std::max(hi, dx);
            }
        }
        v.lo[dy + kPsfRadius] = lo;
        v.hi[dy + kPsfRadius] = hi;
    }
}

// The sharpening pass in packs of interleaved columns, with the level's share of the progress.
void RunSharpenPacks(int level, int levels)
{
    const int n = MP::FilterThreads();
    const int h = TaskParamsV.height;
    // More packs mean more frequent progress messages. For 4000 rows and 8 threads, 4000 / 512
    // truncates to 7, giving 14 packs.
    const int packs = std::max(1, 2 * static_cast<int>(static_cast<float>(h) / static_cast<float>(n * 64)));
    const MP::FilterProgress progress = MP::CurrentProgress();
    for (int m = 1; m <= packs; ++m)
    {
        // The same expression as the end of the previous pack, so neighbouring packs meet without
        // a gap or overlap.
        const int first = std::min(h, static_cast<int>(static_cast<float>(m - 1) / static_cast<float>(packs) *
                                                       static_cast<float>(h)));
        const int end = std::min(
            h, static_cast<int>(static_cast<float>(m) / static_cast<float>(packs) * static_cast<float>(h)));
        if (end > first)
        {
            for (int r = 0; r < n; ++r)
            {
                TaskParams.y_start = first;
                TaskParams.y_end = end;
                TaskParams.slice_index = r;
                TaskParams.slice_count = n;
                C_AddTask(MP_Task_calcPixelKernelSharpen_reduced, TaskParams);
            }
        }
        C_WaitTasks();
        // Each level gets an equal share of the progress: halfway through level 2 of 4 reports (1
        // + 0.5) / 4 = 0.375 of delta.
        C_AddMessage(progress.category, progress.start + (static_cast<float>(level - 1) +
                                                          static_cast<float>(end) / static_cast<float>(h)) /
                                                             static_cast<float>(levels) * progress.delta);
    }
}
} // namespace

namespace MP
{
// Multiplies the radius by rho until it drops below 1.4 and records each change of its whole part.
// From f1 = 10 and rho = 0.5 the radii are 10, 5 and 2; 1.25 ends the loop. The first radius is
// recorded whatever its size, so a positive maxLevels yields at least one level.
int KernelSharpenLevels(float f1, float rho, int width, int height, int* radii, int maxLevels)
{
    // Keeps the PSF to a quarter of the shorter side. Repeats are detected before this limit, so a
    // small image can get several levels of the same radius; a side under 4 gives radius 0.
    const int cap = std::min(width / 4, height / 4);
    int count = 0;
    int previous = 0;
    float f = f1;
    for (int k = 0; k < kMaxLevels; ++k)
    {
        if (k > 0)
        {
            f *= rho;
            if (!(f >= 1.4f))
                break;
        }
        const int whole = static_cast<int>(f);
        if (k == 0 || whole != previous)
        {
            if (count < maxLevels)
                radii[count] = std::min(std::max(1, whole), cap);
            ++count;
        }
        previous = whole;
    }
    return std::min(count, maxLevels);
}
} // namespace MP

// Expects interleaved pixels of three 16-bit channels. dst is written only once the levels are
// done, so it may be the same buffer as src.
int MP_calcPixelKernelSharpen(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                              unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    // Too thin for an edge plane or a sample grid: the image stays as it is.
    if (w < 2 || h < 2)
    {
        if (dst != src)
            std::memcpy(dst, src, pixels * 6);
        return 0;
    }
    const float p0 = MP::SliderRow(params, 0), p1 = MP::SliderRow(params, 1);
    const float f1 = 1.0f + 49.0f * p0 * MP::Slider(params->previewscalingfactor);
    // The same slider sets the plane mix and the PSF contrast: p1 = 0 gives an exponent of 3, p1 =
    // 1 gives 1.5.
    const float gamma = 1.0f + (1.0f + (1.0f - p1) * 3.0f) * 0.5f;
    const float rho = 0.6f * MP::SliderRow(params, 3) + 0.2f;
    const float p4 = MP::SliderRow(params, 4);
    const float phi = 0.2f * p4 * p4 + 0.05f;

    // Each allocation is tried only if the one before succeeded, so testing the last pointer
    // covers them all, and the frees on failure may receive null.
    unsigned short* L = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 2));
    unsigned short* E = L ? static_cast<unsigned short*>(MP::FilterMalloc(pixels * 2)) : nullptr;
    unsigned short* colmap = E ? MP::AllocColmap(w, h) : nullptr;
    unsigned short* work = colmap ? static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6)) : nullptr;
    unsigned short* out = work ? static_cast<unsigned short*>(MP::FilterScratch(pixels * 6)) : nullptr;
    // Driver tables: at most 50 each way whatever the rows ask.
    float* psf = out ? static_cast<float*>(std::calloc(kPsfSide * kPsfSide, sizeof(float))) : nullptr;
    int* weights = psf ? static_cast<int*>(std::calloc(kPsfSide * kPsfSide, sizeof(int))) : nullptr;
    if (!weights)
    {
        std::free(L);
        std::free(E);
        std::free(colmap);
        std::free(work);
        std::free(psf);
        return -1;
    }
    int radii[kMaxLevels];
    const int levels = MP::KernelSharpenLevels(f1, rho, w, h, radii, kMaxLevels);

    Vars& v = TaskParamsV;
    std::memset(&v, 0, sizeof(v));
    v.width = w;
    v.height = h;
    v.d = p1;
    // Dividing by the level count keeps the overall strength similar however many radii are used;
    // levels is at least 1 here.
    v.Y = 15.0f * MP::SliderRow(params, 2) / static_cast<float>(levels);
    v.protect = MP::SliderRow(params, 5);
    v.edge = MP::SliderRow(params, 6);
    v.q14 = MP::QWeights(params, 16384.0f);
    v.L = L;
    v.E = E;
    v.psf = psf;
    v.weights = weights;
    TaskParams.ptr_c = params;
    TaskParams.vars = &v;
    MP::RunLutSlices(MP_TaskPre4_calcPixelKernelSharpen, TaskParams);

    for (int k = 1; k <= levels; ++k)
    {
        // The previous result must be saved before the colour map is filled and the output block
        // is requested again, as both may reuse that block.
        if (k > 1)
            std::memcpy(work, out, pixels * 6);
        v.in = k == 1 ? src : work;
        const bool useMap =
            MP::FillColmapIfMode(const_cast<unsigned short*>(v.in), colmap, w, h,
                                 static_cast<int>(srcPixelBytes), static_cast<int>(dstPixelBytes), p0);
        v.colmap = useMap ? colmap : nullptr;
        // The colour map may have borrowed the engine block; it only grows, so ask for it again.
        out = static_cast<unsigned short*>(MP_UpdateBuffer(pixels * 6));
        v.out = out;
        const int R = std::clamp(radii[k - 1], 0, kPsfRadius);
        v.R = R;
        // Coarser steps on larger images bound the cost of the PSF: a shorter side of 800 gives a
        // step of 15.
        v.e = std::max(1, std::min(w, h) / 53);
        // Half the extent left for grid points once R + 1 is kept free on each side. When
        // negative, no grid point fits in that direction and the count is 0.
        const int hx = w / 2 - R - 1, hy = h / 2 - R - 1;
        v.nx = hx < 0 ? 0 : (2 * hx) / v.e + 1;
        v.ny = hy < 0 ? 0 : (2 * hy) / v.e + 1;
        // The order matters: edges need the whole luminance plane, the PSF needs both planes, and
        // sharpening needs the shaped weights.
        MP::RunOnePack(MP_TaskPre2_calcPixelKernelSharpen, TaskParams, h);
        MP::RunOnePack(MP_TaskPre3_calcPixelKernelSharpen, TaskParams, h);
        RunPsfRows(R);
        ShapePsf(R, gamma, phi);
        RunSharpenPacks(k, levels);
    }
    // Rows of dropped tasks hold another operation's data: a cancelled run leaves dest as it was.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, out, pixels * 6);
    // The output block is not freed here because it belongs to the engine, not to this function.
    std::free(L);
    std::free(E);
    std::free(colmap);
    std::free(work);
    std::free(psf);
    std::free(weights);
    // A cancelled run also returns 0; only a failed allocation returns -1.
    return 0;
}
