// Mask operations: the brush laid onto a mask (add, erase, up to or down to a level, smoothing), masks
// picked by colour or luminance around a position, and the flood fill up to a level.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "MP_calc.h"
#include "paint/MP_paint.h"
#include "paint/MP_paintwork.h"
#include "runtime/MP_enginelock.h"
#include "runtime/kernelthreads.h"

namespace
{
constexpr int kSide = MP_SP_BRUSH_SIDE;
// Brush column and row kCentre land on the position (x, y), so brush column c lies on mask column
// x - kCentre + c.
constexpr int kCentre = MP_SP_BRUSH_CENTRE;

// One shared set of inputs for the task functions. Each operation fills in just the fields its own
// tasks read, so the others still hold values from an earlier call.
struct MaskVars
{
    // Brush operations: the covered brush columns, the brush pixel (0, 0) on the mask.
    int bx0 = 0, bx1 = 0;
    // Negative when the brush hangs over the left or top edge, and 64 bits wide so that
    // subtracting kCentre from an extreme position cannot overflow.
    int64_t offX = 0, offY = 0; // mask column / row of brush column / row 0
    int w = 0, h = 0;
    unsigned short* mask = nullptr;
    int target = 0;
    int direction = 0;
    // Smoothing.
    const unsigned short* copy = nullptr;
    // Half width of the smoothing window, which spans 2k + 1 columns and rows before clamping.
    int k = 4;
    // Picking.
    const unsigned short* picture = nullptr;
    int R = 0, G = 0, B = 0;
    // Distance at which a picked pixel's strength reaches 0. It divides in ToleranceTableTask, so
    // it must be at least 1.
    int D = 1;
    bool colour = false;
    // True overwrites the whole mask, with 0 outside the tolerance; false can only raise mask
    // values.
    bool solid = true;
    // Filling.
    unsigned char* grid = nullptr;
    // Serves twice in a fill: values at or above it are walls, and the filled region is set to it.
    int level = 0;
};
// Both globals are shared by all the operations here, so they are written and used only while the
// caller holds the EngineLock.
TaskFuncParams TaskParams;
MaskVars TaskParamsV;

MaskVars& Vars(const TaskFuncParams& tp)
{
    return *static_cast<MaskVars*>(tp.vars);
}

// The covered part of the brush: columns [bx0, bx1), rows [by0, by1); false when nothing is covered.
bool Cover(int x, int y, int w, int h, int* bx0, int* bx1, int* by0, int* by1)
{
    const int64_t X = x, Y = y;
    // Solves x - kCentre + c >= 0 for the first column. With x = 10, brush columns below kCentre -
    // 10 would fall left of the mask.
    const int64_t c0 = std::max<int64_t>(0, kCentre - X);
    const int64_t c1 = std::min<int64_t>(kSide, w - X + kCentre);
    const int64_t r0 = std::max<int64_t>(0, kCentre - Y);
    const int64_t r1 = std::min<int64_t>(kSide, h - Y + kCentre);
    // An empty range means the brush lies wholly off the mask, and the output values are then left
    // unset.
    if (c0 >= c1 || r0 >= r1)
        return false;
    *bx0 = static_cast<int>(c0);
    *bx1 = static_cast<int>(c1);
    *by0 = static_cast<int>(r0);
    *by1 = static_cast<int>(r1);
    return true;
}

// Moves each covered mask pixel towards the target by a weight taken from the brush. Each brush
// row writes only its own mask row, so slices do not touch each other's pixels.
void BrushTask(TaskFuncParams tp)
{
    const MaskVars& v = Vars(tp);
    const int target = v.target;
    for (int b = tp.y_start; b < tp.y_end; ++b)
    {
        const unsigned short* brush = MP_SP_Brush + static_cast<size_t>(b) * kSide;
        // With a negative offX this points before the row's first pixel; adding c, which starts at
        // bx0, brings the index back inside.
        unsigned short* row = v.mask + static_cast<size_t>(v.offY + b) * v.w + v.offX;
        for (int c = v.bx0; c < v.bx1; ++c)
        {
            const int m = row[c];
            // Pixels already at or past the target are skipped, so adding never lowers a value and
            // subtracting never raises one.
            if (v.direction == 1 ? m >= target : m <= target)
                continue;
            // The shift turns 0..65535 into 0..8191 out of 16384, so one pass covers just under
            // half the distance. The two weights add up to 16384, which keeps the sum within an
            // int and the result between m and target.
            const int a = brush[c] >> 3;
            row[c] = static_cast<unsigned short>(((16384 - a) * m + target * a) >> 14);
        }
    }
}

// The smoothing brush: the window sums of a row come from the column sums of its window rows.
void BlurTask(TaskFuncParams tp)
{
    const MaskVars& v = Vars(tp);
    const int k = v.k;
    // Mask columns of the covered brush columns, widened by the window and clamped to the mask.
    const int mx0 = static_cast<int>(v.offX + v.bx0);
    const int mx1 = static_cast<int>(v.offX + v.bx1);
    // Column range [wx0, wx1) holds every column that a window in this brush can touch, so one
    // prefix array serves the whole row.
    const int wx0 = std::max(0, mx0 - k);
    const int wx1 = std::min(v.w, mx1 + k);
    // prefix[i] = sum of the column sums of the columns wx0 .. wx0 + i - 1 (at most 1024 + 2 x 6 + 1).
    int64_t prefix[kSide + 16];
    for (int b = tp.y_start; b < tp.y_end; ++b)
    {
        const unsigned short* brush = MP_SP_Brush + static_cast<size_t>(b) * kSide;
        const int my = static_cast<int>(v.offY + b);
        const int r0 = std::max(0, my - k);
        const int r1 = std::min(v.h - 1, my + k);
        bool any = false;
        // Brush values up to 7 become weight 0 after the shift by 3. A row with nothing stronger
        // would not change, so its costly column sums are skipped.
        for (int c = v.bx0; c < v.bx1 && !any; ++c)
            any = brush[c] > 7;
        if (!any)
            continue;
        prefix[0] = 0;
        for (int col = wx0; col < wx1; ++col)
        {
            // Sums come from the copy, not the mask: the mask is being rewritten, and pixels
            // already smoothed would otherwise leak into their neighbours' averages.
            int64_t s = 0;
            for (int rr = r0; rr <= r1; ++rr)
                s += v.copy[static_cast<size_t>(rr) * v.w + col];
            prefix[col - wx0 + 1] = prefix[col - wx0] + s;
        }
        unsigned short* row = v.mask + static_cast<size_t>(my) * v.w;
        const int64_t rows = r1 - r0 + 1;
        for (int c = v.bx0; c < v.bx1; ++c)
        {
            const int B = brush[c];
            if (B <= 7)
                continue;
            const int mx = static_cast<int>(v.offX + c);
            const int c0 = std::max(0, mx - k);
            const int c1 = std::min(v.w - 1, mx + k);
            // Subtracting two prefix entries gives the sum of columns c0..c1, so the cost per
            // pixel does not depend on the window's width.
            const int64_t sum = prefix[c1 - wx0 + 1] - prefix[c0 - wx0];
            // Divides by the pixels really inside the mask. With k = 4 at column 0 of a wide mask,
            // c0 = 0 and c1 = 4, so nine rows give 5 x 9 = 45 pixels, not 81, and borders do not
            // darken.
            const int avg = static_cast<int>(sum / ((c1 - c0 + 1) * rows));
            const int a = B >> 3;
            row[mx] = static_cast<unsigned short>((avg * a + (16384 - a) * static_cast<int>(row[mx])) >> 14);
        }
    }
}

// Fills the distance-to-strength table; the slices here are table entries, not image rows.
// Strength falls in a straight line from 65535 at distance 0 to 0 at D: with D = 100, entry 25 is
// 65535 x 75 / 100 = 49151. Entries past D are negative, and PickTask does not read them.
void ToleranceTableTask(TaskFuncParams tp)
{
    const MaskVars& v = Vars(tp);
    // The 64-bit factor matters for the entries far beyond D, where the product no longer fits 32
    // bits.
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_itemp_table[i] = static_cast<int32_t>((65535LL * (v.D - i)) / v.D);
}

// Compares each picture pixel with the reference R, G, B and writes its strength. It relies on the
// table having been built for the same D.
void PickTask(TaskFuncParams tp)
{
    const MaskVars& v = Vars(tp);
    const size_t first = static_cast<size_t>(tp.y_start) * v.w;
    const size_t end = static_cast<size_t>(tp.y_end) * v.w;
    // Luminance here is (R + 2G + B) / 4, the same weighting as used for each pixel below.
    const int lumRef = (v.R + 2 * v.G + v.B) >> 2;
    for (size_t i = first; i < end; ++i)
    {
        const unsigned short* p = v.picture + i * 3;
        int d;
        // Both measures end on a scale of 0..16383, so one D suits either. Colour differences of
        // 160, 80 and 0 give (160 + 160 + 0) >> 4 = 20; luminances of 1000 and 600 give 400 >> 2 =
        // 100.
        if (v.colour)
            d = (std::abs(v.R - p[0]) + 2 * std::abs(v.G - p[1]) + std::abs(v.B - p[2])) >> 4;
        else
            d = std::abs(lumRef - ((p[0] + 2 * p[1] + p[2]) >> 2)) >> 2;
        if (d < v.D)
        {
            const int t = MP_itemp_table[d];
            // Without solid the larger value wins, so repeated picks build up a combined mask.
            if (v.solid || t > v.mask[i])
                v.mask[i] = static_cast<unsigned short>(t);
        }
        else if (v.solid)
        {
            v.mask[i] = 0;
        }
    }
}

// Shared body of the four picking functions. Returns 0 on success, -2 for a missing buffer or
// empty size, and -1 when memory or the picture cannot be had; the mask is unchanged on both
// errors.
int Pick(bool colour, int solid, int x, int y, int w, int h, unsigned short* mask, float tolerance,
         const unsigned short* image)
{
    if (!mask || !image || w < 1 || h < 1)
        return -2;
    MP::EngineLock lock;
    const double t0 = MP_UI_GetActualTime();
    const uint64_t bytes = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 3u * sizeof(unsigned short);
    // Done before the shared variables and the table are touched, so a failure here leaves them as
    // they were.
    if (!MP::paint::Scratch(bytes))
        return -1;
    tolerance = MP::paint::Fraction(tolerance);
    MaskVars& v = TaskParamsV;
    TaskParams.vars = &v;
    // Squaring gives finer steps at the low end: a fraction of 0.5 yields 0.25 x 16383, cut to
    // 4095. The lower bound of 1 avoids a division by zero and still picks pixels at distance 0.
    v.D = std::max(1, static_cast<int>(tolerance * tolerance * 16383.0f));
    // Must finish before PickTask runs, since that task looks up its strengths here.
    MP::paint::RunSlices(ToleranceTableTask, TaskParams, 0, 65536);

    const unsigned short* picture = MP_UI_AllocCreateMaskBuffer(w, h, image, colour ? 1 : 0);
    if (!picture)
        return -1;
    // The reference is the mean of a 7 x 7 block around the position, so a single noisy pixel does
    // not decide the pick. It is read from the same picture that PickTask compares against.
    MP_CreateBlurredRGBFromPos(x, y, w, h, picture, 3, &v.R, &v.G, &v.B);
    v.picture = picture;
    v.mask = mask;
    v.w = w;
    v.colour = colour;
    v.solid = solid == 1;
    MP::paint::RunSlices(PickTask, TaskParams, 0, h);
    if (MP::paint::VerboseExactly1())
        printf(colour ? "MP_UI_CreateMaskAtPosFromColor %10.4f ms \r\n"
                      : "MP_UI_CreateMaskAtPosFromLuminance %10.4f ms \r\n",
               MP_UI_CalcTimeDifference(t0));
    return 0;
}

// Marks each pixel as wall (1) or open (0). The grid has a one-cell frame, so pixel (r, c) sits at
// (r + 1) x (w + 2) + c + 1; for w = 4 the first pixel is cell 7.
void PrepareFillTask(TaskFuncParams tp)
{
    const MaskVars& v = Vars(tp);
    const size_t stride = static_cast<size_t>(v.w) + 2;
    for (int r = tp.y_start; r < tp.y_end; ++r)
    {
        const unsigned short* m = v.mask + static_cast<size_t>(r) * v.w;
        unsigned char* cell = v.grid + (static_cast<size_t>(r) + 1) * stride + 1;
        for (int c = 0; c < v.w; ++c)
            cell[c] = m[c] >= v.level ? 1 : 0;
    }
}

// Writes the level into cells the flood marked 2; all other mask pixels keep their values.
void FinalizeFillTask(TaskFuncParams tp)
{
    const MaskVars& v = Vars(tp);
    const size_t stride = static_cast<size_t>(v.w) + 2;
    const unsigned short level = static_cast<unsigned short>(v.level);
    for (int r = tp.y_start; r < tp.y_end; ++r)
    {
        unsigned short* m = v.mask + static_cast<size_t>(r) * v.w;
        const unsigned char* cell = v.grid + (static_cast<size_t>(r) + 1) * stride + 1;
        for (int c = 0; c < v.w; ++c)
            if (cell[c] == 2)
                m[c] = level;
    }
}

// A list of grid cells (their offsets into the grid) that grows when a front outruns its first size.
struct CellList
{
    size_t* at = nullptr;
    size_t size = 0;
    size_t capacity = 0;

    // Must be called with a nonzero n before the first Push, because Push grows by doubling the
    // capacity.
    bool Reserve(size_t n)
    {
        at = static_cast<size_t*>(MP::paint::Malloc(n * sizeof(size_t)));
        capacity = at ? n : 0;
        return at != nullptr;
    }
    bool Push(size_t cell)
    {
        if (size == capacity)
        {
            const size_t grown = capacity * 2;
            // When realloc fails, the old block stays valid. The result therefore goes into a
            // separate pointer, and the list keeps its cells and can still free them.
            size_t* more = MP::paint::TakeFailure()
                               ? nullptr
                               : static_cast<size_t*>(std::realloc(at, grown * sizeof(size_t)));
            if (!more)
                return false;
            at = more;
            capacity = grown;
        }
        at[size++] = cell;
        return true;
    }
    // May be called twice: the pointer is cleared, and freeing a null pointer does nothing.
    void Free()
    {
        std::free(at);
        at = nullptr;
        size = capacity = 0;
    }
    ~CellList() { Free(); }
};
} // namespace

// ---- brush operations ---------------------------------------------------------------------------------

void MP_UI_ClrSPBrushToMask(int x, int y, int w, int h, unsigned short* mask, unsigned short target, int direction)
{
    // Directions other than 1 and -1 are ignored, because BrushTask would treat them all as
    // downward.
    if (!mask || w < 1 || h < 1 || (direction != 1 && direction != -1))
        return;
    int bx0, bx1, by0, by1;
    if (!Cover(x, y, w, h, &bx0, &bx1, &by0, &by1))
        return;
    MP::EngineLock lock;
    MaskVars& v = TaskParamsV;
    TaskParams.vars = &v;
    v.bx0 = bx0;
    v.bx1 = bx1;
    v.offX = static_cast<int64_t>(x) - kCentre;
    v.offY = static_cast<int64_t>(y) - kCentre;
    v.w = w;
    v.h = h;
    v.mask = mask;
    v.target = target;
    v.direction = direction;
    // The second pass starts from the first one's result, so the strongest brush value covers
    // nearly three quarters of the way: from 0 towards 65535 it gives 32763, then 49146.
    for (int pass = 0; pass < 2; ++pass)
        MP::paint::RunSlices(BrushTask, TaskParams, by0, by1);
}

void MP_UI_AddSPBrushToMask(int x, int y, int w, int h, unsigned short* mask)
{
    MP_UI_ClrSPBrushToMask(x, y, w, h, mask, 65535, 1);
}

void MP_UI_SubSPBrushToMask(int x, int y, int w, int h, unsigned short* mask)
{
    MP_UI_ClrSPBrushToMask(x, y, w, h, mask, 0, -1);
}

void MP_UI_AddSPBrushToMaskClip(int x, int y, int w, int h, unsigned short* mask, unsigned short level)
{
    // Raises pixels towards the level only; those already at or above it stay as they are.
    MP_UI_ClrSPBrushToMask(x, y, w, h, mask, level, 1);
}

void MP_UI_SubSPBrushToMaskClip(int x, int y, int w, int h, unsigned short* mask, unsigned short level)
{
    MP_UI_ClrSPBrushToMask(x, y, w, h, mask, level, -1);
}

// Picks the smoothing half width by megapixels, computed in double so the product cannot overflow
// an int. A 6000 x 4000 image has 24 megapixels and gets 5.
int MP_CalcBlurBrushSizeFromImageSize(int w, int h)
{
    const float mp = static_cast<float>(static_cast<double>(w) * static_cast<double>(h) / 1000000.0);
    if (mp < 8.0f)
        return 4;
    if (mp < 33.0f)
        return 5;
    // BlurTask sizes its prefix array for this maximum: it needs kSide + 2k + 1 entries and has
    // kSide + 16, so a k above 7 would overrun it.
    return 6;
}

void MP_UI_BlurSPBrushToMask(int x, int y, int w, int h, unsigned short* mask)
{
    if (!mask || w < 1 || h < 1)
        return;
    int bx0, bx1, by0, by1;
    if (!Cover(x, y, w, h, &bx0, &bx1, &by0, &by1))
        return;
    MP::EngineLock lock;
    // Sized and indexed like the whole mask although only a rectangle is filled, so BlurTask can
    // use the same pixel offsets in both.
    auto* copy = static_cast<unsigned short*>(
        MP::paint::Scratch(static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * sizeof(unsigned short)));
    if (!copy)
        return;
    const int k = MP_CalcBlurBrushSizeFromImageSize(w, h);
    // The rectangle the windows can read.
    const int64_t X = x, Y = y;
    // Clamped to 0..w in 64 bits, so positions far outside the image neither overflow nor index
    // before the buffer.
    const int c0 = static_cast<int>(std::min<int64_t>(w, std::max<int64_t>(0, X - k - kCentre)));
    const int c1 = static_cast<int>(std::min<int64_t>(w, std::max<int64_t>(0, X + k + kCentre)));
    const int r0 = static_cast<int>(std::min<int64_t>(h, std::max<int64_t>(0, Y - k - kCentre)));
    const int r1 = static_cast<int>(std::min<int64_t>(h, std::max<int64_t>(0, Y + k + kCentre)));
    for (int r = r0; r < r1; ++r)
        std::memcpy(copy + static_cast<size_t>(r) * w + c0, mask + static_cast<size_t>(r) * w + c0,
                    static_cast<size_t>(c1 - c0) * sizeof(unsigned short));

    MaskVars& v = TaskParamsV;
    TaskParams.vars = &v;
    v.bx0 = bx0;
    v.bx1 = bx1;
    v.offX = X - kCentre;
    v.offY = Y - kCentre;
    v.w = w;
    v.h = h;
    v.mask = mask;
    v.copy = copy;
    v.k = k;
    MP::paint::RunSlices(BlurTask, TaskParams, by0, by1);
}

// ---- picking ----------------------------------------------------------------------------------------------

void MP_CreateBlurredRGBFromPos(int x, int y, int w, int h, const unsigned short* picture, int radius, int* r,
                                int* g, int* b)
{
    // A count of 1 lets the divisions below run without a picture, giving 0 for each channel.
    int64_t sr = 0, sg = 0, sb = 0, count = 1;
    if (picture && w >= 1 && h >= 1)
    {
        // A negative radius is treated as 0, which reads just the one pixel.
        radius = std::max(0, radius);
        sr = sg = sb = 0;
        count = 0;
        for (int64_t dy = -radius; dy <= radius; ++dy)
        {
            // Positions outside the picture are clamped to its edge, so edge pixels count
            // repeatedly. With radius 3 at x = 0, column 0 is read for four of the seven steps.
            const int64_t row = std::min<int64_t>(h - 1, std::max<int64_t>(0, y + dy));
            for (int64_t dx = -radius; dx <= radius; ++dx)
            {
                const int64_t col = std::min<int64_t>(w - 1, std::max<int64_t>(0, x + dx));
                const unsigned short* p = picture + (row * w + col) * 3;
                sr += p[0];
                sg += p[1];
                sb += p[2];
                ++count;
            }
        }
    }
    // Callers may pass null for channels they do not need.
    if (r)
        *r = static_cast<int>(sr / count);
    if (g)
        *g = static_cast<int>(sg / count);
    if (b)
        *b = static_cast<int>(sb / count);
}

int MP_CreateMaskAtPosFromLuminance(int solid, int x, int y, int w, int h, unsigned short* mask, float tolerance,
                                    const unsigned short* image)
{
    return Pick(false, solid, x, y, w, h, mask, tolerance, image);
}

int MP_CreateMaskAtPosFromColor(int solid, int x, int y, int w, int h, unsigned short* mask, float tolerance,
                                const unsigned short* image)
{
    return Pick(true, solid, x, y, w, h, mask, tolerance, image);
}

int MP_UI_CreateMaskAtPosFromLuminance(int x, int y, int w, int h, unsigned short* mask,
                                       const unsigned short* image, float tolerance)
{
    // Passing 0 for solid means this variant only raises values already in the mask.
    return Pick(false, 0, x, y, w, h, mask, tolerance, image);
}

int MP_UI_CreateMaskAtPosFromColor(int x, int y, int w, int h, unsigned short* mask, const unsigned short* image,
                                   float tolerance)
{
    return Pick(true, 0, x, y, w, h, mask, tolerance, image);
}

int MP_UI_CreateMaskAtPos(int source, int mode, int x, int y, int w, int h, float tolerance, unsigned short* mask,
                          const unsigned short* image)
{
    // Mode 1 merges the pick into the mask; every other mode replaces the mask.
    const int solid = mode == 1 ? 0 : 1;
    if (source == 0)
        return MP_CreateMaskAtPosFromLuminance(solid, x, y, w, h, mask, tolerance, image);
    if (source == 1)
        return MP_CreateMaskAtPosFromColor(solid, x, y, w, h, mask, tolerance, image);
    // An unknown source leaves the mask alone and returns a code distinct from those of Pick.
    return -99;
}

// ---- filling -----------------------------------------------------------------------------------------------

void MP_UI_FillMaskAtPos(int ipx, int ipy, int isizex, int isizey, unsigned short* mask, unsigned int opacity)
{
    const bool verbose = MP::paint::Verbose();
    // Only the low 16 bits count, matching the range of a mask value.
    const int low = static_cast<int>(opacity & 0xFFFFu);
    if (verbose)
        printf("MP_UI_FillMaskAtPos(ipx=%d, ipy=%d, isizex=%d, isizey=%d, *mask=%d, opacity=%d) \r\n", ipx, ipy,
               isizex, isizey, static_cast<int>(reinterpret_cast<uintptr_t>(mask)), low);
    if (!mask || isizex < 1 || isizey < 1 || ipx < 0 || ipy < 0 || ipx >= isizex || ipy >= isizey)
        return;
    MP::EngineLock lock;
    double t = MP_UI_GetActualTime();
    const size_t stride = static_cast<size_t>(isizex) + 2;
    const uint64_t cells = static_cast<uint64_t>(stride) * (static_cast<uint64_t>(isizey) + 2);
    // A starting size proportional to the image's perimeter; Push enlarges a list when a front
    // needs more.
    const size_t listSize = (static_cast<size_t>(isizex) + static_cast<size_t>(isizey) + 1) * 4;
    CellList front[2];
    auto* grid = static_cast<unsigned char*>(MP::paint::Scratch(cells));
    const bool ready = grid && front[0].Reserve(listSize) && front[1].Reserve(listSize);
    if (ready)
    {
        MaskVars& v = TaskParamsV;
        TaskParams.vars = &v;
        // The fill stops at, and writes, a level 192 below the opacity: 65535 gives 65343. At 192
        // or less the level is 0, every pixel is a wall, and only the seed is filled.
        v.level = std::max(0, low - 192);
        v.mask = mask;
        v.w = isizex;
        v.grid = grid;
        MP::paint::RunSlices(PrepareFillTask, TaskParams, 0, isizey);
        // The frame of wall cells: the flood needs no bounds tests.
        std::memset(grid, 1, stride);
        std::memset(grid + (static_cast<size_t>(isizey) + 1) * stride, 1, stride);
        for (size_t r = 1; r <= static_cast<size_t>(isizey); ++r)
        {
            grid[r * stride] = 1;
            grid[r * stride + stride - 1] = 1;
        }
        if (verbose)
            printf("Prepare Buffer.. %10.4f ms \r\n", MP_UI_CalcTimeDifference(t));
        t = MP_UI_GetActualTime();

        // The seed joins the region whatever its value; the finalize step sets it to the level.
        const size_t seed = (static_cast<size_t>(ipy) + 1) * stride + static_cast<size_t>(ipx) + 1;
        grid[seed] = 2;
        // Cannot fail, since listSize is at least 12 entries.
        front[0].Push(seed);
        int cur = 0;
        int iterations = 0;
        size_t maxFront = 1;
        bool complete = true;
        // The two lists swap roles each round: cells found from the current front form the next
        // one. The loop ends when a round finds nothing new or a list cannot grow.
        while (front[cur].size > 0 && complete)
        {
            CellList& next = front[cur ^ 1];
            next.size = 0;
            for (size_t p = 0; p < front[cur].size && complete; ++p)
            {
                const size_t at = front[cur].at[p];
                for (size_t n : {at - stride, at + stride})
                    if (grid[n] == 0)
                    {
                        // Marked before it is queued, so no other cell of the front can queue it a
                        // second time.
                        grid[n] = 2;
                        complete = next.Push(n);
                    }
                // Runs along the row until it meets a wall, the frame or a filled cell, so an open
                // row is crossed in one round. Only side neighbours are followed; regions touching
                // at a corner stay separate.
                for (size_t n = at - 1; complete && grid[n] == 0; --n)
                {
                    grid[n] = 2;
                    complete = next.Push(n);
                }
                for (size_t n = at + 1; complete && grid[n] == 0; ++n)
                {
                    grid[n] = 2;
                    complete = next.Push(n);
                }
            }
            cur ^= 1;
            ++iterations;
            maxFront = std::max(maxFront, front[cur].size);
        }
        if (verbose)
            printf("Flood fill...... %10.4f ms - Iterations: %d  MaxAm: %d\r\n", MP_UI_CalcTimeDifference(t),
                   iterations, static_cast<int>(maxFront));
        t = MP_UI_GetActualTime();
        // A front that could not grow leaves the mask as it was rather than half filled.
        if (complete)
        {
            MP::paint::RunSlices(FinalizeFillTask, TaskParams, 0, isizey);
            if (verbose)
                printf("Finalize Buffer. %10.4f ms \r\n", MP_UI_CalcTimeDifference(t));
        }
        t = MP_UI_GetActualTime();
    }
    // Freed here rather than left to the destructors, so the time printed below includes it.
    front[0].Free();
    front[1].Free();
    if (verbose)
        printf("Free Memory..... %10.4f ms \r\n", MP_UI_CalcTimeDifference(t));
}
