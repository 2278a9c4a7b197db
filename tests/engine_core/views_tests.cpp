// View renderers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "MP_calc.h"
#include "sampling/MP_interpol.h"
#include "views/MP_views.h"

namespace views_tests
{
namespace
{
// Packs three components into 0xAARRGGBB with alpha 255. The components are not masked, so callers
// must keep them in 0..255: a green of 256 would spill into the lowest bit of red.
uint32_t Argb(int r, int g, int b)
{
    return 0xFF000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

uint32_t Grey(int v)
{
    return Argb(v, v, v);
}

// A flat RGB picture with three interleaved samples per pixel. The size_t cast makes the whole
// product run in size_t rather than int.
std::vector<uint16_t> Image(int w, int h, uint16_t v)
{
    return std::vector<uint16_t>(static_cast<size_t>(w) * h * 3, v);
}

// A source whose pixels all differ: red = 1000 * x + 37, green = 1000 * y + 11, blue = 40000 - 500 * (x + y).
std::vector<uint16_t> Pattern(int w, int h)
{
    // The steps of 1000 and 500 exceed 256, so neighbouring pixels still differ after the
    // renderers reduce a sample to its high byte, and a position off by one column or row shows up
    // in the comparison.
    std::vector<uint16_t> v(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint16_t* p = &v[(static_cast<size_t>(y) * w + x) * 3];
            // The mask keeps the low 16 bits for large pictures. The sizes used here stay below
            // the wrap: column 39 gives 39037.
            p[0] = static_cast<uint16_t>((1000 * x + 37) & 0xFFFF);
            p[1] = static_cast<uint16_t>((1000 * y + 11) & 0xFFFF);
            p[2] = static_cast<uint16_t>((40000 - 500 * (x + y)) & 0xFFFF);
        }
    return v;
}

// The reference for a plain 16-bit to 8-bit conversion. It truncates and does not round, so 0x12FF
// becomes 0x12.
uint32_t HighBytes(const uint16_t* p)
{
    return Argb(p[0] >> 8, p[1] >> 8, p[2] >> 8);
}

// The engine keeps its settings in global state, so the fixture saves five of them, puts known
// values in place for the test and writes the saved ones back afterwards. A test may therefore
// change thread count, limit mode, background, gamma or calculating mode without undoing it.
struct ViewsTest : ::testing::Test
{
    int savedThreads = 0, savedLimits = 0, savedBackground = 0, savedCalc = 0;
    float savedGamma = 0;
    void SetUp() override
    {
        savedThreads = MP_UI_GetIdealThreadCount();
        savedLimits = MP_UI_GetLimitPixelMode();
        savedBackground = MP_UI_GetBackgroundColor();
        savedGamma = MP_UI_GetHDRGammaValue();
        savedCalc = MP_UI_GetIsCalculatingMode();
        MP_UI_SetLimitPixelMode(0);
        MP_UI_SetBackgroundColor(0x2E2E2E);
        MP_UI_SetIsCalculatingMode(0);
        // The table of manual weight adjustments is cleared here, not saved, so a test starts with
        // zero adjustment and must write the entries it needs itself. A manual value m is looked
        // up at index 32768 + m.
        std::memset(MP_mwtemp_table, 0, sizeof(int16_t) * 65536);
    }
    void TearDown() override
    {
        MP_UI_SetIdealThreadCount(savedThreads);
        MP_UI_SetLimitPixelMode(savedLimits);
        MP_UI_SetBackgroundColor(savedBackground);
        MP_UI_SetHDRGammaValue(savedGamma);
        MP_UI_SetIsCalculatingMode(savedCalc);
    }
    // The picture render() draws must not depend on the pool's slice count.
    void ExpectSameForThreadCounts(size_t size, const std::function<void(uint32_t*)>& render)
    {
        // An empty vector marks the first pass, whose picture becomes the reference for the later
        // thread counts. This needs a size above zero.
        std::vector<uint32_t> first;
        for (int threads : {1, 2, 8})
        {
            MP_UI_SetIdealThreadCount(threads);
            // Each run starts from the same fill, whose alpha of 1 differs from the opaque pixels
            // the renderers write. A pixel skipped at one slice count but drawn at another thus
            // breaks the equality.
            std::vector<uint32_t> pic(size, 0x01020304u);
            render(pic.data());
            if (first.empty())
                first = pic;
            else
                EXPECT_EQ(pic, first) << threads << " threads";
        }
    }
};
} // namespace

// The case values sit on both sides of each threshold. 57344 turns yellow while 57343 stays plain
// grey 223 (57343 >> 8), and 8192 stays grey 32 while 8191 turns magenta. The extremes 65535 and 0
// have colours of their own, red and blue.
TEST_F(ViewsTest, PreviewLimitColours)
{
    struct Case
    {
        uint16_t v;
        uint32_t expected;
    } cases[] = {
        {65535, Argb(255, 0, 0)},   {57344, Argb(255, 255, 0)}, {57343, Grey(223)},
        {8192, Grey(32)},           {8191, Argb(255, 0, 255)},  {0, Argb(0, 0, 255)},
    };
    const int n = sizeof(cases) / sizeof(cases[0]);
    std::vector<uint16_t> src(n * 3);
    for (int i = 0; i < n; ++i)
        src[i * 3] = src[i * 3 + 1] = src[i * 3 + 2] = cases[i].v;
    MP_UI_SetLimitPixelMode(1);
    for (int gamma : {0, 1}) // the limits win over the gamma
    {
        std::vector<uint32_t> dst(n, 0u);
        // The source rectangle has the size of the destination, n by 1, so destination pixel i
        // shows source pixel i and can be compared with case i directly.
        MP_UI_previewColor(src.data(), dst.data(), gamma, n, 1, n, n, 1.0f, 0, 0, n, 1);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(dst[i], cases[i].expected) << cases[i].v;
    }
}

// Runs one source row through the gamma path, the plain path and the simple renderer, which has no
// gamma argument. The last two must agree on the bare high bytes.
TEST_F(ViewsTest, PreviewGammaAndPlain)
{
    MP_UI_SetHDRGammaValue(2.2f);
    // The expected values use the gamma read back from the engine, so they follow whatever the
    // setter has stored.
    const float gamma = MP_UI_GetHDRGammaValue();
    const uint16_t values[4] = {0, 1000, 32768, 65535};
    std::vector<uint16_t> src(4 * 3);
    for (int i = 0; i < 4; ++i)
    {
        // The three channels get different values, which exposes swapped channels: 1000 gives
        // 1000, 500 and 64535.
        src[i * 3] = values[i];
        src[i * 3 + 1] = static_cast<uint16_t>(values[i] / 2);
        src[i * 3 + 2] = static_cast<uint16_t>(65535 - values[i]);
    }
    // Repeats the gamma formula: normalise to 0..1, raise to the power, scale back to 65535,
    // truncate, then keep the high byte. At gamma 2.2 the sample 32768 becomes about 14263 and
    // ends as 55.
    auto g = [&](int v) {
        const float f = v == 0 ? std::pow(0.0f, gamma) : std::pow(static_cast<float>(v) / 65535.0f, gamma);
        return static_cast<int>(f * 65535.0f) >> 8;
    };
    std::vector<uint32_t> dst(4, 0u), plain(4, 0u), simple(4, 0u);
    MP_UI_previewColor(src.data(), dst.data(), 1, 4, 1, 4, 4, 1.0f, 0, 0, 4, 1);
    MP_UI_previewColor(src.data(), plain.data(), 0, 4, 1, 4, 4, 1.0f, 0, 0, 4, 1);
    MP_UI_previewColorSimple(src.data(), simple.data(), 4, 1, 4, 4, 1.0f, 0, 0, 4, 1);
    for (int i = 0; i < 4; ++i)
    {
        const uint16_t* p = &src[i * 3];
        EXPECT_EQ(dst[i], Argb(g(p[0]), g(p[1]), g(p[2]))) << i;
        EXPECT_EQ(plain[i], HighBytes(p)) << i;
        EXPECT_EQ(simple[i], HighBytes(p)) << i;
    }
    // Nothing is written for a null buffer or an empty destination.
    std::vector<uint32_t> untouched(4, 7u);
    MP_UI_previewColor(nullptr, untouched.data(), 0, 4, 1, 4, 4, 1.0f, 0, 0, 4, 1);
    MP_UI_previewColor(src.data(), untouched.data(), 0, 0, 1, 4, 4, 1.0f, 0, 0, 4, 1);
    // A negative height counts as an empty destination too, just like the zero width in the call
    // before.
    MP_UI_previewColorSimple(src.data(), untouched.data(), 4, -1, 4, 4, 1.0f, 0, 0, 4, 1);
    EXPECT_EQ(untouched, std::vector<uint32_t>(4, 7u));
}

// Compares the renderer with the direct formula for the whole 16-bit range, at gammas from strong
// brightening (0.01) to strong darkening (9.99). A table entry that is one step off is caught
// wherever it lies.
TEST_F(ViewsTest, PreviewGammaMatchesTheTableForEverySample)
{
    // One source row holding every 16-bit value in each channel.
    const int n = 65536;
    std::vector<uint16_t> src(n * 3);
    for (int i = 0; i < n; ++i)
        src[i * 3] = src[i * 3 + 1] = src[i * 3 + 2] = static_cast<uint16_t>(i);
    std::vector<uint32_t> dst(n);
    for (float gamma : {0.01f, 0.4545f, 1.0f, 2.2f, 9.99f})
    {
        MP_UI_SetHDRGammaValue(gamma);
        const float g = MP_UI_GetHDRGammaValue();
        MP_UI_previewColor(src.data(), dst.data(), 1, n, 1, n, n, 1.0f, 0, 0, n, 1);
        // Mismatches are counted, so a broken table gives one failure per gamma instead of up to
        // 65536 messages.
        int wrong = 0;
        for (int i = 0; i < n; ++i)
        {
            const float x = i == 0 ? 0.0f : static_cast<float>(i) / 65535.0f;
            const int v = static_cast<int>(std::pow(x, g) * 65535.0f) >> 8;
            wrong += dst[i] == Grey(v) ? 0 : 1;
        }
        EXPECT_EQ(wrong, 0) << gamma;
    }
}

TEST_F(ViewsTest, PreviewSamplingSteps)
{
    // Columns advance by a truncated 14-bit step: 2 / 6 * 16384 -> 5461, so column 3 is still source
    // column 0 (16383 >> 14), where an exact step would reach column 1. Rows use floats.
    const int sw = 8, sh = 6;
    const std::vector<uint16_t> src = Pattern(sw, sh);
    // The pitch is one pixel wider than the drawn row, so the last pixel of each row shows whether
    // the renderer writes past its width.
    const int dw = 6, dh = 4, pitch = 7;
    std::vector<uint32_t> dst(pitch * dh, 0u);
    const float x0 = 1.0f, y0 = 1.0f, x1 = 3.0f, y1 = 5.0f;
    MP_UI_previewColorSimple(src.data(), dst.data(), dw, dh, pitch, sw, 6.0f, x0, y0, x1, y1);
    const int step = static_cast<int>((x1 - x0) / dw * 16384.0f);
    EXPECT_EQ(step, 5461);
    for (int i = 0; i < dh; ++i)
    {
        // Rows are placed in floating point: the step is (5 - 1) / 4 = 1 and the start is 1, so
        // destination rows 0..3 read source rows 1..4.
        const int row = static_cast<int>(static_cast<float>(i) * ((y1 - y0) / dh) + y0);
        for (int j = 0; j < dw; ++j)
        {
            // The start is turned into 14-bit fixed point once and the truncated step is
            // multiplied by j, so the rounding loss grows along the row.
            const int col = (static_cast<int>(x0 * 16384.0f) + j * step) >> 14;
            EXPECT_EQ(dst[i * pitch + j], HighBytes(&src[(row * sw + col) * 3])) << i << "," << j;
        }
        EXPECT_EQ(dst[i * pitch + 6], 0u); // beyond dstW
    }
    // Column 3 in numbers: 16384 + 3 * 5461 = 32767, and 32767 >> 14 is 1. An exact step would
    // give 2.
    EXPECT_EQ(dst[3], HighBytes(&src[(1 * sw + 1) * 3]));
}

// The automatic weight sets the grey level through its high byte, and the table entry picked by
// the manual value moves it, with clamping to 0..255. The four pixels cover no adjustment, a clamp
// at each end, and a low weight left alone.
TEST_F(ViewsTest, WeightMap)
{
    MP_mwtemp_table[32768 + 5] = -20000;
    MP_mwtemp_table[32768 + 6] = 100;
    const uint16_t autoW[4] = {0x8000, 0x8000, 0xFFFF, 0x1234};
    const int16_t manual[4] = {0, 5, 6, 0};
    std::vector<uint32_t> dst(4, 0u);
    MP_UI_previewWeightmap(autoW, manual, dst.data(), 4, 1, 4, 4, 1.0f, 0, 0, 4, 1);
    EXPECT_EQ(dst[0], Grey(128));
    // The table entry counts for more than a sample unit: plain 16-bit arithmetic would give 32768
    // - 20000 = 12768, a grey of 49, but black is expected.
    EXPECT_EQ(dst[1], 0xFF000000u);  // pushed below 0
    EXPECT_EQ(dst[2], 0xFFFFFFFFu);  // above 255
    EXPECT_EQ(dst[3], Grey(0x12));
    std::vector<uint32_t> untouched(4, 7u);
    MP_UI_previewWeightmap(nullptr, manual, untouched.data(), 4, 1, 4, 4, 1.0f, 0, 0, 4, 1);
    EXPECT_EQ(untouched, std::vector<uint32_t>(4, 7u));
}

// Checks the mix of picture and weight maps, where map 0 drives red, map 1 green and map 2 blue.
// Blend 0 must give the picture alone and blend 1 the weights alone. A missing map contributes 0
// to its channel.
TEST_F(ViewsTest, WeightFusionBlendsImageAndWeights)
{
    const int w = 6, h = 4;
    const std::vector<uint16_t> src = Pattern(w, h);
    std::vector<uint16_t> w0(w * h, 0x8000), w1(w * h, 0x4000), w2(w * h, 0xFFFF);
    std::vector<int16_t> m1(w * h, 5);
    // In plain 16-bit units 16384 - 10000 would leave 6384, a visible green of 24, so the zero
    // expected for green depends on the scale of the table entries as well as on the clamp.
    MP_mwtemp_table[32768 + 5] = -10000; // pushes map 1 below 0: clamped to 0
    auto render = [&](float blend, int gamma, uint32_t* dst) {
        MP_UI_previewWeightmapFusion(w, h, w, w, h, src.data(), 0, 0, w, h, blend, w0.data(), w1.data(), nullptr,
                                     nullptr, m1.data(), nullptr, dst, gamma);
    };
    std::vector<uint32_t> dst(w * h, 0u);
    render(0.0f, 0, dst.data());
    for (int i = 0; i < w * h; ++i)
        EXPECT_EQ(dst[i], HighBytes(&src[i * 3])) << i;
    render(1.0f, 0, dst.data());
    for (int i = 0; i < w * h; ++i)
        EXPECT_EQ(dst[i], Argb(128, 0, 0)) << i; // third map missing
    render(0.5f, 0, dst.data());
    // Blend 0.5 in 14-bit weights, two halves that add up to 16384. The shift by 22 removes these
    // 14 bits and the low 8 bits of the sample in one truncation; the largest sum, 16384 * 65535,
    // still fits in an int.
    const int D = 8192, S = 8192;
    // Pixel 7 is column 1, row 1, with samples 1037, 1011 and 39000. Red becomes 8192 * (1037 +
    // 32768) >> 22 = 66, green 1 and blue 76. Green and blue get no weight term, because their
    // maps are clamped to 0 and missing.
    EXPECT_EQ(dst[7], Argb((S * src[21] + D * 0x8000) >> 22, (S * src[22]) >> 22, (S * src[23]) >> 22));

    // Gamma through the display table; limit colours as 8-bit values times 256.
    MP_UI_SetHDRGammaValue(0.5f);
    render(0.0f, 1, dst.data());
    const float g = MP_UI_GetHDRGammaValue();
    for (int c = 0; c < 3; ++c)
    {
        const int v = static_cast<int>(std::pow(static_cast<float>(src[21 + c]) / 65535.0f, g) * 65535.0f);
        // The shift 16 - 8 * c picks red, green and blue in turn. With blend 0 the picture has the
        // full weight 16384, so the expression equals v >> 8.
        EXPECT_EQ((dst[7] >> (16 - 8 * c)) & 0xFF, static_cast<uint32_t>((16384 * v) >> 22)) << c;
    }
    std::vector<uint16_t> white = Image(w, h, 65535);
    MP_UI_SetLimitPixelMode(1);
    MP_UI_previewWeightmapFusion(w, h, w, w, h, white.data(), 0, 0, w, h, 0.0f, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, dst.data(), 1);
    // A limit colour enters the blend as 255 * 256 = 65280, and 65280 * 16384 >> 22 gives back
    // exactly 255. Pure white is therefore shown as full red, although gamma is switched on.
    EXPECT_EQ(dst[0], Argb((16384 * 255 * 256) >> 22, 0, 0));
    MP_UI_SetLimitPixelMode(0);

    // Every slice count gives the same picture.
    const int dw = 13, dh = 11;
    // Fractional rectangle edges put most slice starts between source rows, so a slice must arrive
    // at the same source position that a single pass over the picture would use.
    ExpectSameForThreadCounts(dw * dh, [&](uint32_t* out) {
        MP_UI_previewWeightmapFusion(dw, dh, dw, w, h, src.data(), 0.5f, 0.25f, 5.5f, 3.75f, 0.3f, w0.data(),
                                     w1.data(), w2.data(), nullptr, m1.data(), nullptr, out, 1);
    });
}

// Draws a 3 x 3 grid with cells of 4 x 4 pixels. The probes cover cell interiors, the white
// outline of the centre cell, the frame between cells and the white outer edge.
TEST_F(ViewsTest, PixelGrid)
{
    const int cells = 3, cw = 4;
    std::vector<uint32_t> colours(cells * cells);
    // The colours have alpha 0 and differ in the lowest byte by the cell index, so a pixel tells
    // which cell it came from and whether alpha was forced to 255.
    for (int i = 0; i < cells * cells; ++i)
        colours[i] = 0x00102030u + static_cast<uint32_t>(i);
    const int size = cells * cw;
    std::vector<uint32_t> dst(size * size, 0u);
    MP_UI_previewPixelGrid(size, size, cells, cells, colours.data(), dst.data());
    auto at = [&](int x, int y) { return dst[y * size + x]; };
    EXPECT_EQ(at(1, 1), 0xFF102030u);                // inner pixel, alpha forced
    // Pixel (5, 6) lies in cell column 5 / 4 = 1 and cell row 6 / 4 = 1, which is index 1 * 3 + 1
    // = 4 and gives a last byte of 0x34.
    EXPECT_EQ(at(5, 6), 0xFF102034u);                // centre cell inside
    EXPECT_EQ(at(4, 5), 0xFFFFFFFFu);                // centre cell outline
    EXPECT_EQ(at(3, 1), 0xFF2E2E2Eu);                // frame between cells
    EXPECT_EQ(at(0, 1), 0xFFFFFFFFu);                // outer edge
    EXPECT_EQ(at(size - 1, 6), 0xFFFFFFFFu);
    EXPECT_EQ(at(9, 9), 0xFF102038u);
    std::vector<uint32_t> untouched(size * size, 7u);
    MP_UI_previewPixelGrid(size, size, 0, cells, colours.data(), untouched.data());
    MP_UI_previewPixelGrid(size, size, cells, cells, nullptr, untouched.data());
    EXPECT_EQ(untouched, std::vector<uint32_t>(size * size, 7u));
}

TEST_F(ViewsTest, LetterboxOfAWideImageLeavesTheOddRowBelow)
{
    // A 40 x 10 image in a 20 x 10 view shrinks to 20 x 5. The five spare rows split by integer
    // division into 2 above and 3 below. Right and bottom are exclusive bounds.
    const MP::Letterbox b = MP::CalcLetterbox(20, 10, 40, 10);
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.right, 20);
    EXPECT_EQ(b.top, 2);
    EXPECT_EQ(b.bottom, 7);
    const MP::Letterbox t = MP::CalcLetterbox(20, 10, 10, 10); // tall: columns centred
    EXPECT_EQ(t.left, 5);
    EXPECT_EQ(t.right, 15);
    EXPECT_EQ(t.top, 0);
    EXPECT_EQ(t.bottom, 10);

    float l, tp, r, bt;
    EXPECT_EQ(MP_UI_previewGeometryViewCalcValues(100, 50, 100, 100, &l, &tp, &r, &bt), 1);
    EXPECT_EQ(l, 25.0f);
    EXPECT_EQ(r, 75.0f);
    EXPECT_EQ(tp, 0.0f);
    EXPECT_EQ(bt, 50.0f);
    // This function works in floats and keeps the half pixel: a 400 x 100 image becomes 25 high in
    // a 100 x 100 view, and (100 - 25) / 2 = 37.5.
    EXPECT_EQ(MP_UI_previewGeometryViewCalcValues(100, 100, 400, 100, &l, &tp, &r, &bt), 1);
    EXPECT_EQ(tp, 37.5f);
    EXPECT_EQ(bt, 62.5f);
    EXPECT_EQ(l, 0.0f);
    EXPECT_EQ(r, 100.0f);
    // The four outputs are optional; with null pointers the call still reports success.
    EXPECT_EQ(MP_UI_previewGeometryViewCalcValues(100, 100, 400, 100, nullptr, nullptr, nullptr, nullptr), 1);
}

TEST_F(ViewsTest, CropViewSelectionEdges)
{
    const int vw = 20, vh = 10, iw = 40, ih = 10;
    const std::vector<uint16_t> src = Pattern(iw, ih);
    float l, t, r, b;
    std::vector<uint32_t> dst(vw * vh, 7u);
    // With all four output pointers set, the call is a query: it returns the drawn image area as
    // fractions of the view (rows 2 to 7 of 10 give 0.2 and 0.7) and leaves the picture alone.
    // With null outputs it draws.
    EXPECT_EQ(MP_UI_previewCropView(vw, vh, dst.data(), iw, ih, src.data(), 0, 0, 1, 1, &l, &t, &r, &b), 1);
    EXPECT_EQ(l, 0.0f);
    EXPECT_EQ(t, 0.2f);
    EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(b, 0.7f);
    EXPECT_EQ(dst, std::vector<uint32_t>(vw * vh, 7u)); // all outputs asked: nothing drawn

    // Nearest source pixel for a view position in the 20 x 5 letterbox that starts at row 2. View
    // row 3 reads source row 1 / 5 * 10 = 2, and view column c reads source column 2 * c.
    auto sample = [&](int c, int row) {
        const int sy = static_cast<int>(static_cast<float>(row - 2) / 5.0f * ih);
        const int sx = static_cast<int>(static_cast<float>(c) / 20.0f * iw);
        return &src[(sy * iw + sx) * 3];
    };
    // The dimmed look outside the selection: a luma with weights 1, 2, 1, averaged with 32. Source
    // pixel (0, 0) has high bytes 0, 0 and 156, so its luma is 39 and the result (39 + 32) >> 1 =
    // 35.
    auto grey = [&](const uint16_t* p) {
        const int R = p[0] >> 8, G = p[1] >> 8, B = p[2] >> 8;
        return Grey((((R + 2 * G + B) >> 2) + 32) >> 1);
    };
    // (x0, x1) -> first and last column in colour on the letterbox rows 3..5.
    struct Case
    {
        float x0, x1;
        int first, last;
    } cases[] = {
        {0.0f, 1.0f, 1, 18},  {0.5f, 1.0f, 10, 18}, {0.25f, 0.5f, 6, 10},
        {0.5f, 0.5f, 10, 10}, {0.3f, 0.3f, 1, 0},   {0.7f, 0.7f, 1, 0},
    };
    for (const Case& c : cases)
    {
        // The picture is refilled before each case, so pixels from the case before cannot satisfy
        // the comparison.
        std::fill(dst.begin(), dst.end(), 7u);
        EXPECT_EQ(MP_UI_previewCropView(vw, vh, dst.data(), iw, ih, src.data(), c.x0, 0, c.x1, 1, nullptr, nullptr,
                                        nullptr, nullptr),
                  1);
        for (int row = 0; row < vh; ++row)
            for (int col = 0; col < vw; ++col)
            {
                uint32_t expected = 0xFF2E2E2Eu;
                if (row >= 2 && row < 7)
                {
                    // Rows 2 and 6, the first and last of the letterbox, stay grey even though the
                    // selection spans the full height; the same holds for columns 0 and 19 at full
                    // width.
                    const bool inside = row > 2 && row < 6 && col >= c.first && col <= c.last;
                    expected = inside ? HighBytes(sample(col, row)) : grey(sample(col, row));
                }
                EXPECT_EQ(dst[row * vw + col], expected) << c.x0 << "-" << c.x1 << " at " << col << "," << row;
            }
    }

    // Null buffers and empty sizes: outputs -1, result 0, nothing drawn.
    for (int size : {0, 1})
    {
        std::fill(dst.begin(), dst.end(), 7u);
        // The outputs start at 5, so the sum of -4 further down shows that they were overwritten
        // with -1 even though the call failed.
        l = t = r = b = 5;
        const int res = size ? MP_UI_previewCropView(vw, vh, dst.data(), iw, ih, nullptr, 0, 0, 1, 1, &l, &t, &r, &b)
                             : MP_UI_previewCropView(vw, vh, dst.data(), 0, ih, src.data(), 0, 0, 1, 1, &l, &t, &r, &b);
        EXPECT_EQ(res, 0);
        EXPECT_EQ(l + t + r + b, -4.0f);
        EXPECT_EQ(dst, std::vector<uint32_t>(vw * vh, 7u));
    }

    ExpectSameForThreadCounts(37 * 23, [&](uint32_t* out) {
        MP_UI_previewCropView(37, 23, out, iw, ih, src.data(), 0.1f, 0.2f, 0.8f, 0.9f, nullptr, nullptr, nullptr,
                              nullptr);
    });
}

// The shadow darkens a pixel by the share of caption pixels in the 11 x 11 window around it. The
// caption here is a 5 x 5 block at 12..16, so the shadow reaches from 7 to 21 in both directions.
TEST_F(ViewsTest, CaptionShadowDarkestNextToTheText)
{
    const int w = 30, h = 30;
    std::vector<uint16_t> mask = Image(w, h, 0);
    for (int y = 12; y < 17; ++y)
        for (int x = 12; x < 17; ++x)
            mask[(y * w + x) * 3] = 65535;
    auto shade = [&](std::vector<uint16_t>& img) {
        MP_UI_calcCropViewShadowedText(img.data(), mask.data(), w, w, h, 12, 17, 12, 17, 0, w, 0, h);
    };
    std::vector<uint16_t> img = Image(w, h, 40000);
    shade(img);
    auto at = [&](int x, int y) { return img[(y * w + x) * 3]; };
    // Recounts the window by brute force. For (11, 14) it holds 25 caption pixels out of 121, so
    // the factor is 96 / 121 * 256 = 203 and 40000 falls to 31718. At x = 9 there are 15 caption
    // pixels, which gives 35000.
    auto expected = [&](int x, int y) {
        int count = 0, area = 0;
        for (int wy = std::max(0, y - 5); wy <= std::min(h - 1, y + 5); ++wy)
            for (int wx = std::max(0, x - 5); wx <= std::min(w - 1, x + 5); ++wx)
            {
                ++area;
                count += (wx >= 12 && wx < 17 && wy >= 12 && wy < 17) ? 1 : 0;
            }
        const int factor = static_cast<int>(static_cast<float>(area - count) / static_cast<float>(area) * 256.0f);
        return (40000 * factor) >> 8;
    };
    EXPECT_EQ(at(14, 14), 40000); // letters unchanged
    for (int x : {7, 9, 11})
        EXPECT_EQ(at(x, 14), expected(x, 14)) << x;
    EXPECT_LT(at(11, 14), at(9, 14));
    EXPECT_LT(at(9, 14), at(7, 14));
    EXPECT_EQ(at(6, 14), 40000); // outside the grown caption
    // The far corner of the shadow: its window touches one caption pixel, so the factor is 253 and
    // the value 39531.
    EXPECT_EQ(at(21, 21), expected(21, 21));
    EXPECT_EQ(at(22, 14), 40000);

    // A mask rectangle at the image's left edge clamps the window.
    std::vector<uint16_t> edgeMask = Image(10, 10, 0);
    for (int y = 0; y < 10; ++y)
        edgeMask[(y * 10 + 2) * 3] = 65535;
    std::vector<uint16_t> edgeImg = Image(w, h, 40000);
    // The mask is 10 pixels wide while the image rows are 30 wide, so the two buffers have to be
    // indexed with separate pitches.
    MP_UI_calcCropViewShadowedText(edgeImg.data(), edgeMask.data(), w, 10, 10, 2, 3, 0, 10, 0, 10, 0, 10);
    // Pixel (0, 0): window columns 0..5, rows 0..5 -> 36 pixels, 6 of them text.
    EXPECT_EQ(edgeImg[0], (40000 * static_cast<int>(30.0f / 36.0f * 256.0f)) >> 8);

    std::vector<uint16_t> first;
    // The slice comparison is written out here because the caption code works on 16-bit samples,
    // while the fixture's helper takes 32-bit pixels.
    for (int threads : {1, 2, 8})
    {
        MP_UI_SetIdealThreadCount(threads);
        std::vector<uint16_t> again = Image(w, h, 40000);
        shade(again);
        if (first.empty())
            first = again;
        EXPECT_EQ(again, first) << threads;
    }
}

// Checks the refusals first (a running calculation, null buffers, empty sizes), each with result 0
// and an untouched picture, and then the drawn view against the engine's bilinear sampler.
TEST_F(ViewsTest, GeometryView)
{
    const int vw = 12, vh = 8, iw = 9, ih = 9;
    const std::vector<uint16_t> src = Pattern(iw, ih);
    std::vector<uint32_t> dst(vw * vh, 7u);
    MP_UI_SetIsCalculatingMode(1);
    EXPECT_EQ(MP_UI_previewGeometryViewGeometries(vw, vh, dst.data(), iw, ih, src.data()), 0);
    EXPECT_EQ(dst, std::vector<uint32_t>(vw * vh, 7u));
    MP_UI_SetIsCalculatingMode(0);
    EXPECT_EQ(MP_UI_previewGeometryViewGeometries(vw, vh, nullptr, iw, ih, src.data()), 0);
    EXPECT_EQ(MP_UI_previewGeometryViewGeometries(vw, vh, dst.data(), iw, ih, nullptr), 0);
    EXPECT_EQ(MP_UI_previewGeometryViewGeometries(vw, vh, dst.data(), 0, ih, src.data()), 0);
    EXPECT_EQ(MP_UI_previewGeometryViewGeometries(vw, 0, dst.data(), iw, ih, src.data()), 0);
    EXPECT_EQ(dst, std::vector<uint32_t>(vw * vh, 7u));

    MP_UI_SetBackgroundColor(0x102030);
    EXPECT_EQ(MP_UI_previewGeometryViewGeometries(vw, vh, dst.data(), iw, ih, src.data()), 1);
    // Letterbox columns 2..9 (8 wide), all rows.
    EXPECT_EQ(dst[0], 0xFF102030u);
    EXPECT_EQ(dst[3 * vw + 11], 0xFF102030u);
    for (int r : {0, 3, 7})
        for (int c : {2, 5, 9})
        {
            int R, G, B;
            // The divisor is the drawn size plus one, 8 + 1 = 9. It equals the image size here, so
            // the samples fall on whole source pixels: view column 9 reads x = 7.
            const float x = static_cast<float>((c - 2) * iw) / 9.0f;
            const float y = static_cast<float>(r * ih) / 9.0f;
            MP_tex2D16intBilinearToInt(iw, ih, src.data(), &R, &G, &B, x, y);
            EXPECT_EQ(dst[r * vw + c], Argb(R >> 8, G >> 8, B >> 8)) << c << "," << r;
        }

    ExpectSameForThreadCounts(41 * 29, [&](uint32_t* out) {
        MP_UI_previewGeometryViewGeometries(41, 29, out, iw, ih, src.data());
    });
}

TEST_F(ViewsTest, TextureThumbnails)
{
    const int slot = 1017, tw = 16, th = 16;
    // The temporary vector lives until the end of the full expression, so its buffer stays valid
    // for the whole call. The slots 1024 and -1 lie outside the accepted range.
    EXPECT_EQ(MP_UI_previewTextureView(32, 32, std::vector<uint32_t>(32 * 32).data(), 1024), 0);
    EXPECT_EQ(MP_UI_previewTextureView(32, 32, std::vector<uint32_t>(32 * 32).data(), -1), 0);
    // Emptying the slot first makes the next call test a valid index without a texture.
    MP_UI_FreeTextureData(slot);
    EXPECT_EQ(MP_UI_previewTextureView(32, 32, std::vector<uint32_t>(32 * 32).data(), slot), 0);

    // A magenta colour texture: the 8-pixel checkerboard in greys 0x2F and 0x4F.
    MP_UI_AllocTextureData(slot, tw, th, 3, 1);
    unsigned char* t8 = static_cast<unsigned char*>(MP_UI_GetTexturePointer(slot));
    ASSERT_NE(t8, nullptr);
    for (int i = 0; i < tw * th; ++i)
    {
        t8[i * 3] = 255;
        t8[i * 3 + 1] = 0;
        t8[i * 3 + 2] = 255;
    }
    const int v = 32;
    std::vector<uint32_t> dst(v * v, 0u);
    EXPECT_EQ(MP_UI_previewTextureView(v, v, dst.data(), slot), 1);
    for (int r = 0; r < v; ++r)
        for (int c = 0; c < v; ++c)
        {
            // A square is dark where column and row lie in the same half of their 16-pixel period.
            // (0, 0) and (8, 8) are dark, (8, 0) and (0, 8) are light.
            const bool dark = ((c & 8) && (r & 15) > 7) || (!(c & 8) && (r & 15) <= 7);
            EXPECT_EQ(dst[r * v + c], Grey(dark ? 0x2F : 0x4F)) << c << "," << r;
        }
    EXPECT_EQ(dst[0], Grey(0x2F));
    EXPECT_EQ(dst[8], Grey(0x4F));
    EXPECT_EQ(dst[8 * v], Grey(0x4F));
    EXPECT_EQ(dst[8 * v + 8], Grey(0x2F));

    // One non-key pixel shows its colour; types 2 and 3 and the green channel of type 0.
    for (int i = 0; i < tw * th; ++i)
    {
        t8[i * 3] = static_cast<unsigned char>(i);
        t8[i * 3 + 1] = static_cast<unsigned char>(255 - i);
        t8[i * 3 + 2] = 77;
    }
    struct Case
    {
        int type;
        // Type 2 squeezes the range into its middle: 0 becomes 32767 >> 9 = 63 and 77 becomes 102.
        // Type 3 averages red and green, which add up to 255 in this texture, so it gives grey 127
        // throughout.
        std::function<uint32_t(int, int, int)> pixel; // from the 16-bit-scale samples
    } cases[] = {
        {1, [](int R, int G, int B) { return Argb(R >> 8, G >> 8, B >> 8); }},
        {2, [](int R, int G, int B) { return Argb((R + 32767) >> 9, (G + 32767) >> 9, (B + 32767) >> 9); }},
        {3, [](int R, int G, int) { return Grey((R + G) >> 9); }},
    };
    for (const Case& c : cases)
    {
        MP_UI_AllocTextureData(slot, tw, th, 3, c.type);
        // The pointer is fetched again after each allocation, since the earlier one belongs to the
        // previous texture.
        t8 = static_cast<unsigned char*>(MP_UI_GetTexturePointer(slot));
        for (int i = 0; i < tw * th; ++i)
        {
            t8[i * 3] = static_cast<unsigned char>(i);
            t8[i * 3 + 1] = static_cast<unsigned char>(255 - i);
            t8[i * 3 + 2] = 77;
        }
        EXPECT_EQ(MP_UI_previewTextureView(v, v, dst.data(), slot), 1);
        for (int r : {0, 13, 31})
            for (int col : {0, 17, 31})
            {
                // Again the divisor is the view size plus one. Column 17 reads texel 17 * 16 / 33
                // = 8 and column 31 reads texel 15, so the index stays inside the texture without
                // a clamp.
                const int sx = static_cast<int>(static_cast<float>(col * tw) / 33.0f);
                const int sy = static_cast<int>(static_cast<float>(r * th) / 33.0f);
                const unsigned char* p = &t8[(sy * tw + sx) * 3];
                EXPECT_EQ(dst[r * v + col], c.pixel(p[0] * 256, p[1] * 256, p[2] * 256))
                    << "type " << c.type << " at " << col << "," << r;
            }
    }
    MP_UI_AllocTextureData(slot, tw, th, 3, 0);
    t8 = static_cast<unsigned char*>(MP_UI_GetTexturePointer(slot));
    // For type 0 the expected grey comes from the green channel alone, so green is the channel
    // that gets values.
    for (int i = 0; i < tw * th; ++i)
        t8[i * 3 + 1] = static_cast<unsigned char>(i);
    EXPECT_EQ(MP_UI_previewTextureView(v, v, dst.data(), slot), 1);
    const float x = static_cast<float>(17 * tw) / 33.0f, y = static_cast<float>(13 * th) / 33.0f;
    // Type 0 samples bilinearly at about (8.24, 6.30), where the types above take the nearest
    // texel. The engine's own sampler supplies the expected value, so this checks the coordinates,
    // the channel and the shift.
    EXPECT_EQ(dst[13 * v + 17], Grey(MP_tex2D8intBilinearGreenToInt(tw, th, t8, x, y) >> 8));

    ExpectSameForThreadCounts(45 * 27, [&](uint32_t* out) { MP_UI_previewTextureView(45, 27, out, slot); });
    MP_UI_FreeTextureData(slot);
}
} // namespace views_tests
