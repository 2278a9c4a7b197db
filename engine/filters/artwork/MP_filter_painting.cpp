// Region painting: the picture is cut into regions grown from seeds visited in square rings around its
// centre, and every region is filled with its mean colour. "Pinselzeichnung" grows 4-connected regions
// by colour distance to the seed, the tolerance narrowing by 0.998 per step; "Barock Gemälde" grows
// 8-connected regions over a brightness key, each step compared with the pixel it came from and the
// tolerance narrowing by one key step per level, and embosses the result with the wax relief.
//
// The growth is depth-first and its order decides which region a pixel joins. It runs on an explicit
// stack instead of nested calls (the calling thread may be a preview or batch thread with a small
// stack): a pixel's pending neighbours are pushed in reverse so they pop in their call order, and every
// test is made when an entry pops, exactly where the nested call would make it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"

namespace
{
const int rec_xa[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
const int rec_ya[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

struct FillVars
{
    const int32_t* labels = nullptr;
    const double* sums = nullptr; // three per label
    const int32_t* counts = nullptr;
    unsigned short* dst = nullptr;
    int width = 0;
};

TaskFuncParams TaskParams;
FillVars TaskParamsV;

// Growth context of the run in progress (one region fill at a time, on the driver's thread).
struct GrowContext
{
    int w = 0, h = 0;
    int32_t* labels = nullptr;
    const unsigned short* rgb = nullptr; // "Pinselzeichnung": the source
    const uint16_t* key = nullptr;       // "Barock Gemälde": the key plane
    int maxDepth = 1;
    int sharpness = 0;
    bool panorama = false;
};

struct PaintEntry
{
    int x, y, depth;
    float tol;
};

struct OelEntry
{
    int x, y, depth, ref;
};

// Depth limit of a "Pinsel" row: at most 1001 with the slider and the preview scale limited to 0..1.
int DepthLimit(const MP_Params* params, int row)
{
    const float psf = MP::Slider(params->previewscalingfactor);
    return static_cast<int>(std::pow(MP::SliderRow(params, row), 1.2f) * 1000.0f * (psf * psf) + 1.0f);
}

// Wraps a column once around the width in panorama mode.
inline int WrapColumn(const GrowContext& c, int x)
{
    if (!c.panorama)
        return x;
    if (x < 0)
        return x + c.w;
    if (x >= c.w)
        return x - c.w;
    return x;
}

// One "Pinselzeichnung" region from (x0, y0): up, left, right, down, each compared with the seed colour.
void GrowPainting(const GrowContext& c, PaintEntry* stack, int x0, int y0, int label, float t0)
{
    const unsigned short* seed = c.rgb + (static_cast<size_t>(y0) * c.w + x0) * 3;
    const int r0 = seed[0], g0 = seed[1], b0 = seed[2];
    int top = 0;
    stack[top++] = {x0, y0, 0, t0};
    while (top > 0)
    {
        const PaintEntry e = stack[--top];
        if (e.depth >= c.maxDepth)
            continue;
        const int x = WrapColumn(c, e.x);
        if (x < 0 || x >= c.w || e.y < 0 || e.y >= c.h)
            continue;
        const size_t at = static_cast<size_t>(e.y) * c.w + x;
        if (c.labels[at] != -1)
            continue;
        const int T = static_cast<int>(e.tol);
        const unsigned short* px = c.rgb + at * 3;
        if (std::abs(r0 - px[0]) > T || std::abs(g0 - px[1]) > T || std::abs(b0 - px[2]) > T)
            continue;
        c.labels[at] = label;
        const float t = 0.998f * e.tol;
        const int d = e.depth + 1;
        // Reverse of up, left, right, down.
        stack[top++] = {x, e.y + 1, d, t};
        stack[top++] = {x + 1, e.y, d, t};
        stack[top++] = {x - 1, e.y, d, t};
        stack[top++] = {x, e.y - 1, d, t};
    }
}

// One "Barock Gemälde" region from (x0, y0) with the seed's own key as reference.
void GrowOelbild(const GrowContext& c, OelEntry* stack, int x0, int y0, int label)
{
    int top = 0;
    stack[top++] = {x0, y0, 0, c.key[static_cast<size_t>(y0) * c.w + x0]};
    while (top > 0)
    {
        const OelEntry e = stack[--top];
        const int x = WrapColumn(c, e.x);
        if (x < 0 || x >= c.w || e.y < 0 || e.y >= c.h || e.depth >= c.maxDepth)
            continue;
        const size_t at = static_cast<size_t>(e.y) * c.w + x;
        if (c.labels[at] != -1)
            continue;
        const int v = c.key[at];
        if (std::abs(e.ref - v) > c.sharpness - e.depth)
            continue;
        c.labels[at] = label;
        // Unlabelled neighbours in direction order; those outside the picture could never join.
        int nx[8], ny[8], nk[8];
        int n = 0;
        for (int k = 0; k < 8; ++k)
        {
            const int xx = WrapColumn(c, x + rec_xa[k]);
            const int yy = e.y + rec_ya[k];
            if (xx < 0 || xx >= c.w || yy < 0 || yy >= c.h)
                continue;
            const size_t q = static_cast<size_t>(yy) * c.w + xx;
            if (c.labels[q] != -1)
                continue;
            // Insertion keeps equal keys in direction order.
            int i = n++;
            for (; i > 0 && nk[i - 1] > c.key[q]; --i)
            {
                nx[i] = nx[i - 1];
                ny[i] = ny[i - 1];
                nk[i] = nk[i - 1];
            }
            nx[i] = xx;
            ny[i] = yy;
            nk[i] = c.key[q];
        }
        for (int i = n - 1; i >= 0; --i)
            stack[top++] = {nx[i], ny[i], e.depth + 1, v};
    }
}

// Visits the seeds in square rings around (w >> 1, h >> 1), rows top to bottom, columns left to right;
// seed(x, y) is called for every pixel still unlabelled. ringDone(k, rings) after each ring.
template <class Seed, class RingDone>
void WalkRings(int w, int h, const int32_t* labels, Seed seed, RingDone ringDone)
{
    const int cx = w >> 1, cy = h >> 1;
    const int rings = (std::max(w, h) >> 1) + 1;
    auto visit = [&](int x, int y)
    {
        if (x >= 0 && x < w && labels[static_cast<size_t>(y) * w + x] == -1)
            seed(x, y);
    };
    for (int k = 0; k < rings; ++k)
    {
        for (int y = std::max(0, cy - k); y <= std::min(h - 1, cy + k); ++y)
        {
            if (y == cy - k || y == cy + k)
            {
                for (int x = std::max(0, cx - k); x <= std::min(w - 1, cx + k); ++x)
                    visit(x, y);
            }
            else
            {
                visit(cx - k, y);
                if (k > 0)
                    visit(cx + k, y);
            }
        }
        ringDone(k, rings);
    }
}

void MP_Task_calcPixelFillReduced(TaskFuncParams tp)
{
    const FillVars* v = static_cast<const FillVars*>(tp.vars);
    const size_t first = static_cast<size_t>(tp.y_start) * v->width;
    const size_t end = static_cast<size_t>(tp.y_end) * v->width;
    for (size_t i = first; i < end; ++i)
    {
        const int32_t L = v->labels[i];
        const float f = 1.0f / static_cast<float>(v->counts[L]);
        const double* s = v->sums + static_cast<size_t>(L) * 3;
        unsigned short* out = v->dst + i * 3;
        // The rounded sum may carry a region of full-scale samples just past 65535.
        for (int ch = 0; ch < 3; ++ch)
            out[ch] =
                static_cast<unsigned short>(std::min(65535, static_cast<int>(f * static_cast<float>(s[ch]))));
    }
}

void MP_Task_calcPixelPaintingReduced(TaskFuncParams tp)
{
    MP_Task_calcPixelFillReduced(tp);
}

void MP_Task_calcPixelOelbildReduced(TaskFuncParams tp)
{
    MP_Task_calcPixelFillReduced(tp);
}

struct KeyVars
{
    const unsigned short* src = nullptr;
    uint16_t* key = nullptr;
    int width = 0;
};
KeyVars KeyParamsV;

void MP_TaskPre2_calcPixelOelbild(TaskFuncParams tp)
{
    const KeyVars* v = static_cast<const KeyVars*>(tp.vars);
    const size_t first = static_cast<size_t>(tp.y_start) * v->width;
    const size_t end = static_cast<size_t>(tp.y_end) * v->width;
    for (size_t i = first; i < end; ++i)
    {
        const unsigned short* px = v->src + i * 3;
        v->key[i] = static_cast<uint16_t>((px[0] + 2 * px[1] + px[2]) >> 2);
    }
}

// Working buffers of a region painting run; all but the sums (engine scratch) are owned here.
struct RegionBuffers
{
    int32_t* labels = nullptr;
    double* sums = nullptr;
    int32_t* counts = nullptr;
    uint16_t* key = nullptr;
    void* stack = nullptr;

    ~RegionBuffers()
    {
        std::free(labels);
        std::free(counts);
        std::free(key);
        std::free(stack);
    }
    // Labels, sums, counts, the key plane when asked for, and a growth stack of `stackEntries`.
    bool Allocate(size_t pixels, bool withKey, size_t stackEntries, size_t entryBytes)
    {
        labels = static_cast<int32_t*>(MP::FilterMalloc(pixels * sizeof(int32_t)));
        if (!labels)
            return false;
        sums = static_cast<double*>(MP::FilterScratch(static_cast<uint64_t>(pixels) * 24));
        if (!sums)
            return false;
        counts = static_cast<int32_t*>(MP::FilterMalloc(pixels * sizeof(int32_t)));
        if (!counts)
            return false;
        if (withKey)
        {
            key = static_cast<uint16_t*>(MP::FilterMalloc(pixels * sizeof(uint16_t)));
            if (!key)
                return false;
        }
        stack = MP::FilterMalloc(stackEntries * entryBytes);
        return stack != nullptr;
    }
};

// Sums and counts per label on the driver's thread, in raster order. The sums are exact (doubles hold
// every integer sum of a picture): single-precision sums stop adding whole samples once a region
// passes a few thousand pixels, which tints large flat regions. The mean fill then works in single
// precision on the rounded sum, the reciprocal of the count first.
void SumRegions(const unsigned short* src, RegionBuffers& b, size_t pixels, int regions)
{
    std::memset(b.sums, 0, static_cast<size_t>(regions) * 3 * sizeof(double));
    std::memset(b.counts, 0, static_cast<size_t>(regions) * sizeof(int32_t));
    for (size_t i = 0; i < pixels; ++i)
    {
        const int32_t L = b.labels[i];
        double* s = b.sums + static_cast<size_t>(L) * 3;
        s[0] += src[i * 3];
        s[1] += src[i * 3 + 1];
        s[2] += src[i * 3 + 2];
        ++b.counts[L];
    }
}

void FillMeans(TaskFunc task, RegionBuffers& b, unsigned short* dst, int w, int h, MP_Params* params)
{
    FillVars& v = TaskParamsV;
    v.labels = b.labels;
    v.sums = b.sums;
    v.counts = b.counts;
    v.dst = dst;
    v.width = w;
    TaskParams.ptr_c = params;
    TaskParams.vars = &v;
    MP::RunPacks(task, TaskParams, h, 0);
}

// Most entries a growth stack can hold: per level of depth the pending siblings of the path, never
// more than all pixels' neighbours together.
size_t StackEntries(int maxDepth, int fanOut, size_t pixels)
{
    const size_t byDepth = (static_cast<size_t>(maxDepth) + 1) * static_cast<size_t>(fanOut) + 1;
    return std::min(byDepth, pixels * static_cast<size_t>(fanOut) + 1);
}
} // namespace

int MP_calcPixelPainting(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                         unsigned, MP_Params* params)
{
    MP::EngineLock lock;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    if (pixels == 0)
        return 0;
    GrowContext c;
    c.w = w;
    c.h = h;
    c.rgb = src;
    c.maxDepth = DepthLimit(params, 0);
    c.panorama = MP::KernelPanorama();
    const float t0 = 0.6f * MP::SliderRow(params, 1) * 65535.0f;

    RegionBuffers b;
    if (!b.Allocate(pixels, false, StackEntries(c.maxDepth, 4, pixels), sizeof(PaintEntry)))
        return -1;
    c.labels = b.labels;
    std::fill(b.labels, b.labels + pixels, -1);

    const MP::FilterProgress progress = MP::CurrentProgress();
    PaintEntry* stack = static_cast<PaintEntry*>(b.stack);
    int regions = 0;
    WalkRings(
        w, h, b.labels, [&](int x, int y) { GrowPainting(c, stack, x, y, regions++, t0); },
        [&](int k, int rings)
        {
            if (k % 511 == 0)
                C_AddMessage(progress.category, progress.start + static_cast<float>(k) /
                                                                     static_cast<float>(rings) *
                                                                     progress.delta);
        });
    SumRegions(src, b, pixels, regions);
    FillMeans(MP_Task_calcPixelPaintingReduced, b, dst, w, h, params);
    return 0;
}

int MP_calcPixelOelbild(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                        unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    MP::EngineLock lock;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    if (pixels == 0)
        return 0;
    GrowContext c;
    c.w = w;
    c.h = h;
    c.maxDepth = DepthLimit(params, 1);
    c.sharpness = static_cast<int>(0.04f * MP::SliderRow(params, 2) * 3.0f * 65535.0f);
    c.panorama = MP::KernelPanorama();

    RegionBuffers b;
    if (!b.Allocate(pixels, true, StackEntries(c.maxDepth, 8, pixels), sizeof(OelEntry)))
        return -1;
    MP_Params local;
    std::memcpy(&local, params, sizeof(MP_Params));

    KeyVars& kv = KeyParamsV;
    kv.src = src;
    kv.key = b.key;
    kv.width = w;
    TaskParams.ptr_c = params;
    TaskParams.vars = &kv;
    MP::RunOnePack(MP_TaskPre2_calcPixelOelbild, TaskParams, h);

    c.key = b.key;
    c.labels = b.labels;
    std::fill(b.labels, b.labels + pixels, -1);
    const MP::FilterProgress progress = MP::CurrentProgress();
    OelEntry* stack = static_cast<OelEntry*>(b.stack);
    int regions = 0;
    WalkRings(
        w, h, b.labels, [&](int x, int y) { GrowOelbild(c, stack, x, y, regions++); },
        [&](int k, int rings)
        {
            if (k % 511 == 0)
                C_AddMessage(progress.category, progress.start + static_cast<float>(k) /
                                                                     static_cast<float>(rings) * 0.5f *
                                                                     progress.delta);
        });
    SumRegions(src, b, pixels, regions);
    FillMeans(MP_Task_calcPixelOelbildReduced, b, dst, w, h, params);
    C_AddMessage(progress.category, progress.start + 0.75f * progress.delta);

    // The relief reuses the scratch block the sums lived in; its result is not checked, as a relief
    // without memory leaves the flat painting, which is still a valid picture.
    local.p[1][0] = 0.5f;
    local.p[2][0] = 0.35f + 0.3f * params->p[3][0];
    local.p[2][1] = 0.35f + 0.3f * params->p[3][1];
    MP_calcPixelWaxPaint(width, height, dst, dst, srcPixelBytes, dstPixelBytes, &local);
    return 0;
}
