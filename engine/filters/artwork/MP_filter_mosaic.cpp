// Photo and theme mosaics.
//
// Both rebuild the picture from small tiles: the photo mosaic cuts its tiles out of the picture
// itself (c x c cut-outs, each in five gammas and four orientations), the theme mosaic from the
// 6 x 6 photographs of a theme sheet (five gammas each). Every block of the picture takes the first
// library tile with the least sum of channel differences, toned towards the block's mean colour.
// The search drops a candidate as soon as its running sum reaches the best so far.
//
// The result is collected in a buffer of the mosaic's own and copied into the destination at the
// end, so source and destination may be one buffer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "MP_calc.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_kernels.h"
#include "runtime/kernelthreads.h"
#include "sampling/MP_zoom.h"

namespace
{
TaskFuncParams TaskParams;

struct Vars
{
    int width = 0;
    int height = 0;
    int blocks = 0;
    int tw = 0;
    int th = 0;
    size_t blockSize = 0;
    float toning = 0.0f;
    const unsigned short* src = nullptr;
    unsigned short* out = nullptr;
    const unsigned short* store = nullptr;
};
Vars TaskParamsV;

constexpr int kThemeFirstSlot = 540;
constexpr int kThemeSheetSide = 384;
constexpr int kThemeTile = 64;
constexpr int kPhotoBlockRoom = 2020;
constexpr int kThemeBlockRoom = 180;
constexpr float kGammas[5] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f};

inline unsigned short Gamma(unsigned short v, float g)
{
    return static_cast<unsigned short>(
        static_cast<int>(powf(static_cast<float>(v) * MP::kInv65535, g) * 65535.0f));
}

// tw x th RGB16 tiles: the same orientation, rows reversed, columns reversed, both.
void mosaic_gamma(int W, int H, const unsigned short* s, unsigned short* d, float g)
{
    for (size_t i = 0; i < static_cast<size_t>(W) * H * 3; ++i)
        d[i] = Gamma(s[i], g);
}

void mosaic_mirror(int W, int H, const unsigned short* s, unsigned short* d, float g)
{
    for (int y = 0; y < H; ++y)
        for (int i = 0; i < W * 3; ++i)
            d[static_cast<size_t>(H - 1 - y) * W * 3 + i] = Gamma(s[static_cast<size_t>(y) * W * 3 + i], g);
}

void mosaic_flip(int W, int H, const unsigned short* s, unsigned short* d, float g)
{
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c)
                d[(static_cast<size_t>(y) * W + (W - 1 - x)) * 3 + c] =
                    Gamma(s[(static_cast<size_t>(y) * W + x) * 3 + c], g);
}

void mosaic_mirrorflip(int W, int H, const unsigned short* s, unsigned short* d, float g)
{
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c)
                d[(static_cast<size_t>(H - 1 - y) * W + (W - 1 - x)) * 3 + c] =
                    Gamma(s[(static_cast<size_t>(y) * W + x) * 3 + c], g);
}

// Scales the region (fractions of the source) into one tile and stores it in the five gammas, with
// the three other orientations after each when asked; returns the next free block index.
int mosaic_createblock(int k, int tw, int th, int sw, int sh, size_t blockSize, float x0, float y0, float x1,
                       float y1, const unsigned short* source, unsigned short* scratch, unsigned short* store,
                       bool orientations)
{
    const float fw = static_cast<float>(sw), fh = static_cast<float>(sh);
    MP_MT_zoomPreviewPicture(source, scratch, static_cast<float>(tw), static_cast<float>(th),
                             static_cast<float>(tw), fw, fh, fw * x0, fh * y0, fw * x1, fh * y1);
    for (float g : kGammas)
    {
        mosaic_gamma(tw, th, scratch, store + static_cast<size_t>(k) * blockSize, g);
        if (orientations)
        {
            mosaic_mirror(tw, th, scratch, store + static_cast<size_t>(k + 1) * blockSize, g);
            mosaic_flip(tw, th, scratch, store + static_cast<size_t>(k + 2) * blockSize, g);
            mosaic_mirrorflip(tw, th, scratch, store + static_cast<size_t>(k + 3) * blockSize, g);
            k += 4;
        }
        else
            k += 1;
    }
    return k;
}

// One tile row starting at y_start: every block (cut at the picture's right and bottom edges) takes
// the first library tile of least difference over its inside pixels.
void MP_Task_calcPixelFotoMosaik(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width, h = v->height, tw = v->tw;
    const int y0 = tp.y_start;
    const int bh = std::min(v->th, h - y0);
    const float f = v->toning;
    for (int x0 = 0; x0 < w; x0 += tw)
    {
        const int bw = std::min(tw, w - x0);
        int64_t best = 2147483647;
        int choice = 0;
        for (int k = 0; k < v->blocks; ++k)
        {
            const unsigned short* tile = v->store + static_cast<size_t>(k) * v->blockSize;
            int64_t dist = 0;
            bool dropped = false;
            for (int j = 0; j < bh; ++j)
            {
                const unsigned short* s = v->src + (static_cast<size_t>(y0 + j) * w + x0) * 3;
                const unsigned short* t = tile + static_cast<size_t>(j) * tw * 3;
                int64_t row = 0;
                for (int i = 0; i < bw * 3; ++i)
                    row += std::abs(static_cast<int>(s[i]) - static_cast<int>(t[i]));
                dist += row >> 8;
                if (dist >= best)
                {
                    dropped = true;
                    break;
                }
            }
            if (!dropped)
            {
                best = dist;
                choice = k;
            }
        }
        int64_t sum[3] = {0, 0, 0};
        for (int j = 0; j < bh; ++j)
            for (int i = 0; i < bw; ++i)
                for (int c = 0; c < 3; ++c)
                    sum[c] += v->src[(static_cast<size_t>(y0 + j) * w + x0 + i) * 3 + c];
        const float count = static_cast<float>(bw * bh);
        int mean[3];
        for (int c = 0; c < 3; ++c)
            mean[c] = static_cast<int>(static_cast<float>(sum[c]) / count);
        const float E =
            std::max(0.001f, static_cast<float>(mean[0] + mean[1] + mean[2]) / 3.0f * MP::kInv65535);
        const unsigned short* tile = v->store + static_cast<size_t>(choice) * v->blockSize;
        for (int j = 0; j < bh; ++j)
            for (int i = 0; i < bw; ++i)
            {
                const unsigned short* t = tile + (static_cast<size_t>(j) * tw + i) * 3;
                unsigned short* o = v->out + (static_cast<size_t>(y0 + j) * w + x0 + i) * 3;
                const float M = static_cast<float>(t[0] + t[1] + t[2]) / 3.0f * MP::kInv65535;
                for (int c = 0; c < 3; ++c)
                {
                    const float toned = std::min(65535.0f, static_cast<float>(mean[c]) * M * (1.0f / E));
                    o[c] = static_cast<unsigned short>(
                        static_cast<int>(toned * f + static_cast<float>(t[c]) * (1.0f - f)));
                }
            }
    }
}

// Tile side from a fineness fraction: trunc(side x g), 5 when that is 4 or less.
int TileSide(int side, float g)
{
    const int t = static_cast<int>(static_cast<float>(side) * g);
    return t <= 4 ? 5 : t;
}

// The matching tasks, one per tile row, a wait and a post after every n of them; the copy into the
// destination (skipped when cancelled) and the closing post.
void RunMatching(Vars& v, MP_Params* params, unsigned short* dst)
{
    const MP::FilterProgress progress = MP::CurrentProgress();
    const int n = MP::FilterThreads();
    TaskParams.ptr_c = params;
    TaskParams.vars = &v;
    int queued = 0;
    for (int y0 = 0; y0 < v.height; y0 += v.th)
    {
        TaskParams.y_start = y0;
        TaskParams.y_end = std::min(v.height, y0 + v.th);
        C_AddTask(MP_Task_calcPixelFotoMosaik, TaskParams);
        if (++queued == n)
        {
            C_WaitTasks();
            queued = 0;
            C_AddMessage(progress.category, progress.start + static_cast<float>(y0) /
                                                                 static_cast<float>(v.height) *
                                                                 progress.delta);
        }
    }
    C_WaitTasks();
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, v.out, static_cast<size_t>(v.width) * v.height * 6);
    C_AddMessage(progress.category, progress.start + progress.delta);
}
} // namespace

int MP_calcPixelFotoMosaik(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                           unsigned, unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (w <= 0 || h <= 0)
        return 0;
    const float g = (1.0f - MP::SliderRow(params, 0)) * 0.022f + 0.008f;
    const int tw = TileSide(w, g), th = TileSide(h, g);
    const int cuts = std::clamp(static_cast<int>((0.001f + MP::SliderRow(params, 1)) * 9.0f + 1.0f), 1, 10);
    const size_t blockSize = static_cast<size_t>(3) * tw * th;
    const size_t pixels = static_cast<size_t>(width) * height;
    unsigned short* out = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6));
    unsigned short* store =
        out ? static_cast<unsigned short*>(MP::FilterMalloc(kPhotoBlockRoom * blockSize * 2)) : nullptr;
    unsigned short* scratch = store ? static_cast<unsigned short*>(MP::FilterMalloc(blockSize * 2)) : nullptr;
    if (!out || !store || !scratch)
    {
        std::free(out);
        std::free(store);
        return -1;
    }
    int k = 0;
    const float fc = static_cast<float>(cuts);
    for (int u = 0; u < cuts; ++u)
        for (int i = 0; i < cuts; ++i)
            k = mosaic_createblock(k, tw, th, w, h, blockSize, static_cast<float>(i) / fc,
                                   static_cast<float>(u) / fc, static_cast<float>(i + 1) / fc,
                                   static_cast<float>(u + 1) / fc, src, scratch, store, true);
    Vars& v = TaskParamsV;
    v = Vars{};
    v.width = w;
    v.height = h;
    v.blocks = k;
    v.tw = tw;
    v.th = th;
    v.blockSize = blockSize;
    v.toning = MP::SliderRow(params, 2);
    v.src = src;
    v.out = out;
    v.store = store;
    RunMatching(v, params, dst);
    std::free(out);
    std::free(store);
    std::free(scratch);
    return 0;
}

int MP_calcPixelThemeMosaik(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                            unsigned, unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (w <= 0 || h <= 0)
        return 0;
    const int slot = kThemeFirstSlot + static_cast<int>(2.0f * MP::SliderRow(params, 0) + 0.05f);
    // The theme tiles are read at fixed offsets of a 16-bit sheet of at least 384 x 384 texels.
    const unsigned short* sheet = static_cast<const unsigned short*>(MP_UI_GetTexturePointer(slot));
    const int sheetWidth = MP_UI_GetTextureSizeX(slot);
    if (!sheet || MP_UI_GetTextureItemsize(slot) != 6 || sheetWidth < kThemeSheetSide ||
        MP_UI_GetTextureSizeY(slot) < kThemeSheetSide)
        return -1;
    const float g = (1.0f - MP::SliderRow(params, 1)) * 0.026f + 0.004f;
    const int tw = TileSide(w, g), th = TileSide(h, g);
    const size_t blockSize = static_cast<size_t>(3) * tw * th;
    const size_t pixels = static_cast<size_t>(width) * height;
    unsigned short* out = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6));
    unsigned short* store =
        out ? static_cast<unsigned short*>(MP::FilterMalloc(kThemeBlockRoom * blockSize * 2)) : nullptr;
    unsigned short* tile =
        store
            ? static_cast<unsigned short*>(MP::FilterMalloc(static_cast<size_t>(kThemeTile) * kThemeTile * 6))
            : nullptr;
    unsigned short* scratch = tile ? static_cast<unsigned short*>(MP::FilterMalloc(blockSize * 2)) : nullptr;
    if (!out || !store || !tile || !scratch)
    {
        std::free(out);
        std::free(store);
        std::free(tile);
        return -1;
    }
    int k = 0;
    for (int u = 0; u < 6; ++u)
        for (int i = 0; i < 6; ++i)
        {
            for (int y = 0; y < kThemeTile; ++y)
                std::memcpy(tile + static_cast<size_t>(y) * kThemeTile * 3,
                            sheet +
                                (static_cast<size_t>(kThemeTile * u + y) * sheetWidth + kThemeTile * i) * 3,
                            static_cast<size_t>(kThemeTile) * 6);
            k = mosaic_createblock(k, tw, th, kThemeTile, kThemeTile, blockSize, 0.0f, 0.0f, 1.0f, 1.0f, tile,
                                   scratch, store, false);
        }
    Vars& v = TaskParamsV;
    v = Vars{};
    v.width = w;
    v.height = h;
    v.blocks = k;
    v.tw = tw;
    v.th = th;
    v.blockSize = blockSize;
    v.toning = MP::SliderRow(params, 2);
    v.src = src;
    v.out = out;
    v.store = store;
    RunMatching(v, params, dst);
    std::free(out);
    std::free(store);
    std::free(tile);
    std::free(scratch);
    return 0;
}
