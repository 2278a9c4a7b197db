// The kit's slider bar, check box, context-menu button and base dialog, driven by real events.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <QVBoxLayout>

#include "kit/GUIOpacityWidgets.h"
#include "kit_test_support.h"

using GUI::COpacitySlider;

namespace {
// The slider test compares whole sheets as strings, so spacing and rule order count here. Pure red
// is already at full brightness, so lighter(130) gives a paler red by lowering its saturation; the
// name is computed rather than written out.
const QString kMarked = "QSlider::handle:horizontal { background: #ff0000; }"
                        "QSlider::handle:horizontal:hover { background: " +
                        QColor(Qt::red).lighter(130).name() + "; }";

// Gives each test its own slider of range 0 to 100 in a shown window. The window owns the slider,
// so nothing here deletes it.
class OpacitySliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(300, 60);
        auto* layout = new QVBoxLayout(&window);
        slider = new COpacitySlider(0, 100, &window);
        layout->addWidget(slider);
        window.show();
        window.activateWindow();
        // The handle's position depends on the laid-out size, so the window has to be up first. A
        // fatal failure in SetUp makes gtest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        log.Watch(slider, &COpacitySlider::SigValueChanged, "V");
        log.Watch(slider, &COpacitySlider::SigSliderReleased, "R");
    }
    QWidget window;
    COpacitySlider* slider = nullptr;
    SignalLog log;
};
} // namespace

TEST_F(OpacitySliderTest, ReportsOnlyNewValues)
{
    // No value was given, so the slider starts in the middle of its range.
    EXPECT_EQ(slider->GetValue(), 50);
    slider->SetValue(50, false);
    EXPECT_TRUE(log.Take().isEmpty());
    // A silent change sends nothing but is still remembered as the last value. Otherwise the 50
    // that follows would look unchanged and its signal would be lost.
    slider->SetValue(70, true);
    EXPECT_TRUE(log.Take().isEmpty());
    slider->SetValue(50, false);
    EXPECT_EQ(log.Take(), QStringList({"V"}));
    // 150 is clamped to the maximum of 100, which is still a change from 50 and signals once.
    slider->SetValue(150, false);
    EXPECT_EQ(slider->GetValue(), 100);
    EXPECT_EQ(log.Take(), QStringList({"V"}));

    // A disabled slider ignores the step. The log is read only after the enabled step, so its
    // single V also shows that the disabled one was silent.
    slider->setEnabled(false);
    slider->SingleStepMinus();
    EXPECT_EQ(slider->GetValue(), 100);
    slider->setEnabled(true);
    slider->SingleStepMinus();
    EXPECT_EQ(slider->GetValue(), 99);
    EXPECT_EQ(log.Take(), QStringList({"V"}));

    // The delay is held between 0 and 1000: 5000 becomes 1000 and -1 becomes 0.
    slider->SetInputDelay(5000);
    EXPECT_EQ(slider->GetInputDelay(), 1000);
    slider->SetInputDelay(-1);
    EXPECT_EQ(slider->GetInputDelay(), 0);
}

TEST_F(OpacitySliderTest, NeutralValueMarksTheHandle)
{
    // No neutral value is set here; the checks below rely on it being 50, the start value.
    slider->SetNeutralValueEnabled(true);
    slider->SetValue(70, true);
    EXPECT_EQ(slider->styleSheet(), kMarked);
    EXPECT_FALSE(slider->HasNeutralValue());

    // An unchanged sheet is not set again (setting would re-polish and announce a style change).
    int styleChanges = 0;
    // Counts the style changes the slider receives. Returning false lets every event travel on to
    // the slider, so watching does not alter its behaviour.
    struct Counter : QObject
    {
        int* n;
        explicit Counter(int* c) : n(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::StyleChange)
                ++*n;
            return false;
        }
    } counter(&styleChanges);
    slider->installEventFilter(&counter);
    // 71 is as far from neutral as 70 for the marking: the sheet would be the same text, so no
    // style change may arrive.
    slider->SetValue(71, true);
    EXPECT_EQ(styleChanges, 0);
    slider->SetValue(50, true);
    EXPECT_TRUE(slider->styleSheet().isEmpty());
    EXPECT_TRUE(slider->HasNeutralValue());
    slider->removeEventFilter(&counter);

    // The argument holds only gradient stops; the slider wraps them in a groove rule. The value is
    // back at 50, so no handle rule joins it.
    slider->SetStyleSheet("stop:0 #3f3f3f, stop:1 #bfbfbf");
    EXPECT_EQ(slider->styleSheet(),
              "QSlider::groove:horizontal { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #3f3f3f, stop:1 "
              "#bfbfbf); }");
}

TEST_F(OpacitySliderTest, HeldKeyStepsOncePerDelay)
{
    slider->setFocus();
    // The first press steps from 50 to 51 and starts the delay; the next two arrive while it runs
    // and are dropped.
    QTest::keyPress(slider, Qt::Key_Right);
    QTest::keyPress(slider, Qt::Key_Right, Qt::NoModifier); // auto-repeat within the delay
    QTest::keyPress(slider, Qt::Key_Right);
    EXPECT_EQ(slider->GetValue(), 51);
    EXPECT_EQ(log.Take(), QStringList({"V"}));

    // The delay is the slider's own child timer. findChild returns a single match, so a second
    // QTimer child could be picked up here instead.
    QTimer* delay = slider->findChild<QTimer*>();
    ASSERT_NE(delay, nullptr);
    ASSERT_TRUE(delay->isActive());
    delay->stop(); // the delay has run out
    QTest::keyPress(slider, Qt::Key_Right);
    EXPECT_EQ(slider->GetValue(), 52);
}

TEST_F(OpacitySliderTest, WheelTurnsOnlyAFocusedSliderAndLeavesTheRestToTheParent)
{
    slider->clearFocus();
    // The ignored turn must change nothing and remain unaccepted, or a surrounding scroll area
    // would stop scrolling over the slider.
    EXPECT_FALSE(Wheel(slider, -120));
    EXPECT_EQ(slider->GetValue(), 50);
    EXPECT_TRUE(log.Take().isEmpty());

    slider->setFocus();
    ASSERT_TRUE(slider->hasFocus());
    // One notch of 120 moves a single step, 50 to 51, whereas a plain QSlider also multiplies by
    // the system's scroll lines.
    EXPECT_TRUE(Wheel(slider, 120));
    EXPECT_EQ(slider->GetValue(), 51);
    EXPECT_EQ(log.Take(), QStringList({"V"}));
}

TEST_F(OpacitySliderTest, DoubleClickOnTheHandleResetsWithoutDragging)
{
    slider->SetResetValue(20);
    slider->SetValue(80, true);
    // Read after SetValue, because the handle moves with the value.
    const QPoint p = HandleRect(slider).center();
    QTest::mouseDClick(slider, Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_EQ(slider->GetValue(), 20);
    EXPECT_FALSE(slider->isSliderDown());
    QStringList got = log.Take();
    // The double click includes ordinary presses and releases that may log R as well, so only the
    // first entry and the number of V entries are fixed.
    ASSERT_FALSE(got.isEmpty());
    EXPECT_EQ(got.front(), "V");
    EXPECT_EQ(got.count("V"), 1);

    // A move with the button still held after the reset does not drag the handle.
    Press(slider, HandleRect(slider).center());
    Release(slider, HandleRect(slider).center());
    log.Take();
    // Sent by hand because QTest's double click ends with a release, while this case needs the
    // button to stay down.
    SendMouse(slider, QEvent::MouseButtonDblClick, HandleRect(slider).center(), Qt::LeftButton, Qt::LeftButton);
    // The window is about 300 pixels wide for 100 steps, so a live drag of 80 pixels would move
    // the value by more than 20.
    Move(slider, HandleRect(slider).center() + QPoint(80, 0));
    EXPECT_EQ(slider->GetValue(), 20);
    Release(slider, HandleRect(slider).center());
}

TEST(ContextMenuButton, SignalsOnlyWithAnIdAndTheCheckedRule)
{
    GUI::CContextMenuPushButton button;
    button.setCheckable(true);
    SignalLog log;
    // Connected directly because SignalLog::Watch drops the signal's arguments, and the id is what
    // counts here.
    QObject::connect(&button, &GUI::CContextMenuPushButton::SigContextMenu,
                     [&](int id, QPoint) { log.entries << QString::number(id); });
    auto menu = [&] {
        QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(12, 12));
        QApplication::sendEvent(&button, &ev);
    };
    menu();
    EXPECT_TRUE(log.Take().isEmpty());
    button.SetContextMenuId(3);
    menu();
    EXPECT_EQ(log.Take(), QStringList({"3"}));
    // With this rule an unchecked button stays silent even though its id is set; checking it
    // brings the signal back.
    button.SetCheckedOnly(true);
    menu();
    EXPECT_TRUE(log.Take().isEmpty());
    button.setChecked(true);
    menu();
    EXPECT_EQ(log.Take(), QStringList({"3"}));
    // Still checked and still with id 3, so only the disabled state can silence it.
    button.setEnabled(false);
    menu();
    EXPECT_TRUE(log.Take().isEmpty());
}

TEST(CheckBox, SilentAndUserChanges)
{
    QWidget window;
    auto* box = new GUI::CCheckBox(&window);
    box->setText("Box");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    SignalLog log;
    log.Watch(box, &GUI::CCheckBox::SigValueChanged, "V");
    box->SetNeutralValueEnabled(true);

    box->SetValue(true, true);
    EXPECT_TRUE(log.Take().isEmpty());
    // The rule covers both indicator states, while the neutral state, unchecked here, leaves the
    // sheet empty.
    EXPECT_EQ(box->styleSheet(), "QCheckBox::indicator:checked { background: #ff0000; }"
                                 "QCheckBox::indicator:unchecked { background: #ff0000; }");
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    EXPECT_FALSE(box->GetValue());
    EXPECT_EQ(log.Take(), QStringList({"V"}));
    EXPECT_TRUE(box->styleSheet().isEmpty());
    EXPECT_TRUE(box->HasNeutralValue());
    // This call may signal, but the click already reported false, so there is nothing new to send.
    box->SetValue(false, false);
    EXPECT_TRUE(log.Take().isEmpty());
}

TEST(BaseDialog, ResultsAndTheirLines)
{
    // One way of closing the dialog, with the result and the exact console text it must give.
    struct Case
    {
        const char* name;
        std::function<void(GUI::CDialog&)> close;
        GUI::CDialog::EResult expected;
        std::string out;
    } cases[] = {
        {"accept", [](GUI::CDialog& d) { d.accept(); }, GUI::CDialog::eACCEPTED,
         "GUI::CDialog::Show() -> Return value: eACCEPTED\n"},
        {"reject", [](GUI::CDialog& d) { d.reject(); }, GUI::CDialog::eREJECTED,
         "GUI::CDialog::Show() -> Return value: eREJECTED\n"},
        {"controlled", [](GUI::CDialog& d) { d.CloseControlled(); }, GUI::CDialog::eCONTROLLED_CLOSED,
         "GUI::CDialog::CloseControlled() -> Window closed.\nGUI::CDialog::Show() -> Return value: eCONTROLLED_CLOSED\n"},
        {"escape", [](GUI::CDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, GUI::CDialog::eREJECTED,
         "GUI::CDialog::Show() -> Return value: eREJECTED\n"},
    };
    for (auto& c : cases) {
        GUI::CDialog dialog;
        // Queued before Show(), which does not return until the dialog closes; the timer fires
        // inside its event loop.
        QTimer::singleShot(0, &dialog, [&] { c.close(dialog); });
        testing::internal::CaptureStdout();
        const auto result = dialog.Show();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << c.name;
        EXPECT_EQ(result, c.expected) << c.name;
    }

    // A dialog that was never shown has nothing to close: no line is printed and the result stays
    // 0.
    GUI::CDialog hidden;
    testing::internal::CaptureStdout();
    hidden.CloseControlled();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(hidden.result(), 0);
}

TEST(OpacityLabel, SheetAtShowAndFadedText)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new GUI::COpacityLabel("Wide caption text", &window);
    label->SetStyleSheet("font: 9px;");
    layout->addWidget(label);
    // The sheet is held back until the label is shown.
    EXPECT_TRUE(label->styleSheet().isEmpty());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(label->styleSheet(), "font: 9px;");

    // Finds the darkest grey, 0 being black and 255 white. It stands for the text only while the
    // text is darker than its background.
    auto darkest = [](const QImage& image) {
        int best = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                best = std::min(best, qGray(image.pixel(x, y)));
        return best;
    };
    const int full = darkest(label->grab().toImage());
    label->SetOpacity(0.25f);
    EXPECT_FLOAT_EQ(label->GetOpacity(), 0.25f);
    const int faded = darkest(label->grab().toImage());
    EXPECT_GT(faded, full); // the text is drawn lighter against the background
}
