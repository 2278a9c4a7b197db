// The hue-sector palette and its spectrum twin by name: every pixel against a reference written from
// the formula, and the grey, black and pure-red cases.
#include <cmath>
#include <string>

#include "filter_support.h"
#include "kernels/MP_kernels.h"

using namespace ftest;

namespace
{
// Checks two palette filters against Reference, which works out one pixel in plain scalar steps,
// and against fixed numbers for a few special colours. Call turns eight sliders into a parameter
// block and runs the chosen filter directly; Reference takes the weights derived from those
// sliders instead, so a test has to map each slider to 2 * slider - 1 first. The remaining tests
// compare the filters with themselves across picture shapes and thread counts, and check the
// progress values they post.
class Palette : public FilterTest
{
};

void Reference(const float w[8], bool spectrum, const unsigned short* in, unsigned short* out)
{
    // Eight anchor colours, one for each weight. Only their direction counts, since each is
    // divided by its length below.
    static const float A[8][3] = {{1, 0.01f, 0.01f}, {1, 0.5f, 0.01f}, {1, 1, 0.01f},  {0.01f, 1, 0.01f},
                                  {0.01f, 1, 1},     {0.01f, 0.01f, 1}, {1, 0.01f, 1}, {1, 0.05f, 0.5f}};
    // The power for each anchor: a higher one narrows the range of colours that the weight
    // reaches.
    static const int E[8] = {4, 12, 12, 3, 7, 2, 12, 12};
    const float r = in[0] * kInv, g = in[1] * kInv, b = in[2] * kInv;
    // The offset keeps the length above zero, so black can be normalised and points in the
    // direction of grey.
    const float l[3] = {r + 0.001f, g + 0.001f, b + 0.001f};
    const float len = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
    float sigma = 0.0f;
    for (int k = 0; k < 8; ++k)
    {
        const float an = std::sqrt(A[k][0] * A[k][0] + A[k][1] * A[k][1] + A[k][2] * A[k][2]);
        float d = 0.0f;
        for (int c = 0; c < 3; ++c)
            d += std::fabs(l[c] / len - A[k][c] / an);
        // Closeness to the anchor: 1 for the same direction, less as the summed channel
        // differences grow.
        const float s = 1.0f - 0.3333f * d;
        float pw;
        // The comparison with the filter is exact, so the grouping of these products matters:
        // another order can round differently.
        switch (E[k])
        {
        case 2: pw = s * s; break;
        case 3: pw = s * s * s; break;
        case 4: pw = (s * s) * (s * s); break;
        case 7: pw = (s * s) * (s * s) * (s * s) * s; break;
        default: { const float s6 = (s * s) * (s * s) * (s * s); pw = s6 * s6; }
        }
        sigma += w[k] * pw;
    }
    float V = std::max(r, std::max(g, b));
    const float m = std::min(r, std::min(g, b));
    float D = V - m;
    // A grey has no spread and gets 0.001 instead, which avoids a division by zero and leaves it a
    // trace of saturation.
    if (!(D > 0.0f))
        D = 0.001f;
    float h = 0.0f, S = 0.0f;
    if (V <= 0.0f)
        V = 0.0f;
    else
    {
        S = D / V;
        // Red is tested first, so a tie of red and green counts as red: 40000, 40000, 100 gives (g
        // - b) / D = 1, which is 60 degrees.
        h = V == r ? (g - b) / D : (V == g ? (b - r) / D + 2.0f : (r - g) / D + 4.0f);
        h *= 60.0f;
        if (h < 0.0f)
            h += 360.0f;
        h /= 60.0f;
    }
    // The square root lets weak colours gain relatively more, while S = 0 stays unmoved by any
    // weight.
    float S2 = S + std::sqrt(S) * sigma, om = 1.0f - S2;
    if (S2 > 1.0f)
        S2 = 1.0f, om = 0.0f;
    else if (S2 < 0.001f)
        S2 = 0.001f, om = 0.999f;
    float V2 = V;
    // Only the spectrum filter moves brightness, against the sign of sigma, with a floor of 0.001.
    if (spectrum)
        V2 = std::min(1.0f, std::max(0.001f, V - 0.5f * sigma));
    const int i = static_cast<int>(std::floor(h));
    const float f = h - i, p = V2 * om, q = V2 * (1 - S2 * f), t = V2 * (1 - S2 * (1 - f));
    const float tab[6][3] = {{V2, t, p}, {q, V2, p}, {p, V2, t}, {p, q, V2}, {t, p, V2}, {V2, p, q}};
    // A sector outside 0..5 has no row in the table, so the input colour is returned.
    const float res[3] = {i >= 0 && i < 6 ? tab[i][0] : r, i >= 0 && i < 6 ? tab[i][1] : g,
                          i >= 0 && i < 6 ? tab[i][2] : b};
    // The cast truncates: 29934.47 becomes 29934.
    for (int c = 0; c < 3; ++c)
        out[c] = static_cast<unsigned short>(static_cast<int>(res[c] * 65535.0f));
}

Image Call(const char* name, const float sliders[8], Image src, int w, int h)
{
    ParamsPtr P = MakeParams();
    for (int k = 0; k < 8; ++k)
        P->p[k][0] = sliders[k];
    // Prefilled with 7 so that samples the filter fails to write show up. The two sixes in the
    // call are bytes per pixel, three 16-bit samples each.
    Image dst(src.size(), 7);
    MP_KernelFunction* f = std::string(name) == "MP_calcPixelColorPalette" ? MP_calcPixelColorPalette
                                                                          : MP_calcPixelColorSpectrum;
    EXPECT_EQ(f(static_cast<unsigned>(w), static_cast<unsigned>(h), src.data(), dst.data(), 6, 6, P.get()), 0);
    return dst;
}

const Driver kPaletteDrivers[] = {
    {"MP_calcPixelColorPalette", [](MP_Params* P) { Sliders(P, {0.2f, 0.9f, 0.5f, 0.1f, 0.7f, 0.3f, 1.0f, 0.0f}); }},
    {"MP_calcPixelColorSpectrum", [](MP_Params* P) { Sliders(P, {0.8f, 0.1f, 0.6f, 0.9f, 0.2f, 0.3f, 0.0f, 1.0f}); }},
};
} // namespace

TEST_F(Palette, EveryDriverGivesTheSameBytesOnEveryShapeAndThreadCount)
{
    // Sizes 1, 3, 5 and 7 lie below one step of sixteen pixels, 64 is exactly four steps and 130
    // leaves two over.
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}, {3, 130}};
    ExpectSameBytesEverywhere(kPaletteDrivers, shapes);
}

TEST_F(Palette, EveryPixelFollowsTheFormula)
{
    // The last row gives weights of 2 and -2, beyond the slider range; the first gives 0
    // throughout.
    static const float settings[][8] = {{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
                                        {0.2f, 0.9f, 0.5f, 0.1f, 0.7f, 0.3f, 1.0f, 0.0f},
                                        {1, 1, 1, 1, 1, 1, 1, 1},
                                        {0, 0, 0, 0, 0, 0, 0, 0},
                                        {1.5f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}};
    Image input = Noise(29, 11, 5);
    // Black, grey, pure red, then a red-green tie and a green-blue tie, which take different
    // branches of the hue formula.
    const unsigned short fixed[] = {0, 0, 0, 30000, 30000, 30000, 65535, 0, 0, 40000, 40000, 100, 5, 40000, 40000};
    std::copy(std::begin(fixed), std::end(fixed), input.begin());
    for (const char* name : {"MP_calcPixelColorPalette", "MP_calcPixelColorSpectrum"})
        for (const auto& set : settings)
        {
            float w[8];
            for (int k = 0; k < 8; ++k)
                w[k] = 2.0f * set[k] - 1.0f;
            Image expected(input.size());
            for (size_t i = 0; i < input.size(); i += 3)
                Reference(w, std::string(name) == "MP_calcPixelColorSpectrum", &input[i], &expected[i]);
            for (int threads : {1, 2, 8})
            {
                MP_UI_SetIdealThreadCount(threads);
                EXPECT_EQ(Call(name, set, input, 29, 11), expected) << name << " " << set[0] << " threads " << threads;
            }
        }
}

// Rows are worked sixteen pixels a step where the processor allows; a one-pixel-wide column takes the
// one-pixel form only. The same pixels as a wide image and as a column must agree, down to greys,
// black, ties between channels and weights outside 0..1.
TEST_F(Palette, WideRowsMatchOnePixelAtATime)
{
    // 69 pixels are four steps of sixteen and a remainder of five, so both forms run within each
    // row.
    const int w = 16 * 4 + 5, h = 5;
    Image input = Noise(w, h, 9);
    const Image& special = EdgeColourPixels();
    // The special colours start at the second row and must fit in the remaining four.
    std::copy(special.begin(), special.end(), input.begin() + w * 3);
    static const float settings[][8] = {{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
                                        {0.2f, 0.9f, 0.5f, 0.1f, 0.7f, 0.3f, 1.0f, 0.0f},
                                        {3.0f, -2.0f, 5.0f, -4.0f, 2.5f, -1.5f, 4.0f, -3.0f},
                                        {-9.0f, -9.0f, -9.0f, -9.0f, -9.0f, -9.0f, -9.0f, -9.0f}};
    for (const char* name : {"MP_calcPixelColorPalette", "MP_calcPixelColorSpectrum"})
        for (const auto& set : settings)
        {
            const Image wide = Call(name, set, input, w, h), column = Call(name, set, input, 1, w * h);
            int bad = 0;
            // Every mismatch is counted, but only the first three are printed.
            for (size_t i = 0; i < input.size(); ++i)
                if (wide[i] != column[i] && bad++ < 3)
                    ADD_FAILURE() << name << " weight " << set[0] << " pixel " << i / 3 << " channel "
                                  << i % 3 << ": " << wide[i] << " wide, " << column[i] << " alone";
            EXPECT_EQ(bad, 0) << name << " weight " << set[0];
        }
}

TEST_F(Palette, GreyBlackAndPureRedCases)
{
    const float neutral[8] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    // All weights are 0 here, so a grey loses just 0.001 * 65535 = 65.5 in green and blue: 30000
    // gives 29934. At 30 the saturation 0.001 / V exceeds 1 and is capped, which leaves 30, 0, 0.
    EXPECT_EQ(Call("MP_calcPixelColorPalette", neutral,
                   Image{30000, 30000, 30000, 65535, 65535, 65535, 100, 100, 100, 30, 30, 30, 0, 0, 0}, 5, 1),
              (Image{30000, 29934, 29934, 65535, 65469, 65469, 100, 34, 34, 30, 0, 0, 0, 0, 0}));
    float red[8] = {0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    // Weight -1 on the red anchor cuts saturation from 1 to about 0.024, so green and blue rise to
    // 63967. With weight 1 the saturation is capped at 1 and red is unchanged.
    EXPECT_EQ(Call("MP_calcPixelColorPalette", red, Image{65535, 0, 0}, 1, 1), (Image{65535, 63967, 63967}));
    red[0] = 1.0f;
    EXPECT_EQ(Call("MP_calcPixelColorPalette", red, Image{65535, 0, 0}, 1, 1), (Image{65535, 0, 0}));
    // The spectrum twin: black turns into a dark grey for a summed weight of at least 0, a brighter
    // one when every weight is -1.
    EXPECT_EQ(Call("MP_calcPixelColorSpectrum", neutral, Image{0, 0, 0}, 1, 1), (Image{65, 65, 65}));
    const float ones[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(Call("MP_calcPixelColorSpectrum", ones, Image{0, 0, 0}, 1, 1), (Image{65, 65, 65}));
    const float minus[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // With sigma negative, V - 0.5 * sigma rises from 0 to about 0.278, or 18240. Saturation sits
    // at its floor of 0.001, which puts the other two channels 18 lower.
    const Image lifted = Call("MP_calcPixelColorSpectrum", minus, Image{0, 0, 0}, 1, 1);
    EXPECT_NEAR(lifted[0], 18240, 3);
    EXPECT_NEAR(lifted[1], 18222, 3);
    EXPECT_NEAR(lifted[2], 18222, 3);
}

TEST_F(Palette, ProgressAfterEveryFourthBand)
{
    // 3074 rows at 8 threads: six bands, posts after bands 0 and 4.
    MP_UI_SetIdealThreadCount(8);
    const float set[8] = {0.2f, 0.9f, 0.5f, 0.1f, 0.7f, 0.3f, 1.0f, 0.0f};
    for (const char* name : {"MP_calcPixelColorPalette", "MP_calcPixelColorSpectrum"})
    {
        // Call goes straight to the filter, so the category, start and span that the entry by name
        // takes as arguments are set here.
        MP::_category = 5;
        MP::_progressstart = 0.1f;
        MP::_progressdelta = 0.5f;
        Posts().clear();
        Call(name, set, Noise(1, 3074, 2), 1, 3074);
        ASSERT_EQ(Posts().size(), 2u) << name;
        // Band j posts at index j / 4, with the share of rows finished by its end scaled to the
        // span and added to the start.
        for (int j : {0, 4})
        {
            const float end = static_cast<float>(MP::PackSliceEnd(j, 6, 8, 8, 3074));
            EXPECT_NEAR(Posts()[j / 4].value, end / 3074.0f * 0.5f + 0.1f, 1e-6f) << name << " " << j;
        }
    }
}
