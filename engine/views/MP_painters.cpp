// Widget painters and their point and line primitives.
#include "views/MP_painters.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "MP_calc.h"
#include "kernels/MP_kernelhelpers.h"
#include "sampling/MP_zoom.h"
#include "runtime/MP_enginelock.h"

namespace
{
// Levels on the 16-bit scale: marker rims at a quarter of full scale, marker cores at full scale
// and outer grid lines at three quarters.
const uint16_t kOutline = 0x3FFF;
const uint16_t kInside = 0xFFFF;
const uint16_t kGrid = 0xBFFF;
const int kGuide = 52000;
const float kPi = 3.14159265358979f;

inline bool Inside(int x, int y, int width, int height)
{
    return x >= 0 && y >= 0 && x < width && y < height;
}

// Three channels are interleaved per pixel and pitch counts pixels, not bytes or channels. The
// cast makes the whole offset 64-bit, so a large row times pitch does not overflow int. There is
// no bounds test, so callers check with Inside first.
inline uint16_t* PixelAt(uint16_t* buffer, int x, int y, int pitch)
{
    return buffer + (static_cast<int64_t>(y) * pitch + x) * 3;
}

// Walks the points of a line as the primitives plot them: n = (int)length points at the middle of
// each unit step, or the start point alone for a line of length 0.
template <typename Plot>
void WalkLine(float x0, float y0, float x1, float y1, int maxPoints, Plot plot)
{
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A NaN length fails both this test and the one for 0, so a line with a NaN coordinate plots
    // nothing.
    if (length > 0.0f)
    {
        int n = static_cast<int>(length);
        // A negative maxPoints means no cap.
        if (maxPoints >= 0)
            n = std::min(n, maxPoints);
        for (int k = 0; k < n; ++k)
        {
            // Going from (0,0) to (4,0) gives n = 4 and t = 0.5, 1.5, 2.5, 3.5, which plots
            // columns 0 to 3; the end point itself is not plotted. A line longer than 0 but
            // shorter than 1 gives n = 0 and plots nothing.
            const float t = static_cast<float>(k) + 0.5f;
            plot(static_cast<int>(x0 + t * dx / length), static_cast<int>(y0 + t * dy / length));
        }
    }
    else if (length == 0.0f)
    {
        plot(static_cast<int>(x0), static_cast<int>(y0));
    }
}

// The components are neither masked nor clamped, so each must already be in 0..255; a larger one
// would spill into the channel above it.
inline uint32_t Argb(int r, int g, int b)
{
    return 0xFF000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
           static_cast<uint32_t>(b);
}

// Needs components in 0..1. The casts truncate, so 1.0 becomes 255 and 0.5 becomes 127.
inline uint32_t ArgbFromFloat(float r, float g, float b)
{
    return Argb(static_cast<int>(255.0f * r), static_cast<int>(255.0f * g), static_cast<int>(255.0f * b));
}
} // namespace

// Does the clipping for MP_lineToBuffer and MP_lineToBuffer3x3, which pass points outside the
// picture without testing them. Colours are 16-bit levels; the casts keep only the low 16 bits.
void MP_paintPixel(int x, int y, int width, int height, int pitch, uint16_t* buffer, int red, int green,
                   int blue)
{
    if (!buffer || !Inside(x, y, width, height))
        return;
    uint16_t* p = PixelAt(buffer, x, y, pitch);
    p[0] = static_cast<uint16_t>(red);
    p[1] = static_cast<uint16_t>(green);
    p[2] = static_cast<uint16_t>(blue);
}

namespace
{
// Hands set only coordinates inside the picture, so the lambdas of both point painters can use
// PixelAt without a test of their own.
template <typename Set>
void PaintSquareMarker(int x, int y, int width, int height, int radius, Set set)
{
    // The centre is kept one pixel off the border so that a marker at the very edge still shows
    // its core: with radius 4, x = 0 moves to 1 and columns 0 to 5 are drawn. In pictures under 3
    // pixels wide or high the lower limit of 1 wins and the test below does the clipping.
    x = std::max(1, std::min(width - 2, x));
    y = std::max(1, std::min(height - 2, y));
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
        {
            const int px = x + dx, py = y + dy;
            if (!Inside(px, py, width, height))
                continue;
            // The rim is the outermost ring of the square: radius 4 gives 9 by 9 pixels with a 7
            // by 7 core.
            const bool outline = dx == -radius || dx == radius || dy == -radius || dy == radius;
            set(px, py, outline ? kOutline : kInside);
        }
}
} // namespace

void MP_paintPoint(int x, int y, int width, int height, int pitch, int radius, uint16_t* buffer)
{
    if (!buffer)
        return;
    PaintSquareMarker(x, y, width, height, radius, [&](int px, int py, uint16_t c) {
        uint16_t* p = PixelAt(buffer, px, py, pitch);
        p[0] = p[1] = p[2] = c;
    });
}

void MP_paintPointOpacity(int x, int y, int width, int height, int pitch, int radius, float opacity,
                          uint16_t* buffer)
{
    if (!buffer)
        return;
    // Opacity becomes a weight out of 256, so 1.0 replaces the pixel exactly and 0.5 gives 128,
    // which turns a black pixel under the core into 32767. Values outside 0..1 would make one of
    // the two weights negative.
    const int l = static_cast<int>(opacity * 256.0f);
    PaintSquareMarker(x, y, width, height, radius, [&](int px, int py, uint16_t c) {
        uint16_t* p = PixelAt(buffer, px, py, pitch);
        for (int k = 0; k < 3; ++k)
            p[k] = static_cast<uint16_t>((l * c + p[k] * (256 - l)) >> 8);
    });
}

int MP_lineToBuffer(uint16_t* buffer, int width, int height, int red, int green, int blue, float x0, float y0,
                    float x1, float y1)
{
    if (!buffer)
        return -2;
    // Width is passed as the pitch, so this buffer must have rows without padding; the same holds
    // for the 3x3 and opacity variants.
    WalkLine(x0, y0, x1, y1, -1,
             [&](int x, int y) { MP_paintPixel(x, y, width, height, width, buffer, red, green, blue); });
    return 0;
}

int MP_lineToBuffer3x3(uint16_t* buffer, int width, int height, int red, int green, int blue, float x0,
                       float y0, float x1, float y1)
{
    if (!buffer)
        return -2;
    // Each point stamps a 3 by 3 block. Clipping is done per pixel, so a line running just outside
    // the border still leaves the part of its width that falls inside.
    WalkLine(x0, y0, x1, y1, -1, [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                MP_paintPixel(x + dx, y + dy, width, height, width, buffer, red, green, blue);
    });
    return 0;
}

int MP_lineToBufferOpacity(uint16_t* buffer, int width, int height, int red, int green, int blue, float x0,
                           float y0, float x1, float y1, float opacity)
{
    if (!buffer)
        return -2;
    const float colour[3] = {static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue)};
    WalkLine(x0, y0, x1, y1, -1, [&](int x, int y) {
        // The point is tested here because this variant reads and writes the pixel directly
        // instead of going through MP_paintPixel.
        if (!Inside(x, y, width, height))
            return;
        uint16_t* p = PixelAt(buffer, x, y, width);
        // The mix starts from the value already in the buffer, so a pixel the walk reaches twice
        // is mixed twice. On a diagonal the walk moves about 0.71 pixels per axis, so that does
        // occur.
        for (int k = 0; k < 3; ++k)
            p[k] = static_cast<uint16_t>(
                static_cast<int>(static_cast<float>(p[k]) * (1.0f - opacity) + colour[k] * opacity));
    });
    return 0;
}

// Mind the argument order: blue comes last, after the coordinates. Pitch counts 32-bit pixels and,
// unlike in the 16-bit line painters, may differ from width.
int MP_lineToArgbPitchBuffer(uint32_t* buffer, int pitch, int width, int height, int red, int green, float x0,
                             float y0, float x1, float y1, int blue)
{
    if (!buffer)
        return -2;
    const uint32_t c = Argb(red & 0xFF, green & 0xFF, blue & 0xFF);
    // At most height points are plotted. The max with 0 matters because WalkLine reads a negative
    // cap as no cap at all.
    WalkLine(x0, y0, x1, y1, std::max(0, height), [&](int x, int y) {
        if (Inside(x, y, width, height))
            buffer[static_cast<int64_t>(y) * pitch + x] = c;
    });
    return 0;
}

void MP_UI_paintGrid(uint16_t* buffer, int width, int height, int pitch, int divisions)
{
    // The divisor below is divisions, so zero or less must leave before the loop.
    if (!buffer || divisions <= 0 || width < 1 || height < 1)
        return;
    auto mark = [&](int x, int y, bool outer) {
        if (!Inside(x, y, width, height))
            return;
        // Outer lines overwrite with kGrid, while inner lines take the mean of the pixel and about
        // that same level, so the picture shows through: black becomes 24575 and white 57343.
        uint16_t* p = PixelAt(buffer, x, y, pitch);
        for (int k = 0; k < 3; ++k)
            p[k] = outer ? kGrid : static_cast<uint16_t>(static_cast<int>(p[k] * 0.5f + 24575.625f));
    };
    const float fd = static_cast<float>(divisions);
    for (int i = 0; i <= divisions; ++i)
    {
        const bool outer = i == 0 || i == divisions;
        const float fi = static_cast<float>(i);
        // Rows count from the bottom up and columns from the left. With height 101 and 4 divisions
        // the rows are 100, 75, 50, 25 and 0; using height - 1 keeps both outer lines inside the
        // picture.
        const int row = static_cast<int>(static_cast<float>(height - 1) - fi * static_cast<float>(height - 1) / fd);
        const int col = static_cast<int>(fi * static_cast<float>(width - 1) / fd);
        // Steps of 2 draw the lines dotted.
        for (int x = 0; x < width; x += 2)
            mark(x, row, outer);
        for (int y = 0; y < height; y += 2)
            mark(col, y, outer);
    }
}

// Paints the grid, then the curve column by column, then its six control points on top. The points
// array holds twelve floats, x and y alternating, as fractions of the box with y pointing up.
// Returns -2 for a null pointer and -7 for an empty size.
int MP_UI_paintGradationsSpline(uint16_t* buffer, int width, int height, int pitch, const float* points,
                                int curveChannel)
{
    if (!buffer || !points)
        return -2;
    if (width < 1 || height < 1)
        return -7;
    MP_UI_paintGrid(buffer, width, height, pitch, 5);
    const float* p = points;
    for (int x = 0; x < width; ++x)
    {
        // MP_cubicSpline takes the six x values first and then the six y values, so the
        // interleaved pairs are pulled apart here.
        const float v = MP_cubicSpline(0, static_cast<float>(x) / static_cast<float>(width), p[0], p[2], p[4],
                                       p[6], p[8], p[10], p[1], p[3], p[5], p[7], p[9], p[11]);
        int c[3];
        // The line colour shows where the curve leaves 0..1: bluish below, reddish above and
        // neutral grey between.
        if (v < 0.0f)
        {
            c[0] = 16000;
            c[1] = 16000;
            c[2] = 52000;
        }
        else if (v > 1.0f)
        {
            c[0] = 52000;
            c[1] = 22000;
            c[2] = 16000;
        }
        else
        {
            c[0] = c[1] = c[2] = 52000;
        }
        // For channels 1 to 3 the other two components are halved, so an in-range curve of channel
        // 1 is drawn as 52000, 26000, 26000. Any other channel number keeps the colour as chosen
        // above.
        if (curveChannel >= 1 && curveChannel <= 3)
            for (int k = 0; k < 3; ++k)
                if (k != curveChannel - 1)
                    c[k] /= 2;
        // The vertical axis is flipped: v = 1 gives row 0, and v = 0 gives height, which the clamp
        // pulls back to the last row. A curve beyond 0..1 therefore runs along the border instead
        // of vanishing.
        const int yc = std::max(0, std::min(height - 1, height - static_cast<int>(v * static_cast<float>(height))));
        for (int dy = -1; dy <= 1; ++dy)
        {
            // Each of the three rows is clamped on its own, so at the border two of them fall on
            // the same row and nothing is written outside.
            const int y = std::max(0, std::min(height - 1, yc + dy));
            uint16_t* px = PixelAt(buffer, x, y, pitch);
            for (int k = 0; k < 3; ++k)
                px[k] = static_cast<uint16_t>(c[k]);
        }
    }
    // Half opacity keeps the curve visible through the markers. A point at y = 0 gives row height,
    // which the marker painter moves inside.
    for (int i = 0; i < 6; ++i)
        MP_paintPointOpacity(static_cast<int>(static_cast<float>(width) * p[2 * i]),
                             height - static_cast<int>(static_cast<float>(height) * p[2 * i + 1]), width, height,
                             pitch, 4, 0.5f, buffer);
    return 0;
}

// Maps a position in the unit square to a colour disc: the angle gives the hue, the distance from
// the centre gives the saturation, and the value is 1 minus that distance. Colours thus run from
// white in the centre to black at the rim, and everything outside the disc stays black. Each
// output pointer may be null.
void MP_UI_PostoRGB(float* red, float* green, float* blue, float x, float y)
{
    const float dx = 2.0f * (x - 0.5f);
    const float dy = 2.0f * (y - 0.5f);
    const float r = std::sqrt(dx * dx + dy * dy);
    float c[3] = {0.0f, 0.0f, 0.0f};
    // The centre has no angle; white is what saturation 0 and value 1 give for every hue.
    if (r == 0.0f)
    {
        c[0] = c[1] = c[2] = 1.0f;
    }
    else if (r <= 1.0f)
    {
        // The added 90 degrees puts red at the smallest y, which is the top row in the pictures
        // painted from this function.
        float hue = std::atan2(dy, dx) * (180.0f / kPi) + 90.0f;
        while (hue < 0.0f)
            hue += 360.0f;
        // Adding 360 to a tiny negative hue can round to exactly 360, which is brought back to 0
        // here.
        while (hue >= 360.0f)
            hue -= 360.0f;
        const float s = r;
        const float v = 1.0f - r;
        // Standard HSV to RGB by 60-degree sectors. Position (0.75, 0.5) has distance 0.5 and hue
        // 90, so the sector is 1 and f is 0.5; with s = v = 0.5 this gives p = 0.25 and q = 0.375,
        // and the colour is (0.375, 0.5, 0.25).
        const float h60 = hue / 60.0f;
        const float sector = std::floor(h60);
        const float f = h60 - sector;
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        switch (static_cast<int>(sector) % 6)
        {
        case 0: c[0] = v; c[1] = t; c[2] = p; break;
        case 1: c[0] = q; c[1] = v; c[2] = p; break;
        case 2: c[0] = p; c[1] = v; c[2] = t; break;
        case 3: c[0] = p; c[1] = q; c[2] = v; break;
        case 4: c[0] = t; c[1] = p; c[2] = v; break;
        default: c[0] = v; c[1] = p; c[2] = q; break;
        }
    }
    if (red)
        *red = c[0];
    if (green)
        *green = c[1];
    if (blue)
        *blue = c[2];
}

// Inverts MP_UI_PostoRGB by search on a 256 by 256 grid, taking the position with the least
// squared colour distance. The results are multiples of 1/256, so the largest is 255/256.
void MP_UI_RGBtoPos(float* x, float* y, float red, float green, float blue)
{
    int bestX = 128, bestY = 128;
    float best = 1e8f;
    auto visit = [&](int ix, int iy) {
        float r, g, b;
        MP_UI_PostoRGB(&r, &g, &b, static_cast<float>(ix) / 256.0f, static_cast<float>(iy) / 256.0f);
        const float d = (r - red) * (r - red) + (g - green) * (g - green) + (b - blue) * (b - blue);
        // With a strict comparison the first of several equal matches wins: black matches at the
        // corner (0, 0) already, and no later position replaces it.
        if (d < best)
        {
            best = d;
            bestX = ix;
            bestY = iy;
        }
    };
    // The coarse pass tries every fourth position, 4096 in all; the second pass then tries each
    // position within 4 steps of the best one.
    for (int iy = 0; iy < 256; iy += 4)
        for (int ix = 0; ix < 256; ix += 4)
            visit(ix, iy);
    // The centre is copied because visit changes bestX and bestY during the second pass, which
    // would shift the loop limits.
    const int cx = bestX, cy = bestY;
    for (int iy = std::max(0, cy - 4); iy <= std::min(255, cy + 4); ++iy)
        for (int ix = std::max(0, cx - 4); ix <= std::min(255, cx + 4); ++ix)
            visit(ix, iy);
    if (x)
        *x = static_cast<float>(bestX) / 256.0f;
    if (y)
        *y = static_cast<float>(bestY) / 256.0f;
}

// The picture must have room for 80 by 80 pixels of three channels, 19200 values, stored without
// row padding.
void MP_UI_CalcColorCirclePicture(uint16_t* picture)
{
    if (!picture)
        return;
    for (int r = 0; r < 80; ++r)
        for (int c = 0; c < 80; ++c)
        {
            float rgb[3];
            MP_UI_PostoRGB(&rgb[0], &rgb[1], &rgb[2], static_cast<float>(c) / 80.0f, static_cast<float>(r) / 80.0f);
            uint16_t* p = picture + (r * 80 + c) * 3;
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<uint16_t>(static_cast<int>(65535.0f * rgb[k]));
        }
}

// Each axis is scaled by its own size, so the disc fills the box and becomes an ellipse when width
// and height differ.
int MP_UI_argb_paintColorCircle(uint32_t* buffer, int width, int height, int pitch)
{
    if (!buffer)
        return -2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            float r, g, b;
            MP_UI_PostoRGB(&r, &g, &b, static_cast<float>(x) / static_cast<float>(width),
                           static_cast<float>(y) / static_cast<float>(height));
            buffer[static_cast<int64_t>(y) * pitch + x] = ArgbFromFloat(r, g, b);
        }
    return 0;
}

int MP_UI_argb_paintColorCircleGreyscale(uint32_t* buffer, int width, int height, int pitch, float weightRed,
                                         float weightGreen, float weightBlue)
{
    if (!buffer)
        return -2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            float r, g, b;
            MP_UI_PostoRGB(&r, &g, &b, static_cast<float>(x) / static_cast<float>(width),
                           static_cast<float>(y) / static_cast<float>(height));
            // The weights must not be negative and should add up to at most 1, since v goes into
            // Argb unmasked and has to stay within 0..255.
            const int v = static_cast<int>((weightRed * r + weightGreen * g + weightBlue * b) * 255.0f);
            buffer[static_cast<int64_t>(y) * pitch + x] = Argb(v, v, v);
        }
    return 0;
}

// Evaluates a fitted curve per channel on a 0..255 scale, clamps it, scales it to 0..1 and squares
// it. At 6500 all three channels come out near 1, close to white; at 2000 the result is about (1,
// 0.29, 0.01), a deep orange. Kelvin must be above 0 for the logarithm and the power; each output
// may be null.
void MP_UI_GetRGBFromTemperatur(float* red, float* green, float* blue, float kelvin)
{
    const float p = static_cast<float>(std::pow(static_cast<double>(kelvin), -1.5));
    const float l = std::log(kelvin);
    const float c[3] = {
        kelvin >= 800.0f ? p * 5.61e7f + 148.0f : l * 36.09f - 2204.0f,
        kelvin > 6500.0f ? p * 3.52e7f + 184.0f : l * 100.04f - 623.6f,
        l * 194.18f - 1448.6f,
    };
    float* out[3] = {red, green, blue};
    for (int k = 0; k < 3; ++k)
    {
        if (!out[k])
            continue;
        const float v = MP_clamp(c[k], 0.0f, 255.0f) / 255.0f;
        *out[k] = v * v;
    }
}

float MP_UI_paintColorTemperatur(uint32_t* buffer, int width, int height, int pitch, float kelvinLeft,
                                 float kelvinRight, float marker)
{
    // The temperature under the marker is worked out first, so the caller gets it even when there
    // is nothing to paint.
    const float result = kelvinLeft + marker * (kelvinRight - kelvinLeft);
    if (!buffer || width < 1 || height < 1)
        return result;
    // The upper limit keeps a marker of 1.0 visible: with width 100 it falls on column 99 instead
    // of 100.
    const int m = std::min(width - 1, static_cast<int>(static_cast<float>(width) * marker));
    for (int x = 0; x < width; ++x)
    {
        const float k = kelvinLeft + static_cast<float>(x) / static_cast<float>(width) * (kelvinRight - kelvinLeft);
        float c[3];
        MP_UI_GetRGBFromTemperatur(&c[0], &c[1], &c[2], k);
        for (int i = 0; i < 3; ++i)
        {
            // The marker column is inverted, the two columns to its left are pulled towards 0.7
            // and the two to its right towards 0.3, so it stands out on any colour. All three
            // formulas keep components in 0..1, as ArgbFromFloat needs.
            if (x == m)
                c[i] = 1.0f - c[i];
            else if (x == m - 1 || x == m - 2)
                c[i] = (0.7f + c[i]) * 0.5f;
            else if (x == m + 1 || x == m + 2)
                c[i] = (0.3f + c[i]) * 0.5f;
        }
        // The colour depends on the column alone, so it is computed once and copied down all rows.
        const uint32_t px = ArgbFromFloat(c[0], c[1], c[2]);
        for (int y = 0; y < height; ++y)
            buffer[static_cast<int64_t>(y) * pitch + x] = px;
    }
    return result;
}

namespace
{
// Seven nodes bound six intervals across the width. The last node equals the first, so the left
// and right edges meet in the same colour, and index k + 1 is valid for the last interval.
const int kStyleRed[7] = {100, 100, 54, 54, 54, 100, 100};
const int kStyleGreen[7] = {54, 100, 100, 100, 54, 54, 54};
const int kStyleBlue[7] = {54, 54, 54, 100, 100, 100, 54};

// Gives the field colour at a pixel, shared by the painter and the reverse search so that both
// agree. With width 60, x = 5 lies halfway between the first two nodes, giving 100, 77, 54 over
// 256 in the top row; further down, the colour fades towards a grey of 0.4.
void StyleFieldColour(int x, int y, int width, int height, int bright, float* c)
{
    const float u = static_cast<float>(x) / static_cast<float>(width) * 6.0f;
    const int k = std::min(5, static_cast<int>(u));
    const float f = u - static_cast<float>(k);
    const float fy = static_cast<float>(y) / static_cast<float>(height);
    const int* tables[3] = {kStyleRed, kStyleGreen, kStyleBlue};
    for (int i = 0; i < 3; ++i)
    {
        const float t = static_cast<float>(tables[i][k]) * (1.0f - f) + static_cast<float>(tables[i][k + 1]) * f;
        c[i] = t / 256.0f * (1.0f - fy) + 0.4f * fy;
        // Components are at most 0.4 before this factor, so the bright field peaks at 0.76 and
        // needs no clamp.
        if (bright)
            c[i] *= 1.9f;
    }
}
} // namespace

int MP_UI_paintStyleColorSelect(uint32_t* buffer, int width, int height, int pitch, int bright, float markerX,
                                float markerY)
{
    // Returned when nothing is painted or the marker lies outside the field. A marker coordinate
    // of exactly 1.0 maps to width or height and so counts as outside.
    const int none = 0x5F5F5F;
    if (!buffer || width < 1 || height < 1)
        return none;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            float c[3];
            StyleFieldColour(x, y, width, height, bright, c);
            buffer[static_cast<int64_t>(y) * pitch + x] = ArgbFromFloat(c[0], c[1], c[2]);
        }
    const int mx = static_cast<int>(markerX * static_cast<float>(width));
    const int my = static_cast<int>(markerY * static_cast<float>(height));
    if (!Inside(mx, my, width, height))
        return none;
    // The colour has to be read before the marker is drawn, because the marker covers this very
    // pixel. The mask drops the alpha byte.
    const int result = static_cast<int>(buffer[static_cast<int64_t>(my) * pitch + mx] & 0xFFFFFFu);
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
        {
            const int x = mx + dx, y = my + dy;
            if (!Inside(x, y, width, height))
                continue;
            const bool outline = dx == -3 || dx == 3 || dy == -3 || dy == 3;
            buffer[static_cast<int64_t>(y) * pitch + x] = outline ? 0xFF191919u : 0xFFE5E5E5u;
        }
    return result;
}

// Finds the field position closest to a 0xRRGGBB colour by recomputing every pixel, so the cost
// grows with width times height. Pass the size and bright flag used for painting, or the position
// will not match the picture. Either output may be null.
void MP_UI_getStyleColorSelectPos(int width, int height, int color, int bright, float* x, float* y)
{
    const float want[3] = {static_cast<float>((color >> 16) & 0xFF) / 256.0f,
                           static_cast<float>((color >> 8) & 0xFF) / 256.0f,
                           static_cast<float>(color & 0xFF) / 256.0f};
    // Three component differences, each below 1, cannot reach 100, so the first pixel is always
    // accepted; only an empty size leaves the position at 0.5, 0.5.
    float best = 100.0f;
    float bx = 0.5f, by = 0.5f;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
        {
            float c[3];
            StyleFieldColour(px, py, width, height, bright, c);
            const float d = std::fabs(c[0] - want[0]) + std::fabs(c[1] - want[1]) + std::fabs(c[2] - want[2]);
            if (d < best)
            {
                best = d;
                bx = static_cast<float>(px) / static_cast<float>(width);
                by = static_cast<float>(py) / static_cast<float>(height);
            }
        }
    if (x)
        *x = bx;
    if (y)
        *y = by;
}

namespace
{
// Calls set(x, y, grey) for the exponent curve's filled area; grey in 0..1.
template <typename Set>
void ExponentCurve(int width, int height, float exponent, Set set)
{
    for (int x = 0; x < width; ++x)
    {
        const float fx = static_cast<float>(x) / static_cast<float>(width);
        // Everything from the curve down to the bottom is filled. With a 100 by 100 box and
        // exponent 2, column 50 gives 0.25 and top = 75, so rows 75 to 99 get grey 0.5. The max
        // with 0 below covers powers above 1.
        const int top = static_cast<int>((1.0f - std::pow(fx, exponent)) * static_cast<float>(height));
        for (int y = std::max(0, top); y < height; ++y)
            set(x, y, fx);
    }
}

// Fills each row symmetrically about the middle column, with a half-width that follows from the
// distance to the middle row. Exponent 1 gives an ellipse and exponent 2 a diamond. The height
// must be at least 1, since half is a divisor, and the exponent must be positive.
template <typename Set>
void SuperquadricShape(int width, int height, float exponent, Set set)
{
    const float half = static_cast<float>(height) / 2.0f;
    for (int y = 0; y < height; ++y)
    {
        const float a = std::fabs(static_cast<float>(y) - half) / half;
        const float inner = static_cast<float>(std::pow(static_cast<double>(a), 2.0 / static_cast<double>(exponent)));
        // The distance a never exceeds 1, so the base of this power is not negative. With exponent
        // 1 and width 100, the middle row has a = 0 and a half-width of 50, while row 0 has a = 1
        // and stays empty.
        const float c = 0.5f * static_cast<float>(width) * std::pow(1.0f - inner, exponent / 2.0f);
        const int ic = static_cast<int>(c);
        for (int x = std::max(0, width / 2 - ic); x < std::min(width, width / 2 + ic); ++x)
            set(x, y);
    }
}
} // namespace

int MP_UI_argb_paintOptimizeLatitudeExponent(uint32_t* buffer, int width, int height, int pitch, float exponent)
{
    if (!buffer)
        return -2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            buffer[static_cast<int64_t>(y) * pitch + x] = 0xFF2E2E2Eu;
    ExponentCurve(width, height, exponent, [&](int x, int y, float g) {
        const int v = static_cast<int>(g * 255.0f);
        buffer[static_cast<int64_t>(y) * pitch + x] = Argb(v, v, v);
    });
    return 0;
}

int MP_UI_paintOptimizeLatitudeExponent(uint16_t* buffer, int width, int height, int pitch, float exponent)
{
    if (!buffer)
        return -2;
    // Unlike the ARGB variant, no background is painted, so pixels above the curve keep what the
    // buffer held.
    ExponentCurve(width, height, exponent, [&](int x, int y, float g) {
        uint16_t* p = PixelAt(buffer, x, y, pitch);
        p[0] = p[1] = p[2] = static_cast<uint16_t>(static_cast<int>(g * 65535.0f));
    });
    return 0;
}

int MP_UI_argb_paintSuperquadricKernel(uint32_t* buffer, int width, int height, int pitch, float exponent)
{
    if (!buffer)
        return -2;
    if (width < 1 || height < 1)
        return 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            buffer[static_cast<int64_t>(y) * pitch + x] = 0xFF2E2E2Eu;
    SuperquadricShape(width, height, exponent,
                      [&](int x, int y) { buffer[static_cast<int64_t>(y) * pitch + x] = 0xFFFFFFFFu; });
    // The two centre lines keep the axes visible even where the shape is very thin. The size check
    // above guarantees that the middle column and row exist.
    for (int y = 0; y < height; ++y)
        buffer[static_cast<int64_t>(y) * pitch + width / 2] = 0xFFFFFFFFu;
    for (int x = 0; x <= width - 2; ++x)
        buffer[static_cast<int64_t>(height / 2) * pitch + x] = 0xFFFFFFFFu;
    return 0;
}

int MP_UI_paintSuperquadricKernel(uint16_t* buffer, int width, int height, int pitch, float exponent)
{
    if (!buffer)
        return -2;
    if (width < 1 || height < 1)
        return 0;
    // Only the shape is written here; the background fill and the centre lines belong to the ARGB
    // variant alone.
    SuperquadricShape(width, height, exponent, [&](int x, int y) {
        uint16_t* p = PixelAt(buffer, x, y, pitch);
        p[0] = p[1] = p[2] = 0xFFFF;
    });
    return 0;
}

namespace
{
void CrossAndMarker(uint16_t* work, int w, int h, float x, float y)
{
    // The arms reach 8 pixels from the centre and the marker covers 4, so about 4 pixels show on
    // each side. The marker comes last, or the arms would cut through its dark rim.
    MP_lineToBuffer(work, w, h, 0xFFFF, 0xFFFF, 0xFFFF, x, y - 8.0f, x, y + 8.0f);
    MP_lineToBuffer(work, w, h, 0xFFFF, 0xFFFF, 0xFFFF, x - 8.0f, y, x + 8.0f, y);
    MP_paintPoint(static_cast<int>(x), static_cast<int>(y), w, h, w, 4, work);
}
} // namespace

// Draws everything into a 16-bit work picture and converts it to ARGB at the end. The mode flags
// are independent and are handled in a fixed order, so a later mode draws over an earlier one. The
// destination is written without row padding, boxWidth pixels per row. Returns -2 for a null dst
// or values, an empty box or a failed work buffer; src may be null.
int MP_UI_positionBox(int srcWidth, int srcHeight, const uint16_t* src, int boxWidth, int boxHeight,
                      uint32_t* dst, const float* values, int bgRed, int bgGreen, int bgBlue, int fillBackground,
                      int drawImage, int pointMode, int lineMode, int triangleMode, int curveMode, int colorMode,
                      int pointStyle, int curveChannel, int showDiagonal)
{
    if (!dst || !values || boxWidth < 1 || boxHeight < 1)
        return -2;
    // The scratch buffer and the shared table belong to one engine operation at a time.
    MP::EngineLock lock;

    // An 8-bit colour for the ramp of the curve mode; multiplying by a 16-bit level and shifting
    // right by 8 brings it to 16 bits.
    int curveColour[3];
    switch (curveChannel)
    {
    case 1: curveColour[0] = 255; curveColour[1] = 96; curveColour[2] = 64; break;
    case 2: curveColour[0] = 96; curveColour[1] = 255; curveColour[2] = 96; break;
    case 3: curveColour[0] = 96; curveColour[1] = 96; curveColour[2] = 255; break;
    default: curveColour[0] = curveColour[1] = curveColour[2] = 255; break;
    }
    float wr, wg, wb;
    MP_UI_GetLuminanzConvRGB(&wr, &wg, &wb);

    const int w = boxWidth, h = boxHeight;
    const int64_t pixels = static_cast<int64_t>(w) * h;
    // Six bytes per pixel hold three 16-bit channels. The clearing below makes black the starting
    // picture when neither background nor image is drawn.
    uint16_t* work = static_cast<uint16_t*>(MP_UpdateBuffer(static_cast<uint64_t>(pixels) * 6u));
    if (!work)
        return -2;
    std::memset(work, 0, static_cast<size_t>(pixels) * 6u);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);

    if (fillBackground)
        for (int64_t i = 0; i < pixels; ++i)
        {
            work[i * 3] = static_cast<uint16_t>(bgRed);
            work[i * 3 + 1] = static_cast<uint16_t>(bgGreen);
            work[i * 3 + 2] = static_cast<uint16_t>(bgBlue);
        }
    if (drawImage && src && srcWidth > 0 && srcHeight > 0)
        MP_UI_zoomPreviewPicture(src, work, fw, fh, fw, static_cast<float>(srcWidth), static_cast<float>(srcHeight),
                                 0.0f, 0.0f, static_cast<float>(srcWidth), static_cast<float>(srcHeight));

    // The first six values are read as three x, y pairs whatever the mode, so the array needs at
    // least six entries; the curve mode reads twelve. In the colour mode, entries 2 to 4 are a
    // colour instead.
    const float px[3] = {fw * values[0], fw * values[2], fw * values[4]};
    const float py[3] = {fh * values[1], fh * values[3], fh * values[5]};

    if (pointMode)
    {
        MP_UI_paintGrid(work, w, h, w, 4);
        const float x = px[0], y = py[0];
        switch (pointStyle)
        {
        case 0:
            CrossAndMarker(work, w, h, x, y);
            break;
        case 1:
            // The 64 black rays, 5.6 degrees apart, merge into a dark disc of radius 9, and 16
            // yellow rays are then laid over it. Truncating the offsets puts the outer ends a
            // whole number of pixels from the centre.
            for (int k = 0; k < 64; ++k)
            {
                const float a = static_cast<float>(k) * kPi / 32.0f;
                MP_lineToBuffer(work, w, h, 0, 0, 0, x + static_cast<float>(static_cast<int>(9.0f * std::sin(a))),
                                y + static_cast<float>(static_cast<int>(9.0f * std::cos(a))), x, y);
            }
            for (int k = 0; k < 16; ++k)
            {
                const float a = static_cast<float>(k) * kPi / 8.0f;
                MP_lineToBuffer(work, w, h, 0xFFFF, 0xFFFF, 0,
                                x + static_cast<float>(static_cast<int>(9.0f * std::sin(a))),
                                y + static_cast<float>(static_cast<int>(9.0f * std::cos(a))), x, y);
            }
            break;
        case 2:
            // This picture goes over the grid, so the cross has to be drawn after it.
            MP_UI_zoomPreviewPicture(MP_pic_mandelbrot, work, fw, fh, fw, 250.0f, 250.0f, 0.0f, 0.0f, 250.0f, 250.0f);
            CrossAndMarker(work, w, h, x, y);
            break;
        case 3:
            MP_lineToBuffer3x3(work, w, h, kGuide, kGuide, kGuide, 0.0f, y, fw, y);
            CrossAndMarker(work, w, h, x, y);
            break;
        default:
            break;
        }
    }

    if (lineMode)
    {
        MP_UI_paintGrid(work, w, h, w, 4);
        const float dx = px[1] - px[0], dy = py[1] - py[0];
        // Dividing by the length lets the line be extended 1000 pixels past both points. Points
        // (10, 20) and (40, 60) have length 50, so it runs from (-590, -780) to (640, 860); the
        // pixel painter clips what lies outside.
        const float len = std::sqrt(dx * dx + dy * dy);
        // Two equal points give no direction: only their markers are drawn.
        if (len > 0.0f)
            MP_lineToBuffer3x3(work, w, h, kGuide, kGuide, kGuide, px[0] - dx * 1000.0f / len,
                               py[0] - dy * 1000.0f / len, px[1] + dx * 1000.0f / len, py[1] + dy * 1000.0f / len);
        MP_paintPoint(static_cast<int>(px[0]), static_cast<int>(py[0]), w, h, w, 4, work);
        MP_paintPoint(static_cast<int>(px[1]), static_cast<int>(py[1]), w, h, w, 4, work);
    }

    if (triangleMode)
    {
        // All three sides are drawn before the points so that no side crosses a marker.
        for (int k = 0; k < 3; ++k)
        {
            const int n = (k + 1) % 3;
            MP_lineToBuffer(work, w, h, kGuide, kGuide, kGuide, px[k], py[k], px[n], py[n]);
        }
        for (int k = 0; k < 3; ++k)
            MP_paintPoint(static_cast<int>(px[k]), static_cast<int>(py[k]), w, h, w, 4, work);
    }

    if (curveMode)
    {
        const float* p = values;
        // Samples the curve at 256 levels; the loop over the pixels looks it up by the high byte
        // of the luminance.
        for (int i = 0; i < 256; ++i)
            MP_temp_table[i] = MP_cubicSpline(1, static_cast<float>(i) / 255.0f, p[0], p[2], p[4], p[6], p[8],
                                              p[10], p[1], p[3], p[5], p[7], p[9], p[11]);
        // Weights in 14-bit fixed point: with weights adding up to about 1, the sum peaks near
        // 65535 * 16384, which still fits in 32 bits.
        const int32_t w14r = static_cast<int32_t>(wr * 16384.0f);
        const int32_t w14g = static_cast<int32_t>(wg * 16384.0f);
        const int32_t w14b = static_cast<int32_t>(wb * 16384.0f);
        // Turns the whole picture grey, so this must come before the coloured ramp, the diagonal
        // and the curve are drawn.
        for (int64_t i = 0; i < pixels; ++i)
        {
            uint16_t* q = work + i * 3;
            int32_t l = (q[0] * w14r + q[1] * w14g + q[2] * w14b) >> 14;
            l = std::max(0, std::min(65535, l));
            // Mixes a tenth of the original luminance with nine tenths of the curve result, at
            // half scale. Full luminance with a table value of 1 gives 32767, which stays darker
            // than the curve line drawn over it.
            const uint16_t v = static_cast<uint16_t>(static_cast<int>(
                (static_cast<float>(l) / 65535.0f * 0.1f + MP_temp_table[l >> 8] * 0.9f) * 32767.0f));
            q[0] = q[1] = q[2] = v;
        }
        // The ramp takes the bottom 12 rows, or the whole box if that is lower.
        const int rampTop = std::max(0, h - 12);
        for (int y = rampTop; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const int u = static_cast<int>(static_cast<float>(x) / fw * 65535.0f);
                bool tick = y == rampTop;
                // Ten ticks split the width into eleven parts: a box 110 wide has them at columns
                // 10, 20 and so on up to 100.
                for (int k = 1; k <= 10 && !tick; ++k)
                    tick = x == static_cast<int>(static_cast<float>(k) * fw / 11.0f);
                uint16_t* q = PixelAt(work, x, y, w);
                // Ticks run against the ramp, from 38911 at the dark left end down to about 6144
                // at the bright right end, so they stay visible along its whole length.
                for (int c = 0; c < 3; ++c)
                    q[c] = static_cast<uint16_t>(tick ? (77823 - u) >> 1 : (curveColour[c] * u) >> 8);
            }
        if (showDiagonal)
            MP_lineToBufferOpacity(work, w, h, 0xFFFF, 0xFFFF, 0xFFFF, 0.0f, fh, fw, 0.0f, 0.4f);
        // Comes last in this mode so that the curve and its points lie over the diagonal and the
        // ramp; it also adds its own grid of 5 divisions.
        MP_UI_paintGradationsSpline(work, w, h, w, values, curveChannel);
    }

    if (colorMode)
    {
        MP_UI_zoomPreviewPicture(MP_pic_colorcicle, work, fw, fh, fw, 80.0f, 80.0f, 0.0f, 0.0f, 80.0f, 80.0f);
        int picked[3];
        // Clamping keeps the picked colour within 16 bits before it is painted.
        for (int k = 0; k < 3; ++k)
            picked[k] = static_cast<int>(65535.0f * MP_clamp(values[2 + k], 0.0f, 1.0f));
        const int cornerX[4] = {0, w - 1, 0, w - 1};
        const int cornerY[4] = {0, 0, h - 1, h - 1};
        // Paints a diamond of radius 30 around each corner; MP_paintPixel clips it to the quarter
        // inside the box, which leaves a triangle with sides of 31 pixels in the picked colour.
        for (int k = 0; k < 4; ++k)
            for (int dy = -30; dy <= 30; ++dy)
                for (int dx = -30 + std::abs(dy); dx <= 30 - std::abs(dy); ++dx)
                    MP_paintPixel(cornerX[k] + dx, cornerY[k] + dy, w, h, w, work, picked[0], picked[1], picked[2]);
        CrossAndMarker(work, w, h, px[0], py[0]);
    }

    // Keeps the high byte of each channel and sets full alpha, so 65535 becomes 255 and the guide
    // grey 52000 becomes 203.
    for (int64_t i = 0; i < pixels; ++i)
    {
        const uint16_t* q = work + i * 3;
        dst[i] = Argb(q[0] >> 8, q[1] >> 8, q[2] >> 8);
    }
    return 0;
}
