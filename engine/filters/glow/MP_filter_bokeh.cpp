// Bokeh blur and bokeh light: every pixel becomes a weighted mean over a window shaped like an aperture
// picture, bright pixels weighing more, so highlights spread into the aperture's shape. The blur runs
// on a working copy scaled to 30..50 % and is scaled back up at the end; the light variant screens the
// blurred light over the source.
//
// The aperture pictures are RGB16 texture slots; the shape's intensity is the high byte of green.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "filters/glow/MP_filter_glow.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_interpol.h"
#include "sampling/MP_rotate.h"
#include "sampling/MP_zoom.h"

using MP::kInv65535;

namespace
{
// Extents are kept as single bytes, so no aperture picture may be wider than this.
constexpr int kMaxApertureWidth = 255;
// Mask bytes below this do not count toward a row's extents.
constexpr int kExtentThreshold = 9;

// One run's parameters and buffers, filled by RunBokeh before it queues tasks and read by the
// tasks through TaskFuncParams::vars. Tasks take it as const, so what they write goes through the
// pointers it holds and into the shared lookup tables.
struct BokehVars
{
    int width = 0, height = 0; // image
    int D = 0, F = 0;          // working image
    int tw = 0, th = 0;        // aperture
    float b = 0.0f;            // blur factor
    // The share of grey mixed in: 1 gives pure grey, 0 leaves the colour alone, and negative
    // values push it away from grey.
    float q = 0.0f;            // saturation factor
    // The plain blur sets this too: there it only feeds the highlight exponent, while the light
    // variant also blends by it.
    float L = 0.0f;            // light amount (bokeh light)
    bool light = false;
    float exponent = 0.0f; // highlight exponent of the weights
    float boost = 1.0f;    // bokeh light: boost exponent
    const unsigned short* src = nullptr;
    unsigned short* dst = nullptr;
    const unsigned short* worksrc = nullptr;
    unsigned short* result = nullptr;
    const unsigned char* mask = nullptr; // tw * th bytes, then th left and th right extents
    float* plane = nullptr;              // R, G, B, weight per working pixel
};

// Both are file-wide and rewritten by each run, as are the lookup tables, so two runs must not
// overlap.
TaskFuncParams TaskParams;
BokehVars TaskParamsV;

const BokehVars* Vars(const TaskFuncParams& tp)
{
    return static_cast<const BokehVars*>(tp.vars);
}

// Turns the aperture by 180 degrees while reducing it to bytes: with tw = 4 and th = 3, texel (0,
// 0) lands at index 11, the last column of the last row. BlurRows gathers light through this mask,
// and gathering mirrors a shape, so a highlight spreads in the orientation of the turned picture.
void PrepareMask(const unsigned short* turned, unsigned char* mask, int tw, int th)
{
    const int n = tw * th;
    for (int i = 0; i < th; ++i)
        for (int j = 0; j < tw; ++j)
            mask[n - 1 - (i * tw + j)] = static_cast<unsigned char>(turned[(i * tw + j) * 3 + 1] >> 8);
    unsigned char* left = mask + n;
    unsigned char* right = left + th;
    for (int t = 0; t < th; ++t)
    {
        // A row without a byte at the threshold keeps l = tw and r = 0. BlurRows recognises the
        // empty row by l >= tw, so tw itself has to fit in a byte.
        int l = tw, r = 0;
        for (int j = 0; j < tw; ++j)
            if (mask[t * tw + j] >= kExtentThreshold)
            {
                if (l == tw)
                    l = j;
                // Overwritten at each hit, so it ends on the last column that reaches the
                // threshold, inclusive.
                r = j;
            }
        left[t] = static_cast<unsigned char>(l);
        right[t] = static_cast<unsigned char>(r);
    }
}

// Precomputes the powers so that the pixel loops need only a lookup. With exponent 2, half
// luminance weighs about a quarter of full white; with exponent 0 the weights are all 1, even for
// black, and the blur becomes a plain aperture mean.
void TableSlice(const TaskFuncParams& tp)
{
    const BokehVars* v = Vars(tp);
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float x = static_cast<float>(i) * kInv65535;
        MP_temp_table[i] = std::pow(x, v->exponent);
        if (v->light)
            MP_temp2_table[i] = std::pow(x, v->boost);
    }
}

// Needs the finished weight table. The colours stay on the 0..65535 scale and the fourth float is
// the highlight weight, so the blur finds what it needs for a pixel in one place.
void PlaneRows(const TaskFuncParams& tp)
{
    const BokehVars* v = Vars(tp);
    const MP::LumWeights w = MP::QWeights(static_cast<const MP_Params*>(tp.ptr_c), 16384.0f);
    for (size_t i = static_cast<size_t>(tp.y_start) * v->D, end = static_cast<size_t>(tp.y_end) * v->D;
         i < end; ++i)
    {
        const unsigned short* s = v->worksrc + i * 3;
        // The weights are 14-bit fixed point (16384 stands for 1), hence the shift by 14; 64-bit
        // products leave ample room for the sum.
        const int64_t lum = (static_cast<int64_t>(s[0]) * w.r + static_cast<int64_t>(s[1]) * w.g +
                             static_cast<int64_t>(s[2]) * w.b) >>
                            14;
        float* p = v->plane + i * 4;
        p[0] = s[0];
        p[1] = s[1];
        p[2] = s[2];
        // The clamp keeps the table index valid should the weighted sum fall outside the 16-bit
        // range.
        p[3] = MP_temp_table[std::clamp<int64_t>(lum, 0, 65535)];
    }
}

// Scales to 0..1 and back before truncating. Dropping the round trip could change a sample by one
// where float rounding falls across an integer.
inline unsigned short BackAndForth(float v)
{
    const float x = v * kInv65535 * 65535.0f;
    return x >= 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(x));
}

// Gathers a K by K window around each working pixel, weighting by mask byte times highlight
// weight. Tasks of a band share its rows but write different columns of the result, and they only
// read the plane and the mask, so they need no locking.
void BlurRows(const TaskFuncParams& tp)
{
    const BokehVars* v = Vars(tp);
    const int D = v->D, F = v->F, tw = v->tw, th = v->th;
    // The window side follows the aperture's width: b = 0.4 with tw = 200 gives about 80 pixels. K
    // = 0 is allowed: the window loops then never run, so the divisions by K are not reached and
    // the pixel is copied.
    const int K = static_cast<int>(v->b * static_cast<float>(tw));
    const int h = K >> 1;
    const unsigned char* left = v->mask + static_cast<size_t>(tw) * th;
    const unsigned char* right = left + th;
    // 16.16 column step through the mask and its inverse for narrowing a row to its extents.
    const int64_t step = K > 0 ? (static_cast<int64_t>(tw) << 16) / K : 0;
    // Mask columns to window columns in 15-bit fixed point. For tw = 200 and K = 50, step is 4.0
    // (262144) and inv is 8192, so skipping 10 mask columns skips 10 * 8192 >> 15 = 2 window
    // columns.
    const int64_t inv = step > 0 ? (int64_t(1) << 31) / step : 0;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = tp.slice_index; x < D; x += tp.slice_count)
        {
            float S = 0.0f, R = 0.0f, G = 0.0f, B = 0.0f;
            // Clips the window to the working image instead of repeating edge pixels. With K = 10,
            // h = 5 and x = 2, kx starts at 3, which is image column 0. The mean stays normalised
            // because S sums only the samples taken.
            const int kx0 = std::max(0, h - x), kx1 = std::min(K, D - x + h);
            const int ky0 = std::max(0, h - y), ky1 = std::min(K, F - y + h);
            for (int ky = ky0; ky < ky1; ++ky)
            {
                // Stretches the mask's height onto K rows, so the window is square even where the
                // aperture picture is not.
                const int ty = static_cast<int>(static_cast<int64_t>(ky) * th / K);
                const int l = left[ty], r = right[ty];
                if (l >= tw)
                    continue;
                int kxs = kx0, kxe = kx1;
                const int c0 = static_cast<int>(static_cast<int64_t>(kx0) * tw / K);
                const int c1 = static_cast<int>(static_cast<int64_t>(kx1) * tw / K);
                // Narrowing only saves work on the dark margins. The shift rounds the skip down,
                // so a few columns left of the extent may still be visited with their faint mask
                // bytes.
                if (c0 < l)
                    kxs = kx0 + static_cast<int>(((l - c0) * inv) >> 15);
                if (c1 > r)
                    kxe = kx1 - static_cast<int>(((c1 - r) * inv) >> 15);
                if (kxs >= kxe)
                    continue;
                const unsigned char* mrow = v->mask + static_cast<size_t>(ty) * tw;
                // Start and step are both rounded down, so tx >> 16 never exceeds kx * tw / K and
                // stays below tw up to the last column.
                int64_t tx = (static_cast<int64_t>(kxs) * tw / K) << 16;
                const float* p =
                    v->plane + (static_cast<size_t>(y - h + ky) * D + static_cast<size_t>(x - h + kxs)) * 4;
                for (int kx = kxs; kx < kxe; ++kx, tx += step, p += 4)
                {
                    // Mask bytes below the extent threshold still count when they lie between the
                    // extents. The 0..255 scale of the mask cancels in the division by S.
                    const float wgt = static_cast<float>(mrow[tx >> 16]) * p[3];
                    S += wgt;
                    R += wgt * p[0];
                    G += wgt * p[1];
                    B += wgt * p[2];
                }
            }
            const size_t at = static_cast<size_t>(y) * D + x;
            unsigned short* o = v->result + at * 3;
            // S is 0 for an empty window, an empty mask, or an area whose weights are all 0, such
            // as pure black with a positive exponent. The working pixel is then kept, which also
            // avoids dividing by zero.
            if (S > 0.0f)
            {
                o[0] = BackAndForth(R / S);
                o[1] = BackAndForth(G / S);
                o[2] = BackAndForth(B / S);
            }
            else
            {
                const unsigned short* s = v->worksrc + at * 3;
                for (int c = 0; c < 3; ++c)
                    o[c] = BackAndForth(static_cast<float>(s[c]));
            }
        }
}

// Scales the result up to the image size and writes dst for the first time. The light variant
// reads a source sample just before writing the same position, so src may equal dst.
void BlendRows(const TaskFuncParams& tp)
{
    const BokehVars* v = Vars(tp);
    const float sx = static_cast<float>(v->D) / static_cast<float>(v->width);
    const float fF = static_cast<float>(v->F), fh = static_cast<float>(v->height);
    const float q = v->q, L = v->L;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = tp.slice_index; x < v->width; x += tp.slice_count)
        {
            const MP_float3 c = MP_tex2D16intBilinear(v->D, v->F, v->result, static_cast<float>(x) * sx,
                                                      static_cast<float>(y) * fF / fh);
            // With q = -1, a channel of 0.6 against a mean of 0.4 becomes 0.6 * 2 - 0.4 = 0.8,
            // doubling its distance from grey.
            const float grey = (c.x + c.y + c.z) * 0.3333f * q;
            const float cc[3] = {c.x * (1.0f - q) + grey, c.y * (1.0f - q) + grey, c.z * (1.0f - q) + grey};
            const size_t at = (static_cast<size_t>(y) * v->width + x) * 3;
            for (int ch = 0; ch < 3; ++ch)
            {
                float out = cc[ch];
                if (v->light)
                {
                    const float s = static_cast<float>(v->src[at + ch]) * kInv65535;
                    const int idx = std::clamp(static_cast<int>(s * 65535.0f), 0, 65535);
                    // At L = 0 this is the source. At L = 1, s = 0.5 and cc = 0.4 the screen gives
                    // 0.4 + 0.6 * 0.5 = 0.7, and the boost term adds almost nothing because 0.5 to
                    // the power 10 is about 0.001. For s = 1 the sum is 1.4, hence the limit.
                    out = std::min(1.0f, (1.0f - L) * s + L * (cc[ch] + (1.0f - cc[ch]) * s +
                                                               cc[ch] * MP_temp2_table[idx]));
                }
                v->dst[at + ch] = MP::ToSample(out);
            }
        }
}

// Bands of about 64 n rows; every task of a band gets all its rows and takes every n-th column.
void RunColumnBands(TaskFunc func, int rows)
{
    const int n = MP::FilterThreads();
    // 2000 rows on 8 threads give 2000 / 512, cut to 3 bands, which start at rows 0, 666 and 1333.
    const int bands = std::max(1, static_cast<int>(static_cast<float>(rows) / static_cast<float>(64 * n)));
    const MP::FilterProgress progress = MP::CurrentProgress();
    for (int k = 1; k <= bands; ++k)
    {
        const float fb = static_cast<float>(bands), fr = static_cast<float>(rows);
        const int start = std::min(rows, static_cast<int>(static_cast<float>(k - 1) / fb * fr));
        // The same expression yields the next band's start, so bands neither overlap nor leave
        // gaps. The last one takes rows directly, so that float rounding cannot drop the final
        // row.
        const int end = k == bands ? rows : std::min(rows, static_cast<int>(static_cast<float>(k) / fb * fr));
        if (end > start)
        {
            for (int l = 0; l < n; ++l)
            {
                TaskParams.y_start = start;
                TaskParams.y_end = end;
                TaskParams.slice_index = l;
                TaskParams.slice_count = n;
                C_AddTask(func, TaskParams);
            }
            // Each band is finished before the next is queued, so the progress reported below
            // covers completed rows only.
            C_WaitTasks();
        }
        if (rows > 0)
            C_AddMessage(progress.category, progress.start + static_cast<float>(end) /
                                                                 static_cast<float>(rows) * progress.delta);
    }
}

// What separates the two variants: the light flag, the range of texture slots, the exponent scale
// and the task entry points.
struct BokehKind
{
    bool light;
    int firstSlot;
    int slotSpan;
    float exponentScale;
    TaskFunc table, plane, blur, blend;
};

// Returns 0 on success and -1 when the aperture is unusable, memory runs out or the rotation
// fails. Those exits come before the blend, so they leave dst unwritten.
int RunBokeh(const BokehKind& kind, unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
             MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    BokehVars& v = TaskParamsV;
    // The added 0.05 keeps a product just below a whole number from losing a slot. For the blur, a
    // slider at 1 gives 68 + 31 = 99 and one at 0.5 gives 68 + 15 = 83.
    const int slot = kind.firstSlot +
                     static_cast<int>(static_cast<float>(kind.slotSpan) * MP::SliderRow(params, 0) + 0.05f);
    const float s = std::clamp(0.2f * MP::SliderRow(params, 5) + 0.3f, 0.01f, 1.0f);
    // A working image of no pixels would leave nothing to scale back up: at least one pixel each way.
    v.D = std::max(1, static_cast<int>(s * static_cast<float>(w)));
    v.F = std::max(1, static_cast<int>(s * static_cast<float>(h)));
    // The factor s shrinks the window along with the working image, so the blur keeps its size
    // relative to the picture when the working resolution changes.
    v.b = MP::SliderRow(params, 1) * params->previewscalingfactor * 5.0f * s;
    // Written as a negation so that NaN is caught as well as negative values.
    if (!(v.b >= 0.0f))
        v.b = 0.0f;
    v.q = 1.0f - 2.0f * MP::SliderRow(params, 4);
    v.light = kind.light;
    v.L = MP::SliderRow(params, 3);
    v.exponent = kind.exponentScale * v.L;
    v.boost = 9.0f * v.L + 1.0f;
    const unsigned short* texture = static_cast<const unsigned short*>(MP_UI_GetTexturePointer(slot));
    const int tw = MP_UI_GetTextureSizeX(slot), th = MP_UI_GetTextureSizeY(slot);
    // The extents are single bytes and the texels RGB16: anything else cannot be read as an aperture.
    if (!texture || tw < 1 || th < 1 || tw > kMaxApertureWidth || MP_UI_GetTextureItemsize(slot) != 6)
        return -1;
    v.tw = tw;
    v.th = th;
    const size_t texels = static_cast<size_t>(tw) * th;
    const size_t work = static_cast<size_t>(v.D) * v.F;
    unsigned short* turned = static_cast<unsigned short*>(MP::FilterMalloc(texels * 6));
    // Each allocation is tried only if the one before it succeeded, so testing the last link
    // covers the chain. The extra 2 * th bytes hold the row extents.
    unsigned char* mask = turned ? static_cast<unsigned char*>(MP::FilterMalloc(texels + 2 * th)) : nullptr;
    unsigned short* worksrc = mask ? static_cast<unsigned short*>(MP::FilterMalloc(work * 6)) : nullptr;
    unsigned short* result = worksrc ? static_cast<unsigned short*>(MP::FilterMalloc(work * 6)) : nullptr;
    const bool scratch = result && MP::FilterScratch(work * 16);
    // Handles any partial set of buffers, since freeing null does nothing. The plane lies in the
    // engine's buffer and is not freed here.
    auto release = [&]
    {
        std::free(turned);
        std::free(mask);
        std::free(worksrc);
        std::free(result);
    };
    if (!scratch || MP_UI_RotateBuffer(tw, th, texture, turned, 0, 1.0f - MP::SliderRow(params, 2) - 0.0166f,
                                       0.0f, 0.0f, 0.5f, 0.5f) != 0)
    {
        release();
        return -1;
    }
    PrepareMask(turned, mask, tw, th);
    MP_MT_zoomPreviewPicture(src, worksrc, static_cast<float>(v.D), static_cast<float>(v.F),
                             static_cast<float>(v.D), static_cast<float>(w), static_cast<float>(h), 0.0f,
                             0.0f, static_cast<float>(w), static_cast<float>(h));
    // The scaling may have borrowed the engine block; it only grows, so ask for it again.
    v.plane = static_cast<float*>(MP_UpdateBuffer(work * 16));
    if (!v.plane)
    {
        release();
        return -1;
    }
    v.width = w;
    v.height = h;
    v.src = src;
    v.dst = dst;
    v.worksrc = worksrc;
    v.result = result;
    v.mask = mask;
    TaskParams.ptr_c = params;
    TaskParams.vars = &v;
    // The order matters: the plane looks up weights in the table, the blur reads the plane, and
    // the blend reads the blurred result.
    MP::RunLutSlices(kind.table, TaskParams);
    MP::RunOnePack(kind.plane, TaskParams, v.F);
    RunColumnBands(kind.blur, v.F);
    RunColumnBands(kind.blend, h);
    release();
    return 0;
}
} // namespace

// The mask needs room for tw * th + 2 * th bytes, and tw may be at most 255 because the extents
// are stored as bytes.
void MP_prepare_calcPixelBokehBlur(const unsigned short* turned, unsigned char* mask, int tw, int th)
{
    PrepareMask(turned, mask, tw, th);
}
void MP_prepare_calcPixelBokehLight(const unsigned short* turned, unsigned char* mask, int tw, int th)
{
    PrepareMask(turned, mask, tw, th);
}
// The two variants have separate task entry points that run the same code; what differs is decided
// by the light flag and the exponents in the shared variables.
void MP_TaskPre1_calcPixelBokehBlur(TaskFuncParams tp)
{
    TableSlice(tp);
}
void MP_TaskPre1_calcPixelBokehLight(TaskFuncParams tp)
{
    TableSlice(tp);
}
void MP_TaskPre2_calcPixelBokehBlur(TaskFuncParams tp)
{
    PlaneRows(tp);
}
void MP_TaskPre2_calcPixelBokehLight(TaskFuncParams tp)
{
    PlaneRows(tp);
}
void MP_Task_calcPixelBokehBlur(TaskFuncParams tp)
{
    BlurRows(tp);
}
void MP_Task_calcPixelBokehLight(TaskFuncParams tp)
{
    BlurRows(tp);
}
void MP_TaskBlend_calcPixelBokehBlur(TaskFuncParams tp)
{
    BlendRows(tp);
}
void MP_TaskBlend_calcPixelBokehLight(TaskFuncParams tp)
{
    BlendRows(tp);
}

// Picks among slots 68 to 99 for sliders from 0 to 1, with a highlight exponent of twice the light
// slider.
int MP_calcPixelBokehBlur(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                          unsigned, MP_Params* params)
{
    return RunBokeh({false, 68, 31, 2.0f, MP_TaskPre1_calcPixelBokehBlur, MP_TaskPre2_calcPixelBokehBlur,
                     MP_Task_calcPixelBokehBlur, MP_TaskBlend_calcPixelBokehBlur},
                    width, height, src, dst, params);
}

// Picks among slots 660 to 677. The exponent is four times the light slider, so at equal settings
// bright pixels dominate the mean more strongly than in the plain blur.
int MP_calcPixelBokehLight(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                           unsigned, unsigned, MP_Params* params)
{
    return RunBokeh({true, 660, 17, 4.0f, MP_TaskPre1_calcPixelBokehLight, MP_TaskPre2_calcPixelBokehLight,
                     MP_Task_calcPixelBokehLight, MP_TaskBlend_calcPixelBokehLight},
                    width, height, src, dst, params);
}
