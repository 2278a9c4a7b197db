// Motion-blur reduction: every pixel is moved away from the mean of the image along a short segment in
// the drawn direction (a model of the linear blur) by a power-compressed difference, weighed by the
// strength and the mask curve. In panorama mode the segment wraps at the left and right edges.
#include "filters/enhance/MP_filter_dirsharpen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"

namespace
{
using MP::kInv65535;

// Every pixel is compared with the mean of samples taken along a line centred on it, and the
// difference decides how far the pixel is pushed away. Segment turns the drawn end points into
// sample count, spacing and weight; a table task then prepares the power curve and the mask, and
// the main task walks the line for each pixel. Results go to a scratch block, so sharpened pixels
// never enter the mean of later ones, and are copied to dst at the end. The parameters travel
// through the global TaskParamsV, so only one run may be active at a time.
TaskFuncParams TaskParams;

struct Vars
{
    int W, H;
    float t;
    float X1, Y1, X2, Y2;
    float lumr, lumg, lumb;
    float psf;
    const float* maskRow;
    const unsigned short* src;
    unsigned short* out;
};
Vars TaskParamsV;

// Derives the walk from the end points. The task calls it again with the stored coordinates, so
// both callers share one rule.
MP::DirSharpenLine Segment(int W, int H, float X1, float Y1, float X2, float Y2, float psf)
{
    MP::DirSharpenLine s{};
    s.X1 = X1;
    s.Y1 = Y1;
    s.X2 = X2;
    s.Y2 = Y2;
    s.dx = X2 - X1;
    s.dy = Y2 - Y1;
    // The blur is taken as a quarter of the drawn length: a line of 400 by 300 pixels gives l =
    // 125.
    const float qx = s.dx / 4.0f, qy = s.dy / 4.0f;
    s.l = static_cast<int>(sqrtf(qx * qx + qy * qy));
    // Up to l = 1000 the step is 1. Beyond that it grows very slowly: l = 1256 gives 256 to the
    // power 0.125, which is 2.
    s.step = std::max(1, static_cast<int>(powf(std::max(static_cast<float>(s.l - 1000), 0.0f), 0.125f)));
    const float budget = 500.0f * psf;
    // Limits the budget before the cast, since converting a float beyond the int range is
    // undefined.
    const int cap = budget >= 1.0f ? (budget < 2147483520.0f ? static_cast<int>(budget) : 2147483520) : 1;
    // At least 1, so a segment of zero length does not divide by zero below.
    s.len = std::max(1, std::min(s.l, cap));
    s.add = static_cast<float>(s.step) / static_cast<float>(s.len);
    // Rounded up: len = 500 with step 2 gives 250 samples of weight 0.004, but len = 5 gives 3
    // samples of 0.4, together 1.2.
    s.samples = (s.len + s.step - 1) / s.step;
    (void)W;
    (void)H;
    return s;
}

void MP_TaskPre1_calcPixelDirSharpen(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    // Lifts small differences more than large ones: 0.01 becomes about 0.05, while 1 stays 1.
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp2_table[i] = powf(static_cast<float>(i) * kInv65535, 0.65f);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp_table, v.maskRow);
}

void MP_Task_calcPixelDirSharpen(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const MP::DirSharpenLine s = Segment(v.W, v.H, v.X1, v.Y1, v.X2, v.Y2, v.psf);
    // The full walk covers dx / 4 and dy / 4, split by the weight of one sample.
    const float incx = s.dx / 4.0f * s.add, incy = s.dy / 4.0f * s.add;
    const float scale = s.add * kInv65535;
    const bool pano = MP::KernelPanorama();
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v.W) * 3;
        const unsigned short* in = v.src + row;
        unsigned short* o = v.out + row;
        for (int x = 0; x < v.W; ++x, in += 3, o += 3)
        {
            // Starts an eighth of the segment before the pixel, which centres the walk: dx = 400
            // runs from x - 50 towards x + 50.
            float px = static_cast<float>(x) - s.dx * 0.125f;
            float py = static_cast<float>(y) - s.dy * 0.125f;
            // Raw samples are added as integers and scaled once afterwards; an int has room for
            // 32768 samples of 65535.
            int sum[3] = {0, 0, 0};
            for (int k = 0; k < s.samples; ++k)
            {
                int u = static_cast<int>(px);
                const int vv = std::clamp(static_cast<int>(py), 0, v.H - 1);
                if (pano)
                {
                    // One shift by the width is enough, as the walk leaves the pixel by no more
                    // than about an eighth of dx.
                    if (u < 0)
                        u += v.W;
                    else if (u >= v.W)
                        u -= v.W;
                }
                // Without panorama mode the column is clamped; with it, a rounding at the very edge
                // must not leave the row either.
                u = std::clamp(u, 0, v.W - 1);
                const unsigned short* p = v.src + (static_cast<size_t>(vv) * v.W + u) * 3;
                sum[0] += p[0];
                sum[1] += p[1];
                sum[2] += p[2];
                px += incx;
                py += incy;
            }
            const float X[3] = {in[0] * kInv65535, in[1] * kInv65535, in[2] * kInv65535};
            // The mask is looked up by the pixel's own luminance; the bit mask keeps the index
            // inside 0 .. 65535.
            const float m =
                MP_temp_table[static_cast<int>(65535.0f * (v.lumr * X[0] + v.lumg * X[1] + v.lumb * X[2])) &
                              0xFFFF];
            for (int c = 0; c < 3; ++c)
            {
                const float M = static_cast<float>(sum[c]) * scale;
                const float delta = std::fabs(M - X[c]);
                // Spaced samples can overshoot the budget and the mean pass 1: the index stops at 65535.
                const int idx = std::min(65535, static_cast<int>(delta * 65535.0f));
                const float r = MP_temp2_table[idx];
                // Moves away from the mean: X = 0.5 and M = 0.49 give r of about 0.05 and S of
                // about 0.55. S can leave 0 .. 1, so the blend goes through ToSample.
                const float S = M >= X[c] ? X[c] - r : X[c] + r;
                const float val = X[c] * (1.0f - m) + (S * v.t + X[c] * (1.0f - v.t)) * m;
                o[c] = MP::ToSample(val);
            }
        }
    }
}
} // namespace

namespace MP
{
// The end points are stored as fractions of the image size: 0.25 on a width of 4000 is column
// 1000.
DirSharpenLine DirSharpenSegment(int width, int height, const MP_Params* params)
{
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    return Segment(width, height, Slider(params->p[1][0]) * W, Slider(params->p[1][1]) * H,
                   Slider(params->p[1][2]) * W, Slider(params->p[1][3]) * H, params->previewscalingfactor);
}
} // namespace MP

int MP_calcPixelDirSharpen(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                           unsigned, unsigned, MP_Params* params)
{
    // Three 16-bit samples per pixel make 6 bytes.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 6;
    unsigned short* out = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    if (!out)
        return -1;
    const int W = static_cast<int>(width), H = static_cast<int>(height);
    const MP::DirSharpenLine s = MP::DirSharpenSegment(W, H, params);
    Vars v{};
    v.W = W;
    v.H = H;
    v.t = MP::SliderRow(params, 0);
    v.X1 = s.X1;
    v.Y1 = s.Y1;
    v.X2 = s.X2;
    v.Y2 = s.Y2;
    v.lumr = params->lumr;
    v.lumg = params->lumg;
    v.lumb = params->lumb;
    v.psf = params->previewscalingfactor;
    v.maskRow = params->p[2];
    v.src = src;
    v.out = out;
    TaskParamsV = v;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    // Both tables must be filled before the main pass, which reads them for each pixel.
    MP::RunLutSlices(MP_TaskPre1_calcPixelDirSharpen, TaskParams);
    MP::RunPacks(MP_Task_calcPixelDirSharpen, TaskParams, H, 1);
    // A cancel drops rows of the main pass: the scratch block then holds another run's data.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, out, bytes);
    return 0;
}
