// The captioned slider: automatic step, change and finish reports, opacity and the Return hand-over.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "kit/GUIOpacityWidgets.h"
#include "kit/GUISlider.h"
#include "kit/GUISpinBox.h"
#include "kit_test_support.h"

using GUI::CSlider;

TEST(CaptionedSlider, AutomaticSingleStep)
{
    // Each expected step is the next member of the series 1, 2, 5, 10 and so on above max / 30: 29
    // / 30 stays under 1 and gives 1, 30 / 30 gives 2, 60 / 30 gives 5, and 15000 / 30 = 500 gives
    // 1000.
    struct { int max, expected; } cases[] = {{100, 5}, {29, 1}, {30, 2}, {15000, 1000}, {14999, 500}, {59, 2}, {60, 5}};
    for (const auto& c : cases) {
        CSlider s(nullptr, "n", "l", "r", "u", 0, c.max, 40);
        EXPECT_EQ(s.CalcSingleStep(), c.expected) << c.max;
        EXPECT_EQ(s.Bar()->singleStep(), c.expected) << c.max;
    }
    CSlider s(nullptr, "n", "l", "r", "u", 0, 100, 40);
    // A step of 5000 set by hand reaches the bar as 1000, although the range is only 100.
    s.SetSingleStep(5000);
    EXPECT_EQ(s.Bar()->singleStep(), 1000);
    // Minimum and maximum are equal; the float value must come out as 0, where a division by the
    // range would give no usable number.
    EXPECT_FLOAT_EQ(CSlider(nullptr, "n", "l", "r", "u", 4, 4, 40).GetValueFloat(), 0.0f);
}

TEST(CaptionedSlider, FinishFollowsOnlyASignalledChange)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* s = new CSlider(&window, "Name", "low", "high", "%", 0, 100, 40);
    layout->addWidget(s);
    window.resize(300, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    SignalLog log;
    log.Watch(s, &CSlider::SigValueChanged, "V");
    log.Watch(s, &CSlider::SigControlFinished, "F");

    // The second argument sets the value silently when true; false lets the change be reported,
    // with the finish right after it.
    s->SetValue(70, false);
    EXPECT_EQ(log.Take(), QStringList({"V", "F"}));
    s->SetValue(70, false);
    EXPECT_TRUE(log.Take().isEmpty());
    // Beyond the maximum: slider and value box both stop at 100.
    s->SetValue(200, false);
    EXPECT_EQ(s->GetValue(), 100);
    EXPECT_EQ(s->ValueBox()->GetValue(), 100);
    log.Take();

    s->SetValue(40, true);
    EXPECT_TRUE(log.Take().isEmpty());
    s->SetValue(100, false); // back to the value before the silent one: new again
    EXPECT_EQ(log.Take(), QStringList({"V", "F"}));

    // A drag without smooth update reports at the release; a silent set during it cancels the finish.
    const QPoint p = HandleRect(s->Bar()).center();
    s->SetSmoothUpdate(true);
    Press(s->Bar(), p);
    Move(s->Bar(), p - QPoint(100, 0));
    // With smooth update on, the move itself reports the change, and the finish waits for the
    // release.
    EXPECT_EQ(log.Take(), QStringList({"V"}));
    s->SetValue(10, true);
    Release(s->Bar(), p - QPoint(100, 0));
    EXPECT_TRUE(log.Take().isEmpty()) << "the release reports nothing once the pending change was set silently";

    s->SetEnabled(false);
    EXPECT_FALSE(s->IsEnabled());
    s->SingleStepPlus();
    EXPECT_EQ(s->GetValue(), 10);
    s->SetEnabled(true);
    s->SingleStepPlus();
    // 10 plus the automatic step of 5. The log below holds one pair only, so the step tried while
    // disabled reported nothing.
    EXPECT_EQ(s->GetValue(), 15);
    EXPECT_EQ(log.Take(), QStringList({"V", "F"}));
}

TEST(CaptionedSlider, OpacityWithAndWithoutValueBox)
{
    CSlider boxed(nullptr, "n", "l", "r", "u", 0, 100, 40);
    boxed.SetOpacity(0.25f);
    // With a value box, SetOpacity() leaves labels and bar opaque; without one, both take the
    // value.
    for (auto* label : boxed.findChildren<GUI::COpacityLabel*>())
        EXPECT_FLOAT_EQ(label->GetOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(boxed.Bar()->GetOpacity(), 1.0f);

    CSlider plain(nullptr, "n", "l", "r");
    EXPECT_EQ(plain.ValueBox(), nullptr);
    plain.SetOpacity(0.25f);
    const auto labels = plain.findChildren<GUI::COpacityLabel*>();
    // The count keeps the loop below from passing on an empty list.
    EXPECT_EQ(labels.size(), 3);
    for (auto* label : labels)
        EXPECT_FLOAT_EQ(label->GetOpacity(), 0.25f);
    EXPECT_FLOAT_EQ(plain.Bar()->GetOpacity(), 0.25f);
}

TEST(CaptionedSlider, ReturnInTheValueBoxCommitsAndMovesTheFocusToTheBar)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* s = new CSlider(&window, "Name", "low", "high", "%", 0, 100, 40);
    layout->addWidget(s);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    SignalLog log;
    log.Watch(s, &CSlider::SigValueChanged, "V");
    log.Watch(s, &CSlider::SigControlFinished, "F");

    QTest::mouseClick(s->ValueBox()->findChild<QLineEdit*>(), Qt::LeftButton);
    ASSERT_TRUE(s->ValueBox()->hasFocus());
    // The typed digits must replace the old 40 and not join it.
    s->ValueBox()->selectAll();
    QTest::keyClicks(s->ValueBox(), "33");
    testing::internal::CaptureStdout();
    QTest::keyClick(s->ValueBox(), Qt::Key_Return);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GUI::CSlider::event() -> Focus of spinbox removed.\n");
    EXPECT_EQ(s->GetValue(), 33);
    EXPECT_EQ(s->Bar()->GetValue(), 33);
    // The log covers the typing too: two digits and Return give a single pair, not one for each
    // key.
    EXPECT_EQ(log.Take(), QStringList({"V", "F"}));
    EXPECT_TRUE(s->Bar()->hasFocus());
}
