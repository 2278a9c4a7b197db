// Kaleidoscope and cubes.
//
// The kaleidoscope combines the picture with itself turned about a centre by 360 degrees / K (plus a
// twist that grows with the radius), pass after pass on the previous result, so that the lighter of
// all K turned copies remains; the black and white points are then spread.
//
// Cubes draw a staggered pattern of shaded cube sprites, each filled with the mean colour of the
// picture under it, into a layer that a mask curve over the brightness mixes into the picture.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "MP_calc.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_interpol.h"

namespace
{
TaskFuncParams TaskParams;

struct Vars
{
    int width = 0;
    int height = 0;
    const unsigned short* src = nullptr;
    unsigned short* out = nullptr;
    // Kaleidoscope
    float angle = 0.0f;
    float twist = 0.0f;
    float zoom = 1.0f;
    float cx = 0.0f, cy = 0.0f;
    // Cubes
    const unsigned short* layer = nullptr;
    const float* curve = nullptr;
};
Vars TaskParamsV;

void MP_TaskPre1_calcPixelKaleidoskop(TaskFuncParams tp)
{
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp_table[i] = sinf(static_cast<float>(i) * 9.5875264e-5f);
}

void MP_Task_calcPixelKaleidoskop(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width, h = v->height;
    const float* S = MP_temp_table;
    const float scale = 1.0f / v->zoom * 0.9995f;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t at = (static_cast<size_t>(y) * w + x) * 3;
            const float dx = static_cast<float>(x) - v->cx, dy = static_cast<float>(y) - v->cy;
            const float r = sqrtf(dx * dx + dy * dy) * scale;
            const float theta = atan2f(dy, dx) + v->angle + v->twist * r;
            const float q = theta * 10430.378f;
            // A turn too large to be an integer (a wild twist) reads as no turn.
            const int64_t k = std::fabs(q) < 1.0e15f ? static_cast<int64_t>(q) : 0;
            const float sx = v->cx - r * S[static_cast<uint64_t>(k) & 0xffffu];
            const float sy = v->cy + r * S[static_cast<uint64_t>(k + 16384) & 0xffffu];
            int c[3];
            MP_tex2D16intBilinearSeemlessToInt(w, h, v->src, &c[0], &c[1], &c[2], sx, sy);
            for (int ch = 0; ch < 3; ++ch)
                v->out[at + ch] =
                    static_cast<unsigned short>(std::max<int>(v->src[at + ch], std::clamp(c[ch], 0, 65535)));
        }
}

// ---- Cubes -----------------------------------------------------------------------------------------

constexpr int kCubeSlot = 3;

void MP_TaskPre1_calcPixelCubify(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp_table, v->curve);
}

void MP_Task_calcPixelCubifyReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t at = (static_cast<size_t>(y) * w + x) * 3;
            const unsigned short* s = v->src + at;
            const int sum = s[0] + s[1] + s[2];
            const float m = MP_temp_table[static_cast<int>(static_cast<float>(sum) * 0.33333f) & 0xffff];
            for (int ch = 0; ch < 3; ++ch)
            {
                const float o =
                    (static_cast<float>(s[ch]) * (1.0f - m) + static_cast<float>(v->layer[at + ch]) * m) *
                    MP::kInv65535;
                v->out[at + ch] =
                    o > 1.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(o * 65535.0f));
            }
        }
}

// One cube: the mean colour of the source under its opaque texels, drawn shaded into the layer.
void DrawCube(const unsigned short* src, unsigned short* layer, int w, int h, const unsigned short* sheet,
              int sheetWidth, int bandRow, int top, int left, int size, float transparency)
{
    const int y0 = std::max(0, top), y1 = std::min(h, top + size);
    const int x0 = std::max(0, left), x1 = std::min(w, left + size);
    if (y0 >= y1 || x0 >= x1)
        return;
    auto texel = [&](int x, int y)
    { return sheet + (static_cast<size_t>(bandRow + (y - top)) * sheetWidth + (x - left)) * 3; };
    int64_t sum[3] = {0, 0, 0};
    int64_t count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            if (texel(x, y)[0] == 0)
                continue;
            const unsigned short* s = src + (static_cast<size_t>(y) * w + x) * 3;
            for (int ch = 0; ch < 3; ++ch)
                sum[ch] += s[ch];
            ++count;
        }
    if (count == 0)
        return;
    float mean[3];
    for (int ch = 0; ch < 3; ++ch)
        mean[ch] = static_cast<float>(sum[ch] / count);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const unsigned short* t = texel(x, y);
            if (t[0] == 0)
                continue;
            const size_t at = (static_cast<size_t>(y) * w + x) * 3;
            for (int ch = 0; ch < 3; ++ch)
            {
                const float c =
                    static_cast<float>(src[at + ch]) * transparency + (1.0f - transparency) * mean[ch];
                const float o = c * static_cast<float>(t[ch]) * 1.5f / 65535.0f;
                layer[at + ch] = o >= 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(o));
            }
        }
}
} // namespace

int MP_calcPixelKaleidoskop(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                            unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (w <= 0 || h <= 0)
        return 0;
    const size_t pixels = static_cast<size_t>(width) * height;
    MP_Params local;
    std::memcpy(&local, params, sizeof(MP_Params));
    unsigned short* A = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6));
    unsigned short* B = A ? static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6)) : nullptr;
    if (!A || !B)
    {
        std::free(A);
        return -1;
    }
    const MP::FilterProgress progress = MP::CurrentProgress();
    const int K = static_cast<int>(13.0f * MP::SliderRow(params, 0) + 3.05f + 0.001f);
    Vars& v = TaskParamsV;
    v = Vars{};
    v.width = w;
    v.height = h;
    v.angle = (1.0f - (0.5f / static_cast<float>(K) * 2.0f + 0.5f) - 0.75f) * 2.0f * 3.1415927f;
    v.twist = (1.0f - MP::SliderRow(params, 1) - 0.5f) * 0.0007f / params->previewscalingfactor;
    if (!std::isfinite(v.twist))
        v.twist = 0.0f;
    v.zoom = powf(MP::SliderRow(params, 2), 1.8f) + 1.0f;
    // The centre is a position inside the picture.
    v.cx = static_cast<float>(w) * MP::Slider(params->p[4][0]);
    v.cy = static_cast<float>(h) * MP::Slider(params->p[4][1]);
    TaskParams.ptr_c = params;
    TaskParams.vars = &v;

    MP::RunLutSlices(MP_TaskPre1_calcPixelKaleidoskop, TaskParams);
    const unsigned short* from = src;
    unsigned short* to = B;
    for (int i = 0; i < K - 1; ++i)
    {
        v.src = from;
        v.out = to;
        MP::RunPacks(MP_Task_calcPixelKaleidoskop, TaskParams, h, 0);
        C_AddMessage(progress.category, progress.start + static_cast<float>(i + 1) * 0.8f /
                                                             static_cast<float>(K) * progress.delta);
        from = to;
        to = to == B ? A : B;
    }
    // The spread runs in place on the last pass's buffer: should it not get its histograms, the
    // unstretched result stays instead of a buffer it never wrote.
    unsigned short* last = const_cast<unsigned short*>(from);
    local.p[0][0] = 0.99f * MP::SliderRow(params, 3) + 0.01f;
    const int savedCategory = MP::_category;
    MP::_category = -1;
    MP_calcPixelWeighedBW(width, height, last, last, srcPixelBytes, dstPixelBytes, &local);
    MP::_category = savedCategory;
    C_AddMessage(progress.category, progress.start + 0.9f * progress.delta);
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, last, pixels * 6);
    C_AddMessage(progress.category, progress.start + progress.delta);
    std::free(A);
    std::free(B);
    return 0;
}

int MP_calcPixelCubify(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                       unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (w <= 0 || h <= 0)
        return 0;
    const int size = static_cast<int>(7.0f * MP::SliderRow(params, 0) + 1.0f);
    const int m = static_cast<int>(8.0f * MP::SliderRow(params, 2) + 0.05f) + 2 * size + 1;
    const float transparency = MP::SliderRow(params, 1);
    // The sprites are read at fixed offsets: a sheet too small for this size class is refused.
    const unsigned short* sheet = static_cast<const unsigned short*>(MP_UI_GetTexturePointer(kCubeSlot));
    const int sheetWidth = MP_UI_GetTextureSizeX(kCubeSlot);
    if (!sheet || MP_UI_GetTextureItemsize(kCubeSlot) != 6 || sheetWidth < 2 * m ||
        MP_UI_GetTextureSizeY(kCubeSlot) < 64 * size)
        return -1;
    const size_t pixels = static_cast<size_t>(width) * height;
    unsigned short* layer = static_cast<unsigned short*>(MP::FilterScratch(pixels * 6));
    if (!layer)
        return -1;
    Vars& v = TaskParamsV;
    v = Vars{};
    v.width = w;
    v.height = h;
    v.src = src;
    v.out = dst;
    v.layer = layer;
    v.curve = params->p[3];
    TaskParams.ptr_c = params;
    TaskParams.vars = &v;
    MP::RunLutSlices(MP_TaskPre1_calcPixelCubify, TaskParams);
    std::memset(layer, 0, pixels * 6);

    const int pitch = 2 * m - size;
    const int bandRow = 64 * (size - 1);
    for (int r = 0;; ++r)
    {
        const int top = -3 * m + r * pitch;
        const int F = (r % 2 == 0) ? 0 : m;
        for (int c = 0; 2 * m * c < w + 2 * m; ++c)
            DrawCube(src, layer, w, h, sheet, sheetWidth, bandRow, top, F - 3 * m + 2 * m * c, 2 * m,
                     transparency);
        if (!(static_cast<int64_t>(r + 1) * pitch < static_cast<int64_t>(h) + 4 * m))
            break;
    }
    // Each pixel reads only itself and its layer pixel, so the blend may write in place.
    MP::RunPacks(MP_Task_calcPixelCubifyReduced, TaskParams, h, 8);
    return 0;
}
