// The post-processing modes in the document settings: their change notice, the luminance weights
// written alone, and the engine's mode values as the record hands them over.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MP_calc.h"
#include "settings/CDocumentSettings.h"

namespace
{
// Resets the shared settings after each test. One test reads its expected defaults from that
// shared object, so a value left behind by another test would look like a wrong default there.
class PostProcessingModesTest : public ::testing::Test
{
protected:
    void TearDown() override { DocumentSettings()->Reset(); }
};

// Gives a record whose modes differ from the defaults checked below, so a mode that gets lost on
// the way shows up as a mismatch. A new field in the record needs a non-default value here as
// well. The weights 1, 2, 1 add up to 4, which makes the expected engine weights 0.25, 0.5 and
// 0.25.
SPostProcessingModes Changed()
{
    SPostProcessingModes m;
    m.bFilmTypeAfter = false;
    m.iToneMappingMultiple = 2;
    m.fEdgeProtect = 0.5f;
    m.bPanorama = true;
    m.bRadiusDisplay = true;
    m.afLuminance = {{1.0f, 2.0f, 1.0f}};
    return m;
}
} // namespace

TEST_F(PostProcessingModesTest, ChangeNoticeNamesTheModesPartOnlyForAChange)
{
    // A local object, so the notices counted here come from the calls in this test alone.
    CDocumentSettings settings;
    std::vector<int> notices;
    // The lambda runs directly inside the setter that emits the signal, so no event loop is needed
    // before the notices are counted.
    QObject::connect(&settings, &CDocumentSettings::changed, [&](int parts) { notices.push_back(parts); });

    settings.SetPostProcessingModes(Changed());
    settings.SetPostProcessingModes(Changed()); // the same again: no notice
    // These weights already stand in the record, so this call adds no notice. Of the six calls
    // four change something: the first, the second weights, the merge and the whole record.
    settings.SetLuminanceWeights(1.0f, 2.0f, 1.0f);
    settings.SetLuminanceWeights(0.3f, 0.59f, 0.11f);
    settings.SetMerge(SMergeSettings{QStringLiteral("k")});
    settings.Set(SDocumentSettings());
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices[0], CDocumentSettings::ePostProcessingModes);
    EXPECT_EQ(notices[1], CDocumentSettings::ePostProcessingModes);
    EXPECT_EQ(notices[2], CDocumentSettings::eMerge);
    // Set replaces the whole record and may name several parts in one notice, so this tests the
    // bit and not the exact value.
    EXPECT_TRUE(notices[3] & CDocumentSettings::ePostProcessingModes);

    // The weights written alone keep every other mode.
    settings.SetPostProcessingModes(Changed());
    settings.SetLuminanceWeights(0.3f, 0.59f, 0.11f);
    SPostProcessingModes expected = Changed();
    expected.afLuminance = {{0.3f, 0.59f, 0.11f}};
    EXPECT_EQ(settings.PostProcessingModes(), expected);
}

TEST_F(PostProcessingModesTest, DefaultsAreTheEngineStartValues)
{
    const SPostProcessingModes m = DocumentSettings()->PostProcessingModes();
    EXPECT_TRUE(m.bFilmTypeAfter);
    EXPECT_EQ(m.iToneMappingMultiple, 0);
    EXPECT_EQ(m.fEdgeProtect, 0.0f);
    EXPECT_FALSE(m.bPanorama);
    EXPECT_FALSE(m.bRadiusDisplay);
    EXPECT_EQ(m.afLuminance[0], 0.33f);
}

TEST_F(PostProcessingModesTest, ApplyingHandsEveryModeToTheEngine)
{
    const struct
    {
        SPostProcessingModes modes;
        float r, g, b; // the engine's weights, scaled to a sum of 1
    } cases[] = {{Changed(), 0.25f, 0.5f, 0.25f}, {SPostProcessingModes(), 1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f}};
    // The changed record goes first and the defaults second, so the engine has to take each switch
    // back as well as set it.
    for (const auto& c : cases)
    {
        ApplyPostProcessingModes(c.modes);
        EXPECT_EQ(MP_UI_GetFilmTypeAfterPPMode(), c.modes.bFilmTypeAfter ? 1 : 0);
        EXPECT_EQ(MP_UI_GetTonemappingMultipleMode(), c.modes.iToneMappingMultiple);
        EXPECT_EQ(MP_UI_GetTMEdgeProtectExponentSlider(), c.modes.fEdgeProtect);
        // The slider value is turned into an exponent: 0 gives 1, and 0.5 gives about 1 - 0.7 *
        // 0.758 = 0.47.
        EXPECT_EQ(MP_UI_GetTMEdgeProtectExponent(), 1.0f - 0.7f * std::pow(c.modes.fEdgeProtect, 0.4f));
        EXPECT_EQ(MP_UI_GetPanoramaMode(), c.modes.bPanorama ? 1 : 0);
        EXPECT_EQ(MP_UI_GetRadiusDisplayMode(), c.modes.bRadiusDisplay ? 1 : 0);
        float r = 0, g = 0, b = 0;
        MP_UI_GetLuminanzConvRGB(&r, &g, &b);
        EXPECT_FLOAT_EQ(r, c.r);
        EXPECT_FLOAT_EQ(g, c.g);
        EXPECT_FLOAT_EQ(b, c.b);
    }
}
