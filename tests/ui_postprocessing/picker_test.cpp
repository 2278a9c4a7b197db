// The parameter picker driven with real mouse and key events on its display, number boxes and preset
// boxes: the constraints of lines, curves and colours, the presets, the signals and the redraws.
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>

#include "document/CDocument.h"
#include "series/CExposureSeries.h"
#include "kit/GUIBaseWidgets.h"
#include "preview/HDRPositionPicker.h"
#include "runtime/MP_enginelock.h"

namespace picker_test
{
// Turns fractions of the display into a pixel, with y counted from the top; curve tests therefore
// pass 1 - y. The cast cuts off: 0.2 of 262 pixels is 52.4, so pixel 52, which reads back as
// 0.198. That is why the tests compare dragged values with a tolerance of about one pixel, 0.004.
QPoint At(HDRPositionPicker* picker, float x, float y)
{
    return QPoint(static_cast<int>(x * picker->m_pDisplay->width()),
                  static_cast<int>(y * picker->m_pDisplay->height()));
}

void Move(QWidget* target, const QPoint& pos, Qt::MouseButtons buttons)
{
    // A move event carries no button of its own; the ones held down go into the buttons argument,
    // and that is what tells a drag from a hover.
    QMouseEvent event(QEvent::MouseMove, QPointF(pos), target->mapToGlobal(QPointF(pos)), Qt::NoButton, buttons,
                      Qt::NoModifier);
    // Delivered directly and synchronously, so the result can be read on the next line. Positions
    // outside the widget arrive too, which the colour test relies on.
    QApplication::sendEvent(target, &event);
}

// Hovers the point at `from`, presses, drags over the steps to `to` and releases there.
void Drag(HDRPositionPicker* picker, const QPoint& from, const QPoint& to, int steps = 4)
{
    QWidget* display = picker->m_pDisplay;
    // The hover comes first because it selects the point: HoveredIndex is set by a move without
    // buttons, and the press then takes hold of that point.
    Move(display, from, Qt::NoButton);
    QTest::mousePress(display, Qt::LeftButton, Qt::NoModifier, from);
    // Multiplying before dividing makes the last step land exactly on the target. With steps = 1
    // the point jumps there in a single move and passes no position in between.
    for (int i = 1; i <= steps; ++i)
        Move(display, from + (to - from) * i / steps, Qt::LeftButton);
    QTest::mouseRelease(display, Qt::LeftButton, Qt::NoModifier, to);
}

// The picker has no parent, so the returned pointer is its only owner. It is shown at once because
// a hidden picker does not draw. Showing it may already count as a redraw, so tests compare
// m_iRedraws with an earlier reading.
std::unique_ptr<HDRPositionPicker> Shown(HDRPositionPicker::EMode mode,
                                         HDRPositionPicker::ESplineMode spline = HDRPositionPicker::eGradation)
{
    auto picker = std::make_unique<HDRPositionPicker>(mode, QStringLiteral("Picker"), nullptr, spline);
    picker->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
    return picker;
}

// A snapshot of the picker's 256 floats, read as points: point k has x at 2k and y at 2k + 1.
// Later changes do not reach it, so the tests build a new one for each check.
struct SValues
{
    float v[256];
    explicit SValues(const HDRPositionPicker& p) { p.GetValues(v); }
    float x(int k) const { return v[2 * k]; }
    float y(int k) const { return v[2 * k + 1]; }
};

TEST(Picker, ALineEndIsRefusedWithinAHundredthOfTheOtherEnd)
{
    auto picker = Shown(HDRPositionPicker::eLine);
    // Defaults are stored for each point index and become the current values only through
    // ResetToDefaultValues.
    picker->SetDefaultValue(0.2f, 0.2f, 0u);
    picker->SetDefaultValue(0.8f, 0.8f, 1u);
    picker->ResetToDefaultValues(true);
    QSignalSpy updates(picker.get(), &HDRPositionPicker::valueUpdated);
    // One step onto the other end (within 0.05) is refused, the next far from it is taken.
    QWidget* display = picker->m_pDisplay;
    Move(display, At(picker.get(), 0.2f, 0.2f), Qt::NoButton);
    ASSERT_EQ(picker->HoveredIndex(), 0);
    QTest::mousePress(display, Qt::LeftButton, Qt::NoModifier, At(picker.get(), 0.2f, 0.2f));
    Move(display, At(picker.get(), 0.79f, 0.8f), Qt::LeftButton);
    // At a width of 262 the refused x is pixel 206, or about 0.786, some 0.014 short of the other
    // end. The point keeps its old position; it is not pushed to the nearest allowed one.
    EXPECT_FLOAT_EQ(SValues(*picker).x(0), 0.2f);
    EXPECT_FLOAT_EQ(SValues(*picker).y(0), 0.2f);
    EXPECT_EQ(updates.count(), 0);
    Move(display, At(picker.get(), 0.5f, 0.7f), Qt::LeftButton);
    // A refused step does not end the drag: the next move continues with the same point.
    EXPECT_NEAR(SValues(*picker).x(0), 0.5f, 0.004f);
    EXPECT_EQ(updates.count(), 0);
    QTest::mouseRelease(display, Qt::LeftButton, Qt::NoModifier, At(picker.get(), 0.5f, 0.7f));
    EXPECT_EQ(updates.count(), 1);
    EXPECT_FLOAT_EQ(SValues(*picker).x(1), 0.8f);
}

TEST(Picker, ACurveNodeKeepsItsXPastANeighbourAndTheEndsStayAtZeroAndOne)
{
    auto picker = Shown(HDRPositionPicker::eCurve);
    picker->SetSplineMode(HDRPositionPicker::eGradation, 1); // linear
    // The linear preset puts the nodes at equal distances, so node 2 stands at 0.4 and node 3 at
    // 0.6. The drag below depends on that.
    ASSERT_FLOAT_EQ(SValues(*picker).x(2), 0.4f);
    QSignalSpy updates(picker.get(), &HDRPositionPicker::valueUpdated);
    // Node 2 (0.4, 0.4) to past node 3's x: x stays, y follows (display y is flipped).
    Drag(picker.get(), At(picker.get(), 0.4f, 0.6f), At(picker.get(), 0.7f, 0.2f), 1);
    // The drag uses a single step on purpose. Smaller steps would first pass x values between 0.4
    // and 0.6, which do not cross the neighbour and could be taken, and x would no longer be
    // exactly 0.4.
    EXPECT_FLOAT_EQ(SValues(*picker).x(2), 0.4f);
    EXPECT_NEAR(SValues(*picker).y(2), 0.8f, 0.005f);
    EXPECT_EQ(updates.count(), 1);
    // A dragged node turns the preset box to entry 0, the custom curve.
    EXPECT_EQ(picker->m_pGradationComboBox->currentIndex(), 0);
    // The first node dragged inwards keeps x = 0.
    Drag(picker.get(), At(picker.get(), 0.0f, 0.999f), At(picker.get(), 0.1f, 0.5f), 2);
    // The drag began at 0.999 because 1.0 would give row 262, one below the last row of the
    // display. Only y follows it: halfway down is 0.5.
    EXPECT_FLOAT_EQ(SValues(*picker).x(0), 0.0f);
    EXPECT_NEAR(SValues(*picker).y(0), 0.5f, 0.005f);
    EXPECT_FLOAT_EQ(SValues(*picker).x(5), 1.0f);
}

TEST(Picker, AColourOutsideTheDiscLandsOnItsRim)
{
    auto picker = Shown(HDRPositionPicker::eColor);
    QWidget* display = picker->m_pDisplay;
    QTest::mousePress(display, Qt::LeftButton, Qt::NoModifier, At(picker.get(), 0.5f, 0.5f));
    Move(display, QPoint(400, 131), Qt::LeftButton); // clamped to (1, 0.5)
    EXPECT_FLOAT_EQ(SValues(*picker).x(0), 1.0f);
    EXPECT_FLOAT_EQ(SValues(*picker).y(0), 0.5f);
    Move(display, QPoint(400, 400), Qt::LeftButton); // (1, 1)
    // The corner (1, 1) is about 0.707 from the centre and the disc's radius is 0.5. Pulled back
    // along the same direction, each offset of 0.5 shrinks to 0.3536, which gives 0.8536 for x and
    // y.
    const float rim = 0.5f + 0.5f / std::sqrt(2.0f);
    EXPECT_NEAR(SValues(*picker).x(0), rim, 1e-6f);
    EXPECT_NEAR(SValues(*picker).y(0), rim, 1e-6f);
    QTest::mouseRelease(display, Qt::LeftButton, Qt::NoModifier, QPoint(261, 261));
    // The rim is black.
    EXPECT_EQ(picker->m_apSpinBoxes[0]->value() + picker->m_apSpinBoxes[1]->value() +
                  picker->m_apSpinBoxes[2]->value(),
              0);
}

TEST(Picker, SetColorFindsTheDiscPosition)
{
    auto picker = Shown(HDRPositionPicker::eColor);
    QSignalSpy updates(picker.get(), &HDRPositionPicker::valueUpdated);
    const int redraws = picker->m_iRedraws;
    picker->SetColor(0, 0, 0);
    // Black set by value is stored at the corner (0, 0), outside the disc; the pull to the rim
    // seen when dragging does not apply here.
    EXPECT_FLOAT_EQ(SValues(*picker).x(0), 0.0f);
    EXPECT_FLOAT_EQ(SValues(*picker).y(0), 0.0f);
    picker->SetColor(255, 255, 255);
    EXPECT_FLOAT_EQ(SValues(*picker).x(0), 0.5f);
    EXPECT_FLOAT_EQ(SValues(*picker).y(0), 0.5f);
    EXPECT_FLOAT_EQ(SValues(*picker).v[2], 1.0f);
    picker->SetColor(1.0f, 0.5f, 0.0f);
    // The float overload stores what the 8-bit colour can hold: 0.5 becomes 127, so 127/255 or
    // about 0.498 is read back.
    EXPECT_FLOAT_EQ(SValues(*picker).v[3], 127.0f / 255.0f);
    EXPECT_EQ(picker->m_apSpinBoxes[1]->value(), 127);
    // Setting a colour from code neither reports nor redraws. A caller that wants the display
    // refreshed has to ask for it.
    EXPECT_EQ(updates.count(), 0);
    EXPECT_EQ(picker->m_iRedraws, redraws);
}

TEST(Picker, PresetEntriesLoadRedrawAndReportOnceTheCustomEntryDoesNothing)
{
    auto picker = Shown(HDRPositionPicker::eCurve, HDRPositionPicker::eEffect);
    GUI::CComboBox* combo = picker->m_pEffectComboBox;
    ASSERT_NE(combo, nullptr);
    // Only the preset box of the chosen spline mode exists; the other pointer is null and must be
    // tested before use.
    EXPECT_EQ(picker->m_pGradationComboBox, nullptr);
    EXPECT_EQ(combo->count(), 12);
    EXPECT_EQ(combo->itemText(11), QStringLiteral("eSplEffect centered"));
    QSignalSpy updates(picker.get(), &HDRPositionPicker::valueUpdated);
    combo->setFocus();
    // Index 0 -> 1 ("flat") by key.
    int redraws = picker->m_iRedraws;
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(updates.count(), 1);
    // Exactly one redraw and one report for each entry, although loading a preset replaces several
    // nodes at once.
    EXPECT_EQ(picker->m_iRedraws, redraws + 1);
    EXPECT_FLOAT_EQ(SValues(*picker).y(0), 1.0f);
    QTest::keyClick(combo, Qt::Key_Down); // "lights"
    EXPECT_EQ(updates.count(), 2);
    EXPECT_FLOAT_EQ(SValues(*picker).y(1), 0.02f);
    // Back to the custom entry: nothing.
    redraws = picker->m_iRedraws;
    // Home jumps to the first entry. The curve loaded last stays in place, so y(1) still reads
    // 0.02 and the box merely calls it custom.
    QTest::keyClick(combo, Qt::Key_Home);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(updates.count(), 2);
    EXPECT_EQ(picker->m_iRedraws, redraws);
    EXPECT_FLOAT_EQ(SValues(*picker).y(1), 0.02f);
    // The preset table is static and shared by the pickers, so loading a preset must copy from it
    // and leave its numbers as they are.
    EXPECT_FLOAT_EQ(HDRPositionPicker::s_ppppfSplineDefaults[1][1][1][1], 0.02f);
    EXPECT_FLOAT_EQ(HDRPositionPicker::s_ppppfSplineDefaults[1][1][6][1], 0.0f);
}

TEST(Picker, ADragReportsOnlyAtReleaseAndRefreshFindsAPresetWithinTheTolerance)
{
    auto picker = Shown(HDRPositionPicker::eCurve);
    picker->SetSplineMode(HDRPositionPicker::eGradation, 3); // under exposed
    QSignalSpy updates(picker.get(), &HDRPositionPicker::valueUpdated);
    QWidget* display = picker->m_pDisplay;
    // The preset's node 3 lies at (0.6, 0.39); counted from the top of the display that is 0.61.
    Move(display, At(picker.get(), 0.6f, 1.0f - 0.39f), Qt::NoButton);
    ASSERT_EQ(picker->HoveredIndex(), 3);
    QTest::mousePress(display, Qt::LeftButton, Qt::NoModifier, At(picker.get(), 0.6f, 0.61f));
    for (int i = 1; i <= 5; ++i)
        Move(display, At(picker.get(), 0.6f, 0.61f - 0.02f * i), Qt::LeftButton);
    EXPECT_EQ(updates.count(), 0);
    // The box goes to custom during the drag, while valueUpdated waits for the release. Five moves
    // of 0.02 take the node from 0.39 to 0.49.
    EXPECT_EQ(picker->m_pGradationComboBox->currentIndex(), 0);
    QTest::mouseRelease(display, Qt::LeftButton, Qt::NoModifier, At(picker.get(), 0.6f, 0.51f));
    EXPECT_EQ(updates.count(), 1);
    // Node 3 is now about 0.49, 0.1 from the preset: custom.
    picker->RefreshComboBox();
    EXPECT_EQ(picker->m_pGradationComboBox->currentIndex(), 0);
    // 0.43 is 0.04 away from the preset's 0.39 and still counts as a match, while the earlier
    // distance of 0.1 did not.
    picker->SetPos(0.6f, 0.43f, 3u);
    picker->RefreshComboBox();
    EXPECT_EQ(picker->m_pGradationComboBox->currentIndex(), 3);
    // Neither SetPos nor a box changed by RefreshComboBox counts as user input, so nothing more is
    // reported.
    EXPECT_EQ(updates.count(), 1);
}

TEST(Picker, GeometriesTravelAsEightFloatsAndAnIndexBeyondThirtyOneIsIgnored)
{
    auto picker = Shown(HDRPositionPicker::eGeometry);
    // 256 floats hold 32 geometries of eight, so 31 is the last index. Its block covers floats 248
    // to 255.
    picker->SetGeometry(1.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 31u);
    float type = 0, v1 = 0, v7 = 0;
    // Outputs that the caller does not need may be null; the others are still filled.
    picker->GetGeometry(&type, &v1, nullptr, nullptr, nullptr, nullptr, nullptr, &v7, 31u);
    EXPECT_FLOAT_EQ(type, 1.0f);
    EXPECT_FLOAT_EQ(v1, 0.1f);
    EXPECT_FLOAT_EQ(v7, 0.7f);
    const SValues before(*picker);
    // Index 32 would start at float 256, just past the end, so the whole call has to be dropped.
    picker->SetGeometry(2.0f, 1, 1, 1, 1, 1, 1, 1, 32u);
    const SValues after(*picker);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(before.v[i], after.v[i]) << i;
    // 8 * 31 + 6 = 254: the type comes first at 248, so the value at offset 6 is the sixth
    // parameter, 0.6.
    EXPECT_FLOAT_EQ(after.v[8 * 31 + 6], 0.6f);
}

TEST(Picker, ANumberBoxAtItsMaximumIsTheFarEdge)
{
    auto picker = Shown(HDRPositionPicker::ePoint);
    QSignalSpy updates(picker.get(), &HDRPositionPicker::valueUpdated);
    QSpinBox* box = picker->m_apSpinBoxes[0];
    EXPECT_TRUE(picker->m_apSpinBoxes[2]->isHidden());
    EXPECT_FALSE(picker->m_pPositionButton->isHidden());
    box->setFocus();
    // With the old text selected, the typed digits replace it instead of being added to it.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("255"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FLOAT_EQ(SValues(*picker).x(0), 1.0f);
    // Three digits and Return give one report, not one for each digit.
    EXPECT_EQ(updates.count(), 1);
    picker->SetPos(1.0f, 0.5f, 0u);
    EXPECT_EQ(box->value(), 255);
    // A position of 0.5 shows as 128, whereas a colour share of 0.5 shows as 127. The two
    // conversions differ, so sharing one would break either this test or
    // SetColorFindsTheDiscPosition.
    EXPECT_EQ(picker->m_apSpinBoxes[1]->value(), 128);
    EXPECT_EQ(updates.count(), 1);
}

TEST(Picker, ResetRedrawsOnlyWhenAskedAndNeverForCurves)
{
    struct SCase
    {
        HDRPositionPicker::EMode mode;
        // Redraws that ResetToDefaultValues(true) adds. With false it adds none in any of the
        // modes listed.
        int redrawsWithRefresh;
    };
    for (const SCase& c : {SCase{HDRPositionPicker::ePoint, 1}, SCase{HDRPositionPicker::eLine, 1},
                           SCase{HDRPositionPicker::eColor, 1}, SCase{HDRPositionPicker::eGeometry, 1},
                           SCase{HDRPositionPicker::eCurve, 0}})
    {
        auto picker = Shown(c.mode);
        // A curve resets to its stored preset; the box shows it already.
        if (c.mode == HDRPositionPicker::eCurve)
            picker->SetSplineMode(HDRPositionPicker::eGradation, 1);
        picker->SetDefaultValue(0.3f, 0.6f, 0u);
        QSignalSpy updates(picker.get(), &HDRPositionPicker::valueUpdated);
        int redraws = picker->m_iRedraws;
        picker->ResetToDefaultValues(false);
        EXPECT_EQ(picker->m_iRedraws, redraws) << c.mode;
        // Read again, so that each of the two resets is measured by itself.
        redraws = picker->m_iRedraws;
        picker->ResetToDefaultValues(true);
        EXPECT_EQ(picker->m_iRedraws, redraws + c.redrawsWithRefresh) << c.mode;
        EXPECT_EQ(updates.count(), 0) << c.mode;
        if (c.mode == HDRPositionPicker::ePoint)
        {
            EXPECT_FLOAT_EQ(SValues(*picker).y(0), 0.6f);
        }
    }
}

TEST(Picker, TheDisplayTakesTheSeriesProportionsWithinItsLimits)
{
    CDocument document;
    CExposureSeries* series = new CExposureSeries();
    document.AdoptSeries(series);
    auto picker = Shown(HDRPositionPicker::ePoint);
    picker->setDocument(&document);
    const struct
    {
        unsigned w, h;
        int height;
    } cases[] = {{4000, 1000, 196}, {3000, 4000, 262}, {4000, 3000, 196}, {3000, 2000, 196}, {1000, 900, 235}};
    // The width stays 262 and the height follows the picture, cut off to whole pixels and kept
    // between 196 and 262. 1000 x 900 gives 235.8, so 235; 3000 x 4000 would need 349 and stops at
    // 262; 4000 x 1000 would need 65 and is raised to 196.
    for (const auto& c : cases)
    {
        series->m_uiWidth = c.w;
        series->m_uiHeight = c.h;
        // The picker takes over the new size only in this call, so both fields must be written
        // before it.
        picker->UpdateExposureSeries();
        EXPECT_EQ(picker->m_pDisplay->width(), 262) << c.w << "x" << c.h;
        EXPECT_EQ(picker->m_pDisplay->height(), c.height) << c.w << "x" << c.h;
        // With a series the x box counts picture pixels, so its maximum changes with the width.
        EXPECT_EQ(picker->m_apSpinBoxes[0]->maximum(), static_cast<int>(c.w));
    }
    series->m_uiWidth = series->m_uiHeight = 0;
}

TEST(Picker, ARedrawWaitsForTheBusyEngineWhileTheValueIsStoredAtOnce)
{
    auto picker = Shown(HDRPositionPicker::ePoint);
    QSignalSpy updates(picker.get(), &HDRPositionPicker::valueUpdated);
    // Atomic because two threads use them: the worker reports that it has the lock, and the test
    // tells it when to let go.
    std::atomic<bool> held{false}, release{false};
    std::unique_ptr<QThread> worker(QThread::create(
        [&]
        {
            // Taken on a second thread, since the engine has to look busy to the GUI thread, which
            // does the drawing. The lock is released when the lambda returns.
            MP::EngineLock lock;
            held = true;
            while (!release)
                QThread::msleep(1);
        }));
    worker->start();
    // Without this wait the click could come before the lock is taken, and the redraw would simply
    // go through.
    while (!held)
        QThread::msleep(1);
    const int redraws = picker->m_iRedraws;
    QTest::mouseClick(picker->m_pDisplay, Qt::LeftButton, Qt::NoModifier, At(picker.get(), 0.25f, 0.75f));
    EXPECT_NEAR(SValues(*picker).x(0), 0.25f, 0.004f);
    EXPECT_NEAR(SValues(*picker).y(0), 0.75f, 0.004f);
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(picker->m_iRedraws, redraws);
    // These checks are not fatal on purpose: an early return would destroy a QThread that is still
    // running, which aborts the program.
    EXPECT_TRUE(picker->RedrawPending());
    // Runs the event loop for a while, so that a redraw attempted too early would show in the next
    // check.
    QTest::qWait(50);
    EXPECT_EQ(picker->m_iRedraws, redraws);
    release = true;
    worker->wait();
    // Waiting also processes events, which lets the postponed redraw run. It returns as soon as
    // the count has grown by one; the long limit matters only when that does not happen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return picker->m_iRedraws == redraws + 1; }, 600000));
    EXPECT_FALSE(picker->RedrawPending());
}
TEST(Picker, AHiddenPickerDrawsOnceItIsShown)
{
    HDRPositionPicker picker(HDRPositionPicker::eCurve, QStringLiteral("Kurve"), nullptr, HDRPositionPicker::eEffect);
    picker.SetSplineMode(HDRPositionPicker::eEffect, 3);
    picker.UpdateDisplay();
    // The request made while hidden draws nothing, but it is remembered: showing the picker
    // produces the picture.
    EXPECT_EQ(picker.m_iRedraws, 0);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    // One redraw covers both the new spline mode and the explicit update.
    EXPECT_EQ(picker.m_iRedraws, 1);
    EXPECT_FALSE(picker.m_pDisplay->pixmap().isNull());
    picker.hide();
    picker.show();
    // Hiding and showing again changes no value, so the existing picture is kept.
    EXPECT_EQ(picker.m_iRedraws, 1);
}
} // namespace picker_test
