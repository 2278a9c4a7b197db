// The controls built from their descriptions: set-up, values between control and record, modified
// state and the reports they give on real input.
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "kit/GUIOpacityWidgets.h"
#include "rawadjust_ui_support.h"
#include "windows/raw/CRawModuleWidgets.h"

using namespace RawAdjustUiTest;
using V = SRawModuleData;

namespace
{
// Adds nothing to CHomeFixture; the derived name groups these tests under RawWidgets.
class RawWidgets : public CHomeFixture
{
};
} // namespace

TEST_F(RawWidgets, SliderSetUpAndKelvin)
{
    // The controls are created with this panel as parent, so they are destroyed with it and the
    // test deletes none of them.
    QWidget panel;
    CRawModuleSlider* s = CRawModuleSlider::Create(&panel, SliderOf(V::eWHITEBALANCE_TEMPERATURE));
    EXPECT_EQ(s->minimumWidth(), 320);
    EXPECT_EQ(s->maximumWidth(), 320);
    ASSERT_NE(s->ValueBox(), nullptr);
    EXPECT_EQ(s->ValueBox()->maximumWidth(), 40);
    EXPECT_EQ(s->GetValue(), 1000); // at the range's start until the panel shows the record
    EXPECT_FALSE(s->HasNeutralValue());
    EXPECT_EQ(s->m_sValueDesc.eValue, V::eWHITEBALANCE_TEMPERATURE);
    EXPECT_EQ(s->m_sValueDesc.iGroup, 0);
    EXPECT_EQ(s->m_sValueDesc.iMax, 14500);
    EXPECT_EQ(s->m_sValueDesc.iDefault, 5700);
    EXPECT_EQ(s->toolTip(),
              QStringLiteral("<H3><p>tooltip Raw Adjust Window Weißabgleich Temperatur</p></H3><p></p>"));
    // The spy is connected before the value is set from code, so the zero count below proves that
    // SetValueFloat reports no finished change.
    QSignalSpy finished(s, &GUI::CSlider::SigControlFinished);
    // The relative value maps onto the range from 1000 to 14500: 1000 + 0.348148 * 13500 =
    // 5699.998, which has to be rounded to give the default of 5700. Truncation would give 5699
    // and the slider would count as modified.
    s->SetValueFloat(0.348148f, true);
    EXPECT_EQ(s->GetValue(), 5700);
    EXPECT_TRUE(s->HasNeutralValue());
    EXPECT_EQ(finished.count(), 0);
    // The user moves the handle one step with the keyboard: a finished change, modified.
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    s->Bar()->setFocus();
    QTest::keyClick(s->Bar(), Qt::Key_Right);
    EXPECT_GT(s->GetValue(), 5700);
    EXPECT_FALSE(s->HasNeutralValue());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_GT(s->GetValueFloat(), 0.348148f);
}

TEST_F(RawWidgets, CheckBoxesAreModifiedAwayFromTheirDefault)
{
    QWidget panel;
    const CRawModuleValueContainer& t = Tables();
    CRawModuleCheckBox* fit = CRawModuleCheckBox::Create(&panel, t.m_sCheckBoxes.Get(0));
    CRawModuleCheckBox* pano = CRawModuleCheckBox::Create(&panel, t.m_sCheckBoxes.Get(1));
    auto* layout = new QVBoxLayout(&panel);
    layout->addWidget(fit);
    layout->addWidget(pano);
    EXPECT_EQ(fit->text(), QStringLiteral("Automatisch einpassen"));
    EXPECT_EQ(fit->m_sValueDesc.eValue, V::eDISTORTION_AUTOFIT);
    EXPECT_TRUE(fit->m_sValueDesc.bDefault);
    EXPECT_EQ(pano->m_sValueDesc.iGroup, 9);
    EXPECT_FALSE(fit->isChecked()); // built unchecked
    // Neutral means that the checked state equals the description's default. Auto-fit defaults to
    // true, so the unchecked box already counts as modified, while the panorama box is neutral as
    // built.
    EXPECT_FALSE(fit->HasNeutralValue());
    EXPECT_TRUE(pano->HasNeutralValue());
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy changed(pano, &GUI::CCheckBox::SigValueChanged);
    // The point is near the left edge at half height, where a left-to-right check box draws its
    // indicator, however wide the layout makes the box.
    QTest::mouseClick(pano, Qt::LeftButton, Qt::NoModifier, QPoint(6, pano->height() / 2));
    EXPECT_TRUE(pano->isChecked());
    EXPECT_FALSE(pano->HasNeutralValue());
    EXPECT_EQ(changed.count(), 1);
    fit->SetValue(true, true);
    EXPECT_TRUE(fit->HasNeutralValue());
    EXPECT_TRUE(Grab(&panel, "rawadjust_checkboxes.png"));
}

TEST_F(RawWidgets, SpinBoxClampsAndShowsTheRecord)
{
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    CRawModuleSpinBox* b = CRawModuleSpinBox::Create(&panel, Tables().m_sSpinBoxes.Get(0));
    layout->addWidget(b);
    EXPECT_EQ(b->maximumWidth(), 40);
    EXPECT_EQ(b->GetValue(), 0);
    EXPECT_EQ(b->m_sValueDesc.eValue, V::eWHITEBALANCE_RED);
    // 300 is clamped to 255, which is also this box's default, so the value is neutral and its
    // relative form is 255 / 255 = 1.
    b->SetValue(300, true);
    EXPECT_EQ(b->GetValue(), 255);
    EXPECT_TRUE(b->HasNeutralValue());
    EXPECT_EQ(b->GetValueRel(), 1.0f);
    b->SetValueRel(0.5f);
    EXPECT_EQ(b->GetValue(), 128); // 127.5 rounds away from zero
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy changed(b, &GUI::CSpinBoxExt::SigValueChanged);
    b->setFocus();
    // The selection lets the typed digits replace the 128 left by SetValueRel instead of being
    // added to it.
    b->selectAll();
    QTest::keyClicks(b, QStringLiteral("254"));
    QTest::keyClick(b, Qt::Key_Return);
    EXPECT_EQ(b->GetValue(), 254);
    EXPECT_FALSE(b->HasNeutralValue());
    // Three digits and Return give one report, not one per key.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_NEAR(b->GetValueRel(), 254.0f / 255.0f, 1e-6f);
    EXPECT_TRUE(b->styleSheet().contains(QStringLiteral("border-color: red")));
}

TEST_F(RawWidgets, GroupAndCategoryButtonCarryTheirGroup)
{
    // Objects made by the plain constructor carry -1 for no group; the Create functions set the
    // real number.
    CRawModuleGroup plain;
    EXPECT_EQ(plain.m_iGroup, -1);
    CRawModuleGroupButton button;
    EXPECT_EQ(button.m_iGroup, -1);

    // The group is created without a parent, so the unique_ptr is its sole owner. The controls
    // added below are its children and go with it.
    std::unique_ptr<CRawModuleGroup> group(CRawModuleGroup::Create(7));
    EXPECT_EQ(group->m_iGroup, 7);
    EXPECT_EQ(group->minimumWidth(), 344);
    EXPECT_EQ(group->maximumWidth(), 344);
    EXPECT_EQ(group->parent(), nullptr);
    EXPECT_EQ(group->m_pTitleLabel->text(), QStringLiteral("Verzeichnung"));
    // The distortion group with its first sliders and the auto-fit box, as the panel fills it.
    const CRawModuleValueContainer& t = Tables();
    for (int i = 0; i < t.m_sSliders.GetNum(); ++i)
    {
        const SRawModuleSliderDesc& d = t.m_sSliders.Get(i);
        // Takes sliders of group 7 whose value is in use, and stops at index 51 so that just the
        // first ones of the table are shown.
        if (d.iGroup == 7 && CRawModuleValueContainer::sIsValueInUse(d.eValue) && i < 51)
        {
            CRawModuleSlider* s = CRawModuleSlider::Create(group.get(), d);
            // A new slider stands at the start of its range, so it is moved to its default before
            // it is added.
            s->SetValueFloat(d.GetDefaultRel(), true);
            group->AddWidget(s, true, true);
        }
    }
    group->AddWidget(CRawModuleCheckBox::Create(group.get(), t.m_sCheckBoxes.Get(0)), true, true);
    group->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(group.get()));
    QSignalSpy collapsed(group.get(), &HDRCollapsible::collapse);
    // The first click on the header folds the group and the second opens it again, so the picture
    // grabbed afterwards shows the contents.
    QTest::mouseClick(group->m_pHeader, Qt::LeftButton);
    EXPECT_EQ(collapsed.count(), 1);
    EXPECT_FALSE(group->IsOpened());
    QTest::mouseClick(group->m_pHeader, Qt::LeftButton);
    EXPECT_TRUE(group->IsOpened());
    EXPECT_TRUE(Grab(group.get(), "rawadjust_group.png"));

    std::unique_ptr<CRawModuleGroupButton> b(
        CRawModuleGroupButton::Create(3, QStringLiteral("Reset"), QStringLiteral("Belichtung")));
    EXPECT_EQ(b->m_iGroup, 3);
    EXPECT_EQ(b->size(), QSize(26, 26));
    EXPECT_TRUE(b->isCheckable());
    // The third argument of Create becomes the heading of the tooltip.
    EXPECT_EQ(b->toolTip(), QStringLiteral("<H3><p>Belichtung</p></H3><p></p>"));
}
