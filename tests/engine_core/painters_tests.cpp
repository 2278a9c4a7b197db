// Widget painters and their primitives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "MP_calc.h"
#include "kernels/MP_kernelhelpers.h"
#include "views/MP_painters.h"

namespace
{
// Runs the painters on small buffers and compares chosen pixels with values worked out beforehand
// or by repeating the formula in the test. 16-bit pictures are held in Rgb16 and compared through
// its is(), while 32-bit pictures are plain vectors compared with words packed by Argb. Buffers
// start from a known fill, so a pixel a painter should leave alone still shows that fill. Several
// tests call a painter repeatedly on one buffer and count on it repainting what was there. Two
// tests also touch global pictures or weights.
struct Rgb16
{
    int w, h;
    // Three interleaved values per pixel, rows without padding, so the pitch handed to a painter
    // is w itself.
    std::vector<uint16_t> px;
    Rgb16(int width, int height, uint16_t v = 0) : w(width), h(height), px(static_cast<size_t>(width) * height * 3, v) {}
    // There is no range check: x = w would read the first pixel of the next row. The cast comes
    // first so the index is computed in size_t.
    const uint16_t* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 3]; }
    uint16_t* data() { return px.data(); }
    bool is(int x, int y, int r, int g, int b) const
    {
        const uint16_t* p = at(x, y);
        return p[0] == r && p[1] == g && p[2] == b;
    }
};

// Packs an opaque pixel, so Argb(10, 20, 30) is 0xFF0A141E. Arguments must lie in 0..255, as a
// larger one would spill into the neighbouring channel.
uint32_t Argb(int r, int g, int b)
{
    return 0xFF000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}
} // namespace

TEST(PaintersColourCircle, PositionToColour)
{
    // The last three rows lie half a radius from the centre, which halves both value and
    // saturation: the largest channel is 0.5 and the smallest 0.5 * (1 - 0.5) = 0.25. At hue 90
    // red stands midway between them, at 0.375.
    struct Case
    {
        float x, y, r, g, b;
    } cases[] = {
        {0.5f, 0.5f, 1.0f, 1.0f, 1.0f},      // centre: white
        {1.0f, 0.5f, 0.0f, 0.0f, 0.0f},      // on the rim: value 0
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},      // outside the circle
        {0.5f, 0.25f, 0.5f, 0.25f, 0.25f},   // straight up: hue 0, red
        {0.5f, 0.75f, 0.25f, 0.5f, 0.5f},    // straight down: hue 180, cyan
        {0.75f, 0.5f, 0.375f, 0.5f, 0.25f},  // right: hue 90
    };
    for (const Case& c : cases)
    {
        // -1 is no valid channel value, so an output left unwritten fails the comparison.
        float r = -1, g = -1, b = -1;
        MP_UI_PostoRGB(&r, &g, &b, c.x, c.y);
        EXPECT_NEAR(r, c.r, 1e-6f) << c.x << "," << c.y;
        EXPECT_NEAR(g, c.g, 1e-6f) << c.x << "," << c.y;
        EXPECT_NEAR(b, c.b, 1e-6f) << c.x << "," << c.y;
    }
    // Null outputs have to be accepted; there is nothing to compare, the call just has to return.
    MP_UI_PostoRGB(nullptr, nullptr, nullptr, 0.3f, 0.3f);
}

TEST(PaintersColourCircle, ColourToPositionKeepsTheFirstStrictlyBetterPosition)
{
    float x = -1, y = -1;
    MP_UI_RGBtoPos(&x, &y, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.5f);
    MP_UI_RGBtoPos(&x, &y, 0.0f, 0.0f, 0.0f); // every corner is black: the first one wins
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    // A position off the coarse 4-step grid is found by the fine search.
    float r, g, b;
    // 130 and 66 both leave a remainder of 2 when divided by 4, so neither coordinate is on the
    // coarse grid. Fractions of 256 are exact in a float, which is why the results can be compared
    // with EXPECT_EQ.
    MP_UI_PostoRGB(&r, &g, &b, 130.0f / 256.0f, 66.0f / 256.0f);
    MP_UI_RGBtoPos(&x, &y, r, g, b);
    EXPECT_EQ(x, 130.0f / 256.0f);
    EXPECT_EQ(y, 66.0f / 256.0f);
}

TEST(PaintersColourCircle, Pictures)
{
    // The engine start fills its 80 x 80 picture; the same function fills any buffer.
    std::fill(MP_pic_colorcicle, MP_pic_colorcicle + 80 * 80 * 3, 7);
    float wr, wg, wb;
    // The weights are global. They are read before MP_UI_Init and set again after it, so the tests
    // that follow work with the same weights; the thread count is passed back in for the same
    // reason.
    MP_UI_GetLuminanzConvRGB(&wr, &wg, &wb);
    const int threads = MP_UI_GetIdealThreadCount();
    MP_UI_Init("", threads);
    MP_UI_SetLuminanzConvRGB(wr, wg, wb);
    std::vector<uint16_t> pic(MP_pic_colorcicle, MP_pic_colorcicle + 80 * 80 * 3);
    std::vector<uint16_t> direct(80 * 80 * 3, 7);
    MP_UI_CalcColorCirclePicture(direct.data());
    EXPECT_EQ(pic, direct);
    auto at = [&](int x, int y) { return &pic[(y * 80 + x) * 3]; };
    // 40 / 80 is exactly 0.5, the centre of the circle.
    EXPECT_EQ(at(40, 40)[0], 65535);
    EXPECT_EQ(at(40, 40)[1], 65535);
    EXPECT_EQ(at(40, 40)[2], 65535);
    EXPECT_EQ(at(0, 0)[0] + at(0, 0)[1] + at(0, 0)[2], 0);
    float r, g, b;
    MP_UI_PostoRGB(&r, &g, &b, 40.0f / 80.0f, 20.0f / 80.0f);
    // Channels are truncated, not rounded: this point has red 0.5 and green 0.25, giving 32767 and
    // 16383.
    EXPECT_EQ(at(40, 20)[0], static_cast<int>(65535.0f * r));
    EXPECT_EQ(at(40, 20)[1], static_cast<int>(65535.0f * g));

    // The pitch is two words wider than the picture, so columns 10 and 11 of a row are padding
    // that has to keep its 0.
    const int w = 10, h = 10, pitch = 12;
    std::vector<uint32_t> argb(pitch * h, 0u);
    EXPECT_EQ(MP_UI_argb_paintColorCircle(argb.data(), w, h, pitch), 0);
    EXPECT_EQ(argb[5 * pitch + 5], 0xFFFFFFFFu);
    EXPECT_EQ(argb[0], 0xFF000000u);
    EXPECT_EQ(argb[5 * pitch + 10], 0u); // beyond the width
    MP_UI_PostoRGB(&r, &g, &b, 5.0f / 10.0f, 2.0f / 10.0f);
    EXPECT_EQ(argb[2 * pitch + 5], Argb(static_cast<int>(255.0f * r), static_cast<int>(255.0f * g),
                                          static_cast<int>(255.0f * b)));
    // The greyscale version paints over the same buffer. r, g and b still belong to pixel (5, 2),
    // so its grey can be formed from them with the weights passed here.
    EXPECT_EQ(MP_UI_argb_paintColorCircleGreyscale(argb.data(), w, h, pitch, 0.5f, 0.25f, 0.25f), 0);
    const int grey = static_cast<int>((0.5f * r + 0.25f * g + 0.25f * b) * 255.0f);
    EXPECT_EQ(argb[2 * pitch + 5], Argb(grey, grey, grey));
    // A null buffer is reported with -2, as opposed to 0 for success.
    EXPECT_EQ(MP_UI_argb_paintColorCircle(nullptr, w, h, pitch), -2);
    EXPECT_EQ(MP_UI_argb_paintColorCircleGreyscale(nullptr, w, h, pitch, 1, 0, 0), -2);
}

TEST(PaintersTemperature, KelvinToColour)
{
    struct Case
    {
        float k, r, g, b;
    } cases[] = {{6500.0f, 1.0f, 0.998f, 1.0f}, {1000.0f, 1.0f, 0.07f, 0.0f}, {10000.0f, 0.64f, 0.74f, 1.0f}};
    for (const Case& c : cases)
    {
        float r, g, b;
        MP_UI_GetRGBFromTemperatur(&r, &g, &b, c.k);
        EXPECT_NEAR(r, c.r, 0.01f) << c.k;
        EXPECT_NEAR(g, c.g, 0.01f) << c.k;
        EXPECT_NEAR(b, c.b, 0.01f) << c.k;
    }
    // Below 800 K red follows the logarithm.
    float r;
    // Null outputs are skipped, so a caller can ask for red alone. ln 700 is about 6.551, times
    // 36.09 gives about 236.4, and less 2204 the result is negative, so the expected red is 0.
    MP_UI_GetRGBFromTemperatur(&r, nullptr, nullptr, 700.0f);
    const float red = (std::log(700.0f) * 36.09f - 2204.0f);
    EXPECT_EQ(r, red < 0 ? 0.0f : 1.0f);
}

TEST(PaintersTemperature, RampAndMarkerStayInsideThePicture)
{
    const int w = 20, h = 3, pitch = 24;
    // Fills the whole buffer beforehand, so a write into the four padding words of a row shows up
    // as a changed guard.
    const uint32_t guard = 0x12345678u;
    for (float marker : {0.0f, 0.5f, 1.0f})
    {
        std::vector<uint32_t> buf(pitch * h, guard);
        const float k = MP_UI_paintColorTemperatur(buf.data(), w, h, pitch, 2000.0f, 12000.0f, marker);
        // The return value is the temperature at the marker itself, not at its column: marker 0.5
        // gives 7000, marker 1 gives 12000.
        EXPECT_EQ(k, 2000.0f + marker * 10000.0f);
        for (int y = 0; y < h; ++y)
            for (int x = w; x < pitch; ++x)
                EXPECT_EQ(buf[y * pitch + x], guard) << marker;
        // Marker 1 would give column 20, one past the picture, so it is held at 19.
        const int m = std::min(w - 1, static_cast<int>(w * marker));
        float c[3];
        // The colour belongs to the clamped column: for marker 1 that is 2000 + 19 / 20 * 10000 =
        // 11500, although the call returned 12000. The marker is drawn in the inverse of this
        // colour, which keeps it visible on the ramp.
        const float km = 2000.0f + static_cast<float>(m) / w * 10000.0f;
        MP_UI_GetRGBFromTemperatur(&c[0], &c[1], &c[2], km);
        EXPECT_EQ(buf[2 * pitch + m], Argb(static_cast<int>(255.0f * (1.0f - c[0])), static_cast<int>(255.0f * (1.0f - c[1])),
                                           static_cast<int>(255.0f * (1.0f - c[2]))));
        // At marker 1 the marker is in the last column and has no neighbour to its right.
        if (m + 1 < w)
        {
            const float k1 = 2000.0f + static_cast<float>(m + 1) / w * 10000.0f;
            MP_UI_GetRGBFromTemperatur(&c[0], &c[1], &c[2], k1);
            // Beside the marker, row 0 shows the ramp colour averaged with 0.3, unlike the pure
            // inverse in the marker column.
            EXPECT_EQ(buf[m + 1], Argb(static_cast<int>(255.0f * ((0.3f + c[0]) * 0.5f)),
                                       static_cast<int>(255.0f * ((0.3f + c[1]) * 0.5f)),
                                       static_cast<int>(255.0f * ((0.3f + c[2]) * 0.5f))));
        }
    }
}

TEST(PaintersPrimitives, LinesPlotMidpointsAndNotTheEnd)
{
    Rgb16 img(12, 12);
    // A line from 0 to 10 covers ten pixels, 0 to 9; the end point itself stays unpainted.
    EXPECT_EQ(MP_lineToBuffer(img.data(), 12, 12, 1, 2, 3, 0, 0, 10, 0), 0);
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(img.is(x, 0, 1, 2, 3), x <= 9) << x;
    // Equal end points are a special case: they give one pixel, although a line of half a pixel
    // further down gives none.
    EXPECT_EQ(MP_lineToBuffer(img.data(), 12, 12, 9, 9, 9, 5, 5, 5, 5), 0);
    int count = 0;
    for (int y = 1; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            count += img.is(x, y, 9, 9, 9) ? 1 : 0;
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(img.is(5, 5, 9, 9, 9));
    // Shorter than one pixel: nothing. Outside: clipped.
    EXPECT_EQ(MP_lineToBuffer(img.data(), 12, 12, 7, 7, 7, 3, 3, 3.5f, 3), 0);
    EXPECT_TRUE(img.is(3, 3, 0, 0, 0));
    // Both ends lie far outside the picture, yet the part that crosses it is still drawn up to the
    // last column.
    EXPECT_EQ(MP_lineToBuffer(img.data(), 12, 12, 7, 7, 7, -50, 11, 50, 11), 0);
    EXPECT_TRUE(img.is(11, 11, 7, 7, 7));
    EXPECT_EQ(MP_lineToBuffer(nullptr, 12, 12, 7, 7, 7, 0, 0, 1, 1), -2);

    Rgb16 thick(12, 12);
    // The thin line would cover columns 2 to 5 of row 5; the 3x3 brush widens that by one pixel on
    // all sides, to columns 1 to 6 and rows 4 to 6. Rows 3 and 7 are checked to be untouched.
    EXPECT_EQ(MP_lineToBuffer3x3(thick.data(), 12, 12, 5, 5, 5, 2, 5, 6, 5), 0);
    for (int x = 0; x < 12; ++x)
        for (int y = 3; y <= 7; ++y)
            EXPECT_EQ(thick.is(x, y, 5, 5, 5), x >= 1 && x <= 6 && y >= 4 && y <= 6) << x << "," << y;
    EXPECT_EQ(MP_lineToBuffer3x3(nullptr, 12, 12, 5, 5, 5, 2, 5, 6, 5), -2);

    Rgb16 blend(4, 1, 1000);
    EXPECT_EQ(MP_lineToBufferOpacity(blend.data(), 4, 1, 3000, 0, 65535, 0, 0, 4, 0, 0.25f), 0);
    // The expected values are 1500, 750 and 17133. They hold only if the pixel is blended once,
    // since a second pass would move red on from 1500 to 1875.
    EXPECT_TRUE(blend.is(2, 0, static_cast<int>(1000.0f * 0.75f + 3000.0f * 0.25f),
                         static_cast<int>(1000.0f * 0.75f), static_cast<int>(1000.0f * 0.75f + 65535.0f * 0.25f)));
    EXPECT_EQ(MP_lineToBufferOpacity(nullptr, 4, 1, 0, 0, 0, 0, 0, 4, 0, 0.5f), -2);

    // The ARGB line plots no more points than the picture has rows; blue is the last argument.
    std::vector<uint32_t> argb(12 * 3, 0u);
    EXPECT_EQ(MP_lineToArgbPitchBuffer(argb.data(), 12, 12, 3, 10, 20, 0, 1, 10, 1, 30), 0);
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(argb[12 + x], x < 3 ? Argb(10, 20, 30) : 0u) << x;
    EXPECT_EQ(MP_lineToArgbPitchBuffer(nullptr, 12, 12, 3, 10, 20, 0, 1, 10, 1, 30), -2);
}

TEST(PaintersPrimitives, MarkersKeepTheirCentreInsideAndClip)
{
    const int w = 20, h = 20;
    struct Case
    {
        // A marker on the border is moved one pixel inwards: x = 0 is drawn around column 1 and x
        // = 19 around column 18.
        int x, centre;
    } cases[] = {{0, 1}, {w - 1, w - 2}, {10, 10}};
    for (const Case& c : cases)
    {
        Rgb16 img(w, h);
        MP_paintPoint(c.x, 10, w, h, w, 4, img.data());
        for (int x = 0; x < w; ++x)
        {
            const int d = std::abs(x - c.centre);
            // The disc is full white up to distance 3 and has a darker rim at distance 4. Around
            // centre 1 that makes columns 0 to 4 white and column 5 the rim, with the left part
            // cut off.
            const int expected = d < 4 ? 0xFFFF : (d == 4 ? 0x3FFF : 0);
            EXPECT_TRUE(img.is(x, 10, expected, expected, expected)) << c.x << ": " << x;
        }
        EXPECT_TRUE(img.is(c.centre, 6, 0x3FFF, 0x3FFF, 0x3FFF));
        EXPECT_TRUE(img.is(c.centre, 5, 0, 0, 0));
    }
    Rgb16 img(w, h, 1000);
    MP_paintPointOpacity(10, 10, w, h, w, 4, 0.5f, img.data());
    // Opacity 0.5 becomes 128 out of 256, and the mix is done in integers. The centre gives (128 *
    // 65535 + 128 * 1000) >> 8 = 33267, the rim at distance 4 gives 8691.
    const int l = 128;
    EXPECT_TRUE(img.is(10, 10, (l * 0xFFFF + 1000 * (256 - l)) >> 8, (l * 0xFFFF + 1000 * (256 - l)) >> 8,
                       (l * 0xFFFF + 1000 * (256 - l)) >> 8));
    EXPECT_TRUE(img.is(14, 10, (l * 0x3FFF + 1000 * (256 - l)) >> 8, (l * 0x3FFF + 1000 * (256 - l)) >> 8,
                       (l * 0x3FFF + 1000 * (256 - l)) >> 8));
    // Rows are contiguous, so x = w would address the first pixel of the next row if it were not
    // skipped.
    MP_paintPixel(w, 0, w, h, w, img.data(), 1, 1, 1); // outside: skipped
    MP_paintPixel(3, 4, w, h, w, img.data(), 1, 2, 3);
    EXPECT_TRUE(img.is(3, 4, 1, 2, 3));
}

TEST(PaintersPrimitives, GridDashesOuterAndInnerLines)
{
    Rgb16 img(9, 9, 0);
    MP_UI_paintGrid(img.data(), 9, 9, 9, 4); // rows 8, 6, 4, 2, 0; columns 0, 2, 4, 6, 8
    // An inner line mixes the old value half and half with 0xBFFF, so black becomes 24575. Where
    // two inner lines cross, the mix happens twice and gives 36863. Outer lines replace the pixel,
    // which is why they show a plain 0xBFFF whatever was beneath.
    const int inner = static_cast<int>(0 * 0.5f + 24575.625f);
    const int twice = static_cast<int>(inner * 0.5f + 24575.625f);
    EXPECT_TRUE(img.is(4, 8, 0xBFFF, 0xBFFF, 0xBFFF)); // bottom row, even column
    EXPECT_TRUE(img.is(5, 0, 0, 0, 0));                // odd pixels stay
    EXPECT_TRUE(img.is(8, 4, 0xBFFF, 0xBFFF, 0xBFFF)); // right column
    EXPECT_TRUE(img.is(4, 6, twice, twice, twice));    // inner row crossing an inner column
    EXPECT_TRUE(img.is(0, 6, 0xBFFF, 0xBFFF, 0xBFFF)); // inner row, then the outer column over it
    EXPECT_TRUE(img.is(1, 1, 0, 0, 0));
    EXPECT_TRUE(img.is(3, 6, 0, 0, 0));
    EXPECT_TRUE(img.is(2, 6, twice, twice, twice));

    // With no divisions or a negative number nothing is drawn, not even the outer frame.
    for (int divisions : {0, -3})
    {
        Rgb16 none(9, 9, 0);
        MP_UI_paintGrid(none.data(), 9, 9, 9, divisions);
        EXPECT_EQ(none.px, std::vector<uint16_t>(9 * 9 * 3, 0)) << divisions;
    }
}

TEST(PaintersCurve, IdentityIsLightGreyOvershootIsOrangeAtTheTop)
{
    const int w = 50, h = 40;
    // Six control points as x, y pairs.
    const float identity[12] = {0, 0, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f, 1, 1};
    Rgb16 img(w, h);
    EXPECT_EQ(MP_UI_paintGradationsSpline(img.data(), w, h, w, identity, 0), 0);
    // The markers sit at columns 10, 20, 30 and 40, so these columns lie midway between neighbours
    // and show the bare curve.
    for (int x : {15, 25, 35}) // between the control point markers
    {
        const float v = MP_cubicSpline(0, static_cast<float>(x) / w, 0, 0.2f, 0.4f, 0.6f, 0.8f, 1, 0, 0.2f, 0.4f,
                                       0.6f, 0.8f, 1);
        // Rows count downwards while the curve value counts upwards: v = 0.5 lands on row 40 - 20
        // = 20.
        const int yc = h - static_cast<int>(v * h);
        EXPECT_TRUE(img.is(x, yc, 52000, 52000, 52000)) << x;
    }

    const float over[12] = {0, 0, 0.2f, 0.5f, 0.4f, 1.6f, 0.6f, 1.6f, 0.8f, 0.5f, 1, 0};
    for (int channel : {0, 1})
    {
        Rgb16 o(w, h);
        EXPECT_EQ(MP_UI_paintGradationsSpline(o.data(), w, h, w, over, channel), 0);
        const int x = 25; // v = 1.6: clamped to the top row
        // Channel 1 has its own, darker overshoot colour, with green and blue at half of those for
        // channel 0.
        const int r = 52000, g = channel == 1 ? 11000 : 22000, b = channel == 1 ? 8000 : 16000;
        EXPECT_TRUE(o.is(x, 0, r, g, b));
        EXPECT_TRUE(o.is(x, 1, r, g, b));
        EXPECT_FALSE(o.is(x, 2, r, g, b));
    }
    EXPECT_EQ(MP_UI_paintGradationsSpline(nullptr, w, h, w, identity, 0), -2);
}

TEST(PaintersStyleField, ColourUnderMarkerAndEdges)
{
    const int w = 60, h = 30, pitch = 64;
    // Seven colour stops per channel for six segments across the width. The last stop repeats the
    // first, so the right edge leads back to the colour of the left edge.
    const int T[3][7] = {{100, 100, 54, 54, 54, 100, 100}, {54, 100, 100, 100, 54, 54, 54}, {54, 54, 54, 100, 100, 100, 54}};
    // Recomputes the field without markers, as 0xRRGGBB without alpha. x must stay below w, or
    // T[i][k + 1] runs past the last stop. Pixel (30, 12) gives u = 3, so the stops are 54, 100,
    // 100; fading 40 percent towards grey 0.4 gives 73, 100, 100 when bright is 0.
    auto field = [&](int x, int y, int bright) {
        const float u = static_cast<float>(x) / w * 6.0f;
        const int k = static_cast<int>(u);
        const float f = u - k;
        int out = 0;
        for (int i = 0; i < 3; ++i)
        {
            float c = (T[i][k] * (1.0f - f) + T[i][k + 1] * f) / 256.0f * (1.0f - static_cast<float>(y) / h) +
                      0.4f * static_cast<float>(y) / h;
            // The largest value before this is 0.4, so the product stays at or below 0.76 and
            // cannot overflow its byte.
            if (bright)
                c *= 1.9f;
            out = (out << 8) | static_cast<int>(c * 255.0f);
        }
        return out;
    };
    const uint32_t guard = 0xABCDEF01u;
    for (int bright : {0, 1})
    {
        std::vector<uint32_t> buf(pitch * h, guard);
        // The returned colour is that of the field beneath the marker, not the marker colour found
        // in the buffer at the same pixel.
        EXPECT_EQ(MP_UI_paintStyleColorSelect(buf.data(), w, h, pitch, bright, 0.5f, 0.4f), field(30, 12, bright));
        EXPECT_EQ(buf[12 * pitch + 30], 0xFFE5E5E5u);
        // Three rows above the centre is the dark outline; one row further the field shows again.
        EXPECT_EQ(buf[9 * pitch + 30], 0xFF191919u);
        EXPECT_EQ(buf[8 * pitch + 30], 0xFF000000u | static_cast<uint32_t>(field(30, 8, bright)));
    }
    // Markers at the corners are clipped to the picture.
    std::vector<uint32_t> buf(pitch * h, guard);
    EXPECT_EQ(MP_UI_paintStyleColorSelect(buf.data(), w, h, pitch, 0, 0.0f, 0.0f), field(0, 0, 0));
    // 0.999 * 60 and 0.999 * 30 truncate to 59 and 29, the last pixel of the picture.
    EXPECT_EQ(MP_UI_paintStyleColorSelect(buf.data(), w, h, pitch, 0, 0.999f, 0.999f), field(59, 29, 0));
    for (int y = 0; y < h; ++y)
        for (int x = w; x < pitch; ++x)
            EXPECT_EQ(buf[y * pitch + x], guard);
    // A position counts as valid from 0 up to but not including 1, since 1.0 would be column 60.
    // Bad positions, a null buffer and an empty picture all give the same fixed grey.
    EXPECT_EQ(MP_UI_paintStyleColorSelect(buf.data(), w, h, pitch, 0, 1.0f, 0.5f), 0x5F5F5F);
    EXPECT_EQ(MP_UI_paintStyleColorSelect(buf.data(), w, h, pitch, 0, -0.1f, 0.5f), 0x5F5F5F);
    EXPECT_EQ(MP_UI_paintStyleColorSelect(nullptr, w, h, pitch, 0, 0.5f, 0.5f), 0x5F5F5F);
    EXPECT_EQ(MP_UI_paintStyleColorSelect(buf.data(), w, 0, pitch, 0, 0.5f, 0.5f), 0x5F5F5F);

    float x = -1, y = -1;
    MP_UI_getStyleColorSelectPos(w, h, field(0, 0, 0), 0, &x, &y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    MP_UI_getStyleColorSelectPos(w, h, field(35, 20, 0), 0, &x, &y);
    // The search may settle on another pixel of nearly the same colour, so the colours are
    // compared, within one step per channel, and not the positions.
    const int fx = static_cast<int>(x * w), fy = static_cast<int>(y * h);
    const int want = field(35, 20, 0), got = field(fx, fy, 0);
    for (int s = 0; s < 24; s += 8)
        EXPECT_LE(std::abs(((want >> s) & 0xFF) - ((got >> s) & 0xFF)), 1);
    // An empty field cannot be searched; the result is the middle.
    MP_UI_getStyleColorSelectPos(0, 0, 0x808080, 0, &x, &y);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.5f);
}

TEST(PaintersOptions, ExponentCurveAndSuperquadricKernel)
{
    const int w = 10, h = 10;
    std::vector<uint32_t> buf(w * h, 0u);
    // With exponent 1 the height of a column is x / w of the picture. Column 5 fills the lower
    // five rows, 5 to 9, in grey 0.5 * 255 = 127, and row 4 above them is background.
    EXPECT_EQ(MP_UI_argb_paintOptimizeLatitudeExponent(buf.data(), w, h, w, 1.0f), 0);
    EXPECT_EQ(buf[4 * w + 5], 0xFF2E2E2Eu);
    EXPECT_EQ(buf[5 * w + 5], Argb(127, 127, 127));
    EXPECT_EQ(buf[9 * w + 0], 0xFF2E2E2Eu); // (0 / w)^e = 0: no rows
    // Column 1 is a tenth: one row high, in grey 25.
    EXPECT_EQ(buf[9 * w + 1], Argb(25, 25, 25));
    EXPECT_EQ(buf[8 * w + 1], 0xFF2E2E2Eu);
    Rgb16 img(w, h);
    EXPECT_EQ(MP_UI_paintOptimizeLatitudeExponent(img.data(), w, h, w, 1.0f), 0);
    EXPECT_TRUE(img.is(5, 5, 32767, 32767, 32767));
    // Here the 16-bit version has 0, where the 32-bit one has its 0x2E grey.
    EXPECT_TRUE(img.is(5, 4, 0, 0, 0));

    const int s = 20;
    std::vector<uint32_t> k(s * s, 0u);
    EXPECT_EQ(MP_UI_argb_paintSuperquadricKernel(k.data(), s, s, s, 2.0f), 0);
    // Exponent 2: a diamond; row 5 is half way, columns 5 .. 14.
    EXPECT_EQ(k[5 * s + 4], 0xFF2E2E2Eu);
    EXPECT_EQ(k[5 * s + 5], 0xFFFFFFFFu);
    EXPECT_EQ(k[5 * s + 14], 0xFFFFFFFFu);
    EXPECT_EQ(k[5 * s + 15], 0xFF2E2E2Eu);
    EXPECT_EQ(k[0 * s + 10], 0xFFFFFFFFu); // vertical axis
    EXPECT_EQ(k[0 * s + 9], 0xFF2E2E2Eu);
    Rgb16 k16(s, s);
    EXPECT_EQ(MP_UI_paintSuperquadricKernel(k16.data(), s, s, s, 2.0f), 0);
    EXPECT_TRUE(k16.is(5, 5, 0xFFFF, 0xFFFF, 0xFFFF));
    EXPECT_TRUE(k16.is(10, 0, 0, 0, 0)); // no axes in the 16-bit twin
    EXPECT_EQ(MP_UI_argb_paintSuperquadricKernel(nullptr, s, s, s, 2.0f), -2);
    EXPECT_EQ(MP_UI_paintSuperquadricKernel(nullptr, s, s, s, 2.0f), -2);
    EXPECT_EQ(MP_UI_argb_paintOptimizeLatitudeExponent(nullptr, s, s, s, 2.0f), -2);
    EXPECT_EQ(MP_UI_paintOptimizeLatitudeExponent(nullptr, s, s, s, 2.0f), -2);
}

namespace
{
// googletest builds a new fixture for each test, so changes to values or out do not carry over
// from one test to the next.
struct PositionBoxTest : ::testing::Test
{
    static constexpr int kW = 110, kH = 40;
    std::vector<uint32_t> out = std::vector<uint32_t>(kW * kH, 0u);
    // Six x, y pairs, read differently by mode: a point, two or three points, or the control
    // points of a curve. The colour mode takes red, green and blue from entries 2 to 4. With the
    // defaults the first point is (0.5, 0.5), pixel (55, 20).
    float values[12] = {0.5f, 0.5f, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f, 1.0f, 1.0f};
    uint32_t at(int x, int y) const { return out[y * kW + x]; }
    // Turns mode into the five flags, of which at most one is set: 0 point, 1 line, 2 triangle, 3
    // curve, 4 colour. No source image is passed. out is not cleared between calls, so checks
    // after a second call also show that the box was fully repainted.
    int box(int mode, int style, int channel = 0)
    {
        return MP_UI_positionBox(0, 0, nullptr, kW, kH, out.data(), values, 0x2E00, 0x2E00, 0x2E00, 1, 0,
                                 mode == 0, mode == 1, mode == 2, mode == 3, mode == 4, style, channel, 0);
    }
};
} // namespace

TEST_F(PositionBoxTest, PointStylesCrossMarkerAndStar)
{
    const int x = 55, y = 20;
    ASSERT_EQ(box(0, 0), 0);
    EXPECT_EQ(at(x + 6, y), 0xFFFFFFFFu);       // cross
    EXPECT_EQ(at(x, y - 7), 0xFFFFFFFFu);
    EXPECT_EQ(at(x + 4, y + 2), 0xFF3F3F3Fu);   // marker outline
    EXPECT_EQ(at(x + 1, y + 2), 0xFFFFFFFFu);   // marker inside
    EXPECT_EQ(at(5, 5), 0xFF2E2E2Eu);           // background

    ASSERT_EQ(box(0, 1), 0);
    EXPECT_EQ(at(x + 6, y), Argb(255, 255, 0)); // the star's yellow spokes, no white cross
    // Searches the whole box, so a marker left over from the previous call would be found too.
    int outline = 0;
    for (uint32_t p : out)
        outline += p == 0xFF3F3F3Fu ? 1 : 0;
    EXPECT_EQ(outline, 0); // no marker

    ASSERT_EQ(box(0, 3), 0);
    EXPECT_EQ(at(2, y + 1), Argb(52000 >> 8, 52000 >> 8, 52000 >> 8)); // 3-pixel guide line
    EXPECT_EQ(at(x + 6, y), 0xFFFFFFFFu);

    // Style 2: the fractal picture covers the box, grid included, under the cross and the marker.
    std::vector<uint16_t> saved(MP_pic_mandelbrot, MP_pic_mandelbrot + 250 * 250 * 3);
    // Three different channel values, each with a zero low byte, show up as 0x12, 0x34 and 0x56
    // and would reveal swapped channels.
    for (int i = 0; i < 250 * 250; ++i)
    {
        MP_pic_mandelbrot[i * 3] = 0x1200;
        MP_pic_mandelbrot[i * 3 + 1] = 0x3400;
        MP_pic_mandelbrot[i * 3 + 2] = 0x5600;
    }
    ASSERT_EQ(box(0, 2), 0);
    // The picture is global, so it is put back as soon as the box is drawn; the checks below read
    // only out.
    std::copy(saved.begin(), saved.end(), MP_pic_mandelbrot);
    EXPECT_EQ(at(0, kH - 1), Argb(0x12, 0x34, 0x56));
    EXPECT_EQ(at(5, 5), Argb(0x12, 0x34, 0x56));
    EXPECT_EQ(at(x + 6, y), 0xFFFFFFFFu);
    EXPECT_EQ(at(x + 4, y + 2), 0xFF3F3F3Fu);

    ASSERT_EQ(box(0, 9), 0); // other styles: only the grid
    EXPECT_EQ(at(x + 6, y), 0xFF2E2E2Eu);
    EXPECT_EQ(at(0, kH - 1), 0xFFBFBFBFu);
}

TEST_F(PositionBoxTest, LineAndTriangleModes)
{
    values[0] = 0.2f;
    values[1] = 0.5f;
    values[2] = 0.4f;
    values[3] = 0.5f; // a horizontal line through y = 20, extended across the box
    ASSERT_EQ(box(1, 0), 0);
    const uint32_t guide = Argb(52000 >> 8, 52000 >> 8, 52000 >> 8);
    // Columns 100 and 1 lie outside the two points at columns 22 and 44, so the line must have
    // been extended. Rows 19 and 21 show that it is three pixels thick.
    EXPECT_EQ(at(100, 19), guide);
    EXPECT_EQ(at(1, 21), guide);
    EXPECT_EQ(at(26, 20), 0xFF3F3F3Fu); // marker on P1 (22, 20)

    values[2] = values[0];
    values[3] = values[1]; // both points equal: no direction, markers only
    ASSERT_EQ(box(1, 0), 0);
    // The previous call drew the line here; the background has to be back.
    EXPECT_EQ(at(100, 20), 0xFF2E2E2Eu);
    EXPECT_EQ(at(26, 20), 0xFF3F3F3Fu);

    // The corners land on pixels (11, 4), (99, 4) and (55, 36). The check at (15, 4) is therefore
    // the marker outline four pixels right of the first corner.
    const float tri[6] = {0.1f, 0.1f, 0.9f, 0.1f, 0.5f, 0.9f};
    std::copy(tri, tri + 6, values);
    ASSERT_EQ(box(2, 0), 0);
    EXPECT_EQ(at(55, 4), guide); // edge P1 - P2 along y = 4
    EXPECT_EQ(at(15, 4), 0xFF3F3F3Fu);
    EXPECT_EQ(at(0, kH - 1), 0xFF2E2E2Eu); // no grid
}

TEST_F(PositionBoxTest, CurveModeRampAndCurve)
{
    float wr, wg, wb;
    MP_UI_GetLuminanzConvRGB(&wr, &wg, &wb);
    // Only the first point needs changing, as the other defaults already lie on the diagonal.
    values[0] = values[1] = 0.0f; // the identity curve
    ASSERT_EQ(box(3, 0, 1), 0);
    // The ramp in the curve colour (255, 96, 64) of channel 1, ticks and first ramp row in grey.
    const int x = 95;
    // Column 95 gives u = 56598, and the ramp colour works out as (220, 82, 55).
    const int u = static_cast<int>(static_cast<float>(x) / kW * 65535.0f);
    EXPECT_EQ(at(x, kH - 5), Argb(((255 * u) >> 8) >> 8, ((96 * u) >> 8) >> 8, ((64 * u) >> 8) >> 8));
    // This grey falls as the ramp brightens, so it stands out against it: column 95 gives 41.
    const int g = ((77823 - u) >> 1) >> 8;
    EXPECT_EQ(at(x, kH - 12), Argb(g, g, g));
    // The tenth tick falls on column 100, where the row that is coloured elsewhere has grey 35.
    const int tick = static_cast<int>(10.0f * kW / 11.0f);
    const int ut = static_cast<int>(static_cast<float>(tick) / kW * 65535.0f);
    EXPECT_EQ(at(tick, kH - 5), Argb(((77823 - ut) >> 1) >> 8, ((77823 - ut) >> 1) >> 8, ((77823 - ut) >> 1) >> 8));
    // The background turned into its curve value at most half bright.
    const int l = (0x2E00 * static_cast<int>(wr * 16384.0f) + 0x2E00 * static_cast<int>(wg * 16384.0f) +
                   0x2E00 * static_cast<int>(wb * 16384.0f)) >>
                  14;
    // The curve is looked up with the upper eight bits of the luminance, so the expectation has to
    // quantise in the same way before calling the spline.
    const float t = MP_cubicSpline(1, static_cast<float>(l >> 8) / 255.0f, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f,
                                   0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f);
    // One tenth of the original luminance and nine tenths of the curve value, scaled to 32767 so
    // that the result stays within half brightness.
    const int v = static_cast<int>((static_cast<float>(l) / 65535.0f * 0.1f + t * 0.9f) * 32767.0f) >> 8;
    EXPECT_EQ(at(50, 19), Argb(v, v, v));
}

TEST_F(PositionBoxTest, ColourModeDiamondsAndFailures)
{
    values[2] = 1.0f;
    values[3] = 0.5f;
    values[4] = 0.0f;
    ASSERT_EQ(box(4, 0), 0);
    // 1.0, 0.5 and 0.0 truncate to 255, 127 and 0.
    const uint32_t picked = Argb(255, 127, 0);
    EXPECT_EQ(at(0, 0), picked);
    EXPECT_EQ(at(30, 0), picked);
    EXPECT_NE(at(31, 0), picked);
    // The diamond is bounded by the sum of both distances from the corner: 15 + 15 = 30 is still
    // inside, 16 + 15 = 31 is not, matching columns 30 and 31 at the first corner.
    EXPECT_EQ(at(kW - 1 - 15, kH - 1 - 15), picked);
    EXPECT_NE(at(kW - 1 - 16, kH - 1 - 15), picked);
    EXPECT_EQ(at(55 + 6, 20), 0xFFFFFFFFu);

    EXPECT_EQ(MP_UI_positionBox(0, 0, nullptr, kW, kH, nullptr, values, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0), -2);
}

TEST_F(PositionBoxTest, ImageBehindTheMarks)
{
    // A source of the box's own size is copied in; without modes nothing else is drawn.
    std::vector<uint16_t> src(kW * kH * 3);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<uint16_t>(i * 97);
    ASSERT_EQ(MP_UI_positionBox(kW, kH, src.data(), kW, kH, out.data(), values, 0x2E00, 0x2E00, 0x2E00, 1, 1, 0, 0,
                                0, 0, 0, 0, 0, 0),
              0);
    // The first, an inner and the last pixel; the 16-bit channels are reduced to their upper
    // bytes.
    for (int i : {0, 7 * kW + 7, kW * kH - 1})
        EXPECT_EQ(out[i], Argb(src[i * 3] >> 8, src[i * 3 + 1] >> 8, src[i * 3 + 2] >> 8)) << i;
    // Without the draw-image flag only the background shows.
    ASSERT_EQ(MP_UI_positionBox(kW, kH, src.data(), kW, kH, out.data(), values, 0x2E00, 0x2E00, 0x2E00, 1, 0, 0, 0,
                                0, 0, 0, 0, 0, 0),
              0);
    EXPECT_EQ(out[7 * kW + 7], 0xFF2E2E2Eu);
}
