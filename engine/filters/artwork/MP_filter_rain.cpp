// Rain and the bubble-tea raster.
//
// Rain draws slanted streaks that brighten over their first 80 % and fade over the rest, blended
// towards 80 % of full scale. The drops are spread evenly over the height by their index; only their
// columns, opacities and lengths are random, from a fixed seed. Overlapping drops are drawn one after
// another by a single task per batch of 65536 (the engine tables hold one batch). Streaks wrap around
// all four edges by a true remainder, so a streak that drifts further than the picture is wide stays
// inside it.
//
// Bubble-tea covers the picture with a raster of shaded spheres, one per cell, larger for brighter
// cells; where spheres overlap the nearer surface wins through a depth plane. The spheres are drawn on
// the calling thread into the scratch block and copied into dest at the end.
//
// Rain draws on dest after a copy of the source, so the caller's source is never written.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"

namespace
{
TaskFuncParams TaskParams;

struct Vars
{
    int width;
    int height;
    float direction; // columns per row
    int first;       // drops [first, end) of the batch
    int end;
    int marker;
    unsigned short* image;
};
Vars TaskParamsV;

constexpr int kDropBatch = 65536;
constexpr int kDropMarker = 0xFFFF;
constexpr int kRainLevel = 52428; // 80 % of full scale

inline size_t PixelIndex(int x, int y, int width)
{
    return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
}

inline int Wrap(int v, int n)
{
    const int r = v % n;
    return r < 0 ? r + n : r;
}

inline int ToIntBounded(float v)
{
    if (!(v > -1.0e9f))
        return -1000000000;
    return v < 1.0e9f ? static_cast<int>(v) : 1000000000;
}

inline float Rand15()
{
    return static_cast<float>(MP_rand() & 0x7fff) * (1.0f / 32768.0f);
}

inline void RainPixel(unsigned short* p, int k)
{
    for (int ch = 0; ch < 3; ++ch)
        p[ch] = static_cast<unsigned short>(((16383 - k) * p[ch] + k * kRainLevel) >> 14);
}

void MP_Task_calcPixelRain(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width, h = v->height;
    const int count = v->end - v->first;
    for (int j = 0; j < count; ++j)
    {
        if (MP_itemp_table[j] != v->marker)
            continue;
        float x = MP_temp_table[j];
        const float l = MP_temp3_table[j];
        const float m = MP_temp4_table[j];
        int row = Wrap(ToIntBounded(MP_temp2_table[j]), h);
        const int steps = ToIntBounded(m);
        const float inv = 1.0f / m;
        for (int i = 0; i < steps; ++i)
        {
            const float u = static_cast<float>(i) * inv;
            const float p = u < 0.8f ? 1.25f * u : 1.0f - 5.0f * (u - 0.8f);
            // The fraction belongs to the unwrapped column; only the index wraps.
            const int X0 = ToIntBounded(x);
            const int X = Wrap(X0, w);
            const float fr = x - static_cast<float>(X0);
            const float B = (1.0f - fr) * l * p;
            RainPixel(v->image + PixelIndex(X, row, w), static_cast<int>(B * 16383.0f));
            const int Xr = X + 1 < w ? X + 1 : 0;
            RainPixel(v->image + PixelIndex(Xr, row, w), static_cast<int>((1.0f - B) * l * p * 16383.0f));
            row = row + 1 < h ? row + 1 : 0;
            x += v->direction;
        }
    }
}

// ---- Bubble-tea -----------------------------------------------------------------------------------

struct BubbleArgs
{
    int width;
    int height;
    const unsigned short* src;
    unsigned short* out;
    float* depth;
    int cellW;
    float lx, ly, lz;
    float c;
    int cellH;
    float S;
};

void MP_Task_calcPixelBubbleReduced(const BubbleArgs& a, const MP::FilterProgress& progress)
{
    const int w = a.width, h = a.height;
    const float lenL2 = a.lx * a.lx + a.ly * a.ly + a.lz * a.lz;
    for (int y0 = 0; y0 < h; y0 += std::max(1, a.cellH))
    {
        const int y1 = std::min(h, y0 + a.cellH);
        for (int x0 = 0; x0 < w; x0 += std::max(1, a.cellW))
        {
            const int x1 = std::min(w, x0 + a.cellW);
            int64_t sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                {
                    const unsigned short* s = a.src + PixelIndex(x, y, w);
                    sum[0] += s[0];
                    sum[1] += s[1];
                    sum[2] += s[2];
                }
            const int count = (y1 - y0) * (x1 - x0);
            float mean[3] = {0.0f, 0.0f, 0.0f};
            if (count > 0)
                for (int ch = 0; ch < 3; ++ch)
                    mean[ch] = static_cast<float>(sum[ch]) * (MP::kInv65535 / static_cast<float>(count));
            const int cx = (x0 + x1) >> 1, cy = (y0 + y1) >> 1;
            const float r = (mean[0] + mean[1] + mean[2] + 0.5f) * 0.3333f * a.c;
            const float k = 0.5f * r / a.c;
            const int reachLo = static_cast<int>(static_cast<float>(a.cellW) * k);
            const int reachHi = static_cast<int>(static_cast<float>(a.cellW) * (k + 1.0f));
            const int bx0 = std::max(0, x0 - reachLo), bx1 = std::min(w, x0 + reachHi);
            const int by0 = std::max(0, y0 - static_cast<int>(static_cast<float>(a.cellH) * k));
            const int by1 = std::min(h, y0 + static_cast<int>(static_cast<float>(a.cellH) * (k + 1.0f)));
            float base[3];
            for (int ch = 0; ch < 3; ++ch)
                base[ch] = mean[ch] * (1.0f - a.S);
            const float r2 = r * r;
            const float invR = 1.0f / (r + 0.001f);
            for (int y = by0; y < by1; ++y)
                for (int x = bx0; x < bx1; ++x)
                {
                    const float dx = static_cast<float>(x - cx), dy = static_cast<float>(y - cy);
                    const float d2 = dx * dx + dy * dy;
                    if (!(d2 < r2))
                        continue;
                    const float z = 1.0f - std::sqrt(d2) * invR;
                    float& depth =
                        a.depth[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
                    if (!(z > depth))
                        continue;
                    depth = z;
                    const size_t i = PixelIndex(x, y, w);
                    const float zz = std::sqrt(z);
                    const float nx = dx / static_cast<float>(a.cellW), ny = dy / static_cast<float>(a.cellH);
                    const float lenN = std::sqrt(nx * nx + ny * ny + zz * zz);
                    const float dot = nx * a.lx + ny * a.ly + zz * a.lz;
                    const float t = std::pow(dot / (lenN * lenL2), 16.0f);
                    const float shade = t + zz;
                    for (int ch = 0; ch < 3; ++ch)
                    {
                        const float s = static_cast<float>(a.src[i + ch]) * MP::kInv65535;
                        const float val = (a.S * s + base[ch]) * shade;
                        a.out[i + ch] = val > 1.0f
                                            ? 65535
                                            : static_cast<unsigned short>(static_cast<int>(val * 65535.0f));
                    }
                }
        }
        if (y0 % (8 * a.cellH) == 0)
            C_AddMessage(progress.category,
                         progress.start + static_cast<float>(y0) / static_cast<float>(h) * progress.delta);
    }
}

inline float Finite(float v, float fallback)
{
    return std::isfinite(v) ? v : fallback;
}
} // namespace

int MP_calcPixelRain(unsigned int width, unsigned int height, unsigned short* src, unsigned short* dst,
                     unsigned int, unsigned int, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (w <= 0 || h <= 0)
        return 0;
    // The streaks are drawn on dest after a copy, so the caller's source stays as it was.
    if (src != dst)
        std::memcpy(dst, src, static_cast<size_t>(width) * height * 6);
    const MP::FilterProgress progress = MP::CurrentProgress();
    MP_UI_SetRandomSeed(0x12345678);
    const float density = MP::SliderRow(params, 0);
    const float length = MP::SliderRow(params, 1);
    const float transparency = MP::SliderRow(params, 3);
    const int C = static_cast<int>(static_cast<float>(h + w) * 50.0f * (0.01f + 0.99f * density));
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float lengthScale = 0.01f + 0.99f * length;
    const float heightScale = std::pow(fh, 0.6f);

    TaskParamsV.width = w;
    TaskParamsV.height = h;
    TaskParamsV.direction = 2.0f * (MP::SliderRow(params, 2) - 0.5f);
    TaskParamsV.marker = kDropMarker;
    TaskParamsV.image = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    for (int s = 0; s < C; s += kDropBatch)
    {
        const int e = s + kDropBatch >= C ? C - 1 : s + kDropBatch;
        for (int k = s; k < e; ++k)
        {
            const int j = k - s;
            MP_temp_table[j] = Rand15() * fw;
            MP_temp2_table[j] = static_cast<float>(k) / static_cast<float>(C) * fh;
            MP_temp3_table[j] = Rand15() * 0.4f * (1.0f - transparency);
            MP_temp4_table[j] = std::max(1.0f, (Rand15() * 0.5f + 0.5f) * lengthScale * heightScale);
            MP_itemp_table[j] = kDropMarker;
        }
        TaskParamsV.first = s;
        TaskParamsV.end = std::max(s, e);
        TaskParams.y_start = 0;
        TaskParams.y_end = h;
        C_AddTask(MP_Task_calcPixelRain, TaskParams);
        C_WaitTasks();
        C_AddMessage(progress.category,
                     progress.start + static_cast<float>(s) / static_cast<float>(C) * progress.delta);
    }
    return 0;
}

int MP_calcPixelBubble(unsigned int width, unsigned int height, unsigned short* src, unsigned short* dst,
                       unsigned int, unsigned int, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (w <= 0 || h <= 0)
        return 0;
    const size_t pixels = static_cast<size_t>(width) * height;
    unsigned short* out = static_cast<unsigned short*>(MP::FilterScratch(pixels * 6));
    float* depth = out ? static_cast<float*>(MP::FilterMalloc(pixels * sizeof(float))) : nullptr;
    if (!out || !depth)
        return -1;
    std::memset(out, 0, pixels * 6);
    std::memset(depth, 0, pixels * sizeof(float));

    BubbleArgs a{};
    a.width = w;
    a.height = h;
    a.src = src;
    a.out = out;
    a.depth = depth;
    a.c = MP::SliderRow(params, 0) * static_cast<float>(std::min(w, h)) * 0.05f + 3.0f;
    a.cellW = a.cellH = static_cast<int>(a.c + 0.05f);
    a.lx = Finite(params->p[2][0], 0.5f) - 0.5f;
    a.ly = Finite(params->p[2][1], 0.5f) - 0.5f;
    a.lz = 1.0f;
    a.S = MP::SliderRow(params, 1);
    MP_Task_calcPixelBubbleReduced(a, MP::CurrentProgress());

    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, out, pixels * 6);
    std::free(depth);
    return 0;
}
