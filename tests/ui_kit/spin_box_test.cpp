// The kit's value boxes: silent program changes, neutral-value marking and the wheel rule.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "kit/GUISpinBox.h"
#include "kit_test_support.h"

namespace {
// The sheet a box carries without marking. Marked sheets are this text with one rule appended,
// compared character by character.
const QString kArrowless =
    "QSpinBox::up-button { width: 0px; height: 0px; } QSpinBox::down-button { width: 0px; height: 0px; }";
}

TEST(SpinBoxExt, SilentAndSignalledChanges)
{
    GUI::CSpinBoxExt box(0, 100);
    SignalLog log;
    log.Watch(&box, &GUI::CSpinBoxExt::SigValueChanged, "S");
    // Without a given value the box starts in the middle of its range, and Reset returns to that
    // same 50.
    EXPECT_EQ(box.GetValue(), 50);
    EXPECT_TRUE(box.HasResetValue());

    box.SetValue(70, true);
    EXPECT_TRUE(log.Take().isEmpty());
    box.SetValue(50, false); // the silent 70 counted as signalled, so 50 is new again
    EXPECT_EQ(log.Take(), QStringList({"S"}));
    box.SetValue(50, false);
    EXPECT_TRUE(log.Take().isEmpty());
    // Clamped to 100, which differs from 50, so one signal follows.
    box.SetValue(150, false);
    EXPECT_EQ(box.GetValue(), 100);
    EXPECT_EQ(log.Take(), QStringList({"S"}));

    box.Reset(false);
    EXPECT_EQ(box.GetValue(), 50);
    EXPECT_EQ(log.Take(), QStringList({"S"}));
    box.Reset(false); // already at the reset value
    EXPECT_TRUE(log.Take().isEmpty());

    // A reset value outside the range is limited when it is applied: 500 gives 100, silently
    // because of the true.
    box.SetResetValue(500);
    box.Reset(true);
    EXPECT_EQ(box.GetValue(), 100);
    EXPECT_TRUE(log.Take().isEmpty());
}

TEST(SpinBoxExt, NeutralValueMarkingAppendsTheModifiedStyle)
{
    QWidget window;
    auto* box = new GUI::CSpinBoxExt(0, 100, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(box->styleSheet(), kArrowless);

    box->SetNeutralValue(50);
    box->SetNeutralValueEnabled(true);
    box->SetValue(70, true);
    EXPECT_EQ(box->styleSheet(), kArrowless + "QSpinBox { color: #ff0000; }");
    EXPECT_FALSE(box->HasNeutralValue());

    // In hex the new colour is #0080ff, 128 being 80. Setting it leaves the current sheet alone.
    box->SetModifiedColor(QColor(0, 128, 255));
    EXPECT_EQ(box->styleSheet(), kArrowless + "QSpinBox { color: #ff0000; }"); // until the next change
    box->SetValue(71, true);
    EXPECT_EQ(box->styleSheet(), kArrowless + "QSpinBox { color: #0080ff; }");

    // Returning to neutral removes only the appended rule; the arrowless part must survive.
    box->SetValue(50, true);
    EXPECT_EQ(box->styleSheet(), kArrowless);
    EXPECT_TRUE(box->HasNeutralValue());
}

TEST(SpinBoxExt, WheelTurnsOnlyAFocusedBox)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new GUI::CSpinBoxExt(0, 100, &window);
    auto* plain = new GUI::CSpinBox(&window);
    plain->setRange(0, 100);
    plain->setValue(10);
    layout->addWidget(box);
    layout->addWidget(plain);
    window.show();
    window.activateWindow();
    // Waits for activation, not just exposure, because a widget has keyboard focus only in the
    // active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Activation may focus one of the boxes, and the first checks need both unfocused.
    if (QApplication::focusWidget())
        QApplication::focusWidget()->clearFocus();

    EXPECT_FALSE(Wheel(box, -120));
    EXPECT_FALSE(Wheel(plain, -120));
    EXPECT_EQ(box->GetValue(), 50);
    EXPECT_EQ(plain->value(), 10);

    // A user's click lands on the inner line edit, which passes its focus on to the box.
    QTest::mouseClick(box->findChild<QLineEdit*>(), Qt::LeftButton);
    ASSERT_TRUE(box->hasFocus());
    // The policy follows the focus: WheelFocus while the box has it, StrongFocus once the other
    // box takes it, so that a wheel turn alone cannot focus it.
    EXPECT_EQ(box->focusPolicy(), Qt::WheelFocus);
    EXPECT_TRUE(Wheel(box, 120));
    EXPECT_EQ(box->GetValue(), 51);

    QTest::mouseClick(plain->findChild<QLineEdit*>(), Qt::LeftButton);
    EXPECT_EQ(box->focusPolicy(), Qt::StrongFocus);
    // The plain box keeps the same rule, one notch moving it from 10 to 11.
    EXPECT_TRUE(Wheel(plain, 120));
    EXPECT_EQ(plain->value(), 11);
}
