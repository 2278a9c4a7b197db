// Dab and stroke painting. "Abstrakte Malerei" spreads the colour of each local maximum of a
// brightness-and-colourfulness key one pixel further per pass, so saturated spots grow into patches.
// "Pinselstriche" paints layers of textured strokes on a jittered grid, each stroke in the mean colour
// of the untouched source under its mask, the strokes shrinking from layer to layer; a wax relief may
// follow.
//
// Both work on private pictures and write dst only at the end, so src may equal dst. A run cancelled
// after its last pass leaves dst as it was: the dropped tasks left the private pictures incomplete.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"
#include "sampling/MP_blur.h"

namespace
{
// ---- "Abstrakte Malerei" --------------------------------------------------------------------------

struct PointVars
{
    const unsigned short* in = nullptr;
    unsigned short* out = nullptr;
    // Computed once from the source and then blurred; the passes don't update it, so colours keep
    // moving towards the same maxima.
    uint16_t* key = nullptr;
    MP::LumWeights q{};
    int width = 0, height = 0;
    int own = 0; // weight of the pixel's own colour, of 256
};

TaskFuncParams PointParams;
PointVars PointParamsV;

// The key is half the luminance plus half the channel spread, which favours saturated colours over
// bright neutral ones. With weights adding up to 16384, white gets 32767, while pure red with a
// weight of 4915 gets 9829 + 32767 = 42596.
void MP_TaskPreSat_calcPixelPointilize(TaskFuncParams tp)
{
    const PointVars* v = static_cast<const PointVars*>(tp.vars);
    const size_t first = static_cast<size_t>(tp.y_start) * v->width;
    const size_t end = static_cast<size_t>(tp.y_end) * v->width;
    for (size_t i = first; i < end; ++i)
    {
        const unsigned short* px = v->in + i * 3;
        const int64_t half = (static_cast<int64_t>(px[1]) * v->q.g + static_cast<int64_t>(px[0]) * v->q.r +
                              static_cast<int64_t>(px[2]) * v->q.b) >>
                             15;
        const int spread = std::max({px[0], px[1], px[2]}) - std::min({px[0], px[1], px[2]});
        // Weights from a block whose luminance weights do not sum to 1 could leave 16 bits.
        v->key[i] =
            static_cast<uint16_t>(std::min<int64_t>(65535, std::max<int64_t>(0, half + (spread >> 1))));
    }
}

// One pass: each inner pixel blends towards the neighbour with the highest key. It reads only in
// and key and writes only its own rows of out, so slices can't affect each other. A pixel that is
// itself the maximum mixes with itself and stays unchanged.
void MP_Task_calcPixelPointilize(TaskFuncParams tp)
{
    const PointVars* v = static_cast<const PointVars*>(tp.vars);
    const int w = v->width, h = v->height;
    const int own = v->own, other = 256 - own;
    static const int dx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    static const int dy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * w;
        // Border pixels are copied, so the eight neighbour reads below need no bounds checks. The
        // copy can't be dropped, because out is the input of the next pass.
        if (y == 0 || y == h - 1)
        {
            std::memcpy(v->out + row * 3, v->in + row * 3, static_cast<size_t>(w) * 6);
            continue;
        }
        for (int x = 0; x < w; ++x)
        {
            const size_t at = row + x;
            unsigned short* out = v->out + at * 3;
            const unsigned short* self = v->in + at * 3;
            if (x == 0 || x == w - 1)
            {
                std::memcpy(out, self, 6);
                continue;
            }
            size_t best = at;
            int bestKey = v->key[at];
            for (int k = 0; k < 8; ++k)
            {
                const size_t q = static_cast<size_t>(y + dy[k]) * w + static_cast<size_t>(x + dx[k]);
                // The strict comparison leaves a pixel alone on a flat key, and among equal
                // neighbours the first in table order wins.
                if (v->key[q] > bestKey)
                {
                    bestKey = v->key[q];
                    best = q;
                }
            }
            const unsigned short* pick = v->in + best * 3;
            // The two weights add up to 256, so the result stays within 16 bits. With own = 128,
            // 1000 and 3000 blend to 2000.
            for (int ch = 0; ch < 3; ++ch)
                out[ch] = static_cast<unsigned short>((own * self[ch] + other * pick[ch]) >> 8);
        }
    }
}

// ---- "Pinselstriche" --------------------------------------------------------------------------------

constexpr int kJitterSize = 65536;

// Settings of the current layer. d and the contents of jitter change between layers, so they may
// be written only while no stroke task is running.
struct BrushVars
{
    const unsigned short* src = nullptr;
    unsigned short* canvas = nullptr;
    const unsigned short* tex = nullptr;
    const int* jitter = nullptr;
    int* caches = nullptr; // per slice: width column entries, then height row entries
    int width = 0, height = 0;
    int tw = 0, th = 0;
    int d = 1;
    float opacity = 0.0f;
};

TaskFuncParams BrushParams;
BrushVars BrushParamsV;

// Every slice walks the whole stroke grid in the same order but paints only its own rows.
// Overlapping strokes therefore stack alike on both sides of a slice border.
void MP_Task_calcPixelPaintbrush(TaskFuncParams tp)
{
    const BrushVars* v = static_cast<const BrushVars*>(tp.vars);
    const int w = v->width, h = v->height, d = v->d, tw = v->tw, th = v->th;
    // Each slice has its own block of width + height entries, picked by slice_index, so concurrent
    // tasks don't overwrite each other's lookups.
    int* colCache = v->caches + static_cast<size_t>(tp.slice_index) * (static_cast<size_t>(w) + h);
    int* rowCache = colCache + w;
    const float inv = 1.0f / static_cast<float>(2 * d);
    const float sx = static_cast<float>(tw) * inv;
    const float sy = inv * static_cast<float>(th);
    const int q = static_cast<int>(16384.0f * v->opacity);
    // Grid steps equal the stroke size of 2d, and the end test comes after the work so that the
    // far edge is covered too. For h = 100 and d = 20 the rows are -20, 20, 60 and 100.
    for (int gy = -d;; gy += 2 * d)
    {
        for (int gx = -d;; gx += 2 * d)
        {
            // The hash depends only on the grid position, so all slices find the same offsets for
            // a stroke without sharing any state.
            const int hash = static_cast<int>(static_cast<float>(gx) * 0.1415926f * 17.0f +
                                              static_cast<float>(gy) * 0.71281826f * 31.0f);
            // The complement reads the jitter table from the opposite end, giving the vertical
            // offset a different entry from the horizontal one: hash 5 uses entries 65530 and 5.
            // The mask matches kJitterSize and also handles negative hashes. A is the top edge of
            // the stroke, c its centre column.
            const int A = gy - d + v->jitter[(~hash) & 0xFFFF];
            const int c = gx + v->jitter[hash & 0xFFFF];
            const int y0 = std::max(0, A), y1 = std::min(h, A + 2 * d);
            const int x0 = std::max(0, c - d), x1 = std::min(w, c + d);
            // Strokes wholly outside the picture or this slice are skipped before any pixel is
            // read.
            if (y0 < y1 && x0 < x1 && y0 < tp.y_end && y1 > tp.y_start)
            {
                // Texel columns are measured from the unclipped left edge, so a stroke cut off by
                // the border shows the matching part of its mask instead of a squeezed one. With
                // tw = 256 and d = 32, the tenth pixel past the edge reads texel 40.
                for (int x = x0; x < x1; ++x)
                    colCache[x - x0] =
                        std::min(tw - 1, static_cast<int>(sx * static_cast<float>(x - (c - d))));
                for (int y = y0; y < y1; ++y)
                    rowCache[y - y0] = std::min(th - 1, static_cast<int>(sy * static_cast<float>(y - A)));
                // The colour over the whole box, from the source, so every slice agrees on it.
                int64_t sum[3] = {0, 0, 0};
                int64_t k = 0;
                for (int y = y0; y < y1; ++y)
                {
                    const unsigned short* texRow = v->tex + static_cast<size_t>(rowCache[y - y0]) * tw * 3;
                    const unsigned short* s = v->src + (static_cast<size_t>(y) * w) * 3;
                    for (int x = x0; x < x1; ++x)
                    {
                        // The high byte of the green channel is the mask, and values up to 3 count
                        // as outside. The painting loop uses the same limit, so the mean covers
                        // the pixels the stroke would paint.
                        if ((texRow[colCache[x - x0] * 3 + 1] >> 8) > 3)
                        {
                            ++k;
                            sum[0] += s[x * 3] >> 3;
                            sum[1] += s[x * 3 + 1] >> 3;
                            sum[2] += s[x * 3 + 2] >> 3;
                        }
                    }
                }
                // A box whose visible part has no mask pixels has no mean colour; skipping it also
                // avoids dividing by zero.
                if (k > 0)
                {
                    int mc[3];
                    // The samples were summed without their low three bits, and the factor 8
                    // restores the scale. The opacity is multiplied in here, once per stroke, and
                    // the product stays below 2^31 for q up to 16384.
                    for (int ch = 0; ch < 3; ++ch)
                        mc[ch] = q * (static_cast<int>(sum[ch] / k) * 8);
                    // Only the painting is limited to the slice. Clipping the averaging as well
                    // would give one stroke different colours in different slices.
                    const int ys = std::max(y0, tp.y_start), ye = std::min(y1, tp.y_end);
                    for (int y = ys; y < ye; ++y)
                    {
                        const unsigned short* texRow =
                            v->tex + static_cast<size_t>(rowCache[y - y0]) * tw * 3;
                        unsigned short* o = v->canvas + (static_cast<size_t>(y) * w) * 3;
                        for (int x = x0; x < x1; ++x)
                        {
                            const int M = texRow[colCache[x - x0] * 3 + 1] >> 8;
                            if (M <= 3)
                                continue;
                            for (int ch = 0; ch < 3; ++ch)
                            {
                                const int cv = o[x * 3 + ch];
                                // Opacity mixes the stroke colour with the canvas first, then the
                                // mask blends that result in. With q = 8192, M = 128, a mean of
                                // 40000 and a canvas value of 20000, the mix is 30000 and the
                                // stored value 25000.
                                o[x * 3 + ch] = static_cast<unsigned short>(
                                    (M * ((mc[ch] + (16384 - q) * cv) >> 14) + cv * (256 - M)) >> 8);
                            }
                        }
                    }
                }
            }
            if (gx >= w - d)
                break;
        }
        if (gy >= h - d)
            break;
    }
}

// The preview scale limited to 0..1, so preset counts stay within their full-size bounds.
float PreviewScale(const MP_Params* params)
{
    return MP::Slider(params->previewscalingfactor);
}
} // namespace

// Builds and blurs the key, then runs the passes between two private pictures. An empty picture
// returns 0 at once; failed allocation or blur returns -1 with dst untouched.
int MP_calcPixelPointilize(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                           unsigned, unsigned, MP_Params* params)
{
    MP::EngineLock lock;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    if (pixels == 0)
        return 0;
    const float psf = PreviewScale(params);
    // Gives 1 to 50 passes. Each pass carries colour one pixel further, so a smaller preview needs
    // fewer: a full slider at scale 0.5 gives 49 * 0.25 + 1, cut to 13. The final copy relies on
    // there being at least one.
    const int passes = static_cast<int>(MP::SliderRow(params, 0) * 49.0f * (psf * psf) + 1.0f);
    // At most 250 of 256, so even a full slider leaves some weight for the neighbour's colour.
    const int own = static_cast<int>(256.0f * (0.98f * std::pow(MP::SliderRow(params, 1), 0.9f)));

    uint16_t* key = static_cast<uint16_t*>(MP::FilterMalloc(pixels * sizeof(uint16_t)));
    // Each allocation is tried only if the one before succeeded, so testing the last pointer
    // covers all three. Freeing the null ones is harmless.
    unsigned short* A = key ? static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6)) : nullptr;
    unsigned short* B = A ? static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6)) : nullptr;
    auto release = [&]()
    {
        std::free(key);
        std::free(A);
        std::free(B);
    };
    if (!B)
    {
        release();
        return -1;
    }
    PointVars& v = PointParamsV;
    v.in = src;
    v.key = key;
    v.q = MP::QWeights(params, 16384.0f);
    v.width = w;
    v.height = h;
    v.own = own;
    PointParams.ptr_c = params;
    PointParams.vars = &v;
    MP::RunOnePack(MP_TaskPreSat_calcPixelPointilize, PointParams, h);
    if (MP_MT_BlurUnsignedShortBufferKernelSize(2, 2, w, h, key, key, 2, 2) == -1)
    {
        release();
        return -1;
    }
    const MP::FilterProgress progress = MP::CurrentProgress();
    for (int i = 0; i < passes; ++i)
    {
        // The first pass reads src and writes B; after that the passes alternate B to A and A to
        // B, so src is never written by a pass.
        v.in = i == 0 ? src : (i % 2 == 1 ? B : A);
        v.out = i % 2 == 1 ? A : B;
        MP::RunOnePack(MP_Task_calcPixelPointilize, PointParams, h);
        if (i % 8 == 0)
            C_AddMessage(progress.category, progress.start + static_cast<float>(i + 1) * 0.9f /
                                                                 static_cast<float>(passes) * progress.delta);
    }
    // An odd number of passes ends in B, an even number in A.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, passes % 2 == 1 ? B : A, pixels * 6);
    C_AddMessage(progress.category, progress.start + progress.delta);
    release();
    return 0;
}

int MP_calcPixelPaintbrush(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                           unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    MP::EngineLock lock;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    // Picks one of 32 slots, 440 to 471. The small addend keeps a slider position just under a
    // whole step from being cut to the slot below.
    const int slot = 440 + static_cast<int>(31.0f * MP::SliderRow(params, 0) + 0.05f);
    const unsigned short* tex = static_cast<const unsigned short*>(MP_UI_GetTexturePointer(slot));
    const int tw = MP_UI_GetTextureSizeX(slot), th = MP_UI_GetTextureSizeY(slot);
    // Stroke masks are RGB16 texels; anything else would be read past its end.
    if (!tex || tw <= 0 || th <= 0 || MP_UI_GetTextureItemsize(slot) != 6)
        return -1;
    if (pixels == 0)
        return 0;
    // This count sizes the caches and also sets the number of slices per layer; the two must
    // agree, or a slice index would point past its block.
    const int n = MP::FilterThreads();
    unsigned short* canvas = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6));
    int* jitter = canvas ? static_cast<int*>(MP::FilterMalloc(kJitterSize * sizeof(int))) : nullptr;
    // The texel index caches of every slice, had before the first layer so no layer is left unpainted.
    int* caches = jitter ? static_cast<int*>(MP::FilterMalloc(static_cast<size_t>(n) *
                                                              (static_cast<size_t>(w) + h) * sizeof(int)))
                         : nullptr;
    auto release = [&]()
    {
        std::free(canvas);
        std::free(jitter);
        std::free(caches);
    };
    if (!caches)
    {
        release();
        return -1;
    }
    MP_Params local;
    std::memcpy(&local, params, sizeof(MP_Params));
    // Strokes are painted over a copy of the source, so gaps between them show the original
    // picture.
    std::memcpy(canvas, src, pixels * 6);

    // The fixed seed makes equal settings repeat the same strokes. The slider then reseeds up to
    // 1000 times from the generator's own output, each step leading to another arrangement.
    MP_UI_SetRandomSeed(0x12345678);
    const int reseeds = static_cast<int>(MP::SliderRow(params, 4) * 1000.0f);
    for (int i = 0; i < reseeds; ++i)
    {
        const int a = MP_rand();
        const int b = MP_rand();
        // Masking both draws to 15 bits keeps the combined seed within a positive int.
        MP_UI_SetRandomSeed(((a & 0x7fff) << 16) + (b & 0x7fff));
    }
    const int layers = static_cast<int>(MP::SliderRow(params, 1) * 95.0f + 5.0f);
    // Held far below the int range, so 2d and the grid steps cannot overflow.
    const float S =
        std::min(1.0e7f, static_cast<float>(tw) * (MP::SliderRow(params, 2) * PreviewScale(params)) * 3.0f);

    BrushVars& v = BrushParamsV;
    v.src = src;
    v.canvas = canvas;
    v.tex = tex;
    v.jitter = jitter;
    v.caches = caches;
    v.width = w;
    v.height = h;
    v.tw = tw;
    v.th = th;
    v.opacity = MP::SliderRow(params, 3);
    BrushParams.ptr_c = params;
    BrushParams.vars = &v;
    const MP::FilterProgress progress = MP::CurrentProgress();
    for (int layer = 1; layer <= layers; ++layer)
    {
        // Half the stroke size, falling linearly from S in the first layer towards a fifth of it.
        // With 10 layers and S = 100, layer 6 gets about 60 and layer 10 about 28.
        int d =
            static_cast<int>((static_cast<float>(layer - 1) / static_cast<float>(layers) * -0.8f + 1.0f) * S);
        // d is used as a divisor, a grid step and a modulus, so it must not reach 0.
        if (d <= 0)
            d = 1;
        v.d = d;
        // Fresh offsets for each layer, from -d to d - 1 for non-negative draws, so a stroke moves
        // by at most half its size.
        for (int i = 0; i < kJitterSize; ++i)
            jitter[i] = MP_rand() % (2 * d) - d;
        int start = 0;
        for (int k = 1; k <= n; ++k)
        {
            const int end = MP::OnePackEnd(k, n, h);
            // With more threads than rows some slices are empty and get no task.
            if (end <= start)
                continue;
            BrushParams.y_start = start;
            BrushParams.y_end = end;
            BrushParams.slice_index = k - 1;
            C_AddTask(MP_Task_calcPixelPaintbrush, BrushParams);
            start = end;
        }
        // The next layer changes d and jitter and paints over this one, so all its tasks must
        // finish first.
        C_WaitTasks();
        if ((layer - 1) % 4 == 0)
            C_AddMessage(progress.category, progress.start + static_cast<float>(layer) /
                                                                 static_cast<float>(layers) * 0.9f *
                                                                 progress.delta);
    }
    // Read once, so that the copy and the relief act on the same answer.
    const bool cancelled = MP_UI_GetIsCalculatingCancelRequest() != 0;
    if (!cancelled)
        std::memcpy(dst, canvas, pixels * 6);
    release();
    // The relief works on the finished strokes in dst, which is why it follows the copy and can
    // run after the buffers are freed. Its settings go into the local copy, leaving the caller's
    // params unchanged.
    if (!cancelled && MP::SliderRow(params, 5) > 0.01f)
    {
        local.p[0][0] = 0.1f;
        local.p[1][0] = 0.5f;
        local.p[2][0] = params->p[6][0];
        local.p[2][1] = params->p[6][1];
        // Not checked: a relief without memory leaves the strokes, still a valid picture.
        MP_calcPixelWaxPaint(width, height, dst, dst, srcPixelBytes, dstPixelBytes, &local);
    }
    return 0;
}
