// View renderers: the pictures the windows show from engine buffers.
#include "views/MP_views.h"

#include <algorithm>
#include <cmath>

#include "MP_calc.h"
#include "sampling/MP_interpol.h"
#include "kernels/MP_kernelhelpers.h"
#include "runtime/MP_enginelock.h"
#include "runtime/kernelthreads.h"

namespace
{
// Arguments of the fanned-out renderers; one record per file, filled by the driver before it fans out.
struct TaskParamsV
{
    // Sizes are in pixels, and dstPitch counts 32-bit output pixels per row, not bytes. srcWidth
    // also serves as the source's row pitch, so a source or texture passed through this record
    // must have no padding between rows.
    int dstWidth, dstHeight, dstPitch;
    int srcWidth, srcHeight;
    const uint16_t* src;
    uint32_t* dst;
    // The source rectangle in source pixels; the fusion view maps its output size onto it.
    float x0, y0, x1, y1;
    // 14-bit blend shares that add up to 16384: blendD belongs to the weight and blendS to the
    // image.
    int blendD, blendS;
    // One optional plane for each output channel. A null weight plane counts as weight 0, and a
    // manual plane is read only where its weight plane exists.
    const uint16_t* weights[3];
    const int16_t* manual[3];
    int gamma;
    MP::Letterbox box;
    int boxW, boxH;
    // Crop selection in view pixels. All four bounds are exclusive, because the task compares with
    // a strict less-than on both sides.
    int selX0, selY0, selX1, selY1;
    // caption shadow
    uint16_t* image;
    // Three samples per pixel, of which only the first is tested; nonzero means the pixel belongs
    // to the text.
    const uint16_t* mask;
    int imageWidth, maskWidth;
    // The pixels to darken, in image coordinates. There is no areaY1, because the row count goes
    // to the slicer and the task adds areaY0 back.
    int areaX0, areaX1, areaY0;
    int maskX0, maskX1, maskY0, maskY1;
    // The image position of the mask buffer's first pixel; subtracting it turns image coordinates
    // into mask coordinates.
    int maskLeft, maskTop;
    // texture view
    const void* texture;
    // An item size of 3 selects the 8-bit samplers, and other sizes are read as 16-bit samples.
    int texType, texItemSize;
};
// Shared by all the fanned-out renderers, so each driver takes MP::EngineLock before its first
// write. Fields a driver doesn't set keep what an earlier renderer left there, so a task may read
// only those its own driver fills.
TaskParamsV TaskParams;

// Each component must already be in 0..255, since nothing is masked here and a larger value would
// spill into the neighbouring channel.
inline uint32_t Argb(uint32_t r, uint32_t g, uint32_t b)
{
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// The clipping colours of the limits view, as 8-bit components.
inline void LimitColour(uint32_t R, uint32_t G, uint32_t B, uint32_t* r, uint32_t* g, uint32_t* b)
{
    // w is four times the 1:2:1 brightness and reaches 262140. Bright pixels have w from 229376,
    // so w >> 7 runs from 1792 to 2047 and green falls from 255 to 0, which is yellow turning red.
    // Dark pixels have w up to 32767, so red climbs from 0 to 255 over full blue. Between them w
    // >> 10 gives greys from 32 to 223.
    const uint32_t w = R + 2 * G + B;
    const uint32_t L = w >> 2;
    if (L > 57343)
    {
        *r = 255;
        *g = 2047 - (w >> 7);
        *b = 0;
    }
    else if (L > 8191)
    {
        *r = *g = *b = w >> 10;
    }
    else
    {
        *r = w >> 7;
        *g = 0;
        *b = 255;
    }
}

inline int32_t GammaEntry(int i, float gamma)
{
    // Scaling by 65535 on both sides keeps the end points fixed for a positive gamma: 0 stays 0
    // and 65535 stays 65535. The result is truncated, not rounded.
    const float x = i == 0 ? 0.0f : static_cast<float>(i) / 65535.0f;
    return static_cast<int32_t>(std::pow(x, gamma) * 65535.0f);
}

// The HDR display gamma table in MP_itemp_table.
void BuildGammaTable()
{
    // The table is shared and this function takes no lock itself; the fusion view calls it with
    // the engine lock held, before its rows start to read the table.
    const float gamma = MP_UI_GetHDRGammaValue();
    for (int i = 0; i < 65536; ++i)
        MP_itemp_table[i] = GammaEntry(i, gamma);
}

// The high bytes of the gamma table. The entries rise with the index, so each of the at most 256
// runs of equal high bytes is found by bisection: about 4000 powers instead of 65536, which keeps
// the preview with gamma within a frame of the plain one.
void BuildGammaHighBytes(uint8_t* highBytes)
{
    const float gamma = MP_UI_GetHDRGammaValue();
    auto hb = [gamma](int i) { return GammaEntry(i, gamma) >> 8; };
    int start = 0;
    int value = hb(0);
    while (start < 65536)
    {
        // The bisection keeps hb(lo) equal to value and hb(hi) different, so lo ends on the last
        // index of the run. With gamma 0.5, entry 1 is 255 and entry 2 is 362, so the run of 0
        // covers indexes 0 and 1 and the next run starts at 2 with value 1.
        int lo = start, hi = 65535;
        // The last run has no differing entry to its right, so the bisection would have no valid
        // upper bound; it is taken whole instead.
        if (hb(hi) == value)
            lo = hi;
        else
            while (hi - lo > 1)
            {
                const int mid = lo + (hi - lo) / 2;
                if (hb(mid) == value)
                    lo = mid;
                else
                    hi = mid;
            }
        std::fill(highBytes + start, highBytes + lo + 1, static_cast<uint8_t>(value));
        start = lo + 1;
        // After the last run start is 65536, which is no longer a table index.
        if (start < 65536)
            value = hb(start);
    }
}

// Nearest sampling of the preview renderers: rows by float, columns in 14-bit fixed point.
template <typename Pixel>
void PreviewSample(uint32_t* dst, int dstWidth, int dstHeight, int dstPitch, int srcPitch,
                   float x0, float y0, float x1, float y1, int samplesPerPixel, Pixel pixel)
{
    // The rectangle is not clamped, so it must lie inside the source. srcPitch counts pixels, and
    // samplesPerPixel turns a pixel position into a sample index.
    const float sy = (y1 - y0) / static_cast<float>(dstHeight);
    const int32_t colStart = static_cast<int32_t>(x0 * 16384.0f);
    // With 14 fraction bits in an int32_t, source columns must stay below 131072. Showing 100
    // source columns on 40 output pixels gives a step of 2.5, stored as 40960; output column 3 is
    // then at 122880, and the shift by 14 picks source column 7.
    const int32_t colStep = static_cast<int32_t>((x1 - x0) / static_cast<float>(dstWidth) * 16384.0f);
    for (int i = 0; i < dstHeight; ++i)
    {
        const int row = static_cast<int>(static_cast<float>(i) * sy + y0);
        const int64_t rowOffset = static_cast<int64_t>(row) * srcPitch * samplesPerPixel;
        uint32_t* out = dst + static_cast<int64_t>(i) * dstPitch;
        int32_t pos = colStart;
        for (int j = 0; j < dstWidth; ++j, pos += colStep)
            out[j] = pixel(rowOffset + static_cast<int64_t>(pos >> 14) * samplesPerPixel);
    }
}
} // namespace

void MP_UI_previewColor(const uint16_t* src, uint32_t* dst, int gamma, int dstWidth, int dstHeight, int dstPitch,
                        int srcPitch, float, float x0, float y0, float x1, float y1)
{
    if (!src || !dst || dstWidth < 1 || dstHeight < 1)
        return;
    // The limits view takes precedence over gamma, so its colours come from the unmodified
    // samples.
    if (MP_UI_GetLimitPixelMode())
    {
        PreviewSample(dst, dstWidth, dstHeight, dstPitch, srcPitch, x0, y0, x1, y1, 3, [src](int64_t k) {
            uint32_t r, g, b;
            LimitColour(src[k], src[k + 1], src[k + 2], &r, &g, &b);
            return Argb(r, g, b);
        });
    }
    else if (gamma)
    {
        // Only the high bytes are shown; a quarter of the table's size also keeps the lookups in cache.
        thread_local uint8_t highBytes[65536];
        // Rebuilt on every call, so a changed gamma value takes effect at once. Each thread has
        // its own table and the sampling runs on the calling thread, so this renderer needs no
        // engine lock.
        BuildGammaHighBytes(highBytes);
        const uint8_t* t = highBytes;
        PreviewSample(dst, dstWidth, dstHeight, dstPitch, srcPitch, x0, y0, x1, y1, 3, [src, t](int64_t k) {
            return Argb(t[src[k]], t[src[k + 1]], t[src[k + 2]]);
        });
    }
    else
    {
        MP_UI_previewColorSimple(src, dst, dstWidth, dstHeight, dstPitch, srcPitch, 0.0f, x0, y0, x1, y1);
    }
}

void MP_UI_previewColorSimple(const uint16_t* src, uint32_t* dst, int dstWidth, int dstHeight, int dstPitch,
                              int srcPitch, float, float x0, float y0, float x1, float y1)
{
    if (!src || !dst || dstWidth < 1 || dstHeight < 1)
        return;
    // Keeps the high byte of each 16-bit sample; the unnamed float parameter has no effect.
    PreviewSample(dst, dstWidth, dstHeight, dstPitch, srcPitch, x0, y0, x1, y1, 3, [src](int64_t k) {
        return Argb(src[k] >> 8, src[k + 1] >> 8, src[k + 2] >> 8);
    });
}

void MP_UI_previewWeightmap(const uint16_t* weights, const int16_t* manualWeights, uint32_t* dst, int dstWidth,
                            int dstHeight, int dstPitch, int srcPitch, float, float x0, float y0, float x1, float y1)
{
    if (!weights || !manualWeights || !dst || dstWidth < 1 || dstHeight < 1)
        return;
    PreviewSample(dst, dstWidth, dstHeight, dstPitch, srcPitch, x0, y0, x1, y1, 1,
                  [weights, manualWeights](int64_t k) {
                      // The manual weight is signed, so adding 32768 moves -32768..32767 to table
                      // indexes 0..65535. A weight of 40000 with a table entry of 5000 gives 50000
                      // >> 8 = 195. With an entry of -25000 the sum is negative and the pixel
                      // turns black, which is why the range is tested before packing.
                      const int32_t v = (weights[k] + 2 * MP_mwtemp_table[manualWeights[k] + 32768]) >> 8;
                      if (v < 0)
                          return 0xFF000000u;
                      if (v > 255)
                          return 0xFFFFFFFFu;
                      return Argb(static_cast<uint32_t>(v), static_cast<uint32_t>(v), static_cast<uint32_t>(v));
                  });
}

namespace
{
// One row of the weight fusion; limits selects the clipping colours for the image term.
void WeightFusionRow(const TaskParamsV& v, int i, bool limits)
{
    // Rounding could carry the last output row past the source, hence the upper clamp. Columns
    // have no such clamp, so x0 and x1 must stay within the source width.
    const int row = std::min(v.srcHeight - 1, static_cast<int>(v.y0 + static_cast<float>(i) * (v.y1 - v.y0) /
                                                                         static_cast<float>(v.dstHeight)));
    uint32_t* out = v.dst + static_cast<int64_t>(i) * v.dstPitch;
    for (int j = 0; j < v.dstWidth; ++j)
    {
        const int col =
            static_cast<int>(v.x0 + static_cast<float>(j) * (v.x1 - v.x0) / static_cast<float>(v.dstWidth));
        // One index serves the image and the weight and manual planes, so the planes must have the
        // image's dimensions.
        const int64_t idx = static_cast<int64_t>(row) * v.srcWidth + col;
        const uint16_t* p = v.src + idx * 3;
        int32_t image[3];
        if (limits)
        {
            uint32_t r, g, b;
            LimitColour(p[0], p[1], p[2], &r, &g, &b);
            // The limit colours have 8 bits; times 256 they reach the 16-bit scale of the other
            // two branches, with 255 becoming 65280.
            image[0] = static_cast<int32_t>(r * 256);
            image[1] = static_cast<int32_t>(g * 256);
            image[2] = static_cast<int32_t>(b * 256);
        }
        else if (v.gamma)
        {
            for (int c = 0; c < 3; ++c)
                image[c] = MP_itemp_table[p[c]];
        }
        else
        {
            for (int c = 0; c < 3; ++c)
                image[c] = p[c];
        }
        uint32_t channel[3];
        for (int c = 0; c < 3; ++c)
        {
            // Without a weight plane the channel shows just the image, dimmed by its blend share.
            int32_t weight = 0;
            if (v.weights[c])
            {
                weight = v.weights[c][idx];
                if (v.manual[c])
                    weight = std::min(65535, std::max(0, weight + 2 * MP_mwtemp_table[v.manual[c][idx] + 32768]));
            }
            // Both terms are at most 65535 and the shares add up to 16384, so the sum fits in 31
            // bits. The shift drops 14 blend bits and 8 sample bits. At blend 0.25, image 40000
            // and weight 20000 give 12288 * 40000 + 4096 * 20000 = 573440000, and >> 22 leaves
            // 136.
            channel[c] = static_cast<uint32_t>(v.blendS * image[c] + v.blendD * weight) >> 22;
        }
        out[j] = Argb(channel[0], channel[1], channel[2]);
    }
}
} // namespace

void MP_task_previewWeightmapFusion(TaskFuncParams tp)
{
    const TaskParamsV& v = *static_cast<const TaskParamsV*>(tp.vars);
    // Passes false because the driver draws the limits view itself and doesn't fan it out.
    for (int i = tp.y_start; i < tp.y_end; ++i)
        WeightFusionRow(v, i, false);
}

void MP_UI_previewWeightmapFusion(int dstWidth, int dstHeight, int dstPitch, int srcWidth, int srcHeight,
                                  const uint16_t* src, float x0, float y0, float x1, float y1, float blend,
                                  const uint16_t* weights0, const uint16_t* weights1, const uint16_t* weights2,
                                  const int16_t* manual0, const int16_t* manual1, const int16_t* manual2,
                                  uint32_t* dst, int gamma)
{
    if (!dst || !src || dstWidth < 1 || dstHeight < 1 || srcWidth < 1 || srcHeight < 1)
        return;
    const bool limits = MP_UI_GetLimitPixelMode() != 0;
    // Guards the shared parameter record and also MP_itemp_table, and is held until the function
    // returns.
    MP::EngineLock lock;
    TaskParamsV& v = TaskParams;
    v.dstWidth = dstWidth;
    v.dstHeight = dstHeight;
    v.dstPitch = dstPitch;
    v.srcWidth = srcWidth;
    v.srcHeight = srcHeight;
    v.src = src;
    v.dst = dst;
    v.x0 = x0;
    v.y0 = y0;
    v.x1 = x1;
    v.y1 = y1;
    // A blend outside 0..1 would overflow the 32-bit channel sums.
    v.blendD = static_cast<int>(MP_clamp(blend, 0.0f, 1.0f) * 16384.0f);
    // Derived from blendD rather than from blend, so truncation can't make the two shares miss
    // 16384.
    v.blendS = 16384 - v.blendD;
    v.weights[0] = weights0;
    v.weights[1] = weights1;
    v.weights[2] = weights2;
    v.manual[0] = manual0;
    v.manual[1] = manual1;
    v.manual[2] = manual2;
    v.gamma = gamma;
    // The limits view is drawn row by row on the calling thread and doesn't need the gamma table,
    // so it leaves before the table is built.
    if (limits)
    {
        for (int i = 0; i < dstHeight; ++i)
            WeightFusionRow(v, i, true);
        return;
    }
    // The table has to be complete before the rows fan out, because every slice reads it when
    // gamma is set.
    if (gamma)
        BuildGammaTable();
    TaskFuncParams tp;
    tp.vars = &v;
    MP::RunRowSlices(MP_task_previewWeightmapFusion, tp, dstHeight);
}

void MP_UI_previewPixelGrid(int outWidth, int outHeight, int columns, int rows, const uint32_t* cells,
                            uint32_t* dst)
{
    if (!cells || !dst || columns < 1 || rows < 1)
        return;
    // Cells have whole-pixel sizes, and the remainder on the right and at the bottom is not
    // written. A width of 100 with 7 columns gives cells of 14 pixels and leaves output columns 98
    // and 99 as they were.
    const int cw = outWidth / columns;
    const int ch = outHeight / rows;
    if (cw < 1 || ch < 1)
        return;
    // With an even count this picks the cell just past the middle, for instance index 4 of 8.
    const int centreX = columns >> 1, centreY = rows >> 1;
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < columns; ++cx)
        {
            // Alpha is forced to opaque, whatever the cell's top byte holds.
            const uint32_t cell = cells[cy * columns + cx] | 0xFF000000u;
            const uint32_t frame = (cx == centreX && cy == centreY) ? 0xFFFFFFFFu : 0xFF2E2E2Eu;
            for (int y = cy * ch; y < (cy + 1) * ch; ++y)
                for (int x = cx * cw; x < (cx + 1) * cw; ++x)
                {
                    // Each cell draws its own one-pixel border, so neighbouring cells are divided
                    // by a line two pixels wide.
                    const bool outline = x == cx * cw || x == (cx + 1) * cw - 1 || y == cy * ch || y == (cy + 1) * ch - 1;
                    uint32_t c = cell;
                    if (outline)
                    {
                        // Border pixels on the rim of the output are white for every cell, not
                        // just for the centre one.
                        const bool edge = x == 0 || y == 0 || x == outWidth - 1 || y == outHeight - 1;
                        c = edge ? 0xFFFFFFFFu : frame;
                    }
                    dst[static_cast<int64_t>(y) * outWidth + x] = c;
                }
        }
}

namespace MP
{
// Scales the image to fit the view and centres it; right and bottom are exclusive. The image
// height must not be 0, which the callers check first. An 800x600 view of a 6000x3000 image has
// fitW 1200, too wide, so the height becomes 400 and the box spans rows 100 to 500. A square image
// has fitW 600 and spans columns 100 to 700.
Letterbox CalcLetterbox(int viewWidth, int viewHeight, int imgWidth, int imgHeight)
{
    Letterbox b;
    const float vw = static_cast<float>(viewWidth), vh = static_cast<float>(viewHeight);
    const float iw = static_cast<float>(imgWidth), ih = static_cast<float>(imgHeight);
    const int fitW = static_cast<int>(vh * iw / ih);
    if (viewWidth < fitW)
    {
        const int scaledH = static_cast<int>(ih * vw / iw);
        b.top = (viewHeight - scaledH) / 2;
        b.bottom = b.top + scaledH;
        b.left = 0;
        b.right = viewWidth;
        if (b.top < 0)
            b.top = 0;
    }
    else
    {
        b.left = (viewWidth - fitW) / 2;
        b.right = b.left + fitW;
        b.top = 0;
        b.bottom = viewHeight;
    }
    // After these clamps the box lies within the view, so fills and row loops can't leave the
    // buffer. It can still be empty: a 1000x1 image in a 100x100 view gets height 0, so callers
    // test the size before dividing by it.
    b.top = std::min(b.top, viewHeight);
    b.bottom = std::max(0, std::min(b.bottom, viewHeight));
    b.right = std::max(0, std::min(b.right, viewWidth));
    b.left = std::min(b.left, viewWidth);
    return b;
}
} // namespace MP

namespace
{
void FillOutsideLetterbox(uint32_t* dst, int viewWidth, int viewHeight, const MP::Letterbox& b)
{
    // The top byte of the configured colour is replaced by opaque alpha.
    const uint32_t bg = 0xFF000000u | (static_cast<uint32_t>(MP_UI_GetBackgroundColor()) & 0xFFFFFFu);
    for (int y = 0; y < viewHeight; ++y)
    {
        uint32_t* row = dst + static_cast<int64_t>(y) * viewWidth;
        if (y < b.top || y >= b.bottom)
        {
            std::fill(row, row + viewWidth, bg);
            continue;
        }
        // Only the side bars are filled and the box interior stays untouched. The max calls keep
        // both ranges ordered even if a box has right below left.
        std::fill(row, row + std::max(0, b.left), bg);
        std::fill(row + std::max(b.left, b.right), row + viewWidth, bg);
    }
}

void FillView(uint32_t* dst, int viewWidth, int viewHeight)
{
    const uint32_t bg = 0xFF000000u | (static_cast<uint32_t>(MP_UI_GetBackgroundColor()) & 0xFFFFFFu);
    std::fill(dst, dst + static_cast<int64_t>(viewWidth) * viewHeight, bg);
}

} // namespace

namespace MP
{
// Lets other engine code fill the same shared table that the fusion view uses; no lock is taken
// here.
void BuildHDRGammaTable()
{
    BuildGammaTable();
}

void FillOutsideBox(uint32_t* dst, int viewWidth, int viewHeight, const Letterbox& box)
{
    ::FillOutsideLetterbox(dst, viewWidth, viewHeight, box);
}
} // namespace MP

namespace
{
// Fans the letterbox rows top..bottom out on the pool.
void RunLetterboxRows(TaskFunc func, TaskParamsV& v)
{
    TaskFuncParams tp;
    tp.vars = &v;
    // Slices count from 0, so each task adds box.top to its row range. v.box must be set
    // beforehand.
    MP::RunRowSlices(func, tp, v.box.bottom - v.box.top);
}
} // namespace

void MP_task_previewCropView(TaskFuncParams tp)
{
    const TaskParamsV& v = *static_cast<const TaskParamsV*>(tp.vars);
    const MP::Letterbox& b = v.box;
    for (int r = b.top + tp.y_start; r < b.top + tp.y_end; ++r)
    {
        // Nearest sampling by the position within the box: in a box 400 rows high, row 399 of a
        // 3000-row source maps to source row 2992.
        const int row = static_cast<int>(static_cast<float>(r - b.top) / static_cast<float>(v.boxH) *
                                          static_cast<float>(v.srcHeight));
        const uint16_t* srcRow = v.src + static_cast<int64_t>(row) * v.srcWidth * 3;
        uint32_t* out = v.dst + static_cast<int64_t>(r) * v.dstWidth;
        const bool rowInside = v.selY0 < r && r < v.selY1;
        for (int c = b.left; c < b.right; ++c)
        {
            const int col = static_cast<int>(static_cast<float>(c - b.left) / static_cast<float>(v.boxW) *
                                              static_cast<float>(v.srcWidth));
            const uint16_t* p = srcRow + col * 3;
            const uint32_t R = p[0] >> 8, G = p[1] >> 8, B = p[2] >> 8;
            if (rowInside && v.selX0 < c && c < v.selX1)
                out[c] = Argb(R, G, B);
            else
            {
                // Averaging the brightness with 32 both darkens and flattens the picture outside
                // the selection, leaving greys between 16 and 143.
                const uint32_t g = (((R + 2 * G + B) >> 2) + 32) >> 1;
                out[c] = Argb(g, g, g);
            }
        }
    }
}

int MP_UI_previewCropView(int viewWidth, int viewHeight, uint32_t* dst, int imgWidth, int imgHeight,
                          const uint16_t* src, float selX0, float selY0, float selX1, float selY1, float* left,
                          float* top, float* right, float* bottom)
{
    if (!dst || !src || viewWidth < 1 || viewHeight < 1 || imgWidth < 1 || imgHeight < 1)
    {
        // On bad input each requested edge is set to -1, so the caller can tell it from a real
        // fraction, which is at least 0.
        for (float* out : {left, top, right, bottom})
            if (out)
                *out = -1.0f;
        return 0;
    }
    MP::EngineLock lock;
    const MP::Letterbox b = MP::CalcLetterbox(viewWidth, viewHeight, imgWidth, imgHeight);
    const int W = b.right - b.left;
    const int H = b.bottom - b.top;
    // The output pointers also select the work. The background is filled if left or top is
    // missing, and the image is drawn if left, top or right is missing. With all three given, the
    // call just reports the edges and leaves dst unchanged.
    if (!left || !top)
        FillView(dst, viewWidth, viewHeight);
    // An empty box is skipped because the task divides by its width and height.
    if ((!left || !top || !right) && W > 0 && H > 0)
    {
        TaskParamsV& v = TaskParams;
        v.dst = dst;
        v.dstWidth = viewWidth;
        v.src = src;
        v.srcWidth = imgWidth;
        v.srcHeight = imgHeight;
        v.box = b;
        v.boxW = W;
        v.boxH = H;
        const float fw = static_cast<float>(W - 1), fh = static_cast<float>(H - 1);
        // The selection comes as fractions of the box. The task's comparison is strict, so a start
        // in the right half moves back one pixel to include its own column, and an end in the left
        // half moves forward one. In a box 801 wide, selX0 = 0.5 gives 400 - 1 = 399, and column
        // 400 of the box is the first in colour.
        v.selX0 = b.left + MP_f2int(fw * selX0) - (selX0 >= 0.5f ? 1 : 0);
        v.selY0 = b.top + MP_f2int(fh * selY0) - (selY0 >= 0.5f ? 1 : 0);
        v.selX1 = b.left + MP_f2int(fw * selX1) + (selX1 <= 0.5f ? 1 : 0);
        v.selY1 = b.top + MP_f2int(fh * selY1) + (selY1 <= 0.5f ? 1 : 0);
        RunLetterboxRows(MP_task_previewCropView, v);
    }
    // The edges are returned as fractions of the view size, with right and bottom being the
    // exclusive ends.
    if (left)
        *left = static_cast<float>(b.left) / static_cast<float>(viewWidth);
    if (top)
        *top = static_cast<float>(b.top) / static_cast<float>(viewHeight);
    if (right)
        *right = static_cast<float>(b.right) / static_cast<float>(viewWidth);
    if (bottom)
        *bottom = static_cast<float>(b.bottom) / static_cast<float>(viewHeight);
    return 1;
}

void MP_task_calcCropViewShadowedText(TaskFuncParams tp)
{
    const TaskParamsV& v = *static_cast<const TaskParamsV*>(tp.vars);
    // Must match the margin of 5 that the driver adds around the caption.
    const int radius = 5;
    for (int y = v.areaY0 + tp.y_start; y < v.areaY0 + tp.y_end; ++y)
    {
        // The window is cut at the mask rectangle, and the area computed below shrinks with it, so
        // pixels near its border aren't treated as if empty mask lay beyond.
        const int wy0 = std::max(v.maskY0, y - radius), wy1 = std::min(v.maskY1 - 1, y + radius);
        for (int x = v.areaX0; x < v.areaX1; ++x)
        {
            // Text pixels keep their colour; only the surroundings are darkened.
            if (v.mask[(static_cast<int64_t>(y - v.maskTop) * v.maskWidth + (x - v.maskLeft)) * 3] != 0)
                continue;
            const int wx0 = std::max(v.maskX0, x - radius), wx1 = std::min(v.maskX1 - 1, x + radius);
            int count = 0;
            for (int wy = wy0; wy <= wy1; ++wy)
            {
                // The pointer is shifted back by maskLeft so that wx, an image column, can index
                // the mask row directly.
                const uint16_t* m = v.mask + (static_cast<int64_t>(wy - v.maskTop) * v.maskWidth - v.maskLeft) * 3;
                for (int wx = wx0; wx <= wx1; ++wx)
                    count += m[wx * 3] != 0 ? 1 : 0;
            }
            const int area = (wy1 - wy0 + 1) * (wx1 - wx0 + 1);
            // The share of window pixels without text, scaled to 256. With 30 text pixels out of
            // 121 the factor is 192, and a sample of 40000 becomes 30000. No text gives 256 and
            // leaves the pixel unchanged. The pixel itself is not text, so the factor can't fall
            // to 0.
            const int factor = static_cast<int>(static_cast<float>(area - count) / static_cast<float>(area) * 256.0f);
            uint16_t* p = v.image + (static_cast<int64_t>(y) * v.imageWidth + x) * 3;
            // The image is changed in place, so a second call on the same image darkens it again.
            // Neighbours are read from the mask alone, so the slices don't depend on each other's
            // order.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint16_t>((p[c] * factor) >> 8);
        }
    }
}

void MP_UI_calcCropViewShadowedText(uint16_t* image, const uint16_t* mask, int imageWidth, int maskWidth,
                                    int maskHeight, int captionLeft, int captionRight, int captionTop,
                                    int captionBottom, int maskLeft, int maskRight, int maskTop, int maskBottom)
{
    if (!image || !mask || imageWidth < 1 || maskWidth < 1 || maskHeight < 1)
        return;
    // The mask rectangle, kept inside the mask buffer and the image's columns.
    const int mx0 = std::max({maskLeft, 0});
    const int mx1 = std::min({maskRight, maskLeft + maskWidth, imageWidth});
    const int my0 = std::max({maskTop, 0});
    // No image height is passed in, so the caller must keep maskBottom within the image's rows.
    const int my1 = std::min(maskBottom, maskTop + maskHeight);
    if (mx1 <= mx0 || my1 <= my0)
        return;
    // Both ends of a range are clamped to the same limits, so a caption lying wholly outside the
    // mask collapses to an empty range and is caught below.
    auto clampX = [&](int x) { return std::max(mx0, std::min(mx1, x)); };
    auto clampY = [&](int y) { return std::max(my0, std::min(my1, y)); };
    // Grown by the task's radius, since the shadow reaches that far. For a caption starting at
    // column 100 the area starts at 95, whose window ends exactly at column 100.
    const int ax0 = clampX(captionLeft - 5), ax1 = clampX(captionRight + 5);
    const int ay0 = clampY(captionTop - 5), ay1 = clampY(captionBottom + 5);
    if (ax1 <= ax0 || ay1 <= ay0)
        return;
    MP::EngineLock lock;
    TaskParamsV& v = TaskParams;
    v.image = image;
    v.mask = mask;
    v.imageWidth = imageWidth;
    v.maskWidth = maskWidth;
    v.maskLeft = maskLeft;
    v.maskTop = maskTop;
    v.maskX0 = mx0;
    v.maskX1 = mx1;
    v.maskY0 = my0;
    v.maskY1 = my1;
    v.areaX0 = ax0;
    v.areaX1 = ax1;
    v.areaY0 = ay0;
    TaskFuncParams tp;
    tp.vars = &v;
    // Passes just the number of rows; the task adds areaY0 to each slice.
    MP::RunRowSlices(MP_task_calcCropViewShadowedText, tp, ay1 - ay0);
}

// Computes the letterbox in fractional view pixels, without touching the shared record or taking
// the lock. A square image in a 1001x600 view gives 200.5 and 800.5 here, where CalcLetterbox
// truncates to 200 and 800.
int MP_UI_previewGeometryViewCalcValues(int viewWidth, int viewHeight, int imgWidth, int imgHeight, float* left,
                                        float* top, float* right, float* bottom)
{
    const float vw = static_cast<float>(viewWidth), vh = static_cast<float>(viewHeight);
    const float iw = static_cast<float>(imgWidth), ih = static_cast<float>(imgHeight);
    float l = 0.0f, t = 0.0f, r = 0.0f, b = 0.0f;
    // An image without size would divide by zero; it leaves all four edges at 0, and the function
    // still returns 1.
    if (imgWidth > 0 && imgHeight > 0)
    {
        const float fitW = iw * vh / ih;
        if (vw >= fitW)
        {
            l = std::max(0.0f, (vw - fitW) * 0.5f);
            r = l + fitW;
            t = 0.0f;
            b = vh;
        }
        else
        {
            t = (vh - ih * vw / iw) * 0.5f;
            l = 0.0f;
            r = vw;
            b = ih * vw / iw + t;
        }
        // Rounding may push an edge slightly outside the view, so all four are limited to it.
        l = MP_clamp(l, 0.0f, vw);
        r = MP_clamp(r, 0.0f, vw);
        t = MP_clamp(t, 0.0f, vh);
        b = MP_clamp(b, 0.0f, vh);
    }
    if (left)
        *left = l;
    if (top)
        *top = t;
    if (right)
        *right = r;
    if (bottom)
        *bottom = b;
    return 1;
}

void MP_task_previewGeometryView(TaskFuncParams tp)
{
    const TaskParamsV& v = *static_cast<const TaskParamsV*>(tp.vars);
    const MP::Letterbox& b = v.box;
    for (int r = b.top + tp.y_start; r < b.top + tp.y_end; ++r)
    {
        uint32_t* out = v.dst + static_cast<int64_t>(r) * v.dstWidth;
        // Dividing by boxH + 1 keeps the coordinate below the source height: with a box of 399
        // rows and a source of 2000, the last row samples at 398 * 2000 / 400 = 1990. The product
        // is formed in int, so box rows times source rows must stay below 2^31.
        const float y = static_cast<float>((r - b.top) * v.srcHeight) / static_cast<float>(v.boxH + 1);
        for (int c = b.left; c < b.right; ++c)
        {
            const float x = static_cast<float>((c - b.left) * v.srcWidth) / static_cast<float>(v.boxW + 1);
            int R, G, B;
            MP_tex2D16intBilinearToInt(v.srcWidth, v.srcHeight, v.src, &R, &G, &B, x, y);
            out[c] = Argb(static_cast<uint32_t>(R) >> 8, static_cast<uint32_t>(G) >> 8, static_cast<uint32_t>(B) >> 8);
        }
    }
}

int MP_UI_previewGeometryViewGeometries(int viewWidth, int viewHeight, uint32_t* dst, int imgWidth, int imgHeight,
                                        const uint16_t* src)
{
    // While the engine reports calculating mode the call returns 0 before taking the lock, and dst
    // keeps its last picture.
    if (MP_UI_GetIsCalculatingMode() || !dst || !src || viewWidth < 1 || viewHeight < 1 || imgWidth < 1 ||
        imgHeight < 1)
        return 0;
    MP::EngineLock lock;
    TaskParamsV& v = TaskParams;
    v.box = MP::CalcLetterbox(viewWidth, viewHeight, imgWidth, imgHeight);
    FillOutsideLetterbox(dst, viewWidth, viewHeight, v.box);
    v.boxW = v.box.right - v.box.left;
    v.boxH = v.box.bottom - v.box.top;
    // A box without area would leave nothing to sample; the background is already drawn, so this
    // still counts as success.
    if (v.boxW < 1 || v.boxH < 1)
        return 1;
    v.dst = dst;
    v.dstWidth = viewWidth;
    v.src = src;
    v.srcWidth = imgWidth;
    v.srcHeight = imgHeight;
    RunLetterboxRows(MP_task_previewGeometryView, v);
    return 1;
}

void MP_task_previewTextureView(TaskFuncParams tp)
{
    const TaskParamsV& v = *static_cast<const TaskParamsV*>(tp.vars);
    const MP::Letterbox& b = v.box;
    // Decided once per slice from the item size; both kinds of sampler deliver values that are
    // reduced by 8 bits for display.
    const bool eightBit = v.texItemSize == 3;
    // The samplers take writable pointers but only read.
    unsigned char* t8 = static_cast<unsigned char*>(const_cast<void*>(v.texture));
    uint16_t* t16 = static_cast<uint16_t*>(const_cast<void*>(v.texture));
    const int tw = v.srcWidth, th = v.srcHeight;
    for (int r = b.top + tp.y_start; r < b.top + tp.y_end; ++r)
    {
        uint32_t* out = v.dst + static_cast<int64_t>(r) * v.dstWidth;
        const float y = static_cast<float>((r - b.top) * th) / static_cast<float>(v.boxH + 1);
        for (int c = b.left; c < b.right; ++c)
        {
            const float x = static_cast<float>((c - b.left) * tw) / static_cast<float>(v.boxW + 1);
            // Type 0 is shown as grey taken from one interpolated channel, so it skips the colour
            // sampling below.
            if (v.texType == 0)
            {
                const int g = eightBit ? MP_tex2D8intBilinearGreenToInt(tw, th, t8, x, y)
                                       : MP_tex2D16intBilinearGreenToInt(tw, th, t16, x, y);
                const uint32_t s = static_cast<uint32_t>(g) >> 8;
                out[c] = Argb(s, s, s);
                continue;
            }
            int R, G, B;
            if (eightBit)
                MP_tex2D8intToInt(tw, th, t8, &R, &G, &B, x, y);
            else
                MP_tex2D16intToInt(tw, th, t16, &R, &G, &B, x, y);
            // Type 2 is shown at half contrast around mid-grey: a sample of 0 appears as 63 and
            // one of 65535 as 191.
            if (v.texType == 2)
            {
                out[c] = Argb(static_cast<uint32_t>(R + 32767) >> 9, static_cast<uint32_t>(G + 32767) >> 9,
                              static_cast<uint32_t>(B + 32767) >> 9);
            }
            else if (v.texType == 3)
            {
                // Type 3 shows the mean of red and green as grey. The shift by 9 halves the sum
                // and drops the low byte, so two full samples give 131070 >> 9 = 255.
                const uint32_t s = static_cast<uint32_t>(R + G) >> 9;
                out[c] = Argb(s, s, s);
            }
            else if (v.texType == 1 && R > 65279 && B > 65279 && G == 0)
            {
                // The magenta key marks transparency: show the usual grey checkerboard.
                const bool dark = ((c & 8) != 0 && (r & 15) > 7) || ((c & 8) == 0 && (r & 15) <= 7);
                // The pattern is tested in view coordinates, so its 8-pixel squares keep their
                // size however much the texture is scaled.
                const uint32_t s = dark ? 0x2Fu : 0x4Fu;
                out[c] = Argb(s, s, s);
            }
            else
            {
                // Remaining types, and type 1 pixels that don't match the key, show the high byte
                // of each channel.
                out[c] = Argb(static_cast<uint32_t>(R) >> 8, static_cast<uint32_t>(G) >> 8,
                              static_cast<uint32_t>(B) >> 8);
            }
        }
    }
}

int MP_UI_previewTextureView(int viewWidth, int viewHeight, uint32_t* dst, int slot)
{
    if (!dst || slot < 0 || slot > 1023 || viewWidth < 1 || viewHeight < 1)
        return 0;
    const void* texture = MP_UI_GetTexturePointer(slot);
    const int tw = MP_UI_GetTextureSizeX(slot);
    const int th = MP_UI_GetTextureSizeY(slot);
    // A slot without a usable texture returns 0 and leaves dst unchanged, background included.
    if (!texture || tw < 1 || th < 1)
        return 0;
    MP::EngineLock lock;
    TaskParamsV& v = TaskParams;
    v.box = MP::CalcLetterbox(viewWidth, viewHeight, tw, th);
    // The background goes first, so a texture too thin to get a box still gives a complete picture
    // and a return value of 1.
    FillOutsideLetterbox(dst, viewWidth, viewHeight, v.box);
    v.boxW = v.box.right - v.box.left;
    v.boxH = v.box.bottom - v.box.top;
    if (v.boxW < 1 || v.boxH < 1)
        return 1;
    v.dst = dst;
    v.dstWidth = viewWidth;
    v.texture = texture;
    v.srcWidth = tw;
    v.srcHeight = th;
    // The type selects the display branch in the task and the item size selects its samplers, so
    // both must be set before the rows fan out.
    v.texType = MP_UI_GetTextureTyp(slot);
    v.texItemSize = MP_UI_GetTextureItemsize(slot);
    RunLetterboxRows(MP_task_previewTextureView, v);
    return 1;
}
