// The neighbourhood window walk that the windowed colour, smoothing and artwork filters share.
//
// A window is a set of rows (offsets K on the grid -r, -r + s, ... up to r) each with its own odd
// half-width from the block's superquadric table; the columns of a row lie on the grid -L, -L + s, ...
// up to L. Rows are always clipped at the top and bottom of the image (in panorama mode the top window
// starts exactly at row 0, off the grid); columns are clipped at the left and right edges, or wrap
// around the image width in panorama mode.
//
// Each band task cuts its rows into three runs: the left and right edge zones, as wide as the widest
// row, walk with the edge tests (or the wrap table); the middle run reads the columns directly. The
// result is the same as if every pixel took the tested walk, and the middle run is the hot loop.
//
// An operator supplies a small struct with
//   Acc  Start(size_t at)                        the empty sums of the pixel at index `at`
//   void Sample(Acc&, int K, int M, size_t n)    one sample: offsets (K, M), pixel index n
//   void RowDone(Acc&, int K, int taps)          after each window row (may do nothing)
//   void Finish(Acc&, size_t at)                 the result pixel
// and calls WalkRows from its band task.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "MP_calc.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_params.h"

namespace MP
{
// Largest radius and half-width the spatial table and the superquadric table cover.
constexpr int kWindowLimit = 500;

struct Window
{
    int width = 0;
    int height = 0;
    int r = 1;                           // rows -r..r
    int step = 1;                        // loop step of rows and columns
    int widest = 0;                      // no row read is wider; the edge runs are this wide
    const int* wrap = nullptr;           // panorama column map (null outside panorama mode)
    int half[2 * kWindowLimit + 1] = {}; // half-width of row offset K at half[500 + K]
};

// Half-widths of the rows -r..r from the block (each limited to 0..limit) and the widest row read;
// lx_max counts too, so that a caller's wider table never moves a pixel into the direct run.
void LoadWindow(Window* win, const MP_Params* params, int width, int height, int r, int step,
                int limit = kWindowLimit);

// The panorama wrap table for the widest row, built once per run. True outside panorama mode (no
// table) and when it could be had.
bool BuildWindowWrap(Window* win, WrapTable* table, bool panorama);

// Luminance weights limited to 0..1 and taken as Q14 integers.
LumWeights WindowLumWeights(const MP_Params* params);
// Rows [y0, y1) of the Q14 luminance plane, each value limited to 0..65535 (weights summing above 1
// would otherwise wrap when stored as 16 bits).
void WindowLumRows(const unsigned short* src, unsigned short* plane, int width, int y0, int y1,
                   const LumWeights& w);
inline int WindowLum(const unsigned short* px, const LumWeights& w)
{
    const int64_t v = (static_cast<int64_t>(px[0]) * w.r + static_cast<int64_t>(px[1]) * w.g +
                       static_cast<int64_t>(px[2]) * w.b) >>
                      14;
    return static_cast<int>(std::min<int64_t>(v, 65535));
}

// Entries 65536 + k and 65535 - k of a range table for indices [first, end): a sample darker than
// the centre by k reads f(k - 1), one brighter by k (or equal) reads f(k).
template <class F> void MirroredRangeSlice(float* table, int first, int end, F f)
{
    for (int k = first; k < end; ++k)
    {
        const float v = f(k);
        table[65536 + k] = v;
        table[65535 - k] = v;
    }
}

// Spatial weight of the offset (K, M) in localexp.
inline const float* SpatialRow(int K)
{
    return localexp + static_cast<size_t>(K + kWindowLimit) * MP_LOCALEXP_SIDE + kWindowLimit;
}

template <bool Clip, bool Wrap, class Op>
inline void WalkPixel(const Window& win, Op& op, int x, int y, int top, int bottom)
{
    const int w = win.width;
    const int s = win.step;
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
    auto acc = op.Start(at);
    for (int K = top; K <= bottom; K += s)
    {
        const int L = win.half[kWindowLimit + K];
        int M0 = -L;
        int M1 = L;
        if (Clip)
        {
            if (x + M0 < 0)
                M0 += (-(x + M0) + s - 1) / s * s;
            M1 = std::min(L, w - 1 - x);
        }
        const size_t row = static_cast<size_t>(y + K) * static_cast<size_t>(w);
        int taps = 0;
        for (int M = M0; M <= M1; M += s, ++taps)
        {
            const int col = Wrap ? win.wrap[x + M] : x + M;
            op.Sample(acc, K, M, row + static_cast<size_t>(col));
        }
        op.RowDone(acc, K, taps);
    }
    op.Finish(acc, at);
}

// Rows [y0, y1) of a band task: edge runs with tests (or the wrap), the middle run direct.
template <class Op> void WalkRows(const Window& win, Op& op, int y0, int y1)
{
    const int w = win.width;
    const bool pano = win.wrap != nullptr;
    const int leftEnd = std::min(win.widest, w);
    const int rightStart = std::max(leftEnd, w - win.widest - 1);
    for (int y = y0; y < y1; ++y)
    {
        int top, bottom;
        WindowRowsAt(y, win.height, win.r, win.step, pano, &top, &bottom);
        if (pano)
        {
            for (int x = 0; x < leftEnd; ++x)
                WalkPixel<false, true>(win, op, x, y, top, bottom);
            for (int x = leftEnd; x < rightStart; ++x)
                WalkPixel<false, false>(win, op, x, y, top, bottom);
            for (int x = rightStart; x < w; ++x)
                WalkPixel<false, true>(win, op, x, y, top, bottom);
        }
        else
        {
            for (int x = 0; x < leftEnd; ++x)
                WalkPixel<true, false>(win, op, x, y, top, bottom);
            for (int x = leftEnd; x < rightStart; ++x)
                WalkPixel<false, false>(win, op, x, y, top, bottom);
            for (int x = rightStart; x < w; ++x)
                WalkPixel<true, false>(win, op, x, y, top, bottom);
        }
    }
}

// Radius, loop step and spatial weight factor of a radius slider in row 0 (500 px at full scale).
struct WindowRadius
{
    int r;
    int step;
    float u;
};
WindowRadius SliderWindowRadius(MP_Params* params);
} // namespace MP
