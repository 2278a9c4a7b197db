// The colour toning panel: the hue wheel's two colours, the power-law saturation, the presets'
// slider positions, the saturation groove and the refresh per change.
#include <QPushButton>

#include "looks_fixture.h"

namespace
{
// Checks the colour toning panel on two levels. The colour arithmetic is compared with tables of
// expected numbers: the hue slider's two colours, and the static saturation function, which needs
// no panel state. The preset and reset buttons are then clicked, and the resulting slider
// positions, button states and counts are read back. Mode 0 means no preset, and modes 1 to 8
// belong to buttons 0 to 7.
class ToningPanel : public looks_fixture::LookTest
{
protected:
    void SetAngle(float angle) { m_dock->m_pColorTonesAngleSlider->SetValueF(angle); }
};

TEST_F(ToningPanel, TheHueWheelGivesTheMainAndTheComplementaryColour)
{
    const struct
    {
        int position; // of 0..360
        // Channels run from 0.1 to 1, and the second colour lies 180 degrees further round the
        // wheel. At 90 the pure hue is (0.5, 1, 0), so red becomes 0.1 + 0.9 * 0.5 = 0.55; the
        // opposite hue 270 gives (0.55, 0.1, 1). Positions 0 and 360 are the same red.
        float main[3], other[3];
    } cases[] = {{0, {1, 0.1f, 0.1f}, {0.1f, 1, 1}},      {360, {1, 0.1f, 0.1f}, {0.1f, 1, 1}},
                 {180, {0.1f, 1, 1}, {1, 0.1f, 0.1f}},    {90, {0.55f, 1, 0.1f}, {0.55f, 0.1f, 1}},
                 {30, {1, 0.55f, 0.1f}, {0.1f, 0.55f, 1}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.position);
        m_dock->m_pColorTonesAngleSlider->SetValueInt(c.position);
        // No channel can be -1, so an output left unwritten fails the comparison.
        float out[6] = {-1, -1, -1, -1, -1, -1};
        m_dock->GetColorTonesColors(&out[0], &out[1], &out[2], &out[3], &out[4], &out[5]);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(out[i], c.main[i], 1e-5f) << i;
            EXPECT_NEAR(out[i + 3], c.other[i], 1e-5f) << i;
        }
    }
    // Null outputs are skipped, the others written.
    m_dock->m_pColorTonesAngleSlider->SetValueInt(0);
    float g1 = -1, b2 = -1;
    m_dock->GetColorTonesColors(nullptr, &g1, nullptr, nullptr, nullptr, &b2);
    EXPECT_NEAR(g1, 0.1f, 1e-6f);
    EXPECT_NEAR(b2, 1.0f, 1e-6f);
}

TEST_F(ToningPanel, SaturationRaisesToThePowerAndNormalises)
{
    const struct
    {
        // The expected numbers fit an exponent of power + 0.01, followed by division by the
        // vector's length. For power 0, 0.1 becomes 0.1^0.01 = 0.9772, the length is sqrt(1 + 2 *
        // 0.955) = 1.706, and the results are 0.5862 and 0.5729. Black has length 0 and must come
        // out as black, not as a division by zero.
        float in[3], power, out[3];
    } cases[] = {{{1, 0.1f, 0.1f}, 1, {0.9906f, 0.0968f, 0.0968f}},
                 {{1, 0.1f, 0.1f}, 0, {0.5862f, 0.5729f, 0.5729f}},
                 {{0, 0, 0}, 1, {0, 0, 0}},
                 {{0, 0, 0}, 0, {0, 0, 0}}};
    for (const auto& c : cases)
    {
        float out[3] = {-1, -1, -1};
        HDRPostProcessingDockWidget::SaturateColorTones(c.in[0], c.in[1], c.in[2], c.power, &out[0], &out[1],
                                                        &out[2]);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[i], c.out[i], 1e-4f) << c.power << " " << i;
    }
    // Any output may be null here too; the one that is asked for gets the same value as in the
    // first case.
    float green = -1;
    HDRPostProcessingDockWidget::SaturateColorTones(1, 0.1f, 0.1f, 1, nullptr, &green, nullptr);
    EXPECT_NEAR(green, 0.0968f, 1e-4f);
}

TEST_F(ToningPanel, PresetsSetTheirPositionsAndTheResetClearsThem)
{
    EXPECT_EQ(m_dock->GetColorTonesMode(), 0);
    EXPECT_FALSE(m_dock->m_pColorTonesResetButton->isEnabled());
    EXPECT_TRUE(m_dock->m_pColorTonesAngleSlider->isHidden());
    EXPECT_FALSE(m_dock->m_pColorTonesGroupBox->isVisible());

    const struct
    {
        int opacity, saturation, angle;
    } presets[8] = {{50, 50, 20}, {75, 75, 234}, {50, 40, 108}, {50, 60, 180},
                    {40, 60, 144}, {60, 40, 270}, {50, 40, 57},  {50, 35, 0}};
    for (int k = 1; k <= 8; ++k)
    {
        SCOPED_TRACE(k);
        // Counting starts afresh for each preset, so the single render and restart below belong to
        // one click, though that click sets three sliders.
        ResetCounts();
        m_dock->m_apColorTonesButtons[k - 1]->click();
        EXPECT_EQ(m_dock->GetColorTonesMode(), k);
        EXPECT_EQ(m_dock->m_pColorTonesIntensitySlider->GetValueInt(), presets[k - 1].opacity);
        EXPECT_EQ(m_dock->m_pColorTonesSaturationSlider->GetValueInt(), presets[k - 1].saturation);
        EXPECT_EQ(m_dock->m_pColorTonesAngleSlider->GetValueInt(), presets[k - 1].angle);
        // The centre mark shows the preset.
        EXPECT_NEAR(m_dock->m_pColorTonesAngleSlider->GetCenterValueInt(), presets[k - 1].angle, 1);
        EXPECT_FALSE(m_dock->m_pColorTonesAngleSlider->isHidden());
        EXPECT_TRUE(m_dock->m_pColorTonesResetButton->isEnabled());
        // The presets exclude one another: only the button just clicked may be checked.
        for (int other = 0; other < 8; ++other)
            EXPECT_EQ(m_dock->m_apColorTonesButtons[other]->isChecked(), other == k - 1);
        EXPECT_EQ(m_renders, 1);
        EXPECT_EQ(Restarts(), 1);
        EXPECT_TRUE(m_stack.m_bChanged);
        EXPECT_TRUE(m_stack.m_bSettingsChanged);
    }
    // The checked preset clicked again stays checked and is applied again.
    m_dock->m_apColorTonesButtons[1]->click();
    // Moving the hue away from the preset's 234 makes the second click's effect visible: 234 must
    // come back.
    m_dock->m_pColorTonesAngleSlider->SetValueInt(10);
    m_dock->m_apColorTonesButtons[1]->click();
    EXPECT_TRUE(m_dock->m_apColorTonesButtons[1]->isChecked());
    EXPECT_EQ(m_dock->m_pColorTonesAngleSlider->GetValueInt(), 234);
    EXPECT_NEAR(m_dock->GetColorTonesSaturation(), 75.0f / 100.0f, 1e-6f);
    GrabPanel(m_dock->m_pColorTonesGroupBox, QStringLiteral("toning_panel_preset2"));

    ResetCounts();
    m_dock->m_pColorTonesResetButton->click();
    // The reset returns to the state at the start: mode 0, the hue slider hidden and the reset
    // button itself disabled. It also costs just one render and one restart for all three sliders.
    EXPECT_EQ(m_dock->GetColorTonesMode(), 0);
    EXPECT_EQ(m_dock->m_pColorTonesIntensitySlider->GetValueInt(), 0);
    EXPECT_EQ(m_dock->m_pColorTonesSaturationSlider->GetValueInt(), 0);
    EXPECT_EQ(m_dock->m_pColorTonesAngleSlider->GetValueInt(), 0);
    EXPECT_TRUE(m_dock->m_pColorTonesAngleSlider->isHidden());
    EXPECT_FALSE(m_dock->m_pColorTonesResetButton->isEnabled());
    EXPECT_EQ(m_renders, 1);
    EXPECT_EQ(Restarts(), 1);
    // Hue 0: the groove runs from the pale to the full red.
    EXPECT_TRUE(m_dock->m_pColorTonesSaturationSlider->Bar()->styleSheet().contains(
        QStringLiteral("stop:0.0 #959292, stop:1.0 #fc1818")))
        << m_dock->m_pColorTonesSaturationSlider->Bar()->styleSheet().toStdString();
    GrabPanel(m_dock->m_pColorTonesGroupBox, QStringLiteral("toning_panel"));
}
} // namespace
