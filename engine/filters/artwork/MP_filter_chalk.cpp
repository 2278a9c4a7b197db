// Chalk drawing on a coloured board. The source is smoothed by the min-max denoise; its detail
// (the spread of R + G + B against the eight neighbours, through a power curve) stamps soft cones
// into a chalk map, which a paper texture modulates and which is scaled to full range; the chalk,
// in the bleached colour direction of each pixel, then covers a board of the chosen colour mixed with
// the source.
//
// The cones reach up to their radius into the rows of other slices. Each chalk-map task owns its
// rows: it walks every detail pixel within reach of them and stamps only into its own rows, so the
// maximum never depends on the order in which tasks run and no two tasks write one pixel.
//
// Working buffers are the task's own (the denoise takes the engine scratch buffer for its plane);
// dst is written once, by the final copy, so src may equal dst.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_interpol.h"

using MP::kInv65535;

namespace
{
constexpr int kFirstPaperSlot = 510;

struct ChalkVars
{
    int width = 0;
    int height = 0;
    float bleach = 0.0f;
    float detailExponent = 1.0f;
    float coneScale = 7.0f; // C of the cone radius t * c * C
    int coneReach = 0;      // the largest radius any detail value can give
    int textureWidth = 0;
    int textureHeight = 0;
    float textureScale = 1.0f;
    const uint8_t* texture = nullptr;
    float blend = 0.0f;
    float board[3] = {};
    const unsigned short* src = nullptr;
    unsigned short* smooth = nullptr; // the denoised copy, later the result
    unsigned short* colour = nullptr;
    unsigned short* detail = nullptr;
    unsigned short* chalk = nullptr;
};

TaskFuncParams TaskParams;
ChalkVars TaskParamsV;

inline unsigned short ClampTrunc(float v)
{
    if (!(v > 0.0f))
        return 0;
    if (v >= 65535.0f)
        return 65535;
    return static_cast<unsigned short>(static_cast<int>(v));
}

void MP_TaskColMap_calcPixelChalkPaint(TaskFuncParams tp)
{
    const ChalkVars* v = static_cast<const ChalkVars*>(tp.vars);
    const int q = static_cast<int>(16384.0f * v->bleach);
    const size_t first = static_cast<size_t>(tp.y_start) * v->width;
    const size_t end = static_cast<size_t>(tp.y_end) * v->width;
    for (size_t i = first; i < end; ++i)
    {
        const unsigned short* s = v->smooth + i * 3;
        float c[3];
        for (int ch = 0; ch < 3; ++ch)
            c[ch] = static_cast<float>((((q * 65535) + s[ch] * (16384 - q)) >> 14) + 1) * kInv65535;
        const float n = 1.0f / std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        const float m = 65535.0f / std::max(c[0] * n, std::max(c[1] * n, c[2] * n));
        unsigned short* out = v->colour + i * 3;
        for (int ch = 0; ch < 3; ++ch)
            out[ch] = ClampTrunc(c[ch] * n * m);
    }
}

void MP_TaskDetMapTab_calcPixelChalkPaint(TaskFuncParams tp)
{
    const ChalkVars* v = static_cast<const ChalkVars*>(tp.vars);
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float t = std::pow(static_cast<float>(i) * kInv65535, v->detailExponent) - 0.2f;
        MP_temp_table[i] = t < 0.0f ? 0.0f : t / 0.8f * 65535.0f;
    }
}

void MP_TaskDetMap_calcPixelChalkPaint(TaskFuncParams tp)
{
    const ChalkVars* v = static_cast<const ChalkVars*>(tp.vars);
    const int w = v->width, h = v->height;
    auto sum = [v, w](int x, int y)
    {
        const unsigned short* p = v->smooth + (static_cast<size_t>(y) * w + x) * 3;
        return p[0] + p[1] + p[2];
    };
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const int ys[3] = {std::max(0, y - 1), y, std::min(h - 1, y + 1)};
        for (int x = 0; x < w; ++x)
        {
            const int xs[3] = {std::max(0, x - 1), x, std::min(w - 1, x + 1)};
            const int S = sum(x, y);
            int spread = 0;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    if (i != 1 || j != 1)
                        spread += std::abs(S - sum(xs[i], ys[j]));
            v->detail[static_cast<size_t>(y) * w + x] =
                static_cast<unsigned short>(static_cast<int>(MP_temp_table[(spread >> 3) / 3]));
        }
    }
}

void MP_TaskChaMap_calcPixelChalkPaint(TaskFuncParams tp)
{
    const ChalkVars* v = static_cast<const ChalkVars*>(tp.vars);
    const int w = v->width, h = v->height;
    const int y0 = tp.y_start, y1 = tp.y_end;
    const int qFirst = std::max(0, y0 - v->coneReach);
    const int qEnd = std::min(h, y1 + v->coneReach);
    for (int qy = qFirst; qy < qEnd; ++qy)
        for (int qx = 0; qx < w; ++qx)
        {
            const int t = v->detail[static_cast<size_t>(qy) * w + qx];
            const int R = static_cast<int>(static_cast<float>(t) * kInv65535 * v->coneScale);
            if (R <= 0)
                continue;
            const float invR2 = 1.0f / static_cast<float>(R * R);
            const int rowFirst = std::max(std::max(-R, -qy), y0 - qy);
            const int rowLast = std::min(std::min(R, h - 1 - qy), y1 - 1 - qy);
            for (int dy = rowFirst; dy <= rowLast; ++dy)
            {
                unsigned short* row = v->chalk + static_cast<size_t>(qy + dy) * w;
                const int colFirst = std::max(-R, -qx);
                const int colLast = std::min(R, w - 1 - qx);
                for (int dx = colFirst; dx <= colLast; ++dx)
                {
                    const int d2 = dx * dx + dy * dy;
                    if (d2 >= R * R)
                        continue;
                    const int value =
                        static_cast<int>((1.0f - static_cast<float>(d2) * invR2) * static_cast<float>(t));
                    if (value > row[qx + dx])
                        row[qx + dx] = static_cast<unsigned short>(value);
                }
            }
        }
}

void MP_TaskTextChaMap_calcPixelChalkPaint(TaskFuncParams tp)
{
    const ChalkVars* v = static_cast<const ChalkVars*>(tp.vars);
    const int w = v->width;
    const float m = static_cast<float>(std::max(v->width, v->height));
    const float tw = static_cast<float>(v->textureWidth), th = static_cast<float>(v->textureHeight);
    const float s = v->textureScale;
    const float u0 = (0.0f / m - 0.5f) * tw * s;
    const float du = (1.0f / m) * tw * s;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const float tv = (static_cast<float>(y) / m - 0.5f) * th * s;
        unsigned short* row = v->chalk + static_cast<size_t>(y) * w;
        float u = u0;
        for (int x = 0; x < w; ++x, u += du)
        {
            const int G =
                MP_tex2D8intBilinearSeemlessGToInt(v->textureWidth, v->textureHeight, v->texture, u, tv);
            row[x] = static_cast<unsigned short>(((G >> 2) * row[x]) >> 14);
        }
    }
}

void MP_TaskToImage_calcPixelChalkPaint(TaskFuncParams tp)
{
    const ChalkVars* v = static_cast<const ChalkVars*>(tp.vars);
    const float g = v->blend;
    const size_t first = static_cast<size_t>(tp.y_start) * v->width;
    const size_t end = static_cast<size_t>(tp.y_end) * v->width;
    for (size_t i = first; i < end; ++i)
    {
        const float k = static_cast<float>(v->chalk[i]) * kInv65535;
        const unsigned short* s = v->src + i * 3;
        const unsigned short* c = v->colour + i * 3;
        unsigned short* out = v->smooth + i * 3;
        for (int ch = 0; ch < 3; ++ch)
            out[ch] = ClampTrunc(static_cast<float>(c[ch]) * k +
                                 (1.0f - k) *
                                     (static_cast<float>(s[ch]) * g + v->board[ch] * 65535.0f * (1.0f - g)));
    }
}

// The largest value of the chalk map becomes 65535.
void NormaliseChalk(unsigned short* chalk, size_t count)
{
    int M = 0;
    for (size_t i = 0; i < count; ++i)
        M = std::max<int>(M, chalk[i]);
    const float top = static_cast<float>(M) * kInv65535;
    const float N = top <= 0.0f ? 999.99994f : 1.0f / top;
    for (size_t i = 0; i < count; ++i)
        chalk[i] = ClampTrunc(static_cast<float>(chalk[i]) * N);
}
} // namespace

int MP_calcPixelChalkPaint(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                           unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    // Every slider row sizes something or is turned into an integer: all are held to 0..1.
    float p[5];
    for (int i = 0; i < 5; ++i)
        p[i] = MP::SliderRow(params, i);
    const int paper = static_cast<int>(3.0f * p[0] + 0.05f);
    const int slot = kFirstPaperSlot + paper;
    // The paper is read as 8-bit RGB; a slot still holding 16-bit texels (or nothing) is refused.
    const uint8_t* texture = static_cast<const uint8_t*>(MP_UI_GetTexturePointer(slot));
    const int tw = MP_UI_GetTextureSizeX(slot), th = MP_UI_GetTextureSizeY(slot);
    if (!texture || tw < 1 || th < 1 || MP_UI_GetTextureItemsize(slot) != 3)
        return -1;

    ChalkVars& v = TaskParamsV;
    v.smooth = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6));
    v.colour = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6));
    v.detail = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 2));
    v.chalk = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 2));
    auto release = [&v]()
    {
        std::free(v.smooth);
        std::free(v.colour);
        std::free(v.detail);
        std::free(v.chalk);
        v.smooth = v.colour = v.detail = v.chalk = nullptr;
    };
    if (!v.smooth || !v.colour || !v.detail || !v.chalk)
    {
        release();
        return -1;
    }

    // Min-max smoothing at full strength with a mask of 1 everywhere.
    MP_Params smoothing;
    std::memcpy(&smoothing, params, sizeof(MP_Params));
    smoothing.p[0][0] = 1.0f;
    const float flat[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};
    std::memcpy(smoothing.p[1], flat, sizeof(flat));
    if (MP_calcPixelDeNoiseMinMax(width, height, src, v.smooth, srcPixelBytes, dstPixelBytes, &smoothing) !=
        0)
    {
        release();
        return -1;
    }

    v.width = w;
    v.height = h;
    v.src = src;
    v.bleach = p[3];
    v.detailExponent = (1.0f - std::sqrt(p[1])) * 0.65f + 0.25f;
    const float f = std::max(7.0f, static_cast<float>(std::max(w, h)) * 0.02f);
    v.coneScale = ((1.0f - p[2]) * 0.5f + 0.5f) * f;
    v.coneReach = static_cast<int>(65535.0f * kInv65535 * v.coneScale) + 1;
    v.textureWidth = tw;
    v.textureHeight = th;
    v.texture = texture;
    v.textureScale = 20.0f * p[2] + 2.0f;
    if (paper == 1 || paper == 2)
        v.textureScale *= 0.4f;
    v.blend = p[4];
    for (int c = 0; c < 3; ++c)
        v.board[c] = params->p[5][2 + c];
    TaskParams.ptr_c = params;
    TaskParams.vars = &v;

    MP::RunPacks(MP_TaskColMap_calcPixelChalkPaint, TaskParams, h, 0);
    MP::RunLutSlices(MP_TaskDetMapTab_calcPixelChalkPaint, TaskParams);
    MP::RunPacks(MP_TaskDetMap_calcPixelChalkPaint, TaskParams, h, 0);
    std::memset(v.chalk, 0, pixels * 2);
    MP::RunPacks(MP_TaskChaMap_calcPixelChalkPaint, TaskParams, h, 1);
    MP::RunPacks(MP_TaskTextChaMap_calcPixelChalkPaint, TaskParams, h, 0);
    NormaliseChalk(v.chalk, pixels);
    MP::RunPacks(MP_TaskToImage_calcPixelChalkPaint, TaskParams, h, 0);
    // Rows of dropped tasks hold nothing meaningful: a cancelled run leaves dest as it was.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, v.smooth, pixels * 6);
    release();
    return 0;
}
