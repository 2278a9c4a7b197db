// The light effect panel: the tone-mapping light mode from the three buttons, and the detail
// protection's exponent, which renders without touching the gallery.
#include <QPushButton>
#include <QTest>

#include "MP_calc.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/GUISpinBox.h"
#include "looks_fixture.h"
#include "modes_support.h"

using namespace modes_support;

namespace
{
// Clicks the three mode buttons and types into the detail slider, then compares the recorded modes
// with what the buttons show and what was rendered.
class LightPanel : public looks_fixture::LookTest
{
protected:
    void TearDown() override
    {
        // The modes are kept outside the dock and outlast it, so they are set back to daylight and
        // no protection for the next test.
        SetModes(
            [](SPostProcessingModes& m)
            {
                m.iToneMappingMultiple = 0;
                m.fEdgeProtect = 0.0f;
            });
        looks_fixture::LookTest::TearDown();
    }
    QPushButton* Button(int mode) const { return m_dock->m_apLightEffectButtons[mode]; }
    // In mode order, so one comparison covers the whole group and catches two buttons checked at
    // once.
    QList<bool> Checked() const { return {Button(0)->isChecked(), Button(1)->isChecked(), Button(2)->isChecked()}; }

    void TypeDetail(int position)
    {
        HDRSlider* slider = m_dock->m_pEdgeProtectSlider;
        // Slider and panel are both shown, since the value box can take the focus only when
        // everything around it is visible.
        m_dock->m_pLightEffectGroupBox->show();
        slider->show();
        QCoreApplication::processEvents();
        slider->ValueBox()->setFocus();
        slider->ValueBox()->selectAll();
        QTest::keyClicks(slider->ValueBox(), QString::number(position));
        QTest::keyClick(slider->ValueBox(), Qt::Key_Return);
    }
};

TEST_F(LightPanel, StartsAsDaylightWithoutProtectionAndHidden)
{
    EXPECT_EQ(Modes().iToneMappingMultiple, 0);
    EXPECT_EQ(Checked(), QList<bool>({true, false, false}));
    // Exponent 1 belongs to slider position 0, no protection.
    EXPECT_FLOAT_EQ(RenderedEdgeExponent(), 1.0f);
    EXPECT_EQ(m_dock->m_pEdgeProtectSlider->GetValueInt(), 0);
    EXPECT_FALSE(m_dock->m_pLightEffectGroupBox->isVisible());
    // The panel shows in expert mode with its detail protection.
    EXPECT_FALSE(m_dock->m_pEdgeProtectSlider->isHidden());
    EXPECT_EQ(Button(1)->text(), QStringLiteral("Dämmerung"));
    EXPECT_EQ(Button(0)->height(), 20);
    GrabPanel(m_dock->m_pLightEffectGroupBox, QStringLiteral("light_panel"));
}

TEST_F(LightPanel, ANewModeRendersOnceAndTheCurrentModeNothing)
{
    Button(2)->click();
    EXPECT_EQ(Modes().iToneMappingMultiple, 2);
    EXPECT_EQ(Checked(), QList<bool>({false, false, true}));
    EXPECT_EQ(m_renders, 1);
    EXPECT_EQ(Restarts(), 1);
    EXPECT_TRUE(m_stack.m_bChanged);
    EXPECT_TRUE(m_stack.m_bSettingsChanged);

    ResetCounts();
    Button(2)->click(); // a checkable button clicked again stays checked
    EXPECT_EQ(Modes().iToneMappingMultiple, 2);
    EXPECT_EQ(Checked(), QList<bool>({false, false, true}));
    EXPECT_EQ(m_renders, 0);
    EXPECT_EQ(Stops(), 0);
    EXPECT_EQ(Restarts(), 0);

    // The record changed from elsewhere while the buttons show night: daylight renders.
    SetModes([](SPostProcessingModes& m) { m.iToneMappingMultiple = 1; });
    // The record holds 1 and the buttons show 2; the click on 0 differs from both, so it is
    // written and rendered.
    Button(0)->click();
    EXPECT_EQ(Modes().iToneMappingMultiple, 0);
    EXPECT_EQ(m_renders, 1);
}

TEST_F(LightPanel, AnUnknownRecordedModeShowsDaylightAndStays)
{
    // No button stands for 7. The display falls back to the first button, but the record keeps its
    // value: showing a mode must not change it.
    SetModes([](SPostProcessingModes& m) { m.iToneMappingMultiple = 7; });
    m_dock->setTonemappingMultipleButtonStateByMode();
    EXPECT_EQ(Checked(), QList<bool>({true, false, false}));
    EXPECT_EQ(Modes().iToneMappingMultiple, 7);
    SetModes([](SPostProcessingModes& m) { m.iToneMappingMultiple = 1; });
    m_dock->setTonemappingMultipleButtonStateByMode();
    EXPECT_EQ(Checked(), QList<bool>({false, true, false}));
}

TEST_F(LightPanel, DetailProtectionSetsTheExponentAndRendersWithoutTheGallery)
{
    // The exponent falls from 1 to 0.3, and not in a straight line: halfway it is 0.4695, not
    // 0.65. Position 0 comes last because the slider starts there, and typing it first would
    // change nothing and render nothing.
    const struct
    {
        int position;
        float exponent;
    } cases[] = {{50, 0.46950f}, {100, 0.3f}, {0, 1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.position);
        ResetCounts();
        TypeDetail(c.position);
        EXPECT_NEAR(RenderedEdgeExponent(), c.exponent, 5e-6f);
        EXPECT_EQ(m_renders, 1);
        EXPECT_TRUE(m_stack.m_bChanged);
        EXPECT_TRUE(m_stack.m_bSettingsChanged);
        // Neither stopped nor restarted: the gallery carries on untouched.
        EXPECT_EQ(Stops(), 0);
        EXPECT_EQ(Restarts(), 0);
    }
}
} // namespace
