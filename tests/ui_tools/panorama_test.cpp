// The panorama viewer over a flat result host: wheel and drag speeds from real events, the pitch
// limit, the drift after a reset, the automatic path, idle steps, the invert settings, the engine
// held by another thread, and the window's picture.
#include <QFile>
#include <QSettings>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "fresh_ini.h"
#include "host/CAppPaths.h"
#include "kit/CKitClock.h"
#include "runtime/MP_enginelock.h"
#include "tools_support.h"
#include "windows/viewers/HDRPanoramaView.h"

namespace panorama_test
{
using namespace tools_support;

// Each test gets a new view on a fake clock and without stored settings. The icons and the host
// are declared before the view, so they exist before it and outlive it.
class Panorama : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock source is set before the view is constructed, so the view meets only the fake
        // time. The settings file goes as well, otherwise invert states written by an earlier test
        // would be read when the view is shown.
        GUI::CKitClock::SetSource([this] { return m_dNow; });
        QFile::remove(HDRPanoramaView::SettingsPath());
        view = std::make_unique<HDRPanoramaView>(nullptr);
        view->SetHost(&host);
        view->m_fFrameTime = 30.0f;
    }
    void TearDown() override
    {
        // The view is destroyed while the clock source still works. The source captures this
        // fixture and must be cleared before the fixture goes away, or later clock reads would use
        // a dangling pointer.
        view.reset();
        GUI::CKitClock::SetSource({});
        QFile::remove(HDRPanoramaView::SettingsPath());
    }
    // The event goes to the scroll area's viewport and is handled before sendEvent returns, so a
    // test can read the new target zoom at once without running the event loop.
    void Wheel(int delta, Qt::MouseButtons buttons = Qt::NoButton)
    {
        const QPointF at(100, 100);
        QWheelEvent e(at, QPointF(view->m_pViewLabel->mapToGlobal(at.toPoint())), QPoint(), QPoint(0, delta),
                      buttons, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->m_pScrollArea->viewport(), &e);
    }
    // Press, then a move with the button held, over the view.
    void DragBy(const QPoint& offset)
    {
        const QPoint press(200, 120);
        QTest::mousePress(view->m_pViewLabel, Qt::LeftButton, Qt::NoModifier, press);
        QTest::mouseMove(view->m_pViewLabel, press + offset);
        QTest::mouseRelease(view->m_pViewLabel, Qt::LeftButton, Qt::NoModifier, press + offset);
    }

    // No test advances this value, so time stands still for the view and motion comes from the
    // explicit calcView calls with the frame time set by hand.
    double m_dNow = 1000.0;
    CProgramIcons icons;
    CFlatResultHost host{512, 256};
    std::unique_ptr<HDRPanoramaView> view;
};
} // namespace panorama_test

using namespace panorama_test;

TEST_F(Panorama, WheelStepsScaleTheTargetZoomWithinItsBounds)
{
    view->show();
    view->m_fZoom = 1.0f;
    // A step of 120 multiplies the current zoom by 1.48, and one of -120 by 0.52. The second step
    // starts from m_fZoom, still 1.0, and not from the pending target; otherwise it would give
    // 1.48 * 0.52 = 0.77.
    Wheel(120);
    EXPECT_FLOAT_EQ(view->m_fZoomTarget, 1.48f);
    Wheel(-120);
    EXPECT_FLOAT_EQ(view->m_fZoomTarget, 0.52f);
    // 4.0 * 1.48 = 5.92 is cut to the upper bound 5.0, and below 0.6 * 0.52 = 0.312 is raised to
    // the lower bound 0.5.
    view->m_fZoom = 4.0f;
    Wheel(120);
    EXPECT_EQ(view->m_fZoomTarget, 5.0f);
    view->m_fZoom = 0.6f;
    Wheel(-120);
    EXPECT_EQ(view->m_fZoomTarget, 0.5f);
    // Turned while the left button is held: dropped.
    view->m_fZoom = 1.0f;
    // The target keeps the 0.5 of the previous step; an accepted step from zoom 1.0 would have set
    // 1.48.
    Wheel(120, Qt::LeftButton);
    EXPECT_EQ(view->m_fZoomTarget, 0.5f);
    // A wheel step ends the automatic path.
    QTest::mouseClick(view->m_pAutoButton, Qt::LeftButton);
    EXPECT_TRUE(view->m_bAutomatic);
    Wheel(120);
    EXPECT_FALSE(view->m_bAutomatic);
    EXPECT_FALSE(view->m_pAutoButton->isChecked());
}

TEST_F(Panorama, DragSetsSpeedsFromTheDistanceToThePressPoint)
{
    view->show();
    struct Case
    {
        float zoom;
        bool invertH, invertV;
        QPoint offset;
        float yaw, pitch;
    };
    // At zoom 1, 150 pixels sideways or 75 pixels down give a speed of 0.02, and at zoom 4 the
    // same drags give half of that. Dragging left turns with positive yaw speed, and each invert
    // button flips the sign of its own axis only.
    const Case cases[] = {
        {1.0f, false, false, QPoint(-150, 0), 0.02f, 0.0f},  {1.0f, true, false, QPoint(-150, 0), -0.02f, 0.0f},
        {4.0f, false, false, QPoint(-150, 0), 0.01f, 0.0f},  {4.0f, true, false, QPoint(-150, 0), -0.01f, 0.0f},
        {1.0f, false, false, QPoint(0, 75), 0.0f, 0.02f},    {1.0f, false, true, QPoint(0, 75), 0.0f, -0.02f},
        {4.0f, false, true, QPoint(0, 75), 0.0f, -0.01f},
    };
    for (const Case& c : cases)
    {
        view->m_fZoom = c.zoom;
        // A click toggles the button and its state carries over from the previous case, so it is
        // clicked only when it differs from what this case needs.
        if (view->m_pMouseHorizontalInvertButton->isChecked() != c.invertH)
            QTest::mouseClick(view->m_pMouseHorizontalInvertButton, Qt::LeftButton);
        if (view->m_pMouseVertikalInvertButton->isChecked() != c.invertV)
            QTest::mouseClick(view->m_pMouseVertikalInvertButton, Qt::LeftButton);
        DragBy(c.offset);
        // EXPECT_FLOAT_EQ allows a difference of four float steps, which is almost nothing close
        // to zero. Adding 1 to both sides turns it into an absolute tolerance of roughly 5e-7, so
        // an expected speed of 0 can be compared too.
        EXPECT_FLOAT_EQ(view->m_fYawSpeed + 1.0f, c.yaw + 1.0f) << c.zoom << " " << c.offset.x();
        EXPECT_FLOAT_EQ(view->m_fPitchSpeed + 1.0f, c.pitch + 1.0f) << c.zoom << " " << c.offset.y();
    }
}

TEST_F(Panorama, PitchStopsAtTheLimitAndAResetDriftsSixHundredthsInYaw)
{
    // The step would carry the pitch past a quarter turn. It ends exactly on the limit and the
    // speed is cleared, so the next step does not push against the limit again.
    view->m_fPitch = 1.5f;
    view->m_fPitchSpeed = 0.5f;
    view->calcView();
    EXPECT_EQ(view->m_fPitch, 1.5707963f);
    EXPECT_EQ(view->m_fPitchSpeed, 0.0f);
    view->m_fPitch = -1.5f;
    view->m_fPitchSpeed = -0.5f;
    view->calcView();
    EXPECT_EQ(view->m_fPitch, -1.5707963f);

    view->resetClicked();
    const int rendersBefore = view->m_iRenderCount;
    int steps = 0;
    // A step that leaves the render count unchanged marks the end of the motion. The bound of 2000
    // turns a motion that never settles into a failed check instead of an endless loop.
    for (; steps < 2000; ++steps)
    {
        const int before = view->m_iRenderCount;
        view->calcView();
        if (view->m_iRenderCount == before)
            break;
    }
    EXPECT_GT(view->m_iRenderCount, rendersBefore);
    EXPECT_LT(steps, 2000) << "the motion comes to rest";
    EXPECT_NEAR(view->m_fYaw - -1.57f, 0.06f, 0.002f);
    EXPECT_NEAR(view->m_fZoom, 1.0f, 0.01f);
    // At rest a step renders nothing and changes nothing.
    const float yaw = view->m_fYaw;
    const int renders = view->m_iRenderCount;
    view->calcView();
    EXPECT_EQ(view->m_iRenderCount, renders);
    EXPECT_EQ(view->m_fYaw, yaw);
}

TEST_F(Panorama, AutomaticPathKeepsThePitchSmall)
{
    view->show();
    // Showing sets the step from the (still) fake clock's render time; steps of 30 ms here.
    view->m_fFrameTime = 30.0f;
    QTest::mouseClick(view->m_pAutoButton, Qt::LeftButton);
    ASSERT_TRUE(view->m_bAutomatic);
    EXPECT_EQ(view->m_fYawSpeed, 0.0f);
    // The extremes start on the wrong sides, so the first pitch replaces both. The checks after
    // the loop then show that the path swings below and above the horizon, not just that it stays
    // within 0.24.
    float lo = 1.0f, hi = -1.0f;
    for (int i = 0; i < 600; ++i)
    {
        view->calcView();
        lo = std::min(lo, view->m_fPitch);
        hi = std::max(hi, view->m_fPitch);
        ASSERT_LE(std::fabs(view->m_fPitch), 0.24f);
    }
    EXPECT_LT(lo, 0.0f);
    EXPECT_GT(hi, 0.0f);
    // Step 4: a = 5.2, b = 4.8.
    view->m_iAutoStep = 0;
    view->calcView();
    // Pi is a float constant widened to double. The exact comparison below depends on this same
    // value and on rounding to float only at the end.
    const double pi = static_cast<double>(3.14159265f);
    EXPECT_EQ(view->m_fYaw, static_cast<float>(pi * std::sin(5.2f * 0.000473) + 0.7721 * pi * std::cos(5.2f * 0.000179)));
    // A drag ends it.
    DragBy(QPoint(-10, 0));
    EXPECT_FALSE(view->m_bAutomatic);
    EXPECT_FALSE(view->m_pAutoButton->isChecked());
}

TEST_F(Panorama, InvertButtonsWriteBothKeysAndTheNextShowingReadsThem)
{
    view->show();
    QTest::mouseClick(view->m_pMouseVertikalInvertButton, Qt::LeftButton);
    {
        const CFreshIni s(HDRPanoramaView::SettingsPath());
        EXPECT_TRUE(s->value(QStringLiteral("mousevertikalinvert")).toBool());
        EXPECT_TRUE(s->contains(QStringLiteral("mousehorizontalinvert")));
        EXPECT_FALSE(s->value(QStringLiteral("mousehorizontalinvert")).toBool());
    }
    view->close();
    // Constructing the second view does not read the file, although the key is already stored: the
    // button stays unchecked until show() loads the settings.
    HDRPanoramaView other(nullptr);
    other.SetHost(&host);
    EXPECT_FALSE(other.m_pMouseVertikalInvertButton->isChecked());
    other.show();
    EXPECT_TRUE(other.m_pMouseVertikalInvertButton->isChecked());
    EXPECT_TRUE(other.m_bMouseVertikalInvert);
    EXPECT_FALSE(other.m_pMouseHorizontalInvertButton->isChecked());
    EXPECT_NE(other.m_pTimer, nullptr);
    other.close();
    EXPECT_EQ(other.m_pTimer, nullptr) << "closing destroys the timer";
}

TEST_F(Panorama, AFrameSkipsWhileAnotherThreadHoldsTheEngine)
{
    std::atomic<bool> held{false}, release{false};
    std::thread worker([&] {
        MP::EngineLock lock;
        held = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // Waiting for the flag makes sure the worker owns the lock before calcView runs; otherwise the
    // frame might get the lock first and render.
    while (!held)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto start = std::chrono::steady_clock::now();
    // The worker lets go only after this call has returned, so calcView has to give up on a busy
    // lock. Waiting for it without a limit would hang the test.
    view->calcView();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(view->m_iRenderCount, 0);
    EXPECT_EQ(view->m_iBusySkips, 1);
    EXPECT_TRUE(view->m_bForceUpdate) << "tried again on the next tick";
    EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(took).count(), 5) << "no stall";
    release = true;
    // The lock is a local of the worker's function, so after the join it is released and the next
    // step can render the frame that was put off.
    worker.join();
    view->calcView();
    EXPECT_EQ(view->m_iRenderCount, 1);
}

TEST_F(Panorama, ShownWithItsViewAndControls)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_EQ(view->m_iViewWidth % 32, 0);
    EXPECT_EQ(view->m_iViewHeight % 32, 0);
    EXPECT_EQ(view->m_pScrollArea->size(), QSize(view->m_iViewWidth, view->m_iViewHeight));
    // Waiting for the window to be exposed processes events, in which the timer may render further
    // frames, so the count is checked as a minimum.
    EXPECT_GE(view->m_iRenderCount, 1) << "showing renders at once";
    EXPECT_FALSE(view->m_pViewLabel->pixmap().isNull());
    EXPECT_FALSE(view->m_pMouseVertikalInvertButton->icon().isNull());
    Grab(view.get(), QStringLiteral("panorama_view"));
    QTest::mouseClick(view->m_pExitButton, Qt::LeftButton);
    EXPECT_FALSE(view->isVisible());
}
