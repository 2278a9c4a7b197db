// The grey conversion panel: the filter colours' slider positions, the reset button's state, and one
// render and one gallery restart per change.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "kit/GUIBaseWidgets.h"
#include "kit/GUISpinBox.h"
#include "looks_fixture.h"

namespace
{
// Works the panel through its real widgets: a value is typed or a button clicked, the dock's own
// handlers do the rest, and the counters of the base fixture show what they asked for.
class GreyPanel : public looks_fixture::LookTest
{
protected:
    HDRSlider* Hue() const { return m_dock->m_pGreyScaleHueSlider; }
    HDRSlider* Intensity() const { return m_dock->m_pGreyScaleIntensitySlider; }
    QPushButton* Reset() const { return m_dock->m_pGreyScaleResetButton; }

    // Types a position into a slider's value box and confirms it, as a user does.
    void Type(HDRSlider* slider, int position)
    {
        // The panel starts hidden, and a hidden widget cannot take the keyboard focus, so it is
        // shown and pending events run before setFocus.
        m_dock->m_pGreyScaleGroupBox->show();
        QCoreApplication::processEvents();
        slider->ValueBox()->setFocus();
        // With the old number selected the digits replace it; otherwise 250 typed into a box
        // holding 0 would be joined to that 0.
        slider->ValueBox()->selectAll();
        QTest::keyClicks(slider->ValueBox(), QString::number(position));
        QTest::keyClick(slider->ValueBox(), Qt::Key_Return);
    }
};

TEST_F(GreyPanel, StartsWithoutFilterHiddenAndWithTheResetButtonOff)
{
    EXPECT_FALSE(m_dock->m_pGreyScaleGroupBox->isVisible());
    EXPECT_EQ(m_dock->m_pGreyScaleGroupBox->title(), QStringLiteral("Grauwandlung"));
    EXPECT_EQ(Hue()->GetValueInt(), 180);
    EXPECT_EQ(Intensity()->GetValueInt(), 0);
    EXPECT_FALSE(Reset()->isEnabled());
    for (QPushButton* b : m_dock->m_apColorFilterButtons)
    {
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->size(), QSize(18, 18));
        EXPECT_FALSE(b->isCheckable());
    }
    GrabPanel(m_dock->m_pGreyScaleGroupBox, QStringLiteral("grey_panel"));
}

TEST_F(GreyPanel, EachFilterColourSetsItsPositionsRendersOnceAndRestartsTheGalleryOnce)
{
    struct Case
    {
        // An index into m_apColorFilterButtons; a negative value picks the reset button instead.
        int button; // -1: reset
        int hue, intensity;
        bool resetEnabled;
    };
    // white, red, orange, yellow, green, cyan, blue, violet, then reset.
    const Case cases[] = {{0, 180, 0, false},  {1, 0, 100, true},   {2, 30, 100, true},
                          {3, 60, 100, true},  {4, 120, 100, true}, {5, 180, 100, true},
                          {6, 240, 100, true}, {7, 300, 100, true}, {-1, 180, 0, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        // A different start, so the intensity is seen to be set whatever it was.
        Type(Intensity(), 250);
        // Typing the intensity renders as well, so the counts are cleared here and the expected 1
        // belongs to the click alone.
        ResetCounts();
        QPushButton* button = c.button < 0 ? Reset() : m_dock->m_apColorFilterButtons[c.button];
        button->click();
        EXPECT_EQ(Hue()->GetValueInt(), c.hue);
        EXPECT_EQ(Intensity()->GetValueInt(), c.intensity);
        EXPECT_EQ(Reset()->isEnabled(), c.resetEnabled);
        EXPECT_EQ(m_renders, 1);
        EXPECT_EQ(Restarts(), 1);
        EXPECT_EQ(m_gallery->m_iSetAllGreyScaleCalls, 1);
        EXPECT_TRUE(m_stack.m_bChanged);
        EXPECT_TRUE(m_stack.m_bSettingsChanged);
        // The stack must hold the slider's scaled value, not its position.
        EXPECT_FLOAT_EQ(m_stack.m_fGreyScaleColor, Hue()->GetValueF());
        EXPECT_FLOAT_EQ(m_stack.m_fGreyScaleSaturation, Intensity()->GetValueF());
    }
    // The loop ended with reset, so red is a real change again; fixed numbers now check the
    // scaling itself: hue 0 gives 0, intensity 100 of 300 gives 0.333.
    m_dock->m_apColorFilterButtons[1]->click();
    EXPECT_FLOAT_EQ(m_stack.m_fGreyScaleColor, 0.0f);
    EXPECT_NEAR(m_stack.m_fGreyScaleSaturation, 100.0f / 300.0f, 1e-6f);
    GrabPanel(m_dock->m_pGreyScaleGroupBox, QStringLiteral("grey_panel_red"));
}

TEST_F(GreyPanel, ASmallMoveOffNeutralEnablesResetAndBackDisablesIt)
{
    // Intensity is still 0 here, so a hue one step off 180 is enough to enable the button.
    Type(Hue(), 181);
    EXPECT_TRUE(Reset()->isEnabled());
    EXPECT_EQ(m_renders, 1);
    EXPECT_NEAR(m_stack.m_fGreyScaleColor, 181.0f / 360.0f, 1e-6f);
    Type(Hue(), 180);
    EXPECT_FALSE(Reset()->isEnabled());
    Type(Intensity(), 1);
    EXPECT_TRUE(Reset()->isEnabled());
    EXPECT_NEAR(m_stack.m_fGreyScaleSaturation, 1.0f / 300.0f, 1e-6f);
    // The counts run on through the test: three typed changes, 181, 180 and 1, make three renders
    // and three restarts.
    EXPECT_EQ(m_renders, 3);
    EXPECT_EQ(Restarts(), 3);
}
} // namespace
