// The composites' own numbers (seasonal table, polarising rows, style curves), the colour map of Indian
// Summer, and how a composite ends when its working image, a step or the run itself fails.
#include <cmath>
#include <cstring>

#include "styles_support.h"

namespace
{
using namespace ftest;
using namespace stest;

// Runs composite filters directly on small noise pictures and inspects the chain of steps inside
// them. A recorder installed by the fixture notes each step's name and parameter block in the
// shared list Steps(), which has to be cleared before each run that is to be counted. The colour
// map of Indian Summer is compared pixel by pixel with MapPixel. The later tests make a chosen
// allocation fail or raise a cancel request during a step, then check the return code, the number
// of steps and the prefilled destination; both switches are global and are reset after each run.
constexpr int kW = 16, kH = 12;

class CompositeCases : public FilterTest
{
protected:
    // The base fixture is set up first and torn down last, so the recorder is installed only while
    // the base state is in place.
    void SetUp() override
    {
        FilterTest::SetUp();
        Steps().clear();
        MP::SetCompositeStepRecorder(Record);
    }
    void TearDown() override
    {
        MP::SetCompositeStepRecorder(nullptr);
        Steps().clear();
        FilterTest::TearDown();
    }
    // Runs an entry directly on a noise picture and returns the recorded steps' blocks.
    static int Run(MP_KernelFunction* fn, std::initializer_list<float> sliders, Image* out = nullptr)
    {
        // Drops the steps of an earlier run, so indices start at this chain's first step. The
        // return value is the entry's own code; the blocks are read afterwards through Block.
        Steps().clear();
        ParamsPtr P = MakeParams(50);
        P->previewscalingfactor = 0.1f;
        Sliders(P.get(), sliders);
        Image src = Noise(kW, kH, 5), dst(src.size(), 0);
        const int rc = fn(kW, kH, src.data(), dst.data(), 6, 6, P.get());
        if (out)
            *out = dst;
        return rc;
    }
    // Steps count from 0 in the order recorded. at() throws when the chain was shorter, so tests
    // assert the number of steps first.
    static const MP_Params& Block(size_t k) { return *Steps().at(k).block; }
};

TEST_F(CompositeCases, SeasonalRowsFollowTheAnchors)
{
    // Near anchor 1 (x = 0.9999): the April column.
    float r[10];
    // Day 0.25 lands at 0.25 * 3.9996 = 0.9999, a ten-thousandth before anchor 1, hence the
    // tolerance of 1e-3.
    MP::SeasonRows(0.25f, r);
    const float april[10] = {0.5f, 0.55f, 0.8f, 0.85f, 0.55f, 0.5f, 0.5f, 0.5f, 0.4f, 0.45f};
    for (int k = 0; k < 10; ++k)
        EXPECT_NEAR(r[k], april[k], 1e-3f) << "row " << k;

    // The year's ends: anchors 0 and 4 are equal, the scale stops 0.0004 short of anchor 4.
    const float anchor3[10] = {0.95f, 0.92f, 0.8f, 0.65f, 0.43f, 0.42f, 0.47f, 0.5f, 0.39f, 0.25f};
    float first[10], last[10];
    MP::SeasonRows(0.0f, first);
    MP::SeasonRows(1.0f, last);
    // Day 1 lands at 3.9996, so the last rows still carry 0.0004 of anchor 3. The tolerance is
    // that share of the difference, plus room for rounding.
    for (int k = 0; k < 10; ++k)
        EXPECT_NEAR(last[k], first[k], 0.0004f * std::fabs(anchor3[k] - first[k]) + 1e-6f) << "row " << k;

    // The day indexes the table: values outside the slider range are held at its ends.
    float held[10];
    // The test day > 0.5 is false for a NaN, so it is expected at the start of the year together
    // with -0.5. The rows must match bit for bit.
    for (float day : {1.5f, 1e9f, -0.5f, std::nanf("")})
    {
        MP::SeasonRows(day, held);
        EXPECT_EQ(0, std::memcmp(held, day > 0.5f ? last : first, sizeof(held))) << day;
    }

    // The chain receives them: palette p[0..7], temperature with a flat mask, highlights.
    ASSERT_EQ(Run(MP_calcPixelYeartime, {0.25f}), 0);
    ASSERT_EQ(Steps().size(), 3u);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(Block(0).p[k][0], r[k]);
    EXPECT_EQ(Block(1).p[0][0], r[8]);
    // Even entries of a curve row are x and odd ones y, so index 11 is the height of the sixth
    // point.
    EXPECT_EQ(Block(1).p[1][11], 1.0f);
    EXPECT_EQ(Block(2).p[2][0], r[9]);
}

TEST_F(CompositeCases, PolarisingRowsFromDetailsAndHighlights)
{
    struct Case
    {
        float D, L;
        float lcStrength, softStrength, highlights, k;
    };
    // The first two strengths follow D: 0.25 + 0.75 * D and 0.5 - 0.15 * D, so D = 0.5 gives 0.625
    // and 0.425. L passes through as the highlights value, and also sets the curve factor k.
    const Case cases[] = {{0.0f, 0.75f, 0.25f, 0.5f, 0.75f, 0.7f},
                          {1.0f, 0.75f, 1.0f, 0.35f, 0.75f, 0.7f},
                          {0.5f, 0.0f, 0.625f, 0.425f, 0.0f, 1.0f}};
    for (const Case& c : cases)
    {
        ASSERT_EQ(Run(MP_calcPixelPolfilter, {c.D, c.L, 0.75f}), 0);
        ASSERT_EQ(Steps().size(), 6u);
        EXPECT_FLOAT_EQ(Block(0).p[1][0], c.lcStrength);
        EXPECT_EQ(Block(0).p[0][0], 1.0f);
        EXPECT_FLOAT_EQ(Block(1).p[1][0], c.softStrength);
        EXPECT_EQ(Block(2).p[2][0], c.highlights);
        EXPECT_EQ(Block(3).p[0][0], 0.75f);
        // Only the four inner points are scaled by k; the end point keeps its height of 1, checked
        // below.
        for (int i = 1; i < 5; ++i)
            EXPECT_FLOAT_EQ(Block(4).p[0][2 * i + 1], Block(4).p[0][2 * i] * c.k) << "point " << i;
        EXPECT_EQ(Block(4).p[0][11], 1.0f);
        // With L = 0 the factor is 1, so the curve must be the exact diagonal, end points
        // included.
        if (c.L == 0.0f)
        {
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(Block(4).p[0][2 * i + 1], Block(4).p[0][2 * i]) << "diagonal point " << i;
        }
    }
}

TEST_F(CompositeCases, StyleCurvesAtTheirNeutralSettings)
{
    // Low-Key and High-Key at intensity 0: identity curves, every step still runs.
    for (auto fn : {MP_calcPixelStyleLowKey, MP_calcPixelStyleHighKey})
    {
        // The first slider is the intensity. The others are away from zero, yet must not bend the
        // curves.
        ASSERT_EQ(Run(fn, {0.0f, 0.25f, 0.4f, 0.5f, 0.0f}), 0);
        ASSERT_EQ(Steps().size(), fn == MP_calcPixelStyleLowKey ? 10u : 11u);
        // The three gradation steps sit at the same places in both chains, although High-Key has
        // one step more.
        for (size_t k : {3u, 5u, 7u})
        {
            EXPECT_EQ(Steps()[k].name, "MP_calcPixelGradationLagrange");
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(Block(k).p[0][2 * i + 1], Block(k).p[0][2 * i]);
        }
    }
    // Cross development: colour sliders at 0.5 give three identity curves; red alone at 1 tilts red by
    // 0.5 and the others by -0.125.
    ASSERT_EQ(Run(MP_calcPixelStyleCross, {0.5f, 0.5f, 0.5f, 0.55f, 0.2f, 0.3f}), 0);
    for (int ch = 0; ch < 3; ++ch)
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Block(0).p[ch][2 * i + 1], Block(0).p[ch][2 * i]);
    ASSERT_EQ(Run(MP_calcPixelStyleCross, {1.0f, 0.5f, 0.5f, 0.55f, 0.2f, 0.3f}), 0);
    // For red the second point becomes 0.2 + 0.195 * 0.5 = 0.2975, for green and blue 0.2 -
    // 0.024375 = 0.175625. A positive tilt lifts the two lower points and lowers the two upper
    // ones; a negative one does the reverse.
    const float tilt[3] = {0.5f, -0.125f, -0.125f};
    for (int ch = 0; ch < 3; ++ch)
    {
        EXPECT_EQ(Block(0).p[ch][3], 0.2f + 0.195f * tilt[ch]);
        EXPECT_EQ(Block(0).p[ch][5], 0.4f + 0.095f * tilt[ch]);
        EXPECT_EQ(Block(0).p[ch][7], 0.6f - 0.095f * tilt[ch]);
        EXPECT_EQ(Block(0).p[ch][9], 0.8f - 0.195f * tilt[ch]);
    }
}

TEST_F(CompositeCases, IndianSummerSkipsItsOptionalStepsStrictly)
{
    struct Case
    {
        float grain, glow;
        std::vector<std::string> steps;
    };
    const std::string map = "MP_TaskMap_calcPixelStyleIndianSummer";
    // The threshold itself does not run a step: 0.001 is skipped and 0.0011 is not. Grain and glow
    // are tested separately, so each has its own condition.
    const Case cases[] = {{0.0f, 0.0f, {map}},
                          {0.001f, 0.001f, {map}},
                          {0.0011f, 0.0f, {map, "MP_calcPixelAddGrain"}},
                          {0.0f, 0.0011f, {map, "MP_calcPixelImageBloom"}}};
    for (const Case& c : cases)
    {
        // 0, 0.75 and a third of it, 0.25, are exact in binary, which allows the exact comparisons
        // below.
        MP::_progressstart = 0.0f;
        MP::_progressdelta = 0.75f;
        ASSERT_EQ(Run(MP_calcPixelStyleIndianSummer, {0.6f, 0.55f, 0.65f, c.grain, c.glow}), 0);
        // Asserted, because the loop below indexes Steps() by the expected length.
        ASSERT_EQ(Steps().size(), c.steps.size());
        for (size_t k = 0; k < c.steps.size(); ++k)
            EXPECT_EQ(Steps()[k].name, c.steps[k]);
        // Skipped steps still move the progress on: three advances of a third.
        EXPECT_EQ(MP::_progressdelta, 0.25f);
        EXPECT_EQ(MP::_progressstart, 0.75f);
    }
}

// The colour map written out from its definition, one pixel at a time.
void MapPixel(const unsigned short* in, unsigned short* out, float intensity, float sShift, float vShift)
{
    // The output starts as a copy, so the early returns keep the exact bytes without a trip
    // through floats.
    std::memcpy(out, in, 3 * sizeof(unsigned short));
    const float r = in[0] * kInv, g = in[1] * kInv, b = in[2] * kInv;
    float v = std::max(r, std::max(g, b));
    // Blue on top or tied is left alone, which is why the hue formula below has no branch for
    // blue. The brightness limit of 0.001 covers samples up to 65.
    if (b >= v || v < 0.001f)
        return;
    // Near-grey means that all three differences are below 0.05, about 3277 levels; 30000, 32000,
    // 31000 differ by at most 2000 and are kept.
    if (std::fabs(r - g) < 0.05f && std::fabs(r - b) < 0.05f && std::fabs(g - b) < 0.05f)
        return;
    float c = v - std::min(r, std::min(g, b));
    if (c <= 0.0f)
        c = 0.001f;
    float s = c / v;
    float h = r == v ? 60.0f * ((g - b) / c) : 60.0f * ((b - r) / c + 2.0f);
    if (h < 0.0f)
        h = h + 360.0f;
    // Only hues from 50 up to but not including 130 degrees, with some saturation, are changed.
    // Other colours still go through the conversion back to RGB.
    if (s > 0.1f && h >= 50.0f && h < 130.0f)
    {
        float d = intensity * h;
        // Fades the turn in from 0 at 50 degrees to its full size at 75, so there is no jump at
        // the lower edge; at 62.5 it is half.
        if (h < 75.0f)
            d = d * (1.0f + (75.0f - h) / (-25.0f));
        // The turn shrinks as the pixel gets brighter and is zero at v = 1.
        h = h - d * std::sqrt(1.0f - v);
        if (h < 0.0f)
            h += 360.0f;
        if (h >= 360.0f)
            h -= 360.0f;
        // Both shifts are clamped; saturation keeps a floor of 0.001 and value may reach 0.
        v = std::min(1.0f, std::max(0.0f, v + vShift));
        s = std::max(0.001f, std::min(1.0f, s + sShift));
    }
    const float h6 = h * 0.016666666f;
    // n indexes the table without a check. Intensities within 0..1 keep the hue from going below
    // 0, and therefore n within 0..5; wild intensities must not be passed to this function.
    const int n = static_cast<int>(std::floor(h6));
    const float f = h6 - static_cast<float>(n);
    const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - (1.0f - f) * s);
    const float rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    for (int k = 0; k < 3; ++k)
        out[k] = static_cast<unsigned short>(static_cast<int>(rgb[n][k] * 65535.0f));
}

float HueOf(const unsigned short* px)
{
    // Needs a coloured pixel: a grey would make c zero, and it is used as a divisor.
    const float r = px[0] * kInv, g = px[1] * kInv, b = px[2] * kInv;
    const float v = std::max(r, std::max(g, b)), c = v - std::min(r, std::min(g, b));
    float h = r == v ? 60.0f * (g - b) / c : (g == v ? 60.0f * ((b - r) / c + 2.0f) : 60.0f * ((r - g) / c + 4.0f));
    return h < 0.0f ? h + 360.0f : h;
}

TEST_F(CompositeCases, IndianSummerColourMap)
{
    // Pixels that must come out bit-identical: blue on top or tied, grey, near-grey, very dark.
    const unsigned short kept[][3] = {{100, 200, 300}, {40000, 20000, 40000}, {1000, 1000, 1000},
                                      {30000, 32000, 31000}, {30, 50, 10},     {0, 0, 0}};
    for (const auto& px : kept)
    {
        unsigned short in[3] = {px[0], px[1], px[2]}, out[3];
        // The shifts are large, so a pixel that was wrongly processed would not come out with the
        // same bytes.
        MP_TaskMap_calcPixelStyleIndianSummer(1, 1, in, out, 0.6f, 0.3f, -0.3f, 6, 6);
        EXPECT_EQ(0, std::memcmp(in, out, sizeof(in))) << px[0] << " " << px[1] << " " << px[2];
    }
    // Mid green turns towards orange by 72 sqrt(1 - v) degrees; full green keeps its hue.
    unsigned short green[3] = {0, 32768, 0}, out[3];
    // Green has hue 120, so the turn is 0.6 * 120 = 72 degrees times sqrt(0.5), about 50.9, which
    // leaves 69.1.
    MP_TaskMap_calcPixelStyleIndianSummer(1, 1, green, out, 0.6f, 0.0f, 0.0f, 6, 6);
    EXPECT_NEAR(HueOf(out), 69.1f, 0.1f);
    unsigned short full[3] = {0, 65535, 0};
    MP_TaskMap_calcPixelStyleIndianSummer(1, 1, full, out, 0.6f, 0.0f, 0.0f, 6, 6);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 65535);
    EXPECT_EQ(out[2], 0);

    // Every pixel of a noise picture and of a green ramp as written out, for a few slider settings,
    // also in place and with a four-channel destination.
    Image src = Noise(40, 30, 17);
    // The ramp runs from hue 120 down to about 96 as brightness rises, so its 200 pixels all fall
    // in the range that is turned. The largest sample is 59800, so nothing wraps.
    for (int i = 0; i < 200; ++i)
    {
        src[3 * i + 0] = static_cast<unsigned short>(i * 150);
        src[3 * i + 1] = static_cast<unsigned short>(20000 + i * 200);
        src[3 * i + 2] = static_cast<unsigned short>(i * 50);
    }
    // Intensity 0 in the second row leaves the hue alone and tests the saturation and value shifts
    // by themselves.
    const float settings[][3] = {{0.6f, 0.06f, 0.02f}, {0.0f, -0.2f, 0.2f}, {1.0f, 0.2f, -0.2f}};
    for (const auto& set : settings)
    {
        Image expected(src.size());
        for (size_t i = 0; i < src.size(); i += 3)
            MapPixel(&src[i], &expected[i], set[0], set[1], set[2]);
        Image apart(src.size(), 7);
        MP_TaskMap_calcPixelStyleIndianSummer(40, 30, src.data(), apart.data(), set[0], set[1], set[2], 6, 6);
        EXPECT_TRUE(apart == expected) << set[0];
        // Source and destination are the same buffer here, so each pixel must be read completely
        // before it is written.
        Image inPlace = src;
        MP_TaskMap_calcPixelStyleIndianSummer(40, 30, inPlace.data(), inPlace.data(), set[0], set[1], set[2], 6, 6);
        EXPECT_TRUE(inPlace == expected) << set[0];
        // The last argument, 8, is the destination's bytes per pixel. The comparison covers the 6
        // colour bytes and leaves the fourth sample out.
        Image four(src.size() / 3 * 4, 9);
        MP_TaskMap_calcPixelStyleIndianSummer(40, 30, src.data(), four.data(), set[0], set[1], set[2], 6, 8);
        for (size_t i = 0; i < src.size() / 3; ++i)
            ASSERT_EQ(0, std::memcmp(&four[4 * i], &expected[3 * i], 6)) << "pixel " << i;
    }
    // A hue shift far outside the slider (or not a number) would leave the hue beyond one turn: the
    // pixel is kept as it was rather than landing in an undefined sector.
    for (float wild : {1000.0f, -1000.0f, std::nanf("")})
    {
        // Hue 108 and high saturation put this pixel inside the turned range; at 1000 the turn is
        // about 79500 degrees, which one correction by 360 cannot bring back. out still holds
        // another colour, so equal bytes mean the pixel was written.
        unsigned short in[3] = {10000, 30000, 5000};
        MP_TaskMap_calcPixelStyleIndianSummer(1, 1, in, out, wild, 0.0f, 0.0f, 6, 6);
        EXPECT_EQ(0, std::memcmp(in, out, sizeof(in))) << wild;
    }
}

// The name serves only to label failures.
struct Entry
{
    const char* name;
    MP_KernelFunction* fn;
};
const Entry kEntries[] = {{"Yeartime", MP_calcPixelYeartime},
                          {"Polfilter", MP_calcPixelPolfilter},
                          {"LowKey", MP_calcPixelStyleLowKey},
                          {"HighKey", MP_calcPixelStyleHighKey},
                          {"Cross", MP_calcPixelStyleCross},
                          {"IndianSummer", MP_calcPixelStyleIndianSummer},
                          {"Infrared", MP_calcPixelStyleInfrared},
                          {"LithPrint", MP_calcPixelStyleLithPrint},
                          {"Buttercream", MP_calcPixelStyleButtercream},
                          {"Holga", MP_calcPixelStyleHolga},
                          {"Orton", MP_calcPixelStyleOrton},
                          {"Lomo", MP_calcPixelStyleLomo},
                          {"Dragan", MP_calcPixelStyleDragan}};

TEST_F(CompositeCases, NoWorkingImageLeavesEverythingAsItWas)
{
    for (const Entry& e : kEntries)
    {
        Steps().clear();
        ParamsPtr P = MakeParams(50);
        Sliders(P.get(), {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
        const ParamsPtr before = CopyParams(P.get());
        Image src = Noise(kW, kH, 2), dst(src.size(), 777);
        MP::_progressstart = 0.25f;
        MP::_progressdelta = 0.5f;
        // Index 0 is the working image, the first allocation of a composite, so it fails before
        // any step is recorded. The value -1 below turns the failure off again for the next entry.
        MP::SetFilterAllocFailure(0);
        EXPECT_EQ(e.fn(kW, kH, src.data(), dst.data(), 6, 6, P.get()), -1) << e.name;
        MP::SetFilterAllocFailure(-1);
        EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](unsigned short v) { return v == 777; })) << e.name;
        EXPECT_TRUE(Steps().empty()) << e.name;
        EXPECT_EQ(MP::_progressstart, 0.25f) << e.name;
        EXPECT_EQ(MP::_progressdelta, 0.5f) << e.name;
        // The caller's block is compared byte by byte, so a composite may not leave its own
        // settings in it.
        EXPECT_EQ(0, std::memcmp(P.get(), before.get(), sizeof(MP_Params))) << e.name;
    }
}

TEST_F(CompositeCases, AFailedStepEndsTheChainWithDestinationUntouched)
{
    // Infrared's first (local contrast), middle (dynamic luminance) and last (grain) steps all report a
    // failed allocation; every later allocation index is tried until the run no longer fails.
    std::vector<size_t> stoppedAt;
    // Starts at 1 because index 0 is the working image. Each pass moves the failure one allocation
    // further into the chain.
    for (int k = 1; k < 200; ++k)
    {
        Steps().clear();
        ParamsPtr P = MakeParams(50);
        P->previewscalingfactor = 0.1f;
        Sliders(P.get(), {0.6f, 0.5f, 0.3f});
        Image src = Noise(kW, kH, 4), dst(src.size(), 555);
        MP::SetFilterAllocFailure(k);
        const int rc = MP_calcPixelStyleInfrared(kW, kH, src.data(), dst.data(), 6, 6, P.get());
        MP::SetFilterAllocFailure(-1);
        // The search ends at the first full success after a failure in step six. An earlier
        // success only means that this allocation was not fatal, and the next index is tried.
        if (rc == 0 && Steps().size() == 6 && stoppedAt.size() > 0 && stoppedAt.back() == 6)
            break;
        if (rc == 0)
            continue;
        ASSERT_EQ(rc, -1);
        EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](unsigned short v) { return v == 555; })) << k;
        // A step is recorded before it can fail, so the count is the number of the step that
        // stopped the chain.
        stoppedAt.push_back(Steps().size());
    }
    ASSERT_FALSE(stoppedAt.empty());
    EXPECT_EQ(stoppedAt.front(), 1u);
    EXPECT_NE(std::find(stoppedAt.begin(), stoppedAt.end(), 2u), stoppedAt.end());
    EXPECT_EQ(stoppedAt.back(), 6u);
}

// Reports success without writing anything, in place of the step that gives up.
int NoStep(unsigned, unsigned, unsigned short*, unsigned short*, unsigned, unsigned, MP_Params*)
{
    return 0;
}

TEST_F(CompositeCases, AStepThatGivesUpSilentlyLeavesTheWholePicture)
{
    // Buttercream's first step (light and shadow) returns 0 without writing when its colour map cannot
    // be had: the chain goes on from the untouched picture.
    ParamsPtr P = MakeParams(50);
    P->previewscalingfactor = 0.1f;
    Sliders(P.get(), {0.5f, 0.5f, 0.1f});
    P->p[3][2] = 0.63f, P->p[3][3] = 0.4f, P->p[3][4] = 0.4f;
    Image src = Noise(kW, kH, 8), dst(src.size(), 1);
    // The seed is set to the same value before both runs, so that random numbers drawn by the
    // steps agree between them.
    MP_UI_SetRandomSeed(99);
    // Index 1 is the first allocation after the working image and belongs to the first step.
    MP::SetFilterAllocFailure(1);
    ASSERT_EQ(MP_calcPixelStyleButtercream(kW, kH, src.data(), dst.data(), 6, 6, P.get()), 0);
    MP::SetFilterAllocFailure(-1);
    std::vector<Step> recipe = ButtercreamRecipe(*P);
    // Only the function is replaced, so the rest of the recipe runs by hand with the same blocks
    // as in the composite.
    recipe[0].fn = NoStep;
    MP_UI_SetRandomSeed(99);
    EXPECT_TRUE(dst == RunByHand(recipe, src, kW, kH, *P, nullptr));
}

// The number of the step at which CancelAtStep raises the request; a test sets it before
// installing that recorder.
int g_cancelAfter = 0;
void CancelAtStep(const char* name, const MP_Params* block)
{
    // Recording comes first, so that the count already includes the current step.
    Record(name, block);
    if (static_cast<int>(Steps().size()) == g_cancelAfter)
        MP_UI_SetIsCalculatingCancelRequest(1);
}

TEST_F(CompositeCases, CancelDuringTheLastStepKeepsTheDestination)
{
    struct Case
    {
        MP_KernelFunction* fn;
        int steps;
    };
    // The second number is the full length of each chain, so the request arrives with the last
    // step.
    for (const Case& c : {Case{MP_calcPixelYeartime, 3}, Case{MP_calcPixelStyleCross, 4}})
    {
        Steps().clear();
        g_cancelAfter = c.steps;
        MP::SetCompositeStepRecorder(CancelAtStep);
        ParamsPtr P = MakeParams(50);
        Sliders(P.get(), {0.7f, 0.5f, 0.5f, 0.55f, 0.2f, 0.3f});
        Image src = Noise(kW, kH, 6), dst(src.size(), 4242);
        // A cancelled run returns 0, unlike a failed allocation, which returns -1; only the
        // untouched destination shows that it was cut short.
        EXPECT_EQ(c.fn(kW, kH, src.data(), dst.data(), 6, 6, P.get()), 0);
        EXPECT_EQ(static_cast<int>(Steps().size()), c.steps);
        EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](unsigned short v) { return v == 4242; }));
        // The request is global and would otherwise still stand when the next composite starts.
        MP_UI_SetIsCalculatingCancelRequest(0);
    }
}
} // namespace
