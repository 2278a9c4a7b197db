// Preview scaling and the ARGB conversions. The bilinear paths work in 14-bit fixed point with a
// column table so that the inner loop has no float arithmetic; the box path sums integer boxes.
#include "sampling/MP_zoom.h"
#include "sampling/MP_previewsize.h"

#include <algorithm>
#include <immintrin.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "runtime/MP_system.h"
#include "runtime/kernelthreads.h"

// Scales 16-bit pictures and weight maps, plus one float picture form, into preview buffers, and
// turns 16-bit samples into 32-bit ARGB pixels. A scaling call first checks its float sizes into a
// Geometry, then copies, blends bilinearly through a column table, or averages boxes, depending on
// the step between samples. The row functions take a ZoomVars and a row range, so the same code
// serves the calling thread and the slices of the task pool. The pooled drivers share TaskParams
// and TaskParamsV: they take the engine lock first, fill both, run the slices, and free the column
// table last. MP_izoomtable is a separate curve table, rebuilt under that same lock.
int32_t MP_izoomtable[MP_ZOOMTABLE_SIZE];

namespace
{
// Shared by the drivers and tasks of this file; set between waves only.
struct ZoomVars
{
    int32_t width = 0; // source width (also its pitch) and height
    int32_t height = 0;
    // Size of the scaled picture in pixels; dstPitch is the distance between destination rows, in
    // pixels and not in samples or bytes.
    int32_t dstW = 0;
    int32_t dstH = 0;
    int32_t dstPitch = 0;
    // The source rectangle in source pixels; it may reach past the picture, since the row
    // functions clip or clamp what they read.
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    // Source pixels per destination pixel: 3 means a reduction to a third, 0.5 an enlargement to
    // double.
    float sx = 0.0f, sy = 0.0f;
    const uint16_t* src = nullptr;
    uint16_t* dst = nullptr;
    // Borrowed from the driver that allocated it and null for the box path; it has three or four
    // entries a column, depending on the row function that reads it.
    const int32_t* colTable = nullptr;
    // Conversions to ARGB: the clipped rectangle and the 256-entry colour table.
    int32_t rx0 = 0, ry0 = 0, rx1 = 0;
    uint32_t* argb = nullptr;
    // Indexed by the high byte of a sample; it has to stay alive until the last slice has
    // finished.
    const uint32_t* lut = nullptr;
};

// One pair for all the pooled drivers here, so a driver writes to it only while it holds the
// engine lock; a second driver filling it during a run would change the job under the running
// slices.
TaskFuncParams TaskParams;
ZoomVars TaskParamsV;

// Validated integer geometry of one scaling call.
struct Geometry
{
    // Whole pixel counts cut down from the float arguments, whereas sx and sy are divided by the
    // float sizes: with dstW 100.5 there are 100 columns, but the step is the rectangle's width
    // over 100.5.
    int dstW, dstH, dstPitch, srcW, srcH;
    float sx, sy;
};

inline bool validSize(float v)
{
    // The upper bound keeps the later conversions to int within range, and the lower one leaves at
    // least one pixel, which clampIndex relies on.
    return v >= 1.0f && v <= 1.0e9f; // also refuses NaN
}

// On false g may be partly filled, so callers return or skip the picture without reading it. The
// source rectangle itself is not a reason for refusal.
bool makeGeometry(const void* src, const void* dst, float dstW, float dstH, float dstPitch, float srcW,
                  float srcH, float x0, float y0, float x1, float y1, Geometry* g)
{
    if (!src || !dst || !validSize(dstW) || !validSize(dstH) || !validSize(srcW) || !validSize(srcH) ||
        !validSize(dstPitch))
        return false;
    g->dstW = static_cast<int>(dstW);
    g->dstH = static_cast<int>(dstH);
    g->dstPitch = static_cast<int>(dstPitch);
    g->srcW = static_cast<int>(srcW);
    g->srcH = static_cast<int>(srcH);
    // A pitch below the row length would run the last row past the destination.
    if (g->dstPitch < g->dstW)
        return false;
    g->sx = (x1 - x0) / dstW;
    g->sy = (y1 - y0) / dstH;
    return true;
}

inline int clampIndex(int v, int n)
{
    // Needs n of at least 1; with 0 the upper limit would be -1, an index before the buffer.
    return v < 0 ? 0 : (v > n - 1 ? n - 1 : v);
}

// Column table of the bilinear paths: first column, second column, weight of the second column, and
// with four entries also the weight of the first.
void fillColumnTable(int32_t* tab, int entries, int dstW, int srcW, float x0, float sx)
{
    for (int j = 0; j < dstW; ++j)
    {
        // Each position is computed from j and not by adding up steps, so rounding errors do not
        // pile up along a wide row. Column 0 samples exactly at x0, without a half-pixel shift.
        const float x = x0 + static_cast<float>(j) * sx;
        const int ix = static_cast<int>(x);
        const int c0 = clampIndex(ix, srcW);
        // At the last source column both indices are the same, so the blend gives that pixel
        // whatever the weight is and nothing past the row is read.
        const int c1 = clampIndex(c0 + 1, srcW);
        // The fraction in 1/16384 steps: with x0 = 0, sx = 0.75 and j = 3, x is 2.25, so the
        // columns are 2 and 3 and the second weighs 4096, a quarter.
        const int fx = static_cast<int>((x - static_cast<float>(ix)) * 16384.0f);
        int32_t* e = tab + static_cast<size_t>(j) * entries;
        e[0] = c0;
        e[1] = c1;
        e[2] = fx;
        if (entries == 4)
            e[3] = 16384 - fx;
    }
}

struct RowWeights
{
    // Starts of the two source rows to blend; fy is the weight of r1 out of 16384, and r0 gets the
    // rest.
    const uint16_t* r0;
    const uint16_t* r1;
    int fy;
};

// The vertical counterpart of fillColumnTable, worked out once a row, so it needs no table. The
// result depends on the row index alone, hence slices meet without a seam however the rows are
// divided.
inline RowWeights rowWeights(const ZoomVars& v, int i, int channels)
{
    const float y = v.y0 + static_cast<float>(i) * v.sy;
    const int iy = static_cast<int>(y);
    const int fy = static_cast<int>((y - static_cast<float>(iy)) * 16384.0f);
    const int r0 = clampIndex(iy, v.height);
    const int r1 = clampIndex(r0 + 1, v.height);
    // In samples, not bytes; channels has to match the buffer, 3 for pictures and 1 for weight
    // maps.
    const size_t stride = static_cast<size_t>(v.width) * channels;
    return RowWeights{v.src + r0 * stride, v.src + r1 * stride, fy};
}

// Blends the two rows at both columns first, then the two results across. It expects a colTable
// with three entries for each of the dstW columns.
void bilinearRows(const ZoomVars& v, int rowStart, int rowEnd)
{
    for (int i = rowStart; i < rowEnd; ++i)
    {
        const RowWeights rw = rowWeights(v, i, 3);
        const int fy = rw.fy;
        const int gy = 16384 - fy;
        uint16_t* out = v.dst + static_cast<size_t>(i) * v.dstPitch * 3;
        const int32_t* tab = v.colTable;
        for (int j = 0; j < v.dstW; ++j, tab += 3, out += 3)
        {
            // The table holds pixel columns; times three gives the index of the pixel's first
            // sample.
            const int c0 = 3 * tab[0];
            const int c1 = 3 * tab[1];
            const int fx = tab[2];
            for (int ch = 0; ch < 3; ++ch)
            {
                // The weights add up to 16384, so the sum is at most 65535 * 16384, about 1.07e9,
                // and fits an int. With 1000 above, 2000 below and fy = 4096 it is 20480000 >> 14
                // = 1250.
                const int a = (rw.r1[c0 + ch] * fy + rw.r0[c0 + ch] * gy) >> 14;
                const int b = (rw.r1[c1 + ch] * fy + rw.r0[c1 + ch] * gy) >> 14;
                // Both inputs are back within 16 bits after the first shift, so this second blend
                // has the same bound and its result fits uint16_t without a clamp.
                out[ch] = static_cast<uint16_t>((a * (16384 - fx) + b * fx) >> 14);
            }
        }
    }
}

// The single-channel form of bilinearRows. It steps through the table by four, so the table must
// have been allocated and filled with four entries a column.
void weightRows(const ZoomVars& v, int rowStart, int rowEnd)
{
    for (int i = rowStart; i < rowEnd; ++i)
    {
        const RowWeights rw = rowWeights(v, i, 1);
        const int fy = rw.fy;
        const int gy = 16384 - fy;
        uint16_t* out = v.dst + static_cast<size_t>(i) * v.dstPitch;
        const int32_t* tab = v.colTable;
        for (int j = 0; j < v.dstW; ++j, tab += 4)
        {
            const int a = (rw.r1[tab[0]] * fy + rw.r0[tab[0]] * gy) >> 14;
            const int b = (rw.r1[tab[1]] * fy + rw.r0[tab[1]] * gy) >> 14;
            // The fourth entry already holds the weight of the first column, which spares a
            // subtraction for each pixel.
            out[j] = static_cast<uint16_t>((a * tab[3] + b * tab[2]) >> 14);
        }
    }
}

void boxRows(const ZoomVars& v, int rowStart, int rowEnd)
{
    // Half the box, rounded down. A step below 2 makes this 0 and the box empty, so pixels would
    // come out black; the dispatchers send such steps to the bilinear path.
    const int hx = static_cast<int>(v.sx * 0.5f);
    const int hy = static_cast<int>(0.5f * v.sy);
    const int ix0 = static_cast<int>(v.x0);
    const int iy0 = static_cast<int>(v.y0);
    const size_t stride = static_cast<size_t>(v.width) * 3;
    for (int i = rowStart; i < rowEnd; ++i)
    {
        const int oy = static_cast<int>(static_cast<float>(i) * v.sy);
        const int ys = std::max(0, iy0 - hy + oy);
        const int ye = std::min(v.height, iy0 + hy + oy);
        uint16_t* out = v.dst + static_cast<size_t>(i) * v.dstPitch * 3;
        for (int j = 0; j < v.dstW; ++j, out += 3)
        {
            const int ox = static_cast<int>(static_cast<float>(j) * v.sx);
            const int xs = std::max(0, ix0 - hx + ox);
            // The right end is exclusive: with sx = 5, ix0 = 0 and j = 3, ox is 15 and hx is 2, so
            // columns 13 to 16 are averaged. At j = 0 the clipping leaves columns 0 and 1.
            const int xe = std::min(v.width, ix0 + hx + ox);
            if (xe <= xs || ye <= ys)
            {
                // The box lies wholly outside the source; without this exit the pixel count below
                // could be zero and be divided by.
                out[0] = out[1] = out[2] = 0;
                continue;
            }
            // 64-bit sums, because from 32769 full-scale samples on a signed 32-bit sum would
            // overflow, and a strong reduction can have larger boxes than that.
            int64_t s0 = 0, s1 = 0, s2 = 0;
            for (int y = ys; y < ye; ++y)
            {
                const uint16_t* p = v.src + y * stride + static_cast<size_t>(xs) * 3;
                for (int x = xs; x < xe; ++x, p += 3)
                {
                    s0 += p[0];
                    s1 += p[1];
                    s2 += p[2];
                }
            }
            // Divides by the pixels left after clipping, not by the nominal box, so boxes cut by
            // the edge do not turn darker.
            const float inv = 1.0f / static_cast<float>((xe - xs) * (ye - ys));
            out[0] = static_cast<uint16_t>(static_cast<int>(static_cast<float>(s0) * inv));
            out[1] = static_cast<uint16_t>(static_cast<int>(static_cast<float>(s1) * inv));
            out[2] = static_cast<uint16_t>(static_cast<int>(static_cast<float>(s2) * inv));
        }
    }
}

// Fills the fields the scaling row functions read and leaves those of the ARGB conversions as they
// are.
void setVars(ZoomVars& v, const Geometry& g, const uint16_t* src, uint16_t* dst, float x0, float y0, float x1,
             float y1)
{
    v.width = g.srcW;
    v.height = g.srcH;
    v.dstW = g.dstW;
    v.dstH = g.dstH;
    v.dstPitch = g.dstPitch;
    v.x0 = x0;
    v.y0 = y0;
    v.x1 = x1;
    v.y1 = y1;
    v.sx = g.sx;
    v.sy = g.sy;
    v.src = src;
    v.dst = dst;
    // Clears a table pointer left by an earlier run, whose memory is already freed. A bilinear
    // driver therefore has to set colTable after this call, not before.
    v.colTable = nullptr;
}

int32_t* allocColumnTable(int dstW, int entries)
{
    // The caller owns the memory and must check for null and release it with free. The cast to
    // size_t comes first so that the product is not formed in int.
    return static_cast<int32_t*>(std::malloc(static_cast<size_t>(dstW) * entries * sizeof(int32_t)));
}

inline bool isCopy(float dstW, float dstH, float x0, float y0, float x1, float y1)
{
    // Compares sizes only: a rectangle from 10.5 to 110.5 for a width of 100 still counts as a
    // copy, and the copy then starts at column 10.
    return x1 - x0 == dstW && y1 - y0 == dstH;
}

inline bool isBilinear(const Geometry& g)
{
    // One axis below 2 is enough, because boxRows would get a zero half-size on that axis and an
    // empty box. Steps of 3 and 1.5 thus go bilinear, 3 and 2 are averaged.
    return g.sx < 2.0f || g.sy < 2.0f;
}
} // namespace

// Task bodies: one slice of destination rows each.
void MP_task_zoomPreviewPictureInterpolate(TaskFuncParams tp)
{
    // Slices share one ZoomVars and only read it; its colTable must have three entries a column.
    bilinearRows(*static_cast<const ZoomVars*>(tp.vars), tp.y_start, tp.y_end);
}

void MP_task_zoomPreviewPictureInterpolateLowQuantize(TaskFuncParams tp)
{
    boxRows(*static_cast<const ZoomVars*>(tp.vars), tp.y_start, tp.y_end);
}

void MP_task_zoomWeightBufferInterpolate(TaskFuncParams tp)
{
    // Needs the table with four entries a column, unlike the picture task.
    weightRows(*static_cast<const ZoomVars*>(tp.vars), tp.y_start, tp.y_end);
}

// Finds the largest scale, in steps of 0.0001 down from 0.9999, whose area fits the budget. One
// scale for both sides keeps the proportions: 6000 x 4000 with 6 megapixels ends near 0.5, about
// 3000 x 2000. A picture already within the budget comes back unchanged with factor 1.
void MP_PreviewResolution(float* outW, float* outH, float* outFactor, float width, float height,
                          float megapixels)
{
    const float budget = megapixels * 1000000.0f;
    float w = width;
    float h = height;
    float factor = 1.0f;
    if (width * height > budget)
    {
        float g = 0.9999f;
        w = width * g;
        h = height * g;
        while (w * h > budget)
        {
            g -= 0.0001f;
            // Ends the search for a budget that no scale can meet, such as zero; w and h then keep
            // the values of the previous step.
            if (g < 0.0002f)
                break;
            w = width * g;
            h = height * g;
        }
        // Taken before the sides are cut to whole pixels, so it is the scale itself and not the
        // ratio of the rounded widths.
        factor = w / width;
        w = static_cast<float>(static_cast<int>(w));
        h = static_cast<float>(static_cast<int>(h));
    }
    // Each output may be null if the caller does not need it.
    if (outW)
        *outW = w;
    if (outH)
        *outH = h;
    if (outFactor)
        *outFactor = factor;
}

// Does the same calculation and also hands the factor to the interface, which is why it goes
// through a local: the setting is made even when outFactor is null.
void MP_UI_calcPreviewResolution(float* outW, float* outH, float* outFactor, float width, float height,
                                 float megapixels)
{
    float factor = 1.0f;
    MP_PreviewResolution(outW, outH, &factor, width, height, megapixels);
    if (outFactor)
        *outFactor = factor;
    MP_UI_SetPreviewScalingFactor(factor);
}

// Scales without blending: a straight copy at equal size, otherwise the one source pixel each
// position falls into. It runs on the calling thread and uses no shared state.
void MP_UI_zoomPreviewPictureSimple(const uint16_t* src, uint16_t* dst, float dstW, float dstH, float dstPitch,
                                    float srcW, float srcH, float x0, float y0, float x1, float y1)
{
    Geometry g;
    if (!makeGeometry(src, dst, dstW, dstH, dstPitch, srcW, srcH, x0, y0, x1, y1, &g))
        return;
    const size_t stride = static_cast<size_t>(g.srcW) * 3;
    if (isCopy(dstW, dstH, x0, y0, x1, y1))
    {
        const int cx = static_cast<int>(x0);
        const int cy = static_cast<int>(y0);
        // Only the columns decide whether a row can be copied in one block, since the row index is
        // clamped separately for each row.
        const bool rowsInside = cx >= 0 && cx + g.dstW <= g.srcW;
        for (int i = 0; i < g.dstH; ++i)
        {
            const uint16_t* row = src + clampIndex(cy + i, g.srcH) * stride;
            uint16_t* out = dst + static_cast<size_t>(i) * g.dstPitch * 3;
            if (rowsInside)
            {
                // Six bytes a pixel: three 16-bit channels.
                std::memcpy(out, row + static_cast<size_t>(cx) * 3, static_cast<size_t>(g.dstW) * 6);
                continue;
            }
            // A rectangle reaching past the edge repeats the edge pixel.
            for (int j = 0; j < g.dstW; ++j)
            {
                const uint16_t* p = row + static_cast<size_t>(clampIndex(cx + j, g.srcW)) * 3;
                out[3 * j] = p[0];
                out[3 * j + 1] = p[1];
                out[3 * j + 2] = p[2];
            }
        }
        return;
    }
    for (int i = 0; i < g.dstH; ++i)
    {
        // The position is cut to a whole pixel, not rounded: with sy = 2.5 and y0 = 0, row 3 lies
        // at 7.5 and takes source row 7.
        const int r = clampIndex(static_cast<int>(static_cast<float>(i) * g.sy + y0), g.srcH);
        const uint16_t* row = src + r * stride;
        uint16_t* out = dst + static_cast<size_t>(i) * g.dstPitch * 3;
        for (int j = 0; j < g.dstW; ++j)
        {
            const int c = clampIndex(static_cast<int>(static_cast<float>(j) * g.sx + x0), g.srcW);
            out[3 * j] = row[3 * c];
            out[3 * j + 1] = row[3 * c + 1];
            out[3 * j + 2] = row[3 * c + 2];
        }
    }
}

// The bilinear path on the calling thread. Its variables are local, so it needs no engine lock; if
// the table cannot be allocated the destination stays untouched.
void MP_UI_zoomPreviewPictureInterpolate(const uint16_t* src, uint16_t* dst, float dstW, float dstH,
                                         float dstPitch, float srcW, float srcH, float x0, float y0, float x1,
                                         float y1)
{
    Geometry g;
    if (!makeGeometry(src, dst, dstW, dstH, dstPitch, srcW, srcH, x0, y0, x1, y1, &g))
        return;
    int32_t* tab = allocColumnTable(g.dstW, 3);
    if (!tab)
        return;
    fillColumnTable(tab, 3, g.dstW, g.srcW, x0, g.sx);
    ZoomVars v;
    setVars(v, g, src, dst, x0, y0, x1, y1);
    v.colTable = tab;
    bilinearRows(v, 0, g.dstH);
    std::free(tab);
}

void MP_MT_zoomPreviewPictureInterpolate(const uint16_t* src, uint16_t* dst, float dstW, float dstH,
                                         float dstPitch, float srcW, float srcH, float x0, float y0, float x1,
                                         float y1)
{
    Geometry g;
    if (!makeGeometry(src, dst, dstW, dstH, dstPitch, srcW, srcH, x0, y0, x1, y1, &g))
        return;
    // Taken before the shared variables are written and held to the end of the function, so the
    // early return below releases it too.
    MP::EngineLock lock;
    int32_t* tab = allocColumnTable(g.dstW, 3);
    if (!tab)
        return;
    fillColumnTable(tab, 3, g.dstW, g.srcW, x0, g.sx);
    setVars(TaskParamsV, g, src, dst, x0, y0, x1, y1);
    TaskParamsV.colTable = tab;
    TaskParams.vars = &TaskParamsV;
    TaskParams.y_start = 0;
    MP::RunRowSlices(MP_task_zoomPreviewPictureInterpolate, TaskParams, g.dstH);
    // The slices read the table through TaskParamsV, so it can go only after the run is over.
    std::free(tab);
}

// The box average on the calling thread, with no table. Called directly, it needs steps of at
// least 2 on both axes to give a picture.
void MP_UI_zoomPreviewPictureInterpolateLowQuantize(const uint16_t* src, uint16_t* dst, float dstW, float dstH,
                                                    float dstPitch, float srcW, float srcH, float x0, float y0,
                                                    float x1, float y1)
{
    Geometry g;
    if (!makeGeometry(src, dst, dstW, dstH, dstPitch, srcW, srcH, x0, y0, x1, y1, &g))
        return;
    ZoomVars v;
    setVars(v, g, src, dst, x0, y0, x1, y1);
    boxRows(v, 0, g.dstH);
}

void MP_MT_zoomPreviewPictureInterpolateLowQuantize(const uint16_t* src, uint16_t* dst, float dstW, float dstH,
                                                    float dstPitch, float srcW, float srcH, float x0, float y0,
                                                    float x1, float y1)
{
    Geometry g;
    if (!makeGeometry(src, dst, dstW, dstH, dstPitch, srcW, srcH, x0, y0, x1, y1, &g))
        return;
    // Guards TaskParamsV, which the slices read during the whole run.
    MP::EngineLock lock;
    setVars(TaskParamsV, g, src, dst, x0, y0, x1, y1);
    TaskParams.vars = &TaskParamsV;
    TaskParams.y_start = 0;
    MP::RunRowSlices(MP_task_zoomPreviewPictureInterpolateLowQuantize, TaskParams, g.dstH);
}

// Chooses the path by the step: 3000 columns into 2000 is a step of 1.5 and blends, into 1000 a
// step of 3 and averages. The copy test must come first, as a step of 1 would also pass for
// bilinear.
void MP_UI_zoomPreviewPicture(const uint16_t* src, uint16_t* dst, float dstW, float dstH, float dstPitch,
                              float srcW, float srcH, float x0, float y0, float x1, float y1)
{
    Geometry g;
    if (!makeGeometry(src, dst, dstW, dstH, dstPitch, srcW, srcH, x0, y0, x1, y1, &g))
        return;
    if (isCopy(dstW, dstH, x0, y0, x1, y1))
        MP_UI_zoomPreviewPictureSimple(src, dst, dstW, dstH, dstPitch, srcW, srcH, x0, y0, x1, y1);
    else if (isBilinear(g))
        MP_UI_zoomPreviewPictureInterpolate(src, dst, dstW, dstH, dstPitch, srcW, srcH, x0, y0, x1, y1);
    else
        MP_UI_zoomPreviewPictureInterpolateLowQuantize(src, dst, dstW, dstH, dstPitch, srcW, srcH, x0, y0, x1,
                                                       y1);
}

// Makes the same choice as the calling-thread form, but runs the blending and averaging on the
// pool. An equal-size copy stays on the calling thread and does not take the engine lock here.
void MP_MT_zoomPreviewPicture(const uint16_t* src, uint16_t* dst, float dstW, float dstH, float dstPitch,
                              float srcW, float srcH, float x0, float y0, float x1, float y1)
{
    Geometry g;
    if (!makeGeometry(src, dst, dstW, dstH, dstPitch, srcW, srcH, x0, y0, x1, y1, &g))
        return;
    if (isCopy(dstW, dstH, x0, y0, x1, y1))
        MP_UI_zoomPreviewPictureSimple(src, dst, dstW, dstH, dstPitch, srcW, srcH, x0, y0, x1, y1);
    else if (isBilinear(g))
        MP_MT_zoomPreviewPictureInterpolate(src, dst, dstW, dstH, dstPitch, srcW, srcH, x0, y0, x1, y1);
    else
        MP_MT_zoomPreviewPictureInterpolateLowQuantize(src, dst, dstW, dstH, dstPitch, srcW, srcH, x0, y0, x1,
                                                       y1);
}

namespace
{
// One picture of a side-by-side scaling: its variables and whether it is bilinear or a box average.
struct SZoomJob
{
    // Every job has its own copy, so pictures of different sizes can be in work at once, which the
    // single TaskParamsV would not allow.
    ZoomVars vars;
    bool bilinear;
};

void ZoomPictureRows(void* context, int picture, int y0, int y1)
{
    // context is the array of jobs, and picture counts the accepted jobs, not the caller's list,
    // from which some entries may have been dropped.
    const SZoomJob& job = static_cast<const SZoomJob*>(context)[picture];
    if (job.bilinear)
        bilinearRows(job.vars, y0, y1);
    else
        boxRows(job.vars, y0, y1);
}
} // namespace

// Scales several pictures in one run of the pool. Copies are done at once on the calling thread
// and invalid entries are skipped without stopping the others; the rest become jobs.
void MP_MT_zoomPreviewPictures(const MP_ZoomPicture* pictures, int count)
{
    if (!pictures || count <= 0)
        return;
    std::vector<SZoomJob> jobs;
    std::vector<int> heights;
    std::vector<int32_t*> tables;
    jobs.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
    {
        const MP_ZoomPicture& p = pictures[k];
        Geometry g;
        if (!makeGeometry(p.src, p.dst, p.dstW, p.dstH, p.dstPitch, p.srcW, p.srcH, p.x0, p.y0, p.x1, p.y1,
                          &g))
            continue;
        if (isCopy(p.dstW, p.dstH, p.x0, p.y0, p.x1, p.y1))
        {
            MP_UI_zoomPreviewPictureSimple(p.src, p.dst, p.dstW, p.dstH, p.dstPitch, p.srcW, p.srcH, p.x0,
                                           p.y0, p.x1, p.y1);
            continue;
        }
        SZoomJob job;
        setVars(job.vars, g, p.src, p.dst, p.x0, p.y0, p.x1, p.y1);
        job.bilinear = isBilinear(g);
        if (job.bilinear)
        {
            int32_t* tab = allocColumnTable(g.dstW, 3);
            // Without its table the picture is left alone, as the one-picture scaling leaves it.
            if (!tab)
                continue;
            fillColumnTable(tab, 3, g.dstW, g.srcW, p.x0, g.sx);
            job.vars.colTable = tab;
            // Kept aside for the clean-up, since the jobs hold the table as a plain pointer that
            // frees nothing.
            tables.push_back(tab);
        }
        // Jobs and heights grow together, so index k means the same picture in both; a skipped
        // picture must enter neither.
        jobs.push_back(job);
        heights.push_back(g.dstH);
    }
    // With nothing left to scale, the lock is not taken and the pool is not woken.
    if (!jobs.empty())
    {
        MP::EngineLock lock;
        MP::RunPictureRows(ZoomPictureRows, jobs.data(), heights.data(), static_cast<int>(jobs.size()), 8);
    }
    // After the run, because the jobs point into these tables until their last row is done.
    for (int32_t* tab : tables)
        std::free(tab);
}

// The box average for one signed channel, on the calling thread. Unlike boxRows it includes both
// ends of the box, so a step below 2 still averages one sample and does not give an empty box.
void MP_UI_zoomPreviewWeightmapInterpolateLowQuantize(const int16_t* src, int16_t* dst, float dstW, float dstH,
                                                      float dstPitch, float srcW, float srcH, float x0,
                                                      float y0, float x1, float y1)
{
    Geometry g;
    if (!makeGeometry(src, dst, dstW, dstH, dstPitch, srcW, srcH, x0, y0, x1, y1, &g))
        return;
    const int hx = static_cast<int>(g.sx * 0.5f);
    const int hy = static_cast<int>(0.5f * g.sy);
    const int ix0 = static_cast<int>(x0);
    const int iy0 = static_cast<int>(y0);
    for (int i = 0; i < g.dstH; ++i)
    {
        const int oy = static_cast<int>(static_cast<float>(i) * g.sy);
        const int ys = std::max(0, iy0 - hy + oy);
        const int ye = std::min(g.srcH - 1, iy0 + hy + oy);
        int16_t* out = dst + static_cast<size_t>(i) * g.dstPitch;
        for (int j = 0; j < g.dstW; ++j)
        {
            const int ox = static_cast<int>(static_cast<float>(j) * g.sx);
            const int xs = std::max(0, ix0 - hx + ox);
            // The last column included: with sx = 5, x0 = 0 and j = 3 the box is columns 13 to 17,
            // five of them, where boxRows would take four.
            const int xe = std::min(g.srcW - 1, ix0 + hx + ox);
            if (xe < xs || ye < ys)
            {
                out[j] = 0;
                continue;
            }
            int64_t sum = 0;
            for (int y = ys; y <= ye; ++y)
            {
                const int16_t* p = src + static_cast<size_t>(y) * g.srcW;
                for (int x = xs; x <= xe; ++x)
                    sum += p[x];
            }
            const int64_t count = static_cast<int64_t>(xe - xs + 1) * (ye - ys + 1);
            // An average of 16-bit values fits 16 bits again. Integer division cuts towards zero,
            // so a sum of -7 over 2 samples gives -3.
            out[j] = static_cast<int16_t>(sum / count);
        }
    }
}

// Blends bilinearly whatever the step is; there is no switch to box averaging for strong
// reductions.
void MP_MT_zoomWeightBufferInterpolate(const uint16_t* src, uint16_t* dst, float dstW, float dstH,
                                       float dstPitch, float srcW, float srcH, float x0, float y0, float x1,
                                       float y1)
{
    Geometry g;
    if (!makeGeometry(src, dst, dstW, dstH, dstPitch, srcW, srcH, x0, y0, x1, y1, &g))
        return;
    MP::EngineLock lock;
    int32_t* tab = allocColumnTable(g.dstW, 4);
    if (!tab)
        return;
    fillColumnTable(tab, 4, g.dstW, g.srcW, x0, g.sx);
    setVars(TaskParamsV, g, src, dst, x0, y0, x1, y1);
    TaskParamsV.colTable = tab;
    TaskParams.vars = &TaskParamsV;
    TaskParams.y_start = 0;
    MP::RunRowSlices(MP_task_zoomWeightBufferInterpolate, TaskParams, g.dstH);
    std::free(tab);
}

// Averages a grid of bilinear samples spread over each destination pixel, (2 * kx + 1) by (2 * ky
// + 1) of them, on float data and on the calling thread.
void MP_UI_zoomPreviewPictureInterpolateQuantize(const float* src, float* dst, float dstW, float dstH,
                                                 float dstPitch, float srcW, float srcH, float x0, float y0,
                                                 float x1, float y1)
{
    Geometry g;
    if (!makeGeometry(src, dst, dstW, dstH, dstPitch, srcW, srcH, x0, y0, x1, y1, &g))
        return;
    const int kx = static_cast<int>(g.sx) / 2;
    const int ky = static_cast<int>(g.sy) / 2;
    // The spacing in destination pixels, so that the samples span half a pixel to either side: sx
    // = 4 gives kx = 2 and 0.25, which is source offsets -2, -1, 0, 1 and 2. With kx = 0 the one
    // sample has m = 0, and the 1 merely avoids a division by zero.
    const float stepX = kx < 1 ? 1.0f : 0.5f / static_cast<float>(kx);
    const float stepY = ky < 1 ? 1.0f : 0.5f / static_cast<float>(ky);
    // Constant for the whole picture, because samples beyond the edge are clamped to the border
    // and still count.
    const float inv = 1.0f / static_cast<float>((2 * kx + 1) * (2 * ky + 1));
    const size_t stride = static_cast<size_t>(g.srcW) * 3;
    for (int i = 0; i < g.dstH; ++i)
    {
        float* out = dst + static_cast<size_t>(i) * g.dstPitch * 3;
        for (int j = 0; j < g.dstW; ++j)
        {
            float acc[3] = {0.0f, 0.0f, 0.0f};
            for (int l = -ky; l <= ky; ++l)
            {
                const float y = y0 + (static_cast<float>(i) + static_cast<float>(l) * stepY) * g.sy;
                // floor, not a cast, keeps the fraction from going negative left of or above the
                // source. At -0.5 the rows are -1 and 0, both clamped to 0, so the border row
                // repeats.
                const float fly = std::floor(y);
                const float fy = y - fly;
                const int r0 = clampIndex(static_cast<int>(fly), g.srcH);
                const int r1 = clampIndex(static_cast<int>(fly) + 1, g.srcH);
                for (int m = -kx; m <= kx; ++m)
                {
                    const float x = x0 + (static_cast<float>(j) + static_cast<float>(m) * stepX) * g.sx;
                    const float flx = std::floor(x);
                    const float fx = x - flx;
                    const int c0 = clampIndex(static_cast<int>(flx), g.srcW);
                    const int c1 = clampIndex(static_cast<int>(flx) + 1, g.srcW);
                    const float* p00 = src + r0 * stride + static_cast<size_t>(c0) * 3;
                    const float* p01 = src + r0 * stride + static_cast<size_t>(c1) * 3;
                    const float* p10 = src + r1 * stride + static_cast<size_t>(c0) * 3;
                    const float* p11 = src + r1 * stride + static_cast<size_t>(c1) * 3;
                    for (int ch = 0; ch < 3; ++ch)
                    {
                        const float top = p00[ch] * (1.0f - fx) + p01[ch] * fx;
                        const float bottom = p10[ch] * (1.0f - fx) + p11[ch] * fx;
                        acc[ch] += top * (1.0f - fy) + bottom * fy;
                    }
                }
            }
            out[3 * j] = acc[0] * inv;
            out[3 * j + 1] = acc[1] * inv;
            out[3 * j + 2] = acc[2] * inv;
        }
    }
}

// Fills the table with one of six curves from 0 to 1, in 1/16384 steps; an unknown type gives a
// table of zeros. The return value is the printf result, not a status.
int MP_UI_CalcZoomTable(int type)
{
    // The samplers of running zoom and view operations read the table.
    MP::EngineLock lock;
    MP::ProbeEngineLock("MP_UI_CalcZoomTable");
    const float pi = 3.14159265f;
    for (int i = 0; i < MP_ZOOMTABLE_SIZE; ++i)
    {
        const float a = static_cast<float>(i) / 65535.0f;
        const float b = a - 0.5f;
        // The distance from the middle, scaled to run from 0 to 1. With its sign kept apart, the
        // roots below get no negative argument and the curves are symmetric about the middle.
        const float base = 2.0f * std::fabs(b);
        const float s = MP_sign(b);
        float v;
        switch (type)
        {
        case 1: v = a; break;
        // At a = 0.625, b is 0.125 and base 0.25; the root is 0.5, so v is 0.75 and the entry
        // 12288, steeper around the middle than the straight line of type 1.
        case 2: v = (std::sqrt(base) * s + 1.0f) * 0.5f; break;
        case 3: v = (s * std::pow(base, 0.333f) + 1.0f) * 0.5f; break;
        case 4: v = (1.0f + std::sin(b * pi)) * 0.5f; break;
        case 5: v = (1.0f + std::sin(std::sqrt(base) * s * 0.5f * pi)) * 0.5f; break;
        case 6: v = (1.0f + std::sin(s * std::pow(base, 0.333f) * 0.5f * pi)) * 0.5f; break;
        default: v = 0.0f; break;
        }
        // Catches values that end up slightly outside 0 to 1, so the entries stay between 0 and
        // 16384, both included.
        v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        MP_izoomtable[i] = static_cast<int32_t>(v * 16384.0f);
    }
    return std::printf("MP_UI_CalcZoomTable: %d\r\n", type);
}

// ---------------------------------------------------------------------------------------------------
// ARGB8888 conversions
// ---------------------------------------------------------------------------------------------------

namespace
{
// Eight pixels at a time: the three registers of 16-bit samples give up their high bytes, placed as
// blue, green, red with an opaque alpha. Returns the pixels done (a multiple of eight).
__attribute__((target("avx2"))) int ConvertRGB48RowHighBytesAvx2(const uint16_t* p, uint32_t* out, int width)
{
    // Byte indices into each register (0x80: none); pixel i of the eight is bytes 4i..4i+3 (B, G, R, A).
    const __m128i lo_a = _mm_setr_epi8(5, 3, 1, -128, 11, 9, 7, -128, -128, 15, 13, -128, -128, -128, -128, -128);
    const __m128i lo_b = _mm_setr_epi8(-128, -128, -128, -128, -128, -128, -128, -128, 1, -128, -128, -128, 7, 5, 3,
                                       -128);
    const __m128i hi_b = _mm_setr_epi8(13, 11, 9, -128, -128, -128, 15, -128, -128, -128, -128, -128, -128, -128,
                                       -128, -128);
    const __m128i hi_c = _mm_setr_epi8(-128, -128, -128, -128, 3, 1, -128, -128, 9, 7, 5, -128, 15, 13, 11, -128);
    // The shuffles leave zero in the alpha bytes, so a plain OR makes the pixels opaque.
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    // Whole groups only, so nothing past the row is read or written: a width of 21 returns 16 and
    // leaves five pixels to the caller.
    for (; x + 8 <= width; x += 8, p += 24)
    {
        // Eight pixels are 24 samples, eight a register, so pixels straddle the borders: a ends
        // with the green of pixel 2 and b starts with its blue, b ends with the red of pixel 5.
        // Each half of the output is therefore merged from two registers.
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i first = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, lo_a), _mm_shuffle_epi8(b, lo_b)), alpha);
        const __m128i second =
            _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(b, hi_b), _mm_shuffle_epi8(c, hi_c)), alpha);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), first);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4), second);
    }
    return x;
}
} // namespace

void MP_task_ConvertRGB48toARGB8888(TaskFuncParams tp)
{
    const ZoomVars& v = *static_cast<const ZoomVars*>(tp.vars);
    // Asked once, at the first call; the language makes this initialisation safe when several
    // slices arrive together.
    static const bool vector = MP::CpuHasAvx2();
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const uint16_t* p = v.src + static_cast<size_t>(y) * v.width * 3;
        uint32_t* out = v.argb + static_cast<size_t>(y) * v.width;
        const int done = vector ? ConvertRGB48RowHighBytesAvx2(p, out, v.width) : 0;
        p += static_cast<size_t>(done) * 3;
        // Finishes the row, or does all of it without AVX2, with the same result: the high byte of
        // each sample, the first channel in bits 16 to 23. Source and destination rows both are
        // width pixels apart.
        for (int x = done; x < v.width; ++x, p += 3)
            out[x] = 0xFF000000u | static_cast<uint32_t>(p[0] >> 8) << 16 | static_cast<uint32_t>(p[1] >> 8) << 8 |
                     static_cast<uint32_t>(p[2] >> 8);
    }
}

namespace
{
void MP_task_CopyRGB48(TaskFuncParams tp)
{
    const ZoomVars& v = *static_cast<const ZoomVars*>(tp.vars);
    const size_t row = static_cast<size_t>(v.width) * 3;
    // Rows follow each other without gaps in both buffers, so a slice is a single block.
    std::memcpy(v.dst + static_cast<size_t>(tp.y_start) * row, v.src + static_cast<size_t>(tp.y_start) * row,
                static_cast<size_t>(tp.y_end - tp.y_start) * row * sizeof(uint16_t));
}

// A row task over the whole of a width x height RGB48 picture, into dst (RGB48) or argb, under the
// engine lock.
void zoomRunWholeRows(TaskFunc task, int width, int height, const uint16_t* src, uint16_t* dst, uint32_t* argb)
{
    MP::EngineLock lock;
    // Sets just what the whole-row tasks read; the other fields keep the values of an earlier
    // call, so a new task that reads more of them must have them set here.
    TaskParamsV.width = width;
    TaskParamsV.height = height;
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParamsV.argb = argb;
    TaskParams.vars = &TaskParamsV;
    TaskParams.y_start = 0;
    MP::RunRowSlices(task, TaskParams, height);
}
} // namespace

void MP_UI_CopyRGB48(int width, int height, const uint16_t* src, uint16_t* dst)
{
    // Equal pointers need no copying, and memcpy must not be given overlapping blocks.
    if (!src || !dst || width < 1 || height < 1 || src == dst)
        return;
    zoomRunWholeRows(MP_task_CopyRGB48, width, height, src, dst, nullptr);
}

void MP_UI_ConvertRGB48toARGB8888(int width, int height, const uint16_t* src, uint32_t* dst)
{
    if (!src || !dst || width < 1 || height < 1)
        return;
    // A small picture (a thumbnail) is converted on the calling thread sooner than the pool wakes.
    if (static_cast<int64_t>(width) * height <= (int64_t(1) << 17))
    {
        // Local variables, so this branch needs no engine lock. The limit is 131072 pixels: 400 x
        // 300 is converted here, 600 x 400 goes to the pool.
        ZoomVars v;
        v.width = width;
        v.height = height;
        v.src = src;
        v.argb = dst;
        TaskFuncParams tp{};
        tp.vars = &v;
        tp.y_start = 0;
        tp.y_end = height;
        MP_task_ConvertRGB48toARGB8888(tp);
        return;
    }
    zoomRunWholeRows(MP_task_ConvertRGB48toARGB8888, width, height, src, nullptr, dst);
}

// Converts rows y0 to y1, the latter excluded, on the calling thread without shared state. Both
// pointers are those of row 0, as the task adds the row offset to each; there is no height to
// check against, so the caller must keep y1 within the picture.
void MP_UI_ConvertRGB48toARGB8888Rows(int width, int y0, int y1, const uint16_t* src, uint32_t* dst)
{
    if (!src || !dst || width < 1 || y0 < 0 || y1 <= y0)
        return;
    ZoomVars v;
    v.width = width;
    v.src = src;
    v.argb = dst;
    TaskFuncParams tp{};
    tp.vars = &v;
    tp.y_start = y0;
    tp.y_end = y1;
    MP_task_ConvertRGB48toARGB8888(tp);
}

// Rows are relative to the clipped rectangle's top row.
static void mapRectRows(TaskFuncParams tp)
{
    const ZoomVars& v = *static_cast<const ZoomVars*>(tp.vars);
    const int w = v.rx1 - v.rx0;
    for (int r = tp.y_start; r < tp.y_end; ++r)
    {
        // The source row counts from the rectangle's top, but the destination row from 0, so the
        // rectangle lands in the top left corner of the destination.
        const uint16_t* p = v.src + static_cast<size_t>(v.ry0 + r) * v.width + v.rx0;
        uint32_t* out = v.argb + static_cast<size_t>(r) * v.dstPitch;
        for (int x = 0; x < w; ++x)
            out[x] = v.lut[p[x] >> 8];
    }
}

// The three mapping tasks run the same loop; the difference between the conversions lies in the
// colour table their drivers build.
void MP_task_ConvertGrey16toARGB8888(TaskFuncParams tp)
{
    mapRectRows(tp);
}

void MP_task_ConvertRGB16toARGB8888_Hi(TaskFuncParams tp)
{
    mapRectRows(tp);
}

void MP_task_ConvertRGB16toARGB8888_HiLo(TaskFuncParams tp)
{
    mapRectRows(tp);
}

namespace
{
// Clips the rectangle to the source and to the destination; false when nothing is left.
bool clipRect(int width, int height, int& x0, int& y0, int& x1, int& y1, int dstPitch, int dstHeight)
{
    // Cutting off the left or top moves the picture: with x0 = -50, source column 0 goes to
    // destination column 0, not 50. A reversed rectangle ends up empty and is refused.
    x0 = std::clamp(x0, 0, width);
    x1 = std::clamp(x1, 0, width);
    y0 = std::clamp(y0, 0, height);
    y1 = std::clamp(y1, 0, height);
    // The sum is formed in 64 bits because x0 plus a very large pitch could overflow an int. With
    // x0 = 0, x1 = 300 and a pitch of 200, x1 becomes 200.
    x1 = static_cast<int>(std::min<int64_t>(x1, static_cast<int64_t>(x0) + dstPitch));
    y1 = static_cast<int>(std::min<int64_t>(y1, static_cast<int64_t>(y0) + dstHeight));
    return x1 > x0 && y1 > y0;
}

// The caller must hold the engine lock and have clipped the rectangle; neither is checked here.
// lut may be a local array of the caller, since it is needed only until this returns.
void runRect(TaskFunc task, int width, int height, int x0, int y0, int x1, int y1, int dstPitch,
             const uint16_t* src, uint32_t* dst, const uint32_t* lut)
{
    TaskParamsV.width = width;
    TaskParamsV.height = height;
    TaskParamsV.dstPitch = dstPitch;
    TaskParamsV.rx0 = x0;
    TaskParamsV.ry0 = y0;
    TaskParamsV.rx1 = x1;
    TaskParamsV.src = src;
    TaskParamsV.argb = dst;
    TaskParamsV.lut = lut;
    TaskParams.vars = &TaskParamsV;
    TaskParams.y_start = 0;
    MP::RunRowSlices(task, TaskParams, y1 - y0);
}
} // namespace

void MP_MT_ConvertGrey16toARGB8888(int width, int height, int x0, int y0, int x1, int y1, float gamma,
                                   int dstPitch, int dstHeight, const uint16_t* src, uint32_t* dst,
                                   int alphaFromValue, int redScale, int greenScale, int blueScale)
{
    if (!src || !dst || width < 1 || height < 1 || dstPitch < 1 || dstHeight < 1)
        return;
    // Taken before the table is built, because MP_itemp_table is shared memory and not a local
    // array as in the other two conversions.
    MP::EngineLock lock;
    // Keeps the exponent above zero, so black stays black: a power of 0 with exponent 0 would be
    // 1, full white.
    gamma = MP_clamp(gamma, 0.001f, 1e9f);
    uint32_t* lut = reinterpret_cast<uint32_t*>(MP_itemp_table);
    for (int v = 0; v < 256; ++v)
    {
        const float base = v == 0 ? 0.0f : static_cast<float>(v) / 255.0f;
        // With gamma 0.5 and v = 64, base is about 0.251, its root about 0.501, and grey becomes
        // 127.
        const uint32_t grey = static_cast<uint32_t>(static_cast<int>(std::pow(base, gamma) * 255.0f));
        // The multiplication repeats the byte: grey 0x40 gives 0x40404040 with alpha from the
        // value, otherwise 0xFF404040.
        uint32_t e = alphaFromValue ? grey * 0x01010101u : (0xFF000000u | grey * 0x00010101u);
        // Scales count in 1/256, so 256 keeps the channel and 128 halves it. From 0 to 256 the
        // result stays within its byte; the alpha byte is not scaled.
        const uint32_t r = (((e >> 16) & 0xFFu) * static_cast<uint32_t>(redScale)) >> 8;
        const uint32_t g = (((e >> 8) & 0xFFu) * static_cast<uint32_t>(greenScale)) >> 8;
        const uint32_t b = ((e & 0xFFu) * static_cast<uint32_t>(blueScale)) >> 8;
        e = (e & 0xFF000000u) | r << 16 | g << 8 | b;
        lut[v] = e;
    }
    if (!clipRect(width, height, x0, y0, x1, y1, dstPitch, dstHeight))
        return;
    runRect(MP_task_ConvertGrey16toARGB8888, width, height, x0, y0, x1, y1, dstPitch, src, dst, lut);
}

void MP_MT_ConvertRGB16toARGB8888_Hi(int width, int height, int x0, int y0, int x1, int y1, int dstPitch,
                                     int dstHeight, const uint16_t* src, uint32_t* dst, int alphaRamp)
{
    if (!src || !dst || width < 1 || height < 1 || dstPitch < 1 || dstHeight < 1)
        return;
    MP::EngineLock lock;
    uint32_t lut[256];
    for (uint32_t k = 0; k < 128; ++k)
    {
        // Red and green rise together up to the middle, then green falls while red goes on rising:
        // 64 gives red 64 and green 64, 192 gives red 191 and green 64. Blue stays 0.
        lut[k] = k << 16 | k << 8;
        lut[128 + k] = (128 + 127 * k / 128) << 16 | (128 - k) << 8;
    }
    for (uint32_t i = 0; i < 256; ++i)
        lut[i] |= (alphaRamp ? i : 255u) << 24;
    // Follows the table in each conversion and comes before runRect, which would otherwise be
    // handed an empty or out-of-range rectangle.
    if (!clipRect(width, height, x0, y0, x1, y1, dstPitch, dstHeight))
        return;
    runRect(MP_task_ConvertRGB16toARGB8888_Hi, width, height, x0, y0, x1, y1, dstPitch, src, dst, lut);
}

void MP_MT_ConvertRGB16toARGB8888_HiLo(int width, int height, int x0, int y0, int x1, int y1, int dstPitch,
                                       int dstHeight, const uint16_t* src, uint32_t* dst, int alphaRamp)
{
    if (!src || !dst || width < 1 || height < 1 || dstPitch < 1 || dstHeight < 1)
        return;
    MP::EngineLock lock;
    uint32_t lut[256];
    for (uint32_t k = 0; k < 64; ++k)
    {
        // Four ramps of 64 entries: blue fading into dark magenta, magenta to nearly black, black
        // to dark yellow, and yellow to red. Entry 32 has red 64 and blue 192; entry 128 is black,
        // the neutral middle.
        lut[k] = (2 * k) << 16 | (255 - 127 * k / 64);
        lut[64 + k] = (128 - 2 * k) << 16 | (128 - 2 * k);
        lut[128 + k] = (2 * k) << 16 | (2 * k) << 8;
        lut[192 + k] = (128 + 127 * k / 64) << 16 | (128 - 2 * k) << 8;
    }
    for (int i = 0; i < 256; ++i)
    {
        // Opacity grows with the distance from the middle: entry 128 gets 0, entry 64 gets 127,
        // entry 0 gets 255 and entry 255 gets 253.
        const uint32_t alpha = alphaRamp ? static_cast<uint32_t>((std::abs(128 - i) * 255) >> 7) : 255u;
        lut[i] |= alpha << 24;
    }
    if (!clipRect(width, height, x0, y0, x1, y1, dstPitch, dstHeight))
        return;
    runRect(MP_task_ConvertRGB16toARGB8888_HiLo, width, height, x0, y0, x1, y1, dstPitch, src, dst, lut);
}
