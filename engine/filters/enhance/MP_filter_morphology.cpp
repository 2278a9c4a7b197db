// Erosion and dilation (each pixel becomes the weighted mean of the darker, or brighter, pixels of
// its 3 x 3 window, repeated one to ten times) and the Doppler echo (a window of radius 1 to 10 whose
// neighbours weigh by their luminance difference to the pixel). Square windows in steps of 1, rows
// clipped, columns clipped or wrapped in panorama mode; the mask curve blends with the pixel.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"

using MP::kInv65535;

namespace
{
// Shared by the three filters, which bind their settings to the static pair below, build a
// luminance plane and a mask table, and then run row tasks in small packs. Row tasks choose or
// weigh neighbours by the plane but average the colours of src, and write to a separate buffer.
// Erosion and dilation copy that buffer back and rebuild the plane before the next pass; the
// Doppler echo needs one pass and reads the source directly. One run must be done with the pair
// before the next binds it.
TaskFuncParams TaskParams;

// Offset (dx, dy) lies at (20 + dy) * 41 + 20 + dx, so the centre is entry 840. The row loops use
// the same layout.
constexpr int kSide = 41; // weight table side: radii up to 20

// The pointers are borrowed from the running filter, which waits for its tasks before it frees or
// leaves that memory.
struct Vars
{
    int width;
    int height;
    int radius;
    float sigma; // Doppler's Gaussian width
    float k;     // Doppler's Gaussian share
    float lumr, lumg, lumb;
    MP::LumWeights q14;
    unsigned short* src; // the image the step reads (M, or the source for Doppler)
    unsigned short* out; // U
    // One 16-bit luminance per pixel of src, so that testing a neighbour takes one read instead of
    // a weighted sum.
    unsigned short* plane;
    const float* weights; // Erode and Dilate: the driver's table
    const int* wrap;      // panorama column map, null outside panorama mode
};
Vars TaskParamsV;

// The plane matches src at the time of the call, so it has to be built again whenever the content
// of src changes.
void PlaneTask(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::LumPlaneRows(v->src, v->plane, v->width, tp.y_start, tp.y_end, v->q14, nullptr);
}

void MaskTask(TaskFuncParams tp)
{
    // The slice bounds count table entries here, not rows; p[2] holds the mask curve for the three
    // filters of this file.
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, static_cast<const MP_Params*>(tp.ptr_c)->p[2]);
}

// Columns of the window of x: [first, last] offsets inside the row (all of them when wrapping).
inline void ColumnRange(int x, int w, int r, bool wrap, int* first, int* last)
{
    *first = wrap ? -r : std::max(-r, -x);
    *last = wrap ? r : std::min(r, w - 1 - x);
}

// Averages the window's pixels whose plane value is strictly below P, or above it for Dilate; ties
// do not count. src and out must be separate buffers, because neighbouring rows are read by other
// tasks at the same time.
template <bool Dilate> void MorphRows(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width, h = v->height;
    const bool wrap = v->wrap != nullptr;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        // Rows outside the image are left out rather than repeated: at y = 0 the loop starts at dy
        // = 0, and the missing row adds no weight.
        const int top = std::max(-1, -y), bottom = std::min(1, h - 1 - y);
        for (int x = 0; x < w; ++x)
        {
            const size_t at = static_cast<size_t>(y) * w + x;
            const unsigned short* px = v->src + at * 3;
            const float L = v->lumr * px[0] + v->lumg * px[1] + v->lumb * px[2];
            const int P = static_cast<int>(L);
            int first, last;
            // Without wrapping, x = 0 gives offsets 0 to 1. With wrapping it gives -1 to 1, and
            // the column map is then read at index -1.
            ColumnRange(x, w, 1, wrap, &first, &last);
            float W = 0.0f, S[3] = {0.0f, 0.0f, 0.0f};
            for (int dy = top; dy <= bottom; ++dy)
            {
                const size_t row = static_cast<size_t>(y + dy) * w;
                // Points at the centre column of the weight row, so negative dx is a valid index:
                // dy = -1 starts at entry 799, and dx = -1 reads 798.
                const float* wrow = v->weights + (20 + dy) * kSide + 20;
                for (int dx = first; dx <= last; ++dx)
                {
                    const int col = wrap ? v->wrap[x + dx] : x + dx;
                    const int q = v->plane[row + col];
                    if (Dilate ? q > P : q < P)
                    {
                        const float wt = wrow[dx];
                        const unsigned short* n = v->src + (row + col) * 3;
                        W += wt;
                        S[0] += wt * n[0];
                        S[1] += wt * n[1];
                        S[2] += wt * n[2];
                    }
                }
            }
            unsigned short* o = v->out + at * 3;
            // No neighbour qualified, as at a local minimum under erosion: the pixel is copied,
            // which also avoids dividing by zero below.
            if (!(W > 0.0f))
            {
                o[0] = px[0], o[1] = px[1], o[2] = px[2];
                continue;
            }
            // Luminance weights that sum above 1 can put P beyond the table.
            const float a = MP_temp2_table[std::clamp(P, 0, 65535)];
            // Dividing by W makes the sum a mean, and any common factor in the weights cancels.
            // For darker values 100 at weight 0.607 and 200 at 0.368 the mean is about 137.8,
            // which a full mask stores as 137.
            const float share = a / W;
            // A mask value within 0..1 keeps the result between the pixel and the mean, both in
            // the 16-bit range, so no clamp is needed.
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<unsigned short>(static_cast<int>(px[c] * (1.0f - a) + S[c] * share));
        }
    }
}

// Averages the window with weights made of distance and luminance difference, so the neighbours
// that differ most from the pixel dominate the result.
void DopplerRows(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width, h = v->height;
    // The limit of 20 is what the weight table can hold: a larger radius would index outside its
    // 41 x 41 entries.
    const int r = std::clamp(v->radius, 0, 20);
    const bool wrap = v->wrap != nullptr;
    // Each task builds its own table on the stack, so the slices share no writable data apart from
    // the output.
    float table[kSide * kSide];
    const float sigma2 = v->sigma * v->sigma;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            table[(20 + dy) * kSide + 20 + dx] =
                (v->k * std::exp(-static_cast<float>(dx * dx + dy * dy) / sigma2) + (1.0f - v->k)) / 65535.0f;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const int top = std::max(-r, -y), bottom = std::min(r, h - 1 - y);
        for (int x = 0; x < w; ++x)
        {
            const size_t at = static_cast<size_t>(y) * w + x;
            const unsigned short* px = v->src + at * 3;
            const float c[3] = {px[0] * kInv65535, px[1] * kInv65535, px[2] * kInv65535};
            const int J = static_cast<int>((v->lumr * c[0] + v->lumg * c[1] + v->lumb * c[2]) * 65535.0f);
            int first, last;
            ColumnRange(x, w, r, wrap, &first, &last);
            float G = 0.0f, S[3] = {0.0f, 0.0f, 0.0f};
            for (int dy = top; dy <= bottom; ++dy)
            {
                const size_t row = static_cast<size_t>(y + dy) * w;
                const float* wrow = table + (20 + dy) * kSide + 20;
                for (int dx = first; dx <= last; ++dx)
                {
                    const int col = wrap ? v->wrap[x + dx] : x + dx;
                    const int q = v->plane[row + col];
                    // An equal luminance would give weight 0, so skipping it changes nothing and
                    // saves the work.
                    if (q == J)
                        continue;
                    // With J = 1000 and equal table weights, neighbours of 3000 and 1500 weigh
                    // 2000 to 500, so the first supplies 80 percent of the mean.
                    const float g = static_cast<float>(std::abs(q - J)) * wrow[dx];
                    const unsigned short* n = v->src + (row + col) * 3;
                    G += g;
                    S[0] += g * n[0];
                    S[1] += g * n[1];
                    S[2] += g * n[2];
                }
            }
            // Starts as the pixel itself, which stands when no neighbour differs in luminance and
            // G stays 0.
            float m[3] = {c[0], c[1], c[2]};
            if (G > 0.0f)
            {
                // One factor does two jobs: it divides by the weight sum and brings the 16-bit
                // colour sums to 0..1, the scale of c.
                const float norm = kInv65535 / G;
                for (int ch = 0; ch < 3; ++ch)
                    m[ch] = S[ch] * norm;
            }
            const float a = MP_temp2_table[J & 0xFFFF];
            unsigned short* o = v->out + at * 3;
            for (int ch = 0; ch < 3; ++ch)
                o[ch] = static_cast<unsigned short>(
                    static_cast<int>((c[ch] * (1.0f - a) + m[ch] * a) * 65535.0f));
        }
    }
}

// The numbers in the names do not give the run order. Erode and Dilate fill the mask table once
// and then run their second pre-step before every pass, whereas Doppler builds the plane first.
void MP_TaskPre1_calcPixelErode(TaskFuncParams tp)
{
    MaskTask(tp);
}
void MP_TaskPre2_calcPixelErode(TaskFuncParams tp)
{
    PlaneTask(tp);
}
// The false argument selects the darker neighbours; the Dilate task passes true for the brighter
// ones.
void MP_Task_calcPixelErodeReduced(TaskFuncParams tp)
{
    MorphRows<false>(tp);
}
void MP_TaskPre1_calcPixelDilate(TaskFuncParams tp)
{
    MaskTask(tp);
}
void MP_TaskPre2_calcPixelDilate(TaskFuncParams tp)
{
    PlaneTask(tp);
}
void MP_Task_calcPixelDilateReduced(TaskFuncParams tp)
{
    MorphRows<true>(tp);
}
void MP_TaskPre1_calcPixelDoppler(TaskFuncParams tp)
{
    MaskTask(tp);
}
void MP_TaskPre2_calcPixelDoppler(TaskFuncParams tp)
{
    PlaneTask(tp);
}
void MP_Task_calcPixelDopplerReduced(TaskFuncParams tp)
{
    DopplerRows(tp);
}

// The step in packs of about 16 rows a slice; a progress post after pack j when j % interval == 0
// (interval 0: none).
void RunSmallPacks(TaskFunc func, int h, int interval)
{
    const int n = MP::FilterThreads();
    // With h = 1000 and 8 threads, 1000 / 128 is cut to 7 packs, or 56 slices of about 18 rows.
    // Images too low for one full pack still get one.
    const int packs = std::max(1, static_cast<int>(static_cast<float>(h) / static_cast<float>(n * 16)));
    const MP::FilterProgress progress = MP::CurrentProgress();
    int start = 0;
    for (int j = 0; j < packs; ++j)
    {
        for (int k = 1; k <= n; ++k)
        {
            const int end = MP::PackSliceEnd(j, packs, k, n, h);
            // A low image can have fewer rows than slices. An empty slice is skipped and start
            // stays put, so the following slice continues without a gap or an overlap.
            if (end <= start)
                continue;
            TaskParams.y_start = start;
            TaskParams.y_end = end;
            C_AddTask(func, TaskParams);
            start = end;
        }
        // Ends the pack before progress is posted, so start counts finished rows. After the last
        // pack it also lets the caller read the output or free the buffers.
        C_WaitTasks();
        if (interval > 0 && h > 0 && j % interval == 0)
            C_AddMessage(progress.category,
                         progress.start + static_cast<float>(start) / static_cast<float>(h) * progress.delta);
    }
}

// Window size from the "Qualität" slider: 1..10.
int QualityCount(const MP_Params* params)
{
    // 0 gives 1, 0.5 gives 5 (5.51 cut down) and 1 gives 10. The extra 0.01 absorbs rounding just
    // below a whole number. The result is the pass count for erosion and dilation, and the radius
    // for Doppler.
    return std::clamp(static_cast<int>(MP::SliderRow(params, 0) * 9.0f + 1.01f), 1, 10);
}

// Must run before a filter sets its own fields, since it clears the whole struct. That also drops
// pointers left by the previous run, such as the weight table on the stack of RunMorph.
void Bind(MP_Params* params, int width, int height)
{
    std::memset(&TaskParamsV, 0, sizeof(TaskParamsV));
    TaskParamsV.width = width;
    TaskParamsV.height = height;
    TaskParamsV.lumr = params->lumr;
    TaskParamsV.lumg = params->lumg;
    TaskParamsV.lumb = params->lumb;
    TaskParamsV.q14 = MP::QWeights(params, 16384.0f);
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
}

// Slider 0 sets the passes, slider 1 the falloff of the weights. Returns -1 with dst untouched
// when memory runs out, otherwise 0, even after a cancel.
int RunMorph(bool dilate, unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
             MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    const int passes = QualityCount(params);
    // c runs from 0.5 to 1.48. The weight of a direct neighbour thus falls from 0.607 to 0.228,
    // that of a diagonal one from 0.368 to 0.052, so a higher slider favours the direct
    // neighbours.
    const float c = 0.98f * MP::SliderRow(params, 1) + 0.5f;
    float weights[kSide * kSide] = {};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            weights[(20 + dy) * kSide + 20 + dx] =
                std::exp(-static_cast<float>(dx * dx + dy * dy) * c) / 65535.0f;
    const bool pano = MP::KernelPanorama();
    // pixels * 2 bytes hold one 16-bit value per pixel, pixels * 6 hold three. An allocation is
    // tried when the one before it succeeded, and free accepts the null pointers left by a
    // failure. result is not freed here.
    unsigned short* plane = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 2));
    unsigned short* result = plane ? static_cast<unsigned short*>(MP::FilterScratch(pixels * 6)) : nullptr;
    unsigned short* work = result ? static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6)) : nullptr;
    MP::WrapTable wrap;
    if (!plane || !result || !work || (pano && !MP::BuildWrapTable(&wrap, w, 1)))
    {
        std::free(plane);
        std::free(work);
        return -1;
    }
    Bind(params, w, h);
    TaskParamsV.radius = 1;
    TaskParamsV.src = work;
    TaskParamsV.out = result;
    TaskParamsV.plane = plane;
    TaskParamsV.weights = weights;
    TaskParamsV.wrap = pano ? wrap.at : nullptr;
    MP::RunLutSlices(dilate ? MP_TaskPre1_calcPixelDilate : MP_TaskPre1_calcPixelErode, TaskParams);
    // The passes overwrite work, so they start from a copy and the source image stays unchanged.
    std::memcpy(work, src, pixels * 6);
    const MP::FilterProgress progress = MP::CurrentProgress();
    for (int i = 0; i < passes; ++i)
    {
        // Work holds new pixels in every pass, so the plane must follow it: an old plane would
        // pick neighbours by the luminance of the previous pass.
        MP::RunOnePack(dilate ? MP_TaskPre2_calcPixelDilate : MP_TaskPre2_calcPixelErode, TaskParams, h);
        RunSmallPacks(dilate ? MP_Task_calcPixelDilateReduced : MP_Task_calcPixelErodeReduced, h, 0);
        // The last pass needs no copy back, since dst is filled from result.
        if (i + 1 < passes)
            std::memcpy(work, result, pixels * 6);
        C_AddMessage(progress.category, progress.start + static_cast<float>(i + 1) /
                                                             static_cast<float>(passes) * progress.delta);
    }
    // Rows of dropped tasks hold another operation's data: a cancelled run leaves dest as it was.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, result, pixels * 6);
    if (pano)
        MP::FreeWrapTable(&wrap);
    std::free(plane);
    std::free(work);
    return 0;
}
} // namespace

int MP_calcPixelErode(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                      unsigned, MP_Params* params)
{
    return RunMorph(false, width, height, src, dst, params);
}

int MP_calcPixelDilate(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                       unsigned, MP_Params* params)
{
    return RunMorph(true, width, height, src, dst, params);
}

// Slider 0 gives the radius and slider 1 the shape of the weights. The tasks read src and write
// result, so dst may be the same buffer as src.
int MP_calcPixelDoppler(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                        unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    const int r = QualityCount(params);
    const float sharp = MP::SliderRow(params, 1);
    const bool pano = MP::KernelPanorama();
    unsigned short* plane = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 2));
    unsigned short* result = plane ? static_cast<unsigned short*>(MP::FilterScratch(pixels * 6)) : nullptr;
    MP::WrapTable wrap;
    // The columns reach r past either side, so the wrap table is built for r and not for 1 as in
    // RunMorph.
    if (!plane || !result || (pano && !MP::BuildWrapTable(&wrap, w, r)))
    {
        std::free(plane);
        return -1;
    }
    Bind(params, w, h);
    TaskParamsV.radius = r;
    // Between half the radius and the full radius: r = 4 gives 2 to 4. The constant half keeps
    // sigma above zero at slider 0, and DopplerRows divides by its square.
    TaskParamsV.sigma = static_cast<float>(r) * (0.5f * sharp + 0.5f);
    TaskParamsV.k = std::pow(sharp, 0.75f);
    TaskParamsV.src = src;
    TaskParamsV.out = result;
    TaskParamsV.plane = plane;
    TaskParamsV.wrap = pano ? wrap.at : nullptr;
    // The row tasks need the plane and the mask table complete. Neither depends on the other, so
    // these two steps may run in either order.
    MP::RunOnePack(MP_TaskPre2_calcPixelDoppler, TaskParams, h);
    MP::RunLutSlices(MP_TaskPre1_calcPixelDoppler, TaskParams);
    // Larger windows make a pack slower, 81 pixels at radius 4 against 441 at 10, so progress is
    // posted after every fourth pack instead of every eighth.
    RunSmallPacks(MP_Task_calcPixelDopplerReduced, h, r > 4 ? 4 : 8);
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, result, pixels * 6);
    if (pano)
        MP::FreeWrapTable(&wrap);
    std::free(plane);
    return 0;
}
