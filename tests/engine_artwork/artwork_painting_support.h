// Shared by the region, stroke and dab painting tests: synthetic stroke masks, the engine generator's
// recurrence, patchy pictures with regions of many sizes, and references written from the rules of
// region growth, stroke layers and colour spreading.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "filter_support.h"
#include "MP_calc.h"
#include "kernels/MP_kernels.h"

namespace painttest
{
using ftest::Image;

// Builds inputs for the painting filters and computes their expected pictures by slow, literal
// code. For regions, RegionRef::Seed hands each unlabelled pixel to a growth rule, the rule marks
// labels, and Fill then replaces each region by its mean; this order is required. For strokes, a
// synthetic mask is registered in a texture slot, and RefStrokes reads such a mask while a seeded
// generator supplies the offsets. WaxByHand adds the relief afterwards, so the flat references can
// be checked with or without it.
constexpr int kStrokeSlot = 440;

// A 16-bit RGB stroke mask: an ellipse in the high byte of green, shaded from 255 at its middle to
// about 4 at its rim, 0..3 outside; the other bytes carry noise the filter must not read.
inline void RegisterStroke(int slot, int tw, int th, unsigned seed)
{
    // Handed to the slot at the end and not freed here; six bytes hold one texel of three 16-bit
    // channels.
    auto* texels = static_cast<unsigned short*>(std::malloc(static_cast<size_t>(tw) * th * 6));
    std::mt19937 rng(seed);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
        {
            // Texel centres mapped to -1..1, so the ellipse is symmetric: with a width of 4 the
            // columns lie at -0.75, -0.25, 0.25 and 0.75.
            const float u = (x + 0.5f) / tw * 2.0f - 1.0f, v = (y + 0.5f) / th * 2.0f - 1.0f;
            const float r2 = u * u + v * v;
            // Values 0..3 outside matter because the stroke code accepts a texel only above 3.
            const int high =
                r2 < 1.0f ? 4 + static_cast<int>((1.0f - r2) * 251.0f) : static_cast<int>(rng() % 4);
            unsigned short* t = texels + (static_cast<size_t>(y) * tw + x) * 3;
            t[0] = static_cast<unsigned short>(rng());
            t[1] = static_cast<unsigned short>((high << 8) | (rng() & 0xFF));
            t[2] = static_cast<unsigned short>(rng());
        }
    // The slot's old data is released before the new pointer goes in, so a slot can be registered
    // again.
    MP_UI_FreeTextureData(slot);
    MP_UI_SetTextureData(slot, tw, th, texels, 6);
}

// The engine generator: 32-bit LCG, 15 bits out.
struct Lcg
{
    uint32_t s;
    int Next()
    {
        // Unsigned arithmetic wraps modulo 2^32, which the recurrence relies on.
        s = s * 214013u + 2531011u;
        return static_cast<int>((s >> 16) & 0x7FFFu);
    }
};

// Coarse cells of random colour with a little quantised noise, so equal neighbours and near colours
// both occur and regions come in many sizes.
inline Image Patchy(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    const int cw = 5, ch = 4;
    // One cell more than the whole ones, so a partial cell at the right or bottom edge has a
    // colour: width 12 needs columns 0..2.
    const int cols = w / cw + 1, rows = h / ch + 1;
    std::vector<int> base(static_cast<size_t>(cols) * rows * 3);
    for (int& b : base)
        b = static_cast<int>(rng() % 60000);
    Image img(static_cast<size_t>(w) * h * 3);
    // The noise is 0, 700, 1400 or 2100, so the largest value is 62099 and does not wrap in 16
    // bits.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                img[(static_cast<size_t>(y) * w + x) * 3 + c] =
                    static_cast<unsigned short>(base[(static_cast<size_t>(y / ch) * cols + x / cw) * 3 + c] +
                                                700 * static_cast<int>(rng() % 4));
    return img;
}

// ---- region growth, nested calls as written --------------------------------------------------------

struct RegionRef
{
    int w, h;
    bool pano;
    // Growth stops at this depth, which also bounds the recursion.
    int maxDepth;
    int sharpness;
    // Borrowed, so the source picture must outlive this object.
    const unsigned short* rgb;
    // Read by Oel only and must be filled before it runs.
    std::vector<int> key;
    // -1 marks a pixel that belongs to no region yet.
    std::vector<int> labels;
    int seed[3];
    // The region being grown; after Seed it equals the number of regions.
    int label = 0;

    // One correction is enough, because callers step at most one pixel beyond the edge. Without
    // panorama the value passes through and the bounds test rejects it.
    int Wrap(int x) const
    {
        if (pano && x < 0)
            return x + w;
        if (pano && x >= w)
            return x - w;
        return x;
    }

    // Compares with the region's first colour, not with the neighbour. The search goes deep before
    // wide, so the order of the four calls decides at which depth, and with which tolerance, a
    // pixel is reached.
    void Paint(int x, int y, int d, float t)
    {
        if (d >= maxDepth)
            return;
        x = Wrap(x);
        if (x < 0 || x >= w || y < 0 || y >= h || labels[y * w + x] != -1)
            return;
        const int T = static_cast<int>(t);
        const unsigned short* p = rgb + (y * w + x) * 3;
        for (int c = 0; c < 3; ++c)
            if (std::abs(seed[c] - p[c]) > T)
                return;
        // Marked before the calls, or neighbours would keep calling each other until the depth
        // limit.
        labels[y * w + x] = label;
        // The tolerance shrinks with the path length: after 100 steps about 82 percent is left.
        const float t2 = 0.998f * t;
        Paint(x, y - 1, d + 1, t2);
        Paint(x - 1, y, d + 1, t2);
        Paint(x + 1, y, d + 1, t2);
        Paint(x, y + 1, d + 1, t2);
    }

    // Compares with the key of the pixel it came from, so a region can follow a slow gradient far
    // from its first value.
    void Oel(int x, int y, int a, int b)
    {
        x = Wrap(x);
        if (x < 0 || x >= w || y < 0 || y >= h || a >= maxDepth || labels[y * w + x] != -1)
            return;
        const int v = key[y * w + x];
        // The tolerance falls by one per step: with sharpness 5 at depth 2, a difference of 3
        // passes and 4 does not.
        if (std::abs(b - v) > sharpness - a)
            return;
        labels[y * w + x] = label;
        static const int xa[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
        static const int ya[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
        struct N
        {
            int x, y, k;
        };
        std::vector<N> ns;
        for (int k = 0; k < 8; ++k)
        {
            const int xx = Wrap(x + xa[k]), yy = y + ya[k];
            if (xx >= 0 && xx < w && yy >= 0 && yy < h && labels[yy * w + xx] == -1)
                ns.push_back({xx, yy, key[yy * w + xx]});
        }
        // Darkest neighbour first. Equal keys must stay in raster order, which an unstable sort
        // would not promise.
        std::stable_sort(ns.begin(), ns.end(), [](const N& l, const N& r) { return l.k < r.k; });
        // An entry may have been labelled by an earlier call in this loop; Oel tests that again on
        // entry.
        for (const N& n : ns)
            Oel(n.x, n.y, a + 1, v);
    }

    // Seeds ring by ring: every pixel at Chebyshev distance k from (w >> 1, h >> 1), in raster order.
    template <class Grow> void Seed(Grow grow)
    {
        labels.assign(static_cast<size_t>(w) * h, -1);
        // Enough rings for the farthest edge: width 10 has its centre at 5, column 0 at distance
        // 5, and needs rings 0..5.
        const int cx = w >> 1, cy = h >> 1, rings = (std::max(w, h) >> 1) + 1;
        for (int k = 0; k < rings; ++k)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (std::max(std::abs(x - cx), std::abs(y - cy)) == k && labels[y * w + x] == -1)
                    {
                        // The label rises only after growth, which writes the current value. The
                        // growth rule must label at least its start pixel, since Fill uses each
                        // label as an index.
                        grow(x, y);
                        ++label;
                    }
    }

    // Region means: exact sums rounded to single precision, the reciprocal of the count first.
    Image Fill() const
    {
        // Wide sums, because a bright region of some 33,000 pixels would already overflow 32 bits.
        std::vector<long long> sums(static_cast<size_t>(label) * 3, 0);
        std::vector<int> counts(static_cast<size_t>(label), 0);
        for (int i = 0; i < w * h; ++i)
        {
            for (int c = 0; c < 3; ++c)
                sums[labels[i] * 3 + c] += rgb[i * 3 + c];
            ++counts[labels[i]];
        }
        Image out(static_cast<size_t>(w) * h * 3);
        for (int i = 0; i < w * h; ++i)
        {
            const float f = 1.0f / static_cast<float>(counts[labels[i]]);
            for (int c = 0; c < 3; ++c)
                out[i * 3 + c] = static_cast<unsigned short>(
                    std::min(65535, static_cast<int>(f * static_cast<float>(sums[labels[i] * 3 + c]))));
        }
        return out;
    }
};

// Slider 0 gives depth 1, so every region is a single pixel and the picture comes back unchanged;
// 0.5 gives depth 436.
inline Image RefPainting(const Image& src, int w, int h, bool pano, float pinsel, float schaerfe)
{
    RegionRef r{w,  h,  pano, static_cast<int>(std::pow(pinsel, 1.2f) * 1000.0f + 1.0f), 0, src.data(),
                {}, {}, {}};
    const float t0 = 0.6f * schaerfe * 65535.0f;
    r.Seed(
        [&](int x, int y)
        {
            // Paint reads this colour throughout the region, so it is set before each call.
            for (int c = 0; c < 3; ++c)
                r.seed[c] = src[(y * w + x) * 3 + c];
            r.Paint(x, y, 0, t0);
        });
    return r.Fill();
}

// The flat painting before the relief.
inline Image RefOelbildFlat(const Image& src, int w, int h, bool pano, float pinsel, float schaerfe)
{
    RegionRef r{w,
                h,
                pano,
                static_cast<int>(std::pow(pinsel, 1.2f) * 1000.0f + 1.0f),
                static_cast<int>(0.04f * schaerfe * 3.0f * 65535.0f),
                src.data(),
                {},
                {},
                {}};
    r.key.resize(static_cast<size_t>(w) * h);
    // Green counts twice; the weights add up to 4, so the shift brings the key back to 16 bits.
    for (int i = 0; i < w * h; ++i)
        r.key[i] = (src[i * 3] + 2 * src[i * 3 + 1] + src[i * 3 + 2]) >> 2;
    // Starts with the pixel's own key, so the first comparison is 0 and the start pixel is
    // accepted.
    r.Seed([&](int x, int y) { r.Oel(x, y, 0, r.key[y * w + x]); });
    return r.Fill();
}

// The wax relief as the painting filters finish with it: a copy of the block with rows 0..2 set.
inline void WaxByHand(Image& img, int w, int h, const MP_Params* P, float radiusRow, float lx, float ly)
{
    // Works on a copy, so the caller's parameters stay as they were for later runs.
    ftest::ParamsPtr L = ftest::CopyParams(P);
    L->p[0][0] = radiusRow;
    L->p[1][0] = 0.5f;
    L->p[2][0] = lx;
    L->p[2][1] = ly;
    ASSERT_EQ(MP_calcPixelWaxPaint(static_cast<unsigned>(w), static_cast<unsigned>(h), img.data(), img.data(),
                                   6, 6, L.get()),
              0);
}

// ---- stroke layers ---------------------------------------------------------------------------------------

struct StrokeTexture
{
    const unsigned short* t;
    int tw, th;
    // No bounds check: tx and ty must lie inside the texture.
    int Mask(int tx, int ty) const { return t[(static_cast<size_t>(ty) * tw + tx) * 3 + 1] >> 8; }
};

// The strokes without relief; *state receives the generator's state after the last layer.
inline Image RefStrokes(const Image& src, int w, int h, const StrokeTexture& tex, float layersRow,
                        float sizeRow, float opacity, float randomRow, uint32_t* state)
{
    Lcg g{0x12345678u};
    const int reseeds = static_cast<int>(randomRow * 1000.0f);
    for (int i = 0; i < reseeds; ++i)
    {
        const int a = g.Next(), b = g.Next();
        // The largest sum is 2147450879, which still fits a signed int.
        g.s = static_cast<uint32_t>(((a & 0x7fff) << 16) + (b & 0x7fff));
    }
    // Between 5 and 100 layers.
    const int m = static_cast<int>(layersRow * 95.0f + 5.0f);
    const float S = static_cast<float>(tex.tw) * (sizeRow * 1.0f) * 3.0f;
    Image canvas = src;
    std::vector<int> J(65536);
    const int q = static_cast<int>(16384.0f * opacity);
    for (int v = 1; v <= m; ++v)
    {
        // Strokes shrink from layer to layer: with S = 100 and five layers the half size goes from
        // 100 to about 36. The floor of 1 keeps the modulus and the reciprocal below valid.
        int d = static_cast<int>((static_cast<float>(v - 1) / static_cast<float>(m) * -0.8f + 1.0f) * S);
        if (d <= 0)
            d = 1;
        // Refilled for every layer, offsets -d..d - 1, so each layer advances the generator by
        // 65536 draws.
        for (int& j : J)
            j = g.Next() % (2 * d) - d;
        const float inv = 1.0f / static_cast<float>(2 * d);
        // The end test follows the body, so the last row of strokes reaches past the edge: for h =
        // 100 and d = 30 the rows are -30, 30 and 90.
        for (int gy = -d;; gy += 2 * d)
        {
            for (int gx = -d;; gx += 2 * d)
            {
                const int hh = static_cast<int>(static_cast<float>(gx) * 0.1415926f * 17.0f +
                                                static_cast<float>(gy) * 0.71281826f * 31.0f);
                // The mask turns a negative hash into a valid index, and the complement picks a
                // different entry for the vertical offset. A is the stroke's top row, while c is
                // its middle column.
                const int A = gy - d + J[(~hh) & 0xFFFF];
                const int c = gx + J[hh & 0xFFFF];
                auto M = [&](int x, int y)
                {
                    return tex.Mask(
                        static_cast<int>((static_cast<float>(tex.tw) * inv) *
                                         static_cast<float>(x - (c - d))),
                        static_cast<int>((inv * static_cast<float>(tex.th)) * static_cast<float>(y - A)));
                };
                // Colours come from the source, not the canvas, so earlier layers do not tint
                // later ones.
                long long sum[3] = {0, 0, 0}, k = 0;
                for (int y = std::max(0, A); y < std::min(h, A + 2 * d); ++y)
                    for (int x = std::max(0, c - d); x < std::min(w, c + d); ++x)
                        if (M(x, y) > 3)
                        {
                            ++k;
                            for (int ch = 0; ch < 3; ++ch)
                                sum[ch] += src[(y * w + x) * 3 + ch] >> 3;
                        }
                // A stroke wholly outside the picture or the mask has no samples and would divide
                // by zero. Painting needs a second pass because the mean must be complete first.
                if (k > 0)
                    for (int y = std::max(0, A); y < std::min(h, A + 2 * d); ++y)
                        for (int x = std::max(0, c - d); x < std::min(w, c + d); ++x)
                        {
                            const int a = M(x, y);
                            if (a <= 3)
                                continue;
                            for (int ch = 0; ch < 3; ++ch)
                            {
                                // The low three bits are lost: a uniform 1003 becomes 1000.
                                const int mean = static_cast<int>(sum[ch] / k) * 8;
                                unsigned short& o = canvas[(y * w + x) * 3 + ch];
                                // Opacity is applied first, then the mask. A mask of 255 is
                                // 255/256, so even full opacity leaves a trace: mean 8000 over 0
                                // gives 7968.
                                o = static_cast<unsigned short>(
                                    (a * ((q * mean + (16384 - q) * o) >> 14) + (256 - a) * o) >> 8);
                            }
                        }
                if (gx >= w - d)
                    break;
            }
            if (gy >= h - d)
                break;
        }
    }
    *state = g.s;
    return canvas;
}
} // namespace painttest
