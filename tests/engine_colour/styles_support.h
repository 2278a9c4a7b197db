// The composite looks in the tests: a recorder of the chain steps and each recipe written out step by
// step, so a hand-run chain can be compared with the composite run by name.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "filter_support.h"
#include "filters/colour/MP_filter_styles.h"
#include "kernels/MP_kernels.h"
#include "views/MP_stats.h"

namespace stest
{
using ftest::ParamsPtr;

// One recorded step: its name, the block it received and the progress start at that moment.
struct Recorded
{
    std::string name;
    // A copy taken at the moment of the call, so that later changes to the block do not reach back
    // into earlier records.
    ParamsPtr block;
    float progressStart;
};

// The static inside an inline function gives all source files that include this header one common
// list, created on first use.
inline std::vector<Recorded>& Steps()
{
    static std::vector<Recorded> steps;
    return steps;
}

// Installed as the composite's step recorder. It reads the global progress start itself, so the
// value kept is the one in force when the step is announced.
inline void Record(const char* name, const MP_Params* block)
{
    Steps().push_back({name, ftest::CopyParams(block), MP::_progressstart});
}

// One step of a recipe: the rows it sets, the window it refills (0: none) and what it runs.
struct Step
{
    // Compared by content with the recorded name, so it has to be spelled exactly as the composite
    // reports it.
    const char* name;
    // Null selects the Indian Summer colour map, which takes three numbers in place of a block.
    MP_KernelFunction* fn;
    // Row and index are small whole numbers, which a float holds exactly, and RunByHand casts them
    // back. Entries are applied in order, so the last one for a cell wins.
    std::vector<std::array<float, 3>> sets; // row, index, value
    // Given at full scale; RunByHand multiplies it by the preview scale and the unit multiplier.
    // At 0 the table left by an earlier step, or received with the block, stays in place.
    float window = 0.0f;
    bool minmax = false;  // luminance extremes into lummin / lummax before the call
    float map[3] = {};    // the Indian Summer colour map when fn is null

    // Sets index 0 of a row, the place the recipes also read the sliders from. Like the other
    // setters it returns the step itself, so calls can be chained.
    Step& v(int row, float x) { return at(row, 0, x); }
    Step& at(int row, int idx, float x)
    {
        sets.push_back({static_cast<float>(row), static_cast<float>(idx), x});
        return *this;
    }
    // Stores six points as alternating x and y over indices 0 to 11, with x fixed at steps of 0.2.
    // The third height, for example, lands at index 5, next to its x of 0.4 at index 4.
    Step& spline(int row, std::array<float, 6> y)
    {
        static const float xs[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
        for (int k = 0; k < 6; ++k)
            at(row, 2 * k, xs[k]).at(row, 2 * k + 1, y[k]);
        return *this;
    }
    // Height 1 at all six points.
    Step& flat(int row) { return spline(row, {1, 1, 1, 1, 1, 1}); }
    // Full height at 0.4 and 0.6, falling to 0 at both ends.
    Step& mid(int row) { return spline(row, {0, 0.8f, 1, 1, 0.8f, 0}); }
    Step& win(float r)
    {
        window = r;
        return *this;
    }
};

// Takes the name from the function's own identifier, so name and pointer cannot drift apart. The
// empty braces are the list of sets, which the chained calls then fill.
#define STEST_STEP(fn) Step{#fn, fn, {}}

using Recipe = std::vector<Step> (*)(const MP_Params& in);

// The chain by hand: a working image from the source, a copy of the received block carried through.
// `blocks` gets the block each step was handed.
inline ftest::Image RunByHand(const std::vector<Step>& steps, const ftest::Image& src, int w, int h,
                              const MP_Params& received, std::vector<ParamsPtr>* blocks)
{
    // Later steps read and write this one buffer in place, so each works on the result of the step
    // before it.
    ftest::Image work = src;
    // Not reset between steps: cells that a step does not set keep what the caller or an earlier
    // step put there. The recorded blocks are compared byte for byte, so these leftovers count as
    // well.
    ParamsPtr b = ftest::CopyParams(&received);
    bool first = true;
    // A second, writable copy, because the kernels take a non-const source pointer and src is
    // const.
    ftest::Image in = src;
    for (const Step& s : steps)
    {
        // The order is fixed: first the rows, then the window table and the luminance extremes,
        // then the snapshot, then the call. A snapshot taken earlier would lack values that the
        // kernel is given.
        for (const auto& set : s.sets)
            b->p[static_cast<int>(set[0])][static_cast<int>(set[1])] = set[2];
        // The cast cuts the fraction off: with a preview scale of 0.1, a window of 25 becomes 2.5
        // times the multiplier, rounded down.
        if (s.window > 0.0f)
            MP_setKernelSuperquadricTable(
                static_cast<int>(s.window * b->previewscalingfactor * b->unit_kernel_multiplier), b.get());
        // Measured on the picture as the earlier steps left it, not on the source.
        if (s.minmax)
            MP_UI_GetMinMaxLuminance(work.data(), &b->lummin, &b->lummax, static_cast<float>(w),
                                     static_cast<float>(h));
        if (blocks)
            blocks->push_back(ftest::CopyParams(b.get()));
        // Only the first step reads a buffer separate from its output.
        unsigned short* from = first ? in.data() : work.data();
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        // After a failed step the chain therefore goes on.
        if (s.fn)
            EXPECT_EQ(s.fn(w, h, from, work.data(), 6, 6, b.get()), 0) << s.name;
        else
            MP_TaskMap_calcPixelStyleIndianSummer(w, h, from, work.data(), s.map[0], s.map[1], s.map[2], 6, 6);
        first = false;
    }
    return work;
}

// Gives six heights a type of their own, so that a curve can stand in a conditional expression, as
// in KeyRecipe, where a bare braced list is not allowed.
inline std::array<float, 6> Curve(float a, float b, float c, float d, float e, float f)
{
    return {a, b, c, d, e, f};
}

// Where the recipes pass a window, it is 500 times the radius, such as 25 for 0.05 and 500 for
// 1.0. A window of 0 leaves the table alone. The curve in row 2 is left to the caller, who must
// add it.
inline Step Lc(float radius, float strength, float window)
{
    Step s = STEST_STEP(MP_calcPixelLocalContrast);
    s.v(0, radius).v(1, strength);
    if (window > 0.0f)
        s.win(window);
    return s;
}
inline Step Dyn(float B)
{
    return STEST_STEP(MP_calcPixelDynamicLuminance).v(0, B).v(1, 0.0f);
}
inline Step Grain(float K)
{
    return STEST_STEP(MP_calcPixelAddGrain).v(0, K).v(1, 0.1f).mid(2);
}

// Low and high key share one chain: the same gradation runs three times, each time after a local
// contrast of growing radius (0.1, 0.2, 0.3) under the same mask. Low key at I = 0.7 lowers the
// anchors 0.2, 0.4, 0.6 and 0.8 to 0.109, 0.246, 0.432 and 0.744; high key raises them.
inline std::vector<Step> KeyRecipe(const MP_Params& in, bool high)
{
    // Taken from the received block before the chain runs, because the steps overwrite these same
    // rows in the working block.
    const float I = in.p[0][0], D = in.p[1][0], F = in.p[2][0], G = in.p[3][0];
    const auto curve = high ? Curve(0, 0.2f + 0.08f * I, 0.4f + 0.24f * I, 0.6f + 0.22f * I, 0.8f + 0.13f * I, 1)
                            : Curve(0, 0.2f - 0.13f * I, 0.4f - 0.22f * I, 0.6f - 0.24f * I, 0.8f - 0.08f * I, 1);
    const auto mask = high ? Curve(0, 0.1f, 0.25f, 0.65f, 1, 0) : Curve(0, 1, 0.35f, 0.1f, 0.05f, 0);
    std::vector<Step> s;
    s.push_back(STEST_STEP(MP_calcPixelColorIntensity).v(0, 0.5f * F).flat(1));
    s.push_back(Lc(0.05f, 0.25f - 0.2f * G, 25).flat(2));
    s.push_back(Lc(0.1f, 0.25f + 0.5f * D, 50).spline(2, mask));
    s.push_back(STEST_STEP(MP_calcPixelGradationLagrange).spline(0, curve));
    s.push_back(Lc(0.2f, 0.25f + 0.5f * D, 100).spline(2, mask));
    s.push_back(STEST_STEP(MP_calcPixelGradationLagrange).spline(0, curve));
    s.push_back(Lc(0.3f, 0.25f + 0.5f * D, 150).spline(2, mask));
    s.push_back(STEST_STEP(MP_calcPixelGradationLagrange).spline(0, curve));
    s.push_back(Lc(0.1f, 0.25f - 0.2f * G, 50).flat(2));
    s.push_back(STEST_STEP(MP_calcPixelWeighedBW).v(0, 0.0f));
    // The fifth slider is read for high key alone.
    if (high)
        s.push_back(STEST_STEP(MP_calcPixelColorTint).v(0, 0.5f * in.p[4][0]).flat(1));
    return s;
}

inline std::vector<Step> LowKeyRecipe(const MP_Params& in)
{
    return KeyRecipe(in, false);
}
inline std::vector<Step> HighKeyRecipe(const MP_Params& in)
{
    return KeyRecipe(in, true);
}

inline std::vector<Step> CrossRecipe(const MP_Params& in)
{
    const float aR = in.p[0][0] - 0.5f, aG = in.p[1][0] - 0.5f, aB = in.p[2][0] - 0.5f;
    // Each channel is weighed against the other two. Sliders 0.8, 0.4 and 0.3 give offsets 0.3,
    // -0.1 and -0.2, and so l = 0.375, -0.125 and -0.25. A positive value lifts the lower half of
    // its curve and lowers the upper half, so 0.2 becomes about 0.273 and 0.8 about 0.727. With
    // all three sliders at 0.5 the curves are straight.
    const float l[3] = {aR - 0.25f * (aG + aB), aG - 0.25f * (aB + aR), aB - 0.25f * (aR + aG)};
    Step grad = STEST_STEP(MP_calcPixelColorGradation);
    for (int c = 0; c < 3; ++c)
        grad.spline(c, Curve(0, 0.2f + 0.195f * l[c], 0.4f + 0.095f * l[c], 0.6f - 0.095f * l[c],
                             0.8f - 0.195f * l[c], 1));
    const float V = in.p[5][0];
    return {grad, Dyn(in.p[3][0]), Grain(in.p[4][0]),
            STEST_STEP(MP_calcPixelSoftBorderlight).v(0, 0.75f).v(1, 0.05f).v(2, V).v(3, V).v(4, V).v(5, V).flat(6)};
}

inline std::vector<Step> IndianSummerRecipe(const MP_Params& in)
{
    const float I = in.p[0][0], B = in.p[1][0], S = in.p[2][0], K = in.p[3][0], W = in.p[4][0];
    // The map works without a block of its own, yet the composite still reports a block for it,
    // which is the received one unchanged.
    Step map{"MP_TaskMap_calcPixelStyleIndianSummer", nullptr, {}};
    map.map[0] = I;
    // A slider at 0.5 gives 0, and the ends give -0.2 and 0.2. S fills the second place and B the
    // third, against their order in the block.
    map.map[1] = 0.2f * (2.0f * S - 1.0f);
    map.map[2] = 0.2f * (2.0f * B - 1.0f);
    std::vector<Step> s{map};
    // Bloom and grain drop out of the chain at or below the threshold, so the recipe has one to
    // three steps.
    if (W > 0.001f)
        s.push_back(STEST_STEP(MP_calcPixelImageBloom)
                        .v(0, 0.05f).v(1, 0.75f * W).v(2, 0.348148f).spline(3, Curve(0, 0.6f, 1, 1, 0.6f, 0)).win(25));
    // Written out because its curve keeps 0.3 at both ends, where Grain would put 0.
    if (K > 0.001f)
        s.push_back(STEST_STEP(MP_calcPixelAddGrain).v(0, K).v(1, 0.1f).spline(2, Curve(0.3f, 0.8f, 1, 1, 0.8f, 0.3f)));
    return s;
}

inline std::vector<Step> InfraredRecipe(const MP_Params& in)
{
    // At I = 1 the first local contrast has strength 0 and the second colour filter 0.95; at I = 0
    // both filters have strength 0.
    const float I = in.p[0][0];
    return {Lc(0.1f, 0.25f - 0.25f * I, 50).flat(2),
            Dyn(in.p[1][0]),
            STEST_STEP(MP_calcPixelColorFilter).v(0, 0).v(1, 0.5f * I).v(2, 0),
            STEST_STEP(MP_calcPixelColorFilter).v(0, 0.291f).v(1, 0.95f * I).v(2, 1),
            STEST_STEP(MP_calcPixelImageBloom)
                .v(0, 0.1f).v(1, 0.3f * I).v(2, 0.348148f).spline(3, Curve(0, 0.6f, 1, 1, 0.6f, 0)).win(50),
            Grain(in.p[2][0])};
}

inline std::vector<Step> LithPrintRecipe(const MP_Params& in)
{
    // At I = 0.75 the gradation anchors become 0.065, 0.31, 0.6375 and 0.875, darker below and
    // brighter above.
    const float I = in.p[0][0];
    return {STEST_STEP(MP_calcPixelGradationLagrange)
                .spline(0, Curve(0, 0.2f - 0.18f * I, 0.4f - 0.12f * I, 0.6f + 0.05f * I, 0.8f + 0.1f * I, 1)),
            Lc(0.1f, 0.25f - 0.25f * I, 50).mid(2),
            Lc(1.0f, 0.25f + 0.5f * I, 500).mid(2),
            STEST_STEP(MP_calcPixelSepia).flat(0).at(1, 2, in.p[3][2]).at(1, 3, in.p[3][3]).at(1, 4, in.p[3][4]),
            STEST_STEP(MP_calcPixelImageBloom)
                .v(0, 0.15f).v(1, I).v(2, 0.353852f).spline(3, Curve(0, 0.04f, 0.1f, 0.6f, 0.8f, 1)).win(75),
            Dyn(in.p[1][0]),
            Grain(in.p[2][0])};
}

inline std::vector<Step> ButtercreamRecipe(const MP_Params& in)
{
    // The three values from row 3 feed the colour mix in row 1, and the sepia step then overwrites
    // the same cells with 0.1, 0.1 and 0.8.
    const float I = in.p[0][0];
    return {STEST_STEP(MP_calcPixelLightShadow).v(0, 1).v(1, 0).v(2, 0.5f - 0.25f * I).v(3, 0.5f + 0.25f * I),
            STEST_STEP(MP_calcPixelColorMix).v(0, 0.8f * I).at(1, 2, in.p[3][2]).at(1, 3, in.p[3][3]).at(1, 4, in.p[3][4]),
            STEST_STEP(MP_calcPixelSepia).spline(0, Curve(1, 0.8f, 0.2f, 0.04f, 0.02f, 0)).at(1, 2, 0.1f).at(1, 3, 0.1f).at(1, 4, 0.8f),
            Lc(0.1f, 0.25f - 0.25f * I, 0).mid(2),
            STEST_STEP(MP_calcPixelBasicTools).v(0, 0.5f).v(1, 0.5f).v(2, 0.5f + 0.25f * I).flat(3),
            Dyn(in.p[1][0]),
            Grain(in.p[2][0])};
}

inline std::vector<Step> HolgaRecipe(const MP_Params& in)
{
    // The position has to be kept in locals: the chromatic move and light shadow steps both write
    // index 0 of row 3, before centre light needs the original value there.
    const float I = in.p[0][0], zx = in.p[3][0], zy = in.p[3][1];
    return {STEST_STEP(MP_calcPixelChromaticMove).v(0, 1).v(1, 1).v(2, 0).v(3, 0).at(4, 0, zx).at(4, 1, zy),
            STEST_STEP(MP_calcPixelFocus).v(0, 0.16f).v(1, 0.7f).at(2, 0, zx).at(2, 1, zy),
            STEST_STEP(MP_calcPixelLightShadow).v(0, 1).v(1, 0).v(2, 0.5f - 0.3f * I).v(3, 0.5f + 0.25f * I),
            STEST_STEP(MP_calcPixelCenterLight).v(0, 0.5f + 0.25f * I).v(1, 0.5f - 0.4f * I).v(2, 1).at(3, 0, zx).at(3, 1, zy),
            Dyn(in.p[1][0]),
            Grain(in.p[2][0])};
}

inline std::vector<Step> OrtonRecipe(const MP_Params& in)
{
    // No step here sets a window, so the whole chain runs with the table that came with the block.
    const float I = in.p[0][0];
    return {STEST_STEP(MP_calcPixelBasicTools).v(0, 0.5f).v(1, 0.5f).v(2, 0.5f + 0.1f * I).mid(3),
            STEST_STEP(MP_calcPixelImageSmooth).v(0, 0.2f).v(1, 0.5f).mid(2),
            Lc(0.2f, 0.25f + 0.5f * I, 0).mid(2),
            STEST_STEP(MP_calcPixelSoftRGBContrast).v(0, 0.5f).v(1, I).spline(2, Curve(0, 0.8f, 1, 0.9f, 0.5f, 0)),
            Dyn(in.p[1][0]),
            Grain(in.p[2][0])};
}

inline std::vector<Step> LomoRecipe(const MP_Params& in)
{
    // The curve that the basic tools step puts in row 3 overwrites the position, which the focus
    // step after it still needs.
    const float I = in.p[0][0], zx = in.p[3][0], zy = in.p[3][1];
    return {STEST_STEP(MP_calcPixelCenterLight).v(0, 0.5f + 0.15f * I).v(1, 0.5f - 0.5f * I).v(2, 1).at(3, 0, zx).at(3, 1, zy),
            STEST_STEP(MP_calcPixelBasicTools).v(0, 0.5f - 0.05f * I).v(1, 0.5f + 0.25f * I).v(2, 0.5f).mid(3),
            STEST_STEP(MP_calcPixelFocus).v(0, 0.2f).v(1, 0.7f).at(2, 0, zx).at(2, 1, zy),
            STEST_STEP(MP_calcPixelGammaColor).v(0, 0.5f + 0.15f * I).v(1, 0.5f + 0.1f * I).v(2, 0.5f - 0.075f * I),
            STEST_STEP(MP_calcPixelGradationLagrange).spline(0, Curve(0, 0.2f + 0.04f * I, 0.4f + 0.03f * I, 0.6f, 0.8f, 1)),
            Dyn(in.p[1][0]),
            Grain(in.p[2][0])};
}

inline std::vector<Step> DraganRecipe(const MP_Params& in)
{
    const float I = in.p[0][0], D = in.p[2][0], F = in.p[3][0];
    return {STEST_STEP(MP_calcPixelBleachBypass).v(0, 0.3f * I).v(1, 1 - F).mid(2),
            Lc(0.1f, 0.25f - 0.125f * I, 50).flat(2),
            STEST_STEP(MP_calcPixelEnhance).v(0, 0.1f).v(1, 0.1f * I + 0.5f * D).v(2, I).flat(3).win(50),
            Lc(0.3f, 0.25f + 0.5f * I, 150).mid(2),
            Lc(1.0f, 0.25f + 0.5f * I, 500).mid(2),
            STEST_STEP(MP_calcPixelSharpen).v(0, I).flat(1),
            STEST_STEP(MP_calcPixelDeNoiseAverage).v(0, I).flat(1),
            STEST_STEP(MP_calcPixelSharpen).v(0, I).flat(1),
            Dyn(in.p[1][0])};
}

inline std::vector<Step> YeartimeRecipe(const MP_Params& in)
{
    // The anchors, interpolated as written: x = 4 day 0.9999.
    static const float t[10][5] = {{0.25f, 0.5f, 0.5f, 0.95f, 0.25f}, {0.28f, 0.55f, 0.57f, 0.92f, 0.28f},
                                   {0.3f, 0.8f, 0.62f, 0.8f, 0.3f},   {0.4f, 0.85f, 0.58f, 0.65f, 0.4f},
                                   {0.5f, 0.55f, 0.5f, 0.43f, 0.5f},  {0.5f, 0.5f, 0.5f, 0.42f, 0.5f},
                                   {0.46f, 0.5f, 0.5f, 0.47f, 0.46f}, {0.4f, 0.5f, 0.5f, 0.5f, 0.4f},
                                   {0.28f, 0.4f, 0.5f, 0.39f, 0.28f}, {0.1f, 0.45f, 0.5f, 0.25f, 0.1f}};
    // The factor 0.9999 keeps i at 3 or below for a slider of 1, so that i + 1 stays inside the
    // five columns. A slider of 0.62 gives x = 2.4798, hence columns 2 and 3 with e = 0.4798, and
    // r[0] = about 0.716. First and last column are equal, so the year closes on itself.
    const float x = 4.0f * in.p[0][0] * 0.9999f;
    const int i = static_cast<int>(x);
    const float e = x - static_cast<float>(i);
    float r[10];
    for (int k = 0; k < 10; ++k)
        r[k] = (1.0f - e) * t[k][i] + e * t[k][i + 1];
    // The first eight values go to the palette, the ninth to the temperature and the tenth to the
    // light shadow step.
    Step pal = STEST_STEP(MP_calcPixelColorPalette);
    for (int k = 0; k < 8; ++k)
        pal.v(k, r[k]);
    return {pal, STEST_STEP(MP_calcPixelColorTemperature).v(0, r[8]).flat(1),
            STEST_STEP(MP_calcPixelLightShadow).v(0, 1).v(1, 0).v(2, r[9]).v(3, 0.5f)};
}

inline std::vector<Step> PolfilterRecipe(const MP_Params& in)
{
    // L both sets the light shadow step and bends the gradation: at 0.75, k is 0.7 and the anchors
    // fall to 0.14, 0.28, 0.42 and 0.56, while the ends stay at 0 and 1.
    const float D = in.p[0][0], L = in.p[1][0], F = in.p[2][0], k = 1.0f - 0.4f * L;
    Step bw = STEST_STEP(MP_calcPixelautomaticbwpoint);
    // The black and white point needs the extremes of the picture after the five steps before it,
    // so they cannot be worked out in advance.
    bw.minmax = true;
    return {STEST_STEP(MP_calcPixelLocalContrast).v(0, 1).v(1, 0.75f * D + 0.25f).mid(2),
            STEST_STEP(MP_calcPixelSoftContrast).v(0, 1).v(1, 0.5f - 0.15f * D).mid(2),
            STEST_STEP(MP_calcPixelLightShadow).v(0, 1).v(1, 0).v(2, L).v(3, 0.5f),
            STEST_STEP(MP_calcPixelColorLightShadow).v(0, F).v(1, 0.5f),
            STEST_STEP(MP_calcPixelGradationLagrange).spline(0, Curve(0, 0.2f * k, 0.4f * k, 0.6f * k, 0.8f * k, 1)),
            bw};
}
} // namespace stest
