// Monochrome conversion and white correction: grey with a weight per hue sector, black and white by a
// threshold from the luminance histogram of each pixel's window, and the white and black cast and
// brightness correction by curves that follow the image's median luminance.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "filters/exposure/MP_filter_mono.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"

namespace
{
using MP::kInv65535;

// The drivers in this file share this record and TaskParamsV, and the tasks reach their input
// through them, so two of these filters must not run at the same time.
TaskFuncParams TaskParams;

// One record serves both task-based filters. A field marked with a filter's name is set by that
// filter's driver and keeps its old value in a run of the other, so a task may read just the
// fields its own driver sets.
struct Vars
{
    int width;
    int height;
    float lumr, lumg, lumb;
    float weights[6]; // Greyscale: red, yellow, green, cyan, blue, violet
    int radius, step; // BlackWhite window
    float white;      // BlackWhite white point
    const float* maskRow;
    const int* wrap; // panorama column map, null outside panorama mode
    unsigned short* src;
    unsigned short* dst;
    unsigned short* plane; // BlackWhite 8-bit luminance
};
Vars TaskParamsV;

// Sets what both drivers have in common. The filter's own fields must be filled in as well before
// the first task is submitted.
void Bind(MP_Params* params, unsigned width, unsigned height, unsigned short* src, unsigned short* dst)
{
    TaskParamsV.width = static_cast<int>(width);
    TaskParamsV.height = static_cast<int>(height);
    TaskParamsV.lumr = params->lumr;
    TaskParamsV.lumg = params->lumg;
    TaskParamsV.lumb = params->lumb;
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
}

// ---- Greyscale ------------------------------------------------------------------------------------

void MP_Task_calcPixelGreyscaleReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float r = v->weights[0], yw = v->weights[1], g = v->weights[2], c = v->weights[3],
                b = v->weights[4], m = v->weights[5];
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
        const unsigned short* s = v->src + row;
        unsigned short* d = v->dst + row;
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            const float R = s[0], G = s[1], B = s[2];
            const float mx = std::max(R, std::max(G, B));
            // Black has no hue, and mx divides below, so it is written out here.
            if (mx <= 0.0f)
            {
                d[0] = d[1] = d[2] = 0;
                continue;
            }
            float C = mx - std::min(R, std::min(G, B));
            if (!(C > 0.0f))
                C = 0.001f;
            const float S = C / mx;
            float D;
            // D is the hue in sixths of a circle, counted from the largest channel: -1..1 around
            // red, 1..3 around green, 3..5 around blue. R = 1000, G = 500, B = 0 gives C = 1000, D
            // = 0.5 and H = 30.
            if (R == mx)
                D = (G - B) / C;
            else if (G == mx)
                D = (B - R) / C + 2.0f;
            else
                D = (R - G) / C + 4.0f;
            float H = 60.0f * D;
            // Reds with more blue than green come out negative; -30 becomes 330, which falls in
            // the last sector, between weights 5 and 0.
            if (H < 0.0f)
                H += 360.0f;
            float W;
            // Linear blend of the two weights that bound the 60 degree sector, still scaled by 60.
            // At H = 30 it is 30 * r + 30 * yw, and the 0.016666668 below turns that into their
            // mean.
            if (H < 60.0f)
                W = (60.0f - H) * r + H * yw;
            else if (H < 120.0f)
                W = (120.0f - H) * yw + (H - 60.0f) * g;
            else if (H < 180.0f)
                W = (180.0f - H) * g + (H - 120.0f) * c;
            else if (H < 240.0f)
                W = (240.0f - H) * c + (H - 180.0f) * b;
            else if (H < 300.0f)
                W = (300.0f - H) * b + (H - 240.0f) * m;
            else
                W = (360.0f - H) * m + (H - 300.0f) * r;
            // Saturation decides how far the hue weight counts: at S = 0 the factor is 1 and the
            // plain channel mean stays, at S = 1 it is the hue weight alone. With all weights at 1
            // the factor is 1 for any S.
            const float grey = (W * S * 0.016666668f + (1.0f - S)) * ((R + G + B) * 0.3333f);
            unsigned short out;
            // Written as a negated test so that a NaN also ends at 0. Both limits are applied
            // before the integer casts, which are defined only for values in range.
            if (!(grey >= 0.0f))
                out = 0;
            else if (grey > 65535.0f)
                out = 65535;
            else
                out = static_cast<unsigned short>(static_cast<int>(grey));
            d[0] = d[1] = d[2] = out;
        }
    }
}

// ---- BlackWhite -----------------------------------------------------------------------------------

void MP_TaskPre2_calcPixelBlackWhite(TaskFuncParams tp)
{
    // The weights are scaled by 16384, so >> 14 returns to the 16-bit range and >> 8 leaves the
    // top byte: a grey of 32768 becomes 128 when the weights sum to 16384. The 0xff mask keeps
    // each value a valid index into the 256-bin histogram.
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const MP::LumWeights w = MP::QWeights(static_cast<const MP_Params*>(tp.ptr_c), 16384.0f);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width);
        const unsigned short* s = v->src + row * 3;
        unsigned short* out = v->plane + row;
        for (int x = 0; x < v->width; ++x, s += 3)
            out[x] = static_cast<unsigned short>(((s[0] * w.r + s[1] * w.g + s[2] * w.b) >> 14) >> 8 & 0xff);
    }
}

// The y range is a range of table indexes here, not of image rows.
void MP_TaskPre1_calcPixelBlackWhite(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, v->maskRow);
}

// Builds a fresh histogram for each pixel, derives the local threshold from it and pushes the
// pixel towards black or white by the mask. Windows reach into rows of other packs, so the whole
// plane has to be finished first; the source is read only at the pixel being written.
void MP_Task_calcPixelBlackWhiteReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const MP_Params* params = static_cast<const MP_Params*>(tp.ptr_c);
    const int w = v->width, h = v->height, r = v->radius, st = v->step;
    const unsigned short* plane = v->plane;
    int hist[256];
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        int top, bottom;
        // top and bottom are offsets from y. They index the plane without a further test, so y +
        // top and y + bottom must lie inside the image.
        MP::WindowRowsAt(y, h, r, st, v->wrap != nullptr, &top, &bottom);
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
        const unsigned short* s = v->src + row;
        unsigned short* d = v->dst + row;
        for (int x = 0; x < w; ++x, s += 3, d += 3)
        {
            std::memset(hist, 0, sizeof(hist));
            int n = 0;
            for (int dy = top; dy <= bottom; dy += st)
            {
                // The half width depends on dy, so the window need not be a rectangle.
                const int hw = MP::WindowHalfWidth(params, dy);
                const unsigned short* prow = plane + static_cast<size_t>(y + dy) * static_cast<size_t>(w);
                if (v->wrap)
                {
                    // x + dx runs from -hw to w - 1 + hw, so the map must be readable at negative
                    // indexes and at least hw columns past either edge.
                    for (int dx = -hw; dx <= hw; dx += st)
                    {
                        ++hist[prow[v->wrap[x + dx]]];
                        ++n;
                    }
                }
                else
                {
                    // Skips the columns left of the image in whole steps, so the sampling grid
                    // stays in phase with the unclipped window. With x = 2, hw = 7 and st = 3,
                    // left goes from -7 to -1 and the first column read is 1.
                    int left = -hw;
                    if (x + left < 0)
                        left += ((-(x + left)) + st - 1) / st * st;
                    const int right = std::min(hw, w - 1 - x);
                    for (int dx = left; dx <= right; dx += st)
                    {
                        ++hist[prow[x + dx]];
                        ++n;
                    }
                }
            }
            // The white point counts samples; past n every bin is added anyway.
            const float wf = static_cast<float>(n) * v->white;
            // The limits keep the float-to-int conversion in range. At -1 the very first bin
            // already passes the test below, so T is 1/256; at n no sum can pass it, so T is 1.
            const int wcount = wf >= static_cast<float>(n) ? n : (wf > -1.0f ? static_cast<int>(wf) : -1);
            int added = 0, sum = 0;
            // added ends one past the bin that tips the sum, so T is that bin's upper edge. With n
            // = 100, white = 0.5, 30 samples in bin 40 and 40 in bin 120, the sum passes 50 at bin
            // 120, added is 121 and T about 0.473.
            while (added < 256)
            {
                sum += hist[added++];
                if (sum > wcount)
                    break;
            }
            const float T = static_cast<float>(added) / 256.0f;
            const float cr = s[0] * kInv65535, cg = s[1] * kInv65535, cb = s[2] * kInv65535;
            const float L = v->lumr * cr + v->lumg * cg + v->lumb * cb;
            const float k = MP_temp2_table[static_cast<int>(L * 65535.0f) & 0xffff];
            // k is the share of the effect and u the white part of it. At k = 1 the result is pure
            // black or white, at 0 the colour is unchanged; at 0.25 a channel becomes 0.75 * c
            // below T and 0.75 * c + 0.25 from T upwards.
            const float u = L < T ? 0.0f : k;
            d[0] = MP::ToSample(cr * (1.0f - k) + u);
            d[1] = MP::ToSample(cg * (1.0f - k) + u);
            d[2] = MP::ToSample(cb * (1.0f - k) + u);
        }
    }
}
} // namespace

namespace MP
{
// The histogram is static, which keeps its 16384 counters off the stack and means that two calls
// must not overlap.
int BWcorrectionMedianBin(const unsigned short* src, int width, int height, const MP_Params* params)
{
    static int H[16384];
    std::memset(H, 0, sizeof(H));
    const LumWeights w = QWeights(params, 16383.0f);
    int N = 0;
    for (int y = 0; y < height; y += 3)
        for (int x = 0; x < width; x += 3)
        {
            const unsigned short* p = src + (static_cast<size_t>(y) * width + x) * 3;
            // Scaling by 16383 and shifting by 16 maps 16-bit luminance to 14 bits: white gives
            // 16382 when the weights sum to 16383. The clamp covers weights that sum to less than
            // 0 or more than that.
            const int bin = (p[0] * w.r + p[1] * w.g + p[2] * w.b) >> 16;
            ++H[std::clamp(bin, 0, 16383)];
            ++N;
        }
    int cum = 0;
    for (int j = 0; j < 16384; ++j)
    {
        cum += H[j];
        // With fewer than two samples N / 2 is 0 and bin 0 is returned at once.
        if (cum >= N / 2)
            return j;
    }
    // cum ends at N, which is at least N / 2, so the loop has returned before this point.
    return 16383;
}

// Writes six x, y pairs into row[0..11], with the ends fixed at (0, 0) and (1, 1). White steps
// move the highlights most, black steps the shadows, and o shifts the inner points along x; they
// stay in rising order for o in -1..1. White with o = 0 and value = 0.5 gives (0.2, 0.21), (0.5,
// 0.525), (0.65, 0.7), (0.8, 0.875).
void BWcorrectionCurve(float o, bool white, float value, float* row)
{
    float xs[4], ks[4];
    if (white)
    {
        const float x[4] = {0.2f + 0.05f * o, 0.5f + 0.12f * o, 0.65f + 0.09f * o, 0.8f + 0.04f * o};
        const float k[4] = {0.02f, 0.05f, 0.1f, 0.15f};
        std::memcpy(xs, x, sizeof(xs));
        std::memcpy(ks, k, sizeof(ks));
    }
    else
    {
        const float x[4] = {0.2f - 0.04f * o, 0.35f - 0.09f * o, 0.5f - 0.12f * o, 0.8f - 0.05f * o};
        const float k[4] = {0.15f, 0.1f, 0.05f, 0.02f};
        std::memcpy(xs, x, sizeof(xs));
        std::memcpy(ks, k, sizeof(ks));
    }
    row[0] = 0.0f;
    row[1] = 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        row[2 + 2 * i] = xs[i];
        row[3 + 2 * i] = xs[i] + ks[i] * value;
    }
    row[10] = 1.0f;
    row[11] = 1.0f;
}
} // namespace MP

int MP_calcPixelGreyscale(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                          unsigned, MP_Params* params)
{
    Bind(params, width, height, src, dst);
    // A slider at 0.5 gives weight 1, which is neutral; the range 0..1 maps to 0..2.
    for (int i = 0; i < 6; ++i)
        TaskParamsV.weights[i] = 2.0f * params->p[i][0];
    MP::RunPacks(MP_Task_calcPixelGreyscaleReduced, TaskParams, static_cast<int>(height), 4);
    return 0;
}

int MP_calcPixelBlackWhite(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                           unsigned, unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const MP::FilterRadius radius = MP::RadiusFromSlider(params, 500.0f);
    unsigned short* plane =
        static_cast<unsigned short*>(MP::FilterScratch(static_cast<uint64_t>(width) * height * 4));
    if (!plane)
        return -1;
    MP::WrapTable wrap;
    const bool pano = MP::KernelPanorama();
    // The reach of 500 matches the scale given to RadiusFromSlider, because the main task looks up
    // columns that far outside the image.
    if (pano && !MP::BuildWrapTable(&wrap, w, 500))
        return -1;
    Bind(params, width, height, src, dst);
    TaskParamsV.plane = plane;
    TaskParamsV.radius = radius.r;
    TaskParamsV.step = radius.step;
    TaskParamsV.white = params->p[1][0];
    TaskParamsV.maskRow = params->p[2];
    // Assigned on every run, null included, since the main task chooses its column loop by this
    // pointer and the record outlives the run.
    TaskParamsV.wrap = pano ? wrap.at : nullptr;
    MP::RunOnePack(MP_TaskPre2_calcPixelBlackWhite, TaskParams, h);
    MP::RunLutSlices(MP_TaskPre1_calcPixelBlackWhite, TaskParams);
    // Must come after both passes above: it reads the finished plane and the finished mask table.
    // The wrap table may be freed only once these packs are done.
    MP::RunPacks(MP_Task_calcPixelBlackWhiteReduced, TaskParams, h, 4);
    if (pano)
        MP::FreeWrapTable(&wrap);
    return 0;
}

// Chains up to four curve kernels through a working image and copies the outcome to dst at the
// end. The curves are placed by the median of the source, measured once, so later steps do not
// shift it.
int MP_calcPixelBWcorrection(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                             unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const MP::FilterProgress progress = MP::CurrentProgress();
    const size_t bytes = static_cast<size_t>(width) * height * dstPixelBytes;
    unsigned short* result = static_cast<unsigned short*>(MP::FilterMalloc(bytes));
    if (!result)
    {
        C_AddMessage(progress.category, progress.start + progress.delta);
        return -1;
    }
    const int j = MP::BWcorrectionMedianBin(src, static_cast<int>(width), static_cast<int>(height), params);
    // Maps the bin to -1..1 around mid grey: 8192 gives 0, 4096 gives -0.5.
    const float o = (static_cast<float>(j) * 0.00006103515625f - 0.5f) * 2.0f;
    // A slider at 0.5 means no change. Casts run against the slider and brightness runs with it:
    // 0.75 gives -0.55 here but +0.55 for Wb and Bb.
    auto cast = [&](int row) { return ((1.0f - params->p[row][0]) * 2.0f - 1.0f) * 1.1f; };
    const float cW = cast(1), mW = cast(2), yW = cast(3);
    const float cB = cast(5), mB = cast(6), yB = cast(7);
    const float Wb = (2.0f * params->p[0][0] - 1.0f) * 1.1f;
    const float Bb = (2.0f * params->p[4][0] - 1.0f) * 1.1f;
    // A private copy, because each step overwrites the p rows while the caller's block must stay
    // as it is. The other fields go to the kernels unchanged.
    static MP_Params local;
    std::memcpy(&local, params, sizeof(MP_Params));

    // Also serves as a flag: while it equals src, no step has run.
    unsigned short* in = src;
    // The first step reads the source; a step that fails leaves its input in the result image, so a
    // failing first step copies the source there itself.
    auto step = [&](MP_KernelFunction* kernel)
    {
        // Only the first step sees the source's pixel size. Later ones work in place on the result
        // image, which has the destination's.
        const int rc = kernel(width, height, in, result, in == src ? srcPixelBytes : dstPixelBytes,
                              dstPixelBytes, &local);
        if (rc != 0 && in == src)
            std::memcpy(result, src, bytes);
        in = result;
    };
    auto castStep = [&](bool white, float c, float m, float y)
    {
        if (!(std::fabs(c) > 0.001f || std::fabs(m) > 0.001f || std::fabs(y) > 0.001f))
            return;
        // Wipes the previous step's curves, so the kernel sees only the rows written next.
        std::memset(local.p, 0, sizeof(local.p));
        // Each row takes the mean of two casts and leaves out the third. A cyan slider of 0.25
        // alone gives c = 0.55: rows 1 and 2 get 0.275, row 0 gets 0 and so a straight line.
        MP::BWcorrectionCurve(o, white, (m + y) / 2.0f, local.p[0]);
        MP::BWcorrectionCurve(o, white, (c + y) / 2.0f, local.p[1]);
        MP::BWcorrectionCurve(o, white, (c + m) / 2.0f, local.p[2]);
        step(MP_calcPixelColorGradation);
    };
    auto brightnessStep = [&](bool white, float value)
    {
        if (!(std::fabs(value) > 0.001f))
            return;
        std::memset(local.p, 0, sizeof(local.p));
        MP::BWcorrectionCurve(o, white, value, local.p[0]);
        step(MP_calcPixelGradationLagrange);
    };
    // The order counts, as each step works on the output of the one before: white cast, white
    // brightness, black cast, black brightness.
    castStep(true, cW, mW, yW);
    C_AddMessage(progress.category, 0.3f * progress.delta + progress.start);
    brightnessStep(true, Wb);
    C_AddMessage(progress.category, 0.5f * progress.delta + progress.start);
    castStep(false, cB, mB, yB);
    C_AddMessage(progress.category, 0.8f * progress.delta + progress.start);
    brightnessStep(false, Bb);
    C_AddMessage(progress.category, 0.9f * progress.delta + progress.start);

    // After a cancel the result image is incomplete: dest keeps its input.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
    {
        // No step ran, so the result image was never filled and the source is copied directly.
        // memmove allows src and dst to be the same image; the result image is a separate
        // allocation.
        if (in == src)
            std::memmove(dst, src, bytes);
        else
            std::memcpy(dst, result, bytes);
    }
    // A cancelled run also gets here, reports full progress and returns 0.
    C_AddMessage(progress.category, progress.start + progress.delta);
    std::free(result);
    return 0;
}
