// Engine settings: start values, clamps, derived getters, colours, luminance weights and the
// pseudo-random generators.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "MP_calc.h"

namespace
{
// Settings that the engine start does not touch keep their static value; it is taken here, during
// static initialisation, before any test can have called MP_UI_Init or a setter.
struct StaticValues
{
    // Member initialisers run in declaration order, ahead of the constructor body, so constructing
    // the object is what takes the snapshot. C++ leaves the order of dynamic initialisation
    // between translation units open; the getters read here therefore have to return values that
    // are already in place through constant initialisation.
    int idealThreadCount = MP_UI_GetIdealThreadCount();
    int calcMode = MP_UI_GetCalcMode();
    int calcForceMode = MP_UI_GetCalcForceMode();
    int pixelPerKernelPack = MP_UI_GetPixelPerKernelPack();
    float kernelExponent = MP_UI_GetKernelExponent();
    float kernelSampleRate = MP_UI_GetKernelSampleRate();
    // Test modes are bits of one word, and the getter returns the masked bit. The OR of the lowest
    // and the highest bit is 0 just when both are clear; the bits between them are not looked at.
    int testMode = MP_UI_GetTestMode(0) | MP_UI_GetTestMode(31);
    float previewScalingFactor = MP_UI_GetPreviewScalingFactor();
    int imageSizeMode = MP_UI_GetImageSizeMode();
    float actualRadiusSize = MP_UI_GetActualRadiusSize();
    int keyPressedMode = MP_UI_GetKeyPressedMode();
    float previewGenerationProgress = MP_UI_GetPreviewGenerationProgress();
    float previewGenerationProgressTime = MP_UI_GetPreviewGenerationProgressTime();
    int alignMultiPassMode = MP_UI_GetAlignMultiPassMode();
    int deGhostLocalMethod = MP_UI_GetDeGhostLocalMethod();
    float hdrGamma = MP_UI_GetHDRGammaValue();
    int loadedIsHDR = MP_UI_GetLoadedIsHDRMode();
    int luminanceBalanceNeeded = MP_UI_GetIsHDRLuminanceBalanceNeeded();
    float integralMultiplier = MP_UI_GetIntegralHDRMultiplier();
    int integralMetric = MP_UI_GetIntegralHDRFusionMetric();
    float tmEdgeExponent = MP_UI_GetTMEdgeProtectExponent();
    float tmEdgeSlider = MP_UI_GetTMEdgeProtectExponentSlider();
    int ppFinished = MP_UI_GetPPFinishedMode();
    int poiAllow = MP_UI_GetPOIAllowMode();
    int createHistory = MP_UI_GetCreateHistoryMode();
    float animCount = MP_UI_GetAnimCount();
    float animFrameTime = MP_UI_GetAnimModeFrameTime();
    float globalProgress = MP_UI_GetGlobalCalculationProgress();
    int lineColor = MP_UI_GetLineColor(1);
    int fillColor = MP_UI_GetFillColor(1);
    int borderColor = MP_UI_GetBorderColor(1);
    int randomSeed = MP_UI_GetRandomSeed();
    int arraySeed0 = MP_UI_GetArrayRandomSeed(0);
    int arraySeed63 = MP_UI_GetArrayRandomSeed(63);
    double maxMem[4] = {MP_UI_GetMaxMemAllocSize(0), MP_UI_GetMaxMemAllocSize(1), MP_UI_GetMaxMemAllocSize(2),
                        MP_UI_GetMaxMemAllocSize(3)};
    // Weights and point of interest come back through pointers, so the constructor body fetches
    // them. The point of interest starts at -1, which none of the expected values equals, so a
    // result that was not written shows up.
    float lum[3] = {0, 0, 0};
    int poiActive = -1;
    float poi[3] = {-1, -1, -1};
    StaticValues()
    {
        MP_UI_GetLuminanzConvRGB(&lum[0], &lum[1], &lum[2]);
        MP_UI_GetPOIData(&poiActive, &poi[0], &poi[1], &poi[2]);
    }
};
// Built before main runs, hence before the first test body. A function-local static would be built
// on first use, possibly after another test had changed the settings.
const StaticValues g_static;

// A plain TEST without the fixture, because the fixture's SetUp starts the engine. It compares the
// snapshot and not the live getters, so its result does not depend on the order in which tests
// run.
TEST(EngineSettings, StaticValuesBeforeTheEngineStarts)
{
    const StaticValues& s = g_static;
    EXPECT_EQ(s.idealThreadCount, 32);
    EXPECT_EQ(s.calcMode, 0);
    EXPECT_EQ(s.calcForceMode, 0);
    EXPECT_EQ(s.pixelPerKernelPack, 8192);
    EXPECT_EQ(s.kernelExponent, 1.0f);
    EXPECT_EQ(s.kernelSampleRate, 0.5f);
    EXPECT_EQ(s.testMode, 0);
    EXPECT_EQ(s.previewScalingFactor, 1.0f);
    EXPECT_EQ(s.imageSizeMode, 1);
    EXPECT_EQ(s.actualRadiusSize, 1.0f);
    EXPECT_EQ(s.keyPressedMode, 0);
    EXPECT_EQ(s.previewGenerationProgress, 0.0f);
    EXPECT_EQ(s.previewGenerationProgressTime, 0.0f);
    EXPECT_EQ(s.alignMultiPassMode, 0);
    EXPECT_EQ(s.deGhostLocalMethod, 0);
    EXPECT_EQ(s.hdrGamma, 1.0f);
    EXPECT_EQ(s.loadedIsHDR, 1);
    EXPECT_EQ(s.luminanceBalanceNeeded, 0);
    EXPECT_EQ(s.integralMultiplier, 1.0f);
    EXPECT_EQ(s.integralMetric, 0);
    EXPECT_EQ(s.tmEdgeExponent, 1.0f);
    EXPECT_EQ(s.tmEdgeSlider, 0.0f);
    EXPECT_EQ(s.ppFinished, 0);
    EXPECT_EQ(s.poiAllow, 0);
    EXPECT_EQ(s.createHistory, 1);
    EXPECT_EQ(s.animCount, 0.0f);
    EXPECT_EQ(s.animFrameTime, 0.0f);
    EXPECT_EQ(s.globalProgress, 0.0f);
    // Type 1 returns the stored colour unchanged, so these three are the base colours from which
    // the other types are computed.
    EXPECT_EQ(s.lineColor, 0x8F8F8F);
    EXPECT_EQ(s.fillColor, 0x9F9F9F);
    EXPECT_EQ(s.borderColor, 0x3F3F3F);
    EXPECT_EQ(s.randomSeed, 2134756169);
    EXPECT_EQ(s.arraySeed0, 0);
    EXPECT_EQ(s.arraySeed63, 0);
    for (double m : s.maxMem)
        EXPECT_EQ(m, 0.0);
    // These are the weights of type 2. The engine start replaces them with type 1, which is what
    // LuminanceWeights finds in its first check.
    EXPECT_EQ(s.lum[0], 0.2125f);
    EXPECT_EQ(s.lum[1], 0.7154f);
    EXPECT_EQ(s.lum[2], 0.0721f);
    EXPECT_EQ(s.poiActive, 0);
    EXPECT_EQ(s.poi[0], 0.5f);
    EXPECT_EQ(s.poi[1], 0.5f);
    EXPECT_EQ(s.poi[2], 0.1f);
}

// Starts and releases the engine around each test. Settings that the start does not touch carry
// over from one test to the next, which is why several tests end by putting values back.
class Settings : public ::testing::Test
{
protected:
    void SetUp() override { MP_UI_Init("", 2); }
    void TearDown() override
    {
        MP_UI_SetShowExexcuteKernelOutput(0);
        MP_UI_Release();
    }
};

// One row sets in and expects out from the getter. std::function lets plain functions and lambdas
// share one table.
struct IntClamp
{
    const char* name;
    std::function<void(int)> set;
    std::function<int()> get;
    int in;
    int out;
};

// Rows go past a bound or stay inside the range: compression 9 comes back as 5, -1 as 0, and 3
// stays 3. Thread counts have a lower bound of 1 and tm3d iterations one of 0; no upper bound is
// tested for these two.
TEST_F(Settings, IntSettersClampAsTheirRulesSay)
{
    const IntClamp cases[] = {
        {"compression", MP_UI_SetCompressionLevel, MP_UI_GetCompressionLevel, 9, 5},
        {"compression", MP_UI_SetCompressionLevel, MP_UI_GetCompressionLevel, -1, 0},
        {"compression", MP_UI_SetCompressionLevel, MP_UI_GetCompressionLevel, 3, 3},
        {"threads", MP_UI_SetIdealThreadCount, MP_UI_GetIdealThreadCount, 0, 1},
        {"threads", MP_UI_SetIdealThreadCount, MP_UI_GetIdealThreadCount, -5, 1},
        {"threads", MP_UI_SetIdealThreadCount, MP_UI_GetIdealThreadCount, 12, 12},
        {"tm3d", [](int v) { MP_UI_SetTM3dIterations(v); }, MP_UI_GetTM3dIterations, -3, 0},
        {"tm3d", [](int v) { MP_UI_SetTM3dIterations(v); }, MP_UI_GetTM3dIterations, 4, 4},
    };
    for (const IntClamp& c : cases)
    {
        c.set(c.in);
        EXPECT_EQ(c.get(), c.out) << c.name << " " << c.in;
    }
    // This setter also returns the value it stored, after the clamp: -7 gives 0 and 6 gives 6.
    EXPECT_EQ(MP_UI_SetTM3dIterations(-7), 0);
    EXPECT_EQ(MP_UI_SetTM3dIterations(6), 6);
    MP_UI_SetIdealThreadCount(0);
    // The clamp has to reach the shared atomic itself and not just the getter. The slice rules
    // divide by the thread count, so a stored 0 would be a division by zero there.
    EXPECT_EQ(MP_idealThreadCount.load(), 1);
}

struct FloatClamp
{
    const char* name;
    std::function<void(float)> set;
    std::function<float()> get;
    float in;
    float out;
};

// Exact comparison is right here: a clamped value must equal the bound's float literal, and a
// value in range must come back without rounding. The rows give 0.01 to 9.99 for the gamma, 0 to
// 31 for the multiplier and 0 to 1 for the scaling; preview size has a floor of 0.1, and 100 still
// passes.
TEST_F(Settings, FloatSettersClampAsTheirRulesSay)
{
    const FloatClamp cases[] = {
        {"preview size", MP_UI_SetPreviewSize, MP_UI_GetPreviewSize, 0.05f, 0.1f},
        {"preview size", MP_UI_SetPreviewSize, MP_UI_GetPreviewSize, 0.5f, 0.5f},
        {"preview size", MP_UI_SetPreviewSize, MP_UI_GetPreviewSize, 100.0f, 100.0f},
        {"hdr gamma", MP_UI_SetHDRGammaValue, MP_UI_GetHDRGammaValue, 12.0f, 9.99f},
        {"hdr gamma", MP_UI_SetHDRGammaValue, MP_UI_GetHDRGammaValue, 0.0f, 0.01f},
        {"hdr gamma", MP_UI_SetHDRGammaValue, MP_UI_GetHDRGammaValue, 3.5f, 3.5f},
        {"multiplier", MP_UI_SetIntegralHDRMultiplier, MP_UI_GetIntegralHDRMultiplier, 40.0f, 31.0f},
        {"multiplier", MP_UI_SetIntegralHDRMultiplier, MP_UI_GetIntegralHDRMultiplier, -2.0f, 0.0f},
        {"scaling", MP_UI_SetPreviewScalingFactor, MP_UI_GetPreviewScalingFactor, 1.5f, 1.0f},
        {"scaling", MP_UI_SetPreviewScalingFactor, MP_UI_GetPreviewScalingFactor, -0.5f, 0.0f},
        {"scaling", MP_UI_SetPreviewScalingFactor, MP_UI_GetPreviewScalingFactor, 0.25f, 0.25f},
    };
    for (const FloatClamp& c : cases)
    {
        c.set(c.in);
        EXPECT_EQ(c.get(), c.out) << c.name << " " << c.in;
    }
}

TEST_F(Settings, PointOfInterestIsClampedToTheImage)
{
    MP_UI_SetPOIData(1, -0.5f, 1.5f, 0.3f);
    int active = 0;
    // -1 is outside the range of the clamped position, so a result the getter failed to write
    // cannot look like a valid one.
    float x = -1, y = -1, size = -1;
    MP_UI_GetPOIData(&active, &x, &y, &size);
    EXPECT_EQ(active, 1);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 1.0f);
    EXPECT_EQ(size, 0.3f);
    MP_UI_GetPOIData(nullptr, nullptr, nullptr, nullptr); // null results are skipped
    // Puts back the static values, the same ones that StaticValues records.
    MP_UI_SetPOIData(0, 0.5f, 0.5f, 0.1f);
}

// limit2 and limit3 are the allocation limits of modes 2 and 3, where 0 means that the mode may
// not be used. before is the mode in force when request is made.
struct CalcModeCase
{
    double limit2;
    double limit3;
    int request;
    int before;
    int after;
};

// Request 3 tries mode 3, then mode 2, then settles on 1: with limits 1e9 and 0 it ends at 2.
// Request 2 falls straight to 1 when its own limit is 0, even if mode 3 could be used. Request 1
// needs no limit.
TEST_F(Settings, CalcModeFallsBackToDevicesThatMayAllocate)
{
    const CalcModeCase cases[] = {
        {0, 0, 3, 3, 1},     // no device at all: the processor
        {1e9, 0, 3, 1, 2},   // only the CPU device
        {0, 1e9, 3, 1, 3},   // the GPU device
        {1e9, 1e9, 3, 1, 3},
        {0, 1e9, 2, 3, 1},   // mode 2 looks only at its own device
        {1e9, 0, 2, 3, 2},
        {1e9, 1e9, 1, 3, 1},
        {1e9, 1e9, 0, 2, 2}, // anything else changes nothing
        {1e9, 1e9, 4, 2, 2},
        {1e9, 1e9, -1, 3, 3},
    };
    for (const CalcModeCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.limit2 << " " << c.limit3 << " " << c.request);
        // Both limits are raised first so that the starting mode can be selected. With a limit of
        // 0 left from the previous row, asking for mode 3 would fall back and the ASSERT would end
        // the test.
        MP_UI_SetMaxMemAllocSize(2, 1e9);
        MP_UI_SetMaxMemAllocSize(3, 1e9);
        MP_UI_SetCalcMode(c.before);
        ASSERT_EQ(MP_UI_GetCalcMode(), c.before);
        // The row's own limits come in after the starting mode is set, so the request below is the
        // call that meets them.
        MP_UI_SetMaxMemAllocSize(2, c.limit2);
        MP_UI_SetMaxMemAllocSize(3, c.limit3);
        MP_UI_SetCalcMode(c.request);
        EXPECT_EQ(MP_UI_GetCalcMode(), c.after);
    }
    MP_UI_SetMaxMemAllocSize(2, 0);
    MP_UI_SetMaxMemAllocSize(3, 0);
    // The static mode 0 cannot be restored this way, since a request for 0 changes nothing; mode 1
    // works without an allocation limit.
    MP_UI_SetCalcMode(1);
}

TEST_F(Settings, AllocationLimitsPerModeAndOutsideTheModes)
{
    MP_UI_SetMaxMemAllocSize(1, 1.2e9);
    EXPECT_EQ(MP_UI_GetMaxMemAllocSize(1), 1.2e9);
    // 1.2e9 / 12 / 1000000 is 100. The expected value repeats the divisions in this order because
    // the doubles are compared exactly.
    EXPECT_EQ(MP_UI_GetMegapixelMaxMemAllocSize(1), 1.2e9 / 12.0 / 1000000.0);
    // Modes outside 0 .. 3 have no limit and change none.
    MP_UI_SetMaxMemAllocSize(4, 5.0);
    MP_UI_SetMaxMemAllocSize(-1, 5.0);
    EXPECT_EQ(MP_UI_GetMaxMemAllocSize(4), 0.0);
    EXPECT_EQ(MP_UI_GetMaxMemAllocSize(-1), 0.0);
    // Modes 0 and 3 are the neighbours of the rejected -1 and 4. They must still read 0, which
    // shows that a bad mode is ignored and not clamped to the nearest valid one.
    EXPECT_EQ(MP_UI_GetMaxMemAllocSize(0), 0.0);
    EXPECT_EQ(MP_UI_GetMaxMemAllocSize(3), 0.0);
    MP_UI_SetMaxMemAllocSize(1, 0.0);
}

TEST_F(Settings, GlobalProgressNeverFallsUntilReset)
{
    MP_UI_ResetGlobalCalculationProgress();
    EXPECT_EQ(MP_UI_GetGlobalCalculationProgress(), 0.0f);
    MP_UI_SetGlobalCalculationProgress(0.6f);
    MP_UI_SetGlobalCalculationProgress(0.3f);
    EXPECT_EQ(MP_UI_GetGlobalCalculationProgress(), 0.6f);
    MP_UI_SetGlobalCalculationProgress(-4.0f);
    EXPECT_EQ(MP_UI_GetGlobalCalculationProgress(), 0.6f);
    // Comparisons with NaN are false, so whether a maximum keeps the old value depends on how it
    // is written. NaN must leave 0.6 in place; if it were stored, later comparisons against it
    // would fail too.
    MP_UI_SetGlobalCalculationProgress(NAN);
    EXPECT_EQ(MP_UI_GetGlobalCalculationProgress(), 0.6f);
    MP_UI_SetGlobalCalculationProgress(1.5f);
    EXPECT_EQ(MP_UI_GetGlobalCalculationProgress(), 1.0f);
    MP_UI_ResetGlobalCalculationProgress();
    EXPECT_EQ(MP_UI_GetGlobalCalculationProgress(), 0.0f);
}

struct ImageSizeCase
{
    int w, h;
    int modeBefore;
    int newW, newH;
    int modeAfter;
};

// Both sides are halved together until the picture fits, and the mode doubles with each halving.
// 40000 x 1000 goes to 20000 x 500 and then 10000 x 250, so the mode is 4. Halving truncates: 100
// x 70000 takes three steps, and 100 becomes 50, 25, 12. A side of 16383 still fits, while 16384
// is halved.
TEST_F(Settings, CalcImageSizeHalvesUntilThePictureFits)
{
    const ImageSizeCase cases[] = {
        {20000, 10000, 1, 10000, 5000, 2},
        {30000, 20000, 1, 15000, 10000, 2},
        {40000, 1000, 1, 10000, 250, 4},
        {400, 300, 7, 400, 300, 7},     // small images leave the mode alone
        {500, 300, 7, 500, 300, 1},     // from 500 pixels the mode starts again at 1
        {16383, 16383, 4, 16383, 16383, 1},
        {16384, 16383, 1, 8192, 8191, 2},
        {100, 70000, 3, 12, 8750, 8},
        {65536, 65536, 1, 8192, 8192, 8},
    };
    for (const ImageSizeCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
        MP_UI_SetImageSizeMode(c.modeBefore);
        unsigned int uw = 0, uh = 0;
        MP_UI_CalcImageSize(c.w, c.h, &uw, &uh);
        EXPECT_EQ(uw, static_cast<unsigned int>(c.newW));
        EXPECT_EQ(uh, static_cast<unsigned int>(c.newH));
        EXPECT_EQ(MP_UI_GetImageSizeMode(), c.modeAfter);

        // The first call may have changed the mode, so it is set again. Otherwise the 500 x 300
        // row would enter the signed variant with mode 1 already in place and prove nothing about
        // the reset from 7.
        MP_UI_SetImageSizeMode(c.modeBefore);
        int sw = 0, sh = 0;
        MP_UI_CalcImageSizeSigned(c.w, c.h, &sw, &sh);
        EXPECT_EQ(sw, c.newW);
        EXPECT_EQ(sh, c.newH);
        EXPECT_EQ(MP_UI_GetImageSizeMode(), c.modeAfter);
    }
    // Below 500 pixels both ways nothing is counted, yet the area limit still applies.
    MP_UI_SetImageSizeMode(3);
    int sw = 0, sh = 0;
    // The product of two negative sides is positive: 1.6e9 is too large, so one halving follows,
    // and 4e8 is accepted. The mode stays 3 although the size was halved.
    MP_UI_CalcImageSizeSigned(-40000, -40000, &sw, &sh);
    EXPECT_EQ(sw, -20000);
    EXPECT_EQ(sh, -20000);
    EXPECT_EQ(MP_UI_GetImageSizeMode(), 3);
}

// Colour arithmetic per channel, as the getters' rules state it.
int PerChannel(int color, int (*f)(int))
{
    // f has to return 0 to 255, since a larger result would spill into the next higher channel.
    // That is why Bright and Triple cap their results. Bits above the lowest 24 are dropped.
    return (f((color >> 16) & 255) << 16) | (f((color >> 8) & 255) << 8) | f(color & 255);
}
int Half(int c)
{
    // 0x8F is 143 and gives 71, or 0x47, which is where the 0x474747 in the colour test comes
    // from.
    return c >> 1;
}
int Bright(int c)
{
    // 48 / 32 is a factor of 1.5, truncated: 143 gives 214, and 192 would give 288 and is capped
    // at 255.
    return std::min(255, (c * 48) >> 5);
}
int Triple(int c)
{
    // 143 gives 429 and is capped at 255; 63 gives 189.
    return std::min(255, 3 * c);
}

TEST_F(Settings, ColourGettersByType)
{
    // The slider test puts this background back when it is done, so the check holds whichever of
    // the two runs first.
    EXPECT_EQ(MP_UI_GetBackgroundColor(), 0x2E2E2E);
    EXPECT_EQ(MP_UI_GetHighlightColor(), 0xFFFFFF);
    EXPECT_EQ(MP_UI_GetHighlightOpacity(), 0.0f);

    // The start line colour saturates at 255 in every channel when tripled.
    EXPECT_EQ(MP_UI_GetLineColor(3), 0xFFFFFF);
    EXPECT_EQ(MP_UI_GetLineColor(0), 0x474747);

    // 0x12C07F has three different channels, so swapped or mixed channels would show, which the
    // greys cannot reveal. Type 2 turns it into 0x1BFFBE: 18 gives 27, 192 is capped at 255 and
    // 127 gives 190.
    for (int color : {0x8F8F8F, 0x12C07F, 0x3F3F3F})
    {
        SCOPED_TRACE(color);
        MP_UI_SetLineColor(color);
        MP_UI_SetFillColor(color);
        MP_UI_SetBorderColor(color);
        // Types -1, 1 and 4 return the stored colour as it is; the values on both sides of the
        // known range must not be treated as one of the known types.
        for (int type : {-1, 0, 1, 2, 3, 4})
        {
            SCOPED_TRACE(type);
            const int line = type == 0 ? PerChannel(color, Half)
                             : type == 2 ? PerChannel(color, Bright)
                             : type == 3 ? PerChannel(color, Triple)
                                         : color;
            // Fill and border colours have no tripled form: type 3 returns them unchanged, unlike
            // the line colour.
            const int fill = type == 0 ? PerChannel(color, Half) : type == 2 ? PerChannel(color, Bright) : color;
            EXPECT_EQ(MP_UI_GetLineColor(type), line);
            EXPECT_EQ(MP_UI_GetFillColor(type), fill);
            EXPECT_EQ(MP_UI_GetBorderColor(type), fill);
        }
    }
    // Restores the static colours, on which the line colour checks at the top of this test rely.
    MP_UI_SetLineColor(0x8F8F8F);
    MP_UI_SetFillColor(0x9F9F9F);
    MP_UI_SetBorderColor(0x3F3F3F);
}

TEST_F(Settings, SliderColourIsMixedWithTheBackground)
{
    for (int bg : {0x2E2E2E, 0x000000, 0xFFFFFF, 0x10A0F0})
    {
        // The mix is seven tenths slider colour and three tenths background, in integers per
        // channel. The sum is formed before the one division, so just a single truncation takes
        // place.
        MP_UI_SetBackgroundColor(bg);
        const int s = 0xFF8528;
        int expected = 0;
        for (int shift : {16, 8, 0})
            expected |= ((7 * ((s >> shift) & 255) + 3 * ((bg >> shift) & 255)) / 10) << shift;
        EXPECT_EQ(MP_UI_GetSliderIsChangedColor(), expected) << bg;
    }
    MP_UI_SetBackgroundColor(0x2E2E2E);
    // Worked through: the background channel 0x2E is 46 and adds 138. Then (1785 + 138) / 10 =
    // 192, (931 + 138) / 10 = 106 and (280 + 138) / 10 = 41, which is 0xC0, 0x6A and 0x29.
    EXPECT_EQ(MP_UI_GetSliderIsChangedColor(), 0xC06A29);
}

TEST_F(Settings, LuminanceWeights)
{
    float r = -1, g = -1, b = -1;
    MP_UI_GetLuminanzConvRGB(&r, &g, &b); // the engine start selects type 1
    EXPECT_EQ(r, 0.3333f);
    // Green carries the extra 0.0001 so that the three weights add up to 1.
    EXPECT_EQ(g, 0.3334f);
    EXPECT_EQ(b, 0.3333f);

    // The setter divides by the sum: 2, 2, 4 have the sum 8 and become 0.25, 0.25, 0.5. These are
    // powers of two, so the exact comparisons below, including the weighted sum of 2.75, have no
    // rounding to allow for.
    MP_UI_SetLuminanzConvRGB(2, 2, 4);
    MP_UI_GetLuminanzConvRGB(&r, &g, &b);
    EXPECT_EQ(r, 0.25f);
    EXPECT_EQ(g, 0.25f);
    EXPECT_EQ(b, 0.5f);
    EXPECT_EQ(MP_dotLum(1.0f, 2.0f, 4.0f), 0.25f + 0.5f + 2.0f);

    // A sum of zero must not be used as a divisor; the weights become 0 and not NaN.
    MP_UI_SetLuminanzConvRGB(0, 0, 0);
    MP_UI_GetLuminanzConvRGB(&r, &g, &b);
    EXPECT_EQ(r, 0.0f);
    EXPECT_EQ(g, 0.0f);
    EXPECT_EQ(b, 0.0f);

    MP_UI_SetLuminanzConv(3);
    MP_UI_SetLuminanzConv(9); // unknown types change nothing
    MP_UI_GetLuminanzConvRGB(&r, &g, &b);
    EXPECT_EQ(r, 0.299f);
    EXPECT_EQ(g, 0.587f);
    EXPECT_EQ(b, 0.114f);
    MP_UI_SetLuminanzConv(2);
    MP_UI_GetLuminanzConvRGB(&r, &g, &b);
    EXPECT_EQ(r, 0.2125f);
    EXPECT_EQ(g, 0.7154f);
    EXPECT_EQ(b, 0.0721f);

    struct TypeCase
    {
        int type;
        float r, g, b;
    };
    // The table lookup gives 0.3333 for all three weights of type 1, whereas selecting type 1 as
    // the current setting gives green 0.3334. The two must not be merged without deciding which
    // value applies.
    const TypeCase types[] = {{1, 0.3333f, 0.3333f, 0.3333f}, {2, 0.2125f, 0.7154f, 0.0721f}, {3, 0.299f, 0.587f, 0.114f}};
    for (const TypeCase& t : types)
    {
        r = g = b = -1;
        MP_UI_GetLuminanzConvFromType(t.type, &r, &g, &b);
        EXPECT_EQ(r, t.r);
        EXPECT_EQ(g, t.g);
        EXPECT_EQ(b, t.b);
    }
    // Type 0 is unknown to the lookup, which leaves the results untouched; the -1 written
    // beforehand makes that visible.
    r = g = b = -1;
    MP_UI_GetLuminanzConvFromType(0, &r, &g, &b);
    EXPECT_EQ(r, -1.0f);
    EXPECT_EQ(g, -1.0f);
    EXPECT_EQ(b, -1.0f);
    // Each result pointer may be null on its own, so a caller can ask for a single weight.
    MP_UI_GetLuminanzConvFromType(2, nullptr, &g, nullptr);
    EXPECT_EQ(g, 0.7154f);
}

TEST_F(Settings, TestModeIsABitSet)
{
    MP_UI_SetTestModeAbsolut(0);
    MP_UI_SetTestMode(3);
    MP_UI_SetTestMode(31);
    // Shifting a 32-bit word by 32 or by a negative count is undefined in C++, so the range has to
    // be checked before the shift, in the setter and the getter alike.
    MP_UI_SetTestMode(32); // outside the word: nothing
    MP_UI_SetTestMode(-1);
    // The getter returns the masked bit and not 0 or 1: bit 3 reads as 8, and bit 31 reads as the
    // most negative int. Callers have to test for non-zero, not for greater than zero.
    EXPECT_EQ(MP_UI_GetTestMode(3), 8);
    EXPECT_EQ(MP_UI_GetTestMode(31), static_cast<int>(0x80000000u));
    EXPECT_EQ(MP_UI_GetTestMode(4), 0);
    EXPECT_EQ(MP_UI_GetTestMode(32), 0);
    EXPECT_EQ(MP_UI_GetTestMode(-1), 0);
    // Replaces the whole word: 0x11 sets bits 0 and 4 and clears bit 3, which was set above.
    MP_UI_SetTestModeAbsolut(0x11);
    EXPECT_EQ(MP_UI_GetTestMode(0), 1);
    EXPECT_EQ(MP_UI_GetTestMode(3), 0);
    EXPECT_EQ(MP_UI_GetTestMode(4), 16);
    MP_UI_SetTestModeAbsolut(0);
}

TEST_F(Settings, EdgeProtectExponentFromTheSlider)
{
    for (float s : {0.0f, 0.25f, 0.5f, 1.0f})
    {
        MP_UI_SetTMEdgeProtectExponentBySliderValue(s);
        EXPECT_EQ(MP_UI_GetTMEdgeProtectExponentSlider(), s);
        // The slider position 0 gives exponent 1 and position 1 gives about 0.3. The expected
        // value uses the same float expression, powf included, so that it can be compared exactly.
        EXPECT_EQ(MP_UI_GetTMEdgeProtectExponent(), 1.0f - 0.7f * powf(s, 0.4f));
    }
    // These two setters each write their own value, without deriving one from the other, so both
    // are needed to return to the start state.
    MP_UI_SetTMEdgeProtectExponentSliderValue(0.0f);
    MP_UI_SetTMEdgeProtectExponent(1.0f);
}

TEST_F(Settings, DeGhostMethodSetterReportsTheValue)
{
    testing::internal::CaptureStdout();
    MP_UI_SetDeGhostLocalMethod(3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "DeGhostLocalMethod: 3\n");
    EXPECT_EQ(MP_UI_GetDeGhostLocalMethod(), 3);
    // The second capture keeps the reset's message out of the test log. Each capture has to be
    // closed by GetCapturedStdout before the next one begins.
    testing::internal::CaptureStdout();
    MP_UI_SetDeGhostLocalMethod(0);
    testing::internal::GetCapturedStdout();
}

// The generator's sequence in plain 64-bit arithmetic reduced to 32 bits.
std::vector<int> ReferenceSequence(int64_t seed, int count, int64_t* finalSeed)
{
    std::vector<int> out;
    // The cast wraps negative seeds into 32 bits, so -1 starts at 4294967295. The state stays
    // below 2^32 and the factor below 2^18, so the 64-bit product cannot overflow.
    uint64_t s = static_cast<uint32_t>(seed);
    for (int i = 0; i < count; ++i)
    {
        // A draw is bits 16 to 30 of the new state, so it lies in 0 to 32767. From seed 0 the
        // state becomes 2531011, and 2531011 / 65536 gives 38 as the first draw. The final state
        // is handed back as a signed 32-bit value, the form in which the seed getter returns it.
        s = (s * 214013 + 2531011) % 4294967296ull;
        out.push_back(static_cast<int>((s / 65536) % 32768));
    }
    *finalSeed = static_cast<int64_t>(s) >= 2147483648ll ? static_cast<int64_t>(s) - 4294967296ll
                                                          : static_cast<int64_t>(s);
    return out;
}

TEST_F(Settings, RandomSequenceFromTheStaticSeed)
{
    // Without a seed of its own every run draws the same sequence from the static seed.
    EXPECT_EQ(g_static.randomSeed, 2134756169);
    // The seed is set explicitly because tests that ran earlier may have moved the generator on.
    MP_UI_SetRandomSeed(g_static.randomSeed);
    int64_t finalSeed = 0;
    const std::vector<int> expected = ReferenceSequence(2134756169, 200, &finalSeed);
    std::vector<int> drawn;
    for (int i = 0; i < 200; ++i)
        drawn.push_back(MP_rand());
    EXPECT_EQ(drawn, expected);
    // The seed getter returns the full current state and not the last draw, so a sequence can be
    // continued from it.
    EXPECT_EQ(MP_UI_GetRandomSeed(), finalSeed);

    // Both ends of the int range and -1 check that the engine's 32-bit arithmetic wraps as the
    // reference does.
    for (int seed : {0, 1, -1, 2147483647, static_cast<int>(0x80000000u)})
    {
        MP_UI_SetRandomSeed(seed);
        int64_t unused = 0;
        const std::vector<int> e = ReferenceSequence(seed, 5, &unused);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(MP_rand(), e[i]) << seed;
    }
}

TEST_F(Settings, NewRandomSeedIsTheNextDraw)
{
    MP_UI_SetRandomSeed(12345);
    int64_t unused = 0;
    const int next = ReferenceSequence(12345, 1, &unused)[0];
    // The new seed is the 15-bit draw and not the generator's state: from 12345 the state becomes
    // 2644521496 and the seed 7584. Seeds made this way therefore lie in 0 to 32767.
    MP_UI_SetNewRandomSeed();
    EXPECT_EQ(MP_UI_GetRandomSeed(), next);
}

TEST_F(Settings, ArrayRandomSlotsAreIndependent)
{
    // Both slots get the same seed on purpose. If they shared state, slot 63 would go on where
    // slot 0 stopped, instead of starting again at the first value.
    MP_UI_SetArrayRandomSeed(0, 7);
    MP_UI_SetArrayRandomSeed(63, 7);
    MP_UI_SetRandomSeed(99);
    int64_t unused = 0;
    const std::vector<int> e = ReferenceSequence(7, 4, &unused);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(MP_ArrayRand(0), e[i]);
        MP_rand(); // the main generator does not disturb the slots
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(MP_ArrayRand(63), e[i]);
    int64_t seedAfter = 0;
    ReferenceSequence(7, 4, &seedAfter);
    EXPECT_EQ(MP_UI_GetArrayRandomSeed(0), seedAfter);

    // Slots outside 0 .. 63 hold nothing and change nothing.
    MP_UI_SetArrayRandomSeed(64, 5);
    MP_UI_SetArrayRandomSeed(-1, 5);
    EXPECT_EQ(MP_UI_GetArrayRandomSeed(64), 0);
    EXPECT_EQ(MP_UI_GetArrayRandomSeed(-1), 0);
    EXPECT_EQ(MP_ArrayRand(64), 0);
    // Slot 63 made the same four draws as slot 0, so it has the same state; the writes to slots 64
    // and -1 must not have reached it.
    EXPECT_EQ(MP_UI_GetArrayRandomSeed(63), seedAfter);
}

// Hash of position and seed, modulo 2^32. At position 0, 0 with seed 0, a is 17 * 7 + 117 = 236
// and b is 11 * 667927 + 5292037 = 12639234; bits 16 to 30 of their product 2982859224 give 12746.
int ReferenceRandXY(int64_t x, int64_t y, int64_t seed)
{
    const uint64_t m = 4294967296ull;
    const uint64_t ux = static_cast<uint64_t>(x) % m;
    const uint64_t uy = static_cast<uint64_t>(y) % m;
    const uint64_t us = static_cast<uint64_t>(seed) % m;
    // The factors are reduced before each multiplication, so the products fit in 64 bits.
    const uint64_t a = ((uy + 17) % m * ((ux + 7) % m) + 117) % m;
    const uint64_t b = ((uy + 11) % m * ((ux * 51379 + 667927) % m) + 5292037) % m;
    const uint64_t v = (a * b % m + us * 2134756169ull % m) % m;
    return static_cast<int>((v >> 16) & 0x7FFF);
}

TEST_F(Settings, PositionHashWrapsAndLeavesTheSeedAlone)
{
    // At -7, -17 both factors of a wrap to 0 and a is just 117. The int limits make the additions
    // and products wrap.
    const int positions[][2] = {{0, 0}, {1, 0}, {0, 1}, {123, 456}, {-7, -17}, {65535, 65535},
                                {2147483647, 2147483647}, {-2147483647 - 1, 5}};
    for (int seed : {2134756169, 0, -5})
    {
        MP_UI_SetRandomSeed(seed);
        for (const auto& p : positions)
        {
            const int v = MP_randXY(p[0], p[1]);
            EXPECT_EQ(v, ReferenceRandXY(p[0], p[1], seed)) << p[0] << "," << p[1] << " seed " << seed;
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 32767);
        }
        // The hash reads the seed without advancing it, so the value at a position does not depend
        // on how many positions were asked for before.
        EXPECT_EQ(MP_UI_GetRandomSeed(), seed);
    }
}
} // namespace
