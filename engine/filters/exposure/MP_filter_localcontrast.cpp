// Local contrast, local contour and veiling glare: each pixel against the bilateral average of its
// row window, weighted by the Gaussian table and by a range weight that favours neighbours of similar
// luminance. The main passes run the border columns with clipping (or panorama wrapping) and the
// interior without any test.
#include "filters/exposure/MP_filter_localcontrast.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kernels/MP_dispatch.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"

using MP::kInv65535;
using MP::LocalContrastVars;

namespace
{
// All three filters share this block and the one below, along with the engine's tables: localexp
// for the spatial weights, MP_temp4_table for the range weights, MP_temp2_table for the mask and
// one curve table per filter that needs it. An entry point derives radius and strength, gets its
// buffers, calls FillVars and then RunPhases. Since the state is global, runs must not overlap.
TaskFuncParams TaskParams;
LocalContrastVars TaskParamsV;

// Used as a template argument, so the branches on it inside the pixel loops are settled at compile
// time.
enum Kind
{
    Contrast,
    Contour,
    Veiling
};

// The window of one task: the half-width of every row offset and the widest row within the radius.
struct RowWindow
{
    // Indexed by dy + 500 for offsets -500 .. 500, which matches the largest radius Derive asks
    // for.
    int half[1001];
    int widest;
};

// widest starts at WindowMax and is raised by the rows within r, so it is at least as wide as each
// row the main pass visits. The untested interior of MainRows depends on that. Rows beyond r are
// stored but do not widen it.
void LoadWindow(const MP_Params* params, int r, RowWindow* win)
{
    win->widest = MP::WindowMax(params);
    for (int dy = -500; dy <= 500; ++dy)
    {
        win->half[dy + 500] = MP::WindowHalfWidth(params, dy);
        if (dy >= -r && dy <= r)
            win->widest = std::max(win->widest, win->half[dy + 500]);
    }
}

// T is the total weight. S, the weighted luminance, is filled for Contrast and Contour; R, G and B
// are filled for Veiling.
struct Sums
{
    float S, T, R, G, B;
};

// Weighted sums over the window of (x, y), rows from the top offset, columns from the left offset.
// Clip raises the left offset in whole steps until it is inside the row and cuts the right one;
// Wrap maps the columns through the panorama table.
template <Kind K, bool Clip, bool Wrap>
inline Sums Accumulate(const LocalContrastVars* v, const RowWindow& win, int x, int y, int top, int bottom, int c)
{
    const int w = v->width;
    const int d = v->step;
    // Shifted so that range[U] is the entry for the difference U - c: equal luminance hits entry
    // 65536, and the extremes of -65535 and 65535 hit 1 and 131071.
    const float* range = MP_temp4_table + 65536 - c;
    Sums s{0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (int dy = top; dy <= bottom; dy += d)
    {
        const int h = win.half[dy + 500];
        int left = -h, right = h;
        if (Clip)
        {
            // Whole steps keep the sampled columns on the grid of the uncut window. For x = 3, h =
            // 10 and d = 4, left goes from -10 to -2, so sampling starts at column 1 and not at 0.
            if (x + left < 0)
                left += (-(x + left) + d - 1) / d * d;
            right = std::min(right, w - 1 - x);
        }
        const float* wrow = localexp + static_cast<size_t>(dy + 500) * MP_LOCALEXP_SIDE + 500;
        const size_t rowStart = static_cast<size_t>(y + dy) * static_cast<size_t>(w);
        const unsigned short* pr = v->plane + rowStart;
        const unsigned short* sp = v->src + rowStart * 3;
        // With d above 1 the centre column is hit only if h is a multiple of d: h = 10 and d = 4
        // visits -10, -6, -2, 2, 6, 10.
        for (int dx = left; dx <= right; dx += d)
        {
            const int col = Wrap ? v->wrap[x + dx] : x + dx;
            const int U = pr[col];
            // Spatial weight times range weight, which is what makes the average bilateral: across
            // a strong edge the second factor is small.
            const float wt = wrow[dx] * range[U];
            s.T += wt;
            if (K == Veiling)
            {
                const unsigned short* q = sp + static_cast<size_t>(col) * 3;
                s.R += q[0] * wt;
                s.G += q[1] * wt;
                s.B += q[2] * wt;
            }
            else
            {
                s.S += static_cast<float>(U) * wt;
            }
        }
    }
    return s;
}

// Gets the window average from Accumulate, derives a changed pixel from its distance to that
// average, and blends it with the source by the mask. Clip and Wrap must suit the column: with
// both off, the whole window has to lie inside the row.
template <Kind K, bool Clip, bool Wrap>
inline void Pixel(const LocalContrastVars* v, const RowWindow& win, int x, int y, int top, int bottom)
{
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(v->width) + static_cast<size_t>(x);
    const int c = v->plane[at];
    Sums s = Accumulate<K, Clip, Wrap>(v, win, x, y, top, bottom, c);
    const unsigned short* px = v->src + at * 3;
    // A coarse step on a thin image can miss every column of the window: the average is then the
    // pixel itself instead of 0 / 0.
    if (!(s.T > 0.0f))
        s = {static_cast<float>(c), 1.0f, static_cast<float>(px[0]), static_cast<float>(px[1]),
             static_cast<float>(px[2])};
    unsigned short* out = v->dst + at * 3;
    // Mask value for the centre's luminance, from the table LutTask fills: 0 keeps the source
    // pixel, 1 applies the full effect.
    const float m = MP_temp2_table[c];
    if (K == Contrast)
    {
        const float J = static_cast<float>(c);
        const float mu = s.S / s.T;
        // O grows with the distance to the average, and L moves J away from the average for a
        // positive strength, towards it for a negative one. With J = 20000, mu = 26554 and
        // strength 0.5, the table gives about 0.04, O is about 1304 and L about 18696.
        const int i = std::abs(static_cast<int>(J - mu));
        const float O = (v->strength * 65535.0f) * MP_temp3_table[i];
        const float L = mu > J ? J - O : J + O;
        // One gain for all three channels keeps their ratios. The 65.536, a thousandth of the
        // range, avoids a division by zero for a black pixel. In the example above, a full mask
        // gives g of about 0.93.
        float g = (1.0f - m) + L / (J + 65.536f) * m;
        // A large O can turn L negative; without this floor the cast to unsigned short below would
        // get a negative value.
        if (g < 0.0f)
            g = 0.0f;
        for (int ch = 0; ch < 3; ++ch)
        {
            const float val = static_cast<float>(px[ch]) * g;
            out[ch] = val > 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(val));
        }
    }
    else if (K == Contour)
    {
        // Signed distance of the centre from the average, as a fraction of full range.
        const float e = static_cast<float>(c) * kInv65535 + (-kInv65535 * s.S) / s.T;
        // Amounts to |e| * strength * 20, so both sides of an edge change in the same direction
        // and flat areas, with e = 0, stay as they are. For strength 0.3 and |e| = 0.05, q is 0.3,
        // and a channel at 0.5 becomes 0.5 + 0.3 * 0.25 = 0.575.
        const float q = 1.0f - (1.0f - std::fabs(e) * (v->strength * 20.0f));
        for (int ch = 0; ch < 3; ++ch)
        {
            const float xv = static_cast<float>(px[ch]) * kInv65535;
            const float yv = std::clamp(xv * q * xv + xv, 0.0f, 1.0f);
            out[ch] = static_cast<unsigned short>(static_cast<int>((xv * (1.0f - m) + yv * m) * 65535.0f));
        }
    }
    else
    {
        // T is above 0 here, thanks to the fallback at the top of the function.
        const float inv = 1.0f / s.T;
        const float mu[3] = {s.R * inv, s.G * inv, s.B * inv};
        const float st = v->strength;
        for (int ch = 0; ch < 3; ++ch)
        {
            const float val = static_cast<float>(px[ch]);
            // Each channel is pushed away from its own average. At strength 1 the table is a
            // square root: a channel at 30000 whose average lies 2621 lower, 0.04 of the range,
            // moves up by about 0.2 of the range to about 43100.
            const float Z = mu[ch] > val ? val - 65535.0f * MP_temp_table[static_cast<int>(mu[ch] - val)]
                                         : val + 65535.0f * MP_temp_table[static_cast<int>(val - mu[ch])];
            // Strength acts twice, in the table's exponent and as the mix between val and Z, so
            // strength 0 returns val.
            const float a = std::clamp(st * Z + (1.0f - st) * val, 0.0f, 65535.0f);
            out[ch] = static_cast<unsigned short>(static_cast<int>(val * (1.0f - m) + a * m));
        }
    }
}

// Rows of a main task. Split: border zones of the widest row at both edges with tests, the interior
// without; the zones overlap or cover the row on narrow images. Otherwise every pixel is tested.
template <Kind K, bool Split>
void MainRows(TaskFuncParams tp)
{
    const LocalContrastVars* v = static_cast<const LocalContrastVars*>(tp.vars);
    const MP_Params* params = static_cast<const MP_Params*>(tp.ptr_c);
    // Kept per thread to spare the stack, and reloaded by each task, so no window of an earlier
    // run survives.
    static thread_local RowWindow win;
    LoadWindow(params, v->radius, &win);
    const int w = v->width;
    const bool pano = v->wrap != nullptr;
    // For w = 1000 and widest = 100 the zones are 0 .. 99, 100 .. 898 and 899 .. 999. For w = 150
    // they are 0 .. 99 and 100 .. 149 with no interior. rightStart is never below leftEnd, so each
    // pixel is written once.
    const int leftEnd = Split ? std::min(win.widest, w) : w;
    const int rightStart = Split ? std::max(leftEnd, w - win.widest - 1) : w;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        int top, bottom;
        // Accumulate has no row test of its own, so the offsets from here must keep y + dy inside
        // the image, in panorama mode too.
        MP::WindowRowsAt(y, v->height, v->radius, v->step, pano, &top, &bottom);
        if (pano)
        {
            for (int x = 0; x < leftEnd; ++x)
                Pixel<K, false, true>(v, win, x, y, top, bottom);
            for (int x = leftEnd; x < rightStart; ++x)
                Pixel<K, false, false>(v, win, x, y, top, bottom);
            for (int x = rightStart; x < w; ++x)
                Pixel<K, false, true>(v, win, x, y, top, bottom);
        }
        else
        {
            for (int x = 0; x < leftEnd; ++x)
                Pixel<K, true, false>(v, win, x, y, top, bottom);
            for (int x = leftEnd; x < rightStart; ++x)
                Pixel<K, false, false>(v, win, x, y, top, bottom);
            for (int x = rightStart; x < w; ++x)
                Pixel<K, true, false>(v, win, x, y, top, bottom);
        }
    }
}

void PlaneRows(TaskFuncParams tp, bool colourMapMode)
{
    const LocalContrastVars* v = static_cast<const LocalContrastVars*>(tp.vars);
    const MP_Params* params = static_cast<const MP_Params*>(tp.ptr_c);
    // A null map makes the plane depend on the weights alone. That is the case for Contour and
    // Veiling, and for Contrast when the mode is off or the entry point passed no map.
    const unsigned short* colmap = colourMapMode && MP_UI_GetAdaptiveLumPerPixelMode() > 0 ? v->colmap : nullptr;
    MP::LumPlaneRows(v->src, v->plane, v->width, tp.y_start, tp.y_end, MP::QWeights(params, 16384.0f), colmap);
}

// The range counts rows of the weight table, not of the image; RunPhases passes the radius instead
// of the height.
void WeightTask(TaskFuncParams tp)
{
    const LocalContrastVars* v = static_cast<const LocalContrastVars*>(tp.vars);
    MP::WeightRows(tp.y_start, tp.y_end, v->radius, v->k, static_cast<const MP_Params*>(tp.ptr_c));
}

// The range runs over 16-bit values. Veiling reads the strength here, so FillVars must come before
// this phase.
template <Kind K>
void LutTask(TaskFuncParams tp)
{
    const LocalContrastVars* v = static_cast<const LocalContrastVars*>(tp.vars);
    const MP_Params* params = static_cast<const MP_Params*>(tp.ptr_c);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, params->p[2]);
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        // 100 for equal luminance, about 50 at a difference of 655 and 0.99 at full range. It is
        // stored on both sides of entry 65536, so the sign of the difference does not matter.
        const float range = 1.0f / (static_cast<float>(i) * kInv65535 + 0.01f);
        MP_temp4_table[65536 + i] = range;
        MP_temp4_table[65536 - i] = range;
        const float x = static_cast<float>(i) * kInv65535;
        // The exponent rises from 1 to 5 with the difference, which holds back small ones: 0.1
        // gives about 0.04, 0.5 gives 0.125 and 1 gives 1.
        if (K == Contrast)
            MP_temp3_table[i] = std::pow(x, 4.0f * static_cast<float>(i) * kInv65535 + 1.0f);
        else if (K == Veiling)
            MP_temp_table[i] = std::pow(x, 1.0f - 0.5f * v->strength);
    }
}
} // namespace

void MP_TaskPre2_calcPixelLocalContrast(TaskFuncParams tp)
{
    PlaneRows(tp, true);
}
void MP_TaskPre3_calcPixelLocalContrast(TaskFuncParams tp)
{
    WeightTask(tp);
}
void MP_TaskPre1_calcPixelLocalContrast(TaskFuncParams tp)
{
    LutTask<Contrast>(tp);
}
// Tests every column, not just the border zones. Clipping leaves a window that already fits in the
// row as it is, so outside panorama mode the pixels match those of the split version.
void MP_Task_calcPixelLocalContrastReduced(TaskFuncParams tp)
{
    MainRows<Contrast, false>(tp);
}
void MP_Task_calcPixelLocalContrastReduced_split(TaskFuncParams tp)
{
    MainRows<Contrast, true>(tp);
}

namespace
{
void MP_TaskPre2_calcPixelLocalContour(TaskFuncParams tp)
{
    PlaneRows(tp, false);
}
void MP_TaskPre3_calcPixelLocalContour(TaskFuncParams tp)
{
    WeightTask(tp);
}
void MP_TaskPre1_calcPixelLocalContour(TaskFuncParams tp)
{
    LutTask<Contour>(tp);
}
void MP_Task_calcPixelLocalContourReduced_split(TaskFuncParams tp)
{
    MainRows<Contour, true>(tp);
}

void MP_TaskPre2_calcPixelVeilingGlare(TaskFuncParams tp)
{
    PlaneRows(tp, false);
}
void MP_TaskPre3_calcPixelVeilingGlare(TaskFuncParams tp)
{
    WeightTask(tp);
}
void MP_TaskPre1_calcPixelVeilingGlare(TaskFuncParams tp)
{
    LutTask<Veiling>(tp);
}
void MP_Task_calcPixelVeilingGlareReduced_split(TaskFuncParams tp)
{
    MainRows<Veiling, true>(tp);
}

// Radius, step, scale and strength of a run; the wrap table in panorama mode, reaching the widest row.
struct Setup
{
    MP::FilterRadius radius;
    float k;
    bool pano;
    MP::WrapTable wrap;
};

// k is 65535 / (2 r^2), for example 3.27675 at r = 100, and needs a radius above 0. The wrap table
// stays empty here; BuildWrap fills it.
Setup Derive(MP_Params* params)
{
    Setup s{};
    s.radius = MP::RadiusFromSlider(params, 500.0f);
    const float r = static_cast<float>(s.radius.r);
    s.k = 65535.0f / (r * (2.0f * r));
    s.pano = MP::KernelPanorama();
    return s;
}

// Outside panorama mode there is nothing to build, and that counts as success. The margin takes
// the larger of the widest row and the radius, as a row of the window may reach further than the
// radius.
bool BuildWrap(Setup* s, MP_Params* params, int width)
{
    if (!s->pano)
        return true;
    RowWindow win;
    LoadWindow(params, s->radius.r, &win);
    return MP::BuildWrapTable(&s->wrap, width, std::max(win.widest, s->radius.r));
}

// Clears the block first, so no pointer of an earlier run remains. A step of at least 1 is
// required: the window loops advance by it and the clipping divides by it.
void FillVars(const Setup& s, int width, int height, float strength, unsigned short* src, unsigned short* out,
              unsigned short* plane, unsigned short* colmap, MP_Params* params)
{
    std::memset(&TaskParamsV, 0, sizeof(TaskParamsV));
    TaskParamsV.width = width;
    TaskParamsV.height = height;
    TaskParamsV.radius = s.radius.r;
    TaskParamsV.step = std::max(1, s.radius.step);
    TaskParamsV.k = s.k;
    TaskParamsV.strength = strength;
    TaskParamsV.src = src;
    TaskParamsV.dst = out;
    TaskParamsV.plane = plane;
    TaskParamsV.colmap = colmap;
    TaskParamsV.wrap = s.pano ? s.wrap.at : nullptr;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
}

// The main pass comes last because it reads the plane, the weights and the tables that the other
// three write.
void RunPhases(TaskFunc pre2, TaskFunc pre3, TaskFunc pre1, TaskFunc main, int height, int r)
{
    MP::RunOnePack(pre2, TaskParams, height);
    MP::RunWeightRows(pre3, TaskParams, r);
    MP::RunLutSlices(pre1, TaskParams);
    MP::RunPacks(main, TaskParams, height, 1);
}
} // namespace

int MP_calcPixelLocalContrast(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                              unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    Setup s = Derive(params);
    // Neutral at slider 0.25: 0 gives -1.25, which pulls pixels towards their average, and 1 gives
    // 3.75.
    const float strength = (MP::SliderRow(params, 1) - 0.25f) * 5.0f;
    const uint64_t planeBytes = static_cast<uint64_t>(width) * height * 2;
    unsigned short* plane = static_cast<unsigned short*>(MP::FilterScratch(planeBytes));
    unsigned short* colmap = MP::AllocColmap(w, h);
    // BuildWrap comes last in the test, so a failure leaves just the colour map to free. The plane
    // is engine scratch and is not freed here.
    if (!plane || !colmap || !BuildWrap(&s, params, w))
    {
        std::free(colmap);
        return -1;
    }
    // A mode without share bits leaves the map unwritten: start from zeros rather than heap garbage.
    if (MP_UI_GetAdaptiveLumPerPixelMode() > 0)
        std::memset(colmap, 0, static_cast<size_t>(width) * height * 6);
    const bool useMap = MP::FillColmapIfMode(src, colmap, w, h, static_cast<int>(srcPixelBytes),
                                             static_cast<int>(dstPixelBytes), MP::SliderRow(params, 0));
    // The colour map's blur may have taken the engine block; it only grows, so ask for it again.
    if (useMap)
        plane = static_cast<unsigned short*>(MP_UpdateBuffer(planeBytes));
    // The tasks keep using colmap through TaskParamsV, so it can be freed only after RunPhases.
    FillVars(s, w, h, strength, src, dst, plane, useMap ? colmap : nullptr, params);
    RunPhases(MP_TaskPre2_calcPixelLocalContrast, MP_TaskPre3_calcPixelLocalContrast,
              MP_TaskPre1_calcPixelLocalContrast, MP_Task_calcPixelLocalContrastReduced_split, h, s.radius.r);
    if (s.pano)
        MP::FreeWrapTable(&s.wrap);
    std::free(colmap);
    return 0;
}

int MP_calcPixelLocalContour(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                             unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    Setup s = Derive(params);
    // Slider 0.5 gives 0 and no change; below it q turns negative and darkens contours, above it
    // brightens them.
    const float strength = (MP::SliderRow(params, 1) - 0.5f) * 3.0f;
    unsigned short* plane =
        static_cast<unsigned short*>(MP::FilterScratch(static_cast<uint64_t>(width) * height * 2));
    if (!plane || !BuildWrap(&s, params, w))
        return -1;
    FillVars(s, w, h, strength, src, dst, plane, nullptr, params);
    RunPhases(MP_TaskPre2_calcPixelLocalContour, MP_TaskPre3_calcPixelLocalContour,
              MP_TaskPre1_calcPixelLocalContour, MP_Task_calcPixelLocalContourReduced_split, h, s.radius.r);
    if (s.pano)
        MP::FreeWrapTable(&s.wrap);
    return 0;
}

int MP_calcPixelVeilingGlare(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                             unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    Setup s = Derive(params);
    const float strength = MP::SliderRow(params, 1);
    const size_t pixels = static_cast<size_t>(width) * height;
    // The scratch block goes to the result, so the plane needs heap memory of its own, freed on
    // both exits.
    unsigned short* plane = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 2));
    unsigned short* result = plane ? static_cast<unsigned short*>(MP::FilterScratch(pixels * 6)) : nullptr;
    if (!plane || !result || !BuildWrap(&s, params, w))
    {
        std::free(plane);
        return -1;
    }
    // The main pass writes to result, not dst. Veiling averages the source colours of neighbours,
    // so writing in place would mix finished pixels into later averages if dst were the same
    // buffer as src.
    FillVars(s, w, h, strength, src, result, plane, nullptr, params);
    RunPhases(MP_TaskPre2_calcPixelVeilingGlare, MP_TaskPre3_calcPixelVeilingGlare,
              MP_TaskPre1_calcPixelVeilingGlare, MP_Task_calcPixelVeilingGlareReduced_split, h, s.radius.r);
    // Rows of dropped tasks hold another operation's data: a cancelled run leaves dest as it was.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, result, pixels * 6);
    if (s.pano)
        MP::FreeWrapTable(&s.wrap);
    std::free(plane);
    return 0;
}
