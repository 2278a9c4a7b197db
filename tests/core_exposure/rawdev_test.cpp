// RAW development on load, seen through the kernels it runs: settings -> kernel sequence and blocks,
// the brightness match, the white-balance mirror and the engine switches around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "exposure/CExposure.h"
#include "host/COptions.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "hdr/MP_estimate.h"
#include "load/MP_stage.h"
#include "runtime/MP_enginelock.h"
#include "views/MP_stats.h"
#include "exposure_support.h"

using namespace ExposureTest;

namespace
{
// Kernel names as the recorder reports them. The recorded names are std::string, so comparing them
// with these constants compares the text, not the pointers.
const char* kReExpose = "MP_calcPixelReExposePicture";
const char* kCombined = "MP_calcPixelCombinedPrePass";
const char* kColour = "MP_calcPixelColorSpaceConversion";
const char* kLumHD = "MP_calcPixelDeNoiseLumHD";
const char* kMedian = "MP_calcPixelDeNoiseMedian";
const char* kLevels = "MP_calcPixelbwpoint";
const char* kLights = "MP_calcPixelLightShadow";

// Fills a nearly grey frame with a preview of half its size. The sizes are set before
// CreateBuffer, which has no other source for them here. A failed assertion returns from this
// helper alone, not from the calling test.
void Grey(CExposure& e, unsigned w, unsigned h, unsigned short v)
{
    e.m_uiWidth = w, e.m_uiHeight = h, e.m_uiPreviewWidth = w / 2, e.m_uiPreviewHeight = h / 2;
    ASSERT_TRUE(e.CreateBuffer());
    // The offset cycles through 0 to 600 in steps of 100, so v = 20000 gives 20000 to 20600. Seven
    // does not divide evenly into three channels, so the pattern shifts from pixel to pixel and
    // the picture is not perfectly flat.
    for (unsigned i = 0; i < w * h * 3; ++i)
        e.m_pusBuffer[i] = static_cast<unsigned short>(v + (i % 7) * 100);
    e.m_strFileName = QStringLiteral("raw.dng");
}

// Develops a fresh 16 x 8 frame with the given settings and returns the kernel names in the order
// they ran. A negative preview leaves out the brightness match. The parameter blocks go to runs,
// replacing what it held, so callers can reuse one vector. The RAW-on-load mode is put back to 0,
// but the document settings stay as given.
std::vector<std::string> Develop(const SRawDevSettings& s, float preview, std::vector<SRun>* runs = nullptr,
                                 int rawOnLoad = 0)
{
    DocumentSettings()->SetRawDev(s);
    MP_UI_SetRawDevOnLoadMode(rawOnLoad);
    CExposure e;
    Grey(e, 16, 8, 20000);
    // With false the recorder notes the kernels without running them, so the picture keeps its
    // input samples. It is created after Grey, so that what it holds comes from DevelopRAW.
    CKernelRecorder rec(false);
    e.DevelopRAW(preview);
    if (runs)
        *runs = rec.runs();
    MP_UI_SetRawDevOnLoadMode(0);
    return rec.names();
}

// Six pairs whose first value climbs from 0 to 1 in steps of 0.2 while the second stays at 1, that
// is, a curve that changes nothing along its length.
const float kFlat[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};

// Compares n floats bit for bit, without tolerance; even 0.0 and -0.0 would count as different.
bool RowIs(const float* row, const float* expected, int n)
{
    return std::memcmp(row, expected, sizeof(float) * n) == 0;
}
} // namespace

TEST(RawDevTest, SettingsToKernelSequence)
{
    ResetHost();
    using V = std::vector<std::string>;
    // The set function changes a default SRawDevSettings, so a case names just what departs from
    // the defaults. The lambdas capture nothing, which lets them convert to the plain function
    // pointer.
    struct SCase
    {
        const char* name;
        void (*set)(SRawDevSettings&);
        float preview;
        int rawOnLoad;
        V expected;
    };
    // The cases pin down which steps share a pass. White balance, dark areas and quality 0
    // denoising use the combined pass, and a colour space chosen along with white balance gets no
    // run of its own. A group switch that is off silences its options, as with hot pixels.
    const SCase cases[] = {
        {"none on, no preview", [](SRawDevSettings&) {}, -1.0f, 0, {}},
        {"none on: only the brightness match", [](SRawDevSettings&) {}, 0.3f, 0, {kReExpose, kReExpose}},
        {"colour space alone",
         [](SRawDevSettings& s) { s.bColorspaceGroup = true, s.iColorspaceIndex = 3; },
         -1.0f,
         0,
         {kColour}},
        {"colour space index 0 runs nothing",
         [](SRawDevSettings& s) { s.bColorspaceGroup = true; },
         -1.0f,
         0,
         {}},
        {"colour space with white balance",
         [](SRawDevSettings& s)
         { s.bColorspaceGroup = true, s.iColorspaceIndex = 3, s.bWhiteBalanceGroup = true; },
         -1.0f,
         0,
         {kCombined}},
        {"white balance alone",
         [](SRawDevSettings& s) { s.bWhiteBalanceGroup = true; },
         -1.0f,
         0,
         {kCombined}},
        {"denoise quality 0: fast denoise in the combined pass",
         [](SRawDevSettings& s) { s.bDenoiseGroup = true, s.iDenoiseQuality = 0, s.fDenoiseSlider = 0.5f; },
         -1.0f,
         0,
         {kCombined}},
        {"denoise quality 1",
         [](SRawDevSettings& s) { s.bDenoiseGroup = true, s.iDenoiseQuality = 1; },
         -1.0f,
         0,
         {kLumHD}},
        {"denoise quality 2",
         [](SRawDevSettings& s) { s.bDenoiseGroup = true, s.iDenoiseQuality = 2; },
         -1.0f,
         0,
         {kLumHD}},
        {"hot pixels",
         [](SRawDevSettings& s) { s.bDenoiseGroup = true, s.bDenoiseHotPixel = true; },
         -1.0f,
         0,
         {kLumHD, kMedian}},
        {"hot pixels without the denoise group",
         [](SRawDevSettings& s) { s.bDenoiseHotPixel = true; },
         -1.0f,
         0,
         {}},
        {"dark areas",
         [](SRawDevSettings& s) { s.bOptimizeGroup = true, s.bOptimizeDarkGrey = true; },
         -1.0f,
         0,
         {kCombined}},
        {"lights without RAW-on-load mode",
         [](SRawDevSettings& s) { s.bOptimizeGroup = true, s.bOptimizeLights = true; },
         -1.0f,
         0,
         {}},
        {"lights with RAW-on-load mode",
         [](SRawDevSettings& s) { s.bOptimizeGroup = true, s.bOptimizeLights = true; },
         -1.0f,
         1,
         {kLevels, kLights, kLights, kLevels}},
        {"everything",
         [](SRawDevSettings& s)
         {
             // With everything on, the order is brightness match, noise reduction, levels and
             // lights, hot pixels, combined pass. No separate kColour run is expected, because
             // white balance is on as well.
             s.bDenoiseGroup = s.bOptimizeGroup = s.bWhiteBalanceGroup = s.bColorspaceGroup = true;
             s.bDenoiseHotPixel = s.bOptimizeLights = s.bOptimizeDarkGrey = true;
             s.iDenoiseQuality = 2, s.iColorspaceIndex = 5;
         },
         0.4f,
         1,
         {kReExpose, kReExpose, kLumHD, kLevels, kLights, kLights, kLevels, kMedian, kCombined}},
    };
    for (const SCase& c : cases)
    {
        SRawDevSettings s;
        c.set(s);
        EXPECT_EQ(Develop(s, c.preview, nullptr, c.rawOnLoad), c.expected) << c.name;
    }
    ResetHost();
}

TEST(RawDevTest, ParameterBlocks)
{
    ResetHost();
    std::vector<SRun> runs;
    {
        SRawDevSettings s;
        s.bColorspaceGroup = true, s.iColorspaceIndex = 3;
        Develop(s, -1.0f, &runs);
        ASSERT_EQ(runs.size(), 1u);
        const MP_Params& P = runs[0].params;
        // Index 3 selects the first matrix, nine floats for 3 x 3, while the second one is entry 0
        // of the opposite table.
        EXPECT_TRUE(RowIs(P.p[3], ColorSpacesRGBXYZ[3], 9));
        EXPECT_TRUE(RowIs(P.p[4], ColorSpacesXYZRGB[0], 9));
        EXPECT_EQ(P.p[0][0], -1.0f);
        EXPECT_EQ(P.p[1][0], 0.0f);
        EXPECT_EQ(P.p[2][0], 1.0f);
        EXPECT_EQ(P.loopstep, 1);
        EXPECT_EQ(P.previewscalingfactor, 1.0f);
        EXPECT_EQ(runs[0].width, 16u); // the full-size image
    }
    for (int quality : {1, 2})
        for (bool dark : {false, true})
        {
            SRawDevSettings s;
            s.bDenoiseGroup = true, s.iDenoiseQuality = quality, s.fDenoiseSlider = 0.6f,
            s.bDenoiseDark = dark;
            Develop(s, -1.0f, &runs);
            ASSERT_EQ(runs.size(), 1u);
            const MP_Params& P = runs[0].params;
            // Develop's own frame is gone by now, so an identical one is built to measure. Grey
            // gives the same samples for the same arguments, and the recorded kernels changed
            // nothing, so these figures match those DevelopRAW worked from.
            CExposure e;
            Grey(e, 16, 8, 20000);
            const float sigma = MP_UI_CalcOptimizeDeNoiseValue(16, 8, e.m_pusBuffer, 2);
            const float L = MP_UI_GetAverageLuminance(e.m_pusBuffer, 16.0f, 8.0f);
            // With the dark option the exponent runs from 0.08 for a black picture to 0.12 for a
            // white one. The slider value 0.6 is below 1, so a smaller exponent gives a greater
            // strength: pictures with L under 0.5 get more noise reduction than with the fixed
            // 0.1, brighter ones less.
            const float power = dark ? 0.12f - 0.04f * (1.0f - L) : 0.1f;
            // The slider has little weight here: 0.6 to the power 0.1 is about 0.95. The measured
            // sigma does most of the work, and the product is clamped to 0..1.
            const float strength =
                std::min(1.0f, std::max(0.0f, std::pow(0.6f, power) * std::pow(sigma, 0.75f)));
            EXPECT_EQ(P.p[0][0], strength);
            // Both qualities run the same kernel; of the values checked here, this is the one that
            // tells them apart.
            EXPECT_EQ(P.p[1][0], quality == 1 ? 0.112f : 0.445f);
            EXPECT_TRUE(RowIs(P.p[2], kFlat, 12));
            EXPECT_EQ(P.p[3][0], 0.0f);
            EXPECT_EQ(P.p[3][1], 100.0f);
        }
    for (bool dark : {false, true})
    {
        SRawDevSettings s;
        s.bDenoiseGroup = true, s.iDenoiseQuality = 0, s.fDenoiseSlider = 0.36f, s.bDenoiseDark = dark;
        Develop(s, -1.0f, &runs);
        ASSERT_EQ(runs.size(), 1u);
        // The square root turns the slider's 0.36 into 0.6. The dark option then closes part of
        // the gap to 1: for L = 0.3 it would give 0.6 + 0.7 * 0.4 = 0.88.
        const float q = std::pow(0.36f, 0.5f);
        float expected = q;
        if (dark)
        {
            CExposure e;
            Grey(e, 16, 8, 20000);
            const float L = MP_UI_GetAverageLuminance(e.m_pusBuffer, 16.0f, 8.0f);
            expected = q + (1.0f - L) * (1.0f - q);
        }
        EXPECT_EQ(runs[0].params.p[0][0], expected);
        // The recorder keeps two figures: whether the edges were joined while the kernel ran, and
        // the engine's own setting at that time. They differ because the join must not leak into
        // the setting.
        EXPECT_EQ(runs[0].panorama, 1);
        EXPECT_EQ(runs[0].panoramaSetting, 0) << "joined for the call only";
    }
    {
        SRawDevSettings s;
        s.bDenoiseGroup = true, s.bDenoiseHotPixel = true, s.iDenoiseQuality = 0;
        Develop(s, -1.0f, &runs);
        ASSERT_EQ(runs.size(), 2u);
        // At quality 0 there is no kLumHD run, so the hot-pixel pass comes first and the denoising
        // follows in the combined pass.
        EXPECT_EQ(runs[0].name, kMedian);
        EXPECT_EQ(runs[0].params.p[0][0], 1.0f);
        EXPECT_TRUE(RowIs(runs[0].params.p[1], kFlat, 12));
        EXPECT_EQ(runs[0].panorama, 1);
        EXPECT_EQ(runs[0].panoramaSetting, 0) << "joined for the call only";
        // The combined pass gets its own rows; row 1 becomes the dark-area switch.
        EXPECT_EQ(runs[1].params.p[1][0], 0.0f);
    }
    {
        SRawDevSettings s;
        s.bOptimizeGroup = true, s.bOptimizeDarkGrey = true;
        Develop(s, -1.0f, &runs);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].params.p[1][0], 1.0f);
    }
    {
        SRawDevSettings s;
        s.bOptimizeGroup = true, s.bOptimizeLights = true;
        // The final 1 turns on RAW-on-load mode; without it the lights option runs no kernel and
        // the size check below would fail.
        Develop(s, -1.0f, &runs, 1);
        ASSERT_EQ(runs.size(), 4u);
        CExposure e;
        Grey(e, 16, 8, 20000);
        float lo, hi;
        MP_UI_GetMinMaxLuminance(e.m_pusBuffer, &lo, &hi, 16.0f, 8.0f);
        // The first levels pass takes its range from the undeveloped picture, so measuring a fresh
        // copy gives the same two limits.
        EXPECT_EQ(runs[0].params.lummin, lo);
        EXPECT_EQ(runs[0].params.lummax, hi);
        const float A = MP_UI_GetAverageLuminanceFull(e.m_pusBuffer, 16.0f, 8.0f);
        EXPECT_EQ(runs[1].params.p[0][0], 1.0f);
        // A darker picture gives a higher value: A = 0.3 leads to 0.35 and A = 0.8 to 0.1.
        EXPECT_EQ(runs[1].params.p[2][0], 0.5f - 0.5f * A); // the kernels did not run: the image is unchanged
        EXPECT_EQ(runs[1].params.p[3][0], 0.5f);
    }
    ResetHost();
}

TEST(RawDevTest, MessagesNameTheFile)
{
    ResetHost();
    SRawDevSettings s;
    s.bDenoiseGroup = s.bOptimizeGroup = s.bWhiteBalanceGroup = true;
    s.bDenoiseHotPixel = s.bOptimizeDarkGrey = true;
    s.iDenoiseQuality = 0;
    // The returned names are not needed; what counts are the progress messages posted on the way.
    Develop(s, -1.0f);
    QStringList texts;
    for (const SProgressPost& p : HeadlessHostServices()->Posts())
    {
        EXPECT_EQ(p.iCategory, 2);
        EXPECT_EQ(p.iLevel, 0);
        texts << p.strText;
    }
    // The whole list is compared, so a missing, additional or reordered message fails. The prefix
    // is the file name that Grey sets, and noise reduction comes last because quality 0 leaves it
    // to the combined pass.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("raw.dng: Hotpixel werden entfernt"),
                                  QStringLiteral("raw.dng: dunkle Bereiche werden optimiert"),
                                  QStringLiteral("raw.dng: Weißabgleich wird berechnet"),
                                  QStringLiteral("raw.dng: Entrauschen wird berechnet")}));
}

TEST(RawDevTest, WhiteBalanceTemperatureIsMirrored)
{
    ResetHost();
    // The one temperature expected to map to itself. A plain 17500 - t would also swap the two
    // ends, but it would send 6484.7 to 11015.3, so this case rules out a simple linear mirror.
    const float fixed = 0.353851855f * 15500.0f + 1000.0f; // 6484.7 K
    struct
    {
        float set, asked;
    } cases[] = {
        {1000.0f, 16500.0f}, {16500.0f, 1000.0f}, {fixed, fixed}, {500.0f, 16500.0f}, {99999.0f, 1000.0f}};
    for (const auto& c : cases)
    {
        SRawDevSettings s;
        s.bWhiteBalanceGroup = true;
        s.fWhiteBalanceTemperature = c.set;
        std::vector<SRun> runs;
        Develop(s, -1.0f, &runs);
        ASSERT_EQ(runs.size(), 1u);
        float r, g, b;
        // No picture is passed, so the expected white comes from the mirrored temperature. The
        // comparison allows 1e-4 because the mirroring is float arithmetic.
        MP_UI_GetWhiteValue(nullptr, &r, &g, &b, c.asked, 1.0f, 1.0f);
        EXPECT_NEAR(runs[0].params.p[2][0], r, 1e-4f) << c.set;
        EXPECT_NEAR(runs[0].params.p[2][1], g, 1e-4f) << c.set;
        EXPECT_NEAR(runs[0].params.p[2][2], b, 1e-4f) << c.set;
    }
}

TEST(RawDevTest, AutomaticWhiteBalanceMeasuresThePicture)
{
    ResetHost();
    // The window's automatic preset and other negative temperatures ask for the picture's own white,
    // unmirrored: the squared channel averages of a uniform picture (0.2, 0.4, 0.6).
    for (float t : {SRawDevSettings::AutomaticWhiteBalanceTemperature(), -1.0f})
    {
        SRawDevSettings s;
        s.bWhiteBalanceGroup = true;
        s.fWhiteBalanceTemperature = t;
        DocumentSettings()->SetRawDev(s);
        CExposure e;
        e.m_uiWidth = 16, e.m_uiHeight = 8, e.m_uiPreviewWidth = 8, e.m_uiPreviewHeight = 4;
        ASSERT_TRUE(e.CreateBuffer());
        // 13107, 26214 and 39321 are exactly 0.2, 0.4 and 0.6 of 65535; squared they give the
        // 0.04, 0.16 and 0.36 expected in row 2.
        for (unsigned i = 0; i < 16 * 8; ++i)
            e.m_pusBuffer[i * 3] = 13107, e.m_pusBuffer[i * 3 + 1] = 26214, e.m_pusBuffer[i * 3 + 2] = 39321;
        CKernelRecorder rec(false);
        e.DevelopRAW(-1.0f);
        const std::vector<SRun> runs = rec.runs();
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].name, kCombined);
        EXPECT_NEAR(runs[0].params.p[2][0], 0.04f, 1e-6f) << t;
        EXPECT_NEAR(runs[0].params.p[2][1], 0.16f, 1e-6f) << t;
        EXPECT_NEAR(runs[0].params.p[2][2], 0.36f, 1e-6f) << t;
    }
    ResetHost();
}

TEST(RawDevTest, BrightnessMatchAndEngineSwitches)
{
    ResetHost();
    // The switches start at the opposite of what the brightness match needs, log output on and
    // forced mode off, so the checks can see both the change during the runs and the return to
    // these values afterwards.
    MP_UI_SetCalcForceMode(0);
    MP_UI_SetShowExexcuteKernelOutput(1);
    MP_UI_SetPanoramaMode(0);
    CExposure e;
    Grey(e, 16, 8, 10000);
    // Set away from 0.5 so that the check after developing shows the value was really reset.
    e.m_fExposureValue = 0.7f;
    const float raw = MP_UI_GetAverageLuminance(e.m_pusBuffer, 16.0f, 8.0f);
    const float preview = raw + 0.1f;
    SRawDevSettings s;
    s.bWhiteBalanceGroup = true; // a combined pass with panorama mode
    s.bDenoiseGroup = s.bDenoiseHotPixel = true;
    s.iDenoiseQuality = 0;
    DocumentSettings()->SetRawDev(s);
    CKernelRecorder rec(false);
    e.DevelopRAW(preview);
    const std::vector<SRun> runs = rec.runs();
    ASSERT_GE(runs.size(), 2u);
    // Taken from the two floats again instead of using 0.1, because the sum above was rounded and
    // the parameter is compared exactly. The result is 0.5 + 0.5 * 0.1^0.175, about 0.5 + 0.5 *
    // 0.668 = 0.834.
    const float d = preview - raw;
    const float expected = 0.5f + 0.5f * std::pow(std::fabs(d), 0.175f);
    EXPECT_NEAR(expected, 0.8342f, 1e-4f);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(runs[i].name, kReExpose);
        EXPECT_EQ(runs[i].params.p[0][0], 0.5f);
        EXPECT_EQ(runs[i].params.p[1][0], expected);
        // While the match runs, forced mode is on and the log is off.
        EXPECT_EQ(runs[i].forceMode, 1);
        EXPECT_EQ(runs[i].log, 0);
    }
    EXPECT_EQ(e.m_fExposureValue, 0.5f);
    EXPECT_EQ(MP_UI_GetCalcForceMode(), 0);
    EXPECT_EQ(MP_UI_GetShowExexcuteKernelOutput(), 1);
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 0);

    // Equal luminances re-expose to 0.5; a negative or NaN preview does nothing.
    CKernelRecorder again(false);
    // The recorder above ran no kernels, so the picture still has its first luminance and the
    // difference is exactly zero.
    e.ReExposeRAWPrv(MP_UI_GetAverageLuminance(e.m_pusBuffer, 16.0f, 8.0f));
    ASSERT_EQ(again.runs().size(), 2u);
    EXPECT_EQ(again.runs()[0].params.p[1][0], 0.5f);
    for (float p : {-1.0f, NAN})
    {
        CKernelRecorder none(false);
        // A value other than 0.5 shows that the early return leaves the exposure value alone too,
        // instead of resetting it.
        e.m_fExposureValue = 0.6f;
        e.ReExposeRAWPrv(p);
        EXPECT_TRUE(none.runs().empty());
        EXPECT_EQ(e.m_fExposureValue, 0.6f);
    }
    // A darker preview lowers the value, clamped at 0.01.
    CKernelRecorder dark(false);
    // Zero is still a valid preview, unlike a negative one. The floor of 0.01 takes hold when the
    // difference exceeds about 0.89; a difference of 0.2, for instance, gives 0.5 - 0.5 * 0.755 =
    // 0.12.
    e.ReExposeRAWPrv(0.0f);
    const float dd = 0.0f - MP_UI_GetAverageLuminance(e.m_pusBuffer, 16.0f, 8.0f);
    const float low = std::max(0.01f, 0.5f - 0.5f * std::pow(std::fabs(dd), 0.175f));
    EXPECT_EQ(dark.runs()[0].params.p[1][0], low);
}

TEST(RawDevTest, BrightnessMatchReallyReExposes)
{
    ResetHost();
    CExposure e;
    Grey(e, 16, 8, 10000);
    const float before = MP_UI_GetAverageLuminance(e.m_pusBuffer, 16.0f, 8.0f);
    // No recorder is active here, so the kernels change the samples. The stored average has to be
    // measured again afterwards, which the comparison with the buffer confirms.
    e.ReExposeRAWPrv(before + 0.1f);
    EXPECT_GT(e.m_fAvgLuminance, before);
    EXPECT_FLOAT_EQ(e.m_fAvgLuminance, MP_UI_GetAverageLuminance(e.m_pusBuffer, 16.0f, 8.0f));
    EXPECT_EQ(e.m_fExposureValue, 0.5f);
}

TEST(RawDevTest, ConversionDevelopsThenBuildsThePreviewUnlessAlignmentRebuildsIt)
{
    for (bool align : {false, true})
    {
        SCOPED_TRACE(align);
        ResetHost();
        SRawDevSettings s;
        s.bColorspaceGroup = true, s.iColorspaceIndex = 2;
        // The detail option is on in both rounds, so the alignment group switch alone makes the
        // difference.
        s.bAlignmentGroup = align, s.bAlignmentDetail = true;
        DocumentSettings()->SetRawDev(s);
        // The largest sample is 19 * 10 + 9 + 2 = 201, so the gradient fits a byte without
        // wrapping.
        FIBITMAP* b = MakeRGB24(20, 10,
                                [](unsigned x, unsigned y, unsigned c)
                                { return static_cast<unsigned char>(x * 10 + y + c); });
        CExposure e;
        ASSERT_TRUE(e.Load(QStringLiteral("c.tif"), b));
        CKernelRecorder rec(false);
        // The preview of -1 skips the brightness match, which leaves the colour conversion as the
        // one kernel to expect.
        ASSERT_TRUE(e.Prepare(b, -1.0f));
        EXPECT_EQ(rec.names(), std::vector<std::string>{kColour});
        const size_t n = static_cast<size_t>(e.m_uiPreviewWidth) * e.m_uiPreviewHeight * 3;
        const std::vector<unsigned short> preview(e.m_pusPreviewBuffer, e.m_pusPreviewBuffer + n);
        // With alignment on, the preview must still be all zeros, as it is left for the alignment
        // to rebuild; with it off, it must hold picture data.
        EXPECT_EQ(preview == std::vector<unsigned short>(n, 0), align);
    }
    ResetHost();
}

// The passes that join the left and right edges run for real with the engine's setting left off.
TEST(RawDevTest, JoinedEdgePassesRunWithTheSettingLeftAlone)
{
    ResetHost();
    MP_UI_SetPanoramaMode(0);
    CExposure e;
    Grey(e, 16, 8, 10000);
    SRawDevSettings s;
    s.bWhiteBalanceGroup = true;
    s.bDenoiseGroup = s.bDenoiseHotPixel = true;
    s.iDenoiseQuality = 0;
    DocumentSettings()->SetRawDev(s);
    // With true the recorder lets the kernels run, so the joined edges are exercised for real and
    // not just noted.
    CKernelRecorder rec(true);
    e.DevelopRAW(-1.0f);
    const std::vector<SRun> runs = rec.runs();
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs[0].name, kMedian);
    for (const SRun& r : runs)
        if (r.name == kMedian || r.name == kCombined)
        {
            EXPECT_EQ(r.panorama, 1) << r.name;
            EXPECT_EQ(r.panoramaSetting, 0) << r.name;
        }
    // Both the setting and the state the kernels see must be off again, or later passes would
    // treat opposite edges as neighbours.
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 0);
    EXPECT_FALSE(MP::KernelPanorama());
    ResetHost();
}

TEST(RawDevTest, FramesDevelopAsEachAloneWithEachFramesStepsInOrder)
{
    // Every step of the development on, the brightness match for two of four frames: each frame gets
    // the samples DevelopRAW gives it alone, at one thread and at three (three noise reductions side by
    // side). The brightness matches of all frames come first, then the noise reductions, then each
    // frame's other steps, each frame's own steps in DevelopRAW's order.
    ResetHost();
    SRawDevSettings s;
    s.bDenoiseGroup = s.bOptimizeGroup = s.bWhiteBalanceGroup = s.bColorspaceGroup = true;
    s.bDenoiseHotPixel = s.bOptimizeLights = s.bOptimizeDarkGrey = s.bDenoiseDark = true;
    // Quality 1 gives the noise reduction a kernel of its own, which the split at kLumHD below
    // relies on.
    s.iDenoiseQuality = 1, s.iColorspaceIndex = 5, s.fDenoiseSlider = 0.8f;
    DocumentSettings()->SetRawDev(s);
    MP_UI_SetRawDevOnLoadMode(1);
    const int ideal = MP_UI_GetIdealThreadCount();
    const QVector<float> previews = {-1.0f, 0.4f, -1.0f, 0.6f};
    const unsigned w = 48, h = 32;
    // Gives frame k its own brightness, from 9000 up to 30000, plus repeatable noise. The product
    // wraps at 32 bits, the shift keeps its top 12 bits and the remainder limits them to 0..2999.
    // The highest sample is 30000 + 600 + 2999 = 33599, within 16 bits.
    const auto fill = [&](CExposure& e, int k)
    {
        Grey(e, w, h, static_cast<unsigned short>(9000 + 7000 * k));
        for (unsigned i = 0; i < w * h * 3; ++i)
            e.m_pusBuffer[i] = static_cast<unsigned short>(e.m_pusBuffer[i] + (i * 2654435761u >> 20) % 3000);
    };
    for (int threads : {1, 3})
    {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        MP_UI_SetIdealThreadCount(threads);
        std::vector<std::vector<unsigned short>> alone;
        std::vector<std::string> before, after;
        for (int k = 0; k < previews.size(); ++k)
        {
            CExposure e;
            fill(e, k);
            const std::vector<unsigned short> input(e.m_pusBuffer, e.m_pusBuffer + w * h * 3);
            CKernelRecorder rec;
            e.DevelopRAW(previews[k]);
            alone.emplace_back(e.m_pusBuffer, e.m_pusBuffer + w * h * 3);
            // If developing left the samples as they were, the comparison of the two ways further
            // down would prove nothing.
            ASSERT_NE(alone.back(), input);
            const std::vector<std::string> names = rec.names();
            // Splits the frame's kernels around its noise reduction. What precedes it is the
            // brightness match: two runs for the previews 0.4 and 0.6, none for -1.
            const auto lumHD = std::find(names.begin(), names.end(), kLumHD);
            ASSERT_NE(lumHD, names.end());
            before.insert(before.end(), names.begin(), lumHD);
            after.insert(after.end(), lumHD + 1, names.end());
        }
        std::vector<std::string> expected = before;
        // One kLumHD per frame. Their names are identical, so the order in which parallel noise
        // reductions finish does not show in the list, while the runs before and after must stay
        // in frame order.
        expected.insert(expected.end(), static_cast<size_t>(previews.size()), kLumHD);
        expected.insert(expected.end(), after.begin(), after.end());

        // The unique_ptrs own the frames and keep their addresses fixed while the vector grows;
        // frames holds plain pointers into them, so owned has to outlive the DevelopRAWFrames
        // call.
        std::vector<std::unique_ptr<CExposure>> owned;
        QVector<CExposure*> frames;
        for (int k = 0; k < previews.size(); ++k)
        {
            owned.push_back(std::make_unique<CExposure>());
            fill(*owned.back(), k);
            frames.append(owned.back().get());
        }
        CKernelRecorder rec;
        CExposure::DevelopRAWFrames(frames, previews);
        EXPECT_EQ(rec.names(), expected);
        // Samples must match exactly, with no tolerance, whatever the thread count.
        for (int k = 0; k < previews.size(); ++k)
            EXPECT_TRUE(std::equal(alone[static_cast<size_t>(k)].begin(), alone[static_cast<size_t>(k)].end(),
                                   frames[k]->m_pusBuffer))
                << "frame " << k;
    }
    // Thread count and RAW-on-load mode are engine-wide, so they are put back for the tests that
    // follow.
    MP_UI_SetIdealThreadCount(ideal);
    MP_UI_SetRawDevOnLoadMode(0);
    ResetHost();
}

TEST(RawDevTest, NoiseReductionFramesAtOnceFollowMemoryThreadsAndFrames)
{
    // 6 MP frames: 96 MB of plane and 0.5 MB of tables for every frame beyond the first, in half of
    // the memory left.
    const qint64 MB = 1024 * 1024;
    struct SCase
    {
        qint64 available;
        unsigned w, h;
        int count, threads, expected;
    };
    // With 300 MB free, half is 150 MB, room for one further frame at 96.5 MB, hence 2; 400 MB has
    // room for two, hence 3; 100 MB for none, hence 1. With plenty of memory the smaller of frame
    // count and threads decides. Unknown memory (-1) or an empty picture falls back to one frame.
    const SCase cases[] = {
        {8192 * MB, 3000, 2000, 7, 8, 7}, {8192 * MB, 3000, 2000, 7, 4, 4}, {8192 * MB, 3000, 2000, 1, 8, 1},
        {8192 * MB, 3000, 2000, 7, 1, 1}, {300 * MB, 3000, 2000, 7, 8, 2},  {400 * MB, 3000, 2000, 7, 8, 3},
        {100 * MB, 3000, 2000, 7, 8, 1},  {-1, 3000, 2000, 7, 8, 1},        {8192 * MB, 0, 2000, 7, 8, 1},
    };
    // The message divides in whole numbers, so the case with -1 is reported as 0 MB.
    for (const SCase& c : cases)
        EXPECT_EQ(CExposure::DenoiseFramesAtOnce(c.available, c.w, c.h, c.count, c.threads), c.expected)
            << c.available / MB << " MB, " << c.count << " frames, " << c.threads << " threads";
}
