// Weight brushes and the brush cursor.
#include "hdr/MP_calc_hdr_brush.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "sampling/MP_blur.h"
#include "MP_calc.h"
#include "kernels/MP_params.h"

// Cached cursor picture, allocated with calloc and released with free. It is null until the first
// successful generation; the values below record the settings it was made for.
uint32_t* MP_Brush_buffer = nullptr;
int MP_Brush_sx = 0;
int MP_Brush_sy = 0;
int MP_Brush_type = -1;
int MP_Brush_red = -1;
int MP_Brush_grn = -1;
int MP_Brush_blu = -1;
float MP_Brush_opacity = -1.0f;

namespace
{
// Positions beyond this are far outside any map; keeps the integer box arithmetic in range.
const float kFar = 1.0e9f;

// Centre and radius truncated to whole pixels for the box and distance arithmetic, plus the float
// radius, which the weights divide by.
struct Brush
{
    int xi, yi, ri;
    // 64 bits are needed: a radius at the limit of 1.0e9 squares to 1.0e18.
    int64_t ri2;
    float radius;
};

// Clamps before converting, because casting a float beyond the int range is undefined. The
// conversion cuts towards zero, so both 10.9 and 10.0 give pixel 10.
Brush MakeBrush(float x, float y, float radius)
{
    Brush b;
    b.xi = static_cast<int>(std::clamp(x, -kFar, kFar));
    b.yi = static_cast<int>(std::clamp(y, -kFar, kFar));
    b.radius = std::clamp(radius, -kFar, kFar);
    b.ri = static_cast<int>(b.radius);
    b.ri2 = static_cast<int64_t>(b.ri) * b.ri;
    return b;
}

// Tests the bounding box against the map. A box that shares a single row or column with the map
// still counts as inside.
bool Outside(const Brush& b, int width, int height)
{
    return static_cast<int64_t>(b.xi) + b.ri < 0 || static_cast<int64_t>(b.yi) + b.ri < 0 ||
           static_cast<int64_t>(b.xi) - b.ri >= width || static_cast<int64_t>(b.yi) - b.ri >= height;
}

// Largest dx that stays in the disc on this row, or -1 if the row misses it. For a radius of 5, dy
// = 3 leaves 25 - 9 = 16, so the half width is 4.
inline int DiscHalfWidth(int64_t ri2, int64_t dy)
{
    const int64_t q = ri2 - dy * dy;
    return q < 0 ? -1 : static_cast<int>(std::sqrt(static_cast<double>(q)));
}

// The table lookup replaces a range test per pixel. A 16-bit value plus a delta within -32767 to
// 32767 gives an index from 1 to 131070, so callers have to keep delta in that range, and the
// table must be filled before the first stroke.
inline void Add(int16_t* p, int32_t delta)
{
    *p = MP_brtemp_table[*p + delta + 65536];
}

// m / radius for the pyramid shapes; the centre of a brush of radius 0 counts as distance 0.
inline float Ratio(int m, float radius)
{
    return m == 0 ? 0.0f : static_cast<float>(m) / radius;
}

// Footprint and weight of shapes 1 .. 9 at (dx, dy). in: whether the pixel belongs to the footprint;
// returns the shape's weight w so that the stroke adds trunc(w x s x 32767) (strokes) and the
// smoothing blends with t = w x 0.5 (shapes 2, 6, 7: t = 0.5 as w = 0.25 there is only the amount).
struct ShapeSample
{
    bool in;
    float w;     // stroke factor before s x 32767
    float blend; // smoothing factor t
};

// Shape 0, the disc, is not handled here and would come back as outside; callers treat it
// separately.
ShapeSample SampleShape(int shape, int dx, int dy, int row, const Brush& b)
{
    const int adx = std::abs(dx), ady = std::abs(dy);
    // The two triangles, shapes 6 and 7, are only half as tall as the box: half the radius above
    // the centre and half below.
    const int top = b.yi - (b.ri >> 1), bottom = b.yi + (b.ri >> 1);
    ShapeSample s{false, 0.0f, 0.0f};
    // Weight falls in a straight line from 1 at the centre to 0 at the radius. With radius 20 and
    // m = 5, w is 0.75 and the blend 0.375. Flattened shapes multiply one axis first, so that
    // their short side also fades to 0.
    auto pyramid = [&](int m)
    {
        const float w = 1.0f - Ratio(m, b.radius);
        return ShapeSample{true, w, w * 0.5f};
    };
    switch (shape)
    {
    case 1:
        return pyramid(std::max(adx, ady));
    case 2:
        return {true, 0.25f, 0.5f};
    case 3:
        // The strict comparison also protects the division: with a radius of 0 no pixel passes.
        if (adx + ady < b.ri)
        {
            const float w = 1.0f - static_cast<float>(adx + ady) / static_cast<float>(b.ri);
            return {true, w * 0.5f, w * 0.5f};
        }
        return s;
    case 4:
        // For a radius of 20 the bar reaches 10 rows up and down, where 2 * 10 equals the radius
        // and the weight is 0. Shape 5 is the same with the axes swapped.
        return ady <= b.ri / 2 ? pyramid(std::max(adx, 2 * ady)) : s;
    case 5:
        return adx <= b.ri / 2 ? pyramid(std::max(2 * adx, ady)) : s;
    case 6:
        // Point at the top, one pixel wider on each side per row. With yi = 50 and a radius of 10
        // the rows run from 45 to 54, from 1 pixel wide to 19. Shape 7 narrows downwards instead,
        // from 21 pixels to 3.
        return row >= top && row < bottom && adx <= row - top ? ShapeSample{true, 0.25f, 0.5f} : s;
    case 7:
        return row >= top && row < bottom && adx <= bottom - row ? ShapeSample{true, 0.25f, 0.5f} : s;
    case 8:
        return ady <= b.ri / 8 ? pyramid(std::max(adx, 8 * ady)) : s;
    case 9:
        return adx <= b.ri / 8 ? pyramid(std::max(8 * adx, ady)) : s;
    default:
        return s;
    }
}

// Clipped box rows/columns; shapes that leave out the last row and column pass exclusiveEnd.
struct Box
{
    int y0, y1, x0, x1; // inclusive
};

// The sums are done in 64 bits before clipping. The box can come out empty, with its end before
// its start, and loops over it then do not run.
Box ClipBox(const Brush& b, int width, int height, bool exclusiveEnd)
{
    Box box;
    box.y0 = std::max<int64_t>(0, static_cast<int64_t>(b.yi) - b.ri);
    box.x0 = std::max<int64_t>(0, static_cast<int64_t>(b.xi) - b.ri);
    box.y1 = std::min<int64_t>(static_cast<int64_t>(b.yi) + b.ri, height - 1);
    box.x1 = std::min<int64_t>(static_cast<int64_t>(b.xi) + b.ri, width - 1);
    // Applied after clipping, so where the map edge cuts the brush, the last row or column of the
    // map is left out too.
    if (exclusiveEnd)
    {
        box.y1 -= 1;
        box.x1 -= 1;
    }
    return box;
}

// The weight falls with the squared distance: strength * (ri2 - d2) / radius squared. A radius
// below 1 has ri2 = 0 and adds nothing.
void PaintDisc(int width, int height, int16_t* map, const Brush& b, float s)
{
    const float sp = b.radius > 0.0f ? s / (b.radius * b.radius) : s;
    // Radius 10 at full strength gives 327.67: the centre adds 100 * 327.67 = 32767, and a pixel
    // at distance 5 adds 75 * 327.67, about 24575.
    const float k = sp * 32767.0f;
    const bool inside = b.xi - b.ri >= 0 && b.yi - b.ri >= 0 && b.xi + b.ri < width && b.yi + b.ri < height;
    if (inside)
    {
        // Four-way symmetric walk, no clipping tests.
        for (int dy = 0; dy <= b.ri; ++dy)
        {
            const int u = DiscHalfWidth(b.ri2, dy);
            int16_t* up = map + static_cast<int64_t>(b.yi - dy) * width + b.xi;
            int16_t* down = map + static_cast<int64_t>(b.yi + dy) * width + b.xi;
            for (int dx = 0; dx <= u; ++dx)
            {
                const int32_t delta = static_cast<int32_t>(static_cast<float>(b.ri2 - dy * dy - dx * dx) * k);
                Add(up + dx, delta);
                // On the axes the mirrored pixels coincide. The tests on dx and dy keep them from
                // getting the stroke twice.
                if (dx)
                    Add(up - dx, delta);
                if (dy)
                {
                    Add(down + dx, delta);
                    if (dx)
                        Add(down - dx, delta);
                }
            }
        }
        return;
    }
    // Clipped walk for a disc cut by the border. It uses the same weight formula, so a stroke
    // looks the same on both paths.
    const Box box = ClipBox(b, width, height, false);
    for (int row = box.y0; row <= box.y1; ++row)
    {
        const int64_t dy = row - b.yi;
        const int u = DiscHalfWidth(b.ri2, dy);
        if (u < 0)
            continue;
        const int c0 = std::max<int64_t>(0, static_cast<int64_t>(b.xi) - u);
        const int c1 = std::min<int64_t>(static_cast<int64_t>(b.xi) + u, width - 1);
        int16_t* line = map + static_cast<int64_t>(row) * width;
        for (int col = c0; col <= c1; ++col)
        {
            const int64_t dx = col - b.xi;
            Add(line + col, static_cast<int32_t>(static_cast<float>(b.ri2 - dy * dy - dx * dx) * k));
        }
    }
}
} // namespace

// Adds the stroke to the map; a negative strength lowers it. Unknown shapes, empty maps and
// brushes outside the map change nothing.
void MP_BrushPaintShape(int shape, int width, int height, int16_t* map, float x, float y, float radius,
                        float strength)
{
    if (!map || width < 1 || height < 1 || shape < 0 || shape > 9)
        return;
    const Brush b = MakeBrush(x, y, radius);
    if (Outside(b, width, height))
        return;
    // Together with weights of at most 1, this limit keeps the delta inside the range that the
    // table in Add covers.
    const float s = MP_clamp(strength, -1.0f, 1.0f);
    if (shape == 0)
    {
        PaintDisc(width, height, map, b, s);
        return;
    }
    const Box box = ClipBox(b, width, height, false);
    for (int row = box.y0; row <= box.y1; ++row)
    {
        int16_t* line = map + static_cast<int64_t>(row) * width;
        for (int col = box.x0; col <= box.x1; ++col)
        {
            const ShapeSample ss = SampleShape(shape, col - b.xi, row - b.yi, row, b);
            if (ss.in)
                Add(line + col, static_cast<int32_t>(ss.w * s * 32767.0f));
        }
    }
}

// Copies the brush area with a border into a patch, blurs the patch, then mixes it back into the
// map by the weight of the shape. The map is not written until the blur is done, so no pixel is
// smoothed from already smoothed neighbours.
void MP_BrushSmoothShape(int shape, int width, int height, int16_t* map, float x, float y, float radius)
{
    if (!map || width < 1 || height < 1 || shape < 0 || shape > 9)
        return;
    const Brush b = MakeBrush(x, y, radius);
    if (b.ri < 0 || Outside(b, width, height))
        return;
    // The box of the brush plus 35 pixels before and about as many after it, the same 35 that is
    // passed to the blur. Pixels at the brush edge thus have real surroundings in the patch. The
    // largest radius that passes the next test is 22965.
    const int64_t n64 = 2 * static_cast<int64_t>(b.ri) + 70;
    if (n64 > 46000) // the patch side must fit the blur's int sizes and a sane allocation
        return;
    const int n = static_cast<int>(n64);
    std::unique_ptr<int16_t[]> patch(new (std::nothrow) int16_t[static_cast<size_t>(n) * n]);
    std::unique_ptr<MP_Params> block(new (std::nothrow) MP_Params());
    // Running out of memory leaves the map unchanged.
    if (!patch || !block)
        return;
    const int px = b.xi - b.ri - 35;
    const int py = b.yi - b.ri - 35;
    const bool wrap = MP_UI_GetPainterPanoramaMode() == 1;
    // A patch fully inside the map is copied in whole rows; otherwise each coordinate is mapped on
    // its own.
    if (px >= 0 && py >= 0 && px + n <= width && py + n <= height)
    {
        for (int r = 0; r < n; ++r)
            std::memcpy(patch.get() + static_cast<int64_t>(r) * n,
                        map + static_cast<int64_t>(py + r) * width + px,
                        static_cast<size_t>(n) * sizeof(int16_t));
    }
    else
    {
        for (int r = 0; r < n; ++r)
        {
            const int mr = std::clamp(py + r, 0, height - 1);
            for (int c = 0; c < n; ++c)
            {
                int mc = px + c;
                // In panorama mode the left and right edges join, so column -3 of a map 100 wide
                // reads column 97. The second modulo is needed because % keeps the sign of a
                // negative number. Rows repeat the border row in both modes.
                mc = wrap ? ((mc % width) + width) % width : std::clamp(mc, 0, width - 1);
                patch[static_cast<int64_t>(r) * n + c] = map[static_cast<int64_t>(mr) * width + mc];
            }
        }
    }
    block->p[0][0] = 35.0f;
    block->p[1][0] = 1.0f;
    MP_BlurSignedShortBuffer(n, n, patch.get(), patch.get(), 2, 2, block.get());

    auto blend = [&](int row, int col, float t)
    {
        int16_t* p = map + static_cast<int64_t>(row) * width + col;
        // The patch starts at (px, py) of the map, so both are subtracted to find the matching
        // blurred pixel.
        const float blurred = patch[static_cast<int64_t>(row - py) * n + (col - px)];
        *p = static_cast<int16_t>(static_cast<int32_t>(static_cast<float>(*p) * (1.0f - t) + blurred * t));
    };
    if (shape == 0)
    {
        const float r2 = b.radius * b.radius;
        const int y0 = std::max(0, b.yi - b.ri);
        const int y1 = std::min(b.yi + b.ri, height - 1);
        // The end row and, below, the end column are left out here, unlike in PaintDisc. With ri =
        // 0 the loop does not run, so a radius of 0 never reaches the division by r2.
        for (int row = y0; row < y1; ++row)
        {
            const int64_t dy = row - b.yi;
            const int u = DiscHalfWidth(b.ri2, dy);
            const int c0 = std::max(0, b.xi - u);
            const int c1 = std::min(b.xi + u, width - 1);
            for (int col = c0; col < c1; ++col)
            {
                const int64_t dx = col - b.xi;
                blend(row, col, static_cast<float>(b.ri2 - dy * dy - dx * dx) / r2);
            }
        }
        return;
    }
    // Shapes 1 to 3 leave out the last row and column of the box, shapes 4 to 9 include them.
    const Box box = ClipBox(b, width, height, shape <= 3);
    for (int row = box.y0; row <= box.y1; ++row)
        for (int col = box.x0; col <= box.x1; ++col)
        {
            const ShapeSample ss = SampleShape(shape, col - b.xi, row - b.yi, row, b);
            if (ss.in)
                blend(row, col, ss.blend);
        }
}

// Resets the map to 0 across the whole footprint, with no fading at the edge. SampleShape supplies
// only its inside test here; the weights are ignored.
void MP_BrushFlatShape(int shape, int width, int height, int16_t* map, float x, float y, float radius)
{
    if (!map || width < 1 || height < 1 || shape < 0 || shape > 9)
        return;
    const Brush b = MakeBrush(x, y, radius);
    if (Outside(b, width, height))
        return;
    // The diamond's strict edge test already skips the last row and column of a full box, so this
    // makes a difference only where the map border cuts the brush.
    const Box box = ClipBox(b, width, height, shape == 3);
    for (int row = box.y0; row <= box.y1; ++row)
    {
        int16_t* line = map + static_cast<int64_t>(row) * width;
        const int64_t dy = row - b.yi;
        const int u = shape == 0 ? DiscHalfWidth(b.ri2, dy) : 0;
        for (int col = box.x0; col <= box.x1; ++col)
        {
            const bool in = shape == 0 ? std::abs(static_cast<int64_t>(col) - b.xi) <= u
                                       : SampleShape(shape, col - b.xi, static_cast<int>(dy), row, b).in;
            if (in)
                line[col] = 0;
        }
    }
}

// Like the two functions after it, takes the shape from the current brush mode and passes the rest
// on. A mode outside 0 to 9 does nothing.
void MP_UI_BrushPaint(int width, int height, int16_t* map, float x, float y, float radius, float strength)
{
    MP_BrushPaintShape(MP_UI_GetBrushTypeMode(), width, height, map, x, y, radius, strength);
}

void MP_UI_BrushSmooth(int width, int height, int16_t* map, float x, float y, float radius)
{
    MP_BrushSmoothShape(MP_UI_GetBrushTypeMode(), width, height, map, x, y, radius);
}

void MP_UI_BrushFlat(int width, int height, int16_t* map, float x, float y, float radius)
{
    MP_BrushFlatShape(MP_UI_GetBrushTypeMode(), width, height, map, x, y, radius);
}

// Resetting the pointer makes a second call harmless and forces the next generation to redraw,
// even with equal settings.
void MP_BrushReleaseBuffer()
{
    std::free(MP_Brush_buffer);
    MP_Brush_buffer = nullptr;
}

// Redraws only when a setting changed or no picture exists. The settings are stored before the
// allocation, but the test also asks for a buffer, so a failed attempt is tried again on the next
// call.
void MP_UI_BrushGenerateToBuffer(int width, int height, int red, int green, int blue, float opacity)
{
    const int shape = MP_UI_GetBrushTypeMode();
    if (MP_Brush_buffer && shape == MP_Brush_type && width == MP_Brush_sx && height == MP_Brush_sy &&
        red == MP_Brush_red && green == MP_Brush_grn && blue == MP_Brush_blu && opacity == MP_Brush_opacity)
        return;
    // Frees the old picture, so a pointer to it that was kept elsewhere is no longer valid after a
    // change of settings.
    MP_BrushReleaseBuffer();
    MP_Brush_type = shape;
    MP_Brush_sx = width;
    MP_Brush_sy = height;
    MP_Brush_red = red;
    MP_Brush_grn = green;
    MP_Brush_blu = blue;
    MP_Brush_opacity = opacity;
    // The limit is 2^28 pixels, which is 1 GiB at 4 bytes each. Beyond it the buffer stays null.
    if (width < 1 || height < 1 || static_cast<int64_t>(width) * height > (int64_t(1) << 28))
        return;
    // Zeroed memory makes the pixels that the shape skips fully transparent.
    MP_Brush_buffer =
        static_cast<uint32_t*>(std::calloc(static_cast<size_t>(width) * height, sizeof(uint32_t)));
    if (!MP_Brush_buffer)
        return;
    // Blue is the lowest byte, then green, then red; alpha is added per pixel. Red 255, green 128
    // and blue 0 give 16744448. Components above 255 would spill into the next byte.
    const uint32_t colour = static_cast<uint32_t>(blue) + static_cast<uint32_t>(green) * 256u +
                            static_cast<uint32_t>(red) * 65536u;
    const int E = width >> 1, G = height >> 1;
    const float Ef = static_cast<float>(E);
    // Alpha in whole steps up to 32, falling with the distance from the centre, then scaled by the
    // opacity. With a width of 64, m = 8 gives 24, and an opacity of 0.5 makes it 12. Beyond half
    // the width it turns negative and is clamped later.
    auto ramp = [&](int m)
    {
        return static_cast<int>(
            static_cast<float>(static_cast<int>((1.0f - static_cast<float>(m) / Ef) * 32.0f)) * opacity);
    };
    const float half = static_cast<float>(std::max(width, height)) * 0.5f;
    const float R2 = half * half;
    // Quarter lines of the height, which bound the bar and the triangles: 16 and 48 for a height
    // of 64.
    const int q1 = height >> 2, q3 = (3 * height) >> 2;
    for (int row = 0; row < height; ++row)
    {
        for (int col = 0; col < width; ++col)
        {
            const int adx = std::abs(col - E), ady = std::abs(row - G);
            int A = 0;
            bool set = true;
            switch (shape)
            {
            case 0:
            {
                const float fx = 0.5f * static_cast<float>(width) - static_cast<float>(col);
                const float fy = 0.5f * static_cast<float>(height) - static_cast<float>(row);
                const float D = fx * fx + fy * fy;
                if (D >= R2)
                {
                    set = false;
                    break;
                }
                // a grows with the squared distance, and Z scales the rest down to 0 to 31.
                // Halfway in squared distance a is 127 and Z is 128 >> 3 = 16. The minimum of 1
                // keeps the rim faintly visible at full opacity.
                const int a = static_cast<int>((1.0f - (R2 - D) / R2) * 255.0f);
                const int Z = (255 - a) >> 3;
                A = static_cast<int>(static_cast<float>(std::max(Z, 1)) * opacity);
                break;
            }
            case 1:
                A = ramp(std::max(adx, ady));
                break;
            case 2:
                // Flat shapes use half of the ramp's peak of 32 throughout.
                A = static_cast<int>(opacity * 16.0f);
                break;
            case 3:
                set = adx + ady < E;
                if (set)
                    A = ramp(adx + ady);
                break;
            case 4:
                set = row >= q1 && row <= q3;
                if (set)
                    A = ramp(std::max(adx, 2 * ady));
                break;
            case 5:
                set = col >= width / 4 && col <= 3 * width / 4;
                if (set)
                    A = ramp(std::max(2 * adx, ady));
                break;
            case 6:
                set = row >= q1 && row < q3 && adx <= row - q1;
                if (set)
                    A = static_cast<int>(16.0f * opacity);
                break;
            case 7:
                set = row >= q1 && row < q3 && adx <= q3 - row;
                if (set)
                    A = static_cast<int>(16.0f * opacity);
                break;
            case 8:
                // A band one sixteenth of the height to each side of the middle: rows 28 to 36 for
                // a height of 64. There 8 * 4 = 32 is half of an equal width, so the ramp ends at
                // 0.
                set = row >= (7 * height >> 4) && row <= (9 * height >> 4);
                if (set)
                    A = ramp(std::max(adx, 8 * ady));
                break;
            case 9:
                set = col >= 7 * width / 16 && col <= 9 * width / 16;
                if (set)
                    A = ramp(std::max(8 * adx, ady));
                break;
            default:
                set = false;
                break;
            }
            if (!set)
                continue;
            // Alpha saturates at 255; a negative opacity gives a clear pixel rather than a wrapped byte.
            A = std::clamp(A, 0, 255);
            // Alpha goes into the top byte. The clamp to 255 keeps the product within 32 bits.
            MP_Brush_buffer[static_cast<int64_t>(row) * width + col] =
                colour + static_cast<uint32_t>(A) * 16777216u;
        }
    }
}
