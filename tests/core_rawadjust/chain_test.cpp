// The adjustment chain: which kernels run with which cells and progress, what it leaves of the
// engine's state, and the development of a series.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "series/CExposureSeries.h"
#include "MP_calc.h"
#include "opencl/openclmanager.h"
#include "rawadjust_support.h"
#include "runtime/MP_enginelock.h"
#include "views/MP_stats.h"

using namespace RawAdjustTest;
using V = SRawModuleData;

namespace
{
// A picture of 40 x 30 pixels holds 1,200 x 3 = 3,600 values, small enough to run the chain many
// times within one test.
constexpr unsigned kW = 40, kH = 30;

// The series gets the same size as the picture, so the chain sees an unscaled buffer until a test
// enlarges the series. m_host is registered as the host services from its construction to its
// destruction, which lets a test count the chain's calls back into the host.
class RawChain : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_sSeries.m_uiWidth = kW;
        m_sSeries.m_uiHeight = kH;
        m_vPicture = TestPicture(kW, kH);
    }
    // Runs the chain on a copy of the picture with the given changes to the default record.
    std::vector<SCall> Run(const SRawModuleData& d, bool runKernels = false, float start = 0.0f,
                           float span = 1.0f, unsigned w = kW, unsigned h = kH)
    {
        // The recorder lives for one run: its constructor empties the shared call list and hooks
        // the kernels, its destructor unhooks them. The hook answers with runKernels, so by
        // default a test looks at the recorded cells and not at computed pixels.
        CCallRecorder recorder(runKernels);
        // Zeroed before the run, so that a result left by an earlier run cannot pass for a new
        // one.
        m_vResult.assign(static_cast<size_t>(w) * h * 3, 0);
        // The chain is given a copy, which keeps m_vPicture as the reference to compare results
        // with, whatever happens to the source buffer.
        std::vector<unsigned short> src = w == kW && h == kH ? m_vPicture : TestPicture(w, h);
        testing::internal::CaptureStdout();
        m_sSeries.CalcRAWAdjustOnBuffer(d.sData, w, h, src.data(), m_vResult.data(), 5, start, span, 1.0f);
        m_strOut = testing::internal::GetCapturedStdout();
        return recorder.Calls();
    }
    static SRawModuleData With(std::initializer_list<std::pair<V::EValueFloat, float>> values)
    {
        // Just the listed float values depart from the defaults. Switches such as
        // eDISTORTION_AUTOFIT have to be set on the returned record by the test.
        SRawModuleData d = Defaults();
        for (const auto& v : values)
            d.SetValue(v.first, v.second);
        return d;
    }
    CCountingHost m_host;
    CExposureSeries m_sSeries;
    std::vector<unsigned short> m_vPicture, m_vResult;
    std::string m_strOut;
};

std::vector<std::string> NamesOf(const std::vector<SCall>& calls)
{
    std::vector<std::string> n;
    for (const SCall& c : calls)
        n.push_back(c.strName);
    return n;
}
} // namespace

TEST_F(RawChain, DefaultRecordRunsNothingAndCopies)
{
    // Starting from a value other than 1 shows that the chain itself moves the progress to 1, even
    // when no kernel runs.
    MP_UI_SetGlobalCalculationProgress(0.3f);
    EXPECT_TRUE(Run(Defaults()).empty());
    EXPECT_EQ(m_vResult, m_vPicture);
    EXPECT_EQ(MP_UI_GetGlobalCalculationProgress(), 1.0f);
    EXPECT_NE(m_strOut.find("CalcRAWAdjustOnBuffer: "), std::string::npos);
    // The host callback is expected three times although no stage is active. A change in the chain
    // that drops or repeats one of these calls fails here.
    EXPECT_EQ(m_host.m_iLuminanceCalls, 3);
}

TEST_F(RawChain, StagesByRecord)
{
    using S = std::vector<std::string>;
    // Each row pairs a changed record with the kernels it must start, in order. A changed value
    // need not start one: three equal white balance channels of 0.3 cancel out, while red alone at
    // 0.3 does not. Lens 0.5005 is far enough from 0.5 to run the geometry, zoom 0.5005 is not.
    // Noise and smoothing take two passes of their kernel. The last row sets nine values in mixed
    // order and expects nine kernels, so the order comes from the chain: sharpening is set first
    // and runs last.
    const struct
    {
        SRawModuleData data;
        S names;
    } cases[] = {
        {With({{V::eDENOISE_SHARPEN, 0.5f}}), S{"MP_calcPixelHDLumSharpen"}},
        {With({{V::eWHITEBALANCE_RED, 0.3f}, {V::eWHITEBALANCE_GREEN, 0.3f}, {V::eWHITEBALANCE_BLUE, 0.3f}}),
         S{}},
        {With({{V::eWHITEBALANCE_RED, 0.3f}}), S{"MP_calcPixelWhitebalance"}},
        {[]
         {
             SRawModuleData d = Defaults();
             d.SetValue(V::eDISTORTION_AUTOFIT, false);
             return d;
         }(),
         S{}},
        {With({{V::eDISTORTION_LENS, 0.5005f}}), S{"MP_calcPixelRAWGeometry"}},
        {With({{V::eDISTORTION_ZOOM, 0.5005f}}), S{}},
        {With({{V::eDISTORTION_VIGNETTE, 0.2f}}), S{"MP_calcPixelVignette"}},
        {With({{V::eDENOISE_NOISE, 0.4f}}), S{"MP_calcPixelDeNoiseLumHD", "MP_calcPixelDeNoiseLumHD"}},
        {With({{V::eDENOISE_SMOOTH, 0.4f}}), S{"MP_calcPixelLocalContrast", "MP_calcPixelLocalContrast"}},
        {With({{V::eEXPOSE_DYN_BRIGHTNESS, 0.7f}}), S{"MP_calcPixelDynamicLuminance"}},
        {With({{V::eFX_FOG, 0.7f}, {V::eFX_ND_TOP, 0.1f}}), S{}},
        {With({{V::eDENOISE_SHARPEN, 0.2f},
               {V::eDETAIL_CLARITY, 0.4f},
               {V::eCOLOR_LIGHTS, 0.2f},
               {V::eDENOISE_HOTPIXEL, 0.2f},
               {V::eCOLORBALANCE_BLACK_MG, 0.6f},
               {V::eWHITEBALANCE_TEMPERATURE, 0.4f},
               {V::eEXPOSE_WHITEPOINT, 0.9f},
               {V::eEXPOSE_BRILLIANCE, 0.1f},
               {V::ePALETTE_MAGENTA, 0.2f}}),
         S{"MP_calcPixelDeNoiseMedian", "MP_calcPixelColorTemperature", "MP_calcPixelBWcorrection",
           "MP_calcPixelWeighedBW", "MP_calcPixelmanualbwpoint", "MP_calcPixelLocalContrast",
           "MP_calcPixelColorPalette", "MP_calcPixelColorLightShadow", "MP_calcPixelHDLumSharpen"}},
    };
    int i = 0;
    for (const auto& c : cases)
        EXPECT_EQ(NamesOf(Run(c.data)), c.names) << "case " << i++;
}

TEST_F(RawChain, SharpenAloneTakesTheCallersWholeSpan)
{
    // With a single stage there is nothing to share, so the start 0.25 and span 0.5 must reach the
    // kernel unchanged.
    const std::vector<SCall> calls = Run(With({{V::eDENOISE_SHARPEN, 0.5f}}), false, 0.25f, 0.5f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].iCategory, 5);
    EXPECT_FLOAT_EQ(calls[0].fStart, 0.25f);
    EXPECT_FLOAT_EQ(calls[0].fSpan, 0.5f);
    EXPECT_FLOAT_EQ(calls[0].sParams.p[0][0], 0.5f);
    EXPECT_FLOAT_EQ(calls[0].sParams.p[1][0], 2.0f / 9.0f + 0.001f);
    // Row 2 holds six curve points as pairs of position and weight: cell 8 is the position of
    // point 4, 4 x 0.2 = 0.8, and cell 11 is the weight of point 5.
    EXPECT_EQ(calls[0].sParams.p[2][11], 1.0f); // flat curve
    EXPECT_FLOAT_EQ(calls[0].sParams.p[2][8], 0.8f);
}

TEST_F(RawChain, ProgressIsSpreadByCost)
{
    // The two spans add up to the whole, 0.48575 + 0.51425 = 1, and the second stage starts where
    // the first one ends. A changed cost of either stage moves both numbers.
    std::vector<SCall> calls = Run(With({{V::eDENOISE_COLORCLOUDS, 0.3f}, {V::eDENOISE_BANDING, 0.3f}}));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NEAR(calls[0].fSpan, 0.48575f, 1e-5f);
    EXPECT_NEAR(calls[1].fSpan, 0.51425f, 1e-5f);
    EXPECT_NEAR(calls[1].fStart, 0.48575f, 1e-5f);
    // The effect values cost their share though nothing applies them.
    calls = Run(With({{V::eFX_FOG, 0.3f}, {V::eDENOISE_SHARPEN, 0.3f}}));
    ASSERT_EQ(calls.size(), 1u);
    // The cost of sharpening grows with its radius value, here the default 2/9: 678.6 x (0.6667 +
    // 0.1) = 520.3. Against 219.5 for the fog value it gets 520.3 / 739.8 = 0.703 of the progress,
    // and the sharpening kernel does not receive the whole span.
    const float Cs = 678.6f * (3.0f * (2.0f / 9.0f) + 0.1f);
    EXPECT_NEAR(calls[0].fSpan, Cs / (Cs + 219.5f), 1e-5f);
    // A development of exposure 2 of 4: start 1/4 + done / T / 4, span 1/4 of the share.
    CCallRecorder recorder(false);
    SRawModuleData d = With({{V::eDENOISE_COLORCLOUDS, 0.3f}, {V::eDENOISE_BANDING, 0.3f}});
    testing::internal::CaptureStdout();
    // Called directly, as Run always passes a divisor of 1. The second stage then starts at 0.25 +
    // 0.1214 = 0.3714 and spans 0.1286, so it ends at 0.5, the end of this exposure's quarter.
    // Source and destination are one buffer here.
    m_sSeries.CalcRAWAdjustOnBuffer(d.sData, kW, kH, m_vPicture.data(), m_vPicture.data(), 22, 0.25f, 0.25f,
                                    4.0f);
    testing::internal::GetCapturedStdout();
    calls = recorder.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NEAR(calls[1].fStart, 0.25f + 0.48575f / 4.0f, 1e-5f);
    EXPECT_NEAR(calls[1].fSpan, 0.51425f / 4.0f, 1e-5f);
    EXPECT_EQ(calls[1].iCategory, 22);
}

TEST_F(RawChain, CellsOfTheStages)
{
    // Clarity passes its value on both sides of neutral: the kernel's strength (p - 0.25) x 5 rises
    // with the slider and is 0 at neutral.
    float last = -10.0f;
    // The list leaves out 0.25, where no kernel runs at all. The strengths go from -1.25 at 0 over
    // -0.05 at 0.24 and 0.05 at 0.26 up to 3.75 at 1, so the starting value of -10 lies below the
    // first.
    for (float v : {0.0f, 0.1f, 0.2f, 0.24f, 0.26f, 0.4f, 0.7f, 1.0f})
    {
        const std::vector<SCall> calls = Run(With({{V::eDETAIL_CLARITY, v}}));
        ASSERT_EQ(calls.size(), 1u);
        const float strength = (calls[0].sParams.p[1][0] - 0.25f) * 5.0f;
        EXPECT_GT(strength, last) << v;
        EXPECT_EQ(strength > 0.0f, v > 0.25f) << v;
        last = strength;
        EXPECT_EQ(calls[0].sParams.p[0][0], 1.0f);
    }
    EXPECT_EQ(Run(With({{V::eDETAIL_CLARITY, 0.2f}}))[0].sParams.p[1][0], 0.2f);
    EXPECT_TRUE(Run(With({{V::eDETAIL_CLARITY, 0.25f}})).empty());
    // The zone curve of micro detail from its three weights.
    const SCall m = Run(With({{V::eDETAIL_MICRODETAIL, 0.1f},
                              {V::eDETAIL_MICRODETAIL_SHADOWS, 0.2f},
                              {V::eDETAIL_MICRODETAIL_MIDTONES, 0.8f},
                              {V::eDETAIL_MICRODETAIL_LIGHTS, 1.0f}}))[0];
    // With shadows 0.2, midtones 0.8 and lights 1.0 the weights are 0.2, 0.4, 0.85 and three times
    // 1.0. The second and third points each add a quarter of the neighbouring zone's weight or
    // distance, which softens the step between zones.
    const float zone[6] = {0.2f, 0.2f + 0.8f / 4, 0.8f + 0.2f / 4, 1.0f, 1.0f, 1.0f};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FLOAT_EQ(m.sParams.p[2][2 * i], 0.2f * i);
        EXPECT_FLOAT_EQ(m.sParams.p[2][2 * i + 1], zone[i]) << i;
    }
    EXPECT_FLOAT_EQ(m.sParams.p[0][0], 0.1f);
    // Vignette and geometry.
    const SCall vig = Run(With({{V::eDISTORTION_VIGNETTE, 0.0f}}))[0];
    EXPECT_FLOAT_EQ(vig.sParams.p[0][0], 0.5f - 0.35f);
    EXPECT_EQ(vig.sParams.p[4][4], 1.0f);
    // Auto-fit is on by default and reaches the kernel in p[8][0]: 0 for this record, 1 for the
    // one below that leaves the switch alone.
    SRawModuleData g = With({{V::eDISTORTION_ZOOM, 0.7f}, {V::eDISTORTION_TRAPEZH, 0.2f}});
    g.SetValue(V::eDISTORTION_AUTOFIT, false);
    const SCall geo = Run(g)[0];
    EXPECT_FLOAT_EQ(geo.sParams.p[4][0], 0.2f);
    EXPECT_FLOAT_EQ(geo.sParams.p[9][0], 0.8f);
    EXPECT_EQ(geo.sParams.p[8][0], 0.0f);
    EXPECT_EQ(Run(With({{V::eDISTORTION_ZOOM, 0.7f}}))[0].sParams.p[8][0], 1.0f);
}

TEST_F(RawChain, RowsCarryOverBetweenStages)
{
    // The stages share one parameter block that is not cleared in between. A stage that stops
    // writing a cell its kernel reads would therefore pass on the value of an earlier stage, and
    // these checks pin down which cells survive.
    const std::vector<SCall> calls =
        Run(With({{V::eDENOISE_COLORCLOUDS, 0.3f}, {V::eWHITEBALANCE_RED, 0.2f}, {V::eEXPOSE_LIGHTS, 0.7f}}));
    ASSERT_EQ(NamesOf(calls), (std::vector<std::string>{"MP_calcPixelColorClouds", "MP_calcPixelWhitebalance",
                                                        "MP_calcPixelLightShadow"}));
    // White balance writes only row 0's cells 2..4: the clouds' cells stay.
    EXPECT_EQ(calls[1].sParams.p[0][0], 0.5f);
    EXPECT_FLOAT_EQ(calls[1].sParams.p[1][0], 0.3f);
    EXPECT_EQ(calls[1].sParams.p[2][11], 1.0f);
    EXPECT_FLOAT_EQ(calls[1].sParams.p[0][2], 0.2f);
    // Highlights and shadows overwrite rows 0..3 at cell 0, the curve positions in row 2 stay.
    EXPECT_FLOAT_EQ(calls[2].sParams.p[2][0], 0.7f);
    // This 0.2 is the position of curve point 1, left from the colour clouds; the 0.2 in p[0][2]
    // is the red value left from the white balance.
    EXPECT_FLOAT_EQ(calls[2].sParams.p[2][2], 0.2f);
    EXPECT_FLOAT_EQ(calls[2].sParams.p[0][2], 0.2f);
    EXPECT_EQ(calls[2].sParams.previewscalingfactor, 1.0f);
}

TEST_F(RawChain, QuarterSizedBufferHalvesNoiseAndSharpening)
{
    const SRawModuleData d = With({{V::eDENOISE_NOISE, 0.5f}, {V::eDENOISE_SHARPEN, 0.6f}});
    const std::vector<SCall> full = Run(d);
    // Only the series grows, to 160 x 120, while the buffer stays 40 x 30. The chain takes its
    // scale from the two widths or heights: 40 / 160 = 0.25.
    m_sSeries.m_uiWidth = kW * 4;
    m_sSeries.m_uiHeight = kH * 4;
    const std::vector<SCall> quarter = Run(d);
    ASSERT_EQ(full.size(), 3u);
    ASSERT_EQ(quarter.size(), 3u);
    EXPECT_FLOAT_EQ(quarter[0].sParams.previewscalingfactor, 0.25f);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(quarter[i].sParams.p[0][0], 0.5f * full[i].sParams.p[0][0]) << i;
    // The noise value enters as a power: 0.5 gives 0.435 in the first pass and a third of it,
    // 0.145, in the second. At scale 0.25 both are halved, and so is the sharpening strength in
    // the third call.
    EXPECT_FLOAT_EQ(full[0].sParams.p[0][0], std::pow(0.5f, 1.2f));
    EXPECT_FLOAT_EQ(full[1].sParams.p[0][0], std::pow(0.5f, 1.2f) * 0.33333f);
    EXPECT_FLOAT_EQ(full[1].sParams.p[1][0], 0.5f * (2.0f / 9.0f + 0.001f));
}

TEST_F(RawChain, EngineStateIsRestored)
{
    // Both settings start opposite to what the chain chooses for its kernels. A chain that wrote
    // its choice into the settings, or read them in place of the record, would show up in the
    // recorded values.
    MP_UI_SetPanoramaMode(0);
    MP_UI_SetShowExexcuteKernelOutput(1);
    SRawModuleData d = With({{V::eDENOISE_SHARPEN, 0.5f}});
    d.SetValue(V::ePANORAMA_MODE, true);
    const std::vector<SCall> calls = Run(d);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].iPanorama, 1);
    EXPECT_EQ(calls[0].iKernelLog, 0);
    // The chain's choices are its own: the settings other threads read are never switched.
    EXPECT_EQ(calls[0].iPanoramaSetting, 0);
    EXPECT_EQ(calls[0].iKernelLogSetting, 1);
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 0);
    // A development without the panorama choice keeps the edges apart even when the setting joins
    // them.
    MP_UI_SetPanoramaMode(1);
    d.SetValue(V::ePANORAMA_MODE, false);
    const std::vector<SCall> apart = Run(d);
    ASSERT_EQ(apart.size(), 1u);
    EXPECT_EQ(apart[0].iPanorama, 0);
    EXPECT_EQ(apart[0].iPanoramaSetting, 1);
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 1);
    // These settings belong to the whole process, so they are put back for the tests that follow.
    MP_UI_SetPanoramaMode(0);
    EXPECT_EQ(MP_UI_GetShowExexcuteKernelOutput(), 1);
    MP_UI_SetShowExexcuteKernelOutput(0);
    // Null buffers: nothing computed, the progress reset.
    MP_UI_SetGlobalCalculationProgress(0.5f);
    m_sSeries.CalcRAWAdjustOnBuffer(d.sData, kW, kH, nullptr, m_vResult.data(), -1, 0, 1, 1);
    EXPECT_EQ(MP_UI_GetGlobalCalculationProgress(), 0.0f);
}

TEST_F(RawChain, CancelledChainStillEndsAtOne)
{
    // The request is already set when the chain starts, yet both stages still reach the hook. It
    // is withdrawn straight after the run because it is global and would cancel the work of later
    // tests.
    MP_UI_SetIsCalculatingCancelRequest(1);
    const std::vector<SCall> calls =
        Run(With({{V::eDENOISE_SHARPEN, 0.5f}, {V::eEXPOSE_CONTRAST, 0.7f}}), true);
    MP_UI_SetIsCalculatingCancelRequest(0);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(MP_UI_GetGlobalCalculationProgress(), 1.0f);
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 0);
}

TEST_F(RawChain, OtherThreadsWaitForTheChainsEnd)
{
    // The hook and the thread function capture nothing, so what they share with the test has to be
    // static. The flags are reset below for the case that the test runs more than once in a
    // process.
    static std::atomic<bool> s_bOtherRan{false};
    static std::atomic<bool> s_bRanDuringChain{false};
    static std::thread* s_pOther = nullptr;
    s_bOtherRan = false;
    s_bRanDuringChain = false;
    SetPostProcessingKernelHook(
        [](const SPostProcessingCall&)
        {
            // The other thread starts inside the first kernel call, when the chain is already
            // under way. The second call finds it running and just gives it more time.
            if (!s_pOther)
            {
                s_pOther = new std::thread(
                    []
                    {
                        MP::EngineLock lock; // what every engine operation takes
                        s_bOtherRan = true;
                    });
            }
            // Each of the two calls waits 60 ms, time enough for the other thread to get through
            // if the lock were free. The flag is then gathered with "or", so one early pass in
            // either call is remembered.
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            s_bRanDuringChain = s_bRanDuringChain || s_bOtherRan;
            return false;
        });
    const SRawModuleData d = With({{V::eDENOISE_SHARPEN, 0.5f}, {V::eEXPOSE_CONTRAST, 0.7f}});
    testing::internal::CaptureStdout();
    m_sSeries.CalcRAWAdjustOnBuffer(d.sData, kW, kH, m_vPicture.data(), m_vPicture.data(), -1, 0, 1, 1);
    testing::internal::GetCapturedStdout();
    SetPostProcessingKernelHook(nullptr);
    ASSERT_NE(s_pOther, nullptr);
    // Joined after the chain has returned. Inside the hook this would never end, since the thread
    // waits for the lock that the chain holds.
    s_pOther->join();
    delete s_pOther;
    s_pOther = nullptr;
    EXPECT_FALSE(s_bRanDuringChain);
    EXPECT_TRUE(s_bOtherRan);
}

TEST_F(RawChain, BrillianceBlendsTheKernelResultInIntegers)
{
    const float b = 0.4f;
    const std::vector<SCall> calls = Run(With({{V::eEXPOSE_BRILLIANCE, b}}), true);
    ASSERT_EQ(calls.size(), 1u);
    const float a = MP_UI_GetAverageLuminance(m_vPicture.data(), kW, kH);
    EXPECT_FLOAT_EQ(calls[0].sParams.p[0][0], std::pow(a, 1.5f) * b);
    // The kernel alone on the same cells, then the blend by k = int(sqrt(B) x 16384).
    std::vector<unsigned short> kernel = m_vPicture;
    // Taking the recorded cells makes the kernel compute what it computed within the chain. The
    // recorder of that run is gone by now, so this call is not recorded.
    MP_Params P = calls[0].sParams;
    OpenCLManager::getInstance()->executeKernel(
        "MP_calcPixelWeighedBW", kW, kH, reinterpret_cast<float*>(kernel.data()),
        reinterpret_cast<float*>(kernel.data()), 6, 6, &P, 5, 0.0f, 1.0f);
    // If the kernel left the picture as it was, the blend below would hold for any k and prove
    // nothing.
    ASSERT_NE(kernel, m_vPicture);
    // For B = 0.4, k = int(0.63246 x 16384) = 10362, leaving 6022 for the source. A source value
    // of 1000 and a kernel value of 2000 give 26,746,000 >> 14 = 1632, rounded down. The weights
    // add up to 16384, so the sum stays below 2^30 and fits 32 bits.
    const uint32_t k = static_cast<uint32_t>(std::sqrt(b) * 16384.0f);
    for (size_t i = 0; i < m_vPicture.size(); ++i)
    {
        const uint32_t expected = (m_vPicture[i] * (16384u - k) + kernel[i] * k) >> 14;
        ASSERT_EQ(m_vResult[i], expected) << i;
    }
}

TEST(RawChainGeometry, DistortionActiveThresholds)
{
    // The tolerance around 0.5 depends on the value: lens is active at a distance of 0.0002 but
    // not at 0.00005, zoom at 0.002 but not at 0.0005. The vignette does not count as a distortion
    // even at 0, and neither does auto-fit switched off by itself.
    const struct
    {
        V::EValueFloat e;
        float value;
        bool active;
    } cases[] = {
        {V::eDISTORTION_LENS, 0.5002f, true},   {V::eDISTORTION_LENS, 0.50005f, false},
        {V::eDISTORTION_ROTATE, 0.4998f, true}, {V::eDISTORTION_ZOOM, 0.5005f, false},
        {V::eDISTORTION_ZOOM, 0.502f, true},    {V::eDISTORTION_STRETCHV, 0.49f, true},
        {V::eDISTORTION_VIGNETTE, 0.0f, false}, {V::eDISTORTION_SCROLLV, 1.0f, true},
    };
    for (const auto& c : cases)
    {
        SRawModuleData d = Defaults();
        d.SetValue(c.e, c.value);
        EXPECT_EQ(CExposureSeries::IsRAWAdjustDistortionActive(d.sData), c.active) << c.e << " " << c.value;
    }
    SRawModuleData d = Defaults();
    d.SetValue(V::eDISTORTION_AUTOFIT, false);
    EXPECT_FALSE(CExposureSeries::IsRAWAdjustDistortionActive(d.sData));
}

TEST(RawChainGeometry, MinimumSize)
{
    // Large pictures shrink and keep their proportions, 6000 x 4000 to 180 x 120, while 600 x 100
    // and 160 x 121 stay as they are. An empty size gives an empty size and no division by zero.
    const struct
    {
        unsigned w, h, ew, eh;
    } cases[] = {{100, 80, 100, 80},     {600, 100, 600, 100}, {1600, 1600, 160, 160},
                 {6000, 4000, 180, 120}, {160, 121, 160, 121}, {0, 0, 0, 0}};
    for (const auto& c : cases)
    {
        // Preset to 1, so that the 0 x 0 row shows the outputs are written.
        unsigned w = 1, h = 1;
        CExposureSeries::CalcRAWAdjustMinimumSize(c.w, c.h, &w, &h);
        EXPECT_EQ(w, c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.eh) << c.w << "x" << c.h;
    }
    unsigned w = 0;
    // Either size may be asked for alone: a null pointer for the height is accepted.
    CExposureSeries::CalcRAWAdjustMinimumSize(1600, 1600, &w, nullptr);
    EXPECT_EQ(w, 160u);
}
