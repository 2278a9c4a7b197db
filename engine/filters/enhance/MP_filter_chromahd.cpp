// HD chrominance denoise and sharpening: a per-channel non-local mean over a diamond search window,
// each candidate weighted by the similarity of the diamond patches around it and around the pixel in
// that channel alone. DeNoiseHD blends the mean in; HDSharpen pushes the pixel away from it. Patches
// and search windows shrink at the borders so that every patch stays inside the image.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"

using MP::kInv65535;

namespace
{
// Replaces or repels each channel of a pixel by a weighted mean of nearby pixels whose
// surroundings look alike. Run derives the strength and the radii, fills a weight and a mask
// table, copies the image to floats, and then works through the rows in packs. Both operations
// share these steps and differ in the sign with which the mean enters the result. Table and copy
// must be finished before the main pass, because its windows reach into rows of other tasks.
TaskFuncParams TaskParams;

// 2 * 20 + 1 entries per side, with the centre at offset 20 in both directions.
constexpr int kSide = 41; // patch weight table: radii up to 20

struct Vars
{
    int width;
    int height;
    float a; // patch width
    float h; // smoothing width
    int K;   // patch radius
    int L;   // search radius
    float lumr, lumg, lumb;
    const unsigned short* src;
    unsigned short* dst;
    // Scratch memory obtained in Run, which does not free it. The main pass reads this copy and
    // not src.
    float* copy; // the source as floats 0..1
};
Vars TaskParamsV;

// Indexed by the quality step. The patch stops growing at radius 2, so higher steps cost more
// through the search radius alone.
constexpr int kPatchRadius[10] = {1, 1, 2, 2, 2, 2, 2, 2, 2, 2};

void TableTask(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const MP_Params* params = static_cast<const MP_Params*>(tp.ptr_c);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, params->p[2]);
    const float c = kInv65535;
    const float h2 = v->h * v->h;
    // The mask call above gets the slice as it came, while the weight table ends at 65535, the
    // largest index MainRows looks up.
    const int end = std::min(tp.y_end, 65536);
    for (int i = tp.y_start; i < end; ++i)
    {
        const float fi = static_cast<float>(i);
        // The index is a mean squared difference scaled to 65535, and the weight falls with its
        // square: exp(-(i / 65535)^2 / h2). With h = 0.01 entry 655, a difference of about 0.01,
        // gets about 0.37. Entry 0 is 1 for any strength.
        MP_temp_table[i] = std::exp(-(fi * (fi * c)) * c / h2);
    }
}

// Turns the row range into a sample range. The copy must cover the whole image before the main
// pass, since windows cross the borders between slices.
void CopyTask(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const size_t first = static_cast<size_t>(tp.y_start) * v->width * 3;
    const size_t end = static_cast<size_t>(tp.y_end) * v->width * 3;
    for (size_t i = first; i < end; ++i)
        v->copy[i] = static_cast<float>(v->src[i]) * kInv65535;
}

template <bool Sharpen> void MainRows(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width, h = v->height;
    // The limit of 20 keeps each offset inside the 41 by 41 table on the stack.
    const int K = std::clamp(v->K, 0, 20), L = std::clamp(v->L, 0, 20);
    float g[kSide * kSide];
    // Fills the square of radius K and leaves the rest of the table unset; the loops below never
    // leave that square. With a = 1 the centre weighs 1 and a direct neighbour 0.37.
    for (int dy = -K; dy <= K; ++dy)
        for (int dx = -K; dx <= K; ++dx)
            g[(dy + 20) * kSide + dx + 20] = std::exp(-static_cast<float>(dx * dx + dy * dy) / (v->a * v->a));
    const float* X = v->copy;
    const size_t stride = static_cast<size_t>(w) * 3;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Patch limits as offsets from the pixel, cut at the image border: x = 0 with K = 2
            // gives 0..2 instead of -2..2.
            const int kx0 = std::max(0, x - K) - x, kx1 = std::min(w - 1, x + K) - x;
            const int ky0 = std::max(0, y - K) - y, ky1 = std::min(h - 1, y + K) - y;
            // Sum of the weights in the clipped patch. Dividing by it makes distances at a border
            // comparable with those inside the image.
            float G = 0.0f;
            for (int dy = ky0; dy <= ky1; ++dy)
            {
                // Narrows the row to the diamond: for K = 2 the rows hold 1, 3, 5, 3 and 1 pixels.
                const int kr = K - std::abs(dy);
                for (int dx = std::max(kx0, -kr); dx <= std::min(kx1, kr); ++dx)
                    G += g[(dy + 20) * kSide + dx + 20];
            }
            const float* self = X + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
            float sw[3] = {0.0f, 0.0f, 0.0f}, sx[3] = {0.0f, 0.0f, 0.0f};
            // Limits the candidate rows so that a patch of the same clipped shape fits into the
            // image around each of them. At y = 1 with K = 2 and L = 3 the patch starts at -1, so
            // the first candidate row is 1, whose patch reaches row 0. The pixel's own row is
            // always included.
            const int v0 = std::max(0, y - L + ky0) - ky0, v1 = std::min(h - 1, y + L + ky1) - ky1;
            for (int vv = v0; vv <= v1; ++vv)
            {
                const int lr = L - std::abs(vv - y);
                const int u0 = std::max(0, x - lr + kx0) - kx0, u1 = std::min(w - 1, x + lr + kx1) - kx1;
                for (int u = u0; u <= u1; ++u)
                {
                    const float* cand = X + static_cast<size_t>(vv) * stride + static_cast<size_t>(u) * 3;
                    float S[3] = {0.0f, 0.0f, 0.0f};
                    for (int dy = ky0; dy <= ky1; ++dy)
                    {
                        const int kr = K - std::abs(dy);
                        const ptrdiff_t rowOff = static_cast<ptrdiff_t>(dy) * static_cast<ptrdiff_t>(stride);
                        for (int dx = std::max(kx0, -kr); dx <= std::min(kx1, kr); ++dx)
                        {
                            const float gw = g[(dy + 20) * kSide + dx + 20];
                            const ptrdiff_t off = rowOff + dx * 3;
                            for (int c = 0; c < 3; ++c)
                            {
                                // The channels are compared separately, so a candidate can count
                                // fully in one channel and hardly at all in another.
                                const float d = cand[off + c] - self[off + c];
                                S[c] += gw * (d * d);
                            }
                        }
                    }
                    for (int c = 0; c < 3; ++c)
                    {
                        // A difference of 0.1 throughout the patch has the mean square 0.01 and
                        // looks up entry 655.
                        const int idx = std::clamp(static_cast<int>(65535.0f * S[c] / G), 0, 65535);
                        const float wc = MP_temp_table[idx];
                        sw[c] += wc;
                        sx[c] += wc * cand[c];
                    }
                }
            }
            // The mask follows the luminance of the unfiltered pixel, not that of the mean.
            const int li =
                static_cast<int>(65535.0f * (v->lumr * self[0] + v->lumg * self[1] + v->lumb * self[2]));
            const float m = MP_temp2_table[li & 0xFFFF];
            unsigned short* o = v->dst + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
            for (int c = 0; c < 3; ++c)
            {
                // The divisor is at least 1: the pixel is one of its own candidates, at distance 0
                // and weight 1.
                const float N = sx[c] / sw[c];
                // Sharpening uses self + (self - N), the same step in the opposite direction. With
                // self = 0.6, N = 0.5 and full mask the denoised value is 0.5 and the sharpened
                // one 0.7.
                const float value =
                    Sharpen ? self[c] * (1.0f - m) + (2.0f * self[c] - N) * m : self[c] * (1.0f - m) + N * m;
                o[c] = MP::ToSample(value);
            }
        }
}

void MP_TaskPre2_calcPixelDeNoiseHD(TaskFuncParams tp)
{
    TableTask(tp);
}
void MP_TaskPre1_calcPixelDeNoiseHD(TaskFuncParams tp)
{
    CopyTask(tp);
}
void MP_Task_calcPixelDeNoiseHDReduced(TaskFuncParams tp)
{
    MainRows<false>(tp);
}
void MP_TaskPre2_calcPixelHDSharpen(TaskFuncParams tp)
{
    TableTask(tp);
}
void MP_TaskPre1_calcPixelHDSharpen(TaskFuncParams tp)
{
    CopyTask(tp);
}
void MP_Task_calcPixelHDSharpenReduced(TaskFuncParams tp)
{
    MainRows<true>(tp);
}

// Packs of about 16 rows a slice; a post after pack j when j % interval == 0.
void RunSmallPacks(TaskFunc func, int h, int interval)
{
    const int n = MP::FilterThreads();
    // 1000 rows on 8 threads give 1000 / 128, cut to 7 packs, or about 18 rows a slice. Small
    // images still get one pack.
    const int packs = std::max(1, static_cast<int>(static_cast<float>(h) / static_cast<float>(n * 16)));
    const MP::FilterProgress progress = MP::CurrentProgress();
    int start = 0;
    for (int j = 0; j < packs; ++j)
    {
        for (int k = 1; k <= n; ++k)
        {
            const int end = MP::PackSliceEnd(j, packs, k, n, h);
            // An empty slice leaves start where it was, so the next slice begins exactly where the
            // last one ended and no row is lost or done twice.
            if (end <= start)
                continue;
            TaskParams.y_start = start;
            TaskParams.y_end = end;
            C_AddTask(func, TaskParams);
            start = end;
        }
        // Waiting here means that the progress below counts finished rows.
        C_WaitTasks();
        if (j % interval == 0 && h > 0)
            C_AddMessage(progress.category,
                         static_cast<float>(start) / static_cast<float>(h) * progress.delta + progress.start);
    }
}

int Run(bool sharpen, unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
        MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // Three floats of 4 bytes per pixel. On failure the function returns before it changes the
    // shared block or the destination.
    float* copy = static_cast<float*>(MP::FilterScratch(static_cast<uint64_t>(width) * 3 * height * 4));
    if (!copy)
        return -1;
    // Clears the whole block, so the fields have to be stored after this line.
    std::memset(&TaskParamsV, 0, sizeof(TaskParamsV));
    const float t = MP::SliderRow(params, 0);
    const float s = MP::Slider(params->previewscalingfactor);
    // The strength grows with the square of the slider and shrinks for reduced previews: at full
    // scale it is 0.27 * t * t, at scale 0.5 about 0.04 * t * t. The power needs s to be at most
    // 1. The small constant keeps h above 0, since TableTask divides by its square.
    TaskParamsV.h = 0.000001f + 0.27f * t * t * s * (1.0f - std::pow(1.0f - s, 0.5f));
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    TaskParamsV.width = w;
    TaskParamsV.height = h;
    TaskParamsV.src = src;
    TaskParamsV.copy = copy;
    // Needs h, which is already stored. The patch and search radii are set later because neither
    // this pass nor the copy reads them.
    MP::RunLutSlices(sharpen ? MP_TaskPre2_calcPixelHDSharpen : MP_TaskPre2_calcPixelDeNoiseHD, TaskParams);
    MP::RunOnePack(sharpen ? MP_TaskPre1_calcPixelHDSharpen : MP_TaskPre1_calcPixelDeNoiseHD, TaskParams, h);
    // Quality step 0 to 9. The 0.1 keeps a product that rounding left just below a whole number
    // from losing a step; a slider of 0.5 gives 4.6 and thus step 4, with K = 2 and L = 5.
    const int q = std::clamp(static_cast<int>(MP::SliderRow(params, 1) * 9.0f + 0.1f), 0, 9);
    TaskParamsV.K = kPatchRadius[q];
    TaskParamsV.L = q + 1;
    TaskParamsV.a = 1.0f;
    TaskParamsV.lumr = params->lumr;
    TaskParamsV.lumg = params->lumg;
    TaskParamsV.lumb = params->lumb;
    TaskParamsV.dst = dst;
    // Wide searches take longer per pack, so from step 5 on progress is posted after every pack.
    RunSmallPacks(sharpen ? MP_Task_calcPixelHDSharpenReduced : MP_Task_calcPixelDeNoiseHDReduced, h,
                  q > 4 ? 1 : 4);
    return 0;
}
} // namespace

int MP_calcPixelDeNoiseHD(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                          unsigned, MP_Params* params)
{
    return Run(false, width, height, src, dst, params);
}

int MP_calcPixelHDSharpen(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                          unsigned, MP_Params* params)
{
    return Run(true, width, height, src, dst, params);
}
