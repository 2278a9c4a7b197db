// The compare dock with a host of flat buffers: the split view's sides and marking, pointer events at
// positions computed from the frame, the buttons, sizes and the engine lock.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "compare_support.h"
#include "docks/compare/CCompareDockWidget.h"
#include "docks/compare/CCompareLabel.h"
#include "docks/compare/CLuminanceLabel.h"
#include "runtime/MP_enginelock.h"

namespace compare_dock_test
{
using namespace compare_support;
using D = CCompareDivider;

// Drives a shown compare dock through real widget events and checks the result from its buttons,
// its divider state and the pixels of the split view. The fixture hands the dock a host of flat
// colours, so a pixel's colour alone tells which buffer was drawn there. Tests change the host's
// fields or click and drag, call Refresh where nothing else would announce the change, then look
// at positions derived from the current frame. The host's fetch counter and the dock's render
// counter show whether a redraw took place at all. The dock stores the host's address, so the host
// has to outlive it.
class CompareDock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseProgramIcons();
        dock.SetHost(&host);
        dock.show();
        dock.resize(420, 360);
        // Lets the pending show and resize events run first; the tests compute pointer positions
        // from the frame, which has to match the final size.
        QCoreApplication::processEvents();
    }
    CCompareLabel* View() const { return dock.m_pCompareLabel; }
    D* Divider() const { return dock.m_pCompareLabel->m_pDivider; }
    // The pixmap is read with the same coordinates that pointer events use in the view, so a point
    // taken from Frame() serves for both.
    QImage Picture() const { return View()->pixmap().toImage(); }
    // The colour at a pixel of the split view, without alpha.
    QRgb At(int x, int y) const { return Picture().pixel(x, y) & 0xFFFFFFu; }
    // The divider's edges are inclusive, and so are QRect's two corner points, so right() and
    // bottom() name the last row and column of the image and not one past it.
    QRect Frame() const
    {
        const auto& f = Divider()->m_ImageFrame;
        return QRect(QPoint(f.Left(), f.Top()), QPoint(f.Right(), f.Bottom()));
    }

    CProgramIcons icons;
    CFlatHost host;
    // Declared last, hence destroyed first: the dock is gone before the host it points to. Without
    // a parent it is a window of its own, which the floating checks rely on.
    CCompareDockWidget dock{nullptr};
};

bool Reddish(QRgb c)
{
    // The limits leave room for small shifts from scaling and still keep the three tests
    // exclusive: a channel above 200 in one is required to be below 60 in the others.
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}
bool Greenish(QRgb c)
{
    return qGreen(c) > 200 && qRed(c) < 60 && qBlue(c) < 60;
}
bool Blueish(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}
} // namespace compare_dock_test

using namespace compare_dock_test;

TEST_F(CompareDock, ResetDefaultsAndTheButtonsIcons)
{
    // Orientation, flip, marking and one handle are moved off their defaults first, so that Reset
    // has something to undo and the checks can't pass on the initial state.
    QTest::mouseClick(dock.m_apOrientationButtons[2], Qt::LeftButton);
    QTest::mouseClick(dock.m_pFlipButton, Qt::LeftButton);
    QTest::mouseClick(dock.m_pLuminanceToggleButton, Qt::LeftButton);
    dock.m_pLuminanceLabel->SetHandlePos(0, 0.5f);
    dock.Reset();
    EXPECT_TRUE(dock.m_apOrientationButtons[0]->isChecked());
    EXPECT_FALSE(dock.m_pFlipButton->isChecked());
    EXPECT_FALSE(dock.m_pLuminanceToggleButton->isChecked());
    EXPECT_EQ(Divider()->m_eOrientation, D::eORIENTATION_VERTICAL);
    // The handles' defaults lie one step of 1/22 in from either end, at about 0.045 and 0.955.
    EXPECT_FLOAT_EQ(dock.m_pLuminanceLabel->GetPosRel(0), 1.0f / 22.0f);
    EXPECT_FLOAT_EQ(dock.m_pLuminanceLabel->GetPosRel(1), 21.0f / 22.0f);
    EXPECT_FALSE(dock.m_bFlipSide);
    EXPECT_EQ(dock.m_uiLuminanceMode, 0u);
    // Every button has its picture from the icon theme.
    for (QPushButton* b : dock.m_apOrientationButtons)
        EXPECT_FALSE(b->icon().isNull());
    EXPECT_FALSE(dock.m_pFlipButton->icon().isNull());
    EXPECT_FALSE(dock.m_pLuminanceModeButton->icon().isNull());
    EXPECT_TRUE(dock.m_pFlipButton->toolTip().startsWith(QStringLiteral("<H3><p>")));
}

TEST_F(CompareDock, FlipChangesAllFourIconsAndKeepsTheCheckedOne)
{
    QTest::mouseClick(dock.m_apOrientationButtons[1], Qt::LeftButton);
    qint64 before[4];
    // An icon's cache key changes when another icon is set, so unequal keys after the flip prove a
    // replacement even before the names are compared.
    for (int i = 0; i < 4; ++i)
        before[i] = dock.m_apOrientationButtons[i]->icon().cacheKey();
    QTest::mouseClick(dock.m_pFlipButton, Qt::LeftButton);
    EXPECT_TRUE(dock.m_bFlipSide);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NE(dock.m_apOrientationButtons[i]->icon().cacheKey(), before[i]) << i;
        // The names are lookup keys of the icon theme and have to match to the letter, the
        // spelling of "CompareVertikalFlipped" included.
        EXPECT_EQ(dock.m_apOrientationButtons[i]->icon().name(),
                  QString::fromLatin1(i == 1   ? "CompareHorizontalFlipped"
                                      : i == 0 ? "CompareVertikalFlipped"
                                      : i == 2 ? "CompareDiagonal1Flipped"
                                               : "CompareDiagonal2Flipped"));
    }
    EXPECT_TRUE(dock.m_apOrientationButtons[1]->isChecked());
    EXPECT_EQ(Divider()->m_eOrientation, D::eORIENTATION_HORIZONTAL);
}

TEST_F(CompareDock, ModeButtonCyclesAndIsDisabledWhileMarkingIsOff)
{
    EXPECT_FALSE(dock.m_pLuminanceModeButton->isEnabled());
    EXPECT_FALSE(dock.m_pLuminanceLabel->isEnabled());
    EXPECT_TRUE(dock.m_pLuminanceToggleButton->isEnabled());
    QTest::mouseClick(dock.m_pLuminanceModeButton, Qt::LeftButton);
    EXPECT_EQ(dock.m_uiLuminanceMode, 0u) << "a disabled button takes no press";
    QTest::mouseClick(dock.m_pLuminanceToggleButton, Qt::LeftButton);
    ASSERT_TRUE(dock.m_pLuminanceModeButton->isEnabled());
    // Indexed by the number of clicks already made: the first click leads to mode 1 with the icon
    // ending in 2, the third wraps to mode 0 with the icon ending in 1.
    const char* names[] = {"CompareLuminanceSelect2", "CompareLuminanceSelect3", "CompareLuminanceSelect1"};
    for (unsigned i = 0; i < 3; ++i)
    {
        QTest::mouseClick(dock.m_pLuminanceModeButton, Qt::LeftButton);
        EXPECT_EQ(dock.m_uiLuminanceMode, (i + 1) % 3);
        EXPECT_EQ(dock.m_pLuminanceModeButton->icon().name(), QString::fromLatin1(names[i]));
    }
}

TEST_F(CompareDock, OrientationIdOutsideTheButtonsKeepsTheOrientationButUpdates)
{
    // Starts from the last orientation and not the default one, so a fallback to button 0 would
    // show up below.
    QTest::mouseClick(dock.m_apOrientationButtons[3], Qt::LeftButton);
    const int renders = dock.m_iRenderCount;
    // Calls the slot by name. The dock lives in this thread, so the call is direct and its render
    // is already counted when invokeMethod returns.
    QMetaObject::invokeMethod(&dock, "OnOrientationChanged", Q_ARG(int, 7));
    EXPECT_EQ(Divider()->m_eOrientation, D::eORIENTATION_DIAGONAL2);
    EXPECT_EQ(dock.m_iRenderCount, renders + 1);
}

TEST_F(CompareDock, RefreshWhileHiddenRendersNothingUntilShown)
{
    dock.hide();
    const int fetches = host.m_iFetches;
    const int renders = dock.m_iRenderCount;
    // False reports that nothing was drawn. The unchanged counters show that a hidden dock doesn't
    // even ask the host for buffers.
    EXPECT_FALSE(dock.Refresh());
    EXPECT_EQ(host.m_iFetches, fetches);
    EXPECT_EQ(dock.m_iRenderCount, renders);
    // In the HDR stage the right side shows this buffer, green until now. Blue there after show()
    // can only come from a fetch made after this line.
    host.m_hdr = Flat(host.m_iW, host.m_iH, 0, 0, 65535);
    dock.show();
    QCoreApplication::processEvents();
    EXPECT_GT(dock.m_iRenderCount, renders);
    const QRect f = Frame();
    EXPECT_TRUE(Blueish(At(f.right() - 5, f.center().y()))) << "the shown dock drew the current buffers";
    EXPECT_TRUE(dock.Refresh());
}

TEST_F(CompareDock, DockedFixedAndFloatingFittedWithinTheLimits)
{
    EXPECT_TRUE(dock.isFloating());
    dock.SetDefaultSizing(true);
    EXPECT_EQ(dock.minimumSize(), QSize(312, 312));
    // A dock fixed at 312 would fail here; Qt's own default maximum is far above 100000.
    EXPECT_GT(dock.maximumWidth(), 100000) << "no upper limit of its own";
    EXPECT_GT(dock.maximumHeight(), 100000);
    EXPECT_GE(dock.width(), 312);
    EXPECT_GE(dock.height(), 312);
    // SetUp made the dock 420 wide, so a smaller width means that SetDefaultSizing resized it and
    // didn't just set limits.
    EXPECT_LT(dock.width(), 420) << "fitted to its content";
    Grab(&dock, QStringLiteral("compare_dock_floating"));

    QMainWindow window;
    window.resize(900, 700);
    // Declared after its parent window, so it is destroyed first and takes itself off the parent's
    // child list. In the other order the window would delete an object that lives on the stack.
    CCompareDockWidget docked(&window);
    docked.SetHost(&host);
    window.addDockWidget(Qt::LeftDockWidgetArea, &docked);
    window.show();
    QCoreApplication::processEvents();
    ASSERT_FALSE(docked.isFloating());
    docked.SetDefaultSizing(true);
    EXPECT_EQ(docked.size(), QSize(312, 312));
    EXPECT_EQ(docked.minimumSize(), QSize(312, 312));
    EXPECT_EQ(docked.maximumSize(), QSize(312, 312));
    Grab(&window, QStringLiteral("compare_dock_docked"));
}

TEST_F(CompareDock, SplitViewSidesByStageFlipAndGamma)
{
    // In the HDR stage the pair is master and merged, otherwise merged and post-processed; flip
    // swaps the colours. The gamma flags don't move with the flip: the third and fourth rows
    // differ only in flip and expect the same flags. Outside the HDR stage only the left flag
    // follows the host's gamma setting.
    struct Case
    {
        bool hdrStage, gamma, flip;
        bool (*left)(QRgb);
        bool (*right)(QRgb);
        bool leftGamma, rightGamma;
    } cases[] = {
        {true, false, false, Reddish, Greenish, false, false},
        {true, true, false, Reddish, Greenish, true, true},
        {false, true, false, Greenish, Blueish, true, false},
        {false, true, true, Blueish, Greenish, true, false},
        {true, false, true, Greenish, Reddish, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.hdrStage << c.gamma << c.flip);
        host.m_bHDRStage = c.hdrStage;
        host.m_bGamma = c.gamma;
        // A click toggles, and the button keeps its state from the previous case, so it is pressed
        // only when the state has to change.
        if (dock.m_pFlipButton->isChecked() != c.flip)
            QTest::mouseClick(dock.m_pFlipButton, Qt::LeftButton);
        // The host's fields are plain members whose change notifies nobody; without this call the
        // view would still show the previous case.
        dock.Refresh();
        EXPECT_EQ(View()->GetLeftShowGamma(), c.leftGamma);
        EXPECT_EQ(View()->GetRightShowGamma(), c.rightGamma);
        const QRect f = Frame();
        const int y = f.center().y();
        // Five pixels inside the frame keeps clear of its blended border and far from the line in
        // the middle.
        EXPECT_TRUE(c.left(At(f.left() + 5, y))) << std::hex << At(f.left() + 5, y);
        EXPECT_TRUE(c.right(At(f.right() - 5, y))) << std::hex << At(f.right() - 5, y);
    }
    Grab(&dock, QStringLiteral("compare_dock_split"));
}

TEST_F(CompareDock, EachSideOnItsSideOfTheLineForEveryOrientation)
{
    for (int id = 0; id < 4; ++id)
    {
        QTest::mouseClick(dock.m_apOrientationButtons[id], Qt::LeftButton);
        const QRect f = Frame();
        // Used only in the failure message below.
        const QLine l = Divider()->GetDividerPoints();
        // Well away from the line on either side, inside the frame.
        int redSide = 0, greenSide = 0, checked = 0;
        for (int y = f.top() + 4; y < f.bottom() - 4; y += 7)
            for (int x = f.left() + 4; x < f.right() - 4; x += 7)
            {
                // The distance is signed. With a vertical line at x = 50, a point at x = 62 gives
                // -12, so points left of the line are positive.
                const float d = Divider()->GetDistance(QPoint(x, y));
                // Skips the band where the line itself is drawn over the two pictures.
                if (std::fabs(d) < 4.0f)
                    continue;
                const QRgb c = At(x, y);
                ++checked;
                // The first buffer lies left of the line, above it for the horizontal one: positive
                // distances, negative ones for the horizontal line.
                const bool first = id == 1 ? d < 0 : d > 0;
                (first ? redSide : greenSide) += (first ? Reddish(c) : Greenish(c)) ? 1 : 0;
            }
        // Guards against an empty pass: with no points sampled, the equality below would hold as 0
        // == 0.
        EXPECT_GT(checked, 100) << id;
        // A point adds to at most one of the two counters, so the sum reaches the number checked
        // only if no point shows the wrong colour.
        EXPECT_EQ(redSide + greenSide, checked)
            << id << " line " << l.x1() << "," << l.y1() << " " << l.x2() << "," << l.y2();
        Grab(&dock, QStringLiteral("compare_dock_orientation%1").arg(id));
    }
}

TEST_F(CompareDock, MissingOrUnequalBuffersKeepPictureAndFrame)
{
    // Outside the HDR stage the post-processed buffer is one of the two shown, so leaving it out
    // makes the pair incomplete.
    host.m_bHDRStage = false;
    dock.Refresh();
    const QImage before = Picture();
    const QRect frame = Frame();
    ASSERT_FALSE(before.isNull());
    host.m_bHasPP = false;
    // The merged buffer turns grey and the dock grows while the other buffer is absent, so a
    // partial redraw would show in the picture or in the frame.
    host.m_hdr = Flat(host.m_iW, host.m_iH, 30000, 30000, 30000);
    dock.resize(500, 420);
    dock.Refresh();
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(Frame(), frame);
    host.m_bHasPP = true;
    // The host now reports the buffer as two pixels wider than the merged one, which has to be
    // refused like an absent one.
    host.m_bPPOtherSize = true;
    dock.Refresh();
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(Frame(), frame);
    host.m_bPPOtherSize = false;
    dock.Refresh();
    EXPECT_NE(Frame(), frame) << "with both buffers the frame follows the new size";
}

TEST_F(CompareDock, MarkingHatchesOnlyThePixelsOfTheRange)
{
    // Both buffers: the upper half dark (0.1), the lower half bright (0.8).
    const int w = host.m_iW, h = host.m_iH;
    // 6554 / 65535 is about 0.1 and 52428 / 65535 is 0.8. Both buffers get the same content, so
    // the marking depends on the row and not on the side of the divider.
    auto twoTone = [&]
    {
        std::vector<unsigned short> v(static_cast<size_t>(w) * h * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w * 3; ++x)
                v[static_cast<size_t>(y) * w * 3 + x] = y < h / 2 ? 6554 : 52428;
        return v;
    };
    host.m_master = twoTone();
    host.m_hdr = twoTone();
    dock.Refresh();
    const QImage plain = Picture();
    const QRect f = Frame();
    // Counts pixels that differ from the unmarked picture in one half. It stays three rows off the
    // seam between the tones and off the frame's edges, where scaling may blend values.
    auto changed = [&](bool upper)
    {
        const QImage now = Picture();
        int n = 0;
        const int y0 = upper ? f.top() + 3 : f.center().y() + 3;
        const int y1 = upper ? f.center().y() - 3 : f.bottom() - 3;
        for (int y = y0; y < y1; ++y)
            for (int x = f.left() + 2; x < f.right() - 2; ++x)
                n += now.pixel(x, y) != plain.pixel(x, y) ? 1 : 0;
        return n;
    };
    QTest::mouseClick(dock.m_pLuminanceToggleButton, Qt::LeftButton);
    CLuminanceLabel* bar = dock.m_pLuminanceLabel;
    // Mode 1: within 1/22 of a threshold; 0.1 lies near the lower one at 0.12.
    bar->SetHandlePos(1, 0.6f);
    bar->SetHandlePos(0, 0.12f);
    dock.Refresh();
    EXPECT_GT(changed(true), 0);
    EXPECT_EQ(changed(false), 0);
    // Mode 2: between 0.0 and 0.5, the dark half.
    QTest::mouseClick(dock.m_pLuminanceModeButton, Qt::LeftButton);
    bar->SetHandlePos(0, 0.0f);
    bar->SetHandlePos(1, 0.5f);
    dock.Refresh();
    EXPECT_GT(changed(true), 0);
    EXPECT_EQ(changed(false), 0);
    // Mode 3: outside, the bright half.
    QTest::mouseClick(dock.m_pLuminanceModeButton, Qt::LeftButton);
    // The upper handle is still at 0.5 from the step before, so the range is 0.05 to 0.5: 0.1
    // falls inside and stays plain, 0.8 falls outside and is hatched.
    bar->SetHandlePos(0, 0.05f);
    dock.Refresh();
    EXPECT_EQ(changed(true), 0);
    EXPECT_GT(changed(false), 0);
    Grab(&dock, QStringLiteral("compare_dock_marking"));
    // Off again: the plain picture.
    QTest::mouseClick(dock.m_pLuminanceToggleButton, Qt::LeftButton);
    // No Refresh comes before this, so the toggle has to redraw by itself.
    EXPECT_EQ(changed(true) + changed(false), 0);
}

TEST_F(CompareDock, PressOffTheLineMovesItThereAndDrags)
{
    const QRect f = Frame();
    ASSERT_GT(f.width(), 100);
    const int y = f.center().y();
    // Outside the frame nothing happens.
    const QLine before = Divider()->GetDividerPoints();
    // The press below needs free rows above the image; without them it would land inside the frame
    // or outside the view.
    ASSERT_GE(f.top(), 3) << "the image is letterboxed";
    QTest::mousePress(View(), Qt::LeftButton, {}, QPoint(f.center().x() + 30, f.top() - 3));
    QTest::mouseRelease(View(), Qt::LeftButton, {}, QPoint(0, 0));
    EXPECT_EQ(Divider()->GetDividerPoints(), before);
    EXPECT_FALSE(Divider()->m_bDragging);
    // A press at 3/4 of the width: the line jumps under the pointer and the drag starts.
    const int x = f.left() + f.width() * 3 / 4;
    QTest::mousePress(View(), Qt::LeftButton, {}, QPoint(x, y));
    EXPECT_TRUE(Divider()->m_bDragging);
    // One pixel of slack, since the pointer is turned into a relative position and back into whole
    // pixels.
    EXPECT_LE(std::abs(Divider()->GetDividerPoints().x1() - x), 1);
    // The left side is now wider: red at the old middle.
    EXPECT_TRUE(Reddish(At(f.center().x() + 10, y)));
    QTest::mouseMove(View(), QPoint(f.left() + 40, y));
    EXPECT_LE(std::abs(Divider()->GetDividerPoints().x1() - (f.left() + 40)), 1);
    // Beyond the frame the line holds at the margin.
    QTest::mouseMove(View(), QPoint(f.right() + 60, y));
    // Position 1 means the end of the usable rail, ten pixels inside the frame, and not the edge
    // itself; position 0 mirrors this on the left.
    EXPECT_EQ(Divider()->GetDividerPoints().x1(), f.right() - 10);
    EXPECT_FLOAT_EQ(Divider()->m_Position.Get(), 1.0f);
    QTest::mouseMove(View(), QPoint(0, y));
    EXPECT_EQ(Divider()->GetDividerPoints().x1(), f.left() + 10);
    QTest::mouseRelease(View(), Qt::LeftButton, {}, QPoint(0, y));
    EXPECT_FALSE(Divider()->m_bDragging);
    // Hovering over the line marks it.
    QTest::mouseMove(View(), QPoint(f.left() + 12, y));
    EXPECT_TRUE(Divider()->m_bMouseOver);
}

TEST_F(CompareDock, TinyFrameLeavesNoDividerAndTheButtonsDisabled)
{
    // An image 100 times wider than high fits into a frame of a few rows.
    host.SetSize(1000, 10);
    dock.Refresh();
    EXPECT_FALSE(View()->IsCompareAvailable());
    for (QPushButton* b : dock.m_apOrientationButtons)
        EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(dock.m_pFlipButton->isEnabled());
    // Marking works on the pixels and needs no line, so it stays usable.
    EXPECT_TRUE(dock.m_pLuminanceToggleButton->isEnabled());
    const float pos = Divider()->m_Position.Get();
    const QPoint middle = View()->rect().center();
    QTest::mousePress(View(), Qt::LeftButton, {}, middle + QPoint(50, 0));
    QTest::mouseMove(View(), middle + QPoint(80, 0));
    EXPECT_FALSE(Divider()->m_bDragging);
    // Compared exactly, because an unavailable divider must not touch its position at all.
    EXPECT_EQ(Divider()->m_Position.Get(), pos);
    QTest::mouseRelease(View(), Qt::LeftButton, {}, middle);
    Grab(&dock, QStringLiteral("compare_dock_tiny"));
}

TEST_F(CompareDock, RedrawWaitsForABusyEngineWithoutBlocking)
{
    std::atomic<bool> held{false}, release{false};
    std::thread worker(
        [&]
        {
            MP::EngineLock lock;
            // Set only once the lock is taken, so the main thread can't go on to Refresh before
            // the engine is really busy.
            held = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
    while (!held)
        std::this_thread::yield();
    const int renders = dock.m_iRenderCount;
    // True here means the request was accepted, not that it was drawn: the render count stays put
    // and the retry timer takes over. The checks up to the join are EXPECT and not ASSERT, since
    // returning early would destroy a joinable thread and end the program.
    EXPECT_TRUE(dock.Refresh()) << "the call returns while the engine is busy";
    EXPECT_EQ(dock.m_iRenderCount, renders);
    EXPECT_TRUE(dock.m_pRetryTimer->isActive());
    // Has to come before join(), which would otherwise wait forever for a worker that is waiting
    // for this flag.
    release = true;
    worker.join();
    QElapsedTimer t;
    t.start();
    // The retry timer fires only while events are processed. Short slices let the loop end soon
    // after the redraw, and two seconds bound the wait if none comes.
    while (dock.m_iRenderCount == renders && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Exactly one more: the retries don't pile up into several renders.
    EXPECT_EQ(dock.m_iRenderCount, renders + 1);
    EXPECT_FALSE(dock.m_pRetryTimer->isActive());
}

TEST_F(CompareDock, PressAndDragForEveryOrientation)
{
    for (int id = 0; id < 4; ++id)
    {
        SCOPED_TRACE(id);
        QTest::mouseClick(dock.m_apOrientationButtons[id], Qt::LeftButton);
        const QRect f = Frame();
        // Off the centred line, a quarter of the frame towards the left (vertical), the top
        // (horizontal), the top-left corner (diagonal 1) or the bottom-left one (diagonal 2).
        const QPoint p(id == 1 ? f.center().x() : f.left() + f.width() / 4, id == 0 ? f.center().y()
                                                                            : id == 3
                                                                                ? f.bottom() - f.height() / 4
                                                                                : f.top() + f.height() / 4);
        // On the line a press could start a drag without moving it, and the jump checked below
        // would prove nothing.
        ASSERT_FALSE(Divider()->IsHittingDivider(p));
        QTest::mousePress(View(), Qt::LeftButton, {}, p);
        EXPECT_TRUE(Divider()->m_bDragging);
        EXPECT_LE(std::fabs(Divider()->GetDistance(p)), 2.0f) << "the line jumped under the pointer";
        // Far beyond the frame the position reaches an end and the line keeps its margin.
        const QPoint away = p + (p - f.center()) * 4;
        QTest::mouseMove(View(), away);
        const float pos = Divider()->m_Position.Get();
        // The end depends on the orientation: upwards is 1 for the horizontal line, while the
        // left, top-left and bottom-left directions of the others lead to 0.
        EXPECT_TRUE(pos == 0.0f || pos == 1.0f) << pos;
        const QLineF base = Divider()->GetDividerBase();
        const QPoint mid = ((base.p1() + base.p2()) / 2.0).toPoint();
        const float margin = id >= 2 ? 20.0f : 10.0f;
        // The base runs through the frame's middle, so at an end the line is half a rail less the
        // margin away: a vertical rail of 200 gives 100 - 10 = 90. The slack covers rounding of
        // the midpoint and the line's ends to whole pixels.
        EXPECT_NEAR(std::fabs(Divider()->GetDistance(mid)), Divider()->GetDividerRailLen() / 2 - margin,
                    1.5f);
        QTest::mouseRelease(View(), Qt::LeftButton, {}, away);
        EXPECT_FALSE(Divider()->m_bDragging);
    }
}
