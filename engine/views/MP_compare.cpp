// Comparison and sequence renderers. The compare view and the blend fan their rows out on the pool and
// use the engine's shared tables (marks in MP_itemp2_table, gamma in MP_itemp_table), so they hold the
// engine lock.
#include "views/MP_compare.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "runtime/kernelthreads.h"
#include "sampling/MP_zoom.h"
#include "views/MP_views.h"

namespace
{
// The two halves make one eleventh of the range, the same as the distance between two ticks on the
// luminance bar.
const float kBandHalfWidth = 1.0f / 22.0f;

inline uint32_t Argb(uint32_t r, uint32_t g, uint32_t b)
{
    // Expects channels of at most 255, as a larger value would spill into the neighbouring
    // channel.
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Input of the compare rows, filled once before the slices start and only read by them.
struct CompareVars
{
    uint32_t* dst;
    int viewW;
    int imgW, imgH;
    const uint16_t* img[2]; // 0 left of the split, 1 right of it
    int gamma[2];
    // Holds one entry per view row, not per box row: the last column that still shows the left
    // image.
    const int* splitCol;
    MP::Letterbox box;
    int boxW, boxH;
    int colour;
};
CompareVars CompareParamsV;

struct BlendVars
{
    int srcW, srcH, dstW, dstH;
    const uint16_t* img[2];
    const uint16_t* autoW[2];
    const int16_t* manualW[2];
    uint32_t* dst;
    // f is the share of the second frame in 256ths, from 0 to 256. g is the overlay strength and
    // ends at 255.
    int f, g, mode;
    uint32_t background[3];
};
BlendVars BlendParamsV;

inline int Luminance(const uint16_t* p)
{
    // Green counts double. The result cannot exceed 65535, so it can index the 65536-entry mark
    // table directly.
    return (p[0] + 2 * p[1] + p[2]) >> 2;
}

// Draws the rows of the picture box, picking the nearest source pixel for each view pixel. The
// slice bounds count from the top of the box, hence the added b.top.
void MP_task_previewCompareView(TaskFuncParams tp)
{
    const CompareVars& v = *static_cast<const CompareVars*>(tp.vars);
    const MP::Letterbox& b = v.box;
    for (int r = b.top + tp.y_start; r < b.top + tp.y_end; ++r)
    {
        // The min protects the last row against float rounding that could lead one row past the
        // image.
        const int row = std::min(v.imgH - 1, static_cast<int>(static_cast<float>(r - b.top) /
                                                               static_cast<float>(v.boxH) *
                                                               static_cast<float>(v.imgH)));
        // Extended divider lines can lie far outside the box, so the column is pulled back into it
        // before use.
        const int split = std::min(b.right - 1, std::max(b.left, v.splitCol[r]));
        uint32_t* out = v.dst + static_cast<int64_t>(r) * v.viewW;
        for (int c = b.left; c < b.right; ++c)
        {
            const int side = c <= split ? 0 : 1;
            // Integer mapping in 64 bits: in a box 800 wide over a 4000-pixel image, column 400
            // reads source column 2000. The result stays below imgW because c - b.left is below
            // boxW.
            const int col = static_cast<int>(static_cast<int64_t>(c - b.left) * v.imgW / v.boxW);
            const uint16_t* p = v.img[side] + (static_cast<int64_t>(row) * v.imgW + col) * 3;
            uint32_t ch[3];
            for (int k = 0; k < 3; ++k)
                ch[k] = v.gamma[side] ? static_cast<uint32_t>(MP_itemp_table[p[k]]) >> 8 : p[k] >> 8u;
            // Marked pixels are inverted along two crossing diagonals. Even rows hit columns 0 and
            // 2 of every four, odd rows hit just one. The pattern follows view coordinates, so it
            // keeps its size whatever the picture scale.
            if (MP_itemp2_table[Luminance(p)] && (((c - r) & 3) == 0 || ((c + r) & 3) == 2))
                for (uint32_t& x : ch)
                    x = 255 - x;
            // Comes after the inversion, so the hatching survives in the grey view.
            if (!v.colour)
                ch[0] = ch[1] = ch[2] = (ch[0] + ch[1] + ch[2]) / 3;
            out[c] = Argb(ch[0], ch[1], ch[2]);
        }
    }
}

// Marks 16-bit luminances for the marking types of the compare view.
void MarkLuminanceRange(int type, float low, float high)
{
    int32_t* t = MP_itemp2_table;
    // Clearing first removes the marks of the previous call, and a type other than 1, 2 or 3
    // leaves the picture unmarked.
    std::fill(t, t + 65536, 0);
    if (type == 1)
    {
        for (float centre : {low, high})
        {
            // Both ends are excluded: a centre of 0.5 gives a = 29788 and e = 35746, which marks
            // 29789 to 35745. The limits in the loop keep bands near 0 or 1 inside the table.
            const int a = static_cast<int>((centre - kBandHalfWidth) * 65535.0f);
            const int e = static_cast<int>((centre + kBandHalfWidth) * 65535.0f);
            for (int k = std::max(0, a + 1); k < std::min(65536, e); ++k)
                t[k] = 1;
        }
    }
    else if (type == 2 || type == 3)
    {
        // Type 2 marks the inside and type 3 the outside. Both include the limits themselves: 0.25
        // and 0.75 become 16383 and 49151, and these two levels are marked either way.
        const int lo = static_cast<int>(low * 65535.0f), hi = static_cast<int>(high * 65535.0f);
        for (int k = 0; k < 65536; ++k)
            t[k] = type == 2 ? (lo <= k && k <= hi) : (k <= lo || k >= hi);
    }
}

void MarkBands(int count, int mask)
{
    int32_t* t = MP_itemp2_table;
    std::fill(t, t + 65536, 0);
    count = std::min(count, 32); // one bit of the mask per band
    for (int k = 0; k < count; ++k)
    {
        // A band starts where the one before it ends, so rounding leaves no gaps. With 11 bands,
        // the first covers 0 to 5956 and the second starts at 5957. A count of 0 or less skips the
        // loop and leaves no marks.
        const int from = static_cast<int>(static_cast<int64_t>(k) * 65536 / count);
        const int to = static_cast<int>(static_cast<int64_t>(k + 1) * 65536 / count);
        // The mask is made unsigned so that its top bit can be shifted down for band 31 without
        // dragging the sign along.
        const int32_t on = (static_cast<uint32_t>(mask) >> k) & 1u;
        std::fill(t + from, t + to, on);
    }
}

// The shared body of both compare views; `mark` fills the mark table once the lock is held.
template <typename Mark>
int CompareView(int viewW, int viewH, uint32_t* dst, int imgW, int imgH, const uint16_t* imageA, float x0, float y0,
                float x1, float y1, const uint16_t* imageB, int gammaA, int gammaB, int swap, int colour, Mark mark)
{
    if (!dst || !imageA || !imageB || viewW < 1 || viewH < 1 || imgW < 1 || imgH < 1)
        return 0;
    // Allocated before the lock is taken, so running out of memory returns without having touched
    // shared state. The vector must outlive the row slices, which read it through a plain pointer.
    std::vector<int> split;
    try
    {
        split.resize(static_cast<size_t>(viewH));
    }
    catch (const std::bad_alloc&)
    {
        return 0;
    }
    MP::EngineLock lock;
    // Orders the end points from top to bottom, so that rowB is not above rowA further down. The
    // line itself stays the same.
    if (y0 > y1)
    {
        MP_swapf(&x0, &x1);
        MP_swapf(&y0, &y1);
    }
    const MP::Letterbox b = MP::CalcLetterbox(viewW, viewH, imgW, imgH);
    MP::FillOutsideBox(dst, viewW, viewH, b);
    const int W = b.right - b.left, H = b.bottom - b.top;
    // With an empty picture box the view is already complete, because the area outside it has just
    // been filled.
    if (W < 1 || H < 1)
        return 1;
    const float Wp = static_cast<float>(W - 1), Hp = static_cast<float>(H - 1);
    const int rowA = b.top + static_cast<int>(Hp * y0);
    // End points at nearly the same height count as a horizontal divider. The slanted formula
    // would have almost no rows to interpolate over.
    if (std::fabs(y1 - y0) > 0.01f)
    {
        if (std::fabs(x1 - x0) <= 0.01f)
            std::fill(split.begin(), split.end(), b.left + static_cast<int>(Wp * x0));
        else
        {
            const int rowB = b.top + static_cast<int>(Hp * y1);
            const int colA = b.left + static_cast<int>(Wp * x0);
            const int colB = b.left + static_cast<int>(Wp * x1);
            // From column 200 at row 100 to column 400 at row 301, denom is 200, and row 200 gets
            // t = 0.5 and column 300. Rows outside the end points continue the line, so row 0 gets
            // column 100. If the rows are too close, the plain row distance replaces the division.
            const int denom = rowB - rowA - 1;
            for (int r = 0; r < viewH; ++r)
            {
                const float t = denom > 0 ? static_cast<float>(r - rowA) / static_cast<float>(denom)
                                          : static_cast<float>(r - rowA);
                const float col = (1.0f - t) * static_cast<float>(colA) + t * static_cast<float>(colB);
                // Far outside the view the extended line only needs to stay on its side.
                split[r] = static_cast<int>(std::max(-1.0e9f, std::min(1.0e9f, col)));
            }
        }
    }
    else
        for (int r = 0; r < viewH; ++r)
            split[r] = r < rowA ? b.right : b.left;
    // Runs under the lock because it rewrites the shared mark table that the slices are about to
    // read.
    mark();
    if (gammaA || gammaB)
        MP::BuildHDRGammaTable();
    // Images and gamma flags change places together, while the divider stays where it is.
    if (swap)
    {
        std::swap(imageA, imageB);
        std::swap(gammaA, gammaB);
    }
    CompareVars& v = CompareParamsV;
    v.dst = dst;
    v.viewW = viewW;
    v.imgW = imgW;
    v.imgH = imgH;
    v.img[0] = imageA;
    v.img[1] = imageB;
    v.gamma[0] = gammaA;
    v.gamma[1] = gammaB;
    v.splitCol = split.data();
    v.box = b;
    v.boxW = W;
    v.boxH = H;
    v.colour = colour;
    TaskFuncParams tp;
    tp.vars = &v;
    // Slices cover the H rows of the box, not the whole view. The task adds the offset of the box
    // itself.
    MP::RunRowSlices(MP_task_previewCompareView, tp, H);
    return 1;
}

// The combined weight of a frame at one pixel: automatic plus twice the manual table entry, not below 0.
inline int32_t FrameWeight(const uint16_t* autoW, const int16_t* manualW, int64_t i)
{
    // Adding 32768 moves the signed manual value into the table's index range, -32768 becoming 0
    // and 32767 becoming 65535.
    const int32_t w = autoW[i] + 2 * MP_mwtemp_table[manualW[i] + 32768];
    return std::max(0, w);
}

void MP_task_UI_previewSequenceBlend(TaskFuncParams tp)
{
    const BlendVars& v = *static_cast<const BlendVars*>(tp.vars);
    const int64_t f = v.f, g = v.g;
    for (int r = tp.y_start; r < tp.y_end; ++r)
    {
        const int row = std::min(v.srcH - 1, static_cast<int>(static_cast<float>(r) / static_cast<float>(v.dstH) *
                                                              static_cast<float>(v.srcH)));
        uint32_t* out = v.dst + static_cast<int64_t>(r) * v.dstW;
        // Columns from half on show the weight as brightness, those before it as opacity over a
        // checkerboard. Mode 1 uses the first display throughout, mode 2 splits the view in the
        // middle, and mode 0 uses the checkerboard throughout.
        const int half = v.mode == 2 ? v.dstW >> 1 : (v.mode == 1 ? 0 : v.dstW);
        for (int c = 0; c < v.dstW; ++c)
        {
            const int col = static_cast<int>(static_cast<int64_t>(c) * v.srcW / v.dstW);
            const int64_t i = static_cast<int64_t>(row) * v.srcW + col;
            const uint16_t* a = v.img[0] + i * 3;
            const uint16_t* b = v.img[1] + i * 3;
            const int64_t wA = FrameWeight(v.autoW[0], v.manualW[0], i);
            const int64_t wB = FrameWeight(v.autoW[1], v.manualW[1], i);
            // Of the 16 bits shifted out, 8 undo the 256ths of f and 8 bring the weight down to
            // display range. With f = 256 and a second weight of 32768 the result is 128.
            const int64_t mixed = (f * wB + (256 - f) * wA) >> 16;
            uint32_t ch[3];
            if (c >= half)
            {
                // Raises the weight by half, so a mixed weight of 128 scales the picture by 192 /
                // 256. High weights brighten beyond the original, which is why the channel is
                // limited to 255 below.
                const int64_t w = mixed * 3 >> 1;
                for (int k = 0; k < 3; ++k)
                {
                    const int64_t blended = (f * b[k] + (256 - f) * a[k]) >> 8;
                    // The overlay mix and the step from 16 to 8 bits share one shift. With g = 0
                    // the expression reduces to blended >> 8, the plain cross-fade.
                    const int64_t x = (g * ((blended * w) >> 8) + (256 - g) * blended) >> 16;
                    ch[k] = static_cast<uint32_t>(std::min<int64_t>(255, x));
                }
            }
            else
            {
                // Manual additions can lift the weight above 255, and then 256 - hw would turn
                // negative without this limit.
                const int64_t hw = std::min<int64_t>(255, mixed);
                const bool darkSquare = ((c >> 3) & 1) != ((r >> 3) & 1);
                for (int k = 0; k < 3; ++k)
                {
                    const int64_t blended = (f * b[k] + (256 - f) * a[k]) >> 8;
                    // Clearing the lowest bit makes the light squares exactly twice as bright as
                    // the dark ones: 0x81 gives 128 and 64.
                    const int64_t bg = darkSquare ? v.background[k] >> 1 : v.background[k] & ~1u;
                    // The background has 8 bits, so it is multiplied by 256 to match the 16-bit
                    // picture before the two are weighted.
                    const int64_t composite = (blended * hw + bg * 256 * (256 - hw)) >> 8;
                    const int64_t x = (g * composite + (256 - g) * blended) >> 16;
                    ch[k] = static_cast<uint32_t>(std::min<int64_t>(255, x));
                }
            }
            out[c] = Argb(ch[0], ch[1], ch[2]);
        }
    }
}
} // namespace

// Gives the edges of the picture box as fractions of the view, for whichever output pointers are
// not null. With unusable sizes the edges come from a default Letterbox, and the divisors are kept
// at 1 or more.
int MP_UI_previewCompareViewCalcValues(int viewW, int viewH, int imgW, int imgH, float* left, float* top,
                                       float* right, float* bottom)
{
    MP::Letterbox b;
    if (viewW > 0 && viewH > 0 && imgW > 0 && imgH > 0)
        b = MP::CalcLetterbox(viewW, viewH, imgW, imgH);
    const float vw = static_cast<float>(std::max(1, viewW)), vh = static_cast<float>(std::max(1, viewH));
    if (left)
        *left = static_cast<float>(b.left) / vw;
    if (top)
        *top = static_cast<float>(b.top) / vh;
    if (right)
        *right = static_cast<float>(b.right) / vw;
    if (bottom)
        *bottom = static_cast<float>(b.bottom) / vh;
    return 1;
}

int MP_UI_previewCompareViewLumMode(int viewW, int viewH, uint32_t* dst, int imgW, int imgH, const uint16_t* imageA,
                                    float x0, float y0, float x1, float y1, float low, float high,
                                    const uint16_t* imageB, int gammaA, int gammaB, int swap, int markType,
                                    int colour)
{
    // The marking is handed over as a callable because it may only run once CompareView holds the
    // lock. It captures its values by copy.
    return CompareView(viewW, viewH, dst, imgW, imgH, imageA, x0, y0, x1, y1, imageB, gammaA, gammaB, swap, colour,
                       [=] { MarkLuminanceRange(markType, low, high); });
}

int MP_UI_previewCompareView(int viewW, int viewH, uint32_t* dst, int imgW, int imgH, const uint16_t* imageA,
                             float x0, float y0, float x1, float y1, const uint16_t* imageB, int gammaA, int gammaB,
                             int swap, int bandCount, int bandMask, int colour)
{
    return CompareView(viewW, viewH, dst, imgW, imgH, imageA, x0, y0, x1, y1, imageB, gammaA, gammaB, swap, colour,
                       [=] { MarkBands(bandCount, bandMask); });
}

// Draws a horizontal grey ramp with ticks, hatching the marked levels. Everything but the row
// phase depends on the column alone, so colours are worked out once per column.
int MP_UI_previewCompareViewBarLumMode(int barW, int barH, uint32_t* dst, int markType, int hatchPhase, float low,
                                       float high)
{
    if (!dst || barW < 1 || barH < 1)
        return 0;
    // The bar's own 256 levels; the table is local so that a redraw needs no engine lock.
    bool marked[256] = {};
    if (markType == 1)
    {
        for (float centre : {low, high})
        {
            // The same exclusive ends as in the picture, on 256 levels: a centre of 0.5 marks 116
            // to 138.
            const int a = static_cast<int>((centre - kBandHalfWidth) * 255.0f);
            const int e = static_cast<int>((centre + kBandHalfWidth) * 255.0f);
            for (int i = std::max(0, a + 1); i < std::min(256, e); ++i)
                marked[i] = true;
        }
    }
    else if (markType == 2 || markType == 3)
    {
        // The limits are treated differently from the picture marks. With 0.25 and 0.75, giving 63
        // and 191, type 2 marks 64 to 191 and type 3 marks 0 to 62 and 191 to 255.
        const int lo = static_cast<int>(low * 255.0f), hi = static_cast<int>(high * 255.0f);
        for (int i = 0; i < 256; ++i)
            marked[i] = markType == 2 ? (lo < i && i <= hi) : (i < lo || i >= hi);
    }
    for (int x = 0; x < barW; ++x)
    {
        // The ramp ends at 254, because x stays below barW, so the index into marked is in range.
        const int A = static_cast<int>(static_cast<int64_t>(x) * 255 / barW);
        // Without a marking type the ramp is squeezed into 63 to 126, which makes the bar look
        // subdued.
        const uint32_t base = markType == 0 ? static_cast<uint32_t>(A / 4 + 63) : static_cast<uint32_t>(A);
        bool tick = false;
        // Ten ticks divide the bar into eleven parts, at every 20th column for a width of 220. The
        // first and last columns are left out, since on very narrow bars rounding can put a tick
        // there.
        if (x != 0 && x != barW - 1)
            for (int k = 1; k <= 10 && !tick; ++k)
                tick = x == static_cast<int>(static_cast<int64_t>(k) * barW / 11);
        // The tick runs against the ramp, from 151 at the dark end to 24 at the bright end, so it
        // stands out at both.
        const uint32_t C = tick ? static_cast<uint32_t>((303 - A) >> 1) : base;
        // A marked level is pulled towards its inverse: at A = 200 the hatch colour is (200 * 176
        // + 55 * 80) >> 8 = 154. In an unmarked column it equals the ramp, so the hatch shows up
        // only where a tick crosses it.
        const uint32_t E = marked[A] ? (C * 176 + static_cast<uint32_t>(255 - A) * 80) >> 8 : base;
        const int xm = x % 6, xr = 5 - ((x + 1) % 6);
        for (int y = 0; y < barH; ++y)
        {
            // The second modulo keeps a negative phase in 0 to 5, for example -1 becomes 5.
            // Raising the phase by one moves the pattern up a row, so a caller can animate it.
            const int ph = ((hatchPhase + y) % 6 + 6) % 6;
            const uint32_t grey = (ph == xm || ph == xr) ? E : C;
            dst[static_cast<int64_t>(y) * barW + x] = Argb(grey, grey, grey);
        }
    }
    return 1;
}

int MP_UI_previewSequenceBlend(int srcW, int srcH, const uint16_t* imageA, const uint16_t* autoWeightsA,
                               const int16_t* manualWeightsA, const uint16_t* imageB, float blend, float overlay,
                               const uint16_t* autoWeightsB, const int16_t* manualWeightsB, int dstW, int dstH,
                               uint32_t* dst, int mode, int blendMode)
{
    // Missing input gives -2. A bad size or mode gives 0, the same value as a finished picture.
    if (!imageA || !autoWeightsA || !manualWeightsA || !imageB || !autoWeightsB || !manualWeightsB || !dst)
        return -2;
    if (srcW < 1 || srcH < 1 || dstW < 1 || dstH < 1 || mode < 0 || mode > 2)
        return 0;
    MP::EngineLock lock;
    BlendVars& v = BlendParamsV;
    v.srcW = srcW;
    v.srcH = srcH;
    v.dstW = dstW;
    v.dstH = dstH;
    v.img[0] = imageA;
    v.img[1] = imageB;
    v.autoW[0] = autoWeightsA;
    v.autoW[1] = autoWeightsB;
    v.manualW[0] = manualWeightsA;
    v.manualW[1] = manualWeightsB;
    v.dst = dst;
    v.mode = mode;
    // Non-finite sliders count as 0, since a NaN must not reach the conversion to int.
    const float b = std::isfinite(blend) ? std::min(1.0f, std::max(0.0f, blend)) : 0.0f;
    const float o = std::isfinite(overlay) ? std::min(1.0f, std::max(0.0f, overlay)) : 0.0f;
    // Blend mode 1 fades gradually, so 0.25 gives 64 of 256. The others cut hard from the first
    // frame to the second at one half.
    v.f = blendMode == 1 ? static_cast<int>(b * 256.0f) : (b >= 0.5f ? 256 : 0);
    v.g = static_cast<int>(o * 255.0f);
    const uint32_t bg = static_cast<uint32_t>(MP_UI_GetBackgroundColor());
    v.background[0] = (bg >> 16) & 0xFF;
    v.background[1] = (bg >> 8) & 0xFF;
    v.background[2] = bg & 0xFF;
    TaskFuncParams tp;
    tp.vars = &v;
    MP::RunRowSlices(MP_task_UI_previewSequenceBlend, tp, dstH);
    return 0;
}

int MP_UI_previewSequenceTimeline(int srcW, int srcH, int stripW, int stripH, int frameCount,
                                  const uint16_t* const* frames, uint32_t* dst, int interpolate)
{
    if (!frames || !dst)
        return -1;
    if (srcW < 1 || srcH < 1 || stripW < 1 || stripH < 1 || frameCount < 1)
        return 0;
    // Keeps the aspect ratio at full strip height: 6000 by 4000 on an 80-row strip gives 120
    // columns. At least one column is kept, so the later division by thumbW is valid.
    const int thumbW = std::max(1, static_cast<int>(static_cast<int64_t>(srcW) * stripH / srcH));
    const size_t stripSamples = static_cast<size_t>(stripW) * stripH * 3;
    const size_t thumbSamples = static_cast<size_t>(thumbW) * stripH * 3;
    uint16_t* strip = static_cast<uint16_t*>(std::malloc(stripSamples * 2));
    uint16_t* thumb = static_cast<uint16_t*>(std::malloc(thumbSamples * 2));
    uint16_t* second = interpolate ? static_cast<uint16_t*>(std::malloc(thumbSamples * 2)) : nullptr;
    // A null second buffer is an error only when interpolating. Otherwise it was never requested.
    if (!strip || !thumb || (interpolate && !second))
    {
        std::free(strip);
        std::free(thumb);
        std::free(second);
        return -1;
    }
    MP::EngineLock lock;
    // The grey stays visible wherever no thumbnail is copied, including the place of a missing
    // frame.
    std::fill(strip, strip + stripSamples, static_cast<uint16_t>(0x2E00));
    const int n = std::max(1, stripW / thumbW);
    const float fw = static_cast<float>(thumbW), fh = static_cast<float>(stripH);
    const float sw = static_cast<float>(srcW), sh = static_cast<float>(srcH);
    for (int i = 0; i < n; ++i)
    {
        // Spreads the thumbnails from edge to edge. A strip of 500 with 120-wide thumbnails holds
        // 4 of them, at 0, 126, 253 and 380. A single thumbnail sits at 0, even if it is wider
        // than the strip.
        const int xi = static_cast<int>(static_cast<float>(i) / static_cast<float>(std::max(1, n - 1)) *
                                        static_cast<float>(stripW - thumbW));
        if (interpolate)
        {
            // Maps the thumbnail's left edge to a fractional frame number. With 101 frames, column
            // 126 of 500 gives 25.2, so frames 25 and 26 are mixed with w = 51 of 256.
            const float p = static_cast<float>(xi) * static_cast<float>(std::max(1, frameCount - 1)) /
                            static_cast<float>(stripW);
            const int f0 = std::min(frameCount - 1, static_cast<int>(p));
            const int f1 = std::min(frameCount - 1, static_cast<int>(p) + 1);
            const int w = static_cast<int>((p - static_cast<float>(static_cast<int>(p))) * 256.0f);
            if (!frames[f0] || !frames[f1])
                continue;
            MP_MT_zoomPreviewPicture(frames[f0], thumb, fw, fh, fw, sw, sh, 0.0f, 0.0f, sw, sh);
            MP_MT_zoomPreviewPicture(frames[f1], second, fw, fh, fw, sw, sh, 0.0f, 0.0f, sw, sh);
            for (size_t k = 0; k < thumbSamples; ++k)
                thumb[k] = static_cast<uint16_t>((thumb[k] * (256 - w) + second[k] * w) >> 8);
        }
        else
        {
            const int frame =
                std::min(frameCount - 1, static_cast<int>(static_cast<int64_t>(xi) * frameCount / stripW));
            if (!frames[frame])
                continue;
            MP_MT_zoomPreviewPicture(frames[frame], thumb, fw, fh, fw, sw, sh, 0.0f, 0.0f, sw, sh);
        }
        // Clips a thumbnail wider than the strip, so the row copies stay within the strip buffer.
        const int first = std::max(0, xi), last = std::min(stripW, xi + thumbW);
        for (int y = 0; y < stripH && first < last; ++y)
            std::copy(thumb + (static_cast<size_t>(y) * thumbW + (first - xi)) * 3,
                      thumb + (static_cast<size_t>(y) * thumbW + (last - xi)) * 3,
                      strip + (static_cast<size_t>(y) * stripW + first) * 3);
    }
    // Sprocket bands of seven rows at the top and the bottom, with holes in rows 3 to 5.
    for (int y = 0; y < stripH; ++y)
    {
        // The distance to the nearer edge lets one test serve both bands. They are painted last,
        // over the thumbnails.
        const int fromEdge = std::min(y, stripH - 1 - y);
        if (fromEdge > 6)
            continue;
        const bool holeRow = fromEdge >= 3 && fromEdge <= 5;
        uint16_t* row = strip + static_cast<size_t>(y) * stripW * 3;
        for (int x = 0; x < stripW; ++x)
        {
            const int m = x % 8;
            // Skipping leaves what is already in the strip, so the picture shows through holes
            // four columns wide in every eight.
            if (holeRow && m >= 2 && m <= 5)
                continue;
            row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = 0x2E00;
        }
    }
    MP_UI_ConvertRGB48toARGB8888(stripW, stripH, strip, dst);
    std::free(second);
    std::free(thumb);
    std::free(strip);
    return 0;
}

namespace
{
// Half and half of a picture pixel and a 0xRRGGBB colour.
inline uint32_t MixHalf(uint32_t p, uint32_t colour)
{
    uint32_t out = 0xFF000000u;
    // Channels are averaged one at a time so that no carry crosses into the next. 0x80 and 0xFF
    // give 191.
    for (int s = 0; s < 24; s += 8)
        out |= ((((p >> s) & 0xFFu) + ((colour >> s) & 0xFFu)) >> 1) << s;
    return out;
}

bool RadarSizeOk(int width, int height, int pitch)
{
    // The pitch counts pixels, not bytes, and may exceed the width. The surplus at the end of a
    // row is left untouched.
    return width > 0 && height > 0 && pitch >= width;
}

// First source index of a window of `window` pixels starting near `start`, moved inside [0, size).
int WindowStart(float start, int window, int size)
{
    // Limiting the value before the cast keeps it within int, and a non-finite start counts as 0.
    const float limited = std::max(-1.0e9f, std::min(1.0e9f, std::isfinite(start) ? start : 0.0f));
    int s = static_cast<int>(limited);
    // A start of 3900 with a window of 200 in 4000 pixels moves back to 3800. If the window is
    // larger than the image, the difference is negative and the final max returns 0.
    if (s > size - window)
        s = size - window;
    return std::max(0, s);
}
} // namespace

int MP_UI_argb_clearRadarCompare(uint32_t* dst, int width, int height, int pitch)
{
    if (!dst)
        return -2;
    if (!RadarSizeOk(width, height, pitch))
        return 0;
    const uint32_t bg = 0xFF000000u | (static_cast<uint32_t>(MP_UI_GetBackgroundColor()) & 0xFFFFFFu);
    const uint32_t line = static_cast<uint32_t>(MP_UI_GetLineColor(2)) & 0xFFFFFFu;
    for (int r = 0; r < height; ++r)
    {
        uint32_t* row = dst + static_cast<int64_t>(r) * pitch;
        std::fill(row, row + width, bg);
        // The same column that the paint function uses for its divider, so the line does not jump
        // between the empty and the filled radar.
        row[width / 2] = MixHalf(bg, line);
    }
    return 0;
}

int MP_UI_argb_paintRadarCompare(uint32_t* dst, int width, int height, int pitch, int imgW, int imgH, float x,
                                 float y, const uint16_t* imageA, const uint16_t* imageB, int mode, int frame)
{
    if (!dst || !imageA || !imageB)
        return -2;
    if (!RadarSizeOk(width, height, pitch) || imgW < 1 || imgH < 1)
        return 0;
    const int half = width / 2;
    // In mode 1 both halves show the same part of the scene, one from each image, so the window is
    // half as wide. In other modes a single part runs across both halves and changes image in the
    // middle.
    const int windowW = mode == 1 ? std::max(1, half) : width;
    // Centres the window on x. For x = 0.5, an image width of 4000 and a radar width of 200, mode
    // 1 starts at 1950 and shows 1950 to 2049 twice. Otherwise it starts at 1900, and the right
    // half begins at 2000.
    const float startX = mode == 1 ? x * static_cast<float>(imgW) - static_cast<float>(width) / 4.0f
                                   : x * static_cast<float>(imgW) - static_cast<float>(width) / 2.0f;
    const int sx0 = WindowStart(startX, windowW, imgW);
    const int sy0 = WindowStart(y * static_cast<float>(imgH) - static_cast<float>(height) / 2.0f, height, imgH);
    for (int r = 0; r < height; ++r)
    {
        uint32_t* row = dst + static_cast<int64_t>(r) * pitch;
        const int sy = sy0 + r;
        for (int c = 0; c < width; ++c)
        {
            const bool left = c < half;
            const int sx = sx0 + (mode == 1 && !left ? c - half : c);
            uint32_t p = 0xFF000000u;
            // An image smaller than the window leaves the remaining pixels opaque black.
            if (sx >= 0 && sx < imgW && sy >= 0 && sy < imgH)
            {
                const uint16_t* s = (left ? imageA : imageB) + (static_cast<int64_t>(sy) * imgW + sx) * 3;
                p = Argb(s[0] >> 8u, s[1] >> 8u, s[2] >> 8u);
            }
            if (c == 0 || r == 0 || c == width - 1 || r == height - 1)
                p = 0xFF000000u | ((p >> 1) & 0x7F7F7Fu);
            row[c] = p;
        }
    }
    const uint32_t line = static_cast<uint32_t>(MP_UI_GetLineColor(2)) & 0xFFFFFFu;
    for (int r = 0; r < height; ++r)
    {
        // Mixed into the finished pixels, so the picture stays visible under the divider.
        uint32_t* p = dst + static_cast<int64_t>(r) * pitch + half;
        *p = MixHalf(*p, line);
    }
    if (frame)
    {
        const uint32_t border = 0xFF000000u | (static_cast<uint32_t>(MP_UI_GetLineColor(3)) & 0xFFFFFFu);
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c)
            {
                // The frame is three pixels thick and drawn last, over the divider. Testing bit 2
                // of c + r makes dashes of four pixels on and four off, and the gaps keep the
                // picture.
                const bool edge = c < 3 || r < 3 || c >= width - 3 || r >= height - 3;
                if (edge && ((c + r) & 4) == 0)
                    dst[static_cast<int64_t>(r) * pitch + c] = border;
            }
    }
    return 0;
}
