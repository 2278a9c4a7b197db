// Light drawing and hatching.
//
// LightPaint keeps the edges of the picture in their own colours (a 1-3-1 Sobel gradient over the
// channel mean, thresholded), lets them glow by adding the edge picture over several ever wider
// blurs into an accumulator, and lays the glow over the source with a saturation control.
//
// Hatching draws tens of thousands of short slanted strokes, each in the colour found at its middle in
// the picture as drawn so far. Strokes come in batches of 65536 (the engine tables hold one batch);
// up to four band tasks draw the strokes lying wholly inside their band, then one task draws the
// strokes that cross bands, so no two tasks ever touch the same rows. The picture thus depends on
// min(4, threads), and only on that.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_blur.h"

namespace
{
TaskFuncParams TaskParams;

struct Vars
{
    int width;
    int height;
    float threshold;  // LightPaint: edge threshold 0.95 p1
    float weight;     // LightPaint: weight of the current glow scale
    float saturation; // LightPaint: e = (1 - p2) 2 - 1
    float gain;       // LightPaint: 6 p0
    float blend;      // LightPaint: share of the source, p4
    float slant;      // Hatching: columns per row
    int strokes;      // Hatching: strokes in the current batch
    const unsigned short* src;
    unsigned short* edges;
    unsigned short* accu;
    unsigned short* image; // Hatching: the picture drawn on
};
Vars TaskParamsV;

constexpr int kStrokeBatch = 65536;
constexpr int kToDraw = 65535;

inline size_t PixelIndex(int x, int y, int width)
{
    return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
}

// A float bounded before it becomes an int (values far outside any picture stay far outside).
inline int ToIntBounded(float v)
{
    if (!(v > -1.0e9f))
        return -1000000000;
    return v < 1.0e9f ? static_cast<int>(v) : 1000000000;
}

// ---- LightPaint -------------------------------------------------------------------------------------

void MP_TaskSobel_calcPixelLightPaint(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width, h = v->height;
    const float c = v->threshold;
    auto q = [&](int x, int y)
    {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        const unsigned short* p = v->src + PixelIndex(x, y, w);
        return static_cast<float>(p[0] + p[1] + p[2]) * MP::kInv65535 / 3.0f;
    };
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float ul = q(x - 1, y - 1), u = q(x, y - 1), ur = q(x + 1, y - 1);
            const float l = q(x - 1, y), r = q(x + 1, y);
            const float dl = q(x - 1, y + 1), d = q(x, y + 1), dr = q(x + 1, y + 1);
            const float gx = (ul - ur) + 3.0f * (l - r) + (dl - dr);
            const float gy = (ul + 3.0f * u + ur) - (dl + 3.0f * d + dr);
            float a = (std::sqrt(gx * gx + gy * gy) - c) / (1.0f - c);
            a = std::clamp(a, 0.0f, 1.0f);
            const size_t i = PixelIndex(x, y, w);
            for (int ch = 0; ch < 3; ++ch)
                v->edges[i + ch] =
                    static_cast<unsigned short>(static_cast<int>(static_cast<float>(v->src[i + ch]) * a));
        }
}

void MP_TaskAdd_calcPixelLightPaint(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float k = v->weight;
    const size_t first = static_cast<size_t>(tp.y_start) * static_cast<size_t>(v->width) * 3;
    const size_t last = static_cast<size_t>(tp.y_end) * static_cast<size_t>(v->width) * 3;
    for (size_t i = first; i < last; ++i)
    {
        const int s = static_cast<int>(static_cast<float>(v->accu[i]) + static_cast<float>(v->edges[i]) * k);
        v->accu[i] = static_cast<unsigned short>(std::min(65535, s));
    }
}

// Rows of one pack, columns s, s + S, s + 2S, ... (slice index s of S).
void MP_TaskBlend_calcPixelLightPaint(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width;
    const int step = std::max(1, tp.slice_count);
    const float e = v->saturation, gain = v->gain, g = v->blend;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = tp.slice_index; x < w; x += step)
        {
            const size_t i = PixelIndex(x, y, w);
            float a[3], s[3];
            for (int ch = 0; ch < 3; ++ch)
            {
                a[ch] = static_cast<float>(v->accu[i + ch]) * MP::kInv65535;
                s[ch] = static_cast<float>(v->src[i + ch]) * MP::kInv65535;
            }
            const float grey = (a[0] + a[1] + a[2]) * 0.3333f * e;
            for (int ch = 0; ch < 3; ++ch)
            {
                float r = g * s[ch] + (a[ch] * (1.0f - e) + grey) * gain;
                r = std::min(1.0f, r);
                v->accu[i + ch] = r < 0.0f ? 0 : static_cast<unsigned short>(static_cast<int>(r * 65535.0f));
            }
        }
}

// The blend pass: packs of rows, each cut by column classes into n tasks.
void RunBlendPacks(int h)
{
    const int n = MP::FilterThreads();
    const int packs = std::max(1, static_cast<int>(static_cast<float>(h) / static_cast<float>(n * 64)));
    TaskParams.slice_count = n;
    for (int j = 1; j <= packs; ++j)
    {
        const int first =
            static_cast<int>(static_cast<float>(j - 1) * static_cast<float>(h) / static_cast<float>(packs));
        int last = std::min(
            h, static_cast<int>(static_cast<float>(j) * static_cast<float>(h) / static_cast<float>(packs)));
        if (j == packs)
            last = h;
        if (last <= first)
            continue;
        TaskParams.y_start = first;
        TaskParams.y_end = last;
        for (int s = 0; s < n; ++s)
        {
            TaskParams.slice_index = s;
            C_AddTask(MP_TaskBlend_calcPixelLightPaint, TaskParams);
        }
        C_WaitTasks();
    }
}

// ---- Hatching ---------------------------------------------------------------------------------------

inline void BlendStrokePixel(unsigned short* p, const int colour[3], int a)
{
    for (int ch = 0; ch < 3; ++ch)
        p[ch] = static_cast<unsigned short>((p[ch] * (16383 - a) + colour[ch] * a) >> 14);
}

void DrawStroke(const Vars* v, int j, int y0, int y1)
{
    const int w = v->width, h = v->height;
    const float x = MP_temp_table[j], y = MP_temp2_table[j];
    const float opacity = MP_temp3_table[j], L = MP_temp4_table[j];
    const float c = v->slant;
    // The colour at the stroke's middle, before the stroke itself is drawn.
    const int cx = std::min(w - 1, std::max(0, ToIntBounded(c * L + x)));
    const int cy = std::min(h - 1, std::max(0, ToIntBounded(L + y)));
    const unsigned short* cp = v->image + PixelIndex(cx, cy, w);
    const int colour[3] = {cp[0], cp[1], cp[2]};
    const int rowEnd = std::min(y1, h);
    for (int row = y0; row < rowEnd; ++row)
    {
        const int step = row - y0;
        if (row < 0)
            continue;
        const float p = x + static_cast<float>(step) * c;
        const int ix = ToIntBounded(p);
        if (ix < 0 || ix >= w)
            continue;
        float t = static_cast<float>(step) / (2.0f * L);
        t = t < 0.8f ? t * 1.25f : (t - 0.8f) * -5.0f + 1.0f;
        const float D = (1.0f - (p - static_cast<float>(ix))) * opacity * t;
        BlendStrokePixel(v->image + PixelIndex(ix, row, w), colour, static_cast<int>(D * 16383.0f));
        if (ix + 1 < w)
            BlendStrokePixel(v->image + PixelIndex(ix + 1, row, w), colour,
                             static_cast<int>((1.0f - D) * opacity * t * 16383.0f));
    }
}

// Draws, in index order, the strokes still to draw whose rows y0 .. y1 satisfy y0 >= start and
// y1 < end.
void MP_Task_calcPixelHatching(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    for (int j = 0; j < v->strokes; ++j)
    {
        // The stroke's rows first: only the task whose band holds them touches its mark, the other
        // tasks of the phase drawing at the same time never read it.
        const int y0 = ToIntBounded(MP_temp2_table[j]);
        const int y1 = y0 + ToIntBounded(2.0f * MP_temp4_table[j]);
        if (y0 < tp.y_start || y1 >= tp.y_end)
            continue;
        if (MP_itemp_table[j] != kToDraw)
            continue;
        MP_itemp_table[j] = 0;
        // The blend weights add up to 16383, so even a weight of 0 lowers a pixel by up to 4 levels:
        // a stroke of opacity 0 is left out altogether, and "Intensität" 0 leaves the picture as it is.
        if (y0 < v->height && y1 >= 0 && MP_temp3_table[j] > 0.0f)
            DrawStroke(v, j, y0, y1);
    }
}

inline float Rand15()
{
    return static_cast<float>(MP_rand() & 0x7fff) * (1.0f / 32768.0f);
}
} // namespace

int MP_calcPixelLightPaint(unsigned int width, unsigned int height, unsigned short* src, unsigned short* dst,
                           unsigned int, unsigned int, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (w <= 0 || h <= 0)
        return 0;
    const size_t bytes = static_cast<size_t>(width) * height * 6;
    unsigned short* edges = static_cast<unsigned short*>(MP::FilterMalloc(bytes));
    unsigned short* accu = edges ? static_cast<unsigned short*>(MP::FilterMalloc(bytes)) : nullptr;
    if (!edges || !accu)
    {
        std::free(edges);
        return -1;
    }
    const MP::FilterProgress progress = MP::CurrentProgress();
    const float psf = params->previewscalingfactor;

    TaskParamsV.width = w;
    TaskParamsV.height = h;
    TaskParamsV.threshold = 0.95f * MP::SliderRow(params, 1);
    TaskParamsV.saturation = (1.0f - MP::SliderRow(params, 2)) * 2.0f - 1.0f;
    TaskParamsV.gain = 6.0f * MP::SliderRow(params, 0);
    TaskParamsV.blend = MP::SliderRow(params, 4);
    TaskParamsV.src = src;
    TaskParamsV.edges = edges;
    TaskParamsV.accu = accu;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;

    MP::RunBands(MP_TaskSobel_calcPixelLightPaint, TaskParams, h);
    C_AddMessage(progress.category, progress.start + 0.25f * progress.delta);

    std::memset(accu, 0, bytes);
    const int scales = static_cast<int>(1.0f + 9.0f * MP::SliderRow(params, 3));
    const float psfWeight = std::pow(psf, 0.85f);
    const int blurSize = ToIntBounded(30.0f * psf);
    for (int i = 0; i < scales; ++i)
    {
        TaskParamsV.weight = (static_cast<float>(i) * -0.01f + 0.3f) * psfWeight;
        MP::RunBands(MP_TaskAdd_calcPixelLightPaint, TaskParams, h);
        // A blur that cannot get its buffer leaves the edges as they are: the glow is only narrower.
        if (i + 1 < scales)
            MP_MT_BlurUnsignedShort3BufferKernelSize(blurSize, 2, w, h, edges, edges, 6, 6);
        C_AddMessage(progress.category,
                     progress.start +
                         (0.5f * static_cast<float>(i + 1) / static_cast<float>(scales) + 0.25f) *
                             progress.delta);
    }

    RunBlendPacks(h);
    C_AddMessage(progress.category, progress.start + progress.delta);
    // Rows of dropped tasks hold partial sums: a cancelled run leaves dest as it was.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, accu, bytes);
    std::free(edges);
    std::free(accu);
    return 0;
}

int MP_calcPixelHatching(unsigned int width, unsigned int height, unsigned short* src, unsigned short* dst,
                         unsigned int, unsigned int, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (w <= 0 || h <= 0)
        return 0;
    // Strokes are drawn on dest after a copy: the caller's source is never written.
    if (src != dst)
        std::memcpy(dst, src, static_cast<size_t>(width) * height * 6);
    const MP::FilterProgress progress = MP::CurrentProgress();
    MP_UI_SetRandomSeed(0x12345678);

    const float density = MP::SliderRow(params, 0);
    const float length = MP::SliderRow(params, 1);
    const float opacityScale = 1.0f - (1.0f - MP::SliderRow(params, 3));
    const int n = static_cast<int>(static_cast<float>(h + w) * 250.0f * (0.01f + 0.99f * density));
    const int bands = std::min(4, MP_UI_GetIdealThreadCount());
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float psf = params->previewscalingfactor;
    const float sqrtPsf = psf > 0.0f ? std::sqrt(psf) : 0.0f;
    const float lengthBase = sqrtPsf * (std::pow(fh, 0.6f) * (0.01f + 0.99f * length));

    TaskParamsV.width = w;
    TaskParamsV.height = h;
    TaskParamsV.slant = (MP::SliderRow(params, 2) - 0.5f) * 4.0f;
    TaskParamsV.image = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;

    for (int i = 0; i < n; i += kStrokeBatch)
    {
        // The last batch ends one short of n: stroke n - 1 is never drawn.
        const int end = i + kStrokeBatch < n ? i + kStrokeBatch : n - 1;
        const float o = static_cast<float>(end - i + 1);
        TaskParamsV.strokes = std::max(0, end - i);
        for (int j = 0; j < TaskParamsV.strokes; ++j)
        {
            MP_temp_table[j] = (Rand15() * 1.2f - 0.1f) * fw;
            MP_temp2_table[j] = (static_cast<float>(j) / o * 1.4f - 0.2f) * fh;
            MP_temp3_table[j] = Rand15() * 0.4f * opacityScale;
            const float L = lengthBase * (Rand15() * 0.5f + 0.5f);
            // Far beyond any picture a stroke is never drawn; the bound only keeps the row count an int.
            MP_temp4_table[j] = L > 1.0f ? std::min(L, 1.0e8f) : 1.0f;
            MP_itemp_table[j] = kToDraw;
        }
        for (int b = 0; b < bands; ++b)
        {
            TaskParams.y_start =
                std::max(0, static_cast<int>(static_cast<float>(b) * fh / static_cast<float>(bands)));
            TaskParams.y_end =
                std::min(h, static_cast<int>(fh * static_cast<float>(b + 1) / static_cast<float>(bands)));
            C_AddTask(MP_Task_calcPixelHatching, TaskParams);
        }
        C_WaitTasks();
        TaskParams.y_start = -h;
        TaskParams.y_end = 2 * h;
        C_AddTask(MP_Task_calcPixelHatching, TaskParams);
        C_WaitTasks();
        C_AddMessage(progress.category,
                     progress.start + static_cast<float>(i) / static_cast<float>(n) * progress.delta);
    }
    return 0;
}
