// Tilt-shift and wave distortion.
//
// Tilt-shift blurs each pixel towards the plain mean of its window by an amount that grows with the
// distance from a sharp line, then bends the colours with a logarithmic curve that keeps the channel
// sum (grey stays grey). The window is walked on the loop-step grid only where the blur is visible.
//
// Wave distortion samples the picture at a position moved by crossing sine and cosine waves, zoomed
// about the centre, and lights the crests; every sine and cosine comes from a one-period table
// indexed by the phase reduced to 16 bits.
//
// Both collect their result in the scratch buffer and copy it into the destination at the end, so
// source and destination may be one buffer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "MP_calc.h"
#include "scheme/MP_filter_scheme.h"
#include "scheme/MP_filter_window.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_interpol.h"

namespace
{
// Runs two picture filters over one shared parameter block. An entry point fills TaskParamsV,
// points TaskParams at it, has the lookup tables built in slices and then lets row tasks write
// bands of the scratch buffer. The row tasks read the tables, so the table pass must be complete
// before they start. TaskParams, TaskParamsV and the MP_temp tables are shared by both filters, so
// two calls must not overlap in time.
TaskFuncParams TaskParams;

// Parameters of whichever filter is running; the entry points reset the whole struct first, so
// nothing from the previous run leaks in.
struct Vars
{
    int width = 0;
    int height = 0;
    const unsigned short* src = nullptr;
    unsigned short* out = nullptr;
    // TiltShift
    float kappa = 0.0f;
    float beta = 1.0f;
    // Two points x1, y1, x2, y2 as fractions of the width and height, not in pixels.
    float line[4] = {};
    const MP::Window* window = nullptr;
    // WaveDistort
    float z = 1.0f;
    // Wave frequencies fx, fy in radians across the picture, and amplitudes ax, ay as fractions of
    // the width and height.
    float fx = 0.0f, fy = 0.0f, ax = 0.0f, ay = 0.0f;
    const float* curve = nullptr;
};
Vars TaskParamsV;

// ---- TiltShift -------------------------------------------------------------------------------------

void MP_TaskPre1_calcPixelTiltShift(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    // Dividing by the value at x = 1 pins the last table entry to 1, whatever kappa is. With kappa
    // 0 every entry is 1, so the colour step later turns each pixel into its channel mean.
    const float norm = powf(logf(2.0f), v->kappa);
    for (int j = tp.y_start; j < tp.y_end; ++j)
    {
        const float x = static_cast<float>(j) * MP::kInv65535;
        MP_temp_table[j] = powf(logf(x + 1.0f), v->kappa) / norm;
        // Blend weight for a doubled line distance x: a large beta keeps a wide band sharp, a beta
        // near 0 gives almost full weight right beside the line.
        MP_temp2_table[j] = powf(x, v->beta);
    }
}

// Plain integer sums of the window's samples.
struct MeanOp
{
    const unsigned short* src;
    int64_t sum[3];
    int n;
    // Empty because the totals live in the op itself. Each task call builds its own MeanOp, so
    // parallel tasks do not mix their sums.
    struct Acc
    {
    };
    // Clears the totals, which would otherwise run on from the previous pixel's window.
    Acc Start(size_t)
    {
        sum[0] = sum[1] = sum[2] = 0;
        n = 0;
        return Acc{};
    }
    void Sample(Acc&, int, int, size_t i)
    {
        const unsigned short* q = src + i * 3;
        sum[0] += q[0];
        sum[1] += q[1];
        sum[2] += q[2];
        ++n;
    }
    // Nothing to do per row or at the end: the caller divides sum by n itself after the walk.
    void RowDone(Acc&, int, int) {}
    void Finish(Acc&, size_t) {}
};

void MP_Task_calcPixelTiltShiftReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const MP::Window& win = *v->window;
    const int w = v->width, h = v->height;
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float x1 = v->line[0], y1 = v->line[1], x2 = v->line[2], y2 = v->line[3];
    const float dx = x2 - x1, dy = y2 - y1;
    float D = dx * dx + dy * dy;
    // Coinciding line points give D = 0. The substitute avoids 0/0; dx and dy are 0 too, so lambda
    // becomes 0 and the distance is measured from the point itself.
    if (!(D > 0.0f))
        D = 0.001f;
    const int leftEnd = std::min(win.widest, w);
    // Columns leftEnd up to rightStart - 1 use the second WalkPixel variant, those nearer a side
    // the first. With w = 100 and widest = 10 the middle is 10..88. In a picture too narrow for a
    // middle both limits coincide, so all columns take the first variant.
    const int rightStart = std::max(leftEnd, w - win.widest - 1);
    MeanOp op{v->src, {0, 0, 0}, 0};
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        int top, bottom;
        MP::WindowRowsAt(y, h, win.r, win.step, false, &top, &bottom);
        const float vy = static_cast<float>(y) / H;
        for (int x = 0; x < w; ++x)
        {
            const size_t at = (static_cast<size_t>(y) * w + x) * 3;
            float c[3];
            for (int ch = 0; ch < 3; ++ch)
                c[ch] = static_cast<float>(v->src[at + ch]) * MP::kInv65535;
            const float u = static_cast<float>(x) * (1.0f / W);
            // Position of the pixel's foot on the line, 0 at the first point and 1 at the second.
            // It is not limited to that range, so the sharp line runs on beyond both points.
            const float lambda = ((u - x1) * dx + (vy - y1) * dy) / D;
            const float ex = u - (dx * lambda + x1), ey = vy - (lambda * dy + y1);
            // Doubled so that the weight reaches its maximum at a distance of 0.5. A distance of
            // 0.25 gives d2 = 0.5 and entry 32767, which with beta 2 is a weight of about 0.25.
            const float d2 = 2.0f * sqrtf(ex * ex + ey * ey);
            const int i = d2 <= 1.0f ? static_cast<int>(d2 * 65535.0f) : 65535;
            const float k = MP_temp2_table[i];
            if (k > 0.025f)
            {
                if (x < leftEnd || x >= rightStart)
                    MP::WalkPixel<true, false>(win, op, x, y, top, bottom);
                else
                    MP::WalkPixel<false, false>(win, op, x, y, top, bottom);
                // A window without samples (a picture lower than the loop step) keeps the colour.
                if (op.n > 0)
                {
                    const float scale = MP::kInv65535 / static_cast<float>(op.n);
                    for (int ch = 0; ch < 3; ++ch)
                    {
                        const float a = static_cast<float>(op.sum[ch]) * scale;
                        // The blend is applied three times, so the mean ends up with weight 1 - (1
                        // - k)^3: k = 0.5 gives 0.875, and the threshold of 0.025 already gives
                        // about 0.073.
                        for (int t = 0; t < 3; ++t)
                            c[ch] = c[ch] * (1.0f - k) + a * k;
                    }
                }
            }
            float t[3];
            for (int ch = 0; ch < 3; ++ch)
                t[ch] = MP_temp_table[static_cast<int>(c[ch] * 65535.0f) & 0xffff];
            const float den = t[0] + t[1] + t[2];
            // Rescales the curved channels to the old sum. With kappa 1 the colour (1, 0.5, 0)
            // maps to (1, 0.585, 0), f is about 0.946 and the result is (0.946, 0.554, 0). Black
            // can make den 0; f = 1 then writes black instead of dividing by zero.
            const float f = den > 0.0f ? (c[0] + c[1] + c[2]) / den : 1.0f;
            for (int ch = 0; ch < 3; ++ch)
            {
                const float o = f * t[ch];
                // A strong curve can push the leading channel above 1, where it is clipped; the
                // channel sum is not kept for such pixels.
                v->out[at + ch] =
                    o > 1.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(o * 65535.0f));
            }
        }
    }
}

// ---- WaveDistort -----------------------------------------------------------------------------------

void MP_TaskPre1_calcPixelWaveDistort(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    // The brightness mask goes into MP_temp_table, the sine into the second table and the cosine
    // into the third; the row task relies on this assignment.
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp_table, v->curve);
    for (int j = tp.y_start; j < tp.y_end; ++j)
    {
        MP_temp2_table[j] = sinf(static_cast<float>(j) * 1.5259022e-5f * 3.1415927f * 2.0f);
        MP_temp3_table[j] = cosf(static_cast<float>(j) * 1.5259022e-5f * 3.1415927f * 2.0f);
    }
}

// Table entry of a phase: trunc(phase / 2 pi * 65535), low 16 bits (so -1 reads entry 65535). A phase
// too large to be an integer (a wild animation counter) reads entry 0.
inline float Wave(const float* table, float phase)
{
    const float q = phase / 6.2831855f * 65535.0f;
    // Written as a negated comparison so that NaN and infinity also take this way out, before the
    // integer cast they could not survive.
    if (!(std::fabs(q) < 1.0e15f))
        return table[0];
    // The cast goes through the signed type because converting a negative float straight to
    // unsigned is undefined. A phase of -pi/2 gives -16383, whose low 16 bits are 49153, three
    // quarters through the table.
    return table[static_cast<uint64_t>(static_cast<int64_t>(q)) & 0xffffu];
}

void MP_Task_calcPixelWaveDistortReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const MP_Params* P = static_cast<const MP_Params*>(tp.ptr_c);
    const int w = v->width, h = v->height;
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float a = P->anim_count;
    const float kx = v->fx / W, ky = v->fy / H;
    const float AX = W * v->ax, AY = H * v->ay;
    const float z = v->z;
    const float* S = MP_temp2_table;
    const float* C = MP_temp3_table;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t at = (static_cast<size_t>(y) * w + x) * 3;
            const float fxp = static_cast<float>(x), fyp = static_cast<float>(y);
            const float s1 = Wave(S, kx * (fxp + fyp + 5.0f * a));
            const float c1 = Wave(C, ky * (fyp - fxp - 6.7f * a));
            // Moves x by the wave, then scales the distance from the centre by z. Without a wave,
            // z = 0.5 and W = 1000 make column 0 sample at 250, so the picture appears twice as
            // large.
            const float u = (((AX * s1 + fxp) / W - 0.5f) * z + 0.5f) * W;
            const float vv = (((AY * c1 + fyp) / H - 0.5f) * z + 0.5f) * H;
            // Positions outside the picture, and NaN, are painted black; the sampler below only
            // gets coordinates inside it.
            if (!(u >= 0.0f && u < W && vv >= 0.0f && vv < H))
            {
                v->out[at] = v->out[at + 1] = v->out[at + 2] = 0;
                continue;
            }
            const MP_float3 c = MP_tex2D16intBilinear(w, h, v->src, u, vv);
            const float L = P->lumr * c.x + P->lumg * c.y + P->lumb * c.z;
            // Brightness shifts the position used for the lighting waves by up to a tenth of the
            // picture when L is 1. px, py, qx and qy feed wave phases only; the colour stays the
            // one sampled at u, vv.
            const float px = fxp + 0.1f * W * L, py = fyp - 0.1f * H * L;
            const float s2 = Wave(S, 3.0f * kx * (px + py + 2.1f * a));
            const float c2 = Wave(C, 3.0f * ky * (py - px - 2.5f * a));
            const float qx = (((1.5f * AX * s2 + px) / W - 0.5f) * z + 0.5f) * W;
            const float qy = (((1.5f * AY * c2 + py) / H - 0.5f) * z + 0.5f) * H;
            // The two waves sum to -2..2, so e runs from 0 where they fully reinforce to 1 where
            // they cancel. The fourth power narrows the highlight, and R peaks at 0.5.
            const float e = 1.0f - 0.5f * std::fabs(Wave(S, 1.7f * kx * (qx + qy - 1.3f * a)) +
                                                    Wave(C, 2.1f * ky * (qy - qx + 1.9f * a)));
            const float R = 0.5f * (e * e * e * e);
            const float Lc = L * 65535.0f;
            const int li = Lc >= 65535.0f ? 65535 : (Lc > 0.0f ? static_cast<int>(Lc) : 0);
            const float m = MP_temp_table[li];
            const float ch[3] = {c.x, c.y, c.z};
            for (int k = 0; k < 3; ++k)
            {
                // Equals ch * (1 + m * (0.001 + R)), so a full mask brightens by at most a factor
                // of 1.501 and a zero mask leaves the sample alone.
                const float o = ch[k] * (1.0f - m) + ch[k] * (1.001f + R) * m;
                v->out[at + k] =
                    o > 1.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(o * 65535.0f));
            }
        }
}
} // namespace

int MP_calcPixelTiltShift(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                          unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (w <= 0 || h <= 0)
        return 0;
    const MP::FilterRadius radius = MP::RadiusFromSlider(params, 500.0f);
    const size_t pixels = static_cast<size_t>(width) * height;
    // Six bytes per pixel: three 16-bit channels.
    unsigned short* out = static_cast<unsigned short*>(MP::FilterScratch(pixels * 6));
    if (!out)
        return -1;
    // Static, so the pointer handed to the tasks stays valid, and refilled on each call.
    static MP::Window window;
    MP::LoadWindow(&window, params, w, h, radius.r, radius.step);

    Vars& v = TaskParamsV;
    v = Vars{};
    v.width = w;
    v.height = h;
    v.src = src;
    v.out = out;
    v.beta = MP::SliderRow(params, 1) * 3.99f + 0.001f;
    float g = MP::SliderRow(params, 2);
    // Gives the lower half of the slider finer control. 0.4 becomes 0.1 (kappa 1) and 1 becomes
    // 0.625 (kappa 6.25). Both branches meet at 0.125, and a value reduced here is too small to
    // enter the second one.
    if (g < 0.5f)
        g = g * 0.25f;
    if (g >= 0.5f)
        g = g - 0.375f;
    v.kappa = g * 10.0f;
    // A non-finite coordinate would spread NaN through the distance of every pixel, so it is
    // replaced by 0.
    for (int i = 0; i < 4; ++i)
        v.line[i] = std::isfinite(params->p[3][i]) ? params->p[3][i] : 0.0f;
    v.window = &window;
    TaskParams.ptr_c = params;
    TaskParams.vars = &v;

    MP::RunLutSlices(MP_TaskPre1_calcPixelTiltShift, TaskParams);
    MP::RunPacks(MP_Task_calcPixelTiltShiftReduced, TaskParams, h, 1);
    // Rows of dropped tasks hold nothing meaningful: a cancelled run leaves dest as it was.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memmove(dst, out, pixels * 6);
    // A cancelled run also returns 0; -1 is reserved for a missing scratch buffer.
    return 0;
}

int MP_calcPixelWaveDistort(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                            unsigned, unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (w <= 0 || h <= 0)
        return 0;
    const size_t pixels = static_cast<size_t>(width) * height;
    unsigned short* out = static_cast<unsigned short*>(MP::FilterScratch(pixels * 6));
    if (!out)
        return -1;
    Vars& v = TaskParamsV;
    v = Vars{};
    v.width = w;
    v.height = h;
    v.src = src;
    v.out = out;
    // A full slider gives 6 pi, three wave periods across the picture.
    v.fx = MP::SliderRow(params, 0) * 3.0f * 2.0f * 3.1415927f;
    v.fy = MP::SliderRow(params, 1) * 3.0f * 2.0f * 3.1415927f;
    v.ax = MP::SliderRow(params, 2) * 0.1f;
    v.ay = 0.1f * MP::SliderRow(params, 3);
    // Between 1 and 0.5, so the zoom enlarges by at most two and does not shrink.
    v.z = 1.0f / (MP::SliderRow(params, 4) + 1.0f);
    v.curve = params->p[5];
    TaskParams.ptr_c = params;
    TaskParams.vars = &v;

    MP::RunLutSlices(MP_TaskPre1_calcPixelWaveDistort, TaskParams);
    MP::RunPacks(MP_Task_calcPixelWaveDistortReduced, TaskParams, h, 4);
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memmove(dst, out, pixels * 6);
    return 0;
}
