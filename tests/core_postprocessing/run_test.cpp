// The run over the stack, checked by recording every kernel call (the kernels themselves skipped):
// progress shares, parameter rows, the special sequences, transfer flags and the engine modes.
#include <gtest/gtest.h>

#include <cmath>

#include "MP_calc.h"
#include "kernels/MP_registry.h"
#include "pp_support.h"
#include "views/MP_stats.h"

using namespace PPTest;

namespace
{
// Each test builds a stack, runs it over a small gradient and compares the recorded kernel calls
// with a worked-out list. RecordRun() is the usual way through: it fills the shared sample buffer,
// puts a recorder in place, processes and hands back the calls in order. Modes, film settings and
// transfer overrides are set before the run, because the run reads them. Where a test indexes into
// the calls, it first asserts their number.
const char kLC[] = "MP_calcPixelLocalContrast";
const char kTM[] = "MP_calcPixelTMsigmoid";

// The recorder lives only around Process(), and the calls are returned by value, so they outlast
// it. The gradient is filled anew on each call, so a test can run the same stack several times.
std::vector<SCall> RecordRun(CPostProcessing& pp, bool preview, int w = 40, int h = 30)
{
    InitGradientBuffer(w, h, preview);
    CCallRecorder rec;
    // The 400 x 300 given here differs on purpose from the buffer's 40 x 30: the recorded calls
    // must show the buffer's size.
    pp.Process(Samples(), 400, 300, preview);
    return rec.calls();
}
} // namespace

TEST(PostProcessingRun, PlainOperatorsShareTheProgressAndPreviewRunsHaveNone)
{
    CHostScope scope;
    CPostProcessing pp;
    AddOperator(pp, "MP_calcPixelSharpen", {0.4f});
    // Switched off, so four operators give three calls and the progress is split by three, not
    // four.
    AddOperator(pp, "MP_calcPixelDeNoiseMedian", {0.6f}).bActive = false;
    AddOperator(pp, "MP_calcPixelDeNoiseMedian", {0.6f, 0.7f});
    AddOperator(pp, "MP_calcPixelColorIntensity", {0.8f});
    for (bool preview : {false, true})
    {
        SCOPED_TRACE(preview ? "preview" : "full size");
        const std::vector<SCall> calls = RecordRun(pp, preview);
        ASSERT_EQ(calls.size(), 3u);
        const char* names[] = {"MP_calcPixelSharpen", "MP_calcPixelDeNoiseMedian",
                               "MP_calcPixelColorIntensity"};
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(calls[i].name, names[i]);
            EXPECT_EQ(calls[i].width, 40u);
            EXPECT_EQ(calls[i].height, 30u);
            EXPECT_TRUE(calls[i].srcIsDst);
            EXPECT_EQ(calls[i].category, preview ? -1 : 5);
            // Three calls start at 0, 1/3 and 2/3 and each spans 1/3. A preview run reports
            // category -1 with no share at all.
            EXPECT_FLOAT_EQ(calls[i].start, preview ? 0.0f : i / 3.0f);
            EXPECT_FLOAT_EQ(calls[i].span, preview ? 0.0f : 1.0f / 3.0f);
            // No series bound: one black pixel as depth map.
            EXPECT_EQ(calls[i].depthW, 1);
            EXPECT_EQ(calls[i].depthH, 1);
            EXPECT_TRUE(calls[i].depthSet);
        }
        // The second parameter lands in the second row, first column.
        EXPECT_FLOAT_EQ(calls[1].rows[1][0], 0.7f);
    }
}

TEST(PostProcessingRun, MoreThanTenParametersFeedOnlyTheTenRows)
{
    CHostScope scope;
    CPostProcessing pp;
    // Twelve parameters for ten rows: the tenth, 0.11, is the last to arrive, while 0.12 and 0.13
    // are left out.
    AddOperator(pp, "MP_calcPixelSharpen",
                {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.11f, 0.12f, 0.13f});
    const std::vector<SCall> calls = RecordRun(pp, true);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(calls[0].rows[9][0], 0.11f);
    EXPECT_FLOAT_EQ(calls[0].rows[0][0], 0.1f);
}

TEST(PostProcessingRun, BlackAndWhitePointMeasuresAndStretches)
{
    CHostScope scope;
    CPostProcessing pp;
    SOperator& op = AddOperator(pp, "MP_calcPixelSharpen", {0.4f});
    // The first flag goes with a measured range for the operator's own kernel, the second with an
    // extra stretch call after it. One operator therefore gives two calls.
    op.bReadBWPoint = true;
    op.bCalcBW = true;
    std::vector<unsigned short> image = Gradient(40, 30);
    float lo = 0.0f;
    float hi = 0.0f;
    // Measured on a separate gradient of the size RecordRun() uses, so that lo and hi are the
    // values the run should find.
    MP_UI_GetMinMaxLuminance(image.data(), &lo, &hi, 40.0f, 30.0f);
    const std::vector<SCall> calls = RecordRun(pp, false);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "MP_calcPixelSharpen");
    EXPECT_FLOAT_EQ(calls[0].lummin, lo);
    EXPECT_FLOAT_EQ(calls[0].lummax, hi);
    EXPECT_EQ(calls[1].name, "MP_calcPixelbwpoint");
    // Even in a full-size run the stretch takes no part in the progress: no category, start 0 and
    // span 0.
    EXPECT_EQ(calls[1].category, -1);
    EXPECT_EQ(calls[1].start, 0.0f);
    EXPECT_EQ(calls[1].span, 0.0f);
    EXPECT_EQ(calls[1].rows[0][0], 0.0f);
    EXPECT_FLOAT_EQ(calls[1].lummin, lo); // measured again (kernels skipped: the same image)
    EXPECT_FLOAT_EQ(calls[1].lummax, hi);
}

TEST(PostProcessingRun, LocalContrastPrePassTakesTheBlendOpacity)
{
    CHostScope scope;
    // The geometry index counts from 1: index 5 means vParameters[4], whose second value is the
    // opacity set to 63 below. The check comes first because the rest of the test is built on that
    // position.
    ASSERT_EQ(MP_UI_getKernelGeometryIndex("MP_calcPixelBasicTools"), 5);
    CPostProcessing pp;
    AddOperator(pp, "MP_calcPixelSharpen", {0.4f});
    SOperator& op = AddOperator(pp, "MP_calcPixelBasicTools", {0.7f, 0.5f, 0.5f, 0.0f, 0.0f});
    op.iprecalcSmooth = 1;
    op.vParameters[4].eType = 5;
    op.vParameters[4].pfValues[1] = 63.0f;
    const std::vector<SCall> calls = RecordRun(pp, false);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].name, kLC);
    // Two operators own half of the progress each. The second one splits its half between pre-pass
    // and main call: 0.5 to 0.75 and 0.75 to 1.
    EXPECT_FLOAT_EQ(calls[1].start, 0.5f);
    EXPECT_FLOAT_EQ(calls[1].span, 0.25f);
    // The pre-pass brings its own first row; the operator's 0.7 shows up only in the main call.
    EXPECT_FLOAT_EQ(calls[1].rows[0][0], 0.05f);
    EXPECT_FLOAT_EQ(calls[1].rows[2][9], 0.8f);
    EXPECT_FLOAT_EQ(calls[1].rows[3][1], 63.0f);
    // The pre-pass gets no depth map, unlike the plain operator calls, which have at least a
    // single pixel.
    EXPECT_EQ(calls[1].depthW, 0);
    EXPECT_EQ(calls[2].name, "MP_calcPixelBasicTools");
    EXPECT_FLOAT_EQ(calls[2].start, 0.75f);
    EXPECT_FLOAT_EQ(calls[2].span, 0.25f);
    EXPECT_FLOAT_EQ(calls[2].rows[0][0], 0.7f);

    // A geometry row beyond the operator's parameters gives opacity 0, not a read past them.
    ASSERT_EQ(MP_UI_getKernelGeometryIndex("MP_calcPixelSharpen"), 3);
    CPostProcessing plain;
    // Index 3 would be vParameters[2], but this operator has just one parameter.
    AddOperator(plain, "MP_calcPixelSharpen", {0.4f}).iprecalcSmooth = 1;
    const std::vector<SCall> plainCalls = RecordRun(plain, true);
    ASSERT_EQ(plainCalls.size(), 2u);
    EXPECT_EQ(plainCalls[0].rows[3][1], 0.0f);
}

TEST(PostProcessingRun, ToneMappingSequences)
{
    // M is the tone mapping multiple mode and T the number of 3D iterations. Starts and spans are
    // counted in steps so that the table stays readable; the loop turns them into fractions. The
    // p1 list holds the first value of the second row for each call.
    struct Case
    {
        int M;
        int T;
        std::vector<std::string> names;
        std::vector<float> starts; // in steps
        std::vector<float> spans;  // in steps
        std::vector<float> p1;
    };
    const std::string sub = "MP_calcPixelSubSharpen";
    const std::string avg = "MP_calcPixelSubDeNoiseAverage";
    // With M = 2 the two light passes take their steps from the main pass, 18 + 1 + 1 instead of
    // 20. Their second row closes in on the operator's 0.5, the gap halving each time: 0.1736,
    // 0.0868, 0.0434. With T = 2 two sharpen and average pairs and one more sharpen follow the
    // main pass, which makes six calls.
    const std::vector<Case> cases = {
        {0, 0, {kTM}, {0}, {20}, {0.5f}},
        {2, 0, {kTM, kTM, kTM}, {0, 18, 19}, {18, 1, 1}, {0.3264f, 0.4132f, 0.4566f}},
        {0,
         2,
         {kTM, sub, avg, sub, avg, sub},
         {0, 20, 21, 22, 23, 25},
         {20, 1, 1, 1, 1, 1},
         {0.5f, 1 / 3.4f, 1 / 3.4f, 2 / 3.4f, 2 / 3.4f, 2 / 3.4f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("M " + std::to_string(c.M) + " T " + std::to_string(c.T));
        CHostScope scope;
        MP_UI_SetTonemappingMultipleMode(c.M);
        MP_UI_SetTM3dIterations(c.T);
        // Switched on so that the light passes have something to turn off.
        MP_UI_SetAdaptiveLumPerPixelMode(1);
        CPostProcessing pp;
        AddOperator(pp, kTM, {0.6f, 0.5f, 0.5f, 0.2f, 0.3f});
        const std::vector<SCall> calls = RecordRun(pp, false);
        // The light passes run with the mode at 0, so the run has to put the caller's value back
        // when it ends.
        EXPECT_EQ(MP_UI_GetAdaptiveLumPerPixelMode(), 1);
        ASSERT_EQ(calls.size(), c.names.size());
        // Only T lengthens the scale: 21 steps for T = 0, 25 for T = 2. M leaves the total as it
        // is.
        const float step = 1.0f / (2 * c.T + 21);
        for (size_t i = 0; i < calls.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(calls[i].name, c.names[i]);
            EXPECT_NEAR(calls[i].start, c.starts[i] * step, 1e-6);
            EXPECT_NEAR(calls[i].span, c.spans[i] * step, 1e-6);
            EXPECT_NEAR(calls[i].rows[1][0], c.p1[i], 1e-4);
            // Adaptive luminance is off only for the light-mode passes.
            const bool lightPass = i > 0 && i <= static_cast<size_t>(c.M);
            // For M = 2 these are calls 1 and 2; with M = 0 no call qualifies.
            EXPECT_EQ(calls[i].adaptive, lightPass ? 0 : 1);
            if (lightPass)
            {
                // The operator's fourth parameter is 0.2, but a light pass must not carry it
                // along.
                EXPECT_EQ(calls[i].rows[3][0], 0.0f);
            }
            if (i > 0 && c.T > 0)
            {
                EXPECT_FLOAT_EQ(calls[i].rows[0][0], 0.3f); // the larger of rows 3 and 4
            }
        }
    }
}

TEST(PostProcessingRun, LuminanceDenoiserPasses)
{
    struct Case
    {
        const char* kernel;
        const char* second;
        float p0;
        float p1;
    };
    // Both passes are derived from the parameters 0.6 and 0.4. The second gets about 0.2 in its
    // first row; its second row is 0.2 for the first two kernels and 0.75 * 0.4 + 0.25 = 0.55 for
    // the UHD one, which also hands its second pass to the HD kernel.
    const Case cases[] = {
        {"MP_calcPixelDeNoiseLumHD", "MP_calcPixelDeNoiseLumHD", 0.6f * 0.33333f, 0.4f * 0.5f},
        {"MP_calcPixelDeNoiseLumClassHD", "MP_calcPixelDeNoiseLumClassHD", 0.6f * 0.33333f, 0.4f * 0.5f},
        {"MP_calcPixelDeNoiseLumUHD", "MP_calcPixelDeNoiseLumHD", 0.6f * 0.33333f, 0.75f * 0.4f + 0.25f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kernel);
        CHostScope scope;
        CPostProcessing pp;
        AddOperator(pp, c.kernel, {0.6f, 0.4f});
        const std::vector<SCall> calls = RecordRun(pp, false);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].name, c.kernel);
        EXPECT_FLOAT_EQ(calls[0].span, 0.75f);
        EXPECT_FLOAT_EQ(calls[0].rows[0][0], 0.6f);
        // The picture goes up with the first pass and comes back with the second. In between it
        // stays on the device, so the pair has to run without a break.
        EXPECT_TRUE(calls[0].upload);
        EXPECT_FALSE(calls[0].readBack);
        EXPECT_EQ(calls[1].name, c.second);
        EXPECT_FLOAT_EQ(calls[1].start, 0.75f);
        EXPECT_FLOAT_EQ(calls[1].span, 0.25f);
        EXPECT_FLOAT_EQ(calls[1].rows[0][0], c.p0);
        EXPECT_FLOAT_EQ(calls[1].rows[1][0], c.p1);
        EXPECT_FALSE(calls[1].upload);
        EXPECT_TRUE(calls[1].readBack);
        // Preview: one plain call.
        EXPECT_EQ(RecordRun(pp, true).size(), 1u);
    }
}

TEST(PostProcessingRun, IteratedDenoiserCountsAndHoldsItsShares)
{
    const float nan = std::nanf("");
    struct Case
    {
        float strength;
        float iterations;
        size_t calls;
    };
    // Strength and iterations together set the number of calls. No iterations, a strength of
    // 0.0005 or a NaN in either one ends in a single call. A strength of 50 is held to 1 and gives
    // 200 calls, against 180 for 0.5.
    const Case cases[] = {
        {0.5f, 0.0f, 1},
        {0.0005f, 1.0f, 1},
        {0.5f, 1.0f, 180},
        // Values from a file that would size the loop: held to 0..1.
        {0.5f, 4294967.0f, 180},
        {nan, 1.0f, 1},
        {0.5f, nan, 1},
        {50.0f, 1.0f, 200},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.strength) + " " + std::to_string(c.iterations));
        CHostScope scope;
        CPostProcessing pp;
        AddOperator(pp, "MP_calcPixelDeNoiseLumIterHD", {c.strength, 0.8f, c.iterations});
        const std::vector<SCall> calls = RecordRun(pp, false);
        ASSERT_EQ(calls.size(), c.calls);
        const size_t I = calls.size();
        for (size_t j = 0; j < I; ++j)
        {
            // Only the two ends of the chain move the picture; a single call is first and last at
            // once and does both.
            EXPECT_EQ(calls[j].upload, j == 0);
            EXPECT_EQ(calls[j].readBack, j + 1 == I);
            // The shares count from one with one part to spare: 180 calls start at 1/181, 2/181
            // and so on up to 180/181.
            EXPECT_NEAR(calls[j].start, (j + 1.0f) / (I + 1.0f), 1e-5);
        }
        if (I > 1)
        {
            // The second call already runs weaker: 0.5 becomes 0.48295, and a strength of 50
            // counts as 1 and becomes 0.9659. The second row is half of the given 0.8. Single-call
            // cases have no such call to look at.
            EXPECT_NEAR(calls[1].rows[0][0], std::min(1.0f, c.strength) * 0.9659f, 1e-6);
            EXPECT_NEAR(calls[1].rows[1][0], 0.4f, 1e-6);
        }
    }
}

TEST(PostProcessingRun, TransferFlagsFollowTheNeighbours)
{
    CHostScope scope;
    MP_UI_SetAdaptiveLumPerPixelMode(0);
    CPostProcessing pp;
    // The stack alternates between kernels on the device and Sharpen on the processor, with one
    // neutral and one inactive operator in between. A flag depends on the nearest operator that
    // counts, not simply on the one next to it.
    AddOperator(pp, kLC, {0.5f, 0.5f});
    AddOperator(pp, "MP_calcPixelSharpen", {0.5f});
    AddOperator(pp, "MP_calcPixelDeNoiseMedian", {0.0f}); // neutral: skipped by both walks
    AddOperator(pp, "MP_calcPixelDeNoiseMedian", {0.5f});
    AddOperator(pp, "MP_calcPixelSharpen", {0.5f}).bActive = false;
    AddOperator(pp, "MP_calcPixelHDLumSharpen", {0.5f, 0.5f});
    // The expected flags rest on this operator being neutral.
    ASSERT_FALSE(pp.IsMainKernelNeeded(pp.m_vOperators[2]));
    const std::vector<SCall> calls = RecordRun(pp, true);
    // Pairs of upload and read back. LocalContrast comes first and is followed by Sharpen on the
    // processor, so it does both, while Sharpen needs neither. The second median uploads, as the
    // neutral one before it does not count, and leaves its result on the device because the
    // inactive Sharpen is passed over. The last call reads back for the end of the run.
    const std::vector<std::pair<bool, bool>> expected = {
        {true, true}, {false, false}, {false, false}, {true, false}, {false, true}};
    ASSERT_EQ(calls.size(), 5u);
    for (size_t i = 0; i < calls.size(); ++i)
    {
        SCOPED_TRACE(calls[i].name);
        if (i == 2)
            continue; // the neutral operator still runs; its flags are its neighbours' business
        EXPECT_EQ(calls[i].upload, expected[i].first);
        EXPECT_EQ(calls[i].readBack, expected[i].second);
    }

    // Always-true flags override what the chain computed.
    SetPostProcessingAlwaysTransfer(true);
    // Here the neutral operator is checked too, since the override makes no exception.
    for (const SCall& c : RecordRun(pp, true))
    {
        EXPECT_TRUE(c.upload);
        EXPECT_TRUE(c.readBack);
    }
}

TEST(PostProcessingRun, PrePassAndBlackAndWhiteFlags)
{
    CHostScope scope;
    MP_UI_SetAdaptiveLumPerPixelMode(0);
    // DeNoiseMedian (device) with a pre-pass and a stretch, between two device kernels.
    CPostProcessing pp;
    AddOperator(pp, "MP_calcPixelDeNoiseMedian", {0.5f});
    // This operator carries both extras and gives three calls in the order pre-pass, main,
    // stretch. With a median on either side that makes five, and each of the three has to look at
    // its direct neighbour in that chain, not at the next operator.
    SOperator& op = AddOperator(pp, "MP_calcPixelHDLumSharpen", {0.5f, 0.5f});
    op.iprecalcSmooth = 1;
    op.bCalcBW = true;
    AddOperator(pp, "MP_calcPixelDeNoiseMedian", {0.5f});
    const std::vector<SCall> calls = RecordRun(pp, true);
    ASSERT_EQ(calls.size(), 5u);
    // Pre-pass: upload after a device kernel (no), read back for the main kernel (device: no).
    EXPECT_EQ(calls[1].name, kLC);
    EXPECT_FALSE(calls[1].upload);
    EXPECT_FALSE(calls[1].readBack);
    // Main: upload for LocalContrast (device), read back for the processor-only stretch.
    EXPECT_EQ(calls[2].name, "MP_calcPixelHDLumSharpen");
    EXPECT_FALSE(calls[2].upload);
    EXPECT_TRUE(calls[2].readBack);
    // Stretch: upload for the main kernel (device), read back for the next device kernel (no).
    EXPECT_EQ(calls[3].name, "MP_calcPixelbwpoint");
    EXPECT_FALSE(calls[3].upload);
    EXPECT_FALSE(calls[3].readBack);
    // The one after looks back at the stretch (processor).
    EXPECT_TRUE(calls[4].upload);
    EXPECT_TRUE(calls[4].readBack);
}

TEST(PostProcessingRun, FilmTypeSteps)
{
    // Record: gradation, brightness, contrast, denoisesharp, saturation, temperature, grainstrength,
    // grainsize, eight palette values, infrared.
    SFilmTypeSettings base;
    base.iType = 3;
    // With these values no film step runs at full intensity, so a case that changes one entry
    // shows the step belonging to that entry alone.
    const float neutral[17] = {0,    0.5f, 0.5f, 0,    0.5f, 0.36f, 0.2f, 0.7f, 0.5f,
                               0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,  0.5f, 0};
    std::copy(neutral, neutral + 17, base.afRecord);

    // One changed record entry plus intensity and graining, with the kernels expected from them.
    // An empty name list means that the film type leaves the picture alone.
    struct Case
    {
        const char* what;
        int index; // record entry changed (-1 none)
        float value;
        float intensity;
        float graining;
        std::vector<std::string> names;
        float p0; // p[0][0] of the first call
    };
    // Intensity 0 mutes even a full infrared entry and leaves the grain, which itself drops out at
    // 0.0009. The sign of entry 3 picks the kernel: -0.3 denoises and 0.3 sharpens, both with
    // strength 0.3, while 0.0005 does neither. For the palette, 0.6 lies 0.1 above neutral and
    // gives 0.5 + 0.1 to the power of 0.75, about 0.678.
    const std::vector<Case> cases = {
        {"intensity 0: grain only", 16, 1.0f, 0.0f, 0.3f, {"MP_calcPixelAddGrain"}, 0.3f},
        {"intensity 0, tiny grain", 16, 1.0f, 0.0f, 0.0009f, {}, 0.0f},
        {"denoise", 3, -0.3f, 1.0f, 0.0f, {"MP_calcPixelDeNoiseAverage"}, 0.3f},
        {"sharpen", 3, 0.3f, 1.0f, 0.0f, {"MP_calcPixelSharpen"}, 0.3f},
        {"neither", 3, 0.0005f, 1.0f, 0.0f, {}, 0.0f},
        {"infrared", 16, 0.5f, 1.0f, 0.0f, {"MP_calcPixelHueExpose"}, 0.25f},
        {"palette", 8, 0.6f, 1.0f, 0.0f, {"MP_calcPixelColorPalette"}, 0.5f + std::pow(0.1f, 0.75f)},
        {"gradation", 0, 0.1f, 1.0f, 0.0f, {"MP_calcPixelGradationLagrange"}, 0.0f},
        {"contrast", 2, 0.7f, 1.0f, 0.0f, {"MP_calcPixelBasicTools"}, 0.5f},
        {"saturation", 4, 0.8f, 1.0f, 0.0f, {"MP_calcPixelColorIntensity"}, 0.8f},
        {"temperature", 5, 0.5f, 1.0f, 0.0f, {"MP_calcPixelColorTemperature"}, 0.5f},
        {"half intensity of a neutral record: nothing", -1, 0.0f, 0.5f, 0.0f, {}, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CHostScope scope;
        // The whole neutral set goes in first; the single changes below build on it.
        DocumentSettings()->SetFilmType(base);
        if (c.index >= 0)
            scope.ChangeFilm([&](SFilmTypeSettings& f) { f.afRecord[c.index] = c.value; });
        scope.ChangeFilm([&](SFilmTypeSettings& f) { f.fIntensity = c.intensity; });
        scope.ChangeFilm([&](SFilmTypeSettings& f) { f.fGraining = c.graining; });
        // The stack stays empty, so each recorded call comes from the film type.
        CPostProcessing pp;
        const std::vector<SCall> calls = RecordRun(pp, true);
        ASSERT_EQ(calls.size(), c.names.size());
        for (size_t i = 0; i < calls.size(); ++i)
        {
            EXPECT_EQ(calls[i].name, c.names[i]);
            EXPECT_EQ(calls[i].category, -1);
            // Film steps don't share the picture on the device: each one uploads and reads back
            // for itself.
            EXPECT_TRUE(calls[i].upload);
            EXPECT_TRUE(calls[i].readBack);
            EXPECT_EQ(calls[i].depthW, 0);
        }
        // Cases without calls have no first call to look into.
        if (calls.empty())
            continue;
        EXPECT_NEAR(calls[0].rows[0][0], c.p0, 1e-5);
        if (calls[0].name == "MP_calcPixelAddGrain")
        {
            // The size comes from record entry 7, while the strength checked above is fGraining
            // and not the record's own 0.2.
            EXPECT_FLOAT_EQ(calls[0].rows[1][0], 0.7f);
            EXPECT_FLOAT_EQ(calls[0].rows[2][11], 0.31f);
        }
        if (calls[0].name == "MP_calcPixelGradationLagrange")
        {
            // The changed gradation value sits in the fourth column of the first row; the first
            // column stays 0.
            EXPECT_FLOAT_EQ(calls[0].rows[0][3], 0.1f);
        }
        if (calls[0].name == "MP_calcPixelHueExpose")
        {
            // Together with the 0.25 in the first row this lies evenly around 0.5, for an infrared
            // value of 0.5.
            EXPECT_FLOAT_EQ(calls[0].rows[2][0], 0.75f);
        }
    }
}

TEST(PostProcessingRun, FilmTypeBeforeOrAfterTheStack)
{
    for (int after : {0, 1})
    {
        SCOPED_TRACE(after);
        CHostScope scope;
        scope.ChangeFilm([&](SFilmTypeSettings& f) { f.iType = 1; });
        // Grain is the one film step expected here, which makes its place before or after Sharpen
        // easy to read from the names.
        scope.ChangeFilm([&](SFilmTypeSettings& f) { f.fGraining = 0.5f; });
        MP_UI_SetFilmTypeAfterPPMode(after);
        CPostProcessing pp;
        AddOperator(pp, "MP_calcPixelSharpen", {0.5f});
        // Called on the spot, so that the recorder is gone again before the names are compared.
        const std::vector<std::string> names = [&]
        {
            InitGradientBuffer(40, 30, false);
            CCallRecorder rec;
            pp.Process(Samples(), 40, 30, false);
            return rec.names();
        }();
        const std::vector<std::string> pre = {"MP_calcPixelAddGrain", "MP_calcPixelSharpen"};
        const std::vector<std::string> post = {"MP_calcPixelSharpen", "MP_calcPixelAddGrain"};
        // Mode 0 puts the film type before the stack, mode 1 behind it.
        EXPECT_EQ(names, after ? post : pre);
    }
}
