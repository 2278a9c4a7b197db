// Hue exposure and hue shift by name: six sector sliders on the squared channels, against references
// written from their descriptions, and the hand values of greys and pure colours.
#include <cmath>
#include <string>
#include <vector>

#include "hue_toning_support.h"
#include "kernels/MP_kernels.h"
#include "kernels/MP_registry.h"

using namespace htest;

namespace
{
// Checks two kernels that give each of six hue sectors its own slider. The references share a
// front end: channels are squared, SquaredHsv finds hue and saturation, and SectorOf picks the
// slider and a weight that fades toward the sector's edges. ExposeRef turns these into one gain
// for all three channels, while ShiftRef rotates the squared colour, takes the root and blends it
// with the input. Black skips the front end, which needs a value above zero. A further test has no
// reference and compares two layouts of the same pixels instead.
class HueTest : public FilterTest
{
};

using Six = std::vector<float>;

void SixSliders(MP_Params* P, const Six& s)
{
    for (int k = 0; k < 6; ++k)
        P->p[k][0] = s[static_cast<size_t>(k)];
}

// Hue K and saturation of the squared channels (V > 0), red before green before blue.
void SquaredHsv(float R2, float G2, float B2, float* K, float* S, float* V)
{
    *V = std::max(R2, std::max(G2, B2));
    // A grey has no spread and gets 0.001 instead, so its saturation is 0.001 / V. V is a squared
    // channel, so this passes 1 for levels below about 2072.
    float d = *V - std::min(R2, std::min(G2, B2));
    if (!(d > 0.0f))
        d = 0.001f;
    *S = d / *V;
    // Testing red first makes a grey hue 0, and so part of the red sector. Pure cyan ties green
    // and blue, takes the green branch and gets (1 - 0) / 1 + 2, or 180 degrees.
    float h = R2 == *V ? (G2 - B2) / d : (G2 == *V ? (B2 - R2) / d + 2.0f : (R2 - G2) / d + 4.0f);
    *K = 60.0f * h;
    if (*K < 0.0f)
        *K += 360.0f;
}

// The sector of K and its linear weight (c = 0.0333333).
int SectorOf(float K, float* I)
{
    // About 1 / 30, so the weight falls from 1 at a sector's centre to roughly 0 at its edge 30
    // degrees away.
    const float c = 0.0333333f;
    // Red straddles the zero point and needs a branch on each side: hues 350 and 10 both get
    // weight 0.667 in sector 0.
    if (K >= 330.0f)
    {
        *I = 1.0f - (360.0f - K) * c;
        return 0;
    }
    if (K < 30.0f)
    {
        *I = 1.0f - K * c;
        return 0;
    }
    // Rounds to the nearest centre: 89 gives sector 1, 90 gives sector 2. With both red ranges
    // gone the result is 1 to 5.
    const int s = static_cast<int>((K + 30.0f) / 60.0f);
    *I = 1.0f - std::fabs(60.0f * s - K) * c;
    return s;
}

PixelRef ExposeRef(const Six& sl)
{
    return [sl](unsigned short R, unsigned short G, unsigned short B, unsigned short* out)
    {
        const float r = R * kInv, g = G * kInv, b = B * kInv;
        const float F = 0.299f * r + 0.587f * g + 0.114f * b;
        // These starting values serve black: S stays 0 and F is 0, so the gain below is 0 and no
        // division by V takes place.
        float S = 0.0f, I = 1.0f, w = 2.0f * sl[0] - 1.0f;
        if (std::max(r * r, std::max(g * g, b * b)) != 0.0f)
        {
            float K, V;
            SquaredHsv(r * r, g * g, b * b, &K, &S, &V);
            w = 2.0f * sl[static_cast<size_t>(SectorOf(K, &I))] - 1.0f;
            I = std::max(0.0f, I);
        }
        // With w at 0 the gain is F / (F + 0.001), so even neutral sliders darken: level 32768
        // becomes 32702 and level 65 becomes 32.
        const float phi = (std::sqrt(I) * S * w + 1.0f) * F / (F + 0.001f);
        out[0] = Sample(r * phi);
        out[1] = Sample(g * phi);
        out[2] = Sample(b * phi);
    };
}

PixelRef ShiftRef(const Six& sl)
{
    std::vector<float> p01(65536), p06(65536), p08(65536), root(65536);
    for (int i = 0; i < 65536; ++i)
    {
        const float x = i * kInv;
        p01[static_cast<size_t>(i)] = std::pow(x, 0.1f);
        p06[static_cast<size_t>(i)] = std::pow(x, 0.6f);
        p08[static_cast<size_t>(i)] = std::pow(x, 0.8f);
        root[static_cast<size_t>(i)] = std::sqrt(x);
    }
    return [=](unsigned short R, unsigned short G, unsigned short B, unsigned short* out)
    {
        const float c[3] = {R * kInv, G * kInv, B * kInv};
        const float sq[3] = {c[0] * c[0], c[1] * c[1], c[2] * c[2]};
        const float V = std::max(sq[0], std::max(sq[1], sq[2]));
        float S = 0.0f, weight = 1.0f, K2;
        if (V == 0.0f)
            K2 = 360.0f * sl[0] - 180.0f;
        else
        {
            float K, I, Vs;
            SquaredHsv(sq[0], sq[1], sq[2], &K, &S, &Vs);
            const int s = SectorOf(K, &I);
            // The index falls by 2184.5 per degree, from 65535 at the centre to 0 at 30 degrees.
            // Halfway out, the weight is about 0.57 with the 0.8 table, 0.66 with 0.6 and 0.71
            // with the root, against 0.5 in the linear sectors.
            auto shaped = [&](const std::vector<float>& t, float centre)
            { return t[static_cast<size_t>(static_cast<int>(65535.0f - 2184.5f * std::fabs(centre - K)))]; };
            switch (s)
            {
            case 0:
                weight = I;
                break;
            case 1:
                weight = 1.0f - std::fabs(60.0f - K) / 30.0f;
                break;
            case 2:
                weight = shaped(p08, 120.0f);
                break;
            case 3:
                weight = shaped(p06, 180.0f);
                break;
            case 4:
                weight = shaped(root, 240.0f);
                break;
            default:
                weight = shaped(p06, 300.0f);
                break;
            }
            K2 = K + (360.0f * sl[static_cast<size_t>(s)] - 180.0f);
        }
        if (K2 < 0.0f)
            K2 += 360.0f;
        else if (K2 >= 360.0f)
            K2 -= 360.0f;
        // 65 is 0.001 * 65535 truncated, the entry that matches the lowest saturation; dark greys
        // exceed 1 and take the last entry.
        int index = 65;
        if (S > 1.0f)
        {
            S = 1.0f;
            index = 65535;
        }
        else if (S >= 0.001f)
            index = static_cast<int>(S * 65535.0f);
        else
            S = 0.001f;
        float n[3] = {sq[0], sq[1], sq[2]};
        RefRgb(K2, S, V, n);
        // O is the share of the turned colour in levels: saturation to the power 0.1 times the
        // sector weight. The small exponent keeps it high even for pale colours; saturation 0.01
        // still gives 0.63.
        const float O = p01[static_cast<size_t>(index)] * weight * 65535.0f;
        // The root undoes the squaring. A grey of 1000 squares to 15.26 levels, is cut to 15 and
        // returns as 991 in red.
        for (int k = 0; k < 3; ++k)
            out[k] = Level(c[k] * (65535.0f - O) +
                           O * root[static_cast<size_t>(static_cast<int>(n[k] * 65535.0f))]);
    };
}

const Image kHuePixels = {0,     0,     0,     65535, 65535, 65535, 30000, 30000, 30000, 1000,  1000,  1000,
                          50000, 10000, 10000, 10000, 50000, 10000, 0,     40000, 40000, 20000, 20000, 60000,
                          60000, 60000, 5000,  40000, 5000,  40000, 65535, 0,     1,     257,   261,   5};

const Six kDefaults = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};

const Driver kHueDrivers[] = {
    {"MP_calcPixelHueExpose",
     [](MP_Params* P) {
         SixSliders(P, {0.9f, 0.2f, 0.6f, 0.45f, 0.7f, 0.1f});
     }},
    {"MP_calcPixelHueShift",
     [](MP_Params* P) {
         SixSliders(P, {0.7f, 0.3f, 0.9f, 0.4f, 0.55f, 0.05f});
     }},
};
} // namespace

TEST_F(HueTest, EveryDriverGivesTheSameBytesOnEveryShapeAndThreadCount)
{
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}, {3, 130}};
    ExpectSameBytesEverywhere(kHueDrivers, shapes);
}

TEST_F(HueTest, HueExposeScalesEachSector)
{
    const Six settings[] = {kDefaults,
                            {1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
                            {0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
                            {0.9f, 0.2f, 0.6f, 0.45f, 0.7f, 0.1f},
                            {0.5f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f}};
    for (const Six& s : settings)
        ExpectPixels(
            "MP_calcPixelHueExpose", [&](MP_Params* P) { SixSliders(P, s); }, ExposeRef(s), kHuePixels,
            "red " + std::to_string(s[0]));

    auto run = [](const Six& s, Image in)
    {
        return RunPixels(
            "MP_calcPixelHueExpose", [&](MP_Params* P) { SixSliders(P, s); }, in);
    };
    // Defaults: every pixel scaled by F / (F + 0.001).
    EXPECT_EQ(run(kDefaults, {32768, 32768, 32768, 65535, 65535, 65535, 65, 65, 65}),
              (Image{32702, 32702, 32702, 65469, 65469, 65469, 32, 32, 32}));
    // "Rot" at 1: greys count as red of saturation 0.001 / V, so dark greys are lifted strongly.
    const Six red1 = {1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    // For level 655, V is about 0.0001 and S about 10.01, so the gain is 11.01 * 0.909 = 10.01 and
    // 655 becomes 6556.
    const Image lifted = run(red1, {655, 655, 655, 65, 65, 65, 50000, 10000, 10000});
    EXPECT_EQ(Image(lifted.begin(), lifted.begin() + 3), (Image{6556, 6556, 6556}));
    for (int c = 3; c < 6; ++c)
        EXPECT_NEAR(lifted[static_cast<size_t>(c)], 32934, 3);
    EXPECT_EQ(lifted[6], 65535); // pure red clamps
    // "Rot" at 0: greys darker than about 2072 go black.
    const Image dark = run({0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {2000, 2000, 2000, 2150, 2150, 2150});
    // At 2000 saturation is 1.07, so 1 - S is negative and the result is held at 0; at 2150 it is
    // 0.93 and a little remains.
    EXPECT_EQ(Image(dark.begin(), dark.begin() + 3), (Image{0, 0, 0}));
    EXPECT_GT(dark[3], 0);
}

TEST_F(HueTest, HueShiftTurnsEachSector)
{
    const Six settings[] = {kDefaults,
                            {0.5f, 0.5f, 2.0f / 3.0f, 0.5f, 0.5f, 0.5f},
                            {0.7f, 0.3f, 0.9f, 0.4f, 0.55f, 0.05f},
                            {1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f},
                            {0.2f, 0.8f, 0.1f, 0.75f, 0.9f, 0.5f}};
    for (const Six& s : settings)
        ExpectPixels(
            "MP_calcPixelHueShift", [&](MP_Params* P) { SixSliders(P, s); }, ShiftRef(s), kHuePixels,
            "green " + std::to_string(s[2]));

    auto run = [](const Six& s, Image in)
    {
        return RunPixels(
            "MP_calcPixelHueShift", [&](MP_Params* P) { SixSliders(P, s); }, in);
    };
    // Defaults: greys turn toward red (saturation 0.001 / V), greys below about 2072 pure red; black stays.
    EXPECT_EQ(run(kDefaults, {30000, 30000, 30000, 5000, 5000, 5000, 1000, 1000, 1000, 0, 0, 0}),
              (Image{29999, 29957, 29957, 4997, 4617, 4617, 991, 0, 0, 0, 0, 0}));
    // Green turned by +60 degrees moves to cyan.
    const Image cyan = run({0.5f, 0.5f, 2.0f / 3.0f, 0.5f, 0.5f, 0.5f}, {10000, 50000, 10000});
    EXPECT_NEAR(cyan[0], 9997, 2);
    EXPECT_NEAR(cyan[1], 49999, 2);
    // Saturation 0.96 gives a share of 0.996, so a trace of the old 10000 keeps blue under 50000.
    EXPECT_NEAR(cyan[2], 49836, 3);
    // Cyan at its centre turned by +180 reaches exactly 360, which wraps to red (not left unchanged).
    const Image red = run({0.5f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f}, {0, 40000, 40000});
    EXPECT_NEAR(red[0], 40000, 3);
    EXPECT_EQ(red[1], 0);
    EXPECT_EQ(red[2], 0);
}

// Rows are shifted eight pixels a step where the processor allows: every pixel must come out as the
// one-pixel form gives it. A one-pixel-wide column takes that form only, so the same pixels as a wide
// image and as a column must agree, down to the branches that sliders outside 0..1 reach (angles
// wrapped twice or left outside the circle) and the ties between channels.
TEST_F(HueTest, HueShiftWideRowsMatchOnePixelAtATime)
{
    // 77 columns make nine steps of eight and five pixels over, so both row forms run where steps
    // of eight are used.
    const int w = 8 * 9 + 5, h = 7;
    Image input = Noise(w, h, 3);
    const Image& special = EdgeColourPixels();
    for (size_t i = 0; i < special.size(); ++i)
        input[i + static_cast<size_t>(w) * 3] = special[i]; // the second row
    const float nan = std::nanf("");
    // In ShiftRef's terms slider 2.5 means a turn of 720 degrees, which one correction can't bring
    // back into the circle; NaN fails every comparison and so passes the wrap tests unchanged.
    const Six settings[] = {kDefaults,
                            {0.62f, 0.41f, 0.7f, 0.35f, 0.58f, 0.45f},
                            {0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f},
                            {2.5f, -1.5f, 3.0f, -2.0f, 1.75f, -0.75f},
                            {-1.2f, 4.0f, -3.5f, 2.2f, -1.0f, 9.0f},
                            {-0.6f, -0.6f, -0.55f, -0.62f, -0.58f, -0.65f}, // angles just below 0
                            {1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f},
                            {nan, 0.3f, nan, 0.8f, nan, 0.1f}};
    for (const Six& s : settings)
    {
        ParamsPtr P = MakeParams();
        SixSliders(P.get(), s);
        // Different fill values make a sample that neither run writes show up as a mismatch.
        Image wide(input.size(), 1), column(input.size(), 2);
        Image src = input;
        ASSERT_EQ(RunKernel("MP_calcPixelHueShift", src, wide, w, h, P.get()), 0);
        // The source is restored in case the first run changed it. One column of w * h rows keeps
        // the pixel order, so index i means the same pixel in both results.
        src = input;
        ASSERT_EQ(RunKernel("MP_calcPixelHueShift", src, column, 1, w * h, P.get()), 0);
        int bad = 0;
        for (size_t i = 0; i < input.size(); ++i)
            if (wide[i] != column[i] && bad++ < 3)
                ADD_FAILURE() << "red slider " << s[0] << " pixel " << i / 3 << " (" << input[i / 3 * 3]
                              << ", " << input[i / 3 * 3 + 1] << ", " << input[i / 3 * 3 + 2] << ") channel "
                              << i % 3 << ": " << wide[i] << " wide, " << column[i] << " alone";
        EXPECT_EQ(bad, 0) << "red slider " << s[0];
    }
}

TEST_F(HueTest, ProgressAfterEveryEighthPack)
{
    const int h = 64 * 8 * 9;
    for (const Driver& d : kHueDrivers)
        EXPECT_EQ(PostsOfTallRun(d.name, d.setup, h), PackPosts(h, 8)) << d.name;
}

TEST_F(HueTest, NeutralSlidersAreNotNeededButDirectCallsRun)
{
    const std::pair<const char*, MP_KernelFunction*> cases[] = {
        {"MP_calcPixelHueExpose", MP_calcPixelHueExpose}, {"MP_calcPixelHueShift", MP_calcPixelHueShift}};
    for (const auto& c : cases)
    {
        ParamsPtr P = MakeParams();
        // 0.4995 and 0.5008 lie inside the neutral range; moving the last slider alone to 0.502
        // leaves it.
        SixSliders(P.get(), {0.5f, 0.4995f, 0.5f, 0.5008f, 0.5f, 0.5f});
        EXPECT_EQ(MP_UI_isKernelExecutionNeeded(c.first, P.get()), 0) << c.first;
        ParamsPtr Q = CopyParams(P.get());
        Q->p[5][0] = 0.502f;
        EXPECT_EQ(MP_UI_isKernelExecutionNeeded(c.first, Q.get()), 1) << c.first;
        Image src = Noise(5, 4, 1), dst(src.size(), 12345);
        ASSERT_EQ(c.second(5, 4, src.data(), dst.data(), 6, 6, P.get()), 0);
        EXPECT_NE(dst, Image(src.size(), 12345)) << c.first;
    }
}
