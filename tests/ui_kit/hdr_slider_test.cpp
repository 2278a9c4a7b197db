// The parameter slider, driven by presses, drags, keys, wheel turns and typing on the positions the
// style reports; times come from a clock the tests move.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "kit/GUISpinBox.h"
#include "kit/HDRSlider.h"
#include "MP_calc.h"
#include "kit_test_support.h"

namespace {

// The default gradient of one blank stands for no gradient: the bar then gets no style sheet, as
// GradientAndDisabledValue checks.
HDRSlider* MakeSlider(QWidget* parent, int min, int max, int step = 5, unsigned quantum = 1, bool continuous = false,
                      const QString& gradient = " ")
{
    return new HDRSlider(parent, "Name", "low", "high", "px", min, max, step, quantum, continuous, gradient, false);
}

// Shows a 0..100 slider in a real window and logs its three signals as "V", "U" and "F" in the
// order they arrive. Members are destroyed in reverse order, so the window and the slider it owns
// go before the clock.
class HDRSliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 120);
        auto* layout = new QVBoxLayout(&window);
        slider = MakeSlider(&window, 0, 100);
        layout->addWidget(slider);
        window.show();
        window.activateWindow();
        // Handle positions are only meaningful once the window is laid out and exposed. A fatal
        // failure here makes GoogleTest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        log.Watch(slider, &HDRSlider::valueUpdated, "V");
        log.Watch(slider, &HDRSlider::controlUpdated, "U");
        log.Watch(slider, &HDRSlider::controlFinished, "F");
    }

    // Continuous reporting is a constructor argument, so changing it needs a new slider. The log
    // connections end with the old one and have to be made again.
    void Rebuild(bool continuous)
    {
        delete slider;
        slider = MakeSlider(&window, 0, 100, 5, 1, continuous);
        window.layout()->addWidget(slider);
        // A child added to a window that is already visible stays hidden until shown. Processing
        // events then lets the layout place it before a test reads the handle's position.
        slider->show();
        QApplication::processEvents();
        log.Watch(slider, &HDRSlider::valueUpdated, "V");
        log.Watch(slider, &HDRSlider::controlUpdated, "U");
        log.Watch(slider, &HDRSlider::controlFinished, "F");
    }

    // The handle moves with the value, so ask for this after setting the value and keep the point
    // for the whole gesture.
    QPoint HandleCentre() { return HandleRect(slider->Bar()).center(); }

    ManualClock clock;
    QWidget window;
    // Owned by the window through Qt's parent relation; Rebuild replaces it, so do not keep copies
    // of this pointer.
    HDRSlider* slider = nullptr;
    SignalLog log;
};

} // namespace

TEST(HDRSliderModel, AutomaticStepFromTheRange)
{
    // A step of 5 asks for an automatic one, a twentieth of the range cut to a whole number: 1000
    // / 20 = 50, 30 / 20 = 1. Other steps, such as 3 and 7, are taken as given.
    struct { int min, max, step, expected; } cases[] = {
        {0, 100, 5, 5}, {0, 1000, 5, 50}, {0, 30, 5, 1}, {0, 40, 5, 2}, {0, 20000, 5, 1000}, {0, 100, 3, 3},
        {0, 1000, 7, 7}};
    for (const auto& c : cases) {
        HDRSlider s(nullptr, "n", "l", "r", "u", c.min, c.max, c.step, 1, false, " ", false);
        EXPECT_EQ(s.singleStep(), c.expected) << c.min << ".." << c.max << " step " << c.step;
        EXPECT_EQ(s.Bar()->singleStep(), c.expected);
        // With a page step of 0, Qt's own page moves add nothing.
        EXPECT_EQ(s.Bar()->pageStep(), 0);
    }
}

TEST(HDRSliderModel, RelativeSettersTruncateAndClamp)
{
    HDRSlider s(nullptr, "n", "l", "r", "u", 0, 100, 5, 1, false, " ", false);
    // 1.7 and -0.3 lie outside 0..1 and end at the limits of the range. The bar and the value box
    // have to follow each setter, not just the stored value.
    struct { float f; int expected; } values[] = {{1.0f, 100}, {0.999f, 100}, {0.5f, 50}, {1.7f, 100}, {-0.3f, 0}};
    for (const auto& c : values) {
        s.SetValueF(c.f);
        EXPECT_EQ(s.GetValueInt(), c.expected) << c.f;
        EXPECT_EQ(s.Bar()->value(), c.expected);
        EXPECT_EQ(s.ValueBox()->value(), c.expected);
    }
    // The same 0.999 that gave 100 as a value gives 99 as a centre, so the two setters do not
    // share one conversion.
    s.SetCenterValueF(0.999f);
    EXPECT_EQ(s.GetCenterValueInt(), 99);
    s.SetCenterValueInt(500);
    EXPECT_EQ(s.GetCenterValueInt(), 100);
    s.SetValueFloat(0.996f);
    EXPECT_EQ(s.GetValueInt(), 100);
    s.SetValueInt(25);
    EXPECT_FLOAT_EQ(s.GetValueFloat(), 0.25f);

    // An empty range has no relative position, and no division by zero either.
    HDRSlider empty(nullptr, "n", "l", "r", "u", 7, 7, 1, 1, false, " ", false);
    // With min and max both 7 the relative getters return 0, although the value itself is 7.
    EXPECT_FLOAT_EQ(empty.GetValueF(), 0.0f);
    EXPECT_FLOAT_EQ(empty.GetCenterValueF(), 0.0f);
    EXPECT_FLOAT_EQ(empty.GetValueFloat(), 0.0f);
}

TEST(HDRSliderModel, QuantumRoundsToTheNearestMultiple)
{
    // 7 is nearer to 5 and 8 nearer to 10, and negative values mirror this. -6 lies halfway
    // between -8 and -4 and goes up to -4. A quantum of 0 or 1 changes nothing.
    struct { unsigned quantum; int v, expected; } cases[] = {
        {5, 7, 5}, {5, 8, 10}, {5, 10, 10}, {0, 7, 7}, {1, 7, 7}, {5, -8, -10}, {5, -7, -5}, {4, -6, -4}};
    for (const auto& c : cases) {
        HDRSlider s(nullptr, "n", "l", "r", "u", -100, 100, 1, c.quantum, false, " ", false);
        s.SetValueInt(c.v);
        EXPECT_EQ(s.GetValueInt(), c.expected) << c.v << " quantum " << c.quantum;
    }
}

TEST_F(HDRSliderTest, DragReportsOnlyAtTheReleaseUnlessContinuous)
{
    for (bool continuous : {false, true}) {
        Rebuild(continuous);
        // The setter sends no signal: nothing empties the log before the drag, and yet the
        // non-continuous case expects it empty.
        slider->SetValueInt(20);
        QPoint p = HandleCentre();
        Press(slider->Bar(), p);
        Move(slider->Bar(), p + QPoint(40, 0));
        Move(slider->Bar(), p + QPoint(80, 0));
        const int dragged = slider->Bar()->value();
        // Without real movement there would be no new value to report, and the expected signals
        // below would not apply.
        ASSERT_GT(dragged, 20);
        const QStringList during = log.Take();
        Release(slider->Bar(), p + QPoint(80, 0));
        const QStringList atRelease = log.Take();
        if (continuous) {
            // Each move reports the value and then the update. By the release the value is already
            // known, so only the finish follows; without continuous reporting the value is held
            // back until then.
            EXPECT_EQ(during, QStringList({"V", "U", "V", "U"}));
            EXPECT_EQ(atRelease, QStringList({"F"}));
        } else {
            EXPECT_TRUE(during.isEmpty()) << during.join(",").toStdString();
            EXPECT_EQ(atRelease, QStringList({"V", "F"}));
        }
        EXPECT_EQ(slider->GetValueInt(), dragged);
        EXPECT_EQ(slider->ValueBox()->value(), dragged);
    }
}

TEST_F(HDRSliderTest, GrooveClickJumpsToTheReleasePosition)
{
    slider->SetValueInt(10);
    QSlider* bar = slider->Bar();
    const QPoint at(bar->width() * 3 / 4, bar->height() / 2);
    Press(bar, at);
    Release(bar, at);
    // The bar's width is mapped to -1..101, one unit beyond each end, and then cut to a whole
    // number, so that the limits can be reached near the edges. A bar 200 wide clicked at x = 150
    // gives -1 + 76.5 = 75.5, so 75.
    const int expected = static_cast<int>(-1.0f + 102.0f * static_cast<float>(at.x()) / static_cast<float>(bar->width()));
    EXPECT_EQ(slider->GetValueInt(), expected);
    EXPECT_EQ(log.Take(), QStringList({"V", "F"}));

    // A click at the bar's right edge reaches the maximum.
    Press(bar, QPoint(bar->width() - 1, bar->height() / 2));
    Release(bar, QPoint(bar->width() - 1, bar->height() / 2));
    EXPECT_EQ(slider->GetValueInt(), 100);
    log.Take();
}

TEST_F(HDRSliderTest, KeyStepsAreThrottledByTheKeyDelay)
{
    slider->SetValueInt(50);
    slider->Bar()->setFocus();
    // One step is 5 here, a twentieth of the range of 100.
    QTest::keyClick(slider->Bar(), Qt::Key_Right);
    EXPECT_EQ(slider->GetValueInt(), 55);
    EXPECT_EQ(log.Take(), QStringList({"V", "F"}));

    // Only 50 have passed since the accepted key, so this one is dropped without a signal.
    clock.now += 50;
    QTest::keyClick(slider->Bar(), Qt::Key_Right);
    EXPECT_EQ(slider->GetValueInt(), 55);
    EXPECT_TRUE(log.Take().isEmpty());

    clock.now += 50; // exactly the delay since the accepted key
    // The dropped key did not restart the delay: the time counts from the accepted one, now 100
    // ago, and reaching the delay exactly is enough.
    QTest::keyClick(slider->Bar(), Qt::Key_Left);
    EXPECT_EQ(slider->GetValueInt(), 50);
    EXPECT_EQ(log.Take(), QStringList({"V", "F"}));
}

TEST_F(HDRSliderTest, WheelTurnsOnlyAFocusedBar)
{
    slider->SetValueInt(50);
    slider->Bar()->clearFocus();
    EXPECT_FALSE(Wheel(slider->Bar(), 120)); // left to the parent: the dock scrolls
    EXPECT_EQ(slider->GetValueInt(), 50);
    EXPECT_TRUE(log.Take().isEmpty());

    slider->Bar()->setFocus();
    // A widget only gets the focus in an active window, which SetUp asks for. Without focus the
    // bar would ignore the wheel and the checks below would fail for the wrong reason.
    ASSERT_TRUE(slider->Bar()->hasFocus());
    EXPECT_TRUE(Wheel(slider->Bar(), 120));
    EXPECT_EQ(slider->GetValueInt(), 55);
    EXPECT_EQ(log.Take(), QStringList({"V", "F"}));
    // Qt reports one wheel notch as 120, so two turns of -60 add up to one step down, from 55 to
    // 50.
    Wheel(slider->Bar(), -60); // half a notch waits for the other half
    EXPECT_EQ(slider->GetValueInt(), 55);
    Wheel(slider->Bar(), -60);
    EXPECT_EQ(slider->GetValueInt(), 50);
}

TEST_F(HDRSliderTest, TypedValueIsReportedOnReturn)
{
    QLineEdit* edit = slider->ValueBox()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton);
    slider->ValueBox()->setFocus();
    // Selecting the old text makes the typed digits replace it instead of being inserted into it.
    slider->ValueBox()->selectAll();
    QTest::keyClicks(slider->ValueBox(), "42");
    // Typing alone reports nothing; Return commits the number to the slider and the bar and sends
    // the signals.
    EXPECT_TRUE(log.entries.isEmpty());
    QTest::keyClick(slider->ValueBox(), Qt::Key_Return);
    EXPECT_EQ(slider->GetValueInt(), 42);
    EXPECT_EQ(slider->Bar()->value(), 42);
    EXPECT_EQ(log.Take(), QStringList({"V", "F"}));
}

TEST_F(HDRSliderTest, ResetValueCountsAsAnnounced)
{
    // Press and release without movement then send only the finish: the value set here counts as
    // already reported. If it did not, the release would send "V" as well.
    slider->SetResetToValueF(0.3f);
    const QPoint p = HandleCentre();
    Press(slider->Bar(), p);
    Release(slider->Bar(), p);
    EXPECT_EQ(log.Take(), QStringList({"F"}));
}

TEST_F(HDRSliderTest, DoublePressReturnsToTheCentre)
{
    // A gap of exactly 200 still makes a double press, 250 does not. No centre is set, so the
    // slider returns to 50, the middle of 0..100.
    struct { double gap; bool centres; } cases[] = {{150, true}, {200, true}, {250, false}};
    for (const auto& c : cases) {
        Rebuild(false);
        slider->SetValueInt(80);
        const QPoint p = HandleCentre();
        Press(slider->Bar(), p); // the first press after construction never counts
        Release(slider->Bar(), p);
        EXPECT_EQ(slider->GetValueInt(), 80);
        // Drops the reports of the first press, so the next check sees the second one alone.
        log.Take();
        clock.now += c.gap;
        Press(slider->Bar(), p);
        Release(slider->Bar(), p);
        EXPECT_EQ(slider->GetValueInt(), c.centres ? 50 : 80) << "gap " << c.gap;
        EXPECT_EQ(log.Take(), c.centres ? QStringList({"V", "F"}) : QStringList({"F"})) << "gap " << c.gap;
        clock.now += 1000;
    }
}

TEST_F(HDRSliderTest, SettersStaySilentDuringADrag)
{
    slider->SetValueInt(20);
    const QPoint p = HandleCentre();
    Press(slider->Bar(), p);
    Move(slider->Bar(), p + QPoint(60, 0));
    // Setters called in mid-drag must not signal, and they must not keep the release from
    // reporting either.
    slider->SetValueInt(30);
    slider->SetValueF(0.4f);
    slider->SetCenterValueInt(10);
    EXPECT_TRUE(log.Take().isEmpty());
    Release(slider->Bar(), p + QPoint(60, 0));
    EXPECT_EQ(log.Take(), QStringList({"V", "F"}));
}

TEST(HDRSliderLook, GradientAndDisabledValue)
{
    HDRSlider plain(nullptr, "n", "l", "r", "u", 0, 100, 5, 1, false, " ", false);
    EXPECT_TRUE(plain.Bar()->styleSheet().isEmpty());
    plain.SetStyleSheet("");
    EXPECT_TRUE(plain.Bar()->styleSheet().isEmpty());
    HDRSlider graded(nullptr, "n", "l", "r", "u", 0, 100, 5, 1, false, "stop:0 #ffffff, stop:1 #7f7f7f", false);
    // The given stops are placed into a left-to-right gradient that styles the groove alone.
    EXPECT_EQ(graded.Bar()->styleSheet(),
              "QSlider::groove:horizontal { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #ffffff, "
              "stop:1 #7f7f7f); }");

    const QString arrowless =
        "QSpinBox::up-button { width: 0px; height: 0px; } QSpinBox::down-button { width: 0px; height: 0px; }";
    // Hides the number by painting it in the box's own background colour. That colour depends on
    // the current palette group, so the expected text is built after the enabled state has
    // changed.
    const auto hiddenNumber = [&](HDRSlider& s) {
        const QPalette& pal = s.ValueBox()->palette();
        const QColor bg = pal.brush(pal.currentColorGroup(), s.ValueBox()->backgroundRole()).color();
        return arrowless + QString(" QSpinBox { color : rgba( %1, %2, %3, %4 ); }")
                               .arg(bg.red())
                               .arg(bg.green())
                               .arg(bg.blue())
                               .arg(bg.alpha());
    };
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    EXPECT_EQ(plain.ValueBox()->styleSheet(), arrowless);
    plain.SetEnabled(false);
    EXPECT_EQ(plain.ValueBox()->styleSheet(), hiddenNumber(plain));
    plain.SetEnabled(true);
    EXPECT_EQ(plain.ValueBox()->styleSheet(), arrowless);

    // Disabled before its first show: the number stays hidden once shown.
    HDRSlider early(nullptr, "n", "l", "r", "u", 0, 100, 5, 1, false, " ", false);
    early.SetEnabled(false);
    EXPECT_EQ(early.ValueBox()->styleSheet(), hiddenNumber(early));
    early.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&early));
    EXPECT_EQ(early.ValueBox()->styleSheet(), hiddenNumber(early));
    early.SetEnabled(true);
    EXPECT_EQ(early.ValueBox()->styleSheet(), arrowless);
}

TEST(HDRSliderRadius, RangeFollowsTheCalculationQuality)
{
    // The quality is shared by the whole process, so the old value is put back at the end. The
    // checks in between are non-fatal, so a failed one does not skip that.
    const float oldQuality = MP_UI_GetCalculationQuality();
    HDRSlider s(nullptr, "n", "l", "r", "u", 0, 500, 1, 1, false, " ", false);
    s.m_bIsRadius = true;
    s.SetValueInt(250);
    s.SetCenterValueInt(100);
    s.resize(300, 40);

    MP_UI_SetCalculationQuality(0.5f);
    testing::internal::CaptureStdout();
    // The range is adjusted while painting, and grab() paints the widget without showing it. The
    // first paint at 0.5 leaves the maximum at 500 and prints nothing.
    s.grab();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(s.maximum(), 500);

    MP_UI_SetCalculationQuality(0.25f);
    testing::internal::CaptureStdout();
    s.grab();
    // Going from 0.5 to 0.25 halves the maximum from 500 to 250, and value and centre shrink with
    // it: 250 to 125 and 100 to 50. That keeps their relative positions.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "SliderMax from 500 to 250\n");
    EXPECT_EQ(s.maximum(), 250);
    EXPECT_EQ(s.Bar()->maximum(), 250);
    EXPECT_EQ(s.ValueBox()->maximum(), 250);
    EXPECT_EQ(s.GetValueInt(), 125);
    EXPECT_EQ(s.GetCenterValueInt(), 50);
    MP_UI_SetCalculationQuality(oldQuality);
}
