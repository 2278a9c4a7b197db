// The structure assistant: the class values remembered per scene type, the to-zero and to-full
// buttons, the types without a fourth class, and the show-detection switch's hand-over.
#include <QPushButton>
#include <QTest>

#include "kit/GUIBaseWidgets.h"
#include "kit/GUISpinBox.h"
#include "looks_fixture.h"

namespace
{
// Drives the structure assistant with button clicks and typed values, then checks where the
// outcome lands: in the sliders, in the values remembered per scene type, and in the data last
// handed to the gallery. Choosing another type stores the sliders of the type being left and loads
// those of the new one, so a changed slider reaches the memory only on leaving. The counts of
// renders, gallery restarts and stops tell whether a change was passed on, and how often.
class StructurePanel : public looks_fixture::LookTest
{
protected:
    QPushButton* Type(int i) const { return m_dock->m_apStructureTypeButtons[i]; }
    HDRSlider* Value(int i) const { return m_dock->m_apStructureValueSliders[i]; }
    QList<int> Positions() const
    {
        return {Value(0)->GetValueInt(), Value(1)->GetValueInt(), Value(2)->GetValueInt(), Value(3)->GetValueInt()};
    }
    const HDRPresetsDockWidget::SStructureData& Handed() const { return m_gallery->m_LastStructureData; }

    // Types a position into a class slider's value box, as a user does.
    void TypeValue(int slider, int position)
    {
        // The panel starts hidden and a hidden box can't take the keyboard focus, so it is shown
        // and pending events run before the typing.
        m_dock->m_pStructureGroupBox->show();
        QCoreApplication::processEvents();
        Value(slider)->ValueBox()->setFocus();
        // Selecting the old text lets the digits replace it; otherwise 30 would be inserted into
        // the 100 already there. Return then commits the number.
        Value(slider)->ValueBox()->selectAll();
        QTest::keyClicks(Value(slider)->ValueBox(), QString::number(position));
        QTest::keyClick(Value(slider)->ValueBox(), Qt::Key_Return);
    }
};

TEST_F(StructurePanel, StartsWithoutSceneTypeEverythingHiddenOrDisabled)
{
    EXPECT_EQ(m_dock->getStructureType(), 0);
    EXPECT_FALSE(m_dock->m_pStructureShowButton->isEnabled());
    EXPECT_FALSE(m_dock->m_pStructureToZeroButton->isEnabled());
    EXPECT_FALSE(m_dock->m_pStructureToFullButton->isEnabled());
    EXPECT_TRUE(Value(0)->isHidden());
    EXPECT_TRUE(m_dock->m_pStructureSmoothSlider->isHidden());
    EXPECT_EQ(Positions(), QList<int>({100, 100, 100, 100}));
    EXPECT_EQ(m_dock->m_pStructureSmoothSlider->GetValueInt(), 25);
    EXPECT_FALSE(m_dock->m_pStructureGroupBox->isVisible());
}

TEST_F(StructurePanel, EachSceneTypeRemembersItsValues)
{
    Type(1)->click();
    EXPECT_EQ(m_dock->getStructureType(), 1);
    EXPECT_EQ(m_renders, 1);
    EXPECT_EQ(Restarts(), 1);
    EXPECT_EQ(Handed().type, 1);
    EXPECT_EQ(Handed().colours[0], 0x1fdf1f);
    TypeValue(0, 30);
    TypeValue(2, 70);
    EXPECT_EQ(Handed().type, 1);
    // Slot i + 1 holds class slider i as a fraction: slider 0 at 30 gives values[1] = 0.3, slider
    // 2 at 70 gives values[3] = 0.7.
    EXPECT_NEAR(Handed().values[1], 0.3f, 1e-6f);
    EXPECT_NEAR(Handed().values[3], 0.7f, 1e-6f);

    Type(4)->click();
    // Type 4 has nothing stored yet, so it shows full sliders and not the 30 and 70 typed for type
    // 1.
    EXPECT_EQ(Positions(), QList<int>({100, 100, 100, 100}));
    TypeValue(1, 10);
    Type(1)->click();
    EXPECT_EQ(Positions(), QList<int>({30, 100, 70, 100}));
    Type(4)->click();
    EXPECT_EQ(Positions(), QList<int>({100, 10, 100, 100}));

    // To zero and to full change the sliders, not the memory, until the type is left.
    Type(1)->click();
    ResetCounts();
    m_dock->m_pStructureToZeroButton->click();
    EXPECT_EQ(Positions(), QList<int>({0, 0, 0, 0}));
    // Four sliders move, yet one render and one hand-over follow, not one per slider.
    EXPECT_EQ(m_renders, 1);
    EXPECT_EQ(m_gallery->m_iSetAllStructureDataCalls, 1);
    // Still the 0.3 stored when type 1 was left for type 4, although the slider now stands at 0.
    EXPECT_FLOAT_EQ(m_dock->m_afStructureRecoverValues[1][0], 0.3f);
    m_dock->m_pStructureToZeroButton->click(); // already zero: nothing
    EXPECT_EQ(m_renders, 1);
    m_dock->m_pStructureToFullButton->click();
    EXPECT_EQ(Positions(), QList<int>({100, 100, 100, 100}));
    m_dock->m_pStructureToFullButton->click(); // already full: nothing
    EXPECT_EQ(m_renders, 2);
    EXPECT_EQ(m_gallery->m_iSetAllStructureDataCalls, 2);
    EXPECT_FLOAT_EQ(m_dock->m_afStructureRecoverValues[1][2], 0.7f);
    Type(2)->click();
    // Leaving type 1 stores the sliders as they stand, so the 1.0 from the to-full button replaces
    // 0.7.
    EXPECT_FLOAT_EQ(m_dock->m_afStructureRecoverValues[1][2], 1.0f);
}

TEST_F(StructurePanel, TheCheckedTypeClickedAgainStoresItsSlidersAsTypeNone)
{
    Type(1)->click();
    TypeValue(0, 40);
    Type(1)->click(); // Qt unchecks it first
    EXPECT_EQ(m_dock->getStructureType(), 1);
    EXPECT_TRUE(Type(1)->isChecked());
    // No type is checked at the moment of storing, so position 40 lands in row 0 as 0.4.
    EXPECT_FLOAT_EQ(m_dock->m_afStructureRecoverValues[0][0], 0.4f);
    EXPECT_EQ(Value(0)->GetValueInt(), 40);
}

TEST_F(StructurePanel, TypesWithThreeClassesHideTheFourthButHandItOn)
{
    for (int type : {8, 9, 10})
    {
        SCOPED_TRACE(type);
        Type(type)->click();
        EXPECT_TRUE(Value(3)->isHidden());
        EXPECT_FALSE(Value(2)->isHidden());
        EXPECT_EQ(Handed().colours[3], 0x0f0f0f);
        // The hidden slider 3 still feeds values[4].
        EXPECT_FLOAT_EQ(Handed().values[4], Value(3)->GetValueF());
    }
    Type(7)->click();
    EXPECT_FALSE(Value(3)->isHidden());
    GrabPanel(m_dock->m_pStructureGroupBox, QStringLiteral("structure_panel_type7"));
    Type(0)->click();
    EXPECT_TRUE(Value(0)->isHidden());
    EXPECT_EQ(Handed().colours[0], 0xffffff);
    EXPECT_FALSE(m_dock->m_pStructureShowButton->isEnabled());
}

TEST_F(StructurePanel, ShowingTheDetectionRendersWithoutTheGalleryAndHidingRestartsIt)
{
    Type(3)->click();
    ResetCounts();
    m_dock->m_pStructureShowButton->click();
    EXPECT_TRUE(Handed().show);
    EXPECT_EQ(Handed().type, 3);
    EXPECT_EQ(m_renders, 1);
    EXPECT_TRUE(m_stack.m_bChanged);
    // Switching the detection on renders but leaves the gallery alone; only switching it off
    // restarts it.
    EXPECT_EQ(Stops(), 0);
    EXPECT_EQ(Restarts(), 0);
    m_dock->m_pStructureShowButton->click();
    EXPECT_FALSE(Handed().show);
    EXPECT_EQ(m_renders, 2);
    EXPECT_EQ(Restarts(), 1);
    EXPECT_GE(Stops(), 1);
}

TEST_F(StructurePanel, SettingSliderValuesFromTheProjectHandsNothingOn)
{
    Type(2)->click();
    ResetCounts();
    m_gallery->m_iSetAllStructureDataCalls = 0;
    m_dock->setStructureSliderValues(0.5f, 0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(Positions(), QList<int>({10, 20, 30, 40}));
    EXPECT_EQ(m_renders, 0);
    EXPECT_EQ(m_gallery->m_iSetAllStructureDataCalls, 0);
    EXPECT_EQ(Restarts(), 0);
    // Slider 0 stands at 10, but type 2 hasn't been left, so its memory keeps 1.0.
    EXPECT_FLOAT_EQ(m_dock->m_afStructureRecoverValues[2][0], 1.0f);
}
} // namespace
