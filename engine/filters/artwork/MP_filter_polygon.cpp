// Polygon mosaic.
//
// A jittered grid of corners is laid over the picture, each corner pulled to the strongest gradient
// of its cell, the grid cut into triangles (or quadrilaterals of two triangles), and every polygon
// painted in the mean colour of the picture under it; polygons of similar colour may be merged, and
// the result can take the picture's luminance structure, outlines and a wax relief.
//
// The picture is read from the source only, and the destination is written once at the end, so
// source and destination may be one buffer.
#include "filters/artwork/MP_filter_polygon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "MP_calc.h"
#include "filters/enhance/MP_filter_gradient.h"
#include "filters/artwork/MP_filter_relief.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_kernels.h"

namespace
{
// Both task blocks are file-level statics, reached by the tasks through the vars pointer, so two
// runs of this filter must not overlap.
TaskFuncParams TaskParams;

struct Vars
{
    int width = 0;
    int height = 0;
    const unsigned short* src = nullptr;
    unsigned short* result = nullptr;
    // One polygon number per pixel. The numbers index means directly, so each has to lie in 0 ..
    // labelCount - 1.
    const int32_t* labels = nullptr;
    // Three samples per label, in the channel order of the source.
    const unsigned short* means = nullptr;
    // Share of the picture's own luminance in the result: 0 keeps the flat polygon colour, 1 takes
    // the source luminance.
    float structure = 0.0f;
    // Weight of the painted colour under an outline in Q14, where 16384 leaves the pixel as it is
    // and 0 gives pure outline colour.
    int q = 0;
    int colour[3] = {};
};
Vars TaskParamsV;
MP::GradientVars GradientV;

void MP_Task_calcPixelPolygonizeAvgPaint(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < v->width; ++x)
        {
            const size_t i = static_cast<size_t>(y) * v->width + x;
            const unsigned short* m = v->means + static_cast<size_t>(v->labels[i]) * 3;
            std::memcpy(v->result + i * 3, m, 6);
        }
}

// Rescales the painted pixel in place so that its luminance moves towards the source's while the
// ratios of its channels stay, apart from clipping and truncation. It reads result as well as src,
// so the painting has to be complete before it runs, and a second run would apply the effect
// again.
void MP_TaskStructure_calcPixelPolygonize(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const MP_Params* P = static_cast<const MP_Params*>(tp.ptr_c);
    const float s = v->structure;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < v->width; ++x)
        {
            const size_t i = (static_cast<size_t>(y) * v->width + x) * 3;
            unsigned short* p = v->result + i;
            const unsigned short* s0 = v->src + i;
            const float o = P->lumr * p[0] + P->lumg * p[1] + P->lumb * p[2];
            const float L = P->lumr * s0[0] + P->lumg * s0[1] + P->lumb * s0[2];
            // With o = 20000, L = 30000 and s = 0.5 the target luminance is 25000 and the factor
            // 1.25. The 0.001 stands in for a black polygon, whose samples are 0 and stay 0
            // whatever the factor is.
            const float factor = (L * s + o * (1.0f - s)) / (o > 0.0f ? o : 0.001f);
            for (int c = 0; c < 3; ++c)
            {
                const float f = static_cast<float>(p[c]) * factor;
                // The negated comparison also catches NaN, which fails both tests and becomes 0;
                // values from 65535 on are held at 65535.
                p[c] = !(f < 65535.0f) ? (f >= 65535.0f ? 65535 : 0)
                                       : static_cast<unsigned short>(static_cast<int>(f));
            }
        }
}

// Marks a pixel when one of its four direct neighbours has another label. Both sides of a boundary
// pass that test, so a line is two pixels wide. Only the labels of neighbours are read and only
// the pixel itself is written, so the order of the rows does not matter.
void MP_Task_calcPixelPolygonizeBorder(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width, h = v->height;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const int32_t l = v->labels[i];
            const bool edge = (y > 0 && v->labels[i - w] != l) || (y < h - 1 && v->labels[i + w] != l) ||
                              (x > 0 && v->labels[i - 1] != l) || (x < w - 1 && v->labels[i + 1] != l);
            if (!edge)
                continue;
            // With q = 12288 the pixel becomes a quarter outline colour and three quarters painted
            // colour. The two weights add up to 16384, so the sum peaks at 65535 * 16384, which
            // still fits a signed 32-bit int.
            unsigned short* p = v->result + i * 3;
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<unsigned short>((v->colour[c] * (16384 - v->q) + v->q * p[c]) >> 14);
        }
}

// Sums, counts and means of the labels 0 .. count - 1.
void MeanColours(const unsigned short* src, const int32_t* labels, size_t pixels, int count, float* sums,
                 unsigned short* means)
{
    // Each label owns four floats: three channel sums and the pixel count. The array is cleared on
    // entry because the function runs a second time after merging.
    std::memset(sums, 0, static_cast<size_t>(count) * 4 * sizeof(float));
    for (size_t i = 0; i < pixels; ++i)
    {
        float* s = sums + static_cast<size_t>(labels[i]) * 4;
        s[0] += static_cast<float>(src[i * 3]);
        s[1] += static_cast<float>(src[i * 3 + 1]);
        s[2] += static_cast<float>(src[i * 3 + 2]);
        s[3] += 1.0f;
    }
    // A label without pixels gets mean 0 instead of a division by zero. Means are truncated:
    // samples 30000 and 30001 give 30000.
    for (int l = 0; l < count; ++l)
    {
        const float* s = sums + static_cast<size_t>(l) * 4;
        for (int c = 0; c < 3; ++c)
            means[static_cast<size_t>(l) * 3 + c] =
                s[3] > 0.0f ? static_cast<unsigned short>(static_cast<int>(s[c] * (1.0f / s[3]))) : 0;
    }
}

// Start and end (exclusive) of the search window of grid line n of cells, along a side of `side` pixels.
void SearchRange(int n, int cells, int side, int* first, int* end)
{
    const float span = static_cast<float>(std::max(1, side - 1));
    if (n == 0)
    {
        *first = 0;
        *end = 1;
    }
    else if (n == cells)
    {
        *first = side - 1;
        *end = side;
    }
    else
    {
        *first = static_cast<int>((static_cast<float>(n) - 0.49f) / static_cast<float>(cells) * span);
        *end = static_cast<int>((static_cast<float>(n) + 0.49f) / static_cast<float>(cells) * span);
    }
    *first = std::clamp(*first, 0, side);
    *end = std::clamp(*end, 0, side);
}
} // namespace

namespace MP
{
// The longer side gets c cells and the shorter one its proportional share, truncated: 3000 x 2000
// with c = 53 gives 53 by 35.
void PolygonCells(int width, int height, int c, int* nx, int* ny)
{
    const float longer = static_cast<float>(std::max(width, height));
    // A picture more elongated than c : 1 would get no cells along its short side.
    *nx = std::max(1, static_cast<int>(static_cast<float>(width) / longer * static_cast<float>(c)));
    *ny = std::max(1, static_cast<int>(static_cast<float>(c) * (static_cast<float>(height) / longer)));
}

// Writes the corners row by row, nx + 1 to a row, which is the order the triangulation's index
// arithmetic relies on. Coordinates are stored as fractions 0..1 of the last column and row.
int PolygonCorners(const unsigned short* gradient, int width, int height, int nx, int ny, float* cornerX,
                   float* cornerY)
{
    // Width or height 1 would divide by zero.
    const int spanX = std::max(1, width - 1), spanY = std::max(1, height - 1);
    const float fx = static_cast<float>(spanX), fy = static_cast<float>(spanY);
    // Jitter reaches at most 0.4 of a cell: width 1001 with 10 cells gives 40, hence offsets of 0
    // to 39 pixels to either side. The lower limit of 1 keeps the remainder below from dividing by
    // zero on tiny cells.
    const int jx =
        std::max(1, static_cast<int>(static_cast<float>(width - 1) / static_cast<float>(nx) * 0.4f));
    const int jy =
        std::max(1, static_cast<int>(static_cast<float>(height - 1) / static_cast<float>(ny) * 0.4f));
    // A constant seed makes the jitter repeatable for the same picture and settings. The numbers
    // are drawn in a fixed order, also for corners the gradient search then moves, so adding or
    // skipping a draw would shift the corners after it.
    MP_UI_SetRandomSeed(0x12345678);
    int count = 0;
    for (int m = 0; m <= ny; ++m)
        for (int n = 0; n <= nx; ++n)
        {
            const int xg = std::clamp(static_cast<int>(static_cast<float>(n) / static_cast<float>(nx) *
                                                       static_cast<float>(width - 1)),
                                      0, width - 1);
            const int yg = std::clamp(static_cast<int>(static_cast<float>(m) / static_cast<float>(ny) *
                                                       static_cast<float>(height - 1)),
                                      0, height - 1);
            // The search has to beat the gradient at the unjittered grid point. In a flat cell
            // nothing does, and the corner keeps its jittered place.
            int best = gradient[static_cast<size_t>(yg) * width + xg];
            int x0, x1, y0, y1;
            SearchRange(n, nx, width, &x0, &x1);
            SearchRange(m, ny, height, &y0, &y1);
            int x = xg, y = yg;
            if (n > 0 && n < nx)
            {
                const int r = MP_rand();
                x = (r & 1) ? xg + MP_rand() % jx : xg - MP_rand() % jx;
            }
            if (m > 0 && m < ny)
            {
                const int r = MP_rand();
                y = (r & 1) ? yg + MP_rand() % jy : yg - MP_rand() % jy;
            }
            x = std::clamp(x, 0, width - 1);
            y = std::clamp(y, 0, height - 1);
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx)
                {
                    const int g = gradient[static_cast<size_t>(yy) * width + xx];
                    // The strict comparison lets the first of several equal maxima win, in row
                    // order.
                    if (g > best)
                    {
                        best = g;
                        x = xx;
                        y = yy;
                    }
                }
            if (count < kPolygonCornerRoom)
            {
                // Dividing by width - 1 maps the last column to exactly 1, which PolygonLabels
                // turns into X = width, the exclusive end of a row. That way the border polygons
                // reach the last pixel.
                cornerX[count] = static_cast<float>(x) / fx;
                cornerY[count] = static_cast<float>(y) / fy;
                ++count;
            }
        }
    return count;
}

void PolygonLabels(const float* cornerX, const float* cornerY, const int32_t* triangles, int count,
                   bool quads, int32_t* labels, int width, int height)
{
    // Triangles are filled in list order and a later one overwrites an earlier one where they
    // touch. Pixels that no triangle reaches keep what the caller put into labels, here 0.
    for (int t = 0; t < count; ++t)
    {
        int X[3], Y[3];
        for (int k = 0; k < 3; ++k)
        {
            const int c = triangles[t * 3 + k];
            X[k] = static_cast<int>(cornerX[c] * static_cast<float>(width));
            Y[k] = static_cast<int>(cornerY[c] * static_cast<float>(height));
        }
        // Triangles 2k and 2k + 1 come from the same grid cell, so halving the number gives both
        // one label.
        const int label = quads ? t >> 1 : t;
        const int top = std::clamp(std::min({Y[0], Y[1], Y[2]}), 0, height);
        const int bottom = std::clamp(std::max({Y[0], Y[1], Y[2]}), 0, height);
        for (int y = top; y < bottom; ++y)
        {
            int lo = INT32_MAX, hi = INT32_MIN;
            for (int e = 0; e < 3; ++e)
            {
                // Each edge that crosses the row contributes one x, and the span runs from the
                // smallest to the largest. For corners (0,0), (10,0), (0,10) and y = 4 the slanted
                // edge gives 6 and the left edge 0, so pixels 0 to 5 are filled. Horizontal edges
                // are skipped, as their slope would divide by zero; their end points come from the
                // other two edges.
                const int a = e, b = (e + 1) % 3;
                if (Y[a] == Y[b] || y < std::min(Y[a], Y[b]) || y > std::max(Y[a], Y[b]))
                    continue;
                const int x =
                    static_cast<int>(static_cast<float>(y - Y[a]) * static_cast<float>(X[b] - X[a]) /
                                         static_cast<float>(Y[b] - Y[a]) +
                                     static_cast<float>(X[a]));
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
            if (lo > hi)
                continue;
            const int x0 = std::clamp(lo, 0, width), x1 = std::clamp(hi, 0, width);
            int32_t* row = labels + static_cast<size_t>(y) * width;
            for (int x = x0; x < x1; ++x)
                row[x] = label;
        }
    }
}
} // namespace MP

int MP_calcPixelPolygonize(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                           unsigned, unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (w <= 0 || h <= 0)
        return 0;
    const size_t pixels = static_cast<size_t>(width) * height;
    const MP::FilterProgress progress = MP::CurrentProgress();
    auto post = [&progress](float f)
    { C_AddMessage(progress.category, progress.start + f * progress.delta); };

    // result is kept apart from the work buffers because it outlives them: the relief and the
    // final copy still need it after releaseWork.
    unsigned short* result = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6));
    float* lumPlane = static_cast<float*>(MP::FilterMalloc(pixels * sizeof(float)));
    unsigned short* gradient = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 2));
    int32_t* labels = static_cast<int32_t*>(MP::FilterMalloc(pixels * sizeof(int32_t)));
    float* cornerX = static_cast<float*>(MP::FilterMalloc(MP::kPolygonCornerRoom * sizeof(float)));
    float* cornerY = static_cast<float*>(MP::FilterMalloc(MP::kPolygonCornerRoom * sizeof(float)));
    int32_t* triangles =
        static_cast<int32_t*>(MP::FilterMalloc(MP::kPolygonTriangleRoom * 3 * sizeof(int32_t)));
    int32_t* merge = static_cast<int32_t*>(MP::FilterMalloc(MP::kPolygonTriangleRoom * sizeof(int32_t)));
    float* sums = static_cast<float*>(MP::FilterMalloc(MP::kPolygonTriangleRoom * 4 * sizeof(float)));
    unsigned short* means = static_cast<unsigned short*>(MP::FilterMalloc(MP::kPolygonTriangleRoom * 6));
    auto releaseWork = [&]()
    {
        std::free(lumPlane);
        std::free(gradient);
        std::free(labels);
        std::free(cornerX);
        std::free(cornerY);
        std::free(triangles);
        std::free(merge);
        std::free(sums);
        std::free(means);
    };
    if (!result || !lumPlane || !gradient || !labels || !cornerX || !cornerY || !triangles || !merge ||
        !sums || !means)
    {
        releaseWork();
        std::free(result);
        return -1;
    }

    // 1. Gradient map.
    const int M = MP::ReliefRadius(params);
    std::memset(&GradientV, 0, sizeof(GradientV));
    GradientV.gamma = 0.5f;
    GradientV.width = w;
    GradientV.height = h;
    GradientV.radius = M;
    GradientV.src = src;
    GradientV.lumPlane = lumPlane;
    GradientV.gradient = gradient;
    TaskParams.ptr_c = params;
    TaskParams.vars = &GradientV;
    MP::RunLutSlices(MP_TaskPre1_calcPixelGradient, TaskParams);
    MP::RunOnePack(MP_TaskPre2_calcPixelGradient, TaskParams, h);
    MP::FillGradientWeightRows(M);
    MP::RunPacks(MP_Task_calcPixelCalcGradient, TaskParams, h, 0);
    post(0.25f);

    // 2. Corners.
    const float fine = MP::SliderRow(params, 1);
    // The slider acts squared, giving finer control over coarse mosaics: 0 gives 5 cells, 0.5
    // gives 53 and 1 gives 200 along the longer side.
    const int c = static_cast<int>(195.0f * fine * fine + 5.0f);
    int nx, ny;
    MP::PolygonCells(w, h, c, &nx, &ny);
    MP::PolygonCorners(gradient, w, h, nx, ny, cornerX, cornerY);
    post(0.3f);

    // 3. Triangulation.
    int count = 0;
    for (int j = 0; j < ny; ++j)
        for (int k = 0; k < nx; ++k)
        {
            // Corner indices follow the row layout of PolygonCorners. With nx = 3, cell j = 1, k =
            // 2 has TL = 6, TR = 7, BL = 10 and BR = 11. Both triangles share the diagonal from TR
            // to BL.
            const int TL = j * (nx + 1) + k, TR = TL + 1, BL = TL + nx + 1, BR = BL + 1;
            if (count >= MP::kPolygonTriangleRoom - 2)
                continue;
            const int32_t tri[6] = {TL, TR, BL, TR, BR, BL};
            std::memcpy(triangles + static_cast<size_t>(count) * 3, tri, sizeof(tri));
            count += 2;
        }

    // 4. Labels.
    const bool quads = static_cast<int>(3.01f + MP::SliderRow(params, 3)) == 4;
    std::memset(labels, 0, pixels * sizeof(int32_t));
    MP::PolygonLabels(cornerX, cornerY, triangles, count, quads, labels, w, h);
    // At least one label must exist, since the cleared label plane refers to label 0 even without
    // triangles.
    const int labelCount = std::max(1, quads ? (count + 1) >> 1 : count);
    post(0.35f);

    // 5. Mean colours.
    MeanColours(src, labels, pixels, labelCount, sums, means);
    post(0.4f);

    // 6. Merging by colour alone.
    const int e = static_cast<int>(MP::SliderRow(params, 6) * 16.0f * 256.0f);
    if (e > 0)
    {
        for (int l = 0; l < labelCount; ++l)
            merge[l] = l;
        // Each label that is still its own root absorbs later ones within e on all three channels,
        // compared with the root's original mean. Means 10000, 11000 and 12000 with e = 1500 merge
        // the second into the first, but the third stays alone. Targets are always roots, so one
        // lookup per pixel resolves the merge.
        for (int j = 0; j < labelCount; ++j)
        {
            if (merge[j] != j)
                continue;
            const unsigned short* mj = means + static_cast<size_t>(j) * 3;
            for (int l = j + 1; l < labelCount; ++l)
            {
                if (merge[l] != l)
                    continue;
                const unsigned short* ml = means + static_cast<size_t>(l) * 3;
                if (std::abs(ml[0] - mj[0]) < e && std::abs(ml[1] - mj[1]) < e && std::abs(ml[2] - mj[2]) < e)
                    merge[l] = j;
            }
        }
        // Rewriting the labels also removes outlines between merged polygons, as the border task
        // compares labels. Absorbed labels end up without pixels and get mean 0, which no pixel
        // refers to.
        for (size_t i = 0; i < pixels; ++i)
            labels[i] = merge[labels[i]];
        MeanColours(src, labels, pixels, labelCount, sums, means);
    }

    // 7. Painting.
    Vars& v = TaskParamsV;
    v = Vars{};
    v.width = w;
    v.height = h;
    v.src = src;
    v.result = result;
    v.labels = labels;
    v.means = means;
    // The shared block still points at GradientV here; the tasks below cast vars to Vars, so the
    // switch must come before the first of them.
    TaskParams.vars = &v;
    MP::RunOnePack(MP_Task_calcPixelPolygonizeAvgPaint, TaskParams, h);
    post(0.43f);

    // 8. Structure.
    v.structure = MP::SliderRow(params, 5);
    // Runs between painting and outlines, so that the outline colour is not rescaled by the
    // luminance.
    if (v.structure > 0.0f)
        MP::RunPacks(MP_TaskStructure_calcPixelPolygonize, TaskParams, h, 0);
    post(0.47f);

    // 9. Outlines.
    const float b = params->previewscalingfactor * MP::SliderRow(params, 4);
    // The line width is fixed in pixels, so a reduced preview gets fainter lines instead of
    // thinner ones.
    if (b > 0.0f)
    {
        // A preview scale above 1 must not push the mix past pure outline colour.
        v.q = std::clamp(static_cast<int>((1.0f - b) * 16384.0f), 0, 16384);
        for (int k = 0; k < 3; ++k)
            v.colour[k] = static_cast<int>(MP::Slider(params->p[7][2 + k]) * 65535.0f);
        MP::RunOnePack(MP_Task_calcPixelPolygonizeBorder, TaskParams, h);
    }
    post(0.5f);
    // labels and means are gone from here on, so no task using TaskParamsV may run below this
    // line.
    releaseWork();

    // 10. Relief, in place on the result with a private block and its own window table.
    const float relief = MP::SliderRow(params, 2);
    if (relief > 0.0f)
    {
        MP_Params* local = static_cast<MP_Params*>(MP::FilterMalloc(sizeof(MP_Params)));
        if (!local)
        {
            std::free(result);
            return -1;
        }
        // The relief settings go into a copy, which leaves the caller's parameters unchanged.
        std::memcpy(local, params, sizeof(MP_Params));
        local->p[0][0] = 0.25f;
        local->p[1][0] = relief;
        local->p[2][0] = local->p[2][1] = 0.42f;
        MP_setKernelSuperquadricTable(MP::ReliefRadius(local), local);
        const int savedCategory = MP::_category;
        MP::_category = -1;
        const int rc = MP_calcPixelWaxPaint(width, height, result, result, 6, 6, local);
        // Restored before rc is examined, so the failure path leaves the category as it was too.
        MP::_category = savedCategory;
        std::free(local);
        if (rc != 0)
        {
            std::free(result);
            return -1;
        }
    }
    post(0.85f);

    // 11. Into the destination.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, result, pixels * 6);
    post(1.0f);
    std::free(result);
    return 0;
}
