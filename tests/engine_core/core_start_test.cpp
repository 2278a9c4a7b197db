// Engine start and release: the start values, the textures path and what the release gives back.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "MP_calc.h"
#include "views/MP_painters.h"

namespace
{
// Checks engine start and release through the process-wide state behind the MP_UI_ getters and the
// MP_ globals. A table pairs each setting with a call that spoils it, a call that reads it back
// and the value MP_UI_Init must leave. The other tests start the engine with chosen paths and
// thread counts, then look at the path buffer, scratch buffer, texture slots, a table entry or the
// painted colour picture. Since that state outlives a single test, the fixture releases the engine
// after each one.
struct StartValue
{
    const char* name;
    std::function<void()> spoil; // sets a value the start must replace
    // Whatever type the getter returns is widened to double, so one table can hold int, float and
    // double settings.
    std::function<double()> get;
    // Compared exactly. Values written with an f suffix must keep it: 1.7f widened to double is
    // not the double 1.7, so a float setting would fail against the latter.
    double expected;
};

// Every value the engine start sets.
const StartValue kStartValues[] = {
    {"PreviewSize", [] { MP_UI_SetPreviewSize(7); }, [] { return MP_UI_GetPreviewSize(); }, 1.0},
    {"PreviewScaleMode", [] { MP_UI_SetPreviewScaleMode(7); }, [] { return MP_UI_GetPreviewScaleMode(); }, 0},
    {"BlurMode", [] { MP_UI_SetBlurMode(7); }, [] { return MP_UI_GetBlurMode(); }, 1},
    {"KernelExponent", [] { MP_UI_SetKernelExponent(7); }, [] { return MP_UI_GetKernelExponent(); }, 4.0},
    {"LatitudeOptimizeExponent", [] { MP_UI_SetLatitudeOptimizeExponent(7); },
     [] { return MP_UI_GetLatitudeOptimizeExponent(); }, 1.7f},
    {"CalculationQuality", [] { MP_UI_SetCalculationQuality(7); }, [] { return MP_UI_GetCalculationQuality(); },
     0.5},
    {"Loopstep", [] { MP_UI_SetLoopstep(7); }, [] { return MP_UI_GetLoopstep(); }, 1},
    {"ShowExexcuteKernelOutput", [] { MP_UI_SetShowExexcuteKernelOutput(7); },
     [] { return MP_UI_GetShowExexcuteKernelOutput(); }, 1},
    {"AlignMeshSmooth", [] { MP_UI_SetAlignMeshSmooth(7); }, [] { return MP_UI_GetAlignMeshSmooth(); }, 1},
    {"DisplayQualityMode", [] { MP_UI_SetDisplayQualityMode(7); }, [] { return MP_UI_GetDisplayQualityMode(); }, 0},
    {"LimitPixelMode", [] { MP_UI_SetLimitPixelMode(7); }, [] { return MP_UI_GetLimitPixelMode(); }, 0},
    {"HeatmapMode", [] { MP_UI_SetHeatmapMode(7); }, [] { return MP_UI_GetHeatmapMode(); }, 0},
    {"KernelSampleRate", [] { MP_UI_SetKernelSampleRate(7); }, [] { return MP_UI_GetKernelSampleRate(); }, 0.65f},
    {"PanoramaMode", [] { MP_UI_SetPanoramaMode(7); }, [] { return MP_UI_GetPanoramaMode(); }, 0},
    {"RadiusDisplayMode", [] { MP_UI_SetRadiusDisplayMode(7); }, [] { return MP_UI_GetRadiusDisplayMode(); }, 0},
    {"DeGhostLocalMode", [] { MP_UI_SetDeGhostLocalMode(7); }, [] { return MP_UI_GetDeGhostLocalMode(); }, 1},
    {"TM3dIterations", [] { MP_UI_SetTM3dIterations(7); }, [] { return MP_UI_GetTM3dIterations(); }, 0},
    {"HDRNormalizeMode", [] { MP_UI_SetHDRNormalizeMode(7); }, [] { return MP_UI_GetHDRNormalizeMode(); }, 0},
    {"HDRGammaValue", [] { MP_UI_SetHDRGammaValue(7); }, [] { return MP_UI_GetHDRGammaValue(); }, 2.2f},
    {"CompressionLevel", [] { MP_UI_SetCompressionLevel(4); }, [] { return MP_UI_GetCompressionLevel(); }, 1},
    {"RawDevOnLoadMode", [] { MP_UI_SetRawDevOnLoadMode(7); }, [] { return MP_UI_GetRawDevOnLoadMode(); }, 1},
    {"AskForSaveProjectMode", [] { MP_UI_SetAskForSaveProjectMode(7); },
     [] { return MP_UI_GetAskForSaveProjectMode(); }, 1},
    {"BufferCompressionMode", [] { MP_UI_SetBufferCompressionMode(7); },
     [] { return MP_UI_GetBufferCompressionMode(); }, 1},
    {"UseMultithreadingMode", [] { MP_UI_SetUseMultithreadingMode(7); },
     [] { return MP_UI_GetUseMultithreadingMode(); }, 1},
    {"SuppressAutoSyntheticsMode", [] { MP_UI_SetSuppressAutoSyntheticsMode(7); },
     [] { return MP_UI_GetSuppressAutoSyntheticsMode(); }, 0},
    {"FilmTypeAfterPPMode", [] { MP_UI_SetFilmTypeAfterPPMode(7); }, [] { return MP_UI_GetFilmTypeAfterPPMode(); },
     1},
    {"AnimMode", [] { MP_UI_SetAnimMode(7); }, [] { return MP_UI_GetAnimMode(); }, 0},
    {"BlockUserMode", [] { MP_UI_SetBlockUserMode(7); }, [] { return MP_UI_GetBlockUserMode(); }, 0},
    {"DisplayGammaHDRMode", [] { MP_UI_SetDisplayGammaHDRMode(7); }, [] { return MP_UI_GetDisplayGammaHDRMode(); },
     0},
    {"BackgroundColor", [] { MP_UI_SetBackgroundColor(7); }, [] { return MP_UI_GetBackgroundColor(); }, 0x2E2E2E},
    {"HighlightColor", [] { MP_UI_SetHighlightColor(7); }, [] { return MP_UI_GetHighlightColor(); }, 0xFFFFFF},
    {"HighlightOpacity", [] { MP_UI_SetHighlightOpacity(7); }, [] { return MP_UI_GetHighlightOpacity(); }, 0.0},
    {"TonemappingMultipleMode", [] { MP_UI_SetTonemappingMultipleMode(7); },
     [] { return MP_UI_GetTonemappingMultipleMode(); }, 0},
    {"IsCalculatingMode", [] { MP_UI_SetIsCalculatingMode(7); }, [] { return MP_UI_GetIsCalculatingMode(); }, 0},
    {"IsCalculatingCancelRequest", [] { MP_UI_SetIsCalculatingCancelRequest(7); },
     [] { return MP_UI_GetIsCalculatingCancelRequest(); }, 0},
    {"IsBatchMode", [] { MP_UI_SetIsBatchMode(7); }, [] { return MP_UI_GetIsBatchMode(); }, 0},
    {"PPStencilCopyMode", [] { MP_UI_SetPPStencilCopyMode(7); }, [] { return MP_UI_GetPPStencilCopyMode(); }, 1},
    {"PPSelectiveCalcMode", [] { MP_UI_SetPPSelectiveCalcMode(7); }, [] { return MP_UI_GetPPSelectiveCalcMode(); },
     0},
    {"SaveTimeLineMode", [] { MP_UI_SetSaveTimeLineMode(7); }, [] { return MP_UI_GetSaveTimeLineMode(); }, 0},
    {"CreateHistoryMode", [] { MP_UI_SetCreateHistoryMode(7); }, [] { return MP_UI_GetCreateHistoryMode(); }, 1},
    {"BrushTypeMode", [] { MP_UI_SetBrushTypeMode(7); }, [] { return MP_UI_GetBrushTypeMode(); }, 0},
    {"PainterPanoramaMode", [] { MP_UI_SetPainterPanoramaMode(7); }, [] { return MP_UI_GetPainterPanoramaMode(); },
     0},
    {"ShowNoiseAreaMode", [] { MP_UI_SetShowNoiseAreaMode(7); }, [] { return MP_UI_GetShowNoiseAreaMode(); }, 0},
    {"ShowSmartNoiseTextMode", [] { MP_UI_SetShowSmartNoiseTextMode(7); },
     [] { return MP_UI_GetShowSmartNoiseTextMode(); }, 0},
    {"ShowPreviewGenerationMode", [] { MP_UI_SetShowPreviewGenerationMode(7); },
     [] { return MP_UI_GetShowPreviewGenerationMode(); }, 0},
    {"AdaptiveLumPerPixelMode", [] { MP_UI_SetAdaptiveLumPerPixelMode(7); },
     [] { return MP_UI_GetAdaptiveLumPerPixelMode(); }, 0},
    {"ImageSizeMode", [] { MP_UI_SetImageSizeMode(7); }, [] { return MP_UI_GetImageSizeMode(); }, 1},
    {"LoadedIsHDRMode", [] { MP_UI_SetLoadedIsHDRMode(7); }, [] { return MP_UI_GetLoadedIsHDRMode(); }, 0},
    {"LuminanceRed", [] { MP_UI_SetLuminanzConv(3); },
     [] {
         // The getter hands results back through pointers, so the value passes through a local;
         // null is given for the two channels this row does not check.
         float r = 0;
         MP_UI_GetLuminanzConvRGB(&r, nullptr, nullptr);
         return r;
     },
     0.3333f},
    {"LuminanceGreen", [] { MP_UI_SetLuminanzConv(3); },
     [] {
         float g = 0;
         MP_UI_GetLuminanzConvRGB(nullptr, &g, nullptr);
         return g;
     },
     0.3334f},
};

class EngineStart : public ::testing::Test
{
protected:
    // Runs after a failed ASSERT too, so a test that stops early still hands a released engine to
    // the next one.
    void TearDown() override
    {
        // Must come before the release, which prints a line to stdout while this setting is on, as
        // it is after every start.
        MP_UI_SetShowExexcuteKernelOutput(0);
        MP_UI_Release();
        // The release leaves a cancel request standing, so it is cleared here by hand.
        MP_UI_SetIsCalculatingCancelRequest(0);
    }
};

TEST_F(EngineStart, InitGivesEveryStartValue)
{
    // All values are spoiled before the single start. A setting the start forgot would still hold
    // its spoiled value, such as 7 for PreviewSize where 1.0 is expected.
    for (const StartValue& v : kStartValues)
        v.spoil();
    MP_UI_Init("/textures/", 6);
    for (const StartValue& v : kStartValues)
        EXPECT_EQ(v.get(), v.expected) << v.name;
    // Not in the table because it comes from the argument of the start and not from a fixed value.
    EXPECT_EQ(MP_UI_GetIdealThreadCount(), 6);
}

TEST_F(EngineStart, ThreadCountBelowOneBecomesOne)
{
    for (int n : {0, -5})
    {
        MP_UI_Init("", n);
        EXPECT_EQ(MP_UI_GetIdealThreadCount(), 1) << n;
        // The global is read as well as the getter, so the corrected count must really be stored
        // and not just adjusted on reading.
        EXPECT_EQ(MP_idealThreadCount.load(), 1);
    }
}

TEST_F(EngineStart, TexturesPathIsKeptWhole)
{
    MP_UI_Init("/a/rather/long/textures/folder/", 2);
    EXPECT_STREQ(MP_texturePath, "/a/rather/long/textures/folder/");
    // A shorter path leaves nothing of the longer one behind.
    MP_UI_Init("/t/", 2);
    EXPECT_STREQ(MP_texturePath, "/t/");
    // EXPECT_STREQ stops at the first terminator, index 3 for "/t/", and cannot see leftovers
    // behind it. Index 10 held the 'l' of "long" in the earlier path, so a zero there shows the
    // tail was cleared.
    EXPECT_EQ(MP_texturePath[10], '\0');

    // The longest path that fits with its terminator.
    const std::string longest(MP_TEXTURE_PATH_SIZE - 1, 'x');
    MP_UI_Init(longest.c_str(), 2);
    EXPECT_EQ(std::string(MP_texturePath), longest);

    // The buffer is full from the start before, so an empty result means null clears the old path.
    MP_UI_Init(nullptr, 2);
    EXPECT_STREQ(MP_texturePath, "");
}

TEST_F(EngineStart, TexturesPathTooLongIsRefusedWithAMessage)
{
    // Gives the first refusal an earlier path to wipe; keeping "/before/" would fail the check for
    // an empty path.
    MP_UI_Init("/before/", 2);
    // The first length is one character more than the longest path accepted above, since the
    // terminator no longer fits. Both entries are cast because the braced list needs a single
    // element type.
    for (size_t length : {static_cast<size_t>(MP_TEXTURE_PATH_SIZE), static_cast<size_t>(100000)})
    {
        const std::string tooLong(length, 'y');
        testing::internal::CaptureStdout();
        // Three threads, unlike the two of the start before, so the count checked below must come
        // from this call.
        MP_UI_Init(tooLong.c_str(), 3);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("too long"), std::string::npos) << out;
        EXPECT_STREQ(MP_texturePath, "");
        // The rest of the start goes on.
        EXPECT_EQ(MP_UI_GetIdealThreadCount(), 3);
        EXPECT_EQ(MP_exp_table[65535], expf(-1.0f));
    }
}

TEST_F(EngineStart, ReleaseGivesBackMemoryAndKeepsSettings)
{
    MP_UI_Init("", 2);
    // An ASSERT, because without a buffer here the null check after the release would prove
    // nothing.
    ASSERT_NE(MP_UpdateBuffer(4096), nullptr);
    MP_UI_AllocTextureData(0, 8, 8, 6, 1);
    MP_UI_AllocTextureData(500, 8, 8, 3, 1);
    // This and the cancel request differ from their start values, 2.2 and 0, so a release that
    // reset settings would be noticed.
    MP_UI_SetHDRGammaValue(3.0f);
    MP_UI_SetIsCalculatingCancelRequest(1);

    testing::internal::CaptureStdout();
    MP_UI_Release();
    // Compares the whole output, so any additional line printed by the release fails too. The line
    // appears because the start switched kernel output on.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "MP ---> MP_UI_ReleaseCreateMaskBuffer \r\n");

    EXPECT_EQ(MP_buffer, nullptr);
    EXPECT_EQ(MP_buffer_size, 0u);
    EXPECT_EQ(MP_UI_GetTexturePointer(0), nullptr);
    EXPECT_EQ(MP_UI_GetTexturePointer(500), nullptr);
    EXPECT_EQ(MP_UI_GetTextureMemory(), 0.0);
    EXPECT_EQ(MP_UI_GetHDRGammaValue(), 3.0f);
    EXPECT_EQ(MP_UI_GetIsCalculatingCancelRequest(), 1);
    EXPECT_EQ(MP_exp_table[65535], expf(-1.0f)); // tables stay

    // The scratch buffer can be had again.
    EXPECT_NE(MP_UpdateBuffer(100), nullptr);
    // The size follows the new request; 4096 here would mean the old size survived the release.
    EXPECT_EQ(MP_buffer_size, 100u);

    // Released twice, and quiet without kernel output.
    MP_UI_SetShowExexcuteKernelOutput(0);
    // The textures are already gone by now, but the scratch buffer of 100 was taken again, so this
    // release still has something to free.
    testing::internal::CaptureStdout();
    MP_UI_Release();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
TEST_F(EngineStart, InitPaintsTheColourCircle)
{
    // Wipes what an earlier start painted, so that the colours found below come from this one.
    memset(MP_pic_colorcicle, 0, sizeof(MP_pic_colorcicle));
    MP_UI_Init("", 2);
    // Column and row pairs: the four corners, the middle and one point off both diagonals, where
    // swapped axes would show.
    const int points[][2] = {{0, 0}, {40, 40}, {79, 0}, {0, 79}, {79, 79}, {13, 57}};
    for (const auto& pt : points)
    {
        const int c = pt[0];
        const int r = pt[1];
        float rgb[3];
        // Divided by 80, not 79, so the positions run from 0 to 0.9875 and never reach 1.
        MP_UI_PostoRGB(&rgb[0], &rgb[1], &rgb[2], static_cast<float>(c) / 80.0f, static_cast<float>(r) / 80.0f);
        // Pixels lie row by row with three values each: column 13, row 57 starts at (57 * 80 + 13)
        // * 3 = 13719. The cast cuts off the fraction, so a channel of 0.5 gives 32767, and a
        // painter that rounds would fail.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(MP_pic_colorcicle[(r * 80 + c) * 3 + k], static_cast<int>(65535.0f * rgb[k]))
                << c << "," << r << " channel " << k;
    }
}
} // namespace
